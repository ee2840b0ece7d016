#include "engines/db/ArchiveText.h"

#include <cstring>
#include <string>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "framework/exceptions/ArchiveException.h"
#include "framework/files/Archive.h"
#include "resources/resource.h"

IMPLEMENT_DYNAMIC(CZeroInTextException, CArchiveException)

CString CZeroInTextException::Describe() const {
  CString text;
  if (!text.LoadString(IDP_DOC_ZERO_IN_TEXT))
    text = "%1 cannot be opened: a text in it holds a zero byte (at byte %2 of its data).";
  // Replaced, not formatted: a path may hold a percent sign.
  text.Replace("%2", std::to_string(m_position).c_str());
  text.Replace("%1", m_strFileName.IsEmpty() ? "The file" : m_strFileName.GetString());
  return text;
}

namespace archivetext {

namespace {

// As the archive's own reading of a text: no text the programs store comes near it.
const uint32_t kMaxLength = 16 * 1024 * 1024;

// Whether the bytes hold a zero, compared 64 and then 16 at a time where the machine compares
// that many at once: every character of a document passes here on each open, and the runtime's
// memchr goes far slower than the reading itself.
bool HoldsZero(const char* at, size_t length) {
#ifdef __SSE2__
  const __m128i zero = _mm_setzero_si128();
  for (; length >= 64; at += 64, length -= 64) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 16));
    const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 32));
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 48));
    // A byte is zero exactly where the smallest of the four is.
    const __m128i least = _mm_min_epu8(_mm_min_epu8(a, b), _mm_min_epu8(c, d));
    if (_mm_movemask_epi8(_mm_cmpeq_epi8(least, zero)) != 0) return true;
  }
  for (; length >= 16; at += 16, length -= 16) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    if (_mm_movemask_epi8(_mm_cmpeq_epi8(a, zero)) != 0) return true;
  }
#endif
  // Most texts are a few bytes (an engine's name, an address): a call would cost more than they.
  for (; length > 0; ++at, --length)
    if (*at == '\0') return true;
  return false;
}

[[noreturn]] void Throw(CArchive& ar, int cause) {
  CFile* file = ar.GetFile();
  throw CArchiveException(cause, file ? file->GetFilePath().GetString() : nullptr);
}

}  // namespace

uint32_t ReadLength(CArchive& ar) {
  BYTE first = 0;
  ar >> first;
  if (first < 0xFF) return first;
  WORD middle = 0;
  ar >> middle;
  if (middle == 0xFFFE) Throw(ar, CArchiveException::genericException);  // wide: never written
  if (middle < 0xFFFE) return middle;
  DWORD length = 0;
  ar >> length;
  if (length > kMaxLength) Throw(ar, CArchiveException::badIndex);
  return length;
}

void ReadChars(CArchive& ar, uint32_t length, CString& text) {
  text.Empty();
  const ULONGLONG start = ar.GetLoadPosition();
  const uint32_t kPiece = 65536;
  for (uint32_t done = 0; done < length;) {
    const uint32_t piece = length - done < kPiece ? length - done : kPiece;
    char* at = text.GetBufferSetLength(static_cast<int>(done + piece)) + done;
    if (ar.Read(at, piece) != piece) Throw(ar, CArchiveException::endOfFile);
    if (HoldsZero(at, piece)) {
      CFile* file = ar.GetFile();
      throw CZeroInTextException(file ? file->GetFilePath().GetString() : nullptr, start);
    }
    done += piece;
  }
}

}  // namespace archivetext
