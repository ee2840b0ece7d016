// What a document may hold and what each of its parts takes in memory once read: the one rule
// that the reader of a document, the weigher of a save and a check all keep to. The reader
// charges each part as it reads it, the save weighs the same parts by the same figures before it
// writes them, and a check keeps a result only when its weight fits what is left, so what the
// program lets in and what it writes out are measured alike. No Windows header: the rule is
// tested natively too.
#pragma once

#include <cstdint>
#include <string>

namespace docbounds {

// Lengths no user types, far beyond any address or term an engine takes.
constexpr int kMaxSiteUrlLength = 4096;
constexpr int kMaxSearchTermLength = 1024;
// Every search term holds an engine object per engine of the database, however little of it
// the file stores: a save keeps terms × engines within the entries.
constexpr uint32_t kMaxSearchTerms = 5000;
constexpr uint32_t kMaxEngineEntries = 500000;
// What a file may state in its other counts, each weighed before anything is read for it.
constexpr uint32_t kMaxCacheEntries = kMaxEngineEntries;
constexpr uint32_t kMaxProfileEntries = 10000;  // a site has 75 fields
constexpr int32_t kMaxResultsPerRecord = 10000;
// The memory a document may take as a save weighs it: with the program itself, its reports and
// a run of a few terms, a process within about 1 GB.
constexpr uint32_t kMaxDocumentMB = 800;

// Opening takes half as much again as a save may write. The weight of a document grows with
// the engine database (each term holds every engine), and an update that adds engines must not
// lock the user out of a file the program wrote: the margin holds 5,000 terms of a hundred more
// engines each. What opens past the save's bound is said at once and saved only once trimmed.
constexpr int64_t kOpenMarginPercent = 50;

// A text besides its characters (a buffer of the heap); an empty one costs nothing.
constexpr int64_t kTextBytes = 32;
// An entry of the engine cache besides its name (the entry and its place in the map), and one
// of the site profile besides its name and value (a node of the tree).
constexpr int64_t kCacheEntryBytes = 160;
constexpr int64_t kProfileEntryBytes = 96;

inline int64_t Text(int64_t length) {
  return length > 0 ? length + kTextBytes : 0;
}
inline int64_t CacheEntry(int64_t nameLength) {
  return kCacheEntryBytes + Text(nameLength);
}
inline int64_t ProfileEntry(int64_t nameLength, int64_t valueLength) {
  return kProfileEntryBytes + Text(nameLength) + Text(valueLength);
}

// The bound a save keeps to: kMaxDocumentMB, or less for a test that sets ZBPRO_DOCUMENT_MB in
// the environment or calls SetMaxDocumentBytesForTests (either can only lower it; a document
// file has no say in it).
int64_t MaxDocumentBytes();
void SetMaxDocumentBytesForTests(int64_t bytes);  // 0: the bound as above again
// The bound opening keeps to: the save's and its margin.
int64_t MaxOpenBytes();
// The engine records a document's terms may hold: kMaxEngineEntries, or less for a test.
uint32_t MaxEngineEntries();
void SetMaxEngineEntriesForTests(uint32_t entries);
// The most search terms a save keeps with a database of that many engines.
uint32_t MaxSearchTerms(int engineCount);

// The parts a document's weight is made of, so that a refusal can say what is heavy.
enum Part { kEntries, kResults, kResultTexts, kAnswerPages, kProfile, kPartCount };
struct Weight {
  int64_t part[kPartCount] = {};
  int64_t Total() const;
  // The part that weighs most.
  Part Heaviest() const;
  Weight& operator+=(const Weight& other);
};

// A name as a line of a log quotes it: cut to a readable length, with "..." where it was cut.
std::string Quoted(const std::string& name, size_t most = 80);

}  // namespace docbounds
