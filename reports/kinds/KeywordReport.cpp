/*
 * Builds the Keyword and Competitor reports as one table that AddEngine fills one call at a time
 * and Finish then puts into the body, so Finish must come last. Each call raises m_calls. The
 * first call seeds the index with the entries 0–9 and A–Z and writes the common header. A call
 * whose key (the engine name, or the set name for Competitor) differs from the previous call's
 * opens a new section: an index link, a spacer row, a heading with the named anchor "L<call
 * number>" and a column header row. AddRows then adds that call's rows.
 */
#include "reports/kinds/KeywordReport.h"

#include "engines/db/EngineServices.h"
#include "engines/db/SearchEngine.h"
#include "foundation/html/HtmlTags.h"
#include "reports/html/ReportHtml.h"
#include "engines/sets/RankMatcher.h"
#include "resources/resource.h"

using namespace reportrows;

CKeywordReport::CKeywordReport(const CNVList& programInfo) : CReport(programInfo) {
  m_label = LoadResourceString(IDS_REPORT_PROMPT);
  m_table.SetBorder(0);
  m_table.SetCellPadding(5);
  m_table.SetCellSpacing(0);
}

// m_competitor comes through the copy, so a cloned CCompetitorReport stays in competitor mode with
// its table, index and gathered links.
CKeywordReport::CKeywordReport(const CKeywordReport& other)
    : CReport(other),
      m_table(other.m_table),
      m_calls(other.m_calls),
      m_previousKey(other.m_previousKey),
      m_index(other.m_index),
      m_competitor(other.m_competitor),
      m_indexLinks(other.m_indexLinks) {}

CLibString CKeywordReport::GetTitleText() const {
  return LoadResourceString(IDS_KEYWORD_TITLE);
}
CLibString CKeywordReport::GetSecondText() const {
  return LoadResourceString(IDS_KEYWORD_TEXT2);
}
CLibString CKeywordReport::GetThirdText() const {
  return LoadResourceString(IDS_KEYWORD_TEXT3);
}

// Links are filed by the key's first character, upper-cased. An empty key goes under '#'. For
// example, key "shoes" on call 3 adds "<a href=#L3>[shoes]</a>&nbsp;&nbsp;" under "S". That target
// matches the heading's anchor because both read m_calls during the same call.
void CKeywordReport::AddIndexLink(const CLibString& key) {
  char first = key.GetLength() > 0 ? key.c_str()[0] : '#';
  if (first >= 'a' && first <= 'z') first = static_cast<char>(first - 'a' + 'A');
  // Gathered beside the index and put into it at the end: a text that grows by a link per
  // section was measured whole again for every link added.
  std::string& links = m_indexLinks[std::string(1, first)];
  links += "<a href=#L" + std::to_string(m_calls) + ">[";
  links += CHtmlString::Escape(key).c_str();
  links += "]</a>&nbsp;&nbsp;";
}

void CKeywordReport::AddKeywordHeading(CSearchEngine& engine) {
  CLibString home = reporthtml::HttpLink(engine.GetHomePage());
  auto* nameFont = new CHtmlFont(kFace, 1);
  nameFont->AddText(engine.GetName());
  auto* nameLink = new CHtmlAnchor(home, *nameFont);
  delete nameFont;

  // The named anchor always goes into the left cell. With logos shown, the left cell holds the
  // logo (or a blank when the engine has no ".logourl") and the right cell holds the name. Without
  // logos, the name moves to the left.
  auto* left = new CHtmlTableCell(CHtmlElement::kLeft);
  left->SetVAlign(CHtmlElement::kBottom);
  left->AddOwned(new CHtmlNamedAnchor("L" + CLibString(static_cast<int>(m_calls))));
  auto* right = new CHtmlTableCell(CHtmlElement::kRight);
  right->SetVAlign(CHtmlElement::kBottom);
  if (!m_removeLogos) {
    CLibString logo = engine.GetKey(".logourl");
    if (logo.GetLength() == 0) {
      left->AddHtml("&nbsp;");
    } else {
      CHtmlImage image(reporthtml::HttpLink(logo));
      image.SetBorder(0);
      left->AddOwned(new CHtmlAnchor(home, image));
    }
    right->AddOwned(nameLink);
  } else {
    left->AddOwned(nameLink);
    right->AddHtml("&nbsp;");
  }
  auto* inner = new CHtmlTable();
  inner->SetWidth("100", true);
  auto* innerRow = new CHtmlTableRow();
  innerRow->AddOwned(left);
  innerRow->AddOwned(right);
  inner->AddOwned(innerRow);
  auto* cell = new CHtmlTableCell();
  // The span of 5 covers the five Keyword header columns.
  cell->SetColSpan(5);
  cell->AddOwned(inner);
  auto* row = new CHtmlTableRow();
  row->AddOwned(cell);
  m_table.AddRow(row);
}

