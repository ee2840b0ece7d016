// Real input for the window tests: the mouse and the keys go through the system's input queue
// (SendInput), as a user's hand would send them, so activation, focus, capture and tooltips
// follow their own rules and no handler is called by the test. Other windows take the
// activation as another program or a message box would. Tests that use these read the focus
// and the active window: they run alone (SERIAL), since another test's window would take them.
#pragma once
#include <windows.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace zbtest {

// Moves the mouse pointer to a point of the screen.
void MouseMoveTo(POINT screen);
// Moves there, presses and releases the left (or right) button.
void MouseClickAt(POINT screen, bool right = false);
// Moves there and presses (or releases) the left (or right) button alone: a drag is a press,
// moves with the button held, and a release.
void MouseButtonAt(POINT screen, bool down, bool right = false);
// A key pressed and released (virtual-key code), with Shift, Ctrl or Alt held when asked.
void PressKey(WORD vk, bool shift = false, bool control = false, bool alt = false);
// Letters, digits and spaces typed one key after another.
void TypeText(const std::string& text);

// The centre of a window on the screen, and a point on the caption of a top-level window.
POINT CentreOf(HWND wnd);
POINT CaptionPointOf(HWND topLevel);

// Handles this thread's messages (each first through the filter, the framework's
// PreTranslateMessage route, when given) until done() holds or the time is up; false on the
// time-out. PumpFor handles them for the whole time.
using MessageFilter = std::function<bool(MSG*)>;
bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs,
               const MessageFilter& filter = nullptr);
void PumpFor(DWORD ms, const MessageFilter& filter = nullptr);

// What shows on the screen: this thread's tooltip controls that are visible, and a popup menu
// of this process that is visible (null when none; callable from any thread).
std::vector<HWND> ShownTips();
HWND ShownPopupMenu();

// A top-level window of a thread of its own, as another program's window is to the window
// under test: it has its own input queue, so clicking it takes the activation (and the focus)
// away from this thread's windows.
class OtherProgramWindow {
 public:
  explicit OtherProgramWindow(RECT where);
  ~OtherProgramWindow();
  OtherProgramWindow(const OtherProgramWindow&) = delete;
  OtherProgramWindow& operator=(const OtherProgramWindow&) = delete;
  HWND Handle() const { return m_hwnd; }

 private:
  std::thread m_thread;
  HWND m_hwnd = nullptr;
};

// Answers the next message box of this process with the Enter key once the box is the active
// window, as a user would; from a thread of its own, since the box's loop holds the caller.
class MessageBoxAnswerer {
 public:
  MessageBoxAnswerer();
  ~MessageBoxAnswerer();
  MessageBoxAnswerer(const MessageBoxAnswerer&) = delete;
  MessageBoxAnswerer& operator=(const MessageBoxAnswerer&) = delete;
  // True once a box was seen active and answered.
  bool Answered() const { return m_answered; }

 private:
  std::thread m_thread;
  std::atomic<bool> m_answered{false};
  std::atomic<bool> m_stop{false};
};

}  // namespace zbtest
