/*
 * A frame window that holds a view and control bars, and routes commands and status-bar prompts.
 * LoadFrame takes the title, icon, menu and accelerators from one resource id and calls Create.
 * The resulting WM_CREATE builds the view from the create context and lays out the bars.
 * InitialUpdateFrame then chooses the active view, sends the first update and shows the frame.
 * Layout and title work asked for in passing is kept in m_nIdleFlags and done on
 * WM_IDLEUPDATECMDUI. Menu tracking compares m_nIDTracking with m_nIDLastMessage, so the status
 * bar is rewritten only when the prompt id changes.
 */
#include "framework/frame/FrameWnd.h"

#include "framework/app/AfxResource.h"
#include "framework/docview/Document.h"
#include "framework/app/WinApp.h"
#include "framework/bars/ControlBar.h"
#include "framework/bars/StatusBar.h"
#include "framework/docview/View.h"

IMPLEMENT_DYNCREATE(CFrameWnd, CWnd)

BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_CLOSE()
  ON_WM_SIZE()
  ON_WM_SETFOCUS()
  ON_WM_ACTIVATE()
  ON_WM_INITMENUPOPUP()
  ON_WM_MENUSELECT()
  ON_WM_ENTERIDLE()
  ON_MESSAGE(WM_SETMESSAGESTRING, OnSetMessageString)
  ON_MESSAGE(WM_POPMESSAGESTRING, OnPopMessageString)
  ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
  ON_COMMAND_EX_RANGE(AFX_IDW_CONTROLBAR_FIRST, AFX_IDW_CONTROLBAR_LAST, OnBarCheck)
  ON_UPDATE_COMMAND_UI_RANGE(AFX_IDW_CONTROLBAR_FIRST, AFX_IDW_CONTROLBAR_LAST,
                             OnUpdateControlBarMenu)
END_MESSAGE_MAP()

const CRect CFrameWnd::rectDefault(CW_USEDEFAULT, CW_USEDEFAULT, 0, 0);

CFrameWnd::CFrameWnd() = default;

CFrameWnd::~CFrameWnd() {
  // Bars that outlive the frame object must not call back into it.
  for (POSITION pos = m_listControlBars.GetHeadPosition(); pos;) {
    auto* bar = static_cast<CControlBar*>(m_listControlBars.GetNext(pos));
    bar->m_pDockSite = nullptr;
  }
  // The accelerator table is the one LoadFrame loaded or one set before it; it goes with the
  // frame.
  if (m_hAccelTable) ::DestroyAcceleratorTable(m_hAccelTable);
}

BOOL CFrameWnd::PreCreateWindow(CREATESTRUCTA& cs) {
  // A default class is registered only when the caller names none.
  if (!cs.lpszClass) {
    cs.lpszClass = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW),
                                       reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
  }
  // The frame paints nothing itself: its children cover it.
  cs.style |= WS_CLIPCHILDREN;
  return CWnd::PreCreateWindow(cs);
}

BOOL CFrameWnd::Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle,
                       const RECT& rect, CWnd* pParentWnd, LPCSTR lpszMenuName, DWORD dwExStyle,
                       CCreateContext* pContext) {
  m_strTitle = lpszWindowName ? lpszWindowName : "";
  // The frame's own styles live apart: the low word of a window's style is its class's.
  m_dwFrameStyle = dwStyle & (FWS_ADDTOTITLE | FWS_PREFIXTITLE | FWS_SNAPTOBARS);
  dwStyle &= ~(FWS_ADDTOTITLE | FWS_PREFIXTITLE | FWS_SNAPTOBARS);
  HMENU hMenu = nullptr;
  if (lpszMenuName) {
    hMenu = ::LoadMenuA(AfxGetResourceHandle(), lpszMenuName);
    // A named menu that cannot be loaded fails the create before any window exists.
    if (!hMenu) return FALSE;
  }
  int cx = rect.right - rect.left, cy = rect.bottom - rect.top;
  // rectDefault is (CW_USEDEFAULT, CW_USEDEFAULT, 0, 0), so its size would otherwise come out as 0
  // minus CW_USEDEFAULT; a default position therefore also means a default size.
  if (rect.left == CW_USEDEFAULT) cx = cy = CW_USEDEFAULT;
  if (!CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, rect.left, rect.top, cx, cy,
                pParentWnd->GetSafeHwnd(), hMenu, pContext)) {
    // No window took the menu, so it is freed here.
    if (hMenu) ::DestroyMenu(hMenu);
    return FALSE;
  }
  return TRUE;
}

