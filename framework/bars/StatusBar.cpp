/*
 * Keeps the status bar's panes in an array of AFX_STATUSPANE that mirrors the parts of the common
 * status control. SetIndicators builds the array from string ids and measures each text in the
 * control's font, and UpdateAllPanes turns the widths into part edges and sends the texts. The
 * setters change the array and then refresh the control from it, except SetPaneText with bUpdate
 * FALSE. WM_SETTEXT, WM_GETTEXT and WM_GETTEXTLENGTH are served from the lowest-index separator
 * pane, so the frame's messages land there. At idle, OnUpdateCmdUI walks the panes that are not
 * separators with a CStatusCmdUI, whose Enable, SetCheck and SetText map onto the pane's style and
 * text.
 */
#include "framework/bars/StatusBar.h"

#include <algorithm>

#include "framework/frame/FrameWnd.h"
#include "framework/wnd/WindowDc.h"

IMPLEMENT_DYNAMIC(CStatusBar, CControlBar)

BEGIN_MESSAGE_MAP(CStatusBar, CControlBar)
  ON_WM_SIZE()
  ON_WM_PAINT()
  ON_WM_NCPAINT()
  ON_WM_DESTROY()
  ON_MESSAGE(WM_SETTEXT, OnSetText)
  ON_MESSAGE(WM_GETTEXT, OnGetText)
  ON_MESSAGE(WM_GETTEXTLENGTH, OnGetTextLength)
END_MESSAGE_MAP()

CStatusBar::CStatusBar() {
  // The control draws its own pane edges; the bar keeps a thin margin above.
  m_cxLeftBorder = 0;
  m_cxRightBorder = 0;
  m_cyTopBorder = 2;
  m_cyBottomBorder = 0;
}

CStatusBar::~CStatusBar() {
  delete[] m_pPanes;
  // The control goes with the object; its panes' memory is gone already.
  m_pPanes = nullptr;
  m_nCount = 0;
}

// Create is CreateEx with no control style of its own.
BOOL CStatusBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID) {
  return CreateEx(pParentWnd, 0, dwStyle, nID);
}

BOOL CStatusBar::CreateEx(CWnd* pParentWnd, DWORD dwCtrlStyle, DWORD dwStyle, UINT nID) {
  // Only the CBRS_ bits are kept as the bar's style; the rest go to the window, so each flag ends
  // up with the side that reads it.
  m_dwStyle = dwStyle & CBRS_ALL;
  // The frame's layout places the bar; the control must not move or size itself.
  DWORD wndStyle = (dwStyle & ~CBRS_ALL) | dwCtrlStyle | CCS_NOPARENTALIGN | CCS_NOMOVEY |
                   CCS_NODIVIDER | CCS_NORESIZE;
  // A size grip stays only when the parent has a sizing border; a null parent keeps whatever style
  // was asked for.
  if (pParentWnd && (pParentWnd->GetStyle() & WS_THICKFRAME) == 0) wndStyle &= ~SBARS_SIZEGRIP;
  CRect rect(0, 0, 0, 0);
  return CWnd::Create(STATUSCLASSNAMEA, nullptr, wndStyle, rect, pParentWnd, nID);
}

BOOL CStatusBar::SetIndicators(const UINT* lpIDArray, int nIDCount) {
  // The old panes' tips go with them.
  for (int i = 0; i < m_nCount; ++i) SetPaneTip(i, nullptr);
  delete[] m_pPanes;
  m_pPanes = nullptr;
  m_nCount = 0;
  // A count of zero or less leaves the bar with no panes and returns TRUE.
  if (nIDCount <= 0) return TRUE;
  m_pPanes = new AFX_STATUSPANE[nIDCount];
  m_nCount = nIDCount;
  BOOL allFound = TRUE;
  CClientDC dc(this);
  HGDIOBJ oldFont = nullptr;
  // Texts are measured in the control's own font so that cxText matches what it draws; with no
  // font set, the DC's default is used.
  HFONT font = reinterpret_cast<HFONT>(SendMessage(WM_GETFONT));
  if (font) oldFont = ::SelectObject(dc.GetSafeHdc(), font);
  for (int i = 0; i < nIDCount; ++i) {
    AFX_STATUSPANE& pane = m_pPanes[i];
    // A null id array makes every pane a separator, so only the first one stretches.
    pane.nID = lpIDArray ? lpIDArray[i] : ID_SEPARATOR;
    pane.nStyle = SBPS_NORMAL;
    pane.cxText = 0;
    if (pane.nID != ID_SEPARATOR) {
      // A missing string is reported only through the return value; the pane stays.
      if (!pane.strText.LoadString(pane.nID)) allFound = FALSE;
      SIZE extent = {};
      ::GetTextExtentPoint32A(dc.GetSafeHdc(), pane.strText, pane.strText.GetLength(), &extent);
      pane.cxText = extent.cx;
    } else if (i == 0) {
      // The first separator carries the messages and takes what the others leave.
      pane.nStyle = SBPS_NOBORDERS | SBPS_STRETCH;
    }
  }
  if (oldFont) ::SelectObject(dc.GetSafeHdc(), oldFont);
  // The control knows nothing of the new array yet, so both edges and texts are sent.
  UpdateAllPanes(TRUE, TRUE);
  return allFound;
}

