// The toolkit's frame: colours that follow the system's, shortcut texts in popup menus, the
// toolbar the customise command is for, bar layouts checked before they are applied, and the
// frame's own window class.
#include <gtest/gtest.h>

#include <string>

#include "framework/docking/DockBar.h"
#include "framework/docview/CreateContext.h"
#include "framework/docview/View.h"
#include "toolkit/bars/TkToolBar.h"
#include "toolkit/bars/TkControlBar.h"
#include "toolkit/core/ToolkitData.h"
#include "toolkit/frame/TkFrameWnd.h"
#include "toolkit/gdi/ColorValue.h"
#include "toolkit/menubar/TkMenuBar.h"
#include "toolkit/tests/frame/FrameTestSupport.h"

namespace {

// A shortcut manager with a table of the test's own and no profile behind it.
class TestShortcuts : public CTkAccelManager {
 public:
  // Marks the manager as initialized, because ApplyShortcutTexts leaves menus alone while the flag
  // is FALSE (the second half of the shortcut-text test relies on this). Save-on-destroy is turned
  // off so the keys the test adds are not written anywhere when the object goes out of scope.
  TestShortcuts() {
    m_bInitialized = TRUE;
    SetSaveOnDestroy(FALSE);
  }
  // Flips the same flag the constructor sets, so a test can make a manager that has keys but is
  // treated as inactive.
  void SetActive(BOOL bActive) { m_bInitialized = bActive; }
};

// Reads an item's text by command id into a zeroed 128-byte buffer. An id that is not in the menu
// leaves the buffer zeroed, so the result is the empty string. Longer texts come back cut to 127
// characters.
std::string TextOf(HMENU menu, UINT id) {
  char text[128] = {};
  ::GetMenuStringA(menu, id, text, sizeof text, MF_BYCOMMAND);
  return text;
}

// A toolbar that counts the customise requests instead of opening the dialog.
class CountingToolBar : public CTkToolBar {
 public:
  // Takes TB_CUSTOMIZE before the base class sees it: it counts the request and returns 0, so no
  // customise dialog opens during the test. Every other message goes on to CTkToolBar unchanged.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == TB_CUSTOMIZE) {
      ++m_customized;
      return 0;
    }
    return CTkToolBar::WindowProc(message, wParam, lParam);
  }
  // Counts the customise requests that reached this toolbar. The customise test expects it to stay
  // at 0 or rise to exactly 1.
  int m_customized = 0;
};

// A bare control bar with a fixed size, used where the tests need a dockable bar that is not a
// toolbar.
class DockableBar : public CTkControlBar {
 public:
  // CBRS_TOP is set before the window exists, so the bar starts top-aligned. The zero rectangle is
  // left for the frame's layout to size. EnableDocking(CBRS_ALIGN_ANY) lets DockControlBar place
  // the bar on any side.
  BOOL Create(CWnd* parent, UINT id) {
    m_dwStyle = CBRS_TOP;
    CRect rect(0, 0, 0, 0);
    if (!CWnd::Create(AfxRegisterWndClass(0), "bar", WS_CHILD | WS_VISIBLE, rect, parent, id))
      return FALSE;
    EnableDocking(CBRS_ALIGN_ANY);
    return TRUE;
  }
  // The size ignores the first argument and depends only on orientation, so layout results are
  // fixed numbers. For example, a bar docked on the left is 24 wide and 100 high.
  CSize CalcFixedLayout(BOOL, BOOL bHorz) override {
    return bHorz ? CSize(100, 24) : CSize(24, 100);
  }
};

// Counts calls to SecondView::OnInitialUpdate. The view test resets it to 0 right before
// ReplaceView, so it can check for exactly one call.
int g_initialUpdates = 0;

// Declared dynamically creatable so a CCreateContext or ReplaceView can build it from
// RUNTIME_CLASS alone.
class FirstView : public CView {
  DECLARE_DYNCREATE(FirstView)
};
IMPLEMENT_DYNCREATE(FirstView, CView)

class SecondView : public CView {
  DECLARE_DYNCREATE(SecondView)
 public:
  void OnInitialUpdate() override { ++g_initialUpdates; }
};
IMPLEMENT_DYNCREATE(SecondView, CView)

