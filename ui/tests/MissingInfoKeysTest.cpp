// The box of empty submission fields ended by the user's own keys (the system's input queue):
// Return is its default button, Fill In, and whatever key or button ends it, a submission starts
// only once every field its engines need holds a value. The fields it names, for each key or menu
// that starts a submission, are those of the search term submitted in.
#include <gtest/gtest.h>
#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "app/run/RunCommands.h"
#include "app/run/RunControl.h"
#include "app/settings/SearchProperties.h"
#include "app/update/PendingUpdate.h"
#include "engines/db/EngineServices.h"
#include "engines/db/SearchEngine.h"
#include "engines/sets/EngineSet.h"
#include "foundation/core/Date.h"
#include "framework/app/MessageBox.h"
#include "resources/resource.h"
#include "tests/support/RealInput.h"
#include "ui/RunWindows.h"
#include "ui/dialogs/fields/MissingInfo.h"
#include "ui/tests/ProgramWindow.h"

namespace {

// What the project sheet does when the box opens it: the values it fills in and how it ends.
struct SheetAnswer {
  const char* name;  // FNAME
  const char* site;  // URL_WITH_PREFIX
  INT_PTR result;
};
SheetAnswer g_sheet = {"", "", IDCANCEL};
int g_sheetsShown = 0;

INT_PTR AnswerSheet(CZubrinDoc* doc, CWnd*, const CNVList&) {
  ++g_sheetsShown;
  doc->m_profile.SetAt("FNAME", g_sheet.name);
  doc->m_profile.SetAt("URL_WITH_PREFIX", g_sheet.site);
  return g_sheet.result;
}

// The submissions that started, each with the fields as the engine found them.
struct Submitted {
  std::string engine, name, site;
};
std::vector<Submitted> g_submitted;
void RecordSubmission(WorkerJob& job) {
  if (job.mode != WorkerMode::Submit) return;
  CZubrinDoc& doc = job.run->Document();
  g_submitted.push_back({job.engine->m_name.c_str(), doc.m_profile.GetValue("FNAME").c_str(),
                         doc.m_profile.GetValue("URL_WITH_PREFIX").c_str()});
}
void NoPause(unsigned) {}
int QuietEngineBox(HWND, const char*, const char*, unsigned) { return IDOK; }

// The box of this process that the user sees, when it is the active window.
HWND ActiveBox() {
  HWND active = ::GetForegroundWindow();
  DWORD process = 0;
  ::GetWindowThreadProcessId(active, &process);
  if (!active || process != ::GetCurrentProcessId()) return nullptr;
  return ::GetDlgItem(active, IDC_MISSING_LIST) ? active : nullptr;
}
HWND FocusOf(HWND window) {
  GUITHREADINFO info = {};
  info.cbSize = sizeof info;
  ::GetGUIThreadInfo(::GetWindowThreadProcessId(window, nullptr), &info);
  return info.hwndFocus;
}

class MissingInfoKeysTest : public uitest::ProgramWindowTest {
 protected:
  void SetUp() override {
    // A mail submission needs the mail server, the sender, and here the name and the site.
    Open("[Mail Direct]\nenabled=1\nsubmit=mailto:Owner@Site.test\n"
         "submitmailtobody=#FNAME# #URL_WITH_PREFIX#\n\n",
         {"pottery"});
  }
  void Open(const std::string& engines, const std::vector<const char*>& terms) {
    GetSearchProperties().m_nBannersOn = 0;
    GetSearchProperties().m_nKeywordAlert = 0;
    SetEngineMessageBox(QuietEngineBox);
    OpenWith(engines, terms);
    if (HasFatalFailure()) return;
    CRunControl::SetPendingUpdateCheck(nullptr);
    CRunControl::SetWorkerBody(RecordSubmission);
    CRunControl::SetSleepFunction(NoPause);
    CMissingInfo::SetSheetRunner(AnswerSheet);
    views_.SetMainWindow(hFrame_);
    Doc()->SetRunViews(&views_);
    Activate();
  }
  void TearDown() override {
    CloseProgramWindow();
    CMissingInfo::SetSheetRunner(nullptr);
    CRunControl::SetPendingUpdateCheck(&pendingupdate::UpdateBeforeRun);
    CRunControl::SetWorkerBody(nullptr);
    CRunControl::SetSleepFunction(nullptr);
    SetEngineMessageBox(nullptr);
    SetEngineDataFolder("");
    zbtest::PumpFor(50);
  }

