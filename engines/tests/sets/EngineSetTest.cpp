// Engine sets and the engine manager: one clone per engine with its results and history, the
// enabled flags, re-cloning with and without keeping the rank and history, the set list of the
// document, and the set record in the framework's archive (round trip, byte layout, the older
// record version, records of engines the set lacks, the progress steps).
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engines/db/EngineKeys.h"
#include "engines/db/EngineList.h"
#include "engines/db/EnginePrototypes.h"
#include "engines/db/EngineServices.h"
#include "engines/db/SearchEngine.h"
#include "engines/sets/EngineManager.h"
#include "engines/sets/EngineSet.h"
#include "engines/sets/RankMatcher.h"
#include "engines/tests/EngineTestSupport.h"
#include "framework/app/AfxResource.h"
#include "framework/files/Archive.h"
#include "framework/files/File.h"

using enginetest::TempFolder;
using enginetest::WriteFile;

namespace {

void AddRecord(CSearchEngine& engine, int index, int page, int position, const std::string& text,
               uint32_t matched = 0) {
  CSearchResult* record = new CSearchResult;
  record->m_index = index;
  record->m_page = page;
  record->m_position = position;
  record->m_text = text.c_str();
  record->m_matched = matched;
  record->m_title = "a title";
  record->m_matchedText = matched ? "site.com" : "";
  engine.m_results.Append(new CListNode(record));
}

std::vector<const CSearchResult*> Results(const CSearchEngine& engine) {
  std::vector<const CSearchResult*> records;
  for (CListNode* node = engine.m_results.Head(); node; node = node->Next())
    records.push_back(static_cast<const CSearchResult*>(node->Payload()));
  return records;
}

std::vector<std::string> Names(const CEngineSet& set) {
  std::vector<std::string> names;
  for (const auto& entry : set.GetEngines()) names.push_back(entry.second->m_name.c_str());
  return names;
}

std::string ReadBytes(const std::string& path) {
  std::string bytes;
  FILE* f = fopen(path.c_str(), "rb");
  if (!f) return bytes;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, f)) > 0) bytes.append(buffer, n);
  fclose(f);
  return bytes;
}

std::string Le32(int32_t value) {
  std::string s(4, '\0');
  for (int i = 0; i < 4; ++i) s[i] = static_cast<char>((static_cast<uint32_t>(value) >> (8 * i)));
  return s;
}

// A text in the archive's form: a byte of its length, or 0xFF and 16 bits of it.
std::string Text(const std::string& text) {
  if (text.size() < 0xFF) return std::string(1, char(text.size())) + text;
  return std::string(1, '\xFF') + char(text.size() & 0xFF) + char(text.size() >> 8) + text;
}

struct Step {
  int step;
  std::string engine;
  int number;
  intptr_t user;
  bool operator==(const Step& o) const {
    return step == o.step && engine == o.engine && number == o.number && user == o.user;
  }
};
std::vector<Step>& Steps() {
  static std::vector<Step> steps;
  return steps;
}
void RecordStep(int step, CSearchEngine* engine, int number, intptr_t user) {
  Steps().push_back({step, engine ? engine->m_name.c_str() : "-", number, user});
}

int g_boxes = 0;
std::string g_boxText;
int CountBox(HWND, const char* text, const char*, unsigned type) {
  ++g_boxes;
  g_boxText = text ? text : "";
  EXPECT_EQ(type, static_cast<unsigned>(MB_OK | MB_ICONSTOP));
  return IDOK;
}

CLibString DocumentSite() {
  return "http://www.site.com/";
}

class EngineSetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EngineKeyList.RemoveAll();
    ResetEnginePrototypes();
    SetDumpResults(false);
    SetMatchRestrict(kMatchWholeResult);
    path_ = folder_.File("engines.dat");
    // Names in the file's order differ from the set's order, which ignores case.
    WriteFile(path_,
              "[beta]\nenabled=1\n\n[Alpha]\nenabled=1\n\n[Off]\nenabled=0\n\n"
              "[Gamma]\nenabled=1\n");
    ASSERT_EQ(database_.LoadEnginesFile(path_.c_str(), nullptr, HWND(nullptr)), 3);
  }
  void TearDown() override {
    database_.Free();
    EngineKeyList.RemoveAll();
    SetDumpResults(true);
    SetDocumentSiteSource(nullptr);
  }

  // Stores the set and reads it back into a fresh set of the document's kind.
  void RoundTrip(CEngineSet& set, CEngineSet& loaded) {
    std::string file = folder_.File("set.bin");
    {
      CFile out(file.c_str(), CFile::modeCreate | CFile::modeWrite);
      CArchive ar(&out, CArchive::store);
      set.Serialize(ar);
      ar.Close();
    }
    CFile in(file.c_str(), CFile::modeRead);
    CArchive ar(&in, CArchive::load);
    loaded.Serialize(ar);
  }

  TempFolder folder_;
  std::string path_;
  CEngineList database_;
};

