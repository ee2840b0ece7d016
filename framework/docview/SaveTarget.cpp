#include "framework/docview/SaveTarget.h"

#include <string>

#include "framework/app/AfxResource.h"
#include "framework/app/RecentFileList.h"
#include "framework/files/FilePath.h"
#include "resources/ids/FrameworkFileIds.h"

namespace {

constexpr LONG kErrorIsFolder = CFileException::kOsErrorIsFolder;
// What the system's temporary names add to their folder: a prefix of three characters, four
// hexadecimal digits, ".tmp" and the ending zero, with room the system keeps to spare.
constexpr int kTemporaryNameRoom = 14;

void Throw(LONG error, LPCSTR path) {
  throw CFileException(CFileException::OsErrorToException(error), error, path);
}

// The folder of a full path with its last separator.
CString FolderOf(const CString& full) {
  int slash = full.ReverseFind('\\');
  int other = full.ReverseFind('/');
  if (other > slash) slash = other;
  return slash >= 0 ? full.Left(slash + 1) : CString(".\\");
}

// The most characters the path may have: the file functions' limit, and the temporary file
// beside it must fit into the system's path buffer as well.
int MostCharacters(const CString& full) {
  const int folder = FolderOf(full).GetLength();
  const int name = full.GetLength() - folder;
  const int withTemporary = MAX_PATH - kTemporaryNameRoom + name;
  return withTemporary < AFX_MAX_PATH_LENGTH ? withTemporary : AFX_MAX_PATH_LENGTH;
}

CString Reason(UINT id, LPCSTR fallback, LPCSTR a1 = nullptr, LPCSTR a2 = nullptr) {
  return AfxFormatFileMessage(id, fallback, a1, a2);
}

CString SystemText(LONG error) {
  char text[512] = {};
  FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                 static_cast<DWORD>(error), 0, text, sizeof text, nullptr);
  CString result(text);
  result.TrimRight(" \r\n.");
  return result;
}

CString ReasonOf(LPCSTR path, const CFileException& e) {
  if (!AfxCheckPathLength(path) ||
      (e.m_lOsError == ERROR_FILENAME_EXCED_RANGE && e.m_cause == CFileException::badPath)) {
    const CString full = AfxFullPath(path);
    const std::string length = std::to_string(AfxFullPathLength(path));
    const std::string most = std::to_string(MostCharacters(full));
    return Reason(AFX_IDS_SAVE_PATH_TOO_LONG,
                  "its path is too long (%1 characters; the most it may have is %2)",
                  length.c_str(), most.c_str());
  }
  switch (e.m_lOsError) {
    case kErrorIsFolder:
      return Reason(AFX_IDS_SAVE_IS_FOLDER, "it is a folder");
    case ERROR_FILE_READ_ONLY:
      return Reason(AFX_IDS_SAVE_READ_ONLY, "it is read-only");
    case ERROR_PATH_NOT_FOUND:
    case ERROR_DIRECTORY:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
      return Reason(AFX_IDS_SAVE_NO_FOLDER, "its folder does not exist");
    case ERROR_FILE_NOT_FOUND:
      // The folder is there (it was looked at first), yet a file made in it is not found.
      return Reason(AFX_IDS_SAVE_CANNOT_CREATE, "no file can be created in its folder");
    default:
      break;
  }
  switch (e.m_cause) {
    case CFileException::accessDenied:
      return Reason(AFX_IDS_SAVE_ACCESS_DENIED, "access to it or to its folder was denied");
    case CFileException::diskFull:
    case CFileException::directoryFull:
      return Reason(AFX_IDS_SAVE_DISK_FULL, "the disk is full");
    case CFileException::sharingViolation:
    case CFileException::lockViolation:
      return Reason(AFX_IDS_SAVE_IN_USE, "another program is using it");
    default:
      break;
  }
  const std::string code = std::to_string(e.m_lOsError);
  return Reason(AFX_IDS_SAVE_SYSTEM_ERROR, "the system reported error %1 (%2)", code.c_str(),
                SystemText(e.m_lOsError));
}

// The save replaces the target by a rename, which some systems allow over a file another program
// holds open; they then report the rename refused as "access denied", if at all. Opening the
// file for writing with no sharing tells the two apart before anything is written: only a
// handle someone else holds makes it fail as a sharing violation. Any other failure here is
// left to the save's own steps, which report what they meet.
void ThrowIfHeldOpen(const CString& full, LPCSTR lpszPathName) {
  HANDLE probe = CreateFileA(full, GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
  if (probe != INVALID_HANDLE_VALUE) {
    CloseHandle(probe);
    return;
  }
  const LONG error = static_cast<LONG>(GetLastError());
  if (error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION)
    Throw(error, lpszPathName);
}

}  // namespace

