// The search-term list's commands: add, edit, delete, clear, move, import, export and paste,
// their enabling, the context menu and the pane keys.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/services/AppServices.h"
#include "app/document/TermIntake.h"
#include "app/document/ZubrinDoc.h"
#include "app/run/RunCommands.h"
#include "app/run/UpdateBroadcast.h"
#include "engines/sets/EngineSet.h"
#include "framework/app/MessageBox.h"
#include "framework/dialogs/FileDialog.h"
#include "framework/docview/SaveTarget.h"
#include "framework/gdi/WaitCursor.h"
#include "framework/wnd/CmdUI.h"
#include "framework/wnd/WindowDc.h"
#include "resources/resource.h"
#include "ui/Panes.h"
#include "ui/dialogs/ImportProperties.h"
#include "ui/views/SearchForm.h"
#include "ui/views/SearchFormHints.h"
#include "ui/views/SearchTermView.h"
#include "ui/views/TermLines.h"
#include "ui/views/ViewShared.h"

BEGIN_MESSAGE_MAP(CSearchTermView, CListViewEx)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_SIZE()
  ON_WM_CONTEXTMENU()
  ON_NOTIFY_REFLECT(LVN_ITEMCHANGING, OnItemChanging)
  ON_NOTIFY_REFLECT(LVN_ITEMCHANGED, OnItemChanged)
  ON_NOTIFY_REFLECT(LVN_BEGINLABELEDITA, OnBeginLabelEdit)
  ON_NOTIFY_REFLECT(LVN_ENDLABELEDITA, OnEndLabelEdit)
  ON_MESSAGE(WM_TERM_DROP_EMPTY, OnDropEmptyTerm)
  ON_MESSAGE(WM_TERM_TELL, OnTellTerms)
  ON_MESSAGE(WM_ZB_UPDATE, OnTermsBroadcast)
  ON_COMMAND(ID_TERM_ADD, OnTermAdd)
  ON_COMMAND(ID_TERM_EDIT, OnTermEdit)
  ON_COMMAND(ID_TERM_DELETE, OnTermDelete)
  ON_COMMAND(ID_TERM_CLEAR, OnTermClearAll)
  ON_COMMAND(ID_TERM_MOVE_UP, OnTermMoveUp)
  ON_COMMAND(ID_TERM_MOVE_DOWN, OnTermMoveDown)
  ON_COMMAND(ID_TERM_IMPORT, OnTermImport)
  ON_COMMAND(ID_TERM_EXPORT, OnTermExport)
  ON_COMMAND(ID_TERM_PASTE, OnTermPaste)
  ON_COMMAND(ID_TERM_IMPORT_PAGE, OnTermImportPage)
  ON_COMMAND(ID_NEXT_PANE_CMD, OnNextPane)
  ON_COMMAND(ID_PREV_PANE_CMD, OnPrevPane)
  ON_UPDATE_COMMAND_UI(ID_TERM_ADD, OnUpdateTermCommand)
  ON_UPDATE_COMMAND_UI(ID_TERM_EDIT, OnUpdateTermCommand)
  ON_UPDATE_COMMAND_UI(ID_TERM_IMPORT, OnUpdateTermCommand)
  ON_UPDATE_COMMAND_UI(ID_TERM_EXPORT, OnUpdateTermCommand)
  ON_UPDATE_COMMAND_UI(ID_TERM_IMPORT_PAGE, OnUpdateTermCommand)
  ON_UPDATE_COMMAND_UI(ID_TERM_DELETE, OnUpdateTermDelete)
  ON_UPDATE_COMMAND_UI(ID_TERM_CLEAR, OnUpdateTermDelete)
  ON_UPDATE_COMMAND_UI(ID_TERM_MOVE_UP, OnUpdateTermMoveUp)
  ON_UPDATE_COMMAND_UI(ID_TERM_MOVE_DOWN, OnUpdateTermMoveDown)
  ON_UPDATE_COMMAND_UI(ID_TERM_PASTE, OnUpdateTermPaste)
END_MESSAGE_MAP()

namespace {

const char kTextFilter[] = "Text File (*.txt)|*.txt|All Files (*.*)|*.*||";

void TellFileFailure(UINT messageId, const CString& path) {
  CString text;
  text.Format(LoadResString(messageId), path.GetString());
  AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
}

// The clipboard's text (CF_TEXT, open) into the lines, up to its end: its first NUL, or the end
// of its memory when a careless program left none. False once the lines asked for no more.
bool FeedClipboardText(CTermLineSplitter& lines) {
  HANDLE data = ::GetClipboardData(CF_TEXT);
  const char* chars = data ? static_cast<const char*>(::GlobalLock(data)) : nullptr;
  if (!chars) return true;
  const size_t size = ::GlobalSize(data);
  const size_t block = 64 * 1024;
  bool more = true;
  for (size_t at = 0; more && at < size;) {
    size_t piece = std::min(block, size - at);
    const void* nul = std::memchr(chars + at, '\0', piece);
    if (nul) piece = static_cast<size_t>(static_cast<const char*>(nul) - (chars + at));
    more = lines.Feed(chars + at, piece);
    if (nul) break;
    at += piece;
  }
  ::GlobalUnlock(data);
  return more;
}

}  // namespace

