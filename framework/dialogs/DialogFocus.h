// The keyboard focus of a dialog and the dialog manager's mnemonic search.
//
// The search for an Alt+letter (IsDialogMessage on WM_SYSCHAR) walks the dialog's windows from
// the one the key came to (the focus) until it comes back to it, and steps into a window's own
// children only when that window is shown and enabled. A focus left on a control inside a
// hidden or disabled container (a property page no longer in front, say) is never met again:
// when no window on the way has the letter, Wine's walk goes round for ever and the program
// stops answering.
#pragma once
#include <windows.h>

// True when the focus window is inside the dialog where the user cannot see or reach it: it is
// hidden, or a window between it and the dialog is hidden or disabled.
bool AfxIsFocusStranded(HWND hDlg, HWND hFocus);

// Before the dialog manager sees an Alt+letter of such a window: the search starts from the
// dialog itself, which the walk always comes back to, and so still finds a letter in sight.
// For plain dialogs and form views; a property sheet moves such a focus to the page in front
// before any key of it is handled, which covers the letter as well.
void AfxGuardMnemonicSearch(HWND hDlg, MSG* pMsg);
