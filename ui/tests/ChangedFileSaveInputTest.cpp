// The window's Save (Ctrl+S, by the system's keys) of a document that another program changed
// since this window read or saved it: the box names the file and says what happened, and each
// answer does what it says. The other program's bytes are replaced only on Yes.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "app/settings/SearchProperties.h"
#include "engines/db/EngineServices.h"
#include "framework/app/MessageBox.h"
#include "framework/tests/docview/FileBoxHand.h"
#include "tests/support/RealInput.h"
#include "ui/tests/ProgramWindow.h"

namespace {

std::vector<std::string> g_boxes;
int g_answer = IDCANCEL;
int AnswerBox(LPCSTR text, UINT) {
  g_boxes.push_back(text);
  return g_answer;
}
int QuietEngineBox(HWND, const char*, const char*, unsigned) { return IDOK; }

class ChangedFileSaveTest : public uitest::ProgramWindowTest {
 protected:
  void SetUp() override {
    GetSearchProperties().m_nBannersOn = 0;
    AfxSetMessageBoxHandler(AnswerBox);
    SetEngineMessageBox(QuietEngineBox);
    OpenWith("[Alpha]\nenabled=1\n\n", {"blue widgets"});
  }
  void TearDown() override {
    CloseProgramWindow();
    SetEngineMessageBox(nullptr);
    AfxSetMessageBoxHandler(nullptr);
    SetEngineDataFolder("");
    zbtest::PumpFor(50);
  }
};

TEST_F(ChangedFileSaveTest, CtrlSOnAFileAnotherProgramChangedAsksWhatToDo) {
  const std::string document = folder_.File("site.zbp");
  const std::string mine = folder_.File("mine.zbp");
  const struct {
    const char* answer;
    int button;
    bool replaced;     // the document's file holds the window's document afterwards
    bool elsewhere;    // the window's document went to another name, picked in the Save As box
  } cases[] = {
      {"Yes: replace it", IDYES, true, false},
      {"No: keep it, save under another name", IDNO, false, true},
      {"Cancel: keep it, save nothing", IDCANCEL, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    DeleteFileA(mine.c_str());
    // What another program saves: a document of another site.
    Doc()->m_siteUrl = "http://www.their-edit.example/";
    ASSERT_TRUE(Doc()->OnSaveDocument(folder_.File("theirs.zbp").c_str()));
    const std::string theirs = apptest::ReadBytes(folder_.File("theirs.zbp"));
    // Read (here: written) by the window, changed in it, then saved over by the other program.
    Doc()->m_siteUrl = "http://www.zb-testsite.com/";
    ASSERT_TRUE(Doc()->OnSaveDocument(document.c_str()));
    Doc()->m_siteUrl = "http://www.window-edit.example/";
    Doc()->SetModifiedFlag(TRUE);
    apptest::WriteBytes(document, theirs);
    g_boxes.clear();
    g_answer = c.button;
    Activate();
    {
      std::vector<fwtest::FileBoxHand::Step> steps;
      if (c.elsewhere) steps.push_back(fwtest::FileBoxHand::TypeNameAndOk(mine));
      fwtest::FileBoxHand hand(steps);
      zbtest::PressKey('S', false, true);
      const bool kept = c.button == IDCANCEL;
      EXPECT_TRUE(Pump([&] { return !g_boxes.empty() && hand.Done() && Doc()->IsModified() == kept; },
                       30000))
          << "the save did not end as answered";
    }
    ASSERT_EQ(g_boxes.size(), 1u);
    EXPECT_EQ(g_boxes[0].rfind(document + " was changed by another program since it was opened "
                                          "or last saved here.", 0),
              0u)
        << g_boxes[0];
    EXPECT_EQ(apptest::ReadBytes(document) == theirs, !c.replaced);
    EXPECT_EQ(GetFileAttributesA(mine.c_str()) != INVALID_FILE_ATTRIBUTES, c.elsewhere);
    EXPECT_EQ(std::string(Doc()->GetPathName().GetString()), c.elsewhere ? mine : document);
  }
}

// The file the window read taken from its reach meanwhile: made read-only, the window's Save
// offers the Save As box (cancelled here); a folder put in its place, the box says that it is a
// folder. Either way nothing is written over it, and the window keeps its changes to save later.
TEST_F(ChangedFileSaveTest, CtrlSOnAFileThatCannotBeWrittenSaysSoAndKeepsTheChanges) {
  const std::string document = folder_.File("site.zbp");
  const struct {
    const char* why;
    bool folder;
  } cases[] = {{"made read-only", false}, {"a folder in its place", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    Doc()->m_siteUrl = "http://www.zb-testsite.com/";
    ASSERT_TRUE(Doc()->OnSaveDocument(document.c_str()));
    const std::string before = apptest::ReadBytes(document);
    Doc()->m_siteUrl = "http://www.window-edit.example/";
    Doc()->SetModifiedFlag(TRUE);
    if (c.folder) {
      ASSERT_TRUE(DeleteFileA(document.c_str()));
      ASSERT_TRUE(CreateDirectoryA(document.c_str(), nullptr));
    } else {
      ASSERT_TRUE(SetFileAttributesA(document.c_str(), FILE_ATTRIBUTE_READONLY));
    }
    g_boxes.clear();
    g_answer = IDOK;
    Activate();
    {
      std::vector<fwtest::FileBoxHand::Step> steps;
      if (!c.folder) steps.push_back(fwtest::FileBoxHand::Cancel());
      fwtest::FileBoxHand hand(steps);
      zbtest::PressKey('S', false, true);
      EXPECT_TRUE(Pump([&] { return hand.Done() && (!c.folder || !g_boxes.empty()); }, 30000))
          << "the save did not end";
      zbtest::PumpFor(50);
    }
    if (c.folder) {
      ASSERT_EQ(g_boxes.size(), 1u);
      EXPECT_EQ(g_boxes[0].rfind(document + " could not be saved: it is a folder.", 0), 0u)
          << g_boxes[0];
      EXPECT_TRUE(GetFileAttributesA(document.c_str()) & FILE_ATTRIBUTE_DIRECTORY);
      RemoveDirectoryA(document.c_str());
    } else {
      EXPECT_TRUE(g_boxes.empty()) << g_boxes[0];
      EXPECT_TRUE(apptest::ReadBytes(document) == before) << "the read-only file was written";
      EXPECT_TRUE(GetFileAttributesA(document.c_str()) & FILE_ATTRIBUTE_READONLY);
      SetFileAttributesA(document.c_str(), FILE_ATTRIBUTE_NORMAL);
    }
    EXPECT_TRUE(Doc()->IsModified()) << "the window's changes were dropped";
    EXPECT_STREQ(Doc()->m_siteUrl.GetString(), "http://www.window-edit.example/");
    EXPECT_EQ(std::string(Doc()->GetPathName().GetString()), document);
  }
}

}  // namespace
