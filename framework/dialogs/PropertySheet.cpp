#include "framework/dialogs/PropertySheet.h"

#include "framework/app/AfxResource.h"
#include "framework/dialogs/DialogFocus.h"
#include "framework/threads/WinThread.h"

IMPLEMENT_DYNAMIC(CPropertySheet, CWnd)

namespace {
thread_local CPropertySheet* t_pSheetInit = nullptr;

// The system's sheet hides the page it leaves without taking the keyboard off it (Ctrl+Tab,
// Ctrl+Page Down, a page chosen by the program): the focus stays on a control out of sight, keys
// typed go into it, and the dialog manager's search for an Alt+letter never comes back to it
// (see DialogFocus.h). The focus goes to the first control of the page now shown, or to the
// tabs when that page has none that takes it.
void KeepFocusOnShownPage(HWND hSheet) {
  if (!hSheet || !AfxIsFocusStranded(hSheet, ::GetFocus())) return;
  HWND page = reinterpret_cast<HWND>(::SendMessageA(hSheet, PSM_GETCURRENTPAGEHWND, 0, 0));
  HWND target = page ? ::GetNextDlgTabItem(page, nullptr, FALSE) : nullptr;
  if (target && (!::IsChild(page, target) || AfxIsFocusStranded(hSheet, target) ||
                 !::IsWindowEnabled(target)))
    target = nullptr;
  if (!target) target = reinterpret_cast<HWND>(::SendMessageA(hSheet, PSM_GETTABCONTROL, 0, 0));
  if (target) ::SendMessageA(hSheet, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(target), TRUE);
}
}  // namespace

CPropertySheet::CPropertySheet(UINT nIDCaption, CWnd* pParentWnd, UINT iSelectPage)
    : m_strCaption(AfxLoadString(nIDCaption).c_str()) {
  CommonConstruct(pParentWnd, iSelectPage);
}

CPropertySheet::CPropertySheet(LPCSTR pszCaption, CWnd* pParentWnd, UINT iSelectPage)
    : m_strCaption(pszCaption ? pszCaption : "") {
  CommonConstruct(pParentWnd, iSelectPage);
}

void CPropertySheet::CommonConstruct(CWnd* pParentWnd, UINT iSelectPage) {
  m_pParentWnd = pParentWnd;
  m_psh.dwSize = sizeof m_psh;
  m_psh.dwFlags = PSH_PROPSHEETPAGE;
  m_psh.nStartPage = iSelectPage;
}

void CPropertySheet::AddPage(CPropertyPage* pPage) {
  m_pages.push_back(pPage);
  if (m_hWnd) {
    PROPSHEETPAGEA psp = pPage->m_psp;
    psp.hInstance = AfxGetResourceHandle();
    HPROPSHEETPAGE h = ::CreatePropertySheetPageA(&psp);
    if (h) SendMessage(PSM_ADDPAGE, 0, reinterpret_cast<LPARAM>(h));
  }
}

void CPropertySheet::RemovePage(int nPage) {
  if (nPage < 0 || nPage >= GetPageCount()) return;
  if (m_hWnd) SendMessage(PSM_REMOVEPAGE, nPage);
  m_pages.erase(m_pages.begin() + nPage);
}

CPropertyPage* CPropertySheet::GetPage(int nPage) const {
  return nPage >= 0 && nPage < GetPageCount() ? m_pages[nPage] : nullptr;
}

int CPropertySheet::GetPageIndex(CPropertyPage* pPage) const {
  for (int i = 0; i < GetPageCount(); ++i) {
    if (m_pages[i] == pPage) return i;
  }
  return -1;
}

int CPropertySheet::GetActiveIndex() const {
  if (!m_hWnd) return static_cast<int>(m_psh.nStartPage);
  HWND hPage = reinterpret_cast<HWND>(SendMessage(PSM_GETCURRENTPAGEHWND));
  for (int i = 0; i < GetPageCount(); ++i) {
    if (m_pages[i]->m_hWnd && m_pages[i]->m_hWnd == hPage) return i;
  }
  return -1;
}

CPropertyPage* CPropertySheet::GetActivePage() const {
  return GetPage(GetActiveIndex());
}

BOOL CPropertySheet::SetActivePage(int nPage) {
  if (nPage < 0 || nPage >= GetPageCount()) return FALSE;
  if (!m_hWnd) {
    m_psh.nStartPage = static_cast<UINT>(nPage);
    return TRUE;
  }
  BOOL shown = static_cast<BOOL>(SendMessage(PSM_SETCURSEL, nPage, 0));
  KeepFocusOnShownPage(m_hWnd);
  return shown;
}


void CPropertySheet::SetTitle(LPCSTR lpszText, UINT nStyle) {
  m_strCaption = lpszText ? lpszText : "";
  m_psh.dwFlags = (m_psh.dwFlags & ~PSH_PROPTITLE) | (nStyle & PSH_PROPTITLE);
  if (m_hWnd) SendMessage(PSM_SETTITLEA, nStyle & PSH_PROPTITLE, reinterpret_cast<LPARAM>(lpszText));
}

