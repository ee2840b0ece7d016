// The structure an engine data file's writer makes, judged line by line beside the judge of a
// single changed line (ChangedLine.h): sections that begin with a "[" line and end at an empty
// line, the check line the encoder writes in each section, and the line it writes last. No
// Windows header: the reading builds and is tested natively too.
#pragma once

#include <cstdint>
#include <string>

// A count of encoded lines and a CRC-32 of their bytes as written, each followed by a line feed.
// The encoder writes one for each section that holds encoded lines, itself encoded, as a comment
// right after the section's header: "#check COUNT CRC" (decimal count, eight lower-case hex
// digits), counting the section's other encoded lines, its header included. Any reader that
// does not know it takes it for a comment.
class CSectionCheck {
 public:
  void Add(const std::string& encodedLine);
  long GetCount() const { return m_count; }
  uint32_t GetSum() const { return ~m_crc; }
  // The comment line's text.
  std::string Text() const;
  // The check a comment line states; false when the text is no check line.
  static bool Parse(const char* text, long& count, uint32_t& sum);
  // True for a line meant as a check line whose figures cannot be read: the check word followed
  // by nothing, or by characters of figures only (digits, hex letters of either case, signs,
  // blanks) that are not what the encoder writes (more digits than a count has, capital hex, a
  // sign, a blank inside). Other words after it make a comment, as before.
  static bool Unreadable(const char* text);

 private:
  long m_count = 0;
  uint32_t m_crc = 0xFFFFFFFFu;
};

// The comment the encoder writes as the last line of a file with check lines, encoded, after an
// empty line: "#end of the file COUNT CRC", the count and CRC (as in CSectionCheck) of every
// encoded line before it, check lines included. A file cut at a line end loses it, and a
// section lost, added or moved changes its figures. "afterItsEmptyLine" says that the encoder
// wrote the empty line before it too (the readable file did not end with one), so that decoding
// gives the readable file back. The encoder of the first checked files wrote it without figures,
// and only after a last section with encoded lines: that form closes a file as well.
class CFileEnd {
 public:
  static std::string Text(bool afterItsEmptyLine, const CSectionCheck& lines);
  // False when the text is no closing comment; `figures` false for the form without them.
  static bool Parse(const char* text, bool& afterItsEmptyLine, bool& figures, long& count,
                    uint32_t& sum);
  // True for a closing comment whose figures cannot be read (as CSectionCheck::Unreadable; the
  // form without figures is read).
  static bool Unreadable(const char* text);
};

// Fed every line the reader reads, in order, it tells the first place where the file leaves the
// structure its writer makes. Every line's text as read (decoded, blanks trimmed) and its bytes
// as written count:
// - a header ("[" first, or after carriage returns) inside a section: no key is named "[...]",
//   so the empty line that ended the section before it was lost or its line feed changed (in a
//   plain file as in an encoded one);
// - a section whose encoded lines do not match its check line: a line changed in a way its own
//   check does not see (two bytes changed, a line made plain), lost or added, or an empty line
//   made inside the section (the lines after it then stand outside any section); and a check
//   line outside any section (its header lost or made plain);
// - in a file with checked sections, a section with encoded lines and no check: its check line
//   was changed past reading;
// - in a file with checked sections, no closing comment (the file was cut at a line end), an
//   encoded line after it, or figures that do not match the encoded lines before it (a section
//   lost, added or moved);
// - a check line or closing comment whose figures cannot be read, told at that line.
// A file without check lines is judged by the first rule only: lines outside sections, encoded
// or not, are skipped as every reader of these files skips them.
class CFileStructure {
 public:
  enum Fault {
    kNone,
    kHeaderInSection,
    kSectionCheck,
    kSectionUnchecked,
    kEndMissing,   // told at the file's last line
    kFileCheck,    // told at the closing comment
    kAfterEnd,     // told at the encoded line after the closing comment
    kUnreadableFigures  // told at the check line or closing comment
  };

  void Line(const std::string& raw, const char* text, bool decoded, long number);
  // After the last line.
  void End();

  Fault GetFault() const { return m_fault; }
  // The line of the fault (1-based): the line itself, the section's check line, the header of
  // the section without a check, the closing comment, or the file's last line.
  long GetLine() const { return m_faultLine; }

 private:
  void Tell(Fault fault, long line);
  void EndSection();
  bool Closing(const std::string& raw, const char* text, long number);

  Fault m_fault = kNone;
  long m_faultLine = 0;
  long m_lastLine = 0;
  bool m_inSection = false;
  long m_header = 0;     // the section's header line
  long m_checkLine = 0;  // 0: the section has no check (yet)
  long m_statedCount = 0;
  uint32_t m_statedSum = 0;
  CSectionCheck m_seen;  // the section's encoded lines
  CSectionCheck m_all;   // every encoded line of the file before the closing comment
  bool m_anyChecked = false;
  long m_firstUnchecked = 0;  // header of the first section with encoded lines and no check
  long m_endLine = 0;         // the closing comment, 0 before it
};
