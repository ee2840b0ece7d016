// Changes of the demo's encoded engines.dat, as the project writes it (every line encoded but
// comments, each section's check line after its header): one-byte changes at every place of the
// file (substituted, put in, taken out), and two-byte changes within single encoded lines; then
// plain lines of the forms engine files hold, put in by hand. Each test prints its figures.
//
// A change is first judged by asking the line judge about the lines it touches (the reader
// refuses a file at the first such line); only where it takes them all for plain does the reader
// run, on the change's block and the blocks beside it (a change reaches no further than the empty
// lines around it, or merges one block with the next). A change is refused at its place when the
// reader tells its line, the line after it (a piece of a split line, a header merged into the
// section before), or the header or check line of its section (where the end of the section shows
// what no line does).
//
// The sweeps run a stated sample with fixed seeds. ZB_DATA_FILE_FULL_SWEEP=1 in the environment
// runs them whole (every value at every place; two-byte changes by the million), as measured for
// docs/data-files.md: minutes in an optimised build without sanitizers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include "engines/db/ChangedLine.h"
#include "engines/tests/db/DefinitionsLoad.h"

namespace {

using datafiletest::Block;
using datafiletest::Blocks;
using datafiletest::DemoEnginesFile;
using datafiletest::FullSweep;
using datafiletest::Load;
using datafiletest::Loaded;
using datafiletest::LoadPart;

const std::string kKey = BuildEngineDataKey().c_str();


enum Kind { kSubstitute, kInsert, kDelete };

struct Change {
  Kind kind;
  size_t at;  // the byte substituted or taken out, or the byte the new one is put before
  int value;  // the new byte
};

void Apply(std::string& text, const Change& change) {
  if (change.kind == kSubstitute) text[change.at] = static_cast<char>(change.value);
  if (change.kind == kInsert) text.insert(change.at, 1, static_cast<char>(change.value));
  if (change.kind == kDelete) text.erase(change.at, 1);
}

struct Figures {
  long changes = 0, refused = 0, same = 0, silent = 0, elsewhere = 0;
};

void Print(const char* what, const Figures& f) {
  printf("%s: %ld changes; %ld refused at their place, %ld load as written, %ld silent (%.2f per "
         "million), %ld refused elsewhere\n",
         what, f.changes, f.refused, f.same, f.silent,
         1e6 * static_cast<double>(f.silent) / static_cast<double>(f.changes), f.elsewhere);
}

class ChangeSweep {
 public:
  explicit ChangeSweep(const std::string& file) : m_file(file), m_blocks(Blocks(file)) {
    for (size_t i = 0; i < m_blocks.size(); ++i) m_loaded.push_back(LoadPart(Window(i), kKey.c_str()));
    CDataFileCoder coder(kKey);
    m_lines.push_back({});  // lines count from 1
    for (const std::string& raw : datafiletest::Lines(file)) {
      LineInfo info;
      info.decoded = coder.DecodeLine(raw, info.text);
      m_lines.push_back(info);
    }
  }

  // Changes applied in turn to the file's bytes from `begin` to `end` (a line, or a line and the
  // line end after it), each at a place of the bytes as the changes before left them.
  void Check(size_t begin, size_t end, const std::vector<Change>& changes) {
    ++figures.changes;
    std::string touched = m_file.substr(begin, end - begin);
    for (const Change& change : changes) Apply(touched, change);
    for (std::string raw : datafiletest::Lines(touched + "\n")) {
      while (!raw.empty() && raw.back() == '\r') raw.pop_back();
      if (LooksLikeChangedEncodedLine(raw, kKey.c_str())) {
        ++figures.refused;
        return;
      }
    }
    // Lines made or joined move the lines after the change.
    const long moved = static_cast<long>(std::count(touched.begin(), touched.end(), '\n')) -
                       static_cast<long>(std::count(m_file.begin() + static_cast<long>(begin),
                                                    m_file.begin() + static_cast<long>(end), '\n'));
    m_changes = &changes;
    CheckByLoading(begin, end, touched, changes.front().at + begin, moved);
  }

