#include "updater/dialogs/ZBUpdateDlg.h"

#include <cstdio>

#include "framework/app/AfxResource.h"
#include "framework/threads/WinThread.h"
#include "framework/dialogs/DataExchange.h"
#include "resources/resource.h"
#include "updater/dialogs/ConfirmUpdate.h"
#include "updater/update/PostingUpdateUi.h"
#include "updater/update/UpdateIds.h"
#include "updater/update/UpdateTexts.h"

static_assert(IDS_UPD_READY == IDS_UPDATE_READY && IDS_UPD_DONE == IDS_UPDATE_DONE &&
                  IDS_UPD_INSTALL_FAILED == IDS_UPDATE_INSTALL_FAILED,
              "the worker's string ids are the language module's");

namespace {
const UINT kAnimation = IDR_UPDATE_ANIMATION;
}

BEGIN_MESSAGE_MAP(CZBUpdateDlg, CDialog)
  ON_WM_CLOSE()
  ON_MESSAGE(WM_UPD_STATUS, OnStatus)
  ON_MESSAGE(WM_UPD_DETAIL, OnDetail)
  ON_MESSAGE(WM_UPD_FILE, OnFile)
  ON_MESSAGE(WM_UPD_PROGRESS, OnProgress)
  ON_MESSAGE(WM_UPD_FINISH, OnFinish)
  ON_MESSAGE(WM_UPD_TIME_LEFT, OnTimeLeft)
  ON_MESSAGE(WM_UPD_RATE, OnRate)
  ON_MESSAGE(WM_UPD_HOST, OnHost)
END_MESSAGE_MAP()

CZBUpdateDlg::CZBUpdateDlg(const UpdateSettings& settings, ServerStore& servers, CWnd* pParent)
    : CDialog(IDD_ZBUPDATE_DIALOG, pParent), m_settings(settings), m_servers(servers) {}

CZBUpdateDlg::~CZBUpdateDlg() {
  JoinWorker();
}

// Normally the worker has already ended: its last act ended the dialog.
void CZBUpdateDlg::JoinWorker() {
  if (!m_thread) return;
  m_worker->Cancel();
  // The worker's last windows (a message box, the confirmation list) may still send to this
  // thread's windows while they close, so the wait serves sent messages; a plain wait would
  // leave both threads waiting on each other.
  HANDLE thread = m_thread->m_hThread;
  while (::MsgWaitForMultipleObjects(1, &thread, FALSE, INFINITE, QS_SENDMESSAGE) ==
         WAIT_OBJECT_0 + 1) {
    MSG msg;
    ::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
  }
  delete m_thread;
  m_thread = nullptr;
}

UINT CZBUpdateDlg::WorkerMain(LPVOID param) {
  static_cast<CUpdateWorker*>(param)->Run();
  return 0;
}

void CZBUpdateDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_UPDATE_ANIMATE, m_animate);
  DDX_Control(pDX, IDC_UPDATE_PROGRESS, m_progress);
}

BOOL CZBUpdateDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_icon = ::LoadIconA(AfxGetResourceHandle(), MAKEINTRESOURCEA(IDI_ZBUPDATE));
  if (!m_icon) m_icon = ::LoadIconA(nullptr, MAKEINTRESOURCEA(32512));  // IDI_APPLICATION
  SendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(m_icon));
  SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(m_icon));
  m_progress.SetRange(0, 100);
  // A module without the clip still updates; the control just stays empty.
  // Without a clip the control is never told to stop: some versions of it fail on that.
  m_playing = m_animate.Open(kAnimation) && m_animate.Play(0, 0xFFFF, static_cast<UINT>(-1));
  StartWorker();
  return TRUE;
}

void CZBUpdateDlg::StartWorker() {
  HWND self = m_hWnd;
  HWND animation = m_playing ? m_animate.m_hWnd : nullptr;
  m_ui = std::make_unique<CPostingUpdateUi>(
      self,
      [](const CFileInfoTable& table, const std::vector<std::string>& names) {
        CConfirmUpdate confirm(table, names);
        return confirm.DoModal() == IDOK;
      },
      [this](int id) { ShowUpdateMessage(id); },
      // Posted: the user-interface thread may be busy, and stopping must never wait for it.
      [animation] {
        if (animation) ::PostMessageA(animation, ACM_STOP, 0, 0);
      },
      [](const std::vector<RefusedEntry>& files) { ShowUpdateText(RefusedFilesText(files)); },
      [](const std::vector<ServerFailure>& servers) {
        ShowUpdateText(CatalogueFailureText(servers));
      },
      [](const DownloadFailure& failure) { ShowUpdateText(DownloadFailureText(failure)); });
  m_worker = std::make_unique<CUpdateWorker>(m_settings, m_servers, *m_ui);
  // A framework thread: the confirmation dialog runs modally on it.
  m_thread = AfxBeginThread(WorkerMain, m_worker.get(), THREAD_PRIORITY_NORMAL, 0,
                            CREATE_SUSPENDED);
  if (!m_thread) {
    EndDialog(IDCANCEL);
    return;
  }
  m_thread->m_bAutoDelete = FALSE;
  m_thread->ResumeThread();
}

