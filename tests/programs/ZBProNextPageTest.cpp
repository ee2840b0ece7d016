// ZBPro's unattended run where a further result page answers "not found" or "gone". On a page the
// engine's own page linked to or offered by its Next form, the search ended early: the run logs
// it, ends with 1, and keeps the engine's record and history. On a page that only the engine's
// template asked for, past the last, the results ended: exit 0, the rank found is stored.
#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "app/document/ZubrinDoc.h"
#include "engines/db/EngineServices.h"
#include "engines/db/SearchEngine.h"
#include "engines/sets/EngineSet.h"
#include "engines/sets/RankMatcher.h"
#include "foundation/net/Socklet.h"
#include "framework/app/MessageBox.h"
#include "tests/fakeengine/EngineFixtures.h"
#include "tests/fakeengine/FakeSearchEngine.h"
#include "tests/fakeengine/PageTargets.h"
#include "tests/programs/ProgramFiles.h"
#include "tests/programs/ProgramRunFixture.h"
#include "tests/support/ProcessDriver.h"
#include "tests/support/TempFolder.h"

namespace {

using zbtest::ProcessDriver;
using zbtest::Read;

const DWORD kRunTimeout = 120000;  // result pages are fetched with the product's own pauses
const char* const kSite = zbtest::kRunSite;
const char* const kTerm = zbtest::kRunTerm;

// A program folder of its own with ZBPro, its language module and the fake engine's definitions.
class ZBProNextPageTest : public zbtest::ProgramRunFixture {
 protected:
  // Runs "/auto document" to its end; the exit code, and the log beside the document.
  unsigned RunAuto(const std::string& document, const std::string& logName, std::string& log) {
    DeleteFileA(File(logName).c_str());
    ProcessDriver program;
    EXPECT_TRUE(program.Start(File("ZBPro.exe"), "/auto \"" + document + "\""));
    bool sawBox = false;
    for (DWORD waited = 0; !program.WaitForExit(200); waited += 200) {
      sawBox = sawBox || !program.TopWindows("#32770").empty();
      if (sawBox || waited > kRunTimeout) break;
    }
    EXPECT_FALSE(sawBox) << "an unattended run showed a box";
    log = Read(File(logName));
    return program.ExitCode();
  }

  // Each engine's rank and previous rank as the document holds them.
  std::vector<std::vector<int>> Stored(const std::string& document,
                                       const std::vector<std::string>& engines) {
    std::vector<std::vector<int>> out;
    CZubrinDoc doc;
    EXPECT_TRUE(doc.OnOpenDocument(document.c_str()));
    for (const std::string& name : engines) {
      CSearchEngine* engine = doc.m_currentSet->FindEngine(name.c_str());
      out.push_back(engine ? std::vector<int>{GetEngineRank(*engine, kSite), engine->m_previousRank}
                           : std::vector<int>{});
    }
    return out;
  }

