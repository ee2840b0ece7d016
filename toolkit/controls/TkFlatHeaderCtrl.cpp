/*
 * Paints a header control flat and adds sorting and column alignment through a right-click menu.
 * OnPaint lets the default header draw into a memory DC filled with the button face, then draws
 * borders and column dividers over it. Columns marked owner-draw by SetSortImage come back through
 * the reflected DrawItem, which draws their text and the sort arrow. A right-click stores its
 * point in m_ptLastRClick, and the menu commands hit-test that point to find their column, so they
 * depend on OnRButtonDown having run first. Sorting reaches the list's owner as a synthesized
 * HDN_ITEMCLICK; alignment is written into the parent list's column format.
 */
#include "toolkit/controls/TkFlatHeaderCtrl.h"

#include <vector>

#include "framework/app/AfxResource.h"
#include "framework/wnd/WindowDc.h"
#include "resources/ids/ToolkitLayoutIds.h"
#include "toolkit/controls/TkControlFonts.h"
#include "toolkit/core/ToolkitHelpers.h"
#include "toolkit/menus/TkCoolMenu.h"
#include "toolkit/gdi/TkMemDC.h"

// OnEraseBkgnd returns FALSE because OnPaint fills the background itself, and WM_DRAWITEM is
// reflected back so the header draws its own owner-draw items.
BEGIN_MESSAGE_MAP(CTkFlatHeaderCtrl, CTkHeaderCtrl)
  ON_WM_CREATE()
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_WINDOWPOSCHANGED()
  ON_WM_RBUTTONDOWN()
  ON_WM_DRAWITEM_REFLECT()
  ON_MESSAGE(WM_TK_DEFERRED_INIT, OnDeferredInit)
  ON_COMMAND(ID_TK_HEADER_SORT_ASC, OnSortAscending)
  ON_COMMAND(ID_TK_HEADER_SORT_DESC, OnSortDescending)
  ON_COMMAND(ID_TK_HEADER_ALIGN_LEFT, OnAlignLeft)
  ON_COMMAND(ID_TK_HEADER_ALIGN_CENTER, OnAlignCenter)
  ON_COMMAND(ID_TK_HEADER_ALIGN_RIGHT, OnAlignRight)
END_MESSAGE_MAP()

namespace {
// Compares the window's class name, ignoring case, with the list-view class; a null handle or a
// failed GetClassNameA gives false.
bool IsListWindow(HWND hWnd) {
  char szClass[32] = "";
  return hWnd && ::GetClassNameA(hWnd, szClass, sizeof szClass) &&
         lstrcmpiA(szClass, WC_LISTVIEWA) == 0;
}
}  // namespace

// Null when the header's parent is not a list view, for example a header placed straight in a
// dialog; every list-dependent step checks for this.
HWND CTkFlatHeaderCtrl::GetParentList() const {
  HWND hParent = ::GetParent(m_hWnd);
  return IsListWindow(hParent) ? hParent : nullptr;
}

// True only when the parent is a list without LVS_NOSORTHEADER; DrawItem uses it to decide on the
// pressed offset and the arrow.
BOOL CTkFlatHeaderCtrl::HasClickableHeader() const {
  HWND hList = GetParentList();
  return hList && !(::GetWindowLongA(hList, GWL_STYLE) & LVS_NOSORTHEADER);
}

int CTkFlatHeaderCtrl::OnCreate(LPCREATESTRUCT lpcs) {
  if (CTkHeaderCtrl::OnCreate(lpcs) == -1) return -1;
  // Sent, not posted: the window is being created with its parent already given, so the set-up can
  // run at once.
  SendMessage(WM_TK_DEFERRED_INIT);
  return 0;
}

void CTkFlatHeaderCtrl::PreSubclassWindow() {
  CTkHeaderCtrl::PreSubclassWindow();
  // Posted so it is handled from the message loop after subclassing has completed; m_bInitPending
  // keeps a second delivery from repeating the work.
  PostMessage(WM_TK_DEFERRED_INIT);
}

// The list draws over its header unless it clips its children.
LRESULT CTkFlatHeaderCtrl::OnDeferredInit(WPARAM, LPARAM) {
  // Runs once per header even if both OnCreate and PreSubclassWindow deliver the message.
  if (m_bInitPending) {
    m_bInitPending = FALSE;
    HWND hParent = ::GetParent(m_hWnd);
    if (hParent) {
      ::SetWindowLongA(hParent, GWL_STYLE, ::GetWindowLongA(hParent, GWL_STYLE) | WS_CLIPCHILDREN);
    }
  }
  return 0;
}

