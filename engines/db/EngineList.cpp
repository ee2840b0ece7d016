/*
 * Loads the engine definitions into the process-wide EngineKeyList and a list of prototype
 * engines, then turns the reader's verdict into the list's damage. Categories files are decoded
 * once per path and key and kept in a cache that is checked against the file's size and
 * modification time. The data folder and the key kept by Load are process-wide under one lock, and
 * the cache is under another. Load stores the key before it reads, so LoadCategoriesFile with no
 * key uses it. Free clears the prototype index, the icon count and the language module along with
 * the engines.
 */
#include "engines/db/EngineList.h"

#include <commctrl.h>
#include <sys/stat.h>

#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <vector>

#include "engines/db/DataFile.h"
#include "engines/db/DefinitionsReader.h"
#include "engines/query/DebugOptions.h"
#include "engines/db/EngineKeys.h"
#include "engines/db/EnginePrototypes.h"
#include "engines/db/EngineServices.h"

const char kDefaultEngineDataKey[] = "qorvzb";

namespace {

// Guards both g_dataKey and g_dataFolder.
std::mutex g_keyLock;
std::string g_dataKey;     // the key Load was given, for the categories file
std::string g_dataFolder;  // set by tests; empty: the program's folder

// Decoded categories files by path and key. A file is decoded once; it is read again only when
// its size or time on disk changed.
struct CategoriesFile {
  long long size = -1;
  long long time = 0;
  std::vector<CLibString> lines;
};
std::mutex g_categoriesLock;
// Pointers to const: a caller keeps its lines while another thread replaces the entry of a changed
// file.
std::map<std::string, std::shared_ptr<const CategoriesFile>> g_categories;

bool FileStamp(const char* path, long long& size, long long& time) {
  struct _stat64 info;
  // A stat failure (a missing file, for example) means there is no stamp; callers treat that as no
  // file or an unknown size.
  if (_stat64(path, &info) != 0) return false;
  size = info.st_size;
  time = info.st_mtime;
  return true;
}

std::shared_ptr<const CategoriesFile> GetCategoriesFile(const CLibString& path,
                                                        const CLibString& key) {
  long long size = 0, time = 0;
  if (!FileStamp(path.c_str(), size, time)) return nullptr;
  // The path and key joined by a line feed, so the same file decoded with two keys is cached
  // twice.
  std::string id = std::string(path.c_str()) + '\n' + key.c_str();
  // The lock is held through the decoding too, so a second caller waits instead of decoding the
  // same file again.
  std::lock_guard<std::mutex> hold(g_categoriesLock);
  auto found = g_categories.find(id);
  if (found != g_categories.end() && found->second->size == size && found->second->time == time)
    return found->second;
  CDataFile file;
  // A file that stamps but does not open returns null and leaves any older entry in place.
  if (!file.Open(path.c_str())) return nullptr;
  auto decoded = std::make_shared<CategoriesFile>();
  decoded->size = size;
  decoded->time = time;
  CLibString line;
  while (file.ReadLine(line, key.c_str())) decoded->lines.push_back(line);
  // A line longer than any such file holds stopped the reading there: the file is not taken.
  if (file.GetVerdict() == CDataFile::kLongLine) decoded->lines.clear();
  g_categories[id] = decoded;
  return decoded;
}

// A one-to-one mapping; kSound and any verdict not listed give kSound. kTooManyEngines has no
// verdict: sectionEnd sets it.
CEngineList::Damage DamageOf(CDataFile::Verdict verdict) {
  switch (verdict) {
    case CDataFile::kChangedLine:
      return CEngineList::kChangedLine;
    case CDataFile::kCutShort:
      return CEngineList::kCutShort;
    case CDataFile::kUtf16:
      return CEngineList::kUtf16;
    case CDataFile::kCarriageReturns:
      return CEngineList::kCarriageReturns;
    case CDataFile::kLongLine:
      return CEngineList::kLongLine;
    case CDataFile::kHeaderInSection:
      return CEngineList::kHeaderInSection;
    case CDataFile::kSectionCheck:
      return CEngineList::kSectionCheck;
    case CDataFile::kSectionUnchecked:
      return CEngineList::kSectionUnchecked;
    case CDataFile::kEndMissing:
      return CEngineList::kEndMissing;
    case CDataFile::kFileCheck:
      return CEngineList::kFileCheck;
    case CDataFile::kAfterEnd:
      return CEngineList::kAfterEnd;
    case CDataFile::kUnreadableFigures:
      return CEngineList::kUnreadableFigures;
    default:
      return CEngineList::kSound;
  }
}

void DeleteEngines(CLinkedList& engines) {
  while (CListNode* node = engines.Head()) {
    // The engine is deleted before its node is removed; the loop takes the head until the list is
    // empty.
    delete CEngineList::EngineOf(node);
    engines.Remove(node, true);
  }
}

}  // namespace

