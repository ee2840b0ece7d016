// The names of a drop read from the shell's block: narrow and wide lists, names longer than a
// path buffer, a stop asked for by the reader, and damaged blocks that end early or point
// outside themselves.
#include <gtest/gtest.h>
#include <windows.h>
#include <shlobj.h>

#include <cstring>
#include <string>
#include <vector>

#include "framework/wnd/DroppedFiles.h"

namespace {

// A block as the shell builds it: the header, then the list at pFiles (which may be placed
// anywhere, even at an odd offset).
HDROP MakeBlock(const std::string& list, bool wide, size_t listAt = sizeof(DROPFILES)) {
  HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, listAt + list.size());
  auto* bytes = static_cast<BYTE*>(::GlobalLock(memory));
  DROPFILES header = {};
  header.pFiles = static_cast<DWORD>(listAt);
  header.fWide = wide;
  std::memcpy(bytes, &header, sizeof header);
  std::memcpy(bytes + listAt, list.data(), list.size());
  ::GlobalUnlock(memory);
  return static_cast<HDROP>(memory);
}

// The list of names: each ended by a zero, the list by one more (narrow or wide characters).
std::string List(const std::vector<std::string>& names, bool wide, bool ended = true) {
  std::string out;
  auto put = [&](char ch) {
    out += ch;
    if (wide) out += '\0';
  };
  for (const std::string& name : names) {
    for (char ch : name) put(ch);
    put('\0');
  }
  if (ended) put('\0');
  return out;
}

std::vector<std::string> Read(HDROP drop, size_t stopAfter = 0) {
  std::vector<std::string> names;
  AfxForEachDroppedFile(drop, [&](const CString& name) {
    names.emplace_back(name.GetString());
    return stopAfter == 0 || names.size() < stopAfter;
  });
  ::GlobalFree(drop);
  return names;
}

}  // namespace

TEST(DroppedFilesTest, ReadsEveryNameWholeInOrder) {
  const std::string longName = "C:\\" + std::string(300, 'd') + "\\" + std::string(250, 'f') + ".zbp";
  const std::vector<std::string> names = {"C:\\a.txt", longName, "D:\\b c\\site.zbp"};
  struct Case {
    const char* why;
    bool wide;
    size_t listAt;
  } cases[] = {
      {"narrow, as the shell of old builds it", false, sizeof(DROPFILES)},
      {"wide, as the shell builds it now", true, sizeof(DROPFILES)},
      {"wide at an odd offset", true, sizeof(DROPFILES) + 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(Read(MakeBlock(List(names, c.wide), c.wide, c.listAt)), names);
  }
}

// The reader stops where it says so, and the count says how many it was handed.
TEST(DroppedFilesTest, StopsWhenTheReaderHasWhatItNeeds) {
  std::vector<std::string> many;
  for (int i = 0; i < 1000; ++i) many.push_back("C:\\files\\" + std::to_string(i) + ".txt");
  EXPECT_EQ(Read(MakeBlock(List(many, true), true), 3),
            (std::vector<std::string>{many[0], many[1], many[2]}));
  HDROP drop = MakeBlock(List(many, false), false);
  EXPECT_EQ(AfxForEachDroppedFile(drop, [](const CString&) { return true; }), 1000u);
  ::GlobalFree(drop);
}

// A damaged block gives the names it holds whole and nothing from beyond its end.
TEST(DroppedFilesTest, ADamagedBlockEndsWhereItsBytesEnd) {
  struct Case {
    const char* why;
    std::string list;
    bool wide;
    size_t listAt;
    std::vector<std::string> names;
  } cases[] = {
      {"the list's end is missing", List({"C:\\a", "C:\\b"}, false, false), false,
       sizeof(DROPFILES), {"C:\\a", "C:\\b"}},
      {"the last name is cut", List({"C:\\a"}, false, false) + "C:\\cut", false,
       sizeof(DROPFILES), {"C:\\a"}},
      {"a wide name cut in a character", List({"C:\\a"}, true, false) + std::string("C\0:", 3), true,
       sizeof(DROPFILES), {"C:\\a"}},
      {"an empty list", List({}, true), true, sizeof(DROPFILES), {}},
      {"the list lies inside the header", List({"C:\\a name longer than the header"}, false), false, 4,
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(Read(MakeBlock(c.list, c.wide, c.listAt)), c.names);
  }
  // The list would begin past the block's end; a block too short for its header.
  HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(DROPFILES));
  static_cast<DROPFILES*>(::GlobalLock(memory))->pFiles = 4096;
  ::GlobalUnlock(memory);
  EXPECT_TRUE(Read(static_cast<HDROP>(memory)).empty());
  EXPECT_TRUE(Read(static_cast<HDROP>(::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 6))).empty());
  EXPECT_EQ(AfxForEachDroppedFile(nullptr, [](const CString&) { return true; }), 0u);
}
