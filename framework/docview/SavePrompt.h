// The question of CDocument::SaveModified on its own, for a caller that acts on the answer
// later: IDYES, IDNO or IDCANCEL; IDNO when the document has no changes.
#pragma once

class CDocument;

int AfxAskSaveModified(CDocument* pDoc);
