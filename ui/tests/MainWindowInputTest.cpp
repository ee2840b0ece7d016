// The main window through the user's own input (the system's mouse and keys, each message
// through the program's PreTranslateMessage route): every shortcut a menu shows does its item's
// work in the pane the item belongs to and leaves other panes' keys to them; the search term's
// menu button drops its menu below itself and shows when it has the keyboard; Apply needs a
// template; hiding and showing a toolbar keeps the bands where they were; the engine list's
// columns start wide enough for what they show.
#include <gtest/gtest.h>
#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/document/ZubrinDoc.h"
#include "app/services/AppPaths.h"
#include "app/services/AppServices.h"
#include "app/update/UpdateLauncher.h"
#include "app/program/NQCommandLineInfo.h"
#include "app/program/ZubrinApp.h"
#include "app/settings/SearchProperties.h"
#include "app/settings/SelectionTemplates.h"
#include "app/tests/AppTestSupport.h"
#include "engines/db/EngineServices.h"
#include "engines/db/SearchEngine.h"
#include "engines/sets/EngineSet.h"
#include "foundation/core/Date.h"
#include "framework/app/AppIds.h"
#include "framework/app/MessageBox.h"
#include "framework/docview/DocTemplate.h"
#include "framework/docview/View.h"
#include "reports/commands/ReportCommands.h"
#include "resources/resource.h"
#include "resources/ids/ToolkitWidgetsIds.h"
#include "tests/support/RealInput.h"
#include "toolkit/menus/TkMenuItemData.h"
#include "ui/MainFrame.h"
#include "ui/Panes.h"
#include "ui/tests/ProgramWindow.h"
#include "ui/RunWindows.h"
#include "ui/tests/project/ProjectDriver.h"
#include "ui/views/SearchEngineView.h"
#include "ui/views/SearchTermView.h"

namespace {

int g_boxes = 0;
int AnswerYes(LPCSTR, UINT) {
  ++g_boxes;
  return IDYES;
}
int QuietEngineBox(HWND, const char*, const char*, unsigned) { return IDOK; }

std::string Text(HWND wnd) {
  char text[512] = {};
  ::GetWindowTextA(wnd, text, sizeof text);
  return text;
}

// The commands that reached a window of this thread, sent or posted, in order. Those that
// would open a file dialog, start a run or call the help program are noted and go no further.
std::vector<UINT> g_commands;
HHOOK g_sentHook = nullptr, g_postedHook = nullptr;
WNDPROC g_frameProc = nullptr;
// While set, every command of the menus is noted and goes no further.
bool g_swallowAll = false;
bool Swallowed(UINT id) {
  return g_swallowAll || id == ID_FILE_NEW || id == ID_FILE_OPEN || id == ID_FILE_SAVE || id == ID_RUN_CHECK_ALL ||
         id == ID_DEFAULT_HELP || id == ID_RUN_STOP;
}
LRESULT CALLBACK FrameProc(HWND wnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND && lParam == 0 && Swallowed(LOWORD(wParam))) return 0;
  return ::CallWindowProcA(g_frameProc, wnd, message, wParam, lParam);
}
LRESULT CALLBACK NoteSent(int code, WPARAM w, LPARAM l) {
  auto* msg = reinterpret_cast<CWPSTRUCT*>(l);
  if (code >= 0 && msg->message == WM_COMMAND && msg->lParam == 0)
    g_commands.push_back(LOWORD(msg->wParam));
  return ::CallNextHookEx(g_sentHook, code, w, l);
}
LRESULT CALLBACK NotePosted(int code, WPARAM w, LPARAM l) {
  auto* msg = reinterpret_cast<MSG*>(l);
  if (code >= 0 && w == PM_REMOVE && msg->message == WM_COMMAND && msg->lParam == 0) {
    g_commands.push_back(LOWORD(msg->wParam));
    // A posted stop is the view's own: it goes no further either.
    if (LOWORD(msg->wParam) == ID_RUN_STOP) msg->message = WM_NULL;
  }
  return ::CallNextHookEx(g_postedHook, code, w, l);
}

// The help viewer is not opened: it would take the keyboard from the window under test, and
// outlive the test holding its output. The call the program makes is noted instead.
std::vector<UINT> g_helpCommands;
BOOL WINAPI NoteHelp(HWND, LPCSTR, UINT command, ULONG_PTR) {
  g_helpCommands.push_back(command);
  return TRUE;
}
bool NoReport(const char*) { return true; }

