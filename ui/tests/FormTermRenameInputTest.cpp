// The search form's term field through the user's own input (the system's mouse and keys): it
// renames the current term as the user types, and once the edit is done (the keyboard leaves the
// field, or a save or a run comes first) the typed name goes through the intake every new term
// goes through. A name another term has, in other capitals or with blanks at its ends, is
// refused: the term gets its old name back, the field and the list show it, and a box says why.
#include <gtest/gtest.h>
#include <windows.h>

#include <commctrl.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "app/run/RunCommands.h"
#include "app/run/RunControl.h"
#include "app/settings/SearchProperties.h"
#include "app/update/PendingUpdate.h"
#include "engines/db/EngineServices.h"
#include "engines/sets/EngineSet.h"
#include "framework/app/MessageBox.h"
#include "resources/resource.h"
#include "tests/support/RealInput.h"
#include "ui/MainFrame.h"
#include "ui/RunWindows.h"
#include "ui/tests/ProgramWindow.h"
#include "ui/views/SearchTermView.h"

namespace {

using Names = std::vector<std::string>;

// What the document was like when a box came up: a refusal is told before a run or a save
// reads the terms.
struct Box {
  std::string text;
  bool checked;  // a check had run its engines
  std::string current;
  bool fileWritten;
};
std::vector<Box> g_boxes;
std::atomic<int> g_worked{0};
CZubrinDoc* g_doc = nullptr;
std::string g_savedPath;
int RecordBox(LPCSTR text, UINT) {
  g_boxes.push_back({text, g_worked > 0,
                     g_doc && g_doc->m_currentSet ? g_doc->m_currentSet->m_name.GetString() : "",
                     !g_savedPath.empty() &&
                         ::GetFileAttributesA(g_savedPath.c_str()) != INVALID_FILE_ATTRIBUTES});
  return IDOK;
}
int QuietEngineBox(HWND, const char*, const char*, unsigned) { return IDOK; }
// A run that starts contacts no engine and ends at once; that it ran is counted, and the terms
// it would have asked the engines for are kept.
std::mutex g_askedLock;
std::set<std::string> g_asked;
void NoWork(WorkerJob& job) {
  {
    std::lock_guard<std::mutex> lock(g_askedLock);
    g_asked.insert(job.term.c_str());
  }
  ++g_worked;
}
std::set<std::string> Asked() {
  std::lock_guard<std::mutex> lock(g_askedLock);
  return g_asked;
}
void NoPause(unsigned) {}

const Names kTerms = {"alpha", "handmade pottery", "gamma"};
// Another term's name, differing from it only by capitals and blanks at its ends.
const char* const kLookalike = "  Handmade Pottery ";

class FormTermRenameTest : public uitest::ProgramWindowTest {
 protected:
  void SetUp() override {
    GetSearchProperties().m_nBannersOn = 0;
    GetSearchProperties().m_nKeywordAlert = 0;
    g_boxes.clear();
    g_savedPath.clear();
    AfxSetMessageBoxHandler(RecordBox);
    SetEngineMessageBox(QuietEngineBox);
    CRunControl::SetPendingUpdateCheck(nullptr);
    CRunControl::SetWorkerBody(NoWork);
    CRunControl::SetSleepFunction(NoPause);
    OpenWith("[Alpha]\nenabled=1\n\n[Beta]\nenabled=1\n\n", {"alpha"});
    if (HasFatalFailure()) return;
    g_doc = Doc();
    views_.SetMainWindow(hFrame_);
    Doc()->SetRunViews(&views_);
    if (!frame_->IsSearchTermPaneShown())
      ::SendMessageA(hFrame_, WM_COMMAND, ID_VIEW_SEARCHTERMS, 0);
    ResetTerms();
    Activate();
  }
  void TearDown() override {
    zbtest::MouseMoveTo({5, 5});
    if (CZubrinDoc* doc = Doc()) {
      doc->GetRunControl().Stop();
      Pump([doc] { return !doc->GetRunControl().IsRunning(); }, 15000);
    }
    CloseProgramWindow();
    g_doc = nullptr;
    CRunControl::SetPendingUpdateCheck(&pendingupdate::UpdateBeforeRun);
    CRunControl::SetWorkerBody(nullptr);
    CRunControl::SetSleepFunction(nullptr);
    SetEngineMessageBox(nullptr);
    AfxSetMessageBoxHandler(nullptr);
    SetEngineDataFolder("");
    zbtest::PumpFor(50);
  }

