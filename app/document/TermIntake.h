// CTermIntake: the one way new search terms come into the document, for every command that adds
// them (the list's Add, an import, a paste, the keywords of a page), and the way a term is
// renamed in the list. It trims a text as a term
// keeps it, skips what is no term or is a term already there, and adds a term only while the
// document stays within what a save may write and opening takes, so that a command meets the
// bound at once rather than the save after it. What it left out is told in one box.
#pragma once
#include <windows.h>

#include <cstdint>
#include <set>
#include <string>

#include "app/document/ZubrinDoc.h"
#include "engines/sets/EngineSet.h"


class CTermIntake {
 public:
  enum Verdict {
    kAdded,
    kNoTerm,     // empty once trimmed, or a comment line ("#...")
    kLeftOut,    // counted for the box: a duplicate or a text too long
    kNoRoom,     // the document is at a bound: nothing more is added
  };
  // What was left out, counted for the one box.
  enum Flaw { kDuplicate, kTooLong, kWithNul, kOddByte, kFlawCount };

  // The document is measured (its terms, engine records and weight) once, when a first term
  // asks for room.
  explicit CTermIntake(CZubrinDoc& doc);

  // The text as a term keeps it: no leading blanks, no trailing line ends or tabs.
  static CString Trimmed(const CString& text);

  // Offers a text as a new active term at the end of the document's terms (Added() is its set).
  // Once one text found no room, every later one is refused too.
  Verdict Offer(const CString& text);
  CEngineSet* Added() const { return m_added; }
  // A new active term without a name yet, appended (the list's in-place add); null when the
  // document has no room for it, which Tell then says.
  CEngineSet* AddUnnamed();
  // The name an in-place added term got: trimmed, and false (counted) when another term has it.
  bool NameAdded(CEngineSet* set, const CString& typed);
  // A term of the list renamed: trimmed as a new term is; false (said in the box) when the name
  // is too long or another term has it, and the term keeps its name. A name of blanks or none is
  // false too, with nothing for the box: the term keeps its name as if the edit were cancelled.
  bool Rename(CEngineSet* set, const CString& typed);

  void Count(Flaw flaw) { ++m_flaws[flaw]; }
  // The text was read from a UTF-16 file that carries no mark saying so.
  void NoteUnmarkedUtf16() { m_unmarkedUtf16 = true; }

  // The one box of what was left out and why; none when everything came in.
  CString Report() const;
  void Tell() const;
  bool RoomMet() const { return m_refusal.messageId != 0; }

 private:
  // What the document would be with one more term like `set`: 0 when it may be saved.
  CZubrinDoc::Refusal Refuse(const CEngineSet::Stored& added);
  void Measure();
  CEngineSet* Append(const CString& name);
  void Know();
  // What the only-once test compares: two names with the same key are one term.
  static std::string Key(const CString& term);
  const CEngineSet* NamedElsewhere(const CEngineSet* set, const CString& name) const;

  CZubrinDoc& m_doc;
  std::set<std::string> m_known;  // the terms' keys, once a text is offered
  bool m_measured = false;
  CZubrinDoc::Totals m_totals;
  CEngineSet* m_added = nullptr;
  int m_flaws[kFlawCount] = {};
  bool m_unmarkedUtf16 = false;
  // The first bound a term met, and that term (empty: the in-place add).
  CZubrinDoc::Refusal m_refusal;
  CString m_firstRefused;
  bool m_refusedUnnamed = false;
  CString m_renameRefusal;  // why a rename was refused, for the box
};
