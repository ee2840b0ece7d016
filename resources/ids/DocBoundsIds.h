// Ids of the texts of a document's bounds: what opening says of a document past what a save
// keeps, what part of a document is heavy, and what a read or a run short of memory says.
#pragma once

// Opened, but past what a save keeps: %1 the path, %4 the engines of the database, %5 what a
// save would not write
#define IDS_DOC_OPENED_OUTGROWN 9200
// After a save's refusal for the weight: the part that weighs most and what would help
#define IDS_HEAVY_ENTRIES 9201
#define IDS_HEAVY_RESULTS 9202
#define IDS_HEAVY_RESULT_TEXTS 9203
#define IDS_HEAVY_ANSWER_PAGES 9204
#define IDS_HEAVY_PROFILE 9205
// A document that the machine had no memory to read: %1 the path
#define IDP_DOC_NO_MEMORY 9206
// An interactive debug run that does not start: %1 why
#define IDS_DEBUG_RUN_NOT_STARTED 9207
// A run that ran out of memory
#define IDS_RUN_NO_MEMORY 9208
// The note a submission's answer page leaves, kept with the document, when it was not kept for
// want of room (the Results report shows it)
#define IDS_ANSWER_PAGE_LEFT_OUT 9209
// After a save's refusal for the weight, when the engine cache weighs most
#define IDS_HEAVY_CACHE 9210
// After an open's refusal for the weight: the part that weighs most
#define IDS_OPEN_HEAVY_ENTRIES 9211
#define IDS_OPEN_HEAVY_RESULTS 9212
#define IDS_OPEN_HEAVY_RESULT_TEXTS 9213
#define IDS_OPEN_HEAVY_ANSWER_PAGES 9214
#define IDS_OPEN_HEAVY_PROFILE 9215
#define IDS_OPEN_HEAVY_CACHE 9216
// A file whose site profile has more entries than a document takes besides the fields every
// site has: %2 what is taken besides them, %3 what the file holds besides them
#define IDP_DOC_TOO_MANY_OWN_FIELDS 9217
