// Telling a changed encoded line from a plain one, measured over many lines: one-byte changes
// (substituted, put in, taken out) of the demo's encoded engines.dat, and plain lines of the
// forms engine files hold put into an encoded file. Each test prints its figures.
//
// The judging function is asked directly about the lines a change makes; the reader runs only
// where it takes them all for plain, on the change's block and the blocks beside it (a change
// reaches no further than the empty lines around it).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "engines/db/ChangedLine.h"
#include "engines/tests/db/DefinitionsLoad.h"

namespace {

using datafiletest::Block;
using datafiletest::Blocks;
using datafiletest::DemoEnginesFile;
using datafiletest::Load;
using datafiletest::Loaded;

const std::string kKey = BuildEngineDataKey().c_str();

enum Kind { kSubstitute, kInsert, kDelete };

struct Change {
  Kind kind;
  size_t at;  // the byte substituted or taken out, or the byte the new one is put before
  int value;  // the new byte
};

std::string Apply(const std::string& text, const Change& change) {
  std::string changed = text;
  if (change.kind == kSubstitute) changed[change.at] = static_cast<char>(change.value);
  if (change.kind == kInsert) changed.insert(change.at, 1, static_cast<char>(change.value));
  if (change.kind == kDelete) changed.erase(change.at, 1);
  return changed;
}

// The decoded texts of lines, empty lines left out.
std::vector<std::string> TextsBesideEmptyLines(const std::vector<std::string>& lines) {
  CDataFileCoder coder(kKey);
  std::vector<std::string> texts;
  for (std::string raw : lines) {
    while (!raw.empty() && raw.back() == '\r') raw.pop_back();
    std::string text;
    coder.DecodeLine(raw, text);
    if (!text.empty()) texts.push_back(text);
  }
  return texts;
}

// The line of the text around a byte (1-based number, bytes as the reader gets them).
struct LineAt {
  long number;
  std::string raw;
};

LineAt LineAround(const std::string& text, size_t at) {
  const size_t begin = at == 0 ? 0 : text.rfind('\n', at - 1) + 1;  // npos + 1 is 0
  size_t end = text.find('\n', at);
  if (end == std::string::npos) end = text.size();
  std::string raw = text.substr(begin, end - begin);
  while (!raw.empty() && raw.back() == '\r') raw.pop_back();
  long number = 1;
  for (size_t i = 0; i < begin; ++i) number += text[i] == '\n';
  return {number, raw};
}

struct Figures {
  long changes = 0, refusedHere = 0, loadSame = 0, passedCheck = 0, emptyLines = 0,
       emptyLinesSilent = 0, failures = 0;
};

class ChangeSweep {
 public:
  explicit ChangeSweep(const std::string& file) : m_file(file), m_blocks(Blocks(file)) {
    for (size_t i = 0; i < m_blocks.size(); ++i) m_loaded.push_back(Load(Window(i), kKey.c_str()));
  }

