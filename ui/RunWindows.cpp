#include "ui/RunWindows.h"

#include <commctrl.h>

#include <algorithm>

#include "app/program/NQCommandLineInfo.h"
#include "app/program/ZubrinAppLog.h"
#include "app/services/AppServices.h"
#include "app/document/ZubrinDoc.h"
#include "app/run/RunControl.h"
#include "foundation/core/Wording.h"
#include "framework/app/MessageBox.h"
#include "framework/threads/WinThread.h"
#include "resources/resource.h"
#include "ui/MainFrame.h"
#include "ui/Panes.h"
#include "ui/views/SearchEngineView.h"
#include "ui/dialogs/CheckingForUpdate.h"
#include "ui/dialogs/InstantUpdateMessage.h"
#include "ui/dialogs/SaveTemplate.h"
#include "ui/dialogs/fields/MissingInfo.h"
#include "ui/sheets/project/ProjectShared.h"

namespace {

std::vector<CString> RowsOf(HWND list, UINT which) {
  std::vector<CString> names;
  if (!list || !IsWindow(list)) return names;
  char text[512];
  for (int row = -1;;) {
    row = static_cast<int>(SendMessageA(list, LVM_GETNEXTITEM, static_cast<WPARAM>(row), which));
    if (row < 0) break;
    LVITEMA item = {};
    item.iSubItem = 0;
    item.pszText = text;
    item.cchTextMax = sizeof(text);
    text[0] = '\0';
    SendMessageA(list, LVM_GETITEMTEXTA, static_cast<WPARAM>(row),
                 reinterpret_cast<LPARAM>(&item));
    names.emplace_back(text);
  }
  return names;
}

int RunCutForRoom() {
  CZubrinDoc* doc = CZubrinDoc::GetDocument();
  return doc ? doc->GetRunControl().SearchesCutForRoom() : 0;
}

}  // namespace

std::vector<CString> CMainRunViews::SelectedRowNames(HWND list) {
  return RowsOf(list, LVNI_SELECTED);
}

std::vector<CString> CMainRunViews::RowNames(HWND list) {
  return RowsOf(list, LVNI_ALL);
}

std::vector<CString> CMainRunViews::SelectedEngines() {
  return SelectedRowNames(g_hEngineViewWnd);
}

void CMainRunViews::BeginProgress(UINT upper, UINT lower, UINT captionId) {
  CString caption;
  caption.LoadString(captionId);
  CMainFrame::BeginProgress(static_cast<int>(upper), static_cast<int>(lower), caption);
}

void CMainRunViews::StepProgress() {
  CMainFrame::StepProgress();
}

// The frame's progress control belongs to the user-interface thread; a run thread's end of the
// progress reaches the frame through the run's finish hints instead.
void CMainRunViews::EndProgress() {
  if (OnWindowThread()) CMainFrame::EndProgress();
}

int CMainRunViews::Ask(UINT messageId, UINT type) {
  // An unattended run never waits for an answer: the box's text goes to the log with its
  // default answer (the framework's box handler of an automated run).
  if (!Automated()) MessageBeep(type & MB_ICONMASK);
  return AfxMessageBox(messageId, type);
}

// The user fills the missing fields in from the list, or the submission does not start. A run
// without a user is told which fields are empty (in its log) and submits nothing.
bool CMainRunViews::ShowMissingInfo(const CNVList& missing) {
  if (!Automated()) {
    CMissingInfo dialog(CZubrinDoc::GetDocument(), missing, AfxGetMainWnd());
    return dialog.DoModal() == IDOK;
  }
  CString fields;
  missing.ForEach([&](const CNVItem& item) {
    fields += CMissingInfo::FieldText(item.m_name.c_str());
    fields += "\n";
  });
  CString format, text;
  format.LoadString(IDS_SUBMIT_FIELDS_EMPTY);
  text.Format(format, static_cast<LPCSTR>(fields));
  AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
  return false;
}

