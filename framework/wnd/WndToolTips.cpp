// CWnd's tool tips: a tooltip control that follows OnToolHitTest, with texts from the string
// resources of the controls' ids (the part after a newline, when there is one).
#include <windows.h>
#include <commctrl.h>

#include "framework/app/AfxResource.h"
#include "framework/gdi/Rect.h"
#include "framework/wnd/Wnd.h"

namespace {
thread_local char t_tipText[256];

// The tool the user pressed last (one mouse, so one a thread): its tip stays away while the
// mouse stays on it. A tip over a button in use hides what the press shows (a run's progress
// under the Check button that the press disabled).
struct PressedTool {
  HWND tip = nullptr;
  HWND hwnd = nullptr;
  UINT_PTR id = 0;
};
thread_local PressedTool t_pressed;

bool IsPress(UINT message) {
  return message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN ||
         message == WM_LBUTTONDBLCLK || message == WM_RBUTTONDBLCLK;
}

// Tells the control the mouse is on none of its tools: it hides a tip that shows and forgets
// one that was about to show.
void RelayMouseOnNoTool(HWND tip) {
  MSG nowhere = {};
  nowhere.message = WM_MOUSEMOVE;
  ::GetCursorPos(&nowhere.pt);
  ::SendMessageA(tip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&nowhere));
}
}  // namespace

BOOL CWnd::EnableToolTips(BOOL bEnable) {
  if (!bEnable) {
    if (m_hWndToolTip) ::SendMessageA(m_hWndToolTip, TTM_ACTIVATE, FALSE, 0);
    return TRUE;
  }
  if (!m_hWndToolTip) {
    // A pop-up owned by the window's frame, as every tooltip: it shows above the frame without
    // ever being activated, so the frame stays the active window and its control keeps the
    // keys while a tip shows. (Without WS_POPUP it would be an overlapped window with a caption
    // that a window manager activates.)
    HWND owner = m_hWnd ? ::GetAncestor(m_hWnd, GA_ROOT) : nullptr;
    m_hWndToolTip = ::CreateWindowExA(WS_EX_TOOLWINDOW, TOOLTIPS_CLASSA, nullptr,
                                      WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT,
                                      CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, owner,
                                      nullptr, AfxGetInstanceHandle(), nullptr);
  }
  if (m_hWndToolTip) ::SendMessageA(m_hWndToolTip, TTM_ACTIVATE, TRUE, 0);
  return m_hWndToolTip != nullptr;
}

INT_PTR CWnd::OnToolHitTest(CPoint point, TOOLINFOA* pTI) const {
  HWND hChild = ::ChildWindowFromPointEx(m_hWnd, point, CWP_SKIPINVISIBLE | CWP_SKIPTRANSPARENT);
  if (!hChild || hChild == m_hWnd) return -1;
  int nID = ::GetDlgCtrlID(hChild);
  if (nID == 0 || nID == 0xFFFF) return -1;
  if (pTI) {
    pTI->hwnd = m_hWnd;
    pTI->uId = reinterpret_cast<UINT_PTR>(hChild);
    pTI->uFlags |= TTF_IDISHWND;
    pTI->lpszText = LPSTR_TEXTCALLBACKA;
  }
  return nID;
}

// Every mouse message of the window and its children passes here (PreTranslateMessage), so the
// control is told of each one from this place alone: no subclassing of the tools, which would
// tell it a second time and show the tip again over a pressed tool.
BOOL CWnd::FilterToolTipMessage(MSG* pMsg) {
  const UINT message = pMsg->message;
  if (message != WM_MOUSEMOVE && message != WM_LBUTTONUP && message != WM_RBUTTONUP &&
      message != WM_MBUTTONUP && !IsPress(message)) {
    return FALSE;
  }
  POINT pt = pMsg->pt;
  ::ScreenToClient(m_hWnd, &pt);
  TOOLINFOA ti = {};
  ti.cbSize = sizeof ti;
  INT_PTR hit = OnToolHitTest(CPoint(pt.x, pt.y), &ti);
  const bool onPressed = hit != -1 && t_pressed.tip == m_hWndToolTip &&
                         t_pressed.hwnd == ti.hwnd && t_pressed.id == ti.uId;
  if (IsPress(message)) {
    RelayMouseOnNoTool(m_hWndToolTip);
    t_pressed = hit != -1 ? PressedTool{m_hWndToolTip, ti.hwnd, ti.uId} : PressedTool{};
    return FALSE;
  }
  if (onPressed) return FALSE;  // the tip comes back once the mouse has left the tool
  if (t_pressed.tip == m_hWndToolTip) t_pressed = {};
  if (hit != -1) {
    TOOLINFOA existing = ti;
    if (!::SendMessageA(m_hWndToolTip, TTM_GETTOOLINFOA, 0, reinterpret_cast<LPARAM>(&existing)))
      ::SendMessageA(m_hWndToolTip, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&ti));
  }
  ::SendMessageA(m_hWndToolTip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(pMsg));
  return FALSE;
}

LRESULT CWnd::OnNeedToolText(WPARAM, LPARAM lParam) {
  auto* tt = reinterpret_cast<NMTTDISPINFOA*>(lParam);
  UINT_PTR nID = tt->hdr.idFrom;
  if (tt->uFlags & TTF_IDISHWND) nID = static_cast<UINT_PTR>(::GetDlgCtrlID(reinterpret_cast<HWND>(nID)));
  if (nID == 0) return FALSE;
  std::string text = AfxLoadString(static_cast<UINT>(nID));
  size_t nl = text.find('\n');
  if (nl != std::string::npos) text = text.substr(nl + 1);
  lstrcpynA(t_tipText, text.c_str(), sizeof t_tipText);
  tt->lpszText = t_tipText;
  tt->hinst = nullptr;
  return TRUE;
}

LRESULT CWnd::OnNeedToolTextW(LPARAM lParam) {
  auto* wide = reinterpret_cast<NMTTDISPINFOW*>(lParam);
  NMTTDISPINFOA narrow = {};
  narrow.hdr = wide->hdr;
  narrow.uFlags = wide->uFlags;
  if (!OnNeedToolText(0, reinterpret_cast<LPARAM>(&narrow)) || !narrow.lpszText) return FALSE;
  int n = ::MultiByteToWideChar(CP_ACP, 0, narrow.lpszText, -1, wide->szText,
                                sizeof wide->szText / sizeof wide->szText[0]);
  wide->szText[sizeof wide->szText / sizeof wide->szText[0] - 1] = L'\0';
  if (n == 0) wide->szText[0] = L'\0';
  wide->lpszText = wide->szText;
  wide->hinst = nullptr;
  return TRUE;
}
