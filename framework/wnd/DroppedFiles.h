// The file names of a drop on a window (WM_DROPFILES), read straight from the block the shell
// hands over, in one pass. The system's own query walks the list from its start for every name
// asked for, so fetching the names of a large drop one by one takes time that grows with the
// square of their count (a drop of 100,000 files held the window for minutes). Names come
// whole, whatever their length; wide names in the ANSI code page.
#pragma once
#include <windows.h>
#include <shellapi.h>

#include <functional>

#include "framework/core/String.h"

// Hands each dropped name, in the order of the drop, to visit until it answers false; the
// number of names handed. The block is read within its own size: a damaged one ends the list
// where its bytes end, and a name cut off by that end is not handed. The drop is not finished
// (DragFinish stays the caller's).
size_t AfxForEachDroppedFile(HDROP hDrop, const std::function<bool(const CString& name)>& visit);
