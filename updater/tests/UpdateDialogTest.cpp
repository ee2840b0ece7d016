// The update dialog on the screen: whole updates against the local update server into a scratch
// program folder, with the test in the user's place (confirming, declining, cancelling and
// answering the message boxes), and the main program started again afterwards.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <atomic>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "foundation/codec/Crusher.h"
#include "foundation/net/Socklet.h"
#include "foundation/tests/net/NetTestSupport.h"
#include "foundation/update/UpdateCatalog.h"
#include "framework/app/AfxResource.h"
#include "resources/resource.h"
#include "tests/servers/UpdateTestServer.h"
#include "tests/support/TempFolder.h"
#include "updater/app/UpdateSession.h"
#include "updater/dialogs/ConfirmUpdate.h"
#include "updater/dialogs/ZBUpdateDlg.h"
#include "updater/startup/NQCommandLineInfo.h"
#include "updater/startup/UpdateStartup.h"
#include "updater/tests/UpdaterTestFiles.h"

namespace {

using zbtest::MapStore;

using zbtest::ModuleFolder;

using zbtest::ReadFileText;
using zbtest::WriteFileText;

std::string Text(HWND window) {
  char text[1024] = {};
  GetWindowTextA(window, text, sizeof text);
  return text;
}

using zbtest::kPollMs;
using zbtest::kSettleMs;
using zbtest::WaitUntil;

// The message boxes' text control, the same on every system.
const int kMessageBoxText = 0xFFFF;

// Each window is known by a control only it has. The two dialogs' unnamed labels share their
// id with a message box's text, so a message box is what is neither of them.
bool IsUpdateDialog(HWND w) {
  return GetDlgItem(w, IDC_UPDATE_PROGRESS) != nullptr;
}
bool IsConfirmation(HWND w) {
  return GetDlgItem(w, IDC_CONFIRM_LIST) != nullptr;
}
bool IsMessageBox(HWND w) {
  return GetDlgItem(w, kMessageBoxText) && !IsUpdateDialog(w) && !IsConfirmation(w);
}

std::vector<HWND> OurDialogs() {
  std::vector<HWND> found;
  EnumWindows(
      [](HWND w, LPARAM p) {
        DWORD pid = 0;
        GetWindowThreadProcessId(w, &pid);
        char cls[32] = {};
        GetClassNameA(w, cls, sizeof cls);
        if (pid == GetCurrentProcessId() && IsWindowVisible(w) && std::string(cls) == "#32770")
          reinterpret_cast<std::vector<HWND>*>(p)->push_back(w);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&found));
  return found;
}

std::string ListText(HWND list, int row, int column) {
  char text[256] = {};
  LVITEMA item = {};
  item.iSubItem = column;
  item.pszText = text;
  item.cchTextMax = sizeof text;
  SendMessageA(list, LVM_GETITEMTEXTA, row, reinterpret_cast<LPARAM>(&item));
  return text;
}

// What the user does when the confirmation list shows.
enum Answer { kInstall, kDecline, kCancelThenInstall };

// Plays the user on a thread of its own while the test's thread runs the dialogs: answers the
// confirmation list and every message box, presses Cancel when the status line shows a chosen
// step, and notes what the windows showed. A state it waited for in vain is noted in problems.
class User {
 public:
  // cancelWhen, when given, must hold as well before Cancel is pressed at the chosen step.
  explicit User(Answer answer, UINT cancelAtStatus = 0, std::function<bool()> cancelWhen = {})
      : m_answer(answer),
        m_cancelAt(cancelAtStatus ? AfxLoadString(cancelAtStatus) : std::string()),
        m_cancelWhen(std::move(cancelWhen)),
        m_reading(AfxLoadString(IDS_UPDATE_READING)),
        m_thread([this] { Loop(); }) {}
  ~User() { Stop(); }
  // Call before reading what was noted.
  void Stop() {
    m_done = true;
    if (m_thread.joinable()) m_thread.join();
  }

  std::vector<std::string> rows;  // "description|file|size" per row of the confirmation list
  std::string total, statusAtConfirm, hostAtConfirm;
  HICON iconAtConfirm = nullptr;
  bool confirmed = false, cancelled = false;
  std::vector<std::string> messages;  // the text of every message box
  // The box a double-click on the first row shows (kInstall only): its text and caption.
  std::string versionBox, versionCaption;
  std::vector<std::string> problems;

 private:
  void Loop() {
    while (!m_done) {
      // The update dialog is looked for in the whole pass first: the worker may show the
      // confirmation list before the update dialog is on the screen, and the window shown last
      // comes first in the list.
      std::vector<HWND> dialogs = OurDialogs();
      for (HWND w : dialogs)
        if (IsUpdateDialog(w)) m_updateDialog = w;
      if (m_updateDialog) CancelAtStep();
      for (HWND w : dialogs)
        if (!IsUpdateDialog(w)) Handle(w);
      Sleep(kPollMs);
    }
  }

  void Handle(HWND w) {
    if (m_handled.count(w)) return;
    if (IsConfirmation(w)) {
      m_handled.insert(w);
      Confirm(w, GetDlgItem(w, IDC_CONFIRM_LIST));
    } else if (IsMessageBox(w)) {
      // A box is taken once, and only when it is whole: a box still being built has no text.
      std::string text = Text(GetDlgItem(w, kMessageBoxText));
      if (text.empty()) return;
      m_handled.insert(w);
      if (m_versionsOf) {
        versionBox = text;
        versionCaption = Text(w);
      } else {
        messages.push_back(text);
      }
      PostMessageA(w, WM_COMMAND, IDOK, 0);
      // The confirmation is answered once the versions box is closed.
      if (m_versionsOf) PostMessageA(m_versionsOf, WM_COMMAND, IDOK, 0);
      m_versionsOf = nullptr;
    }
  }

  void CancelAtStep() {
    if (cancelled || m_cancelAt.empty()) return;
    if (Text(GetDlgItem(m_updateDialog, IDC_UPDATE_STATUS)) != m_cancelAt) return;
    if (m_cancelWhen && !m_cancelWhen()) return;
    cancelled = true;
    SendMessageA(m_updateDialog, WM_COMMAND, IDCANCEL, 0);
  }

  // The update dialog once it is on the screen (null until then).
  HWND FindUpdateDialog() {
    for (HWND w : OurDialogs())
      if (IsUpdateDialog(w)) m_updateDialog = w;
    return m_updateDialog;
  }

  // What the update dialog shows while the list is open. The worker posted its last status
  // before it asked and waits for the answer, so the status line settles on it; the server's
  // name was posted before that status and has been shown by then.
  void NoteUpdateDialog() {
    if (!WaitUntil([this] { return FindUpdateDialog() != nullptr; })) {
      problems.push_back("the update dialog did not show while the confirmation list was open");
      return;
    }
    HWND status = GetDlgItem(m_updateDialog, IDC_UPDATE_STATUS);
    if (!WaitUntil([&] { return Text(status) == m_reading; }))
      problems.push_back("the status line did not come to \"" + m_reading +
                         "\" while the confirmation list was open");
    statusAtConfirm = Text(status);
    hostAtConfirm = Text(GetDlgItem(m_updateDialog, IDC_UPDATE_HOST));
    iconAtConfirm = reinterpret_cast<HICON>(SendMessageA(m_updateDialog, WM_GETICON, ICON_BIG, 0));
  }

