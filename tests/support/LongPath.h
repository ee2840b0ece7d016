// A file at a path of an exact length, for the tests of paths the program's narrow file
// functions cannot take. The program never reaches such a path; the test makes it through the
// system's wide functions with the "\\?\" prefix, as another program or the shell would, and
// removes it with its folders at the end.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace zbtest {

class LongPath {
 public:
  // A file of the given contents below base (a folder with its trailing separator) whose full
  // path has exactly length characters and ends with name; folders of up to 100 characters make
  // up the rest.
  LongPath(const std::string& base, size_t length, const std::string& name,
           const std::string& contents = "x") {
    std::string path = base.substr(0, base.size() - 1);
    while (path.size() + 1 + name.size() < length) {
      // What is left to fill with folders, each a separator and at least one character: a
      // folder may not leave just one character over, which would make an empty folder name.
      const size_t room = length - path.size() - 1 - name.size();
      size_t part = room - 1;
      if (room > 101) part = room - 101 >= 2 ? 100 : 98;
      path += "\\" + std::string(part, static_cast<char>('a' + folders_.size() % 26));
      folders_.push_back(path);
      ::CreateDirectoryW(Wide(path).c_str(), nullptr);
    }
    path_ = path + "\\" + name;
    HANDLE file = ::CreateFileW(Wide(path_).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
      DWORD written = 0;
      ::WriteFile(file, contents.data(), static_cast<DWORD>(contents.size()), &written, nullptr);
      ::CloseHandle(file);
    }
  }
  ~LongPath() {
    ::DeleteFileW(Wide(path_).c_str());
    for (auto folder = folders_.rbegin(); folder != folders_.rend(); ++folder)
      ::RemoveDirectoryW(Wide(*folder).c_str());
  }
  LongPath(const LongPath&) = delete;
  LongPath& operator=(const LongPath&) = delete;

  const std::string& Path() const { return path_; }
  // Whether the file is there, as the wide functions see it.
  bool Exists() const { return ::GetFileAttributesW(Wide(path_).c_str()) != INVALID_FILE_ATTRIBUTES; }
  // The folder that holds the file, with its trailing separator.
  std::string Folder() const { return path_.substr(0, path_.rfind('\\') + 1); }

  static std::wstring Wide(const std::string& path) {
    return L"\\\\?\\" + std::wstring(path.begin(), path.end());
  }

 private:
  std::string path_;
  std::vector<std::string> folders_;
};

}  // namespace zbtest
