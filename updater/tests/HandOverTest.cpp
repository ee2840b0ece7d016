// The hand-over from the main program: the update program started beside it waits for it to
// close, asks the user to close it when it stays (the box driven by the keyboard, as a user
// answers it), and brings it back when the update cannot start.
#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "resources/resource.h"
#include "tests/support/RealInput.h"
#include "tests/support/TempFolder.h"
#include "updater/startup/UpdateStartup.h"
#include "updater/tests/UpdaterTestFiles.h"

using zbtest::ModuleFolder;
using zbtest::kSettleMs;
using zbtest::ReadFileText;
using zbtest::WaitUntil;

namespace {

// A message box: a dialog with the boxes' text control and no progress bar (the update
// dialog's).
bool IsMessageBox(HWND w) {
  return GetDlgItem(w, 0xFFFF) && !GetDlgItem(w, IDC_UPDATE_PROGRESS);
}

}  // namespace

namespace handover {

// A stand-in for the main program's window: its class, and a title with a document in it, as
// the main program shows. It lives on a thread of its own until closeAfterMs have passed.
class MainWindowStandIn {
 public:
  explicit MainWindowStandIn(DWORD closeAfterMs) {
    m_thread = std::thread([this, closeAfterMs] {
      WNDCLASSA wc = {};
      wc.lpfnWndProc = DefWindowProcA;
      wc.hInstance = GetModuleHandleA(nullptr);
      wc.lpszClassName = ZBPRO_MAINFRAME_CLASS;
      RegisterClassA(&wc);
      HWND w = CreateWindowA(ZBPRO_MAINFRAME_CLASS, "ZBPro - shop.zbp", WS_OVERLAPPEDWINDOW, 0, 0,
                             200, 100, nullptr, nullptr, wc.hInstance, nullptr);
      m_created = true;
      ULONGLONG start = GetTickCount64();
      while (GetTickCount64() - start < closeAfterMs && !m_stop) {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
        Sleep(20);
      }
      DestroyWindow(w);
      UnregisterClassA(ZBPRO_MAINFRAME_CLASS, wc.hInstance);
    });
    while (!m_created) Sleep(5);
  }
  ~MainWindowStandIn() {
    m_stop = true;
    m_thread.join();
  }

 private:
  std::thread m_thread;
  std::atomic<bool> m_created{false}, m_stop{false};
};

// A scratch program folder with the update program, optionally its language module, and the
// recorder standing in for the main program; one server where nothing listens.
struct ProgramFolder {
  explicit ProgramFolder(bool withModule) {
    std::vector<const char*> names = {"ZBUpdate.exe"};
    if (withModule) names.push_back("ZBResENU.dll");
    for (const char* name : names)
      EXPECT_TRUE(CopyFileA((ModuleFolder() + name).c_str(), folder.File(name).c_str(), FALSE));
    EXPECT_TRUE(CopyFileA((ModuleFolder() + "zbtest_url_recorder.exe").c_str(),
                          folder.File("ZBPro.exe").c_str(), FALSE));
    DWORD one = 1;
    RegSetKeyValueA(HKEY_CURRENT_USER, kServersKey, "Count", REG_DWORD, &one, sizeof one);
    RegSetKeyValueA(HKEY_CURRENT_USER, kServersKey, "Server0", REG_SZ, "127.0.0.1:1", 12);
    SetEnvironmentVariableA("ZB_URL_RECORDER_OUT", Recorded().c_str());
  }
  ~ProgramFolder() {
    SetEnvironmentVariableA("ZB_URL_RECORDER_OUT", nullptr);
    RegDeleteTreeA(HKEY_CURRENT_USER, kServersKey);
    DeleteFileA(Recorded().c_str());
  }
  std::string Recorded() const { return folder.File("args.txt"); }

  // Starts the program; false when it could not be started.
  bool Start(const std::string& arguments, PROCESS_INFORMATION& process) {
    std::string command = "\"" + folder.File("ZBUpdate.exe") + "\" " + arguments;
    STARTUPINFOA start = {};
    start.cb = sizeof start;
    process = {};
    return CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                          folder.Path().c_str(), &start, &process) != 0;
  }

