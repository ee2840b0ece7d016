// The contents of the document that an open replaces, set aside while the file is read. Reading
// empties the document before the first byte, so a file that turns out damaged halfway would
// otherwise leave an empty, untitled document in place of the one the user had.
#pragma once

#include <memory>

class CZubrinDoc;
struct KeptDocument;

struct KeptDocumentDeleter {
  void operator()(KeptDocument* kept) const;
};
using KeptDocumentPtr = std::unique_ptr<KeptDocument, KeptDocumentDeleter>;

// Moves the document's contents (sets, engine cache, values, name, changed flag, the engines'
// enabled flags) aside, leaving it empty to be read into.
KeptDocumentPtr SetDocumentAside(CZubrinDoc& doc);
// Drops what a failed read left and puts the kept contents back.
void TakeDocumentBack(CZubrinDoc& doc, KeptDocument& kept);
