// CTermLineSplitter: cuts text that arrives in pieces (a file read a block at a time, the
// clipboard's text) into the lines that become search terms, holding no more of a line than a
// term may take, so that a file of any size or a line of any length costs the same memory.
#pragma once
#include <cstddef>
#include <functional>
#include <string>

class CTermLineSplitter {
 public:
  // One line: its text without the line feed and without its leading blanks, and whether its
  // term is longer than the most (then the text holds only the term's first characters). A
  // line's trailing carriage returns and tabs, which no term keeps, do not count. Returns false
  // to stop: no more lines are handed out.
  using LineFn = std::function<bool(const std::string& text, bool tooLong)>;

  CTermLineSplitter(size_t most, LineFn onLine);

  // The next piece of the text; false once the line function asked to stop.
  bool Feed(const char* data, size_t size);
  // The end of the text: its last line, when it does not end with a line feed.
  bool Finish();

 private:
  bool EndLine();

  const size_t m_most;
  LineFn m_onLine;
  std::string m_line;
  bool m_started = false;  // the line has had a character that is not a blank
  bool m_pending = false;  // characters have come since the last line feed
  bool m_tooLong = false;
  bool m_stopped = false;
};
