#include <gtest/gtest.h>

#include <string>

#include "foundation/net/Socklet.h"
#include "foundation/tests/net/NetTestSupport.h"
#include "tests/servers/RealServers.h"
#include "tests/servers/UpdateTestServer.h"
#include "tests/support/TempFolder.h"
#include "updater/tests/TunnelTestProxy.h"
#include "updater/tests/UpdaterTestFiles.h"
#include "updater/update/NQServer.h"

namespace {

class NQServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(origin.Start());
    origin.PublishArchive("/a.arq", body);
  }
  std::string Url(const std::string& path) const { return "http://" + origin.Host() + path; }
  const std::string body = std::string(20000, 'z') + "end";
  zbtest::UpdateTestServer origin;
  zbtest::TempFolder folder;
};

// The transfer test: status 200, and all the bytes "content-length" promised; without a length,
// the server's close ends the body, and a server gone quiet part way leaves it unfinished.
TEST_F(NQServerTest, TransfersAreCompleteOnlyWhenWhole) {
  zbtest::HttpResponse unframed = zbtest::HttpResponse::Text(body);
  unframed.framing = zbtest::HttpResponse::Body::Close;
  origin.Route("/unframed", unframed);
  zbtest::HttpResponse quiet = unframed;
  quiet.stallAfter = quiet.Wire().size() - body.size() + 1000;
  origin.Route("/quiet", quiet);
  origin.PublishShortArchive("/short", body, 1000);
  origin.Route("/moved", zbtest::HttpResponse::Redirect("/a.arq"));
  struct Case {
    const char* path;
    bool complete;
    long bytes;
  } cases[] = {{"/a.arq", true, 20003},
               {"/unframed", true, 20003},  // no length: whatever came counts
               {"/short", false, 1000},
               {"/quiet", false, 1000},
               {"/moved", true, 20003},
               {"/missing", false, -1}};
  for (const Case& c : cases) {
    NQServer server;
    server.SetTimeout(1);  // a second's wait for the quiet server, not the default
    long bytes = server.GetToFile(Url(c.path), folder.File("out.bin"));
    EXPECT_EQ(bytes, c.bytes) << c.path;
    EXPECT_EQ(IsTransferComplete(server, bytes), c.complete) << c.path;
  }
  zbtest::HttpRequest r = origin.Requests().front();
  EXPECT_EQ(r.target, "/a.arq");
  EXPECT_FALSE(r.HasHeader("Proxy-Authorization"));
  EXPECT_FALSE(r.HasHeader("User-Agent"));
}

// Every body takes the main program's rule, whatever its framing: whole at its length, at its
// last chunk or (without either) at the close; broken when it ends short of its length or its
// last chunk, goes quiet, or is broken off by a reset, even where only the close frames it.
// A chunked body is written without its chunk lines.
TEST_F(NQServerTest, EveryFramingIsWholeOrBrokenByTheSameRule) {
  using Body = zbtest::HttpResponse::Body;
  enum class End { kWhole, kReset, kClosed, kQuiet };
  const struct {
    const char* framing;
    Body body;
  } framings[] = {{"a length", Body::Length}, {"chunks", Body::Chunked}, {"the close", Body::Close}};
  const struct {
    const char* what;
    End end;
  } ends[] = {{"whole", End::kWhole},
              {"reset part way", End::kReset},
              {"closed part way", End::kClosed},
              {"quiet part way", End::kQuiet}};
  // A quiet server is given up after the patient time-out of short steps.
  nettest::ShortWaits waits;
  for (const auto& f : framings) {
    for (const auto& e : ends) {
      // A clean close is the end of a body only the close frames.
      const bool complete = e.end == End::kWhole || (e.end == End::kClosed && f.body == Body::Close);
      SCOPED_TRACE(std::string(f.framing) + ", " + e.what);
      zbtest::HttpResponse answer = zbtest::ResetPartWay(body, f.body, 5000);
      if (e.end != End::kReset) {
        const size_t cut = answer.resetAfter;
        answer.resetAfter = zbtest::HttpResponse::kAll;
        if (e.end == End::kClosed) answer.truncateAfter = cut;
        if (e.end == End::kQuiet) answer.stallAfter = cut;
      }
      origin.Route("/body", answer);
      NQServer server;
      server.SetTimeout(nettest::kPatientSteps);
      long bytes = server.GetToFile(Url("/body"), folder.File("out.bin"));
      EXPECT_EQ(IsTransferComplete(server, bytes), complete);
      EXPECT_EQ(server.WasCutShort(), !complete);
      EXPECT_EQ(server.WasReset(), e.end == End::kReset);
      EXPECT_EQ(server.WasTimedOut(), e.end == End::kQuiet);
      // The status stays the server's: the break is told apart from a refusal.
      EXPECT_EQ(server.GetStatus(), 200);
      if (complete) {
        // What the close ended is all of that body.
        const std::string sent = e.end == End::kWhole ? body : body.substr(0, 5000);
        EXPECT_EQ(bytes, static_cast<long>(sent.size()));
        EXPECT_TRUE(zbtest::ReadFileText(folder.File("out.bin")) == sent)
            << "the file holds other bytes than the body";
      } else {
        EXPECT_LT(bytes, static_cast<long>(body.size()));
      }
    }
  }
}

