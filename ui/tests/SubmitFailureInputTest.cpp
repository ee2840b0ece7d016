// A submission started by the user's own input (Search, Submit to All Engines, through the menu
// keys) to forms on 127.0.0.1: once the run is over the status bar counts the engines whose
// submission failed (a port nothing listens at, an error status), and says nothing of one that
// went in or one the user stopped. Where the words do not fit the message pane, the pane says
// them short and its tip keeps them whole.
#include <gtest/gtest.h>
#include <winsock2.h>
#include <windows.h>

#include <atomic>
#include <map>
#include <set>
#include <string>
#include <thread>

#include "app/document/ZubrinDoc.h"
#include "app/run/RunControl.h"
#include "app/services/AppServices.h"
#include "app/settings/SearchProperties.h"
#include "app/update/PendingUpdate.h"
#include "engines/db/EngineServices.h"
#include "engines/db/SearchEngine.h"
#include "engines/sets/EngineSet.h"
#include "foundation/core/Date.h"
#include "framework/app/MessageBox.h"
#include "resources/resource.h"
#include "tests/servers/HttpTestServer.h"
#include "tests/servers/LoopbackServer.h"
#include "tests/servers/SmtpTestServer.h"
#include "tests/support/RealInput.h"
#include "ui/MainFrame.h"
#include "ui/RunWindows.h"
#include "ui/tests/ProgramWindow.h"
#include "ui/views/SearchEngineView.h"

namespace {

int QuietBox(LPCSTR, UINT) { return IDNO; }
int QuietEngineBox(HWND, const char*, const char*, unsigned) { return IDOK; }
void NoPause(unsigned) {}

// A server that takes the connection and never says a word: the submission waits on it until
// the user stops the run.
class SilentServer : public zbtest::LoopbackServer {
 public:
  ~SilentServer() override { Stop(); }

 protected:
  void Serve(zbtest::Connection& connection) override { connection.WaitForPeerClose(); }
};

const char kThanks[] = "<html><body><p>Thank you, the site is added.</p></body></html>";

class SubmitFailureInputTest : public uitest::ProgramWindowTest {
 protected:
  void SetUp() override {
    WSADATA data;
    ASSERT_EQ(WSAStartup(MAKEWORD(2, 2), &data), 0);
    ASSERT_TRUE(web_.Start());
    web_.Route("/take", zbtest::HttpResponse::Text(kThanks));
    web_.Route("/error", zbtest::HttpResponse::Text("<p>oops</p>", "text/html", 500));
    ASSERT_TRUE(silent_.Start());
    // A byte of its greeting every 200 ms and never the line's end, for ten minutes.
    ASSERT_TRUE(dripping_.Start());
    dripping_.SetDrippingReply(zbtest::SmtpStep::Greeting, 200, 3000);
    savedTimeOut_ = GetSearchProperties().m_nTimeOut;
    unsigned short closed = 0;
    {
      SilentServer gone;
      ASSERT_TRUE(gone.Start());
      closed = gone.Port();
    }
    GetSearchProperties().m_nBannersOn = 0;
    GetSearchProperties().m_nKeywordAlert = 0;
    AfxSetMessageBoxHandler(QuietBox);
    SetEngineMessageBox(QuietEngineBox);
    CRunControl::SetPendingUpdateCheck(nullptr);
    CRunControl::SetSleepFunction(NoPause);
    auto engine = [](const char* name, unsigned short port, const char* path) {
      return std::string("[") + name + "]\nenabled=1\nsubmit=http://127.0.0.1:" +
             std::to_string(port) + path + "?u=#URL_WITH_PREFIX#\nsubmitok=Thank you\n\n";
    };
    OpenWith(engine("Refusing", closed, "/add") + engine("Erring", web_.Port(), "/error") +
                 engine("Taking", web_.Port(), "/take") +
                 engine("Silent", silent_.Port(), "/add") +
                 "[Mailing]\nenabled=1\nsubmit=mailto:add@mailing.example\n\n",
             {"blue widgets"});
    if (HasFatalFailure()) return;
    Doc()->m_profile.SetAt("URL_WITH_PREFIX", "http://www.zb-testsite.com/");
    Doc()->m_profile.SetAt("EMAIL", "owner@zb-testsite.com");
    views_.SetMainWindow(hFrame_);
    Doc()->SetRunViews(&views_);
    Activate();
  }
  void TearDown() override {
    zbtest::MouseMoveTo({5, 5});
    if (CZubrinDoc* doc = Doc()) {
      doc->GetRunControl().Stop();
      Pump([doc] { return !doc->GetRunControl().IsRunning(); }, 15000);
      doc->GetRunControl().WaitForRunThread(15000);
    }
    CloseProgramWindow();
    GetSearchProperties().m_nTimeOut = savedTimeOut_;
    dripping_.Stop();
    silent_.Stop();
    web_.Stop();
    CRunControl::SetPendingUpdateCheck(&pendingupdate::UpdateBeforeRun);
    CRunControl::SetSleepFunction(nullptr);
    SetEngineMessageBox(nullptr);
    AfxSetMessageBoxHandler(nullptr);
    SetEngineDataFolder("");
    zbtest::PumpFor(50);
    WSACleanup();
  }

