// The writers of the reports over the whole document: Summary, Keyword, KeywordStat, URL
// Summary, Competitor and Submittal; and the submission counts of the engine cache.
#include <memory>

#include "app/settings/SearchProperties.h"
#include "app/document/ZubrinDoc.h"
#include "engines/db/EngineList.h"
#include "engines/db/EngineServices.h"
#include "engines/sets/EngineSet.h"
#include "engines/sets/RankMatcher.h"
#include "engines/db/SearchEngine.h"
#include "foundation/html/HtmlDocument.h"
#include "foundation/html/HtmlTags.h"
#include "reports/commands/EngineReports.h"
#include "reports/commands/EngineRows.h"
#include "reports/kinds/KeywordReport.h"
#include "reports/html/ReportPage.h"
#include "reports/commands/ReportMatching.h"
#include "reports/kinds/StatReports.h"
#include "reports/kinds/SubmittalReport.h"
#include "reports/kinds/SummaryReport.h"
#include "resources/resource.h"

namespace {

// Collects the document's engine sets in the manager's order and skips null entries. A null
// document gives an empty list, so each writer below then puts no rows on its page.
std::vector<CEngineSet*> AllSets(const CZubrinDoc* document) {
  std::vector<CEngineSet*> sets;
  if (!document) return sets;
  for (POSITION pos = document->m_manager.GetHeadPosition(); pos;)
    if (CEngineSet* set = document->m_manager.GetNext(pos)) sets.push_back(set);
  return sets;
}

CLibString SetName(const CEngineSet& set) {
  return set.GetName().GetString();
}

}  // namespace

// Builds a separate CSummaryReport for each engine set inside the fill callback, so each set's
// part is drained onto the page before the next one is made. Only the first set gets the user
// header, only the last set gets the user footer, and a rule plus an empty tag sit between
// neighbouring sets. For example, with three sets, set 0 carries the header, set 2 carries the
// footer, and two separators are put.
CString CEngineReports::WriteSummaryReport(CString& path) {
  path.Empty();
  const CSearchProperties& settings = GetSearchProperties();
  std::vector<CEngineSet*> sets = AllSets(m_document);
  // One set's report at a time: made, printed and gone before the next.
  auto fill = [&](CReportPage& page) {
    std::vector<CSearchEngine*> engines;
    for (size_t k = 0; k < sets.size(); ++k) {
      const bool last = k + 1 == sets.size();
      CSummaryReport report(m_programInfo);
      PrepareReport(report);
      report.SetSearchTerm(SetName(*sets[k]));
      report.m_prompt = settings.m_strZubrinPrompt.GetString();
      report.m_showTitle = settings.m_nShowTitle;
      // Later sets are given an empty header explicitly, so the header text appears once at the
      // top of the page.
      if (k == 0) {
        if (settings.m_nUseHeader) report.SetUserHeader(settings.m_strHeaderText.GetString());
      } else {
        report.SetUserHeader(CLibString());
      }
      ListedEngines(*sets[k], settings.m_nHideZeroRankings != 0, engines);
      for (CSearchEngine* engine : engines) report.AddEngine(engine);
      if (!last) report.SetUserFooter(CLibString());
      else if (settings.m_nUseFooter) report.SetUserFooter(settings.m_strFooterText.GetString());
      // The report is a loop local, so its output must be drained here, while it still exists.
      page.Drain(report.Finish());
      if (!last) {
        page.Put(CHtmlRule());
        page.Put(CHtmlTagElement());
      }
    }
  };
  return WritePageAsItGoes(LoadResourceString(IDS_REPORT_SUMMARY_PAGE),
                           MakeReportFileName("Summary", ""), path, fill);
}

