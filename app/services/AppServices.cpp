/*
 * Shared helpers that mostly wrap single Windows calls: resource strings, file tests, the
 * program's version resource, the engine image list and the MAPI check. Dates are split at their
 * first separator and rebuilt as year, month and day digits according to the locale's short-date
 * picture. Colours move between COLORREF and "r,g,b" text in the profile. The display depth is
 * read through a replaceable function pointer, so tests can answer in place of the screen.
 */
#include "app/services/AppServices.h"

#include <cstdlib>
#include <cstring>

#include "engines/db/EngineServices.h"
#include "foundation/core/Date.h"
#include "foundation/net/SockHttpClient.h"
#include "framework/app/WinApp.h"
#include "framework/gdi/GdiObject.h"
#include "framework/gdi/ImageList.h"
#include "resources/resource.h"

namespace {

const char kSeparators[] = " ,-./";

// Planes times bits per pixel, squared: a single-plane 4-bit screen gives 16 and a 32-bit one
// gives 1024. The screen DC is released before the value is returned.
int ScreenDepthSquare() {
  HDC screen = GetDC(nullptr);
  int depth = GetDeviceCaps(screen, PLANES) * GetDeviceCaps(screen, BITSPIXEL);
  ReleaseDC(nullptr, screen);
  return depth * depth;
}
// Starts at the real screen; SetDisplayDepthSquareSource swaps it, and GetDisplayDepthSquare calls
// through it.
int (*g_depthSource)() = ScreenDepthSquare;

// The first separator character of a date text or picture, 0 when it has none.
char DateSeparator(const CString& text) {
  // FindOneOf gives the first position of any of " ,-./", so "12/31/24" yields '/'.
  int at = text.FindOneOf(kSeparators);
  return at < 0 ? '\0' : text[at];
}

// Fills at most three parts, and the third takes the rest of the text even if more separators
// follow. With separator 0 the whole text becomes part 0. Example: "3.4.25" split at '.' gives
// "3", "4" and "25".
void SplitDate(const CString& text, char separator, CString parts[3]) {
  int start = 0;
  for (int i = 0; i < 3; ++i) {
    // Once an earlier part has reached the end, the loop stops, so "3.4" leaves part 2 as the
    // caller had it.
    if (start > text.GetLength()) break;
    int end = separator ? text.Find(separator, start) : -1;
    if (end < 0 || i == 2) end = text.GetLength();
    parts[i] = text.Mid(start, end - start);
    start = end + 1;
  }
}

// Compares without case against all 13 names and skips empty slots, so an empty value never
// matches an unused month. The 1-based index is the result: a thirteenth-month name gives "13" and
// no match gives "00".
CString MonthNumber(const CString& name, const CString* names) {
  for (int i = 0; names && i < 13; ++i) {
    if (!names[i].IsEmpty() && names[i].CompareNoCase(name) == 0) {
      CString number;
      number.Format("%02d", i + 1);
      return number;
    }
  }
  return CString("00");
}

CString LocaleInfo(LCTYPE type) {
  char buffer[128] = {};
  // A return of 0 means the call failed, and the caller gets an empty string.
  if (GetLocaleInfoA(LOCALE_USER_DEFAULT, type, buffer, sizeof buffer) <= 0) return CString();
  return CString(buffer);
}

}  // namespace

CString LoadResString(UINT id) {
  CString text;
  text.LoadString(id);
  return text;
}

bool CreateEngineImageList(CImageList& list) {
  return CreateEngineImageList(list, CountEngineIcons());
}

bool CreateEngineImageList(CImageList& list, int iconCount) {
  const int kIconsPerStrip = 128;
  // Drops any earlier images, so each call builds the list from nothing.
  list.DeleteImageList();
  if (!list.Create(IDB_ENGINES, 16, 0, RGB(255, 255, 255))) return false;
  if (iconCount <= kIconsPerStrip) return true;
  CBitmap more;
  if (!more.LoadBitmap(IDB_ENGINES_MORE)) return false;
  // The extra strip is appended once per full 128 icons: 200 icons add it once and 256 add it
  // twice.
  for (int strips = iconCount / kIconsPerStrip; strips > 0; --strips)
    if (list.Add(&more, RGB(255, 255, 255)) < 0) return false;
  return true;
}

bool PathExists(const char* path) {
  // Null and empty paths are false before the file system is asked.
  return path && *path && GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES;
}

CString FormatDateLocale(int dayNumber) {
  return CString(FormatDate(CDate(dayNumber)).c_str());
}

