/*
 * Tests a fake search-engine HTTP server by talking to it over raw sockets, as the engine
 * definitions in the fixture expect. A cookie-keeping `Browser` turns request texts into HTTP/1.0
 * exchanges, stores each Set-Cookie and follows redirects. Each test adjusts a `FakeScenario`,
 * either for every engine or for one path name, before it fetches pages. It then checks the page
 * text, the statuses, or what the fake recorded through `RequestsTo`, `Submissions` and
 * `WebRequests`. Further tests check result ordering in `FakeResults` and that fixture files are
 * written plain or encoded for the server's port.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "tests/fakeengine/EngineFixtures.h"
#include "tests/fakeengine/FakeSearchEngine.h"
#include "tests/servers/tests/RawClient.h"
#include "engines/db/DataFile.h"
#include "tools/enginedata/DataFileCoder.h"

namespace {

using zbtest::FakeResults;
using zbtest::FakeScenario;
using zbtest::FakeSearchEngine;
using zbtest::ParsedResponse;

// Counts non-overlapping occurrences, resuming each search after the previous match, so
// Count("aaaa", "aa") is 2. An empty part returns 0 at once; otherwise find would match at the
// same spot forever. Callers rely on this when they pass fixture keys that may be missing, which
// read as empty strings.
int Count(const std::string& text, const std::string& part) {
  if (part.empty()) return 0;
  int n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
    ++n;
  return n;
}

// Each pass searches from the start of the text again, so nested escapes collapse fully:
// "&amp;amp;" becomes "&amp;" and then "&".
std::string Unescape(std::string text) {
  for (size_t at; (at = text.find("&amp;")) != std::string::npos;) text.replace(at, 5, "&");
  return text;
}

// A small client with a cookie jar. Requests are texts as the engines write them: an optional
// "post " before a path or an absolute URL of the fake engine.
class Browser {
 public:
  // Keeps a reference to the server, so the server must outlive the browser.
  explicit Browser(FakeSearchEngine& fake) : fake_(fake) {}

  // `host` overrides the Host header; when empty, the fake's own host and port are sent.
  ParsedResponse Fetch(const std::string& request, const std::string& host = "") {
    std::string method = "GET", target = request;
    // A leading "post " selects POST and is stripped, so "post /x?a=1" becomes a POST to "/x".
    if (target.compare(0, 5, "post ") == 0) {
      method = "POST";
      target.erase(0, 5);
    }
    // Absolute URLs on the fake itself are cut down to their path. Any other absolute URL is sent
    // unchanged, as a proxy-style target.
    if (target.compare(0, fake_.Base().size(), fake_.Base()) == 0)
      target.erase(0, fake_.Base().size());
    std::string body;
    // For POST the query string becomes the form body. For example, "post /theta/query?q=red&n=50"
    // sends target "/theta/query" with body "q=red&n=50" and Content-Length 10.
    if (method == "POST") {
      size_t question = target.find('?');
      if (question != std::string::npos) {
        body = target.substr(question + 1);
        target.erase(question);
      }
    }
    std::string wire = method + " " + target +
                       " HTTP/1.0\r\nHost: " + (host.empty() ? fake_.HostPort() : host) + "\r\n";
    std::string cookies;
    // Every cookie in the jar goes to every request, whatever the path or host, joined with "; "
    // in name order.
    for (const auto& cookie : jar_)
      cookies += (cookies.empty() ? "" : "; ") + cookie.first + "=" + cookie.second;
    if (!cookies.empty()) wire += "Cookie: " + cookies + "\r\n";
    if (method == "POST")
      wire += "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
              std::to_string(body.size()) + "\r\n";
    // The empty line ends the header block, and the body (empty for GET) follows it.
    ParsedResponse response = zbtest::Parse(zbtest::Exchange(fake_.Port(), wire + "\r\n" + body));
    // Cookies are stored before returning, so the next Fetch already sends them.
    Keep(response);
    return response;
  }

  // Follows redirects; `hops` gets their statuses.
  ParsedResponse Follow(const std::string& request, std::vector<int>* hops = nullptr) {
    ParsedResponse response = Fetch(request);
    // At most 12 hops are followed; after that the last 3xx response is returned. Each Location is
    // fetched as a GET with no "post " prefix, so a redirected POST continues as GET. Relative and
    // absolute locations both work, because Fetch strips the fake's base.
    for (int n = 0; n < 12 && response.status >= 300 && response.status < 400; ++n) {
      if (hops) hops->push_back(response.status);
      response = Fetch(response.Header("Location"));
    }
    return response;
  }

  // Drops all cookies, to start a fresh session against the fake.
  void Forget() { jar_.clear(); }
  // Returns an empty string both for a missing cookie and for one set to an empty value.
  std::string CookieValue(const std::string& name) const {
    auto it = jar_.find(name);
    return it == jar_.end() ? std::string() : it->second;
  }

 private:
  void Keep(const ParsedResponse& response) {
    // Matches only header lines that follow a CRLF, in any letter case. It captures the name and
    // the value up to the first ';', so cookie attributes are dropped. A later cookie with the
    // same name overwrites the earlier one.
    std::regex setCookie("\r\nSet-Cookie: ([^=;\r]+)=([^;\r]*)", std::regex::icase);
    for (std::sregex_iterator it(response.head.begin(), response.head.end(), setCookie), end;
         it != end; ++it)
      jar_[(*it)[1]] = (*it)[2];
  }

  FakeSearchEngine& fake_;
  // Cookie name to value, and the only state carried from one Fetch to the next.
  std::map<std::string, std::string> jar_;
};

// Every test gets a fresh server. The ASSERT in SetUp ends the test if the server cannot start.
class FakeEngineTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(fake.Start()); }
  FakeSearchEngine fake;
  // Declared after `fake`, so member order constructs the server before the browser that refers to
  // it.
  Browser browser{fake};
};

// The readable fixture, as name -> key -> value (escapes replaced), for checks against the pages.
std::map<std::string, std::map<std::string, std::string>> ReadDefinitions(unsigned short port) {
  // Reads an INI-like text. "[name]" opens a section, a blank line closes it, lines starting with
  // '#' are skipped, and lines outside any section are ignored. A line without '=' stores the
  // whole line as a key with an empty value.
  std::map<std::string, std::map<std::string, std::string>> sections;
  std::string text = zbtest::FixtureForPort("engines.src.dat", port);
  std::string section;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    // On the last line `end` equals the size, so `start` passes the size and the loop ends.
    start = end + 1;
    if (line.empty()) {
      section.clear();
    } else if (line[0] == '[') {
      section = line.substr(1, line.find(']') - 1);
    } else if (!section.empty() && line[0] != '#') {
      size_t eq = line.find('=');
      std::string value = eq == std::string::npos ? "" : line.substr(eq + 1);
      // Turns each two-character sequence "\n" in a value into a real newline.
      for (size_t at; (at = value.find("\\n")) != std::string::npos;) value.replace(at, 2, "\n");
      sections[section][line.substr(0, eq)] = value;
    }
  }
  return sections;
}

// Replaces every occurrence of each key, taking the keys in the map's sorted order. For example,
// "#KEYWORDS#" becomes "blue+widgets".
std::string Substitute(std::string text, const std::map<std::string, std::string>& values) {
  for (const auto& v : values)
    for (size_t at; (at = text.find(v.first)) != std::string::npos;)
      text.replace(at, v.first.size(), v.second);
  return text;
}

TEST_F(FakeEngineTest, FixtureMarkersStandInTheEnginesPages) {
  // The 19 sections count every section in the fixture, engines and other sections alike.
  auto definitions = ReadDefinitions(fake.Port());
  ASSERT_EQ(definitions.size(), 19u);
  EXPECT_EQ(definitions["Icons"]["redx"], "2");
  EXPECT_GT(definitions["Epsilon"]["legal"].size(), 4096u);
  EXPECT_EQ(definitions["Epsilon"]["afterlegal"], "ok");

  // The Zeta and Theta homes set the cookies that their result pages need; without them Zeta
  // answers with an expired session and Theta with 403.
  browser.Fetch("/zeta/");
  browser.Fetch("/theta/");
  // The first result page of each engine: where the first request leads, after its cookies,
  // redirects and refreshes, as the engine code will see it.
  struct {
    const char* engine;
    const char* page;  // null: the engine's first request
  } cases[] = {
      {"Alpha Search", nullptr},
      {"Beta Seek", nullptr},
      {"Gamma Index", nullptr},
      {"Delta Web", nullptr},
      {"Epsilon", nullptr},
      {"Zeta Finder", "/zeta/find?query=blue+widgets"},
      {"Eta Meta", "/eta/results?q=blue+widgets&o=0"},
      {"Theta", nullptr},
      {"Iota Solo", nullptr},
      {"iWon Web Sites", nullptr},
      {"Kappa", nullptr},
      {"Yahoo", nullptr},
  };
  // The values the engine code substitutes into its first request.
  std::map<std::string, std::string> firstPage = {{"#KEYWORDS#", "blue+widgets"},
                                                  {"#MAXMATCHES#", "50"}};
  // The first page shows results 1 to 10, so the next-page marker names result 11.
  std::map<std::string, std::string> afterFirst = {{"#TOTALRESULTS+1#", "11"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.engine);
    auto& keys = definitions[c.engine];
    ASSERT_EQ(keys["enabled"], "1");
    // A listed page replaces the request that `genfirst` would produce.
    std::string request = c.page ? c.page : Substitute(keys["genfirst"], firstPage);
    // Browser strips only the fake's base address, so a localhost URL is cut back to its "/solo/"
    // path before it is sent.
    if (request.find("//localhost:") != std::string::npos) request.erase(0, request.find("/solo/"));
    ParsedResponse response = browser.Follow(request);
    ASSERT_EQ(response.status, 200) << request;
    const std::string& page = response.body;

    std::vector<std::string> starts, ends;
    // Start and end markers may have up to four variants; undefined keys read as empty and are
    // skipped.
    for (const char* suffix : {"", "2", "3", "4"}) {
      if (!keys["startofpage" + std::string(suffix)].empty())
        starts.push_back(keys["startofpage" + std::string(suffix)]);
      if (!keys["endofpage" + std::string(suffix)].empty())
        ends.push_back(keys["endofpage" + std::string(suffix)]);
    }
    // Passes when any marker appears in the page, or when the engine defines no markers at all.
    auto anyIn = [&](const std::vector<std::string>& markers) {
      for (const auto& m : markers)
        if (page.find(m) != std::string::npos) return true;
      return markers.empty();
    };
    EXPECT_TRUE(anyIn(starts)) << "start of page";
    EXPECT_TRUE(anyIn(ends)) << "end of page";

    // Missing startmarker keys read as empty strings and add nothing, because Count returns 0 for
    // an empty part.
    int blocks = 0;
    for (const char* n : {"1", "2", "3", "4"})
      blocks += Count(page, keys["startmarker" + std::string(n)]);
    // iWon lists its results in script arrays, so its blocks are counted by their array entries
    // instead.
    if (c.engine == std::string("iWon Web Sites")) {
      blocks = Count(page, "new Array('");
      EXPECT_NE(page.find(keys["iwontitles"]), std::string::npos);
      EXPECT_NE(page.find(keys["iwonendofarray"]), std::string::npos);
    }
    EXPECT_EQ(blocks, 10);
    // When defined, the stop marker must close each of the 10 blocks at least once.
    if (!keys["stopmarker1"].empty()) {
      EXPECT_GE(Count(page, keys["stopmarker1"]), 10);
    }

    // Only engines that follow a next-page URL need a next-page marker; either the substituted
    // first marker or the second one is enough.
    if (keys["gennext"] == "#NEXTURL#") {
      std::string marker1 = Substitute(keys["nextpagemarker1"], afterFirst);
      std::string marker2 = keys["nextpagemarker2"];
      EXPECT_TRUE(page.find(marker1) != std::string::npos ||
                  (!marker2.empty() && page.find(marker2) != std::string::npos))
          << "next-page marker";
    }
    // An engine with a second form marker must show only that marker, not the first one.
    if (!keys["formstart2"].empty()) {
      EXPECT_EQ(page.find(keys["formstart"]), std::string::npos);
      EXPECT_NE(page.find(keys["formstart2"]), std::string::npos);
    }
  }
}

// Form starts after the marker up to the first form end: the forms that a form position can
// reach there.
int FormsInRegion(const std::string& page, const std::string& marker) {
  // Returns 0 when the marker is absent. Otherwise it counts "<form" from the marker up to the
  // first "</form" after it, or to the page end. A marker that itself contains "<form" counts as
  // one of the forms.
  size_t start = page.find(marker);
  if (start == std::string::npos) return 0;
  size_t end = page.find("</form", start);
  return Count(page.substr(start, end == std::string::npos ? std::string::npos : end - start),
               "<form");
}

TEST_F(FakeEngineTest, FixtureFormMarkersReachTheirForms) {
  auto definitions = ReadDefinitions(fake.Port());
  FakeScenario scenario;
  // Opens the directory categories without a sign-in, so the Yahoo pages below can be fetched
  // directly.
  scenario.categoriesNeedSignIn = false;
  fake.SetScenario(scenario);
  // Fetching the Kappa home sets the cookie without which its add page holds no post form.
  browser.Fetch("/kappa/");
  struct {
    const char* engine;
    const char* marker;    // key of the form marker
    const char* position;  // key of the form position
    std::string page;
  } cases[] = {
      {"Zeta Finder", "first_formstart", "", "/zeta/"},
      {"Kappa", "formstart2", "formposition", "/kappa/search?q=red"},
      {"Kappa", "submitformstart", "submitformposition", "/kappa/add.html"},
      {"Lambda Directory", "submitformstart", "", "/lambda/suggest"},
      {"Lambda Directory", "submitformstart2", "", "post /lambda/suggest/terms?agree=yes&sid=L-77"},
      {"Lambda Directory", "submitformstart3", "submitformposition3",
       "post /lambda/suggest/details?sid=L-77&url=http%3A%2F%2Fs.com%2F&title=T&email=a%40b.c"},
      {"Yahoo", "submitformstart2", "", "/dir/suggest?cat=arts/music/"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.engine) + " " + c.marker);
    auto& keys = definitions[c.engine];
    std::string marker = keys[c.marker];
    ASSERT_FALSE(marker.empty());
    // No position key means position 0.
    int position = *c.position ? atoi(keys[c.position].c_str()) : 0;
    std::string page = browser.Fetch(c.page).body;
    // At least one form must follow the marker, and at least as many as the position names. A
    // position of 3, for example, needs three form starts.
    EXPECT_GE(FormsInRegion(page, marker), std::max(position, 1)) << page;
  }
  // The category page offers its add-URL link, and the add page says it takes sites.
  std::string category = browser.Fetch("/dir/cat/arts/music/").body;
  EXPECT_NE(category.find(definitions["Yahoo"]["categoryaddurllink"]), std::string::npos);
  EXPECT_NE(category.find(definitions["Yahoo"]["categorystartofpage"]), std::string::npos);
  EXPECT_NE(browser.Fetch("/dir/suggest?cat=arts/music/")
                .body.find(definitions["Yahoo"]["categoryaddurlsupported"]),
            std::string::npos);
  EXPECT_NE(browser.Fetch("post /dir/signin?login=a%40b.c")
                .body.find(definitions["Yahoo"]["categorysigninsuccess"]),
            std::string::npos);
}

// With the site at rank 7 of 45, the lookalikes fill the nearest ranks outward, and every other
// rank gets a numbered placeholder.
TEST(FakeResults, TheSiteStandsAtItsRankAmongLookalikes) {
  FakeScenario scenario;
  scenario.site = "http://www.site.com/";
  scenario.rank = 7;
  scenario.totalResults = 45;
  FakeResults results(scenario);
  ASSERT_EQ(results.Count(), 45);
  std::vector<std::string> lookalikes = FakeResults::MakeLookalikes(scenario.site);
  EXPECT_EQ(lookalikes[0], "http://www.site.co/");
  EXPECT_EQ(lookalikes[1], "http://site.community.org/");
  EXPECT_EQ(results.Url(7), "http://www.site.com/");
  // Nearest first, the earlier rank before the later at the same distance.
  EXPECT_EQ(results.Url(6), lookalikes[0]);
  EXPECT_EQ(results.Url(8), lookalikes[1]);
  EXPECT_EQ(results.Url(5), lookalikes[2]);
  EXPECT_EQ(results.Url(1), "http://www.result1.example/");
  EXPECT_EQ(results.Url(45), "http://www.result45.example/");
  // Ranks past the count return an empty string.
  EXPECT_EQ(results.Url(46), "");
  EXPECT_EQ(std::set<std::string>(results.Urls().begin(), results.Urls().end()).size(), 45u);

  // A rank outside 1 to 45 leaves the site out, and the nearest lookalike then takes rank 1.
  for (int rank : {0, 46}) {
    scenario.rank = rank;
    FakeResults without(scenario);
    for (const std::string& url : without.Urls()) EXPECT_NE(url, scenario.site);
    EXPECT_EQ(without.Url(1), lookalikes[0]);
  }
  scenario.rank = 1;
  // Given lookalikes replace the generated ones and follow the site's rank 1 at ranks 2 and 3;
  // ordinary results come after them.
  scenario.lookalikes = {"http://a.example/", "http://b.example/"};
  FakeResults custom(scenario);
  EXPECT_EQ(custom.Url(2), "http://a.example/");
  EXPECT_EQ(custom.Url(3), "http://b.example/");
  EXPECT_EQ(custom.Url(4), "http://www.result4.example/");
}

// Walks an engine's pages the way its definition does and gathers the result addresses.
struct Walk {
  // Path name of the engine, for tracing only.
  const char* engine;  // path name
  // The first request, in Browser's request form.
  std::string first;
  // Builds the next request from the current page, the number of pages read and the number of
  // results found. An empty result ends the walk.
  std::function<std::string(const std::string& page, int pages, int results)> next;
};

// Takes the href of the last `<a href="` that opens before `text`. The 9 is the length of `<a
// href="`. The result is unescaped because hrefs in the pages write '&' as "&amp;". Returns empty
// when the text is absent.
std::string HrefOfLinkWith(const std::string& page, const std::string& text) {
  size_t at = page.find(text);
  if (at == std::string::npos) return std::string();
  size_t open = page.rfind("<a href=\"", at);
  size_t close = page.find('"', open + 9);
  return Unescape(page.substr(open + 9, close - open - 9));
}

TEST_F(FakeEngineTest, EveryNextPageStyleWalksEveryResultOnce) {
  FakeScenario scenario;
  // 45 results make five pages of 10, 10, 10, 10 and 5. Rank 23 puts the site at index 22 of the
  // expected list.
  scenario.totalResults = 45;
  scenario.rank = 23;
  fake.SetScenario(scenario);
  browser.Fetch("/zeta/");
  browser.Fetch("/theta/");
  std::vector<Walk> walks = {
      {"alpha", "/alpha/search?q=red&n=50",
       [](const std::string& p, int, int) { return HrefOfLinkWith(p, ">Next page<"); }},
      {"beta", "/beta/search?q=red&first=1",
       [](const std::string& p, int, int) {
         // Beta's next link is either a text link or an image link named by its file.
         std::string text = HrefOfLinkWith(p, ">Next results<");
         return text.empty() ? HrefOfLinkWith(p, "next.gif") : text;
       }},
      {"gamma", "/gamma/search?q=red&s=0",
       [](const std::string& p, int, int results) {
         // Gamma's next link reads "[11-" after 10 results, "[21-" after 20, and so on.
         return HrefOfLinkWith(p, ">[" + std::to_string(results + 1) + "-");
       }},
      {"delta", "/delta/search?q=red&start=0&num=50",
       [](const std::string&, int, int results) {
         return "/delta/search?q=red&start=" + std::to_string(results) + "&num=50";
       }},
      {"epsilon", "/epsilon/search?q=red&page=1",
       [](const std::string&, int pages, int) {
         return "/epsilon/search?q=red&page=" + std::to_string(pages + 1);
       }},
      {"zeta", "/zeta/find?query=red",
       [](const std::string&, int pages, int) {
         return "/zeta/find?query=red&skip=" + std::to_string(pages * 10);
       }},
      {"eta", "/eta/search?q=red&o=0",
       [](const std::string&, int, int results) {
         return "/eta/search?q=red&o=" + std::to_string(results);
       }},
      {"theta", "post /theta/query?q=red&n=50",
       [](const std::string& p, int, int) { return HrefOfLinkWith(p, ">More results<"); }},
      {"iwon", "/iwon/search?q=red&pg=1",
       [](const std::string& p, int, int) { return HrefOfLinkWith(p, ">Next Page<"); }},
      {"kappa", "/kappa/search?q=red",
       [](const std::string& p, int, int) -> std::string {
         // Kappa pages forward through a hidden POST form; its query and position are copied into
         // a POST with the Next button's value.
         std::smatch m;
         if (!std::regex_search(
                 p, m,
                 std::regex("<form method=\"post\" action=\"(/kappa/search)\">"
                            "<input type=\"hidden\" name=\"q\" value=\"(\\w+)\">"
                            "<input type=\"hidden\" name=\"pos\" value=\"(\\d+)\">")))
           return std::string();
         return "post " + m[1].str() + "?q=" + m[2].str() + "&pos=" + m[3].str() + "&nav=Next+10";
       }},
  };
  // The scenario was set for all engines, so Alpha's list is the order that every engine must
  // return.
  std::vector<std::string> expected = fake.ResultUrls("alpha");
  ASSERT_EQ(expected[22], scenario.site);
  for (const Walk& walk : walks) {
    SCOPED_TRACE(walk.engine);
    std::vector<std::string> found;
    std::string request = walk.first;
    int pages = 0;
    // The 10-page cap stops a walk whose next link never runs out.
    while (!request.empty() && pages < 10) {
      ParsedResponse response = browser.Follow(request);
      std::string page = response.body;
      // Eta's refresh page names the results page.
      std::smatch refresh;
      // When a page carries a refresh tag, the URL is taken from its content up to the closing
      // quote, and that page replaces it.
      if (std::regex_search(page, refresh, std::regex("URL=([^\"]+)\">")))
        page = browser.Fetch(refresh[1].str()).body;
      size_t before = found.size();
      // Each expected address must appear as the end of an attribute value, or in single quotes as
      // in iWon's arrays. Theta links through its out page, so there the address is looked for
      // URL-encoded after "u=". Results are appended in expected order, not in page order.
      for (const std::string& url : expected) {
        std::string href = walk.engine == std::string("theta") ? zbtest::UrlEncode(url) : url;
        if (page.find((walk.engine == std::string("theta") ? "u=" : "") + href + "\"") !=
                std::string::npos ||
            page.find("'" + url + "'") != std::string::npos)
          found.push_back(url);
      }
      // A page that adds nothing ends the walk without counting it, so reaching past the end still
      // leaves pages at 5.
      if (found.size() == before) break;  // past the end: a page without results
      ++pages;
      // For example, after the first page Delta asks for start=10 and Zeta for skip=10.
      request = walk.next(page, pages, static_cast<int>(found.size()));
    }
    EXPECT_EQ(found, expected);
    EXPECT_EQ(pages, 5);
  }
}

// An engine may place the site differently per search term; the term may stand in any field
// of the request, and a term without its own rank takes the scenario's.
TEST_F(FakeEngineTest, RanksByTermFollowTheRequestsTerm) {
  FakeScenario scenario;
  scenario.rank = 2;
  // Term ranks apply only to Delta. "red" maps to 0, which keeps the site off the page.
  scenario.rankByTerm = {{"blue widgets", 5}, {"red", 0}};
  fake.SetScenario("delta", scenario);
  const struct {
    const char* request;
    int place;  // 1-based among the page's hits, 0 absent
  } cases[] = {
      {"/delta/search?q=blue+widgets&start=0&num=50", 5},
      {"/delta/search?q=red&start=0&num=50", 0},
      {"/delta/search?q=green&start=0&num=50", 2},
      {"/delta/search?q=blue&start=0&num=50", 2},  // a part of a term is another term
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.request);
    std::string page = browser.Fetch(c.request).body;
    // The site's link is found by its href; its position among the hits gives its place.
    size_t at = page.find("<a href=\"" + scenario.site + "\"");
    if (c.place == 0) {
      EXPECT_EQ(at, std::string::npos);
      continue;
    }
    ASSERT_NE(at, std::string::npos) << page;
    // The site's own hit paragraph opens before its link, so the number of hit openings before the
    // link equals its 1-based place.
    EXPECT_EQ(Count(page.substr(0, at), "<p class=\"hit\">"), c.place);
  }
}

TEST_F(FakeEngineTest, PagesPastTheEndAreEmptyWhenAsked) {
  FakeScenario scenario;
  scenario.totalResults = 12;
  fake.SetScenario(scenario);
  // With 12 results, start=20 lies past the end.
  ParsedResponse past = browser.Fetch("/delta/search?q=red&start=20");
  EXPECT_EQ(past.status, 200);
  EXPECT_NE(past.body.find("No more results"), std::string::npos);
  // Only Delta gets empty pages past the end. An empty query also gets an empty body there.
  scenario.emptyPastEnd = true;
  fake.SetScenario("delta", scenario);
  EXPECT_EQ(browser.Fetch("/delta/search?q=red&start=20").body, "");
  EXPECT_EQ(browser.Fetch("/delta/search?q=&start=0").body, "");
  EXPECT_NE(browser.Fetch("/alpha/search?q=red&start=20").body, "") << "other engines keep theirs";
  // Starting at 10 leaves 12 - 10 = 2 hits.
  EXPECT_EQ(Count(browser.Fetch("/delta/search?q=red&start=10").body, "<p class=\"hit\">"), 2);
}

TEST_F(FakeEngineTest, TheBrokenPageBreaksOffInItsBody) {
  FakeScenario scenario;
  scenario.totalResults = 25;
  // Page 2 of Beta's 25 results is the one cut short.
  scenario.brokenPage = 2;
  fake.SetScenario("beta", scenario);
  auto hits = [](const ParsedResponse& page) { return Count(page.body, "<tr class=\"hit\">"); };
  ParsedResponse first = browser.Fetch("/beta/search?q=red&first=1");
  EXPECT_EQ(hits(first), 10);
  ParsedResponse second = browser.Fetch("/beta/search?q=red&first=11");
  EXPECT_EQ(second.status, 200);
  // The body ends before the length that the header announces.
  EXPECT_LT(second.body.size(), static_cast<size_t>(atoi(second.Header("Content-Length").c_str())));
  EXPECT_GT(hits(second), 0);
  EXPECT_LT(hits(second), 10);
  // The page after the broken one is whole again, with 25 - 20 = 5 hits.
  EXPECT_EQ(hits(browser.Fetch("/beta/search?q=red&first=21")), 5);
  EXPECT_NE(browser.Fetch("/alpha/search?q=red&start=10").body.find("</html>"), std::string::npos)
      << "other engines keep theirs";
}

TEST_F(FakeEngineTest, ZetaHomePageSetsACookieAndHoldsTheSearchForm) {
  // Without the home page's cookie, Zeta answers with an expired session.
  ParsedResponse noCookie = browser.Fetch("/zeta/find?query=red");
  EXPECT_NE(noCookie.body.find("session has expired"), std::string::npos);
  ParsedResponse home = browser.Fetch("/zeta/");
  EXPECT_EQ(browser.CookieValue("zsession"), "Z1");
  for (const char* field :
       {"<div id=\"searchbox\">\n<form name=\"f\" method=\"get\" action=\"/zeta/find\">",
        "type=\"hidden\" name=\"src\" value=\"home page\"", "name=\"oq\" value=\"\"",
        "<option value=\"en\" selected>", "<option selected>Europe</option>",
        "name=\"safe\" value=\"on\" checked", "name=\"fresh\" value=\"1\">",
        "name=\"scope\" value=\"web\" checked", "<input type=\"image\" name=\"go\""})
    EXPECT_NE(home.body.find(field), std::string::npos) << field;
  // The request carries every form field, the image button's coordinates included.
  ParsedResponse results = browser.Fetch(
      "/zeta/find?go.x=12&go.y=5&lang=en&query=red&region=Europe&safe=off&scope=web&num=50&oq=red&"
      "sid=ZS-1001&src=home+page");
  EXPECT_EQ(Count(results.body, "<h3 class=\"t\">"), 10);
  // The recorded request proves the browser sent the session cookie that the home page set.
  EXPECT_EQ(fake.RequestsTo("zeta").back().Header("Cookie"), "zsession=Z1");
}

TEST_F(FakeEngineTest, EtaAnswersWithEachFormOfMetaRefresh) {
  // Each refresh form must point to this results page, in absolute form except for the relative
  // style.
  std::string results = fake.Base() + "/eta/results?q=red+car&o=10";
  struct {
    zbtest::RefreshStyle style;
    std::string tag;
  } cases[] = {
      {zbtest::RefreshStyle::Plain,
       "<meta http-equiv=\"refresh\" content=\"0;URL=" + results + "\">"},
      {zbtest::RefreshStyle::Blank,
       "<meta http-equiv=\"refresh\" content=\"0; URL=" + results + "\">"},
      {zbtest::RefreshStyle::LowerCase,
       "<meta http-equiv=\"Refresh\" content=\"0; url=" + results + "\">"},
      {zbtest::RefreshStyle::QuotedUrl,
       "<meta http-equiv=\"refresh\" content=\"0; URL='" + results + "'\">"},
      {zbtest::RefreshStyle::Unquoted, "<meta http-equiv=refresh content=0;url=" + results + ">"},
      {zbtest::RefreshStyle::Delayed,
       "<meta http-equiv=\"refresh\" content=\"3;URL=" + results + "\">"},
      {zbtest::RefreshStyle::Relative,
       "<meta http-equiv=\"refresh\" content=\"0;URL=/eta/results?q=red+car&o=10\">"},
  };
  FakeScenario scenario;
  for (const auto& c : cases) {
    scenario.refresh = c.style;
    fake.SetScenario("eta", scenario);
    ParsedResponse page = browser.Fetch("/eta/search?q=red+car&o=10");
    EXPECT_NE(page.body.find(c.tag), std::string::npos) << c.tag << "\n" << page.body;
    // A refresh page holds no search results of its own.
    EXPECT_EQ(Count(page.body, "<!--RS-->"), 0);
  }
  scenario.refresh = zbtest::RefreshStyle::None;
  fake.SetScenario("eta", scenario);
  // Without a refresh, the search page lists the results itself, while the results page marks its
  // own results differently.
  EXPECT_EQ(Count(browser.Fetch("/eta/search?q=red+car&o=10").body, "<!--RS-->"), 10);
  EXPECT_EQ(Count(browser.Fetch(results).body, "<!--RE-->"), 10);
}

TEST_F(FakeEngineTest, ThetaNeedsItsCookieAndRedirectsInHops) {
  // Without the home page's cookie, Theta refuses the post.
  EXPECT_EQ(browser.Fetch("post /theta/query?q=red&n=50").status, 403);
  browser.Fetch("/theta/");
  ASSERT_EQ(browser.CookieValue("tc"), "ok");
  for (int hops : {1, 2, 3, 5, 9}) {
    FakeScenario scenario;
    scenario.redirectHops = hops;
    fake.SetScenario("theta", scenario);
    std::vector<int> statuses;
    ParsedResponse page = browser.Follow("post /theta/query?q=red&n=50", &statuses);
    // The number of redirects before the result page equals the scenario's hop count.
    EXPECT_EQ(static_cast<int>(statuses.size()), hops);
    EXPECT_EQ(statuses[0], 302);
    if (hops >= 3) {
      EXPECT_EQ(statuses[1], 301);
      EXPECT_EQ(statuses[2], 303);
    }
    EXPECT_EQ(Count(page.body, "<span class=\"res\">"), 10) << hops;
  }
  // Relative and absolute locations take turns; the last is the absolute result page.
  ParsedResponse first = browser.Fetch("post /theta/query?q=red&n=50");
  EXPECT_EQ(first.Header("Location").substr(0, 11), "/theta/hop?");
  ParsedResponse second = browser.Fetch(first.Header("Location"));
  EXPECT_EQ(second.Header("Location").substr(0, fake.Base().size()), fake.Base());

  // The out page gets the fourth result with n=4 and must redirect straight to that address.
  std::string url = fake.ResultUrls("theta")[3];
  ParsedResponse out = browser.Fetch("/theta/out?n=4&u=" + zbtest::UrlEncode(url));
  EXPECT_EQ(out.status, 302);
  EXPECT_EQ(out.Header("Location"), url);
  ParsedResponse next = browser.Fetch("/theta/next?q=red&p=2");
  EXPECT_EQ(next.Header("Location"), "/theta/serp?q=red&p=2");
}

TEST_F(FakeEngineTest, AnswersAsAProxyForItselfAndForTheWeb) {
  ParsedResponse own = browser.Fetch("/");  // not an engine
  // The root path names no engine and gets 404.
  EXPECT_EQ(own.status, 404);
  // An absolute-form request for the fake's own URL is served like a path request on the fake.
  std::string wire = "GET " + fake.Base() +
                     "/alpha/search?q=red HTTP/1.0\r\nHost: " + fake.HostPort() + "\r\n\r\n";
  ParsedResponse proxied = zbtest::Parse(zbtest::Exchange(fake.Port(), wire));
  EXPECT_EQ(Count(proxied.body, "<li class=\"r\">"), 10);
  // A request for another host is answered by the fake as a web page and recorded as a web
  // request.
  std::string web =
      "GET http://www.zb-testsite.com/about.html HTTP/1.0\r\nHost: "
      "www.zb-testsite.com\r\n\r\n";
  ParsedResponse site = zbtest::Parse(zbtest::Exchange(fake.Port(), web));
  EXPECT_EQ(site.status, 200);
  EXPECT_NE(site.body.find("Welcome to www.zb-testsite.com"), std::string::npos);
  // localhost is this server too ("Iota Solo").
  std::string solo =
      "GET http://localhost:" + std::to_string(fake.Port()) + "/solo/search?q=red HTTP/1.0\r\n\r\n";
  EXPECT_EQ(Count(zbtest::Parse(zbtest::Exchange(fake.Port(), solo)).body, "\n*"), 10);

  // Only the proxied request reached Alpha; the root path fetched above reached no engine.
  EXPECT_EQ(fake.RequestsTo("alpha").size(), 1u);
  EXPECT_EQ(fake.RequestsTo("solo").size(), 1u);
  ASSERT_EQ(fake.WebRequests().size(), 1u);
  EXPECT_EQ(fake.WebRequests()[0].Header("Host"), "www.zb-testsite.com");
  // The Omicron path answers 410 Gone.
  EXPECT_EQ(browser.Fetch("/omicron/search?q=red").status, 410);
  fake.ClearRecords();
  EXPECT_TRUE(fake.Requests().empty());
}

TEST_F(FakeEngineTest, AlphaTakesASiteInOneRequest) {
  ParsedResponse ok = browser.Fetch("/alpha/addurl?url=http%3A%2F%2Fwww.site.com%2F&email=a%40b.c");
  EXPECT_NE(ok.body.find("Thank you for submitting http://www.site.com/"), std::string::npos);
  ParsedResponse update =
      browser.Fetch("/alpha/addurl?url=http%3A%2F%2Fwww.site.com%2F&email=a%40b.c&update=1");
  EXPECT_NE(update.body.find("Your listing has been updated"), std::string::npos);
  // An empty URL gets no thanks, but it is still recorded as a submission that was not accepted.
  ParsedResponse missing = browser.Fetch("/alpha/addurl?url=&email=a%40b.c");
  EXPECT_EQ(missing.body.find("Thank you"), std::string::npos);
  FakeScenario refusing;
  refusing.submitSucceeds = false;
  fake.SetScenario("alpha", refusing);
  ParsedResponse refused = browser.Fetch("/alpha/addurl?url=http%3A%2F%2Fx.com%2F&email=a%40b.c");
  EXPECT_NE(refused.body.find("could not accept"), std::string::npos);

  auto submissions = fake.Submissions();
  // Every addurl request is recorded, including the empty one and the refused one.
  ASSERT_EQ(submissions.size(), 4u);
  EXPECT_EQ(submissions[0].engine, "alpha");
  EXPECT_EQ(submissions[0].fields.Get("email"), "a@b.c");
  EXPECT_TRUE(submissions[0].accepted);
  EXPECT_TRUE(submissions[1].accepted);
  EXPECT_FALSE(submissions[2].accepted);
  EXPECT_FALSE(submissions[3].accepted);
}

TEST_F(FakeEngineTest, KappaAddFormNeedsItsCookieAndTheVerificationCode) {
  // Without the home page's cookie, the add page holds no post form.
  EXPECT_EQ(browser.Fetch("/kappa/add.html").body.find("<form method=\"post\""), std::string::npos);
  browser.Fetch("/kappa/");
  ParsedResponse form = browser.Fetch("/kappa/add.html");
  EXPECT_NE(form.body.find("<div id=\"content\">"), std::string::npos);
  // The add page holds exactly two forms.
  EXPECT_EQ(Count(form.body, "<form"), 2);
  EXPECT_NE(form.body.find("<img id=\"vcode\" src=\"/kappa/code/K7Q2X.jpg\""), std::string::npos);

  FakeScenario gif;
  // A GIF captcha changes the image's name, and the verification code becomes W9P.
  gif.captcha = zbtest::CaptchaImage::Gif;
  gif.verificationCode = "W9P";
  fake.SetScenario("kappa", gif);
  form = browser.Fetch("/kappa/add.html");
  EXPECT_NE(form.body.find("<img id=\"vcode\" src=\"/kappa/code/img1.gif\""), std::string::npos);
  ParsedResponse image = browser.Fetch("/kappa/code/img1.gif");
  EXPECT_EQ(image.body.substr(0, 6), "GIF89a");

  // The form's own fields first, the engine's after them: the later value counts.
  std::string post =
      "post /kappa/add?add=Add+URL&code=&desc=&email=&title=&url=http%3A%2F%2F&"
      "token=KT-5521&url=http%3A%2F%2Fwww.site.com%2F&email=a%40b.c&title=T&code=";
  struct {
    std::string code;
    bool succeeds;
    const char* answer;
  } cases[] = {
      {"WRONG", true, "Invalid verification code"},
      {"W9P", true, "Your site has been received"},
      {"W9P", true, "already in our queue"},
      {"W9P", false, "cannot accept new sites"},
  };
  for (const auto& c : cases) {
    gif.submitSucceeds = c.succeeds;
    fake.SetScenario("kappa", gif);
    EXPECT_NE(browser.Fetch(post + c.code).body.find(c.answer), std::string::npos) << c.answer;
  }
  auto submissions = fake.Submissions();
  ASSERT_EQ(submissions.size(), 4u);
  // The second submission holds the later, filled values and the form's token.
  EXPECT_EQ(submissions[1].fields.Get("url"), "http://www.site.com/");
  EXPECT_EQ(submissions[1].fields.Get("token"), "KT-5521");
  browser.Forget();
  // Without the cookie, even the right code ends in an expired session.
  EXPECT_NE(browser.Fetch(post + "W9P").body.find("session has expired"), std::string::npos);
}

TEST_F(FakeEngineTest, LambdaTakesASiteInThreeStepsAndRefreshesToTheOutcome) {
  // Each round runs the three steps and then the confirmation, once with an accepting scenario and
  // once with a refusing one.
  for (bool succeeds : {true, false}) {
    SCOPED_TRACE(succeeds);
    FakeScenario scenario;
    scenario.submitSucceeds = succeeds;
    fake.SetScenario("lambda", scenario);
    ParsedResponse terms = browser.Fetch("/lambda/suggest");
    EXPECT_NE(terms.body.find("<div id=\"terms\">"), std::string::npos);
    ParsedResponse details =
        browser.Fetch("post /lambda/suggest/terms?agree=yes&next=Continue&sid=L-77");
    EXPECT_NE(details.body.find("<div id=\"details\">"), std::string::npos);
    // Empty fields come first and filled ones after, as in the engine's form; the later value
    // counts.
    ParsedResponse confirm = browser.Fetch(
        "post /lambda/suggest/details?region=eu&url=&title=&sid=L-77&step=2&url=http%3A%2F%2Fwww."
        "site.com%2F&title=Site&description=D&contact=A+B&email=a%40b.c");
    std::smatch ticket;
    // The confirmation page names the ticket that the confirm post must return.
    ASSERT_TRUE(std::regex_search(confirm.body, ticket, std::regex("value=\"(TK-\\d+)\"")));
    ParsedResponse outcome =
        browser.Fetch("post /lambda/suggest/confirm?ok=Confirm&sid=L-77&ticket=" + ticket[1].str());
    // The outcome is not stated on the confirm answer itself but on the page that its 1-second
    // refresh names.
    EXPECT_EQ(outcome.body.find("queued for review"), std::string::npos);
    std::smatch refresh;
    ASSERT_TRUE(
        std::regex_search(outcome.body, refresh,
                          std::regex("<meta http-equiv=\"refresh\" content=\"1;URL=([^\"]+)\">")));
    ParsedResponse final = browser.Fetch(refresh[1].str());
    EXPECT_EQ(final.body.find("has been queued for review") != std::string::npos, succeeds);
  }
  // Posting the terms step without agreeing is refused, and the details step with fields missing
  // says so.
  EXPECT_NE(browser.Fetch("post /lambda/suggest/terms?sid=L-77").body.find("accept the terms"),
            std::string::npos);
  EXPECT_NE(browser.Fetch("post /lambda/suggest/details?sid=L-77&url=x").body.find("missing"),
            std::string::npos);
  auto submissions = fake.Submissions();
  // Each step is recorded as a submission: 3 per round over 2 rounds, plus the 2 refused posts,
  // makes 8. Index 2 is the first round's confirmation and index 5 the second's.
  ASSERT_EQ(submissions.size(), 8u);
  EXPECT_EQ(submissions[1].step, "details");
  EXPECT_EQ(submissions[1].fields.Get("url"), "http://www.site.com/");
  EXPECT_EQ(submissions[1].fields.Get("contact"), "A B");
  EXPECT_TRUE(submissions[2].accepted);
  EXPECT_FALSE(submissions[5].accepted);
}

TEST_F(FakeEngineTest, TasmaniaAndBiweAnswerTheirOnePost) {
  ParsedResponse ok =
      browser.Fetch("post /tas/add?url=www.site.com%2F&email=a%40b.c&type=Commercial");
  EXPECT_NE(ok.body.find("Listing received"), std::string::npos);
  // The confirmation refreshes to the Tasmania home, which does not repeat the message.
  EXPECT_NE(
      ok.body.find("<meta http-equiv=\"refresh\" content=\"0;URL=" + fake.Base() + "/tas/\">"),
      std::string::npos);
  EXPECT_EQ(browser.Fetch(fake.Base() + "/tas/").body.find("Listing received"), std::string::npos);
  // An adult listing type is refused.
  EXPECT_NE(browser.Fetch("post /tas/add?url=x.com&email=a%40b.c&type=ADULT").body.find("refused"),
            std::string::npos);

  struct {
    std::string query;
    const char* answer;
  } cases[] = {
      {"clave=&url=http%3A%2F%2Fs.es%2F&titulo=T&loc=es-md", "clave incorrecta"},
      {"clave=k&url=http%3A%2F%2Fs.es%2F&titulo=T&loc=", "Alta pendiente"},
      {"clave=k&url=http%3A%2F%2Fs.es%2F&titulo=T&loc=es-md", "ya estaba dada de alta"},
      {"clave=k&url=http%3A%2F%2Fotro.es%2F&titulo=T&loc=es-md", "Alta realizada"},
  };
  for (const auto& c : cases)
    EXPECT_NE(browser.Fetch("post /biwe/alta?" + c.query).body.find(c.answer), std::string::npos)
        << c.answer;
  // The last submission keeps the location field as sent.
  EXPECT_EQ(fake.Submissions().back().fields.Get("loc"), "es-md");
}

TEST_F(FakeEngineTest, DirectoryCategoriesAfterSignIn) {
  // Without a sign-in, the category page shows no category list.
  ParsedResponse closed = browser.Fetch("/dir/cat/arts/");
  EXPECT_NE(closed.body.find("<div id=\"nocats\">"), std::string::npos);
  EXPECT_EQ(closed.body.find("<ul class=\"cats\">"), std::string::npos);

  FakeScenario refusing;
  refusing.signInSucceeds = false;
  // A refused sign-in sets no auth cookie.
  fake.SetScenario("dir", refusing);
  EXPECT_EQ(browser.Fetch("post /dir/signin?login=a%40b.c&remember=1").body.find("signed in"),
            std::string::npos);
  EXPECT_EQ(browser.CookieValue("dirauth"), "");
  fake.SetScenario("dir", FakeScenario());
  ParsedResponse signin = browser.Fetch("post /dir/signin?login=a%40b.c&remember=1");
  EXPECT_NE(signin.body.find("You are signed in as a@b.c"), std::string::npos);
  // The auth cookie holds the login exactly as it was sent, still URL-encoded.
  EXPECT_EQ(browser.CookieValue("dirauth"), "a%40b.c");

  ParsedResponse arts = browser.Fetch("/dir/cat/arts/");
  EXPECT_NE(
      arts.body.find("<a href=\"" + fake.Base() + "/dir/suggest?cat=arts/\">Suggest a Site</a>"),
      std::string::npos);
  // The suggest link comes before the list of subcategories.
  EXPECT_LT(arts.body.find("Suggest a Site"), arts.body.find("<ul class=\"cats\">"));
  EXPECT_NE(arts.body.find("<li><a href=\"/dir/cat/arts/music/\">Music</a> (120)</li>"),
            std::string::npos);
  // The Arts page has exactly two list items.
  EXPECT_EQ(Count(arts.body, "<li"), 2);
  ParsedResponse music = browser.Fetch("/dir/cat/arts/music/");
  EXPECT_EQ(Count(music.body, "<li class=\"new\">"), 2);
  EXPECT_EQ(Count(browser.Fetch("/dir/cat/").body, "<li>"), 4);

  // A top-level category is refused in favour of a more specific one.
  EXPECT_NE(browser.Fetch("/dir/suggest?cat=arts/").body.find("more specific"), std::string::npos);
  ParsedResponse suggest = browser.Fetch("/dir/suggest?cat=arts/music/");
  EXPECT_NE(suggest.body.find("Suggest a Site to Arts &gt; Music"), std::string::npos);
  EXPECT_NE(suggest.body.find("<div id=\"suggest\">"), std::string::npos);
  // The empty url field comes before the filled one, and the later value counts.
  std::string add =
      "post /dir/suggest/add?cat=arts%2Fmusic%2F&url=&url=http%3A%2F%2Fs.com%2F&title=T";
  EXPECT_NE(
      browser.Fetch(add).body.find("Thank you for suggesting http://s.com/ to Arts &gt; Music"),
      std::string::npos);
  // Suggesting the same address again is reported as already listed.
  EXPECT_NE(browser.Fetch(add).body.find("We already list"), std::string::npos);

  FakeScenario open;
  open.categoriesNeedSignIn = false;
  // With categories open and the cookies dropped, category pages and search work without a
  // sign-in.
  fake.SetScenario("dir", open);
  browser.Forget();
  EXPECT_NE(browser.Fetch("/dir/cat/business/").body.find("Companies"), std::string::npos);
  EXPECT_EQ(Count(browser.Fetch("/dir/search?p=red").body, "<li class=\"site\">"), 10);
}

TEST_F(FakeEngineTest, FixturesAreWrittenForThePortScrambledOrPlain) {
  char temp[MAX_PATH];
  // The folder name includes the process id, so concurrent test runs do not share it.
  GetTempPathA(MAX_PATH, temp);
  std::string folder =
      std::string(temp) + "fakeengine_fixtures_" + std::to_string(GetCurrentProcessId());
  CreateDirectoryA(folder.c_str(), nullptr);
  const char* key = "a test key";
  for (bool scrambled : {false, true}) {
    // A null key writes readable fixtures; the key writes encoded ones.
    ASSERT_TRUE(zbtest::WriteEngineFixtures(folder, fake.Port(), scrambled ? key : nullptr));
    for (const std::string name : {"engines", "categories"}) {
      // The expected text has the port substituted for every @PORT@ marker.
      std::string expected = zbtest::FixtureForPort(name + ".src.dat", fake.Port());
      EXPECT_EQ(expected.find("@PORT@"), std::string::npos);
      EXPECT_NE(expected.find("127.0.0.1:" + std::to_string(fake.Port()) + "/"), std::string::npos);
      FILE* file = fopen((folder + "\\" + name + ".dat").c_str(), "rb");
      ASSERT_NE(file, nullptr);
      std::string written;
      char buffer[4096];
      for (size_t n; (n = fread(buffer, 1, sizeof(buffer), file)) > 0;) written.append(buffer, n);
      fclose(file);
      // A plain fixture is written byte for byte as the expected text.
      if (!scrambled) {
        EXPECT_EQ(written, expected);
        continue;
      }
      // In an encoded fixture the port must not appear anywhere.
      EXPECT_EQ(written.find("127.0.0.1:" + std::to_string(fake.Port())), std::string::npos)
          << "only comments stay readable";
      // Written by the encoder of the tools: each section's check line after its header, which
      // the engine database verifies, and the comment that closes the last section.
      CDataFileCoder coder(key);
      // Decoding with the same key must give back the plain text exactly.
      EXPECT_EQ(coder.DecodeFile(written), expected) << name;
      CDataFile reader;
      reader.OpenText(written);
      CLibString line;
      // Reading every line with the key drives the reader's checks; the verdict and any bad line
      // are read only after the full pass.
      while (reader.ReadLine(line, key)) {
      }
      EXPECT_EQ(reader.GetVerdict(), CDataFile::kSound) << name << " line " << reader.GetBadLine();
      // The first section's header is looked for in its encoded form, on a line of its own.
      EXPECT_NE(written.find(coder.EncodeLine(name == std::string("engines") ? "[Alpha Search]"
                                                                            : "[SITE_TYPE]") +
                             "\n"),
                std::string::npos);
      // Each written file is removed, so the folder is empty when it is removed below.
      DeleteFileA((folder + "\\" + name + ".dat").c_str());
    }
  }
  RemoveDirectoryA(folder.c_str());
  // The stored fixture read directly begins with a comment header.
  EXPECT_EQ(zbtest::ReadFixture("engines.dat").substr(0, 9), "# Engine ");
}

}  // namespace
