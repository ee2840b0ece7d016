// A document made elsewhere may hold search terms without a name (none, or blanks only), which
// ZBPro itself never keeps. It opens as it is; a check of all terms started by the user's own
// input (F5, a click on the toolbar's Check button) asks no engine for those terms, checks the
// others and says so in the status bar once the run is over; and a save keeps the terms it passed
// by as they were read, with what they held.
#include <gtest/gtest.h>
#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "app/run/RunCommands.h"
#include "app/run/RunControl.h"
#include "app/services/AppServices.h"
#include "app/settings/SearchProperties.h"
#include "app/tests/LargeDocuments.h"
#include "app/update/PendingUpdate.h"
#include "engines/db/EngineServices.h"
#include "engines/db/SearchEngine.h"
#include "engines/sets/EngineSet.h"
#include "framework/app/MessageBox.h"
#include "resources/resource.h"
#include "tests/support/RealInput.h"
#include "ui/MainFrame.h"
#include "ui/RunWindows.h"
#include "ui/tests/ProgramWindow.h"

namespace {

using Names = std::vector<std::string>;

std::vector<std::string> g_boxes;
int RecordBox(LPCSTR text, UINT) {
  g_boxes.push_back(text ? text : "");
  return IDNO;
}
int QuietEngineBox(HWND, const char*, const char*, unsigned) { return IDOK; }
void NoPause(unsigned) {}

// The terms the run asked the engines for, one per engine; no engine is contacted.
std::mutex g_askedLock;
Names g_asked;
void RecordTerm(WorkerJob& job) {
  std::lock_guard<std::mutex> lock(g_askedLock);
  g_asked.push_back(job.term.c_str());
}

// Each term holds Alpha's record with three results.
const Names kTerms = {"", "blue widgets", "   ", "red gadgets"};
bool WriteForeignDocument(const std::string& path) {
  largedoc::Case c{"terms without a name"};
  c.sets = static_cast<UINT>(kTerms.size());
  c.activeSets = c.sets;
  c.term = [](UINT i) { return CString(kTerms[i].c_str()); };
  c.records = 1;
  return largedoc::Write(path, c);
}

class TermWithoutNameTest : public uitest::ProgramWindowTest {
 protected:
  void SetUp() override {
    GetSearchProperties().m_nBannersOn = 0;
    GetSearchProperties().m_nKeywordAlert = 0;
    g_boxes.clear();
    AfxSetMessageBoxHandler(RecordBox);
    SetEngineMessageBox(QuietEngineBox);
    CRunControl::SetPendingUpdateCheck(nullptr);
    CRunControl::SetWorkerBody(RecordTerm);
    CRunControl::SetSleepFunction(NoPause);
    OpenWith("[Alpha]\nenabled=1\n\n[Beta]\nenabled=1\n\n", {"alpha"});
    if (HasFatalFailure()) return;
    Activate();
  }
  void TearDown() override {
    zbtest::MouseMoveTo({5, 5});
    if (CZubrinDoc* doc = Doc()) {
      doc->GetRunControl().Stop();
      Pump([doc] { return !doc->GetRunControl().IsRunning(); }, 15000);
    }
    CloseProgramWindow();
    CRunControl::SetPendingUpdateCheck(&pendingupdate::UpdateBeforeRun);
    CRunControl::SetWorkerBody(nullptr);
    CRunControl::SetSleepFunction(nullptr);
    SetEngineMessageBox(nullptr);
    AfxSetMessageBoxHandler(nullptr);
    SetEngineDataFolder("");
    zbtest::PumpFor(50);
  }

  POINT ToolbarButton(UINT id) {
    CMainToolBar* bar = frame_->GetMainToolBar();
    CRect item;
    bar->GetItemRect(bar->CommandToIndex(id), &item);
    POINT pt = item.CenterPoint();
    ::ClientToScreen(bar->m_hWnd, &pt);
    return pt;
  }
  static Names TermsOf(const CZubrinDoc& doc) {
    Names out;
    for (POSITION pos = doc.m_manager.GetHeadPosition(); pos;)
      out.push_back(doc.m_manager.GetNext(pos)->m_name.GetString());
    return out;
  }
  // Alpha's results in each term.
  static std::vector<int> AlphaResults(const CZubrinDoc& doc) {
    std::vector<int> out;
    for (POSITION pos = doc.m_manager.GetHeadPosition(); pos;) {
      CSearchEngine* alpha = doc.m_manager.GetNext(pos)->FindEngine("Alpha");
      out.push_back(alpha ? alpha->GetResultCount() : -1);
    }
    return out;
  }

