// The engine list's commands: selection, check boxes, templates, select-by, sorting, the web
// pages of an engine, the reports of a double click, the context menu and the pane keys.
#include <atomic>

#include "app/services/AppPaths.h"
#include "app/services/AppServices.h"
#include "app/document/EngineCache.h"
#include "app/settings/SelectionTemplates.h"
#include "app/document/ZubrinDoc.h"
#include "app/run/RunCommands.h"
#include "app/run/UpdateBroadcast.h"
#include "engines/db/EnginePrototypes.h"
#include "engines/sets/EngineSet.h"
#include "engines/db/SearchEngine.h"
#include "foundation/os/UrlLink.h"
#include "framework/frame/FrameWnd.h"
#include "framework/gdi/Menu.h"
#include "framework/gdi/WaitCursor.h"
#include "framework/wnd/CmdUI.h"
#include "framework/wnd/WindowDc.h"
#include "resources/resource.h"
#include "toolkit/menus/TkMenuMnemonics.h"
#include "ui/MainFrame.h"
#include "ui/Panes.h"
#include "ui/dialogs/SelectBy.h"
#include "ui/sheets/options/SearchPropertySheet.h"
#include "ui/views/SearchEngineView.h"
#include "ui/views/SearchForm.h"
#include "ui/views/SearchTermView.h"
#include "ui/views/SortClass.h"
#include "ui/views/ViewShared.h"

// Create, destroy, size and broadcast messages go to handlers in SearchEngineView.cpp.
// ID_ENGINE_SELECT_BY shares OnUpdateSelectAll with select-all, so both items are greyed while a
// run is active.
BEGIN_MESSAGE_MAP(CSearchEngineView, CListViewEx)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_NCDESTROY()
  ON_WM_SIZE()
  ON_WM_CONTEXTMENU()
  ON_NOTIFY_REFLECT(NM_DBLCLK, OnDblClick)
  ON_NOTIFY_REFLECT(LVN_COLUMNCLICK, OnColumnClick)
  ON_MESSAGE(WM_ZB_UPDATE, OnEngineBroadcast)
  ON_COMMAND(ID_ENGINE_SELECT_ALL, OnSelectAll)
  ON_UPDATE_COMMAND_UI(ID_ENGINE_SELECT_ALL, OnUpdateSelectAll)
  ON_UPDATE_COMMAND_UI(ID_INDICATOR_SELECTED, OnUpdateSelectedPane)
  ON_COMMAND(ID_PREV_PANE_CMD, OnPrevPane)
  ON_COMMAND(ID_NEXT_PANE_CMD, OnNextPane)
  ON_COMMAND(ID_ENGINE_HOMEPAGE, OnOpenHomePage)
  ON_UPDATE_COMMAND_UI(ID_ENGINE_HOMEPAGE, OnUpdateOpenHomePage)
  ON_COMMAND(ID_ENGINE_ADDPAGE, OnOpenAddPage)
  ON_UPDATE_COMMAND_UI(ID_ENGINE_ADDPAGE, OnUpdateOpenAddPage)
  ON_COMMAND(ID_VIEW_RESULTS, OnResultsReport)
  ON_UPDATE_COMMAND_UI(ID_VIEW_RESULTS, OnUpdateResultsReport)
  ON_COMMAND(ID_ENGINE_ALL, OnCheckAllEngines)
  ON_COMMAND(ID_ENGINE_NONE, OnCheckNoEngines)
  ON_COMMAND(ID_ENGINE_SELECT_BY, OnSelectBy)
  ON_UPDATE_COMMAND_UI(ID_ENGINE_SELECT_BY, OnUpdateSelectAll)
  ON_COMMAND(ID_ENGINE_OPTIONS, OnEngineOptions)
END_MESSAGE_MAP()

