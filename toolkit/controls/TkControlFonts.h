// The fonts the list, header and tab controls take from the toolkit's global data, and how a font
// is handed to a control (posted on Windows 95, sent elsewhere).
#pragma once
#include <windows.h>

HFONT TkGetNormalFont();
HFONT TkGetBoldFont();
// A vertical font for tabs on the left (reading upwards) or right (reading downwards).
HFONT TkGetVertFont(BOOL bRight, BOOL bBold);
void TkApplyFont(HWND hWnd, HFONT hFont, BOOL bRedraw);
