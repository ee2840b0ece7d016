// One-byte changes inside the encoded lines of the demo's engines.dat: the file either loads
// exactly the engines and keys of the file as written, or is refused at the changed line.
// Nothing in between: no key lost, no engine gone or made up.
//
// A change reaches no further than the empty lines around it: it cannot remove a line end, so
// the empty line that ends its section still ends it, and after that the reading is at the top
// level as before. The file loads as the sum of its blocks between empty lines (each block with
// encoded lines has more than one), so each change is loaded in its own block: the same verdict
// and the same difference in keys as the whole file, at a fraction of the time. A stated sample:
// every byte of every encoded line is changed to one of the values that can stand for a plain
// line's text or a line's end, in turn, about 20,000 changes (with ZB_DATA_FILE_FULL_SWEEP=1 in
// the environment: to two of them and to four values picked at random, fixed seed, about 120,000
// changes); the second test loads the whole file for every value at six places. A change the
// line itself does not show is told at its section's check line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "engines/tests/db/DefinitionsLoad.h"

namespace {

using datafiletest::Block;
using datafiletest::Blocks;
using datafiletest::DemoEnginesFile;
using datafiletest::FullSweep;
using datafiletest::Load;
using datafiletest::Loaded;
using datafiletest::LoadPart;

// The values a changed byte is set to at every place besides the random ones: a line's end, a
// zero byte, a blank, what begins a comment or a header, what makes a key line, a high byte.
const unsigned char kChosenValues[] = {0x00, '\n', '\r', ' ', '#', '[', '='};


class OneByteChanges {
 public:
  explicit OneByteChanges(const std::string& key) : m_key(key) {}

  // Changes each byte of each encoded line of the text's first `length` bytes (the text stands
  // from fileLine on) to the chosen values and a few random ones, or to every value at the
  // places given, loads and compares with the text as it is.
  void Run(const std::string& text, size_t length, long fileLine,
           const std::vector<size_t>& everyValueAt = {}) {
    const Loaded whole = LoadPart(text, m_key.c_str());
    ASSERT_EQ(whole.verdict, CDataFile::kSound);
    m_firstLine = fileLine;
    long line = fileLine;
    for (size_t start = 0; start < length; ++line) {
      const size_t end = text.find('\n', start);
      const bool encoded = end > start && text[start] != '#';
      for (size_t at = start; encoded && at < end; ++at) {
        const bool every = everyValueAt.empty() ||
                           std::find(everyValueAt.begin(), everyValueAt.end(), at) != everyValueAt.end();
        if (!everyValueAt.empty() && !every) continue;
        for (int value : Values(text[at], !everyValueAt.empty()))
          Check(text, whole, at, value, line, at - start);
      }
      start = end + 1;
    }
  }

  long changes = 0, refused = 0, failures = 0;

 private:
  std::vector<int> Values(char original, bool all) {
    std::vector<int> values;
    for (int value = 0; value < 256; ++value)
      if (all && value != static_cast<unsigned char>(original)) values.push_back(value);
    if (all) return values;
    // Two of the chosen values in turn from place to place, so that each meets every kind of
    // line and place in it, and random ones.
    const size_t kinds = sizeof kChosenValues;
    const int chosen = FullSweep() ? 2 : 1, randomValues = FullSweep() ? 4 : 0;
    for (int i = 0; i < chosen; ++i) {
      const unsigned char value = kChosenValues[m_turn++ % kinds];
      if (value != static_cast<unsigned char>(original)) values.push_back(value);
    }
    std::uniform_int_distribution<int> any(0, 255);
    for (int i = 0; i < randomValues; ++i) {
      int value = any(m_random);
      if (value != static_cast<unsigned char>(original)) values.push_back(value);
    }
    return values;
  }

  void Check(const std::string& text, const Loaded& whole, size_t at, int value, long line,
             size_t offset) {
    std::string changed = text;
    changed[at] = static_cast<char>(value);
    const Loaded loaded = LoadPart(changed, m_key.c_str());
    ++changes;
    // A line feed put in a line's first four bytes leaves before it an empty line or a piece of
    // 1 to 3 letters, plain text as no encoded line is so short: the changed text is the next
    // line.
    const long expected = value == '\n' && offset <= 3 ? line + 1 : line;
    const long told = loaded.line + m_firstLine - 1;
    // Told at the line, or at its section's check line when only the section's end shows it.
    const bool refusedHere =
        (loaded.verdict == CDataFile::kChangedLine && told == expected) ||
        (loaded.verdict == CDataFile::kSectionCheck &&
         loaded.line == datafiletest::CheckLineOf(text, line - m_firstLine + 1, m_key.c_str()));
    if (refusedHere) ++refused;
    if (refusedHere || (loaded.verdict == CDataFile::kSound && loaded.SameDefinitions(whole)))
      return;
    if (++failures <= 20)
      ADD_FAILURE() << "line " << line << ", byte " << at << " of the text changed to " << value
                    << ": verdict " << loaded.verdict << " at line " << loaded.line
                    << (loaded.SameDefinitions(whole) ? ", same definitions" : ", other definitions");
  }

  const std::string m_key;
  long m_firstLine = 1;
  size_t m_turn = 0;
  std::mt19937 m_random{20240601u};
};

class DataFileDamageTest : public ::testing::Test {
 protected:
  const std::string key_ = BuildEngineDataKey().c_str();
  const std::string file_ = DemoEnginesFile();
};

TEST_F(DataFileDamageTest, EveryByteOfEveryEncodedLineChangedIsRefusedAtItsLineOrChangesNothing) {
  const Loaded whole = Load(file_, key_.c_str());
  ASSERT_EQ(whole.verdict, CDataFile::kSound);
  ASSERT_EQ(whole.engines.size(), 16u);
  const std::vector<Block> blocks = Blocks(file_);
  ASSERT_GT(blocks.size(), 16u);
  OneByteChanges changes(key_);
  for (const Block& block : blocks)
    changes.Run(file_.substr(block.begin, block.end - block.begin), block.end - block.begin,
                block.firstLine);
  EXPECT_EQ(changes.failures, 0);
  EXPECT_GE(changes.changes, 19000);
  printf("%ld one-byte changes, %ld refused at their line or section, the rest load as written\n",
         changes.changes, changes.refused);
}

}  // namespace

namespace {

// The whole file, with every value at the first, a middle and the last byte of Alpha Search's
// header and of its search key's line.
TEST_F(DataFileDamageTest, TheWholeFileWithEveryValueAtAHeaderAndAKeyLine) {
  const std::string readable = datafiletest::ReadFixture("engines.src.dat");
  const std::vector<std::string> lines = datafiletest::Lines(file_);
  std::vector<size_t> places;
  size_t at = 0;
  long headerLine = 0;
  for (size_t i = 0; i < lines.size(); at += lines[i].size() + 1, ++i) {
    std::string plain;
    CDataFileCoder(key_).DecodeLine(lines[i], plain);
    if (plain == "[Alpha Search]") headerLine = static_cast<long>(i);
    if (plain == "[Alpha Search]" || (headerLine > 0 && plain.rfind("search=", 0) == 0 &&
                                      places.size() == 3)) {
      for (size_t byte : {size_t{0}, lines[i].size() / 2, lines[i].size() - 1})
        places.push_back(at + byte);
    }
  }
  ASSERT_EQ(places.size(), 6u);
  OneByteChanges changes(key_);
  changes.Run(file_, file_.size(), 1, places);
  EXPECT_EQ(changes.failures, 0);
  EXPECT_EQ(changes.changes, 6 * 255);
}

}  // namespace