  Figures figures;

 private:
  size_t BlockOf(size_t at) const {
    size_t i = 0;
    while (i + 1 < m_blocks.size() && m_blocks[i].end <= at) ++i;
    return i;
  }
  size_t WindowBegin(size_t block) const { return m_blocks[block == 0 ? 0 : block - 1].begin; }
  size_t WindowEnd(size_t block) const {
    return m_blocks[std::min(block + 1, m_blocks.size() - 1)].end;
  }
  std::string Window(size_t block) const {
    return m_file.substr(WindowBegin(block), WindowEnd(block) - WindowBegin(block));
  }
  long LineOf(size_t at) const {
    long number = 1;
    for (size_t i = 0; i < at && i < m_file.size(); ++i) number += m_file[i] == '\n';
    return number;
  }

  void CheckByLoading(size_t begin, size_t end, const std::string& touched, size_t at,
                      long moved) {
    const size_t block = BlockOf(begin);
    const size_t windowBegin = WindowBegin(block);
    std::string window = Window(block);
    window.replace(begin - windowBegin, end - begin, touched);
    const Loaded loaded = LoadPart(window, kKey.c_str());
    if (loaded.verdict == CDataFile::kSound) {
      if (loaded.SameDefinitions(m_loaded[block])) {
        ++figures.same;
      } else if (++figures.silent <= 5) {
        // Counted against the chance the test allows, and shown.
        std::cout << "silent: a change at byte " << at << " (line " << LineOf(at)
                      << ") by " << Describe(*m_changes) << " makes: " << touched.substr(0, 40) << " of: "
                      << m_file.substr(begin, std::min<size_t>(end - begin, 40)) << "\n";
      }
      return;
    }
    const long firstLine = LineOf(windowBegin);
    const long told = loaded.line + firstLine - 1;
    const long line = LineOf(at);
    const long check = datafiletest::CheckLineOf(m_file, line, kKey.c_str());
    if (told == line || told == line + 1 ||
        (check > 0 && (told == check || told == check - 1 || told == check + moved)) ||
        told == WhereTheStructureBreaks(loaded.verdict, line) + moved) {
      ++figures.refused;
      return;
    }
    if (++figures.elsewhere <= 20)
      ADD_FAILURE() << "refused elsewhere: a change at byte " << at << " (line " << line
                    << "), verdict " << loaded.verdict << " at line " << told << ": "
                    << m_lines[line].text.substr(0, 30) << " / "
                    << m_lines[std::min<size_t>(told, m_lines.size() - 1)].text.substr(0, 30);
  }

  // A header made of a comment, or lost, shows where the structure it leaves breaks: at the next
  // header, now inside a section.
  long WhereTheStructureBreaks(CDataFile::Verdict verdict, long line) const {
    for (long i = line + 1; i < static_cast<long>(m_lines.size()); ++i) {
      const std::string& text = m_lines[i].text;
      if (verdict == CDataFile::kHeaderInSection && text.rfind('[', 0) == 0) return i;
    }
    return 0;
  }

  static std::string Describe(const std::vector<Change>& changes) {
    std::string text;
    for (const Change& c : changes)
      text += "kind " + std::to_string(c.kind) + " at " + std::to_string(c.at) + " value " +
              std::to_string(c.value) + "; ";
    return text;
  }
  const std::vector<Change>* m_changes = nullptr;