TEST_F(EngineSetTest, ASetClonesEveryEngineInNameOrder) {
  SetEngineEnabled(database_, "Gamma", 0);
  CEngineSet set(&database_, 1, "blue widgets");
  EXPECT_EQ(Names(set), (std::vector<std::string>{"Alpha", "beta", "Gamma"}));
  EXPECT_EQ(set.m_active, 1);
  EXPECT_STREQ(set.GetName(), "blue widgets");

  CSearchEngine* alpha = set.FindEngine("ALPHA");
  ASSERT_NE(alpha, nullptr);
  EXPECT_EQ(alpha, set.FindEngine("alpha"));
  EXPECT_EQ(set.FindEngine("Off"), nullptr);
  EXPECT_EQ(set.FindEngine("Delta"), nullptr);
  // Clones, not the prototypes, with no rank recorded yet.
  EXPECT_NE(alpha, CEngineList::EngineOf(database_.GetEngines().Head()->Next()));
  EXPECT_EQ(alpha->m_previousRank, -1);
  EXPECT_EQ(alpha->m_maxResults, 0);
  EXPECT_EQ(set.FindEngine("Gamma")->m_enabled, 0);
  EXPECT_EQ(set.CountEnabled(), 2);

  SetEngineEnabled(database_, "Gamma", 1);
  SetEngineEnabled(database_, "beta", 0);
  set.RefreshEnabledFlags();
  EXPECT_EQ(set.FindEngine("Gamma")->m_enabled, 1);
  EXPECT_EQ(set.FindEngine("beta")->m_enabled, 0);

  std::vector<std::string> visited;
  set.ForEachEngine(
      [](CSearchEngine* engine, intptr_t user) {
        reinterpret_cast<std::vector<std::string>*>(user)->push_back(engine->m_name.c_str());
      },
      reinterpret_cast<intptr_t>(&visited));
  EXPECT_EQ(visited, Names(set));
}

TEST_F(EngineSetTest, ASetWithoutEnginesIsToldOncePerProcess) {
  CEngineList empty;
  SetEngineMessageBox(CountBox);
  ResetNoEnginesNotice();
  g_boxes = 0;
  CEngineSet first(&empty, 1, "term");
  CEngineSet second(&empty, 1, "term");
  SetEngineMessageBox(nullptr);
  EXPECT_EQ(g_boxes, 1);
  EXPECT_EQ(first.GetEngineCount(), 0);
  // The archive's own construction clones nothing and tells nothing.
  CEngineSet bare;
  EXPECT_EQ(bare.GetEngineCount(), 0);
  EXPECT_EQ(bare.m_active, 0);
  EXPECT_EQ(g_boxes, 1);
}

// A program that tells of the database itself (it knows the file and what to do about it) is
// asked in place of the plain box, once, with the database; without it the plain box comes back.
const CEngineList* g_noticed = nullptr;
int g_notices = 0;
void Notice(const CEngineList* database) {
  g_noticed = database;
  ++g_notices;
}

TEST_F(EngineSetTest, ASetWithoutEnginesLeavesTheTellingToTheProgramWhenAsked) {
  CEngineList empty;
  SetEngineMessageBox(CountBox);
  SetNoEnginesNotice(Notice);
  ResetNoEnginesNotice();
  g_boxes = 0;
  g_notices = 0;
  CEngineSet first(&empty, 1, "term");
  CEngineSet second(&empty, 1, "term");
  EXPECT_EQ(g_notices, 1);
  EXPECT_EQ(g_noticed, &empty);
  EXPECT_EQ(g_boxes, 0);
  SetNoEnginesNotice(nullptr);
  ResetNoEnginesNotice();
  CEngineSet third(&empty, 1, "term");
  SetEngineMessageBox(nullptr);
  EXPECT_EQ(g_notices, 1);
  EXPECT_EQ(g_boxes, 1);
}

TEST_F(EngineSetTest, RecloningKeepsRankAndHistoryOnlyWhenAsked) {
  CEngineSet set(&database_, 1, "widgets");
  CSearchEngine* alpha = set.FindEngine("Alpha");
  AddRecord(*alpha, 0, 0, 0, "http://other.com/");
  AddRecord(*alpha, 1, 0, 1, "http://www.site.com/");
  alpha->m_submitCount = 4;
  alpha->m_firstSubmitDate = 730000;
  alpha->m_lastSubmitDate = 730100;
  alpha->m_lastVisitDate = 730200;
  alpha->m_submitted = 1;
  alpha->m_responseText = "Thank you";
  AddRecord(*set.FindEngine("beta"), 0, 0, 0, "http://other.com/");
  SetEngineEnabled(database_, "Gamma", 0);
  set.RefreshEnabledFlags();
  CSearchEngine* gamma = set.FindEngine("Gamma");
  AddRecord(*gamma, 0, 0, 0, "http://www.site.com/");

  set.RecloneEnabledEngines("site.com", 1);
  CSearchEngine* fresh = set.FindEngine("Alpha");
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(fresh->GetResultCount(), 0);
  EXPECT_EQ(fresh->m_previousRank, 2);
  EXPECT_EQ(fresh->m_submitCount, 4);
  EXPECT_EQ(fresh->m_firstSubmitDate, 730000);
  EXPECT_EQ(fresh->m_lastSubmitDate, 730100);
  EXPECT_EQ(fresh->m_lastVisitDate, 730200);
  EXPECT_EQ(fresh->m_submitted, 1);
  EXPECT_STREQ(fresh->m_responseText.c_str(), "Thank you");
  // Results but no match: 0; no results at all: none recorded.
  EXPECT_EQ(set.FindEngine("beta")->m_previousRank, 0);
  // A disabled engine keeps its clone and results.
  EXPECT_EQ(set.FindEngine("Gamma"), gamma);
  EXPECT_EQ(gamma->GetResultCount(), 1);

  set.RecloneEnabledEngines("site.com", 1);
  EXPECT_EQ(set.FindEngine("Alpha")->m_previousRank, -1);
  EXPECT_EQ(set.FindEngine("Alpha")->m_submitCount, 4);

  // Without keeping, nothing is carried over.
  set.RecloneEngine("ALPHA", "site.com", 0);
  EXPECT_EQ(set.FindEngine("Alpha")->m_previousRank, -1);
  EXPECT_EQ(set.FindEngine("Alpha")->m_submitCount, 0);
  EXPECT_STREQ(set.FindEngine("Alpha")->m_responseText.c_str(), "");
  // The named engine is re-cloned whether enabled or not; an unknown name does nothing.
  set.RecloneEngine("Gamma", "site.com", 1);
  EXPECT_EQ(set.FindEngine("Gamma")->m_previousRank, 1);
  set.RecloneEngine("Nowhere", "site.com", 1);
  EXPECT_EQ(set.GetEngineCount(), 3);
}

