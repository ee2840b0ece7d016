// Starting and stopping a run on the user-interface thread, and the run's shared state.
#include "app/run/RunControl.h"

#include <ctime>
#include <new>

#include "app/program/NQCommandLineInfo.h"
#include "app/settings/SearchProperties.h"
#include "app/document/ZubrinDoc.h"
#include "app/run/EngineDatabaseCheck.h"
#include "app/run/RunCommands.h"
#include "app/run/RunFlags.h"
#include "app/run/RunRules.h"
#include "app/run/UpdateBroadcast.h"
#include "app/update/PendingUpdate.h"
#include "engines/db/EngineList.h"
#include "framework/app/WinApp.h"
#include "engines/sets/EngineSet.h"
#include "engines/db/SearchEngine.h"

std::atomic<time_t> CRunControl::s_runStart{0};
std::atomic<CRunControl::PendingUpdateFn> CRunControl::s_pendingUpdate{
    &pendingupdate::UpdateBeforeRun};

void CRunControl::SetPendingUpdateCheck(PendingUpdateFn check) {
  s_pendingUpdate = check;
}
std::atomic<CRunControl*> CRunControl::s_active{nullptr};

namespace {

using runflags::Read;
using runflags::Write;

int EnabledPrototypes(CEngineList& database) {
  int count = 0;
  for (CListNode* node = database.GetEngines().Head(); node; node = node->Next())
    if (CEngineList::EngineOf(node)->m_enabled) ++count;
  return count;
}

}  // namespace

RunSettings ReadRunSettings(const CZubrinDoc& doc) {
  const CSearchProperties& p = GetSearchProperties();
  RunSettings s;
  s.maxThreads = runrules::BoundMaxThreads(p.m_nMaxThreads);
  s.connectionManagement = p.m_nConnectionManagement != 0;
  s.threadKB = p.m_dThreadKB;
  s.stopSearch = p.m_nStopSearch != 0;
  s.restrict = p.m_nRestrict;
  s.maxResults = p.m_nMaxResults;
  s.timeout = p.m_nTimeOut;
  if (const NQCommandLineInfo* line = GetCommandLineInfo()) {
    s.automated = line->m_bAutomated != 0;
    s.debug = line->m_bDebug != 0;
    s.testMode = line->m_bTestMode != 0;
  }
  s.submitWhen = doc.m_submitWhen;
  s.submitRanking = doc.m_submitRanking;
  s.submitPageNo = doc.m_submitPageNo;
  s.limitTo = doc.m_limitTo;
  s.site = static_cast<LPCSTR>(doc.m_siteUrl);
  return s;
}

CRunControl::CRunControl(CZubrinDoc& doc, IRunViews* views) : m_doc(doc), m_views(views) {
  s_active = this;
}

CRunControl::~CRunControl() {
  m_views = nullptr;
  Stop();
  WaitForRunThread(INFINITE);
  delete m_runThread;
  m_workers.TerminateWorkers();
  FreeRetired();
  CRunControl* self = this;
  s_active.compare_exchange_strong(self, nullptr);
}

bool CRunControl::IsRunning() const { return Read(m_doc.m_running) != 0; }
bool CRunControl::IsStopRequested() const { return Read(m_doc.m_stop) != 0; }
bool CRunControl::IsClosePending() const { return Read(m_doc.m_closePending) != 0; }
bool CRunControl::StopOrClose() const { return IsStopRequested() || IsClosePending(); }

CEngineSet* CRunControl::CurrentSet() const {
  return std::atomic_ref<CEngineSet*>(m_doc.m_currentSet).load();
}
void CRunControl::SetCurrentSet(CEngineSet* set) {
  std::atomic_ref<CEngineSet*>(m_doc.m_currentSet).store(set);
}
int32_t CRunControl::SubmitAuto() const {
  return std::atomic_ref<int32_t>(m_doc.m_submitAuto).load();
}
void CRunControl::SetSubmitAuto(int32_t value) {
  std::atomic_ref<int32_t>(m_doc.m_submitAuto).store(value);
}

std::shared_ptr<CBandwidthMeter> CRunControl::GetMeter() {
  m_meterLock.Lock();
  std::shared_ptr<CBandwidthMeter> meter = m_meter;
  m_meterLock.Unlock();
  return meter;
}

void CRunControl::Stop() {
  if (IsRunning()) Write(m_doc.m_stop, 1);
}