  struct LineInfo {
    std::string text;
    bool decoded = false;
  };
  const std::string m_file;
  const std::vector<Block> m_blocks;
  std::vector<LineInfo> m_lines;
  std::vector<Loaded> m_loaded;  // each block's window as written
};

// The line around a byte: its first byte and the byte past it (its line end, or the end).
std::pair<size_t, size_t> LineAround(const std::string& file, size_t at) {
  const size_t begin = at == 0 ? 0 : file.rfind('\n', at - 1) + 1;  // npos + 1 is 0
  size_t end = file.find('\n', at);
  return {begin, end == std::string::npos ? file.size() : end};
}

// Every one-byte change at every place of the file: its encoded lines, check lines, comments,
// empty lines and line ends. A line end changed joins its line to the next, so the bytes the
// change touches run to the next line's end. The sample (about 80,000 changes): every place
// taken out, and changed and put in with one of the values that stand for a line's end, a zero
// byte or a plain line's characters in turn and one random value each (fixed seed); every 16th
// place of a line longer than 256 bytes, besides its ends. The whole sweep: every value at
// every place.
TEST(ChangedLineTest, OneByteChangesOfTheDemoFileAreRefusedAtTheirPlaceOrLoadAsWritten) {
  const std::string file = DemoEnginesFile();
  ASSERT_EQ(Load(file, kKey.c_str()).verdict, CDataFile::kSound);
  const bool full = FullSweep();
  const int kChosen[] = {0x00, '\n', '\r', ' ', '#', '[', '=', '_', 0xE9};
  const size_t kinds = sizeof kChosen / sizeof kChosen[0];
  ChangeSweep sweep(file);
  std::mt19937 random(20261213u);
  std::uniform_int_distribution<int> any(0, 255);
  size_t turn = 0;
  std::vector<int> values;
  for (size_t at = 0; at <= file.size(); ++at) {
    const auto [begin, lineEnd] = LineAround(file, at);
    if (!full && lineEnd - begin > 256 && at > begin + 8 && at + 8 < lineEnd && (at - begin) % 16)
      continue;
    // A line end or the byte before one changed reaches the next line.
    const size_t end = at + 1 >= lineEnd && lineEnd < file.size()
                           ? LineAround(file, lineEnd + 1).second
                           : lineEnd;
    values.clear();
    if (full) {
      for (int value = 0; value < 256; ++value) values.push_back(value);
    } else {
      values = {kChosen[turn++ % kinds], any(random)};
    }
    for (int value : values) sweep.Check(begin, end, {{kInsert, at - begin, value}});
    if (at == file.size()) break;
    sweep.Check(begin, end, {{kDelete, at - begin, 0}});
    if (!full) values.back() = any(random);
    for (int value : values)
      if (value != static_cast<unsigned char>(file[at]))
        sweep.Check(begin, end, {{kSubstitute, at - begin, value}});
  }
  Print("demo engines.dat, one-byte changes", sweep.figures);
  EXPECT_EQ(sweep.figures.elsewhere, 0);
  // The line's own check is 16 bits and each section's check 32: a change that passes both is
  // a chance no reader can see. A sample smaller than the chance allows one.
  EXPECT_LE(sweep.figures.silent, (sweep.figures.changes + 65535) / 65536);
}

// Two changes within one encoded line (header, check line or key line, picked at random), each
// a substitution, insertion or deletion at a random place with a random value (fixed seed): no
// line judge can tell such a line from a plain one, the section's check does. What stays silent
// is a line feed and a byte put in beside an encoded line: a plain bare key of one byte, which a
// file may hold. The sample is 10,000 changes; the whole sweep 1,200,000.
TEST(ChangedLineTest, TwoByteChangesWithinAnEncodedLineAreRefusedAtTheirPlace) {
  const std::string file = DemoEnginesFile();
  std::vector<std::pair<size_t, size_t>> encoded;  // the encoded lines' bytes
  CDataFileCoder coder(kKey);
  for (size_t begin = 0; begin < file.size();) {
    const size_t end = LineAround(file, begin).second;
    std::string plain;
    if (coder.DecodeLine(file.substr(begin, end - begin), plain)) encoded.push_back({begin, end});
    begin = end + 1;
  }
  ASSERT_GT(encoded.size(), 300u);
  const long count = FullSweep() ? 1200000 : 10000;
  ChangeSweep sweep(file);
  std::mt19937 random(61u);
  auto pick = [&random](size_t low, size_t high) {
    return std::uniform_int_distribution<size_t>(low, high)(random);
  };
  for (long i = 0; i < count; ++i) {
    const auto [begin, end] = encoded[pick(0, encoded.size() - 1)];
    std::string line = file.substr(begin, end - begin);
    std::vector<Change> changes;
    for (int n = 0; n < 2; ++n) {
      Change change{static_cast<Kind>(pick(0, 2)), 0, static_cast<int>(pick(0, 255))};
      change.at = pick(0, change.kind == kInsert ? line.size() : line.size() - 1);
      if (change.kind == kSubstitute && static_cast<unsigned char>(line[change.at]) == change.value)
        change.value = (change.value + 1) % 256;
      Apply(line, change);
      changes.push_back(change);
    }
    sweep.Check(begin, end, changes);
  }
  Print("demo engines.dat, two-byte changes within an encoded line", sweep.figures);
  EXPECT_EQ(sweep.figures.elsewhere, 0);
  EXPECT_LE(sweep.figures.silent, (sweep.figures.changes + 99999) / 100000);
}

}  // namespace

