// Saving a document goes through a temporary file beside the one it replaces; a failure must
// still be told as the user sees it: the file they chose, and why it could not be written,
// never the name of that temporary file.
#pragma once
#include <windows.h>

#include <functional>

#include "framework/core/String.h"
#include "framework/exceptions/FileException.h"

// Throws the CFileException, under the chosen path, of a path that cannot be written before
// anything is made: too long (with the temporary file beside it), a folder that is not there,
// a folder of that name, a read-only file, or a file another program holds open. Every save
// (Save, Save As, the save on closing, an unattended run's) and every file the user names for
// a command to write (AfxWriteUserFile) goes through it.
void AfxCheckSaveTarget(LPCSTR lpszPathName);

// Writes a file the user named as a document's save does: the check above, then a temporary
// file beside it that `write` fills (false: it failed, with the system's last error set), moved
// over the target only once complete. With `append` the target itself is written at its end.
// Any failure throws under the chosen path, with no temporary file left and the target as it
// was (save what a failed append had added).
void AfxWriteUserFile(LPCSTR lpszPathName, const std::function<bool(HANDLE)>& write,
                      bool append = false);

// A fresh, empty file in the folder of the path, made so that no one else takes it; a failure
// throws under the chosen path.
CString AfxTemporaryFileBeside(LPCSTR lpszPathName);

// "<path> could not be saved: <why>." for a file failure of any step of the save.
CString AfxDescribeSaveFailure(LPCSTR lpszPathName, const CFileException& e);