CString ParseDatePicture(const CString& text, const CString& picture,
                         const CString* abbreviatedMonths, const CString* fullMonths) {
  if (text.IsEmpty()) return CString("00000000");
  CString pictures[3], values[3];
  // Picture and text are each split at their own first separator, and their parts pair up by
  // position.
  SplitDate(picture, DateSeparator(picture), pictures);
  SplitDate(text, DateSeparator(text), values);
  CString year, month, day;
  for (int i = 0; i < 3; ++i) {
    const CString& pic = pictures[i];
    const CString& value = values[i];
    if (pic.IsEmpty()) continue;
    int width = pic.GetLength();
    // Only the first letter of a picture part picks the field; other letters leave their field
    // empty.
    switch (pic[0]) {
      case 'y':
        // A one-letter year gets "200" or "20" in front depending on its digits, and "yy" always
        // gets "20", so "24" becomes "2024". Wider pictures take the value as written.
        if (width == 1 && value.GetLength() == 1)
          year = "200" + value;
        else if (width == 1 && value.GetLength() == 2)
          year = "20" + value;
        else if (width == 2)
          year = "20" + value;
        else
          year = value;
        break;
      case 'M':
        // "M" pads one digit with a zero and "MM" takes the value as given. "MMM" looks the value
        // up among the abbreviated names, and anything longer among the full names.
        if (width == 1)
          month = value.GetLength() == 1 ? "0" + value : value;
        else if (width == 2)
          month = value;
        else
          month = MonthNumber(value, width == 3 ? abbreviatedMonths : fullMonths);
        break;
      case 'd':
        day = width == 1 && value.GetLength() == 1 ? "0" + value : value;
        break;
      default:
        break;
    }
  }
  // Picture "M/d/yy" with "3/5/24" gives "2024" + "03" + "05" = "20240305". A field the picture
  // lacks adds nothing.
  return year + month + day;
}

CString ParseDateLocale(const CString& text) {
  CString picture = LocaleInfo(LOCALE_SSHORTDATE);
  // A fixed US picture is used when the locale cannot be read.
  if (picture.IsEmpty()) picture = "MM/dd/yyyy";
  CString abbreviated[13], full[13];
  for (int i = 0; i < 13; ++i) {
    // The constants for months 1 to 12 are consecutive, so adding i walks them; the thirteenth
    // month has its own constant.
    abbreviated[i] = LocaleInfo(i < 12 ? LOCALE_SABBREVMONTHNAME1 + i : LOCALE_SABBREVMONTHNAME13);
    full[i] = LocaleInfo(i < 12 ? LOCALE_SMONTHNAME1 + i : LOCALE_SMONTHNAME13);
  }
  return ParseDatePicture(text, picture, abbreviated, full);
}

COLORREF ParseColorText(const CString& text) {
  unsigned parts[3] = {0, 0, 0};
  const char* p = text;
  for (int i = 0; i < 3 && *p; ++i) {
    // strtoul reads the part's leading digits, giving 0 when there are none, and the value is
    // reduced modulo 256. strcspn then moves to the next ',', '.', ' ' or '/', and one delimiter
    // is stepped over. "300,20" gives RGB(44,20,0).
    parts[i] = static_cast<unsigned>(strtoul(p, nullptr, 10)) % 256;
    p += strcspn(p, ",. /");
    if (*p) ++p;
  }
  return RGB(parts[0], parts[1], parts[2]);
}

CString FormatColorText(COLORREF color) {
  CString text;
  text.Format("%d,%d,%d", GetRValue(color), GetGValue(color), GetBValue(color));
  return text;
}

COLORREF ReadProfileColor(const char* section, const char* key, COLORREF defaultColor) {
  CWinApp* app = AfxGetApp();
  if (!app) return defaultColor;
  // The default goes in as text, so a missing key parses back to the default colour itself.
  return ParseColorText(app->GetProfileString(section, key, FormatColorText(defaultColor)));
}

void WriteProfileColor(const char* section, const char* key, COLORREF color) {
  if (CWinApp* app = AfxGetApp()) app->WriteProfileString(section, key, FormatColorText(color));
}

ExeFileVersion GetExeFileVersion() {
  ExeFileVersion version;
  char path[MAX_PATH * 2] = {};
  // One byte is held back, so the zeroed buffer always ends the path.
  if (!GetModuleFileNameA(nullptr, path, sizeof path - 1)) return version;
  DWORD handle = 0;
  DWORD size = GetFileVersionInfoSizeA(path, &handle);
  if (!size) return version;
  CString block('\0', static_cast<int>(size));
  char* data = block.GetBuffer(static_cast<int>(size));
  VS_FIXEDFILEINFO* info = nullptr;
  UINT length = 0;
  // The fields stay 0 unless the data loads and the root block is found and is at least one full
  // VS_FIXEDFILEINFO.
  if (GetFileVersionInfoA(path, 0, size, data) &&
      VerQueryValueA(data, "\\", reinterpret_cast<void**>(&info), &length) && info &&
      length >= sizeof *info) {
    // Each DWORD packs two 16-bit parts: MS holds major and minor, and LS holds build and
    // revision.
    version.major = HIWORD(info->dwFileVersionMS);
    version.minor = LOWORD(info->dwFileVersionMS);
    version.build = HIWORD(info->dwFileVersionLS);
    version.revision = LOWORD(info->dwFileVersionLS);
  }
  // Length 0 leaves the string empty, since the bytes are not text.
  block.ReleaseBuffer(0);
  return version;
}

int GetDisplayDepthSquare() {
  return g_depthSource();
}

void SetDisplayDepthSquareSource(int (*source)()) {
  g_depthSource = source ? source : ScreenDepthSquare;
}

bool IsMapiAvailable() {
  // Win.ini's [MAIL] entry MAPI must be nonzero before the DLL is searched for.
  if (GetProfileIntA("MAIL", "MAPI", 0) == 0) return false;
  char found[MAX_PATH] = {};
  return SearchPathA(nullptr, "MAPI32.DLL", nullptr, MAX_PATH, found, nullptr) > 0;
}

bool IsResponseComplete(const CSockHttpClient& client, long bytesReceived) {
  // The client's own reading of the length, which no wrapped or doubled header passes.
  return client.GetStatus() == 200 && client.IsBodyWhole(bytesReceived);
}
