// CSearchEngine: one search engine or directory. The engine database makes one prototype per
// enabled engine definition; each engine set clones the prototypes, and a worker thread runs
// one clone's query (and submission) at a time. Everything an engine does is driven by its
// definition keys, read from EngineKeyList under the engine's name.
//
// The class is split over several files: construction, cloning, the query call and the hooks
// live in SearchEngine.cpp; request generation, result parsing, submission and the other
// interpreter operations live in the interpreter's own files.
#pragma once

#include <cstdint>

#include "engines/parse/FormRecord.h"
#include "engines/submit/FormSubmitter.h"
#include "engines/submit/SubmitForm.h"
#include "engines/db/SearchResult.h"
#include "engines/db/StoredWeight.h"
#include "foundation/core/LibString.h"
#include "foundation/core/LinkedList.h"
#include "foundation/core/NVList.h"

// What a run did with an engine's results from before, when its query of them failed: the copy
// from before given its place back, or that copy lost (the document had no room for it).
enum class EarlierRecord : uint8_t { kNone, kKept, kLost };

class CSearchEngine : public CFormSubmitter {
 public:
  CSearchEngine();
  ~CSearchEngine() override;

  // Back to the state of a fresh engine: query state and counters cleared, enabled, a new
  // empty form record, the debug flag from the debug options. The name and results stay.
  void Init();

  // Definition lookup: the value of key (which begins with ".") for this engine; empty when
  // absent. The number form reads it with atoi (empty = 0).
  CLibString GetKey(const char* key) const;
  int GetKeyInt(const char* key) const;

  // Asks the engine for one search term: raises the query start, runs the page loop and raises
  // the query end with the connection-success flag, which is 0 for a query that failed (see
  // m_queryFailure). Returns the number of results.
  int32_t RunQuery(const CLibString& keywords, int32_t maxResults, int32_t timeoutSeconds);

  // A query as a whole lasts at most this many page bounds (the HTTP client's bound of one
  // page's fetch, for the query's time-out), pauses between its pages included: an engine
  // that sends each page just within its bound must not hold the run for pages times the bound.
  static constexpr int kQueryPageBounds = 4;
  // The page bound, and while a query runs no more than what is left of the query's time.
  int64_t GetPageTransferSeconds() override;

  // ---- virtual operations, in this order ----
  // A new engine with this one's name and forms only (no results, query state or history);
  // null when memory runs out.
  virtual CSearchEngine* Clone() const;
  virtual int GetIcon() const;
  virtual CLibString GetCountry() const;
  virtual CLibString GetLanguage() const;
  virtual CLibString GetCategory() const;
  virtual CLibString GetName() const;
  virtual CLibString GetSearchUrl() const;
  virtual CLibString GetHomePage() const;
  virtual CLibString GetAddPage() const;
  // The first request text of a query, and the next one (empty: no further page).
  virtual CLibString GenFirst();
  virtual CLibString GenNext();
  // Reads the current page text; returns the number of result blocks found.
  virtual int32_t ParseResultsPage();
  virtual bool CanSubmit() const;
  // Submits the site of the profile; true when the last attempted address was taken.
  virtual bool Submit(const CNVList& profile);
  virtual void OnBegin();
  // Makes, reports and appends the record of one result block; returns the results added from
  // the current page so far.
  virtual int32_t FollowResultLinks(const CLibString& blockText);
  virtual void OnEnd();