BOOL CFrameWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd,
                          CCreateContext* pContext) {
  m_nIDHelp = nIDResource;
  CString title;
  title.LoadString(nIDResource);
  int lineEnd = title.Find('\n');
  // Example: a resource string "Editor\nDocument" gives the title "Editor".
  if (lineEnd >= 0) title = title.Left(lineEnd);
  HINSTANCE res = AfxGetResourceHandle();
  HICON icon = ::LoadIconA(res, MAKEINTRESOURCEA(nIDResource));
  LPCSTR cls = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW),
                                   reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1), icon);
  // The menu is asked for only when a menu resource of that id exists, so a frame without one
  // still loads.
  LPCSTR menu = ::FindResourceA(res, MAKEINTRESOURCEA(nIDResource), RT_MENU)
                    ? MAKEINTRESOURCEA(nIDResource)
                    : nullptr;
  if (!Create(cls, title, dwDefaultStyle, rectDefault, pParentWnd, menu, 0, pContext))
    return FALSE;
  // A table set before LoadFrame is kept.
  if (!m_hAccelTable) m_hAccelTable = ::LoadAcceleratorsA(res, MAKEINTRESOURCEA(nIDResource));
  // Without a document the children get their first update now; with one, InitialUpdateFrame
  // gives it once the document is read.
  if (!pContext) SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE, TRUE);
  return TRUE;
}

int CFrameWnd::OnCreate(LPCREATESTRUCT lpcs) {
  if (CWnd::OnCreate(lpcs) == -1) return -1;
  auto* pContext = static_cast<CCreateContext*>(lpcs->lpCreateParams);
  // Returning -1 makes the system fail the window's creation.
  if (!OnCreateClient(lpcs, pContext)) return -1;
  RecalcLayout();
  return 0;
}

BOOL CFrameWnd::OnCreateClient(LPCREATESTRUCT, CCreateContext* pContext) {
  // Without a view class the frame is created with no view, which counts as success.
  if (pContext && pContext->m_pNewViewClass) return CreateView(pContext) != nullptr;
  return TRUE;
}

CWnd* CFrameWnd::CreateView(CCreateContext* pContext, UINT nID) {
  CObject* object = pContext->m_pNewViewClass->CreateObject();
  // An object that is not a window is deleted, and the caller gets null.
  if (!object || !object->IsKindOf(RUNTIME_CLASS(CWnd))) {
    delete object;
    return nullptr;
  }
  auto* pView = static_cast<CWnd*>(object);
  // The view starts with no size; the RecalcLayout at the end of OnCreate gives it its place.
  CRect rect(0, 0, 0, 0);
  if (!pView->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_BORDER, rect, this, nID,
                     pContext)) {
    // A window that failed cleaned up after itself (PostNcDestroy), whether it never came or
    // came and went: the object must not be touched again.
    return nullptr;
  }
  return pView;
}

void CFrameWnd::InitialUpdateFrame(CDocument* pDoc, BOOL bMakeVisible) {
  CView* pView = GetActiveView();
  if (!pView) {
    // With no active view yet, a CView in the first pane is made active, without notification,
    // before the update is sent.
    CWnd* pane = CWnd::FromHandlePermanent(::GetDlgItem(m_hWnd, AFX_IDW_PANE_FIRST));
    if (pane && pane->IsKindOf(RUNTIME_CLASS(CView))) {
      pView = static_cast<CView*>(pane);
      SetActiveView(pView, FALSE);
    }
  }
  SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE, TRUE);
  (void)pDoc;
  OnUpdateFrameTitle(TRUE);
  if (bMakeVisible) {
    CWinApp* app = AfxGetApp();
    int show = (app && app->m_pMainWnd == this) ? app->m_nCmdShow : SW_SHOW;
    // The main window uses the application's show state; SW_HIDE becomes SW_SHOW, so a frame asked
    // to be visible does not stay hidden.
    ShowWindow(show == SW_HIDE ? SW_SHOW : show);
    UpdateWindow();
    if (pView) pView->SetFocus();
  }
}