  // The engine's site at rank, among results no matching rule takes for the site.
  static zbtest::FakeScenario Placed(int rank, int total) {
    zbtest::FakeScenario scenario;
    scenario.rank = rank;
    scenario.totalResults = total;
    for (int i = 0; i < 8; ++i)
      scenario.lookalikes.push_back("http://www.unrelated" + std::to_string(i) + ".example/");
    return scenario;
  }
};

// Beta's page gives a next link, Gamma's a pager link counted from its results ("[11-"), Kappa's
// a Next form that its next request posts back; the site stands on the second page of each. When
// that page answers 404 (Beta, Kappa) or 410 (Gamma), the search ended early without the site:
// each engine is logged with the status, the run ends with 1, and the document keeps the rank and
// history from before. The next good run measures against them.
TEST_F(ZBProNextPageTest, ANotFoundOnAPageTheEngineLinkedIsToldAndTheRecordKept) {
  struct Engine {
    const char* name;
    const char* path;
    int rank;
    int status;
    const char* words;
    bool form;  // the second page is the posted form's answer, not routed by its target
  };
  const Engine engines[] = {
      {"Beta Seek", "beta", 14, 404, "404 Not Found", false},
      {"Gamma Index", "gamma", 12, 410, "410 Gone", false},
      {"Kappa", "kappa", 14, 404, "404 Not Found", true},
  };
  std::vector<std::string> names;
  for (const Engine& e : engines) {
    names.push_back(e.name);
    fake_.SetScenario(e.path, Placed(e.rank, 30));
  }
  const std::string document = File("linked.zbp");
  MakeDocument(document, names);

  struct Run {
    const char* what;
    bool page2Missing;
    unsigned exitCode;
    int previous;  // -1: none yet, else the rank of the run before
  };
  const Run runs[] = {
      {"first run", false, 0, -1},
      {"page 2 not there", true, 1, -1},
      {"the next good run", false, 0, 0},  // 0: the engine's own rank
  };
  std::vector<std::string> page2(names.size());
  for (const Run& run : runs) {
    SCOPED_TRACE(run.what);
    for (size_t i = 0; i < names.size(); ++i) {
      if (engines[i].form) {
        zbtest::FakeScenario scenario = Placed(engines[i].rank, 30);
        scenario.missingPage = run.page2Missing ? 2 : 0;
        scenario.missingStatus = engines[i].status;
        fake_.SetScenario(engines[i].path, scenario);
      } else if (run.page2Missing) {
        page2[i] = zbtest::PageTarget(fake_, engines[i].path, 2);
        ASSERT_FALSE(page2[i].empty()) << names[i] << " asked for no second page";
        fake_.Route(page2[i], zbtest::HttpResponse::Text("<h1>No such page</h1>", "text/html",
                                                        engines[i].status));
      } else if (!page2[i].empty()) {
        fake_.Unroute(page2[i]);
      }
    }
    fake_.ClearRecords();
    std::string log;
    EXPECT_EQ(RunAuto(document, "linked.log", log), run.exitCode) << log;
    const std::vector<std::vector<int>> stored = Stored(document, names);
    for (size_t i = 0; i < names.size(); ++i) {
      const Engine& e = engines[i];
      SCOPED_TRACE(e.name);
      const std::regex line(std::string(e.name) + " ended its search early for 1 search term[^\n]*" +
                            e.words + "[^\n]*results from before are kept");
      EXPECT_EQ(std::regex_search(log, line), run.page2Missing) << log;
      const int previous = run.previous == 0 ? e.rank : run.previous;
      EXPECT_EQ(stored[i], (std::vector<int>{e.rank, previous}));
      if (run.page2Missing) {
        // Nothing was asked after the missing page.
        const std::vector<zbtest::HttpRequest> asked = fake_.RequestsTo(e.path);
        ASSERT_FALSE(asked.empty());
        if (e.form) {
          size_t posted = 0;
          for (const zbtest::HttpRequest& request : asked) posted += request.method == "POST";
          EXPECT_EQ(posted, 1u);
          EXPECT_EQ(asked.back().method, "POST");
        } else {
          EXPECT_EQ(asked.back().target, page2[i]);
        }
      }
    }
  }
}

// Delta and Epsilon ask their next pages by template (a count or a page number). With the site no
// longer among the results, page 1 is full and the page after it answers 404 (Delta) or 410
// (Epsilon): the end of the results, nothing asked after it. The run ends with 0, no engine is
// logged, and the site is stored as not found, its rank before as the previous rank.
TEST_F(ZBProNextPageTest, ANotFoundPastTheLastPageOfATemplateEndsTheResults) {
  struct Engine {
    const char* name;
    const char* path;
    int status;
  };
  const Engine engines[] = {{"Delta Web", "delta", 404}, {"Epsilon", "epsilon", 410}};
  std::vector<std::string> names;
  for (const Engine& e : engines) {
    names.push_back(e.name);
    fake_.SetScenario(e.path, Placed(4, 10));
  }
  const std::string document = File("template.zbp");
  MakeDocument(document, names);
  std::string log;
  ASSERT_EQ(RunAuto(document, "template.log", log), 0u) << log;
  for (const std::vector<int>& ranks : Stored(document, names))
    EXPECT_EQ(ranks, (std::vector<int>{4, -1}));

  for (const Engine& e : engines) {
    zbtest::FakeScenario gone = Placed(0, 10);
    gone.pastEndStatus = e.status;
    fake_.SetScenario(e.path, gone);
  }
  fake_.ClearRecords();
  EXPECT_EQ(RunAuto(document, "template.log", log), 0u) << log;
  for (const Engine& e : engines) EXPECT_EQ(log.find(e.name), std::string::npos) << log;
  const std::vector<std::vector<int>> stored = Stored(document, names);
  for (size_t i = 0; i < names.size(); ++i) {
    SCOPED_TRACE(names[i]);
    EXPECT_EQ(stored[i], (std::vector<int>{0, 4}));
    // Two pages asked, the second the last.
    EXPECT_EQ(zbtest::PageTarget(fake_, engines[i].path, 3), "");
    EXPECT_NE(zbtest::PageTarget(fake_, engines[i].path, 2), "");
  }
}

}  // namespace