  // Ticks these engines alone in the current term.
  void TakePart(const std::set<std::string>& engines) {
    CZubrinDoc* doc = Doc();
    for (const auto& entry : doc->m_currentSet->GetEngines())
      entry.second->m_enabled = engines.count(entry.second->m_name.c_str()) ? 1 : 0;
    doc->UpdateAllViews(nullptr, 110);
  }

  // Search, Submit to All Engines, by the menu's keys. The menu's loop holds this thread, so the
  // keys come from a hand of their own while this thread pumps.
  void SubmitByMenuKeys() {
    std::atomic<bool> done{false}, shown{false};
    std::thread hand([&] {
      zbtest::PressKey('S', false, false, true);  // &Search
      for (int i = 0; i < 1500 && !zbtest::ShownPopupMenu(); ++i) ::Sleep(10);
      shown = zbtest::ShownPopupMenu() != nullptr;
      if (shown) zbtest::PressKey('A');  // Submit to &All Engines
      done = true;
    });
    Pump([&] { return done.load(); }, 30000);
    hand.join();
    ASSERT_TRUE(shown) << "the Search menu did not open" << KeyboardWords();
  }

  std::string RowStatus(const char* engine) {
    CSearchEngineView* view = dynamic_cast<CSearchEngineView*>(frame_->GetEngineViewPane());
    if (!view) return "(no engine list)";
    const int row = view->FindEngineRow(engine);
    if (row < 0) return "(no row)";
    return view->GetListCtrl().GetItemText(row, CSearchEngineView::kColStatus).GetString();
  }

  // The mail server of the site's details.
  void MailServer(unsigned short port) {
    Doc()->m_profile.SetAt("SMTP", ("127.0.0.1:" + std::to_string(port)).c_str());
  }

