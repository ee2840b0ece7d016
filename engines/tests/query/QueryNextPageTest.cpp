// A "not found" or "gone" on a further result page, read by the engine's own parser from a
// loopback server: where the page before said that more results follow (a next link, the
// next-page marker in a pager link that leads somewhere, or the Next form that the next request
// sends back) it is a failure that ends the query early; where the query asked a page on its
// template's guess alone, it is the end of the results. Nothing is asked after it either way.
#include <windows.h>

#include <mutex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engines/db/SearchEngine.h"
#include "engines/tests/EngineKeysFixture.h"
#include "engines/tests/query/QueryTimeline.h"
#include "foundation/tests/net/NetTestSupport.h"
#include "tests/servers/HttpTestServer.h"

namespace {

using zbtest::HttpRequest;
using zbtest::HttpResponse;

constexpr int kPerPage = 3;

// A result page of index i: kPerPage results, then the pager as the case writes it.
std::string Results(int index, const std::string& pager) {
  std::string page = "<html><body><ol>";
  for (int i = 0; i < kPerPage; ++i)
    page += "<li>r" + std::to_string(index) + "-" + std::to_string(i) + "</li>";
  return page + "</ol>" + pager + "</body></html>";
}

std::string LinkTo(int index, const std::string& text) {
  return "<div class=\"pager\"><a href=\"/search?q=x&page=" + std::to_string(index) + "\">" +
         text + "</a></div>";
}

// The value of a field of a query text, empty when absent.
std::string Field(const std::string& query, const std::string& name) {
  size_t at = ("&" + query).find("&" + name + "=");
  if (at == std::string::npos) return std::string();
  size_t start = at + name.size() + 1;
  return query.substr(start, query.find('&', start) - start);
}

class QueryNextPageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server.Start());
    // Pages by index; past the list, the status of the case.
    server.Route("/search", [this](const HttpRequest& request) {
      std::lock_guard<std::mutex> hold(mutex);
      std::string page = Field(request.Query(), "page");
      size_t index = page.empty() ? pages.size() : static_cast<size_t>(atoi(page.c_str()));
      if (index < pages.size()) return HttpResponse::Text(pages[index]);
      return HttpResponse::Text("<h1>No such page</h1>", "text/html", missing);
    });
    server.Route("/gone", [this](const HttpRequest&) {
      std::lock_guard<std::mutex> hold(mutex);
      return HttpResponse::Text("<h1>No such page</h1>", "text/html", missing);
    });
  }

  nettest::ShortWaits waits;
  nettest::TestTicks ticks;  // no bound of a page or the query cuts a slow machine's pages
  zbtest::HttpTestServer server;
  std::mutex mutex;
  std::vector<std::string> pages;
  int missing = 404;
};

