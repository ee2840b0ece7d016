/*
 * Builds the Summary report for one search term. For each engine, AddEngine finds the first
 * matched result and turns it into a rank, page and position. It colours the row by the change
 * from the previous rank and adds to the counters that MakeSummaryLines turns into listing counts
 * and average scores. Finish puts those lines above the table only when some rank fell within the
 * first 30 places.
 */
#include "reports/kinds/SummaryReport.h"

#include "engines/db/EngineServices.h"
#include "engines/db/SearchEngine.h"
#include "engines/sets/RankMatcher.h"
#include "foundation/html/HtmlList.h"
#include "foundation/html/HtmlTags.h"
#include "resources/resource.h"

using namespace reportrows;

namespace {

void SetUpTable(CReportTable& table) {
  table.SetBorder(0);
  table.SetCellPadding(5);
  table.SetCellSpacing(0);
}

CHtmlListItem* Item(CHtmlElement* content) {
  auto* font = new CHtmlFont(kFace);
  font->AddOwned(content);
  auto* item = new CHtmlListItem();
  item->AddOwned(font);
  return item;
}

}  // namespace

CSummaryReport::CSummaryReport(const CNVList& programInfo)
    : CReport(programInfo), m_prompt(LoadResourceString(IDS_REPORT_PROMPT)) {
  SetUpTable(m_table);
}

CSummaryReport::CSummaryReport(const CSummaryReport& other)
    : CReport(other),
      m_prompt(other.m_prompt),
      m_table(other.m_table),
      m_rows(other.m_rows),
      m_checked(other.m_checked),
      m_found(other.m_found),
      m_rank1(other.m_rank1),
      m_top10(other.m_top10),
      m_top20(other.m_top20),
      m_top30(other.m_top30),
      m_scoreSum(other.m_scoreSum) {}

CLibString CSummaryReport::GetTitleText() const {
  return LoadResourceString(IDS_SUMMARY_TITLE);
}
CLibString CSummaryReport::GetSecondText() const {
  return LoadResourceString(IDS_SUMMARY_TEXT2);
}
CLibString CSummaryReport::GetThirdText() const {
  return LoadResourceString(IDS_SUMMARY_TEXT3);
}

void CSummaryReport::AddHitsGrading(CSearchEngine& engine) {
  // Only the engine with this exact name and a nonzero hit total gets a grading line. That line
  // goes straight into the body, ahead of the table, which enters the body only in Finish.
  if (engine.GetName() != "Alta Vista" || engine.GetTotalHits() == 0) return;
  int total = engine.GetTotalHits();
  // Grades by total hits: 250000 and up is most, 25000 and up is many, 5000 and up is some, and
  // anything below is few. For example, 30000 gives many.
  unsigned id = IDS_SUMMARY_HITS_FEW;
  if (total >= 250000) id = IDS_SUMMARY_HITS_MOST;
  else if (total >= 25000) id = IDS_SUMMARY_HITS_MANY;
  else if (total >= 5000) id = IDS_SUMMARY_HITS_SOME;
  auto* font = new CHtmlFont(kFace);
  font->AddText(LoadResourceString(id));
  m_body.AddOwned(font);
  m_body.AddOwned(new CHtmlParagraph());
}

void CSummaryReport::CountRank(int rank) {
  ++m_found;
  // The score drops by one per place: rank 1 scores 100, rank 10 scores 91 and rank 30 scores 71.
  m_scoreSum += 101 - rank;
  if (rank == 1) ++m_rank1;
  // The top bands do not overlap, so rank 15 counts only in top-20, while rank 1 counts both as a
  // first place and in top-10. A rank beyond 30 counts as found and scores but falls in no band.
  if (rank <= 10) ++m_top10;
  else if (rank <= 20) ++m_top20;
  else if (rank <= 30) ++m_top30;
}

