// Documents at paths the file functions cannot take, and saves that cannot be written: every way
// to open a document says the same and leaves the open one as it was; every save names the
// file the user chose and why, never the temporary file it writes first.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/app/AppIds.h"
#include "framework/app/CommandLineInfo.h"
#include "framework/app/MessageBox.h"
#include "framework/app/RecentFileList.h"
#include "framework/app/WinApp.h"
#include "framework/docview/DocTemplate.h"
#include "framework/docview/Document.h"
#include "framework/docview/SaveTarget.h"
#include "framework/docview/View.h"
#include "framework/exceptions/FileException.h"
#include "framework/files/Archive.h"
#include "framework/files/File.h"
#include "framework/frame/FrameWnd.h"
#include "framework/tests/docview/FileBoxHand.h"
#include "framework/tests/frame/FrameTestIds.h"
#include "tests/support/LongPath.h"
#include "tests/support/SaveFailures.h"
#include "tests/support/TempFolder.h"

namespace {

class PathDoc : public CDocument {
  DECLARE_DYNCREATE(PathDoc)
 public:
  void Serialize(CArchive& ar) override {
    if (ar.IsStoring())
      ar << m_text;
    else
      ar >> m_text;
  }
  void DeleteContents() override { m_text.Empty(); }
  CString m_text;
};
IMPLEMENT_DYNCREATE(PathDoc, CDocument)

class PathView : public CView {
  DECLARE_DYNCREATE(PathView)
};
IMPLEMENT_DYNCREATE(PathView, CView)

class PathFrame : public CFrameWnd {
  DECLARE_DYNCREATE(PathFrame)
};
IMPLEMENT_DYNCREATE(PathFrame, CFrameWnd)

std::vector<std::string> g_boxes;
int g_answer = IDNO;
int AnswerBox(LPCSTR text, UINT) {
  g_boxes.push_back(text);
  return g_answer;
}

// The box about a file another program changed gets g_changedAnswer (0: the answer of a box
// nobody sees); every other question, as "Save changes?", Yes.
int g_changedAnswer = 0;
int AnswerChangedFile(LPCSTR text, UINT type) {
  g_boxes.push_back(text);
  if (std::string(text).find("was changed by another program") == std::string::npos) return IDYES;
  return g_changedAnswer ? g_changedAnswer : AfxDefaultMessageBoxAnswer(type);
}

// A document file as the test document writes it.
std::string DocumentBytes(const char* text) {
  const size_t length = strlen(text);
  return std::string(1, static_cast<char>(length)) + text;
}

void WriteFile(const std::string& path, const std::string& bytes) {
  HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  DWORD written = 0;
  ::WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  CloseHandle(h);
}

std::string ReadFile(const std::string& path) {
  HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                         OPEN_EXISTING, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) return "(none)";
  char buffer[4096];
  DWORD read = 0;
  ::ReadFile(h, buffer, sizeof buffer, &read, nullptr);
  CloseHandle(h);
  return std::string(buffer, read);
}

// The file held open without sharing, as another program's open file is, until the holder goes.
using Holder = std::unique_ptr<void, BOOL(WINAPI*)(HANDLE)>;
Holder Hold(const std::string& path) {
  return Holder(CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr),
                CloseHandle);
}

std::string CurrentFolder() {
  char folder[MAX_PATH] = {};
  GetCurrentDirectoryA(sizeof folder, folder);
  std::string result(folder);
  if (result.empty() || result.back() != '\\') result += '\\';
  return result;
}

class DocumentPathsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_boxes.clear();
    g_answer = IDNO;
    AfxSetMessageBoxHandler(AnswerBox);
    m_startFolder = CurrentFolder();
    m_app = std::make_unique<CWinApp>("FwPathsTest");
    m_app->LoadStdProfileSettings(4);
    m_app->AddDocTemplate(new CSingleDocTemplate(IDR_TEST_FRAME, RUNTIME_CLASS(PathDoc),
                                                 RUNTIME_CLASS(PathFrame),
                                                 RUNTIME_CLASS(PathView)));
    m_app->OnFileNew();
    m_frame = static_cast<CFrameWnd*>(m_app->m_pMainWnd);
    ASSERT_NE(m_frame, nullptr);
    m_before = m_folder.File("before.zbt");
    Doc()->m_text = "kept";
    Doc()->SetPathName(m_before.c_str());
    Doc()->SetModifiedFlag(TRUE);
  }
  void TearDown() override {
    if (m_app->m_pMainWnd) m_app->m_pMainWnd->DestroyWindow();
    m_app.reset();
    AfxSetMessageBoxHandler(nullptr);
    SetCurrentDirectoryA(m_startFolder.c_str());
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    }
  }
  PathDoc* Doc() { return static_cast<PathDoc*>(m_frame->GetActiveDocument()); }
  // The document as it was before the attempt: its text, path and unsaved changes.
  void ExpectUnchanged() {
    EXPECT_EQ(Doc()->m_text, "kept");
    EXPECT_EQ(Doc()->GetPathName(), CString(m_before.c_str()));
    EXPECT_TRUE(Doc()->IsModified());
  }

  // The ways a document is opened by name: File > Open and a drop hand the name to
  // OpenDocumentFile, a recent file is chosen by its command, the command line is a shell command.
  struct Route {
    const char* name;
    std::function<void(CWinApp&, CFrameWnd&, const std::string&)> open;
  };
  static std::vector<Route> Routes() {
    return {
        {"File > Open or a drop",
         [](CWinApp& app, CFrameWnd&, const std::string& path) {
           app.OpenDocumentFile(path.c_str());
         }},
        {"the recent-file list",
         [](CWinApp& app, CFrameWnd& frame, const std::string& path) {
           app.AddToRecentFileList(path.c_str());
           frame.OnCmdMsg(ID_FILE_MRU_FIRST, CN_COMMAND, nullptr, nullptr);
         }},
        // The profile keeps whatever was written to it, a name without its folder too.
        {"a recent file as the profile kept it",
         [](CWinApp& app, CFrameWnd& frame, const std::string& path) {
           (*app.m_pRecentFileList)[0] = path.c_str();
           frame.OnCmdMsg(ID_FILE_MRU_FIRST, CN_COMMAND, nullptr, nullptr);
         }},
        {"the command line",
         [](CWinApp& app, CFrameWnd&, const std::string& path) {
           CCommandLineInfo info;
           info.m_nShellCommand = CCommandLineInfo::FileOpen;
           info.m_strFileName = path.c_str();
           app.ProcessShellCommand(info);
         }},
    };
  }

  zbtest::TempFolder m_folder;
  std::string m_startFolder;
  std::unique_ptr<CWinApp> m_app;
  CFrameWnd* m_frame = nullptr;
  std::string m_before;
};

// A document past the limit, though it exists, is refused on every way in by one message that
// says its path is too long and names it whole; nobody is first asked to save the open
// document's changes, which stay. A document at the limit opens on every way.
TEST_F(DocumentPathsTest, EveryWayToOpenRefusesAPathTooLongAndOpensOneAtTheLimit) {
  for (const Route& route : Routes()) {
    SCOPED_TRACE(route.name);
    {
      zbtest::LongPath document(m_folder.Path(), 349, "site.zbt", DocumentBytes("far"));
      ASSERT_TRUE(document.Exists());
      g_boxes.clear();
      route.open(*m_app, *m_frame, document.Path());
      ASSERT_EQ(g_boxes.size(), 1u) << "one box, and no question to save first";
      EXPECT_NE(g_boxes[0].find("too long (349 characters"), std::string::npos) << g_boxes[0];
      EXPECT_NE(g_boxes[0].find(document.Path()), std::string::npos) << g_boxes[0];
      ExpectUnchanged();
    }
    {
      zbtest::LongPath document(m_folder.Path(), 259, "site.zbt", DocumentBytes("near"));
      ASSERT_EQ(document.Path().size(), 259u);
      g_boxes.clear();
      route.open(*m_app, *m_frame, document.Path());
      EXPECT_EQ(g_boxes.size(), 1u) << "only the question to save the changes";
      EXPECT_EQ(Doc()->m_text, "near");
      EXPECT_EQ(Doc()->GetPathName(), CString(document.Path().c_str()));
      EXPECT_EQ(lstrcmpiA((*m_app->m_pRecentFileList)[0], document.Path().c_str()), 0);
    }
    Doc()->m_text = "kept";
    Doc()->SetPathName(m_before.c_str());
    Doc()->SetModifiedFlag(TRUE);
  }
}

