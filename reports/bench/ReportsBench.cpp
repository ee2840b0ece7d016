// Benchmark of the report writers and the CSV export (scripts/bench-reports): a document of 300
// engines and 50 search terms, every engine with results, is saved and read back once to give
// the reference (the time to read the same document); then every report kind and the CSV export
// are written and each one's time, its output rate and the process's memory (now and the peak
// so far) are printed beside it. A site address of many characters (the fifth argument) shows
// how the writers fare with long fields. Nothing here passes or fails on time.
//
//   ReportsBench.exe [folder] [engines] [terms] [results per engine] [site length] [step]
//
// step "make" only writes the document (and engines.dat) into the folder; "report" only reads
// the document found there and writes the outputs; without a step both run in one process. In
// two processes the peak memory printed is that of reading and reporting alone.
#include <windows.h>
#include <psapi.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>

#include "app/settings/SearchProperties.h"
#include "app/document/ZubrinDoc.h"
#include "engines/query/DebugOptions.h"
#include "engines/db/EngineServices.h"
#include "engines/sets/EngineSet.h"
#include "engines/db/SearchEngine.h"
#include "framework/app/MessageBox.h"
#include "reports/commands/EngineReports.h"
#include "reports/csv/ResultsCsv.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

int QuietEngineBox(HWND, const char*, const char*, unsigned) {
  return IDOK;
}
int QuietBox(LPCSTR, UINT) {
  return IDOK;
}

std::string EnginesFile(int engines) {
  std::string text;
  for (int e = 0; e < engines; ++e) {
    char section[256];
    snprintf(section, sizeof section,
             "[Engine %03d]\nenabled=1\ncountry=USA\nhomepage=www.engine%03d.example\n"
             "submit=http://www.engine%03d.example/add?u=#URL#\n\n",
             e, e, e);
    text += section;
  }
  return text;
}

// Results on pages of ten; every seventh result (and so about one per engine) is the site's.
void FillResults(CSearchEngine& engine, int count, int seed) {
  for (int r = 0; r < count; ++r) {
    CSearchResult record;
    record.m_index = r;
    record.m_page = r / 10;
    record.m_position = r % 10;
    const bool site = (r + seed) % 7 == 0;
    char text[400];
    snprintf(text, sizeof text,
             "<a href=\"http://%s.example/page%d.html?q=term&amp;n=%d\">Result %d about the "
             "search term, with <b>a title</b></a> A snippet of the result page that tells "
             "what the page holds, long enough to be like a real one. %s",
             site ? "www.mysite" : "other", r, seed, r, site ? "mysite.com" : "");
    record.m_text = text;
    record.m_matched = site ? 1 : 0;
    engine.AddResult(record);
  }
  engine.m_previousRank = seed % 12 - 1;
  engine.m_submitCount = seed % 3;
  if (seed % 3) engine.m_lastVisitDate = engine.m_lastSubmitDate = 740000 + seed % 30;
}

// The site: the address the results hold, and with a length asked for, a second address made
// that long (a site list as long as the program takes).
std::string SiteText(int length) {
  std::string site = "mysite.com";
  if (length <= static_cast<int>(site.size())) return site;
  site += " http://www.mysite.com/";
  if (static_cast<int>(site.size()) < length) site.append(length - site.size(), 'a');
  return site;
}

struct Memory {
  double now = 0, peak = 0;  // MB
};
Memory ProcessMemory() {
  PROCESS_MEMORY_COUNTERS counters = {};
  counters.cb = sizeof counters;
  Memory m;
  if (K32GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters)) {
    m.now = counters.WorkingSetSize / 1048576.0;
    m.peak = counters.PeakWorkingSetSize / 1048576.0;
  }
  return m;
}

long FileSize(const CString& path) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExA(path, GetFileExInfoStandard, &data)) return 0;
  return static_cast<long>(data.nFileSizeLow);
}

}  // namespace

