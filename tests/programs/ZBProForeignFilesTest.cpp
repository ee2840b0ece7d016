// ZBPro run unattended ("/auto") on files from elsewhere: documents that are large or odd, and
// program data files (engines.dat, categories.dat, templates.dat, toolmenu.dat) that are huge,
// cut short or empty. Each run ends within generous bounds of memory and time, far below what
// the faults reached (GB and hours), with its exit code and, for a failure, a log line; a
// document that is refused, or not run, is left as it was.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "app/document/ZubrinDoc.h"
#include "app/tests/LargeDocuments.h"
#include "engines/db/EngineDataKey.h"
#include "engines/db/EngineList.h"
#include "engines/db/EngineServices.h"
#include "engines/db/SearchEngine.h"
#include "engines/db/StoredWeight.h"
#include "engines/sets/EngineSet.h"
#include "foundation/net/Socklet.h"
#include "framework/app/MessageBox.h"
#include "tests/fakeengine/EngineFixtures.h"
#include "tools/enginedata/DataFileCoder.h"
#include "tests/fakeengine/FakeSearchEngine.h"
#include "tests/programs/ProgramFiles.h"
#include "tests/support/ProcessDriver.h"
#include "tests/support/TempFolder.h"

namespace {

using zbtest::ProcessDriver;

const size_t kMemoryBound = 500u << 20;
const DWORD kTimeBound = 60000;  // a start, one search term on one engine, the reports
const char kProperties[] = "Software\\Orvandel Labs, Inc.\\ZBPro\\Properties";

using zbtest::Exists;
using zbtest::QuietBox;
using zbtest::QuietEngineBox;
using zbtest::Read;
using zbtest::Write;

struct Outcome {
  bool ended = false;
  DWORD exitCode = STILL_ACTIVE;
  size_t peakBytes = 0;
  bool sawBox = false;
};

void PrintTo(const Outcome& o, std::ostream* os) {
  *os << (o.ended ? "ended" : "killed") << ", exit " << o.exitCode << ", "
      << (o.peakBytes >> 20) << " MB" << (o.sawBox ? ", showed a box" : "");
}

class ZBProForeignFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(SockletStartup());
    ASSERT_TRUE(fake_.Start());
    DWORD off = 0;
    RegSetKeyValueA(HKEY_CURRENT_USER, kProperties, "BannersOn", REG_DWORD, &off, sizeof off);
    // Only the engines a document switches on take part: one engine, one term keeps runs short.
    RegSetKeyValueA(HKEY_CURRENT_USER, kProperties, "IncludeNew", REG_DWORD, &off, sizeof off);
    DWORD tipsOff = 1;
    RegSetKeyValueA(HKEY_CURRENT_USER, "Software\\Orvandel Labs, Inc.\\ZBPro\\Tip", "StartUp",
                    REG_DWORD, &tipsOff, sizeof tipsOff);
    AfxSetMessageBoxHandler(QuietBox);
    SetEngineMessageBox(QuietEngineBox);
    folder_ = folderHolder_.Path();
    if (folder_.back() == '\\') folder_.pop_back();
    ASSERT_TRUE(
        CopyFileA((zbtest::BinFolder() + "ZBPro.exe").c_str(), File("ZBPro.exe").c_str(), FALSE));
    ASSERT_TRUE(CopyFileA((zbtest::BinFolder() + "ZBResENU.dll").c_str(),
                          File("ZBResENU.dll").c_str(), FALSE));
    ASSERT_TRUE(zbtest::WriteEngineFixtures(folder_, fake_.Port(), nullptr));
    SetEngineDataFolder(folder_.c_str());
    zbtest::FakeScenario found;
    found.rank = 2;
    fake_.SetScenario("alpha", found);
  }
  void TearDown() override {
    RegDeleteKeyValueA(HKEY_CURRENT_USER, kProperties, "IncludeNew");
    SetEngineDataFolder("");
    SetEngineMessageBox(nullptr);
    AfxSetMessageBoxHandler(nullptr);
    SockletCleanup();
  }
  std::string File(const std::string& name) const { return folder_ + "\\" + name; }
  std::string Log(const std::string& document) const {
    return Read(document.substr(0, document.rfind('.')) + ".log");
  }

  // "/auto /r2 /csv" (or the switches given) on the document, watched: a run past the bounds of
  // memory or time is ended here, so that a fault costs the machine no more than the bound.
  Outcome Run(const std::string& document, const std::string& switches = "/auto /r2 /csv",
              size_t memoryBound = kMemoryBound, DWORD timeBound = kTimeBound) {
    Outcome outcome;
    ProcessDriver program;
    if (!program.Start(File("ZBPro.exe"), switches + " \"" + document + "\"")) return outcome;
    for (DWORD waited = 0; waited < timeBound; waited += 100) {
      if (program.WaitForExit(100)) {
        outcome.ended = true;
        outcome.exitCode = program.ExitCode();
        break;
      }
      size_t bytes = largedoc::PrivateBytes(program.Handle());
      if (bytes > outcome.peakBytes) outcome.peakBytes = bytes;
      if (bytes > memoryBound) break;
      if (!program.TopWindows("#32770").empty()) {
        outcome.sawBox = true;
        break;
      }
    }
    return outcome;
  }

  // A document with the one engine of the runs switched on in every set, before the case's own
  // records.
  static largedoc::Case WithAlpha(largedoc::Case c) {
    auto records = c.record;
    c.record = [records](CArchive& ar, int i) {
      if (i == 0)
        largedoc::EngineRecord(ar, "Alpha Search", 0);
      else
        records(ar, i - 1);
    };
    c.records += 1;
    return c;
  }

  zbtest::FakeSearchEngine fake_;
  zbtest::TempFolder folderHolder_;
  std::string folder_;
};

