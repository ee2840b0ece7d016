// A connection broken off by a reset is told apart from one the peer closed, on every read path
// of the socket and in the HTTP client, where a body that only the close frames (no length, not
// chunked) is whole at a close and broken at a reset. Under Wine a wait on the socket takes the
// reset's error off it and the next receive gives 0 as at a close, so these cases fail there
// unless the socket asks how the connection ended.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "foundation/net/Sock.h"
#include "foundation/net/SockHttpClient.h"
#include "foundation/net/Socklet.h"
#include "foundation/tests/net/LoopbackServer.h"
#include "foundation/tests/net/NetTestSupport.h"
#include "tests/servers/HttpTestProxy.h"
#include "tests/servers/HttpTestServer.h"

namespace {

// How the server ends its answer after the bytes it sends.
enum class End {
  ResetAtOnce,      // SO_LINGER 0 right after the data: the reset lands before the reader waits
  ResetAfterPause,  // the reader is waiting on the socket when the reset comes
  CloseAtOnce,
  CloseAfterPause,
};

bool IsReset(End end) {
  return end == End::ResetAtOnce || end == End::ResetAfterPause;
}

const char* Name(End end) {
  switch (end) {
    case End::ResetAtOnce: return "reset at once";
    case End::ResetAfterPause: return "reset after a pause";
    case End::CloseAtOnce: return "close at once";
    case End::CloseAfterPause: return "close after a pause";
  }
  return "";
}

// Half of a result page, as lines; its last line has no end.
std::string HalfPage() {
  std::string page;
  for (int i = 1; i <= 60; ++i) page += "<p>result " + std::to_string(i) + "</p>\n";
  return page + "<p>resu";
}

const char kCloseFramedHead[] = "HTTP/1.0 200 OK\r\nContent-Type: text/html\r\n\r\n";

// Answers every connection with head + HalfPage() after reading the request head (when http),
// then ends it as told. The server closes the socket when the handler returns; a linger of 0
// makes that close a reset.
LoopbackServer::Handler Answer(End end, bool http) {
  return [end, http](SOCKET client, LoopbackServer& server) {
    if (http) LoopbackServer::ReadUntil(client, "\r\n\r\n");
    LoopbackServer::SendAll(client, (http ? kCloseFramedHead : "") + HalfPage());
    if (end == End::ResetAfterPause || end == End::CloseAfterPause) server.Pause(300);
    if (IsReset(end)) {
      linger abortive = {1, 0};
      setsockopt(client, SOL_SOCKET, SO_LINGER, reinterpret_cast<const char*>(&abortive),
                 sizeof abortive);
    } else {
      shutdown(client, SD_SEND);
    }
  };
}

// Each way of reading the socket to its end; the bytes that came.
enum class Path { SmallReads, LargeRead, Lines };

const char* Name(Path path) {
  switch (path) {
    case Path::SmallReads: return "small reads (through the read-ahead)";
    case Path::LargeRead: return "large reads (straight into the buffer)";
    case Path::Lines: return "lines";
  }
  return "";
}

std::string ReadToEnd(CSock& sock, Path path) {
  std::string got;
  // Bounded: a read that never ends fails the test instead of holding it.
  for (int reads = 0; reads < 10000 && sock.IsConnected(); ++reads) {
    if (path == Path::Lines) {
      std::string line;
      sock.ReadLine(line);
      got += line;
      continue;
    }
    std::vector<char> buffer(path == Path::LargeRead ? 65536 : 100);
    int n = sock.Recv(buffer.data(), static_cast<int>(buffer.size()));
    got.append(buffer.data(), static_cast<size_t>(n > 0 ? n : 0));
  }
  return got;
}

class SockResetTest : public ::testing::Test {
 protected:
  nettest::ShortWaits waits;
  // A quiet peer is given up after a minute of 20 ms steps: every read here ends at the server's
  // end, so only a hang would wait that long, and a busy machine's server thread is never taken
  // for one gone quiet.
  static constexpr int kQuietSteps = 3000;
};

TEST_F(SockResetTest, EveryReadPathTellsAResetFromAClose) {
  const End ends[] = {End::ResetAtOnce, End::ResetAfterPause, End::CloseAtOnce,
                      End::CloseAfterPause};
  const Path paths[] = {Path::SmallReads, Path::LargeRead, Path::Lines};
  for (End end : ends) {
    for (Path path : paths) {
      SCOPED_TRACE(std::string(Name(end)) + ", " + Name(path));
      LoopbackServer server(Answer(end, false));
      CSock sock;
      sock.SetTimeout(kQuietSteps);
      ASSERT_TRUE(sock.Connect(CInetAddress(0x7F000001u, server.Port())));
      const std::string got = ReadToEnd(sock, path);
      EXPECT_FALSE(sock.IsConnected());
      EXPECT_EQ(sock.WasReset(), IsReset(end));
      std::string sent = HalfPage();
      if (path == Path::Lines) sent.erase(std::remove(sent.begin(), sent.end(), '\n'), sent.end());
      // What a reset leaves readable before it is the network's affair; a close leaves it all.
      if (IsReset(end))
        EXPECT_EQ(got, sent.substr(0, got.size()));
      else
        EXPECT_EQ(got, sent);
    }
  }
}

// A page without a length that the connection's end frames: whole at a close, broken off at a
// reset (status 0, as a body cut short of its length), wherever the reset lands.
TEST_F(SockResetTest, ACloseFramedPageCutByAResetIsABrokenBody) {
  const End ends[] = {End::ResetAtOnce, End::ResetAfterPause, End::CloseAtOnce,
                      End::CloseAfterPause};
  for (End end : ends) {
    SCOPED_TRACE(Name(end));
    LoopbackServer server(Answer(end, true));
    CSockHttpClient client;
    client.SetTimeout(kQuietSteps);
    const std::string url = "http://127.0.0.1:" + std::to_string(server.Port()) + "/results";
    CLibString page = client.GetPage(url.c_str());
    EXPECT_EQ(client.IsBodyBroken(), IsReset(end));
    EXPECT_EQ(client.GetStatus(), IsReset(end) ? 0 : 200);
    if (!IsReset(end)) {
      EXPECT_EQ(std::string(page.c_str()), HalfPage());
    }
    // The connection that broke is not kept for another request.
    EXPECT_FALSE(client.IsConnected());
  }
}

// The same through a proxy that passes the origin's reset on, and with a page that is whole.
TEST_F(SockResetTest, AProxyPassesTheResetOnAndTheClientTellsIt) {
  zbtest::HttpTestServer origin;
  ASSERT_TRUE(origin.Start());
  zbtest::HttpTestProxy proxy("", "");
  ASSERT_TRUE(proxy.Start());
  zbtest::HttpResponse whole = zbtest::HttpResponse::Text(HalfPage());
  whole.framing = zbtest::HttpResponse::Body::Close;
  zbtest::HttpResponse cut = whole;
  cut.body += HalfPage();
  cut.resetAfter = cut.Wire().size() - HalfPage().size();
  origin.Route("/whole", whole);
  origin.Route("/cut", cut);
  struct Case {
    const char* path;
    bool viaProxy;
    int status;
  } cases[] = {
      {"/whole", false, 200}, {"/cut", false, 0}, {"/whole", true, 200}, {"/cut", true, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.path) + (c.viaProxy ? " through the proxy" : " direct"));
    CSockHttpClient client;
    client.SetTimeout(kQuietSteps);
    if (c.viaProxy) client.SetProxy(CInetAddress(0x7F000001u, proxy.Port()), "", "");
    const int forwarded = proxy.ForwardedCount();
    CLibString page = client.GetPage(origin.Url(c.path).c_str());
    EXPECT_EQ(proxy.ForwardedCount() - forwarded, c.viaProxy ? 1 : 0);
    EXPECT_EQ(client.GetStatus(), c.status);
    EXPECT_EQ(client.IsBodyBroken(), c.status == 0);
    if (c.status == 200) {
      EXPECT_EQ(std::string(page.c_str()), HalfPage());
    }
  }
}

// A later connection starts without the earlier one's reset.
TEST_F(SockResetTest, TheNextConnectionForgetsAnEarlierReset) {
  LoopbackServer reset(Answer(End::ResetAfterPause, false));
  LoopbackServer closed(Answer(End::CloseAtOnce, false));
  CSock sock;
  sock.SetTimeout(kQuietSteps);
  ASSERT_TRUE(sock.Connect(CInetAddress(0x7F000001u, reset.Port())));
  ReadToEnd(sock, Path::SmallReads);
  ASSERT_TRUE(sock.WasReset());
  sock.Close();
  ASSERT_TRUE(sock.Connect(CInetAddress(0x7F000001u, closed.Port())));
  EXPECT_EQ(ReadToEnd(sock, Path::SmallReads), HalfPage());
  EXPECT_FALSE(sock.WasReset());
}

}  // namespace
