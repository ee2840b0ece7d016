/*
 * Writes the program's HTML report files. A report kind is either built as a tree (CDetailReport,
 * CResultsReport) and written through FinishPage, or streamed through CReportPage as it is filled.
 * Every file goes through WriteReportWith, which writes a temporary file in the report folder and
 * moves it over the target only after a full write and close. PrepareReport and SetHeaderAndFooter
 * fill the parts common to every report (last run, document name, site, user header and footer)
 * before the report adds its engines. Files that cannot be written raise a process-wide count,
 * which ResetReportFailures clears and AllReportsWritten checks. ReportLog sends messages to the
 * function given to SetReportLog, or to stderr and the debugger.
 */
#include "reports/commands/EngineReports.h"

#include <windows.h>

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <ctime>
#include <ostream>
#include <vector>

#include "app/services/AppPaths.h"
#include "app/services/AppServices.h"
#include "app/settings/SearchProperties.h"
#include "app/document/ZubrinDoc.h"
#include "engines/db/EngineServices.h"
#include "engines/sets/EngineSet.h"
#include "engines/sets/RankMatcher.h"
#include "engines/db/SearchEngine.h"
#include "foundation/html/HtmlDocument.h"
#include "foundation/html/HtmlTags.h"
#include "foundation/core/Date.h"
#include "reports/kinds/DetailReport.h"
#include "reports/commands/EngineRows.h"
#include "reports/kinds/KeywordReport.h"
#include "reports/html/ReportFileBuffer.h"
#include "reports/html/ReportPage.h"
#include "reports/html/ReportHtml.h"
#include "reports/commands/ReportMatching.h"
#include "reports/kinds/ResultsReport.h"
#include "reports/kinds/StatReports.h"
#include "reports/kinds/SubmittalReport.h"
#include "reports/kinds/SummaryReport.h"
#include "resources/resource.h"

