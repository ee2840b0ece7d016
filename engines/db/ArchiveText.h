// A text of the archive's string form, read in two steps: the length the file states, handed to
// a measure that may refuse it before a character is read, then the characters. Every reader of
// a document's texts goes through it, so no text takes memory before it is weighed.
#pragma once

#include <cstdint>

#include "framework/core/String.h"

class CArchive;

namespace archivetext {

// The length of the next text. What the archive's own reading refuses (a wide text, a length
// beyond any text the programs store) throws its exception here too.
uint32_t ReadLength(CArchive& ar);
// That many characters, read in pieces: a length that runs past the file ends at its end.
void ReadChars(CArchive& ar, uint32_t length, CString& text);

// Reads the next text when admit(length) agrees; false, with nothing of the text read past its
// length, when it refuses.
template <class Admit>
bool Read(CArchive& ar, CString& text, Admit&& admit) {
  const uint32_t length = ReadLength(ar);
  if (!admit(static_cast<int64_t>(length))) return false;
  ReadChars(ar, length, text);
  return true;
}

}  // namespace archivetext
