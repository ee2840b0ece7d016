// The help of the running program under Wine's help viewer: every help command is on the Help
// menu and opens its topic of the help file the build ships beside the program, F1's command
// opens the contents, every window of the main window that F1 can ask about has its topic, and
// a copy of the program without its help file says once which file is missing.
//
// Wine's viewer carries out the finder and topics by context; it leaves the partial-key search
// and the context popups undone (stubs) and answers help on help with a question box of its
// own, so those three are checked as calls the program makes (ui_command_guard_tests), not here.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "resources/resource.h"
#include "resources/ids/DocIds.h"
#include "resources/ids/HelpIds.h"
#include "resources/ids/MainFrameIds.h"
#include "resources/ids/OptionsIds.h"
#include "resources/ids/ProjectIds.h"
#include "resources/ids/SearchFormIds.h"
#include "resources/ids/ToolkitToolbarIds.h"
#include "resources/ids/ToolkitWidgetsIds.h"
#include "tests/programs/ProgramFiles.h"
#include "tests/support/ProcessDriver.h"
#include "tests/support/RealInput.h"

namespace {

using zbtest::ProcessDriver;

const DWORD kStartTimeout = 30000;
const DWORD kTopicTimeout = 15000;
const char kViewerClass[] = "MS_WINHELP";

// The help-topic commands in menu order, with the topic title each must show.
struct Topic {
  UINT command;
  DWORD context;
  const char* title;
};
const Topic kTopics[] = {
    {32841, HIDT_MAIN_WINDOW, "The ZBPro window"},
    {32842, HIDT_MENUS, "Menus and commands"},
    {32843, HIDT_SEARCH_FORM, "The search form"},
    {32844, HIDT_LISTS, "The search-term and engine lists"},
    {32845, HIDT_LISTS, "The search-term and engine lists"},
    {32846, HIDT_CHECK_RUN, "Checking positions"},
    {32847, HIDT_SUBMISSIONS, "Submitting your site"},
    {32848, HIDT_REPORTS, "Reports and CSV export"},
    {32849, HIDD_PROP_PROXY, "Options: Proxy"},
    {32850, HIDD_PROP_COLORS, "Options: Colors"},
    {32851, HIDT_PROJECT_SHEET, "The project properties"},
    {32852, HIDT_TEMPLATES, "Engine-selection templates"},
    {32853, HIDT_UPDATE, "Updating ZBPro"},
    {32854, HIDT_COMMAND_LINE, "The command line"},
    {32855, HIDT_AUTOMATED_RUN, "Unattended checks"},
};
// The contents topic begins with the help's title.
const char kContentsTitle[] = "ZBPro Help";

// The windows of the main window that F1 can ask about, by their ids (the help request's
// context), with the topic each opens: its pane's, else the contents. The outer splitter's id,
// which the search form and the search-term list share, asks for the contents without a context.
struct ControlTopic {
  int id;
  const char* what;
  const char* title;
};
const ControlTopic kControlTopics[] = {
    // In turn with the contents, so that each topic the viewer shows is a new one.
    {ID_MAINFRAME_ENGINE_PANE, "engine list", "The search-term and engine lists"},
    {ID_MAINFRAME_INNER_SPLITTER, "the lists' splitter", kContentsTitle},
    {IDC_FORM_SITE_URL, "Site address", "The search form"},
    {ID_MAINFRAME_MENUBAR, "menu bar", kContentsTitle},
    {IDC_FORM_SEARCH_TERM, "Search term", "The search form"},
    {ID_MAINFRAME_TOOLBAR, "main toolbar", kContentsTitle},
    {IDC_TK_BROWSE_BUTTON, "the search term's menu button", "The search form"},
    {ID_MAINFRAME_DIALOGBAR, "dialog bar", kContentsTitle},
    {ID_MAINFRAME_TEMPLATEBAR, "template toolbar", "Engine-selection templates"},
    {ID_MAINFRAME_REBAR, "rebar", kContentsTitle},
    {ID_TEMPLATE_COMBO, "template box", "Engine-selection templates"},
    {ID_MAINFRAME_STATUSBAR, "status bar", kContentsTitle},
    {ID_MAINFRAME_ENGINE_PANE, "engine list", "The search-term and engine lists"},
    {IDC_TK_CHEVRON, "a toolbar's chevron", kContentsTitle},
};

// The text the viewer shows (its topic pane) and its caption, of every viewer window.
std::vector<std::string> ViewerTexts() {
  std::vector<std::string> texts;
  EnumWindows(
      [](HWND top, LPARAM lParam) -> BOOL {
        auto* out = reinterpret_cast<std::vector<std::string>*>(lParam);
        if (zbtest::ClassName(top) != kViewerClass || !IsWindowVisible(top)) return TRUE;
        out->push_back(zbtest::WindowText(top));
        EnumChildWindows(
            top,
            [](HWND child, LPARAM lParam) -> BOOL {
              char text[4096] = {};
              DWORD_PTR got = 0;
              if (SendMessageTimeoutA(child, WM_GETTEXT, sizeof text,
                                      reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 5000,
                                      &got))
                reinterpret_cast<std::vector<std::string>*>(lParam)->push_back(text);
              return TRUE;
            },
            lParam);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&texts));
  return texts;
}

// Waits until a viewer shows a topic whose first line (the title) is this one.
bool ViewerShows(const std::string& title, DWORD timeoutMs, std::string* seen = nullptr) {
  for (DWORD waited = 0;; waited += 100) {
    for (const std::string& text : ViewerTexts()) {
      if (seen && !text.empty()) *seen = text.substr(0, 80);
      if (text == title || text.rfind(title + "\r", 0) == 0 || text.rfind(title + "\n", 0) == 0)
        return true;
    }
    if (waited >= timeoutMs) return false;
    Sleep(100);
  }
}

void CloseViewers() {
  std::vector<HWND> viewers;
  EnumWindows(
      [](HWND top, LPARAM lParam) -> BOOL {
        if (zbtest::ClassName(top) == kViewerClass)
          reinterpret_cast<std::vector<HWND>*>(lParam)->push_back(top);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&viewers));
  for (HWND viewer : viewers) PostMessageA(viewer, WM_CLOSE, 0, 0);
  for (int i = 0; i < 50; ++i) {
    bool open = false;
    for (HWND viewer : viewers) open = open || IsWindow(viewer);
    if (!open) return;
    Sleep(100);
  }
}

// Every command of a menu and its sub-menus.
void CollectCommands(HMENU menu, std::set<UINT>& out) {
  for (int i = 0; i < GetMenuItemCount(menu); ++i) {
    if (HMENU sub = GetSubMenu(menu, i))
      CollectCommands(sub, out);
    else
      out.insert(GetMenuItemID(menu, i));
  }
}

// The program as installed, with or without its help file beside it.
class Installation : public zbtest::Installation {
 public:
  explicit Installation(bool withHelp) : zbtest::Installation("help") {
    for (const char* name : {"ZBPro.exe", "ZBResENU.dll", "Popupenu.hlp"}) Copy(name, name);
    if (withHelp) Copy("ZBProenu.hlp", "ZBProenu.hlp");
    Copy("fixtures\\engines.dat", "engines.dat");
    Copy("fixtures\\categories.dat", "categories.dat");
  }
};

// The context numbers a help file maps to topics (its |CTXOMAP), read from the file's internal
// directory; empty when the file cannot be read.
std::set<DWORD> MappedContexts(const std::string& path) {
  const std::string data = zbtest::Read(path);
  auto u16 = [&data](size_t at) -> int {
    return at + 2 <= data.size() ? static_cast<int16_t>(static_cast<uint8_t>(data[at]) |
                                                        static_cast<uint8_t>(data[at + 1]) << 8)
                                 : -1;
  };
  auto u32 = [&data](size_t at) -> uint32_t {
    uint32_t value = 0;
    for (int i = 3; i >= 0 && at + 4 <= data.size(); --i)
      value = value << 8 | static_cast<uint8_t>(data[at + i]);
    return value;
  };
  std::set<DWORD> mapped;
  if (data.size() < 16 || u32(0) != 0x00035F3F) return mapped;
  const size_t tree = u32(4) + 9;  // the directory's B+ tree, after its file header
  const int pageSize = u16(tree + 4), root = u16(tree + 26), levels = u16(tree + 32);
  const size_t pages = tree + 38;
  int page = root;
  for (int level = 1; level < levels && page >= 0; ++level) page = u16(pages + page * pageSize + 4);
  for (int guard = 0; page >= 0 && guard < 64; ++guard) {
    size_t at = pages + static_cast<size_t>(page) * pageSize;
    const int count = u16(at + 2);
    const int next = u16(at + 6);
    at += 8;
    for (int i = 0; i < count && at < data.size(); ++i) {
      const size_t end = data.find('\0', at);
      if (end == std::string::npos) return mapped;
      const std::string name = data.substr(at, end - at);
      const uint32_t file = u32(end + 1);
      at = end + 5;
      if (name != "|CTXOMAP") continue;
      const int entries = u16(file + 9);
      for (int e = 0; e < entries; ++e) mapped.insert(u32(file + 11 + 8 * e));
      return mapped;
    }
    page = next;
  }
  return mapped;
}

// The ids of a dialog template's controls, from a window made of it.
std::set<int> ControlIds(HMODULE module, int templateId) {
  std::set<int> ids;
  // The pages are child dialogs: they need a parent.
  HWND parent = CreateWindowA("STATIC", "", WS_POPUP, 0, 0, 600, 500, nullptr, nullptr, nullptr,
                              nullptr);
  HWND dialog = CreateDialogParamA(module, MAKEINTRESOURCEA(templateId), parent,
                                   [](HWND, UINT, WPARAM, LPARAM) -> INT_PTR { return FALSE; }, 0);
  if (!dialog) {
    DestroyWindow(parent);
    return ids;
  }
  for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    const int id = GetDlgCtrlID(child);
    if (id != -1 && id != 0xFFFF && id != 0) ids.insert(id);
  }
  DestroyWindow(dialog);
  DestroyWindow(parent);
  return ids;
}

