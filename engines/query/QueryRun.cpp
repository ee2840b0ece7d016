// CSearchEngine: the page loop of a query (fetch a result page, let the parser take its results,
// ask the definition for the next request, pause, fetch again) and the sending of one request.
#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>

#include "engines/parse/MetaRefresh.h"
#include "engines/parse/PageAddress.h"
#include "engines/query/PageDump.h"
#include "engines/query/RequestGeneration.h"
#include "engines/db/SearchEngine.h"
#include "foundation/net/Socklet.h"
#include "resources/resource.h"

namespace {

// A query ends after this many pages in a row that bring no new result; the last of them is
// fetched but no longer looked at.
constexpr int kPagesWithoutResults = 5;
// A dumping run reads the pages of index 0 to this one.
constexpr int kLastDumpedPage = 2;
// Between two pages an engine is left alone for 1 to 3 seconds, so that it does not take the
// program for a robot.
constexpr unsigned kPauseMinimum = 1000;
constexpr unsigned kPauseRandomPart = 2000;
// Pauses are slept in slices this long. After each slice the engine gives its idle tick and looks
// at its stop and abort flags, so that a stop ends a pause at once instead of after it: the run
// aborts an engine on its next event, and a pause would otherwise hold its event back for up to
// three seconds and then fetch a page nobody wants (a new connect clears the abort flag).
constexpr unsigned kPauseSlice = 250;

// Sleeps ms milliseconds unless stillWanted() answers false after a slice; true when the whole
// pause passed.
template <typename StillWanted>
bool Pause(unsigned long ms, StillWanted stillWanted) {
  while (ms > 0) {
    unsigned slice = ms < kPauseSlice ? static_cast<unsigned>(ms) : kPauseSlice;
    SockletSleep(slice);
    ms -= slice;
    if (!stillWanted()) return false;
  }
  return true;
}

// The query's time bound, set for the page loop and lifted however the loop ends (a bound left
// behind would cut the engine's submission or next query).
class QueryBound {
 public:
  QueryBound(uint64_t& deadline, int64_t pageBound) : m_deadline(deadline) {
    m_deadline = SockletTicks() + static_cast<uint64_t>(pageBound) *
                                      CSearchEngine::kQueryPageBounds * SockletWaitStep();
  }
  ~QueryBound() { m_deadline = 0; }
  QueryBound(const QueryBound&) = delete;
  QueryBound& operator=(const QueryBound&) = delete;

 private:
  uint64_t& m_deadline;
};

}  // namespace

int64_t CSearchEngine::GetPageTransferSeconds() {
  int64_t bound = CFormSubmitter::GetPageTransferSeconds();
  if (m_queryDeadline == 0) return bound;
  uint64_t now = SockletTicks();
  uint64_t step = SockletWaitStep();
  // What is left, in whole wait steps, and never nothing: a bound of 0 would be no bound.
  int64_t left = now >= m_queryDeadline
                     ? 1
                     : static_cast<int64_t>((m_queryDeadline - now + step - 1) / step);
  return std::min(bound, std::max<int64_t>(left, 1));
}

bool CSearchEngine::IsQueryOverdue() const {
  return m_queryDeadline != 0 && SockletTicks() >= m_queryDeadline;
}