bool CRunControl::DeferClose() {
  m_endLock.Lock();
  bool defer = IsRunning();
  if (defer) Write(m_doc.m_closePending, 1);
  m_endLock.Unlock();
  return defer;
}

// A close of the window during the update check would destroy the document under the start
// that waits for the check; the start closes the window once the check is over. (The
// document's own save question stays free meanwhile: the check may start the update program,
// which asks it.)
bool CRunControl::DeferWindowClose() {
  if (!m_checkingUpdate) return DeferClose();
  Write(m_doc.m_closePending, 1);
  return true;
}

// Toolbar buttons reach the document without asking the enabling rules, so a second start
// during the check is refused here; a close asked for meanwhile is carried out afterwards.
bool CRunControl::UpdateBeforeRun() {
  PendingUpdateFn pending = s_pendingUpdate;
  IRunViews* views = Views();
  if (!pending || !views) return false;
  m_checkingUpdate = true;
  // The toolbars show at once what the check turns off: its wait runs no idle update.
  if (CWinApp* app = AfxGetApp()) app->OnIdle(0);
  bool noAnswer = false;
  bool update = pending(m_doc, *views, m_settings.automated, m_settings.debug, &noAnswer);
  if (noAnswer) m_updateUnanswered = true;
  m_checkingUpdate = false;
  if (!IsClosePending()) return update;
  Write(m_doc.m_closePending, 0);
  if (IRunViews* after = Views()) after->PostCloseMainWindow();
  return true;
}

bool CRunControl::WaitForRunThread(DWORD milliseconds) {
  if (!m_runThread) return true;
  return WaitForSingleObject(m_runThread->m_hThread, milliseconds) == WAIT_OBJECT_0;
}

bool CRunControl::Start(Kind kind) {
  if (IsRunning() || m_checkingUpdate || !CurrentSet()) return false;
  // A term still being typed is taken (or refused) before the checks below read it.
  m_doc.UpdateAllViews(nullptr, HINT_DOC_EDITS_END);
  // Checked or submitted with a damaged definition, an engine records drops that never happened
  // into the document's history: nothing starts until the file is mended.
  if (RefuseRunOnUnusableDatabase(m_doc.m_database)) return false;
  FreeRetired();
  std::vector<CString> selected;
  if (kind == Kind::CheckSelected || kind == Kind::SubmitSelected) {
    if (IRunViews* views = Views()) selected = views->SelectedEngines();
    if (selected.empty()) return false;
  }
  ReadSettings();
  if (UpdateBeforeRun()) return false;
  if (!m_settings.automated && !PreChecks(kind, selected)) return false;
  // A run without a user has no one to fill the fields in: it submits nothing while one its
  // engines need is empty (the log names them), and a check goes on without submitting.
  bool withhold = false;
  if (m_settings.automated && Submits(kind, SubmitAuto()))
    withhold = !MissingValuesConfirmed(kind, selected);
  if (withhold && kind != Kind::CheckAll) return false;
  if (IRunViews* views = Views())
    views->BeginProgress(ProgressTotal(kind, selected), 1,
                           kind == Kind::SubmitCurrent || kind == Kind::SubmitSelected
                               ? IDS_RUN_SUBMIT_CAPTION
                               : IDS_RUN_CHECK_CAPTION);
  PrepareRun(kind);
  return StartRunThread(
      new RunPlan{kind, selected, this, withhold ? nullptr : SubmittedSet(kind)});
}

bool CRunControl::Submits(Kind kind, int32_t submitAuto) {
  return kind == Kind::SubmitCurrent || kind == Kind::SubmitSelected ||
         (kind == Kind::CheckAll && submitAuto == 1);
}

bool CRunControl::PreChecks(Kind kind, const std::vector<CString>& selected) {
  bool checks = kind == Kind::CheckAll || kind == Kind::CheckSelected || kind == Kind::CheckCurrent;
  if (Submits(kind, SubmitAuto()) && !MissingValuesConfirmed(kind, selected)) return false;
  return !checks || KeywordsConfirmed();
}

// A submission starts only when every field its engines need holds a value. The box lists the
// empty ones and lets the user fill them in; however it ends, the fields are looked at again,
// so that no key or button of the box can send a form with empty fields.
bool CRunControl::MissingValuesConfirmed(Kind kind, const std::vector<CString>& selected) {
  if (CollectMissingValues(kind, selected) == 0) return true;
  if (!Views() || !Views()->ShowMissingInfo(m_doc.m_missing)) return false;
  return CollectMissingValues(kind, selected) == 0;
}

