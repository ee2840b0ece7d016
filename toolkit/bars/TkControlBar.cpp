/*
 * Provides the toolkit's control bar, which paints its own borders and gripper, shows a context
 * menu of the frame's bars, and answers the toolkit's rebar and docking messages. Non-client
 * painting goes through a memory DC: DrawBorders draws the edges and shrinks the rectangle, and
 * DrawGripper then draws inside what is left. OnFrameChanged hooks the parent frame and, when it
 * differs, the top-level frame, so that system colour and setting changes reach the bar.
 * Notifications from child controls are reflected to the child first and then sent to the owner.
 * The constructor makes the bar's fonts; OnCreate starts the frame watch and OnDestroy ends it
 * before the base class runs.
 */
#include "toolkit/bars/TkControlBar.h"

#include "framework/app/AfxResource.h"
#include "framework/bars/ReBar.h"
#include "framework/bars/StatusBar.h"
#include "framework/docking/DockBar.h"
#include "framework/frame/FrameWnd.h"
#include "framework/wnd/MessageMap.h"
#include "framework/wnd/WindowDc.h"
#include "resources/ids/ToolkitFrameIds.h"
#include "toolkit/bars/TkToolBar.h"
#include "toolkit/docking/TkDockBar.h"
#include "toolkit/docking/float/TkDockContext.h"
#include "toolkit/docking/window/TkDockWindow.h"
#include "toolkit/core/ToolkitData.h"
#include "toolkit/core/ToolkitHelpers.h"
#include "toolkit/frame/TkFrameWnd.h"
#include "toolkit/gdi/TkMemDC.h"
#include "toolkit/menubar/TkTrackedMenu.h"
#include "toolkit/menus/TkMenuMnemonics.h"

IMPLEMENT_DYNAMIC(CTkControlBar, CControlBar)

namespace {

// Every toolkit file registers both; registering a name twice gives the same number.
const UINT g_barContextMenu = ::RegisterWindowMessageA("TkBarContextMenu");
[[maybe_unused]] const UINT g_trayIconNotify = ::RegisterWindowMessageA("TkTrayIconNotify");

// The framework's doubled border width.
constexpr int kBorder2 = 2;
// Room the gripper takes at the bar's start.
constexpr int kGripper = 7;

// False for a null handle or when the class name cannot be read; the comparison ignores case. The
// buffer holds 31 characters, so a longer class name is cut before it is compared.
bool IsWindowOfClass(HWND hwnd, const char* cls) {
  char name[32] = {};
  return hwnd && ::GetClassNameA(hwnd, name, sizeof name) && lstrcmpiA(name, cls) == 0;
}

bool IsReBarWindow(HWND hwnd) { return IsWindowOfClass(hwnd, REBARCLASSNAMEA); }

// An empty window text falls back to the string resource, so every bar gets a menu item with a
// title.
CString TitleOf(CWnd* bar, UINT fallback) {
  CString text;
  bar->GetWindowText(text);
  return text.IsEmpty() ? TkLoadString(fallback) : text;
}

// A brush is made and deleted on each call. FillRect leaves out the right and bottom edges, so the
// filled area is exactly cx by cy.
void FillSolid(HDC dc, int x, int y, int cx, int cy, COLORREF colour) {
  RECT r = {x, y, x + cx, y + cy};
  HBRUSH brush = ::CreateSolidBrush(colour);
  ::FillRect(dc, &r, brush);
  ::DeleteObject(brush);
}

// A 3-D bar: highlight at top and left, shadow at bottom and right.
void Draw3dBar(HDC dc, int x, int y, int cx, int cy) {
  // The highlight lines stop one pixel short, so the shadow owns both far corners. For example,
  // with cx 3 and cy 10, the top highlight covers x and x+1, and column x+2 is shadow from top to
  // bottom.
  const CTkToolkitData& data = ToolkitData();
  FillSolid(dc, x, y, cx - 1, 1, data.m_clrHighlight);
  FillSolid(dc, x, y, 1, cy - 1, data.m_clrHighlight);
  FillSolid(dc, x + cx - 1, y, 1, cy, data.m_clrShadow);
  FillSolid(dc, x, y + cy - 1, cx, 1, data.m_clrShadow);
}

// A toolbar offers its customising when it is not in a rebar and its control is adjustable.
bool OffersCustomizing(CControlBar* bar) {
  // A null bar offers nothing, so callers may pass whatever was clicked.
  return bar && bar->IsKindOf(RUNTIME_CLASS(CTkToolBar)) && !IsReBarWindow(::GetParent(bar->m_hWnd)) &&
         (bar->GetStyle() & CCS_ADJUSTABLE);
}

// Through the toolkit's tracked menu, as every toolkit popup: a menu still open goes first. The
// command reaches the owner before the caller goes on (the frame lays itself out after it).
void TrackBarMenu(HMENU menu, CPoint point, HWND owner) {
  CTkTrackedMenu tracked(menu);
  UINT command = tracked.TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, point.x, point.y, owner,
                                        FALSE);
  // Zero means the menu was dismissed without a choice, and then nothing is sent.
  if (command) ::SendMessageA(owner, WM_COMMAND, command, 0);
}

}  // namespace