  zbtest::HttpTestServer web_;
  SilentServer silent_;
  zbtest::SmtpTestServer dripping_;
  int savedTimeOut_ = 0;
  CMainRunViews views_;
};

TEST_F(SubmitFailureInputTest, TheStatusBarCountsTheSubmissionsThatFailed) {
  auto words = [](UINT id, int count) {
    CString text;
    text.Format(LoadResString(id).GetString(), count);
    return std::string(text.GetString());
  };
  const std::string failed = LoadResString(IDS_ENGINE_SUBMIT_FAILED).GetString();
  const std::string submitted = LoadResString(IDS_ENGINE_SUBMITTED).GetString();
  const std::string idle = LoadResString(AFX_IDS_IDLEMESSAGE).GetString();
  ASSERT_FALSE(words(IDS_RUN_SUBMISSIONS_FAILED, 1).empty());
  struct Case {
    const char* what;
    std::set<std::string> engines;  // those taking part
    bool stop;                      // the user stops the run while Silent waits for its answer
    int width;                      // of the main window
    std::map<std::string, std::string> rows;  // the engine list's status after the run
    int counted;                              // the submissions that failed
    std::string status, tip;                  // the message pane's text and its tip
  };
  const Case cases[] = {
      {"a form on a port nothing listens at", {"Refusing"}, false, 900, {{"Refusing", failed}}, 1,
       words(IDS_RUN_SUBMISSIONS_FAILED, 1), ""},
      {"that, and a form answered 500", {"Refusing", "Erring"}, false, 900,
       {{"Refusing", failed}, {"Erring", failed}}, 2, words(IDS_RUN_SUBMISSIONS_FAILED, 2), ""},
      {"a form that takes the site", {"Taking"}, false, 900, {{"Taking", submitted}}, 0, idle, ""},
      {"one taken beside one refused", {"Taking", "Refusing"}, false, 900,
       {{"Taking", submitted}, {"Refusing", failed}}, 1, words(IDS_RUN_SUBMISSIONS_FAILED, 1), ""},
      {"a submission the user stopped", {"Silent"}, true, 900, {}, 0, idle, ""},
      {"a form refused, in a narrow window", {"Refusing"}, false, 420, {{"Refusing", failed}}, 1,
       words(IDS_RUN_SUBMISSIONS_FAILED_SHORT, 1), words(IDS_RUN_SUBMISSIONS_FAILED, 1)},
  };
  CZubrinDoc* doc = Doc();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TakePart(c.engines);
    CRect window;
    ::GetWindowRect(hFrame_, &window);
    ::MoveWindow(hFrame_, window.left, window.top, c.width, window.Height(), TRUE);
    frame_->SetMessageText(AFX_IDS_IDLEMESSAGE);
    PumpFor(100);
    const int connected = silent_.ConnectionCount();
    // The keyboard is put in the engine list only when it is not there: a second click on the
    // row soon after the first would be a double click, which opens a report.
    KeyboardInto(Engines());
    if (HasFatalFailure()) return;
    SubmitByMenuKeys();
    if (HasFatalFailure()) return;
    if (c.stop) {
      ASSERT_TRUE(Pump([&] { return silent_.ConnectionCount() > connected; }, 30000))
          << "the submission never reached the server";
      KeyboardInto(Engines());
      if (HasFatalFailure()) return;
      zbtest::PressKey(VK_ESCAPE);
    }
    ASSERT_TRUE(Pump([doc] { return !doc->GetRunControl().IsRunning(); }, 60000))
        << "the run did not end";
    ASSERT_TRUE(doc->GetRunControl().WaitForRunThread(30000));
    // What the end of the run posted is in the queue by now: pumping it shows the last words.
    EXPECT_TRUE(Pump([&] { return StatusText() == c.status; }, 15000))
        << StatusText() << KeyboardWords();
    PumpFor(300);
    EXPECT_EQ(StatusText(), c.status) << "nothing later takes the words back or adds to them";
    EXPECT_TRUE(StatusFitsPane()) << StatusText();
    EXPECT_EQ(MessageTip(), c.tip);
    EXPECT_EQ(doc->GetRunControl().SubmissionsFailed(), c.counted);
    for (const auto& row : c.rows) EXPECT_EQ(RowStatus(row.first.c_str()), row.second) << row.first;
  }
}

// The user stops a resubmission while the form's server holds the request: the engine's record
// of the submission that went in before (flag, count, dates, answer) is the document's still, and
// the row says the submission was stopped, not that it failed.
TEST_F(SubmitFailureInputTest, AStoppedSubmissionLeavesTheEarlierRecord) {
  CZubrinDoc* doc = Doc();
  TakePart({"Silent"});
  const int august = CDate::DayNumber(8, 14, 2026);
  const char* const answer = "<p>Thank you for submitting (August)</p>";
  CSearchEngine* before = doc->m_currentSet->FindEngine("Silent");
  ASSERT_NE(before, nullptr);
  before->m_submitted = 1;
  before->m_submitCount = 1;
  before->m_firstSubmitDate = before->m_lastSubmitDate = before->m_lastVisitDate = august;
  before->m_responseText = answer;
  const int connected = silent_.ConnectionCount();
  KeyboardInto(Engines());
  if (HasFatalFailure()) return;
  SubmitByMenuKeys();
  if (HasFatalFailure()) return;
  ASSERT_TRUE(Pump([&] { return silent_.ConnectionCount() > connected; }, 30000))
      << "the submission never reached the server";
  KeyboardInto(Engines());
  if (HasFatalFailure()) return;
  zbtest::PressKey(VK_ESCAPE);
  ASSERT_TRUE(Pump([doc] { return !doc->GetRunControl().IsRunning(); }, 60000))
      << "the run did not end";
  ASSERT_TRUE(doc->GetRunControl().WaitForRunThread(30000));
  const std::string stopped = LoadResString(IDS_ENGINE_SUBMIT_STOPPED).GetString();
  ASSERT_FALSE(stopped.empty());
  EXPECT_TRUE(Pump([&] { return RowStatus("Silent") == stopped; }, 15000)) << RowStatus("Silent");
  PumpFor(300);
  EXPECT_EQ(RowStatus("Silent"), stopped) << "nothing later takes the words back";
  EXPECT_EQ(doc->GetRunControl().SubmissionsFailed(), 0);
  const CSearchEngine* after = doc->m_currentSet->FindEngine("Silent");
  ASSERT_NE(after, nullptr);
  EXPECT_EQ(after->m_submitted, 1);
  EXPECT_EQ(after->m_submitCount, 1);
  EXPECT_EQ(after->m_firstSubmitDate, august);
  EXPECT_EQ(after->m_lastSubmitDate, august);
  EXPECT_EQ(after->m_lastVisitDate, august);
  EXPECT_STREQ(after->m_responseText.c_str(), answer);
}

}  // namespace

