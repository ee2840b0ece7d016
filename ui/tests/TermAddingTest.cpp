// Every command that adds search terms, reached as a click reaches it (a command to the main
// window with a pane active), meets the bounds a save keeps at once: what fits comes in, and one
// box says what was left out and why, in the words of the limit the save would have named.
#include <gtest/gtest.h>
#include <windows.h>

#include <commctrl.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/services/AppPaths.h"
#include "app/tests/LargeDocuments.h"
#include "engines/db/EngineServices.h"
#include "engines/sets/EngineSet.h"
#include "framework/app/MessageBox.h"
#include "framework/tests/docview/FileBoxHand.h"
#include "tests/servers/HttpTestServer.h"
#include "ui/tests/ProgramWindow.h"
#include "ui/views/SearchTermView.h"

namespace {

using Names = std::vector<std::string>;

std::vector<std::string> g_boxes;
int RecordBox(LPCSTR text, UINT) {
  g_boxes.push_back(text ? text : "");
  return IDOK;
}
int QuietEngineBox(HWND, const char*, const char*, unsigned) { return IDOK; }

void PumpAll() {
  MSG msg;
  while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    ::TranslateMessage(&msg);
    ::DispatchMessageA(&msg);
  }
}

// The address the page import's box is given: it is typed in and Import pressed, as a user does;
// the box ends itself once the page is read.
std::string g_pageUrl;
void CALLBACK AnswerPageBox(HWND, UINT, UINT_PTR timer, DWORD) {
  HWND box = nullptr;
  ::EnumThreadWindows(
      ::GetCurrentThreadId(),
      [](HWND window, LPARAM found) -> BOOL {
        if (!::IsWindowVisible(window) || !::GetDlgItem(window, IDC_IMPORT_URL)) return TRUE;
        *reinterpret_cast<HWND*>(found) = window;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&box));
  if (!box) return;
  ::KillTimer(nullptr, timer);
  ::SetDlgItemTextA(box, IDC_IMPORT_URL, g_pageUrl.c_str());
  ::PostMessageA(box, WM_COMMAND, MAKEWPARAM(IDC_IMPORT_START, BN_CLICKED),
                 reinterpret_cast<LPARAM>(::GetDlgItem(box, IDC_IMPORT_START)));
}

bool PutOnClipboard(HWND owner, const std::string& text) {
  HGLOBAL data = ::GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
  if (!data) return false;
  std::memcpy(::GlobalLock(data), text.c_str(), text.size() + 1);
  ::GlobalUnlock(data);
  if (!::OpenClipboard(owner)) return false;
  ::EmptyClipboard();
  const bool put = ::SetClipboardData(CF_TEXT, data) != nullptr;
  ::CloseClipboard();
  return put;
}

enum Pane { kForm, kTerms, kEngines };
const char* const kPaneNames[] = {"search form", "search terms", "engine list"};

// A bound the document is brought to with room for that many more terms.
struct Bound {
  const char* name;
  const char* words;  // what the box says of it, as the save says it
};
const Bound kBounds[] = {
    {"terms", "search terms, more than the"},
    {"records", "engine records, more than the"},
    {"memory", "MB of memory, the most ZBPro saves in a document"},
};

// The records a term keeps of engines the database no longer defines count against the records
// a document may hold: the one term "alpha" of this document holds six besides its two.
const int kKeptRecords = 6;
bool WriteKeptDocument(const std::string& path) {
  largedoc::Case c{"a term with records of engines gone"};
  c.term = [](UINT) { return CString("alpha"); };
  c.records = 2 + kKeptRecords;
  c.record = [](CArchive& ar, int i) {
    CString name = i == 0 ? CString("Alpha") : i == 1 ? CString("Beta") : CString();
    if (i > 1) name.Format("Gone %d", i);
    largedoc::EngineRecord(ar, name, 0);
  };
  return largedoc::Write(path, c);
}

