// A submission the user stops is no failed submission: the engine's record of its submissions
// (flag, count, dates, answer) stays as it was, the run hears no reason to count, and the outcome
// says stopped. A stop the engine's flag kept from an earlier run does not make a failure a stop.
#include <gtest/gtest.h>
#include <winsock2.h>

#include <mutex>
#include <string>
#include <vector>

#include "engines/db/EngineKeys.h"
#include "engines/db/EngineServices.h"
#include "engines/db/SearchEngine.h"
#include "foundation/core/Date.h"
#include "foundation/tests/net/NetTestSupport.h"
#include "tests/servers/LoopbackServer.h"

namespace {

// Takes the request and never answers: the submission waits on it until it is stopped.
class HoldingServer : public zbtest::LoopbackServer {
 public:
  ~HoldingServer() override { Stop(); }

 protected:
  void Serve(zbtest::Connection& connection) override { connection.WaitForPeerClose(); }
};

// The run's side of the events: records them and, once the form is out, stops the engine the
// way the run does on the user's Stop (the callback's "no" aborts it).
struct StoppingRun {
  bool stopOnRequest = false;
  int requestsBeforeStop = 0;  // requests let through before the one that is stopped
  std::mutex mutex;
  std::vector<std::pair<int, uintptr_t>> events;

  void Attach(CSearchEngine& engine) {
    engine.SetCallback(Callback, reinterpret_cast<uintptr_t>(this));
    engine.SetCallbackRange(kEngineEventFirst, kEngineEventLast);
  }
  static bool Callback(CSock*, int code, uintptr_t data, uintptr_t user) {
    auto* self = reinterpret_cast<StoppingRun*>(user);
    std::lock_guard<std::mutex> hold(self->mutex);
    if (code != kEngineIdle) self->events.emplace_back(code, data);
    if (!self->stopOnRequest || code != kEngineRequestSent) return true;
    return self->requestsBeforeStop-- > 0;
  }
  std::vector<uintptr_t> Data(int code) {
    std::lock_guard<std::mutex> hold(mutex);
    std::vector<uintptr_t> out;
    for (auto& e : events)
      if (e.first == code) out.push_back(e.second);
    return out;
  }
};

// What a submission may change of the engine's stored record.
struct Record {
  int32_t submitted, count, first, last, visit;
  std::string answer;
  bool operator==(const Record& o) const {
    return submitted == o.submitted && count == o.count && first == o.first && last == o.last &&
           visit == o.visit && answer == o.answer;
  }
};
std::ostream& operator<<(std::ostream& out, const Record& r) {
  return out << "{flag " << r.submitted << ", count " << r.count << ", first " << r.first
             << ", last " << r.last << ", visit " << r.visit << ", \"" << r.answer << "\"}";
}
Record RecordOf(const CSearchEngine& e) {
  return {e.m_submitted, e.m_submitCount, e.m_firstSubmitDate, e.m_lastSubmitDate,
          e.m_lastVisitDate, e.m_responseText.c_str()};
}
void Store(CSearchEngine& e, const Record& r) {
  e.m_submitted = r.submitted;
  e.m_submitCount = r.count;
  e.m_firstSubmitDate = r.first;
  e.m_lastSubmitDate = r.last;
  e.m_lastVisitDate = r.visit;
  e.m_responseText = r.answer.c_str();
}

class SubmissionStopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WSADATA data;
    ASSERT_EQ(WSAStartup(MAKEWORD(2, 2), &data), 0);
    ASSERT_NE(LoadLanguageModule(), nullptr);
    ASSERT_TRUE(held_.Start());
    const std::string port = std::to_string(held_.Port());
    EngineKeyList.SetAt("Held Form.submit",
                        ("http://127.0.0.1:" + port + "/add?u=#URL_WITH_PREFIX#&e=#EMAIL#").c_str());
    EngineKeyList.SetAt("Held Form.submitok", "Thank you");
    EngineKeyList.SetAt("Quiet Mail.submit", "mailto:sites@quiet.example");
    profile_.SetAt("URL_WITH_PREFIX", "http://www.zb-testsite.com/");
    profile_.SetAt("EMAIL", "owner@zb-testsite.com");
  }
  void TearDown() override {
    EngineKeyList.RemoveAll();
    held_.Stop();
    WSACleanup();
  }

  nettest::ShortWaits waits_;
  HoldingServer held_;
  CNVList profile_;
};

