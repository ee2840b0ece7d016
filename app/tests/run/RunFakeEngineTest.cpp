// Whole runs of the document against the fake search engine on loopback: real workers drive
// the fixture engines, the ranks land in the sets and the engine events reach a registered
// window.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <iterator>
#include <string>
#include <utility>

#include "app/document/ZubrinDoc.h"
#include "app/run/RunControl.h"
#include "app/run/UpdateBroadcast.h"
#include "app/settings/SearchProperties.h"
#include "app/tests/AppTestSupport.h"
#include "app/tests/RunTestSupport.h"
#include "engines/db/EngineServices.h"
#include "engines/db/SearchEngine.h"
#include "engines/db/SearchResult.h"
#include "engines/db/StoredWeight.h"
#include "engines/sets/EngineSet.h"
#include "engines/sets/RankMatcher.h"
#include "foundation/net/Socklet.h"
#include "foundation/tests/net/NetTestSupport.h"
#include "tests/fakeengine/EngineFixtures.h"
#include "tests/fakeengine/FakeSearchEngine.h"
#include "tests/fakeengine/PageTargets.h"

namespace {

// The pauses between result pages, shortened; the product sleeps one to three seconds.
void ShortSleep(unsigned) {
  Sleep(1);
}
void NoPause(unsigned) {}
// Results around the site that no matcher mode could take for it.
zbtest::FakeScenario Scenario(int rank) {
  zbtest::FakeScenario scenario;
  scenario.rank = rank;
  for (int i = 0; i < 8; ++i)
    scenario.lookalikes.push_back("http://www.unrelated" + std::to_string(i) + ".example/");
  return scenario;
}

int QuietEngineBox(HWND, const char*, const char*, unsigned) {
  return IDOK;
}

class RunFakeEngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(SockletStartup());
    ASSERT_TRUE(fake.Start());
    SetEngineMessageBox(QuietEngineBox);
    std::string dir = folder.Path();
    if (!dir.empty() && dir.back() == '\\') dir.pop_back();
    ASSERT_TRUE(zbtest::WriteEngineFixtures(dir, fake.Port(), nullptr));
    SetEngineDataFolder(dir.c_str());
    SockletSetClock(nullptr, ShortSleep);
    CRunControl::SetSleepFunction(NoPause);
    saved = GetSearchProperties();
    GetSearchProperties().m_nMaxThreads = 4;
    GetSearchProperties().m_nKeywordAlert = 0;
    // Long enough that a page a busy machine serves slowly is not taken for a quiet server: a
    // later page that times out ends the engine's query early.
    GetSearchProperties().m_nTimeOut = nettest::kPatientSteps;
    doc = std::make_unique<CZubrinDoc>();
    ASSERT_TRUE(doc->OnNewDocument());
    doc->SetRunViews(&views);
    doc->m_siteUrl = "http://www.zb-testsite.com/";
  }
  void TearDown() override {
    doc.reset();
    GetSearchProperties() = saved;
    CRunControl::SetSleepFunction(nullptr);
    SockletSetClock(nullptr, nullptr);
    SetEngineDataFolder("");
    SetEngineMessageBox(nullptr);
    SockletCleanup();
  }
  // Only these engines take part, in every set.
  void EnableOnly(const std::vector<const char*>& names) {
    for (const auto& entry : doc->m_currentSet->GetEngines())
      doc->SetEngineEnabledInAllSets(entry.second->m_name, 0);
    for (const char* name : names) doc->SetEngineEnabledInAllSets(name, 1);
  }
  bool AwaitEnd() {
    CRunControl& run = doc->GetRunControl();
    for (int i = 0; i < 3000; ++i) {
      window.Pump();
      if (!run.IsRunning() && run.WaitForRunThread(0)) {
        window.Pump();
        return true;
      }
      Sleep(10);
    }
    return false;
  }
  int Rank(CEngineSet* set, const char* engine) {
    return GetEngineRank(*set->FindEngine(engine), "http://www.zb-testsite.com/");
  }

  nettest::ShortWaits waits;
  // The bounds of a page and of a query on a clock that stands still: however slowly a busy
  // machine serves the fake engine's pages, the run gets them all.
  nettest::TestTicks ticks;
  apptest::TempFolder folder;
  zbtest::FakeSearchEngine fake;
  apptest::FakeRunViews views;
  apptest::HintWindow window;
  CSearchProperties saved;
  std::unique_ptr<CZubrinDoc> doc;
};

