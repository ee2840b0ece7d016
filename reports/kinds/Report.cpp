/*
 * Implements the CReport base and the reportrows rules shared by several kinds. Construction reads
 * the rank palette and partner number, then builds the default footer that links to the maker
 * site. The base virtuals describe a report with no content (IsAvailable 0, "Undefined" texts).
 * WriteCommonHeader puts the user header, the title bar, the document lines and the site line into
 * the body. The reportrows functions turn an engine's results and check state into rank texts,
 * colours, link cells and not-found, not-checked or ended-early texts.
 */
#include "reports/kinds/Report.h"

#include <windows.h>

#include <cstdio>
#include <string>

#include "engines/db/EngineServices.h"
#include "engines/db/SearchEngine.h"
#include "engines/sets/RankMatcher.h"
#include "foundation/html/HtmlTable.h"
#include "foundation/html/HtmlTags.h"
#include "reports/html/ReportHtml.h"
#include "resources/resource.h"
#include "foundation/core/MakerSite.h"

using namespace reportrows;

namespace {

const char kMakerSite[] = ZB_MAKER_SITE;

// The partner number of a branded installation: partner.dat beside the report module when one
// is loaded, else in the current folder.
int ReadPartnerNumber() {
  // This folder-relative path stays in use when the module is not loaded or its path cannot be
  // resolved.
  char path[MAX_PATH] = ".\\partner.dat";
  if (HMODULE module = GetModuleHandleA("zubrrep.dll")) {
    char modulePath[MAX_PATH] = {};
    DWORD length = GetModuleFileNameA(module, modulePath, MAX_PATH);
    // A length equal to MAX_PATH means the module path was truncated, so it is not used.
    if (length > 0 && length < MAX_PATH) {
      char* slash = strrchr(modulePath, '\\');
      if (slash) {
        // Cutting after the last backslash leaves the module's folder, ending in a backslash, for
        // partner.dat to be appended.
        slash[1] = 0;
        snprintf(path, sizeof path, "%spartner.dat", modulePath);
      }
    }
  }
  // A missing file or key gives 0, which the constructor treats as having no partner.
  return static_cast<int>(GetPrivateProfileIntA("General", "PartnerID", 0, path));
}

// The domain endings that make a word of the site line a site address, tested in this order.
const char* const kSiteEndings[] = {".co", ".org", ".biz", ".tv",  ".cc",
                                    ".ws", ".bz",  ".info", ".gov", ".edu"};

bool LooksLikeSite(const CLibString& word) {
  // A match at the word's first character does not count. For example, "example.com" matches ".co"
  // at position 7, but ".org" on its own does not.
  for (const char* ending : kSiteEndings)
    if (word.Find(ending) > 0) return true;
  return false;
}

}  // namespace

CReport::CReport(const CNVList& programInfo) : m_programInfo(programInfo) {
  m_makerLink = kMakerSite;
  m_palette = ReadRankPalette();
  int partner = ReadPartnerNumber();
  // This must come before BuildDefaultFooter, because the footer's link is made from m_makerLink.
  if (partner != 0) m_makerLink += "/cgi-bin/click.cgi?id=" + CLibString(partner);
  BuildDefaultFooter();
}

// m_body is not in the list, so a clone starts with an empty body. The header, footer and settings
// are copied.
CReport::CReport(const CReport& other)
    : m_label(other.m_label),
      m_removeLogos(other.m_removeLogos),
      m_showTitle(other.m_showTitle),
      m_userHeader(other.m_userHeader),
      m_userFooter(other.m_userFooter),
      m_lastRunText(other.m_lastRunText),
      m_documentName(other.m_documentName),
      m_programInfo(other.m_programInfo),
      m_siteText(other.m_siteText),
      m_searchTerm(other.m_searchTerm),
      m_makerLink(other.m_makerLink),
      m_palette(other.m_palette) {}

CReport::~CReport() = default;

CReport* CReport::Clone() const {
  return new CReport(*this);
}

CLibString CReport::GetTitleText() const {
  return "Undefined";
}
CLibString CReport::GetSecondText() const {
  return "Undefined";
}
CLibString CReport::GetThirdText() const {
  return "Undefined";
}
int CReport::IsAvailable() const {
  return 0;
}

void CReport::AddEngine(CSearchEngine*) {
  // Each call adds one more notice to the body.
  m_body.AddOwned(new CHtmlBold("No report available"));
}

CHtmlElementList& CReport::Finish() {
  return m_body;
}

