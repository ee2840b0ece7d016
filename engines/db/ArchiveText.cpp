#include "engines/db/ArchiveText.h"

#include <cstring>
#include <string>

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
    if (memchr(at, 0, piece)) {
      CFile* file = ar.GetFile();
      throw CZeroInTextException(file ? file->GetFilePath().GetString() : nullptr, start);
    }
    done += piece;
  }
}

}  // namespace archivetext