// The caption of a dialog template (a sheet page's tab text).
std::string DialogCaption(HMODULE module, int templateId) {
  HWND parent = CreateWindowA("STATIC", "", WS_POPUP, 0, 0, 600, 500, nullptr, nullptr, nullptr,
                              nullptr);
  HWND dialog = CreateDialogParamA(module, MAKEINTRESOURCEA(templateId), parent,
                                   [](HWND, UINT, WPARAM, LPARAM) -> INT_PTR { return FALSE; }, 0);
  const std::string caption = dialog ? zbtest::WindowText(dialog) : std::string();
  if (dialog) DestroyWindow(dialog);
  DestroyWindow(parent);
  return caption;
}

// The tip stays off: these tests drive the main window.
void TipAtStartUp(bool show) {
  DWORD value = show ? 0 : 1;
  RegSetKeyValueA(HKEY_CURRENT_USER, "Software\\Orvandel Labs, Inc.\\ZBPro\\Tip", "StartUp",
                  REG_DWORD, &value, sizeof value);
}

class HelpTest : public testing::Test {
 protected:
  void SetUp() override {
    TipAtStartUp(false);
    CloseViewers();
  }
  void TearDown() override {
    CloseViewers();
    if (frame_) {
      PostMessageA(frame_, WM_CLOSE, 0, 0);
      program_.WaitForExit(kStartTimeout);
    }
  }
  // Starts the program from a copy of its own, with or without the help file: the copy goes
  // with the fixture, after the program was closed in TearDown, so no file of it is still in use.
  void Start(bool withHelp) {
    installed_ = std::make_unique<Installation>(withHelp);
    ASSERT_TRUE(installed_->Complete()) << "cannot copy the program and its files";
    ASSERT_TRUE(program_.Start(installed_->File("ZBPro.exe")));
    frame_ = program_.WaitForWindow(ZBPRO_MAINFRAME_CLASS, kStartTimeout);
    ASSERT_NE(frame_, nullptr) << "ZBPro showed no window";
    // The splash screen is a dialog too: the dialogs the tests look for come after it.
    for (DWORD waited = 0; waited < kStartTimeout && Dialog("Starting ZBPro"); waited += 100)
      Sleep(100);
  }
  // A visible dialog of the program with that title (or, with none given, one with tabs: a
  // property sheet); null when there is none.
  HWND Dialog(const char* title) const {
    for (HWND box : program_.TopWindows("#32770")) {
      if (!IsWindowVisible(box)) continue;
      if (title ? zbtest::WindowText(box) == title
                : FindWindowExA(box, nullptr, WC_TABCONTROLA, nullptr) != nullptr)
        return box;
    }
    return nullptr;
  }
  HWND WaitForDialog(const char* title) const {
    HWND found = nullptr;
    for (DWORD waited = 0; waited < kStartTimeout && !(found = Dialog(title)); waited += 100)
      Sleep(100);
    return found;
  }
  std::unique_ptr<Installation> installed_;  // destroyed after the program it holds
  ProcessDriver program_;
  HWND frame_ = nullptr;
};

}  // namespace

