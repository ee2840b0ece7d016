// The page loop of a query against a loopback server: which pages it fetches, when it stops, the
// events it raises, its pauses (counted on a test clock, never slept), and how fast a stop ends it.
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engines/query/DebugOptions.h"
#include "engines/db/EngineKeys.h"
#include "engines/db/SearchEngine.h"
#include "engines/tests/EngineTestSupport.h"
#include "engines/tests/query/QueryTimeline.h"
#include "foundation/net/Socklet.h"
#include "foundation/tests/net/NetTestSupport.h"
#include "tests/servers/HttpTestProxy.h"
#include "tests/servers/HttpTestServer.h"
#include "engines/db/EngineServices.h"
#include "engines/db/ModuleString.h"
#include "resources/resource.h"

namespace {

using enginetest::Timeline;
using zbtest::HttpRequest;
using zbtest::HttpResponse;

// A result parser simple enough to know what the loop must do with each page: every "<li>" is a
// result, and "<next>address</next>" is the link to the next page.
class ScriptedEngine : public CSearchEngine {
 public:
  int32_t ParseResultsPage() override {
    ++m_pagesParsed;
    std::string page = m_pageText.c_str();
    parsed.push_back(page);
    size_t next = page.find("<next>");
    size_t end = page.find("</next>");
    m_nextUrl = next != std::string::npos && end != std::string::npos
                    ? page.substr(next + 6, end - next - 6).c_str()
                    : "";
    int found = 0;
    for (size_t at = page.find("<li>"); at != std::string::npos; at = page.find("<li>", at + 1)) {
      CSearchResult* record = new CSearchResult;
      record->m_index = GetResultCount();
      record->m_page = m_pageIndex;
      record->m_position = m_pageResults;
      record->m_text = page.substr(at, page.find("</li>", at) - at).c_str();
      RaiseEvent(kEngineResultFound, reinterpret_cast<uintptr_t>(record));
      m_results.Append(new CListNode(record));
      ++m_pageResults;
      ++found;
    }
    return found;
  }
  std::vector<CSearchResult> Results() const {
    std::vector<CSearchResult> out;
    for (CListNode* node = m_results.Head(); node; node = node->Next())
      out.push_back(*static_cast<CSearchResult*>(node->Payload()));
    return out;
  }

  // The seam of the page bound: a test may shorten it, so that a trickled page is cut soon
  // while the time-out stays long enough for a busy machine. The query's own bound still comes
  // from the query's time-out.
  int64_t GetPageTransferSeconds() override {
    int64_t bound = CSearchEngine::GetPageTransferSeconds();
    return pageBound > 0 ? std::min(bound, pageBound) : bound;
  }

  std::vector<std::string> parsed;  // the page texts the parser was given
  int64_t pageBound = 0;            // wait steps; 0: the product's own
};

// A result page with `results` entries, with a link to the page of index `next` (none for -1).
std::string ResultPage(int index, int results, int next) {
  std::string page = "<html><body><h1>Page " + std::to_string(index) + "</h1><ul>";
  for (int i = 0; i < results; ++i)
    page += "<li>r" + std::to_string(index) + "-" + std::to_string(i) + "</li>";
  page += "</ul>";
  if (next >= 0) page += "<next>/search?q=x&page=" + std::to_string(next) + "</next>";
  return page + "</body></html>";
}

// The value of a field of a query text, empty when absent.
std::string Field(const std::string& query, const std::string& name) {
  size_t at = ("&" + query).find("&" + name + "=");
  if (at == std::string::npos) return std::string();
  size_t start = at + name.size() + 1;
  return query.substr(start, query.find('&', start) - start);
}

class QueryRunTest : public ::testing::Test {
 protected:
  static constexpr const char* kName = "Loop Engine";

  void SetUp() override {
    engine.m_name = kName;
    ASSERT_TRUE(server.Start());
    // Result pages by their index: /search?...&page=<n>; past the list: 404.
    server.Route("/search", [this](const HttpRequest& request) {
      std::lock_guard<std::mutex> hold(pagesMutex);
      std::string page = Field(request.Query(), "page");
      int index = page.empty() ? -1 : atoi(page.c_str());
      if (index < 0 || index >= static_cast<int>(pages.size()))
        return HttpResponse::Text("<h1>Not found</h1>", "text/html", 404);
      return pages[index];
    });
    Set(".genfirst", server.Url("/search?q=#KEYWORDS#&page=0"));
    Set(".gennext", "#NEXTURL#");
    timeline.Attach(engine);
  }
  void TearDown() override {
    for (const CLibString& name : keys) delete EngineKeyList.Remove(name);
    ResetDebugOptions();
  }

  void Set(const char* key, const std::string& value) {
    CLibString name = CLibString(kName) + key;
    EngineKeyList.SetAt(name, value.c_str());
    keys.push_back(name);
  }
  void Serve(std::vector<HttpResponse> list) {
    std::lock_guard<std::mutex> hold(pagesMutex);
    pages = std::move(list);
  }
  // Pages 0..count-1 with `results` results each, each linking to the next; the last has no link.
  void ServeChain(const std::vector<int>& results) {
    std::vector<HttpResponse> list;
    for (size_t i = 0; i < results.size(); ++i)
      list.push_back(HttpResponse::Text(
          ResultPage(static_cast<int>(i), results[i], i + 1 < results.size() ? int(i + 1) : -1)));
    Serve(std::move(list));
  }
  // The time-out is two seconds of quiet, so that a busy machine does not time a page out;
  // tests of time-outs give their own.
  static constexpr int kPatient = nettest::kPatientSteps;
  int32_t Run(int maxResults = 100, int timeout = kPatient) {
    return engine.RunQuery("blue widgets", maxResults, timeout);
  }
  std::vector<std::string> SearchTargets() const {
    std::vector<std::string> targets;
    for (const HttpRequest& request : server.Requests()) targets.push_back(request.target);
    return targets;
  }

  static std::vector<int> Page(int results) { return enginetest::PageSteps(results); }
  static std::vector<int> Query(const std::vector<std::vector<int>>& pages) {
    return enginetest::QuerySteps(pages);
  }

