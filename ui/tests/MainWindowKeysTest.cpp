// The main window's help and run keys through the user's own keys (the system's input queue,
// each message through the program's PreTranslateMessage route): F1 gives one help answer from
// every pane, the help for the pane the keyboard is in; Escape stops a running check from every
// pane, as the Search menu says, and Enter in the search form still starts one.
#include <gtest/gtest.h>
#include <windows.h>

#include <commctrl.h>

#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include "app/document/ZubrinDoc.h"
#include "app/program/ZubrinApp.h"
#include "app/run/RunCommands.h"
#include "app/run/RunControl.h"
#include "app/settings/SearchProperties.h"
#include "app/settings/SelectionTemplates.h"
#include "engines/db/EngineServices.h"
#include "framework/app/MessageBox.h"
#include "resources/resource.h"
#include "resources/ids/MainFrameIds.h"
#include "resources/ids/ToolkitWidgetsIds.h"
#include "tests/support/RealInput.h"
#include "ui/MainFrame.h"
#include "ui/RunWindows.h"
#include "ui/tests/ProgramWindow.h"

namespace {

// The help program is not started: it would take the keyboard from the window under test. Each
// call the program makes is noted instead.
struct HelpCall {
  UINT command;
  ULONG_PTR data;
  bool operator==(const HelpCall&) const = default;
};
std::vector<HelpCall> g_helpCalls;
BOOL WINAPI NoteHelp(HWND, LPCSTR, UINT command, ULONG_PTR data) {
  g_helpCalls.push_back({command, data});
  return TRUE;
}
std::ostream& operator<<(std::ostream& out, const HelpCall& call) {
  return out << "{command " << call.command << ", data " << call.data << "}";
}

std::vector<std::string> g_boxes;
int NoteBox(LPCSTR text, UINT) {
  g_boxes.push_back(text);
  return IDOK;
}
int QuietEngineBox(HWND, const char*, const char*, unsigned) { return IDOK; }

// A check's workers wait until the run is told to stop (or a while, so that a test that fails
// still ends).
std::atomic<int> g_waitingWorkers{0};
void WaitForTheStop(WorkerJob& job) {
  ++g_waitingWorkers;
  for (int i = 0; i < 2000 && !job.run->IsStopRequested(); ++i) ::Sleep(5);
  --g_waitingWorkers;
}
void NoPause(unsigned) {}

class MainWindowKeysTest : public uitest::ProgramWindowTest {
 protected:
  void SetUp() override {
    GetSearchProperties().m_nBannersOn = 0;
    GetSearchProperties().m_nKeywordAlert = 0;
    AfxSetMessageBoxHandler(NoteBox);
    SetEngineMessageBox(QuietEngineBox);
    SetSelectionTemplates(new NQSelectionTemplates);
    CZubrinApp::SetHelpCall(NoteHelp);
    CRunControl::SetWorkerBody(WaitForTheStop);
    CRunControl::SetSleepFunction(NoPause);
    CRunControl::SetPendingUpdateCheck(nullptr);
    OpenWith("[Alpha]\nenabled=1\n\n[Beta]\nenabled=1\n\n", {"alpha term", "beta term"});
    if (HasFatalFailure()) return;
    runViews_.SetMainWindow(hFrame_);
    Doc()->SetRunViews(&runViews_);
    if (!frame_->IsSearchTermPaneShown())
      ::SendMessageA(hFrame_, WM_COMMAND, ID_VIEW_SEARCHTERMS, 0);
    Doc()->SetModifiedFlag(FALSE);
    Activate();
  }
  void TearDown() override {
    zbtest::MouseMoveTo({5, 5});
    if (CZubrinDoc* doc = Doc()) {
      doc->GetRunControl().Stop();
      Pump([doc] { return !doc->GetRunControl().IsRunning(); }, 15000);
      doc->SetModifiedFlag(FALSE);
      doc->SetRunViews(nullptr);
    }
    if (::IsWindow(hFrame_)) ::DestroyWindow(hFrame_);
    app_.reset();
    for (int i = 0; i < 1000 && g_waitingWorkers > 0; ++i) ::Sleep(5);
    CRunControl::SetWorkerBody(nullptr);
    CRunControl::SetSleepFunction(nullptr);
    CRunControl::SetPendingUpdateCheck(&DefaultPendingUpdate);
    CZubrinApp::SetHelpCall(nullptr);
    SetEngineMessageBox(nullptr);
    AfxSetMessageBoxHandler(nullptr);
    SetEngineDataFolder("");
    zbtest::PumpFor(50);
  }
  static bool DefaultPendingUpdate(CZubrinDoc&, IUpdateViews&, bool, bool, bool*) { return false; }

