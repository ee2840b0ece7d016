// The status bar's progress while a document opens or saves, counted through the document's
// progress hooks: every step is a repaint of the bar, so the steps stay within the bar's range
// whatever the document's header states about the records it holds.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/document/ZubrinDoc.h"
#include "app/tests/AppTestSupport.h"
#include "app/tests/LargeDocuments.h"
#include "engines/db/EngineServices.h"
#include "framework/app/MessageBox.h"

using apptest::TempFolder;
using apptest::WriteBytes;

namespace {

std::vector<std::string> g_boxes;
int RecordBox(LPCSTR text, UINT) {
  g_boxes.push_back(text);
  return IDOK;
}
int QuietEngineBox(HWND, const char*, const char*, unsigned) {
  return IDOK;
}

// What the bar was told between its begin and its end, and how far the open had come at each
// step: the terms begun so far of the document being opened.
struct Bar {
  int begun = 0;
  UINT upper = 0;
  int steps = 0;
  int ended = 0;
  std::vector<int> termsAt;
};
Bar g_bar;
CZubrinDoc* g_opening = nullptr;

class OpenProgressTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetEngineMessageBox(QuietEngineBox);
    AfxSetMessageBoxHandler(RecordBox);
    g_boxes.clear();
    WriteBytes(folder_.File("engines.dat"),
               "[Alpha]\nenabled=1\n\n[Beta]\nenabled=1\n\n[Gamma]\nenabled=1\n");
    SetEngineDataFolder(folder_.Path().c_str());
    saved_ = GetDocumentProgressHooks();
    DocumentProgressHooks hooks;
    hooks.begin = [](UINT upper, UINT, UINT) {
      ++g_bar.begun;
      g_bar.upper = upper;
    };
    hooks.step = [] {
      ++g_bar.steps;
      if (g_opening) g_bar.termsAt.push_back(static_cast<int>(g_opening->m_manager.GetCount()));
    };
    hooks.end = [] { ++g_bar.ended; };
    SetDocumentProgressHooks(hooks);
    g_bar = Bar();
  }
  void TearDown() override {
    g_opening = nullptr;
    SetDocumentProgressHooks(saved_);
    SetEngineDataFolder("");
    AfxSetMessageBoxHandler(nullptr);
  }
  TempFolder folder_;
  apptest::LanguageModuleScope language_;
  DocumentProgressHooks saved_;
};

// 200 terms of 100 engine records each, with a header that states the count wrongly (one made
// elsewhere or by a tool) or rightly. The open takes every record whatever the header says, and
// the bar is stepped at most once per step of its range (not once per record: 20,000 repaints),
// yet goes the whole way, and at the pace of the file read: the terms are alike, so at each step
// the share of the terms begun is the share of the bar shown, give or take a tenth (a bar that
// measured the unpacked bytes against the packed length would be full long before the end). The
// save that follows states its own count and keeps to its range too.
TEST_F(OpenProgressTest, AnOpenStepsTheBarWithinItsRangeWhateverTheHeaderStates) {
  const int kSets = 200, kRecords = 100;
  struct Case {
    const char* what;
    int64_t stated;
  } cases[] = {
      {"none stated", 0},
      {"one stated", 1},
      {"a hundredth stated", kSets * kRecords / 100},
      {"the true count", kSets * kRecords},
      {"more stated than there are", 0xFFFFFFFFLL},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    largedoc::Case doc{c.what};
    doc.sets = kSets;
    doc.activeSets = kSets;
    doc.term = largedoc::NumberedTerm;
    doc.records = kRecords;
    doc.record = [](CArchive& ar, int i) {
      CString name;
      name.Format("Engine %d", i);
      largedoc::EngineRecord(ar, name, 1);
    };
    doc.statedRecords = c.stated;
    const std::string path = folder_.File("stated.zbp");
    ASSERT_TRUE(largedoc::Write(path, doc));

    g_bar = Bar();
    CZubrinDoc opened;
    g_opening = &opened;
    ASSERT_TRUE(opened.OnOpenDocument(path.c_str())) << (g_boxes.empty() ? "" : g_boxes[0]);
    g_opening = nullptr;
    ASSERT_EQ(opened.m_manager.GetCount(), kSets) << "every term read";
    EXPECT_EQ(g_bar.begun, 1);
    EXPECT_GE(g_bar.ended, 1);
    EXPECT_LE(g_bar.upper, 100u) << "a bar of at most a hundred steps";
    EXPECT_LE(g_bar.steps, static_cast<int>(g_bar.upper)) << "stepped past its range";
    EXPECT_GE(g_bar.steps, static_cast<int>(g_bar.upper) * 9 / 10) << "stood short of its end";
    // The step farthest from the terms read: the bar ahead of the file (+) or behind it (-).
    int worst = 0, worstStep = 0;
    for (size_t k = 0; k < g_bar.termsAt.size() && g_bar.upper > 0; ++k) {
      const int shown = static_cast<int>((k + 1) * kSets / g_bar.upper);
      const int off = shown - g_bar.termsAt[k];
      if (std::abs(off) > std::abs(worst)) {
        worst = off;
        worstStep = static_cast<int>(k + 1);
      }
    }
    EXPECT_LE(std::abs(worst), kSets / 10)
        << "step " << worstStep << " of " << g_bar.upper << " came with "
        << g_bar.termsAt[worstStep - 1] << " of " << kSets << " terms begun";

    g_bar = Bar();
    const std::string again = folder_.File("again.zbp");
    ASSERT_TRUE(opened.OnSaveDocument(again.c_str())) << (g_boxes.empty() ? "" : g_boxes[0]);
    EXPECT_EQ(g_bar.begun, 1);
    EXPECT_GT(g_bar.steps, 0);
    EXPECT_LE(g_bar.steps, static_cast<int>(g_bar.upper)) << "the save stepped past its range";
  }
}

}  // namespace
