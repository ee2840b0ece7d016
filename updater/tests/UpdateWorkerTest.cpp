#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "foundation/codec/Crusher.h"
#include "foundation/net/Socklet.h"
#include "foundation/os/VersionInfo.h"
#include "foundation/tests/net/NetTestSupport.h"
#include "tests/servers/LengthAnswers.h"
#include "tests/servers/UpdateTestServer.h"
#include "tests/support/TempFolder.h"
#include "updater/archive/ArchiveLayer.h"
#include "updater/tests/TunnelTestProxy.h"
#include "updater/tests/UpdaterTestFiles.h"
#include "updater/update/UpdateIds.h"
#include "updater/update/UpdateWorker.h"

namespace {

using zbtest::MapStore;

using zbtest::ModuleFolder;

using zbtest::ReadFileText;
using zbtest::WriteFileText;

// Network waits in steps of 20 ms (or as given) for the test's span.
struct ShortSteps {
  explicit ShortSteps(unsigned ms = 20) { SockletSetWaitStep(ms); }
  ~ShortSteps() { SockletSetWaitStep(0); }
};

// Records what the dialogs would show; hooks let a test cancel at a chosen step.
class FakeUi : public UpdateUi {
 public:
  void PostStatus(int id) override {
    statuses.push_back(id);
    if (onStatus) onStatus(id);
  }
  void SetStatusOnly(int id) override { statuses.push_back(id); }
  void ShowCurrentFile(const std::string& path) override { files.push_back(path); }
  void SetProgress(int percent) override {
    progress.push_back(percent);
    if (onProgress) onProgress(percent);
  }
  void SetTransferRate(uint32_t, uint32_t secondsLeft) override {
    timesLeft.push_back(secondsLeft);
  }
  void ShowHost(const std::string& host) override {
    hosts.push_back(host);
    if (onHost) onHost(host);
  }
  bool ConfirmUpdates(const CFileInfoTable&, const std::vector<std::string>& names) override {
    confirmed = names;
    if (onConfirm) onConfirm();
    return confirm;
  }
  void ShowMessage(int id) override { messages.push_back(id); }
  // "name: size as listed" for a refused size, "name: name" for a refused name.
  void ShowRefused(const std::vector<RefusedEntry>& files) override {
    std::string text;
    for (const RefusedEntry& file : files)
      text += (text.empty() ? "" : ", ") + file.name + ": " +
              (file.reason == RefusedEntry::kAbsurdSize ? file.sizeText : std::string("name"));
    refused.push_back(text);
    // The user hears of them before anything is offered.
    if (!confirmed.empty()) refused.push_back("after the confirmation");
  }
  // The last server's reason, and every server tried.
  void ShowCatalogueFailure(const std::vector<ServerFailure>& servers) override {
    catalogueFailures.push_back(servers.empty() ? ServerFailure() : servers.back());
    serversTried = servers;
  }
  void ShowDownloadFailure(const DownloadFailure& failure) override {
    downloadFailures.push_back(failure);
  }
  void StopAnimation() override {}
  void Finish(bool failedRun) override {
    finished = true;
    failed = failedRun;
  }

  std::vector<ServerFailure> catalogueFailures, serversTried;
  std::vector<DownloadFailure> downloadFailures;
  std::vector<int> statuses, progress, messages;
  std::vector<uint32_t> timesLeft;
  std::vector<std::string> files, hosts, confirmed, refused;
  bool confirm = true;
  bool finished = false, failed = false;
  std::function<void(int)> onStatus, onProgress;
  std::function<void(const std::string&)> onHost;
  std::function<void()> onConfirm;
};

// A scratch program folder with tool.dll 2.10.300.4000 and a text file, and a local server that
// offers tool.dll 2.10.301.0 and a new readme in two archives.
class UpdateWorkerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(CopyFileA((ModuleFolder() + "zbtest_versioned.dll").c_str(),
                          app.File("tool.dll").c_str(), FALSE));
    WriteFileText(app.File("readme.txt"), "old readme\r\n");
    SetOldTime(app.File("readme.txt"));
    newDll = ReadFileText(ModuleFolder() + "zbtest_updated.dll");
    oldDll = ReadFileText(app.File("tool.dll"));
    ASSERT_TRUE(server.Start());
    CrusherInit();
    toolArq = zbtest::ArchiveOf({{"tool.dll", newDll}});
    readmeArq = zbtest::ArchiveOf({{"readme.txt", "new readme\r\n"}});
    CrusherShutdown();
    server.PublishArchive("/zubrin/latest/tool.arq", toolArq);
    server.PublishArchive("/zubrin/latest/readme.arq", readmeArq);
    Publish(Files());
    store.values = {{"Count", "1"}, {"Server0", server.Host()}};
    settings.programFolder = app.Path();
    settings.finalPauseMs = 0;
    settings.timeoutSeconds = 5;
  }

  // The scratch folder removes only its own files: what a test left in the staging folder
  // goes here.
  void TearDown() override { zbtest::RemoveStagingFolders(app.Path()); }

  static void SetOldTime(const std::string& path) {
    SYSTEMTIME s = {2020, 1, 0, 1, 0, 0, 0, 0};
    FILETIME t;
    SystemTimeToFileTime(&s, &t);
    HANDLE f =
        CreateFileA(path.c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    SetFileTime(f, nullptr, nullptr, &t);
    CloseHandle(f);
  }

  // The catalogue gives each archive's exact size unless told otherwise.
  std::vector<zbtest::UpdateFileSpec> Files(long toolSize = 0) {
    if (!toolSize) toolSize = static_cast<long>(toolArq.size());
    return {{"tool.dll", "2.10.301.0", toolSize, "/zubrin/latest/tool.arq", 0, ""},
            {"readme.txt", "0.0.0.0", static_cast<long>(readmeArq.size()),
             "/zubrin/latest/readme.arq", 0, "6/1/2024 10:00:00"},
            {"same.dll", "0.0.0.0", 10, "/zubrin/latest/same.arq", 0, ""},
            {"zbresdeu.dll", "9.0.0.0", 10, "/zubrin/latest/deu.arq", 1, ""}};
  }
  void Publish(const std::vector<zbtest::UpdateFileSpec>& files) {
    server.PublishCatalogue(zbtest::MakeCatalogue(files, {server.Host()}));
  }
  void Run() {
    CUpdateWorker worker(settings, store, ui);
    cancel = [&worker] { worker.Cancel(); };
    worker.Run();
  }
  bool Untouched() {
    return ReadFileText(app.File("tool.dll")) == oldDll &&
           ReadFileText(app.File("readme.txt")) == "old readme\r\n";
  }

  zbtest::TempFolder app;
  zbtest::UpdateTestServer server;
  MapStore store;
  UpdateSettings settings;
  FakeUi ui;
  std::function<void()> cancel;
  std::string oldDll, newDll, toolArq, readmeArq;
};