class MainWindowInputTest : public uitest::ProgramWindowTest {
 protected:
  void SetUp() override {
    GetSearchProperties().m_nBannersOn = 0;
    GetSearchProperties().m_nKeywordAlert = 0;
    // The columns as they start, whatever an earlier window of the test stored.
    GetSearchProperties().m_strColWidths = CSearchProperties::kDefaultColWidths;
    g_boxes = 0;
    AfxSetMessageBoxHandler(AnswerYes);
    SetEngineMessageBox(QuietEngineBox);
    SetSelectionTemplates(new NQSelectionTemplates);
    g_helpCommands.clear();
    CZubrinApp::SetHelpCall(NoteHelp);
    OpenWith("[Alpha]\nenabled=1\n\n[Beta]\nenabled=1\n\n[Gamma]\nenabled=1\n\n",
             {"alpha term", "beta term", "gamma term"});
    if (HasFatalFailure()) return;
    // Two clicks into the engine list in a row are a double click, which writes the Detail
    // report: it goes to the test's own folder and is not shown.
    Doc()->m_reportsDir = folder_.Path().c_str();
    SetReportOpener(NoReport);
    Doc()->SetModifiedFlag(FALSE);
    Activate();
    if (HasFatalFailure()) return;
    g_commands.clear();
    g_frameProc = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrA(hFrame_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(FrameProc)));
    g_sentHook = ::SetWindowsHookExA(WH_CALLWNDPROC, NoteSent, nullptr, ::GetCurrentThreadId());
    g_postedHook = ::SetWindowsHookExA(WH_GETMESSAGE, NotePosted, nullptr, ::GetCurrentThreadId());
  }
  void TearDown() override {
    if (g_sentHook) ::UnhookWindowsHookEx(g_sentHook);
    if (g_postedHook) ::UnhookWindowsHookEx(g_postedHook);
    g_sentHook = g_postedHook = nullptr;
    zbtest::MouseMoveTo({5, 5});
    if (::IsWindow(hFrame_)) {
      if (g_frameProc)
        ::SetWindowLongPtrA(hFrame_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_frameProc));
      if (CZubrinDoc* doc = Doc()) {
        doc->m_running = 0;
        doc->SetModifiedFlag(FALSE);
      }
      ::DestroyWindow(hFrame_);
    }
    g_frameProc = nullptr;
    app_.reset();
    CZubrinApp::SetHelpCall(nullptr);
    SetReportOpener(nullptr);
    SetCommandLineInfo(nullptr);
    SetEngineMessageBox(nullptr);
    AfxSetMessageBoxHandler(nullptr);
    SetEngineDataFolder("");
    zbtest::PumpFor(50);
  }
  static int Rows(HWND list) { return static_cast<int>(::SendMessageA(list, LVM_GETITEMCOUNT, 0, 0)); }
  static int SelectedRows(HWND list) {
    return static_cast<int>(::SendMessageA(list, LVM_GETSELECTEDCOUNT, 0, 0));
  }
  std::string CurrentTerm() {
    return Doc() && Doc()->m_currentSet ? Doc()->m_currentSet->GetName().GetString() : "";
  }
  static std::pair<DWORD, DWORD> Selection(HWND edit) {
    DWORD start = 0, end = 0;
    ::SendMessageA(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    return {start, end};
  }
  // The shortcut written after a menu item's tab ("Ctrl+PgDn") pressed on the keyboard.
  static bool PressShortcut(const std::string& keys) {
    static const std::map<std::string, WORD> kKeys = {
        {"Ins", VK_INSERT}, {"Del", VK_DELETE}, {"Esc", VK_ESCAPE}, {"PgDn", VK_NEXT},
        {"PgUp", VK_PRIOR}, {"F1", VK_F1},      {"F2", VK_F2},      {"F5", VK_F5},
        {"F6", VK_F6}};
    bool control = keys.compare(0, 5, "Ctrl+") == 0;
    std::string key = control ? keys.substr(5) : keys;
    WORD vk = 0;
    if (key.size() == 1 && std::isalpha(static_cast<unsigned char>(key[0])))
      vk = static_cast<WORD>(std::toupper(static_cast<unsigned char>(key[0])));
    else if (kKeys.count(key))
      vk = kKeys.at(key);
    if (!vk) return false;
    zbtest::PressKey(vk, false, control);
    return true;
  }
};

// The menu items that show a shortcut, with the shortcut, from every popup of the main menu.
struct ShownShortcut {
  UINT id;
  std::string item, keys;
};
void CollectShortcuts(HMENU menu, std::vector<ShownShortcut>& out) {
  for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
    if (HMENU sub = ::GetSubMenu(menu, i)) {
      CollectShortcuts(sub, out);
      continue;
    }
    std::string text = TkGetMenuItemText(menu, i, MF_BYPOSITION).GetString();
    size_t tab = text.find('\t');
    if (tab != std::string::npos)
      out.push_back({::GetMenuItemID(menu, i), text.substr(0, tab), text.substr(tab + 1)});
  }
}

}  // namespace

