// CEngineSet: the engines of one search term. The set holds one clone of every engine of the
// database, with that engine's results and submission history, and is stored in the document
// file through the framework's archive.
#pragma once

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engines/db/SearchResult.h"
#include "engines/db/StoredWeight.h"
#include "foundation/core/LibString.h"
#include "framework/core/Object.h"
#include "framework/core/String.h"

class CArchive;
class CEngineList;
class CSearchEngine;

// Steps of storing and loading a set, told to the progress callback with the engine (or null),
// a number (an engine count or index) and the user value.
enum EngineSetProgress {
  kSetStoreBegin = 1,    // number: engine count
  kSetStoreEnd = 2,      // number: engine count
  kSetStoreEngine = 3,   // engine and its index, before its record
  kSetStoredEngine = 4,  // engine and its index, after its record
  kSetLoadBegin = 5,     // number: 0
  kSetLoadEnd = 6,       // number: clones in the set
  kSetLoadEngine = 7,    // index, before the record is read
  kSetLoadedEngine = 8,  // the clone (null for a record of an engine the set lacks) and index
};
using EngineSetProgressFn = void (*)(int step, CSearchEngine* engine, int number, intptr_t user);
using EngineSetCallback = void (*)(CSearchEngine* engine, intptr_t user);

// The site address of the open document. The document reads it from its file before its sets
// and publishes this function, so that engines loaded from a set record look for that site.
using DocumentSiteFn = CLibString (*)();
void SetDocumentSiteSource(DocumentSiteFn function);

// What the sets of one document may still take while they are read (docbounds::ReadLimits): a
// count, a text or a structure that does not fit stops the reading of the set at its place, and
// the reader of the document then refuses the file.
using SetReadLimits = docbounds::ReadLimits;
static_assert(SetReadLimits::kMaxResultsPerRecord == kMaxEngineResults);

class CEngineSet : public CObject {
  DECLARE_SERIAL(CEngineSet)
 public:
  // Engine names compare without regard to case; the set's order is this order.
  // A name is looked up as it is, without a copy of it as a key.
  struct NoCaseLess {
    using is_transparent = void;
    static const char* Text(const std::string& name) { return name.c_str(); }
    static const char* Text(const char* name) { return name; }
    template <class A, class B>
    bool operator()(const A& a, const B& b) const {
      return _stricmp(Text(a), Text(b)) < 0;
    }
  };
  using EngineMap = std::map<std::string, CSearchEngine*, NoCaseLess>;

  // For the archive: no database, inactive, no name, no engines.
  CEngineSet();
  // Clones every engine of the database.
  CEngineSet(CEngineList* database, int32_t active, const CString& name);
  // For reading a set of a document that is not shown yet: its clones wait until something first
  // asks for its engines (a look-up, a count, a walk, a reclone, storing it). What its records
  // say of each engine is kept until then and given to the clones as a read would have; the
  // database's enabled flags take the records at once, as they do when a set is read.
  enum ClonesWait { kClonesWait };
  CEngineSet(CEngineList* database, ClonesWait);
  ~CEngineSet() override;
  CEngineSet(const CEngineSet&) = delete;
  CEngineSet& operator=(const CEngineSet&) = delete;

  // One clone per prototype, in the database's order, with no rank recorded. A database without
  // engines is reported once per process.
  void CloneAll();
  // Each clone takes the enabled flag of its prototype.
  void RefreshEnabledFlags();
  void ForEachEngine(EngineSetCallback callback, intptr_t user) const;

  // Replaces every enabled clone (or the named one) by a fresh clone of its prototype. With
  // keep set, the fresh clone records the old one's rank for the site (0 when it had results
  // and none matched) and takes over its submission history.
  void RecloneEnabledEngines(const CLibString& siteUrls, int32_t keep);
  void RecloneEngine(const CLibString& name, const CLibString& siteUrls, int32_t keep);
  // The same for the named clone, but the old clone is handed to the caller instead of deleted,
  // so that a query that does not end can give it its place back (PutBack). Null when the name
  // is unknown or its prototype is gone (the old clone then stays).
  CSearchEngine* TakeReclone(const CLibString& name, const CLibString& siteUrls, int32_t keep);
  // Puts the engine under its name and hands over the clone it replaces (null when none).
  CSearchEngine* PutBack(CSearchEngine* engine);
  // Flags every clone's results for these site addresses afresh (RematchResults).
  void RematchSite(const CLibString& siteUrls, int mode);

  CSearchEngine* FindEngine(const CLibString& name) const;
  int CountEnabled() const;
  int GetEngineCount() const {
    Ready();
    return static_cast<int>(m_engines.size());
  }
  const EngineMap& GetEngines() const {
    Ready();
    return m_engines;
  }
  // True while the clones of a set read with kClonesWait are not made yet.
  bool ClonesWaiting() const { return m_waiting.load(std::memory_order_acquire); }

