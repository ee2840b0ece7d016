// Activation and focus of a frame through real input: the form's field the user was in gets the
// keys back after another window had the activation (a message box, another program's
// window), and tooltips show without taking the activation or the focus; a pressed button's tip
// goes. The mouse and the keys go through the system's input queue; the program runs alone.
#include <gtest/gtest.h>
#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "framework/app/WinApp.h"
#include "framework/bars/ToolBar.h"
#include "framework/controls/ToolTipCtrl.h"
#include "framework/dialogs/DataExchange.h"
#include "framework/docview/DocTemplate.h"
#include "framework/docview/Document.h"
#include "framework/docview/FormView.h"
#include "framework/frame/FrameWnd.h"
#include "framework/tests/docview/FormViewTestIds.h"
#include "framework/tests/frame/BarsTestIds.h"
#include "framework/tests/frame/FrameTestIds.h"
#include "framework/wnd/MessageMap.h"
#include "tests/support/RealInput.h"

namespace {

using zbtest::ShownTips;

class FieldsDoc : public CDocument {
  DECLARE_DYNCREATE(FieldsDoc)
};
IMPLEMENT_DYNCREATE(FieldsDoc, CDocument)

class FieldsForm : public CFormView {
  DECLARE_DYNCREATE(FieldsForm)
 public:
  FieldsForm() : CFormView(IDD_TEST_FORM) {}
};
IMPLEMENT_DYNCREATE(FieldsForm, CFormView)

// A frame with a toolbar whose first button stands for a command that disables itself while it
// works (as a check's button during its run).
class BarFrame : public CFrameWnd {
  DECLARE_DYNCREATE(BarFrame)
 public:
  CToolBar m_bar;
  int m_presses = 0;

 protected:
  int OnCreate(LPCREATESTRUCT lpcs) {
    if (CFrameWnd::OnCreate(lpcs) == -1) return -1;
    if (!m_bar.CreateEx(this, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_TOOLTIPS) ||
        !m_bar.LoadToolBar(IDR_TEST_TOOLBAR))
      return -1;
    return 0;
  }
  void OnToolA() {
    ++m_presses;
    m_bar.SendMessage(TB_ENABLEBUTTON, ID_TEST_TOOL_A, FALSE);
  }
  void OnToolB() {}
  DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(BarFrame, CFrameWnd)

BEGIN_MESSAGE_MAP(BarFrame, CFrameWnd)
  ON_WM_CREATE()
  ON_COMMAND(ID_TEST_TOOL_A, OnToolA)
  ON_COMMAND(ID_TEST_TOOL_B, OnToolB)
END_MESSAGE_MAP()

std::string Text(HWND wnd) {
  char text[256] = {};
  ::GetWindowTextA(wnd, text, sizeof text);
  return text;
}

// The styles tooltip controls are created with, seen as the system makes them: the control
// mends a missing WS_POPUP once it exists, but a window manager has by then been told of a
// window with a caption, which it decorates ("Untitled") and activates.
struct TipCreation {
  HWND tip;
  DWORD style;
  HWND owner;
};
std::vector<TipCreation> g_tipsMade;
LRESULT CALLBACK RecordTipCreation(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HCBT_CREATEWND) {
    char cls[64] = {};
    ::GetClassNameA(reinterpret_cast<HWND>(wParam), cls, sizeof cls);
    const CREATESTRUCTA* cs = reinterpret_cast<CBT_CREATEWNDA*>(lParam)->lpcs;
    if (std::string(cls) == TOOLTIPS_CLASSA)
      g_tipsMade.push_back({reinterpret_cast<HWND>(wParam), static_cast<DWORD>(cs->style),
                            cs->hwndParent});
  }
  return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

class ActivationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_app = std::make_unique<CWinApp>("FwActivationTest");
    m_app->m_nCmdShow = SW_SHOWNORMAL;
    m_app->AddDocTemplate(new CSingleDocTemplate(IDR_TEST_FRAME, RUNTIME_CLASS(FieldsDoc),
                                                 RUNTIME_CLASS(BarFrame),
                                                 RUNTIME_CLASS(FieldsForm)));
    m_app->OnFileNew();
    m_frame = static_cast<BarFrame*>(m_app->m_pMainWnd);
    ASSERT_NE(m_frame, nullptr);
    m_hFrame = m_frame->m_hWnd;
    m_form = dynamic_cast<FieldsForm*>(m_frame->GetActiveView());
    ASSERT_NE(m_form, nullptr);
    m_frame->SetWindowPos(nullptr, 100, 100, 500, 300, SWP_NOZORDER);
    ::SetWindowTextA(Field(IDC_TEST_NAME), "name");
    ::SetWindowTextA(Field(IDC_TEST_NOTE), "note");
    zbtest::MouseClickAt(zbtest::CaptionPointOf(m_hFrame));
    ASSERT_TRUE(Pump([this] { return ::GetForegroundWindow() == m_hFrame; }))
        << "the frame did not become the active window";
  }
  void TearDown() override {
    zbtest::MouseMoveTo({5, 5});
    if (::IsWindow(m_hFrame)) ::DestroyWindow(m_hFrame);
    m_app.reset();
    zbtest::PumpFor(50);
  }
  HWND Field(int id) { return ::GetDlgItem(m_form->m_hWnd, id); }
  // Messages take the application's route (PreTranslateMessage, where the bar's tips see the
  // mouse), as in the program's own loop.
  bool Pump(const std::function<bool()>& done, DWORD timeoutMs = 5000) {
    return zbtest::PumpUntil(done, timeoutMs, [this](MSG* msg) {
      return m_app->PreTranslateMessage(msg) != FALSE;
    });
  }
  void PumpFor(DWORD ms) { Pump(nullptr, ms); }
  POINT ButtonCentre(UINT id) {
    CRect item;
    m_frame->m_bar.GetItemRect(m_frame->m_bar.CommandToIndex(id), &item);
    POINT pt = item.CenterPoint();
    ::ClientToScreen(m_frame->m_bar.m_hWnd, &pt);
    return pt;
  }
  void ClickField(int id) {
    zbtest::MouseClickAt(zbtest::CentreOf(Field(id)));
    ASSERT_TRUE(Pump([&] { return ::GetFocus() == Field(id); })) << "no focus after a click";
  }

