#include "app/document/ZubrinDoc.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <utility>
#include <vector>

#include "app/program/NQCommandLineInfo.h"
#include "engines/query/DebugOptions.h"

#include "app/document/CrusherFile.h"
#include "app/document/DamagedFileException.h"
#include "app/document/KeptDocument.h"
#include "app/program/StartupPhases.h"
#include "app/run/RunControl.h"
#include "app/run/RunFlags.h"
#include "app/settings/SearchProperties.h"
#include "engines/db/ArchiveText.h"
#include "engines/db/EngineDataKey.h"
#include "engines/db/EnginePrototypes.h"
#include "engines/db/ProfileFields.h"
#include "engines/db/SearchEngine.h"
#include "engines/db/SearchResult.h"
#include "engines/sets/EngineSet.h"
#include "engines/sets/RankMatcher.h"
#include "framework/app/MessageBox.h"
#include "framework/app/WinApp.h"
#include "framework/exceptions/UserException.h"
#include "framework/files/Archive.h"

IMPLEMENT_DYNCREATE(CZubrinDoc, CDocument)

CZubrinDoc* CZubrinDoc::s_document = nullptr;
CEngineList* CZubrinDoc::s_database = nullptr;
volatile LONG CZubrinDoc::s_busy = 0;

namespace {

DocumentProgressHooks g_progress;
HWND g_loadProgress = nullptr;

// The bar is a few hundred pixels wide, and every step of it is a round trip to the window
// system: it is stepped at most once per hundredth of the work, however many records there are.
const UINT kProgressSteps = 100;
UINT g_progressStride = 1;
UINT g_progressPending = 0;
UINT g_progressLeft = 0;  // the steps the bar has room for; none is shown beyond them

// An open measures the bytes of the file taken, not the records: the count its header states is
// the writer's word (one made elsewhere may state fewer than it holds), and the bar must neither
// be stepped once per record nor stand full long before the end.
struct ReadMeasure {
  const CArchive* archive = nullptr;     // set while an open steps the bar
  const CCrusherFile* packed = nullptr;  // its file, when it is the document's packed one
  ULONGLONG perStep = 0;
  ULONGLONG nextAt = 0;
  ULONGLONG Taken() const { return packed ? packed->BytesTaken() : archive->GetLoadPosition(); }
};
ReadMeasure g_read;

void BeginSteps(UINT steps, UINT lower, UINT caption) {
  g_progressPending = 0;
  g_progressLeft = steps;
  if (g_progress.begin) g_progress.begin(steps, lower, caption);
}
void ShowStep() {
  if (g_progressLeft == 0) return;
  --g_progressLeft;
  if (g_progress.step) g_progress.step();
}
// A save: the records it writes are its own count.
void BeginProgress(UINT upper, UINT lower, UINT caption) {
  g_read = ReadMeasure();
  g_progressStride = upper > kProgressSteps ? upper / kProgressSteps : 1;
  BeginSteps(upper / g_progressStride, lower, caption);
}
// An open: a hundredth of the file's length a step.
void BeginReadProgress(const CArchive& ar, UINT caption) {
  g_read = ReadMeasure();
  const CFile* file = ar.GetFile();
  if (file) {
    g_read.archive = &ar;
    if (file->IsKindOf(RUNTIME_CLASS(CCrusherFile)))
      g_read.packed = static_cast<const CCrusherFile*>(file);
    const ULONGLONG length = file->GetLength();
    g_read.perStep = length / kProgressSteps ? length / kProgressSteps : 1;
    g_read.nextAt = g_read.perStep;
  }
  BeginSteps(kProgressSteps, 1, caption);
}
void StepProgress() {
  if (g_read.archive) {
    for (const ULONGLONG taken = g_read.Taken(); taken >= g_read.nextAt && g_progressLeft > 0;
         g_read.nextAt += g_read.perStep)
      ShowStep();
    return;
  }
  if (++g_progressPending < g_progressStride) return;
  g_progressPending = 0;
  ShowStep();
}
void EndProgress() {
  g_read = ReadMeasure();
  g_progressLeft = 0;
  if (g_progress.end) g_progress.end();
}

// Steps the progress bar once per engine record stored or loaded.
void SetProgressStep(int step, CSearchEngine*, int, intptr_t) {
  if (step == kSetStoredEngine || step == kSetLoadedEngine) StepProgress();
}

CLibString DocumentSite() {
  CZubrinDoc* doc = CZubrinDoc::GetDocument();
  return doc ? CLibString(static_cast<LPCSTR>(doc->m_siteUrl)) : CLibString();
}

CString Setting(LPCSTR section, LPCSTR entry, LPCSTR fallback) {
  CWinApp* app = AfxGetApp();
  return app ? app->GetProfileString(section, entry, fallback) : CString(fallback);
}
int IntSetting(LPCSTR section, LPCSTR entry, int fallback) {
  CWinApp* app = AfxGetApp();
  return app ? static_cast<int>(app->GetProfileInt(section, entry, fallback)) : fallback;
}

// Sets the busy flag for the life of a new, open or save.
struct BusyScope {
  BusyScope() { InterlockedExchange(&CZubrinDoc::s_busy, 1); }
  ~BusyScope() { InterlockedExchange(&CZubrinDoc::s_busy, 0); }
  BusyScope(const BusyScope&) = delete;
  BusyScope& operator=(const BusyScope&) = delete;
};

// Serialize has told the user why the file cannot be taken; the open fails quietly.
[[noreturn]] void FailReported() {
  throw CUserException();
}

// A hash table size for about that many entries: odd, at least the map's own 17 and at most a
// few million buckets.
UINT CacheTableSize(UINT entries) {
  const UINT kLargest = 1u << 22;
  UINT size = entries < 17 ? 17 : (entries > kLargest ? kLargest : entries);
  return size | 1u;
}

// The framework's map keeps the table size it was given: a larger one means taking every
// entry out and putting it back.
void RehashEngineCache(CMapStringToOb& map, UINT size) {
  std::vector<std::pair<CString, CObject*>> entries;
  entries.reserve(static_cast<size_t>(map.GetCount()));
  POSITION position = map.GetStartPosition();
  while (position) {
    CString name;
    CObject* entry = nullptr;
    map.GetNextAssoc(position, name, entry);
    entries.emplace_back(name, entry);
  }
  map.RemoveAll();
  map.InitHashTable(size);
  for (auto& [name, entry] : entries) map.SetAt(name, entry);
}

}  // namespace

