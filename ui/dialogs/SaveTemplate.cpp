#include "ui/dialogs/SaveTemplate.h"

#include "app/services/AppServices.h"
#include "app/settings/SelectionTemplates.h"
#include "framework/app/MessageBox.h"
#include "framework/dialogs/DataExchange.h"
#include "resources/resource.h"

CSaveTemplate::CSaveTemplate(CWnd* pParent) : CDialog(IDD_SAVE_TEMPLATE, pParent) {}

BOOL CSaveTemplate::OnInitDialog() {
  SendDlgItemMessage(IDC_TEMPLATE_NAME, EM_LIMITTEXT, kMaxNameLength);
  return CDialog::OnInitDialog();
}

void CSaveTemplate::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  if (!pDX->m_bSaveAndValidate) {
    DDX_Text(pDX, IDC_TEMPLATE_NAME, m_strName);
    return;
  }
  // Blanks around a name cannot be seen in the template list, so two names that differ only by
  // them would look the same; a template without a name could not be chosen at all.
  CString name;
  DDX_Text(pDX, IDC_TEMPLATE_NAME, name);
  name.Trim(" \t");
  if (name.IsEmpty()) {
    AfxMessageBox(IDS_TEMPLATE_NAME_EMPTY, MB_OK | MB_ICONEXCLAMATION);
    pDX->Fail();
  }
  // Saving under a name in use throws the other template's engines away: the user says so first.
  // No leaves the name in the field, selected, for another one.
  const NQSelectionTemplates* templates = GetSelectionTemplates();
  if (templates && templates->Find(name.GetString())) {
    CString question;
    question.Format(LoadResString(IDS_TEMPLATE_REPLACE).GetString(), name.GetString());
    if (AfxMessageBox(question, MB_YESNO | MB_ICONQUESTION) != IDYES) pDX->Fail();
  }
  m_strName = name;
}
