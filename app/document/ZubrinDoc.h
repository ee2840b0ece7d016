// CZubrinDoc: the one document of the program: the site, its search terms as engine sets with
// their results, the submission values and rules, the report mail settings and the engine cache.
// It owns the engine database. The file is an archive stored through CCrusherFile; version 9 is
// written, versions 6 to 9 are read.
#pragma once
#include <windows.h>

#include <cstdint>
#include <memory>

#include "app/document/EngineCache.h"
#include "app/run/RunRules.h"
#include "engines/db/DocumentBounds.h"
#include "engines/db/EngineList.h"
#include "engines/sets/EngineManager.h"
#include "foundation/core/NVList.h"
#include "framework/collections/MapStringToOb.h"
#include "framework/core/OleDateTime.h"
#include "framework/docview/Document.h"
#include "framework/threads/CriticalSection.h"
#include "resources/resource.h"

class CCmdUI;
class CEngineSet;
class CRunControl;
class IRunViews;
class CSearchEngine;
class CSearchResult;
using SetReadLimits = docbounds::ReadLimits;

// The main frame's progress bar, which the window side connects; unset calls do nothing.
struct DocumentProgressHooks {
  void (*begin)(UINT upper, UINT lower, UINT captionId) = nullptr;
  void (*step)() = nullptr;
  void (*end)() = nullptr;
  void (*postCommand)(UINT command) = nullptr;  // to the main window
  void (*fitPane)(UINT paneId) = nullptr;       // a status pane fits its width to its text
};
void SetDocumentProgressHooks(const DocumentProgressHooks& hooks);
const DocumentProgressHooks& GetDocumentProgressHooks();

// The command and view hints of the document (its texts are in resources/resource.h).
enum : UINT {
  ID_START_UPDATE = 32774,
  HINT_DOC_NEW = 110,
  HINT_DOC_OPEN = 111,
  HINT_DOC_SAVE = 112,
  // Sent before a save or a run reads the document: an edit still open in a window ends now.
  HINT_DOC_EDITS_END = 113,
  HINT_DOC_OPENING = 140,
};

class CZubrinDoc : public CDocument {
  DECLARE_DYNCREATE(CZubrinDoc)
 public:
  static const UINT kFileVersion = 9;
  // A first word above this is not taken for a version of a newer program.
  static const UINT kMaxPlausibleVersion = 0xFFFF;
  // What a document may hold: the limits are the bounds module's (engines/db/DocumentBounds.h),
  // which the engine sets keep to as well.
  static constexpr int kMaxSiteUrlLength = docbounds::kMaxSiteUrlLength;
  static constexpr int kMaxSearchTermLength = docbounds::kMaxSearchTermLength;
  static constexpr UINT kMaxSearchTerms = docbounds::kMaxSearchTerms;
  static constexpr UINT kMaxEngineEntries = docbounds::kMaxEngineEntries;
  static constexpr UINT kMaxCacheEntries = docbounds::kMaxCacheEntries;
  static constexpr UINT kMaxProfileEntries = docbounds::kMaxProfileEntries;
  static constexpr UINT kMaxDocumentMB = docbounds::kMaxDocumentMB;
  static constexpr int64_t kMaxDocumentBytes = int64_t{kMaxDocumentMB} << 20;
  // The bound a save keeps to (docbounds::MaxDocumentBytes); opening takes its margin besides
  // (MaxOpenBytes), so that a file saved before the engine database grew opens again.
  static int64_t MaxDocumentBytes() { return docbounds::MaxDocumentBytes(); }
  static UINT MaxDocumentMB() { return static_cast<UINT>(MaxDocumentBytes() >> 20); }
  static UINT MaxOpenMB() { return static_cast<UINT>(docbounds::MaxOpenBytes() >> 20); }
  // 0: the bound as above again.
  static void SetMaxDocumentBytesForTests(int64_t bytes) {
    docbounds::SetMaxDocumentBytesForTests(bytes);
  }
  // What the document takes as its reader weighs it: what a check may add is what is left of
  // MaxDocumentBytes, so that every document saved opens again. User-interface thread, no run
  // under way.
  int64_t WeighDocument() const;
  // An entry of the engine cache, as weighed: the entry, its place in the map (its name besides).
  static constexpr int64_t kCacheEntryBytes = docbounds::kCacheEntryBytes;
  // The engine records a document's terms may hold: kMaxEngineEntries, or less for a test
  // (0: that again).
  static UINT MaxEngineEntries() { return docbounds::MaxEngineEntries(); }
  static void SetMaxEngineEntriesForTests(UINT entries) {
    docbounds::SetMaxEngineEntriesForTests(entries);
  }
  // The most search terms a save keeps with a database of that many engines. Opening takes
  // kMaxSearchTerms whatever the database.
  static UINT MaxSearchTerms(int engineCount) { return docbounds::MaxSearchTerms(engineCount); }
  UINT MaxSearchTerms() const { return MaxSearchTerms(m_database.GetCount()); }
  // The rule of a save has two operations: measure the document as a save would write it, and
  // refuse what passes one of its bounds. The limits, weights and charges are the bounds
  // module's (docbounds); the words are the document's.
  // The document measured for each bound a save keeps, in the order its reader meets them.
  struct Totals {
    int64_t profile = 0;       // site profile entries
    int64_t cacheEntries = 0;  // engine cache entries once read again
    int64_t siteLength = 0;
    UINT sets = 0;
    int64_t longestTerm = 0;
    int64_t records = 0;
    int64_t mostResults = 0;  // the exact measure only
    int64_t weight = 0;
    docbounds::Weight parts;  // the exact measure only: the weight by what it is made of
  };
  // Exact: by the writer's own walk of every record, with results dumped or not as the setting
  // now says (sets whose clones wait make them). Otherwise as far as reading told, without making
  // the clones of terms not shown yet: what their reading took stands for them.
  Totals Measure(bool exact) const;
  // What a save refuses of the document so measured: the message that says so, with the limit
  // and the document's count, and for the weight what is heavy (messageId 0: none; it opens
  // again).
  struct Refusal {
    UINT messageId = 0;
    UINT limit = 0;
    UINT count = 0;
    UINT adviceId = 0;  // for the weight: what is heavy and what would help
  };
  Refusal Refuse(const Totals& totals) const;
  // Tells the user that an edit stopped at a limit: the message with %1 the limit and %2 the
  // number of engines of the database.
  void TellLimit(UINT messageId, UINT limit) const;

