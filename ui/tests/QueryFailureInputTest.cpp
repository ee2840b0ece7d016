// A check started by the user's own input (F5 in the engine list) of an engine that cannot be
// reached (its address is a port on 127.0.0.1 nothing listens at) and of one that has nothing to
// ask: the engine keeps the results it had before the run, its row says why it was not checked
// (also when the rows are drawn again from the engines), and once the run is over the status bar
// counts the engines whose search failed (and says, after that, when the update check
// before the run got no answer from the update server).
#include <gtest/gtest.h>
#include <winsock2.h>
#include <windows.h>

#include <commctrl.h>

#include <string>

#include "app/document/ZubrinDoc.h"
#include "app/run/RunControl.h"
#include "app/services/AppServices.h"
#include "app/settings/SearchProperties.h"
#include "app/update/PendingUpdate.h"
#include "engines/db/EngineServices.h"
#include "engines/db/SearchEngine.h"
#include "engines/db/SearchResult.h"
#include "engines/sets/EngineSet.h"
#include "framework/app/MessageBox.h"
#include "resources/resource.h"
#include "tests/support/RealInput.h"
#include "ui/MainFrame.h"
#include "ui/RunWindows.h"
#include "ui/tests/ProgramWindow.h"
#include "ui/views/SearchEngineView.h"

namespace {

int QuietBox(LPCSTR, UINT) { return IDNO; }
int QuietEngineBox(HWND, const char*, const char*, unsigned) { return IDOK; }
void NoPause(unsigned) {}

// The daily update check before the run, as the update server left it.
bool g_updateUnanswered = false;
bool CheckUpdateServer(CZubrinDoc&, IUpdateViews&, bool, bool, bool* noAnswer) {
  if (noAnswer) *noAnswer = g_updateUnanswered;
  return false;
}

// A port of 127.0.0.1 that nothing listens at: one a socket just had and gave up.
unsigned short ClosedPort() {
  SOCKET probe = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  sockaddr_in address = {};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  int length = sizeof address;
  unsigned short port = 0;
  if (bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length) == 0)
    port = ntohs(address.sin_port);
  closesocket(probe);
  return port;
}

class QueryFailureInputTest : public uitest::ProgramWindowTest {
 protected:
  void SetUp() override {
    WSADATA data;
    ASSERT_EQ(WSAStartup(MAKEWORD(2, 2), &data), 0);
    GetSearchProperties().m_nBannersOn = 0;
    GetSearchProperties().m_nKeywordAlert = 0;
    AfxSetMessageBoxHandler(QuietBox);
    SetEngineMessageBox(QuietEngineBox);
    CRunControl::SetPendingUpdateCheck(nullptr);
    CRunControl::SetSleepFunction(NoPause);
    const unsigned short port = ClosedPort();
    ASSERT_NE(port, 0);
    OpenWith("[Alpha]\nenabled=1\ngenfirst=http://127.0.0.1:" + std::to_string(port) +
                 "/search?q=#KEYWORDS#\n\n[Beta]\nenabled=1\n\n",
             {"blue widgets"});
    if (HasFatalFailure()) return;
    Activate();
  }
  void TearDown() override {
    zbtest::MouseMoveTo({5, 5});
    if (CZubrinDoc* doc = Doc()) {
      doc->GetRunControl().Stop();
      Pump([doc] { return !doc->GetRunControl().IsRunning(); }, 15000);
      doc->SetRunViews(nullptr);
    }
    CloseProgramWindow();
    CRunControl::SetPendingUpdateCheck(&pendingupdate::UpdateBeforeRun);
    CRunControl::SetSleepFunction(nullptr);
    CRunControl::SetWorkerBody(nullptr);
    SetEngineMessageBox(nullptr);
    AfxSetMessageBoxHandler(nullptr);
    SetEngineDataFolder("");
    zbtest::PumpFor(50);
    WSACleanup();
  }

  std::string RowStatus(const char* engine) {
    CSearchEngineView* view = dynamic_cast<CSearchEngineView*>(frame_->GetEngineViewPane());
    if (!view) return "(no engine list)";
    int row = view->FindEngineRow(engine);
    if (row < 0) return "(no row)";
    return view->GetListCtrl().GetItemText(row, CSearchEngineView::kColStatus).GetString();
  }

  CMainRunViews views_;
};