void SetDocumentProgressHooks(const DocumentProgressHooks& hooks) {
  g_progress = hooks;
}

const DocumentProgressHooks& GetDocumentProgressHooks() {
  return g_progress;
}

void CZubrinDoc::SetLoadProgressWindow(HWND progress) {
  g_loadProgress = progress;
}

CZubrinDoc::CZubrinDoc() : m_engineCache(10) {
  m_engineCache.InitHashTable(17);
  s_document = this;
  s_database = &m_database;
  SetDocumentSiteSource(DocumentSite);
  // A debug run dumps every page into its folder and may read another definitions file; both
  // must be known before the database loads.
  NQCommandLineInfo* commandLine = GetCommandLineInfo();
  CString dumpFolder = GetDirectoryField();
  if (commandLine && commandLine->m_bDebug && !dumpFolder.IsEmpty()) {
    CString enginesFile = commandLine->GetDebugOption("enginefile");
    SetDebugOptions(CLibString(static_cast<const char*>(dumpFolder)),
                    enginesFile.IsEmpty() ? nullptr : static_cast<const char*>(enginesFile));
  }
  CLibString key = BuildEngineDataKey();
  m_database.Load(g_loadProgress, key.c_str());
  MarkStartupPhase(startup::kDatabase);
}

CZubrinDoc::~CZubrinDoc() {
  m_runControl.reset();  // ends the run and its threads before the sets they use go
  m_currentSet = nullptr;
  m_manager.RemoveAll();
  ClearEngineCache();
  m_database.Free();
  if (s_document == this) {
    s_document = nullptr;
    s_database = nullptr;
    SetDocumentSiteSource(nullptr);
  }
}

