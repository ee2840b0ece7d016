// ZBPro as a whole process: started with a document, run unattended with "/auto" against the
// fake search engine on 127.0.0.1 (exit code, CSV file with the ranks, report), and the ways an
// unattended run can fail: every one ends the process with a non-zero code and a line in the
// log beside the document, never with a box that nobody would answer.
#include <gtest/gtest.h>
#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/document/ZubrinDoc.h"
#include "engines/db/EngineDataKey.h"
#include "engines/db/EngineServices.h"
#include "engines/sets/EngineSet.h"
#include "engines/sets/RankMatcher.h"
#include "engines/db/SearchEngine.h"
#include "foundation/core/Date.h"
#include "foundation/net/Socklet.h"
#include "framework/app/AppIds.h"
#include "framework/app/MessageBox.h"
#include "framework/core/String.h"
#include "reports/commands/EngineReports.h"
#include "tests/fakeengine/EngineFixtures.h"
#include "tests/fakeengine/FakeSearchEngine.h"
#include "tests/fakeengine/PageTargets.h"
#include "tests/programs/ProgramFiles.h"
#include "tests/servers/SmtpTestServer.h"
#include "tests/support/LongPath.h"
#include "tests/support/ProcessDriver.h"
#include "tests/support/TempFolder.h"

namespace {

using zbtest::ProcessDriver;

const DWORD kStartTimeout = 30000;
const DWORD kRunTimeout = 120000;  // result pages are fetched with the product's own pauses
const char kSite[] = "http://www.zb-testsite.com/";

using zbtest::Exists;
using zbtest::QuietBox;
using zbtest::QuietEngineBox;
using zbtest::Read;
using zbtest::Write;
std::string Quoted(const std::string& path) {
  return "\"" + path + "\"";
}

// The fields of the CSV line of one engine and search term ("" when there is none).
std::vector<std::string> CsvLine(const std::string& csv, const std::string& engine,
                                 const std::string& term) {
  std::istringstream lines(csv);
  std::string line;
  while (std::getline(lines, line)) {
    std::vector<std::string> fields;
    std::string field;
    bool quoted = false;
    for (char ch : line) {
      if (ch == '"')
        quoted = !quoted;
      else if (ch == ',' && !quoted)
        fields.push_back(field), field.clear();
      else if (ch != '\r')
        field += ch;
    }
    fields.push_back(field);
    if (fields.size() > 10 && fields[0] == engine && fields[10] == term) return fields;
  }
  return {};
}

// A program folder of its own: ZBPro, its language module and the engine definitions of the
// fake engine; the documents are made beside it.
class ZBProRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(SockletStartup());
    ASSERT_TRUE(fake_.Start());
    // Runs here never ask a banner server: no address but the loopback is contacted.
    DWORD bannersOff = 0;
    RegSetKeyValueA(HKEY_CURRENT_USER, "Software\\Orvandel Labs, Inc.\\ZBPro\\Properties",
                    "BannersOn", REG_DWORD, &bannersOff, sizeof bannersOff);
    // The windows driven here are the main window's: no tip of the day on top of it.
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
  }
  void TearDown() override {
    SetEngineDataFolder("");
    SetEngineMessageBox(nullptr);
    AfxSetMessageBoxHandler(nullptr);
    SockletCleanup();
  }
  std::string File(const std::string& name) const { return folder_ + "\\" + name; }

  // A document of the site with these terms and only these engines taking part; its reports go
  // to the program folder.
  void MakeDocument(const std::string& path, const std::vector<std::string>& terms,
                    const std::vector<std::string>& engines, bool active = true,
                    const std::function<void(CZubrinDoc&)>& adjust = nullptr) {
    auto doc = std::make_unique<CZubrinDoc>();
    ASSERT_TRUE(doc->OnNewDocument());
    doc->m_siteUrl = kSite;
    doc->m_reportsDir = (folder_ + "\\").c_str();
    doc->m_currentSet = nullptr;
    doc->m_manager.RemoveAll();
    for (const std::string& term : terms) {
      CEngineSet* set = new CEngineSet(&doc->m_database, active ? 1 : 0, term.c_str());
      doc->m_manager.AddSet(set);
      if (!doc->m_currentSet) doc->m_currentSet = set;
    }
    for (const auto& entry : doc->m_currentSet->GetEngines())
      doc->SetEngineEnabledInAllSets(entry.second->m_name, 0);
    for (const std::string& name : engines) doc->SetEngineEnabledInAllSets(name.c_str(), 1);
    if (adjust) adjust(*doc);
    ASSERT_TRUE(doc->OnSaveDocument(path.c_str()));
  }

  // Runs the program to its end, noting any box it shows on the way.
  void RunToEnd(ProcessDriver& program, const std::string& arguments, bool& sawBox) {
    sawBox = false;
    ASSERT_TRUE(program.Start(File("ZBPro.exe"), arguments));
    for (DWORD waited = 0; !program.WaitForExit(200); waited += 200) {
      if (!program.TopWindows("#32770").empty()) {
        sawBox = true;
        break;
      }
      ASSERT_LT(waited, kRunTimeout) << "the program did not end";
    }
  }

  zbtest::FakeSearchEngine fake_;
  zbtest::TempFolder folderHolder_;
  std::string folder_;
};

// The whole unattended road: check, CSV named after the document beside it, a report, save,
// exit code 0. The ranks in the CSV are those the fake engine placed the site at.
TEST_F(ZBProRunTest, AutoWritesCsvAndReportWithTheRanksAndEndsWithZero) {
  zbtest::FakeScenario found;
  found.rank = 3;
  found.totalResults = 20;
  zbtest::FakeScenario absent = found;
  absent.rank = 0;
  // Results no matching rule could take for the site.
  for (int i = 0; i < 8; ++i)
    absent.lookalikes.push_back("http://www.unrelated" + std::to_string(i) + ".example/");
  fake_.SetScenario("alpha", found);
  fake_.SetScenario("beta", absent);
  std::string document = File("shop.zbp");
  MakeDocument(document, {"blue widgets"}, {"Alpha Search", "Beta Seek"});

  ProcessDriver program;
  bool sawBox = false;
  RunToEnd(program, "/auto /csv /r2 " + Quoted(document), sawBox);
  EXPECT_FALSE(sawBox) << "an unattended run showed a box";
  EXPECT_EQ(program.ExitCode(), 0u) << Read(File("shop.log"));
  EXPECT_FALSE(Exists(File("shop.log"))) << Read(File("shop.log"));

  std::string csv = Read(File("shop.csv"));
  ASSERT_FALSE(csv.empty()) << "no CSV file beside the document";
  std::vector<std::string> alpha = CsvLine(csv, "Alpha Search", "blue widgets");
  std::vector<std::string> beta = CsvLine(csv, "Beta Seek", "blue widgets");
  ASSERT_FALSE(alpha.empty()) << csv;
  ASSERT_FALSE(beta.empty()) << csv;
  EXPECT_EQ(alpha[2], "3") << "rank";
  EXPECT_EQ(alpha[3], "1") << "page";
  EXPECT_EQ(alpha[4], "3") << "position";
  EXPECT_EQ(beta[2], "0") << "the site is not among Beta's results";
  EXPECT_FALSE(fake_.RequestsTo("alpha").empty());

  WIN32_FIND_DATAA report;
  HANDLE reports = FindFirstFileA(File("*.htm").c_str(), &report);
  EXPECT_NE(reports, INVALID_HANDLE_VALUE) << "no summary report in the report folder";
  if (reports != INVALID_HANDLE_VALUE) FindClose(reports);
}

// The rank, page and position cells of each engine's row in the Summary report, by search term
// (each term's section starts with its term in bold); the prompt shown for a first place reads
// as rank 1, and a rank with its change ("3 (+2)") as the rank.
using SummaryRows = std::map<std::string, std::map<std::string, std::vector<std::string>>>;
SummaryRows ReadSummary(std::string html, const std::vector<std::string>& terms) {
  SummaryRows out;
  html.erase(std::remove_if(html.begin(), html.end(), [](char ch) { return ch == '\r' || ch == '\n'; }),
             html.end());
  const std::regex row("<TR ALIGN=\"LEFT\"[^>]*>(.*?)</TR>");
  const std::regex cell("<TD[^>]*>(.*?)</TD>");
  const std::regex tag("<[^>]*>");
  for (size_t i = 0; i < terms.size(); ++i) {
    size_t begin = html.find("<B>" + terms[i] + "</B><BR>");
    if (begin == std::string::npos) continue;
    size_t end = i + 1 < terms.size() ? html.find("<B>" + terms[i + 1] + "</B><BR>") : html.size();
    std::string section = html.substr(begin, end == std::string::npos ? end : end - begin);
    for (std::sregex_iterator r(section.begin(), section.end(), row), last; r != last; ++r) {
      std::string cells = (*r)[1];
      std::vector<std::string> texts;
      for (std::sregex_iterator c(cells.begin(), cells.end(), cell); c != last; ++c)
        texts.push_back(std::regex_replace((*c)[1].str(), tag, ""));
      if (texts.size() < 5) continue;
      std::string rank = texts[2].substr(0, texts[2].find(' '));
      if (rank.empty() || rank.find_first_not_of("0123456789") != std::string::npos) rank = "1";
      out[terms[i]][texts[0]] = {rank, texts[3], texts[4]};
    }
  }
  return out;
}