// Every command that adds terms goes through it: an open rename ends first, the document's
// intake decides what comes in (trimmed, no duplicates, within the bounds a save keeps), each
// term added gets its row with the list's redraw off meanwhile, and once all are given the user
// is told in one box what was left out and why.
class CTermAdder {
 public:
  explicit CTermAdder(CSearchTermView& view) : m_view(view), m_intake(Committed(view)) {
    m_view.SetRedraw(FALSE);
  }

  // One text: `flaw` says that it is only the start of a longer line, or that its line held a
  // NUL: such a line is left out and counted, never cut. False once the document is at a bound:
  // no more are added.
  bool Add(const CString& text, CTermLineSplitter::Flaw flaw = CTermLineSplitter::kWhole) {
    if (flaw == CTermLineSplitter::kHasNul) {
      m_intake.Count(CTermIntake::kWithNul);
      return true;
    }
    if (flaw == CTermLineSplitter::kTooLong) {
      // A comment stays a comment however long it is.
      const CString term = CTermIntake::Trimmed(text);
      if (!term.IsEmpty() && term[0] != '#') m_intake.Count(CTermIntake::kTooLong);
      return true;
    }
    const CTermIntake::Verdict verdict = m_intake.Offer(text);
    if (verdict == CTermIntake::kAdded) AddRow(m_intake.Added());
    return verdict != CTermIntake::kNoRoom;
  }

  // A new term without a name (the list's Add); null when there is no room for it.
  CEngineSet* AddUnnamed() {
    CEngineSet* set = m_intake.AddUnnamed();
    if (set) AddRow(set);
    return set;
  }

  CTermIntake& Intake() { return m_intake; }

  void Finish() {
    m_view.SetRedraw(TRUE);
    m_view.Invalidate();
    m_intake.Tell();
  }

  // Cuts the text into lines, each one a text to add, until the document is at a bound. The
  // text may come in pieces; Finish ends it.
  class Lines : public CTermLineSplitter {
   public:
    explicit Lines(CTermAdder& adder)
        : CTermLineSplitter(CZubrinDoc::kMaxSearchTermLength,
                            [&adder](const std::string& line, Flaw flaw) {
                              return adder.Add(CString(line.c_str()), flaw);
                            }) {}
  };

 private:
  static CZubrinDoc& Committed(CSearchTermView& view) {
    view.CommitRename();
    return *view.GetDocument();
  }

  void AddRow(CEngineSet* set) {
    CListCtrl& list = m_view.GetListCtrl();
    const int row = list.GetItemCount();
    m_view.m_bFilling = TRUE;
    list.InsertItem(row, set->m_name);
    m_view.SetRow(row, set);
    m_view.m_bFilling = FALSE;
    m_view.MarkModified();
  }

  CSearchTermView& m_view;
  CTermIntake m_intake;
};

// ---- enabling ----

void CSearchTermView::OnUpdateTermCommand(CCmdUI* pCmdUI) { pCmdUI->Enable(CanChangeTerms()); }

void CSearchTermView::OnUpdateTermDelete(CCmdUI* pCmdUI) {
  pCmdUI->Enable(CanChangeTerms() && GetListCtrl().GetItemCount() >= 2);
}

void CSearchTermView::OnUpdateTermMoveUp(CCmdUI* pCmdUI) {
  int row = SelectedRow();
  pCmdUI->Enable(CanChangeTerms() && GetListCtrl().GetItemCount() >= 2 && row > 0);
}

void CSearchTermView::OnUpdateTermMoveDown(CCmdUI* pCmdUI) {
  int row = SelectedRow();
  int count = GetListCtrl().GetItemCount();
  pCmdUI->Enable(CanChangeTerms() && count >= 2 && row >= 0 && row < count - 1);
}

void CSearchTermView::OnUpdateTermPaste(CCmdUI* pCmdUI) {
  pCmdUI->Enable(CanChangeTerms() && ::IsClipboardFormatAvailable(CF_TEXT));
}

// ---- add, edit, delete, clear ----

