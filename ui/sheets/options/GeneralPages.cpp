// The General, Searching and Performance pages: check boxes and numbers of the search itself.
#include "app/settings/SearchProperties.h"
#include "engines/sets/RankMatcher.h"
#include "framework/app/MessageBox.h"
#include "framework/dialogs/DataExchange.h"
#include "framework/wnd/MessageMap.h"
#include "resources/resource.h"
#include "ui/sheets/options/OptionsPages.h"

// General

BEGIN_MESSAGE_MAP(CPropGeneral, COptionsPage)
  ON_BN_CLICKED(IDC_OPT_KEYWORD_ALERT, OnKeywordAlert)
END_MESSAGE_MAP()

CPropGeneral::CPropGeneral() : COptionsPage(IDD_PROP_GENERAL, 0) {
  // The page edits only these copies; nothing reaches the settings until OnApply.
  const CSearchProperties& s = Settings();
  m_nKeywordAlert = s.m_nKeywordAlert;
  m_strKeywordIgnore = s.m_strKeywordIgnore;
  m_nIncludeNew = s.m_nIncludeNew;
  m_nBannersOn = s.m_nBannersOn;
  m_nRemindersOn = s.m_nRemindersOn;
}

BOOL CPropGeneral::OnInitDialog() {
  COptionsPage::OnInitDialog();
  // The ignore list can be edited only while keyword alerts are on, and OnKeywordAlert keeps this
  // in step with clicks.
  EnableItem(IDC_OPT_KEYWORD_IGNORE, m_nKeywordAlert != 0);
  EnableItem(IDC_OPT_BANNERS_ON, TRUE);
  EnableItem(IDC_OPT_REMINDERS_ON, TRUE);
  return TRUE;
}

void CPropGeneral::DoDataExchange(CDataExchange* pDX) {
  COptionsPage::DoDataExchange(pDX);
  DDX_Check(pDX, IDC_OPT_KEYWORD_ALERT, m_nKeywordAlert);
  DDX_Text(pDX, IDC_OPT_KEYWORD_IGNORE, m_strKeywordIgnore);
  DDX_Check(pDX, IDC_OPT_INCLUDE_NEW, m_nIncludeNew);
  DDX_Check(pDX, IDC_OPT_BANNERS_ON, m_nBannersOn);
  DDX_Check(pDX, IDC_OPT_REMINDERS_ON, m_nRemindersOn);
}

void CPropGeneral::OnKeywordAlert() {
  // Reads the box straight from the control, because the member is otherwise updated only when
  // data exchange runs.
  m_nKeywordAlert = IsChecked(IDC_OPT_KEYWORD_ALERT);
  EnableItem(IDC_OPT_KEYWORD_IGNORE, m_nKeywordAlert != 0);
}

BOOL CPropGeneral::OnApply() {
  CSearchProperties& s = Settings();
  s.m_nKeywordAlert = m_nKeywordAlert;
  s.m_strKeywordIgnore = m_strKeywordIgnore;
  s.m_nIncludeNew = m_nIncludeNew;
  s.m_nBannersOn = m_nBannersOn;
  s.m_nRemindersOn = m_nRemindersOn;
  SaveAndBroadcast(kHintSettingsChanged);
  return TRUE;
}

// Searching

CPropSearching::CPropSearching() : COptionsPage(IDD_PROP_SEARCHING, 1) {
  const CSearchProperties& s = Settings();
  m_nMaxResults = s.m_nMaxResults;
  m_nStopSearch = s.m_nStopSearch;
  m_nRestrict = s.m_nRestrict;
  m_nExactMatch = s.m_nExactMatch;
  m_nDumpResults = s.m_nDumpResults;
}

void CPropSearching::DoDataExchange(CDataExchange* pDX) {
  COptionsPage::DoDataExchange(pDX);
  DDX_Text(pDX, IDC_OPT_MAX_RESULTS, m_nMaxResults);
  // A count outside the range fails the exchange, so the page stays open and Apply is not reached.
  DDV_MinMaxInt(pDX, m_nMaxResults, CSearchProperties::kMinMaxResults,
                CSearchProperties::kMaxMaxResults);
  DDX_Check(pDX, IDC_OPT_STOP_SEARCH, m_nStopSearch);
  DDX_Check(pDX, IDC_OPT_RESTRICT, m_nRestrict);
  DDX_Check(pDX, IDC_OPT_EXACT_MATCH, m_nExactMatch);
  DDX_Check(pDX, IDC_OPT_DUMP_RESULTS, m_nDumpResults);
}

BOOL CPropSearching::OnApply() {
  CSearchProperties& s = Settings();
  s.m_nMaxResults = m_nMaxResults;
  s.m_nStopSearch = m_nStopSearch;
  s.m_nRestrict = m_nRestrict;
  s.m_nExactMatch = m_nExactMatch;
  s.m_nDumpResults = m_nDumpResults;
  // Written as exactly 0 or 1, whatever nonzero value the box gave.
  g_bExactMatch = m_nExactMatch != 0 ? 1 : 0;
  // The matcher keeps its own copies of these flags from the last load; without them the next
  // run would still match by the old rules.
  SetMatchRestrict(m_nRestrict);
  SetExactMatch(m_nExactMatch != 0);
  SetDumpResults(m_nDumpResults != 0);
  SaveAndBroadcast(kHintSettingsChanged);
  return TRUE;
}

// Performance

BEGIN_MESSAGE_MAP(CPropPerformance, COptionsPage)
  ON_BN_CLICKED(IDC_OPT_CONNECTION_MGMT, OnConnectionManagement)
END_MESSAGE_MAP()

