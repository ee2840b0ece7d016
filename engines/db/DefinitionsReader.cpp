#include "engines/db/DefinitionsReader.h"

namespace {

// The next line, while the file still looks as its writer makes it: once the reader has found
// damage, nothing at or after that place is taken (the database is refused there anyway).
bool ReadSound(CDataFile& file, CLibString& line, const char* key) {
  return file.ReadLine(line, key) && file.GetVerdict() == CDataFile::kSound;
}

}  // namespace

void ReadEngineDefinitions(CDataFile& file, const char* key, const DefinitionsHandler& handler) {
  CLibString line;
  // Read as single-byte text, UTF-16 would give no section and no key: nothing is taken from it.
  if (!ReadSound(file, line, key) || file.IsUtf16()) return;
  do {
    // Lines outside a section are skipped, decoded or not (an empty line ends a section, and
    // what follows it up to the next header belongs to none).
    if (*line.c_str() == '[') {
      CLibString section = line;
      section.Remove("[");
      section.Remove("]");
      section.TrimLeft(' ');
      section.TrimRight(' ');
      // The engine is made from this section's own "enabled": a key left in EngineKeyList by an
      // earlier load must not revive a section that no longer has one.
      CLibString enabled;
      bool cut = false;  // the file ended, or damage was found, before an empty line
      while (!(cut = !ReadSound(file, line, key)) && line.GetLength() > 0) {
        ReplaceDataFileEscapes(line);
        if (*line.c_str() == '#') continue;
        CLibString name = line.NextToken("=");
        if (handler.key) handler.key(section, name, line);
        if (name == "enabled") enabled = line;
      }
      // A section cut off by damage makes no engine.
      if (cut && file.GetVerdict() != CDataFile::kSound) return;
      if (handler.sectionEnd && !handler.sectionEnd(section, enabled)) return;
    }
    if (handler.step) handler.step();
  } while (ReadSound(file, line, key));
}
