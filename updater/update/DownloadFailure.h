// Why an archive could not be had from the update server, when there is more to tell the user
// than that the downloads failed: the server gave it a length no body can have, or sent it
// more slowly than its bound allows.
#pragma once

#include <string>

struct DownloadFailure {
  enum Reason {
    kNone,       // every archive came whole
    kFailed,     // anything else: no answer, another status, cut short, not saved
    kBadLength,  // a length no body can have (wrapping, no number, two that differ)
    kTooSlow,    // not whole within the bound its listed size gives
  };
  Reason reason = kNone;
  std::string file;       // the file the archive updates, as the list names it
  long boundSeconds = 0;  // kTooSlow: the archive's bound
};
