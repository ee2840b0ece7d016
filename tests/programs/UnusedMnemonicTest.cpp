// An Alt+letter that no control in front uses leaves the running programs answering: on every
// page of both property sheets of ZBPro, reached by Ctrl+Tab, by Ctrl+Shift+Tab and by a click
// on its tab, and in the plain dialogs of ZBPro and ZBUpdate. The dialog must still react to the
// next key (the next page comes, Escape closes it): keys are handled in the order they came, so
// a next key handled proves the Alt+letter before it was handled and returned. An Alt+letter
// that a control of the page does use still moves the keyboard to that control.
//
// A hang is no answer within a generous bound (kAnswerTimeout), never a race with the clock: a
// program that answers at all answers within a fraction of it.
#include <gtest/gtest.h>
#include <winsock2.h>
#include <windows.h>
#include <commctrl.h>
#include <prsht.h>

#include <cctype>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "resources/resource.h"
#include "resources/ids/DocIds.h"
#include "resources/ids/MainFrameIds.h"
#include "resources/ids/OptionsIds.h"
#include "resources/ids/ProjectIds.h"
#include "tests/programs/ProgramFiles.h"
#include "tests/programs/SilentUpdateServer.h"
#include "tests/support/ProcessDriver.h"
#include "tests/support/RealInput.h"

namespace {

using zbtest::ProcessDriver;

const DWORD kStartTimeout = 30000;
// A program that does not answer within this time is taken for hung.
const DWORD kAnswerTimeout = 20000;

// The letters tried on each page, as the user who found the hang pressed them first; the first
// two of them that nothing in front uses are pressed.
const char kCandidateLetters[] = "XSQJZVKY";

const char kPropertiesKey[] = "Software\\Orvandel Labs, Inc.\\ZBPro\\Properties";

// The program's settings that the walk through the sheets meets, as the test wants them, and
// back as they were afterwards: the tip stays off, and the reports folder is one that exists
// (the Output page asks about a missing folder the user typed before it lets the user go on),
// or none at all: the program's default folder beside it, which no run has made yet.
class Settings {
 public:
  explicit Settings(bool existingReports = true) {
    DWORD off = 1;
    RegSetKeyValueA(HKEY_CURRENT_USER, "Software\\Orvandel Labs, Inc.\\ZBPro\\Tip", "StartUp",
                    REG_DWORD, &off, sizeof off);
    char old[MAX_PATH] = {};
    DWORD size = sizeof old;
    hadReports_ = RegGetValueA(HKEY_CURRENT_USER, kPropertiesKey, "ReportsDir", RRF_RT_REG_SZ,
                               nullptr, old, &size) == ERROR_SUCCESS;
    oldReports_ = old;
    if (!existingReports) {
      RegDeleteKeyValueA(HKEY_CURRENT_USER, kPropertiesKey, "ReportsDir");
      return;
    }
    char temp[MAX_PATH] = {};
    GetTempPathA(sizeof temp, temp);
    Write(temp);
  }
  ~Settings() {
    if (hadReports_) {
      Write(oldReports_);
    } else {
      RegDeleteKeyValueA(HKEY_CURRENT_USER, kPropertiesKey, "ReportsDir");
    }
  }

 private:
  static void Write(const std::string& folder) {
    RegSetKeyValueA(HKEY_CURRENT_USER, kPropertiesKey, "ReportsDir", REG_SZ, folder.c_str(),
                    static_cast<DWORD>(folder.size() + 1));
  }
  bool hadReports_ = false;
  std::string oldReports_;
};

// The program as installed, with the engine data the main window reads.
class Installation : public zbtest::Installation {
 public:
  Installation() : zbtest::Installation("mnemonic") {
    for (const char* name : {"ZBPro.exe", "ZBUpdate.exe", "ZBResENU.dll"}) Copy(name, name);
    Copy("fixtures\\engines.dat", "engines.dat");
    Copy("fixtures\\categories.dat", "categories.dat");
  }
};

// Asks the window's thread for an answer; false when none comes within the bound.
bool Answers(HWND window) {
  DWORD_PTR result = 0;
  return SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_NORMAL, kAnswerTimeout, &result) != 0;
}

// The page in front of a sheet (null when the sheet does not answer).
HWND CurrentPage(HWND sheet) {
  DWORD_PTR page = 0;
  if (!SendMessageTimeoutA(sheet, PSM_GETCURRENTPAGEHWND, 0, 0, SMTO_NORMAL, kAnswerTimeout, &page))
    return nullptr;
  return reinterpret_cast<HWND>(page);
}

