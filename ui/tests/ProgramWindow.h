// The main window as ZBPro opens it, for the tests of the whole window: the program's
// application object with the document template of the frame, the search form and the document,
// a new document, and the frame shown at 900 x 650.
#pragma once
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/document/ZubrinDoc.h"
#include "app/program/ZubrinApp.h"
#include "app/tests/AppTestSupport.h"
#include "engines/sets/EngineSet.h"
#include "framework/docview/DocTemplate.h"
#include "resources/resource.h"
#include "tests/support/RealInput.h"
#include "ui/MainFrame.h"
#include "ui/Panes.h"

namespace uitest {

// Opens the window with the given hooks of the application (the frame and view classes are the
// program's); the frame, or null when none opened.
inline CMainFrame* OpenProgramWindow(std::unique_ptr<CZubrinApp>& app,
                                     ZubrinAppWindows windows = {}) {
  windows.frameClass = RUNTIME_CLASS(CMainFrame);
  windows.viewClass = SearchFormClass();
  app = std::make_unique<CZubrinApp>(windows);
  app->AddDocTemplate(new CSingleDocTemplate(IDR_MAINFRAME, RUNTIME_CLASS(CZubrinDoc),
                                             RUNTIME_CLASS(CMainFrame), SearchFormClass()));
  app->OnFileNew();
  auto* frame = dynamic_cast<CMainFrame*>(app->m_pMainWnd);
  if (frame) frame->SetWindowPos(nullptr, 0, 0, 900, 650, SWP_NOZORDER | SWP_SHOWWINDOW);
  return frame;
}

// A fixture whose tests drive the open window through real input: the window, its document
// with a site and the given search terms (the first one current), made the active window by a
// click on its caption.
class ProgramWindowTest : public ::testing::Test {
 protected:
  // engines.dat of the test's folder holds the engines given as its sections.
  void OpenWith(const std::string& engines, const std::vector<const char*>& terms) {
    ASSERT_TRUE(language_.Loaded()) << "ZBResENU.dll is not beside the test";
    apptest::WriteBytes(folder_.File("engines.dat"), engines);
    SetEngineDataFolder(folder_.Path().c_str());
    frame_ = OpenProgramWindow(app_);
    ASSERT_NE(frame_, nullptr);
    hFrame_ = frame_->m_hWnd;
    CZubrinDoc* doc = Doc();
    ASSERT_NE(doc, nullptr);
    doc->m_siteUrl = "http://www.zb-testsite.com/";
    doc->m_currentSet = nullptr;
    doc->m_manager.RemoveAll();
    for (const char* term : terms) {
      auto* set = new CEngineSet(&doc->m_database, 1, CString(term));
      doc->m_manager.AddSet(set);
      if (!doc->m_currentSet) doc->m_currentSet = set;
    }
    doc->UpdateAllViews(nullptr, 110);  // the form and the lists show the document
  }
  // Makes the window the active one by a click on its caption.
  void Activate() {
    zbtest::MouseClickAt(zbtest::CaptionPointOf(hFrame_));
    ASSERT_TRUE(Pump([this] { return ::GetForegroundWindow() == hFrame_; }))
        << "the main window did not become the active window";
  }

