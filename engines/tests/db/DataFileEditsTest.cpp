// Whole-file edits of the demo's engines.dat, as a person or a damaged copy makes them: the file
// cut at any place, an engine lost, given twice or moved, an empty line put in, a plain line put
// in by hand. Each is read whole, as the file's rules say, and compared with what the file as
// written gives: a cut or a lost engine is refused, an edit the rules read is read as they say,
// and nothing is silent (fewer engines with no word).
//
// The rules, from the reader's point of view: a section begins with a "[" line and ends at an
// empty line; the lines after that empty line up to the next header belong to no section and are
// skipped, encoded or not; "#" lines are comments. A reference reader below reads decoded text by
// these rules alone, so that what the real reader gives for files without check lines is
// compared with something written apart from it.
//
// The samples are stated and fixed; ZB_DATA_FILE_FULL_SWEEP=1 in the environment runs every
// place and every form.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engines/tests/db/DefinitionsLoad.h"

namespace {

using datafiletest::DemoEnginesFile;
using datafiletest::FullSweep;
using datafiletest::Lines;
using datafiletest::Load;
using datafiletest::Loaded;

const std::string kKey = BuildEngineDataKey().c_str();


std::string Trim(const std::string& text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return std::string();
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::string Unescaped(std::string text) {
  for (const auto& [from, to] : {std::pair<const char*, char>{"\\n", '\n'}, {"\\r", '\r'},
                                 {"\\t", '\t'}})
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + 1))
      text.replace(at, 2, 1, to);
  return text;
}

// The reference reader: decoded (or plain) text by the rules above. Keys are cut at the first
// "=" after any leading ones; the demo's files hold no quoted names.
Loaded ReferenceRead(const std::string& text) {
  Loaded loaded;
  const CDataFileCoder coder(kKey);
  std::string section, enabled;
  bool inSection = false;
  auto endSection = [&] {
    if (inSection && atoi(enabled.c_str()) != 0) loaded.engines.push_back(section);
    inSection = false;
  };
  for (std::string raw : Lines(text)) {
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    std::string line;
    coder.DecodeLine(raw, line);
    line = Trim(line);
    if (!inSection) {
      if (line.empty() || line[0] != '[') continue;
      section = line;
      for (const char* bracket : {"[", "]"})
        for (size_t at; (at = section.find(bracket)) != std::string::npos;) section.erase(at, 1);
      section = Trim(section);
      enabled.clear();
      inSection = true;
      continue;
    }
    if (line.empty()) {
      endSection();
      continue;
    }
    line = Unescaped(line);
    if (line[0] == '#') continue;
    const size_t first = line.find_first_not_of('=');
    if (first == std::string::npos) continue;
    line.erase(0, first);
    const size_t equals = line.find('=');
    const std::string name = line.substr(0, equals);
    const std::string value = equals == std::string::npos ? "" : line.substr(equals + 1);
    loaded.keys[section + "." + name] = value;
    if (name == "enabled") enabled = value;
  }
  endSection();
  return loaded;
}

// The places between lines (byte offsets of line starts, and the end), each with its 1-based
// line number.
std::vector<std::pair<size_t, long>> LineStarts(const std::string& text) {
  std::vector<std::pair<size_t, long>> starts = {{0, 1}};
  long line = 1;
  for (size_t at = 0; at < text.size(); ++at)
    if (text[at] == '\n') starts.push_back({at + 1, ++line});
  return starts;
}

struct Figures {
  long edits = 0, refused = 0, same = 0, asTheRulesRead = 0, silent = 0;
};

void Print(const char* what, const Figures& f) {
  printf("%s: %ld edits; %ld refused, %ld read as written, %ld read as the rules read the edited "
         "text, %ld silent\n",
         what, f.edits, f.refused, f.same, f.asTheRulesRead, f.silent);
}

class DataFileEditsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(whole_.verdict, CDataFile::kSound);
    ASSERT_EQ(whole_.engines.size(), 16u);
    // The reference reads the file as the reader does: it stands for the rules on this file.
    const Loaded reference = ReferenceRead(file_);
    ASSERT_EQ(reference.engines, whole_.engines);
    ASSERT_EQ(reference.keys, whole_.keys);
  }

  const std::string file_ = DemoEnginesFile();
  const Loaded whole_ = Load(file_, kKey.c_str());
};