HWND Tabs(HWND sheet) {
  return FindWindowExA(sheet, nullptr, WC_TABCONTROLA, nullptr);
}

// The index of the sheet's page in front, as its tabs show it; -1 when the sheet does not answer.
int CurrentIndex(HWND sheet) {
  DWORD_PTR index = 0;
  if (!SendMessageTimeoutA(Tabs(sheet), TCM_GETCURSEL, 0, 0, SMTO_NORMAL, kAnswerTimeout, &index))
    return -1;
  return static_cast<int>(index);
}

int PageCount(HWND sheet) {
  DWORD_PTR count = 0;
  SendMessageTimeoutA(Tabs(sheet), TCM_GETITEMCOUNT, 0, 0, SMTO_NORMAL, kAnswerTimeout, &count);
  return static_cast<int>(count);
}

// Waits until the sheet shows that page; false when it does not come within the bound.
bool ShowsPage(HWND sheet, int index) {
  for (DWORD waited = 0; waited < kAnswerTimeout; waited += 50) {
    const int now = CurrentIndex(sheet);
    if (now == index) return true;
    if (now < 0) return false;  // no answer within the bound already
    Sleep(50);
  }
  return false;
}

// A point inside a tab of the sheet's tab control, on the screen. The tab control answers with
// the rectangle in its own process's memory, so the rectangle is asked for there.
POINT TabPoint(HWND sheet, int index) {
  POINT point = {-1, -1};
  HWND tabs = Tabs(sheet);
  DWORD processId = 0;
  GetWindowThreadProcessId(tabs, &processId);
  HANDLE process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE,
                               processId);
  if (!process) return point;
  void* remote = VirtualAllocEx(process, nullptr, sizeof(RECT), MEM_COMMIT, PAGE_READWRITE);
  RECT rect = {};
  DWORD_PTR ok = 0;
  if (remote &&
      SendMessageTimeoutA(tabs, TCM_GETITEMRECT, index, reinterpret_cast<LPARAM>(remote),
                          SMTO_NORMAL, kAnswerTimeout, &ok) &&
      ok && ReadProcessMemory(process, remote, &rect, sizeof rect, nullptr)) {
    point = {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    ClientToScreen(tabs, &point);
  }
  if (remote) VirtualFreeEx(process, remote, 0, MEM_RELEASE);
  CloseHandle(process);
  return point;
}

// The mnemonic letter of a control's text (upper case), or 0.
char Mnemonic(const std::string& text) {
  for (size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != '&') continue;
    if (text[i + 1] == '&') {
      ++i;
      continue;
    }
    return static_cast<char>(std::toupper(static_cast<unsigned char>(text[i + 1])));
  }
  return 0;
}

// The mnemonics of every visible window inside the dialog: its buttons and the page in front.
std::set<char> UsedMnemonics(HWND dialog) {
  std::set<char> used;
  EnumChildWindows(
      dialog,
      [](HWND child, LPARAM lParam) -> BOOL {
        if (!IsWindowVisible(child)) return TRUE;
        if (char letter = Mnemonic(zbtest::WindowText(child)))
          reinterpret_cast<std::set<char>*>(lParam)->insert(letter);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&used));
  return used;
}

// The first two candidate letters that nothing in front of the dialog uses.
std::string UnusedLetters(HWND dialog) {
  const std::set<char> used = UsedMnemonics(dialog);
  std::string letters;
  for (const char* c = kCandidateLetters; *c && letters.size() < 2; ++c)
    if (!used.count(*c)) letters += *c;
  return letters;
}

HWND FocusOf(HWND window) {
  GUITHREADINFO info = {};
  info.cbSize = sizeof info;
  if (!GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info)) return nullptr;
  return info.hwndFocus;
}

// The ways to another page of a sheet, each as the user takes it.
enum class Way { CtrlTab, CtrlShiftTab, Click };
struct WayCase {
  Way way;
  const char* name;
};
const WayCase kWays[] = {
    {Way::CtrlTab, "Ctrl+Tab"},
    {Way::CtrlShiftTab, "Ctrl+Shift+Tab"},
    {Way::Click, "a click on the tab"},
};

struct SheetCase {
  const char* name;
  UINT command;
};
const SheetCase kSheets[] = {
    {"Options", ID_OPTIONS},
    {"Project Properties", ID_PROJECT_PROPERTIES},
};

