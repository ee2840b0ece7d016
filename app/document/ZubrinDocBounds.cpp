// What a document may hold and weigh, and the rule of every save that follows from it: the
// program never writes a document that its reader would refuse. The limits, the weights and the
// charges are the bounds module's (engines/db/DocumentBounds.h); the boxes and their words are
// the document's. The rule has two operations: Measure the document as a save would write it,
// and Refuse what passes one of its bounds. The parts of a document besides its sets are handed
// out by one walk (WalkParts), which the writer drives to store them, the weigher to measure them
// and the reader to read them, charging each as it is read; the records of the sets have the
// engine sets' own walk of a record (WalkRecord), which their writer, weigher and reader drive
// alike. Opening keeps the bounds module's margin above what a save writes, so a file saved
// before the engine database grew opens again; what is then past a save's bound is said at
// once, and the save refuses until it fits.
#include <cstdio>
#include <cstring>

#include "app/document/ZubrinDoc.h"
#include "engines/db/ArchiveText.h"
#include "engines/db/SearchEngine.h"
#include "engines/sets/EngineSet.h"
#include "engines/sets/RankMatcher.h"
#include "framework/app/MessageBox.h"
#include "framework/files/Archive.h"

static_assert(sizeof(CEngineCache) + 112 <= docbounds::kCacheEntryBytes,
              "a cache entry weighs at least what it takes");

namespace {

UINT Clamped(int64_t count) {
  return count > 0xFFFFFFFFLL ? 0xFFFFFFFFu : static_cast<UINT>(count < 0 ? 0 : count);
}

// The archive stores a text up to its first NUL.
int64_t Length(const CLibString& text) {
  return static_cast<int64_t>(strlen(text.c_str()));
}

// The document's parts as the file holds them.
struct PartWriter {
  CArchive& ar;
  void Cache(const CZubrinDoc& doc) {
    ar << static_cast<UINT>(doc.m_engineCache.GetCount());
    POSITION position = doc.m_engineCache.GetStartPosition();
    while (position) {
      CString name;
      CObject* entry = nullptr;
      doc.m_engineCache.GetNextAssoc(position, name, entry);
      const CEngineCache& cache = *static_cast<const CEngineCache*>(entry);
      ar << name << static_cast<UINT>(cache.m_excluded) << static_cast<UINT>(cache.m_total)
         << static_cast<UINT>(cache.m_latest);
    }
  }
  void Site(const CString& text) { ar << text; }
  void TemplateName(const CString& text) { ar << text; }
  void Text(const CString& text) { ar << text; }
  void Date(const COleDateTime& date) { ar << date; }
  void Word(const int32_t& value) { ar << static_cast<int>(value); }
  void Retired() {}
  void ProfileCount(const CNVList& profile) { ar << static_cast<UINT>(profile.GetCount()); }
  void ProfileEntries(const CNVList& profile) {
    profile.ForEach([&](const CNVItem& item) {
      ar << CString(item.m_name.c_str()) << CString(item.m_value.c_str());
    });
  }
};

// The same parts weighed as the reader charges them: a cache entry with its name, a text by its
// length, a profile entry with its name and value.
struct PartWeigher {
  docbounds::Weight& weight;
  void Cache(const CZubrinDoc& doc) {
    POSITION position = doc.m_engineCache.GetStartPosition();
    while (position) {
      CString name;
      CObject* entry = nullptr;
      doc.m_engineCache.GetNextAssoc(position, name, entry);
      Add(docbounds::CacheName(name.GetLength()));
    }
  }
  void Site(const CString& text) { Text(text); }
  void TemplateName(const CString& text) { Text(text); }
  void Text(const CString& text) { Add(docbounds::SettingText(text.GetLength())); }
  void Date(const COleDateTime&) {}
  void Word(const int32_t&) {}
  void Retired() {}
  void ProfileCount(const CNVList&) {}
  void ProfileEntries(const CNVList& profile) {
    profile.ForEach([&](const CNVItem& item) {
      Add(docbounds::ProfileText(Length(item.m_name), Length(item.m_value)));
    });
  }
  void Add(docbounds::Charge charge) { weight.part[charge.part] += charge.bytes; }
};

// What is heavy, in a save's words (with what would help) and an open's.
struct HeavyWords {
  docbounds::Part part;
  UINT save, open;
};
const HeavyWords kHeavyWords[] = {
    {docbounds::kEntries, IDS_HEAVY_ENTRIES, IDS_OPEN_HEAVY_ENTRIES},
    {docbounds::kResults, IDS_HEAVY_RESULTS, IDS_OPEN_HEAVY_RESULTS},
    {docbounds::kResultTexts, IDS_HEAVY_RESULT_TEXTS, IDS_OPEN_HEAVY_RESULT_TEXTS},
    {docbounds::kAnswerPages, IDS_HEAVY_ANSWER_PAGES, IDS_OPEN_HEAVY_ANSWER_PAGES},
    {docbounds::kProfile, IDS_HEAVY_PROFILE, IDS_OPEN_HEAVY_PROFILE},
    {docbounds::kCache, IDS_HEAVY_CACHE, IDS_OPEN_HEAVY_CACHE},
};
const HeavyWords& WordsFor(docbounds::Part heaviest) {
  for (const HeavyWords& words : kHeavyWords)
    if (words.part == heaviest) return words;
  return kHeavyWords[0];
}

UINT AdviceFor(docbounds::Part heaviest) {
  return WordsFor(heaviest).save;
}

}  // namespace