void CKeywordReport::AddCompetitorHeading(const CLibString& setName) {
  auto* cell = new CHtmlTableCell(CHtmlElement::kLeft);
  cell->SetVAlign(CHtmlElement::kBottom);
  // The span of 6 covers the six Competitor header columns, which add the matched-address column.
  cell->SetColSpan(6);
  auto* font = new CHtmlFont(kFace, 1);
  font->AddText(setName);
  cell->AddOwned(font);
  cell->AddOwned(new CHtmlNamedAnchor("L" + CLibString(static_cast<int>(m_calls))));
  auto* row = new CHtmlTableRow();
  row->AddOwned(cell);
  m_table.AddRow(row);
}

// The rows of one call; keyText is what the first row's key cell shows.
void CKeywordReport::AddRows(CSearchEngine& engine, const CLibString& keyText) {
  // The results of an engine no check of this run answered for are an earlier check's, if any:
  // none is listed as this run's finding.
  if (ShownAsNotChecked(engine)) {
    AddNoRankRow(keyText, false, NotCheckedText(engine));
    return;
  }
  // m counts every result in the engine's list, matched or not, so it is the result's rank. rows
  // counts only the rows written for this call.
  int m = 0, rows = 0;
  uint32_t callInk = 0;  // the call's data font keeps the first row's colour
  for (CListNode* node = engine.m_results.Head(); node; node = node->Next()) {
    auto* result = static_cast<CSearchResult*>(node->Payload());
    ++m;
    if (!result->m_matched) continue;
    if (m_competitor && result->m_matchedText.GetLength() == 0) continue;
    auto* row = new CHtmlTableRow(CHtmlElement::kLeft);
    row->SetVAlign(CHtmlElement::kTop);
    CLibString rankText(m);
    uint32_t rankInk = 0;
    // Only the call's first row gets the rank-change text and colours. Later rows leave the key
    // cell blank and show the plain rank.
    if (++rows == 1) {
      RankColours colours = RankChange(m, ComparablePreviousRank(engine, m), m_palette);
      row->SetBgColor(colours.paper);
      callInk = colours.ink;
      rankInk = colours.ink;
      rankText = colours.text;
      row->AddOwned(DataFont(keyText, callInk));
    } else {
      row->AddOwned(new CHtmlString("&nbsp;", 0));
    }
    // When the match is the very first result, the rank cell shows m_label (the prompt text)
    // instead of the rank text.
    row->AddOwned(m == 1 ? DataFont(m_label, callInk) : DataFont(rankText, rankInk));
    // Page and position are held zero-based and shown from 1.
    row->AddOwned(DataFont(CLibString(static_cast<int>(result->m_page + 1)), callInk));
    row->AddOwned(DataFont(CLibString(static_cast<int>(result->m_position + 1)), callInk));
    if (m_competitor) row->AddOwned(DataFont(result->m_matchedText, callInk));
    const CLibString link = engine.GetResultLink(result->m_text);
    // The call's first row carries why its query ended early, when it did.
    if (rows == 1) row->AddOwned(ResultCellOf(engine, link, m_showTitle != 0));
    else row->AddOwned(ResultLinkCell(link, m_showTitle != 0));
    m_table.AddRow(row);
  }
  if (rows > 0) return;
  // Not found by an answered query: a rank of 0; in the pages of one that ended early: no rank.
  AddNoRankRow(keyText, RankStands(engine, 0), NotFoundText(engine));
}

