// The browse edit, its button and the in-place editor on real windows: where the button goes and
// how it follows the edit, what each kind sets up up to the point where the system's dialog or
// menu would take over (a seam answers in its place), and how the in-place editor ends.
#include <gtest/gtest.h>
#include <windows.h>

#include <windows.h>

#include <commdlg.h>

#include <string>
#include <vector>

#include "framework/app/AfxResource.h"
#include "framework/dialogs/FileDialog.h"
#include "framework/tests/wnd/WndTestSupport.h"
#include "resources/ids/ToolkitWidgetsIds.h"
#include "toolkit/dialogs/TkBrowseFolderDlg.h"
#include "toolkit/tests/widgets/WidgetsTestIds.h"
#include "toolkit/widgets/TkBrowseBtn.h"
#include "toolkit/widgets/TkBrowseEdit.h"
#include "toolkit/widgets/TkItemEdit.h"

namespace {

struct Command {
  UINT id, code;
  HWND from;
  std::string text;  // the caller's string when the command came
};

// The edit's parent: records the in-place editor's notifications and passes every command on
// (the button's click is reflected to it from here).
class Host : public CWnd {
 public:
  // Only the in-place editor's committed and cancelled codes are recorded, with the watched
  // string's value at the moment the notification arrives.
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    UINT code = HIWORD(wParam);
    if (code == TKN_ITEMEDIT_COMMITTED || code == TKN_ITEMEDIT_CANCELLED)
      commands.push_back({LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam),
                        watched ? watched->GetString() : ""});
    // Passing the command on lets the base class reflect the button's click back to the edit.
    return CWnd::OnCommand(wParam, lParam);
  }
  std::vector<Command> commands;
  CString* watched = nullptr;
};

// Answers in place of the folder dialog, the file dialog and the popup menu, noting what each
// was given.
class SeamEdit : public CTkBrowseEdit {
 public:
  // Cancel by default, so a seam left unset changes nothing.
  INT_PTR answer = IDCANCEL;
  std::string choice;
  // Counts the seam calls of every kind, so a test can show that none ran.
  int runs = 0;
  // folder dialog
  std::string folderStart, folderTitle;
  HWND folderOwner = nullptr;
  // file dialog
  CFileDialog* fileDialog = nullptr;
  DWORD fileFlags = 0, fileStructSize = 0;
  std::string fileDefExt, fileFilterFirst;
  CWnd* fileParent = nullptr;
  // popup menu
  UINT menuFirstId = 0, menuFlags = 0;
  CPoint menuPoint;
  HWND menuOwner = nullptr;
  CRect menuExclude;
  BOOL buttonPushedDuringMenu = FALSE;

 protected:
  INT_PTR RunFolderDialog(CTkBrowseFolderDlg& dialog) override {
    ++runs;
    folderStart = dialog.m_szPath;
    folderTitle = dialog.m_bi.lpszTitle ? dialog.m_bi.lpszTitle : "";
    folderOwner = dialog.m_bi.hwndOwner;
    // The folder is copied into the dialog only when the answer is OK, which is what lets the
    // cancelled case keep the typed text.
    if (answer == IDOK) lstrcpynA(dialog.m_szPath, choice.c_str(), MAX_PATH);
    return answer;
  }
  INT_PTR RunFileDialog(CFileDialog& dialog) override {
    ++runs;
    fileDialog = &dialog;
    fileFlags = dialog.m_ofn.Flags;
    fileStructSize = dialog.m_ofn.lStructSize;
    fileDefExt = dialog.m_ofn.lpstrDefExt ? dialog.m_ofn.lpstrDefExt : "";
    fileFilterFirst = dialog.m_ofn.lpstrFilter ? dialog.m_ofn.lpstrFilter : "";
    fileParent = dialog.m_pParentWnd;
    // Bounded by the dialog's own buffer size, nMaxFile.
    if (answer == IDOK) lstrcpynA(dialog.m_ofn.lpstrFile, choice.c_str(), dialog.m_ofn.nMaxFile);
    return answer;
  }
  void RunPopupMenu(HMENU hPopup, UINT nFlags, CPoint pt, HWND hOwner,
                    const CRect& rectExclude) override {
    ++runs;
    menuFirstId = ::GetMenuItemID(hPopup, 0);
    menuFlags = nFlags;
    menuPoint = pt;
    menuOwner = hOwner;
    menuExclude = rectExclude;
    // Read while the menu call is in progress, to show the button is held down for as long as the
    // menu is open.
    buttonPushedDuringMenu = (GetBrowseButton()->GetState() & BST_PUSHED) != 0;
  }
};

class BrowseEditTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // A static local, so the module is loaded once and SetUp can assert on it for every test.
    static HINSTANCE language = AfxLoadResourceModule("ZBResENU.dll");
    s_language = language;
  }
  void SetUp() override {
    ASSERT_NE(s_language, nullptr) << "ZBResENU.dll beside the test";
    AfxSetResourceHandle(s_language);
    // A visible popup host of 500 x 300 at the screen's origin, parent of every control the tests
    // create.
    ASSERT_TRUE(m_host.CreateEx(0, AfxRegisterWndClass(0), "host", WS_POPUP | WS_VISIBLE, 0, 0,
                                500, 300, nullptr, nullptr));
  }
  void TearDown() override {
    if (m_host.m_hWnd) m_host.DestroyWindow();
    // Runs the messages the controls posted before the host went away, so nothing carries over
    // into the next test.
    PumpPending();
  }
  // A browse edit of 200 x 22 at (10, 10), its style set right after creation as the search
  // form does, and the posted creation of the button handled.
  void MakeEdit(SeamEdit& edit, UINT style, UINT menuId = 0, int popup = 0) {
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL | WS_TABSTOP,
                            CRect(10, 10, 210, 32), &m_host, 7004));
    edit.SetBrowseStyle(style, menuId, popup);
    // The button is created through a posted message, so it exists only after this pumps the
    // queue.
    PumpPending();
  }
  // The window's rectangle in the host's client coordinates, the system in which the tests gave
  // the positions.
  CRect InHost(HWND wnd) {
    CRect rect;
    ::GetWindowRect(wnd, &rect);
    m_host.ScreenToClient(&rect);
    return rect;
  }
  void Click(SeamEdit& edit) {
    // Sends the host the click the button would send, so it takes the same reflected path to the
    // edit.
    HWND button = edit.GetBrowseButton()->m_hWnd;
    m_host.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_TK_BROWSE_BUTTON, BN_CLICKED),
                       reinterpret_cast<LPARAM>(button));
  }
  static std::string Text(CWnd& wnd) {
    CString text;
    wnd.GetWindowText(text);
    return text.GetString();
  }
  static HINSTANCE s_language;
  Host m_host;
};
HINSTANCE BrowseEditTest::s_language = nullptr;