  // The list and the total are filled before the box is shown.
  void Confirm(HWND w, HWND list) {
    int n = static_cast<int>(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < n; ++i)
      rows.push_back(ListText(list, i, 0) + "|" + ListText(list, i, 1) + "|" +
                     ListText(list, i, 2));
    total = Text(GetDlgItem(w, IDC_CONFIRM_TOTAL));
    NoteUpdateDialog();
    if (m_answer == kCancelThenInstall && m_updateDialog) {
      // Cancel is answered on the dialog's own thread: wait for it before going on.
      SendMessageA(m_updateDialog, WM_COMMAND, IDCANCEL, 0);
      cancelled = true;
    }
    confirmed = m_answer != kDecline;
    if (m_answer == kInstall && n > 0) {
      // A double-click on the first row first: it shows the two versions in a box.
      m_activate = NMITEMACTIVATE{};
      m_activate.hdr.hwndFrom = list;
      m_activate.hdr.idFrom = IDC_CONFIRM_LIST;
      m_activate.hdr.code = NM_DBLCLK;
      m_activate.iItem = 0;
      m_versionsOf = w;
      PostMessageA(w, WM_NOTIFY, IDC_CONFIRM_LIST, reinterpret_cast<LPARAM>(&m_activate));
      return;
    }
    PostMessageA(w, WM_COMMAND, confirmed ? IDOK : IDCANCEL, 0);
  }

  Answer m_answer;
  std::string m_cancelAt;
  std::function<bool()> m_cancelWhen;
  std::string m_reading;  // the status line while the confirmation list is open
  std::atomic<bool> m_done{false};
  HWND m_updateDialog = nullptr;
  HWND m_versionsOf = nullptr;  // the confirmation waiting for its versions box
  NMITEMACTIVATE m_activate{};
  std::set<HWND> m_handled;
  std::thread m_thread;
};

class UpdateDialogTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_WIN95_CLASSES | ICC_ANIMATE_CLASS};
    InitCommonControlsEx(&controls);
    s_language = AfxLoadResourceModule("ZBResENU.dll");
    AfxSetResourceHandle(s_language);
  }
  static void TearDownTestSuite() {
    AfxSetResourceHandle(nullptr);
    FreeLibrary(s_language);
  }

  void SetUp() override {
    ASSERT_NE(s_language, nullptr);
    ASSERT_TRUE(CopyFileA((ModuleFolder() + "zbtest_versioned.dll").c_str(),
                          app.File("tool.dll").c_str(), FALSE));
    oldDll = ReadFileText(app.File("tool.dll"));
    newDll = ReadFileText(ModuleFolder() + "zbtest_updated.dll");
    WriteFileText(app.File("readme.txt"), "old readme\r\n");
    SYSTEMTIME s = {2020, 1, 0, 1, 0, 0, 0, 0};
    FILETIME t;
    SystemTimeToFileTime(&s, &t);
    HANDLE f = CreateFileA(app.File("readme.txt").c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr,
                           OPEN_EXISTING, 0, nullptr);
    SetFileTime(f, nullptr, nullptr, &t);
    CloseHandle(f);

    ASSERT_TRUE(server.Start());
    CrusherInit();
    server.PublishArchive("/zubrin/latest/tool.arq", zbtest::ArchiveOf({{"tool.dll", newDll}}));
    server.PublishArchive("/zubrin/latest/readme.arq",
                          zbtest::ArchiveOf({{"readme.txt", "new readme\r\n"}}));
    CrusherShutdown();
    server.PublishCatalogue(zbtest::MakeCatalogue(
        {{"tool.dll", "2.10.301.0", 1234567, "/zubrin/latest/tool.arq", 0, ""},
         // Sizes bound the downloads: the catalogue's are at least the archives'.
         {"readme.txt", "0.0.0.0", 300, "/zubrin/latest/readme.arq", 0, "6/1/2024 10:00:00"}},
        {server.Host()}));
    store.values = {{"Count", "1"}, {"Server0", server.Host()}};
    settings.programFolder = app.Path();
    settings.finalPauseMs = 0;
    settings.timeoutSeconds = 5;
  }

  void TearDown() override { zbtest::RemoveStagingFolders(app.Path()); }

  // Runs the program's session with the command line; the relaunch is recorded.
  UpdateSessionResult Run(const char* commandLine) {
    NQCommandLineInfo command(commandLine);
    return RunUpdateSession(settings, store, command,
                            [this](const std::string& folder, const std::string& document) {
                              relaunchFolder = folder;
                              relaunchDocument = document;
                              return 42L;
                            });
  }

  static bool Mentions(const std::vector<std::string>& messages, UINT id) {
    std::string text = AfxLoadString(id);
    for (const auto& m : messages)
      if (m.find(text) != std::string::npos) return true;
    return false;
  }

  static HINSTANCE s_language;
  zbtest::TempFolder app;
  zbtest::UpdateTestServer server;
  MapStore store;
  UpdateSettings settings;
  std::string oldDll, newDll;
  std::string relaunchFolder, relaunchDocument = "<none>";
};
HINSTANCE UpdateDialogTest::s_language = nullptr;

TEST_F(UpdateDialogTest, ConfirmedUpdateInstallsAndStartsTheMainProgramWithTheDocument) {
  UpdateSessionResult result;
  {
    User user(kInstall);
    result = Run("/update /launch /file \"C:\\my sites\\shop.zbp\"");
    user.Stop();
    EXPECT_EQ(user.problems, std::vector<std::string>{});
    EXPECT_EQ(user.statusAtConfirm, AfxLoadString(IDS_UPDATE_READING));
    EXPECT_EQ(user.hostAtConfirm, server.Host());
    EXPECT_EQ(user.rows, (std::vector<std::string>{"The file tool.dll|tool.dll|1,234,567",
                                                   "The file readme.txt|readme.txt|300"}));
    EXPECT_EQ(user.total, "1,234,867 " + AfxLoadString(IDS_UPDATE_BYTES_TOTAL));
    ASSERT_EQ(user.messages.size(), 1u) << testing::PrintToString(user.messages);
    // The versions box carries the program's caption (without one the system titles it
    // "Error").
    EXPECT_EQ(user.versionBox, "Local Version: 2.10.300.4000\nRemote Version: 2.10.301.0");
    EXPECT_EQ(user.versionCaption, AfxLoadString(IDS_UPDATE_CAPTION));
    EXPECT_TRUE(Mentions(user.messages, IDS_UPDATE_INSTALLED)) << user.messages[0];
    // The dialog shows the module's own icon, not the system's.
    EXPECT_NE(user.iconAtConfirm, nullptr);
    EXPECT_NE(user.iconAtConfirm, LoadIconA(nullptr, MAKEINTRESOURCEA(32512)));
  }
  EXPECT_EQ(ReadFileText(app.File("tool.dll")), newDll);
  EXPECT_EQ(ReadFileText(app.File("readme.txt")), "new readme\r\n");
  EXPECT_EQ(app.CountFiles(), 2);  // no catalogue, archive or temporary file left
  EXPECT_TRUE(result.relaunched);
  EXPECT_EQ(relaunchFolder, app.Path());
  EXPECT_EQ(relaunchDocument, "C:\\my sites\\shop.zbp");
}

