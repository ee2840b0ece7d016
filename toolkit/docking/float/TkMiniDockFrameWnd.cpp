/*
 * Floating frame for toolkit bars that replaces the caption of a floating toolbar or menu bar with
 * its own non-client painting and gives toolbars close and, when customisable, expand caption
 * buttons; a floating dock window instead loses the thick frame bit and takes the bar font. Create
 * posts WM_TK_SETUP_CAPTION, whose handler builds the buttons into m_buttons, which the frame
 * owns. The non-client mouse handlers and the idle update change each button's hot, pressed and
 * highlighted bits, then call RepaintCaption. OnNcPaint reads those bits back through
 * DrawCaptionButton. Pressing the expand button opens a CTkExpMenuWnd whose handle is kept in
 * m_hWndExpandPopup until WM_TK_POPUP_CLOSED clears it.
 */
#include "toolkit/docking/float/TkMiniDockFrameWnd.h"

#include <algorithm>

#include "framework/docking/DockContext.h"
#include "framework/gdi/Dc.h"
#include "framework/wnd/MessageMap.h"
#include "framework/wnd/WindowDc.h"
#include "resources/ids/ToolkitDockWndIds.h"
#include "resources/ids/ToolkitFrameIds.h"
#include "toolkit/bars/TkExpMenuWnd.h"
#include "toolkit/bars/TkToolBar.h"
#include "toolkit/core/ToolkitData.h"
#include "toolkit/core/ToolkitHelpers.h"
#include "toolkit/docking/window/TkDockWindow.h"
#include "toolkit/gdi/TkMemDC.h"

IMPLEMENT_DYNCREATE(CTkMiniDockFrameWnd, CMiniDockFrameWnd)

namespace {

[[maybe_unused]] const UINT g_barContextMenu = ::RegisterWindowMessageA("TkBarContextMenu");
[[maybe_unused]] const UINT g_trayIconNotify = ::RegisterWindowMessageA("TkTrayIconNotify");

constexpr DWORD kFourThickFrame = 0x0200;  // a mini frame's thick sizing border
constexpr int kGlyphClose = 2, kGlyphExpand = 3;

// The caption metrics of a floating frame: its buttons and the caption's height.
CSize CaptionButtonSize() {
  return CSize(ToolkitData().m_cxCaptionButton, ToolkitData().m_cyCaptionButton);
}
int FloatCaptionHeight() { return ToolkitData().m_cyFloatCaption; }
// The system's 3D edge thickness, used for insets of both the caption band and the buttons.
CSize EdgeSize() { return CSize(::GetSystemMetrics(SM_CXEDGE), ::GetSystemMetrics(SM_CYEDGE)); }

void FillSolid(HDC dc, const RECT& r, COLORREF colour) {
  HBRUSH brush = ::CreateSolidBrush(colour);
  ::FillRect(dc, &r, brush);
  ::DeleteObject(brush);
}

// Mixes the two colours per channel, giving b a weight of i/64 and a the rest. For example, red
// channels 200 and 100 at i=32 give (200*32+100*32)>>6 = 150. i=0 gives a exactly, while i=63
// gives only 63/64 of b.
COLORREF GradientBand(COLORREF a, COLORREF b, int i) {
  auto mix = [i](int x, int y) { return (x * (64 - i) + y * i) >> 6; };
  return RGB(mix(GetRValue(a), GetRValue(b)), mix(GetGValue(a), GetGValue(b)),
             mix(GetBValue(a), GetBValue(b)));
}

}  // namespace

// The close button sits at the right, one edge width in, and the expand button sits one button
// width further left. In the 3D look the expand button moves 2 pixels right and both shrink by 2
// on every side. For example, a flat look with window 0..100, edge 2 and button 16 gives close
// 82..98 and expand 66..82. A button counts as clipped when its left edge falls within two edge
// widths of the window's left.
CRect TkCaptionButtonRect(const CRect& window, int nKind, bool flatLook, CSize edge, CSize button,
                          bool* pClipped) {
  CRect r;
  if (nKind == CTkCaptionButton::kClose)
    r.right = window.right - edge.cx;
  else
    r.right = window.right - (edge.cx + button.cx) + (flatLook ? 0 : 2);
  r.top = window.top + edge.cy;
  r.bottom = r.top + button.cy - 1;
  r.left = r.right - button.cx;
  if (!flatLook) r.DeflateRect(2, 2);
  if (pClipped) *pClipped = r.left < window.left + 2 * edge.cx;
  return r;
}

