/*
 * Keeps the program-wide options in one static object, read from and written to the profile
 * section "Properties". Load reads each value through helpers that give defaults, force check
 * boxes to 0 or 1 and clamp numbers to the sheet's ranges. It then publishes the exact-match,
 * restrict and dump flags to the matcher and to g_bExactMatch, even when no application object
 * exists. Save writes the same keys back under the newer names. The thread rate is stored as
 * locale-independent text, and colours as "r,g,b" with defaults chosen by the display's depth.
 */
#include "app/settings/SearchProperties.h"

#include <algorithm>

#include "app/services/AppPaths.h"
#include "app/services/AppServices.h"
#include "app/settings/ProxySettings.h"
#include "engines/sets/RankMatcher.h"
#include "framework/app/WinApp.h"

IMPLEMENT_DYNAMIC(CSearchProperties, CObject)

volatile BYTE g_bExactMatch = 0;

namespace {

const char kSection[] = "Properties";
const int kMissing = -0x7fffffff;  // no such value in the store

// Both tables are indexed by ColorIndex; Load picks kFewColors when the depth square is below 17.
const COLORREF kFewColors[CSearchProperties::ColorCount] = {
    RGB(0, 0, 0),   RGB(255, 255, 255), RGB(128, 128, 128), RGB(255, 255, 255), RGB(0, 0, 0),
    RGB(0, 0, 255), RGB(128, 0, 128),   RGB(255, 251, 240), RGB(0, 255, 0),     RGB(255, 255, 255),
    RGB(255, 0, 0), RGB(255, 255, 255), RGB(0, 0, 0),       RGB(192, 192, 192)};
const COLORREF kManyColors[CSearchProperties::ColorCount] = {
    RGB(0, 0, 0),   RGB(255, 251, 240), RGB(128, 128, 128), RGB(255, 251, 240),
    RGB(0, 0, 0),   RGB(192, 220, 192), RGB(128, 0, 128),   RGB(255, 251, 240),
    RGB(0, 128, 0), RGB(255, 251, 240), RGB(255, 0, 0),     RGB(255, 251, 240),
    RGB(0, 0, 0),   RGB(192, 220, 192)};

// GetProfileInt returns UINT, and the cast restores the sign, so a fallback such as kMissing comes
// back unchanged.
int ReadInt(CWinApp* app, const char* name, int fallback) {
  return static_cast<int>(app->GetProfileInt(kSection, name, fallback));
}

// A stored TimeOut of 5000 with range 1..999 comes back as 999.
int ReadInt(CWinApp* app, const char* name, int fallback, int least, int most) {
  return std::clamp(ReadInt(app, name, fallback), least, most);
}

// A check box's value: on is 1, whatever other number the store holds.
int ReadFlag(CWinApp* app, const char* name, int fallback) {
  return ReadInt(app, name, fallback) != 0 ? 1 : 0;
}

CString ReadText(CWinApp* app, const char* name, const char* fallback = "") {
  return app->GetProfileString(kSection, name, fallback);
}

// A rate text as a number in the sheet's range; anything that is no positive number is 0.
double ParseRate(const CString& text) {
  double value = CSearchProperties::ParseThreadKB(text);
  if (!(value > 0)) return 0;
  return std::clamp(value, CSearchProperties::kMinThreadKB, CSearchProperties::kMaxThreadKB);
}

}  // namespace

const char* const CSearchProperties::kColorNames[ColorCount] = {
    "NormalText",    "NormalBk",    "DisabledText", "DisabledBk",  "HighlightText",
    "HighlightBk",   "ZubrinText",  "ZubrinBk",     "MovedUpText", "MovedUpBk",
    "MovedDownText", "MovedDownBk", "ViewText",     "ViewBk"};

CSearchProperties::CSearchProperties() {
  // Starts from the many-colour set; Load replaces each colour from the profile.
  for (int i = 0; i < ColorCount; ++i) m_colors[i] = kManyColors[i];
}

COLORREF CSearchProperties::DefaultColor(int index, bool fewColors) {
  // An index out of range gives 0.
  if (index < 0 || index >= ColorCount) return 0;
  return fewColors ? kFewColors[index] : kManyColors[index];
}

void CSearchProperties::SetMaxThreads(int count) {
  // 0 becomes 1 and 100 becomes 61.
  m_nMaxThreads = count < kMinThreads ? kMinThreads : count > kMaxThreads ? kMaxThreads : count;
}

