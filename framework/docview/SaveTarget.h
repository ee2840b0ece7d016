// Saving a document goes through a temporary file beside the one it replaces; a failure must
// still be told as the user sees it: the file they chose, and why it could not be written,
// never the name of that temporary file.
#pragma once
#include <windows.h>

#include "framework/core/String.h"
#include "framework/exceptions/FileException.h"

// Throws the CFileException, under the chosen path, of a path that cannot be written before
// anything is made: too long (with the temporary file beside it), a folder that is not there,
// a folder of that name, a read-only file, or a file another program holds open. Every save
// (Save, Save As, the save on closing, an unattended run's) goes through it.
void AfxCheckSaveTarget(LPCSTR lpszPathName);

// A fresh, empty file in the folder of the path, made so that no one else takes it; a failure
// throws under the chosen path.
CString AfxTemporaryFileBeside(LPCSTR lpszPathName);

// "<path> could not be saved: <why>." for a file failure of any step of the save.
CString AfxDescribeSaveFailure(LPCSTR lpszPathName, const CFileException& e);
