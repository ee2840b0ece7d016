// Submitting a site through the fixture engines: add-URL forms in one and several steps, the
// verification code (read off the image's name or asked of the user), eligibility, several site
// addresses, and submission by mail to the SMTP test server.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engines/db/EngineKeys.h"
#include "engines/db/EngineList.h"
#include "engines/db/EngineServices.h"
#include "engines/submit/ImageCodeRequest.h"
#include "engines/db/SearchEngine.h"
#include "engines/tests/EngineTestSupport.h"
#include "foundation/core/Date.h"
#include "foundation/net/Socklet.h"
#include "foundation/tests/net/NetTestSupport.h"
#include "tests/fakeengine/EngineFixtures.h"
#include "tests/fakeengine/FakeSearchEngine.h"
#include "tests/servers/HttpTestProxy.h"
#include "tests/servers/SmtpTestServer.h"

namespace {

using zbtest::CaptchaImage;
using zbtest::FakeScenario;

// A clock that runs only while the worker sleeps, so that a wait of minutes passes at once.
std::atomic<uint32_t> g_fakeSeconds{0};
std::atomic<int> g_sleeps{0};
// Held still while a test's answer is on its way from another thread, however slow that is.
std::atomic<bool> g_clockFrozen{false};
uint32_t FakeTime() {
  return g_fakeSeconds.load();
}
void FakeSleep(unsigned ms) {
  ++g_sleeps;
  if (!g_clockFrozen) g_fakeSeconds += (ms + 999) / 1000;
  Sleep(1);  // lets a receiver on another thread run
}

// The run's side of the engine events: records them, and answers the image-code request the way
// the user interface does (on another thread, possibly late), keeping its own reference.
struct Receiver {
  enum class Mode { Answer, AnswerLate, Ignore, StopEngine };
  Mode mode = Mode::Answer;
  std::string code;
  CSearchEngine* engine = nullptr;
  std::mutex mutex;
  std::vector<std::pair<int, uintptr_t>> events;
  std::vector<std::string> reasons;  // of each failure event, while it was valid
  CImageCodeRequest* kept = nullptr;  // held past the event (late answer)
  std::string imagePath;
  int imageTimeout = 0;
  std::thread answering;

  ~Receiver() {
    if (answering.joinable()) answering.join();
    if (kept) kept->Release();
  }
  void Attach(CSearchEngine& e) {
    engine = &e;
    e.SetCallback(Callback, reinterpret_cast<uintptr_t>(this));
    e.SetCallbackRange(kEngineEventFirst, kEngineEventLast);
  }
  static bool Callback(CSock*, int code, uintptr_t data, uintptr_t user) {
    Receiver* self = reinterpret_cast<Receiver*>(user);
    {
      std::lock_guard<std::mutex> hold(self->mutex);
      if (code != kEngineIdle) self->events.emplace_back(code, data);
      if (code == kEngineSubmitFailed)
        self->reasons.push_back(data ? reinterpret_cast<const char*>(data) : "(null)");
    }
    if (code == kEngineImageCodeWanted)
      self->OnImageCode(reinterpret_cast<CImageCodeRequest*>(data));
    return true;
  }
  void OnImageCode(CImageCodeRequest* request) {
    imagePath = request->GetImagePath().c_str();
    imageTimeout = request->GetTimeout();
    request->AddRef();
    switch (mode) {
      case Mode::Answer:
        answering = std::thread([request, this] {
          request->SetAnswer(code.c_str());
          request->Release();
        });
        break;
      case Mode::StopEngine:
        engine->SetStop(true);
        request->Release();
        break;
      case Mode::AnswerLate:
      case Mode::Ignore:
        kept = request;
        break;
    }
  }
  std::vector<int> Codes() {
    std::lock_guard<std::mutex> hold(mutex);
    std::vector<int> codes;
    // The submission's own events; the connection events of its requests are the client's.
    for (auto& e : events)
      if (e.first >= kEngineNoSubmitRequest) codes.push_back(e.first);
    return codes;
  }
  std::vector<uintptr_t> Data(int code) {
    std::lock_guard<std::mutex> hold(mutex);
    std::vector<uintptr_t> data;
    for (auto& e : events)
      if (e.first == code) data.push_back(e.second);
    return data;
  }
};

// A server that takes the connection and never says a word.
class SilentServer : public zbtest::LoopbackServer {
 public:
  ~SilentServer() override { Stop(); }