namespace {

// Plain lines of the forms engine files hold, made at random (fixed seed).
class PlainLines {
 public:
  std::string Next() {
    switch (m_turn++ % 5) {
      case 0: return Name() + "=" + std::to_string(Pick(0, 99999) / Pick(1, 1000));
      case 1: return Name() + "=" + Word(Pick(1, 20), kLetters);
      case 2: return Name() + "=http://" + Word(Pick(3, 12), kLower) + ".example/" +
                     Word(Pick(0, 12), kLower) + "?q=#KEYWORDS#";
      case 3: return Word(Pick(1, 3), kLetters);  // too short to be an encoded line
      default: {
        // A bare word of any length with a character outside the Base64 letters in it.
        std::string word = Word(Pick(4, 40), kLetters);
        word[Pick(1, static_cast<int>(word.size()) - 2)] = "_-. "[Pick(0, 3)];
        return word;
      }
    }
  }

 private:
  static constexpr const char* kLetters =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  static constexpr const char* kLower = "abcdefghijklmnopqrstuvwxyz";

  int Pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_random); }
  std::string Word(int length, const char* letters) {
    std::string word;
    const int count = static_cast<int>(strlen(letters));
    for (int i = 0; i < length; ++i) word += letters[Pick(0, count - 1)];
    return word;
  }
  std::string Name() {
    static const char* const kNames[] = {"icon", "q", "enabled", "common", "redx", "stripstop1",
                                         "resulthlinknum", "n", "timeout", "maxpages"};
    if (Pick(0, 1) == 0) return kNames[Pick(0, 9)];
    return Word(1, kLower) + Word(Pick(0, 15), kLetters);
  }

  std::mt19937 m_random{4242u};
  unsigned m_turn = 0;
};

// A plain line put by hand into an encoded file is taken for damage only when it passes checks a
// plain line passes by chance: when it looks like a changed encoded line, or when it decodes (in
// a section with a check line, a line that decodes is counted by the check, and fails it). At
// most once in 100,000 lines: 300,000 of them, three million in the whole sweep.
TEST(ChangedLineTest, PlainLinesOfEveryFormAreSeldomTakenForDamage) {
  const long kLines = FullSweep() ? 3000000 : 300000;
  const CDataFileCoder coder(kKey);
  PlainLines lines;
  long refused = 0;
  std::vector<std::string> examples;
  for (long i = 0; i < kLines; ++i) {
    const std::string line = lines.Next();
    std::string text;
    if (!LooksLikeChangedEncodedLine(line, kKey.c_str()) && !coder.DecodeLine(line, text)) continue;
    ++refused;
    if (examples.size() < 5) examples.push_back(line);
  }
  printf("%ld plain lines, %ld taken for damage (%.2f per million)", kLines, refused,
         1e6 * static_cast<double>(refused) / static_cast<double>(kLines));
  for (const std::string& line : examples) printf(" \"%s\"", line.c_str());
  printf("\n");
  EXPECT_LE(refused, kLines / 100000);
}

}  // namespace
