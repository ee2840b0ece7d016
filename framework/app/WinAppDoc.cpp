// The application's document side: the recent-file list and its commands, opening documents,
// help requests.
#include <cstdio>

#include "framework/app/CommandLineInfo.h"
#include "framework/docview/Document.h"
#include "framework/dialogs/FileDialog.h"
#include "framework/exceptions/FileException.h"
#include "framework/files/FilePath.h"
#include "framework/docview/DocTemplate.h"
#include "framework/app/MessageBox.h"
#include "framework/app/WinApp.h"
#include "framework/app/AppIds.h"
#include "framework/app/RecentFileList.h"
#include "framework/wnd/MessageMap.h"

BEGIN_MESSAGE_MAP(CWinApp, CWinThread)
  ON_COMMAND_EX_RANGE(ID_FILE_MRU_FIRST, ID_FILE_MRU_LAST, OnOpenRecentFile)
  ON_UPDATE_COMMAND_UI(ID_FILE_MRU_FILE1, OnUpdateRecentFileMenu)
  ON_COMMAND(ID_FILE_NEW, OnFileNew)
  ON_COMMAND(ID_FILE_OPEN, OnFileOpen)
  ON_COMMAND(ID_FILE_PRINT_SETUP, OnFilePrintSetup)
END_MESSAGE_MAP()

void CWinApp::LoadStdProfileSettings(UINT nMaxMRU) {
  delete m_pRecentFileList;
  m_pRecentFileList = nullptr;
  if (nMaxMRU == 0) return;
  if (nMaxMRU > ID_FILE_MRU_LAST - ID_FILE_MRU_FIRST + 1) nMaxMRU = ID_FILE_MRU_LAST - ID_FILE_MRU_FIRST + 1;
  m_pRecentFileList = new CRecentFileList(ID_FILE_MRU_FIRST, "Recent File List", "File%d",
                                          static_cast<int>(nMaxMRU));
  m_pRecentFileList->ReadList();
}

void CWinApp::AddToRecentFileList(LPCSTR lpszPathName) {
  if (m_pRecentFileList) m_pRecentFileList->Add(lpszPathName);
}

// Every way to a document comes here: File > Open, a recent file, the command line, a drop.
CDocument* CWinApp::OpenDocumentFile(LPCSTR lpszFileName) {
  // A path the file functions cannot take is told before the open offers to save the changes
  // of the document that is open: the file could not be read after that either.
  if (lpszFileName && !AfxCheckPathLength(lpszFileName)) {
    AfxMessageBox(AfxDescribePathTooLong(lpszFileName), MB_OK | MB_ICONEXCLAMATION);
    return nullptr;
  }
  // Made full once, here: the messages, the document's path and the recent files all name the
  // file that was read, and a later change of the current folder cannot move it.
  const CString full = lpszFileName ? AfxFullPath(lpszFileName) : CString();
  const LPCSTR name = lpszFileName ? full.GetString() : nullptr;
  // Nor can a folder be read as a document (a folder dropped, or named on the command line).
  const DWORD attributes = name ? GetFileAttributesA(name) : INVALID_FILE_ATTRIBUTES;
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    const CFileException folder(CFileException::accessDenied, CFileException::kOsErrorIsFolder,
                                name);
    AfxMessageBox(folder.GetErrorText(), MB_OK | MB_ICONEXCLAMATION);
    return nullptr;
  }
  if (m_pDocTemplate) return m_pDocTemplate->OpenDocumentFile(name);
  // Without a document template the program has no kind of document to open the file as.
  CString text;
  text.Format("%s cannot be opened: the program has no document type for it.", full.GetString());
  AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
  return nullptr;
}

void CWinApp::WinHelp(DWORD_PTR dwData, UINT nCmd) {
  char line[128];
  std::snprintf(line, sizeof line, "WinHelp(0x%llx, %u): no help engine installed\n",
                static_cast<unsigned long long>(dwData), nCmd);
  OutputDebugStringA(line);
}

int CWinApp::ExitInstance() {
  if (m_pRecentFileList) m_pRecentFileList->WriteList();
  return CWinThread::ExitInstance();
}

void CWinApp::DeleteDocumentState() {
  delete m_pDocTemplate;
  m_pDocTemplate = nullptr;
  delete m_pRecentFileList;
  m_pRecentFileList = nullptr;
}

