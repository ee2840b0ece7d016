/*
 * Attaches a hook object to every menu window the thread creates and deletes it when that window
 * goes, through a thread-wide CBT hook installed while the program's statics are made. A window's
 * menu reaches its hook through TkPendingMenu, which the hook's constructor takes; when the window
 * comes first, its hook is left waiting in TkPendingMenuHook. The first live hook saves the
 * system's menu animation and drop-shadow settings and changes them, and the last one puts them
 * back. Each hook then works on its window's messages: it strips the frame in the flat look,
 * captures the screen under the popup for the toolkit's own shadows before Windows XP, posts
 * shadow steps after paints, and has items set again when the frame is drawn.
 */
#include "toolkit/menus/TkMenuPopupHook.h"

#include <algorithm>
#include <cstring>

#include "framework/gdi/Dc.h"
#include "toolkit/core/ToolkitData.h"
#include "toolkit/gdi/TkMemDC.h"
#include "toolkit/menus/TkCoolMenu.h"
#include "toolkit/menus/TkMenuItemData.h"
#include "toolkit/menus/TkMenuShared.h"
#include "toolkit/popups/TkPopupShadow.h"
#include "toolkit/services/OSVersion.h"

IMPLEMENT_DYNAMIC(CTkMenuPopupHook, CTkWndHook)

namespace {

// The toolkit's shadow windows, shown at once; the hook shows them again after each repaint and
// deletes them with the popup.
class CTkPopupMenuShadow : public CTkMenuShadow {
 public:
  explicit CTkPopupMenuShadow(HWND hPopup) : m_shadow(hPopup, TRUE, FALSE) {}
  void Show() override { m_shadow.Show(); }

 private:
  CTkPopupShadow m_shadow;
};

CTkMenuShadow* MakePopupMenuShadow(HWND hPopup) { return new CTkPopupMenuShadow(hPopup); }

// TkSetMenuShadowFactory replaces it; a null factory brings this one back.
TkMenuShadowFactory g_shadowFactory = MakePopupMenuShadow;

// The system settings the first menu window changes and the last one puts back.
struct PopupSettings {
  // Live hooks: the constructor that finds 0 saves and changes the settings, and the destructor
  // that brings the count back to 0 restores them.
  int nHooks = 0;
  BOOL bSavedAnimation = FALSE;
  BOOL bSavedDropShadow = FALSE;
  // Worked out again each time the count rises from 0; drop shadows are only set and restored when
  // it is true.
  BOOL bXPOrLater = FALSE;
};
PopupSettings g_settings;

HHOOK g_hCbtHook = nullptr;
// The thread the hook was installed for; 0 when none is installed.
DWORD g_dwCbtThread = 0;
// Above 0 while MenuCbtProc is working, so a CBT call arriving meanwhile is only passed on.
int g_nCbtNesting = 0;

// The class name of the system's menu windows.
constexpr char kMenuClass[] = "#32768";

// Chevron clicks are left to the menu when the toolkit data's m_bWin95 or m_bWinNT4 is set.
BOOL NoChevronClicks() {
  const CTkToolkitData& data = ToolkitData();
  return data.m_bWin95 || data.m_bWinNT4;
}

BOOL IsMenuWindow(HWND hWnd) {
  char name[128] = {};
  ::GetClassNameA(hWnd, name, sizeof name);
  return std::strcmp(name, kMenuClass) == 0;
}

LRESULT CALLBACK MenuCbtProc(int nCode, WPARAM wParam, LPARAM lParam) {
  // Negative codes go straight to the next hook, as the system's hook rules require.
  if (nCode < 0 || g_nCbtNesting != 0) return ::CallNextHookEx(g_hCbtHook, nCode, wParam, lParam);
  ++g_nCbtNesting;
  LRESULT result = 0;
  auto hWnd = reinterpret_cast<HWND>(wParam);
  std::vector<CTkMenuPopupHook*>& hooks = TkMenuPopupHooks();
  if (nCode == HCBT_CREATEWND) {
    // On creation the next hook runs first and the window is hooked after; on destruction the hook
    // is deleted first and the next hook runs after.
    result = ::CallNextHookEx(g_hCbtHook, nCode, wParam, lParam);
    if (IsMenuWindow(hWnd)) {
      auto* hook = new CTkMenuPopupHook;
      hook->HookWindow(hWnd);
      hooks.push_back(hook);
      // A menu window made before its menu was announced waits for the announcement.
      TkPendingMenuHook() = hook->m_hMenu ? nullptr : hook;
    }
  } else if (nCode == HCBT_DESTROYWND) {
    // A menu window with no hook in the list is let go untouched.
    if (!hooks.empty() && IsMenuWindow(hWnd)) {
      auto it = std::find_if(hooks.begin(), hooks.end(),
                             [hWnd](CTkMenuPopupHook* h) { return h->m_hWnd == hWnd; });
      if (it != hooks.end()) {
        CTkMenuPopupHook* hook = *it;
        hooks.erase(it);
        // Cleared so the pending pointer never outlives its hook.
        if (TkPendingMenuHook() == hook) TkPendingMenuHook() = nullptr;
        delete hook;
      }
    }
    result = ::CallNextHookEx(g_hCbtHook, nCode, wParam, lParam);
  } else {
    result = ::CallNextHookEx(g_hCbtHook, nCode, wParam, lParam);
  }
  --g_nCbtNesting;
  return result;
}

// The hook lives as long as the program: made for the thread that starts it.
struct CbtHookOwner {
  // Made during static initialisation, so the hook belongs to the thread that runs it.
  CbtHookOwner() { TkInstallMenuCbtHook(); }
  ~CbtHookOwner() { TkRemoveMenuCbtHook(); }
};
CbtHookOwner g_cbtHookOwner;

}  // namespace

