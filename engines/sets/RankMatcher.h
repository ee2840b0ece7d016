// Rank matching: finds the user's site among an engine's results. The site's URL list (one or
// more addresses, host names or quoted phrases, separated by blanks or commas) is cut into
// tokens; every result is tested against every token, and the first result that matches gives
// the site's rank, page and position.
//
// Worker threads of a run match at the same time, usually with the same URL list, so the cut
// tokens are kept between calls; the cache is shared under a lock and each call works on its
// own reference to the tokens.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engines/db/DumpResults.h"
#include "engines/db/SearchResult.h"
#include "foundation/core/LibString.h"

class CSearchEngine;

// What is matched against the site: the whole result block, or only the result's link.
enum RankMatchMode { kMatchWholeResult = 0, kMatchResultLink = 1 };

// Settings the matcher follows. The program's settings publish them when they load; worker
// threads read them, so they are atomic.
//   restrict mode: the mode used where the caller gives none (0 or 1, as above);
//   exact match: a host-name token must be the whole host, not the start of a longer one;
//   dump results: results that never matched lose their block text, so that only the
//     matching ones keep (and store) an address.
void SetMatchRestrict(int mode);
int GetMatchRestrict();
void SetExactMatch(bool on);
bool GetExactMatch();

using UrlTokens = std::vector<CLibString>;

// The tokens of a site URL list: blanks skipped, a token in double or single quotes runs to its
// closing quote (quotes kept), any other to the next blank or comma; "&amp;", "&lt;" and
// "&gt;" become "&", "<" and ">". The tokens of the last list are kept and shared while the
// list text stays the same.
std::shared_ptr<const UrlTokens> SplitUrlTokens(const CLibString& siteUrls);

// Whether one site token matches a result text. The engine's keys ".ignorematchprefix1" to
// "3" name texts that, standing just before an occurrence, make it not count ("%n" in them
// stands for one or more digits).
bool MatchSiteUrl(const CLibString& resultUrl, const CLibString& siteToken,
                  const CLibString& engineName);

// Tests one result against every token; the first match sets the record's matched flag and
// matched token. With dump results on, a record that never matched loses its text.
bool ResultMatchesUrls(CSearchEngine& engine, CSearchResult& record, const CLibString& siteUrls,
                       int mode);

// Tests every result in order (each gets its matched flag) and copies the first matching one to
// out. 1 when one matched; 0 when none did or the URL list holds no token (then no result is
// touched).
int FindMatchingResult(CSearchEngine& engine, CSearchResult& out, const CLibString& siteUrls,
                       int mode);

// In the restrict mode of the settings: rank (result index + 1) of the first matching result,
// 0 when none.
int32_t GetEngineRank(CSearchEngine& engine, const CLibString& siteUrls);
// Rank, page and position, each counted from 1; all 0 when no result matches.
void GetEngineRankPagePos(CSearchEngine& engine, const CLibString& siteUrls, int32_t& rank,
                          int32_t& page, int32_t& position);
// The address of the result link of the first matching result, or empty.
CLibString GetMatchedUrl(CSearchEngine& engine, const CLibString& siteUrls);

// Flags every result of the engine for these site addresses afresh: a result that matched an
// address the site no longer has loses its flag. Unlike the matching above, no result loses its
// text here (each is tested on a copy), so that going back to the earlier address finds again
// what it found before.
void RematchResults(CSearchEngine& engine, const CLibString& siteUrls, int mode);

// Whether the engine was ever asked for the search term: it has results, or a query of it began
// (a query sets the number of results it wants). A clone that was never run has neither.
bool EngineWasQueried(const CSearchEngine& engine);

// What the last run's query of the engine tells, for everything that shows a rank or decides by
// one. Every reader asks this (or RankStands) rather than the engine's raw fields.
enum class EngineCheck {
  kNeverAsked,   // no check ever asked the engine for the term (see EngineWasQueried)
  kNotThisTime,  // this run's query found nothing out about the site: it failed before any
                 // result page, or it ended early without the site in the pages it read. The
                 // results, if any, are those kept from an earlier check
  kEndedEarly,   // this run's query failed after some result pages, and the results are theirs
  kAnswered,     // the results are those of a whole answer
};
EngineCheck GetEngineCheck(const CSearchEngine& engine);

// Whether a rank r (0 = not found) found among the engine's results is a finding of its last
// check: the check was answered, or it ended early after the pages that hold the site. A site
// not found in the pages of a query that ended early may stand on a page never read: the run
// then gives the engine its earlier record back, as for a query without any result page.
bool RankStands(const CSearchEngine& engine, int rank);

// The previous rank that a rise or fall of rank r is measured against: the engine's, or -1
// (none) where r does not stand, so that a failed query never shows as a drop.
int ComparablePreviousRank(const CSearchEngine& engine, int rank);

// For the words only: whether the engine's failed query of this run had read result pages when
// it failed (it "ended early"), whatever the results it holds now.
bool QueryEndedEarly(const CSearchEngine& engine);
// For the words only: whether the engine holds results from before this run's failed query, or
// lost them since the document had no room to keep them.
bool HoldsEarlierResults(const CSearchEngine& engine);
bool LostEarlierResults(const CSearchEngine& engine);