  // The terms of kTerms, the first one current, unchanged.
  void ResetTerms() {
    CZubrinDoc* doc = Doc();
    doc->m_currentSet = nullptr;
    doc->m_manager.RemoveAll();
    for (const std::string& term : kTerms) {
      auto* set = new CEngineSet(&doc->m_database, 1, CString(term.c_str()));
      doc->m_manager.AddSet(set);
      if (!doc->m_currentSet) doc->m_currentSet = set;
    }
    doc->UpdateAllViews(nullptr, 110);
    doc->SetModifiedFlag(FALSE);
    PumpFor(100);
    g_boxes.clear();
    g_worked = 0;
    std::lock_guard<std::mutex> lock(g_askedLock);
    g_asked.clear();
  }

  HWND TermField() { return FormField(IDC_FORM_SEARCH_TERM); }

  // A click into the term field, Ctrl+A and the text typed over the name (no text: Backspace).
  // The term is renamed as it is typed, in the list too, and stays the selected one.
  void TypeIntoField(const std::string& text) {
    // A click on the field soon after the last one would be a double click, which gives an
    // edit no keyboard.
    PumpFor(600);
    ClickInto(TermField());
    if (HasFatalFailure()) return;
    zbtest::PressKey('A', false, true);
    if (text.empty())
      zbtest::PressKey(VK_BACK);
    else
      zbtest::TypeText(text);
    ASSERT_TRUE(Pump([&] { return WindowText(TermField()) == text; })) << "the typing did not arrive";
    ASSERT_TRUE(Pump([&] { return RowTexts()[0] == text; })) << "the list did not follow the typing";
    EXPECT_STREQ(Doc()->m_currentSet->m_name.GetString(), text.c_str());
    EXPECT_EQ(SelectedRow(), 0);
  }