void TkSetMenuShadowFactory(TkMenuShadowFactory factory) {
  g_shadowFactory = factory ? factory : MakePopupMenuShadow;
}

std::vector<CTkMenuPopupHook*>& TkMenuPopupHooks() {
  // Made on first use, so it exists even when asked for during another static's initialisation.
  static std::vector<CTkMenuPopupHook*> hooks;
  return hooks;
}

CTkMenuPopupHook* TkFindMenuPopupHook(HWND hPopup) {
  for (CTkMenuPopupHook* hook : TkMenuPopupHooks()) {
    if (hook->m_hWnd == hPopup) return hook;
  }
  return nullptr;
}

HMENU& TkPendingMenu() {
  // Set before a menu window is made; the next hook constructed takes it and clears it.
  static HMENU hMenu = nullptr;
  return hMenu;
}

CTkMenuPopupHook*& TkPendingMenuHook() {
  static CTkMenuPopupHook* hook = nullptr;
  return hook;
}

void TkCloseHookedMenus() {
  for (CTkMenuPopupHook* hook : TkMenuPopupHooks()) {
    // Posted, so each window closes only when its queue reaches the message, not during this call.
    if (hook->m_hWnd) ::PostMessageA(hook->m_hWnd, WM_CLOSE, 0, 0);
  }
}

BOOL TkInstallMenuCbtHook() {
  DWORD thread = ::GetCurrentThreadId();
  // TRUE when already installed for this thread, FALSE when another thread holds it: one thread's
  // menus are watched at a time.
  if (g_hCbtHook && g_dwCbtThread == thread) return TRUE;
  if (g_hCbtHook) return FALSE;  // another thread owns the menus
  g_hCbtHook = ::SetWindowsHookExA(WH_CBT, MenuCbtProc, nullptr, thread);
  // Stays 0 when installing fails.
  g_dwCbtThread = g_hCbtHook ? thread : 0;
  return g_hCbtHook != nullptr;
}

void TkRemoveMenuCbtHook() {
  // Removed whichever thread calls.
  if (g_hCbtHook) ::UnhookWindowsHookEx(g_hCbtHook);
  g_hCbtHook = nullptr;
  g_dwCbtThread = 0;
}

