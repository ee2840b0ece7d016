/*
 * Turns each UpdateUi call made on the worker thread into a message posted to the dialog window,
 * or, for the confirmation and the message boxes, into a call of a function given at construction.
 * PostMessageA does not wait, so the worker goes on at once while the dialog's handlers change the
 * controls later. Texts travel as heap strings in lParam: PostText allocates them, and the handler
 * frees them through TakePostedText. A function left null is skipped; the boxes still beep.
 */
#include "updater/update/PostingUpdateUi.h"

#include <algorithm>

#include "updater/update/UpdateIds.h"

// Moves the text out of the posted heap string and deletes it, so each posted text is freed
// exactly once by its handler; a null lParam gives an empty string.
std::string TakePostedText(LPARAM lParam) {
  std::string* text = reinterpret_cast<std::string*>(lParam);
  if (!text) return std::string();
  std::string copy = std::move(*text);
  delete text;
  return copy;
}

CPostingUpdateUi::CPostingUpdateUi(HWND dialog, ConfirmFunction confirm, MessageFunction message,
                                   std::function<void()> stopAnimation, RefusedFunction refused,
                                   CatalogueFunction catalogue, DownloadFunction download)
    : m_dialog(dialog),
      m_confirm(std::move(confirm)),
      m_message(std::move(message)),
      m_stopAnimation(std::move(stopAnimation)),
      m_refused(std::move(refused)),
      m_catalogue(std::move(catalogue)),
      m_download(std::move(download)) {}

// Status first, then the detail line back to IDS_UPD_READY, so the dialog never shows a new status
// beside an old detail.
void CPostingUpdateUi::PostStatus(int stringId) {
  PostMessageA(m_dialog, WM_UPD_STATUS, static_cast<WPARAM>(stringId), 0);
  PostMessageA(m_dialog, WM_UPD_DETAIL, IDS_UPD_READY, 0);
}

void CPostingUpdateUi::SetStatusOnly(int stringId) {
  PostMessageA(m_dialog, WM_UPD_STATUS, static_cast<WPARAM>(stringId), 0);
}

// The heap copy outlives the caller's string, since the message is handled later on another
// thread.
void CPostingUpdateUi::PostText(UINT message, const std::string& text) {
  std::string* copy = new std::string(text);
  // A message that could not be posted never reaches a handler to free its text.
  if (!PostMessageA(m_dialog, message, 0, reinterpret_cast<LPARAM>(copy))) delete copy;
}

void CPostingUpdateUi::ShowCurrentFile(const std::string& path) {
  PostText(WM_UPD_FILE, path);
}

// Clamped here too: 130 posts 100, and -5 posts 0.
void CPostingUpdateUi::SetProgress(int percent) {
  PostMessageA(m_dialog, WM_UPD_PROGRESS, static_cast<WPARAM>(std::clamp(percent, 0, 100)), 0);
}

void CPostingUpdateUi::SetTransferRate(uint32_t bytesPerSecond, uint32_t secondsLeft) {
  PostMessageA(m_dialog, WM_UPD_RATE, 0, static_cast<LPARAM>(bytesPerSecond));
  PostMessageA(m_dialog, WM_UPD_TIME_LEFT, 0, static_cast<LPARAM>(secondsLeft));
}

void CPostingUpdateUi::ShowHost(const std::string& host) {
  PostText(WM_UPD_HOST, host);
}

bool CPostingUpdateUi::ConfirmUpdates(const CFileInfoTable& table,
                                      const std::vector<std::string>& names) {
  // Without a confirm function the answer is false, and nothing is installed.
  return m_confirm && m_confirm(table, names);
}

void CPostingUpdateUi::ShowMessage(int stringId) {
  MessageBeep(MB_ICONINFORMATION);
  if (m_message) m_message(stringId);
}

void CPostingUpdateUi::ShowRefused(const std::vector<RefusedEntry>& files) {
  MessageBeep(MB_ICONINFORMATION);
  if (m_refused) m_refused(files);
}

void CPostingUpdateUi::ShowCatalogueFailure(const std::vector<ServerFailure>& servers) {
  MessageBeep(MB_ICONINFORMATION);
  if (m_catalogue) m_catalogue(servers);
}

void CPostingUpdateUi::ShowDownloadFailure(const DownloadFailure& failure) {
  MessageBeep(MB_ICONINFORMATION);
  if (m_download) m_download(failure);
}

void CPostingUpdateUi::StopAnimation() {
  if (m_stopAnimation) m_stopAnimation();
}

// wParam 1 means given up, which the dialog ends with IDABORT.
void CPostingUpdateUi::Finish(bool failed) {
  PostMessageA(m_dialog, WM_UPD_FINISH, failed ? 1 : 0, 0);
}
