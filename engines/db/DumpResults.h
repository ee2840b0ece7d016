// Whether results that never matched the site lose their block text ("dump results"), so that
// only the matching ones keep (and a document stores) an address. The rank matching sets and
// reads it; the weighing of what a document stores reads it too, so it lives below both.
#pragma once

void SetDumpResults(bool on);
bool GetDumpResults();
