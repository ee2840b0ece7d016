// The judgement of the engine database that the unattended run, the start-up of the window and
// every run command share, and what it tells the user: the file by its full path, the line
// where one is known, and what to do (the update command by the words of the menu that holds
// it); the unattended run's log in the same words.
#include "app/run/EngineDatabaseCheck.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <string>

#include "app/tests/AppTestSupport.h"
#include "engines/db/EngineList.h"
#include "resources/resource.h"
#include "tests/fakeengine/EngineFixtures.h"
#include "tools/enginedata/DataFileCoder.h"

namespace {

const char kKey[] = "ABCDEFGHIJKLMN";

size_t LineStart(const std::string& text, int line) {
  size_t at = 0;
  for (int i = 1; i < line; ++i) at = text.find('\n', at) + 1;
  return at;
}

// The encoded text with one letter of the line (1-based) changed: it no longer decodes.
std::string WithLetterChanged(std::string encoded, int line) {
  const size_t at = LineStart(encoded, line);
  encoded[at + 2] = encoded[at + 2] == 'A' ? 'B' : 'A';
  return encoded;
}

// "(Menu, Item)" as the main window's menu shows the command, without its mnemonic marks: the
// remedy sends the user there by these words.
std::string MenuPathOf(UINT command) {
  HMENU bar = LoadMenuA(AfxGetResourceHandle(), MAKEINTRESOURCEA(IDR_MAINFRAME));
  std::string found;
  auto plain = [](HMENU menu, UINT at) {
    char text[256] = {};
    GetMenuStringA(menu, at, text, sizeof text, MF_BYPOSITION);
    std::string s = text;
    s = s.substr(0, s.find('\t'));
    s.erase(std::remove(s.begin(), s.end(), '&'), s.end());
    return s;
  };
  for (int top = 0; bar && found.empty() && top < GetMenuItemCount(bar); ++top) {
    HMENU popup = GetSubMenu(bar, top);
    for (int i = 0; popup && i < GetMenuItemCount(popup); ++i)
      if (GetMenuItemID(popup, i) == command)
        found = "(" + plain(bar, top) + ", " + plain(popup, i) + ")";
  }
  if (bar) DestroyMenu(bar);
  return found;
}

// The text with the line (1-based) replaced.
std::string WithLine(std::string text, int line, const std::string& by) {
  const size_t at = LineStart(text, line);
  return text.replace(at, text.find('\n', at) - at, by);
}

TEST(EngineDatabaseCheckTest, TheProblemNamesTheFileTheLineAndWhatToDoInTheWindowAndTheLog) {
  apptest::LanguageModuleScope language;
  ASSERT_TRUE(language.Loaded());
  apptest::TempFolder folder;
  SetEngineDataFolder(folder.Path().c_str());
  const std::string readable = "[Alpha]\nenabled=1\n\n[Beta]\nenabled=1\n";
  // Lines: 1 [Alpha], 2 its check, 3 enabled, 4 empty, 5 [Beta], 6 its check, 7 enabled,
  // 8 empty, 9 the comment that closes the file.
  const std::string encoded = zbtest::ScrambleEngineData(readable, kKey);
  const CDataFileCoder coder(kKey);
  std::string twoBytes = encoded;
  twoBytes[LineStart(encoded, 6) + 2] = '!';
  twoBytes[LineStart(encoded, 6) + 5] = '-';
  // The last line cut in its middle, without its line end.
  const size_t last = encoded.rfind('\n', encoded.size() - 2) + 1;
  std::string utf16 = "\xFF\xFE";
  for (char ch : readable) utf16 += std::string{ch, '\0'};
  std::string tooMany;
  for (int i = 0; i <= CEngineList::kMaxEngines; ++i)
    tooMany += "[Spare " + std::to_string(i) + "]\nenabled=1\n\n";
  struct Case {
    const char* what;
    std::string file;
    std::string says;  // beside the file's path and the remedy
  } cases[] = {
      {"empty", "", "missing or holds no search engines"},
      {"a letter changed in line 7", WithLetterChanged(encoded, 7), "line 7 does not decode"},
      {"a letter changed in the first line", WithLetterChanged(encoded, 1), "line 1 does not decode"},
      {"cut inside its last line", encoded.substr(0, last + (encoded.size() - last) / 2),
       "cut short in line 9."},
      {"the empty line between two engines lost", "[Alpha]\nenabled=1\n[Beta]\nenabled=1\n",
       "the engine that begins in line 3 has no empty line before it"},
      {"cut at the end of an engine", encoded.substr(0, LineStart(encoded, 5)),
       "it ends at line 4 without the closing line that its encoder writes last"},
      {"an engine lost", encoded.substr(LineStart(encoded, 5)),
       "the encoded lines before its closing line 5 are not the lines written there"},
      {"an encoded line after the closing line", encoded + coder.EncodeLine("[Gamma]") + "\n",
       "the encoded line 10 stands after the file's closing line"},
      {"an encoded line swapped for another",
       WithLine(encoded, 7, coder.EncodeLine("enabled=0")),
       "the lines of the engine checked in line 6 are not the lines written there"},
      {"two bytes of a check line changed", twoBytes,
       "the engine that begins in line 5 has lost the check line"},
      {"a check line whose figures cannot be read",
       WithLine(encoded, 6, coder.EncodeLine("#check 1234567890 0123abcd")),
       "its figures cannot be read in line 6, a check line"},
      {"a closing line whose figures cannot be read",
       WithLine(encoded, 9, coder.EncodeLine("#end of the file 9 0123ABCD")),
       "its figures cannot be read in line 9, a check line"},
      {"a line longer than any engine file holds",
       readable + "long=" + std::string(70000, 'x') + "\n", "line 6 is longer than any line"},
      {"UTF-16", utf16, "UTF-16"},
      {"carriage returns alone", "[Alpha]\renabled=1\r\r", "carriage returns alone"},
      {"10,001 engines", tooMany, "more than 10000 search engines"},
  };
  const std::string path = folder.File("engines.dat");
  const std::string updateCommand = MenuPathOf(ID_CHECK_UPDATE);
  ASSERT_EQ(updateCommand, "(Tools, Check for Updates)");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    apptest::WriteBytes(path, c.file);
    CEngineList database;
    database.LoadEnginesFile(nullptr, kKey, nullptr);
    EXPECT_FALSE(EngineDatabaseUsable(database));
    const std::string text = EngineDatabaseProblemText(database).GetString();
    EXPECT_NE(text.find(c.says), std::string::npos) << text;
    EXPECT_NE(text.find(path), std::string::npos) << text;
    EXPECT_NE(text.find(updateCommand), std::string::npos) << text;
    // The unattended run's log says the same on one line, after what it did not do.
    std::string oneLine = text;
    oneLine.replace(oneLine.find("\n\n"), 2, " ");
    EXPECT_EQ(std::string(EngineDatabaseUnattendedText(database).GetString()),
              "Nothing was run and the document was not saved. " + oneLine);
  }
  // The same engines whole, encoded or plain, are sound.
  for (const std::string& sound : {encoded, readable}) {
    apptest::WriteBytes(path, sound);
    CEngineList database;
    database.LoadEnginesFile(nullptr, kKey, nullptr);
    EXPECT_EQ(database.GetCount(), 2);
    EXPECT_TRUE(EngineDatabaseUsable(database));
  }
  SetEngineDataFolder("");
}

}  // namespace