TEST_F(UpdateWorkerTest, UpdatesOnlyWhatIsNewerAndReportsIt) {
  WriteFileText(app.File("same.dll"), "x");  // no version: compared by date, and it is newer
  Run();
  EXPECT_TRUE(ui.finished);
  EXPECT_EQ(ui.confirmed, (std::vector<std::string>{"tool.dll", "readme.txt"}));
  EXPECT_EQ(ui.messages, std::vector<int>{IDS_UPD_INSTALLED});
  EXPECT_EQ(ReadFileText(app.File("tool.dll")), newDll);
  CVersionInfo v;
  ASSERT_TRUE(v.FromFile(app.File("tool.dll").c_str()));
  EXPECT_EQ(v.GetBuild(), 301);
  EXPECT_EQ(ReadFileText(app.File("readme.txt")), "new readme\r\n");
  EXPECT_EQ(ui.statuses,
            (std::vector<int>{IDS_UPD_FETCHING, IDS_UPD_READING, IDS_UPD_DOWNLOADING,
                              IDS_UPD_TESTING, IDS_UPD_INSTALLING, IDS_UPD_DONE, IDS_UPD_READY}));
  // Nothing is left behind: no catalogue, no archives, no staging folder, no old copies.
  EXPECT_EQ(app.CountFiles(), 3);
  EXPECT_EQ(GetFileAttributesA((app.Path() + "download").c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(server.RequestsFor("/zubrin/latest/deu.arq"), 0);
  EXPECT_EQ(server.RequestsFor("/zubrin/latest/same.arq"), 0);
  for (int p : ui.progress) EXPECT_TRUE(p >= 0 && p <= 100) << p;
}

TEST_F(UpdateWorkerTest, NextServerIsTriedWhenTheFirstIsDown) {
  zbtest::UpdateTestServer down;
  ASSERT_TRUE(down.Start());
  std::string deadHost = down.Host();
  down.Stop();
  store.values = {{"Count", "3"},
                  {"StartServer", "0"},
                  {"Server0", deadHost},
                  {"Server1", server.Host()},
                  {"Server2", "127.0.0.1:1"}};
  Run();
  EXPECT_EQ(ui.hosts, (std::vector<std::string>{deadHost, server.Host()}));
  EXPECT_EQ(ui.messages, std::vector<int>{IDS_UPD_INSTALLED});
  // The catalogue's own list replaced the stored one; the start moved past the server used.
  EXPECT_EQ(store.values["Count"], "1");
  EXPECT_EQ(store.values["Server0"], server.Host());
  EXPECT_EQ(store.values["StartServer"], "2");
}

// No list from any server is a failure told, never a quiet end: each server tried is named with
// why it gave nothing (refused, silent for the whole time-out, closed without a word, another
// status), in the order tried, and the run ends as failed. The time-out is a patient two
// seconds of short steps: the silent server never answers, so the wait's length changes only
// the time taken, and the others have all of it to answer in.
TEST_F(UpdateWorkerTest, NoServerGivesTheListAndEveryServerTriedIsNamed) {
  zbtest::UpdateTestServer silent, closing, missing;
  for (zbtest::UpdateTestServer* s : {&silent, &closing, &missing}) ASSERT_TRUE(s->Start());
  zbtest::HttpResponse never = zbtest::HttpResponse::Text("", "text/plain");
  never.stallAfter = 0;
  silent.Route(zbtest::UpdateTestServer::kCataloguePath, never);
  zbtest::HttpResponse hangUp = zbtest::HttpResponse::Text("", "text/plain");
  hangUp.truncateAfter = 0;
  closing.Route(zbtest::UpdateTestServer::kCataloguePath, hangUp);
  missing.Route(zbtest::UpdateTestServer::kCataloguePath,
                zbtest::HttpResponse::Text("gone", "text/plain", 404));
  ShortSteps steps;
  settings.timeoutSeconds = nettest::kPatientSteps;
  struct Case {
    const char* what;
    std::string host;
    ServerFailure::Reason reason;
  } cases[] = {
      {"refused", "127.0.0.1:1", ServerFailure::kNotReached},
      {"silent", silent.Host(), ServerFailure::kSilent},
      {"closed without a word", closing.Host(), ServerFailure::kClosed},
      {"another status", missing.Host(), ServerFailure::kStatus},
  };
  store.values = {{"Count", std::to_string(std::size(cases))}, {"StartServer", "0"}};
  for (size_t i = 0; i < std::size(cases); ++i)
    store.values["Server" + std::to_string(i)] = cases[i].host;
  Run();
  EXPECT_TRUE(ui.finished);
  EXPECT_TRUE(ui.failed);
  EXPECT_TRUE(ui.messages.empty());
  ASSERT_EQ(ui.serversTried.size(), std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].what);
    EXPECT_EQ(ui.serversTried[i].host, cases[i].host);
    EXPECT_EQ(ui.serversTried[i].reason, cases[i].reason);
  }
  EXPECT_EQ(ui.serversTried[1].boundSeconds, nettest::kPatientSteps);  // the time-out waited
  EXPECT_EQ(ui.serversTried[3].status, 404);
  EXPECT_EQ(ui.statuses, (std::vector<int>{IDS_UPD_FETCHING, IDS_UPD_READY}));
  EXPECT_EQ(app.CountFiles(), 2);
  EXPECT_EQ(silent.RequestsFor(zbtest::UpdateTestServer::kCataloguePath), 1);
}

