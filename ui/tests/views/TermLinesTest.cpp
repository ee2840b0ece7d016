// Cutting text into search-term lines as it arrives: the same lines whether the text comes
// whole or a character at a time, a line held no longer than a term may be, and the text files
// that editors write read by their marks.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "framework/core/String.h"
#include "ui/views/TermLines.h"

namespace {

using Flaw = CTermLineSplitter::Flaw;
constexpr Flaw kWhole = CTermLineSplitter::kWhole;
constexpr Flaw kTooLong = CTermLineSplitter::kTooLong;
constexpr Flaw kHasNul = CTermLineSplitter::kHasNul;
using Lines = std::vector<std::pair<std::string, Flaw>>;

// The text fed in pieces of `piece` bytes, to the splitter itself or through a file's reading.
// What the file's reading said beside its lines: read as UTF-16 without a mark, an odd last
// byte left out.
struct FileNotes {
  bool unmarked = false;
  bool oddByte = false;
  bool operator==(const FileNotes& o) const {
    return unmarked == o.unmarked && oddByte == o.oddByte;
  }
};

Lines Split(const std::string& text, size_t most, size_t piece, size_t stopAfter = 0,
            bool asFile = false, FileNotes* notes = nullptr) {
  Lines lines;
  CTermLineSplitter splitter(most, [&](const std::string& line, Flaw flaw) {
    lines.emplace_back(line, flaw);
    return stopAfter == 0 || lines.size() < stopAfter;
  });
  CTermFileText file(splitter);
  auto feed = [&](const char* data, size_t size) {
    return asFile ? file.Feed(data, size) : splitter.Feed(data, size);
  };
  bool more = true;
  for (size_t at = 0; more && at < text.size(); at += piece)
    more = feed(text.data() + at, std::min(piece, text.size() - at));
  if (more) asFile ? file.Finish() : splitter.Finish();
  if (notes) *notes = {file.UnmarkedUtf16(), file.DroppedOddByte()};
  return lines;
}

Lines SplitFile(const std::string& bytes, size_t piece, FileNotes* notes = nullptr) {
  return Split(bytes, 1024, piece, 0, true, notes);
}

// A wide text as the program's code page has it: what a UTF-16 file's characters become.
std::string Ansi(const std::wstring& text) {
  return AfxNarrow(text.data(), static_cast<int>(text.size())).GetString();
}

// UTF-16 bytes of a text, low byte first or high byte first, after the mark of that order.
std::string Utf16(const std::wstring& text, bool littleEnd) {
  std::string bytes = littleEnd ? "\xFF\xFE" : "\xFE\xFF";
  for (wchar_t ch : text) {
    const char low = static_cast<char>(ch & 0xFF), high = static_cast<char>((ch >> 8) & 0xFF);
    bytes += littleEnd ? low : high;
    bytes += littleEnd ? high : low;
  }
  return bytes;
}

TEST(TermLinesTest, LinesComeTheSameWholeOrInPieces) {
  struct Case {
    std::string text;
    Lines expected;
  } cases[] = {
      {"ab\ncd\r\n", {{"ab", kWhole}, {"cd", kWhole}}},
      {"  \t lead\n", {{"lead", kWhole}}},
      {"\n\n", {{"", kWhole}, {"", kWhole}}},
      {"", {}},
      {"last", {{"last", kWhole}}},
      // A carriage return alone, a line feed alone and the two together each end one line; a
      // line feed before a carriage return is two line ends.
      {"a\rb\rc\r", {{"a", kWhole}, {"b", kWhole}, {"c", kWhole}}},
      {"a\r\n\r\nb\n\rc",
       {{"a", kWhole}, {"", kWhole}, {"b", kWhole}, {"", kWhole}, {"c", kWhole}}},
      // Longer than the most (4 here): only the start is kept, and the line says so.
      {"abcdefg\nhi\n", {{"abcd", kTooLong}, {"hi", kWhole}}},
      // Tabs at the end are no part of a term, wherever the most falls.
      {"abcd\t\t\n", {{"abcd", kWhole}}},
      {"abcd\t\r\t\n", {{"abcd", kWhole}, {"", kWhole}}},
      {"abcd\tx\n", {{"abcd", kTooLong}}},
      {"   abcd\r\n", {{"abcd", kWhole}}},
      // A NUL marks its whole line, wherever it stands; the next line is whole again.
      {std::string("ab\0cd\nef", 8), {{"abcd", kHasNul}, {"ef", kWhole}}},
      {std::string("abcdefg\0\n", 9), {{"abcd", kHasNul}}},
      {std::string("x\r\0", 3), {{"x", kWhole}, {"", kHasNul}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.text));
    EXPECT_EQ(Split(c.text, 4, 1 << 20), c.expected);
    EXPECT_EQ(Split(c.text, 4, 1), c.expected);
    EXPECT_EQ(Split(c.text, 4, 3), c.expected);
  }
}

// The line function stops the cutting: nothing after that line is looked at.
TEST(TermLinesTest, TheLineFunctionStopsTheCutting) {
  EXPECT_EQ(Split("a\nb\nc\nd", 4, 1, 2), (Lines{{"a", kWhole}, {"b", kWhole}}));
  EXPECT_EQ(Split("a\nb\nc\nd", 4, 100, 2), (Lines{{"a", kWhole}, {"b", kWhole}}));
  EXPECT_EQ(Split(Utf16(L"a\nb\nc\nd", true), 4, 100, 2, true),
            (Lines{{"a", kWhole}, {"b", kWhole}}));
}

// The text files editors write: a UTF-8 mark is no part of the first term, a UTF-8 file with
// its mark and a UTF-16 file in either byte order are read in the program's code page, and a
// file without a mark is read as it stands, also when its first bytes look like part of one,
// unless its start is plainly UTF-16 (a zero byte at every other place), which is then read
// and said. Half a UTF-16
// character at the end is left out and said, never made a character. The pieces come a byte
// at a time too, and in odd sizes, which split characters, their halves and the marks.
TEST(TermLinesTest, AFilesMarkSaysHowItIsWritten) {
  const std::wstring mixed = L"caf\u00e9 \u4e2d \xD83D\xDE00 end";
  struct Case {
    const char* why;
    std::string bytes;
    Lines expected;
    FileNotes notes;
  } cases[] = {
      {"UTF-8 with its mark", "\xEF\xBB\xBFone\r\ntwo", {{"one", kWhole}, {"two", kWhole}}},
      {"UTF-8: characters in the code page and beyond it",
       "\xEF\xBB\xBF" "caf\xC3\xA9 \xE4\xB8\xAD \xF0\x9F\x98\x80 end\n", {{Ansi(mixed), kWhole}}},
      {"UTF-8: a byte that is no UTF-8, and a character cut at the end",
       "\xEF\xBB\xBF" "a\xFF" "b\nc\xC3", {{"a" + Ansi(L"\xFFFD") + "b", kWhole},
                                      {"c" + Ansi(L"\xFFFD"), kWhole}}},
      {"UTF-16, low byte first", Utf16(L"one\r\ntwo words\r\n", true),
       {{"one", kWhole}, {"two words", kWhole}}},
      {"UTF-16, high byte first", Utf16(L"one\rtwo\n", false), {{"one", kWhole}, {"two", kWhole}}},
      {"UTF-16: characters the code page lacks", Utf16(mixed + L"\n", true),
       {{Ansi(mixed), kWhole}}},
      {"UTF-16: a NUL character", Utf16(std::wstring(L"a\0b\nc", 5), true),
       {{"ab", kHasNul}, {"c", kWhole}}},
      {"UTF-16: half a character at the end", Utf16(L"ab", true) + "c", {{"ab", kWhole}},
       {false, true}},
      {"UTF-16: half a character after the last line end", Utf16(L"ab\r\n", false) + "c",
       {{"ab", kWhole}}, {false, true}},
      {"only a mark", "\xFF\xFE", {}},
      {"UTF-16 without a mark, low byte first", std::string("a\0b\0\n\0c\0", 8),
       {{"ab", kWhole}, {"c", kWhole}}, {true, false}},
      {"UTF-16 without a mark, high byte first, odd end", std::string("\0a\0b\0\r\0\nx", 9),
       {{"ab", kWhole}}, {true, true}},
      {"no mark, one stray NUL", std::string("one\r\ntw\0o\r\nthree", 16),
       {{"one", kWhole}, {"two", kHasNul}, {"three", kWhole}}},
      {"no mark, a NUL in the first two bytes", std::string("a\0bc\r\nd", 7),
       {{"abc", kHasNul}, {"d", kWhole}}},
      {"no mark, a start like one", "\xFFname\r\n\xFEx", {{"\xFFname", kWhole}, {"\xFEx", kWhole}}},
      {"no mark, two bytes of the UTF-8 one", "\xEF\xBB\n", {{"\xEF\xBB", kWhole}}},
      {"shorter than a mark", "\xEF", {{"\xEF", kWhole}}},
      {"plain text", "one\r\ntwo", {{"one", kWhole}, {"two", kWhole}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    for (size_t piece : {size_t{1} << 20, size_t{1}, size_t{2}, size_t{3}, size_t{5}}) {
      SCOPED_TRACE(piece);
      FileNotes notes;
      EXPECT_EQ(SplitFile(c.bytes, piece, &notes), c.expected);
      EXPECT_TRUE(notes == c.notes);
    }
  }
}

}  // namespace
