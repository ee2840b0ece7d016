/*
 * Splits a child window into a fixed grid of panes, at most 16 by 16, each a child window whose
 * control id holds its row and column. CreateStatic allocates one size record per row and per
 * column and creates the window; CreateView then makes each pane and seeds the ideal sizes. Each
 * resize runs RecalcLayout, which shares the inside rectangle among rows and columns in order and
 * moves the panes in one deferred batch. Painting draws the border, split bars and crossings from
 * their hit rectangles, and the active pane follows the parent frame's active view, falling back
 * to the focus.
 */
#include "framework/splitter/SplitterWnd.h"

#include <algorithm>

#include "framework/gdi/Gdi.h"
#include "framework/docview/View.h"
#include "framework/frame/FrameWnd.h"
#include "framework/wnd/MessageMap.h"
#include "framework/wnd/WindowDc.h"

IMPLEMENT_DYNAMIC(CSplitterWnd, CWnd)

BEGIN_MESSAGE_MAP(CSplitterWnd, CWnd)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_PAINT()
  ON_WM_SETCURSOR()
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_CANCELMODE()
  ON_WM_KEYDOWN()
END_MESSAGE_MAP()

namespace {
// IsChildPane decodes ids with / 16 and % 16, so a 17th column would read as the next row's first
// pane.
constexpr int kMaxRowCol = 16;  // the pane ids leave 16 per row
}

CSplitterWnd::CSplitterWnd() = default;

CSplitterWnd::~CSplitterWnd() {
  delete[] m_pRowInfo;
  delete[] m_pColInfo;
}

BOOL CSplitterWnd::CreateStatic(CWnd* pParentWnd, int nRows, int nCols, DWORD dwStyle,
                                UINT nID) {
  // A live window cannot be made twice, and each count must lie in 1..16.
  if (m_hWnd || !pParentWnd || nRows < 1 || nCols < 1 || nRows > kMaxRowCol ||
      nCols > kMaxRowCol)
    return FALSE;
  delete[] m_pRowInfo;
  delete[] m_pColInfo;
  m_nRows = m_nMaxRows = nRows;
  m_nCols = m_nMaxCols = nCols;
  // The () value-initialises every record, so the sizes start at zero until CreateView or
  // SetRowInfo/SetColumnInfo give ideals.
  m_pRowInfo = new CRowColInfo[nRows]();
  m_pColInfo = new CRowColInfo[nCols]();
  LPCSTR cls = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW),
                                   reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
  // The window starts empty; its WM_SIZE from the parent runs the first real layout.
  CRect rect(0, 0, 0, 0);
  return CWnd::Create(cls, nullptr, dwStyle | WS_CHILD | WS_CLIPCHILDREN, rect, pParentWnd, nID);
}

BOOL CSplitterWnd::CreateView(int row, int col, CRuntimeClass* pViewClass, SIZE sizeInit,
                              CCreateContext* pContext) {
  // Fails for a cell outside the grid or one that already has a pane.
  if (!m_hWnd || row < 0 || col < 0 || row >= m_nRows || col >= m_nCols || !pViewClass ||
      GetPane(row, col))
    return FALSE;
  CObject* object = pViewClass->CreateObject();
  if (!object || !object->IsKindOf(RUNTIME_CLASS(CWnd))) {
    delete object;
    return FALSE;
  }
  // A later pane in the same row or column overwrites these ideals, so the last CreateView there
  // decides them.
  m_pColInfo[col].nIdealSize = sizeInit.cx;
  m_pRowInfo[row].nIdealSize = sizeInit.cy;
  auto* pWnd = static_cast<CWnd*>(object);
  CRect rect(CPoint(0, 0), sizeInit);
  if (!pWnd->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, rect, this, IdFromRowCol(row, col),
                    pContext)) {
    // A window that failed cleaned up after itself (PostNcDestroy), whether it never came or
    // came and went: the object must not be touched again.
    return FALSE;
  }
  return TRUE;
}

// No range check here or in the three accessors below: row or col must be valid for the grid from
// CreateStatic.
void CSplitterWnd::GetRowInfo(int row, int& cyCur, int& cyMin) const {
  cyCur = m_pRowInfo[row].nCurSize;
  cyMin = m_pRowInfo[row].nMinSize;
}

void CSplitterWnd::SetRowInfo(int row, int cyIdeal, int cyMin) {
  m_pRowInfo[row].nIdealSize = std::max(0, cyIdeal);
  m_pRowInfo[row].nMinSize = std::max(0, cyMin);
}

