#include "engines/db/DefinitionsReader.h"

void ReadEngineDefinitions(CDataFile& file, const char* key, const DefinitionsHandler& handler) {
  CLibString line;
  // Read as single-byte text, UTF-16 would give no section and no key: nothing is taken from it.
  if (!file.ReadLine(line, key) || file.IsUtf16()) return;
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
      while (file.ReadLine(line, key) && line.GetLength() > 0) {
        ReplaceDataFileEscapes(line);
        if (*line.c_str() == '#') continue;
        CLibString name = line.NextToken("=");
        if (handler.key) handler.key(section, name, line);
        if (name == "enabled") enabled = line;
      }
      if (handler.sectionEnd && !handler.sectionEnd(section, enabled)) return;
    }
    if (handler.step) handler.step();
  } while (file.ReadLine(line, key));
}
