// Writes ZBPro documents for the demo and the benchmarks: a site, its search terms (one engine
// set each, all taking part in runs over all sets), the engines the document checks and,
// for a benchmark, stored results that make the document as heavy as a used one.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zbdemo {

struct DocumentPlan {
  std::string site;
  std::vector<std::string> terms;    // at least one
  std::vector<std::string> engines;  // the engines checked; empty: every engine of the data
  int resultsPerEngine = 0;          // results stored for every engine of every term
  // The size of the submission answer stored for every engine of every term: text that packs
  // no better than a used document's mix of pages, so that the file on disk is about as large
  // as what it holds (0: none).
  int answerBytes = 0;
  // Where the document's reports go; empty: wherever the program that opens it writes them
  // (its setting, else its own folder), never the maker's folder.
  std::string reportsDir;
  // The count of engine records the document's header states, as a document made elsewhere may
  // state it (fewer than it holds, or more); below 0: the count ZBPro writes. The records are
  // the same either way.
  int64_t statedRecords = -1;
};

// Writes the document to `path`, with the engines of engines.dat in the engine data folder
// (the program's folder, or the one set by SetEngineDataFolder). False with a message when
// the plan names an engine the data lacks, the data has no engines or the file cannot be saved.
bool WriteDocument(const DocumentPlan& plan, const std::string& path, std::string& error);

// Rewrites the header of the document at `path` to state `count` engine records, block by block
// as the document's packed file holds it; nothing else changes. False with a message when the
// file cannot be read or written.
bool StateRecordCount(const std::string& path, uint32_t count, std::string& error);

}  // namespace zbdemo
