// A text of the archive's string form, read in two steps: the length the file states, handed to
// a measure that may refuse it before a character is read, then the characters. Every reader of
// a document's texts goes through it, so no text takes memory before it is weighed.
#pragma once

#include <cstdint>

#include "framework/core/String.h"
#include "framework/exceptions/ArchiveException.h"

class CArchive;

// A text whose characters hold a zero byte. The programs keep texts as C strings, so such a
// text would be cut at the zero without a word, and a save would then write the cut text over
// the whole one: it is refused as damage instead, naming where in the data the text begins.
class CZeroInTextException : public CArchiveException {
  DECLARE_DYNAMIC(CZeroInTextException)
 public:
  CZeroInTextException(LPCSTR lpszArchiveName, ULONGLONG position)
      : CArchiveException(badIndex, lpszArchiveName), m_position(position) {}
  ULONGLONG m_position;  // bytes of the archive's data before the text's first character

 protected:
  CString Describe() const override;
};

namespace archivetext {

// The length of the next text. What the archive's own reading refuses (a wide text, a length
// beyond any text the programs store) throws its exception here too.
uint32_t ReadLength(CArchive& ar);
// That many characters, read in pieces: a length that runs past the file ends at its end, and
// a zero byte among them throws CZeroInTextException.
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
