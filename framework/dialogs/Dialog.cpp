/*
 * Builds dialogs from template resources, with the framework's window procedure doing the work.
 * The system's dialog procedure always answers "not handled", so WM_INITDIALOG, IDOK and IDCANCEL
 * reach the message map. DoModal disables the owner, creates the dialog, runs the framework's
 * modal loop, then restores the owner before destroying the window. EndDialog ends either that
 * loop or a modeless dialog.
 */
#include "framework/dialogs/Dialog.h"

#include "framework/app/AfxResource.h"
#include "framework/dialogs/DialogFocus.h"
#include "framework/threads/WinThread.h"

IMPLEMENT_DYNAMIC(CDialog, CWnd)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
  ON_MESSAGE(WM_INITDIALOG, HandleInitDialog)
  ON_COMMAND(IDOK, OnOKCommand)
  ON_COMMAND(IDCANCEL, OnCancelCommand)
END_MESSAGE_MAP()

namespace {

// Our window procedure does the dialog's work; the system's dialog procedure only answers
// "not handled" so that the default dialog handling runs.
INT_PTR CALLBACK AfxDlgProc(HWND, UINT, WPARAM, LPARAM) {
  return FALSE;
}

}  // namespace

LPCDLGTEMPLATEA AfxLoadDialogTemplate(LPCSTR lpszTemplateName, HINSTANCE* phInst) {
  HINSTANCE hInst = AfxGetResourceHandle();
  // Without a resource handle, the template is looked up in the executable's module. phInst
  // receives the module searched even when nothing is found.
  if (!hInst) hInst = ::GetModuleHandleA(nullptr);
  HRSRC hRes = ::FindResourceA(hInst, lpszTemplateName, MAKEINTRESOURCEA(5));  // RT_DIALOG
  HGLOBAL hGlobal = hRes ? ::LoadResource(hInst, hRes) : nullptr;
  if (phInst) *phInst = hInst;
  return hGlobal ? static_cast<LPCDLGTEMPLATEA>(::LockResource(hGlobal)) : nullptr;
}

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd)
    : m_lpszTemplateName(MAKEINTRESOURCEA(nIDTemplate)), m_nIDHelp(nIDTemplate),
      m_pParentWnd(pParentWnd) {}

CDialog::CDialog(LPCSTR lpszTemplateName, CWnd* pParentWnd)
    : m_lpszTemplateName(lpszTemplateName), m_pParentWnd(pParentWnd) {}

BOOL CDialog::CreateDlgIndirect(LPCDLGTEMPLATEA lpTemplate, HWND hWndParent, HINSTANCE hInst) {
  // -1 stays as the modal result when creation fails.
  m_nModalResult = -1;
  // The hook is set just before creation so the new window is attached to this object while it is
  // made, and WM_INITDIALOG already reaches HandleInitDialog.
  AfxHookWindowCreate(this);
  HWND hWnd = ::CreateDialogIndirectParamA(hInst, lpTemplate, hWndParent, AfxDlgProc, 0);
  if (!AfxUnhookWindowCreate()) PostNcDestroy();
  return hWnd != nullptr;
}

BOOL CDialog::Create(UINT nIDTemplate, CWnd* pParentWnd) {
  return Create(MAKEINTRESOURCEA(nIDTemplate), pParentWnd);
}

BOOL CDialog::Create(LPCSTR lpszTemplateName, CWnd* pParentWnd) {
  m_lpszTemplateName = lpszTemplateName;
  if (pParentWnd) m_pParentWnd = pParentWnd;
  HINSTANCE hInst = nullptr;
  LPCDLGTEMPLATEA tmpl = AfxLoadDialogTemplate(lpszTemplateName, &hInst);
  if (!tmpl) return FALSE;
  CWnd* pParent = m_pParentWnd ? m_pParentWnd : AfxGetMainWnd();
  return CreateDlgIndirect(tmpl, pParent ? pParent->m_hWnd : nullptr, hInst);
}

BOOL CDialog::CreateIndirect(LPCDLGTEMPLATEA lpDialogTemplate, CWnd* pParentWnd) {
  if (pParentWnd) m_pParentWnd = pParentWnd;
  CWnd* pParent = m_pParentWnd ? m_pParentWnd : AfxGetMainWnd();
  return CreateDlgIndirect(lpDialogTemplate, pParent ? pParent->m_hWnd : nullptr,
                           AfxGetResourceHandle());
}

