// An answer that cannot hold a result page (a picture, sound, video, a font, a document or an
// archive, or a body with a zero byte in it) is no result page: read as one, its bytes would be a
// page without the site. The query fails with the answer's type in its words, as the server named
// it but only its printable characters and no more than a line. Any other type is read: engines
// send pages as JSON, as scripts, or as HTML under a download's label.
#include <windows.h>

#include <mutex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engines/db/EngineServices.h"
#include "engines/db/ModuleString.h"
#include "engines/db/SearchEngine.h"
#include "engines/tests/EngineKeysFixture.h"
#include "engines/tests/query/QueryTimeline.h"
#include "foundation/tests/net/NetTestSupport.h"
#include "resources/resource.h"
#include "tests/servers/HttpTestServer.h"

namespace {

using zbtest::HttpRequest;
using zbtest::HttpResponse;

// A page of two results, linking to the page of index next.
std::string Results(int next) {
  return "<ol><li>one</li><li>two</li></ol><a href=\"/search?page=" + std::to_string(next) +
         "\">Next</a>";
}

TEST(QueryAnswerType, AnAnswerThatIsNoWebPageFailsWithItsType) {
  ASSERT_NE(LoadLanguageModule(), nullptr);
  auto notPage = [](const std::string& type) {
    CLibString text = LoadModuleString(GetLanguageModule(), IDS_ENGINE_ANSWER_NOT_PAGE);
    return std::string(CLibString().Format(text.c_str(), type.c_str()).c_str());
  };
  ASSERT_EQ(notPage("image/png"), "The engine's answer was of type image/png, not a web page");
  const std::string binary =
      LoadModuleString(GetLanguageModule(), IDS_ENGINE_ANSWER_BINARY).c_str();
  ASSERT_EQ(binary, "The engine's answer held binary data, not a web page");
  nettest::ShortWaits waits;
  nettest::TestTicks ticks;
  zbtest::HttpTestServer server;
  ASSERT_TRUE(server.Start());
  std::mutex mutex;
  HttpResponse odd;  // what the broken page answers
  int broken = 0;
  server.Route("/search", [&](const HttpRequest& request) {
    std::lock_guard<std::mutex> hold(mutex);
    int page = atoi(request.Query().substr(request.Query().find("page=") + 5).c_str());
    if (page == broken) return odd;
    return HttpResponse::Text(Results(page + 1));
  });
  static const char kPng[] = "\x89PNG\r\n\x1a\n\0\0\0\rIHDR<li>not a result</li>";
  const std::string png(kPng, sizeof kPng - 1);
  // A page with a zero byte among its results, and one with it far past the first piece read.
  const std::string zeroInside = "<ol><li>one</li>" + std::string(1, '\0') + Results(9);
  const std::string zeroFar = Results(9) + std::string(100000, ' ') + std::string(1, '\0');
  const struct {
    const char* name;
    std::string type;  // the Content-Type sent ("" for none)
    std::string body;
    std::string failure;  // "" for a page read
  } cases[] = {
      {"a picture", "image/png", png, notPage("image/png")},
      {"a document, with a parameter", "Application/PDF; name=\"results.pdf\"", "%PDF-1.4 <li>x",
       notPage("application/pdf")},
      {"sound", "audio/mpeg", "<li>x</li>", notPage("audio/mpeg")},
      {"video", "video/mp4", "<li>x</li>", notPage("video/mp4")},
      {"a font", "font/woff2", "<li>x</li>", notPage("font/woff2")},
      {"an archive", "application/zip", "PK <li>x</li>", notPage("application/zip")},
      {"an office document",
       "application/vnd.openxmlformats-officedocument.wordprocessingml.document", "<li>x</li>",
       notPage("application/vnd.openxmlformats-officedocument.wordprocessing")},
      // The server's text: control characters blank, no more than a line of it.
      {"a type with control characters", "image/x\x01\x7fy", "<li>x</li>", notPage("image/x  y")},
      {"an endless type", "image/" + std::string(200, 'q'), "<li>x</li>",
       notPage("image/" + std::string(54, 'q'))},
      {"a type with a format's marks", "audio/%s%n", "<li>x</li>", notPage("audio/%s%n")},
      // A zero byte is in no text, whatever the label.
      {"a zero byte in a download", "application/octet-stream", zeroInside,
       notPage("application/octet-stream")},
      {"a zero byte in a page", "text/html", zeroInside, notPage("text/html")},
      {"a zero byte far into a page", "text/html", zeroFar, notPage("text/html")},
      {"a zero byte, no type", "", zeroInside, binary},
      // What pages come as, under any label that can hold one, or an answer that names no type.
      {"a page", "text/html; charset=utf-8", Results(9), ""},
      {"plain text", "text/plain", Results(9), ""},
      {"XHTML", "application/xhtml+xml", Results(9), ""},
      {"no type", "", Results(9), ""},
      {"JSON", "application/json", Results(9), ""},
      {"a script", "application/javascript", Results(9), ""},
      {"an old script type", "application/x-javascript", Results(9), ""},
      {"HTML as a download", "application/octet-stream", Results(9), ""},
      {"a bare html", "html", Results(9), ""},
  };
  for (const auto& c : cases) {
    for (int page = 0; page < 2; ++page) {
      SCOPED_TRACE(std::string(c.name) + (page == 0 ? ", first page" : ", second page"));
      {
        std::lock_guard<std::mutex> hold(mutex);
        odd = HttpResponse::Text(c.body, c.type);
        broken = page;
      }
      enginetest::DefinedEngine defined("Typed Engine");
      defined.Set(".genfirst", server.Url("/search?q=#KEYWORDS#&page=0"));
      defined.Set(".gennext", "#NEXTURL#");
      defined.Set(".startmarker1", "<li>");
      defined.Set(".stopmarker1", "</li>");
      defined.Set(".nextpagemarker1", "Next");
      enginetest::Timeline timeline;  // the pauses counted, not slept
      timeline.Attach(defined.engine);
      // Three pages at most: a page read runs on to the third.
      const int results = defined.engine.RunQuery("blue widgets", 5, nettest::kPatientSteps);
      EXPECT_EQ(std::string(defined.engine.m_queryFailure.c_str()), c.failure);
      if (!c.failure.empty()) {
        // Nothing of the answer is read; the pages before it are the query's results.
        EXPECT_EQ(results, 2 * page);
        EXPECT_EQ(defined.engine.m_queryEndedEarly, page > 0);
      }
    }
  }
}

}  // namespace
