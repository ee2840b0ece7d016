// The import of a page's title, description and keywords: how a page is read (a table of pages),
// and the dialog fetching from a loopback server as the user drives it, with the failures and a
// Cancel while the server holds the connection.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <string>
#include <thread>

#include "app/services/AppPaths.h"
#include "app/services/AppServices.h"
#include "foundation/net/Socklet.h"
#include "foundation/tests/net/NetTestSupport.h"
#include "resources/resource.h"
#include "tests/servers/HttpTestServer.h"
#include "tests/servers/LengthAnswers.h"
#include "ui/dialogs/ImportProperties.h"
#include "ui/tests/dialogs/DialogDriver.h"

namespace {

using dlgtest::ItemText;
using dlgtest::Press;
using dlgtest::RunModal;
using zbtest::HttpResponse;

struct Read {
  std::string title, description, keywords;
};

Read ReadPage(const std::string& page) {
  CString title, description, keywords;
  CImportProperties::ReadPage(page, title, description, keywords);
  return {title.GetString(), description.GetString(), keywords.GetString()};
}

const char kFullPage[] =
    "<html><head>\r\n<TITLE>Bikes &amp; Boards\r\n of Springfield</TITLE>\r\n"
    "<meta name=\"description\" content=\"Repairs &amp; rentals since 1982\">\n"
    "<META NAME=\"Keywords\" CONTENT=\"bikes, boards &amp; more, rentals\">\n"
    "</head><body>Hello</body></html>";

}  // namespace

TEST(ImportReadPage, TakesTitleDescriptionAndKeywordsAsWritten) {
  struct Case {
    const char* why;
    std::string page;
    Read expected;
  };
  const Case cases[] = {
      // Line breaks go first, so a title over several lines is read whole; tags match in any
      // case; "&amp;" is undone in the title and the description only.
      {"a full head", kFullPage,
       {"Bikes & Boards of Springfield", "Repairs & rentals since 1982",
        "bikes, boards &amp; more, rentals"}},
      {"none of them", "<html><body><p>No head at all</p></body></html>", {"", "", ""}},
      {"an empty title", "<title></title>", {"", "", ""}},
      {"the end before the start", "</title>x<title>", {"", "", ""}},
      // Every end mark of a tag.
      {"end marks",
       "<meta name=\"description\" content=\"one\" >"
       "<meta name=\"keywords\" content=\"a, b\"/>",
       {"", "one", "a, b"}},
      {"the spaced self-closing mark", "<meta name=\"keywords\" content=\"x y\" />", {"", "", "x y"}},
      // Only the exact form is read right: one blank, the content attribute next.
      {"two blanks", "<meta name=\"keywords\"  content=\"a\">", {"", "", "\"a"}},
      {"another order", "<meta content=\"a\" name=\"keywords\">", {"", "", ""}},
      // A tag without its content attribute ends before its value would begin: no value, where a
      // cut of negative length would have read outside the page.
      {"no content attribute", "<meta name=\"keywords\"><meta name=\"description\">", {"", "", ""}},
      {"no end mark", "<meta name=\"keywords\" content=\"never closed", {"", "", ""}},
      {"the tag at the very end", "<meta name=\"description\"", {"", "", ""}},
      {"an empty value", "<meta name=\"description\" content=\"\">", {"", "", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    Read got = ReadPage(c.page);
    EXPECT_EQ(got.title, c.expected.title);
    EXPECT_EQ(got.description, c.expected.description);
    EXPECT_EQ(got.keywords, c.expected.keywords);
  }
}

class ImportPropertiesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dlgtest::UseLanguageModule();
    ASSERT_TRUE(m_server.Start());
  }
  void TearDown() override {
    m_server.Stop();
    ::RemoveDirectoryA(GetAppFolder() + "import.html");
    ::DeleteFileA(GetAppFolder() + "import.html");
  }

  // Opens the dialog on the address, presses Import and lets the worker end it.
  INT_PTR Import(CImportProperties& dlg, const std::string& url) {
    dlg.m_strURL = url.c_str();
    return RunModal(dlg, {[](HWND d) { Press(d, IDC_IMPORT_START); }});
  }

  zbtest::HttpTestServer m_server;
};

