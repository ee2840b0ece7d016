// Each search term holds its own copy of an engine, and so its own record of the submissions
// made in that term. The Results report shows the engine's latest attempt among them, accepted
// or failed, with its answer; the Submittal report's outcome is that same attempt's.
#include <gtest/gtest.h>

#include <string>

#include "engines/db/SearchEngine.h"
#include "foundation/core/Date.h"
#include "reports/commands/EngineReports.h"
#include "reports/tests/ReportFixture.h"

using namespace reporttest;

namespace {

// One term's record of the engine's submissions.
struct Attempt {
  int32_t submitted;  // the last attempt went in
  int32_t lastSubmit;  // the day of the last accepted one
  int32_t lastVisit;   // the day of the last attempt of any outcome
  const char* answer;
};

void Store(CSearchEngine* engine, const Attempt& a) {
  engine->m_submitted = a.submitted;
  engine->m_submitCount = a.lastSubmit ? 1 : 0;
  engine->m_firstSubmitDate = engine->m_lastSubmitDate = a.lastSubmit;
  engine->m_lastVisitDate = a.lastVisit;
  engine->m_responseText = a.answer;
}

// The outcome word of the engine's row in the Submittal report.
std::string SubmittalOutcome(const std::string& page, const std::string& engine) {
  const size_t row = page.find(">" + engine + "</A>");
  if (row == std::string::npos) return "(no row)";
  const size_t accepted = page.find(">Accepted<", row);
  const size_t failed = page.find(">Failed<", row);
  if (accepted == std::string::npos && failed == std::string::npos) return "(no outcome)";
  return accepted < failed ? "Accepted" : "Failed";
}

TEST(LatestAttemptReport, TheResultsReportShowsTheLatestAttemptOfAnyTerm) {
  ScratchRegistry registry;
  const int today = CDate::Today();
  const int august = CDate::DayNumber(8, 14, 2026);
  const int september = CDate::DayNumber(9, 2, 2026);
  const int october = CDate::DayNumber(10, 1, 2026);
  const Attempt acceptedInAugust = {1, august, august, "<p>Thank you for submitting (August)</p>"};
  const Attempt failedToday = {0, 0, today, "<p>The form answered 500 today</p>"};
  struct Case {
    const char* what;
    Attempt first, second;  // the records of the two terms, in the document's order
    const char* shown;      // a text of the Results report's page
    const char* outcome;    // the Submittal report's word
  };
  const Case cases[] = {
      // The latest successful submission is not the latest attempt.
      {"an old success in one term, a failure today in another", acceptedInAugust, failedToday,
       "500 today", "Failed"},
      {"the same, the failure in the first term", failedToday, acceptedInAugust, "500 today",
       "Failed"},
      {"failures in two terms", {0, 0, october, "<p>Refused in October</p>"}, failedToday,
       "500 today", "Failed"},
      // A stop stores nothing: the stopped term keeps its record from before, here a failure
      // whose answer was not kept, and a later term holds the reason.
      {"a stop, then a failure in another term", {0, 0, september, ""}, failedToday, "500 today",
       "Failed"},
      {"a failure, then a success in another term", {0, 0, september, "<p>Refused</p>"},
       {1, october, october, "<p>Thank you (October)</p>"}, "Thank you (October)", "Accepted"},
      // The day is all a record holds. On one day the failure is shown, whose reason the
      // status bar sends the user to; then the copy that kept an answer.
      {"accepted and failed on one day", {1, today, today, "<p>Thank you today</p>"},
       failedToday, "500 today", "Failed"},
      {"failed and accepted on one day", failedToday, {1, today, today, "<p>Thank you today</p>"},
       "500 today", "Failed"},
      {"two failures on one day, one without its answer", failedToday, {0, 0, today, ""},
       "500 today", "Failed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FixtureDocument fixture;
    CSearchEngine* alpha = Engine(fixture.First(), "Alpha");
    Store(alpha, c.first);
    Store(Engine(fixture.Second(), "Alpha"), c.second);
    CEngineReports reports(&fixture.Doc());
    CString path;
    reports.WriteResultsReport(alpha, path);
    ASSERT_FALSE(path.IsEmpty());
    const std::string results = ReadFile(static_cast<LPCSTR>(path));
    EXPECT_NE(results.find(c.shown), std::string::npos) << results;
    reports.WriteSubmittalReport(path);
    ASSERT_FALSE(path.IsEmpty());
    EXPECT_EQ(SubmittalOutcome(ReadFile(static_cast<LPCSTR>(path)), "Alpha"), c.outcome);
  }
}

}  // namespace
