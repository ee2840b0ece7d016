// The status bar's pane tips: a pane that shows a short form of a longer text keeps the whole
// of it in a tooltip over the pane, so what does not fit is not lost.
#include "framework/bars/StatusBar.h"

#include <commctrl.h>


namespace {

// Long texts wrap at this width instead of running off the screen.
constexpr int kTipWidth = 400;

TOOLINFOA PaneTool(HWND bar, int index) {
  TOOLINFOA tool = {};
  tool.cbSize = sizeof tool;
  tool.hwnd = bar;
  tool.uId = static_cast<UINT_PTR>(index);
  return tool;
}

}  // namespace

void CStatusBar::SetPaneTip(int nIndex, LPCSTR lpszTip) {
  AFX_STATUSPANE* pane = GetPanePtr(nIndex);
  if (!pane) return;
  CString tip = lpszTip ? lpszTip : "";
  if (pane->strTip.IsEmpty() && tip.IsEmpty()) return;
  pane->strTip = tip;
  if (!m_hWnd) return;
  TOOLINFOA tool = PaneTool(m_hWnd, nIndex);
  if (m_hPaneTips) ::SendMessageA(m_hPaneTips, TTM_DELTOOL, 0, reinterpret_cast<LPARAM>(&tool));
  if (tip.IsEmpty()) return;
  if (!m_hPaneTips) {
    m_hPaneTips = ::CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr,
                                    WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT,
                                    CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, m_hWnd, nullptr,
                                    AfxGetInstanceHandle(), nullptr);
    if (!m_hPaneTips) return;
    ::SendMessageA(m_hPaneTips, TTM_SETMAXTIPWIDTH, 0, kTipWidth);
  }
  // The control watches the bar's mouse itself, so no caller has to relay it.
  tool.uFlags = TTF_SUBCLASS;
  tool.lpszText = const_cast<LPSTR>(static_cast<LPCSTR>(pane->strTip));
  GetItemRect(nIndex, &tool.rect);
  ::SendMessageA(m_hPaneTips, TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&tool));
}

CString CStatusBar::GetPaneTip(int nIndex) const {
  AFX_STATUSPANE* pane = GetPanePtr(nIndex);
  return pane ? pane->strTip : CString();
}

void CStatusBar::PlacePaneTips() {
  if (!m_hPaneTips) return;
  for (int i = 0; i < m_nCount; ++i) {
    if (m_pPanes[i].strTip.IsEmpty()) continue;
    TOOLINFOA tool = PaneTool(m_hWnd, i);
    GetItemRect(i, &tool.rect);
    ::SendMessageA(m_hPaneTips, TTM_NEWTOOLRECTA, 0, reinterpret_cast<LPARAM>(&tool));
  }
}

void CStatusBar::OnDestroy() {
  if (m_hPaneTips) ::DestroyWindow(m_hPaneTips);
  m_hPaneTips = nullptr;
  for (int i = 0; i < m_nCount; ++i) m_pPanes[i].strTip.Empty();
  CControlBar::OnDestroy();
}
