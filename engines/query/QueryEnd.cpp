// CSearchEngine: how a query ended. A query whose engine gave no whole result page (nothing to
// connect to, a refused or silent server or proxy, a time-out, a connection cut or reset in the
// middle of the page, an HTTP error status, redirects without end, an empty answer) found nothing
// out about the site; told as "not found", it would replace the results of earlier runs with
// none. The page loop asks after each fetch why
// it brought no page, and at its end says once how the query ended.
#include <windows.h>

#include <string>

#include "engines/db/EngineServices.h"
#include "engines/db/ModuleString.h"
#include "engines/db/SearchEngine.h"
#include "resources/resource.h"

namespace {

// The reason phrase a server sends is its own text: only its printable characters go into the
// engine list, and no more than a line of them.
constexpr int kMaxReasonLength = 60;

CLibString StatusWords(int status, const CLibString& reason) {
  std::string text = std::to_string(status);
  std::string phrase;
  for (const char* at = reason.c_str(); *at && static_cast<int>(phrase.size()) < kMaxReasonLength;
       ++at) {
    unsigned char c = static_cast<unsigned char>(*at);
    phrase += c >= 0x20 && c != 0x7F ? static_cast<char>(c) : ' ';
  }
  size_t first = phrase.find_first_not_of(' ');
  if (first != std::string::npos)
    text += " " + phrase.substr(first, phrase.find_last_not_of(' ') - first + 1);
  return CLibString(text.c_str());
}

}  // namespace

CLibString CSearchEngine::Words(unsigned id) {
  CLibString text = LoadModuleString(GetLanguageModule(), id);
  // Without its text (no language module) a failure must still read as one.
  if (text.GetLength() == 0) text = CLibString("#") + CLibString(static_cast<int>(id));
  return text;
}

void CSearchEngine::BeginFetch() {
  m_fetchTrouble = 0;
}

CLibString CSearchEngine::FetchFailure(const CLibString& page, bool laterPage) const {
  // A stop or the site found ends a fetch by the run's own wish.
  if (m_fetchTrouble == kNoFetch || IsAborted()) return CLibString();
  if (m_fetchTrouble == kEngineNoAddress) return Words(IDS_ENGINE_NO_ADDRESS);
  if (m_fetchTrouble == kEngineConnectFailed) return Words(IDS_ENGINE_CONNECT_FAILED);
  // Quiet for the time-out, or still sending when the page's or the query's bound was reached.
  if (m_fetchTrouble == kEngineTimeout || WasTransferCut()) return Words(IDS_ENGINE_TIMED_OUT);
  const int status = GetStatus();
  // An engine walked by a page template past its last page says so with "not found" or
  // "gone": the end of its results, not a failure.
  if (laterPage && (status == 404 || status == 410)) return CLibString();
  // No valid answer, or a body that broke off before its end.
  if (status == 0) return Words(IDS_ENGINE_CONNECTION_FAILED);
  // A redirect taken as the answer is no page: redirects that never end, or one to where no
  // web page is.
  if (status >= 300 && status < 400 && WereRedirectsEndless())
    return Words(IDS_ENGINE_TOO_MANY_REDIRECTS);
  if (status < 200 || status >= 300) return StatusWords(status, GetStatusText());
  // "No content", or nothing in the body: no results would be read from it, and none is not
  // what the engine said.
  if (page.GetLength() == 0) return Words(IDS_ENGINE_EMPTY_ANSWER);
  return CLibString();
}

void CSearchEngine::NoteQueryEnd(const CLibString& failure, bool pagesRead) {
  if (failure.GetLength() == 0 || IsAborted()) {
    m_queryFailure = CLibString();
    m_queryEndedEarly = 0;
    return;
  }
  m_queryFailure = failure;
  m_queryEndedEarly = pagesRead ? 1 : 0;
}
