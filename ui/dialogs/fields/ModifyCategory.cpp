/*
 * Lets the user pick a directory category by walking its tree. OnInitDialog clones the directory
 * engine, fetches the top level on the UI thread and attaches a CategoryNode to each tree item.
 * Selecting an item starts an idle-priority worker that fetches that item's children with its own
 * engine clone. The worker posts each child node, a done message and busy counts back through
 * g_dialog, so only the UI thread touches the tree. CategoryLock guards the list of running worker
 * ids and each node's loaded and selectable flags. OK or Cancel raises CategoryStop, which the
 * workers' socket callback polls in order to abort, and OnDestroy waits for every worker to leave
 * before it frees the nodes.
 */
#include "ui/dialogs/fields/ModifyCategory.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "app/settings/ProxySettings.h"
#include "app/document/ZubrinDoc.h"
#include "engines/db/EngineList.h"
#include "engines/db/SearchEngine.h"
#include "framework/threads/CriticalSection.h"
#include "framework/threads/WinThread.h"
#include "app/services/AppServices.h"
#include "framework/gdi/Rect.h"
#include "framework/gdi/WaitCursor.h"
#include "framework/wnd/MessageMap.h"
#include "resources/resource.h"
#include "ui/dialogs/fields/MissingInfo.h"
#include "ui/sheets/project/ProjectShared.h"

// Shared by the dialog and its workers (one category dialog at a time): the lock over the list
// of running workers and the nodes' flags, the list, and the stop flag the workers' sockets poll.
CCriticalSection* CategoryLock = nullptr;
// Thread ids of workers that have started and not yet ended. StartWorker adds each id before the
// thread runs, and each worker removes its own id as its last step, so StopWorkers can wait for
// this list to empty.
std::vector<DWORD> CategoryThreads;
// Set to 1 by OK, Cancel and StopWorkers, and reset to 0 by the next dialog's constructor. Readers
// use InterlockedCompareExchange with 0 and 0, which returns the value without changing it.
volatile LONG CategoryStop = 0;

namespace {

// The window that workers post to. It is set in OnInitDialog and cleared in OnDestroy, only after
// StopWorkers has found no worker listed.
HWND g_dialog = nullptr;
// Set by a worker that ends while another worker is still listed. The worker that then leaves the
// list empty posts WM_CATEGORY_DONE with wParam 0 and lParam 1 to repaint the tree, and clears
// this flag.
bool g_severalRan = false;
// Milliseconds that StopWorkers sleeps between looks at the worker list.
DWORD g_pollInterval = 250;

// What one worker needs, fixed when it starts. The profile and the engine name are copies, so the
// worker never reads the dialog's members.
struct CategoryWork {
  HTREEITEM item;
  CategoryNode* node;
  CNVList profile;
  CString group;
  CZubrinDoc* doc;
};

// Socket callback of a worker's engine: it aborts the socket once CategoryStop is raised, and
// returns true either way.
bool StopWhenAsked(CSock* sock, int, uintptr_t, uintptr_t) {
  if (::InterlockedCompareExchange(&CategoryStop, 0, 0)) sock->Abort();
  return true;
}

void Post(UINT message, WPARAM wParam, LPARAM lParam) { ::PostMessageA(g_dialog, message, wParam, lParam); }

// Fetches the level below work.node with a fresh engine clone. Only status 200 counts as fetched:
// the node's selectable flag is then taken from the directory's answer, and each child is posted
// as a new node. Busy-up is posted first and busy-down last, so the animation covers the whole
// fetch.
void ListChildren(CategoryWork& work) {
  Post(WM_CATEGORY_BUSY, 1, 0);
  std::unique_ptr<CSearchEngine> engine(
      work.doc->m_database.CloneEngine(CLibString(work.group.GetString())));
  if (engine) {
    ApplyProxySettings(*engine);
    engine->SetCallback(StopWhenAsked, 0);
    CNVList children;
    int32_t selectable = 0;
    engine->CategoryDrillDown(CLibString(work.node->value.GetString()), children, selectable,
                              work.profile);
    const bool fetched = engine->GetStatus() == 200;
    CategoryLock->Lock();
    // A level that did not come back is fetched again when its item is selected again.
    if (fetched)
      work.node->selectable = selectable != 0;
    else
      work.node->loaded = false;
    CategoryLock->Unlock();
    if (fetched) {
      children.ForEach([&](const CNVItem& child) {
        // Once stopping, the remaining children are dropped rather than posted.
        if (::InterlockedCompareExchange(&CategoryStop, 0, 0)) return;
        auto* node = new CategoryNode;
        node->name = child.m_name.c_str();
        node->value = child.m_value.c_str();
        // A posted node belongs to the window; when the post fails, it is deleted here instead.
        if (!::PostMessageA(g_dialog, WM_CATEGORY_CHILD, reinterpret_cast<WPARAM>(work.item),
                            reinterpret_cast<LPARAM>(node)))
          delete node;
      });
    }
  } else {
    // No engine of that name: the node is marked unloaded so a later selection tries again, and
    // only done and busy-down are posted.
    CategoryLock->Lock();
    work.node->loaded = false;
    CategoryLock->Unlock();
  }
  engine.reset();
  Post(WM_CATEGORY_DONE, reinterpret_cast<WPARAM>(work.item), 0);
  Post(WM_CATEGORY_BUSY, 0, 0);
}

// Thread entry; it owns the CategoryWork and frees it on return. Example with workers A and B: A
// ends first, sees two ids listed, sets g_severalRan and removes itself. B then finds the list
// empty with the flag set, posts the repaint once and clears the flag.
UINT CategoryWorker(LPVOID param) {
  std::unique_ptr<CategoryWork> work(static_cast<CategoryWork*>(param));
  // Tested and set in one step: two quick selections of one item fetch its level once.
  CategoryLock->Lock();
  const bool load = !work->node->loaded;
  work->node->loaded = true;
  CategoryLock->Unlock();
  if (load) ListChildren(*work);

  CategoryLock->Lock();
  if (CategoryThreads.size() > 1) g_severalRan = true;
  auto self = std::find(CategoryThreads.begin(), CategoryThreads.end(), ::GetCurrentThreadId());
  if (self != CategoryThreads.end()) CategoryThreads.erase(self);
  if (CategoryThreads.empty() && g_severalRan) {
    Post(WM_CATEGORY_DONE, 0, 1);
    g_severalRan = false;
  }
  CategoryLock->Unlock();
  return 0;
}

}  // namespace