double CSearchProperties::ParseThreadKB(const char* text) {
  // Read by hand: the C library's reading follows the locale's decimal point.
  if (!text) return 0;
  while (*text == ' ' || *text == '\t') ++text;
  double value = 0;
  bool digits = false;
  // Integer digits accumulate first; after one '.' or ',' each fraction digit is added at a
  // falling scale. "1,25" gives 1 + 0.2 + 0.05. A leading sign or letter gives 0, and ".5" gives
  // 0.5.
  for (; *text >= '0' && *text <= '9'; ++text, digits = true) value = value * 10 + (*text - '0');
  if (*text == '.' || *text == ',') {
    double scale = 0.1;
    for (++text; *text >= '0' && *text <= '9'; ++text, digits = true, scale /= 10)
      value += (*text - '0') * scale;
  }
  return digits ? value : 0;
}

CString CSearchProperties::FormatThreadKB(double kilobytes) {
  // Hundredths as a whole number, so that no locale puts a comma in.
  if (!(kilobytes > 0)) kilobytes = 0;
  if (kilobytes > 1e6) kilobytes = 1e6;  // far beyond any line; keeps the hundredths in an int
  // Rounds to hundredths: 2.996 becomes 300 hundredths, which is written as "3.00".
  int hundredths = static_cast<int>(kilobytes * 100 + 0.5);
  CString text;
  text.Format("%d.%02d", hundredths / 100, hundredths % 100);
  return text;
}

void CSearchProperties::SetThreadKB(double kilobytes) {
  // Zero, negative or not a number would stall every worker; the default rate takes its place.
  m_dThreadKB = kilobytes > 0 ? kilobytes : kDefaultThreadKB;
}

CString CSearchProperties::LoadReportsDir() {
  CWinApp* app = AfxGetApp();
  // Without an application object the program's reports folder is used directly; otherwise it
  // serves as the fallback.
  CString folder =
      app ? ReadText(app, "ReportsDir", GetReportsFolderPath()) : GetReportsFolderPath();
  if (!folder.IsEmpty() && folder[folder.GetLength() - 1] != '\\') folder += '\\';
  return folder;
}

void CSearchProperties::Load() {
  CWinApp* app = AfxGetApp();
  if (app) {
    // One name for the rate; the value that older versions wrote is read when it is missing.
    CString rate = ReadText(app, "ThreadKB");
    // An empty ThreadKB counts as missing; when Bandwidth is absent too, the text "1.2" is used.
    if (rate.IsEmpty()) rate = ReadText(app, "Bandwidth", "1.2");
    // Text that is not a positive number parses to 0, and SetThreadKB turns that into the default
    // rate.
    SetThreadKB(ParseRate(rate));
    m_nConnectionManagement = ReadFlag(app, "ConnectionManagement", 1);
    // The matcher takes 1 for matching the result's link and anything else for the whole result.
    m_nRestrict = ReadInt(app, "Restrict", 0) == 1 ? 1 : 0;
    m_nExactMatch = ReadFlag(app, "ExactMatch", 0);
    m_nDumpResults = ReadFlag(app, "DumpResults", 1);
    m_nShowTitle = ReadFlag(app, "ShowTitle", 1);
    m_nMaxResults = ReadInt(app, "MaxResults", 50, kMinMaxResults, kMaxMaxResults);
    m_nTimeOut = ReadInt(app, "TimeOut", 60, kMinTimeOut, kMaxTimeOut);
    m_nStopSearch = ReadFlag(app, "StopSearch", 1);
    m_nIncludeNew = ReadFlag(app, "IncludeNew", 1);
    // SetMaxThreads keeps the value within 1..61.
    SetMaxThreads(ReadInt(app, "MaxThreads", 4));
    m_nUseProxy = ReadFlag(app, "UseProxy", 0);
    m_nProxyPort = ReadInt(app, "ProxyPort", 80);
    // Likewise one name for proxy detection, the one the proxy set-up reads.
    int autoProxy = ReadInt(app, "AutoProxy", kMissing);
    // The kMissing fallback tells an absent AutoProxy from a stored 0, so a stored 0 wins over
    // AutoDetect.
    m_nAutoProxy = (autoProxy != kMissing ? autoProxy : ReadInt(app, "AutoDetect", 0)) != 0 ? 1 : 0;
    m_strProxyServer = ReadText(app, "ProxyServer");
    m_strProxyUser = ReadText(app, "ProxyUser");
    // Save scrambles the password again, so memory holds it plain and the store holds it
    // scrambled.
    m_strProxyPassword = UnscrambleProxyPassword(ReadText(app, "ProxyPassword"));
    m_strReportsDir = LoadReportsDir();
    m_nAppendDate = ReadFlag(app, "AppendDate", 0);
    m_nUseHeader = ReadFlag(app, "UseHeader", 0);
    m_strHeaderText = ReadText(app, "HeaderText");
    m_nUseFooter = ReadFlag(app, "UseFooter", 0);
    m_strFooterText = ReadText(app, "FooterText");
    m_strZubrinPrompt = ReadText(app, "ZubrinPrompt", "Zubrin");
    m_nRemoveLogos = ReadFlag(app, "RemoveLogos", 1);
    m_nHideZeroRankings = ReadFlag(app, "HideZeroRankings", 0);
    m_nBannersOn = ReadFlag(app, "BannersOn", 1);
    m_nRemindersOn = ReadFlag(app, "RemindersOn", 1);
    m_nKeywordAlert = ReadFlag(app, "KeywordAlert", 1);
    m_strKeywordIgnore = ReadText(app, "KeywordIgnore", ",;+");
    bool fewColors = GetDisplayDepthSquare() < 17;
    for (int i = 0; i < ColorCount; ++i)
      m_colors[i] = ReadProfileColor(kSection, kColorNames[i], DefaultColor(i, fewColors));
    m_nColAutoSave = ReadFlag(app, "ColAutoSave", 1);
    m_strColWidths = ReadText(app, "ColWidths", kDefaultColWidths);
  }
  // These lines run even without an application object, so the global and the matcher always
  // mirror the members, defaults included.
  g_bExactMatch = m_nExactMatch != 0 ? 1 : 0;
  SetMatchRestrict(m_nRestrict);
  SetExactMatch(m_nExactMatch != 0);
  SetDumpResults(m_nDumpResults != 0);
}