// A run takes the old clone out instead of deleting it, and a query that does not end puts it
// back: the engine is then exactly as before, results and previous rank included.
TEST_F(EngineSetTest, ATakenCloneCanBePutBack) {
  CEngineSet set(&database_, 1, "widgets");
  CSearchEngine* alpha = set.FindEngine("Alpha");
  AddRecord(*alpha, 0, 0, 0, "http://www.site.com/");
  alpha->m_previousRank = 4;

  CSearchEngine* old = set.TakeReclone("ALPHA", "site.com", 1);
  ASSERT_EQ(old, alpha) << "the caller gets the old clone";
  CSearchEngine* fresh = set.FindEngine("Alpha");
  ASSERT_NE(fresh, alpha);
  EXPECT_EQ(fresh->GetResultCount(), 0);
  EXPECT_EQ(fresh->m_previousRank, 1);

  EXPECT_EQ(set.PutBack(old), fresh) << "the caller gets the fresh clone";
  delete fresh;
  EXPECT_EQ(set.FindEngine("Alpha"), alpha);
  EXPECT_EQ(alpha->GetResultCount(), 1);
  EXPECT_EQ(alpha->m_previousRank, 4);
  EXPECT_EQ(set.PutBack(alpha), nullptr) << "already in its place";
  EXPECT_EQ(set.TakeReclone("Nowhere", "site.com", 1), nullptr);
  EXPECT_EQ(set.GetEngineCount(), 3);
}

// A new site address: every result's flag follows it, in both directions, and with results
// dumped no result loses its text on the way, so the old address finds its results again.
TEST_F(EngineSetTest, ResultsAreMatchedAgainForANewSiteAddress) {
  for (bool dump : {false, true}) {
    SCOPED_TRACE(dump ? "results dumped" : "results kept");
    SetDumpResults(dump);
    CEngineSet set(&database_, 1, "widgets");
    CSearchEngine* alpha = set.FindEngine("Alpha");
    AddRecord(*alpha, 0, 0, 0, "http://www.site.com/", 1);
    AddRecord(*alpha, 1, 0, 1, "http://www.site.com/shop/");
    AddRecord(*alpha, 2, 0, 2, "http://other.com/");

    set.RematchSite("www.site.com/shop/", kMatchWholeResult);
    std::vector<const CSearchResult*> records = Results(*alpha);
    EXPECT_EQ(records[0]->m_matched, 0u);
    EXPECT_EQ(records[1]->m_matched, 1u);
    EXPECT_STREQ(records[1]->m_matchedText.c_str(), "www.site.com/shop/");
    EXPECT_EQ(records[2]->m_matched, 0u);
    EXPECT_STREQ(records[0]->m_text.c_str(), "http://www.site.com/") << "its text stays";

    set.RematchSite("www.site.com", kMatchWholeResult);
    EXPECT_EQ(records[0]->m_matched, 1u);
    EXPECT_EQ(records[1]->m_matched, 1u);
    EXPECT_EQ(records[2]->m_matched, 0u);
    set.RematchSite("", kMatchWholeResult);
    EXPECT_EQ(records[0]->m_matched, 0u) << "no address matches nothing";
  }
}

