// The run thread: walks the sets and engines, keeps the number of workers within the limit and
// ends the run.
#include <algorithm>

#include "app/document/ZubrinDoc.h"
#include "app/program/NQCommandLineInfo.h"
#include "app/run/EngineDatabaseCheck.h"
#include "app/run/RunCommands.h"
#include "app/run/RunControl.h"
#include "app/run/RunFlags.h"
#include "app/run/RunRules.h"
#include "app/run/UpdateBroadcast.h"
#include "engines/db/SearchEngine.h"
#include "engines/sets/EngineManager.h"
#include "engines/sets/EngineSet.h"
#include "engines/sets/RankMatcher.h"

using runflags::Write;

namespace {

std::atomic<CRunControl::SleepFn> g_sleep{nullptr};

void Pause(unsigned milliseconds) {
  CRunControl::SleepFn sleep = g_sleep.load();
  if (sleep)
    sleep(milliseconds);
  else
    Sleep(milliseconds);
}

}  // namespace

void CRunControl::SetSleepFunction(SleepFn sleep) {
  g_sleep = sleep;
}

void CRunControl::Walk(const RunPlan& plan) {
  int limit = runrules::InitialThreadLimit(m_settings.maxThreads, m_settings.connectionManagement);
  switch (plan.kind) {
    case Kind::CheckAll:
      WalkAllSets(plan.submitTo);
      return;
    case Kind::CheckCurrent: {
      int32_t saved = SubmitAuto();
      SetSubmitAuto(0);
      WalkSet(CurrentSet(), WorkerMode::Query, limit);
      SetSubmitAuto(saved);
      FinishWalk(true);
      return;
    }
    case Kind::SubmitCurrent:
      WalkSet(CurrentSet(), WorkerMode::Submit, limit);
      FinishWalk(false);
      return;
    case Kind::CheckSelected:
      WalkSet(CurrentSet(), WorkerMode::Query, limit, &plan.selected);
      FinishWalk(true);
      return;
    case Kind::SubmitSelected:
      WalkSet(CurrentSet(), WorkerMode::Submit, limit, &plan.selected);
      FinishWalk(true);
      return;
  }
}

void CRunControl::WalkAllSets(CEngineSet* submitTo) {
  CEngineManager& manager = m_doc.m_manager;
  CEngineSet* const first = CurrentSet();
  const int32_t saved = SubmitAuto();
  SetSubmitAuto(0);
  int limit = runrules::InitialThreadLimit(m_settings.maxThreads, m_settings.connectionManagement);
  CEngineSet* set = first;
  while (!StopOrClose()) {
    if (set->m_active && TakesTerm(*set, WorkerMode::Query)) {
      BroadcastUpdate(HINT_RUN_SET_UP, 0);
      BroadcastUpdate(HINT_TERMS_CHANGED, 0);
      // Submission with the check applies to the last active set only: the one the start
      // chose and whose fields it looked at.
      if (set == submitTo) SetSubmitAuto(saved);
      WorkerMode mode = SubmitAuto() == 1 ? WorkerMode::QuerySubmit : WorkerMode::Query;
      if (!WalkSet(set, mode, limit)) break;
    }
    CEngineSet* next = manager.GetNextSet(set);
    if (next == first) break;
    set = next;
    SetCurrentSet(set);
  }
  // However the walk ended, the user's setting is as it was before the run.
  SetSubmitAuto(saved);
  // The windows followed the sets the walk checked; one it passed by (not active, or a term
  // without words) is shown now that it is current.
  const CEngineSet* last = CurrentSet();
  if (m_doc.m_manager.GetCount() > 1 && !(last->m_active && runrules::HasWords(last->m_name)) &&
      !m_waitFailed)
    BroadcastUpdate(HINT_CURRENT_SET, 0);
  FinishWalk(true);
}

bool CRunControl::TakesTerm(const CEngineSet& set, WorkerMode mode) {
  if (mode == WorkerMode::Submit || runrules::HasWords(set.m_name)) return true;
  m_passedNameless = true;
  return false;
}

int CRunControl::CountTermsToCheck() const {
  int count = 0;
  for (POSITION pos = m_doc.m_manager.GetHeadPosition(); pos;) {
    const CEngineSet* set = m_doc.m_manager.GetNext(pos);
    if (set->m_active && runrules::HasWords(set->m_name)) ++count;
  }
  return count;
}