// Engine-list order is the outer loop and sets are the inner loop, so one engine's rows for every
// set come together. With engines A, B and sets s1, s2, the order is A/s1, A/s2, B/s1, B/s2. The
// engine must exist in the set and be enabled to get a row.
CString CEngineReports::WriteKeywordReport(CString& path) {
  path.Empty();
  const CSearchProperties& settings = GetSearchProperties();
  CKeywordReport report(m_programInfo);
  PrepareReport(report);
  SetHeaderAndFooter(report);
  report.m_label = settings.m_strZubrinPrompt.GetString();
  report.m_removeLogos = settings.m_nRemoveLogos;
  report.m_showTitle = settings.m_nShowTitle;
  std::vector<CEngineSet*> sets = AllSets(m_document);
  const CLibString site = SiteUrl();
  if (m_document) {
    for (const CLibString& name : GetEngineRowNames(*m_document)) {
      for (CEngineSet* set : sets) {
        CSearchEngine* engine = set->FindEngine(name);
        if (!engine || !engine->m_enabled) continue;
        if (settings.m_nHideZeroRankings && HiddenAsZeroRank(*engine, site)) continue;
        report.AddEngine(engine, SetName(*set));
      }
    }
  }
  return WritePageAsItGoes(LoadResourceString(IDS_REPORT_KEYWORD_PAGE),
                           MakeReportFileName("Keyword", ""), path,
                           [&](CReportPage& page) { page.Drain(report.Finish()); });
}

// Unlike the Keyword report, sets are the outer loop here and each set's engines follow in list
// order. Before an engine is added, its flagged results get their matched addresses back, so a
// reopened document shows the addresses its run found.
CString CEngineReports::WriteCompetitorReport(CString& path) {
  path.Empty();
  const CSearchProperties& settings = GetSearchProperties();
  CCompetitorReport report(m_programInfo);
  PrepareReport(report);
  SetHeaderAndFooter(report);
  report.m_label = settings.m_strZubrinPrompt.GetString();
  report.m_removeLogos = settings.m_nRemoveLogos;
  report.m_showTitle = settings.m_nShowTitle;
  std::vector<CSearchEngine*> engines;
  for (CEngineSet* set : AllSets(m_document)) {
    ListedEngines(*set, settings.m_nHideZeroRankings != 0, engines);
    for (CSearchEngine* engine : engines) {
      RestoreMatchedAddresses(*engine, SiteUrl());
      report.AddEngine(engine, SetName(*set));
    }
  }
  return WritePageAsItGoes(LoadResourceString(IDS_REPORT_COMPETITOR_PAGE),
                           MakeReportFileName("Competitor", ""), path,
                           [&](CReportPage& page) { page.Drain(report.Finish()); });
}

// Each set with at least one engine gives exactly one row of counts; a set with no engines gives
// no row at all. Within a set, only enabled engines that appear in the engine list's names are
// counted.
CString CEngineReports::WriteKeywordStatReport(CString& path) {
  path.Empty();
  CKeywordStatReport report(m_programInfo);
  PrepareReport(report);
  SetHeaderAndFooter(report);
  std::vector<CLibString> rows;
  if (m_document) rows = GetEngineRowNames(*m_document);
  const CLibString site = SiteUrl();
  for (CEngineSet* set : AllSets(m_document)) {
    if (set->GetEngineCount() == 0) continue;
    KeywordStatCounts counts;
    for (const CLibString& name : rows) {
      CSearchEngine* engine = set->FindEngine(name);
      if (!engine || !engine->m_enabled) continue;
      SiteRank at = FindSiteRank(*engine, site);
      // An engine without a finding of this run counts in no column; one whose check of this
      // run found nothing out is told apart from one left out of the checks.
      if (!RankStands(*engine, at.rank)) {
        // An engine that was asked but has no standing rank counts as not checked. An engine never
        // asked counts nowhere.
        if (GetEngineCheck(*engine) != EngineCheck::kNeverAsked) ++counts.notChecked;
        continue;
      }
      // From the comment below, -1 here stands for no previous check.
      const int previous = ComparablePreviousRank(*engine, at.rank);
      if (at.rank == 1) ++counts.topRank;
      if (at.page == 1) ++counts.firstPage;
      // Traced: rank 3 with previous 5 adds to movedUp; rank 3 with previous 0 adds to
      // newListings. Rank 0 with previous 4 adds to both notListed and dropped. The rank-1 and
      // page-1 counters are independent, so one engine can add to several columns.
      if (at.rank > 0) {
        // Not listed at the last check (0) counts as a new listing, as no previous check does.
        if (previous == -1 || previous == 0) ++counts.newListings;
        else if (at.rank == previous) ++counts.noChange;
        else if (at.rank < previous) ++counts.movedUp;
        else ++counts.movedDown;
      } else {
        ++counts.notListed;
        if (previous > 0) ++counts.dropped;
      }
    }
    report.AddSetRow(SetName(*set), counts);
  }
  return WritePageAsItGoes(LoadResourceString(IDS_REPORT_KEYWORDSTAT_PAGE),
                           MakeReportFileName("KeywordStat", ""), path,
                           [&](CReportPage& page) { page.Drain(report.Finish()); });
}

