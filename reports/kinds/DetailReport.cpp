/*
 * Appends one engine's part of the detail report to m_body in this order: the user header, title
 * bar, logo, document block, counts, results and user footer. Results are printed one row each
 * into a CReportTable. Each time the page number changes, the rows so far are released into a
 * section headed "Page" and page + 1. Matched results are striped and given named anchors L1, L2
 * and so on, in list order. The counts font links to the first of these when there is any match.
 */
#include "reports/kinds/DetailReport.h"

#include "engines/db/EngineServices.h"
#include "engines/db/SearchEngine.h"
#include "foundation/html/HtmlTable.h"
#include "foundation/html/HtmlTags.h"
#include "reports/html/ReportHtml.h"
#include "engines/sets/RankMatcher.h"
#include "resources/resource.h"

using namespace reportrows;

namespace {
// Printed for results whose text is empty.
const char kEliminated[] = "Non-matching result eliminated by program <B>Options</B> setting.";
}

CLibString CDetailReport::GetTitleText() const {
  return LoadResourceString(IDS_DETAIL_TITLE);
}
CLibString CDetailReport::GetSecondText() const {
  return LoadResourceString(IDS_DETAIL_TEXT2);
}
CLibString CDetailReport::GetThirdText() const {
  return LoadResourceString(IDS_DETAIL_TEXT3);
}

void CDetailReport::AddTitleBar(CSearchEngine& engine) {
  CHtmlTable* bar = NewTitleBar();
  auto* row = new CHtmlTableRow();
  auto* title = new CHtmlFont(kFace, 1, kWhite);
  title->AddText(LoadResourceString(IDS_DETAIL_RESULTS_FROM) + " ");
  auto* name = new CHtmlFont(kFace, 1, kWhite);
  name->AddText(engine.GetName());
  // A home page that is a script target gives an empty link.
  title->AddOwned(new CHtmlAnchor(reporthtml::HttpLink(engine.GetHomePage()),
                                  *name));
  delete name;
  row->AddOwned(title);
  CLibString addPage = engine.GetAddPage();
  if (addPage.GetLength() > 0) {
    auto* text = new CHtmlFont(kFace, -1, kWhite);
    text->AddText(LoadResourceString(IDS_DETAIL_ADD_URL));
    auto* link = new CHtmlAnchor(reporthtml::HttpLink(addPage), *text);
    delete text;
    auto* bold = new CHtmlBold();
    bold->AddOwned(link);
    row->AddOwned(bold);
  } else {
    // The non-breaking space keeps three cells in the row, so the version cell stays third.
    row->AddOwned(new CHtmlString("&nbsp;", 0));
  }
  row->AddOwned(MakeVersionCell());
  bar->AddOwned(row);
  m_body.AddOwned(bar);
}

void CDetailReport::AddLogo(CSearchEngine& engine) {
  // No logo is added when logos are removed or the engine has no ".logourl" key.
  if (m_removeLogos) return;
  CLibString logo = engine.GetKey(".logourl");
  if (logo.GetLength() == 0) return;
  logo = reporthtml::HttpLink(logo);
  m_body.AddOwned(new CHtmlTagElement());
  CHtmlImage image(logo);
  image.SetBorder(0);
  m_body.AddOwned(
      new CHtmlAnchor(reporthtml::HttpLink(engine.GetHomePage()), image));
  m_body.AddOwned(new CHtmlParagraph());
}

void CDetailReport::AddDocumentBlock(CSearchEngine& engine) {
  auto* font = new CHtmlFont(kFace);
  AddDocumentLines(*font);
  font->AddText(LoadResourceString(IDS_REPORT_SITE) + ": ");
  font->AddOwned(MakeSiteLine(&engine));
  font->AddOwned(new CHtmlTagElement());
  font->AddText(LoadResourceString(IDS_REPORT_SEARCH_TERM) + ": ");
  font->AddOwned(new CHtmlBold(SearchTermOf(&engine)));
  font->AddOwned(new CHtmlTagElement());
  m_body.AddOwned(font);
  m_body.AddOwned(new CHtmlTagElement());
}