TEST_F(EngineSetTest, ASetStoresAndLoadsEveryField) {
  SetDocumentSiteSource(DocumentSite);
  CEngineSet set(&database_, 1, "red gadgets");
  CSearchEngine* alpha = set.FindEngine("Alpha");
  alpha->m_enabled = 0;
  alpha->m_previousRank = 7;
  alpha->m_maxResults = 50;
  alpha->m_firstSubmitDate = 730001;
  alpha->m_lastSubmitDate = 730002;
  alpha->m_submitCount = 3;
  alpha->m_lastVisitDate = 730003;
  alpha->m_submitted = 1;
  alpha->m_responseText = "Your site was added";
  AddRecord(*alpha, 0, 0, 0, "<a href=\"http://other.com/\">x</a>");
  AddRecord(*alpha, 1, 1, 0, "<a href=\"http://www.site.com/\">y</a>", 1);
  set.FindEngine("beta")->m_previousRank = 0;

  CEngineSet loaded(&database_, 0, CString());
  RoundTrip(set, loaded);

  EXPECT_EQ(loaded.m_active, 1);
  EXPECT_STREQ(loaded.GetName(), "red gadgets");
  CSearchEngine* back = loaded.FindEngine("Alpha");
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->m_enabled, 0);
  EXPECT_EQ(IsEngineEnabled(database_, "Alpha"), 0);  // the selection reaches the prototype
  EXPECT_EQ(back->m_previousRank, 7);
  EXPECT_EQ(back->m_maxResults, 50);
  EXPECT_EQ(back->m_firstSubmitDate, 730001);
  EXPECT_EQ(back->m_lastSubmitDate, 730002);
  EXPECT_EQ(back->m_submitCount, 3);
  EXPECT_EQ(back->m_lastVisitDate, 730003);
  EXPECT_EQ(back->m_submitted, 1);
  EXPECT_STREQ(back->m_responseText.c_str(), "Your site was added");
  EXPECT_STREQ(back->m_keywords.c_str(), "red gadgets");
  EXPECT_STREQ(back->m_urlToFind.c_str(), "http://www.site.com/");

  auto results = Results(*back);
  ASSERT_EQ(results.size(), 2u);
  EXPECT_EQ(results[1]->m_index, 1);
  EXPECT_EQ(results[1]->m_page, 1);
  EXPECT_EQ(results[1]->m_position, 0);
  EXPECT_STREQ(results[1]->m_text.c_str(), "<a href=\"http://www.site.com/\">y</a>");
  EXPECT_EQ(results[1]->m_matched, 1u);
  EXPECT_STREQ(results[1]->m_title.c_str(), "");
  EXPECT_STREQ(results[1]->m_matchedText.c_str(), "");
  EXPECT_STREQ(results[0]->m_text.c_str(), "<a href=\"http://other.com/\">x</a>");

  EXPECT_EQ(loaded.FindEngine("beta")->m_previousRank, 0);
  EXPECT_EQ(loaded.FindEngine("Gamma")->m_previousRank, -1);
  EXPECT_EQ(loaded.FindEngine("Gamma")->GetResultCount(), 0);
}

TEST_F(EngineSetTest, TheRecordHasItsFixedLayout) {
  SetDumpResults(true);
  CEngineList one;
  std::string path = folder_.File("one.dat");
  WriteFile(path, "[Solo]\nenabled=1\n");
  ASSERT_EQ(one.LoadEnginesFile(path.c_str(), nullptr, HWND(nullptr)), 1);
  CEngineSet set(&one, 1, "term");
  CSearchEngine* solo = set.FindEngine("Solo");
  solo->m_previousRank = -1;
  solo->m_maxResults = 20;
  solo->m_firstSubmitDate = 1;
  solo->m_lastSubmitDate = 2;
  solo->m_submitCount = 3;
  solo->m_lastVisitDate = 4;
  solo->m_submitted = 1;
  solo->m_responseText = "ok";
  AddRecord(*solo, 0, 0, 0, "kept only when matched");
  AddRecord(*solo, 1, 0, 1, "site.com", 1);

  std::string file = folder_.File("layout.bin");
  {
    CFile out(file.c_str(), CFile::modeCreate | CFile::modeWrite);
    CArchive ar(&out, CArchive::store);
    set.Serialize(ar);
    ar.Close();
  }
  std::string expected = Le32(2) + Le32(1) + Text("term") + Le32(1) + Text("Solo") + Le32(1) +
                         Le32(-1) + Le32(20) + Le32(1) + Le32(2) + Le32(3) + Le32(4) +
                         std::string(1, '\x01') + Text("ok") + Le32(2) +
                         // with dumping on, an unmatched result goes without its address
                         Text("a title") + Le32(0) + Le32(0) + Le32(0) + Text("") + Le32(0) +
                         Text("a title") + Le32(1) + Le32(0) + Le32(1) + Text("site.com") + Le32(1);
  EXPECT_EQ(ReadBytes(file), expected);
  // The results in memory are not touched by storing.
  EXPECT_STREQ(Results(*solo)[0]->m_text.c_str(), "kept only when matched");
  one.Free();
}