namespace {

// Atomics let any thread count a failure or change the log function without a lock.
std::atomic<int> g_failures{0};
std::atomic<ReportLogFn> g_log{nullptr};

CString WithBackslash(const CString& folder) {
  // An empty folder stays empty, so the callers can tell that no folder was set.
  if (folder.IsEmpty() || folder[folder.GetLength() - 1] == '\\') return folder;
  return folder + "\\";
}

bool IsFolder(const CString& path) {
  DWORD attributes = GetFileAttributesA(path);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Characters no file name may hold, and those the report names always left out.
bool DroppedFromName(unsigned char c) {
  // Drops control characters, DEL, the listed reserved characters and the six single bytes of
  // kAccents.
  if (c < 0x20 || c == 0x7F) return true;
  static const char kReserved[] = "\\/:*?\"<>|'!";
  if (strchr(kReserved, static_cast<char>(c))) return true;
  static const unsigned char kAccents[] = {0xEA, 0xE9, 0xD6, 0xF1, 0xFA, 0xE7};
  for (unsigned char accent : kAccents)
    if (c == accent) return true;
  return false;
}

// Removes only the space character; tabs and other blanks stay. For example, "Engine 001" becomes
// "Engine001".
CLibString NoBlanks(const CLibString& text) {
  std::string out;
  for (const char* p = text.c_str(); *p; ++p)
    if (*p != ' ') out += *p;
  return out.c_str();
}

CLibString ProgramVersionText() {
  // The four parts of the executable's version, stored once under "Ver" in m_programInfo for every
  // report made from it.
  ExeFileVersion v = GetExeFileVersion();
  char text[64];
  snprintf(text, sizeof text, "ZBPro %u.%u.%u.%u", v.major, v.minor, v.build, v.revision);
  return text;
}

// Every engine set of the document, in order.
template <class F>
void ForEachSet(const CZubrinDoc& document, F&& visit) {
  for (POSITION pos = document.m_manager.GetHeadPosition(); pos;) {
    CEngineSet* set = document.m_manager.GetNext(pos);
    // Null entries of the set list are skipped.
    if (set) visit(*set);
  }
}

}  // namespace

// ---- the failure record and the log ----

bool AllReportsWritten() {
  // True until a file fails after the last ResetReportFailures.
  return g_failures.load() == 0;
}

void ResetReportFailures() {
  g_failures = 0;
}

void SetReportLog(ReportLogFn log) {
  g_log = log;
}

void ReportLog(const char* format, ...) {
  char line[1024];
  va_list args;
  va_start(args, format);
  // vsnprintf cuts a message at 1023 characters. When a log function is set, the message goes only
  // to it.
  vsnprintf(line, sizeof line, format, args);
  va_end(args);
  if (ReportLogFn log = g_log.load()) {
    log(line);
    return;
  }
  fprintf(stderr, "%s\n", line);
  OutputDebugStringA(line);
}

// ---- CEngineReports ----

CEngineReports::CEngineReports(CZubrinDoc* document)
    : m_document(document ? document : CZubrinDoc::GetDocument()) {
  m_programInfo.SetAt("Ver", ProgramVersionText());
}

CEngineReports::~CEngineReports() = default;

// Tries the document's reports folder, then the folder in the settings, then GetReportsFolder.
// Each of the first two is used only when it names an existing folder, and it ends in a backslash.
CString CEngineReports::GetReportFolder() const {
  if (m_document) {
    CString folder = WithBackslash(m_document->m_reportsDir);
    if (!folder.IsEmpty() && IsFolder(folder)) return folder;
  }
  CString setting = WithBackslash(GetSearchProperties().m_strReportsDir);
  if (!setting.IsEmpty() && IsFolder(setting)) return setting;
  return GetReportsFolder();
}

CString CEngineReports::MakeReportFileName(const CLibString& part1, const CLibString& part2) {
  // For example, "My Engine" and "_Detail" give "MyEngine_Detail.htm", or with the date setting
  // "MyEngine_Detail" followed by the eight-digit local date and ".htm".
  CString name = CString(NoBlanks(part1).c_str()) + NoBlanks(part2).c_str();
  if (GetSearchProperties().m_nAppendDate) {
    time_t now = time(nullptr);
    char date[16] = {};
    strftime(date, sizeof date, "%Y%m%d", localtime(&now));
    name += date;
  }
  return name + ".htm";
}

CString CEngineReports::CleanFileName(const CString& fileName) {
  CString out;
  for (int i = 0; i < fileName.GetLength(); ++i)
    if (!DroppedFromName(static_cast<unsigned char>(fileName[i]))) out += fileName[i];
  return out;
}

CString CEngineReports::WriteReportText(const CString& fileName, const std::string& text) {
  // The lambda captures the text by reference; this is fine because WriteReportWith calls it
  // before returning.
  return WriteReportWith(fileName, [&text](void* file) {
    return WriteAllToFile(static_cast<HANDLE>(file), text.data(), text.size());
  });
}

CString CEngineReports::WriteReportWith(const CString& fileName,
                                        const std::function<bool(void*)>& write) {
  // The name is cleaned before it is joined to the folder, so a slash or colon in an engine name
  // cannot place the file elsewhere.
  CString path = GetReportFolder() + CleanFileName(fileName);
  CString temporary = path + ".tmp";
  // CREATE_ALWAYS empties any temporary file left from an earlier write.
  HANDLE file = CreateFileA(temporary, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  bool written = false;
  if (file != INVALID_HANDLE_VALUE) {
    written = write(file);
    // The handle is closed before the move, and a failed close counts as a failed write.
    written = CloseHandle(file) && written;
    // Only a complete, closed temporary file replaces the report, so a failure leaves an earlier
    // report in place.
    written = written && MoveFileExA(temporary, path, MOVEFILE_REPLACE_EXISTING);
    if (!written) DeleteFileA(temporary);
  }
  if (written) return path;
  // Each failed file counts once, including one whose temporary file could not be created.
  ++g_failures;
  ReportLog("The report %s could not be written (error %lu).", path.GetString(), GetLastError());
  return CString();
}

CString CEngineReports::WriteReportFile(const CString& fileName, const CHtmlElement* page) {
  // A null page writes a file holding only the IDS_REPORT_NONE text.
  if (!page) {
    // Text mode would have written the line end as CR LF.
    std::string text = LoadResourceString(IDS_REPORT_NONE).c_str();
    return WriteReportText(fileName, text + "\r\n");
  }
  return WriteReportWith(fileName, [page](void* file) {
    CReportFileBuffer buffer(static_cast<HANDLE>(file));
    std::ostream out(&buffer);
    page->Write(out);
    out.flush();
    // Fails if the buffer could not get every byte to the file or the stream went bad.
    return buffer.Finish() && !out.bad();
  });
}

CLibString CEngineReports::SiteUrl() const {
  return m_document ? CLibString(m_document->m_siteUrl.GetString()) : CLibString();
}

void CEngineReports::PrepareReport(CReport& report) const {
  if (!m_document) return;
  const COleDateTime& lastRun = m_document->m_lastRun;
  // Shows the last run as a locale date, or the not-checked text when the time is invalid or zero.
  if (lastRun.GetStatus() == COleDateTime::valid && static_cast<DATE>(lastRun) != 0) {
    int day = CDate::DayNumber(lastRun.GetMonth(), lastRun.GetDay(), lastRun.GetYear());
    report.SetLastRunText(FormatDateLocale(day).GetString());
  } else {
    report.SetLastRunText(reportrows::NotCheckedText());
  }
  CString name = m_document->GetPathName();
  int dot = name.ReverseFind('.');
  // The document name is the path without its last extension; for example, "C:\\x\\site.zbp"
  // becomes "C:\\x\\site".
  if (dot >= 0) name = name.Left(dot);
  report.SetDocumentName(name.GetString());
  report.SetSiteText(SiteUrl());
}

void CEngineReports::SetHeaderAndFooter(CReport& report) const {
  const CSearchProperties& settings = GetSearchProperties();
  // The user header and footer are added only when the settings turn them on.
  if (settings.m_nUseHeader) report.SetUserHeader(settings.m_strHeaderText.GetString());
  if (settings.m_nUseFooter) report.SetUserFooter(settings.m_strFooterText.GetString());
}

CString CEngineReports::Done(const CString& written, CString& path) const {
  // Copies the written path, which is empty on failure, into the caller's out parameter and also
  // returns it.
  path = written;
  return written;
}

CString CEngineReports::WritePageAsItGoes(const CLibString& title, const CString& fileName,
                                          CString& path,
                                          const std::function<void(CReportPage&)>& fill) {
  return Done(WriteReportWith(fileName,
                              [&](void* file) {
                                CReportFileBuffer buffer(static_cast<HANDLE>(file));
                                std::ostream out(&buffer);
                                // The page is written while fill runs, without building the whole
                                // tree in memory. page.End closes the markup before the flush.
                                CReportPage page(out, title);
                                fill(page);
                                page.End();
                                out.flush();
                                return buffer.Finish() && !out.bad();
                              }),
              path);
}

CString CEngineReports::FinishPage(CHtmlElement& body, const CLibString& title,
                                   const CString& fileName, CString& path) {
  CHtmlDocument page;
  page.SetTitle(title);
  page.SetBodyColour(0xFFFFFF);
  // The body is added through a reference wrapper, so the page does not own it. The body has to
  // outlive the write, which finishes before this method returns.
  page.GetBody().AddOwned(new CHtmlElementRef(body));
  return Done(WriteReportFile(fileName, &page), path);
}

bool CEngineReports::HiddenAsZeroRank(CSearchEngine& engine, const CLibString& site) {
  // An engine whose query of this run failed keeps its row: the failure is told, not hidden
  // as if the site were simply not listed.
  const EngineCheck check = GetEngineCheck(engine);
  if (check == EngineCheck::kNotThisTime || check == EngineCheck::kEndedEarly) return false;
  // Otherwise the row is hidden when the site has no rank in the engine's results.
  return FindSiteRank(engine, site).rank == 0;
}

void CEngineReports::ListedEngines(CEngineSet& set, bool hideZero,
                                   std::vector<CSearchEngine*>& out) const {
  out.clear();
  if (!m_document) return;
  const CLibString site = SiteUrl();
  // Rows follow the order of GetEngineRowNames, not the set's own order. Names missing from the
  // set and disabled engines are skipped.
  for (const CLibString& name : GetEngineRowNames(*m_document)) {
    CSearchEngine* engine = set.FindEngine(name);
    if (!engine || !engine->m_enabled) continue;
    if (hideZero && HiddenAsZeroRank(*engine, site)) continue;
    out.push_back(engine);
  }
}

const CEngineSet* CEngineReports::FindSetOf(const CSearchEngine* engine) const {
  const CEngineSet* found = nullptr;
  if (!m_document || !engine) return found;
  ForEachSet(*m_document, [&](CEngineSet& set) {
    // A set whose engines are not made yet cannot hold this one; asking it would make them.
    if (found || set.ClonesWaiting()) return;
    // Compares pointers, so only the set that holds this very engine object matches; null when
    // none does.
    for (const auto& entry : set.GetEngines())
      if (entry.second == engine) found = &set;
  });
  return found;
}

CString CEngineReports::WriteDetailReport(CSearchEngine* engine, CString& path) {
  // The path is emptied first, so a null engine or a failed write leaves it empty.
  path.Empty();
  if (!engine) return CString();
  CDetailReport report(m_programInfo);
  report.m_removeLogos = GetSearchProperties().m_nRemoveLogos;
  PrepareReport(report);
  SetHeaderAndFooter(report);
  if (const CEngineSet* set = FindSetOf(engine))
    report.SetSearchTerm(set->GetName().GetString());
  report.AddEngine(engine);
  char title[512];
  // The resource format takes the engine name for its one %s; snprintf cuts the title at 511
  // characters.
  snprintf(title, sizeof title, LoadResourceString(IDS_REPORT_DETAIL_PAGE).c_str(),
           engine->GetName().c_str());
  return FinishPage(report.Finish(), title,
                    MakeReportFileName(engine->GetName(), "_Detail"), path);
}

CString CEngineReports::WriteResultsReport(CSearchEngine* engine, CString& path) {
  path.Empty();
  if (!engine) return CString();
  // The latest attempt, accepted or failed: the status bar sends the user here for the reason
  // of a failure, which the copy of an earlier success would hide.
  const CSearchEngine* attempt = m_document ? LatestAttempt(engine->GetName()) : nullptr;
  // Without any attempt the engine's own answer may still say why nothing was sent.
  const CSearchEngine* latest = attempt ? attempt : engine;
  // Both branches write under the same file name, so a saved answer and the explanation page
  // replace each other.
  const CString fileName = MakeReportFileName(engine->GetName(), "_Results");
  // The stored answer is a page of the engine's server: its markup stays, its script goes.
  if (latest->m_responseText.GetLength() > 0)
    return Done(WriteReportText(fileName, reporthtml::SanitizeHtml(latest->m_responseText.c_str())),
                path);
  // Without an answer the page says why, in the frame of every other report.
  CResultsReport report(m_programInfo);
  // Lets the report tell apart an engine that was tried from one that was never sent.
  report.m_submitted = attempt != nullptr;
  PrepareReport(report);
  SetHeaderAndFooter(report);
  report.AddEngine(engine);
  char title[512];
  snprintf(title, sizeof title, LoadResourceString(IDS_REPORT_RESULTS_PAGE).c_str(),
           engine->GetName().c_str());
  return FinishPage(report.Finish(), title, fileName, path);
}