// Every shortcut shown in the menus, pressed with the keyboard in each pane its item acts in,
// does the item's work; the search terms' keys and Select All, pressed in another pane, are
// that pane's own keys there (Del deletes a character of the site address, not a term).
TEST_F(MainWindowInputTest, EveryShortcutAMenuShowsWorksInThePaneItActsIn) {
  enum Place { kSite, kTermField, kTermList, kEngineList };
  struct Case {
    const char* keys;
    Place place;
    std::function<void()> before;  // sets the scene once the keyboard is there
    std::function<bool()> done;    // what the user sees when the key worked
  };
  HWND site = FormField(IDC_FORM_SITE_URL);
  HWND termField = FormField(IDC_FORM_SEARCH_TERM);
  const std::string siteText = Text(site);
  auto reached = [](UINT id) {
    return [id] { return std::find(g_commands.begin(), g_commands.end(), id) != g_commands.end(); };
  };
  auto setClipboard = [](const char* text) {
    if (!::OpenClipboard(nullptr)) return;
    ::EmptyClipboard();
    HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, strlen(text) + 1);
    memcpy(::GlobalLock(memory), text, strlen(text) + 1);
    ::GlobalUnlock(memory);
    ::SetClipboardData(CF_TEXT, memory);
    ::CloseClipboard();
  };
  auto clipboard = [] {
    std::string text;
    if (!::OpenClipboard(nullptr)) return text;
    if (HANDLE data = ::GetClipboardData(CF_TEXT)) {
      text = static_cast<const char*>(::GlobalLock(data));
      ::GlobalUnlock(data);
    }
    ::CloseClipboard();
    return text;
  };
  auto selectSiteStart = [site] { ::SendMessageA(site, EM_SETSEL, 0, 7); };  // "http://"
  int rowsBefore = 0;
  std::string termBefore;
  const std::vector<Case> cases = {
      {"Ctrl+N", kEngineList, nullptr, reached(ID_FILE_NEW)},
      {"Ctrl+O", kTermList, nullptr, reached(ID_FILE_OPEN)},
      {"Ctrl+S", kSite, nullptr, reached(ID_FILE_SAVE)},
      {"Ctrl+X", kSite, selectSiteStart,
       [&] { return Text(site) == siteText.substr(7) && clipboard() == "http://"; }},
      {"Ctrl+C", kSite, [&] { ::SetWindowTextA(site, siteText.c_str()); selectSiteStart(); },
       [&] { return clipboard() == "http://" && Text(site) == siteText; }},
      {"Ctrl+V", kSite,
       [&] {
         setClipboard("ftp://");
         selectSiteStart();
       },
       [&] { return Text(site) == "ftp://" + siteText.substr(7); }},
      {"Ctrl+A", kSite, [&] { ::SetWindowTextA(site, siteText.c_str()); },
       [&] { return Selection(site) == std::make_pair(DWORD{0}, static_cast<DWORD>(siteText.size())); }},
      {"Ctrl+A", kEngineList, nullptr, [&] { return SelectedRows(Engines()) == Rows(Engines()); }},
      {"Ins", kTermList, [&] { rowsBefore = Rows(Terms()); },
       [&] {
         return Rows(Terms()) == rowsBefore + 1 &&
                ::SendMessageA(Terms(), LVM_GETEDITCONTROL, 0, 0) != 0;
       }},
      {"F2", kTermList, nullptr,
       [&] { return ::SendMessageA(Terms(), LVM_GETEDITCONTROL, 0, 0) != 0; }},
      {"Del", kTermList, [&] { rowsBefore = Rows(Terms()); g_boxes = 0; },
       [&] { return g_boxes == 1 && Rows(Terms()) == rowsBefore - 1; }},
      {"Ctrl+PgDn", kEngineList, [&] { termBefore = CurrentTerm(); },
       [&] { return CurrentTerm() != termBefore; }},
      {"Ctrl+PgUp", kTermList, [&] { termBefore = CurrentTerm(); },
       [&] { return CurrentTerm() != termBefore; }},
      {"Ctrl+T", kEngineList, nullptr, [&] { return ::GetFocus() == termField; }},
      {"Ctrl+L", kTermList, nullptr, [&] { return ::GetFocus() == site; }},
      {"F6", kTermList, nullptr, [&] { return ::GetFocus() == Engines(); }},
      {"F5", kEngineList, nullptr, reached(ID_RUN_CHECK_ALL)},
      {"Esc", kEngineList, nullptr, reached(ID_RUN_STOP)},
      {"Esc", kSite, nullptr, reached(ID_RUN_STOP)},
      // The list's help request answers F1 (ui/tests/MainWindowKeysTest.cpp has each pane).
      {"F1", kTermList, [] { g_helpCommands.clear(); }, [&] { return !g_helpCommands.empty(); }},
  };
  const char* const kPlaceNames[] = {"site address", "search term field", "search terms",
                                     "engine list"};
  auto keyboardTo = [&](Place place) {
    // A term being edited ends first (Escape leaves it as it was).
    if (::SendMessageA(Terms(), LVM_GETEDITCONTROL, 0, 0)) {
      zbtest::PressKey(VK_ESCAPE);
      Pump([&] { return ::SendMessageA(Terms(), LVM_GETEDITCONTROL, 0, 0) == 0; }, 2000);
    }
    switch (place) {
      case kSite: ClickInto(site); break;
      case kTermField: ClickInto(termField); break;
      case kTermList: ClickInto(Terms()); break;
      case kEngineList: ClickInto(Engines()); break;
    }
  };

  // Every shortcut of the menus has its case.
  std::vector<ShownShortcut> shown;
  CollectShortcuts(frame_->GetMenu()->m_hMenu, shown);
  ASSERT_GE(shown.size(), 15u);
  for (const ShownShortcut& s : shown) {
    bool tested = false;
    for (const Case& c : cases) tested = tested || s.keys == c.keys;
    EXPECT_TRUE(tested) << "\"" << s.item << "\" shows " << s.keys << ", which no case presses";
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.keys) + " in the " + kPlaceNames[c.place]);
    bool inMenu = false;
    for (const ShownShortcut& s : shown) inMenu = inMenu || s.keys == c.keys;
    EXPECT_TRUE(inMenu) << "no menu item shows it";
    keyboardTo(c.place);
    if (c.before) c.before();
    g_commands.clear();
    ASSERT_TRUE(PressShortcut(c.keys));
    EXPECT_TRUE(Pump(c.done, 3000)) << "the key did not do its item's work";
  }

  // The same keys where their item does not act: the field or list has them.
  struct Elsewhere {
    const char* keys;
    Place place;
    std::function<void()> before;
    std::function<bool()> done;  // the key did the field's or list's own work
  };
  const std::vector<Elsewhere> elsewhere = {
      {"Del", kSite, [&] { ::SetWindowTextA(site, "abc"); ::SendMessageA(site, EM_SETSEL, 0, 0); },
       [&] { return Text(site) == "bc"; }},
      {"Del", kEngineList, nullptr, [] { return true; }},
      {"Ins", kEngineList, nullptr, [] { return true; }},
      {"F2", kEngineList, nullptr, [] { return true; }},
      {"Ctrl+A", kTermList, nullptr, [] { return true; }},
  };
  for (const Elsewhere& e : elsewhere) {
    SCOPED_TRACE(std::string(e.keys) + " in the " + kPlaceNames[e.place]);
    keyboardTo(e.place);
    if (e.before) e.before();
    const int terms = Rows(Terms()), engines = SelectedRows(Engines());
    g_boxes = 0;
    g_commands.clear();
    ASSERT_TRUE(PressShortcut(e.keys));
    EXPECT_TRUE(Pump(e.done, 3000));
    PumpFor(200);
    EXPECT_EQ(Rows(Terms()), terms) << "a search term was added or deleted";
    EXPECT_EQ(::SendMessageA(Terms(), LVM_GETEDITCONTROL, 0, 0), 0) << "a term is being edited";
    EXPECT_EQ(g_boxes, 0) << "a question was asked";
    if (e.place != kEngineList) {
      EXPECT_EQ(SelectedRows(Engines()), engines);
    }
    EXPECT_TRUE(g_commands.empty()) << "the key gave the command " << g_commands.front();
  }

  // A term being edited keeps Del for its own text.
  keyboardTo(kTermList);
  zbtest::PressKey(VK_F2);
  ASSERT_TRUE(Pump([&] { return ::SendMessageA(Terms(), LVM_GETEDITCONTROL, 0, 0) != 0; }));
  HWND label = reinterpret_cast<HWND>(::SendMessageA(Terms(), LVM_GETEDITCONTROL, 0, 0));
  ::SendMessageA(label, EM_SETSEL, 0, 0);
  const std::string labelText = Text(label);
  const int terms = Rows(Terms());
  zbtest::PressKey(VK_DELETE);
  EXPECT_TRUE(Pump([&] { return Text(label) == labelText.substr(1); }, 3000));
  EXPECT_EQ(Rows(Terms()), terms);
  zbtest::PressKey(VK_ESCAPE);
  Pump([&] { return ::SendMessageA(Terms(), LVM_GETEDITCONTROL, 0, 0) == 0; }, 2000);
}


