// Every item of every menu has a letter (its mnemonic) of its own within its menu, so that the
// keyboard reaches each item: the menus of the language module, and the menus as the main window
// shows them once its commands have set their texts and once it has built its own.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <string>
#include <vector>

#include "engines/db/EngineKeys.h"
#include "engines/db/EngineList.h"
#include "framework/app/AfxResource.h"
#include "framework/docview/View.h"
#include "resources/resource.h"
#include "toolkit/bars/TkControlBar.h"
#include "toolkit/menus/TkMenuItemData.h"
#include "ui/MainFrame.h"
#include "ui/tests/ProgramWindow.h"

namespace {

// The letter of a menu text, upper-cased: the character after a single '&' ("&&" is a plain
// ampersand), before the tab (after the tab stands the item's shortcut); 0 when there is none.
char LetterOf(const std::string& text) {
  for (size_t i = 0; i < text.size() && text[i] != '\t'; ++i) {
    if (text[i] != '&') continue;
    if (i + 1 < text.size() && text[i + 1] == '&') {
      ++i;
      continue;
    }
    return i + 1 < text.size() && text[i + 1] != '\t'
               ? static_cast<char>(std::toupper(static_cast<unsigned char>(text[i + 1])))
               : 0;
  }
  return 0;
}

// The problems of a menu and its sub-menus: an item without a letter, two items with the same
// one. A top level none of whose items has a letter only holds the popups of a context menu's
// resource; nobody sees it as a menu.
void CheckLetters(HMENU menu, const std::string& where, bool topLevel,
                  std::vector<std::string>& problems) {
  struct Item {
    std::string text;
    HMENU sub;
  };
  std::vector<Item> items;
  bool anyLetter = false;
  for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
    MENUITEMINFOA info = {};
    info.cbSize = sizeof info;
    info.fMask = MIIM_FTYPE | MIIM_SUBMENU | MIIM_ID;
    if (!::GetMenuItemInfoA(menu, static_cast<UINT>(i), TRUE, &info)) continue;
    // The chevron of hidden items is drawn as a symbol, not as text.
    if ((info.fType & MFT_SEPARATOR) || info.wID == ID_TK_MENU_CHEVRON) continue;
    // The text the item shows, also once the owner-drawn menus have taken it over.
    items.push_back({TkGetMenuItemText(menu, static_cast<UINT>(i), MF_BYPOSITION).GetString(),
                     info.hSubMenu});
    anyLetter = anyLetter || LetterOf(items.back().text) != 0;
  }
  const bool holders = topLevel && !anyLetter;
  std::map<char, std::string> seen;
  for (const Item& item : items) {
    if (!holders) {
      const char letter = LetterOf(item.text);
      if (!letter)
        problems.push_back(where + ": \"" + item.text + "\" has no letter");
      else if (seen.count(letter))
        problems.push_back(where + ": \"" + seen[letter] + "\" and \"" + item.text +
                           "\" share the letter " + letter);
      else
        seen[letter] = item.text;
    }
    if (item.sub) CheckLetters(item.sub, where + " > " + item.text, false, problems);
  }
}

std::string Lines(const std::vector<std::string>& problems) {
  std::string out;
  for (const std::string& p : problems) out += "\n  " + p;
  return out;
}

// The checker itself: it finds what it is there to find, and passes what is right.
TEST(MenuLettersTest, TheCheckFindsClashesAndItemsWithoutALetter) {
  struct Case {
    std::vector<const char*> items;  // "-": a separator; "+": a sub-menu of "&Ab" and "&Cd"
    size_t problems;
    const char* why;
  };
  const Case cases[] = {
      {{"&Copy", "-", "Cu&t", "&Paste"}, 0, "a letter each; separators have none"},
      {{"&Copy", "&Clear"}, 1, "two items with C"},
      {{"&copy", "&Clear"}, 1, "case does not tell letters apart"},
      {{"&Copy", "Clear"}, 1, "an item without a letter"},
      {{"&Copy", "R&&D"}, 1, "a plain ampersand is no letter"},
      {{"&Go\tCtrl+&N", "&New"}, 0, "a letter after the tab belongs to the shortcut"},
      {{"&Sub", "+", "&Ab"}, 1, "a sub-menu's letter counts in its menu"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    HMENU bar = ::CreateMenu();
    HMENU popup = ::CreatePopupMenu();
    UINT id = 100;
    for (const char* text : c.items) {
      if (std::string(text) == "-") {
        ::AppendMenuA(popup, MF_SEPARATOR, 0, nullptr);
      } else if (std::string(text) == "+") {
        HMENU sub = ::CreatePopupMenu();
        ::AppendMenuA(sub, MF_STRING, 900, "&Ab");
        ::AppendMenuA(sub, MF_STRING, 901, "&Cd");
        ::AppendMenuA(popup, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), "&Ab items");
      } else {
        ::AppendMenuA(popup, MF_STRING, id++, text);
      }
    }
    ::AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(popup), "&Menu");
    std::vector<std::string> problems;
    CheckLetters(bar, "test", true, problems);
    EXPECT_EQ(problems.size(), c.problems) << Lines(problems);
    ::DestroyMenu(bar);
  }
}