TEST_F(SubmissionStopTest, AStopWhileTheServerHoldsTheFormLeavesTheRecordAsItWas) {
  const int august = CDate::DayNumber(8, 14, 2026);
  const int september = CDate::DayNumber(9, 2, 2026);
  struct Case {
    const char* what;
    Record before;
  };
  const Case cases[] = {
      {"accepted before", {1, 1, august, august, august, "<p>Thank you (August)</p>"}},
      {"failed after an accepted one",
       {0, 1, august, august, september, "<p>The submission failed: 500 (September)</p>"}},
      {"never submitted", {0, 0, 0, 0, 0, ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int connected = held_.ConnectionCount();
    CSearchEngine engine;
    engine.m_name = "Held Form";
    Store(engine, c.before);
    StoppingRun run;
    run.stopOnRequest = true;
    run.Attach(engine);
    EXPECT_FALSE(engine.Submit(profile_));
    // The server's thread may take the connection only after the engine gave it up.
    for (int wait = 0; wait < 1000 && held_.ConnectionCount() <= connected; ++wait) Sleep(10);
    EXPECT_GT(held_.ConnectionCount(), connected) << "the form never reached its server";
    EXPECT_EQ(RecordOf(engine), c.before);
    EXPECT_EQ(run.Data(kEngineSubmitOutcome), (std::vector<uintptr_t>{kSubmitStopped}));
    EXPECT_TRUE(run.Data(kEngineSubmitFailed).empty()) << "a stop has no reason to count";
  }
}

// Answers the form with a page that refreshes to another, then holds the refresh's request.
class RefreshingServer : public zbtest::LoopbackServer {
 public:
  ~RefreshingServer() override { Stop(); }

 protected:
  void Serve(zbtest::Connection& connection) override {
    std::string line;
    while (connection.ReadLine(line, 8192) && line != "\r\n" && line != "\n") {
      if (line.find("/thanks") != std::string::npos) {
        connection.WaitForPeerClose();
        return;
      }
    }
    const std::string body =
        "<html><head><meta http-equiv=\"refresh\" content=\"0; url=/thanks\"></head></html>";
    connection.Send("HTTP/1.0 200 OK\r\nContent-Type: text/html\r\nContent-Length: " +
                    std::to_string(body.size()) + "\r\n\r\n" + body);
  }
};

// The form went out and its answer came, but it refreshes to the page that would say whether
// the site was taken; a stop while that page is held leaves the answer stored before.
TEST_F(SubmissionStopTest, AStopDuringTheAnswersRefreshLeavesTheRecordAsItWas) {
  RefreshingServer server;
  ASSERT_TRUE(server.Start());
  EngineKeyList.SetAt(
      "Refreshing Form.submit",
      ("http://127.0.0.1:" + std::to_string(server.Port()) + "/add?u=#URL_WITH_PREFIX#").c_str());
  EngineKeyList.SetAt("Refreshing Form.submitok", "Thank you");
  const int august = CDate::DayNumber(8, 14, 2026);
  const Record before = {1, 1, august, august, august, "<p>Thank you (August)</p>"};
  CSearchEngine engine;
  engine.m_name = "Refreshing Form";
  Store(engine, before);
  StoppingRun run;
  run.stopOnRequest = true;
  run.requestsBeforeStop = 1;
  run.Attach(engine);
  EXPECT_FALSE(engine.Submit(profile_));
  EXPECT_EQ(run.Data(kEngineRequestSent).size(), 2u) << "the refresh was asked for";
  EXPECT_EQ(RecordOf(engine), before);
  EXPECT_EQ(run.Data(kEngineSubmitOutcome), (std::vector<uintptr_t>{kSubmitStopped}));
}

// The engine keeps its abort flag after a run the user stopped. A later submission that fails
// before the engine's own connection is used (a mail, a field without value) must say why.
TEST_F(SubmissionStopTest, AStopOfAnEarlierRunDoesNotMakeAFailureAStop) {
  unsigned short closed = 0;
  {
    HoldingServer gone;
    ASSERT_TRUE(gone.Start());
    closed = gone.Port();
  }
  struct Case {
    const char* what;
    const char* engine;
    const char* field;  // emptied in the profile, or null
    int visit;          // the last visit after the attempt
    const char* answer;  // a text of the stored answer
  };
  const Case cases[] = {
      {"a mail whose server cannot be reached", "Quiet Mail", nullptr, CDate::Today(),
       "127.0.0.1"},
      {"a form with a field without value", "Held Form", "EMAIL", 0, "Nothing was submitted"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CNVList profile = profile_;
    profile.SetAt("SMTP", ("127.0.0.1:" + std::to_string(closed)).c_str());
    if (c.field) profile.SetAt(c.field, "");
    CSearchEngine engine;
    engine.m_name = c.engine;
    engine.m_timeout = nettest::kPatientSteps;
    engine.Abort();
    StoppingRun run;
    run.Attach(engine);
    EXPECT_FALSE(engine.Submit(profile));
    EXPECT_EQ(run.Data(kEngineSubmitOutcome), (std::vector<uintptr_t>{kSubmitFailed}));
    EXPECT_EQ(run.Data(kEngineSubmitFailed).size(), 1u);
    EXPECT_EQ(engine.m_lastVisitDate, c.visit);
    EXPECT_NE(engine.m_responseText.Find(c.answer), 0) << engine.m_responseText.c_str();
  }
}

}  // namespace
