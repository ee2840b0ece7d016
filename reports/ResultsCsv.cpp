/*
 * Writes one CSV line for each enabled engine of each engine set of the document, after an
 * optional header row taken from the string resources. All lines are built in memory and written
 * with a single write. Without append, the text goes to a ".tmp" file beside the target, which
 * replaces the target only after a full write and close; with append, the target is opened or
 * created and written at its end. Progress hooks given to SetReportProgressHooks run only when
 * showProgress is asked and a begin hook is set, and failures go to ReportLog.
 */
#include "reports/ResultsCsv.h"

#include <windows.h>

#include <cstdio>
#include <string>

#include "app/program/NQCommandLineInfo.h"
#include "app/document/ZubrinDoc.h"
#include "engines/db/EngineServices.h"
#include "engines/sets/EngineSet.h"
#include "engines/db/SearchEngine.h"
#include "foundation/core/Date.h"
#include "reports/EngineReports.h"
#include "reports/ReportMatching.h"
#include "resources/resource.h"

namespace {

// Shared by every export in the process. Only the hooks last given to SetReportProgressHooks are
// called, and none of them runs unless begin is set.
ReportProgressHooks g_progress;

// A text field: always quoted, its quotes doubled, so commas and line ends stay inside it.
std::string Quoted(const CLibString& text) {
  return std::string("\"") + QuoteCsvText(text).c_str() + "\"";
}

// "%m/%d/%Y", or nothing for day 0 (never run).
std::string DateField(int day) {
  // A day number of zero or less gives an empty field, so a document that was never run leaves its
  // last-run column blank.
  if (day <= 0) return std::string();
  int month = 0, dayOfMonth = 0, year = 0;
  CDate::FromDayNumber(day, &month, &dayOfMonth, &year);
  char text[16];
  // Month and day are padded to two digits and the year to four; the 16-byte buffer holds the 10
  // characters with room to spare.
  snprintf(text, sizeof text, "%02d/%02d/%04d", month, dayOfMonth, year);
  return text;
}

// An engine never submitted to (day 0) shows today's date, as the export has always written
// it; the submission count beside it (0) tells such an engine apart.
std::string SubmitDateField(int day) { return DateField(day > 0 ? day : CDate::Today()); }

// Gives 0 when the stored time is invalid or equals its zero value; DateField turns that into an
// empty field.
int LastRunDay(const CZubrinDoc& document) {
  const COleDateTime& lastRun = document.m_lastRun;
  if (lastRun.GetStatus() != COleDateTime::valid || static_cast<DATE>(lastRun) == 0) return 0;
  return CDate::DayNumber(lastRun.GetMonth(), lastRun.GetDay(), lastRun.GetYear());
}

// The columns are name, country, rank, page, position, first and last submit date, submission
// count, last run, site, set name and found address, plus the previous rank when previous is set.
// Each line ends in CR LF.
std::string Line(CSearchEngine& engine, const CEngineSet& set, const CZubrinDoc& document,
                 const std::string& lastRun, bool previous) {
  const CLibString site = document.m_siteUrl.GetString();
  SiteRank at = FindSiteRank(engine, site);
  std::string line = Quoted(engine.GetName()) + "," + Quoted(engine.GetCountry()) + ",";
  line += std::to_string(at.rank) + "," + std::to_string(at.page) + "," +
          std::to_string(at.position) + ",";
  line += SubmitDateField(engine.m_firstSubmitDate) + "," +
          SubmitDateField(engine.m_lastSubmitDate) + ",";
  line += std::to_string(engine.m_submitCount) + "," + lastRun + ",";
  line += Quoted(site) + "," + Quoted(set.GetName().GetString()) + "," + Quoted(at.address);
  if (previous) line += "," + std::to_string(engine.m_previousRank);
  return line + "\r\n";
}

// Opens the file for the export: appending keeps the file and adds at its end; otherwise a
// temporary file beside it is written and moved over it at the end.
HANDLE OpenTarget(const std::string& path, bool append) {
  // Share mode 0 keeps other handles off the file while the export writes. OPEN_ALWAYS keeps the
  // existing content, while CREATE_ALWAYS empties a leftover ".tmp".
  HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr,
                            append ? OPEN_ALWAYS : CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  // Moves to the end so that appended lines follow what the file already holds.
  if (file != INVALID_HANDLE_VALUE && append) SetFilePointer(file, 0, nullptr, FILE_END);
  return file;
}

bool WriteAll(HANDLE file, const std::string& text) {
  DWORD done = 0;
  // A short write counts as a failure, just as a failed WriteFile does.
  return WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &done, nullptr) &&
         done == text.size();
}

}  // namespace

