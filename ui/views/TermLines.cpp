// Cutting text into search-term lines, a piece at a time, and reading the text files that
// editors write.
#include <windows.h>

#include "ui/views/TermLines.h"

#include <algorithm>
#include <cctype>
#include <cstring>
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

// Enough of a file's start to tell UTF-16 without its mark from text of single bytes.
const size_t kSniffBytes = 64;

// Whether the bytes are UTF-16 characters of the first 256 in that byte order: a zero byte at
// every other place (`zeroAt` 1: low byte first) and none between. Two characters at least, so
// that a text with one stray NUL stays a text of single bytes.
bool LooksWide(const std::string& head, size_t zeroAt) {
  const size_t even = head.size() & ~size_t{1};
  if (even < 4) return false;
  for (size_t i = 0; i < even; ++i)
    if ((head[i] == '\0') != (i % 2 == zeroAt)) return false;
  return true;
}

bool StartsWith(const std::string& head, const char* mark) {
  return head.compare(0, std::strlen(mark), mark) == 0;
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

bool CTermFileText::FeedHead(const char* data, size_t size) {
  const size_t used = std::min(size, kSniffBytes - m_head.size());
  m_head.append(data, used);
  if (m_head.size() < kSniffBytes) return true;
  return Decide() && (used == size || Feed(data + used, size - used));
}

// A mark says how the file is written and is no part of the first term; without one, a file
// whose start is UTF-16 is read as such, and any other as single bytes.
bool CTermFileText::Decide() {
  std::string head;
  head.swap(m_head);
  size_t mark = 0;
  if (StartsWith(head, "\xEF\xBB\xBF")) {
    m_encoding = kUtf8;
    mark = 3;
  } else if (StartsWith(head, "\xFF\xFE")) {
    m_encoding = kUtf16Le;
    mark = 2;
  } else if (StartsWith(head, "\xFE\xFF")) {
    m_encoding = kUtf16Be;
    mark = 2;
  } else if (LooksWide(head, 1) || LooksWide(head, 0)) {
    m_encoding = LooksWide(head, 1) ? kUtf16Le : kUtf16Be;
    m_unmarked = true;
  } else {
    m_encoding = kBytes;
  }
  return head.size() == mark || Feed(head.data() + mark, head.size() - mark);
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
  // A file shorter than the start that tells its encoding.
  if (m_encoding == kUnknown && !Decide()) return false;
  if (m_encoding == kUtf8) Utf8ToWide(m_utf8.size());  // a cut last character: replaced
  if (m_encoding != kBytes) {
    // Half a character at the end is no character: it is left out, and said.
    m_droppedOddByte = m_oddByte;
    m_oddByte = false;
    if (!FlushWide(true)) return false;
  }
  return m_lines.Finish();
}