  CMainRunViews views_;
};

// Each way the user starts a check of all terms: the terms without a name are passed by,
// wherever they stand (the first of them is current once the document opens), the others are
// asked of every engine; the status bar says so after the run, and the save that follows writes
// every term as it was read, the ones passed by with their results.
TEST_F(TermWithoutNameTest, ACheckOfAllTermsPassesThemByAndSaysSo) {
  struct Case {
    const char* how;
    std::function<void()> start;
  };
  const Case cases[] = {
      {"F5 in the engine list",
       [this] {
         ClickInto(Engines());
         zbtest::PressKey(VK_F5);
       }},
      {"a click on the toolbar's Check button",
       [this] {
         HWND bar = frame_->GetMainToolBar()->m_hWnd;
         ASSERT_TRUE(Pump([bar] {
           return ::SendMessageA(bar, TB_ISBUTTONENABLED, ID_RUN_CHECK_ALL, 0) != 0;
         })) << "the Check button is off";
         zbtest::MouseClickAt(ToolbarButton(ID_RUN_CHECK_ALL));
       }},
  };
  const std::string told = LoadResString(IDS_RUN_NAMELESS_TERMS).GetString();
  ASSERT_FALSE(told.empty());
  const std::string path = folder_.File("foreign.zbp");
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    ASSERT_TRUE(WriteForeignDocument(path));
    g_boxes.clear();
    ASSERT_NE(app_->OpenDocumentFile(path.c_str()), nullptr) << (g_boxes.empty() ? "" : g_boxes[0]);
    EXPECT_TRUE(g_boxes.empty()) << g_boxes.front();
    ASSERT_EQ(TermsOf(*Doc()), kTerms);
    views_.SetMainWindow(hFrame_);
    Doc()->SetRunViews(&views_);
    {
      std::lock_guard<std::mutex> lock(g_askedLock);
      g_asked.clear();
    }
    frame_->SetMessageText(AFX_IDS_IDLEMESSAGE);
    PumpFor(200);
    ASSERT_NE(StatusText(), told);

    c.start();
    if (HasFatalFailure()) return;
    // The status bar says so once the run is over; a run that never started says nothing.
    EXPECT_TRUE(Pump([&] { return StatusText() == told; }, 15000)) << StatusText();
    ASSERT_TRUE(Pump([this] { return !Doc()->GetRunControl().IsRunning(); }, 15000));
    ASSERT_TRUE(Doc()->GetRunControl().WaitForRunThread(15000));
    Names asked;
    {
      std::lock_guard<std::mutex> lock(g_askedLock);
      asked = g_asked;
    }
    std::sort(asked.begin(), asked.end());
    EXPECT_EQ(asked, (Names{"blue widgets", "blue widgets", "red gadgets", "red gadgets"}));
    EXPECT_TRUE(g_boxes.empty()) << g_boxes.front();

    const std::string copy = folder_.File("saved" + std::to_string(++n) + ".zbp");
    ASSERT_TRUE(Doc()->OnSaveDocument(copy.c_str()));
    Doc()->SetRunViews(nullptr);
    Doc()->SetModifiedFlag(FALSE);
    ASSERT_NE(app_->OpenDocumentFile(copy.c_str()), nullptr);
    EXPECT_EQ(TermsOf(*Doc()), kTerms);
    // The checks started on fresh engines, which these stand-ins left without results.
    EXPECT_EQ(AlphaResults(*Doc()), (std::vector<int>{3, 0, 3, 0}));
  }
}

// Where the window leaves the message pane too narrow for the words, the pane says them short
// and its tip keeps the whole; where they fit, the pane says them whole and has no tip.
TEST_F(TermWithoutNameTest, TheWordsAfterTheRunFitTheMessagePaneAndItsTipKeepsThemWhole) {
  const std::string told = LoadResString(IDS_RUN_NAMELESS_TERMS).GetString();
  const std::string brief = LoadResString(IDS_RUN_NAMELESS_SHORT).GetString();
  const std::string path = folder_.File("foreign.zbp");
  struct Case {
    int width;
    std::string status, tip;
  } cases[] = {{900, told, ""}, {420, brief, told}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    ASSERT_TRUE(WriteForeignDocument(path));
    ASSERT_NE(app_->OpenDocumentFile(path.c_str()), nullptr);
    views_.SetMainWindow(hFrame_);
    Doc()->SetRunViews(&views_);
    CRect window;
    ::GetWindowRect(hFrame_, &window);
    ::MoveWindow(hFrame_, window.left, window.top, c.width, window.Height(), TRUE);
    frame_->SetMessageText(AFX_IDS_IDLEMESSAGE);
    PumpFor(100);
    ClickInto(Engines());
    zbtest::PressKey(VK_F5);
    EXPECT_TRUE(Pump([&] { return StatusText() == c.status; }, 15000)) << StatusText();
    ASSERT_TRUE(Pump([this] { return !Doc()->GetRunControl().IsRunning(); }, 15000));
    ASSERT_TRUE(Doc()->GetRunControl().WaitForRunThread(15000));
    PumpFor(200);
    EXPECT_EQ(StatusText(), c.status);
    EXPECT_TRUE(StatusFitsPane()) << StatusText();
    EXPECT_EQ(MessageTip(), c.tip);
    Doc()->SetRunViews(nullptr);
    Doc()->SetModifiedFlag(FALSE);
  }
}

}  // namespace
