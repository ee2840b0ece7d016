/*
 * Measures paths the way the system will resolve them, and builds the file messages that name
 * them. AfxCheckPathLength compares AfxFullPathLength with AFX_MAX_PATH_LENGTH and fills in the
 * caller's CFileException on failure. AfxDescribePathTooLong puts that same length into the
 * language module's message through AfxFormatFileMessage's one-pass substitution.
 */
#include "framework/files/FilePath.h"

#include <string>

#include "framework/app/AfxResource.h"
#include "framework/exceptions/FileException.h"
#include "resources/ids/FrameworkFileIds.h"

namespace {

bool IsAbsolute(LPCSTR path) {
  const bool separator = path[0] == '\\' || path[0] == '/';
  // "C:x" has no separator after the drive, so it is relative to that drive's folder and does not
  // count as absolute. The checks stop at the first zero, so short strings are not read past their
  // end.
  const bool drive = path[0] && path[1] == ':' && (path[2] == '\\' || path[2] == '/');
  return separator || drive;
}

}  // namespace

int AfxFullPathLength(LPCSTR lpszPathName) {
  // A null or empty name counts as 0 characters, so it passes the length check.
  if (!lpszPathName || !*lpszPathName) return 0;
  char full[MAX_PATH * 2];
  DWORD n = GetFullPathNameA(lpszPathName, sizeof full, full, nullptr);
  if (n > 0 && n < sizeof full) return static_cast<int>(n);
  // The system does not resolve a name longer than its buffer: a relative one is counted below
  // the current folder, which is as long as it comes or longer.
  const int length = lstrlenA(lpszPathName);
  if (IsAbsolute(lpszPathName)) return length;
  char current[MAX_PATH * 2];
  DWORD folder = GetCurrentDirectoryA(sizeof current, current);
  // The +1 is the separator that joins the folder and the name. Example: folder "C:\work" (7) and
  // a relative 600-character name give 608. When the folder itself does not fit, only the name is
  // counted.
  return length + (folder < sizeof current ? static_cast<int>(folder) + 1 : 0);
}

BOOL AfxCheckPathLength(LPCSTR lpszPathName, CFileException* pError) {
  if (AfxFullPathLength(lpszPathName) <= AFX_MAX_PATH_LENGTH) return TRUE;
  if (pError) {
    pError->m_cause = CFileException::badPath;
    pError->m_lOsError = ERROR_FILENAME_EXCED_RANGE;
    pError->m_strFileName = lpszPathName;
  }
  return FALSE;
}

CString AfxFormatFileMessage(UINT nID, LPCSTR lpszFallback, LPCSTR a1, LPCSTR a2, LPCSTR a3) {
  std::string pattern = AfxLoadString(nID);
  if (pattern.empty()) pattern = lpszFallback;
  const LPCSTR args[] = {a1, a2, a3};
  std::string text;
  // Substituted text is appended but never scanned again. "%4", "%%" and a trailing '%' are copied
  // as they stand, and a null argument gives empty text.
  for (size_t i = 0; i < pattern.size(); ++i) {
    const char next = i + 1 < pattern.size() ? pattern[i + 1] : '\0';
    if (pattern[i] == '%' && next >= '1' && next <= '3') {
      const LPCSTR arg = args[next - '1'];
      text += arg ? arg : "";
      ++i;
    } else {
      text += pattern[i];
    }
  }
  return CString(text.c_str());
}

CString AfxDescribePathTooLong(LPCSTR lpszPathName) {
  // The length reported is the same resolved length that AfxCheckPathLength compared.
  const std::string length = std::to_string(AfxFullPathLength(lpszPathName));
  const std::string most = std::to_string(AFX_MAX_PATH_LENGTH);
  return AfxFormatFileMessage(
      AFX_IDP_PATH_TOO_LONG,
      "The path is too long (%2 characters; the most this program can use is %3):\n%1",
      lpszPathName, length.c_str(), most.c_str());
}
