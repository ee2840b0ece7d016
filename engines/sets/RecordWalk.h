// The parts of an engine record of a stored set, in the file's order, and the ones who walk
// them: the writer of a set, the weigher that measures what a save writes, and the reader that
// charges each part as it reads it. One walk (WalkRecord) for all three, so that what is
// written, what a save weighs and what opening takes are the same parts by the same figures.
// For the engine sets' own file only.
#pragma once

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "engines/db/ArchiveText.h"
#include "engines/db/DocumentBounds.h"
#include "engines/db/SearchEngine.h"
#include "engines/db/StoredWeight.h"
#include "engines/sets/EngineSet.h"
#include "engines/sets/RankMatcher.h"
#include "framework/exceptions/ArchiveException.h"
#include "framework/files/Archive.h"

// One engine's record of a stored set, as read.
struct CEngineSet::EngineRecord {
  CLibString name;
  int32_t enabled = 0;
  bool hasUrlToFind = false;  // version 1 stores the address to find
  CLibString urlToFind;
  int32_t previousRank = -1;
  int32_t maxResults = 0;
  int32_t firstSubmit = 0;
  int32_t lastSubmit = 0;
  int32_t submitCount = 0;
  int32_t lastVisit = 0;
  BYTE submitted = 0;
  CLibString response;
  std::vector<CSearchResult> results;
  // The results' titles as stored: a clone's results leave them empty, a kept record keeps them.
  std::vector<CString> titles;
  bool known = true;  // the database has an engine of the name
};

namespace recordwalk {

inline CString ArchiveText(const CLibString& text) {
  return CString(text.c_str());
}

inline CLibString LibText(const CString& text) {
  return CLibString(text.GetString());
}

inline int32_t ReadInt(CArchive& ar) {
  int value = 0;
  ar >> value;
  return value;
}

inline CLibString ReadText(CArchive& ar) {
  CString text;
  ar >> text;
  return LibText(text);
}

// Writes each part it is handed.
struct RecordWriter {
  CArchive& ar;
  bool Name(const CLibString& name, bool) { return Text(name); }
  bool Name(const CString& name, bool) { return Text(name); }
  template <class Int>
  void Word(const Int& value) { ar << static_cast<int>(value); }
  void Byte(BYTE value) { ar << value; }
  bool Text(const CString& text) {
    ar << text;
    return true;
  }
  bool Text(const CLibString& text) { return Text(ArchiveText(text)); }
  template <class T>
  bool Answer(const T& text) { return Text(text); }
  bool Count(int32_t count) {
    ar << static_cast<int>(count);
    return true;
  }
};

// Adds up the charges (docbounds) of each part it is handed, as the reader takes them. By
// lengths alone: it copies no text.
struct RecordWeigher {
  explicit RecordWeigher(CEngineSet::Stored& into) : stored(into) {}
  CEngineSet::Stored& stored;
  bool Charge(docbounds::Charge charge) {
    stored.parts.part[charge.part] += charge.bytes;
    stored.weight += charge.bytes;
    return true;
  }
  template <class T>
  bool Name(const T& name, bool known) {
    ++stored.records;
    return known || Charge(docbounds::UnknownRecord(name.GetLength()));
  }
  template <class Int>
  void Word(const Int&) {}
  void Byte(BYTE) {}
  template <class T>
  bool Text(const T& text) { return Charge(docbounds::ResultText(text.GetLength())); }
  template <class T>
  bool Answer(const T& text) { return Charge(docbounds::AnswerPage(text.GetLength())); }
  bool Count(int32_t count) {
    if (count > stored.mostResults) stored.mostResults = count;
    return Charge(docbounds::ResultRecords(count));
  }
};

// Reads each part it is handed, taking its charge from the limits before it takes the part
// (none: only the file's own counts hold). Known tells whether the database has an engine of a
// name just read. A part past a limit, or one that no writer makes, stops the walk (false) with
// the breach noted in the limits; without limits such a part throws the archive's error.
template <class Known>
struct RecordReader {
  RecordReader(CArchive& archive, SetReadLimits* readLimits, Known isKnown)
      : ar(archive), limits(readLimits), known(std::move(isKnown)) {}
  CArchive& ar;
  SetReadLimits* limits;
  Known known;
  bool unknown = false;  // the record read is of an engine the database lacks
  CString scratch;

