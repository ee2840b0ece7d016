/*
 * Reads one HTTP/1.x request off a Connection into an HttpRequest, and turns an HttpResponse into
 * wire bytes that SendHttpResponse plays out with its faults. ReadHttpRequest reads the head line
 * by line under one byte budget, then a Content-Length body. Wire builds the whole response text.
 * SendHttpResponse cuts that text at the earliest fault offset, sends it in timed pieces, ends the
 * connection as the fault asks, and returns whether another request may follow.
 */
#include "tests/servers/HttpMessages.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "tests/servers/LoopbackServer.h"

namespace zbtest {

namespace {

// Far above what a client sends; a longer head is not taken as a request.
constexpr size_t kMaxHead = 1 << 20;
// Bodies above 64 MiB are refused as Bad rather than read into memory.
constexpr size_t kMaxBody = 64 << 20;

// Strips one "\n" and then one "\r" before it, so "a\r\n", "a\n" and "a\r" all give "a".
std::string WithoutLineEnd(std::string line) {
  if (!line.empty() && line.back() == '\n') line.pop_back();
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

bool HasHeader(const HttpHeaders& headers, std::string_view name) {
  return std::any_of(headers.begin(), headers.end(),
                     [&](const auto& h) { return EqualsNoCase(h.first, name); });
}

}  // namespace

// Compares byte by byte, passing tolower unsigned char values so bytes above 127 never become
// negative arguments; strings of different lengths never match.
bool EqualsNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

std::string HttpRequest::Path() const {
  return target.substr(0, target.find('?'));
}

std::string HttpRequest::Query() const {
  size_t at = target.find('?');
  return at == std::string::npos ? std::string() : target.substr(at + 1);
}

std::string HttpRequest::Header(std::string_view name) const {
  for (const auto& h : headers) {
    if (EqualsNoCase(h.first, name)) return h.second;
  }
  return std::string();
}

bool HttpRequest::HasHeader(std::string_view name) const {
  return zbtest::HasHeader(headers, name);
}

int HttpRequest::HeaderCount(std::string_view name) const {
  return static_cast<int>(std::count_if(
      headers.begin(), headers.end(), [&](const auto& h) { return EqualsNoCase(h.first, name); }));
}

ReadStatus ReadHttpRequest(Connection& connection, HttpRequest& request) {
  request = HttpRequest();
  request.connection = connection.Id();
  std::string line;
  // Empty lines before a request line are skipped, as HTTP servers do.
  do {
    // ReadLine returns false both on a close and when no newline came within the limit. Only in
    // the second case does it hand back limit bytes, and that is how Bad is told from Closed.
    if (!connection.ReadLine(line, kMaxHead)) {
      return line.size() >= kMaxHead ? ReadStatus::Bad : ReadStatus::Closed;
    }
  } while (WithoutLineEnd(line).empty());
  request.head = line;
  std::string requestLine = WithoutLineEnd(line);
  size_t blank1 = requestLine.find(' ');
  size_t blank2 = requestLine.find(' ', blank1 + 1);
  // Refused: a leading space, no space at all, or two spaces in a row (an empty target). Without a
  // second space the rest of the line is the target and version stays empty, as for "GET /a".
  if (blank1 == 0 || blank1 == std::string::npos || blank2 == blank1 + 1) return ReadStatus::Bad;
  request.method = requestLine.substr(0, blank1);
  request.target = requestLine.substr(blank1 + 1, blank2 - blank1 - 1);
  if (blank2 != std::string::npos) request.version = requestLine.substr(blank2 + 1);

  for (;;) {
    // The whole head shares one budget: the limit is what is left of kMaxHead, and never less than
    // 1 so ReadLine still reads. For example, a 100-byte head so far leaves kMaxHead - 100 for the
    // next line.
    size_t limit = kMaxHead - std::min(kMaxHead - 1, request.head.size());
    if (!connection.ReadLine(line, limit)) {
      return line.size() >= limit ? ReadStatus::Bad : ReadStatus::Closed;
    }
    request.head += line;
    std::string text = WithoutLineEnd(line);
    if (text.empty()) break;
    size_t colon = text.find(':');
    // No folded lines and no header without a name: a strict server refuses them.
    if (colon == 0 || colon == std::string::npos || text[0] == ' ' || text[0] == '\t') {
      return ReadStatus::Bad;
    }
    // Blanks before the value are dropped and trailing ones kept; "Name:" alone gives an empty
    // value.
    size_t value = text.find_first_not_of(" \t", colon + 1);
    request.headers.emplace_back(text.substr(0, colon),
                                 value == std::string::npos ? std::string() : text.substr(value));
  }

  if (request.HasHeader("Transfer-Encoding")) return ReadStatus::Bad;
  std::string length = request.Header("Content-Length");
  if (!length.empty()) {
    // At most 9 digits keeps stoul within a 32-bit unsigned long. An empty value counts as no
    // body, and only the first Content-Length header is looked at.
    if (length.find_first_not_of("0123456789") != std::string::npos || length.size() > 9) {
      return ReadStatus::Bad;
    }
    size_t n = std::stoul(length);
    if (n > kMaxBody) return ReadStatus::Bad;
    if (!connection.ReadExactly(request.body, n)) return ReadStatus::Closed;
  }
  return ReadStatus::Ok;
}

const char* StatusText(int status) {
  switch (status) {
    case 100:
      return "Continue";
    case 200:
      return "OK";
    case 201:
      return "Created";
    case 204:
      return "No Content";
    case 301:
      return "Moved Permanently";
    case 302:
      return "Found";
    case 303:
      return "See Other";
    case 304:
      return "Not Modified";
    case 307:
      return "Temporary Redirect";
    case 308:
      return "Permanent Redirect";
    case 400:
      return "Bad Request";
    case 401:
      return "Unauthorized";
    case 403:
      return "Forbidden";
    case 404:
      return "Not Found";
    case 405:
      return "Method Not Allowed";
    case 407:
      return "Proxy Authentication Required";
    case 410:
      return "Gone";
    case 429:
      return "Too Many Requests";
    case 500:
      return "Internal Server Error";
    case 501:
      return "Not Implemented";
    case 502:
      return "Bad Gateway";
    case 503:
      return "Service Unavailable";
    default:
      return "Status";
  }
}

HttpResponse HttpResponse::Text(std::string body, std::string contentType, int status) {
  HttpResponse r;
  r.status = status;
  r.body = std::move(body);
  if (!contentType.empty()) r.Header("Content-Type", std::move(contentType));
  return r;
}

HttpResponse HttpResponse::Redirect(std::string location, int status) {
  HttpResponse r = Text("<html><body>Moved</body></html>", "text/html", status);
  r.Header("Location", std::move(location));
  return r;
}

HttpResponse HttpResponse::Endless(std::string head, std::string repeated) {
  HttpResponse r;
  r.raw = std::move(head);
  r.endless = std::move(repeated);
  return r;
}

HttpResponse& HttpResponse::Header(std::string name, std::string value) {
  headers.emplace_back(std::move(name), std::move(value));
  return *this;
}

std::string HttpResponse::Wire(bool headRequest) const {
  if (!raw.empty()) return raw;
  std::string out;
  if (continueFirst) out += version + " 100 Continue\r\n\r\n";
  out += version + " " + std::to_string(status) + " " +
         (reason.empty() ? std::string(StatusText(status)) : reason) + "\r\n";
  for (const auto& h : headers) out += h.first + ": " + h.second + "\r\n";
  // The framing and Connection headers are added only where the headers lack them, so ones the
  // test set go out as given and are not doubled.
  if (framing == Body::Length && !HasHeader(headers, "Content-Length")) {
    out += "Content-Length: " + std::to_string(body.size()) + "\r\n";
  }
  if (framing == Body::Chunked && !HasHeader(headers, "Transfer-Encoding")) {
    out += "Transfer-Encoding: chunked\r\n";
  }
  if (!HasHeader(headers, "Connection")) {
    out += KeepsConnection() ? "Connection: keep-alive\r\n" : "Connection: close\r\n";
  }
  out += "\r\n";
  if (headRequest) return out;
  if (framing != Body::Chunked) return out + body;

  // The step is at least 1 so the loop advances. A 10-byte body with chunkSize 4 gives chunks of
  // 4, 4 and 2 bytes with hex sizes; an empty body gives only the final "0" chunk.
  size_t step = chunkSize ? chunkSize : std::max<size_t>(body.size(), 1);
  for (size_t at = 0; at < body.size(); at += step) {
    size_t n = std::min(step, body.size() - at);
    char size[20];
    std::snprintf(size, sizeof size, "%zx", n);
    out += size + chunkExtension + "\r\n";
    out.append(body, at, n);
    out += "\r\n";
  }
  out += "0" + chunkExtension + "\r\n";
  for (const auto& h : trailers) out += h.first + ": " + h.second + "\r\n";
  return out + "\r\n";
}

bool SendHttpResponse(Connection& connection, const HttpResponse& response, bool headRequest) {
  std::string wire = response.Wire(headRequest);
  if (response.delayMs && !connection.Pause(response.delayMs)) return false;
  // The earliest fault offset bounds what is sent. An offset at or past the wire size leaves the
  // response whole, since end then equals wire.size().
  size_t end =
      std::min({wire.size(), response.stallAfter, response.truncateAfter, response.resetAfter});
  size_t piece = response.pieceSize ? response.pieceSize : std::max<size_t>(end, 1);
  for (size_t at = 0; at < end;) {
    if (at && response.pieceDelayMs && !connection.Pause(response.pieceDelayMs)) return false;
    // Only the first piece may differ in size. A pause comes before every piece except the first.
    size_t size = at == 0 && response.firstPiece ? response.firstPiece : piece;
    if (!connection.Send(wire.substr(at, std::min(size, end - at)))) return false;
    at += std::min(size, end - at);
  }
  if (end == wire.size()) {
    if (response.endless.empty()) return true;
    // The tail is sent until the peer stops taking it or about kEndlessLimit bytes went out, and
    // the connection is never reused.
    connection.SendRepeated(response.endless, HttpResponse::kEndlessLimit);
    return false;
  }
  // When offsets tie, reset wins over stall. A truncation matches neither and returns false, so
  // the caller ends and the Connection's destructor closes it.
  if (end == response.resetAfter) {
    if (response.resetDelayMs && !connection.Pause(response.resetDelayMs)) return false;
    connection.Reset();
  } else if (end == response.stallAfter) {
    connection.WaitForPeerClose();
  }
  return false;
}

}  // namespace zbtest