// The documents of the reader's table, run: past a limit the run ends at once with the limit in
// the log and the file untouched; within the limits it checks, saves and ends with 0, and the
// saved document still holds what it held (terms, cache, records of engines unknown here).
TEST_F(ZBProForeignFilesTest, LargeDocumentsRunWithinBoundsOrAreRefusedNamingTheLimit) {
  for (const largedoc::Case& table : largedoc::Cases()) {
    SCOPED_TRACE(table.name);
    largedoc::Case c = WithAlpha(table);
    // A term is checked with the product's own pauses (a second or more per page), so 900
    // active terms would take half an hour by design: two take part, the rest are read and saved.
    if (c.activeSets > 2) c.activeSets = 2;
    const std::string document = File("large.zbp");
    DeleteFileA(File("large.log").c_str());
    DeleteFileA(File("large.csv").c_str());
    ASSERT_TRUE(largedoc::Write(document, c));
    const std::string before = Read(document);
    Outcome outcome = Run(document);
    EXPECT_TRUE(outcome.ended) << ::testing::PrintToString(outcome);
    EXPECT_FALSE(outcome.sawBox);
    EXPECT_LT(outcome.peakBytes, kMemoryBound);
    const std::string log = Log(document);
    if (c.limit) {
      EXPECT_EQ(outcome.exitCode, 1u);
      EXPECT_NE(log.find(c.limit), std::string::npos) << log;
      EXPECT_NE(log.find("could not be opened"), std::string::npos) << log;
      EXPECT_TRUE(Read(document) == before) << "the refused document is left as it was";
      EXPECT_FALSE(Exists(File("large.csv")));
      continue;
    }
    EXPECT_EQ(outcome.exitCode, 0u) << log;
    // A refused document ends the program at once; one that runs is watched for seconds.
    EXPECT_GT(outcome.peakBytes, 0u) << "the run's memory was not watched";
    EXPECT_TRUE(Exists(File("large.csv")));
    CZubrinDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(document.c_str()));
    EXPECT_EQ(doc.m_manager.GetCount(), static_cast<int>(c.sets));
    EXPECT_GE(static_cast<UINT>(doc.m_engineCache.GetCount()), c.cacheEntries);
    // Every engine of the table's records is unknown to the fixture's database.
    size_t kept = 0;
    for (POSITION position = doc.m_manager.GetHeadPosition(); position;)
      kept += doc.m_manager.GetNext(position)->GetKeptRecords().size();
    EXPECT_EQ(kept, static_cast<size_t>(table.records) * c.sets);
  }
}

// The largest document the limits let through: 500,000 engine entries (5,000 search terms of
// 100 engines, every engine switched on) with three results each, about as much as a document
// may take in memory. Run unattended with every report and the CSV export, ZBPro stays within
// 1 GB. The first term is checked; the 99 engines besides Alpha Search have no search address.
TEST_F(ZBProForeignFilesTest, TheLargestDocumentRunsWithEveryReportWithinAGigabyte) {
  // Alpha Search of the fixtures, and 99 engines without a search address.
  std::string engines = Read(File("engines.dat"));
  const size_t beta = engines.find("[Beta Seek]");
  ASSERT_NE(beta, std::string::npos);
  engines.resize(beta);
  const int kEngines = 100;
  const UINT kTerms = CZubrinDoc::kMaxEngineEntries / kEngines;
  for (int i = 1; i < kEngines; ++i)
    engines += "[Spare Engine " + std::to_string(i) + "]\nenabled=1\ncountry=USA\n" +
               "homepage=http://127.0.0.1:1/spare" + std::to_string(i) + "/\n\n";
  Write(File("engines.dat"), engines);
  {
    CZubrinDoc doc;
    doc.OnNewDocument();
    ASSERT_EQ(doc.m_database.GetCount(), kEngines);
  }
  largedoc::Case c{"the largest document"};
  c.sets = kTerms;
  c.set = [](CArchive& ar, UINT set) {
    largedoc::SetRecord(ar, set == 0 ? 1 : 0, largedoc::NumberedTerm(set), kEngines,
                        [](CArchive& out, int i) {
                          CString name = "Alpha Search";
                          if (i > 0) name.Format("Spare Engine %d", i);
                          largedoc::EngineRecord(out, name, 3, 1, "");
                        });
  };
  const std::string document = File("largest.zbp");
  ASSERT_TRUE(largedoc::Write(document, c));
  Outcome outcome = Run(document, "/auto /r1 /r2 /r3 /r4 /r5 /r6 /r7 /csv", 1u << 30, 600000);
  EXPECT_TRUE(outcome.ended) << ::testing::PrintToString(outcome);
  EXPECT_FALSE(outcome.sawBox);
  EXPECT_EQ(outcome.exitCode, 0u) << Log(document);
  EXPECT_LT(outcome.peakBytes, size_t{1} << 30);
  EXPECT_GT(outcome.peakBytes, 0u) << "the run's memory was not watched";
  printf("peak %zu MB\n", outcome.peakBytes >> 20);
  const std::string csv = Read(File("largest.csv"));
  EXPECT_GE(std::count(csv.begin(), csv.end(), '\n'),
            static_cast<std::ptrdiff_t>(CZubrinDoc::kMaxEngineEntries))
      << "a line per engine entry";
}

