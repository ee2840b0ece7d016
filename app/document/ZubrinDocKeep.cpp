// The contents an open replaces, kept aside while the file is read (see KeptDocument.h).
#include "app/document/KeptDocument.h"

#include <utility>
#include <vector>

#include "app/document/EngineCache.h"
#include "app/document/ZubrinDoc.h"
#include "engines/db/EnginePrototypes.h"
#include "engines/db/SearchEngine.h"

struct KeptDocument {
  CString siteUrl, lastRunUrl, reportTo, emailCc, emailFrom, emailSubject, emailBody, reportsDir;
  COleDateTime lastRun;
  CNVList profile;
  int32_t submitAuto = 0, submitWhen = 0, submitRanking = 0, submitPageNo = 0, limitTo = 0,
          submitNotListed = 0;
  LONG readOnly = 0, fresh = 0;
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

void KeptDocumentDeleter::operator()(KeptDocument* kept) const { delete kept; }

KeptDocumentPtr SetDocumentAside(CZubrinDoc& doc) {
  KeptDocumentPtr kept(new KeptDocument);
  KeptDocument& k = *kept;
  k.siteUrl = doc.m_siteUrl;
  k.lastRunUrl = doc.m_lastRunUrl;
  k.reportTo = doc.m_reportTo;
  k.emailCc = doc.m_emailCc;
  k.emailFrom = doc.m_emailFrom;
  k.emailSubject = doc.m_emailSubject;
  k.emailBody = doc.m_emailBody;
  k.reportsDir = doc.m_reportsDir;
  k.lastRun = doc.m_lastRun;
  k.profile = doc.m_profile;
  k.submitAuto = doc.m_submitAuto;
  k.submitWhen = doc.m_submitWhen;
  k.submitRanking = doc.m_submitRanking;
  k.submitPageNo = doc.m_submitPageNo;
  k.limitTo = doc.m_limitTo;
  k.submitNotListed = doc.m_submitNotListed;
  k.readOnly = doc.m_readOnly;
  k.fresh = doc.m_fresh;
  k.templateIndex = doc.m_templateIndex;
  k.templateName = doc.m_templateName;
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
  doc.m_siteUrl = k.siteUrl;
  doc.m_lastRunUrl = k.lastRunUrl;
  doc.m_reportTo = k.reportTo;
  doc.m_emailCc = k.emailCc;
  doc.m_emailFrom = k.emailFrom;
  doc.m_emailSubject = k.emailSubject;
  doc.m_emailBody = k.emailBody;
  doc.m_reportsDir = k.reportsDir;
  doc.m_lastRun = k.lastRun;
  doc.m_profile = k.profile;
  doc.m_submitAuto = k.submitAuto;
  doc.m_submitWhen = k.submitWhen;
  doc.m_submitRanking = k.submitRanking;
  doc.m_submitPageNo = k.submitPageNo;
  doc.m_limitTo = k.limitTo;
  doc.m_submitNotListed = k.submitNotListed;
  doc.m_readOnly = k.readOnly;
  doc.m_fresh = k.fresh;
  doc.m_templateIndex = k.templateIndex;
  doc.m_templateName = k.templateName;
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
