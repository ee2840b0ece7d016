#include "tests/support/ProcessDriver.h"

#include <cstdio>

namespace zbtest {

std::string BinFolder() {
  char path[MAX_PATH * 2];
  DWORD n = GetModuleFileNameA(nullptr, path, sizeof path);
  std::string folder(path, n);
  folder.erase(folder.find_last_of("\\/") + 1);
  return folder;
}

ProcessDriver::~ProcessDriver() {
  if (info_.hProcess) {
    if (WaitForSingleObject(info_.hProcess, 0) == WAIT_TIMEOUT) {
      TerminateProcess(info_.hProcess, 255);
      WaitForSingleObject(info_.hProcess, 5000);
    }
    CloseHandle(info_.hProcess);
    CloseHandle(info_.hThread);
  }
}

namespace {
// The system's words for an error code, without the line end it gives them.
std::string ErrorText(DWORD error) {
  char text[512] = {};
  DWORD n = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                           error, 0, text, sizeof text, nullptr);
  while (n > 0 && (text[n - 1] == '\r' || text[n - 1] == '\n' || text[n - 1] == ' ')) --n;
  return std::string(text, n);
}
}  // namespace

::testing::AssertionResult ProcessDriver::Start(const std::string& exePath,
                                                const std::string& arguments) {
  std::string cmd = "\"" + exePath + "\"";
  if (!arguments.empty()) cmd += " " + arguments;
  STARTUPINFOA si = {};
  si.cb = sizeof si;
  // A program file that another handle holds with write access (a copy not yet closed, a
  // scanner of a busy machine) cannot be started until that handle goes: CreateProcess says so
  // with a sharing violation, under Wine as on Windows. That one reason is waited out, for a
  // bound that a busy machine keeps within, and each wait is told; any other is a failure.
  const DWORD kHeldBound = 30000, kHeldPause = 250;
  for (DWORD waited = 0;; waited += kHeldPause) {
    std::string line = cmd;  // CreateProcess may write into it
    if (CreateProcessA(exePath.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                       nullptr, &si, &info_))
      return ::testing::AssertionSuccess();
    const DWORD error = GetLastError();
    info_ = {};
    const bool held = error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION;
    if (!held || waited >= kHeldBound)
      return ::testing::AssertionFailure()
             << "cannot start " << exePath << ": CreateProcess failed with error " << error
             << " (" << ErrorText(error) << ")"
             << (held ? " for " + std::to_string(waited / 1000) + " s" : std::string());
    fprintf(stderr, "%s is held by another (error %lu: %s); starting it again\n",
            exePath.c_str(), error, ErrorText(error).c_str());
    Sleep(kHeldPause);
  }
}

namespace {
struct FindState {
  DWORD pid;
  const char* className;
  std::vector<HWND> found;
};

BOOL CALLBACK CollectTopWindow(HWND hwnd, LPARAM lParam) {
  auto* state = reinterpret_cast<FindState*>(lParam);
  DWORD pid = 0;
  GetWindowThreadProcessId(hwnd, &pid);
  if (pid == state->pid && IsWindowVisible(hwnd) &&
      (!state->className || ClassName(hwnd) == state->className))
    state->found.push_back(hwnd);
  return TRUE;
}

BOOL CALLBACK CollectChildText(HWND hwnd, LPARAM lParam) {
  // WM_GETTEXT is the one text message marshalled between processes; for a status bar it gives
  // the first pane.
  reinterpret_cast<std::vector<std::string>*>(lParam)->push_back(WindowText(hwnd));
  return TRUE;
}
}  // namespace

std::vector<HWND> ProcessDriver::TopWindows(const char* className) const {
  FindState state{info_.dwProcessId, className, {}};
  EnumWindows(CollectTopWindow, reinterpret_cast<LPARAM>(&state));
  return state.found;
}

HWND ProcessDriver::WaitForWindow(const char* className, DWORD timeoutMs) const {
  DWORD start = GetTickCount();
  for (;;) {
    auto windows = TopWindows(className);
    if (!windows.empty()) return windows.front();
    if (GetTickCount() - start > timeoutMs) return nullptr;
    if (WaitForSingleObject(info_.hProcess, 50) == WAIT_OBJECT_0) {
      // The program ended without showing the window.
      return nullptr;
    }
  }
}

bool ProcessDriver::WaitForExit(DWORD timeoutMs) {
  if (WaitForSingleObject(info_.hProcess, timeoutMs) != WAIT_OBJECT_0) return false;
  GetExitCodeProcess(info_.hProcess, &exitCode_);
  return true;
}

std::string WindowText(HWND hwnd) {
  char buf[1024];
  int n = GetWindowTextA(hwnd, buf, sizeof buf);
  return std::string(buf, n > 0 ? n : 0);
}

std::string ClassName(HWND hwnd) {
  char buf[256];
  int n = GetClassNameA(hwnd, buf, sizeof buf);
  return std::string(buf, n > 0 ? n : 0);
}

std::vector<std::string> ChildTexts(HWND hwnd) {
  std::vector<std::string> texts;
  EnumChildWindows(hwnd, CollectChildText, reinterpret_cast<LPARAM>(&texts));
  return texts;
}

}  // namespace zbtest
