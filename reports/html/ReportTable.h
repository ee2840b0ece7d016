// CReportTable: a table a report fills row by row. Each row is printed the moment it is added
// and only its text is kept: a report of a large document has millions of rows, and as elements
// they took twenty times the room of their HTML. The text stays in memory while it is small and
// goes to a temporary file beyond that, so a report of any size costs little memory.
#pragma once

#include <windows.h>

#include <iosfwd>
#include <memory>
#include <streambuf>
#include <string>

#include "foundation/html/HtmlTable.h"

// Text printed once and read back whole, later and maybe more than once: in memory up to a bound,
// then in a temporary file that goes away with the object. When no temporary file can be made
// the text stays in memory: nothing is lost, it only costs the room.
class CSpilledText : public std::streambuf {
 public:
  CSpilledText();
  CSpilledText(const CSpilledText& other);
  CSpilledText& operator=(const CSpilledText&) = delete;
  ~CSpilledText() override;

  // Writes all the text printed so far to os; a part that could not be kept (a full disk) sets
  // os's bad bit, so that a report missing rows is never taken for a whole one.
  void WriteTo(std::ostream& os);
  // Forgets the text.
  void Clear();
  bool IsEmpty() const { return m_size == 0 && pptr() == pbase(); }
  // Whether the text has gone to a file (tests).
  bool InFile() const { return m_file != INVALID_HANDLE_VALUE; }

  // Text kept in memory beyond this goes to a file.
  static constexpr size_t kMemoryBound = 4u << 20;

 protected:
  int_type overflow(int_type ch) override;
  int sync() override;

 private:
  static constexpr size_t kPieceSize = 64u << 10;
  // Moves the printed piece to the memory text or the file.
  void Keep();
  void Store(const char* text, size_t size);
  bool OpenFile();
  void CloseFile();

  std::unique_ptr<char[]> m_piece;
  std::string m_memory;
  HANDLE m_file = INVALID_HANDLE_VALUE;
  size_t m_size = 0;  // bytes kept in m_memory or the file
  bool m_lost = false;  // a piece could not be kept
};

// A table whose rows are text: its own tag and attributes, then the printed rows.
class CPrintedTable : public CHtmlTable {
 public:
  CPrintedTable() = default;
  CPrintedTable(const CPrintedTable& other);
  CHtmlElement* Clone() const override;
  CSpilledText& Rows() { return m_rows; }

 protected:
  void WriteContents(std::ostream& os) const override;

 private:
  // Printing reads the text back, which moves the file's position: no change a reader sees.
  mutable CSpilledText m_rows;
};

class CReportTable {
 public:
  CReportTable();
  CReportTable(const CReportTable& other);
  CReportTable& operator=(const CReportTable&) = delete;
  ~CReportTable();

  // The table's own attributes. Only these are reachable: a row added to the table element
  // itself would wait unprinted until the next AddRow, and be lost when none came.
  void SetBorder(int border) { m_table->SetBorder(border); }
  void SetCellPadding(int padding) { m_table->SetCellPadding(padding); }
  void SetCellSpacing(int spacing) { m_table->SetCellSpacing(spacing); }
  // Prints the row (anything else is put in a row, as a table does) and deletes it. The one way
  // into the table.
  void AddRow(CHtmlElement* row);
  // Forgets the rows added so far.
  void Clear() { m_table->Rows().Clear(); }
  // Gives the filled table away and starts an empty one with the same attributes.
  CHtmlTable* Release();

 private:
  std::unique_ptr<CPrintedTable> m_table;
  // The stream the rows are printed through, onto the table's text.
  std::unique_ptr<std::ostream> m_out;
};