void SetReportProgressHooks(const ReportProgressHooks& hooks) {
  g_progress = hooks;
}

// Doubles each quote, so a"b becomes a""b; Quoted adds the outer quotes. Copying stops at the
// first NUL.
CLibString QuoteCsvText(const CLibString& text) {
  CLibString out;
  for (const char* p = text.c_str(); *p; ++p) {
    out.AppendChar(*p);
    if (*p == '"') out.AppendChar('"');
  }
  return out;
}

bool ExportResultsCsv(const char* path, bool writeHeader, bool append, bool showProgress,
                      CZubrinDoc* document) {
  // A null document falls back to the current document.
  if (!document) document = CZubrinDoc::GetDocument();
  if (!document || !path || !*path) return false;
  const NQCommandLineInfo* commandLine = GetCommandLineInfo();
  const bool previous = commandLine && commandLine->m_bCsvPrevious;
  const std::string target = path;
  // For path "out.csv" without append, the text is first written to "out.csv.tmp", so a failed
  // export leaves an earlier out.csv untouched.
  const std::string written = append ? target : target + ".tmp";
  HANDLE file = OpenTarget(written, append);
  if (file == INVALID_HANDLE_VALUE) {
    ReportLog("The CSV file %s could not be opened (error %lu).", path, GetLastError());
    return false;
  }
  const bool progress = showProgress && g_progress.begin;
  if (progress) {
    const CEngineSet* current = document->m_currentSet ? document->m_currentSet
                                                       : document->m_manager.GetFirstSet();
    unsigned enabled = current ? static_cast<unsigned>(current->CountEnabled()) : 0;
    // The total is the enabled engines of the current (or first) set times the number of sets; for
    // example, 300 enabled engines and 50 sets give 15000.
    g_progress.begin(enabled * static_cast<unsigned>(document->m_manager.GetCount()), 0);
  }
  std::string text;
  if (writeHeader) {
    text += LoadResourceString(IDS_CSV_HEADER).c_str();
    if (previous) text += LoadResourceString(IDS_CSV_HEADER_PREVIOUS).c_str();
    text += "\r\n";
  }
  // Computed once, because every line carries the same last-run date.
  const std::string lastRun = DateField(LastRunDay(*document));
  for (POSITION pos = document->m_manager.GetHeadPosition(); pos;) {
    CEngineSet* set = document->m_manager.GetNext(pos);
    if (!set) continue;
    for (const auto& entry : set->GetEngines()) {
      // Null and disabled engines are skipped, and no progress step is counted for them.
      if (!entry.second || !entry.second->m_enabled) continue;
      text += Line(*entry.second, *set, *document, lastRun, previous);
      if (progress && g_progress.step) g_progress.step();
    }
  }
  bool ok = WriteAll(file, text);
  // The handle is closed even after a failed write, and a failed close also counts as a failure.
  ok = CloseHandle(file) && ok;
  if (!append) {
    // The move runs only after a full write and close. On any failure the temporary file is
    // deleted and the target stays as it was.
    ok = ok && MoveFileExA(written.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING);
    if (!ok) DeleteFileA(written.c_str());
  }
  // The end hook runs once begin has run, whether the export worked or not.
  if (progress && g_progress.end) g_progress.end();
  if (!ok) ReportLog("The CSV file %s could not be written (error %lu).", path, GetLastError());
  return ok;
}