class TermAddingTest : public uitest::ProgramWindowTest {
 protected:
  void SetUp() override {
    AfxSetMessageBoxHandler(RecordBox);
    SetEngineMessageBox(QuietEngineBox);
    OpenWith("[Alpha]\nenabled=1\n\n[Beta]\nenabled=1\n", {"alpha"});
    ASSERT_TRUE(server_.Start());
    server_.Route("/page", zbtest::HttpResponse::Text(
                               "<html><head><title>Page</title>"
                               "<meta name=\"keywords\" content=\"new one, new two\">"
                               "</head><body></body></html>"));
  }
  void TearDown() override {
    CZubrinDoc::SetMaxEngineEntriesForTests(0);
    CZubrinDoc::SetMaxDocumentBytesForTests(0);
    if (::IsWindow(hFrame_)) {
      if (Doc()) Doc()->SetModifiedFlag(FALSE);
      ::DestroyWindow(hFrame_);
    }
    app_.reset();
    server_.Stop();
    ::DeleteFileA(GetAppFolder() + "import.html");
    SetEngineDataFolder("");
    SetEngineMessageBox(nullptr);
    AfxSetMessageBoxHandler(nullptr);
    PumpAll();
  }

  // The document back at its one term, with room for `room` more under the bound.
  void Reset(const Bound& bound, int room) {
    CZubrinDoc::SetMaxEngineEntriesForTests(0);
    CZubrinDoc::SetMaxDocumentBytesForTests(0);
    CZubrinDoc* doc = Doc();
    const int engines = doc->m_database.GetCount();
    if (std::string(bound.name) == "records") {
      const std::string path = folder_.File("kept.zbp");
      ASSERT_TRUE(WriteKeptDocument(path));
      ASSERT_TRUE(doc->OnOpenDocument(path.c_str()));
      doc->UpdateAllViews(nullptr, HINT_DOC_OPEN);
      // Room for the terms by their count: only the records bind.
      CZubrinDoc::SetMaxEngineEntriesForTests(
          static_cast<UINT>(engines + kKeptRecords + engines * room));
      g_boxes.clear();
      return;
    }
    doc->m_currentSet = nullptr;
    doc->m_manager.RemoveAll();
    doc->m_currentSet = new CEngineSet(&doc->m_database, 1, CString("alpha"));
    doc->m_manager.AddSet(doc->m_currentSet);
    doc->UpdateAllViews(nullptr, 110);
    doc->SetModifiedFlag(FALSE);
    if (std::string(bound.name) == "terms") {
      CZubrinDoc::SetMaxEngineEntriesForTests(static_cast<UINT>(engines * (1 + room)));
    } else {
      const int64_t before = doc->WeighDocument();
      auto* probe = new CEngineSet(&doc->m_database, 1, CString("probe"));
      doc->m_manager.AddSet(probe);
      const int64_t term = doc->WeighDocument() - before;
      doc->m_manager.RemoveSet(probe);
      CZubrinDoc::SetMaxDocumentBytesForTests(before + room * term + term / 2);
    }
    g_boxes.clear();
  }

  void Activate(Pane pane) {
    CWnd* wnd = pane == kForm    ? frame_->GetSearchFormPane()
                : pane == kTerms ? frame_->GetSearchTermPane()
                                 : frame_->GetEngineViewPane();
    frame_->SetActiveView(static_cast<CView*>(wnd));
    PumpAll();
  }
  void Command(UINT id) {
    ::SendMessageA(hFrame_, WM_COMMAND, id, 0);
    PumpAll();
  }

  Names DocTerms() {
    Names names;
    for (POSITION pos = Doc()->m_manager.GetHeadPosition(); pos;)
      names.push_back(Doc()->m_manager.GetNext(pos)->m_name.GetString());
    return names;
  }
  Names RowTexts() {
    Names rows;
    auto* view = static_cast<CSearchTermView*>(frame_->GetSearchTermPane());
    for (int i = 0; i < view->GetListCtrl().GetItemCount(); ++i)
      rows.push_back(view->GetListCtrl().GetItemText(i, 0).GetString());
    return rows;
  }