  void Check(const Change& change) {
    ++figures.changes;
    // The lines the change touches, changed, each judged as the reader judges it: the reader
    // refuses the file at the first one it takes for damage, the rest of the file being sound.
    const size_t begin = LineBegin(change.at);
    size_t end = m_file.find('\n', change.at);
    if (end != std::string::npos && end == change.at && change.kind != kInsert)
      end = m_file.find('\n', end + 1);  // a line end changed: the next line too
    if (end == std::string::npos) end = m_file.size();
    Change local = change;
    local.at -= begin;
    const std::vector<std::string> was = datafiletest::Lines(m_file.substr(begin, end - begin) + "\n");
    const std::string touched = Apply(m_file.substr(begin, end - begin), local);
    bool anotherText = false;
    for (std::string raw : datafiletest::Lines(touched + "\n")) {
      while (!raw.empty() && raw.back() == '\r') raw.pop_back();
      if (LooksLikeChangedEncodedLine(raw, kKey.c_str())) {
        ++figures.refusedHere;
        return;
      }
      anotherText = anotherText || DecodesToAnotherText(raw, was);
    }
    // An empty line made or taken away, every line else reading as before: the section ends
    // elsewhere, which the lines themselves cannot show. No line judge sees it; counted apart.
    const bool emptyLine = TextsBesideEmptyLines(was) ==
                           TextsBesideEmptyLines(datafiletest::Lines(touched + "\n"));
    CheckByLoading(change, anotherText, emptyLine);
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

  size_t LineBegin(size_t at) const {
    return at == 0 ? 0 : m_file.rfind('\n', at - 1) + 1;  // npos + 1 is 0
  }

  // The file's own check is 16 bits: about one changed line in 65,536 decodes and passes it as
  // another text, which no reader can tell from a line written so.
  static bool DecodesToAnotherText(const std::string& raw, const std::vector<std::string>& was) {
    CDataFileCoder coder(kKey);
    std::string plain, before;
    if (!coder.DecodeLine(raw, plain)) return false;
    for (const std::string& line : was)
      if (coder.DecodeLine(line, before) && before == plain) return false;
    return true;
  }

  void CheckByLoading(const Change& change, bool anotherText, bool emptyLine) {
    const std::string changed = Apply(m_file, change);
    const size_t block = BlockOf(change.at);
    const size_t begin = WindowBegin(block);
    Change local = change;
    local.at -= begin;
    const Loaded loaded = Load(Apply(Window(block), local), kKey.c_str());
    const long firstLine = m_blocks[block == 0 ? 0 : block - 1].firstLine;
    const long line = LineAround(changed, change.at).number;
    const long badLine = loaded.line + firstLine - 1;
    if (loaded.verdict == CDataFile::kChangedLine && (badLine == line || badLine == line + 1)) {
      ++figures.refusedHere;
      return;
    }
    const bool same = loaded.verdict == CDataFile::kSound && loaded.SameDefinitions(m_loaded[block]);
    figures.emptyLines += emptyLine;
    if (same) {
      ++figures.loadSame;
      return;
    }
    if (emptyLine) {
      ++figures.emptyLinesSilent;
      return;
    }
    if (anotherText) {
      ++figures.passedCheck;
      return;
    }
    if (++figures.failures <= 20)
      ADD_FAILURE() << "change " << change.kind << " at byte " << change.at << " (line " << line
                    << ") to " << change.value << ": verdict " << loaded.verdict << " at line "
                    << badLine << " around: " << m_file.substr(change.at < 6 ? 0 : change.at - 6, 12);
  }

  const std::string m_file;
  const std::vector<Block> m_blocks;
  std::vector<Loaded> m_loaded;  // each block's window as written
};

// The places of the encoded lines: their bytes and the line ends on both sides of them.
struct Places {
  std::vector<size_t> bytes;   // to substitute or take out
  std::vector<size_t> before;  // to put a byte before
};

Places EncodedLinePlaces(const std::string& file) {
  std::set<size_t> bytes, before;
  CDataFileCoder coder(kKey);
  for (size_t begin = 0; begin < file.size();) {
    size_t end = file.find('\n', begin);
    if (end == std::string::npos) end = file.size();
    std::string plain;
    if (coder.DecodeLine(file.substr(begin, end - begin), plain)) {
      // A very long line is judged in time growing with its length: every 16th place of it,
      // besides its ends.
      const size_t step = end - begin > 256 ? 16 : 1;
      for (size_t at = begin == 0 ? 0 : begin - 1; at <= end && at < file.size(); ++at) {
        if (at > begin + 8 && at + 8 < end && (at - begin) % step != 0) continue;
        bytes.insert(at);
        if (at >= begin) before.insert(at);
      }
    }
    begin = end + 1;
  }
  return {{bytes.begin(), bytes.end()}, {before.begin(), before.end()}};
}

void Print(const char* what, const Figures& f) {
  printf("%s: %ld one-byte changes; %ld refused at their line, %ld load as written, %ld passed "
         "the 16-bit check as another text (%.2f per million); %ld more make or take an empty "
         "line (%ld of them silent); %ld other silent\n",
         what, f.changes, f.refusedHere, f.loadSame, f.passedCheck,
         1e6 * static_cast<double>(f.passedCheck) / static_cast<double>(f.changes), f.emptyLines,
         f.emptyLinesSilent, f.failures);
}

// Every deletion, and every substitution and insertion with the values that stand for a plain
// line's text, a line's end or a zero byte, at every place of every encoded line, then random
// values (fixed seed) at every place: over a million changes in the native build, about a third
// of that under Wine.
TEST(ChangedLineTest, OneByteChangesOfTheDemoFileAreRefusedAtTheirLineOrLoadAsWritten) {
  const std::string file = DemoEnginesFile();
  ASSERT_EQ(Load(file, kKey.c_str()).verdict, CDataFile::kSound);
  const Places places = EncodedLinePlaces(file);
#ifdef _WIN32
  const int kRandomValues = 3;
#else
  const int kRandomValues = 30;
#endif
  const int kChosen[] = {0x00, '\n', '\r', ' ', '#', '[', '=', '_', 0xE9};
  ChangeSweep sweep(file);
  std::mt19937 random(20261212u);
  std::uniform_int_distribution<int> any(0, 255);
  for (size_t at : places.bytes) {
    sweep.Check({kDelete, at, 0});
    for (int value : kChosen)
      if (value != static_cast<unsigned char>(file[at])) sweep.Check({kSubstitute, at, value});
    for (int i = 0; i < kRandomValues; ++i) {
      const int value = any(random);
      if (value != static_cast<unsigned char>(file[at])) sweep.Check({kSubstitute, at, value});
    }
  }
  for (size_t at : places.before) {
    for (int value : kChosen) sweep.Check({kInsert, at, value});
    for (int i = 0; i < kRandomValues; ++i) sweep.Check({kInsert, at, any(random)});
  }
  Print("demo engines.dat", sweep.figures);
  EXPECT_EQ(sweep.figures.failures, 0);
  EXPECT_LE(sweep.figures.passedCheck, sweep.figures.changes / 65536 + 5);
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

// A plain line in an encoded file is taken for damage only when it passes checks a plain line
// passes by chance: at most once in 100,000 lines. A million of them, a tenth under Wine.
TEST(ChangedLineTest, PlainLinesOfEveryFormAreSeldomTakenForDamage) {
#ifdef _WIN32
  const long kLines = 100000;
#else
  const long kLines = 1000000;
#endif
  PlainLines lines;
  long refused = 0;
  std::vector<std::string> examples;
  for (long i = 0; i < kLines; ++i) {
    const std::string line = lines.Next();
    if (!LooksLikeChangedEncodedLine(line, kKey.c_str())) continue;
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
