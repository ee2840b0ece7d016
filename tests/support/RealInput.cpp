#include "tests/support/RealInput.h"

#include <commctrl.h>

#include <atomic>
#include <cctype>

namespace zbtest {

namespace {

void Send(INPUT* inputs, UINT count) { ::SendInput(count, inputs, sizeof(INPUT)); }

INPUT MouseInput(DWORD flags, POINT screen) {
  INPUT in = {};
  in.type = INPUT_MOUSE;
  // Absolute positions are in 0..65535 over the primary screen.
  const int cx = ::GetSystemMetrics(SM_CXSCREEN), cy = ::GetSystemMetrics(SM_CYSCREEN);
  in.mi.dx = static_cast<LONG>((screen.x * 65535LL + cx / 2) / (cx - 1));
  in.mi.dy = static_cast<LONG>((screen.y * 65535LL + cy / 2) / (cy - 1));
  in.mi.dwFlags = flags | MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_MOVE;
  return in;
}

// The keys of the cursor block beside the letters, which the keyboard sends as extended keys
// (without the flag they would be the number pad's).
bool IsExtendedKey(WORD vk) {
  switch (vk) {
    case VK_INSERT: case VK_DELETE: case VK_HOME: case VK_END: case VK_PRIOR: case VK_NEXT:
    case VK_LEFT: case VK_RIGHT: case VK_UP: case VK_DOWN:
      return true;
    default:
      return false;
  }
}

INPUT KeyInput(WORD vk, bool up) {
  INPUT in = {};
  in.type = INPUT_KEYBOARD;
  in.ki.wVk = vk;
  in.ki.wScan = static_cast<WORD>(::MapVirtualKeyA(vk, MAPVK_VK_TO_VSC));
  in.ki.dwFlags = (up ? KEYEVENTF_KEYUP : 0) | (IsExtendedKey(vk) ? KEYEVENTF_EXTENDEDKEY : 0);
  return in;
}

LRESULT CALLBACK OtherWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DESTROY) ::PostQuitMessage(0);
  return ::DefWindowProcA(hwnd, message, wParam, lParam);
}

}  // namespace

void MouseMoveTo(POINT screen) {
  INPUT in = MouseInput(0, screen);
  Send(&in, 1);
}

void MouseClickAt(POINT screen, bool right) {
  INPUT in[3] = {MouseInput(0, screen),
                 MouseInput(right ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_LEFTDOWN, screen),
                 MouseInput(right ? MOUSEEVENTF_RIGHTUP : MOUSEEVENTF_LEFTUP, screen)};
  Send(in, 3);
}

void MouseButtonAt(POINT screen, bool down, bool right) {
  DWORD button = right ? (down ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_RIGHTUP)
                       : (down ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP);
  INPUT in[2] = {MouseInput(0, screen), MouseInput(button, screen)};
  Send(in, 2);
}

void PressKey(WORD vk, bool shift, bool control, bool alt) {
  INPUT in[8] = {};
  UINT n = 0;
  if (alt) in[n++] = KeyInput(VK_MENU, false);
  if (control) in[n++] = KeyInput(VK_CONTROL, false);
  if (shift) in[n++] = KeyInput(VK_SHIFT, false);
  in[n++] = KeyInput(vk, false);
  in[n++] = KeyInput(vk, true);
  if (shift) in[n++] = KeyInput(VK_SHIFT, true);
  if (control) in[n++] = KeyInput(VK_CONTROL, true);
  if (alt) in[n++] = KeyInput(VK_MENU, true);
  Send(in, n);
}

void TypeText(const std::string& text) {
  for (char c : text) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (std::isalpha(u))
      PressKey(static_cast<WORD>(std::toupper(u)), std::isupper(u) != 0);
    else
      PressKey(static_cast<WORD>(u));  // digits and the space are their own key codes
  }
}