  // ---- interpreter operations (not virtual) ----
  // Request texts.
  void SubstitutePlaceholders(CLibString& text, bool encodeKeywords);
  CLibString ResolveUrl(const CLibString& request);
  // The page loop of a query, and one request (method: "get"/"post", or null to take it from
  // the request's prefix; interfaceAddress: a dotted address to connect to, or empty).
  void GetResults();
  CLibString SendForm(CLibString& page, const CLibString& request, const char* method,
                      const CLibString& interfaceAddress);
  // Result pages.
  void TakeNextPageLink(int position, int lastLinkOpening, bool marker1Seen, bool marker2Seen,
                        int marker1Length, int marker2Length);
  // Results.
  void AddResult(const CSearchResult& record);
  CLibString GetResultLink(const CLibString& block);
  CLibString GetResultUrl(const CLibString& block, bool decode);
  int32_t GetPageIndex() const { return m_pageIndex; }
  int32_t GetTotalHits() const { return m_totalHits; }
  int32_t GetResultCount() const { return static_cast<int32_t>(m_results.GetCount()); }
  // The budget the results of this engine's queries are kept within (not owned; null: none).
  // A result whose weight does not fit is not kept, and the query reads no further page.
  void SetResultBudget(CResultBudget* budget);
  // The results now take what they will take when stored (the dump of unmatched results after
  // the query's matching): the rest of what they took goes back to the budget.
  void SettleResultBudget();
  // Whether a query of this engine object found results that the budget did not let it keep.
  bool ResultsNotKept() const { return m_resultsNotKept != 0; }
  // Whether the last submission's answer page was dropped for want of room in the document:
  // said by the run, or by the note that took the page's place (storedweight::KeepAnswerPage),
  // which the document keeps.
  bool ResponseNotKept() const {
    return m_responseNotKept != 0 || storedweight::IsAnswerLeftOutNote(m_responseText);
  }
  // The form record, made empty when first asked for; null only when memory runs out. Until
  // then m_forms is null, which reads as an empty record.
  CFormRecord* Forms();
  // Submission. Which request goes for this profile, every text of it the profile fills, and
  // its fields.
  int MarkSubmitted(bool submitted);
  // The one place a submission that was made ends (SubmitOutcome.cpp): the stored answer, the
  // history unless told not to touch it, and the outcome event, which the engine list's row
  // hears; a failure with a reason is told to the run first, with why. A submission the user
  // stopped (the engine aborted or stopped) stores nothing and says only that it was stopped.
  // Returns submitted.
  bool EndSubmission(bool submitted, const CLibString& why, const CLibString& answer,
                     bool history = true);
  SubmitForm GetSubmitForm(const CNVList& profile) const;
  CLibString GetSubmitText(const CNVList& profile) const;
  int GetNeededSiteFields(CNVList& list, const CNVList& profile) const;
  int FindMissingSiteFields(const CNVList& profile, CNVList& missing) const;
  CLibString GetSubmitImageCode(const CLibString& page);
  // Directory categories.
  int CategoryDrillDown(const CLibString& address, CNVList& list, int32_t& addUrlFound,
                        const CNVList& profile);
  int ReadCategoryPage(const CLibString& page, CNVList& list, CLibString& request);
  // The fields the directory's sign-in to its category pages needs that the profile gives no
  // value; the sign-in does not go out while there are any.
  int FindMissingSignInFields(const CNVList& profile, CNVList& missing) const;

  // Raises an engine event through the socket callback.
  void RaiseEvent(int code, uintptr_t data = 0) { Notify(code, data); }

