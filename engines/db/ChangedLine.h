// Telling a changed encoded line of an engine data file from a plain one. No Windows header: the
// reading builds and is tested natively too.
#pragma once

#include <string>

// Whether a line as read (every byte, zero bytes too, without its line end) is an encoded line
// with one byte substituted, inserted or deleted, as far as a line alone can show it:
// - a line of 4 or more Base64 letters that the encoder did not write so (a changed letter, a
//   letter lost or added, a piece of a line split by a line end, two lines joined), even where
//   the decoding happens to pass;
// - a line with one byte outside the letters where a letter in its place, or the line without
//   it, is an encoded line of a line of the files (a byte changed or put in); past 4,096 bytes
//   (kLongestTriedLine in ChangedLine.cpp) such a line is damage without trying;
// - a line whose letters before its first or after its last other byte (or after it and one
//   more letter) are such an encoded line: one joined to another by a changed line end.
// Any other line is plain text: a bare word of 1 to 3 letters, which no encoded line is, a key
// line, a URL. Only a file whose other lines decoded takes such a line for damage.
bool LooksLikeChangedEncodedLine(const std::string& line, const char* key);