// A version-1 record, written the way older programs wrote it, with a record for an engine the
// set lacks between two known ones and a word after the set that must still line up.
TEST_F(EngineSetTest, ReadsTheOlderRecordAndSkipsUnknownEngines) {
  SetDocumentSiteSource(DocumentSite);
  std::string file = folder_.File("v1.bin");
  {
    CFile out(file.c_str(), CFile::modeCreate | CFile::modeWrite);
    CArchive ar(&out, CArchive::store);
    ar << 1 << 0 << CString("old term") << 3;
    auto record = [&](const char* name, int enabled, int results) {
      ar << CString(name) << enabled << CString("http://old.site/") << 100 << 200 << 5 << 300
         << BYTE(7) << CString("reply");
      ar << results;
      for (int i = 0; i < results; ++i)
        ar << CString("title") << i << 0 << i << CString("http://old.site/") << 1;
    };
    record("alpha", 0, 1);
    record("Retired", 1, 2);
    record("Gamma", 1, 0);
    ar << 0x5EA1;
    ar.Close();
  }
  CEngineSet set(&database_, 1, "new");
  CFile in(file.c_str(), CFile::modeRead);
  CArchive ar(&in, CArchive::load);
  set.Serialize(ar);
  int after = 0;
  ar >> after;
  EXPECT_EQ(after, 0x5EA1);

  EXPECT_EQ(set.m_active, 0);
  EXPECT_STREQ(set.GetName(), "old term");
  CSearchEngine* alpha = set.FindEngine("Alpha");
  EXPECT_EQ(alpha->m_enabled, 0);
  EXPECT_EQ(IsEngineEnabled(database_, "Alpha"), 0);
  EXPECT_STREQ(alpha->m_urlToFind.c_str(), "http://old.site/");
  EXPECT_STREQ(alpha->m_keywords.c_str(), "old term");
  EXPECT_EQ(alpha->m_previousRank, -1);
  EXPECT_EQ(alpha->m_maxResults, 0);
  EXPECT_EQ(alpha->m_firstSubmitDate, 100);
  EXPECT_EQ(alpha->m_lastSubmitDate, 200);
  EXPECT_EQ(alpha->m_submitCount, 5);
  EXPECT_EQ(alpha->m_lastVisitDate, 300);
  EXPECT_EQ(alpha->m_submitted, 1);  // any byte but 0
  EXPECT_STREQ(alpha->m_responseText.c_str(), "reply");
  ASSERT_EQ(alpha->GetResultCount(), 1);
  EXPECT_EQ(Results(*alpha)[0]->m_matched, 1u);
  EXPECT_EQ(set.FindEngine("Gamma")->m_submitCount, 5);
  EXPECT_EQ(set.FindEngine("Gamma")->GetResultCount(), 0);
  EXPECT_EQ(set.FindEngine("beta")->m_submitCount, 0);
  EXPECT_EQ(set.FindEngine("Retired"), nullptr);
}

TEST_F(EngineSetTest, ProgressStepsAndUnknownVersions) {
  CEngineSet set(&database_, 1, "term");
  set.SetProgressCallback(RecordStep, 42);
  Steps().clear();
  CEngineSet loaded(&database_, 0, CString());
  loaded.SetProgressCallback(RecordStep, 43);
  RoundTrip(set, loaded);
  const std::vector<Step> expected = {
      {1, "-", 3, 42},    {3, "Alpha", 0, 42}, {4, "Alpha", 0, 42}, {3, "beta", 1, 42},
      {4, "beta", 1, 42}, {3, "Gamma", 2, 42}, {4, "Gamma", 2, 42}, {2, "-", 3, 42},
      {5, "-", 0, 43},    {7, "-", 0, 43},     {8, "Alpha", 0, 43}, {7, "-", 1, 43},
      {8, "beta", 1, 43}, {7, "-", 2, 43},     {8, "Gamma", 2, 43}, {6, "-", 3, 43},
  };
  EXPECT_EQ(Steps(), expected);

  // A record of another version, or one that states fewer engines than none, is no record any
  // writer makes: the archive's error at its place, nothing read past the word and no step told.
  struct Row {
    const char* what;
    std::string bytes;
  } rows[] = {
      {"version 3", Le32(3)},
      {"version 0", Le32(0)},
      {"an engine count of -1", Le32(2) + Le32(1) + Text("term") + Le32(-1)},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    std::string file = folder_.File("odd.bin");
    WriteFile(file, row.bytes + Le32(0x1234));
    Steps().clear();
    CFile in(file.c_str(), CFile::modeRead);
    CArchive ar(&in, CArchive::load);
    EXPECT_THROW(loaded.Serialize(ar), CArchiveException);
    int next = 0;
    ar >> next;
    EXPECT_EQ(next, 0x1234);
    EXPECT_LE(Steps().size(), 1u) << "at most the start of the reading";
  }
}

TEST_F(EngineSetTest, ATruncatedRecordThrowsTheArchiveError) {
  CEngineSet set(&database_, 1, "term");
  AddRecord(*set.FindEngine("Gamma"), 0, 0, 0, "some result text");
  std::string file = folder_.File("full.bin");
  {
    CFile out(file.c_str(), CFile::modeCreate | CFile::modeWrite);
    CArchive ar(&out, CArchive::store);
    set.Serialize(ar);
    ar.Close();
  }
  std::string bytes = ReadBytes(file);
  std::string cut = folder_.File("cut.bin");
  WriteFile(cut, bytes.substr(0, bytes.size() - 6));
  CEngineSet loaded(&database_, 0, CString());
  CFile in(cut.c_str(), CFile::modeRead);
  CArchive ar(&in, CArchive::load);
  EXPECT_THROW(loaded.Serialize(ar), CArchiveException);
  // What was read before the end stays.
  EXPECT_STREQ(loaded.GetName(), "term");
}

// A set record with one engine record of the engine per entry of results: (stated result
// count, results actually written), then the bytes of nothing but the end.
std::string SetBytes(int32_t records, const std::vector<std::pair<int32_t, int32_t>>& results,
                     const char* engine = "Gamma") {
  std::string bytes = Le32(2) + Le32(1) + Text("term") + Le32(records);
  for (const auto& [stated, written] : results) {
    bytes += Text(engine) + Le32(1) + Le32(-1) + Le32(0) + Le32(0) + Le32(0) + Le32(0) + Le32(0) +
             std::string(1, '\0') + Text("");
    bytes += Le32(stated);
    for (int32_t i = 0; i < written; ++i)
      bytes += Text("") + Le32(i) + Le32(0) + Le32(i) + Text("http://r.example/") + Le32(0);
  }
  return bytes;
}