void CReport::BuildDefaultFooter() {
  // Clearing first makes the footer rebuild from scratch; SetUserFooter replaces it the same way.
  m_userFooter.RemoveAll();
  m_userFooter.AddOwned(new CHtmlRule());
  auto* bold = new CHtmlBold();
  auto* font = new CHtmlFont(kFace, -1);
  font->AddOwned(new CHtmlAnchor(m_makerLink, "ZBPro"));
  font->AddOwned(new CHtmlTagElement());
  font->AddText(LoadResourceString(IDS_REPORT_FOOTER));
  bold->AddOwned(font);
  auto* center = new CHtmlCenter();
  center->AddOwned(bold);
  m_userFooter.AddOwned(center);
}

void CReport::SetUserHeader(const CLibString& text) {
  // The whole header becomes one element holding the user's text.
  m_userHeader.RemoveAll();
  m_userHeader.AddOwned(new CHtmlTextElement(text));
}

void CReport::SetUserFooter(const CLibString& text) {
  m_userFooter.RemoveAll();
  m_userFooter.AddOwned(new CHtmlTextElement(text));
}

CHtmlElement* CReport::MakeVersionCell() const {
  auto* cell = new CHtmlTableCell(CHtmlElement::kRight);
  auto* font = new CHtmlFont(kFace, -6, kWhite);
  font->AddText(m_programInfo.GetValue("Ver"));
  cell->AddOwned(new CHtmlAnchor(m_makerLink, *font));
  delete font;
  cell->AddHtml("&nbsp;");
  return cell;
}

CLibString CReport::SiteTextOf(CSearchEngine* engine) const {
  // A text set on the report wins. With no engine, the (possibly empty) set text is returned.
  if (m_siteText.GetLength() > 0 || !engine) return m_siteText;
  return engine->m_urlToFind;
}

CLibString CReport::SearchTermOf(CSearchEngine* engine) const {
  if (m_searchTerm.GetLength() > 0 || !engine) return m_searchTerm;
  return engine->m_keywords;
}

// The site line's words: site addresses become bold links, other words bold text.
CHtmlElement* CReport::MakeSiteLine(CSearchEngine* engine) const {
  auto* line = new CHtmlElementList();
  CLibString rest = SiteTextOf(engine);
  const char* p = rest.c_str();
  while (*p) {
    while (*p == ' ') ++p;
    const char* start = p;
    while (*p && *p != ' ') ++p;
    // This is reached only when trailing spaces run to the end of the string.
    if (p == start) break;
    CLibString word(start, p - 1);
    line->AddText(" ");
    if (LooksLikeSite(word)) {
      CLibString target = word.Left(4) == "http" ? word : CLibString("http://") + word;
      auto* bold = new CHtmlBold(word);
      line->AddOwned(new CHtmlAnchor(reporthtml::SafeTarget(target), *bold));
      delete bold;
    } else {
      line->AddOwned(new CHtmlBold(word));
    }
  }
  return line;
}

void CReport::AddDocumentLines(CHtmlFont& font) const {
  // Each line is added only when its text is not empty.
  if (m_documentName.GetLength() > 0) {
    font.AddText(LoadResourceString(IDS_REPORT_DOCUMENT) + ": ");
    font.AddOwned(new CHtmlBold(m_documentName));
    font.AddOwned(new CHtmlTagElement());
  }
  if (m_lastRunText.GetLength() > 0) {
    font.AddText(LoadResourceString(IDS_REPORT_LAST_RUN) + ": ");
    font.AddOwned(new CHtmlBold(m_lastRunText));
    font.AddOwned(new CHtmlTagElement());
  }
}

// The red full-width bar that carries a report's or an engine's title.
CHtmlTable* CReport::NewTitleBar() {
  auto* bar = new CHtmlTable();
  bar->SetBgColor(0xFF0000);
  bar->SetWidth("100", true);
  bar->SetBorder(0);
  bar->SetCellPadding(5);
  bar->SetCellSpacing(0);
  return bar;
}