CEngineSet* CRunControl::SubmittedSet(Kind kind) const {
  if (!Submits(kind, SubmitAuto())) return nullptr;
  CEngineSet* const first = CurrentSet();
  if (kind != Kind::CheckAll || !first) return first;
  CEngineSet* last = nullptr;
  CEngineSet* set = first;
  do {
    // The walk checks, and so submits in, only terms with words.
    if (set->m_active && runrules::HasWords(set->m_name)) last = set;
    set = m_doc.m_manager.GetNextSet(set);
  } while (set && set != first);
  return last;
}

// The fields are those of the engines the submission goes to: with the check of every set they
// are the last active set's, whose ticks may differ from the current set's.
int CRunControl::CollectMissingValues(Kind kind, const std::vector<CString>& selected) {
  m_doc.m_missing.RemoveAll();
  CEngineSet* set = SubmittedSet(kind);
  if (!set) return 0;
  if (kind == Kind::SubmitSelected) {
    for (const CString& name : selected)
      if (CSearchEngine* engine = set->FindEngine(static_cast<LPCSTR>(name)))
        engine->FindMissingSiteFields(m_doc.m_profile, m_doc.m_missing);
  } else {
    for (const auto& entry : set->GetEngines())
      if (entry.second->m_enabled)
        entry.second->FindMissingSiteFields(m_doc.m_profile, m_doc.m_missing);
  }
  return m_doc.m_missing.GetCount();
}

bool CRunControl::KeywordsConfirmed() {
  if (!GetSearchProperties().m_nKeywordAlert) return true;
  CString term = m_doc.GetSearchTerm();
  switch (runrules::CheckKeywords(term)) {
    case runrules::KeywordAlert::TooManyWords:
      return Views() && Views()->Ask(IDS_RUN_TOO_MANY_WORDS, MB_YESNO | MB_ICONQUESTION) == IDYES;
    case runrules::KeywordAlert::LongCommaWord:
      return Views() && Views()->Ask(IDS_RUN_LONG_COMMA_WORD, MB_YESNO | MB_ICONQUESTION) == IDYES;
    default:
      return true;
  }
}

UINT CRunControl::ProgressTotal(Kind kind, const std::vector<CString>& selected) const {
  CEngineSet* set = CurrentSet();
  switch (kind) {
    case Kind::CheckAll:
      return static_cast<UINT>(set->CountEnabled() * CountTermsToCheck());
    case Kind::CheckCurrent:
      return static_cast<UINT>(set->CountEnabled());
    case Kind::SubmitCurrent:
      return static_cast<UINT>(EnabledPrototypes(m_doc.m_database));
    default:
      return static_cast<UINT>(selected.size());
  }
}

void CRunControl::PrepareRun(Kind kind) {
  Write(m_doc.m_running, 1);
  Write(m_doc.m_stop, 0);
  Write(m_doc.m_fresh, 0);
  s_runStart = time(nullptr);
  m_doc.m_lastRun = COleDateTime::GetCurrentTime();
  m_meterLock.Lock();
  m_meter = std::make_shared<CBandwidthMeter>();
  m_meterLock.Unlock();
  m_waitFailed = false;
  m_debugRun = false;
  m_passedNameless = false;
  ClearQueryFailures();
  m_cutLock.Lock();
  m_failedSubmissions.clear();
  m_cutLock.Unlock();
  MakeResultBudget();
  m_doc.SetModifiedFlag();
  static const UINT hints[] = {0, HINT_RUN_START, HINT_RUN_START, HINT_RUN_SET_UP, HINT_RUN_START};
  if (UINT hint = hints[static_cast<int>(kind)]) m_doc.UpdateAllViews(nullptr, hint);
}

void CRunControl::ClearQueryFailures() {
  m_namelessTold = false;
  m_updateUnansweredTold = false;
  m_cutLock.Lock();
  m_failedEngines.clear();
  m_cutLock.Unlock();
  // No worker runs yet. A set whose clones wait has none that a run could have marked.
  for (POSITION pos = m_doc.m_manager.GetHeadPosition(); pos;) {
    CEngineSet* set = m_doc.m_manager.GetNext(pos);
    if (set->ClonesWaiting()) continue;
    for (const auto& entry : set->GetEngines()) {
      entry.second->m_queryFailure = CLibString();
      entry.second->m_queryEndedEarly = false;
      entry.second->m_earlierRecord = EarlierRecord::kNone;
    }
  }
}