// With no rect given, the frame's current screen rect is used, which matches the screen points of
// non-client mouse messages. Each call refreshes m_bClipped, so callers must call GetRect before
// reading that flag.
CRect CTkCaptionButton::GetRect(const CRect* pWindowRect) {
  CRect window;
  if (pWindowRect)
    window = *pWindowRect;
  else
    m_pFrame->GetWindowRect(&window);
  bool clipped = false;
  CRect r = TkCaptionButtonRect(window, m_nKind, CTkMiniDockFrameWnd::GetCaptionLook() == 1,
                                EdgeSize(), CaptionButtonSize(), &clipped);
  m_bClipped = clipped;
  return r;
}

BEGIN_MESSAGE_MAP(CTkMiniDockFrameWnd, CMiniDockFrameWnd)
  ON_WM_NCLBUTTONDOWN()
  ON_WM_NCLBUTTONDBLCLK()
  ON_WM_NCLBUTTONUP()
  ON_WM_NCMOUSEMOVE()
  ON_WM_NCPAINT()
  ON_WM_NCACTIVATE()
  ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
  ON_COMMAND(ID_TK_FLOAT_CUSTOMIZE, OnCustomize)
  ON_MESSAGE(WM_TK_SETUP_CAPTION, OnSetupCaption)
  ON_MESSAGE(WM_TK_POPUP_CLOSED, OnPopupClosed)
END_MESSAGE_MAP()

CTkMiniDockFrameWnd::CTkMiniDockFrameWnd() {
  // Loads the glyph strip as 10-pixel-wide images with magenta as the mask colour. If loading
  // fails, m_hGlyphs stays null and DrawCaptionButton draws no glyphs.
  m_hGlyphs = ::ImageList_LoadImageA(TkResourceModule(), MAKEINTRESOURCEA(IDB_TK_FLOAT_GLYPHS), 10,
                                     1, RGB(255, 0, 255), IMAGE_BITMAP, LR_CREATEDIBSECTION);
}

CTkMiniDockFrameWnd::~CTkMiniDockFrameWnd() {
  // The popup is closed before the buttons are freed, and the image list is released only if it
  // was loaded.
  CTkExpMenuWnd::Close(m_hWndExpandPopup);
  DeleteButtons();
  if (m_hGlyphs) ::ImageList_Destroy(m_hGlyphs);
}

void CTkMiniDockFrameWnd::DeleteButtons() {
  for (POSITION pos = m_buttons.GetHeadPosition(); pos;)
    delete static_cast<CTkCaptionButton*>(m_buttons.GetNext(pos));
  m_buttons.RemoveAll();
  // Cleared so that m_pPressed never points at a freed button.
  m_pPressed = nullptr;
}

// 1 means the flat look and 2 the 3D look. m_nLook keeps the value used at the last setup, so the
// idle update can notice a change.
int CTkMiniDockFrameWnd::GetCaptionLook() { return ToolkitData().m_bFlatLook ? 1 : 2; }

BOOL CTkMiniDockFrameWnd::Create(CWnd* pParent, DWORD dwBarStyle) {
  if (!CMiniDockFrameWnd::Create(pParent, dwBarStyle)) return FALSE;
  // Posted rather than sent, so the caption setup runs after Create has returned.
  PostMessage(WM_TK_SETUP_CAPTION);
  m_wndToolTip.Create(this);
  return TRUE;
}

BOOL CTkMiniDockFrameWnd::IsToolBar(CControlBar* pBar) const {
  // Each of these type tests is false while the frame has no window or the bar is null.
  return m_hWnd && pBar && pBar->IsKindOf(RUNTIME_CLASS(CTkToolBar));
}

