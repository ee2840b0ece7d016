// The workers of a run: starting one per engine, the body that drives the engine, the events
// it raises and the resubmission policy it asks.
#include <cstring>
#include <new>
#include <string>

#include "app/document/ZubrinDoc.h"
#include "app/program/NQCommandLineInfo.h"
#include "app/run/RunCommands.h"
#include "app/run/RunControl.h"
#include "app/run/RunRules.h"
#include "app/run/UpdateBroadcast.h"
#include "app/settings/ProxySettings.h"
#include "engines/db/SearchEngine.h"
#include "engines/db/SearchResult.h"
#include "engines/sets/EngineManager.h"
#include "engines/sets/EngineSet.h"
#include "engines/sets/RankMatcher.h"
#include "foundation/core/Date.h"

namespace {

std::atomic<CRunControl::WorkerBody> g_body{nullptr};

}  // namespace

void CRunControl::SetWorkerBody(WorkerBody body) {
  g_body = body;
}

bool CRunControl::StartWorker(CSearchEngine* engine, CEngineSet* set, WorkerMode mode,
                              bool debugRun) {
  if (StopOrClose()) return false;
  auto* job = new WorkerJob;
  job->run = this;
  job->engine = engine;
  job->set = set;
  job->term = static_cast<LPCSTR>(set->GetName());
  job->mode = mode;
  job->meter = GetMeter();
  job->budget = m_budget;
  job->debugRun = debugRun;
  if (m_workers.StartWorker(WorkerProc, job)) return true;
  delete job;  // a worker that cannot be made is skipped; the run goes on
  return false;
}

UINT __cdecl CRunControl::WorkerProc(LPVOID param) {
  std::unique_ptr<WorkerJob> job(static_cast<WorkerJob*>(param));
  WorkerBody body = g_body.load();
  try {
    (body ? body : RunEngineWorker)(*job);
  } catch (const std::bad_alloc&) {
    // The engine keeps what it read before; the end of the run says why the rest is missing.
    job->run->m_outOfMemory = true;
  }
  return 0;
}

void CRunControl::RunEngineWorker(WorkerJob& job) {
  CRunControl& run = *job.run;
  CSearchEngine& engine = *job.engine;
  engine.m_urlToFind = run.m_settings.site;
  engine.SetCallbackRange(kEngineEventFirst, kEngineEventLast);
  engine.SetCallback(EngineEventCallback, 0);
  engine.SetBandwidthMeter(job.meter.get());
  ApplyProxySettings(engine);
  engine.OnBegin();
  // Every exchange of the engine waits by the Time-out setting, a submission's alone as much as
  // the check's: without it a submission from the menu waited by the socket's default.
  engine.m_timeout = run.m_settings.timeout;
  bool submit = job.mode != WorkerMode::Query;
  if (job.mode != WorkerMode::Submit) {
    engine.SetResultBudget(job.budget.get());
    engine.RunQuery(job.term, run.m_settings.maxResults, run.m_settings.timeout);
    // The budget lives with the run; the engine lives on with its results.
    engine.SetResultBudget(nullptr);
    // Whether a submission is due depends on the rank the check found. A check that found
    // nothing out about the site (no result page, or pages read without the site) decides
    // nothing: "not found" there may be a site listed on a page never read.
    if (!run.QueryReturned(engine)) submit = false;
  }
  if (submit && job.mode == WorkerMode::QuerySubmit)
    submit = run.SubmissionDue(engine, *job.set, CDate::Today());
  if (submit) {
    const int64_t before = storedweight::Text(strlen(engine.m_responseText.c_str()));
    engine.Submit(run.m_doc.m_profile);
    run.KeepResponse(engine, before, job.budget.get());
  }
  engine.OnEnd();
}

