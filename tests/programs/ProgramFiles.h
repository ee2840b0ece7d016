// What the whole-program tests share: quiet message boxes for documents opened in-process,
// reading and writing the files the programs leave, and a copy of the programs as installed.
#pragma once

#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engines/db/EngineServices.h"
#include "framework/app/MessageBox.h"
#include "tests/support/ProcessDriver.h"

namespace zbtest {

inline int QuietBox(LPCSTR, UINT type) {
  return AfxDefaultMessageBoxAnswer(type);
}
inline int QuietEngineBox(HWND, const char*, const char*, unsigned) {
  return IDOK;
}

inline std::string Read(const std::string& path) {
  std::string text;
  if (FILE* f = fopen(path.c_str(), "rb")) {
    char buffer[65536];
    size_t got;
    while ((got = fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, got);
    fclose(f);
  }
  return text;
}
inline void Write(const std::string& path, const std::string& text) {
  if (FILE* f = fopen(path.c_str(), "wb")) {
    fwrite(text.data(), 1, text.size(), f);
    fclose(f);
  }
}
inline bool Exists(const std::string& path) {
  return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Programs and their files copied from the build into a folder of their own, as an installed
// copy holds them; the files and the folder go with the object.
class Installation {
 public:
  // tag names the folder, so that two kinds of copy never share one.
  explicit Installation(const std::string& tag) {
    char temp[MAX_PATH];
    GetTempPathA(sizeof temp, temp);
    folder_ = std::string(temp) + "zbtest-" + tag + "-" + std::to_string(GetCurrentProcessId());
    CreateDirectoryA(folder_.c_str(), nullptr);
  }
  ~Installation() {
    // A program that has just ended may still hold its own files for a moment on a busy
    // machine (Wine lets go of the program and its modules after the process is gone): they are
    // tried again for a while, so that nothing stays behind.
    for (int tries = 0; tries < 300; ++tries) {
      bool held = false;
      for (const std::string& file : files_) {
        SetFileAttributesA(file.c_str(), FILE_ATTRIBUTE_NORMAL);
        if (DeleteFileA(file.c_str())) continue;
        const DWORD error = GetLastError();
        held = held || (error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND);
      }
      if (!held) break;
      Sleep(100);
    }
    RemoveDirectoryA(folder_.c_str());
  }
  Installation(const Installation&) = delete;
  Installation& operator=(const Installation&) = delete;

  // Copies a file of the build's program folder (a path below it) into the copy under name.
  void Copy(const std::string& fromBin, const std::string& name) {
    files_.push_back(File(name));
    copied_ = CopyFileA((BinFolder() + fromBin).c_str(), File(name).c_str(), FALSE) && copied_;
  }
  std::string File(const std::string& name) const { return folder_ + "\\" + name; }
  // Whether every file was copied.
  bool Complete() const { return copied_; }

 private:
  std::string folder_;
  std::vector<std::string> files_;
  bool copied_ = true;
};

}  // namespace zbtest