  bool Take(docbounds::Charge charge) { return !limits || limits->Take(charge); }
  bool Damaged(int64_t stated) {
    if (limits) return limits->Damaged(stated);
    CFile* file = ar.GetFile();
    throw CArchiveException(CArchiveException::badSchema,
                            file ? file->GetFilePath().GetString() : nullptr);
  }
  // A text, charged by the length the file states before its characters are read.
  template <class Charging>
  bool Read(CString& text, Charging charging) {
    return archivetext::Read(ar, text, [&](int64_t length) { return Take(charging(length)); });
  }
  // The name is charged as a text as it is read. Once the reader knows whose it is, the record
  // takes what it keeps instead: a record of an engine the database lacks its entry and name
  // (docbounds::UnknownRecord), a database engine's nothing beyond the entry every term has.
  bool Name(CLibString& name, bool) {
    if (!Read(scratch, docbounds::EngineName)) return false;
    Keep(name);
    unknown = !known(name);
    if (!limits) return true;
    limits->Give(docbounds::EngineName(scratch.GetLength()));
    return !unknown || limits->Take(docbounds::UnknownRecord(scratch.GetLength()));
  }
  template <class Int>
  void Word(Int& value) { value = static_cast<Int>(ReadInt(ar)); }
  void Byte(BYTE& value) { ar >> value; }
  bool Text(CString& text) { return Read(text, docbounds::ResultText); }
  // The engine's own texts are read through one buffer the reader keeps, so that each takes
  // one allocation of its own.
  bool Text(CLibString& text) {
    if (!Text(scratch)) return false;
    Keep(text);
    return true;
  }
  bool Answer(CLibString& text) {
    if (!Read(scratch, docbounds::AnswerPage)) return false;
    Keep(text);
    return true;
  }
  // The text just read, by the length the buffer knows: a page of hundreds of kilobytes is not
  // measured once more byte by byte (the reading refused any zero byte in it).
  void Keep(CLibString& text) {
    const int length = scratch.GetLength();
    const char* chars = scratch.GetString();
    text = length > 0 ? CLibString(chars, chars + length - 1) : CLibString();
  }
  bool Count(int32_t& count) {
    count = ReadInt(ar);
    if (count < 0) return Damaged(count);
    if (limits && count > SetReadLimits::kMaxResultsPerRecord) {
      limits->breach = SetReadLimits::kResultsPerRecord;
      limits->count = count;
      return false;
    }
    return Take(docbounds::ResultRecords(count));
  }
};

// A clone's record as the writer and the weigher are handed it.
struct EngineFields {
  EngineFields(const CSearchEngine& engine, bool dump)
      : name(engine.m_name), enabled(engine.m_enabled), previousRank(engine.m_previousRank),
        maxResults(engine.m_maxResults), firstSubmit(engine.m_firstSubmitDate),
        lastSubmit(engine.m_lastSubmitDate), submitCount(engine.m_submitCount),
        lastVisit(engine.m_lastVisitDate), submitted(engine.m_submitted),
        response(engine.m_responseText), results(engine.m_results),
        count(engine.GetResultCount()), dumpResults(dump) {}
  const CLibString& name;
  const int32_t &enabled, &previousRank, &maxResults, &firstSubmit, &lastSubmit, &submitCount,
      &lastVisit;
  const uint8_t& submitted;
  const CLibString& response;
  const CLinkedList& results;
  const int32_t count;
  const bool dumpResults;
};

// A result's parts in the file's order.
template <class V, class Title, class Int, class Url, class Matched>
bool WalkResult(V& v, Title& title, Int& index, Int& page, Int& position, Url& url,
                Matched& matched) {
  if (!v.Text(title)) return false;
  v.Word(index);
  v.Word(page);
  v.Word(position);
  if (!v.Text(url)) return false;
  v.Word(matched);
  return true;
}

// Where the record stands in the list: version 1 stored the address to find in its place.
template <class V, class R>
bool WalkPlace(V& v, R& record) {
  v.Word(record.previousRank);
  v.Word(record.maxResults);
  return true;
}

// A record's results: their count, then each result.
template <class V>
bool WalkResults(V& v, const EngineFields& record) {
  if (!v.Count(record.count)) return false;
  static const CLibString kNone;
  for (CListNode* node = record.results.Head(); node; node = node->Next()) {
    const CSearchResult& result = *static_cast<const CSearchResult*>(node->Payload());
    const CLibString& url =
        storedweight::KeepsText(result, record.dumpResults) ? result.m_text : kNone;
    if (!WalkResult(v, result.m_title, result.m_index, result.m_page, result.m_position, url,
                    result.m_matched))
      return false;
  }
  return true;
}
template <class V>
bool WalkResults(V& v, const CEngineSet::KeptRecord& record) {
  if (!v.Count(static_cast<int32_t>(record.results.size()))) return false;
  for (const CEngineSet::KeptRecord::Result& result : record.results)
    if (!WalkResult(v, result.title, result.index, result.page, result.position, result.url,
                    result.matched))
      return false;
  return true;
}

constexpr bool KnownToDatabase(const EngineFields&) { return true; }
constexpr bool KnownToDatabase(const CEngineSet::KeptRecord&) { return false; }

// The record being read: its place is of version 1 or 2, and its results come as they are read.
// Whether the database knows the engine is the reader's to find from the name.
constexpr bool KnownToDatabase(const CEngineSet::EngineRecord&) { return false; }
template <class V>
bool WalkPlace(V& v, CEngineSet::EngineRecord& record) {
  if (record.hasUrlToFind) return v.Text(record.urlToFind);
  v.Word(record.previousRank);
  v.Word(record.maxResults);
  return true;
}
template <class V>
bool WalkResults(V& v, CEngineSet::EngineRecord& record) {
  int32_t count = 0;
  if (!v.Count(count)) return false;
  // Within the most a record takes, whose weight the reader took before the results come, their
  // room is made at once rather than grown by copies.
  const size_t room = static_cast<size_t>(std::min(count, SetReadLimits::kMaxResultsPerRecord));
  record.titles.reserve(room);
  record.results.reserve(room);
  for (int32_t i = 0; i < count; ++i) {
    record.titles.emplace_back();
    record.results.emplace_back();
    CSearchResult& result = record.results.back();
    if (!WalkResult(v, record.titles.back(), result.m_index, result.m_page, result.m_position,
                    result.m_text, result.m_matched))
      return false;
  }
  return true;
}

// An engine record's parts in the file's order. The writer, the weigher of a save and the reader
// of a file all go through this one walk, so what is written, what a save weighs and what opening
// charges are the same parts by the same figures. It stops where a part says false.
template <class V, class R>
bool WalkRecord(V& v, R& record) {
  if (!v.Name(record.name, KnownToDatabase(record))) return false;
  v.Word(record.enabled);
  if (!WalkPlace(v, record)) return false;
  v.Word(record.firstSubmit);
  v.Word(record.lastSubmit);
  v.Word(record.submitCount);
  v.Word(record.lastVisit);
  v.Byte(record.submitted);
  if (!v.Answer(record.response)) return false;
  return WalkResults(v, record);
}

}  // namespace recordwalk