BOOL TkIsMenuCbtHookInstalled() { return g_hCbtHook != nullptr; }

TkMenuPopupSettings TkGetMenuPopupSettings() {
  return {g_settings.nHooks, g_settings.bSavedAnimation, g_settings.bSavedDropShadow,
          g_settings.bXPOrLater};
}

// --- the hook ---

CTkMenuPopupHook::CTkMenuPopupHook() {
  // Only the first live hook saves and changes the system settings.
  if (g_settings.nHooks == 0) {
    // The toolkit draws menus at once: an animated menu would show its frame before its items.
    ::SystemParametersInfoA(SPI_GETMENUANIMATION, 0, &g_settings.bSavedAnimation, 0);
    ::SystemParametersInfoA(SPI_SETMENUANIMATION, 0, nullptr, 0);
    g_settings.bXPOrLater = !TkIsBeforeWindowsXP(*GetOSVersionInfo());
    ::SystemParametersInfoA(SPI_GETDROPSHADOW, 0, &g_settings.bSavedDropShadow, 0);
    // Drop shadows follow the toolkit's choice only from Windows XP on; before it, OwnShadows has
    // the toolkit draw its own.
    if (g_settings.bXPOrLater) {
      ::SystemParametersInfoA(SPI_SETDROPSHADOW, 0,
                              reinterpret_cast<void*>(static_cast<INT_PTR>(ToolkitData().m_bMenuShadows)),
                              0);
    }
  }
  ++g_settings.nHooks;
  // A popup still open when the toolkit starts tracking another is closed first.
  TkMenuState().pfnCloseWatchedPopups = TkCloseHookedMenus;
  // Taken and cleared at once, so the next menu window doesn't get the same menu.
  m_hMenu = TkPendingMenu();
  TkPendingMenu() = nullptr;
}

CTkMenuPopupHook::~CTkMenuPopupHook() {
  // The last hook to go puts back what the first one saved, drop shadow first, then animation.
  if (--g_settings.nHooks == 0) {
    if (g_settings.bXPOrLater) {
      ::SystemParametersInfoA(SPI_SETDROPSHADOW, 0,
                              reinterpret_cast<void*>(static_cast<INT_PTR>(g_settings.bSavedDropShadow)),
                              0);
    }
    ::SystemParametersInfoA(SPI_SETMENUANIMATION, 0,
                            reinterpret_cast<void*>(static_cast<INT_PTR>(g_settings.bSavedAnimation)),
                            0);
  }
  // The background was made on the screen DC, so it goes before that DC is given back.
  DropShadow();
  if (m_pScreenDC) {
    // Detached first so the handle goes back through ReleaseDC, as a GetDC handle needs, and not
    // through the object's own cleanup.
    HDC hdc = m_pScreenDC->Detach();
    if (hdc) ::ReleaseDC(nullptr, hdc);
    delete m_pScreenDC;
    m_pScreenDC = nullptr;
  }
  // Unhooked only while still on a window.
  if (m_hWnd) HookWindow(static_cast<HWND>(nullptr));
}

void CTkMenuPopupHook::SetMenu(HMENU hMenu) {
  m_hMenu = hMenu;
  if (ToolkitData().m_bFlatLook) StripFrame();
}

// Before Windows XP only, with menu shadows on, and only while the owner, if there is one, is in
// its menu loop.
BOOL CTkMenuPopupHook::OwnShadows() const {
  return ToolkitData().m_bMenuShadows && TkIsBeforeWindowsXP(*GetOSVersionInfo()) &&
         (!m_pOwner || m_pOwner->IsMenuLoop());
}

void CTkMenuPopupHook::DropShadow() {
  delete m_pShadow;
  m_pShadow = nullptr;
  // The next shadow step is skipped.
  m_bSkipShadow = 1;
  if (m_pBackground) {
    // The captured screen is only dropped, never painted back.
    m_pBackground->Discard();
    delete m_pBackground;
    m_pBackground = nullptr;
  }
}

