// The in-process forwarding proxy: Basic authorization, what it passes on, what it refuses.
#include <gtest/gtest.h>

#include "tests/servers/HttpTestProxy.h"
#include "tests/servers/HttpTestServer.h"
#include "tests/servers/tests/RawClient.h"

namespace {

using zbtest::Exchange;
using zbtest::HttpResponse;
using zbtest::HttpTestProxy;
using zbtest::HttpTestServer;
using zbtest::Parse;

class HttpTestProxyTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(origin_.Start());
    ASSERT_TRUE(proxy_.Start());
    origin_.Route("/page", HttpResponse::Text("origin page").Header("Set-Cookie", "o=1"));
  }
  std::string ProxyGet(const std::string& url, const std::string& extra) {
    return Exchange(proxy_.Port(), "GET " + url + " HTTP/1.0\r\n" + extra + "\r\n");
  }
  HttpTestServer origin_;
  HttpTestProxy proxy_;
};

TEST_F(HttpTestProxyTest, AsksForPaddedBasicAuthorization) {
  struct Case {
    const char* name;
    std::string header;
    int status;
  } cases[] = {
      {"none", "", 407},
      {"wrong password",
       "Proxy-Authorization: Basic " + HttpTestProxy::Base64("zbuser:wrong") + "\r\n", 407},
      {"unpadded", "Proxy-Authorization: Basic emJ1c2VyOnNlY3JldA\r\n", 407},
      {"other scheme", "Proxy-Authorization: Digest emJ1c2VyOnNlY3JldA==\r\n", 407},
      {"padded", "Proxy-Authorization: Basic emJ1c2VyOnNlY3JldA==\r\n", 200},
      {"scheme in any case", "Proxy-Authorization: basic emJ1c2VyOnNlY3JldA==\r\n", 200},
  };
  EXPECT_EQ(HttpTestProxy::Base64("zbuser:secret"), "emJ1c2VyOnNlY3JldA==");
  EXPECT_EQ(HttpTestProxy::Base64("ab"), "YWI=");
  EXPECT_EQ(HttpTestProxy::Base64("abc"), "YWJj");
  for (const Case& c : cases) {
    auto response = Parse(ProxyGet(origin_.Url("/page"), c.header));
    EXPECT_EQ(response.status, c.status) << c.name;
    if (c.status == 407) {
      EXPECT_EQ(response.Header("Proxy-Authenticate"), "Basic realm=\"zbtest proxy\"") << c.name;
    }
  }
  EXPECT_EQ(proxy_.Requests().size(), std::size(cases));
  EXPECT_EQ(proxy_.ForwardedCount(), 2);
  EXPECT_EQ(origin_.RequestCount(), 2u);
}

TEST_F(HttpTestProxyTest, ForwardsWithoutProxyHeadersAndRelaysTheResponseUnchanged) {
  std::string request = "POST " + origin_.Url("/form?x=1") +
                        " HTTP/1.0\r\n"
                        "Host: 127.0.0.1\r\n"
                        "Proxy-Authorization: Basic " +
                        HttpTestProxy::Base64("zbuser:secret") +
                        "\r\nProxy-Connection: keep-alive\r\nPragma: no-cache\r\n"
                        "Cookie: a=1\r\nContent-Length: 5\r\n\r\nq=a+b";
  HttpResponse answer = HttpResponse::Text("posted").Header("Set-Cookie", "s=2");
  answer.framing = HttpResponse::Body::Chunked;
  origin_.Route("/form", answer);

  EXPECT_EQ(Exchange(proxy_.Port(), request), answer.Wire());

  auto got = proxy_.LastRequest();
  EXPECT_EQ(got.target, origin_.Url("/form?x=1"));
  EXPECT_EQ(got.Header("Proxy-Connection"), "keep-alive");
  auto sent = origin_.LastRequest();
  EXPECT_EQ(sent.method, "POST");
  EXPECT_EQ(sent.target, "/form?x=1");
  EXPECT_EQ(sent.body, "q=a+b");
  EXPECT_EQ(sent.Header("Cookie"), "a=1");
  EXPECT_EQ(sent.Header("Pragma"), "no-cache");
  EXPECT_EQ(sent.Header("Connection"), "close");
  EXPECT_FALSE(sent.HasHeader("Proxy-Authorization"));
  EXPECT_FALSE(sent.HasHeader("Proxy-Connection"));
  EXPECT_EQ(proxy_.ForwardedCount(), 1);
}

TEST_F(HttpTestProxyTest, RefusesWhatItMustNotOrCannotForward) {
  HttpTestServer closed;
  ASSERT_TRUE(closed.Start());
  unsigned short gone = closed.Port();
  closed.Stop();
  std::string auth =
      "Proxy-Authorization: Basic " + HttpTestProxy::Base64("zbuser:secret") + "\r\n";
  struct Case {
    std::string requestLine;
    int status;
  } cases[] = {
      {"GET http://10.1.2.3/page HTTP/1.0", 502},          // never past this machine
      {"GET http://www.example.test/page HTTP/1.0", 502},  // never a name lookup
      {"GET /page HTTP/1.0", 400},                         // not an absolute URL
      {"GET http://127.0.0.1:99999/ HTTP/1.0", 400},
      {"CONNECT 127.0.0.1:443 HTTP/1.0", 501},
      {"GET http://127.0.0.1:" + std::to_string(gone) + "/ HTTP/1.0", 502},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Parse(Exchange(proxy_.Port(), c.requestLine + "\r\n" + auth + "\r\n")).status,
              c.status)
        << c.requestLine;
  }
  EXPECT_EQ(proxy_.ForwardedCount(), 0);
  EXPECT_EQ(origin_.RequestCount(), 0u);
}

TEST_F(HttpTestProxyTest, WithoutAUserForwardsWithoutAuthorization) {
  HttpTestProxy open("", "");
  ASSERT_TRUE(open.Start());
  auto response =
      Parse(Exchange(open.Port(), "GET http://localhost:" + std::to_string(origin_.Port()) +
                                      "/page HTTP/1.0\r\n\r\n"));
  EXPECT_EQ(response.status, 200);
  EXPECT_EQ(response.body, "origin page");
  EXPECT_EQ(response.Header("Set-Cookie"), "o=1");
}

}  // namespace
