// CReportFileBuffer: prints into a file in large pieces, for the reports and the CSV export: an
// output of many megabytes is never held whole in memory (nor copied once more to be written),
// which under a slow heap cost as much as making it.
#pragma once

#include <windows.h>

#include <streambuf>
#include <vector>

class CReportFileBuffer : public std::streambuf {
 public:
  explicit CReportFileBuffer(HANDLE file);
  // Writes what is left; false when any write failed.
  bool Finish() { return Flush(); }

 protected:
  int_type overflow(int_type ch) override;
  int sync() override { return Flush() ? 0 : -1; }

 private:
  static constexpr size_t kSize = 256 * 1024;

  bool Flush();

  HANDLE m_file;
  std::vector<char> m_buffer;
  bool m_ok = true;
};

// Writes the bytes to the file; false unless all were written.
bool WriteAllToFile(HANDLE file, const char* data, size_t size);