AFX_STATUSPANE* CStatusBar::GetPanePtr(int nIndex) const {
  // Every index-based accessor goes through here: an index outside 0..m_nCount-1 gives null, and
  // the callers fall back to 0, empty text or no action.
  if (nIndex < 0 || nIndex >= m_nCount) return nullptr;
  return &m_pPanes[nIndex];
}

int CStatusBar::CommandToIndex(UINT nIDFind) const {
  // The first match wins, so with duplicate ids the lower index is returned.
  for (int i = 0; i < m_nCount; ++i)
    if (m_pPanes[i].nID == nIDFind) return i;
  return -1;
}

UINT CStatusBar::GetItemID(int nIndex) const {
  AFX_STATUSPANE* pane = GetPanePtr(nIndex);
  return pane ? pane->nID : 0;
}

void CStatusBar::GetItemRect(int nIndex, LPRECT lpRect) const {
  ::SetRectEmpty(lpRect);
  // The rectangle is cleared first so that an invalid index yields an empty rect instead of
  // leftovers.
  if (GetPanePtr(nIndex)) SendMessage(SB_GETRECT, nIndex, reinterpret_cast<LPARAM>(lpRect));
}

void CStatusBar::GetPaneText(int nIndex, CString& s) const {
  AFX_STATUSPANE* pane = GetPanePtr(nIndex);
  s = pane ? pane->strText : CString();
}

CString CStatusBar::GetPaneText(int nIndex) const {
  CString s;
  GetPaneText(nIndex, s);
  return s;
}

BOOL CStatusBar::SetPaneText(int nIndex, LPCSTR lpszNewText, BOOL bUpdate) {
  AFX_STATUSPANE* pane = GetPanePtr(nIndex);
  if (!pane) return FALSE;
  CString text = lpszNewText ? lpszNewText : "";
  // Equal text returns before the tip is dropped, so setting the same text again keeps the tip.
  if (pane->strText == text) return TRUE;  // no flicker for an unchanged text
  pane->strText = text;
  SetPaneTip(nIndex, nullptr);
  // With bUpdate FALSE the text is only stored; a later UpdateAllPanes with bUpdateText shows it.
  if (bUpdate && m_hWnd) {
    LPCSTR shown = (pane->nStyle & SBPS_DISABLED) ? "" : static_cast<LPCSTR>(pane->strText);
    // The low byte of wParam is the part index and the high byte carries the SBT_ drawing flags,
    // which the SBPS_ values below 0x10000 equal; SBPS_DISABLED and SBPS_STRETCH lie above 0xFF00
    // and are masked out. Pane 2 popped out: 2 | 0x0200 = 0x0202.
    SendMessage(SB_SETTEXTA, nIndex | (pane->nStyle & 0xFF00), reinterpret_cast<LPARAM>(shown));
  }
  return TRUE;
}

void CStatusBar::GetPaneInfo(int nIndex, UINT& nID, UINT& nStyle, int& cxWidth) const {
  AFX_STATUSPANE* pane = GetPanePtr(nIndex);
  nID = pane ? pane->nID : 0;
  nStyle = pane ? pane->nStyle : 0;
  cxWidth = pane ? pane->cxText : 0;
}

