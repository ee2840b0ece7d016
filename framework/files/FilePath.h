// How long a path the program's file functions take, and the texts that say so. Paths are
// narrow, and the system's narrow file functions take a full path of at most its path buffer
// less the ending zero, however the path is written (with "\\?\" in front too); a longer one
// they refuse, each in words of its own ("an incorrect path", "not found"). Every file the
// framework opens, a document that is opened, and a document that is saved go through
// AfxCheckPathLength, so that such a path is refused before anything is asked or written, by a
// message that says so and names it.
#pragma once
#include <windows.h>

#include "framework/core/String.h"

class CFileException;

// The most characters of a full path that the narrow file functions take.
constexpr int AFX_MAX_PATH_LENGTH = MAX_PATH - 1;

// The characters of the path as the system resolves it (a relative one below the current
// folder).
int AfxFullPathLength(LPCSTR lpszPathName);

// TRUE when the path can be used. Otherwise FALSE, with pError (when given) set to the failure
// of a path too long: cause badPath, system error ERROR_FILENAME_EXCED_RANGE, the path as given.
BOOL AfxCheckPathLength(LPCSTR lpszPathName, CFileException* pError = nullptr);

// A message of the language module with its %1, %2, ... replaced by the arguments in one pass
// (an argument's own "%2" stays as it is); the fallback pattern when the module lacks the id.
CString AfxFormatFileMessage(UINT nID, LPCSTR lpszFallback, LPCSTR a1, LPCSTR a2 = nullptr,
                             LPCSTR a3 = nullptr);

// "The path is too long (N characters; ...)" for the path, as open and save failures say it.
CString AfxDescribePathTooLong(LPCSTR lpszPathName);
