// A search term's rename in the list through the user's own input (the system's mouse and
// keys): whatever the user does while the rename is open (a move, an add, a delete, a paste, a
// clear, the next term, a new document, a run, closing the window) the typed name goes to the
// term the rename was opened on, with that term's results, and to no other term.
#include <gtest/gtest.h>
#include <windows.h>

#include <commctrl.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "app/run/RunCommands.h"
#include "app/run/RunControl.h"
#include "app/services/AppServices.h"
#include "app/settings/SearchProperties.h"
#include "app/update/PendingUpdate.h"
#include "engines/db/EngineServices.h"
#include "engines/db/SearchEngine.h"
#include "engines/db/SearchResult.h"
#include "engines/sets/EngineSet.h"
#include "framework/app/MessageBox.h"
#include "resources/resource.h"
#include "tests/support/RealInput.h"
#include "toolkit/menubar/TkMenuBar.h"
#include "ui/MainFrame.h"
#include "ui/RunWindows.h"
#include "ui/tests/ProgramWindow.h"
#include "ui/views/SearchTermView.h"

namespace {

using Names = std::vector<std::string>;

std::vector<std::string> g_boxes;
int g_answer = IDYES;
int RecordBox(LPCSTR text, UINT) {
  g_boxes.push_back(text);
  return g_answer;
}
int QuietEngineBox(HWND, const char*, const char*, unsigned) { return IDOK; }
// A run that starts anyway contacts no engine.
void NoWork(WorkerJob&) {}
void NoPause(unsigned) {}

void SetClipboardText(const char* text) {
  if (!::OpenClipboard(nullptr)) return;
  ::EmptyClipboard();
  HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, strlen(text) + 1);
  memcpy(::GlobalLock(memory), text, strlen(text) + 1);
  ::GlobalUnlock(memory);
  ::SetClipboardData(CF_TEXT, memory);
  ::CloseClipboard();
}

// A term's results tell it apart: the first term has one result, the second two, and so on.
constexpr const char* kResultEngine = "Alpha";

class TermRenameTest : public uitest::ProgramWindowTest {
 protected:
  void SetUp() override {
    GetSearchProperties().m_nBannersOn = 0;
    GetSearchProperties().m_nKeywordAlert = 0;
    g_boxes.clear();
    g_answer = IDYES;
    AfxSetMessageBoxHandler(RecordBox);
    SetEngineMessageBox(QuietEngineBox);
    OpenWith("[Alpha]\nenabled=1\n\n[Beta]\nenabled=1\n\n", {"alpha"});
    if (HasFatalFailure()) return;
    ResetTerms();
    Activate();
  }
  // The terms alpha, beta and gamma with one, two and three results, alpha current, unchanged.
  void ResetTerms() {
    CZubrinDoc* doc = Doc();
    doc->m_currentSet = nullptr;
    doc->m_manager.RemoveAll();
    int results = 0;
    for (const char* term : {"alpha", "beta", "gamma"}) {
      auto* set = new CEngineSet(&doc->m_database, 1, CString(term));
      doc->m_manager.AddSet(set);
      if (!doc->m_currentSet) doc->m_currentSet = set;
      CSearchEngine* engine = set->FindEngine(kResultEngine);
      ASSERT_NE(engine, nullptr);
      ++results;
      for (int i = 0; i < results; ++i) engine->AddResult(CSearchResult());
    }
    doc->UpdateAllViews(nullptr, 110);
    doc->SetModifiedFlag(FALSE);
    g_boxes.clear();
    PumpFor(100);
  }
  void TearDown() override {
    zbtest::MouseMoveTo({5, 5});
    CloseProgramWindow();
    CRunControl::SetPendingUpdateCheck(&pendingupdate::UpdateBeforeRun);
    CRunControl::SetWorkerBody(nullptr);
    CRunControl::SetSleepFunction(nullptr);
    GetSearchProperties().m_nKeywordAlert = 0;
    SetEngineMessageBox(nullptr);
    AfxSetMessageBoxHandler(nullptr);
    SetEngineDataFolder("");
    zbtest::PumpFor(50);
  }