// Called on the worker thread. The box has no owner: owning the dialog of another thread would
// tie the two threads' input together while the dialog keeps taking the worker's messages.
void CZBUpdateDlg::ShowUpdateMessage(int stringId) {
  ShowUpdateText(AfxLoadString(stringId));
}

void CZBUpdateDlg::ShowUpdateText(const std::string& text) {
  ::MessageBoxA(nullptr, text.c_str(), AfxLoadString(IDS_UPDATE_CAPTION).c_str(),
                MB_OK | MB_ICONINFORMATION | MB_SETFOREGROUND);
}

namespace {

// The catalogue's own texts, shortened: a hostile list must not make the box larger than the
// screen.
std::string Shortened(const std::string& text) {
  const size_t kMost = 80;
  return text.size() <= kMost ? text : text.substr(0, kMost) + "...";
}

}  // namespace

std::string CZBUpdateDlg::RefusedFilesText(const std::vector<RefusedEntry>& files) {
  // A catalogue may list many such names; the box names the first few and counts the rest.
  const size_t kNamed = 10;
  std::string text = AfxLoadString(IDS_UPDATE_REFUSED) + "\n";
  char line[512];
  for (size_t i = 0; i < files.size() && i < kNamed; ++i) {
    const RefusedEntry& file = files[i];
    std::string name = Shortened(file.name);
    if (file.reason == RefusedEntry::kAbsurdSize)
      std::snprintf(line, sizeof line, AfxLoadString(IDS_UPDATE_REFUSED_SIZE).c_str(),
                    name.c_str(), Shortened(file.sizeText).c_str());
    else
      std::snprintf(line, sizeof line, AfxLoadString(IDS_UPDATE_REFUSED_NAME).c_str(),
                    name.c_str());
    text += "\n";
    text += line;
  }
  if (files.size() > kNamed) {
    std::snprintf(line, sizeof line, AfxLoadString(IDS_UPDATE_REFUSED_MORE).c_str(),
                  static_cast<int>(files.size() - kNamed));
    text += "\n";
    text += line;
  }
  return text;
}

namespace {

// A language-module format filled in.
template <class... Values>
std::string Formatted(UINT id, Values... values) {
  return FormatText(AfxLoadString(id), values...);
}

// An archive answered with no bytes at all, told as such: a figure of bytes "sent so far" would
// hide that nothing came.
std::string EmptyArchiveReason(const DownloadFailure& archive) {
  if (archive.listedSize > 0) return Formatted(IDS_UPDATE_ARCHIVE_EMPTY, archive.listedSize);
  return AfxLoadString(IDS_UPDATE_ARCHIVE_EMPTY_UNSIZED);
}

// Why a server's answer could not be used, as the end of a sentence; an archive (given for its
// download) has texts of its own where the list's would name the list.
std::string FailureReason(const ServerFailure& failure, const DownloadFailure* archive) {
  switch (failure.reason) {
    case ServerFailure::kNotReached:
      return AfxLoadString(IDS_UPDATE_NOT_REACHED);
    case ServerFailure::kSilent:
      return Formatted(IDS_UPDATE_SILENT, failure.boundSeconds);
    case ServerFailure::kClosed:
      return AfxLoadString(IDS_UPDATE_CLOSED);
    case ServerFailure::kStatus:
      return Formatted(archive ? IDS_UPDATE_ARCHIVE_STATUS : IDS_UPDATE_LIST_STATUS,
                       failure.status);
    case ServerFailure::kTooLarge:
      return archive ? Formatted(IDS_UPDATE_ARCHIVE_TOO_LARGE, failure.limit)
                     : Formatted(IDS_UPDATE_LIST_TOO_LARGE, UpdateCatalog::kMaxCatalogueBytes / 1024);
    case ServerFailure::kCutShort:
      return Formatted(IDS_UPDATE_LIST_CUT, failure.received, failure.announced);
    case ServerFailure::kStopped:
      return Formatted(IDS_UPDATE_LIST_STOPPED, failure.received);
    case ServerFailure::kEmpty:
      return archive ? EmptyArchiveReason(*archive) : AfxLoadString(IDS_UPDATE_LIST_EMPTY);
    case ServerFailure::kNotSaved:
      return AfxLoadString(IDS_UPDATE_LIST_NOT_SAVED);
    case ServerFailure::kTooSlow:
      return Formatted(IDS_UPDATE_LIST_TOO_SLOW, failure.boundSeconds);
    case ServerFailure::kNotAList:
      return AfxLoadString(IDS_UPDATE_LIST_NOT_A_LIST);
    case ServerFailure::kBadLength:
      return AfxLoadString(IDS_UPDATE_LIST_BAD_LENGTH);
    case ServerFailure::kBrokenOff:
      return AfxLoadString(IDS_UPDATE_BROKEN_OFF);
    default:
      return AfxLoadString(IDS_UPDATE_LIST_NOT_READ);
  }
}

}  // namespace