// The object deletes itself once its window is gone, so it must have been made with new and must
// not be used afterwards.
void CFrameWnd::PostNcDestroy() { delete this; }

void CFrameWnd::OnDestroy() {
  // The active view is cleared without notification before the children go away.
  SetActiveView(nullptr, FALSE);
  CWinApp* app = AfxGetApp();
  if (app && app->m_pMainWnd == this) {
    app->m_pMainWnd = nullptr;
    ::PostQuitMessage(0);
  }
  CWnd::OnDestroy();
}

void CFrameWnd::OnClose() {
  // A modified document is offered for saving; "Cancel" or a failed save keeps the frame.
  CDocument* pDoc = GetActiveDocument();
  if (pDoc && !pDoc->SaveModified()) return;
  DestroyWindow();
}

void CFrameWnd::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  // A minimized frame has no client area to lay out.
  if (nType != SIZE_MINIMIZED) RecalcLayout();
}

void CFrameWnd::OnSetFocus(CWnd* pOldWnd) {
  if (m_pViewActive && m_pViewActive->m_hWnd)
    m_pViewActive->SetFocus();
  else
    CWnd::OnSetFocus(pOldWnd);
}

void CFrameWnd::OnActivate(UINT nState, CWnd*, BOOL) {
  // Leaving: the active view notes its focused control while the focus is still there.
  // Coming back: the default handling gives the frame the focus, which OnSetFocus passes to
  // the active view, and the view to the control it noted.
  CView* pView = m_pViewActive && m_pViewActive->m_hWnd ? m_pViewActive : nullptr;
  if (pView && nState == WA_INACTIVE) pView->OnActivateFrame(nState, this);
  Default();
  // The view is told only if the default handling left it active.
  if (pView && nState != WA_INACTIVE && m_pViewActive == pView) pView->OnActivateFrame(nState, this);
}

void CFrameWnd::RecalcLayout(BOOL) {
  if (m_bInRecalcLayout) return;  // a bar resizing during layout must not start another
  m_bInRecalcLayout = TRUE;
  // The pending layout is being done now, so the idle pass need not repeat it.
  m_nIdleFlags &= ~(idleLayout | idleNotify);
  // Every child id from 0 to 0xFFFF is placed as a bar, and the pane gets the client area they
  // leave.
  RepositionBars(0, 0xFFFF, AFX_IDW_PANE_FIRST, reposDefault);
  m_bInRecalcLayout = FALSE;
}

void CFrameWnd::DelayRecalcLayout(BOOL bNotify) {
  // Requests add up and are carried out together by OnIdleUpdateCmdUI.
  m_nIdleFlags |= idleLayout | (bNotify ? idleNotify : 0);
}

void CFrameWnd::AddControlBar(CControlBar* pBar) {
  // A bar that is already listed is not added a second time.
  if (!m_listControlBars.Find(pBar)) m_listControlBars.AddTail(pBar);
}

void CFrameWnd::RemoveControlBar(CControlBar* pBar) {
  POSITION pos = m_listControlBars.Find(pBar);
  if (pos) m_listControlBars.RemoveAt(pos);
}

CControlBar* CFrameWnd::GetControlBar(UINT nID) {
  // Id 0 never matches, and a bar with no window is skipped.
  if (nID == 0) return nullptr;
  for (POSITION pos = m_listControlBars.GetHeadPosition(); pos;) {
    auto* bar = static_cast<CControlBar*>(m_listControlBars.GetNext(pos));
    if (bar->m_hWnd && static_cast<UINT>(bar->GetDlgCtrlID()) == nID) return bar;
  }
  return nullptr;
}