// Mnemonics that pages do use, each with the control it must put the keyboard on (a label's
// mnemonic goes to the field after it). A page is known by the control, which only it has.
struct UsedCase {
  char letter;
  int control;
};
const UsedCase kUsed[] = {
    {'T', IDC_OPT_TIMEOUT},      // Performance: "&Time-out of a request"
    {'R', IDC_OPT_REPORTS_DIR},  // Output: "&Reports folder"
    {'L', IDC_OPT_LANGUAGE},     // Language: "&Language of ZBPro's windows"
    {'T', IDC_MAIL_TO},          // Report Mail: "&To" (the other fields wait for a recipient)
    {'F', IDC_OUTPUT_FOLDER},    // Reports Folder: "&Folder"
};

// The plain dialogs of ZBPro that a command of the main window opens, by their titles.
struct DialogCase {
  UINT command;
  const char* title;
};
const DialogCase kDialogs[] = {
    {ID_APP_ABOUT_ZB, "About ZBPro"},
    {ID_HELP_TIP_OF_DAY, "Tip of the Day"},
    {ID_TOOLS_EDIT, "User Tools"},
    {ID_EXPORT_CSV, "Export Results as CSV"},
};

// Waits until the window is gone; false when it is still there after the bound.
bool Closes(HWND window) {
  for (DWORD waited = 0; waited < kAnswerTimeout && IsWindow(window); waited += 100) Sleep(100);
  return !IsWindow(window);
}

class UnusedMnemonicTest : public testing::Test {
 protected:
  void TearDown() override { Stop(); }

  void Start() {
    if (!installed_) installed_ = std::make_unique<Installation>();
    ASSERT_TRUE(installed_->Complete()) << "cannot copy the programs and their files";
    program_ = std::make_unique<ProcessDriver>();
    ASSERT_TRUE(program_->Start(installed_->File("ZBPro.exe")));
    frame_ = program_->WaitForWindow(ZBPRO_MAINFRAME_CLASS, kStartTimeout);
    ASSERT_NE(frame_, nullptr) << "ZBPro showed no window";
    // The splash screen is a dialog too: the dialogs the test looks for come after it.
    for (DWORD waited = 0; waited < kStartTimeout && Dialog("Starting ZBPro"); waited += 100)
      Sleep(100);
  }
  // Ends the program: closed when it answers, killed (with the driver) when it does not.
  void Stop() {
    if (!program_) return;
    if (frame_ && Answers(frame_)) {
      PostMessageA(frame_, WM_CLOSE, 0, 0);
      program_->WaitForExit(kStartTimeout);
    }
    program_.reset();
    frame_ = nullptr;
  }
  // Starts the program again when an earlier case left it hung.
  void EnsureRunning() {
    if (program_ && frame_ && Answers(frame_)) return;
    Stop();
    Start();
  }

  // A visible dialog of the program with that title (none given: one with tabs, a sheet).
  HWND Dialog(const char* title) const {
    for (HWND box : program_->TopWindows("#32770")) {
      if (!IsWindowVisible(box)) continue;
      if (title ? zbtest::WindowText(box) == title : Tabs(box) != nullptr) return box;
    }
    return nullptr;
  }
  HWND WaitForDialog(const char* title) const {
    HWND found = nullptr;
    for (DWORD waited = 0; waited < kStartTimeout && !(found = Dialog(title)); waited += 100)
      Sleep(100);
    return found;
  }
  // Makes the dialog the active window by a click on its caption.
  static bool Activate(HWND dialog) {
    zbtest::MouseClickAt(zbtest::CaptionPointOf(dialog));
    return zbtest::PumpUntil([dialog] { return GetForegroundWindow() == dialog; }, kStartTimeout);
  }

  // Presses the Alt+letters that nothing in front of the dialog uses; false when the dialog
  // stopped answering. An answer here may come before the key is handled: the next key's
  // effect (a page, the dialog closed) is what proves that the letter was handled and returned.
  static bool PressUnused(HWND dialog, const std::string& where) {
    const std::string letters = UnusedLetters(dialog);
    EXPECT_FALSE(letters.empty()) << where << ": every candidate letter is used";
    for (char letter : letters) {
      zbtest::PressKey(static_cast<WORD>(letter), false, false, true);
      if (!Answers(dialog)) {
        ADD_FAILURE() << where << ": no answer after Alt+" << letter;
        return false;
      }
    }
    return true;
  }

  // The dialog in front given the unused letters where it opened and again after a Tab; Escape
  // must still close it.
  static void TryDialog(HWND dialog, const std::string& what) {
    if (!dialog || !Activate(dialog)) {
      ADD_FAILURE() << what << ": the dialog did not open in front";
      return;
    }
    if (!PressUnused(dialog, what)) return;
    zbtest::PressKey(VK_TAB);
    if (!PressUnused(dialog, what + " after Tab")) return;
    zbtest::PressKey(VK_ESCAPE);
    EXPECT_TRUE(Closes(dialog)) << what << ": Escape did not close the dialog";
  }