void CStatusBar::SetPaneInfo(int nIndex, UINT nID, UINT nStyle, int cxWidth) {
  AFX_STATUSPANE* pane = GetPanePtr(nIndex);
  if (!pane) return;
  pane->nID = nID;
  pane->nStyle = nStyle;
  pane->cxText = cxWidth;
  // Width and style may both have changed, so edges and texts are both sent again.
  UpdateAllPanes(TRUE, TRUE);
}

UINT CStatusBar::GetPaneStyle(int nIndex) const {
  AFX_STATUSPANE* pane = GetPanePtr(nIndex);
  return pane ? pane->nStyle : 0;
}

void CStatusBar::SetPaneStyle(int nIndex, UINT nStyle) {
  AFX_STATUSPANE* pane = GetPanePtr(nIndex);
  // CStatusCmdUI::Enable and SetCheck land here on each idle pass; an unchanged style returns
  // before anything is sent again.
  if (!pane || pane->nStyle == nStyle) return;
  pane->nStyle = nStyle;
  // Only the texts are sent again, which is where SBPS_DISABLED and the SBT_ bits show.
  UpdateAllPanes(FALSE, TRUE);
}

namespace {

// Room a pane needs beside its text: the control's edges and a little air.
constexpr int kPaneExtra = 8;

}  // namespace

void CStatusBar::UpdateAllPanes(BOOL bUpdateRects, BOOL bUpdateText) {
  if (!m_hWnd || m_nCount == 0) return;
  if (bUpdateRects) {
    CRect client;
    GetClientRect(&client);
    // The grip's room at the right is taken as the width of a vertical scroll bar.
    int gripRoom = (GetStyle() & SBARS_SIZEGRIP) ? ::GetSystemMetrics(SM_CXVSCROLL) : 0;
    int fixed = 0, stretchers = 0;
    for (int i = 0; i < m_nCount; ++i) {
      if (m_pPanes[i].nStyle & SBPS_STRETCH)
        ++stretchers;
      else
        fixed += m_pPanes[i].cxText + kPaneExtra;
    }
    // Example: client width 500, grip 17, panes stretch, cxText 30, cxText 40: fixed = 38 + 48 =
    // 86 and spare = 500 - 17 - 86 = 397. When the fixed panes overflow the width, spare is
    // clamped to 0.
    int spare = std::max(0, client.Width() - gripRoom - fixed);
    int* edges = new int[m_nCount];
    int right = 0;
    for (int i = 0; i < m_nCount; ++i) {
      const AFX_STATUSPANE& pane = m_pPanes[i];
      // Stretch panes split spare evenly and drop the remainder; the division runs only for a
      // stretch pane, so stretchers is at least 1 there. Example edges: 397, 435, 483.
      int width = (pane.nStyle & SBPS_STRETCH) ? spare / stretchers : pane.cxText + kPaneExtra;
      right += width;
      edges[i] = right;
    }
    // The last pane runs to the end (under the grip).
    edges[m_nCount - 1] = -1;
    SendMessage(SB_SETPARTS, m_nCount, reinterpret_cast<LPARAM>(edges));
    delete[] edges;
    // The tip rectangles follow the new part edges, since the tips' control keeps its own copy of
    // each rect.
    PlacePaneTips();
  }
  if (bUpdateText) {
    for (int i = 0; i < m_nCount; ++i) {
      const AFX_STATUSPANE& pane = m_pPanes[i];
      // Same wParam packing as SetPaneText; a disabled pane is sent empty text but keeps strText,
      // so enabling it again restores the text.
      LPCSTR shown = (pane.nStyle & SBPS_DISABLED) ? "" : static_cast<LPCSTR>(pane.strText);
      SendMessage(SB_SETTEXTA, i | (pane.nStyle & 0xFF00), reinterpret_cast<LPARAM>(shown));
    }
  }
}

