// The bounds of a document against a changing engine database and heavy texts: a document the
// program saved opens again after an update added engines (and is said to be past what a save
// keeps until it is trimmed); every part a file brings is weighed, so a small file of huge texts
// is refused with the usual words; a save that refuses for the weight says what is heavy.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <functional>
#include <new>
#include <string>
#include <vector>

#include "app/document/ZubrinDoc.h"
#include "app/program/NQCommandLineInfo.h"
#include "app/run/RunControl.h"
#include "app/tests/AppTestSupport.h"
#include "app/tests/LargeDocuments.h"
#include "engines/db/EngineServices.h"
#include "engines/db/SearchEngine.h"
#include "engines/db/StoredWeight.h"
#include "engines/sets/EngineSet.h"
#include "engines/sets/RankMatcher.h"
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

std::string Boxes() {
  std::string all;
  for (const std::string& box : g_boxes) all += box + "\n";
  return all;
}

class DocumentBoundsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetEngineMessageBox(QuietEngineBox);
    AfxSetMessageBoxHandler(RecordBox);
    g_boxes.clear();
    dump_ = GetDumpResults();
    SetDumpResults(false);
    UseEngines(3);
    SetEngineDataFolder(folder_.Path().c_str());
  }
  void TearDown() override {
    SetDumpResults(dump_);
    CZubrinDoc::SetMaxDocumentBytesForTests(0);
    CZubrinDoc::SetMaxEngineEntriesForTests(0);
    SetCommandLineInfo(nullptr);
    SetEngineDataFolder("");
    AfxSetMessageBoxHandler(nullptr);
  }
  // An engine database of "Engine 1" to "Engine <count>".
  void UseEngines(int count) {
    std::string engines;
    for (int i = 1; i <= count; ++i) engines += "[Engine " + std::to_string(i) + "]\nenabled=1\n\n";
    WriteBytes(folder_.File("engines.dat"), engines);
  }
  TempFolder folder_;
  apptest::LanguageModuleScope language_;
  bool dump_ = false;
};

// Results of an engine of a term (the current one) as a check leaves them, each address that
// long.
void AddResults(CZubrinDoc& doc, const char* engine, int count, size_t length,
                CEngineSet* set = nullptr) {
  CSearchEngine* clone = (set ? set : doc.m_currentSet)->FindEngine(engine);
  ASSERT_NE(clone, nullptr);
  for (int i = 0; i < count; ++i) {
    CSearchResult result;
    result.m_index = clone->GetResultCount();
    result.m_position = result.m_index;
    result.m_text = ("http://r.example/" + std::to_string(i) + std::string(length, 'p')).c_str();
    clone->AddResult(result);
  }
}

void AddTerms(CZubrinDoc& doc, UINT terms) {
  doc.m_currentSet->m_name = "t0";
  for (UINT i = 1; i < terms; ++i)
    doc.m_manager.AddSet(new CEngineSet(&doc.m_database, 1, largedoc::NumberedTerm(i)));
}

// Removes the last terms until a save keeps the document, as the user would.
void TrimToFit(CZubrinDoc& doc) {
  while (doc.Refuse(doc.Measure(true)).messageId != 0 && doc.m_manager.GetCount() > 1) {
    CEngineSet* last = nullptr;
    for (POSITION position = doc.m_manager.GetHeadPosition(); position;)
      last = doc.m_manager.GetNext(position);
    doc.m_manager.RemoveSet(last);
  }
}