std::string FindReport(const std::string& pattern) {
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA(pattern.c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return std::string();
  FindClose(search);
  return pattern.substr(0, pattern.rfind('\\') + 1) + found.cFileName;
}

// A document of several search terms whose engines place the site differently for each term.
// The walk makes the next term current as soon as it has started a term's last engine, so
// engines end while another term is current. The Summary must show for every term and engine
// the rank, page and position of the CSV, and so must a Summary written later from the saved
// document; both carry the program's version.
TEST_F(ZBProRunTest, SummaryAgreesWithTheCsvOnEveryTermAlsoAfterReopening) {
  const std::vector<std::string> terms = {"blue widgets", "red gadgets", "green gizmos"};
  const struct {
    const char* name;
    const char* path;
    int ranks[3];  // per term; 0 absent
  } engines[] = {
      {"Alpha Search", "alpha", {3, 12, 1}},
      {"Beta Seek", "beta", {14, 0, 2}},
      {"Delta Web", "delta", {1, 5, 0}},
  };
  std::vector<std::string> names;
  for (const auto& engine : engines) {
    zbtest::FakeScenario scenario;
    scenario.rank = 0;
    scenario.totalResults = 15;
    for (int i = 0; i < 8; ++i)
      scenario.lookalikes.push_back("http://www.unrelated" + std::to_string(i) + ".example/");
    for (size_t t = 0; t < terms.size(); ++t) scenario.rankByTerm[terms[t]] = engine.ranks[t];
    fake_.SetScenario(engine.path, scenario);
    names.push_back(engine.name);
  }
  std::string document = File("terms.zbp");
  MakeDocument(document, terms, names);
  // Every result page is read: the run does not stop an engine at the site, which would mark
  // the site's result on the way.
  struct ReadAllPages {
    const char* key = "Software\\Orvandel Labs, Inc.\\ZBPro\\Properties";
    ReadAllPages() {
      DWORD off = 0;
      RegSetKeyValueA(HKEY_CURRENT_USER, key, "StopSearch", REG_DWORD, &off, sizeof off);
    }
    ~ReadAllPages() { RegDeleteKeyValueA(HKEY_CURRENT_USER, key, "StopSearch"); }
  } readAllPages;

  ProcessDriver program;
  bool sawBox = false;
  RunToEnd(program, "/auto /csv /r2 " + Quoted(document), sawBox);
  EXPECT_FALSE(sawBox);
  ASSERT_EQ(program.ExitCode(), 0u) << Read(File("terms.log"));
  std::string csv = Read(File("terms.csv"));
  std::string summaryPath = FindReport(File("Summary*.htm"));
  ASSERT_FALSE(summaryPath.empty()) << "no summary report";
  std::string summary = Read(summaryPath);
  EXPECT_NE(summary.find("ZBPro " ZB_VERSION_TEXT), std::string::npos) << "the program's version";

  // The reports of the saved document, written by this process as the report command would.
  std::string reopened;
  {
    CZubrinDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(document.c_str()));
    ASSERT_TRUE(DeleteFileA(summaryPath.c_str()));
    CString written;
    CEngineReports(&doc).WriteSummaryReport(written);
    reopened = Read(static_cast<LPCSTR>(written));
  }

  SummaryRows run = ReadSummary(summary, terms), later = ReadSummary(reopened, terms);
  for (size_t t = 0; t < terms.size(); ++t) {
    SCOPED_TRACE(terms[t]);
    for (const auto& engine : engines) {
      SCOPED_TRACE(engine.name);
      std::vector<std::string> line = CsvLine(csv, engine.name, terms[t]);
      ASSERT_FALSE(line.empty()) << csv;
      const int rank = engine.ranks[t];
      const std::vector<std::string> expected = {
          std::to_string(rank), std::to_string(rank ? (rank - 1) / 10 + 1 : 0),
          std::to_string(rank ? (rank - 1) % 10 + 1 : 0)};
      EXPECT_EQ(std::vector<std::string>(line.begin() + 2, line.begin() + 5), expected) << "CSV";
      EXPECT_EQ(run[terms[t]][engine.name], expected) << "Summary of the run";
      EXPECT_EQ(later[terms[t]][engine.name], expected) << "Summary of the saved document";
    }
  }
}

// An uncompressed document (its blocks are read raw) of version 9 with an empty cache, site,
// texts and profile, and one search term of set version 3.
std::string LyingTerm() {
  auto word = [](uint32_t value) { return std::string(reinterpret_cast<const char*>(&value), 4); };
  std::string bytes = word(9) + word(0) + word(0) + std::string(1, '\0');  // cache, site
  bytes += std::string(12, '\0') + std::string(7, '\0');  // last run, template, six texts
  for (int i = 0; i < 7; ++i) bytes += word(0);  // profile count, the rules, a word
  return bytes + word(1) + word(3) + word(1) + std::string(1, '\0') + word(0);
}

// A document the run cannot start from: each ends the process at once with a non-zero code and
// the reason in the log beside the document, and shows no box.
TEST_F(ZBProRunTest, AutoWithAnUnusableDocumentFailsWithoutABox) {
  struct Case {
    const char* why;
    const char* name;
    bool exists;
    std::string content;
  };
  const Case cases[] = {
      {"no such document", "missing.zbp", false, ""},
      {"not a document at all", "damaged.zbp", true, "this is not a ZBPro document, just text"},
      // Its first word names a version after ours: the question about an update goes unasked.
      {"written by a newer version", "newer.zbp", true, std::string("\x0c\0\0\0\x03\0\0\0", 8)},
      // A document of no cache, texts or profile whose one term states a version no writer makes.
      {"a term of an unknown version", "lying.zbp", true, LyingTerm()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    std::string document = File(c.name);
    if (c.exists) Write(document, c.content);
    ProcessDriver program;
    bool sawBox = false;
    RunToEnd(program, "/auto /csv " + Quoted(document), sawBox);
    EXPECT_FALSE(sawBox);
    // Exactly 1: a start that fails frees what it made once, so the exit does not crash.
    EXPECT_EQ(program.ExitCode(), 1u);
    std::string log = Read(document.substr(0, document.rfind('.')) + ".log");
    EXPECT_NE(log.find(c.name), std::string::npos) << "the log does not name the document: " << log;
  }
}

// With Submit Automatically on, an unattended run submits in the last term it checks, and the
// fields it looks at are those of that term's engines, whose ticks here differ from the current
// term's. An empty one keeps the submission back: the check runs and is saved, the log names
// the field (as the box of empty fields names it) and the run ends with 1. So does a field the
// document does not hold at all, which an engine newer than the document asks for. A field only
// the current term's engines need keeps nothing back.
TEST_F(ZBProRunTest, AutoSubmissionLooksAtTheFieldsOfTheTermItSubmitsIn) {
  // The site is not listed, nor anything that could pass for it: a submission is due.
  zbtest::FakeScenario absent;
  absent.rank = 0;
  absent.totalResults = 8;  // one page
  for (int i = 0; i < 8; ++i)
    absent.lookalikes.push_back("http://www.unrelated" + std::to_string(i) + ".example/");
  fake_.SetScenario(absent);
  struct Case {
    const char* what;
    const char* first;  // the one engine each term ticks
    const char* last;
    const char* email;
    bool withheld;  // for the empty field
    bool submitted;
    const char* named = "E-mail address";  // in the log, when withheld
    const char* alphaAsks = "";            // more of Alpha Search's form
  };
  const std::string notHeld = "ALPHA_CODE (cannot be filled in on the project's properties)";
  const Case cases[] = {
      {"the last term's engine needs the empty field", "Beta Seek", "Alpha Search", "", true,
       false},
      {"the last term's engine has its fields", "Beta Seek", "Alpha Search",
       "owner@zb-testsite.com", false, true},
      {"only the current term's engine needs the empty field", "Alpha Search", "Beta Seek", "",
       false, false},
      {"the last term's engine needs a field the document does not hold", "Beta Seek",
       "Alpha Search", "owner@zb-testsite.com", true, false, notHeld.c_str(),
       "&code=#ALPHA_CODE#&q=#KEYWORDS#"},
  };
  const std::string engines = zbtest::FixtureForPort("engines.src.dat", fake_.Port());
  const std::string alphaForm = "/alpha/addurl?url=#URL_WITH_PREFIX#&email=#EMAIL#\n";
  ASSERT_NE(engines.find(alphaForm), std::string::npos);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string asked = engines;
    asked.insert(engines.find(alphaForm) + alphaForm.size() - 1, c.alphaAsks);
    Write(File("engines.dat"), asked);
    fake_.ClearRecords();
    std::string document = File("shop.zbp");
    DeleteFileA(File("shop.log").c_str());
    DeleteFileA(File("shop.csv").c_str());
    MakeDocument(document, {"blue widgets", "red gadgets"}, {}, true, [&](CZubrinDoc& doc) {
      doc.m_submitAuto = 1;
      doc.m_profile.SetAt("URL_WITH_PREFIX", kSite);
      doc.m_profile.SetAt("EMAIL", c.email);
      CEngineSet* first = doc.m_currentSet;
      first->FindEngine(c.first)->m_enabled = 1;
      doc.m_manager.GetNextSet(first)->FindEngine(c.last)->m_enabled = 1;
    });
    ProcessDriver program;
    bool sawBox = false;
    RunToEnd(program, "/auto /csv " + Quoted(document), sawBox);
    EXPECT_FALSE(sawBox) << "an unattended run showed a box";
    const std::string log = Read(File("shop.log"));
    EXPECT_EQ(program.ExitCode(), c.withheld ? 1u : 0u) << log;
    if (c.withheld)
      EXPECT_NE(log.find(c.named), std::string::npos) << "the log does not name the field: " << log;
    else
      EXPECT_FALSE(Exists(File("shop.log"))) << log;
    // The check ran and was written whether or not it submitted.
    EXPECT_FALSE(CsvLine(Read(File("shop.csv")), c.last, "red gadgets").empty());
    int added = 0;
    for (const zbtest::FakeSubmission& submission : fake_.Submissions())
      added += submission.engine == "alpha" && submission.step == "add";
    EXPECT_EQ(added, c.submitted ? 1 : 0);
  }
}

