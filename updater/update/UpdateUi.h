// What the update worker needs of the windows: the update dialog and the confirmation dialog
// implement it (posting to the dialog from the worker thread), and the tests implement it with
// a double. Every call comes on the worker thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/update/FileInfo.h"
#include "updater/update/ServerFailure.h"
#include "updater/update/DownloadFailure.h"

class UpdateUi {
 public:
  virtual ~UpdateUi() = default;
  // A new status line (string id); the detail line goes back to its idle text.
  virtual void PostStatus(int stringId) = 0;
  // Only the status line.
  virtual void SetStatusOnly(int stringId) = 0;
  // The file being fetched, tested or installed (full path).
  virtual void ShowCurrentFile(const std::string& path) = 0;
  // 0..100, already clamped.
  virtual void SetProgress(int percent) = 0;
  // Bytes per second, and the seconds left (never negative), while archives download.
  virtual void SetTransferRate(uint32_t bytesPerSecond, uint32_t secondsLeft) = 0;
  virtual void ShowHost(const std::string& host) = 0;
  // The files that need an update, for the user to confirm; true for OK.
  virtual bool ConfirmUpdates(const CFileInfoTable& table,
                              const std::vector<std::string>& names) = 0;
  // A message box with a string id.
  virtual void ShowMessage(int stringId) = 0;
  // A message box naming the files the catalogue lists that this run leaves as they are, each
  // with the reason.
  virtual void ShowRefused(const std::vector<RefusedEntry>& files) = 0;
  // A message box saying that no server gave a list of files that could be read, naming every
  // server tried and why.
  virtual void ShowCatalogueFailure(const std::vector<ServerFailure>& servers) = 0;
  // A message box saying that an archive could not be had, and why.
  virtual void ShowDownloadFailure(const DownloadFailure& failure) = 0;
  virtual void StopAnimation() = 0;
  // The worker is done; the dialog may end. failed: a box told that the update was given up.
  virtual void Finish(bool failed) = 0;
};
