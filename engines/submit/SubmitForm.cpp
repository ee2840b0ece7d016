// CSearchEngine: which submission request goes out and which site fields it needs. Submit and
// the checks before a run both read the form from GetSubmitForm, so they cannot disagree.
#include "engines/submit/SubmitForm.h"

#include <cstring>

#include "engines/db/SearchEngine.h"
#include "engines/query/Placeholders.h"

namespace {

// A name the profile does not hold is a field the form waits for when it is written as field keys
// are (a letter, then letters, digits and "_"); other text between two "#" (a link's anchor,
// words) is no placeholder, and the form never had it filled.
bool IsFieldKey(const CLibString& name) {
  const char* p = name.c_str();
  if (!((*p >= 'A' && *p <= 'Z') || (*p >= 'a' && *p <= 'z'))) return false;
  for (; *p; ++p)
    if (!((*p >= 'A' && *p <= 'Z') || (*p >= 'a' && *p <= 'z') || (*p >= '0' && *p <= '9') ||
          *p == '_'))
      return false;
  return true;
}

bool HasText(const CLibString& value) {
  for (const char* p = value.c_str(); *p; ++p)
    if (*p != ' ' && *p != '\t' && *p != '\r' && *p != '\n') return true;
  return false;
}

}  // namespace

bool IsMailRequest(const CLibString& request) {
  return request.Lower().Find("mailto:") > 0;
}

CLibString SubmitForm::FilledText() const {
  CLibString text = " " + request;
  if (!mail) {
    for (const CLibString& step : steps) text += " " + step;
    // A web submission goes once for each of the site's addresses, whether its form sends the
    // address or not (it may come through a parsed form): with none, nothing goes.
    return text + " #URL_WITH_PREFIX#";
  }
  // The mail's default body is the site's addresses; its server and sender are fields too.
  text += mailBody.GetLength() > 0 ? " " + mailBody : CLibString(" #URL_WITH_PREFIX#");
  return text + " #SMTP# #EMAIL#";
}

int CollectFieldKeys(const CLibString& text, CNVList& list) {
  const char* p = text.c_str();
  for (;;) {
    const char* open = strchr(p, '#');
    if (!open) break;
    const char* close = strchr(open + 1, '#');
    if (!close) break;
    CLibString name = close > open + 1 ? CLibString(open + 1, close - 1) : CLibString();
    if (name == "URL_WITHOUT_PREFIX") name = "URL_WITH_PREFIX";
    if (name.GetLength() > 0 && name != "RAGNO_CAT_NUMBER") list.SetAt(name, name);
    p = close + 1;
  }
  return static_cast<int>(list.GetCount());
}

// A field the profile holds empty and one it does not hold at all (an engine newer than the
// document) are both sent empty: both are missing. What the interpreter fills itself never is.
int FindFieldsWithoutValue(const CLibString& text, const CNVList& profile, CNVList& missing) {
  CNVList needed;
  CollectFieldKeys(text, needed);
  int found = 0;
  needed.ForEach([&](const CNVItem& item) {
    const CLibString& key = item.m_name;
    if (IsProgramPlaceholder(key)) return;
    CLibString value;
    // Blanks and line ends alone are no value either: they would go out as an empty field (the
    // site's addresses: as none at all).
    if (profile.GetValue(key, value) ? HasText(value) : !IsFieldKey(key)) return;
    missing.SetAt(key, key);
    ++found;
  });
  return found;
}

// A site submitted before goes in again through the resubmission form when the engine has one.
// One directory takes members through that form from the start: those who gave its password.
SubmitForm CSearchEngine::GetSubmitForm(const CNVList& profile) const {
  SubmitForm form;
  form.request = GetKey(".submit");
  form.okText = GetKey(".submitok");
  CLibString resubmit = GetKey(".resubmit");
  bool member = m_name == "QuestFinder" && profile.GetValue("QUESTFINDER_PASSWORD").GetLength() > 0;
  if ((m_firstSubmitDate != 0 && resubmit.GetLength() > 0) || member) {
    form.request = resubmit;
    form.okText = GetKey(".resubmitok");
  }
  form.mail = IsMailRequest(form.request);
  if (form.mail) {
    form.mailBody = GetKey(".submitmailtobody");
    return form;
  }
  for (int step = 2;; ++step) {
    CLibString value = GetKey((".submit" + CLibString(step)).c_str());
    if (value.GetLength() == 0) break;
    form.steps.push_back(value);
  }
  return form;
}

CLibString CSearchEngine::GetSubmitText(const CNVList& profile) const {
  return GetSubmitForm(profile).FilledText();
}

int CSearchEngine::GetNeededSiteFields(CNVList& list, const CNVList& profile) const {
  return CollectFieldKeys(GetSubmitText(profile), list);
}

int CSearchEngine::FindMissingSiteFields(const CNVList& profile, CNVList& missing) const {
  return FindFieldsWithoutValue(GetSubmitText(profile), profile, missing);
}

int CSearchEngine::FindMissingSignInFields(const CNVList& profile, CNVList& missing) const {
  return FindFieldsWithoutValue(GetKey(".categorysignin"), profile, missing);
}
