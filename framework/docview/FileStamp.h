// What a file held when this program last read or wrote it, so that a save can tell whether
// another program wrote it since: its size and a CRC-32 of its bytes. The last-write time is
// not part of it: two writes within the time's resolution leave it equal, and a copy or a
// rename can change it while the bytes, all that a replace could lose, stay the same.
#pragma once
#include <windows.h>

#include "framework/core/String.h"
#include "framework/files/File.h"

struct CFileStamp {
  CString m_strPath;       // full path of the file it was taken of; empty: nothing is known
  bool m_bExists = false;  // false: there was no such file
  bool m_bRead = false;    // false: the file was there but could not be read whole
  ULONGLONG m_size = 0;
  DWORD m_crc = 0;

  bool IsOf(LPCSTR lpszFullPath) const;
  // The same bytes in both. A file that could not be read matches nothing: it is taken as
  // changed rather than replaced unseen.
  bool SameContents(const CFileStamp& other) const;
};

// Reads the file whole (shared, so another reader or writer is not disturbed); the path is
// kept full.
CFileStamp AfxTakeFileStamp(LPCSTR lpszPathName);

// The stamp of a file whose bytes this program has just passed through whole: the tally the
// file object kept (CFile::BeginTally) when it has one, else the file read once more.
CFileStamp AfxFileStampOf(LPCSTR lpszPathName, CFile& file);
CFileStamp AfxFileStampOf(LPCSTR lpszPathName, ULONGLONG size, DWORD crc);