// Null when there is no frame or no item remains. Otherwise the caller owns the menu and must
// destroy it. Each item's ID is the bar's control ID and is checked while the bar is visible.
HMENU BuildBarContextMenu(CFrameWnd* pFrame, CControlBar* pClicked) {
  if (!pFrame) return nullptr;
  HMENU menu = ::CreatePopupMenu();
  CPtrList dockWindows, toolBars, others, statusBars;
  // The menu bar is a toolbar too, but the frame's menu is never hidden from here. Known by name:
  // it lives above the bars.
  const CRuntimeClass* menuBar = CRuntimeClass::FromName("CTkMenuBar");
  for (POSITION pos = pFrame->m_listControlBars.GetHeadPosition(); pos;) {
    auto* bar = static_cast<CControlBar*>(pFrame->m_listControlBars.GetNext(pos));
    // Bars with no window, dock bars, rebars, the windows inside rebars and the menu bar get no
    // item.
    if (!bar->m_hWnd || bar->IsDockBar() || bar->IsKindOf(RUNTIME_CLASS(CReBar)) ||
        IsReBarWindow(bar->m_hWnd) || (menuBar && bar->IsKindOf(menuBar)))
      continue;
    // The first matching class decides a bar's group. A bar that matches none of the four groups
    // gets no item.
    if (bar->IsKindOf(RUNTIME_CLASS(CTkDockWindow)))
      dockWindows.AddTail(bar);
    else if (bar->IsKindOf(RUNTIME_CLASS(CTkToolBar)))
      toolBars.AddTail(bar);
    else if (bar->IsKindOf(RUNTIME_CLASS(CStatusBar)))
      statusBars.AddTail(bar);
    else if (bar->IsKindOf(RUNTIME_CLASS(CTkControlBar)))
      others.AddTail(bar);
  }
  auto add = [menu](CPtrList& list, UINT fallback, bool alwaysFallback) {
    for (POSITION pos = list.GetHeadPosition(); pos;) {
      auto* bar = static_cast<CControlBar*>(list.GetNext(pos));
      // Status bars always take the resource title, whatever their window text is.
      CString title = alwaysFallback ? TkLoadString(fallback) : TitleOf(bar, fallback);
      UINT flags = MF_STRING | (bar->IsVisible() ? MF_CHECKED : MF_UNCHECKED);
      ::AppendMenuA(menu, flags, static_cast<UINT_PTR>(bar->GetDlgCtrlID()),
                    TkMenuTextOfName(title));
    }
  };
  // The sizing docking windows first, set apart from the bars by a separator.
  add(dockWindows, IDS_TK_DOCKWINDOW_TITLE, false);
  // The separator is added only when some docking window was listed.
  if (!dockWindows.IsEmpty()) ::AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
  add(toolBars, IDS_TK_TOOLBAR_TITLE, false);
  add(others, IDS_TK_BAR_TITLE, false);
  add(statusBars, IDS_TK_STATUSBAR_TITLE, true);
  if (OffersCustomizing(pClicked)) {
    ::AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    ::AppendMenuA(menu, MF_STRING, ID_TK_CUSTOMIZE_TOOLBAR, TkLoadString(IDS_TK_CUSTOMIZE));
  }
  // The titles are names: each gets a letter of its own, as items of a menu resource have.
  TkGiveMenuMnemonics(menu);
  // A trailing separator appears when docking windows are listed but nothing follows them; for
  // example, one docking window and no other bars give an item and then a separator, and the
  // separator is removed.
  int count = ::GetMenuItemCount(menu);
  // A separator left at the end has nothing after it.
  if (count > 0 && (::GetMenuState(menu, count - 1, MF_BYPOSITION) & MF_SEPARATOR)) {
    ::DeleteMenu(menu, count - 1, MF_BYPOSITION);
    --count;
  }
  // An empty popup is never returned: the caller gets null and shows nothing.
  if (count == 0) {
    ::DestroyMenu(menu);
    return nullptr;
  }
  return menu;
}

