// The dock bar as a window: off-screen painting, the mouse on its splitters, and the menu of
// the frame's bars on a right click.
#include "framework/bars/ReBar.h"
#include "framework/bars/StatusBar.h"
#include "framework/frame/FrameWnd.h"
#include "framework/wnd/MessageMap.h"
#include "framework/wnd/WindowDc.h"
#include "resources/ids/ToolkitFrameIds.h"
#include "toolkit/TkReBar.h"
#include "toolkit/bars/TkControlBar.h"
#include "toolkit/bars/TkToolBar.h"
#include "toolkit/core/ToolkitData.h"
#include "toolkit/core/ToolkitHelpers.h"
#include "toolkit/docking/TkDockBar.h"
#include "toolkit/docking/TkDockSplitter.h"
#include "toolkit/gdi/TkMemDC.h"
#include "toolkit/menus/TkMenuMnemonics.h"

// WM_SIZEPARENT goes to OnTkSizeParent, and the IDCANCEL command goes to OnCancel, which ends a
// splitter drag without resizing anything.
BEGIN_MESSAGE_MAP(CTkDockBar, CDockBar)
ON_MESSAGE(WM_SIZEPARENT, OnTkSizeParent)
ON_WM_NCHITTEST()
ON_WM_SETCURSOR()
ON_WM_NCLBUTTONDOWN()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONUP()
ON_WM_ERASEBKGND()
ON_WM_PAINT()
ON_COMMAND(IDCANCEL, OnCancel)
ON_WM_RBUTTONDOWN()
END_MESSAGE_MAP()

namespace {
// By name, so that the menu needs nothing of the menu bar's own header.
BOOL IsKindOfName(CObject* pObject, LPCSTR lpszName) {
  // Walks the runtime class chain from the object's own class up through every base, comparing
  // names exactly and case-sensitively with lstrcmpA, so any class derived from the named one also
  // matches.
  for (const CRuntimeClass* cls = pObject->GetRuntimeClass(); cls; cls = cls->m_pBaseClass)
    if (lstrcmpA(cls->m_lpszClassName, lpszName) == 0) return TRUE;
  return FALSE;
}

// A TKSPLIT_HORZ splitter gets the toolkit's vertical-split cursor and any other orientation gets
// the horizontal one. When the toolkit data has no such cursor, the system north-south or
// west-east sizing arrow is used in its place.
HCURSOR SplitterCursor(int nType) {
  UINT id =
      nType == TKSPLIT_HORZ ? CTkToolkitData::kTkVSplitCursor : CTkToolkitData::kTkHSplitCursor;
  HCURSOR cursor = ToolkitData().GetCursor(id);
  if (!cursor) cursor = ::LoadCursor(nullptr, nType == TKSPLIT_HORZ ? IDC_SIZENS : IDC_SIZEWE);
  return cursor;
}
}  // namespace

// The rect is copied from AFX_SIZEPARENTPARAMS before OnDockSizeParent sees the message, so
// m_rectLayout holds the room as it was handed in.
LRESULT CTkDockBar::OnTkSizeParent(WPARAM wParam, LPARAM lParam) {
  // The rows are shared out over the room the frame has left for this edge.
  m_rectLayout = reinterpret_cast<AFX_SIZEPARENTPARAMS*>(lParam)->rect;
  return OnDockSizeParent(wParam, lParam);
}

// Shows the arrow cursor first, so moving off a splitter restores it. The screen point is then put
// into client coordinates to match the splitter rects.
void CTkDockBar::HitTestSplitters(CPoint ptScreen) {
  ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
  // While another window holds the mouse (a drag of its own), nothing here reacts.
  if (::GetCapture() != nullptr) return;
  CPoint point = ptScreen;
  ScreenToClient(&point);
  m_nHovered = -1;
  // Picks the first splitter in index order whose rect holds the point; m_nHovered stays -1 when
  // none does.
  for (int i = 0; i < GetSplitterCount(); ++i) {
    CTkDockSplitter* splitter = GetSplitter(i);
    if (!splitter->GetRect().PtInRect(point)) continue;
    ::SetCursor(SplitterCursor(splitter->GetOrientation()));
    m_nHovered = i;
    break;
  }
}

LRESULT CTkDockBar::OnNcHitTest(CPoint point) {
  HitTestSplitters(point);
  // Answering HTBORDER over a splitter makes the press arrive as WM_NCLBUTTONDOWN, which
  // OnNcLButtonDown turns into a drag.
  if (m_nHovered >= 0) return HTBORDER;
  return CDockBar::OnNcHitTest(point);
}