TEST_F(BrowseEditTest, TheButtonTakesItsRoomFromTheEditByTheKind) {
  // The edge width is the gap between the edit and its button.
  const int gap = ::GetSystemMetrics(SM_CXEDGE);
  struct Case {
    UINT style;
    bool button;
    const char* text;
  } const cases[] = {
      {0, false, nullptr},           // no kind: no button, the edit keeps its width
      {3, false, nullptr},           // not a kind either
      {TKBROWSE_FOLDER, true, "..."},
      {TKBROWSE_FILE, true, "..."},
      {TKBROWSE_POPUPMENU, true, ""},  // an arrow, no text
      {TKBROWSE_POPUPMENU | 0x100, true, ""},  // the kind is the low three bits
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.style);
    SeamEdit edit;
    MakeEdit(edit, c.style);
    CRect rect = InHost(edit.m_hWnd);
    // The button is found as a child of the host under its own id, not as a child of the edit.
    HWND button = ::GetDlgItem(m_host.m_hWnd, IDC_TK_BROWSE_BUTTON);
    if (!c.button) {
      EXPECT_EQ(edit.GetBrowseButton(), nullptr);
      EXPECT_EQ(button, nullptr);
      EXPECT_EQ(rect, CRect(10, 10, 210, 32));
      continue;
    }
    ASSERT_NE(edit.GetBrowseButton(), nullptr);
    ASSERT_EQ(button, edit.GetBrowseButton()->m_hWnd);
    EXPECT_EQ(edit.GetBrowseButton()->GetBrowseStyle(), c.style);
    // The button takes 18 pixels at the edit's right end and the edit shrinks by 18 plus the gap;
    // with a gap of 2 the edit ends at 190 and the button covers 192 to 210.
    EXPECT_EQ(rect, CRect(10, 10, 210 - 18 - gap, 32));
    EXPECT_EQ(InHost(button), CRect(210 - 18, 10, 210, 32));
    EXPECT_NE(::GetWindowLongPtrA(button, GWL_STYLE) & BS_OWNERDRAW, 0);
    // The button comes straight after the edit in the window order, so tabbing reaches it next.
    EXPECT_EQ(::GetWindow(edit.m_hWnd, GW_HWNDNEXT), button) << "next after the edit";
    char text[16] = "?";
    ::GetWindowTextA(button, text, sizeof text);
    EXPECT_STREQ(text, c.text);
    if (c.style & TKBROWSE_POPUPMENU) {
      EXPECT_NE(edit.GetBrowseButton()->GetArrowIcon(), nullptr);
    }
    edit.DestroyWindow();
    // Destroying the edit destroys its button too, which is a child of the host, not of the edit.
    EXPECT_FALSE(::IsWindow(button)) << "the edit's button goes with it";
  }
}