  HWND RenameEdit() {
    return reinterpret_cast<HWND>(::SendMessageA(Terms(), LVM_GETEDITCONTROL, 0, 0));
  }
  POINT RowPoint(int row) {
    RECT r = {LVIR_LABEL, 0, 0, 0};
    ::SendMessageA(Terms(), LVM_GETITEMRECT, row, reinterpret_cast<LPARAM>(&r));
    POINT at = {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    ::ClientToScreen(Terms(), &at);
    return at;
  }

  // A click selects the row, F2 opens its rename, and the text is typed over the name.
  void OpenRename(int row, const std::string& text) {
    zbtest::MouseClickAt(RowPoint(row));
    ASSERT_TRUE(Pump([&] { return ::GetFocus() == Terms() && SelectedRow() == row; }))
        << "the click did not select row " << row;
    // Two clicks on a row in a row would open the rename by themselves; the second one waits.
    PumpFor(600);
    zbtest::PressKey(VK_F2);
    ASSERT_TRUE(Pump([&] { return RenameEdit() != nullptr; })) << "F2 opened no rename";
    zbtest::TypeText(text);
    ASSERT_TRUE(Pump([&] { return WindowText(RenameEdit()) == text; })) << "the typing did not arrive";
  }
  // A click in the engine list, where the keyboard goes then.
  void ClickElsewhere() {
    zbtest::MouseClickAt(zbtest::CentreOf(Engines()));
    Pump([&] { return ::GetFocus() == Engines() && RenameEdit() == nullptr; }, 3000);
    PumpFor(100);
  }

  // An item of the Edit menu picked as a user does: F10, E and the item's letter, or a click on
  // Edit in the menu bar and one on the item. The menu's own loop holds this thread while it is
  // open, so the hand works from another.
  void PickFromEditMenuByKeys(char itemLetter) {
    std::atomic<bool> done{false};
    std::thread hand([&] {
      zbtest::PressKey(VK_F10);
      ::Sleep(300);
      zbtest::TypeText("e");
      for (int i = 0; i < 300 && !zbtest::ShownPopupMenu(); ++i) ::Sleep(10);
      ::Sleep(100);
      zbtest::TypeText(std::string(1, itemLetter));
      ::Sleep(200);
      done = true;
    });
    Pump([&] { return done.load(); }, 10000);
    hand.join();
    PumpFor(200);
  }
  void PickFromEditMenuByMouse(UINT command) {
    CTkMenuBar* bar = frame_->GetMenuBar();
    RECT edit = {};
    bar->GetItemRect(1, &edit);
    POINT at = {(edit.left + edit.right) / 2, (edit.top + edit.bottom) / 2};
    ::ClientToScreen(bar->m_hWnd, &at);
    std::atomic<bool> done{false}, found{false};
    std::thread hand([&] {
      HWND popup = nullptr;
      for (int i = 0; i < 300 && !(popup = zbtest::ShownPopupMenu()); ++i) ::Sleep(10);
      ::Sleep(100);
      HMENU menu = popup ? reinterpret_cast<HMENU>(::SendMessageA(popup, MN_GETHMENU, 0, 0)) : nullptr;
      for (int i = 0; menu && i < ::GetMenuItemCount(menu); ++i) {
        RECT item = {};
        if (::GetMenuItemID(menu, i) != command || !::GetMenuItemRect(nullptr, menu, i, &item)) continue;
        zbtest::MouseClickAt({(item.left + item.right) / 2, (item.top + item.bottom) / 2});
        found = true;
        break;
      }
      if (!found && popup) zbtest::PressKey(VK_ESCAPE);
      ::Sleep(200);
      done = true;
    });
    zbtest::MouseClickAt(at);
    Pump([&] { return done.load(); }, 10000);
    hand.join();
    PumpFor(200);
    EXPECT_TRUE(found) << "no item " << command << " in the menu that dropped";
  }

  static std::string WindowText(HWND wnd) {
    char text[256] = {};
    if (wnd) ::GetWindowTextA(wnd, text, sizeof text);
    return text;
  }
  int SelectedRow() {
    return static_cast<int>(::SendMessageA(Terms(), LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
  }
  // Each term of the document as "name:results" (its count of results on the one engine), in
  // the document's order.
  Names DocTerms() {
    Names out;
    for (POSITION pos = Doc()->m_manager.GetHeadPosition(); pos;) {
      CEngineSet* set = Doc()->m_manager.GetNext(pos);
      CSearchEngine* engine = set->FindEngine(kResultEngine);
      out.push_back(std::string(set->m_name.GetString()) + ":" +
                    std::to_string(engine ? engine->GetResultCount() : -1));
    }
    return out;
  }
  Names RowTexts() {
    Names out;
    CListCtrl& list = static_cast<CSearchTermView*>(frame_->GetSearchTermPane())->GetListCtrl();
    for (int i = 0; i < list.GetItemCount(); ++i) out.push_back(list.GetItemText(i, 0).GetString());
    return out;
  }
  static Names NamesOf(const Names& terms) {
    Names out;
    for (const std::string& t : terms) out.push_back(t.substr(0, t.rfind(':')));
    return out;
  }
};

// The rename stays with its term when the term moves while the rename is open, the move picked
// from the Edit menu by its keys or by the mouse; the term it moved past keeps its name.
TEST_F(TermRenameTest, ARenameStaysWithItsTermWhenTheTermMoves) {
  struct Case {
    const char* how;
    int row;
    UINT command;
    char letter;  // 0: by the mouse
    Names expected;
  };
  const Case cases[] = {
      {"Move Down by the keys", 0, ID_TERM_MOVE_DOWN, 'o', {"beta:2", "renamed:1", "gamma:3"}},
      {"Move Down by the mouse", 0, ID_TERM_MOVE_DOWN, 0, {"beta:2", "renamed:1", "gamma:3"}},
      {"Move Up by the keys", 2, ID_TERM_MOVE_UP, 'u', {"alpha:1", "renamed:3", "beta:2"}},
      {"Move Up by the mouse", 1, ID_TERM_MOVE_UP, 0, {"renamed:2", "alpha:1", "gamma:3"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    OpenRename(c.row, "renamed");
    if (HasFatalFailure()) return;
    if (c.letter)
      PickFromEditMenuByKeys(c.letter);
    else
      PickFromEditMenuByMouse(c.command);
    ClickElsewhere();
    EXPECT_EQ(DocTerms(), c.expected);
    EXPECT_EQ(RowTexts(), NamesOf(c.expected));
    EXPECT_EQ(RenameEdit(), nullptr);
    // The moved term is still the selected, current one.
    const int moved = c.command == ID_TERM_MOVE_DOWN ? c.row + 1 : c.row - 1;
    EXPECT_EQ(SelectedRow(), moved);
    EXPECT_STREQ(Doc()->m_currentSet->m_name.GetString(), "renamed");
    EXPECT_TRUE(Doc()->IsModified());
    ResetTerms();
  }
}

// Every command that changes the terms, or reads them, while the rename is open takes the
// rename first: it goes to its own term, never to the term that takes the row afterwards, and
// what the command does next (a save question, a run's check of the term) sees the new name.
// Escape still takes the rename back.
TEST_F(TermRenameTest, EveryCommandMeanwhileTakesTheRenameFirst) {
  const std::string importPath = folder_.File("more.txt");
  apptest::WriteBytes(importPath, "delta\n");
  CMainRunViews views;
  views.SetMainWindow(hFrame_);
  auto press = [](WORD vk, bool control = false) {
    return [vk, control] { zbtest::PressKey(vk, false, control); };
  };
  struct Case {
    const char* how;
    int row;
    int answer;  // to every question
    std::function<void()> act;
    Names expected;      // the terms once the user has clicked elsewhere
    int boxes;           // the questions asked
    std::string current; // the current term at the end
  };
  const Case cases[] = {
      {"Add Search Term", 0, IDYES, [&] { PickFromEditMenuByMouse(ID_TERM_ADD); },
       {"renamed:1", "beta:2", "gamma:3"}, 0, "renamed"},
      {"Delete Search Term, answered No", 1, IDNO, [&] { PickFromEditMenuByKeys('d'); },
       {"alpha:1", "renamed:2", "gamma:3"}, 1, "renamed"},
      {"Delete Search Term, answered Yes", 1, IDYES, [&] { PickFromEditMenuByKeys('d'); },
       {"alpha:1", "gamma:3"}, 1, "alpha"},
      {"Paste Search Terms", 2, IDYES,
       [&] {
         SetClipboardText("delta\r\n");
         PickFromEditMenuByMouse(ID_TERM_PASTE);
       },
       {"alpha:1", "beta:2", "renamed:3", "delta:0"}, 0, "renamed"},
      {"Import Search Terms", 2, IDYES,
       [&] {
         static_cast<CSearchTermView*>(frame_->GetSearchTermPane())->ImportTermsFrom(importPath.c_str());
       },
       {"alpha:1", "beta:2", "renamed:3", "delta:0"}, 0, "renamed"},
      {"Clear All Search Terms", 1, IDYES, [&] { PickFromEditMenuByMouse(ID_TERM_CLEAR); },
       {":0"}, 1, ""},
      {"Next Search Term", 0, IDYES, press(VK_NEXT, true), {"renamed:1", "beta:2", "gamma:3"}, 0,
       "beta"},
      {"New document, save question cancelled", 0, IDCANCEL, press('N', true),
       {"renamed:1", "beta:2", "gamma:3"}, 1, "renamed"},
      {"New document, changes not saved", 0, IDNO, press('N', true), {":0"}, 1, ""},
      {"Closing the window, cancelled", 0, IDCANCEL,
       [&] {
         ::PostMessageA(hFrame_, WM_CLOSE, 0, 0);
         PumpFor(300);
       },
       {"renamed:1", "beta:2", "gamma:3"}, 1, "renamed"},
      {"A save that no command started", 1, IDYES,
       [&] {
         const std::string saved = folder_.File("saved.zbp");
         Doc()->OnSaveDocument(saved.c_str());
         // The rename is taken by the save itself, before the file is written.
         EXPECT_EQ(RenameEdit(), nullptr);
         EXPECT_STREQ(Doc()->m_currentSet->m_name.GetString(), "renamed");
       },
       {"alpha:1", "renamed:2", "gamma:3"}, 0, "renamed"},
      {"Escape", 0, IDYES, press(VK_ESCAPE), {"alpha:1", "beta:2", "gamma:3"}, 0, "alpha"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    ResetTerms();
    g_answer = c.answer;
    OpenRename(c.row, "renamed");
    if (HasFatalFailure()) return;
    c.act();
    PumpFor(300);
    ClickElsewhere();
    ASSERT_TRUE(::IsWindow(hFrame_));
    EXPECT_EQ(DocTerms(), c.expected);
    EXPECT_EQ(RowTexts(), NamesOf(c.expected));
    EXPECT_EQ(static_cast<int>(g_boxes.size()), c.boxes);
    EXPECT_STREQ(Doc()->m_currentSet->m_name.GetString(), c.current.c_str());
    EXPECT_EQ(RenameEdit(), nullptr);
  }

  // A check started by its key reads the term as renamed: its question about a term of more
  // than three words is asked of the new name (answered No, nothing runs).
  ResetTerms();
  GetSearchProperties().m_nKeywordAlert = 1;
  CRunControl::SetPendingUpdateCheck(nullptr);
  CRunControl::SetWorkerBody(NoWork);
  CRunControl::SetSleepFunction(NoPause);
  Doc()->SetRunViews(&views);
  g_answer = IDNO;
  OpenRename(0, "one two three four");
  if (HasFatalFailure()) return;
  zbtest::PressKey(VK_F5);
  Pump([] { return !g_boxes.empty(); }, 3000);
  ASSERT_EQ(g_boxes.size(), 1u);
  EXPECT_EQ(g_boxes[0], std::string(LoadResString(IDS_RUN_TOO_MANY_WORDS)));
  EXPECT_FALSE(Doc()->m_running);
  EXPECT_EQ(DocTerms(), (Names{"one two three four:1", "beta:2", "gamma:3"}));
  Doc()->SetRunViews(nullptr);
}

// A rename goes through the intake every new term goes through: trimmed as a new term is, and
// refused when another term has the name, whatever its capitals or the blanks at its ends: a box
// says why, the term keeps its name and the document is not changed. A term may take its own
// name in other capitals. Blanks are no name: Return keeps the old name as Escape does, without
// a box, and the document is not changed.
TEST_F(TermRenameTest, ARenameIsTrimmedAndNeverNamesTwoTermsAlike) {
  struct Case {
    const char* how;
    int row;
    std::string typed;
    Names expected;
    const char* says;       // in the box of a refused rename; null: no box
    int64_t roomBytes = 0;  // room left under the memory bound a save keeps; 0: no bound
    WORD end = VK_RETURN;   // the key that ends the edit
  };
  const Names unchanged = {"alpha:1", "beta:2", "gamma:3"};
  const Case cases[] = {
      {"another term's name in capitals", 0, "Beta", unchanged, "\"beta"},
      {"another term's name with blanks at its ends", 2, "  beta ", unchanged, "\"beta"},
      {"its own name in capitals", 1, "BETA", {"alpha:1", "BETA:2", "gamma:3"}, nullptr},
      {"blanks before a new name", 0, "  handmade pottery", {"handmade pottery:1", "beta:2", "gamma:3"},
       nullptr},
      // A longer name weighs more: it may not take the document past what a save writes.
      {"a longer name past the memory bound", 0, "handmade pottery of the coast", unchanged,
       "MB of memory", 8},
      {"a longer name within the memory bound", 0, "handmade pottery of the coast",
       {"handmade pottery of the coast:1", "beta:2", "gamma:3"}, nullptr, 4096},
      {"three blanks, Return", 1, "   ", unchanged, nullptr},
      {"three blanks, Escape", 1, "   ", unchanged, nullptr, 0, VK_ESCAPE},
      {"a blank, the last term, Return", 2, " ", unchanged, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    const bool refused = c.says != nullptr;
    ResetTerms();
    CZubrinDoc::SetMaxDocumentBytesForTests(c.roomBytes ? Doc()->WeighDocument() + c.roomBytes : 0);
    OpenRename(c.row, c.typed);
    if (HasFatalFailure()) return;
    zbtest::PressKey(c.end);
    Pump([&] { return RenameEdit() == nullptr && (!refused || !g_boxes.empty()); }, 3000);
    PumpFor(200);
    CZubrinDoc::SetMaxDocumentBytesForTests(0);
    EXPECT_EQ(RenameEdit(), nullptr);
    EXPECT_EQ(DocTerms(), c.expected);
    EXPECT_EQ(RowTexts(), NamesOf(c.expected));
    EXPECT_EQ(Doc()->IsModified() != FALSE, c.expected != unchanged);
    ASSERT_EQ(g_boxes.size(), refused ? 1u : 0u);
    if (refused) {
      EXPECT_NE(g_boxes[0].find("was not renamed"), std::string::npos) << g_boxes[0];
      EXPECT_NE(g_boxes[0].find(c.says), std::string::npos) << g_boxes[0];
    }
  }
}

}  // namespace