void CSummaryReport::AddEngine(CSearchEngine* engine) {
  if (!engine) return;
  if (++m_rows == 1) {
    WriteCommonHeader(engine, true);
    static const unsigned kCaptions[] = {IDS_COLUMN_ENGINE, IDS_COLUMN_COUNTRY,
                                         IDS_COLUMN_RANK,   IDS_COLUMN_PAGE,
                                         IDS_COLUMN_POSITION, IDS_COLUMN_RESULT};
    m_table.AddRow(HeaderRow(kCaptions, 6));
  }
  AddHitsGrading(*engine);
  if (ShownAsNotChecked(*engine)) {
    // No check of this run answered for this engine: no rank (the results it may hold are an
    // earlier check's), and it counts neither as found nor as not found.
    auto* row = new CHtmlTableRow(CHtmlElement::kLeft);
    row->SetVAlign(CHtmlElement::kTop);
    row->AddOwned(EngineNameLink(*engine, 0));
    row->AddOwned(DataFont(engine->GetCountry(), 0));
    for (int i = 0; i < 3; ++i) row->AddOwned(DataFont(CLibString(), 0));
    row->AddOwned(DataFont(NotCheckedText(*engine), 0));
    m_table.AddRow(row);
    return;
  }

  // n counts every result, matched or not, so rank is the 1-based place in the whole list. Page
  // and position are stored 0-based and shown 1-based.
  int rank = 0, page = 0, position = 0, n = 0;
  CLibString link;
  for (CListNode* node = engine->m_results.Head(); node; node = node->Next()) {
    auto* result = static_cast<CSearchResult*>(node->Payload());
    ++n;
    if (!result->m_matched) continue;
    // This is tried for each matched result until one yields a nonempty link.
    if (link.GetLength() == 0) link = engine->GetResultLink(result->m_text);
    if (rank == 0) {
      rank = n;
      page = result->m_page + 1;
      position = result->m_position + 1;
    }
  }
  // A query that ended early before the site's page leaves its rank unknown: no figures, and
  // not counted.
  const bool stands = RankStands(*engine, rank);
  // m_checked counts engines whose rank stands, whether found or not, and is the base of the
  // all-engines average.
  if (stands) {
    ++m_checked;
    if (rank > 0) CountRank(rank);
  }

  // RankChange compares this rank with the previous one and gives the paper, ink and rank text
  // used for the whole row.
  RankColours colours = RankChange(rank, ComparablePreviousRank(*engine, rank), m_palette);
  auto* row = new CHtmlTableRow(CHtmlElement::kLeft);
  row->SetVAlign(CHtmlElement::kTop);
  row->SetBgColor(colours.paper);
  row->AddOwned(EngineNameLink(*engine, colours.ink));
  row->AddOwned(DataFont(engine->GetCountry(), colours.ink));
  // Rank 1 shows the prompt text instead of a number. A rank that does not stand leaves the rank,
  // page and position cells blank.
  row->AddOwned(DataFont(rank == 1 ? m_prompt : stands ? colours.text : CLibString(), colours.ink));
  row->AddOwned(DataFont(stands ? CLibString(page) : CLibString(), colours.ink));
  row->AddOwned(DataFont(stands ? CLibString(position) : CLibString(), colours.ink));
  if (rank > 0) row->AddOwned(ResultCellOf(*engine, link, m_showTitle != 0));
  else row->AddOwned(DataFont(NotFoundText(*engine), colours.ink));
  m_table.AddRow(row);
}

CHtmlElement* CSummaryReport::MakeSummaryLines() const {
  auto* font = new CHtmlFont(kFace);
  // The first-place line appears only when some engine ranked 1, and it gives that count out of
  // the checked engines.
  if (m_rank1 > 0) {
    font->AddText(FormatText2(LoadResourceString(IDS_SUMMARY_FIRST_PLACES), m_prompt.c_str(),
                              m_rank1, m_checked));
    font->AddOwned(new CHtmlTagElement());
  }
  font->AddText(LoadResourceString(IDS_SUMMARY_LISTINGS_HEAD));
  auto* listings = new CHtmlList(CHtmlList::kBulleted);
  if (m_found > 0) {
    auto* text = new CHtmlString(FormatText(LoadResourceString(IDS_SUMMARY_FOUND), m_found, m_checked));
    listings->AddOwned(Item(text));
  }
  const int32_t counts[] = {m_top10, m_top20, m_top30};
  const unsigned places[] = {IDS_SUMMARY_TOP10, IDS_SUMMARY_TOP20, IDS_SUMMARY_TOP30};
  for (int i = 0; i < 3; ++i) {
    if (counts[i] == 0) continue;
    // Counts of 1 and 2 have their own wordings, while 3 or more use the numeric form, such as 4
    // top-20 listings.
    CLibString text = counts[i] == 1   ? LoadResourceString(IDS_SUMMARY_ONE_LISTING)
                      : counts[i] == 2 ? LoadResourceString(IDS_SUMMARY_TWO_LISTINGS)
                                       : FormatText(LoadResourceString(IDS_SUMMARY_LISTINGS), counts[i]);
    listings->AddOwned(Item(new CHtmlString(text + " " + LoadResourceString(places[i]))));
  }
  font->AddOwned(listings);
  font->AddOwned(new CHtmlParagraph());
  font->AddText(LoadResourceString(IDS_SUMMARY_SCORE_HEAD));
  auto* scores = new CHtmlList(CHtmlList::kBulleted);
  // Found is never 0 here: a listing in the first 30 places counts as found.
  const int32_t averages[] = {m_found > 0 ? m_scoreSum / m_found : 0,
                              m_checked > 0 ? m_scoreSum / m_checked : 0};
  // Both averages truncate: a score sum of 191 (ranks 1 and 10) gives 95 over 2 found and 47 over
  // 4 checked.
  const unsigned labels[] = {IDS_SUMMARY_SCORE_FOUND, IDS_SUMMARY_SCORE_ALL};
  for (int i = 0; i < 2; ++i) {
    auto* line = new CHtmlElementList();
    line->AddOwned(new CHtmlBold(CLibString(static_cast<int>(averages[i]))));
    line->AddText(" " + LoadResourceString(labels[i]));
    scores->AddOwned(Item(line));
  }
  font->AddOwned(scores);
  return font;
}

CHtmlElementList& CSummaryReport::Finish() {
  // Ranks beyond 30 alone still count, but they bring no summary lines.
  if (m_top10 != 0 || m_top20 != 0 || m_top30 != 0) {
    m_body.AddOwned(MakeSummaryLines());
    m_body.AddOwned(new CHtmlParagraph());
  }
  m_body.AddOwned(m_table.Release());
  m_body.AddOwned(new CHtmlParagraph());
  m_body.Add(m_userFooter);
  return m_body;
}