void CZubrinDoc::ClearEngineCache() {
  m_engineCacheLock.Lock();
  POSITION position = m_engineCache.GetStartPosition();
  while (position) {
    CString name;
    CObject* entry = nullptr;
    m_engineCache.GetNextAssoc(position, name, entry);
    delete entry;
  }
  m_engineCache.RemoveAll();
  m_engineCacheLock.Unlock();
}

void CZubrinDoc::PrepareEngineCache(UINT entries) {
  ClearEngineCache();
  m_engineCache.InitHashTable(CacheTableSize(entries));
}

void CZubrinDoc::ResetEngineCache() {
  PrepareEngineCache(static_cast<UINT>(m_database.GetCount()));
  for (CListNode* node = m_database.GetEngines().Head(); node; node = node->Next()) {
    CSearchEngine* engine = CEngineList::EngineOf(node);
    AddEngineCache(engine->m_name.c_str());
  }
}

CEngineCache* CZubrinDoc::FindEngineCache(const CString& name) const {
  CObject* entry = nullptr;
  return m_engineCache.Lookup(name, entry) ? static_cast<CEngineCache*>(entry) : nullptr;
}

CEngineCache* CZubrinDoc::AddEngineCache(const CString& name) {
  m_engineCacheLock.Lock();
  CEngineCache* entry = FindEngineCache(name);
  if (!entry) {
    entry = new CEngineCache;
    m_engineCache.SetAt(name, entry);
  }
  m_engineCacheLock.Unlock();
  return entry;
}

bool CZubrinDoc::IsEngineExcluded(const CString& name) const {
  m_engineCacheLock.Lock();
  const CEngineCache* entry = FindEngineCache(name);
  const bool excluded = entry && entry->m_excluded;
  m_engineCacheLock.Unlock();
  return excluded;
}

void CZubrinDoc::RecomputeEngineCache() {
  POSITION cachePosition = m_engineCache.GetStartPosition();
  while (cachePosition) {
    CString name;
    CObject* entry = nullptr;
    m_engineCache.GetNextAssoc(cachePosition, name, entry);
    CEngineCache* cache = static_cast<CEngineCache*>(entry);
    cache->m_excluded = 0;
    cache->m_total = 0;
    cache->m_latest = 0;
  }
  for (POSITION position = m_manager.GetHeadPosition(); position;) {
    CEngineSet* set = m_manager.GetNext(position);
    for (const auto& [name, engine] : set->GetEngines()) {
      CString key = engine->m_name.c_str();
      CEngineCache* cache = AddEngineCache(key);
      if (engine->m_submitCount > 0) cache->m_total += static_cast<uint32_t>(engine->m_submitCount);
      if (engine->m_submitted && engine->m_lastSubmitDate > 0 &&
          static_cast<uint32_t>(engine->m_lastSubmitDate) > cache->m_latest)
        cache->m_latest = static_cast<uint32_t>(engine->m_lastSubmitDate);
    }
  }
}

void CZubrinDoc::AddProfileKeys() {
  const SiteProfileField* fields = GetProfileFieldNames();
  for (int i = 0; i < kSiteProfileFieldCount; ++i) m_profile.SetAt(fields[i].key, "");
}

void CZubrinDoc::DeleteContents() {
  m_currentSet = nullptr;
  m_manager.RemoveAll();
  m_profile.RemoveAll();
  m_missing.RemoveAll();
  // The run-time pane shows the runs of the document it stands beside, not of the one before.
  m_elapsedSeconds = 0;
}

