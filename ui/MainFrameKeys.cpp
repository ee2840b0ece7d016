// CMainFrame: the shortcut keys of the menus. Every key a menu shows is in the window's table;
// a key whose command belongs to one pane acts only while the keyboard is in that pane, and
// elsewhere goes its normal way (Del in the site address deletes a character, not a search
// term; Ctrl+A in a dialog's field is that field's).
#include "ui/MainFrame.h"

#include <vector>

#include "app/run/RunCommands.h"
#include "framework/app/AppIds.h"
#include "framework/docview/View.h"
#include "resources/resource.h"

namespace {

// Where the keyboard is, as far as the pane-bound keys care.
enum class KeyPlace { Elsewhere, TermList, EngineList, FormField };

// The command a key message stands for in the table; 0 when none.
UINT CommandOfKey(HACCEL table, const MSG& msg) {
  if (!table || (msg.message != WM_KEYDOWN && msg.message != WM_SYSKEYDOWN)) return 0;
  int count = ::CopyAcceleratorTableA(table, nullptr, 0);
  if (count <= 0) return 0;
  std::vector<ACCEL> entries(static_cast<size_t>(count));
  ::CopyAcceleratorTableA(table, entries.data(), count);
  const bool control = ::GetKeyState(VK_CONTROL) < 0;
  const bool shift = ::GetKeyState(VK_SHIFT) < 0;
  const bool alt = ::GetKeyState(VK_MENU) < 0;
  for (const ACCEL& entry : entries) {
    if (!(entry.fVirt & FVIRTKEY) || entry.key != msg.wParam) continue;
    if (((entry.fVirt & FCONTROL) != 0) != control || ((entry.fVirt & FSHIFT) != 0) != shift ||
        ((entry.fVirt & FALT) != 0) != alt)
      continue;
    return entry.cmd;
  }
  return 0;
}

KeyPlace PlaceOf(const CMainFrame& frame) {
  HWND focus = ::GetFocus();
  if (!focus) return KeyPlace::Elsewhere;
  CWnd* terms = frame.IsSearchTermPaneShown() ? frame.GetSearchTermPane() : nullptr;
  CWnd* engines = frame.GetEngineViewPane();
  CWnd* form = frame.GetSearchFormPane();
  if (terms && focus == terms->m_hWnd) return KeyPlace::TermList;
  if (engines && focus == engines->m_hWnd) return KeyPlace::EngineList;
  if (form && ::IsChild(form->m_hWnd, focus)) {
    char cls[16] = {};
    ::GetClassNameA(focus, cls, sizeof cls);
    if (lstrcmpiA(cls, "Edit") == 0) return KeyPlace::FormField;
  }
  return KeyPlace::Elsewhere;
}

// The search-term keys (Ins, F2, Del) act on the list of terms itself, not on a term being
// edited in it; Select All on the engine list's rows or on the text of a field of the search
// form. Every other key of the table acts wherever the keyboard is in the window.
bool AppliesHere(const CMainFrame& frame, UINT command) {
  switch (command) {
    case ID_TERM_ADD:
    case ID_TERM_EDIT:
    case ID_TERM_DELETE:
      return PlaceOf(frame) == KeyPlace::TermList;
    case ID_EDIT_SELECT_ALL: {
      KeyPlace place = PlaceOf(frame);
      return place == KeyPlace::EngineList || place == KeyPlace::FormField;
    }
    default:
      return true;
  }
}

// Escape pressed alone (Alt+Escape is the system's key for the next window).
bool IsStopKey(const MSG& msg) {
  return (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN) && msg.wParam == VK_ESCAPE &&
         (HIWORD(msg.lParam) & KF_ALTDOWN) == 0;
}

}  // namespace

BOOL CMainFrame::PreTranslateMessage(MSG* pMsg) {
  const UINT command = CommandOfKey(m_hAccelTable, *pMsg);
  // A key of one pane, pressed elsewhere, is left to the window that has the keyboard.
  if (!AppliesHere(*this, command)) return FALSE;
  // F1 in a window that has the keyboard also makes the system send that window's help request
  // (WM_HELP), which answers with the topic of the pane; the table's F1 would answer a second
  // time. With no window holding the keyboard the key comes as a system key and no help request
  // follows: the table's F1 then shows the contents.
  if (command == ID_DEFAULT_HELP && pMsg->message == WM_KEYDOWN) return FALSE;
  // Select All goes to the active view, which must be the pane the keyboard is in (the focus
  // may have come there by the Tab key, which activates no view).
  if (command == ID_EDIT_SELECT_ALL) {
    CWnd* pane = PlaceOf(*this) == KeyPlace::EngineList ? GetEngineViewPane() : GetSearchFormPane();
    if (pane && pane != GetActiveView() && pane->IsKindOf(RUNTIME_CLASS(CView)))
      SetActiveView(static_cast<CView*>(pane), FALSE);
  }
  if (CTkFrameWnd::PreTranslateMessage(pMsg)) return TRUE;
  // Escape stops a run from every pane. The lists and the search form's fields take it
  // themselves; but a run turns the fields off, and the keyboard leaves a field that is turned
  // off: its keys then come to the window itself, as system keys. (The menu bar, when it has the
  // keyboard, has had Escape above.)
  if (IsStopKey(*pMsg) && pMsg->hwnd == m_hWnd) {
    PostMessage(WM_COMMAND, ID_RUN_STOP);
    return TRUE;
  }
  return FALSE;
}