  CZubrinDoc();
  ~CZubrinDoc() override;

  BOOL OnNewDocument() override;
  BOOL OnOpenDocument(LPCSTR lpszPathName) override;
  BOOL OnSaveDocument(LPCSTR lpszPathName) override;
  void Serialize(CArchive& ar) override;
  CFile* GetFile(LPCSTR lpszFileName, UINT nOpenFlags, CFileException* pError) override;
  void DeleteContents() override;
  // Closing the window during a run only marks the close as pending; the run's end closes it.
  BOOL SaveModified() override;
  // Nobody answers in an unattended run: a file another program changed is kept.
  ChangedFile AskReplaceChangedFile(LPCSTR lpszPathName) override;

  // ---- engine-set operations of the run control and the views ----
  int CountActiveSets() const { return m_manager.CountActive(); }
  // Sets the named engine's enabled flag in every engine set.
  void SetEngineEnabledInAllSets(const CLibString& name, int32_t flag);
  // The first result of the engine in the current set that matches the site; false when none.
  // During a run it is the first result its worker flagged (places only, no texts).
  bool FindSiteResult(const CLibString& engineName, CSearchResult& out);
  bool FollowedLinkMatches(CSearchEngine& engine, CSearchResult& record);
  void RecloneCurrentSet();
  // A new site address. The results of every set are matched against it at once (a run
  // matches them when it ends), so the list, the reports and the saved document agree with
  // what the document shows when it is opened again.
  void SetSiteUrl(const CString& site);
  // Matches the results again when the address changed since they were last matched.
  void RematchSite();
  // At the end of a run: matches the results against an address edited during the run; true
  // when it did.
  bool RematchAfterRun();
  // Whether the document was opened holding more than a save keeps (it was said so).
  bool OpenedPastBounds() const { return m_openedPastBounds; }
  // Whether a check ever ran in this document (the date of its last run is set).
  bool WasEverChecked() const;
  CString GetSearchTerm() const;

