// ZBPro's unattended run when a submission fails, by mail or by form: the log names the engine
// and why (the server and what it did), the exit code is 1, and the answer the document keeps
// for the engine gives the same reason. A submission that goes in leaves no such line.
#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/document/ZubrinDoc.h"
#include "engines/db/EngineServices.h"
#include "engines/db/SearchEngine.h"
#include "engines/sets/EngineSet.h"
#include "foundation/net/Socklet.h"
#include "framework/app/MessageBox.h"
#include "tests/fakeengine/EngineFixtures.h"
#include "tests/fakeengine/FakeSearchEngine.h"
#include "tests/programs/ProgramFiles.h"
#include "tests/programs/ProgramRunFixture.h"
#include "tests/servers/LoopbackServer.h"
#include "tests/servers/SmtpTestServer.h"
#include "tests/support/ProcessDriver.h"
#include "tests/support/TempFolder.h"

namespace {

using zbtest::ProcessDriver;
using zbtest::Read;
using zbtest::Write;

// The product's own pauses, and a silent or dripping server's time-out or bound (a minute for
// a page): generous, and well short of what a server that drips for ten minutes would take.
const DWORD kRunTimeout = 180000;
const char* const kSite = zbtest::kRunSite;
const char* const kProperties = zbtest::kRunProperties;
// The run's time-out, in seconds: a silent server ends within it. The fake engine answers at
// once, so it never comes near it, however busy the machine.
const DWORD kTimeOut = 10;

// A server that takes the connection and never says a word.
class SilentServer : public zbtest::LoopbackServer {
 public:
  ~SilentServer() override { Stop(); }

 protected:
  void Serve(zbtest::Connection& connection) override { connection.WaitForPeerClose(); }
};

class ZBProSubmitFailureTest : public zbtest::ProgramRunFixture {
 protected:
  void SetUp() override {
    ProgramRunFixture::SetUp();
    if (HasFatalFailure()) return;
    RegSetKeyValueA(HKEY_CURRENT_USER, kProperties, "TimeOut", REG_DWORD, &kTimeOut,
                    sizeof kTimeOut);
    // The site is not listed, nor anything that could pass for it: a submission is due.
    zbtest::FakeScenario absent;
    absent.rank = 0;
    absent.totalResults = 8;
    for (int i = 0; i < 8; ++i)
      absent.lookalikes.push_back("http://www.unrelated" + std::to_string(i) + ".example/");
    fake_.SetScenario(absent);
  }
  void TearDown() override {
    RegDeleteKeyValueA(HKEY_CURRENT_USER, kProperties, "TimeOut");
    ProgramRunFixture::TearDown();
  }

  // A document of the site with one term, Alpha Search alone taking part and submitting.
  void MakeDocument(const std::string& path, const std::string& smtp) {
    ProgramRunFixture::MakeDocument(path, {"Alpha Search"}, [&](CZubrinDoc& doc) {
      doc.m_submitAuto = 1;
      doc.m_profile.SetAt("URL_WITH_PREFIX", kSite);
      doc.m_profile.SetAt("EMAIL", "owner@zb-testsite.com");
      doc.m_profile.SetAt("SMTP", smtp.c_str());
    });
  }

  // What the document keeps of Alpha Search's last submission: its answer and its count.
  void StoredSubmission(const std::string& path, std::string& answer, int& count) {
    CZubrinDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(path.c_str()));
    CSearchEngine* alpha = doc.m_currentSet->FindEngine("Alpha Search");
    ASSERT_NE(alpha, nullptr);
    answer = alpha->m_responseText.c_str();
    count = alpha->m_submitCount;
  }
};

