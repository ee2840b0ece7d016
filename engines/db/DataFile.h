// Reading the engine data files (engine definitions and directory categories): text lines that
// are either Base64 of a scrambled line or plain text. Lines are read in pieces of bounded size,
// and a line longer than any such file holds ends the reading: whatever the file's size, reading
// it holds a few times kLongestLine at most. No Windows header: the reading builds and is tested
// natively too.
#pragma once

#include <cstdio>
#include <string>

#include "engines/db/ChangedLine.h"
#include "engines/db/FileStructure.h"
#include "foundation/core/LibString.h"

// A line as read (without its line end) becomes its decoded text when it is Base64 of a text
// scrambled with the key, else it stays as it is; blanks are then trimmed at both ends. True
// when it was decoded.
bool DecodeDataFileLine(CLibString& line, const char* key);

// "\n", "\r" and "\t" written as two characters become line feed, carriage return and tab.
void ReplaceDataFileEscapes(CLibString& text);

class CDataFile {
 public:
  // What the lines read so far show of the file.
  enum Verdict {
    kSound,
    kChangedLine,     // an encoded file with a line that looks like a changed encoded line
    kCutShort,        // such a line is the last one and has no line end
    kUtf16,           // the file is UTF-16 text, not single-byte text
    kCarriageReturns,  // the lines end with carriage returns alone: the file is one line
    kLongLine,         // a line longer than kLongestLine: the reading stopped there
    kHeaderInSection,  // a section header inside a section: an empty line lost
    kSectionCheck,      // a section's encoded lines do not match its check line
    kSectionUnchecked,  // a section without the check line the file's other sections have
    kEndMissing,        // a file with check lines ends without its closing comment: cut
    kFileCheck,         // the closing comment's figures do not match the lines before it
    kAfterEnd,          // an encoded line after the closing comment
    kUnreadableFigures  // a check line or closing comment whose figures cannot be read
  };

  // The longest line (bytes without its line end) that an engine or category file holds, with
  // a wide margin: the longest encoded line of the project's own files is under 7,000 bytes.
  static constexpr size_t kLongestLine = 65536;

  CDataFile() = default;
  ~CDataFile() { Close(); }
  CDataFile(const CDataFile&) = delete;
  CDataFile& operator=(const CDataFile&) = delete;

  bool Open(const char* path);
  // The file's bytes given whole (tests, and files already in memory).
  void OpenText(std::string bytes);
  void Close();
  bool IsOpen() const { return m_file != nullptr || m_inMemory; }
  // The next line, whole and without its line end, zero bytes and all; false at the end, and at
  // a line longer than kLongestLine (kLongLine), which is not read. A UTF-8 byte-order mark
  // before the first line is no part of it.
  bool ReadRawLine(std::string& line);
  // The next line, decoded with the key (DecodeDataFileLine); a zero byte ends the line's
  // text (a line holding one never decodes).
  bool ReadLine(CLibString& line, const char* key);
  // True when the last line read was decoded.
  bool LastLineDecoded() const { return m_lastDecoded; }
  // The file's first bytes are UTF-16 text (with or without its byte-order mark).
  bool IsUtf16() const { return m_utf16; }

  // The first damage found in reading order: of the lines read so far, and of the file's
  // structure once the last line was read.
  Verdict GetVerdict() const;
  // The line of the damage (1-based), else 0.
  long GetBadLine() const;
  // Bytes read so far, for the progress of a load.
  long GetPosition() const { return m_position; }

 private:
  bool Fill();
  void LookAtStart();
  void NoteStructureFound(long at);

  FILE* m_file = nullptr;
  bool m_inMemory = false;
  std::string m_buffer;  // bytes read and not yet taken
  size_t m_taken = 0;
  bool m_started = false;
  bool m_utf16 = false;
  long m_position = 0;
  bool m_lineEnded = true;  // the last raw line had its line end
  long m_lineNumber = 0;
  bool m_lastDecoded = false;
  long m_decodedLines = 0;
  long m_firstSuspect = 0;  // 0: none
  bool m_suspectCut = false;  // the first suspect line is the last one, without its line end
  bool m_crOnly = false;
  long m_longLine = 0;  // 0: none
  CFileStructure m_structure;
  long m_structureFoundAt = 0;  // the line whose reading showed the structure's fault
  bool m_ended = false;  // the structure was told the end of the file
};