  // Puts one zero entry per database engine into the cache, dropping everything else.
  void ResetEngineCache();
  // Totals and latest submission days from the sets; every flag 0.
  void RecomputeEngineCache();
  CEngineCache* FindEngineCache(const CString& name) const;
  // The entry of the engine, added with zero words when missing. The map is the user-interface
  // thread's; the workers of a run only ask whether an engine is excluded. Both take the cache
  // lock, so the question never meets the map while an entry is added.
  CEngineCache* AddEngineCache(const CString& name);
  bool IsEngineExcluded(const CString& name) const;

  // ---- run commands (ZubrinDocRun.cpp) ----
  void OnCheckAll();
  void OnCheckSelected();
  void OnCheckCurrent();
  void OnSubmitCurrent();
  void OnSubmitSelected();
  void OnDebugRun();
  void OnStop();
  void OnToggleSubmitAuto();
  void OnMarkSubmitted();
  void OnEngineFlag();
  // Enabled and checked state of a run command, for its update handler.
  runrules::CommandUi GetRunCommandUi(UINT commandId);
  // The windows the run talks to; null until the main frame connects them.
  void SetRunViews(IRunViews* views);
  CRunControl& GetRunControl();

  // ---- document commands and status panes (ZubrinDocCommands.cpp) ----
  // The end of a run started from the command line is taken once: true for the first caller.
  static bool MarkAutomatedEnd();
  static bool AutomatedEndReached();
  static void ResetAutomatedEnd();  // tests
  // The check of all active sets asked for on the command line. An unattended run that cannot
  // start ends the program with the reason in the log instead of waiting for nobody.
  void StartCommandLineCheck();
  // Texts of the rate pane (bytes per second; no meter: empty) and of the elapsed-time pane.
  static CString RatePaneText(bool running, bool hasMeter, uint32_t bytesPerSecond);
  static CString ElapsedPaneText(long seconds);
  // Makes the next (or previous) search term current, wrapping; false when there is no other.
  bool MoveToTerm(bool next);

  // The window that the engine database's loader moves while the constructor loads it.
  static void SetLoadProgressWindow(HWND progress);
  static CZubrinDoc* GetDocument() { return s_document; }
  static CEngineList* GetEngineDatabase() { return s_database; }
  static volatile LONG s_busy;  // 1 while new, open or save runs

  // ---- fields, in this order ----
  CString m_siteUrl;
  CString m_lastRunUrl;
  COleDateTime m_lastRun;
  CMapStringToOb m_engineCache;  // name -> CEngineCache, owned
  CString m_reportTo, m_emailCc, m_emailFrom, m_emailSubject, m_emailBody;
  CString m_reportsDir;
  CNVList m_missing;  // not saved
  CNVList m_profile;
  int32_t m_submitAuto = 0, m_submitWhen = 0, m_submitRanking = 10, m_submitPageNo = 1,
          m_limitTo = 3, m_submitNotListed = 0;
  volatile LONG m_running = 0, m_readOnly = 0, m_stop = 0, m_closePending = 0, m_fresh = 1,
                m_spare = 0;
  CEngineList m_database;
  CEngineSet* m_currentSet = nullptr;
  CEngineManager m_manager;
  int32_t m_templateIndex = -1;
  CString m_templateName;
  CString m_matchedSite;           // not saved: the address the results' match flags are for
  bool m_rematchAfterRun = false;  // not saved: the address was edited during a run
  bool m_openedPastBounds = false;  // not saved: see OpenedPastBounds
  // Not saved: the time of this document's current or last run, as the run-time pane shows it.
  // Another document (a new one, or one opened) has had no run yet.
  long m_elapsedSeconds = 0;

 protected:
  void OnRunCheckAll() { StartCommandLineCheck(); }
  void OnNextTerm();
  void OnPreviousTerm();
  void OnUpdateTermMove(CCmdUI* pCmdUI);
  void OnStartUpdate();

 public:
  // After the user accepted the update notice: starts the update program (which closes the
  // main window). True when it acted.
  bool CheckPendingUpdate();
  // Keeps the toolbar's template combo in step with the chosen template (index and name): a
  // deleted template leaves the combo, a saved one joins it, an opened document's is found.
  void SyncTemplateCombo(HWND combo);

