/*
 * Builds the count tables of the statistics reports. CCountReport owns one table that its
 * subclasses fill. The first row writes the shared page header once and adds a caption row. NewRow
 * stripes every second data row, and NameCell and AddNumbers fill the cells. KeywordStat keeps one
 * table for the whole page and moves it into the body in Finish. URL Summary starts a captioned
 * table for each search term and moves it into the body when it gets an empty address.
 */
#include "reports/kinds/StatReports.h"

#include <string>

#include "engines/db/EngineServices.h"
#include "foundation/html/HtmlTags.h"
#include "resources/resource.h"

using namespace reportrows;

// The table is set up before any row, just as it is again after each closed URL Summary table.
CCountReport::CCountReport(const CNVList& programInfo) : CReport(programInfo) {
  ResetTable();
}

// The table and both counters are copied, so a clone goes on striping where the source stopped and
// never writes the header a second time.
CCountReport::CCountReport(const CCountReport& other)
    : CReport(other),
      m_table(other.m_table),
      m_rowCount(other.m_rowCount),
      m_headerWritten(other.m_headerWritten) {}

void CCountReport::ResetTable() {
  m_table.Clear();
  m_table.SetBorder(0);
  m_table.SetCellPadding(5);
  m_table.SetCellSpacing(0);
  m_rowCount = 0;
}

CHtmlElement* CCountReport::Caption(const char* upper, const char* lower, int align) {
  auto* cell = new CHtmlTableCell(align);
  cell->SetVAlign(CHtmlElement::kBottom);
  auto* font = new CHtmlFont(kFace, 0, kWhite);
  font->AddText(upper);
  font->AddHtml("<BR>");
  font->AddText(lower);
  cell->AddOwned(font);
  return cell;
}

void CCountReport::AddNumbers(CHtmlTableRow& row, const int* numbers, int count) {
  for (int i = 0; i < count; ++i) {
    auto* cell = new CHtmlTableCell(CHtmlElement::kRight);
    auto* font = new CHtmlFont(kFace);
    font->AddText(CLibString(numbers[i]));
    font->AddHtml("&nbsp;&nbsp;");
    cell->AddOwned(font);
    row.AddOwned(cell);
  }
}

CHtmlTableRow* CCountReport::NewRow() {
  auto* row = new CHtmlTableRow();
  // Only data rows pass through here, because caption rows are built directly. Rows 2, 4 and 6 get
  // the stripe colour, while rows 1, 3 and 5 stay plain.
  if (++m_rowCount % 2 == 0) row->SetBgColor(kStripe);
  return row;
}

CHtmlElement* CCountReport::NameCell(const CLibString& name, int notChecked) {
  auto* cell = new CHtmlTableCell(CHtmlElement::kLeft);
  cell->AddOwned(DataFont(name));
  if (notChecked > 0) {
    // The resource text may hold one %d. With notChecked 3, that %d becomes the digit 3. A text
    // without %d is shown unchanged.
    std::string note = LoadResourceString(IDS_REPORT_NOT_CHECKED_COUNT).c_str();
    const size_t at = note.find("%d");
    if (at != std::string::npos) note.replace(at, 2, std::to_string(notChecked));
    cell->AddOwned(new CHtmlTagElement());
    auto* font = new CHtmlFont(kFace, -1);
    font->AddText(note.c_str());
    cell->AddOwned(font);
  }
  return cell;
}

void CCountReport::WriteHeaderOnce() {
  // The page header goes in at most once per report, although URL Summary sets m_rowCount back to
  // 0 for each search term.
  if (m_headerWritten) return;
  m_headerWritten = 1;
  WriteCommonHeader(nullptr, false);
}

// ---- KeywordStat ----

CLibString CKeywordStatReport::GetTitleText() const {
  return LoadResourceString(IDS_KEYWORDSTAT_TITLE);
}
CLibString CKeywordStatReport::GetSecondText() const {
  return LoadResourceString(IDS_KEYWORDSTAT_TEXT2);
}
CLibString CKeywordStatReport::GetThirdText() const {
  return LoadResourceString(IDS_KEYWORDSTAT_TEXT3);
}