// The Help menu offers every help command of the application: contents, each topic, search,
// help on help, the tip of the day and both web pages.
TEST(HelpMenuTest, EveryHelpCommandIsOnTheHelpMenu) {
  HMODULE module = LoadLibraryExA((zbtest::BinFolder() + "ZBResENU.dll").c_str(), nullptr,
                                  LOAD_LIBRARY_AS_DATAFILE);
  ASSERT_NE(module, nullptr);
  HMENU menu = LoadMenuA(module, MAKEINTRESOURCEA(IDR_MAINFRAME));
  ASSERT_NE(menu, nullptr);
  std::set<UINT> onMenu;
  CollectCommands(GetSubMenu(menu, GetMenuItemCount(menu) - 1), onMenu);
  DestroyMenu(menu);
  FreeLibrary(module);
  std::vector<UINT> wanted = {ID_HELP_CONTENTS_ZB, ID_HELP_SEARCH_ZB,    ID_HELP_ON_HELP,
                              ID_HELP_TIP_OF_DAY,  ID_HELP_HOME_PAGE,    ID_HELP_SUPPORT_PAGE,
                              ID_APP_ABOUT_ZB};
  for (UINT id = ID_HELP_TOPIC_FIRST; id <= ID_HELP_TOPIC_LAST; ++id) wanted.push_back(id);
  for (UINT id : wanted) EXPECT_TRUE(onMenu.count(id)) << "command " << id << " is not on Help";
}

