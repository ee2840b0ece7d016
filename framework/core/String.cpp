/*
 * Wraps a std::string in the framework's string interface. Positions given to Mid, Find, Insert
 * and Delete are clamped or checked, so out-of-range values give empty text or -1 rather than
 * exceptions, and a null C string acts as empty text. Formatting, resource strings and code-page
 * conversion write straight into the string's storage. GetBuffer and ReleaseBuffer work as a pair:
 * the first exposes writable storage, the second cuts the length back to what was written.
 */
#include "framework/core/String.h"

#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "framework/app/AfxResource.h"

namespace {
bool IsSpace(char ch) {
  // The cast to unsigned char keeps bytes above 127 valid for isspace, whose behaviour is
  // undefined for negative values.
  return std::isspace(static_cast<unsigned char>(ch)) != 0;
}
}  // namespace

CString& CString::operator=(LPCSTR psz) {
  m_str = psz ? psz : "";
  return *this;
}

CString& CString::operator=(char ch) {
  m_str.assign(1, ch);
  return *this;
}

CString& CString::operator+=(const CString& s) {
  m_str += s.m_str;
  return *this;
}

CString& CString::operator+=(LPCSTR psz) {
  if (psz) m_str += psz;
  return *this;
}

CString& CString::operator+=(char ch) {
  m_str += ch;
  return *this;
}

CString operator+(const CString& a, const CString& b) {
  CString r(a);
  r += b;
  return r;
}

CString operator+(const CString& a, LPCSTR b) {
  CString r(a);
  r += b;
  return r;
}

CString operator+(LPCSTR a, const CString& b) {
  CString r(a);
  r += b;
  return r;
}

CString operator+(const CString& a, char b) {
  CString r(a);
  r += b;
  return r;
}

CString operator+(char a, const CString& b) {
  CString r(a);
  r += b;
  return r;
}

int CString::Compare(LPCSTR psz) const {
  return std::strcmp(m_str.c_str(), psz ? psz : "");
}

int CString::CompareNoCase(LPCSTR psz) const {
  return _stricmp(m_str.c_str(), psz ? psz : "");
}

CString CString::Mid(int nFirst) const {
  return Mid(nFirst, GetLength());
}

// On "hello", Mid(3, 10) keeps nFirst at 3 and cuts nCount to 2, giving "lo". Mid(-2, 3) starts at
// 0 and gives "hel". A start past the end gives empty text.
CString CString::Mid(int nFirst, int nCount) const {
  int length = GetLength();
  if (nFirst < 0) nFirst = 0;
  if (nFirst > length) nFirst = length;
  if (nCount < 0) nCount = 0;
  if (nCount > length - nFirst) nCount = length - nFirst;
  CString r;
  r.m_str = m_str.substr(nFirst, nCount);
  return r;
}

CString CString::Left(int nCount) const {
  return Mid(0, nCount);
}

CString CString::Right(int nCount) const {
  if (nCount < 0) nCount = 0;
  int length = GetLength();
  // A count at or beyond the length returns the whole string; "hello".Right(2) is Mid(3, 2), which
  // is "lo".
  return nCount >= length ? *this : Mid(length - nCount, nCount);
}

int CString::Find(char ch, int nStart) const {
  // A start equal to the length gives -1 here, while the substring Find accepts it, so an empty
  // substring matches at the end.
  if (nStart < 0 || nStart >= GetLength()) return -1;
  size_t pos = m_str.find(ch, nStart);
  return pos == std::string::npos ? -1 : static_cast<int>(pos);
}

int CString::Find(LPCSTR pszSub, int nStart) const {
  if (!pszSub || nStart < 0 || nStart > GetLength()) return -1;
  size_t pos = m_str.find(pszSub, nStart);
  return pos == std::string::npos ? -1 : static_cast<int>(pos);
}

int CString::ReverseFind(char ch) const {
  size_t pos = m_str.rfind(ch);
  return pos == std::string::npos ? -1 : static_cast<int>(pos);
}

int CString::FindOneOf(LPCSTR pszCharSet) const {
  if (!pszCharSet) return -1;
  size_t pos = m_str.find_first_of(pszCharSet);
  return pos == std::string::npos ? -1 : static_cast<int>(pos);
}

CString& CString::MakeUpper() {
  for (char& ch : m_str) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  return *this;
}

CString& CString::MakeLower() {
  for (char& ch : m_str) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return *this;
}

int CString::Replace(char chOld, char chNew) {
  int count = 0;
  for (char& ch : m_str) {
    if (ch == chOld) {
      ch = chNew;
      ++count;
    }
  }
  return count;
}

int CString::Replace(LPCSTR pszOld, LPCSTR pszNew) {
  if (!pszOld || !*pszOld) return 0;
  const std::string from(pszOld);
  const std::string to(pszNew ? pszNew : "");
  std::string result;
  int count = 0;
  size_t start = 0;
  // The search resumes after each match, so replaced text is never scanned again. "aaa" with "aa"
  // to "b" matches once, at 0, and gives "ba".
  for (size_t pos; (pos = m_str.find(from, start)) != std::string::npos;
       start = pos + from.size()) {
    result.append(m_str, start, pos - start);
    result += to;
    ++count;
  }
  if (count) {
    result.append(m_str, start, std::string::npos);
    m_str.swap(result);
  }
  return count;
}

