/*
 * Builds message text: FillNumbered puts values in place of %1 to %9, and PrintableLine makes one
 * trimmed line of at most maxLength characters, with control bytes blanked.
 */
#include "foundation/core/Wording.h"

std::string FillNumbered(const char* message, std::initializer_list<const char*> values) {
  std::string out;
  for (const char* at = message ? message : ""; *at; ++at) {
    // %1 picks values[0]. Example: "%2 of %1" with {"a", "b"} gives "b of a". A % with no digit
    // after it, or with a number past the values given, is copied as it is.
    const size_t number = at[0] == '%' && at[1] >= '1' && at[1] <= '9'
                              ? static_cast<size_t>(at[1] - '1')
                              : values.size();
    if (number < values.size()) {
      const char* value = values.begin()[number];
      // A null value inserts nothing.
      if (value) out += value;
      ++at;
    } else {
      out += *at;
    }
  }
  return out;
}

std::string PrintableLine(const char* text, size_t maxLength) {
  std::string line;
  // The cut at maxLength comes before trimming, so the result can be shorter.
  for (const char* at = text ? text : ""; *at && line.size() < maxLength; ++at) {
    const unsigned char c = static_cast<unsigned char>(*at);
    line += c >= 0x20 && c != 0x7F ? static_cast<char>(c) : ' ';
  }
  const size_t first = line.find_first_not_of(' ');
  // A line that is all blanks gives an empty string.
  if (first == std::string::npos) return std::string();
  return line.substr(first, line.find_last_not_of(' ') - first + 1);
}