BOOL CWinApp::OnOpenRecentFile(UINT nID) {
  if (!m_pRecentFileList) return FALSE;
  int nIndex = static_cast<int>(nID - ID_FILE_MRU_FIRST);
  if (nIndex < 0 || nIndex >= m_pRecentFileList->GetSize()) return FALSE;
  if ((*m_pRecentFileList)[nIndex].IsEmpty()) return FALSE;
  // The profile may hold a name without its folder: the question names the file it looked for.
  const CString path = AfxFullPath((*m_pRecentFileList)[nIndex]);
  // A path too long to look at is not a file that went: the open says what is wrong with it.
  if (AfxCheckPathLength(path) && GetFileAttributesA(path) == INVALID_FILE_ATTRIBUTES) {
    // A file moved or deleted since: say so and let the user drop the entry.
    CString text;
    text.Format("%s no longer exists.\nRemove it from the list of recent files?",
                static_cast<LPCSTR>(path));
    if (AfxMessageBox(text, MB_YESNO | MB_ICONQUESTION) == IDYES)
      m_pRecentFileList->Remove(nIndex);
    return TRUE;
  }
  // A file that exists but fails to open keeps its entry: the document has reported why, and
  // the cause (a lock, a share offline) may pass.
  OpenDocumentFile(path);
  return TRUE;
}

void CWinApp::OnUpdateRecentFileMenu(CCmdUI* pCmdUI) {
  if (!m_pRecentFileList) {
    pCmdUI->Enable(FALSE);
    return;
  }
  m_pRecentFileList->UpdateMenu(pCmdUI);
}

void CWinApp::AddDocTemplate(CDocTemplate* pTemplate) {
  if (!pTemplate || pTemplate == m_pDocTemplate) return;
  delete m_pDocTemplate;  // a program has one kind of document; a second replaces the first
  m_pDocTemplate = pTemplate;
}

void CWinApp::OnFileNew() {
  if (m_pDocTemplate) m_pDocTemplate->OpenDocumentFile(nullptr);
}

void CWinApp::OnFileOpen() {
  CString filters = m_pDocTemplate ? m_pDocTemplate->GetFileFilter()
                                    : CString("All Files (*.*)|*.*||");
  CFileDialog dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, filters,
                     m_pMainWnd);
  if (dialog.DoModal() == IDOK) OpenDocumentFile(dialog.GetPathName());
}

namespace {

// Removes what RegisterShellFileTypes wrote for the template's file type.
void UnregisterShellFileTypes(CDocTemplate* pTemplate) {
  if (!pTemplate) return;
  CString ext, typeId;
  if (!pTemplate->GetDocString(ext, CDocTemplate::filterExt) ||
      !pTemplate->GetDocString(typeId, CDocTemplate::regFileTypeId) || ext.IsEmpty() ||
      typeId.IsEmpty())
    return;
  CString classes = "Software\\Classes\\";
  ::RegDeleteTreeA(HKEY_CURRENT_USER, classes + typeId);
  // The extension goes only while it still names our type: another program may have taken it.
  char value[256] = {};
  DWORD size = sizeof value;
  if (::RegGetValueA(HKEY_CURRENT_USER, classes + ext, nullptr, RRF_RT_REG_SZ, nullptr, value,
                     &size) == ERROR_SUCCESS &&
      lstrcmpiA(value, typeId) == 0)
    ::RegDeleteTreeA(HKEY_CURRENT_USER, classes + ext);
}

}  // namespace

BOOL CWinApp::ProcessShellCommand(CCommandLineInfo& rCmdInfo) {
  switch (rCmdInfo.m_nShellCommand) {
    case CCommandLineInfo::FileNew:
      OnFileNew();
      return m_pMainWnd != nullptr;
    case CCommandLineInfo::FileOpen:
      return OpenDocumentFile(rCmdInfo.m_strFileName) != nullptr;
    case CCommandLineInfo::AppUnregister:
      // The file types go; nothing else is done and the program ends.
      UnregisterShellFileTypes(m_pDocTemplate);
      return FALSE;
    default:
      return TRUE;
  }
}

BOOL CWinApp::RegisterShellFileTypes(BOOL) {
  if (!m_pDocTemplate) return FALSE;
  CString ext, typeId, typeName;
  if (!m_pDocTemplate->GetDocString(ext, CDocTemplate::filterExt) ||
      !m_pDocTemplate->GetDocString(typeId, CDocTemplate::regFileTypeId))
    return FALSE;
  m_pDocTemplate->GetDocString(typeName, CDocTemplate::regFileTypeName);
  char module[MAX_PATH] = {};
  ::GetModuleFileNameA(nullptr, module, MAX_PATH);
  CString command;
  command.Format("\"%s\" \"%%1\"", module);
  // Under the user's own classes: no administrator rights needed, nobody else affected.
  CString classes = "Software\\Classes\\";
  auto set = [](const CString& key, LPCSTR value) {
    return ::RegSetKeyValueA(HKEY_CURRENT_USER, key, nullptr, REG_SZ, value,
                             static_cast<DWORD>(lstrlenA(value) + 1)) == ERROR_SUCCESS;
  };
  BOOL ok = set(classes + ext, typeId);
  if (!typeName.IsEmpty()) ok = set(classes + typeId, typeName) && ok;
  if (m_bShellOpen) ok = set(classes + typeId + "\\shell\\open\\command", command) && ok;
  return ok;
}
