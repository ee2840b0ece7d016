/*
 * Implements the window side of a view. Creation joins the document named in the create context,
 * and destruction clears the frame's active view. The destructor leaves the document, and the
 * object deletes itself after its last window message. Painting goes to OnDraw, and a click that
 * activates makes the view the frame's active view. WM_INITIALUPDATE runs OnInitialUpdate, and
 * commands the window does not handle fall through to the document.
 */
#include "framework/docview/View.h"

#include "framework/docview/Document.h"
#include "framework/frame/FrameWnd.h"
#include "framework/wnd/WindowDc.h"

IMPLEMENT_DYNAMIC(CView, CWnd)

BEGIN_MESSAGE_MAP(CView, CWnd)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_PAINT()
  ON_WM_MOUSEACTIVATE()
  ON_MESSAGE(WM_INITIALUPDATE, OnInitialUpdateMessage)
END_MESSAGE_MAP()

CView::~CView() {
  // A view that never joined a document has m_pDocument null and skips this.
  if (m_pDocument) m_pDocument->RemoveView(this);
}

BOOL CView::PreCreateWindow(CREATESTRUCTA& cs) {
  if (!cs.lpszClass) {
    // With no class given, one is registered with double-click messages, the arrow cursor and the
    // system window colour as background; COLOR_WINDOW + 1 is how a system colour is passed where
    // a brush is expected.
    cs.lpszClass = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW),
                                       reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1));
  }
  return CWnd::PreCreateWindow(cs);
}

int CView::OnCreate(LPCREATESTRUCT lpcs) {
  if (CWnd::OnCreate(lpcs) == -1) return -1;
  auto* pContext = static_cast<CCreateContext*>(lpcs->lpCreateParams);
  // lpCreateParams is the CCreateContext passed to creation; without one, or without a current
  // document, the view stays unattached.
  if (pContext && pContext->m_pCurrentDoc) pContext->m_pCurrentDoc->AddView(this);
  return 0;
}

void CView::OnDestroy() {
  CFrameWnd* frame = GetParentFrame();
  // The frame drops this view as active before the window goes, so it keeps no pointer to a
  // destroyed view.
  if (frame && frame->GetActiveView() == this) frame->SetActiveView(nullptr, FALSE);
  CWnd::OnDestroy();
}

// The view object is owned by its window: after WM_NCDESTROY it deletes itself, and its destructor
// then leaves the document.
void CView::PostNcDestroy() { delete this; }

CFrameWnd* CView::GetParentFrame() const {
  CWnd* frame = CWnd::GetParentFrame();
  // Null when the parent frame is some other kind of window.
  return frame && frame->IsKindOf(RUNTIME_CLASS(CFrameWnd)) ? static_cast<CFrameWnd*>(frame)
                                                             : nullptr;
}

void CView::OnInitialUpdate() { OnUpdate(nullptr, 0, nullptr); }

void CView::OnUpdate(CView*, LPARAM, CObject*) {
  if (m_hWnd) Invalidate(TRUE);
}

void CView::OnDraw(CDC*) {}

void CView::OnActivateView(BOOL bActivate, CView* pActivateView, CView*) {
  // Takes the focus only when it becomes the active view and its frame is the active window, so
  // activating a view in a background frame does not pull the focus there.
  if (bActivate && pActivateView == this && m_hWnd && ::GetFocus() != m_hWnd) {
    CFrameWnd* frame = GetParentFrame();
    if (frame && ::GetActiveWindow() == frame->m_hWnd) SetFocus();
  }
}

void CView::OnActivateFrame(UINT, CFrameWnd*) {}

LRESULT CView::OnInitialUpdateMessage(WPARAM, LPARAM) {
  OnInitialUpdate();
  return 0;
}

int CView::OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message) {
  int result = CWnd::OnMouseActivate(pDesktopWnd, nHitTest, message);
  CFrameWnd* frame = GetParentFrame();
  // Only a click that activates makes the view the frame's active view.
  if (frame && result != MA_NOACTIVATE && result != MA_NOACTIVATEANDEAT)
    frame->SetActiveView(this);
  return result;
}

void CView::OnPaint() {
  CPaintDC dc(this);
  OnDraw(&dc);
}

BOOL CView::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
  // The document sees a command only after the view's own map declined it.
  return m_pDocument && m_pDocument->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}
