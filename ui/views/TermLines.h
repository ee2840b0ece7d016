// CTermLineSplitter: cuts text that arrives in pieces (a file read a block at a time, the
// clipboard's text) into the lines that become search terms, holding no more of a line than a
// term may take, so that a file of any size or a line of any length costs the same memory.
// CTermFileText: what a text file holds, in front of the splitter: the marks that editors put at
// a file's start say how it is written, and a file written in UTF-16 or marked as UTF-8 is read
// in the program's code page, a block at a time.
#pragma once
#include <cstddef>
#include <functional>
#include <string>

class CTermLineSplitter {
 public:
  // What keeps a line from being a term as it stands.
  enum Flaw {
    kWhole,
    kTooLong,  // its term is longer than the most (the text holds only its first characters)
    kHasNul,   // it holds a NUL, which no text has: the rest of a binary file, or a damaged one
  };
  // One line: its text without its line end and without its leading blanks, and its flaw. A
  // line's trailing tabs, which no term keeps, do not make it too long. Returns false to stop:
  // no more lines are handed out.
  using LineFn = std::function<bool(const std::string& text, Flaw flaw)>;

  CTermLineSplitter(size_t most, LineFn onLine);

  // The next piece of the text; false once the line function asked to stop. A carriage
  // return, a line feed, or the two together each end a line, as the editors of every system
  // write them.
  bool Feed(const char* data, size_t size);
  // The end of the text: its last line, when it does not end with a line end.
  bool Finish();

 private:
  bool EndLine();

  const size_t m_most;
  LineFn m_onLine;
  std::string m_line;
  bool m_started = false;  // the line has had a character that is not a blank
  bool m_pending = false;  // characters have come since the last line end
  bool m_tooLong = false;
  bool m_hasNul = false;
  bool m_afterCr = false;  // the last character was a carriage return: a line feed joins it
  bool m_stopped = false;
};

class CTermFileText {
 public:
  explicit CTermFileText(CTermLineSplitter& lines) : m_lines(lines) {}

  // The next block of the file; false once the lines ask for no more.
  bool Feed(const char* data, size_t size);
  // The end of the file.
  bool Finish();
  // The file carries no mark but its first bytes are UTF-16 (a zero byte at every other place):
  // it is read as UTF-16 in that byte order.
  bool UnmarkedUtf16() const { return m_unmarked; }
  // A UTF-16 file ended in half a character: that byte was left out.
  bool DroppedOddByte() const { return m_droppedOddByte; }

 private:
  enum Encoding { kUnknown, kBytes, kUtf8, kUtf16Le, kUtf16Be };
  // The first bytes wait until there are enough to tell how the file is written.
  bool FeedHead(const char* data, size_t size);
  bool Decide();
  bool FeedWide(const char* data, size_t size);
  bool FeedUtf8(const char* data, size_t size);
  bool Utf8ToWide(size_t bytes);
  // The gathered UTF-16 characters in the program's code page, into the lines.
  bool FlushWide(bool last);

  CTermLineSplitter& m_lines;
  Encoding m_encoding = kUnknown;
  std::string m_head;      // the first bytes, until they tell the encoding
  bool m_unmarked = false;
  bool m_droppedOddByte = false;
  bool m_oddByte = false;  // UTF-16: the first byte of a character whose second is to come
  unsigned char m_firstByte = 0;
  std::wstring m_wide;  // UTF-16 characters of the current block
  std::string m_utf8;   // UTF-8: the bytes of a character the next block ends
};
