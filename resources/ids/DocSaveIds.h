// Ids of the texts that say a document was not saved because opening it again would refuse it,
// and of what a run tells when the document had no room for all it found.
#pragma once

// What a save would not write (said after "was not saved:", or after a document opened past it):
// %2 the limit, %3 the document's count, %4 the engines of the database
#define IDP_SAVE_TOO_LARGE 47610          // the memory of the whole document (%2 in MB)
#define IDP_SAVE_TOO_MANY_TERMS 47611     // search terms
#define IDP_SAVE_TOO_MANY_RECORDS 47612   // engine records in all the search terms
#define IDP_SAVE_TOO_MANY_RESULTS 47613   // results of one engine for one search term
#define IDP_SAVE_LONG_TERM 47614          // the longest search term
#define IDP_SAVE_LONG_SITE 47615          // the longest site address
#define IDP_SAVE_TOO_MANY_ENGINES 47616   // engines named in the engine cache
#define IDP_SAVE_TOO_MANY_FIELDS 47617    // site profile entries

// A save refused: %1 the path, %5 the reason (one of the above, with what would help)
#define IDS_SAVE_REFUSED 47620

// A run from the command line that left results out: %1 the MB of the bound, %2 the searches
// (one engine for one search term each) and submissions that kept only part
#define IDS_RUN_CUT_FOR_ROOM 47618
// After an engine's status: a submission's answer page was not kept for want of room
#define IDS_ENGINE_RESPONSE_NOT_KEPT 47619

// An unattended run whose document another program changed during it: %1 the document, %2 the
// file beside it that took the run's results
#define IDS_AUTO_DOC_CHANGED_SAVED_BESIDE 22361
// ... and that could not be saved beside it either: %1 the document
#define IDS_AUTO_DOC_CHANGED_NOT_SAVED 22362
// The name of that file: %1 the document's name without extension, %2 the day (YYYY-MM-DD),
// %3 a number when the first name is taken
#define IDS_AUTO_RESULTS_NAME 22363
#define IDS_AUTO_RESULTS_NAME_NUMBERED 22364