// Every menu resource of the language module: the menu bar, the context menus, the drop-down
// menus and the toolkit's.
TEST(MenuLettersTest, EveryMenuOfTheLanguageModuleGivesEachItemALetterOfItsOwn) {
  HINSTANCE module = AfxLoadResourceModule("ZBResENU.dll");
  ASSERT_NE(module, nullptr) << "ZBResENU.dll is built beside the tests";
  std::vector<UINT> ids;
  ::EnumResourceNamesA(
      module, RT_MENU,
      [](HMODULE, LPCSTR, LPSTR name, LONG_PTR out) -> BOOL {
        // Every menu of the module has a number.
        if (IS_INTRESOURCE(name))
          reinterpret_cast<std::vector<UINT>*>(out)->push_back(
              static_cast<UINT>(reinterpret_cast<ULONG_PTR>(name)));
        return TRUE;
      },
      reinterpret_cast<LONG_PTR>(&ids));
  for (UINT known : {IDR_MAINFRAME, IDR_ENGINES_POPUP, IDR_TERMS_POPUP, IDR_FORM_TERM_MENU,
                     IDR_OPEN_DROPDOWN})
    EXPECT_NE(std::find(ids.begin(), ids.end(), known), ids.end()) << "menu " << known << " unseen";
  std::vector<std::string> problems;
  for (UINT id : ids) {
    HMENU menu = ::LoadMenuA(module, MAKEINTRESOURCEA(id));
    ASSERT_NE(menu, nullptr) << "menu " << id;
    CheckLetters(menu, "menu " + std::to_string(id), true, problems);
    ::DestroyMenu(menu);
  }
  EXPECT_TRUE(problems.empty()) << Lines(problems);
  FreeLibrary(module);
}

class ShownMenuLettersTest : public uitest::ProgramWindowTest {
 protected:
  void TearDown() override {
    if (::IsWindow(hFrame_)) {
      if (CZubrinDoc* doc = Doc()) doc->SetModifiedFlag(FALSE);
      ::DestroyWindow(hFrame_);
    }
    app_.reset();
    SetEngineDataFolder("");
    // The definitions' keys are process-wide: this test's engines must not reach the next tests.
    EngineKeyList.RemoveAll();
    zbtest::PumpFor(50);
  }
  // The popup as the window shows it: its commands have set their texts and states, and the
  // owner-drawn menus have taken it over; its sub-menus too.
  void Prepare(HMENU popup) {
    ::SendMessageA(hFrame_, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup), 0);
    for (int i = 0; i < ::GetMenuItemCount(popup); ++i)
      if (HMENU sub = ::GetSubMenu(popup, i)) Prepare(sub);
  }
};

// The menus as the window shows them: the engine's name in the Engines items (an ampersand in it
// is no letter), the texts the commands set, the context menus of the panes and the bars' menu
// that the window builds from the bars' titles.
TEST_F(ShownMenuLettersTest, EveryMenuTheWindowShowsGivesEachItemALetterOfItsOwn) {
  OpenWith("[AT&T Web]\nenabled=1\nhomepage=http://att.example/\naddpage=http://att.example/add\n\n"
           "[Beta]\nenabled=1\n\n",
           {"alpha term", "beta term"});
  ASSERT_FALSE(HasFatalFailure());
  auto* engines = static_cast<CView*>(frame_->GetEngineViewPane());
  HWND list = engines->m_hWnd;
  LVITEMA selected = {};
  selected.stateMask = selected.state = LVIS_SELECTED | LVIS_FOCUSED;
  ::SendMessageA(list, LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&selected));
  std::vector<std::string> problems;

  frame_->SetActiveView(engines);
  HMENU bar = frame_->GetMenu()->m_hMenu;
  for (int i = 0; i < ::GetMenuItemCount(bar); ++i)
    if (HMENU popup = ::GetSubMenu(bar, i)) Prepare(popup);
  CheckLetters(bar, "the menu bar", false, problems);
  // The engine's own name stands in the Engines menu now.
  bool named = false;
  for (int i = 0; i < ::GetMenuItemCount(bar); ++i)
    if (HMENU popup = ::GetSubMenu(bar, i))
      named = named || TkGetMenuItemText(popup, ID_ENGINE_HOMEPAGE, MF_BYCOMMAND).Find("AT&&T") >= 0;
  EXPECT_TRUE(named) << "no item names the selected engine";

  struct Context {
    UINT menu;
    CWnd* pane;
  };
  const Context contexts[] = {{IDR_ENGINES_POPUP, frame_->GetEngineViewPane()},
                              {IDR_TERMS_POPUP, frame_->GetSearchTermPane()},
                              {IDR_FORM_TERM_MENU, frame_->GetSearchFormPane()}};
  for (const Context& c : contexts) {
    frame_->SetActiveView(static_cast<CView*>(c.pane));
    HMENU menu = ::LoadMenuA(AfxGetResourceHandle(), MAKEINTRESOURCEA(c.menu));
    ASSERT_NE(menu, nullptr);
    HMENU popup = ::GetSubMenu(menu, 0);
    Prepare(popup);
    CheckLetters(popup, "context menu " + std::to_string(c.menu), false, problems);
    ::DestroyMenu(menu);
  }

  HMENU bars = BuildBarContextMenu(frame_, frame_->GetMainToolBar());
  ASSERT_NE(bars, nullptr);
  EXPECT_GE(::GetMenuItemCount(bars), 3) << "the two toolbars and the status bar";
  CheckLetters(bars, "the bars' menu", false, problems);
  ::DestroyMenu(bars);
  EXPECT_TRUE(problems.empty()) << Lines(problems);
}

}  // namespace