BOOL CZubrinDoc::OnNewDocument() {
  BusyScope busy;
  MarkStartupPhase(startup::kWindowMade);
  if (!CDocument::OnNewDocument()) return FALSE;
  m_templateIndex = -1;
  m_templateName.Empty();
  m_readOnly = 0;
  m_openedPastBounds = false;
  m_siteUrl.Empty();
  m_lastRunUrl.Empty();
  m_matchedSite.Empty();
  // No date until a check runs: the reports and the list then say the document was not checked.
  m_lastRun = COleDateTime();
  m_reportTo.Empty();
  m_emailCc = Setting("Defaults", "EmailCc", "");
  m_emailFrom = Setting("Defaults", "EmailFrom", "");
  m_emailSubject = Setting("Defaults", "EmailSubject", "Your web site Summary Report");
  m_emailBody = Setting("Defaults", "EmailBody", "");
  m_reportsDir = CSearchProperties::LoadReportsDir();
  m_submitAuto = IntSetting("Defaults", "SubmitAuto", 0);
  m_limitTo = IntSetting("Defaults", "LimitTo", 3);
  m_submitWhen = IntSetting("Defaults", "SubmitWhen", 0);
  m_submitPageNo = IntSetting("Defaults", "SubmitPageNo", 1);
  m_submitRanking = IntSetting("Defaults", "SubmitRanking", 10);
  m_submitNotListed = IntSetting("Defaults", "SubmitNotListed", 0);
  AddProfileKeys();
  m_currentSet = m_manager.CreateFirstSet(&m_database);
  ResetEngineCache();
  SetAllEnginesEnabled(m_database, 1);
  if (m_currentSet) m_currentSet->RefreshEnabledFlags();
  m_fresh = 1;
  MarkStartupPhase(startup::kSetsMade);
  UpdateAllViews(nullptr, HINT_DOC_NEW);
  MarkStartupPhase(startup::kViewsFilled);
  SetModifiedFlag(FALSE);
  return TRUE;
}

BOOL CZubrinDoc::OnOpenDocument(LPCSTR lpszPathName) {
  BOOL result;
  // A document that never had contents (the first, at start-up) has nothing to go back to.
  const bool hadContents = m_currentSet != nullptr;
  {
    BusyScope busy;
    MarkStartupPhase(startup::kWindowMade);
    KeptDocumentPtr kept = SetDocumentAside(*this);
    m_templateIndex = -4;
    if (IntSetting("Properties", "IncludeNew", 1) == 0) SetAllEnginesEnabled(m_database, 0);
    result = CDocument::OnOpenDocument(lpszPathName);
    if (result) {
      CFileStatus status;
      m_readOnly = CFile::GetStatus(lpszPathName, status) && (status.m_attribute & CFile::readOnly);
      m_fresh = 0;
      MarkStartupPhase(startup::kSetsMade);
      UpdateAllViews(nullptr, HINT_DOC_OPENING);
      UpdateAllViews(nullptr, HINT_DOC_OPEN);
      MarkStartupPhase(startup::kViewsFilled);
      SetModifiedFlag(FALSE);
      // Said over the document it speaks of: the user sees what there is to trim.
      TellRefusalOnOpening(lpszPathName);
      return TRUE;
    }
    // The failure has been told; the user goes on with the document that was open.
    if (hadContents) {
      TakeDocumentBack(*this, *kept);
      return FALSE;
    }
  }
  OnNewDocument();
  return FALSE;
}

BOOL CZubrinDoc::OnSaveDocument(LPCSTR lpszPathName) {
  BusyScope busy;
  // Every save comes here (Save, Save As, the save on closing, that of a run from the command
  // line): nothing is written that opening would refuse. The user is told what to remove, and
  // the document stays as it is, its changes and their mark included. A term still being typed
  // is taken (or refused) first, as its edit ending would.
  UpdateAllViews(nullptr, HINT_DOC_EDITS_END);
  ForgetSaveFailure();  // a refusal below is no changed or unwritable file
  if (RefuseSave(lpszPathName)) return FALSE;
  BOOL result = CDocument::OnSaveDocument(lpszPathName);
  UpdateAllViews(nullptr, HINT_DOC_SAVE);
  if (result) SetModifiedFlag(FALSE);
  // The file it now lives in took the writing (a read-only one is refused): Save is on again
  // once a read-only document has been saved under another name.
  if (result) m_readOnly = 0;
  return result;
}

