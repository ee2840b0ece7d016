// The run commands of the document and their enabling. The command routing of the main frame
// maps the command ids of app/run/RunCommands.h onto these.
#include <cstdio>
#include <cstring>
#include <vector>

#include "app/program/NQCommandLineInfo.h"
#include "app/program/ZubrinAppLog.h"
#include "app/document/ZubrinDoc.h"
#include "app/run/RunCommands.h"
#include "app/run/RunControl.h"
#include "app/run/RunRules.h"
#include "app/run/RunViews.h"
#include "engines/sets/EngineSet.h"
#include "engines/db/SearchEngine.h"
#include "foundation/core/Date.h"
#include "framework/app/MessageBox.h"
#include "framework/wnd/Wnd.h"

// Created on first use with the views known at that moment.
CRunControl& CZubrinDoc::GetRunControl() {
  if (!m_runControl) m_runControl = std::make_unique<CRunControl>(*this, m_runViews);
  return *m_runControl;
}

void CZubrinDoc::SetRunViews(IRunViews* views) {
  m_runViews = views;
  // A control created later picks up m_runViews when it is made.
  if (m_runControl) m_runControl->SetViews(views);
}

// Each of these starts its kind of run and ignores whether it started.
void CZubrinDoc::OnCheckAll() { GetRunControl().Start(CRunControl::Kind::CheckAll); }
void CZubrinDoc::OnCheckSelected() { GetRunControl().Start(CRunControl::Kind::CheckSelected); }
void CZubrinDoc::OnCheckCurrent() { GetRunControl().Start(CRunControl::Kind::CheckCurrent); }
void CZubrinDoc::OnSubmitCurrent() { GetRunControl().Start(CRunControl::Kind::SubmitCurrent); }
void CZubrinDoc::OnSubmitSelected() { GetRunControl().Start(CRunControl::Kind::SubmitSelected); }
namespace {

// Why the debug run's term or site is refused: the limit's text with its length, or empty.
CString DebugOptionTooLongText() {
  // 0 when neither the term nor the site is too long. Otherwise it is the id of the refusal text,
  // whose %1 gets the limit that text names.
  const UINT tooLong = CRunControl::DebugOptionTooLong();
  if (!tooLong) return CString();
  CString limit;
  limit.LoadString(tooLong);
  char number[16];
  snprintf(number, sizeof number, "%d",
           tooLong == IDS_SITE_TOO_LONG ? CZubrinDoc::kMaxSiteUrlLength
                                        : CZubrinDoc::kMaxSearchTermLength);
  limit.Replace("%1", number);
  return limit;
}

}  // namespace

// Started from the command line: an unattended debug run that cannot start says why in the
// run's log and ends the program instead of leaving it open; one the user watches says why in a
// box when its term or site is longer than a document takes.
void CZubrinDoc::OnDebugRun() {
  CRunControl& run = GetRunControl();
  // A started debug run, or one already running, needs no explanation.
  if (run.StartDebugRun() || run.IsRunning()) return;
  const NQCommandLineInfo* line = GetCommandLineInfo();
  const CString tooLong = DebugOptionTooLongText();
  if (!line || !line->m_bAutomated) {
    // A watched run that failed for another reason says nothing here.
    if (tooLong.IsEmpty()) return;
    CString text;
    text.LoadString(IDS_DEBUG_RUN_NOT_STARTED);
    text.Replace("%1", tooLong);
    AfxMessageBox(text, MB_OK | MB_ICONSTOP);
    return;
  }
  // Only the first to mark the end logs and closes.
  if (!MarkAutomatedEnd()) return;
  const CString engine = GetEngineField();
  // The log names the cause: a too-long option first, then an engine the current term lacks, else
  // a plain failure.
  if (!tooLong.IsEmpty())
    CZubrinAppLog::Fail("The debug run did not start: %s Nothing was run.", tooLong.GetString());
  else if (!m_currentSet || !m_currentSet->FindEngine(static_cast<LPCSTR>(engine)))
    CZubrinAppLog::Fail("The debug run did not start: the current search term has no engine "
                        "named \"%s\"; nothing was run.",
                        docbounds::Quoted(engine.GetString()).c_str());
  else
    CZubrinAppLog::Fail("The debug run did not start; nothing was run.");
  if (CWnd* main = AfxGetMainWnd()) main->PostMessage(WM_CLOSE);
}
void CZubrinDoc::OnStop() { GetRunControl().Stop(); }