  bool Running() { return Doc()->GetRunControl().IsRunning(); }

  CMainRunViews runViews_;
};

}  // namespace

// F1 is one help request wherever the keyboard is: the topic of the pane (by the control's id
// as the context, which the help file maps to the pane's topic), the contents for the splitter's
// id (which the search-term list shares) and where no pane has the keyboard.
TEST_F(MainWindowKeysTest, F1GivesOneAnswerForThePaneTheKeyboardIsIn) {
  const HelpCall contents = {HELP_FINDER, 0};
  struct Case {
    const char* where;
    std::function<void()> keyboardTo;
    HelpCall call;
  };
  const Case cases[] = {
      {"the engine list", [&] { ClickInto(Engines()); }, {HELP_CONTEXT, ID_MAINFRAME_ENGINE_PANE}},
      {"the search-term list", [&] { ClickInto(Terms()); }, contents},
      {"Site address", [&] { ClickInto(FormField(IDC_FORM_SITE_URL)); },
       {HELP_CONTEXT, IDC_FORM_SITE_URL}},
      {"Search term", [&] { ClickInto(FormField(IDC_FORM_SEARCH_TERM)); },
       {HELP_CONTEXT, IDC_FORM_SEARCH_TERM}},
      {"the search term's menu button",
       [&] {
         ClickInto(FormField(IDC_FORM_SEARCH_TERM));
         zbtest::PressKey(VK_TAB);
         Pump([&] { return ::GetFocus() == FormField(IDC_TK_BROWSE_BUTTON); });
       },
       {HELP_CONTEXT, IDC_TK_BROWSE_BUTTON}},
      {"no pane", [&] { ClickInto(Engines()); ::SetFocus(nullptr); }, contents},
      {"a search term being edited",
       [&] {
         ClickInto(Terms());
         zbtest::PressKey(VK_F2);
         Pump([&] { return ::SendMessageA(Terms(), LVM_GETEDITCONTROL, 0, 0) != 0; });
       },
       contents},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    c.keyboardTo();
    PumpFor(100);
    g_helpCalls.clear();
    g_boxes.clear();
    zbtest::PressKey(VK_F1);
    Pump([] { return !g_helpCalls.empty(); }, 3000);
    PumpFor(300);  // a second answer would come meanwhile
    EXPECT_EQ(g_helpCalls, std::vector<HelpCall>{c.call});
    EXPECT_TRUE(g_boxes.empty()) << g_boxes.front();
  }
}

// Escape stops a running check wherever the keyboard was when the check started (the search
// form's fields are off while it runs, so the keyboard has left them), as the Search menu's
// "Stop Esc" says.
TEST_F(MainWindowKeysTest, EscapeStopsACheckFromEveryPane) {
  struct Case {
    const char* where;
    std::function<HWND()> pane;
  };
  const Case cases[] = {
      {"Site address", [&] { return FormField(IDC_FORM_SITE_URL); }},
      {"Search term", [&] { return FormField(IDC_FORM_SEARCH_TERM); }},
      {"the search-term list", [&] { return Terms(); }},
      {"the engine list", [&] { return Engines(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    ClickInto(c.pane());
    zbtest::PressKey(VK_F5);
    ASSERT_TRUE(Pump([&] { return Running() && g_waitingWorkers > 0; })) << "F5 started no check";
    zbtest::PressKey(VK_ESCAPE);
    EXPECT_TRUE(Pump([&] { return !Running(); }, 10000)) << "Escape did not stop the check";
    EXPECT_TRUE(g_boxes.empty()) << g_boxes.front();
    Pump([] { return g_waitingWorkers == 0; }, 10000);
  }
}

// Enter in a field of the search form starts a check of all search terms and takes the keyboard
// to the engine list, where Escape then stops it.
TEST_F(MainWindowKeysTest, EnterInTheSearchFormStartsACheck) {
  for (int field : {IDC_FORM_SITE_URL, IDC_FORM_SEARCH_TERM}) {
    SCOPED_TRACE(field);
    ClickInto(FormField(field));
    zbtest::PressKey(VK_RETURN);
    ASSERT_TRUE(Pump([&] { return Running() && g_waitingWorkers > 0; })) << "Enter started no check";
    EXPECT_EQ(::GetFocus(), Engines());
    zbtest::PressKey(VK_ESCAPE);
    EXPECT_TRUE(Pump([&] { return !Running(); }, 10000)) << "Escape did not stop the check";
    Pump([] { return g_waitingWorkers == 0; }, 10000);
  }
}
