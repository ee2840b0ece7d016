#include "engines/db/ArchiveText.h"

#include "framework/exceptions/ArchiveException.h"
#include "framework/files/Archive.h"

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
  const uint32_t kPiece = 65536;
  for (uint32_t done = 0; done < length;) {
    const uint32_t piece = length - done < kPiece ? length - done : kPiece;
    char* at = text.GetBufferSetLength(static_cast<int>(done + piece)) + done;
    if (ar.Read(at, piece) != piece) Throw(ar, CArchiveException::endOfFile);
    done += piece;
  }
}

}  // namespace archivetext