// The hook's own handling runs first. Colour and setting changes are then passed on to the bar,
// but only while the bar still has a window.
LRESULT CTkDockContextWndHook::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = CTkWndHook::WindowProc(message, wParam, lParam);
  if ((message == WM_SYSCOLORCHANGE || message == WM_SETTINGCHANGE) && m_pBar && m_pBar->m_hWnd)
    m_pBar->SendMessage(message, wParam, lParam);
  return result;
}

BEGIN_MESSAGE_MAP(CTkControlBar, CControlBar)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_NCPAINT()
  ON_WM_PAINT()
  ON_WM_WINDOWPOSCHANGING()
  ON_WM_RBUTTONDOWN()
  ON_MESSAGE(TKM_GETBANDSIZE, OnGetBandSize)
  ON_MESSAGE(TKM_BANDCHILDSIZE, OnBandChildSize)
  ON_MESSAGE(TKM_FULLWINDOWDRAG, OnFullWindowDrag)
  ON_MESSAGE(TKM_FLOATDRAGSIZE, OnFloatDragSizeMsg)
  ON_MESSAGE(TKM_FRAMECHANGED, OnFrameChangedMsg)
END_MESSAGE_MAP()

CTkControlBar::CTkControlBar() {
  // Borders are 6 pixels at the sides and 1 at the top and bottom.
  m_cxLeftBorder = 6;
  m_cxRightBorder = 6;
  m_cyTopBorder = 1;
  m_cyBottomBorder = 1;
  m_cxDefaultGap = 2;
  m_nMRUWidth = 32767;
  // The fonts are made here, before any window exists, so they can be used right after
  // construction.
  CreateFonts();
}

CTkControlBar::~CTkControlBar() { DeleteFonts(); }

void CTkControlBar::DeleteFonts() {
  // Each handle is set back to null after deletion, so a second call deletes nothing twice.
  for (HFONT* font : {&m_hFontNormal, &m_hFontVert, &m_hFontBold}) {
    if (*font) ::DeleteObject(*font);
    *font = nullptr;
  }
}

void CTkControlBar::CreateFonts() {
  DeleteFonts();
  HDC screen = ::GetDC(nullptr);
  // The height is 8 points at the screen's DPI, negative to ask for character height. At 96 DPI,
  // MulDiv(8, 96, 72) rounds 10.67 up to 11, giving -11.
  int height = -::MulDiv(8, ::GetDeviceCaps(screen, LOGPIXELSY), 72);
  ::ReleaseDC(nullptr, screen);
  const CTkToolkitData& data = ToolkitData();
  auto make = [height](HFONT from, LONG weight, LONG angle) -> HFONT {
    LOGFONTA lf = {};
    // When the toolkit has no font of this kind, the default GUI font is the template.
    if (!from || !::GetObjectA(from, sizeof lf, &lf))
      ::GetObjectA(::GetStockObject(DEFAULT_GUI_FONT), sizeof lf, &lf);
    if (!from) {
      // Weight and angle are set only on that fallback; a toolkit font keeps its own. An angle of
      // 900 is 90 degrees in GDI's tenths, which gives the vertical font.
      lf.lfWeight = weight;
      lf.lfEscapement = lf.lfOrientation = angle;
    }
    lf.lfHeight = height;
    // The height is always replaced and the width left to GDI, so all three fonts share one size.
    lf.lfWidth = 0;
    return ::CreateFontIndirectA(&lf);
  };
  m_hFontNormal = make(data.m_hFontNormal, FW_NORMAL, 0);
  m_hFontVert = make(data.m_hFontVert, FW_NORMAL, 900);
  m_hFontBold = make(data.m_hFontBold, FW_BOLD, 0);
}

