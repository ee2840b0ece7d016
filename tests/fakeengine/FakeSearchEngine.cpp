/*
 * Serves every fake engine from one HTTP test server; the constructor makes Dispatch the fallback
 * for requests no added route takes. Dispatch reduces a request to a path on this server, which is
 * either sent directly or given as an absolute URL when the server acts as a proxy. It picks the
 * engine by the path's first segment and calls that engine's page function with a FakeCall. The
 * call carries a copy of the engine's scenario, adjusted by search term. After the page is built,
 * Dispatch applies the scenario's missing-page and broken-page effects, using the result page
 * number the page function stored. scenarioMutex_ guards the scenarios and the held engine;
 * FakeEngineState keeps what pages remember between requests under its own lock.
 */
#include "tests/fakeengine/FakeSearchEngine.h"

#include "tests/fakeengine/FakePages.h"

namespace zbtest {

namespace {

using PageFunction = HttpResponse (*)(FakeCall&);

// Built once on first use. Keys are first path segments, so "/alpha/search" goes to AlphaPages; a
// segment not listed here gets a 404.
const std::map<std::string, PageFunction>& EngineTable() {
  static const std::map<std::string, PageFunction> table = {
      {"alpha", AlphaPages},   {"beta", BetaPages},       {"gamma", GammaPages},
      {"delta", DeltaPages},   {"epsilon", EpsilonPages}, {"zeta", ZetaPages},
      {"eta", EtaPages},       {"theta", ThetaPages},     {"solo", SoloPages},
      {"iwon", IwonPages},     {"kappa", KappaPages},     {"lambda", LambdaPages},
      {"tas", TasPages},       {"biwe", BiwePages},       {"maildirect", MailDirectPages},
      {"dir", DirectoryPages}, {"omicron", OmicronPages},
  };
  return table;
}

// Skips leading slashes and stops at the next '/' or '?': "//beta?x" gives "beta", and "/" gives
// "".
std::string FirstSegment(const std::string& path) {
  size_t start = path.find_first_not_of('/');
  if (start == std::string::npos) return std::string();
  size_t end = path.find_first_of("/?", start);
  return path.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

HttpResponse WebPage(const HttpRequest& request) {
  // The host and the full target come from the request, so both are escaped before they go into
  // the page; the status is 200.
  std::string host = HostOf(request.target);
  return HttpResponse::Text(Page(host, "<h1>Welcome to " + HtmlEscape(host) + "</h1>\n<p>" +
                                           HtmlEscape(request.target) + "</p>"));
}

}  // namespace

// Both events reset manually; released_ starts set, so no request waits until Hold() resets it.
FakeSearchEngine::FakeSearchEngine()
    : state_(new FakeEngineState),
      heldReached_(CreateEventA(nullptr, TRUE, FALSE, nullptr)),
      released_(CreateEventA(nullptr, TRUE, TRUE, nullptr)) {
  SetFallback([this](const HttpRequest& request) { return Dispatch(request); });
}

FakeSearchEngine::~FakeSearchEngine() {
  Release();  // a held request would keep the server from stopping
  // The handlers use this object's members: no request may be served once they go.
  Stop();
  // The handles are closed only after Stop(), so no serving thread can still be waiting on them.
  CloseHandle(heldReached_);
  CloseHandle(released_);
}

void FakeSearchEngine::Hold(const std::string& engine) {
  std::lock_guard<std::mutex> lock(scenarioMutex_);
  held_ = engine;
  // Both events are reset under the lock, so a request that sees held_ set will block on
  // released_. heldReached_ stays set after the first held request until the next Hold().
  ResetEvent(heldReached_);
  ResetEvent(released_);
}

bool FakeSearchEngine::WaitUntilHeld(DWORD timeoutMs) {
  // False on timeout and on any other wait result.
  return WaitForSingleObject(heldReached_, timeoutMs) == WAIT_OBJECT_0;
}

void FakeSearchEngine::Release() {
  {
    std::lock_guard<std::mutex> lock(scenarioMutex_);
    // held_ is cleared before the event is set, so later requests pass straight through. The
    // manual-reset event frees every request already waiting, not just one.
    held_.clear();
  }
  SetEvent(released_);
}

std::string FakeSearchEngine::HostPort() const {
  return Address() + ":" + std::to_string(Port());
}

void FakeSearchEngine::SetScenario(const FakeScenario& scenario) {
  std::lock_guard<std::mutex> lock(scenarioMutex_);
  general_ = scenario;
}

void FakeSearchEngine::SetScenario(const std::string& engine, const FakeScenario& scenario) {
  std::lock_guard<std::mutex> lock(scenarioMutex_);
  perEngine_[engine] = scenario;
}

FakeScenario FakeSearchEngine::Scenario(const std::string& engine) const {
  std::lock_guard<std::mutex> lock(scenarioMutex_);
  auto it = perEngine_.find(engine);
  // A per-engine scenario replaces the general one entirely; the two are not merged. The caller
  // gets a copy, so changes to it never reach the stored scenario.
  return it != perEngine_.end() ? it->second : general_;
}

std::vector<std::string> FakeSearchEngine::ResultUrls(const std::string& engine) const {
  return FakeResults(Scenario(engine)).Urls();
}

std::string FakeSearchEngine::OwnPath(const HttpRequest& request) const {
  const std::string& target = request.target;
  // An origin-form target such as "/alpha/search?q=x" is already a path on this server.
  if (!target.empty() && target[0] == '/') return target;
  if (target.compare(0, 7, "http://") != 0) return std::string();
  std::string host = HostOf(target);
  std::string port = ":" + std::to_string(Port());
  if (host != HostPort() && host != "localhost" + port) return std::string();
  std::string rest = target.substr(7 + host.size());
  return rest.empty() || rest[0] != '/' ? "/" + rest : rest;
}

std::string FakeSearchEngine::EngineOf(const HttpRequest& request) const {
  return FirstSegment(OwnPath(request));
}

std::vector<HttpRequest> FakeSearchEngine::RequestsTo(const std::string& engine) const {
  std::vector<HttpRequest> found;
  // Filters the server's request record, which keeps arrival order.
  for (const HttpRequest& request : Requests())
    if (EngineOf(request) == engine) found.push_back(request);
  return found;
}

std::vector<HttpRequest> FakeSearchEngine::WebRequests() const {
  std::vector<HttpRequest> found;
  for (const HttpRequest& request : Requests())
    if (OwnPath(request).empty()) found.push_back(request);
  return found;
}

std::vector<FakeSubmission> FakeSearchEngine::Submissions() const {
  return state_->Submissions();
}

void FakeSearchEngine::ClearRecords() {
  // Scenarios and any hold stay as they are; only what was recorded and remembered is dropped.
  ClearRequests();
  state_->Clear();
}

HttpResponse FakeSearchEngine::Dispatch(const HttpRequest& request) {
  std::string target = OwnPath(request);
  if (target.empty()) {
    // Absolute URLs for other hosts get the "web site" page; any other target that is not for this
    // server gets 404.
    return request.target.compare(0, 7, "http://") == 0 ? WebPage(request) : NotFound();
  }
  std::string engine = FirstSegment(target);
  auto it = EngineTable().find(engine);
  if (it == EngineTable().end()) return NotFound();
  bool held = false;
  {
    std::lock_guard<std::mutex> lock(scenarioMutex_);
    // Only the comparison runs under the lock; waiting while holding scenarioMutex_ would block
    // Release() and SetScenario().
    held = !held_.empty() && held_ == engine;
  }
  if (held) {
    SetEvent(heldReached_);
    // Waits without a limit; Release(), which the destructor also calls, ends the wait.
    WaitForSingleObject(released_, INFINITE);
  }

  // The call's path stops before the first '?', so page functions compare bare paths and read the
  // query through params.
  size_t question = target.find('?');
  FakeCall call{request,
                engine,
                target.substr(0, question),
                FormData(question == std::string::npos ? "" : target.substr(question + 1)),
                Base(),
                Scenario(engine),
                *state_};
  // Body fields are added after the query fields, so a POST's form fields are read the same way as
  // a GET's.
  if (call.IsPost()) call.params.Add(request.body);
  // A field whose whole value equals a rankByTerm key sets the rank; when several fields match,
  // the last one in Items() order wins.
  for (const auto& [name, value] : call.params.Items()) {
    auto term = call.scenario.rankByTerm.find(value);
    if (term != call.scenario.rankByTerm.end()) call.scenario.rank = term->second;
  }
  HttpResponse response = it->second(call);
  // resultPage is set only by SpanFrom inside a page function. Home, refresh, redirect and add-URL
  // answers keep 0 and are never replaced. A matching page is replaced whole by a short page
  // carrying missingStatus.
  if (call.resultPage > 0 && call.resultPage == call.scenario.missingPage)
    return HttpResponse::Text(Page("Not found", "<h1>No such page</h1>"), "text/html",
                              call.scenario.missingStatus);
  // For Reset, framing is switched to Close before Wire(), so the measured header block is the one
  // actually sent.
  if (call.resultPage > 0 && call.resultPage == call.scenario.brokenPage) {
    const bool reset = call.scenario.pageBreak == FakeScenario::PageBreak::Reset;
    if (reset) response.framing = HttpResponse::Body::Close;
    std::string wire = response.Wire();
    // Example: "\r\n\r\n" found at 196 means a 200-byte header block; with a 1000-byte body the
    // cut falls at 700, halfway through the body.
    size_t head = wire.find("\r\n\r\n");
    if (head != std::string::npos)
      (reset ? response.resetAfter : response.truncateAfter) =
          head + 4 + response.body.size() / 2;
  }
  return response;
}

// --- what the pages share ---

void FakeEngineState::Record(const FakeSubmission& submission) {
  std::lock_guard<std::mutex> lock(mutex_);
  submissions_.push_back(submission);
}

std::vector<FakeSubmission> FakeEngineState::Submissions() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return submissions_;
}

bool FakeEngineState::Remember(const std::string& engine, const std::string& url) {
  std::lock_guard<std::mutex> lock(mutex_);
  // The engine and address are joined with a space into one key. insert() reports false when the
  // key was already there, so the first call returns false and later calls return true.
  return !remembered_.insert(engine + " " + url).second;
}

int FakeEngineState::Next(const std::string& counter) {
  std::lock_guard<std::mutex> lock(mutex_);
  // operator[] starts an unseen counter at 0, so its first call returns 1; each name counts on its
  // own until Clear().
  return ++counters_[counter];
}

void FakeEngineState::SaveTicket(const std::string& ticket, const FormData& fields) {
  std::lock_guard<std::mutex> lock(mutex_);
  // Saving a ticket again replaces its earlier fields.
  tickets_[ticket] = fields;
}

bool FakeEngineState::FindTicket(const std::string& ticket, FormData& fields) const {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = tickets_.find(ticket);
  if (it == tickets_.end()) return false;
  fields = it->second;
  return true;
}

void FakeEngineState::Clear() {
  std::lock_guard<std::mutex> lock(mutex_);
  submissions_.clear();
  remembered_.clear();
  counters_.clear();
  tickets_.clear();
}

// Scans every Cookie header and splits it at ';', trimming leading blanks. Names compare
// case-sensitively and the first match wins; an item without '=' is skipped. Example: "a=1;
// zsession=Z3" asked for "zsession" gives "Z3".
std::string FakeCall::Cookie(const std::string& name) const {
  for (const auto& header : request.headers) {
    if (!EqualsNoCase(header.first, "Cookie")) continue;
    const std::string& line = header.second;
    size_t start = 0;
    while (start < line.size()) {
      size_t end = line.find(';', start);
      if (end == std::string::npos) end = line.size();
      std::string item = line.substr(start, end - start);
      size_t first = item.find_first_not_of(' ');
      item = first == std::string::npos ? std::string() : item.substr(first);
      size_t eq = item.find('=');
      if (eq != std::string::npos && item.substr(0, eq) == name) return item.substr(eq + 1);
      start = end + 1;
    }
  }
  return std::string();
}

std::string Page(const std::string& title, const std::string& body, const std::string& head) {
  // Only the title is escaped; head and body are put in as given, so callers pass ready markup.
  return "<html><head><title>" + HtmlEscape(title) + "</title>\n" + head + "</head>\n<body>\n" +
         body + "\n</body></html>\n";
}

HttpResponse NotFound() {
  return HttpResponse::Text(Page("Not found", "<h1>Not found</h1>"), "text/html", 404);
}

HttpResponse Gif() {
  static const unsigned char kPixel[] = {
      0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x01, 0x00, 0x01, 0x00, 0x80, 0x00, 0x00, 0x00, 0x00,
      0x00, 0xff, 0xff, 0xff, 0x21, 0xf9, 0x04, 0x01, 0x00, 0x00, 0x00, 0x00, 0x2c, 0x00, 0x00,
      0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0x02, 0x02, 0x44, 0x01, 0x00, 0x3b};
  // The length is passed explicitly, so zero bytes in the table stay part of the body.
  return HttpResponse::Text(std::string(reinterpret_cast<const char*>(kPixel), sizeof(kPixel)),
                            "image/gif");
}

std::string RefreshTag(RefreshStyle style, const std::string& absoluteUrl,
                       const std::string& relativeUrl) {
  // The styles differ only in how the meta tag is spelled. Relative uses the relative address and
  // every other style the absolute one; None yields no tag.
  switch (style) {
    case RefreshStyle::Plain:
      return "<meta http-equiv=\"refresh\" content=\"0;URL=" + absoluteUrl + "\">";
    case RefreshStyle::Blank:
      return "<meta http-equiv=\"refresh\" content=\"0; URL=" + absoluteUrl + "\">";
    case RefreshStyle::LowerCase:
      return "<meta http-equiv=\"Refresh\" content=\"0; url=" + absoluteUrl + "\">";
    case RefreshStyle::QuotedUrl:
      return "<meta http-equiv=\"refresh\" content=\"0; URL='" + absoluteUrl + "'\">";
    case RefreshStyle::Unquoted:
      return "<meta http-equiv=refresh content=0;url=" + absoluteUrl + ">";
    case RefreshStyle::Delayed:
      return "<meta http-equiv=\"refresh\" content=\"3;URL=" + absoluteUrl + "\">";
    case RefreshStyle::Relative:
      return "<meta http-equiv=\"refresh\" content=\"0;URL=" + relativeUrl + "\">";
    case RefreshStyle::None:
      break;
  }
  return std::string();
}

}  // namespace zbtest
