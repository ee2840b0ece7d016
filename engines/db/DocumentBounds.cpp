/*
 * Works out the process's bounds for documents and keeps the running account of what one open may
 * still take. MaxDocumentBytes fixes its bound once from the environment, and the test setters can
 * only lower that bound or the entry bound. MaxOpenBytes and MaxSearchTerms derive from those
 * bounds. ReadLimits debits charges and record counts from its budgets, and each refusal notes its
 * breach and the stated count. Quoted shortens names for log lines.
 */
#include "engines/db/DocumentBounds.h"

#include <atomic>
#include <cstdlib>

namespace docbounds {

namespace {

// Stored atomically so that a test thread's setting is read whole by any other thread; 0 means no
// test bound.
std::atomic<int64_t> g_testBound{0};
std::atomic<uint32_t> g_testEntries{0};

}  // namespace

int64_t MaxDocumentBytes() {
  // Read once: the reader and every check of the process keep to the same bound.
  static const int64_t bound = [] {
    const char* text = getenv("ZBPRO_DOCUMENT_MB");
    // Anything atol cannot read gives 0. Zero, a negative value or a value of kMaxDocumentMB or
    // more keeps kMaxDocumentMB. For example, "100" gives 100 << 20 = 104,857,600 bytes.
    const long lowered = text ? atol(text) : 0;
    const uint32_t mb = lowered > 0 && lowered < static_cast<long>(kMaxDocumentMB)
                            ? static_cast<uint32_t>(lowered)
                            : kMaxDocumentMB;
    return int64_t{mb} << 20;
  }();
  const int64_t test = g_testBound.load();
  // A test bound counts only when it is positive and below the environment's bound, so it can only
  // lower it.
  return test > 0 && test < bound ? test : bound;
}

void SetMaxDocumentBytesForTests(int64_t bytes) {
  g_testBound = bytes;
}

int64_t MaxOpenBytes() {
  const int64_t save = MaxDocumentBytes();
  // With the full 800 MB bound this gives 800 + 400 = 1,200 MB.
  return save + save * kOpenMarginPercent / 100;
}

uint32_t MaxEngineEntries() {
  const uint32_t test = g_testEntries.load();
  return test > 0 && test < kMaxEngineEntries ? test : kMaxEngineEntries;
}

void SetMaxEngineEntriesForTests(uint32_t entries) {
  g_testEntries = entries;
}

uint32_t MaxSearchTerms(int engineCount) {
  // Zero or negative counts are taken as one engine. For example, 200 engines give 500,000 / 200 =
  // 2,500 terms, and 50 engines give 10,000, which is capped at 5,000.
  const uint32_t engines = engineCount > 1 ? static_cast<uint32_t>(engineCount) : 1;
  uint32_t byEntries = MaxEngineEntries() / engines;
  if (byEntries < 1) byEntries = 1;
  return byEntries < kMaxSearchTerms ? byEntries : kMaxSearchTerms;
}

int64_t Weight::Total() const {
  int64_t total = 0;
  for (int64_t bytes : part) total += bytes;
  return total;
}

Part Weight::Heaviest() const {
  int heaviest = 0;
  // A strict comparison: on a tie the earlier part wins, and an all-zero weight names kEntries.
  for (int i = 1; i < kPartCount; ++i)
    if (part[i] > part[heaviest]) heaviest = i;
  return static_cast<Part>(heaviest);
}

Weight& Weight::operator+=(const Weight& other) {
  for (int i = 0; i < kPartCount; ++i) part[i] += other.part[i];
  return *this;
}

bool ReadLimits::Take(Charge charge) {
  if (charge.bytes <= 0) return true;
  if (charge.bytes > bytesLeft) {
    breach = kMemory;
    count = charge.bytes;
    // bytesLeft is left as it was: a refused charge takes no memory but still shows in the weight.
    taken.part[charge.part] += charge.bytes;  // so that the heaviest part counts what was refused
    return false;
  }
  bytesLeft -= charge.bytes;
  taken.part[charge.part] += charge.bytes;
  return true;
}

void ReadLimits::Give(Charge charge) {
  if (charge.bytes <= 0) return;
  bytesLeft += charge.bytes;
  taken.part[charge.part] -= charge.bytes;
}

bool ReadLimits::TakeRecords(int64_t records) {
  // A negative count is damage, not a record breach; a count equal to recordsLeft still fits.
  if (records < 0) return Damaged(records);
  if (records > recordsLeft) {
    breach = kRecords;
    count = records;
    return false;
  }
  recordsLeft -= records;
  return true;
}

bool ReadLimits::Damaged(int64_t stated) {
  breach = kDamaged;
  count = stated;
  return false;
}

std::string Quoted(const std::string& name, size_t most) {
  if (name.size() <= most) return name;
  // Cut before a byte that continues a UTF-8 character, so the line stays readable text.
  size_t cut = most;
  while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
  return name.substr(0, cut) + "...";
}

}  // namespace docbounds
