#include "tools/enginedata/DataFileCoder.h"

#include <vector>

#include "engines/db/FileStructure.h"

#include "foundation/core/Base64.h"
#include "foundation/core/Coder.h"
#include "foundation/core/ScrambleCoder.h"

std::string CDataFileCoder::EncodeLine(const std::string& line) const {
  if (line.empty()) return std::string();
  CScrambleCoder scrambler(m_key.c_str());
  int length = static_cast<int>(line.size());
  char* scrambled = scrambler.Encode(line.data(), length);
  if (!scrambled) return std::string();
  CLibString text;
  Base64().Encode(text, scrambled, length);
  FreeCoderBuffer(scrambled);
  return std::string(text.c_str(), static_cast<size_t>(text.GetLength()));
}

bool CDataFileCoder::DecodeLine(const std::string& line, std::string& plain) const {
  plain = line;
  if (line.empty()) return false;
  long length = 0;
  char* bytes = Base64().Decode(CLibString(line.c_str()), length);
  if (!bytes) return false;
  CScrambleCoder scrambler(m_key.c_str());
  int size = static_cast<int>(length);
  char* text = scrambler.Decode(bytes, size);
  FreeCoderBuffer(bytes);
  // Length 0 is how the coder says the check failed.
  bool scrambled = text && size > 0;
  if (scrambled) plain.assign(text, static_cast<size_t>(size));
  FreeCoderBuffer(text);
  return scrambled;
}

namespace {

std::vector<std::string> SplitLines(const std::string& text, bool& finalNewline) {
  std::vector<std::string> lines;
  for (size_t start = 0; start < text.size();) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    start = end + 1;
  }
  finalNewline = !text.empty() && text.back() == '\n';
  return lines;
}

std::string JoinLines(const std::vector<std::string>& lines, bool finalNewline) {
  std::string text;
  for (size_t i = 0; i < lines.size(); ++i) {
    text += lines[i];
    if (i + 1 < lines.size() || finalNewline) text += '\n';
  }
  return text;
}

const char kEndComment[] = "#end of the file";
const char kEndCommentAfterEmptyLine[] = "#end of the file, after the empty line written with it";

// The first character after the blanks the reader trims, or 0 for a blank line.
char FirstCharacter(const std::string& line) {
  const size_t first = line.find_first_not_of(' ');
  return first == std::string::npos ? '\0' : line[first];
}

// A section's lines as written, its check put after its header once the section is complete.
class SectionWriter {
 public:
  SectionWriter(const CDataFileCoder& coder, std::vector<std::string>& out)
      : m_coder(coder), m_out(out) {}

  void Header(const std::string& written, bool encoded) {
    m_headerAt = m_out.size();
    m_check = CSectionCheck();
    Line(written, encoded);
  }
  void Line(const std::string& written, bool encoded) {
    m_out.push_back(written);
    if (encoded) m_check.Add(written);
  }
  // True when the section ended holds encoded lines (and got its check line).
  bool End() {
    m_lastChecked = m_lastChecked && m_headerAt == kNone;
    if (m_headerAt == kNone) return m_lastChecked;
    m_lastChecked = m_check.GetCount() > 0;
    if (m_lastChecked)
      m_out.insert(m_out.begin() + static_cast<long>(m_headerAt) + 1,
                   m_coder.EncodeLine(m_check.Text()));
    m_headerAt = kNone;
    return m_lastChecked;
  }
  bool InSection() const { return m_headerAt != kNone; }
  // A line outside any section: the file does not end with the last section.
  void Outside() { m_lastChecked = false; }

 private:
  static constexpr size_t kNone = static_cast<size_t>(-1);
  const CDataFileCoder& m_coder;
  std::vector<std::string>& m_out;
  size_t m_headerAt = kNone;
  CSectionCheck m_check;
  bool m_lastChecked = false;  // the last section ended held encoded lines, nothing since
};

}  // namespace

bool CDataFileCoder::EncodeFile(const std::string& readable, const KeepPlain& keepPlain,
                                std::string& encoded, long& badLine) const {
  bool finalNewline = false;
  const std::vector<std::string> lines = SplitLines(readable, finalNewline);
  std::vector<std::string> out;
  SectionWriter section(*this, out);
  badLine = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    const long number = static_cast<long>(i) + 1;
    const char first = FirstCharacter(lines[i]);
    const bool encode = first != '\0' && !keepPlain(lines[i], number);
    const std::string written = encode ? EncodeLine(lines[i]) : lines[i];
    if (first == '\0') {
      section.End();
      out.push_back(written);
    } else if (first == '[') {
      if (section.InSection()) {
        badLine = number;
        return false;
      }
      section.Header(written, encode);
    } else if (section.InSection()) {
      section.Line(written, encode);
    } else {
      if (encode && first != '#') {
        badLine = number;
        return false;
      }
      section.Outside();
      out.push_back(written);
    }
  }
  CloseLastSection(lines, section.End(), out);
  encoded = JoinLines(out, finalNewline);
  return true;
}

// A file whose last section holds encoded lines ends with an encoded comment after an empty line:
// a byte put in or changed where the file ends would otherwise make a plain line of that section
// that its check does not count, while now it pulls the comment into the section, which the
// check counts.
void CDataFileCoder::CloseLastSection(const std::vector<std::string>& readable, bool checked,
                                      std::vector<std::string>& out) const {
  if (!checked) return;
  const bool endsEmpty = !readable.empty() && FirstCharacter(readable.back()) == '\0';
  if (!endsEmpty) out.push_back(std::string());
  out.push_back(EncodeLine(endsEmpty ? kEndComment : kEndCommentAfterEmptyLine));
}

std::string CDataFileCoder::EncodeWithPlainComments(const std::string& readable) const {
  std::string encoded;
  long badLine = 0;
  auto comment = [](const std::string& line, long) { return FirstCharacter(line) == '#'; };
  return EncodeFile(readable, comment, encoded, badLine) ? encoded : std::string();
}

std::string CDataFileCoder::DecodeFile(const std::string& encoded, long* encodedLines) const {
  bool finalNewline = false;
  std::vector<std::string> lines = SplitLines(encoded, finalNewline);
  std::vector<std::string> out;
  bool afterHeader = false;
  for (const std::string& line : lines) {
    std::string plain;
    const bool decoded = DecodeLine(line, plain);
    long count = 0;
    uint32_t sum = 0;
    if (!(afterHeader && decoded && CSectionCheck::Parse(plain.c_str(), count, sum))) {
      out.push_back(plain);
      if (decoded && encodedLines) ++*encodedLines;
    }
    afterHeader = FirstCharacter(plain) == '[';
  }
  // The comment that closes the last section, and the empty line written with it.
  std::string last;
  if (!lines.empty() && DecodeLine(lines.back(), last) &&
      (last == kEndComment || last == kEndCommentAfterEmptyLine)) {
    out.pop_back();
    if (encodedLines) --*encodedLines;
    if (last == kEndCommentAfterEmptyLine && !out.empty()) out.pop_back();
  }
  return JoinLines(out, finalNewline);
}