void CSearchEngine::GetResults() {
  const bool followRefresh = GetKeyInt(".followmetarefresh") != 0;
  srand(static_cast<unsigned>(time(nullptr)));
  // The stop flag is this loop's own: a query ended by it earlier must not end this one.
  m_stop = 0;
  m_pageIndex = 0;
  m_resultsPerPage = CLibString();
  m_pageText = CLibString();
  // The bound of the whole query, pauses included, from the page bound of its time-out.
  QueryBound bound(m_queryDeadline,
                   PageTransferSecondsFor(m_timeout < 1 ? kDefaultTimeout : m_timeout));

  CLibString version = GetKey(".httpversion");
  if (version.GetLength() > 0) SetHttpVersion(version);
  if (GetKey(".charset") == "UTF-8") PickRandomBrowser();

  // A new connect clears the abort flag, so a query stopped before it began must not fetch.
  if (IsAborted()) return;

  const CLibString firstAddress = GetKey(".genfirst_iaddr");
  const bool formFromHomePage = GetKey(".first_formstart").GetLength() > 0;
  if (GetKeyInt(".openhomepagefirst") == 1 || formFromHomePage) {
    // The home page sets the engine's cookies, and its search form may be the first request.
    CLibString homePage = GetKey(".homepage");
    m_fetchTrouble = kNoFetch;
    if (homePage.GetLength() > 0) SendForm(m_pageText, homePage, nullptr, firstAddress);
    if (m_debug) WritePageDump(m_name, ".homepage.htm", m_pageText);
    if (IsAborted()) return;
    // Without its home page such an engine has no search to send: it was not asked.
    CLibString failure = formFromHomePage ? FetchFailure(m_pageText, false) : CLibString();
    if (failure.GetLength() > 0) {
      NoteQueryEnd(failure, false);
      return;
    }
  }

  CLibString request = GenFirst();
  SetTimeout(m_timeout);
  m_pageText = CLibString();
  m_fetchTrouble = kNoFetch;
  // An engine without a search request has nothing to ask; an empty request would fetch the page
  // last fetched again (it resolves to the current address) and read it as results.
  if (request.GetLength() > 0) SendForm(m_pageText, request, nullptr, firstAddress);
  // Why the last fetch brought no whole page; and whether a result page was read before it.
  CLibString failure = FetchFailure(m_pageText, false);
  bool pagesRead = false;
  // Whether the page in hand was asked without the page before saying there is one (the first
  // is the search itself, which must answer): only such a guess ends the results on a "not
  // found". A meta refresh on a page leads to that same page, and is judged as it is.
  bool askedUnsaid = false;
  // A page that is no whole answer is not read: what it holds is no check of the site, and
  // nothing after it is asked for.
  if (failure.GetLength() > 0) m_pageText = CLibString();
  // The results of an earlier query of this engine object are not this page's.
  int32_t countBefore = GetResultCount();

  int pagesWithoutResults = 0;
  while (m_pageText.GetLength() > 0 && !IsStopped()) {
    if (IsAborted()) break;
    if (++pagesWithoutResults >= kPagesWithoutResults) break;

    m_pageResults = 0;
    OnPageFetched(m_pageText);
    if (followRefresh) {
      CLibString target = GetMetaRefreshUrl(m_pageText);
      // The client resolves a relative address against the page that carried the refresh.
      if (target.GetLength() > 0 && !IsAborted()) {
        BeginFetch();
        m_pageText = GetPage(target);
        // The page the refresh leads to is the result page; without it there is none.
        failure = FetchFailure(m_pageText, askedUnsaid);
        if (failure.GetLength() > 0 || m_pageText.GetLength() == 0) break;
      }
    }
    // What this page says of a next one is its own: a marker seen on the page before says
    // nothing of the page after this.
    m_pageSaidMore = 0;
    RaiseEvent(kEngineBeforeParse);
    ParseResultsPage();
    RaiseEvent(kEnginePageParsed);
    pagesRead = true;
    if (IsAborted()) break;
    // The page gave the address of the next (a parser fills the next link only from the page),
    // its next-page marker stood in a link that leads somewhere, or it held the form the next
    // request sends back: more results follow, whatever the next request.
    const bool saidMore = m_pageSaidMore != 0 || m_nextUrl.GetLength() > 0;

    if (GetResultCount() != countBefore) pagesWithoutResults = 0;
    if (m_debug) {
      if (m_resultsPerPage.GetLength() > 0) m_resultsPerPage += ";";
      m_resultsPerPage += CLibString(static_cast<int>(m_pageResults));
      if (m_pageIndex >= kLastDumpedPage) m_stop = 1;
    }

    countBefore = GetResultCount();
    request = GenNext();
    m_pageText = CLibString();
    if (m_debug) {
      WritePageDump(m_name, ".GenerateNext." + CLibString(static_cast<int>(m_pagesParsed)) + ".txt",
                    request);
    }
    if (request.GetLength() == 0) m_stop = 1;

    if (GetResultCount() >= m_maxResults) {
      // The query has all it asked for, however late.
      m_stop = 1;
    } else if (IsQueryOverdue()) {
      // The query's time is used up by whole pages: it keeps what they gave.
      if (!IsStopped()) failure = Words(IDS_ENGINE_TIMED_OUT);
      m_stop = 1;
    } else if (!IsStopped()) {
      askedUnsaid = !saidMore;
      failure = NextPage(request, askedUnsaid);
    }
  }

  if (m_debug) WritePageDump(m_name, ".ResultsPerPage.txt", m_resultsPerPage);
  NoteQueryEnd(failure, pagesRead);
}

bool CSearchEngine::QueryStillWanted() {
  OnIdle();
  return !IsAborted() && !IsStopped() && !IsQueryOverdue();
}

CLibString CSearchEngine::NextPage(const CLibString& request, bool askedUnsaid) {
  auto stillWanted = [this] { return QueryStillWanted(); };
  ++m_pageIndex;
  SetTimeout(m_timeout);
  long between = atol(GetKey(".msbetweenrequests").c_str());
  bool wanted = between <= 0 || Pause(static_cast<unsigned long>(between), stillWanted);
  wanted = wanted && Pause(kPauseMinimum + rand() % kPauseRandomPart, stillWanted);
  if (!wanted) return IsQueryOverdue() ? Words(IDS_ENGINE_TIMED_OUT) : CLibString();
  SendForm(m_pageText, request, nullptr, CLibString());
  CLibString failure = FetchFailure(m_pageText, askedUnsaid);
  // A page that broke off, timed out or came empty is not read for what it holds: its rank
  // would stand for one the engine never gave.
  if (failure.GetLength() > 0) m_pageText = CLibString();
  return failure;
}

CLibString CSearchEngine::SendForm(CLibString& page, const CLibString& request, const char* method,
                                   const CLibString& interfaceAddress) {
  CLibString url;
  CLibString how;
  if (method) {
    url = request;
    how = method;
  } else {
    SplitRequest(request, &url, &how);
  }
  // A request built from a definition value may run over several lines, and one built from a
  // page (a form's action, a next-page link) must not add lines to the request.
  url = CleanPageAddress(url);
  how.MakeLower();
  // A page's "javascript:" or "mailto:" link is nothing to fetch; no name is looked up for it.
  if (!IsWebAddress(url)) {
    page = CLibString();
    m_fetchTrouble = kNoFetch;
    return page;
  }
  BeginFetch();
  page = how == "post" ? PostPage(url, -1, interfaceAddress) : GetPage(url, -1, interfaceAddress);
  return page;
}
