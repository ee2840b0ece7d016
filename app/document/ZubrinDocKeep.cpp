// The contents an open replaces, kept aside while the file is read (see KeptDocument.h).
#include "app/document/KeptDocument.h"

#include <utility>
#include <vector>

#include "app/document/EngineCache.h"
#include "app/document/ZubrinDoc.h"
#include "engines/db/EnginePrototypes.h"
#include "engines/db/SearchEngine.h"

struct KeptDocument {
  CString siteUrl, lastRunUrl, matchedSite, reportTo, emailCc, emailFrom, emailSubject, emailBody,
      reportsDir;
  COleDateTime lastRun;
  CNVList profile;
  int32_t submitAuto = 0, submitWhen = 0, submitRanking = 0, submitPageNo = 0, limitTo = 0,
          submitNotListed = 0;
  LONG readOnly = 0, fresh = 0;
  long elapsedSeconds = 0;
  int32_t templateIndex = -1;
  CString templateName;
  CString pathName, title;
  BOOL modified = FALSE;
  CEngineManager sets;  // owns the kept sets until they come back
  CEngineSet* currentSet = nullptr;
  std::vector<std::pair<CString, CEngineCache*>> cache;  // owned until they come back
  std::vector<std::pair<CLibString, int32_t>> enabled;   // the prototypes' flags
  ~KeptDocument() {
    for (auto& entry : cache) delete entry.second;
  }
};

namespace {

// Each plain value of the document with its kept copy, one list for both ways, so that a value
// set aside always comes back.
template <class Move>
void EachValue(CZubrinDoc& doc, KeptDocument& k, Move move) {
  move(doc.m_siteUrl, k.siteUrl);
  move(doc.m_lastRunUrl, k.lastRunUrl);
  move(doc.m_matchedSite, k.matchedSite);
  move(doc.m_reportTo, k.reportTo);
  move(doc.m_emailCc, k.emailCc);
  move(doc.m_emailFrom, k.emailFrom);
  move(doc.m_emailSubject, k.emailSubject);
  move(doc.m_emailBody, k.emailBody);
  move(doc.m_reportsDir, k.reportsDir);
  move(doc.m_lastRun, k.lastRun);
  move(doc.m_profile, k.profile);
  move(doc.m_submitAuto, k.submitAuto);
  move(doc.m_submitWhen, k.submitWhen);
  move(doc.m_submitRanking, k.submitRanking);
  move(doc.m_submitPageNo, k.submitPageNo);
  move(doc.m_limitTo, k.limitTo);
  move(doc.m_submitNotListed, k.submitNotListed);
  move(doc.m_readOnly, k.readOnly);
  move(doc.m_fresh, k.fresh);
  move(doc.m_elapsedSeconds, k.elapsedSeconds);
  move(doc.m_templateIndex, k.templateIndex);
  move(doc.m_templateName, k.templateName);
}

}  // namespace

void KeptDocumentDeleter::operator()(KeptDocument* kept) const { delete kept; }

KeptDocumentPtr SetDocumentAside(CZubrinDoc& doc) {
  KeptDocumentPtr kept(new KeptDocument);
  KeptDocument& k = *kept;
  EachValue(doc, k, [](auto& value, auto& kept) { kept = value; });
  k.pathName = doc.GetPathName();
  k.title = doc.GetTitle();
  k.modified = doc.IsModified();
  k.currentSet = doc.m_currentSet;
  k.sets.TakeSets(doc.m_manager);
  doc.m_currentSet = nullptr;
  // No run works while a document is opened: the cache is the user-interface thread's alone.
  for (POSITION position = doc.m_engineCache.GetStartPosition(); position;) {
    CString name;
    CObject* entry = nullptr;
    doc.m_engineCache.GetNextAssoc(position, name, entry);
    k.cache.emplace_back(name, static_cast<CEngineCache*>(entry));
  }
  doc.m_engineCache.RemoveAll();
  for (CListNode* node = doc.m_database.GetEngines().Head(); node; node = node->Next()) {
    const CLibString& name = CEngineList::EngineOf(node)->m_name;
    k.enabled.emplace_back(name, IsEngineEnabled(doc.m_database, name));
  }
  return kept;
}

void TakeDocumentBack(CZubrinDoc& doc, KeptDocument& k) {
  doc.DeleteContents();  // whatever the failed read left
  EachValue(doc, k, [](auto& value, auto& kept) { value = kept; });
  doc.m_manager.TakeSets(k.sets);
  doc.m_currentSet = k.currentSet;
  for (POSITION position = doc.m_engineCache.GetStartPosition(); position;) {
    CString name;
    CObject* entry = nullptr;
    doc.m_engineCache.GetNextAssoc(position, name, entry);
    delete static_cast<CEngineCache*>(entry);
  }
  doc.m_engineCache.RemoveAll();
  // About as many buckets as entries, odd; the map's own 17 at the least.
  doc.m_engineCache.InitHashTable(static_cast<UINT>(k.cache.size() < 17 ? 17 : k.cache.size() | 1));
  for (auto& entry : k.cache) doc.m_engineCache.SetAt(entry.first, entry.second);
  k.cache.clear();
  for (const auto& entry : k.enabled) SetEngineEnabled(doc.m_database, entry.first, entry.second);
  if (k.pathName.IsEmpty())
    doc.ClearPathName();
  else
    doc.SetPathName(k.pathName, FALSE);
  doc.SetTitle(k.title);
  doc.SetModifiedFlag(k.modified);
}
