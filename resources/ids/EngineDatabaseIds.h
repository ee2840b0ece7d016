// Ids of the texts that say the engine definitions file cannot be used, and that a check or a
// submission was not started for that.
#pragma once

// What is wrong with the file: %1 its full path, %2 the line (the most engines, for too many)
#define IDS_ENGINES_FILE_EMPTY 9350         // no engines: the file is missing or holds none
#define IDS_ENGINES_FILE_CHANGED_LINE 9351  // a line does not decode and looks changed
#define IDS_ENGINES_FILE_CUT_SHORT 9352     // the file ends inside a line
#define IDS_ENGINES_FILE_TOO_MANY 9353      // more engines than the program takes
#define IDS_ENGINES_FILE_UTF16 9354         // UTF-16 text
#define IDS_ENGINES_FILE_CR_ONLY 9355       // lines ended by carriage returns alone
#define IDS_ENGINES_FILE_LONG_LINE 9358     // a line longer than any such file holds
#define IDS_ENGINES_FILE_HEADER_IN_SECTION 9359  // a section begins inside a section
#define IDS_ENGINES_FILE_SECTION_CHECK 9361      // a section's lines do not match its check
#define IDS_ENGINES_FILE_SECTION_UNCHECKED 9362  // a section lost its check line
#define IDS_ENGINES_FILE_END_MISSING 9364  // a checked file lost its closing line: cut
#define IDS_ENGINES_FILE_FILE_CHECK 9365   // the closing line's figures do not match
#define IDS_ENGINES_FILE_AFTER_END 9366    // an encoded line after the closing line
#define IDS_ENGINES_FILE_UNREADABLE_FIGURES 22381  // a check or closing line past reading
// What follows each of them: what the program does until then, and what the user can do
#define IDS_ENGINES_FILE_REMEDY 9356
// Before the problem, when a check or a submission was asked for
#define IDS_ENGINES_RUN_REFUSED 9357
// Before the problem, in the log of an unattended run that ended on it
#define IDS_ENGINES_AUTO_REFUSED 9363
