// The line coding of engines.dat and categories.dat, both ways: a scrambled line is the
// scrambling coder's output (with its check) in Base64; the program reads a line by Base64
// decoding and unscrambling it, and takes any line that does not decode so as plain text.
#pragma once

#include <functional>
#include <string>
#include <vector>

class CDataFileCoder {
 public:
  explicit CDataFileCoder(const std::string& key) : m_key(key) {}

  // The scrambled form of one line (no line end). An empty line stays empty: the reader could not
  // tell its scrambled form from a damaged one.
  std::string EncodeLine(const std::string& line) const;
  // True when the line is a scrambled one under this key; `plain` then holds its text. Otherwise
  // `plain` is the line as it stands, as the program reads it.
  bool DecodeLine(const std::string& line, std::string& plain) const;

  // Whether a line of a readable file (1-based number) stays plain.
  using KeepPlain = std::function<bool(const std::string& line, long number)>;
  // A readable engines.dat or categories.dat encoded line by line (empty lines and the lines
  // keepPlain names stay as they are; "\r\n" is read as a line end; the last line keeps its line
  // end or lack of one), with the check of each section that holds encoded lines written after
  // its header, encoded (CSectionCheck); a file with check lines ends with an empty line and the
  // encoded closing comment (CFileEnd). Lines outside sections are encoded like any other (the
  // reader skips them). False, with `badLine` set, for a file the reader would refuse: a
  // section header inside a section, or a line that reads as one of the encoder's own (a check
  // line or the closing comment).
  bool EncodeFile(const std::string& readable, const KeepPlain& keepPlain, std::string& encoded,
                  long& badLine) const;
  // The file as the tests' fixtures and the demo are written: every line encoded but comments
  // and empty lines. Empty when EncodeFile refuses the text.
  std::string EncodeWithPlainComments(const std::string& readable) const;
  // An encoded file's text as written by EncodeFile, the check lines and the closing comment
  // left out; `encodedLines`, when given, counts the encoded lines of the text.
  std::string DecodeFile(const std::string& encoded, long* encodedLines = nullptr) const;

  const std::string& Key() const { return m_key; }

 private:
  void Close(const std::vector<std::string>& readable, std::vector<std::string>& out) const;

  std::string m_key;
};