bool CRunControl::EngineEventCallback(CSock* sock, int code, uintptr_t data, uintptr_t user) {
  CRunControl* run = s_active.load();
  if (!run) return true;
  return run->OnEngineEvent(static_cast<CSearchEngine*>(sock), code, data,
                            static_cast<uint32_t>(user));
}

bool CRunControl::OnEngineEvent(CSearchEngine* sender, int code, uintptr_t data, uint32_t user) {
  bool answer = true;
  // The reports and the saved document read each result's match flag. The engine's own worker
  // sets them as its query ends, before anyone hears of the end: the engine list only sees the
  // engines of the current set, and the walk may have moved on to the next set by then.
  if (code == kEngineQueryEnd && sender) {
    FlagSiteResults(*sender);
    // Results the matching emptied are stored without their text: that room is free again.
    sender->SettleResultBudget();
    if (sender->ResultsNotKept()) ++m_cutForRoom;
  }
  switch (code) {
    case kEngineIdle:
    case kEngineBegin:
      break;
    case kEngineEnd:
      if (user != kRunFinishUser) BroadcastUpdate(HINT_PROGRESS_STEP, 0);
      if (m_debugRun) EndRun();
      break;
    case kEngineRunFinished:
      EndRun();
      break;
    case kEngineSubmitFailed:
      // The outcome event that follows tells the row; the end of the run tells the rest.
      if (sender && data) {
        m_cutLock.Lock();
        FailedSubmission& entry = m_failedSubmissions[sender->m_name.c_str()];
        entry.name = sender->m_name.c_str();
        entry.reason = reinterpret_cast<const char*>(data);
        m_cutLock.Unlock();
      }
      break;
    default:
      if (code == kEngineResultFound && m_settings.stopSearch && sender && data &&
          Matches(*sender, data))
        answer = false;  // the site is found: the engine need not read further
      if (code != kEngineResultFound || ResultWorthShowing(sender))
        BroadcastItem(new CUpdateItem(sender, code, data, user));
  }
  if (sender && StopOrClose()) {
    sender->Abort();
    // The end of the query is its last event: a query aborted only then was whole.
    if (code != kEngineQueryEnd) {
      m_cutLock.Lock();
      m_aborted.insert(sender);
      m_cutLock.Unlock();
    }
  }
  return answer;
}

void CRunControl::KeepResponse(CSearchEngine& engine, int64_t before, CResultBudget* budget) {
  if (!budget) return;
  // Without room for the page, a note takes its place that the document keeps, so the Results
  // report says the page was left out after the document is opened again; the engine's row
  // says so when the run ends.
  CString text;
  text.LoadString(IDS_ANSWER_PAGE_LEFT_OUT);
  const CLibString note =
      (std::string(storedweight::kAnswerLeftOutMark) + "<p>" + text.GetString() + "</p>").c_str();
  if (!storedweight::KeepAnswerPage(engine, before, *budget, note)) ++m_cutForRoom;
}

bool CRunControl::ResultWorthShowing(const CSearchEngine* sender) {
  // A page may hold thousands of results, read in a moment: an event posted for each would
  // queue millions of messages that the window then works through long after the run. The row
  // shows the result being read; a few times a second is all anyone sees. Each worker thread
  // drives one engine, so the time of its last shown result is the thread's own.
  thread_local const CSearchEngine* engine = nullptr;
  thread_local DWORD shown = 0;
  const DWORD now = GetTickCount();
  if (engine == sender && now - shown < kResultEventInterval) return false;
  engine = sender;
  shown = now;
  return true;
}

bool CRunControl::QueryReturned(CSearchEngine& engine) {
  // The rule every reader asks: a query that found nothing out about the site keeps the
  // engine's record from before, as a query a stop cut short does; one that ended early after
  // the pages that hold the site stands, since that rank is a finding.
  const bool foundOut = RankStands(engine, SiteRankOf(engine));
  m_cutLock.Lock();
  const bool aborted = m_aborted.count(&engine) > 0;
  const bool failed = engine.m_queryFailure.GetLength() > 0;
  if (aborted || (failed && !foundOut))
    m_cutQueries.insert(&engine);
  else
    m_endedWhole.insert(&engine);
  if (failed && !aborted) CountFailedQuery(engine);
  m_cutLock.Unlock();
  return foundOut && !aborted;
}

