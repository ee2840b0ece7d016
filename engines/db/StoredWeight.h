// What a document's engines, results and texts take in memory once it is read, weighed the one
// way that both the reader of a document and a check use: a document may take no more than its
// bound, and a check keeps only the results that leave the document within it, so that every
// document the program saves opens again.
#pragma once

#include <atomic>
#include <cstdint>

#include "engines/db/DocumentBounds.h"
#include "foundation/core/LibString.h"

class CResultBudget;
class CSearchEngine;
class CSearchResult;

namespace storedweight {

// The weights of what a document holds are the bounds module's (docbounds): an engine entry,
// a result besides its texts, a text, that many results, a result with its texts.
using docbounds::kEntryBytes;
using docbounds::kResultBytes;
using docbounds::kTextBytes;
using docbounds::Result;
using docbounds::Results;
using docbounds::Text;
// Whether the file keeps a result's text: while results are dumped, only a result that matched
// the site keeps its address (see RankMatcher.h). The writer asks this for every result it writes.
bool KeepsText(const CSearchResult& result, bool dump);
// A result as the document stores it under the setting in force.
int64_t StoredResult(const CSearchResult& result);
// A result as it stands now, its whole text counted: what it may come to take when stored.
int64_t HeldResult(const CSearchResult& result);
// The results of an engine alone, as stored.
int64_t StoredResults(const CSearchEngine& engine);

// The mark that opens the note a submission's answer page leaves when it was not kept for want
// of room. The note stands in the answer's own field, so the document keeps it in every file
// version it writes: this program reads it as the page left out, and one that does not know it
// shows the note's text as the answer.
constexpr char kAnswerLeftOutMark[] = "<!--zbpro:answer-page-left-out-->";
bool IsAnswerLeftOutNote(const CLibString& response);

// Keeps a submission's new answer page when its weight fits the budget (before: what the
// engine's answer took until then, given back); else the note (a text that starts with
// kAnswerLeftOutMark) when that fits, else nothing. False when the page was left out.
bool KeepAnswerPage(CSearchEngine& engine, int64_t before, CResultBudget& budget,
                    const CLibString& note);

}  // namespace storedweight

// The memory a document may still take for results during a check, shared by the workers of
// the run. A result is kept only when its weight is taken from here.
class CResultBudget {
 public:
  explicit CResultBudget(int64_t bytes) : m_left(bytes) {}
  CResultBudget(const CResultBudget&) = delete;
  CResultBudget& operator=(const CResultBudget&) = delete;

  // Takes the bytes when they fit; false (and nothing taken) when they do not.
  bool Take(int64_t bytes);
  // Gives back what a result no longer needs, or what results that left the document took.
  void Give(int64_t bytes) { m_left.fetch_add(bytes); }
  int64_t Left() const { return m_left.load(); }
  // Whether any result was refused since the budget was made.
  bool Refused() const { return m_refused.load(); }

 private:
  std::atomic<int64_t> m_left;
  std::atomic<bool> m_refused{false};
};
