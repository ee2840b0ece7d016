/*
 * Runs one update session: the update dialog is shown modally as the thread's main window, then,
 * when the command line asked to launch or open a file, the main program is started again through
 * the relauncher, and a shell result of 32 or less is shown to the user and marks the run failed.
 */
#include "updater/app/UpdateSession.h"

#include "framework/app/AfxResource.h"
#include "framework/threads/WinThread.h"
#include "resources/resource.h"
#include "updater/dialogs/ZBUpdateDlg.h"
#include "updater/startup/NQCommandLineInfo.h"
#include "updater/startup/UpdateStartup.h"

std::string RelaunchErrorMessage(long code) {
  return AfxLoadString(IDS_RELAUNCH_FAILED) + RelaunchErrorText(code);
}

UpdateSessionResult RunUpdateSession(const UpdateSettings& settings, ServerStore& servers,
                                     const NQCommandLineInfo& command, const Relauncher& relaunch,
                                     CWinThread* thread) {
  UpdateSessionResult result;
  {
    CZBUpdateDlg dialog(settings, servers);
    if (thread) thread->m_pMainWnd = &dialog;
    result.failed = dialog.DoModal() == IDABORT;
    // Cleared while the dialog still exists, so the thread never points at a destroyed window.
    if (thread) thread->m_pMainWnd = nullptr;
  }
  if (!command.m_launch && !command.m_file) return result;
  result.relaunched = true;
  result.relaunchResult = relaunch(settings.programFolder, command.m_documentPath);
  if (result.relaunchResult <= 32) {
    ShowRelaunchError(result.relaunchResult);
    result.failed = true;
  }
  return result;
}

void ShowRelaunchError(long code) {
  ::MessageBoxA(nullptr, RelaunchErrorMessage(code).c_str(),
                AfxLoadString(IDS_UPDATE_CAPTION).c_str(), MB_OK | MB_ICONEXCLAMATION);
}
