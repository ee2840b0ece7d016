// Numeric ids of the resources in the language modules (ZBResENU.dll and its siblings).
// Both programs address every text, dialog, menu, bitmap and cursor by these ids.
#pragma once

// Main program
// The main window's document template: title and document strings, menu, icon, accelerators.
#define IDR_MAINFRAME 107

// The window class of the main window, by which other programs (the update program) and tests
// find it whatever its title shows.
#define ZBPRO_MAINFRAME_CLASS "ZBProMainFrame"

// Status bar panes of the main window (the document fills them in)
#define ID_INDICATOR_ENGINES 59394   // number of engines in the current set
#define ID_INDICATOR_SELECTED 59395  // number of selected engine rows
#define ID_INDICATOR_ACTIVE 59396    // number of enabled engines
#define ID_INDICATOR_RATE 59402      // receive rate during a run
#define ID_INDICATOR_ELAPSED 59405   // time since the run started

// Framework texts
#define AFX_IDS_IDLEMESSAGE 0xE001  // status text of an idle program (57345)

// Document: progress captions and the messages of a file that cannot be read
#define IDS_DOC_READING 271        // progress caption while a document is read
#define IDS_DOC_WRITING 272        // progress caption while a document is saved
#define IDP_DOC_DAMAGED 284        // the file is damaged or not a document; %1 is its path
#define IDP_DOC_NEWER_VERSION 285  // Yes/No: written by a newer version, start the update?
#define IDP_DOC_OLD_VERSION 297    // written by a version too old to be read
#define IDP_DOC_TOO_MANY_TERMS 381  // %1 path, %2 the most terms, %3 its terms, %4 engines
#define IDP_DOC_LONG_SITE 382       // %1 path, %2 the longest site address
#define IDP_DOC_LONG_TERM 383       // %1 path, %2 the longest search term
#define IDS_SITE_TOO_LONG 384       // the site field is full: %1 its most characters
#define IDS_TERM_TOO_LONG 385       // the search term field is full: %1 its most characters
#define IDS_TOO_MANY_TERMS 386      // no term added: %1 the most terms, %2 the engines
// More of something than a document may hold: %1 path, %2 the limit, %3 the file's count
#define IDP_DOC_TOO_MANY_RECORDS 47600     // engine records in all the search terms
#define IDP_DOC_TOO_MANY_RESULTS 47601     // results of one engine for one search term
#define IDP_DOC_TOO_LARGE 47602 // the memory of the whole document
#define IDP_DOC_TOO_MANY_ENGINES 47603     // engines named in the engine cache
#define IDP_DOC_TOO_MANY_FIELDS 47604      // site profile entries