HWND CDialog::PreModal() {
  CWnd* pParent = m_pParentWnd ? m_pParentWnd : AfxGetMainWnd();
  HWND hWnd = pParent ? pParent->m_hWnd : nullptr;
  // The owner must be a top-level window of this thread: owning another thread's window
  // would tie the two threads' input together.
  while (hWnd && (::GetWindowLongPtrA(hWnd, GWL_STYLE) & WS_CHILD)) hWnd = ::GetParent(hWnd);
  if (hWnd && ::GetWindowThreadProcessId(hWnd, nullptr) != ::GetCurrentThreadId()) hWnd = nullptr;
  // When that window has a newer active pop-up, such as another dialog, that pop-up becomes the
  // owner.
  if (hWnd) hWnd = ::GetLastActivePopup(hWnd);
  return hWnd;
}

INT_PTR CDialog::DoModal() {
  HINSTANCE hInst = nullptr;
  LPCDLGTEMPLATEA tmpl = AfxLoadDialogTemplate(m_lpszTemplateName, &hInst);
  // A missing template returns -1 without touching the owner.
  if (!tmpl) return -1;
  HWND hWndOwner = PreModal();
  BOOL bEnableOwner = hWndOwner && ::IsWindowEnabled(hWndOwner);
  // Only an owner that was enabled is disabled here, so one already disabled elsewhere stays
  // disabled afterwards.
  if (bEnableOwner) ::EnableWindow(hWndOwner, FALSE);
  m_bContinueModal = TRUE;
  m_bInModalLoop = TRUE;
  if (CreateDlgIndirect(tmpl, hWndOwner, hInst)) {
    // Checked again after creation because creation can already end the dialog; showing and the
    // loop run only while m_bContinueModal stays set.
    if (m_bContinueModal && !(GetStyle() & WS_VISIBLE)) ShowWindow(SW_SHOWNORMAL);
    if (m_bContinueModal) RunModalLoop();
    // Hidden without activating anything, so no other window comes forward before the owner takes
    // the activation back.
    if (m_hWnd) {
      ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
                     SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOZORDER);
    }
  }
  m_bInModalLoop = FALSE;
  // The owner is enabled before the dialog goes, so that it gets the activation back.
  if (bEnableOwner) ::EnableWindow(hWndOwner, TRUE);
  if (hWndOwner && ::GetActiveWindow() == m_hWnd) ::SetActiveWindow(hWndOwner);
  DestroyWindow();
  return m_nModalResult;
}

void CDialog::EndDialog(int nResult) {
  // Inside DoModal the framework's loop is ended; otherwise the system's EndDialog closes a dialog
  // not run by DoModal.
  if (m_bInModalLoop) {
    EndModalLoop(nResult);
  } else {
    m_nModalResult = nResult;
    ::EndDialog(m_hWnd, nResult);
  }
}

LRESULT CDialog::HandleInitDialog(WPARAM, LPARAM) {
  return OnInitDialog();
}

BOOL CDialog::OnInitDialog() {
  // Fills the controls from the member data. TRUE lets the system put the focus on the first
  // control.
  UpdateData(FALSE);
  return TRUE;
}

void CDialog::OnOK() {
  // When validation fails, the dialog stays open.
  if (!UpdateData(TRUE)) return;
  EndDialog(IDOK);
}

void CDialog::OnCancel() {
  EndDialog(IDCANCEL);
}

void CDialog::GotoDlgCtrl(CWnd* pWndCtrl) {
  // An lParam of TRUE tells WM_NEXTDLGCTL that wParam is the control's handle.
  if (pWndCtrl) ::SendMessageA(m_hWnd, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(pWndCtrl->m_hWnd), TRUE);
}

BOOL CDialog::PreTranslateMessage(MSG* pMsg) {
  if (CWnd::PreTranslateMessage(pMsg)) return TRUE;
  // Keys and mouse of the dialog and its controls: the dialog's navigation (Tab, Enter, Escape,
  // mnemonics).
  if (pMsg->message < WM_KEYFIRST || pMsg->message > WM_KEYLAST) return FALSE;
  // Messages for windows outside the dialog are left to normal dispatch.
  if (pMsg->hwnd != m_hWnd && !::IsChild(m_hWnd, pMsg->hwnd)) return FALSE;
  // May redirect an Alt+letter from a stranded focus to the dialog before IsDialogMessageA
  // searches mnemonics.
  AfxGuardMnemonicSearch(m_hWnd, pMsg);
  return ::IsDialogMessageA(m_hWnd, pMsg);
}
