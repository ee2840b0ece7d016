// The CSV export of the document's results: one line per engine set and enabled engine, for the
// export dialog and for the end of an automated run. Lines follow RFC 4180: text fields are
// quoted with their quotes doubled, and every line ends in CR LF.
#pragma once

#include <iosfwd>
#include <string>

#include "foundation/core/LibString.h"

class CZubrinDoc;

// The main frame's status-bar progress; unset hooks do nothing.
struct ReportProgressHooks {
  void (*begin)(unsigned upper, unsigned lower) = nullptr;
  void (*step)() = nullptr;
  void (*end)() = nullptr;
};
void SetReportProgressHooks(const ReportProgressHooks& hooks);

// Writes (or, with append, adds to) the CSV file of all engine sets of the open document (or of
// the one given). False when the file cannot be written, with `failure` (when given) naming the
// file and why, as the save of a document does; the log has it too. Nothing is then lost: the
// file meets the save's check first, and a replaced file is written beside and moved over the
// old one only when complete.
bool ExportResultsCsv(const char* path, bool writeHeader, bool append, bool showProgress,
                      CZubrinDoc* document = nullptr, std::string* failure = nullptr);

// The header line (when asked) and the lines of the document, printed to out in one pass, each
// field once: ExportResultsCsv prints through this onto its file; the tests and the benchmark
// print onto their own streams.
void WriteResultsCsv(std::ostream& out, CZubrinDoc& document, bool writeHeader,
                     bool showProgress);

// The text with every double quote doubled.
CLibString QuoteCsvText(const CLibString& text);
