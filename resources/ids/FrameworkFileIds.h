// Ids of the framework's messages about files: a path too long for the system's file functions,
// a folder named where a file was expected, and why a document could not be saved. The framework has English texts of its own for a
// program without a language module.
#pragma once

#define AFX_IDP_PATH_TOO_LONG 61900  // %1 path, %2 its characters, %3 the most there may be
#define AFX_IDP_SAVE_FAILED 61901    // %1 the path the user chose, %2 why (one of the texts below)
#define AFX_IDS_SAVE_PATH_TOO_LONG 61902  // %1 its characters, %2 the most there may be
#define AFX_IDS_SAVE_NO_FOLDER 61903      // the folder of the path does not exist
#define AFX_IDS_SAVE_IS_FOLDER 61904      // the path names a folder
#define AFX_IDS_SAVE_CANNOT_CREATE 61905  // the folder takes no new files
#define AFX_IDS_SAVE_ACCESS_DENIED 61906
#define AFX_IDS_SAVE_DISK_FULL 61907
#define AFX_IDS_SAVE_IN_USE 61908         // another program holds the file
#define AFX_IDS_SAVE_SYSTEM_ERROR 61909   // %1 the system's error code, %2 the system's text
#define AFX_IDS_SAVE_READ_ONLY 9300       // the file is marked read-only
#define AFX_IDP_FILE_IS_FOLDER 61910      // %1 a path opened as a file names a folder
// %1 the document's file, changed by another program since it was read or saved here: replace
// it (Yes), keep it and save under another name (No), or save nothing (Cancel)
#define AFX_IDP_SAVE_CHANGED_ELSEWHERE 22360