CHtmlElement* CDetailReport::MakeResultsFont(CSearchEngine& engine, int matches) {
  int pages = 0, results = 0;
  PagesAndResults(engine, pages, results);
  unsigned heading = IDS_DETAIL_PAGES;
  // For example, 1 page with 1 result picks the one-result text, 1 page with 5 results picks the
  // one-page text, and any other count picks the pages text.
  if (pages == 1 && results == 1) heading = IDS_DETAIL_ONE_RESULT;
  else if (pages == 1 && results > 1) heading = IDS_DETAIL_ONE_PAGE;
  auto* font = new CHtmlFont(kFace);
  if (ShownAsNotChecked(engine)) {
    // The results listed below, if any, were kept from an earlier check: no count of matches
    // is given as if this run had found them.
    font->AddText(NotCheckedText(engine));
    font->AddOwned(new CHtmlParagraph());
    if (results > 0) {
      font->AddText(LoadResourceString(IDS_DETAIL_EARLIER_RESULTS));
      font->AddOwned(new CHtmlParagraph());
    }
    return font;
  }
  font->AddText(FormatText(LoadResourceString(heading), pages, results));
  font->AddOwned(new CHtmlParagraph());
  const CLibString endedEarly = EndedEarlyText(engine);
  if (endedEarly.GetLength() > 0) {
    font->AddText(endedEarly + " " + LoadResourceString(IDS_DETAIL_PAGES_READ));
    font->AddOwned(new CHtmlParagraph());
  }
  // No matches gives the no-match text. One and two matches have their own texts, and three or
  // more are formatted with the count.
  if (matches == 0) {
    font->AddText(LoadResourceString(IDS_DETAIL_NO_MATCH));
  } else {
    font->AddOwned(new CHtmlAnchor(CLibString(), LoadResourceString(IDS_DETAIL_FIRST_MATCH), "L1"));
    font->AddText(" ");
    if (matches == 1) font->AddText(LoadResourceString(IDS_DETAIL_ONE_MATCH));
    else if (matches == 2) font->AddText(LoadResourceString(IDS_DETAIL_TWO_MATCHES));
    else font->AddText(FormatText(LoadResourceString(IDS_DETAIL_MATCHES), matches));
  }
  font->AddOwned(new CHtmlParagraph());
  return font;
}

void CDetailReport::AddPageSection(CReportTable& table, int page, bool named) {
  // Only sections closed by a page change get a "P" anchor. The final section is printed without
  // one.
  if (named) m_body.AddOwned(new CHtmlNamedAnchor("P" + CLibString(page)));
  auto* font = new CHtmlFont(kFace);
  font->AddText(LoadResourceString(IDS_COLUMN_PAGE) + " " + CLibString(page));
  m_body.AddOwned(font);
  m_body.AddOwned(new CHtmlRule());
  m_body.AddOwned(new CHtmlTagElement());
  // Release hands over the rows gathered so far and leaves an empty table with the same attributes
  // for the next page.
  m_body.AddOwned(table.Release());
  m_body.AddOwned(new CHtmlParagraph());
}

void CDetailReport::AddEngine(CSearchEngine* engine) {
  if (!engine) return;
  // The user header and footer are added with Add, not AddOwned, around each engine's part.
  m_body.Add(m_userHeader);
  AddTitleBar(*engine);
  AddLogo(*engine);
  AddDocumentBlock(*engine);

  // The matches are counted before the rows are printed, because the counts font comes before the
  // table.
  int matches = 0;
  for (CListNode* n = engine->m_results.Head(); n; n = n->Next())
    if (static_cast<CSearchResult*>(n->Payload())->m_matched) ++matches;
  m_body.AddOwned(MakeResultsFont(*engine, matches));

  CReportTable table;
  table.SetBorder(0);
  table.SetCellPadding(3);
  table.SetCellSpacing(5);
  const std::string term = SearchTermOf(engine).c_str();
  int page = 0, match = 0;
  for (CListNode* n = engine->m_results.Head(); n; n = n->Next()) {
    auto* result = static_cast<CSearchResult*>(n->Payload());
    // A section is emitted when a result's page differs from the current one. It holds the rows
    // gathered since the last section and is numbered page + 1.
    if (result->m_page != page) {
      AddPageSection(table, page + 1, true);
      page = result->m_page;
    }
    auto* cell = new CHtmlTableCell(CHtmlElement::kLeft);
    cell->SetVAlign(CHtmlElement::kTop);
    if (result->m_matched) {
      cell->SetBgColor(kStripe);
      // The pre-increment numbers the anchors from 1, so the first match is L1.
      cell->AddOwned(new CHtmlNamedAnchor("L" + CLibString(++match)));
    }
    if (result->m_text.GetLength() == 0) {
      cell->AddHtml(kEliminated);
    } else {
      // The block is the result page's own markup: kept, but made safe before it is marked.
      std::string html = reporthtml::SanitizeHtml(result->m_text.c_str());
      // HighlightTerm leaves tags alone, so it can mark the sanitized markup without breaking the
      // kept attributes.
      cell->AddHtml(reporthtml::HighlightTerm(html, term).c_str());
    }
    auto* row = new CHtmlTableRow();
    row->AddOwned(cell);
    table.AddRow(row);
  }
  // An engine with no results gets no page section at all.
  if (engine->m_results.GetCount() > 0) AddPageSection(table, page + 1, false);
  m_body.AddOwned(new CHtmlParagraph());
  m_body.Add(m_userFooter);
}