CPropPerformance::CPropPerformance() : COptionsPage(IDD_PROP_PERFORMANCE, 2) {
  const CSearchProperties& s = Settings();
  m_nMaxThreads = s.m_nMaxThreads;
  m_nTimeOut = s.m_nTimeOut;
  m_nConnectionManagement = s.m_nConnectionManagement;
  m_dThreadKB = s.m_dThreadKB;
}

// Drops one trailing zero from text longer than three characters: "1.20" becomes "1.2", while
// "2.0" is kept because it is only three characters long.
CString CPropPerformance::FormatRate(double kilobytes) {
  CString text = CSearchProperties::FormatThreadKB(kilobytes);
  if (text.GetLength() > 3 && text[text.GetLength() - 1] == '0') text = text.Left(text.GetLength() - 1);
  return text;
}

// Skips leading blanks, takes a run of digits and separators, skips trailing blanks, and accepts
// only if nothing follows, the run has a digit, and it has at most one separator. Only the run
// goes to ParseThreadKB. For example, " 1,5 " passes as "1,5", while "1.2.3" and "1.5k" fail.
bool CPropPerformance::ReadRate(const CString& text, double& kilobytes) {
  const char* s = text;
  while (*s == ' ' || *s == '\t') ++s;
  const char* start = s;
  int digits = 0, separators = 0;
  for (; *s; ++s) {
    if (*s >= '0' && *s <= '9') {
      ++digits;
    } else if (*s == '.' || *s == ',') {
      ++separators;
    } else {
      break;
    }
  }
  const char* end = s;
  while (*s == ' ' || *s == '\t') ++s;
  if (*s || digits == 0 || separators > 1) return false;
  kilobytes = CSearchProperties::ParseThreadKB(CString(start, static_cast<int>(end - start)));
  return true;
}

BOOL CPropPerformance::OnInitDialog() {
  COptionsPage::OnInitDialog();
  // Sets which of the two connection fields can be used from the stored management flag.
  EnableByManagement();
  return TRUE;
}

void CPropPerformance::DoDataExchange(CDataExchange* pDX) {
  COptionsPage::DoDataExchange(pDX);
  // A field switched off by the connection management is not the user's to correct: it keeps
  // its value unread, so that a stored value outside the field's range cannot hold the page.
  bool reading = pDX->m_bSaveAndValidate != FALSE;
  // When the page fills its controls, the count is written even if its field is disabled, so it
  // shows greyed with its value.
  if (!reading || ::IsWindowEnabled(::GetDlgItem(m_hWnd, IDC_OPT_MAX_THREADS))) {
    DDX_Text(pDX, IDC_OPT_MAX_THREADS, m_nMaxThreads);
    DDV_MinMaxInt(pDX, m_nMaxThreads, CSearchProperties::kMinThreads, kMaxThreads);
  }
  DDX_Text(pDX, IDC_OPT_TIMEOUT, m_nTimeOut);
  DDV_MinMaxInt(pDX, m_nTimeOut, CSearchProperties::kMinTimeOut, CSearchProperties::kMaxTimeOut);
  DDX_Check(pDX, IDC_OPT_CONNECTION_MGMT, m_nConnectionManagement);
  // Reading with the rate field disabled stops here, and m_dThreadKB keeps the value it had.
  if (reading && !::IsWindowEnabled(::GetDlgItem(m_hWnd, IDC_OPT_THREAD_KB))) return;
  // The rate reads alike with the dot or the user's decimal comma, never by the locale.
  HWND rate = pDX->PrepareEditCtrl(IDC_OPT_THREAD_KB);
  if (!reading) {
    ::SetWindowTextA(rate, FormatRate(m_dThreadKB));
    return;
  }
  char text[64] = {};
  ::GetWindowTextA(rate, text, sizeof text);
  double value = 0;
  // Text that does not read as a rate and a value out of range get the same message. Fail then
  // ends the exchange, so the page stays open.
  if (!ReadRate(text, value) || value < kMinRate || value > kMaxRate) {
    CString prompt;
    prompt.Format("Please enter a number between %s and %s.", FormatRate(kMinRate).GetString(),
                  FormatRate(kMaxRate).GetString());
    AfxMessageBox(prompt, MB_ICONEXCLAMATION);
    pDX->Fail();
  }
  // Reached only when the value passed, because Fail does not return.
  m_dThreadKB = value;
}

void CPropPerformance::OnConnectionManagement() {
  // Taken from the control, as in OnKeywordAlert, so the fields switch as soon as the box is
  // clicked.
  m_nConnectionManagement = IsChecked(IDC_OPT_CONNECTION_MGMT);
  EnableByManagement();
}

// The connections are either managed by the rate or counted by hand.
void CPropPerformance::EnableByManagement() {
  // Managed means the rate is editable and the thread count is greyed; unmanaged is the reverse.
  // Data exchange reads only the field that is enabled.
  BOOL managed = m_nConnectionManagement != 0;
  EnableItem(IDC_OPT_MAX_THREADS, !managed);
  EnableItem(IDC_OPT_THREADS_LABEL, !managed);
  EnableItem(IDC_OPT_THREADS_NOTE, !managed);
  EnableItem(IDC_OPT_THREAD_KB, managed);
  EnableItem(IDC_OPT_THREAD_KB_LABEL, managed);
}

BOOL CPropPerformance::OnApply() {
  CSearchProperties& s = Settings();
  // Both the thread count and the rate are written whatever the mode. The one whose field was
  // disabled keeps the value the page already had, and each goes through the settings' own setter.
  s.SetMaxThreads(m_nMaxThreads);
  s.m_nTimeOut = m_nTimeOut;
  s.m_nConnectionManagement = m_nConnectionManagement;
  s.SetThreadKB(m_dThreadKB);
  SaveAndBroadcast(kHintSettingsChanged);
  return TRUE;
}