// "Updates Found" for a list that gives some files no size (no "Size" line, or one of 0, which
// no archive has): such a row says so, and the total counts only the bytes of the files with a
// size and names the others apart, never adding a made-up figure for them.
TEST_F(UpdateDialogTest, UpdatesFoundCountsOnlyTheSizesTheListGives) {
  struct Case {
    const char* what;
    const char* toolSize;    // the "Size" line of tool.dll; null: none
    const char* readmeSize;  // the same for readme.txt
    std::vector<std::string> rows;
    std::string total;
  } cases[] = {
      {"one file without a size", "1234567", nullptr,
       {"The file tool.dll|tool.dll|1,234,567", "The file readme.txt|readme.txt|size not given"},
       "1,234,567 bytes and 1 file of size not given"},
      {"a size of 0", "0", "300",
       {"The file tool.dll|tool.dll|size not given", "The file readme.txt|readme.txt|300"},
       "300 bytes and 1 file of size not given"},
      {"no file with a size", nullptr, nullptr,
       {"The file tool.dll|tool.dll|size not given",
        "The file readme.txt|readme.txt|size not given"},
       "2 files of size not given"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string list = zbtest::MakeCatalogue(
        {{"tool.dll", "2.10.301.0", 1234567, "/zubrin/latest/tool.arq", 0, ""},
         {"readme.txt", "0.0.0.0", 300, "/zubrin/latest/readme.arq", 0, "6/1/2024 10:00:00"}},
        {server.Host()});
    auto setSize = [&list](const std::string& listed, const char* size) {
      const size_t at = list.find("Size=" + listed + "\r\n");
      list.replace(at, listed.size() + 7, size ? "Size=" + std::string(size) + "\r\n" : "");
    };
    setSize("1234567", c.toolSize);
    setSize("300", c.readmeSize);
    server.PublishCatalogue(list);
    User user(kDecline);
    Run("/update");
    user.Stop();
    EXPECT_EQ(user.problems, std::vector<std::string>{});
    EXPECT_EQ(user.rows, c.rows);
    EXPECT_EQ(user.total, c.total);
    EXPECT_EQ(user.messages, std::vector<std::string>{});
  }
  EXPECT_EQ(ReadFileText(app.File("tool.dll")), oldDll);
}

// A catalogue whose only new file is listed with a size no update has (2 GB): nothing is
// offered or fetched, and the user is told which file was not updated and why before the
// dialog ends.
TEST_F(UpdateDialogTest, AFileListedTooLargeIsNamedInsteadOfAPlainEnd) {
  std::string text = zbtest::MakeCatalogue(
      {{"tool.dll", "2.10.301.0", 1234567, "/zubrin/latest/tool.arq", 0, ""},
       {"readme.txt", "0.0.0.0", 300, "/zubrin/latest/readme.arq", 0, ""}},
      {server.Host()});
  const std::string listed = "Size=1234567\r\n";
  text.replace(text.find(listed), listed.size(), "Size=2147483648\r\n");
  server.PublishCatalogue(text);
  UpdateSessionResult result;
  {
    User user(kInstall);
    result = Run("/update /launch");
    user.Stop();
    EXPECT_EQ(user.problems, std::vector<std::string>{});
    EXPECT_TRUE(user.rows.empty()) << "nothing was offered";
    ASSERT_EQ(user.messages.size(), 1u) << testing::PrintToString(user.messages);
    const std::string& told = user.messages[0];
    EXPECT_TRUE(Mentions(user.messages, IDS_UPDATE_REFUSED)) << told;
    EXPECT_NE(told.find("tool.dll: "), std::string::npos) << told;
    EXPECT_NE(told.find("2147483648"), std::string::npos) << told;
    EXPECT_EQ(told.find("readme.txt"), std::string::npos) << told;
  }
  EXPECT_EQ(server.RequestsFor("/zubrin/latest/tool.arq"), 0);
  EXPECT_EQ(ReadFileText(app.File("tool.dll")), oldDll);
  EXPECT_EQ(app.CountFiles(), 2);
  EXPECT_TRUE(result.relaunched);
}

// An archive trickled a byte every half second, never quiet for a time-out, is given up at its
// bound: its listed size at the least rate and a minute more (64 s for 4,000 bytes, well within
// two minutes; the wait steps are 50 ms here). The box names the file and the bound, like the
// list's, and nothing is installed.
TEST_F(UpdateDialogTest, AnArchiveTrickledPastItsBoundIsGivenUpWithABox) {
  // A byte every tenth of a second: twenty times within a time-out of 45 steps of 50 ms, and
  // 400 s for the whole archive.
  server.PublishTrickledArchive("/zubrin/latest/tool.arq", std::string(4000, 'a'), 100);
  server.PublishCatalogue(zbtest::MakeCatalogue(
      {{"tool.dll", "2.10.301.0", 4000, "/zubrin/latest/tool.arq", 0, ""}}, {server.Host()}));
  struct Steps {
    Steps() { SockletSetWaitStep(50); }
    ~Steps() { SockletSetWaitStep(0); }
  } steps;
  settings.timeoutSeconds = 45;
  UpdateSessionResult result;
  {
    User user(kInstall);
    result = Run("/update /launch");
    user.Stop();
    EXPECT_EQ(user.problems, std::vector<std::string>{});
    EXPECT_EQ(user.rows.size(), 1u);
    ASSERT_EQ(user.messages.size(), 1u) << testing::PrintToString(user.messages);
    const std::string& box = user.messages[0];
    EXPECT_EQ(box.find("The download for tool.dll could not be had from the update server " +
                       server.Host() + ": the server sent it too slowly"),
              0u)
        << box;
    EXPECT_NE(box.find("not complete after 64 seconds"), std::string::npos) << box;
  }
  EXPECT_TRUE(result.failed);
  EXPECT_EQ(server.RequestsFor("/zubrin/latest/tool.arq"), 1);
  EXPECT_EQ(ReadFileText(app.File("tool.dll")), oldDll);
  EXPECT_EQ(app.CountFiles(), 2);
  EXPECT_TRUE(result.relaunched);
}

// What the update server does with an archive the user confirmed, and what the user is then
// told: a box naming the file, the server and why (no answer within the time-out, cut after so
// many bytes, an error status, an archive listed without a size dripped past its bound, an
// answer of no bytes at all, with a length of 0 or none, told as such and not as a body cut
// short or a damaged file), and a run that ends as failed; or, after Cancel, no word and no
// failure. Either way nothing is installed and the main program is started again. The silent
// server is waited for a time-out of three seconds (the list, asked first, comes at once). The bound of the archive listed
// without a size is measured on the test's clock, which stands still until the archive is
// asked for and then moves on a fortieth of the bound at each look: a drip of a byte every
// tenth of a second is cut after a few seconds, whatever the machine's speed.
struct ArchiveCase {
  const char* name;
  enum Behaviour {
    kSilent,
    kCut,
    kErrorStatus,
    kDripping,
    kDrippingCancelled,
    kEmpty,                  // 200 with "Content-Length: 0"
    kEmptyUnannounced,       // 200 without a length, closed at once
    kEmptyUnsized,           // the same, for an archive listed without a size
    kAnnouncedNoneSent,      // 200 with the archive's length, closed before its first byte
    kResetPartWay,           // 200 without a length, broken off by a reset half way
  } behaviour;
  const char* told;  // the reason the box gives; null: no box
};

class UpdateDialogArchives : public UpdateDialogTest,
                             public ::testing::WithParamInterface<ArchiveCase> {};

TEST_P(UpdateDialogArchives, AnArchiveNotHadIsToldWithItsReason) {
  const ArchiveCase& c = GetParam();
  const std::string archive = "/zubrin/latest/tool.arq";
  const std::string bytes(4000, 'a');
  const bool dripping =
      c.behaviour == ArchiveCase::kDripping || c.behaviour == ArchiveCase::kDrippingCancelled;
  zbtest::HttpResponse answer = zbtest::HttpResponse::Text(bytes, "application/octet-stream");
  if (c.behaviour == ArchiveCase::kSilent) answer.stallAfter = 0;
  if (c.behaviour == ArchiveCase::kCut) answer.truncateAfter = answer.Wire().size() - 2000;
  if (c.behaviour == ArchiveCase::kErrorStatus)
    answer = zbtest::HttpResponse::Text("<html>Service Unavailable</html>", "text/html", 503);
  if (dripping) {
    answer.framing = zbtest::HttpResponse::Body::Close;
    answer.pieceSize = 1;
    answer.pieceDelayMs = 100;
  }
  if (c.behaviour == ArchiveCase::kEmpty) answer.body.clear();
  if (c.behaviour == ArchiveCase::kEmptyUnannounced || c.behaviour == ArchiveCase::kEmptyUnsized) {
    answer.body.clear();
    answer.framing = zbtest::HttpResponse::Body::Close;
  }
  if (c.behaviour == ArchiveCase::kAnnouncedNoneSent)
    answer.truncateAfter = answer.Wire().size() - bytes.size();
  if (c.behaviour == ArchiveCase::kResetPartWay)
    answer = zbtest::ResetPartWay(bytes, zbtest::HttpResponse::Body::Close, 2000);
  server.Route(archive, answer);
  std::string list = zbtest::MakeCatalogue(
      {{"tool.dll", "2.10.301.0", 4000, archive, 0, ""}}, {server.Host()});
  // Listed without a size: the line goes.
  if (dripping || c.behaviour == ArchiveCase::kEmptyUnsized)
    list.erase(list.find("Size=4000\r\n"), 11);
  server.PublishCatalogue(list);
  settings.timeoutSeconds = c.behaviour == ArchiveCase::kSilent ? 3 : 45;
  nettest::TestTicks ticks;
  const long unlistedBound = UpdateCatalog::kArchiveStartSeconds +
                             UpdateCatalog::kMaxUnlistedArchiveBytes / UpdateCatalog::kUnlistedArchiveRate;
  std::atomic<bool> asked{false};
  std::thread clock([&] {
    // The archive's request is the last thing asked; the bound was set just before it.
    WaitUntil([&] { return server.RequestsFor(archive) > 0 || asked; }, 60000);
    if (c.behaviour == ArchiveCase::kDripping) ticks.StepEachRead(unlistedBound * 1000 / 40);
  });
  UpdateSessionResult result;
  {
    std::function<bool()> transferStarted = [&] { return server.RequestsFor(archive) > 0; };
    User user(kInstall,
              c.behaviour == ArchiveCase::kDrippingCancelled ? IDS_UPDATE_DOWNLOADING : 0,
              transferStarted);
    result = Run("/update /launch");
    asked = true;
    clock.join();
    user.Stop();
    EXPECT_EQ(user.problems, std::vector<std::string>{});
    EXPECT_EQ(user.rows.size(), 1u);
    if (c.told) {
      ASSERT_EQ(user.messages.size(), 1u) << testing::PrintToString(user.messages);
      const std::string& box = user.messages[0];
      EXPECT_EQ(box.find("The download for tool.dll could not be had from the update server " +
                         server.Host() + ": " + c.told),
                0u)
          << box;
    } else {
      EXPECT_EQ(user.messages, std::vector<std::string>{});
    }
  }
  EXPECT_EQ(server.RequestsFor(archive), 1);
  EXPECT_EQ(result.failed, c.told != nullptr);
  EXPECT_EQ(ReadFileText(app.File("tool.dll")), oldDll);
  EXPECT_EQ(app.CountFiles(), 2);
  EXPECT_TRUE(result.relaunched);
}

INSTANTIATE_TEST_SUITE_P(
    , UpdateDialogArchives,
    ::testing::Values(
        ArchiveCase{"Silent", ArchiveCase::kSilent,
                    "the server took the connection but did not answer within 3 seconds."},
        ArchiveCase{"CutAfter2000Bytes", ArchiveCase::kCut,
                    "the server sent only 2000 of its 4000 bytes."},
        ArchiveCase{"ErrorStatus", ArchiveCase::kErrorStatus,
                    "the server answered with status 503 instead of the file."},
        ArchiveCase{"DrippedWithoutASize", ArchiveCase::kDripping,
                    "the server sent it too slowly: it was not complete after 316 seconds."},
        ArchiveCase{"DrippedWithoutASizeAndCancelled", ArchiveCase::kDrippingCancelled,
                    nullptr},
        ArchiveCase{"EmptyWithALengthOfZero", ArchiveCase::kEmpty,
                    "the server sent an empty file (no bytes at all), though the list of files "
                    "gives it 4000 bytes."},
        ArchiveCase{"EmptyWithoutALength", ArchiveCase::kEmptyUnannounced,
                    "the server sent an empty file (no bytes at all), though the list of files "
                    "gives it 4000 bytes."},
        ArchiveCase{"EmptyWithoutALengthListedWithoutASize", ArchiveCase::kEmptyUnsized,
                    "the server sent an empty file (no bytes at all). Nothing was installed"},
        // A server that promised the bytes and sent none broke off: its own words say so.
        ArchiveCase{"AnnouncedButNoneSent", ArchiveCase::kAnnouncedNoneSent,
                    "the server sent only 0 of its 4000 bytes."},
        // Only the close frames it, and the close was a reset: not the archive's check's to find.
        ArchiveCase{"BrokenOffByAReset", ArchiveCase::kResetPartWay,
                    "the server broke the connection off before all of it came."}),
    [](const ::testing::TestParamInfo<ArchiveCase>& info) { return std::string(info.param.name); });

// What the update server answers for the list of files, and what the user is then told. A list
// that cannot be read (too large, cut off by a dropped connection, left unfinished by a server
// gone quiet or trickling it without end, empty, not there at all, binary bytes or text saved
// as UTF-16, a network's login page, a length that wraps) ends the run with a box that says so
// and why, never silently; the whole lists
// beside them, one of exactly the largest size taken and one saved with the UTF-8 mark, are
// offered as always, and a whole list with nothing newer ends without a word.
struct ListCase {
  const char* name;
  enum Shape {
    kWhole,
    kLarge,
    kEmpty,
    kDropped,
    kQuiet,
    kMissing,
    kBinary,
    kUtf16,
    kTrickled,
    kUtf8Mark,
    kNothingNewer,
    kLoginPage,     // a page sent with 200 whose body holds a "[Sign in]" line
    kWrappedLength  // 150 bytes whose length says 2^32 + 150
  } shape;
  size_t size;         // kWhole, kLarge: the list's bytes, padded (0: as it is)
  bool announced;      // the answer gives the list's length
  const char* told;    // what the box says of the reason; null: no box
  size_t offered = 2;  // without a box: the files offered
};

class UpdateDialogLists : public UpdateDialogTest, public ::testing::WithParamInterface<ListCase> {
 protected:
  // The catalogue's text made `size` bytes long with comment lines the reader passes over.
  static std::string Padded(std::string text, size_t size) {
    const std::string line = "; " + std::string(60, '-') + "\r\n";
    while (text.size() + line.size() + 3 <= size) text += line;
    if (text.size() + 3 <= size) text += ";" + std::string(size - text.size() - 3, '-') + "\r\n";
    return text;
  }
  void TearDown() override {
    SockletSetWaitStep(0);
    UpdateDialogTest::TearDown();
  }
  // The bytes of the list as the server holds it.
  static std::string Body(const ListCase& c, const std::string& text) {
    std::string body = c.size ? Padded(text, c.size) : text;
    if (c.shape == ListCase::kEmpty) body.clear();
    if (c.shape == ListCase::kUtf8Mark) body = "\xEF\xBB\xBF" + body;
    if (c.shape == ListCase::kUtf16) {
      std::string wide = "\xFF\xFE";
      for (char ch : body) wide += std::string{ch, '\0'};
      body = wide;
    }
    if (c.shape == ListCase::kBinary)
      for (size_t i = 0; i < body.size(); ++i) body[i] = static_cast<char>((i * 37 + 11) & 0xFF);
    if (c.shape == ListCase::kLoginPage)
      body = "<html><head><title>Guest network</title></head><body>\r\n[Sign in]\r\n"
             "<form action=\"/login\"><input name=\"room\"></form></body></html>\r\n";
    return body;
  }
  zbtest::HttpResponse Answer(const ListCase& c, const std::string& text) {
    zbtest::HttpResponse r = zbtest::HttpResponse::Text(
        Body(c, text), "text/plain", c.shape == ListCase::kMissing ? 404 : 200);
    if (!c.announced) r.framing = zbtest::HttpResponse::Body::Close;
    // Read into 32 bits, this length was 150: a cut list taken for a whole one.
    if (c.shape == ListCase::kWrappedLength) r.Header("Content-Length", "4294967446");
    const size_t head = r.Wire().size() - r.body.size();
    if (c.shape == ListCase::kWrappedLength) r.truncateAfter = head + 150;
    if (c.shape == ListCase::kDropped) r.truncateAfter = head + 2000;
    // The program waits a second for a server gone quiet (its time-out, shortened here).
    if (c.shape == ListCase::kQuiet) {
      r.stallAfter = head + 2000;
      settings.timeoutSeconds = 1;
    }
    // A byte at a time, never quiet for a time-out: the fetch ends at its bound of six
    // time-outs, at least 60 steps (steps of 50 ms here).
    if (c.shape == ListCase::kTrickled) {
      r.pieceSize = 1;
      r.pieceDelayMs = 20;
      SockletSetWaitStep(50);
      settings.timeoutSeconds = 10;
    }
    return r;
  }
};

TEST_P(UpdateDialogLists, AListThatCannotBeReadIsSaidWithItsReason) {
  const ListCase& c = GetParam();
  const bool older = c.shape == ListCase::kNothingNewer;
  std::string text = zbtest::MakeCatalogue(
      {{"tool.dll", older ? "2.10.300.4000" : "2.10.301.0", 1234567, "/zubrin/latest/tool.arq",
        0, ""},
       {"readme.txt", "0.0.0.0", 300, "/zubrin/latest/readme.arq", 0,
        older ? "6/1/2019 10:00:00" : "6/1/2024 10:00:00"}},
      {server.Host()});
  // Long enough that a cut at 2000 bytes leaves most of it behind.
  text = Padded(text, 4000);
  zbtest::HttpResponse answer = Answer(c, text);
  const size_t listed = c.size ? c.size : 4000u;
  if (c.shape != ListCase::kLoginPage) {
    ASSERT_EQ(answer.body.size(), c.shape == ListCase::kEmpty      ? 0
                                  : c.shape == ListCase::kUtf16    ? 2 + 2 * listed
                                  : c.shape == ListCase::kUtf8Mark ? 3 + listed
                                                                   : listed);
  }
  server.Route(zbtest::UpdateTestServer::kCataloguePath, answer);
  UpdateSessionResult result;
  {
    User user(kDecline);
    result = Run("/update /launch");
    user.Stop();
    EXPECT_EQ(user.problems, std::vector<std::string>{});
    if (c.told) {
      EXPECT_TRUE(user.rows.empty()) << "nothing was offered";
      ASSERT_EQ(user.messages.size(), 1u) << testing::PrintToString(user.messages);
      const std::string& box = user.messages[0];
      std::string intro = AfxLoadString(IDS_UPDATE_SERVERS_FAILED);
      intro.resize(intro.find("%s"));
      EXPECT_EQ(box.find(intro), 0u) << box;
      // The one server tried, named on its line with the reason.
      const size_t line = box.find("\n" + server.Host() + ": ");
      EXPECT_NE(line, std::string::npos) << box;
      EXPECT_NE(box.find(c.told, line), std::string::npos) << box;
    } else {
      EXPECT_EQ(user.messages, std::vector<std::string>{});
      EXPECT_EQ(user.rows.size(), c.offered) << "the list was read and its new files offered";
    }
  }
  EXPECT_EQ(server.RequestsFor(zbtest::UpdateTestServer::kCataloguePath), 1);
  EXPECT_EQ(ReadFileText(app.File("tool.dll")), oldDll);
  EXPECT_EQ(app.CountFiles(), 2);  // no part of the list left behind
  EXPECT_EQ(result.failed, c.told != nullptr);
  EXPECT_TRUE(result.relaunched);
}

INSTANTIATE_TEST_SUITE_P(
    , UpdateDialogLists,
    ::testing::Values(
        ListCase{"Whole", ListCase::kWhole, 0, true, nullptr},
        ListCase{"WholeWithoutItsLength", ListCase::kWhole, 0, false, nullptr},
        ListCase{"OfTheLargestSize", ListCase::kWhole, 1u << 20, true, nullptr},
        // Refused from its announced length before a byte of it is written...
        ListCase{"LargerThanAMegabyte", ListCase::kLarge, (1u << 20) + 1, true,
                 "announced or sent a list of more than 1024 KB"},
        // ...or stopped once that many bytes came.
        ListCase{"LargerThanAMegabyteUnannounced", ListCase::kLarge, (1u << 20) + 1, false,
                 "announced or sent a list of more than 1024 KB"},
        ListCase{"DroppedPartWay", ListCase::kDropped, 0, true, "only 2000 of its 4000 bytes"},
        ListCase{"ServerGoesQuietPartWay", ListCase::kQuiet, 0, false,
                 "stopped sending it after 2000 bytes"},
        ListCase{"Empty", ListCase::kEmpty, 0, true, "an empty list"},
        ListCase{"NotThere", ListCase::kMissing, 0, true, "status 404"},
        ListCase{"BinaryBytes", ListCase::kBinary, 0, true, "not a list of files"},
        ListCase{"SavedAsUtf16", ListCase::kUtf16, 0, true, "not a list of files"},
        ListCase{"ANetworksLoginPage", ListCase::kLoginPage, 0, true, "not a list of files"},
        ListCase{"ALengthThatWraps", ListCase::kWrappedLength, 0, true,
                 "a length (Content-Length) that this program cannot take"},
        ListCase{"TrickledWithoutEnd", ListCase::kTrickled, 0, false,
                 "not complete after 60 seconds"},
        ListCase{"SavedWithTheUtf8Mark", ListCase::kUtf8Mark, 0, true, nullptr},
        ListCase{"NothingNewer", ListCase::kNothingNewer, 0, true, nullptr, 0}),
    [](const ::testing::TestParamInfo<ListCase>& info) { return std::string(info.param.name); });

// The runs that must leave the program folder as it was: the user says no, cancels at one step
// or another, or a file is held open so it cannot be replaced. The dialog still ends and the
// main program is still started again with its document.
struct KeptCase {
  const char* name;
  Answer answer;
  UINT cancelAtStatus;         // 0: Cancel is not pressed on the update dialog
  bool stallFirstArchive;      // the first archive's transfer stops halfway
  bool lockReadme;             // readme.txt is held open without delete sharing
  std::vector<UINT> messages;  // the boxes shown, in order
  int archiveRequests;         // requests for either archive
  bool archivesKept;           // both archives left in the download folder for a retry
};

class UpdateDialogKeepsFiles : public UpdateDialogTest,
                               public ::testing::WithParamInterface<KeptCase> {};

TEST_P(UpdateDialogKeepsFiles, OldFilesStayAndTheMainProgramStartsAgain) {
  const KeptCase& c = GetParam();
  if (c.stallFirstArchive) {
    CrusherInit();
    server.PublishStalledArchive("/zubrin/latest/tool.arq",
                                 zbtest::ArchiveOf({{"tool.dll", newDll}}), 100);
    CrusherShutdown();
  }
  // The stalled transfer is ended by the user's Cancel, long before its time-out.
  if (c.stallFirstArchive) settings.timeoutSeconds = 45;
  HANDLE locked = INVALID_HANDLE_VALUE;
  if (c.lockReadme) {
    locked = CreateFileA(app.File("readme.txt").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                         OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(locked, INVALID_HANDLE_VALUE);
  }
  // A cancel in the middle of the transfer waits until the server was asked for the archive:
  // the status line shows the step before the request goes out.
  std::function<bool()> transferStarted;
  if (c.stallFirstArchive)
    transferStarted = [this] { return server.RequestsFor("/zubrin/latest/tool.arq") > 0; };
  User user(c.answer, c.cancelAtStatus, transferStarted);
  UpdateSessionResult result = Run("/update /launch /file \"C:\\my sites\\shop.zbp\"");
  user.Stop();
  if (locked != INVALID_HANDLE_VALUE) CloseHandle(locked);

  EXPECT_EQ(user.problems, std::vector<std::string>{});
  EXPECT_EQ(user.rows.size(), 2u) << "the confirmation list showed";
  EXPECT_EQ(user.cancelled, c.answer == kCancelThenInstall || c.cancelAtStatus != 0);
  ASSERT_EQ(user.messages.size(), c.messages.size()) << testing::PrintToString(user.messages);
  for (size_t i = 0; i < c.messages.size(); ++i)
    EXPECT_EQ(user.messages[i], AfxLoadString(c.messages[i]));
  EXPECT_EQ(server.RequestsFor("/zubrin/latest/tool.arq") +
                server.RequestsFor("/zubrin/latest/readme.arq"),
            c.archiveRequests);
  EXPECT_EQ(ReadFileText(app.File("tool.dll")), oldDll);
  EXPECT_EQ(ReadFileText(app.File("readme.txt")), "old readme\r\n");
  EXPECT_EQ(app.CountFiles(), 2);  // nothing new beside them
  for (const char* archive : {"download\\tool.arq", "download\\readme.arq"})
    EXPECT_EQ(GetFileAttributesA(app.File(archive).c_str()) != INVALID_FILE_ATTRIBUTES,
              c.archivesKept)
        << archive;
  // Saying no or cancelling is no failure; a failed install told in a box is.
  EXPECT_EQ(result.failed, c.lockReadme);
  EXPECT_TRUE(result.relaunched);
  EXPECT_EQ(relaunchDocument, "C:\\my sites\\shop.zbp");
}

INSTANTIATE_TEST_SUITE_P(
    , UpdateDialogKeepsFiles,
    ::testing::Values(
        // Saying no downloads nothing and says nothing.
        KeptCase{"Declined", kDecline, 0, false, false, {}, 0, false},
        // Cancel while the list is open, then Install: the worker sees the flag first.
        KeptCase{"CancelledWhileConfirming", kCancelThenInstall, 0, false, false, {}, 0, false},
        // Cancel in the middle of a transfer ends it at once, without a message; the part
        // fetched is never taken for the archive.
        KeptCase{
            "CancelledDuringDownload", kInstall, IDS_UPDATE_DOWNLOADING, true, false, {}, 1, false},
        // A file in use cannot be replaced: the install fails as a whole, says so, and keeps
        // the tested archives for another try.
        KeptCase{"LockedFile", kInstall, 0, false, true, {IDS_UPDATE_INSTALL_FAILED}, 2, true}),
    [](const ::testing::TestParamInfo<KeptCase>& info) { return std::string(info.param.name); });

// The dialog's clip must be one the animation control can play (uncompressed, from the module's
// resources), and its icon must be there in both sizes.
TEST(UpdateDialogResources, ClipPlaysAndIconLoadsFromTheModule) {
  HINSTANCE language = AfxLoadResourceModule("ZBResENU.dll");
  ASSERT_NE(language, nullptr);
  INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_ANIMATE_CLASS};
  InitCommonControlsEx(&controls);
  HWND animate = CreateWindowExA(0, ANIMATE_CLASSA, "", WS_POPUP, 0, 0, 60, 50, nullptr, nullptr,
                                 nullptr, nullptr);
  ASSERT_NE(animate, nullptr);
  EXPECT_TRUE(SendMessageA(animate, ACM_OPENA, reinterpret_cast<WPARAM>(language),
                           reinterpret_cast<LPARAM>(MAKEINTRESOURCEA(IDR_UPDATE_ANIMATION))));
  EXPECT_TRUE(SendMessageA(animate, ACM_PLAY, 1, MAKELPARAM(0, 0xFFFF)));
  SendMessageA(animate, ACM_STOP, 0, 0);
  SendMessageA(animate, ACM_OPENA, 0, 0);
  DestroyWindow(animate);
  for (int size : {32, 16}) {
    HICON icon = static_cast<HICON>(
        LoadImageA(language, MAKEINTRESOURCEA(IDI_ZBUPDATE), IMAGE_ICON, size, size, 0));
    EXPECT_NE(icon, nullptr) << size;
    if (icon) DestroyIcon(icon);
  }
  FreeLibrary(language);
}

// The program itself in a scratch folder, with its module and a stand-in for the main program,
// its servers and its time-out in its own profile. Run answers every message box the way a user
// does, and keeps their texts.
class UpdateProgram : public ::testing::Test {
 protected:
  static constexpr const char* kServersKey = "Software\\Orvandel Labs, Inc.\\ZBUpdate\\FTP Servers";
  static constexpr const char* kPropertiesKey =
      "Software\\Orvandel Labs, Inc.\\ZBUpdate\\Properties";

  static void SetUpTestSuite() {
    s_language = AfxLoadResourceModule("ZBResENU.dll");
    AfxSetResourceHandle(s_language);
  }
  static void TearDownTestSuite() {
    AfxSetResourceHandle(nullptr);
    FreeLibrary(s_language);
  }

  void SetUp() override {
    for (const char* name : {"ZBUpdate.exe", "ZBResENU.dll"})
      ASSERT_TRUE(CopyFileA((ModuleFolder() + name).c_str(), folder.File(name).c_str(), FALSE));
    ASSERT_TRUE(CopyFileA((ModuleFolder() + "zbtest_url_recorder.exe").c_str(),
                          folder.File("ZBPro.exe").c_str(), FALSE));
    SetEnvironmentVariableA("ZB_URL_RECORDER_OUT", Recorded().c_str());
  }
  void TearDown() override {
    SetEnvironmentVariableA("ZB_URL_RECORDER_OUT", nullptr);
    RegDeleteTreeA(HKEY_CURRENT_USER, kServersKey);
    RegDeleteTreeA(HKEY_CURRENT_USER, kPropertiesKey);
    DeleteFileA(Recorded().c_str());
  }
  std::string Recorded() const { return folder.File("args.txt"); }

  // The servers in the order the program tries them, and its time-out in seconds.
  static void SetProfile(const std::vector<std::string>& hosts, DWORD timeout) {
    DWORD count = static_cast<DWORD>(hosts.size()), start = 0;
    RegSetKeyValueA(HKEY_CURRENT_USER, kServersKey, "Count", REG_DWORD, &count, sizeof count);
    RegSetKeyValueA(HKEY_CURRENT_USER, kServersKey, "StartServer", REG_DWORD, &start, sizeof start);
    for (size_t i = 0; i < hosts.size(); ++i)
      RegSetKeyValueA(HKEY_CURRENT_USER, kServersKey, ("Server" + std::to_string(i)).c_str(),
                      REG_SZ, hosts[i].c_str(), static_cast<DWORD>(hosts[i].size() + 1));
    RegSetKeyValueA(HKEY_CURRENT_USER, kPropertiesKey, "Timeout", REG_DWORD, &timeout,
                    sizeof timeout);
  }

  // Runs the program to its end (at most two minutes); its exit code.
  DWORD Run(const std::string& arguments) {
    std::string command = "\"" + folder.File("ZBUpdate.exe") + "\" " + arguments;
    STARTUPINFOA start = {};
    start.cb = sizeof start;
    PROCESS_INFORMATION process = {};
    if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        folder.Path().c_str(), &start, &process))
      return static_cast<DWORD>(-1);
    std::set<HWND> answered;
    ULONGLONG began = GetTickCount64();
    while (WaitForSingleObject(process.hProcess, kPollMs) == WAIT_TIMEOUT &&
           GetTickCount64() - began < 120000)
      AnswerBoxesOf(process.dwProcessId, answered);
    TerminateProcess(process.hProcess, 2);  // only when it hung
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return code;
  }

  // What the stand-in for the main program was started with, once it wrote it.
  std::string Relaunched() const {
    WaitUntil([this] { return ReadFileText(Recorded()) != "<missing>"; });
    return ReadFileText(Recorded());
  }

  static HINSTANCE s_language;
  zbtest::TempFolder folder;
  std::vector<std::string> boxes;  // the text of every box the program showed

 private:
  void AnswerBoxesOf(DWORD processId, std::set<HWND>& answered) {
    struct Look {
      DWORD pid;
      std::vector<HWND> found;
    } look{processId, {}};
    EnumWindows(
        [](HWND w, LPARAM p) {
          auto* l = reinterpret_cast<Look*>(p);
          DWORD pid = 0;
          GetWindowThreadProcessId(w, &pid);
          char cls[32] = {};
          GetClassNameA(w, cls, sizeof cls);
          if (pid == l->pid && std::string(cls) == "#32770" && IsWindowVisible(w) &&
              IsMessageBox(w))
            l->found.push_back(w);
          return TRUE;
        },
        reinterpret_cast<LPARAM>(&look));
    for (HWND w : look.found) {
      std::string text = Text(GetDlgItem(w, kMessageBoxText));
      if (text.empty() || !answered.insert(w).second) continue;  // a box still being built
      boxes.push_back(text);
      PostMessageA(w, WM_COMMAND, IDOK, 0);
    }
  }
};