namespace {

// The window's pixels as the screen shows them.
std::vector<COLORREF> Picture(HWND wnd) {
  ::RedrawWindow(wnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
  RECT r = {};
  ::GetClientRect(wnd, &r);
  std::vector<COLORREF> pixels;
  HDC dc = ::GetDC(wnd);
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) pixels.push_back(::GetPixel(dc, x, y));
  ::ReleaseDC(wnd, dc);
  return pixels;
}

// Waits on a thread of its own for a popup menu of this process to show, notes where, and
// closes it with Escape, as the user would: the menu's own loop holds the test's thread.
class PopupMenuWatcher {
 public:
  PopupMenuWatcher() : m_thread([this] { Watch(); }) {}
  ~PopupMenuWatcher() {
    m_stop = true;
    m_thread.join();
  }
  bool Seen() const { return m_seen; }
  RECT Where() const { return m_rect; }

 private:
  void Watch() {
    for (int i = 0; i < 500 && !m_stop; ++i) {
      if (HWND menu = zbtest::ShownPopupMenu()) {
        ::GetWindowRect(menu, &m_rect);
        m_seen = true;
        zbtest::PressKey(VK_ESCAPE);
        return;
      }
      ::Sleep(10);
    }
  }
  volatile bool m_stop = false;
  volatile bool m_seen = false;
  RECT m_rect = {};
  std::thread m_thread;
};

}  // namespace

// The search term's ▼ button: its menu drops down below it, inside the window, as a drop-down
// list does; reached with Tab, the button shows that it has the keyboard.
TEST_F(MainWindowInputTest, TheTermMenuButtonDropsItsMenuBelowAndShowsTheKeyboard) {
  HWND term = FormField(IDC_FORM_SEARCH_TERM);
  HWND button = FormField(IDC_TK_BROWSE_BUTTON);
  ASSERT_NE(button, nullptr);
  ClickInto(term);
  PumpFor(100);
  const std::vector<COLORREF> without = Picture(button);
  zbtest::PressKey(VK_TAB);
  ASSERT_TRUE(Pump([button] { return ::GetFocus() == button; })) << "Tab did not reach the button";
  PumpFor(100);
  EXPECT_NE(Picture(button), without) << "the button looks the same with the keyboard on it";
  zbtest::PressKey(VK_TAB, true);
  ASSERT_TRUE(Pump([term] { return ::GetFocus() == term; }));
  PumpFor(100);
  EXPECT_EQ(Picture(button), without) << "the mark stayed after the keyboard left";

  RECT buttonRect = {}, frameRect = {};
  ::GetWindowRect(button, &buttonRect);
  ::GetWindowRect(hFrame_, &frameRect);
  RECT menu = {};
  {
    PopupMenuWatcher watcher;
    zbtest::MouseClickAt(zbtest::CentreOf(button));
    ASSERT_TRUE(Pump([&watcher] { return watcher.Seen(); })) << "no menu dropped";
    menu = watcher.Where();
  }
  EXPECT_GE(menu.top, buttonRect.bottom - 1) << "the menu is not below the button";
  EXPECT_LE(menu.top, buttonRect.bottom + 2);
  EXPECT_EQ(menu.right, buttonRect.right) << "right edges together";
  EXPECT_LE(menu.right, frameRect.right) << "the menu leaves the window";
  PumpFor(100);
}

// While the menu bar has the keyboard (F10), Enter opens its hot menu and Escape closes that menu
// and then leaves the menu bar: neither is the search form's check or stop then, and the keys
// typed afterwards go into the field the user was in, not to the menu bar's mnemonics.
TEST_F(MainWindowInputTest, EnterAndEscapeAreTheMenuBarsWhileItHasTheKeyboard) {
  HWND site = FormField(IDC_FORM_SITE_URL);
  ClickInto(site);
  const std::string siteBefore = Text(site);
  g_commands.clear();
  volatile bool menuSeen = false, handDone = false;
  // The menu's own loop holds this thread while it is open: the keys come from another, with a
  // user's pauses between them.
  std::thread hand([&] {
    zbtest::PressKey(VK_F10);
    ::Sleep(300);
    zbtest::PressKey(VK_RETURN);
    for (int i = 0; i < 200 && !menuSeen; ++i) {
      menuSeen = zbtest::ShownPopupMenu() != nullptr;
      ::Sleep(10);
    }
    zbtest::PressKey(VK_ESCAPE);  // closes the menu; the menu bar keeps the keyboard
    ::Sleep(300);
    zbtest::PressKey(VK_ESCAPE);  // leaves the menu bar
    ::Sleep(300);
    zbtest::TypeText("q");
    ::Sleep(300);
    handDone = true;
  });
  Pump([&] { return handDone; }, 15000);
  hand.join();
  Pump([&] { return Text(site) != siteBefore; }, 2000);
  EXPECT_TRUE(menuSeen) << "Enter after F10 opened no menu";
  auto reached = [](UINT id) {
    return std::find(g_commands.begin(), g_commands.end(), id) != g_commands.end();
  };
  EXPECT_FALSE(reached(ID_RUN_CHECK_ALL)) << "Enter started a check";
  EXPECT_FALSE(reached(ID_RUN_STOP)) << "Escape asked for a stop";
  EXPECT_EQ(::GetFocus(), site);
  EXPECT_NE(Text(site).find('q'), std::string::npos)
      << "the key after Escape did not reach the field";
}

