// The end of a run started from the command line, with the program's window and document: the
// CSV file beside the document, the save, the log of what failed, and one close of the main
// window however often the end is reached.
#include <gtest/gtest.h>
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "app/settings/SearchProperties.h"
#include "app/program/NQCommandLineInfo.h"
#include "app/program/ZubrinAppLog.h"
#include "app/document/ZubrinDoc.h"
#include "app/run/RunCommands.h"
#include "app/run/UpdateBroadcast.h"
#include "app/tests/AppTestSupport.h"
#include "engines/db/EngineServices.h"
#include "framework/app/MessageBox.h"
#include "framework/app/WinApp.h"
#include "framework/docview/DocTemplate.h"
#include "resources/resource.h"
#include "tests/support/LongPath.h"
#include "ui/AutomatedRun.h"
#include "ui/MainFrame.h"
#include "ui/PlaceholderView.h"

namespace {

int g_closes = 0;
WNDPROC g_frameProc = nullptr;
// Counts the closes the frame is sent and keeps it open, so a second close would be seen.
LRESULT CALLBACK CountCloses(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CLOSE) {
    ++g_closes;
    return 0;
  }
  return CallWindowProcA(g_frameProc, window, message, wParam, lParam);
}
int QuietBox(LPCSTR, UINT type) {
  return AfxDefaultMessageBoxAnswer(type);
}
int QuietEngineBox(HWND, const char*, const char*, unsigned) {
  return IDOK;
}

class AutomatedRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(language_.Loaded());
    // Runs in these tests never ask a banner server: no address but the loopback is contacted.
    GetSearchProperties().m_nBannersOn = 0;
    AfxSetMessageBoxHandler(QuietBox);
    SetEngineMessageBox(QuietEngineBox);
    apptest::WriteBytes(folder_.File("engines.dat"), "[Alpha]\nenabled=1\n\n[Beta]\nenabled=1\n");
    SetEngineDataFolder(folder_.Path().c_str());
    CZubrinDoc::ResetAutomatedEnd();
    CZubrinAppLog::Reset();
    app_ = std::make_unique<CWinApp>("ZBProUiTest");
    app_->AddDocTemplate(new CSingleDocTemplate(IDR_MAINFRAME, RUNTIME_CLASS(CZubrinDoc),
                                                RUNTIME_CLASS(CMainFrame),
                                                RUNTIME_CLASS(CPlaceholderView)));
    app_->OnFileNew();
    ASSERT_NE(app_->m_pMainWnd, nullptr);
    hFrame_ = app_->m_pMainWnd->m_hWnd;
    g_closes = 0;
    g_frameProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(hFrame_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(CountCloses)));
  }
  void TearDown() override {
    if (::IsWindow(hFrame_)) {
      SetWindowLongPtrA(hFrame_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_frameProc));
      if (CZubrinDoc* doc = CZubrinDoc::GetDocument()) doc->SetModifiedFlag(FALSE);
      ::DestroyWindow(hFrame_);
    }
    app_.reset();
    ClearUpdateWindows();
    SetCommandLineInfo(nullptr);
    CZubrinAppLog::Reset();
    CZubrinDoc::ResetAutomatedEnd();
    SetEngineDataFolder("");
    SetEngineMessageBox(nullptr);
    AfxSetMessageBoxHandler(nullptr);
  }
  // The window's document under a file name, modified as a run leaves it.
  CZubrinDoc* DocumentAt(const std::string& path) {
    CZubrinDoc* doc = CZubrinDoc::GetDocument();
    doc->SetPathName(path.c_str(), FALSE);
    doc->SetModifiedFlag(TRUE);
    CZubrinAppLog::Open(path.c_str());
    return doc;
  }
  static void Pump() {
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageA(&msg);
  }

  apptest::LanguageModuleScope language_;
  apptest::TempFolder folder_;
  std::unique_ptr<CWinApp> app_;
  HWND hFrame_ = nullptr;
};

