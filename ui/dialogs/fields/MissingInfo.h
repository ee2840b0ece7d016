// CMissingInfo: before a submission, the fields the engines need that are still empty. The user
// fills them in on the project sheet from here; the dialog ends with OK by itself once none is
// left.
#pragma once
#include "foundation/core/NVList.h"
#include "framework/dialogs/Dialog.h"

class CZubrinDoc;

class CMissingInfo : public CDialog {
 public:
  CMissingInfo(CZubrinDoc* doc, const CNVList& missing, CWnd* pParent = nullptr);

  BOOL OnInitDialog() override;
  void OnOK() override;

  // How the project sheet is shown from here (tests answer for it); by default the sheet on
  // its first page without an Apply button, showing the listed fields whichever engines of the
  // current search term take part. Returns IDOK or IDCANCEL.
  using SheetRunner = INT_PTR (*)(CZubrinDoc* doc, CWnd* parent, const CNVList& missing);
  static void SetSheetRunner(SheetRunner runner);

  // How a field is named that an engine needs and the field table does not hold: no page of
  // the project can fill it in, and the words say so.
  static CString NotInProjectText(const char* key);
  // How the list names a missing field: its label on the project sheet, or the words above. The
  // log of an unattended run names the fields the same way.
  static CString FieldText(const char* key);

 protected:
  void OnFill();
  LRESULT OnHelpMessage(WPARAM, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  void RemoveFilled();

  CZubrinDoc* m_pDoc;
  CNVList m_missing;
};