// A document saved at one of its bounds with N engines opens again with one engine less, one
// more and 92 more: it is never refused, it is said to be past what a save keeps when it is,
// naming what to remove (in words of its own, not those of a save that was not tried), and once
// trimmed it saves and opens again without a word. The record bound is lowered for the test (the
// same rule at a smaller count), and so is the weight.
TEST_F(DocumentBoundsTest, ASavedDocumentOpensAgainWhateverEnginesWereAdded) {
  struct Bound {
    const char* what;
    int engines;
    UINT entries;  // 0: the program's own
    UINT terms;
    bool atWeight;  // the bound lowered to the document's weight
  } bounds[] = {
      {"at the term bound (5,000 terms of 9 engines)", 9, 45000, 5000, false},
      {"at the record bound (50 terms of 8 engines, 400 records)", 8, 400, 50, false},
      {"at the weight bound (3 terms with results)", 8, 0, 3, true},
  };
  for (const Bound& bound : bounds) {
    for (int added : {-1, 1, 92}) {
      SCOPED_TRACE(std::string(bound.what) + ", opened with " + std::to_string(added) +
                   " engines more");
      CZubrinDoc::SetMaxEngineEntriesForTests(bound.entries);
      CZubrinDoc::SetMaxDocumentBytesForTests(0);
      const std::string path = folder_.File("bound.zbp");
      UseEngines(bound.engines);
      {
        CZubrinDoc doc;
        ASSERT_TRUE(doc.OnNewDocument());
        AddTerms(doc, bound.terms);
        if (bound.atWeight) {
          for (POSITION position = doc.m_manager.GetHeadPosition(); position;)
            AddResults(doc, "Engine 1", 50, 8000, doc.m_manager.GetNext(position));
          CZubrinDoc::SetMaxDocumentBytesForTests(doc.WeighDocument());
        }
        ASSERT_EQ(doc.Refuse(doc.Measure(true)).messageId, 0u) << "saved at its bound, not past it";
        ASSERT_TRUE(doc.OnSaveDocument(path.c_str())) << Boxes();
      }
      UseEngines(bound.engines + added);
      g_boxes.clear();
      CZubrinDoc doc;
      ASSERT_TRUE(doc.OnOpenDocument(path.c_str())) << Boxes();
      EXPECT_EQ(doc.m_manager.GetCount(), static_cast<int>(bound.terms)) << "nothing lost";
      if (added < 0) {
        EXPECT_TRUE(g_boxes.empty()) << Boxes();
        EXPECT_EQ(doc.Refuse(doc.Measure(true)).messageId, 0u);
      } else {
        ASSERT_EQ(g_boxes.size(), 1u) << "said when it opens";
        EXPECT_NE(g_boxes[0].find("bound.zbp was opened, but"), std::string::npos) << g_boxes[0];
        EXPECT_NE(g_boxes[0].find("emove search terms"), std::string::npos) << g_boxes[0];
        // No save was tried: the box does not speak as a refused save would.
        EXPECT_EQ(g_boxes[0].find("was not saved"), std::string::npos) << g_boxes[0];
        EXPECT_EQ(g_boxes[0].find("file on disk"), std::string::npos) << g_boxes[0];
        const std::string refused = folder_.File("refused.zbp");
        g_boxes.clear();
        EXPECT_FALSE(doc.OnSaveDocument(refused.c_str())) << "a save refuses until it fits";
        EXPECT_EQ(g_boxes.size(), 1u);
      }
      TrimToFit(doc);
      const int trimmed = doc.m_manager.GetCount();
      const std::string copy = folder_.File("trimmed.zbp");
      g_boxes.clear();
      ASSERT_TRUE(doc.OnSaveDocument(copy.c_str())) << Boxes();
      CZubrinDoc again;
      ASSERT_TRUE(again.OnOpenDocument(copy.c_str())) << Boxes();
      EXPECT_TRUE(g_boxes.empty()) << Boxes();
      EXPECT_EQ(again.m_manager.GetCount(), trimmed);
    }
  }
}