// Data files of the program that are huge: the start and the run stay within the bounds.
TEST_F(ZBProForeignFilesTest, HugeDataFilesStayWithinBounds) {
  const std::string engines = Read(File("engines.dat"));
  const std::string categories = Read(File("categories.dat"));
  std::string manyKeys = "\n[Spare Keys]\n";
  for (int i = 0; i < 1000000; ++i) manyKeys += "key" + std::to_string(i) + "=value\n";
  std::string manyCategories = "\n[Huge]\n";
  for (int i = 0; i < 1000000; ++i) manyCategories += "Group " + std::to_string(i) + "\tEntry\n";
  std::string manyTemplates;
  for (int i = 0; i < 20000; ++i) {
    manyTemplates += "[Template " + std::to_string(i) + "]\n";
    for (int j = 0; j < 20; ++j) manyTemplates += "Engine " + std::to_string(j) + "\n";
    manyTemplates += "\n";
  }
  // Nine tools whose arguments take a MB each, as the tools file stores them.
  auto le32 = [](DWORD v) { return std::string(reinterpret_cast<const char*>(&v), 4); };
  std::string bigTools = std::string("\x09\x00", 2);
  for (int i = 0; i < 9; ++i) {
    bigTools += i == 0 ? std::string("\xFF\xFF\x01\x00\x0B\x00", 6) + "CWgUserTool"
                       : std::string("\x01\x80", 2);
    bigTools += le32(0) + "\x04Tool\x0Bnotepad.exe" + "\xFF\xFF\xFF" + le32(1u << 20) +
                std::string(1u << 20, 'a') + std::string(1, '\0') + le32(1);
  }
  // One tool, then 8 MB of references back to it: damaged, so said in the log.
  const DWORD kRefs = 4u << 20;
  std::string refTools = std::string("\xFF\xFF", 2) + le32(kRefs + 1) +
                         std::string("\xFF\xFF\x01\x00\x0B\x00", 6) + "CWgUserTool" + le32(0) +
                         "\x04Tool\x0Bnotepad.exe" + std::string(2, '\0') + le32(1);
  for (DWORD i = 0; i < kRefs; ++i) refTools += std::string("\x02\x00", 2);
  struct Case {
    const char* what;
    const char* file;
    std::string content;
    const char* logged;  // null: the run ends with 0
  } cases[] = {
      {"engines.dat with a million more lines", "engines.dat", engines + manyKeys, nullptr},
      {"categories.dat with a million more lines", "categories.dat", categories + manyCategories,
       nullptr},
      {"templates.dat of 20,000 templates", "templates.dat", manyTemplates, nullptr},
      {"toolmenu.dat of nine tools of a MB", "toolmenu.dat", bigTools, nullptr},
      {"toolmenu.dat of 8 MB of references to one tool", "toolmenu.dat", refTools, "toolmenu.dat"},
      // No tools: the run is as good as without the file.
      {"an empty toolmenu.dat", "toolmenu.dat", "", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string original = Read(File(c.file));
    Write(File(c.file), c.content);
    largedoc::Case one = WithAlpha(largedoc::Case{"one term"});
    const std::string document = File("data.zbp");
    DeleteFileA(File("data.log").c_str());
    ASSERT_TRUE(largedoc::Write(document, one));
    Outcome outcome = Run(document);
    EXPECT_TRUE(outcome.ended) << ::testing::PrintToString(outcome);
    EXPECT_FALSE(outcome.sawBox);
    EXPECT_LT(outcome.peakBytes, kMemoryBound);
    EXPECT_GT(outcome.peakBytes, 0u) << "the run's memory was not watched";
    const std::string log = Log(document);
    if (c.logged) {
      EXPECT_EQ(outcome.exitCode, 1u);
      EXPECT_NE(log.find(c.logged), std::string::npos) << log;
    } else {
      EXPECT_EQ(outcome.exitCode, 0u) << log;
    }
    if (original.empty())
      DeleteFileA(File(c.file).c_str());
    else
      Write(File(c.file), original);
  }
}

// A damaged or empty engines.dat would run too few engines and save the document as if that
// were all: the run ends at once with exit code 1 and a log line that says what is wrong, and
// saves nothing.
TEST_F(ZBProForeignFilesTest, ADamagedOrEmptyEngineDatabaseRunsAndSavesNothing) {
  const std::string engines = Read(File("engines.dat"));
  ASSERT_GT(engines.size(), 2000u);
  // The same engines encoded as they are shipped, with one byte of Alpha Search's third line
  // (an encoded key line) changed to one that Base64 lacks.
  const std::string encodedFolder = File("encoded");
  CreateDirectoryA(encodedFolder.c_str(), nullptr);
  ASSERT_TRUE(
      zbtest::WriteEngineFixtures(encodedFolder, fake_.Port(), BuildEngineDataKey().c_str()));
  std::string changed = Read(encodedFolder + "\\engines.dat");
  // Encoded line by line, each section's check line after its header: the decoded lines find
  // Alpha Search's header (0-based) and its second key line.
  const std::string readable = zbtest::FixtureForPort("engines.src.dat", fake_.Port());
  const CDataFileCoder coder(BuildEngineDataKey().c_str());
  size_t headerIndex = 0;
  for (size_t begin = 0; begin < changed.size(); ++headerIndex) {
    const size_t end = changed.find('\n', begin);
    std::string plain;
    coder.DecodeLine(changed.substr(begin, end - begin), plain);
    if (plain == "[Alpha Search]") break;
    begin = end + 1;
  }
  const size_t lineIndex = headerIndex + 3;
  size_t line = 0;
  for (size_t i = 0; i < lineIndex; ++i) line = changed.find('\n', line) + 1;
  ASSERT_NE(changed[line], '#');
  ASSERT_NE(changed[line], '\n');
  const std::string encoded = changed;
  changed[line + 4] = '!';
  // The same key line, and Alpha Search's header, with a letter changed to another that Base64
  // has: the line no longer passes its check.
  auto flipped = [&](size_t at) {
    std::string text = encoded;
    text[at] = text[at] == 'A' ? 'B' : 'A';
    return text;
  };
  size_t header = 0;
  for (size_t i = 0; i < headerIndex; ++i) header = encoded.find('\n', header) + 1;
  ASSERT_NE(encoded[header], '[') << "the header is encoded";
  // The header's first byte made '#', and a byte of the key line made '=': before, both ran
  // with the engine or a key silently gone.
  auto with = [&](size_t at, char value) {
    std::string text = encoded;
    text[at] = value;
    return text;
  };
  const std::string headerLine = "line " + std::to_string(headerIndex + 1) + " does not decode";
  const std::string keyLine = "line " + std::to_string(lineIndex + 1) + " does not decode";
  auto utf16 = [](const std::string& text) {
    std::string out = "\xFF\xFE";
    for (char ch : text) out += std::string{ch, '\0'};
    return out;
  };
  // Cut in the middle of the line around its 1,000th byte (where the line ends fall depends on
  // the fake engine's port, which the file names).
  size_t cutLine = encoded.rfind('\n', 1000) + 1;
  while (encoded.find('\n', cutLine) - cutLine < 2) cutLine = encoded.find('\n', cutLine) + 1;
  const size_t cutAt = cutLine + (encoded.find('\n', cutLine) - cutLine) / 2;
  std::string crOnly = engines;
  std::replace(crOnly.begin(), crOnly.end(), '\n', '\r');
  std::string tooMany = engines + "\n";
  for (int i = 0; i <= CEngineList::kMaxEngines; ++i)
    tooMany += "[Spare " + std::to_string(i) + "]\nenabled=1\n\n";
  struct Case {
    const char* what;
    std::string content;
    std::string logged;
  } cases[] = {
      {"encoded, cut inside a line", encoded.substr(0, cutAt), "is cut short in line"},
      {"empty", "", "missing or holds no search engines"},
      {"an encoded line with a byte changed to '!'", changed, keyLine},
      {"an encoded line with a letter changed", flipped(line + 4), keyLine},
      {"an encoded header with a letter changed", flipped(header + 2), headerLine},
      {"an encoded header's first byte made '#'", with(header, '#'), headerLine},
      {"an encoded header's first byte made a zero byte", with(header, '\0'), headerLine},
      {"an encoded key line's byte made '='", with(line + 4, '='), keyLine},
      {"a byte of an encoded line made a line feed", with(line + 4, '\n'), keyLine},
      {"the empty line before Alpha Search lost",
       std::string(encoded).erase(encoded.rfind("\n\n", header) + 1, 1),
       "has no empty line before it"},
      {"an empty line made inside Alpha Search", std::string(encoded).insert(line, "\n"),
       "are not the lines written there"},
      {"cut at the end of Alpha Search", encoded.substr(0, encoded.find("\n\n", line) + 2),
       "without the closing line that its encoder writes last"},
      {"Alpha Search lost",
       std::string(encoded).erase(header, encoded.find("\n\n", line) + 2 - header),
       "an engine was lost, added or moved"},
      {"two bytes of an encoded key line changed", with(line + 4, '!').replace(line + 7, 1, "-"),
       "are not the lines written there"},
      {"UTF-16", utf16(engines), "is UTF-16 (Unicode) text"},
      {"carriage returns alone", crOnly, "carriage returns alone"},
      {"10,001 engines", tooMany, "more than 10000 search engines"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Write(File("engines.dat"), engines);
    largedoc::Case one = WithAlpha(largedoc::Case{"history"});
    one.records = 4;
    const std::string document = File("history.zbp");
    DeleteFileA(File("history.log").c_str());
    ASSERT_TRUE(largedoc::Write(document, one));
    const std::string before = Read(document);
    Write(File("engines.dat"), c.content);
    Outcome outcome = Run(document);
    EXPECT_TRUE(outcome.ended) << ::testing::PrintToString(outcome);
    EXPECT_FALSE(outcome.sawBox);
    EXPECT_EQ(outcome.exitCode, 1u);
    const std::string log = Log(document);
    EXPECT_NE(log.find("engines.dat"), std::string::npos) << log;
    EXPECT_NE(log.find(c.logged), std::string::npos) << log;
    // In the words of the window's start-up box, what was not done first.
    for (const char* says : {"Nothing was run and the document was not saved. The engine "
                             "definitions file ",
                             "An update (Tools, Check for Updates) replaces the file only when "
                             "the update server offers a newer one"})
      EXPECT_NE(log.find(says), std::string::npos) << says << " not in\n" << log;
    EXPECT_TRUE(Read(document) == before) << "nothing saved";
    EXPECT_FALSE(Exists(File("history.csv")));
  }
  Write(File("engines.dat"), engines);
}

// An empty line ends a section, and the lines after it up to the next header belong to no
// section: an encoded file whose Alpha Search is switched off, followed after its empty line by
// keys that would switch it on, is sound. The run checks the other engine and leaves Alpha
// Search out.
TEST_F(ZBProForeignFilesTest, KeysAfterASectionsEmptyLineBelongToNoSection) {
  std::string readable = zbtest::FixtureForPort("engines.src.dat", fake_.Port());
  const size_t alpha = readable.find("[Alpha Search]\nenabled=1\n");
  ASSERT_NE(alpha, std::string::npos);
  readable.replace(alpha, 25, "[Alpha Search]\nenabled=0\n");
  // The keys after the empty line, written by the encoder as every other line: encoded, with
  // the file's check lines and closing comment.
  const size_t end = readable.find("\n\n", alpha) + 2;
  readable.insert(end, "enabled=1\nstartmarker1=<li>\n\n");
  const std::string encoded = zbtest::ScrambleEngineData(readable, BuildEngineDataKey().c_str());
  ASSERT_FALSE(encoded.empty()) << "the encoder writes the file";
  const CDataFileCoder coder(BuildEngineDataKey().c_str());
  ASSERT_NE(encoded.find(coder.EncodeLine("startmarker1=<li>") + "\n\n"), std::string::npos);
  Write(File("engines.dat"), encoded);

  zbtest::FakeScenario onePage;
  onePage.rank = 2;
  onePage.totalResults = 5;
  fake_.SetScenario("beta", onePage);
  largedoc::Case c{"Alpha Search and Beta Seek"};
  c.records = 2;
  c.record = [](CArchive& ar, int i) {
    largedoc::EngineRecord(ar, i == 0 ? "Alpha Search" : "Beta Seek", 0);
  };
  const std::string document = File("sections.zbp");
  DeleteFileA(File("sections.log").c_str());
  ASSERT_TRUE(largedoc::Write(document, c));
  Outcome outcome = Run(document);
  EXPECT_TRUE(outcome.ended) << ::testing::PrintToString(outcome);
  EXPECT_FALSE(outcome.sawBox);
  const std::string log = Log(document);
  EXPECT_EQ(outcome.exitCode, 0u) << log;
  EXPECT_EQ(log.find("damaged"), std::string::npos) << log;
  EXPECT_TRUE(fake_.RequestsTo("alpha").empty()) << "Alpha Search stays switched off";
  EXPECT_FALSE(fake_.RequestsTo("beta").empty());
  EXPECT_TRUE(Exists(File("sections.csv")));
  // The same file read here: Alpha Search is no engine, and its record is kept as it was.
  CZubrinDoc doc;
  ASSERT_TRUE(doc.OnOpenDocument(document.c_str()));
  EXPECT_FALSE(doc.m_database.IsDamaged());
  EXPECT_EQ(doc.m_database.CloneEngine("Alpha Search"), nullptr);
  ASSERT_NE(doc.m_currentSet, nullptr);
  EXPECT_EQ(doc.m_currentSet->GetKeptRecords().count("Alpha Search"), 1u);
  EXPECT_NE(doc.m_currentSet->FindEngine("Beta Seek"), nullptr);
}

// Every form the definitions file may hold loads as written and the run goes on (exit 0): an
// encoded file with plain lines in it (words at the top, a key without "=", a key with a blank,
// a quoted key), a plain file whose last line is a bare word without its line end, and a file
// that begins with a UTF-8 byte-order mark.
TEST_F(ZBProForeignFilesTest, EveryValidFormOfTheDefinitionsFileRuns) {
  const std::string key = BuildEngineDataKey().c_str();
  const std::string readable = zbtest::FixtureForPort("engines.src.dat", fake_.Port());
  const std::string encoded = zbtest::ScrambleEngineData(readable, key.c_str());
  // Plain lines put into the encoded file right after Alpha Search's "enabled" line.
  const CDataFileCoder coder(key);
  const std::string enabledLine = coder.EncodeLine("enabled=1");
  const size_t header = encoded.find(coder.EncodeLine("[Alpha Search]"));
  ASSERT_NE(header, std::string::npos);
  const size_t afterEnabled = encoded.find(enabledLine, header) + enabledLine.size() + 1;
  auto inAlpha = [&](const std::string& line) {
    std::string text = encoded;
    text.insert(afterEnabled, line + "\n");
    return text;
  };
  struct Case {
    const char* what;
    std::string content;
  } cases[] = {
      {"encoded, words at the top", "generated by tool v2\n" + encoded},
      {"encoded, a plain key without '='", inAlpha("flag_only")},
      {"encoded, a plain key with a blank", inAlpha("my key=1")},
      {"encoded, a plain quoted key", inAlpha("\"a=b\"=1")},
      {"plain, a bare word last without its line end", readable + "\n[Spare]\nflagonly"},
      {"encoded, after a UTF-8 byte-order mark", "\xEF\xBB\xBF" + encoded},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Write(File("engines.dat"), c.content);
    fake_.ClearRecords();
    const std::string document = File("forms.zbp");
    DeleteFileA(File("forms.log").c_str());
    ASSERT_TRUE(largedoc::Write(document, WithAlpha(largedoc::Case{"forms"})));
    Outcome outcome = Run(document);
    EXPECT_TRUE(outcome.ended) << ::testing::PrintToString(outcome);
    EXPECT_FALSE(outcome.sawBox);
    const std::string log = Log(document);
    EXPECT_EQ(outcome.exitCode, 0u) << log;
    EXPECT_EQ(log.find("engine definitions file"), std::string::npos) << log;
    EXPECT_FALSE(fake_.RequestsTo("alpha").empty()) << "Alpha Search was checked";
  }
  Write(File("engines.dat"), readable);
}

// A document close to the most it may take is opened, checked, saved and opened again, with the
// bound lowered for the test (ZBPRO_DOCUMENT_MB; the program's own is 800 MB): the check keeps
// what the room left takes, and when the engine found more it keeps no more, says so in the log
// and ends with 1; the saved document is within the bound and the next run opens it. A document
// past the bound opens (opening keeps a margin above a save's bound, so that a file saved before
// the engine database grew opens again): the log says it is past what a save keeps, the save
// refuses, the run ends with 1 and the file is left as it was. Alpha Search answers one page of
// 300 results.
TEST_F(ZBProForeignFilesTest, ADocumentNearItsBoundIsCheckedSavedAndOpensAgain) {
  const UINT kBoundMB = 4;
  const int64_t bound = int64_t{kBoundMB} << 20;
  // The documents are weighed here under the program's own bound, read before the lowered one
  // is set for the program's runs.
  ASSERT_EQ(CZubrinDoc::MaxDocumentMB(), CZubrinDoc::kMaxDocumentMB);
  SetEnvironmentVariableA("ZBPRO_DOCUMENT_MB", std::to_string(kBoundMB).c_str());
  struct Restore {
    ~Restore() { SetEnvironmentVariableA("ZBPRO_DOCUMENT_MB", nullptr); }
  } restore;
  zbtest::FakeScenario many;
  many.rank = 0;
  many.totalResults = 300;
  many.perPage = 300;
  fake_.SetScenario("alpha", many);
  const char kFillerUrl[] = "http://filler.example/a/result/address";

  // A document of one active term on Alpha Search without results, and an inactive term with
  // records of engines the database lacks, which weighs exactly `weight`.
  auto write = [&](const std::string& path, int64_t weight) {
    auto document = [&](int fillers, int tune) {
      largedoc::Case c{"near its bound"};
      // No result is the site, nor a look-alike of it: the engine reads every result.
      c.site = "http://www.a-site-of-its-own.example/";
      c.sets = 2;
      c.set = [&, fillers, tune](CArchive& ar, UINT set) {
        if (set == 0) {
          largedoc::SetRecord(ar, 1, "blue widgets", 1, [](CArchive& out, int) {
            largedoc::EngineRecord(out, "Alpha Search", 0);
          });
          return;
        }
        const int records = (fillers + 9999) / 10000 + 1;
        largedoc::SetRecord(ar, 0, "filler", records, [&](CArchive& out, int i) {
          const int results = i + 1 == records ? 0 : std::min(10000, fillers - i * 10000);
          out << CString(("Filler " + std::to_string(i)).c_str()) << 1 << -1 << 0 << 0 << 0
              << 0 << 0 << static_cast<BYTE>(0)
              << CString(i + 1 == records ? std::string(tune, 't').c_str() : "") << results;
          for (int r = 0; r < results; ++r) out << CString() << r << 0 << r << CString(kFillerUrl) << 0;
        });
      };
      return largedoc::Write(path, c);
    };
    auto weigh = [&]() -> int64_t {
      CZubrinDoc doc;
      return doc.OnOpenDocument(path.c_str()) ? doc.WeighDocument() : -1;
    };
    const int64_t perResult = storedweight::Result(0, sizeof kFillerUrl - 1);
    if (!document(0, 0)) return false;
    const int64_t base = weigh();
    const int fillers = static_cast<int>((weight - base - 64 * 1024) / perResult);
    if (!document(fillers, 0)) return false;
    const int64_t tune = weight - weigh() - storedweight::kTextBytes;
    if (tune < 1 || !document(fillers, static_cast<int>(tune))) return false;
    return weigh() == weight;
  };
  auto alphaResults = [](const CZubrinDoc& doc) {
    CSearchEngine* alpha =
        doc.m_currentSet ? doc.m_currentSet->FindEngine("Alpha Search") : nullptr;
    return alpha ? alpha->GetResultCount() : -1;
  };

  struct Case {
    const char* what;
    int64_t room;    // the bound less the document's weight
    bool allKept;    // the check keeps all 300 results
    const char* refused;  // the document is refused with this text
  } cases[] = {
      {"room for every result", 512 * 1024, true, nullptr},
      // A result takes its record at least: no more than 150 fit.
      {"room for a part", 150 * storedweight::kResultBytes, false, nullptr},
      {"past the bound by a byte", -1, false, "would take more than 4 MB"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string document = File("near.zbp");
    DeleteFileA(File("near.log").c_str());
    ASSERT_TRUE(write(document, bound - c.room));
    const std::string before = Read(document);
    const size_t queriesBefore = fake_.RequestsTo("alpha").size();
    Outcome outcome = Run(document, "/auto");
    EXPECT_TRUE(outcome.ended) << ::testing::PrintToString(outcome);
    EXPECT_FALSE(outcome.sawBox);
    std::string log = Log(document);
    if (c.refused) {
      // Past a save's bound the run stops right after the open: nothing is checked that its
      // save would throw away.
      EXPECT_EQ(outcome.exitCode, 1u);
      EXPECT_NE(log.find(c.refused), std::string::npos) << log;
      EXPECT_NE(log.find("near.zbp was opened, but"), std::string::npos) << log;
      EXPECT_EQ(log.find("was not saved"), std::string::npos) << "no save was tried: " << log;
      EXPECT_NE(log.find("holds more than ZBPro saves; nothing was run"), std::string::npos) << log;
      EXPECT_EQ(fake_.RequestsTo("alpha").size(), queriesBefore) << "no engine was asked";
      EXPECT_TRUE(Read(document) == before) << "the refused document is left as it was";
      continue;
    }
    EXPECT_EQ(log.find("would take more than"), std::string::npos) << log;
    EXPECT_EQ(outcome.exitCode, c.allKept ? 0u : 1u) << log;
    EXPECT_EQ(log.find("Results were left out") != std::string::npos, !c.allKept) << log;
    int kept = 0;
    {
      CZubrinDoc doc;
      ASSERT_TRUE(doc.OnOpenDocument(document.c_str()));
      kept = alphaResults(doc);
      EXPECT_LE(doc.WeighDocument(), bound) << "saved within the bound";
    }
    if (c.allKept)
      EXPECT_EQ(kept, 300);
    else
      EXPECT_TRUE(kept > 0 && kept <= 150) << kept;

    // Opened again, and checked again: the engine's new results take the room its old ones
    // leave, so the document keeps as much as before.
    DeleteFileA(File("near.log").c_str());
    outcome = Run(document, "/auto");
    EXPECT_TRUE(outcome.ended) << ::testing::PrintToString(outcome);
    log = Log(document);
    EXPECT_EQ(log.find("would take more than"), std::string::npos) << log;
    EXPECT_EQ(outcome.exitCode, c.allKept ? 0u : 1u) << log;
    CZubrinDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(document.c_str()));
    EXPECT_EQ(alphaResults(doc), kept);
    EXPECT_LE(doc.WeighDocument(), bound);
  }
}

// A document from elsewhere whose inactive term names the same engine twice opens (each record
// within the most results one may hold), but the engine then holds the results of both, more
// than one record may. The run's save writes nothing that opening would refuse: the log says
// what is too large and what to do, the run ends with 1, and the file stays as it was. The same
// document without the second record is saved as ever.
TEST_F(ZBProForeignFilesTest, ARunDoesNotSaveWhatCouldNotBeOpenedAgain) {
  struct Case {
    const char* what;
    int records;  // of Alpha Search in the inactive term
    const char* refusal;
  } cases[] = {
      {"the engine named twice", 2, "was not saved: one of its engines has 12000 results"},
      {"the engine named once", 1, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    largedoc::Case doc{c.what};
    doc.sets = 2;
    doc.set = [&c](CArchive& ar, UINT set) {
      if (set == 0) {
        largedoc::SetRecord(ar, 1, "blue widgets", 1, [](CArchive& out, int) {
          largedoc::EngineRecord(out, "Alpha Search", 0);
        });
        return;
      }
      largedoc::SetRecord(ar, 0, "kept from elsewhere", c.records, [](CArchive& out, int) {
        largedoc::EngineRecord(out, "Alpha Search", 6000);
      });
    };
    const std::string document = File("twice.zbp");
    DeleteFileA(File("twice.log").c_str());
    ASSERT_TRUE(largedoc::Write(document, doc));
    const std::string before = Read(document);
    Outcome outcome = Run(document, "/auto");
    EXPECT_TRUE(outcome.ended) << ::testing::PrintToString(outcome);
    EXPECT_FALSE(outcome.sawBox);
    const std::string log = Log(document);
    if (c.refusal) {
      EXPECT_EQ(outcome.exitCode, 1u) << log;
      EXPECT_NE(log.find(c.refusal), std::string::npos) << log;
      EXPECT_NE(log.find("remove it, and save again"), std::string::npos) << log;
      EXPECT_TRUE(Read(document) == before) << "the document is left as it was";
      continue;
    }
    EXPECT_EQ(outcome.exitCode, 0u) << log;
    EXPECT_FALSE(Read(document) == before) << "the checked document is saved";
    CZubrinDoc reread;
    EXPECT_TRUE(reread.OnOpenDocument(document.c_str()));
  }
}

// An engines.dat cut exactly at a line end cannot be told from one an update made shorter: the
// file has no count of engines and no end mark. The run goes on (exit 0) and the log names the
// engines the document knows that the file does not define.
TEST_F(ZBProForeignFilesTest, EnginesTheDocumentKnowsButTheFileLacksAreNoted) {
  largedoc::Case c = WithAlpha(largedoc::Case{"an engine no longer defined"});
  c.cacheEntries = 1;  // "Unknown engine 0"
  const std::string document = File("lost.zbp");
  DeleteFileA(File("lost.log").c_str());
  ASSERT_TRUE(largedoc::Write(document, c));
  Outcome outcome = Run(document);
  EXPECT_TRUE(outcome.ended) << ::testing::PrintToString(outcome);
  const std::string log = Log(document);
  EXPECT_EQ(outcome.exitCode, 0u) << log;
  EXPECT_NE(log.find("does not define (1, such as \"Unknown engine 0\")"), std::string::npos)
      << log;
}

// Every text a document brings is weighed as it is read (the bound lowered for the test, which
// opening keeps half as much again of): a small file of huge profile values or engine names is
// refused with the usual words, the log says so and the run ends with 1, not with an allocation
// failure, and the file is left as it was. Within the bound such a document runs, and the log
// line on an engine the database does not define quotes its name cut to a readable length.
TEST_F(ZBProForeignFilesTest, HugeTextsOfADocumentAreWeighed) {
  SetEnvironmentVariableA("ZBPRO_DOCUMENT_MB", "4");
  struct Restore {
    ~Restore() { SetEnvironmentVariableA("ZBPRO_DOCUMENT_MB", nullptr); }
  } restore;
  const std::string mb(1 << 20, 'v');
  struct Row {
    const char* what;
    UINT profile;  // values of 1 MB
    UINT names;    // engine names of 1 MB in the engine cache
    bool refused;
  } rows[] = {
      {"twenty profile values of 1 MB", 20, 0, true},
      {"twenty engine names of 1 MB", 0, 20, true},
      {"two profile values and an engine name of 1 MB", 2, 1, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    largedoc::Case c = WithAlpha(largedoc::Case{row.what});
    c.profileEntries = row.profile;
    c.profileValue = mb;
    c.cacheEntries = row.names;
    c.cacheName = mb;
    const std::string document = File("heavy.zbp");
    DeleteFileA(File("heavy.log").c_str());
    ASSERT_TRUE(largedoc::Write(document, c));
    const std::string before = Read(document);
    const Outcome outcome = Run(document);
    EXPECT_TRUE(outcome.ended) << ::testing::PrintToString(outcome);
    EXPECT_FALSE(outcome.sawBox);
    const std::string log = Log(document);
    if (row.refused) {
      EXPECT_EQ(outcome.exitCode, 1u);
      EXPECT_NE(log.find("would take more than 6 MB"), std::string::npos) << log;
      EXPECT_TRUE(Read(document) == before) << "the refused document is left as it was";
      continue;
    }
    EXPECT_EQ(outcome.exitCode, 0u) << log;
    EXPECT_NE(log.find("does not define (1, such as \"vvvv"), std::string::npos) << log;
    EXPECT_LT(log.size(), 4096u) << "no line quotes a name whole";
  }
}

}  // namespace