TEST_F(NQServerTest, ProgressReportsTheBodyAsItComes) {
  NQServer server;
  std::vector<uint32_t> seen;
  server.onProgress = [&](uint32_t bytes) { seen.push_back(bytes); };
  ASSERT_EQ(server.GetToFile(Url("/a.arq"), folder.File("out.bin")), 20003);
  ASSERT_GE(seen.size(), 2u);
  EXPECT_EQ(seen.front(), 0u);
  EXPECT_EQ(seen.back(), 20003u);
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
  EXPECT_EQ(zbtest::ReadFileText(folder.File("out.bin")), body);
}

// Through the proxy, the request is a tunnel: CONNECT with the credentials, then the plain
// request to the origin without any proxy header.
TEST_F(NQServerTest, TunnelCarriesThePlainRequest) {
  struct Case {
    std::string user, password, authorization;
  } cases[] = {{"zbuser", "secret", "Proxy-Authorization: Basic emJ1c2VyOnNlY3JldA==\r\n"},
               {"u", "", "Proxy-Authorization: Basic dTo=\r\n"},
               {"", "", ""}};
  for (const Case& c : cases) {
    zbtest::TunnelTestProxy proxy(c.user, c.password);
    ASSERT_TRUE(proxy.Start());
    NQServer server;
    server.SetTunnelProxy(CInetAddress("127.0.0.1", proxy.Port()), c.user, c.password);
    EXPECT_EQ(server.GetToFile(Url("/a.arq"), folder.File("t.bin")), 20003) << c.user;
    ASSERT_EQ(proxy.Heads().size(), 1u);
    std::string head = proxy.Heads()[0];
    // An address without a name goes by the name its reverse look-up gives.
    CInetAddress target("127.0.0.1", origin.Port());
    std::string name = target.GetHostName().c_str();
    if (name.empty()) name = "127.0.0.1";
    EXPECT_EQ(head.substr(0, head.find("\r\n") + 2),
              "CONNECT " + name + ":" + std::to_string(origin.Port()) + " HTTP/1.0\r\n");
    EXPECT_EQ(head.find("Proxy-Authorization") != std::string::npos, !c.authorization.empty());
    if (!c.authorization.empty()) {
      EXPECT_NE(head.find(c.authorization), std::string::npos);
    }
    zbtest::HttpRequest r = origin.LastRequest();
    EXPECT_EQ(r.target, "/a.arq");
    EXPECT_FALSE(r.HasHeader("Proxy-Authorization"));
  }
}

// Any answer but a complete 200 head fails the connect, and an endless answer is cut off.
TEST_F(NQServerTest, BadProxyAnswersFailTheConnect) {
  std::string manyLines = "HTTP/1.0 200 OK\r\n";
  for (int i = 0; i < 100; ++i) manyLines += "X-Filler: " + std::to_string(i) + "\r\n";
  struct Case {
    const char* what;
    std::string answer;
  } cases[] = {
      {"authentication required", "HTTP/1.0 407 Proxy Authentication Required\r\n\r\n"},
      {"bad gateway", "HTTP/1.1 502 Bad Gateway\r\n\r\n"},
      {"no status line", "Hello\r\n\r\n"},
      {"closed before the empty line", "HTTP/1.0 200 OK\r\n"},
      {"a line too long", "HTTP/1.0 200 " + std::string(9000, 'x') + "\r\n\r\n"},
      {"too many lines", manyLines + "\r\n"},
  };
  for (const Case& c : cases) {
    zbtest::TunnelTestProxy proxy;
    ASSERT_TRUE(proxy.Start());
    proxy.SetAnswer(c.answer);
    NQServer server;
    server.SetTimeout(2);
    server.SetTunnelProxy(CInetAddress("127.0.0.1", proxy.Port()), "", "");
    EXPECT_FALSE(server.ConnectTarget(CInetAddress("127.0.0.1", origin.Port()))) << c.what;
    EXPECT_FALSE(server.IsConnected()) << c.what;
  }
}

TEST_F(NQServerTest, RefusedProxyFailsAtOnce) {
  zbtest::TunnelTestProxy proxy;
  ASSERT_TRUE(proxy.Start());
  unsigned short port = proxy.Port();
  proxy.Stop();  // nothing listens there now
  NQServer server;
  server.SetTunnelProxy(CInetAddress("127.0.0.1", port), "", "");
  EXPECT_EQ(server.GetToFile(Url("/a.arq"), folder.File("r.bin")), -1);
  EXPECT_EQ(server.GetLastSocketError(), 10061);
}

TEST_F(NQServerTest, TunnelThroughTinyproxy) {
  unsigned short nginx = zbtest::NginxPort();
  unsigned short tinyproxy = zbtest::TinyproxyPort();
  ASSERT_NE(nginx, 0) << zbtest::RealServerMissing("ZB_NGINX_PORT");
  ASSERT_NE(tinyproxy, 0) << zbtest::RealServerMissing("ZB_TINYPROXY_PORT");
  NQServer server;
  server.SetTunnelProxy(CInetAddress("127.0.0.1", tinyproxy), zbtest::TinyproxyUser(),
                        zbtest::TinyproxyPassword());
  long bytes = server.GetToFile("http://127.0.0.1:" + std::to_string(nginx) + "/hello.txt",
                                folder.File("hello.txt"));
  EXPECT_TRUE(IsTransferComplete(server, bytes));
  EXPECT_EQ(zbtest::ReadFileText(folder.File("hello.txt")), "Hello from nginx\n");

  NQServer refused;
  refused.SetTunnelProxy(CInetAddress("127.0.0.1", tinyproxy), "wrong", "credentials");
  EXPECT_EQ(refused.GetToFile("http://127.0.0.1:" + std::to_string(nginx) + "/hello.txt",
                              folder.File("no.txt")),
            -1);
}

}  // namespace
