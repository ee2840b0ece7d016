// Cutting text into search-term lines as it arrives: the same lines whether the text comes
// whole or a character at a time, and a line held no longer than a term may be.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "ui/views/TermLines.h"

namespace {

using Lines = std::vector<std::pair<std::string, bool>>;  // text, too long

Lines Split(const std::string& text, size_t most, size_t piece, size_t stopAfter = 0) {
  Lines lines;
  CTermLineSplitter splitter(most, [&](const std::string& line, bool tooLong) {
    lines.emplace_back(line, tooLong);
    return stopAfter == 0 || lines.size() < stopAfter;
  });
  bool more = true;
  for (size_t at = 0; more && at < text.size(); at += piece)
    more = splitter.Feed(text.data() + at, std::min(piece, text.size() - at));
  if (more) splitter.Finish();
  return lines;
}

TEST(TermLinesTest, LinesComeTheSameWholeOrInPieces) {
  struct Case {
    const char* text;
    Lines expected;
  } cases[] = {
      {"ab\ncd\r\n", {{"ab", false}, {"cd\r", false}}},
      {"  \t lead\n", {{"lead", false}}},
      {"\n\n", {{"", false}, {"", false}}},
      {"", {}},
      {"last", {{"last", false}}},
      // Longer than the most (4 here): only the start is kept, and the line says so.
      {"abcdefg\nhi\n", {{"abcd", true}, {"hi", false}}},
      // Carriage returns and tabs at the end are no part of a term, wherever the most falls.
      {"abcd\t\r\t\n", {{"abcd", false}}},
      {"abcd\tx\n", {{"abcd", true}}},
      {"   abcd\r\n", {{"abcd", false}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::string(c.text)));
    EXPECT_EQ(Split(c.text, 4, 1 << 20), c.expected);
    EXPECT_EQ(Split(c.text, 4, 1), c.expected);
    EXPECT_EQ(Split(c.text, 4, 3), c.expected);
  }
}

// The line function stops the cutting: nothing after that line is looked at.
TEST(TermLinesTest, TheLineFunctionStopsTheCutting) {
  EXPECT_EQ(Split("a\nb\nc\nd", 4, 1, 2), (Lines{{"a", false}, {"b", false}}));
  EXPECT_EQ(Split("a\nb\nc\nd", 4, 100, 2), (Lines{{"a", false}, {"b", false}}));
}

}  // namespace