// Apply checks the engines of the template the combo shows; with none shown it is off, in the
// toolbar and in the menu, and a click on it changes nothing.
TEST_F(MainWindowInputTest, ApplyIsOffUntilTheComboShowsATemplate) {
  CZubrinDoc* doc = Doc();
  NQSelectionTemplates* templates = GetSelectionTemplates();
  templates->Add("Both", {"Alpha", "Beta"});
  templates->Add("Only Beta", {"Beta"});
  HWND combo = frame_->GetTemplateCombo()->m_hWnd;
  for (const auto& entry : templates->Templates())
    ::SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.first.c_str()));
  CTkToolBar* bar = frame_->GetTemplateBar();
  auto enabledCount = [doc] {
    int n = 0;
    for (const char* name : {"Alpha", "Beta", "Gamma"})
      if (CSearchEngine* engine = doc->m_currentSet->FindEngine(name)) n += engine->m_enabled ? 1 : 0;
    return n;
  };
  auto applyButton = [bar] {
    RECT item = {};
    bar->SendMessage(TB_GETRECT, ID_TEMPLATE_APPLY, reinterpret_cast<LPARAM>(&item));
    POINT at = {(item.left + item.right) / 2, (item.top + item.bottom) / 2};
    ::ClientToScreen(bar->m_hWnd, &at);
    return at;
  };
  HMENU engines = nullptr;
  HMENU menu = frame_->GetMenu()->m_hMenu;
  for (int i = 0; i < ::GetMenuItemCount(menu); ++i)
    if (TkGetMenuItemText(menu, i, MF_BYPOSITION) == "E&ngines") engines = ::GetSubMenu(menu, i);
  ASSERT_NE(engines, nullptr);
  struct Case {
    const char* why;
    int templateIndex;  // what the combo shows (-1: nothing)
    bool enabled;
    int checkedAfterClick;
  };
  const Case cases[] = {{"nothing chosen", -1, false, 3}, {"Only Beta chosen", 1, true, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    for (const char* name : {"Alpha", "Beta", "Gamma"}) doc->SetEngineEnabledInAllSets(name, 1);
    doc->m_templateIndex = c.templateIndex;
    bar->OnUpdateCmdUI(frame_, TRUE);
    EXPECT_EQ(::SendMessageA(combo, CB_GETCURSEL, 0, 0), c.templateIndex);
    EXPECT_EQ(bar->SendMessage(TB_ISBUTTONENABLED, ID_TEMPLATE_APPLY) != 0, c.enabled);
    ::SendMessageA(hFrame_, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(engines), 0);
    EXPECT_EQ((::GetMenuState(engines, ID_TEMPLATE_APPLY, MF_BYCOMMAND) & MF_GRAYED) == 0, c.enabled);
    zbtest::MouseClickAt(applyButton());
    Pump([&] { return enabledCount() == c.checkedAfterClick; }, 2000);
    PumpFor(100);
    EXPECT_EQ(enabledCount(), c.checkedAfterClick);
  }
}

// Hiding a toolbar from the bars' menu and showing it again puts every band back where it was:
// the "ZB" band stays beside the menu.
TEST_F(MainWindowInputTest, HidingAndShowingAToolbarPutsTheBandsBack) {
  CTkReBar* rebar = frame_->GetReBar();
  auto bands = [rebar] {
    std::vector<std::string> out;
    int count = static_cast<int>(rebar->SendMessage(RB_GETBANDCOUNT));
    for (int i = 0; i < count; ++i) {
      REBARBANDINFOA info = {};
      info.cbSize = sizeof info;
      info.fMask = RBBIM_ID | RBBIM_STYLE;
      rebar->SendMessage(RB_GETBANDINFOA, i, reinterpret_cast<LPARAM>(&info));
      RECT r = {};
      rebar->SendMessage(RB_GETRECT, i, reinterpret_cast<LPARAM>(&r));
      out.push_back("band " + std::to_string(info.wID) + " at " + std::to_string(r.left) + "," +
                    std::to_string(r.top) + "-" + std::to_string(r.right) + "," +
                    std::to_string(r.bottom) + ((info.fStyle & RBBS_HIDDEN) ? " hidden" : "") +
                    ((info.fStyle & RBBS_BREAK) ? " break" : ""));
    }
    return out;
  };
  PumpFor(100);
  const std::vector<std::string> before = bands();
  for (UINT id : {ID_MAINFRAME_TOOLBAR, ID_MAINFRAME_TEMPLATEBAR}) {
    SCOPED_TRACE(id);
    CControlBar* toolbar = frame_->GetControlBar(id);
    ASSERT_NE(toolbar, nullptr);
    // As the bars' menu sends its item, then lays the window out.
    ::SendMessageA(hFrame_, WM_COMMAND, id, 0);
    frame_->RecalcLayout();
    PumpFor(100);
    EXPECT_FALSE(toolbar->IsWindowVisible());
    ::SendMessageA(hFrame_, WM_COMMAND, id, 0);
    frame_->RecalcLayout();
    PumpFor(100);
    EXPECT_TRUE(toolbar->IsWindowVisible());
    EXPECT_EQ(bands(), before);
  }
}