void CTkFlatHeaderCtrl::SetHeaderMenu(UINT nMenuID, int nSubMenu) {
  // A nonzero id makes OnRButtonDown show this menu instead of the built-in one, with commands
  // going to the header's owner.
  m_nMenuID = nMenuID;
  m_nSubMenu = nSubMenu;
}

void CTkFlatHeaderCtrl::SetBoldFont(BOOL bBold) {
  SetBoldFontNoRedraw(bBold);
  Invalidate();
}

void CTkFlatHeaderCtrl::SetBoldFontNoRedraw(BOOL bBold) {
  // Only the Invalidate is left out; WM_SETFONT itself still carries redraw TRUE.
  TkApplyFont(m_hWnd, bBold ? TkGetBoldFont() : TkGetNormalFont(), TRUE);
}

int CTkFlatHeaderCtrl::SetSortImage(int nCol, BOOL bAscending) {
  m_nSortCol = nCol;
  m_nAscending = bAscending ? 1 : 0;
  HDITEMA item = {};
  item.mask = HDI_FORMAT | HDI_BITMAP;
  GetItem(nCol, &item);
  // Only a column without a bitmap is switched to owner-draw, so a column showing a bitmap keeps
  // default drawing and gets no arrow from DrawItem.
  if (!item.hbm) {
    item.mask = HDI_FORMAT;
    item.fmt |= HDF_OWNERDRAW;
    SetItem(nCol, &item);
  }
  Invalidate();
  return static_cast<int>(reinterpret_cast<INT_PTR>(item.hbm));
}

void CTkFlatHeaderCtrl::ShowSortArrow(BOOL bShow) {
  m_bShowArrow = bShow;
  Invalidate();
}

int CTkFlatHeaderCtrl::HitTestItem(CPoint point) const {
  // Linear scan of item rectangles in client coordinates; -1 for a point past the last column.
  for (int i = 0; i < GetItemCount(); ++i) {
    CRect rc;
    GetItemRect(i, &rc);
    if (rc.PtInRect(point)) return i;
  }
  return -1;
}

void CTkFlatHeaderCtrl::SetColumnAlign(int nFormat) {
  HWND hList = GetParentList();
  int nCol = HitTestItem(m_ptLastRClick);
  if (!hList || nCol < 0) return;
  LVCOLUMNA col = {};
  col.mask = LVCF_FMT;
  ::SendMessageA(hList, LVM_GETCOLUMNA, nCol, reinterpret_cast<LPARAM>(&col));
  // Only the justification bits are replaced, so other format flags such as LVCFMT_IMAGE survive:
  // a right-aligned image column set to centre becomes LVCFMT_CENTER with LVCFMT_IMAGE.
  col.fmt = (col.fmt & ~LVCFMT_JUSTIFYMASK) | nFormat;
  ::SendMessageA(hList, LVM_SETCOLUMNA, nCol, reinterpret_cast<LPARAM>(&col));
  ::SendMessageA(hList, LVM_SETWORKAREAS, 0, 0);
}

void CTkFlatHeaderCtrl::OnSortAscending() {
  int nCol = HitTestItem(m_ptLastRClick);
  // Choosing the direction already in effect on the sort column sends nothing; a miss (-1) is
  // rejected in SortFromMenu.
  if (nCol == m_nSortCol && m_nAscending == 1) return;
  SortFromMenu(nCol, TRUE);
}

void CTkFlatHeaderCtrl::OnSortDescending() {
  int nCol = HitTestItem(m_ptLastRClick);
  if (nCol == m_nSortCol && m_nAscending == 0) return;
  SortFromMenu(nCol, FALSE);
}

void CTkFlatHeaderCtrl::SortFromMenu(int nCol, BOOL bAscending) {
  if (nCol < 0) return;
  // State is set before NotifySort, so handlers that query GetSortColumn or GetAscending during
  // the notification see the new values.
  m_nAscending = bAscending ? 1 : 0;
  m_nSortCol = nCol;
  NotifySort(nCol);
}

