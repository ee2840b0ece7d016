// LargePagesBench [ENGINES [TERMS [RESULTS]]]: ZBPro checks a document unattended ("/auto") whose
// TERMS search terms (default 54) run on ENGINES engines (default 8), each answering one page of
// RESULTS short results (default 10,000) from the fake search engine on loopback. Prints when the
// server had answered every request, when the program ended, what the program held at most, and
// the results the saved document kept. Figures only; run by hand or by scripts/bench-run.
#include <windows.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/document/ZubrinDoc.h"
#include "app/tests/LargeDocuments.h"
#include "engines/db/EngineServices.h"
#include "engines/db/SearchEngine.h"
#include "engines/sets/EngineSet.h"
#include "foundation/net/Socklet.h"
#include "framework/app/MessageBox.h"
#include "tests/fakeengine/EngineFixtures.h"
#include "tests/fakeengine/FakeSearchEngine.h"
#include "tests/support/ProcessDriver.h"

namespace {

using Clock = std::chrono::steady_clock;

int QuietBox(HWND, const char*, const char*, unsigned) { return IDOK; }
int QuietAfxBox(LPCSTR, UINT) { return IDOK; }

// engines.dat with `count` engines that each read one page of short results ("<li>N</li>", as
// many as the HTTP client keeps of a page) from the bench's own path of the fake engine.
std::string Engines(unsigned short port, int count) {
  std::string out = "[Icons]\ncommon=0\ngreencheck=1\nredx=2\n\n";
  const std::string base = "http://127.0.0.1:" + std::to_string(port) + "/short/";
  for (int i = 0; i < count; ++i) {
    out += "[Bench Engine " + std::to_string(100 + i) + "]\nenabled=1\nicon=3\nhomepage=" +
           base + "\ngenfirst=" + base + "search?q=#KEYWORDS#&e=" + std::to_string(i) +
           "\nstartofpage=<ol>\nendofpage=</ol>\nstartmarker1=<li>\nstopmarker1=</li>\n"
           "stripstop1=1\n\n";
  }
  return out;
}

bool WriteFile(const std::string& path, const std::string& text) {
  FILE* f = fopen(path.c_str(), "wb");
  if (!f) return false;
  fwrite(text.data(), 1, text.size(), f);
  return fclose(f) == 0;
}

void SetDword(const char* key, const char* name, DWORD value) {
  RegSetKeyValueA(HKEY_CURRENT_USER, key, name, REG_DWORD, &value, sizeof value);
}

}  // namespace

int main(int argc, char** argv) {
  const int engines = argc > 1 ? atoi(argv[1]) : 8;
  const int terms = argc > 2 ? atoi(argv[2]) : 54;
  const int results = argc > 3 ? atoi(argv[3]) : 10000;
  SockletStartup();
  zbtest::FakeSearchEngine fake;
  if (!fake.Start()) return 1;
  std::string page = "<html><body><ol>\n";
  for (int i = 0; i < results; ++i) page += "<li>" + std::to_string(i) + "</li>\n";
  page += "</ol></body></html>";
  std::atomic<int> answered{0};
  fake.Route("/short/search", [&](const zbtest::HttpRequest&) {
    ++answered;
    return zbtest::HttpResponse::Text(page);
  });

  char temp[MAX_PATH];
  GetTempPathA(MAX_PATH, temp);
  const std::string folder = std::string(temp) + "zblargepages";
  CreateDirectoryA(folder.c_str(), nullptr);
  const std::string bin = zbtest::BinFolder();
  for (const char* file : {"ZBPro.exe", "ZBResENU.dll"})
    if (!CopyFileA((bin + file).c_str(), (folder + "\\" + file).c_str(), FALSE)) return 1;
  if (!WriteFile(folder + "\\engines.dat", Engines(fake.Port(), engines))) return 1;
  WriteFile(folder + "\\categories.dat", "");

  const char kProperties[] = "Software\\Orvandel Labs, Inc.\\ZBPro\\Properties";
  SetDword(kProperties, "BannersOn", 0);
  SetDword(kProperties, "IncludeNew", 1);
  SetDword(kProperties, "MaxResults", 999);
  SetDword(kProperties, "KeywordAlert", 0);
  SetDword("Software\\Orvandel Labs, Inc.\\ZBPro\\Tip", "StartUp", 1);

  // The document: every term active on every engine, made and saved by the document itself.
  AfxSetMessageBoxHandler(QuietAfxBox);
  SetEngineMessageBox(QuietBox);
  SetEngineDataFolder(folder.c_str());
  const std::string document = folder + "\\large.zbp";
  {
    CZubrinDoc doc;
    doc.OnNewDocument();
    doc.m_siteUrl = "http://www.a-site-of-its-own.example/";
    doc.m_currentSet->m_name = "term 0";
    doc.m_currentSet->m_active = 1;
    for (int i = 1; i < terms; ++i)
      doc.m_manager.AddSet(
          new CEngineSet(&doc.m_database, 1, ("term " + std::to_string(i)).c_str()));
    if (!doc.OnSaveDocument(document.c_str())) return 1;
  }
  DeleteFileA((folder + "\\large.log").c_str());

  const int queries = engines * terms;
  zbtest::ProcessDriver program;
  const auto start = Clock::now();
  if (!program.Start(folder + "\\ZBPro.exe", "/auto \"" + document + "\"")) return 1;
  size_t peak = 0;
  double lastAnswer = -1;
  for (;;) {
    if (program.WaitForExit(100)) break;
    size_t bytes = largedoc::PrivateBytes(program.Handle());
    if (bytes > peak) peak = bytes;
    if (lastAnswer < 0 && answered >= queries)
      lastAnswer = std::chrono::duration<double>(Clock::now() - start).count();
  }
  const double ended = std::chrono::duration<double>(Clock::now() - start).count();
  const double answeredAt = lastAnswer < 0 ? ended : lastAnswer;

  long long kept = 0;
  {
    CZubrinDoc doc;
    if (doc.OnOpenDocument(document.c_str())) {
      for (POSITION position = doc.m_manager.GetHeadPosition(); position;)
        for (const auto& entry : doc.m_manager.GetNext(position)->GetEngines())
          kept += entry.second->GetResultCount();
    }
  }
  printf("LargePagesBench: %d engines x %d terms, pages of %d results (%lld results read)\n",
         engines, terms, results, static_cast<long long>(queries) * results);
  printf("  server answered %d of %d requests, the last after %8.1f s\n", answered.load(),
         queries, answeredAt);
  printf("  program ended after                  %8.1f s  (%.1f s after the last answer), exit %lu\n",
         ended, ended - answeredAt, program.ExitCode());
  printf("  program held at most                 %8zu MB\n", peak >> 20);
  printf("  results in the saved document        %8lld\n", kept);
  return 0;
}