HINSTANCE UpdateProgram::s_language = nullptr;

// With /debug it writes its start log; when no server answers, it says so, starts the main
// program again and leaves nothing of its own behind.
TEST_F(UpdateProgram, DebugRunWritesTheStartLogAndStartsTheMainProgram) {
  SetProfile({"127.0.0.1:1"}, 30);  // a port where nothing listens: the list fails at once
  EXPECT_EQ(Run("/debug /update /launch"), 1u);
  EXPECT_EQ(Relaunched(), "1\n\n");  // the main program, with an empty document
  EXPECT_EQ(ReadFileText(folder.File("zbu_dbgs.txt")),
            "Update:   1\r\nLaunch:   1\r\nFile:     0\r\nFileName: \r\n"
            "App:      " +
                folder.File("ZBPro.exe") + "\r\nParams:   \"\"\r\n");
  EXPECT_EQ(ReadFileText(folder.File("zbu_dbg.txt")), "");  // made empty; no catalogue came
  EXPECT_EQ(boxes.size(), 1u) << testing::PrintToString(boxes);
  EXPECT_EQ(GetFileAttributesA(folder.File("temp").c_str()), INVALID_FILE_ATTRIBUTES);
}

// When no update server gives the list, the program says so in one box naming every server
// tried, host and port, with why it failed, ends with exit code 1, and brings the main program
// back with its document. Each run asks a server where nothing listens first, then the case's
// own. The silent server is waited for the program's own Timeout (two seconds here, read from
// its profile); the others answer at once and are given the default 30 seconds to do it.
struct ServerCase {
  const char* name;
  enum Behaviour {
    kRefusing,
    kSilent,
    kClosing,
    kErrorStatus,
    kNotAList,
    kResetInTheList,     // a list of no length broken off by a reset in its first lines
    kResetAfterAnEntry,  // the same, right after the first of its two entries
  } behaviour;
  const char* told;  // what the box says of the case's server
};