void CFrameWnd::ShowControlBar(CControlBar* pBar, BOOL bShow, BOOL bDelay) {
  if (!pBar) return;
  if (bDelay) {
    // The bar only records the change; the next idle layout shows or hides it.
    pBar->DelayShow(bShow);
    DelayRecalcLayout();
    return;
  }
  // Any delayed change still pending is dropped, so an idle pass cannot undo this immediate one.
  pBar->m_nStateFlags &= ~(CControlBar::delayHide | CControlBar::delayShow);
  pBar->SetWindowPos(nullptr, 0, 0, 0, 0,
                     SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE |
                         (bShow ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
  // A floating bar's small frame comes and goes with it.
  CWnd* pBarFrame = pBar->IsFloating() ? pBar->GetParentFrame() : nullptr;
  if (pBarFrame && pBarFrame != this) pBarFrame->ShowWindow(bShow ? SW_SHOWNOACTIVATE : SW_HIDE);
  RecalcLayout();
}

BOOL CFrameWnd::OnBarCheck(UINT nID) {
  CControlBar* bar = GetControlBar(nID);
  // FALSE lets routing go on to other handlers of the id when no bar has it.
  if (!bar) return FALSE;
  ShowControlBar(bar, !bar->IsVisible(), FALSE);
  return TRUE;
}

void CFrameWnd::OnUpdateControlBarMenu(CCmdUI* pCmdUI) {
  CControlBar* bar = GetControlBar(pCmdUI->m_nID);
  if (!bar) {
    // With no bar of that id, another handler may still update the item.
    pCmdUI->ContinueRouting();
    return;
  }
  pCmdUI->Enable(TRUE);
  pCmdUI->SetCheck(bar->IsVisible() ? 1 : 0);
}

LRESULT CFrameWnd::OnIdleUpdateCmdUI(WPARAM, LPARAM) {
  if (m_nIdleFlags & idleLayout) RecalcLayout((m_nIdleFlags & idleNotify) != 0);
  if (m_nIdleFlags & idleTitle) OnUpdateFrameTitle(TRUE);
  // RecalcLayout clears the layout flags itself; this clears the title flag and any flags left
  // over.
  m_nIdleFlags = 0;
  return 0;
}

void CFrameWnd::SetActiveView(CView* pViewNew, BOOL bNotify) {
  CView* pViewOld = m_pViewActive;
  if (pViewNew == pViewOld) return;
  // While the old view is told that it loses activation, the frame names no active view. The new
  // view is in place before it is told that it gains it.
  m_pViewActive = nullptr;
  if (pViewOld && bNotify) pViewOld->OnActivateView(FALSE, pViewNew, pViewOld);
  m_pViewActive = pViewNew;
  if (pViewNew && bNotify) pViewNew->OnActivateView(TRUE, pViewNew, pViewOld);
}

CDocument* CFrameWnd::GetActiveDocument() {
  return m_pViewActive ? m_pViewActive->GetDocument() : nullptr;
}

void CFrameWnd::OnUpdateFrameTitle(BOOL bAddToTitle) {
  if (!(m_dwFrameStyle & FWS_ADDTOTITLE)) return;
  CDocument* pDoc = GetActiveDocument();
  CString text = m_strTitle;
  // Example: frame title "Editor" and document title "Report" give "Editor - Report", or "Report -
  // Editor" with FWS_PREFIXTITLE.
  if (bAddToTitle && pDoc && !pDoc->GetTitle().IsEmpty()) {
    if (m_dwFrameStyle & FWS_PREFIXTITLE)
      text = pDoc->GetTitle() + " - " + m_strTitle;
    else
      text = m_strTitle + " - " + pDoc->GetTitle();
  }
  CString current;
  GetWindowText(current);
  // An unchanged title makes no SetWindowText call.
  if (current != text) SetWindowText(text);
}

BOOL CFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  // Commands are routed in order: the active view, then the frame's own map, then the application;
  // the first that handles one stops the search.
  if (m_pViewActive && m_pViewActive->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
  if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
  CWinApp* app = AfxGetApp();
  return app && app->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL CFrameWnd::PreTranslateMessage(MSG* pMsg) {
  // Only keyboard messages are tried against the accelerators, and a key that translates is
  // consumed.
  if (m_hAccelTable && pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST &&
      ::TranslateAcceleratorA(m_hWnd, m_hAccelTable, pMsg)) {
    return TRUE;
  }
  return CWnd::PreTranslateMessage(pMsg);
}

void CFrameWnd::OnInitMenuPopup(CMenu* pMenu, UINT, BOOL bSysMenu) {
  // The system menu is left to the default handling.
  if (bSysMenu) return;
  AfxUpdateMenuCmdUI(pMenu, this, m_bAutoMenuEnable);
}

CWnd* CFrameWnd::GetMessageBar() {
  // A child with the status-bar id is found only when a CWnd object is attached to it.
  return CWnd::FromHandlePermanent(::GetDlgItem(m_hWnd, AFX_IDW_STATUS_BAR));
}

void CFrameWnd::GetMessageString(UINT nID, CString& rMessage) const {
  rMessage.Empty();
  if (!rMessage.LoadString(nID)) return;
  int lineEnd = rMessage.Find('\n');
  // Only the first line is the prompt. Example: "Opens a file\nOpen" shows "Opens a file".
  if (lineEnd >= 0) rMessage = rMessage.Left(lineEnd);
}

// No tip is given here, so the status pane's tip is cleared.
void CFrameWnd::GetMessageTip(UINT, CString& rTip) const { rTip.Empty(); }

void CFrameWnd::SetMessageText(LPCSTR lpszText) {
  SendMessage(WM_SETMESSAGESTRING, 0, reinterpret_cast<LPARAM>(lpszText));
}

void CFrameWnd::SetMessageText(UINT nID) { SendMessage(WM_SETMESSAGESTRING, nID); }

// Every message shown passes here, so a tip never outlives the short text it belongs to.
void CFrameWnd::ShowMessageTip(CWnd* bar, UINT nID, const CString& shown) {
  auto* status =
      bar && bar->IsKindOf(RUNTIME_CLASS(CStatusBar)) ? static_cast<CStatusBar*>(bar) : nullptr;
  // Only a status bar with a separator pane gets a tip; any other message bar shows text alone.
  int pane = status ? status->CommandToIndex(ID_SEPARATOR) : -1;
  if (pane < 0) return;
  CString tip;
  if (nID) GetMessageTip(nID, tip);
  // A tip equal to the text already shown adds nothing, so it is cleared.
  status->SetPaneTip(pane, tip == shown ? CString() : tip);
}

LRESULT CFrameWnd::OnSetMessageString(WPARAM wParam, LPARAM lParam) {
  // The previous id is returned so a caller can restore it later through WM_POPMESSAGESTRING.
  UINT last = m_nIDLastMessage;
  CWnd* bar = GetMessageBar();
  if (bar) {
    CString text;
    if (lParam) {
      text = reinterpret_cast<LPCSTR>(lParam);
    } else if (wParam) {
      GetMessageString(static_cast<UINT>(wParam), text);
    }
    bar->SetWindowText(text);
    // Literal text is shown with id 0, so it never carries a tip.
    ShowMessageTip(bar, lParam ? 0 : static_cast<UINT>(wParam), text);
  }
  m_nIDLastMessage = static_cast<UINT>(wParam);
  m_nIDTracking = static_cast<UINT>(wParam);
  return last;
}

LRESULT CFrameWnd::OnPopMessageString(WPARAM wParam, LPARAM lParam) {
  if (wParam) return OnSetMessageString(wParam, lParam);
  // Popping with id 0 returns to the idle prompt.
  return OnSetMessageString(AFX_IDS_IDLEMESSAGE, 0);
}

void CFrameWnd::OnMenuSelect(UINT nItemID, UINT nFlags, HMENU hMenu) {
  // Flags of 0xFFFF with no menu handle mean the menu was closed.
  if (nFlags == 0xFFFF && !hMenu) {
    // The menu closed: back to the idle text.
    m_nIDTracking = AFX_IDS_IDLEMESSAGE;
  } else if (nItemID == 0 || (nFlags & (MF_SEPARATOR | MF_POPUP))) {
    m_nIDTracking = 0;  // nothing to say about separators and popups
  } else if (nItemID >= 0xF000 && nItemID < 0xF1F0) {
    // System commands map onto the framework's SC_ help strings.
    m_nIDTracking = 0xEF00 + ((nItemID - 0xF000) >> 4);
  } else {
    m_nIDTracking = nItemID;
  }
  // The prompt is sent only when the tracked id changes, not on every selection.
  if (m_nIDTracking != m_nIDLastMessage) SendMessage(WM_SETMESSAGESTRING, m_nIDTracking);
}

void CFrameWnd::OnEnterIdle(UINT nWhy, CWnd* pWho) {
  CWnd::OnEnterIdle(nWhy, pWho);
  // While a menu is up, idle time brings the shown prompt back in line with the tracked id.
  if (nWhy == MSGF_MENU && m_nIDTracking != m_nIDLastMessage)
    SendMessage(WM_SETMESSAGESTRING, m_nIDTracking);
}