CFile* CZubrinDoc::GetFile(LPCSTR lpszFileName, UINT nOpenFlags, CFileException* pError) {
  CCrusherFile* file = nullptr;
  try {
    file = new CCrusherFile;
  } catch (const CUserException&) {
    return nullptr;
  }
  if (!file->Open(lpszFileName, nOpenFlags, pError)) {
    delete file;
    return nullptr;
  }
  return file;
}

void CZubrinDoc::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    StoreFile(ar);
    return;
  }
  UINT version = 0;
  ar >> version;
  if (version < 6 || version > kFileVersion) {
    m_currentSet = m_manager.CreateFirstSet(&m_database);
    // Versions count up one by one; a number this far beyond ours is not a version at all but
    // the first bytes of some other file, and offering an update for it would mislead.
    if (version > kMaxPlausibleVersion) {
      CFile* file = ar.GetFile();
      throw CDamagedFileException(CFileException::invalidFile,
                                  file ? file->GetFilePath().GetString() : nullptr);
    }
    if (version < 6) {
      AfxMessageBox(IDP_DOC_OLD_VERSION, MB_OK | MB_ICONSTOP);
    } else if (AfxMessageBox(IDP_DOC_NEWER_VERSION, MB_YESNO | MB_ICONQUESTION) == IDYES &&
               g_progress.postCommand) {
      g_progress.postCommand(ID_START_UPDATE);
    }
    FailReported();
  }
  try {
    LoadFile(ar, version);
  } catch (const CException&) {
    EndProgress();
    throw;
  } catch (const std::bad_alloc&) {
    // The bounds keep a document well within memory; a machine short of it still gets a word
    // rather than an ending without one. What was read is let go first, so the box has room.
    EndProgress();
    DeleteContents();
    ResetEngineCache();
    CFile* file = ar.GetFile();
    AfxMessageBox(LimitText(IDP_DOC_NO_MEMORY, file ? file->GetFilePath().GetString() : nullptr,
                            0, 0),
                  MB_OK | MB_ICONSTOP);
    FailReported();
  }
}

void CZubrinDoc::StoreFile(CArchive& ar) {
  UINT perSet = m_currentSet ? static_cast<UINT>(m_currentSet->GetEngineCount()) : 0;
  UINT total = perSet * static_cast<UINT>(m_manager.GetCount());
  BeginProgress(total, 1, IDS_DOC_WRITING);
  try {
    ar << static_cast<UINT>(kFileVersion) << total;
    StoreParts(ar);
    ar << static_cast<UINT>(m_manager.GetCount());
    for (POSITION setPosition = m_manager.GetHeadPosition(); setPosition;) {
      CEngineSet* set = m_manager.GetNext(setPosition);
      set->SetProgressCallback(SetProgressStep, 0);
      set->Serialize(ar);
    }
  } catch (const CException&) {
    EndProgress();
    throw;
  }
  EndProgress();
}