namespace {

// The URL opener set for tests. Null means CUrlLink::Open is used. It is held atomically, so
// setting and reading it need no lock.
std::atomic<CSearchEngineView::UrlOpenFn> g_openUrl{nullptr};

// Calls the test opener when one is set, otherwise CUrlLink::Open, and passes its result back; the
// callers in this file ignore it.
BOOL OpenUrl(LPCSTR url) {
  CSearchEngineView::UrlOpenFn open = g_openUrl.load();
  return open ? open(url) : CUrlLink::Open(url);
}

// The resource string must take exactly one string argument, since only text is passed to Format.
CString Formatted(UINT formatId, const char* text) {
  CString result;
  result.Format(LoadResString(formatId), text);
  return result;
}

}  // namespace

// Passing null goes back to CUrlLink::Open.
void CSearchEngineView::SetUrlOpenFunction(UrlOpenFn open) { g_openUrl = open; }

// ---- selection ----

int CSearchEngineView::FirstSelectedRow() const {
  // Gives -1 when no row is selected, because a search from -1 starts at the first row.
  return GetListCtrl().GetNextItem(-1, LVNI_SELECTED);
}

// Rows are scanned top down, and the first row that is either selected or focused wins, so a
// focused but unselected row counts too. The result can still be null when that row has no engine.
CSearchEngine* CSearchEngineView::GetSelectedEngine() const {
  const CListCtrl& list = GetListCtrl();
  for (int row = 0, count = list.GetItemCount(); row < count; ++row)
    if (list.GetItemState(row, LVIS_SELECTED | LVIS_FOCUSED)) return GetRowEngine(row);
  return nullptr;
}

// With redraw off while every row is selected, the list paints once at the end rather than once
// per row.
void CSearchEngineView::OnSelectAll() {
  CWaitCursor wait;
  CListCtrl& list = GetListCtrl();
  SetRedraw(FALSE);
  for (int row = 0, count = list.GetItemCount(); row < count; ++row)
    list.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
  SetRedraw(TRUE);
  Invalidate();
}

void CSearchEngineView::OnUpdateSelectAll(CCmdUI* pCmdUI) { pCmdUI->Enable(!IsRunActive()); }

// The indicator's resource string is the format for the selected-row count, so with three rows
// selected the pane shows that string filled with 3.
void CSearchEngineView::OnUpdateSelectedPane(CCmdUI* pCmdUI) {
  CString text;
  text.Format(LoadResString(ID_INDICATOR_SELECTED), static_cast<int>(GetListCtrl().GetSelectedCount()));
  pCmdUI->SetText(text);
  CMainFrame::SetPaneText(ID_INDICATOR_SELECTED);
}

// ---- check boxes ----

void CSearchEngineView::SetEngineChecked(int row, BOOL flag, BOOL leaveBox) {
  // The flag is written to the database and through the document to the sets by engine name. Then
  // the row's cells are rewritten and the document is marked modified. Nothing changes when there
  // is no document or the row has no engine.
  CZubrinDoc* doc = GetDocument();
  CSearchEngine* engine = GetRowEngine(row);
  if (!doc || !engine) return;
  const CLibString name = engine->GetName();
  SetEngineEnabled(doc->m_database, name, flag ? 1 : 0);
  doc->SetEngineEnabledInAllSets(name, flag ? 1 : 0);
  UpdateRow(row, *engine);
  // When the control has already turned the box itself (space bar), it is left alone; otherwise
  // the box is set to match the flag.
  if (!leaveBox) SetCheck(row, flag);
  doc->SetModifiedFlag(TRUE);
}

void CSearchEngineView::OnCheckChanged(int item, BOOL checked, BOOL fromKeyboard) {
  // Neither a click nor the space bar changes an engine while a run reads the flags.
  if (IsRunActive()) return;
  CZubrinDoc* doc = GetDocument();
  CListCtrl& list = GetListCtrl();
  // A box of a selected row speaks for the whole selection; a row outside it for itself alone,
  // whether its box was clicked or turned by the space bar on the focused row.
  const bool selected = list.GetItemState(item, LVIS_SELECTED) != 0;
  // Only a selection of two or more rows spreads the change; a lone selected row takes the else
  // branch like any other row.
  if (selected && list.GetSelectedCount() > 1) {
    CWaitCursor wait;
    SetRedraw(FALSE);
    for (int row = list.GetNextItem(-1, LVNI_SELECTED); row != -1; row = list.GetNextItem(row, LVNI_SELECTED)) {
      // The control turns the box of the focused row itself on the space bar.
      const bool leave = fromKeyboard && row == item;
      SetEngineChecked(row, checked, leave);
    }
    SetRedraw(TRUE);
    Invalidate();
  } else {
    SetEngineChecked(item, checked, fromKeyboard);
  }
  // A hand-made change no longer matches any template, so the document's template index is
  // cleared.
  if (doc) doc->m_templateIndex = -1;
}