BOOL CTkMiniDockFrameWnd::IsMenuBar(CControlBar* pBar) const {
  // Known by name: the menu bar is the toolkit's only bar of that class.
  const CRuntimeClass* menuBar = CRuntimeClass::FromName("CTkMenuBar");
  // FromName gives null when no class of that name is registered, and the test is then false.
  return m_hWnd && pBar && menuBar && pBar->IsKindOf(menuBar);
}

BOOL CTkMiniDockFrameWnd::IsDockWindow(CControlBar* pBar) const {
  return m_hWnd && pBar && pBar->IsKindOf(RUNTIME_CLASS(CTkDockWindow));
}

CControlBar* CTkMiniDockFrameWnd::GetFirstBar() {
  if (!m_hWnd) return nullptr;
  // Index 0 is skipped. The first non-null docked bar from index 1 on is returned, or null when
  // there is none.
  for (INT_PTR i = 1; i < m_wndDockBar.m_arrBars.GetSize(); ++i) {
    CControlBar* bar = m_wndDockBar.GetDockedControlBar(static_cast<int>(i));
    if (bar) return bar;
  }
  return nullptr;
}

CDockContext* CTkMiniDockFrameWnd::GetDockContext(CControlBar* pBar) {
  if (!m_hWnd || !pBar) return nullptr;
  return pBar->m_pDockContext;
}

CTkCaptionButton* CTkMiniDockFrameWnd::FindButton(int nKind) {
  for (POSITION pos = m_buttons.GetHeadPosition(); pos;) {
    auto* button = static_cast<CTkCaptionButton*>(m_buttons.GetNext(pos));
    if (button->m_nKind == nKind) return button;
  }
  return nullptr;
}

// A floating toolbar shows all its buttons; the popup then offers its customising.
BOOL CTkMiniDockFrameWnd::OffersExpandPopup(CControlBar* pBar) {
  // Non-toolbars give null from dynamic_cast, so only a customisable toolkit toolbar offers the
  // popup.
  auto* toolBar = dynamic_cast<CTkToolBar*>(pBar);
  return toolBar && toolBar->AllowsCustomize();
}

// The hidden-buttons popup below the expand button; it tells this frame when it closes.
HWND CTkMiniDockFrameWnd::CreateExpandPopup(const CRect& rcAnchor, CControlBar* pBar) {
  auto* toolBar = dynamic_cast<CTkToolBar*>(pBar);
  if (!toolBar) return nullptr;
  // Passes WM_TK_POPUP_CLOSED so the popup can report its closing back to OnPopupClosed.
  return CTkExpMenuWnd::Open(this, WM_TK_POPUP_CLOSED, rcAnchor, toolBar);
}

// Sent, not posted, so the caption is redrawn at once. A wParam of 1 asks for the whole frame.
void CTkMiniDockFrameWnd::RepaintCaption() { SendMessage(WM_NCPAINT, 1); }

// This can run more than once, for instance from the idle update when the look changes.
// DeleteButtons first keeps the buttons from doubling. A toolbar always gets a close button and
// gets an expand button only when customisable. Menu bars get no caption buttons but still lose
// the system menu.
LRESULT CTkMiniDockFrameWnd::OnSetupCaption(WPARAM, LPARAM) {
  CControlBar* bar = GetFirstBar();
  if (IsDockWindow(bar)) {
    ModifyStyle(kFourThickFrame, 0);
    SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(ToolkitData().GetBarFont()), TRUE);
  } else if (IsMenuBar(bar) || IsToolBar(bar)) {
    if (IsToolBar(bar)) {
      DeleteButtons();
      auto add = [this, bar](int kind) {
        auto* button = new CTkCaptionButton;
        button->m_nKind = kind;
        button->m_pFrame = this;
        button->m_pBar = bar;
        m_buttons.AddTail(button);
      };
      add(CTkCaptionButton::kClose);
      if (OffersExpandPopup(bar)) add(CTkCaptionButton::kExpand);
    }
    // The close button takes the system menu's place.
    ModifyStyle(WS_SYSMENU, 0);
  }
  m_nLook = GetCaptionLook();
  // SWP_FRAMECHANGED makes the changed styles take effect and redraws the frame.
  if (IsWindowVisible()) {
    Invalidate(TRUE);
    SetWindowPos(nullptr, 0, 0, 0, 0,
                 SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_FRAMECHANGED | SWP_SHOWWINDOW);
  }
  return 0;
}