  // Runs the program to its end; every message box it shows is answered with OK.
  DWORD Run(const std::string& arguments, int* boxes = nullptr) {
    PROCESS_INFORMATION process = {};
    if (!Start(arguments, process)) return static_cast<DWORD>(-1);
    std::set<HWND> answered;
    ULONGLONG began = GetTickCount64();
    while (WaitForSingleObject(process.hProcess, 50) == WAIT_TIMEOUT &&
           GetTickCount64() - began < 60000) {
      std::pair<DWORD, std::set<HWND>*> ctx{process.dwProcessId, &answered};
      EnumWindows(
          [](HWND w, LPARAM p) {
            auto* c = reinterpret_cast<std::pair<DWORD, std::set<HWND>*>*>(p);
            DWORD pid = 0;
            GetWindowThreadProcessId(w, &pid);
            char cls[32] = {};
            GetClassNameA(w, cls, sizeof cls);
            // Only message boxes: the update dialog must end by itself.
            if (pid == c->first && std::string(cls) == "#32770" && IsWindowVisible(w) &&
                IsMessageBox(w) && c->second->insert(w).second)
              PostMessageA(w, WM_COMMAND, IDOK, 0);
            return TRUE;
          },
          reinterpret_cast<LPARAM>(&ctx));
    }
    if (boxes) *boxes = static_cast<int>(answered.size());
    TerminateProcess(process.hProcess, 1);  // only when it hung
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return code;
  }

  // What the stand-in for the main program was started with, once it wrote it ("<missing>": not
  // started within limitMs).
  std::string WaitForRecorder(DWORD limitMs = kSettleMs) const {
    WaitUntil([this] { return ReadFileText(Recorded()) != "<missing>"; }, limitMs);
    return ReadFileText(Recorded());
  }

  static constexpr const char* kServersKey = "Software\\Orvandel Labs, Inc.\\ZBUpdate\\FTP Servers";
  zbtest::TempFolder folder;
};

// The message box the process shows, or null.
HWND ShownBox(DWORD processId) {
  std::pair<DWORD, HWND> found{processId, nullptr};
  EnumWindows(
      [](HWND w, LPARAM p) -> BOOL {
        auto* f = reinterpret_cast<std::pair<DWORD, HWND>*>(p);
        DWORD pid = 0;
        GetWindowThreadProcessId(w, &pid);
        char cls[32] = {};
        GetClassNameA(w, cls, sizeof cls);
        if (pid == f->first && std::string(cls) == "#32770" && IsWindowVisible(w) &&
            IsMessageBox(w))
          f->second = w;
        return f->second == nullptr ? TRUE : FALSE;
      },
      reinterpret_cast<LPARAM>(&found));
  return found.second;
}

// The text the box says.
std::string BoxText(HWND box) {
  char text[1024] = {};
  GetDlgItemTextA(box, 0xFFFF, text, sizeof text);
  return text;
}

// Answers the box with a key, as a user does once the box has the keyboard. MB_SETFOREGROUND
// brings it to the front; should the system not let it, the user clicks it there first.
bool AnswerWithKey(HWND box, WORD vk) {
  if (!WaitUntil([box] { return GetForegroundWindow() == box; }, 3000)) {
    zbtest::MouseClickAt(zbtest::CaptionPointOf(box));
    if (!WaitUntil([box] { return GetForegroundWindow() == box; }, 3000)) return false;
  }
  Sleep(100);  // as a reader would: the box has drawn and waits for the key
  zbtest::PressKey(vk);
  return WaitUntil([box] { return !IsWindow(box) || !IsWindowVisible(box); });
}

}  // namespace handover

// The main program is found by its window class, whatever document its title names.
TEST(UpdateHandOver, MainProgramIsFoundByItsWindowClass) {
  EXPECT_FALSE(IsMainProgramRunning());
  {
    handover::MainWindowStandIn main(60000);
    EXPECT_TRUE(IsMainProgramRunning());
    EXPECT_FALSE(WaitForMainProgramToClose(50, 10));
  }
  {
    handover::MainWindowStandIn main(300);
    EXPECT_TRUE(WaitForMainProgramToClose(10000, 20));
  }
  EXPECT_FALSE(IsMainProgramRunning());
}

