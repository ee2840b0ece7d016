/*
 * Builds the project sheet's four pages over one document and runs it modally. It opens on a given
 * page or on the one last shown, and takes its caption from the document's title when there is
 * one.
 */
#include "ui/sheets/project/ZubSheet.h"

#include "app/document/ZubrinDoc.h"
#include "framework/wnd/MessageMap.h"
#include "resources/resource.h"
#include "resources/ids/HelpIds.h"
#include "framework/app/AppIds.h"
#include "ui/sheets/project/ProjectShared.h"

// Each page's OnSetActive stores its index here; it stays 0 until a page has shown.
int LastProjectPage = 0;

// F1 and the Help button show the page's topic: the help file names it by the page's id.
static_assert(HIDD_PROJECT_FIELDS == HID_BASE_RESOURCE + IDD_PROJECT_FIELDS);
static_assert(HIDD_PROJECT_RULES == HID_BASE_RESOURCE + IDD_PROJECT_RULES);
static_assert(HIDD_PROJECT_MAIL == HID_BASE_RESOURCE + IDD_PROJECT_MAIL);
static_assert(HIDD_PROJECT_OUTPUT == HID_BASE_RESOURCE + IDD_PROJECT_OUTPUT);

BEGIN_MESSAGE_MAP(CZubSheet, CPropertySheet)
  ON_MESSAGE(WM_HELP, OnHelpMessage)
END_MESSAGE_MAP()

CZubSheet::CZubSheet(UINT startPage, CWnd* pParent, CZubrinDoc* doc)
    : CPropertySheet(IDS_PROJECT_SHEET_CAPTION, pParent, startPage),
      m_fields(doc),
      m_rules(doc),
      m_mail(doc),
      m_output(doc) {
  Construct(doc);
}

CZubSheet::CZubSheet(CWnd* pParent, CZubrinDoc* doc)
    : CZubSheet(static_cast<UINT>(LastProjectPage), pParent, doc) {}

void CZubSheet::Construct(CZubrinDoc* doc) {
  m_psh.dwFlags |= PSH_HASHELP;
  AddPage(&m_fields);
  AddPage(&m_rules);
  AddPage(&m_mail);
  AddPage(&m_output);
  // The pages got doc as passed; only the caption falls back to the active document.
  if (!doc) doc = projectui::ActiveDocument();
  if (doc && !doc->GetTitle().IsEmpty()) SetTitle(doc->GetTitle(), PSH_PROPTITLE);
}

LRESULT CZubSheet::OnHelpMessage(WPARAM, LPARAM lParam) {
  return projectui::AnswerContextHelp(lParam);
}

INT_PTR RunProjectSheet(int page, bool withApply, CWnd* pParent) {
  // A negative page, such as the main window's default of -1, means the page shown last.
  CZubSheet sheet(static_cast<UINT>(page < 0 ? LastProjectPage : page), pParent);
  if (!withApply) sheet.HideApply();
  return sheet.DoModal();
}
