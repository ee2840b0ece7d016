#include "engines/db/SearchEngine.h"

#include <cstdlib>
#include <new>

#include "engines/query/DebugOptions.h"
#include "engines/db/EngineKeys.h"

CSearchEngine::CSearchEngine() {
  Init();
}

CSearchEngine::~CSearchEngine() {
  delete m_forms;
  m_forms = nullptr;
  FreeResults();
}

void CSearchEngine::Init() {
  m_maxResults = 0;
  m_timeout = 0;
  m_pageIndex = 0;
  m_pageResults = 0;
  m_previousRank = 0;
  m_submitCount = 0;
  m_firstSubmitDate = 0;
  m_lastSubmitDate = 0;
  m_lastVisitDate = 0;
  m_submitted = 0;
  m_enabled = 1;
  // The form record comes when a form is first read (Forms): most engine entries of a document
  // never read one, and it was the largest part of an entry that does not run.
  delete m_forms;
  m_forms = nullptr;
  m_pagesParsed = 0;
  m_firstPageResults = 0;
  m_nextLinkFound = 0;
  m_pageSaidMore = 0;
  m_totalHits = 0;
  m_queryFailure = CLibString();
  m_queryEndedEarly = false;
  m_earlierRecord = EarlierRecord::kNone;
  m_debug = IsDebugOn() ? 1 : 0;
}

void CSearchEngine::FreeResults() {
  while (CListNode* node = m_results.Head()) {
    delete static_cast<CSearchResult*>(node->Payload());
    m_results.Remove(node, true);
  }
}

void CSearchEngine::SetResultBudget(CResultBudget* budget) {
  m_budget = budget;
  m_budgetTaken = 0;
  m_budgetResults = 0;
  // A query's word that results were left out stays with the engine once its budget goes.
  if (budget) m_resultsNotKept = 0;
}

void CSearchEngine::SettleResultBudget() {
  if (!m_budget || m_budgetTaken == 0) return;
  // Only the results kept under the budget took from it; they are the last ones of the list.
  int64_t stored = 0;
  int32_t counted = 0;
  for (CListNode* node = m_results.Tail(); node && counted < m_budgetResults;
       node = node->Prev(), ++counted)
    stored += storedweight::StoredResult(*static_cast<const CSearchResult*>(node->Payload()));
  if (stored < m_budgetTaken) m_budget->Give(m_budgetTaken - stored);
  m_budgetTaken = stored;
}

CLibString CSearchEngine::GetKey(const char* key) const {
  return GetEngineKey(GetName(), key);
}

int CSearchEngine::GetKeyInt(const char* key) const {
  return atoi(GetKey(key).c_str());
}

CSearchEngine* CSearchEngine::Clone() const {
  CSearchEngine* clone = new (std::nothrow) CSearchEngine;
  if (!clone) return nullptr;
  clone->m_name = m_name;
  if (m_forms) {
    clone->m_forms = new (std::nothrow) CFormRecord(*m_forms);
    if (!clone->m_forms) {
      delete clone;
      return nullptr;
    }
  }
  return clone;
}

CFormRecord* CSearchEngine::Forms() {
  if (!m_forms) m_forms = new (std::nothrow) CFormRecord;
  return m_forms;
}

int32_t CSearchEngine::RunQuery(const CLibString& keywords, int32_t maxResults,
                                int32_t timeoutSeconds) {
  RaiseEvent(kEngineQueryStart);
  m_keywords = keywords;
  m_maxResults = maxResults;
  m_timeout = timeoutSeconds;
  m_queryFailure = CLibString();
  m_queryEndedEarly = false;
  m_earlierRecord = EarlierRecord::kNone;
  GetResults();
  const bool answered = m_connectionOk.load() != 0 && m_queryFailure.GetLength() == 0;
  RaiseEvent(kEngineQueryEnd, answered ? 1u : 0u);
  return GetResultCount();
}

void CSearchEngine::OnIdle() {
  CFormSubmitter::OnIdle();
  RaiseEvent(kEngineIdle);
}
