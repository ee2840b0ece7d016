/*
 * Wraps a Win32 file handle and reports every failure, except Open's, as a CFileException that
 * carries the system error and the file's path. Open turns the mode and share flags into one
 * CreateFileA call and keeps the resolved full path, which later messages and GetStatus use. A
 * handle that Open made is owned: the destructor closes it through Abort and drops errors. A
 * handle given to the constructor is left open. Beside the data runs an optional tally: BeginTally
 * at position 0 turns it on, each completed Read and Write adds its bytes to a running CRC-32 and
 * size, and a stray seek, a read error or SetLength ends it until BeginTally runs again.
 */
#include "framework/files/File.h"

#include "foundation/core/Crc32.h"

#include "framework/files/FilePath.h"

IMPLEMENT_DYNAMIC(CFile, CObject)

const HANDLE CFile::hFileNull = INVALID_HANDLE_VALUE;

namespace {
void FillStatus(const WIN32_FILE_ATTRIBUTE_DATA& data, CFileStatus& rStatus) {
  rStatus.m_ctime = CTime(data.ftCreationTime);
  rStatus.m_atime = CTime(data.ftLastAccessTime);
  rStatus.m_mtime = CTime(data.ftLastWriteTime);
  // Zero times, where the file system keeps no such time, take the last-change time, so callers
  // always get a usable date.
  if (rStatus.m_atime.GetTime() == 0) rStatus.m_atime = rStatus.m_mtime;
  if (rStatus.m_ctime.GetTime() == 0) rStatus.m_ctime = rStatus.m_mtime;
  // Example: high 1 and low 0 give 4294967296 bytes.
  rStatus.m_size = (static_cast<ULONGLONG>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
  // Only the low byte of the attributes is kept, which covers the values of CFile::Attribute.
  rStatus.m_attribute = static_cast<BYTE>(data.dwFileAttributes);
}
}  // namespace

CFile::CFile(LPCSTR lpszFileName, UINT nOpenFlags) {
  CFileException error;
  if (!Open(lpszFileName, nOpenFlags, &error)) throw error;
}

CFile::~CFile() {
  if (m_hFile != INVALID_HANDLE_VALUE && m_bCloseOnDelete) Abort();
}

BOOL CFile::Open(LPCSTR lpszFileName, UINT nOpenFlags, CFileException* pError) {
  // Reopening an object that owns a handle first closes the old one silently. The reset that
  // follows means a failed open leaves the object closed and owning nothing.
  if (m_hFile != INVALID_HANDLE_VALUE && m_bCloseOnDelete) Abort();
  m_hFile = INVALID_HANDLE_VALUE;
  m_bCloseOnDelete = FALSE;

  auto fail = [&](LONG error) {
    if (pError) {
      pError->m_lOsError = error;
      pError->m_cause = CFileException::OsErrorToException(error);
      pError->m_strFileName = lpszFileName;
    }
    return FALSE;
  };
  // The checks come before CreateFileA, so an empty name reports ERROR_INVALID_NAME and an
  // overlong path reports ERROR_FILENAME_EXCED_RANGE instead of the system's own wording.
  if (!lpszFileName || !*lpszFileName) return fail(ERROR_INVALID_NAME);
  if (!AfxCheckPathLength(lpszFileName)) return fail(ERROR_FILENAME_EXCED_RANGE);

  // The path is kept in full, so that messages and later status calls name the same file.
  char fullPath[MAX_PATH * 2];
  DWORD n = GetFullPathNameA(lpszFileName, sizeof fullPath, fullPath, nullptr);
  // A result of 0 is a failure, and a result at or above the buffer size is the size the path
  // would need; both fall back to the name as given.
  m_strFileName = (n > 0 && n < sizeof fullPath) ? CString(fullPath) : CString(lpszFileName);

  DWORD access = 0;
  // The low two bits choose the access; the unused value 3 is refused.
  switch (nOpenFlags & 3) {
    case modeRead:
      access = GENERIC_READ;
      break;
    case modeWrite:
      access = GENERIC_WRITE;
      break;
    case modeReadWrite:
      access = GENERIC_READ | GENERIC_WRITE;
      break;
    default:
      return fail(ERROR_INVALID_PARAMETER);
  }
  DWORD share = 0;
  // Compatibility is treated as exclusive, and the unused values 0x50, 0x60 and 0x70 are refused.
  switch (nOpenFlags & 0x70) {
    case shareCompat:
    case shareExclusive:
      share = 0;
      break;
    case shareDenyWrite:
      share = FILE_SHARE_READ;
      break;
    case shareDenyRead:
      share = FILE_SHARE_WRITE;
      break;
    case shareDenyNone:
      share = FILE_SHARE_READ | FILE_SHARE_WRITE;
      break;
    default:
      return fail(ERROR_INVALID_PARAMETER);
  }
  // Without modeCreate the file must exist. modeCreate alone truncates or creates it; together
  // with modeNoTruncate it opens an existing file untouched or creates a new one.
  DWORD creation = OPEN_EXISTING;
  if (nOpenFlags & modeCreate)
    creation = (nOpenFlags & modeNoTruncate) ? OPEN_ALWAYS : CREATE_ALWAYS;

  HANDLE h =
      CreateFileA(lpszFileName, access, share, nullptr, creation, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    const LONG error = static_cast<LONG>(GetLastError());
    // The system refuses a folder as access denied, which sends the user looking for
    // permissions; every open of a path the user named (a document on the command line, a
    // dropped folder) is told that it is a folder instead.
    const DWORD attributes = GetFileAttributesA(lpszFileName);
    if (error == ERROR_ACCESS_DENIED && attributes != INVALID_FILE_ATTRIBUTES &&
        (attributes & FILE_ATTRIBUTE_DIRECTORY))
      return fail(CFileException::kOsErrorIsFolder);
    return fail(error);
  }
  m_hFile = h;
  m_bCloseOnDelete = TRUE;
  return TRUE;
}

UINT CFile::Read(void* lpBuf, UINT nCount) {
  // A zero count makes no system call and adds nothing to the tally.
  if (nCount == 0) return 0;
  DWORD read = 0;
  if (!ReadFile(m_hFile, lpBuf, nCount, &read, nullptr)) {
    DWORD error = GetLastError();
    // End of file and a closed pipe read as zero bytes, which is the normal end of data; the tally
    // stays on.
    if (error == ERROR_HANDLE_EOF || error == ERROR_BROKEN_PIPE) return 0;
    // Any other error may leave bytes unread, so the tally can no longer describe the file.
    if (m_tally == TallyState::kOn) m_tally = TallyState::kEnded;
    CFileException::ThrowOsError(static_cast<LONG>(error), m_strFileName);
  }
  Tally(lpBuf, read);
  return read;
}

void CFile::Write(const void* lpBuf, UINT nCount) {
  if (nCount == 0) return;
  DWORD written = 0;
  if (!WriteFile(m_hFile, lpBuf, nCount, &written, nullptr)) {
    CFileException::ThrowOsError(static_cast<LONG>(GetLastError()), m_strFileName);
  }
  // Bytes that did reach the file are tallied even when the short write is then reported as
  // diskFull, with -1 as the system error.
  Tally(lpBuf, written);
  if (written != nCount) throw CFileException(CFileException::diskFull, -1, m_strFileName);
}

ULONGLONG CFile::Seek(LONGLONG lOff, UINT nFrom) {
  LARGE_INTEGER distance;
  distance.QuadPart = lOff;
  LARGE_INTEGER position;
  if (!SetFilePointerEx(m_hFile, distance, &position, nFrom)) {
    CFileException::ThrowOsError(static_cast<LONG>(GetLastError()), m_strFileName);
  }
  // Bytes skipped or passed twice are no longer what the tally says the file holds.
  if (m_tally == TallyState::kOn && static_cast<ULONGLONG>(position.QuadPart) != m_tallySize)
    m_tally = TallyState::kEnded;
  return static_cast<ULONGLONG>(position.QuadPart);
}

ULONGLONG CFile::GetPosition() const {
  LARGE_INTEGER zero = {};
  LARGE_INTEGER position;
  // A move of zero from the current place reads the position directly rather than through Seek, so
  // the tally is left alone.
  if (!SetFilePointerEx(m_hFile, zero, &position, FILE_CURRENT)) {
    CFileException::ThrowOsError(static_cast<LONG>(GetLastError()), m_strFileName);
  }
  return static_cast<ULONGLONG>(position.QuadPart);
}

ULONGLONG CFile::GetLength() const {
  LARGE_INTEGER size;
  if (!GetFileSizeEx(m_hFile, &size)) {
    CFileException::ThrowOsError(static_cast<LONG>(GetLastError()), m_strFileName);
  }
  return static_cast<ULONGLONG>(size.QuadPart);
}

void CFile::SetLength(ULONGLONG dwNewLen) {
  // Cutting or growing the file changes what it holds, so the tally ends first. The pointer is
  // left at the new end.
  if (m_tally == TallyState::kOn) m_tally = TallyState::kEnded;
  Seek(static_cast<LONGLONG>(dwNewLen), begin);
  if (!SetEndOfFile(m_hFile)) {
    CFileException::ThrowOsError(static_cast<LONG>(GetLastError()), m_strFileName);
  }
}

void CFile::Flush() {
  if (m_hFile == INVALID_HANDLE_VALUE) return;
  if (!FlushFileBuffers(m_hFile)) {
    CFileException::ThrowOsError(static_cast<LONG>(GetLastError()), m_strFileName);
  }
}

void CFile::Close() {
  BOOL ok = TRUE;
  // The handle and its ownership are dropped before the throw, so the destructor does not try the
  // failed close again.
  if (m_hFile != INVALID_HANDLE_VALUE) ok = CloseHandle(m_hFile);
  m_hFile = INVALID_HANDLE_VALUE;
  m_bCloseOnDelete = FALSE;
  if (!ok) CFileException::ThrowOsError(static_cast<LONG>(GetLastError()), m_strFileName);
}

void CFile::Abort() {
  if (m_hFile != INVALID_HANDLE_VALUE) CloseHandle(m_hFile);
  m_hFile = INVALID_HANDLE_VALUE;
  m_bCloseOnDelete = FALSE;
}

CString CFile::GetFileName() const {
  int last = -1;
  for (int i = 0; i < m_strFileName.GetLength(); ++i) {
    char ch = m_strFileName[i];
    // A drive colon also counts as a separator. Example: "C:\docs\a.txt" ends with last at 7,
    // giving "a.txt"; a path that ends in a separator gives an empty name.
    if (ch == '\\' || ch == '/' || ch == ':') last = i;
  }
  return m_strFileName.Mid(last + 1);
}

BOOL CFile::GetStatus(CFileStatus& rStatus) const {
  // The reset comes first, so a FALSE result still has zero times and, on the handle form, the
  // stored path.
  rStatus = CFileStatus();
  lstrcpynA(rStatus.m_szFullName, m_strFileName, MAX_PATH);
  BY_HANDLE_FILE_INFORMATION info;
  if (m_hFile == INVALID_HANDLE_VALUE || !GetFileInformationByHandle(m_hFile, &info)) return FALSE;
  WIN32_FILE_ATTRIBUTE_DATA data;
  // Only the fields that FillStatus reads are copied, so both GetStatus forms share one
  // conversion.
  data.dwFileAttributes = info.dwFileAttributes;
  data.ftCreationTime = info.ftCreationTime;
  data.ftLastAccessTime = info.ftLastAccessTime;
  data.ftLastWriteTime = info.ftLastWriteTime;
  data.nFileSizeHigh = info.nFileSizeHigh;
  data.nFileSizeLow = info.nFileSizeLow;
  FillStatus(data, rStatus);
  return TRUE;
}

BOOL CFile::GetStatus(LPCSTR lpszFileName, CFileStatus& rStatus) {
  rStatus = CFileStatus();
  if (!lpszFileName || !*lpszFileName) return FALSE;
  WIN32_FILE_ATTRIBUTE_DATA data;
  // The attribute query opens nothing, which is why a folder, or a file another process holds
  // open, still gives a status.
  if (!GetFileAttributesExA(lpszFileName, GetFileExInfoStandard, &data)) return FALSE;
  FillStatus(data, rStatus);
  char fullPath[MAX_PATH * 2];
  DWORD n = GetFullPathNameA(lpszFileName, sizeof fullPath, fullPath, nullptr);
  lstrcpynA(rStatus.m_szFullName, (n > 0 && n < sizeof fullPath) ? fullPath : lpszFileName,
            MAX_PATH);
  return TRUE;
}

void CFile::Rename(LPCSTR lpszOldName, LPCSTR lpszNewName) {
  if (!MoveFileA(lpszOldName, lpszNewName)) {
    CFileException::ThrowOsError(static_cast<LONG>(GetLastError()), lpszOldName);
  }
}

void CFile::Remove(LPCSTR lpszFileName) {
  if (!DeleteFileA(lpszFileName)) {
    CFileException::ThrowOsError(static_cast<LONG>(GetLastError()), lpszFileName);
  }
}

void CFile::BeginTally() {
  m_tallySize = 0;
  // Standard CRC-32 starting value; GetTally inverts it on the way out.
  m_tallyCrc = 0xFFFFFFFFu;
  // Only a tally begun at the start describes the whole file. Begun elsewhere it starts out ended,
  // and GetTally returns false.
  m_tally = GetPosition() == 0 ? TallyState::kOn : TallyState::kEnded;
}

bool CFile::GetTally(ULONGLONG& size, DWORD& crc) const {
  if (m_tally != TallyState::kOn) return false;
  size = m_tallySize;
  crc = ~m_tallyCrc;
  return true;
}

void CFile::Tally(const void* lpBuf, UINT nCount) {
  if (m_tally != TallyState::kOn || nCount == 0) return;
  m_tallyCrc = CCrc32::Update(m_tallyCrc, lpBuf, static_cast<long>(nCount));
  m_tallySize += nCount;
}