// Update program
#define IDS_ZBUPDATE_TITLE 599  // window title of the update program
#define IDD_ZBUPDATE_DIALOG 500     // the update dialog
#define IDI_ZBUPDATE 501            // its icon
#define IDS_UPDATE_COL_DESC 502     // confirmation list: description column
#define IDD_CONFIRM_UPDATE 503      // the confirmation dialog
#define IDS_UPDATE_COL_FILE 504     // confirmation list: file name column
#define IDS_UPDATE_COL_SIZE 505     // confirmation list: size column
#define IDC_UPDATE_STATUS 506
#define IDC_UPDATE_PROGRESS 507
#define IDS_MAIN_WINDOW_TITLE 508   // the exact title of the main program's window
#define IDC_UPDATE_DETAIL 509
#define IDS_UPDATE_CAPTION 510      // caption of the update program's messages
#define IDC_UPDATE_ANIMATE 511
#define IDS_UPDATE_READY 513        // detail line between steps
#define IDS_UPDATE_FETCHING 515
#define IDS_UPDATE_READING 516
#define IDC_CONFIRM_LIST 517
#define IDS_UPDATE_DOWNLOADING 518
#define IDS_UPDATE_TESTING 519
#define IDS_UPDATE_INSTALLING 520
#define IDS_UPDATE_INSTALLED 521
#define IDS_RELAUNCH_FAILED 522     // prefix of a failed start of the main program
#define IDS_UPDATE_TEST_FAILED 523
#define IDS_UPDATE_DOWNLOAD_FAILED 524
#define IDS_UPDATE_BYTES_TOTAL 525  // after the confirmation list's total size
#define IDS_RATE_MEGABYTES 526      // the rate units, after the number
#define IDS_RATE_KILOBYTES 527
#define IDS_RATE_BYTES 528
#define IDS_TIME_LEFT 529           // (hours, minutes)
#define IDS_TIME_LEFT_MINUTE 530    // under a minute left
#define IDS_UPDATE_DONE 531
#define IDS_UPDATE_NO_SWITCH 532    // started without /update
#define IDS_UPDATE_INSTALL_FAILED 533
#define IDS_ARCHIVE_DISKETTE 534      // caption of the archive layer's diskette prompts
#define IDS_ARCHIVE_NEW_DISKETTE 535  // asks for a new, formatted diskette
#define IDS_ARCHIVE_INSERT_DISKETTE 536  // asks for diskette number %d
#define IDS_UPDATE_REFUSED 537        // files the update leaves as they are; a line each follows
#define IDS_UPDATE_REFUSED_SIZE 538   // (file, size as listed) no update is that large
#define IDS_UPDATE_REFUSED_NAME 539   // (file) the name reaches outside the program folder
#define IDS_UPDATE_REFUSED_MORE 540   // (count) more such files not named
#define IDS_UPDATE_LIST_STATUS 542      // (status) the server answered with another status
#define IDS_UPDATE_LIST_TOO_LARGE 543   // (KB) the list is larger than any list of files
#define IDS_UPDATE_LIST_CUT 544         // (bytes received, bytes announced)
#define IDS_UPDATE_LIST_STOPPED 545     // (bytes received) the server went quiet
#define IDS_UPDATE_LIST_EMPTY 546       // the server sent nothing
#define IDS_UPDATE_LIST_NOT_SAVED 547   // the program folder did not take the file
#define IDS_UPDATE_LIST_NOT_READ 548    // the file could not be read back
#define IDS_UPDATE_LIST_TOO_SLOW 9452   // (seconds) the list did not come whole within the bound
#define IDS_UPDATE_LIST_NOT_A_LIST 9453 // what came is binary, UTF-16 or has no file list
#define IDS_UPDATE_LIST_BAD_LENGTH 9470 // the list came with a length no body can have
#define IDS_UPDATE_MAIN_RUNNING 9473       // ZBPro must be closed first: Retry or Cancel
// Why an update server's answer could not be used. The reasons IDS_UPDATE_LIST_CUT, _STOPPED,
// _NOT_SAVED, _TOO_SLOW and _BAD_LENGTH say "it" and serve an archive's download as well.
#define IDS_UPDATE_SERVERS_FAILED 22340    // (the servers' lines) no server gave the list
#define IDS_UPDATE_SERVER_LINE 22341       // (host, reason) one server tried
#define IDS_UPDATE_NOT_REACHED 22342       // no connection to the server
#define IDS_UPDATE_SILENT 22343            // (seconds) connected, no answer within the time-out
#define IDS_UPDATE_CLOSED 22344            // connected, closed without an answer
#define IDS_UPDATE_ARCHIVE_FAILED 22345    // (file, host, reason) an archive was not had
#define IDS_UPDATE_ARCHIVE_STATUS 22346    // (status) another status than the archive
#define IDS_UPDATE_ARCHIVE_TOO_LARGE 22347 // (bytes) more than the list's size for it
#define IDC_CONFIRM_WHATSNEW 550
#define IDC_CONFIRM_TOTAL 551
#define IDC_UPDATE_RATE 552
#define IDC_UPDATE_HOST 553
#define IDC_UPDATE_TIME_LEFT 554

// Engine core
#define IDS_NO_ENGINES 273  // the engine database holds no engine (engines.dat missing or empty)

// Outcomes of a submission by mail (the engine's response text)
#define IDS_SUBMIT_NO_SMTP 3001      // the site profile names no mail server
#define IDS_SUBMIT_NO_EMAIL 3002     // the site profile names no e-mail address
#define IDS_SUBMIT_MAIL_SENT 3004    // the mail was accepted
#define IDS_SUBMIT_MAIL_FAILED 3005  // the mail was not accepted; the server's reply follows

