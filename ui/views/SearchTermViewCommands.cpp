// The search-term list's commands: add, edit, delete, clear, move, import, export and paste,
// their enabling, the context menu and the pane keys.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "app/services/AppServices.h"
#include "app/document/ZubrinDoc.h"
#include "app/run/RunCommands.h"
#include "app/run/UpdateBroadcast.h"
#include "engines/sets/EngineSet.h"
#include "framework/app/MessageBox.h"
#include "framework/dialogs/FileDialog.h"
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

// A term as the duplicate test compares it: without regard to capitals.
std::string TermKey(const CString& term) {
  CString key = term;
  key.MakeLower();
  return key.GetString();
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

// Tells the user how many texts one rule left out (the text's %1), with the rule's limit (%2).
void TellLeftOut(UINT messageId, int count, int limit = 0) {
  CString text = LoadResString(messageId);
  text.Replace("%1", std::to_string(count).c_str());
  text.Replace("%2", std::to_string(limit).c_str());
  AfxMessageBox(text, MB_OK | MB_ICONINFORMATION);
}

}  // namespace

// Adds texts as new active terms after the others, one at a time, with the list's redraw off
// meanwhile; once all are given, tells the user once of each kind of text left out. Terms past
// the limits would make a document that cannot be opened again.
class CTermAdder {
 public:
  explicit CTermAdder(CSearchTermView& view) : m_view(view), m_doc(view.GetDocument()) {
    m_view.SetRedraw(FALSE);
    // A term already in the list (or earlier in what is added) would only be checked twice;
    // the engines do not tell capitals from small letters, so neither does this test.
    for (POSITION pos = m_doc->m_manager.GetHeadPosition(); pos;)
      m_known.insert(TermKey(m_doc->m_manager.GetNext(pos)->m_name));
  }

  // One text: its leading blanks and trailing line ends and tabs go; an empty one or one
  // beginning with "#" is skipped. `flaw` says that the text is only the start of a longer one,
  // or that its line held a NUL: such a line is left out and counted, never cut where the NUL
  // was. False once the document holds the most terms: no more are added.
  bool Add(CString text, CTermLineSplitter::Flaw flaw = CTermLineSplitter::kWhole) {
    if (flaw == CTermLineSplitter::kHasNul) {
      ++m_withNul;
      return true;
    }
    text.TrimLeft();
    text.TrimRight("\r\n\t");
    if (text.IsEmpty() || text[0] == '#') return true;
    if (flaw == CTermLineSplitter::kTooLong ||
        text.GetLength() > CZubrinDoc::kMaxSearchTermLength) {
      ++m_tooLong;
      return true;
    }
    if (!m_known.insert(TermKey(text)).second) {
      ++m_duplicates;
      return true;
    }
    if (static_cast<UINT>(m_doc->m_manager.GetCount()) >= m_doc->MaxSearchTerms()) {
      m_tooMany = true;
      return false;
    }
    auto* set = new CEngineSet(&m_doc->m_database, 1, text);
    m_doc->m_manager.AddSet(set);
    CListCtrl& list = m_view.GetListCtrl();
    int row = list.GetItemCount();
    m_view.m_bFilling = TRUE;
    list.InsertItem(row, text);
    m_view.SetRow(row, set);
    m_view.m_bFilling = FALSE;
    m_view.MarkModified();
    return true;
  }

  void Finish() {
    m_view.SetRedraw(TRUE);
    m_view.Invalidate();
    if (m_duplicates > 0) TellLeftOut(IDS_TERMS_DUPLICATES_SKIPPED, m_duplicates);
    if (m_tooLong > 0)
      TellLeftOut(IDS_TERMS_TOO_LONG_SKIPPED, m_tooLong, CZubrinDoc::kMaxSearchTermLength);
    if (m_withNul > 0) TellLeftOut(IDS_TERMS_NUL_SKIPPED, m_withNul);
    if (m_tooMany) m_doc->TellLimit(IDS_TOO_MANY_TERMS, m_doc->MaxSearchTerms());
  }

  // Cuts the text into lines, each one a text to add, until the document holds the most terms.
  // The text may come in pieces; Finish ends it.
  class Lines : public CTermLineSplitter {
   public:
    explicit Lines(CTermAdder& adder)
        : CTermLineSplitter(CZubrinDoc::kMaxSearchTermLength,
                            [&adder](const std::string& line, Flaw flaw) {
                              return adder.Add(CString(line.c_str()), flaw);
                            }) {}
  };

 private:
  CSearchTermView& m_view;
  CZubrinDoc* m_doc;
  std::set<std::string> m_known;
  int m_duplicates = 0;
  int m_tooLong = 0;
  int m_withNul = 0;
  bool m_tooMany = false;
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
  CommitRename();
  if (static_cast<UINT>(doc->m_manager.GetCount()) >= doc->MaxSearchTerms()) {
    doc->TellLimit(IDS_TOO_MANY_TERMS, doc->MaxSearchTerms());
    return;
  }
  m_pBeforeAddSet = doc->m_currentSet;
  auto* set = new CEngineSet(&doc->m_database, 1, CString());
  doc->m_manager.AddSet(set);
  doc->m_currentSet = set;
  CListCtrl& list = GetListCtrl();
  int row = list.GetItemCount();
  m_bFilling = TRUE;
  list.InsertItem(row, "");
  SetRow(row, set);
  m_bFilling = FALSE;
  SelectRowQuietly(row);
  BroadcastUpdate(HINT_TERM_RENAMED, reinterpret_cast<LPARAM>(static_cast<CObject*>(this)));
  BroadcastUpdate(HINT_CURRENT_SET, reinterpret_cast<LPARAM>(static_cast<CObject*>(this)));
  MarkModified();
  m_pAddedSet = set;
  SetFocus();
  SendMessage(LVM_EDITLABELA, row, 0);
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
  CommitRename();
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
  CommitRename();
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
  adder.Finish();
  return true;
}

bool CSearchTermView::ExportTermsTo(const CString& path) {
  CZubrinDoc* doc = GetDocument();
  if (!doc) return false;
  CommitRename();
  if (PathExists(path)) {
    CString question;
    question.Format(LoadResString(IDS_TERMS_EXPORT_REPLACE), path.GetString());
    if (AfxMessageBox(question, MB_YESNO | MB_ICONQUESTION) != IDYES) return false;
  }
  CWaitCursor wait;
  // Written beside the target first, so that a failed write leaves an existing file whole.
  CString temporary = path + ".tmp";
  FILE* file = std::fopen(temporary, "wb");
  bool written = file != nullptr;
  for (POSITION pos = doc->m_manager.GetHeadPosition(); written && pos;) {
    CString line = doc->m_manager.GetNext(pos)->m_name + "\n";
    written = std::fwrite(line.GetString(), 1, line.GetLength(), file) ==
              static_cast<size_t>(line.GetLength());
  }
  if (file && std::fclose(file) != 0) written = false;
  if (written) written = ::MoveFileExA(temporary, path, MOVEFILE_REPLACE_EXISTING) != FALSE;
  if (!written) {
    ::DeleteFileA(temporary);
    TellFileFailure(IDS_TERMS_EXPORT_FAILED, path);
  }
  return written;
}

void CSearchTermView::OnTermImport() {
  if (!CanChangeTerms()) return;
  CommitRename();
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
  CommitRename();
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
  CommitRename();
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