  static std::string WindowText(HWND wnd) {
    char text[256] = {};
    if (wnd) ::GetWindowTextA(wnd, text, sizeof text);
    return text;
  }
  int SelectedRow() {
    return static_cast<int>(
        ::SendMessageA(Terms(), LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
  }
  POINT RowPoint(int row) {
    RECT r = {LVIR_LABEL, 0, 0, 0};
    ::SendMessageA(Terms(), LVM_GETITEMRECT, row, reinterpret_cast<LPARAM>(&r));
    POINT at = {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    ::ClientToScreen(Terms(), &at);
    return at;
  }
  Names DocTerms() {
    Names out;
    for (POSITION pos = Doc()->m_manager.GetHeadPosition(); pos;)
      out.push_back(Doc()->m_manager.GetNext(pos)->m_name.GetString());
    return out;
  }
  Names RowTexts() {
    Names out;
    CListCtrl& list = static_cast<CSearchTermView*>(frame_->GetSearchTermPane())->GetListCtrl();
    for (int i = 0; i < list.GetItemCount(); ++i) out.push_back(list.GetItemText(i, 0).GetString());
    return out;
  }
  // The boxes that told a refused rename.
  std::vector<Box> Refusals() {
    std::vector<Box> out;
    for (const Box& box : g_boxes)
      if (box.text.find("was not renamed") != std::string::npos) out.push_back(box);
    return out;
  }
  bool Running() { return Doc()->GetRunControl().IsRunning(); }
  void WaitForTheRunsEnd() {
    Pump([this] { return !Running(); }, 10000);
    PumpFor(200);
  }

  CMainRunViews views_;
};

// However the edit ends (Tab, a click in another pane, a click on another term, Enter), a name
// that is another term's in other capitals and with blanks at its ends is refused once and the
// term keeps its name; a fresh name is kept, trimmed as a new term is; a term may take its own
// name in other capitals. Blanks, or nothing, are no name: the term gets back the name it had
// before the edit (which the typing had taken from it), without a box. Enter's check starts only
// after the edit has ended: the refusal is told before the check runs, and the check sees the
// term as it was left.
TEST_F(FormTermRenameTest, TheTypedNameIsTakenOnceTheEditEnds) {
  enum class End { Tab, ClickEngines, ClickOtherTerm, Enter };
  struct Case {
    const char* how;
    std::string typed;
    End end;
    Names expected;
    bool refused;
  };
  const Names fresh = {"fresh name", "handmade pottery", "gamma"};
  const Case cases[] = {
      {"another term's name, Tab", kLookalike, End::Tab, kTerms, true},
      {"another term's name, a click in the engine list", kLookalike, End::ClickEngines, kTerms, true},
      {"another term's name, a click on another term", kLookalike, End::ClickOtherTerm, kTerms, true},
      {"another term's name, Enter", kLookalike, End::Enter, kTerms, true},
      {"a fresh name after blanks, Tab", "   fresh name", End::Tab, fresh, false},
      {"a fresh name after blanks, Enter", "   fresh name", End::Enter, fresh, false},
      {"its own name in capitals, a click in the engine list", "ALPHA", End::ClickEngines,
       {"ALPHA", "handmade pottery", "gamma"}, false},
      {"three blanks, Tab", "   ", End::Tab, kTerms, false},
      {"all of it deleted, Tab", "", End::Tab, kTerms, false},
      {"all of it deleted, Enter", "", End::Enter, kTerms, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    ResetTerms();
    TypeIntoField(c.typed);
    if (HasFatalFailure()) return;
    switch (c.end) {
      case End::Tab:
        zbtest::PressKey(VK_TAB);
        break;
      case End::ClickEngines:
        zbtest::MouseClickAt(zbtest::CentreOf(Engines()));
        break;
      case End::ClickOtherTerm:
        zbtest::MouseClickAt(RowPoint(2));
        break;
      case End::Enter:
        zbtest::PressKey(VK_RETURN);
        EXPECT_TRUE(Pump([] { return g_worked > 0; })) << "Enter started no check";
        break;
    }
    Pump([&] { return ::GetFocus() != TermField() && (!c.refused || !Refusals().empty()); }, 3000);
    WaitForTheRunsEnd();
    EXPECT_EQ(DocTerms(), c.expected);
    EXPECT_EQ(RowTexts(), c.expected);
    // Enter's check of all terms asked the engines for the terms as they were left.
    if (c.end == End::Enter)
      EXPECT_EQ(Asked(), std::set<std::string>(c.expected.begin(), c.expected.end()));
    // The field shows the current term as it now is.
    EXPECT_STREQ(WindowText(TermField()).c_str(), Doc()->m_currentSet->m_name.GetString());
    const std::vector<Box> refusals = Refusals();
    ASSERT_EQ(refusals.size(), c.refused ? 1u : 0u);
    if (!c.refused) {
      EXPECT_TRUE(g_boxes.empty()) << g_boxes.front().text;
      continue;
    }
    EXPECT_NE(refusals[0].text.find("\"handmade pottery\" is in the list already"), std::string::npos)
        << refusals[0].text;
    EXPECT_FALSE(refusals[0].checked) << "the check ran before the refusal was told";
    if (c.end != End::ClickOtherTerm) EXPECT_EQ(refusals[0].current, "alpha");
  }
}

// A save or a run while the field still has the keyboard takes the typed name first, by a key or
// as the document's own save or run (which other paths than the keys reach): a refused name is
// given back and told before anything is written or checked.
TEST_F(FormTermRenameTest, ASaveOrARunTakesTheTypedNameFirst) {
  struct Case {
    const char* how;
    std::function<void(const std::string& path)> act;
  };
  const Case cases[] = {
      {"Ctrl+S",
       [this](const std::string& path) {
         Doc()->SetPathName(path.c_str(), FALSE);
         zbtest::PressKey('S', false, true);
       }},
      {"F5, check all", [](const std::string&) { zbtest::PressKey(VK_F5); }},
      {"the document's save", [this](const std::string& path) { Doc()->OnSaveDocument(path.c_str()); }},
      {"the run's start",
       [this](const std::string&) { Doc()->GetRunControl().Start(CRunControl::Kind::CheckAll); }},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    ResetTerms();
    TypeIntoField(kLookalike);
    if (HasFatalFailure()) return;
    g_savedPath = folder_.File("saved" + std::to_string(++n) + ".zbp");
    c.act(g_savedPath);
    Pump([] { return !g_boxes.empty(); }, 3000);
    WaitForTheRunsEnd();
    EXPECT_EQ(DocTerms(), kTerms);
    EXPECT_EQ(RowTexts(), kTerms);
    // A check of all terms makes each current in turn: the field shows the one it ended on.
    EXPECT_STREQ(WindowText(TermField()).c_str(), Doc()->m_currentSet->m_name.GetString());
    const std::vector<Box> refusals = Refusals();
    ASSERT_EQ(refusals.size(), 1u);
    EXPECT_FALSE(refusals[0].checked);
    EXPECT_FALSE(refusals[0].fileWritten) << "the save wrote the file before the refusal";
    EXPECT_EQ(refusals[0].current, "alpha");
    g_savedPath.clear();
  }
}

}  // namespace