// Tells the list as a click with button 1 would, sent to the list's owner and everything below
// it; each list acts only on what its own header sends.
void CTkFlatHeaderCtrl::NotifySort(int nCol) {
  HWND hList = GetParentList();
  if (!hList) return;
  CWnd* pOwner = CWnd::FromHandle(hList)->GetOwner();
  if (!pOwner || !pOwner->GetSafeHwnd()) return;
  char szText[256] = "";
  HDITEMA item = {};
  // Filled like a real click, so receivers get the column's current text, width, format and other
  // fields through pitem.
  item.mask = HDI_WIDTH | HDI_TEXT | HDI_FORMAT | HDI_LPARAM | HDI_BITMAP | HDI_IMAGE | HDI_ORDER;
  item.pszText = szText;
  item.cchTextMax = sizeof szText;
  GetItem(nCol, &item);
  NMHEADERA nm = {};
  nm.hdr.hwndFrom = m_hWnd;
  nm.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
  nm.hdr.code = HDN_ITEMCLICKA;
  nm.iItem = nCol;
  nm.iButton = 1;
  nm.pitem = &item;
  // The owner gets the notification directly, then every descendant of the owner gets it once
  // more.
  pOwner->SendMessage(WM_NOTIFY, nm.hdr.idFrom, reinterpret_cast<LPARAM>(&nm));
  pOwner->SendMessageToDescendants(WM_NOTIFY, nm.hdr.idFrom, reinterpret_cast<LPARAM>(&nm));
}

void CTkFlatHeaderCtrl::OnRButtonDown(UINT nFlags, CPoint point) {
  // Stored first so that commands from either menu can later hit-test the clicked column.
  m_ptLastRClick = point;
  HWND hList = GetParentList();
  // A header without a list parent counts as sortable.
  BOOL bSortable = !hList || !(::GetWindowLongA(hList, GWL_STYLE) & LVS_NOSORTHEADER);
  if (!bSortable || !m_bSortMenu) {
    CTkHeaderCtrl::OnRButtonDown(nFlags, point);
    return;
  }
  CPoint ptScreen = point;
  ClientToScreen(&ptScreen);
  CMenu menu;
  // The caller's menu is shown even when the click is not over a column.
  if (m_nMenuID) {
    if (menu.LoadMenu(m_nMenuID)) {
      HMENU hSub = ::GetSubMenu(menu.GetSafeHmenu(), m_nSubMenu);
      CWnd* owner = GetOwner();
      if (hSub && owner) TrackContextMenu(hSub, ptScreen, owner->GetSafeHwnd());
    }
    return;
  }
  int nCol = HitTestItem(point);
  // The built-in menu needs a column under the point; its popup is the one at index 2.
  if (nCol < 0 || !menu.LoadMenu(IDR_TK_HEADER_MENU)) return;
  HMENU hSub = ::GetSubMenu(menu.GetSafeHmenu(), 2);
  if (!hSub) return;
  // The direction is checked only on the current sort column; other columns show neither.
  if (nCol == m_nSortCol) {
    ::CheckMenuItem(hSub, m_nAscending == 1 ? ID_TK_HEADER_SORT_ASC : ID_TK_HEADER_SORT_DESC,
                    MF_BYCOMMAND | MF_CHECKED);
  }
  if (hList) {
    LVCOLUMNA col = {};
    col.mask = LVCF_FMT;
    ::SendMessageA(hList, LVM_GETCOLUMNA, nCol, reinterpret_cast<LPARAM>(&col));
    int fmt = col.fmt & LVCFMT_JUSTIFYMASK;
    // Any justification other than right or centre marks the left item.
    UINT nMark = fmt == LVCFMT_RIGHT    ? ID_TK_HEADER_ALIGN_RIGHT
                 : fmt == LVCFMT_CENTER ? ID_TK_HEADER_ALIGN_CENTER
                                        : ID_TK_HEADER_ALIGN_LEFT;
    ::CheckMenuItem(hSub, nMark, MF_BYCOMMAND | MF_CHECKED);
  }
  // The commands show the images of their toolbar resource: the header draws the menu's items
  // while it is open.
  CTkCoolMenu images;
  // The local images object lasts through TrackContextMenu, which returns only after the menu
  // closes.
  if (images.Install(m_hWnd)) images.LoadToolbar(IDR_TK_HEADER_IMAGES);
  TrackContextMenu(hSub, ptScreen, m_hWnd);
}

void CTkFlatHeaderCtrl::TrackContextMenu(HMENU hMenu, CPoint ptScreen, HWND hOwner) {
  ::TrackPopupMenu(hMenu, TPM_RIGHTBUTTON, ptScreen.x, ptScreen.y, 0, hOwner, nullptr);
}

CTkFlatHeaderCtrl::~CTkFlatHeaderCtrl() {
  // Frees every bitmap SetColumnBitmap kept, including ones later replaced on the same column.
  for (HBITMAP bitmap : m_bitmaps) ::DeleteObject(bitmap);
}

