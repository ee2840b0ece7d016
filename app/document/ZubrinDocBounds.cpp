// What a document may hold and weigh, and the rule of every save that follows from it: the
// program never writes a document that its reader would refuse. The reader, a check and a save
// measure a document one way (the engine sets' own walk of the records they write, weighed as
// storedweight says), so what a check lets in and what a save lets out both open again.
#include <atomic>
#include <cstdio>
#include <cstdlib>

#include "app/document/ZubrinDoc.h"
#include "engines/db/SearchEngine.h"
#include "engines/sets/EngineSet.h"
#include "engines/sets/RankMatcher.h"
#include "framework/app/MessageBox.h"

namespace {

std::atomic<int64_t> g_testBound{0};
std::atomic<UINT> g_testEntries{0};

UINT Clamped(int64_t count) {
  return count > 0xFFFFFFFFLL ? 0xFFFFFFFFu : static_cast<UINT>(count < 0 ? 0 : count);
}

}  // namespace

int64_t CZubrinDoc::MaxDocumentBytes() {
  // Read once: the reader and every check of the process keep to the same bound.
  static const int64_t bound = [] {
    const char* text = getenv("ZBPRO_DOCUMENT_MB");
    const long lowered = text ? atol(text) : 0;
    const UINT mb = lowered > 0 && lowered < static_cast<long>(kMaxDocumentMB)
                        ? static_cast<UINT>(lowered)
                        : kMaxDocumentMB;
    return int64_t{mb} << 20;
  }();
  const int64_t test = g_testBound.load();
  return test > 0 && test < bound ? test : bound;
}

void CZubrinDoc::SetMaxDocumentBytesForTests(int64_t bytes) {
  g_testBound = bytes;
}

UINT CZubrinDoc::MaxEngineEntries() {
  const UINT test = g_testEntries.load();
  return test > 0 && test < kMaxEngineEntries ? test : kMaxEngineEntries;
}

void CZubrinDoc::SetMaxEngineEntriesForTests(UINT entries) {
  g_testEntries = entries;
}

UINT CZubrinDoc::MaxSearchTerms(int engineCount) {
  UINT engines = engineCount > 1 ? static_cast<UINT>(engineCount) : 1;
  UINT byEntries = MaxEngineEntries() / engines;
  if (byEntries < 1) byEntries = 1;
  return byEntries < kMaxSearchTerms ? byEntries : kMaxSearchTerms;
}

int64_t CZubrinDoc::CacheEntriesOnReading() const {
  // The reader gives every database engine an entry, then reads the file's.
  int64_t entries = m_engineCache.GetCount();
  for (CListNode* node = m_database.GetEngines().Head(); node; node = node->Next())
    if (!FindEngineCache(CEngineList::EngineOf(node)->m_name.c_str())) ++entries;
  return entries;
}

int64_t CZubrinDoc::FixedWeight(UINT setCount) const {
  // Every term holds an entry per engine of the database, whatever its records say.
  return CacheEntriesOnReading() * kCacheEntryBytes +
         static_cast<int64_t>(setCount) * m_database.GetCount() * storedweight::kEntryBytes;
}

int64_t CZubrinDoc::WeighDocument() const {
  int64_t weight = FixedWeight(static_cast<UINT>(m_manager.GetCount()));
  for (POSITION position = m_manager.GetHeadPosition(); position;)
    weight += m_manager.GetNext(position)->StoredWeight();
  return weight;
}

CZubrinDoc::Outgrown CZubrinDoc::FindOutgrown() const {
  // The limits in the order the reader meets them.
  const UINT profile = static_cast<UINT>(m_profile.GetCount());
  if (profile > kMaxProfileEntries) return {IDP_SAVE_TOO_MANY_FIELDS, kMaxProfileEntries, profile};
  const int64_t cache = CacheEntriesOnReading();
  if (cache > kMaxCacheEntries) return {IDP_SAVE_TOO_MANY_ENGINES, kMaxCacheEntries, Clamped(cache)};
  if (m_siteUrl.GetLength() > kMaxSiteUrlLength)
    return {IDP_SAVE_LONG_SITE, kMaxSiteUrlLength, static_cast<UINT>(m_siteUrl.GetLength())};
  const UINT sets = static_cast<UINT>(m_manager.GetCount());
  if (sets > MaxSearchTerms()) return {IDP_SAVE_TOO_MANY_TERMS, MaxSearchTerms(), sets};
  const bool dump = GetDumpResults();
  int64_t records = 0, mostResults = 0, weight = FixedWeight(sets);
  for (POSITION position = m_manager.GetHeadPosition(); position;) {
    const CEngineSet* set = m_manager.GetNext(position);
    if (set->m_name.GetLength() > kMaxSearchTermLength)
      return {IDP_SAVE_LONG_TERM, kMaxSearchTermLength, static_cast<UINT>(set->m_name.GetLength())};
    const CEngineSet::Stored stored = set->Measure(dump);
    records += stored.records;
    weight += stored.weight;
    if (stored.mostResults > mostResults) mostResults = stored.mostResults;
  }
  if (records > MaxEngineEntries())
    return {IDP_SAVE_TOO_MANY_RECORDS, MaxEngineEntries(), Clamped(records)};
  if (mostResults > SetReadLimits::kMaxResultsPerRecord)
    return {IDP_SAVE_TOO_MANY_RESULTS, SetReadLimits::kMaxResultsPerRecord, Clamped(mostResults)};
  if (weight > MaxDocumentBytes()) return {IDP_SAVE_TOO_LARGE, MaxDocumentMB(), Clamped(weight >> 20)};
  return {};
}

bool CZubrinDoc::RefuseSave(LPCSTR path) {
  const Outgrown outgrown = FindOutgrown();
  if (outgrown.messageId == 0) return false;
  // A run from the command line has no one to answer: the box's text goes to its log.
  AfxMessageBox(LimitText(outgrown.messageId, path, outgrown.limit, outgrown.count),
                MB_OK | MB_ICONSTOP);
  return true;
}

CString CZubrinDoc::LimitText(UINT messageId, LPCSTR path, UINT limit, UINT count) const {
  CString text;
  text.LoadString(messageId);
  char number[16];
  // Replaced, not formatted: a path may hold a percent sign.
  snprintf(number, sizeof number, "%u", limit);
  text.Replace("%2", number);
  snprintf(number, sizeof number, "%u", count);
  text.Replace("%3", number);
  snprintf(number, sizeof number, "%d", m_database.GetCount());
  text.Replace("%4", number);
  text.Replace("%1", path && *path ? path : "The document");
  return text;
}

int64_t CZubrinDoc::TermEntriesWeight() const {
  return FixedWeight(1) - FixedWeight(0);
}