TEST_F(ImportPropertiesTest, ReadsThePageTheServerSends) {
  m_server.Route("/site/", HttpResponse::Text(kFullPage));
  CImportProperties dlg;
  dlgtest::MessageBoxes boxes(IDOK);
  EXPECT_EQ(Import(dlg, m_server.Url("/site/")), IDOK);
  EXPECT_STREQ(dlg.m_strTitle, "Bikes & Boards of Springfield");
  EXPECT_STREQ(dlg.m_strDescription, "Repairs & rentals since 1982");
  EXPECT_STREQ(dlg.m_strKeywords, "bikes, boards &amp; more, rentals");
  EXPECT_TRUE(boxes.texts.empty());
  EXPECT_FALSE(CImportProperties::IsImportRunning());

  ASSERT_EQ(m_server.RequestCount(), 1u);
  zbtest::HttpRequest request = m_server.LastRequest();
  EXPECT_EQ(request.Header("User-Agent"), "Mozilla/4.0 (compatible; MSIE 4.01; Windows 98)");
  EXPECT_EQ(request.Header("Accept"),
            "application/vnd.ms-excel, application/msword, application/vnd.ms-powerpoint, "
            "application/x-comet, */*");
  EXPECT_EQ(request.Header("Connection"), "close");
}

// A page without a title or meta tags still imports: the values are empty. A redirect is
// followed, and a body framed only by the close of the connection counts as whole.
TEST_F(ImportPropertiesTest, APageWithoutThemGivesEmptyValues) {
  HttpResponse bare = HttpResponse::Text("<html><body>Nothing to see</body></html>");
  bare.framing = HttpResponse::Body::Close;
  m_server.Route("/bare", bare);
  m_server.Route("/moved", HttpResponse::Redirect("/bare"));
  CImportProperties dlg;
  dlg.m_strTitle = "left over";
  dlgtest::MessageBoxes boxes(IDOK);
  EXPECT_EQ(Import(dlg, m_server.Url("/moved")), IDOK);
  EXPECT_STREQ(dlg.m_strTitle, "");
  EXPECT_STREQ(dlg.m_strDescription, "");
  EXPECT_STREQ(dlg.m_strKeywords, "");
  EXPECT_TRUE(boxes.texts.empty());
}

