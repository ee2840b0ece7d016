#include "engines/db/FileStructure.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "foundation/core/Crc32.h"

namespace {

const char kCheckWord[] = "#check ";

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
  if (!ReadCount(at, count) || *at++ != ' ') return false;
  return ReadSum(at, sum);
}

void CFileStructure::Tell(Fault fault, long line) {
  if (m_fault != kNone) return;
  m_fault = fault;
  m_faultLine = line;
}

void CFileStructure::Line(const std::string& raw, const char* text, bool decoded, long number) {
  if (m_fault != kNone) return;  // the first place is the one told
  if (*text == '\0') {
    if (m_inSection) EndSection();
    return;
  }
  // A header after a carriage return is the empty line before it with its line feed changed:
  // read as a key, it would put the next engine into this one.
  const char* shown = text;
  while (*shown == '\r' || *shown == ' ') ++shown;
  if (*shown == '[' && m_inSection) return Tell(kHeaderInSection, number);
  if (*text == '[') {
    m_inSection = m_afterHeader = true;
    m_header = number;
    m_checkLine = 0;
    m_seen = CSectionCheck();
    if (decoded) m_seen.Add(raw);
    return;
  }
  if (!m_inSection) {
    // Lines outside a section are skipped by every reader; an encoded comment there is one the
    // encoder was asked to write so, any other encoded line belongs to a section.
    if (decoded && *text != '#') Tell(kEncodedOutsideSection, number);
    return;
  }
  const bool first = m_afterHeader;
  m_afterHeader = false;
  if (first && decoded && CSectionCheck::Parse(text, m_statedCount, m_statedSum)) {
    m_checkLine = number;
    m_anyChecked = true;
    return;
  }
  if (decoded) m_seen.Add(raw);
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
}
