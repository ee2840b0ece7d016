// Large or odd documents for the tests, written field by field through the document's own
// compressed file so that the files on disk stay small however far they expand. Shared by the
// document's tests and by those of ZBPro as a whole process.
#pragma once
#include <windows.h>
#include <psapi.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/document/CrusherFile.h"
#include "framework/files/Archive.h"
#include "framework/core/OleDateTime.h"

namespace largedoc {

// What the document's process holds privately, in bytes (the test's own process by default).
inline size_t PrivateBytes(HANDLE process = GetCurrentProcess()) {
  PROCESS_MEMORY_COUNTERS_EX counters = {};
  counters.cb = sizeof counters;
  if (!K32GetProcessMemoryInfo(process, reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters),
                               sizeof counters))
    return 0;
  return counters.PagefileUsage > counters.WorkingSetSize ? counters.PagefileUsage
                                                          : counters.WorkingSetSize;
}

// One engine record of a set, with results. The program itself stores no titles.
inline void EngineRecord(CArchive& ar, const CString& name, int results, int enabled = 1,
                         const char* title = "title") {
  ar << name << enabled << -1 << 0 << 0 << 0 << 0 << 0 << static_cast<BYTE>(0) << CString();
  ar << results;
  for (int i = 0; i < results; ++i)
    ar << CString(title) << i + 1 << 1 << i + 1 << CString("http://r.example/") << 0;
}

inline void SetRecord(CArchive& ar, int active, const CString& term, int records,
                      const std::function<void(CArchive&, int)>& record) {
  ar << 2 << active << term << records;
  for (int i = 0; i < records; ++i) record(ar, i);
}

struct Case {
  const char* name;
  std::string site = "http://www.zb-testsite.com/";
  UINT cacheEntries = 0;  // of engines the database does not know
  UINT profileEntries = 0;
  std::string profileValue = "value";  // of each profile entry
  std::string cacheName = "Unknown engine";  // each cache entry's name, numbered
  std::string emailBody = std::string();
  UINT sets = 1;
  UINT activeSets = 1;  // the first ones; the rest take no part in a run
  std::function<CString(UINT set)> term = [](UINT) { return CString("blue widgets"); };
  int records = 0;  // per set
  // The engine records the header states; below 0: sets x 3, whatever the sets hold. The reader
  // takes the records that are there whatever this says.
  int64_t statedRecords = -1;
  std::function<void(CArchive&, int)> record = [](CArchive& ar, int i) {
    static const char* const kNames[] = {"Alpha", "Beta", "Gamma"};
    EngineRecord(ar, kNames[i % 3], 3);
  };
  // When set, writes each set's whole record instead of the records above.
  std::function<void(CArchive&, UINT set)> set = nullptr;
  // When the document must be refused: the limit its message names.
  const char* limit = nullptr;
};

// Bytes of zeros, as a compressed file holds millions of them in a few KB: read as counts,
// flags and empty texts they make records and results of nothing.
inline void Zeros(CArchive& ar, size_t bytes) {
  static const char kZeros[65536] = {};
  for (size_t done = 0; done < bytes; done += sizeof kZeros)
    ar.Write(kZeros,
             static_cast<UINT>(bytes - done < sizeof kZeros ? bytes - done : sizeof kZeros));
}

// An engine record that states a result count and is followed by zeros instead of results.
inline void StatedResults(CArchive& ar, const CString& name, int stated) {
  ar << name << 1 << -1 << 0 << 0 << 0 << 0 << 0 << static_cast<BYTE>(0) << CString();
  ar << stated;
  Zeros(ar, 8u << 20);
}

// Writes the document of the case as the program writes version 9.
inline bool Write(const std::string& path, const Case& c) {
  try {
    CCrusherFile file;
    if (!file.Open(path.c_str(), CFile::modeCreate | CFile::modeWrite)) return false;
    CArchive ar(&file, CArchive::store);
    const UINT stated = c.statedRecords < 0 ? c.sets * 3u : static_cast<UINT>(c.statedRecords);
    ar << 9u << stated << c.cacheEntries;
    for (UINT i = 0; i < c.cacheEntries; ++i) {
      CString name;
      name.Format("%s %u", c.cacheName.c_str(), i);
      ar << name << 0u << i << 0u;
    }
    ar << CString(c.site.c_str()) << COleDateTime(2026, 1, 2, 3, 4, 5) << CString();
    for (int i = 0; i < 6; ++i) ar << CString(i == 4 ? c.emailBody.c_str() : "");
    ar << c.profileEntries << 0 << 3 << 0 << 1 << 10 << 0;
    for (UINT i = 0; i < c.profileEntries; ++i) {
      CString key;
      key.Format("KEY_%u", i);
      ar << key << CString(c.profileValue.c_str());
    }
    ar << c.sets;
    for (UINT i = 0; i < c.sets; ++i) {
      if (c.set)
        c.set(ar, i);
      else
        SetRecord(ar, i < c.activeSets ? 1 : 0, c.term(i), c.records, c.record);
    }
    ar.Close();
    file.Close();
    return true;
  } catch (...) {
    return false;
  }
}

// Counted terms "t0", "t1"... for sets of their own.
inline CString NumberedTerm(UINT i) {
  CString term;
  term.Format("t%u", i);
  return term;
}