  CMainRunViews views_;
};

// Each way the user ends the box: the keys pressed once it is the active window, from a hand of
// their own since the box's loop holds this thread. A box still open afterwards is left with
// Escape, and the test says whether it was.
TEST_F(MissingInfoKeysTest, ASubmissionStartsOnlyOnceEveryFieldHoldsAValue) {
  struct Key {
    WORD vk;
    bool alt;
  };
  const Key kReturn = {VK_RETURN, false}, kSpace = {VK_SPACE, false}, kTab = {VK_TAB, false},
            kEscape = {VK_ESCAPE, false}, kAltF4 = {VK_F4, true};
  struct Case {
    const char* how;
    std::vector<Key> keys;
    SheetAnswer sheet;
    int sheets;       // how often the project sheet was opened
    bool leftOpen;    // the box was still open after the keys
    bool submitted;
  };
  const SheetAnswer filled = {"Ann", "http://www.zb-testsite.com/", IDOK};
  const SheetAnswer cancelled = {"", "", IDCANCEL};
  const SheetAnswer oneLeft = {"Ann", "", IDOK};
  const Case cases[] = {
      // Return is Fill In: the sheet opens, and only the fields it filled end the box.
      {"Return, the fields filled in", {kReturn}, filled, 1, false, true},
      {"Return, the sheet cancelled", {kReturn}, cancelled, 1, true, false},
      {"Return, a field left empty", {kReturn}, oneLeft, 1, true, false},
      {"Return twice, a field left empty", {kReturn, kReturn}, oneLeft, 2, true, false},
      {"Space on Fill In, the fields filled in", {kTab, kSpace}, filled, 1, false, true},
      {"Space on Fill In, a field left empty", {kTab, kSpace}, oneLeft, 1, true, false},
      {"Space on Cancel", {kTab, kTab, kSpace}, filled, 0, false, false},
      {"Return on Cancel", {kTab, kTab, kReturn}, filled, 0, false, false},
      {"Escape", {kEscape}, filled, 0, false, false},
      {"Alt+F4", {kAltF4}, filled, 0, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    CZubrinDoc* doc = Doc();
    doc->m_profile.SetAt("SMTP", "127.0.0.1");
    doc->m_profile.SetAt("EMAIL", "owner@zb-testsite.com");
    doc->m_profile.SetAt("FNAME", "");
    doc->m_profile.SetAt("URL_WITH_PREFIX", "");
    g_sheet = c.sheet;
    g_sheetsShown = 0;
    g_submitted.clear();
    std::atomic<bool> done{false}, seen{false}, leftOpen{false};
    std::thread hand([&] {
      HWND box = nullptr;
      for (int i = 0; i < 500 && !(box = ActiveBox()); ++i) ::Sleep(10);
      seen = box != nullptr;
      if (box) {
        HWND list = ::GetDlgItem(box, IDC_MISSING_LIST);
        for (int i = 0; i < 200 && FocusOf(box) != list; ++i) ::Sleep(10);
        for (const Key& key : c.keys) {
          zbtest::PressKey(key.vk, false, false, key.alt);
          ::Sleep(300);
        }
        ::Sleep(300);
        leftOpen = ::IsWindow(box) && ::IsWindowVisible(box);
        if (leftOpen) zbtest::PressKey(VK_ESCAPE);
      }
      done = true;
    });
    ::PostMessageA(hFrame_, WM_COMMAND, ID_RUN_SUBMIT_CURRENT, 0);
    Pump([&] { return done.load(); }, 15000);
    hand.join();
    Pump([&] { return !doc->m_running && doc->GetRunControl().WaitForRunThread(0); }, 5000);
    ASSERT_TRUE(seen) << "the box never became the active window";
    EXPECT_EQ(g_sheetsShown, c.sheets);
    EXPECT_EQ(leftOpen.load(), c.leftOpen);
    if (c.submitted) {
      ASSERT_EQ(g_submitted.size(), 1u);
      EXPECT_EQ(g_submitted[0].engine, "Mail Direct");
      EXPECT_EQ(g_submitted[0].name, "Ann");
      EXPECT_EQ(g_submitted[0].site, "http://www.zb-testsite.com/");
    } else {
      EXPECT_TRUE(g_submitted.empty()) << "submitted with " << g_submitted[0].name << "|"
                                       << g_submitted[0].site;
    }
    EXPECT_EQ(ActiveBox(), nullptr);
  }
}

// The box names the fields of the engines the submission goes to, whichever way the user starts
// it: the current term's engines for Submit to All Engines, the selected rows' for Submit to
// Selected Engines, and for Check All with Submit Automatically on those of the last active term,
// which here ticks other engines than the current one. A field that the project's pages do not
// hold (the document came from elsewhere) is named with the words that say it cannot be filled,
// and so is one the document does not hold at all (an engine newer than the document asks for
// it); the placeholders the program fills itself are never named. The fields are those of the
// form that would go: an engine that took the site before asks for its resubmission's.
class SubmittedTermFieldsTest : public MissingInfoKeysTest {
 protected:
  void SetUp() override {
    Open("[Alpha Search]\nenabled=1\nsubmit=http://127.0.0.1:9/add?e=#EMAIL#&t=#TITLE#\n\n"
         "[Beta Seek]\nenabled=1\nsubmit=http://127.0.0.1:9/add?c=#COMPANY#&e=#EMAIL#\n\n"
         "[Delta Web]\nenabled=1\n\n"
         "[Omega]\nenabled=1\nsubmit=http://127.0.0.1:9/add?o=#OMEGA_CODE#&n=#OMEGA_NEW#"
         "&q=#KEYWORDS#&i=#IMAGE_CODE#\n\n"
         "[Zeta]\nenabled=1\nsubmit=http://127.0.0.1:9/add?t=#TITLE#\n"
         "resubmit=MAILTO:Add@Zeta.Example\nsubmitmailtobody=From #EMAIL#\n\n",
         {"pottery", "ceramics"});
    if (HasFatalFailure()) return;
    // Zeta took the site before: it takes it again by mail, whose server is a field too.
    Doc()->m_currentSet->FindEngine("Zeta")->m_firstSubmitDate = CDate::Today() - 30;
    // Every web form submits the site's address, which the cases here never leave empty.
    Doc()->m_profile.SetAt("URL_WITH_PREFIX", "http://www.zb-testsite.com/");
    // The current term ticks Alpha Search, the last one Beta Seek and Omega.
    CZubrinDoc* doc = Doc();
    CEngineSet* last = doc->m_manager.GetNextSet(doc->m_currentSet);
    for (CEngineSet* set : {doc->m_currentSet, last})
      for (const auto& entry : set->GetEngines()) {
        const std::string name = entry.second->m_name.c_str();
        entry.second->m_enabled =
            set == last ? name == "Beta Seek" || name == "Omega" : name == "Alpha Search";
      }
    doc->UpdateAllViews(nullptr, 110);
  }
  // The engine list's row of that engine, -1 when none.
  int RowOf(const char* engine) {
    LVFINDINFOA find = {};
    find.flags = LVFI_STRING;
    find.psz = engine;
    return static_cast<int>(::SendMessageA(Engines(), LVM_FINDITEMA, static_cast<WPARAM>(-1),
                                           reinterpret_cast<LPARAM>(&find)));
  }
};

TEST_F(SubmittedTermFieldsTest, TheBoxNamesTheFieldsOfTheTermSubmitted) {
  const std::string outside = "OMEGA_CODE (cannot be filled in on the project's properties)";
  const std::string notHeld = "OMEGA_NEW (cannot be filled in on the project's properties)";
  struct Case {
    const char* how;
    bool submitAutomatically;
    const char* selectRow;  // clicked in the engine list first, or null
    std::function<void()> keys;
    std::vector<std::string> listed;
    bool fromLastTerm = false;  // the last term is the current one
  };
  auto menuItem = [](char letter) {
    return [letter] {
      zbtest::PressKey('S', false, false, true);  // &Search
      for (int i = 0; i < 300 && !zbtest::ShownPopupMenu(); ++i) ::Sleep(10);
      zbtest::PressKey(static_cast<WORD>(letter));
    };
  };
  const Case cases[] = {
      {"F5, Check All with Submit Automatically", true, nullptr, [] { zbtest::PressKey(VK_F5); },
       {"Company", "E-mail address", outside, notHeld}},
      {"Search, Submit to All Engines", false, nullptr, menuItem('A'),
       {"E-mail address", "Site title"}},
      {"Search, Submit to All Engines, in the last term", false, nullptr, menuItem('A'),
       {"Company", "E-mail address", outside, notHeld}, true},
      {"Search, Submit to Selected Engines, a row the term does not tick", false, "Beta Seek",
       menuItem('E'), {"Company", "E-mail address"}},
      {"Search, Submit to Selected Engines, a field outside the table", false, "Omega",
       menuItem('E'), {outside, notHeld}},
      {"Search, Submit to Selected Engines, a resubmission by mail", false, "Zeta",
       menuItem('E'), {"E-mail address", "Mail server"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    CZubrinDoc* doc = Doc();
    for (const char* key : {"EMAIL", "TITLE", "COMPANY", "OMEGA_CODE", "SMTP"})
      doc->m_profile.SetAt(key, "");
    doc->m_submitAuto = c.submitAutomatically ? 1 : 0;
    doc->m_currentSet = doc->m_manager.GetFirstSet();
    if (c.fromLastTerm) doc->m_currentSet = doc->m_manager.GetNextSet(doc->m_currentSet);
    doc->UpdateAllViews(nullptr, 110);
    Activate();
    if (c.selectRow) {
      const int row = RowOf(c.selectRow);
      ASSERT_GE(row, 0) << c.selectRow << " is not in the engine list";
      RECT label = {LVIR_LABEL, 0, 0, 0};
      ::SendMessageA(Engines(), LVM_GETITEMRECT, row, reinterpret_cast<LPARAM>(&label));
      POINT at = {(label.left + label.right) / 2, (label.top + label.bottom) / 2};
      ::ClientToScreen(Engines(), &at);
      zbtest::MouseClickAt(at);
      ASSERT_TRUE(Pump([&] {
        return ::SendMessageA(Engines(), LVM_GETITEMSTATE, row, LVIS_SELECTED) != 0 &&
               ::SendMessageA(Engines(), LVM_GETSELECTEDCOUNT, 0, 0) == 1;
      })) << "the click did not select the row alone";
    }
    g_sheetsShown = 0;
    g_submitted.clear();
    std::atomic<bool> done{false}, seen{false};
    std::vector<std::string> listed;
    std::thread hand([&] {
      c.keys();
      HWND box = nullptr;
      for (int i = 0; i < 500 && !(box = ActiveBox()); ++i) ::Sleep(10);
      seen = box != nullptr;
      if (box) {
        // The list is read through messages, which the box's own loop answers.
        HWND list = ::GetDlgItem(box, IDC_MISSING_LIST);
        const int count = static_cast<int>(::SendMessageA(list, LB_GETCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
          char text[512] = {};
          if (::SendMessageA(list, LB_GETTEXTLEN, i, 0) < static_cast<LRESULT>(sizeof text))
            ::SendMessageA(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text));
          listed.push_back(text);
        }
        zbtest::PressKey(VK_ESCAPE);
      }
      done = true;
    });
    Pump([&] { return done.load(); }, 15000);
    hand.join();
    Pump([&] { return !doc->m_running && doc->GetRunControl().WaitForRunThread(0) && !ActiveBox(); },
         5000);
    ASSERT_TRUE(seen) << "the box never became the active window";
    EXPECT_EQ(listed, c.listed);
    EXPECT_EQ(g_sheetsShown, 0);
    EXPECT_TRUE(g_submitted.empty()) << "Escape let " << g_submitted[0].engine << " submit";
    EXPECT_FALSE(doc->m_running) << "the run started although the box was left with Escape";
  }
}

}  // namespace