std::string CZBUpdateDlg::CatalogueFailureText(const std::vector<ServerFailure>& servers) {
  // The profile may list many servers; the box names the first few and counts the rest.
  const size_t kNamed = 10;
  std::string lines;
  for (size_t i = 0; i < servers.size() && i < kNamed; ++i) {
    std::string host = Shortened(servers[i].host);
    lines += (i ? "\n" : "") + Formatted(IDS_UPDATE_SERVER_LINE, host.c_str(),
                                         FailureReason(servers[i], nullptr).c_str());
  }
  if (servers.size() > kNamed)
    lines += "\n" + Formatted(IDS_UPDATE_REFUSED_MORE, static_cast<int>(servers.size() - kNamed));
  return Formatted(IDS_UPDATE_SERVERS_FAILED, lines.c_str());
}

std::string CZBUpdateDlg::DownloadFailureText(const DownloadFailure& failure) {
  if (failure.reason != DownloadFailure::kServer) return AfxLoadString(IDS_UPDATE_DOWNLOAD_FAILED);
  std::string file = Shortened(failure.file);
  std::string host = Shortened(failure.answer.host);
  return Formatted(IDS_UPDATE_ARCHIVE_FAILED, file.c_str(), host.c_str(),
                   FailureReason(failure.answer, &failure).c_str());
}

void CZBUpdateDlg::OnCancel() {
  if (m_worker) m_worker->Cancel();
}

void CZBUpdateDlg::OnClose() {
  OnCancel();
}

BOOL CZBUpdateDlg::DestroyWindow() {
  if (m_playing) {
    m_animate.Stop();
    m_animate.Close();
  }
  JoinWorker();
  // Texts still queued for handlers that will never run.
  MSG msg;
  while (::PeekMessageA(&msg, m_hWnd, WM_UPD_FILE, WM_UPD_FILE, PM_REMOVE)) TakePostedText(msg.lParam);
  while (::PeekMessageA(&msg, m_hWnd, WM_UPD_HOST, WM_UPD_HOST, PM_REMOVE)) TakePostedText(msg.lParam);
  return CDialog::DestroyWindow();
}

void CZBUpdateDlg::SetItemText(int id, const std::string& text) {
  ::SetDlgItemTextA(m_hWnd, id, text.c_str());
}

LRESULT CZBUpdateDlg::OnStatus(WPARAM wParam, LPARAM) {
  SetItemText(IDC_UPDATE_STATUS, AfxLoadString(static_cast<UINT>(wParam)));
  return 0;
}

LRESULT CZBUpdateDlg::OnDetail(WPARAM wParam, LPARAM) {
  SetItemText(IDC_UPDATE_DETAIL, AfxLoadString(static_cast<UINT>(wParam)));
  return 0;
}

LRESULT CZBUpdateDlg::OnFile(WPARAM, LPARAM lParam) {
  std::string path = TakePostedText(lParam);
  if (!path.empty()) SetItemText(IDC_UPDATE_DETAIL, path);
  return 0;
}

LRESULT CZBUpdateDlg::OnProgress(WPARAM wParam, LPARAM) {
  m_progress.SetPos(static_cast<int>(wParam > 100 ? 100 : wParam));
  return 0;
}

LRESULT CZBUpdateDlg::OnFinish(WPARAM wParam, LPARAM) {
  EndDialog(wParam ? IDABORT : IDOK);
  return 0;
}

std::string CZBUpdateDlg::RateLine(uint32_t bytesPerSecond) {
  static const UINT kUnits[] = {IDS_RATE_BYTES, IDS_RATE_KILOBYTES, IDS_RATE_MEGABYTES};
  RateText rate = FormatRate(bytesPerSecond);
  return rate.number + AfxLoadString(kUnits[rate.unit]);
}

std::string CZBUpdateDlg::TimeLeftLine(uint32_t secondsLeft) {
  TimeLeft left = ComputeTimeLeft(secondsLeft, 0, 1);
  if (left.underAMinute) return AfxLoadString(IDS_TIME_LEFT_MINUTE);
  std::string format = AfxLoadString(IDS_TIME_LEFT);
  char text[256];
  std::snprintf(text, sizeof text, format.c_str(), static_cast<int>(left.hours),
                static_cast<int>(left.minutes));
  return text;
}

LRESULT CZBUpdateDlg::OnTimeLeft(WPARAM wParam, LPARAM lParam) {
  SetItemText(IDC_UPDATE_TIME_LEFT, wParam ? "" : TimeLeftLine(static_cast<uint32_t>(lParam)));
  return 0;
}

LRESULT CZBUpdateDlg::OnRate(WPARAM wParam, LPARAM lParam) {
  SetItemText(IDC_UPDATE_RATE, wParam ? "" : RateLine(static_cast<uint32_t>(lParam)));
  return 0;
}

LRESULT CZBUpdateDlg::OnHost(WPARAM, LPARAM lParam) {
  SetItemText(IDC_UPDATE_HOST, TakePostedText(lParam));
  return 0;
}