// The site URL is split into single addresses. Each set gets one row per address, counted over the
// enabled engines in list order, followed by a blank row. The set's body is drained after every
// set, and Finish is drained once after the last.
CString CEngineReports::WriteUrlSummaryReport(CString& path) {
  path.Empty();
  const CSearchProperties& settings = GetSearchProperties();
  CUrlSummaryReport report(m_programInfo);
  PrepareReport(report);
  SetHeaderAndFooter(report);
  report.m_label = settings.m_strZubrinPrompt.GetString();
  report.m_showTitle = settings.m_nShowTitle;
  std::vector<CLibString> rows;
  if (m_document) rows = GetEngineRowNames(*m_document);
  std::shared_ptr<const UrlTokens> addresses = SplitUrlTokens(SiteUrl());
  // Each set's table is printed once it is closed.
  auto fill = [&](CReportPage& page) {
    for (CEngineSet* set : AllSets(m_document)) {
      // A site that splits into no addresses leaves each set with only its blank row.
      for (const CLibString& address : *addresses) {
        UrlSummaryCounts counts;
        for (const CLibString& name : rows) {
          CSearchEngine* engine = set->FindEngine(name);
          if (!engine || !engine->m_enabled) continue;
          SiteRank at = FindSiteRank(*engine, address);
          if (!RankStands(*engine, at.rank)) {
            if (GetEngineCheck(*engine) != EngineCheck::kNeverAsked) ++counts.notChecked;
            continue;
          }
          if (at.rank > 0) ++counts.listed;
          else ++counts.notListed;
          if (at.rank == 1) ++counts.topRank;
          if (at.page == 1) ++counts.firstPage;
        }
        report.AddUrlRow(address, SetName(*set), counts);
      }
      // The row with an empty address and zero counts ends this set's rows before its body is
      // drained.
      report.AddUrlRow(CLibString(), SetName(*set), UrlSummaryCounts());
      page.Drain(report.GetBody());
    }
    page.Drain(report.Finish());
  };
  return WritePageAsItGoes(LoadResourceString(IDS_REPORT_URLSUMMARY_PAGE),
                           MakeReportFileName("URLSummary", ""), path, fill);
}