 protected:
  void Serve(zbtest::Connection& connection) override { connection.WaitForPeerClose(); }
};

// A loopback port nobody listens on (a server's, just stopped).
unsigned short ClosedPort() {
  SilentServer gone;
  if (!gone.Start()) return 1;
  return gone.Port();
}

class SubmissionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_fakeSeconds = 1000;
    g_sleeps = 0;
    g_clockFrozen = false;
    SockletSetClock(&FakeTime, &FakeSleep);
    ASSERT_TRUE(fake.Start());
    std::string dir = folder.File("");
    dir.pop_back();
    ASSERT_TRUE(zbtest::WriteEngineFixtures(dir, fake.Port(), nullptr));
    // The mail outcome texts come from the language module, as the database load leaves it.
    ASSERT_NE(LoadLanguageModule(), nullptr);
    ASSERT_GT(engines.LoadEnginesFile(folder.File("engines.dat").c_str(), nullptr, nullptr), 0);
    profile.SetAt("URL_WITH_PREFIX", "http://www.zb-testsite.com/");
    profile.SetAt("EMAIL", "owner@zb-testsite.com");
    profile.SetAt("TITLE", "Blue Widgets");
    profile.SetAt("SHORTDESC", "Widgets of every blue");
    profile.SetAt("LONGDESC", "Widgets of every blue, made by hand.");
    profile.SetAt("FNAME", "Ann");
    profile.SetAt("LNAME", "Smith");
    profile.SetAt("SITE_TYPE", "business");
    profile.SetAt("ISTASMANIA", "1");
    profile.SetAt("SMTP", "");
  }
  void TearDown() override {
    engines.Free();
    EngineKeyList.RemoveAll();
    fake.Stop();
    SockletSetClock(nullptr, nullptr);
  }
  std::vector<zbtest::FakeSubmission> SubmissionsTo(const std::string& name, const char* step) {
    std::vector<zbtest::FakeSubmission> out;
    for (auto& s : fake.Submissions())
      if (s.engine == name && s.step == step) out.push_back(s);
    return out;
  }
  bool Submit(CSearchEngine& engine, const char* name) {
    engine.m_name = name;
    // Two seconds of quiet: a busy machine may keep the fake engine's thread waiting (drawing a
    // verification image, say) far longer than a few wait steps.
    engine.m_timeout = nettest::kPatientSteps;
    receiver.Attach(engine);
    return engine.Submit(profile);
  }

  nettest::ShortWaits waits;
  // The bound of a whole page's fetch on a clock that stands still: no page is cut however
  // slowly it comes.
  nettest::TestTicks ticks;
  enginetest::TempFolder folder;
  zbtest::FakeSearchEngine fake;
  CEngineList engines;
  CNVList profile;
  Receiver receiver;  // after the engines' owners: it may hold a request past them
};

TEST_F(SubmissionTest, OneRequestSubmitsAndRecordsTheDates) {
  CSearchEngine engine;
  EXPECT_TRUE(Submit(engine, "Alpha Search"));
  auto adds = SubmissionsTo("alpha", "add");
  ASSERT_EQ(adds.size(), 1u);
  EXPECT_TRUE(adds[0].accepted);
  EXPECT_EQ(adds[0].fields.Get("url"), "http://www.zb-testsite.com/");
  EXPECT_EQ(receiver.Codes(), (std::vector<int>{kEngineSubmitStart, kEngineSubmitOutcome}));
  EXPECT_EQ(receiver.Data(kEngineSubmitOutcome), (std::vector<uintptr_t>{1}));
  int today = CDate::Today();
  EXPECT_EQ(engine.m_submitCount, 1);
  EXPECT_EQ(engine.m_firstSubmitDate, today);
  EXPECT_EQ(engine.m_lastSubmitDate, today);
  EXPECT_EQ(engine.m_lastVisitDate, today);
  EXPECT_EQ(engine.m_submitted, 1);
  EXPECT_NE(engine.m_responseText.Find("Thank you for submitting"), 0);

  // Once submitted, the engine's resubmission request is used.
  fake.ClearRecords();
  EXPECT_TRUE(engine.Submit(profile));
  adds = SubmissionsTo("alpha", "add");
  ASSERT_EQ(adds.size(), 1u);
  EXPECT_EQ(adds[0].fields.Get("update"), "1");
  EXPECT_EQ(engine.m_submitCount, 2);
}

TEST_F(SubmissionTest, ARefusedSubmissionIsAFailedAttempt) {
  FakeScenario scenario;
  scenario.submitSucceeds = false;
  fake.SetScenario("alpha", scenario);
  CSearchEngine engine;
  engine.m_firstSubmitDate = 5;
  EXPECT_FALSE(Submit(engine, "Alpha Search"));
  EXPECT_EQ(receiver.Data(kEngineSubmitOutcome), (std::vector<uintptr_t>{0}));
  EXPECT_EQ(engine.m_submitCount, 0);
  EXPECT_EQ(engine.m_submitted, 0);
  EXPECT_EQ(engine.m_firstSubmitDate, 5);
  EXPECT_EQ(engine.m_lastVisitDate, CDate::Today());
}

TEST_F(SubmissionTest, FormsInSeveralStepsAndTheRefreshedOutcomePage) {
  CSearchEngine engine;
  EXPECT_TRUE(Submit(engine, "Lambda Directory"));
  EXPECT_EQ(SubmissionsTo("lambda", "terms").size(), 1u);
  auto details = SubmissionsTo("lambda", "details");
  ASSERT_EQ(details.size(), 1u);
  EXPECT_EQ(details[0].fields.Get("contact"), "Ann Smith");
  EXPECT_EQ(SubmissionsTo("lambda", "confirm").size(), 1u);
  EXPECT_NE(engine.m_responseText.Find("has been queued for review"), 0);
}

