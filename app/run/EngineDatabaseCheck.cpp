/*
 * Turns the state of the engine definitions file into texts for the user and the log. ProblemId
 * picks the string for the kind of damage, ProblemOnly fills in the file's path and the line
 * number, and Remedy adds the advice. The three public texts combine these for a box, for an
 * unattended run, and for a refused run, while EngineDatabaseUsable decides whether any text is
 * needed.
 */
#include "app/run/EngineDatabaseCheck.h"

#include <windows.h>

#include <string>

#include "engines/db/EngineList.h"
#include "framework/app/MessageBox.h"
#include "framework/app/RecentFileList.h"
#include "resources/resource.h"

namespace {

CString EnginesFilePath() {
  return AfxFullPath(ProgramFolderFile("engines.dat").c_str());
}

// Any damage kind not listed here falls to the empty-file text.
UINT ProblemId(CEngineList::Damage damage) {
  switch (damage) {
    case CEngineList::kChangedLine: return IDS_ENGINES_FILE_CHANGED_LINE;
    case CEngineList::kCutShort: return IDS_ENGINES_FILE_CUT_SHORT;
    case CEngineList::kTooManyEngines: return IDS_ENGINES_FILE_TOO_MANY;
    case CEngineList::kUtf16: return IDS_ENGINES_FILE_UTF16;
    case CEngineList::kCarriageReturns: return IDS_ENGINES_FILE_CR_ONLY;
    case CEngineList::kLongLine: return IDS_ENGINES_FILE_LONG_LINE;
    case CEngineList::kHeaderInSection: return IDS_ENGINES_FILE_HEADER_IN_SECTION;
    case CEngineList::kSectionCheck: return IDS_ENGINES_FILE_SECTION_CHECK;
    case CEngineList::kSectionUnchecked: return IDS_ENGINES_FILE_SECTION_UNCHECKED;
    case CEngineList::kEndMissing: return IDS_ENGINES_FILE_END_MISSING;
    case CEngineList::kFileCheck: return IDS_ENGINES_FILE_FILE_CHECK;
    case CEngineList::kAfterEnd: return IDS_ENGINES_FILE_AFTER_END;
    case CEngineList::kUnreadableFigures: return IDS_ENGINES_FILE_UNREADABLE_FIGURES;
    default: return IDS_ENGINES_FILE_EMPTY;
  }
}

// The problem alone: %1 the file, %2 the line (or the most engines, for a file with too many).
CString ProblemOnly(const CEngineList& database) {
  CString text;
  text.LoadString(ProblemId(database.GetDamage()));
  const long number = database.GetDamage() == CEngineList::kTooManyEngines
                          ? CEngineList::kMaxEngines
                          : database.GetDamagedLine();
  // The number first: a path may hold "%2" itself.
  text.Replace("%2", std::to_string(number).c_str());
  text.Replace("%1", EnginesFilePath());
  return text;
}

CString Remedy() {
  CString text;
  text.LoadString(IDS_ENGINES_FILE_REMEDY);
  return text;
}

}  // namespace

// A file that reads without damage but defines no engine is still unusable.
bool EngineDatabaseUsable(const CEngineList& database) {
  return database.GetCount() > 0 && !database.IsDamaged();
}

CString EngineDatabaseProblemText(const CEngineList& database) {
  return ProblemOnly(database) + "\n\n" + Remedy();
}

// Joined with spaces instead of blank lines, so the whole text stays on one log line.
CString EngineDatabaseUnattendedText(const CEngineList& database) {
  CString text;
  text.LoadString(IDS_ENGINES_AUTO_REFUSED);
  return text + " " + ProblemOnly(database) + " " + Remedy();
}

// Answers true once the box has been shown and the run must not start; false lets the caller go on
// without a box.
bool RefuseRunOnUnusableDatabase(const CEngineList& database) {
  if (EngineDatabaseUsable(database)) return false;
  CString text;
  text.LoadString(IDS_ENGINES_RUN_REFUSED);
  text += " " + ProblemOnly(database) + "\n\n" + Remedy();
  AfxMessageBox(text, MB_OK | MB_ICONSTOP);
  return true;
}
