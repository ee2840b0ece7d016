/*
 * Keeps text in one malloc'd, NUL-terminated buffer with a 32-bit capacity. The length is never
 * stored: GetLength measures it with strlen each time, so the text ends at its first NUL byte.
 * Constructors and assignments copy into a fresh buffer through Assign. Append, AppendChar and
 * Replace grow the buffer in place through Grow, by at least half again each time. NextToken edits
 * the object itself, cutting tokens off its front. The file methods put their result codes in
 * m_status and also return them.
 */
#include "foundation/core/LibString.h"

#include <cctype>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ostream>

#include <sys/stat.h>

namespace {

// Case-insensitive comparison of n bytes, the same on every platform.
bool EqualNoCase(const char* a, const char* b, size_t n) {
  for (size_t i = 0; i < n; ++i)
    if (tolower(static_cast<unsigned char>(a[i])) != tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

// Capacity for a text that must hold at least need bytes: the growth the callers ask for, but
// never less than half again the old capacity, so that appending piece by piece stays linear.
size_t GrownCapacity(size_t need, size_t oldCapacity) {
  // Example: with an old capacity of 100, a need of 130 gets 150, while a need of 200 gets 200.
  size_t geometric = oldCapacity + oldCapacity / 2;
  return need > geometric ? need : geometric;
}

// Size of a file in bytes, -1 when it cannot be read (no such file).
long long FileSizeOf(const char* path) {
#ifdef _WIN32
  struct _stat64 st;
  if (!path || _stat64(path, &st) != 0) return -1;
#else
  struct stat st;
  if (!path || stat(path, &st) != 0) return -1;
#endif
  return static_cast<long long>(st.st_size);
}

}  // namespace

CLibString::CLibString(int n) {
  // FormatNumber takes a long, so the int is widened before "%ld" reads it.
  FormatNumber("%ld", n);
}
CLibString::CLibString(long n) {
  FormatNumber("%ld", n);
}

CLibString::CLibString(unsigned long n) {
  char text[24];
  int len = snprintf(text, sizeof text, "%lu", n);
  // Capacity 20 is only a floor. Assign raises it to length + 1 when the digits need more, as a
  // 20-digit value does, which gets 21.
  Assign(text, static_cast<size_t>(len), 20);
}

CLibString::CLibString(char ch) {
  char text[1] = {ch};
  // A NUL character gives length 0, so the object holds an empty buffer of capacity 2 rather than
  // no buffer.
  Assign(text, ch ? 1 : 0, 2);
}

CLibString::CLibString(const char* text) {
  // A null or empty text leaves m_buffer null; c_str still gives "" for it.
  if (text && *text) {
    size_t len = strlen(text);
    Assign(text, len, len + 1);
  }
}

CLibString::CLibString(const char* first, const char* last) {
  if (first && last && last >= first) {
    // Last is included, so first == last gives one character.
    size_t len = static_cast<size_t>(last - first) + 1;
    Assign(first, len, len + 1);
  }
}

CLibString::CLibString(const CLibString& other) : m_status(other.m_status) {
  // The copy takes the source's capacity, so room reserved by Grow carries over; an empty source
  // leaves the copy without a buffer.
  if (other.GetLength() > 0) Assign(other.m_buffer, other.GetLength(), other.m_capacity);
}

CLibString::CLibString(CLibString&& other) noexcept
    : m_status(other.m_status), m_capacity(other.m_capacity), m_buffer(other.m_buffer) {
  // The moved-from object is left empty but usable, and it keeps its m_status.
  other.m_buffer = nullptr;
  other.m_capacity = 0;
}

CLibString::~CLibString() {
  Free();
}

void CLibString::Free() {
  // free on a null pointer does nothing, so Free may run on an object with no buffer.
  free(m_buffer);
  m_buffer = nullptr;
  m_capacity = 0;
}

void CLibString::Assign(const char* text, size_t length, size_t capacity) {
  // The new buffer is filled before the old one goes, so text may point into the old one.
  if (capacity < length + 1) capacity = length + 1;
  // A capacity past 32 bits is cut back to just the text. If even that is too large, no buffer is
  // made below.
  if (capacity > kMaxCapacity) capacity = length + 1;
  char* buffer = capacity <= kMaxCapacity ? static_cast<char*>(malloc(capacity)) : nullptr;
  if (!buffer) {
    // On a failed allocation the old text goes as well, leaving an empty object.
    Free();
    return;
  }
  memcpy(buffer, text, length);
  buffer[length] = '\0';
  free(m_buffer);
  m_buffer = buffer;
  m_capacity = static_cast<uint32_t>(capacity);
}

void CLibString::FormatNumber(const char* format, long n) {
  char text[24];
  int len = snprintf(text, sizeof text, format, n);
  Assign(text, static_cast<size_t>(len), 20);
}

CLibString& CLibString::operator=(const CLibString& other) {
  if (this == &other) return *this;
  m_status = other.m_status;
  int len = other.GetLength();
  if (len == 0) {
    Free();
  } else if (m_capacity >= other.m_capacity) {
    memmove(m_buffer, other.m_buffer, static_cast<size_t>(len) + 1);
  } else {
    Assign(other.m_buffer, static_cast<size_t>(len), other.m_capacity);
  }
  return *this;
}

CLibString& CLibString::operator=(CLibString&& other) noexcept {
  if (this != &other) {
    // The old buffer is freed first, or it would be lost when the moved buffer takes its place.
    Free();
    m_status = other.m_status;
    m_buffer = other.m_buffer;
    m_capacity = other.m_capacity;
    other.m_buffer = nullptr;
    other.m_capacity = 0;
  }
  return *this;
}

CLibString& CLibString::operator=(const char* text) {
  if (!text || !*text) {
    Free();
  } else {
    size_t len = strlen(text);
    Assign(text, len, len + 1);
  }
  return *this;
}

CLibString& CLibString::operator=(int n) {
  FormatNumber("%ld", n);
  return *this;
}

CLibString& CLibString::operator=(long n) {
  FormatNumber("%ld", n);
  return *this;
}

int CLibString::GetLength() const {
  // Each call scans the whole text.
  return m_buffer ? static_cast<int>(strlen(m_buffer)) : 0;
}

const char* CLibString::At(int index) const {
  int len = GetLength();
  // An index out of range gives a pointer to the terminator, an empty C string, never null.
  if (index < 0 || index >= len) return c_str() + len;
  return m_buffer + index;
}

int CLibString::Find(const CLibString& sub) const {
  if (GetLength() == 0 || sub.GetLength() == 0) return 0;
  const char* hit = strstr(m_buffer, sub.m_buffer);
  // The result is 1-based: "abcabc".Find("ca") hits at index 2 and returns 3.
  return hit ? static_cast<int>(hit - m_buffer) + 1 : 0;
}

int CLibString::FindNoCase(const CLibString& sub) const {
  int len = GetLength();
  int subLen = sub.GetLength();
  if (len == 0 || subLen == 0) return 0;
  // Tries each start from 0 up to len - subLen and returns the first match, 1-based.
  for (int i = 0; i + subLen <= len; ++i)
    if (EqualNoCase(m_buffer + i, sub.m_buffer, static_cast<size_t>(subLen))) return i + 1;
  return 0;
}

int CLibString::FindChar(char ch) const {
  if (!ch || GetLength() == 0) return 0;
  const char* hit = strchr(m_buffer, ch);
  return hit ? static_cast<int>(hit - m_buffer) + 1 : 0;
}

int CLibString::ReverseFind(const CLibString& sub) const {
  int len = GetLength();
  int subLen = sub.GetLength();
  if (len == 0 || subLen == 0) return -1;
  // Scans starts from the last possible one backwards. Example: "abab" with "ab" returns 2.
  for (int i = len - subLen; i >= 0; --i)
    if (memcmp(m_buffer + i, sub.m_buffer, static_cast<size_t>(subLen)) == 0) return i;
  return -1;
}

int CLibString::FindOneOf(const CLibString& set) const {
  if (GetLength() == 0 || set.GetLength() == 0) return -1;
  size_t pos = strcspn(m_buffer, set.m_buffer);
  // When no character matches, strcspn returns the whole length, which lands on the terminator, so
  // the result is -1.
  return m_buffer[pos] ? static_cast<int>(pos) : -1;
}

bool CLibString::IsNumber() const {
  if (!m_buffer) return false;
  // Checks only which characters appear, not their order, so "1-2" passes. An allocated but empty
  // buffer gives true, while no buffer gives false.
  return strspn(m_buffer, " 0123456789.+-e)") == strlen(m_buffer);
}

int CLibString::ToInt() const {
  // atoi reads leading digits and gives 0 when there are none.
  return m_buffer ? atoi(m_buffer) : 0;
}
long CLibString::ToLong() const {
  return m_buffer ? atol(m_buffer) : 0;
}

CLibString CLibString::Mid(int start, int count) const {
  int len = GetLength();
  if (len == 0 || count <= 0 || start < 0 || start >= len) return CLibString();
  // A count past the end is clipped. Example: "hello".Mid(1, 10) clips the count to 4 and gives
  // "ello".
  if (count > len - start) count = len - start;
  // The range constructor includes its last character, hence the - 1.
  return CLibString(m_buffer + start, m_buffer + start + count - 1);
}

CLibString CLibString::Lower() const {
  CLibString copy(*this);
  return copy.MakeLower();
}

CLibString CLibString::Upper() const {
  CLibString copy(*this);
  return copy.MakeUpper();
}

bool CLibString::operator==(const CLibString& other) const {
  // Compares contents, so an object without a buffer equals "".
  return *this == other.c_str();
}

bool CLibString::operator==(const char* text) const {
  if (!text) text = "";
  return strcmp(c_str(), text) == 0;
}

bool CLibString::operator<(const CLibString& other) const {
  // strcmp compares as unsigned characters; an empty text sorts before every other.
  return strcmp(c_str(), other.c_str()) < 0;
}

bool CLibString::Grow(size_t size) {
  // Grow never shrinks. Capacity counts the terminator, so size characters need size + 1 bytes.
  if (size + 1 <= m_capacity) return true;
  if (size + 1 > kMaxCapacity) return false;
  char* buffer = static_cast<char*>(realloc(m_buffer, size + 1));
  // On failure the old buffer is still there, unchanged.
  if (!buffer) return false;
  // realloc keeps existing text; a fresh buffer gets a terminator so it reads as empty.
  if (!m_buffer) buffer[0] = '\0';
  m_buffer = buffer;
  m_capacity = static_cast<uint32_t>(size + 1);
  return true;
}

CLibString& CLibString::Append(const char* text) {
  if (!text || !*text) return *this;
  size_t len = static_cast<size_t>(GetLength());
  size_t add = strlen(text);
  if (len + add + 1 > m_capacity) {
    // The text may lie in our own buffer, which growing can move.
    bool own = m_buffer && text >= m_buffer && text < m_buffer + m_capacity;
    size_t offset = own ? static_cast<size_t>(text - m_buffer) : 0;
    // Example: length 10, adding 5 with capacity 12 asks for max(35, 18) = 35, and Grow makes the
    // capacity 36.
    if (!Grow(GrownCapacity(len + add + 20, m_capacity))) return *this;
    if (own) text = m_buffer + offset;
  }
  // memmove, because text may lie inside this buffer.
  memmove(m_buffer + len, text, add);
  m_buffer[len + add] = '\0';
  return *this;
}

namespace {

// The bytes before the first NUL among the first count, eight at a time: the runtime's strlen
// and memchr go one byte at a time (under Wine), which for a page of 100 KB costs more than
// receiving it.
size_t LengthUpTo(const char* text, size_t count) {
  // The word test flags a word only when one of its bytes is zero; the byte loop below then finds
  // which byte it is.
  const uint64_t ones = 0x0101010101010101ULL;
  const uint64_t highs = 0x8080808080808080ULL;
  size_t i = 0;
  for (; i + 8 <= count; i += 8) {
    uint64_t word;
    // memcpy reads the 8 bytes whatever their alignment.
    memcpy(&word, text + i, 8);
    if ((word - ones) & ~word & highs) break;  // a zero byte in this word
  }
  while (i < count && text[i]) ++i;
  return i;
}

}  // namespace

CLibString& CLibString::Append(const char* text, size_t count) {
  if (!text || count == 0) return *this;
  // Stops at the first NUL within count, so count is only an upper bound.
  size_t add = LengthUpTo(text, count);
  if (add == 0) return *this;
  size_t len = static_cast<size_t>(GetLength());
  if (len + add + 1 > m_capacity) {
    // The text may lie in our own buffer, which growing can move.
    bool own = m_buffer && text >= m_buffer && text < m_buffer + m_capacity;
    size_t offset = own ? static_cast<size_t>(text - m_buffer) : 0;
    if (!Grow(GrownCapacity(len + add + 20, m_capacity))) return *this;
    if (own) text = m_buffer + offset;
  }
  memmove(m_buffer + len, text, add);
  m_buffer[len + add] = '\0';
  return *this;
}

CLibString& CLibString::AppendChar(char ch) {
  if (!ch) return *this;
  size_t len = static_cast<size_t>(GetLength());
  // Makes room for ch and the terminator; growing leaves 20 bytes to spare beyond that.
  if (len + 2 > m_capacity && !Grow(GrownCapacity(len + 22, m_capacity))) return *this;
  m_buffer[len] = ch;
  m_buffer[len + 1] = '\0';
  return *this;
}

CLibString& CLibString::Remove(const CLibString& sub) {
  // Only the first occurrence is removed.
  int pos = Find(sub);
  if (pos > 0) {
    char* at = m_buffer + pos - 1;
    size_t subLen = static_cast<size_t>(sub.GetLength());
    // Shifts the tail left over the match, terminator included.
    memmove(at, at + subLen, strlen(at + subLen) + 1);
  }
  return *this;
}

CLibString& CLibString::Remove(const char* sub) {
  // A null sub makes an empty string, which Find never finds, so nothing changes.
  return Remove(CLibString(sub));
}

CLibString& CLibString::Replace(const CLibString& oldText, const CLibString& newText) {
  int oldLen = oldText.GetLength();
  if (oldLen == 0 || Find(oldText) == 0) return *this;
  // Built beside the old text: newText may be this very object.
  CLibString result;
  // The result reserves the old capacity up front, so appending usually needs no growth.
  if (!result.Grow(m_capacity)) return *this;
  const char* scan = m_buffer;
  while (const char* hit = strstr(scan, oldText.m_buffer)) {
    // The range constructor includes its last character, hence hit - 1.
    if (hit > scan) result.Append(CLibString(scan, hit - 1));
    result.Append(newText.c_str());
    scan = hit + oldLen;
  }
  // Adds the tail that follows the last match.
  result.Append(scan);
  size_t newLen = static_cast<size_t>(result.GetLength());
  if (newLen + 1 > m_capacity) {
    // A longer result gets a new buffer with 25 bytes to spare; otherwise it is copied over the
    // old text in place.
    Assign(result.c_str(), newLen, newLen + 26);
  } else {
    memcpy(m_buffer, result.c_str(), newLen + 1);
  }
  return *this;
}

CLibString& CLibString::Truncate(int pos) {
  // A position out of range leaves the text as it is.
  if (pos >= 0 && pos < GetLength()) m_buffer[pos] = '\0';
  return *this;
}

CLibString& CLibString::TrimRight(char ch) {
  int len = GetLength();
  while (len > 0 && m_buffer[len - 1] == ch) m_buffer[--len] = '\0';
  return *this;
}

CLibString& CLibString::TrimLeft(char ch) {
  if (!ch || GetLength() == 0) return *this;
  size_t skip = 0;
  while (m_buffer[skip] == ch) ++skip;
  if (skip) memmove(m_buffer, m_buffer + skip, strlen(m_buffer + skip) + 1);
  return *this;
}

CLibString& CLibString::MakeLower() {
  for (char* p = m_buffer; p && *p; ++p)
    *p = static_cast<char>(tolower(static_cast<unsigned char>(*p)));
  return *this;
}

CLibString& CLibString::MakeUpper() {
  for (char* p = m_buffer; p && *p; ++p)
    *p = static_cast<char>(toupper(static_cast<unsigned char>(*p)));
  return *this;
}

// The result goes into this object, and a copy of it is also returned.
CLibString CLibString::Format(const char* format, ...) {
  char small[256];
  va_list args;
  va_start(args, format);
  // vsnprintf returns the full length it needs even when it truncates, which decides whether a
  // second pass is needed.
  int len = vsnprintf(small, sizeof small, format, args);
  va_end(args);
  // On a formatting error the text stays as it was.
  if (len < 0) return *this;
  if (static_cast<size_t>(len) < sizeof small) {
    *this = small;
  } else {
    // Too long for the first try: format again into a buffer of the exact size.
    char* big = static_cast<char*>(malloc(static_cast<size_t>(len) + 1));
    if (!big) return *this;
    // The first vsnprintf used up args, so the list is started again.
    va_start(args, format);
    vsnprintf(big, static_cast<size_t>(len) + 1, format, args);
    va_end(args);
    *this = big;
    free(big);
  }
  return *this;
}

CLibString CLibString::operator-(const CLibString& sub) const {
  CLibString copy(*this);
  return copy.Remove(sub);
}

CLibString CLibString::Concat(const CLibString& a, const char* b, size_t bCapacity) {
  CLibString result;
  // Reserves both capacities together, so both parts fit without growing. For a char* b, the
  // capacity passed is strlen + 1.
  if (result.Grow(a.m_capacity + bCapacity)) {
    result.Append(a.c_str());
    result.Append(b);
  }
  return result;
}

CLibString operator+(const CLibString& a, const CLibString& b) {
  return CLibString::Concat(a, b.c_str(), b.GetCapacity());
}

CLibString operator+(const CLibString& a, const char* b) {
  return CLibString::Concat(a, b, b ? strlen(b) + 1 : 0);
}

// Token cutting: leading delimiters are skipped, so there are no empty tokens; a double-quoted
// part may hold delimiters and keeps its quotes, and a token ends right after its closing quote.
CLibString CLibString::NextToken(const CLibString& delimiter) {
  // Example with delimiter " ": "  a b" loses its leading spaces, gives the token "a" and leaves
  // "b".
  int delimLen = delimiter.GetLength();
  if (delimLen == 0) {
    // No delimiter to cut at: the whole text is the token.
    CLibString token(*this);
    Free();
    return token;
  }
  const char* delim = delimiter.c_str();
  auto startsWithDelim = [&](const char* p) {
    return strncmp(p, delim, static_cast<size_t>(delimLen)) == 0;
  };

  int skip = 0;
  while (startsWithDelim(c_str() + skip)) skip += delimLen;
  if (skip) memmove(m_buffer, m_buffer + skip, strlen(m_buffer + skip) + 1);

  const char* text = c_str();
  int len = GetLength();
  const char* hit = strstr(text, delim);
  int p = hit ? static_cast<int>(hit - text) : -1;

  if (p >= 0) {
    int quotes = 0;
    // Counts the quotes up to the delimiter. An odd count means the delimiter sits inside quotes.
    for (int i = 0; i <= p && i < len; ++i) quotes += text[i] == '"';
    while (quotes % 2 == 1) {
      // Example: for "\"x y\" z" the hit at index 2 follows one quote. The closing quote at 4
      // moves p to 5, the count becomes even, and the token is "\"x y\"". With no closing quote,
      // the whole text is the token.
      const char* close = p < len ? strchr(text + p, '"') : nullptr;
      if (!close) {
        p = -1;
        break;
      }
      int next = static_cast<int>(close - text) + 1;
      for (int i = p + 1; i <= next && i < len; ++i) quotes += text[i] == '"';
      p = next;
    }
  }

  if (p < 0) {
    CLibString token(*this);
    Free();
    return token;
  }
  CLibString token = Left(p);
  // Moves the rest, terminator included, to the front.
  memmove(m_buffer, m_buffer + p, static_cast<size_t>(len - p) + 1);
  // Then drops one delimiter that follows the token.
  if (startsWithDelim(m_buffer))
    memmove(m_buffer, m_buffer + delimLen, strlen(m_buffer + delimLen) + 1);
  int tokenLen = token.GetLength();
  // A token that ends with the delimiter loses it.
  if (tokenLen >= delimLen && strcmp(token.c_str() + tokenLen - delimLen, delim) == 0)
    token.Truncate(tokenLen - delimLen);
  return token;
}

int CLibString::WriteToFile(const char* path, const char* mode) {
  // The path is used as given: dropping characters from it would write somewhere else.
  int len = GetLength();
  // Empty text opens no file, so nothing is created or truncated.
  if (len == 0) return m_status = 1;
  FILE* f = fopen(path, mode);
  if (!f) return m_status = 2;
  bool ok = fwrite(m_buffer, 1, static_cast<size_t>(len), f) == static_cast<size_t>(len);
  // fclose is checked as well, since buffered data may fail to write only when the file is closed.
  ok = (fclose(f) == 0) && ok;
  return m_status = ok ? 0 : 3;
}

int CLibString::ReadFromFile(const char* path) {
  m_status = 0;
  long long size = FileSizeOf(path);
  if (size < 0) {
    *this = "";
    return m_status = 5;
  }
  size_t need = static_cast<size_t>(size) + 1;
  // A file too large for a 32-bit capacity leaves the old text as it was.
  if (need > kMaxCapacity) return m_status = 2;
  // The existing buffer is reused when it is large enough.
  if (m_capacity < need) {
    Free();
    m_buffer = static_cast<char*>(malloc(need));
    if (!m_buffer) return m_status = 2;
    m_capacity = static_cast<uint32_t>(need);
  }
  m_buffer[0] = '\0';
  FILE* f = fopen(path, "rb");
  if (!f) return m_status = 2;
  size_t got = fread(m_buffer, 1, static_cast<size_t>(size), f);
  fclose(f);
  // A short read ends the text at what arrived. A NUL in the file ends the text early for
  // GetLength.
  m_buffer[got] = '\0';
  if (got < static_cast<size_t>(size)) m_status = 4;
  return m_status;
}

std::ostream& operator<<(std::ostream& os, const CLibString& s) {
  // Writes up to the first NUL.
  return os << s.c_str();
}
