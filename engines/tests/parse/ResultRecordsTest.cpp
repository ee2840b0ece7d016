// Result records: what a result block becomes, which link of it is the result link, and the
// following of result links to the address they finally lead to.
#include <gtest/gtest.h>

#include <string>

#include "engines/db/SearchEngine.h"
#include "engines/db/StoredWeight.h"
#include "engines/sets/RankMatcher.h"
#include "engines/tests/EngineKeysFixture.h"
#include "engines/tests/ResultTestSupport.h"
#include "foundation/net/Socklet.h"
#include "tests/servers/HttpTestServer.h"

namespace {

using enginetest::DefinedEngine;
using enginetest::EventLog;
using enginetest::Results;
using enginetest::ResultTexts;

std::string S(const CLibString& text) {
  return text.c_str();
}

TEST(ResultRecords, EachBlockBecomesARecordReportedBeforeItIsListed) {
  DefinedEngine defined("Record Test Engine");
  CSearchEngine& engine = defined.engine;
  for (int i = 0; i < 3; ++i) engine.AddResult(CSearchResult());  // from earlier pages
  engine.m_pageIndex = 2;
  engine.m_pageResults = 0;
  EventLog log(engine);
  std::string textWhenReported;
  log.onEvent = [&](const EventLog::Event& e) {
    if (e.code == kEngineResultFound)
      textWhenReported = reinterpret_cast<const CSearchResult*>(e.data)->m_text.c_str();
    return true;
  };

  EXPECT_EQ(engine.FollowResultLinks("<b>Red</b>   shoes\n<a href=\"http://a.example/\">A</a>"), 1);
  EXPECT_EQ(engine.FollowResultLinks("second"), 2);

  auto results = Results(engine);
  ASSERT_EQ(results.size(), 5u);
  const CSearchResult& first = *results[3];
  EXPECT_EQ(first.m_index, 3);
  EXPECT_EQ(first.m_page, 2);
  EXPECT_EQ(first.m_position, 0);
  EXPECT_EQ(S(first.m_text), "Red shoes <a href=\"http://a.example/\">A</a>");
  EXPECT_EQ(S(first.m_title), "");
  EXPECT_EQ(first.m_matched, 0u);
  EXPECT_EQ(results[4]->m_index, 4);
  EXPECT_EQ(results[4]->m_position, 1);
  EXPECT_EQ(engine.m_pageResults, 2);

  auto found = log.Of(kEngineResultFound);
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0].data, reinterpret_cast<uintptr_t>(results[3]));
  EXPECT_EQ(found[0].resultsListed, 3);  // reported first, listed after
  EXPECT_EQ(found[1].resultsListed, 4);
  EXPECT_EQ(textWhenReported, "second");
}

TEST(ResultRecords, AddResultListsACopyWithoutTitle) {
  CSearchEngine engine;
  CSearchResult stored;
  stored.m_title = "Title";
  stored.m_index = 4;
  stored.m_page = 1;
  stored.m_position = 3;
  stored.m_text = "<a href=x>x</a>";
  stored.m_matched = 1;
  engine.AddResult(stored);
  auto results = Results(engine);
  ASSERT_EQ(results.size(), 1u);
  EXPECT_NE(results[0], &stored);
  EXPECT_EQ(S(results[0]->m_title), "");
  EXPECT_EQ(results[0]->m_index, 4);
  EXPECT_EQ(results[0]->m_page, 1);
  EXPECT_EQ(results[0]->m_position, 3);
  EXPECT_EQ(S(results[0]->m_text), "<a href=x>x</a>");
  EXPECT_EQ(results[0]->m_matched, 1u);
}

