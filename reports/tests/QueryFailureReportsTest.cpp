// An engine whose query in the last run failed, in every report kind and in the CSV file, as
// the menu commands write them and as the end of an automated run does: failed before any
// result page, it is "not checked this time" with why, never "not found", in no count and with
// no rise or fall; ended early, its results are those of the pages read, with why it ended,
// and a site not found in them has no rank. The state is set on the engines as a run leaves it.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/program/NQCommandLineInfo.h"
#include "app/settings/SearchProperties.h"
#include "engines/sets/RankMatcher.h"
#include "reports/commands/EngineReports.h"
#include "reports/commands/ReportCommands.h"
#include "reports/csv/ResultsCsv.h"
#include "reports/tests/ReportFixture.h"

using namespace reporttest;

namespace {

using Record = std::vector<std::string>;

std::string g_opened;
bool KeepOpenedPath(const char* path) {
  g_opened = path;
  return true;
}

CSearchEngine* g_selected = nullptr;
CSearchEngine* SelectedEngine(CZubrinDoc&) {
  return g_selected;
}

// The fields of each line of a CSV file: quoted fields with their quotes doubled, and no line
// end inside a field (the fixture has none).
std::vector<Record> CsvRecords(const std::string& text) {
  std::vector<Record> records;
  Record record;
  std::string field;
  bool quoted = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quoted && c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
      field += '"';
      ++i;
    } else if (c == '"') {
      quoted = !quoted;
    } else if (!quoted && c == ',') {
      record.push_back(field);
      field.clear();
    } else if (!quoted && c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      record.push_back(field);
      field.clear();
      records.push_back(record);
      record.clear();
      ++i;
    } else {
      field += c;
    }
  }
  return records;
}

// The table row after the first `after` in the page that holds `marker`; empty when none.
std::string RowAfter(const std::string& page, const std::string& after, const std::string& marker) {
  size_t from = page.find(after);
  if (from == std::string::npos) return std::string();
  for (size_t at = page.find("<TR", from); at != std::string::npos; at = page.find("<TR", at + 1)) {
    const std::string row = page.substr(at, page.find("</TR>", at) - at);
    if (row.find(marker) != std::string::npos) return row;
  }
  return std::string();
}

class QueryFailureReportsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetReportLog([](const char*) {});
    SetReportOpener(KeepOpenedPath);
    SetSelectedEngineSource(SelectedEngine);
    ResetReportFailures();
  }
  void TearDown() override {
    SetCommandLineInfo(nullptr);
    SetSelectedEngineSource(nullptr);
    SetReportOpener(nullptr);
    SetReportLog(nullptr);
    g_selected = nullptr;
  }

  // The pages and the CSV file as the menu commands write them (each report opened, the CSV
  // exported as the export dialog does), or as the end of an automated run does.
  std::map<std::string, std::string> Write(FixtureDocument& fixture, CSearchEngine* detail,
                                           bool automated) {
    const std::string csv = fixture.Folder().File(automated ? "auto.csv" : "menu.csv");
    std::map<std::string, std::string> out;
    const std::pair<const char*, ReportKind> kinds[] = {
        {"Summary", ReportKind::Summary},         {"Keyword", ReportKind::Keyword},
        {"Competitor", ReportKind::Competitor},   {"KeywordStat", ReportKind::KeywordStat},
        {"URLSummary", ReportKind::UrlSummary},   {"Detail", ReportKind::Detail}};
    if (automated) {
      g_selected = detail;
      SetCommandLineInfo(
          new NQCommandLineInfo(("/auto /r1 /r2 /r3 /r5 /r6 /r7 /csv_to \"" + csv + "\"").c_str()));
      EXPECT_TRUE(RunAutomatedReports(&fixture.Doc()));
      SetCommandLineInfo(nullptr);
      for (const auto& kind : kinds) {
        const std::string name = kind.second == ReportKind::Detail
                                     ? CEngineReports::CleanFileName(CEngineReports::MakeReportFileName(
                                                                         detail->GetName(), "_Detail"))
                                           .GetString()
                                     : std::string(kind.first) + ".htm";
        out[kind.first] = ReadFile(fixture.ReportsFolder() + name);
      }
    } else {
      for (const auto& kind : kinds) {
        g_opened.clear();
        EXPECT_TRUE(RunReportCommand(kind.second, ReportAction::View,
                                     kind.second == ReportKind::Detail ? detail : nullptr,
                                     &fixture.Doc()))
            << kind.first;
        out[kind.first] = ReadFile(g_opened);
      }
      EXPECT_TRUE(ExportResultsCsv(csv.c_str(), true, false, false, &fixture.Doc()));
    }
    out["CSV"] = ReadFile(csv);
    for (const auto& page : out) EXPECT_FALSE(page.second.empty()) << page.first;
    return out;
  }

  ScratchRegistry registry_;
};

