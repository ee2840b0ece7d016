// Shared by the data-file tests: a definitions text loaded the way the engine database loads it,
// with every key and every engine it gives, and the demo's encoded engines.dat.
#pragma once

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "engines/db/DataFile.h"
#include "engines/db/DefinitionsReader.h"
#include "engines/db/EngineDataKey.h"
#include "tools/enginedata/DataFileCoder.h"

namespace datafiletest {

struct Loaded {
  std::map<std::string, std::string> keys;  // section "." name -> value
  std::vector<std::string> engines;         // enabled sections in file order
  CDataFile::Verdict verdict = CDataFile::kSound;
  long line = 0;

  bool SameDefinitions(const Loaded& other) const {
    return keys == other.keys && engines == other.engines;
  }
};

inline Loaded Load(const std::string& text, const char* key) {
  Loaded loaded;
  CDataFile file;
  file.OpenText(text);
  DefinitionsHandler handler;
  handler.key = [&](const CLibString& section, const CLibString& name, const CLibString& value) {
    loaded.keys[std::string(section.c_str()) + "." + name.c_str()] = value.c_str();
  };
  handler.sectionEnd = [&](const CLibString& section, const CLibString& enabled) {
    if (atoi(enabled.c_str()) != 0) loaded.engines.push_back(section.c_str());
    return true;
  };
  ReadEngineDefinitions(file, key, handler);
  loaded.verdict = file.GetVerdict();
  loaded.line = file.GetBadLine();
  return loaded;
}

// The lines of a text, each without its line feed.
inline std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

// Every line encoded but empty ones and comments, as the demo's engines.dat is written.
inline std::string Encoded(const std::string& readable, const char* key) {
  CDataFileCoder coder(key);
  std::string out;
  for (const std::string& line : Lines(readable))
    out += (line.empty() || line[0] == '#' ? line : coder.EncodeLine(line)) + "\n";
  return out;
}

// A file cut at its empty lines, as its engines stand: each block ends with its empty line.
struct Block {
  size_t begin, end;  // bytes of the file, end past the block's empty line
  long firstLine;     // 1-based
};

inline std::vector<Block> Blocks(const std::string& file) {
  std::vector<Block> blocks;
  size_t begin = 0;
  long line = 1, firstLine = 1;
  for (size_t at = 0; at < file.size(); ++at) {
    if (file[at] != '\n') continue;
    ++line;
    if (at + 1 < file.size() && file[at + 1] == '\n') {
      blocks.push_back({begin, at + 2, firstLine});
      begin = at + 2;
      firstLine = ++line;
      ++at;
    }
  }
  if (begin < file.size()) blocks.push_back({begin, file.size(), firstLine});
  return blocks;
}

inline std::string ReadFixture(const std::string& name) {
  std::string path = ZB_FIXTURES_DIR;
#ifdef _WIN32
  // The source tree, a Unix path, reached through Wine's drive for the root.
  if (!path.empty() && path[0] == '/') path = "Z:" + path;
#endif
  std::string text;
  if (FILE* file = fopen((path + "/" + name).c_str(), "rb")) {
    char buffer[16384];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, file)) > 0;) text.append(buffer, n);
    fclose(file);
  }
  return text;
}

// The demo's engines.dat as ZBFakeEngine writes it for a fake engine on port 49152.
inline std::string DemoEnginesFile() {
  std::string text = ReadFixture("engines.src.dat");
  for (size_t at = text.find("@PORT@"); at != std::string::npos; at = text.find("@PORT@", at))
    text.replace(at, 6, "49152");
  return Encoded(text, BuildEngineDataKey().c_str());
}

}  // namespace datafiletest