// A set of one older (version 1) record of Gamma, which stores the address to find in place of
// the rank and the most results.
std::string OlderSetBytes(const std::string& urlToFind) {
  return Le32(1) + Le32(1) + Text("term") + Le32(1) + Text("Gamma") + Le32(1) + Text(urlToFind) +
         Le32(0) + Le32(0) + Le32(0) + Le32(0) + std::string(1, '\0') + Text("") + Le32(0);
}

// Every count a set record states is weighed before anything is read for it, and every text by
// the length it states before its characters are read: a count past the most a record takes, or
// past what the document may still hold (records, or memory for the term, results, texts and
// records of engines the database lacks), a term longer than a document takes, or a count no
// writer makes (below none) stops the reading at once (nothing read for it, no end of file met)
// and says which limit and count; counts within the limits are read whole. Both kinds of set,
// clones made at once or waiting.
TEST_F(EngineSetTest, CountsPastTheReadLimitsStopTheReadingBeforeItTakesThem) {
  const int32_t most = SetReadLimits::kMaxResultsPerRecord;
  const int64_t result = storedweight::kResultBytes;
  const int64_t text =
      static_cast<int64_t>(strlen("http://r.example/")) + storedweight::kTextBytes;
  // A record of an engine the database lacks takes an entry, which holds a name as short as this.
  const int64_t omega = storedweight::kEntryBytes;
  // The term's name "term" comes first in every case.
  const int64_t term = storedweight::Text(4);
  const int64_t plenty = int64_t{1} << 40;
  struct Case {
    const char* what;
    std::string bytes;
    int64_t recordsLeft, bytesLeft;
    SetReadLimits::Breach breach;
    int64_t count;
    size_t results;  // read into the set when within the limits
    size_t kept;     // records of engines the database lacks
  } cases[] = {
      {"within", SetBytes(1, {{3, 3}}), 10, term + 3 * (result + text), SetReadLimits::kWithin, 0,
       3, 0},
      {"the most results of a record", SetBytes(1, {{most, most}}), 10, plenty,
       SetReadLimits::kWithin, 0, static_cast<size_t>(most), 0},
      {"2^31-1 records", SetBytes(0x7FFFFFFF, {}), 500000, plenty, SetReadLimits::kRecords,
       0x7FFFFFFF, 0, 0},
      {"one record more than the document has left", SetBytes(11, {}), 10, plenty,
       SetReadLimits::kRecords, 11, 0, 0},
      {"2^31-1 results", SetBytes(1, {{0x7FFFFFFF, 0}}), 10, plenty,
       SetReadLimits::kResultsPerRecord, 0x7FFFFFFF, 0, 0},
      {"one result more than a record takes", SetBytes(1, {{most + 1, 0}}), 10, plenty,
       SetReadLimits::kResultsPerRecord, most + 1, 0, 0},
      {"results past the memory the document has left", SetBytes(2, {{3, 3}, {8, 0}}), 10,
       term + 3 * (result + text) + 8 * result - 1, SetReadLimits::kMemory, 8 * result, 3, 0},
      {"a text past the memory the document has left", SetBytes(1, {{3, 3}}), 10,
       term + 3 * (result + text) - 1, SetReadLimits::kMemory, text, 0, 0},
      {"the term's name past the memory left", SetBytes(1, {{0, 0}}), 10, term - 1,
       SetReadLimits::kMemory, term, 0, 0},
      {"a record of an engine the database lacks", SetBytes(1, {{0, 0}}, "Omega"), 10,
       term + omega, SetReadLimits::kWithin, 0, 0, 1},
      {"a record of an engine the database lacks, past the memory left",
       SetBytes(1, {{0, 0}}, "Omega"), 10, term + omega - 1, SetReadLimits::kMemory,
       storedweight::kEntryBytes, 0, 0},
      {"a negative result count is no count a writer makes", SetBytes(1, {{-5, 0}}) + Le32(0), 10,
       plenty, SetReadLimits::kDamaged, -5, 0, 0},
      {"a negative record count", SetBytes(-1, {}), 10, plenty, SetReadLimits::kDamaged, -1, 0,
       0},
      {"a term longer than a document takes", Le32(2) + Le32(1) + Text(std::string(1025, 't')),
       10, plenty, SetReadLimits::kLongTerm, 1025, 0, 0},
      // The older record's address is a text the engine keeps: it is weighed like any other.
      {"an older record's address to find", OlderSetBytes(std::string(200, 'u')), 10,
       term + 200 + storedweight::kTextBytes, SetReadLimits::kWithin, 0, 0, 0},
      {"an older record's address to find, past the memory left",
       OlderSetBytes(std::string(200, 'u')), 10, term + 200 + storedweight::kTextBytes - 1,
       SetReadLimits::kMemory, 200 + storedweight::kTextBytes, 0, 0},
  };
  for (bool waiting : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (waiting ? ", clones waiting" : ""));
      const std::string file = folder_.File("limits.bin");
      WriteFile(file, c.bytes);
      CEngineSet set(&database_, CEngineSet::kClonesWait);
      CEngineSet atOnce(&database_, 0, CString());
      CEngineSet& loaded = waiting ? set : atOnce;
      SetReadLimits limits;
      limits.recordsLeft = c.recordsLeft;
      limits.bytesLeft = c.bytesLeft;
      loaded.UseReadLimits(&limits);
      CFile in(file.c_str(), CFile::modeRead);
      CArchive ar(&in, CArchive::load);
      EXPECT_NO_THROW(loaded.Serialize(ar));
      loaded.UseReadLimits(nullptr);
      EXPECT_EQ(limits.breach, c.breach);
      EXPECT_EQ(limits.count, c.count);
      EXPECT_EQ(static_cast<size_t>(loaded.FindEngine("Gamma")->GetResultCount()), c.results);
      EXPECT_EQ(loaded.GetKeptRecords().size(), c.kept);
    }
  }
}