bool CMainRunViews::ShowUpdateNotice() {
  // No update is ever started unasked.
  if (Automated()) return false;
  CInstantUpdateMessage notice(AfxGetMainWnd());
  return notice.DoModal() == IDOK;
}

void CMainRunViews::RefreshEngineRow(const CString& name) {
  if (g_pSearchEngineView) g_pSearchEngineView->RefreshEngineRow(name);
}

bool CMainRunViews::HasCheckedEngines() {
  return g_pSearchEngineView && g_pSearchEngineView->HasCheckedEngines();
}

bool CMainRunViews::AskTemplateName(CString& name) {
  CSaveTemplate dialog(AfxGetMainWnd());
  dialog.m_strName = name;
  if (dialog.DoModal() != IDOK) return false;
  name = dialog.m_strName;
  return true;
}

bool CMainRunViews::CollectTemplate(const CString& name) {
  return g_pSearchEngineView && g_pSearchEngineView->CollectTemplate(name);
}

void CMainRunViews::ReportRunFailure(RunFailure failure) {
  if (failure == RunFailure::DocumentFull) {
    // The window shows it in the row of each engine concerned; nobody reads those in a run
    // from the command line.
    if (Automated()) {
      // The count is of searches (an engine for a term: a run of all terms counts an engine
      // once per term) and submissions, and the text says so.
      CString megabytes;
      megabytes.Format("%u", CZubrinDoc::MaxDocumentMB());
      CString cut;
      cut.Format("%d", RunCutForRoom());
      CZubrinAppLog::Fail(
          "%s", FillNumbered(LoadResString(IDS_RUN_CUT_FOR_ROOM), {megabytes, cut}).c_str());
    }
    return;
  }
  const CString noMemory = LoadResString(IDS_RUN_NO_MEMORY);
  const char* text = failure == RunFailure::RunThreadNotStarted
                         ? "The run could not start: the system refused its thread."
                     : failure == RunFailure::OutOfMemory
                         ? noMemory.GetString()
                         : "The run was ended: waiting for its workers failed.";
  if (Automated())
    CZubrinAppLog::Fail("%s", text);
  else if (OnWindowThread())
    AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
  else
    OutputDebugStringA(text);
}

// Not a failure: every term that has words was checked. The status bar says it until the next
// text there; an unattended run notes it in its log, where the user looks for what a run did.
void CMainRunViews::TellNamelessTermsPassed() {
  if (Automated()) CZubrinAppLog::Note(LoadResString(IDS_RUN_NAMELESS_TERMS));
  if (m_main) PostMessageA(m_main, WM_SETMESSAGESTRING, IDS_RUN_NAMELESS_TERMS, 0);
}

// A failure, unlike the terms passed by: an unattended run logs a line for each engine, which
// makes its exit code 1; the window's rows say why for each engine, and the status bar counts
// the engines (the frame formats the count when it shows the text).
void CMainRunViews::TellQueriesFailed(const std::vector<FailedEngine>& failed) {
  if (Automated()) {
    for (const FailedEngine& engine : failed)
      CZubrinAppLog::Fail("%s", FailedEngineLine(engine).GetString());
  }
  if (m_main && !failed.empty())
    PostMessageA(m_main, WM_SETMESSAGESTRING, IDS_RUN_ENGINES_NOT_REACHED, 0);
}

// A failure like the failed queries: a line for each engine in an unattended run's log, and a
// count in the status bar (the frame formats it when it shows the text); the stored answer, which
// the engine's Results report shows, says why.
void CMainRunViews::TellSubmissionsFailed(const std::vector<FailedSubmission>& failed) {
  if (Automated()) {
    for (const FailedSubmission& submission : failed)
      CZubrinAppLog::Fail("%s", FailedSubmissionLine(submission).GetString());
  }
  if (m_main && !failed.empty())
    PostMessageA(m_main, WM_SETMESSAGESTRING, IDS_RUN_SUBMISSIONS_FAILED, 0);
}