  std::unique_ptr<CWinApp> m_app;
  BarFrame* m_frame = nullptr;
  HWND m_hFrame = nullptr;
  FieldsForm* m_form = nullptr;
};

// The user clicks the first field, then the second, another window takes the activation and
// gives it back, and the user types: the keys go to the second field, where the user was, not
// to the field the form had when it was last made the active view.
TEST_F(ActivationTest, TheFieldTheUserWasInGetsTheKeysBackAfterAnotherWindowHadThem) {
  struct Case {
    const char* name;
    std::function<void()> takeAndGiveBack;
  };
  const Case cases[] = {
      {"a message box", [this] {
         zbtest::MessageBoxAnswerer answerer;
         ::MessageBoxA(m_hFrame, "Something happened.", "Activation test", MB_OK);
         EXPECT_TRUE(answerer.Answered());
       }},
      {"a window of another program, clicked and left by a click on the frame's caption",
       [this] {
         zbtest::OtherProgramWindow other({700, 100, 1000, 400});
         ASSERT_NE(other.Handle(), nullptr);
         zbtest::MouseClickAt(zbtest::CentreOf(other.Handle()));
         ASSERT_TRUE(Pump([&] { return ::GetForegroundWindow() == other.Handle(); }))
             << "the other window did not take the activation";
         EXPECT_NE(::GetFocus(), Field(IDC_TEST_NOTE));
         // On a busy machine Wine may give the activation back to the other window when that
         // window's own focus events come late; a user would click the caption again.
         bool back = false;
         for (int click = 0; click < 3 && !back; ++click) {
           zbtest::MouseClickAt(zbtest::CaptionPointOf(m_hFrame));
           back = Pump([&] { return ::GetForegroundWindow() == m_hFrame; });
         }
         ASSERT_TRUE(back);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ::SetWindowTextA(Field(IDC_TEST_NAME), "name");
    ::SetWindowTextA(Field(IDC_TEST_NOTE), "note");
    ClickField(IDC_TEST_NAME);
    ClickField(IDC_TEST_NOTE);
    c.takeAndGiveBack();
    Pump([&] { return ::GetFocus() == Field(IDC_TEST_NOTE); }, 2000);
    EXPECT_EQ(::GetActiveWindow(), m_hFrame);
    EXPECT_EQ(::GetFocus(), Field(IDC_TEST_NOTE));
    zbtest::TypeText("q");
    Pump([&] { return Text(Field(IDC_TEST_NOTE)).find('q') != std::string::npos; }, 2000);
    EXPECT_EQ(Text(Field(IDC_TEST_NAME)), "name") << "the keys went to the other field";
    EXPECT_NE(Text(Field(IDC_TEST_NOTE)).find('q'), std::string::npos);
  }
}

// A tip shows while the frame stays the active window and the field keeps the focus: the
// bar's tips (the framework's EnableToolTips) and a tooltip control of a child window (as the
// toolkit makes them) alike are pop-ups owned by the frame.
TEST_F(ActivationTest, ATipShowsWithoutTakingTheActivationOrTheFocus) {
  g_tipsMade.clear();
  HHOOK hook = ::SetWindowsHookExA(WH_CBT, RecordTipCreation, nullptr, ::GetCurrentThreadId());
  ASSERT_NE(hook, nullptr);
  CToolTipCtrl fieldTip;
  ASSERT_TRUE(fieldTip.Create(m_form));
  fieldTip.Activate(TRUE);
  ASSERT_TRUE(fieldTip.AddTool(CWnd::FromHandle(Field(IDC_TEST_NAME)), "The name"));
  struct Case {
    const char* name;
    POINT where;
  };
  const Case cases[] = {
      {"a toolbar button's tip", ButtonCentre(ID_TEST_TOOL_B)},
      {"a field's tip of its own control", zbtest::CentreOf(Field(IDC_TEST_NAME))},
  };
  ClickField(IDC_TEST_NOTE);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    zbtest::MouseMoveTo({c.where.x, c.where.y - 2});
    PumpFor(50);
    zbtest::MouseMoveTo(c.where);
    ASSERT_TRUE(Pump([] { return !ShownTips().empty(); })) << "no tip showed";
    PumpFor(200);
    const std::vector<HWND> shown = ShownTips();
    EXPECT_EQ(shown.size(), 1u);
    for (HWND tip : shown) {
      EXPECT_EQ(::GetWindow(tip, GW_OWNER), m_hFrame) << "owned by the frame";
      auto made = std::find_if(g_tipsMade.begin(), g_tipsMade.end(),
                               [tip](const TipCreation& t) { return t.tip == tip; });
      if (made == g_tipsMade.end()) {
        ADD_FAILURE() << "the tip was made before the test";
        continue;
      }
      EXPECT_TRUE(made->style & WS_POPUP) << "made as an overlapped window with a caption";
      EXPECT_EQ(made->owner, m_hFrame) << "made for a window that is not the frame";
    }
    EXPECT_EQ(::GetActiveWindow(), m_hFrame);
    EXPECT_EQ(::GetForegroundWindow(), m_hFrame);
    EXPECT_EQ(::GetFocus(), Field(IDC_TEST_NOTE));
    zbtest::MouseMoveTo({5, 5});
    Pump([] { return ShownTips().empty(); }, 3000);
  }
  ::UnhookWindowsHookEx(hook);
}

// Pressing a button takes its tip away, whether it showed already or was about to, and it stays
// away while the mouse rests (or trembles) on the button, which the press disabled; another
// button's tip still shows.
TEST_F(ActivationTest, APressedButtonsTipGoesAndStaysAwayWhileTheMouseIsOnIt) {
  struct Case {
    const char* name;
    bool waitForTip;
  };
  for (Case c : {Case{"pressed while its tip shows", true},
                 Case{"pressed before its tip showed", false}}) {
    SCOPED_TRACE(c.name);
    m_frame->m_bar.SendMessage(TB_ENABLEBUTTON, ID_TEST_TOOL_A, TRUE);
    const int presses = m_frame->m_presses;
    POINT a = ButtonCentre(ID_TEST_TOOL_A);
    zbtest::MouseMoveTo({a.x - 3, a.y});
    PumpFor(50);
    zbtest::MouseMoveTo(a);
    if (c.waitForTip) {
      ASSERT_TRUE(Pump([] { return !ShownTips().empty(); })) << "no tip showed";
    }
    zbtest::MouseClickAt(a);
    ASSERT_TRUE(Pump([&] { return m_frame->m_presses == presses + 1; })) << "no press";
    EXPECT_FALSE(Pump([] { return !ShownTips().empty(); }, 1500)) << "the tip stayed or came back";
    zbtest::MouseMoveTo({a.x + 1, a.y + 1});
    EXPECT_FALSE(Pump([] { return !ShownTips().empty(); }, 1500)) << "a small move brought it back";
    zbtest::MouseMoveTo(ButtonCentre(ID_TEST_TOOL_B));
    EXPECT_TRUE(Pump([] { return !ShownTips().empty(); })) << "other tips show again";
    zbtest::MouseMoveTo({5, 5});
    Pump([] { return ShownTips().empty(); }, 3000);
  }
}

}  // namespace