void CSearchTermView::OnTermAdd() {
  CZubrinDoc* doc = GetDocument();
  if (!CanChangeTerms()) return;
  CEngineSet* before = doc->m_currentSet;
  CTermAdder adder(*this);
  CEngineSet* set = adder.AddUnnamed();
  adder.Finish();
  if (!set) return;
  m_pBeforeAddSet = before;
  doc->m_currentSet = set;
  SelectRowQuietly(GetListCtrl().GetItemCount() - 1);
  BroadcastUpdate(HINT_TERM_RENAMED, reinterpret_cast<LPARAM>(static_cast<CObject*>(this)));
  BroadcastUpdate(HINT_CURRENT_SET, reinterpret_cast<LPARAM>(static_cast<CObject*>(this)));
  m_pAddedSet = set;
  SetFocus();
  SendMessage(LVM_EDITLABELA, GetListCtrl().GetItemCount() - 1, 0);
}

void CSearchTermView::OnTermEdit() {
  int row = SelectedRow();
  if (row < 0 || !CanChangeTerms()) return;
  SetFocus();
  SendMessage(LVM_EDITLABELA, row, 0);
}

void CSearchTermView::OnTermDelete() {
  int row = SelectedRow();
  if (row < 0 || !CanChangeTerms() || GetListCtrl().GetItemCount() < 2) return;
  CommitRename();
  ::MessageBeep(MB_ICONQUESTION);
  if (AfxMessageBox(IDS_TERMS_DELETE_ASK, MB_YESNO | MB_ICONQUESTION) != IDYES) return;
  RemoveRowSet(row);
}

void CSearchTermView::OnTermClearAll() {
  CZubrinDoc* doc = GetDocument();
  if (!CanChangeTerms() || GetListCtrl().GetItemCount() < 2) return;
  CommitRename();
  ::MessageBeep(MB_ICONQUESTION);
  if (AfxMessageBox(IDS_TERMS_CLEAR_ASK, MB_YESNO | MB_ICONQUESTION) != IDYES) return;
  doc->m_currentSet = doc->m_manager.CreateFirstSet(&doc->m_database);
  FillTerms();
  MarkModified();
  BroadcastUpdate(HINT_CURRENT_SET, reinterpret_cast<LPARAM>(static_cast<CObject*>(this)));
}

// ---- moving ----

void CSearchTermView::OnTermMoveUp() { MoveTerm(SelectedRow(), SelectedRow() - 1); }

void CSearchTermView::OnTermMoveDown() { MoveTerm(SelectedRow(), SelectedRow() + 1); }

// The term in row `from` trades places with its neighbour in row `to`, in the list and in the
// document's order of sets; it keeps its text, check box and set, and stays selected.
void CSearchTermView::MoveTerm(int from, int to) {
  CommitRename();
  CZubrinDoc* doc = GetDocument();
  CEngineSet* moving = GetRowSet(from);
  CEngineSet* other = GetRowSet(to);
  if (!CanChangeTerms() || !moving || !other || from < 0) return;
  if (to < from)
    doc->m_manager.MoveSet(other, moving);
  else
    doc->m_manager.MoveSet(moving, other);
  m_bFilling = TRUE;
  SetRow(from, other);
  SetRow(to, moving);
  m_bFilling = FALSE;
  SelectRowQuietly(to);
  MarkModified();
}

// ---- import, export, paste ----

void CSearchTermView::AddPendingTerms() {
  if (!GetDocument()) return;
  CTermAdder adder(*this);
  while (!m_pending.IsEmpty()) {
    if (!adder.Add(m_pending.RemoveHead())) m_pending.RemoveAll();
  }
  adder.Finish();
}

void CSearchTermView::AddTerms(const CStringList& texts) {
  if (!CanChangeTerms()) return;
  for (POSITION pos = texts.GetHeadPosition(); pos;) m_pending.AddTail(texts.GetNext(pos));
  AddPendingTerms();
}

bool CSearchTermView::ImportTermsFrom(const CString& path) {
  if (!CanChangeTerms()) return false;
  FILE* file = std::fopen(path, "rb");
  if (!file) {
    TellFileFailure(IDS_TERMS_IMPORT_FAILED, path);
    return false;
  }
  CWaitCursor wait;
  // Read a block at a time and added line by line: the reading stops once the document holds
  // the most terms, so the memory taken is bounded by that limit, not by the file.
  CTermAdder adder(*this);
  CTermAdder::Lines lines(adder);
  CTermFileText text(lines);
  std::vector<char> buffer(64 * 1024);
  size_t got;
  bool more = true;
  while (more && (got = std::fread(buffer.data(), 1, buffer.size(), file)) > 0)
    more = text.Feed(buffer.data(), got);
  std::fclose(file);
  if (more) text.Finish();
  if (text.UnmarkedUtf16()) adder.Intake().NoteUnmarkedUtf16();
  if (text.DroppedOddByte()) adder.Intake().Count(CTermIntake::kOddByte);
  adder.Finish();
  return true;
}

