// Small file helpers of the update program's tests.
#pragma once

#include <windows.h>

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "foundation/codec/CrusherCrc.h"
#include "foundation/update/ArqFormat.h"
#include "foundation/update/ServerRotation.h"

namespace zbtest {

// The windows are driven by other threads and processes, so a check waits for the state it
// reads instead of a fixed time: it polls until the condition holds, for at most kSettleMs.
// False when it still does not hold then.
constexpr DWORD kSettleMs = 20000;
constexpr DWORD kPollMs = 20;

inline bool WaitUntil(const std::function<bool()>& settled, DWORD limitMs = kSettleMs) {
  ULONGLONG start = GetTickCount64();
  while (!settled()) {
    if (GetTickCount64() - start >= limitMs) return false;
    Sleep(kPollMs);
  }
  return true;
}

inline void WriteFileText(const std::string& path, const std::string& text) {
  HANDLE f = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  DWORD put = 0;
  if (!text.empty()) WriteFile(f, text.data(), static_cast<DWORD>(text.size()), &put, nullptr);
  CloseHandle(f);
}

inline std::string ReadFileText(const std::string& path) {
  HANDLE f = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                         OPEN_EXISTING, 0, nullptr);
  if (f == INVALID_HANDLE_VALUE) return "<missing>";
  std::string text;
  char buffer[65536];
  DWORD got = 0;
  while (ReadFile(f, buffer, sizeof buffer, &got, nullptr) && got) text.append(buffer, got);
  CloseHandle(f);
  return text;
}

// Removes what an update left in the program folder's staging folders (download\files\ and
// download\): a scratch folder removes only the files it made itself.
inline void RemoveStagingFolders(const std::string& programFolder) {
  for (const char* folder : {"download\\files\\", "download\\"}) {
    std::string path = programFolder + folder;
    WIN32_FIND_DATAA found;
    HANDLE h = FindFirstFileA((path + "*").c_str(), &found);
    if (h != INVALID_HANDLE_VALUE) {
      do {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
          DeleteFileA((path + found.cFileName).c_str());
      } while (FindNextFileA(h, &found));
      FindClose(h);
    }
    RemoveDirectoryA(path.c_str());
  }
}

inline std::string TextLines(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += "line " + std::to_string(i % 17) + " of a text file\r\n";
  return s;
}

// The folder of the running test program, with its trailing separator: the test modules with
// version resources are built beside it.
inline std::string ModuleFolder() {
  char path[MAX_PATH];
  DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string s(path, n);
  return s.substr(0, s.find_last_of('\\') + 1);
}

// A server list kept in memory instead of the registry.
class MapStore : public ServerStore {
 public:
  long GetInt(const char* name, long fallback) override {
    auto it = values.find(name);
    return it == values.end() ? fallback : std::stol(it->second);
  }
  void SetInt(const char* name, long value) override { values[name] = std::to_string(value); }
  std::string GetString(const char* name) override { return values[name]; }
  void SetString(const char* name, const std::string& value) override { values[name] = value; }
  std::map<std::string, std::string> values;
};

// An archive of the members, in order. Needs CrusherInit.
inline std::string ArchiveOf(const std::vector<std::pair<std::string, std::string>>& members) {
  struct Sink : ArqSink {
    std::string bytes;
    int Write(const void* d, int n) override {
      bytes.append(static_cast<const char*>(d), n);
      return 0;
    }
  } sink;
  for (const auto& member : members) {
    ArqMemberHeader h;
    h.name = member.first;
    ArqWriteMember(sink, h, member.second.data(), member.second.size());
  }
  ArqWriteEnd(sink);
  return sink.bytes;
}

// An archive of one member under any name, however hostile: written under a sound name, then
// the name bytes are put in place (the writer refuses unsafe names itself). Needs CrusherInit.
inline std::string ArchiveWithRawName(const std::string& name, const std::string& data) {
  std::string bytes = ArchiveOf({{std::string(name.size(), 'x'), data}});
  bytes.replace(arq::kLead, name.size(), name);
  return bytes;
}

// A member (header and data) of a few dozen bytes that unpacks to a zero byte and then
// `blocks` times 16 MiB of zeros: each block of the compressed stream has codes of one symbol
// (which take no bits), a match of 256 bytes at distance 1, repeated 65535 times.
inline std::string ZeroBombMember(const std::string& name, int blocks) {
  std::string stream;
  unsigned acc = 0;
  int held = 0;
  auto put = [&](uint32_t value, int bits) {
    for (int i = bits - 1; i >= 0; --i) {
      acc = (acc << 1) | ((value >> i) & 1);
      if (++held == 8) {
        stream += static_cast<char>(acc);
        acc = 0;
        held = 0;
      }
    }
  };
  auto block = [&](uint32_t symbols, uint32_t symbol) {
    put(symbols, 16);
    put(0, 5), put(0, 5);       // the code-length code: one symbol
    put(0, 9), put(symbol, 9);  // the literal/length code: this symbol alone
    put(0, 4), put(0, 4);       // the position code: class 0 alone, distance 1
  };
  block(1, 0);  // the literal 0
  for (int i = 0; i < blocks; ++i) block(65535, 509);  // 509: a match of 256 bytes
  put(0, 7);
  while (held) put(0, 1);
  ArqMemberHeader h;
  h.name = name;
  h.storedSize = static_cast<uint32_t>(stream.size());
  h.uncompressedSize = 1 + static_cast<uint32_t>(blocks) * 65535u * 256u;
  h.crc = ~CrusherCrcUpdate(0xFFFFFFFFu, stream.data(), stream.size());
  return ArqFormatHeader(h) + stream;
}

// An archive of such members, one per name.
inline std::string ZeroBombArchive(const std::vector<std::string>& names, int blocks) {
  std::string bytes;
  for (const std::string& name : names) bytes += ZeroBombMember(name, blocks);
  return bytes + ArqFormatHeader(ArqMemberHeader());
}

}  // namespace zbtest