// Whichever form a submission sends, an unattended run looks at that form's fields before it
// starts: here the resubmission of a site that went in before, by a form or by mail to an
// address written "MAILTO:" in capitals, whose server and sender are fields too. A field without a value keeps the
// submission back: the log names it as the box of empty fields does, the run ends with 1, and
// nothing went out. Held, the field goes out with its value.
TEST_F(ZBProRunTest, AutoSubmissionWaitsForTheFieldsOfTheFormItSends) {
  zbtest::SmtpTestServer smtp;
  ASSERT_TRUE(smtp.Start());
  zbtest::FakeScenario absent;
  absent.rank = 0;
  absent.totalResults = 8;
  for (int i = 0; i < 8; ++i)
    absent.lookalikes.push_back("http://www.unrelated" + std::to_string(i) + ".example/");
  fake_.SetScenario(absent);
  const std::string engines = zbtest::FixtureForPort("engines.src.dat", fake_.Port());
  const std::string resubmit = "resubmit=http://127.0.0.1:" + std::to_string(fake_.Port()) +
                               "/alpha/addurl?url=#URL_WITH_PREFIX#&email=#EMAIL#&update=1\n";
  ASSERT_NE(engines.find(resubmit), std::string::npos);
  const std::string server = "127.0.0.1:" + std::to_string(smtp.Port());
  const std::string notHeld = "ALPHA_CODE (cannot be filled in on the project's properties)";
  struct Case {
    const char* what;
    bool mail;         // Alpha Search takes the site again by mail to "MAILTO:", else by its form
    const char* code;  // ALPHA_CODE, or null for none held
    const char* smtp;  // the mail server, or null for the test's own
    const char* named;  // in the log; null: submitted
  };
  const Case cases[] = {
      {"the resubmission's field is held", false, "A1", nullptr, nullptr},
      {"the resubmission's field is not held", false, nullptr, nullptr, notHeld.c_str()},
      {"mail in capitals with its server", true, nullptr, nullptr, nullptr},
      {"mail in capitals without its server", true, nullptr, "", "Mail server"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string asked = engines;
    asked.replace(asked.find(resubmit), resubmit.size(),
                  c.mail ? "resubmit=MAILTO:Add@Alpha.Example\n"
                         : resubmit.substr(0, resubmit.size() - 1) + "&code=#ALPHA_CODE#\n");
    Write(File("engines.dat"), asked);
    fake_.ClearRecords();
    const size_t mailsBefore = smtp.Messages().size();
    std::string document = File("shop.zbp");
    DeleteFileA(File("shop.log").c_str());
    MakeDocument(document, {"blue widgets"}, {"Alpha Search"}, true, [&](CZubrinDoc& doc) {
      doc.m_submitAuto = 1;
      doc.m_profile.SetAt("URL_WITH_PREFIX", kSite);
      doc.m_profile.SetAt("EMAIL", "owner@zb-testsite.com");
      doc.m_profile.SetAt("SMTP", c.smtp ? c.smtp : server.c_str());
      if (c.code) doc.m_profile.SetAt("ALPHA_CODE", c.code);
      // Submitted long ago: the next submission is a resubmission, and it is due.
      CSearchEngine* alpha = doc.m_currentSet->FindEngine("Alpha Search");
      alpha->m_firstSubmitDate = alpha->m_lastSubmitDate = CDate::Today() - 400;
    });
    ProcessDriver program;
    bool sawBox = false;
    RunToEnd(program, "/auto /csv " + Quoted(document), sawBox);
    EXPECT_FALSE(sawBox) << "an unattended run showed a box";
    const std::string log = Read(File("shop.log"));
    EXPECT_EQ(program.ExitCode(), c.named ? 1u : 0u) << log;
    if (c.named)
      EXPECT_NE(log.find(c.named), std::string::npos) << "the log does not name the field: " << log;
    std::vector<std::string> codes;
    for (const zbtest::FakeSubmission& submission : fake_.Submissions())
      if (submission.engine == "alpha" && submission.step == "add")
        codes.push_back(submission.fields.Get("code"));
    // The program has ended: a mail it sent is in, and its session over.
    if (!c.named && c.mail) EXPECT_TRUE(smtp.WaitForSessionsEnded(1));
    const size_t mails = smtp.Messages().size() - mailsBefore;
    if (c.named) {
      EXPECT_TRUE(codes.empty());
      EXPECT_EQ(mails, 0u);
    } else if (c.mail) {
      EXPECT_TRUE(codes.empty());
      ASSERT_EQ(mails, 1u);
      EXPECT_EQ(smtp.Messages().back().recipients, (std::vector<std::string>{"add@alpha.example"}));
    } else {
      EXPECT_EQ(codes, (std::vector<std::string>{c.code}));
    }
  }
}

// A document whose one search term is switched off: the check cannot start; no waiting.
TEST_F(ZBProRunTest, AutoWithNothingToCheckFailsWithoutWaiting) {
  std::string document = File("idle.zbp");
  MakeDocument(document, {"blue widgets"}, {"Alpha Search"}, false);
  ProcessDriver program;
  bool sawBox = false;
  RunToEnd(program, "/auto /csv " + Quoted(document), sawBox);
  EXPECT_FALSE(sawBox);
  EXPECT_EQ(program.ExitCode(), 1u);
  EXPECT_NE(Read(File("idle.log")).find("nothing was run"), std::string::npos);
  EXPECT_FALSE(Exists(File("idle.csv")));
}

// The search terms a fake engine was asked for: the "q" of each request, decoded, in order.
std::vector<std::string> AskedTerms(const std::vector<zbtest::HttpRequest>& requests) {
  std::vector<std::string> terms;
  for (const zbtest::HttpRequest& request : requests) {
    const std::string query = "&" + request.Query();
    const size_t at = query.find("&q=");
    if (at == std::string::npos) continue;
    std::string coded = query.substr(at + 3, query.find('&', at + 3) - (at + 3)), term;
    for (size_t i = 0; i < coded.size(); ++i) {
      if (coded[i] == '+')
        term += ' ';
      else if (coded[i] == '%' && i + 2 < coded.size())
        term += static_cast<char>(std::stoi(coded.substr(i + 1, 2), nullptr, 16)), i += 2;
      else
        term += coded[i];
    }
    terms.push_back(term);
  }
  return terms;
}

// A document that holds search terms without a name (none, blanks only; ZBPro keeps none, a
// document made elsewhere may), the first of them current once it opens: the unattended run asks
// the engines only for the terms that have words, says once in its log that the others were
// passed by (no failure: the exit code is 0), and saves every term as it was read.
TEST_F(ZBProRunTest, AutoAsksOnlyForTermsWithWordsAndLogsTheOthersOnce) {
  zbtest::FakeScenario found;
  found.rank = 2;
  found.totalResults = 5;
  fake_.SetScenario(found);
  const std::vector<std::string> terms = {"", "blue widgets", "   ", "red gadgets"};
  std::string document = File("blanks.zbp");
  MakeDocument(document, terms, {"Alpha Search", "Beta Seek"});

  ProcessDriver program;
  bool sawBox = false;
  RunToEnd(program, "/auto /csv " + Quoted(document), sawBox);
  EXPECT_FALSE(sawBox);
  const std::string log = Read(File("blanks.log"));
  EXPECT_EQ(program.ExitCode(), 0u) << log;
  const std::string told = "Search terms without a name were not checked";
  const size_t first = log.find(told);
  EXPECT_NE(first, std::string::npos) << log;
  EXPECT_EQ(log.find(told, first + 1), std::string::npos) << "told more than once: " << log;
  for (const char* engine : {"alpha", "beta"}) {
    SCOPED_TRACE(engine);
    std::vector<std::string> asked = AskedTerms(fake_.RequestsTo(engine));
    ASSERT_FALSE(asked.empty());
    std::sort(asked.begin(), asked.end());
    asked.erase(std::unique(asked.begin(), asked.end()), asked.end());
    EXPECT_EQ(asked, (std::vector<std::string>{"blue widgets", "red gadgets"}));
  }
  std::string csv = Read(File("blanks.csv"));
  EXPECT_FALSE(CsvLine(csv, "Alpha Search", "blue widgets").empty()) << csv;
  EXPECT_FALSE(CsvLine(csv, "Alpha Search", "red gadgets").empty()) << csv;

  CZubrinDoc doc;
  ASSERT_TRUE(doc.OnOpenDocument(document.c_str()));
  std::vector<std::string> saved;
  for (POSITION pos = doc.m_manager.GetHeadPosition(); pos;)
    saved.push_back(doc.m_manager.GetNext(pos)->m_name.GetString());
  EXPECT_EQ(saved, terms);
}

// Checked once with every engine answering, then with engines that give no result page: one that
// answers 503, and all of them on a port nothing listens at. The unattended run writes a line
// for each engine that failed, with its name, its count of search terms and why, ends with 1,
// and the document keeps each failed engine's results and previous rank as they were.
TEST_F(ZBProRunTest, AutoTellsEachEngineThatGaveNoResultPageAndKeepsItsResults) {
  const std::vector<std::string> names = {"Alpha Search", "Beta Seek"};
  struct Case {
    const char* name;
    std::function<void()> arrange;
    std::vector<std::string> failed;  // the engines logged, with their reason
    const char* reason;
  };
  unsigned short closedPort = 0;
  {
    zbtest::HttpTestServer gone;
    ASSERT_TRUE(gone.Start());
    closedPort = gone.Port();
  }
  // Beta's second page breaks off; the site and its look-alikes stand after the first page, so
  // the run asks for the second.
  zbtest::FakeScenario brokenSecond;
  brokenSecond.rank = 25;
  brokenSecond.totalResults = 25;
  brokenSecond.brokenPage = 2;
  const Case cases[] = {
      {"an engine answers 503",
       [this] { fake_.Route("/beta/*", zbtest::HttpResponse::Text("busy", "text/html", 503)); },
       {"Beta Seek"}, "503 Service Unavailable"},
      {"an engine's search redirects to itself",
       [this] { fake_.Route("/beta/*", zbtest::HttpResponse::Redirect("/beta/again")); },
       {"Beta Seek"}, "Too many redirects"},
      {"an engine answers with no content",
       [this] { fake_.Route("/beta/*", zbtest::HttpResponse::Text("", "text/html", 204)); },
       {"Beta Seek"}, "The engine's answer was empty"},
      {"an engine's second page breaks off",
       [this, brokenSecond] {
         fake_.Unroute("/beta/*");
         fake_.SetScenario("beta", brokenSecond);
       },
       {"Beta Seek"}, "Connection failed; its results from before are kept"},
      {"the engines' port is closed",
       [this, closedPort] {
         fake_.Unroute("/beta/*");
         ASSERT_TRUE(zbtest::WriteEngineFixtures(folder_, closedPort, nullptr));
       },
       {"Alpha Search", "Beta Seek"}, "Could not connect"},
  };
  zbtest::FakeScenario found;
  found.rank = 4;
  found.totalResults = 12;
  fake_.SetScenario(found);
  std::string document = File("failed.zbp");
  MakeDocument(document, {"blue widgets", "red gadgets"}, names);
  ProcessDriver first;
  bool sawBox = false;
  RunToEnd(first, "/auto " + Quoted(document), sawBox);
  ASSERT_FALSE(sawBox);
  ASSERT_EQ(first.ExitCode(), 0u) << Read(File("failed.log"));

  // What the document holds of each engine in each term: results, rank and previous rank.
  auto stored = [&] {
    std::vector<std::vector<int>> out;
    CZubrinDoc doc;
    EXPECT_TRUE(doc.OnOpenDocument(document.c_str()));
    for (POSITION pos = doc.m_manager.GetHeadPosition(); pos;) {
      CEngineSet* set = doc.m_manager.GetNext(pos);
      for (const std::string& name : names) {
        CSearchEngine* engine = set->FindEngine(name.c_str());
        out.push_back(engine ? std::vector<int>{engine->GetResultCount(),
                                                GetEngineRank(*engine, kSite),
                                                engine->m_previousRank}
                             : std::vector<int>{});
      }
    }
    return out;
  };
  found.rank = 2;
  fake_.SetScenario(found);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<std::vector<int>> before = stored();
    ASSERT_EQ(before.size(), 4u);
    ASSERT_GT(before[1][0], 0);
    c.arrange();
    if (HasFatalFailure()) return;
    DeleteFileA(File("failed.log").c_str());
    ProcessDriver program;
    RunToEnd(program, "/auto " + Quoted(document), sawBox);
    EXPECT_FALSE(sawBox);
    const std::string log = Read(File("failed.log"));
    EXPECT_EQ(program.ExitCode(), 1u) << log;
    std::vector<std::vector<int>> expected = before;
    const std::vector<std::vector<int>> after = stored();
    for (size_t i = 0; i < names.size(); ++i) {
      SCOPED_TRACE(names[i]);
      const bool failed =
          std::find(c.failed.begin(), c.failed.end(), names[i]) != c.failed.end();
      // One line for the engine, for both its terms, with why.
      std::regex line(names[i] + "[^\n]*2 search term[^\n]*" + c.reason);
      const auto lines = std::distance(std::sregex_iterator(log.begin(), log.end(), line),
                                       std::sregex_iterator());
      EXPECT_EQ(lines, failed ? 1 : 0) << log;
      for (size_t term = 0; term < 2; ++term) {
        const size_t at = term * names.size() + i;
        // The site stands after the page that broke off: the early end found nothing out,
        // and the engine keeps its record as a failed one does.
        if (failed)
          EXPECT_EQ(after[at], before[at]) << "term " << term;
        else
          EXPECT_EQ(after[at][1], 2) << "answered: its new rank";
      }
    }
  }
}

