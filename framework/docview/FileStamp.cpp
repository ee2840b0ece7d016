#include "framework/docview/FileStamp.h"

#include <vector>

#include "foundation/core/Crc32.h"
#include "framework/app/RecentFileList.h"

namespace {

// Size and CRC of what the handle reads from its start to its end; false when a read fails.
bool Measure(HANDLE file, CFileStamp& stamp) {
  // Large pieces: each read costs a call into the system, whatever its size.
  std::vector<BYTE> buffer(1 << 20);
  uint32_t crc = 0xFFFFFFFFu;
  ULONGLONG size = 0;
  for (;;) {
    DWORD got = 0;
    if (!ReadFile(file, buffer.data(), static_cast<DWORD>(buffer.size()), &got, nullptr))
      return false;
    if (got == 0) break;
    crc = CCrc32::Update(crc, buffer.data(), static_cast<long>(got));
    size += got;
  }
  stamp.m_size = size;
  stamp.m_crc = ~crc;
  return true;
}

}  // namespace

bool CFileStamp::IsOf(LPCSTR lpszFullPath) const {
  return !m_strPath.IsEmpty() && lpszFullPath && lstrcmpiA(m_strPath, lpszFullPath) == 0;
}

bool CFileStamp::SameContents(const CFileStamp& other) const {
  if (m_bExists != other.m_bExists) return false;
  if (!m_bExists) return true;
  return m_bRead && other.m_bRead && m_size == other.m_size && m_crc == other.m_crc;
}

CFileStamp AfxTakeFileStamp(LPCSTR lpszPathName) {
  CFileStamp stamp;
  stamp.m_strPath = AfxFullPath(lpszPathName);
  HANDLE file = CreateFileA(stamp.m_strPath, GENERIC_READ,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    // Anything else (held without sharing, access denied) says the file is there.
    stamp.m_bExists = error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND;
    return stamp;
  }
  stamp.m_bExists = true;
  stamp.m_bRead = Measure(file, stamp);
  CloseHandle(file);
  return stamp;
}

CFileStamp AfxFileStampOf(LPCSTR lpszPathName, ULONGLONG size, DWORD crc) {
  CFileStamp stamp;
  stamp.m_strPath = AfxFullPath(lpszPathName);
  stamp.m_bExists = true;
  stamp.m_bRead = true;
  stamp.m_size = size;
  stamp.m_crc = crc;
  return stamp;
}

CFileStamp AfxFileStampOf(LPCSTR lpszPathName, CFile& file) {
  ULONGLONG size = 0;
  DWORD crc = 0;
  if (!file.GetTally(size, crc)) return AfxTakeFileStamp(lpszPathName);
  return AfxFileStampOf(lpszPathName, size, crc);
}
