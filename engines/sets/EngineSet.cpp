#include "engines/sets/EngineSet.h"

#include <algorithm>
#include <atomic>
#include <string>
#include <utility>
#include <vector>

#include "engines/db/EngineList.h"
#include "engines/db/EnginePrototypes.h"
#include "engines/db/EngineServices.h"
#include "engines/db/SearchEngine.h"
#include "engines/sets/RankMatcher.h"
#include "engines/sets/RecordWalk.h"
#include "framework/app/AfxResource.h"
#include "framework/app/WinApp.h"
#include "framework/exceptions/ArchiveException.h"
#include "framework/files/Archive.h"

IMPLEMENT_SERIAL(CEngineSet, CObject, 1)

using namespace recordwalk;

namespace {

// The version of the set record this program writes; version 1 is still read.
const int kSetVersion = 2;
// The message of a database without engines (the id of the language module), shown when the
// program has not taken the telling over.
const UINT kNoEnginesMessage = 273;

std::atomic<bool> g_noEnginesShown{false};
std::atomic<NoEnginesNoticeFn> g_noEnginesNotice{nullptr};
std::atomic<DocumentSiteFn> g_documentSite{nullptr};

}  // namespace

void SetDocumentSiteSource(DocumentSiteFn function) {
  g_documentSite = function;
}

void ResetNoEnginesNotice() {
  g_noEnginesShown = false;
}

void SetNoEnginesNotice(NoEnginesNoticeFn notice) {
  g_noEnginesNotice = notice;
}

// What a set read with kClonesWait keeps for its clones: the records, and what a read would
// have taken from elsewhere at that moment (the prototypes' flags, the site, the term).
struct CEngineSet::WaitingRecords {
  std::vector<int32_t> flags;  // per database engine, in the database's order
  CLibString keywords;
  bool hasSite = false;
  CLibString site;
  std::vector<EngineRecord> records;
  // While reading: the database's engine names as the set's clones will carry them (the
  // document's index for all its sets, or the set's own).
  const NameIndex* names = nullptr;
  NameIndex ownNames;
};

CEngineSet::CEngineSet() = default;

CEngineSet::CEngineSet(CEngineList* database, int32_t active, const CString& name)
    : m_active(active), m_name(name), m_database(database) {
  CloneAll();
}

CEngineSet::CEngineSet(CEngineList* database, ClonesWait) : m_database(database) {
  if (!m_database || m_database->GetCount() == 0) {
    CloneAll();  // nothing to wait for; tells of the empty database as ever
    return;
  }
  m_records = std::make_unique<WaitingRecords>();
  m_waiting.store(true, std::memory_order_release);
}

CEngineSet::~CEngineSet() {
  for (auto& entry : m_engines) delete entry.second;
  m_engines.clear();
}

void CEngineSet::Put(CSearchEngine* engine) {
  CSearchEngine*& slot = m_engines[engine->m_name.c_str()];
  if (slot != engine) delete slot;
  slot = engine;
}

void CEngineSet::CloneAll() {
  if (!m_database || m_database->GetCount() == 0) {
    if (!g_noEnginesShown.exchange(true)) {
      if (NoEnginesNoticeFn notice = g_noEnginesNotice.load())
        notice(m_database);
      else
        ShowEngineMessageBox(nullptr, AfxLoadString(kNoEnginesMessage).c_str(), AfxGetAppName(),
                             MB_OK | MB_ICONSTOP);
    }
    return;
  }
  for (CListNode* node = m_database->GetEngines().Head(); node; node = node->Next()) {
    CSearchEngine* clone = ClonePrototype(*m_database, CEngineList::EngineOf(node)->m_name);
    if (!clone) continue;
    clone->m_previousRank = -1;
    clone->m_maxResults = 0;
    Put(clone);
  }
}

void CEngineSet::RefreshEnabledFlags() {
  if (!m_database) return;
  Ready();
  for (auto& entry : m_engines)
    entry.second->m_enabled = IsEngineEnabled(*m_database, entry.second->m_name);
}

void CEngineSet::ForEachEngine(EngineSetCallback callback, intptr_t user) const {
  Ready();
  for (const auto& entry : m_engines) callback(entry.second, user);
}

CSearchEngine* CEngineSet::Reclone(CSearchEngine* old, const CLibString& siteUrls, int32_t keep) {
  if (!m_database) return nullptr;
  CSearchEngine* fresh = ClonePrototype(*m_database, old->m_name);
  if (!fresh) return nullptr;
  fresh->m_previousRank = -1;
  if (keep == 1) {
    int32_t rank = GetEngineRank(*old, siteUrls);
    if (rank > 0)
      fresh->m_previousRank = rank;
    else if (old->GetResultCount() > 0)
      fresh->m_previousRank = 0;
    fresh->m_submitCount = old->m_submitCount;
    fresh->m_firstSubmitDate = old->m_firstSubmitDate;
    fresh->m_lastSubmitDate = old->m_lastSubmitDate;
    fresh->m_lastVisitDate = old->m_lastVisitDate;
    fresh->m_submitted = old->m_submitted;
    fresh->m_responseText = old->m_responseText;
  }
  return fresh;
}