TEST_F(QueryFailureInputTest, AnEngineNotReachedKeepsItsResultsAndItsRowAndTheStatusBarSayWhy) {
  CZubrinDoc* doc = Doc();
  CSearchEngine* alpha = doc->m_currentSet->FindEngine("Alpha");
  ASSERT_NE(alpha, nullptr);
  // What an earlier check of Alpha found: the site third of three.
  for (int i = 0; i < 3; ++i) {
    auto* result = new CSearchResult;
    result->m_index = i;
    result->m_position = i;
    result->m_text = i == 2 ? "<a href=\"http://www.zb-testsite.com/\">site</a>"
                            : "<a href=\"http://www.other.example/\">other</a>";
    alpha->m_results.Append(new CListNode(result));
  }
  alpha->m_maxResults = 50;
  alpha->m_previousRank = 5;
  views_.SetMainWindow(hFrame_);
  doc->SetRunViews(&views_);
  frame_->SetMessageText(AFX_IDS_IDLEMESSAGE);

  CString notReached;
  notReached.Format(LoadResString(IDS_RUN_ENGINES_NOT_REACHED).GetString(), 1);
  CString rowText;
  rowText.Format(LoadResString(IDS_ENGINE_QUERY_FAILED).GetString(),
                 LoadResString(IDS_ENGINE_CONNECT_FAILED).GetString());
  rowText += LoadResString(IDS_ENGINE_EARLIER_KEPT);
  ASSERT_FALSE(notReached.IsEmpty());

  KeyboardInto(Engines());
  if (HasFatalFailure()) return;
  zbtest::PressKey(VK_F5);
  EXPECT_TRUE(Pump([&] { return StatusText() == notReached.GetString(); }, 15000))
      << StatusText() << KeyboardWords();
  ASSERT_TRUE(Pump([doc] { return !doc->GetRunControl().IsRunning(); }, 15000));
  ASSERT_TRUE(doc->GetRunControl().WaitForRunThread(15000));
  PumpFor(100);

  alpha = doc->m_currentSet->FindEngine("Alpha");
  EXPECT_EQ(alpha->GetResultCount(), 3) << "the results from before the run";
  EXPECT_EQ(alpha->m_previousRank, 5);
  EXPECT_EQ(RowStatus("Alpha"), rowText.GetString());
  EXPECT_EQ(RowStatus("Beta").find(LoadResString(IDS_ENGINE_CONNECT_FAILED).GetString()),
            std::string::npos)
      << "an engine with nothing to ask did not fail";
  // The rows drawn again from the engines, as after a change of the current term, say the same.
  doc->UpdateAllViews(nullptr, HINT_DOC_NEW);
  PumpFor(100);
  EXPECT_EQ(RowStatus("Alpha"), rowText.GetString());
}

