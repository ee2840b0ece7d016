// The search-term list on the program's document: rows as the document's sets, selection as
// the current set, check boxes as active flags, and the commands that change the terms (add,
// edit, delete, clear, move, import, export, paste), with their refusal during a run. Real
// windows under the X display; files in a scratch folder; the questions answered through the
// framework's box handler.
#include <gtest/gtest.h>

#include <psapi.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

#include "app/run/RunCommands.h"
#include "app/run/UpdateBroadcast.h"
#include "engines/sets/EngineSet.h"
#include "resources/resource.h"
#include "ui/tests/views/TermsWindow.h"

namespace termstest {
namespace {

using Terms = std::vector<std::string>;
using SearchTermViewTest = TermsWindowTest;

// Puts the bytes on the clipboard as text, with the NUL that ends a clipboard text after them.
bool PutOnClipboard(HWND owner, const std::string& bytes) {
  HGLOBAL data = ::GlobalAlloc(GMEM_MOVEABLE, bytes.size() + 1);
  if (!data) return false;
  char* chars = static_cast<char*>(::GlobalLock(data));
  memcpy(chars, bytes.data(), bytes.size());
  chars[bytes.size()] = '\0';
  ::GlobalUnlock(data);
  if (!::OpenClipboard(owner)) return false;
  ::EmptyClipboard();
  const bool put = ::SetClipboardData(CF_TEXT, data) != nullptr;
  ::CloseClipboard();
  return put;
}

// The most memory the process has had in use so far: the peak of its working set, which a copy
// of a text raises by the text's size. (Wine keeps no peak of the committed memory.)
SIZE_T PeakMemory() {
  PROCESS_MEMORY_COUNTERS counters = {};
  counters.cb = sizeof counters;
  ::GetProcessMemoryInfo(::GetCurrentProcess(), &counters, sizeof counters);
  return counters.PeakWorkingSetSize;
}

// The bytes of a literal, NULs and all.
template <size_t N>
std::string Bytes(const char (&text)[N]) {
  return std::string(text, N - 1);
}

// Ends the label edit the way the user does: Enter keeps the typed text, Escape cancels.
void EndLabelEdit(CSearchTermView* view, const char* typed, WPARAM key) {
  HWND edit = reinterpret_cast<HWND>(view->SendMessage(LVM_GETEDITCONTROL));
  ASSERT_NE(edit, nullptr) << "no label edit is open";
  if (typed) ::SetWindowTextA(edit, typed);
  ::SendMessageA(edit, WM_KEYDOWN, key, 0);
  Pump();
}

CPoint CheckBoxPoint(CSearchTermView* view, int row) {
  RECT icon;
  view->GetListCtrl().GetItemRect(row, &icon, LVIR_ICON);
  return CPoint(icon.left - 6, (icon.top + icon.bottom) / 2);
}

// An opened document's sets become the rows, in order, checked as active; the current set's
// row is selected.
TEST_F(SearchTermViewTest, TheRowsAreTheDocumentsSets) {
  SetTerms({"alpha", "beta", "gamma"}, 2);
  Doc()->m_manager.GetFirstSet()->m_active = 0;
  Doc()->UpdateAllViews(nullptr, HINT_DOC_OPEN);
  EXPECT_EQ(RowTexts(), (Terms{"alpha", "beta", "gamma"}));
  EXPECT_EQ(RowChecks(), (std::vector<int>{0, 1, 1}));
  EXPECT_EQ(SelectedRow(), 2);
  EXPECT_FALSE(Doc()->IsModified());
}

// Selecting a row makes its set current and tells the other panes (the form shows the term).
TEST_F(SearchTermViewTest, SelectingARowMakesItsSetCurrent) {
  SetTerms({"alpha", "beta", "gamma"}, 0);
  m_terms->SelectRow(1);
  Pump();
  EXPECT_EQ(CurrentIndex(), 1);
  EXPECT_EQ(FieldText(IDC_FORM_SEARCH_TERM), "beta");
  // A current set changed elsewhere (the document's next-term command) moves the selection.
  Doc()->m_currentSet = Doc()->m_manager.GetNextSet(Doc()->m_currentSet);
  BroadcastUpdate(HINT_CURRENT_SET, reinterpret_cast<LPARAM>(static_cast<CObject*>(Doc())));
  Pump();
  EXPECT_EQ(SelectedRow(), 2);
}

// A click on a check box turns the set's active flag; during a run neither a click nor the
// space bar changes anything.
TEST_F(SearchTermViewTest, CheckBoxesTurnTheActiveFlagButNotDuringARun) {
  struct Case {
    bool running;
    bool byKey;
    int expected;  // the first set's active flag afterwards
  } cases[] = {{false, false, 0}, {true, false, 1}, {true, true, 1}};
  for (const Case& c : cases) {
    SetTerms({"alpha", "beta"}, 0);
    Doc()->m_running = c.running ? 1 : 0;
    ::SetFocus(m_terms->m_hWnd);
    if (c.byKey) {
      m_terms->SendMessage(WM_KEYDOWN, VK_SPACE, 0);
      m_terms->SendMessage(WM_CHAR, ' ', 0);
      m_terms->SendMessage(WM_KEYUP, VK_SPACE, 0);
    } else {
      CPoint box = CheckBoxPoint(m_terms, 0);
      m_terms->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(box.x, box.y));
      m_terms->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(box.x, box.y));
    }
    Pump();
    Doc()->m_running = 0;
    EXPECT_EQ(DocActive()[0], c.expected) << "running " << c.running << " key " << c.byKey;
    EXPECT_EQ(RowChecks()[0], c.expected) << "running " << c.running << " key " << c.byKey;
    EXPECT_EQ(Doc()->IsModified() != FALSE, c.expected == 0);
  }
}

