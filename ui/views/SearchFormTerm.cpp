// The search-term field renames the current term while the user types, so that the list shows
// the name as it is typed. Once the edit is done (the field loses the keyboard, or a command, a
// save or a run comes first) the typed name goes through the intake every new term goes
// through: trimmed, and refused when another term has it or it is too long, the term then
// getting its old name back.
#include "app/document/TermIntake.h"
#include "app/document/ZubrinDoc.h"
#include "app/run/UpdateBroadcast.h"
#include "engines/sets/EngineSet.h"
#include "framework/app/MessageBox.h"
#include "resources/resource.h"
#include "ui/Panes.h"
#include "ui/views/SearchForm.h"
#include "ui/views/SearchFormHints.h"
#include "ui/views/SearchTermView.h"

void CSearchForm::OnTermChange() {
  CZubrinDoc* doc = GetDocument();
  if (m_bUpdating || !doc || !doc->m_currentSet) return;
  // Another term became current while this one was being renamed: that rename ends first, and
  // this term's starts from its name as it is now.
  if (m_pEditSet != doc->m_currentSet) {
    if (m_pEditSet) FinishTermEdit(false);
    m_pEditSet = doc->m_currentSet;
    m_strNameBefore = m_pEditSet->m_name;
  }
  GetDlgItemText(IDC_FORM_SEARCH_TERM, m_strSearchTerm);
  doc->m_currentSet->m_name = m_strSearchTerm;
  doc->SetModifiedFlag(TRUE);
  BroadcastUpdate(HINT_TERM_RENAMED, reinterpret_cast<LPARAM>(static_cast<CObject*>(this)));
}

// A box now would take the keyboard in the middle of its move: the refusal is told once the move
// is over, unless a command, a save or a run tells it sooner.
void CSearchForm::OnTermKillFocus() { FinishTermEdit(false); }

void CSearchForm::EndTermEdit() { FinishTermEdit(true); }

void CSearchForm::FinishTermEdit(bool tellNow) {
  CEngineSet* set = m_pEditSet;
  m_pEditSet = nullptr;
  CZubrinDoc* doc = GetDocument();
  // A term that has left the document takes nothing; nor does one a run reads on its threads.
  if (set && doc && doc->m_manager.Find(set) && !doc->m_running) {
    const CString typed = set->m_name;
    set->m_name = m_strNameBefore;
    CTermIntake intake(*doc);
    if (!intake.Rename(set, typed)) m_strTermRefusal = intake.Report();
    if (set->m_name != typed) ShowRenamed(set);
  }
  if (tellNow)
    TellTermRefusal();
  else if (!m_strTermRefusal.IsEmpty() && m_hWnd)
    PostMessage(WM_FORM_TERM_TELL);
}

// The field and the term's row show the name the term kept. The row is written here rather
// than through the rename's hint: a click on another row may have moved the selection, which
// the list's handler of the hint follows, by the time the hint arrives.
void CSearchForm::ShowRenamed(CEngineSet* set) {
  CZubrinDoc* doc = GetDocument();
  if (set == doc->m_currentSet) {
    ShowCurrentTerm();
    BroadcastUpdate(HINT_TERM_RENAMED, reinterpret_cast<LPARAM>(static_cast<CObject*>(this)));
  }
  if (!g_pSearchTermView || !g_pSearchTermView->m_hWnd) return;
  const int row = g_pSearchTermView->FindSetRow(set);
  if (row >= 0) g_pSearchTermView->GetListCtrl().SetItemText(row, 0, set->m_name);
}

// The box the list's own rename uses; told once.
void CSearchForm::TellTermRefusal() {
  const CString text = m_strTermRefusal;
  m_strTermRefusal.Empty();
  if (!text.IsEmpty()) AfxMessageBox(text, MB_OK | MB_ICONINFORMATION);
}

LRESULT CSearchForm::OnTellTermRefusal(WPARAM, LPARAM) {
  TellTermRefusal();
  return 0;
}