BOOL CTkDockBar::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) {
  // For non-client hit codes, including the HTBORDER given over a splitter, it returns FALSE
  // without calling the base. The cursor that HitTestSplitters set is therefore not replaced.
  if (nHitTest == HTCLIENT) return CDockBar::OnSetCursor(pWnd, nHitTest, message);
  // The cursor HitTestSplitters chose stays.
  return FALSE;
}

void CTkDockBar::OnNcLButtonDown(UINT nHitTest, CPoint point) {
  // The index is checked again because the splitter count may have changed since the hit test. A
  // drag also needs a docking frame. The mouse is captured so that moves and the release come
  // here, and the previous focus is kept for EndTracking to restore.
  if (m_nHovered >= 0 && m_nHovered < GetSplitterCount() && GetDockingFrame()) {
    GetSplitter(m_nHovered)->BeginTrack(point);
    SetCapture();
    m_hWndPrevFocus = ::SetFocus(m_hWnd);
    m_bTracking = TRUE;
    return;
  }
  CDockBar::OnNcLButtonDown(nHitTest, point);
}

void CTkDockBar::OnMouseMove(UINT nFlags, CPoint point) {
  // While tracking, each move goes only to the hovered splitter's TrackTo and never to the base.
  if (m_bTracking && m_nHovered >= 0 && m_nHovered < GetSplitterCount()) {
    GetSplitter(m_nHovered)->TrackTo(point);
    return;
  }
  CDockBar::OnMouseMove(nFlags, point);
}

// Releases the capture only if this window still holds it. Focus goes back only to a window that
// still exists, and the handle is then cleared so a second call refocuses nothing.
void CTkDockBar::EndTracking() {
  m_bTracking = FALSE;
  if (::GetCapture() == m_hWnd) ::ReleaseCapture();
  if (m_hWndPrevFocus && ::IsWindow(m_hWndPrevFocus)) ::SetFocus(m_hWndPrevFocus);
  m_hWndPrevFocus = nullptr;
}

void CTkDockBar::OnLButtonUp(UINT nFlags, CPoint point) {
  if (!m_bTracking) {
    CDockBar::OnLButtonUp(nFlags, point);
    return;
  }
  // Capture and focus are given back before the splitter's EndTrack applies the new size.
  EndTracking();
  if (m_nHovered >= 0 && m_nHovered < GetSplitterCount()) GetSplitter(m_nHovered)->EndTrack(point);
}

void CTkDockBar::OnCancel() {
  // Does nothing unless a drag is under way. No EndTrack is called, so every row keeps its size.
  if (!m_bTracking) return;
  // The line goes; no size changes.
  if (m_nHovered >= 0 && m_nHovered < GetSplitterCount()) GetSplitter(m_nHovered)->InvertTracker();
  EndTracking();
}

BOOL CTkDockBar::OnEraseBkgnd(CDC*) {
  // Nothing is erased here; OnPaint covers the whole client area through a memory DC given the
  // face colour.
  return FALSE;
}

void CTkDockBar::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  // An empty client area returns before any memory DC is made. If the memory DC fails, painting
  // goes straight to the paint DC. DoPaint runs only while the bar is visible and holds at least
  // one visible docked bar.
  if (client.IsRectEmpty()) return;
  CTkMemDC mem(&dc, client, ToolkitData().m_clrFace);
  CDC* target = mem.IsValid() ? static_cast<CDC*>(&mem) : &dc;
  if (IsWindowVisible() && GetDockedVisibleCount() > 0) DoPaint(target);
}

void CTkDockBar::DoPaint(CDC* pDC) {
  // The base paints first and the splitters are drawn over it, but only when some bar is docked.
  CDockBar::DoPaint(pDC);
  if (GetDockedCount() == 0) return;
  for (CTkDockSplitter* splitter : m_splitters) splitter->Draw(pDC);
}