void AfxCheckSaveTarget(LPCSTR lpszPathName) {
  if (!lpszPathName || !*lpszPathName) Throw(ERROR_INVALID_NAME, lpszPathName);
  if (!AfxCheckPathLength(lpszPathName)) Throw(ERROR_FILENAME_EXCED_RANGE, lpszPathName);
  const CString full = AfxFullPath(lpszPathName);
  if (full.GetLength() > MostCharacters(full)) Throw(ERROR_FILENAME_EXCED_RANGE, lpszPathName);
  const DWORD folder = GetFileAttributesA(FolderOf(full));
  if (folder == INVALID_FILE_ATTRIBUTES || !(folder & FILE_ATTRIBUTE_DIRECTORY))
    Throw(ERROR_PATH_NOT_FOUND, lpszPathName);
  const DWORD target = GetFileAttributesA(full);
  if (target == INVALID_FILE_ATTRIBUTES) return;  // a new file
  if (target & FILE_ATTRIBUTE_DIRECTORY) Throw(kErrorIsFolder, lpszPathName);
  // The rename over it would succeed on some systems and silently drop the file's read-only
  // mode: the user (or another program) made it read-only to keep it as it is.
  if (target & FILE_ATTRIBUTE_READONLY) Throw(ERROR_FILE_READ_ONLY, lpszPathName);
  ThrowIfHeldOpen(full, lpszPathName);
}

namespace {

LONG LastErrorOr(LONG fallback) {
  const LONG error = static_cast<LONG>(GetLastError());
  return error ? error : fallback;
}

// The file `write` fills, opened at its end when appending; throws under the chosen path.
HANDLE OpenWritten(const CString& written, bool append, LPCSTR lpszPathName) {
  HANDLE file = CreateFileA(written, GENERIC_WRITE, 0, nullptr, append ? OPEN_ALWAYS : CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) Throw(LastErrorOr(ERROR_WRITE_FAULT), lpszPathName);
  if (append && SetFilePointer(file, 0, nullptr, FILE_END) == INVALID_SET_FILE_POINTER &&
      GetLastError() != NO_ERROR) {
    const LONG error = LastErrorOr(ERROR_SEEK);
    CloseHandle(file);
    Throw(error, lpszPathName);
  }
  return file;
}

}  // namespace

void AfxWriteUserFile(LPCSTR lpszPathName, const std::function<bool(HANDLE)>& write, bool append) {
  AfxCheckSaveTarget(lpszPathName);
  const CString temporary = append ? CString() : AfxTemporaryFileBeside(lpszPathName);
  const CString written = append ? AfxFullPath(lpszPathName) : temporary;
  HANDLE file = INVALID_HANDLE_VALUE;
  try {
    file = OpenWritten(written, append, lpszPathName);
    SetLastError(NO_ERROR);
    bool ok = write(file);
    LONG error = ok ? 0 : LastErrorOr(ERROR_WRITE_FAULT);
    HANDLE closing = file;
    file = INVALID_HANDLE_VALUE;
    if (!CloseHandle(closing) && ok) {
      ok = false;
      error = LastErrorOr(ERROR_WRITE_FAULT);
    }
    if (ok && !append &&
        !MoveFileExA(temporary, AfxFullPath(lpszPathName),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
      ok = false;
      error = LastErrorOr(ERROR_WRITE_FAULT);
    }
    if (!ok) Throw(error, lpszPathName);
  } catch (...) {
    if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
    if (!temporary.IsEmpty()) DeleteFileA(temporary);
    throw;
  }
}

CString AfxTemporaryFileBeside(LPCSTR lpszPathName) {
  const CString folder = FolderOf(AfxFullPath(lpszPathName));
  char name[MAX_PATH] = {};
  if (!GetTempFileNameA(folder, "zbs", 0, name))
    Throw(static_cast<LONG>(GetLastError()), lpszPathName);
  return CString(name);
}

CString AfxDescribeSaveFailure(LPCSTR lpszPathName, const CFileException& e) {
  return AfxFormatFileMessage(AFX_IDP_SAVE_FAILED, "%1 could not be saved: %2.\nNo file was changed.",
                              lpszPathName, ReasonOf(lpszPathName, e));
}
