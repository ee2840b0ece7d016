#include "updater/update/UpdateWorker.h"

#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "foundation/codec/Crusher.h"
#include "updater/archive/ArchiveFiles.h"
#include "updater/archive/ArchiveLayer.h"
#include "updater/update/NQServer.h"
#include "updater/update/UpdateIds.h"

namespace {

// Whether the file fetched reads as a list of files at all (see UpdateCatalog::readable); one
// that cannot be opened is left to the reading step to tell.
bool IsCatalogueText(const std::string& path) {
  HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return true;
  std::string text(UpdateCatalog::kMaxCatalogueBytes, '\0');
  DWORD got = 0;
  bool read = ReadFile(file, text.data(), static_cast<DWORD>(text.size()), &got, nullptr);
  CloseHandle(file);
  if (!read) return true;
  text.resize(got);
  return ParseUpdateCatalog(text).readable;
}

}  // namespace

CUpdateWorker::CUpdateWorker(const UpdateSettings& settings, ServerStore& servers, UpdateUi& ui)
    : m_settings(settings), m_servers(servers), m_ui(ui) {}

void CUpdateWorker::Run() {
  m_failed = false;
  RemoveLeftovers();
  m_ui.PostStatus(IDS_UPD_FETCHING);
  if (FetchCatalogue()) {
    if (!m_cancel) RunAfterCatalogue();
  } else {
    TellCatalogueFailure();
  }
  // A catalogue fetched just before a cancel was never read.
  DeleteFileA((m_settings.programFolder + "versions.ini").c_str());
  // The staging folder goes when nothing is kept in it.
  RemoveDirectoryA(StagingFolder().c_str());
  m_ui.PostStatus(IDS_UPD_READY);
  m_ui.Finish(m_failed);
}

void CUpdateWorker::RunAfterCatalogue() {
  m_ui.PostStatus(IDS_UPD_READING);
  if (!ReadCatalogue()) {
    // A list that could not be read ends as one that could not be fetched: with its reason,
    // never with "Done." as if nothing newer were there.
    TellCatalogueFailure();
    FreeCatalogue();
    return;
  }
  // A file the catalogue lists but this run will not fetch is named before anything else is
  // asked, so the user never takes the end of the run for a whole update.
  if (!m_cancel && !m_refused.empty()) TellFailure([this] { m_ui.ShowRefused(m_refused); });
  bool deleteArchives = false;
  if (!m_cancel && SelectUpdates() && m_ui.ConfirmUpdates(m_table, m_selected)) {
    m_ui.PostStatus(IDS_UPD_DOWNLOADING);
    if (m_cancel) {
      // Nothing fetched yet.
    } else if (!DownloadArchives()) {
      TellDownloadFailure();
    } else {
      m_ui.PostStatus(IDS_UPD_TESTING);
      // Every archive is tested before the first file is replaced, and a cancel up to the
      // install step installs nothing.
      bool sound = !m_cancel && TestArchives();
      if (sound && !m_cancel) {
        m_ui.PostStatus(IDS_UPD_INSTALLING);
        bool installed = InstallArchives();
        // A failed install keeps the archives for another try.
        if (installed) {
          m_ui.StopAnimation();
          m_ui.ShowMessage(IDS_UPD_INSTALLED);
        } else {
          TellFailure([this] { m_ui.ShowMessage(IDS_UPD_INSTALL_FAILED); });
        }
        deleteArchives = installed;
      } else if (!m_cancel) {
        TellFailure([this] { m_ui.ShowMessage(IDS_UPD_TEST_FAILED); });
      }
      if (m_cancel) deleteArchives = true;
    }
  }
  if (deleteArchives) {
    m_ui.StopAnimation();
    DeleteArchives();
  }
  m_ui.SetStatusOnly(IDS_UPD_DONE);
  Sleep(m_settings.finalPauseMs);
  FreeCatalogue();
}

void CUpdateWorker::TellFailure(const std::function<void()>& box) {
  m_failed = true;
  m_ui.StopAnimation();
  box();
}

void CUpdateWorker::TellCatalogueFailure() {
  if (m_cancel) return;
  TellFailure([this] { m_ui.ShowCatalogueFailure(m_tried); });
}