class TkFrameWndTest : public ::testing::Test {
 protected:
  // Every frame test needs the language module loaded first. The frame's client area is what later
  // layout and view checks measure against.
  void SetUp() override {
    ASSERT_NE(tktest::LanguageModule(), nullptr);
    m_frame = new CTkFrameWnd;
    ASSERT_TRUE(m_frame->Create(nullptr, "frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                CRect(20, 20, 620, 420)));
  }
  void TearDown() override {
    // Destroys the window only if it still exists, because a test may already have destroyed the
    // frame it replaced.
    if (::IsWindow(m_frame->m_hWnd)) m_frame->DestroyWindow();
  }
  // The scratch application whose profile SaveBarState writes to and GetProfileInt reads back in
  // the layout test.
  tktest::ScratchApp m_app;
  CTkFrameWnd* m_frame = nullptr;
};

}  // namespace

TEST_F(TkFrameWndTest, ColoursAndMetricsAreReloadedOnColourAndSettingChanges) {
  // Runs the same check for both messages, so either a colour change or a settings change has to
  // reload the toolkit's colours.
  for (UINT message : {static_cast<UINT>(WM_SYSCOLORCHANGE), static_cast<UINT>(WM_SETTINGCHANGE)}) {
    SCOPED_TRACE(message);
    // Picks a face colour that is sure to differ from the current one. If the system already uses
    // RGB(20,120,220), RGB(21,120,220) is taken instead.
    int index = COLOR_BTNFACE;
    COLORREF old = ::GetSysColor(index);
    COLORREF changed = old == RGB(20, 120, 220) ? RGB(21, 120, 220) : RGB(20, 120, 220);
    // Brings the global data in line with the system before the change, so the only difference
    // afterwards is the one the message should carry.
    ToolkitData().ReloadColors();
    ASSERT_TRUE(::SetSysColors(1, &index, &changed));
    // Setting the colours broadcasts the change itself; the frame must also take it by hand.
    ToolkitData().m_clrFace = old;
    m_frame->SendMessage(message);
    EXPECT_EQ(ToolkitData().m_clrFace, changed);
    // The light face is the face plus 18 per channel, capped at 255. For example, RGB(20,120,220)
    // gives RGB(38,138,238).
    EXPECT_EQ(ToolkitData().m_clrLightFace, COLORREF(ColorValue(changed) + 18));
    ::SetSysColors(1, &index, &old);
    // Puts back the system colour and reloads, so later tests start from the real system face
    // colour.
    ToolkitData().ReloadColors();
  }
  // -1 is never a real menu height, so only a reload done by the WM_SETTINGCHANGE handler can make
  // it equal SM_CYMENU.
  ToolkitData().m_cyMenu = -1;
  m_frame->SendMessage(WM_SETTINGCHANGE);
  EXPECT_EQ(ToolkitData().m_cyMenu, ::GetSystemMetrics(SM_CYMENU)) << "metrics follow settings";
}

// Builds a popup containing items with and without key text, a separator, a disabled and checked
// item, and a submenu.
TEST(TkShortcutTextsTest, EachItemShowsTheFirstKeyOfItsCommandOrNone) {
  HMENU popup = ::CreatePopupMenu();
  ::AppendMenuA(popup, MF_STRING, 101, "&Open\tCtrl+O");
  ::AppendMenuA(popup, MF_STRING, 102, "&Save");
  ::AppendMenuA(popup, MF_STRING, 103, "&Print\tCtrl+P");
  ::AppendMenuA(popup, MF_SEPARATOR, 0, nullptr);
  ::AppendMenuA(popup, MF_STRING | MF_GRAYED | MF_CHECKED, 104, "E&xit");
  HMENU sub = ::CreatePopupMenu();
  ::AppendMenuA(popup, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), "&More");
  TestShortcuts keys;
  // Two keys go to command 101, with Ctrl+F12 added first. The expected "Ctrl+F12" shows that the
  // first key added wins, and that it replaces the "Ctrl+O" text already after the tab.
  keys.AddAccel(101, FVIRTKEY | FCONTROL, VK_F12);
  keys.AddAccel(101, FVIRTKEY | FCONTROL, 'O');
  keys.AddAccel(102, FVIRTKEY | FCONTROL, 'S');
  keys.AddAccel(104, FVIRTKEY | FALT, VK_F4);
  // Rewrites the text after each item's tab from the manager's table. A command with no key loses
  // its old key text, and the item's state is kept.
  ApplyShortcutTexts(popup, keys);
  struct Case {
    const char* why;
    UINT id;
    const char* text;
  };
  const Case cases[] = {
      {"two keys: only the first", 101, "&Open\tCtrl+F12"},
      {"a key where there was none", 102, "&Save\tCtrl+S"},
      {"no key: the old key text goes", 103, "&Print"},
      {"a disabled item too", 104, "E&xit\tAlt+F4"},
  };
  for (const Case& c : cases) EXPECT_EQ(TextOf(popup, c.id), c.text) << c.why;
  EXPECT_TRUE(::GetMenuState(popup, 104, MF_BYCOMMAND) & MF_GRAYED) << "the state stays";
  EXPECT_TRUE(::GetMenuState(popup, 104, MF_BYCOMMAND) & MF_CHECKED);
  // Six items: the five appended before the submenu plus the submenu itself. Applying the texts
  // neither adds nor removes items.
  EXPECT_EQ(::GetMenuItemCount(popup), 6);

