// What a document may hold and weigh, and the rule of every save that follows from it: the
// program never writes a document that its reader would refuse. The limits and the figures are
// the bounds module's (engines/db/DocumentBounds.h). The parts of a document besides its sets
// are handed out by one walk (WalkParts), which the writer drives to store them, the weigher to
// measure them and the reader to read them, charging each as it is read; the records of the sets
// have the engine sets' own walk of a record (WalkRecord), which their writer, weigher and reader
// drive alike. Opening keeps the bounds module's margin above what a
// save writes, so a file saved before the engine database grew opens again; what is then past
// a save's bound is said at once, and the save refuses until it fits.
#include <cstdio>
#include <cstring>

#include "app/document/ZubrinDoc.h"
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
      weight.part[docbounds::kEntries] += docbounds::CacheEntry(name.GetLength());
    }
  }
  void Site(const CString& text) { Text(text); }
  void TemplateName(const CString& text) { Text(text); }
  void Text(const CString& text) {
    weight.part[docbounds::kProfile] += docbounds::Text(text.GetLength());
  }
  void Date(const COleDateTime&) {}
  void Word(const int32_t&) {}
  void Retired() {}
  void ProfileCount(const CNVList&) {}
  void ProfileEntries(const CNVList& profile) {
    profile.ForEach([&](const CNVItem& item) {
      weight.part[docbounds::kProfile] +=
          docbounds::ProfileEntry(Length(item.m_name), Length(item.m_value));
    });
  }
};

UINT AdviceFor(docbounds::Part heaviest) {
  switch (heaviest) {
    case docbounds::kEntries:
      return IDS_HEAVY_ENTRIES;
    case docbounds::kResults:
      return IDS_HEAVY_RESULTS;
    case docbounds::kResultTexts:
      return IDS_HEAVY_RESULT_TEXTS;
    case docbounds::kAnswerPages:
      return IDS_HEAVY_ANSWER_PAGES;
    default:
      return IDS_HEAVY_PROFILE;
  }
}

}  // namespace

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
    ar >> text;
    if (text.GetLength() > kMaxSiteUrlLength)
      doc.RefuseFile(ar, IDP_DOC_LONG_SITE, kMaxSiteUrlLength);
    Charge(text);
  }
  void TemplateName(CString& text) {
    if (version >= 8) Text(text);
  }
  void Text(CString& text) {
    ar >> text;
    Charge(text);
  }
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
  void Charge(const CString& text) { doc.Charge(ar, limits, docbounds::Text(text.GetLength())); }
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
    if (!FindEngineCache(name.c_str()))
      weight.part[docbounds::kEntries] += docbounds::CacheEntry(Length(name));
  }
  weight.part[docbounds::kEntries] +=
      static_cast<int64_t>(setCount) * m_database.GetCount() * storedweight::kEntryBytes;
  return weight;
}

int64_t CZubrinDoc::WeighDocument() const {
  int64_t weight = FixedWeight(static_cast<UINT>(m_manager.GetCount())).Total();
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
  int64_t records = 0, mostResults = 0;
  docbounds::Weight weight = FixedWeight(sets);
  for (POSITION position = m_manager.GetHeadPosition(); position;) {
    const CEngineSet* set = m_manager.GetNext(position);
    if (set->m_name.GetLength() > kMaxSearchTermLength)
      return {IDP_SAVE_LONG_TERM, kMaxSearchTermLength, static_cast<UINT>(set->m_name.GetLength())};
    const CEngineSet::Stored stored = set->Measure(dump);
    records += stored.records;
    weight += stored.parts;
    if (stored.mostResults > mostResults) mostResults = stored.mostResults;
  }
  if (records > MaxEngineEntries())
    return {IDP_SAVE_TOO_MANY_RECORDS, MaxEngineEntries(), Clamped(records)};
  if (mostResults > SetReadLimits::kMaxResultsPerRecord)
    return {IDP_SAVE_TOO_MANY_RESULTS, SetReadLimits::kMaxResultsPerRecord, Clamped(mostResults)};
  if (weight.Total() > MaxDocumentBytes())
    return {IDP_SAVE_TOO_LARGE, MaxDocumentMB(), Clamped(weight.Total() >> 20),
            AdviceFor(weight.Heaviest())};
  return {};
}

CZubrinDoc::Totals CZubrinDoc::SavingTotals() const {
  Totals totals;
  totals.sets = static_cast<UINT>(m_manager.GetCount());
  for (POSITION position = m_manager.GetHeadPosition(); position;)
    totals.records += m_manager.GetNext(position)->RecordsOnSaving();
  totals.weight = WeighDocument();
  return totals;
}

CZubrinDoc::Outgrown CZubrinDoc::PastBounds(const Totals& totals) const {
  if (totals.sets > MaxSearchTerms()) return {IDP_SAVE_TOO_MANY_TERMS, MaxSearchTerms(), totals.sets};
  if (totals.records > MaxEngineEntries())
    return {IDP_SAVE_TOO_MANY_RECORDS, MaxEngineEntries(), Clamped(totals.records)};
  if (totals.weight > MaxDocumentBytes())
    return {IDP_SAVE_TOO_LARGE, MaxDocumentMB(), Clamped(totals.weight >> 20)};
  return {};
}

bool CZubrinDoc::MayHaveOutgrown() const {
  // What a change of the engine database moves: the terms a save keeps, the records the sets
  // write (one per database engine) and the weight. The rest is kept to alike by opening.
  return CacheEntriesOnReading() > kMaxCacheEntries || PastBounds(SavingTotals()).messageId != 0;
}

CString CZubrinDoc::OutgrownText(const Outgrown& outgrown, LPCSTR path) const {
  CString text = LimitText(outgrown.messageId, path, outgrown.limit, outgrown.count);
  if (outgrown.adviceId) {
    CString advice;
    advice.LoadString(outgrown.adviceId);
    text += " ";
    text += advice;
  }
  return text;
}

bool CZubrinDoc::RefuseSave(LPCSTR path) {
  const Outgrown outgrown = FindOutgrown();
  if (outgrown.messageId == 0) return false;
  // A run from the command line has no one to answer: the box's text goes to its log.
  AfxMessageBox(OutgrownText(outgrown, path), MB_OK | MB_ICONSTOP);
  return true;
}

void CZubrinDoc::TellOutgrownOnOpening(LPCSTR path) {
  // Judged first on what the reading took: the exact measure makes every set's clones.
  if (!MayHaveOutgrown()) return;
  const Outgrown outgrown = FindOutgrown();
  if (outgrown.messageId == 0) return;
  CString text = LimitText(IDS_DOC_OPENED_OUTGROWN, path, 0, 0);
  text += "\n\n";
  text += OutgrownText(outgrown, path);
  // A run from the command line logs it and ends with 1; its save refuses as ever.
  AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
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
  // The part of FixedWeight that grows with the terms.
  return static_cast<int64_t>(m_database.GetCount()) * storedweight::kEntryBytes;
}