void SetEngineDataFolder(const char* folder) {
  std::lock_guard<std::mutex> hold(g_keyLock);
  g_dataFolder = folder ? folder : "";
  // A separator is added so that names join directly: "data" becomes "data\".
  if (!g_dataFolder.empty() && g_dataFolder.back() != '\\' && g_dataFolder.back() != '/')
    g_dataFolder += '\\';
}

CLibString ProgramFolderFile(const char* name) {
  {
    std::lock_guard<std::mutex> hold(g_keyLock);
    // Returning inside the scope releases the lock before the module path is asked for.
    if (!g_dataFolder.empty()) return CLibString((g_dataFolder + name).c_str());
  }
  char path[MAX_PATH + 1] = {};
  DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string folder(path, length);
  size_t slash = folder.find_last_of("\\/");
  // A module path with no separator (including a failed call, which gives length 0) leaves the
  // name on its own.
  folder = slash == std::string::npos ? std::string() : folder.substr(0, slash + 1);
  return CLibString((folder + name).c_str());
}

CEngineList::~CEngineList() {
  // Prototypes that Free did not take would otherwise stay behind in the process-wide index.
  if (m_engines.GetCount() > 0) {
    ResetEnginePrototypes();
    DeleteEngines(m_engines);
  }
  m_keys.RemoveAll();
}

int CEngineList::Load(HWND progress, const char* key) {
  // A missing language module is only shown; the engines are loaded anyway.
  if (!LoadLanguageModule())
    ShowEngineMessageBox(nullptr, "Failed loading resource DLL", "Error", MB_OK);
  {
    std::lock_guard<std::mutex> hold(g_keyLock);
    // A null key is kept as empty, and LoadCategoriesFile then falls back to the default key.
    g_dataKey = key ? key : "";
  }
  return LoadEnginesFile(nullptr, key, progress);
}

int CEngineList::LoadEnginesFile(const char* path, const char* key, HWND progress) {
  EngineLoadProgress report;
  if (progress)
    report = [progress](int position) {
      SendMessageA(progress, PBM_SETPOS, static_cast<WPARAM>(position), 0);
    };
  return LoadEnginesFile(path, key, report);
}

