/*
 * FindSiteRank walks an engine's results in list order and matches a copy of each record against
 * the site addresses. It returns the 1-based index, page and position and the link of the first
 * match, or zeros when nothing matches. RestoreMatchedAddresses fills in only the missing matched
 * text of records that are already flagged.
 */
#include "reports/commands/ReportMatching.h"

#include "engines/sets/RankMatcher.h"
#include "engines/db/SearchEngine.h"

SiteRank FindSiteRank(CSearchEngine& engine, const CLibString& siteUrls) {
  SiteRank out;
  // A site that splits into no addresses gives rank 0 without looking at any results.
  if (SplitUrlTokens(siteUrls)->empty()) return out;
  const int mode = GetMatchRestrict();
  for (CListNode* node = engine.m_results.Head(); node; node = node->Next()) {
    CSearchResult copy = *static_cast<CSearchResult*>(node->Payload());
    if (!ResultMatchesUrls(engine, copy, siteUrls, mode)) continue;
    out.rank = copy.m_index + 1;
    out.page = copy.m_page + 1;
    out.position = copy.m_position + 1;
    out.address = engine.GetResultUrl(copy.m_text, false);
    break;
  }
  return out;
}

void RestoreMatchedAddresses(CSearchEngine& engine, const CLibString& siteUrls) {
  const int mode = GetMatchRestrict();
  for (CListNode* node = engine.m_results.Head(); node; node = node->Next()) {
    auto* record = static_cast<CSearchResult*>(node->Payload());
    // Records that are unflagged, or that already have matched text, are left untouched.
    if (!record->m_matched || record->m_matchedText.GetLength() > 0) continue;
    CSearchResult copy = *record;
    if (ResultMatchesUrls(engine, copy, siteUrls, mode)) record->m_matchedText = copy.m_matchedText;
  }
}