TEST_F(RunFakeEngineTest, CheckAllStoresEachSetsRanks) {
  fake.SetScenario("alpha", Scenario(7));
  fake.SetScenario("beta", Scenario(13));
  doc->m_currentSet->m_name = "blue widgets";
  doc->m_manager.AddSet(new CEngineSet(&doc->m_database, 1, "red gadgets"));
  EnableOnly({"Alpha Search", "Beta Seek"});

  doc->OnCheckAll();
  ASSERT_TRUE(AwaitEnd());

  for (POSITION p = doc->m_manager.GetHeadPosition(); p;) {
    CEngineSet* set = doc->m_manager.GetNext(p);
    SCOPED_TRACE(static_cast<LPCSTR>(set->GetName()));
    EXPECT_EQ(Rank(set, "Alpha Search"), 7);
    EXPECT_EQ(Rank(set, "Beta Seek"), 13);
  }
  // Each set's workers asked for that set's term.
  int blue = 0, red = 0;
  for (const auto& request : fake.RequestsTo("alpha")) {
    blue += request.target.find("blue") != std::string::npos;
    red += request.target.find("red") != std::string::npos;
  }
  EXPECT_GT(blue, 0);
  EXPECT_GT(red, 0);
  EXPECT_EQ(window.CountCode(kEngineQueryStart), 4);
  EXPECT_EQ(window.CountCode(kEngineQueryEnd), 4);
  EXPECT_GE(window.CountCode(kEngineResultFound), 4);
  std::vector<UINT> hints = window.RunHints();
  EXPECT_EQ(std::count(hints.begin(), hints.end(), 131u), 4);
  EXPECT_EQ(hints.back(), 122u);
  EXPECT_EQ(doc->m_lastRunUrl, doc->m_siteUrl);
}

// The reports and the saved document read the results' match flags: the run sets them for
// every engine of every set as its query ends, also for engines that end after the walk has
// made the next set current. Nothing but the run matches here before they are read.
TEST_F(RunFakeEngineTest, CheckAllFlagsTheSiteInEverySetsResults) {
  const struct {
    const char* term;
    int alpha, beta;  // ranks; 0 absent
  } terms[] = {{"blue widgets", 7, 13}, {"red gadgets", 2, 0}, {"green gizmos", 0, 24}};
  zbtest::FakeScenario alpha = Scenario(0), beta = Scenario(0);
  alpha.totalResults = beta.totalResults = 30;
  for (const auto& t : terms) {
    alpha.rankByTerm[t.term] = t.alpha;
    beta.rankByTerm[t.term] = t.beta;
  }
  fake.SetScenario("alpha", alpha);
  fake.SetScenario("beta", beta);
  // Every page is read: stopping an engine at the site would mark that result on the way.
  GetSearchProperties().m_nStopSearch = 0;
  doc->m_currentSet->m_name = terms[0].term;
  for (size_t i = 1; i < std::size(terms); ++i)
    doc->m_manager.AddSet(new CEngineSet(&doc->m_database, 1, terms[i].term));
  EnableOnly({"Alpha Search", "Beta Seek"});

  doc->OnCheckAll();
  ASSERT_TRUE(AwaitEnd());

  POSITION p = doc->m_manager.GetHeadPosition();
  for (const auto& t : terms) {
    CEngineSet* set = doc->m_manager.GetNext(p);
    SCOPED_TRACE(t.term);
    for (auto [name, rank] : {std::pair{"Alpha Search", t.alpha}, std::pair{"Beta Seek", t.beta}}) {
      SCOPED_TRACE(name);
      CSearchEngine* engine = set->FindEngine(name);
      ASSERT_NE(engine, nullptr);
      EXPECT_EQ(engine->GetResultCount(), 30);
      int flagged = 0, first = 0;
      for (CListNode* node = engine->m_results.Head(); node; node = node->Next()) {
        auto* result = static_cast<CSearchResult*>(node->Payload());
        if (!result->m_matched) continue;
        if (++flagged == 1) first = result->m_index + 1;
        EXPECT_GT(result->m_matchedText.GetLength(), 0) << "the competitor report reads it";
      }
      EXPECT_EQ(flagged, rank ? 1 : 0);
      EXPECT_EQ(first, rank);
    }
  }
}