void CEngineSet::RecloneEnabledEngines(const CLibString& siteUrls, int32_t keep) {
  Ready();
  for (auto& entry : m_engines) {
    if (!entry.second->m_enabled) continue;
    if (CSearchEngine* fresh = Reclone(entry.second, siteUrls, keep)) {
      delete entry.second;
      entry.second = fresh;
    }
  }
}

void CEngineSet::RecloneEngine(const CLibString& name, const CLibString& siteUrls, int32_t keep) {
  Ready();
  auto found = m_engines.find(name.c_str());
  if (found == m_engines.end()) return;
  if (CSearchEngine* fresh = Reclone(found->second, siteUrls, keep)) {
    delete found->second;
    found->second = fresh;
  }
}

CSearchEngine* CEngineSet::TakeReclone(const CLibString& name, const CLibString& siteUrls,
                                       int32_t keep) {
  Ready();
  auto found = m_engines.find(name.c_str());
  if (found == m_engines.end()) return nullptr;
  CSearchEngine* fresh = Reclone(found->second, siteUrls, keep);
  if (!fresh) return nullptr;
  CSearchEngine* old = found->second;
  found->second = fresh;
  return old;
}

CSearchEngine* CEngineSet::PutBack(CSearchEngine* engine) {
  Ready();
  CSearchEngine*& slot = m_engines[engine->m_name.c_str()];
  CSearchEngine* replaced = slot == engine ? nullptr : slot;
  slot = engine;
  return replaced;
}

void CEngineSet::RematchSite(const CLibString& siteUrls, int mode) {
  Ready();
  for (auto& entry : m_engines) RematchResults(*entry.second, siteUrls, mode);
}

CSearchEngine* CEngineSet::FindEngine(const CLibString& name) const {
  Ready();
  return FindClone(name);
}

CSearchEngine* CEngineSet::FindClone(const CLibString& name) const {
  auto found = m_engines.find(name.c_str());
  return found == m_engines.end() ? nullptr : found->second;
}

int CEngineSet::CountEnabled() const {
  Ready();
  int count = 0;
  for (const auto& entry : m_engines)
    if (entry.second->m_enabled) ++count;
  return count;
}

void CEngineSet::SetProgressCallback(EngineSetProgressFn callback, intptr_t user) {
  m_progressCallback = callback;
  m_progressUser = user;
}

void CEngineSet::Progress(int step, CSearchEngine* engine, int number) const {
  if (m_progressCallback) m_progressCallback(step, engine, number, m_progressUser);
}

template <class Out>
void CEngineSet::PutRecords(Out& out, bool dumpResults, bool progress) const {
  int index = 0;
  for (const auto& entry : m_engines) {
    if (progress) Progress(kSetStoreEngine, entry.second, index);
    EngineFields fields(*entry.second, dumpResults);
    WalkRecord(out, fields);
    if (progress) Progress(kSetStoredEngine, entry.second, index);
    ++index;
  }
  for (const auto& entry : m_kept) WalkRecord(out, entry.second);
}

