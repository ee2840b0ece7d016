// A scratch folder for tests: a fresh folder under the temporary folder, removed at the end with
// everything the test made in it, folders included.
#pragma once

#include <windows.h>

#include <string>

namespace zbtest {

class TempFolder {
 public:
  TempFolder() {
    char base[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, base);
    static int counter = 0;
    // Wine gives process ids out again from run to run: a folder an earlier run left behind
    // (killed before its end) is not taken for this one's.
    for (int tries = 0; tries < 1000; ++tries) {
      path_ = std::string(base) + "zbtest_" + std::to_string(GetCurrentProcessId()) + "_" +
              std::to_string(++counter) + "\\";
      if (CreateDirectoryA(path_.c_str(), nullptr) || GetLastError() != ERROR_ALREADY_EXISTS) break;
    }
  }
  ~TempFolder() { RemoveTree(Wide(path_.substr(0, path_.size() - 1))); }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  std::string File(const std::string& name) const { return path_ + name; }
  const std::string& Path() const { return path_; }
  // The number of files in the folder.
  int CountFiles() const {
    int count = 0;
    WIN32_FIND_DATAA found;
    HANDLE h = FindFirstFileA((path_ + "*").c_str(), &found);
    if (h == INVALID_HANDLE_VALUE) return 0;
    do {
      if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) ++count;
    } while (FindNextFileA(h, &found));
    FindClose(h);
    return count;
  }

 private:
  // The wide "\\?\" form, so that folders deeper than MAX_PATH that a test made go as well.
  static std::wstring Wide(const std::string& path) {
    return L"\\\\?\\" + std::wstring(path.begin(), path.end());
  }
  // Removes the folder and what it holds. A link to a folder elsewhere (a junction or symbolic
  // link) is removed as a link: nothing outside this folder is entered or touched.
  static void RemoveTree(const std::wstring& folder) {
    WIN32_FIND_DATAW found;
    HANDLE h = FindFirstFileW((folder + L"\\*").c_str(), &found);
    if (h != INVALID_HANDLE_VALUE) {
      do {
        const std::wstring name = found.cFileName;
        if (name == L"." || name == L"..") continue;
        const std::wstring entry = folder + L"\\" + name;
        SetFileAttributesW(entry.c_str(), FILE_ATTRIBUTE_NORMAL);
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
          DeleteFileW(entry.c_str());
        else if (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)
          RemoveDirectoryW(entry.c_str());
        else
          RemoveTree(entry);
      } while (FindNextFileW(h, &found));
      FindClose(h);
    }
    SetFileAttributesW(folder.c_str(), FILE_ATTRIBUTE_NORMAL);
    RemoveDirectoryW(folder.c_str());
  }

  std::string path_;
};

}  // namespace zbtest