int main(int argc, char** argv) {
  std::string folder = argc > 1 ? argv[1] : ".";
  if (folder.back() != '\\') folder += '\\';
  const int engines = argc > 2 ? atoi(argv[2]) : 300;
  const int terms = argc > 3 ? atoi(argv[3]) : 50;
  const int results = argc > 4 ? atoi(argv[4]) : 20;
  const int siteLength = argc > 5 ? atoi(argv[5]) : 0;
  const std::string step = argc > 6 ? argv[6] : "";
  SetEngineMessageBox(QuietEngineBox);
  AfxSetMessageBoxHandler(QuietBox);
  SetReportResourceModule(LoadLibraryExA("ZBResENU.dll", nullptr, LOAD_LIBRARY_AS_DATAFILE));

  if (step != "report") {
    FILE* f = fopen((folder + "engines.dat").c_str(), "wb");
    if (!f) return 1;
    std::string definitions = EnginesFile(engines);
    fwrite(definitions.data(), 1, definitions.size(), f);
    fclose(f);
  }
  SetEngineDataFolder(folder.c_str());
  CreateDirectoryA((folder + "reports").c_str(), nullptr);
  const std::string document = folder + "bench.zbp";
  if (step != "report") {
    CZubrinDoc doc;
    doc.OnNewDocument();
    doc.m_siteUrl = SiteText(siteLength).c_str();
    doc.m_manager.GetFirstSet()->m_name = "term 0";
    for (int t = 1; t < terms; ++t)
      doc.m_manager.AddSet(new CEngineSet(&doc.m_database, 1, ("term " + std::to_string(t)).c_str()));
    int seed = 0;
    for (POSITION pos = doc.m_manager.GetHeadPosition(); pos;) {
      CEngineSet* set = doc.m_manager.GetNext(pos);
      for (const auto& entry : set->GetEngines()) FillResults(*entry.second, results, ++seed);
    }
    if (!doc.OnSaveDocument(document.c_str())) return 1;
  }
  if (step == "make") return 0;

  CZubrinDoc doc;
  auto start = Clock::now();
  if (!doc.OnOpenDocument(document.c_str())) return 1;
  const double readTime = Seconds(start);
  doc.m_reportsDir = (folder + "reports").c_str();
  printf("document: %d engines x %d terms, %d results each, site of %d characters, %ld bytes "
         "on disk\n",
         engines, terms, results, doc.m_siteUrl.GetLength(), FileSize(document.c_str()));
  printf("reference: reading the document %8.3f s\n", readTime);

  CEngineReports reports(&doc);
  CSearchEngine* first = doc.m_manager.GetFirstSet()->GetEngines().begin()->second;
  struct Kind {
    const char* name;
    std::function<CString(CString&)> write;
  };
  const Kind kinds[] = {
      {"Detail (one engine)", [&](CString& p) { return reports.WriteDetailReport(first, p); }},
      {"Summary", [&](CString& p) { return reports.WriteSummaryReport(p); }},
      {"Keyword", [&](CString& p) { return reports.WriteKeywordReport(p); }},
      {"KeywordStat", [&](CString& p) { return reports.WriteKeywordStatReport(p); }},
      {"URL Summary", [&](CString& p) { return reports.WriteUrlSummaryReport(p); }},
      {"Competitor", [&](CString& p) { return reports.WriteCompetitorReport(p); }},
      {"Submittal", [&](CString& p) { return reports.WriteSubmittalReport(p); }},
  };
  Memory opened = ProcessMemory();
  printf("memory with the document open: %.1f MB (peak so far %.1f MB)\n", opened.now,
         opened.peak);
  printf("%-20s %10s %12s %10s %12s %10s %10s\n", "output", "seconds", "bytes", "MB/s",
         "x read", "MB now", "MB peak");
  auto row = [&](const char* name, double time, long bytes) {
    Memory m = ProcessMemory();
    printf("%-20s %10.3f %12ld %10.1f %12.2f %10.1f %10.1f\n", name, time, bytes,
           time > 0 ? bytes / time / 1e6 : 0.0, readTime > 0 ? time / readTime : 0.0, m.now,
           m.peak);
    fflush(stdout);
  };
  for (const Kind& kind : kinds) {
    CString path;
    start = Clock::now();
    CString written = kind.write(path);
    row(kind.name, Seconds(start), written.IsEmpty() ? 0 : FileSize(written));
  }
  const std::string csv = folder + "bench.csv";
  start = Clock::now();
  const bool exported = ExportResultsCsv(csv.c_str(), true, false, false, &doc);
  const double csvTime = Seconds(start);
  row("CSV export", csvTime, exported ? FileSize(csv.c_str()) : 0);
  const long lines = static_cast<long>(engines) * terms;
  printf("CSV: %ld lines, %.3f ms a line\n", lines, lines > 0 ? csvTime * 1000 / lines : 0.0);
  SetEngineDataFolder("");
  return 0;
}
