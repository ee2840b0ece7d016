#include "engines/db/StoredWeight.h"

#include <cstring>

#include "engines/db/DumpResults.h"
#include "engines/db/SearchEngine.h"
#include "engines/db/SearchResult.h"
#include "foundation/core/LinkedList.h"

namespace {

// Set from the program's settings before any check; read by the workers of a check.
std::atomic<bool> g_dumpResults{true};

}  // namespace

void SetDumpResults(bool on) {
  g_dumpResults = on;
}
bool GetDumpResults() {
  return g_dumpResults;
}

namespace storedweight {

// The weights the bounds module gives an engine entry and a result cover what their objects
// take in this build.
static_assert(sizeof(CSearchEngine) + 224 <= kEntryBytes, "an engine entry weighs what it takes");
static_assert(sizeof(CSearchResult) + sizeof(CListNode) + 48 <= kResultBytes,
              "a result weighs what it takes");

namespace {

// The archive stores a text up to its first NUL.
int64_t Length(const CLibString& text) {
  return static_cast<int64_t>(strlen(text.c_str()));
}

}  // namespace

bool KeepsText(const CSearchResult& result, bool dump) {
  return !dump || result.m_matched;
}

int64_t StoredResult(const CSearchResult& result) {
  const bool keeps = KeepsText(result, GetDumpResults());
  return Result(Length(result.m_title), keeps ? Length(result.m_text) : 0);
}

int64_t HeldResult(const CSearchResult& result) {
  return Result(Length(result.m_title), Length(result.m_text));
}

int64_t StoredResults(const CSearchEngine& engine) {
  int64_t weight = 0;
  for (CListNode* node = engine.m_results.Head(); node; node = node->Next())
    weight += StoredResult(*static_cast<const CSearchResult*>(node->Payload()));
  return weight;
}

bool IsAnswerLeftOutNote(const CLibString& response) {
  return strncmp(response.c_str(), kAnswerLeftOutMark, sizeof kAnswerLeftOutMark - 1) == 0;
}

bool KeepAnswerPage(CSearchEngine& engine, int64_t before, CResultBudget& budget,
                    const CLibString& note) {
  engine.m_responseNotKept = 0;
  const int64_t after = Text(Length(engine.m_responseText));
  if (after <= before) {
    budget.Give(before - after);
    return true;
  }
  if (budget.Take(after - before)) return true;
  // No room for the page: the submission and its outcome stand, the page is not kept.
  engine.m_responseText = CLibString();
  engine.m_responseNotKept = 1;
  budget.Give(before);
  if (budget.Take(Text(Length(note)))) engine.m_responseText = note;
  return false;
}

}  // namespace storedweight

bool CResultBudget::Take(int64_t bytes) {
  int64_t left = m_left.load();
  do {
    if (bytes > left) {
      m_refused = true;
      return false;
    }
  } while (!m_left.compare_exchange_weak(left, left - bytes));
  return true;
}