CString CMainRunViews::FailedSubmissionLine(const FailedSubmission& submission) {
  // The reason holds a server's own words, which may hold "%1" or "%2" themselves.
  return FillNumbered(LoadResString(IDS_RUN_SUBMISSION_FAILED),
                      {submission.name, submission.reason})
      .c_str();
}

namespace {

// An engine's name may hold "%2" and a reason a server's own words: each is put in as it is.
CString Filled(UINT id, const CString& engine, int terms, const CString& reason) {
  CString number;
  number.Format("%d", terms);
  return FillNumbered(LoadResString(id), {engine, number, reason}).c_str();
}

}  // namespace

// Both kinds of failure, each with its own words, and what became of the results from before:
// said only where the engine had some.
CString CMainRunViews::FailedEngineLine(const FailedEngine& engine) {
  CString line;
  if (engine.notChecked > 0)
    line = Filled(IDS_RUN_ENGINE_QUERY_FAILED, engine.name, engine.notChecked, engine.reason);
  if (engine.endedEarly > 0) {
    line += line.IsEmpty() ? Filled(IDS_RUN_ENGINE_ENDED_EARLY, engine.name, engine.endedEarly,
                                    engine.earlyReason)
                           : Filled(IDS_RUN_ENGINE_ALSO_ENDED_EARLY, engine.name, engine.endedEarly,
                                    engine.earlyReason);
  }
  if (engine.kept > 0) line += Filled(IDS_RUN_ENGINE_KEPT, engine.name, engine.kept, CString());
  if (engine.notKept > 0)
    line += Filled(IDS_RUN_ENGINE_NOT_KEPT, engine.name, engine.notKept, CString());
  return line;
}

// A failure of the update server, not of the run: the status bar says it after the run's own
// words (the frame joins them when it shows the text). An unattended run makes no daily check.
void CMainRunViews::TellUpdateServerUnanswered() {
  if (m_main) PostMessageA(m_main, WM_SETMESSAGESTRING, IDS_RUN_UPDATE_NOT_ANSWERED, 0);
}

void CMainRunViews::PostCloseMainWindow() {
  if (m_main) PostMessageA(m_main, WM_CLOSE, 0, 0);
}

void CMainRunViews::ShowCheckingNotice(const std::shared_ptr<UpdateCheckBlock>& block) {
  CloseCheckingNotice();
  if (Automated()) return;
  m_notice = CCheckingForUpdate::Show(block, AfxGetMainWnd());
}

void CMainRunViews::CloseCheckingNotice() {
  // The notice frees itself when its window goes.
  if (m_notice && m_notice->m_hWnd) m_notice->DestroyWindow();
  m_notice = nullptr;
}

// The update program needs ZBPro closed: the question about unsaved changes says so first, so
// that the user knows why it is asked and what follows the answer.
bool CMainRunViews::AskSaveModified() {
  CZubrinDoc* doc = CZubrinDoc::GetDocument();
  if (!doc) return false;
  if (Automated() || !doc->IsModified()) return doc->SaveModified() != FALSE;
  CString name = doc->GetPathName();
  if (name.IsEmpty()) name = doc->GetTitle();
  CString text;
  text.Format(LoadResString(IDP_UPDATE_SAVE_FIRST).GetString(), name.GetString());
  switch (AfxMessageBox(text, MB_YESNOCANCEL | MB_ICONQUESTION)) {
    case IDYES:
      return doc->DoFileSave() != FALSE;
    case IDNO:
      return true;
    default:
      return false;
  }
}

void CMainRunViews::ReportUpdateStartFailure(const char* text) {
  if (Automated())
    CZubrinAppLog::Fail("The update program could not be started: %s", text);
  else
    AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
}

bool CMainRunViews::OnWindowThread() const {
  return m_main && GetCurrentThreadId() == GetWindowThreadProcessId(m_main, nullptr);
}

bool CMainRunViews::Automated() const {
  const NQCommandLineInfo* commandLine = GetCommandLineInfo();
  return commandLine && commandLine->m_bAutomated;
}