int CString::Remove(char ch) {
  size_t before = m_str.size();
  std::erase(m_str, ch);
  return static_cast<int>(before - m_str.size());
}

int CString::Insert(int nIndex, char ch) {
  if (nIndex < 0) nIndex = 0;
  if (nIndex > GetLength()) nIndex = GetLength();
  m_str.insert(m_str.begin() + nIndex, ch);
  return GetLength();
}

int CString::Insert(int nIndex, LPCSTR psz) {
  if (nIndex < 0) nIndex = 0;
  if (nIndex > GetLength()) nIndex = GetLength();
  if (psz) m_str.insert(nIndex, psz);
  return GetLength();
}

int CString::Delete(int nIndex, int nCount) {
  if (nIndex < 0) nIndex = 0;
  // std::string::erase cuts the count at the end, so only the start needs the bound check. A start
  // at or past the end deletes nothing.
  if (nIndex < GetLength() && nCount > 0) m_str.erase(nIndex, nCount);
  return GetLength();
}

CString& CString::Trim() {
  return TrimRight().TrimLeft();
}

CString& CString::Trim(char ch) {
  return TrimRight(ch).TrimLeft(ch);
}

CString& CString::Trim(LPCSTR pszTargets) {
  return TrimRight(pszTargets).TrimLeft(pszTargets);
}

CString& CString::TrimLeft() {
  size_t n = 0;
  while (n < m_str.size() && IsSpace(m_str[n])) ++n;
  m_str.erase(0, n);
  return *this;
}

CString& CString::TrimLeft(char ch) {
  // find_first_not_of gives npos when every character matches, and erase(0, npos) then empties the
  // string.
  size_t n = m_str.find_first_not_of(ch);
  m_str.erase(0, n);
  return *this;
}

CString& CString::TrimLeft(LPCSTR pszTargets) {
  if (!pszTargets || !*pszTargets) return *this;
  size_t n = m_str.find_first_not_of(pszTargets);
  m_str.erase(0, n);
  return *this;
}

CString& CString::TrimRight() {
  size_t n = m_str.size();
  while (n > 0 && IsSpace(m_str[n - 1])) --n;
  m_str.resize(n);
  return *this;
}

CString& CString::TrimRight(char ch) {
  size_t n = m_str.find_last_not_of(ch);
  // npos means every character matched, so the string becomes empty. Otherwise it keeps everything
  // up to and including the last character not trimmed.
  m_str.resize(n == std::string::npos ? 0 : n + 1);
  return *this;
}

CString& CString::TrimRight(LPCSTR pszTargets) {
  if (!pszTargets || !*pszTargets) return *this;
  size_t n = m_str.find_last_not_of(pszTargets);
  m_str.resize(n == std::string::npos ? 0 : n + 1);
  return *this;
}

void CString::Format(LPCSTR pszFormat, ...) {
  va_list args;
  va_start(args, pszFormat);
  FormatV(pszFormat, args);
  va_end(args);
}

void CString::FormatV(LPCSTR pszFormat, va_list args) {
  if (!pszFormat) {
    m_str.clear();
    return;
  }
  va_list copy;
  // The measuring vsnprintf consumes its list, so it works on a copy and args stays usable for the
  // second pass.
  va_copy(copy, args);
  // With a null buffer, vsnprintf returns the length needed without the terminator. A negative
  // result is a format error and clears the text.
  int n = std::vsnprintf(nullptr, 0, pszFormat, copy);
  va_end(copy);
  if (n < 0) {
    m_str.clear();
    return;
  }
  std::string result(static_cast<size_t>(n), '\0');
  // The size passed counts the terminator; std::string keeps a slot past size() that receives the
  // final null.
  std::vsnprintf(result.data(), result.size() + 1, pszFormat, args);
  m_str.swap(result);
}

BOOL CString::LoadString(UINT nID) {
  // A string table entry holds at most 4097 characters.
  char buffer[4100];
  int n = ::LoadStringA(AfxGetResourceHandle(), nID, buffer, sizeof buffer);
  // LoadStringA returns the count without the terminator, or 0 when the id is absent.
  m_str.assign(buffer, n > 0 ? n : 0);
  return n > 0;
}

LPSTR CString::GetBuffer(int nMinBufLength) {
  // Grows with null characters but never shrinks, so the existing text stays in the buffer.
  if (nMinBufLength > GetLength()) m_str.resize(nMinBufLength);
  return m_str.data();
}

LPSTR CString::GetBufferSetLength(int nNewLength) {
  m_str.resize(nNewLength > 0 ? nNewLength : 0);
  return m_str.data();
}

void CString::ReleaseBuffer(int nNewLength) {
  if (nNewLength < 0) {
    // With -1, the length runs to the first null written into the buffer, or to the whole buffer
    // when there is none.
    nNewLength = static_cast<int>(strnlen(m_str.c_str(), m_str.size()));
  }
  if (nNewLength > GetLength()) nNewLength = GetLength();
  m_str.resize(nNewLength);
}

CString AfxNarrow(const wchar_t* text, int length) {
  // The first call measures the converted size; the second writes into a buffer of exactly that
  // length.
  const int n = WideCharToMultiByte(CP_ACP, 0, text, length, nullptr, 0, nullptr, nullptr);
  if (n <= 0) return CString();
  CString result;
  WideCharToMultiByte(CP_ACP, 0, text, length, result.GetBufferSetLength(n), n, nullptr, nullptr);
  return result;
}
