// Shared by the data-file tests: a definitions text loaded the way the engine database loads it,
// with every key and every engine it gives, and the demo's encoded engines.dat.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "engines/db/DataFile.h"
#include "engines/db/DefinitionsReader.h"
#include "engines/db/EngineDataKey.h"
#include "engines/db/FileStructure.h"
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
std::vector<std::string> Lines(const std::string& text);

// A part of an encoded file (the blocks around a change), loaded as the whole file would be: with
// the closing comment without figures that the first checked files end with, in place of the
// file's own (whose figures count the whole file) or after the part.
inline Loaded LoadPart(const std::string& part, const char* key) {
  CDataFileCoder coder(key);
  const std::string closing = coder.EncodeLine("#end of the file");
  std::string text;
  bool closed = false;
  for (const std::string& line : Lines(part)) {
    std::string plain;
    bool after = false, figures = false;
    long count = 0;
    uint32_t sum = 0;
    const bool own = !closed && coder.DecodeLine(line, plain) &&
                     CFileEnd::Parse(plain.c_str(), after, figures, count, sum);
    closed = closed || own;
    text += (own ? closing : line) + "\n";
  }
  if (!part.empty() && part.back() != '\n') text.pop_back();
  return Load(closed ? text : part + closing + "\n", key);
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

// Every line encoded but empty ones and comments, with each section's check, as the demo's
// engines.dat is written (the encoder the fake engine writes it with).
inline std::string Encoded(const std::string& readable, const char* key) {
  return CDataFileCoder(key).EncodeWithPlainComments(readable);
}

// The check line (1-based) of the section that holds a line of an encoded text, 0 when the line
// is in none or its section has no check: where the end of a section tells a changed line that
// the line itself does not show.
inline long CheckLineOf(const std::string& text, long line, const char* key) {
  CDataFileCoder coder(key);
  long number = 0, header = 0, check = 0;
  for (const std::string& raw : Lines(text)) {
    if (++number > line && header == 0) return 0;
    std::string plain;
    const bool decoded = coder.DecodeLine(raw.empty() || raw.back() != '\r' ? raw : raw.substr(0, raw.size() - 1), plain);
    const size_t first = plain.find_first_not_of(' ');
    long count = 0;
    uint32_t sum = 0;
    if (first == std::string::npos) {
      if (number >= line && header > 0) return check;
      header = check = 0;
    } else if (plain[first] == '[') {
      if (number > line) return check;
      header = number;
      check = 0;
    } else if (header > 0 && check == 0 && decoded &&
               CSectionCheck::Parse(plain.c_str(), count, sum)) {
      check = number;
    }
  }
  return header > 0 ? check : 0;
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

// The demo's engines as ZBFakeEngine reads them for a fake engine on port 49152, readable.
inline std::string DemoReadableFile() {
  std::string text = ReadFixture("engines.src.dat");
  for (size_t at = text.find("@PORT@"); at != std::string::npos; at = text.find("@PORT@", at))
    text.replace(at, 6, "49152");
  return text;
}

// The demo's engines.dat as ZBFakeEngine writes it for a fake engine on port 49152.
inline std::string DemoEnginesFile() {
  return Encoded(DemoReadableFile(), BuildEngineDataKey().c_str());
}

// ZB_DATA_FILE_FULL_SWEEP=1 in the environment: the sweeps of the file run whole, not their
// stated samples.
inline bool FullSweep() {
  const char* full = getenv("ZB_DATA_FILE_FULL_SWEEP");
  return full && strcmp(full, "1") == 0;
}

}  // namespace datafiletest