TEST_F(ZBProSubmitFailureTest, EachFailedSubmissionIsLoggedWithWhyAndEndsWithOne) {
  unsigned short closedPort = 0;
  {
    SilentServer gone;
    ASSERT_TRUE(gone.Start());
    closedPort = gone.Port();
  }
  SilentServer silent;
  ASSERT_TRUE(silent.Start());
  zbtest::SmtpTestServer smtp;
  ASSERT_TRUE(smtp.Start());
  zbtest::SmtpTestServer breaking;
  ASSERT_TRUE(breaking.Start());
  breaking.ResetAfter(zbtest::SmtpStep::Greeting);
  const std::string broken = "127.0.0.1:" + std::to_string(breaking.Port());
  // A byte of its greeting every second, never its line's end: never quiet for the time-out,
  // it would hold a mail that waits per byte for ten minutes.
  zbtest::SmtpTestServer dripping;
  ASSERT_TRUE(dripping.Start());
  dripping.SetDrippingReply(zbtest::SmtpStep::Greeting, 1000, 600);
  const std::string closed = "127.0.0.1:" + std::to_string(closedPort);
  const std::string quiet = "127.0.0.1:" + std::to_string(silent.Port());
  const std::string mailServer = "127.0.0.1:" + std::to_string(smtp.Port());
  const std::string drippingServer = "127.0.0.1:" + std::to_string(dripping.Port());
  const std::string engineServer = fake_.HostPort();
  const std::string form = "/alpha/addurl?url=#URL_WITH_PREFIX#&email=#EMAIL#";
  const std::string byForm = "submit=http://127.0.0.1:@PORT@" + form + "\n";
  const std::string byMail = "submit=mailto:add@alpha.example\n";
  struct Case {
    const char* what;
    std::string submit;  // Alpha Search's submission request
    std::string smtp;    // the mail server of the site's details
    std::function<void()> arrange;
    std::string why;  // in the log line and the stored answer; empty: submitted
  };
  zbtest::HttpResponse cut = zbtest::HttpResponse::Text("Thank you for submitting");
  cut.truncateAfter = 0;
  // The same for a form: a byte of the answer every second, ten minutes of them.
  zbtest::HttpResponse trickled = zbtest::HttpResponse::Text(std::string(600, 't'));
  trickled.pieceSize = 1;
  trickled.pieceDelayMs = 1000;
  const Case cases[] = {
      {"mail to a port nobody listens on", byMail, closed, nullptr,
       closed + " refused the connection"},
      {"a mail server that never greets", byMail, quiet, nullptr,
       quiet + " did not answer in time"},
      {"a mail server that drips its greeting", byMail, drippingServer, nullptr,
       drippingServer + " did not answer in time"},
      {"a form answered a byte at a time", byForm, mailServer,
       [&] { fake_.Route("/alpha/addurl", trickled); },
       engineServer + " did not answer in time"},
      {"a mail server that refuses the mail", byMail, mailServer,
       [&] { smtp.SetReply(zbtest::SmtpStep::EndOfData, 554, "rejected as spam"); },
       mailServer + " answered 554 rejected as spam"},
      {"a mail server that greets, then breaks the connection off", byMail, broken, nullptr,
       broken + " closed the connection without a whole answer"},
      {"a form on a port nobody listens on",
       "submit=http://" + closed + form + "\n", mailServer, nullptr,
       closed + " refused the connection"},
      {"a form whose connection is closed without an answer", byForm, mailServer,
       [&] { fake_.Route("/alpha/addurl", cut); },
       engineServer + " closed the connection without a whole answer"},
      {"a form answered with an error status", byForm, mailServer,
       [&] { fake_.Route("/alpha/addurl", zbtest::HttpResponse::Text("oops", "text/html", 500)); },
       engineServer + " answered 500 Internal Server Error"},
      {"a form that takes the site", byForm, mailServer, [&] { fake_.Unroute("/alpha/addurl"); },
       ""},
      {"a mail that goes out", byMail, mailServer,
       [&] { smtp.SetReply(zbtest::SmtpStep::EndOfData, 250, "queued"); }, ""},
  };
  const std::string engines = zbtest::FixtureForPort("engines.src.dat", fake_.Port());
  const std::string fixtureLine = "submit=http://127.0.0.1:" + std::to_string(fake_.Port()) + form + "\n";
  ASSERT_NE(engines.find(fixtureLine), std::string::npos);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string changed = engines;
    std::string submit = c.submit;
    const size_t port = submit.find("@PORT@");
    if (port != std::string::npos) submit.replace(port, 6, std::to_string(fake_.Port()));
    changed.replace(changed.find(fixtureLine), fixtureLine.size(), submit);
    Write(File("engines.dat"), changed);
    if (c.arrange) c.arrange();
    const std::string document = File("shop.zbp");
    DeleteFileA(File("shop.log").c_str());
    MakeDocument(document, c.smtp);
    ProcessDriver program;
    ASSERT_TRUE(program.Start(File("ZBPro.exe"), "/auto \"" + document + "\""));
    ASSERT_TRUE(program.WaitForExit(kRunTimeout)) << "the program did not end";
    const std::string log = Read(File("shop.log"));
    std::string answer;
    int count = -1;
    StoredSubmission(document, answer, count);
    if (c.why.empty()) {
      EXPECT_EQ(program.ExitCode(), 0u) << log;
      EXPECT_EQ(log.find("submission failed"), std::string::npos) << log;
      EXPECT_EQ(count, 1);
      continue;
    }
    EXPECT_EQ(program.ExitCode(), 1u) << log;
    EXPECT_NE(log.find("Alpha Search: the submission failed: " + c.why + "."), std::string::npos)
        << log;
    EXPECT_NE(answer.find(c.why), std::string::npos) << answer;
    EXPECT_EQ(count, 0);
    if (c.submit == byMail) {
      EXPECT_EQ(answer.rfind("The submission could not be mailed (", 0), 0u)
          << "the stored answer keeps its form: " << answer;
    }
  }
}