TEST_F(QueryNextPageTest, ANotFoundEndsTheResultsOnlyWhereNoPageSaidThereIsMore) {
  const std::string byLink = "#NEXTURL#";
  const std::string byTemplate = server.Url("/search?q=#KEYWORDS#&page=#TOTALPAGES#");
  const std::string nextForm =
      "<div class=\"next\"><form action=\"/search\"><input type=\"hidden\" name=\"q\" "
      "value=\"x\"><input type=\"hidden\" name=\"page\" value=\"1\"><input type=\"submit\" "
      "value=\"Next\"></form></div>";
  const std::string refreshToGone =
      "<html><head><meta http-equiv=\"refresh\" content=\"0;URL=/gone\"></head></html>";
  struct Case {
    const char* name;
    std::string next;    // .gennext
    const char* marker;  // .nextpagemarker1
    std::vector<std::string> pages;
    int missing;          // the status of a page past them
    bool followRefresh;
    const char* failure;  // "" for the end of the results
    int results;
    int requests;  // every one, the missing page last
    const char* formStart = "";  // .formstart, for a next request that sends the page's form
  };
  const Case cases[] = {
      // The page's next link leads nowhere: the engine's own word that more follow fails.
      {"a next link, its page not found", byLink, "Next", {Results(0, LinkTo(1, "Next"))}, 404,
       false, "404 Not Found", 3, 2},
      {"a next link, its page gone", byLink, "Next", {Results(0, LinkTo(1, "Next"))}, 410, false,
       "410 Gone", 3, 2},
      {"a pager link counting the next results, its page gone", byLink, "[#TOTALRESULTS+1#-",
       {Results(0, LinkTo(1, "[4-6]"))}, 410, false, "410 Gone", 3, 2},
      {"a later page's next link, its page not found", byLink, "Next",
       {Results(0, LinkTo(1, "Next")), Results(1, LinkTo(2, "Next"))}, 404, false,
       "404 Not Found", 6, 3},
      // The template asks, but the page's marker stood in a pager link: more follow.
      {"the marker in a link, the template's page not found", byTemplate, "Next",
       {Results(0, LinkTo(1, "Next"))}, 404, false, "404 Not Found", 3, 2},
      {"the marker in a script link, the template's page gone", byTemplate, "Next",
       {Results(0, "<a href=\"javascript:more()\">Next</a>")}, 410, false, "410 Gone", 3, 2},
      // The page holds the form that the next request sends back: its Next button.
      {"the page's Next form, its page not found", "#FORMNEXT#", "", {Results(0, nextForm)}, 404,
       false, "404 Not Found", 3, 2, "<div class=\"next\">"},
      {"the page's Next form, its page gone", "#FORMNEXT#", "", {Results(0, nextForm)}, 410,
       false, "410 Gone", 3, 2, "<div class=\"next\">"},
      // A page the link gave that refreshes to one not there.
      {"a linked page refreshing to a missing page", byLink, "Next",
       {Results(0, LinkTo(1, "Next")), refreshToGone}, 404, true, "404 Not Found", 3, 3},
      // The template walked past the last page, which said nothing of more.
      {"a template past the last page, not found", byTemplate, "Next",
       {Results(0, ""), Results(1, "")}, 404, false, "", 6, 3},
      {"a template past the last page, gone", byTemplate, "Next", {Results(0, "")}, 410, false,
       "", 3, 2},
      {"a template without a marker", byTemplate, "", {Results(0, LinkTo(1, "Next"))}, 404,
       false, "", 3, 2},
      {"the marker as text, not in a link", byTemplate, "Next",
       {Results(0, "<span class=\"off\">Next</span>")}, 404, false, "", 3, 2},
      {"the marker as text after a link", byTemplate, "Next",
       {Results(0, "<a href=\"/help\">Help</a> <span class=\"off\">Next</span>")}, 404, false,
       "", 3, 2},
      // A greyed "Next" drawn as an anchor that leads nowhere promises nothing.
      {"the marker in an anchor without an address", byTemplate, "Next",
       {Results(0, "<a class=\"off\">Next page</a>")}, 404, false, "", 3, 2},
      {"the marker in an anchor to this page", byTemplate, "Next",
       {Results(0, "<a href=\"#\">Next page</a>")}, 410, false, "", 3, 2},
      {"a link to this page, the next link after it not found", byLink, "Next",
       {Results(0, "<a href=\"#top\">Next</a> " + LinkTo(1, "Next"))}, 404, false,
       "404 Not Found", 3, 2},
      // Without the form on the page its request is a guess, as a template's.
      {"the last page without the Next form", "#FORMNEXT#", "", {Results(0, "")}, 404, false, "",
       3, 2, "<div class=\"next\">"},
      // What a page said holds for the page after it only.
      {"the marker on the page before the last only", byTemplate, "Next",
       {Results(0, LinkTo(1, "Next")), Results(1, "")}, 404, false, "", 6, 3},
      // A refresh belongs to the page that carries it, as a redirect would.
      {"a template's page refreshing to a missing page", byTemplate, "Next",
       {Results(0, ""), refreshToGone}, 404, true, "", 3, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    {
      std::lock_guard<std::mutex> hold(mutex);
      pages = c.pages;
      missing = c.missing;
    }
    server.ClearRequests();
    enginetest::DefinedEngine defined("Next Page Engine");
    defined.Set(".genfirst", server.Url("/search?q=#KEYWORDS#&page=0"));
    defined.Set(".gennext", c.next);
    defined.Set(".startmarker1", "<li>");
    defined.Set(".stopmarker1", "</li>");
    if (*c.marker) defined.Set(".nextpagemarker1", c.marker);
    if (*c.formStart) defined.Set(".formstart", c.formStart);
    if (c.followRefresh) defined.Set(".followmetarefresh", "1");
    enginetest::Timeline timeline;  // the pauses counted, not slept
    timeline.Attach(defined.engine);

    EXPECT_EQ(defined.engine.RunQuery("blue widgets", 100, nettest::kPatientSteps), c.results);
    const std::string failure = c.failure;
    EXPECT_EQ(std::string(defined.engine.m_queryFailure.c_str()), failure);
    // Ended early: the pages read are no whole answer, and the run keeps the record from before.
    EXPECT_EQ(defined.engine.m_queryEndedEarly, !failure.empty());
    EXPECT_EQ(timeline.LastData(kEngineQueryEnd), failure.empty() ? 1u : 0u);
    EXPECT_EQ(static_cast<int>(server.RequestCount()), c.requests);
  }
}

}  // namespace
