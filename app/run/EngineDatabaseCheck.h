// Whether the engine database may be used by a check or a submission, and what the user is told
// when it may not. One judgement for the unattended run, the start-up of the window and every
// command that starts a run.
#pragma once

#include "framework/core/String.h"

class CEngineList;

// A database with engines whose file was read whole and undamaged. A damaged file may lack
// engines the documents know or hold a changed definition, and a check with either would
// record drops that never happened.
bool EngineDatabaseUsable(const CEngineList& database);

// What is wrong with the definitions file (its full path, and the line where one is known),
// followed by what the user can do about it: the text of the start-up box.
CString EngineDatabaseProblemText(const CEngineList& database);

// The log line of an unattended run that ends on an unusable database: nothing was run or
// saved, then the start-up box's words on one line, so the log and the window say the same.
CString EngineDatabaseUnattendedText(const CEngineList& database);

// The box of a check or submission refused on an unusable database: nothing was started, why,
// and what to do. True when the run is refused (the box was shown); false for a usable database.
bool RefuseRunOnUnusableDatabase(const CEngineList& database);
