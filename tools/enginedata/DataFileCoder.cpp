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

// The first character after the blanks the reader trims, or 0 for a blank line.
char FirstCharacter(const std::string& line) {
  const size_t first = line.find_first_not_of(' ');
  return first == std::string::npos ? '\0' : line[first];
}

// A line's text as the reader sees it: blanks trimmed at both ends.
std::string Trimmed(const std::string& line) {
  const size_t first = line.find_first_not_of(' ');
  if (first == std::string::npos) return std::string();
  return line.substr(first, line.find_last_not_of(' ') - first + 1);
}

// A check line's text, which the encoder writes itself.
bool IsCheck(const std::string& text) {
  long count = 0;
  uint32_t sum = 0;
  return CSectionCheck::Parse(Trimmed(text).c_str(), count, sum);
}

// A check line or closing comment with figures the reader cannot read: encoded, it is damage.
bool IsUnreadableCheck(const std::string& text) {
  const std::string trimmed = Trimmed(text);
  return CSectionCheck::Unreadable(trimmed.c_str()) || CFileEnd::Unreadable(trimmed.c_str());
}

bool IsFileEnd(const std::string& text, bool* afterItsEmptyLine = nullptr) {
  bool after = false, figures = false;
  long count = 0;
  uint32_t sum = 0;
  if (!CFileEnd::Parse(Trimmed(text).c_str(), after, figures, count, sum)) return false;
  if (afterItsEmptyLine) *afterItsEmptyLine = after;
  return true;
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
  void End() {
    if (m_headerAt == kNone) return;
    if (m_check.GetCount() > 0) {
      m_out.insert(m_out.begin() + static_cast<long>(m_headerAt) + 1,
                   m_coder.EncodeLine(m_check.Text()));
      m_anyChecked = true;
    }
    m_headerAt = kNone;
  }
  bool InSection() const { return m_headerAt != kNone; }
  bool AnyChecked() const { return m_anyChecked; }

 private:
  static constexpr size_t kNone = static_cast<size_t>(-1);
  const CDataFileCoder& m_coder;
  std::vector<std::string>& m_out;
  size_t m_headerAt = kNone;
  CSectionCheck m_check;
  bool m_anyChecked = false;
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
    // A header inside a section is read as damage, and a line of the encoder's own (a check or
    // the closing comment) would be read as one where it stands.
    if ((first == '[' && section.InSection()) ||
        (encode && (IsFileEnd(lines[i]) || IsCheck(lines[i]) || IsUnreadableCheck(lines[i])))) {
      badLine = number;
      return false;
    }
    const std::string written = encode ? EncodeLine(lines[i]) : lines[i];
    if (first == '\0') {
      section.End();
      out.push_back(written);
    } else if (first == '[') {
      section.Header(written, encode);
    } else if (section.InSection()) {
      section.Line(written, encode);
    } else {
      // Outside any section: skipped by the reader, encoded or not.
      out.push_back(written);
    }
  }
  section.End();
  if (section.AnyChecked()) Close(lines, out);
  encoded = JoinLines(out, finalNewline);
  return true;
}

// A file with check lines ends with an encoded comment after an empty line, stating the count
// and CRC of every encoded line before it: a file cut at a line end has lost it, and a section
// lost, added or moved no longer matches it. After the last section's empty line it stands
// outside any section; a byte put in or changed in that empty line pulls it into the section,
// whose check then fails.
void CDataFileCoder::Close(const std::vector<std::string>& readable,
                           std::vector<std::string>& out) const {
  const bool endsEmpty = !readable.empty() && FirstCharacter(readable.back()) == '\0';
  if (!endsEmpty) out.push_back(std::string());
  CSectionCheck all;
  std::string plain;
  for (const std::string& line : out)
    if (DecodeLine(line, plain)) all.Add(line);
  out.push_back(EncodeLine(CFileEnd::Text(!endsEmpty, all)));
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
  bool inSection = false, checked = false, ended = false;
  for (const std::string& line : lines) {
    std::string plain;
    const bool decoded = DecodeLine(line, plain);
    const char first = FirstCharacter(plain);
    long count = 0;
    uint32_t sum = 0;
    bool afterItsEmptyLine = false;
    if (first == '\0') inSection = false;
    if (first == '[') inSection = true, checked = false;
    // The encoder's own lines: a section's first check line, and the closing comment with the
    // empty line it wrote before it.
    if (decoded && inSection && !checked && CSectionCheck::Parse(plain.c_str(), count, sum)) {
      checked = true;
      continue;
    }
    if (decoded && !ended && IsFileEnd(plain, &afterItsEmptyLine)) {
      ended = true;
      if (afterItsEmptyLine && !out.empty() && out.back().empty()) out.pop_back();
      continue;
    }
    out.push_back(plain);
    if (decoded && encodedLines) ++*encodedLines;
  }
  return JoinLines(out, finalNewline);
}