// A server whose list of files cannot be read is passed over like one that does not answer:
// a whole list from the next server updates without a word about the first. When the next one
// cannot be reached, both are told with their reasons.
TEST_F(UpdateWorkerTest, AnUnreadableListFromOneServerGivesWayToTheNext) {
  zbtest::UpdateTestServer broken;
  ASSERT_TRUE(broken.Start());
  broken.PublishCatalogue("");
  store.values = {
      {"Count", "2"}, {"StartServer", "0"}, {"Server0", broken.Host()}, {"Server1", server.Host()}};
  Run();
  EXPECT_EQ(ui.hosts, (std::vector<std::string>{broken.Host(), server.Host()}));
  EXPECT_TRUE(ui.catalogueFailures.empty());
  EXPECT_EQ(ui.messages, std::vector<int>{IDS_UPD_INSTALLED});

  ui = FakeUi();
  store.values = {
      {"Count", "2"}, {"StartServer", "0"}, {"Server0", broken.Host()}, {"Server1", "127.0.0.1:1"}};
  Run();
  ASSERT_EQ(ui.serversTried.size(), 2u);
  EXPECT_EQ(ui.serversTried[0].reason, ServerFailure::kEmpty);
  EXPECT_EQ(ui.serversTried[0].host, broken.Host());
  EXPECT_EQ(ui.serversTried[1].reason, ServerFailure::kNotReached);
  EXPECT_TRUE(ui.failed);
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_EQ(ui.statuses, (std::vector<int>{IDS_UPD_FETCHING, IDS_UPD_READY}));
}

// A list that came whole but is no list (binary bytes, UTF-16 text) is told with its reason and
// ends the run as any list that could not be had: nothing offered, no "Done.". A list
// trickled without end is cut at its bound of six time-outs (at least 60 wait steps) and told
// with that bound. A whole list with nothing newer ends with "Done." and no word. The time-out
// for a quiet server is ten steps of 200 ms, two hundred times the trickle's pause; the bound is
// measured on the test's clock, which moves on a fiftieth of the bound each time the worker
// looks at it while the trickled list comes, and stands still for the others.
TEST_F(UpdateWorkerTest, AListThatIsNoListOrNeverEndsIsToldAndNotDone) {
  const std::string text = zbtest::MakeCatalogue(Files(), {server.Host()});
  std::string utf16 = "\xFF\xFE";
  for (char c : text) utf16 += std::string{c, '\0'};
  std::string binary = text;
  for (size_t i = 0; i < binary.size(); ++i) binary[i] = static_cast<char>((i * 37 + 11) & 0xFF);
  zbtest::HttpResponse trickled = zbtest::HttpResponse::Text(text, "text/plain");
  trickled.pieceSize = 1;
  trickled.pieceDelayMs = 10;
  const std::vector<int> fetchFailed{IDS_UPD_FETCHING, IDS_UPD_READY};
  const std::vector<int> nothingNewer{IDS_UPD_FETCHING, IDS_UPD_READING, IDS_UPD_DONE,
                                      IDS_UPD_READY};
  struct Case {
    const char* what;
    zbtest::HttpResponse answer;
    ServerFailure::Reason reason;  // kNone: no failure told
    std::vector<int> statuses;
  } cases[] = {
      {"binary bytes", zbtest::HttpResponse::Text(binary, "text/plain"),
       ServerFailure::kNotAList, fetchFailed},
      {"UTF-16 text", zbtest::HttpResponse::Text(utf16, "text/plain"),
       ServerFailure::kNotAList, fetchFailed},
      {"trickled", trickled, ServerFailure::kTooSlow, fetchFailed},
      {"nothing newer", zbtest::HttpResponse::Text("[File List]\r\nCount=0\r\n", "text/plain"),
       ServerFailure::kNone, nothingNewer},
  };
  ShortSteps steps(200);
  nettest::TestTicks ticks;
  settings.timeoutSeconds = 10;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ui = FakeUi();
    server.Route(zbtest::UpdateTestServer::kCataloguePath, c.answer);
    if (c.reason == ServerFailure::kTooSlow)
      ticks.StepEachRead(60 * 200 / 50);
    else
      ticks.Freeze();
    Run();
    EXPECT_TRUE(ui.finished);
    EXPECT_TRUE(ui.confirmed.empty());
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(ui.statuses, c.statuses);
    if (c.reason == ServerFailure::kNone) {
      EXPECT_TRUE(ui.catalogueFailures.empty());
    } else {
      ASSERT_EQ(ui.catalogueFailures.size(), 1u);
      EXPECT_EQ(ui.catalogueFailures[0].reason, c.reason);
      // Six time-outs of 10 steps are below the floor of 60.
      if (c.reason == ServerFailure::kTooSlow) {
        EXPECT_EQ(ui.catalogueFailures[0].boundSeconds, 60);
      }
    }
    EXPECT_TRUE(Untouched());
    EXPECT_EQ(app.CountFiles(), 2);
  }
}

// Like the other unreadable lists, one trickled without end (the bound is each server's) or
// one that is no list gives way to the next server, whose whole list updates. As above, the
// time-out is two seconds and the bound is measured on the test's clock, which moves on while
// the first server is asked and stands still for the second: a bound the first left behind
// would cut the second's list at once.
TEST_F(UpdateWorkerTest, ATrickledListOrOneThatIsNoListGivesWayToTheNextServer) {
  const std::string text = zbtest::MakeCatalogue(Files(), {server.Host()});
  zbtest::HttpResponse trickled = zbtest::HttpResponse::Text(text, "text/plain");
  trickled.pieceSize = 1;
  trickled.pieceDelayMs = 10;
  std::string binary(text.size(), '\0');
  for (size_t i = 0; i < binary.size(); ++i) binary[i] = static_cast<char>((i * 37 + 11) & 0xFF);
  struct {
    const char* what;
    zbtest::HttpResponse answer;
  } cases[] = {{"trickled", trickled},
               {"binary bytes", zbtest::HttpResponse::Text(binary, "text/plain")}};
  ShortSteps steps(200);
  nettest::TestTicks ticks;
  settings.timeoutSeconds = 10;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    zbtest::UpdateTestServer first;
    ASSERT_TRUE(first.Start());
    first.Route(zbtest::UpdateTestServer::kCataloguePath, c.answer);
    ASSERT_TRUE(CopyFileA((ModuleFolder() + "zbtest_versioned.dll").c_str(),
                          app.File("tool.dll").c_str(), FALSE));
    ui = FakeUi();
    ui.onHost = [&ticks, &first](const std::string& host) {
      if (host == first.Host())
        ticks.StepEachRead(60 * 200 / 50);
      else
        ticks.Freeze();
    };
    store.values = {{"Count", "2"},
                    {"StartServer", "0"},
                    {"Server0", first.Host()},
                    {"Server1", server.Host()}};
    Run();
    EXPECT_EQ(ui.hosts, (std::vector<std::string>{first.Host(), server.Host()}));
    EXPECT_TRUE(ui.catalogueFailures.empty());
    EXPECT_EQ(ui.messages, std::vector<int>{IDS_UPD_INSTALLED});
    EXPECT_EQ(ReadFileText(app.File("tool.dll")), newDll);
  }
}