void CReport::WriteCommonHeader(CSearchEngine* engine, bool withSearchTerm) {
  // Body order: user header, title bar, the font with the document and site lines, then a
  // paragraph. The title comes from the virtual GetTitleText, so each kind shows its own.
  m_body.Add(m_userHeader);
  CHtmlTable* bar = NewTitleBar();
  auto* row = new CHtmlTableRow();
  auto* title = new CHtmlFont(kFace, 1, kWhite);
  title->AddText(GetTitleText());
  row->AddOwned(title);
  row->AddOwned(MakeVersionCell());
  bar->AddOwned(row);

  auto* font = new CHtmlFont(kFace);
  AddDocumentLines(*font);
  font->AddText(LoadResourceString(IDS_REPORT_SITE) + ": ");
  font->AddOwned(MakeSiteLine(engine));
  if (withSearchTerm) {
    font->AddOwned(new CHtmlTagElement());
    font->AddText(LoadResourceString(IDS_REPORT_SEARCH_TERM) + " ");
    font->AddOwned(new CHtmlBold(SearchTermOf(engine)));
    font->AddOwned(new CHtmlTagElement());
  }
  m_body.AddOwned(bar);
  m_body.AddOwned(font);
  m_body.AddOwned(new CHtmlParagraph());
}

// ---- shared row rules ----
namespace reportrows {

namespace {
// A pair of colours from the settings, with its default when both are the same (or missing).
void ReadPair(const char* inkName, const char* paperName, uint32_t defaultInk,
              uint32_t defaultPaper, uint32_t& ink, uint32_t& paper) {
  ink = GetColourSetting(inkName);
  paper = GetColourSetting(paperName);
  // Equal settings, including two that both read back the same value, fall back to both defaults.
  if (ink == paper) {
    ink = defaultInk;
    paper = defaultPaper;
  }
}
}  // namespace

RankPalette ReadRankPalette() {
  RankPalette p;
  ReadPair("ZubrinText", "ZubrinBk", 0, 0x00FF00, p.siteInk, p.sitePaper);
  ReadPair("MovedUpText", "MovedUpBk", 0x00FF00, kWhite, p.upInk, p.upPaper);
  ReadPair("MovedDownText", "MovedDownBk", 0xFF0000, kWhite, p.downInk, p.downPaper);
  return p;
}

RankColours RankChange(int rank, int previous, const RankPalette& palette) {
  RankColours out;
  // Examples: rank 5 after 7 gives change +2 and text "5 (+2)". Rank 0 after 3 gives -3. Rank 4
  // after 0 gives +4. With no previous rank (-1), the change is 0 and the text is just "4".
  if (previous == -1) {
    out.change = 0;
  } else if (rank == 0) {
    out.change = -previous;
  } else if (previous == 0) {
    out.change = rank;
  } else {
    out.change = previous - rank;
  }
  char text[48];
  if (out.change == 0) snprintf(text, sizeof text, "%d", rank);
  else snprintf(text, sizeof text, "%d (%+d)", rank, out.change);
  out.text = text;
  // Rank 1 takes the site colours whatever its change. A change of 0 gets no ink on white.
  if (rank == 1) {
    out.ink = palette.siteInk;
    out.paper = palette.sitePaper;
  } else if (out.change > 0) {
    out.ink = palette.upInk;
    out.paper = palette.upPaper;
  } else if (out.change < 0) {
    out.ink = palette.downInk;
    out.paper = palette.downPaper;
  } else {
    out.ink = 0;
    out.paper = kWhite;
  }
  return out;
}

CHtmlFont* DataFont(const CLibString& text, uint32_t ink) {
  // An ink of 0 means no colour attribute, so 0 cannot be asked for as an explicit colour.
  auto* font = new CHtmlFont(kFace, 0, ink != 0 ? ink : CHtmlElement::kNoColor);
  font->AddText(text);
  return font;
}

CHtmlTableRow* HeaderRow(const unsigned* ids, int count) {
  auto* row = new CHtmlTableRow();
  row->SetBgColor(0);
  for (int i = 0; i < count; ++i) {
    auto* font = new CHtmlFont(kFace, 0, kWhite);
    font->AddText(LoadResourceString(ids[i]));
    row->AddOwned(font);
  }
  return row;
}

CHtmlElement* ResultLinkCell(const CLibString& link, bool showTitle) {
  CLibString target = reporthtml::SafeTarget(reporthtml::LinkTarget(link));
  auto* anchor = new CHtmlAnchor(target, CLibString());
  // With the show-title flag, the result's own title is added as sanitized markup; without it, the
  // target address is shown as text.
  if (showTitle) {
    std::string title = reporthtml::SanitizeHtml(reporthtml::LinkTitle(link).c_str());
    anchor->AddHtml(title.c_str());
  } else {
    anchor->AddText(target);
  }
  return anchor;
}

CLibString FormatText(const CLibString& format, long a, long b) {
  char text[1024];
  // The format is a language text. Output longer than 1023 characters is cut.
  snprintf(text, sizeof text, format.c_str(), a, b);
  return text;
}

CLibString FormatText2(const CLibString& format, const char* a, long b, long c) {
  char text[1024];
  snprintf(text, sizeof text, format.c_str(), a, b, c);
  return text;
}

void PagesAndResults(const CSearchEngine& engine, int& pages, int& results) {
  results = static_cast<int>(engine.m_results.GetCount());
  pages = 0;
  // Pages come from the last result's zero-based page. For example, a last result on page 2 gives
  // 3 pages; no results gives 0.
  if (CListNode* last = engine.m_results.Tail())
    pages = static_cast<CSearchResult*>(last->Payload())->m_page + 1;
}

namespace {
// "%d pages, %d results" and its one-page and one-result forms.
CLibString PagesResultsText(int pages, int results) {
  unsigned id = IDS_REPORT_FOUND_PAGES;
  // One page with one result and one page with several each have their own text; every other case,
  // including 0 pages, uses the general text.
  if (pages == 1 && results == 1) id = IDS_REPORT_FOUND_ONE;
  else if (pages == 1 && results > 1) id = IDS_REPORT_FOUND_ONE_PAGE;
  return FormatText(LoadResourceString(id), pages, results);
}
}  // namespace

CLibString NotFoundText(int pages, int results) {
  return LoadResourceString(IDS_REPORT_NOT_FOUND) + " (" + PagesResultsText(pages, results) + ")";
}

namespace {
// The language text with its "%s" replaced by why; the reason is the engine list's own words,
// never a format.
CLibString WithReason(unsigned id, const CLibString& why) {
  std::string text = LoadResourceString(id).c_str();
  const size_t at = text.find("%s");
  // Only the first "%s" is replaced, and the reason goes in as plain text, so any percent signs in
  // it are not treated as a format. A text without "%s" is returned unchanged.
  if (at != std::string::npos) text.replace(at, 2, why.c_str());
  return text.c_str();
}
}  // namespace

CLibString NotFoundText(const CSearchEngine& engine) {
  int pages = 0, results = 0;
  PagesAndResults(engine, pages, results);
  // Every check state other than ended-early uses the plain not-found text.
  if (GetEngineCheck(engine) != EngineCheck::kEndedEarly) return NotFoundText(pages, results);
  return LoadResourceString(IDS_REPORT_NOT_FOUND_READ) + " (" + PagesResultsText(pages, results) +
         "). " + EndedEarlyText(engine);
}

bool ShownAsNotChecked(const CSearchEngine& engine) {
  const EngineCheck check = GetEngineCheck(engine);
  // Only these two states hide the engine's results; an ended-early engine still lists them.
  return check == EngineCheck::kNeverAsked || check == EngineCheck::kNotThisTime;
}

CLibString NotCheckedText() {
  return LoadResourceString(IDS_ENGINE_NOT_CHECKED);
}

CLibString NotCheckedText(const CSearchEngine& engine) {
  // A query that failed in this run gets one of two texts with its failure reason, depending on
  // QueryEndedEarly. Every other state gets the plain not-checked text.
  if (GetEngineCheck(engine) == EngineCheck::kNotThisTime)
    return WithReason(
        QueryEndedEarly(engine) ? IDS_REPORT_ENDED_EARLY_NOT_CHECKED : IDS_REPORT_NOT_CHECKED_NOW,
        engine.m_queryFailure);
  return NotCheckedText();
}

CLibString EndedEarlyText(const CSearchEngine& engine) {
  if (GetEngineCheck(engine) != EngineCheck::kEndedEarly) return CLibString();
  return WithReason(IDS_REPORT_ENDED_EARLY, engine.m_queryFailure);
}

CHtmlElement* ResultCellOf(const CSearchEngine& engine, const CLibString& link, bool showTitle) {
  const CLibString note = EndedEarlyText(engine);
  // With no ended-early note, the cell is the plain link; otherwise a tag element and the note
  // follow the link.
  if (note.GetLength() == 0) return ResultLinkCell(link, showTitle);
  auto* cell = new CHtmlElementList();
  cell->AddOwned(ResultLinkCell(link, showTitle));
  cell->AddOwned(new CHtmlTagElement());
  cell->AddOwned(DataFont(note));
  return cell;
}

CHtmlElement* EngineNameLink(CSearchEngine& engine, uint32_t ink) {
  // An empty data font carries the colour, and the linked name sits inside it.
  CHtmlFont* font = DataFont(CLibString(), ink);
  font->AddOwned(new CHtmlAnchor(reporthtml::HttpLink(engine.GetHomePage()),
                                 engine.GetName()));
  return font;
}

}  // namespace reportrows