void CZubrinDoc::LoadFile(CArchive& ar, UINT version) {
  // The count of engine records the writer states; the records read are what count.
  UINT stated = 0;
  ar >> stated;
  BeginReadProgress(ar, IDS_DOC_READING);
  // One weight covers all that opening reads, charged as each part is read: a file that holds
  // a few heavy texts is refused as surely as one of many records.
  SetReadLimits limits;
  limits.recordsLeft = MaxEngineEntries();
  limits.bytesLeft = docbounds::MaxOpenBytes();
  if (version >= 8) {
    m_currentSet = nullptr;
    m_manager.RemoveAll();
    ResetEngineCache();
    for (POSITION position = m_engineCache.GetStartPosition(); position;) {
      CString name;
      CObject* entry = nullptr;
      m_engineCache.GetNextAssoc(position, name, entry);
      Charge(ar, limits, docbounds::CacheName(name.GetLength()));
    }
  }
  LoadParts(ar, limits, version);
  m_lastRunUrl = m_siteUrl;
  m_matchedSite = m_siteUrl;
  LoadSets(ar, limits);
  // The writer ends the file with the last term: bytes after it are no part of a document.
  BYTE more = 0;
  if (ar.Read(&more, 1) != 0) RefuseFile(ar, IDP_DOC_DAMAGED, 0);
  // Every view shows the current term: a file that lists none opens with one empty term, as
  // Clear All leaves it, and keeps its site and profile.
  if (!m_currentSet) m_currentSet = m_manager.CreateFirstSet(&m_database);
  if (version < 9) RecomputeEngineCache();
  EndProgress();
}

void CZubrinDoc::Charge(CArchive& ar, SetReadLimits& limits, docbounds::Charge charge) {
  if (!limits.Take(charge)) RefuseSetCount(ar, limits);
}

void CZubrinDoc::ReadCharged(CArchive& ar, SetReadLimits& limits, CString& text,
                             docbounds::Charge (*charging)(int64_t)) {
  if (!archivetext::Read(ar, text, [&](int64_t length) { return limits.Take(charging(length)); }))
    RefuseSetCount(ar, limits);
}

void CZubrinDoc::LoadProfile(CArchive& ar, SetReadLimits& limits, UINT count) {
  AddProfileKeys();
  const INT_PTR fields = m_profile.GetCount();
  for (UINT i = 0; i < count; ++i) {
    CString key, value;
    ReadCharged(ar, limits, key, docbounds::SettingText);
    ReadCharged(ar, limits, value,
                [](int64_t length) { return docbounds::ProfileText(0, length); });
    m_profile.SetAt(static_cast<LPCSTR>(key), static_cast<LPCSTR>(value));
  }
  // The site's own fields count too: the profile is saved whole and must read back. The file's
  // count is within the bound, so its entries are read first and told against what is taken
  // besides the fields every site has.
  if (m_profile.GetCount() > kMaxProfileEntries)
    RefuseFile(ar, IDP_DOC_TOO_MANY_OWN_FIELDS, static_cast<UINT>(kMaxProfileEntries - fields),
               static_cast<UINT>(m_profile.GetCount() - fields));
}

void CZubrinDoc::LoadEngineCache(CArchive& ar, SetReadLimits& limits) {
  UINT count = 0;
  ar >> count;
  if (count > kMaxCacheEntries) RefuseFile(ar, IDP_DOC_TOO_MANY_ENGINES, kMaxCacheEntries, count);
  // The table grows with what is actually read: a count that lies costs nothing.
  UINT sized = m_engineCache.GetHashTableSize();
  for (UINT i = 0; i < count; ++i) {
    CString name;
    UINT excluded = 0, engineTotal = 0, latest = 0;
    ReadCharged(ar, limits, name, docbounds::CacheName);
    ar >> excluded >> engineTotal >> latest;
    CEngineCache* cache = FindEngineCache(name);
    if (cache) {
      limits.Give(docbounds::CacheName(name.GetLength()));  // the entry is there already
    } else {
      // At the largest table the chains grow instead: rehashing again would gain nothing.
      const UINT larger = CacheTableSize(sized * 4);
      if (static_cast<UINT>(m_engineCache.GetCount()) >= sized * 2 && larger > sized) {
        RehashEngineCache(m_engineCache, larger);
        sized = larger;
      }
      cache = new CEngineCache;
      m_engineCache.SetAt(name, cache);
    }
    cache->m_excluded = excluded;
    cache->m_total = engineTotal;
    cache->m_latest = latest;
  }
}