TEST_F(SubmissionTest, ADirectoryIsReachedThroughItsCategoryPage) {
  FakeScenario scenario;
  scenario.categoriesNeedSignIn = false;
  fake.SetScenario("dir", scenario);
  profile.SetAt("YAHOO_CATEGORY", (fake.Base() + "/dir/cat/arts/music/").c_str());
  CSearchEngine engine;
  // A query that ended earlier leaves the engine's stop flag set; the submission is its own.
  engine.SetStop(true);
  EXPECT_TRUE(Submit(engine, "Yahoo"));
  auto adds = SubmissionsTo("dir", "suggest");
  ASSERT_EQ(adds.size(), 1u);
  EXPECT_EQ(adds[0].fields.Get("url"), "http://www.zb-testsite.com/");
  EXPECT_NE(engine.m_responseText.Find("Thank you for suggesting"), 0);
}

TEST_F(SubmissionTest, EligibilityAndTheRefreshThatIsNotFollowed) {
  CSearchEngine engine;
  EXPECT_TRUE(Submit(engine, "Tasmania Online"));
  auto adds = SubmissionsTo("tas", "add");
  ASSERT_EQ(adds.size(), 1u);
  EXPECT_EQ(adds[0].fields.Get("url"), "www.zb-testsite.com/");
  // The answer refreshes to the home page, which this engine does not want followed.
  EXPECT_NE(engine.m_responseText.Find("Listing received"), 0);

  struct Case {
    const char* field;
    const char* value;
  } cases[] = {{"ISTASMANIA", "0"}, {"ISTASMANIA", ""}, {"SITE_TYPE", "Adult"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.field) + "=" + c.value);
    CNVList saved = profile;
    profile.SetAt(c.field, c.value);
    fake.ClearRecords();
    CSearchEngine other;
    Receiver local;
    other.m_name = "Tasmania Online";
    local.Attach(other);
    EXPECT_FALSE(other.Submit(profile));
    EXPECT_EQ(local.Codes(), (std::vector<int>{kEngineNotEligible}));
    EXPECT_TRUE(fake.Submissions().empty());
    profile = saved;
  }
}

TEST_F(SubmissionTest, AnEngineWithoutRequestSaysSo) {
  CSearchEngine engine;
  EXPECT_FALSE(Submit(engine, "Beta Seek"));
  EXPECT_EQ(receiver.Codes(), (std::vector<int>{kEngineNoSubmitRequest}));
}

TEST_F(SubmissionTest, AJpgVerificationImageNamesTheCode) {
  CSearchEngine engine;
  EXPECT_TRUE(Submit(engine, "Kappa"));
  auto adds = SubmissionsTo("kappa", "add");
  ASSERT_EQ(adds.size(), 1u);
  EXPECT_EQ(adds[0].fields.Get("code"), "K7Q2X");
  EXPECT_EQ(adds[0].fields.Get("token"), "KT-5521");
  EXPECT_TRUE(receiver.Data(kEngineImageCodeWanted).empty());
}

TEST_F(SubmissionTest, TheUserTypesTheCodeOfAnImage) {
  FakeScenario scenario;
  scenario.captcha = CaptchaImage::Gif;
  scenario.verificationCode = "W4RP9";
  fake.SetScenario("kappa", scenario);
  receiver.code = "W4RP9";
  g_clockFrozen = true;
  CSearchEngine engine;
  EXPECT_TRUE(Submit(engine, "Kappa"));
  ASSERT_EQ(receiver.Data(kEngineImageCodeWanted).size(), 1u);
  EXPECT_EQ(receiver.imageTimeout, 30);
  EXPECT_NE(receiver.imagePath.find("zbp_"), std::string::npos);
  EXPECT_EQ(receiver.imagePath.substr(receiver.imagePath.size() - 4), ".gif");
  // Both sides are done with the request, and the temporary image went with it.
  receiver.answering.join();
  EXPECT_EQ(GetFileAttributesA(receiver.imagePath.c_str()), INVALID_FILE_ATTRIBUTES);
  // The image came from the page's own server (its src is root-relative).
  bool fetched = false;
  for (auto& r : fake.RequestsTo("kappa"))
    if (r.target.find("/kappa/code/img") != std::string::npos) fetched = true;
  EXPECT_TRUE(fetched);
  auto adds = SubmissionsTo("kappa", "add");
  ASSERT_EQ(adds.size(), 1u);
  EXPECT_EQ(adds[0].fields.Get("code"), "W4RP9");
  EXPECT_TRUE(adds[0].accepted);
}

TEST_F(SubmissionTest, NoCodeInTimeFailsTheAttemptAndALateAnswerIsSafe) {
  FakeScenario scenario;
  scenario.captcha = CaptchaImage::Gif;
  fake.SetScenario("kappa", scenario);
  receiver.mode = Receiver::Mode::AnswerLate;
  {
    CSearchEngine engine;
    EXPECT_FALSE(Submit(engine, "Kappa"));
    EXPECT_EQ(receiver.Data(kEngineImageCodeOver), (std::vector<uintptr_t>{0}));
    // Told once, with why.
    EXPECT_EQ(receiver.Data(kEngineSubmitOutcome), (std::vector<uintptr_t>{0}));
    EXPECT_EQ(receiver.reasons,
              (std::vector<std::string>{"no code was given for the verification image"}));
    EXPECT_TRUE(SubmissionsTo("kappa", "add").empty());
    // 30 seconds and 20 more, in 2-second polls.
    EXPECT_GE(g_sleeps.load(), 25);
    EXPECT_LE(g_sleeps.load(), 27);
  }
  // The engine is gone; the user answers now, through the receiver's own reference.
  ASSERT_NE(receiver.kept, nullptr);
  EXPECT_TRUE(receiver.kept->IsAbandoned());
  receiver.kept->SetAnswer("LATE");
  EXPECT_EQ(receiver.kept->GetAnswer(), "LATE");
}

