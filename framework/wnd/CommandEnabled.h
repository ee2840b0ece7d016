// Whether a command may run now: its update handler, reached through the target's command
// routing, is asked as for a menu item. TRUE when no handler says otherwise.
#pragma once

#include <windows.h>

class CCmdTarget;

BOOL AfxIsCommandEnabled(CCmdTarget* pTarget, UINT nID);