class UpdateProgramServers : public UpdateProgram,
                             public ::testing::WithParamInterface<ServerCase> {};

TEST_P(UpdateProgramServers, NoListIsToldWithEveryServerTriedAndExitCodeOne) {
  const ServerCase& c = GetParam();
  zbtest::UpdateTestServer server;
  ASSERT_TRUE(server.Start());
  const std::string host = server.Host();
  zbtest::HttpResponse answer = zbtest::HttpResponse::Text("", "text/plain");
  if (c.behaviour == ServerCase::kSilent) answer.stallAfter = 0;
  if (c.behaviour == ServerCase::kClosing) answer.truncateAfter = 0;
  if (c.behaviour == ServerCase::kErrorStatus)
    answer = zbtest::HttpResponse::Text("<html>Service Unavailable</html>", "text/html", 503);
  if (c.behaviour == ServerCase::kNotAList)
    answer = zbtest::HttpResponse::Text("<html><body>[Sign in]</body></html>", "text/html");
  // What came of a list cut by a reset reads as a list, of one file after the first entry; a
  // run that took it would fetch and install that file.
  const char* const archives[] = {"/zubrin/latest/first.arq", "/zubrin/latest/second.arq"};
  const std::string list = zbtest::MakeCatalogue(
      {{"first.txt", "1.0.0.0", 100, archives[0]}, {"second.txt", "1.0.0.0", 100, archives[1]}},
      {});
  if (c.behaviour == ServerCase::kResetInTheList)
    answer = zbtest::ResetPartWay(list, zbtest::HttpResponse::Body::Close, list.size() / 4);
  if (c.behaviour == ServerCase::kResetAfterAnEntry)
    answer = zbtest::ResetPartWay(list, zbtest::HttpResponse::Body::Close,
                                  list.find("[second.txt]"));
  server.Route(zbtest::UpdateTestServer::kCataloguePath, answer);
  if (c.behaviour == ServerCase::kRefusing) server.Stop();
  SetProfile({"127.0.0.1:1", host}, c.behaviour == ServerCase::kSilent ? 2 : 30);

  EXPECT_EQ(Run("/update /launch /file \"C:\\my sites\\shop.zbp\""), 1u);
  EXPECT_EQ(Relaunched(), "1\nC:\\my sites\\shop.zbp\n");
  ASSERT_EQ(boxes.size(), 1u) << testing::PrintToString(boxes);
  const std::string& box = boxes[0];
  std::string intro = AfxLoadString(IDS_UPDATE_SERVERS_FAILED);
  intro.resize(intro.find("%s"));
  EXPECT_EQ(box.find(intro), 0u) << box;
  const std::string refused = "127.0.0.1:1: " + AfxLoadString(IDS_UPDATE_NOT_REACHED);
  const std::string told = host + ": " + c.told;
  EXPECT_NE(box.find(refused + "\n" + told), std::string::npos) << box;
  // Nothing of the list is left in the program folder, and nothing it names was fetched.
  EXPECT_EQ(ReadFileText(folder.File("versions.ini")), "<missing>");
  for (const char* archive : archives) EXPECT_EQ(server.RequestsFor(archive), 0) << archive;
  EXPECT_EQ(ReadFileText(folder.File("first.txt")), "<missing>");
}