// A folder named as the document is refused on every way in by one box that says it is a
// folder (the system's word is "access denied", which sends the user after permissions), before
// anybody is asked to save the open document's changes, which stay.
TEST_F(DocumentPathsTest, EveryWayToOpenSaysThatAFolderIsAFolder) {
  const std::string folder = m_folder.File("site.zbt");
  ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr));
  for (const Route& route : Routes()) {
    SCOPED_TRACE(route.name);
    g_boxes.clear();
    route.open(*m_app, *m_frame, folder);
    ASSERT_EQ(g_boxes.size(), 1u) << "one box, and no question to save first";
    EXPECT_EQ(g_boxes[0], folder + " is a folder, not a file.");
    ExpectUnchanged();
  }
  // Opened as a file by any other reader, the folder is told the same way.
  CFile file;
  CFileException error;
  EXPECT_FALSE(file.Open(folder.c_str(), CFile::modeRead | CFile::shareDenyWrite, &error));
  EXPECT_EQ(error.m_cause, CFileException::accessDenied);
  EXPECT_EQ(error.m_lOsError, CFileException::kOsErrorIsFolder);
  EXPECT_EQ(std::string(error.GetErrorText().GetString()), folder + " is a folder, not a file.");
  // A file that is there opens as before.
  WriteFile(m_folder.File("a file.zbt"), DocumentBytes("file"));
  EXPECT_TRUE(file.Open(m_folder.File("a file.zbt").c_str(), CFile::modeRead, &error));
}

// A save that cannot be written says so under the path the user chose, with the reason, and
// never names the temporary file it writes first; nothing is left behind and the document keeps
// its changes. A read-only file keeps its content and its mode; one another program holds open
// is said to be in use, and saves once it is let go. A file the user names for a command to
// write (replaced, or added to) meets the same check and is told the same way. A path at the
// limit (with room for the temporary file beside it) saves and opens again, so that a path the
// save takes is always one the open takes.
TEST_F(DocumentPathsTest, ASaveThatCannotBeWrittenNamesTheChosenFileAndWhy) {
  zbtest::SaveFailures failures(m_folder.Path(), ".zbt");
  ASSERT_TRUE(failures.Holding());
  const int files = m_folder.CountFiles();
  // Each way a file the user named is written, with the message it gives (empty: none).
  auto userFile = [](bool append) {
    return [append](PathDoc&, const std::string& path) {
      try {
        AfxWriteUserFile(path.c_str(), [](HANDLE file) {
          DWORD written = 0;
          return ::WriteFile(file, "new", 3, &written, nullptr) != FALSE;
        }, append);
      } catch (const CFileException& e) {
        g_boxes.push_back(AfxDescribeSaveFailure(path.c_str(), e).GetString());
      }
    };
  };
  const struct {
    const char* name;
    std::function<void(PathDoc&, const std::string&)> write;
  } ways[] = {
      {"a document's save", [](PathDoc& doc, const std::string& path) { doc.DoSave(path.c_str()); }},
      {"a file the user named, replaced", userFile(false)},
      {"a file the user named, added to", userFile(true)},
  };
  for (const auto& way : ways) {
    for (const auto& target : failures.Targets()) {
      SCOPED_TRACE(std::string(way.name) + ", " + target.why);
      g_boxes.clear();
      way.write(*Doc(), target.path);
      ASSERT_EQ(g_boxes.size(), 1u);
      EXPECT_EQ(g_boxes[0], zbtest::SaveFailures::Message(target));
      ExpectUnchanged();
    }
  }
  EXPECT_EQ(m_folder.CountFiles(), files) << "no temporary file is left";
  const std::string held = failures.Targets().back().path;
  EXPECT_EQ(failures.Changed(), "");

  // Let go, the same file is no longer refused.
  g_boxes.clear();
  EXPECT_TRUE(Doc()->DoSave(held.c_str()));
  EXPECT_TRUE(g_boxes.empty());
  EXPECT_EQ(ReadFile(held), DocumentBytes("kept"));

  zbtest::LongPath atLimit(m_folder.Path(), 259, "a longer name.zbt", "old");
  g_boxes.clear();
  ASSERT_TRUE(Doc()->DoSave(atLimit.Path().c_str()));
  EXPECT_TRUE(g_boxes.empty());
  EXPECT_FALSE(Doc()->IsModified());
  Doc()->m_text = "changed";
  ASSERT_NE(m_app->OpenDocumentFile(atLimit.Path().c_str()), nullptr);
  EXPECT_EQ(Doc()->m_text, "kept");
}

