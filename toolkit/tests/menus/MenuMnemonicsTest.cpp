// Letters for the items of menus built from names (bars' titles): each item gets one that no
// other item of its menu has, and the letters an item already has stay.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "toolkit/menus/TkMenuMnemonics.h"

namespace {

using Texts = std::vector<std::string>;

// The texts as TkGiveMenuMnemonics leaves them in a menu of these items ("-": a separator).
Texts Given(const Texts& texts) {
  HMENU menu = ::CreatePopupMenu();
  UINT id = 100;
  for (const std::string& text : texts)
    ::AppendMenuA(menu, text == "-" ? MF_SEPARATOR : MF_STRING, text == "-" ? 0 : id++,
                  text == "-" ? nullptr : text.c_str());
  TkGiveMenuMnemonics(menu);
  Texts out;
  for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
    char text[128] = {};
    if (::GetMenuState(menu, i, MF_BYPOSITION) & MF_SEPARATOR)
      out.push_back("-");
    else
      out.push_back(::GetMenuStringA(menu, i, text, sizeof text, MF_BYPOSITION) >= 0 ? text : "");
  }
  ::DestroyMenu(menu);
  return out;
}

TEST(MenuMnemonicsTest, EachItemGetsALetterNoOtherItemHas) {
  struct Case {
    const char* why;
    Texts texts, given;
  };
  const Case cases[] = {
      {"first letters where they are free",
       {"Main Toolbar", "Templates", "Status Bar"},
       {"&Main Toolbar", "&Templates", "&Status Bar"}},
      {"a taken initial: another word's, then any other letter",
       {"Toolbar", "Templates", "Tool Tips", "-", "Status Bar"},
       {"&Toolbar", "T&emplates", "T&ool Tips", "-", "&Status Bar"}},
      {"an item's own letter stays and is not given again, wherever it stands",
       {"Custom", "&Customize..."},
       {"C&ustom", "&Customize..."}},
      {"letters are the same in either case", {"alpha", "Apex"}, {"&alpha", "A&pex"}},
      {"a plain ampersand is no letter and never gets one",
       {"R&&D", "Rates"},
       {"&R&&D", "R&ates"}},
      {"the shortcut after the tab is not the item's text", {"Go\tG", "Gone\tCtrl+G"},
       {"&Go\tG", "G&one\tCtrl+G"}},
      {"digits count as letters", {"Pane 1", "Pane 2"}, {"&Pane 1", "Pane &2"}},
      {"an item whose letters are all taken stays without", {"ab", "ba", "ab"},
       {"&ab", "&ba", "ab"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(Given(c.texts), c.given);
  }
}

TEST(MenuMnemonicsTest, TheLetterOfATextAndANameAsMenuText) {
  struct Case {
    const char* text;
    char letter;
  };
  const Case cases[] = {{"&Open", 'O'}, {"E&xit", 'X'}, {"Fish && &Chips", 'C'},
                        {"R&&D", 0},    {"Plain", 0},   {"Cut\tCtrl+&X", 0},
                        {"Trailing&", 0}};
  for (const Case& c : cases) EXPECT_EQ(TkMnemonicOf(c.text), c.letter) << c.text;
  // A name keeps its ampersand as a character: "AT&T" gives no item the letter T.
  EXPECT_STREQ(TkMenuTextOfName("AT&T Web"), "AT&&T Web");
  EXPECT_EQ(TkMnemonicOf(TkMenuTextOfName("AT&T Web")), 0);
}

}  // namespace