void CEngineSet::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    Ready();
    const int count = GetEngineCount();
    Progress(kSetStoreBegin, nullptr, count);
    ar << kSetVersion << static_cast<int>(m_active) << m_name
       << count + static_cast<int>(m_kept.size());
    RecordWriter writer{ar};
    PutRecords(writer, GetDumpResults(), true);
    Progress(kSetStoreEnd, nullptr, count);
    return;
  }

  // A record the writer never makes stops the reading at its place: a version this reader does
  // not know, a term longer than a document takes, a count below none or past what is left.
  const int version = ReadInt(ar);
  if (version != 1 && version != 2) {
    Damaged(ar, version);
    return;
  }
  m_kept.clear();
  Progress(kSetLoadBegin, nullptr, 0);
  m_active = ReadInt(ar);
  const int64_t before = m_limits ? m_limits->bytesLeft : 0;
  if (!ReadTermName(ar)) return;
  const int count = ReadInt(ar);
  if (count < 0) {
    Damaged(ar, count);
    return;
  }
  if (m_limits && !m_limits->TakeRecords(count)) return;
  // Room for the records made at once, as many as the database has engines at most: a count the
  // file states is no reason to take more before they come.
  if (m_records)
    m_records->records.reserve(static_cast<size_t>(std::min(count, m_database->GetCount())));
  if (m_records) {
    // What a read would take from elsewhere, as it is now.
    WaitingRecords& waiting = *m_records;
    waiting.keywords = LibText(m_name);
    if (DocumentSiteFn site = g_documentSite.load()) {
      waiting.hasSite = true;
      waiting.site = site();
    }
    waiting.flags.clear();
    for (CListNode* node = m_database->GetEngines().Head(); node; node = node->Next())
      waiting.flags.push_back(IsEngineEnabled(*m_database, CEngineList::EngineOf(node)->m_name));
    if (m_names) {
      waiting.names = m_names;
    } else {
      waiting.ownNames = IndexNames(*m_database);
      waiting.names = &waiting.ownNames;
    }
  }
  m_readUnknown = 0;
  for (int index = 0; index < count; ++index)
    if (!LoadEngine(ar, version, index)) break;
  if (m_records) {
    m_records->names = nullptr;
    m_records->ownNames.clear();
  }
  if (m_limits) m_readWeight = before - m_limits->bytesLeft;
  Progress(kSetLoadEnd, nullptr, m_records ? count : GetEngineCount());
}

CEngineSet::NameIndex CEngineSet::IndexNames(const CEngineList& database) {
  NameIndex names;
  for (CListNode* node = database.GetEngines().Head(); node; node = node->Next()) {
    const CLibString& name = CEngineList::EngineOf(node)->m_name;
    names[name.c_str()] = name;  // a later engine of the name replaces, as in CloneAll
  }
  return names;
}

void CEngineSet::Damaged(CArchive& ar, int64_t stated) const {
  if (m_limits) {
    m_limits->Damaged(stated);
    return;
  }
  CFile* file = ar.GetFile();
  throw CArchiveException(CArchiveException::badSchema,
                          file ? file->GetFilePath().GetString() : nullptr);
}

bool CEngineSet::ReadTermName(CArchive& ar) {
  if (!m_limits) {
    ar >> m_name;
    return true;
  }
  SetReadLimits& limits = *m_limits;
  return archivetext::Read(ar, m_name, [&limits](int64_t length) {
    if (length > docbounds::kMaxSearchTermLength) {
      limits.breach = SetReadLimits::kLongTerm;
      limits.count = length;
      return false;
    }
    return limits.Take(docbounds::TermName(length));
  });
}

CEngineSet::Stored CEngineSet::Measure(bool dumpResults) const {
  Ready();
  Stored stored;
  RecordWeigher weigher{stored};
  weigher.Charge(docbounds::TermName(m_name.GetLength()));
  PutRecords(weigher, dumpResults, false);
  return stored;
}

int64_t CEngineSet::RecordsOnSaving() const {
  {
    std::lock_guard<std::mutex> hold(m_readyLock);
    if (m_waiting.load(std::memory_order_acquire))
      return int64_t{m_database ? m_database->GetCount() : 0} + m_readUnknown;
  }
  return GetEngineCount() + static_cast<int64_t>(m_kept.size());
}

int64_t CEngineSet::StoredWeight() const {
  {
    std::lock_guard<std::mutex> hold(m_readyLock);
    // The clones of a set that still waits would take its records as they were read (a clone's
    // results drop the stored titles, so never more than the reading weighed).
    if (m_waiting.load(std::memory_order_acquire)) return m_readWeight;
  }
  return Measure(GetDumpResults()).weight;
}

void CEngineSet::Ready() const {
  if (!m_waiting.load(std::memory_order_acquire)) return;
  std::lock_guard<std::mutex> hold(m_readyLock);
  if (!m_waiting.load(std::memory_order_relaxed)) return;
  const_cast<CEngineSet*>(this)->MakeWaitingClones();
  m_waiting.store(false, std::memory_order_release);
}

void CEngineSet::MakeWaitingClones() {
  std::unique_ptr<WaitingRecords> waiting = std::move(m_records);
  CloneAll();
  if (!waiting) return;
  // Each clone takes the flag its prototype had when the set was read; a database changed
  // since (an update) gives its own flags.
  if (waiting->flags.size() == static_cast<size_t>(m_database->GetCount())) {
    size_t index = 0;
    for (CListNode* node = m_database->GetEngines().Head(); node; node = node->Next(), ++index)
      if (CSearchEngine* clone = FindClone(CEngineList::EngineOf(node)->m_name))
        clone->m_enabled = waiting->flags[index];
  }
  for (EngineRecord& record : waiting->records) {
    if (CSearchEngine* clone = FindClone(record.name))
      RecordToClone(record, *clone, waiting->keywords, waiting->hasSite ? &waiting->site : nullptr);
    else
      KeepRecord(record);
  }
  // The stored match flags are those of the site the document had when the set was read; after
  // a change of the address they follow the new one, as the document's other sets did then.
  DocumentSiteFn siteSource = g_documentSite.load();
  if (waiting->hasSite && siteSource) {
    CLibString site = siteSource();
    if (site != waiting->site) {
      for (auto& entry : m_engines) RematchResults(*entry.second, site, GetMatchRestrict());
    }
  }
}

