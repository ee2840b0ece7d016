// The request target of an engine's result page as the last run asked for it, so that a test can
// route that one page to a failure and leave the engine's other pages as they are.
#pragma once

#include <string>
#include <vector>

#include "tests/fakeengine/FakeSearchEngine.h"

namespace zbtest {

// The target of the engine's page (1 for the first) among the requests of its search path (the
// path of its first request with a query); empty when the run asked for no such page.
inline std::string PageTarget(const FakeSearchEngine& fake, const char* engine, int page) {
  std::string search;
  int seen = 0;
  for (const HttpRequest& request : fake.RequestsTo(engine)) {
    if (request.Query().empty()) continue;
    if (search.empty()) search = request.Path();
    if (request.Path() == search && ++seen == page) return request.target;
  }
  return std::string();
}

}  // namespace zbtest