// Every control of the pages and dialogs that answer context help has its popup text: the
// popup file maps the control's id (the context the program asks for) to a topic.
TEST(PopupHelpTest, EveryControlOfTheContextHelpDialogsHasItsPopupText) {
  const std::set<DWORD> mapped = MappedContexts(zbtest::BinFolder() + "Popupenu.hlp");
  ASSERT_FALSE(mapped.empty()) << "Popupenu.hlp has no map";
  INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_WIN95_CLASSES};
  InitCommonControlsEx(&controls);
  HMODULE module = LoadLibraryA((zbtest::BinFolder() + "ZBResENU.dll").c_str());
  ASSERT_NE(module, nullptr);
  const struct {
    int id;
    const char* what;
  } dialogs[] = {
      {IDD_PROP_GENERAL, "General"},       {IDD_PROP_SEARCHING, "Searching"},
      {IDD_PROP_PERFORMANCE, "Performance"}, {IDD_PROP_PROXY, "Proxy"},
      {IDD_PROP_COLUMNS, "Columns"},       {IDD_PROP_COLORS, "Colors"},
      {IDD_PROP_OUTPUT, "Output"},         {IDD_PROP_LANGUAGE, "Language"},
      {IDD_PROJECT_FIELDS, "Fields"},      {IDD_PROJECT_RULES, "Rules"},
      {IDD_PROJECT_MAIL, "Mail"},          {IDD_PROJECT_OUTPUT, "Project output"},
      {IDD_MODIFY_NV, "Field editor"},     {IDD_MODIFY_CATEGORY, "Category editor"},
      {IDD_MISSING_INFO, "Missing fields"},
  };
  for (const auto& d : dialogs) {
    const std::set<int> ids = ControlIds(module, d.id);
    EXPECT_FALSE(ids.empty()) << d.what << ": no controls";
    for (int id : ids) EXPECT_TRUE(mapped.count(id)) << d.what << ": control " << id;
  }
  // The sheets' own buttons and tabs, and the folder edits' browse button, made at run time.
  for (int id : {IDOK, IDCANCEL, IDHELP, 0x3020, 0x3021, IDC_TK_BROWSE_BUTTON})
    EXPECT_TRUE(mapped.count(id)) << "control " << id;
  FreeLibrary(module);
}