// The update server's silence before the run is told after the run's own words, in the same
// status text; a check that got its answer adds nothing. Together they would run past the
// message pane of a normal window, so the pane shows them short and whole within its edge, and
// the pane's tip holds the whole words, hint included, for the mouse over the pane; also after
// the window changes its size. A text that fits has no tip, and the next text takes the tip away.
TEST_F(QueryFailureInputTest, AfterAnUpdateCheckWithoutAnswerTheStatusBarSaysSoAtTheRunsEnd) {
  CZubrinDoc* doc = Doc();
  views_.SetMainWindow(hFrame_);
  doc->SetRunViews(&views_);
  CRunControl::SetPendingUpdateCheck(&CheckUpdateServer);
  CString notReached;
  notReached.Format(LoadResString(IDS_RUN_ENGINES_NOT_REACHED).GetString(), 1);
  const CString unanswered = LoadResString(IDS_RUN_UPDATE_SHORT);
  ASSERT_FALSE(unanswered.IsEmpty());
  const std::string whole = std::string(notReached.GetString()) + "  " +
                            LoadResString(IDS_RUN_UPDATE_NOT_ANSWERED).GetString();
  struct Case {
    const char* what;
    bool noAnswer;
    std::string status;
    std::string tip;
  } cases[] = {
      {"no answer", true, std::string(notReached.GetString()) + "  " + unanswered.GetString(),
       whole},
      {"answered", false, notReached.GetString(), ""},
  };
  // The keyboard is put in the engine list before each F5 only when it is not there: a second
  // click on the row soon after the first would be a double click, which opens a report.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    g_updateUnanswered = c.noAnswer;
    frame_->SetMessageText(AFX_IDS_IDLEMESSAGE);
    KeyboardInto(Engines());
    if (HasFatalFailure()) return;
    zbtest::PressKey(VK_F5);
    EXPECT_TRUE(Pump([&] { return StatusText() == c.status; }, 15000))
        << StatusText() << KeyboardWords();
    ASSERT_TRUE(Pump([doc] { return !doc->GetRunControl().IsRunning(); }, 15000));
    ASSERT_TRUE(doc->GetRunControl().WaitForRunThread(15000));
    // Nothing later takes the words back or adds to them.
    PumpFor(300);
    EXPECT_EQ(StatusText(), c.status);
    EXPECT_TRUE(StatusFitsPane()) << StatusText();
    EXPECT_EQ(doc->GetRunControl().UpdateServerUnanswered(), c.noAnswer);
    EXPECT_EQ(MessageTip(), c.tip);
  }
  // The whole words again, and the mouse over the pane of a narrower window shows them.
  g_updateUnanswered = true;
  frame_->SetMessageText(AFX_IDS_IDLEMESSAGE);
  KeyboardInto(Engines());
  if (HasFatalFailure()) return;
  zbtest::PressKey(VK_F5);
  ASSERT_TRUE(Pump([&] { return MessageTip() == whole; }, 15000))
      << MessageTip() << KeyboardWords();
  ASSERT_TRUE(Pump([doc] { return !doc->GetRunControl().IsRunning(); }, 15000));
  ASSERT_TRUE(doc->GetRunControl().WaitForRunThread(15000));
  CRect window;
  ::GetWindowRect(hFrame_, &window);
  ::MoveWindow(hFrame_, window.left, window.top, window.Width() - 60, window.Height(), TRUE);
  PumpFor(100);
  EXPECT_EQ(MessageTip(), whole) << "the tool follows the pane";
  CRect pane;
  frame_->GetStatusBar()->GetItemRect(0, &pane);
  POINT over = {pane.left + 20, pane.CenterPoint().y};
  ::ClientToScreen(frame_->GetStatusBar()->m_hWnd, &over);
  zbtest::MouseMoveTo(over);
  EXPECT_TRUE(Pump([] { return !zbtest::ShownTips().empty(); })) << "no tip over the pane";
  frame_->SetMessageText(AFX_IDS_IDLEMESSAGE);
  EXPECT_EQ(MessageTip(), "") << "the idle text took the tip away";
}

// What a query of Alpha leaves, in place of a query over the network.
struct LeftByQuery {
  const char* failure;
  bool endedEarly;
  bool siteInPages;
};
LeftByQuery g_left;

void QueryLeaving(WorkerJob& job) {
  CSearchEngine& engine = *job.engine;
  engine.m_maxResults = 50;
  if (std::string(engine.GetName().c_str()) == "Alpha") {
    auto* result = new CSearchResult;
    result->m_text = g_left.siteInPages ? "<a href=\"http://www.zb-testsite.com/\">site</a>"
                                        : "<a href=\"http://www.other.example/\">other</a>";
    engine.m_results.Append(new CListNode(result));
    engine.m_queryFailure = g_left.failure;
    engine.m_queryEndedEarly = g_left.endedEarly;
  }
  job.run->QueryReturned(engine);
}

// The status bar counts every engine whose search failed in the run, whichever way: without a
// result page, ended early before the site, and ended early after it (whose rank stands).
TEST_F(QueryFailureInputTest, TheStatusBarCountsEveryEngineWhoseSearchFailed) {
  CZubrinDoc* doc = Doc();
  views_.SetMainWindow(hFrame_);
  doc->SetRunViews(&views_);
  CRunControl::SetWorkerBody(QueryLeaving);
  CString counted;
  counted.Format(LoadResString(IDS_RUN_ENGINES_NOT_REACHED).GetString(), 1);
  const LeftByQuery cases[] = {
      {"503 Service Unavailable", false, false},
      {"Timed out", true, false},
      {"Timed out", true, true},
  };
  for (const LeftByQuery& c : cases) {
    SCOPED_TRACE(std::string(c.failure) + (c.endedEarly ? ", ended early" : "") +
                 (c.siteInPages ? ", the site found" : ""));
    g_left = c;
    frame_->SetMessageText(AFX_IDS_IDLEMESSAGE);
    KeyboardInto(Engines());
    if (HasFatalFailure()) return;
    zbtest::PressKey(VK_F5);
    EXPECT_TRUE(Pump([&] { return StatusText() == counted.GetString(); }, 15000))
        << StatusText() << KeyboardWords();
    ASSERT_TRUE(Pump([doc] { return !doc->GetRunControl().IsRunning(); }, 15000));
    ASSERT_TRUE(doc->GetRunControl().WaitForRunThread(15000));
  }
}

}  // namespace