void CUpdateWorker::TellDownloadFailure() {
  if (m_cancel) return;
  TellFailure([this] { m_ui.ShowDownloadFailure(m_downloadFailure); });
}

void CUpdateWorker::FreeCatalogue() {
  m_table.clear();
  m_selected.clear();
  m_refused.clear();
}

// ---- catalogue ----

void CUpdateWorker::ApplyServerProxy(NQServer& server) const {
  if (m_settings.proxy.IsValid())
    server.SetTunnelProxy(m_settings.proxy, m_settings.proxyUser, m_settings.proxyPassword);
}

void CUpdateWorker::PrepareServer(NQServer& server) const {
  ApplyServerProxy(server);
  server.SetCallback(
      [](CSock* sock, int, uintptr_t, uintptr_t user) {
        // The cancel flag ends every wait of the socket.
        (void)sock;
        return !reinterpret_cast<const CUpdateWorker*>(user)->IsCancelled();
      },
      reinterpret_cast<uintptr_t>(this));
}

bool CUpdateWorker::FetchCatalogue() {
  NQServer server;
  server.SetTimeout(m_settings.timeoutSeconds);
  PrepareServer(server);
  ServerRotation rotation(m_servers);
  std::string path = m_settings.programFolder + "versions.ini";
  m_tried.clear();
  for (std::string url; !(url = NextServerUrl(rotation)).empty();) {
    // A server that trickles the list is never quiet for a whole time-out: each server's
    // answer is bounded as a whole, as a page is.
    server.BeginTransfer(server.GetPageTransferSeconds());
    long bytes = server.GetToFile(url + kCatalogueName, path, UpdateCatalog::kMaxCatalogueBytes);
    server.EndTransfer();
    if (m_cancel) break;
    ServerFailure failure = JudgeAnswer(server, bytes);
    // A whole answer that is no list is passed over like any other unreadable one.
    if (failure.reason == ServerFailure::kNone && !IsCatalogueText(path)) {
      failure.reason = ServerFailure::kNotAList;
      failure.received = bytes;
    }
    if (failure.reason == ServerFailure::kNone) return true;
    // Every server tried is named with its reason when none gave the list.
    failure.host = m_host;
    failure.limit = UpdateCatalog::kMaxCatalogueBytes;
    m_tried.push_back(failure);
  }
  // Neither a partial catalogue nor one fetched just before a cancel stays behind.
  DeleteFileA(path.c_str());
  return false;
}

ServerFailure CUpdateWorker::JudgeAnswer(NQServer& server, long bytes) {
  ServerFailure failure;
  const int status = server.GetStatus();
  // Cut at the bound, in the head or the body: the server answers, but too slowly to wait for.
  if (server.WasTransferCut()) {
    failure.reason = ServerFailure::kTooSlow;
    failure.status = status;
    failure.received = std::max(bytes, 0L);
    failure.boundSeconds = static_cast<long>(server.GetPageTransferSeconds());
    return failure;
  }
  // No status line: no connection, a server silent for the whole time-out, or one that closed.
  if (status == 0) {
    if (!server.WasReached()) {
      failure.reason = ServerFailure::kNotReached;
    } else if (server.WasReset()) {
      // A reset in the head is the same fault as one in the body, wherever it lands.
      failure.reason = ServerFailure::kBrokenOff;
      failure.received = std::max(bytes, 0L);
    } else if (server.WasTimedOut()) {
      failure.reason = ServerFailure::kSilent;
      failure.boundSeconds = server.GetTimeout();
    } else {
      failure.reason = ServerFailure::kClosed;
    }
    return failure;
  }
  long announced = 0;
  server.ReadResponseLength(announced);
  failure.status = status;
  failure.received = std::max(bytes, 0L);
  failure.announced = announced;
  if (server.WasLengthUnusable())
    failure.reason = ServerFailure::kBadLength;
  else if (server.WasOverLimit())
    failure.reason = ServerFailure::kTooLarge;
  else if (status != 200)
    failure.reason = ServerFailure::kStatus;
  else if (bytes < 0)
    failure.reason = ServerFailure::kNotSaved;
  else if (announced > bytes)
    failure.reason = ServerFailure::kCutShort;
  else if (server.WasCutShort())
    // Without a length (or in chunks), a reset is told as such: the server did not just stop.
    failure.reason = server.WasReset() ? ServerFailure::kBrokenOff : ServerFailure::kStopped;
  else if (bytes == 0)
    // Even a catalogue that lists no file has its list; an answer of nothing is a server's fault.
    failure.reason = ServerFailure::kEmpty;
  return failure;
}