 protected:
  void OnSaveTemplate();
  void OnDeleteTemplate();
  void OnUpdateTemplateCombo(CCmdUI* pCmdUI);
  void OnUpdateRunCommand(CCmdUI* pCmdUI);
  void OnUpdateIdleOnly(CCmdUI* pCmdUI);
  void OnUpdateIdleNotBusy(CCmdUI* pCmdUI);
  void OnUpdateDeleteTemplate(CCmdUI* pCmdUI);
  void OnUpdateFileSave(CCmdUI* pCmdUI);
  void OnUpdateSendMail(CCmdUI* pCmdUI);
  void OnUpdateEnginesPane(CCmdUI* pCmdUI);
  void OnUpdateActivePane(CCmdUI* pCmdUI);
  void OnUpdateRatePane(CCmdUI* pCmdUI);
  void OnUpdateElapsedPane(CCmdUI* pCmdUI);
  DECLARE_MESSAGE_MAP()

 private:
  void ShowPane(CCmdUI* pCmdUI, const CString& text);
  void UpdateSubmittedCache(const CString& name);
  std::unique_ptr<CRunControl> m_runControl;
  IRunViews* m_runViews = nullptr;
  void ClearEngineCache();
  mutable CCriticalSection m_engineCacheLock;
  // Empties the cache and sizes its table for about that many entries, so that lookups by
  // name stay short whatever the number of engines a file names.
  void PrepareEngineCache(UINT entries);
  void LoadEngineCache(CArchive& ar, SetReadLimits& limits);
  void LoadProfile(CArchive& ar, SetReadLimits& limits, UINT count);
  void LoadSets(CArchive& ar, SetReadLimits& limits);
  // Takes what a part just read weighs from what opening may still take; refuses the file when
  // it does not fit.
  void Charge(CArchive& ar, SetReadLimits& limits, docbounds::Charge charge);
  // Reads a text of the file, charged by the length it states before its characters are read.
  void ReadCharged(CArchive& ar, SetReadLimits& limits, CString& text,
                   docbounds::Charge (*charging)(int64_t));
  // The parts of the document besides its sets, in the file's order, handed to out: the writer
  // stores them, the weigher measures them, and the reader reads them and charges each as it is
  // read (ZubrinDocBounds.cpp): one order and one weight for all three.
  template <class Doc, class Out>
  static void WalkParts(Doc& doc, Out& out);
  struct PartReader;
  void LoadParts(CArchive& ar, SetReadLimits& limits, UINT version);
  // What the engine cache, the texts and the profile take, and an entry per database engine in
  // every set.
  docbounds::Weight FixedWeight(UINT setCount) const;
  // The entries the cache has once read again: its own and every database engine's.
  int64_t CacheEntriesOnReading() const;
  // After an open: tells the user when the document holds more than a save may write (the
  // engine database grew since it was saved), and what to remove.
  void TellRefusalOnOpening(LPCSTR path);
  // A message of a limit: %1 the path (none: "The document"), %2 the limit, %3 the count, %4 the
  // engines of the database, %5 the reason (a text of its own, taken as it is).
  CString LimitText(UINT messageId, LPCSTR path, UINT limit, UINT count,
                    const CString& reason = CString()) const;
  // When a save would write what opening refuses, tells the user and answers true.
  bool RefuseSave(LPCSTR path);
  // What one more search term takes besides its own records: the entry every database engine
  // has in every term.
  int64_t TermEntriesWeight() const;
  // New terms come in through it, within the bounds above (app/document/TermIntake.h).
  friend class CTermIntake;
  // What of the document a save would not write, with what is heavy and what would help: the
  // reason of a refused save, and of the note on a document opened past a save's bounds.
  CString RefusalReason(const Refusal& refusal) const;
  void StoreParts(CArchive& ar) const;
  // Tells the user which limit the file passes and fails the open, leaving the file as it is.
  [[noreturn]] void RefuseFile(CArchive& ar, UINT messageId, UINT limit, UINT count = 0,
                               UINT adviceId = 0);
  // What an open refused for the weight says is heavy.
  static UINT OpenAdviceFor(docbounds::Part heaviest);
  // The same for a set whose reading stopped at a limit of its counts.
  [[noreturn]] void RefuseSetCount(CArchive& ar, const SetReadLimits& limits);
  void AddProfileKeys();
  void StoreFile(CArchive& ar);
  void LoadFile(CArchive& ar, UINT version);
  static CZubrinDoc* s_document;
  static CEngineList* s_database;
};