// Any value other than 1 becomes 1, and 1 becomes 0.
void CZubrinDoc::OnToggleSubmitAuto() {
  if (GetRunControl().IsRunning()) return;
  m_submitAuto = m_submitAuto == 1 ? 0 : 1;
}

void CZubrinDoc::OnMarkSubmitted() {
  if (!m_runViews || !m_currentSet || GetRunControl().IsRunning()) return;
  if (m_runViews->Ask(IDS_RUN_MARK_QUESTION, MB_YESNO | MB_ICONQUESTION) != IDYES) return;
  // The wait cursor covers the loop and is put back after it.
  HCURSOR previous = SetCursor(LoadCursor(nullptr, IDC_WAIT));
  for (const CString& name : m_runViews->SelectedEngines()) {
    CSearchEngine* engine = m_currentSet->FindEngine(static_cast<LPCSTR>(name));
    // Names the current term lacks are skipped. The document is still marked modified even if none
    // matched.
    if (!engine) continue;
    engine->MarkSubmitted(true);
    UpdateSubmittedCache(name);
    m_runViews->RefreshEngineRow(name);
  }
  SetCursor(previous);
  SetModifiedFlag();
}

// Rebuilds the engine's totals from scratch over every term and leaves m_excluded untouched. For
// example, counts of 3 and 2 in two terms give 5, and only positive counts and dates count.
void CZubrinDoc::UpdateSubmittedCache(const CString& name) {
  CEngineCache* cache = AddEngineCache(name);
  cache->m_total = 0;
  cache->m_latest = 0;
  for (POSITION position = m_manager.GetHeadPosition(); position;) {
    CSearchEngine* engine = m_manager.GetNext(position)->FindEngine(static_cast<LPCSTR>(name));
    if (!engine) continue;
    if (engine->m_submitCount > 0) cache->m_total += static_cast<uint32_t>(engine->m_submitCount);
    if (engine->m_lastSubmitDate > 0 && static_cast<uint32_t>(engine->m_lastSubmitDate) > cache->m_latest)
      cache->m_latest = static_cast<uint32_t>(engine->m_lastSubmitDate);
  }
}

void CZubrinDoc::OnEngineFlag() {
  if (!m_runViews) return;
  std::vector<CString> selected = m_runViews->SelectedEngines();
  if (selected.empty()) return;
  // Only the first selected engine's flag is toggled.
  CEngineCache* cache = AddEngineCache(selected.front());
  // Workers of a run may be asking for this flag.
  m_engineCacheLock.Lock();
  cache->m_excluded = cache->m_excluded ? 0 : 1;
  m_engineCacheLock.Unlock();
  m_runViews->RefreshEngineRow(selected.front());
  SetModifiedFlag();
}

// The two optional fields cost queries to the views, so each is filled only for the command it
// decides.
runrules::CommandUi CZubrinDoc::GetRunCommandUi(UINT commandId) {
  CRunControl& run = GetRunControl();
  runrules::RunCommandState state;
  state.running = run.IsRunning();
  state.stopRequested = run.IsStopRequested();
  state.busy = s_busy != 0 || run.IsCheckingUpdate();
  state.hasSearchTerm = runrules::HasWords(GetSearchTerm());
  state.activeSets = run.CountTermsToCheck();
  state.submitAuto = m_submitAuto == 1;
  if (commandId == ID_RUN_ENGINE_FLAG && m_runViews)
    state.engineSelected = !m_runViews->SelectedEngines().empty();
  if (commandId == ID_RUN_SUBMIT_SELECTED && m_runViews && m_currentSet) {
    for (const CString& name : m_runViews->SelectedEngines()) {
      CSearchEngine* engine = m_currentSet->FindEngine(static_cast<LPCSTR>(name));
      // One selected engine of the current term that can submit is enough to enable the command.
      if (engine && engine->CanSubmit()) state.selectedCanSubmit = true;
    }
  }
  return runrules::RunCommandUi(commandId, state);
}