// The numbers of a term's row in the Keyword Statistics report: top rank, first page, moved up,
// moved down, no change, new listings, dropped, listed, not listed.
std::vector<int> KeywordStatRow(const std::string& html, const std::string& term) {
  const size_t at = html.find(term);
  if (at == std::string::npos) return {};
  const std::string row = html.substr(at, html.find("</TR>", at) - at);
  std::vector<int> numbers;
  const std::regex number(">([0-9]+)&nbsp;&nbsp;");
  for (auto it = std::sregex_iterator(row.begin(), row.end(), number); it != std::sregex_iterator();
       ++it)
    numbers.push_back(std::stoi((*it)[1]));
  return numbers;
}

// The site stands at 13, on Beta's second page; that page answers 503. The search ended early
// without the site in the page it read: the unattended run logs it (exit 1), the document keeps
// Beta's earlier record, the CSV leaves its rank empty and Keyword Statistics says one engine was
// not checked. The next good run finds the site where it was: no change, no new listing.
TEST_F(ZBProRunTest, AutoKeepsTheHistoryOfASearchThatEndedEarlyWithoutTheSite) {
  zbtest::FakeScenario alpha, beta;
  alpha.rank = 4;
  beta.rank = 13;
  // Results no matching rule could take for the site.
  for (int i = 0; i < 8; ++i) {
    alpha.lookalikes.push_back("http://www.unrelated" + std::to_string(i) + ".example/");
    beta.lookalikes.push_back(alpha.lookalikes.back());
  }
  fake_.SetScenario("alpha", alpha);
  fake_.SetScenario("beta", beta);
  const std::string document = File("early.zbp");
  MakeDocument(document, {"blue widgets"}, {"Alpha Search", "Beta Seek"});
  auto stored = [&] {
    CZubrinDoc doc;
    EXPECT_TRUE(doc.OnOpenDocument(document.c_str()));
    CSearchEngine* engine = doc.m_currentSet->FindEngine("Beta Seek");
    return std::vector<int>{engine->GetResultCount(), GetEngineRank(*engine, kSite),
                            engine->m_previousRank};
  };
  auto keywordStat = [&] {
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA(File("*KeywordStat*.htm").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return std::string();
    FindClose(search);
    return Read(File(found.cFileName));
  };
  struct Run {
    const char* what;
    bool page2Fails;
    unsigned exitCode;
    std::vector<int> beta;  // rank and previous rank as stored
    const char* csvRank;
    std::vector<int> stat;
  };
  const Run runs[] = {
      {"first run", false, 0, {13, -1}, "13", {0, 1, 0, 0, 0, 2, 0, 2, 0}},
      {"page 2 answers 503", true, 1, {13, -1}, "", {0, 1, 0, 0, 1, 0, 0, 1, 0}},
      {"the next good run", false, 0, {13, 13}, "13", {0, 1, 0, 0, 2, 0, 0, 2, 0}},
  };
  std::string page2;
  std::vector<int> first;
  for (const Run& run : runs) {
    SCOPED_TRACE(run.what);
    if (run.page2Fails) {
      page2 = zbtest::PageTarget(fake_, "beta", 2);
      ASSERT_FALSE(page2.empty());
      fake_.Route(page2, zbtest::HttpResponse::Text("busy", "text/html", 503));
    } else if (!page2.empty()) {
      fake_.Unroute(page2);
    }
    DeleteFileA(File("early.log").c_str());
    ProcessDriver program;
    bool sawBox = false;
    RunToEnd(program, "/auto /csv /r6 " + Quoted(document), sawBox);
    EXPECT_FALSE(sawBox);
    const std::string log = Read(File("early.log"));
    EXPECT_EQ(program.ExitCode(), run.exitCode) << log;
    const std::regex line("Beta Seek ended its search early for 1 search term[^\n]*503 Service "
                          "Unavailable[^\n]*results from before are kept");
    EXPECT_EQ(std::regex_search(log, line), run.page2Fails) << log;
    EXPECT_EQ(log.find("Alpha Search"), std::string::npos) << log;

    std::vector<int> beta = stored();
    ASSERT_EQ(beta.size(), 3u);
    if (first.empty()) first = beta;
    EXPECT_EQ(beta[0], first[0]) << "the results of the first run";
    EXPECT_EQ(std::vector<int>(beta.begin() + 1, beta.end()), run.beta);
    const std::vector<std::string> csv =
        CsvLine(Read(File("early.csv")), "Beta Seek", "blue widgets");
    ASSERT_FALSE(csv.empty());
    EXPECT_EQ(csv[2], run.csvRank);
    const std::string stat = keywordStat();
    EXPECT_EQ(KeywordStatRow(stat, "blue widgets"), run.stat) << stat;
    EXPECT_EQ(stat.find("Not checked this time: 1 engine") != std::string::npos, run.page2Fails);
  }
}

// Without its language module an unattended run logs why and ends; the interactive start's box
// is the programs test's.
TEST_F(ZBProRunTest, AutoWithoutLanguageModuleFailsWithoutABox) {
  std::string document = File("shop.zbp");
  MakeDocument(document, {"blue widgets"}, {"Alpha Search"});
  ASSERT_TRUE(DeleteFileA(File("ZBResENU.dll").c_str()));
  ProcessDriver program;
  bool sawBox = false;
  RunToEnd(program, "/auto /csv " + Quoted(document), sawBox);
  EXPECT_FALSE(sawBox);
  EXPECT_EQ(program.ExitCode(), 1u);
  EXPECT_NE(Read(File("shop.log")).find("language module"), std::string::npos);
}

// Closed while the run goes on: the close waits for the run's end, then the window closes once
// and the process ends; the run did not finish, so no CSV and a non-zero code.
TEST_F(ZBProRunTest, CloseDuringAnAutoRunWaitsForTheRunsEnd) {
  zbtest::FakeScenario many;
  many.rank = 0;
  many.totalResults = 60;
  for (int i = 0; i < 8; ++i)
    many.lookalikes.push_back("http://www.unrelated" + std::to_string(i) + ".example/");
  fake_.SetScenario("alpha", many);
  std::string document = File("long.zbp");
  MakeDocument(document, {"blue widgets"}, {"Alpha Search"});

  ProcessDriver program;
  ASSERT_TRUE(program.Start(File("ZBPro.exe"), "/auto /csv " + Quoted(document)));
  HWND frame = program.WaitForWindow("ZBProMainFrame", kStartTimeout);
  ASSERT_NE(frame, nullptr);
  for (DWORD waited = 0; fake_.RequestsTo("alpha").empty(); waited += 100) {
    ASSERT_LT(waited, kStartTimeout) << "the run did not start";
    Sleep(100);
  }
  DWORD_PTR answer = 0;
  SendMessageTimeoutA(frame, WM_CLOSE, 0, 0, SMTO_ABORTIFHUNG, 5000, &answer);
  EXPECT_TRUE(IsWindow(frame)) << "the window closed while its run was on";
  ASSERT_TRUE(program.WaitForExit(kRunTimeout));
  EXPECT_EQ(program.ExitCode(), 1u);
  EXPECT_FALSE(Exists(File("long.csv")));
  EXPECT_NE(Read(File("long.log")).find("ended before it finished"), std::string::npos);
}

// The file an unattended run holds the results of, beside its document ("" when there is none).
std::string ResultsBeside(const std::string& folder, const std::string& name) {
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA((folder + "\\" + name + " (results of *).zbp").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return std::string();
  FindClose(search);
  return folder + "\\" + found.cFileName;
}

// Another program writes the document while an unattended run is under way (the fake engine
// holds the run's first request until then), or takes it from the run's reach: made read-only, a
// folder put in its place. Every way the file cannot take the run's results ends alike: the file
// stays as the other program left it, the run writes its CSV, saves its results beside it under a
// name of their own, which opens with the run's term, says both names in the log and ends with
// 1. Removed, the run saves its results in it anew and ends with 0: nobody's work is lost by that.
TEST_F(ZBProRunTest, AutoSavesBesideADocumentItCannotWrite) {
  zbtest::FakeScenario found;
  found.rank = 3;
  fake_.SetScenario("alpha", found);
  MakeDocument(File("theirs.zbp"), {"red gadgets"}, {"Alpha Search"});
  const std::string theirs = Read(File("theirs.zbp"));
  const std::string document = File("shop.zbp");
  const std::string changedLog = " was changed by another program during the run, so it was "
                                 "left as that program saved it. The results of this run were "
                                 "saved to ";
  const std::string unwritableLog =
      " could not be written, so it was left as it is. The results of this run were saved to ";
  enum Meddling { kSavedOver, kRemoved, kReadOnly, kFolder };
  const struct {
    const char* why;
    Meddling meddling;
    const char* logged;  // the log's words before the name of the file beside; null: none
  } cases[] = {{"saved over by another program", kSavedOver, changedLog.c_str()},
               {"removed", kRemoved, nullptr},
               {"made read-only", kReadOnly, unwritableLog.c_str()},
               {"a folder put in its place", kFolder, unwritableLog.c_str()}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    for (const char* name : {"shop.log", "shop.csv"}) DeleteFileA(File(name).c_str());
    DeleteFileA(ResultsBeside(folder_, "shop").c_str());
    MakeDocument(document, {"blue widgets"}, {"Alpha Search"});
    const std::string before = Read(document);
    fake_.Hold("alpha");
    ProcessDriver program;
    ASSERT_TRUE(program.Start(File("ZBPro.exe"), "/auto /csv " + Quoted(document)));
    ASSERT_TRUE(fake_.WaitUntilHeld(kRunTimeout)) << "the run never asked the engine";
    switch (c.meddling) {
      case kSavedOver: Write(document, theirs); break;
      case kRemoved: ASSERT_TRUE(DeleteFileA(document.c_str())); break;
      case kReadOnly: ASSERT_TRUE(SetFileAttributesA(document.c_str(), FILE_ATTRIBUTE_READONLY)); break;
      case kFolder:
        ASSERT_TRUE(DeleteFileA(document.c_str()));
        ASSERT_TRUE(CreateDirectoryA(document.c_str(), nullptr));
        break;
    }
    fake_.Release();
    ASSERT_TRUE(program.WaitForExit(kRunTimeout)) << "the program did not end";
    const std::string log = Read(File("shop.log"));
    EXPECT_FALSE(Read(File("shop.csv")).empty()) << "the run did not write its CSV file";
    const std::string beside = ResultsBeside(folder_, "shop");
    const std::string results = c.logged ? beside : document;
    if (!c.logged) {
      EXPECT_EQ(program.ExitCode(), 0u) << log;
      EXPECT_EQ(beside, "");
    } else {
      EXPECT_EQ(program.ExitCode(), 1u);
      ASSERT_NE(beside, "") << "no results beside the document; the log:\n" << log;
      EXPECT_NE(log.find(document + c.logged + beside + "."), std::string::npos) << log;
    }
    switch (c.meddling) {
      case kSavedOver:
        EXPECT_TRUE(Read(document) == theirs) << "the other program's save was replaced";
        break;
      case kReadOnly:
        EXPECT_TRUE(Read(document) == before) << "the read-only document was written";
        EXPECT_TRUE(GetFileAttributesA(document.c_str()) & FILE_ATTRIBUTE_READONLY);
        SetFileAttributesA(document.c_str(), FILE_ATTRIBUTE_NORMAL);
        break;
      case kFolder:
        EXPECT_TRUE(GetFileAttributesA(document.c_str()) & FILE_ATTRIBUTE_DIRECTORY);
        RemoveDirectoryA(document.c_str());
        break;
      default:
        break;
    }
    auto opened = std::make_unique<CZubrinDoc>();
    ASSERT_TRUE(opened->OnOpenDocument(results.c_str())) << results;
    ASSERT_NE(opened->m_currentSet, nullptr);
    EXPECT_STREQ(opened->m_currentSet->GetName().GetString(), "blue widgets");
    // The run's own results: the fake engine's rank, not the document it started from.
    CSearchEngine* alpha = opened->m_currentSet->FindEngine("Alpha Search");
    ASSERT_NE(alpha, nullptr);
    EXPECT_EQ(GetEngineRank(*alpha, kSite), 3) << "the saved document holds no answer of the run";
    DeleteFileA(beside.c_str());
  }
}

// Two ZBPro processes on one file: a window holds the document while an unattended run saves
// its results into it. The window's Save then says that another program changed the file, and
// each answer does what it says: Cancel and No (the Save As box, cancelled) keep the run's
// results; Yes replaces them with the window's document.
TEST_F(ZBProRunTest, AWindowsSaveAsksBeforeReplacingTheResultsOfAnAutoRun) {
  zbtest::FakeScenario found;
  found.rank = 3;
  fake_.SetScenario("alpha", found);
  const std::string document = File("shop.zbp");
  MakeDocument(document, {"blue widgets"}, {"Alpha Search"});
  const std::string before = Read(document);
  ProcessDriver window;
  ASSERT_TRUE(window.Start(File("ZBPro.exe"), Quoted(document)));
  HWND frame = window.WaitForWindow("ZBProMainFrame", kStartTimeout);
  ASSERT_NE(frame, nullptr);
  // The title names the document once it has been read.
  for (DWORD waited = 0; zbtest::WindowText(frame).find("shop.zbp") == std::string::npos;
       waited += 100) {
    ASSERT_LT(waited, kStartTimeout) << "the window did not open the document";
    Sleep(100);
  }
  ProcessDriver run;
  bool sawBox = false;
  RunToEnd(run, "/auto " + Quoted(document), sawBox);
  ASSERT_EQ(run.ExitCode(), 0u) << Read(File("shop.log"));
  const std::string results = Read(document);
  ASSERT_FALSE(results == before) << "the run saved nothing new";

  // The window's dialog that has the given button, once it shows.
  auto waitForDialogWith = [&window](int control) {
    for (DWORD waited = 0; waited < kStartTimeout; waited += 100) {
      for (HWND dialog : window.TopWindows("#32770"))
        if (GetDlgItem(dialog, control)) return dialog;
      Sleep(100);
    }
    return HWND{};
  };
  auto untilGone = [](HWND wnd) {
    for (DWORD waited = 0; IsWindow(wnd) && waited < kStartTimeout; waited += 50) Sleep(50);
    return !IsWindow(wnd);
  };
  const struct {
    const char* answer;
    int button;
    bool replaced;
  } answers[] = {{"Cancel", IDCANCEL, false}, {"No: another name", IDNO, false},
                 {"Yes: replace", IDYES, true}};
  for (const auto& a : answers) {
    SCOPED_TRACE(a.answer);
    PostMessageA(frame, WM_COMMAND, ID_FILE_SAVE, 0);
    HWND box = waitForDialogWith(IDYES);
    ASSERT_NE(box, nullptr) << "no question about the changed file";
    std::string text;
    for (const std::string& child : zbtest::ChildTexts(box)) text += child + "\n";
    EXPECT_NE(text.find(document + " was changed by another program since it was opened or last "
                                   "saved here."),
              std::string::npos)
        << text;
    PostMessageA(box, WM_COMMAND, a.button, 0);
    ASSERT_TRUE(untilGone(box));
    if (a.button == IDNO) {
      // The Save As box, with its field for the name: cancelled, nothing is saved.
      HWND saveAs = waitForDialogWith(IDOK);
      ASSERT_NE(saveAs, nullptr) << "no Save As box";
      PostMessageA(saveAs, WM_COMMAND, IDCANCEL, 0);
      ASSERT_TRUE(untilGone(saveAs));
    }
    // Yes writes the window's document, which never saw the run's results.
    EXPECT_EQ(Read(document) == results, !a.replaced);
  }
  PostMessageA(frame, WM_CLOSE, 0, 0);
  ASSERT_TRUE(window.WaitForExit(kStartTimeout)) << "the close asked something";
  EXPECT_EQ(window.ExitCode(), 0u);
}

// Registry values of the program's settings for one test, taken away afterwards.
struct SettingsForTest {
  const char* key = "Software\\Orvandel Labs, Inc.\\ZBPro\\Properties";
  std::vector<std::string> names;
  void Set(const char* name, DWORD value) {
    RegSetKeyValueA(HKEY_CURRENT_USER, key, name, REG_DWORD, &value, sizeof value);
    names.push_back(name);
  }
  ~SettingsForTest() {
    for (const std::string& name : names) RegDeleteKeyValueA(HKEY_CURRENT_USER, key, name.c_str());
  }
};

// Checked once, then checked again from the window and stopped while the second engine reads
// its pages (engines run one at a time): the first engine has its new rank; the second, cut
// short, and the third, never started, keep what they had. So say the saved document and its
// Summary: no engine is shown dropped.
TEST_F(ZBProRunTest, AStoppedCheckKeepsTheRanksOfTheEnginesItDidNotFinish) {
  struct Engine {
    const char* name;
    const char* path;
    int first, second;  // the site's rank at each check
  } engines[] = {{"Alpha Search", "alpha", 3, 2}, {"Beta Seek", "beta", 22, 22},
                 {"Delta Web", "delta", 14, 14}};
  auto place = [&](bool second) {
    for (const Engine& engine : engines) {
      zbtest::FakeScenario scenario;
      scenario.rank = second ? engine.second : engine.first;
      scenario.totalResults = 30;
      for (int i = 0; i < 8; ++i)
        scenario.lookalikes.push_back("http://www.unrelated" + std::to_string(i) + ".example/");
      fake_.SetScenario(engine.path, scenario);
    }
  };
  place(false);
  std::string document = File("stopped.zbp");
  MakeDocument(document, {"blue widgets"}, {"Alpha Search", "Beta Seek", "Delta Web"});
  ProcessDriver first;
  bool sawBox = false;
  RunToEnd(first, "/auto " + Quoted(document), sawBox);
  ASSERT_FALSE(sawBox);
  ASSERT_EQ(first.ExitCode(), 0u) << Read(File("stopped.log"));

  place(true);
  fake_.ClearRecords();
  SettingsForTest settings;
  settings.Set("MaxThreads", 1);
  settings.Set("ConnectionManagement", 0);
  ProcessDriver program;
  ASSERT_TRUE(program.Start(File("ZBPro.exe"), Quoted(document)));
  HWND frame = program.WaitForWindow("ZBProMainFrame", kStartTimeout);
  ASSERT_NE(frame, nullptr);
  PostMessageA(frame, WM_COMMAND, 32883, 0);  // Check All Search Terms
  // Beta reads three pages with the program's pauses between them: the stop comes while it does.
  for (DWORD waited = 0; fake_.RequestsTo("beta").empty(); waited += 50) {
    ASSERT_LT(waited, kRunTimeout) << "the second engine was never asked";
    Sleep(50);
  }
  PostMessageA(frame, WM_COMMAND, 32885, 0);  // Stop
  // Closed as a user would: the close waits for the stopped run, then asks to save; yes.
  PostMessageA(frame, WM_CLOSE, 0, 0);
  HWND box = nullptr;
  for (DWORD waited = 0; !box; waited += 100) {
    ASSERT_LT(waited, kRunTimeout) << "no question to save the document";
    std::vector<HWND> boxes = program.TopWindows("#32770");
    if (!boxes.empty()) box = boxes.front();
    else Sleep(100);
  }
  PostMessageA(box, WM_COMMAND, IDYES, 0);
  ASSERT_TRUE(program.WaitForExit(kRunTimeout));
  EXPECT_TRUE(fake_.RequestsTo("delta").empty()) << "the stop came after the third engine began";

  CZubrinDoc doc;
  ASSERT_TRUE(doc.OnOpenDocument(document.c_str()));
  struct Kept {
    int rank, previous;
  } expected[] = {{2, 3}, {22, -1}, {14, -1}};
  for (size_t i = 0; i < std::size(engines); ++i) {
    SCOPED_TRACE(engines[i].name);
    CSearchEngine* engine = doc.m_currentSet->FindEngine(engines[i].name);
    ASSERT_NE(engine, nullptr);
    EXPECT_EQ(GetEngineRank(*engine, kSite), expected[i].rank);
    EXPECT_EQ(engine->m_previousRank, expected[i].previous);
  }
  CString written;
  CEngineReports(&doc).WriteSummaryReport(written);
  std::string summary = Read(static_cast<LPCSTR>(written));
  SummaryRows rows = ReadSummary(summary, {"blue widgets"});
  EXPECT_EQ(rows["blue widgets"]["Beta Seek"], (std::vector<std::string>{"22", "3", "2"}));
  EXPECT_EQ(rows["blue widgets"]["Delta Web"], (std::vector<std::string>{"14", "2", "4"}));
  EXPECT_EQ(summary.find("(-"), std::string::npos) << "an engine is shown dropped";
}

// One letter changed in Alpha Search's "genfirst" line of the encoded engines.dat: the window
// says so at start-up, in a box that names the file, the line and what to do; Check All (F5),
// Check Selected and Submit are each refused by a box that names them again. No engine is
// asked, and the document, never changed, closes without a question with its ranks as stored:
// checked on that file they used to show as dropped, "0 (-8)".
TEST_F(ZBProRunTest, ADamagedEngineFileIsToldAtStartUpAndNoCheckOrSubmissionRuns) {
  const std::string key = BuildEngineDataKey().c_str();
  ASSERT_TRUE(zbtest::WriteEngineFixtures(folder_, fake_.Port(), key.c_str()));
  zbtest::FakeScenario found;
  found.rank = 8;
  fake_.SetScenario("alpha", found);
  const std::string document = File("damaged.zbp");
  MakeDocument(document, {"blue widgets"}, {"Alpha Search"});
  ProcessDriver first;
  bool sawBox = false;
  RunToEnd(first, "/auto " + Quoted(document), sawBox);
  ASSERT_FALSE(sawBox);
  ASSERT_EQ(first.ExitCode(), 0u) << Read(File("damaged.log"));
  const std::string stored = Read(document);

  const std::string readable = zbtest::FixtureForPort("engines.src.dat", fake_.Port());
  const size_t genfirst = readable.find("\ngenfirst=", readable.find("[Alpha Search]"));
  ASSERT_NE(genfirst, std::string::npos);
  const int lineNumber = static_cast<int>(std::count(readable.begin(),
                                                     readable.begin() + genfirst + 1, '\n')) + 1;
  std::string engines = Read(File("engines.dat"));
  size_t at = 0;
  for (int i = 1; i < lineNumber; ++i) at = engines.find('\n', at) + 1;
  engines[at + 5] = engines[at + 5] == 'A' ? 'B' : 'A';
  Write(File("engines.dat"), engines);
  fake_.ClearRecords();

  const std::string line = "line " + std::to_string(lineNumber) + " ";
  // The texts of the program's message box (the splash screen is a dialog too, without an OK
  // button), once it shows; the box is then answered.
  auto answerBox = [](ProcessDriver& program) {
    HWND box = nullptr;
    for (DWORD waited = 0; !box && waited < kStartTimeout; waited += 100) {
      for (HWND dialog : program.TopWindows("#32770"))
        if (GetDlgItem(dialog, IDOK)) box = dialog;
      if (!box) Sleep(100);
    }
    std::string text;
    if (!box) return text;
    for (const std::string& child : zbtest::ChildTexts(box)) text += child + "\n";
    PostMessageA(box, WM_COMMAND, IDOK, 0);
    for (int i = 0; i < 100 && IsWindow(box); ++i) Sleep(50);
    return text;
  };
  ProcessDriver program;
  ASSERT_TRUE(program.Start(File("ZBPro.exe"), Quoted(document)));
  HWND frame = program.WaitForWindow("ZBProMainFrame", kStartTimeout);
  ASSERT_NE(frame, nullptr);
  const std::string atStart = answerBox(program);
  for (const std::string& says :
       {File("engines.dat"), line, std::string("(Tools, Check for Updates)")})
    EXPECT_NE(atStart.find(says), std::string::npos) << says << " not in\n" << atStart;

  struct Command {
    const char* what;
    WPARAM id;
  } commands[] = {{"Check All (F5)", 32883}, {"Check Selected", 32884}, {"Submit", 32887}};
  for (const Command& command : commands) {
    SCOPED_TRACE(command.what);
    PostMessageA(frame, WM_COMMAND, command.id, 0);
    const std::string refused = answerBox(program);
    for (const std::string& says : {std::string("Nothing was checked or submitted"), line})
      EXPECT_NE(refused.find(says), std::string::npos) << says << " not in\n" << refused;
  }
  PostMessageA(frame, WM_CLOSE, 0, 0);
  ASSERT_TRUE(program.WaitForExit(kStartTimeout)) << "the close asked something";
  EXPECT_EQ(program.ExitCode(), 0u);
  EXPECT_TRUE(fake_.RequestsTo("alpha").empty());
  EXPECT_TRUE(Read(document) == stored) << "the document was changed";
}

// Started with a document by the shell: its window names it and closes with 0.
TEST_F(ZBProRunTest, StartsWithADocumentAndEndsWithZero) {
  std::string document = File("shop.zbp");
  MakeDocument(document, {"blue widgets"}, {"Alpha Search"});
  ProcessDriver program;
  ASSERT_TRUE(program.Start(File("ZBPro.exe"), Quoted(document)));
  HWND frame = program.WaitForWindow("ZBProMainFrame", kStartTimeout);
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(zbtest::WindowText(frame), "ZBPro - shop.zbp");
  PostMessageA(frame, WM_CLOSE, 0, 0);
  ASSERT_TRUE(program.WaitForExit(kStartTimeout));
  EXPECT_EQ(program.ExitCode(), 0u);
}

// The program's box whose texts (joined by line ends into texts) the test takes; null when none
// came in time. The splash screen is a dialog too: the box is found by what it says.
HWND WaitForBoxSaying(const ProcessDriver& program,
                      const std::function<bool(const std::string&)>& says, std::string& texts) {
  for (DWORD waited = 0; waited < kStartTimeout; waited += 100) {
    for (HWND dialog : program.TopWindows("#32770")) {
      texts.clear();
      for (const std::string& text : zbtest::ChildTexts(dialog)) texts += text + "\n";
      if (says(texts)) return dialog;
    }
    Sleep(100);
  }
  return nullptr;
}

// A document named on the command line that cannot be read, told as the user meets it: a user
// who starts the program with it gets a box that names it and says why, and the program ends;
// an unattended run shows no box and writes the same to its log (the program's own, when no log
// can be written beside such a document). A path longer than the file functions take says so;
// a folder says that it is a folder (the system's word, "access denied", sent users looking for
// permissions).
TEST_F(ZBProRunTest, ADocumentThatCannotBeReadIsToldWhyOnTheCommandLine) {
  const std::string shortPath = File("shop.zbp");
  MakeDocument(shortPath, {"blue widgets"}, {"Alpha Search"});
  zbtest::LongPath tooLong(folder_ + "\\", 349, "shop.zbp", Read(shortPath));
  ASSERT_TRUE(tooLong.Exists());
  const std::string folder = File("folder.zbp");
  ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr));
  struct Case {
    const char* why;
    std::string path;
    std::string says;
    std::string log;
  } cases[] = {
      {"a path too long", tooLong.Path(), "too long (349 characters", File("ZBPro.log")},
      {"a folder", folder, folder + " is a folder, not a file.", File("folder.log")},
  };
  for (const Case& c : cases) {
    auto saysWhy = [&](const std::string& text) {
      return text.find(c.says) != std::string::npos && text.find(c.path) != std::string::npos &&
             text.find("denied") == std::string::npos;
    };
    {
      SCOPED_TRACE(std::string(c.why) + ", started by the user");
      ProcessDriver program;
      ASSERT_TRUE(program.Start(File("ZBPro.exe"), Quoted(c.path)));
      std::string texts;
      HWND box = WaitForBoxSaying(program, saysWhy, texts);
      ASSERT_NE(box, nullptr) << "no message that says why: " << texts;
      PostMessageA(box, WM_COMMAND, IDOK, 0);
      ASSERT_TRUE(program.WaitForExit(kStartTimeout)) << "the program goes on without a document";
    }
    {
      SCOPED_TRACE(std::string(c.why) + ", an unattended run");
      DeleteFileA(c.log.c_str());
      ProcessDriver program;
      bool sawBox = false;
      RunToEnd(program, "/auto /csv " + Quoted(c.path), sawBox);
      EXPECT_FALSE(sawBox);
      EXPECT_EQ(program.ExitCode(), 1u);
      const std::string log = Read(c.log);
      EXPECT_TRUE(saysWhy(log)) << log;
    }
  }
}