// A query keeps a result only when its weight fits the budget the run gives it, so that the
// document it is saved in opens again: the first result that does not fit ends the keeping (and
// the pages after it), the engine says so, and the end of the query gives back the text of each
// result that the matching emptied. Without a budget nothing is weighed.
TEST(ResultRecords, ResultsAreKeptWithinTheBudget) {
  const std::string block = "<a href=\"http://r.example/page\">Result</a> text";
  const int64_t held = storedweight::Result(0, static_cast<int64_t>(block.size()));
  struct Case {
    const char* what;
    int64_t budget;  // -1: none
    int kept;
    bool notKept;
  } cases[] = {
      {"no budget", -1, 5, false},
      {"room for all", 5 * held, 5, false},
      {"room for three and a half", 3 * held + held / 2, 3, true},
      {"no room", held - 1, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DefinedEngine defined("Budget Test Engine");
    CSearchEngine& engine = defined.engine;
    CResultBudget budget(c.budget < 0 ? 0 : c.budget);
    if (c.budget >= 0) engine.SetResultBudget(&budget);
    // A smaller result after the first refused one is not kept either: what is kept stays a
    // run of results from the first.
    for (int i = 0; i < 4; ++i) engine.FollowResultLinks(block.c_str());
    engine.FollowResultLinks("small");
    EXPECT_EQ(engine.GetResultCount(), c.kept);
    EXPECT_EQ(engine.ResultsNotKept(), c.notKept);
    EXPECT_EQ(engine.IsStopped(), c.notKept) << "no further page is read";
    if (c.budget >= 0 && !c.notKept) {
      EXPECT_EQ(budget.Left(), c.budget - 4 * held - storedweight::Result(0, 5));
    }
    if (c.budget >= 0 && c.notKept) {
      EXPECT_EQ(budget.Left(), c.budget - c.kept * held);
    }
    EXPECT_EQ(budget.Refused(), c.notKept);
  }

  // The matching at the query's end empties the text of every result that missed the site
  // (with results dumped): that room goes back, once, and the word stays after the budget goes.
  DefinedEngine defined("Budget Test Engine");
  CSearchEngine& engine = defined.engine;
  engine.AddResult(CSearchResult());  // from before the query: never weighed
  CResultBudget budget(3 * held);
  engine.SetResultBudget(&budget);
  for (int i = 0; i < 4; ++i) engine.FollowResultLinks(block.c_str());
  ASSERT_EQ(engine.GetResultCount(), 4);
  ASSERT_EQ(budget.Left(), 0);
  auto results = Results(engine);
  auto record = [&](int i) { return const_cast<CSearchResult*>(results[i]); };
  record(2)->m_matched = 1;
  record(1)->m_text = "";
  record(3)->m_text = "";
  const bool dump = GetDumpResults();
  SetDumpResults(true);
  engine.SettleResultBudget();
  EXPECT_EQ(budget.Left(), 2 * (held - storedweight::kResultBytes));
  engine.SettleResultBudget();
  EXPECT_EQ(budget.Left(), 2 * (held - storedweight::kResultBytes)) << "given back once";
  SetDumpResults(dump);
  engine.SetResultBudget(nullptr);
  EXPECT_TRUE(engine.ResultsNotKept());
  CResultBudget next(10 * held);
  engine.SetResultBudget(&next);
  EXPECT_FALSE(engine.ResultsNotKept()) << "a new query starts afresh";
}

// The run hears of a result only once it is kept, weighed with its whole text (which it keeps
// should it be the site): a run that stops an engine on the site's result never stops it on one
// that is then left out. What the run's matching drops of a result that missed the site (its
// text, with results dumped) goes back at once and makes room for the next.
TEST(ResultRecords, TheRunHearsOnlyOfResultsThatAreKept) {
  const std::string block = "<a href=\"http://r.example/page\">Result</a> text";
  const int64_t held = storedweight::Result(0, static_cast<int64_t>(block.size()));
  const int64_t bare = storedweight::Result(0, 0);
  struct Case {
    const char* what;
    int64_t budget;
    bool runDropsTexts;
    int kept;
  } cases[] = {
      {"room for all three", 3 * held, false, 3},
      {"the third, the site, finds no room", 2 * held + held / 2, false, 2},
      {"texts the run drops make room at once", held + 2 * bare, true, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DefinedEngine defined("Told Test Engine");
    CSearchEngine& engine = defined.engine;
    CResultBudget budget(c.budget);
    engine.SetResultBudget(&budget);
    EventLog log(engine);
    int told = 0;
    log.onEvent = [&](const EventLog::Event& e) {
      if (e.code != kEngineResultFound) return true;
      auto* record = reinterpret_cast<CSearchResult*>(e.data);
      if (c.runDropsTexts) record->m_text = "";
      return ++told < 3;  // the third result is the site: the engine need read no further
    };
    for (int i = 0; i < 3; ++i) engine.FollowResultLinks(block.c_str());
    EXPECT_EQ(engine.GetResultCount(), c.kept);
    const auto found = log.Of(kEngineResultFound);
    const auto results = Results(engine);
    ASSERT_EQ(found.size(), results.size()) << "told of every result kept, and of no other";
    for (size_t i = 0; i < found.size(); ++i)
      EXPECT_EQ(found[i].data, reinterpret_cast<uintptr_t>(results[i]));
    EXPECT_GE(budget.Left(), 0);
    engine.SetResultBudget(nullptr);
  }
}

TEST(ResultRecords, BeginAndEndOfTheRun) {
  CSearchEngine engine;
  EventLog log(engine);
  engine.OnBegin();
  engine.OnEnd();
  ASSERT_EQ(log.events.size(), 2u);
  EXPECT_EQ(log.events[0].code, kEngineBegin);
  EXPECT_EQ(log.events[1].code, kEngineEnd);
}

TEST(ResultLink, TheNumberedAnchorOfTheBlock) {
  const char* block =
      "<a href=\"/cache?id=1\">[cached]</a> <abbr title=x>WWW</abbr> <address>here</address> "
      "<A HREF=\"http://two.example/\">Two</A> more <a\nhref=three.html>Three";
  const struct {
    const char* number;  // .resulthlinknum; null: absent
    const char* link;
  } cases[] = {
      {nullptr, "<a href=\"/cache?id=1\">[cached]</a>"},
      {"0", "<a href=\"/cache?id=1\">[cached]</a>"},
      {"1", "<a href=\"/cache?id=1\">[cached]</a>"},
      {"2", "<A HREF=\"http://two.example/\">Two</A>"},
      {"3", "<a\nhref=three.html>Three"},  // never closed: to the end of the block
      {"4", ""},
  };
  for (const auto& c : cases) {
    DefinedEngine defined("Link Number Engine");
    if (c.number) defined.Set(".resulthlinknum", c.number);
    EXPECT_EQ(S(defined.engine.GetResultLink(block)), c.link) << (c.number ? c.number : "absent");
  }

  DefinedEngine defined("Link Number Engine");
  defined.Set(".resulthlinknum", "2");
  EventLog log(defined.engine);
  EXPECT_EQ(S(defined.engine.GetResultUrl(block, false)), "http://two.example/");
  EXPECT_EQ(log.Of(kEngineIdle).size(), 2u);  // one tick per anchor walked
  EXPECT_EQ(S(defined.engine.GetResultLink("no links <b>here</b>")), "");
}

TEST(ResultLink, MailLinksDoNotCountForTheDirectoryThatListsThem) {
  const char* block =
      "<a href=\"MailTo:owner@site.example\">Mail</a> <a href=\"http://site.example/\">Site</a>";
  DefinedEngine infopoint("Infopoint");
  EXPECT_EQ(S(infopoint.engine.GetResultUrl(block, false)), "http://site.example/");
  DefinedEngine other("Other Directory");
  EXPECT_EQ(S(other.engine.GetResultUrl(block, false)), "MailTo:owner@site.example");
}

TEST(ResultLink, AddressDecodedOnRequest) {
  DefinedEngine defined("Decoding Engine");
  const char* block = "<a href=\"/go?u=http%3A%2F%2Fsite.example%2Fa+b&amp;n=1\">x</a>";
  EXPECT_EQ(S(defined.engine.GetResultUrl(block, false)),
            "/go?u=http%3A%2F%2Fsite.example%2Fa+b&n=1");
  EXPECT_EQ(S(defined.engine.GetResultUrl(block, true)), "/go?u=http://site.example/a b&n=1");
}

class FollowResultLinksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(SockletStartup());
    server.Route("/r/*", [](const zbtest::HttpRequest& r) {
      return zbtest::HttpResponse::Redirect("/landing/" + r.Path().substr(3) + "?ref=engine");
    });
    server.Route("/landing/*", zbtest::HttpResponse::Text("<html>the site</html>"));
    ASSERT_TRUE(server.Start());
  }
  void TearDown() override {
    server.Stop();
    SockletCleanup();
  }
  zbtest::HttpTestServer server;
};