// The engine list's columns start wide enough for their headings and for what they show after
// a check; a column switched off and on again in the options comes back as wide.
TEST_F(MainWindowInputTest, EngineColumnsStartWideEnoughAndComeBackSo) {
  HWND list = Engines();
  auto fits = [list](int column, const std::string& text) {
    int need = static_cast<int>(
        ::SendMessageA(list, LVM_GETSTRINGWIDTHA, 0, reinterpret_cast<LPARAM>(text.c_str())));
    int blank = static_cast<int>(::SendMessageA(list, LVM_GETSTRINGWIDTHA, 0, reinterpret_cast<LPARAM>(" ")));
    return need + 4 * blank <= ::SendMessageA(list, LVM_GETCOLUMNWIDTH, column, 0);
  };
  auto counts = [](bool matched, int pages, int results) {
    CString text;
    text.Format(LoadResString(IDS_ENGINE_COUNTS).GetString(),
                LoadResString(matched ? IDS_ENGINE_FOUND : IDS_ENGINE_NOT_FOUND).GetString(), pages,
                LoadResString(IDS_ENGINE_PAGE_MANY).GetString(), results,
                LoadResString(IDS_ENGINE_RESULT_MANY).GetString());
    return CString(text);
  };
  CString found = counts(true, 3, 30), notFound = counts(false, 5, 50);
  struct Usual {
    int column;
    std::string text;
  };
  const Usual usual[] = {
      {CSearchEngineView::kColRank, "17 (+3)"},
      {CSearchEngineView::kColRank, "120 (-35)"},
      {CSearchEngineView::kColPrevious, "120"},
      {CSearchEngineView::kColStatus, found.GetString()},
      {CSearchEngineView::kColStatus, notFound.GetString()},
      {CSearchEngineView::kColCountry, "United Kingdom"},
      {CSearchEngineView::kColSubmitted, FormatDateLocale(CDate::DayNumber(9, 30, 2026)).GetString()},
  };
  for (const Usual& u : usual) EXPECT_TRUE(fits(u.column, u.text)) << u.text << " is cut";
  HWND header = reinterpret_cast<HWND>(::SendMessageA(list, LVM_GETHEADER, 0, 0));
  for (int column = 1; column < CSearchEngineView::kColumnCount; ++column) {
    char title[64] = {};
    HDITEMA item = {};
    item.mask = HDI_TEXT;
    item.pszText = title;
    item.cchTextMax = sizeof title;
    ::SendMessageA(header, HDM_GETITEMA, column, reinterpret_cast<LPARAM>(&item));
    EXPECT_TRUE(fits(column, title)) << "the heading " << title << " is cut";
  }

  // Rank off, then on again, on the options' column page opened from the Engines menu.
  const int rankWidth = static_cast<int>(::SendMessageA(list, LVM_GETCOLUMNWIDTH, CSearchEngineView::kColRank, 0));
  for (int on : {0, 1}) {
    SCOPED_TRACE(on ? "switched on" : "switched off");
    projtest::Drive(
        [this] {
          ::SendMessageA(hFrame_, WM_COMMAND, ID_ENGINE_OPTIONS, 0);
          return IDOK;
        },
        {[] {
          HWND sheet = projtest::DialogWith(IDOK);
          HWND page = sheet ? projtest::CurrentPage(sheet) : nullptr;
          HWND box = page ? ::GetDlgItem(page, IDC_OPT_COLUMN_LIST) : nullptr;
          if (!box) return false;
          int entry = static_cast<int>(::SendMessageA(box, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                                      reinterpret_cast<LPARAM>("Rank")));
          if (entry < 0) return false;
          ::SendMessageA(box, LB_SETCARETINDEX, entry, FALSE);
          ::SendMessageA(box, WM_KEYDOWN, VK_SPACE, 0);
          projtest::Click(sheet, IDOK);
          return true;
        }});
    EXPECT_EQ(::SendMessageA(list, LVM_GETCOLUMNWIDTH, CSearchEngineView::kColRank, 0), on ? rankWidth : 0);
  }
}

// Check for Updates with unsaved changes says that ZBPro closes for the update before it asks
// about saving; Cancel keeps everything, No starts the update program and closes the window.
TEST_F(MainWindowInputTest, CheckForUpdatesSaysTheProgramClosesBeforeAskingToSave) {
  static std::vector<std::string> s_boxes;
  static int s_answer;
  static std::vector<std::string> s_started;
  s_boxes.clear();
  s_started.clear();
  AfxSetMessageBoxHandler([](LPCSTR text, UINT) {
    s_boxes.push_back(text);
    return s_answer;
  });
  updatelauncher::SetShellOpen([](const char* program, const char*) -> long long {
    s_started.push_back(program);
    return 33;
  });
  CMainRunViews views;
  views.SetMainWindow(hFrame_);
  Doc()->SetRunViews(&views);
  for (int answer : {IDCANCEL, IDNO}) {
    SCOPED_TRACE(answer == IDNO ? "No" : "Cancel");
    s_answer = answer;
    s_boxes.clear();
    Doc()->SetModifiedFlag(TRUE);
    ::SendMessageA(hFrame_, WM_COMMAND, ID_CHECK_UPDATE, 0);
    ASSERT_EQ(s_boxes.size(), 1u);
    const std::string& box = s_boxes[0];
    const size_t closes = box.find("ZBPro closes"), save = box.find("Save the changes");
    EXPECT_NE(closes, std::string::npos) << box;
    EXPECT_NE(save, std::string::npos) << box;
    EXPECT_LT(closes, save) << "the close is said first";
    EXPECT_EQ(s_started.size(), answer == IDNO ? 1u : 0u);
    MSG close;
    EXPECT_EQ(::PeekMessageA(&close, hFrame_, WM_CLOSE, WM_CLOSE, PM_REMOVE) != FALSE, answer == IDNO);
  }
  Doc()->SetRunViews(nullptr);
  updatelauncher::SetShellOpen(nullptr);
}