// toolmenu.dat with one tool, as the program writes it: the count, the class record, the wait
// flag, menu text, command, arguments, initial folder (each below 255 bytes) and show mode.
std::string ToolsFileOf(const std::string& menuText, const std::string& command,
                        const std::string& arguments) {
  auto le32 = [](DWORD v) { return std::string(reinterpret_cast<const char*>(&v), 4); };
  auto text = [](const std::string& s) { return std::string(1, static_cast<char>(s.size())) + s; };
  return std::string("\x01\x00\xFF\xFF\x01\x00\x0B\x00", 8) + "CWgUserTool" + le32(1) +
         text(menuText) + text(command) + text(arguments) + text("") + le32(SW_SHOWNORMAL);
}

// A user tool whose program is missing, run from the Tools menu: the box names the tool, says
// that its program was not found, and shows the command as the tool holds it.
TEST_F(ZBProRunTest, AUserToolThatCannotStartIsToldByNameWithItsCommandAndWhy) {
  const std::string program = File("gone\\editor.exe");
  Write(File("toolmenu.dat"), ToolsFileOf("&Site Editor", "\"" + program + "\"", "/page 1"));
  const std::string document = File("shop.zbp");
  MakeDocument(document, {"blue widgets"}, {"Alpha Search"});
  ProcessDriver zbpro;
  ASSERT_TRUE(zbpro.Start(File("ZBPro.exe"), Quoted(document)));
  HWND frame = zbpro.WaitForWindow("ZBProMainFrame", kStartTimeout);
  ASSERT_NE(frame, nullptr);
  PostMessageA(frame, WM_COMMAND, 43044 /* the first user tool */, 0);
  std::string texts;
  auto saysNotStarted = [](const std::string& text) {
    return text.find("could not be started") != std::string::npos;
  };
  HWND box = WaitForBoxSaying(zbpro, saysNotStarted, texts);
  ASSERT_NE(box, nullptr) << texts;
  EXPECT_NE(texts.find("The tool \"Site Editor\" could not be started: its program " + program +
                       " was not found.\n\nCommand: \"" + program + "\" /page 1"),
            std::string::npos)
      << texts;
  PostMessageA(box, WM_COMMAND, IDOK, 0);
  for (int i = 0; i < 100 && IsWindow(box); ++i) Sleep(50);
  PostMessageA(frame, WM_CLOSE, 0, 0);
  ASSERT_TRUE(zbpro.WaitForExit(kStartTimeout));
  EXPECT_EQ(zbpro.ExitCode(), 0u);
}