bool CRunControl::WalkSet(CEngineSet* set, WorkerMode mode, int& limit,
                          const std::vector<CString>* names) {
  if (!TakesTerm(*set, mode)) return true;
  if (names) {
    for (const CString& name : *names) {
      if (StopOrClose() || m_waitFailed) return false;
      // A submission leaves the results alone; a check starts the engine on a fresh clone.
      CSearchEngine* engine = set->FindEngine(static_cast<LPCSTR>(name));
      if (engine && !EngineStep(engine, set, mode, limit)) return false;
    }
    return true;
  }
  for (const auto& entry : set->GetEngines()) {
    if (StopOrClose() || m_waitFailed) return false;
    if (!entry.second->m_enabled) continue;
    if (!EngineStep(entry.second, set, mode, limit)) return false;
  }
  return true;
}

bool CRunControl::EngineStep(CSearchEngine* engine, CEngineSet* set, WorkerMode mode, int& limit) {
  std::shared_ptr<CBandwidthMeter> meter = GetMeter();
  engine->SetBandwidthMeter(meter.get());
  int threshold =
      runrules::WorkerWaitThreshold(limit, m_settings.maxThreads, m_settings.connectionManagement);
  if (!m_workers.WaitForWorkers(threshold)) {
    m_waitFailed = true;  // ends the run instead of waiting on a wait that cannot work
    return false;
  }
  if (m_settings.connectionManagement) {
    BandwidthStats stats{};
    if (meter) meter->GetStats(&stats, false);
    limit = runrules::RateThreadLimit(meter ? stats.receiveRate : 1, m_settings.threadKB);
  }
  Pause(kWorkerStartPause);
  // The engine keeps what it has until its own query starts: a stop before then leaves it as
  // it was, not emptied.
  if (mode == WorkerMode::Submit || StopOrClose()) {
    StartWorker(engine, set, mode, false);
    return true;
  }
  SpendEnded();
  CSearchEngine* fresh = RecloneForQuery(set, engine);
  if (!StartWorker(fresh, set, mode, false) && fresh != engine) {
    m_cutLock.Lock();
    m_cutQueries.insert(fresh);
    m_cutLock.Unlock();
  }
  return true;
}

CSearchEngine* CRunControl::RecloneForQuery(CEngineSet* set, CSearchEngine* engine) {
  m_setsLock.Lock();
  // The previous rank is the site's place among the old results for the address the run looks
  // for, the one the engine list showed before the run.
  CSearchEngine* old = set->TakeReclone(engine->m_name, m_settings.site, 1);
  CSearchEngine* fresh = old ? set->FindEngine(engine->m_name) : engine;
  // The old results leave the document with the old clone: the fresh query may use their room.
  // Should a cut query give the old clone its place back, it takes the room again.
  if (old && m_budget) m_budget->Give(storedweight::StoredResults(*old));
  m_setsLock.Unlock();
  if (old) m_replaced.push_back({set, old, fresh});
  return fresh;
}

void CRunControl::SpendEnded() {
  m_cutLock.Lock();
  auto kept = m_replaced.begin();
  for (const Replaced& replaced : m_replaced) {
    if (m_endedWhole.erase(replaced.fresh) > 0)
      m_spent.push_back(replaced.old);
    else
      *kept++ = replaced;
  }
  m_replaced.erase(kept, m_replaced.end());
  m_cutLock.Unlock();
}

void CRunControl::FreeSpent() {
  m_cutLock.Lock();
  std::vector<CSearchEngine*> spent;
  spent.swap(m_spent);
  m_cutLock.Unlock();
  for (CSearchEngine* engine : spent) delete engine;
}

void CRunControl::FreeSpentOfActiveRun() {
  if (CRunControl* run = s_active.load()) run->FreeSpent();
}

size_t CRunControl::HeldCopies() {
  m_cutLock.Lock();
  const size_t held = m_replaced.size() + m_spent.size() + m_retired.size();
  m_cutLock.Unlock();
  return held;
}