POINT CentreOf(HWND wnd) {
  RECT r = {};
  ::GetWindowRect(wnd, &r);
  return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

POINT CaptionPointOf(HWND topLevel) {
  RECT r = {};
  ::GetWindowRect(topLevel, &r);
  const int frame = ::GetSystemMetrics(SM_CYFRAME) + ::GetSystemMetrics(SM_CXPADDEDBORDER);
  return {(r.left + r.right) / 2, r.top + frame + ::GetSystemMetrics(SM_CYCAPTION) / 2};
}

bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs, const MessageFilter& filter) {
  const DWORD start = ::GetTickCount();
  for (;;) {
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (filter && filter(&msg)) continue;
      ::TranslateMessage(&msg);
      ::DispatchMessageA(&msg);
    }
    if (done && done()) return true;
    if (::GetTickCount() - start >= timeoutMs) return false;
    ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
  }
}

void PumpFor(DWORD ms, const MessageFilter& filter) { PumpUntil(nullptr, ms, filter); }

OtherProgramWindow::OtherProgramWindow(RECT where) {
  std::atomic<HWND> made{nullptr};
  std::atomic<bool> ready{false};
  m_thread = std::thread([&made, &ready, where] {
    WNDCLASSA wc = {};
    wc.lpfnWndProc = OtherWindowProc;
    wc.hInstance = ::GetModuleHandleA(nullptr);
    wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = "ZBTestOtherProgram";
    ::RegisterClassA(&wc);  // fails harmlessly when a window before this one registered it
    HWND hwnd = ::CreateWindowExA(0, wc.lpszClassName, "Another program",
                                  WS_OVERLAPPEDWINDOW | WS_VISIBLE, where.left, where.top,
                                  where.right - where.left, where.bottom - where.top, nullptr,
                                  nullptr, wc.hInstance, nullptr);
    made = hwnd;
    ready = true;
    if (!hwnd) return;
    MSG msg;
    while (::GetMessageA(&msg, nullptr, 0, 0) > 0) {
      ::TranslateMessage(&msg);
      ::DispatchMessageA(&msg);
    }
  });
  while (!ready) ::Sleep(5);
  m_hwnd = made;
}

OtherProgramWindow::~OtherProgramWindow() {
  if (m_hwnd) ::PostMessageA(m_hwnd, WM_CLOSE, 0, 0);
  if (m_thread.joinable()) m_thread.join();
}

MessageBoxAnswerer::MessageBoxAnswerer() {
  m_thread = std::thread([this] {
    const DWORD start = ::GetTickCount();
    while (!m_stop && ::GetTickCount() - start < 20000) {
      HWND active = ::GetForegroundWindow();
      DWORD pid = 0;
      ::GetWindowThreadProcessId(active, &pid);
      char cls[16] = {};
      if (active) ::GetClassNameA(active, cls, sizeof cls);
      if (pid == ::GetCurrentProcessId() && std::string(cls) == "#32770" &&
          ::IsWindowVisible(active)) {
        ::Sleep(100);  // as a reader would: the box has drawn and waits for the key
        // Noted before the key goes: the box may end, and the test ask, before this thread
        // runs again on a busy machine.
        m_answered = true;
        PressKey(VK_RETURN);
        return;
      }
      ::Sleep(20);
    }
  });
}

MessageBoxAnswerer::~MessageBoxAnswerer() {
  m_stop = true;
  if (m_thread.joinable()) m_thread.join();
}

std::vector<HWND> ShownTips() {
  std::vector<HWND> tips;
  ::EnumThreadWindows(
      ::GetCurrentThreadId(),
      [](HWND wnd, LPARAM out) -> BOOL {
        char cls[64] = {};
        ::GetClassNameA(wnd, cls, sizeof cls);
        if (std::string(cls) == TOOLTIPS_CLASSA && ::IsWindowVisible(wnd))
          reinterpret_cast<std::vector<HWND>*>(out)->push_back(wnd);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&tips));
  return tips;
}

HWND ShownPopupMenu() {
  HWND menu = nullptr;
  while ((menu = ::FindWindowExA(nullptr, menu, "#32768", nullptr)) != nullptr) {
    DWORD owner = 0;
    ::GetWindowThreadProcessId(menu, &owner);
    if (owner == ::GetCurrentProcessId() && ::IsWindowVisible(menu)) return menu;
  }
  return nullptr;
}

}  // namespace zbtest