// An unattended run started in the document's folder with the document's bare name works on
// that file, and does not save over it when it is read-only: the run ends with 1, the log names
// the file in full and says it is read-only, and the file keeps its content and its mode. The
// run's own work (the CSV beside the document) is done all the same.
TEST_F(ZBProRunTest, AutoByARelativeNameKeepsAReadOnlyDocumentAndSaysSo) {
  const std::string document = File("shop.zbp");
  MakeDocument(document, {"blue widgets"}, {"Alpha Search"});
  const std::string before = Read(document);
  ASSERT_TRUE(SetFileAttributesA(document.c_str(), FILE_ATTRIBUTE_READONLY));
  char previous[MAX_PATH] = {};
  GetCurrentDirectoryA(sizeof previous, previous);
  ASSERT_TRUE(SetCurrentDirectoryA(folder_.c_str()));  // the program starts in it
  ProcessDriver program;
  bool sawBox = false;
  RunToEnd(program, "/auto /csv shop.zbp", sawBox);
  SetCurrentDirectoryA(previous);
  EXPECT_FALSE(sawBox);
  EXPECT_EQ(program.ExitCode(), 1u);
  const std::string log = Read(File("shop.log"));
  EXPECT_NE(log.find(document + " could not be saved: it is read-only."), std::string::npos)
      << log;
  EXPECT_TRUE(Read(document) == before) << "the document was written";
  EXPECT_TRUE(GetFileAttributesA(document.c_str()) & FILE_ATTRIBUTE_READONLY)
      << "the document's mode was dropped";
  EXPECT_FALSE(Read(File("shop.csv")).empty()) << "the run did not write its CSV file";
}