namespace {
// Count of live CategoryNode objects. It is changed atomically because workers create nodes on
// their own threads.
volatile LONG g_liveNodes = 0;
}  // namespace

CategoryNode::CategoryNode() { ::InterlockedIncrement(&g_liveNodes); }
CategoryNode::~CategoryNode() { ::InterlockedDecrement(&g_liveNodes); }
long CategoryNode::LiveCount() { return ::InterlockedCompareExchange(&g_liveNodes, 0, 0); }

BEGIN_MESSAGE_MAP(CModifyCategory, CDialog)
  ON_MESSAGE(WM_CATEGORY_CHILD, OnChild)
  ON_MESSAGE(WM_CATEGORY_DONE, OnLevelDone)
  ON_MESSAGE(WM_CATEGORY_BUSY, OnBusy)
  ON_MESSAGE(WM_HELP, OnHelpMessage)
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CModifyCategory::CModifyCategory(CZubrinDoc* doc, const CNVList& profile, CWnd* pParent)
    : CDialog(IDD_MODIFY_CATEGORY, pParent), m_pDoc(doc), m_profile(profile) {
  // Created by the first dialog and kept for the rest of the process.
  if (!CategoryLock) CategoryLock = new CCriticalSection;
  ::InterlockedExchange(&CategoryStop, 0);
  m_busy = 0;
}

// The lock outlives the dialog: a worker of an earlier dialog may still be leaving it.
CModifyCategory::~CModifyCategory() { delete m_pEngine; }

// Number of worker ids listed now; 0 if no dialog has yet created the lock.
int CModifyCategory::RunningWorkers() {
  if (!CategoryLock) return 0;
  CategoryLock->Lock();
  int count = static_cast<int>(CategoryThreads.size());
  CategoryLock->Unlock();
  return count;
}

void CModifyCategory::SetStopPollInterval(DWORD milliseconds) { g_pollInterval = milliseconds; }

// An item's data is the node pointer set when the item was inserted. It reads 0 once FreeNodes has
// cleared it, and a null item gives null.
CategoryNode* CModifyCategory::NodeOf(const CTreeCtrl& tree, HTREEITEM item) {
  return item ? reinterpret_cast<CategoryNode*>(tree.GetItemData(item)) : nullptr;
}

