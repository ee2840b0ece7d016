/*
 * Turns the checked-in readable engine data fixtures into the files a test loads. Each fixture is
 * looked up beside the test program, then in the source tree, and read whole. Every "@PORT@" is
 * replaced with the fake server's port. The text is then scrambled with the enginedata tool's
 * coder when a key is given, and written out. Files are read and written in binary mode, so bytes
 * pass through unchanged.
 */
#include "tests/fakeengine/EngineFixtures.h"

#include <windows.h>

#include <cstdio>

#include "tools/enginedata/DataFileCoder.h"

namespace zbtest {

namespace {

bool Exists(const std::string& path) {
  return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool ReadFile(const std::string& path, std::string& text) {
  FILE* file = fopen(path.c_str(), "rb");
  if (!file) return false;
  text.clear();
  char buffer[16384];
  // Appends 16 KB chunks until fread returns 0, so any file size is read whole.
  for (size_t n; (n = fread(buffer, 1, sizeof(buffer), file)) > 0;) text.append(buffer, n);
  fclose(file);
  return true;
}

bool WriteFile(const std::string& path, const std::string& text) {
  FILE* file = fopen(path.c_str(), "wb");
  if (!file) return false;
  bool ok = fwrite(text.data(), 1, text.size(), file) == text.size();
  // fclose is checked as well, because buffered bytes are flushed there; a failed flush leaves the
  // file incomplete.
  return fclose(file) == 0 && ok;
}

}  // namespace

std::string ScrambleEngineData(const std::string& text, const char* key) {
  return CDataFileCoder(key).EncodeWithPlainComments(text);
}

std::string FixturePath(const std::string& name) {
  char exe[MAX_PATH] = "";
  // GetModuleFileNameA returns the number of characters copied, or 0 on failure; 0 gives an empty
  // folder, and the lookup falls through to the source tree.
  DWORD length = GetModuleFileNameA(nullptr, exe, MAX_PATH);
  std::string folder(exe, length);
  size_t slash = folder.find_last_of("\\/");
  if (slash != std::string::npos) {
    std::string beside = folder.substr(0, slash) + "\\fixtures\\" + name;
    if (Exists(beside)) return beside;
  }
  // The source tree, a Unix path, reached through Wine's drive for the root.
  std::string source = ZB_FIXTURES_DIR;
  if (!source.empty() && source[0] == '/') source = "Z:" + source;
  return source + "/" + name;
}

std::string ReadFixture(const std::string& name) {
  std::string text;
  ReadFile(FixturePath(name), text);
  return text;
}

std::string FixtureForPort(const std::string& name, unsigned short port) {
  std::string text = ReadFixture(name);
  const std::string token = "@PORT@";
  std::string value = std::to_string(port);
  // Searching again from the start of the inserted digits cannot match them, since digits hold no
  // '@'; "host:@PORT@/" with port 8080 becomes "host:8080/".
  for (size_t at = text.find(token); at != std::string::npos; at = text.find(token, at))
    text.replace(at, token.size(), value);
  return text;
}

bool WriteEngineFixtures(const std::string& folder, unsigned short port, const char* key) {
  for (const char* name : {"engines", "categories"}) {
    std::string text = FixtureForPort(std::string(name) + ".src.dat", port);
    // ReadFixture gives an empty text when the file cannot be read, so an empty fixture also
    // counts as a failure here.
    if (text.empty()) return false;
    if (key) text = ScrambleEngineData(text, key);
    if (!WriteFile(folder + "\\" + name + ".dat", text)) return false;
  }
  return true;
}

}  // namespace zbtest