int CEngineList::LoadEnginesFile(const char* path, const char* key,
                                 const EngineLoadProgress& progress) {
  CLibString filePath;
  // In debug mode the alternate file wins even over a path given.
  if (IsDebugOn() && GetAlternateEnginesFile().GetLength() > 0)
    filePath = GetAlternateEnginesFile();
  else if (path)
    filePath = path;
  else
    filePath = ProgramFolderFile("engines.dat");
  const char* useKey = key ? key : kDefaultEngineDataKey;

  if (progress) progress(0);
  long long size = 0, time = 0;
  // Without a stamp the size stays 0, and step reports nothing between 0 and 100.
  if (!FileStamp(filePath.c_str(), size, time)) size = 0;
  CDataFile file;
  // A file that does not open leaves the engines and the damage as they were, and progress gets no
  // 100.
  if (!file.Open(filePath.c_str())) return GetCount();
  auto step = [&] {
    // For example, position 3,000 of a 12,000-byte file reports 25.
    if (progress && size > 0) progress(static_cast<int>(file.GetPosition() * 100LL / size));
  };

  DefinitionsHandler handler;
  handler.key = [](const CLibString& section, const CLibString& name, const CLibString& value) {
    // Each key goes in as "section.name", whether or not the section is enabled.
    EngineKeyList.SetAt(section + "." + name, value);
  };
  handler.sectionEnd = [this](const CLibString& section, const CLibString& enabled) {
    // An empty or unreadable "enabled" gives 0: no engine is made and the reading goes on.
    if (atoi(enabled.c_str()) == 0) return true;
    // The engines already made stay; only the sections after the limit are not read.
    if (GetCount() >= kMaxEngines) {
      m_damage = kTooManyEngines;
      return false;
    }
    // A failed allocation skips this engine silently and the reading goes on.
    CSearchEngine* engine = new (std::nothrow) CSearchEngine;
    if (engine) {
      engine->m_name = section;
      m_engines.Append(new CListNode(engine));
    }
    return true;
  };
  handler.step = step;
  ReadEngineDefinitions(file, useKey, handler);
  // A damage already noted (too many engines, or one from a load not freed) is kept, and the
  // verdict's line is not taken then.
  if (m_damage == kSound) {
    m_damage = DamageOf(file.GetVerdict());
    m_damagedLine = file.GetBadLine();
  }
  if (progress) progress(100);
  return GetCount();
}

int CEngineList::LoadCategoriesFile(const char* path, const char* key, CNVList& output,
                                    const CLibString& section) {
  // Emptied first, so every failure returns 0 with an empty list.
  output.RemoveAll();
  CLibString filePath = path ? CLibString(path) : ProgramFolderFile("categories.dat");
  CLibString useKey = key ? CLibString(key) : GetDataKey();
  if (useKey.GetLength() == 0) useKey = kDefaultEngineDataKey;
  std::shared_ptr<const CategoriesFile> file = GetCategoriesFile(filePath, useKey);
  if (!file) return 0;

  CLibString header = "[" + section + "]";
  size_t i = 0;
  const std::vector<CLibString>& lines = file->lines;
  while (i < lines.size() && !(lines[i].Find(header) > 0 && *lines[i].c_str() != '#')) ++i;
  // Entries run from the line after the header up to the first empty line or the last line.
  for (++i; i < lines.size() && lines[i].GetLength() > 0; ++i) {
    CLibString text = lines[i];
    ReplaceDataFileEscapes(text);
    if (*text.c_str() == '#') continue;
    int tab = text.FindChar('\t');
    // A line whose FindChar gives no positive place becomes an entry with an empty group.
    if (tab > 0)
      output.SetAt(text.Mid(tab, text.GetLength()), text.Left(tab - 1));
    else
      output.SetAt(text, CLibString());
  }
  return static_cast<int>(output.GetCount());
}

void CEngineList::ClearCategoriesCache() {
  std::lock_guard<std::mutex> hold(g_categoriesLock);
  // Callers that still hold a file keep its lines; only the cache forgets it.
  g_categories.clear();
}

CLibString CEngineList::GetDataKey() {
  std::lock_guard<std::mutex> hold(g_keyLock);
  return CLibString(g_dataKey.c_str());
}

void CEngineList::AddKeys(const CNVList& list) {
  m_keys.Merge(list);
}

void CEngineList::Free() {
  // The damage is reset so that the next load's verdict is recorded.
  m_damage = kSound;
  m_damagedLine = 0;
  ResetEnginePrototypes();
  ResetEngineIconCount();
  DeleteEngines(m_engines);
  FreeLanguageModule();
}

CSearchEngine* CEngineList::CloneEngine(const CLibString& name) const {
  for (CListNode* node = m_engines.Head(); node; node = node->Next()) {
    CSearchEngine* prototype = EngineOf(node);
    if (prototype->GetName() == name) {
      CSearchEngine* clone = prototype->Clone();
      // The enabled flag is copied from the prototype, so what Clone does with it is not relied
      // upon.
      if (clone) clone->m_enabled = prototype->m_enabled;
      return clone;
    }
  }
  return nullptr;
}