UINT CZubrinDoc::OpenAdviceFor(docbounds::Part heaviest) {
  return WordsFor(heaviest).open;
}

template <class Doc, class Out>
void CZubrinDoc::WalkParts(Doc& doc, Out& out) {
  out.Cache(doc);
  out.Site(doc.m_siteUrl);
  out.Date(doc.m_lastRun);
  out.TemplateName(doc.m_templateName);
  for (auto* text : {&doc.m_reportTo, &doc.m_emailCc, &doc.m_emailFrom, &doc.m_emailSubject,
                     &doc.m_emailBody, &doc.m_reportsDir})
    out.Text(*text);
  out.ProfileCount(doc.m_profile);
  for (auto* word : {&doc.m_submitAuto, &doc.m_limitTo, &doc.m_submitWhen, &doc.m_submitPageNo,
                     &doc.m_submitRanking})
    out.Word(*word);
  out.Retired();
  out.Word(doc.m_submitNotListed);
  out.ProfileEntries(doc.m_profile);
}

// The same parts read from a file of any version this program reads, each charged as it is
// read; a part past its limit refuses the file.
struct CZubrinDoc::PartReader {
  CZubrinDoc& doc;
  CArchive& ar;
  SetReadLimits& limits;
  UINT version;
  UINT profileCount = 0;
  void Cache(CZubrinDoc&) {
    if (version == 9) doc.LoadEngineCache(ar, limits);
  }
  void Site(CString& text) {
    bool tooLong = false;
    const bool read = archivetext::Read(ar, text, [&](int64_t length) {
      tooLong = length > kMaxSiteUrlLength;
      return !tooLong && limits.Take(docbounds::SettingText(length));
    });
    if (tooLong) doc.RefuseFile(ar, IDP_DOC_LONG_SITE, kMaxSiteUrlLength);
    if (!read) doc.RefuseSetCount(ar, limits);
  }
  void TemplateName(CString& text) {
    if (version >= 8) Text(text);
  }
  void Text(CString& text) { doc.ReadCharged(ar, limits, text, docbounds::SettingText); }
  void Date(COleDateTime& date) { ar >> date; }
  void Word(int32_t& value) { ar >> value; }
  // Versions before 8 held a word here that is read no more.
  void Retired() {
    UINT ignored = 0;
    if (version < 8) ar >> ignored;
  }
  void ProfileCount(CNVList&) {
    ar >> profileCount;
    if (profileCount > kMaxProfileEntries)
      doc.RefuseFile(ar, IDP_DOC_TOO_MANY_FIELDS, kMaxProfileEntries, profileCount);
  }
  void ProfileEntries(CNVList&) { doc.LoadProfile(ar, limits, profileCount); }
};

void CZubrinDoc::LoadParts(CArchive& ar, SetReadLimits& limits, UINT version) {
  PartReader reader{*this, ar, limits, version};
  WalkParts(*this, reader);
}

void CZubrinDoc::StoreParts(CArchive& ar) const {
  PartWriter writer{ar};
  WalkParts(*this, writer);
}

int64_t CZubrinDoc::CacheEntriesOnReading() const {
  // The reader gives every database engine an entry, then reads the file's.
  int64_t entries = m_engineCache.GetCount();
  for (CListNode* node = m_database.GetEngines().Head(); node; node = node->Next())
    if (!FindEngineCache(CEngineList::EngineOf(node)->m_name.c_str())) ++entries;
  return entries;
}

docbounds::Weight CZubrinDoc::FixedWeight(UINT setCount) const {
  docbounds::Weight weight;
  PartWeigher weigher{weight};
  WalkParts(*this, weigher);
  // The reader gives every database engine an entry of the cache, and every term holds an entry
  // per engine of the database, whatever its records say.
  for (CListNode* node = m_database.GetEngines().Head(); node; node = node->Next()) {
    const CLibString& name = CEngineList::EngineOf(node)->m_name;
    if (!FindEngineCache(name.c_str())) weigher.Add(docbounds::CacheName(Length(name)));
  }
  weigher.Add(docbounds::TermEntries(setCount, m_database.GetCount()));
  return weight;
}

int64_t CZubrinDoc::WeighDocument() const {
  return Measure(false).weight;
}

