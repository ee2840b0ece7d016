/*
 * Builds an update catalogue as sectioned "key=value" text. It also publishes HTTP responses on
 * the server's routes, including ones that misbehave after a chosen number of body bytes: a reset,
 * a cut-short body, a stall, or a slow trickle. Offsets into a response's byte stream are taken
 * from Wire(); its size minus the body's is the length of what comes before the body.
 */
#include "tests/servers/UpdateTestServer.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace zbtest {

std::string MakeCatalogue(const std::vector<UpdateFileSpec>& files,
                          const std::vector<std::string>& servers) {
  // Files are listed by index: files "a" and "b" give "File0=a" and "File1=b", each followed by
  // its own "[a]" and "[b]" section.
  std::string text = "[File List]\r\nCount=" + std::to_string(files.size()) + "\r\n";
  for (size_t i = 0; i < files.size(); ++i)
    text += "File" + std::to_string(i) + "=" + files[i].name + "\r\n";
  for (const UpdateFileSpec& f : files) {
    text += "[" + f.name + "]\r\nDescription=The file " + f.name + "\r\nVersion=" + f.version +
            "\r\nSize=" + std::to_string(f.size) + "\r\nHttpPath=" + f.httpPath +
            "\r\nIsResource=" + std::to_string(f.isResource) + "\r\n";
    if (!f.dateTime.empty()) text += "DateTime=" + f.dateTime + "\r\n";
  }
  // The server section is written only when there are servers.
  if (!servers.empty()) {
    text += "[FTP Servers]\r\nCount=" + std::to_string(servers.size()) + "\r\n";
    for (size_t i = 0; i < servers.size(); ++i)
      text += "Server" + std::to_string(i) + "=" + servers[i] + "\r\n";
  }
  return text;
}

HttpResponse ResetPartWay(const std::string& body, HttpResponse::Body framing, size_t sent) {
  HttpResponse r = HttpResponse::Text(body, "application/octet-stream");
  r.framing = framing;
  r.chunkSize = 1000;
  r.resetDelayMs = 300;
  // For unchunked framing the reset offset is this length plus `sent`.
  size_t at = r.Wire(true).size();
  if (framing != HttpResponse::Body::Chunked) {
    r.resetAfter = at + sent;
    return r;
  }
  // Each chunk's size line goes before its bytes, and its line end after them.
  for (size_t done = 0;; done += r.chunkSize) {
    const size_t n = std::min(r.chunkSize, body.size() - done);
    char line[20];
    std::snprintf(line, sizeof line, "%zx\r\n", n);
    at += std::strlen(line);
    if (sent - done <= n) {
      r.resetAfter = at + (sent - done);
      break;
    }
    at += n + 2;
  }
  return r;
}

UpdateTestServer::~UpdateTestServer() {
  Stop();
}

std::string UpdateTestServer::Host() const {
  return Address() + ":" + std::to_string(Port());
}

void UpdateTestServer::PublishCatalogue(const std::string& text) {
  Route(kCataloguePath, HttpResponse::Text(text, "text/plain"));
}

void UpdateTestServer::PublishArchive(const std::string& path, const std::string& bytes) {
  Route(path, HttpResponse::Text(bytes, "application/octet-stream"));
}

void UpdateTestServer::PublishShortArchive(const std::string& path, const std::string& bytes,
                                           size_t sent) {
  HttpResponse r = HttpResponse::Text(bytes, "application/octet-stream");
  // The header announces the full length, while truncateAfter ends the stream after `sent` body
  // bytes.
  r.Header("Content-Length", std::to_string(bytes.size()));
  r.truncateAfter = r.Wire().size() - bytes.size() + sent;
  Route(path, r);
}

void UpdateTestServer::PublishStalledArchive(const std::string& path, const std::string& bytes,
                                             size_t sent) {
  HttpResponse r = HttpResponse::Text(bytes, "application/octet-stream");
  // The stream halts after `sent` body bytes instead of ending.
  r.stallAfter = r.Wire().size() - bytes.size() + sent;
  Route(path, r);
}

void UpdateTestServer::PublishTrickledArchive(const std::string& path, const std::string& bytes,
                                              DWORD pauseMs) {
  HttpResponse r = HttpResponse::Text(bytes, "application/octet-stream");
  // One byte per piece, with pauseMs between pieces.
  r.pieceSize = 1;
  r.pieceDelayMs = pauseMs;
  Route(path, r);
}

int UpdateTestServer::RequestsFor(const std::string& path) const {
  int n = 0;
  // Counts requests whose path equals `path` exactly, across every request the server has
  // recorded.
  for (const HttpRequest& r : Requests())
    if (r.Path() == path) ++n;
  return n;
}

}  // namespace zbtest