// A page that cannot be had ends the dialog with Cancel after the message.
TEST_F(ImportPropertiesTest, FailuresTellTheUserAndCancel) {
  zbtest::HttpTestServer dead;
  ASSERT_TRUE(dead.Start());
  std::string deadUrl = dead.Url("/gone");
  dead.Stop();

  HttpResponse shortBody = HttpResponse::Text(std::string(400, 'x'));
  shortBody.truncateAfter = 200;  // the head says 400 bytes; the connection closes early
  m_server.Route("/short", shortBody);
  HttpResponse error = HttpResponse::Text("<title>Server error</title>", "text/html", 500);
  m_server.Route("/error", error);
  // A 200 whose head the server closed before its empty line, or whose header lines never
  // end: no page, where the first read as a page of nothing ("The page has no keywords").
  HttpResponse closed;
  closed.raw = "HTTP/1.0 200 OK\r\nContent-Type: text/html\r\nX-Powered-By: a login wall\r\n";
  m_server.Route("/headless", closed);
  m_server.Route("/endless", HttpResponse::Endless("HTTP/1.0 200 OK\r\n", "X-Filler: 0123\r\n"));

  struct Case {
    const char* why;
    std::string url;
  };
  const Case cases[] = {
      {"no such page", m_server.Url("/missing")},
      {"a server error", m_server.Url("/error")},
      {"a body shorter than its length", m_server.Url("/short")},
      {"a head closed before its end", m_server.Url("/headless")},
      {"a head whose lines never end", m_server.Url("/endless")},
      {"a dead server", deadUrl},
      {"not an address", "no address at all"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    CImportProperties dlg;
    dlgtest::MessageBoxes boxes(IDOK);
    EXPECT_EQ(Import(dlg, c.url), IDCANCEL);
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(boxes.texts[0], std::string(LoadResString(IDS_IMPORT_FAILED)));
    EXPECT_STREQ(dlg.m_strTitle, "");
    EXPECT_FALSE(CImportProperties::IsImportRunning());
  }
}

// Every length a server may give the page, as the update program's list and archives meet them
// too: a whole page is read; one shorter than its length is not; a length the program cannot
// take is refused before the page, and the box says so.
TEST_F(ImportPropertiesTest, ThePageReadsItsLengthOneWay) {
  for (const zbtest::LengthAnswer& a : zbtest::LengthAnswers(kFullPage)) {
    SCOPED_TRACE(a.what);
    m_server.Route("/page", a.response);
    CImportProperties dlg;
    dlgtest::MessageBoxes boxes(IDOK);
    const INT_PTR ended = Import(dlg, m_server.Url("/page"));
    EXPECT_FALSE(CImportProperties::IsImportRunning());
    switch (a.kind) {
      case zbtest::LengthAnswer::kWhole:
        EXPECT_EQ(ended, IDOK);
        EXPECT_STREQ(dlg.m_strKeywords, "bikes, boards &amp; more, rentals");
        EXPECT_TRUE(boxes.texts.empty());
        break;
      case zbtest::LengthAnswer::kEmpty:  // the server says the page is empty
        EXPECT_EQ(ended, IDOK);
        EXPECT_STREQ(dlg.m_strTitle, "");
        EXPECT_TRUE(boxes.texts.empty());
        break;
      default:
        EXPECT_EQ(ended, IDCANCEL);
        EXPECT_STREQ(dlg.m_strTitle, "");
        ASSERT_EQ(boxes.texts.size(), 1u);
        EXPECT_EQ(boxes.texts[0], std::string(LoadResString(a.kind == zbtest::LengthAnswer::kRefused
                                                                 ? IDS_IMPORT_BAD_LENGTH
                                                                 : IDS_IMPORT_FAILED)));
    }
  }
}

// Only a page written into import.html by this fetch is read. When the file cannot be written
// (held open by another program with an older page's keywords in it, or a folder of that
// name), the box names the
// file, whether or not the server gave a length, and nothing of the older page is taken; an
// empty page written now still imports, with empty values.
TEST_F(ImportPropertiesTest, APageThatCannotBeSavedIsNamedAndNoOlderPageIsRead) {
  const std::string file = std::string(GetAppFolder()) + "import.html";
  const std::string older = "<title>Older</title><meta name=\"keywords\" content=\"stale, words\">";
  HttpResponse unframed = HttpResponse::Text(kFullPage);
  unframed.framing = HttpResponse::Body::Close;
  HttpResponse empty = HttpResponse::Text("");
  empty.framing = HttpResponse::Body::Close;
  m_server.Route("/length", HttpResponse::Text(kFullPage));
  m_server.Route("/close", unframed);
  m_server.Route("/empty", empty);
  std::string notSaved;
  notSaved.resize(1024);
  notSaved.resize(static_cast<size_t>(std::snprintf(
      notSaved.data(), notSaved.size(), LoadResString(IDS_IMPORT_NOT_SAVED), file.c_str())));

  enum Blocker { kNone, kHeld, kFolder };
  struct Case {
    const char* why;
    const char* path;
    Blocker blocker;
    INT_PTR result;
    const char* keywords;
  };
  const Case cases[] = {
      {"held open, with a length", "/length", kHeld, IDCANCEL, ""},
      {"held open, without a length", "/close", kHeld, IDCANCEL, ""},
      {"a folder, without a length", "/close", kFolder, IDCANCEL, ""},
      {"an empty page written now", "/empty", kNone, IDOK, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    ::DeleteFileA(file.c_str());
    ::RemoveDirectoryA(file.c_str());
    HANDLE held = INVALID_HANDLE_VALUE;
    if (c.blocker == kFolder) {
      ASSERT_TRUE(::CreateDirectoryA(file.c_str(), nullptr));
    } else {
      FILE* out = std::fopen(file.c_str(), "wb");
      ASSERT_NE(out, nullptr);
      std::fputs(older.c_str(), out);
      std::fclose(out);
      if (c.blocker == kHeld) {
        held = ::CreateFileA(file.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(held, INVALID_HANDLE_VALUE);
      }
    }
    CImportProperties dlg;
    dlgtest::MessageBoxes boxes(IDOK);
    EXPECT_EQ(Import(dlg, m_server.Url(c.path)), c.result);
    if (held != INVALID_HANDLE_VALUE) ::CloseHandle(held);
    EXPECT_STREQ(dlg.m_strKeywords, c.keywords);
    EXPECT_STREQ(dlg.m_strTitle, "");
    if (c.result == IDOK) {
      EXPECT_TRUE(boxes.texts.empty());
    } else {
      ASSERT_EQ(boxes.texts.size(), 1u);
      EXPECT_EQ(boxes.texts[0], notSaved);
    }
    EXPECT_FALSE(CImportProperties::IsImportRunning());
  }
}

// A server that sends a byte now and then is never quiet for a whole time-out, yet the fetch
// ends at its bound of six time-outs (270 s) with a box that states it, and the next fetch is
// not cut by it. The wait steps are 50 ms here, so the time-out for a quiet server is 2.25 s,
// forty-five times the trickle's pause; the bound is measured on the test's clock, which moves
// on a fiftieth of the bound each time the fetch looks at it, so a fetch is cut after some fifty
// of its steps, however busy the machine.
TEST_F(ImportPropertiesTest, APageTrickledWithoutEndStopsAtTheBoundAndSaysSo) {
  nettest::ShortWaits steps(50);
  nettest::TestTicks ticks;
  const uint64_t boundMs = 270 * 50;
  HttpResponse trickled = HttpResponse::Text(std::string(4000, 'x'));
  trickled.pieceSize = 1;
  trickled.pieceDelayMs = 50;  // a forty-fifth of a time-out of 45 steps
  HttpResponse unframed = trickled;
  unframed.framing = HttpResponse::Body::Close;
  HttpResponse slowHead = trickled;
  for (int i = 0; i < 60; ++i) slowHead.Header("X-Line-" + std::to_string(i), "h");
  m_server.Route("/length", trickled);
  m_server.Route("/close", unframed);
  m_server.Route("/head", slowHead);
  m_server.Route("/site/", HttpResponse::Text(kFullPage));
  char tooSlow[512] = {};
  std::snprintf(tooSlow, sizeof tooSlow, LoadResString(IDS_IMPORT_TOO_SLOW), 270);

  for (const char* path : {"/length", "/close", "/head"}) {
    SCOPED_TRACE(path);
    CImportProperties dlg;
    dlgtest::MessageBoxes boxes(IDOK);
    // The page itself would take 200 s.
    ticks.StepEachRead(boundMs / 50);
    EXPECT_EQ(Import(dlg, m_server.Url(path)), IDCANCEL);
    ticks.Freeze();
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(boxes.texts[0], std::string(tooSlow));
    EXPECT_FALSE(CImportProperties::IsImportRunning());
  }
  // On the clock held still, a bound the last fetch left behind would cut this one at once.
  CImportProperties dlg;
  dlgtest::MessageBoxes boxes(IDOK);
  EXPECT_EQ(Import(dlg, m_server.Url("/site/")), IDOK);
  EXPECT_STREQ(dlg.m_strTitle, "Bikes & Boards of Springfield");
  EXPECT_TRUE(boxes.texts.empty());
}

// A page without end, or longer than what is read of it, is fetched only so far: the bytes on
// disk stop at the bound, and the page as far as it came is read for its values.
TEST_F(ImportPropertiesTest, APageWithoutEndIsFetchedOnlyAsFarAsItIsRead) {
  const std::string top =
      "<html><head><title>Endless</title>"
      "<meta name=\"keywords\" content=\"never, ending\"></head><body>";
  const std::string filler = std::string(4095, 'x') + "\n";
  char topChunk[16];
  std::snprintf(topChunk, sizeof topChunk, "%zx\r\n", top.size());
  const std::string head = "HTTP/1.0 200 OK\r\nContent-Type: text/html\r\n";
  const size_t most = CImportProperties::kMaxPageBytes;
  std::string longer = top;
  while (longer.size() <= most + (1u << 20)) longer += filler;
  m_server.Route("/close", HttpResponse::Endless(head + "\r\n" + top, filler));
  m_server.Route("/chunked",
                 HttpResponse::Endless(head + "Transfer-Encoding: chunked\r\n\r\n" + topChunk +
                                           top + "\r\n",
                                       "1000\r\n" + filler + "\r\n"));
  // The length is honest, and more than is read.
  m_server.Route("/long", HttpResponse::Text(longer));

  for (const char* path : {"/close", "/chunked", "/long"}) {
    SCOPED_TRACE(path);
    const std::string file = std::string(GetAppFolder()) + "import.html";
    ::DeleteFileA(file.c_str());
    CImportProperties dlg;
    dlgtest::MessageBoxes boxes(IDOK);
    EXPECT_EQ(Import(dlg, m_server.Url(path)), IDOK);
    EXPECT_STREQ(dlg.m_strTitle, "Endless");
    EXPECT_STREQ(dlg.m_strKeywords, "never, ending");
    EXPECT_TRUE(boxes.texts.empty());
    WIN32_FILE_ATTRIBUTE_DATA data = {};
    ASSERT_TRUE(::GetFileAttributesExA(file.c_str(), GetFileExInfoStandard, &data));
    const unsigned long long size =
        (static_cast<unsigned long long>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    EXPECT_EQ(size, most);
    EXPECT_FALSE(CImportProperties::IsImportRunning());
  }
}

// While the server holds the connection the dialog shows that it reads and cannot start a second
// fetch; Cancel stops the fetch, and the dialog ends with Cancel once the worker is done, with no
// message.
TEST_F(ImportPropertiesTest, CancelStopsAStalledFetch) {
  HttpResponse stalled = HttpResponse::Text("<title>Never</title>");
  stalled.stallAfter = 0;
  m_server.Route("/stall", stalled);
  CImportProperties dlg;
  dlg.m_strURL = m_server.Url("/stall").c_str();
  dlg.m_strCaption = LoadResString(IDS_IMPORT_TERMS_CAPTION);
  dlgtest::MessageBoxes boxes(IDOK);
  std::string status, caption;
  bool buttonEnabled = true, running = false;
  DWORD cancelledAt = 0;
  INT_PTR result = RunModal(
      dlg, {[](HWND d) { Press(d, IDC_IMPORT_START); },
            [&](HWND d) {
              EXPECT_TRUE(m_server.WaitForRequests(1));
              status = ItemText(d, IDC_IMPORT_STATUS);
              char text[256] = {};
              ::GetWindowTextA(d, text, sizeof text);
              caption = text;
              buttonEnabled = ::IsWindowEnabled(::GetDlgItem(d, IDC_IMPORT_START)) != FALSE;
              running = CImportProperties::IsImportRunning();
              ::SendMessageA(d, WM_COMMAND, IDC_IMPORT_START, 0);  // a second start is ignored
              cancelledAt = ::GetTickCount();
              Press(d, IDCANCEL);
            }});
  DWORD took = ::GetTickCount() - cancelledAt;
  EXPECT_EQ(result, IDCANCEL);
  EXPECT_EQ(status, std::string(LoadResString(IDS_IMPORT_READING)));
  EXPECT_EQ(caption, std::string(LoadResString(IDS_IMPORT_TERMS_CAPTION)));
  EXPECT_FALSE(buttonEnabled);
  EXPECT_TRUE(running);
  // Far below the socket's 45 s time-out, and far above what a loaded machine needs to cancel.
  EXPECT_LT(took, 15000u) << "the abort ends the wait at once, not at the socket's time-out";
  EXPECT_TRUE(boxes.texts.empty());
  EXPECT_FALSE(CImportProperties::IsImportRunning());
  EXPECT_EQ(m_server.RequestCount(), 1u);
}

// Aborts from another thread at any moment, while fetches start and end: the client is never
// reached after the worker freed it, and every dialog still ends one way or the other.
TEST_F(ImportPropertiesTest, AbortsRacingTheEndOfFetchesAreSafe) {
  HttpResponse page = HttpResponse::Text("<title>Quick</title>");
  m_server.Route("/quick", page);
  std::atomic<bool> stop{false};
  std::thread hammer([&] {
    while (!stop) {
      CImportProperties::AbortImport();
      ::Sleep(0);
    }
  });
  dlgtest::MessageBoxes boxes(IDOK);
  for (int run = 0; run < 8; ++run) {
    SCOPED_TRACE(run);
    CImportProperties dlg;
    INT_PTR result = Import(dlg, m_server.Url("/quick"));
    EXPECT_TRUE(result == IDOK || result == IDCANCEL) << result;
    if (result == IDOK) {
      EXPECT_STREQ(dlg.m_strTitle, "Quick");
    }
  }
  stop = true;
  hammer.join();
  EXPECT_TRUE(boxes.texts.empty()) << "an aborted fetch is not a failure to tell";
  EXPECT_FALSE(CImportProperties::IsImportRunning());
}