// A file cut at any byte, with or without a line end after the cut, is refused (the last line
// cut inside, a section's check failed, or the closing comment lost) or, cut after the closing
// comment, reads as written. Every line end is a cut place; inside lines, a stated sample (every
// byte in the whole sweep).
TEST_F(DataFileEditsTest, AFileCutAnywhereIsRefusedOrReadsAsWritten) {
  const size_t step = FullSweep() ? 1 : 61;
  Figures figures;
  long empty = 0;
  for (size_t cut = 0; cut <= file_.size(); ++cut) {
    const bool lineEnd = cut == 0 || file_[cut - 1] == '\n';
    if (!lineEnd && cut % step != 0 && cut + 1 < file_.size()) continue;
    for (bool addLineEnd : {false, true}) {
      if (addLineEnd && lineEnd) continue;
      const std::string text = file_.substr(0, cut) + (addLineEnd ? "\n" : "");
      const Loaded loaded = Load(text, kKey.c_str());
      ++figures.edits;
      if (loaded.verdict != CDataFile::kSound) {
        ++figures.refused;
        EXPECT_GT(loaded.line, 0) << "cut at " << cut;
      } else if (loaded.engines.empty()) {
        // Cut before the first engine's check line: a database without engines, which the
        // program refuses as such.
        ++empty;
      } else if (loaded.SameDefinitions(whole_)) {
        ++figures.same;
        EXPECT_GE(cut, file_.size() - 1) << "only the line end after the closing comment may go";
      } else if (++figures.silent <= 10) {
        ADD_FAILURE() << "silent: cut at byte " << cut << (addLineEnd ? " with a line end" : "")
                      << ", " << loaded.engines.size() << " engines";
      }
    }
  }
  Print("demo engines.dat cut", figures);
  printf("(of which %ld cut before the first engine: no engines, told as an empty file)\n", empty);
  EXPECT_EQ(figures.silent, 0);
}

// An engine lost, given twice, or moved elsewhere in the file: what no section's check sees, the
// closing comment's figures do. Blocks are the file's parts between empty lines; a block of plain
// comments alone changes nothing that is read.
TEST_F(DataFileEditsTest, AnEngineLostGivenTwiceOrMovedIsRefused) {
  const std::vector<datafiletest::Block> blocks = datafiletest::Blocks(file_);
  ASSERT_GT(blocks.size(), 16u);
  auto part = [&](size_t i) { return file_.substr(blocks[i].begin, blocks[i].end - blocks[i].begin); };
  // The last block holds the closing comment: the edits move the others.
  const size_t movable = blocks.size() - 1;
  const std::string tail = part(movable);
  Figures figures;
  auto judge = [&](const std::string& text, const std::string& what) {
    const Loaded loaded = Load(text, kKey.c_str());
    ++figures.edits;
    if (loaded.verdict != CDataFile::kSound) {
      ++figures.refused;
    } else if (loaded.SameDefinitions(whole_)) {
      ++figures.same;
    } else if (++figures.silent <= 10) {
      ADD_FAILURE() << "silent: " << what;
    }
  };
  for (size_t i = 0; i < movable; ++i) {
    std::string without, twice, last;
    for (size_t j = 0; j < movable; ++j) {
      if (j != i) without += part(j);
      twice += part(j) + (j == i ? part(j) : "");
    }
    judge(without + tail, "block " + std::to_string(i) + " lost");
    judge(twice + tail, "block " + std::to_string(i) + " given twice");
    judge(without + part(i) + tail, "block " + std::to_string(i) + " moved to the end");
    if (i + 1 < movable) {
      std::string swapped;
      for (size_t j = 0; j < movable; ++j)
        swapped += j == i ? part(i + 1) : j == i + 1 ? part(i) : part(j);
      judge(swapped + tail, "blocks " + std::to_string(i) + " and the next swapped");
    }
  }
  Print("demo engines.dat, engines lost, given twice or moved", figures);
  EXPECT_EQ(figures.silent, 0);
}

