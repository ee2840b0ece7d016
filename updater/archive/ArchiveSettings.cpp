// The archive layer's settings and answers: events with their default answers, the folder for
// temporary archives, the password of encrypted members and the drives.
#include <windows.h>

#include <cstdlib>
#include <cstring>

#include "foundation/codec/Crusher.h"
#include "framework/app/AfxResource.h"
#include "resources/resource.h"
#include "updater/archive/ArchiveFiles.h"
#include "updater/archive/ArchiveLayer.h"
#include "updater/archive/ArchiveState.h"

namespace {

// g_drive starts at the built-in drive, and SetArchiveDrive(nullptr) returns it there, so
// CurrentArchiveDrive never dereferences null.
ArchiveDrive g_systemDrive;
ArchiveDrive* g_drive = &g_systemDrive;
// Empty means no temporary folder has been set. Once set, it always ends in a backslash or a
// colon.
std::string g_tempFolder;

int SystemPrompt(const char* text, const char* caption, unsigned type) {
  return ::MessageBoxA(nullptr, text, caption, type);
}
// Used by NotifyArchive for the diskette prompts only when no event callback is set;
// SetArchivePrompt(nullptr) restores the message box.
ArchivePromptProc g_prompt = SystemPrompt;

// Drains every pending message for this thread, so its windows keep responding during long archive
// work. It returns as soon as the queue is empty.
void PumpMessages() {
  MSG msg;
  while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    ::TranslateMessage(&msg);
    ::DispatchMessageA(&msg);
  }
}

}  // namespace

namespace archive_layer {

const std::string& TempFolder() {
  return g_tempFolder;
}

// Null when there is no archive state or no password has been set; ExtractMember treats null as
// having no password.
const char* Password() {
  CrusherArchiveState* a = CrusherGetArchiveState();
  return a && a->password ? a->password : nullptr;
}

}  // namespace archive_layer

// Only drive-letter paths can count as removable. A network path fails the full[1] == ':' test,
// and the root is built as, for example, "D:\".
bool ArchiveDrive::IsRemovable(const std::string& path) {
  char full[MAX_PATH];
  if (!GetFullPathNameA(path.c_str(), MAX_PATH, full, nullptr)) return false;
  char root[4] = {full[0], ':', '\\', 0};
  return full[1] == ':' && GetDriveTypeA(root) == DRIVE_REMOVABLE;
}

int64_t ArchiveDrive::FreeBytes(const std::string& folder) {
  return FreeBytesAt(folder);
}

namespace {
// "C:\" of a drive path, "\\server\share\" of a network path, empty when neither.
std::string RootOf(const std::string& path) {
  // A full path of MAX_PATH characters or more does not fit the buffer, so it gets no root.
  char full[MAX_PATH];
  DWORD length = GetFullPathNameA(path.c_str(), MAX_PATH, full, nullptr);
  if (!length || length >= MAX_PATH) return std::string();
  // The path is lowered so that SameDrive compares roots case-insensitively.
  std::string f = archive_layer::Lower(full);
  if (f.size() >= 2 && f[1] == ':') return f.substr(0, 2) + "\\";
  if (f.compare(0, 2, "\\\\") != 0) return std::string();
  size_t server = f.find('\\', 2);
  size_t share = server == std::string::npos ? server : f.find('\\', server + 1);
  // For example, "\\srv\share\dir\f" gives "\\srv\share\", and "\\srv" alone, with no share, gives
  // "\\srv\".
  return share == std::string::npos ? f + "\\" : f.substr(0, share + 1);
}
}  // namespace

bool ArchiveDrive::SameDrive(const std::string& a, const std::string& b) {
  std::string root = RootOf(a);
  // Two paths that both have no root count as different drives.
  return !root.empty() && root == RootOf(b);
}

void SetArchiveDrive(ArchiveDrive* drive) {
  g_drive = drive ? drive : &g_systemDrive;
}

ArchiveDrive& CurrentArchiveDrive() {
  return *g_drive;
}

void SetArchivePrompt(ArchivePromptProc prompt) {
  g_prompt = prompt ? prompt : SystemPrompt;
}

int NotifyArchive(const char* context, int code, int64_t number) {
  // A set event callback takes every code, and its answer is returned as given.
  if (archive_layer::EventCallback()) return archive_layer::EventCallback()(code, number, context);
  switch (code) {
    case 1:
    case 3:
    case 43:
    case 50:
      PumpMessages();
      return 0;
    case ARCHIVE_EVENT_NEW_DISKETTE:
      g_prompt(AfxLoadString(IDS_ARCHIVE_NEW_DISKETTE).c_str(),
               AfxLoadString(IDS_ARCHIVE_DISKETTE).c_str(), MB_OK | MB_ICONINFORMATION);
      return 0;
    case ARCHIVE_EVENT_DISKETTE: {
      char text[256];
      std::snprintf(text, sizeof text, AfxLoadString(IDS_ARCHIVE_INSERT_DISKETTE).c_str(),
                    static_cast<int>(number));
      int answer = g_prompt(text, AfxLoadString(IDS_ARCHIVE_DISKETTE).c_str(),
                            MB_OKCANCEL | MB_ICONQUESTION);
      // Cancel becomes kArchiveGiveUp, which ends the diskette-reading loops; OK continues.
      return answer == IDCANCEL ? kArchiveGiveUp : 0;
    }
    default:
      return 0;
  }
}

int SetArchiveTempFolder(const char* folder) {
  // An earlier folder is refused before the argument is checked; ResetArchiveSettings must clear
  // it first.
  if (!g_tempFolder.empty()) return ARQ_ALREADY_OPEN;
  if (!folder || !*folder) return ARQ_BAD_ARGUMENT;
  std::string f = folder;
  // For example, "C:\Temp" becomes "C:\Temp\", while "C:" is left as it is.
  if (f.back() != '\\' && f.back() != ':') f += '\\';
  // The folder must take a file: one is made and deleted there now.
  std::string probe = MakeTempName(f, "CX");
  HANDLE h = probe.empty() ? INVALID_HANDLE_VALUE
                           : CreateFileA(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                         FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return ARQ_BAD_FILE;
  CloseHandle(h);
  // If the probe file cannot be removed, the folder is refused and the setting stays empty.
  if (!DeleteFileA(probe.c_str())) return ARQ_BAD_FILE;
  g_tempFolder = f;
  return 0;
}

int SetArchivePassword(const char* password) {
  if (!password) return ARQ_BAD_ARGUMENT;
  CrusherArchiveState* a = CrusherGetArchiveState();
  if (!a) return ARQ_NO_MEMORY;
  // The copy uses malloc so the free calls here and in ResetArchiveSettings match it. The old
  // password is freed only after the copy succeeds, so a failure keeps it.
  char* copy = static_cast<char*>(std::malloc(std::strlen(password) + 1));
  if (!copy) return ARQ_NO_MEMORY;
  std::strcpy(copy, password);
  std::free(a->password);
  a->password = copy;
  return 0;
}

// Clearing the folder lets SetArchiveTempFolder succeed again, and the null password makes
// Password() return null.
void ResetArchiveSettings() {
  g_tempFolder.clear();
  CrusherArchiveState* a = CrusherGetArchiveState();
  if (a) {
    std::free(a->password);
    a->password = nullptr;
  }
}