void CRunControl::MakeResultBudget() {
  m_budget = std::make_shared<CResultBudget>(CZubrinDoc::MaxDocumentBytes() - m_doc.WeighDocument());
  m_cutForRoom = 0;
}

bool CRunControl::StartRunThread(RunPlan* plan) {
  // The previous run thread ended its run already; it may still be returning.
  WaitForRunThread(INFINITE);
  delete m_runThread;
  m_runThread = CWorkerManager::BeginThread(RunThreadProc, plan);
  if (!m_runThread) {
    delete plan;
    // Nothing runs: the document must not stay "running" with no thread to end it.
    Write(m_doc.m_running, 0);
    m_meterLock.Lock();
    m_meter.reset();
    m_meterLock.Unlock();
    if (IRunViews* views = Views()) {
      views->EndProgress();
      views->ReportRunFailure(RunFailure::RunThreadNotStarted);
    }
    return false;
  }
  m_runThread->m_pThreadParams = plan;
  m_runThread->m_bAutoDelete = FALSE;
  m_runThread->ResumeThread();
  return true;
}

UINT __cdecl CRunControl::RunThreadProc(LPVOID param) {
  std::unique_ptr<RunPlan> plan(static_cast<RunPlan*>(param));
  CRunControl& run = *plan->run;
  try {
    run.Walk(*plan);
  } catch (const std::bad_alloc&) {
    // The budgets keep a run well within memory; a machine short of it still ends the run with
    // a word (EndRun) rather than the program without one. What was found so far is kept.
    run.m_outOfMemory = true;
    run.FinishWalk(false);
  }
  return 0;
}

void CRunControl::EndRun() {
  m_endLock.Lock();
  bool stopped = IsStopRequested();
  bool closing = IsClosePending();
  Write(m_doc.m_running, 0);
  Write(m_doc.m_stop, 0);
  Write(m_doc.m_closePending, 0);
  m_endLock.Unlock();
  m_meterLock.Lock();
  m_meter.reset();
  m_meterLock.Unlock();
  // Told before the windows hear of the end: an unattended run saves and ends on it.
  if (IRunViews* views = m_cutForRoom > 0 ? Views() : nullptr)
    views->ReportRunFailure(RunFailure::DocumentFull);
  // The flags are clear before the windows hear of the end, so what they do for it (saving,
  // closing, starting the next run) finds the document idle.
  BroadcastUpdate(HINT_RUN_FINISHED, 0);
  // After the end of the progress, which gives the status bar its idle text back; before an
  // unattended run writes its files and ends.
  if (IRunViews* views = m_passedNameless.exchange(false) ? Views() : nullptr) {
    m_namelessTold = true;
    views->TellNamelessTermsPassed();
  }
  // Also after a stop: the queries that failed before it got no answer all the same.
  const std::vector<FailedEngine> failed = FailedEngines();
  if (IRunViews* views = failed.empty() ? nullptr : Views()) views->TellQueriesFailed(failed);
  const std::vector<FailedSubmission> notSubmitted = FailedSubmissions();
  if (IRunViews* views = notSubmitted.empty() ? nullptr : Views())
    views->TellSubmissionsFailed(notSubmitted);
  // Last, so the status bar's words end with it; also after a stop, since the check was made.
  if (IRunViews* views = m_updateUnanswered.exchange(false) ? Views() : nullptr) {
    m_updateUnansweredTold = true;
    views->TellUpdateServerUnanswered();
  }
  if (!stopped && !closing) {
    if (m_settings.testMode)
      BroadcastUpdate(HINT_RUN_TEST_END, 0);
    else if (m_settings.automated)
      BroadcastUpdate(HINT_RUN_AUTOMATED_END, 0);
  }
  if (IRunViews* views = m_waitFailed ? Views() : nullptr) views->ReportRunFailure(RunFailure::WaitFailed);
  if (IRunViews* views = m_outOfMemory.exchange(false) ? Views() : nullptr)
    views->ReportRunFailure(RunFailure::OutOfMemory);
  if (IRunViews* views = closing ? Views() : nullptr) views->PostCloseMainWindow();
}