void CTkMenuPopupHook::StripFrame() {
  if (!m_hWnd || !::IsWindow(m_hWnd)) return;
  LONG_PTR style = ::GetWindowLongPtrA(m_hWnd, GWL_STYLE);
  LONG_PTR exStyle = ::GetWindowLongPtrA(m_hWnd, GWL_EXSTYLE);
  LONG_PTR newStyle = style & ~static_cast<LONG_PTR>(WS_BORDER | WS_DLGFRAME | WS_THICKFRAME);
  LONG_PTR newEx = exStyle & ~static_cast<LONG_PTR>(WS_EX_STATICEDGE | WS_EX_WINDOWEDGE |
                                                    WS_EX_DLGMODALFRAME);
  // Nothing to remove: returning here also ends the round the SetWindowPos below starts, since its
  // WM_WINDOWPOSCHANGED calls back in.
  if (newStyle == style && newEx == exStyle) return;
  ::SetWindowLongPtrA(m_hWnd, GWL_STYLE, newStyle);
  ::SetWindowLongPtrA(m_hWnd, GWL_EXSTYLE, newEx);
  ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

void CTkMenuPopupHook::CaptureBackground() {
  RECT rc;
  if (m_hWnd && ::GetWindowRect(m_hWnd, &rc)) CaptureBackground(rc);
}

void CTkMenuPopupHook::CaptureBackground(const RECT& rcWindow) {
  // The screen DC is got once and kept until the destructor.
  if (!m_pScreenDC) {
    m_pScreenDC = new CDC;
    m_pScreenDC->Attach(::GetDC(nullptr));
  }
  if (!m_pScreenDC->m_hDC) return;
  CRect rect(rcWindow);
  // Grown by the shadow depth to hold the strips right of and below the window; for example, a
  // depth of 4 makes a 100 by 200 window capture 104 by 204.
  rect.right += kTkMenuShadowDepth;
  rect.bottom += kTkMenuShadowDepth;
  delete m_pBackground;
  m_pBackground = new CTkMemDC(m_pScreenDC, rect, static_cast<COLORREF>(-1));
  // On failure no background is kept, so the next WM_WINDOWPOSCHANGED tries again.
  if (!m_pBackground->IsValid()) {
    delete m_pBackground;
    m_pBackground = nullptr;
    return;
  }
  ::BitBlt(m_pBackground->m_hDC, 0, 0, rect.Width(), rect.Height(), m_pScreenDC->m_hDC,
           rect.left, rect.top, SRCCOPY);
}

void CTkMenuPopupHook::OnWindowPosChanged(const WINDOWPOS* pPos) {
  if (ToolkitData().m_bFlatLook) StripFrame();
  // Captured once: while a background is held, later moves and sizes capture nothing.
  if (!pPos || !OwnShadows() || m_pBackground) return;
  if ((pPos->flags & SWP_NOSIZE) && (pPos->flags & SWP_NOMOVE)) return;
  RECT now = {};
  ::GetWindowRect(m_hWnd, &now);
  RECT rc = now;
  // The rect is where the window is going, taking WINDOWPOS's position and size where they change
  // and the current ones elsewhere. Example: now (100,50)-(300,250) with x 120, y 60, cx 150, cy
  // 100 gives (120,60)-(270,160).
  if (!(pPos->flags & SWP_NOMOVE)) {
    ::OffsetRect(&rc, pPos->x - now.left, pPos->y - now.top);
  }
  if (!(pPos->flags & SWP_NOSIZE)) {
    rc.right = rc.left + pPos->cx;
    rc.bottom = rc.top + pPos->cy;
  }
  CaptureBackground(rc);
}

void CTkMenuPopupHook::OnShadowStep() {
  if (!OwnShadows()) return;
  // The first step after DropShadow is skipped.
  if (m_bSkipShadow) {
    m_bSkipShadow = 0;
    return;
  }
  if (!TkIsBeforeWindowsXP(*GetOSVersionInfo())) return;
  if (!m_pShadow) {
    // The first step makes the shadow, which shows itself; later steps show it again.
    m_pShadow = g_shadowFactory(m_hWnd);
  } else {
    m_pShadow->Show();
  }
}

void CTkMenuPopupHook::Remeasure() {
  if (!m_hMenu || !::IsMenu(m_hMenu)) return;
  int count = ::GetMenuItemCount(m_hMenu);
  for (int pos = 0; pos < count; ++pos) {
    char text[257] = {};
    MENUITEMINFOA info = {};
    info.cbSize = sizeof info;
    info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID | MIIM_SUBMENU | MIIM_STRING;
    info.dwTypeData = text;
    info.cch = 256;
    if (!::GetMenuItemInfoA(m_hMenu, static_cast<UINT>(pos), TRUE, &info)) continue;
    // Separators are written back without a string.
    if (info.fType & MFT_SEPARATOR) info.fMask &= ~MIIM_STRING;
    // Pointed at the buffer again before the item is set back as it was read.
    info.dwTypeData = text;
    ::SetMenuItemInfoA(m_hMenu, static_cast<UINT>(pos), TRUE, &info);
  }
}

LRESULT CTkMenuPopupHook::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // A click on the selected chevron expands the popup where it is instead of closing it.
  // Wine's menus take the mouse in their own loop: these messages never reach the window
  // there, and the chevron item is chosen like any other item (the tracked menu then opens
  // the popup again expanded).
  const BOOL bMouse = message == WM_LBUTTONDOWN || message == WM_LBUTTONUP ||
                      (message >= WM_TK_MN_FIRSTMOUSE && message <= WM_TK_MN_LASTMOUSE);
  // Only while the chevron is selected and the cursor is inside the popup's client area.
  if (bMouse && TkMenuState().bChevronSelected) {
    POINT pt;
    ::GetCursorPos(&pt);
    ::ScreenToClient(m_hWnd, &pt);
    RECT client;
    ::GetClientRect(m_hWnd, &client);
    if (::PtInRect(&client, pt) && !NoChevronClicks() && m_pOwner && m_pOwner->m_hWnd) {
      ::SendMessageA(m_pOwner->m_hWnd, WM_COMMAND, ID_TK_MENU_CHEVRON, 0);
      // The menu itself never sees the click.
      message = WM_NULL;
    }
  }
  // Kept before the message is handled: handling it may destroy the window and delete this hook,
  // after which no member can be read.
  HWND hWnd = m_hWnd;
  LRESULT result = CTkWndHook::WindowProc(message, wParam, lParam);
  // The window may have gone with the message (and this hook with it).
  if (!::IsWindow(hWnd) || TkFindMenuPopupHook(hWnd) != this || !m_hMenu) return result;

  const BOOL bFlat = ToolkitData().m_bFlatLook;
  switch (message) {
    case WM_WINDOWPOSCHANGED:
      OnWindowPosChanged(reinterpret_cast<const WINDOWPOS*>(lParam));
      break;
    case WM_PAINT:
    case WM_NCPAINT:
    case WM_TK_MN_SIZEWINDOW:  // Wine never sends it; paints come as usual there
      // Posted, so the shadow step runs after this paint finishes, and only once a background has
      // been captured.
      if (ToolkitData().m_bMenuShadows && m_pBackground) ::PostMessageA(m_hWnd, WM_TK_MENU_SHADOW, 0, 0);
      break;
    case WM_TK_MENU_SHADOW:
      OnShadowStep();
      break;
    case WM_TK_NCUAHDRAWFRAME:  // Wine never sends it: the items keep their first measure
      // Only in the flat look from Windows XP on, posted so the items are set again after the
      // frame is drawn.
      if (bFlat && g_settings.bXPOrLater) ::PostMessageA(m_hWnd, WM_TK_MENU_REMEASURE, 0, 0);
      break;
    case WM_TK_MENU_REMEASURE:
      Remeasure();
      break;
    default:
      break;
  }
  return result;
}
