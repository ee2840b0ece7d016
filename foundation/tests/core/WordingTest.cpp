// A message's numbered places and a peer's text in a line of the program's words.
#include <gtest/gtest.h>

#include <string>

#include "foundation/core/Wording.h"

namespace {

// The values often come from outside (a server's reply, an engine's name): whatever they hold,
// they are put in as they are, and nothing of them is read as a place of the message.
TEST(WordingTest, EachNumberedPlaceTakesItsValueOnce) {
  struct Case {
    const char* what;
    const char* message;
    std::string expected;
  };
  const Case cases[] = {
      {"in order", "%1 answered %2", "mx:25 answered 550 %2 no %1"},
      {"out of order, and twice", "%2 (%1, %1)", "550 %2 no %1 (mx:25, mx:25)"},
      {"a place without a value", "%1 then %3 and %9", "mx:25 then %3 and %9"},
      {"a lone mark, a mark at the end, %0", "100% of %0 %", "100% of %0 %"},
      {"no places", "nothing to fill", "nothing to fill"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(FillNumbered(c.message, {"mx:25", "550 %2 no %1"}), c.expected);
  }
  EXPECT_EQ(FillNumbered("%1/%2/%3", {"a", nullptr, "c"}), "a//c") << "a missing value is empty";
  EXPECT_EQ(FillNumbered(nullptr, {"a"}), "");
}

TEST(WordingTest, APeersTextBecomesOnePrintableBoundedLine) {
  struct Case {
    const char* what;
    std::string text;
    size_t bound;
    std::string expected;
  };
  const Case cases[] = {
      {"plain", "Service Unavailable", 60, "Service Unavailable"},
      {"control characters and DEL blank",
       "a\r\nb\tc\x7f"
       "d\x01",
       60, "a  b c d"},
      {"blanks at either end go, those inside stay", "  \t two  words \r\n", 60, "two  words"},
      {"cut at the bound, before the blanks go", "  " + std::string(100, 'q'), 10,
       std::string(8, 'q')},
      {"nothing printable", "\r\n\t ", 60, ""},
      {"bytes above ASCII stay", "caf\xe9", 60, "caf\xe9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(PrintableLine(c.text.c_str(), c.bound), c.expected);
  }
  EXPECT_EQ(PrintableLine(nullptr, 60), "");
}

}  // namespace