// The space bar outside a run turns the focused row's box and the set follows it.
TEST_F(SearchTermViewTest, TheSpaceBarTurnsTheFocusedRowsBox) {
  SetTerms({"alpha", "beta"}, 1);
  ::SetFocus(m_terms->m_hWnd);
  m_terms->SendMessage(WM_KEYDOWN, VK_SPACE, 0);
  m_terms->SendMessage(WM_CHAR, ' ', 0);
  m_terms->SendMessage(WM_KEYUP, VK_SPACE, 0);
  Pump();
  EXPECT_EQ(DocActive(), (std::vector<int>{1, 0}));
  EXPECT_EQ(RowChecks(), (std::vector<int>{1, 0}));
}

// During a run the user can neither select another term nor start editing one.
TEST_F(SearchTermViewTest, DuringARunTheSelectionAndLabelsStayPut) {
  SetTerms({"alpha", "beta"}, 0);
  Doc()->m_running = 1;
  m_terms->GetListCtrl().SetItemState(1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  Pump();
  EXPECT_EQ(SelectedRow(), 0);
  EXPECT_EQ(CurrentIndex(), 0);
  ::SetFocus(m_terms->m_hWnd);
  m_terms->SendMessage(LVM_EDITLABELA, 0, 0);
  EXPECT_EQ(m_terms->SendMessage(LVM_GETEDITCONTROL), 0);
  // The run's own move to the next term still shows.
  Doc()->m_currentSet = Doc()->m_manager.GetNextSet(Doc()->m_currentSet);
  BroadcastUpdate(HINT_CURRENT_SET, 0);
  Pump();
  EXPECT_EQ(SelectedRow(), 1);
}

// Every command that changes the terms does nothing during a run (also when it arrives though
// its menu item is disabled), and its menu item is disabled.
TEST_F(SearchTermViewTest, TheCommandsAreRefusedDuringARun) {
  SetTerms({"alpha", "beta", "gamma"}, 1);
  apptest::WriteBytes(m_folder.File("more.txt"), "delta\n");
  Doc()->m_running = 1;
  for (UINT id : {ID_TERM_ADD, ID_TERM_EDIT, ID_TERM_DELETE, ID_TERM_CLEAR, ID_TERM_MOVE_UP,
                  ID_TERM_MOVE_DOWN, ID_TERM_IMPORT, ID_TERM_EXPORT, ID_TERM_PASTE}) {
    EXPECT_FALSE(Enabled(m_terms, id)) << id;
    if (id != ID_TERM_IMPORT && id != ID_TERM_EXPORT) Command(m_terms, id);
  }
  EXPECT_FALSE(m_terms->ImportTermsFrom(m_folder.File("more.txt").c_str()));
  Pump();
  EXPECT_EQ(DocTerms(), (Terms{"alpha", "beta", "gamma"}));
  EXPECT_EQ(RowTexts(), (Terms{"alpha", "beta", "gamma"}));
  EXPECT_TRUE(AskedBoxes().texts.empty());
  EXPECT_FALSE(Doc()->IsModified());
}

// Add appends an active term, makes it current and opens its label for typing. What the user
// types becomes the term, trimmed as every added term is; a term left empty (cancelled, or only
// blanks) or named as a term already there is not kept (the latter is said), and the term
// current before the add is current again.
TEST_F(SearchTermViewTest, AnAddedTermIsKeptOnlyWhenItGetsAName) {
  struct Case {
    const char* typed;
    WPARAM key;
    Terms expected;
    int current;
    bool told = false;
  } cases[] = {
      {"delta", VK_RETURN, {"alpha", "beta", "delta"}, 2},
      {"  delta\t", VK_RETURN, {"alpha", "beta", "delta"}, 2},
      {"", VK_RETURN, {"alpha", "beta"}, 0},
      {"   ", VK_RETURN, {"alpha", "beta"}, 0},
      {nullptr, VK_ESCAPE, {"alpha", "beta"}, 0},
      {"delta", VK_ESCAPE, {"alpha", "beta"}, 0},
      {" BETA", VK_RETURN, {"alpha", "beta"}, 0, true},
  };
  for (const Case& c : cases) {
    SetTerms({"alpha", "beta"}, 0);
    AskedBoxes() = Boxes();
    Command(m_terms, ID_TERM_ADD);
    EXPECT_EQ(RowTexts().size(), 3u);
    EXPECT_EQ(SelectedRow(), 2);
    EXPECT_EQ(CurrentIndex(), 2);
    EXPECT_EQ(DocActive().back(), 1);
    EndLabelEdit(m_terms, c.typed, c.key);
    std::string what = c.typed ? c.typed : "(none)";
    EXPECT_EQ(DocTerms(), c.expected) << what;
    EXPECT_EQ(RowTexts(), c.expected) << what;
    EXPECT_EQ(CurrentIndex(), c.current) << what;
    EXPECT_EQ(SelectedRow(), c.current) << what;
    EXPECT_EQ(FieldText(IDC_FORM_SEARCH_TERM), c.expected[c.current]) << what;
    ASSERT_EQ(AskedBoxes().texts.size(), c.told ? 1u : 0u) << what;
    if (c.told) EXPECT_NE(AskedBoxes().texts[0].find("already in the list"), std::string::npos);
  }
}

// Editing a label renames the set; when it is the current one the form follows.
TEST_F(SearchTermViewTest, EditingALabelRenamesTheSet) {
  SetTerms({"alpha", "beta"}, 1);
  Command(m_terms, ID_TERM_EDIT);
  EndLabelEdit(m_terms, "better beta", VK_RETURN);
  EXPECT_EQ(DocTerms(), (Terms{"alpha", "better beta"}));
  EXPECT_EQ(RowTexts(), (Terms{"alpha", "better beta"}));
  EXPECT_EQ(FieldText(IDC_FORM_SEARCH_TERM), "better beta");
  EXPECT_TRUE(Doc()->IsModified());
  // A cancelled edit changes nothing.
  Command(m_terms, ID_TERM_EDIT);
  EndLabelEdit(m_terms, "nothing", VK_ESCAPE);
  EXPECT_EQ(DocTerms(), (Terms{"alpha", "better beta"}));
}

// Delete asks first; on yes the set goes and the one before it (wrapping to the last) becomes
// current. The last remaining term cannot be deleted.
TEST_F(SearchTermViewTest, DeleteAsksAndMakesThePreviousTermCurrent) {
  struct Case {
    int selected;
    int answer;
    Terms expected;
    std::string current;
  } cases[] = {
      {1, IDYES, {"alpha", "gamma"}, "alpha"},
      {0, IDYES, {"beta", "gamma"}, "gamma"},
      {1, IDNO, {"alpha", "beta", "gamma"}, "beta"},
  };
  for (const Case& c : cases) {
    SetTerms({"alpha", "beta", "gamma"}, c.selected);
    AskedBoxes() = Boxes();
    AskedBoxes().answer = c.answer;
    Command(m_terms, ID_TERM_DELETE);
    Pump();
    EXPECT_EQ(AskedBoxes().texts.size(), 1u);
    EXPECT_EQ(DocTerms(), c.expected);
    EXPECT_EQ(RowTexts(), c.expected);
    EXPECT_EQ(Doc()->m_currentSet->m_name, CString(c.current.c_str()));
    EXPECT_EQ(RowTexts()[SelectedRow()], c.current);
    EXPECT_EQ(FieldText(IDC_FORM_SEARCH_TERM), c.current);
  }
  SetTerms({"alone"}, 0);
  EXPECT_FALSE(Enabled(m_terms, ID_TERM_DELETE));
  EXPECT_FALSE(Enabled(m_terms, ID_TERM_CLEAR));
  AskedBoxes() = Boxes();
  Command(m_terms, ID_TERM_DELETE);
  EXPECT_EQ(DocTerms(), (Terms{"alone"}));
  EXPECT_TRUE(AskedBoxes().texts.empty());
}

// Clear all asks first; on yes one empty active term is left.
TEST_F(SearchTermViewTest, ClearAllLeavesOneEmptyTerm) {
  for (int answer : {IDNO, IDYES}) {
    SetTerms({"alpha", "beta"}, 1);
    AskedBoxes().answer = answer;
    Command(m_terms, ID_TERM_CLEAR);
    Pump();
    Terms expected = answer == IDYES ? Terms{""} : Terms{"alpha", "beta"};
    EXPECT_EQ(DocTerms(), expected);
    EXPECT_EQ(RowTexts(), expected);
    EXPECT_EQ(SelectedRow(), answer == IDYES ? 0 : 1);
    EXPECT_EQ(Doc()->IsModified() != FALSE, answer == IDYES);
  }
}

// Moving keeps the term's text, check box and set and its selection, in the list and in the
// document's order; the commands are disabled at the ends.
TEST_F(SearchTermViewTest, MovingATermKeepsItsBoxAndSelection) {
  struct Case {
    int selected;
    UINT command;
    Terms expected;
    std::vector<int> checks;
    int selectedAfter;
  } cases[] = {
      {1, ID_TERM_MOVE_UP, {"beta", "alpha", "gamma"}, {0, 1, 1}, 0},
      {1, ID_TERM_MOVE_DOWN, {"alpha", "gamma", "beta"}, {1, 1, 0}, 2},
      {0, ID_TERM_MOVE_UP, {"alpha", "beta", "gamma"}, {1, 0, 1}, 0},
      {2, ID_TERM_MOVE_DOWN, {"alpha", "beta", "gamma"}, {1, 0, 1}, 2},
  };
  for (const Case& c : cases) {
    SetTerms({"alpha", "beta", "gamma"}, c.selected);
    CEngineSet* beta = Doc()->m_manager.GetNextSet(Doc()->m_manager.GetFirstSet());
    beta->m_active = 0;
    Doc()->UpdateAllViews(nullptr, HINT_DOC_OPEN);
    Command(m_terms, c.command);
    EXPECT_EQ(DocTerms(), c.expected) << c.command << " from " << c.selected;
    EXPECT_EQ(RowTexts(), c.expected) << c.command << " from " << c.selected;
    EXPECT_EQ(RowChecks(), c.checks) << c.command << " from " << c.selected;
    EXPECT_EQ(SelectedRow(), c.selectedAfter);
    EXPECT_EQ(CurrentIndex(), c.selectedAfter);
    EXPECT_EQ(m_terms->GetRowSet(SelectedRow())->m_name, CString(c.expected[c.selectedAfter].c_str()));
  }
  SetTerms({"alpha", "beta", "gamma"}, 0);
  EXPECT_FALSE(Enabled(m_terms, ID_TERM_MOVE_UP));
  EXPECT_TRUE(Enabled(m_terms, ID_TERM_MOVE_DOWN));
  SetTerms({"alpha", "beta", "gamma"}, 2);
  EXPECT_TRUE(Enabled(m_terms, ID_TERM_MOVE_UP));
  EXPECT_FALSE(Enabled(m_terms, ID_TERM_MOVE_DOWN));
}

// Import adds each line as an active term after the others: leading blanks and line ends go,
// empty lines and lines starting with "#" are skipped; the current term stays.
TEST_F(SearchTermViewTest, ImportAddsTheFilesLines) {
  struct Case {
    const char* content;
    Terms added;
  } cases[] = {
      {"one\r\n  two words\r\n#comment\r\n\r\nthree\t\r\n", {"one", "two words", "three"}},
      {"one\n  two words\n#comment\n\nthree\t\n", {"one", "two words", "three"}},
      {"last line without end", {"last line without end"}},
      {"\n\n# only comments\n", {}},
  };
  for (const Case& c : cases) {
    SetTerms({"alpha"}, 0);
    std::string path = m_folder.File("terms.txt");
    apptest::WriteBytes(path, c.content);
    EXPECT_TRUE(m_terms->ImportTermsFrom(path.c_str()));
    Terms expected = {"alpha"};
    expected.insert(expected.end(), c.added.begin(), c.added.end());
    EXPECT_EQ(DocTerms(), expected);
    EXPECT_EQ(RowTexts(), expected);
    EXPECT_EQ(DocActive(), std::vector<int>(expected.size(), 1));
    EXPECT_EQ(CurrentIndex(), 0);
    EXPECT_EQ(Doc()->IsModified() != FALSE, !c.added.empty());
  }
}

// The text files people have come in as the lines they show: a UTF-8 mark is no part of the
// first term, and a file with it or a UTF-16 file ("Unicode" to Windows editors) is read in the
// program's code page, old Macintosh line ends end lines, and a line holding a NUL is left out
// and counted, once. A text whose first byte looks like part of a mark is read as it stands.
TEST_F(SearchTermViewTest, ImportReadsTheTextFilesEditorsWrite) {
  auto utf16 = [](const std::wstring& text, bool littleEnd) {
    std::string bytes = littleEnd ? "\xFF\xFE" : "\xFE\xFF";
    for (wchar_t ch : text) {
      const char low = static_cast<char>(ch & 0xFF), high = static_cast<char>(ch >> 8);
      bytes += littleEnd ? low : high;
      bytes += littleEnd ? high : low;
    }
    return bytes;
  };
  const std::wstring accented = L"caf\u00e9 cr\u00e8me \u4e2d";
  const std::string accentedAnsi =
      AfxNarrow(accented.data(), static_cast<int>(accented.size())).GetString();
  struct Case {
    const char* why;
    std::string content;
    Terms added;
    int withNul;
  } cases[] = {
      {"UTF-16, low byte first", utf16(L"one\r\ntwo words\r\n#note\r\n", true),
       {"one", "two words"}, 0},
      {"UTF-16, high byte first", utf16(L"one\r\ntwo words", false), {"one", "two words"}, 0},
      {"UTF-16 beyond the code page", utf16(accented + L"\r\n", true), {accentedAnsi}, 0},
      {"UTF-8 with its mark", "\xEF\xBB\xBF#first\r\nsecond\r\n", {"second"}, 0},
      {"UTF-8 beyond the code page", "\xEF\xBB\xBF" "caf\xC3\xA9 cr\xC3\xA8me \xE4\xB8\xAD\r\n",
       {accentedAnsi}, 0},
      {"carriage returns only", "one\rtwo\r\rthree\r", {"one", "two", "three"}, 0},
      {"every line end", "one\ntwo\r\nthree\rfour", {"one", "two", "three", "four"}, 0},
      {"NULs", std::string("good\r\nba\0d\r\n\0\r\nalso good", 24), {"good", "also good"}, 2},
      {"a start like a mark", "\xFFname\r\n", {"\xFFname"}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    SetTerms({"alpha"}, 0);
    AskedBoxes() = Boxes();
    const std::string path = m_folder.File("editor.txt");
    apptest::WriteBytes(path, c.content);
    EXPECT_TRUE(m_terms->ImportTermsFrom(path.c_str()));
    Terms expected = {"alpha"};
    expected.insert(expected.end(), c.added.begin(), c.added.end());
    EXPECT_EQ(DocTerms(), expected);
    EXPECT_EQ(RowTexts(), expected);
    if (c.withNul == 0) {
      EXPECT_TRUE(AskedBoxes().texts.empty());
      continue;
    }
    ASSERT_EQ(AskedBoxes().texts.size(), 1u);
    const std::string& box = AskedBoxes().texts[0];
    EXPECT_NE(box.find("NUL"), std::string::npos) << box;
    EXPECT_NE(box.find(": " + std::to_string(c.withNul) + "."), std::string::npos) << box;
  }
}

// What an import leaves out is told in one box, whatever the reasons: a file's repeats and its
// lines with a NUL together; a UTF-16 file without its mark is read as UTF-16 and said so, never
// counted as lines holding NULs; the odd last byte of a UTF-16 file is left out and said, never
// made a term "?"; a plain file with one stray NUL still brings its other lines.
TEST_F(SearchTermViewTest, ImportSaysInOneBoxWhatItLeftOut) {
  struct Case {
    const char* why;
    std::string content;
    Terms added;
    std::vector<std::string> said;  // parts of the one box
    const char* unsaid;             // what the box must not say
  } cases[] = {
      {"repeats and a NUL", Bytes("alpha\r\nnew\r\nba\0d\r\nNEW\r\n"), {"new"},
       {"already in the list were not added again: 2.",
        "NUL character, which no text has, were not added: 1."},
       "UTF-16"},
      {"UTF-16 without its mark", Bytes("o\0n\0e\0\r\0\n\0t\0w\0o\0"), {"one", "two"},
       {"UTF-16 without the mark"}, "NUL"},
      {"an odd last byte", Bytes("\xFF\xFEo\0n\0e\0\r\0\n\0x"), {"one"},
       {"one odd last byte"}, "NUL"},
      {"a plain file, one stray NUL", Bytes("first\r\nse\0cond\r\nthird"),
       {"first", "third"}, {"were not added: 1."}, "UTF-16"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    SetTerms({"alpha"}, 0);
    AskedBoxes() = Boxes();
    const std::string path = m_folder.File("left out.txt");
    apptest::WriteBytes(path, c.content);
    EXPECT_TRUE(m_terms->ImportTermsFrom(path.c_str()));
    Terms expected = {"alpha"};
    expected.insert(expected.end(), c.added.begin(), c.added.end());
    EXPECT_EQ(DocTerms(), expected);
    ASSERT_EQ(AskedBoxes().texts.size(), 1u);
    const std::string& box = AskedBoxes().texts[0];
    for (const std::string& part : c.said) EXPECT_NE(box.find(part), std::string::npos) << box;
    EXPECT_EQ(box.find(c.unsaid), std::string::npos) << box;
  }
}

// A file of many read blocks comes in whole: each line once, in order, also the lines that
// straddle two blocks.
TEST_F(SearchTermViewTest, ImportReadsAFileOfManyBlocksWhole) {
  SetTerms({"alpha"}, 0);
  Terms expected = {"alpha"};
  std::string content;
  for (int i = 0; content.size() < 300 * 1024; ++i) {
    std::string term = "term number " + std::to_string(i) + std::string(i % 97, 'x');
    content += term + (i % 2 ? "\r\n" : "\n");
    expected.push_back(term);
  }
  ASSERT_LT(expected.size(), Doc()->MaxSearchTerms());
  const std::string path = m_folder.File("blocks.txt");
  apptest::WriteBytes(path, content);
  EXPECT_TRUE(m_terms->ImportTermsFrom(path.c_str()));
  EXPECT_EQ(DocTerms(), expected);
  EXPECT_EQ(RowTexts(), expected);
  EXPECT_TRUE(AskedBoxes().texts.empty());
}

// A line longer than a search term may be is left out, however long it is, and the user is told
// how many were, once; a line of the longest length comes in whole. Paste keeps the same rule.
TEST_F(SearchTermViewTest, ImportLeavesOutLinesLongerThanATermAndSaysHowMany) {
  const int most = CZubrinDoc::kMaxSearchTermLength;
  SetTerms({"alpha"}, 0);
  const std::string longest(most, 'a'), longestWithEnds(most, 'c'), longestIndented(most, 'd');
  std::string content = "first\r\n";
  content += std::string(10 * 1024 * 1024, 'x') + "\r\n";
  content += longest + "\r\n";
  content += std::string(most + 1, 'b') + "\n";
  content += longestWithEnds + "\t\r\n";
  content += "   " + longestIndented + "\n";
  content += "#" + std::string(5000, 'e') + "\n";
  content += "last";
  const std::string path = m_folder.File("long.txt");
  apptest::WriteBytes(path, content);
  EXPECT_TRUE(m_terms->ImportTermsFrom(path.c_str()));
  const Terms expected = {"alpha", "first", longest, longestWithEnds, longestIndented, "last"};
  EXPECT_EQ(DocTerms(), expected);
  EXPECT_EQ(RowTexts(), expected);
  ASSERT_EQ(AskedBoxes().texts.size(), 1u);
  const std::string& box = AskedBoxes().texts[0];
  EXPECT_NE(box.find(std::to_string(most)), std::string::npos) << box;
  EXPECT_NE(box.find(": 2."), std::string::npos) << box;

  SetTerms({"alpha"}, 0);
  AskedBoxes() = Boxes();
  const std::string text = "short\r\n" + std::string(2000, 'z') + "\r\n";
  ASSERT_TRUE(::OpenClipboard(m_hFrame));
  ::EmptyClipboard();
  HGLOBAL data = ::GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
  memcpy(::GlobalLock(data), text.c_str(), text.size() + 1);
  ::GlobalUnlock(data);
  ::SetClipboardData(CF_TEXT, data);
  ::CloseClipboard();
  Command(m_terms, ID_TERM_PASTE);
  EXPECT_EQ(DocTerms(), (Terms{"alpha", "short"}));
  ASSERT_EQ(AskedBoxes().texts.size(), 1u);
  EXPECT_NE(AskedBoxes().texts[0].find(": 1."), std::string::npos) << AskedBoxes().texts[0];
}

// The import reads no further than it needs: once the document holds the most terms it stops
// reading, so a file of millions of lines takes no more memory than the most terms do. The file
// here is a pipe that would give two million lines, whose writer counts what the import took.
TEST_F(SearchTermViewTest, ImportStopsReadingOnceTheDocumentHoldsTheMostTerms) {
  SetTerms({"alpha"}, 0);
  const UINT most = Doc()->MaxSearchTerms();
  const std::string name = "\\\\.\\pipe\\zbterms-" + std::to_string(::GetCurrentProcessId());
  HANDLE pipe = ::CreateNamedPipeA(name.c_str(), PIPE_ACCESS_OUTBOUND, PIPE_TYPE_BYTE | PIPE_WAIT,
                                   1, 4096, 4096, 0, nullptr);
  ASSERT_NE(pipe, INVALID_HANDLE_VALUE);
  const int lines = 2000000;
  std::atomic<long long> written{0};
  std::thread writer([&] {
    if (!::ConnectNamedPipe(pipe, nullptr) && ::GetLastError() != ERROR_PIPE_CONNECTED) return;
    std::string block;
    for (int i = 0; i < lines;) {
      block.clear();
      for (int k = 0; k < 1000 && i < lines; ++k, ++i) block += "term " + std::to_string(i) + "\r\n";
      DWORD put = 0;
      if (!::WriteFile(pipe, block.data(), static_cast<DWORD>(block.size()), &put, nullptr)) break;
      written += put;
    }
    ::DisconnectNamedPipe(pipe);
  });
  const bool imported = m_terms->ImportTermsFrom(name.c_str());
  // A writer still waiting for its reader is let go.
  HANDLE poke = ::CreateFileA(name.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  if (poke != INVALID_HANDLE_VALUE) ::CloseHandle(poke);
  writer.join();
  ::CloseHandle(pipe);
  ASSERT_TRUE(imported);
  EXPECT_EQ(static_cast<UINT>(Doc()->m_manager.GetCount()), most);
  EXPECT_EQ(DocTerms().back(), "term " + std::to_string(most - 2));
  ASSERT_EQ(AskedBoxes().texts.size(), 1u);
  EXPECT_NE(AskedBoxes().texts[0].find(std::to_string(most)), std::string::npos);
  EXPECT_LT(written.load(), 1024 * 1024) << "the import read on past the most terms";
}

// A term already in the list, or twice in the file, is added once: the others are skipped
// (capitals or blanks at the ends or not) and the user is told how many, once; a file without
// repeats says nothing.
TEST_F(SearchTermViewTest, ImportSkipsTermsAlreadyInTheListAndSaysHowMany) {
  struct Case {
    const char* content;
    Terms added;
    int skipped;
  } cases[] = {
      {"beta\r\nnew one\r\n  ALPHA\r\nnew one\r\nNew One\r\n", {"new one"}, 4},
      {"gamma\r\ndelta\r\n", {"gamma", "delta"}, 0},
      {"alpha\r\n", {}, 1},
      // Blanks at a term's ends make no other term. The term keeps what a line of the file
      // keeps (its blanks at the end), and the same term once more is skipped.
      {"tail term \r\ntail term\r\n beta \r\n\tgamma\t\r\nGAMMA  \r\n", {"tail term ", "gamma"}, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.content);
    SetTerms({"alpha", "beta"}, 0);
    const std::string path = m_folder.File("terms.txt");
    apptest::WriteBytes(path, c.content);
    AskedBoxes() = Boxes();
    EXPECT_TRUE(m_terms->ImportTermsFrom(path.c_str()));
    Terms expected = {"alpha", "beta"};
    expected.insert(expected.end(), c.added.begin(), c.added.end());
    EXPECT_EQ(DocTerms(), expected);
    EXPECT_EQ(RowTexts(), expected);
    EXPECT_EQ(Doc()->IsModified() != FALSE, !c.added.empty());
    if (c.skipped == 0) {
      EXPECT_TRUE(AskedBoxes().texts.empty());
      continue;
    }
    ASSERT_EQ(AskedBoxes().texts.size(), 1u);
    EXPECT_NE(AskedBoxes().texts[0].find(": " + std::to_string(c.skipped) + "."),
              std::string::npos)
        << AskedBoxes().texts[0];
  }
}

// Terms the document could not be opened with again are never added: once the document holds
// the most terms an import adds no more, and the user is told once. Adding a term by hand at
// the most is refused the same way.
TEST_F(SearchTermViewTest, ImportAndAddStopAtTheMostTermsAndSaySo) {
  SetTerms({"alpha"}, 0);
  // A term given whole (not cut as a file's lines are) longer than the longest is left out.
  CStringList given;
  given.AddTail(CString(std::string(CZubrinDoc::kMaxSearchTermLength + 1, 'w').c_str()));
  given.AddTail("beta");
  AskedBoxes() = Boxes();
  m_terms->AddTerms(given);
  EXPECT_EQ(DocTerms(), (Terms{"alpha", "beta"}));
  ASSERT_EQ(AskedBoxes().texts.size(), 1u);
  EXPECT_NE(AskedBoxes().texts[0].find(std::to_string(CZubrinDoc::kMaxSearchTermLength)),
            std::string::npos);

  const UINT most = Doc()->MaxSearchTerms();
  std::string lines;
  for (UINT i = 0; i < most + 10; ++i) lines += "term " + std::to_string(i) + "\n";
  const std::string path = m_folder.File("many.txt");
  apptest::WriteBytes(path, lines);
  AskedBoxes() = Boxes();
  EXPECT_TRUE(m_terms->ImportTermsFrom(path.c_str()));
  EXPECT_EQ(static_cast<UINT>(Doc()->m_manager.GetCount()), most);
  EXPECT_EQ(static_cast<UINT>(m_terms->GetListCtrl().GetItemCount()), most);
  EXPECT_EQ(DocTerms().back(), "term " + std::to_string(most - 3));
  ASSERT_EQ(AskedBoxes().texts.size(), 1u);
  EXPECT_NE(AskedBoxes().texts[0].find(std::to_string(most)), std::string::npos);

  AskedBoxes() = Boxes();
  Command(m_terms, ID_TERM_ADD);
  EXPECT_EQ(static_cast<UINT>(Doc()->m_manager.GetCount()), most);
  EXPECT_EQ(AskedBoxes().texts.size(), 1u);
}

// A file that cannot be opened is named in a message and adds nothing.
TEST_F(SearchTermViewTest, AnUnreadableImportFileIsReported) {
  SetTerms({"alpha"}, 0);
  std::string path = m_folder.File("missing.txt");
  EXPECT_FALSE(m_terms->ImportTermsFrom(path.c_str()));
  ASSERT_EQ(AskedBoxes().texts.size(), 1u);
  EXPECT_NE(AskedBoxes().texts[0].find(path), std::string::npos) << AskedBoxes().texts[0];
  EXPECT_EQ(DocTerms(), (Terms{"alpha"}));
  EXPECT_FALSE(Doc()->IsModified());
}

// Export writes every term and a line feed, in the document's order. An existing file is
// replaced only when the user says yes; a file that cannot be written is reported.
TEST_F(SearchTermViewTest, ExportWritesTheTermsAndAsksBeforeReplacing) {
  SetTerms({"alpha", "two words", "gamma"}, 0);
  const std::string written = "alpha\ntwo words\ngamma\n";
  struct Case {
    const char* before;  // null: no file yet
    int answer;
    bool result;
    size_t questions;
    std::string after;
  } cases[] = {
      {nullptr, IDYES, true, 0, written},
      {"old terms\n", IDNO, false, 1, "old terms\n"},
      {"old terms\n", IDYES, true, 1, written},
  };
  for (const Case& c : cases) {
    std::string path = m_folder.File("export.txt");
    ::DeleteFileA(path.c_str());
    if (c.before) apptest::WriteBytes(path, c.before);
    AskedBoxes() = Boxes();
    AskedBoxes().answer = c.answer;
    EXPECT_EQ(m_terms->ExportTermsTo(path.c_str()), c.result);
    EXPECT_EQ(AskedBoxes().texts.size(), c.questions);
    if (c.questions && !AskedBoxes().texts.empty()) {
      EXPECT_NE(AskedBoxes().texts[0].find(path), std::string::npos);
    }
    EXPECT_EQ(apptest::ReadBytes(path), c.after);
  }
  AskedBoxes() = Boxes();
  std::string unwritable = m_folder.File("no such folder\\export.txt");
  EXPECT_FALSE(m_terms->ExportTermsTo(unwritable.c_str()));
  ASSERT_EQ(AskedBoxes().texts.size(), 1u);
  EXPECT_NE(AskedBoxes().texts[0].find(unwritable), std::string::npos);
}

// Paste adds the clipboard's lines as terms, by the same rules as import: every line end ends a
// line; the text ends at its NUL, whatever the clipboard's memory holds after it.
TEST_F(SearchTermViewTest, PasteAddsTheClipboardsLines) {
  struct Case {
    const char* why;
    std::string text;
    Terms added;
  } cases[] = {
      {"line feeds, a comment, an empty line", "a\r\nb\r\n#c\r\n\r\n", {"a", "b"}},
      {"carriage returns only", "one\rtwo\r\rthree", {"one", "two", "three"}},
      {"every line end", "one\ntwo\r\nthree\rfour\n", {"one", "two", "three", "four"}},
      {"what lies after the NUL", std::string("a\r\nb\0c\r\n", 8), {"a", "b"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    SetTerms({"alpha"}, 0);
    AskedBoxes() = Boxes();
    ASSERT_TRUE(PutOnClipboard(m_hFrame, c.text));
    EXPECT_TRUE(Enabled(m_terms, ID_TERM_PASTE));
    Command(m_terms, ID_TERM_PASTE);
    Terms expected = {"alpha"};
    expected.insert(expected.end(), c.added.begin(), c.added.end());
    EXPECT_EQ(DocTerms(), expected);
    EXPECT_EQ(RowTexts(), expected);
    EXPECT_EQ(CurrentIndex(), 0);
    EXPECT_TRUE(AskedBoxes().texts.empty());
  }
}

// A clipboard text far larger than the terms it can give is read where it lies and only as far
// as the most terms: the paste's memory follows the term limit, not the clipboard. The peak of
// the process's memory is read before and after; a copy of the text would raise it by the
// text's size.
TEST_F(SearchTermViewTest, PasteReadsALargeClipboardInPlace) {
  SetTerms({"alpha"}, 0);
  const size_t size = 128u << 20;
  const std::string line = "a term of the clipboard ";
  HGLOBAL data = ::GlobalAlloc(GMEM_MOVEABLE, size + 1);
  ASSERT_NE(data, nullptr);
  char* chars = static_cast<char*>(::GlobalLock(data));
  size_t at = 0;
  for (int i = 0; at + line.size() + 12 < size; ++i) {
    const std::string text = line + std::to_string(i) + "\r\n";
    memcpy(chars + at, text.data(), text.size());
    at += text.size();
  }
  memset(chars + at, '\n', size - at);
  chars[size] = '\0';
  ::GlobalUnlock(data);
  ASSERT_TRUE(::OpenClipboard(m_hFrame));
  ::EmptyClipboard();
  ASSERT_NE(::SetClipboardData(CF_TEXT, data), nullptr);
  ::CloseClipboard();

  const SIZE_T before = PeakMemory();
  Command(m_terms, ID_TERM_PASTE);
  const SIZE_T after = PeakMemory();
  EXPECT_EQ(static_cast<UINT>(Doc()->m_manager.GetCount()), Doc()->MaxSearchTerms());
  EXPECT_EQ(DocTerms().back(), line + std::to_string(Doc()->MaxSearchTerms() - 2));
  ASSERT_EQ(AskedBoxes().texts.size(), 1u);
  std::printf("peak memory before the paste %zu MB, after %zu MB, clipboard %zu MB\n",
              before >> 20, after >> 20, size >> 20);
  EXPECT_LT(after - before, size / 4) << "the paste copied the clipboard's text";
}

// Next pane goes to the engine list, previous pane to the search form.
TEST_F(SearchTermViewTest, ThePaneCommandsLeaveTheList) {
  m_frame->SetActiveView(m_terms);
  ::SetFocus(m_terms->m_hWnd);
  Command(m_terms, ID_NEXT_PANE_CMD);
  EXPECT_EQ(::GetFocus(), m_engines->m_hWnd);
  m_frame->SetActiveView(m_terms);
  ::SetFocus(m_terms->m_hWnd);
  Command(m_terms, ID_PREV_PANE_CMD);
  EXPECT_EQ(m_frame->GetActiveView(), m_form);
  EXPECT_TRUE(::GetFocus() == m_form->m_hWnd || ::IsChild(m_form->m_hWnd, ::GetFocus()));
}

}  // namespace
}  // namespace termstest