// Everything a set's reading gives an engine, as one line to compare.
std::string Describe(const CSearchEngine& engine) {
  std::string text =
      std::string(engine.m_name.c_str()) + " enabled=" + std::to_string(engine.m_enabled) +
      " rank=" + std::to_string(engine.m_previousRank) +
      " max=" + std::to_string(engine.m_maxResults) + " url=" + engine.m_urlToFind.c_str() +
      " keywords=" + engine.m_keywords.c_str() +
      " dates=" + std::to_string(engine.m_firstSubmitDate) + "," +
      std::to_string(engine.m_lastSubmitDate) + "," + std::to_string(engine.m_lastVisitDate) +
      " count=" + std::to_string(engine.m_submitCount) +
      " submitted=" + std::to_string(engine.m_submitted) +
      " reply=" + engine.m_responseText.c_str();
  for (const CSearchResult* result : Results(engine))
    text += " [" + std::to_string(result->m_index) + "/" + std::to_string(result->m_page) + "/" +
            std::to_string(result->m_position) + " " + result->m_text.c_str() + " " +
            std::to_string(result->m_matched) + "]";
  return text;
}

CLibString OtherSite() {
  return "http://elsewhere.example/";
}

// A set whose clones wait (every set of a document but the one shown first) must, once used,
// hold exactly what reading it at once would have given, whatever changed in between: the
// document's site, the term's name, the prototypes' flags. The database's flags take the
// records at the read, not at the first use.
TEST_F(EngineSetTest, ASetWhoseClonesWaitEndsUpAsIfReadAtOnce) {
  SetDocumentSiteSource(DocumentSite);
  std::string v2 = folder_.File("v2.bin");
  {
    CEngineSet set(&database_, 1, "red gadgets");
    CSearchEngine* alpha = set.FindEngine("Alpha");
    alpha->m_enabled = 0;
    alpha->m_previousRank = 7;
    alpha->m_maxResults = 50;
    alpha->m_submitCount = 3;
    alpha->m_responseText = "Your site was added";
    AddRecord(*alpha, 0, 0, 0, "<a href=\"http://other.com/\">x</a>");
    AddRecord(*alpha, 1, 1, 0, "<a href=\"http://www.site.com/\">y</a>", 1);
    set.FindEngine("Gamma")->m_lastVisitDate = 730003;
    // A set of an older database: beta has no record and keeps its prototype's flag.
    delete set.m_engines["beta"];
    set.m_engines.erase("beta");
    CFile out(v2.c_str(), CFile::modeCreate | CFile::modeWrite);
    CArchive ar(&out, CArchive::store);
    set.Serialize(ar);
    ar.Close();
  }
  // The older record, with a name in another case and an engine the database no longer has.
  std::string v1 = folder_.File("v1.bin");
  {
    CFile out(v1.c_str(), CFile::modeCreate | CFile::modeWrite);
    CArchive ar(&out, CArchive::store);
    ar << 1 << 0 << CString("old term") << 2;
    ar << CString("alpha") << 0 << CString("http://old.site/") << 100 << 200 << 5 << 300 << BYTE(7)
       << CString("reply") << 1 << CString("title") << 0 << 0 << 0 << CString("http://old.site/")
       << 1;
    ar << CString("Retired") << 1 << CString("") << 0 << 0 << 0 << 0 << BYTE(0) << CString("") << 0;
    ar.Close();
  }
  for (const std::string& file : {v2, v1}) {
    SCOPED_TRACE(file);
    SetAllEnginesEnabled(database_, 1);
    SetEngineEnabled(database_, "beta", 0);
    auto read = [&](CEngineSet& set) {
      CFile in(file.c_str(), CFile::modeRead);
      CArchive ar(&in, CArchive::load);
      set.Serialize(ar);
    };
    CEngineSet now(&database_, 0, CString());
    read(now);
    CEngineSet waiting(&database_, CEngineSet::kClonesWait);
    read(waiting);
    EXPECT_TRUE(waiting.ClonesWaiting());
    EXPECT_EQ(IsEngineEnabled(database_, "Alpha"), 0);

    SetDocumentSiteSource(OtherSite);
    waiting.m_name = "renamed";
    SetEngineEnabled(database_, "beta", 1);
    SetEngineEnabled(database_, "Gamma", 0);

    EXPECT_EQ(Names(waiting), Names(now));
    EXPECT_FALSE(waiting.ClonesWaiting());
    // The site changed meanwhile: the results follow it, as the document matched the sets it
    // had made when the address changed.
    now.RematchSite(OtherSite(), kMatchWholeResult);
    for (const auto& [name, engine] : now.GetEngines())
      EXPECT_EQ(Describe(*waiting.FindEngine(name.c_str())), Describe(*engine));
    SetDocumentSiteSource(DocumentSite);
  }
}

