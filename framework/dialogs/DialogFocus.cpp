/*
 * Decides whether a dialog's focus sits in a hidden or disabled place and, for an Alt+letter
 * there, points the message at the dialog.
 */
#include "framework/dialogs/DialogFocus.h"

namespace {

bool ShownAndEnabled(HWND hWnd) {
  // Masking both bits and comparing to WS_VISIBLE requires visible set and disabled clear.
  return (::GetWindowLongPtrA(hWnd, GWL_STYLE) & (WS_VISIBLE | WS_DISABLED)) == WS_VISIBLE;
}

}  // namespace

bool AfxIsFocusStranded(HWND hDlg, HWND hFocus) {
  if (!hFocus || hFocus == hDlg || !::IsChild(hDlg, hFocus)) return false;
  if (!(::GetWindowLongPtrA(hFocus, GWL_STYLE) & WS_VISIBLE)) return true;
  for (HWND h = ::GetParent(hFocus); h && h != hDlg; h = ::GetParent(h)) {
    if (!ShownAndEnabled(h)) return true;
  }
  return false;
}

void AfxGuardMnemonicSearch(HWND hDlg, MSG* pMsg) {
  if (pMsg->message == WM_SYSCHAR && AfxIsFocusStranded(hDlg, pMsg->hwnd)) pMsg->hwnd = hDlg;
}