  // An inactive manager leaves the texts alone.
  keys.SetActive(FALSE);
  // The table is changed while the manager is inactive: Ctrl+S is removed and F2 added for 102.
  // The text still showing Ctrl+S proves nothing was rewritten.
  keys.RemoveAccel(FVIRTKEY | FCONTROL, 'S');
  keys.AddAccel(102, FVIRTKEY, VK_F2);
  ApplyShortcutTexts(popup, keys);
  EXPECT_EQ(TextOf(popup, 102), "&Save\tCtrl+S");
  ::DestroyMenu(popup);
}

// WM_INITMENUPOPUP on the frame applies the texts from the manager it points to.
TEST_F(TkFrameWndTest, ThePopupsOfTheFrameGetTheShortcutTexts) {
  TestShortcuts keys;
  keys.AddAccel(201, FVIRTKEY | FCONTROL, 'K');
  // The frame points at a manager that lives on the stack. The pointer is reset to nullptr before
  // `keys` goes out of scope, so the frame keeps nothing that outlives it.
  m_frame->m_pShortcuts = &keys;
  HMENU popup = ::CreatePopupMenu();
  ::AppendMenuA(popup, MF_STRING, 201, "&Keys");
  m_frame->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup), 0);
  EXPECT_EQ(TextOf(popup, 201), "&Keys\tCtrl+K");
  m_frame->m_pShortcuts = nullptr;
  ::DestroyMenu(popup);
}