TEST_F(FollowResultLinksTest, TheAddressReachedIsWrittenIntoTheBlock) {
  DefinedEngine defined("Following Engine");
  CSearchEngine& engine = defined.engine;
  defined.Set(".followresulthlinks", "1");
  engine.SetCurrentUrl(CUrl(server.Url("/search?q=shoes").c_str()));
  EventLog log(engine);
  std::string textWhenReported;
  log.onEvent = [&](const EventLog::Event& e) {
    if (e.code == kEngineResultFound)
      textWhenReported = reinterpret_cast<const CSearchResult*>(e.data)->m_text.c_str();
    return true;
  };

  // A link relative to the result page is followed from there.
  engine.FollowResultLinks("<a href=\"/r/site1\">Site one</a> text");
  std::string expected =
      "<a href=\"/r/site1\">Site one</a> text<!--" + server.Url("/landing/site1") + "-->";
  EXPECT_EQ(ResultTexts(engine).back(), expected);
  EXPECT_EQ(textWhenReported, expected);  // the run sees the address reached

  // A block without a link of the chosen number falls back on its first link.
  defined.Set(".resulthlinknum", "5");
  engine.FollowResultLinks("<a href=\"" + CLibString(server.Url("/r/site2").c_str()) +
                           "\">Two</a>");
  EXPECT_NE(ResultTexts(engine).back().find("<!--" + server.Url("/landing/site2") + "-->"),
            std::string::npos);

  // Nothing to read there: the block stays as it was.
  server.Route("/empty", zbtest::HttpResponse::Text(""));
  engine.FollowResultLinks("<a href=\"/empty\">Gone</a>");
  EXPECT_EQ(ResultTexts(engine).back(), "<a href=\"/empty\">Gone</a>");
}