CSize CStatusBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz) {
  CSize size = CControlBar::CalcFixedLayout(bStretch, bHorz);
  // As high as a line of the control's font, with the control's edges and the bar's borders.
  CClientDC dc(nullptr);
  // A screen DC measures the font, so this also works before the bar's window exists; in that case
  // the stock GUI font stands in.
  HFONT font = m_hWnd ? reinterpret_cast<HFONT>(SendMessage(WM_GETFONT)) : nullptr;
  // The old object is put back before the DC is released.
  HGDIOBJ old = ::SelectObject(dc.GetSafeHdc(),
                               font ? static_cast<HGDIOBJ>(font) : ::GetStockObject(DEFAULT_GUI_FONT));
  TEXTMETRICA tm = {};
  ::GetTextMetricsA(dc.GetSafeHdc(), &tm);
  ::SelectObject(dc.GetSafeHdc(), old);
  CRect inside(0, 0, 0, 0);
  CalcInsideRect(inside, bHorz);
  size.cy = tm.tmHeight - tm.tmInternalLeading + 2 * ::GetSystemMetrics(SM_CYBORDER) * 3 -
            inside.Height();
  return size;
}

void CStatusBar::OnSize(UINT nType, int cx, int cy) {
  CControlBar::OnSize(nType, cx, cy);
  // A new width changes the stretch pane's share, so the edges are recomputed; the texts are
  // unchanged.
  UpdateAllPanes(TRUE, FALSE);
}

// The window text of the bar is the first pane's text (the frame's messages).
LRESULT CStatusBar::OnSetText(WPARAM, LPARAM lParam) {
  // Finds the lowest-index separator, which is the stretch pane when SetIndicators put a separator
  // first. With no separator, WM_SETTEXT returns FALSE.
  int index = CommandToIndex(ID_SEPARATOR);
  if (index < 0) return FALSE;
  return SetPaneText(index, reinterpret_cast<LPCSTR>(lParam));
}

LRESULT CStatusBar::OnGetText(WPARAM wParam, LPARAM lParam) {
  int index = CommandToIndex(ID_SEPARATOR);
  CString text = index < 0 ? CString() : GetPaneText(index);
  // A zero-size or null buffer gets nothing, and the result is 0.
  if (wParam == 0 || !lParam) return 0;
  lstrcpynA(reinterpret_cast<LPSTR>(lParam), text, static_cast<int>(wParam));
  // Returns the characters copied, not counting the terminator: for the text Ready with wParam 4,
  // "Rea" is copied and min(5, 3) = 3 is returned.
  return std::min<LRESULT>(text.GetLength(), static_cast<LRESULT>(wParam) - 1);
}

LRESULT CStatusBar::OnGetTextLength(WPARAM, LPARAM) {
  int index = CommandToIndex(ID_SEPARATOR);
  // The length of the stored text, even when the pane is disabled and shows none.
  return index < 0 ? 0 : GetPaneText(index).GetLength();
}

void CStatusBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL) {
  CStatusCmdUI state;
  state.m_pOther = this;
  state.m_nIndexMax = static_cast<UINT>(m_nCount);
  for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax; ++state.m_nIndex) {
    state.m_nID = m_pPanes[state.m_nIndex].nID;
    // The message pane is the frame's, not a command's.
    if (state.m_nID == ID_SEPARATOR) continue;
    // Panes are not commands: one without an update handler stays as it is.
    state.DoUpdate(pTarget, FALSE);
  }
}

void CStatusCmdUI::Enable(BOOL bOn) {
  // Records that a handler set the enable state.
  m_bEnableChanged = TRUE;
  auto* bar = static_cast<CStatusBar*>(m_pOther);
  int index = static_cast<int>(m_nIndex);
  // Only SBPS_DISABLED is touched; every other style bit is kept.
  UINT style = bar->GetPaneStyle(index) & ~SBPS_DISABLED;
  if (!bOn) style |= SBPS_DISABLED;
  bar->SetPaneStyle(index, style);
}

void CStatusCmdUI::SetCheck(int nCheck) {
  auto* bar = static_cast<CStatusBar*>(m_pOther);
  int index = static_cast<int>(m_nIndex);
  // Any nonzero nCheck, including 2, sets SBPS_POPOUT, which reaches the control as SBT_POPOUT.
  UINT style = bar->GetPaneStyle(index) & ~SBPS_POPOUT;
  if (nCheck) style |= SBPS_POPOUT;
  bar->SetPaneStyle(index, style);
}

void CStatusCmdUI::SetText(LPCSTR lpszText) {
  // Goes through SetPaneText, so the same text changes nothing and a new text drops the pane's
  // tip.
  static_cast<CStatusBar*>(m_pOther)->SetPaneText(static_cast<int>(m_nIndex), lpszText);
}