// Rows come from the engines of the current set, or of the first set when none is current, in
// engine-list order. Each row is a clone whose submission figures are combined with every set's
// copy of that engine. The outcome comes from the latest attempt, and an engine is listed only if
// it can be submitted to or was ever visited.
CString CEngineReports::WriteSubmittalReport(CString& path) {
  path.Empty();
  CSubmittalReport report(m_programInfo);
  PrepareReport(report);
  SetHeaderAndFooter(report);
  if (m_document) report.SetSiteText(m_document->m_profile.GetValue("URL_WITH_PREFIX"));
  std::vector<CEngineSet*> sets = AllSets(m_document);
  const CEngineSet* current =
      m_document && m_document->m_currentSet ? m_document->m_currentSet
                                             : (sets.empty() ? nullptr : sets.front());
  if (m_document && current) {
    for (const CLibString& name : GetEngineRowNames(*m_document)) {
      CSearchEngine* row = current->FindEngine(name);
      if (!row || !row->m_enabled) continue;
      // The clone starts from the database's engine, and from the row's own copy when the database
      // gives none. An engine neither can clone is left out of the report.
      std::unique_ptr<CSearchEngine> sum(m_document->m_database.CloneEngine(name));
      if (!sum) sum.reset(row->Clone());
      if (!sum) continue;
      for (CEngineSet* set : sets) {
        CSearchEngine* copy = set->FindEngine(name);
        if (!copy) continue;
        sum->m_submitCount += copy->m_submitCount;
        // A first date of 0 means never submitted and never wins. For copies with first dates 0,
        // 500 and 480, the combined first date becomes 480.
        if (copy->m_firstSubmitDate != 0 &&
            (sum->m_firstSubmitDate == 0 || copy->m_firstSubmitDate < sum->m_firstSubmitDate))
          sum->m_firstSubmitDate = copy->m_firstSubmitDate;
        // The latest last-submission day across all copies is kept.
        if (copy->m_lastSubmitDate > sum->m_lastSubmitDate)
          sum->m_lastSubmitDate = copy->m_lastSubmitDate;
      }
      // The outcome is the latest attempt's, the one the Results report shows.
      if (const CSearchEngine* latest = LatestAttempt(name)) {
        sum->m_lastVisitDate = latest->m_lastVisitDate;
        sum->m_submitted = latest->m_submitted;
      }
      if (sum->CanSubmit() || sum->m_lastVisitDate != 0) report.AddEngine(sum.get());
    }
  }
  return WritePageAsItGoes(LoadResourceString(IDS_REPORT_SUBMITTAL_PAGE),
                           MakeReportFileName("Submittal", ""), path,
                           [&](CReportPage& page) { page.Drain(report.Finish()); });
}

namespace {

// Whether copy's attempt is later than best's. Every attempt dates the last visit; an accepted
// one also the last submission, which is why that date cannot tell the latest attempt. The day
// is all a record holds: on one day a failure wins (the status bar sends the user to its
// reason), then the copy that kept an answer, then the later term, which the run walks later.
bool LaterAttempt(const CSearchEngine& copy, const CSearchEngine* best) {
  // A copy with no visit day made no attempt and never becomes best.
  if (copy.m_lastVisitDate == 0) return false;
  // On different days the later visit wins. With no best yet, any visited copy wins.
  if (!best || copy.m_lastVisitDate != best->m_lastVisitDate)
    return !best || copy.m_lastVisitDate > best->m_lastVisitDate;
  if ((copy.m_submitted == 0) != (best->m_submitted == 0)) return copy.m_submitted == 0;
  const bool answer = copy.m_responseText.GetLength() > 0;
  if (answer != (best->m_responseText.GetLength() > 0)) return answer;
  return true;
}

}  // namespace

// Walks the sets in the manager's order and keeps the copy that LaterAttempt ranks highest. Equal
// candidates go to the later set, because LaterAttempt returns true on a full tie.
const CSearchEngine* CEngineReports::LatestAttempt(const CLibString& name) const {
  const CSearchEngine* best = nullptr;
  for (CEngineSet* set : AllSets(m_document)) {
    const CSearchEngine* copy = set->FindEngine(name);
    if (copy && LaterAttempt(*copy, best)) best = copy;
  }
  return best;
}

// Only copies with a nonzero last-visit day take part. Their largest last-submission day is
// returned, and 0 is returned when there is none or the engine is null.
int CEngineReports::GetLatestSubmissionDate(CSearchEngine* engine) const {
  int latest = 0;
  if (!engine) return latest;
  for (CEngineSet* set : AllSets(m_document)) {
    CSearchEngine* copy = set->FindEngine(engine->GetName());
    if (copy && copy->m_lastVisitDate != 0 && copy->m_lastSubmitDate > latest)
      latest = copy->m_lastSubmitDate;
  }
  return latest;
}

// Zero and negative counts are skipped. For example, copies with 3, 0, -1 and 2 give 5. A null
// engine gives 0.
int CEngineReports::GetTotalSubmissions(CSearchEngine* engine) const {
  int total = 0;
  if (!engine) return total;
  for (CEngineSet* set : AllSets(m_document)) {
    CSearchEngine* copy = set->FindEngine(engine->GetName());
    if (copy && copy->m_submitCount > 0) total += copy->m_submitCount;
  }
  return total;
}