// Every way into a waiting set's engines makes them first.
TEST_F(EngineSetTest, EveryUseOfAWaitingSetMakesItsClones) {
  std::string file = folder_.File("set.bin");
  {
    CEngineSet set(&database_, 1, "term");
    CFile out(file.c_str(), CFile::modeCreate | CFile::modeWrite);
    CArchive ar(&out, CArchive::store);
    set.Serialize(ar);
    ar.Close();
  }
  const std::vector<std::pair<const char*, void (*)(CEngineSet&)>> uses = {
      {"FindEngine", [](CEngineSet& s) { EXPECT_NE(s.FindEngine("Gamma"), nullptr); }},
      {"GetEngineCount", [](CEngineSet& s) { EXPECT_EQ(s.GetEngineCount(), 3); }},
      {"GetEngines", [](CEngineSet& s) { EXPECT_EQ(s.GetEngines().size(), 3u); }},
      {"CountEnabled", [](CEngineSet& s) { EXPECT_EQ(s.CountEnabled(), 3); }},
      {"ForEachEngine",
       [](CEngineSet& s) {
         int count = 0;
         s.ForEachEngine([](CSearchEngine*, intptr_t n) { ++*reinterpret_cast<int*>(n); },
                         reinterpret_cast<intptr_t>(&count));
         EXPECT_EQ(count, 3);
       }},
      {"RefreshEnabledFlags", [](CEngineSet& s) { s.RefreshEnabledFlags(); }},
      {"RecloneEngine", [](CEngineSet& s) { s.RecloneEngine("Gamma", "", 1); }},
      {"RecloneEnabledEngines", [](CEngineSet& s) { s.RecloneEnabledEngines("", 1); }},
  };
  for (const auto& [name, use] : uses) {
    SCOPED_TRACE(name);
    CEngineSet waiting(&database_, CEngineSet::kClonesWait);
    CFile in(file.c_str(), CFile::modeRead);
    CArchive ar(&in, CArchive::load);
    waiting.Serialize(ar);
    ASSERT_TRUE(waiting.ClonesWaiting());
    use(waiting);
    EXPECT_FALSE(waiting.ClonesWaiting());
    EXPECT_EQ(waiting.GetEngineCount(), 3);
  }
  // Storing a waiting set writes what storing it read at once would.
  CEngineSet waiting(&database_, CEngineSet::kClonesWait);
  {
    CFile in(file.c_str(), CFile::modeRead);
    CArchive ar(&in, CArchive::load);
    waiting.Serialize(ar);
  }
  std::string again = folder_.File("again.bin");
  {
    CFile out(again.c_str(), CFile::modeCreate | CFile::modeWrite);
    CArchive ar(&out, CArchive::store);
    waiting.Serialize(ar);
    ar.Close();
  }
  EXPECT_EQ(ReadBytes(again), ReadBytes(file));
}

TEST_F(EngineSetTest, TheManagerKeepsSetsInOrder) {
  CEngineManager manager;
  CEngineSet* first = manager.CreateFirstSet(&database_);
  EXPECT_EQ(manager.GetCount(), 1);
  EXPECT_EQ(first->m_active, 1);
  EXPECT_STREQ(first->GetName(), "");
  EXPECT_EQ(first->GetEngineCount(), 3);

  CEngineSet* b = new CEngineSet(&database_, 0, "b");
  CEngineSet* c = new CEngineSet(&database_, 1, "c");
  manager.AddSet(b);
  manager.AddSet(c);
  EXPECT_EQ(manager.CountActive(), 2);
  EXPECT_EQ(manager.GetNextSet(first), b);
  EXPECT_EQ(manager.GetNextSet(c), first);
  EXPECT_EQ(manager.GetPrevSet(first), c);
  EXPECT_EQ(manager.GetPrevSet(b), first);
  CEngineSet stranger;
  EXPECT_EQ(manager.GetNextSet(&stranger), &stranger);
  EXPECT_EQ(manager.GetPrevSet(&stranger), &stranger);

  POSITION moved = manager.MoveSet(first, c);
  ASSERT_NE(moved, nullptr);
  EXPECT_EQ(manager.GetNext(moved), c);
  EXPECT_EQ(manager.GetNext(moved), first);
  std::vector<std::string> order;
  for (POSITION p = manager.GetHeadPosition(); p;)
    order.push_back(manager.GetNext(p)->GetName().GetString());
  EXPECT_EQ(order, (std::vector<std::string>{"c", "", "b"}));
  EXPECT_EQ(manager.MoveSet(&stranger, b), nullptr);
  EXPECT_EQ(manager.MoveSet(b, b), manager.Find(b));
  EXPECT_EQ(manager.GetCount(), 3);

  EXPECT_TRUE(manager.RemoveSet(c));
  EXPECT_FALSE(manager.RemoveSet(&stranger));
  EXPECT_EQ(manager.GetFirstSet(), first);
  EXPECT_EQ(manager.GetNextSet(b), first);

  CEngineSet* again = manager.CreateFirstSet(&database_);
  EXPECT_EQ(manager.GetCount(), 1);
  EXPECT_EQ(manager.GetFirstSet(), again);
}

}  // namespace
