#include "engines/db/FileStructure.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "foundation/core/Crc32.h"

namespace {

const char kCheckWord[] = "#check ";
const char kEndWords[] = "#end of the file";
const char kAfterItsEmptyLine[] = ", after the empty line written with it";

// Decimal digits of a number as the encoder writes it: no sign, no leading zero.
bool ReadCount(const char*& at, long& count) {
  if (*at < '0' || *at > '9' || (*at == '0' && at[1] >= '0' && at[1] <= '9')) return false;
  count = 0;
  for (int digits = 0; *at >= '0' && *at <= '9'; ++at) {
    if (++digits > 9) return false;
    count = count * 10 + (*at - '0');
  }
  return true;
}

bool ReadSum(const char* at, uint32_t& sum) {
  sum = 0;
  for (int i = 0; i < 8; ++i, ++at) {
    int digit = *at >= '0' && *at <= '9' ? *at - '0' : *at >= 'a' && *at <= 'f' ? *at - 'a' + 10 : -1;
    if (digit < 0) return false;
    sum = (sum << 4) | static_cast<uint32_t>(digit);
  }
  return *at == '\0';
}

// A count, a blank and a sum, as the encoder writes them, and nothing after.
bool ReadFigures(const char* at, long& count, uint32_t& sum) {
  return ReadCount(at, count) && *at++ == ' ' && ReadSum(at, sum);
}

// What follows the words of a check line or closing comment that meant to state figures: only
// what figures are written with, in whatever wrong form. A word of other letters after them is
// a comment of someone's own, which these files may hold.
bool FiguresOnly(const char* at) {
  for (; *at; ++at)
    if (!strchr("0123456789abcdefABCDEF+- ", *at)) return false;
  return true;
}

}  // namespace

void CSectionCheck::Add(const std::string& encodedLine) {
  ++m_count;
  m_crc = CCrc32::Update(m_crc, encodedLine.data(), static_cast<long>(encodedLine.size()));
  m_crc = CCrc32::Update(m_crc, "\n", 1);
}

std::string CSectionCheck::Text() const {
  char text[64];
  snprintf(text, sizeof text, "%s%ld %08" PRIx32, kCheckWord, m_count, GetSum());
  return text;
}

bool CSectionCheck::Parse(const char* text, long& count, uint32_t& sum) {
  const size_t word = sizeof kCheckWord - 1;
  if (strncmp(text, kCheckWord, word) != 0) return false;
  const char* at = text + word;
  return ReadFigures(at, count, sum);
}

bool CSectionCheck::Unreadable(const char* text) {
  const size_t word = sizeof kCheckWord - 2;  // without its blank: "#check" alone has none
  long count = 0;
  uint32_t sum = 0;
  if (strncmp(text, kCheckWord, word) != 0 || Parse(text, count, sum)) return false;
  const char* at = text + word;
  return *at == '\0' || (*at == ' ' && FiguresOnly(at));
}

std::string CFileEnd::Text(bool afterItsEmptyLine, const CSectionCheck& lines) {
  char figures[64];
  snprintf(figures, sizeof figures, " %ld %08" PRIx32, lines.GetCount(), lines.GetSum());
  return std::string(kEndWords) + (afterItsEmptyLine ? kAfterItsEmptyLine : "") + figures;
}

bool CFileEnd::Parse(const char* text, bool& afterItsEmptyLine, bool& figures, long& count,
                     uint32_t& sum) {
  const size_t words = sizeof kEndWords - 1, after = sizeof kAfterItsEmptyLine - 1;
  if (strncmp(text, kEndWords, words) != 0) return false;
  const char* at = text + words;
  afterItsEmptyLine = strncmp(at, kAfterItsEmptyLine, after) == 0;
  if (afterItsEmptyLine) at += after;
  figures = *at != '\0';
  return !figures || (*at == ' ' && ReadFigures(at + 1, count, sum));
}

bool CFileEnd::Unreadable(const char* text) {
  bool afterItsEmptyLine = false, figures = false;
  long count = 0;
  uint32_t sum = 0;
  const size_t words = sizeof kEndWords - 1, after = sizeof kAfterItsEmptyLine - 1;
  if (strncmp(text, kEndWords, words) != 0 ||
      Parse(text, afterItsEmptyLine, figures, count, sum))
    return false;
  const char* at = text + words;
  if (strncmp(at, kAfterItsEmptyLine, after) == 0) at += after;
  return *at == ' ' && FiguresOnly(at);
}