// Empty here; a derived bar paints its client area by overriding it. OnPaint calls it only while
// the bar is visible.
void CTkControlBar::DoPaint(CDC*) {}

// -1 restores the idle prompt; any other value is a string ID shown by the top-level frame.
// Without a frame nothing happens.
void CTkControlBar::SetStatusText(int nHit) {
  CWnd* frame = GetTopLevelFrame();
  if (!frame) return;
  if (nHit == -1)
    frame->SendMessage(WM_POPMESSAGESTRING, AFX_IDS_IDLEMESSAGE);
  else
    frame->SendMessage(WM_SETMESSAGESTRING, static_cast<WPARAM>(nHit));
}

void CTkControlBar::SetBorders(int cxLeft, int cyTop, int cxRight, int cyBottom) {
  CControlBar::SetBorders(cxLeft, cyTop, cxRight, cyBottom);
}

void CTkControlBar::SetBorders(LPCRECT lpRect) {
  // The RECT's four fields carry border widths, not coordinates.
  SetBorders(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom);
}

CRect CTkControlBar::GetBorders() const {
  return CRect(m_cxLeftBorder, m_cyTopBorder, m_cxRightBorder, m_cyBottomBorder);
}

BOOL CTkControlBar::ModifyTkBarStyle(DWORD dwRemove, DWORD dwAdd, BOOL bRedraw) {
  // Bits are removed first, so a bit both removed and added ends up set.
  m_dwTkStyle = (m_dwTkStyle & ~dwRemove) | dwAdd;
  if (m_hWnd) {
    // SWP_FRAMECHANGED makes the window recompute its non-client area, so a change in the
    // gripper's room takes effect.
    SetWindowPos(nullptr, 0, 0, 0, 0,
                 SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    if (bRedraw) Invalidate();
  }
  // A toolkit dock bar holding the bar takes the change as well.
  HWND parent = m_hWnd ? ::GetParent(m_hWnd) : nullptr;
  // Only a dock bar that already has a permanent CWnd object is found, and no temporary object is
  // made.
  CWnd* dock = parent ? CWnd::FromHandlePermanent(parent) : nullptr;
  if (dock && dock->IsKindOf(RUNTIME_CLASS(CTkDockBar))) {
    auto* tkDock = static_cast<CTkDockBar*>(dock);
    tkDock->SetDockBarStyle((tkDock->GetDockBarStyle() & ~dwRemove) | dwAdd);
    if (bRedraw) tkDock->Invalidate();
  }
  // Always TRUE, even when the bar has no window yet.
  return TRUE;
}

void CTkControlBar::SetMenuID(UINT nMenuID, int nSubMenu) {
  // Read by OnRButtonDown: a nonzero ID shows that resource menu in place of the frame's bar menu.
  m_nMenuID = nMenuID;
  m_nSubMenu = nSubMenu;
}

namespace {
bool ParentIs(const CWnd* bar, UINT id) {
  HWND parent = bar->m_hWnd ? ::GetParent(bar->m_hWnd) : nullptr;
  // The docked side is known from the parent's control ID alone.
  return parent && static_cast<UINT>(::GetDlgCtrlID(parent)) == id;
}
}  // namespace

BOOL CTkControlBar::IsLeftDocked() const { return ParentIs(this, AFX_IDW_DOCKBAR_LEFT); }
BOOL CTkControlBar::IsRightDocked() const { return ParentIs(this, AFX_IDW_DOCKBAR_RIGHT); }
BOOL CTkControlBar::IsTopDocked() const { return ParentIs(this, AFX_IDW_DOCKBAR_TOP); }
BOOL CTkControlBar::IsBottomDocked() const { return ParentIs(this, AFX_IDW_DOCKBAR_BOTTOM); }

COLORREF CTkControlBar::GetBackgroundColor() const {
  return ToolkitData().m_bFlatLook ? ToolkitData().m_clrFaceTint : ToolkitData().m_clrFace;
}

BOOL CTkControlBar::GetBandSize(REBARBANDINFOA* pInfo, BOOL bHorz) {
  // Only the child-size bit is added to the mask; the caller's other bits stay as they were.
  if (!pInfo) return FALSE;
  // The fixed, unstretched size is the band's minimum.
  CSize size = CalcFixedLayout(FALSE, bHorz);
  pInfo->fMask |= RBBIM_CHILDSIZE;
  pInfo->cxMinChild = static_cast<UINT>(size.cx);
  pInfo->cyMinChild = static_cast<UINT>(size.cy);
  return TRUE;
}

void CTkControlBar::OnFrameChanged() {
  CWnd* frame = m_hWnd ? GetParentFrame() : nullptr;
  auto* now = frame && frame->IsFrameWnd() ? static_cast<CFrameWnd*>(frame) : nullptr;
  CWnd* top = now ? now->GetTopLevelFrame() : nullptr;
  // The top-level frame is watched only when it is not the parent frame itself, so one window
  // never gets two hooks.
  HWND topWnd = top && top != now ? top->m_hWnd : nullptr;
  // The watch leaves the old frame and follows the bar to its new one.
  if (now == m_pWatchedFrame && m_frameHook.m_hWnd == (now ? now->m_hWnd : nullptr) &&
      m_topFrameHook.m_hWnd == topWnd)
    return;
  // Both hooks are released before new ones are set, so a bar moved to another frame stops
  // watching the old one.
  m_frameHook.HookWindow(static_cast<HWND>(nullptr));
  m_topFrameHook.HookWindow(static_cast<HWND>(nullptr));
  m_pWatchedFrame = now;
  if (now && now->m_hWnd) m_frameHook.HookWindow(now->m_hWnd);
  if (topWnd) m_topFrameHook.HookWindow(topWnd);
}


void CTkControlBar::CalcInsideRect(CRect& rect, BOOL bHorz) const {
  // The borders as every control bar has them (two pixels each), then the gripper's room.
  CControlBar::CalcInsideRect(rect, bHorz);
  // The gripper takes room on the left of a horizontal bar and at the top of a vertical one.
  if (IsGripperShown()) {
    if (bHorz)
      rect.left += kGripper;
    else
      rect.top += kGripper;
  }
}

void CTkControlBar::DrawBorders(CDC* pDC, CRect& rect) {
  DWORD style = m_dwStyle;
  // With no border style, or no DC, nothing is drawn and the rectangle is left as it was.
  if (!(style & CBRS_BORDER_ANY) || !pDC) return;
  HDC dc = pDC->GetSafeHdc();
  const CTkToolkitData& data = ToolkitData();
  // A bar is taken to be in a rebar once a band asked for its size, or when its parent is a rebar
  // window.
  bool inReBar = m_bInReBar || IsReBarWindow(::GetParent(m_hWnd));
  bool isReBar = IsReBarWindow(m_hWnd);
  COLORREF outer = data.m_clrShadow, inner = data.m_clrHighlight;
  // The flat look has no edges, except on rebars.
  if (data.m_bFlatLook && !isReBar) outer = inner = data.m_clrFace;

  if (style & CBRS_BORDER_3D) {
    // The 3-D style gives up the last column and row before any line is drawn.
    rect.right -= 1;
    rect.bottom -= 1;
  }
  auto lines = [&](const CRect& r, COLORREF colour) {
    if (style & CBRS_BORDER_LEFT) FillSolid(dc, r.left, r.top, 1, r.Height(), colour);
    if (style & CBRS_BORDER_TOP) FillSolid(dc, r.left, r.top, r.Width(), 1, colour);
    if (style & CBRS_BORDER_RIGHT) FillSolid(dc, r.right - 1, r.top, 1, r.Height(), colour);
    if (style & CBRS_BORDER_BOTTOM) FillSolid(dc, r.left, r.bottom - 1, r.Width(), 1, colour);
  };
  auto shrink = [&](CRect& r, int by) {
    if (style & CBRS_BORDER_LEFT) r.left += by;
    if (style & CBRS_BORDER_TOP) r.top += by;
    if (style & CBRS_BORDER_RIGHT) r.right -= by;
    if (style & CBRS_BORDER_BOTTOM) r.bottom -= by;
  };
  // Each pass draws only the sides the style names and then moves those sides in by one pixel. The
  // rectangle the caller gets back is the room left for the gripper.
  lines(rect, outer);
  shrink(rect, 1);
  if (style & CBRS_BORDER_3D) {
    lines(rect, inner);
    shrink(rect, 1);
  }
  if (inReBar) {
    // A band draws its own edges: the bar only keeps their room.
    if (!(style & CBRS_BORDER_3D)) shrink(rect, kBorder2 - 1);
    return;
  }
  // The etched second line: dark below and right, light above and left.
  if (style & CBRS_BORDER_RIGHT) FillSolid(dc, --rect.right, rect.top, 1, rect.Height(), outer);
  if (style & CBRS_BORDER_BOTTOM) FillSolid(dc, rect.left, --rect.bottom, rect.Width(), 1, outer);
  if (style & CBRS_BORDER_TOP) FillSolid(dc, rect.left, rect.top++, rect.Width(), 1, inner);
  if (style & CBRS_BORDER_LEFT) FillSolid(dc, rect.left++, rect.top, 1, rect.Height(), inner);
}

void CTkControlBar::DrawGripper(CDC* pDC, const CRect& rect) {
  if (!IsGripperShown() || !pDC) return;
  HDC dc = pDC->GetSafeHdc();
  const CTkToolkitData& data = ToolkitData();
  // A vertical bar has its gripper across the top, a horizontal one down its left side.
  bool across = !(m_dwStyle & CBRS_ORIENT_HORZ) && !IsTopDocked() && !IsBottomDocked();
  int length = across ? rect.Width() : rect.Height();
  int start = across ? rect.left : rect.top;
  int edge = across ? rect.top : rect.left;
  auto bar = [&](int offset, int from, int len, int thick) {
    if (across)
      Draw3dBar(dc, from, edge + offset, len, thick);
    else
      Draw3dBar(dc, edge + offset, from, thick, len);
  };
  if (GetTkBarStyle() & TKBS_DOUBLE_GRIPPER) {
    // Each bar is 3 pixels thick, inset 2 pixels at each end. With a length of 100, a bar covers
    // start+2 to start+97, and the pixel made light is its far shadow corner, at start+97 on the
    // bar's last row.
    for (int offset : {2, 5}) {
      bar(offset, start + 2, length - 4, 3);
      // The last pixel of each bar in the highlight colour.
      if (across)
        ::SetPixel(dc, start + length - 3, edge + offset + 2, data.m_clrHighlight);
      else
        ::SetPixel(dc, edge + offset + 2, start + length - 3, data.m_clrHighlight);
    }
  } else if (data.m_bFlatLook) {
    // A dotted grip of short lines, one every two pixels.
    for (int at = 4; at < length - 9; at += 2) {
      if (across)
        FillSolid(dc, start + at, edge + 2, 1, 3, data.m_clrShadowTint);
      else
        FillSolid(dc, edge + 2, start + at, 3, 1, data.m_clrShadowTint);
    }
  } else {
    // The classic gripper keeps clear of the borders. With side borders of 6 and 6, a gripper
    // across the top starts at start+8 and runs for length-16.
    int borders = across ? m_cxLeftBorder + m_cxRightBorder : m_cyTopBorder + m_cyBottomBorder;
    int from = start + (across ? m_cxLeftBorder : m_cyTopBorder) + 2;
    bar(2, from, length - borders - 4, 3);
  }
}

void CTkControlBar::DrawNonClient() {
  CWindowDC dc(this);
  CRect client, window;
  GetClientRect(&client);
  ClientToScreen(&client);
  GetWindowRect(&window);
  // The client rectangle is moved into window coordinates and then left out of the clip, so only
  // the non-client frame is painted.
  client.OffsetRect(-window.left, -window.top);
  window.OffsetRect(-window.left, -window.top);
  ::ExcludeClipRect(dc.GetSafeHdc(), client.left, client.top, client.right, client.bottom);
  // An empty rectangle would make the memory DC cover the clip box: nothing to draw there.
  if (window.IsRectEmpty()) return;
  CTkMemDC mem(&dc, window, GetBackgroundColor());
  // If the memory DC could not be made, the bar draws straight on the window DC.
  CDC* memDc = mem.IsValid() ? static_cast<CDC*>(&mem) : &dc;
  // DrawBorders shrinks the window rectangle, so the gripper is placed inside the borders.
  DrawBorders(memDc, window);
  DrawGripper(memDc, window);
}

void CTkControlBar::OnNcPaint() { DrawNonClient(); }

void CTkControlBar::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  // An empty client area is skipped, as in DrawNonClient.
  if (client.IsRectEmpty()) return;
  CTkMemDC mem(&dc, client, GetBackgroundColor());
  if (IsVisible()) DoPaint(mem.IsValid() ? static_cast<CDC*>(&mem) : &dc);
}