// Cancel at any step before the install installs nothing and leaves no archive behind.
TEST_F(UpdateWorkerTest, CancelAtEachStepInstallsNothing) {
  struct Case {
    const char* what;
    int status;  // cancel when this status is posted (0: see below)
    bool inConfirm;
    bool inDownload;
  } cases[] = {{"while reading the catalogue", IDS_UPD_READING, false, false},
               {"in the confirmation", 0, true, false},
               {"during the download", 0, false, true},
               {"when the test starts", IDS_UPD_TESTING, false, false}};
  for (const Case& c : cases) {
    ui = FakeUi();
    ui.onStatus = [&](int id) {
      if (id == c.status) cancel();
    };
    if (c.inConfirm) ui.onConfirm = [&] { cancel(); };
    if (c.inDownload) ui.onProgress = [&](int) { cancel(); };
    server.ClearRequests();
    Run();
    EXPECT_TRUE(ui.finished) << c.what;
    EXPECT_TRUE(Untouched()) << c.what;
    EXPECT_TRUE(ui.messages.empty()) << c.what;
    EXPECT_EQ(ReadFileText(app.File("download\\tool.arq")), "<missing>") << c.what;
    EXPECT_EQ(GetFileAttributesA(app.File("download").c_str()), INVALID_FILE_ATTRIBUTES) << c.what;
    EXPECT_EQ(app.CountFiles(), 2) << c.what;
    if (c.inConfirm) {
      EXPECT_EQ(server.RequestsFor("/zubrin/latest/tool.arq"), 0);
    }
  }
  ui = FakeUi();
  ui.confirm = false;
  server.ClearRequests();
  Run();
  EXPECT_TRUE(Untouched());
  EXPECT_EQ(server.RequestsFor("/zubrin/latest/tool.arq"), 0);
}

// One bad archive keeps every archive from being installed; the archives stay for a retry.
TEST_F(UpdateWorkerTest, DamagedArchiveInstallsNothing) {
  std::string bad = readmeArq;
  bad[bad.size() - 50] ^= 0x11;
  server.PublishArchive("/zubrin/latest/readme.arq", bad);
  Run();
  EXPECT_EQ(ui.messages, std::vector<int>{IDS_UPD_TEST_FAILED});
  EXPECT_TRUE(Untouched());
  EXPECT_EQ(ReadFileText(app.File("download\\tool.arq")), toolArq);
}

