#include "framework/docview/Document.h"

#include "framework/files/Archive.h"
#include "framework/app/MessageBox.h"
#include "framework/app/RecentFileList.h"
#include "framework/docview/SaveTarget.h"
#include "framework/exceptions/ArchiveException.h"
#include "framework/exceptions/UserException.h"

IMPLEMENT_DYNAMIC(CDocument, CCmdTarget)

void CDocument::SetPathName(LPCSTR lpszPathName, BOOL /*bAddToMRU*/) {
  // Kept full: the current folder moves while the document is open, and a relative name would
  // then be saved into another folder than the one it was read from.
  m_strPathName = lpszPathName && *lpszPathName ? AfxFullPath(lpszPathName) : CString();
  CString name = m_strPathName;
  int slash = name.ReverseFind('\\');
  int other = name.ReverseFind('/');
  if (other > slash) slash = other;
  SetTitle(name.Mid(slash + 1));
}

void CDocument::ClearPathName() {
  m_strPathName.Empty();
  m_strTitle.Empty();
}


BOOL CDocument::OnNewDocument() {
  DeleteContents();
  ClearPathName();
  SetModifiedFlag(FALSE);
  return TRUE;
}

BOOL CDocument::OnOpenDocument(LPCSTR lpszPathName) {
  CFileException fe;
  CFile* pFile = GetFile(lpszPathName, CFile::modeRead | CFile::shareDenyWrite, &fe);
  if (!pFile) {
    // Nothing was read yet: the document stays as it was.
    ReportSaveLoadException(lpszPathName, &fe, FALSE, 0);
    return FALSE;
  }
  DeleteContents();
  SetModifiedFlag(TRUE);  // dirty while half read
  try {
    CArchive loadArchive(pFile, CArchive::load | CArchive::bNoFlushOnDelete);
    Serialize(loadArchive);
    loadArchive.Close();
    ReleaseFile(pFile, FALSE);
  } catch (const CUserException&) {
    // Already reported by Serialize.
    ReleaseFile(pFile, TRUE);
    DeleteContents();
    ClearPathName();
    SetModifiedFlag(FALSE);
    return FALSE;
  } catch (const CException& e) {
    ReleaseFile(pFile, TRUE);
    ReportSaveLoadException(lpszPathName, &e, FALSE, 0);
    DeleteContents();
    ClearPathName();
    SetModifiedFlag(FALSE);
    return FALSE;
  }
  SetPathName(lpszPathName);
  SetModifiedFlag(FALSE);
  return TRUE;
}

BOOL CDocument::OnSaveDocument(LPCSTR lpszPathName) {
  CString temporary;
  CFile* pFile = nullptr;
  try {
    AfxCheckSaveTarget(lpszPathName);
    temporary = AfxTemporaryFileBeside(lpszPathName);
    CFileException fe;
    pFile = GetFile(temporary, CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive, &fe);
    if (!pFile) throw fe;
    {
      CArchive saveArchive(pFile, CArchive::store | CArchive::bNoFlushOnDelete);
      Serialize(saveArchive);
      saveArchive.Close();
    }
    pFile->Flush();
    CFile* closing = pFile;
    pFile = nullptr;
    ReleaseFile(closing, FALSE);
    if (!MoveFileExA(temporary, lpszPathName, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
      CFileException::ThrowOsError(static_cast<LONG>(GetLastError()), lpszPathName);
  } catch (const CException& e) {
    if (pFile) ReleaseFile(pFile, TRUE);
    if (!temporary.IsEmpty()) DeleteFileA(temporary);
    if (!e.IsKindOf(RUNTIME_CLASS(CUserException)))
      ReportSaveLoadException(lpszPathName, &e, TRUE, 0);
    return FALSE;
  }
  SetPathName(lpszPathName);
  SetModifiedFlag(FALSE);
  return TRUE;
}

CFile* CDocument::GetFile(LPCSTR lpszFileName, UINT nOpenFlags, CFileException* pError) {
  CFile* pFile = new CFile;
  if (!pFile->Open(lpszFileName, nOpenFlags, pError)) {
    delete pFile;
    return nullptr;
  }
  return pFile;
}

void CDocument::ReleaseFile(CFile* pFile, BOOL bAbort) {
  if (!pFile) return;
  if (bAbort) {
    pFile->Abort();
  } else {
    try {
      pFile->Close();
    } catch (const CException&) {
      delete pFile;
      throw;
    }
  }
  delete pFile;
}

void CDocument::ReportSaveLoadException(LPCSTR lpszPathName, const CException* e, BOOL bSaving,
                                        UINT nIDPDefault) {
  // A save writes a temporary file first, and a failure there names it: the user is told of
  // the file they chose instead. A kind of file failure of the document's own says what it
  // means itself.
  const auto* fileError = e && bSaving && e->GetRuntimeClass() == RUNTIME_CLASS(CFileException)
                              ? static_cast<const CFileException*>(e)
                              : nullptr;
  if (fileError && lpszPathName) {
    AfxMessageBox(AfxDescribeSaveFailure(lpszPathName, *fileError), MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  CString text;
  if (e && bSaving && lpszPathName && e->IsKindOf(RUNTIME_CLASS(CArchiveException))) {
    CArchiveException named(*static_cast<const CArchiveException*>(e));
    named.m_strFileName = lpszPathName;
    text = named.GetErrorText();
  } else if (e) {
    text = e->GetErrorText();
  }
  if (text.IsEmpty() && nIDPDefault) text.LoadString(nIDPDefault);
  if (text.IsEmpty()) {
    text.Format(bSaving ? "Failed to save document %s." : "Failed to open document %s.",
                lpszPathName ? lpszPathName : "");
  } else if (bSaving) {
    // The reader must know that nothing was replaced.
    CString kept;
    kept.Format("%s\nThe document was not saved; %s is unchanged.", static_cast<LPCSTR>(text),
                lpszPathName ? lpszPathName : "");
    text = kept;
  }
  AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
}
