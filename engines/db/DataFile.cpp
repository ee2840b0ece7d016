#include "engines/db/DataFile.h"

#include <cstring>
#include <utility>

#include "foundation/core/Base64.h"
#include "foundation/core/Coder.h"
#include "foundation/core/ScrambleCoder.h"

namespace {

// The scrambled line's text when the Base64 text (no zero byte in it) decodes and passes the
// coder's check.
bool Unscramble(const CLibString& text, const char* key, CLibString* decoded) {
  bool passed = false;
  long length = 0;
  char* bytes = Base64().Decode(text, length);
  if (bytes && length > 0) {
    int size = static_cast<int>(length);
    char* plain = CScrambleCoder(key).Decode(bytes, size);
    // A failed check gives nothing: the line was plain text after all.
    if (plain && size > 0) {
      passed = true;
      if (decoded) *decoded = CLibString(plain, plain + size - 1);
    }
    FreeCoderBuffer(plain);
  }
  FreeCoderBuffer(bytes);
  return passed;
}

// UTF-16 text of the characters a data file holds shows a zero byte beside every one of them.
bool LooksLikeUtf16(const std::string& start) {
  if (start.size() >= 2 && ((start[0] == '\xFF' && start[1] == '\xFE') ||
                            (start[0] == '\xFE' && start[1] == '\xFF')))
    return true;
  if (start.size() < 8) return false;
  bool little = true, big = true;
  for (size_t i = 0; i < 8; i += 2) {
    little = little && start[i] != '\0' && start[i + 1] == '\0';
    big = big && start[i] == '\0' && start[i + 1] != '\0';
  }
  return little || big;
}

}  // namespace

bool DecodeDataFileLine(CLibString& line, const char* key) {
  const bool decoded = Unscramble(line, key, &line);
  line.TrimLeft(' ');
  line.TrimRight(' ');
  return decoded;
}

void ReplaceDataFileEscapes(CLibString& text) {
  if (text.FindChar('\\') == 0) return;
  text.Replace("\\n", "\n");
  text.Replace("\\r", "\r");
  text.Replace("\\t", "\t");
}

bool CDataFile::Open(const char* path) {
  Close();
  // Binary: the line ends are cut here, and the position counts the file's own bytes.
  m_file = path ? fopen(path, "rb") : nullptr;
  return m_file != nullptr;
}

void CDataFile::OpenText(std::string bytes) {
  Close();
  m_buffer = std::move(bytes);
  m_inMemory = true;
}

void CDataFile::Close() {
  if (m_file) fclose(m_file);
  m_file = nullptr;
  m_inMemory = false;
  m_buffer.clear();
  m_taken = 0;
  m_started = m_utf16 = m_crOnly = m_suspectCut = m_lastDecoded = false;
  m_lineEnded = true;
  m_position = m_lineNumber = m_decodedLines = m_firstSuspect = m_longLine = 0;
  m_structure = CFileStructure();
  m_structureFoundAt = 0;
  m_ended = false;
}

// More bytes from the file behind the ones not yet taken; false when there are none.
bool CDataFile::Fill() {
  if (!m_file) return false;
  m_buffer.erase(0, m_taken);
  m_taken = 0;
  char chunk[65536];
  const size_t n = fread(chunk, 1, sizeof chunk, m_file);
  m_buffer.append(chunk, n);
  return n > 0;
}

void CDataFile::LookAtStart() {
  m_started = true;
  while (m_buffer.size() - m_taken < 8 && Fill()) {
  }
  const std::string start = m_buffer.substr(m_taken, 8);
  m_utf16 = LooksLikeUtf16(start);
  // An editor's mark of UTF-8 text; taken as part of the line, it would hide the first header.
  if (start.compare(0, 3, "\xEF\xBB\xBF") == 0) {
    m_taken += 3;
    m_position += 3;
  }
}

