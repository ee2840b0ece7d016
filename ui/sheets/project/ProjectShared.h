// What the pages of the project sheet and the submission field editors share: the document they
// work on, the context help of their controls, and the site-profile field table by key.
#pragma once
#include <windows.h>

#include "framework/core/String.h"

class CZubrinDoc;
struct SiteProfileField;

namespace projectui {

// The main window's active document, else the program's one document (null when none).
CZubrinDoc* ActiveDocument();
// The help message on a control: the application's context-popup help. Always handled.
LRESULT AnswerContextHelp(LPARAM lParam);
// The field table's row of exactly that key, or null.
const SiteProfileField* FindField(const char* key);

// The check a folder field gets when its page is left: a folder the user changed since it was
// last accepted must pass the page's check; the one the page opened with (a default that is
// made when reports are first written, say) is left to Apply. Otherwise a page whose stored
// folder is missing asks on every page key and, refused, keeps the keyboard on that page.
template <class Check>
bool CheckChangedFolder(const CString& typed, CString& accepted, Check check) {
  if (typed == accepted) return true;
  if (!check()) return false;
  accepted = typed;
  return true;
}

}  // namespace projectui