// Takes from the frame's list only bars that have a window and are not dock bars, menu bars or
// rebars. Of these it keeps toolkit control bars, toolkit toolbars and status bars. AddHead
// reverses the frame's order. Returns null for a null frame or an empty menu; otherwise the caller
// owns the menu and must destroy it.
HMENU CTkDockBar::BuildBarMenu(CFrameWnd* pFrame) {
  if (!pFrame) return nullptr;
  CPtrList bars;
  for (POSITION pos = pFrame->m_listControlBars.GetHeadPosition(); pos;) {
    auto* bar = static_cast<CControlBar*>(pFrame->m_listControlBars.GetNext(pos));
    if (!bar->m_hWnd || bar->IsDockBar()) continue;
    // These are dropped even when they derive from one of the classes accepted below.
    if (IsKindOfName(bar, "CTkMenuBar") || bar->IsKindOf(RUNTIME_CLASS(CTkReBar)) ||
        bar->IsKindOf(RUNTIME_CLASS(CReBar)))
      continue;
    // The toolkit's toolbar counts as a toolkit bar although it grows from the framework's.
    if (bar->IsKindOf(RUNTIME_CLASS(CTkControlBar)) || bar->IsKindOf(RUNTIME_CLASS(CTkToolBar)) ||
        bar->IsKindOf(RUNTIME_CLASS(CStatusBar)))
      bars.AddHead(bar);
  }
  HMENU menu = ::CreatePopupMenu();
  // The title is the bar's window text unless alwaysFallback is set, with the resource string used
  // when it is empty. The item is checked while the bar is visible. Its command ID is the bar's
  // dialog control ID, so picking it sends that ID to the menu's owner.
  auto append = [menu](CControlBar* bar, UINT fallback, BOOL alwaysFallback) {
    CString title;
    if (!alwaysFallback) bar->GetWindowText(title);
    if (title.IsEmpty()) title = TkLoadString(fallback);
    UINT flags = MF_STRING | (bar->IsWindowVisible() ? MF_CHECKED : MF_UNCHECKED);
    ::AppendMenuA(menu, flags, static_cast<UINT_PTR>(bar->GetDlgCtrlID()), TkMenuTextOfName(title));
  };
  // The enum values index fallbacks and fix the order in which the groups are appended.
  enum Group { kDockWindows, kToolBars, kOthers, kStatusBars };
  auto groupOf = [](CControlBar* bar) {
    // This test comes first, so a bar for which TkDockSizingOf gives anything counts as a dock
    // window, whatever its class.
    if (TkDockSizingOf(bar)) return kDockWindows;
    if (bar->IsKindOf(RUNTIME_CLASS(CTkToolBar))) return kToolBars;
    if (bar->IsKindOf(RUNTIME_CLASS(CStatusBar))) return kStatusBars;
    return kOthers;
  };
  const UINT fallbacks[] = {IDS_TK_DOCKWINDOW_TITLE, IDS_TK_TOOLBAR_TITLE, IDS_TK_BAR_TITLE,
                            IDS_TK_STATUSBAR_TITLE};
  for (int group = kDockWindows; group <= kStatusBars; ++group) {
    // A separator goes only before the toolbar group, and only when something precedes it. For
    // example, two dock windows and one toolbar give dock, dock, separator, toolbar. Other bars
    // and status bars follow with no separator.
    if (group == kToolBars && ::GetMenuItemCount(menu) > 0)
      ::AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    for (POSITION pos = bars.GetHeadPosition(); pos;) {
      auto* bar = static_cast<CControlBar*>(bars.GetNext(pos));
      // Status bars always take the fallback title and never their window text.
      if (groupOf(bar) == group) append(bar, fallbacks[group], group == kStatusBars);
    }
  }
  // The titles are names: each gets a letter of its own, as items of a menu resource have.
  TkGiveMenuMnemonics(menu);
  int count = ::GetMenuItemCount(menu);
  // A separator with nothing after it is dropped.
  if (count > 0 && (::GetMenuState(menu, count - 1, MF_BYPOSITION) & MF_SEPARATOR))
    ::DeleteMenu(menu, --count, MF_BYPOSITION);
  // With nothing to offer, the menu is freed and null tells OnRButtonDown to show nothing.
  if (count <= 0) {
    ::DestroyMenu(menu);
    return nullptr;
  }
  return menu;
}

// Without TPM_RETURNCMD the call blocks until the menu closes, and the chosen item reaches pOwner
// as WM_COMMAND. TPM_RIGHTBUTTON lets the right button pick items.
void CTkDockBar::TrackBarMenu(HMENU hMenu, CPoint ptScreen, CWnd* pOwner) {
  ::TrackPopupMenu(hMenu, TPM_LEFTALIGN | TPM_RIGHTBUTTON, ptScreen.x, ptScreen.y, 0,
                   pOwner->m_hWnd, nullptr);
}

void CTkDockBar::OnRButtonDown(UINT, CPoint point) {
  CFrameWnd* frame = GetDockSite();
  HMENU menu = BuildBarMenu(frame);
  if (!menu) return;
  // The click point is client-relative and is converted to screen coordinates only after the menu
  // exists. The menu can be destroyed straight after, because tracking has already ended when
  // TrackBarMenu returns.
  ClientToScreen(&point);
  TrackBarMenu(menu, point, frame);
  ::DestroyMenu(menu);
}