void CZubrinDoc::LoadSets(CArchive& ar, SetReadLimits& limits) {
  UINT setCount = 0;
  ar >> setCount;
  // The terms and records a file may hold do not depend on the engine database: a file saved
  // before the database grew opens again (and is said to be past what a save keeps).
  if (setCount > kMaxSearchTerms) RefuseFile(ar, IDP_DOC_TOO_MANY_TERMS, kMaxSearchTerms, setCount);
  // Every term holds an entry per database engine, whatever its records say.
  Charge(ar, limits, docbounds::TermEntries(setCount, m_database.GetCount()));
  // The sets that wait look their records' names up in one index of the database's engines.
  const CEngineSet::NameIndex names =
      setCount > 1 ? CEngineSet::IndexNames(m_database) : CEngineSet::NameIndex();
  for (UINT i = 0; i < setCount; ++i) {
    // Only the set shown first is needed at once: the others make their clones (one engine each,
    // with its connection state) when the user or a run first turns to them.
    CEngineSet* set = m_currentSet ? new CEngineSet(&m_database, CEngineSet::kClonesWait)
                                   : new CEngineSet(&m_database, 0, CString());
    m_manager.AddSet(set);
    if (!m_currentSet) m_currentSet = set;
    set->SetProgressCallback(SetProgressStep, 0);
    struct LimitsInUse {
      CEngineSet* set;
      ~LimitsInUse() {  // also when the archive throws
        set->UseReadLimits(nullptr);
        set->UseNameIndex(nullptr);
      }
    } inUse{set};
    set->UseReadLimits(&limits);
    set->UseNameIndex(&names);
    set->Serialize(ar);
    if (limits.breach != SetReadLimits::kWithin) RefuseSetCount(ar, limits);
    if (set->m_name.GetLength() > kMaxSearchTermLength)
      RefuseFile(ar, IDP_DOC_LONG_TERM, kMaxSearchTermLength);
  }
}

void CZubrinDoc::RefuseSetCount(CArchive& ar, const SetReadLimits& limits) {
  const UINT count = limits.count > 0xFFFFFFFFLL ? 0xFFFFFFFFu : static_cast<UINT>(limits.count);
  switch (limits.breach) {
    case SetReadLimits::kRecords:
      RefuseFile(ar, IDP_DOC_TOO_MANY_RECORDS, MaxEngineEntries(), count);
    case SetReadLimits::kResultsPerRecord:
      RefuseFile(ar, IDP_DOC_TOO_MANY_RESULTS, SetReadLimits::kMaxResultsPerRecord, count);
    case SetReadLimits::kLongTerm:
      RefuseFile(ar, IDP_DOC_LONG_TERM, kMaxSearchTermLength);
    case SetReadLimits::kDamaged:
      RefuseFile(ar, IDP_DOC_DAMAGED, 0);
    default:
      RefuseFile(ar, IDP_DOC_TOO_LARGE, MaxOpenMB(), 0, OpenAdviceFor(limits.taken.Heaviest()));
  }
}

void CZubrinDoc::TellLimit(UINT messageId, UINT limit) const {
  CString text;
  text.LoadString(messageId);
  char number[16];
  snprintf(number, sizeof number, "%u", limit);
  text.Replace("%1", number);
  snprintf(number, sizeof number, "%d", m_database.GetCount());
  text.Replace("%2", number);
  AfxMessageBox(text, MB_OK | MB_ICONINFORMATION);
}

void CZubrinDoc::RefuseFile(CArchive& ar, UINT messageId, UINT limit, UINT count, UINT adviceId) {
  EndProgress();
  CFile* file = ar.GetFile();
  CString text =
      LimitText(messageId, file ? file->GetFilePath().GetString() : nullptr, limit, count);
  if (adviceId) {
    CString advice;
    advice.LoadString(adviceId);
    text += " " + advice;
  }
  AfxMessageBox(text, MB_OK | MB_ICONSTOP);
  FailReported();
}