// Reports: page titles, report texts, CSV captions and report mail
#define IDS_REPORT_KEYWORDSTAT_PAGE 142   // page title of the keyword statistics report
#define IDS_REPORT_URLSUMMARY_PAGE 143    // page title of the URL summary report
#define IDS_REPORT_NONE 168               // a report file without a page
#define IDS_REPORT_NO_SUBMIT_RESULT 246   // results report of an engine without stored answer
#define IDS_REPORT_DETAIL_PAGE 262        // page title of a detail report (%s: engine)
#define IDS_REPORT_SUMMARY_PAGE 263
#define IDS_REPORT_SUBMITTAL_PAGE 264
#define IDS_REPORT_MAILED 265             // the report was handed to the mail system
#define IDS_CSV_HEADER 279                // the CSV captions
#define IDS_REPORT_KEYWORD_PAGE 288
#define IDS_CSV_HEADER_PREVIOUS 300       // the caption of the previous-rank column
#define IDS_REPORT_COMPETITOR_PAGE 303
#define IDS_REPORT_FOOTER 3006            // the line under the maker's name in the footer
#define IDS_DETAIL_TEXT3 3010
#define IDS_DETAIL_ONE_RESULT 3011        // (pages, results)
#define IDS_DETAIL_ONE_PAGE 3012
#define IDS_DETAIL_TITLE 3013
#define IDS_DETAIL_PAGES 3014
#define IDS_DETAIL_FIRST_MATCH 3015
#define IDS_DETAIL_ONE_MATCH 3016
#define IDS_DETAIL_TWO_MATCHES 3017
#define IDS_DETAIL_MATCHES 3018           // (count)
#define IDS_DETAIL_NO_MATCH 3019
#define IDS_SUMMARY_TEXT3 3020
#define IDS_DETAIL_ADD_URL 3021
#define IDS_DETAIL_RESULTS_FROM 3022
#define IDS_REPORT_DOCUMENT 3023
#define IDS_REPORT_LAST_RUN 3024
#define IDS_REPORT_SITE 3025
#define IDS_COLUMN_ENGINE 3026
#define IDS_COLUMN_COUNTRY 3027
#define IDS_COLUMN_RANK 3028
#define IDS_COLUMN_PAGE 3029
#define IDS_COLUMN_POSITION 3030
#define IDS_COLUMN_RESULT 3031
#define IDS_REPORT_NOT_FOUND 3032
#define IDS_REPORT_FOUND_ONE 3034         // (pages, results)
#define IDS_REPORT_FOUND_ONE_PAGE 3035
#define IDS_DETAIL_TEXT2 3036
#define IDS_REPORT_FOUND_PAGES 3037
#define IDS_SUMMARY_FOUND 3038            // (found, rows)
#define IDS_SUMMARY_ONE_LISTING 3039
#define IDS_SUMMARY_TWO_LISTINGS 3040
#define IDS_SUMMARY_LISTINGS 3041         // (count)
#define IDS_SUMMARY_TOP10 3042
#define IDS_SUMMARY_TOP20 3043
#define IDS_SUMMARY_TOP30 3044
#define IDS_SUMMARY_FIRST_PLACES 3045     // (prompt, rank-1 count, rows)
#define IDS_SUMMARY_LISTINGS_HEAD 3046
#define IDS_SUMMARY_SCORE_FOUND 3047
#define IDS_SUMMARY_SCORE_ALL 3048
#define IDS_SUMMARY_SCORE_HEAD 3049
#define IDS_REPORT_SEARCH_TERM 3050
#define IDS_SUMMARY_TITLE 3051
#define IDS_SUMMARY_TEXT2 3052
#define IDS_SUBMITTAL_TITLE 3053
#define IDS_SUBMITTAL_TEXT2 3054
#define IDS_SUBMITTAL_TEXT3 3055
#define IDS_COLUMN_SUBMISSIONS 3056
#define IDS_COLUMN_FIRST_SUBMITTED 3057
#define IDS_COLUMN_LAST_SUBMITTED 3058
#define IDS_COLUMN_OUTCOME 3059
#define IDS_SUBMITTAL_ACCEPTED 3060
#define IDS_SUBMITTAL_FAILED 3061
#define IDS_SUBMITTAL_ROWS 3062           // (count)
#define IDS_SUBMITTAL_SUCCESSES 3063
#define IDS_SUBMITTAL_FAILURES 3064
#define IDS_SUBMITTAL_WAITING 3065
#define IDS_SUBMITTAL_RATE 3066           // (percent)
#define IDS_REPORT_PROMPT 3067            // what a first place shows in the rank column
#define IDS_COLUMN_KEYWORD 3068
#define IDS_KEYWORD_TITLE 3069
#define IDS_KEYWORD_TEXT2 3070
#define IDS_KEYWORD_TEXT3 3071
#define IDS_COMPETITOR_TITLE 3073
#define IDS_COMPETITOR_TEXT2 3074
#define IDS_COMPETITOR_TEXT3 3075
#define IDS_COLUMN_MATCHED_URL 3076
#define IDS_KEYWORDSTAT_TITLE 3077
#define IDS_KEYWORDSTAT_TEXT2 3078
#define IDS_KEYWORDSTAT_TEXT3 3079
#define IDS_URLSUMMARY_TEXT2 3088
#define IDS_URLSUMMARY_TITLE 3089
#define IDS_URLSUMMARY_TEXT3 3090
#define IDS_REPORT_WRITE_FAILED 3091      // (path) a report file could not be written
#define IDS_CSV_WRITE_FAILED 3092         // (path) the CSV file could not be written
#define IDS_REPORT_MAIL_FAILED 3093       // the report was not sent
#define IDS_REPORT_MAIL_UNADDRESSED 3094  // the report went to the mail program without a recipient
#define IDS_REPORT_OPEN_FAILED 3095       // (path) no program opened the written report
#define IDS_REPORT_RESULTS_TITLE 3096     // title bar of the Results report without an answer
#define IDS_REPORT_NOT_SUBMITTED 3097     // Results report: nothing was submitted to the engine yet
#define IDS_REPORT_RESULTS_PAGE 3098      // page title of that Results report (%s: engine)
// An engine whose query in the last run failed: not checked this time, or ended early
#define IDS_REPORT_NOT_CHECKED_NOW 22320  // (%s: why) in place of a rank
#define IDS_REPORT_ENDED_EARLY 22321      // (%s: why) beside the results of the pages read
// In place of a rank: the check ended early before the site was found (%s: why).
#define IDS_REPORT_ENDED_EARLY_NOT_CHECKED 22450
// Under a statistics row: how many engines were not checked this time (%d).
#define IDS_REPORT_NOT_CHECKED_COUNT 22451
#define IDS_REPORT_NOT_FOUND_READ 22322   // in place of "Not found" when the query ended early
#define IDS_DETAIL_EARLIER_RESULTS 22323  // Detail report: the results shown are kept from before
#define IDS_DETAIL_PAGES_READ 22324       // Detail report: the results shown are the pages read
#define IDS_SUMMARY_HITS_FEW 3442
#define IDS_SUMMARY_HITS_SOME 3443
#define IDS_SUMMARY_HITS_MANY 3444
#define IDS_SUMMARY_HITS_MOST 3445
#define AFX_IDP_FAILED_MAPI_LOAD 61840
#define AFX_IDP_INVALID_MAPI_DLL 61841
#define AFX_IDP_FAILED_MAPI_SEND 61842

// Splash screen, template dialogs, small dialogs and language names
#include "ids/DialogIds.h"
#include "ids/UpdateIds.h"
#include "ids/MainFrameIds.h"
#include "ids/DocIds.h"
#include "ids/SearchFormIds.h"
#include "ids/SearchTermViewIds.h"
#include "ids/ToolkitWidgetsIds.h"
#include "ids/ToolkitFrameIds.h"
#include "ids/EngineViewIds.h"
#include "ids/ToolkitLayoutIds.h"
#include "ids/ImportPropertiesIds.h"
#include "ids/ToolkitToolbarIds.h"
#include "ids/ToolkitControlsIds.h"
#include "ids/ToolkitColourIds.h"
#include "ids/ToolkitMenusIds.h"
#include "ids/ToolkitMenuBarIds.h"
#include "ids/ToolkitDockWndIds.h"
#include "ids/OptionsIds.h"
#include "ids/ProjectIds.h"
#include "ids/ToolkitPopupsIds.h"
#include "ids/DocSaveIds.h"
#include "ids/DocFileIds.h"
#include "ids/DocBoundsIds.h"
#include "ids/FrameworkFileIds.h"
#include "ids/EngineDatabaseIds.h"
#include "ids/SubmitOutcomeIds.h"