int CALLBACK CPropertySheet::SheetCallback(HWND hWnd, UINT message, LPARAM) {
  if (message == PSCB_INITIALIZED && t_pSheetInit) {
    CPropertySheet* sheet = t_pSheetInit;
    t_pSheetInit = nullptr;
    sheet->SubclassWindow(hWnd);
  }
  return 0;
}

INT_PTR CPropertySheet::DoModal() {
  if (m_pages.empty()) return -1;
  HINSTANCE hInst = AfxGetResourceHandle();
  m_pageRecords.clear();
  for (CPropertyPage* page : m_pages) {
    page->m_bFirstSetActive = TRUE;
    PROPSHEETPAGEA psp = page->m_psp;
    psp.hInstance = hInst;
    if (psp.dwFlags & PSP_USETITLE) psp.pszTitle = page->m_strCaption;
    // A sheet with help gives every page its Help button.
    if (m_psh.dwFlags & PSH_HASHELP) psp.dwFlags |= PSP_HASHELP;
    m_pageRecords.push_back(psp);
  }
  CWnd* pParent = m_pParentWnd ? m_pParentWnd : AfxGetMainWnd();
  HWND hOwner = pParent ? pParent->GetTopLevelParent()->m_hWnd : nullptr;
  if (hOwner && ::GetWindowThreadProcessId(hOwner, nullptr) != ::GetCurrentThreadId()) hOwner = nullptr;
  PROPSHEETHEADERA psh = m_psh;
  psh.dwFlags |= PSH_PROPSHEETPAGE | PSH_MODELESS | PSH_USECALLBACK;
  psh.hwndParent = hOwner;
  psh.hInstance = hInst;
  psh.pszCaption = m_strCaption;
  psh.nPages = static_cast<UINT>(m_pageRecords.size());
  if (psh.nStartPage >= psh.nPages) psh.nStartPage = 0;
  psh.ppsp = m_pageRecords.data();
  psh.pfnCallback = SheetCallback;
  BOOL bEnableOwner = hOwner && ::IsWindowEnabled(hOwner);
  if (bEnableOwner) ::EnableWindow(hOwner, FALSE);
  t_pSheetInit = this;
  ::PropertySheetA(&psh);
  t_pSheetInit = nullptr;
  m_nModalResult = IDCANCEL;
  if (m_hWnd) {
    m_bContinueModal = TRUE;
    RunModalLoop();
  }
  if (bEnableOwner) ::EnableWindow(hOwner, TRUE);
  if (hOwner && m_hWnd && ::GetActiveWindow() == m_hWnd) ::SetActiveWindow(hOwner);
  DestroyWindow();
  return m_nModalResult;
}

BOOL CPropertySheet::ContinueModal() {
  // The sheet has no current page once OK or Cancel ended it.
  if (m_bContinueModal && m_hWnd && !SendMessage(PSM_GETCURRENTPAGEHWND)) m_bContinueModal = FALSE;
  return m_bContinueModal;
}

BOOL CPropertySheet::OnCommand(WPARAM wParam, LPARAM lParam) {
  // The result the sheet ends with, should this press end it.
  if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) m_nModalResult = LOWORD(wParam);
  return CWnd::OnCommand(wParam, lParam);
}

BOOL CPropertySheet::PreTranslateMessage(MSG* pMsg) {
  if (CWnd::PreTranslateMessage(pMsg)) return TRUE;
  if (pMsg->message < WM_KEYFIRST || pMsg->message > WM_KEYLAST) return FALSE;
  if (pMsg->hwnd != m_hWnd && !::IsChild(m_hWnd, pMsg->hwnd)) return FALSE;
  // F1 in a sheet with help is its Help button: the page in front shows its topic (instead of
  // the owner's accelerator, which would show the help's contents).
  if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_F1 && (m_psh.dwFlags & PSH_HASHELP) &&
      ::GetKeyState(VK_SHIFT) >= 0 && ::GetKeyState(VK_CONTROL) >= 0) {
    SendMessage(PSM_PRESSBUTTON, PSBTN_HELP);
    return TRUE;
  }
  // A key that came to a control out of sight (its page left some other way than through this
  // route) goes to the page in front instead. This is the sheet's one guard against the endless
  // Alt+letter search as well: the key then comes from a control in sight, or from the sheet
  // itself, which the search always comes back to.
  if (AfxIsFocusStranded(m_hWnd, pMsg->hwnd)) {
    KeepFocusOnShownPage(m_hWnd);
    HWND focus = ::GetFocus();
    pMsg->hwnd = focus && ::IsChild(m_hWnd, focus) && !AfxIsFocusStranded(m_hWnd, focus)
                     ? focus
                     : m_hWnd;
  }
  BOOL handled =
      static_cast<BOOL>(SendMessage(PSM_ISDIALOGMESSAGE, 0, reinterpret_cast<LPARAM>(pMsg)));
  KeepFocusOnShownPage(m_hWnd);  // Ctrl+Tab and its kin may have changed the page
  return handled;
}
