#include "reports/csv/ResultsCsv.h"

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <ostream>
#include <sstream>
#include <string>

#include "app/program/NQCommandLineInfo.h"
#include "app/document/ZubrinDoc.h"
#include "engines/db/EngineServices.h"
#include "engines/sets/EngineSet.h"
#include "engines/sets/RankMatcher.h"
#include "engines/db/SearchEngine.h"
#include "foundation/core/Date.h"
#include "framework/docview/SaveTarget.h"
#include "reports/commands/EngineReports.h"
#include "reports/html/ReportFileBuffer.h"
#include "reports/commands/ReportMatching.h"
#include "resources/resource.h"

namespace {

ReportProgressHooks g_progress;

// A text field: always quoted, its quotes doubled, so commas and line ends stay inside it.
// Printed in runs between the quotes: the field costs its length once, however long it is.
void PutQuoted(std::ostream& out, const char* text) {
  out.put('"');
  for (const char* run = text;;) {
    const char* quote = strchr(run, '"');
    if (!quote) {
      out.write(run, static_cast<std::streamsize>(strlen(run)));
      break;
    }
    out.write(run, quote - run + 1);
    out.put('"');
    run = quote + 1;
  }
  out.put('"');
}

std::string QuotedField(const char* text) {
  std::ostringstream out;
  PutQuoted(out, text);
  return out.str();
}

// "%m/%d/%Y", or nothing for day 0 (never run).
std::string DateField(int day) {
  if (day <= 0) return std::string();
  int month = 0, dayOfMonth = 0, year = 0;
  CDate::FromDayNumber(day, &month, &dayOfMonth, &year);
  char text[16];
  snprintf(text, sizeof text, "%02d/%02d/%04d", month, dayOfMonth, year);
  return text;
}

// An engine never submitted to (day 0) shows today's date, as the export has always written
// it; the submission count beside it (0) tells such an engine apart.
std::string SubmitDateField(int day) { return DateField(day > 0 ? day : CDate::Today()); }

int LastRunDay(const CZubrinDoc& document) {
  const COleDateTime& lastRun = document.m_lastRun;
  if (lastRun.GetStatus() != COleDateTime::valid || static_cast<DATE>(lastRun) == 0) return 0;
  return CDate::DayNumber(lastRun.GetMonth(), lastRun.GetDay(), lastRun.GetYear());
}

// What every line of the export shares, worked out once.
struct CsvShared {
  CLibString site;          // the site addresses the ranks are matched against
  std::string quotedSite;   // field 10
  std::string lastRun;      // field 9
  bool previous = false;    // field 13 is written
};

// Rank, page and position with the commas around them. 0 means that the check of the last run
// did not find the site; an engine without such a finding (never asked, its query of this run
// failed, or it ended early before the site's page) leaves the three fields empty, as the Last
// Run field is empty for a document never run, so that no reader takes it for a site not found.
void PutRank(std::ostream& out, const SiteRank& at, bool stands) {
  if (!stands) {
    out << ",,,,";
    return;
  }
  char numbers[64];
  snprintf(numbers, sizeof numbers, ",%d,%d,%d,", at.rank, at.page, at.position);
  out << numbers;
}

void PutLine(std::ostream& out, CSearchEngine& engine, const std::string& quotedSet,
             const CsvShared& shared) {
  SiteRank at = FindSiteRank(engine, shared.site);
  const bool stands = RankStands(engine, at.rank);
  // Results kept from an earlier check are no match of this run's.
  if (!stands) at = SiteRank();
  PutQuoted(out, engine.GetName().c_str());
  out.put(',');
  PutQuoted(out, engine.GetCountry().c_str());
  PutRank(out, at, stands);
  char numbers[64];
  out << SubmitDateField(engine.m_firstSubmitDate) << ','
      << SubmitDateField(engine.m_lastSubmitDate);
  snprintf(numbers, sizeof numbers, ",%ld,", static_cast<long>(engine.m_submitCount));
  out << numbers << shared.lastRun << ',' << shared.quotedSite << ',' << quotedSet << ',';
  PutQuoted(out, at.address.c_str());
  if (shared.previous) {
    snprintf(numbers, sizeof numbers, ",%d", engine.m_previousRank);
    out << numbers;
  }
  out.write("\r\n", 2);
}

}  // namespace

void SetReportProgressHooks(const ReportProgressHooks& hooks) {
  g_progress = hooks;
}

CLibString QuoteCsvText(const CLibString& text) {
  // Built in one pass beside the string: appending to it a character at a time measured its
  // whole length again for every character.
  std::string out;
  out.reserve(static_cast<size_t>(text.GetLength()));
  for (const char* p = text.c_str(); *p; ++p) {
    out += *p;
    if (*p == '"') out += '"';
  }
  return CLibString(out.c_str());
}

void WriteResultsCsv(std::ostream& out, CZubrinDoc& document, bool writeHeader,
                     bool showProgress) {
  const NQCommandLineInfo* commandLine = GetCommandLineInfo();
  CsvShared shared;
  shared.previous = commandLine && commandLine->m_bCsvPrevious;
  shared.site = document.m_siteUrl.GetString();
  shared.quotedSite = QuotedField(shared.site.c_str());
  shared.lastRun = DateField(LastRunDay(document));
  const bool progress = showProgress && g_progress.begin;
  if (progress) {
    const CEngineSet* current = document.m_currentSet ? document.m_currentSet
                                                      : document.m_manager.GetFirstSet();
    unsigned enabled = current ? static_cast<unsigned>(current->CountEnabled()) : 0;
    g_progress.begin(enabled * static_cast<unsigned>(document.m_manager.GetCount()), 0);
  }
  if (writeHeader) {
    out << LoadResourceString(IDS_CSV_HEADER).c_str();
    if (shared.previous) out << LoadResourceString(IDS_CSV_HEADER_PREVIOUS).c_str();
    out.write("\r\n", 2);
  }
  for (POSITION pos = document.m_manager.GetHeadPosition(); pos;) {
    CEngineSet* set = document.m_manager.GetNext(pos);
    if (!set) continue;
    const std::string quotedSet = QuotedField(set->GetName().GetString());
    for (const auto& entry : set->GetEngines()) {
      if (!entry.second || !entry.second->m_enabled) continue;
      PutLine(out, *entry.second, quotedSet, shared);
      if (progress && g_progress.step) g_progress.step();
    }
  }
  if (progress && g_progress.end) g_progress.end();
}

bool ExportResultsCsv(const char* path, bool writeHeader, bool append, bool showProgress,
                      CZubrinDoc* document, std::string* failure) {
  if (!document) document = CZubrinDoc::GetDocument();
  if (!document || !path || !*path) return false;
  // The file the user named meets the check every save meets, and is written as a save is:
  // beside it first, moved over it once complete.
  try {
    AfxWriteUserFile(
        path,
        [&](HANDLE file) {
          // The lines go to the file as they are made: an export of a large document is never
          // held whole in memory.
          CReportFileBuffer buffer(file);
          std::ostream out(&buffer);
          WriteResultsCsv(out, *document, writeHeader, showProgress);
          out.flush();
          return buffer.Finish() && !out.bad();
        },
        append);
  } catch (const CFileException& e) {
    const CString why = AfxDescribeSaveFailure(path, e);
    ReportLog("%s", why.GetString());
    if (failure) *failure = why.GetString();
    return false;
  }
  return true;
}