BOOL CTkFlatHeaderCtrl::SetColumnBitmap(int nCol, UINT nIDBitmap, int nRemoveFormat) {
  if (!m_hWnd || nCol < 0 || nCol >= GetItemCount()) return FALSE;
  // The program's own bitmap first, else the toolkit's.
  HBITMAP bitmap = nullptr;
  for (HINSTANCE module : {AfxGetResourceHandle(), TkResourceModule()}) {
    // Skips null modules and stops trying once a module has supplied the bitmap.
    if (!module || bitmap) continue;
    bitmap = static_cast<HBITMAP>(::LoadImageA(module, MAKEINTRESOURCEA(nIDBitmap), IMAGE_BITMAP,
                                               0, 0, LR_LOADMAP3DCOLORS));
  }
  if (!bitmap) return FALSE;
  HDITEMA item = {};
  item.mask = HDI_FORMAT;
  GetItem(nCol, &item);
  item.mask = HDI_FORMAT | HDI_BITMAP;
  // For example, passing HDF_STRING as nRemoveFormat leaves the column showing only the bitmap.
  item.fmt = (item.fmt & ~nRemoveFormat) | HDF_BITMAP;
  item.hbm = bitmap;
  // On failure the bitmap is deleted at once, so m_bitmaps holds only bitmaps handed to items.
  if (!SetItem(nCol, &item)) {
    ::DeleteObject(bitmap);
    return FALSE;
  }
  m_bitmaps.push_back(bitmap);
  Invalidate();
  return TRUE;
}

void CTkFlatHeaderCtrl::OnLButtonDown(UINT nFlags, CPoint point) {
  // DrawFlatBorders reads this flag to leave out the right-edge shadow line while the button is
  // down.
  m_bLButtonDown = TRUE;
  CTkHeaderCtrl::OnLButtonDown(nFlags, point);
}

void CTkFlatHeaderCtrl::OnLButtonUp(UINT nFlags, CPoint point) {
  m_bLButtonDown = FALSE;
  CTkHeaderCtrl::OnLButtonUp(nFlags, point);
}

void CTkFlatHeaderCtrl::OnWindowPosChanged(WINDOWPOS* pPos) {
  CTkHeaderCtrl::OnWindowPosChanged(pPos);
  // The whole client area is repainted because the outer border and right edge depend on the new
  // width.
  Invalidate(TRUE);
}

void CTkFlatHeaderCtrl::OnPaint() {
  CPaintDC dc(this);
  CRect rc;
  GetClientRect(&rc);
  CTkMemDC mem(&dc, rc, ::GetSysColor(COLOR_BTNFACE));
  // The header paints into the HDC passed in wParam, so the default drawing lands in the memory DC
  // before the flat borders cover it.
  DefWindowProc(WM_PAINT, reinterpret_cast<WPARAM>(mem.GetSafeHdc()), 0);
  DrawFlatBorders(&mem, rc);
}

void CTkFlatHeaderCtrl::DrawFlatBorders(CDC* pDC, const CRect& rcClient) {
  COLORREF clrFace = ::GetSysColor(COLOR_BTNFACE);
  COLORREF clrShadow = ::GetSysColor(COLOR_BTNSHADOW);
  COLORREF clrHilite = ::GetSysColor(COLOR_BTNHIGHLIGHT);
  CRect rc = rcClient;
  // One pixel wider than the client, so the outer rectangle's right shadow falls outside the
  // window.
  rc.right += 1;
  pDC->Draw3dRect(&rc, clrHilite, clrShadow);
  rc.DeflateRect(1, 1, 0, 1);
  pDC->Draw3dRect(&rc, clrFace, clrFace);
  int x = rcClient.left;
  int nCount = GetItemCount();
  // Display order, not index order, so dividers follow columns the user has dragged; x sums
  // widths, e.g. widths 80 and 120 put dividers at 80 and 200.
  std::vector<int> order(static_cast<size_t>(nCount > 0 ? nCount : 0));
  if (nCount > 0) SendMessage(HDM_GETORDERARRAY, nCount, reinterpret_cast<LPARAM>(order.data()));
  for (int i = 0; i < nCount; ++i) {
    HDITEMA item = {};
    item.mask = HDI_WIDTH;
    GetItem(order[static_cast<size_t>(i)], &item);
    x += item.cxy;
    // Each divider is shadow at x and highlight at x+1, with two face-coloured columns at x-1 and
    // x-2 painted over the default divider.
    pDC->FillSolidRect(x, 2, 1, rcClient.bottom - 3, clrShadow);
    pDC->FillSolidRect(x + 1, 2, 1, rcClient.bottom - 3, clrHilite);
    pDC->FillSolidRect(x - 1, 2, 1, rcClient.bottom - 3, clrFace);
    pDC->FillSolidRect(x - 2, 2, 1, rcClient.bottom - 3, clrFace);
  }
  if (!m_bLButtonDown) pDC->FillSolidRect(rcClient.right - 1, rcClient.top, 1, rcClient.Height(), clrShadow);
}