int CTkControlBar::OnCreate(LPCREATESTRUCT lpcs) {
  if (CControlBar::OnCreate(lpcs) == -1) return -1;
  // The toolkit's bar font is set before the frame watch starts.
  SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(ToolkitData().GetBarFont()));
  OnFrameChanged();
  return 0;
}

void CTkControlBar::OnDestroy() {
  // The hooks are released before the base class runs, so none outlives the window it watches.
  m_frameHook.HookWindow(static_cast<HWND>(nullptr));
  m_topFrameHook.HookWindow(static_cast<HWND>(nullptr));
  m_pWatchedFrame = nullptr;
  CControlBar::OnDestroy();
}

void CTkControlBar::OnWindowPosChanging(WINDOWPOS* lpwndpos) {
  CRect before;
  GetClientRect(&before);
  // The client rectangle is read before default processing, so it holds the size from before the
  // move.
  Default();
  if ((lpwndpos->flags & SWP_NOSIZE) || !(m_dwStyle & CBRS_BORDER_RIGHT)) return;
  CRect window;
  GetWindowRect(&window);
  // The new width is the old client width plus the change in window width. For example, a client
  // 100 wide in a window 104 wide, resized to 120, gives 116. With a strip of 8, columns 92 to 100
  // and 108 to 116 are invalidated.
  int newWidth = before.Width() + (lpwndpos->cx - window.Width());
  if (newWidth == before.Width()) return;
  // The right edge moves: its old and its new strip are painted again.
  int strip = kBorder2 + m_cxRightBorder;
  CRect oldStrip(before.right - strip, before.top, before.right, before.bottom);
  CRect newStrip(newWidth - strip, before.top, newWidth, before.bottom);
  InvalidateRect(&oldStrip);
  InvalidateRect(&newStrip);
}