void CRunControl::SettleReplaced() {
  m_setsLock.Lock();
  m_cutLock.Lock();
  for (const Replaced& replaced : m_replaced) {
    // With a failed wait a worker may still use its fresh clone: it keeps its place.
    const bool wanted = !m_waitFailed && m_cutQueries.count(replaced.fresh) > 0;
    const bool failed = replaced.fresh->m_queryFailure.GetLength() > 0;
    const bool back = wanted && RoomToPutBack(replaced);
    if (wanted && failed) CountEarlierRecord(*replaced.fresh, *replaced.old, back);
    if (!back) {
      // The fresh clone stays; after a failure it says that the record from before is gone.
      if (wanted && failed && replaced.old->m_results.Head())
        replaced.fresh->m_earlierRecord = EarlierRecord::kLost;
      m_spent.push_back(replaced.old);
      continue;
    }
    // Why the engine holds its results from before: empty after a stop, which is no failure.
    replaced.old->m_queryFailure = replaced.fresh->m_queryFailure;
    replaced.old->m_queryEndedEarly = failed && replaced.fresh->m_queryEndedEarly;
    replaced.old->m_earlierRecord = failed ? EarlierRecord::kKept : EarlierRecord::kNone;
    CSearchEngine* out = replaced.set->PutBack(replaced.old);
    if (out) m_retired.push_back(out);
  }
  m_replaced.clear();
  m_aborted.clear();
  m_cutQueries.clear();
  m_endedWhole.clear();
  m_cutLock.Unlock();
  m_setsLock.Unlock();
}

bool CRunControl::RoomToPutBack(const Replaced& replaced) {
  // The old results come back only where the room they left is still free: other queries
  // of the run may have filled it, and the document must still open again.
  if (!m_budget) return true;
  const int64_t back = storedweight::StoredResults(*replaced.old);
  const int64_t leaving = storedweight::StoredResults(*replaced.fresh);
  if (back > m_budget->Left() + leaving) return false;
  m_budget->Give(leaving);
  m_budget->Take(back);
  return true;
}

void CRunControl::FreeRetired() {
  for (CSearchEngine* engine : m_retired) delete engine;
  m_retired.clear();
  FreeSpent();
}

void CRunControl::FinishWalk(bool copySite) {
  if (!m_waitFailed && !m_workers.WaitForWorkers(0)) m_waitFailed = true;
  SettleReplaced();
  if (copySite && !StopOrClose() && !m_waitFailed) m_doc.m_lastRunUrl = m_doc.m_siteUrl;
  OnEngineEvent(nullptr, kEngineRunFinished, 0, kRunFinishUser);
}

UINT CRunControl::DebugOptionTooLong() {
  const NQCommandLineInfo* line = GetCommandLineInfo();
  if (!line) return 0;
  if (line->GetDebugOption("urltofind").GetLength() > CZubrinDoc::kMaxSiteUrlLength)
    return IDS_SITE_TOO_LONG;
  if (line->GetDebugOption("searchterms").GetLength() > CZubrinDoc::kMaxSearchTermLength)
    return IDS_TERM_TOO_LONG;
  return 0;
}

bool CRunControl::StartDebugRun() {
  if (IsRunning() || m_checkingUpdate || !CurrentSet()) return false;
  if (RefuseRunOnUnusableDatabase(m_doc.m_database)) return false;
  // Taken as they are, a longer site or term would make a document that opens no more.
  if (DebugOptionTooLong()) return false;
  m_settings = ReadRunSettings(m_doc);
  CString engineName = GetEngineField();
  CSearchEngine* engine = CurrentSet()->FindEngine(static_cast<LPCSTR>(engineName));
  if (!engine) return false;
  if (const NQCommandLineInfo* line = GetCommandLineInfo()) {
    m_doc.m_siteUrl = line->GetDebugOption("urltofind");
    CurrentSet()->m_name = line->GetDebugOption("searchterms");
  }
  m_settings.site = static_cast<LPCSTR>(m_doc.m_siteUrl);
  m_doc.UpdateAllViews(nullptr, HINT_DOC_OPEN);
  if (IRunViews* views = Views()) views->BeginProgress(1, 1, IDS_RUN_CHECK_CAPTION);
  Write(m_doc.m_running, 1);
  Write(m_doc.m_stop, 0);
  Write(m_doc.m_fresh, 0);
  s_runStart = time(nullptr);
  m_waitFailed = false;
  m_debugRun = true;
  ClearQueryFailures();
  MakeResultBudget();
  if (StartWorker(engine, CurrentSet(), WorkerMode::Query, true)) return true;
  EndRun();
  return false;
}