// Unlike the two command handlers below, CheckAll does not test for an active run itself; callers
// must.
void CSearchEngineView::CheckAll(BOOL flag) {
  CWaitCursor wait;
  SetRedraw(FALSE);
  for (int row = 0, count = GetListCtrl().GetItemCount(); row < count; ++row)
    SetEngineChecked(row, flag, FALSE);
  SetRedraw(TRUE);
  Invalidate();
  if (CZubrinDoc* doc = GetDocument()) doc->m_templateIndex = -1;
}

void CSearchEngineView::OnCheckAllEngines() {
  if (!IsRunActive()) CheckAll(TRUE);
}

void CSearchEngineView::OnCheckNoEngines() {
  if (!IsRunActive()) CheckAll(FALSE);
}

// ---- templates and select-by ----

void CSearchEngineView::ApplyTemplate(const CString& name) {
  // With no templates or an unknown name, engines is null and every row ends up unchecked. Rows
  // are matched by the text of their name column.
  NQSelectionTemplates* templates = GetSelectionTemplates();
  const NQSelectionTemplates::EngineNames* engines = templates ? templates->Find(name.GetString()) : nullptr;
  CWaitCursor wait;
  SetRedraw(FALSE);
  for (int row = 0, count = GetListCtrl().GetItemCount(); row < count; ++row) {
    std::string engine = GetListCtrl().GetItemText(row, kColName).GetString();
    SetEngineChecked(row, engines && engines->count(engine) ? TRUE : FALSE, FALSE);
  }
  // Checked engines are moved to the top. Because this goes through SortColumn, the name column's
  // remembered order also moves on.
  SortColumn(kColName, CSortClass::kCheckedFirst);
  SetRedraw(TRUE);
  SelectRow(0);
  Invalidate();
}

// The named template is replaced or added with the names of the ticked rows; with none ticked, it
// is stored empty. A failed Save still leaves it in memory.
bool CSearchEngineView::CollectTemplate(const CString& name) {
  NQSelectionTemplates* templates = GetSelectionTemplates();
  if (!templates) return false;
  NQSelectionTemplates::EngineNames checked;
  for (int row = 0, count = GetListCtrl().GetItemCount(); row < count; ++row)
    if (GetCheck(row)) checked.insert(GetListCtrl().GetItemText(row, kColName).GetString());
  templates->Templates()[name.GetString()] = checked;
  return templates->Save(GetTemplatesFilePath().GetString());
}

bool CSearchEngineView::HasCheckedEngines() {
  for (int row = 0, count = GetListCtrl().GetItemCount(); row < count; ++row)
    if (GetCheck(row)) return true;
  return false;
}

void CSearchEngineView::SelectByCriteria(const CString& category, const CString& column1,
                                         const CString& column2, const CString& column3, int mode) {
  CListCtrl& list = GetListCtrl();
  // With every criterion empty, nothing matches, so in mode 0 every row is unchecked.
  const bool anyCriterion = !category.IsEmpty() || !column1.IsEmpty() || !column2.IsEmpty() ||
                            !column3.IsEmpty();
  CWaitCursor wait;
  SetRedraw(FALSE);
  for (int row = 0, count = list.GetItemCount(); row < count; ++row) {
    CSearchEngine* engine = GetRowEngine(row);
    if (!engine) continue;
    // In any mode other than 0, ticked rows are skipped and stay ticked; only unticked rows can
    // gain a tick.
    if (mode != 0 && GetCheck(row)) continue;
    bool match = anyCriterion;
    // Each non-empty criterion must hold. The category is compared with the engine's own category,
    // the other three with the country, language and mark texts the row shows. For example,
    // column1 "France" alone ticks only rows whose country cell reads exactly that.
    if (match && !category.IsEmpty()) match = category == engine->GetCategory().c_str();
    if (match && !column1.IsEmpty()) match = column1 == list.GetItemText(row, kColCountry);
    if (match && !column2.IsEmpty()) match = column2 == list.GetItemText(row, kColLanguage);
    if (match && !column3.IsEmpty()) match = column3 == list.GetItemText(row, kColMark);
    SetEngineChecked(row, match, FALSE);
  }
  SortColumn(kColName, CSortClass::kCheckedFirst);
  SetRedraw(TRUE);
  if (CZubrinDoc* doc = GetDocument()) doc->m_templateIndex = -1;
  SelectRow(0);
  Invalidate();
}

