// A redirect chain is bounded by the redirect limit alone: a page that redirects to itself ends
// at the limit with the last redirect as the answer and says that its redirects did not end,
// however often it is asked and whatever the limit, and never as a failed request. Only the
// caller's own requests of one address in a row are counted against the repeat limit.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "foundation/net/SockHttpClient.h"
#include "foundation/tests/net/NetTestSupport.h"
#include "tests/servers/HttpTestServer.h"

namespace {

using zbtest::HttpResponse;

TEST(SockHttpRedirectLoopTest, ALoopEndsAtTheRedirectLimitEveryTimeItIsAsked) {
  nettest::ShortWaits waits;
  zbtest::HttpTestServer server;
  ASSERT_TRUE(server.Start());
  server.Route("/self", HttpResponse::Redirect("/self"));
  server.Route("/page", HttpResponse::Text("page"));
  const CLibString self = server.Url("/self").c_str();
  struct Case {
    int redirectLimit;
    const char* why;
  } cases[] = {
      {CSockHttpClient::kDefaultRedirectLimit, "the default limit"},
      // Above the repeat limit: the hops of the chain are not the caller asking again.
      {CSockHttpClient::kDefaultRepeatLimit + 3, "a limit above the repeat limit"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    CSockHttpClient client;
    client.SetTimeout(nettest::kPatientSteps);
    client.SetRedirectLimit(c.redirectLimit);
    // Asked again and again, as a reader that tries a page once more would: each time the
    // chain runs to the limit and its last redirect is the answer.
    for (int asked = 1; asked <= 3; ++asked) {
      SCOPED_TRACE("asked " + std::to_string(asked) + " times");
      server.ClearRequests();
      EXPECT_TRUE(client.Request(kHttpGet, self));
      EXPECT_EQ(client.GetStatus(), 302);
      EXPECT_TRUE(client.WereRedirectsEndless());
      EXPECT_EQ(server.RequestCount(), static_cast<size_t>(c.redirectLimit + 1));
      client.Close();
    }
    EXPECT_TRUE(client.Request(kHttpGet, server.Url("/page").c_str()));
    EXPECT_EQ(client.GetStatus(), 200);
    EXPECT_FALSE(client.WereRedirectsEndless());
    client.Close();
  }
}

}  // namespace