TEST_F(TkFrameWndTest, TheCustomiseCommandGoesToTheToolbarOfTheLastBarMenuOnce) {
  CountingToolBar toolBar;
  ASSERT_TRUE(toolBar.CreateEx(m_frame, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_TOP, 0xE850));
  DockableBar other;
  ASSERT_TRUE(other.Create(m_frame, 0xE851));
  // A registered message has the same value in every window that registers the same name.
  const UINT message = CTkFrameWnd::GetBarContextMenuMessage();
  EXPECT_EQ(message, ::RegisterWindowMessageA("TkBarContextMenu"));

  // No toolbar remembered: nothing happens.
  m_frame->SendMessage(WM_COMMAND, ID_TK_CUSTOMIZE_TOOLBAR);
  EXPECT_EQ(toolBar.m_customized, 0);

  // wParam carries a control-bar pointer. A toolbar is remembered in static storage, and the
  // message returns 0.
  EXPECT_EQ(m_frame->SendMessage(message, reinterpret_cast<WPARAM>(&toolBar)), 0);
  EXPECT_EQ(CTkFrameWnd::GetRememberedToolBar(), &toolBar);
  // The customise command reaches the remembered toolbar once and then clears the choice, so the
  // second command finds nothing to customise.
  m_frame->SendMessage(WM_COMMAND, ID_TK_CUSTOMIZE_TOOLBAR);
  EXPECT_EQ(toolBar.m_customized, 1);
  EXPECT_EQ(CTkFrameWnd::GetRememberedToolBar(), nullptr) << "forgotten once used";
  m_frame->SendMessage(WM_COMMAND, ID_TK_CUSTOMIZE_TOOLBAR);
  EXPECT_EQ(toolBar.m_customized, 1);

  // A bar that is not a toolbar, or none, clears the choice.
  m_frame->SendMessage(message, reinterpret_cast<WPARAM>(&toolBar));
  EXPECT_EQ(m_frame->SendMessage(message, reinterpret_cast<WPARAM>(static_cast<CControlBar*>(&other))), 0);
  EXPECT_EQ(CTkFrameWnd::GetRememberedToolBar(), nullptr);
  // A zero wParam also clears the choice, but the message answers -1 instead of 0.
  EXPECT_EQ(m_frame->SendMessage(message, 0), -1);

  // The menu bar is a toolbar that offers no customising: its menu leaves nothing remembered.
  CTkMenuBar menuBar;
  ASSERT_TRUE(menuBar.Create(m_frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, 0xE852));
  // A toolbar is remembered again first, so clearing it can only come from the menu bar's message.
  m_frame->SendMessage(message, reinterpret_cast<WPARAM>(&toolBar));
  EXPECT_EQ(m_frame->SendMessage(message, reinterpret_cast<WPARAM>(&menuBar)), 0);
  EXPECT_EQ(CTkFrameWnd::GetRememberedToolBar(), nullptr);
  menuBar.DestroyWindow();

  // A remembered toolbar that goes before the command comes is forgotten with it.
  {
    // The toolbar is made on the heap so it can be destroyed and deleted while it is still
    // remembered. Afterwards the remembered pointer must already be null.
    auto* gone = new CountingToolBar;
    ASSERT_TRUE(gone->CreateEx(m_frame, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_TOP, 0xE853));
    m_frame->SendMessage(message, reinterpret_cast<WPARAM>(gone));
    ASSERT_EQ(CTkFrameWnd::GetRememberedToolBar(), gone);
    gone->DestroyWindow();
    delete gone;
  }
  EXPECT_EQ(CTkFrameWnd::GetRememberedToolBar(), nullptr);
  // Must not reach the deleted toolbar. With nothing remembered, the command does nothing.
  m_frame->SendMessage(WM_COMMAND, ID_TK_CUSTOMIZE_TOOLBAR);  // nothing left to customise
}

TEST_F(TkFrameWndTest, ALayoutNamingABarTheFrameNoLongerHasLeavesTheBarsWhereTheyAre) {
  m_frame->EnableDocking(CBRS_ALIGN_ANY);
  // EnableDocking creates the frame's dock bars, and the top one is among them.
  EXPECT_NE(m_frame->GetControlBar(AFX_IDW_DOCKBAR_TOP), nullptr);
  DockableBar a, b;
  ASSERT_TRUE(a.Create(m_frame, 0xE860));
  ASSERT_TRUE(b.Create(m_frame, 0xE861));
  m_frame->DockControlBar(&a, AFX_IDW_DOCKBAR_TOP);
  m_frame->DockControlBar(&b, AFX_IDW_DOCKBAR_TOP);
  // SaveBarState writes a summary section under the given name to the scratch application's
  // profile. Its bar count is read back directly.
  m_frame->SaveBarState("TkLayout");
  ASSERT_EQ(m_app.App().GetProfileInt("TkLayout-Summary", "Bars", 0), 3u) << "the top dock bar and both bars";
  // LoadBarState returns TRUE when every bar the stored layout names exists in the frame.
  EXPECT_TRUE(m_frame->LoadBarState("TkLayout")) << "the frame's own layout is taken";

  // Bar b is destroyed and a is moved to the left, so the stored layout now names a bar that is
  // gone.
  b.DestroyWindow();
  ASSERT_EQ(m_frame->GetControlBar(0xE861), nullptr);
  m_frame->DockControlBar(&a, AFX_IDW_DOCKBAR_LEFT);
  m_frame->RecalcLayout();
  EXPECT_TRUE(a.IsLeftDocked());
  // The stored layout refers to b, which is missing, so loading fails as a whole: a is not moved
  // back to the top.
  EXPECT_FALSE(m_frame->LoadBarState("TkLayout"));
  EXPECT_TRUE(a.IsLeftDocked()) << "untouched";
  // A name with nothing stored under it also returns FALSE.
  EXPECT_FALSE(m_frame->LoadBarState("NoSuchLayout")) << "nothing stored, nothing applied";
}

