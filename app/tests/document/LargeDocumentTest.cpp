// Documents that are well formed but large or odd, as they come from elsewhere: each is made
// here through the document's own compressed file (a few KB on disk that expand to MB), opened
// by the document, and must be taken within bounded memory and time or refused with a message
// that names the limit, leaving the file as it was.
#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <ostream>
#include <functional>
#include <string>

#include "app/document/CrusherFile.h"
#include "app/document/ZubrinDoc.h"
#include "app/program/NQCommandLineInfo.h"
#include "app/program/ZubrinAppLog.h"
#include "app/run/RunControl.h"
#include "app/tests/AppTestSupport.h"
#include "app/tests/LargeDocuments.h"
#include "engines/db/EngineList.h"
#include "engines/db/EngineServices.h"
#include "engines/sets/EngineSet.h"
#include "engines/sets/RankMatcher.h"
#include "engines/db/StoredWeight.h"
#include "engines/db/SearchEngine.h"
#include "framework/app/MessageBox.h"

using apptest::ReadBytes;
using apptest::TempFolder;
using apptest::WriteBytes;

namespace {

std::vector<std::string> g_boxes;
int RecordBox(LPCSTR text, UINT) {
  g_boxes.push_back(text);
  return IDOK;
}
int QuietEngineBox(HWND, const char*, const char*, unsigned) {
  return IDOK;
}

class LargeDocumentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetEngineMessageBox(QuietEngineBox);
    AfxSetMessageBoxHandler(RecordBox);
    g_boxes.clear();
    WriteBytes(folder_.File("engines.dat"),
               "[Alpha]\nenabled=1\n\n[Beta]\nenabled=1\n\n[Gamma]\nenabled=1\n");
    SetEngineDataFolder(folder_.Path().c_str());
  }
  void TearDown() override {
    SetEngineDataFolder("");
    AfxSetMessageBoxHandler(nullptr);
  }
  TempFolder folder_;
  apptest::LanguageModuleScope language_;
};

// What a document holds, counted: a document saved and read again must count the same.
struct Summary {
  int sets = 0;
  int active = 0;
  int cache = 0;
  size_t profile = 0;
  size_t kept = 0;
  size_t results = 0;
  int siteLength = 0;
  int longestTerm = 0;
  bool operator==(const Summary&) const = default;
};

Summary Summarize(const CZubrinDoc& doc) {
  Summary s;
  s.sets = doc.m_manager.GetCount();
  s.active = doc.m_manager.CountActive();
  s.cache = static_cast<int>(doc.m_engineCache.GetCount());
  s.profile = doc.m_profile.GetCount();
  s.siteLength = doc.m_siteUrl.GetLength();
  for (POSITION position = doc.m_manager.GetHeadPosition(); position;) {
    const CEngineSet* set = doc.m_manager.GetNext(position);
    if (set->m_name.GetLength() > s.longestTerm) s.longestTerm = set->m_name.GetLength();
    for (const auto& entry : set->GetEngines()) s.results += entry.second->GetResultCount();
    s.kept += set->GetKeptRecords().size();
    for (const auto& entry : set->GetKeptRecords()) s.results += entry.second.results.size();
  }
  return s;
}

void PrintTo(const Summary& s, std::ostream* os) {
  *os << s.sets << " sets (" << s.active << " active), " << s.cache << " cache entries, "
      << s.profile << " profile entries, " << s.kept
      << " kept records, " << s.results << " results, site " << s.siteLength
      << ", longest term " << s.longestTerm;
}

// Generous bounds, far below what the faults reached (GB of memory, minutes and more): no
// measure of speed.
const size_t kMemoryBound = 500u << 20;
const double kSecondsBound = 30;

