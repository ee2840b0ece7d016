/*
 * Exercises the updater's start-up helpers one at a time: command-line parsing, the debug start
 * lines, choosing, waiting for, copying and removing the language module, relaunching the main
 * program, the registry profile with its time-out and proxy, and the rate, time-left and thousands
 * texts. Tests that touch files work in a scratch TempFolder. The profile tests use a registry key
 * named after the process id. Relaunch is checked against a recorder program copied in as
 * ZBPro.exe, which writes its arguments to the file named by ZB_URL_RECORDER_OUT.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <thread>

#include "foundation/net/ProxySettings.h"
#include "tests/support/TempFolder.h"
#include "updater/startup/NQCommandLineInfo.h"
#include "updater/startup/UpdateStartup.h"
#include "updater/tests/UpdaterTestFiles.h"
#include "updater/update/UpdateProfile.h"
#include "updater/update/UpdateTexts.h"
#include "updater/update/UpdateWorker.h"

namespace {

using zbtest::ModuleFolder;

using zbtest::ReadFileText;
using zbtest::WriteFileText;

TEST(UpdateCommandLine, SwitchesAndTokens) {
  // Switches match in any case and with '-' as well as '/', and a path may be quoted with double
  // or single quotes or follow a comma. The first loose token after /file is the document and a
  // second is m_fileName; the rows expect m_shellCommand 1 whenever a token is left over, and 3
  // for /unregister.
  struct Case {
    const char* line;
    bool update, launch, file, debug;
    const char* document;
    const char* fileName;
    int shell;
  } cases[] = {
      {"/update /launch /file \"C:\\My Sites\\a site.zbp\"", true, true, true, false,
       "C:\\My Sites\\a site.zbp", "", 0},
      {"/update /launch", true, true, false, false, "", "", 0},
      {"/file first second", false, false, true, false, "first", "second", 1},
      {"-DEBUG", false, false, false, true, "", "", 0},
      {"/debug /file,x", false, false, true, true, "x", "", 0},
      {"/FILE 'quoted path' /Update", true, false, true, false, "quoted path", "", 0},
      {"/unregister", false, false, false, false, "", "", 3},
      {"/unknown token", false, false, false, false, "", "token", 1},
      {"", false, false, false, false, "", "", 0},
  };
  for (const Case& c : cases) {
    NQCommandLineInfo info(c.line);
    EXPECT_EQ(info.m_update, c.update) << c.line;
    EXPECT_EQ(info.m_launch, c.launch) << c.line;
    EXPECT_EQ(info.m_file, c.file) << c.line;
    EXPECT_EQ(info.m_debug, c.debug) << c.line;
    EXPECT_EQ(info.m_documentPath, c.document) << c.line;
    EXPECT_EQ(info.m_fileName, c.fileName) << c.line;
    EXPECT_EQ(info.m_shellCommand, c.shell) << c.line;
    // Any of /update, /launch or /file makes the run automated, and exactly those runs skip the
    // splash.
    EXPECT_EQ(info.m_automated, c.update || c.launch || c.file) << c.line;
    EXPECT_EQ(info.m_showSplash, !(c.update || c.launch || c.file)) << c.line;
  }
  NQCommandLineInfo info("/update /launch /file \"C:\\a b\\x.zbp\"");
  // The document goes back quoted even when it is empty, so the main program always gets one
  // argument.
  EXPECT_EQ(RelaunchParameters(info.m_documentPath), "\"C:\\a b\\x.zbp\"");
  EXPECT_EQ(RelaunchParameters(""), "\"\"");
  // Four CRLF lines in a fixed order; the document d is not among them, only the second token y.
  EXPECT_EQ(DebugStartLines(NQCommandLineInfo("/update /file d y")),
            "Update:   1\r\nLaunch:   0\r\nFile:     1\r\nFileName: y\r\n");
}

TEST(UpdateStartup, RelaunchErrorTexts) {
  // Codes without a text of their own, such as 33 and -1, give "Unknown Error".
  EXPECT_STREQ(RelaunchErrorText(2), "The specified file was not found.");
  EXPECT_STREQ(RelaunchErrorText(26), "A sharing violation occurred. ");
  EXPECT_STREQ(RelaunchErrorText(32), "The specified dynamic-link library was not found.");
  EXPECT_STREQ(RelaunchErrorText(33), "Unknown Error");
  EXPECT_STREQ(RelaunchErrorText(-1), "Unknown Error");
}

// The setting names a file in the program folder: a plain name only, in lower case.
TEST(UpdateStartup, LanguageModuleNameIsAPlainFileName) {
  // Anything but a plain name ending in .dll gives the English module: a path, a relative step, a
  // device name, another extension or an empty setting. An accepted name is lower-cased.
  struct Case {
    const char* setting;
    const char* name;
  } cases[] = {{"ZBResDEU.dll", "zbresdeu.dll"},     {"", "zbresenu.dll"},
               {"..\\..\\evil.dll", "zbresenu.dll"}, {"C:\\x\\zbresdeu.dll", "zbresenu.dll"},
               {"nul.dll", "zbresenu.dll"},          {"zbresdeu.exe", "zbresenu.dll"},
               {"sub/zbres.dll", "zbresenu.dll"}};
  for (const Case& c : cases) EXPECT_EQ(GetLanguageModuleName(c.setting), c.name) << c.setting;
}

// The wait lasts only while the module is in use, and only up to its limit.
TEST(UpdateStartup, ModuleWaitIsBounded) {
  zbtest::TempFolder folder;
  std::string module = folder.File("zbresenu.dll");
  // The arguments are the path, the limit and the poll step, in milliseconds; a missing file gives
  // kModuleMissing rather than kModuleStillInUse.
  EXPECT_EQ(WaitForModuleRelease(module, 60000, 10), kModuleMissing);
  WriteFileText(module, "module");
  EXPECT_EQ(WaitForModuleRelease(module, 60000, 10), kModuleReady);

  // Opened with read sharing only, the module counts as in use, so a 200 ms limit ends with
  // kModuleStillInUse.
  HANDLE held = CreateFileA(module.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  EXPECT_EQ(WaitForModuleRelease(module, 200, 10), kModuleStillInUse);
  // The handle closes after 200 ms while the next wait allows a minute, so the wait sees the file
  // free and returns kModuleReady.
  std::thread release([held] {
    Sleep(200);
    CloseHandle(held);
  });
  EXPECT_EQ(WaitForModuleRelease(module, 60000, 10), kModuleReady);
  release.join();
}

TEST(UpdateStartup, LanguageModuleFallsBackToEnglish) {
  zbtest::TempFolder folder;
  WriteFileText(folder.File("zbresdeu.dll"), "deu");
  WriteFileText(folder.File("zbresenu.dll"), "enu");
  // The setting is matched in any case, so ZBResDEU.dll finds zbresdeu.dll; fellBack stays false
  // because the chosen module was free.
  LanguageModuleChoice chosen = ChooseLanguageModule(folder.Path(), "ZBResDEU.dll", 1000, 10);
  EXPECT_EQ(chosen.path, folder.File("zbresdeu.dll"));
  EXPECT_FALSE(chosen.fellBack);

  // With the chosen module held past its 100 ms wait, the English module is taken and fellBack
  // says so.
  HANDLE held = CreateFileA(folder.File("zbresdeu.dll").c_str(), GENERIC_READ, FILE_SHARE_READ,
                            nullptr, OPEN_EXISTING, 0, nullptr);
  chosen = ChooseLanguageModule(folder.Path(), "zbresdeu.dll", 100, 10);
  EXPECT_EQ(chosen.path, folder.File("zbresenu.dll"));
  EXPECT_TRUE(chosen.fellBack);
  CloseHandle(held);

  chosen = ChooseLanguageModule(folder.Path(), "zbresfra.dll", 100, 10);  // not installed
  EXPECT_EQ(chosen.path, folder.File("zbresenu.dll"));
  held = CreateFileA(folder.File("zbresenu.dll").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                     OPEN_EXISTING, 0, nullptr);
  // An empty setting already means the English module; with that module held too, there is no
  // module and the path is empty.
  EXPECT_EQ(ChooseLanguageModule(folder.Path(), "", 100, 10).path, "");
  CloseHandle(held);
  DeleteFileA(folder.File("zbresenu.dll").c_str());
  EXPECT_EQ(ChooseLanguageModule(folder.Path(), "zbresfra.dll", 100, 10).path, "");
}

// The working copy is always the module's current content, and at exit only it goes.
TEST(UpdateStartup, ModuleCopyIsFreshAndRemovedAlone) {
  zbtest::TempFolder folder;
  std::string temp = folder.Path() + "temp\\";
  WriteFileText(folder.File("zbresenu.dll"), "new module");
  CreateDirectoryA(temp.c_str(), nullptr);
  WriteFileText(temp + "zbresenu.dll", "old copy");
  WriteFileText(temp + "user.txt", "not ours");
  // A stale copy in the temp folder is overwritten with the module's current bytes.
  std::string copy = CopyModuleFresh(folder.File("zbresenu.dll"), temp);
  ASSERT_EQ(copy, temp + "zbresenu.dll");
  EXPECT_EQ(ReadFileText(copy), "new module");
  // Removal deletes only the copy; another file there keeps the folder in place.
  RemoveModuleCopy(copy, temp);
  EXPECT_EQ(ReadFileText(copy), "<missing>");
  EXPECT_EQ(ReadFileText(temp + "user.txt"), "not ours");
  DeleteFileA((temp + "user.txt").c_str());
  copy = CopyModuleFresh(folder.File("zbresenu.dll"), temp);
  RemoveModuleCopy(copy, temp);
  // Once the copy is the last file, the temp folder itself is removed.
  EXPECT_EQ(GetFileAttributesA(temp.c_str()), INVALID_FILE_ATTRIBUTES);
}

// The main program comes back with the document path as its one argument, blanks and all; a
// recorder program stands in for it and writes down what it got.
TEST(UpdateStartup, RelaunchPassesTheDocumentPath) {
  zbtest::TempFolder folder;
  ASSERT_TRUE(CopyFileA((ModuleFolder() + "zbtest_url_recorder.exe").c_str(),
                        folder.File("ZBPro.exe").c_str(), FALSE));
  struct Case {
    std::string document, recorded;
  } cases[] = {{"C:\\My Sites\\a site.zbp", "1\nC:\\My Sites\\a site.zbp\n"}, {"", "1\n\n"}};
  for (const Case& c : cases) {
    std::string out = folder.File("args.txt");
    DeleteFileA(out.c_str());
    // The recorder writes its argument count and then each argument on its own line, into the file
    // this variable names.
    SetEnvironmentVariableA("ZB_URL_RECORDER_OUT", out.c_str());
    std::string log;
    // A result above 32 counts as started here. The log gets the program path and the quoted
    // parameters, each line ending in CRLF.
    EXPECT_GT(RelaunchMainProgram(folder.Path(), c.document, &log), 32);
    EXPECT_EQ(log,
              "App:      " + folder.File("ZBPro.exe") + "\r\nParams:   \"" + c.document + "\"\r\n");
    for (int i = 0; i < 200 && ReadFileText(out) == "<missing>"; ++i) Sleep(100);
    EXPECT_EQ(ReadFileText(out), c.recorded) << c.document;
  }
  SetEnvironmentVariableA("ZB_URL_RECORDER_OUT", nullptr);
  zbtest::TempFolder empty;
  // Without the program the call returns 2, the code RelaunchErrorText renders as "The specified
  // file was not found."
  EXPECT_EQ(RelaunchMainProgram(empty.Path(), ""), 2);  // no program there
  // The program's own folder names its files.
  EXPECT_EQ(GetModuleFolder(), ModuleFolder());
  EXPECT_EQ(GetMainProgramPath(), ModuleFolder() + "ZBPro.exe");
  EXPECT_EQ(GetDebugStartLogPath(), ModuleFolder() + "zbu_dbgs.txt");
}

class UpdateProfileTest : public ::testing::Test {
 protected:
  // The key carries the process id, so concurrent runs never share a profile, and the whole tree
  // is deleted after each test.
  void TearDown() override { RegDeleteTreeA(HKEY_CURRENT_USER, key.c_str()); }
  const std::string key =
      "Software\\ZBUpdateTests\\Profile" + std::to_string(GetCurrentProcessId());
};

TEST_F(UpdateProfileTest, ServerListAndSettingsRoundTrip) {
  CRegistryServerStore store(key);
  EXPECT_EQ(store.GetInt("Count", 1), 1);
  EXPECT_EQ(store.GetString("Server0"), "");
  store.SetInt("StartServer", 2);
  store.SetString("Server0", "127.0.0.1:8080");
  // Fresh store objects read what the first one wrote, so the values reach the registry rather
  // than staying in the object.
  EXPECT_EQ(CRegistryServerStore(key).GetInt("StartServer", 0), 2);
  EXPECT_EQ(CRegistryServerStore(key).GetString("Server0"), "127.0.0.1:8080");
  // With no Timeout value the time-out is 30 seconds; a stored value under the limit is taken as
  // it is.
  EXPECT_EQ(ReadUpdateTimeout(key), 30);
  DWORD seconds = 7;
  RegSetKeyValueA(HKEY_CURRENT_USER, (key + "\\Properties").c_str(), "Timeout", REG_DWORD, &seconds,
                  sizeof seconds);
  EXPECT_EQ(ReadUpdateTimeout(key), 7);
  // A time-out of days is the main program's longest instead.
  for (DWORD stored : {100000u, 0x7FFFFFFFu}) {
    RegSetKeyValueA(HKEY_CURRENT_USER, (key + "\\Properties").c_str(), "Timeout", REG_DWORD,
                    &stored, sizeof stored);
    EXPECT_EQ(ReadUpdateTimeout(key), kMaxUpdateTimeout) << stored;
  }
}

TEST_F(UpdateProfileTest, ProxyFollowsTheMainProgram) {
  UpdateSettings settings;
  // Without UseProxy in the profile, no proxy is read and the call returns false.
  EXPECT_FALSE(ReadProxySettings(settings, key));
  std::string props = key + "\\Properties";
  DWORD one = 1, port = 3128;
  RegSetKeyValueA(HKEY_CURRENT_USER, props.c_str(), "UseProxy", REG_DWORD, &one, sizeof one);
  RegSetKeyValueA(HKEY_CURRENT_USER, props.c_str(), "ProxyPort", REG_DWORD, &port, sizeof port);
  RegSetKeyValueA(HKEY_CURRENT_USER, props.c_str(), "ProxyServer", REG_SZ, "127.0.0.1", 10);
  RegSetKeyValueA(HKEY_CURRENT_USER, props.c_str(), "ProxyUser", REG_SZ, "zbuser", 7);
  // "secret" as the main program stores it: each character xor 0x5A.
  std::string stored;
  for (char c : std::string("secret")) stored += static_cast<char>(c ^ 0x5A);
  RegSetKeyValueA(HKEY_CURRENT_USER, props.c_str(), "ProxyPassword", REG_SZ, stored.c_str(),
                  static_cast<DWORD>(stored.size() + 1));
  ASSERT_TRUE(ReadProxySettings(settings, key));
  EXPECT_EQ(settings.proxy.GetPort(), 3128u);
  EXPECT_EQ(settings.proxyUser, "zbuser");
  EXPECT_EQ(settings.proxyPassword, "secret");
  EXPECT_EQ(CProxySettings::Unscramble(std::string("\x7F\x01\x7F\x02", 4)),
            std::string("\x5A\x25", 2));
}

TEST(UpdateTexts, RateTimeLeftAndThousands) {
  // Below 1024 the rate is in whole bytes. From 1024 it is in kilobytes and from 1048576 in
  // megabytes, both with two decimals: 1536 / 1024 gives 1.50. Each number ends with a space
  // before its unit.
  struct RateCase {
    uint32_t rate;
    RateUnit unit;
    const char* number;
  } rates[] = {{1023, kRateBytes, "1023 "},
               {1024, kRateKilobytes, "1.00 "},
               {1048576, kRateMegabytes, "1.00 "},
               {0, kRateBytes, "0 "},
               {1536, kRateKilobytes, "1.50 "}};
  for (const RateCase& c : rates) {
    RateText t = FormatRate(c.rate);
    EXPECT_EQ(t.unit, c.unit) << c.rate;
    EXPECT_EQ(t.number, c.number) << c.rate;
  }
  // At a rate of 1, the bytes left are the seconds left. Under 60 counts as under a minute; above
  // that, the minutes shown are one more than the whole minutes, so 60 s gives 0 h 2 min and 7200
  // s gives 2 h 1 min. More done than total, or a rate of 0, also gives under a minute.
  struct TimeCase {
    uint64_t total, done;
    uint32_t rate;
    bool under;
    unsigned hours, minutes;
  } times[] = {{59, 0, 1, true, 0, 0},
               {60, 0, 1, false, 0, 2},
               {7200, 0, 1, false, 2, 1},
               {100, 200, 1, true, 0, 0},  // more came than said
               {1000000, 0, 0, true, 0, 0}};
  for (const TimeCase& c : times) {
    TimeLeft t = ComputeTimeLeft(c.total, c.done, c.rate);
    EXPECT_EQ(t.underAMinute, c.under) << c.total << "/" << c.done;
    EXPECT_EQ(t.hours, c.hours) << c.total;
    EXPECT_EQ(t.minutes, c.minutes) << c.total;
  }
  // Commas go every three digits from the right; 1000000000 is beyond what is formatted and gives
  // an empty string.
  struct ThousandsCase {
    long n;
    const char* text;
  } numbers[] = {{999, "999"},
                 {1000, "1,000"},
                 {1234567, "1,234,567"},
                 {0, "0"},
                 {123456789, "123,456,789"},
                 {1000000000, ""}};
  for (const ThousandsCase& c : numbers) EXPECT_EQ(FormatThousands(c.n), c.text) << c.n;
}

}  // namespace

// The system's proxy text as both programs read it: blanks around the parts do not count.
TEST(SharedProxyReader, SystemProxyText) {
  // Blanks around the host and port are dropped. In a per-protocol list only the http= entry
  // counts, and a host without a port gets 80. A list without http, a port of 0, or only blanks
  // fails.
  struct Case {
    const char* text;
    bool ok;
    const char* host;
    unsigned port;
  } cases[] = {{"127.0.0.1:3128", true, "127.0.0.1", 3128},
               {"  proxy.local:8080  ", true, "proxy.local", 8080},
               {"ftp=f:21; http=web.proxy :3128 ;https=s:443", true, "web.proxy", 3128},
               {"proxy.local", true, "proxy.local", 80},
               {"ftp=f:21", false, "", 0},
               {"host:0", false, "", 0},
               {"   ", false, "", 0}};
  for (const Case& c : cases) {
    std::string host;
    unsigned port = 0;
    EXPECT_EQ(CProxySettings::ParseSystemProxy(c.text, host, port), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(host, c.host) << c.text;
      EXPECT_EQ(port, c.port) << c.text;
    }
  }
}