  nettest::ShortWaits waits;  // network time-outs in 20 ms steps
  // The bounds of a page and of the whole query are measured on the test's clock, which stands
  // still unless a test of those bounds moves it: however slowly a busy machine serves the
  // other tests' pages, no bound cuts them.
  nettest::TestTicks ticks;
  Timeline timeline;          // outlives the engine, which reports to it
  zbtest::HttpTestServer server;
  std::mutex pagesMutex;
  std::vector<HttpResponse> pages;
  std::vector<CLibString> keys;
  ScriptedEngine engine;
};

TEST_F(QueryRunTest, FollowsThePagesUntilNoNextPageAndRaisesEveryStep) {
  ServeChain({3, 3, 2});
  EXPECT_EQ(Run(), 8);

  EXPECT_EQ(timeline.Steps(), Query({Page(3), Page(3), Page(2)}));
  EXPECT_EQ(timeline.LastData(kEngineQueryEnd), 1u);  // every connection went well
  std::vector<std::string> targets = SearchTargets();
  ASSERT_EQ(targets.size(), 3u);
  EXPECT_EQ(targets[0], "/search?q=blue+widgets&page=0");
  EXPECT_EQ(targets[2], "/search?q=x&page=2");  // the next link, resolved against the page
  // 11014 carries each page as fetched; the parser gets the same text.
  EXPECT_EQ(timeline.FetchedPages(), engine.parsed);
  EXPECT_EQ(engine.parsed[1], ResultPage(1, 3, 2));

  // Records know their page (the page index) and their place on it.
  std::vector<CSearchResult> results = engine.Results();
  ASSERT_EQ(results.size(), 8u);
  EXPECT_EQ(results[7].m_index, 7);
  EXPECT_EQ(results[7].m_page, 2);
  EXPECT_EQ(results[7].m_position, 1);
  EXPECT_EQ(engine.GetPageIndex(), 2);

  // Before each further page: 1 to 3 seconds, in short slices; none before the first page or
  // after the last.
  std::vector<unsigned long> pauses = timeline.Pauses();
  ASSERT_EQ(pauses.size(), 2u);
  for (unsigned long pause : pauses) {
    EXPECT_GE(pause, 1000u);
    EXPECT_LT(pause, 3000u);
  }
  // Idle ticks during the pauses keep the run informed.
  EXPECT_GE(timeline.Count(kEngineIdle), 8);
}

TEST_F(QueryRunTest, StopRules) {
  const struct {
    const char* name;
    std::vector<int> results;  // per page served
    bool alwaysNext;           // a next request whatever the page holds
    int maxResults;
    int requests;
    int parsedPages;
    int gathered;
  } cases[] = {
      // Enough results: the page that reaches the number ends the query; no page after it.
      {"result limit reached", {3, 3, 3, 3}, false, 5, 2, 2, 6},
      {"result limit met exactly", {3, 3, 3, 3}, false, 6, 2, 2, 6},
      // Four pages in a row without a result: the fifth is fetched but not looked at.
      {"pages without results", {0, 0, 0, 0, 0, 0, 0}, true, 100, 5, 4, 0},
      {"results, then four empty pages", {2, 0, 0, 0, 0, 0, 0}, true, 100, 6, 5, 2},
      {"an empty run is broken by a result", {0, 0, 0, 1, 0, 0, 0, 0, 0}, true, 100, 9, 8, 1},
      // A next request whose page is not there (404) ends the loop.
      {"next page missing", {1, 1}, true, 100, 3, 2, 2},
      // No further request from the definition.
      {"no next page", {4}, false, 100, 1, 1, 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedEngine fresh;
    fresh.m_name = kName;
    Timeline cleanTimeline;
    cleanTimeline.Attach(fresh);
    server.ClearRequests();
    if (c.alwaysNext)
      Set(".gennext", server.Url("/search?q=#KEYWORDS#&page=#TOTALPAGES#"));
    else
      Set(".gennext", "#NEXTURL#");
    ServeChain(c.results);

    EXPECT_EQ(fresh.RunQuery("blue widgets", c.maxResults, kPatient), c.gathered);
    EXPECT_EQ(static_cast<int>(server.RequestCount()), c.requests);
    EXPECT_EQ(static_cast<int>(fresh.parsed.size()), c.parsedPages);
    EXPECT_EQ(cleanTimeline.Count(kEngineBeforeParse), c.parsedPages);
    EXPECT_EQ(cleanTimeline.Count(kEnginePageFetched), c.parsedPages);
    // No pause is spent on a page that will not be fetched.
    EXPECT_EQ(static_cast<int>(cleanTimeline.Pauses().size()), c.requests - 1);
  }
}

// A first page that is empty or an error status is no answer, and the query end says it failed.
TEST_F(QueryRunTest, AnEmptyFirstPageEndsTheQueryWithoutPageEvents) {
  const struct {
    const char* name;
    HttpResponse first;
    uintptr_t success;
  } cases[] = {
      {"not found", HttpResponse::Text("<h1>gone</h1>", "text/html", 404), 0},
      {"empty body", HttpResponse::Text(""), 0},
      {"server error", HttpResponse::Text("oops", "text/plain", 500), 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedEngine fresh;
    fresh.m_name = kName;
    Timeline clean;
    clean.Attach(fresh);
    Serve({c.first});
    EXPECT_EQ(fresh.RunQuery("blue widgets", 100, kPatient), 0);
    EXPECT_EQ(clean.Steps(), Query({}));
    EXPECT_EQ(clean.LastData(kEngineQueryEnd), c.success);
    EXPECT_TRUE(clean.Pauses().empty());
  }
}

TEST_F(QueryRunTest, NetworkFailuresRaiseTheirEventsAndEndTheQuery) {
  // Nothing listens on the first request's port: a failed connect, no page, and the query end
  // reports the failure.
  zbtest::HttpTestServer gone;
  ASSERT_TRUE(gone.Start());
  std::string deadUrl = gone.Url("/search?q=#KEYWORDS#&page=0");
  gone.Stop();
  Set(".genfirst", deadUrl);
  EXPECT_EQ(Run(), 0);
  EXPECT_GE(timeline.Count(kEngineConnectFailed), 1);
  EXPECT_EQ(timeline.Steps(), Query({}));
  EXPECT_EQ(timeline.LastData(kEngineQueryEnd), 0u);
}

// Every way a query can get no result page from its engine: the query ends with the engine's
// words for why, no page is read, and the query end's success flag is 0; a query that failed
// after a page keeps that page's results and says it ended early. An answer without results,
// and a stop, are no failure. Time-outs come from servers and proxies that never answer (a
// short time-out then cannot race them) or from the test clock (the page's bound).
TEST_F(QueryRunTest, AQueryWithoutAResultPageSaysWhyItFailed) {
  ASSERT_NE(LoadLanguageModule(), nullptr);
  auto words = [](unsigned id) {
    return std::string(LoadModuleString(GetLanguageModule(), id).c_str());
  };
  const std::string couldNotConnect = words(IDS_ENGINE_CONNECT_FAILED);
  const std::string timedOut = words(IDS_ENGINE_TIMED_OUT);
  ASSERT_FALSE(couldNotConnect.empty());
  zbtest::HttpTestServer gone;
  ASSERT_TRUE(gone.Start());
  const int closedPort = gone.Port();
  gone.Stop();
  // A proxy that asks for a user the engine does not give, and one that never says a word.
  zbtest::HttpTestProxy strictProxy("zbuser", "secret");
  ASSERT_TRUE(strictProxy.Start());
  zbtest::HttpTestServer silentProxy;
  ASSERT_TRUE(silentProxy.Start());
  silentProxy.SetFallback([](const HttpRequest&) {
    HttpResponse quiet = HttpResponse::Text("");
    quiet.stallAfter = 0;
    return quiet;
  });
  HttpResponse silent = HttpResponse::Text(ResultPage(0, 2, -1));
  silent.stallAfter = 0;
  HttpResponse cut = HttpResponse::Text(ResultPage(0, 3, -1));
  cut.truncateAfter = cut.Wire().find("<li>r0-1");
  HttpResponse dripping = HttpResponse::Text("<!--" + std::string(20000, 'x') + "-->" +
                                             ResultPage(0, 2, -1));
  dripping.pieceSize = 1;
  dripping.pieceDelayMs = 10;
  const HttpResponse page0 = HttpResponse::Text(ResultPage(0, 2, 1));
  const HttpResponse busy = HttpResponse::Text("busy", "text/html", 503);

  struct Case {
    const char* name;
    std::function<void(ScriptedEngine&)> arrange;  // the engine's way to its pages
    std::vector<HttpResponse> pages;
    int timeout;
    std::string failure;  // empty: the query was answered
    int endedEarly;
    int results;
  };
  const std::string self = server.Url("/search?q=#KEYWORDS#&page=0");
  auto direct = [](ScriptedEngine&) {};
  auto firstAt = [this](std::string url) {
    return [this, url](ScriptedEngine&) { Set(".genfirst", url); };
  };
  auto proxy = [](int port, const char* user, const char* password) {
    return [=](ScriptedEngine& e) { e.SetProxy(CInetAddress("127.0.0.1", port), user, password); };
  };
  const Case cases[] = {
      {"nothing listens at the engine's address",
       firstAt("http://127.0.0.1:" + std::to_string(closedPort) + "/search?q=#KEYWORDS#&page=0"),
       {page0}, 5, couldNotConnect, 0, 0},
      {"no address for the engine's host", firstAt("http://engine.invalid/search?q=#KEYWORDS#"),
       {page0}, 5, words(IDS_ENGINE_NO_ADDRESS), 0, 0},
      {"a proxy nothing listens at", proxy(closedPort, "", ""), {page0}, 5, couldNotConnect, 0, 0},
      {"a proxy that refuses the request", proxy(strictProxy.Port(), "", ""), {page0}, kPatient,
       "407 Proxy Authentication Required", 0, 0},
      {"a silent proxy", proxy(silentProxy.Port(), "", ""), {page0}, 5, timedOut, 0, 0},
      {"a server that accepts and never answers", direct, {silent}, 5, timedOut, 0, 0},
      {"a first page dripped past its bound",
       [this](ScriptedEngine& e) {
         e.pageBound = 100;
         ticks.StepEachRead(e.pageBound * SockletWaitStep() / 50);
       },
       {dripping}, 500, timedOut, 0, 0},
      {"503 for the first page", direct, {busy}, kPatient, "503 Service Unavailable", 0, 0},
      {"a connection cut inside the first page", direct, {cut}, kPatient,
       words(IDS_ENGINE_CONNECTION_FAILED), 0, 0},
      {"503 for the second page", direct, {page0, busy}, kPatient, "503 Service Unavailable", 1, 2},
      {"a silent second page", direct, {page0, silent}, kPatient, timedOut, 1, 2},
      {"an answer without results", direct, {HttpResponse::Text(ResultPage(0, 0, -1))}, kPatient,
       "", 0, 0},
      {"an answer of two pages", direct, {page0, HttpResponse::Text(ResultPage(1, 1, -1))},
       kPatient, "", 0, 3},
  };
  nettest::FakeNames names{std::vector<std::string>{}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Set(".genfirst", self);
    ticks.Freeze();
    Serve(c.pages);
    ScriptedEngine fresh;
    fresh.m_name = kName;
    Timeline clean;
    clean.Attach(fresh);
    c.arrange(fresh);
    EXPECT_EQ(fresh.RunQuery("blue widgets", 100, c.timeout), c.results);
    ticks.Freeze();
    EXPECT_EQ(std::string(fresh.m_queryFailure.c_str()), c.failure);
    EXPECT_EQ(fresh.m_queryEndedEarly, c.endedEarly);
    EXPECT_EQ(clean.LastData(kEngineQueryEnd), c.failure.empty() ? 1u : 0u);
    // A failed first page is never read as one without results.
    if (c.failure.size() > 0 && c.endedEarly == 0) {
      EXPECT_EQ(clean.Count(kEnginePageParsed), 0);
    }
  }
}

// Every answer that is no whole result page, as the first page and as the second. The first
// page's gives no result page at all; the second's ends the query early with the results of the
// first. Either way the broken page is not read (what it holds would stand for a rank the engine
// never gave) and nothing after it is asked for: a "not found" or "gone" too, as every page links
// to the next (a page no page promised is QueryNextPageTest's). Each broken page carries results
// and the link to the page after it, so reading it or following it shows.
TEST_F(QueryRunTest, AnAnswerThatIsNoWholePageEndsTheQueryThere) {
  ASSERT_NE(LoadLanguageModule(), nullptr);
  auto words = [](unsigned id) {
    return std::string(LoadModuleString(GetLanguageModule(), id).c_str());
  };
  const std::string connectionFailed = words(IDS_ENGINE_CONNECTION_FAILED);
  const std::string timedOut = words(IDS_ENGINE_TIMED_OUT);
  const std::string redirects = words(IDS_ENGINE_TOO_MANY_REDIRECTS);
  const std::string empty = words(IDS_ENGINE_EMPTY_ANSWER);
  ASSERT_FALSE(redirects.empty());
  ASSERT_FALSE(empty.empty());
  server.Route("/self", HttpResponse::Redirect("/self"));
  server.Route("/ping", HttpResponse::Redirect("/pong"));
  server.Route("/pong", HttpResponse::Redirect(server.Url("/ping")));

  // The page of index `index` as the hostile answer makes it; "" for a sound page.
  using Make = std::function<HttpResponse(int index)>;
  auto within = [](const char* mark, std::function<void(HttpResponse&, size_t)> fault) {
    return [=](int index) {
      HttpResponse page = HttpResponse::Text(ResultPage(index, 3, index + 1));
      fault(page, page.Wire().find(mark));
      return page;
    };
  };
  auto status = [](int code) {
    return [=](int index) {
      return HttpResponse::Text(ResultPage(index, 3, index + 1), "text/html", code);
    };
  };
  auto fixed = [](HttpResponse answer) { return [=](int) { return answer; }; };
  struct Case {
    const char* name;
    Make answer;
    int timeout;
    std::string failure;  // as the first page, so as the second: each page links to the next
  };
  const Case cases[] = {
      {"closed inside its body",
       within("<li>r", [](HttpResponse& r, size_t at) { r.truncateAfter = at + 20; }), kPatient,
       connectionFailed},
      {"reset inside its body",
       within("<li>r", [](HttpResponse& r, size_t at) { r.resetAfter = at + 20; }), kPatient,
       connectionFailed},
      {"no valid head", within("\r\n\r\n", [](HttpResponse& r, size_t at) { r.truncateAfter = at; }),
       kPatient, connectionFailed},
      {"silent after its head",
       within("\r\n\r\n", [](HttpResponse& r, size_t at) { r.stallAfter = at + 4; }), kPatient,
       timedOut},
      {"a redirect to itself", fixed(HttpResponse::Redirect("/self")), kPatient, redirects},
      {"redirects back and forth", fixed(HttpResponse::Redirect("/ping")), kPatient, redirects},
      {"no content", fixed(HttpResponse::Text("", "text/html", 204)), kPatient, empty},
      {"an empty body", fixed(HttpResponse::Text("")), kPatient, empty},
      {"an empty body up to the close",
       [](int) {
         HttpResponse r = HttpResponse::Text("");
         r.framing = HttpResponse::Body::Close;
         return r;
       },
       kPatient, empty},
      {"forbidden", status(403), kPatient, "403 Forbidden"},
      {"too many requests", status(429), kPatient, "429 Too Many Requests"},
      {"server error", status(500), kPatient, "500 Internal Server Error"},
      {"not found", status(404), kPatient, "404 Not Found"},
      {"gone", status(410), kPatient, "410 Gone"},
  };
  for (const Case& c : cases) {
    for (int broken = 0; broken < 2; ++broken) {
      SCOPED_TRACE(std::string(c.name) + (broken == 0 ? ", first page" : ", second page"));
      std::vector<HttpResponse> chain;
      for (int i = 0; i < 4; ++i)
        chain.push_back(i == broken ? c.answer(i) : HttpResponse::Text(ResultPage(i, 2, i + 1)));
      Serve(chain);
      server.ClearRequests();
      ScriptedEngine fresh;
      fresh.m_name = kName;
      Timeline clean;
      clean.Attach(fresh);
      const int results = fresh.RunQuery("blue widgets", 100, c.timeout);

      EXPECT_EQ(std::string(fresh.m_queryFailure.c_str()), c.failure);
      EXPECT_EQ(fresh.m_queryEndedEarly, broken > 0);
      EXPECT_EQ(clean.LastData(kEngineQueryEnd), 0u);
      // Only the whole pages before the broken one are read.
      EXPECT_EQ(results, 2 * broken);
      EXPECT_EQ(static_cast<int>(fresh.parsed.size()), broken);
      int lastAsked = -1;
      for (const HttpRequest& request : server.Requests())
        if (request.Path() == "/search")
          lastAsked = std::max(lastAsked, atoi(Field(request.Query(), "page").c_str()));
      EXPECT_EQ(lastAsked, broken);
    }
  }
}

// The whole query's time runs out after a whole page: the query keeps the page's results and
// says it timed out, unless that page gave all the results it asked for. The time is used up on
// the test's clock, after the first page is read or in the pause before the second.
TEST_F(QueryRunTest, TheQuerysTimeUsedUpAfterAWholePageEndsItEarlyUnlessTheQueryIsFilled) {
  ASSERT_NE(LoadLanguageModule(), nullptr);
  const std::string timedOut = LoadModuleString(GetLanguageModule(), IDS_ENGINE_TIMED_OUT).c_str();
  const uint64_t queryBound = static_cast<uint64_t>(CSearchEngine::PageTransferSecondsFor(kPatient)) *
                              CSearchEngine::kQueryPageBounds * SockletWaitStep();
  const struct {
    const char* name;
    bool inThePause;  // else as soon as the first page is read
    int maxResults;
    std::string failure;
    bool paused;
  } cases[] = {
      {"after the page", false, 100, timedOut, false},
      {"in the pause", true, 100, timedOut, true},
      {"after the page that filled the query", false, 3, "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ServeChain({3, 3, 3});
    server.ClearRequests();
    ScriptedEngine fresh;
    fresh.m_name = kName;
    Timeline clean;
    clean.Attach(fresh);
    bool moved = false;
    auto useUpTheTime = [&] {
      if (!moved) ticks.Advance(queryBound + 1);
      moved = true;
    };
    clean.onEvent = [&](int code) {
      if (code == kEnginePageParsed && !c.inThePause) useUpTheTime();
    };
    clean.afterSlice = [&](unsigned long) {
      if (c.inThePause) useUpTheTime();
    };
    EXPECT_EQ(fresh.RunQuery("blue widgets", c.maxResults, kPatient), 3);
    EXPECT_TRUE(moved);
    EXPECT_EQ(std::string(fresh.m_queryFailure.c_str()), c.failure);
    EXPECT_EQ(fresh.m_queryEndedEarly, !c.failure.empty());
    EXPECT_EQ(server.RequestCount(), 1u);
    EXPECT_EQ(clean.Pauses().empty(), !c.paused);
  }
}

TEST_F(QueryRunTest, ATimedOutFurtherPageEndsTheLoopAndKeepsTheResults) {
  ServeChain({2, 2});
  {
    std::lock_guard<std::mutex> hold(pagesMutex);
    // Far beyond the time-out of two seconds, which a loaded machine still serves the first
    // page within; the server's stop ends the wait.
    pages[1].delayMs = 60000;
  }
  EXPECT_EQ(Run(), 2);
  EXPECT_GE(timeline.Count(kEngineTimeout), 1);
  EXPECT_EQ(timeline.Steps(), Query({Page(2)}));
  EXPECT_EQ(timeline.LastData(kEngineQueryEnd), 0u);
}

// An engine that trickles its page a byte at a time is never quiet for a time-out, but the
// page's fetch is bounded as a whole: the query ends with what the earlier pages gave. The
// time-out is long (ten seconds), so that a busy machine still serves the first page in time;
// the page bound is measured on the test's clock, which stands still for the first page and
// then moves on a fiftieth of the bound each time the engine looks at it, so the trickled page
// is cut after some fifty of the engine's steps.
TEST_F(QueryRunTest, APageTrickledAByteAtATimeEndsTheQuery) {
  ServeChain({2, 2});
  {
    std::lock_guard<std::mutex> hold(pagesMutex);
    // The padding first: what comes of the page within its bound holds no result.
    pages[1].body.insert(0, "<!--" + std::string(20000, 'x') + "-->");
    pages[1].pieceSize = 1;
    pages[1].pieceDelayMs = 10;  // half a wait step; unbounded, the page would take minutes
  }
  engine.pageBound = 100;
  timeline.onEvent = [this](int code) {
    if (code == kEnginePageFetched) ticks.StepEachRead(engine.pageBound * SockletWaitStep() / 50);
  };
  EXPECT_EQ(Run(100, 500), 2);
  EXPECT_GE(timeline.Count(kEngineTimeout), 1);
  EXPECT_EQ(timeline.LastData(kEngineQueryEnd), 0u);
  EXPECT_EQ(server.RequestCount(), 2u);
}

// A further page that gives a result and the link to the next page and then trickles is cut at
// its bound; what came of it is not read, the engine is asked no more (the next page would
// trickle as well, and every page of the chain would cost a whole bound), and the query says it
// ended early. (A first page cut so is no answer at all: AQueryWithoutAResultPageSaysWhyItFailed.)
// The bound is measured on the test's clock, which starts to move once the server answers the
// second request: a two-hundredth of the bound each time the engine looks at it.
TEST_F(QueryRunTest, APageCutAtItsBoundIsTheQuerysLast) {
  ASSERT_NE(LoadLanguageModule(), nullptr);
  std::vector<HttpResponse> chain = {HttpResponse::Text(ResultPage(0, 1, 1))};
  for (int i = 1; i < 4; ++i) {
    HttpResponse page = HttpResponse::Text(ResultPage(i, 1, i + 1) + "<!--" +
                                           std::string(20000, 'x') + "-->");
    page.firstPiece = page.Wire().find("<!--");  // the result and the link come at once
    page.pieceSize = 1;
    page.pieceDelayMs = 10;
    chain.push_back(page);
  }
  Serve(chain);
  engine.pageBound = 50;
  server.Route("/search", [this, chain](const HttpRequest& request) {
    size_t index = static_cast<size_t>(atoi(Field(request.Query(), "page").c_str()));
    if (index > 0) ticks.StepEachRead(engine.pageBound * SockletWaitStep() / 200);
    return index < chain.size() ? chain[index] : HttpResponse::Text("", "text/html", 404);
  });
  EXPECT_EQ(Run(100, 500), 1);
  EXPECT_EQ(server.RequestCount(), 2u);
  EXPECT_GE(timeline.Count(kEngineTimeout), 1);
  EXPECT_EQ(timeline.Steps(), Query({Page(1)}));
  EXPECT_TRUE(engine.m_queryEndedEarly);
  EXPECT_EQ(std::string(engine.m_queryFailure.c_str()),
            LoadModuleString(GetLanguageModule(), IDS_ENGINE_TIMED_OUT).c_str());
}

// Pages that each come just within their bound must not hold the run for pages times the
// bound: the whole query, pauses included, ends after kQueryPageBounds page bounds. The bounds
// are measured on the test's clock: the server moves it on nine tenths of a page bound before
// each page, and each pause moves it on as long as the pause lasts (one to three seconds, a
// twelfth to a quarter of a page bound). So the query ends after three or four of the chain's
// 100 pages, the last of which is cut or never asked for, however fast the machine serves them.
TEST_F(QueryRunTest, TheWholeQueryIsBounded) {
  constexpr int chainLength = 100;
  const uint64_t pageBoundMs =
      static_cast<uint64_t>(CSearchEngine::PageTransferSecondsFor(kPatient)) * SockletWaitStep();
  server.Route("/search", [this, pageBoundMs](const HttpRequest& request) {
    int index = atoi(Field(request.Query(), "page").c_str());
    ticks.Advance(pageBoundMs * 9 / 10);
    return HttpResponse::Text(ResultPage(index, 1, index + 1 < chainLength ? index + 1 : -1));
  });
  unsigned long sleptBefore = 0;
  timeline.afterSlice = [this, &sleptBefore](unsigned long slept) {
    ticks.Advance(slept - sleptBefore);
    sleptBefore = slept;
  };
  const int bounds = CSearchEngine::kQueryPageBounds;
  int32_t results = Run(999);
  EXPECT_GE(results, bounds - 1);
  EXPECT_LE(results, bounds);
  EXPECT_LE(server.RequestCount(), static_cast<size_t>(bounds + 1));
  EXPECT_GE(timeline.Pauses().size(), static_cast<size_t>(bounds - 2));
}

// A whole page of junk is an answer and is read for what it holds; a page that breaks off is
// none, and ends the query early without being read.
TEST_F(QueryRunTest, DamagedPagesAreParsedForWhatTheyHoldAndCutOnesNot) {
  ASSERT_NE(LoadLanguageModule(), nullptr);
  HttpResponse junk = HttpResponse::Text("\x01\x02<li\x7f>><<</ul></li<li>");
  HttpResponse cut = HttpResponse::Text(ResultPage(2, 3, 3));
  cut.truncateAfter = cut.Wire().find("<li>r2-2");  // the connection drops inside the page
  Serve({HttpResponse::Text(ResultPage(0, 1, 1)), junk, cut, HttpResponse::Text(ResultPage(3, 1, -1))});
  Set(".gennext", server.Url("/search?q=#KEYWORDS#&page=#TOTALPAGES#"));
  EXPECT_EQ(Run(), 2);
  EXPECT_EQ(engine.parsed.size(), 2u);
  EXPECT_EQ(timeline.Steps(), Query({Page(1), Page(1)}));
  EXPECT_EQ(server.RequestCount(), 3u);
  EXPECT_TRUE(engine.m_queryEndedEarly);
  EXPECT_EQ(std::string(engine.m_queryFailure.c_str()),
            LoadModuleString(GetLanguageModule(), IDS_ENGINE_CONNECTION_FAILED).c_str());
}

TEST_F(QueryRunTest, PausesHonourTheEnginesSpacing) {
  Set(".msbetweenrequests", "250");
  ServeChain({1, 1, 1});
  EXPECT_EQ(Run(), 3);
  std::vector<unsigned long> pauses = timeline.Pauses();
  ASSERT_EQ(pauses.size(), 2u);
  for (unsigned long pause : pauses) {
    EXPECT_GE(pause, 1250u);
    EXPECT_LT(pause, 3250u);
  }

  // Zero or a negative spacing adds nothing.
  for (const char* spacing : {"0", "-500", "soon"}) {
    SCOPED_TRACE(spacing);
    Set(".msbetweenrequests", spacing);
    ScriptedEngine fresh;
    fresh.m_name = kName;
    Timeline clean;
    clean.Attach(fresh);
    EXPECT_EQ(fresh.RunQuery("blue widgets", 100, kPatient), 3);
    for (unsigned long pause : clean.Pauses()) EXPECT_LT(pause, 3000u);
  }
}

// A stop must end a query within about a second, also while it pauses between two pages. The
// run stops an engine by answering false to its next event (or by aborting it from another
// thread); either way no further page may be fetched.
TEST_F(QueryRunTest, AStopDuringAPauseEndsTheQueryWithinASlice) {
  ServeChain({2, 2, 2});
  // Half a second into the first pause, the user presses Stop.
  timeline.afterSlice = [this](unsigned long slept) {
    if (slept >= 500) timeline.runStop = true;
  };
  EXPECT_EQ(Run(), 2);
  EXPECT_EQ(server.RequestCount(), 1u);
  EXPECT_LE(timeline.Slept(), 500u + 250u);
  EXPECT_EQ(timeline.Steps(), Query({Page(2)}));
}

TEST_F(QueryRunTest, AStopFromAnotherThreadEndsThePauseAtOnce) {
  const struct {
    const char* name;
    std::function<void(CSearchEngine&)> stop;
  } cases[] = {
      {"abort", [](CSearchEngine& e) { e.Abort(); }},
      {"stop flag", [](CSearchEngine& e) { e.SetStop(true); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ServeChain({2, 2, 2});
    server.ClearRequests();
    ScriptedEngine fresh;
    fresh.m_name = kName;
    Timeline clean;
    clean.Attach(fresh);
    // The first slice of the pause waits until the other thread has stopped the engine, so the
    // stop comes in the pause however the two threads are scheduled.
    HANDLE inPause = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    HANDLE stopped = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    clean.afterSlice = [inPause, stopped](unsigned long) {
      SetEvent(inPause);
      WaitForSingleObject(stopped, 10000);
    };
    std::atomic<unsigned long> sleptAtStop{0};
    std::thread stopper([&] {
      WaitForSingleObject(inPause, 10000);
      c.stop(fresh);
      sleptAtStop = clean.Slept();
      SetEvent(stopped);
    });
    EXPECT_EQ(fresh.RunQuery("blue widgets", 100, kPatient), 2);
    stopper.join();
    CloseHandle(inPause);
    CloseHandle(stopped);
    EXPECT_EQ(server.RequestCount(), 1u);
    // The slice under way when the stop came is the last one slept.
    EXPECT_LE(clean.Slept(), sleptAtStop + 250u);
  }
}

// The second page would come after a minute and the time-out is ten seconds: only the abort
// can end its fetch without a time-out, however late the other thread gets to it.
TEST_F(QueryRunTest, AStopDuringAFetchEndsTheQuery) {
  ServeChain({2, 2});
  {
    std::lock_guard<std::mutex> hold(pagesMutex);
    pages[1].delayMs = 60000;
  }
  std::thread stopper([&] {
    server.WaitForRequests(2, 60000);
    engine.Abort();
  });
  EXPECT_EQ(Run(100, 500), 2);
  stopper.join();
  EXPECT_GE(timeline.Count(kEngineAbort), 1);
  EXPECT_EQ(timeline.Count(kEngineTimeout), 0);
  EXPECT_EQ(timeline.Steps(), Query({Page(2)}));
  // A stop is the user's wish, not a failure of the engine.
  EXPECT_EQ(std::string(engine.m_queryFailure.c_str()), "");
  EXPECT_FALSE(engine.m_queryEndedEarly);
}

TEST_F(QueryRunTest, AnAbortWhileParsingEndsTheLoopAfterThatPage) {
  // As with "stop when the site is found": the run answers false to a result event.
  ServeChain({3, 3});
  timeline.onEvent = [this](int code) {
    if (code == kEngineResultFound) timeline.runStop = true;
  };
  EXPECT_EQ(Run(), 3);
  EXPECT_EQ(server.RequestCount(), 1u);
  EXPECT_TRUE(timeline.Pauses().empty());
  EXPECT_EQ(timeline.Steps(), Query({Page(3)}));
}

TEST_F(QueryRunTest, AQueryStoppedBeforeItBeganFetchesNothing) {
  ServeChain({3});
  timeline.runStop = true;  // the query start event already finds the run stopped
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(timeline.Count(kEngineResolving), 0);  // not even a connect was tried
  EXPECT_EQ(server.RequestCount(), 0u);
  EXPECT_EQ(timeline.Steps(), Query({}));
}

TEST_F(QueryRunTest, AnEngineWithoutASearchRequestAsksNothing) {
  // A directory that only takes submissions: its home page is no result page.
  server.Route("/home", HttpResponse::Text(ResultPage(0, 3, -1)));
  Set(".homepage", server.Url("/home"));
  Set(".openhomepagefirst", "1");
  Set(".genfirst", "");
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(server.RequestCount(), 1u);
  EXPECT_EQ(timeline.Steps(), Query({}));
}

TEST_F(QueryRunTest, RedirectsAreFollowedToTheResults) {
  ServeChain({2, 1});
  // The search is a POST that the engine sends on, twice, to its result page.
  server.Route("/query", HttpResponse::Redirect("/hop?x=1"));
  server.Route("/hop", HttpResponse::Redirect(server.Url("/search?q=blue&page=0")));
  Set(".genfirst", "post " + server.Url("/query?q=#KEYWORDS#"));
  EXPECT_EQ(Run(), 3);
  std::vector<HttpRequest> requests = server.Requests();
  ASSERT_EQ(requests.size(), 4u);
  EXPECT_EQ(requests[0].method, "POST");
  EXPECT_EQ(requests[0].body, "q=blue+widgets");
  EXPECT_EQ(requests[2].target, "/search?q=blue&page=0");
  // The next link resolves against the page the redirects ended on.
  EXPECT_EQ(requests[3].target, "/search?q=x&page=1");
  EXPECT_EQ(timeline.Steps(), Query({Page(2), Page(1)}));
}

TEST_F(QueryRunTest, MetaRefreshesAreFollowedOnceWhenTheEngineAsks) {
  const std::string results = ResultPage(0, 2, -1);
  server.Route("/results", HttpResponse::Text(results));
  const std::string absolute = server.Url("/results?from=refresh");
  const struct {
    const char* name;
    std::string tag;
  } cases[] = {
      {"plain", "<meta http-equiv=\"refresh\" content=\"0;URL=" + absolute + "\">"},
      {"blank after the delay",
       "<meta http-equiv=\"refresh\" content=\"0; URL=" + absolute + "\">"},
      {"lower case", "<META HTTP-EQUIV=\"Refresh\" CONTENT=\"0; url=" + absolute + "\">"},
      {"quoted address", "<meta http-equiv=\"refresh\" content=\"0; URL='" + absolute + "'\">"},
      {"unquoted", "<meta http-equiv=refresh content=0;url=" + absolute + ">"},
      {"delayed", "<meta http-equiv=\"refresh\" content=\"3;URL=" + absolute + "\">"},
      {"relative", "<meta http-equiv=\"refresh\" content=\"0;URL=/results?from=refresh\">"},
  };
  Set(".followmetarefresh", "1");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string refreshPage = "<html><head>" + c.tag + "</head><body>Searching...</body></html>";
    Serve({HttpResponse::Text(refreshPage)});
    server.ClearRequests();
    ScriptedEngine fresh;
    fresh.m_name = kName;
    Timeline clean;
    clean.Attach(fresh);
    EXPECT_EQ(fresh.RunQuery("blue widgets", 100, kPatient), 2);
    ASSERT_EQ(server.RequestCount(), 2u);
    EXPECT_EQ(server.Requests()[1].target, "/results?from=refresh");
    // 11014 shows the page as it came; the parser reads the page it refreshed to.
    EXPECT_EQ(clean.FetchedPages(), std::vector<std::string>{refreshPage});
    EXPECT_EQ(fresh.parsed, std::vector<std::string>{results});
  }

  // Without the key the refresh page itself is read; a refresh to a missing page leaves no
  // result page: nothing is read, and the query failed.
  Set(".followmetarefresh", "0");
  std::string refreshPage = "<meta http-equiv=\"refresh\" content=\"0;URL=" + absolute + "\">";
  Serve({HttpResponse::Text(refreshPage)});
  ScriptedEngine plain;
  plain.m_name = kName;
  EXPECT_EQ(plain.RunQuery("blue widgets", 100, kPatient), 0);
  EXPECT_EQ(plain.parsed, std::vector<std::string>{refreshPage});

  Set(".followmetarefresh", "1");
  Serve({HttpResponse::Text("<meta http-equiv=\"refresh\" content=\"0;URL=/nowhere\">")});
  ScriptedEngine missing;
  missing.m_name = kName;
  EXPECT_EQ(missing.RunQuery("blue widgets", 100, kPatient), 0);
  EXPECT_TRUE(missing.parsed.empty());
  EXPECT_EQ(std::string(missing.m_queryFailure.c_str()), "404 Not Found");
}

TEST_F(QueryRunTest, HomePageFirstAndTheEnginesRequestSettings) {
  // The home page sets a cookie that the search needs; the engine asks over HTTP/1.1.
  server.Route("/home", HttpResponse::Text("<p>home</p>").Header("Set-Cookie", "sid=42; path=/"));
  Set(".homepage", server.Url("/home"));
  Set(".openhomepagefirst", "1");
  Set(".httpversion", " HTTP/1.1");
  ServeChain({1, 1});
  EXPECT_EQ(Run(), 2);
  std::vector<HttpRequest> requests = server.Requests();
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_EQ(requests[0].target, "/home");
  EXPECT_NE(requests[1].Header("Cookie").find("sid=42"), std::string::npos);
  for (const HttpRequest& request : requests) EXPECT_EQ(request.version, "HTTP/1.1");
  // The home page is no result page.
  EXPECT_EQ(timeline.Steps(), Query({Page(1), Page(1)}));

  // A form marker for the first request also brings the home page first; "UTF-8" engines speak
  // as one of the newer browsers.
  const struct {
    const char* key;
    const char* value;
    bool homePage;
  } cases[] = {
      {".openhomepagefirst", "0", false},
      {".openhomepagefirst", "2", false},
      {".first_formstart", "<form", true},
  };
  Set(".charset", "UTF-8");
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.key) + "=" + c.value);
    Set(".openhomepagefirst", "0");
    Set(".first_formstart", "");
    Set(c.key, c.value);
    server.ClearRequests();
    ScriptedEngine fresh;
    fresh.m_name = kName;
    EXPECT_EQ(fresh.RunQuery("blue widgets", 100, kPatient), 2);
    std::vector<HttpRequest> seen = server.Requests();
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen[0].target == "/home", c.homePage);
    std::string agent = seen.back().Header("User-Agent");
    bool newer = false;
    for (int i = CSockHttpClient::kBrowserCount - 7; i < CSockHttpClient::kBrowserCount; ++i)
      newer = newer || agent == CSockHttpClient::kBrowserAgents[i];
    EXPECT_TRUE(newer) << agent;
  }
}

// An engine whose search form comes from its home page has no search without that page: a home
// page that is no answer fails the query with its reason, and no search goes out. One that only
// wants the home page's cookies still searches.
TEST_F(QueryRunTest, AHomePageThatIsNoAnswerFailsTheQueryThatNeedsItsForm) {
  ASSERT_NE(LoadLanguageModule(), nullptr);
  const std::string empty = LoadModuleString(GetLanguageModule(), IDS_ENGINE_EMPTY_ANSWER).c_str();
  Set(".homepage", server.Url("/home"));
  ServeChain({2});
  const struct {
    const char* name;
    HttpResponse home;
    const char* key;  // what brings the home page first
    std::string failure;
    size_t searches;
  } cases[] = {
      {"busy, form wanted", HttpResponse::Text("busy", "text/html", 503), ".first_formstart",
       "503 Service Unavailable", 0},
      {"empty, form wanted", HttpResponse::Text(""), ".first_formstart", empty, 0},
      {"busy, cookies wanted", HttpResponse::Text("busy", "text/html", 503), ".openhomepagefirst",
       "", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Set(".first_formstart", "");
    Set(".openhomepagefirst", "0");
    Set(c.key, std::string(c.key) == ".first_formstart" ? "<form" : "1");
    server.Route("/home", c.home);
    server.ClearRequests();
    ScriptedEngine fresh;
    fresh.m_name = kName;
    fresh.RunQuery("blue widgets", 100, kPatient);
    EXPECT_EQ(std::string(fresh.m_queryFailure.c_str()), c.failure);
    EXPECT_FALSE(fresh.m_queryEndedEarly);
    size_t searches = 0;
    for (const HttpRequest& request : server.Requests()) searches += request.Path() == "/search";
    EXPECT_EQ(searches, c.searches);
  }
}

TEST_F(QueryRunTest, TheFirstRequestsGoToTheEnginesOwnAddress) {
  // The engine's host name is unknown to the name service; its address is in the definition.
  // Dotless names with a port, localhost among them, are hosts as much as dotted ones.
  nettest::FakeNames names({});
  server.Route("/home", HttpResponse::Text("<p>home</p>"));
  for (const char* name : {"search.zb-engine.test", "localhost", "enginebox"}) {
    SCOPED_TRACE(name);
    std::string host = name + (":" + std::to_string(server.Port()));
    Set(".homepage", "http://" + host + "/home");
    Set(".openhomepagefirst", "1");
    Set(".genfirst", "http://" + host + "/search?q=#KEYWORDS#&page=0");
    Set(".genfirst_iaddr", server.Address());
    ServeChain({1, 1});
    server.ClearRequests();
    ScriptedEngine fresh;
    fresh.m_name = kName;
    EXPECT_EQ(fresh.RunQuery("blue widgets", 100, kPatient), 2);
    std::vector<HttpRequest> requests = server.Requests();
    ASSERT_EQ(requests.size(), 3u);
    for (const HttpRequest& request : requests) EXPECT_EQ(request.Header("Host"), host);
    EXPECT_EQ(requests[1].Path(), "/search");
  }
}

TEST_F(QueryRunTest, ADumpingRunReadsThreePagesAndLogsThem) {
  enginetest::TempFolder folder;
  SetDebugOptions(folder.File("").c_str());
  Set(".homepage", server.Url("/home"));
  Set(".openhomepagefirst", "1");
  server.Route("/home", HttpResponse::Text("<p>home page</p>"));
  ScriptedEngine dumping;  // takes the debug flag when made
  dumping.m_name = kName;
  ServeChain({3, 0, 2, 4, 4});
  EXPECT_EQ(dumping.RunQuery("blue widgets", 100, kPatient), 5);
  EXPECT_EQ(dumping.parsed.size(), 3u);

  auto read = [&](const std::string& name) {
    CLibString text;
    text.ReadFromFile(folder.File(std::string(kName) + name).c_str());
    return std::string(text.c_str());
  };
  EXPECT_EQ(read(".ResultsPerPage.txt"), "3;0;2");
  EXPECT_EQ(read(".homepage.htm"), "<p>home page</p>");
  EXPECT_EQ(read(".GenerateNext.1.txt"), "get " + server.Url("/search?q=x&page=1"));
  EXPECT_EQ(read(".GenerateNext.3.txt"), "get " + server.Url("/search?q=x&page=3"));
}

TEST(SendForm, TakesTheMethodFromTheRequestOrTheCaller) {
  nettest::ShortWaits waits;
  zbtest::HttpTestServer server;
  ASSERT_TRUE(server.Start());
  server.Route("/form", [](const HttpRequest& r) { return HttpResponse::Text(r.method); });
  const struct {
    std::string request;
    const char* method;
    const char* sent;
    const char* target;
    const char* body;
  } cases[] = {
      {"post " + server.Url("/form?a=1&b=2"), nullptr, "POST", "/form", "a=1&b=2"},
      {"POST " + server.Url("/form?a=1"), nullptr, "POST", "/form", "a=1"},
      {"get " + server.Url("/form?a=1"), nullptr, "GET", "/form?a=1", ""},
      {server.Url("/form?a=1"), nullptr, "GET", "/form?a=1", ""},
      // With a method of the caller's, the request is a bare address.
      {server.Url("/form?a=1"), "POST", "POST", "/form", "a=1"},
      {server.Url("/form?a=1"), "Get", "GET", "/form?a=1", ""},
      // Line ends inside a request built from a definition value are no part of it.
      {"post " + server.Url("/form?a=1\r\n&b=2\n"), nullptr, "POST", "/form", "a=1&b=2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.request);
    server.ClearRequests();
    CSearchEngine engine;
    CLibString page;
    CLibString returned = engine.SendForm(page, c.request.c_str(), c.method, CLibString());
    EXPECT_EQ(std::string(page.c_str()), c.sent);
    EXPECT_EQ(std::string(returned.c_str()), c.sent);
    ASSERT_EQ(server.RequestCount(), 1u);
    EXPECT_EQ(server.LastRequest().method, c.sent);
    EXPECT_EQ(server.LastRequest().target, c.target);
    EXPECT_EQ(server.LastRequest().body, c.body);
  }

  // A failure gives an empty page.
  server.Route("/form", HttpResponse::Text("denied", "text/plain", 403));
  CSearchEngine engine;
  CLibString page = "old";
  EXPECT_EQ(std::string(engine.SendForm(page, server.Url("/form").c_str(), nullptr, "").c_str()),
            "");
  EXPECT_EQ(std::string(page.c_str()), "");
}

}  // namespace
