#include "reports/html/ReportTable.h"

#include <gtest/gtest.h>

#include <ostream>
#include <sstream>
#include <string>

#include "foundation/html/HtmlDocument.h"
#include "foundation/html/HtmlTags.h"
#include "reports/html/ReportPage.h"

namespace {

std::string Printed(const CHtmlElement& element) {
  std::ostringstream out;
  element.Write(out);
  return out.str();
}

std::string TextOf(CSpilledText& text) {
  std::ostringstream out;
  text.WriteTo(out);
  EXPECT_FALSE(out.bad());
  return out.str();
}

// A row as the reports make them: cells of fonts, a colour, a link, text to escape.
CHtmlTableRow* Row(int n) {
  auto* row = new CHtmlTableRow(CHtmlElement::kLeft);
  row->SetVAlign(CHtmlElement::kTop);
  if (n % 2) row->SetBgColor(0xFCFCB0);
  auto* font = new CHtmlFont("Arial, Helvetica");
  font->AddText("engine <" + CLibString(n) + "> & \"more\"");
  row->AddOwned(font);
  row->AddOwned(new CHtmlAnchor("http://www.example.com/?q=" + CLibString(n), "a link"));
  return row;
}

// The text comes back as printed, whether it stayed in memory or went to a file, however often
// it is read, in a copy, and not at all once cleared.
TEST(SpilledText, GivesBackWhatWasPrinted) {
  const struct {
    const char* why;
    size_t size;
    bool inFile;
  } cases[] = {
      {"nothing printed", 0, false},
      {"a little", 1000, false},
      {"up to the bound stays in memory", CSpilledText::kMemoryBound, false},
      {"beyond the bound goes to a file", CSpilledText::kMemoryBound + 1, true},
      {"far beyond", 3 * CSpilledText::kMemoryBound + 12345, true},
  };
  for (const auto& c : cases) {
    std::string expected;
    for (size_t i = 0; expected.size() < c.size; ++i) expected += "row " + std::to_string(i) + "\n";
    expected.resize(c.size);
    CSpilledText text;
    std::ostream out(&text);
    // In pieces of odd sizes, as rows come.
    for (size_t at = 0; at < expected.size(); at += 777) out << expected.substr(at, 777);
    out.flush();
    EXPECT_EQ(TextOf(text), expected) << c.why;
    EXPECT_EQ(TextOf(text), expected) << c.why << ": read twice";
    EXPECT_EQ(text.InFile(), c.inFile) << c.why;
    // More after a reading goes after what was there.
    out << "tail";
    out.flush();
    EXPECT_EQ(TextOf(text), expected + "tail") << c.why;
    CSpilledText copy(text);
    EXPECT_EQ(TextOf(copy), expected + "tail") << c.why << ": copy";
    text.Clear();
    EXPECT_TRUE(text.IsEmpty()) << c.why;
    EXPECT_EQ(TextOf(text), "") << c.why;
  }
}

// A report table prints exactly what a table of elements holding the same rows prints, with
// its attributes set before or after the rows, small or beyond the memory bound.
TEST(ReportTable, PrintsAsATableOfTheSameRows) {
  for (int rows : {0, 1, 3, 40000}) {
    CReportTable printed;
    CHtmlTable elements;
    printed.SetBorder(0);
    elements.SetBorder(0);
    for (int n = 0; n < rows; ++n) {
      printed.AddRow(Row(n));
      elements.AddOwned(Row(n));
    }
    // A cell alone is put into a row of its own, as a table does.
    printed.AddRow(new CHtmlTableCell(CHtmlElement::kRight));
    elements.AddOwned(new CHtmlTableCell(CHtmlElement::kRight));
    printed.SetCellPadding(5);
    elements.SetCellPadding(5);
    std::unique_ptr<CHtmlTable> released(printed.Release());
    const std::string expected = Printed(elements);
    EXPECT_EQ(Printed(*released), expected) << rows << " rows";
    std::unique_ptr<CHtmlElement> clone(released->Clone());
    EXPECT_EQ(Printed(*clone), expected) << rows << " rows, cloned";
    // The next table starts empty with the same attributes.
    CHtmlTable empty;
    empty.SetBorder(0);
    empty.SetCellPadding(5);
    std::unique_ptr<CHtmlTable> next(printed.Release());
    EXPECT_EQ(Printed(*next), Printed(empty));
  }
}

// A page printed while it is made is the page printed whole.
TEST(ReportPage, PrintsThePageAWholeDocumentPrints) {
  CHtmlElementList first, second;
  first.AddOwned(new CHtmlBold("first & part"));
  first.AddOwned(new CHtmlParagraph());
  second.AddText("second <part>");
  second.AddOwned(new CHtmlRule());

  CHtmlDocument whole;
  whole.SetTitle("A <title>");
  whole.SetBodyColour(0xFFFFFF);
  whole.GetBody().Add(first);
  whole.GetBody().Add(second);
  whole.GetBody().AddOwned(new CHtmlTagElement());

  std::ostringstream out;
  CReportPage page(out, "A <title>");
  page.Drain(first);
  page.Drain(second);
  page.Put(CHtmlTagElement());
  page.End();
  EXPECT_EQ(out.str(), Printed(whole));
  EXPECT_EQ(first.GetChildCount(), 0u) << "what was printed is given back";
}

}  // namespace