// An engine whose addresses name localhost and whose first request connects to a given address
// instead of a looked-up one is asked like the others, and its rank is stored beside theirs.
// A page of hundreds of results is read in a moment: the windows hear of the results being read
// a few times a second, not once per result (a posted message each, which the window worked
// through long after the run), while every result is kept and the query's own events all come.
TEST_F(RunFakeEngineTest, APageOfManyResultsReachesTheWindowsAsAFewEvents) {
  zbtest::FakeScenario many = Scenario(0);
  many.totalResults = 400;
  many.perPage = 400;
  fake.SetScenario("alpha", many);
  doc->m_currentSet->m_name = "blue widgets";
  EnableOnly({"Alpha Search"});

  doc->OnCheckAll();
  ASSERT_TRUE(AwaitEnd());

  EXPECT_EQ(doc->m_currentSet->FindEngine("Alpha Search")->GetResultCount(), 400);
  EXPECT_EQ(window.CountCode(kEngineQueryStart), 1);
  EXPECT_EQ(window.CountCode(kEngineQueryEnd), 1);
  EXPECT_EQ(window.CountCode(kEnginePageParsed), 1);
  // The first result is always told; 400 would take the parse 40 seconds.
  EXPECT_GE(window.CountCode(kEngineResultFound), 1);
  EXPECT_LT(window.CountCode(kEngineResultFound), 400);
  EXPECT_EQ(CUpdateItem::LiveCount(), 0);
}

TEST_F(RunFakeEngineTest, EngineOnLocalhostThroughItsGivenAddressIsAsked) {
  const struct {
    const char* engine;
    const char* part;  // of the fake search engine
    int rank;
  } cases[] = {
      {"Iota Solo", "solo", 4},
      {"Alpha Search", "alpha", 7},
  };
  for (const auto& c : cases) fake.SetScenario(c.part, Scenario(c.rank));
  doc->m_currentSet->m_name = "blue widgets";
  EnableOnly({"Iota Solo", "Alpha Search"});

  doc->OnCheckAll();
  ASSERT_TRUE(AwaitEnd());

  for (const auto& c : cases) {
    SCOPED_TRACE(c.engine);
    auto requests = fake.RequestsTo(c.part);
    ASSERT_FALSE(requests.empty()) << "the engine was never asked";
    EXPECT_NE(requests.front().Query().find("blue"), std::string::npos);
    EXPECT_EQ(Rank(doc->m_currentSet, c.engine), c.rank);
  }
  // The request names the host of the engine's address, with its port.
  EXPECT_EQ(fake.RequestsTo("solo").front().Header("Host"),
            "localhost:" + std::to_string(fake.Port()));
}

// With the site not listed, a check with submission submits to the engines that can, and only
// in the last active set.
TEST_F(RunFakeEngineTest, SubmitWithCheckSubmitsWhereDue) {
  fake.SetScenario(Scenario(0));
  doc->m_currentSet->m_name = "blue widgets";
  doc->m_manager.AddSet(new CEngineSet(&doc->m_database, 1, "red gadgets"));
  EnableOnly({"Alpha Search"});
  doc->m_profile.SetAt("URL_WITH_PREFIX", "http://www.zb-testsite.com/");
  doc->m_profile.SetAt("EMAIL", "owner@zb-testsite.com");
  doc->m_submitAuto = 1;

  doc->OnCheckAll();
  ASSERT_TRUE(AwaitEnd());
  int adds = 0;
  for (const auto& request : fake.RequestsTo("alpha")) adds += request.Path() == "/alpha/addurl";
  EXPECT_EQ(adds, 1);

  EXPECT_EQ(window.CountCode(kEngineSubmitStart), 1);
  EXPECT_EQ(doc->m_submitAuto, 1);
}