// An empty line put in at every place between two lines. In the file as the encoder writes it,
// one inside a section fails that section's check (told at the check line), one beside another
// empty line or among comments changes nothing. In the same file without check lines, encoded
// line by line, and in the readable file, it is read as the rules read it: the section ends
// there, and the lines after it up to the next header are skipped.
TEST_F(DataFileEditsTest, AnEmptyLinePutInIsReadAsTheRulesSayOrFailsItsSectionsCheck) {
  const std::string readable = datafiletest::DemoReadableFile();
  const CDataFileCoder coder(kKey);
  std::string lineByLine;
  for (const std::string& line : Lines(readable))
    lineByLine += (line.empty() || line[0] == '#' ? line : coder.EncodeLine(line)) + "\n";
  for (const auto& [what, text, checked] :
       {std::tuple<const char*, std::string, bool>{"the encoder's file", file_, true},
        {"encoded line by line, without check lines", lineByLine, false},
        {"readable", readable, false}}) {
    Figures figures;
    for (const auto& [at, line] : LineStarts(text)) {
      std::string edited = text;
      edited.insert(at, "\n");
      const Loaded loaded = Load(edited, kKey.c_str());
      const Loaded reference = ReferenceRead(edited);
      ++figures.edits;
      if (checked && loaded.verdict == CDataFile::kSectionCheck) {
        ++figures.refused;
        EXPECT_EQ(loaded.line, datafiletest::CheckLineOf(text, line, kKey.c_str()) +
                                   (datafiletest::CheckLineOf(text, line, kKey.c_str()) >= line))
            << what << ", an empty line before line " << line;
      } else if (loaded.verdict == CDataFile::kSound && loaded.SameDefinitions(whole_)) {
        ++figures.same;
      } else if (loaded.verdict == CDataFile::kSound && !checked &&
                 loaded.SameDefinitions(reference)) {
        ++figures.asTheRulesRead;
      } else if (++figures.silent <= 10) {
        ADD_FAILURE() << what << ", an empty line before line " << line << ": verdict "
                      << loaded.verdict << " at line " << loaded.line
                      << (loaded.SameDefinitions(reference) ? ", read as the rules say" : "");
      }
    }
    Print((std::string("demo engines.dat, ") + what + ", an empty line put in").c_str(), figures);
    EXPECT_EQ(figures.silent, 0) << what;
  }
}

// A plain line put in by hand at every place of every section, its head included (between the
// header and its check line): taken, never refused, and read as the rules read it. The forms are
// those a person adds: a key, a comment, a short word, a word with a sign. The sample puts one
// form at each place in turn; the whole sweep every form at every place.
TEST_F(DataFileEditsTest, APlainLinePutInByHandAnywhereInASectionIsTaken) {
  const char* const kForms[] = {"maxresults=10", "# a note by hand", "ab", "my_word",
                                "note = with blanks"};
  const size_t forms = sizeof kForms / sizeof kForms[0];
  Figures figures;
  size_t turn = 0;
  bool inSection = false;
  const CDataFileCoder coder(kKey);
  const std::vector<std::string> lines = Lines(file_);
  for (const auto& [at, line] : LineStarts(file_)) {
    // A place inside a section: after a header or a section's line, before its empty line.
    std::string before;
    if (line > 1) coder.DecodeLine(lines[line - 2], before);
    before = Trim(before);
    if (before.empty()) inSection = false;
    if (!before.empty() && before[0] == '[') inSection = true;
    if (!inSection) continue;
    for (size_t n = 0; n < (FullSweep() ? forms : 1); ++n) {
      const char* form = kForms[FullSweep() ? n : turn++ % forms];
      std::string edited = file_;
      edited.insert(at, std::string(form) + "\n");
      const Loaded loaded = Load(edited, kKey.c_str());
      ++figures.edits;
      if (loaded.verdict == CDataFile::kSound && loaded.SameDefinitions(ReferenceRead(edited))) {
        ++figures.asTheRulesRead;
      } else if (++figures.refused <= 10) {
        ADD_FAILURE() << "\"" << form << "\" before line " << line << ": verdict "
                      << loaded.verdict << " at line " << loaded.line;
      }
    }
  }
  Print("demo engines.dat, a plain line put in by hand in a section", figures);
  EXPECT_GT(figures.edits, 300);
  EXPECT_EQ(figures.refused, 0);
}

}  // namespace