  CZubrinDoc* Doc() {
    return frame_ ? dynamic_cast<CZubrinDoc*>(frame_->GetActiveDocument()) : nullptr;
  }
  // Closes the window without a question about its changes, the document's run windows let go
  // first, and ends the application object.
  void CloseProgramWindow() {
    if (::IsWindow(hFrame_)) {
      if (CZubrinDoc* doc = Doc()) {
        doc->SetRunViews(nullptr);
        doc->SetModifiedFlag(FALSE);
      }
      ::DestroyWindow(hFrame_);
    }
    app_.reset();
  }
  // The program's own route for each message: PreTranslateMessage (accelerators, the bars'
  // tips), then the window.
  bool Pump(const std::function<bool()>& done, DWORD timeoutMs = 5000) {
    return zbtest::PumpUntil(done, timeoutMs,
                             [this](MSG* msg) { return app_->PreTranslateMessage(msg) != FALSE; });
  }
  void PumpFor(DWORD ms) { Pump(nullptr, ms); }
  HWND FormField(int id) { return ::GetDlgItem(frame_->GetSearchFormPane()->m_hWnd, id); }
  HWND Terms() { return frame_->GetSearchTermPane()->m_hWnd; }
  HWND Engines() { return frame_->GetEngineViewPane()->m_hWnd; }
  // A click on the window (a list: on its first row), until it has the keyboard.
  void ClickInto(HWND wnd) {
    POINT at = zbtest::CentreOf(wnd);
    char cls[32] = {};
    ::GetClassNameA(wnd, cls, sizeof cls);
    if (std::string(cls) == WC_LISTVIEWA) {
      RECT row = {LVIR_LABEL, 0, 0, 0};
      ::SendMessageA(wnd, LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&row));
      at = {(row.left + row.right) / 2, (row.top + row.bottom) / 2};
      ::ClientToScreen(wnd, &at);
    }
    zbtest::MouseClickAt(at);
    ASSERT_TRUE(Pump([wnd] { return ::GetFocus() == wnd; })) << "no keyboard after the click";
  }
  // Before a key meant for wnd: the main window active and wnd holding the keyboard. Another
  // program's window that took the activation since (one that opened on the same display) gets
  // it back by the user's way, a click on the caption and one into wnd; the key itself is never
  // sent again.
  void KeyboardInto(HWND wnd) {
    if (::GetForegroundWindow() == hFrame_ && ::GetFocus() == wnd) return;
    Activate();
    if (::testing::Test::HasFatalFailure()) return;
    ClickInto(wnd);
  }
  // Where the keys went, for a test whose key did nothing.
  std::string KeyboardWords() {
    return ::GetForegroundWindow() == hFrame_ ? " (the main window is active)"
                                              : " (another window is active)";
  }

  // The status bar's message pane: its text, whether it shows the whole of it, its tip.
  std::string StatusText() { return frame_->GetStatusBar()->GetPaneText(0).GetString(); }
  // Whether the message pane shows the whole of its text, in the bar's own font.
  bool StatusFitsPane() {
    CStatusBar* bar = frame_->GetStatusBar();
    CRect pane;
    bar->GetItemRect(0, &pane);
    HDC dc = ::GetDC(bar->m_hWnd);
    HGDIOBJ old = ::SelectObject(dc, reinterpret_cast<HGDIOBJ>(bar->SendMessage(WM_GETFONT)));
    const std::string text = StatusText();
    SIZE extent = {};
    ::GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &extent);
    ::SelectObject(dc, old);
    ::ReleaseDC(bar->m_hWnd, dc);
    return extent.cx < pane.Width();
  }
  // The whole text the message pane's tip holds, read from the status bar's tooltip control;
  // empty when the pane has no tip. The tool must lie over the pane as it is now.
  std::string MessageTip() {
    CStatusBar* bar = frame_->GetStatusBar();
    HWND tips = bar->GetPaneTipWnd();
    if (!tips) return "";
    char text[1024] = {};
    TOOLINFOA tool = {};
    tool.cbSize = sizeof tool;
    tool.lpszText = text;
    for (int i = 0; ::SendMessageA(tips, TTM_ENUMTOOLSA, i, reinterpret_cast<LPARAM>(&tool)); ++i) {
      if (tool.hwnd != bar->m_hWnd || tool.uId != 0) continue;
      CRect pane;
      bar->GetItemRect(0, &pane);
      EXPECT_EQ(CRect(tool.rect), pane) << "the tip's tool is not over the message pane";
      // The text as the control gives it to whoever asks; the wide form, since the narrow one
      // stops at 80 bytes.
      TTTOOLINFOW asked = {};
      asked.cbSize = sizeof asked;
      asked.hwnd = tool.hwnd;
      asked.uId = tool.uId;
      wchar_t wide[1024] = {};
      asked.lpszText = wide;
      ::SendMessageW(tips, TTM_GETTEXTW, 1024, reinterpret_cast<LPARAM>(&asked));
      ::WideCharToMultiByte(CP_ACP, 0, wide, -1, text, sizeof text, nullptr, nullptr);
      return text;
    }
    return "";
  }

  apptest::LanguageModuleScope language_;
  apptest::TempFolder folder_;
  std::unique_ptr<CZubrinApp> app_;
  CMainFrame* frame_ = nullptr;
  HWND hFrame_ = nullptr;
};

}  // namespace uitest