  // Walks through every page of the sheet the one way, pressing the unused letters on each.
  // Failures are reported and end the walk, not the test: the next case starts the program
  // again when this one left it hung.
  void WalkSheet(const SheetCase& s, const WayCase& w) {
    const std::string what = std::string(s.name) + " by " + w.name;
    PostMessageA(frame_, WM_COMMAND, s.command, 0);
    HWND sheet = WaitForDialog(nullptr);
    if (!sheet || !Activate(sheet)) {
      ADD_FAILURE() << what << ": the sheet did not open in front";
      return;
    }
    const int count = PageCount(sheet);
    EXPECT_GT(count, 1) << what;
    int index = CurrentIndex(sheet);
    for (int step = 0; step < count; ++step) {
      const int next = (index + (w.way == Way::CtrlShiftTab ? count - 1 : 1)) % count;
      if (w.way == Way::Click) {
        zbtest::MouseClickAt(TabPoint(sheet, next));
      } else {
        zbtest::PressKey(VK_TAB, w.way == Way::CtrlShiftTab, true);
      }
      const std::string where = what + ", page " + std::to_string(next);
      // The page coming is the answer to the key before it as well.
      if (!ShowsPage(sheet, next)) {
        ADD_FAILURE() << where << ": the page did not come";
        return;
      }
      index = next;
      HWND page = CurrentPage(sheet);
      // The sheet finishes the change of page after the tabs show it: the focus is waited for.
      HWND focus = nullptr;
      for (DWORD waited = 0; waited < kAnswerTimeout; waited += 50) {
        focus = FocusOf(sheet);
        if (!focus || IsWindowVisible(focus)) break;
        Sleep(50);
      }
      EXPECT_TRUE(!focus || IsWindowVisible(focus))
          << where << ": the keyboard is on a window that is not shown ("
          << zbtest::ClassName(focus) << " " << GetDlgCtrlID(focus) << ")";
      if (!PressUnused(sheet, where) || !PressUsed(sheet, page, where)) return;
    }
    zbtest::PressKey(VK_ESCAPE);
    EXPECT_TRUE(Closes(sheet)) << what << ": Escape did not close the sheet";
  }

  // The page's own mnemonic, where the table has one, still moves the keyboard to its control.
  static bool PressUsed(HWND sheet, HWND page, const std::string& where) {
    for (const UsedCase& u : kUsed) {
      HWND control = GetDlgItem(page, u.control);
      if (!control) continue;
      zbtest::PressKey(static_cast<WORD>(u.letter), false, false, true);
      if (!Answers(sheet)) {
        ADD_FAILURE() << where << ": no answer after Alt+" << u.letter;
        return false;
      }
      bool moved = false;
      for (DWORD waited = 0; waited < kAnswerTimeout && !moved; waited += 50) {
        HWND focus = FocusOf(sheet);
        moved = focus == control || (focus && GetParent(focus) == control);
        if (!moved) Sleep(50);
      }
      EXPECT_TRUE(moved) << where << ": Alt+" << u.letter << " did not move to control "
                         << u.control;
    }
    return true;
  }

  std::unique_ptr<Installation> installed_;  // destroyed after the program it holds
  std::unique_ptr<ProcessDriver> program_;
  HWND frame_ = nullptr;
};

}  // namespace

// Every page of both sheets, reached each way, given Alt+letters that nothing on it uses.
TEST_F(UnusedMnemonicTest, EveryPageOfEverySheetStillAnswers) {
  Settings settings;
  for (const SheetCase& s : kSheets) {
    for (const WayCase& w : kWays) {
      SCOPED_TRACE(std::string(s.name) + " by " + w.name);
      EnsureRunning();
      if (!frame_) return;
      WalkSheet(s, w);
    }
  }
}

// The plain dialogs of ZBPro, each given Alt+letters that nothing in it uses.
TEST_F(UnusedMnemonicTest, EveryDialogOfZBProStillAnswers) {
  Settings settings;
  for (const DialogCase& d : kDialogs) {
    SCOPED_TRACE(d.title);
    EnsureRunning();
    if (!frame_) return;
    PostMessageA(frame_, WM_COMMAND, d.command, 0);
    TryDialog(WaitForDialog(d.title), d.title);
  }
}