// Blocks under a wait cursor while the top level loads. With no document or no engine of that
// name, the tree stays empty. OK starts enabled only if the top-level fetch reports the level as
// selectable.
BOOL CModifyCategory::OnInitDialog() {
  CDialog::OnInitDialog();
  CWaitCursor wait;
  g_dialog = m_hWnd;
  SetDlgItemText(IDC_NV_LABEL, m_strLabel);
  SetDlgItemText(IDC_NV_DESCRIPTION, m_strDescription);
  m_tree.SubclassDlgItem(IDC_CATEGORY_TREE, this);
  m_animation.SubclassDlgItem(IDC_NV_ANIMATION, this);
  if (m_pDoc) m_pEngine = m_pDoc->m_database.CloneEngine(CLibString(m_strGroup.GetString()));
  int32_t selectable = 0;
  if (m_pEngine) {
    ApplyProxySettings(*m_pEngine);
    CNVList top;
    m_pEngine->CategoryDrillDown(CLibString(), top, selectable, m_profile);
    top.ForEach([this](const CNVItem& entry) {
      auto* node = new CategoryNode;
      node->name = entry.m_name.c_str();
      node->value = entry.m_value.c_str();
      node->item = m_tree.InsertItem(node->name);
      m_tree.SetItemData(node->item, reinterpret_cast<DWORD_PTR>(node));
    });
  }
  GetDlgItem(IDOK)->EnableWindow(selectable != 0);
  ShowSignInNeeds();
  return TRUE;
}

// A directory that shows its categories to members only cannot be walked while its sign-in lacks
// a field: only the top level would show, and OK would stay grey for every category. The words
// below the tree name the fields as the box of missing fields names them.
void CModifyCategory::ShowSignInNeeds() {
  CNVList missing;
  // Leaves the note as the dialog template has it when there is no engine or no sign-in field is
  // missing.
  if (!m_pEngine || m_pEngine->FindMissingSignInFields(m_profile, missing) == 0) return;
  CString fields;
  missing.ForEach([&](const CNVItem& item) {
    if (!fields.IsEmpty()) fields += ", ";
    fields += CMissingInfo::FieldText(item.m_name.c_str());
  });
  CString text;
  // The labels are joined with ", ", for example two missing fields give "A, B".
  text.Format(LoadResString(IDS_CATEGORY_SIGNIN_FIELDS), static_cast<LPCSTR>(fields));
  CWnd* note = GetDlgItem(IDC_CATEGORY_SIGNIN);
  note->SetWindowText(text);
  // The tree gives up its lower part to the words.
  CRect noteRect, treeRect;
  note->GetWindowRect(&noteRect);
  m_tree.GetWindowRect(&treeRect);
  ScreenToClient(&noteRect);
  ScreenToClient(&treeRect);
  // Both rectangles are now in client coordinates; the tree's bottom moves to 4 units above the
  // note's top.
  treeRect.bottom = noteRect.top - 4;
  m_tree.MoveWindow(&treeRect);
  note->ShowWindow(SW_SHOW);
}

// Starts a worker on every selection, even for a loaded item; the worker then skips the fetch. The
// thread is created suspended so that its id is listed before it can run. A thread that finished
// before being listed would leave an id that nothing removes, and StopWorkers would wait on it
// forever.
void CModifyCategory::StartWorker(HTREEITEM item) {
  CategoryNode* node = NodeOf(m_tree, item);
  if (!node || !m_pDoc) return;
  auto* work = new CategoryWork{item, node, m_profile, m_strGroup, m_pDoc};
  CWinThread* thread = AfxBeginThread(CategoryWorker, work, THREAD_PRIORITY_IDLE, 0, CREATE_SUSPENDED);
  if (!thread) {
    delete work;
    return;
  }
  CategoryLock->Lock();
  CategoryThreads.push_back(thread->m_nThreadID);
  CategoryLock->Unlock();
  thread->ResumeThread();
}

// Reads the flag under the lock, because a worker may be writing it. Before the item's level
// arrives this gives false, and OnLevelDone calls this again.
void CModifyCategory::EnableOkFor(HTREEITEM item) {
  CategoryNode* node = NodeOf(m_tree, item);
  bool selectable = false;
  if (node) {
    CategoryLock->Lock();
    selectable = node->selectable;
    CategoryLock->Unlock();
  }
  GetDlgItem(IDOK)->EnableWindow(selectable);
}

void CModifyCategory::OnSelectionChanged() {
  HTREEITEM item = m_tree.GetSelectedItem();
  if (!item) return;
  StartWorker(item);
  EnableOkFor(item);
}

BOOL CModifyCategory::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  auto* hdr = reinterpret_cast<NMHDR*>(lParam);
  if (hdr->idFrom == IDC_CATEGORY_TREE && hdr->code == TVN_SELCHANGEDA) {
    OnSelectionChanged();
    *pResult = 0;
    return TRUE;
  }
  return CDialog::OnNotify(wParam, lParam, pResult);
}

