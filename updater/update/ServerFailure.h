// Why an update server's answer could not be used, as the user is told it: for the list of files
// (each server tried has one) and for an archive. A server that could not be reached, stayed
// silent or closed without a word is a failure like any other, never taken for "nothing newer".
#pragma once

#include <string>

struct ServerFailure {
  enum Reason {
    kNone,        // the answer came whole
    kNotReached,  // no connection: refused, no such name, or the proxy's tunnel failed
    kSilent,      // connected, but no answer within the time-out
    kClosed,      // connected, but the server closed the connection without an answer
    kStatus,      // the server answered with another status than 200
    kTooLarge,    // more bytes than the bound (announced or sent)
    kCutShort,    // fewer bytes than the server announced
    kStopped,     // without an announced length, the server went quiet part way
    kEmpty,       // a body of no bytes
    kNotSaved,    // the program folder did not take the file
    kNotRead,     // the file fetched could not be read back
    kTooSlow,     // the body did not come whole within the transfer's bound
    kNotAList,    // what came is no list of files (binary data, UTF-16 text, no file list)
    kBadLength,   // the server gave a length no body can have (wrapping, no number, two)
    kBrokenOff,   // the server broke the connection off (a reset) before the answer was whole
  };
  Reason reason = kNone;
  std::string host;       // "name:port" of the server asked
  int status = 0;         // kStatus: the server's answer
  long received = 0;      // kCutShort, kStopped, kBrokenOff: the bytes that came
  long announced = 0;     // kCutShort: the "Content-Length" the server gave
  long boundSeconds = 0;  // kTooSlow: the transfer's bound; kSilent: the time-out
  long limit = 0;         // kTooLarge: the most bytes taken
};
