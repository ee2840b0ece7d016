/*
 * Writes the chosen report through CEngineReports under a wait cursor. When the returned path is
 * empty, the user is shown the report folder (only outside automated runs) and false is returned
 * without opening or mailing anything. A written report is mailed, or else opened through the
 * installed opener or the shell. RunAutomatedReports writes the CSV file, then the reports named
 * by the bits of m_nReports, then the mailed reports named by the bits above kEmailShift. The
 * report opener and the selected-engine source are atomic function pointers that the window side
 * installs.
 */
#include "reports/commands/ReportCommands.h"

#include <windows.h>

#include <atomic>

#include "app/program/NQCommandLineInfo.h"
#include "app/document/ZubrinDoc.h"
#include "engines/db/EngineServices.h"
#include "engines/sets/EngineSet.h"
#include "foundation/os/UrlLink.h"
#include "framework/app/MessageBox.h"
#include "framework/gdi/WaitCursor.h"
#include "reports/commands/EngineReports.h"
#include "reports/mail/MapiMail.h"
#include "reports/csv/ResultsCsv.h"
#include "resources/resource.h"

namespace {

std::atomic<ReportOpenFn> g_opener{nullptr};

// The shell's way first; failing that, the program that opens web pages.
bool ShellOpen(const char* path) { return CUrlLink::Launch(path, SW_SHOWNORMAL) > 32; }

// The writer's path argument is only a scratch local here; the returned path is the one used.
CString Write(CEngineReports& reports, ReportKind kind, CSearchEngine* engine) {
  CString path;
  switch (kind) {
    case ReportKind::Detail: return reports.WriteDetailReport(engine, path);
    case ReportKind::Results: return reports.WriteResultsReport(engine, path);
    case ReportKind::Summary: return reports.WriteSummaryReport(path);
    case ReportKind::Keyword: return reports.WriteKeywordReport(path);
    case ReportKind::KeywordStat: return reports.WriteKeywordStatReport(path);
    case ReportKind::UrlSummary: return reports.WriteUrlSummaryReport(path);
    case ReportKind::Competitor: return reports.WriteCompetitorReport(path);
    case ReportKind::Submittal: return reports.WriteSubmittalReport(path);
  }
  // Any kind value not handled above gives an empty path, which callers treat as a failed write.
  return CString();
}

bool IsAutomated() {
  const NQCommandLineInfo* commandLine = GetCommandLineInfo();
  return commandLine && commandLine->m_bAutomated;
}

bool IsAuto() {
  const NQCommandLineInfo* commandLine = GetCommandLineInfo();
  return commandLine && commandLine->m_bAuto;
}

// The engine of the debug option "engine" in the current set, or null.
std::atomic<SelectedEngineFn> g_selectedEngine{nullptr};

// The Detail report's engine, as the main window's command takes it.
CSearchEngine* DetailEngine(CZubrinDoc& document);

// The engine is named by the debug field and looked up in the current set, or the first set when
// none is current. An empty name or no set gives null.
CSearchEngine* DebugEngine(CZubrinDoc& document) {
  CString name = GetEngineField();
  const CEngineSet* set =
      document.m_currentSet ? document.m_currentSet : document.m_manager.GetFirstSet();
  if (name.IsEmpty() || !set) return nullptr;
  return set->FindEngine(name.GetString());
}

// The debug option's engine takes precedence over the engine list's selection.
CSearchEngine* DetailEngine(CZubrinDoc& document) {
  if (CSearchEngine* engine = DebugEngine(document)) return engine;
  SelectedEngineFn selected = g_selectedEngine.load();
  return selected ? selected(document) : nullptr;
}

}  // namespace

void SetSelectedEngineSource(SelectedEngineFn source) {
  g_selectedEngine = source;
}

void SetReportOpener(ReportOpenFn open) {
  g_opener = open;
}

bool RunReportCommand(ReportKind kind, ReportAction action, CSearchEngine* engine,
                      CZubrinDoc* document) {
  // Detail and Results fail before anything is written when no engine is given.
  if ((kind == ReportKind::Detail || kind == ReportKind::Results) && !engine) return false;
  CEngineReports reports(document);
  CString path;
  {
    // A large report takes a while to write.
    CWaitCursor wait;
    path = Write(reports, kind, engine);
  }
  if (path.IsEmpty()) {
    CString folder = reports.GetReportFolder();
    if (!IsAutomated()) {
      char text[1024];
      snprintf(text, sizeof text, LoadResourceString(IDS_REPORT_WRITE_FAILED).c_str(),
               folder.GetString());
      AfxMessageBox(text, MB_ICONEXCLAMATION);
    }
    return false;
  }
  if (action == ReportAction::Mail) return MailReportFile(path, document);
  // With the Auto switch on, View skips opening and falls through to return true.
  if (action == ReportAction::View && !IsAuto()) {
    ReportOpenFn open = g_opener.load();
    const bool opened = open ? open(path) : ShellOpen(path);
    // Without a browser the command would seem to do nothing: the user learns where the
    // report is.
    if (!opened && !IsAutomated()) {
      char text[1024];
      snprintf(text, sizeof text, LoadResourceString(IDS_REPORT_OPEN_FAILED).c_str(),
               path.GetString());
      AfxMessageBox(text, MB_ICONEXCLAMATION);
    }
    return opened;
  }
  return true;
}

bool RunAutomatedReports(CZubrinDoc* document, CString* csvWritten) {
  if (!document) document = CZubrinDoc::GetDocument();
  const NQCommandLineInfo* commandLine = GetCommandLineInfo();
  if (!document || !commandLine) return false;
  bool ok = true;
  if (commandLine->m_bCsv) {
    CString path = commandLine->m_strCsvPath;
    // With no CSV path given, the path is the document's path plus ".csv". The header is written
    // only when not appending, so appended exports add lines only.
    if (path.IsEmpty()) path = document->GetPathName() + ".csv";
    const bool append = commandLine->m_bCsvAppend != 0;
    const bool written = ExportResultsCsv(path, !append, append, false, document);
    if (written && csvWritten) *csvWritten = path;
    ok = written && ok;
  }
  static const ReportKind kKinds[] = {ReportKind::Detail,     ReportKind::Summary,
                                      ReportKind::Keyword,    ReportKind::Submittal,
                                      ReportKind::Competitor, ReportKind::KeywordStat,
                                      ReportKind::UrlSummary};
  // Bit k selects kKinds[k]. For example, m_nReports 0b101 writes Detail (bit 0) and Keyword (bit
  // 2). Detail also needs an engine; without one it logs a line and counts as a failure.
  for (int bit = 0; bit < 7; ++bit) {
    if (!(commandLine->m_nReports & (1u << bit))) continue;
    CSearchEngine* engine = bit == 0 ? DetailEngine(*document) : nullptr;
    if (bit == 0 && !engine) {
      ReportLog("The detail report was not written: no engine is named.");
      ok = false;
      continue;
    }
    // RunReportCommand sits before the && ok, so each report is still attempted after an earlier
    // failure.
    ok = RunReportCommand(kKinds[bit], ReportAction::Write, engine, document) && ok;
  }
  // The detail report has no mailed form: mail starts at r2_email.
  for (int bit = 1; bit < 7; ++bit) {
    // Mail bit k for k from 1 to 6 sits at k plus kEmailShift. For example, Summary's mail bit is
    // 1 + kEmailShift.
    if (!(commandLine->m_nReports & (1u << (bit + NQCommandLineInfo::kEmailShift)))) continue;
    ok = RunReportCommand(kKinds[bit], ReportAction::Mail, nullptr, document) && ok;
  }
  return ok;
}
