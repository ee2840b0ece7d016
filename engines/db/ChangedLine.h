// Telling a changed encoded line of an engine data file from a plain one. No Windows header: the
// reading builds and is tested natively too.
#pragma once

#include <string>

// Whether a line as read (every byte, zero bytes too, without its line end) is an encoded line
// with one byte substituted, inserted or deleted, as far as a line alone can show it: a line of
// Base64 letters only, 4 or more, that does not decode as written (a changed letter, a letter
// lost or added, a piece of a line split by a line end, two lines joined); or a line with one
// byte outside them where a letter in its place, or the line without it, is an encoded line of
// text (a byte of the line changed or put in); or a line whose letters before its first or after
// its last other byte are an encoded line of text (an encoded line joined to another by a changed
// line end). An encoded line of text is exactly what the encoder writes for a line of the files.
// Any other line is plain text: a bare word of 1 to 3 letters, which no encoded line is, a key
// line, a URL. Only a file whose other lines decoded takes such a line for damage.
bool LooksLikeChangedEncodedLine(const std::string& line, const char* key);