// Save, Save As and the save on closing, as the user asks for them (commands, the system's file
// box, its question whether to replace the file), meet the same refusal of a read-only file and
// of one another program holds open: one box naming the file and why, the file as it was and
// still read-only, the document open with its changes. A read-only document's Save, and so the
// save on closing, goes through the file box, where the user may pick the same file again.
TEST_F(DocumentPathsTest, EverySaveRefusesAReadOnlyFileAndOneInUse) {
  const std::string readOnly = m_folder.File("read-only.zbt");
  const std::string held = m_folder.File("held.zbt");
  const struct {
    const char* why;
    std::string path;
    const char* reason;
  } targets[] = {
      {"read-only", readOnly, "it is read-only"},
      {"held open", held, "another program is using it"},
  };
  const struct {
    const char* name;
    UINT command;
  } ways[] = {
      {"Save", ID_FILE_SAVE},
      {"Save As", ID_FILE_SAVE_AS},
      {"the save on closing", ID_FILE_CLOSE},
  };
  for (const auto& target : targets) {
    for (const auto& way : ways) {
      SCOPED_TRACE(std::string(way.name) + ", " + target.why);
      SetFileAttributesA(readOnly.c_str(), FILE_ATTRIBUTE_NORMAL);
      WriteFile(readOnly, DocumentBytes("old"));
      SetFileAttributesA(readOnly.c_str(), FILE_ATTRIBUTE_READONLY);
      WriteFile(held, DocumentBytes("old"));
      Holder holder = Hold(held);
      ASSERT_NE(holder.get(), INVALID_HANDLE_VALUE);
      Doc()->SetPathName(target.path.c_str());
      Doc()->m_text = "changed";
      Doc()->SetModifiedFlag(TRUE);
      g_boxes.clear();
      g_answer = IDYES;  // save the changes before closing
      const bool byBox = way.command == ID_FILE_SAVE_AS || target.path == readOnly;
      {
        fwtest::FileBoxHand hand(
            {fwtest::FileBoxHand::TypeNameAndOk(target.path), fwtest::FileBoxHand::AnswerYes()});
        m_frame->OnCmdMsg(way.command, CN_COMMAND, nullptr, nullptr);
        EXPECT_EQ(hand.Done(), byBox) << "the file box and its question to replace the file";
      }
      holder.reset();
      ASSERT_FALSE(g_boxes.empty());
      EXPECT_EQ(g_boxes.back(),
                target.path + " could not be saved: " + target.reason + ".\nNo file was changed.");
      EXPECT_EQ(ReadFile(target.path), DocumentBytes("old"));
      EXPECT_TRUE(GetFileAttributesA(readOnly.c_str()) & FILE_ATTRIBUTE_READONLY)
          << "its mode was dropped";
      ASSERT_NE(Doc(), nullptr) << "the document was closed";
      EXPECT_EQ(Doc()->m_text, "changed");
      EXPECT_TRUE(Doc()->IsModified());
      EXPECT_EQ(Doc()->GetPathName(), CString(target.path.c_str()));
    }
  }
  EXPECT_EQ(m_folder.CountFiles(), 2) << "no temporary file is left";
}

