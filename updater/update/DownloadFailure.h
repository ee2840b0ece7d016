// Why an archive could not be had from the update server: what the server's answer was worth,
// or a failure on this side before anything was asked.
#pragma once

#include <string>

#include "updater/update/ServerFailure.h"

struct DownloadFailure {
  enum Reason {
    kNone,    // every archive came whole
    kFailed,  // nothing was asked: the name is no archive's, or the download folder failed
    kServer,  // the server's answer (in `answer`) could not be used
  };
  Reason reason = kNone;
  std::string file;      // the file the archive updates, as the list names it
  long listedSize = 0;   // the archive's size as the list gives it; 0: it gives none
  ServerFailure answer;  // kServer: why, with the server's host
};