INSTANTIATE_TEST_SUITE_P(
    , UpdateProgramServers,
    ::testing::Values(
        ServerCase{"Refusing", ServerCase::kRefusing,
                   "the server could not be reached (it refused the connection"},
        ServerCase{"Silent", ServerCase::kSilent,
                   "the server took the connection but did not answer within 2 seconds."},
        ServerCase{"ClosingWithoutAWord", ServerCase::kClosing,
                   "the server closed the connection without answering."},
        ServerCase{"ErrorStatus", ServerCase::kErrorStatus,
                   "the server answered with status 503 instead of the list."},
        ServerCase{"NotAList", ServerCase::kNotAList,
                   "what the server sent is not a list of files"},
        ServerCase{"ResetInTheList", ServerCase::kResetInTheList,
                   "the server broke the connection off before all of it came."},
        ServerCase{"ResetAfterTheFirstEntry", ServerCase::kResetAfterAnEntry,
                   "the server broke the connection off before all of it came."}),
    [](const ::testing::TestParamInfo<ServerCase>& info) { return std::string(info.param.name); });

TEST(UpdateDialogLines, RateAndTimeLeftInTheModuleUnits) {
  HINSTANCE language = AfxLoadResourceModule("ZBResENU.dll");
  ASSERT_NE(language, nullptr);
  AfxSetResourceHandle(language);
  struct RateCase {
    uint32_t rate;
    std::string line;
  };
  for (const RateCase& c :
       {RateCase{0, "0 bytes/s"}, RateCase{1023, "1023 bytes/s"}, RateCase{1024, "1.00 KB/s"},
        RateCase{1048575, "1024.00 KB/s"}, RateCase{1048576, "1.00 MB/s"}})
    EXPECT_EQ(CZBUpdateDlg::RateLine(c.rate), c.line) << c.rate;
  struct TimeCase {
    uint32_t seconds;
    std::string line;
  };
  for (const TimeCase& c :
       {TimeCase{0, "Less than a minute left"}, TimeCase{59, "Less than a minute left"},
        TimeCase{60, "About 0 h 2 min left"}, TimeCase{3599, "About 0 h 60 min left"},
        TimeCase{7260, "About 2 h 2 min left"}})
    EXPECT_EQ(CZBUpdateDlg::TimeLeftLine(c.seconds), c.line) << c.seconds;
  AfxSetResourceHandle(nullptr);
  FreeLibrary(language);
}