 public:
  // The ways a user adds the two terms "new one" and "new two" (Add: the first alone, typed
  // into the list's new row).
  void AddByHand() {
    Command(ID_TERM_ADD);
    HWND edit = reinterpret_cast<HWND>(::SendMessageA(Terms(), LVM_GETEDITCONTROL, 0, 0));
    if (!edit) return;
    ::SetWindowTextA(edit, "  new one");
    ::SendMessageA(edit, WM_KEYDOWN, VK_RETURN, 0);
    PumpAll();
  }
  void Import() {
    const std::string path = folder_.File("new terms.txt");
    apptest::WriteBytes(path, "new one\r\n#note\r\nnew two\r\n");
    // The file's name typed into the open box, as a user does.
    fwtest::FileBoxHand hand({fwtest::FileBoxHand::TypeNameAndOk(path)});
    Command(ID_TERM_IMPORT);
  }
  void Paste() {
    ASSERT_TRUE(PutOnClipboard(hFrame_, "new one\r\nALPHA\r\nnew two\r\n"));
    Command(ID_TERM_PASTE);
  }
  void ImportPage() {
    g_pageUrl = server_.Url("/page");
    ::SetTimer(nullptr, 0, 50, AnswerPageBox);
    Command(ID_TERM_IMPORT_PAGE);
  }

  zbtest::HttpTestServer server_;
};

// Each command, from each pane, with room for both terms, for one, and for none under each
// bound: the terms that fit come in (after the one there), the first that does not is named
// with the bound's words, and a command with room for all says nothing. A refused Add opens no
// row; an Add that fits leaves the typed term trimmed.
TEST_F(TermAddingTest, EveryAddingCommandMeetsTheBoundsAtOnce) {
  struct Way {
    const char* name;
    std::function<void(TermAddingTest&)> add;
    bool single;  // adds one term
  } ways[] = {
      {"Add", [](TermAddingTest& t) { t.AddByHand(); }, true},
      {"Import", [](TermAddingTest& t) { t.Import(); }, false},
      {"Paste", [](TermAddingTest& t) { t.Paste(); }, false},
      {"Import from a Web Page", [](TermAddingTest& t) { t.ImportPage(); }, false},
  };
  for (const Way& way : ways) {
    for (Pane pane : {kForm, kTerms, kEngines}) {
      for (const Bound& bound : kBounds) {
        for (int room : {2, 1, 0}) {
          SCOPED_TRACE(std::string(way.name) + " from the " + kPaneNames[pane] + ", bound of " +
                       bound.name + ", room for " + std::to_string(room));
          Reset(bound, room);
          Activate(pane);
          way.add(*this);
          const Names offered = way.single ? Names{"new one"} : Names{"new one", "new two"};
          Names expected = {"alpha"};
          for (size_t i = 0; i < offered.size() && static_cast<int>(i) < room; ++i)
            expected.push_back(offered[i]);
          EXPECT_EQ(DocTerms(), expected);
          EXPECT_EQ(RowTexts(), expected);
          const bool partly = static_cast<int>(offered.size()) > room;
          // The paste's second line is a term already there, reached once the first came in.
          const bool duplicate = std::string(way.name) == "Paste" && room > 0;
          EXPECT_EQ(g_boxes.size(), partly || duplicate ? 1u : 0u);
          if (g_boxes.size() != 1) continue;
          const std::string& box = g_boxes[0];
          EXPECT_EQ(box.find(bound.words) != std::string::npos, partly) << box;
          if (partly && way.single)
            EXPECT_NE(box.find("No search term was added"), std::string::npos) << box;
          else if (partly)
            EXPECT_NE(box.find("\"" + offered[room] + "\" and those after it"), std::string::npos)
                << box;
          // A paste's duplicate is said in the same one box.
          EXPECT_EQ(box.find("already in the list") != std::string::npos, duplicate) << box;
        }
      }
    }
  }
}

}  // namespace