// What the last run left on one engine of the first term: Alpha holds the site at rank 2 (up
// from 5); Beta holds no result, or one that is not the site, and a previous rank of 4.
struct Case {
  const char* why;
  bool beta;
  const char* failure;  // m_queryFailure
  bool endedEarly;
  bool unmatchedResult;  // Beta's one result
  bool neverAsked;       // Beta was never asked: what the failed ones are written like
  std::vector<std::string> rowHas, rowLacks;  // its Summary, Keyword and Competitor rows
  std::vector<std::string> detailHas, detailLacks;
  const char* summaryFound;  // the Summary's grading of the first term
  bool counted;              // counted by the statistics
  Record csvRank;            // rank, page, position, matched address
  // What the run did with the earlier record as it settled the engine.
  EarlierRecord settled = EarlierRecord::kNone;
};

const char kSite[] = "http://www.mysite.com/?a=1&amp;b=2";
const char kNotCheckedNote[] = "Not checked this time: 1 engine(s)";

// A statistics page without its notes of engines not checked: each from the line break before
// it to the end of its font.
std::string WithoutNotCheckedNote(std::string page) {
  for (size_t at = page.find(kNotCheckedNote); at != std::string::npos;
       at = page.find(kNotCheckedNote)) {
    const size_t from = page.rfind("<BR", at), to = page.find("</FONT>", at);
    if (from == std::string::npos || to == std::string::npos) break;
    page.erase(from, to + 7 - from);
  }
  return page;
}
const char kFallInk[] = "COLOR=\"#ff0000\"";  // the default colour of a fall

std::vector<Case> Cases() {
  const Record noRank = {"", "", "", ""};
  const Record rank2 = {"2", "1", "2", "http://www.mysite.com/?a=1&b=2"};
  return {
      {"answered", false, "", false, false, false,
       {"2 (+3)", kSite}, {"Not checked", "ended early"},
       {"2 pages searched, 4 results found", "(2 matches)"}, {"Not checked", "ended early"},
       "2 of 3 engines found your site", true, rank2},
      {"failed before any page, the earlier results kept", false, "Connection refused", false,
       false, false,
       {"Not checked this time: Connection refused"}, {"Not found", "(+3)", kSite, ">2<"},
       {"Not checked this time: Connection refused", "kept from an earlier check"},
       {"pages searched", "matches)", "Not found"},
       "1 of 2 engines found your site", false, noRank},
      {"failed before any page, nothing kept", true, "HTTP error 503 <Service> 100%s", false,
       false, false,
       {"Not checked this time: HTTP error 503 &lt;Service&gt; 100%s"},
       {"Not found", "(-4)", kFallInk, ">0<"},
       {"Not checked this time: HTTP error 503 &lt;Service&gt; 100%s"},
       {"earlier check", "pages searched", "<Service>"},
       "2 of 2 engines found your site", false, noRank},
      {"ended early after the site's page", false, "The connection was cut", true, false, false,
       {"2 (+3)", kSite, "The check ended early: The connection was cut"}, {"Not checked"},
       {"2 pages searched, 4 results found",
        "The check ended early: The connection was cut The results below are those of the "
        "pages read before it ended.",
        "(2 matches)"},
       {"Not checked"},
       "2 of 3 engines found your site", true, rank2},
      {"ended early, the site not in the pages read", true, "Timed out", true, true, false,
       {"Not found in the pages read (1 page, 1 result). The check ended early: Timed out"},
       {"(-4)", kFallInk, ">0<", "Not checked"},
       {"1 page searched, 1 result found", "The check ended early: Timed out",
        "Your site was not found in these results."},
       {"Not checked"},
       "2 of 2 engines found your site", false, noRank},
      {"ended early without the site, the earlier results kept", false, "Timed out", true, false,
       false,
       {"Not checked this time, the check ended early before the site was found: Timed out"},
       {"Not found", "(+3)", kSite, ">2<"},
       {"Not checked this time, the check ended early before the site was found: Timed out",
        "kept from an earlier check"},
       {"pages searched", "matches)", "Not found"},
       "1 of 2 engines found your site", false, noRank, EarlierRecord::kKept},
      {"never asked", true, "", false, false, true,
       {"Not checked yet"}, {"Not found", "(-4)", ">0<"},
       {"Not checked yet"}, {"pages searched"},
       "2 of 2 engines found your site", false, noRank},
  };
}

CSearchEngine* EngineOf(FixtureDocument& fixture, const Case& c) {
  return Engine(fixture.First(), c.beta ? FixtureDocument::kBeta : "Alpha");
}