// Every part a file brings is weighed as it is read, its texts too, each by the length the file
// states before it is taken: a small compressed file of a few huge profile values, engine names
// (of the cache, or of records of engines the database lacks) or settings is refused with the
// usual words, naming the bound opening keeps (half as much again as a save's) and what is heavy,
// and the file is left as it was. The same parts within the bound open, save and open again at
// the same weight.
TEST_F(DocumentBoundsTest, EveryTextAFileBringsIsWeighed) {
  CZubrinDoc::SetMaxDocumentBytesForTests(4 << 20);  // opening takes 6 MB
  const std::string mb(1 << 20, 'v');
  // Each record names an engine the database lacks, by a name of 1 MB.
  auto unknownNames = [&](largedoc::Case& c, int records) {
    c.records = records;
    c.record = [&](CArchive& ar, int i) {
      largedoc::EngineRecord(ar, CString((std::to_string(i) + mb).c_str()), 0);
    };
  };
  struct Row {
    const char* what;
    std::function<void(largedoc::Case&)> make;
    const char* heavy;  // what the refusal says is heavy; null: it opens
  } rows[] = {
      {"ten profile values of 1 MB",
       [&](largedoc::Case& c) {
         c.profileEntries = 10;
         c.profileValue = mb;
       },
       "its site profile and settings"},
      {"ten engine names of 1 MB in the engine cache",
       [&](largedoc::Case& c) {
         c.cacheEntries = 10;
         c.cacheName = mb;
       },
       "the names of the search engines it keeps figures for"},
      {"a report mail text of 7 MB",
       [&](largedoc::Case& c) { c.emailBody = std::string(7 << 20, 'm'); },
       "its site profile and settings"},
      {"ten records of engines the database lacks, named in 1 MB each",
       [&](largedoc::Case& c) { unknownNames(c, 10); },
       "the engine records its search terms hold"},
      {"three profile values of 1 MB",
       [&](largedoc::Case& c) {
         c.profileEntries = 3;
         c.profileValue = mb;
       },
       nullptr},
      {"three engine names of 1 MB",
       [&](largedoc::Case& c) {
         c.cacheEntries = 3;
         c.cacheName = mb;
       },
       nullptr},
      {"three records of engines the database lacks, named in 1 MB each",
       [&](largedoc::Case& c) { unknownNames(c, 3); }, nullptr},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    largedoc::Case c{row.what};
    c.records = 3;
    row.make(c);
    const std::string path = folder_.File("heavy.zbp");
    ASSERT_TRUE(largedoc::Write(path, c));
    const std::string bytes = ReadBytes(path);
    g_boxes.clear();
    CZubrinDoc doc;
    ASSERT_TRUE(doc.OnNewDocument());
    const BOOL opened = doc.OnOpenDocument(path.c_str());
    if (row.heavy) {
      EXPECT_FALSE(opened);
      ASSERT_EQ(g_boxes.size(), 1u);
      EXPECT_NE(g_boxes[0].find("heavy.zbp cannot be opened"), std::string::npos) << g_boxes[0];
      EXPECT_NE(g_boxes[0].find("would take more than 6 MB"), std::string::npos) << g_boxes[0];
      EXPECT_NE(g_boxes[0].find(row.heavy), std::string::npos) << g_boxes[0];
      EXPECT_TRUE(ReadBytes(path) == bytes) << "the refused file is left as it was";
      continue;
    }
    ASSERT_TRUE(opened) << Boxes();
    EXPECT_TRUE(g_boxes.empty()) << Boxes();
    const int64_t weight = doc.WeighDocument();
    EXPECT_GT(weight, 3 << 20) << "the texts are weighed";
    const std::string copy = folder_.File("copy.zbp");
    ASSERT_TRUE(doc.OnSaveDocument(copy.c_str())) << Boxes();
    CZubrinDoc again;
    ASSERT_TRUE(again.OnOpenDocument(copy.c_str())) << Boxes();
    EXPECT_EQ(again.WeighDocument(), weight) << "the save weighs what the reader takes";
  }
}

