/*
 * Implements the user tool: copying and archiving its six fields, starting its program with name
 * replacements and an optional wait that keeps the thread's messages running, and handling whole
 * tool lists. LoadTools fills a list from the tools file, SaveTools writes it back, AppendToMenu
 * shows it with consecutive command ids, and FreeTools deletes the objects the list owns.
 * StopWaiting bumps a shared counter that each running wait compares with the value it captured
 * when it began.
 */
#include "toolkit/usertools/WgUserTool.h"

#include <atomic>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "framework/files/Archive.h"
#include "framework/exceptions/ArchiveException.h"
#include "framework/files/File.h"
#include "framework/exceptions/Exception.h"
#include "framework/exceptions/FileException.h"
#include "framework/collections/StringArray.h"
#include "framework/threads/WinThread.h"
#include "framework/gdi/Menu.h"

IMPLEMENT_SERIAL(CWgUserTool, CObject, 1)

namespace {
constexpr DWORD kWaitStep = 200;  // ms between looks at the running program
// Counts the calls of StopWaiting: a wait that sees it change gives up.
std::atomic<unsigned> g_stopWaiting{0};
constexpr int kFileBuffer = 4096;
}  // namespace

// The copy constructor relies on this, so a field added to the class must be copied here as well.
CWgUserTool& CWgUserTool::operator=(const CWgUserTool& other) {
  if (this != &other) {
    m_bWait = other.m_bWait;
    m_strMenuText = other.m_strMenuText;
    m_strCommand = other.m_strCommand;
    m_strArguments = other.m_strArguments;
    m_strInitialDir = other.m_strInitialDir;
    m_nShowCmd = other.m_nShowCmd;
  }
  return *this;
}

void CWgUserTool::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << m_bWait << m_strMenuText << m_strCommand << m_strArguments << m_strInitialDir
       << m_nShowCmd;
  } else {
    // The load order must match the store order above; any other order reads old files into the
    // wrong fields.
    ar >> m_bWait >> m_strMenuText >> m_strCommand >> m_strArguments >> m_strInitialDir >>
        m_nShowCmd;
  }
}

int ReplaceText(CString& str, LPCSTR lpszFind, LPCSTR lpszReplace, UINT nFlags) {
  if (!lpszFind || !*lpszFind || !lpszReplace) return -1;
  std::string text(static_cast<LPCSTR>(str));
  std::string find(lpszFind);
  // A text shorter than the find text cannot match, so str is left untouched.
  if (text.size() < find.size()) return 0;
  std::string hay = text, needle = find;
  // Upper-casing keeps each copy's length, so positions found in hay also slice text, and the
  // replaced result keeps its original case.
  if (nFlags & TK_REPLACE_NOCASE) {
    ::CharUpperBuffA(hay.data(), static_cast<DWORD>(hay.size()));
    ::CharUpperBuffA(needle.data(), static_cast<DWORD>(needle.size()));
  }
  std::string out;
  int count = 0;
  size_t pos = 0;
  // Example: "a%Fa%F" with "%F" → "x" hits at 1 and 4, giving "axax" and a count of 2. Matches
  // never overlap: "aaa" with "aa" hits once.
  for (size_t hit; (hit = hay.find(needle, pos)) != std::string::npos; pos = hit + needle.size()) {
    out.append(text, pos, hit - pos);
    out.append(lpszReplace);
    ++count;
  }
  if (count == 0) return 0;
  out.append(text, pos, std::string::npos);
  str = out.c_str();
  return count;
}

