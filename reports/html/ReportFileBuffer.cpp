/*
 * Prints go into a fixed 256 KiB piece that is written to the file handle when full, on sync and
 * on Finish. After one failed write, later pieces are thrown away, and Finish and sync then report
 * the failure.
 */
#include "reports/html/ReportFileBuffer.h"

bool WriteAllToFile(HANDLE file, const char* data, size_t size) {
  DWORD done = 0;
  return WriteFile(file, data, static_cast<DWORD>(size), &done, nullptr) && done == size;
}

CReportFileBuffer::CReportFileBuffer(HANDLE file) : m_file(file), m_buffer(kSize) {
  setp(m_buffer.data(), m_buffer.data() + m_buffer.size());
}

CReportFileBuffer::int_type CReportFileBuffer::overflow(int_type ch) {
  if (!Flush()) return traits_type::eof();
  if (ch != traits_type::eof()) {
    *pptr() = static_cast<char>(ch);
    pbump(1);
  }
  return traits_type::not_eof(ch);
}

bool CReportFileBuffer::Flush() {
  size_t size = static_cast<size_t>(pptr() - pbase());
  // m_ok stays false after a failed write, so later pieces are skipped. The put area is reset
  // either way, so printing can go on without growing memory.
  if (size && m_ok) m_ok = WriteAllToFile(m_file, pbase(), size);
  setp(m_buffer.data(), m_buffer.data() + m_buffer.size());
  return m_ok;
}