// The update program beside a main program that stays open: a box says that it must be closed
// first, with Retry and Cancel. Retry while it is still open asks again; Cancel ends the update
// program with exit code 1, nothing of the update run (no start log) and no second main program
// started. Retry once the main program has closed goes on with the update, which, with no server
// there, says so in a box and ends with 1 too, and starts the main program again.
TEST(UpdateHandOver, BesideAnOpenMainProgramTheUserIsAskedToCloseItFirst) {
  for (bool closedBeforeRetry : {false, true}) {
    SCOPED_TRACE(closedBeforeRetry ? "closed, then Retry" : "left open, Retry, then Cancel");
    handover::ProgramFolder program(true);
    auto main = std::make_unique<handover::MainWindowStandIn>(120000);
    PROCESS_INFORMATION process = {};
    ASSERT_TRUE(program.Start("/debug /update /launch", process));
    HWND box = nullptr;
    // The box comes once the program has waited its while for the main program to go.
    ASSERT_TRUE(WaitUntil([&] { return (box = handover::ShownBox(process.dwProcessId)); }));
    EXPECT_NE(handover::BoxText(box).find("ZBPro must be closed before ZBPro Update can update it"),
              std::string::npos)
        << handover::BoxText(box);
    EXPECT_NE(GetDlgItem(box, IDRETRY), nullptr);
    EXPECT_NE(GetDlgItem(box, IDCANCEL), nullptr);
    if (closedBeforeRetry) {
      main.reset();
      EXPECT_TRUE(handover::AnswerWithKey(box, VK_RETURN));  // Retry, the default button
      // The update runs: its one server is not there, which the next box says.
      HWND told = nullptr;
      ASSERT_TRUE(WaitUntil([&] {
        told = handover::ShownBox(process.dwProcessId);
        return told && told != box && !handover::BoxText(told).empty();
      }));
      EXPECT_NE(handover::BoxText(told).find("127.0.0.1:1: "), std::string::npos)
          << handover::BoxText(told);
      EXPECT_TRUE(handover::AnswerWithKey(told, VK_RETURN));
    } else {
      EXPECT_TRUE(handover::AnswerWithKey(box, VK_RETURN));
      // Still open: asked again.
      ASSERT_TRUE(WaitUntil([&] { return (box = handover::ShownBox(process.dwProcessId)); }));
      EXPECT_TRUE(handover::AnswerWithKey(box, VK_ESCAPE));  // Cancel
    }
    EXPECT_EQ(WaitForSingleObject(process.hProcess, kSettleMs), WAIT_OBJECT_0);
    TerminateProcess(process.hProcess, 2);  // only when it hung
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    if (closedBeforeRetry) {
      // The update failed for want of a server, which makes the exit code 1 as well.
      EXPECT_EQ(code, 1u);
      EXPECT_NE(ReadFileText(program.folder.File("zbu_dbgs.txt")), "<missing>");
      EXPECT_EQ(program.WaitForRecorder(), "1\n\n");
    } else {
      EXPECT_EQ(code, 1u);
      // Ended before the command line's start log: nothing of the update ran.
      EXPECT_EQ(ReadFileText(program.folder.File("zbu_dbgs.txt")), "<missing>");
      // A main program started by mistake would have been started before the update program
      // ended; a short look is enough.
      EXPECT_EQ(program.WaitForRecorder(1000), "<missing>");
    }
  }
}

// A main program that closes shortly after starting the update hands over without a word.
TEST(UpdateHandOver, UpdateWaitsForTheMainProgramToClose) {
  {
    handover::ProgramFolder program(true);
    handover::MainWindowStandIn main(1000);
    program.Run("/debug /update /launch");
    EXPECT_NE(ReadFileText(program.folder.File("zbu_dbgs.txt")), "<missing>");
    EXPECT_EQ(program.WaitForRecorder(), "1\n\n");
    EXPECT_EQ(GetFileAttributesA(program.folder.File("temp").c_str()), INVALID_FILE_ATTRIBUTES);
  }
}

// Without a language module the update cannot start; it says so, and the main program, which
// closed for the update, is started again with its document.
TEST(UpdateHandOver, MissingLanguageModuleBringsTheMainProgramBack) {
  handover::ProgramFolder program(false);
  int boxes = 0;
  EXPECT_EQ(program.Run("/update /launch /file \"C:\\my sites\\shop.zbp\"", &boxes), 1u);
  EXPECT_EQ(boxes, 1);
  EXPECT_EQ(program.WaitForRecorder(), "1\nC:\\my sites\\shop.zbp\n");
}