// A file that cannot be replaced fails the install, which says so and puts back every file
// it had replaced already.
TEST_F(UpdateWorkerTest, LockedFileFailsTheInstallAndKeepsTheOldFiles) {
  HANDLE locked = CreateFileA(app.File("readme.txt").c_str(), GENERIC_READ, FILE_SHARE_READ,
                              nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(locked, INVALID_HANDLE_VALUE);
  Run();
  CloseHandle(locked);
  EXPECT_EQ(ui.messages, std::vector<int>{IDS_UPD_INSTALL_FAILED});
  EXPECT_TRUE(Untouched());
  EXPECT_EQ(ReadFileText(app.File("download\\readme.arq")), readmeArq);
  EXPECT_EQ(app.CountFiles(), 2);  // no old copies or temporary files left
}

// Downloads that are short, or would be stored under anything but a plain archive name, fail.
TEST_F(UpdateWorkerTest, ShortOrHostileDownloadsFail) {
  struct Case {
    const char* what;
    std::string httpPath;
    bool shortBody;
  } cases[] = {{"short body", "/zubrin/latest/tool.arq", true},
               {"name leaving the folder", "/zubrin/latest/..\\..\\evil.arq", false},
               {"not an archive name", "/zubrin/latest/tool.dll", false},
               {"device name", "/zubrin/latest/nul.arq", false}};
  for (const Case& c : cases) {
    ui = FakeUi();
    if (c.shortBody) {
      server.PublishShortArchive(c.httpPath, toolArq, toolArq.size() / 2);
    } else {
      server.PublishArchive(c.httpPath, toolArq);
    }
    std::vector<zbtest::UpdateFileSpec> files = Files();
    files[0].httpPath = c.httpPath;
    Publish(files);
    Run();
    EXPECT_TRUE(ui.failed) << c.what;
    EXPECT_TRUE(ui.messages.empty()) << c.what;
    ASSERT_EQ(ui.downloadFailures.size(), 1u) << c.what;
    // A short body is the server's; a name no archive has is never asked for.
    EXPECT_EQ(ui.downloadFailures[0].reason,
              c.shortBody ? DownloadFailure::kServer : DownloadFailure::kFailed)
        << c.what;
    EXPECT_TRUE(Untouched()) << c.what;
    EXPECT_EQ(ReadFileText(app.File("download\\tool.arq")), "<missing>") << c.what;
    EXPECT_EQ(ReadFileText(app.Path() + "..\\evil.arq"), "<missing>") << c.what;
  }
}

// Every length a server may give, against the list of files and an archive: a whole body is
// used; a body shorter than its length never is; a length of 0 is an empty answer, told as such;
// a length the program cannot take (one that wraps in 32 bits, no number, two that differ) is
// refused before the body, with its reason.
TEST_F(UpdateWorkerTest, TheListAndAnArchiveReadTheirLengthOneWay) {
  const std::string list = zbtest::MakeCatalogue(Files(), {server.Host()});
  ASSERT_GT(toolArq.size(), 150u);
  // The reason told for each kind of answer that is not used, the same for both.
  const ServerFailure::Reason told[] = {ServerFailure::kNone, ServerFailure::kEmpty,
                                        ServerFailure::kTooLarge, ServerFailure::kBadLength};
  for (const zbtest::LengthAnswer& a : zbtest::LengthAnswers(list)) {
    SCOPED_TRACE("the list: " + a.what);
    ui = FakeUi();
    ui.confirm = false;  // a list that is used is offered; nothing is fetched after it
    server.Route(zbtest::UpdateTestServer::kCataloguePath, a.response);
    Run();
    if (a.kind == zbtest::LengthAnswer::kWhole) {
      EXPECT_EQ(ui.confirmed, (std::vector<std::string>{"tool.dll", "readme.txt"}));
      EXPECT_TRUE(ui.catalogueFailures.empty());
      continue;
    }
    EXPECT_TRUE(ui.confirmed.empty());
    ASSERT_EQ(ui.catalogueFailures.size(), 1u);
    EXPECT_EQ(ui.catalogueFailures[0].reason, told[a.kind]);
  }

  Publish(Files());
  for (const zbtest::LengthAnswer& a : zbtest::LengthAnswers(toolArq)) {
    SCOPED_TRACE("an archive: " + a.what);
    ui = FakeUi();
    server.Route("/zubrin/latest/tool.arq", a.response);
    Run();
    if (a.kind == zbtest::LengthAnswer::kWhole) {
      EXPECT_EQ(ui.messages, std::vector<int>{IDS_UPD_INSTALLED});
      EXPECT_EQ(ReadFileText(app.File("tool.dll")), newDll);
      // The old files back for the next answer.
      ASSERT_TRUE(CopyFileA((ModuleFolder() + "zbtest_versioned.dll").c_str(),
                            app.File("tool.dll").c_str(), FALSE));
      WriteFileText(app.File("readme.txt"), "old readme\r\n");
      SetOldTime(app.File("readme.txt"));
      continue;
    }
    EXPECT_TRUE(Untouched());
    EXPECT_EQ(ReadFileText(app.File("download\\tool.arq")), "<missing>");
    EXPECT_TRUE(ui.failed);
    // An archive of nothing, as the server said, one that never came whole, or one with a length
    // the program cannot take, was never taken for the archive, and the box says why.
    EXPECT_TRUE(ui.messages.empty());
    ASSERT_EQ(ui.downloadFailures.size(), 1u);
    EXPECT_EQ(ui.downloadFailures[0].reason, DownloadFailure::kServer);
    // The lengths never reached are all past the list's size for the archive.
    EXPECT_EQ(ui.downloadFailures[0].answer.reason, told[a.kind]);
    EXPECT_EQ(ui.downloadFailures[0].answer.host, server.Host());
    EXPECT_EQ(ui.downloadFailures[0].file, "tool.dll");
    EXPECT_EQ(ui.downloadFailures[0].listedSize, static_cast<long>(toolArq.size()));
  }
}

// A list or an archive that the server breaks off by a reset, in each framing, is never used.
// The list is cut right after its first entry, where what came still reads as a list of one
// file: the run fails with the server named and its reason, and nothing is fetched after it.
// The archive is told as a download the server broke off, not left to the archive's own check.
TEST_F(UpdateWorkerTest, AListOrAnArchiveBrokenOffByAResetIsNeverUsed) {
  using Body = zbtest::HttpResponse::Body;
  const std::string list = zbtest::MakeCatalogue(Files(), {server.Host()});
  const size_t afterFirstEntry = list.find("[readme.txt]");
  ASSERT_NE(afterFirstEntry, std::string::npos);
  const struct {
    const char* framing;
    Body body;
    ServerFailure::Reason told;  // a length says how much is missing; the others a reset
  } framings[] = {{"a length", Body::Length, ServerFailure::kCutShort},
                  {"chunks", Body::Chunked, ServerFailure::kBrokenOff},
                  {"the close alone", Body::Close, ServerFailure::kBrokenOff}};
  const std::string toolPath = "/zubrin/latest/tool.arq";
  for (const auto& f : framings) {
    SCOPED_TRACE(std::string("the list, framed by ") + f.framing);
    ui = FakeUi();
    server.ClearRequests();
    server.Route(zbtest::UpdateTestServer::kCataloguePath,
                 zbtest::ResetPartWay(list, f.body, afterFirstEntry));
    Run();
    EXPECT_TRUE(ui.failed);
    EXPECT_TRUE(ui.confirmed.empty());
    EXPECT_TRUE(ui.messages.empty());
    // Every row is checked, whichever fails.
    EXPECT_EQ(ui.serversTried.size(), 1u);
    if (ui.serversTried.size() == 1u) {
      EXPECT_EQ(ui.serversTried[0].host, server.Host());
      EXPECT_EQ(ui.serversTried[0].reason, f.told);
    }
    EXPECT_EQ(server.RequestsFor(toolPath), 0);
    EXPECT_TRUE(Untouched());
    EXPECT_EQ(ReadFileText(app.File("versions.ini")), "<missing>");
  }

  Publish(Files());
  for (const auto& f : framings) {
    SCOPED_TRACE(std::string("an archive, framed by ") + f.framing);
    ui = FakeUi();
    server.Route(toolPath, zbtest::ResetPartWay(toolArq, f.body, toolArq.size() / 2));
    Run();
    EXPECT_TRUE(ui.failed);
    EXPECT_TRUE(ui.messages.empty());  // not the archive check's "damaged"
    EXPECT_EQ(ui.downloadFailures.size(), 1u);
    if (ui.downloadFailures.size() == 1u) {
      EXPECT_EQ(ui.downloadFailures[0].reason, DownloadFailure::kServer);
      EXPECT_EQ(ui.downloadFailures[0].answer.reason, f.told);
      EXPECT_EQ(ui.downloadFailures[0].answer.host, server.Host());
      EXPECT_EQ(ui.downloadFailures[0].file, "tool.dll");
    }
    EXPECT_TRUE(Untouched());
    EXPECT_EQ(ReadFileText(app.File("download\\tool.arq")), "<missing>");
  }
}

// An archive trickled a byte every tenth of a second is never quiet for a time-out (45 steps of
// 50 ms, twenty times the pause); it is given up at the bound its listed
// size gives (4,000 bytes: 64 s, the wait steps shortened here; the whole trickle would take
// 400) and said with its reason. A cancel during the trickle still ends it at once, without a
// word.
TEST_F(UpdateWorkerTest, AnArchiveTrickledPastItsBoundIsGivenUp) {
  server.PublishTrickledArchive("/zubrin/latest/tool.arq", std::string(4000, 'a'), 100);
  Publish(Files(4000));
  struct Steps {
    Steps() { SockletSetWaitStep(50); }
    ~Steps() { SockletSetWaitStep(0); }
  } steps;
  settings.timeoutSeconds = 45;
  for (bool cancelled : {false, true}) {
    SCOPED_TRACE(cancelled ? "cancelled" : "left to run");
    ui = FakeUi();
    // The user cancels once the archive is asked for: the trickle reports no progress while a
    // read waits for more.
    std::thread user;
    if (cancelled)
      ui.onStatus = [&](int id) {
        if (id != IDS_UPD_DOWNLOADING) return;
        user = std::thread([this] {
          for (int i = 0; i < 2000 && server.RequestsFor("/zubrin/latest/tool.arq") == 0; ++i)
            Sleep(10);
          cancel();
        });
      };
    Run();
    if (user.joinable()) user.join();
    EXPECT_TRUE(ui.finished);
    EXPECT_TRUE(ui.messages.empty());
    if (cancelled) {
      EXPECT_TRUE(ui.downloadFailures.empty());
    } else {
      ASSERT_EQ(ui.downloadFailures.size(), 1u);
      EXPECT_EQ(ui.downloadFailures[0].answer.reason, ServerFailure::kTooSlow);
      EXPECT_EQ(ui.downloadFailures[0].file, "tool.dll");
      EXPECT_EQ(ui.downloadFailures[0].answer.boundSeconds, 64);
    }
    EXPECT_TRUE(Untouched());
    EXPECT_EQ(ReadFileText(app.File("download\\tool.arq")), "<missing>");
  }
}

// Wrong sizes in the catalogue never push the bar past 100 % or wrap the time left.
TEST_F(UpdateWorkerTest, ProgressStaysInRangeWhenSizesAreWrong) {
  for (long size : {0L, UpdateCatalog::kMaxArchiveBytes}) {
    ui = FakeUi();
    Publish(Files(size));
    CopyFileA((ModuleFolder() + "zbtest_versioned.dll").c_str(), app.File("tool.dll").c_str(),
              FALSE);
    Run();
    EXPECT_EQ(ui.messages, std::vector<int>{IDS_UPD_INSTALLED}) << size;
    for (int p : ui.progress) EXPECT_TRUE(p >= 0 && p <= 100) << size << ": " << p;
    for (uint32_t t : ui.timesLeft) EXPECT_LT(t, 0x80000000u) << size;
  }
}

// A server that sends more than it may: an endless catalogue, an archive past the catalogue's
// size (announced or not). The step fails, the partial file is deleted and nothing stays.
TEST_F(UpdateWorkerTest, DownloadsStopAtTheirSizeBound) {
  struct Case {
    const char* what;
    bool catalogue;
    zbtest::HttpResponse response;
  } cases[] = {
      {"endless catalogue", true,
       zbtest::HttpResponse::Endless("HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n\r\n"
                                     "[File List]\r\n",
                                     "; a comment line that never ends the catalogue\r\n")},
      {"endless archive", false,
       zbtest::HttpResponse::Endless("HTTP/1.0 200 OK\r\n\r\n", std::string(4096, 'A'))},
      {"archive larger than listed", false,
       zbtest::HttpResponse::Text(toolArq + std::string(100, 'A'), "application/octet-stream")},
  };
  for (Case& c : cases) {
    ui = FakeUi();
    Publish(Files());
    if (c.catalogue)
      server.Route(zbtest::UpdateTestServer::kCataloguePath, c.response);
    else
      server.Route("/zubrin/latest/tool.arq", c.response);
    Run();
    EXPECT_TRUE(ui.finished) << c.what;
    EXPECT_TRUE(Untouched()) << c.what;
    if (c.catalogue) {
      EXPECT_TRUE(ui.messages.empty()) << c.what;
      ASSERT_EQ(ui.catalogueFailures.size(), 1u) << c.what;
      EXPECT_EQ(ui.catalogueFailures[0].reason, ServerFailure::kTooLarge) << c.what;
    } else {
      // Stopped at the list's size for it, and said so with that size.
      EXPECT_TRUE(ui.messages.empty()) << c.what;
      ASSERT_EQ(ui.downloadFailures.size(), 1u) << c.what;
      EXPECT_EQ(ui.downloadFailures[0].answer.reason, ServerFailure::kTooLarge) << c.what;
      EXPECT_EQ(ui.downloadFailures[0].answer.limit, static_cast<long>(toolArq.size())) << c.what;
    }
    EXPECT_TRUE(ui.failed) << c.what;
    EXPECT_EQ(ReadFileText(app.File("versions.ini")), "<missing>") << c.what;
    EXPECT_EQ(GetFileAttributesA(app.File("download").c_str()), INVALID_FILE_ATTRIBUTES) << c.what;
    EXPECT_EQ(app.CountFiles(), 2) << c.what;
    server.PublishArchive("/zubrin/latest/tool.arq", toolArq);
  }
}

// A size no archive of the program has (a download would run up to it, gigabytes into the
// program's disk) refuses that entry: it is neither offered nor fetched, the user is told which
// file and why before anything is offered, and the rest of the update goes on. A file that is
// up to date is not worth a word, whatever its listed size.
TEST_F(UpdateWorkerTest, AnEntryWithAnAbsurdSizeIsNamedButNeitherOfferedNorFetched) {
  const std::string tooLarge = std::to_string(UpdateCatalog::kMaxArchiveBytes + 1);
  struct Case {
    std::string size;
    bool toolIsNew;
  } cases[] = {{"2147483648", true}, {"99999999999", true}, {"-1", true}, {tooLarge, true},
               {"2147483648", false}};
  for (const Case& c : cases) {
    ui = FakeUi();
    CopyFileA((ModuleFolder() + (c.toolIsNew ? "zbtest_versioned.dll" : "zbtest_updated.dll"))
                  .c_str(),
              app.File("tool.dll").c_str(), FALSE);
    WriteFileText(app.File("readme.txt"), "old readme\r\n");
    SetOldTime(app.File("readme.txt"));
    std::string text = zbtest::MakeCatalogue(Files(), {server.Host()});
    std::string listed = "Size=" + std::to_string(toolArq.size()) + "\r\n";
    text.replace(text.find(listed), listed.size(), "Size=" + c.size + "\r\n");
    server.PublishCatalogue(text);
    int before = server.RequestsFor("/zubrin/latest/tool.arq");
    Run();
    EXPECT_EQ(ui.refused,
              c.toolIsNew ? std::vector<std::string>{"tool.dll: " + c.size}
                          : std::vector<std::string>{})
        << c.size;
    EXPECT_EQ(ui.confirmed, std::vector<std::string>{"readme.txt"}) << c.size;
    EXPECT_EQ(server.RequestsFor("/zubrin/latest/tool.arq"), before) << c.size;
    EXPECT_EQ(ui.messages, std::vector<int>{IDS_UPD_INSTALLED}) << c.size;
    EXPECT_EQ(ReadFileText(app.File("tool.dll")), c.toolIsNew ? oldDll : newDll) << c.size;
    EXPECT_EQ(ReadFileText(app.File("readme.txt")), "new readme\r\n") << c.size;
  }
}

// When the refused file is the only one due, nothing is offered or fetched, and the run does
// not end on its plain last status without a word: the user was told which file and why.
// Names that would reach outside the program folder are named the same way.
TEST_F(UpdateWorkerTest, AnUpdateThatRefusesAllItsFilesSaysSo) {
  struct Case {
    const char* what;
    std::string from, to;  // what the catalogue's text has in place of what
    std::string told;
  } cases[] = {
      {"absurd size", "Size=" + std::to_string(toolArq.size()) + "\r\n", "Size=2147483648\r\n",
       "tool.dll: 2147483648"},
      {"name outside the folder", "File0=tool.dll\r\n", "File0=..\\..\\tool.dll\r\n",
       "..\\..\\tool.dll: name"},
  };
  for (const Case& c : cases) {
    ui = FakeUi();
    SetOldTime(app.File("readme.txt"));
    std::vector<zbtest::UpdateFileSpec> files = Files();
    files[1].dateTime = "";  // readme.txt is up to date
    std::string text = zbtest::MakeCatalogue(files, {server.Host()});
    ASSERT_NE(text.find(c.from), std::string::npos) << c.what;
    text.replace(text.find(c.from), c.from.size(), c.to);
    server.PublishCatalogue(text);
    server.ClearRequests();
    Run();
    EXPECT_TRUE(ui.finished) << c.what;
    EXPECT_EQ(ui.refused, std::vector<std::string>{c.told}) << c.what;
    EXPECT_TRUE(ui.confirmed.empty()) << c.what;
    EXPECT_TRUE(ui.messages.empty()) << c.what;
    EXPECT_EQ(ui.statuses, (std::vector<int>{IDS_UPD_FETCHING, IDS_UPD_READING, IDS_UPD_DONE,
                                             IDS_UPD_READY}))
        << c.what;
    EXPECT_EQ(server.RequestsFor("/zubrin/latest/tool.arq"), 0) << c.what;
    EXPECT_TRUE(Untouched()) << c.what;
  }
  // A cancel while the catalogue is read leaves the user unasked and untold.
  ui = FakeUi();
  ui.onStatus = [&](int id) {
    if (id == IDS_UPD_READING) cancel();
  };
  Run();
  EXPECT_TRUE(ui.refused.empty());
}

// An archive of a few dozen bytes whose member unpacks to 48 MiB is refused by the test, from
// its header, before a byte is unpacked: nothing is installed, and the archive goes.
TEST_F(UpdateWorkerTest, AnArchiveThatUnpacksTooMuchInstallsNothing) {
  std::string bomb = zbtest::ZeroBombArchive({"tool.dll"}, 3);
  ASSERT_LT(bomb.size(), 1000u);
  server.PublishArchive("/zubrin/latest/tool.arq", bomb);
  Publish(Files(static_cast<long>(bomb.size())));
  Run();
  EXPECT_EQ(ui.messages, std::vector<int>{IDS_UPD_TEST_FAILED});
  EXPECT_TRUE(Untouched());
  EXPECT_EQ(ReadFileText(app.File("download\\tool.arq")), "<missing>");
  EXPECT_EQ(GetFileAttributesA(app.File("download\\files").c_str()), INVALID_FILE_ATTRIBUTES);
}

namespace {

class SmallDrive : public ArchiveDrive {
 public:
  explicit SmallDrive(int64_t bytes) : free(bytes) { SetArchiveDrive(this); }
  ~SmallDrive() override { SetArchiveDrive(nullptr); }
  int64_t FreeBytes(const std::string&) override { return free; }
  int64_t free;
};

}  // namespace

// The drive must hold all the archives unpack to before the first is unpacked: here each
// file would fit on its own, but not both. Nothing is installed and the archives stay for
// another try.
TEST_F(UpdateWorkerTest, AnUpdateThatDoesNotFitOnTheDriveInstallsNothing) {
  SmallDrive drive(static_cast<int64_t>(newDll.size()) + 5);
  Run();
  EXPECT_EQ(ui.messages, std::vector<int>{IDS_UPD_INSTALL_FAILED});
  EXPECT_TRUE(Untouched());
  EXPECT_EQ(ReadFileText(app.File("download\\tool.arq")), toolArq);
  EXPECT_EQ(ReadFileText(app.File("download\\readme.arq")), readmeArq);
}

// A cancel while the catalogue comes leaves no part of it behind.
TEST_F(UpdateWorkerTest, CancelDuringTheCatalogueLeavesNoPartOfIt) {
  std::string text = zbtest::MakeCatalogue(Files(), {server.Host()});
  server.PublishStalledArchive(zbtest::UpdateTestServer::kCataloguePath, text, text.size() / 2);
  std::thread canceller([&] {
    server.WaitForRequests(1);
    Sleep(300);
    cancel();
  });
  CUpdateWorker worker(settings, store, ui);
  cancel = [&worker] { worker.Cancel(); };
  worker.Run();
  canceller.join();
  EXPECT_EQ(ui.statuses, (std::vector<int>{IDS_UPD_FETCHING, IDS_UPD_READY}));
  EXPECT_EQ(ReadFileText(app.File("versions.ini")), "<missing>");
  EXPECT_EQ(app.CountFiles(), 2);
}

// Archives kept after a failed run are used again when their size and checksums hold, and
// downloaded anew otherwise; a damaged one is not kept at all.
TEST_F(UpdateWorkerTest, KeptArchivesAreReusedOrReplaced) {
  std::string bad = readmeArq;
  bad[bad.size() - 50] ^= 0x11;
  server.PublishArchive("/zubrin/latest/readme.arq", bad);
  Run();
  ASSERT_EQ(ui.messages, std::vector<int>{IDS_UPD_TEST_FAILED});
  EXPECT_EQ(ReadFileText(app.File("download\\tool.arq")), toolArq);
  EXPECT_EQ(ReadFileText(app.File("download\\readme.arq")), "<missing>");

  // The next run takes the kept tool archive without asking the server for it.
  ui = FakeUi();
  server.PublishArchive("/zubrin/latest/readme.arq", readmeArq);
  server.ClearRequests();
  Run();
  EXPECT_EQ(ui.messages, std::vector<int>{IDS_UPD_INSTALLED});
  EXPECT_EQ(server.RequestsFor("/zubrin/latest/tool.arq"), 0);
  EXPECT_EQ(ReadFileText(app.File("tool.dll")), newDll);
  EXPECT_EQ(GetFileAttributesA(app.File("download").c_str()), INVALID_FILE_ATTRIBUTES);

  // A kept archive that is not the catalogue's (another size) is fetched again.
  CopyFileA((ModuleFolder() + "zbtest_versioned.dll").c_str(), app.File("tool.dll").c_str(), FALSE);
  CreateDirectoryA(app.File("download").c_str(), nullptr);
  WriteFileText(app.File("download\\tool.arq"), toolArq + "x");
  ui = FakeUi();
  server.ClearRequests();
  Run();
  EXPECT_EQ(ui.messages, std::vector<int>{IDS_UPD_INSTALLED});
  EXPECT_EQ(server.RequestsFor("/zubrin/latest/tool.arq"), 1);
  EXPECT_EQ(ReadFileText(app.File("tool.dll")), newDll);
}

// Old copies of replaced files that an earlier run could not delete go at the next start;
// members stored without the write bit are installed writable, so the next update works.
TEST_F(UpdateWorkerTest, LeftoversGoAndInstalledFilesStayWritable) {
  WriteFileText(app.File("OLD00042.$$$"), "an old copy");
  SetFileAttributesA(app.File("OLD00042.$$$").c_str(), FILE_ATTRIBUTE_READONLY);
  CreateDirectoryA(app.File("download").c_str(), nullptr);
  WriteFileText(app.File("download\\DL00007.$$$"), "a partial download");
  CrusherInit();
  struct : ArqSink {
    std::string bytes;
    int Write(const void* d, int n) override {
      bytes.append(static_cast<const char*>(d), n);
      return 0;
    }
  } sink;
  ArqMemberHeader h;
  h.name = "readme.txt";
  h.mode = 0x8124;  // r--r--r--
  std::string text = "read-only readme\r\n";
  ArqWriteMember(sink, h, text.data(), text.size());
  ArqWriteEnd(sink);
  CrusherShutdown();
  readmeArq = sink.bytes;
  server.PublishArchive("/zubrin/latest/readme.arq", readmeArq);
  Publish(Files());
  Run();
  EXPECT_EQ(ui.messages, std::vector<int>{IDS_UPD_INSTALLED});
  EXPECT_EQ(ReadFileText(app.File("readme.txt")), text);
  EXPECT_FALSE(GetFileAttributesA(app.File("readme.txt").c_str()) & FILE_ATTRIBUTE_READONLY);
  EXPECT_EQ(ReadFileText(app.File("OLD00042.$$$")), "<missing>");
  EXPECT_EQ(app.CountFiles(), 2);
  EXPECT_EQ(GetFileAttributesA(app.File("download").c_str()), INVALID_FILE_ATTRIBUTES);
}

// The installed version of the main program goes to the maker's page; other entries do not.
TEST_F(UpdateWorkerTest, InstalledVersionIsReportedForTheMainProgramOnly) {
  server.Route("/version.cgi", zbtest::HttpResponse::Text("thanks"));
  settings.versionReportUrl = "http://" + server.Host() + "/version.cgi";
  CUpdateWorker worker(settings, store, ui);
  CFileInfo main;
  main.m_name = "ZBPro.exe";
  main.m_localVersion.Parse("3.1.4.15");
  CFileInfo other = main;
  other.m_name = "tool.dll";
  EXPECT_FALSE(worker.ReportInstalledVersion(other));
  EXPECT_EQ(server.RequestCount(), 0u);
  EXPECT_TRUE(worker.ReportInstalledVersion(main));
  ASSERT_EQ(server.RequestCount(), 1u);
  EXPECT_EQ(server.LastRequest().target,
            "/version.cgi?product_id=3&contact_id=&software_version=3.1.4.15");
  EXPECT_EQ(app.CountFiles(), 2);
}

TEST_F(UpdateWorkerTest, WholeUpdateThroughTheTunnel) {
  zbtest::TunnelTestProxy proxy("zbuser", "secret");
  ASSERT_TRUE(proxy.Start());
  settings.proxy = CInetAddress("127.0.0.1", proxy.Port());
  settings.proxyUser = "zbuser";
  settings.proxyPassword = "secret";
  Run();
  EXPECT_EQ(ui.messages, std::vector<int>{IDS_UPD_INSTALLED});
  EXPECT_EQ(proxy.TunnelCount(), 3);  // the catalogue and two archives
  EXPECT_EQ(ReadFileText(app.File("tool.dll")), newDll);
}

TEST_F(UpdateWorkerTest, DebugLogHoldsEveryDecision) {
  settings.debug = true;
  ui.confirm = false;
  Run();
  std::string log = ReadFileText(app.File("zbu_dbg.txt"));
  EXPECT_NE(log.find("File:   " + app.File("tool.dll") + "\r\n"), std::string::npos);
  EXPECT_NE(log.find("Ver:    2.10.300.4000\r\nFtpVer: "), std::string::npos);
  EXPECT_NE(log.find("FtpVer: 2.10.301.0\r\nUpdate: 1"), std::string::npos);
  // The missing optional file is listed without a decision.
  size_t deu = log.find("zbresdeu.dll");
  ASSERT_NE(deu, std::string::npos);
  EXPECT_EQ(log.find("Update:", deu), std::string::npos);
}

}  // namespace