// A count or a version that no writer of the program makes: the file is refused at its place
// with the usual words and left as it was, and the document that was open stays; never read on
// from the wrong bytes and saved over with what was misread. The same counts at their bounds,
// and a term of the older record version, read whole. Three terms of three records each, the
// first of them changed in one field.
TEST_F(DocumentBoundsTest, ALyingCountOrVersionIsRefusedOrReadWhole) {
  const int kAsWritten = 0x7EEEEEEE;
  struct Row {
    const char* what;
    int termVersion = 2;
    int engineCount = kAsWritten;  // stated by the first term; its three records follow
    int results = 3;               // stated and written by its first record
    UINT entries = 0;              // the record bound lowered for the row (0: the program's)
    const char* refusal = nullptr;  // null: read whole
    int written = 3;                // records the first term holds
  };
  const char* const kDamaged = "the file is damaged or is not a ZBPro document";
  Row rows[] = {
      {"an engine count of -1", 2, -1, 3, 0, kDamaged},
      {"an engine count of -2^31", 2, INT32_MIN, 3, 0, kDamaged},
      {"an engine count of 0, then the records as bytes of no term", 2, 0, 3, 0, kDamaged},
      {"an engine count of 0 and no records", 2, 0, 3, 0, nullptr, 0},
      {"engine records at their bound (9 of 9)", 2, kAsWritten, 3, 9, nullptr},
      {"engine records one past their bound (9 of 8)", 2, kAsWritten, 3, 8,
       "hold more than 8 engine records"},
      {"a result count of -1", 2, kAsWritten, -1, 0, kDamaged},
      {"a result count of -2^31", 2, kAsWritten, INT32_MIN, 0, kDamaged},
      {"a result count of 0", 2, kAsWritten, 0, 0, nullptr},
      {"results at their bound (10,000)", 2, kAsWritten, 10000, 0, nullptr},
      {"results one past their bound (10,001)", 2, kAsWritten, 10001, 0,
       "has 10001 results for a search term, more than the 10000"},
      {"a term of version 0", 0, kAsWritten, 3, 0, kDamaged},
      {"a term of version 3", 3, kAsWritten, 3, 0, kDamaged},
      {"a term of the older version 1", 1, kAsWritten, 3, 0, nullptr},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    CZubrinDoc::SetMaxEngineEntriesForTests(row.entries);
    largedoc::Case c{row.what};
    c.sets = 3;
    c.set = [&row](CArchive& ar, UINT set) {
      const bool first = set == 0;
      const int version = first ? row.termVersion : 2;
      ar << version << 1 << largedoc::NumberedTerm(set)
         << (first && row.engineCount != kAsWritten ? row.engineCount : 3);
      for (int i = 0; i < (first ? row.written : 3); ++i) {
        const CString name(("Engine " + std::to_string(i + 1)).c_str());
        const int results = first && i == 0 ? row.results : 3;
        ar << name << 1;
        if (version == 1)
          ar << CString("http://www.zb-testsite.com/");
        else
          ar << -1 << 0;
        ar << 0 << 0 << 0 << 0 << static_cast<BYTE>(0) << CString() << results;
        for (int r = 0; r < results; ++r)
          ar << CString() << r << 0 << r << CString("http://r.example/") << 0;
      }
    };
    const std::string path = folder_.File("lying.zbp");
    ASSERT_TRUE(largedoc::Write(path, c));
    const std::string bytes = ReadBytes(path);
    CZubrinDoc doc;
    ASSERT_TRUE(doc.OnNewDocument());
    doc.m_siteUrl = "http://kept.example/";
    g_boxes.clear();
    const BOOL opened = doc.OnOpenDocument(path.c_str());
    if (row.refusal) {
      EXPECT_FALSE(opened);
      ASSERT_EQ(g_boxes.size(), 1u);
      EXPECT_NE(g_boxes[0].find("lying.zbp cannot be opened"), std::string::npos) << g_boxes[0];
      EXPECT_NE(g_boxes[0].find(row.refusal), std::string::npos) << g_boxes[0];
      EXPECT_EQ(doc.m_siteUrl, CString("http://kept.example/")) << "the open document stays";
      EXPECT_TRUE(ReadBytes(path) == bytes) << "the refused file is left as it was";
      continue;
    }
    ASSERT_TRUE(opened) << Boxes();
    EXPECT_TRUE(g_boxes.empty()) << Boxes();
    ASSERT_EQ(doc.m_manager.GetCount(), 3);
    int set = 0;
    for (POSITION position = doc.m_manager.GetHeadPosition(); position; ++set) {
      const CEngineSet* read = doc.m_manager.GetNext(position);
      EXPECT_EQ(read->GetName(), largedoc::NumberedTerm(set));
      for (int i = 1; i <= 3; ++i) {
        const CSearchEngine* engine = read->FindEngine(("Engine " + std::to_string(i)).c_str());
        ASSERT_NE(engine, nullptr);
        const int results = set > 0 ? 3 : row.written == 0 ? 0 : i == 1 ? row.results : 3;
        EXPECT_EQ(engine->GetResultCount(), results);
      }
    }
  }
  CZubrinDoc::SetMaxEngineEntriesForTests(0);
}