TEST_F(BrowseEditTest, TheButtonFollowsTheEditsPlaceSizeStateAndVisibility) {
  const int gap = ::GetSystemMetrics(SM_CXEDGE);
  SeamEdit edit;
  MakeEdit(edit, TKBROWSE_FOLDER);
  HWND button = edit.GetBrowseButton()->m_hWnd;
  struct Case {
    CRect given;
  } const cases[] = {{CRect(20, 40, 170, 64)}, {CRect(0, 0, 300, 20)}, {CRect(50, 100, 90, 130)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.given.left);
    edit.MoveWindow(&c.given);
    CRect rect = InHost(edit.m_hWnd), btn = InHost(button);
    EXPECT_EQ(rect.Width() + gap + btn.Width(), c.given.Width()) << "together as wide as given";
    EXPECT_EQ(btn.right, c.given.right);
    EXPECT_EQ(btn.top, c.given.top);
    EXPECT_EQ(btn.Height(), c.given.Height());
  }
  // A move alone keeps the widths.
  edit.SetWindowPos(nullptr, 5, 5, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  EXPECT_EQ(InHost(edit.m_hWnd).Width(), 40 - 18 - gap);
  EXPECT_EQ(InHost(button).left, InHost(edit.m_hWnd).right + gap);

  // Enabling, disabling, hiding and showing the edit pass to the button in the same call.
  edit.EnableWindow(FALSE);
  EXPECT_FALSE(::IsWindowEnabled(button));
  edit.EnableWindow(TRUE);
  EXPECT_TRUE(::IsWindowEnabled(button));
  edit.ShowWindow(SW_HIDE);
  EXPECT_FALSE(::IsWindowVisible(button));
  edit.ShowWindow(SW_SHOW);
  EXPECT_TRUE(::IsWindowVisible(button));
}

TEST_F(BrowseEditTest, TheFolderKindStartsAtTheTypedFolderAndTakesOnlyAChosenOne) {
  struct Case {
    const char* name;
    INT_PTR answer;
    const char* choice;
    const char* after;
  } const cases[] = {
      {"cancelled", IDCANCEL, "", "C:\\windows"},
      {"chosen", IDOK, "C:\\temp", "C:\\temp"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SeamEdit edit;
    MakeEdit(edit, TKBROWSE_FOLDER);
    // The typed text is the folder the dialog starts at.
    edit.SetWindowText("C:\\windows");
    edit.answer = c.answer;
    edit.choice = c.choice;
    Click(edit);
    EXPECT_EQ(edit.runs, 1);
    EXPECT_EQ(edit.folderStart, "C:\\windows");
    EXPECT_EQ(edit.folderTitle, "Choose a Folder");
    EXPECT_EQ(edit.folderOwner, m_host.m_hWnd) << "the edit's parent owns the dialog";
    EXPECT_EQ(Text(edit), c.after);
    int start = -1, end = -1;
    edit.GetSel(start, end);
    // The whole resulting text is selected whether or not the folder changed.
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, static_cast<int>(strlen(c.after))) << "the whole text selected";
    edit.DestroyWindow();
  }
}

TEST_F(BrowseEditTest, TheFileKindSetsUpItsDialogOrRunsTheOwnersOwn) {
  SeamEdit edit;
  MakeEdit(edit, TKBROWSE_FILE);
  edit.SetWindowText("old.txt");
  edit.answer = IDCANCEL;
  Click(edit);
  ASSERT_EQ(edit.runs, 1);
  // Without any setter the dialog gets these flags at least, and takes txt as its default
  // extension.
  const DWORD wanted = OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_HIDEREADONLY;
  EXPECT_EQ(edit.fileFlags & wanted, wanted);
  EXPECT_EQ(edit.fileDefExt, "txt");
  EXPECT_EQ(edit.fileFilterFirst, "Text Files (*.txt)") << "the filter's first entry";
  EXPECT_EQ(edit.fileParent, &edit) << "the edit is the dialog's parent once its button exists";
  EXPECT_EQ(edit.fileStructSize, sizeof(OPENFILENAMEA)) << "the newer record on this system";
  EXPECT_EQ(Text(edit), "old.txt");

  edit.answer = IDOK;
  edit.choice = "C:\\data\\new.csv";
  edit.SetDefaultExt("csv");
  // The flags replace the earlier ones rather than adding to them, so OFN_FILEMUSTEXIST is gone
  // below.
  edit.SetFileDialogFlags(OFN_EXPLORER);
  Click(edit);
  EXPECT_EQ(edit.fileDefExt, "csv");
  EXPECT_EQ(edit.fileFlags & OFN_FILEMUSTEXIST, 0u);
  EXPECT_EQ(Text(edit), "C:\\data\\new.csv");

  // The owner's own dialog is run as it is.
  CFileDialog own(FALSE, nullptr, nullptr, OFN_HIDEREADONLY, nullptr, &m_host);
  // The owner's dialog goes through the same seam, and the answer is still IDOK, so the choice is
  // written into that dialog's buffer.
  edit.SetCustomFileDialog(&own);
  edit.choice = "D:\\own.dat";
  Click(edit);
  EXPECT_EQ(edit.fileDialog, &own);
  EXPECT_EQ(Text(edit), "D:\\own.dat");
}

TEST_F(BrowseEditTest, ThePopupKindDropsTheMenusPopupDownBelowTheButton) {
  // The menu comes from the resource module; this one is the test's own.
  AfxSetResourceHandle(::GetModuleHandleA(nullptr));
  SeamEdit edit;
  // A popup index of 1 picks the menu's second popup; indices start at 0.
  MakeEdit(edit, TKBROWSE_POPUPMENU, IDR_TEST_BROWSE_MENU, 1);
  Click(edit);
  ASSERT_EQ(edit.runs, 1);
  EXPECT_EQ(edit.menuFirstId, static_cast<UINT>(ID_TEST_SECOND_FIRST)) << "the second popup";
  // Below the button, right edges together, as a drop-down list; above it without room below.
  EXPECT_EQ(edit.menuFlags, static_cast<UINT>(TPM_VERTICAL | TPM_RIGHTALIGN | TPM_TOPALIGN));
  CRect button;
  edit.GetBrowseButton()->GetWindowRect(&button);
  // The point and the excluded rectangle are in screen coordinates: the button's bottom-right
  // corner and its whole rectangle.
  EXPECT_EQ(edit.menuPoint, CPoint(button.right, button.bottom));
  EXPECT_EQ(edit.menuExclude, button);
  EXPECT_EQ(edit.menuOwner, m_host.m_hWnd) << "the first ancestor that is not a child";
  EXPECT_TRUE(edit.buttonPushedDuringMenu);
  EXPECT_EQ(edit.GetBrowseButton()->GetState() & BST_PUSHED, 0u) << "released afterwards";

  // A popup index the menu lacks drops nothing.
  SeamEdit none;
  // The menu has no popup at index 5, so the click shows nothing and the seam never runs.
  MakeEdit(none, TKBROWSE_POPUPMENU, IDR_TEST_BROWSE_MENU, 5);
  Click(none);
  EXPECT_EQ(none.runs, 0);
}

// --- the in-place editor ---

class CountedItemEdit : public CTkItemEdit {
 public:
  // The last base argument is TRUE, which makes the editor delete itself once its window is gone,
  // as the final test shows; the pointer counts the deletions.
  CountedItemEdit(CWnd* parent, const CRect& rect, CString* text, UINT style, int* deleted)
      : CTkItemEdit(parent, rect, text, style, TRUE), m_deleted(deleted) {}
  ~CountedItemEdit() override { ++*m_deleted; }

 private:
  int* m_deleted;
};

TEST_F(BrowseEditTest, ReturnCommitsAndEscapeCancelsHoweverTheKeyArrives) {
  struct Case {
    const char* name;
    UINT message, key;
    // Posted keys go through the thread's message loop as real key presses do; sent ones reach the
    // window procedure directly.
    bool posted;  // through the message loop rather than straight to the window
    bool committed;
  } const cases[] = {
      {"Return as a character", WM_CHAR, VK_RETURN, false, true},
      {"Return pressed", WM_KEYDOWN, VK_RETURN, false, true},
      {"Return released", WM_KEYUP, VK_RETURN, false, true},
      {"Return pressed, from the queue", WM_KEYDOWN, VK_RETURN, true, true},
      {"Escape as a character", WM_CHAR, VK_ESCAPE, false, false},
      {"Escape pressed", WM_KEYDOWN, VK_ESCAPE, false, false},
      {"Escape pressed, from the queue", WM_KEYDOWN, VK_ESCAPE, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CString text = "before";
    m_host.watched = &text;
    m_host.commands.clear();
    // FALSE: a stack editor that must not delete itself; it closes its own window.
    CTkItemEdit editor(&m_host, CRect(5, 5, 105, 25), &text, 0, FALSE);
    ASSERT_NE(editor.m_hWnd, nullptr);
    EXPECT_EQ(editor.GetDlgCtrlID(), IDC_TK_ITEM_EDIT);
    EXPECT_EQ(Text(editor), "before");
    EXPECT_EQ(::GetFocus(), editor.m_hWnd);
    int start = -1, end = -1;
    editor.GetSel(start, end);
    // The length of "before" is 6, so a selection that long is the whole text.
    EXPECT_EQ(end - start, 6) << "all selected";
    editor.SetWindowText("after");
    HWND hEditor = editor.m_hWnd;
    if (c.posted)
      editor.PostMessage(c.message, c.key, 1);
    else
      editor.SendMessage(c.message, c.key, 1);
    // Runs the posted key and the close that the editor posts after it ends.
    PumpPending();
    ASSERT_EQ(m_host.commands.size(), 1u);
    const Command& cmd = m_host.commands[0];
    EXPECT_EQ(cmd.id, static_cast<UINT>(IDC_TK_ITEM_EDIT));
    EXPECT_EQ(cmd.from, hEditor);
    EXPECT_EQ(cmd.code, c.committed ? TKN_ITEMEDIT_COMMITTED : TKN_ITEMEDIT_CANCELLED);
    // On commit the string is updated before the owner is told, so the owner already reads the new
    // text; on cancel it still reads the old one.
    EXPECT_EQ(cmd.text, c.committed ? "after" : "before") << "the text as the owner heard";
    EXPECT_EQ(text.GetString(), std::string(c.committed ? "after" : "before"));
    EXPECT_EQ(editor.IsCommitted() != FALSE, c.committed);
    EXPECT_EQ(editor.IsCancelled() != FALSE, !c.committed);
    EXPECT_FALSE(::IsWindow(hEditor)) << "closed itself";
  }
  m_host.watched = nullptr;
}

TEST_F(BrowseEditTest, LosingTheFocusCommitsUnlessItGoesToTheEditorsOwnButton) {
  CString text = "name";
  CWnd other;
  ASSERT_TRUE(other.Create("BUTTON", "other", WS_CHILD | WS_VISIBLE, CRect(300, 5, 380, 25),
                           &m_host, 77));
  // An in-place editor of the folder kind gets its own browse button.
  CTkItemEdit editor(&m_host, CRect(5, 5, 155, 25), &text, TKBROWSE_FOLDER, FALSE);
  PumpPending();
  ASSERT_NE(editor.GetBrowseButton(), nullptr);
  // The in-place editor has no gap, so the button touches the editor's right edge.
  EXPECT_EQ(editor.GetGap(), 0);
  EXPECT_EQ(InHost(editor.GetBrowseButton()->m_hWnd).left, InHost(editor.m_hWnd).right);
  editor.SetWindowText("renamed");

  // Focus moving to the editor's own button does not end the edit.
  editor.GetBrowseButton()->SetFocus();
  EXPECT_FALSE(editor.IsEnded()) << "the editor's own button is part of it";
  EXPECT_TRUE(m_host.commands.empty());

  // Focus moving anywhere else commits the typed text and tells the owner.
  other.SetFocus();
  EXPECT_TRUE(editor.IsEnded()) << "the focus left the editor and its button";
  ASSERT_EQ(m_host.commands.size(), 1u);
  EXPECT_EQ(m_host.commands[0].code, TKN_ITEMEDIT_COMMITTED);
  EXPECT_EQ(text.GetString(), std::string("renamed"));
  HWND button = editor.GetBrowseButton()->m_hWnd;
  // The editor and its button are destroyed through posted messages, so both windows are gone only
  // after pumping.
  PumpPending();
  EXPECT_FALSE(::IsWindow(editor.m_hWnd));
  EXPECT_FALSE(::IsWindow(button));

  // Ending twice tells the owner once.
  editor.EndEdit();
  EXPECT_EQ(m_host.commands.size(), 1u);
}

TEST_F(BrowseEditTest, AnEditorThatDeletesItselfGoesOnceItsWindowIsGone) {
  CString text = "x";
  int deleted = 0;
  // Not deleted by the test: the editor deletes itself.
  auto* editor = new CountedItemEdit(&m_host, CRect(5, 5, 105, 25), &text, 0, &deleted);
  editor->SendMessage(WM_KEYDOWN, VK_ESCAPE, 1);
  // Escape ends the edit at once, but the editor is deleted only when its posted close is handled.
  EXPECT_EQ(deleted, 0) << "alive until its close is handled";
  PumpPending();
  EXPECT_EQ(deleted, 1);
  ASSERT_EQ(m_host.commands.size(), 1u);
  EXPECT_EQ(m_host.commands[0].code, TKN_ITEMEDIT_CANCELLED);
}

}  // namespace