namespace {

// The visible popup menus of this process: a sub-menu opened from a popup makes two.
int ShownPopupMenus() {
  int count = 0;
  for (HWND menu = nullptr; (menu = ::FindWindowExA(nullptr, menu, "#32768", nullptr)) != nullptr;) {
    DWORD owner = 0;
    ::GetWindowThreadProcessId(menu, &owner);
    if (owner == ::GetCurrentProcessId() && ::IsWindowVisible(menu)) ++count;
  }
  return count;
}

// Waits on the hand's thread, as a user looks before the next key.
bool HandWaits(const std::function<bool()>& done, DWORD timeoutMs = 5000) {
  for (DWORD waited = 0; !done(); waited += 20) {
    if (waited >= timeoutMs) return false;
    ::Sleep(20);
  }
  ::Sleep(50);
  return true;
}

// The letter of a menu text ('&' before it, "&&" a plain ampersand), upper-cased; 0 for none.
char LetterOf(const std::string& text) {
  for (size_t i = 0; i + 1 < text.size() && text[i] != '\t'; ++i) {
    if (text[i] != '&') continue;
    if (text[i + 1] == '&') {
      ++i;
      continue;
    }
    return static_cast<char>(std::toupper(static_cast<unsigned char>(text[i + 1])));
  }
  return 0;
}

// A command item of the menu bar: the letters that reach it from the bar (the popup's, then
// those of the sub-menus on the way, then its own) and whether it can be chosen.
struct MenuPath {
  std::string letters, name;
  UINT id;
  bool enabled;
};
void CollectPaths(HMENU menu, const std::string& letters, const std::string& name,
                  std::vector<MenuPath>& out) {
  for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
    MENUITEMINFOA info = {};
    info.cbSize = sizeof info;
    info.fMask = MIIM_FTYPE | MIIM_SUBMENU | MIIM_ID | MIIM_STATE;
    if (!::GetMenuItemInfoA(menu, static_cast<UINT>(i), TRUE, &info) ||
        (info.fType & MFT_SEPARATOR))
      continue;
    const std::string text = TkGetMenuItemText(menu, static_cast<UINT>(i), MF_BYPOSITION).GetString();
    const std::string path = letters + LetterOf(text);
    if (info.hSubMenu)
      CollectPaths(info.hSubMenu, path, name + " > " + text, out);
    else
      out.push_back({path, name + " > " + text, info.wID, !(info.fState & MFS_GRAYED)});
  }
}

}  // namespace

// Every item of the menu bar is reached by its letters, as the user types them: Alt with the
// menu's letter, then the item's (through the sub-menu's on the way). An item that is off is
// not run by its letter. Import from a Web Page, once behind Move Down's W, among them.
TEST_F(MainWindowInputTest, EveryMenuItemIsReachedByItsLetters) {
  HMENU bar = frame_->GetMenu()->m_hMenu;
  std::vector<MenuPath> paths;
  for (int i = 0; i < ::GetMenuItemCount(bar); ++i) {
    HMENU popup = ::GetSubMenu(bar, i);
    if (!popup) continue;
    // As the window shows it: the commands' texts and states set, the owner-drawn menus on.
    std::function<void(HMENU)> prepare = [&](HMENU menu) {
      ::SendMessageA(hFrame_, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), 0);
      for (int j = 0; j < ::GetMenuItemCount(menu); ++j)
        if (HMENU sub = ::GetSubMenu(menu, j)) prepare(sub);
    };
    prepare(popup);
    const std::string title = TkGetMenuItemText(bar, static_cast<UINT>(i), MF_BYPOSITION).GetString();
    CollectPaths(popup, std::string(1, LetterOf(title)), title, paths);
  }
  ASSERT_GE(paths.size(), 60u);
  bool webPage = false;
  for (const MenuPath& p : paths) webPage = webPage || p.id == ID_TERM_IMPORT_PAGE;
  EXPECT_TRUE(webPage) << "Import from a Web Page is not on the menus";

  g_swallowAll = true;
  for (const MenuPath& p : paths) {
    SCOPED_TRACE(p.name);
    if (p.letters.find('\0') != std::string::npos) {
      ADD_FAILURE() << "an item on the way has no letter";
      continue;
    }
    g_commands.clear();
    volatile bool done = false, closed = false;
    std::thread hand([&] {
      zbtest::PressKey(static_cast<WORD>(p.letters[0]), false, false, true);
      for (size_t i = 1; i < p.letters.size(); ++i) {
        const int open = static_cast<int>(i);
        if (!HandWaits([open] { return ShownPopupMenus() >= open; })) break;
        zbtest::PressKey(static_cast<WORD>(p.letters[i]));
      }
      // A chosen item closes the menus; one that is off may leave them open.
      closed = HandWaits([] { return ShownPopupMenus() == 0; }, p.enabled ? 5000 : 1000);
      for (int i = 0; i < 4 && ShownPopupMenus() > 0; ++i) {
        zbtest::PressKey(VK_ESCAPE);
        HandWaits([] { return false; }, 100);
      }
      done = true;
    });
    Pump([&] { return done; }, 15000);
    hand.join();
    PumpFor(50);
    const bool ran = std::find(g_commands.begin(), g_commands.end(), p.id) != g_commands.end();
    if (p.enabled) {
      EXPECT_TRUE(closed) << "the menus stayed open";
      EXPECT_TRUE(ran) << "its letters " << p.letters << " did not run it";
    } else {
      EXPECT_FALSE(ran) << "an item that is off was run";
    }
    // The menu bar lets go of the keyboard before the next item.
    if (::GetFocus() == nullptr || ShownPopupMenus() > 0) Activate();
  }
  g_swallowAll = false;
}

