/*
 * Tests of the demo tooling, each built from the parser's own text or the checked-in data: demo
 * text is parsed into a site, search terms and engines, and bad text is refused with a message
 * naming its line. The fake engine's scenario must serve the site at each engine's rank and
 * nowhere else. A plan is written as a document and read back through CZubrinDoc, and bench
 * engines are written under new names. A document's header may state a record count of its own
 * without changing what opens. DemoDocumentTest points the engine data folder at a fresh temp
 * folder for every test, and its Open turns a reopened document into plain values that can be
 * compared.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/document/CrusherFile.h"
#include "app/document/ZubrinDoc.h"
#include "engines/db/EngineList.h"
#include "engines/sets/EngineSet.h"
#include "framework/files/Archive.h"
#include "engines/db/SearchEngine.h"
#include "tests/fakeengine/EngineFixtures.h"
#include "tests/fakeengine/FakeSearchEngine.h"
#include "tests/fakeengine/server/DemoScenario.h"
#include "tests/support/TempFolder.h"
#include "tools/makedoc/BenchEngines.h"
#include "tools/makedoc/DemoData.h"
#include "tools/makedoc/DemoDocument.h"

using zbdemo::DemoData;

namespace {

// Exercises the parser's tolerance: a comment line, a blank line, a CRLF ending, spaces around
// fields and two ranks in one field separated by spaces ("3  12"). Alpha has ranks {3, 12}, 45
// results and 10 per page; Gamma has the single rank 0, absent for every term.
const char kSmallDemo[] =
    "# comment\n"
    "site = http://www.example.com/\n"
    "\n"
    "term=first term\r\n"
    "term=second term\n"
    "engine=Alpha Search|alpha|3  12|45|10\n"
    "engine= Gamma Index | gamma | 0 | 30 | 10 \n";

std::string FixtureDemoPath() {
  // The demo data sits beside the engine fixtures in the source tree.
  std::string source = std::string(ZB_SOURCE_DIR);
  // A source path that starts with '/' gets "Z:" in front, making it a path on drive Z:.
  if (!source.empty() && source[0] == '/') source = "Z:" + source;
  return source + "/tests/fixtures/demo/demo.txt";
}

TEST(DemoDataTest, ReadsSiteTermsAndEnginesTrimmed) {
  DemoData data;
  std::string error;
  ASSERT_TRUE(zbdemo::ParseDemoData(kSmallDemo, data, error)) << error;
  EXPECT_EQ(data.site, "http://www.example.com/");
  EXPECT_EQ(data.terms, (std::vector<std::string>{"first term", "second term"}));
  ASSERT_EQ(data.engines.size(), 2u);
  EXPECT_EQ(data.engines[1].name, "Gamma Index");
  EXPECT_EQ(data.engines[1].path, "gamma");
  EXPECT_EQ(data.engines[1].ranks, std::vector<int>{0});
  EXPECT_EQ(data.engines[1].totalResults, 30);
  EXPECT_EQ(data.engines[0].ranks, (std::vector<int>{3, 12}));
  // One rank per term, or one rank for every term.
  EXPECT_EQ(data.engines[0].Rank(1), 12);
  // Gamma gives one rank, so the second term (index 1) gets that same rank, 0.
  EXPECT_EQ(data.engines[1].Rank(1), 0);
  EXPECT_EQ(data.engines[0].perPage, 10);
}

// A mistake in the data must stop the demo with the line that holds it, not serve or write
// something else than the file says.
TEST(DemoDataTest, RefusesBadDataNamingTheLine) {
  const std::string good = "site=http://a.example/\nterm=t\n";
  struct Case {
    std::string text;
    std::string error;
  } cases[] = {
      {good + "engine=A|a|3|45\n", "line 3 needs name"},
      {good + "engine=A|a|46|45|10\n", "line 3 has a rank"},
      {good + "engine=A|a|-1|45|10\n", "line 3 has a rank"},
      {good + "engine=A|a|x|45|10\n", "line 3 has a rank"},
      {good + "engine=A|a||45|10\n", "line 3 has a rank"},
      {good + "engine=A|a|1 46|45|10\n", "line 3 has a rank"},
      {good + "engine=A|a|1 2|45|10\n", "line 3 has 2 ranks for 1 search terms"},
      {good + "engine=A|a|1|45|10\nterm=u\n", "line 4 gives a search term after the engines"},
      {good + "engine=A|a|1|0|10\n", "line 3 has a bad number of results"},
      {good + "engine=A|a|1|45|0\n", "line 3 has a bad number per page"},
      {good + "engine=|a|1|45|10\n", "line 3 has an empty name"},
      {good + "engine=A|a|1|45|10\nengine=A|b|1|45|10\n", "line 4 repeats"},
      {good + "engine=A|a|1|45|10\nengine=B|a|1|45|10\n", "line 4 repeats"},
      {good + "colour=blue\n", "line 3 has an unknown name \"colour\""},
      {good + "just words\n", "line 3 is not name=value"},
      {good + "site=http://b.example/\n", "line 3 gives a second site"},
      {good + "term=\n", "line 3 has an empty search term"},
      {"term=t\nengine=A|a|1|45|10\n", "no site"},
      {"site=http://a.example/\nengine=A|a|1|45|10\n", "no search term"},
      {good, "no engine"},
  };
  for (const Case& c : cases) {
    DemoData data;
    std::string error;
    // Every case must fail, and the error must begin with the expected text: rfind(..., 0) returns
    // 0 only for a prefix match, so the parser may add detail after it.
    EXPECT_FALSE(zbdemo::ParseDemoData(c.text, data, error)) << c.text;
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << "got \"" << error << "\" for\n" << c.text;
  }
  DemoData data;
  std::string error;
  // A file that does not exist fails with an error that mentions "cannot read" anywhere in it.
  EXPECT_FALSE(zbdemo::ReadDemoData("Z:\\no\\such\\demo.txt", data, error));
  EXPECT_NE(error.find("cannot read"), std::string::npos);
}

// The checked-in demo must show what it is for: for every term the site found on the first
// page, found further on, and absent, with ranks of the term's own (equal ranks for every term
// would hide a report that shows one term's ranks for another); and each engine's path must be
// the one its definition asks.
TEST(DemoDataTest, CheckedInDemoShowsEveryCaseOnRealFixtureEngines) {
  DemoData data;
  std::string error;
  ASSERT_TRUE(zbdemo::ReadDemoData(FixtureDemoPath(), data, error)) << error;
  ASSERT_EQ(data.terms.size(), 3u);
  std::set<std::vector<int>> rankLists;
  for (size_t term = 0; term < data.terms.size(); ++term) {
    SCOPED_TRACE(data.terms[term]);
    std::set<int> pages;
    int absent = 0;
    std::vector<int> ranks;
    for (const zbdemo::DemoEngine& engine : data.engines) {
      int rank = engine.Rank(term);
      ranks.push_back(rank);
      // Rank 0 means absent; otherwise the zero-based page is (rank - 1) / perPage, so with 10 per
      // page rank 3 is page 0 and rank 12 is page 1.
      if (rank == 0) ++absent;
      else pages.insert((rank - 1) / engine.perPage);
    }
    EXPECT_GE(absent, 1);
    // At least two different pages, one of them the first, so each term shows both a first-page
    // hit and a later one.
    EXPECT_GE(pages.size(), 2u) << "the site should stand on different pages";
    EXPECT_TRUE(pages.count(0));
    rankLists.insert(ranks);
  }
  // Equal rank lists for two terms collapse into one set entry, leaving fewer lists than terms.
  EXPECT_EQ(rankLists.size(), data.terms.size()) << "two terms have the same ranks";
  std::string engines = zbtest::ReadFixture("engines.src.dat");
  for (const zbdemo::DemoEngine& engine : data.engines) {
    // An engine's section starts at its "[name]" header line. The search for the next header
    // starts one character further on, so it does not find this one again. When this is the last
    // section, next is npos, and substr then takes the rest of the file.
    size_t section = engines.find("\n[" + engine.name + "]\n");
    ASSERT_NE(section, std::string::npos) << engine.name;
    size_t next = engines.find("\n[", section + 1);
    EXPECT_NE(engines.substr(section, next - section).find("/" + engine.path + "/"),
              std::string::npos)
        << engine.name << " is not served under /" << engine.path << "/";
  }
}

TEST(DemoScenarioTest, EachEngineServesTheSiteAtItsRankAndOthersNever) {
  DemoData data;
  std::string error;
  // Delta Web puts the site at rank 40 of 40 results, the last one served.
  ASSERT_TRUE(zbdemo::ParseDemoData(std::string(kSmallDemo) + "engine=Delta Web|delta|40|40|10\n",
                                    data, error));
  zbtest::FakeSearchEngine fake;
  zbtest::ApplyDemoScenario(fake, data);
  struct Case {
    const char* path;
    int rank;  // 0: absent
    size_t results;
  } cases[] = {
      {"alpha", 3, 45},
      {"gamma", 0, 30},
      {"delta", 40, 40},  // the last result
      {"kappa", 0, 45},   // not in the demo: the site is absent
  };
  for (const Case& c : cases) {
    std::vector<std::string> urls = fake.ResultUrls(c.path);
    EXPECT_EQ(urls.size(), c.results) << c.path;
    auto found = std::find(urls.begin(), urls.end(), data.site);
    // The rank is the site's one-based position in the served list, or 0 when it is not there.
    int rank = found == urls.end() ? 0 : static_cast<int>(found - urls.begin()) + 1;
    EXPECT_EQ(rank, c.rank) << c.path;
  }
  // A request for a term gets that term's rank (the results above are those of no term).
  EXPECT_EQ(fake.Scenario("alpha").rankByTerm,
            (std::map<std::string, int>{{"first term", 3}, {"second term", 12}}));
  EXPECT_EQ(fake.Scenario("gamma").rankByTerm,
            (std::map<std::string, int>{{"first term", 0}, {"second term", 0}}));
}

class DemoDocumentTest : public ::testing::Test {
 protected:
  // Each test's engines.dat lives in its own temp folder, and TearDown clears the setting so later
  // tests do not read it.
  void SetUp() override { SetEngineDataFolder(folder_.Path().c_str()); }
  void TearDown() override { SetEngineDataFolder(""); }

  struct Opened {
    std::string site;
    std::string reportsDir;
    std::vector<std::string> terms;
    std::vector<bool> active;
    std::vector<std::set<std::string>> enabled;  // per set
    std::vector<int> engines;                    // per set
    std::vector<int> results;                    // per set, summed over the engines
  };
  // A failed open is recorded by EXPECT_TRUE, but the function still returns whatever the document
  // holds, so the comparisons that follow report what differs.
  Opened Open(const std::string& path) {
    Opened out;
    CZubrinDoc doc;
    EXPECT_TRUE(doc.OnOpenDocument(path.c_str()));
    out.site = static_cast<const char*>(doc.m_siteUrl);
    out.reportsDir = static_cast<const char*>(doc.m_reportsDir);
    for (POSITION position = doc.m_manager.GetHeadPosition(); position;) {
      CEngineSet* set = doc.m_manager.GetNext(position);
      out.terms.push_back(static_cast<const char*>(set->GetName()));
      out.active.push_back(set->m_active != 0);
      std::set<std::string> enabled;
      int results = 0;
      for (const auto& [name, engine] : set->GetEngines()) {
        if (engine->m_enabled) enabled.insert(name);
        results += engine->GetResultCount();
      }
      out.enabled.push_back(enabled);
      out.engines.push_back(set->GetEngineCount());
      out.results.push_back(results);
    }
    return out;
  }

  zbtest::TempFolder folder_;
};

TEST_F(DemoDocumentTest, DemoPlanReopensWithItsSiteTermsAndOnlyItsEngines) {
  ASSERT_TRUE(zbtest::WriteEngineFixtures(folder_.Path(), 1, nullptr));
  zbdemo::DocumentPlan plan;
  plan.site = "http://www.example.com/";
  plan.terms = {"first term", "second term", "third term"};
  plan.engines = {"Alpha Search", "Iota Solo"};
  plan.reportsDir = folder_.File("reports\\");
  std::string path = folder_.File("demo.zbp"), error;
  ASSERT_TRUE(zbdemo::WriteDocument(plan, path, error)) << error;

  Opened doc = Open(path);
  EXPECT_EQ(doc.site, plan.site);
  EXPECT_EQ(doc.reportsDir, plan.reportsDir);
  EXPECT_EQ(doc.terms, plan.terms);
  // Every term's set comes back active, and with no run yet each set holds no results.
  EXPECT_EQ(doc.active, std::vector<bool>(3, true));
  for (const auto& enabled : doc.enabled)
    EXPECT_EQ(enabled, (std::set<std::string>{"Alpha Search", "Iota Solo"}));
  EXPECT_EQ(doc.results, std::vector<int>(3, 0));
}

TEST_F(DemoDocumentTest, RefusesPlansItCannotKeepAndWritesNothing) {
  ASSERT_TRUE(zbtest::WriteEngineFixtures(folder_.Path(), 1, nullptr));
  zbdemo::DocumentPlan unknown;
  unknown.site = "http://www.example.com/";
  unknown.terms = {"term"};
  unknown.engines = {"Alpha Search", "No Such Engine"};
  zbdemo::DocumentPlan noTerms = unknown;
  noTerms.terms.clear();
  noTerms.engines = {"Alpha Search"};
  struct Case {
    const zbdemo::DocumentPlan& plan;
    const char* error;
  } cases[] = {{unknown, "engines.dat has no engine \"No Such Engine\""},
               {noTerms, "no search term"}};
  for (const Case& c : cases) {
    std::string path = folder_.File("refused.zbp"), error;
    EXPECT_FALSE(zbdemo::WriteDocument(c.plan, path, error));
    EXPECT_EQ(error, c.error);
    // A refused plan leaves no file at the target path, not even a partial one.
    EXPECT_EQ(GetFileAttributesA(path.c_str()), INVALID_FILE_ATTRIBUTES);
  }
}

TEST_F(DemoDocumentTest, BenchEnginesLoadUnderTheirNewNamesWithStoredResults) {
  const int kEngines = 40;  // more than the fixture has, so every definition is copied
  std::string error;
  ASSERT_TRUE(zbdemo::WriteBenchEngines(folder_.Path(), kEngines, 1, error)) << error;
  std::vector<std::string> names = zbdemo::BenchEngineNames(kEngines);
  // Turning the names into a set drops duplicates, so equal sizes prove every name is distinct.
  EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size());
  EXPECT_EQ(names[0], "Alpha Search 001");

  zbdemo::DocumentPlan plan;
  plan.site = "http://www.example.com/";
  plan.terms = {"one", "two"};
  plan.resultsPerEngine = 3;
  std::string path = folder_.File("bench.zbp");
  ASSERT_TRUE(zbdemo::WriteDocument(plan, path, error)) << error;

  Opened doc = Open(path);
  // Not the maker's own folder: the program that opens it decides.
  EXPECT_EQ(doc.reportsDir, "");
  // Each of the two sets holds all 40 engines, each with 3 stored results, so 40 * 3 = 120 per
  // set.
  EXPECT_EQ(doc.engines, std::vector<int>(2, kEngines));
  EXPECT_EQ(doc.results, std::vector<int>(2, kEngines * 3));
  ASSERT_EQ(doc.enabled.size(), 2u);
  EXPECT_EQ(doc.enabled[0], std::set<std::string>(names.begin(), names.end()));
}

TEST_F(DemoDocumentTest, BenchEnginesFailCleanlyIntoAMissingFolder) {
  std::string error;
  // Writing into a folder that does not exist fails, and the error says "cannot write".
  EXPECT_FALSE(zbdemo::WriteBenchEngines(folder_.File("missing"), 5, 1, error));
  EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
}

// The count of engine records a document's header states, read as the document reads it.
uint32_t StatedRecords(const std::string& path) {
  CCrusherFile file;
  // The marker equals none of the counts the tests expect, so a file that cannot be opened fails
  // the comparison.
  if (!file.Open(path.c_str(), CFile::modeRead)) return 0xDEADBEEF;
  CArchive ar(&file, CArchive::load);
  UINT version = 0, stated = 0;
  // The header is read as the document reads it: the version first, then the stated count, both as
  // UINT.
  ar >> version >> stated;
  return stated;
}

// A benchmark document whose header states another count of engine records than it holds, as
// one made elsewhere may: only the header differs, and it opens with every record.
TEST_F(DemoDocumentTest, ABenchDocumentStatesTheRecordCountItIsGiven) {
  const int kEngines = 30;
  std::string error;
  ASSERT_TRUE(zbdemo::WriteBenchEngines(folder_.Path(), kEngines, 1, error)) << error;
  zbdemo::DocumentPlan plan;
  plan.site = "http://www.example.com/";
  for (int i = 0; i < 40; ++i) plan.terms.push_back("term " + std::to_string(i));
  plan.resultsPerEngine = 3;
  const std::string truePath = folder_.File("true.zbp");
  ASSERT_TRUE(zbdemo::WriteDocument(plan, truePath, error)) << error;
  // With no count given, the header states one record per term and engine: 40 * 30 = 1200.
  EXPECT_EQ(StatedRecords(truePath), 40u * kEngines);
  const Opened asWritten = Open(truePath);

  // The stated counts are zero, one and the largest 32-bit value; cast to uint32_t, the last reads
  // back as 4294967295.
  for (int64_t stated : {int64_t{0}, int64_t{1}, int64_t{0xFFFFFFFF}}) {
    SCOPED_TRACE(stated);
    plan.statedRecords = stated;
    const std::string path = folder_.File("stated.zbp");
    ASSERT_TRUE(zbdemo::WriteDocument(plan, path, error)) << error;
    EXPECT_EQ(StatedRecords(path), static_cast<uint32_t>(stated));
    const Opened doc = Open(path);
    // Whatever the header states, the reopened document matches the one written with its true
    // count: same terms, engines, results and enabled engines.
    EXPECT_EQ(doc.terms, asWritten.terms);
    EXPECT_EQ(doc.engines, asWritten.engines);
    EXPECT_EQ(doc.results, asWritten.results);
    EXPECT_EQ(doc.enabled, asWritten.enabled);
    // No file named after the document with ".restated" added remains beside it after the write.
    EXPECT_EQ(GetFileAttributesA((path + ".restated").c_str()), INVALID_FILE_ATTRIBUTES);
  }
}

}  // namespace
