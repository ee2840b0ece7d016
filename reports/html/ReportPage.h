// CReportPage: a report page printed while it is made. The page's head and the opening of its
// body are printed at once; the writer then puts the body's elements in one after the other, each
// printed and given back as soon as it is complete, and End prints the rest. The file is the same
// as that of a page made whole and printed at the end, but a report over a large document never
// holds more than the piece at hand.
#pragma once

#include <iosfwd>

#include "foundation/core/LibString.h"
#include "foundation/html/HtmlContainer.h"
#include "foundation/html/HtmlDocument.h"

class CReportPage {
 public:
  // The page of the reports: the title, a white body.
  CReportPage(std::ostream& out, const CLibString& title);
  CReportPage(const CReportPage&) = delete;
  CReportPage& operator=(const CReportPage&) = delete;

  void Put(const CHtmlElement& element);
  // Prints the children of the list (a report's body so far) and takes them out of it.
  void Drain(CHtmlContainer& list);
  // Prints the end of the body and of the page.
  void End();

 private:
  std::ostream& m_out;
  CHtmlDocument m_page;
};
