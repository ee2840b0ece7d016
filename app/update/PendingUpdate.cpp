/*
 * Chains the daily gate, the catalogue check and the launcher. The run is blocked only when a due
 * check finds an update that the user accepts.
 */
#include "app/update/PendingUpdate.h"

#include "app/update/DailyUpdateCheck.h"
#include "app/update/UpdateCheck.h"
#include "app/update/UpdateLauncher.h"
#include "foundation/core/Date.h"

namespace pendingupdate {

bool UpdateBeforeRun(CZubrinDoc& doc, IUpdateViews& views, bool automated, bool debug,
                     bool* noAnswer) {
  if (noAnswer) *noAnswer = false;
  if (!dailycheck::UpdateCheckDue(CDate::Today(), automated)) return false;
  if (!updatecheck::RunUpdateCheck(views, updatecheck::ProgramCheckJob(debug), noAnswer))
    return false;
  // The launcher's result is ignored, so the run stays blocked even when the start failed.
  updatelauncher::StartUpdateProgram(doc, views);
  return true;
}

}  // namespace pendingupdate