// A site without an address has nothing to submit, whether the form sends the address or takes
// it some other way: the run names the empty field as it names any other the engines need, ends
// with 1, and what the document kept of the engine's last submission stays as it was.
TEST_F(ZBProSubmitFailureTest, ASiteWithoutAddressIsToldAsAnEmptyField) {
  const std::string form = "/alpha/addurl?url=#URL_WITH_PREFIX#&email=#EMAIL#";
  const std::string engines = zbtest::FixtureForPort("engines.src.dat", fake_.Port());
  const std::string fixtureLine =
      "submit=http://127.0.0.1:" + std::to_string(fake_.Port()) + form + "\n";
  ASSERT_NE(engines.find(fixtureLine), std::string::npos);
  const std::string kept = "<p>Thank you for submitting</p>";
  for (const char* submit :
       {"/alpha/addurl?url=#URL_WITH_PREFIX#&email=#EMAIL#", "/alpha/addurl?email=#EMAIL#"}) {
    SCOPED_TRACE(submit);
    std::string changed = engines;
    changed.replace(changed.find(fixtureLine), fixtureLine.size(),
                    "submit=http://127.0.0.1:" + std::to_string(fake_.Port()) + submit + "\n");
    Write(File("engines.dat"), changed);
    const std::string document = File("shop.zbp");
    DeleteFileA(File("shop.log").c_str());
    ProgramRunFixture::MakeDocument(document, {"Alpha Search"}, [&](CZubrinDoc& doc) {
      doc.m_submitAuto = 1;
      doc.m_profile.SetAt("URL_WITH_PREFIX", "");
      doc.m_profile.SetAt("EMAIL", "owner@zb-testsite.com");
      CSearchEngine* alpha = doc.m_currentSet->FindEngine("Alpha Search");
      ASSERT_NE(alpha, nullptr);
      alpha->m_responseText = kept.c_str();
    });
    fake_.ClearRecords();
    ProcessDriver program;
    ASSERT_TRUE(program.Start(File("ZBPro.exe"), "/auto \"" + document + "\""));
    ASSERT_TRUE(program.WaitForExit(kRunTimeout)) << "the program did not end";
    const std::string log = Read(File("shop.log"));
    EXPECT_EQ(program.ExitCode(), 1u) << log;
    EXPECT_NE(log.find("Site address"), std::string::npos) << log;
    EXPECT_NE(log.find("Nothing was submitted"), std::string::npos) << log;
    EXPECT_TRUE(fake_.Submissions().empty());
    std::string answer;
    int count = -1;
    StoredSubmission(document, answer, count);
    EXPECT_EQ(answer, kept);
    EXPECT_EQ(count, 0);
  }
}

}  // namespace