// The update program's dialog, while it waits on a server that never answers.
TEST_F(UnusedMnemonicTest, TheUpdateDialogStillAnswers) {
  zbtest::SilentUpdateServer server;
  installed_ = std::make_unique<Installation>();
  ASSERT_TRUE(installed_->Complete());
  program_ = std::make_unique<ProcessDriver>();
  ASSERT_TRUE(program_->Start(installed_->File("ZBUpdate.exe"), "/update"));
  HWND dialog = program_->WaitForWindow("#32770", kStartTimeout);
  ASSERT_NE(dialog, nullptr) << "ZBUpdate showed no window";
  TryDialog(dialog, "ZBPro Update");
  EXPECT_TRUE(program_->WaitForExit(kStartTimeout)) << "ZBUpdate did not end with its dialog";
  program_.reset();
}

namespace {

// The sheet's page keys, each with Ctrl held.
struct PageKey {
  const char* name;
  WORD vk;
  bool shift;
  bool backward;
};
const PageKey kPageKeys[] = {
    {"Ctrl+Tab", VK_TAB, false, false},
    {"Ctrl+Shift+Tab", VK_TAB, true, true},
    {"Ctrl+Page Down", VK_NEXT, false, false},
    {"Ctrl+Page Up", VK_PRIOR, false, true},
};

// The sheet's page keys, pressed with the keyboard on a control of the page in front: the
// control must leave them to the sheet, whichever it is (an edit with a browse button, a list,
// a combo box), and the walk goes round both ways across the ends.
class SheetPageKeysTest : public UnusedMnemonicTest {
 protected:
  // Tab (or Shift+Tab) until the keyboard is on a control of the page in front; null when it
  // does not get there. With Shift+Tab the keyboard first leaves the control it is on, so the
  // walk back comes in at the page's last control, the walk forward at its first.
  static HWND FocusIntoPage(HWND sheet, bool backward) {
    HWND focus = FocusOf(sheet);
    for (int press = 0; press < 12; ++press) {
      HWND page = CurrentPage(sheet);
      if (!(backward && press == 0) && focus && page && IsChild(page, focus)) return focus;
      const HWND before = focus;
      zbtest::PressKey(VK_TAB, backward);
      for (DWORD waited = 0; waited < kAnswerTimeout && focus == before; waited += 50) {
        Sleep(50);
        focus = FocusOf(sheet);
      }
    }
    return nullptr;
  }

  // Walks once round the sheet by its page key, from each page with the keyboard put on one of
  // its controls first. Failures end the walk, not the test.
  void WalkRound(HWND sheet, const std::string& what, const PageKey& key) {
    const bool backward = key.backward;
    const int count = PageCount(sheet);
    const int start = CurrentIndex(sheet);
    ASSERT_GT(count, 1) << what;
    int index = start;
    for (int step = 0; step < count; ++step) {
      HWND control = FocusIntoPage(sheet, backward);
      const std::string where = what + ", page " + std::to_string(index) + ", control " +
                                zbtest::ClassName(control) + " " +
                                std::to_string(GetDlgCtrlID(control));
      if (!control) {
        ADD_FAILURE() << what << ", page " << index << ": Tab did not reach a control of it";
        return;
      }
      const int next = (index + (backward ? count - 1 : 1)) % count;
      zbtest::PressKey(key.vk, key.shift, true);
      if (!ShowsPage(sheet, next)) {
        ADD_FAILURE() << where << ": " << key.name
                      << " did not bring page " << next << " (still " << CurrentIndex(sheet)
                      << ")";
        return;
      }
      index = next;
    }
    EXPECT_EQ(index, start) << what << ": the walk did not come round";
  }
};

}  // namespace

// Each sheet walked round once by each page key, forward and back.
TEST_F(SheetPageKeysTest, ThePageKeysWalkEveryPageOfEverySheetBothWays) {
  // As a new installation has it: the reports folder is the program's default, not made yet.
  Settings settings(false);
  for (const SheetCase& s : kSheets) {
    SCOPED_TRACE(s.name);
    EnsureRunning();
    if (!frame_) return;
    PostMessageA(frame_, WM_COMMAND, s.command, 0);
    HWND sheet = WaitForDialog(nullptr);
    if (!sheet || !Activate(sheet)) {
      ADD_FAILURE() << s.name << ": the sheet did not open in front";
      continue;
    }
    for (const PageKey& key : kPageKeys)
      WalkRound(sheet, std::string(s.name) + " by " + key.name, key);
    zbtest::PressKey(VK_ESCAPE);
    EXPECT_TRUE(Closes(sheet)) << s.name << ": Escape did not close the sheet";
  }
}
