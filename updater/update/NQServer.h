// NQServer: the update program's HTTP client. Every connection it makes goes straight to the
// server or, with a proxy, through a CONNECT tunnel of the proxy, so requests never carry proxy
// headers. It fetches one URL into one file (HTTP/1.0, following a few redirects) and reports
// the body bytes as they come; the body is read by the main program's client, by its rules.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "foundation/net/SockHttpClient.h"

class NQServer : public CSockHttpClient {
 public:
  // Longest line of a proxy's answer, and most lines, before the tunnel is given up.
  static constexpr int kMaxProxyLine = 8192;
  static constexpr int kMaxProxyLines = 64;
  static constexpr int kMaxRedirects = 5;

  NQServer();
  ~NQServer() override;

  // The proxy for the tunnel; an invalid address means none.
  void SetTunnelProxy(const CInetAddress& proxy, const std::string& user,
                      const std::string& password);
  bool HasTunnelProxy() const { return m_tunnelProxy.IsValid(); }

  // Direct, or through the tunnel when a proxy is set.
  bool ConnectTarget(CInetAddress target);
  bool ConnectTunnel(CInetAddress target);

  // GET url into path (created or truncated). Returns the body bytes written, or -1 when
  // nothing was fetched (no connection, no status line, a status other than 200, or a file
  // that cannot be written). The status and the response headers stay readable.
  // A body that announces or sends more than maxBytes (when not negative) fails too, and
  // whatever of it was written is deleted: a server never fills the disk.
  long GetToFile(const std::string& url, const std::string& path, int64_t maxBytes = -1);
  // Whether the last GetToFile stopped at its size bound.
  bool WasOverLimit() const { return m_overLimit; }
  // Whether the last body ended before it was whole, by the main program's rules: short of its
  // "content-length", before its last chunk, on a time-out, or, when only the server's close
  // frames it, on a reset (WasReset tells that the server broke the connection off).
  bool WasCutShort() const { return m_cutShort; }
  // Whether the last answer gave its body a length that cannot be taken (see
  // ReadResponseLength): nothing of it was read or written.
  bool WasLengthUnusable() const { return m_lengthUnusable; }
  // Whether the last GetToFile got a connection to the server (through the tunnel, when a proxy
  // is set): without one, the server could not be reached at all.
  bool WasReached() const { return m_reached; }
  // Whether a wait of the last GetToFile ran out its time-out (or the transfer's bound).
  bool WasTimedOut() const { return m_timedOut; }

  // Called with the body bytes so far: 0 when a body starts.
  std::function<void(uint32_t bytes)> onProgress;

 protected:
  void OnReceiveProgress(uint32_t soFar, uint32_t total) override;
  void OnTimeout() override;

 private:
  long FetchOnce(const std::string& url, const std::string& path, std::string& location);
  long ReceiveBody(void* file);
  int64_t m_maxBytes = -1;
  bool m_overLimit = false;
  bool m_cutShort = false;
  bool m_lengthUnusable = false;
  bool m_reached = false;
  bool m_timedOut = false;
  CInetAddress m_tunnelProxy;
  std::string m_proxyUserName;
  std::string m_proxyPass;
};

// The test of one transfer: status 200 and a whole body, as long as its usable length said
// (IsBodyWhole), ended by its last chunk, or by the server's close (not a reset) when it gave
// neither.
bool IsTransferComplete(NQServer& server, long bytes);