void CFileStructure::Tell(Fault fault, long line) {
  if (m_fault != kNone) return;
  m_fault = fault;
  m_faultLine = line;
}

void CFileStructure::Line(const std::string& raw, const char* text, bool decoded, long number) {
  if (m_fault != kNone) return;  // the first place is the one told
  m_lastLine = number;
  if (*text == '\0') {
    if (m_inSection) EndSection();
    return;
  }
  // A header after a carriage return is the empty line before it with its line feed changed:
  // read as a key, it would put the next engine into this one.
  const char* shown = text;
  while (*shown == '\r' || *shown == ' ') ++shown;
  if (*shown == '[' && m_inSection) return Tell(kHeaderInSection, number);
  // A check the encoder writes but no reader can read vouches for nothing: said as such, rather
  // than as the check line lost or the file cut short that the lines around it would show.
  if (decoded && (CSectionCheck::Unreadable(text) || CFileEnd::Unreadable(text)))
    return Tell(kUnreadableFigures, number);
  if (decoded && Closing(raw, text, number)) return;
  if (*text == '[') {
    m_inSection = true;
    m_header = number;
    m_checkLine = 0;
    m_seen = CSectionCheck();
    if (decoded) m_seen.Add(raw);
    return;
  }
  // Lines outside a section are skipped by every reader, encoded ones too: what an empty line
  // made inside a section leaves outside it is told by that section's check. A check line
  // outside any section is one whose header was lost or changed past reading (or an empty line
  // made right after it): its section's lines now stand outside any section, told here at once.
  if (!m_inSection) {
    long count = 0;
    uint32_t sum = 0;
    if (decoded && CSectionCheck::Parse(text, count, sum)) Tell(kSectionCheck, number);
    return;
  }
  if (!decoded) return;
  // The check is the section's first check line, wherever lines put in by hand moved it.
  if (m_checkLine == 0 && CSectionCheck::Parse(text, m_statedCount, m_statedSum)) {
    m_checkLine = number;
    m_anyChecked = true;
    return;
  }
  m_seen.Add(raw);
}

// Counts an encoded line towards the closing comment, or takes it as that comment; true when
// the line is done with.
bool CFileStructure::Closing(const std::string& raw, const char* text, long number) {
  if (m_endLine > 0) {
    Tell(kAfterEnd, number);
    return true;
  }
  bool afterItsEmptyLine = false, figures = false;
  long count = 0;
  uint32_t sum = 0;
  if (!CFileEnd::Parse(text, afterItsEmptyLine, figures, count, sum)) {
    m_all.Add(raw);
    return false;
  }
  m_endLine = number;
  // A section that lost its check line changes the figures too; its header says more.
  if (m_anyChecked && m_firstUnchecked > 0) Tell(kSectionUnchecked, m_firstUnchecked);
  if (figures && (count != m_all.GetCount() || sum != m_all.GetSum()))
    Tell(kFileCheck, number);
  // Pulled into a checked section (the empty line before it lost, or made a plain line), it
  // fails that section's check; in a plain section added by hand it is a comment like another.
  if (m_inSection && m_checkLine > 0) m_seen.Add(raw);
  return true;
}

void CFileStructure::EndSection() {
  m_inSection = false;
  if (m_checkLine > 0) {
    if (m_seen.GetCount() != m_statedCount || m_seen.GetSum() != m_statedSum)
      Tell(kSectionCheck, m_checkLine);
  } else if (m_seen.GetCount() > 0 && m_firstUnchecked == 0) {
    m_firstUnchecked = m_header;
  }
}

void CFileStructure::End() {
  if (m_inSection) EndSection();
  if (m_anyChecked && m_firstUnchecked > 0) Tell(kSectionUnchecked, m_firstUnchecked);
  // Plain lines after the closing comment are a person's own, read as any plain line.
  if ((m_anyChecked || m_endLine > 0) && m_endLine == 0) Tell(kEndMissing, m_lastLine);
}