// What the main window of a running ZBPro shows in its bars: the state of every toolbar button
// (by command) and the text of every status-bar pane. The controls keep them in their process,
// so they are read through a buffer placed there.
struct BarStates {
  std::vector<std::pair<int, BYTE>> buttons;  // command, enabled and checked bits
  std::vector<std::string> panes;
  bool operator==(const BarStates& o) const { return buttons == o.buttons && panes == o.panes; }
};
std::ostream& operator<<(std::ostream& os, const BarStates& s) {
  for (const auto& b : s.buttons) os << b.first << ":" << int(b.second) << " ";
  for (const std::string& p : s.panes) os << "[" << p << "]";
  return os;
}

class RemoteBuffer {
 public:
  RemoteBuffer(HANDLE process, SIZE_T size)
      : process_(process), size_(size),
        at_(VirtualAllocEx(process, nullptr, size, MEM_COMMIT, PAGE_READWRITE)) {}
  ~RemoteBuffer() {
    if (at_) VirtualFreeEx(process_, at_, 0, MEM_RELEASE);
  }
  LPARAM Address() const { return reinterpret_cast<LPARAM>(at_); }
  std::string Read() const {
    std::string bytes(size_, '\0');
    SIZE_T got = 0;
    if (!at_ || !ReadProcessMemory(process_, at_, bytes.data(), size_, &got)) return {};
    bytes.resize(got);
    return bytes;
  }