void CTkControlBar::OnRButtonDown(UINT nFlags, CPoint point) {
  if (!m_bContextMenu) {
    CControlBar::OnRButtonDown(nFlags, point);
    return;
  }
  // TrackPopupMenu takes screen coordinates.
  ClientToScreen(&point);
  if (m_nMenuID) {
    HMENU menu = ::LoadMenuA(AfxGetResourceHandle(), MAKEINTRESOURCEA(m_nMenuID));
    HMENU popup = menu ? ::GetSubMenu(menu, m_nSubMenu) : nullptr;
    CWnd* owner = GetTopLevelParent();
    if (popup && owner) TrackBarMenu(popup, point, owner->m_hWnd);
    // The whole loaded menu is destroyed, and the submenu with it.
    if (menu) ::DestroyMenu(menu);
    return;
  }
  // The dock site comes first; a bar that is not docked falls back to its parent frame.
  CFrameWnd* site = m_pDockSite;
  if (!site) {
    CWnd* frame = GetParentFrame();
    site = frame && frame->IsFrameWnd() ? static_cast<CFrameWnd*>(frame) : nullptr;
  }
  if (!site) return;
  ShowContextMenu(point, site);
  // A command from the menu may show or hide bars, and it is handled before this point, so the
  // frame lays itself out afterwards.
  site->RecalcLayout();
}