// The file the user named meets the check every save meets before the question whether to
// replace it (a read-only file is refused, not offered for replacing), and is written as a save
// is: beside it first, moved over it once complete.
bool CSearchTermView::ExportTermsTo(const CString& path) {
  CZubrinDoc* doc = GetDocument();
  if (!doc) return false;
  CommitRename();
  try {
    AfxCheckSaveTarget(path);
    if (PathExists(path)) {
      CString question;
      question.Format(LoadResString(IDS_TERMS_EXPORT_REPLACE), path.GetString());
      if (AfxMessageBox(question, MB_YESNO | MB_ICONQUESTION) != IDYES) return false;
    }
    CWaitCursor wait;
    AfxWriteUserFile(path, [doc](HANDLE file) {
      for (POSITION pos = doc->m_manager.GetHeadPosition(); pos;) {
        const CString line = doc->m_manager.GetNext(pos)->m_name + "\n";
        DWORD written = 0;
        if (!::WriteFile(file, line.GetString(), static_cast<DWORD>(line.GetLength()), &written,
                         nullptr) ||
            written != static_cast<DWORD>(line.GetLength()))
          return false;
      }
      return true;
    });
  } catch (const CFileException& e) {
    AfxMessageBox(AfxDescribeSaveFailure(path, e), MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  return true;
}

void CSearchTermView::OnTermImport() {
  if (!CanChangeTerms()) return;
  CString title = LoadResString(IDS_TERMS_IMPORT_TITLE);
  CFileDialog dialog(TRUE, nullptr, nullptr,
                     OFN_HIDEREADONLY | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST, kTextFilter, this);
  dialog.m_ofn.lpstrTitle = title;
  if (dialog.DoModal() == IDOK) ImportTermsFrom(dialog.GetPathName());
}

void CSearchTermView::OnTermExport() {
  if (!CanChangeTerms()) return;
  CommitRename();
  CString title = LoadResString(IDS_TERMS_EXPORT_TITLE);
  // The overwrite question is ours (ExportTermsTo), so the dialog does not ask it as well.
  CFileDialog dialog(FALSE, "txt", nullptr, OFN_HIDEREADONLY | OFN_PATHMUSTEXIST, kTextFilter,
                     this);
  dialog.m_ofn.lpstrTitle = title;
  if (dialog.DoModal() == IDOK) ExportTermsTo(dialog.GetPathName());
}

// The clipboard's text is read where it lies, a block at a time, and only as far as the terms
// it gives: a text of hundreds of megabytes is neither copied nor read past the most terms.
void CSearchTermView::OnTermPaste() {
  if (!CanChangeTerms()) return;
  if (!::OpenClipboard(m_hWnd)) return;
  CTermAdder adder(*this);
  CTermAdder::Lines lines(adder);
  const bool more = FeedClipboardText(lines);
  // The boxes that tell what was left out come once the clipboard is free again.
  ::CloseClipboard();
  if (more) lines.Finish();
  adder.Finish();
}

bool CSearchTermView::AddKeywordTerms(const CString& keywords) {
  if (!CanChangeTerms()) return false;
  if (keywords.IsEmpty()) {
    AfxMessageBox(IDS_IMPORT_NO_KEYWORDS, MB_OK | MB_ICONINFORMATION);
    return false;
  }
  const char delimiter = keywords.Find(',') >= 0 ? ',' : ' ';
  int start = 0;
  while (start <= keywords.GetLength()) {
    int end = keywords.Find(delimiter, start);
    if (end < 0) end = keywords.GetLength();
    CString piece = keywords.Mid(start, end - start);
    if (!piece.IsEmpty()) m_pending.AddTail(piece);
    start = end + 1;
  }
  AddPendingTerms();
  return true;
}

void CSearchTermView::OnTermImportPage() {
  if (!CanChangeTerms()) return;
  CImportProperties dialog(this);
  dialog.m_strCaption = LoadResString(IDS_IMPORT_TERMS_CAPTION);
  if (dialog.DoModal() == IDOK) AddKeywordTerms(dialog.m_strKeywords);
}

// ---- context menu and panes ----

void CSearchTermView::OnContextMenu(CWnd*, CPoint point) {
  TrackViewContextMenu(this, IDR_TERMS_POPUP, point.x, point.y);
}

void CSearchTermView::OnNextPane() {
  CWnd* engine = CWnd::FromHandlePermanent(g_hEngineViewWnd);
  ActivatePane(engine);
}

void CSearchTermView::OnPrevPane() { ActivatePane(g_pSearchForm); }
