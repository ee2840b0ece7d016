// Cutting text into search-term lines, a piece at a time, and reading the text files that
// editors write.
#include <windows.h>

#include "ui/views/TermLines.h"

#include <cctype>
#include <utility>

#include "framework/core/String.h"

CTermLineSplitter::CTermLineSplitter(size_t most, LineFn onLine)
    : m_most(most), m_onLine(std::move(onLine)) {}

bool CTermLineSplitter::Feed(const char* data, size_t size) {
  for (size_t i = 0; i < size && !m_stopped; ++i) {
    const char ch = data[i];
    const bool joinsCr = m_afterCr && ch == '\n';
    m_afterCr = ch == '\r';
    if (joinsCr) continue;
    if (ch == '\r' || ch == '\n') {
      EndLine();
      continue;
    }
    m_pending = true;
    if (ch == '\0') {
      m_hasNul = true;
      continue;
    }
    // Leading blanks are no part of a term.
    if (!m_started && std::isspace(static_cast<unsigned char>(ch))) continue;
    m_started = true;
    if (m_line.size() < m_most) {
      m_line += ch;
    } else if (ch != '\t') {
      // Past the most, only what the term's trimming removes may follow; the rest of such a
      // line is not kept.
      m_tooLong = true;
    }
  }
  return !m_stopped;
}

bool CTermLineSplitter::Finish() {
  if (m_pending && !m_stopped) EndLine();
  return !m_stopped;
}

bool CTermLineSplitter::EndLine() {
  const Flaw flaw = m_hasNul ? kHasNul : m_tooLong ? kTooLong : kWhole;
  if (!m_onLine(m_line, flaw)) m_stopped = true;
  m_line.clear();
  m_started = m_pending = m_tooLong = m_hasNul = false;
  return !m_stopped;
}

// ---- the file's encoding ----

namespace {

const unsigned char kUtf8Mark[] = {0xEF, 0xBB, 0xBF};

// Whether the first bytes (at least one) begin a mark that more bytes would complete.
bool MayBeMark(const std::string& head) {
  const auto first = static_cast<unsigned char>(head[0]);
  if (first == 0xFF || first == 0xFE) return head.size() < 2;
  for (size_t i = 0; i < head.size(); ++i)
    if (static_cast<unsigned char>(head[i]) != kUtf8Mark[i]) return false;
  return head.size() < sizeof kUtf8Mark;
}

}  // namespace

bool CTermFileText::Feed(const char* data, size_t size) {
  if (m_encoding == kUnknown) return FeedHead(data, size);
  if (m_encoding == kBytes) return m_lines.Feed(data, size);
  if (m_encoding == kUtf8) return FeedUtf8(data, size);
  return FeedWide(data, size);
}

bool CTermFileText::FeedUtf8(const char* data, size_t size) {
  m_utf8.append(data, size);
  // A character cut at the block's end waits for its other bytes: back over the continuation
  // bytes to the lead byte, which says how many belong to it.
  size_t whole = m_utf8.size();
  size_t back = 0;
  while (back < 3 && back < whole &&
         (static_cast<unsigned char>(m_utf8[whole - 1 - back]) & 0xC0) == 0x80)
    ++back;
  if (back < whole) {
    const auto lead = static_cast<unsigned char>(m_utf8[whole - 1 - back]);
    const size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    if (length > back + 1) whole -= back + 1;
  }
  return Utf8ToWide(whole) && FlushWide(false);
}

// The first bytes of the UTF-8 text as UTF-16 characters; a byte that is no UTF-8 becomes the
// replacement character, which the code page then shows as its default character.
bool CTermFileText::Utf8ToWide(size_t bytes) {
  if (bytes == 0) return true;
  const int count = MultiByteToWideChar(CP_UTF8, 0, m_utf8.data(), static_cast<int>(bytes),
                                        nullptr, 0);
  if (count > 0) {
    const size_t at = m_wide.size();
    m_wide.resize(at + static_cast<size_t>(count));
    MultiByteToWideChar(CP_UTF8, 0, m_utf8.data(), static_cast<int>(bytes), &m_wide[at], count);
  }
  m_utf8.erase(0, bytes);
  return true;
}

// The marks are a few bytes, which may come a byte at a time; until they are known, the first
// bytes wait.
bool CTermFileText::FeedHead(const char* data, size_t size) {
  size_t used = 0;
  while (used < size && (m_head.empty() || MayBeMark(m_head))) m_head += data[used++];
  if (m_head.empty() || MayBeMark(m_head)) return true;

  const auto byte = [this](size_t i) { return static_cast<unsigned char>(m_head[i]); };
  std::string rest;
  if (m_head.size() >= 3 && byte(0) == 0xEF && byte(1) == 0xBB && byte(2) == 0xBF) {
    // A UTF-8 file: its mark is no part of the first term, and its characters are read in the
    // program's code page, as those of a UTF-16 file are.
    m_encoding = kUtf8;
    rest = m_head.substr(3);
  } else if (m_head.size() >= 2 && byte(0) == 0xFF && byte(1) == 0xFE) {
    m_encoding = kUtf16Le;
    rest = m_head.substr(2);
  } else if (m_head.size() >= 2 && byte(0) == 0xFE && byte(1) == 0xFF) {
    m_encoding = kUtf16Be;
    rest = m_head.substr(2);
  } else {
    m_encoding = kBytes;
    rest = m_head;
  }
  m_head.clear();
  if (!rest.empty() && !Feed(rest.data(), rest.size())) return false;
  return used == size || Feed(data + used, size - used);
}

bool CTermFileText::FeedWide(const char* data, size_t size) {
  for (size_t i = 0; i < size; ++i) {
    const auto byte = static_cast<unsigned char>(data[i]);
    if (!m_oddByte) {
      m_firstByte = byte;
      m_oddByte = true;
      continue;
    }
    m_oddByte = false;
    const unsigned unit =
        m_encoding == kUtf16Le ? (byte << 8) | m_firstByte : (m_firstByte << 8) | byte;
    m_wide += static_cast<wchar_t>(unit);
  }
  return FlushWide(false);
}

// In the code page as the edit field would take a typed character: one the code page lacks
// becomes its default character.
bool CTermFileText::FlushWide(bool last) {
  size_t count = m_wide.size();
  // A character in two halves is turned whole: a first half at a block's end waits for the next.
  if (!last && count > 0 && m_wide[count - 1] >= 0xD800 && m_wide[count - 1] <= 0xDBFF) --count;
  bool more = true;
  if (count > 0) {
    const CString narrow = AfxNarrow(m_wide.data(), static_cast<int>(count));
    more = m_lines.Feed(narrow.GetString(), static_cast<size_t>(narrow.GetLength()));
  }
  m_wide.erase(0, count);
  return more;
}

bool CTermFileText::Finish() {
  if (m_encoding == kUnknown) {
    // A file shorter than a mark: its bytes as they are.
    m_encoding = kBytes;
    std::string head;
    head.swap(m_head);
    if (!m_lines.Feed(head.data(), head.size())) return false;
  }
  if (m_encoding == kUtf8) Utf8ToWide(m_utf8.size());  // a cut last character: replaced
  if (m_encoding != kBytes) {
    // Half a character at the end is a character the code page cannot show.
    if (m_oddByte) m_wide += static_cast<wchar_t>(0xFFFD);
    m_oddByte = false;
    if (!FlushWide(true)) return false;
  }
  return m_lines.Finish();
}