  void SetProgressCallback(EngineSetProgressFn callback, intptr_t user);
  // The limits a read of this set takes its counts from (not owned; null: none but the file's).
  void UseReadLimits(SetReadLimits* limits) { m_limits = limits; }
  // The database's engine names as clones carry them, by name without regard to case: what a
  // read of a set whose clones wait looks its records' names up in. A document indexes them
  // once for all its sets (not owned; null: the set indexes them itself).
  using NameIndex = std::map<std::string, CLibString, NoCaseLess>;
  static NameIndex IndexNames(const CEngineList& database);
  void UseNameIndex(const NameIndex* names) { m_names = names; }
  // What the set writes, as a document's reader takes it: the engine records (records of engines
  // the database lacks count too), the most results one record holds, and the weight
  // (storedweight) besides the entry every database engine has in every set: responses,
  // results, and the entries of records of engines the database lacks. It is measured by the
  // writer's own walk of the records, so it is what the file will hold with results dumped or
  // not. A set whose clones wait makes them first.
  struct Stored {
    int64_t records = 0;
    int64_t mostResults = 0;
    int64_t weight = 0;
    docbounds::Weight parts;  // the weight by what it is made of
  };
  Stored Measure(bool dumpResults) const;
  // The records a save would write, as far as its reading tells without making the clones of a
  // set whose clones wait (records of engines the database lacks as read, besides a record per
  // database engine): the exact count of Measure for a set that has its clones.
  int64_t RecordsOnSaving() const;
  // The weight of Measure under the setting in force, except that a set whose clones wait counts
  // what its reading took (never less than what it will write) and keeps waiting.
  int64_t StoredWeight() const;
  // Stores version 2 of the set record; loads versions 2 and 1.
  void Serialize(CArchive& ar) override;

  CString GetName() const { return m_name; }

  // ---- fields, in this order ----
  int32_t m_active = 0;               // the term takes part in runs over all active sets
  CString m_name;                     // the search term
  CEngineList* m_database = nullptr;  // not owned
  EngineMap m_engines;                // owned clones; read through the functions above
  intptr_t m_progressUser = -1;
  EngineSetProgressFn m_progressCallback = nullptr;

  // A record of an engine the database does not know (an engine taken out of a newer database,
  // or one a damaged engines.dat lost): kept as read and stored again, so that opening and
  // saving a document never erases the history of an engine.
  struct KeptRecord {
    struct Result {
      CString title, url;
      int32_t index = 0, page = 0, position = 0, matched = 0;
    };
    CString name, response;
    int32_t enabled = 0, previousRank = -1, maxResults = 0, firstSubmit = 0, lastSubmit = 0,
            submitCount = 0, lastVisit = 0;
    BYTE submitted = 0;
    std::vector<Result> results;
  };
  using KeptMap = std::map<std::string, KeptRecord, NoCaseLess>;
  const KeptMap& GetKeptRecords() const {
    Ready();
    return m_kept;
  }
  // One engine's record as a read takes it from the file, before it goes to a clone or is kept.
  struct EngineRecord;

 private:
  KeptMap m_kept;
  // Hands every record of the set, part by part as the file holds it, to out: the writer, or the
  // weigher that measures what the writer writes. The reader of a record walks the same parts.
  // Progress: the store's steps are told.
  template <class Out>
  void PutRecords(Out& out, bool dumpResults, bool progress) const;
  struct WaitingRecords;
  // Makes the waiting clones (once, whichever thread asks first); nothing for a set that has them.
  void Ready() const;
  void MakeWaitingClones();
  CSearchEngine* FindClone(const CLibString& name) const;
  // False when a part of the record passes a limit; the record is then not read on.
  bool ReadRecord(CArchive& ar, int version, EngineRecord& record) const;
  // Whether a record of that name has a clone in this set, made or waiting.
  bool HasEngineNamed(const CLibString& name) const;
  // What a record says of the engine: to the database's enabled flags, and to its clone. The
  // clone takes the record's answer page over rather than a copy (the record is done with).
  void RecordToDatabase(const EngineRecord& record, const CSearchEngine* clone) const;
  static void RecordToClone(EngineRecord& record, CSearchEngine& clone,
                            const CLibString& keywords, const CLibString* site);
  // Keeps the record of an engine the set has no clone of, as read.
  void KeepRecord(const EngineRecord& record);
  void Progress(int step, CSearchEngine* engine, int number) const;
  // Puts the engine under its name, deleting a clone it replaces.
  void Put(CSearchEngine* engine);
  // A fresh clone for old, or null (old stays) when its prototype is gone.
  CSearchEngine* Reclone(CSearchEngine* old, const CLibString& siteUrls, int32_t keep);
  bool LoadEngine(CArchive& ar, int version, int index);
  // What no writer makes, at its place: noted in the limits, or the archive's error without them.
  void Damaged(CArchive& ar, int64_t stated) const;
  // The term, its length taken from the limits before its characters are read; false when it
  // does not fit.
  bool ReadTermName(CArchive& ar);
  SetReadLimits* m_limits = nullptr;
  const NameIndex* m_names = nullptr;
  int64_t m_readWeight = 0;  // what the reading of a set whose clones wait took of the limits
  int64_t m_readUnknown = 0;  // its records of engines the database lacks

  mutable std::atomic<bool> m_waiting{false};
  mutable std::mutex m_readyLock;
  std::unique_ptr<WaitingRecords> m_records;  // while the clones wait
};

// Forgets that the "no engines" notice was shown (tests).
void ResetNoEnginesNotice();
// Who tells the user of a database without engines, once a process, in place of the plain
// message: the program, which knows what is wrong with the file and what to do about it. Null
// restores the plain message.
using NoEnginesNoticeFn = void (*)(const CEngineList* database);
void SetNoEnginesNotice(NoEnginesNoticeFn notice);