void CSearchEngineView::OnSelectBy() {
  if (IsRunActive()) return;
  // The dialog offers the texts collected on the first fill. Cancel leaves every box as it was.
  CSelectBy dialog(m_categories, m_column1Texts, m_column2Texts, m_column3Texts, this);
  if (dialog.DoModal() != IDOK) return;
  SelectByCriteria(dialog.m_strCategory, dialog.m_strColumn1, dialog.m_strColumn2,
                   dialog.m_strColumn3, dialog.m_nMode);
}

// The options sheet on its column page, where the list's columns are set up.
void CSearchEngineView::OnEngineOptions() {
  if (IsRunActive()) return;
  CSearchPropertySheet sheet(CSearchPropertySheet::ConfigureColumns, GetParentFrame());
  sheet.DoModal();
}

// ---- sorting ----

void CSearchEngineView::SortColumn(int column, int order) {
  // Columns outside the enumeration, such as a stray header index, are ignored.
  if (column < 0 || column >= kColumnCount) return;
  int kind = CSortClass::kText;
  // Submission counts, ranks, page and position sort as numbers and the submission date as a date;
  // the other columns sort as text.
  if (column == kColSubmissions || column == kColPrevious || column == kColRank ||
      column == kColPage || column == kColPosition)
    kind = CSortClass::kNumber;
  else if (column == kColSubmitted)
    kind = CSortClass::kDate;
  // -1 takes the remembered order (a header click); an explicit order is stored before sorting.
  if (order == -1)
    order = m_sortOrders[column];
  else
    m_sortOrders[column] = order;
  {
    CSortClass sorter(&GetListCtrl(), column, kind);
    sorter.Sort(order);
  }
  // The next click gets a new order: the name column cycles through 0, 1 and 2, and the others
  // swap 0 and 1. After a name sort with order 2, the next click uses 0; any other column sorted
  // with 1 or 2 returns to 0.
  if (column == kColName)
    m_sortOrders[column] = (order + 1) % 3;
  else
    m_sortOrders[column] = order == 0 ? 1 : 0;
}

void CSearchEngineView::OnColumnClick(NMHDR* pNMHDR, LRESULT* pResult) {
  *pResult = 0;
  // iSubItem is the clicked column, and -1 makes a repeated click move to the next remembered
  // order.
  SortColumn(reinterpret_cast<NMLISTVIEW*>(pNMHDR)->iSubItem, -1);
}

// ---- pages, reports, menu, panes ----

void CSearchEngineView::OnOpenHomePage() {
  // Without a selected or focused row, nothing opens.
  if (CSearchEngine* engine = GetSelectedEngine()) OpenUrl(engine->GetHomePage().c_str());
}

void CSearchEngineView::OnUpdateOpenHomePage(CCmdUI* pCmdUI) {
  CSearchEngine* engine = GetSelectedEngine();
  // The item stays enabled without an engine as well; it then reads as "no selection", and the
  // command does nothing.
  pCmdUI->Enable(TRUE);
  // The engine's name is a name, not a menu text: an ampersand in it is no letter of the item.
  pCmdUI->SetText(engine ? Formatted(IDS_ENGINE_OPEN_HOME,
                                     TkMenuTextOfName(engine->GetName().c_str()))
                         : LoadResString(IDS_ENGINE_NO_SELECTION));
}

