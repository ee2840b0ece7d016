// The user's hand on the system's file box and its questions, for tests that run the box for
// real: steps run from a timer of this thread while the box's own loop holds it, one after the
// other, each waiting until its window is there. Whatever is still open when the time is up is
// cancelled, so that a step that never comes fails the test instead of hanging it.
#pragma once
#include <windows.h>

#include <commdlg.h>
#include <dlgs.h>

#include <functional>
#include <string>
#include <vector>

namespace fwtest {

class FileBoxHand {
 public:
  using Step = std::function<bool()>;  // true once it has acted

  explicit FileBoxHand(std::vector<Step> steps, DWORD timeoutMs = 20000)
      : m_steps(std::move(steps)), m_deadline(::GetTickCount() + timeoutMs) {
    s_current = this;
    m_timer = ::SetTimer(nullptr, 0, 100, Tick);
  }
  ~FileBoxHand() {
    ::KillTimer(nullptr, m_timer);
    s_current = nullptr;
  }
  FileBoxHand(const FileBoxHand&) = delete;
  FileBoxHand& operator=(const FileBoxHand&) = delete;

  // Every step acted before the time was up.
  bool Done() const { return m_next == m_steps.size() && !m_timedOut; }

  // The visible file box of this thread: a dialog with the file name field.
  static HWND FileBox() { return Find(true); }
  // A question of this thread's over the file box ("... already exists. Replace it?").
  static HWND Question() { return Find(false); }

  static Step TypeNameAndOk(const std::string& name) {
    return [name] {
      HWND box = FileBox();
      if (!box) return false;
      // The name field is a combo box in the Explorer-style box, an edit in the older one.
      if (!::SetDlgItemTextA(box, cmb13, name.c_str())) ::SetDlgItemTextA(box, edt1, name.c_str());
      ::PostMessageA(box, WM_COMMAND, IDOK, 0);
      return true;
    };
  }
  static Step Ok() {
    return [] {
      HWND box = FileBox();
      if (box) ::PostMessageA(box, WM_COMMAND, IDOK, 0);
      return box != nullptr;
    };
  }
  static Step AnswerYes() {
    return [] {
      HWND question = Question();
      if (question) ::PostMessageA(question, WM_COMMAND, IDYES, 0);
      return question != nullptr;
    };
  }
  static Step Cancel() {
    return [] {
      HWND box = FileBox();
      if (box) ::PostMessageA(box, WM_COMMAND, IDCANCEL, 0);
      return box != nullptr;
    };
  }

 private:
  static HWND Find(bool fileBox) {
    struct Search {
      bool fileBox;
      HWND found;
    } search{fileBox, nullptr};
    ::EnumThreadWindows(
        ::GetCurrentThreadId(),
        [](HWND w, LPARAM p) -> BOOL {
          auto* s = reinterpret_cast<Search*>(p);
          char cls[16] = {};
          ::GetClassNameA(w, cls, sizeof cls);
          if (!::IsWindowVisible(w) || lstrcmpA(cls, "#32770") != 0) return TRUE;
          const bool named = ::GetDlgItem(w, cmb13) || ::GetDlgItem(w, edt1);
          const bool question = ::GetDlgItem(w, IDYES) != nullptr;
          if (s->fileBox ? named : (question && !named)) s->found = w;
          return s->found ? FALSE : TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
  }

  static VOID CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
    FileBoxHand* hand = s_current;
    if (!hand) return;
    if (::GetTickCount() > hand->m_deadline) {
      hand->m_timedOut = true;
      if (HWND question = Question()) ::PostMessageA(question, WM_COMMAND, IDNO, 0);
      if (HWND box = FileBox()) ::PostMessageA(box, WM_COMMAND, IDCANCEL, 0);
      return;
    }
    // One step a tick: the box takes in each before the next comes.
    if (hand->m_next < hand->m_steps.size() && hand->m_steps[hand->m_next]()) ++hand->m_next;
  }

  static inline FileBoxHand* s_current = nullptr;
  std::vector<Step> m_steps;
  size_t m_next = 0;
  DWORD m_deadline;
  bool m_timedOut = false;
  UINT_PTR m_timer = 0;
};

}  // namespace fwtest
