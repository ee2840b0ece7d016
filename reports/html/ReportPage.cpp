/*
 * Prints the head and the body's opening on construction, each element as it is put or drained,
 * and the closing when End is called. End must come last.
 */
#include "reports/html/ReportPage.h"

#include <ostream>

CReportPage::CReportPage(std::ostream& out, const CLibString& title) : m_out(out) {
  m_page.SetTitle(title);
  m_page.SetBodyColour(0xFFFFFF);
  m_page.WriteStart(m_out);
}

void CReportPage::Put(const CHtmlElement& element) {
  element.Write(m_out);
}

void CReportPage::Drain(CHtmlContainer& list) {
  for (unsigned i = 0; i < list.GetChildCount(); ++i) list.GetChild(i)->Write(m_out);
  list.RemoveAll();
}

void CReportPage::End() {
  m_page.WriteEnd(m_out);
}
