#include "engines/db/ChangedLine.h"

#include <cstdint>
#include <vector>

#include "foundation/core/Crc32.h"
#include "foundation/core/ScrambleCoder.h"

namespace {

const char kBase64Letters[] =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int LetterValue(char ch) {
  if (ch >= 'A' && ch <= 'Z') return ch - 'A';
  if (ch >= 'a' && ch <= 'z') return ch - 'a' + 26;
  if (ch >= '0' && ch <= '9') return ch - '0' + 52;
  if (ch == '+') return 62;
  if (ch == '/') return 63;
  return -1;
}

unsigned char SwapNibbles(unsigned char b) {
  return static_cast<unsigned char>((b << 4) | (b >> 4));
}

// Whether letters are exactly what the encoder writes for a line of text: the Base64 of the
// scrambled line with no bits beyond its last byte, the scrambler's escapes as it writes them,
// the check passed, and a line of the files: text with no control character but a tab, in the
// shape of a line (IsFileLine). Each of these is a chance for a plain line to fail, so a plain
// line seldom passes them all by chance. Made for speed, as a line is judged by trying many
// texts of its length: the letters are taken in one pass that stops at the first sign.
class EncodedLineTest {
 public:
  explicit EncodedLineTest(const char* key) : m_key(CScrambleCoder(key).GetKey()) {}

  // An encoded line of text in the shape of a line of the files.
  bool Passes(const char* letters, size_t n) {
    return Decoded(letters, n, true) && IsFileLine(m_plain.data(), m_text);
  }

  // Exactly what the encoder writes for some line, whatever its text.
  bool Written(const char* letters, size_t n) { return Decoded(letters, n, false); }

 private:
  // The scrambled line's text (m_text bytes of m_plain) when the letters are written as the
  // encoder writes them and pass the check; with mustBeText, only when it is text as well.
  bool Decoded(const char* letters, size_t n, bool mustBeText) {
    if (n < 4 || n % 4 == 1) return false;
    // The bits of the last letter past the last byte are written as zero.
    const int last = LetterValue(letters[n - 1]);
    if ((n % 4 == 2 && (last & 15) != 0) || (n % 4 == 3 && (last & 3) != 0)) return false;
    m_plain.resize(n);
    size_t count = 0;
    uint32_t bits = 0;
    int held = 0;
    unsigned char previous = 0;
    bool escaped = false;
    for (size_t i = 0; i < n; ++i) {
      bits = (bits << 6) | static_cast<uint32_t>(LetterValue(letters[i]));
      held += 6;
      if (held < 8) continue;
      held -= 8;
      unsigned char v = static_cast<unsigned char>(bits >> held);
      // The scrambler never writes a zero byte, and writes 1 before 1 or 2 only (its escapes).
      if (escaped) {
        if (v == 0 || v > 2) return false;
        v = static_cast<unsigned char>(v - 1);
        escaped = false;
      } else if (v <= 1) {
        if (v == 0) return false;
        escaped = true;
        continue;
      }
      const unsigned char t = static_cast<unsigned char>(v ^ previous);
      previous = v;
      const unsigned char key =
          static_cast<unsigned char>(count % 2 == 0 ? m_key >> 8 : m_key & 0xFF);
      m_plain[count++] = SwapNibbles(static_cast<unsigned char>(t ^ key));
      // A byte followed by two more is text, whatever follows: the last two are the check.
      if (mustBeText && count >= 3 && m_plain[count - 3] < 0x20 && m_plain[count - 3] != '\t')
        return false;
    }
    if (escaped || count < 3) return false;  // the encoder writes no empty line
    m_text = count - 2;
    const uint16_t check = static_cast<uint16_t>((m_plain[m_text] << 8) | m_plain[m_text + 1]);
    return static_cast<uint16_t>(CCrc32::Of(m_plain.data(), static_cast<long>(m_text))) == check;
  }

  // What a line of the files is: a header, a comment, a key line, or a bare key of word
  // characters. Random bytes seldom are, which keeps a plain line that passes the check by
  // chance from being taken for damage.
  static bool IsFileLine(const unsigned char* text, size_t size) {
    size_t begin = 0;
    while (begin < size && text[begin] == ' ') ++begin;
    while (size > begin && text[size - 1] == ' ') --size;
    if (begin == size) return false;
    if (text[begin] == '[' || text[begin] == '#') return true;
    bool word = true;
    for (size_t i = begin; i < size; ++i) {
      const unsigned char ch = text[i];
      if (ch == '=') return true;
      word = word && (LetterValue(static_cast<char>(ch)) >= 0 || ch == '_' || ch == '-' ||
                      ch == '.' || ch == ' ') && ch != '+' && ch != '/';
    }
    return word;
  }

  uint16_t m_key;
  std::vector<unsigned char> m_plain;
  size_t m_text = 0;
};

// A line of letters only is damage unless the encoder wrote it so. A bare word of 4 or more
// letters cannot be told from an encoded line with a letter changed, lost or added, or from a
// piece of one split by a line end: taking it for plain text would lose that line silently. A
// line that decodes yet is not written so was changed in a way the decoding happens not to miss:
// its last letter lost to a line end put in its place, or a letter's unused bits changed.
bool LettersOnlyLineChanged(const std::string& line, EncodedLineTest& test) {
  return line.size() >= 4 && !test.Written(line.data(), line.size());
}

// Beyond this many bytes a line with one byte outside the letters is damage without trying the
// letters in its place: each try decodes the whole line, so a huge line of a hostile file would
// cost 65 decodes of it, and no plain line of the files (a key with a word or number, a URL) is
// such a long run of letters.
const size_t kLongestTriedLine = 4096;

// A line with one byte outside the letters, at `at`: that byte changed from a letter or put in.
bool OneOtherByteChanged(const std::string& line, size_t at, EncodedLineTest& test) {
  if (line.size() > kLongestTriedLine) return true;
  std::string restored = line;
  for (const char* letter = kBase64Letters; *letter; ++letter) {
    restored[at] = *letter;
    if (test.Passes(restored.data(), restored.size())) return true;
  }
  restored.erase(at, 1);
  return test.Passes(restored.data(), restored.size());
}

}  // namespace

bool LooksLikeChangedEncodedLine(const std::string& line, const char* key) {
  size_t first = std::string::npos, last = std::string::npos, others = 0;
  for (size_t i = 0; i < line.size(); ++i) {
    if (LetterValue(line[i]) >= 0) continue;
    if (first == std::string::npos) first = i;
    last = i;
    ++others;
  }
  EncodedLineTest test(key);
  if (others == 0) return LettersOnlyLineChanged(line, test);
  // Two lines joined by a line end changed to another byte, or lost: the letters on one side of
  // the others are a whole encoded line. A line end made a letter leaves that letter before the
  // encoded line that follows a plain one (a comment before a header).
  const char* after = line.data() + last + 1;
  const size_t afterSize = line.size() - last - 1;
  if (test.Passes(line.data(), first) || test.Passes(after, afterSize) ||
      (afterSize > 0 && test.Passes(after + 1, afterSize - 1)))
    return true;
  return others == 1 && OneOtherByteChanged(line, first, test);
}