  // ---- fields, in this order (public: the engine sets, the run and the reports read them) ----
  CLibString m_name;      // the engine's section name in the definitions
  CLinkedList m_results;  // owned CSearchResult records, with their count
  int32_t m_enabled = 1;
  CLibString m_urlToFind;  // the user's site addresses
  CLibString m_nextUrl;    // the next-page address a result page gave (#NEXTURL#)
  CLibString m_keywords;
  int32_t m_maxResults = 0;
  int32_t m_timeout = 0;        // seconds, for the socket
  CLibString m_currentUrl;      // address of the page being looked at
  int32_t m_pageIndex = 0;      // 0 for the first result page of a query
  int32_t m_pageResults = 0;    // results added from the current page
  int32_t m_previousRank = 0;   // -1 none recorded, 0 not found, else the rank of the last run
  CLibString m_resultsPerPage;  // the results-per-page log of a dumping run
  CFormRecord* m_forms = nullptr;  // owned; null until a form is read (see Forms)
  CLibString m_pageText;  // text of the page last fetched
  int32_t m_submitCount = 0;
  int32_t m_firstSubmitDate = 0;  // day numbers, 0 = never
  int32_t m_lastSubmitDate = 0;
  int32_t m_lastVisitDate = 0;
  uint8_t m_submitted = 0;         // outcome of the last attempt
  CLibString m_responseText;       // the last submission's answer, or the mail outcome
  int32_t m_pagesParsed = 0;       // #TOTALPAGES#
  int32_t m_firstPageResults = 0;  // #FIRSTPAGERESULTS#
  uint8_t m_debug = 0;             // page dumps on
  uint8_t m_resultsNotKept = 0;    // see ResultsNotKept
  uint8_t m_responseNotKept = 0;   // see ResponseNotKept (the run sets it)
  // Why this engine's last query in this run got no whole answer (a connect refused or not
  // made, no address, a proxy that refused, a time-out, a connection cut before a page was
  // whole, an HTTP error status), in the words the engine list shows; empty when the query was
  // answered or the engine was not asked in this run. m_queryEndedEarly, the query's own mark:
  // result pages came before the failure. m_earlierRecord, the run's: what became of the
  // engine's results from before a failed query (RankMatcher.h reads both). None is stored.
  CLibString m_queryFailure;
  bool m_queryEndedEarly = false;
  EarlierRecord m_earlierRecord = EarlierRecord::kNone;
  // Whether the page last parsed said that more results follow: a next-page marker stood in a
  // link on it that leads somewhere (whether or not the link's address is one the query can
  // fetch), or it held the form that the next request sends back ("#FORMNEXT#"). The page loop
  // clears it before each parse; a 404 or 410 on a page it said is there is no end of results.
  // (A byte, beside the two marks above: every entry of a document holds an engine.)
  uint8_t m_pageSaidMore = 0;
  // Query state the interpreter keeps besides.
  int32_t m_nextLinkFound = 0;
  // What TakeNextPageLink learnt about the page while ParseResultsPage reads it, so that a page
  // full of next-page markers outside links costs one look at each link, not one per marker.
  // The memo is the parse's own, on its stack, and its thread finds it (ResultParsing.cpp):
  // every entry of a document holds an engine, and a field of it costs that many times over.
  struct NextLinkMemo {
    const char* page = nullptr;  // the page it was learnt on; null: nothing known
    int length = 0;
    int opening = -1;  // the link last looked at, and where its tag ends
    int tagEnd = -1;
    int closeFrom = -1;  // the first "</a" at or after closeFrom (-1: none)
    int close = -1;
    int refused = -1;  // a link whose address is no web address, or none
  };
  int32_t m_totalHits = 0;  // the total the engine reported; not read today

 protected:
  // The socket's idle hook, then the engine's idle tick.
  void OnIdle() override;

 private:
  void FreeResults();
  // A kept result's text changed from before: the budget gives or takes the difference. False
  // (nothing taken) when the larger text does not fit.
  bool TakeGrowth(const CSearchResult& record, const CLibString& before);
  // Whether the running query has used up its time.
  bool IsQueryOverdue() const;
  // Called between the steps of a query that take time: the run learns that the engine is
  // alive (and may abort it); false once the query is to end.
  bool QueryStillWanted();
  // The pause before a further page and its fetch into the page text; the fetch's failure (the
  // page text then empty), or the query's time-out reached in the pause. askedUnsaid: see
  // FetchFailure.
  CLibString NextPage(const CLibString& request, bool askedUnsaid);
  // A fetch of the page loop begins (SendForm, a meta refresh): nothing has gone wrong yet.
  void BeginFetch();
  // Why the fetch of page just made brought no whole result page, in the engine list's words;
  // empty for an answer (whatever its results), for a fetch the run aborted (a stop, the site
  // found), when no request went out, and, for a page the query asked without the page before
  // saying there is one (askedUnsaid: a template walked past the last page), for the "not found"
  // or "gone" that ends an engine's results. Every fetch of the page loop is judged here.
  CLibString FetchFailure(const CLibString& page, bool askedUnsaid) const;
  // The one place that decides how the query ended: failure is FetchFailure of the fetch that
  // ended the loop (or the query's time-out), pagesRead whether result pages came before it.
  void NoteQueryEnd(const CLibString& failure, bool pagesRead);
  // The language module's text of a string id, never empty.
  static CLibString Words(unsigned id);
  // Why the submission's fetch just made brought nothing to read, naming its server; empty
  // when an answer came (whatever it says), when the run aborted it or when none went out.
  CLibString SubmitFetchFailure(const CLibString& page) const;

  uint64_t m_queryDeadline = 0;  // tick count in milliseconds; 0: no query running
  CResultBudget* m_budget = nullptr;
  int64_t m_budgetTaken = 0;  // what the results kept under the budget took of it
  int32_t m_budgetResults = 0;  // and how many they are: the last ones of the list
};
