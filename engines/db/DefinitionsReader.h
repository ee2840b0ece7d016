// The grammar of the engine definitions file, apart from what the database makes of it: the
// sections at the top level, their key lines up to an empty line, comments and escapes. No
// Windows header, so that the reading of whole files is tested natively too.
#pragma once

#include <functional>

#include "engines/db/DataFile.h"
#include "foundation/core/LibString.h"

struct DefinitionsHandler {
  // A key line of a section: its name as written and its value, escapes replaced.
  std::function<void(const CLibString& section, const CLibString& name, const CLibString& value)>
      key;
  // The end of a section, with the value of its own "enabled" key (empty without one). False
  // stops the reading.
  std::function<bool(const CLibString& section, const CLibString& enabled)> sectionEnd;
  // After each top-level line or section, for the progress.
  std::function<void()> step;
};

// Reads the definitions from an open file with the key. The file's verdict (CDataFile) tells
// afterwards whether it looked damaged; a UTF-16 file is not read at all.
void ReadEngineDefinitions(CDataFile& file, const char* key, const DefinitionsHandler& handler);