std::string CUpdateWorker::NextServerUrl(ServerRotation& rotation) {
  std::string host = rotation.NextHost();
  if (host.empty()) return std::string();
  m_host = host;
  m_ui.ShowHost(host);
  return "http://" + host + kServerPath;
}

bool CUpdateWorker::ReadCatalogue() {
  std::string path = m_settings.programFolder + "versions.ini";
  UpdateCatalog parsed;
  bool ok = ReadCatalogueFile(path, m_settings.programFolder, m_table, &parsed);
  DeleteFileA(path.c_str());
  m_refused.clear();
  ServerFailure failure;
  failure.host = m_host;
  if (!ok) {
    failure.reason = ServerFailure::kNotRead;
    m_tried.push_back(failure);
  }
  if (ok && !parsed.readable) {
    // Binary bytes or UTF-16 text read as a list of no files; nothing of it is used.
    failure.reason = ServerFailure::kNotAList;
    m_tried.push_back(failure);
    m_table.clear();
    return false;
  }
  for (RefusedEntry& refused : parsed.refused) {
    // A size refused for a file that is up to date changes nothing; a name that could reach
    // outside the program folder says the catalogue itself is not to be trusted.
    if (refused.reason == RefusedEntry::kAbsurdSize &&
        !CFileInfo(refused.entry, m_settings.programFolder).NeedsUpdate())
      continue;
    m_refused.push_back(std::move(refused));
  }
  // A catalogue without a server list leaves the stored one alone.
  if (ok && parsed.hasServerList) ServerRotation::CopyServerList(m_servers, parsed.servers);
  return ok;
}

bool CUpdateWorker::SelectUpdates() {
  m_selected.clear();
  m_runTotal = 0;
  for (const auto& entry : m_table) {
    bool needed = entry->NeedsUpdate();
    if (m_settings.debug) AppendDebugLog(entry->DescribeDecision());
    if (!needed) continue;
    m_selected.push_back(entry->m_name);
  }
  m_runTotal = TotalOf(m_table, m_selected).bytes;
  return !m_selected.empty();
}

DownloadTotal CUpdateWorker::TotalOf(const CFileInfoTable& table,
                                     const std::vector<std::string>& names) {
  DownloadTotal total;
  for (const std::string& name : names)
    for (const auto& entry : table)
      if (entry->m_name == name) {
        if (entry->HasSize())
          total.bytes += static_cast<uint64_t>(entry->m_size);
        else
          ++total.unsized;
        break;
      }
  return total;
}