namespace {

// A mail server that drips its greeting a byte at a time is never quiet, and with a Time-out of
// ten minutes neither the time-out nor the bound of the dialogue ends the mail soon: the user's
// Stop must, as it ends a form's wait.
TEST_F(SubmitFailureInputTest, StopEndsAMailToAServerThatDrips) {
  GetSearchProperties().m_nTimeOut = 600;
  MailServer(dripping_.Port());
  TakePart({"Mailing"});
  KeyboardInto(Engines());
  if (HasFatalFailure()) return;
  SubmitByMenuKeys();
  if (HasFatalFailure()) return;
  ASSERT_TRUE(Pump([&] { return dripping_.ConnectionCount() > 0; }, 30000))
      << "the mail never reached the server";
  PumpFor(500);  // a few bytes of the greeting came
  KeyboardInto(Engines());
  if (HasFatalFailure()) return;
  zbtest::PressKey(VK_ESCAPE);
  CZubrinDoc* doc = Doc();
  ASSERT_TRUE(Pump([doc] { return !doc->GetRunControl().IsRunning(); }, 60000))
      << "the stopped run went on waiting for the mail";
  ASSERT_TRUE(doc->GetRunControl().WaitForRunThread(30000));
  PumpFor(300);
  EXPECT_NE(RowStatus("Mailing"), std::string(LoadResString(IDS_ENGINE_SUBMITTING).GetString()));
  EXPECT_EQ(doc->GetRunControl().SubmissionsFailed(), 0) << "a stop blames no server";
  EXPECT_TRUE(dripping_.WaitForSessionsEnded(1, 30000)) << "the mail left the server";
}

// A submission from the menu waits by the Time-out setting, as a check and an unattended run
// do, not by the network layer's default of 45 seconds: with a Time-out of two seconds a server
// that never answers ends the submission in a few seconds, and the bound below leaves a busy
// machine ten times that, still well short of the default.
TEST_F(SubmitFailureInputTest, AMenuSubmissionWaitsByTheTimeOutSetting) {
  GetSearchProperties().m_nTimeOut = 2;
  MailServer(silent_.Port());
  const std::string failed = LoadResString(IDS_ENGINE_SUBMIT_FAILED).GetString();
  CZubrinDoc* doc = Doc();
  for (const char* engine : {"Silent", "Mailing"}) {
    SCOPED_TRACE(engine);
    TakePart({engine});
    const int connected = silent_.ConnectionCount();
    KeyboardInto(Engines());
    if (HasFatalFailure()) return;
    SubmitByMenuKeys();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(Pump([&] { return silent_.ConnectionCount() > connected; }, 30000))
        << "the submission never reached the server";
    ASSERT_TRUE(Pump([doc] { return !doc->GetRunControl().IsRunning(); }, 25000))
        << "the submission waited longer than its Time-out of two seconds";
    ASSERT_TRUE(doc->GetRunControl().WaitForRunThread(30000));
    PumpFor(300);
    EXPECT_EQ(RowStatus(engine), failed);
    EXPECT_EQ(doc->GetRunControl().SubmissionsFailed(), 1);
  }
}

}  // namespace
