// Which of an engine's submission requests goes out, and every text of it that the site profile
// fills. The check of the fields before a run, the submission itself and the project sheet's list
// of needed fields all decide here, so that no form or mail can go out with a field that nobody
// was asked for.
#pragma once

#include <vector>

#include "foundation/core/LibString.h"
#include "foundation/core/NVList.h"

struct SubmitForm {
  // .submit, or .resubmit once the site went in (for one engine also while a password is given);
  // empty when the engine takes no submission.
  CLibString request;
  CLibString okText;  // the first success text that goes with the request
  bool mail = false;  // the request is a "mailto:" address, in whatever case it is written
  // The further requests of a web submission (.submit2 on), sent after the request.
  std::vector<CLibString> steps;
  CLibString mailBody;  // .submitmailtobody; empty: the site's addresses, one per line

  // Every text that the profile fills and that goes out, joined by blanks: the request, its
  // steps and the site's addresses, or the mail's request, body, server and sender.
  CLibString FilledText() const;
};

// Whether a request is a mail address: it holds "mailto:" in any case.
bool IsMailRequest(const CLibString& request);

// Puts every field key written between two "#" in text into list (name = value = key), the
// address without its prefix counted as the address with it; returns the list's count.
int CollectFieldKeys(const CLibString& text, CNVList& list);

// The fields text asks the profile for that would go out without a value: held empty (or
// blank), or not held at all when written as a field key. Placeholders the interpreter fills itself never do.
// Adds them to missing (name = value = key); returns how many.
int FindFieldsWithoutValue(const CLibString& text, const CNVList& profile, CNVList& missing);