 private:
  HANDLE process_;
  SIZE_T size_;
  void* at_;
};

void CollectBars(HWND parent, std::vector<HWND>& toolbars, HWND& status) {
  for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    const std::string cls = zbtest::ClassName(child);
    // The menu bar is a toolbar too; its buttons are the menus' titles.
    if (cls == TOOLBARCLASSNAMEA && GetDlgCtrlID(child) != 59398) toolbars.push_back(child);
    if (cls == STATUSCLASSNAMEA) status = child;
    CollectBars(child, toolbars, status);
  }
}

BarStates ReadBarStates(HANDLE process, HWND frame) {
  BarStates states;
  std::vector<HWND> toolbars;
  HWND status = nullptr;
  CollectBars(frame, toolbars, status);
  RemoteBuffer buffer(process, 1024);
  for (HWND bar : toolbars) {
    const int count = static_cast<int>(SendMessageA(bar, TB_BUTTONCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
      if (!SendMessageA(bar, TB_GETBUTTON, i, buffer.Address())) continue;
      TBBUTTON button = {};
      const std::string bytes = buffer.Read();
      if (bytes.size() < sizeof button) continue;
      bytes.copy(reinterpret_cast<char*>(&button), sizeof button);
      if (button.fsStyle & TBSTYLE_SEP) continue;
      states.buttons.emplace_back(button.idCommand,
                                  button.fsState & (TBSTATE_ENABLED | TBSTATE_CHECKED));
    }
  }
  const int parts = status ? static_cast<int>(SendMessageA(status, SB_GETPARTS, 0, 0)) : 0;
  for (int i = 0; i < parts; ++i) {
    SendMessageA(status, SB_GETTEXTA, i, buffer.Address());
    states.panes.push_back(buffer.Read().c_str());
  }
  return states;
}

// The tip of the day at start-up stands over a window that already shows the document: the
// toolbars' buttons and the status bar's counters are as they stay once the tip is closed, not
// the states the bars were made with (every button on, no engine counted).
TEST_F(ZBProRunTest, TheTipAtStartUpStandsOverTheDocumentsOwnStates) {
  const std::string document = File("tip.zbp");
  MakeDocument(document, {"blue widgets", "red widgets"}, {"Alpha Search", "Beta Seek"});
  int engines = 0;
  {
    CZubrinDoc opened;
    ASSERT_TRUE(opened.OnOpenDocument(document.c_str()));
    engines = opened.m_currentSet->GetEngineCount();
  }
  ASSERT_GT(engines, 0);
  struct TipAtStartUp {
    TipAtStartUp() { Set(0); }
    ~TipAtStartUp() { Set(1); }
    static void Set(DWORD off) {
      RegSetKeyValueA(HKEY_CURRENT_USER, "Software\\Orvandel Labs, Inc.\\ZBPro\\Tip", "StartUp",
                      REG_DWORD, &off, sizeof off);
    }
  } tipShown;
  ProcessDriver program;
  ASSERT_TRUE(program.Start(File("ZBPro.exe"), Quoted(document)));
  HWND frame = program.WaitForWindow("ZBProMainFrame", kStartTimeout);
  ASSERT_NE(frame, nullptr);
  HWND tip = nullptr;
  for (DWORD waited = 0; !tip; waited += 100) {
    ASSERT_LT(waited, kStartTimeout) << "no tip of the day";
    for (HWND box : program.TopWindows("#32770"))
      if (zbtest::WindowText(box) == "Tip of the Day") tip = box;
    if (!tip) Sleep(100);
  }
  const BarStates shown = ReadBarStates(program.Handle(), frame);

  ASSERT_GE(shown.panes.size(), 3u);
  EXPECT_EQ(shown.panes[1], "Engines: " + std::to_string(engines)) << shown;
  auto buttonState = [&shown](int command) {
    for (const auto& b : shown.buttons)
      if (b.first == command) return static_cast<int>(b.second);
    return -1;
  };
  EXPECT_EQ(buttonState(32885) & TBSTATE_ENABLED, 0) << "Stop is on without a run: " << shown;
  EXPECT_NE(buttonState(32883) & TBSTATE_ENABLED, 0) << "Check All is off: " << shown;

  // Closed as it leaves the start-up choice alone; the window's idle time then changes nothing.
  PostMessageA(tip, WM_COMMAND, IDCANCEL, 0);
  for (DWORD waited = 0; IsWindow(tip); waited += 100) {
    ASSERT_LT(waited, kStartTimeout) << "the tip did not close";
    Sleep(100);
  }
  BarStates after = ReadBarStates(program.Handle(), frame);
  for (DWORD waited = 0; !(after == shown) && waited < 5000; waited += 100) {
    Sleep(100);
    after = ReadBarStates(program.Handle(), frame);
  }
  EXPECT_EQ(after, shown);
  PostMessageA(frame, WM_CLOSE, 0, 0);
  ASSERT_TRUE(program.WaitForExit(kStartTimeout));
}

}  // namespace
