/*
 * Builds the Results page body for an engine with no kept answer: the common header, the engine's
 * name linked to its home page, the submitted or not-submitted line, then the user footer.
 */
#include "reports/kinds/ResultsReport.h"

#include "engines/db/EngineServices.h"
#include "engines/db/SearchEngine.h"
#include "foundation/html/HtmlTags.h"
#include "reports/html/ReportHtml.h"
#include "resources/resource.h"

using namespace reportrows;

CLibString CResultsReport::GetTitleText() const {
  return LoadResourceString(IDS_REPORT_RESULTS_TITLE);
}

void CResultsReport::AddEngine(CSearchEngine* engine) {
  // A null engine adds nothing, not even the header.
  if (!engine) return;
  WriteCommonHeader(engine, false);
  auto* font = new CHtmlFont(kFace);
  font->AddText(LoadResourceString(IDS_COLUMN_ENGINE) + ": ");
  font->AddOwned(new CHtmlAnchor(reporthtml::HttpLink(engine->GetHomePage()), engine->GetName()));
  font->AddOwned(new CHtmlParagraph());
  // The engine's name is in the line above: the texts stay free of formats.
  font->AddText(
      LoadResourceString(m_submitted ? IDS_REPORT_NO_SUBMIT_RESULT : IDS_REPORT_NOT_SUBMITTED));
  m_body.AddOwned(font);
  m_body.AddOwned(new CHtmlParagraph());
  m_body.Add(m_userFooter);
}