// Bytes after the last term are no part of a document: the file is refused as damaged, while the
// same file without them opens.
TEST_F(DocumentBoundsTest, BytesAfterTheLastTermAreRefused) {
  const std::string path = folder_.File("tail.zbp");
  {
    CZubrinDoc doc;
    ASSERT_TRUE(doc.OnNewDocument());
    AddTerms(doc, 2);
    ASSERT_TRUE(doc.OnSaveDocument(path.c_str())) << Boxes();
  }
  const std::string saved = ReadBytes(path);
  for (const std::string tail : {std::string(), std::string(1, '\0'), std::string("tail")}) {
    SCOPED_TRACE(tail.size());
    WriteBytes(path, saved + tail);
    g_boxes.clear();
    CZubrinDoc doc;
    ASSERT_TRUE(doc.OnNewDocument());
    EXPECT_EQ(doc.OnOpenDocument(path.c_str()), tail.empty());
    if (tail.empty()) {
      EXPECT_TRUE(g_boxes.empty()) << Boxes();
      continue;
    }
    ASSERT_EQ(g_boxes.size(), 1u);
    EXPECT_NE(g_boxes[0].find("tail.zbp cannot be opened: the file is damaged"), std::string::npos)
        << g_boxes[0];
  }
}

// A save refused for the weight names the part that is heavy and what would help: Dump Results
// drops the addresses of results, not the answer pages of submissions.
TEST_F(DocumentBoundsTest, AWeightRefusalSaysWhatIsHeavy) {
  struct Row {
    const char* what;
    std::function<void(CZubrinDoc&)> grow;
    const char* advice;
    const char* notAdvice;
  } rows[] = {
      {"answer pages of submissions",
       [](CZubrinDoc& doc) {
         for (const auto& entry : doc.m_currentSet->GetEngines())
           entry.second->m_responseText = CLibString(std::string(200000, 'a').c_str());
       },
       "answer pages of its submissions, which Dump Results does not drop", "turn on Dump"},
      {"addresses of results", [](CZubrinDoc& doc) { AddResults(doc, "Engine 1", 50, 10000); },
       "turn on Dump Results", "answer pages"},
      {"the engines of many terms", [](CZubrinDoc& doc) { AddTerms(doc, 400); },
       "each term holds every engine", "Dump Results"},
      {"the site profile",
       [](CZubrinDoc& doc) {
         doc.m_profile.SetAt("NOTES", CLibString(std::string(600000, 'n').c_str()));
       },
       "site profile", "Dump Results"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    CZubrinDoc::SetMaxDocumentBytesForTests(0);
    CZubrinDoc doc;
    ASSERT_TRUE(doc.OnNewDocument());
    CZubrinDoc::SetMaxDocumentBytesForTests(doc.WeighDocument() + 100000);
    row.grow(doc);
    g_boxes.clear();
    EXPECT_FALSE(doc.OnSaveDocument(folder_.File("heavy.zbp").c_str()));
    ASSERT_EQ(g_boxes.size(), 1u);
    EXPECT_NE(g_boxes[0].find("would take more than"), std::string::npos) << g_boxes[0];
    EXPECT_NE(g_boxes[0].find(row.advice), std::string::npos) << g_boxes[0];
    EXPECT_EQ(g_boxes[0].find(row.notAdvice), std::string::npos) << g_boxes[0];
  }
}

// A debug run the user watches, given a term longer than a document takes, does not start and
// says why in a box with the limit. (The options file is read in lines of 2,048 characters, so
// no site address it holds passes the 4,096 a document takes.)
TEST_F(DocumentBoundsTest, AWatchedDebugRunTooLongSaysWhy) {
  struct Row {
    const char* option;
    size_t length;
    const char* limit;
  } rows[] = {
      {"searchterms", CZubrinDoc::kMaxSearchTermLength + 1, "1024"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.option);
    const std::string options = folder_.File("debug.txt");
    WriteBytes(options, std::string("engine=Engine 1\n") + row.option + "=" +
                            std::string(row.length, 'x') + "\n");
    auto* line = new NQCommandLineInfo(("/debug_opt \"" + options + "\"").c_str());
    line->m_bAutomated = 0;
    SetCommandLineInfo(line);
    CZubrinDoc doc;
    ASSERT_TRUE(doc.OnNewDocument());
    g_boxes.clear();
    doc.OnDebugRun();
    EXPECT_FALSE(doc.GetRunControl().IsRunning());
    ASSERT_EQ(g_boxes.size(), 1u);
    EXPECT_NE(g_boxes[0].find("The debug run did not start"), std::string::npos) << g_boxes[0];
    EXPECT_NE(g_boxes[0].find(row.limit), std::string::npos) << g_boxes[0];
    SetCommandLineInfo(nullptr);
  }
}

// A submission's answer page left out for want of room leaves a note in its place when the note
// fits: the document keeps it, so after it is opened again the engine still says the page was
// left out (and the Results report shows the note instead of "no result stored"). A page that
// fits is kept as ever; without room even for the note the engine says so until it closes.
TEST_F(DocumentBoundsTest, AnAnswerPageLeftOutLeavesANoteTheDocumentKeeps) {
  const CLibString page = ("<html>" + std::string(4000, 'a') + "</html>").c_str();
  const CLibString note =
      (std::string(storedweight::kAnswerLeftOutMark) + "<p>The page was left out.</p>").c_str();
  struct Row {
    const char* what;
    int64_t room;
    bool pageKept;
    bool noteKept;
  } rows[] = {
      {"room for the page", storedweight::Text(page.GetLength()), true, false},
      {"room for the note only", storedweight::Text(note.GetLength()), false, true},
      {"no room for either", 10, false, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    CZubrinDoc doc;
    ASSERT_TRUE(doc.OnNewDocument());
    CSearchEngine* engine = doc.m_currentSet->FindEngine("Engine 1");
    ASSERT_NE(engine, nullptr);
    engine->m_responseText = page;
    CResultBudget budget(row.room);
    EXPECT_EQ(storedweight::KeepAnswerPage(*engine, 0, budget, note), row.pageKept);
    EXPECT_EQ(engine->ResponseNotKept(), !row.pageKept);
    EXPECT_GE(budget.Left(), 0);
    const std::string path = folder_.File("answer.zbp");
    ASSERT_TRUE(doc.OnSaveDocument(path.c_str())) << Boxes();
    CZubrinDoc again;
    ASSERT_TRUE(again.OnOpenDocument(path.c_str())) << Boxes();
    const CSearchEngine* read = again.m_currentSet->FindEngine("Engine 1");
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->ResponseNotKept(), row.noteKept) << "kept with the document";
    EXPECT_EQ(read->m_responseText == page, row.pageKept);
    if (row.noteKept) EXPECT_TRUE(read->m_responseText == note);
  }
}

// A machine short of memory while a document is read: the open says so and fails, the file is
// left as it was, and the document that was open stays (the program goes on).
TEST_F(DocumentBoundsTest, AnOpenShortOfMemorySaysSoAndKeepsTheDocumentThatWasOpen) {
  const std::string path = folder_.File("short.zbp");
  {
    CZubrinDoc doc;
    ASSERT_TRUE(doc.OnNewDocument());
    AddTerms(doc, 3);
    ASSERT_TRUE(doc.OnSaveDocument(path.c_str())) << Boxes();
  }
  const std::string bytes = ReadBytes(path);
  CZubrinDoc doc;
  ASSERT_TRUE(doc.OnNewDocument());
  doc.m_siteUrl = "http://kept.example/";
  const DocumentProgressHooks saved = GetDocumentProgressHooks();
  DocumentProgressHooks hooks;
  hooks.step = [] { throw std::bad_alloc(); };  // as each record is read
  SetDocumentProgressHooks(hooks);
  g_boxes.clear();
  const BOOL opened = doc.OnOpenDocument(path.c_str());
  SetDocumentProgressHooks(saved);
  EXPECT_FALSE(opened);
  ASSERT_EQ(g_boxes.size(), 1u);
  EXPECT_NE(g_boxes[0].find("short.zbp cannot be opened: there is not enough memory"),
            std::string::npos)
      << g_boxes[0];
  EXPECT_EQ(doc.m_siteUrl, CString("http://kept.example/"));
  EXPECT_TRUE(ReadBytes(path) == bytes);
}

}  // namespace
