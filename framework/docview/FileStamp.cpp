#include "framework/docview/FileStamp.h"

#include <array>
#include <vector>

#include "framework/app/RecentFileList.h"

namespace {

const std::array<DWORD, 256>& CrcTable() {
  static const std::array<DWORD, 256> table = [] {
    std::array<DWORD, 256> t{};
    for (DWORD n = 0; n < 256; ++n) {
      DWORD c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  return table;
}

// Size and CRC of what the handle reads from its start to its end; false when a read fails.
bool Measure(HANDLE file, CFileStamp& stamp) {
  const auto& table = CrcTable();
  std::vector<BYTE> buffer(1 << 16);
  DWORD crc = 0xFFFFFFFFu;
  ULONGLONG size = 0;
  for (;;) {
    DWORD got = 0;
    if (!ReadFile(file, buffer.data(), static_cast<DWORD>(buffer.size()), &got, nullptr))
      return false;
    if (got == 0) break;
    for (DWORD i = 0; i < got; ++i) crc = table[(crc ^ buffer[i]) & 0xFF] ^ (crc >> 8);
    size += got;
  }
  stamp.m_size = size;
  stamp.m_crc = crc ^ 0xFFFFFFFFu;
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