int CRunControl::SiteRankOf(CSearchEngine& engine) {
  CSearchResult found;
  if (!FindMatchingResult(engine, found, m_settings.site, m_settings.restrict)) return 0;
  return found.m_index + 1;
}

void CRunControl::CountFailedQuery(const CSearchEngine& engine) {
  FailedEngine& entry = m_failedEngines[engine.m_name.c_str()];
  entry.name = engine.m_name.c_str();
  if (QueryEndedEarly(engine)) {
    ++entry.endedEarly;
    entry.earlyReason = engine.m_queryFailure.c_str();
  } else {
    ++entry.notChecked;
    entry.reason = engine.m_queryFailure.c_str();
  }
}

void CRunControl::CountEarlierRecord(const CSearchEngine& failed, const CSearchEngine& earlier,
                                     bool back) {
  // Only results there were can be kept or lost.
  if (!earlier.m_results.Head()) return;
  auto entry = m_failedEngines.find(failed.m_name.c_str());
  if (entry == m_failedEngines.end()) return;
  ++(back ? entry->second.kept : entry->second.notKept);
}

std::vector<FailedEngine> CRunControl::FailedEngines() {
  m_cutLock.Lock();
  std::vector<FailedEngine> failed;
  for (const auto& entry : m_failedEngines) failed.push_back(entry.second);
  m_cutLock.Unlock();
  return failed;
}

int CRunControl::EnginesFailed() {
  return static_cast<int>(FailedEngines().size());
}

std::vector<FailedSubmission> CRunControl::FailedSubmissions() {
  m_cutLock.Lock();
  std::vector<FailedSubmission> failed;
  for (const auto& entry : m_failedSubmissions) failed.push_back(entry.second);
  m_cutLock.Unlock();
  return failed;
}

int CRunControl::SubmissionsFailed() {
  return static_cast<int>(FailedSubmissions().size());
}

void CRunControl::FlagSiteResults(CSearchEngine& engine) {
  CSearchResult first;
  FindMatchingResult(engine, first, m_settings.site, m_settings.restrict);
}

bool CRunControl::Matches(CSearchEngine& engine, uintptr_t record) {
  return ResultMatchesUrls(engine, *reinterpret_cast<CSearchResult*>(record), m_settings.site,
                           m_settings.restrict);
}

bool CRunControl::SubmissionDue(CSearchEngine& engine, CEngineSet& startedFor, int32_t today) {
  CString name = engine.m_name.c_str();
  // A worker does not add cache entries: the map belongs to the user-interface thread, and a
  // missing entry means "not excluded" just as a zero one does.
  if (m_doc.IsEngineExcluded(name)) return false;
  m_setsLock.Lock();
  bool due = true;
  for (POSITION position = m_doc.m_manager.GetHeadPosition(); due && position;) {
    CEngineSet* set = m_doc.m_manager.GetNext(position);
    if (!set->m_active) continue;
    CSearchEngine* same = set->FindEngine(engine.m_name);
    if (!same) continue;
    due = same->CanSubmit() &&
          runrules::IntervalAllowsSubmit(same->m_lastSubmitDate, m_settings.limitTo, today);
  }
  if (due) {
    CSearchResult found;
    CSearchEngine* mine = startedFor.FindEngine(engine.m_name);
    if (mine && FindMatchingResult(*mine, found, m_settings.site, m_settings.restrict) == 1)
      due = runrules::RankAllowsSubmit(m_settings.submitWhen, found.m_index, found.m_page,
                                       m_settings.submitRanking, m_settings.submitPageNo);
  }
  m_setsLock.Unlock();
  return due;
}
