// What the run control asks of the windows: the main frame's progress bar, the engine view's
// selected rows, questions to the user and the run's dialogs. The main frame and the views
// implement it; the tests put a double in its place. Calls marked "any thread" must only post.
#pragma once
#include <windows.h>

#include <vector>

#include "app/update/UpdateViews.h"
#include "foundation/core/NVList.h"
#include "framework/core/String.h"

enum class RunFailure {
  RunThreadNotStarted,  // the system refused the run thread
  WaitFailed,           // the wait for the workers failed; the run was ended
  DocumentFull,         // results were not kept: the document had no room left for them
  OutOfMemory,          // the machine had no memory left: the run (or an engine) ended early
};

// An engine whose queries in a run got no whole answer, and why (the words of its last failure
// of each kind). Counts are of search terms.
struct FailedEngine {
  CString name;
  int notChecked = 0;  // terms it gave no result page for
  int endedEarly = 0;  // terms whose query failed after some result pages
  int kept = 0;        // terms whose results from before came back, for either kind
  int notKept = 0;     // terms whose results from before could not come back: the document was full
  CString reason;      // of the last term without a result page
  CString earlyReason;  // of the last term that ended early
};

// An engine whose submission in a run failed, and why (the server and what it did).
struct FailedSubmission {
  CString name;
  CString reason;
};

class IRunViews : public IUpdateViews {
 public:
  virtual ~IRunViews() = default;
  // Names of the engine view's selected rows, in the view's order.
  virtual std::vector<CString> SelectedEngines() = 0;
  virtual void BeginProgress(UINT upper, UINT lower, UINT captionId) = 0;
  virtual void StepProgress() = 0;
  virtual void EndProgress() = 0;  // any thread
  // A message beep and a message box of the string id; the button pressed.
  virtual int Ask(UINT messageId, UINT type) = 0;
  // An exclamation beep and the missing-information dialog; true for OK.
  virtual bool ShowMissingInfo(const CNVList& missing) = 0;
  // The notice that an update is available; true when the user accepts it.
  virtual bool ShowUpdateNotice() = 0;
  // Rewrites the engine view's row of that engine (flag, date and count columns).
  virtual void RefreshEngineRow(const CString& name) = 0;
  virtual void ReportRunFailure(RunFailure failure) = 0;  // any thread
  // Once at the end of a run whose walk passed terms without words by, after the windows have
  // heard of the end and before an unattended run saves and ends on it; any thread.
  virtual void TellNamelessTermsPassed() = 0;
  // Once at the end of a run in which queries failed, right after the word on nameless terms
  // (an unattended run logs each engine, which makes its exit code 1); any thread.
  virtual void TellQueriesFailed(const std::vector<FailedEngine>& failed) = 0;
  // Once at the end of a run in which submissions failed, right after the words on failed
  // queries (an unattended run logs each engine, which makes its exit code 1); any thread.
  virtual void TellSubmissionsFailed(const std::vector<FailedSubmission>& failed) { (void)failed; }
  // Once at the end of a run before which the daily update check got no answer from the update
  // server, after the words on failed queries; any thread.
  virtual void TellUpdateServerUnanswered() {}
  virtual void PostCloseMainWindow() = 0;                 // any thread
  // Whether the engine view has an engine checked: a template of no engine is never saved.
  virtual bool HasCheckedEngines() { return false; }
  // The save-template dialog preset with the name; false when the user cancels.
  virtual bool AskTemplateName(CString& name) {
    (void)name;
    return false;
  }
  // The engine view keeps its checked engines as the named template and saves the templates;
  // false when the file could not be written.
  virtual bool CollectTemplate(const CString& name) {
    (void)name;
    return false;
  }
};
