// What a document may hold and what each of its parts takes in memory once read: the one rule
// that the reader of a document, the weigher of a save and a check all keep to. Its limits, the
// weights of what a document holds, the charge of each part (what it takes and in which part of
// the weight), and what an open may still take live here: the reader takes each charge as it
// reads the part, before it takes its characters, the save adds up the same charges for what it
// writes, and a check keeps a result only when its weight fits what is left, so what the program
// lets in and what it writes out are measured alike. The words that tell of a bound are the
// program's. No Windows header: the rule is tested natively too.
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

// What each thing a document holds takes in memory once read. The figures are a little above
// what a process measures, so that what the weighing lets through fits.
// A text besides its characters (a buffer of the heap); an empty one costs nothing.
constexpr int64_t kTextBytes = 32;
// An entry of the engine cache besides its name (the entry and its place in the map), and one
// of the site profile besides its name and value (a node of the tree).
constexpr int64_t kCacheEntryBytes = 160;
constexpr int64_t kProfileEntryBytes = 96;
// An engine entry of a term (the clone, its place in the set, its name, term and site address)
// and a result besides its texts (the record and its list node). The engines' own build holds
// them to at least what their objects take (engines/db/StoredWeight.cpp).
constexpr int64_t kEntryBytes = 816;
constexpr int64_t kResultBytes = 200;

inline int64_t Text(int64_t length) {
  return length > 0 ? length + kTextBytes : 0;
}
inline int64_t CacheEntry(int64_t nameLength) {
  return kCacheEntryBytes + Text(nameLength);
}
inline int64_t ProfileEntry(int64_t nameLength, int64_t valueLength) {
  return kProfileEntryBytes + Text(nameLength) + Text(valueLength);
}
// That many results, besides their texts.
inline int64_t Results(int64_t count) {
  return count > 0 ? count * kResultBytes : 0;
}
// A result with its title and its text of these lengths.
inline int64_t Result(int64_t titleLength, int64_t textLength) {
  return Results(1) + Text(titleLength) + Text(textLength);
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
enum Part { kEntries, kResults, kResultTexts, kAnswerPages, kProfile, kCache, kPartCount };
struct Weight {
  int64_t part[kPartCount] = {};
  int64_t Total() const;
  // The part that weighs most.
  Part Heaviest() const;
  Weight& operator+=(const Weight& other);
};

// What one thing read or written takes, and in which part. The reader of a document takes these
// from what opening may still take as it reads each thing, and the weigher of a save adds up the
// same charges for what the writer writes: the one measure of a document.
struct Charge {
  Part part;
  int64_t bytes;
};
// An engine record's texts: the addresses and titles of its results, and its answer page.
inline Charge ResultText(int64_t length) { return {kResultTexts, Text(length)}; }
inline Charge AnswerPage(int64_t length) { return {kAnswerPages, Text(length)}; }
// A record's results besides their texts.
inline Charge ResultRecords(int64_t count) { return {kResults, Results(count)}; }
// A record of an engine the database lacks: an entry of its own, with its name as far as an
// entry holds one (kNameInEntry) and the rest of the name besides. (A record of a database engine
// takes nothing beyond the entry every term has for that engine.)
constexpr int64_t kNameInEntry = 64;
inline int64_t NameBeyondEntry(int64_t length) {
  return Text(length) > kNameInEntry ? Text(length) - kNameInEntry : 0;
}
inline Charge UnknownRecord(int64_t nameLength) {
  return {kEntries, kEntryBytes + NameBeyondEntry(nameLength)};
}
// An engine's name as the reader of a record reads it, before it knows whose it is.
inline Charge EngineName(int64_t length) { return {kEntries, Text(length)}; }
// A search term's name, and the entries every term holds, one per engine of the database.
inline Charge TermName(int64_t length) { return {kEntries, Text(length)}; }
inline Charge TermEntries(int64_t terms, int64_t engines) {
  return {kEntries, terms * engines * kEntryBytes};
}
// An entry of the engine cache, a text of the document's settings, an entry of the profile.
inline Charge CacheName(int64_t nameLength) { return {kCache, CacheEntry(nameLength)}; }
inline Charge SettingText(int64_t length) { return {kProfile, Text(length)}; }
inline Charge ProfileText(int64_t nameLength, int64_t valueLength) {
  return {kProfile, ProfileEntry(nameLength, valueLength)};
}

// What the opening of one document may still take, shared by the reader of its parts and of its
// terms. A file states its own counts, and one that is compressed may state millions behind a
// few bytes: each count and text is taken from here before anything is read or kept for it, and
// the first that does not fit, or that no writer of the program makes, stops the reading at its
// place (the breach says which, count what the file stated).
struct ReadLimits {
  enum Breach { kWithin, kRecords, kResultsPerRecord, kMemory, kLongTerm, kDamaged };
  static constexpr int32_t kMaxResultsPerRecord = docbounds::kMaxResultsPerRecord;
  int64_t recordsLeft = 0;  // engine records in all the terms still to come
  int64_t bytesLeft = 0;    // the memory left for what is read
  Weight taken;             // what was taken, by part: a refusal for the memory names the heaviest
  Breach breach = kWithin;
  int64_t count = 0;
  // Takes a charge; false (and the breach noted) when it does not fit.
  bool Take(Charge charge);
  // Gives back what a text taken turned out not to keep (the name of a database engine).
  void Give(Charge charge);
  // Takes a term's records; false when they are more than are left or fewer than none.
  bool TakeRecords(int64_t records);
  // Notes what no writer makes (a negative count, a version unknown); always false.
  bool Damaged(int64_t stated);
};

// A name as a line of a log quotes it: cut to a readable length, with "..." where it was cut.
std::string Quoted(const std::string& name, size_t most = 80);

}  // namespace docbounds