void CTkFlatHeaderCtrl::DrawItem(LPDRAWITEMSTRUCT lpDIS) {
  CDC* pDC = CDC::FromHandle(lpDIS->hDC);
  CRect rcItem(lpDIS->rcItem);
  int nSaved = pDC->SaveDC();
  pDC->FillSolidRect(&rcItem, ::GetSysColor(COLOR_BTNFACE));
  pDC->SetBkMode(TRANSPARENT);
  ::IntersectClipRect(lpDIS->hDC, rcItem.left, rcItem.top, rcItem.right, rcItem.bottom);

  char szText[256] = "";
  HDITEMA item = {};
  item.mask = HDI_TEXT | HDI_FORMAT;
  item.pszText = szText;
  item.cchTextMax = sizeof szText;
  GetItem(static_cast<int>(lpDIS->itemID), &item);
  UINT nFormat = DT_END_ELLIPSIS | DT_NOPREFIX | DT_NOCLIP | DT_SINGLELINE | DT_VCENTER;
  // Right wins over centre; anything else is drawn left-aligned.
  nFormat |= (item.fmt & HDF_RIGHT) ? DT_RIGHT : (item.fmt & HDF_CENTER) ? DT_CENTER : DT_LEFT;

  BOOL bClickable = HasClickableHeader();
  CRect rcText = rcItem;
  // The pressed offset applies only when the header can be clicked.
  if ((lpDIS->itemState & ODS_SELECTED) && bClickable) rcText.OffsetRect(1, 2);
  BOOL bArrow = static_cast<int>(lpDIS->itemID) == m_nSortCol && m_bShowArrow;
  // With the default m_nArrowSize of 6 the arrow reserves 18 pixels, on top of 6-pixel margins on
  // each side.
  if (bArrow) rcText.right -= 3 * m_nArrowSize;
  rcText.left += 6;
  rcText.right -= 6;
  if (!rcText.IsRectEmpty()) {
    HGDIOBJ hOld = ::SelectObject(lpDIS->hDC, reinterpret_cast<HGDIOBJ>(SendMessage(WM_GETFONT)));
    ::DrawTextA(lpDIS->hDC, szText, -1, &rcText, nFormat);
    ::SelectObject(lpDIS->hDC, hOld);
  }
  // The space is reserved whenever the arrow is shown, but the arrow is drawn only on a clickable
  // header.
  if (bArrow && bClickable) DrawArrow(pDC, rcItem, m_nAscending == 1);
  pDC->RestoreDC(nSaved);
}

void CTkFlatHeaderCtrl::DrawArrow(CDC* pDC, const CRect& rcItem, BOOL bAscending) const {
  CPen penHilite(PS_SOLID, 1, ::GetSysColor(COLOR_BTNHIGHLIGHT));
  CPen penShadow(PS_SOLID, 1, ::GetSysColor(COLOR_BTNSHADOW));
  int R = rcItem.right, B = rcItem.bottom;
  CPen* pOld = pDC->SelectObject(&penHilite);
  // Descending points down, with its vertex near the item's bottom; ascending points up. Highlight
  // lines face down-right and shadow lines up-left. Top y values are fixed at 4 or 5; the rest are
  // measured from the item's right and bottom.
  if (!bAscending) {
    pDC->MoveTo(R - 9, 5);
    pDC->LineTo(R - 13, B - 5);
    pDC->SelectObject(&penShadow);
    pDC->MoveTo(R - 13, B - 6);
    pDC->LineTo(R - 16, 5);
    pDC->LineTo(R - 9, 5);
  } else {
    pDC->MoveTo(R - 12, 5);
    pDC->LineTo(R - 9, B - 6);
    pDC->LineTo(R - 17, B - 6);
    pDC->SelectObject(&penShadow);
    pDC->MoveTo(R - 16, B - 7);
    pDC->LineTo(R - 12, 4);
  }
  pDC->SelectObject(pOld);
}
