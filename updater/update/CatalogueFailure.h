// Why the list of files could not be had from the update servers, as the user is told it. A
// server that never answered leaves no reason of its own: the next one is tried, and when none
// answered the run ends on its status line alone.
#pragma once

struct CatalogueFailure {
  enum Reason {
    kNone,      // the catalogue came whole
    kNoAnswer,  // no server answered: nothing to tell but what the status line said
    kStatus,    // the server answered with another status than 200
    kTooLarge,  // more bytes than any catalogue has (announced or sent)
    kCutShort,  // fewer bytes than the server announced
    kStopped,   // without an announced length, the server went quiet part way
    kEmpty,     // a body of no bytes
    kNotSaved,  // the program folder did not take the file
    kNotRead,   // the file fetched could not be read back
    kTooSlow,   // the list did not come whole within the fetch's bound
    kNotAList,  // what came is no list of files (binary data, UTF-16 text, no file list)
    kBadLength,  // the server gave a length no body can have (wrapping, no number, two)
  };
  Reason reason = kNone;
  int status = 0;      // kStatus: the server's answer
  long received = 0;   // kCutShort, kStopped: the bytes that came
  long announced = 0;  // kCutShort: the "Content-Length" the server gave
  long boundSeconds = 0;  // kTooSlow: the bound of the fetch
};
