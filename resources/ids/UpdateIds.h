// The update program's resources beyond its dialogs and first strings (those are in resource.h).
#pragma once

#define IDR_UPDATE_ANIMATION 526  // the clip the update dialog plays while it works (type AVI)

// Sizes the update program tells: an archive answered with no bytes, an entry the list of files
// gives no size.
#define IDS_UPDATE_ARCHIVE_EMPTY 22520          // (bytes listed) the archive came with no bytes
#define IDS_UPDATE_ARCHIVE_EMPTY_UNSIZED 22521  // the same, for an archive listed without a size
#define IDS_UPDATE_SIZE_NOT_GIVEN 22522         // a row of "Updates Found" without a size
#define IDS_UPDATE_TOTAL_ONE_UNSIZED 22523      // (bytes) the total beside one file without a size
#define IDS_UPDATE_TOTAL_UNSIZED 22524          // (bytes, files) beside several without a size
#define IDS_UPDATE_ONLY_ONE_UNSIZED 22525       // the total when the one file has no size
#define IDS_UPDATE_ONLY_UNSIZED 22526           // (files) the total when none has a size
// The server broke the connection off (a reset) before the list or the archive came whole; like
// IDS_UPDATE_LIST_CUT it says "it" and serves both.
#define IDS_UPDATE_BROKEN_OFF 22620