bool CDataFile::ReadRawLine(std::string& line) {
  line.clear();
  if (!IsOpen() || m_longLine > 0) return false;
  if (!m_started) LookAtStart();
  // The line end is looked for no further than the longest line and a carriage return before
  // its line feed: the bytes held stay under that and one piece read from the file.
  const size_t most = kLongestLine + 1;
  size_t end = std::string::npos;
  for (size_t searched = m_taken;;) {
    end = m_buffer.find('\n', searched);
    if (end != std::string::npos || m_buffer.size() - m_taken > most) break;
    const size_t kept = m_buffer.size() - m_taken;
    if (!Fill()) break;
    searched = kept;  // Fill moved the bytes not yet taken to the front
  }
  if (m_taken >= m_buffer.size()) return false;
  m_lineEnded = end != std::string::npos;
  if (!m_lineEnded) end = m_buffer.size();
  ++m_lineNumber;
  if (end - m_taken > most) {
    m_longLine = m_lineNumber;
    return false;
  }
  line.assign(m_buffer, m_taken, end - m_taken);
  const size_t used = end - m_taken + (m_lineEnded ? 1 : 0);
  m_taken += used;
  m_position += static_cast<long>(used);
  while (!line.empty() && line.back() == '\r') line.pop_back();
  if (line.size() > kLongestLine) {
    m_longLine = m_lineNumber;
    line.clear();
    return false;
  }
  // A file whose lines end with carriage returns alone is one line holding them all.
  if (m_lineNumber == 1 && !m_lineEnded && line.find('\r') != std::string::npos) m_crOnly = true;
  return true;
}

bool CDataFile::ReadLine(CLibString& line, const char* key) {
  m_lastDecoded = false;
  std::string raw;
  if (!ReadRawLine(raw)) {
    if (m_longLine == 0 && !m_ended) {
      m_structure.End();
      NoteStructureFound(m_lineNumber + 1);
    }
    m_ended = true;
    return false;
  }
  line = raw.c_str();
  const bool whole = raw.find('\0') == std::string::npos;
  m_lastDecoded = whole ? DecodeDataFileLine(line, key) : false;
  if (!whole) {
    line.TrimLeft(' ');
    line.TrimRight(' ');
  }
  if (m_lastDecoded) ++m_decodedLines;
  m_structure.Line(raw, line.c_str(), m_lastDecoded, m_lineNumber);
  NoteStructureFound(m_lineNumber);
  if (m_firstSuspect > 0) return true;  // the first one is the one told
  if (LooksLikeChangedEncodedLine(raw, key)) {
    m_firstSuspect = m_lineNumber;
    m_suspectCut = !m_lineEnded;
  }
  return true;
}

namespace {

CDataFile::Verdict VerdictOf(CFileStructure::Fault fault) {
  switch (fault) {
    case CFileStructure::kHeaderInSection: return CDataFile::kHeaderInSection;
    case CFileStructure::kSectionCheck: return CDataFile::kSectionCheck;
    case CFileStructure::kSectionUnchecked: return CDataFile::kSectionUnchecked;
    case CFileStructure::kEndMissing: return CDataFile::kEndMissing;
    case CFileStructure::kFileCheck: return CDataFile::kFileCheck;
    case CFileStructure::kAfterEnd: return CDataFile::kAfterEnd;
    case CFileStructure::kUnreadableFigures: return CDataFile::kUnreadableFigures;
    default: return CDataFile::kSound;
  }
}

}  // namespace

void CDataFile::NoteStructureFound(long at) {
  if (m_structureFoundAt == 0 && m_structure.GetFault() != CFileStructure::kNone)
    m_structureFoundAt = at;
}

CDataFile::Verdict CDataFile::GetVerdict() const {
  if (m_utf16) return kUtf16;
  if (m_crOnly) return kCarriageReturns;
  // The damage found first in reading order is told: a changed line is found at itself, before
  // the end of its section shows that the section's check fails. Nothing in a plain file looks
  // like a changed encoded line: only lines that decoded show that it was encoded.
  const long suspect = m_decodedLines > 0 ? m_firstSuspect : 0;
  long first = m_longLine;
  for (long at : {suspect, m_structureFoundAt})
    if (at > 0 && (first == 0 || at < first)) first = at;
  if (first == 0) return kSound;
  if (first == suspect) return m_suspectCut ? kCutShort : kChangedLine;
  if (first == m_structureFoundAt) return VerdictOf(m_structure.GetFault());
  return kLongLine;
}

long CDataFile::GetBadLine() const {
  const Verdict verdict = GetVerdict();
  if (verdict == kSound || verdict == kUtf16 || verdict == kCarriageReturns) return 0;
  if (verdict == kLongLine) return m_longLine;
  if (verdict == kChangedLine || verdict == kCutShort) return m_firstSuspect;
  return m_structure.GetLine();
}
