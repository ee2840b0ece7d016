// The structure an engine data file's writer makes, judged line by line beside the judge of a
// single changed line (ChangedLine.h): sections that begin with a "[" line and end at an empty
// line, and the check line the encoder writes at the head of each section. No Windows header:
// the reading builds and is tested natively too.
#pragma once

#include <cstdint>
#include <string>

// The check the encoder writes as the first line of a section that holds encoded lines (itself
// encoded, a comment to any reader that does not know it): the number of the section's other
// encoded lines, its header included, and a CRC-32 of their bytes as written, each followed by a
// line feed. Written as "#check COUNT CRC" (decimal count, eight lower-case hex digits).
class CSectionCheck {
 public:
  void Add(const std::string& encodedLine);
  long GetCount() const { return m_count; }
  uint32_t GetSum() const { return ~m_crc; }
  // The comment line's text.
  std::string Text() const;
  // The check a comment line states; false when the text is no check line.
  static bool Parse(const char* text, long& count, uint32_t& sum);

 private:
  long m_count = 0;
  uint32_t m_crc = 0xFFFFFFFFu;
};

// Fed every line the reader reads, in order, it tells the first place where the file leaves the
// structure its writer makes. Every line's text as read (decoded, blanks trimmed) and its bytes
// as written count:
// - a header ("[" first, or after carriage returns) inside a section: no key is named "[...]",
//   so the empty line that ended the section before it was lost or its line feed changed (in a
//   plain file as in an encoded one);
// - an encoded line outside any section that is no comment: an empty line was made inside the
//   section it belongs to, and the keys after it would be lost;
// - a section whose encoded lines do not match its check line: a line changed in a way its own
//   check does not see (two bytes changed, a line made plain), lost or added;
// - in a file with checked sections, a section with encoded lines and no check: its check line
//   was changed past reading.
// A file without check lines is judged by the first two rules only.
class CFileStructure {
 public:
  enum Fault { kNone, kHeaderInSection, kEncodedOutsideSection, kSectionCheck, kSectionUnchecked };

  void Line(const std::string& raw, const char* text, bool decoded, long number);
  // After the last line.
  void End();

  Fault GetFault() const { return m_fault; }
  // The line of the fault (1-based): the line itself, the section's check line, or the header of
  // the section without a check.
  long GetLine() const { return m_faultLine; }

 private:
  void Tell(Fault fault, long line);
  void EndSection();

  Fault m_fault = kNone;
  long m_faultLine = 0;
  bool m_inSection = false;
  long m_header = 0;           // the section's header line
  bool m_headerEncoded = false;
  std::string m_headerRaw;
  bool m_afterHeader = false;  // the next line is the section's first
  long m_checkLine = 0;        // 0: the section has no check
  long m_statedCount = 0;
  uint32_t m_statedSum = 0;
  CSectionCheck m_seen;
  bool m_anyChecked = false;
  long m_firstUnchecked = 0;  // header of the first section with encoded lines and no check
};
