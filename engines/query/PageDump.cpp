/*
 * Writes a page's text to a file in the dump folder, named after the engine with a suffix;
 * PageDumpPath builds the name and WritePageDump writes the bytes.
 */
#include "engines/query/PageDump.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "engines/query/DebugOptions.h"

CLibString PageDumpPath(const CLibString& engineName, const CLibString& suffix) {
  // Engine names come from the definitions file; none of them may reach another folder.
  std::string name = engineName.c_str();
  // For example, "a/b" with ".FullPage.1.htm" becomes "a_b.FullPage.1.htm".
  for (char& c : name)
    if (strchr("\\/:*?\"<>|", c)) c = '_';
  return GetDumpFolder() + name.c_str() + suffix;
}

bool WritePageDump(const CLibString& engineName, const CLibString& suffix, const CLibString& text) {
  CLibString path = PageDumpPath(engineName, suffix);
  FILE* file = fopen(path.c_str(), "wb");
  if (!file) return false;
  size_t length = static_cast<size_t>(text.GetLength());
  bool ok = fwrite(text.c_str(), 1, length, file) == length;
  // The file is closed even after a short write; true only when every byte was written and the
  // close succeeded.
  return fclose(file) == 0 && ok;
}
