// The main window's focus through real input (the system's mouse and keys): the field the user
// was in gets the keys back after another window had the activation or a toolbar tip showed,
// so nothing the user types lands in the search term (which renames the term) by surprise; and
// the Templates combo's list, opened as soon as the mouse reaches it, stays open.
#include <gtest/gtest.h>
#include <windows.h>

#include <commctrl.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/document/ZubrinDoc.h"
#include "app/program/NQCommandLineInfo.h"
#include "app/program/ZubrinApp.h"
#include "app/run/RunCommands.h"
#include "app/settings/SearchProperties.h"
#include "app/settings/SelectionTemplates.h"
#include "app/tests/AppTestSupport.h"
#include "engines/db/EngineServices.h"
#include "engines/sets/EngineSet.h"
#include "framework/app/MessageBox.h"
#include "framework/docview/DocTemplate.h"
#include "framework/docview/View.h"
#include "resources/resource.h"
#include "tests/support/RealInput.h"
#include "toolkit/controls/TkFlatComboBox.h"
#include "ui/MainFrame.h"
#include "ui/Panes.h"
#include "ui/tests/ProgramWindow.h"

namespace {

using zbtest::ShownTips;

int QuietBox(LPCSTR, UINT) { return IDOK; }
int QuietEngineBox(HWND, const char*, const char*, unsigned) { return IDOK; }

std::string Text(HWND wnd) {
  char text[512] = {};
  ::GetWindowTextA(wnd, text, sizeof text);
  return text;
}

class MainWindowFocusTest : public uitest::ProgramWindowTest {
 protected:
  void SetUp() override {
    GetSearchProperties().m_nBannersOn = 0;
    GetSearchProperties().m_nKeywordAlert = 0;
    AfxSetMessageBoxHandler(QuietBox);
    SetEngineMessageBox(QuietEngineBox);
    SetSelectionTemplates(new NQSelectionTemplates);
    OpenWith("[Alpha]\nenabled=1\n\n[Beta]\nenabled=1\n\n", {"alpha term"});
    if (HasFatalFailure()) return;
    if (!frame_->IsSearchTermPaneShown())
      ::SendMessageA(hFrame_, WM_COMMAND, ID_VIEW_SEARCHTERMS, 0);
    Doc()->SetModifiedFlag(FALSE);
    Activate();
  }
  void TearDown() override {
    zbtest::MouseMoveTo({5, 5});
    if (::IsWindow(hFrame_)) {
      if (CZubrinDoc* doc = Doc()) doc->SetModifiedFlag(FALSE);
      ::DestroyWindow(hFrame_);
    }
    app_.reset();
    SetCommandLineInfo(nullptr);
    SetEngineMessageBox(nullptr);
    AfxSetMessageBoxHandler(nullptr);
    SetEngineDataFolder("");
    zbtest::PumpFor(50);
  }
  void Click(HWND wnd, POINT at) {
    zbtest::MouseClickAt(at);
    ASSERT_TRUE(Pump([&] { return ::GetFocus() == wnd || ::IsChild(wnd, ::GetFocus()); }))
        << "no focus after the click";
  }
  POINT ToolbarButton(UINT id) {
    CMainToolBar* bar = frame_->GetMainToolBar();
    CRect item;
    bar->GetItemRect(bar->CommandToIndex(id), &item);
    POINT pt = item.CenterPoint();
    ::ClientToScreen(bar->m_hWnd, &pt);
    return pt;
  }
};

// Search term, then the engine list, then Site address; something takes the activation or
// shows above the window and goes; the user types: the key goes to Site address, and the
// search term (and the term list) stay as they were.
TEST_F(MainWindowFocusTest, TypingAfterTheWindowWasLeftGoesToTheFieldTheUserWasIn) {
  struct Case {
    const char* name;
    std::function<void()> leaveAndComeBack;
  };
  const Case cases[] = {
      {"a message box", [this] {
         zbtest::MessageBoxAnswerer answerer;
         ::MessageBoxA(hFrame_, "Something happened.", "Focus test", MB_OK);
         EXPECT_TRUE(answerer.Answered());
       }},
      {"another program's window, then the main window's caption", [this] {
         zbtest::OtherProgramWindow other({920, 100, 1220, 400});
         ASSERT_NE(other.Handle(), nullptr);
         zbtest::MouseClickAt(zbtest::CentreOf(other.Handle()));
         ASSERT_TRUE(Pump([&] { return ::GetForegroundWindow() == other.Handle(); }))
             << "the other window did not take the activation";
         // On a busy machine Wine may give the activation back to the other window when that
         // window's own focus events come late; a user would click the caption again.
         bool back = false;
         for (int click = 0; click < 3 && !back; ++click) {
           zbtest::MouseClickAt(zbtest::CaptionPointOf(hFrame_));
           back = Pump([&] { return ::GetForegroundWindow() == hFrame_; });
         }
         ASSERT_TRUE(back);
       }},
      {"the Check button's tip", [this] {
         HWND site = FormField(IDC_FORM_SITE_URL);
         POINT check = ToolbarButton(ID_RUN_CHECK_ALL);
         zbtest::MouseMoveTo({check.x - 3, check.y});
         PumpFor(50);
         zbtest::MouseMoveTo(check);
         ASSERT_TRUE(Pump([] { return !ShownTips().empty(); })) << "no tip showed";
         PumpFor(300);
         EXPECT_EQ(::GetActiveWindow(), hFrame_) << "the tip took the activation";
         EXPECT_EQ(::GetForegroundWindow(), hFrame_);
         EXPECT_EQ(::GetFocus(), site) << "the tip took the focus";
         zbtest::MouseMoveTo({5, 5});
         Pump([] { return ShownTips().empty(); }, 3000);
       }},
  };
  HWND term = FormField(IDC_FORM_SEARCH_TERM);
  HWND site = FormField(IDC_FORM_SITE_URL);
  ASSERT_NE(term, nullptr);
  ASSERT_NE(site, nullptr);
  HWND engines = frame_->GetEngineViewPane()->m_hWnd;
  const std::string termBefore = Text(term);
  ASSERT_EQ(termBefore, "alpha term");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Click(term, zbtest::CentreOf(term));
    ::SendMessageA(term, EM_SETSEL, 0, -1);  // the term selected whole: one key would replace it
    Click(engines, zbtest::CentreOf(engines));
    Click(site, zbtest::CentreOf(site));
    const std::string siteBefore = Text(site);
    c.leaveAndComeBack();
    Pump([&] { return ::GetFocus() == site; }, 2000);
    EXPECT_EQ(::GetActiveWindow(), hFrame_);
    EXPECT_EQ(::GetFocus(), site) << "the focus went elsewhere than Site address";
    zbtest::TypeText("q");
    Pump([&] { return Text(site) != siteBefore; }, 2000);
    EXPECT_EQ(Text(term), termBefore) << "the key went into the search term";
    ASSERT_NE(Doc()->m_currentSet, nullptr);
    EXPECT_EQ(std::string(Doc()->m_currentSet->GetName()), termBefore) << "the term was renamed";
    EXPECT_NE(Text(site).find('q'), std::string::npos) << "the key did not reach Site address";
    ::SetWindowTextA(site, siteBefore.c_str());
  }
}

