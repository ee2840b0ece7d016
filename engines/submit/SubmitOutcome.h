// How a submission ended, in words: the mail client of a submission by mail, which keeps what
// its server did, and the words that name a server. CSearchEngine::EndSubmission and
// SubmitFetchFailure (SubmitOutcome.cpp) are the engine's side of it.
#pragma once

#include "foundation/core/LibString.h"
#include "foundation/net/InetAddress.h"
#include "foundation/net/SockSmtpClient.h"
#include "foundation/net/Url.h"

// "host:port" of a server, the port the client would take when none is given.
CLibString ServerWords(const CLibString& host, unsigned port);
// The server of a URL in the same words.
CLibString ServerWords(const CUrl& url);

// A submission's text of a string id with the server (%1) and the details (%2, %3) filled in;
// never empty, even without the language module.
CLibString SubmitWords(unsigned id, const CLibString& server = CLibString(),
                       const CLibString& detail = CLibString(),
                       const CLibString& more = CLibString());

// The stored answer of a web submission that failed for its server: the reason, then whatever
// page came with it.
CLibString FailedAnswer(const CLibString& why, const CLibString& page);

// The mail of a submission: the SMTP client that also keeps why no mail went out.
class CSubmissionMail : public CSockSmtpClient {
 public:
  // Connects to the server (port 0: the mail port) and sends the mail (see
  // CSockSmtpClient::Connect).
  void Send(const CLibString& host, unsigned port);
  bool Sent() const { return GetStatus() == 250; }
  // Why the mail did not go out, naming the server; empty when it went.
  CLibString Failure() const;

 protected:
  void OnNoAddress() override;
  void OnConnectFailed() override;
  void OnConnectRefused() override;
  void OnTimeout() override;

 private:
  enum class Trouble { kNone, kNoAddress, kNotReached, kRefused, kSilent };
  Trouble m_trouble = Trouble::kNone;
  CLibString m_server;
};