// A submission's answer page is stored with the document like the results: without room for the
// page, the submission stands and the page is not kept, the engine and the run say that the
// document was full, and the document stays within its bound; with room, the page is kept as
// ever. (A result needs room for its whole text before the run hears of it, which it gives back
// when it misses the site: the room left after the results is never less than a result's text,
// which is larger than this page, so the case without room has room for no result either.)
TEST_F(RunFakeEngineTest, ASubmissionsAnswerIsKeptOnlyWhereTheDocumentHasRoom) {
  zbtest::FakeScenario one = Scenario(0);
  one.totalResults = 10;
  fake.SetScenario(one);
  GetSearchProperties().m_nStopSearch = 1;
  const bool dump = GetDumpResults();
  SetDumpResults(true);  // a result that missed the site is kept without its text
  doc->m_currentSet->m_name = "blue widgets";
  EnableOnly({"Alpha Search"});
  doc->m_profile.SetAt("URL_WITH_PREFIX", "http://www.zb-testsite.com/");
  doc->m_profile.SetAt("EMAIL", "owner@zb-testsite.com");
  doc->m_submitAuto = 1;
  struct Case {
    const char* what;
    int64_t room;  // besides what the document holds
    bool kept;
    int results;
  } cases[] = {
      {"no room for a result or the page", 64, false, 0},
      {"room for the results and the page", 10 * storedweight::kResultBytes + (1 << 20), true, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    views.failures.clear();
    const int64_t bound = doc->WeighDocument() + c.room;
    CZubrinDoc::SetMaxDocumentBytesForTests(bound);
    doc->OnCheckAll();
    const bool ended = AwaitEnd();
    CZubrinDoc::SetMaxDocumentBytesForTests(0);
    ASSERT_TRUE(ended);
    CSearchEngine* alpha = doc->m_currentSet->FindEngine("Alpha Search");
    EXPECT_EQ(alpha->GetResultCount(), c.results);
    EXPECT_EQ(alpha->ResponseNotKept(), !c.kept);
    EXPECT_EQ(window.CountCode(kEngineSubmitOutcome), 1);
    EXPECT_EQ(alpha->m_responseText.GetLength() > 0, c.kept);
    EXPECT_EQ(std::count(views.failures.begin(), views.failures.end(), RunFailure::DocumentFull),
              c.kept ? 0 : 1);
    EXPECT_LE(doc->WeighDocument(), bound);
    window.hints.clear();
    alpha->m_lastSubmitDate = 0;  // due again
  }
  SetDumpResults(dump);
}

// A pause between result pages that, once armed, holds the engine that takes it until the run
// is stopped: the stop then lands in the middle of that engine's query, whatever the speed.
std::atomic<CZubrinDoc*> g_holdUntilStop{nullptr};
HANDLE g_held = nullptr;
void SleepHeldUntilStop(unsigned) {
  CZubrinDoc* doc = g_holdUntilStop.exchange(nullptr);
  if (!doc) {
    Sleep(1);
    return;
  }
  SetEvent(g_held);
  for (int i = 0; i < 1000 && !doc->m_stop; ++i) Sleep(10);
}

// One term, three engines with the site on their first, second and third page. Engines run one
// at a time, so a stop while the second pauses between its pages leaves the first done, the
// second cut short and the third never started.
class StoppedRunTest : public RunFakeEngineTest {
 protected:
  void SetUp() override {
    RunFakeEngineTest::SetUp();
    GetSearchProperties().m_nMaxThreads = 1;
    GetSearchProperties().m_nConnectionManagement = 0;
    GetSearchProperties().m_nStopSearch = 1;  // each engine reads up to the site, no further
    doc->m_currentSet->m_name = "blue widgets";
    doc->m_currentSet->m_active = 1;
    EnableOnly({"Alpha Search", "Beta Seek", "Delta Web"});
    SetRanks(7, 13, 22);
    held = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    g_held = held;
  }
  void TearDown() override {
    g_holdUntilStop = nullptr;
    g_held = nullptr;
    CloseHandle(held);
    RunFakeEngineTest::TearDown();
  }
  void SetRanks(int alpha, int beta, int delta) {
    fake.SetScenario("alpha", Scenario(alpha));
    fake.SetScenario("beta", Scenario(beta));
    fake.SetScenario("delta", Scenario(delta));
  }
  void CheckAll() {
    doc->OnCheckAll();
    ASSERT_TRUE(AwaitEnd());
  }
  // Checks all terms and stops while the engine that pauses first is held.
  void CheckAllAndStop() {
    SockletSetClock(nullptr, SleepHeldUntilStop);
    g_holdUntilStop = doc.get();
    doc->OnCheckAll();
    for (int i = 0; i < 3000 && WaitForSingleObject(held, 0) != WAIT_OBJECT_0; ++i) {
      window.Pump();
      Sleep(10);
    }
    ASSERT_EQ(WaitForSingleObject(held, 0), WAIT_OBJECT_0) << "no engine paused";
    doc->GetRunControl().Stop();
    ASSERT_TRUE(AwaitEnd());
    SockletSetClock(nullptr, ShortSleep);
  }
  struct Kept {
    int rank, previous;
    bool operator==(const Kept&) const = default;
  };
  Kept State(CEngineSet* set, const char* engine) {
    return {Rank(set, engine), set->FindEngine(engine)->m_previousRank};
  }
  HANDLE held = nullptr;
};

TEST_F(StoppedRunTest, EnginesTheStopCutShortKeepTheirRanksAndTheNextRunShowsTrueChanges) {
  CheckAll();
  CEngineSet* set = doc->m_currentSet;
  ASSERT_EQ(State(set, "Delta Web"), (Kept{22, -1}));
  // The second run finds Alpha higher; it is stopped while Beta pauses after its first page.
  SetRanks(5, 13, 22);
  CheckAllAndStop();
  // The window's idle time frees the copies the run has done with, not those it put back.
  CRunControl::FreeSpentOfActiveRun();
  EXPECT_EQ(State(set, "Alpha Search"), (Kept{5, 7})) << "a finished engine shows its new rank";
  EXPECT_EQ(State(set, "Beta Seek"), (Kept{13, -1})) << "cut short: as before the run";
  EXPECT_EQ(State(set, "Delta Web"), (Kept{22, -1})) << "never started: as before the run";
  EXPECT_EQ(window.CountCode(kEngineQueryStart), 3 + 2) << "Delta did not start in the second run";

  std::string path = folder.Path() + "stopped.zbp";
  ASSERT_TRUE(doc->OnSaveDocument(path.c_str()));

  // A whole run afterwards: nothing moved, so no engine shows a change.
  CheckAll();
  EXPECT_EQ(State(set, "Alpha Search"), (Kept{5, 5}));
  EXPECT_EQ(State(set, "Beta Seek"), (Kept{13, 13}));
  EXPECT_EQ(State(set, "Delta Web"), (Kept{22, 22}));

  // The document saved after the stop keeps the ranks from before the run.
  doc.reset();
  auto reopened = std::make_unique<CZubrinDoc>();
  ASSERT_TRUE(reopened->OnOpenDocument(path.c_str()));
  CEngineSet* read = reopened->m_currentSet;
  EXPECT_EQ(State(read, "Beta Seek"), (Kept{13, -1}));
  EXPECT_EQ(State(read, "Delta Web"), (Kept{22, -1}));
}

// A query that gets no result page found nothing out: the engine keeps the results, previous
// rank and dates it had before the run, exactly as one a stop cut short, says why, and the end
// of the run tells each engine that failed. A saved and reopened document holds what was kept,
// and the next run that reaches the engines shows true changes. Each way of failing: an error
// status, and a connection cut inside the page.
TEST_F(StoppedRunTest, EnginesWithoutAResultPageKeepWhatTheyHadAndSayWhy) {
  CheckAll();
  CEngineSet* set = doc->m_currentSet;
  ASSERT_EQ(State(set, "Beta Seek"), (Kept{13, -1}));
  const int betaResults = set->FindEngine("Beta Seek")->GetResultCount();
  const int deltaResults = set->FindEngine("Delta Web")->GetResultCount();
  ASSERT_GT(betaResults, 0);
  set->FindEngine("Beta Seek")->m_lastSubmitDate = 730200;
  set->FindEngine("Beta Seek")->m_submitCount = 3;

  SetRanks(5, 11, 20);
  fake.Route("/beta/*", zbtest::HttpResponse::Text("busy", "text/html", 503));
  fake.Route("/delta/*", [](const zbtest::HttpRequest&) {
    zbtest::HttpResponse cut = zbtest::HttpResponse::Text(std::string(4000, 'x'));
    cut.truncateAfter = 1000;
    return cut;
  });
  CheckAll();
  CRunControl::FreeSpentOfActiveRun();
  EXPECT_EQ(State(set, "Alpha Search"), (Kept{5, 7})) << "answered: its new rank";
  CSearchEngine* beta = set->FindEngine("Beta Seek");
  CSearchEngine* delta = set->FindEngine("Delta Web");
  EXPECT_EQ(State(set, "Beta Seek"), (Kept{13, -1})) << "not reached: as before the run";
  EXPECT_EQ(State(set, "Delta Web"), (Kept{22, -1}));
  EXPECT_EQ(beta->GetResultCount(), betaResults);
  EXPECT_EQ(delta->GetResultCount(), deltaResults);
  EXPECT_EQ(beta->m_lastSubmitDate, 730200);
  EXPECT_EQ(beta->m_submitCount, 3);
  EXPECT_EQ(std::string(beta->m_queryFailure.c_str()), "503 Service Unavailable");
  EXPECT_FALSE(QueryEndedEarly(*beta));
  EXPECT_TRUE(HoldsEarlierResults(*beta));
  EXPECT_GT(delta->m_queryFailure.GetLength(), 0);
  EXPECT_EQ(set->FindEngine("Alpha Search")->m_queryFailure.GetLength(), 0);
  ASSERT_EQ(views.failedTold.size(), 1u) << "told once, at the end of the run";
  const std::vector<FailedEngine>& told = views.failedTold[0];
  ASSERT_EQ(told.size(), 2u);
  EXPECT_EQ(std::string(told[0].name), "Beta Seek");
  EXPECT_EQ(told[0].notChecked, 1);
  EXPECT_EQ(std::string(told[0].reason), "503 Service Unavailable");
  EXPECT_EQ(std::string(told[1].name), "Delta Web");
  EXPECT_EQ(told[0].kept, 1);
  EXPECT_EQ(doc->GetRunControl().EnginesFailed(), 2);

  std::string path = folder.Path() + "failed.zbp";
  ASSERT_TRUE(doc->OnSaveDocument(path.c_str()));
  {
    auto reopened = std::make_unique<CZubrinDoc>();
    ASSERT_TRUE(reopened->OnOpenDocument(path.c_str()));
    CEngineSet* read = reopened->m_currentSet;
    EXPECT_EQ(State(read, "Beta Seek"), (Kept{13, -1}));
    EXPECT_EQ(read->FindEngine("Beta Seek")->GetResultCount(), betaResults);
    EXPECT_EQ(read->FindEngine("Beta Seek")->m_lastSubmitDate, 730200);
    EXPECT_EQ(read->FindEngine("Beta Seek")->m_queryFailure.GetLength(), 0) << "never stored";
  }

  // The engines answer again: the change is measured from the results kept, and no engine
  // carries a word of the run before.
  fake.Unroute("/beta/*");
  fake.Unroute("/delta/*");
  CheckAll();
  EXPECT_EQ(State(set, "Beta Seek"), (Kept{11, 13}));
  EXPECT_EQ(State(set, "Delta Web"), (Kept{20, 22}));
  EXPECT_EQ(set->FindEngine("Beta Seek")->m_queryFailure.GetLength(), 0);
  EXPECT_EQ(views.failedTold.size(), 1u) << "a run without failures tells none";
}

// A search whose second page fails (503) ended early. Without the site in the page it read it
// found nothing out: the engine keeps its earlier record (results, rank, previous rank) with the
// mark, no submission goes out for "not listed", and the next good run measures from the rank
// kept. With the site in the page it read, its rank is a finding and stands.
TEST_F(StoppedRunTest, ASearchThatEndedEarlyWithoutTheSiteKeepsTheHistoryAndSubmitsNothing) {
  GetSearchProperties().m_nStopSearch = 0;  // every engine reads all its pages
  SetRanks(13, 4, 8);                       // Alpha on page 2; Beta and Delta on page 1
  CheckAll();
  CEngineSet* set = doc->m_currentSet;
  ASSERT_EQ(State(set, "Alpha Search"), (Kept{13, -1}));
  const int alphaResults = set->FindEngine("Alpha Search")->GetResultCount();
  const std::string alphaPage2 = zbtest::PageTarget(fake, "alpha", 2);
  const std::string deltaPage2 = zbtest::PageTarget(fake, "delta", 2);
  ASSERT_FALSE(alphaPage2.empty());
  ASSERT_FALSE(deltaPage2.empty());

  // Submission with the check, for every engine whose check does not show the site in the top
  // 20: Alpha, at 13, is not due; read as "not listed" it would be.
  doc->m_profile.SetAt("URL_WITH_PREFIX", "http://www.zb-testsite.com/");
  doc->m_profile.SetAt("EMAIL", "owner@zb-testsite.com");
  doc->m_submitAuto = 1;
  doc->m_submitRanking = 20;
  SetRanks(13, 4, 5);
  fake.Route(alphaPage2, zbtest::HttpResponse::Text("busy", "text/html", 503));
  fake.Route(deltaPage2, zbtest::HttpResponse::Text("busy", "text/html", 503));
  fake.ClearRecords();
  CheckAll();
  CRunControl::FreeSpentOfActiveRun();

  CSearchEngine* alpha = set->FindEngine("Alpha Search");
  EXPECT_EQ(State(set, "Alpha Search"), (Kept{13, -1})) << "its record from before";
  EXPECT_EQ(alpha->GetResultCount(), alphaResults);
  EXPECT_EQ(GetEngineCheck(*alpha), EngineCheck::kNotThisTime);
  EXPECT_TRUE(QueryEndedEarly(*alpha));
  EXPECT_TRUE(HoldsEarlierResults(*alpha));
  EXPECT_EQ(std::string(alpha->m_queryFailure.c_str()), "503 Service Unavailable");
  for (const auto& request : fake.RequestsTo("alpha"))
    EXPECT_NE(request.Path(), "/alpha/addurl") << "submitted for a site it lists at 13";
  EXPECT_EQ(window.CountCode(kEngineSubmitStart), 0);

  CSearchEngine* delta = set->FindEngine("Delta Web");
  EXPECT_EQ(State(set, "Delta Web"), (Kept{5, 8})) << "found in the page read: a finding";
  EXPECT_EQ(GetEngineCheck(*delta), EngineCheck::kEndedEarly);
  EXPECT_EQ(State(set, "Beta Seek"), (Kept{4, 4}));

  ASSERT_EQ(views.failedTold.size(), 1u);
  const std::vector<FailedEngine>& told = views.failedTold[0];
  ASSERT_EQ(told.size(), 2u);
  EXPECT_EQ(std::string(told[0].name), "Alpha Search");
  EXPECT_EQ(
      (std::vector<int>{told[0].notChecked, told[0].endedEarly, told[0].kept, told[0].notKept}),
      (std::vector<int>{0, 1, 1, 0}));
  EXPECT_EQ(std::string(told[0].earlyReason), "503 Service Unavailable");
  EXPECT_EQ(std::string(told[1].name), "Delta Web");
  EXPECT_EQ((std::vector<int>{told[1].notChecked, told[1].endedEarly, told[1].kept}),
            (std::vector<int>{0, 1, 0}));
  EXPECT_EQ(doc->GetRunControl().EnginesFailed(), 2) << "the status bar counts both";

  // The next good run: the site still at 13 is no new listing, and nothing is marked.
  fake.Unroute(alphaPage2);
  fake.Unroute(deltaPage2);
  doc->m_submitAuto = 0;
  CheckAll();
  EXPECT_EQ(State(set, "Alpha Search"), (Kept{13, 13}));
  EXPECT_EQ(GetEngineCheck(*set->FindEngine("Alpha Search")), EngineCheck::kAnswered);
}

// Near the document's bound the room an engine's results from before left may be taken by the
// other engines of the run: a failed engine's record then cannot come back, and the end of the
// run says that it was not kept, never that it was.
TEST_F(StoppedRunTest, AFailedEngineWhoseRecordFindsNoRoomIsToldAsNotKept) {
  zbtest::FakeScenario few = Scenario(0), many = Scenario(0);
  few.totalResults = 10;
  many.totalResults = 45;
  fake.SetScenario("alpha", many);
  fake.SetScenario("beta", few);
  fake.SetScenario("delta", few);
  CheckAll();
  CEngineSet* set = doc->m_currentSet;
  ASSERT_EQ(set->FindEngine("Alpha Search")->GetResultCount(), 45);

  // Alpha fails; Beta and Delta now find more than before and take the room Alpha's old
  // results left.
  fake.SetScenario("beta", many);
  fake.SetScenario("delta", many);
  fake.Route("/alpha/*", zbtest::HttpResponse::Text("busy", "text/html", 503));
  CZubrinDoc::SetMaxDocumentBytesForTests(doc->WeighDocument());
  CheckAll();
  CZubrinDoc::SetMaxDocumentBytesForTests(0);

  CSearchEngine* alpha = set->FindEngine("Alpha Search");
  EXPECT_EQ(alpha->GetResultCount(), 0);
  EXPECT_EQ(GetEngineCheck(*alpha), EngineCheck::kNotThisTime);
  EXPECT_TRUE(LostEarlierResults(*alpha));
  EXPECT_FALSE(HoldsEarlierResults(*alpha));
  ASSERT_EQ(views.failedTold.size(), 1u);
  ASSERT_EQ(views.failedTold[0].size(), 1u);
  const FailedEngine& told = views.failedTold[0][0];
  EXPECT_EQ(std::string(told.name), "Alpha Search");
  EXPECT_EQ((std::vector<int>{told.notChecked, told.kept, told.notKept}),
            (std::vector<int>{1, 0, 1}));
}

// A check starts each engine on a fresh copy and keeps the one it replaced for a stop to put
// back. Once the check has ended whole, the window's next idle time frees those copies instead
// of the next run: a check of every term would otherwise hold the document twice.
TEST_F(StoppedRunTest, AWholeCheckLetsGoOfThePreviousCopiesAtTheNextIdleTime) {
  CheckAll();
  CheckAll();
  CRunControl& run = doc->GetRunControl();
  EXPECT_EQ(run.HeldCopies(), 3u) << "one copy of each engine checked, until the idle time";
  CRunControl::FreeSpentOfActiveRun();
  EXPECT_EQ(run.HeldCopies(), 0u);
  CEngineSet* set = doc->m_currentSet;
  EXPECT_EQ(State(set, "Alpha Search"), (Kept{7, 7}));
  EXPECT_EQ(State(set, "Delta Web"), (Kept{22, 22}));
}

// A submission to selected engines leaves their results and previous ranks alone.
TEST_F(RunFakeEngineTest, SubmittingToSelectedEnginesKeepsTheirRanks) {
  fake.SetScenario("alpha", Scenario(1));
  doc->m_currentSet->m_name = "blue widgets";
  EnableOnly({"Alpha Search"});
  doc->m_profile.SetAt("URL_WITH_PREFIX", "http://www.zb-testsite.com/");
  doc->m_profile.SetAt("EMAIL", "owner@zb-testsite.com");
  doc->OnCheckAll();
  ASSERT_TRUE(AwaitEnd());
  doc->OnCheckAll();
  ASSERT_TRUE(AwaitEnd());
  CSearchEngine* before = doc->m_currentSet->FindEngine("Alpha Search");
  ASSERT_EQ(Rank(doc->m_currentSet, "Alpha Search"), 1);
  ASSERT_EQ(before->m_previousRank, 1);
  const int results = before->GetResultCount();

  views.selected = {"Alpha Search"};
  ASSERT_TRUE(doc->GetRunControl().Start(CRunControl::Kind::SubmitSelected));
  ASSERT_TRUE(AwaitEnd());
  int adds = 0;
  for (const auto& request : fake.RequestsTo("alpha")) adds += request.Path() == "/alpha/addurl";
  EXPECT_EQ(adds, 1) << "the submission was made";
  CSearchEngine* after = doc->m_currentSet->FindEngine("Alpha Search");
  EXPECT_EQ(Rank(doc->m_currentSet, "Alpha Search"), 1);
  EXPECT_EQ(after->m_previousRank, 1);
  EXPECT_EQ(after->GetResultCount(), results);
  EXPECT_EQ(after->m_submitCount, 1);
}

// A run's start clears what the run before said of each engine: an engine that failed two runs
// back and that the last run did not ask shows its results kept from before, not "not checked
// this time" with the old reason, and counts in no tally of the last run.
TEST_F(StoppedRunTest, AnEngineTheNextRunDoesNotAskKeepsNoWordOfTheRunBefore) {
  CheckAll();
  CEngineSet* set = doc->m_currentSet;
  fake.Route("/beta/*", zbtest::HttpResponse::Text("busy", "text/html", 503));
  CheckAll();
  CSearchEngine* beta = set->FindEngine("Beta Seek");
  ASSERT_EQ(GetEngineCheck(*beta), EngineCheck::kNotThisTime);
  ASSERT_EQ(std::string(beta->m_queryFailure.c_str()), "503 Service Unavailable");
  ASSERT_EQ(doc->GetRunControl().EnginesFailed(), 1);

  fake.Unroute("/beta/*");
  EnableOnly({"Alpha Search", "Delta Web"});
  fake.ClearRecords();
  CheckAll();
  EXPECT_TRUE(fake.RequestsTo("beta").empty()) << "the last run asked Beta";
  beta = set->FindEngine("Beta Seek");
  EXPECT_EQ(beta->m_queryFailure.GetLength(), 0) << beta->m_queryFailure.c_str();
  EXPECT_EQ(GetEngineCheck(*beta), EngineCheck::kAnswered) << "its results from the first run";
  EXPECT_FALSE(HoldsEarlierResults(*beta));
  EXPECT_EQ(State(set, "Beta Seek"), (Kept{13, -1}));
  EXPECT_EQ(doc->GetRunControl().EnginesFailed(), 0);
  EXPECT_EQ(views.failedTold.size(), 1u) << "the last run told a failure";
}

// The end of a run counts the terms for which a failed engine's results from before were kept
// only where there were results: a term the engine had never answered for keeps nothing.
TEST_F(StoppedRunTest, TheResultsKeptAreCountedOnlyForTermsThatHadResults) {
  CheckAll();  // "blue widgets" only
  ASSERT_GT(doc->m_currentSet->FindEngine("Beta Seek")->GetResultCount(), 0);
  CEngineSet* fresh = new CEngineSet(&doc->m_database, 1, "red gadgets");
  doc->m_manager.AddSet(fresh);
  EnableOnly({"Alpha Search", "Beta Seek", "Delta Web"});
  ASSERT_EQ(fresh->FindEngine("Beta Seek")->GetResultCount(), 0);
  fake.Route("/beta/*", zbtest::HttpResponse::Text("busy", "text/html", 503));
  CheckAll();
  ASSERT_EQ(views.failedTold.size(), 1u);
  ASSERT_EQ(views.failedTold[0].size(), 1u);
  const FailedEngine& told = views.failedTold[0][0];
  EXPECT_EQ(std::string(told.name), "Beta Seek");
  EXPECT_EQ((std::vector<int>{told.notChecked, told.endedEarly, told.kept, told.notKept}),
            (std::vector<int>{2, 0, 1, 0}))
      << "not checked for both terms; results from before only for the first";
}

}  // namespace