// Each context the program asks for, and the contents, open their topic in the viewer.
TEST_F(HelpTest, EachContextAndTheContentsOpenTheirTopic) {
  const std::string help = zbtest::BinFolder() + "ZBProenu.hlp";
  HWND owner = CreateWindowA("STATIC", "help owner", WS_OVERLAPPED, 0, 0, 10, 10, nullptr,
                             nullptr, nullptr, nullptr);
  std::string seen;
  EXPECT_TRUE(WinHelpA(owner, help.c_str(), HELP_FINDER, 0));
  EXPECT_TRUE(ViewerShows(kContentsTitle, kTopicTimeout, &seen)) << "contents; saw " << seen;
  for (const Topic& t : kTopics) {
    SCOPED_TRACE(t.title);
    EXPECT_TRUE(WinHelpA(owner, help.c_str(), HELP_CONTEXT, t.context));
    EXPECT_TRUE(ViewerShows(t.title, kTopicTimeout, &seen)) << "context " << t.context
                                                             << "; saw " << seen;
  }
  for (const ControlTopic& c : kControlTopics) {
    SCOPED_TRACE(c.what);
    EXPECT_TRUE(WinHelpA(owner, help.c_str(), HELP_CONTEXT, c.id));
    EXPECT_TRUE(ViewerShows(c.title, kTopicTimeout, &seen)) << "context " << c.id << "; saw "
                                                             << seen;
  }
  WinHelpA(owner, help.c_str(), HELP_QUIT, 0);
  DestroyWindow(owner);
}

// Every window of the running main window that a help request names by its id has its topic:
// the id is in the table above and in the help file's map (windows without an id ask for the
// window they sit in; the splitter's id for the contents).
TEST_F(HelpTest, EveryWindowOfTheMainWindowHasAHelpContext) {
  const std::set<DWORD> mapped = MappedContexts(zbtest::BinFolder() + "ZBProenu.hlp");
  ASSERT_FALSE(mapped.empty()) << "ZBProenu.hlp has no map";
  for (const ControlTopic& c : kControlTopics)
    EXPECT_TRUE(mapped.count(c.id)) << c.what << " (" << c.id << ") has no context";
  Start(true);
  if (HasFatalFailure()) return;
  std::vector<HWND> windows;
  EnumChildWindows(
      frame_,
      [](HWND child, LPARAM lParam) -> BOOL {
        reinterpret_cast<std::vector<HWND>*>(lParam)->push_back(child);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&windows));
  ASSERT_GE(windows.size(), 10u);
  for (HWND window : windows) {
    const int id = GetDlgCtrlID(window);
    // Labels (no id of their own: -1) take no keyboard and ask nothing.
    if (id == 0 || id == -1 || id == 0xFFFF || id == ID_MAINFRAME_SPLITTER) continue;
    bool listed = false;
    for (const ControlTopic& c : kControlTopics) listed = listed || c.id == id;
    EXPECT_TRUE(listed) << "a " << zbtest::ClassName(window) << " with id " << id
                        << " has no topic";
  }
}