// A document opened by a name relative to the current folder is read, kept and saved under its
// full path on every way in. The file boxes used in between (File > Open and Save As, browsed
// into another folder, then cancelled) leave the current folder as it was, and the save goes
// back to the file that was read, which the recent files name once.
TEST_F(DocumentPathsTest, ADocumentOpenedByARelativeNameIsSavedWhereItWasRead) {
  // Gone again however the test ends: a scratch folder keeps only files of its own.
  struct Elsewhere {
    std::string path;
    ~Elsewhere() {
      DeleteFileA((path + "\\site.zbt").c_str());
      RemoveDirectoryA(path.c_str());
    }
  } folder{m_folder.File("elsewhere")};
  const std::string& elsewhere = folder.path;
  ASSERT_TRUE(CreateDirectoryA(elsewhere.c_str(), nullptr) ||
              GetLastError() == ERROR_ALREADY_EXISTS);
  const std::string document = m_folder.File("site.zbt");
  CRecentFileList& recent = *m_app->m_pRecentFileList;
  for (const Route& route : Routes()) {
    SCOPED_TRACE(route.name);
    WriteFile(document, DocumentBytes("read"));
    for (int i = 0; i < recent.GetSize(); ++i) recent[i].Empty();
    ASSERT_TRUE(SetCurrentDirectoryA(m_folder.Path().c_str()));
    route.open(*m_app, *m_frame, "site.zbt");
    ASSERT_EQ(Doc()->m_text, "read");
    EXPECT_EQ(Doc()->GetPathName(), CString(document.c_str()));

    for (UINT box : {ID_FILE_OPEN, ID_FILE_SAVE_AS}) {
      fwtest::FileBoxHand hand(
          {fwtest::FileBoxHand::TypeNameAndOk(elsewhere), fwtest::FileBoxHand::Cancel()});
      m_frame->OnCmdMsg(box, CN_COMMAND, nullptr, nullptr);
      EXPECT_TRUE(hand.Done()) << "the box of command " << box;
      EXPECT_EQ(CurrentFolder(), m_folder.Path()) << "the box of command " << box;
    }

    Doc()->m_text = "saved";
    Doc()->SetModifiedFlag(TRUE);
    g_boxes.clear();
    m_frame->OnCmdMsg(ID_FILE_SAVE, CN_COMMAND, nullptr, nullptr);
    EXPECT_TRUE(g_boxes.empty()) << g_boxes[0];
    EXPECT_FALSE(Doc()->IsModified());
    EXPECT_EQ(ReadFile(document), DocumentBytes("saved"));
    EXPECT_EQ(GetFileAttributesA((elsewhere + "\\site.zbt").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(recent[0], CString(document.c_str()));
    EXPECT_TRUE(recent[1].IsEmpty()) << "also " << recent[1].GetString();
  }
  // A recent file that went is named in full too, when it is offered for removal.
  recent[0] = "gone.zbt";
  g_boxes.clear();
  m_frame->OnCmdMsg(ID_FILE_MRU_FIRST, CN_COMMAND, nullptr, nullptr);
  ASSERT_EQ(g_boxes.size(), 1u);
  EXPECT_EQ(g_boxes[0].rfind(m_folder.File("gone.zbt") + " no longer exists.", 0), 0u)
      << g_boxes[0];
}

// Every save of the window (Save, Save As onto the same name after Yes to replace it, the save
// on closing) and a save nobody answers (an unattended run's) compare the file, just before
// replacing it, with what this document read: untouched or gone, it is written without a word;
// changed by another program, the box names it and says so, and each answer does what it says:
// Yes replaces it, No keeps it and saves under a name picked in the file box, Cancel keeps it
// and saves nothing. The other program's bytes are never replaced unless the user said Yes.
TEST_F(DocumentPathsTest, EverySaveAsksBeforeReplacingAFileAnotherProgramChanged) {
  const std::string document = m_folder.File("shared.zbt");
  const std::string other = m_folder.File("mine.zbt");
  enum Way { kSave, kSaveAs, kOnClosing, kUnanswered };
  const struct {
    const char* name;
    Way way;
  } ways[] = {{"Save", kSave},
              {"Save As onto the same name", kSaveAs},
              {"the save on closing", kOnClosing},
              {"a save nobody answers", kUnanswered}};
  enum Disk { kUnchanged, kChanged, kRemoved };
  // What another program writes: a change of the length, one of the same length (only the
  // CRC tells it), or the same bytes again (a new time, nothing of anyone's to lose).
  const struct {
    const char* name;
    Disk disk;
    const char* theirs;     // what the other program writes, if anything
    int answer;             // to the box about the changed file
    const char* left;       // what the document's file holds afterwards
    bool savedElsewhere;    // the document went to the other name
  } states[] = {
      {"unchanged", kUnchanged, nullptr, 0, "mine", false},
      {"the same bytes written again", kUnchanged, "read", 0, "mine", false},
      {"removed", kRemoved, nullptr, 0, "mine", false},
      {"changed, Yes: replace", kChanged, "theirs", IDYES, "mine", false},
      {"changed, No: another name", kChanged, "theirs", IDNO, "theirs", true},
      {"changed, Cancel", kChanged, "theirs", IDCANCEL, "theirs", false},
      {"changed to the same length, Cancel", kChanged, "rEAd", IDCANCEL, "rEAd", false},
      {"changed to the same length, No: another name", kChanged, "READ", IDNO, "READ", true},
  };
  AfxSetMessageBoxHandler(AnswerChangedFile);
  for (const auto& way : ways) {
    for (const auto& state : states) {
      // Nobody answers an unattended run: its box handler keeps the file (its Cancel).
      if (way.way == kUnanswered && state.answer != 0 && state.answer != IDCANCEL) continue;
      SCOPED_TRACE(std::string(way.name) + ", " + state.name);
      DeleteFileA(other.c_str());
      WriteFile(document, DocumentBytes("read"));
      Doc()->SetModifiedFlag(FALSE);
      ASSERT_NE(m_app->OpenDocumentFile(document.c_str()), nullptr);
      ASSERT_EQ(Doc()->m_text, "read");
      Doc()->m_text = "mine";
      Doc()->SetModifiedFlag(TRUE);
      if (state.theirs) WriteFile(document, DocumentBytes(state.theirs));
      if (state.disk == kRemoved) DeleteFileA(document.c_str());
      g_changedAnswer = way.way == kUnanswered ? 0 : state.answer;
      g_boxes.clear();
      std::vector<fwtest::FileBoxHand::Step> steps;
      if (way.way == kSaveAs) {
        steps.push_back(fwtest::FileBoxHand::TypeNameAndOk(document));
        if (state.disk != kRemoved) steps.push_back(fwtest::FileBoxHand::AnswerYes());
      }
      if (state.savedElsewhere) steps.push_back(fwtest::FileBoxHand::TypeNameAndOk(other));
      BOOL saved = FALSE;
      {
        fwtest::FileBoxHand hand(steps);
        switch (way.way) {
          case kSave: saved = Doc()->DoFileSave(); break;
          case kSaveAs: saved = Doc()->DoSave(nullptr); break;
          case kOnClosing: saved = Doc()->SaveModified(); break;
          case kUnanswered: saved = Doc()->OnSaveDocument(document.c_str()); break;
        }
        EXPECT_TRUE(hand.Done()) << "the file boxes";
      }
      const size_t changedBoxes = std::count_if(g_boxes.begin(), g_boxes.end(), [](const std::string& t) {
        return t.find("was changed by another program") != std::string::npos;
      });
      EXPECT_EQ(changedBoxes, state.disk == kChanged ? 1u : 0u);
      if (state.disk == kChanged && way.way != kUnanswered) {
        ASSERT_FALSE(g_boxes.empty());
        EXPECT_EQ(g_boxes.back().rfind(document + " was changed by another program since it was "
                                                  "opened or last saved here.", 0),
                  0u)
            << g_boxes.back();
      }
      const bool kept = state.answer == IDCANCEL;
      EXPECT_EQ(saved, !kept);
      EXPECT_EQ(ReadFile(document), DocumentBytes(state.left));
      EXPECT_EQ(ReadFile(other), state.savedElsewhere ? DocumentBytes("mine") : "(none)");
      EXPECT_EQ(Doc()->IsModified(), kept);
      EXPECT_EQ(Doc()->GetPathName(), CString((state.savedElsewhere ? other : document).c_str()));
    }
  }
  // Saved once, the file is what this document last wrote: the next save asks nothing.
  Doc()->SetModifiedFlag(FALSE);
  ASSERT_NE(m_app->OpenDocumentFile(document.c_str()), nullptr);
  Doc()->m_text = "first";
  ASSERT_TRUE(Doc()->DoFileSave());
  Doc()->m_text = "second";
  g_boxes.clear();
  ASSERT_TRUE(Doc()->DoFileSave());
  EXPECT_TRUE(g_boxes.empty()) << g_boxes[0];
  EXPECT_EQ(ReadFile(document), DocumentBytes("second"));
  EXPECT_EQ(m_folder.CountFiles(), 1) << "no temporary file is left";
}

}  // namespace
