// CResultsReport: the Results page of an engine that has no stored answer to show, framed as
// every other report (user header, title bar, document and site lines, footer), with a line
// saying that nothing was submitted to the engine yet, or that its answer was not kept.
#pragma once

#include "reports/kinds/Report.h"

class CResultsReport : public CReport {
 public:
  explicit CResultsReport(const CNVList& programInfo) : CReport(programInfo) {}
  CReport* Clone() const override { return new CResultsReport(*this); }
  CLibString GetTitleText() const override;
  void AddEngine(CSearchEngine* engine) override;

  // Set before the engine is added: some copy of the engine was submitted (its outcome is
  // recorded), only no answer of its server was kept.
  bool m_submitted = false;
};
