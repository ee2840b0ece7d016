// CSearchEngine: how a submission ended. The engine list's row, the run's log line and exit
// code, the status bar's count and the stored answer all hear of a failed submission from
// EndSubmission, so none of them can call a submission failed that another calls submitted.
#include "engines/submit/SubmitOutcome.h"

#include <winsock2.h>

#include <string>

#include "engines/db/EngineServices.h"
#include "engines/db/ModuleString.h"
#include "engines/db/SearchEngine.h"
#include "resources/resource.h"

namespace {

// The server's own words (an SMTP reply's text) go into a line of the log: printable
// characters only, and no more than a line of them.
constexpr int kMaxReplyLength = 80;

CLibString Printable(const CLibString& text) {
  std::string out;
  for (const char* at = text.c_str(); *at && static_cast<int>(out.size()) < kMaxReplyLength; ++at) {
    const unsigned char c = static_cast<unsigned char>(*at);
    out += c >= 0x20 && c != 0x7F ? static_cast<char>(c) : ' ';
  }
  const size_t first = out.find_first_not_of(' ');
  if (first == std::string::npos) return CLibString();
  return CLibString(out.substr(first, out.find_last_not_of(' ') - first + 1).c_str());
}

// The stored answer is shown as a page: the server's words in it stay text.
CLibString AsPageText(CLibString text) {
  text.Replace("&", "&amp;");
  text.Replace("<", "&lt;");
  text.Replace(">", "&gt;");
  return text;
}

}  // namespace

CLibString ServerWords(const CLibString& host, unsigned port) {
  return host + ":" + CLibString(static_cast<unsigned long>(port));
}

CLibString SubmitWords(unsigned id, const CLibString& server, const CLibString& detail) {
  CLibString text = LoadModuleString(GetLanguageModule(), id);
  // Without its text (no language module) a failure must still read as one.
  if (text.GetLength() == 0) text = CLibString("#") + CLibString(static_cast<int>(id)) + " %1 %2";
  // One pass: a server's reply may hold "%1" or "%2" itself.
  std::string out;
  for (const char* at = text.c_str(); *at; ++at) {
    if (at[0] == '%' && (at[1] == '1' || at[1] == '2')) {
      out += (at[1] == '1' ? server : detail).c_str();
      ++at;
    } else {
      out += *at;
    }
  }
  return CLibString(out.c_str());
}

void CSubmissionMail::Send(const CLibString& host, unsigned port) {
  m_trouble = Trouble::kNone;
  m_server = ServerWords(host, port ? port : kDefaultPort);
  Connect(CInetAddress(host, port));
}

CLibString CSubmissionMail::Failure() const {
  if (Sent()) return CLibString();
  switch (m_trouble) {
    case Trouble::kNoAddress:
      return SubmitWords(IDS_SUBMIT_WHY_NO_ADDRESS, m_server);
    case Trouble::kNotReached:
      return SubmitWords(IDS_SUBMIT_WHY_NOT_REACHED, m_server);
    case Trouble::kRefused:
      return SubmitWords(IDS_SUBMIT_WHY_REFUSED, m_server);
    case Trouble::kSilent:
      return SubmitWords(IDS_SUBMIT_WHY_SILENT, m_server);
    case Trouble::kNone:
      break;
  }
  // A dialogue cut at its bound: however it showed, the server did not answer in time.
  if (WasTransferCut()) return SubmitWords(IDS_SUBMIT_WHY_SILENT, m_server);
  // No reply at all, a reply cut off or one without end: the server broke the dialogue off.
  if (GetStatus() == 0) return SubmitWords(IDS_SUBMIT_WHY_CLOSED, m_server);
  CLibString status = CLibString(GetStatus());
  const CLibString reply = Printable(GetStatusText());
  if (reply.GetLength() > 0) status += " " + reply;
  return SubmitWords(IDS_SUBMIT_WHY_STATUS, m_server, status);
}

void CSubmissionMail::OnNoAddress() {
  CSockSmtpClient::OnNoAddress();
  m_trouble = Trouble::kNoAddress;
}

void CSubmissionMail::OnConnectFailed() {
  CSockSmtpClient::OnConnectFailed();
  m_trouble = Trouble::kNotReached;
}

void CSubmissionMail::OnConnectRefused() {
  CSockSmtpClient::OnConnectRefused();
  m_trouble = Trouble::kRefused;
}

void CSubmissionMail::OnTimeout() {
  CSockSmtpClient::OnTimeout();
  m_trouble = Trouble::kSilent;
}

bool CSearchEngine::EndSubmission(bool submitted, const CLibString& why, const CLibString& answer,
                                  bool history) {
  m_responseText = answer;
  if (history) MarkSubmitted(submitted);
  if (!submitted && why.GetLength() > 0)
    RaiseEvent(kEngineSubmitFailed, reinterpret_cast<uintptr_t>(why.c_str()));
  RaiseEvent(kEngineSubmitOutcome, submitted ? 1 : 0);
  return submitted;
}

CLibString CSearchEngine::SubmitFetchFailure(const CLibString& page) const {
  // A stop ends a fetch by the user's own wish.
  if (m_fetchTrouble == kNoFetch || IsAborted()) return CLibString();
  const CUrl& url = GetCurrentUrl();
  int port = url.GetPort();
  if (port == 0) port = url.GetScheme().Lower() == "https" ? 443 : 80;
  const CLibString server = ServerWords(url.GetHost(), static_cast<unsigned>(port));
  if (m_fetchTrouble == kEngineNoAddress) return SubmitWords(IDS_SUBMIT_WHY_NO_ADDRESS, server);
  if (m_fetchTrouble == kEngineConnectFailed)
    return SubmitWords(GetLastSocketError() == WSAECONNREFUSED ? IDS_SUBMIT_WHY_REFUSED : IDS_SUBMIT_WHY_NOT_REACHED,
                       server);
  if (m_fetchTrouble == kEngineTimeout || WasTransferCut())
    return SubmitWords(IDS_SUBMIT_WHY_SILENT, server);
  const int status = GetStatus();
  if (status == 0) return SubmitWords(IDS_SUBMIT_WHY_CLOSED, server);
  // An error status, or redirects without end, in the words the engine list has for them.
  if (status < 200 || status >= 300)
    return SubmitWords(IDS_SUBMIT_WHY_STATUS, server, FetchFailure(page, false));
  if (page.GetLength() == 0) return SubmitWords(IDS_SUBMIT_WHY_EMPTY, server);
  return CLibString();
}

// The stored answer of a web submission that failed for its server: the reason first, then
// whatever page came with it (an error page says more of what went wrong).
CLibString FailedAnswer(const CLibString& why, const CLibString& page) {
  CLibString answer = "<p>" + AsPageText(SubmitWords(IDS_SUBMIT_FAILED_BECAUSE, why)) + "</p>";
  if (page.GetLength() > 0) answer += "\n" + page;
  return answer;
}