void CKeywordStatReport::AddSetRow(const CLibString& setName, const KeywordStatCounts& counts) {
  // Nothing in KeywordStat resets the table after construction, so only its first row writes the
  // header and the caption row.
  if (m_rowCount == 0 && !m_headerWritten) {
    WriteHeaderOnce();
    auto* header = new CHtmlTableRow();
    header->SetBgColor(0);
    header->AddOwned(Caption("", LoadResourceString(IDS_COLUMN_KEYWORD).c_str(),
                             CHtmlElement::kLeft));
    static const char* const kWords[][2] = {{"Top", "Rank"},        {"First", "Page"},
                                            {"Moved", "Up"},        {"Moved", "Down"},
                                            {"No", "Change"},       {"New", "Listings"},
                                            {"Dropped", "Listings"}, {"", "Listed"},
                                            {"Not", "Listed"}};
    for (const auto& words : kWords)
      header->AddOwned(Caption(words[0], words[1], CHtmlElement::kCenter));
    m_table.AddRow(header);
  }
  CHtmlTableRow* row = NewRow();
  row->AddOwned(NameCell(setName, counts.notChecked));
  // The order must match the nine captions above. Listed is derived: 2 moved up, 1 down, 4
  // unchanged and 0 new gives 7.
  const int numbers[] = {counts.topRank, counts.firstPage,  counts.movedUp,
                         counts.movedDown, counts.noChange, counts.newListings,
                         counts.dropped,  counts.Listed(),  counts.notListed};
  AddNumbers(*row, numbers, 9);
  m_table.AddRow(row);
}

CHtmlElementList& CKeywordStatReport::Finish() {
  m_body.AddOwned(m_table.Release());
  m_body.AddOwned(new CHtmlParagraph());
  m_body.Add(m_userFooter);
  return m_body;
}

// ---- URL Summary ----

CUrlSummaryReport::CUrlSummaryReport(const CNVList& programInfo) : CCountReport(programInfo) {
  m_label = LoadResourceString(IDS_REPORT_PROMPT);
}

CLibString CUrlSummaryReport::GetTitleText() const {
  return LoadResourceString(IDS_URLSUMMARY_TITLE);
}
CLibString CUrlSummaryReport::GetSecondText() const {
  return LoadResourceString(IDS_URLSUMMARY_TEXT2);
}
CLibString CUrlSummaryReport::GetThirdText() const {
  return LoadResourceString(IDS_URLSUMMARY_TEXT3);
}

void CUrlSummaryReport::AddUrlRow(const CLibString& address, const CLibString& setName,
                                  const UrlSummaryCounts& counts) {
  // An empty address ends a search term. The current table moves into the body and a fresh one
  // starts, so the next row writes a new keyword label and caption row.
  if (address.GetLength() == 0) {
    m_body.AddOwned(m_table.Release());
    m_body.AddOwned(new CHtmlParagraph());
    ResetTable();
    return;
  }
  // m_rowCount is 0 at the first row of each term's table, so every term gets its own label and
  // captions.
  if (m_rowCount == 0) {
    WriteHeaderOnce();
    m_body.AddOwned(new CHtmlTagElement());
    m_body.AddText("Keyword: ");
    m_body.AddOwned(new CHtmlBold(setName));
    m_body.AddOwned(new CHtmlTagElement());
    auto* header = new CHtmlTableRow();
    header->SetBgColor(0);
    header->AddOwned(Caption("", "URL", CHtmlElement::kLeft));
    static const char* const kWords[][2] = {
        {"Top", "Rank"}, {"First", "Page"}, {"", "Listed"}, {"Not", "Listed"}};
    for (const auto& words : kWords)
      header->AddOwned(Caption(words[0], words[1], CHtmlElement::kCenter));
    m_table.AddRow(header);
  }
  CHtmlTableRow* row = NewRow();
  row->AddOwned(NameCell(address, counts.notChecked));
  const int numbers[] = {counts.topRank, counts.firstPage, counts.listed, counts.notListed};
  AddNumbers(*row, numbers, 4);
  m_table.AddRow(row);
}

CHtmlElementList& CUrlSummaryReport::Finish() {
  // Only the footer goes in here. Each term's table enters the body through an empty-address
  // AddUrlRow, so the last term needs one before Finish.
  m_body.Add(m_userFooter);
  return m_body;
}
