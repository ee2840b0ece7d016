// The files a save cannot write, each with the reason the user is to be told, for the tables of
// every command that writes a file the user names (a document's save, an export): they all meet
// one check, so they all answer these the same way and leave the file as it was.
#pragma once
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/support/LongPath.h"

namespace zbtest {

class SaveFailures {
 public:
  struct Target {
    const char* why;
    std::string path;
    const char* reason;  // as the message says it
  };

  // Made in folder (with its trailing separator); every name ends in the extension given (four
  // characters with its dot, as the limits in the reasons count them).
  SaveFailures(const std::string& folder, const std::string& extension)
      : folderTarget_(folder + "a folder" + extension),
        readOnly_(folder + "read-only" + extension),
        held_(folder + "held" + extension),
        tooLong_(folder, 349, "site" + extension),
        tightFolder_(folder, 259, "s" + extension) {
    ::CreateDirectoryA(folderTarget_.c_str(), nullptr);
    Put(readOnly_, kOld);
    ::SetFileAttributesA(readOnly_.c_str(), FILE_ATTRIBUTE_READONLY);
    Put(held_, kOld);
    holder_ = ::CreateFileA(held_.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    targets_ = {
        {"a folder that does not exist", folder + "no such folder\\site" + extension,
         "its folder does not exist"},
        {"a folder whose files cannot be made (procfs under Wine)", "Z:\\proc\\site" + extension,
         "no file can be created in its folder"},
        {"a folder that refuses writing (sysfs under Wine)", "Z:\\sys\\site" + extension,
         "access to it or to its folder was denied"},
        {"a folder of that name", folderTarget_, "it is a folder"},
        // The most counts the temporary file beside it too: "zbsXXXX.tmp" is longer than the
        // name.
        {"a path past the limit", tooLong_.Path(),
         "its path is too long (349 characters; the most it may have is 254)"},
        {"no room for the temporary file", tightFolder_.Path(),
         "its path is too long (259 characters; the most it may have is 251)"},
        // The rename over it would succeed under Wine and drop the mode.
        {"a read-only file", readOnly_, "it is read-only"},
        // Wine refuses the rename over it as access denied; the user is told what is wrong.
        {"a file another program holds open", held_, "another program is using it"},
    };
  }
  ~SaveFailures() {
    Release();
    ::SetFileAttributesA(readOnly_.c_str(), FILE_ATTRIBUTE_NORMAL);
    ::DeleteFileA(readOnly_.c_str());
    ::DeleteFileA(held_.c_str());
    ::RemoveDirectoryA(folderTarget_.c_str());
  }
  SaveFailures(const SaveFailures&) = delete;
  SaveFailures& operator=(const SaveFailures&) = delete;

  const std::vector<Target>& Targets() const { return targets_; }
  bool Holding() const { return holder_ != INVALID_HANDLE_VALUE; }
  // What the message says of a target that cannot be written, as every command says it.
  static std::string Message(const Target& target) {
    return target.path + " could not be saved: " + target.reason + ".\nNo file was changed.";
  }

  // What is wrong when the files that are there are not as they were: the folder still a
  // folder, the read-only file and the held one with their old bytes, the first still
  // read-only. Empty when all is well. Lets the held file go first.
  std::string Changed() {
    Release();
    std::string wrong;
    if (::GetFileAttributesA(folderTarget_.c_str()) != FILE_ATTRIBUTE_DIRECTORY)
      wrong += "the folder is no folder; ";
    if (!(::GetFileAttributesA(readOnly_.c_str()) & FILE_ATTRIBUTE_READONLY))
      wrong += "the read-only file lost its mode; ";
    if (Read(readOnly_) != kOld) wrong += "the read-only file was written; ";
    if (Read(held_) != kOld) wrong += "the held file was written; ";
    return wrong;
  }

  static constexpr const char* kOld = "old contents\n";

  static std::string Read(const std::string& path) {
    HANDLE h = ::CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                             nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return "(none)";
    std::string bytes;
    char buffer[4096];
    DWORD read = 0;
    while (::ReadFile(h, buffer, sizeof buffer, &read, nullptr) && read > 0)
      bytes.append(buffer, read);
    ::CloseHandle(h);
    return bytes;
  }

 private:
  static void Put(const std::string& path, const std::string& bytes) {
    HANDLE h = ::CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD written = 0;
    ::WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    ::CloseHandle(h);
  }
  void Release() {
    if (holder_ != INVALID_HANDLE_VALUE) ::CloseHandle(holder_);
    holder_ = INVALID_HANDLE_VALUE;
  }

  std::string folderTarget_, readOnly_, held_;
  LongPath tooLong_, tightFolder_;
  HANDLE holder_ = INVALID_HANDLE_VALUE;
  std::vector<Target> targets_;
};

}  // namespace zbtest