void CSearchProperties::Save() const {
  CWinApp* app = AfxGetApp();
  if (!app) return;
  // Only ThreadKB and AutoProxy are written. Once they exist, Load never reads Bandwidth or
  // AutoDetect again.
  app->WriteProfileString(kSection, "ThreadKB", FormatThreadKB(m_dThreadKB));
  auto writeInt = [app](const char* name, int value) {
    app->WriteProfileInt(kSection, name, value);
  };
  auto writeText = [app](const char* name, const CString& value) {
    app->WriteProfileString(kSection, name, value);
  };
  writeInt("ConnectionManagement", m_nConnectionManagement);
  writeInt("Restrict", m_nRestrict);
  writeInt("ExactMatch", m_nExactMatch);
  writeInt("DumpResults", m_nDumpResults);
  writeInt("ShowTitle", m_nShowTitle);
  writeInt("MaxResults", m_nMaxResults);
  writeInt("TimeOut", m_nTimeOut);
  writeInt("StopSearch", m_nStopSearch);
  writeInt("IncludeNew", m_nIncludeNew);
  writeInt("MaxThreads", m_nMaxThreads);
  writeInt("UseProxy", m_nUseProxy);
  writeInt("ProxyPort", m_nProxyPort);
  writeInt("AutoProxy", m_nAutoProxy);
  writeText("ProxyServer", m_strProxyServer);
  writeText("ProxyUser", m_strProxyUser);
  writeText("ProxyPassword", ScrambleProxyPassword(m_strProxyPassword));
  CString reports = m_strReportsDir;
  // Applies the same trailing-backslash rule as LoadReportsDir, so the stored folder reads back
  // alike.
  if (!reports.IsEmpty() && reports[reports.GetLength() - 1] != '\\') reports += '\\';
  writeText("ReportsDir", reports);
  writeInt("AppendDate", m_nAppendDate);
  writeInt("UseHeader", m_nUseHeader);
  writeText("HeaderText", m_strHeaderText);
  writeInt("UseFooter", m_nUseFooter);
  writeText("FooterText", m_strFooterText);
  writeText("ZubrinPrompt", m_strZubrinPrompt);
  writeInt("RemoveLogos", m_nRemoveLogos);
  writeInt("HideZeroRankings", m_nHideZeroRankings);
  writeInt("BannersOn", m_nBannersOn);
  writeInt("RemindersOn", m_nRemindersOn);
  writeInt("KeywordAlert", m_nKeywordAlert);
  writeText("KeywordIgnore", m_strKeywordIgnore);
  // Each colour is stored under its kColorNames key in the format ReadProfileColor parses.
  for (int i = 0; i < ColorCount; ++i) WriteProfileColor(kSection, kColorNames[i], m_colors[i]);
  writeInt("ColAutoSave", m_nColAutoSave);
  writeText("ColWidths", m_strColWidths);
}

CSearchProperties& GetSearchProperties() {
  // A function-local static, built on the first call and shared by every later caller.
  static CSearchProperties properties;
  return properties;
}