// Every document of the table is opened within the bounds; one past a limit is refused with a
// message that names the limit and the file, which stays as it was; one within the limits is
// saved and read again to the same counts (nothing cut short, nothing dropped).
TEST_F(LargeDocumentTest, EachIsTakenWithinBoundsOrRefusedNamingItsLimit) {
  for (const largedoc::Case& c : largedoc::Cases()) {
    SCOPED_TRACE(c.name);
    const std::string path = folder_.File("large.zbp");
    ASSERT_TRUE(largedoc::Write(path, c));
    const std::string bytes = ReadBytes(path);
    g_boxes.clear();
    const size_t before = largedoc::PrivateBytes();
    const auto start = std::chrono::steady_clock::now();
    CZubrinDoc doc;
    ASSERT_TRUE(doc.OnNewDocument());
    const BOOL opened = doc.OnOpenDocument(path.c_str());
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const size_t after = largedoc::PrivateBytes();
    EXPECT_LT(after > before ? after - before : 0, kMemoryBound);
    EXPECT_LT(seconds, kSecondsBound);
    if (c.limit) {
      EXPECT_FALSE(opened);
      ASSERT_EQ(g_boxes.size(), 1u);
      EXPECT_NE(g_boxes[0].find(c.limit), std::string::npos) << g_boxes[0];
      EXPECT_NE(g_boxes[0].find("large.zbp"), std::string::npos) << g_boxes[0];
      EXPECT_EQ(doc.m_manager.GetCount(), 1) << "a fresh document instead";
      EXPECT_TRUE(ReadBytes(path) == bytes) << "the refused file is left as it was";
      continue;
    }
    ASSERT_TRUE(opened) << (g_boxes.empty() ? "" : g_boxes[0]);
    EXPECT_TRUE(g_boxes.empty());
    const Summary read = Summarize(doc);
    EXPECT_EQ(read.sets, static_cast<int>(c.sets));
    EXPECT_EQ(read.active, static_cast<int>(c.activeSets));
    EXPECT_EQ(read.siteLength, static_cast<int>(c.site.size()));
    EXPECT_GE(read.cache, static_cast<int>(c.cacheEntries));
    EXPECT_GE(read.profile, c.profileEntries);
    const std::string copy = folder_.File("copy.zbp");
    ASSERT_TRUE(doc.OnSaveDocument(copy.c_str()));
    CZubrinDoc again;
    ASSERT_TRUE(again.OnOpenDocument(copy.c_str()));
    EXPECT_EQ(Summarize(again), read);
  }
}

// A check keeps results only within what the document may still take, weighed as the reader of
// the document weighs it: the weight of a document in memory is exactly what its reader takes
// when the document is saved and read again (sets whose clones wait count what their reading
// took). Results that missed the site are stored without their address while results are
// dumped; records of engines the database lacks keep everything, titles too, and an entry.
TEST_F(LargeDocumentTest, TheWeightOfADocumentIsWhatItsReaderTakes) {
  auto record = [](CArchive& ar, const char* name, const char* response, int results,
                   const char* title) {
    ar << CString(name) << 1 << 4 << 0 << 0 << 0 << 0 << 0 << static_cast<BYTE>(0)
       << CString(response) << results;
    for (int i = 0; i < results; ++i)
      ar << CString(title) << i << 0 << i << CString("http://r.example/result/") + name
         << (i == 1 ? 1 : 0);
  };
  largedoc::Case c{"results, responses and a record of an engine the database lacks"};
  c.sets = 3;
  c.cacheEntries = 2;
  c.set = [&](CArchive& ar, UINT set) {
    ar << 2 << (set == 0 ? 1 : 0) << largedoc::NumberedTerm(set) << 4;
    record(ar, "Alpha", "", 3 + static_cast<int>(set), "");
    record(ar, "Beta", "Thank you for submitting", 2, "");
    record(ar, "Gamma", "", 0, "");
    record(ar, "Omega", "a response kept as read", 4, "a title");
  };
  const std::string path = folder_.File("weighed.zbp");
  ASSERT_TRUE(largedoc::Write(path, c));
  // The same document with its terms but no records: its cache, texts and profile, and the
  // entry every database engine has in every term.
  largedoc::Case bareCase = c;
  bareCase.set = [](CArchive& ar, UINT set) {
    ar << 2 << (set == 0 ? 1 : 0) << largedoc::NumberedTerm(set) << 0;
  };
  const std::string barePath = folder_.File("bare.zbp");
  ASSERT_TRUE(largedoc::Write(barePath, bareCase));
  int64_t bare = 0;
  {
    CZubrinDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(barePath.c_str()));
    bare = doc.WeighDocument();
  }
  const bool dump = GetDumpResults();
  for (bool dumped : {true, false}) {
    SCOPED_TRACE(dumped ? "results dumped" : "every result kept whole");
    SetDumpResults(dumped);
    CZubrinDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(path.c_str()));
    for (POSITION position = doc.m_manager.GetHeadPosition(); position;)
      doc.m_manager.GetNext(position)->GetEngineCount();  // every set makes its clones
    const int64_t weight = doc.WeighDocument();
    const std::string copy = folder_.File("copy.zbp");
    ASSERT_TRUE(doc.OnSaveDocument(copy.c_str()));
    CZubrinDoc again;
    ASSERT_TRUE(again.OnOpenDocument(copy.c_str()));
    POSITION first = again.m_manager.GetHeadPosition();
    ASSERT_TRUE(again.m_manager.GetNext(first) == again.m_currentSet);
    ASSERT_TRUE(again.m_manager.GetNext(first)->ClonesWaiting()) << "weighed as it was read";
    EXPECT_EQ(again.WeighDocument(), weight);
    // What the sets themselves hold: 3 sets of 3 database engines and a cache of 5 entries
    // with their names, and the document's texts and profile, besides their records.
    const int64_t fixed = bare;
    EXPECT_GT(fixed, 5 * CZubrinDoc::kCacheEntryBytes + 9 * storedweight::kEntryBytes +
                         75 * docbounds::kProfileEntryBytes);
    const int64_t url = storedweight::Text(strlen("http://r.example/result/Alpha"));
    const int64_t betaUrl = storedweight::Text(strlen("http://r.example/result/Beta"));
    const int64_t result = storedweight::kResultBytes;
    int64_t records = 0;
    for (int set = 0; set < 3; ++set) {
      records += (3 + set) * result + (dumped ? url : (3 + set) * url);  // Alpha
      records += storedweight::Text(24) + 2 * result + (dumped ? betaUrl : 2 * betaUrl);  // Beta
      records += storedweight::kEntryBytes + storedweight::Text(23) +
                 4 * (result + storedweight::Text(7) + url);  // Omega, kept as read
    }
    EXPECT_EQ(weight, fixed + records);
  }
  SetDumpResults(dump);
}