TEST_F(TkFrameWndTest, TheFramesOwnClassCarriesTheIconAndNoCursorOrBackground) {
  CREATESTRUCTA cs = {};
  cs.style = WS_OVERLAPPEDWINDOW;
  // PreCreateWindow with an icon id registers a class for the frame and puts its name in
  // cs.lpszClass.
  ASSERT_TRUE(m_frame->PreCreateWindow(cs, 501));  // an icon of the language module
  ASSERT_NE(cs.lpszClass, nullptr);
  WNDCLASSA wc = {};
  // The class is looked up under the application instance, where it was registered.
  ASSERT_TRUE(::GetClassInfoA(AfxGetInstanceHandle(), cs.lpszClass, &wc));
  // No cursor, no background brush and no class style bits.
  EXPECT_EQ(wc.hCursor, nullptr);
  EXPECT_EQ(wc.hbrBackground, nullptr);
  EXPECT_EQ(wc.style, 0u);
  EXPECT_NE(wc.hIcon, nullptr);
}

TEST_F(TkFrameWndTest, ANewViewTakesTheFirstPaneAndTheOldOneGoes) {
  // Throws away the SetUp frame, because the views only come from a frame created with a
  // CCreateContext.
  m_frame->DestroyWindow();
  m_frame = new CTkFrameWnd;
  CCreateContext context;
  // The context makes the frame create a FirstView as its AFX_IDW_PANE_FIRST child.
  context.m_pNewViewClass = RUNTIME_CLASS(FirstView);
  ASSERT_TRUE(m_frame->Create(nullptr, "views", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                              CRect(20, 20, 420, 320), nullptr, nullptr, 0, &context));
  // Finds the view's C++ object from the pane id of its window.
  CWnd* first = CWnd::FromHandlePermanent(::GetDlgItem(m_frame->m_hWnd, AFX_IDW_PANE_FIRST));
  ASSERT_NE(first, nullptr);
  m_frame->SetActiveView(static_cast<CView*>(first));
  // Keeps only the handle, so the old view can be checked as destroyed without touching its
  // object.
  HWND oldWindow = first->m_hWnd;

  g_initialUpdates = 0;
  // ReplaceView builds a SecondView from the runtime class, gives it the first pane id, makes it
  // active, calls its OnInitialUpdate once, destroys the old view and lays the new one out over
  // the whole client area.
  CView* second = m_frame->ReplaceView(RUNTIME_CLASS(SecondView));
  ASSERT_NE(second, nullptr);
  EXPECT_TRUE(second->IsKindOf(RUNTIME_CLASS(SecondView)));
  EXPECT_EQ(m_frame->GetActiveView(), second);
  EXPECT_EQ(second->GetDlgCtrlID(), AFX_IDW_PANE_FIRST);
  EXPECT_EQ(g_initialUpdates, 1);
  EXPECT_FALSE(::IsWindow(oldWindow));
  CRect client, placed;
  m_frame->GetClientRect(&client);
  second->GetWindowRect(&placed);
  m_frame->ScreenToClient(&placed);
  EXPECT_EQ(placed, client) << "the new view fills the frame";
}

TEST_F(TkFrameWndTest, ABarDockedLeftOfAnotherJoinsItsRowOnItsRight) {
  m_frame->EnableDocking(CBRS_ALIGN_ANY);
  DockableBar a, b;
  ASSERT_TRUE(a.Create(m_frame, 0xE870));
  ASSERT_TRUE(b.Create(m_frame, 0xE871));
  // Bar a is docked at the bottom first, so b can be placed relative to a bar that already has a
  // row.
  m_frame->DockControlBar(&a, AFX_IDW_DOCKBAR_BOTTOM);
  m_frame->DockControlBarLeftOf(&b, &a);
  // Positions are only final after RecalcLayout, so the window rectangles are read after it.
  m_frame->RecalcLayout();
  EXPECT_TRUE(b.IsBottomDocked()) << "on the neighbour's side";
  CRect ra, rb;
  a.GetWindowRect(&ra);
  b.GetWindowRect(&rb);
  // Same top edge means the same row. b starts at or after a's right edge, so it sits to a's
  // right.
  EXPECT_EQ(rb.top, ra.top) << "in the same row";
  EXPECT_GE(rb.left, ra.right);
}