// Where the CSV goes without a csv_to path: beside the document, never in the current folder.
TEST(AutomatedCsvPath, IsTheDocumentsTitleWithoutExtensionBesideIt) {
  const struct {
    const char* path;
    const char* title;
    const char* csv;
  } cases[] = {
      {"C:\\sites\\shop.zbp", "shop.zbp", "C:\\sites\\shop.csv"},
      {"C:\\sites\\shop", "shop", "C:\\sites\\shop.csv"},
      {"C:\\my.sites\\shop.v2.zbp", "shop.v2.zbp", "C:\\my.sites\\shop.v2.csv"},
  };
  for (const auto& c : cases)
    EXPECT_STREQ(DefaultAutomatedCsvPath(c.path, c.title).GetString(), c.csv) << c.path;
}

// The results of a run whose document another program changed go beside it under a name no
// file has: the day, then a number once that is taken.
TEST_F(AutomatedRunTest, TheResultsBesideAChangedDocumentTakeAFreeName) {
  const std::string document = folder_.File("shop.zbp");
  const struct {
    const char* why;
    std::vector<const char*> taken;
    const char* expected;
  } cases[] = {
      {"free", {}, "shop (results of 2024-03-05).zbp"},
      {"the day's name taken", {"shop (results of 2024-03-05).zbp"},
       "shop (results of 2024-03-05, 2).zbp"},
      {"two taken",
       {"shop (results of 2024-03-05).zbp", "shop (results of 2024-03-05, 2).zbp"},
       "shop (results of 2024-03-05, 3).zbp"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    for (const char* name : c.taken) apptest::WriteBytes(folder_.File(name), "taken");
    EXPECT_EQ(std::string(FreeResultsPath(document.c_str(), "2024-03-05").GetString()),
              folder_.File(c.expected));
    for (const char* name : c.taken) DeleteFileA(folder_.File(name).c_str());
  }
}

// The end of an unattended run meets its document as another program left it: untouched or
// removed, the results are saved in it; changed, it stays as that program wrote it, the results
// go to a file beside it that opens with them, and the log says so (a failure: exit code 1).
TEST_F(AutomatedRunTest, TheEndKeepsADocumentAnotherProgramChanged) {
  const std::string document = folder_.File("site.zbp");
  // The bytes another program saves: a document of another site.
  CZubrinDoc* doc = CZubrinDoc::GetDocument();
  doc->m_siteUrl = "http://www.their-edit.example/";
  ASSERT_TRUE(doc->OnSaveDocument(folder_.File("theirs.zbp").c_str()));
  const std::string theirs = apptest::ReadBytes(folder_.File("theirs.zbp"));
  enum Disk { kUnchanged, kChanged, kRemoved };
  const struct {
    const char* why;
    Disk disk;
  } cases[] = {{"unchanged", kUnchanged}, {"changed", kChanged}, {"removed", kRemoved}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    CZubrinDoc::ResetAutomatedEnd();
    CZubrinAppLog::Reset();
    doc->m_siteUrl = "http://www.zb-testsite.com/";
    ASSERT_TRUE(doc->OnSaveDocument(document.c_str()));  // as the run read it
    const std::string line = "/auto \"" + document + "\"";
    SetCommandLineInfo(new NQCommandLineInfo(line.c_str()));
    DocumentAt(document);
    doc->m_siteUrl = "http://www.run-result.example/";
    if (c.disk == kChanged) apptest::WriteBytes(document, theirs);
    if (c.disk == kRemoved) DeleteFileA(document.c_str());

    FinishAutomatedRun(doc);
    Pump();

    const std::string log = apptest::ReadBytes(CZubrinAppLog::GetPath().GetString());
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA(folder_.File("site (results of *).zbp").c_str(), &found);
    const std::string beside = search == INVALID_HANDLE_VALUE ? "" : folder_.File(found.cFileName);
    if (search != INVALID_HANDLE_VALUE) FindClose(search);
    EXPECT_EQ(CZubrinAppLog::HasFailed(), c.disk == kChanged) << log;
    if (c.disk != kChanged) {
      EXPECT_EQ(beside, "");
      ASSERT_TRUE(doc->OnOpenDocument(document.c_str()));
      EXPECT_STREQ(doc->m_siteUrl.GetString(), "http://www.run-result.example/");
      continue;
    }
    EXPECT_TRUE(apptest::ReadBytes(document) == theirs) << "the other program's file was replaced";
    ASSERT_NE(beside, "") << "no results beside the document";
    EXPECT_NE(log.find(document + " was changed by another program during the run, so it was "
                                  "left as that program saved it. The results of this run were "
                                  "saved to " + beside + "."),
              std::string::npos)
        << log;
    ASSERT_TRUE(doc->OnOpenDocument(beside.c_str()));
    EXPECT_STREQ(doc->m_siteUrl.GetString(), "http://www.run-result.example/");
    DeleteFileA(beside.c_str());
  }
}

// Each way the end can go: what is written, whether the log holds a failure, and one close.
TEST_F(AutomatedRunTest, WritesSavesLogsAndClosesOnce) {
  struct Case {
    const char* why;
    const char* switches;  // before the document's path
    bool documentInMissingFolder;
    const char* expectedFile;  // in the folder, or null
    bool failed;
    const char* logged;  // a part of the log, or null
  };
  const Case cases[] = {
      {"CSV named after the document", "/auto /csv", false, "shop.csv", false, nullptr},
      {"CSV to a folder that does not exist", "/auto /csv_to \"Q:\\no\\such\\r.csv\"", false,
       nullptr, true, "CSV"},
      // The log beside it cannot be written either; the failure still counts.
      {"the document cannot be saved", "/auto", true, nullptr, true, nullptr},
      {"only r1_email: nothing written, saved", "/auto /r1_email", false, "shop.zbp", false,
       nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    CZubrinDoc::ResetAutomatedEnd();
    CZubrinAppLog::Reset();
    g_closes = 0;
    std::string path =
        c.documentInMissingFolder ? folder_.File("gone\\shop.zbp") : folder_.File("shop.zbp");
    DeleteFileA(folder_.File("shop.zbp").c_str());
    DeleteFileA(folder_.File("shop.csv").c_str());
    DeleteFileA(folder_.File("shop.log").c_str());
    std::string line = std::string(c.switches) + " \"" + path + "\"";
    SetCommandLineInfo(new NQCommandLineInfo(line.c_str()));
    CZubrinDoc* doc = DocumentAt(path);

    FinishAutomatedRun(doc);
    FinishAutomatedRun(doc);  // a second receiver of the finish
    Pump();

    EXPECT_EQ(g_closes, 1);
    EXPECT_FALSE(doc->IsModified()) << "the close would wait for a save question";
    EXPECT_EQ(CZubrinAppLog::HasFailed(), c.failed);
    if (c.expectedFile) {
      EXPECT_NE(GetFileAttributesA(folder_.File(c.expectedFile).c_str()), INVALID_FILE_ATTRIBUTES);
    }
    std::string log = apptest::ReadBytes(CZubrinAppLog::GetPath().GetString());
    if (c.logged) {
      EXPECT_NE(log.find(c.logged), std::string::npos) << log;
    }
    if (!c.failed) {
      EXPECT_EQ(log, "");
    }
  }
}

// A document that cannot be saved (a full disk, a document past the size a save keeps to, a
// path too long for it and for a file beside it) leaves the run's results only where the CSV
// file asked for went: the log line says where they are, or that they were not kept, and only a
// CSV file that was written counts. The size bound stands in for the full disk: both fail the
// save itself, with the file in a folder that takes files, and take the same way out.
TEST_F(AutomatedRunTest, WhenTheDocumentIsNotSavedTheLogSaysWhereTheResultsAre) {
  const std::string csv = folder_.File("shop.csv");
  // A path past the most a save takes: the document is left as it is, and a name beside it is
  // longer still.
  const zbtest::LongPath tooLong(folder_.Path(), 349, "shop.zbp");
  const std::string refused = tooLong.Path();
  struct Case {
    const char* why;
    std::string switches;  // before the document's path
    std::string document;
    std::string notSaved;  // the words on the document
    std::string where;      // the words on the results
  };
  const std::string tooBig = folder_.File("shop.zbp");
  const std::string inCsv = "The results of this run are in the CSV file " + csv + ".";
  const std::string notKept = "The results of this run were not kept.";
  const std::string notBeside = " could not be written, so it was left as it is. The results of "
                                "this run could not be saved beside it either. ";
  const Case cases[] = {
      {"not saved, the CSV written", "/auto /csv", tooBig, " could not be saved. ", inCsv},
      {"not saved, no CSV asked for", "/auto", tooBig, " could not be saved. ", notKept},
      {"not saved, the CSV not written", "/auto /csv_to \"Q:\\no\\such\\r.csv\"", tooBig,
       " could not be saved. ", notKept},
      {"not saved nor beside, the CSV written", "/auto /csv_to \"" + csv + "\"", refused,
       notBeside, inCsv},
      {"not saved nor beside, no CSV asked for", "/auto", refused, notBeside, notKept},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    CZubrinDoc::ResetAutomatedEnd();
    CZubrinAppLog::Reset();
    DeleteFileA(csv.c_str());
    DeleteFileA(tooBig.c_str());
    DeleteFileA(folder_.File("shop.log").c_str());
    const std::string line = c.switches + " \"" + c.document + "\"";
    SetCommandLineInfo(new NQCommandLineInfo(line.c_str()));
    CZubrinDoc* doc = DocumentAt(c.document);
    // The log goes to the test's folder, whatever folder the document is in.
    CZubrinAppLog::Open(tooBig.c_str());
    if (c.document == tooBig) CZubrinDoc::SetMaxDocumentBytesForTests(1);

    FinishAutomatedRun(doc);
    Pump();
    CZubrinDoc::SetMaxDocumentBytesForTests(0);

    const std::string log = apptest::ReadBytes(CZubrinAppLog::GetPath().GetString());
    EXPECT_TRUE(CZubrinAppLog::HasFailed()) << log;
    EXPECT_NE(log.find(c.document + c.notSaved + c.where), std::string::npos) << log;
    EXPECT_EQ(GetFileAttributesA(tooBig.c_str()), INVALID_FILE_ATTRIBUTES)
        << "the document was saved after all";
  }
}

}  // namespace

namespace {

// A debug run without auto writes the named engine's detail report into the debug folder and
// closes without saving the document.
TEST_F(AutomatedRunTest, ADebugRunWritesTheDetailReportAndLeavesTheDocument) {
  std::string options = folder_.File("debug.txt");
  apptest::WriteBytes(options, "engine=Alpha\ndirectory=" + folder_.Path() + "\n");
  std::string path = folder_.File("shop.zbp");
  std::string line = "/debug_opt \"" + options + "\" \"" + path + "\"";
  SetCommandLineInfo(new NQCommandLineInfo(line.c_str()));
  CZubrinDoc* doc = DocumentAt(path);

  FinishAutomatedRun(doc);
  Pump();

  EXPECT_EQ(g_closes, 1);
  EXPECT_FALSE(CZubrinAppLog::HasFailed())
      << apptest::ReadBytes(CZubrinAppLog::GetPath().GetString());
  EXPECT_FALSE(doc->IsModified());
  EXPECT_EQ(GetFileAttributesA(path.c_str()), INVALID_FILE_ATTRIBUTES) << "the document was saved";
  WIN32_FIND_DATAA report;
  HANDLE found = FindFirstFileA(folder_.File("*.htm").c_str(), &report);
  EXPECT_NE(found, INVALID_HANDLE_VALUE) << "no detail report in the debug folder";
  if (found != INVALID_HANDLE_VALUE) FindClose(found);
}

}  // namespace
