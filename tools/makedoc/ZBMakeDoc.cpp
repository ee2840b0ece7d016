// ZBMakeDoc: writes ZBPro documents for the demo and the benchmarks (a tool beside the tests,
// never installed with the product).
//
//   ZBMakeDoc demo DEMOFILE DATAFOLDER DOCUMENT
//       the demo's site, terms and engines (tests/fixtures/demo/demo.txt), with the engines.dat
//       of DATAFOLDER; its reports go to DATAFOLDER\reports
//   ZBMakeDoc bench ENGINES TERMS DATAFOLDER DOCUMENT [RESULTS [ANSWERKB [STATED]]]
//       writes DATAFOLDER\engines.dat with ENGINES engines copied from the fixtures, then a
//       document of TERMS terms over all of them with RESULTS stored results each (default 10)
//       and, with ANSWERKB, a submission answer of that many KB each that does not pack (to
//       make a document as large on disk as a used one); up to the program's limits (10,000
//       engines, 5,000 terms, 500,000 engine entries, the document's memory bound). With
//       STATED, the header states that many engine records instead of the true count, as a
//       document made elsewhere may (the records are the same)
//
// Exit code 0 on success; 1 with a message on standard error otherwise; 2 for a bad command line.
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/document/ZubrinDoc.h"
#include "engines/db/EngineList.h"
#include "tools/makedoc/BenchEngines.h"
#include "tools/makedoc/DemoData.h"
#include "tools/makedoc/DemoDocument.h"

namespace {

int Usage() {
  fprintf(stderr,
          "usage: ZBMakeDoc demo DEMOFILE DATAFOLDER DOCUMENT\n"
          "       ZBMakeDoc bench ENGINES TERMS DATAFOLDER DOCUMENT [RESULTS [ANSWERKB "
          "[STATED]]]\n");
  return 2;
}

int Fail(const std::string& message) {
  fprintf(stderr, "ZBMakeDoc: %s\n", message.c_str());
  return 1;
}

// A number on the command line: a whole number within [low, high], else -1.
int Number(const char* text, int low, int high) {
  char* end = nullptr;
  long value = strtol(text, &end, 10);
  return *text && *end == '\0' && value >= low && value <= high ? static_cast<int>(value) : -1;
}

// A record count for the header: a whole number within 32 bits, else -1.
int64_t StatedNumber(const char* text) {
  char* end = nullptr;
  long long value = strtoll(text, &end, 10);
  return *text && *end == '\0' && value >= 0 && value <= 0xFFFFFFFFLL ? value : -1;
}

int MakeDemo(const std::string& demoFile, const std::string& folder, const std::string& out) {
  zbdemo::DemoData data;
  std::string error;
  if (!zbdemo::ReadDemoData(demoFile, data, error)) return Fail(demoFile + ": " + error);
  zbdemo::DocumentPlan plan;
  plan.site = data.site;
  plan.terms = data.terms;
  for (const zbdemo::DemoEngine& engine : data.engines) plan.engines.push_back(engine.name);
  // The reports beside the program that runs the demo, where the demo looks for them.
  plan.reportsDir = folder + "\\reports\\";
  CreateDirectoryA(plan.reportsDir.c_str(), nullptr);
  SetEngineDataFolder(folder.c_str());
  if (!zbdemo::WriteDocument(plan, out, error)) return Fail(error);
  printf("%s: %s, %zu terms, %zu engines\n", out.c_str(), plan.site.c_str(), plan.terms.size(),
         plan.engines.size());
  return 0;
}

int MakeBench(int engines, int terms, const std::string& folder, const std::string& out,
              int results, int answerKB, int64_t stated) {
  std::string error;
  if (static_cast<UINT>(terms) > CZubrinDoc::MaxSearchTerms(engines))
    return Fail("with " + std::to_string(engines) + " engines a document may have at most " +
                std::to_string(CZubrinDoc::MaxSearchTerms(engines)) + " search terms");
  // The engines name a port no one listens on: the document is for starting, not for runs.
  if (!zbdemo::WriteBenchEngines(folder, engines, 1, error)) return Fail(error);
  zbdemo::DocumentPlan plan;
  plan.site = "http://www.lakeside-pottery.example/";
  for (int i = 1; i <= terms; ++i) plan.terms.push_back("search term " + std::to_string(i));
  plan.resultsPerEngine = results;
  plan.answerBytes = answerKB * 1024;
  plan.statedRecords = stated;
  SetEngineDataFolder(folder.c_str());
  if (!zbdemo::WriteDocument(plan, out, error)) return Fail(error);
  printf("%s: %d engines x %d terms, %d results and a %d KB answer each", out.c_str(), engines,
         terms, results, answerKB);
  if (stated >= 0) printf(", %lld engine records stated", static_cast<long long>(stated));
  printf("\n");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "demo" && argc == 5) return MakeDemo(argv[2], argv[3], argv[4]);
  if (mode == "bench" && argc >= 6 && argc <= 9) {
    // Up to the largest document the program takes: the benchmarks measure it at its limits.
    int engines = Number(argv[2], 1, CEngineList::kMaxEngines);
    int terms = Number(argv[3], 1, static_cast<int>(CZubrinDoc::kMaxSearchTerms));
    int results = argc >= 7 ? Number(argv[6], 0, 100) : 10;
    int answerKB = argc >= 8 ? Number(argv[7], 0, 1 << 20) : 0;
    // Any count the header's 32 bits can state, for documents as tools elsewhere write them.
    int64_t stated = argc == 9 ? StatedNumber(argv[8]) : 0;
    if (engines < 0 || terms < 0 || results < 0 || answerKB < 0 || stated < 0) return Usage();
    return MakeBench(engines, terms, argv[4], argv[5], results, answerKB, argc == 9 ? stated : -1);
  }
  return Usage();
}
