// CListCtrl: the common controls' list view ("SysListView32").
#pragma once
#include <cstring>
#include <string>

#include "framework/core/String.h"
#include "framework/gdi/ImageList.h"
#include "framework/wnd/Wnd.h"

// Thin wrapper over a list view: most methods fill an LVITEMA or LVCOLUMNA as needed, send one
// LVM_ message to the control and cast the result. It keeps no state beyond what CWnd holds.
class CListCtrl : public CWnd {
 public:
  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create(WC_LISTVIEWA, nullptr, dwStyle, rect, pParentWnd, nID);
  }
  int GetItemCount() const { return static_cast<int>(SendMessage(LVM_GETITEMCOUNT)); }
  int InsertItem(int nItem, LPCSTR lpszItem, int nImage = -1) {
    LVITEMA item = {};
    // A negative nImage leaves LVIF_IMAGE out, so the -1 stored in iImage is never read.
    item.mask = LVIF_TEXT | (nImage >= 0 ? LVIF_IMAGE : 0);
    item.iItem = nItem;
    item.pszText = const_cast<LPSTR>(lpszItem);
    item.iImage = nImage;
    // Returns the new item's index, or -1 when the insert fails, as LVM_INSERTITEM does.
    return InsertItem(&item);
  }
  int InsertItem(const LVITEMA* pItem) { return static_cast<int>(SendMessage(LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(pItem))); }
  BOOL DeleteItem(int nItem) { return static_cast<BOOL>(SendMessage(LVM_DELETEITEM, nItem)); }
  BOOL DeleteAllItems() { return static_cast<BOOL>(SendMessage(LVM_DELETEALLITEMS)); }
  BOOL GetItem(LVITEMA* pItem) const { return static_cast<BOOL>(SendMessage(LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(pItem))); }
  BOOL SetItem(const LVITEMA* pItem) { return static_cast<BOOL>(SendMessage(LVM_SETITEMA, 0, reinterpret_cast<LPARAM>(pItem))); }
  BOOL SetItemText(int nItem, int nSubItem, LPCSTR lpszText) {
    LVITEMA item = {};
    // LVM_SETITEMTEXT reads only iSubItem and pszText; subitem 0 is the item's label.
    item.iSubItem = nSubItem;
    item.pszText = const_cast<LPSTR>(lpszText);
    return static_cast<BOOL>(SendMessage(LVM_SETITEMTEXTA, nItem, reinterpret_cast<LPARAM>(&item)));
  }
  // The whole text, however long: the buffer grows until the text fits in it with room to
  // spare, and it is ended here, since a list does not end every text it had to cut.
  CString GetItemText(int nItem, int nSubItem) const {
    std::string buf;
    // Starts at 1024 characters and doubles each round; the loop ends only by returning.
    for (size_t size = 1024;; size *= 2) {
      buf.assign(size, '\0');
      LVITEMA item = {};
      item.iSubItem = nSubItem;
      item.pszText = buf.data();
      item.cchTextMax = static_cast<int>(size);
      SendMessage(LVM_GETITEMTEXTA, nItem, reinterpret_cast<LPARAM>(&item));
      // A text that was cut may fill the buffer with no terminator.
      buf[size - 1] = '\0';
      // The text fits only when at least one character is spare. A 1500-character text fills 1023
      // of 1024 (1024 is not < 1024), so the loop tries 2048, where 1501 < 2048 returns it. A text
      // of exactly 1023 characters also takes a second round.
      if (std::strlen(buf.c_str()) + 1 < size) return CString(buf.c_str());
    }
  }
  BOOL SetItemData(int nItem, DWORD_PTR data) {
    LVITEMA item = {};
    item.mask = LVIF_PARAM;
    item.iItem = nItem;
    item.lParam = static_cast<LPARAM>(data);
    // Only LVIF_PARAM is in the mask, so text, image and state are left alone.
    return SetItem(&item);
  }
  DWORD_PTR GetItemData(int nItem) const {
    LVITEMA item = {};
    item.mask = LVIF_PARAM;
    item.iItem = nItem;
    // A failed read and a stored 0 both give 0.
    return GetItem(&item) ? static_cast<DWORD_PTR>(item.lParam) : 0;
  }
  UINT GetItemState(int nItem, UINT nMask) const { return static_cast<UINT>(SendMessage(LVM_GETITEMSTATE, nItem, nMask)); }
  BOOL SetItemState(int nItem, UINT nState, UINT nMask) {
    LVITEMA item = {};
    // Only the bits in nMask change; with nItem -1, LVM_SETITEMSTATE applies the state to every
    // item.
    item.stateMask = nMask;
    item.state = nState;
    return static_cast<BOOL>(SendMessage(LVM_SETITEMSTATE, nItem, reinterpret_cast<LPARAM>(&item)));
  }
  // With nItem -1 the search starts before the first item; the result is the next match or -1.
  int GetNextItem(int nItem, int nFlags) const { return static_cast<int>(SendMessage(LVM_GETNEXTITEM, nItem, MAKELPARAM(nFlags, 0))); }
  UINT GetSelectedCount() const { return static_cast<UINT>(SendMessage(LVM_GETSELECTEDCOUNT)); }
  int InsertColumn(int nCol, LPCSTR lpszHeading, int nFormat = LVCFMT_LEFT, int nWidth = -1, int nSubItem = -1) {
    LVCOLUMNA col = {};
    // A negative width or subitem leaves its mask bit out, so the -1 placeholders are never read.
    col.mask = LVCF_TEXT | LVCF_FMT | (nWidth >= 0 ? LVCF_WIDTH : 0) | (nSubItem >= 0 ? LVCF_SUBITEM : 0);
    col.fmt = nFormat;
    col.cx = nWidth;
    col.iSubItem = nSubItem;
    col.pszText = const_cast<LPSTR>(lpszHeading);
    return static_cast<int>(SendMessage(LVM_INSERTCOLUMNA, nCol, reinterpret_cast<LPARAM>(&col)));
  }
  BOOL DeleteColumn(int nCol) { return static_cast<BOOL>(SendMessage(LVM_DELETECOLUMN, nCol)); }
  int GetColumnWidth(int nCol) const { return static_cast<int>(SendMessage(LVM_GETCOLUMNWIDTH, nCol)); }
  BOOL SetColumnWidth(int nCol, int cx) { return static_cast<BOOL>(SendMessage(LVM_SETCOLUMNWIDTH, nCol, MAKELPARAM(cx, 0))); }
  HWND GetHeaderCtrl() const { return reinterpret_cast<HWND>(SendMessage(LVM_GETHEADER)); }
  DWORD GetExtendedStyle() const { return static_cast<DWORD>(SendMessage(LVM_GETEXTENDEDLISTVIEWSTYLE)); }
  DWORD SetExtendedStyle(DWORD dwNewStyle) { return static_cast<DWORD>(SendMessage(LVM_SETEXTENDEDLISTVIEWSTYLE, 0, dwNewStyle)); }
  HIMAGELIST SetImageList(CImageList* pImageList, int nImageListType) {
    // A null pImageList detaches the list of that type; the handle of the previous list is
    // returned.
    return reinterpret_cast<HIMAGELIST>(SendMessage(LVM_SETIMAGELIST, nImageListType, reinterpret_cast<LPARAM>(pImageList ? pImageList->GetSafeHandle() : nullptr)));
  }
  BOOL EnsureVisible(int nItem, BOOL bPartialOK) { return static_cast<BOOL>(SendMessage(LVM_ENSUREVISIBLE, nItem, bPartialOK)); }
  int HitTest(LVHITTESTINFO* pInfo) const { return static_cast<int>(SendMessage(LVM_HITTEST, 0, reinterpret_cast<LPARAM>(pInfo))); }
  BOOL GetItemRect(int nItem, LPRECT lpRect, UINT nCode) const {
    // LVM_GETITEMRECT reads which part (such as LVIR_BOUNDS) from left on input, then overwrites
    // the whole rect with the result.
    lpRect->left = static_cast<LONG>(nCode);
    return static_cast<BOOL>(SendMessage(LVM_GETITEMRECT, nItem, reinterpret_cast<LPARAM>(lpRect)));
  }
  // dwData travels as wParam and reaches pfnCompare as its third argument; the first two are the
  // items' lParam values as set by SetItemData, not their indices.
  BOOL SortItems(PFNLVCOMPARE pfnCompare, DWORD_PTR dwData) { return static_cast<BOOL>(SendMessage(LVM_SORTITEMS, dwData, reinterpret_cast<LPARAM>(pfnCompare))); }
  int GetTopIndex() const { return static_cast<int>(SendMessage(LVM_GETTOPINDEX)); }
  int GetCountPerPage() const { return static_cast<int>(SendMessage(LVM_GETCOUNTPERPAGE)); }
  BOOL SetBkColor(COLORREF cr) { return static_cast<BOOL>(SendMessage(LVM_SETBKCOLOR, 0, cr)); }
  BOOL SetTextColor(COLORREF cr) { return static_cast<BOOL>(SendMessage(LVM_SETTEXTCOLOR, 0, cr)); }
  BOOL SetTextBkColor(COLORREF cr) { return static_cast<BOOL>(SendMessage(LVM_SETTEXTBKCOLOR, 0, cr)); }
  // Only marks the range for repainting; the items are drawn on the next paint.
  BOOL RedrawItems(int nFirst, int nLast) { return static_cast<BOOL>(SendMessage(LVM_REDRAWITEMS, nFirst, nLast)); }
};
