#include "toolkit/controls/TkControlFonts.h"

#include "toolkit/ToolkitData.h"
#include "toolkit/services/OSVersion.h"

// The fonts are the global data's, so that they follow the settings it is given.
HFONT TkGetNormalFont() { return ToolkitData().GetTabControlFont(); }

HFONT TkGetBoldFont() { return ToolkitData().GetTabFont(TRUE); }

HFONT TkGetVertFont(BOOL bRight, BOOL bBold) { return ToolkitData().GetVertTabFont(bRight, bBold); }

void TkApplyFont(HWND hWnd, HFONT hFont, BOOL bRedraw) {
  const OSVERSIONINFOA* info = GetOSVersionInfo();
  // Windows 95 controls may be asked for the font before they can take it.
  if (info && TkIsWindows95(*info)) {
    ::PostMessageA(hWnd, WM_SETFONT, reinterpret_cast<WPARAM>(hFont), bRedraw);
  } else {
    ::SendMessageA(hWnd, WM_SETFONT, reinterpret_cast<WPARAM>(hFont), bRedraw);
  }
}