void CEngineSet::KeepRecord(const EngineRecord& record) {
  KeptRecord& kept = m_kept[record.name.c_str()];
  kept = KeptRecord();
  kept.name = ArchiveText(record.name);
  kept.enabled = record.enabled;
  kept.previousRank = record.previousRank;
  kept.maxResults = record.maxResults;
  kept.firstSubmit = record.firstSubmit;
  kept.lastSubmit = record.lastSubmit;
  kept.submitCount = record.submitCount;
  kept.lastVisit = record.lastVisit;
  kept.submitted = record.submitted;
  kept.response = ArchiveText(record.response);
  for (size_t i = 0; i < record.results.size(); ++i) {
    const CSearchResult& result = record.results[i];
    kept.results.push_back({record.titles[i], ArchiveText(result.m_text), result.m_index,
                            result.m_page, result.m_position,
                            static_cast<int32_t>(result.m_matched)});
  }
}

bool CEngineSet::ReadRecord(CArchive& ar, int version, EngineRecord& record) const {
  auto known = [this](const CLibString& name) { return HasEngineNamed(name); };
  RecordReader<decltype(known)> reader(ar, m_limits, known);
  record.hasUrlToFind = version == 1;
  if (!WalkRecord(reader, record)) return false;
  record.known = !reader.unknown;
  return true;
}

bool CEngineSet::HasEngineNamed(const CLibString& name) const {
  if (m_records) return m_records->names->count(name.c_str()) > 0;
  return FindClone(name) != nullptr;
}

void CEngineSet::RecordToDatabase(const EngineRecord& record, const CSearchEngine* clone) const {
  if (!m_database) return;
  // The document carries the engine selection, also for engines this set has no clone of. The
  // clone's own name finds the prototype when the stored name differs only in case.
  if (clone) {
    SetEngineEnabled(*m_database, clone->m_name, record.enabled);
    return;
  }
  if (m_records) {
    auto named = m_records->names->find(record.name.c_str());
    if (named != m_records->names->end()) {
      SetEngineEnabled(*m_database, named->second, record.enabled);
      return;
    }
  }
  SetEngineEnabled(*m_database, record.name, record.enabled);
}

void CEngineSet::RecordToClone(EngineRecord& record, CSearchEngine& clone,
                               const CLibString& keywords, const CLibString* site) {
  clone.m_enabled = record.enabled;
  if (record.hasUrlToFind) {
    clone.m_urlToFind = record.urlToFind;
  } else {
    clone.m_previousRank = record.previousRank;
    clone.m_maxResults = record.maxResults;
    if (site) clone.m_urlToFind = *site;
  }
  clone.m_keywords = keywords;
  clone.m_firstSubmitDate = record.firstSubmit;
  clone.m_lastSubmitDate = record.lastSubmit;
  clone.m_submitCount = record.submitCount;
  clone.m_lastVisitDate = record.lastVisit;
  clone.m_submitted = record.submitted != 0 ? 1 : 0;
  clone.m_responseText = std::move(record.response);
  for (const CSearchResult& result : record.results) clone.AddResult(result);
}

bool CEngineSet::LoadEngine(CArchive& ar, int version, int index) {
  Progress(kSetLoadEngine, nullptr, index);
  // A record of an engine the set lacks is still read to its end, so the next one lines up.
  EngineRecord record;
  if (!ReadRecord(ar, version, record)) return false;
  // A record of an engine the database lacks is kept beside the clones (the reader charged its
  // entry).
  if (!record.known) ++m_readUnknown;
  if (m_records) {
    RecordToDatabase(record, nullptr);
    m_records->records.push_back(std::move(record));
    Progress(kSetLoadedEngine, nullptr, index);
    return true;
  }
  CSearchEngine* clone = FindClone(record.name);
  RecordToDatabase(record, clone);
  if (clone) {
    CLibString site;
    DocumentSiteFn siteSource = g_documentSite.load();
    if (siteSource && !record.hasUrlToFind) site = siteSource();
    RecordToClone(record, *clone, LibText(m_name), siteSource ? &site : nullptr);
  } else {
    KeepRecord(record);
  }
  Progress(kSetLoadedEngine, clone, index);
  return true;
}