BOOL CWgUserTool::Execute(const CStringArray* pReplacements, DWORD* pnError) const {
  CString command = m_strCommand, arguments = m_strArguments, folder = m_strInitialDir;
  if (pReplacements) {
    for (INT_PTR i = 0; i < pReplacements->GetSize(); ++i) {
      const CString& entry = pReplacements->GetAt(i);
      int eq = entry.Find('=');
      // Entries with no '=' or an empty name are skipped.
      if (eq <= 0) continue;
      CString name = entry.Left(eq), value = entry.Mid(eq + 1);
      if (value.IsEmpty()) continue;
      // Entries apply in list order and are case-sensitive, so a later name is also replaced
      // inside values that earlier entries inserted.
      ReplaceText(command, name, value);
      ReplaceText(arguments, name, value);
      ReplaceText(folder, name, value);
    }
  }
  CString line = command;
  if (!arguments.IsEmpty()) line += " " + arguments;

  char previous[MAX_PATH + 2] = "";
  BOOL changed = FALSE;
  if (!folder.IsEmpty()) {
    DWORD n = ::GetCurrentDirectoryA(MAX_PATH, previous);
    // A result of MAX_PATH or more is the size the path needs, so the directory is neither saved
    // nor changed.
    if (n > 0 && n < MAX_PATH) {
      if (previous[n - 1] != '\\' && n < MAX_PATH - 1) lstrcatA(previous, "\\");
      // The current directory is part of the search for a command without a path, so such a
      // command is also looked for in the tool's folder.
      changed = ::SetCurrentDirectoryA(folder);
    }
  }

  STARTUPINFOA si{};
  si.cb = sizeof si;
  si.dwFlags = STARTF_USESHOWWINDOW;
  si.wShowWindow = static_cast<WORD>(m_nShowCmd);
  PROCESS_INFORMATION pi{};
  // CreateProcessA may write into the command line, so it gets a writable copy.
  std::string buffer(static_cast<LPCSTR>(line));
  BOOL ok = ::CreateProcessA(nullptr, buffer.data(), nullptr, nullptr, FALSE, 0, nullptr,
                             folder.IsEmpty() ? nullptr : static_cast<LPCSTR>(folder), &si, &pi);
  DWORD error = ok ? 0 : ::GetLastError();
  if (ok) {
    ::CloseHandle(pi.hThread);
    if (m_bWait) {
      // The user interface stays alive while the program runs: its messages go on as in the
      // main loop, pre-translation and idle work included.
      CWinThread* thread = AfxGetThread();
      // Only StopWaiting calls made after this point end this wait.
      const unsigned stopAt = g_stopWaiting.load();
      for (;;) {
        DWORD r = ::WaitForSingleObject(pi.hProcess, kWaitStep);
        if (r == WAIT_OBJECT_0) break;
        if (r != WAIT_TIMEOUT) {
          // Any other wait result has no system error of its own.
          error = r == WAIT_FAILED ? ::GetLastError() : ERROR_GEN_FAILURE;
          ok = FALSE;
          break;
        }
        MSG msg;
        bool quit = false;
        while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
          if (msg.message == WM_QUIT) {
            // Leave the quit to the main loop, which ends the program as asked.
            ::PostQuitMessage(static_cast<int>(msg.wParam));
            quit = true;
            break;
          }
          if (!AfxPreTranslateMessage(&msg)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
          }
          // Idle work runs after each message, with counts 0 and then 1.
          if (thread) {
            thread->OnIdle(0);
            thread->OnIdle(1);
          }
        }
        // On quit or stop, the handle is closed and ok stays TRUE, although the program may still
        // be running.
        if (quit || g_stopWaiting.load() != stopAt) break;
      }
    }
    ::CloseHandle(pi.hProcess);
  }
  // The directory is restored only if this call changed it.
  if (changed) ::SetCurrentDirectoryA(previous);
  if (pnError) *pnError = error;
  return ok;
}

void CWgUserTool::StopWaiting() { ++g_stopWaiting; }