// Save Template from the Engines menu, as the user does it: with no engine checked it says so
// and asks for no name; a name in use is replaced only after Yes (No goes back to the dialog
// with the name kept); a new name is saved at once. The templates file shows what was saved.
TEST_F(MainWindowInputTest, SaveTemplateAsksBeforeReplacingAndSavesNoEmptyTemplate) {
  const std::string path = GetTemplatesFilePath().GetString();
  const bool existed = ::GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
  const std::string before = apptest::ReadBytes(path);
  struct Restore {
    std::string path, content;
    bool existed;
    ~Restore() {
      if (existed)
        apptest::WriteBytes(path, content);
      else
        ::DeleteFileA(path.c_str());
      ::DeleteFileA((path + ".bak").c_str());
    }
  } restore{path, before, existed};
  CMainRunViews views;
  views.SetMainWindow(hFrame_);
  Doc()->SetRunViews(&views);
  AfxEnableMessageBoxWindows(TRUE);  // real boxes, answered with the keyboard
  NQSelectionTemplates* templates = GetSelectionTemplates();
  templates->Add("Europe", {"Alpha"});
  ClickInto(Engines());

  const char kDialogTitle[] = "Save Selection Template";
  auto dialog = [&] {
    HWND found = ::FindWindowA("#32770", kDialogTitle);
    return found && ::IsWindowVisible(found) ? found : nullptr;
  };
  // A message box of this process: a dialog without the name field.
  auto box = [&]() -> HWND {
    HWND front = ::GetForegroundWindow();
    DWORD pid = 0;
    ::GetWindowThreadProcessId(front, &pid);
    char cls[16] = {};
    ::GetClassNameA(front, cls, sizeof cls);
    if (pid != ::GetCurrentProcessId() || std::string(cls) != "#32770" ||
        ::GetDlgItem(front, IDC_TEMPLATE_NAME))
      return nullptr;
    return front;
  };
  auto boxText = [](HWND w) {
    std::string text;
    for (HWND child = ::GetWindow(w, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
      char cls[16] = {}, part[512] = {};
      ::GetClassNameA(child, cls, sizeof cls);
      if (lstrcmpiA(cls, "Static") == 0 && ::GetWindowTextA(child, part, sizeof part) > 0)
        text += part;
    }
    return text;
  };
  // Runs the hand's steps on a thread of its own while this one handles the window's messages
  // (the menu's, the dialog's and the box's loops hold it in turn).
  auto byHand = [&](const std::function<void()>& steps) {
    volatile bool done = false;
    std::thread hand([&] {
      steps();
      done = true;
    });
    Pump([&] { return done; }, 30000);
    hand.join();
    PumpFor(100);
  };
  auto menuItem = [](char letter) {
    zbtest::PressKey('N', false, false, true);  // E&ngines
    HandWaits([] { return ShownPopupMenus() > 0; });
    zbtest::PressKey(static_cast<WORD>(letter));
    HandWaits([] { return ShownPopupMenus() == 0; });
  };
  auto saved = [&](const char* name) {
    const NQSelectionTemplates::EngineNames* engines = templates->Find(name);
    std::string list;
    if (engines)
      for (const std::string& e : *engines) list += e + " ";
    return engines ? list : std::string("(none)");
  };

  // No engine checked (Select No Engines): said at once, no name asked, nothing saved.
  std::string said;
  bool dialogSeen = false;
  byHand([&] {
    menuItem('N');
    menuItem('S');
    if (HandWaits([&] { return box() != nullptr || dialog() != nullptr; })) {
      dialogSeen = dialog() != nullptr;
      if (HWND b = box()) said = boxText(b);
      zbtest::PressKey(dialogSeen ? VK_ESCAPE : VK_RETURN);
    }
  });
  EXPECT_FALSE(dialogSeen) << "a name was asked for a template of no engine";
  EXPECT_NE(said.find("No engine is checked"), std::string::npos) << said;
  EXPECT_EQ(saved("Europe"), "Alpha ");
  EXPECT_EQ(apptest::ReadBytes(path), before) << "the templates file was written";

  // Every engine checked (Select All Engines); the name in use, No: back in the dialog with the
  // name, then Cancel: the template is as it was.
  std::string nameAfterNo;
  said.clear();
  byHand([&] {
    menuItem('L');
    menuItem('S');
    if (!HandWaits([&] { return dialog() != nullptr; })) return;
    zbtest::TypeText("Europe");
    zbtest::PressKey(VK_RETURN);
    if (!HandWaits([&] { return box() != nullptr; })) return;
    said = boxText(box());
    zbtest::PressKey('N');
    if (!HandWaits([&] { return box() == nullptr && dialog() == ::GetForegroundWindow(); })) return;
    char name[64] = {};
    ::GetDlgItemTextA(dialog(), IDC_TEMPLATE_NAME, name, sizeof name);
    nameAfterNo = name;
    zbtest::PressKey(VK_ESCAPE);
    HandWaits([&] { return dialog() == nullptr; });
  });
  EXPECT_NE(said.find("Europe"), std::string::npos) << said;
  EXPECT_NE(said.find("replace"), std::string::npos) << said;
  EXPECT_EQ(nameAfterNo, "Europe") << "No did not go back to the dialog with the name";
  EXPECT_EQ(saved("Europe"), "Alpha ");
  EXPECT_EQ(apptest::ReadBytes(path), before) << "the templates file was written";

  // The same name, Yes: replaced.
  said.clear();
  byHand([&] {
    menuItem('S');
    if (!HandWaits([&] { return dialog() != nullptr; })) return;
    zbtest::TypeText("Europe");
    zbtest::PressKey(VK_RETURN);
    if (!HandWaits([&] { return box() != nullptr; })) return;
    said = boxText(box());
    zbtest::PressKey(VK_RETURN);  // Yes, the box's default
    HandWaits([&] { return dialog() == nullptr; });
  });
  EXPECT_NE(said.find("replace"), std::string::npos) << said;
  EXPECT_EQ(saved("Europe"), "Alpha Beta Gamma ");
  EXPECT_NE(apptest::ReadBytes(path).find("[Europe]\r\nAlpha\r\nBeta\r\nGamma\r\n\r\n"),
            std::string::npos)
      << apptest::ReadBytes(path);

  // A new name (typed over the one the dialog offers): saved without a question.
  bool asked = false;
  byHand([&] {
    menuItem('S');
    if (!HandWaits([&] { return dialog() != nullptr; })) return;
    zbtest::TypeText("Asia");
    zbtest::PressKey(VK_RETURN);
    HandWaits([&] { return dialog() == nullptr || box() != nullptr; });
    if (box()) {
      asked = true;
      zbtest::PressKey('N');
      HandWaits([&] { return box() == nullptr; });
      zbtest::PressKey(VK_ESCAPE);
      HandWaits([&] { return dialog() == nullptr; });
    }
  });
  EXPECT_FALSE(asked) << "a new name was questioned";
  EXPECT_EQ(saved("Asia"), "Alpha Beta Gamma ");
  EXPECT_NE(apptest::ReadBytes(path).find("[Asia]\r\n"), std::string::npos);
  AfxSetMessageBoxHandler(AnswerYes);
  Doc()->SetRunViews(nullptr);
}
