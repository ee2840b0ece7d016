// ZBPro run unattended against result pages that come without a length and not chunked (the
// connection's end frames them) and that a reset breaks off half-way: on the first page and on
// a later one, directly and through a proxy that passes the reset on. Each is a failure told in
// the log by the engine's name, with exit code 1, and the engine keeps its earlier record; an
// engine beside it that answered has its new rank.
#include <gtest/gtest.h>
#include <windows.h>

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
#include "tests/programs/ProgramFiles.h"
#include "tests/programs/ProgramRunFixture.h"
#include "tests/servers/HttpTestProxy.h"
#include "tests/support/ProcessDriver.h"
#include "tests/support/TempFolder.h"

namespace {

using zbtest::ProcessDriver;
using zbtest::Read;

// Result pages are fetched with the product's own pauses; a busy machine may take long.
const DWORD kRunTimeout = 240000;
const char* const kSite = zbtest::kRunSite;
const char* const kProperties = zbtest::kRunProperties;

// The program's proxy settings while this lives: a proxy without sign-in on 127.0.0.1.
class ProxyForTest {
 public:
  explicit ProxyForTest(unsigned short port) {
    DWORD on = 1, number = port;
    RegSetKeyValueA(HKEY_CURRENT_USER, kProperties, "UseProxy", REG_DWORD, &on, sizeof on);
    RegSetKeyValueA(HKEY_CURRENT_USER, kProperties, "ProxyPort", REG_DWORD, &number,
                    sizeof number);
    RegSetKeyValueA(HKEY_CURRENT_USER, kProperties, "ProxyServer", REG_SZ, "127.0.0.1", 10);
  }
  ~ProxyForTest() {
    for (const char* name : {"UseProxy", "ProxyPort", "ProxyServer"})
      RegDeleteKeyValueA(HKEY_CURRENT_USER, kProperties, name);
  }
  ProxyForTest(const ProxyForTest&) = delete;
  ProxyForTest& operator=(const ProxyForTest&) = delete;
};

class ZBProResetTest : public zbtest::ProgramRunFixture {
 protected:
  // Runs "/auto" on the document to its end; false when a box came up instead.
  bool RunAuto(ProcessDriver& program, const std::string& document) {
    EXPECT_TRUE(program.Start(File("ZBPro.exe"), "/auto \"" + document + "\""));
    for (DWORD waited = 0; !program.WaitForExit(200); waited += 200) {
      if (!program.TopWindows("#32770").empty()) return false;
      EXPECT_LT(waited, kRunTimeout) << "the program did not end";
      if (waited >= kRunTimeout) return false;
    }
    return true;
  }

  // Each engine's results, rank and previous rank as the document holds them.
  std::vector<std::vector<int>> Stored(const std::string& document,
                                       const std::vector<std::string>& engines) {
    std::vector<std::vector<int>> out;
    CZubrinDoc doc;
    EXPECT_TRUE(doc.OnOpenDocument(document.c_str()));
    for (const std::string& name : engines) {
      CSearchEngine* engine = doc.m_currentSet ? doc.m_currentSet->FindEngine(name.c_str())
                                               : nullptr;
      out.push_back(engine ? std::vector<int>{engine->GetResultCount(),
                                              GetEngineRank(*engine, kSite),
                                              engine->m_previousRank}
                           : std::vector<int>{});
    }
    return out;
  }
};

TEST_F(ZBProResetTest, ACloseFramedPageCutByAResetIsAFailureDirectAndThroughAProxy) {
  const std::vector<std::string> engines = {"Alpha Search", "Beta Seek"};
  const std::string document = File("reset.zbp");
  MakeDocument(document, engines);
  zbtest::FakeScenario alpha;
  alpha.rank = 2;
  alpha.totalResults = 12;
  zbtest::FakeScenario beta;
  beta.rank = 3;
  beta.totalResults = 25;
  // Results that no matching rule could take for the site: it is found only where it stands.
  for (int i = 0; i < 8; ++i) {
    alpha.lookalikes.push_back("http://www.unrelated" + std::to_string(i) + ".example/");
    beta.lookalikes.push_back(alpha.lookalikes.back());
  }
  fake_.SetScenario("alpha", alpha);
  fake_.SetScenario("beta", beta);
  {
    ProcessDriver first;
    ASSERT_TRUE(RunAuto(first, document));
    ASSERT_EQ(first.ExitCode(), 0u) << Read(File("reset.log"));
  }
  const std::vector<std::vector<int>> earlier = Stored(document, engines);
  ASSERT_EQ(earlier.size(), 2u);
  ASSERT_EQ(earlier[1].size(), 3u);
  ASSERT_EQ(earlier[1][1], 3) << "Beta's first rank";

  zbtest::HttpTestProxy proxy("", "");
  ASSERT_TRUE(proxy.Start());
  struct Case {
    const char* name;
    int brokenPage;
    int betaRank;  // in the half of the page that the reset cuts off, or on a page after it
    bool viaProxy;
  };
  const Case cases[] = {
      {"page 1, direct", 1, 9, false},
      {"page 2, direct", 2, 19, false},
      {"page 1, through the proxy", 1, 9, true},
      {"page 2, through the proxy", 2, 19, true},
  };
  int alphaRank = 2;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Alpha answers with a rank of its own each time: the run went on past the failure.
    alpha.rank = ++alphaRank;
    fake_.SetScenario("alpha", alpha);
    zbtest::FakeScenario broken = beta;
    broken.rank = c.betaRank;
    broken.brokenPage = c.brokenPage;
    broken.pageBreak = zbtest::FakeScenario::PageBreak::Reset;
    fake_.SetScenario("beta", broken);
    std::unique_ptr<ProxyForTest> proxySettings;
    if (c.viaProxy) proxySettings = std::make_unique<ProxyForTest>(proxy.Port());
    const int forwardedBefore = proxy.ForwardedCount();
    DeleteFileA(File("reset.log").c_str());

    ProcessDriver program;
    ASSERT_TRUE(RunAuto(program, document)) << "a box came up";
    const std::string log = Read(File("reset.log"));
    EXPECT_EQ(program.ExitCode(), 1u) << log;
    EXPECT_TRUE(std::regex_search(log, std::regex("Beta Seek[^\n]*Connection failed"))) << log;
    EXPECT_EQ(log.find("Alpha Search"), std::string::npos) << log;
    EXPECT_EQ(proxy.ForwardedCount() > forwardedBefore, c.viaProxy);

    const std::vector<std::vector<int>> after = Stored(document, engines);
    ASSERT_EQ(after.size(), 2u);
    EXPECT_EQ(after[1], earlier[1]) << "Beta keeps its results, rank and previous rank";
    ASSERT_EQ(after[0].size(), 3u);
    EXPECT_EQ(after[0][1], alphaRank) << "Alpha answered";
  }
}

}  // namespace