CZubrinDoc::Totals CZubrinDoc::Measure(bool exact) const {
  Totals totals;
  totals.profile = m_profile.GetCount();
  totals.cacheEntries = CacheEntriesOnReading();
  totals.siteLength = m_siteUrl.GetLength();
  totals.sets = static_cast<UINT>(m_manager.GetCount());
  const bool dump = GetDumpResults();
  if (exact) totals.parts = FixedWeight(totals.sets);
  else totals.weight = FixedWeight(totals.sets).Total();
  for (POSITION position = m_manager.GetHeadPosition(); position;) {
    const CEngineSet* set = m_manager.GetNext(position);
    if (set->m_name.GetLength() > totals.longestTerm) totals.longestTerm = set->m_name.GetLength();
    if (!exact) {
      totals.records += set->RecordsOnSaving();
      totals.weight += set->StoredWeight();
      continue;
    }
    const CEngineSet::Stored stored = set->Measure(dump);
    totals.records += stored.records;
    totals.parts += stored.parts;
    if (stored.mostResults > totals.mostResults) totals.mostResults = stored.mostResults;
  }
  if (exact) totals.weight = totals.parts.Total();
  return totals;
}

CZubrinDoc::Refusal CZubrinDoc::Refuse(const Totals& totals) const {
  // The limits in the order the reader meets them.
  if (totals.profile > kMaxProfileEntries)
    return {IDP_SAVE_TOO_MANY_FIELDS, kMaxProfileEntries, Clamped(totals.profile)};
  if (totals.cacheEntries > kMaxCacheEntries)
    return {IDP_SAVE_TOO_MANY_ENGINES, kMaxCacheEntries, Clamped(totals.cacheEntries)};
  if (totals.siteLength > kMaxSiteUrlLength)
    return {IDP_SAVE_LONG_SITE, kMaxSiteUrlLength, Clamped(totals.siteLength)};
  if (totals.sets > MaxSearchTerms())
    return {IDP_SAVE_TOO_MANY_TERMS, MaxSearchTerms(), totals.sets};
  if (totals.longestTerm > kMaxSearchTermLength)
    return {IDP_SAVE_LONG_TERM, kMaxSearchTermLength, Clamped(totals.longestTerm)};
  if (totals.records > MaxEngineEntries())
    return {IDP_SAVE_TOO_MANY_RECORDS, MaxEngineEntries(), Clamped(totals.records)};
  if (totals.mostResults > SetReadLimits::kMaxResultsPerRecord)
    return {IDP_SAVE_TOO_MANY_RESULTS, SetReadLimits::kMaxResultsPerRecord,
            Clamped(totals.mostResults)};
  if (totals.weight > MaxDocumentBytes())
    return {IDP_SAVE_TOO_LARGE, MaxDocumentMB(), Clamped(totals.weight >> 20),
            totals.parts.Total() > 0 ? AdviceFor(totals.parts.Heaviest()) : 0u};
  return {};
}

CString CZubrinDoc::RefusalReason(const Refusal& refusal) const {
  CString text = LimitText(refusal.messageId, nullptr, refusal.limit, refusal.count);
  if (refusal.adviceId) {
    CString advice;
    advice.LoadString(refusal.adviceId);
    text += " ";
    text += advice;
  }
  return text;
}

bool CZubrinDoc::RefuseSave(LPCSTR path) {
  const Refusal refusal = Refuse(Measure(true));
  if (refusal.messageId == 0) return false;
  // A run from the command line has no one to answer: the box's text goes to its log.
  AfxMessageBox(LimitText(IDS_SAVE_REFUSED, path, 0, 0, RefusalReason(refusal)),
                MB_OK | MB_ICONSTOP);
  return true;
}

void CZubrinDoc::TellRefusalOnOpening(LPCSTR path) {
  m_openedPastBounds = false;
  // Judged first on what the reading took: the exact measure makes every set's clones. What a
  // change of the engine database moves is the terms a save keeps, the records the sets write
  // (one per database engine), the weight and the cache; the rest opening keeps to alike.
  if (Refuse(Measure(false)).messageId == 0) return;
  const Refusal refusal = Refuse(Measure(true));
  if (refusal.messageId == 0) return;
  m_openedPastBounds = true;
  // What a save would say, without its frame: no save was tried.
  const CString text = LimitText(IDS_DOC_OPENED_OUTGROWN, path, 0, 0, RefusalReason(refusal));
  // A run from the command line logs it and ends with 1 before it runs anything.
  AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
}

CString CZubrinDoc::LimitText(UINT messageId, LPCSTR path, UINT limit, UINT count,
                              const CString& reason) const {
  CString text;
  text.LoadString(messageId);
  char number[16];
  // Replaced, not formatted: a path may hold a percent sign. The reason goes in last, as it is.
  snprintf(number, sizeof number, "%u", limit);
  text.Replace("%2", number);
  snprintf(number, sizeof number, "%u", count);
  text.Replace("%3", number);
  snprintf(number, sizeof number, "%d", m_database.GetCount());
  text.Replace("%4", number);
  const int at = text.Find("%5");
  const CString before = at < 0 ? text : text.Left(at);
  const CString after = at < 0 ? CString() : text.Mid(at + 2);
  text = before;
  text.Replace("%1", path && *path ? path : "The document");
  if (at >= 0) text += reason + after;
  return text;
}

int64_t CZubrinDoc::TermEntriesWeight() const {
  // The part of FixedWeight that grows with the terms.
  return static_cast<int64_t>(m_database.GetCount()) * storedweight::kEntryBytes;
}
