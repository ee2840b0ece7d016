// Reading the engine data files (engine definitions and directory categories): text lines that
// are either Base64 of a scrambled line or plain text. Lines of any length are read whole.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "foundation/core/LibString.h"

// A line as read (without its line end) becomes its decoded text when it is Base64 of a text
// scrambled with the key, else it stays as it is; blanks are then trimmed at both ends. True
// when it was decoded.
bool DecodeDataFileLine(CLibString& line, const char* key);

// A line of a section in plain text: a comment, or a key name (letters, digits, "_", "-" and
// ".", blanks around it), "=" and its value.
bool IsPlainSectionLine(const CLibString& line);
// Any line an encoded file may hold in plain text: an empty line, a comment, a section header
// or a key line. A line that did not decode must be one of these, or it is an encoded line that
// was changed; a line that decoded is never damage, wherever it stands.
bool IsPlainDataLine(const CLibString& line);

// "\n", "\r" and "\t" written as two characters become line feed, carriage return and tab.
void ReplaceDataFileEscapes(CLibString& text);

class CDataFile {
 public:
  CDataFile() = default;
  ~CDataFile() { Close(); }
  CDataFile(const CDataFile&) = delete;
  CDataFile& operator=(const CDataFile&) = delete;

  bool Open(const char* path);
  void Close();
  bool IsOpen() const { return m_file != nullptr; }
  // The next line, whole and without its line end; false at the end of the file.
  bool ReadRawLine(CLibString& line);
  // The next line, decoded with the key (DecodeDataFileLine).
  bool ReadLine(CLibString& line, const char* key);
  // True when the last line read was decoded.
  bool LastLineDecoded() const { return m_lastDecoded; }
  // The reader's word that the last line read fits neither form where it stands (it counts as
  // damage in an encoded file, see LooksDamaged).
  void NoteBadLine();
  // True when the lines read so far show damage: an encoded file (one with lines that decoded)
  // with a line that does not decode and is no plain line either (one that looks encoded, or
  // one the reader noted), or a last line without its line end that looks encoded but does
  // not decode (a file cut short).
  bool LooksDamaged() const;
  // The damage found: the first bad line (1-based) and whether the file was cut inside a line.
  long GetBadLine() const { return m_cutShort ? m_cutLine : m_firstBadLine; }
  bool IsCutShort() const { return m_cutShort; }
  // Bytes read so far, for the progress of a load.
  long GetPosition() const { return m_position; }

 private:
  FILE* m_file = nullptr;
  long m_position = 0;
  bool m_lineEnded = true;  // the last raw line had its line end
  long m_decodedLines = 0;
  long m_lineNumber = 0;
  bool m_lastDecoded = false;
  long m_firstBadLine = 0;  // 0: none
  bool m_cutShort = false;
  long m_cutLine = 0;
};