void CTkMiniDockFrameWnd::OnNcPaint() {
  CControlBar* bar = GetFirstBar();
  // Frames holding any other bar are painted by the default handler.
  if (!IsToolBar(bar) && !IsMenuBar(bar)) {
    Default();
    return;
  }
  CWindowDC dc(this);
  CRect window, client;
  GetWindowRect(&window);
  GetClientRect(&client);
  ClientToScreen(&client);
  // Both rects are moved to the window's own origin, since a window DC draws from the window's
  // top-left. The client area is then clipped out so only the frame is painted.
  client.OffsetRect(-window.left, -window.top);
  window.OffsetRect(-window.left, -window.top);
  ::ExcludeClipRect(dc.GetSafeHdc(), client.left, client.top, client.right, client.bottom);
  const CTkToolkitData& data = ToolkitData();
  bool flat = GetCaptionLook() == 1;
  CTkMemDC mem(&dc, window, flat ? data.m_clrFaceTint : ::GetSysColor(COLOR_BTNFACE));
  CDC* pDC = mem.IsValid() ? static_cast<CDC*>(&mem) : &dc;
  HDC hdc = pDC->GetSafeHdc();
  CSize edge = EdgeSize();
  CString title;
  GetWindowText(title);
  // An untitled frame shows the toolbar resource title.
  if (title.IsEmpty()) title = TkLoadString(IDS_TK_TOOLBAR_TITLE);

  CRect band;
  // In the 3D look a raised edge goes round the frame and the band sits edge+1 inside it. With
  // system gradient captions on, the band is 64 strips, strip i covering i*w/64 to (i+1)*w/64. For
  // example, width 100 gives strip 0 pixel 0 and strip 1 pixels 1..2. Narrower bands leave some
  // strips empty, and those are skipped.
  if (!flat) {
    CRect r = window;
    ::DrawEdge(hdc, &r, EDGE_RAISED, BF_RECT);
    r.DeflateRect(edge.cy + 1, edge.cy + 1);
    band = CRect(r.left, r.top, r.right, r.top + FloatCaptionHeight() - (edge.cy + 1));
    BOOL gradient = FALSE;
    ::SystemParametersInfoA(SPI_GETGRADIENTCAPTIONS, 0, &gradient, 0);
    if (gradient) {
      COLORREF a = ::GetSysColor(COLOR_ACTIVECAPTION);
      COLORREF b = ::GetSysColor(COLOR_GRADIENTACTIVECAPTION);
      int width = band.Width();
      for (int i = 0; i < 64; ++i) {
        int from = band.left + ((i * width) >> 6), to = band.left + (((i + 1) * width) >> 6);
        if (to <= from) continue;
        FillSolid(hdc, CRect(from, band.top, to, band.bottom), GradientBand(a, b, i));
      }
    } else {
      FillSolid(hdc, band, ::GetSysColor(COLOR_ACTIVECAPTION));
    }
  } else {
    // In the flat look there are two nested shadow outlines, the four inner corner pixels are set
    // to shadow, and the band is filled with shadow.
    COLORREF shadow = ::GetSysColor(COLOR_BTNSHADOW);
    CRect r = window;
    for (int i = 0; i < 2; ++i) {
      pDC->Draw3dRect(&r, shadow, shadow);
      r.DeflateRect(1, 1);
    }
    for (POINT p : {POINT{r.left, r.top}, POINT{r.right - 1, r.top}, POINT{r.left, r.bottom - 1},
                    POINT{r.right - 1, r.bottom - 1}})
      ::SetPixel(hdc, p.x, p.y, shadow);
    r.DeflateRect(edge.cy - 1, edge.cy - 1);
    band = CRect(r.left, r.top, r.right, r.top + FloatCaptionHeight() - 2 + edge.cy);
    FillSolid(hdc, band, shadow);
  }

  CRect text = band;
  text.left += edge.cx;
  // Each unclipped button takes its width plus one edge from the title's room. GetRect is given
  // the window-relative rect here so that m_bClipped is fresh.
  if (IsToolBar(bar)) {
    for (POSITION pos = m_buttons.GetHeadPosition(); pos;) {
      auto* button = static_cast<CTkCaptionButton*>(m_buttons.GetNext(pos));
      button->GetRect(&window);
      if (!button->m_bClipped) text.right -= CaptionButtonSize().cx + edge.cx;
    }
  }
  HGDIOBJ oldFont = ::SelectObject(hdc, ToolkitData().GetFloatCaptionFont());
  ::SetTextColor(hdc, ::GetSysColor(COLOR_CAPTIONTEXT));
  ::SetBkMode(hdc, TRANSPARENT);
  // The title is drawn only when at least one button width is left, and it is cut with an
  // ellipsis.
  if (text.Width() >= CaptionButtonSize().cx)
    ::DrawTextA(hdc, title, title.GetLength(), &text,
                DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
  ::SelectObject(hdc, oldFont);
  // The buttons are drawn last, over the band.
  if (IsToolBar(bar)) {
    for (POSITION pos = m_buttons.GetHeadPosition(); pos;)
      DrawCaptionButton(pDC, &window, static_cast<CTkCaptionButton*>(m_buttons.GetNext(pos)));
  }
}

// Clipped buttons are not drawn at all. SaveDC and RestoreDC undo whatever the drawing leaves
// selected. m_bHighlighted is rewritten on every draw, so it records whether the last paint showed
// the button bordered or sunken.
void CTkMiniDockFrameWnd::DrawCaptionButton(CDC* pDC, const CRect* pWindowRect,
                                            CTkCaptionButton* pButton) {
  CRect rect = pButton->GetRect(pWindowRect);
  if (pButton->m_bClipped) return;
  HDC hdc = pDC->GetSafeHdc();
  int saved = ::SaveDC(hdc);
  const CTkToolkitData& data = ToolkitData();
  bool flat = GetCaptionLook() == 1;
  // The expand button takes its open look for as long as a popup handle is held.
  bool popupOpen = pButton->m_nKind == CTkCaptionButton::kExpand && m_hWndExpandPopup;
  COLORREF face = ::GetSysColor(flat ? COLOR_BTNSHADOW : COLOR_BTNFACE);
  COLORREF glyph = ::GetSysColor(flat ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT);
  pButton->m_bHighlighted = 0;
  if (flat) {
    // An open popup wins over hover. A hot button uses the half selection colours while pressed
    // and the light ones otherwise.
    if (popupOpen) {
      face = data.m_clrFaceTint;
      glyph = ::GetSysColor(COLOR_MENUTEXT);
    } else if (pButton->m_bHot) {
      face = pButton->m_bPressed ? data.m_clrSelectionHalf : data.m_clrSelectionLight;
      glyph = pButton->m_bPressed ? data.m_clrSelectionHalfText : data.m_clrBtnText;
    }
    FillSolid(hdc, rect, face);
    if (pButton->m_bHot || popupOpen) {
      COLORREF border = popupOpen ? data.m_clrShadowTint : ::GetSysColor(COLOR_HIGHLIGHT);
      pDC->Draw3dRect(&rect, border, border);
      pButton->m_bHighlighted = 1;
    }
  } else {
    FillSolid(hdc, rect, face);
    COLORREF frame = ::GetSysColor(COLOR_WINDOWFRAME), btnFace = ::GetSysColor(COLOR_BTNFACE);
    COLORREF shadow = ::GetSysColor(COLOR_BTNSHADOW), light = ::GetSysColor(COLOR_BTNHIGHLIGHT);
    CRect outer = rect;
    outer.InflateRect(1, 1);
    // Pressed or popup-open buttons are sunken, with the dark colour on the outer top-left; all
    // others are raised.
    if (pButton->m_bPressed || popupOpen) {
      pDC->Draw3dRect(&outer, frame, btnFace);
      pDC->Draw3dRect(&rect, shadow, light);
      pButton->m_bHighlighted = 1;
    } else {
      pDC->Draw3dRect(&outer, btnFace, frame);
      pDC->Draw3dRect(&rect, light, shadow);
    }
  }
  if (m_hGlyphs) {
    // Centres the 10x10 glyph. A button 14 wide gives dx 2, and sizes under 11 give no offset.
    // DSS_MONO paints the glyph in the brush colour. ImageList_GetIcon makes a new icon, so it is
    // destroyed after drawing.
    int dx = rect.Width() < 11 ? 0 : (rect.Width() - 10) / 2;
    int dy = rect.Height() < 11 ? 0 : (rect.Height() - 10) / 2;
    HICON icon = ::ImageList_GetIcon(
        m_hGlyphs, pButton->m_nKind == CTkCaptionButton::kClose ? kGlyphClose : kGlyphExpand,
        ILD_NORMAL);
    HBRUSH brush = ::CreateSolidBrush(glyph);
    ::DrawStateA(hdc, brush, nullptr, reinterpret_cast<LPARAM>(icon), 0, rect.left + dx,
                 rect.top + dy, 10, 10, DST_ICON | DSS_MONO);
    ::DeleteObject(brush);
    if (icon) ::DestroyIcon(icon);
  }
  ::RestoreDC(hdc, saved);
}

void CTkMiniDockFrameWnd::OnNcLButtonDown(UINT nHitTest, CPoint point) {
  CControlBar* bar = GetFirstBar();
  // A caption press first updates the buttons: the one under the point becomes pressed and the
  // others are reset. An open popup is closed when the expand button is left normal. If a button
  // took the press, nothing else happens. Otherwise the top-level parent is activated and, unless
  // the frame holds several bars, a drag starts.
  if (nHitTest == HTCAPTION) {
    m_pPressed = nullptr;
    bool changed = false;
    for (POSITION pos = m_buttons.GetHeadPosition(); pos;) {
      auto* button = static_cast<CTkCaptionButton*>(m_buttons.GetNext(pos));
      if (!button->GetRect().PtInRect(point)) {
        if (!button->IsNormal()) {
          button->Reset();
          changed = true;
        }
      } else if (!button->m_bPressed || button->m_bHot) {
        button->m_bPressed = 1;
        m_pPressed = button;
        changed = true;
      }
      if (button->m_nKind == CTkCaptionButton::kExpand && button->IsNormal() &&
          CTkExpMenuWnd::FromOpenWindow(m_hWndExpandPopup))
        ::SendMessageA(m_hWndExpandPopup, WM_CLOSE, 0, 0);
    }
    if (changed) RepaintCaption();
    if (m_pPressed) return;
    CWnd* top = GetTopLevelParent();
    if (top && top->m_hWnd) ::SetActiveWindow(top->m_hWnd);
    if (!(m_wndDockBar.m_dwStyle & CBRS_FLOAT_MULTI)) {
      CDockContext* context = GetDockContext(bar);
      if (context) {
        context->StartDrag(point);
        if (bar && ::IsWindow(bar->m_hWnd)) bar->SetFocus();
      }
    }
    return;
  }
  // Sizing border hits start the dock context's resize only for dock windows; every other hit goes
  // to the base.
  if (nHitTest >= HTLEFT && nHitTest <= HTBOTTOMRIGHT) {
    CWnd* top = GetTopLevelParent();
    if (top && top->m_hWnd) ::SetActiveWindow(top->m_hWnd);
    CDockContext* context = GetDockContext(bar);
    if (IsDockWindow(bar) && context) {
      context->StartResize(static_cast<int>(nHitTest), point);
      return;
    }
  }
  CMiniDockFrameWnd::OnNcLButtonDown(nHitTest, point);
}

void CTkMiniDockFrameWnd::OnNcLButtonUp(UINT nHitTest, CPoint point) {
  CControlBar* bar = GetFirstBar();
  // Button releases count only for a single floating toolbar, and only on a button that was
  // pressed and is not clipped. The base handler runs in every case.
  if (nHitTest == HTCAPTION && !(m_wndDockBar.m_dwStyle & CBRS_FLOAT_MULTI) && IsToolBar(bar)) {
    bool changed = false;
    for (POSITION pos = m_buttons.GetHeadPosition(); pos;) {
      auto* button = static_cast<CTkCaptionButton*>(m_buttons.GetNext(pos));
      CRect rect = button->GetRect();
      if (!rect.PtInRect(point) || !button->m_bPressed || button->m_bClipped) continue;
      changed = true;
      if (button->m_nKind == CTkCaptionButton::kClose) {
        // WM_CLOSE is posted so that it runs after this handler has finished with the buttons.
        PostMessage(WM_CLOSE);
        button->Reset();
        m_pPressed = nullptr;
      } else if (!m_hWndExpandPopup) {
        CRect anchor = rect;
        // In the flat look the anchor is trimmed by a few pixels before the popup is placed under
        // it.
        if (GetCaptionLook() == 1) {
          anchor.left -= 2;
          anchor.right -= 3;
          anchor.bottom -= 1;
        }
        m_hWndExpandPopup = CreateExpandPopup(anchor, bar);
        // Left hot rather than pressed; while the popup is open its look comes from the popupOpen
        // branch.
        button->m_bHot = 1;
        button->m_bPressed = 0;
      }
    }
    if (changed) RepaintCaption();
  }
  CMiniDockFrameWnd::OnNcLButtonUp(nHitTest, point);
}

void CTkMiniDockFrameWnd::OnNcMouseMove(UINT nHitTest, CPoint point) {
  // While the popup is open, button states are frozen. The left button's state comes from
  // GetKeyState.
  if (!m_hWndExpandPopup) {
    bool down = ::GetKeyState(VK_LBUTTON) < 0;
    bool changed = false, over = false;
    for (POSITION pos = m_buttons.GetHeadPosition(); pos;) {
      auto* button = static_cast<CTkCaptionButton*>(m_buttons.GetNext(pos));
      if (!button->GetRect().PtInRect(point)) {
        if (!button->IsNormal()) {
          button->Reset();
          changed = true;
        }
        continue;
      }
      over = true;
      // The first matching branch wins. A button entered with the left button held, that is not
      // the pressed one and is not normal, is reset. A release over a pressed button unpresses it.
      // A held button over an unpressed one presses it. Otherwise the first hover makes it hot and
      // shows its tip.
      if (down && button != m_pPressed && !button->IsNormal()) {
        button->Reset();
        changed = true;
      } else if (!down && button->m_bPressed) {
        button->m_bPressed = 0;
        changed = true;
      } else if (down && !button->m_bPressed) {
        button->m_bPressed = 1;
        changed = true;
      } else if (!button->m_bHot) {
        button->m_bHot = 1;
        changed = true;
        ShowButtonTip(point.x, point.y, button->m_nKind == CTkCaptionButton::kClose);
      }
    }
    if (changed) RepaintCaption();
    // The tip is hidden once the cursor is over no button.
    if (!over && m_wndToolTip.m_hWnd && m_wndToolTip.IsWindowVisible()) m_wndToolTip.Pop();
  }
  CMiniDockFrameWnd::OnNcMouseMove(nHitTest, point);
}

void CTkMiniDockFrameWnd::ShowButtonTip(int x, int y, BOOL bClose) {
  CControlBar* bar = GetFirstBar();
  // Needs a bar with CBRS_TOOLTIPS and a tooltip window. The single tool for this frame is
  // replaced by the close or expand text, then a WM_MOUSEMOVE at the point is relayed so the
  // tooltip sees the cursor over its tool.
  if (!bar || !(bar->m_dwStyle & CBRS_TOOLTIPS) || !m_wndToolTip.m_hWnd) return;
  m_wndToolTip.Pop();
  if (m_wndToolTip.GetToolCount() > 0) {
    m_wndToolTip.DelTool(this);
    m_wndToolTip.Activate(FALSE);
  }
  m_wndToolTip.AddTool(this, TkLoadString(bClose ? IDS_TK_FLOAT_CLOSE : IDS_TK_FLOAT_EXPAND));
  m_wndToolTip.Activate(TRUE);
  MSG msg = {};
  msg.hwnd = m_hWnd;
  msg.message = WM_MOUSEMOVE;
  msg.lParam = MAKELPARAM(x, y);
  msg.pt = CPoint(x, y);
  m_wndToolTip.RelayEvent(&msg);
}

void CTkMiniDockFrameWnd::OnNcLButtonDblClk(UINT nHitTest, CPoint) {
  if (nHitTest != HTCAPTION) return;
  CWnd* top = GetTopLevelParent();
  if (top && top->m_hWnd) ::SetActiveWindow(top->m_hWnd);
  // The top-level parent is activated even for multi-bar frames, but only a single-bar frame
  // toggles docking.
  if (m_wndDockBar.m_dwStyle & CBRS_FLOAT_MULTI) return;
  CDockContext* context = GetDockContext(GetFirstBar());
  if (context) context->ToggleDocking();
}

BOOL CTkMiniDockFrameWnd::OnNcActivate(BOOL bActive) {
  // The default drawing of the caption is kept off the screen; the caption is drawn right
  // after, in the active colours.
  DWORD style = GetStyle();
  ::SetWindowLongPtrA(m_hWnd, GWL_STYLE, style & ~WS_VISIBLE);
  DefWindowProc(WM_NCACTIVATE, bActive, 0);
  ::SetWindowLongPtrA(m_hWnd, GWL_STYLE, style);
  // Kept before the repaint so that OnNcPaint draws the new state. TRUE lets the activation change
  // go ahead.
  m_bActive = bActive;
  SendMessage(WM_NCPAINT, 1);
  return TRUE;
}

LRESULT CTkMiniDockFrameWnd::OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam) {
  CMiniDockFrameWnd::OnIdleUpdateCmdUI(wParam, lParam);
  // A zero m_nLook means setup has not run yet, so no rebuild is forced before it.
  if (m_nLook && m_nLook != GetCaptionLook()) OnSetupCaption(0, 0);
  CPoint cursor;
  CRect window;
  GetWindowRect(&window);
  // Once the cursor is outside the frame, no non-client mouse move arrives to clear the buttons,
  // so the idle update resets any hot or highlighted one. This is held back while a popup is open.
  if (::GetCursorPos(&cursor) && !window.PtInRect(cursor) && !m_hWndExpandPopup) {
    bool changed = false;
    for (POSITION pos = m_buttons.GetHeadPosition(); pos;) {
      auto* button = static_cast<CTkCaptionButton*>(m_buttons.GetNext(pos));
      if (button->m_bHighlighted || button->m_bHot) {
        button->Reset();
        changed = true;
      }
    }
    if (changed) RepaintCaption();
  }
  return 0;
}

LRESULT CTkMiniDockFrameWnd::OnPopupClosed(WPARAM, LPARAM) {
  bool changed = false;
  for (POSITION pos = m_buttons.GetHeadPosition(); pos;) {
    auto* button = static_cast<CTkCaptionButton*>(m_buttons.GetNext(pos));
    // The expand button was drawn highlighted while the popup was open, so resetting highlighted
    // buttons returns it to normal.
    if (button->m_bHighlighted) {
      button->Reset();
      changed = true;
    }
  }
  // Posted once the popup and its window are gone; it has freed itself.
  m_hWndExpandPopup = nullptr;
  m_pPressed = nullptr;
  if (changed) RepaintCaption();
  return 0;
}

void CTkMiniDockFrameWnd::OnCustomize() {
  CTkCaptionButton* expand = FindButton(CTkCaptionButton::kExpand);
  // The expand button is reset before the toolbar is sent TB_CUSTOMIZE.
  if (expand) expand->Reset();
  CControlBar* bar = GetFirstBar();
  if (IsToolBar(bar)) bar->SendMessage(TB_CUSTOMIZE);
}
