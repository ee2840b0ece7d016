/*
 * Maps Win32 error codes onto the CFileException causes and turns an exception into a sentence for
 * the user that names the file. ThrowOsError joins the two: it picks the cause from the code and
 * keeps the code itself. That lets Describe tell apart cases that share a cause, such as a folder
 * opened as a file among the access-denied ones.
 */
#include "framework/exceptions/FileException.h"

#include "framework/files/FilePath.h"
#include "resources/ids/FrameworkFileIds.h"

IMPLEMENT_DYNAMIC(CFileException, CException)

int CFileException::OsErrorToException(LONG lOsError) {
  // Codes that concern the place rather than the file (missing folder, bad drive or network path,
  // name too long) all become badPath, and a file that already exists where one was to be made
  // counts as access denied. Any code not listed, including the default -1, falls to
  // genericException.
  switch (lOsError) {
    case NO_ERROR:
      return none;
    case ERROR_FILE_NOT_FOUND:
      return fileNotFound;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_FILENAME_EXCED_RANGE:
      return badPath;
    case ERROR_TOO_MANY_OPEN_FILES:
      return tooManyOpenFiles;
    case ERROR_ACCESS_DENIED:
    case kOsErrorIsFolder:
    case ERROR_WRITE_PROTECT:
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
      return accessDenied;
    case ERROR_INVALID_HANDLE:
      return invalidFile;
    case ERROR_CURRENT_DIRECTORY:
      return removeCurrentDir;
    case ERROR_CANNOT_MAKE:
      return directoryFull;
    case ERROR_SEEK:
    case ERROR_NEGATIVE_SEEK:
    case ERROR_SEEK_ON_DEVICE:
      return badSeek;
    case ERROR_CRC:
    case ERROR_SECTOR_NOT_FOUND:
    case ERROR_READ_FAULT:
    case ERROR_WRITE_FAULT:
    case ERROR_GEN_FAILURE:
    case ERROR_NOT_READY:
      return hardIO;
    case ERROR_SHARING_VIOLATION:
      return sharingViolation;
    case ERROR_LOCK_VIOLATION:
    case ERROR_LOCK_FAILED:
      return lockViolation;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return diskFull;
    case ERROR_HANDLE_EOF:
      return endOfFile;
    default:
      return genericException;
  }
}

void CFileException::ThrowOsError(LONG lOsError, LPCSTR lpszFileName) {
  // The cause is derived once here, e.g. ERROR_SHARING_VIOLATION becomes sharingViolation, while
  // the raw code travels along in m_lOsError.
  throw CFileException(OsErrorToException(lOsError), lOsError, lpszFileName);
}

CString CFileException::Describe() const {
  // An exception without a path still yields a readable sentence.
  CString name = m_strFileName.IsEmpty() ? CString("an unnamed file") : m_strFileName;
  const char* pattern = nullptr;
  switch (m_cause) {
    case none:
      // No failure gives no text: the caller gets an empty string.
      return CString();
    case fileNotFound:
      pattern = "%s was not found.";
      break;
    case badPath:
      // A path the file functions cannot take at its length is not wrong, and is told so.
      if (!AfxCheckPathLength(name)) return AfxDescribePathTooLong(name);
      pattern = "%s contains an incorrect path.";
      break;
    case tooManyOpenFiles:
      pattern = "%s could not be opened because there are too many open files.";
      break;
    case accessDenied:
      // kOsErrorIsFolder shares accessDenied with real permission failures and is told apart only
      // by the kept system code.
      if (m_lOsError == kOsErrorIsFolder)
        return AfxFormatFileMessage(AFX_IDP_FILE_IS_FOLDER, "%1 is a folder, not a file.", name);
      pattern = "Access to %s was denied.";
      break;
    case invalidFile:
      pattern = "An incorrect file handle was associated with %s.";
      break;
    case removeCurrentDir:
      pattern = "%s could not be removed because it is the current folder.";
      break;
    case directoryFull:
      pattern = "%s could not be created because the folder is full.";
      break;
    case badSeek:
      pattern = "Seek failed on %s.";
      break;
    case hardIO:
      pattern = "A hardware input/output error was reported while accessing %s.";
      break;
    case sharingViolation:
      pattern = "A sharing violation occurred while accessing %s.";
      break;
    case lockViolation:
      pattern = "A locking violation occurred while accessing %s.";
      break;
    case diskFull:
      pattern = "The disk is full while accessing %s.";
      break;
    case endOfFile:
      pattern = "An attempt was made to access %s past its end.";
      break;
    default:
      pattern = "An unexpected error occurred while accessing %s.";
      break;
  }
  CString text;
  // Each pattern holds exactly one %s, filled with the path or with the unnamed-file phrase.
  text.Format(pattern, name.GetString());
  return text;
}