void CSplitterWnd::GetColumnInfo(int col, int& cxCur, int& cxMin) const {
  cxCur = m_pColInfo[col].nCurSize;
  cxMin = m_pColInfo[col].nMinSize;
}

void CSplitterWnd::SetColumnInfo(int col, int cxIdeal, int cxMin) {
  m_pColInfo[col].nIdealSize = std::max(0, cxIdeal);
  m_pColInfo[col].nMinSize = std::max(0, cxMin);
}

void CSplitterWnd::GetInsideRect(CRect& rect) const {
  ::GetClientRect(m_hWnd, &rect);
  rect.InflateRect(-m_cxBorder, -m_cyBorder);
  if (rect.right < rect.left) rect.right = rect.left;
  if (rect.bottom < rect.top) rect.bottom = rect.top;
}

// Rows or columns are sized in order and the last one takes whatever is left, whatever its ideal
// or minimum. With nSize 100, gap 6 and ideals 30, 50, 40, the first gets 30 (64 left), the second
// 50 (8 left) and the last 8.
void CSplitterWnd::LayoutRowCol(CRowColInfo* pInfo, int nMax, int nSize, int nGap) {
  int remaining = nSize;
  for (int i = 0; i < nMax; ++i) {
    CRowColInfo& info = pInfo[i];
    int cur = (i == nMax - 1) ? remaining : std::min(info.nIdealSize, remaining);
    // A pane that cannot have its least size gets none, so that it is not drawn squeezed.
    if (cur < info.nMinSize && i != nMax - 1) cur = 0;
    info.nCurSize = std::max(0, cur);
    remaining = std::max(0, remaining - info.nCurSize - nGap);
  }
}

// The offset is start plus each earlier size and one gap after it: sizes 30 and 50, gap 6, start 2
// give 94 for index 2.
int CSplitterWnd::PanePos(const CRowColInfo* pInfo, int index, int start, int gap) const {
  for (int i = 0; i < index; ++i) start += pInfo[i].nCurSize + gap;
  return start;
}

void CSplitterWnd::RecalcLayout() {
  // Before CreateStatic there are no records to lay out.
  if (!m_hWnd || !m_pRowInfo) return;
  CRect inside;
  GetInsideRect(inside);
  LayoutRowCol(m_pRowInfo, m_nRows, inside.Height(), m_cySplitterGap);
  LayoutRowCol(m_pColInfo, m_nCols, inside.Width(), m_cxSplitterGap);
  // The count is only a hint; cells without a pane are skipped below.
  HDWP hdwp = ::BeginDeferWindowPos(m_nRows * m_nCols);
  for (int row = 0; row < m_nRows; ++row) {
    int y = PanePos(m_pRowInfo, row, inside.top, m_cySplitterGap);
    for (int col = 0; col < m_nCols; ++col) {
      HWND pane = ::GetDlgItem(m_hWnd, IdFromRowCol(row, col));
      if (!pane) continue;
      int x = PanePos(m_pColInfo, col, inside.left, m_cxSplitterGap);
      // A pane that moves paints itself anew rather than taking its old pixels along: the
      // neighbour that grows into its old place may have painted over them already, and those
      // copied pixels would count as painted (a blank strip with the neighbour's edge in it).
      RECT old = {};
      ::GetWindowRect(pane, &old);
      ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&old), 2);
      UINT flags = SWP_NOZORDER | SWP_NOACTIVATE;
      if (old.left != x || old.top != y) flags |= SWP_NOCOPYBITS;
      hdwp = ::DeferWindowPos(hdwp, pane, nullptr, x, y, m_pColInfo[col].nCurSize,
                              m_pRowInfo[row].nCurSize, flags);
    }
  }
  ::EndDeferWindowPos(hdwp);
  // The split bars move with the panes, so the whole window is repainted.
  Invalidate();
}

CWnd* CSplitterWnd::GetPane(int row, int col) const {
  if (!m_hWnd || row < 0 || col < 0 || row >= m_nRows || col >= m_nCols) return nullptr;
  // Only a window with a permanent CWnd object counts as a pane; a bare child window at that id
  // reads as empty.
  return CWnd::FromHandlePermanent(::GetDlgItem(m_hWnd, IdFromRowCol(row, col)));
}