// Puts a posted child under its parent item (wParam) and attaches the node. If the insert fails,
// the node is freed here, since no item holds it.
LRESULT CModifyCategory::OnChild(WPARAM wParam, LPARAM lParam) {
  auto* node = reinterpret_cast<CategoryNode*>(lParam);
  if (!node) return 0;
  node->item = m_tree.InsertItem(node->name, reinterpret_cast<HTREEITEM>(wParam));
  if (!node->item) {
    delete node;
    return 0;
  }
  m_tree.SetItemData(node->item, reinterpret_cast<DWORD_PTR>(node));
  return 0;
}

// OK is updated and the item expanded only if the finished item is still the selection; a level
// that arrives after the user moved on stays collapsed. wParam 0 with lParam 1 only repaints.
LRESULT CModifyCategory::OnLevelDone(WPARAM wParam, LPARAM lParam) {
  HTREEITEM item = reinterpret_cast<HTREEITEM>(wParam);
  if (item && item == m_tree.GetSelectedItem()) {
    EnableOkFor(item);
    m_tree.Expand(item, TVE_EXPAND);
    m_tree.EnsureVisible(item);
  }
  if (lParam == 1) m_tree.Invalidate();
  return 0;
}

// Counts overlapping busy periods. The animation starts at the first up and stops when the count
// returns to 0, and a down at 0 is ignored. For example, up, up, down leaves it playing, and the
// next down hides it.
LRESULT CModifyCategory::OnBusy(WPARAM wParam, LPARAM) {
  if (wParam == 1) {
    if (m_busy++ == 0) {
      m_animation.ShowWindow(SW_SHOW);
      m_animation.Open(IDR_FIELDS_CLIP);
      m_animation.Play(0, static_cast<UINT>(-1), static_cast<UINT>(-1));
    }
  } else if (m_busy > 0 && --m_busy == 0) {
    m_animation.Close();
    m_animation.ShowWindow(SW_HIDE);
  }
  return 0;
}

// Builds the value from the selection up to the root, putting each ancestor's value in front with
// a newline. For root R, child C and grandchild G it gives "R\nC\nG"; with no selection the value
// is empty.
void CModifyCategory::OnOK() {
  HTREEITEM item = m_tree.GetSelectedItem();
  CString value;
  for (HTREEITEM at = item; at; at = m_tree.GetParentItem(at)) {
    CategoryNode* node = NodeOf(m_tree, at);
    if (!node) continue;
    value = value.IsEmpty() ? node->value : node->value + "\n" + value;
  }
  m_strValue = value;
  ::InterlockedExchange(&CategoryStop, 1);
  CDialog::OnOK();
}

void CModifyCategory::OnCancel() {
  ::InterlockedExchange(&CategoryStop, 1);
  CDialog::OnCancel();
}

LRESULT CModifyCategory::OnHelpMessage(WPARAM, LPARAM lParam) {
  return projectui::AnswerContextHelp(lParam);
}

// Raises the stop flag, then returns only once every listed worker has removed itself, checking
// every g_pollInterval milliseconds.
void CModifyCategory::StopWorkers() {
  ::InterlockedExchange(&CategoryStop, 1);
  for (;;) {
    CategoryLock->Lock();
    bool idle = CategoryThreads.empty();
    CategoryLock->Unlock();
    if (idle) break;
    ::Sleep(g_pollInterval);
  }
}

// Frees the nodes of first and of its siblings, children before parents. Each item's data is
// cleared so a later NodeOf gives null.
void CModifyCategory::FreeNodes(HTREEITEM first) {
  for (HTREEITEM item = first; item; item = m_tree.GetNextSiblingItem(item)) {
    FreeNodes(m_tree.GetChildItem(item));
    delete NodeOf(m_tree, item);
    m_tree.SetItemData(item, 0);
  }
}

// The workers end before the nodes they write go; nodes they posted that were never taken are
// freed with the rest.
void CModifyCategory::OnDestroy() {
  StopWorkers();
  MSG msg;
  while (::PeekMessageA(&msg, m_hWnd, WM_CATEGORY_CHILD, WM_CATEGORY_CHILD, PM_REMOVE))
    delete reinterpret_cast<CategoryNode*>(msg.lParam);
  FreeNodes(m_tree.GetRootItem());
  g_dialog = nullptr;
  // Nulled so that the destructor's delete does not free it a second time.
  delete m_pEngine;
  m_pEngine = nullptr;
  CDialog::OnDestroy();
}