// Results of an engine as a check leaves them: addresses that missed the site.
void AddResults(CZubrinDoc& doc, const char* engine, int count) {
  CSearchEngine* clone = doc.m_currentSet->FindEngine(engine);
  ASSERT_NE(clone, nullptr);
  for (int i = 0; i < count; ++i) {
    CSearchResult result;
    result.m_index = clone->GetResultCount();
    result.m_position = result.m_index;
    result.m_text = ("<a href=\"http://r.example/" + std::to_string(i) + "\">a result</a>").c_str();
    clone->AddResult(result);
  }
}

// Every way a document grows after a check, saved: either the save refuses, saying what is too
// large and what to remove, and the document stays as it was in memory (its changes unsaved and
// marked so) and on disk; or what is saved opens again, whole. The bound and the record limit
// are lowered as the checks of the program would meet them.
TEST_F(LargeDocumentTest, WhatASaveWritesOpensAgainOrTheSaveRefuses) {
  const std::string kept = folder_.File("kept.zbp");
  {
    // A term with records of three engines the database lacks besides its own three.
    largedoc::Case c{"records of engines the database lacks"};
    c.records = 6;
    c.record = [](CArchive& ar, int i) {
      static const char* const kNames[] = {"Alpha", "Beta", "Gamma", "Omega", "Psi", "Phi"};
      largedoc::EngineRecord(ar, kNames[i], 1);
    };
    ASSERT_TRUE(largedoc::Write(kept, c));
  }
  const std::string options = folder_.File("debug.txt");
  WriteBytes(options, "engine=Alpha\nurltofind=http://site.example/\nsearchterms=" +
                          std::string(CZubrinDoc::kMaxSearchTermLength + 1, 't') + "\n");
  auto addTerm = [](CZubrinDoc& doc) {
    doc.m_manager.AddSet(new CEngineSet(&doc.m_database, 1, "a term added later"));
  };
  // The room a check leaves: it keeps no result that does not fit.
  auto checkFilled = [](CZubrinDoc& doc) {
    CZubrinDoc::SetMaxDocumentBytesForTests(doc.WeighDocument() + 100);
  };
  struct Row {
    const char* what;
    std::function<void(CZubrinDoc&)> made;  // the document as first saved
    std::function<void(CZubrinDoc&)> grow;  // then
    const char* refusal;                    // in the save's message; null: saved and opened
  } rows[] = {
      {"a document that fits", nullptr, addTerm, nullptr},
      {"a term added after a check filled the budget", checkFilled, addTerm,
       "would take more than"},
      {"results dumped at the check, kept at the save",
       [&](CZubrinDoc& doc) {
         SetDumpResults(true);  // the texts of results matched while it was off stay
         checkFilled(doc);
       },
       [](CZubrinDoc&) { SetDumpResults(false); }, "would take more than"},
      {"records of engines the database lacks",
       [&](CZubrinDoc& doc) {
         CZubrinDoc::SetMaxEngineEntriesForTests(8);  // two terms of three engines
         ASSERT_TRUE(doc.OnOpenDocument(kept.c_str()));
       },
       addTerm, "hold 9 engine records, more than the 8"},
      {"a debug run given a search term longer than a document takes", nullptr,
       [&](CZubrinDoc& doc) {
         SetCommandLineInfo(new NQCommandLineInfo(("/debug_opt \"" + options + "\"").c_str()));
         doc.OnDebugRun();
         EXPECT_FALSE(doc.GetRunControl().IsRunning());
         EXPECT_NE(ReadBytes(folder_.File("run.log")).find("at most 1024 characters"),
                   std::string::npos);
       },
       nullptr},
      {"a site longer than a document takes", nullptr,
       [](CZubrinDoc& doc) { doc.m_siteUrl = CString('s', CZubrinDoc::kMaxSiteUrlLength + 1); },
       "site address is longer than 4096"},
  };
  const bool dump = GetDumpResults();
  CZubrinAppLog::Open(folder_.File("run.zbp").c_str());
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    struct Restore {
      bool dump;
      ~Restore() {
        SetDumpResults(dump);
        CZubrinDoc::SetMaxDocumentBytesForTests(0);
        CZubrinDoc::SetMaxEngineEntriesForTests(0);
        SetCommandLineInfo(nullptr);
        CZubrinDoc::ResetAutomatedEnd();
      }
    } restore{dump};
    SetDumpResults(false);
    CZubrinDoc doc;
    ASSERT_TRUE(doc.OnNewDocument());
    AddResults(doc, "Alpha", 20);
    AddResults(doc, "Beta", 5);
    if (row.made) row.made(doc);
    const std::string path = folder_.File("grown.zbp");
    ASSERT_TRUE(doc.OnSaveDocument(path.c_str()));
    const std::string saved = ReadBytes(path);
    row.grow(doc);
    doc.SetModifiedFlag(TRUE);
    const Summary grown = Summarize(doc);
    const CString site = doc.m_siteUrl;
    g_boxes.clear();
    const BOOL written = doc.OnSaveDocument(path.c_str());
    if (row.refusal) {
      EXPECT_FALSE(written);
      ASSERT_EQ(g_boxes.size(), 1u);
      EXPECT_NE(g_boxes[0].find(row.refusal), std::string::npos) << g_boxes[0];
      EXPECT_NE(g_boxes[0].find("grown.zbp was not saved"), std::string::npos) << g_boxes[0];
      EXPECT_NE(g_boxes[0].find("save again"), std::string::npos) << g_boxes[0];
      EXPECT_EQ(Summarize(doc), grown) << "nothing of the document is lost";
      EXPECT_EQ(doc.m_siteUrl, site);
      EXPECT_TRUE(doc.IsModified()) << "its changes are still to be saved";
      EXPECT_TRUE(ReadBytes(path) == saved) << "the file saved before is left as it was";
      continue;
    }
    ASSERT_TRUE(written) << (g_boxes.empty() ? "" : g_boxes[0]);
    EXPECT_TRUE(g_boxes.empty());
    CZubrinDoc again;
    ASSERT_TRUE(again.OnOpenDocument(path.c_str())) << (g_boxes.empty() ? "" : g_boxes[0]);
    EXPECT_EQ(Summarize(again), grown);
    EXPECT_EQ(again.m_siteUrl, site);
  }
  CZubrinAppLog::Reset();
}

// The engine cache names engines by exact bytes: a file with far more names than any database
// is looked up by hash, and a count that promises more entries than the file holds allocates
// nothing for them.
TEST_F(LargeDocumentTest, ACacheCountBeyondItsEntriesIsDamageNotAnAllocation) {
  const std::string path = folder_.File("lying.zbp");
  {
    CCrusherFile file;
    ASSERT_TRUE(file.Open(path.c_str(), CFile::modeCreate | CFile::modeWrite));
    CArchive ar(&file, CArchive::store);
    ar << 9u << 0u << 0xFFFFFFF0u << CString("Alpha") << 1u << 2u << 3u;
    ar.Close();
    file.Close();
  }
  const size_t before = largedoc::PrivateBytes();
  CZubrinDoc doc;
  ASSERT_TRUE(doc.OnNewDocument());
  EXPECT_FALSE(doc.OnOpenDocument(path.c_str()));
  const size_t after = largedoc::PrivateBytes();
  EXPECT_LT(after > before ? after - before : 0, 64u << 20);
  EXPECT_EQ(doc.m_engineCache.GetCount(), 3) << "a fresh document's cache";
}

}  // namespace