void CUpdateWorker::AppendDebugLog(const std::string& text) const {
  std::string path = m_settings.programFolder + "zbu_dbg.txt";
  HANDLE f = CreateFileA(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  if (f == INVALID_HANDLE_VALUE) return;
  DWORD put = 0;
  WriteFile(f, text.data(), static_cast<DWORD>(text.size()), &put, nullptr);
  CloseHandle(f);
}

const CFileInfo* CUpdateWorker::Find(const std::string& name) const {
  for (const auto& entry : m_table)
    if (entry->m_name == name) return entry.get();
  return nullptr;
}

std::string CUpdateWorker::ArchivePath(const CFileInfo& entry) const {
  return StagingFolder() + LocalArchiveName(entry.m_httpPath);
}

// ---- downloads ----

void CUpdateWorker::OnTransferProgress(uint32_t bytes, uint64_t elapsedMs) {
  if (bytes == 0) {
    m_lastCount = 0;  // a new transfer starts
    return;
  }
  if (bytes > m_lastCount) m_bytesDone += bytes - m_lastCount;
  m_lastCount = bytes;
  // The catalogue's sizes may be wrong: the bar stays within 0..100 and the time left is never
  // a wrapped negative number.
  uint64_t percent = m_runTotal ? std::min<uint64_t>(m_bytesDone * 100 / m_runTotal, 100) : 0;
  m_ui.SetProgress(static_cast<int>(percent));
  if (++m_calls % 3 != 0) return;
  uint64_t rate = elapsedMs ? m_bytesDone * 1000 / elapsedMs : 0;
  uint64_t left = m_runTotal > m_bytesDone ? m_runTotal - m_bytesDone : 0;
  uint64_t seconds = rate ? left / rate : 0;
  m_ui.SetTransferRate(static_cast<uint32_t>(std::min<uint64_t>(rate, 0xFFFFFFFFu)),
                       static_cast<uint32_t>(std::min<uint64_t>(seconds, 0xFFFFFFFFu)));
}

bool CUpdateWorker::DownloadOne(NQServer& server, const CFileInfo& entry) {
  m_downloadFailure = DownloadFailure();
  m_downloadFailure.reason = DownloadFailure::kFailed;
  m_downloadFailure.file = entry.m_name;
  std::string name = LocalArchiveName(entry.m_httpPath);
  // Only a plain archive name is ever written, and only into the staging folder.
  if (!IsDownloadableArchiveName(name)) return false;
  std::string temp = MakeTempName(StagingFolder(), "DL");
  if (temp.empty()) return false;
  std::string path = entry.m_httpPath;
  if (path.empty() || path[0] != '/') path = "/" + path;
  m_ui.ShowCurrentFile(entry.m_path);
  CatalogueEntry listed;
  listed.size = entry.m_size;
  listed.sizeListed = entry.m_sizeListed;
  // Past the catalogue's size the download fails, and its partial file is deleted; past the
  // bound its size gives at the least rate, it is given up (the cancel still ends it at once).
  const long bound = ArchiveTransferSeconds(listed);
  server.BeginTransfer(bound);
  long bytes = server.GetToFile("http://" + m_host + path, temp, ArchiveDownloadLimit(listed));
  server.EndTransfer();
  // The answer is judged as the list's is: only a whole body of at least a byte is taken for the
  // archive, and a short, failed or empty one never replaces the old copy, if any.
  ServerFailure answer = JudgeAnswer(server, bytes);
  bool saved = !m_cancel && answer.reason == ServerFailure::kNone &&
               MoveFileExA(temp.c_str(), (StagingFolder() + name).c_str(),
                           MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
  DeleteFileA(temp.c_str());
  if (saved) {
    m_downloadFailure = DownloadFailure();
    return true;
  }
  // A whole body the staging folder did not take.
  if (answer.reason == ServerFailure::kNone) answer.reason = ServerFailure::kNotSaved;
  if (answer.reason == ServerFailure::kTooSlow) answer.boundSeconds = bound;
  answer.host = m_host;
  answer.limit = ArchiveDownloadLimit(listed);
  m_downloadFailure.reason = DownloadFailure::kServer;
  m_downloadFailure.answer = answer;
  m_downloadFailure.listedSize = listed.HasSize() ? listed.size : 0;
  return false;
}

bool CUpdateWorker::DownloadArchives() {
  m_downloadFailure = DownloadFailure();
  if (!MakeFolders(StagingFolder())) {
    m_downloadFailure.reason = DownloadFailure::kFailed;
    return false;
  }
  NQServer server;
  // The program's own time-out, as for the list of files.
  server.SetTimeout(m_settings.timeoutSeconds);
  PrepareServer(server);
  uint64_t started = GetTickCount64();
  server.onProgress = [this, started](uint32_t bytes) {
    OnTransferProgress(bytes, GetTickCount64() - started);
  };
  for (const std::string& name : m_selected) {
    if (m_cancel) return true;
    const CFileInfo* entry = Find(name);
    if (!entry) continue;
    if (ReuseKeptArchive(*entry)) continue;
    if (!DownloadOne(server, *entry)) return false;
  }
  return true;
}

// An archive kept from an earlier run (its install or test failed) is used again when it has
// exactly the catalogue's size and every member's checksum holds; otherwise it goes, and the
// archive is downloaded anew.
bool CUpdateWorker::ReuseKeptArchive(const CFileInfo& entry) {
  std::string path = ArchivePath(entry);
  HANDLE f = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  if (f == INVALID_HANDLE_VALUE) return false;
  int64_t size = ArchiveFileSize(f);
  CloseHandle(f);
  bool same = entry.HasSize() && size == entry.m_size;
  if (same && CrusherArchiveInit() == CRUSHER_OK) {
    same = TestArchive(path.c_str()) == ARQ_OK;
    CrusherArchiveShutdown();
  } else {
    same = false;
  }
  if (!same) {
    DeleteFileA(path.c_str());
    return false;
  }
  m_ui.ShowCurrentFile(entry.m_path);
  m_bytesDone += static_cast<uint64_t>(size);
  uint64_t percent = m_runTotal ? std::min<uint64_t>(m_bytesDone * 100 / m_runTotal, 100) : 0;
  m_ui.SetProgress(static_cast<int>(percent));
  return true;
}

// ---- test and install ----

bool CUpdateWorker::TestArchives() {
  if (CrusherArchiveInit() != CRUSHER_OK) return false;
  bool sound = true;
  size_t k = 0, n = m_selected.size();
  for (const std::string& name : m_selected) {
    if (m_cancel) break;
    const CFileInfo* entry = Find(name);
    if (!entry) {
      sound = false;
    } else {
      m_ui.ShowCurrentFile(entry->m_path);
      bool good = TestArchive(ArchivePath(*entry).c_str()) == ARQ_OK;
      // A damaged archive could never be used again; the sound ones stay for the next run.
      if (!good) DeleteFileA(ArchivePath(*entry).c_str());
      sound = good && sound;
    }
    m_ui.SetProgress(static_cast<int>(100 * ++k / n));
  }
  m_ui.SetProgress(0);
  CrusherArchiveShutdown();
  return sound;
}

bool CUpdateWorker::StageArchives(const std::string& folder) {
  if (!MakeFolders(folder)) return false;
  bool ok = true;
  for (const std::string& name : m_selected) {
    const CFileInfo* entry = Find(name);
    if (!entry) continue;
    m_ui.ShowCurrentFile(entry->m_path);
    ok = InstallArchive(ArchivePath(*entry), folder) && ok;
  }
  return ok;
}

// One archive's members, each under its file name alone, into the staging folder; the program
// folder takes them all together afterwards.
bool CUpdateWorker::InstallArchive(const std::string& path, const std::string& folder) {
  int status = OpenArchive(path.c_str(), ARCHIVE_READ_ONLY);
  if (status == ARQ_OK) {
    status = SelectExtract("*", folder.c_str());
    if (status == ARQ_OK) status = ProcessArchive();
    int closed = CloseArchive();
    if (status == ARQ_OK) status = closed;
  }
  return status == ARQ_OK;
}

namespace {

struct Swap {
  std::string target;
  std::string backup;  // empty when there was no old file
};

void RollBack(const std::vector<Swap>& done, const std::string& folder) {
  for (auto it = done.rbegin(); it != done.rend(); ++it) {
    std::string name = it->target.substr(it->target.find_last_of('\\') + 1);
    MoveFileExA(it->target.c_str(), (folder + name).c_str(), MOVEFILE_REPLACE_EXISTING);
    if (!it->backup.empty()) MoveFileExA(it->backup.c_str(), it->target.c_str(), 0);
  }
}

std::vector<std::string> FilesIn(const std::string& folder) {
  std::vector<std::string> names;
  WIN32_FIND_DATAA found;
  HANDLE h = FindFirstFileA((folder + "*").c_str(), &found);
  if (h == INVALID_HANDLE_VALUE) return names;
  do {
    if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.push_back(found.cFileName);
  } while (FindNextFileA(h, &found));
  FindClose(h);
  return names;
}

// prefix + five digits + ".$$$": a name MakeTempName gave out.
bool IsTempName(const std::string& name, const char* prefix) {
  size_t n = std::strlen(prefix);
  if (name.size() != n + 9 || _strnicmp(name.c_str(), prefix, n) != 0) return false;
  for (size_t i = n; i < n + 5; ++i)
    if (name[i] < '0' || name[i] > '9') return false;
  return name.compare(n + 5, 4, ".$$$") == 0;
}

// Members stored without the write bit would come out read-only, and the next update could not
// replace them: installed files are always writable.
void MakeWritable(const std::string& folder) {
  for (const std::string& name : FilesIn(folder)) {
    DWORD attributes = GetFileAttributesA((folder + name).c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
      SetFileAttributesA((folder + name).c_str(), attributes & ~FILE_ATTRIBUTE_READONLY);
  }
}

void RemoveFolder(const std::string& folder) {
  for (const std::string& name : FilesIn(folder)) {
    SetFileAttributesA((folder + name).c_str(), FILE_ATTRIBUTE_NORMAL);
    DeleteFileA((folder + name).c_str());
  }
  RemoveDirectoryA(folder.c_str());
}

}  // namespace

// Each old file is moved aside and the new one moved into its place, each in one step; when
// any move fails, every file done so far is put back, so the program folder is either wholly
// updated or as it was.
bool CUpdateWorker::CommitStaged(const std::string& folder) {
  std::vector<Swap> done;
  for (const std::string& name : FilesIn(folder)) {
    Swap swap{m_settings.programFolder + name, std::string()};
    if (GetFileAttributesA(swap.target.c_str()) != INVALID_FILE_ATTRIBUTES) {
      swap.backup = MakeTempName(m_settings.programFolder, "OLD");
      if (swap.backup.empty() || !MoveFileExA(swap.target.c_str(), swap.backup.c_str(), 0)) {
        RollBack(done, folder);
        return false;
      }
    }
    if (!MoveFileExA((folder + name).c_str(), swap.target.c_str(), 0)) {
      if (!swap.backup.empty()) MoveFileExA(swap.backup.c_str(), swap.target.c_str(), 0);
      RollBack(done, folder);
      return false;
    }
    done.push_back(swap);
  }
  for (const Swap& swap : done)
    if (!swap.backup.empty()) DeleteFileA(swap.backup.c_str());
  return true;
}

// The drive must hold everything the archives unpack to before the first member is written:
// an install that fills the disk half way helps nobody, and the program folder stays as it was.
bool CUpdateWorker::FitsOnDisk() const {
  int64_t need = 0;
  for (const std::string& name : m_selected) {
    const CFileInfo* entry = Find(name);
    if (!entry) continue;
    int64_t bytes = 0;
    if (ArchiveUnpackedSize(ArchivePath(*entry).c_str(), bytes) != ARQ_OK) return false;
    need += bytes;
  }
  int64_t free = CurrentArchiveDrive().FreeBytes(StagingFolder());
  return free < 0 || need <= free;
}

bool CUpdateWorker::InstallArchives() {
  if (CrusherArchiveInit() != CRUSHER_OK) return false;
  std::string folder = StagingFolder() + "files\\";
  RemoveFolder(folder);
  bool ok = FitsOnDisk() && StageArchives(folder);
  if (ok) MakeWritable(folder);
  ok = ok && CommitStaged(folder);
  RemoveFolder(folder);
  CrusherArchiveShutdown();
  m_ui.SetProgress(0);
  return ok;
}

void CUpdateWorker::DeleteArchives() {
  for (const std::string& name : m_selected)
    if (const CFileInfo* entry = Find(name)) DeleteFileA(ArchivePath(*entry).c_str());
  RemoveDirectoryA(StagingFolder().c_str());
}

void CUpdateWorker::RemoveLeftovers() {
  // A replaced file still in use when its old copy was to go (a running program file) is
  // free by now.
  for (const std::string& name : FilesIn(m_settings.programFolder))
    if (IsTempName(name, "OLD")) {
      std::string path = m_settings.programFolder + name;
      SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
      DeleteFileA(path.c_str());
    }
  for (const std::string& name : FilesIn(StagingFolder()))
    if (IsTempName(name, "DL")) DeleteFileA((StagingFolder() + name).c_str());
  RemoveFolder(StagingFolder() + "files\\");
  RemoveDirectoryA(StagingFolder().c_str());
}

bool CUpdateWorker::ReportInstalledVersion(const CFileInfo& entry) {
  std::string name = entry.m_name.substr(entry.m_name.find_last_of("\\/") + 1);
  if (lstrcmpiA(name.c_str(), "ZBPro.exe") != 0) return false;
  NQServer server;
  PrepareServer(server);
  std::string url = m_settings.versionReportUrl + "?product_id=3&contact_id=&software_version=" +
                    static_cast<LPCSTR>(entry.m_localVersion.Format());
  // The page's answer is read into a scratch file only to end the request cleanly.
  std::string scratch = MakeTempName(m_settings.programFolder, "VR");
  if (scratch.empty()) return false;
  long bytes = server.GetToFile(url, scratch, 64 * 1024);
  DeleteFileA(scratch.c_str());
  return bytes >= 0;
}