void CSearchEngineView::OnOpenAddPage() {
  CSearchEngine* engine = GetSelectedEngine();
  // An engine with an empty add page opens nothing; the update handler greys the item in that
  // case.
  if (engine && engine->GetAddPage().GetLength()) OpenUrl(engine->GetAddPage().c_str());
}

void CSearchEngineView::OnUpdateOpenAddPage(CCmdUI* pCmdUI) {
  CSearchEngine* engine = GetSelectedEngine();
  // Without an engine, the item is greyed and its text is left as it was.
  if (!engine) {
    pCmdUI->Enable(FALSE);
    return;
  }
  const bool hasAddPage = engine->GetAddPage().GetLength() > 0;
  pCmdUI->SetText(Formatted(hasAddPage ? IDS_ENGINE_OPEN_ADD_PAGE : IDS_ENGINE_NO_ADD_PAGE,
                            TkMenuTextOfName(engine->GetName().c_str())));
  pCmdUI->Enable(hasAddPage);
}

BOOL CSearchEngineView::OnCmdMsg(UINT nID, int nCode, void* pExtra,
                                 AFX_CMDHANDLERINFO* pHandlerInfo) {
  // Returning FALSE tells MFC's routing that this view did not handle the command, so the search
  // moves on to the frame's own handler.
  if (m_bForwardingToFrame) return FALSE;
  return CListViewEx::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

namespace {
// Sets the flag for the time of a hand-over to the frame.
class ForwardingScope {
 public:
  // The old value is kept and put back on destruction, so a nested hand-over leaves the flag as it
  // found it, and the flag is reset even when the scope is left by an exception.
  explicit ForwardingScope(bool& flag) : m_flag(flag), m_old(flag) { m_flag = true; }
  ~ForwardingScope() { m_flag = m_old; }
  ForwardingScope(const ForwardingScope&) = delete;
  ForwardingScope& operator=(const ForwardingScope&) = delete;

 private:
  bool& m_flag;
  bool m_old;
};
}  // namespace

// SendMessage runs the frame's handler before returning, so the whole hand-over happens inside the
// scope, where this view declines the command.
void CSearchEngineView::SendToFrame(UINT command) {
  CWnd* frame = GetParentFrame();
  ForwardingScope scope(m_bForwardingToFrame);
  if (frame) frame->SendMessage(WM_COMMAND, command, 0);
}

void CSearchEngineView::OnResultsReport() { SendToFrame(ID_VIEW_RESULTS); }

void CSearchEngineView::OnUpdateResultsReport(CCmdUI* pCmdUI) {
  CWnd* frame = GetParentFrame();
  ForwardingScope scope(m_bForwardingToFrame);
  // The frame is asked for the item's state directly. If no frame handler answers, the item is
  // greyed. The scope keeps the frame from passing the request back to this handler.
  if (!frame || !frame->OnCmdMsg(ID_VIEW_RESULTS, CN_UPDATE_COMMAND_UI, pCmdUI, nullptr))
    pCmdUI->Enable(FALSE);
}

void CSearchEngineView::OnDblClick(NMHDR*, LRESULT* pResult) {
  *pResult = 0;
  // A negative key state means the key is down. Ctrl wins over Shift. Shift goes through this
  // view's own routing to OnOpenHomePage; a plain double click asks the frame for the detail
  // report.
  if (::GetKeyState(VK_CONTROL) < 0)
    SendToFrame(ID_VIEW_RESULTS);
  else if (::GetKeyState(VK_SHIFT) < 0)
    SendMessage(WM_COMMAND, ID_ENGINE_HOMEPAGE, 0);
  else
    SendToFrame(ID_VIEW_DETAIL);
}

void CSearchEngineView::OnContextMenu(CWnd*, CPoint point) {
  TrackViewContextMenu(this, IDR_ENGINES_POPUP, point.x, point.y);
}

void CSearchEngineView::OnPrevPane() {
  // Moves to the terms view when it is shown, otherwise to the search form.
  CWnd* terms = g_pSearchTermView;
  ActivatePane(IsPaneShown(terms) ? terms : static_cast<CWnd*>(g_pSearchForm));
}

// The next pane is always the search form.
void CSearchEngineView::OnNextPane() { ActivatePane(g_pSearchForm); }