void CZubrinDoc::SetEngineEnabledInAllSets(const CLibString& name, int32_t flag) {
  for (POSITION position = m_manager.GetHeadPosition(); position;) {
    CEngineSet* set = m_manager.GetNext(position);
    if (CSearchEngine* engine = set->FindEngine(name)) engine->m_enabled = flag;
  }
}

bool CZubrinDoc::FindSiteResult(const CLibString& engineName, CSearchResult& out) {
  CSearchEngine* engine = m_currentSet ? m_currentSet->FindEngine(engineName) : nullptr;
  if (!engine) return false;
  if (runflags::Read(m_running)) {
    // While a run goes, each worker flags its engine's results as its query ends and may still
    // be working on them: the flags and places are read here, nothing is written, and no text
    // is copied that the worker may be changing.
    for (CListNode* node = engine->m_results.Head(); node; node = node->Next()) {
      const auto* record = static_cast<const CSearchResult*>(node->Payload());
      if (!record->m_matched) continue;
      out.m_index = record->m_index;
      out.m_page = record->m_page;
      out.m_position = record->m_position;
      out.m_matched = 1;
      return true;
    }
    return false;
  }
  // Each result is tested on a copy: with dump-results on, matching empties the text of every
  // result that misses, and the list shows its rows for whatever address is being typed. A
  // match is still flagged on the result itself, as the reports and the saved file read it.
  const CLibString site = static_cast<LPCSTR>(m_siteUrl);
  const int mode = GetMatchRestrict();
  if (!GetDumpResults()) return FindMatchingResult(*engine, out, site, mode) == 1;
  bool found = false;
  for (CListNode* node = engine->m_results.Head(); node; node = node->Next()) {
    auto* record = static_cast<CSearchResult*>(node->Payload());
    CSearchResult copy = *record;
    if (!ResultMatchesUrls(*engine, copy, site, mode)) continue;
    record->m_matched = 1;
    record->m_matchedText = copy.m_matchedText;
    if (!found) out = *record;
    found = true;
  }
  return found;
}

bool CZubrinDoc::FollowedLinkMatches(CSearchEngine& engine, CSearchResult& record) {
  return ResultMatchesUrls(engine, record, static_cast<LPCSTR>(m_siteUrl), GetMatchRestrict());
}

void CZubrinDoc::RecloneCurrentSet() {
  if (m_currentSet) m_currentSet->RecloneEnabledEngines(static_cast<LPCSTR>(m_siteUrl), 1);
}

void CZubrinDoc::SetSiteUrl(const CString& site) {
  m_siteUrl = site;
  // During a run the workers flag results for the address the run started with; the end of
  // the run matches them against the address then.
  if (runflags::Read(m_running))
    m_rematchAfterRun = true;
  else
    RematchSite();
}

bool CZubrinDoc::RematchAfterRun() {
  if (!m_rematchAfterRun) return false;
  m_rematchAfterRun = false;
  RematchSite();
  return true;
}

void CZubrinDoc::RematchSite() {
  if (m_matchedSite == m_siteUrl) return;
  const CLibString site = static_cast<LPCSTR>(m_siteUrl);
  const int mode = GetMatchRestrict();
  for (POSITION position = m_manager.GetHeadPosition(); position;) {
    CEngineSet* set = m_manager.GetNext(position);
    // A set whose clones are not made yet matches its results when they are.
    if (!set->ClonesWaiting()) set->RematchSite(site, mode);
  }
  m_matchedSite = m_siteUrl;
}

bool CZubrinDoc::WasEverChecked() const {
  return m_lastRun.GetStatus() == COleDateTime::valid && static_cast<DATE>(m_lastRun) != 0;
}

CString CZubrinDoc::GetSearchTerm() const {
  return m_currentSet ? m_currentSet->GetName() : CString();
}
