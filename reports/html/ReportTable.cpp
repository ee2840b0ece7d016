/*
 * CSpilledText collects printed text in a 64 KiB piece, and Keep moves each piece into a string.
 * When the string would pass 4 MiB, it copies the string into a temporary file that is deleted on
 * close and appends there from then on. WriteTo rewinds and reads the text back, then seeks to the
 * end so later printing appends. CPrintedTable prints that text as its contents. CReportTable
 * streams each added row into it, and Release hands the filled table to the caller.
 */
#include "reports/html/ReportTable.h"

#include <new>
#include <ostream>

// ---- CSpilledText ----

CSpilledText::CSpilledText() : m_piece(new char[kPieceSize]) {
  setp(m_piece.get(), m_piece.get() + kPieceSize);
}

CSpilledText::CSpilledText(const CSpilledText& other) : CSpilledText() {
  std::ostream out(this);
  // WriteTo flushes the other's piece and moves its file position, hence the const_cast. A part
  // that was not copied marks this copy as lost too.
  const_cast<CSpilledText&>(other).WriteTo(out);
  if (out.bad()) m_lost = true;
}

CSpilledText::~CSpilledText() {
  CloseFile();
}

void CSpilledText::CloseFile() {
  // The file was opened to be deleted on close.
  if (m_file != INVALID_HANDLE_VALUE) CloseHandle(m_file);
  m_file = INVALID_HANDLE_VALUE;
}

bool CSpilledText::OpenFile() {
  char folder[MAX_PATH + 1] = {};
  char name[MAX_PATH + 1] = {};
  DWORD length = GetTempPathA(sizeof folder, folder);
  // GetTempFileNameA with 0 makes the file. CREATE_ALWAYS reopens it to be deleted on close, and a
  // failed reopen deletes the name so no empty file remains.
  if (length == 0 || length > MAX_PATH || !GetTempFileNameA(folder, "zbr", 0, name)) return false;
  m_file = CreateFileA(name, GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                       FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (m_file == INVALID_HANDLE_VALUE) {
    DeleteFileA(name);
    return false;
  }
  return true;
}

void CSpilledText::Store(const char* text, size_t size) {
  if (size == 0) return;
  // The text spills to a file once, on the first piece that would pass the bound. If no file can
  // be opened, the text goes on growing in memory.
  if (m_file == INVALID_HANDLE_VALUE && m_memory.size() + size > kMemoryBound && OpenFile()) {
    DWORD done = 0;
    bool ok = WriteFile(m_file, m_memory.data(), static_cast<DWORD>(m_memory.size()), &done,
                        nullptr) &&
              done == m_memory.size();
    if (!ok) m_lost = true;
    std::string().swap(m_memory);
  }
  if (m_file != INVALID_HANDLE_VALUE) {
    DWORD done = 0;
    if (!WriteFile(m_file, text, static_cast<DWORD>(size), &done, nullptr) || done != size)
      m_lost = true;
  } else {
    try {
      m_memory.append(text, size);
    } catch (const std::bad_alloc&) {
      m_lost = true;
    }
  }
  // m_size counts bytes that could not be kept as well. The later read-back then falls short, and
  // m_lost already marks the stream bad.
  m_size += size;
}

void CSpilledText::Keep() {
  Store(pbase(), static_cast<size_t>(pptr() - pbase()));
  setp(m_piece.get(), m_piece.get() + kPieceSize);
}

CSpilledText::int_type CSpilledText::overflow(int_type ch) {
  Keep();
  if (ch != traits_type::eof()) {
    *pptr() = static_cast<char>(ch);
    pbump(1);
  }
  return traits_type::not_eof(ch);
}

int CSpilledText::sync() {
  Keep();
  return 0;
}

void CSpilledText::WriteTo(std::ostream& os) {
  Keep();
  if (m_lost) os.setstate(std::ios::badbit);
  if (m_file == INVALID_HANDLE_VALUE) {
    os.write(m_memory.data(), static_cast<std::streamsize>(m_memory.size()));
    return;
  }
  LARGE_INTEGER start = {};
  if (!SetFilePointerEx(m_file, start, nullptr, FILE_BEGIN)) {
    os.setstate(std::ios::badbit);
    return;
  }
  size_t left = m_size;
  while (left > 0) {
    DWORD want = static_cast<DWORD>(left < kPieceSize ? left : kPieceSize);
    DWORD got = 0;
    // A read returning no bytes stops the loop, which would otherwise never end.
    if (!ReadFile(m_file, m_piece.get(), want, &got, nullptr) || got == 0) {
      os.setstate(std::ios::badbit);
      break;
    }
    os.write(m_piece.get(), got);
    left -= got;
  }
  // The position is put back at the end so that printing after a WriteTo appends rather than
  // overwrites.
  SetFilePointerEx(m_file, start, nullptr, FILE_END);
}

void CSpilledText::Clear() {
  // Any unflushed piece is discarded, and closing the file deletes it.
  setp(m_piece.get(), m_piece.get() + kPieceSize);
  CloseFile();
  std::string().swap(m_memory);
  m_size = 0;
  m_lost = false;
}

// ---- CPrintedTable ----

CPrintedTable::CPrintedTable(const CPrintedTable& other) : CHtmlTable(other), m_rows(other.m_rows) {}

CHtmlElement* CPrintedTable::Clone() const {
  // Returns null when the allocation fails.
  return new (std::nothrow) CPrintedTable(*this);
}

void CPrintedTable::WriteContents(std::ostream& os) const {
  m_rows.WriteTo(os);
}

// ---- CReportTable ----

CReportTable::CReportTable()
    : m_table(new CPrintedTable), m_out(new std::ostream(&m_table->Rows())) {}

CReportTable::CReportTable(const CReportTable& other)
    : m_table(static_cast<CPrintedTable*>(other.m_table->Clone())),
      m_out(new std::ostream(&m_table->Rows())) {}

CReportTable::~CReportTable() = default;

void CReportTable::AddRow(CHtmlElement* row) {
  // Through the table, which puts what is not a row into one; printed as the table prints it.
  if (!m_table->AddOwned(row)) return;
  // AddOwned may wrap a non-row in a row, so every child is printed and then removed. The table's
  // text then keeps only the printed rows.
  for (unsigned i = 0; i < m_table->GetChildCount(); ++i) m_table->GetChild(i)->Write(*m_out);
  m_table->RemoveAll();
}

CHtmlTable* CReportTable::Release() {
  // The flush moves the last piece into the text before the table is handed over. The caller then
  // owns the returned table.
  m_out->flush();
  CPrintedTable* filled = m_table.release();
  m_table.reset(new CPrintedTable);
  m_table->SetAttributes(filled->GetAttributes());
  m_out.reset(new std::ostream(&m_table->Rows()));
  return filled;
}
