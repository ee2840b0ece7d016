/*
 * Holds a point in time as an OLE DATE in m_dt, with a valid or invalid status. Each builder
 * (parts, SYSTEMTIME, FILETIME, text, clock) sets the value, and each reader goes back through
 * GetAsSystemTime. An invalid value therefore reads as -1 or as empty text. The system's DATE
 * conversions do the calendar work, and SetDateTime adds its own range checks first.
 */
#include "framework/core/OleDateTime.h"

#include <ctime>
#include <vector>

namespace {
// Measures first, then converts. The count includes the terminator, so the wide string ends with
// one. A failed measure leaves a single null character, which reads as empty text.
std::wstring Widen(LPCSTR text) {
  int n = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
  std::wstring wide(n > 0 ? n : 1, L'\0');
  if (n > 0) MultiByteToWideChar(CP_ACP, 0, text, -1, wide.data(), n);
  return wide;
}
}  // namespace

COleDateTime::COleDateTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec) {
  SetDateTime(nYear, nMonth, nDay, nHour, nMin, nSec);
}

COleDateTime::COleDateTime(const SYSTEMTIME& systemTime) {
  SYSTEMTIME copy = systemTime;
  copy.wMilliseconds = 0;
  if (!SystemTimeToVariantTime(&copy, &m_dt)) {
    m_dt = 0;
    m_status = invalid;
  }
}

COleDateTime::COleDateTime(const FILETIME& fileTime) {
  SYSTEMTIME systemTime;
  if (FileTimeToSystemTime(&fileTime, &systemTime)) {
    *this = COleDateTime(systemTime);
  } else {
    m_status = invalid;
  }
}

COleDateTime COleDateTime::GetCurrentTime() {
  SYSTEMTIME now;
  GetLocalTime(&now);
  return COleDateTime(now);
}

int COleDateTime::SetDateTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec) {
  SYSTEMTIME t = {};
  // The system conversion rolls impossible parts over; they are refused here instead.
  static const int kDaysInMonth[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // Gregorian rule: 2000 is a leap year, 1900 is not.
  bool leap = (nYear % 4 == 0 && nYear % 100 != 0) || nYear % 400 == 0;
  // Year 100 to 9999 and real day numbers. For example, 2023-02-29 allows 28 + 0 days and is
  // refused, while 2024-02-29 allows 28 + 1 and passes. The index guard keeps a bad month from
  // reading outside the table.
  bool ok = nYear >= 100 && nYear <= 9999 && nMonth >= 1 && nMonth <= 12 && nDay >= 1 &&
            nDay <= kDaysInMonth[nMonth >= 1 && nMonth <= 12 ? nMonth - 1 : 0] +
                        (nMonth == 2 && leap ? 1 : 0) &&
            nHour >= 0 && nHour < 24 && nMin >= 0 && nMin < 60 && nSec >= 0 && nSec < 60;
  if (ok) {
    t.wYear = static_cast<WORD>(nYear);
    t.wMonth = static_cast<WORD>(nMonth);
    t.wDay = static_cast<WORD>(nDay);
    t.wHour = static_cast<WORD>(nHour);
    t.wMinute = static_cast<WORD>(nMin);
    t.wSecond = static_cast<WORD>(nSec);
    ok = SystemTimeToVariantTime(&t, &m_dt) != 0;
  }
  if (!ok) m_dt = 0;
  m_status = ok ? valid : invalid;
  // Returns 0 on success and 1 on any refusal, with m_dt then 0.
  return ok ? 0 : 1;
}

BOOL COleDateTime::GetAsSystemTime(SYSTEMTIME& systemTime) const {
  return m_status == valid && VariantTimeToSystemTime(m_dt, &systemTime);
}

int COleDateTime::GetYear() const {
  SYSTEMTIME t;
  return GetAsSystemTime(t) ? t.wYear : -1;
}

int COleDateTime::GetMonth() const {
  SYSTEMTIME t;
  return GetAsSystemTime(t) ? t.wMonth : -1;
}

int COleDateTime::GetDay() const {
  SYSTEMTIME t;
  return GetAsSystemTime(t) ? t.wDay : -1;
}

int COleDateTime::GetHour() const {
  SYSTEMTIME t;
  return GetAsSystemTime(t) ? t.wHour : -1;
}

int COleDateTime::GetMinute() const {
  SYSTEMTIME t;
  return GetAsSystemTime(t) ? t.wMinute : -1;
}

int COleDateTime::GetSecond() const {
  SYSTEMTIME t;
  return GetAsSystemTime(t) ? t.wSecond : -1;
}

int COleDateTime::GetDayOfWeek() const {
  SYSTEMTIME t;
  // wDayOfWeek counts Sunday as 0, so Sunday gives 1 and Saturday 7.
  return GetAsSystemTime(t) ? t.wDayOfWeek + 1 : -1;
}

int COleDateTime::GetDayOfYear() const {
  SYSTEMTIME t;
  if (!GetAsSystemTime(t)) return -1;
  COleDateTime newYear(t.wYear, 1, 1, 0, 0, 0);
  SYSTEMTIME midnight = t;
  midnight.wHour = midnight.wMinute = midnight.wSecond = 0;
  // Both values are midnights, so their difference is a whole number of days, and adding 0.5
  // before truncation absorbs floating-point error. For 1 February: 31 + 1 = 32.
  return static_cast<int>(COleDateTime(midnight).m_dt - newYear.m_dt + 0.5) + 1;
}

BOOL COleDateTime::ParseDateTime(LPCSTR lpszDate, DWORD dwFlags, LCID lcid) {
  // A null pointer is parsed as empty text.
  std::wstring wide = Widen(lpszDate ? lpszDate : "");
  DATE dt = 0;
  if (FAILED(VarDateFromStr(const_cast<OLECHAR*>(wide.c_str()), lcid, dwFlags, &dt))) {
    m_dt = 0;
    m_status = invalid;
    return FALSE;
  }
  m_dt = dt;
  m_status = valid;
  return TRUE;
}

CString COleDateTime::Format(DWORD dwFlags, LCID lcid) const {
  if (m_status != valid) return CString();
  BSTR text = nullptr;
  // The conversion allocates a BSTR, which is freed after it is copied narrow; any failure gives
  // empty text.
  if (FAILED(VarBstrFromDate(m_dt, lcid, dwFlags, &text)) || !text) return CString();
  CString result = AfxNarrow(text, static_cast<int>(SysStringLen(text)));
  SysFreeString(text);
  return result;
}

CString COleDateTime::Format(LPCSTR pszFormat) const {
  SYSTEMTIME t;
  if (!pszFormat || !GetAsSystemTime(t)) return CString();
  struct tm parts = {};
  parts.tm_year = t.wYear - 1900;
  parts.tm_mon = t.wMonth - 1;
  parts.tm_mday = t.wDay;
  parts.tm_hour = t.wHour;
  parts.tm_min = t.wMinute;
  parts.tm_sec = t.wSecond;
  parts.tm_wday = t.wDayOfWeek;
  // %j reads the 0-based tm_yday, so 1 January gives 0.
  parts.tm_yday = GetDayOfYear() - 1;
  parts.tm_isdst = -1;
  char buffer[512];
  // strftime returns 0 when the result does not fit in 512 bytes, which yields empty text.
  size_t n = strftime(buffer, sizeof buffer, pszFormat, &parts);
  return CString(buffer, static_cast<int>(n));
}