// The documents of the tests: those within the limits (the largest a limit lets through among
// them) and those past one, which are refused.
inline std::vector<Case> Cases() {
  std::vector<Case> cases;
  {
    Case c{"300,000 search terms without records"};
    c.sets = 300000;
    c.term = NumberedTerm;
    c.limit = "5000";
    cases.push_back(c);
  }
  {
    Case c{"5,000 search terms"};
    c.sets = 5000;
    c.term = NumberedTerm;
    cases.push_back(c);
  }
  {
    Case c{"5,001 search terms"};
    c.sets = 5001;
    c.term = NumberedTerm;
    c.limit = "5000";
    cases.push_back(c);
  }
  {
    Case c{"a site address of 256 KB"};
    c.site = "http://www.zb-testsite.com/" + std::string(256 << 10, 'a');
    c.limit = "4096";
    cases.push_back(c);
  }
  {
    Case c{"a site address of 4,096 characters"};
    c.site = "http://www.zb-testsite.com/" + std::string(4096 - 27, 'a');
    cases.push_back(c);
  }
  {
    Case c{"a site address of 4,097 characters"};
    c.site = "http://www.zb-testsite.com/" + std::string(4097 - 27, 'a');
    c.limit = "4096";
    cases.push_back(c);
  }
  {
    Case c{"a search term of 256 KB"};
    c.term = [](UINT) { return CString(std::string(256 << 10, 'w').c_str()); };
    c.limit = "1024";
    cases.push_back(c);
  }
  {
    Case c{"a search term of 1,024 characters"};
    c.term = [](UINT) { return CString(std::string(1024, 'w').c_str()); };
    c.records = 3;
    cases.push_back(c);
  }
  {
    Case c{"a later search term of 1,025 characters"};
    c.sets = 3;
    c.term = [](UINT i) { return CString(std::string(i == 2 ? 1025 : 10, 'w').c_str()); };
    c.limit = "1024";
    cases.push_back(c);
  }
  {
    Case c{"a million unknown engines in the cache"};
    c.cacheEntries = 1000000;
    c.limit = "500000";
    cases.push_back(c);
  }
  {
    // Made elsewhere: ZBPro keeps no term without a name, but reads and saves one as it is.
    Case c{"search terms without a name (none, blanks) among others"};
    c.sets = 4;
    c.activeSets = 4;
    c.term = [](UINT i) {
      static const char* const kTerms[] = {"", "blue widgets", "   ", "red gadgets"};
      return CString(kTerms[i % 4]);
    };
    c.records = 1;
    cases.push_back(c);
  }
  {
    Case c{"900 sets of one term, all active"};
    c.sets = 900;
    c.activeSets = 900;
    c.records = 3;
    cases.push_back(c);
  }
  {
    // With the 75 fields every site has, the most a profile holds.
    Case c{"9,925 site profile entries of other keys"};
    c.profileEntries = 10000 - 75;
    cases.push_back(c);
  }
  {
    // Told as what the file holds against what is taken besides the fields every site has.
    Case c{"9,926 site profile entries of other keys"};
    c.profileEntries = 10000 - 74;
    c.limit = "has 9926 entries besides the fields every site has, more than the 9925";
    cases.push_back(c);
  }
  {
    Case c{"a million site profile entries"};
    c.profileEntries = 1000000;
    c.limit = "10000";
    cases.push_back(c);
  }
  {
    Case c{"10,000 results of one engine"};
    c.records = 1;
    c.record = [](CArchive& ar, int) { EngineRecord(ar, "Alpha", 10000); };
    cases.push_back(c);
  }
  {
    Case c{"a million results of one engine"};
    c.records = 1;
    c.record = [](CArchive& ar, int) { EngineRecord(ar, "Alpha", 1000000); };
    c.limit = "10000";
    cases.push_back(c);
  }
  {
    Case c{"a record that states 2^31-1 results, then zeros"};
    c.records = 1;
    c.record = [](CArchive& ar, int) { StatedResults(ar, "Alpha", 0x7FFFFFFF); };
    c.limit = "10000";
    cases.push_back(c);
  }
  {
    Case c{"a million records of unknown engines"};
    c.records = 1000000;
    c.record = [](CArchive& ar, int i) {
      CString name;
      name.Format("Unknown engine %d", i);
      EngineRecord(ar, name, i % 100 == 0 ? 1 : 0);
    };
    c.limit = "500000";
    cases.push_back(c);
  }
  {
    // The records of all the sets count, not only those of the first.
    Case c{"a second set that states 500,000 records, then zeros"};
    c.sets = 2;
    c.term = NumberedTerm;
    c.set = [](CArchive& ar, UINT set) {
      if (set == 0) {
        SetRecord(ar, 1, "t0", 1, [](CArchive& out, int) { EngineRecord(out, "Gamma", 1); });
        return;
      }
      ar << 2 << 1 << CString("t1") << 500000;
      Zeros(ar, 8u << 20);
    };
    c.limit = "500000";
    cases.push_back(c);
  }
  {
    Case c{"a set that states 2^31-1 records, then zeros"};
    c.set = [](CArchive& ar, UINT) {
      ar << 2 << 1 << CString("t0") << 0x7FFFFFFF;
      Zeros(ar, 8u << 20);
    };
    c.limit = "500000";
    cases.push_back(c);
  }
  return cases;
}

}  // namespace largedoc