// The Templates combo's list, opened by a click as soon as the mouse reaches the combo, stays
// open while the combo's tip would show: the tip takes no activation from the window.
TEST_F(MainWindowFocusTest, TheTemplateListOpenedAtOnceStaysOpen) {
  CTkFlatComboBox* combo = frame_->GetTemplateCombo();
  ASSERT_NE(combo, nullptr);
  for (const char* name : {"Both", "Only Beta"})
    combo->SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
  CRect rect;
  combo->GetWindowRect(&rect);
  POINT arrow = {rect.right - 6, rect.CenterPoint().y};
  zbtest::MouseMoveTo({rect.left - 10, arrow.y});
  PumpFor(50);
  zbtest::MouseMoveTo({rect.left + 4, arrow.y});
  PumpFor(100);
  zbtest::MouseClickAt(arrow);
  ASSERT_TRUE(Pump([&] { return combo->SendMessage(CB_GETDROPPEDSTATE) != 0; }))
      << "the list did not open";
  PumpFor(1500);  // longer than a tip's wait
  EXPECT_NE(combo->SendMessage(CB_GETDROPPEDSTATE), 0) << "the list closed by itself";
  EXPECT_EQ(::GetForegroundWindow(), hFrame_);
  zbtest::PressKey(VK_ESCAPE);
  Pump([&] { return combo->SendMessage(CB_GETDROPPEDSTATE) == 0; }, 2000);
}

}  // namespace
