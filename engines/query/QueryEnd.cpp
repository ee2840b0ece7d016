// CSearchEngine: how a query ended. A query whose engine gave no whole result page (nothing to
// connect to, a refused or silent server or proxy, a time-out, a connection cut or reset in the
// middle of the page, an HTTP error status, redirects without end, an empty answer, one that is
// no web page) found nothing out about the site; told as "not found", it would replace the
// results of earlier runs with none. The page loop asks after each fetch why it brought no page,
// and at its end says once how the query ended.
#include <windows.h>

#include <cctype>
#include <cstring>
#include <string>

#include "engines/db/EngineServices.h"
#include "engines/db/ModuleString.h"
#include "engines/db/SearchEngine.h"
#include "foundation/core/Wording.h"
#include "resources/resource.h"

namespace {

// What a server sends of its own (a reason phrase, a content type) goes into the engine list as
// its printable characters only, and no more than a line of them.
constexpr size_t kMaxServerText = 60;

std::string Printable(const std::string& text) {
  return PrintableLine(text.c_str(), kMaxServerText);
}

CLibString StatusWords(int status, const CLibString& reason) {
  std::string text = std::to_string(status);
  std::string phrase = Printable(reason.c_str());
  if (!phrase.empty()) text += " " + phrase;
  return CLibString(text.c_str());
}

// The media type of an answer ("text/html; charset=x" -> "text/html"), in lower case; empty
// when the server names none.
std::string MediaType(const CLibString& contentType) {
  std::string value = contentType.c_str();
  std::string type = Printable(value.substr(0, value.find(';')));
  for (char& c : type) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
  return type;
}

// What cannot be a result page: pictures, sound, video, fonts, and documents or archives that a
// browser would not show as a page either. Every other type is read, whatever the label: an
// engine may send its page as JSON or as a script (results in script arrays), and some send HTML
// as a download or as a bare "html". A name ending in "*" stands for all that begin so.
bool CannotBePage(const std::string& type) {
  static const char* const kTypes[] = {
      "image/*", "audio/*", "video/*", "font/*", "model/*",
      "application/pdf", "application/postscript", "application/zip", "application/gzip",
      "application/x-gzip", "application/x-zip-compressed", "application/x-tar",
      "application/x-gtar", "application/x-rar-compressed", "application/vnd.rar",
      "application/x-7z-compressed", "application/x-bzip*", "application/x-xz",
      "application/java-archive", "application/x-shockwave-flash", "application/x-msdownload",
      "application/msword", "application/vnd.ms-excel*", "application/vnd.ms-powerpoint*",
      "application/vnd.openxmlformats-*", "application/vnd.oasis.opendocument.*",
      "application/vnd.ms-fontobject", "application/font-*", "application/x-font-*"};
  for (const char* known : kTypes) {
    size_t length = strlen(known);
    bool family = known[length - 1] == '*';
    if (family ? type.compare(0, length - 1, known, length - 1) == 0 : type == known) return true;
  }
  return false;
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

CLibString CSearchEngine::FetchFailure(const CLibString& page, bool askedUnsaid) const {
  // A stop or the site found ends a fetch by the run's own wish.
  if (m_fetchTrouble == kNoFetch || IsAborted()) return CLibString();
  if (m_fetchTrouble == kEngineNoAddress) return Words(IDS_ENGINE_NO_ADDRESS);
  if (m_fetchTrouble == kEngineConnectFailed) return Words(IDS_ENGINE_CONNECT_FAILED);
  // Quiet for the time-out, or still sending when the page's or the query's bound was reached.
  if (m_fetchTrouble == kEngineTimeout || WasTransferCut()) return Words(IDS_ENGINE_TIMED_OUT);
  const int status = GetStatus();
  // An engine walked by a page template past its last page says so with "not found" or
  // "gone": the end of its results, not a failure. A page that the page before said is there
  // (its next link, its next-page marker) is no such guess: its "not found" is a failure, and the
  // results of the pages read before it are no whole answer.
  if (askedUnsaid && (status == 404 || status == 410)) return CLibString();
  // No valid answer, or a body that broke off before its end.
  if (status == 0) return Words(IDS_ENGINE_CONNECTION_FAILED);
  // A redirect taken as the answer is no page: redirects that never end, or one to where no
  // web page is.
  if (status >= 300 && status < 400 && WereRedirectsEndless())
    return Words(IDS_ENGINE_TOO_MANY_REDIRECTS);
  if (status < 200 || status >= 300) return StatusWords(status, GetStatusText());
  // A zero byte is in no page of text; the page read would end at it.
  const std::string type = MediaType(GetResponseHeader("content-type"));
  if (status != 204 && (CannotBePage(type) || BodyHadZeroByte())) {
    if (type.empty()) return Words(IDS_ENGINE_ANSWER_BINARY);
    return CLibString().Format(Words(IDS_ENGINE_ANSWER_NOT_PAGE).c_str(), type.c_str());
  }
  // "No content", or nothing in the body: no results would be read from it, and none is not
  // what the engine said.
  if (page.GetLength() == 0) return Words(IDS_ENGINE_EMPTY_ANSWER);
  return CLibString();
}

void CSearchEngine::NoteQueryEnd(const CLibString& failure, bool pagesRead) {
  if (failure.GetLength() == 0 || IsAborted()) {
    m_queryFailure = CLibString();
    m_queryEndedEarly = false;
    return;
  }
  m_queryFailure = failure;
  m_queryEndedEarly = pagesRead;
}
