// Cutting text into search-term lines, a piece at a time.
#include "ui/views/TermLines.h"

#include <cctype>
#include <utility>

CTermLineSplitter::CTermLineSplitter(size_t most, LineFn onLine)
    : m_most(most), m_onLine(std::move(onLine)) {}

bool CTermLineSplitter::Feed(const char* data, size_t size) {
  for (size_t i = 0; i < size && !m_stopped; ++i) {
    const char ch = data[i];
    if (ch == '\n') {
      EndLine();
      continue;
    }
    m_pending = true;
    // Leading blanks are no part of a term.
    if (!m_started && std::isspace(static_cast<unsigned char>(ch))) continue;
    m_started = true;
    if (m_line.size() < m_most) {
      m_line += ch;
    } else if (ch != '\r' && ch != '\t') {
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
  if (!m_onLine(m_line, m_tooLong)) m_stopped = true;
  m_line.clear();
  m_started = m_pending = m_tooLong = false;
  return !m_stopped;
}
