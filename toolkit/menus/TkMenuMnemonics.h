// Mnemonics of menu items: the letter after the item text's '&', which opens or runs the item
// from the keyboard. Menus the toolkit builds from names (bars' titles, buttons' texts) get a
// letter of their own for each item, as the menus of a resource carry them.
#pragma once
#include <windows.h>

#include "framework/core/String.h"

// The mnemonic letter of a menu or button text, upper-cased; 0 when it has none. "&&" is a plain
// ampersand, and only the text before a tab counts: after it stands the item's shortcut.
char TkMnemonicOf(const CString& text);

// A name as a menu item's text: its ampersands doubled, so that none is taken for a mnemonic.
CString TkMenuTextOfName(const CString& name);

// Gives each text item of the menu that has no mnemonic one that no other item of the menu
// has: the first letter of one of its words, else another of its letters or digits. Items that
// have one keep it; an item whose letters are all taken stays without.
void TkGiveMenuMnemonics(HMENU hMenu);