BOOL CSplitterWnd::IsChildPane(CWnd* pWnd, int* pRow, int* pCol) const {
  if (!pWnd || !pWnd->m_hWnd || ::GetParent(pWnd->m_hWnd) != m_hWnd) return FALSE;
  int id = ::GetDlgCtrlID(pWnd->m_hWnd) - AFX_IDW_PANE_FIRST;
  // The id less AFX_IDW_PANE_FIRST splits into row and column: an offset of 17 is row 1, column 1.
  int row = id / 16, col = id % 16;
  if (id < 0 || row >= m_nRows || col >= m_nCols) return FALSE;
  if (pRow) *pRow = row;
  if (pCol) *pCol = col;
  return TRUE;
}

CWnd* CSplitterWnd::GetActivePane(int* pRow, int* pCol) {
  CWnd* pane = nullptr;
  CWnd* frame = GetParentFrame();
  if (frame && frame->IsKindOf(RUNTIME_CLASS(CFrameWnd)))
    pane = static_cast<CFrameWnd*>(frame)->GetActiveView();
  // The frame's active view is preferred; if it is not one of these panes, the focused window is
  // tried.
  if (!IsChildPane(pane, pRow, pCol)) pane = CWnd::FromHandlePermanent(::GetFocus());
  return IsChildPane(pane, pRow, pCol) ? pane : nullptr;
}

void CSplitterWnd::SetActivePane(int row, int col, CWnd* pWnd) {
  CWnd* pane = pWnd ? pWnd : GetPane(row, col);
  if (!pane) return;
  CWnd* frame = GetParentFrame();
  // Views go through the frame so that its active view, and the commands routed through it,
  // follow; other panes just take the focus.
  if (frame && frame->IsKindOf(RUNTIME_CLASS(CFrameWnd)) && pane->IsKindOf(RUNTIME_CLASS(CView)))
    static_cast<CFrameWnd*>(frame)->SetActiveView(static_cast<CView*>(pane));
  else
    pane->SetFocus();
}

int CSplitterWnd::OnCreate(LPCREATESTRUCT lpcs) { return CWnd::OnCreate(lpcs); }

// The new size is read back from the client rectangle, not from these arguments.
void CSplitterWnd::OnSize(UINT, int, int) { RecalcLayout(); }

void CSplitterWnd::OnPaint() {
  CPaintDC dc(this);
  CRect inside;
  GetInsideRect(inside);
  DrawAllSplitBars(&dc, inside.Width(), inside.Height());
}

void CSplitterWnd::DrawAllSplitBars(CDC* pDC, int, int) {
  CRect client;
  GetClientRect(&client);
  if (m_cxBorder > 0 || m_cyBorder > 0) OnDrawSplitter(pDC, splitBorder, client);
  for (int row = 0; row + 1 < m_nRows; ++row) {
    CRect bar;
    GetHitRect(vSplitterBar1 + row, bar);
    OnDrawSplitter(pDC, splitBar, bar);
  }
  for (int col = 0; col + 1 < m_nCols; ++col) {
    CRect bar;
    GetHitRect(hSplitterBar1 + col, bar);
    OnDrawSplitter(pDC, splitBar, bar);
  }
  for (int row = 0; row + 1 < m_nRows; ++row) {
    for (int col = 0; col + 1 < m_nCols; ++col) {
      CRect cross;
      // With at most 15 bars each way, the crossings are numbered 15 per row of bars.
      GetHitRect(splitterIntersection1 + row * 15 + col, cross);
      OnDrawSplitter(pDC, splitIntersection, cross);
    }
  }
}

void CSplitterWnd::OnDrawSplitter(CDC* pDC, ESplitType nType, const CRect& rect) {
  // Without a DC the area is only invalidated, without erasing, and is drawn at the next WM_PAINT.
  if (!pDC) {
    InvalidateRect(&rect, FALSE);
    return;
  }
  if (nType == splitBorder) {
    CRect edge(rect);
    pDC->Draw3dRect(&edge, ::GetSysColor(COLOR_BTNSHADOW), ::GetSysColor(COLOR_BTNHIGHLIGHT));
    edge.InflateRect(-1, -1);
    pDC->Draw3dRect(&edge, ::GetSysColor(COLOR_WINDOWFRAME), ::GetSysColor(COLOR_BTNFACE));
    return;
  }
  pDC->FillSolidRect(&rect, ::GetSysColor(COLOR_BTNFACE));
}

void CSplitterWnd::OnInvertTracker(const CRect& rect) {
  CClientDC dc(this);
  CBrush* old = dc.SelectObject(CDC::GetHalftoneBrush());
  // PATINVERT with the halftone brush is its own undo: inverting the same rectangle again erases
  // the tracker.
  dc.PatBlt(rect.left, rect.top, rect.Width(), rect.Height(), PATINVERT);
  if (old) dc.SelectObject(old);
}