BOOL CWgUserTool::LoadTools(LPCSTR lpszPath, CObArray& tools, BOOL* pbDamaged) {
  if (pbDamaged) *pbDamaged = FALSE;
  CFileStatus status;
  // A null path or a missing file leaves the list unchanged and reports no damage.
  if (!lpszPath || !CFile::GetStatus(lpszPath, status)) return FALSE;
  // An empty file holds no tools, as no file does: nothing there is damaged.
  if (status.m_size == 0) return FALSE;
  INT_PTR before = tools.GetSize();
  CFile file;
  if (!file.Open(lpszPath, CFile::modeRead | CFile::shareDenyNone)) {
    if (pbDamaged) *pbDamaged = TRUE;
    return FALSE;
  }
  BOOL damaged = FALSE;
  // The archive answers a back-reference with the object it read before: one tool in the list
  // twice would be deleted twice. Tools past the menu's count are kept aside until the end, so
  // that a reference to one of them never finds it already freed.
  std::unordered_set<CObject*> seen;
  // Tools already in the list count as seen, so a back-reference to one of them is not added
  // again.
  for (INT_PTR i = 0; i < tools.GetSize(); ++i) seen.insert(tools.GetAt(i));
  std::vector<std::unique_ptr<CObject>> surplus;
  try {
    CArchive ar(&file, CArchive::load, kFileBuffer);
    // The count is the one SaveTools writes before its objects.
    for (DWORD_PTR n = ar.ReadCount(); n > 0; --n) {
      CObject* object = ar.ReadObject(RUNTIME_CLASS(CWgUserTool));
      if (!object) continue;  // a null entry has nothing to run
      if (!seen.insert(object).second) {
        damaged = TRUE;
        continue;
      }
      // The limit counts tools that were in the list before the call too.
      if (tools.GetSize() >= kMaxTools) {
        // More than the menu has commands for: the rest would never run.
        surplus.emplace_back(object);
        damaged = TRUE;
        continue;
      }
      tools.Add(object);
    }
  } catch (const CException&) {
    damaged = TRUE;
  }
  if (pbDamaged) *pbDamaged = damaged;
  return tools.GetSize() > before;
}

BOOL CWgUserTool::SaveTools(LPCSTR lpszPath, const CObArray& tools) {
  if (!lpszPath || !*lpszPath) return FALSE;
  CString temp = CString(lpszPath) + ".tmp";
  try {
    CFile file(temp, CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive);
    CArchive ar(&file, CArchive::store, kFileBuffer);
    ar.WriteCount(static_cast<DWORD_PTR>(tools.GetSize()));
    for (INT_PTR i = 0; i < tools.GetSize(); ++i) ar.WriteObject(tools.GetAt(i));
    // The archive and file are closed inside the try, so a failing final write is caught and the
    // temporary file removed.
    ar.Close();
    file.Close();
  } catch (const CException&) {
    ::DeleteFileA(temp);
    return FALSE;
  }
  // The target is replaced only after the whole list has been written.
  if (!::MoveFileExA(temp, lpszPath, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    ::DeleteFileA(temp);
    return FALSE;
  }
  return TRUE;
}

BOOL CWgUserTool::AppendToMenu(CMenu* pMenu, int nFirstId, const CObArray& tools) {
  if (!pMenu || !pMenu->GetSafeHmenu() || nFirstId <= 0) return FALSE;
  HMENU menu = pMenu->GetSafeHmenu();
  int count = ::GetMenuItemCount(menu);
  for (int i = 0; i < count; ++i) {
    if (::GetMenuItemID(menu, i) == static_cast<UINT>(nFirstId)) {
      while (::GetMenuItemCount(menu) > i) ::DeleteMenu(menu, i, MF_BYPOSITION);
      break;
    }
  }
  auto lastIsSeparator = [menu]() {
    int n = ::GetMenuItemCount(menu);
    if (n <= 0) return false;
    MENUITEMINFOA mii{};
    mii.cbSize = sizeof mii;
    mii.fMask = MIIM_FTYPE;
    return ::GetMenuItemInfoA(menu, n - 1, TRUE, &mii) && (mii.fType & MFT_SEPARATOR);
  };
  int appended = 0;
  if (tools.GetSize() > 0) {
    if (!lastIsSeparator()) ::AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    for (INT_PTR i = 0; i < tools.GetSize(); ++i) {
      const CWgUserTool* tool = static_cast<const CWgUserTool*>(tools.GetAt(i));
      // Each id is nFirstId plus the tool's index, so a null entry leaves a gap instead of
      // shifting the ids of later tools.
      if (tool && ::AppendMenuA(menu, MF_STRING, nFirstId + i, tool->m_strMenuText)) ++appended;
    }
  } else if (lastIsSeparator()) {
    ::DeleteMenu(menu, ::GetMenuItemCount(menu) - 1, MF_BYPOSITION);
  }
  return appended == tools.GetSize();
}

void CWgUserTool::FreeTools(CObArray& tools) {
  // Each object is deleted once only if it appears once in the list, which LoadTools keeps true.
  for (INT_PTR i = 0; i < tools.GetSize(); ++i) delete tools.GetAt(i);
  tools.RemoveAll();
}