// The running program: F1 (a key of the user's) shows the contents, and each topic command of
// the Help menu shows its topic.
TEST_F(HelpTest, F1AndTheTopicCommandsOfTheProgramShowTheirTopics) {
  Start(true);
  if (HasFatalFailure()) return;
  // F1's command, which the key gives where no window has the keyboard (the key in each pane
  // is pressed on the main window by ui_input_tests, which check the help call it makes).
  std::string seen;
  PostMessageA(frame_, WM_COMMAND, ID_DEFAULT_HELP, 0);
  bool shown = ViewerShows(kContentsTitle, kTopicTimeout, &seen);
  EXPECT_TRUE(shown) << "F1; saw " << seen;
  for (const Topic& t : kTopics) {
    SCOPED_TRACE(t.title);
    PostMessageA(frame_, WM_COMMAND, t.command, 0);
    EXPECT_TRUE(ViewerShows(t.title, kTopicTimeout, &seen)) << "command " << t.command
                                                             << "; saw " << seen;
  }
}

// The visible window of the program's main window with that id; null when there is none.
HWND ControlOf(HWND frame, int id) {
  struct Search {
    int id;
    HWND found;
  } search = {id, nullptr};
  EnumChildWindows(
      frame,
      [](HWND child, LPARAM lParam) -> BOOL {
        auto* s = reinterpret_cast<Search*>(lParam);
        if (GetDlgCtrlID(child) != s->id || !IsWindowVisible(child)) return TRUE;
        s->found = child;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// A copy of the program without its help file says which file is missing when F1 asks for it,
// once for one press: from the F1 key's command, and from the key itself pressed in a pane
// (where the window's own help request answers it).
TEST_F(HelpTest, WithoutTheHelpFileF1SaysOnceWhichFileIsMissing) {
  Start(false);
  if (HasFatalFailure()) return;
  auto missingBoxes = [this] {
    size_t count = 0;
    for (HWND box : program_.TopWindows("#32770")) {
      std::string text;
      for (const std::string& child : zbtest::ChildTexts(box)) text += child;
      if (text.find("ZBProenu.hlp") != std::string::npos && text.find("is missing") != std::string::npos)
        ++count;
    }
    return count;
  };
  struct Case {
    const char* how;
    int pane;  // the control clicked before F1 is pressed; 0: the key's command is sent
  } cases[] = {
      {"the F1 key's command", 0},
      {"F1 in the engine list", ID_MAINFRAME_ENGINE_PANE},
      {"F1 in Site address", IDC_FORM_SITE_URL},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    if (c.pane == 0) {
      PostMessageA(frame_, WM_COMMAND, ID_DEFAULT_HELP, 0);
    } else {
      HWND control = ControlOf(frame_, c.pane);
      ASSERT_NE(control, nullptr);
      zbtest::MouseClickAt(zbtest::CentreOf(control));
      zbtest::PumpUntil([this] { return GetForegroundWindow() == frame_; }, 5000);
      Sleep(300);  // the click reaches the program
      zbtest::PressKey(VK_F1);
    }
    zbtest::PumpUntil([&] { return missingBoxes() > 0; }, kTopicTimeout);
    Sleep(1000);  // a second answer would show meanwhile, above the first
    EXPECT_EQ(missingBoxes(), 1u);
    EXPECT_TRUE(ViewerTexts().empty()) << "a viewer opened without a help file";
    for (HWND box : program_.TopWindows("#32770")) PostMessageA(box, WM_COMMAND, IDOK, 0);
    zbtest::PumpUntil([&] { return missingBoxes() == 0; }, 5000);
  }
}

// The tip of the day stays reachable from the Help menu after the user switched it off.
TEST_F(HelpTest, TheTipOfTheDayOpensFromTheMenuWhenSwitchedOff) {
  Start(true);
  if (HasFatalFailure()) return;
  PostMessageA(frame_, WM_COMMAND, ID_HELP_TIP_OF_DAY, 0);
  HWND tip = WaitForDialog("Tip of the Day");
  ASSERT_NE(tip, nullptr) << "no tip of the day";
  PostMessageA(tip, WM_COMMAND, IDCANCEL, 0);
  for (int i = 0; i < 50 && IsWindow(tip); ++i) Sleep(100);
}

// F1 on each page of both sheets shows that page's topic (the sheet's Help button).
// The topic is titled after the page's own caption, so a page renamed without its topic shows.
TEST_F(HelpTest, F1OnEachSheetPageShowsThePagesTopic) {
  Start(true);
  if (HasFatalFailure()) return;
  struct Sheet {
    UINT command;
    const char* topicPrefix;
    // Page index and dialog, in the order visited: a page that checks its folder when it is
    // left comes last, so no question about a missing folder stands in the way.
    std::vector<std::pair<int, int>> pages;
  };
  const Sheet sheets[] = {
      {ID_OPTIONS,
       "Options: ",
       {{0, IDD_PROP_GENERAL},
        {1, IDD_PROP_SEARCHING},
        {2, IDD_PROP_PERFORMANCE},
        {3, IDD_PROP_PROXY},
        {4, IDD_PROP_COLUMNS},
        {5, IDD_PROP_COLORS},
        {7, IDD_PROP_LANGUAGE},
        {6, IDD_PROP_OUTPUT}}},
      {ID_PROJECT_PROPERTIES,
       "Project: ",
       {{0, IDD_PROJECT_FIELDS},
        {1, IDD_PROJECT_RULES},
        {2, IDD_PROJECT_MAIL},
        {3, IDD_PROJECT_OUTPUT}}},
  };
  HMODULE module = LoadLibraryA((zbtest::BinFolder() + "ZBResENU.dll").c_str());
  ASSERT_NE(module, nullptr);
  for (const Sheet& s : sheets) {
    SCOPED_TRACE(s.command);
    PostMessageA(frame_, WM_COMMAND, s.command, 0);
    HWND sheet = WaitForDialog(nullptr);
    ASSERT_NE(sheet, nullptr) << "the sheet did not open";
    for (const auto& [index, page] : s.pages) {
      const std::string title = s.topicPrefix + DialogCaption(module, page);
      SCOPED_TRACE(title);
      PostMessageA(sheet, PSM_SETCURSEL, index, 0);
      Sleep(300);
      SetForegroundWindow(sheet);
      zbtest::PumpUntil([sheet] { return GetForegroundWindow() == sheet; }, 5000);
      zbtest::PressKey(VK_F1);
      std::string seen;
      EXPECT_TRUE(ViewerShows(title, kTopicTimeout, &seen)) << "saw " << seen;
      // The viewer stays open and goes to the next topic; the sheet takes the keyboard back
      // above (closing the viewer between pages would race its end with the next request).
    }
    PostMessageA(sheet, WM_COMMAND, IDCANCEL, 0);
    for (int i = 0; i < 100 && IsWindow(sheet); ++i) Sleep(100);
    EXPECT_FALSE(IsWindow(sheet));
  }
  FreeLibrary(module);
}