// The engine as the run leaves it.
void Leave(FixtureDocument& fixture, const Case& c) {
  CSearchEngine* engine = EngineOf(fixture, c);
  engine->m_queryFailure = c.failure;
  engine->m_queryEndedEarly = c.endedEarly;
  engine->m_earlierRecord = c.settled;
  if (!c.beta) return;
  engine->m_previousRank = 4;
  if (c.unmatchedResult) AddResult(engine, 0, 0, "<a href=\"http://shop.example/\">Shop</a>", false);
  if (c.neverAsked) {
    engine->m_maxResults = 0;
    engine->m_previousRank = -1;
  }
}

// The engine's rows of the first term in the reports that list engines.
std::map<std::string, std::string> RowsOf(const std::map<std::string, std::string>& pages,
                                          const Case& c) {
  const std::string name = c.beta ? "Beta &lt;i&gt;" : "Alpha<";
  const std::string heading = "SIZE=\"+1\">" + name;  // the engine's heading in the Keyword report
  return {{"Summary", RowAfter(pages.at("Summary"), "blue widgets", name)},
          {"Competitor", RowAfter(pages.at("Competitor"), "blue widgets", name)},
          {"Keyword", RowAfter(pages.at("Keyword"), heading, "blue widgets")}};
}

void ExpectTexts(const std::string& text, const std::vector<std::string>& has,
                 const std::vector<std::string>& lacks) {
  for (const std::string& part : has)
    EXPECT_NE(text.find(part), std::string::npos) << part << " not in\n" << text;
  for (const std::string& part : lacks)
    EXPECT_EQ(text.find(part), std::string::npos) << part << " in\n" << text;
}

TEST_F(QueryFailureReportsTest, EveryReportAndTheCsvTellAFailedQuery) {
  for (const Case& c : Cases()) {
    for (bool automated : {false, true}) {
      SCOPED_TRACE(std::string(c.why) + (automated ? ", automated run" : ", menu commands"));
      FixtureDocument fixture;
      Leave(fixture, c);
      const auto pages = Write(fixture, EngineOf(fixture, c), automated);

      for (const auto& row : RowsOf(pages, c)) {
        SCOPED_TRACE(row.first);
        ASSERT_FALSE(row.second.empty()) << "no row";
        ExpectTexts(row.second, c.rowHas, c.rowLacks);
      }
      {
        SCOPED_TRACE("Detail");
        ExpectTexts(pages.at("Detail"), c.detailHas, c.detailLacks);
      }
      EXPECT_NE(pages.at("Summary").find(c.summaryFound), std::string::npos) << c.summaryFound;

      // The statistics count the engine as an answered query of the same results, or as if it
      // were left out of the check.
      FixtureDocument reference;
      Case answered = c;
      answered.failure = "";
      answered.endedEarly = false;
      Leave(reference, answered);
      if (!c.counted) EngineOf(reference, c)->m_enabled = 0;
      const auto expected = Write(reference, EngineOf(reference, c), automated);
      // Besides, they say how many engines this run did not check.
      const bool told = !c.counted && c.failure[0] != '\0';
      for (const char* kind : {"KeywordStat", "URLSummary"}) {
        std::string page = pages.at(kind);
        EXPECT_EQ(page.find(kNotCheckedNote) != std::string::npos, told) << kind;
        EXPECT_EQ(WithoutNotCheckedNote(page), expected.at(kind)) << kind;
      }

      // Header, then Alpha, Beta, Gamma of the first term.
      const std::vector<Record> records = CsvRecords(pages.at("CSV"));
      ASSERT_GE(records.size(), 4u);
      const Record& line = records[c.beta ? 2 : 1];
      ASSERT_EQ(line.size(), 12u);
      EXPECT_EQ(line[0], c.beta ? FixtureDocument::kBeta : "Alpha");
      EXPECT_EQ((Record{line[2], line[3], line[4], line[11]}), c.csvRank);
    }
  }
}

// With "hide zero rankings" on, an engine that does not list the site leaves the reports that
// list engines, but one whose check of this run failed stays in them: its row tells the failure,
// which hiding would take for a site not listed.
TEST_F(QueryFailureReportsTest, AFailedEngineStaysInTheReportsWithHideZeroRankingsOn) {
  GetSearchProperties().m_nHideZeroRankings = 1;
  std::vector<Case> cases = Cases();
  Case answered = cases.front();
  answered.why = "answered without the site";
  answered.beta = true;
  answered.unmatchedResult = true;
  cases.push_back(answered);
  for (const Case& c : cases) {
    if (!c.beta) continue;  // Alpha lists the site
    SCOPED_TRACE(c.why);
    FixtureDocument fixture;
    Leave(fixture, c);
    const auto pages = Write(fixture, EngineOf(fixture, c), false);
    const bool failed = c.failure[0] != '\0';
    for (const auto& row : RowsOf(pages, c)) {
      SCOPED_TRACE(row.first);
      EXPECT_EQ(!row.second.empty(), failed);
      if (failed) ExpectTexts(row.second, c.rowHas, c.rowLacks);
    }
  }
  GetSearchProperties().m_nHideZeroRankings = 0;
}

}  // namespace