// The one row of a call without a listing: the key, the figures (0, or none), and the text.
void CKeywordReport::AddNoRankRow(const CLibString& keyText, bool zeroRank,
                                  const CLibString& text) {
  // Fills the same columns as the header: the key, then rank, page and position as "0" or blank, a
  // blank matched-address cell in competitor mode, then the text.
  auto* row = new CHtmlTableRow(CHtmlElement::kLeft);
  row->SetVAlign(CHtmlElement::kTop);
  row->AddOwned(DataFont(keyText));
  for (int i = 0; i < 3; ++i) row->AddOwned(DataFont(zeroRank ? "0" : ""));
  if (m_competitor) row->AddOwned(new CHtmlString("&nbsp;", 0));
  row->AddOwned(DataFont(text));
  m_table.AddRow(row);
}

void CKeywordReport::AddEngine(CSearchEngine* engine, const CLibString& setName) {
  // A null engine is skipped before m_calls is counted, so it uses no anchor number.
  if (!engine) return;
  // The count is raised before use, so the first call is 1 and its anchor is "L1".
  if (++m_calls == 1) {
    const char* const digitsAndLetters = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    for (const char* c = digitsAndLetters; *c; ++c) m_index.SetAt(CLibString(*c), CLibString());
    WriteCommonHeader(engine, false);
  }
  // Calls in a row with the same key share one section. If that key comes back after a different
  // one, it opens a second section with its own index link.
  CLibString key = m_competitor ? setName : engine->GetName();
  if (m_calls == 1 || key != m_previousKey) {
    m_previousKey = key;
    AddIndexLink(key);
    auto* spacer = new CHtmlTableRow();
    spacer->AddHtml("&nbsp;");
    m_table.AddRow(spacer);
    if (m_competitor) AddCompetitorHeading(setName);
    else AddKeywordHeading(*engine);
    static const unsigned kKeyword[] = {IDS_COLUMN_KEYWORD, IDS_COLUMN_RANK, IDS_COLUMN_PAGE,
                                        IDS_COLUMN_POSITION, IDS_COLUMN_RESULT};
    static const unsigned kCompetitor[] = {IDS_COLUMN_ENGINE,   IDS_COLUMN_RANK,
                                           IDS_COLUMN_PAGE,     IDS_COLUMN_POSITION,
                                           IDS_COLUMN_MATCHED_URL, IDS_COLUMN_RESULT};
    m_table.AddRow(m_competitor ? HeaderRow(kCompetitor, 6) : HeaderRow(kKeyword, 5));
  }
  // The key cell shows the other name: the set name in Keyword, the engine name in Competitor.
  AddRows(*engine, m_competitor ? engine->GetName() : setName);
}

CHtmlElementList& CKeywordReport::Finish() {
  // The gathered links are written into the seeded index only now, and the map is emptied after.
  for (auto& entry : m_indexLinks) m_index.SetAt(entry.first.c_str(), entry.second.c_str());
  m_indexLinks.clear();
  m_index.ForEach([this](const CNVItem& item) {
    // Seeded characters that no section started with have empty values, so they are left out.
    if (item.m_value.GetLength() == 0) return;
    auto* font = new CHtmlFont("Arial,Helvetica");
    font->AddText(item.m_name + ": ");
    font->AddHtml(item.m_value);
    m_body.AddOwned(font);
    m_body.AddOwned(new CHtmlParagraph());
  });
  // The table goes into the body after the index entries, followed by the user's footer.
  m_body.AddOwned(m_table.Release());
  m_body.AddOwned(new CHtmlParagraph());
  m_body.Add(m_userFooter);
  return m_body;
}

CCompetitorReport::CCompetitorReport(const CNVList& programInfo) : CKeywordReport(programInfo) {
  m_competitor = true;
}

CLibString CCompetitorReport::GetTitleText() const {
  return LoadResourceString(IDS_COMPETITOR_TITLE);
}
CLibString CCompetitorReport::GetSecondText() const {
  return LoadResourceString(IDS_COMPETITOR_TEXT2);
}
CLibString CCompetitorReport::GetThirdText() const {
  return LoadResourceString(IDS_COMPETITOR_TEXT3);
}
