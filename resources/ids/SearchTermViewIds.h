// The list of search terms in the main window: its strings, popup menu and commands.
#pragma once

#define IDS_TERMS_IMPORT_TITLE 138   // title of the import file dialog
#define IDS_TERMS_EXPORT_TITLE 139   // title of the export file dialog
#define IDS_TERMS_DELETE_ASK 140     // Yes/No before a term is deleted
#define IDS_TERMS_CLEAR_ASK 141      // Yes/No before every term is deleted
#define IDS_TERMS_COLUMN 166         // the list's one column header
#define IDS_TERMS_IMPORT_FAILED 7020 // (path) the file to import cannot be read
#define IDS_TERMS_DUPLICATES_SKIPPED 47200 // (count) terms already in the list were left out
#define IDS_TERMS_TOO_LONG_SKIPPED 47201 // (count, most characters) longer terms were left out
#define IDS_TERMS_NUL_SKIPPED 47202 // (count) lines holding a NUL character were left out
// What an add left out at a bound (reason: %2 the limit, %3 the count, %4 the engines) and
// what a file of terms held that is no term.
#define IDS_TERMS_NO_ROOM_TERMS 9250   // the document would have too many search terms
#define IDS_TERMS_NO_ROOM_RECORDS 9251 // the terms would hold too many engine records
#define IDS_TERMS_NO_ROOM_MEMORY 9252  // the document would take too much memory
#define IDS_TERMS_LEFT_FROM 9253       // (first term, reason) it and those after it not added
#define IDS_TERM_ADD_NO_ROOM 9254      // (reason) the list's Add added no term
#define IDS_TERMS_UTF16_UNMARKED 9255  // the file was read as UTF-16 without its mark
#define IDS_TERMS_ODD_BYTE_SKIPPED 9256 // a UTF-16 file's odd last byte was left out
#define IDS_TERM_RENAME_DUPLICATE 9257 // (the other term, name kept) another term has the name
#define IDS_TERM_RENAME_TOO_LONG 9258  // (length, most characters) the name typed is too long
#define IDS_TERM_RENAME_NO_ROOM 9259   // (name kept, reason) the longer name passes a save's bound
#define IDS_TERMS_EXPORT_REPLACE 7022 // (path) Yes/No: the file exists, replace it?
#define IDR_TERMS_POPUP 374          // the list's context menu (first submenu)

#define ID_TERM_ADD 32870
#define ID_TERM_EDIT 32871
#define ID_TERM_DELETE 32872
#define ID_TERM_MOVE_UP 32873
#define ID_TERM_MOVE_DOWN 32874
#define ID_TERM_IMPORT 32877
#define ID_TERM_PASTE 32878
#define ID_TERM_EXPORT 32879
#define ID_TERM_IMPORT_PAGE 32906
#define ID_TERM_CLEAR 32911
