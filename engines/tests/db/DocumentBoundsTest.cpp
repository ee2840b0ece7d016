// The rule of a document's bounds as the reader, the save and a check share it: what a save
// keeps with a database of so many engines, the margin opening keeps above it, what a refusal
// calls heavy, and a name quoted in a log line.
#include "engines/db/DocumentBounds.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// The terms a save keeps shrink with the engines (each term holds every one), never below one;
// the margin of opening holds 5,000 terms of a hundred more engines at the program's bounds.
TEST(DocumentBoundsTest, TermsShrinkWithTheEnginesAndOpeningKeepsItsMargin) {
  struct Row {
    int engines;
    uint32_t terms;
  } rows[] = {{0, 5000}, {1, 5000}, {100, 5000}, {101, 4950}, {10000, 50}, {600000, 1}};
  for (const Row& row : rows)
    EXPECT_EQ(docbounds::MaxSearchTerms(row.engines), row.terms) << row.engines << " engines";
  EXPECT_EQ(docbounds::MaxOpenBytes(), (docbounds::MaxDocumentBytes() * 3) / 2);
  // An engine entry (see storedweight) takes 816 bytes in the program's build.
  EXPECT_GE(docbounds::MaxOpenBytes() - docbounds::MaxDocumentBytes(),
            int64_t{docbounds::kMaxSearchTerms} * 100 * 816);
  docbounds::SetMaxDocumentBytesForTests(4 << 20);
  EXPECT_EQ(docbounds::MaxOpenBytes(), 6 << 20) << "a lowered bound lowers the margin alike";
  docbounds::SetMaxDocumentBytesForTests(0);
}

TEST(DocumentBoundsTest, TheHeaviestPartIsNamed) {
  docbounds::Weight weight;
  weight.part[docbounds::kResultTexts] = 10;
  weight.part[docbounds::kAnswerPages] = 30;
  weight.part[docbounds::kEntries] = 20;
  EXPECT_EQ(weight.Heaviest(), docbounds::kAnswerPages);
  EXPECT_EQ(weight.Total(), 60);
  weight += weight;
  EXPECT_EQ(weight.Total(), 120);
}

// What opening may still take: each charge is taken while it fits; the first that does not, a
// record count past what is left, or one below none stops the reading, noting which and the count
// the file stated, and what was refused counts toward the part a refusal calls heavy. A name
// taken and given back (a database engine's) leaves the limits as they were.
TEST(DocumentBoundsTest, OpeningTakesEachChargeWhileItFitsAndNotesTheFirstThatDoesNot) {
  using docbounds::ReadLimits;
  struct Row {
    const char* what;
    std::function<bool(ReadLimits&)> take;
    bool taken;
    ReadLimits::Breach breach;
    int64_t count;
    docbounds::Part heaviest;
  } rows[] = {
      {"a text within", [](ReadLimits& l) { return l.Take(docbounds::ResultText(968)); }, true,
       ReadLimits::kWithin, 0, docbounds::kResultTexts},
      {"a text a byte past", [](ReadLimits& l) { return l.Take(docbounds::SettingText(969)); },
       false, ReadLimits::kMemory, 1001, docbounds::kProfile},
      {"a name taken and given back",
       [](ReadLimits& l) {
         l.Take(docbounds::EngineName(900));
         l.Give(docbounds::EngineName(900));
         return l.bytesLeft == 1000 && l.taken.Total() == 0;
       },
       true, ReadLimits::kWithin, 0, docbounds::kEntries},
      {"records within", [](ReadLimits& l) { return l.TakeRecords(10); }, true,
       ReadLimits::kWithin, 0, docbounds::kEntries},
      {"records past", [](ReadLimits& l) { return l.TakeRecords(11); }, false,
       ReadLimits::kRecords, 11, docbounds::kEntries},
      {"records below none", [](ReadLimits& l) { return l.TakeRecords(-1); }, false,
       ReadLimits::kDamaged, -1, docbounds::kEntries},
  };
  for (const Row& row : rows) {
    ReadLimits limits;
    limits.recordsLeft = 10;
    limits.bytesLeft = 1000;
    EXPECT_EQ(row.take(limits), row.taken) << row.what;
    EXPECT_EQ(limits.breach, row.breach) << row.what;
    EXPECT_EQ(limits.count, row.count) << row.what;
    EXPECT_EQ(limits.taken.Heaviest(), row.heaviest) << row.what;
  }
  // A record of an engine the database lacks: its entry, which holds a short name, and the rest
  // of a long one.
  EXPECT_EQ(docbounds::UnknownRecord(8).bytes, docbounds::kEntryBytes);
  EXPECT_EQ(docbounds::UnknownRecord(1 << 20).bytes,
            docbounds::kEntryBytes + docbounds::Text(1 << 20) - docbounds::kNameInEntry);
}

// A name is quoted whole up to the length, else cut there with "..." and never inside a UTF-8
// character.
TEST(DocumentBoundsTest, ALogQuotesANameCutToAReadableLength) {
  struct Row {
    std::string name;
    std::string quoted;
  } rows[] = {
      {"Alpha Search", "Alpha Search"},
      {std::string(80, 'a'), std::string(80, 'a')},
      {std::string(81, 'a'), std::string(80, 'a') + "..."},
      {std::string(16 << 20, 'n'), std::string(80, 'n') + "..."},
      {std::string(79, 'a') + "\xC3\xA9" + "zz", std::string(79, 'a') + "..."},
  };
  for (const Row& row : rows)
    EXPECT_EQ(docbounds::Quoted(row.name), row.quoted) << row.name.substr(0, 90);
}

}  // namespace
