// CUpdateWorker: the update program's steps, run on its worker thread: fetch the catalogue from
// the rotating server list, read it, select the files that need an update, let the user
// confirm, download one archive per file into a staging folder, test every archive, install
// them all or nothing, and report. It talks to the windows only through UpdateUi.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "foundation/net/InetAddress.h"
#include "foundation/update/FileInfo.h"
#include "foundation/update/ServerRotation.h"
#include "updater/update/ServerFailure.h"
#include "updater/update/UpdateUi.h"
#include "foundation/core/MakerSite.h"

class NQServer;

// The archives a run downloads. One the list gives no size is counted apart, never as a guessed
// figure among the bytes.
struct DownloadTotal {
  uint64_t bytes = 0;
  int unsized = 0;
};

struct UpdateSettings {
  std::string programFolder;  // with a trailing backslash
  int timeoutSeconds = 30;    // the time-out of every request to an update server
  CInetAddress proxy;         // invalid: no proxy
  std::string proxyUser;
  std::string proxyPassword;
  bool debug = false;            // decisions go to zbu_dbg.txt
  unsigned finalPauseMs = 3000;  // the pause on the last status before the dialog ends
  // The maker's page that takes the installed version of the main program.
  std::string versionReportUrl = ZB_MAKER_SITE "/cgi-bin/version.cgi";
};

class CUpdateWorker {
 public:
  static constexpr const char* kServerPath = "/zubrin/latest/";
  static constexpr const char* kCatalogueName = "ZBPro.cat";
  // Where archives are downloaded and unpacked before anything is installed.
  static constexpr const char* kStagingFolder = "download\\";

  CUpdateWorker(const UpdateSettings& settings, ServerStore& servers, UpdateUi& ui);

  // The whole run; ends with UpdateUi::Finish, failed when a box told why the update was given
  // up (or left files out).
  void Run();
  // From any thread: every step looks at it, and the transfer stops at once.
  void Cancel() { m_cancel = true; }
  bool IsCancelled() const { return m_cancel; }

  // The steps, each usable on its own.
  bool FetchCatalogue();
  bool ReadCatalogue();
  bool SelectUpdates();
  bool DownloadArchives();
  // Why the last DownloadArchives failed (kNone after a success).
  const DownloadFailure& LastDownloadFailure() const { return m_downloadFailure; }
  bool TestArchives();
  bool InstallArchives();
  void DeleteArchives();
  // Deletes every catalogue entry, the selection and the refusals.
  void FreeCatalogue();

  // What one server's answer to a request was worth (kNone: a whole body). The host and the
  // byte bound are the caller's to fill in.
  static ServerFailure JudgeAnswer(NQServer& server, long bytes);
  // Every server asked for the list of files by the last fetch, with why it did not give it (the
  // last one's reason may be the reading's).
  const std::vector<ServerFailure>& ServersTried() const { return m_tried; }

  const CFileInfoTable& Table() const { return m_table; }
  const std::vector<std::string>& Selected() const { return m_selected; }
  // What ReadCatalogue left out that the user must hear of: every name that could reach outside
  // the program folder, and every file due for an update whose listed size no archive has.
  const std::vector<RefusedEntry>& Refused() const { return m_refused; }
  std::string StagingFolder() const { return m_settings.programFolder + kStagingFolder; }
  std::string ArchivePath(const CFileInfo& entry) const;
  uint64_t RunTotal() const { return m_runTotal; }
  uint64_t BytesDone() const { return m_bytesDone; }

  // Progress of the archive downloads: bytes so far of the current transfer (0 at its start).
  void OnTransferProgress(uint32_t bytes, uint64_t elapsedMs);

  // What a run downloads for the names, as the confirmation list shows it and the progress bar
  // counts it: the bytes of the archives the list gives a size, and how many it gives none.
  static DownloadTotal TotalOf(const CFileInfoTable& table, const std::vector<std::string>& names);

  // Tells the maker's version page which version of the main program is installed; only for
  // the entry of "ZBPro.exe". The answer is not looked at; true when the page answered.
  bool ReportInstalledVersion(const CFileInfo& entry);

  // What an earlier run could not remove: old copies of replaced files ("OLDnnnnn.$$$") in the
  // program folder, partial downloads and unpacked files in the staging folder.
  void RemoveLeftovers();

 private:
  void RunAfterCatalogue();
  // Every box that says the update was given up (or left files out) goes through here: the run
  // then ends as failed.
  void TellFailure(const std::function<void()>& box);
  // The box that names every server tried and why; nothing after a cancel.
  void TellCatalogueFailure();
  // The box that says why the archives could not be had; nothing after a cancel.
  void TellDownloadFailure();
  // The main program's proxy (read at start into the settings), through the tunnel.
  void ApplyServerProxy(NQServer& server) const;
  void PrepareServer(NQServer& server) const;
  const CFileInfo* Find(const std::string& name) const;
  // One archive into the staging folder; false with m_downloadFailure set when it failed.
  bool DownloadOne(NQServer& server, const CFileInfo& entry);
  bool ReuseKeptArchive(const CFileInfo& entry);
  bool FitsOnDisk() const;
  bool StageArchives(const std::string& folder);
  bool InstallArchive(const std::string& path, const std::string& folder);
  // "http://" + the next server's host + the server path, or empty when none is left; the
  // host becomes the current one and is shown.
  std::string NextServerUrl(ServerRotation& rotation);
  bool CommitStaged(const std::string& folder);
  void AppendDebugLog(const std::string& text) const;

  UpdateSettings m_settings;
  ServerStore& m_servers;
  UpdateUi& m_ui;
  std::atomic<bool> m_cancel{false};
  std::string m_host;
  CFileInfoTable m_table;
  std::vector<std::string> m_selected;
  std::vector<RefusedEntry> m_refused;
  std::vector<ServerFailure> m_tried;  // of the last fetch and read of the catalogue
  bool m_failed = false;              // a box told that the run was given up
  DownloadFailure m_downloadFailure;    // of the last archive downloads
  uint64_t m_runTotal = 0;
  uint64_t m_bytesDone = 0;
  uint32_t m_lastCount = 0;
  int m_calls = 0;
};
