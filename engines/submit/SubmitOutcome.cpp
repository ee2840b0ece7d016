// CSearchEngine: how a submission ended. The engine list's row, the run's log line and exit
// code, the status bar's count and the stored answer all hear of a failed submission from
// EndSubmission, so none of them can call a submission failed that another calls submitted.
#include "engines/submit/SubmitOutcome.h"

#include <winsock2.h>

#include "engines/db/EngineServices.h"
#include "engines/db/ModuleString.h"
#include "engines/db/SearchEngine.h"
#include "foundation/core/Wording.h"
#include "resources/resource.h"

namespace {

// The server's own words (an SMTP reply's text) go into a line of the log: no more than a line
// of them.
constexpr size_t kMaxReplyLength = 80;

// The stored answer is shown as a page: the server's words in it stay text.
CLibString AsPageText(CLibString text) {
  text.Replace("&", "&amp;");
  text.Replace("<", "&lt;");
  text.Replace(">", "&gt;");
  return text;
}

// "host:port" of the proxy a socket goes through.
CLibString ProxyWords(const CSock& sock) {
  CInetAddress proxy;
  CLibString user;
  CLibString password;
  sock.GetProxy(proxy, user, password);
  return proxy.Format('.') + ":" + CLibString(static_cast<unsigned long>(proxy.GetPort()));
}

// A gateway's words for an answer it could not get from the server behind it (bad answer,
// none at all, none in time). Through a proxy, one that carries no Via line is the proxy's own:
// a proxy adds that line to every answer it passes on from further away.
bool IsGatewayFailure(int status) {
  return status == 502 || status == 503 || status == 504;
}

}  // namespace

CLibString ServerWords(const CLibString& host, unsigned port) {
  return host + ":" + CLibString(static_cast<unsigned long>(port));
}

CLibString ServerWords(const CUrl& url) {
  return ServerWords(url.GetHost(), static_cast<unsigned>(url.GetServerPort()));
}

CLibString SubmitWords(unsigned id, const CLibString& server, const CLibString& detail,
                       const CLibString& more) {
  CLibString text = LoadModuleString(GetLanguageModule(), id);
  // Without its text (no language module) a failure must still read as one.
  if (text.GetLength() == 0)
    text = CLibString("#") + CLibString(static_cast<int>(id)) + " %1 %2 %3";
  return CLibString(
      FillNumbered(text.c_str(), {server.c_str(), detail.c_str(), more.c_str()}).c_str());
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
  const CLibString reply = PrintableLine(GetStatusText().c_str(), kMaxReplyLength).c_str();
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
  // A stop is the user's wish, not the engine's answer: the record of the submissions before
  // (flag, count, dates, answer) stays as it was, and the run has no failure to count.
  if (!submitted && (IsAborted() || IsStopped())) {
    RaiseEvent(kEngineSubmitOutcome, kSubmitStopped);
    return false;
  }
  m_responseText = answer;
  if (history) MarkSubmitted(submitted);
  if (!submitted && why.GetLength() > 0)
    RaiseEvent(kEngineSubmitFailed, reinterpret_cast<uintptr_t>(why.c_str()));
  RaiseEvent(kEngineSubmitOutcome, submitted ? kSubmitAccepted : kSubmitFailed);
  return submitted;
}

CLibString CSearchEngine::SubmitFetchFailure(const CLibString& page) const {
  // A stop ends a fetch by the user's own wish.
  if (m_fetchTrouble == kNoFetch || IsAborted()) return CLibString();
  const CLibString server = ServerWords(GetCurrentUrl());
  if (m_fetchTrouble == kEngineNoAddress) return SubmitWords(IDS_SUBMIT_WHY_NO_ADDRESS, server);
  if (m_fetchTrouble == kEngineConnectFailed) {
    const bool refused = GetLastSocketError() == WSAECONNREFUSED;
    // Through a proxy the connection is the proxy's: the server was never asked.
    if (HasProxy())
      return SubmitWords(refused ? IDS_SUBMIT_WHY_PROXY_REFUSED : IDS_SUBMIT_WHY_PROXY_NOT_REACHED,
                         ProxyWords(*this));
    return SubmitWords(refused ? IDS_SUBMIT_WHY_REFUSED : IDS_SUBMIT_WHY_NOT_REACHED, server);
  }
  if (m_fetchTrouble == kEngineTimeout || WasTransferCut())
    return SubmitWords(IDS_SUBMIT_WHY_SILENT, server);
  const int status = GetStatus();
  if (status == 0) return SubmitWords(IDS_SUBMIT_WHY_CLOSED, server);
  // An error status, or redirects without end, in the words the engine list has for them.
  if (status < 200 || status >= 300) {
    const CLibString said = FetchFailure(page, false);
    if (HasProxy() && status == 407)
      return SubmitWords(IDS_SUBMIT_WHY_PROXY_LOGIN, ProxyWords(*this), said);
    if (HasProxy() && IsGatewayFailure(status) && GetResponseHeader("via").GetLength() == 0)
      return SubmitWords(IDS_SUBMIT_WHY_PROXY_NO_SERVER, ProxyWords(*this), server, said);
    return SubmitWords(IDS_SUBMIT_WHY_STATUS, server, said);
  }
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