// The refusal message names each file with its reason, shortens what a hostile catalogue makes
// long, and counts what it does not name.
TEST(UpdateDialogLines, RefusedFilesAreNamedWithTheirReasons) {
  HINSTANCE language = AfxLoadResourceModule("ZBResENU.dll");
  ASSERT_NE(language, nullptr);
  AfxSetResourceHandle(language);
  auto sized = [](const std::string& name, const std::string& size) {
    return RefusedEntry{name, RefusedEntry::kAbsurdSize, size, {}};
  };
  const std::string intro = AfxLoadString(IDS_UPDATE_REFUSED);
  EXPECT_EQ(CZBUpdateDlg::RefusedFilesText(
                {sized("ZBPro.exe", "2147483648"),
                 RefusedEntry{"..\\..\\Windows\\evil.exe", RefusedEntry::kUnsafeName, {}, {}}}),
            intro +
                "\n\nZBPro.exe: its download is listed with a size of 2147483648 bytes, which no "
                "update of ZBPro has."
                "\n..\\..\\Windows\\evil.exe: the name points outside the ZBPro folder.");
  std::vector<RefusedEntry> many;
  for (int i = 0; i < 12; ++i) many.push_back(sized("file" + std::to_string(i) + ".dll", "-1"));
  many[0].name = std::string(300, 'x');
  many[0].sizeText = std::string(300, '9');
  std::string text = CZBUpdateDlg::RefusedFilesText(many);
  EXPECT_NE(text.find(std::string(80, 'x') + "...: "), std::string::npos) << text;
  EXPECT_EQ(text.find(std::string(81, 'x')), std::string::npos) << text;
  EXPECT_NE(text.find(std::string(80, '9') + "... bytes"), std::string::npos) << text;
  EXPECT_NE(text.find("file9.dll"), std::string::npos) << text;
  EXPECT_EQ(text.find("file10.dll"), std::string::npos) << text;
  EXPECT_EQ(text.substr(text.rfind('\n')), "\n... and 2 more.") << text;
  AfxSetResourceHandle(nullptr);
  FreeLibrary(language);
}

// The line under "Updates Found": the bytes of the files with a size, and the files without one
// named apart; with no file of a size there are no bytes to name.
TEST(UpdateDialogLines, TheTotalNamesBytesOnlyWhereAFileHasASize) {
  HINSTANCE language = AfxLoadResourceModule("ZBResENU.dll");
  ASSERT_NE(language, nullptr);
  AfxSetResourceHandle(language);
  struct Case {
    uint64_t bytes;
    int unsized;
    std::string line;
  };
  for (const Case& c : {Case{1234567, 0, "1,234,567 " + AfxLoadString(IDS_UPDATE_BYTES_TOTAL)},
                        Case{1234567, 1, "1,234,567 bytes and 1 file of size not given"},
                        Case{300, 3, "300 bytes and 3 files of size not given"},
                        Case{0, 1, "1 file of size not given"},
                        Case{0, 2, "2 files of size not given"}}) {
    DownloadTotal total;
    total.bytes = c.bytes;
    total.unsized = c.unsized;
    EXPECT_EQ(CConfirmUpdate::TotalText(total), c.line) << c.bytes << " " << c.unsized;
  }
  AfxSetResourceHandle(nullptr);
  FreeLibrary(language);
}

}  // namespace