// The page that should show the verification image did not come: nobody was asked for a code,
// and why is what its server did, told once.
TEST_F(SubmissionTest, AnImagePageThatDidNotComeSaysWhatItsServerDid) {
  SilentServer silent;
  ASSERT_TRUE(silent.Start());
  const std::string closed = "127.0.0.1:" + std::to_string(ClosedPort());
  const std::string quiet = "127.0.0.1:" + std::to_string(silent.Port());
  const std::string own = fake.HostPort();
  struct Case {
    const char* what;
    std::string addPage;          // where the add page is fetched from
    zbtest::HttpResponse answer;  // the fake engine's answer there
    std::string why;
  };
  const Case cases[] = {
      {"refused", "http://" + closed + "/kappa/add.html", zbtest::HttpResponse(),
       closed + " refused the connection"},
      {"silent", "http://" + quiet + "/kappa/add.html", zbtest::HttpResponse(),
       quiet + " did not answer in time"},
      {"an error status", fake.Base() + "/kappa/add.html",
       zbtest::HttpResponse::Text("<p>down for repairs</p>", "text/html", 503),
       own + " answered 503 Service Unavailable"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EngineKeyList.SetAt("Kappa.addpage", c.addPage.c_str());
    if (c.answer.status != 200) fake.Route("/kappa/add.html", c.answer);
    fake.ClearRecords();
    CSearchEngine engine;
    Receiver local;
    engine.m_name = "Kappa";
    engine.m_timeout = nettest::kPatientSteps;
    local.Attach(engine);
    EXPECT_FALSE(engine.Submit(profile));
    EXPECT_EQ(local.Data(kEngineSubmitOutcome), (std::vector<uintptr_t>{0}));
    EXPECT_EQ(local.reasons, (std::vector<std::string>{c.why}));
    EXPECT_TRUE(local.Data(kEngineImageCodeWanted).empty());
    EXPECT_TRUE(SubmissionsTo("kappa", "add").empty());
    const std::string stored = engine.m_responseText.c_str();
    EXPECT_NE(stored.find("The submission failed: " + c.why + "."), std::string::npos) << stored;
    fake.Unroute("/kappa/add.html");
  }
}

TEST_F(SubmissionTest, AStopEndsTheWaitForTheCode) {
  FakeScenario scenario;
  scenario.captcha = CaptchaImage::Gif;
  fake.SetScenario("kappa", scenario);
  receiver.mode = Receiver::Mode::StopEngine;
  CSearchEngine engine;
  EXPECT_FALSE(Submit(engine, "Kappa"));
  EXPECT_LE(g_sleeps.load(), 1);
  EXPECT_EQ(receiver.Data(kEngineImageCodeOver).size(), 1u);
  EXPECT_TRUE(SubmissionsTo("kappa", "add").empty());
}

TEST_F(SubmissionTest, SeveralAddressesGoInWhileEachSucceeds) {
  // The second address is one the engine refuses (it has no host).
  profile.SetAt("URL_WITH_PREFIX",
                "http://www.zb-testsite.com/\r\nhttps://\nhttp://third.example/");
  CSearchEngine engine;
  // The first address went in, so the site counts as submitted.
  EXPECT_TRUE(Submit(engine, "Kappa"));
  auto adds = SubmissionsTo("kappa", "add");
  ASSERT_EQ(adds.size(), 2u);
  EXPECT_TRUE(adds[0].accepted);
  EXPECT_FALSE(adds[1].accepted);
  EXPECT_EQ(engine.m_submitted, 1);
  EXPECT_EQ(engine.m_submitCount, 1);
  EXPECT_EQ(receiver.Data(kEngineSubmitOutcome), (std::vector<uintptr_t>{1}));

  // A refused first address ends the run of addresses.
  FakeScenario scenario;
  scenario.submitSucceeds = false;
  fake.SetScenario("kappa", scenario);
  fake.ClearRecords();
  CSearchEngine again;
  EXPECT_FALSE(Submit(again, "Kappa"));
  EXPECT_EQ(SubmissionsTo("kappa", "add").size(), 1u);
}

// Through a proxy, what the proxy did is told as its own: a connection it refused, a request
// it wants a user name and password for, and a server it could not reach (its own 502: an
// answer that came from further on carries the Via line a proxy adds). What the server behind
// it answered stays the server's.
TEST_F(SubmissionTest, WhatTheProxyDidIsToldAsTheProxys) {
  zbtest::HttpTestProxy proxy("zbuser", "secret");
  ASSERT_TRUE(proxy.Start());
  const unsigned short closedPort = ClosedPort();
  const std::string closed = "127.0.0.1:" + std::to_string(closedPort);
  const std::string named = "127.0.0.1:" + std::to_string(proxy.Port());
  const std::string own = fake.HostPort();
  const std::string path = "/alpha/addurl";
  struct Case {
    const char* what;
    unsigned short proxyPort;
    const char* password;
    std::string submit;           // the submission request
    zbtest::HttpResponse answer;  // the fake engine's answer, unless 200
    std::string why;
  };
  zbtest::HttpResponse relayed = zbtest::HttpResponse::Text("busy", "text/html", 503);
  relayed.Header("Via", "1.1 gateway.example");
  const std::string form = fake.Base() + path + "?url=#URL_WITH_PREFIX#";
  const Case cases[] = {
      {"the proxy refuses the connection",
       closedPort,
       "secret",
       form,
       {},
       "the proxy " + closed + " refused the connection"},
      {"the proxy wants a user name and password",
       proxy.Port(),
       "wrong",
       form,
       {},
       "the proxy " + named +
           " wants a user name and password that it accepts (407 Proxy Authentication Required)"},
      {"the proxy cannot reach the server",
       proxy.Port(),
       "secret",
       "http://" + closed + path + "?url=#URL_WITH_PREFIX#",
       {},
       "the proxy " + named + " could not reach " + closed + " (502 Bad Gateway)"},
      {"the server's own error, passed on", proxy.Port(), "secret", form,
       zbtest::HttpResponse::Text("oops", "text/html", 500),
       own + " answered 500 Internal Server Error"},
      {"a gateway's answer from further on", proxy.Port(), "secret", form, relayed,
       own + " answered 503 Service Unavailable"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EngineKeyList.SetAt("Alpha Search.submit", c.submit.c_str());
    if (c.answer.status != 200) fake.Route(path, c.answer);
    CSearchEngine engine;
    Receiver local;
    engine.m_name = "Alpha Search";
    engine.m_timeout = nettest::kPatientSteps;
    engine.SetProxy(CInetAddress("127.0.0.1", c.proxyPort), "zbuser", c.password);
    local.Attach(engine);
    EXPECT_FALSE(engine.Submit(profile));
    EXPECT_EQ(local.reasons, (std::vector<std::string>{c.why}));
    EXPECT_EQ(local.Data(kEngineSubmitOutcome), (std::vector<uintptr_t>{0}));
    EXPECT_NE(engine.m_responseText.Find(c.why.c_str()), 0) << engine.m_responseText.c_str();
    fake.Unroute(path);
  }
}

TEST_F(SubmissionTest, NeededAndMissingSiteFields) {
  CSearchEngine engine;
  engine.m_name = "Tasmania Online";
  CNVList needed;
  EXPECT_EQ(engine.GetNeededSiteFields(needed, CNVList()), 3);
  EXPECT_TRUE(needed.Contains("URL_WITH_PREFIX"));  // asked as URL_WITHOUT_PREFIX
  EXPECT_TRUE(needed.Contains("EMAIL"));
  EXPECT_TRUE(needed.Contains("SITE_TYPE"));

  CSearchEngine mail;
  mail.m_name = "Mail Direct";
  EXPECT_NE(mail.GetSubmitText(CNVList()).Find("#SMTP# #EMAIL#"), 0);
  CNVList missing;
  EXPECT_EQ(mail.FindMissingSiteFields(profile, missing), 1);  // SMTP is empty
  EXPECT_EQ(missing.GetValue("SMTP"), "SMTP");
}

// A field the profile does not hold at all (an engine newer than the document) goes out as
// empty as one it holds empty: both are missing. The placeholders the interpreter fills itself
// never are, nor text between two "#" that no field key looks like (a link's anchor).
TEST_F(SubmissionTest, AFieldTheProfileDoesNotHoldIsMissing) {
  struct Case {
    const char* what;
    const char* submit;
    std::vector<std::string> missing;
  };
  const Case cases[] = {
      {"held and filled", "http://h/add?e=#EMAIL#&t=#TITLE#", {}},
      {"held empty", "http://h/add?e=#EMAIL#&s=#SMTP#", {"SMTP"}},
      {"not held", "http://h/add?e=#EMAIL#&code=#ZB_NEW_CODE#", {"ZB_NEW_CODE"}},
      {"not held, written in small letters", "http://h/add?c=#access_code2#", {"access_code2"}},
      {"held empty and not held", "http://h/add?s=#SMTP#&c=#CODE#", {"CODE", "SMTP"}},
      {"the interpreter's own",
       "#FORMNEXT#&q=#KEYWORDS#&n=#NEXTURL#&i=#IMAGE_CODE#&a=#ALLFORMFIELDS#&"
       "h=#ALLHIDDENFORMFIELDS#&r=#TOTALRESULTS#&r1=#TOTALRESULTS+1#&f=#FIRSTPAGERESULTS#&"
       "g=#AMOUNTTOGET#&p=#TOTALPAGES#&p1=#TOTALPAGES+1#&m=#MAXMATCHES#",
       {}},
      {"the site address without its prefix", "http://h/add?u=#URL_WITHOUT_PREFIX#", {}},
      {"no field key between the marks", "http://h/a#top b#&x=#1st#&y=#A-B#", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EngineKeyList.SetAt("Field Probe.submit", c.submit);
    CSearchEngine engine;
    engine.m_name = "Field Probe";
    CNVList missing;
    EXPECT_EQ(engine.FindMissingSiteFields(profile, missing), static_cast<int>(c.missing.size()));
    std::vector<std::string> names;
    missing.ForEach([&](const CNVItem& item) { names.push_back(item.m_name.c_str()); });
    EXPECT_EQ(names, c.missing);
  }
}

// However a submission is started, the engine itself sends no form and no mail with a field it
// needs left without a value: it says which (by the project sheet's names), and its history is
// as it was.
TEST_F(SubmissionTest, NoFormGoesOutWithAFieldWithoutValue) {
  struct Case {
    const char* what;
    const char* engine;
    std::string submit;  // the engine's resubmission request, or empty for the fixture's
    const char* field;   // given the value in the profile, or null
    const char* value;
    const char* named;
  };
  const std::string form = fake.Base() + "/alpha/addurl?url=#URL_WITH_PREFIX#&email=#EMAIL#";
  // The site's address comes through a parsed form, or the engine takes it some other way.
  const std::string withoutAddress = fake.Base() + "/alpha/addurl?email=#EMAIL#";
  const Case cases[] = {
      {"a field the profile does not hold", "Alpha Search", form + "&code=#ALPHA_CODE#", nullptr,
       "", "ALPHA_CODE"},
      {"a field the profile holds empty", "Alpha Search", "", "EMAIL", "", "E-mail address"},
      {"a field of blanks and line ends", "Alpha Search", "", "EMAIL", " \r\n\t", "E-mail address"},
      {"a form in several steps", "Lambda Directory", "", "LNAME", "", "Last name"},
      {"the mail's server", "Mail Direct", "", "SMTP", "", "Mail server"},
      // Each of the site's addresses is submitted: with none there is nothing to submit.
      {"the site's address, which the form does not send", "Alpha Search", withoutAddress,
       "URL_WITH_PREFIX", "", "Site address"},
      {"the site's address of line ends alone", "Alpha Search", withoutAddress, "URL_WITH_PREFIX",
       "\r\n \r\n", "Site address"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CNVList saved = profile;
    // The site went in before (see the first submission date below): the resubmission goes.
    if (!c.submit.empty())
      EngineKeyList.SetAt("Alpha Search.resubmit", (c.submit + "&update=1").c_str());
    if (c.field) profile.SetAt(c.field, c.value);
    fake.ClearRecords();
    CSearchEngine engine;
    Receiver local;
    engine.m_name = c.engine;
    engine.m_firstSubmitDate = 5;
    local.Attach(engine);
    EXPECT_FALSE(engine.Submit(profile));
    EXPECT_EQ(local.Codes(), (std::vector<int>{kEngineSubmitOutcome}));
    EXPECT_EQ(local.Data(kEngineSubmitOutcome), (std::vector<uintptr_t>{0}));
    EXPECT_TRUE(fake.Submissions().empty());
    EXPECT_TRUE(fake.RequestsTo("alpha").empty() && fake.RequestsTo("lambda").empty());
    EXPECT_NE(engine.m_responseText.Find("Nothing was submitted"), 0)
        << engine.m_responseText.c_str();
    EXPECT_NE(engine.m_responseText.Find(c.named), 0) << engine.m_responseText.c_str();
    // The run hears why: the log's line, and the exit code that goes with it.
    EXPECT_EQ(local.reasons, (std::vector<std::string>{engine.m_responseText.c_str()}));
    EXPECT_EQ(engine.m_submitCount, 0);
    EXPECT_EQ(engine.m_firstSubmitDate, 5);
    EXPECT_EQ(engine.m_lastVisitDate, 0);
    profile = saved;
  }
}

class MailSubmissionTest : public SubmissionTest {
 protected:
  void SetUp() override {
    SubmissionTest::SetUp();
    ASSERT_TRUE(smtp.Start());
    profile.SetAt("SMTP", ("127.0.0.1:" + std::to_string(smtp.Port())).c_str());
  }
  zbtest::SmtpTestServer smtp;
};

TEST_F(MailSubmissionTest, MailGoesToTheLowerCasedAddressStraightToTheServer) {
  CSearchEngine engine;
  // The engine's HTTP proxy listens nowhere; the mail must not try it.
  engine.SetProxy(CInetAddress("127.0.0.1", 1), "", "");
  EXPECT_TRUE(Submit(engine, "Mail Direct"));
  ASSERT_TRUE(smtp.WaitForSessionsEnded(1));
  EXPECT_TRUE(smtp.Violations().empty());
  auto messages = smtp.Messages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].recipients, (std::vector<std::string>{"addurl@mail-direct.example"}));
  EXPECT_EQ(messages[0].from, "owner@zb-testsite.com");
  EXPECT_NE(messages[0].data.find("Subject: Site suggestion"), std::string::npos);
  EXPECT_NE(messages[0].data.find("URL: http://www.zb-testsite.com/"), std::string::npos);
  EXPECT_NE(messages[0].data.find("Ann Smith"), std::string::npos);
  EXPECT_EQ(receiver.Data(kEngineSubmitOutcome), (std::vector<uintptr_t>{1}));
  EXPECT_EQ(engine.m_submitCount, 1);
  EXPECT_EQ(engine.m_responseText, "The submission was mailed.");
}

TEST_F(MailSubmissionTest, DefaultSubjectAndBodyAndARefusedMail) {
  // An engine of the test's own with neither subject nor body.
  EngineKeyList.SetAt("Plain Mail.submit", "mailto:Sites@Plain.Example");
  smtp.SetReply(zbtest::SmtpStep::EndOfData, 554, "rejected as spam");
  profile.SetAt("URL_WITH_PREFIX", "http://one.example/\r\nhttp://two.example/ ");
  CSearchEngine engine;
  EXPECT_FALSE(Submit(engine, "Plain Mail"));
  EXPECT_EQ(receiver.Data(kEngineSubmitOutcome), (std::vector<uintptr_t>{0}));
  // The stored answer keeps its form; its reason names the server and its reply.
  EXPECT_EQ(std::string(engine.m_responseText.c_str()),
            "The submission could not be mailed (554) 127.0.0.1:" + std::to_string(smtp.Port()) +
                " answered 554 rejected as spam");
  EXPECT_EQ(engine.m_submitCount, 0);
  ASSERT_TRUE(smtp.WaitForSessionsEnded(1));
  auto commands = smtp.Commands();
  EXPECT_NE(std::find(commands.begin(), commands.end(), "RCPT TO:<sites@plain.example>"),
            commands.end());
}

// A server that breaks the dialogue off (a reset) after a reply has given no answer to what
// came after it: the reply before is not why the mail failed.
TEST_F(MailSubmissionTest, AServerThatBreaksOffAfterAReplyIsToldAsSuch) {
  const struct {
    const char* what;
    zbtest::SmtpStep step;
  } cases[] = {
      {"after the greeting", zbtest::SmtpStep::Greeting},
      {"after the reply to HELO", zbtest::SmtpStep::Helo},
      {"after the sender was taken", zbtest::SmtpStep::Mail},
      {"after DATA's go-ahead", zbtest::SmtpStep::Data},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    zbtest::SmtpTestServer breaking;
    ASSERT_TRUE(breaking.Start());
    breaking.ResetAfter(c.step);
    CNVList local = profile;
    local.SetAt("SMTP", ("127.0.0.1:" + std::to_string(breaking.Port())).c_str());
    const std::string why = "127.0.0.1:" + std::to_string(breaking.Port()) +
                            " closed the connection without a whole answer";
    CSearchEngine engine;
    Receiver events;
    engine.m_name = "Mail Direct";
    engine.m_timeout = nettest::kPatientSteps;
    events.Attach(engine);
    EXPECT_FALSE(engine.Submit(local));
    EXPECT_EQ(events.Data(kEngineSubmitOutcome), (std::vector<uintptr_t>{0}));
    EXPECT_EQ(events.reasons, (std::vector<std::string>{why}));
    EXPECT_EQ(std::string(engine.m_responseText.c_str()),
              "The submission could not be mailed (0) " + why);
    EXPECT_TRUE(breaking.Messages().empty());
  }
}

// 251: the user is not local, and the server forwards the mail: it is taken.
TEST_F(MailSubmissionTest, ARecipientTheServerForwardsToIsTaken) {
  smtp.SetReply(zbtest::SmtpStep::Rcpt, 251, "2.1.5 User not local; will forward");
  CSearchEngine engine;
  EXPECT_TRUE(Submit(engine, "Mail Direct")) << engine.m_responseText.c_str();
  ASSERT_TRUE(smtp.WaitForSessionsEnded(1));
  ASSERT_EQ(smtp.Messages().size(), 1u);
  EXPECT_EQ(smtp.Messages()[0].recipients,
            (std::vector<std::string>{"addurl@mail-direct.example"}));
  EXPECT_EQ(receiver.Data(kEngineSubmitOutcome), (std::vector<uintptr_t>{1}));
  EXPECT_TRUE(receiver.reasons.empty());
  EXPECT_EQ(engine.m_submitCount, 1);
}

TEST_F(MailSubmissionTest, MissingServerOrAddressSendsNothing) {
  struct Case {
    const char* smtp;
    const char* email;
    const char* text;
  } cases[] = {{"", "owner@zb-testsite.com", "Mail server"}, {"keep", "", "E-mail address"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    CNVList local = profile;
    if (std::string(c.smtp) != "keep") local.SetAt("SMTP", c.smtp);
    local.SetAt("EMAIL", c.email);
    CSearchEngine engine;
    Receiver events;
    engine.m_name = "Mail Direct";
    events.Attach(engine);
    EXPECT_FALSE(engine.Submit(local));
    EXPECT_NE(engine.m_responseText.Find(c.text), 0);
    EXPECT_EQ(events.Data(kEngineSubmitOutcome), (std::vector<uintptr_t>{0}));
  }
  EXPECT_TRUE(smtp.Messages().empty());
}

// Every request a submission may send is looked at for its fields through the same choice of
// form that sends it: the first form, the resubmission once the site went in, the form of the
// one directory that takes members through its resubmission form, and mail to a "mailto:"
// address written in small letters or in capitals (its server, sender and body are fields too).
// Held, the field goes out with its value; missing (held empty, or not held at all), the check
// names it and nothing at all goes out.
TEST_F(MailSubmissionTest, EveryFormThatGoesIsCheckedForTheFieldsItSends) {
  const std::string form = fake.Base() + "/alpha/addurl?url=#URL_WITH_PREFIX#&email=#EMAIL#";
  using Keys = std::vector<std::pair<std::string, std::string>>;
  const Keys quest = {{"QuestFinder.submit", form},
                      {"QuestFinder.submitok", "Thank you for submitting"},
                      {"QuestFinder.resubmit", form + "&update=1&code=#ALPHA_CODE#"},
                      {"QuestFinder.resubmitok", "Your listing has been updated"}};
  auto code = [&] {
    auto adds = SubmissionsTo("alpha", "add");
    return adds.empty() ? std::string() : std::string(adds[0].fields.Get("code"));
  };
  auto mailed = [&](std::function<std::string(const zbtest::SmtpMessage&)> part) {
    return [this, part] {
      auto messages = smtp.Messages();
      return messages.empty() ? std::string() : part(messages.back());
    };
  };
  auto server = mailed([&](const zbtest::SmtpMessage&) {
    return std::string(profile.GetValue("SMTP").c_str());
  });
  auto sender = mailed([](const zbtest::SmtpMessage& m) { return m.from; });
  auto body = mailed([](const zbtest::SmtpMessage& m) {
    size_t at = m.data.find("Code: ");
    return at == std::string::npos ? std::string("(no code line)") : m.data.substr(at + 6, 2);
  });
  struct Kind {
    const char* what;
    const char* engine;
    Keys keys;
    int32_t firstSubmitDate;
    const char* field;
    const char* value;          // when held
    std::function<std::string()> seen;  // the field's value as the server got it; "" for nothing
    const char* password = "";  // the directory's member password
  };
  const Kind kinds[] = {
      {"the first form", "Alpha Search", {{"Alpha Search.submit", form + "&code=#ALPHA_CODE#"}},
       0, "ALPHA_CODE", "A1", code},
      {"the resubmission", "Alpha Search",
       {{"Alpha Search.resubmit", form + "&update=1&code=#ALPHA_CODE#"}}, 5, "ALPHA_CODE", "A1",
       code},
      {"a member's form before the first submission", "QuestFinder", quest, 0, "ALPHA_CODE", "A1",
       code, "secret"},
      {"mail to \"mailto:\", its server", "Mail Direct", {}, 0, "SMTP", "(from the fixture)",
       server},
      {"mail to \"MAILTO:\", its server", "Plain Mail",
       {{"Plain Mail.submit", "MAILTO:Sites@Plain.Example"}}, 0, "SMTP", "(from the fixture)",
       server},
      {"mail to \"MAILTO:\", its sender", "Plain Mail",
       {{"Plain Mail.submit", "MAILTO:Sites@Plain.Example"}}, 0, "EMAIL", "me@plain.example",
       sender},
      {"mail to \"Mailto:\", a field of its body", "Plain Mail",
       {{"Plain Mail.submit", "Mailto:Sites@Plain.Example"},
        {"Plain Mail.submitmailtobody", "Code: #ALPHA_CODE#\n"}},
       0, "ALPHA_CODE", "A1", body},
  };
  const CNVList fixture = profile;
  for (const Kind& kind : kinds) {
    for (bool held : {true, false}) {
      SCOPED_TRACE(std::string(kind.what) + (held ? ", held" : ", missing"));
      profile = fixture;
      profile.SetAt("QUESTFINDER_PASSWORD", kind.password);
      if (!held && std::string(kind.field) == "ALPHA_CODE") {
        CNVList gone;
        gone.SetAt(kind.field, "");
        profile.Subtract(gone);  // not held at all
      } else if (!held) {
        profile.SetAt(kind.field, "");
      } else if (kind.value[0] != '(') {
        profile.SetAt(kind.field, kind.value);
      }
      const std::string value = profile.GetValue(kind.field).c_str();
      CNVList saved;
      for (const auto& [key, text] : kind.keys) {
        saved.SetAt(key.c_str(), EngineKeyList.GetValue(key.c_str()));
        EngineKeyList.SetAt(key.c_str(), text.c_str());
      }
      fake.ClearRecords();
      const size_t mailsBefore = smtp.Messages().size();
      const int sessionsBefore = smtp.SessionsEnded();
      CSearchEngine engine;
      Receiver events;
      engine.m_name = kind.engine;
      engine.m_timeout = nettest::kPatientSteps;
      engine.m_firstSubmitDate = kind.firstSubmitDate;
      events.Attach(engine);

      CNVList missing;
      engine.FindMissingSiteFields(profile, missing);
      const bool submitted = engine.Submit(profile);
      if (held) {
        EXPECT_FALSE(missing.Contains(kind.field));
        EXPECT_TRUE(submitted) << engine.m_responseText.c_str();
        // The server files a mail as it accepts it: its session's end says it is in.
        if (engine.GetSubmitForm(profile).mail) {
          EXPECT_TRUE(smtp.WaitForSessionsEnded(sessionsBefore + 1));
        }
        EXPECT_EQ(kind.seen(), value);
      } else {
        EXPECT_TRUE(missing.Contains(kind.field)) << "the check does not ask for the field";
        EXPECT_FALSE(submitted);
        EXPECT_NE(engine.m_responseText.Find("Nothing was submitted"), 0)
            << engine.m_responseText.c_str();
        EXPECT_TRUE(fake.Submissions().empty());
        EXPECT_EQ(smtp.Messages().size(), mailsBefore) << "a mail went out";
      }
      saved.ForEach([](const CNVItem& item) { EngineKeyList.SetAt(item.m_name, item.m_value); });
    }
  }
}

}  // namespace