TEST_F(FollowResultLinksTest, NoFollowingWhenNotAskedOrWhenStopped) {
  DefinedEngine defined("Not Following Engine");
  CSearchEngine& engine = defined.engine;
  engine.SetCurrentUrl(CUrl(server.Url("/search").c_str()));
  engine.FollowResultLinks("<a href=\"/r/site1\">One</a>");
  defined.Set(".followresulthlinks", "1");
  engine.Abort();
  engine.FollowResultLinks("<a href=\"/r/site2\">Two</a>");
  EXPECT_EQ(server.RequestCount(), 0u);
  EXPECT_EQ(ResultTexts(engine), (std::vector<std::string>{"<a href=\"/r/site1\">One</a>",
                                                           "<a href=\"/r/site2\">Two</a>"}));
}

TEST_F(FollowResultLinksTest, RedirectingEnginesGetTheTargetInPlaceOfTheRedirect) {
  server.Route("/d/search-redirect", zbtest::HttpResponse::Redirect("/landing/site3?x=1"));
  DefinedEngine defined("InfoSpace");
  CSearchEngine& engine = defined.engine;
  engine.SetCurrentUrl(CUrl(server.Url("/search").c_str()));
  EventLog log(engine);
  std::string textWhenReported;
  log.onEvent = [&](const EventLog::Event& e) {
    if (e.code == kEngineResultFound)
      textWhenReported = reinterpret_cast<const CSearchResult*>(e.data)->m_text.c_str();
    return true;
  };
  std::string redirect = server.Url("/d/search-redirect?u=3&amp;pos=1");
  engine.FollowResultLinks(("<a href=\"" + redirect + "\">Three</a>").c_str());
  EXPECT_EQ(textWhenReported, "<a href=\"" + redirect + "\">Three</a>");
  EXPECT_EQ(ResultTexts(engine).back(),
            "<a href=\"" + server.Url("/landing/site3") + "\">Three</a>");

  // Its other results are left alone.
  size_t requests = server.RequestCount();
  engine.FollowResultLinks("<a href=\"http://plain.example/\">Plain</a>");
  EXPECT_EQ(server.RequestCount(), requests);
}

}  // namespace
