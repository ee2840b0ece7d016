// Ids of the texts about the document's file itself: a file whose texts cannot be what ZBPro
// wrote, and where an unattended run puts its results when the document cannot take them.
#pragma once

// A text of the document holds a zero byte: %1 the document, %2 the place (bytes of its data
// read before that text's characters)
#define IDP_DOC_ZERO_IN_TEXT 22490
// An unattended run whose document could not be written (read-only, a folder in its place,
// held by another program): %1 the document, %2 the file beside it that took the run's results
#define IDS_AUTO_DOC_UNWRITABLE_SAVED_BESIDE 22491
// ... and that could not be saved beside it either: %1 the document
#define IDS_AUTO_DOC_UNWRITABLE_NOT_SAVED 22492
// Said after an unattended run's words that its document was not saved, where its results are:
// %1 the CSV file it wrote; or that they were not kept anywhere
#define IDS_AUTO_RESULTS_IN_CSV 22493
#define IDS_AUTO_RESULTS_NOT_KEPT 22494
