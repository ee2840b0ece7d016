// The answers a server may give about a body's length, one table for every client of the
// program that fetches a body (the update program's list and archives, the page import): each
// client's test maps the kind of answer to what its user must meet.
//
//   for (const zbtest::LengthAnswer& a : zbtest::LengthAnswers(body)) server.Route(path, a.response);
#pragma once

#include <string>
#include <vector>

#include "tests/servers/HttpMessages.h"

namespace zbtest {

struct LengthAnswer {
  enum Kind {
    kWhole,     // the body is whole: it is used
    kEmpty,     // the length says 0: a body of nothing, as the server says
    kUnfilled,  // a length the program takes, never reached before the close: not used
    kRefused,   // a length the program cannot take: refused before the body, with words
  };
  std::string what;
  HttpResponse response;
  Kind kind;
};

// Each answer is status 200, its Content-Length lines, then the body (or, where the length is
// a lie, its first 150 bytes), then the close. body must be longer than 150 bytes.
inline std::vector<LengthAnswer> LengthAnswers(const std::string& body) {
  const std::string cut = body.substr(0, 150);
  auto answer = [](const std::string& lengths, const std::string& sent) {
    HttpResponse r;
    r.raw = "HTTP/1.0 200 OK\r\nContent-Type: application/octet-stream\r\n" + lengths +
            "Connection: close\r\n\r\n" + sent;
    return r;
  };
  auto length = [](const std::string& value) { return "Content-Length: " + value + "\r\n"; };
  const std::string honest = std::to_string(body.size());
  return {
      {"no length: the close ends the body", answer("", body), LengthAnswer::kWhole},
      {"0", answer(length("0"), body), LengthAnswer::kEmpty},
      {"the honest length", answer(length(honest), body), LengthAnswer::kWhole},
      {"2^31 - 1, cut after 150 bytes", answer(length("2147483647"), cut),
       LengthAnswer::kUnfilled},
      {"2^31, cut after 150 bytes", answer(length("2147483648"), cut), LengthAnswer::kRefused},
      {"2^32, cut after 150 bytes", answer(length("4294967296"), cut), LengthAnswer::kRefused},
      {"2^32 + 150, with 150 bytes", answer(length("4294967446"), cut), LengthAnswer::kRefused},
      {"10^12", answer(length("1000000000000"), body), LengthAnswer::kRefused},
      {"-1", answer(length("-1"), body), LengthAnswer::kRefused},
      {"12abc", answer(length("12abc"), body), LengthAnswer::kRefused},
      {"two that differ", answer(length(honest) + length("150"), body), LengthAnswer::kRefused},
  };
}

}  // namespace zbtest
