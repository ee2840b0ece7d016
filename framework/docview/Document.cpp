#include "framework/docview/Document.h"

#include "framework/files/Archive.h"
#include "framework/app/MessageBox.h"
#include "framework/app/RecentFileList.h"
#include "framework/docview/SaveTarget.h"
#include "framework/exceptions/ArchiveException.h"
#include "framework/exceptions/UserException.h"
#include "framework/files/FilePath.h"
#include "resources/ids/FrameworkFileIds.h"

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
  m_diskStamp = CFileStamp();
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
  CFileStamp stamp;
  try {
    pFile->BeginTally();
    CArchive loadArchive(pFile, CArchive::load | CArchive::bNoFlushOnDelete);
    Serialize(loadArchive);
    loadArchive.Close();
    // Taken while this program still holds the file against writers: what was read.
    stamp = StampOfWholeFile(lpszPathName, *pFile);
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
  m_diskStamp = stamp;
  SetPathName(lpszPathName);
  SetModifiedFlag(FALSE);
  return TRUE;
}

CFileStamp CDocument::StampOfWholeFile(LPCSTR lpszPathName, CFile& file) {
  // The document need not have read to the end: the tally takes in the bytes after it, raw as
  // they are on disk, whatever the file class makes of them for the archive.
  BYTE rest[4096];
  while (file.CFile::Read(rest, sizeof rest) > 0) {
  }
  return AfxFileStampOf(lpszPathName, file);
}

bool CDocument::MayReplace(LPCSTR lpszPathName) {
  const CString full = AfxFullPath(lpszPathName);
  // Another file than the one read or written here: the file box asked before replacing it.
  if (!m_diskStamp.IsOf(full)) return true;
  CFileStamp expected = m_diskStamp;
  for (;;) {
    const CFileStamp now = AfxTakeFileStamp(full);
    // Gone, or as it was: writing it loses nothing of anyone's.
    if (!now.m_bExists || now.SameContents(expected)) return true;
    m_changedFile = AskReplaceChangedFile(full);
    if (m_changedFile != ChangedFile::kReplace) return false;
    // What the user agreed to replace; a change made while the box was open is asked about.
    expected = now;
  }
}

CDocument::ChangedFile CDocument::AskReplaceChangedFile(LPCSTR lpszPathName) {
  const CString text = AfxFormatFileMessage(
      AFX_IDP_SAVE_CHANGED_ELSEWHERE,
      "%1 was changed by another program since it was opened or last saved here.\n\n"
      "Yes replaces it with this document: what the other program saved in it is lost.\n"
      "No keeps it as it is and saves this document under another name.\n"
      "Cancel keeps it and saves nothing.",
      lpszPathName);
  switch (AfxMessageBox(text, MB_YESNOCANCEL | MB_ICONEXCLAMATION | MB_DEFBUTTON2)) {
    case IDYES:
      return ChangedFile::kReplace;
    case IDNO:
      return ChangedFile::kSaveElsewhere;
    default:
      return ChangedFile::kKeep;
  }
}

BOOL CDocument::OnSaveDocument(LPCSTR lpszPathName) {
  CString temporary;
  CFile* pFile = nullptr;
  ForgetChangedFile();
  m_targetUnwritable = true;  // until the check of the file has passed
  CFileStamp written;
  try {
    AfxCheckSaveTarget(lpszPathName);
    m_targetUnwritable = false;
    temporary = AfxTemporaryFileBeside(lpszPathName);
    CFileException fe;
    pFile = GetFile(temporary, CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive, &fe);
    if (!pFile) throw fe;
    pFile->BeginTally();
    {
      CArchive saveArchive(pFile, CArchive::store | CArchive::bNoFlushOnDelete);
      Serialize(saveArchive);
      saveArchive.Close();
    }
    pFile->Flush();
    // Taken as the bytes were written: the temporary file is not read again.
    written = AfxFileStampOf(temporary, *pFile);
    CFile* closing = pFile;
    pFile = nullptr;
    ReleaseFile(closing, FALSE);
    // As late as can be: a change made while the document was written is seen too.
    if (!MayReplace(lpszPathName)) throw CUserException();  // answered; nothing is written
    if (!MoveFileExA(temporary, lpszPathName, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
      m_targetUnwritable = true;
      CFileException::ThrowOsError(static_cast<LONG>(GetLastError()), lpszPathName);
    }
  } catch (const CException& e) {
    if (pFile) ReleaseFile(pFile, TRUE);
    if (!temporary.IsEmpty()) DeleteFileA(temporary);
    if (!e.IsKindOf(RUNTIME_CLASS(CUserException)))
      ReportSaveLoadException(lpszPathName, &e, TRUE, 0);
    return FALSE;
  }
  // The move keeps the bytes: the file now holds what the temporary file was.
  written.m_strPath = AfxFullPath(lpszPathName);
  m_diskStamp = written;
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