void CTkControlBar::ShowContextMenu(CPoint point, CFrameWnd* pFrame) {
  HMENU menu = BuildBarContextMenu(pFrame, this);
  if (!menu) return;
  // The frame learns which toolbar its customise command is for.
  if (OffersCustomizing(this))
    pFrame->SendMessage(g_barContextMenu, reinterpret_cast<WPARAM>(static_cast<CControlBar*>(this)));
  TrackBarMenu(menu, point, pFrame->m_hWnd);
  ::DestroyMenu(menu);
}

void CTkControlBar::EnableDocking(DWORD dwDockStyle) {
  // The toolkit's dock context drags, floats and docks the bar.
  m_dwDockStyle = dwDockStyle;
  // The dock context is made only once; a zero style keeps any context that already exists.
  if (dwDockStyle && !m_pDockContext) m_pDockContext = new CTkDockContext(this);
  // A bar with no owner yet takes its parent as owner.
  if (!m_hWndOwner && m_hWnd) m_hWndOwner = ::GetParent(m_hWnd);
}

LRESULT CTkControlBar::OnGetBandSize(WPARAM wParam, LPARAM lParam) {
  // A band that asks for the size marks the bar as in a rebar, and DrawBorders reads that mark
  // from then on.
  m_bInReBar = TRUE;
  return GetBandSize(reinterpret_cast<REBARBANDINFOA*>(lParam), static_cast<BOOL>(wParam));
}

LRESULT CTkControlBar::OnBandChildSize(WPARAM wParam, LPARAM lParam) {
  OnBandChildSizeChanged(static_cast<BOOL>(wParam), lParam);
  return 0;
}

LRESULT CTkControlBar::OnFullWindowDrag(WPARAM, LPARAM) { return WantsFullWindowDrag(); }

LRESULT CTkControlBar::OnFloatDragSizeMsg(WPARAM, LPARAM lParam) {
  return OnFloatDragSize(reinterpret_cast<SIZE*>(lParam));
}

LRESULT CTkControlBar::OnFrameChangedMsg(WPARAM, LPARAM) {
  OnFrameChanged();
  return 0;
}

HWND CTkControlBar::NotifyingChild(UINT message, WPARAM wParam, LPARAM lParam) const {
  switch (message) {
    case WM_COMMAND:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
      // For WM_COMMAND, the lParam is zero for menus and accelerators, so no child is found.
      return reinterpret_cast<HWND>(lParam);
    case WM_NOTIFY:
      return lParam ? reinterpret_cast<NMHDR*>(lParam)->hwndFrom : nullptr;
    case WM_DRAWITEM:
      return lParam ? reinterpret_cast<DRAWITEMSTRUCT*>(lParam)->hwndItem : nullptr;
    case WM_DELETEITEM:
      return lParam ? reinterpret_cast<DELETEITEMSTRUCT*>(lParam)->hwndItem : nullptr;
    case WM_COMPAREITEM:
      return lParam ? reinterpret_cast<COMPAREITEMSTRUCT*>(lParam)->hwndItem : nullptr;
    case WM_MEASUREITEM:
      // WM_MEASUREITEM carries the control ID; zero means a menu, and no child is looked up.
      return wParam ? ::GetDlgItem(m_hWnd, static_cast<int>(wParam)) : nullptr;
    default:
      return nullptr;
  }
}

LRESULT CTkControlBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_DELETEITEM:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
    case WM_COMPAREITEM:
    case WM_NOTIFY:
    case WM_COMMAND:
      break;
    default:
      // Only the eight notification messages take the route below; everything else goes to the
      // base class unchanged.
      return CControlBar::WindowProc(message, wParam, lParam);
  }
  // The child control handles its own notification first; what it leaves goes to the owner,
  // which carries the bar's commands.
  LRESULT result = 0;
  HWND child = NotifyingChild(message, wParam, lParam);
  // The bar itself is never treated as the child, so a notification is not reflected back to the
  // bar.
  if (child && child != m_hWnd && ReflectLastMsg(child, message, wParam, lParam, &result))
    return result;
  CWnd* owner = GetOwner();
  // An owner that is the bar itself is skipped, which keeps the message from being sent to itself.
  if (owner && owner->m_hWnd && owner->m_hWnd != m_hWnd)
    result = owner->SendMessage(message, wParam, lParam);
  if (message == WM_NOTIFY && lParam) {
    auto* hdr = reinterpret_cast<NMHDR*>(lParam);
    // A tip the owner left empty gets the bar's own text.
    bool emptyTip = (hdr->code == TTN_NEEDTEXTA &&
                     !reinterpret_cast<NMTTDISPINFOA*>(lParam)->lpszText &&
                     !reinterpret_cast<NMTTDISPINFOA*>(lParam)->szText[0]) ||
                    (hdr->code == TTN_NEEDTEXTW &&
                     !reinterpret_cast<NMTTDISPINFOW*>(lParam)->lpszText &&
                     !reinterpret_cast<NMTTDISPINFOW*>(lParam)->szText[0]);
    // The owner's result is dropped here, and the base class handles the tip.
    if (emptyTip) return CControlBar::WindowProc(message, wParam, lParam);
  }
  return result;
}
