#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "foundation/update/IniText.h"
#include "foundation/update/ServerRotation.h"
#include "foundation/update/UpdateCatalog.h"

namespace {

const char* const kCatalogue =
    "; published catalogue\r\n"
    "[File List]\r\n"
    "Count=5\r\n"
    "File0=ZBPro.exe\r\n"
    "File1=zbresdeu.dll\r\n"
    "File2=..\\..\\Windows\\evil.exe\r\n"
    "File3=engines.dat\r\n"
    "file4 = \"ZBPRO.EXE\"\r\n"
    "[ZBPro.exe]\r\n"
    "Description=Main program\r\n"
    "Version=7.0.1.2\r\n"
    "Size=123456\r\n"
    "HttpPath=/zubrin/latest/ZBPro.arq\r\n"
    "[zbpro.exe]\r\n"
    "Description=ignored: the first section of that name counts\r\n"
    "[zbresdeu.dll]\r\n"
    "IsResource=1\r\n"
    "Version=7.0.0.0\r\n"
    "[engines.dat]\r\n"
    "DateTime=12/24/2026 10:30:00\r\n"
    "Size=12abc\r\n"
    "[FTP Servers]\r\n"
    "Count=2\r\n"
    "Server0=127.0.0.1:8080\r\n";

// Every value a reader relies on, and every default where the catalogue says nothing.
TEST(UpdateCatalog, ReadsEntriesWithTheirDefaults) {
  UpdateCatalog c = ParseUpdateCatalog(kCatalogue);
  ASSERT_EQ(c.entries.size(), 3u);
  // The later listing of the same name (any case) replaces the earlier one.
  EXPECT_EQ(c.entries[0].name, "zbresdeu.dll");
  EXPECT_EQ(c.entries[1].name, "engines.dat");
  EXPECT_EQ(c.entries[2].name, "ZBPRO.EXE");
  const CatalogueEntry& exe = c.entries[2];
  EXPECT_EQ(exe.description, "Main program");
  EXPECT_EQ(exe.version, "7.0.1.2");
  EXPECT_EQ(exe.size, 123456);
  EXPECT_EQ(exe.httpPath, "/zubrin/latest/ZBPro.arq");
  EXPECT_EQ(exe.isResource, 0);
  const CatalogueEntry& dll = c.entries[0];
  EXPECT_EQ(dll.description, "No Description");
  EXPECT_EQ(dll.size, 1000);
  EXPECT_EQ(dll.httpPath, "/update/");
  EXPECT_TRUE(dll.IsOptional());
  const CatalogueEntry& dat = c.entries[1];
  EXPECT_EQ(dat.version, "0.0.0.0");
  EXPECT_EQ(dat.RemoteVersionText(), "12/24/2026 10:30:00");
  EXPECT_EQ(dat.size, 12);
  ASSERT_EQ(c.refused.size(), 1u);
  EXPECT_EQ(c.refused[0].name, "..\\..\\Windows\\evil.exe");
  EXPECT_EQ(c.refused[0].reason, RefusedEntry::kUnsafeName);
  ASSERT_TRUE(c.hasServerList);
  ASSERT_EQ(c.servers.size(), 2u);
  EXPECT_EQ(c.servers[0], "127.0.0.1:8080");
  EXPECT_EQ(c.servers[1], kDefaultUpdateHost);
}

TEST(UpdateCatalog, EmptyOrHostileCatalogues) {
  struct Case {
    const char* what;
    std::string text;
    size_t entries;
  } cases[] = {
      {"no file list", "[Other]\nCount=3\n", 0},
      {"count 0", "[File List]\nCount=0\nFile0=a.exe\n", 0},
      {"negative count", "[File List]\nCount=-5\nFile0=a.exe\n", 0},
      {"huge count, one name", "[File List]\nCount=2147483647\nFile0=a.exe\n", 1},
      {"names missing", "[File List]\nCount=3\n", 0},
      {"keys before any section", "Count=1\nFile0=a.exe\n", 0},
      {"unsafe names only", "[File List]\nCount=3\nFile0=C:\\a.exe\nFile1=CON\nFile2=/x\n", 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ParseUpdateCatalog(c.text).entries.size(), c.entries) << c.what;
  UpdateCatalog none = ParseUpdateCatalog("[File List]\nCount=1\nFile0=a.exe\n");
  EXPECT_FALSE(none.hasServerList);
  UpdateCatalog many = ParseUpdateCatalog("[FTP Servers]\nCount=100000\n");
  EXPECT_EQ(many.servers.size(), static_cast<size_t>(UpdateCatalog::kMaxServers));
}

// A text that is no catalogue at all reads as a list of no files; it is told apart from a list
// that names no newer file, or none. A list saved with the UTF-8 mark is read whole.
TEST(UpdateCatalog, TextThatIsNoListIsToldApart) {
  const std::string list =
      "[File List]\r\nCount=1\r\nFile0=a.exe\r\n[a.exe]\r\nVersion=1.0.0.0\r\n";
  std::string utf16 = "\xFF\xFE";
  for (char c : list) utf16 += std::string{c, '\0'};
  std::string utf16Big = "\xFE\xFF";
  for (char c : list) utf16Big += std::string{'\0', c};
  std::string binary(600, '\0');
  for (size_t i = 0; i < binary.size(); ++i) binary[i] = static_cast<char>((i * 37 + 11) & 0xFF);
  struct Case {
    const char* what;
    std::string text;
    bool readable;
    size_t entries;
  } cases[] = {
      {"binary bytes", binary, false, 0},
      {"UTF-16, little end first", utf16, false, 0},
      {"UTF-16, big end first", utf16Big, false, 0},
      {"a list with a NUL in it", list + std::string(1, '\0') + "x", false, 1},
      {"a page of text without sections", "<html><body>Sign in first</body></html>\r\n", false, 0},
      {"keys without a section", "Count=1\nFile0=a.exe\n", false, 0},
      // Sections, but not the one that lists the files: a network's login page sent with 200,
      // or a list of servers alone.
      {"a login page with a [Sign in] line",
       "<html><body><form>\r\n[Sign in]\r\n<input name=user></form></body></html>\r\n", false,
       0},
      {"no file list, only servers", "[FTP Servers]\nCount=1\nServer0=h\n", false, 0},
      // Still lists: they simply name no file, or no newer one.
      {"a list", list, true, 1},
      {"the UTF-8 mark before it", "\xEF\xBB\xBF" + list, true, 1},
      {"count 0", "[File List]\nCount=0\n", true, 0},
      {"the section named in other letter case", "[file list]\ncount=0\n", true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UpdateCatalog parsed = ParseUpdateCatalog(c.text);
    EXPECT_EQ(parsed.readable, c.readable);
    EXPECT_EQ(parsed.entries.size(), c.entries);
  }
}

TEST(IniText, ValuesAreCutAndTrimmedLikeTheProfileFunctions) {
  IniText ini("[S]\nlong=" + std::string(400, 'x') + "\n  Key  =  spaced value  \nq='a b'\n" +
              "n=  42abc\nbig=99999999999\nneg=-7\n");
  EXPECT_EQ(ini.GetString("s", "LONG", "").size(), IniText::kMaxValue);
  EXPECT_EQ(ini.GetString("S", "key", ""), "spaced value");
  EXPECT_EQ(ini.GetString("S", "q", ""), "a b");
  EXPECT_EQ(ini.GetString("S", "missing", "dflt"), "dflt");
  EXPECT_EQ(ini.GetInt("S", "n", 0), 42);
  EXPECT_EQ(ini.GetInt("S", "big", 0), 2147483647);
  EXPECT_EQ(ini.GetInt("S", "neg", 0), -7);
  EXPECT_EQ(ini.GetInt("S", "missing", 5), 5);
}

// The decision is the version comparison, except that a missing optional file stays missing.
TEST(UpdateCatalog, NeedsUpdateRules) {
  CatalogueEntry plain, optional;
  optional.isResource = 1;
  CatalogueEntry two;
  two.isResource = 2;  // only 1 marks a file as optional
  struct Case {
    const CatalogueEntry* entry;
    bool installed, older, expected;
  } cases[] = {{&plain, true, true, true},    {&plain, true, false, false},
               {&plain, false, true, true},   {&optional, false, true, false},
               {&optional, true, true, true}, {&optional, true, false, false},
               {&two, false, true, true}};
  for (const Case& c : cases)
    EXPECT_EQ(CatalogueNeedsUpdate(*c.entry, c.installed, c.older), c.expected)
        << c.entry->isResource << c.installed << c.older;
}

TEST(UpdateCatalog, ArchiveNamesFromServerPaths) {
  struct Case {
    const char* path;
    const char* name;
    bool downloadable;
  } cases[] = {{"/zubrin/latest/Pack1.ARQ", "pack1.arq", true},
               {"/zubrin/latest/", "latest", false},
               {"/update/", "update", false},
               {"", "", false},
               {"///", "", false},
               {"pack.arq", "pack.arq", true},
               {"/a/\"x/y.arq\"", "x/y.arq", false},
               {"/a/..\\..\\evil.arq", "..\\..\\evil.arq", false},
               {"/a/c:evil.arq", "c:evil.arq", false},
               {"/a/nul.arq", "nul.arq", false},
               {"/a/.arq", ".arq", false},
               {"/a/zbpro.exe", "zbpro.exe", false}};
  for (const Case& c : cases) {
    EXPECT_EQ(LocalArchiveName(c.path), c.name) << c.path;
    EXPECT_EQ(IsDownloadableArchiveName(LocalArchiveName(c.path)), c.downloadable) << c.path;
  }
}

// A size no archive of the program has is refused with its entry: the archive would otherwise
// be downloaded up to it, gigabytes into the program folder. Every other size bounds the
// download as before.
TEST(UpdateCatalog, AnEntryWithAnAbsurdSizeIsRefused) {
  const long most = UpdateCatalog::kMaxArchiveBytes;
  struct Case {
    std::string size;
    bool taken;
    long limit;  // the download's bound when taken
  } cases[] = {
      {"99999999999", false, 0},
      {"99999999999999999999999999", false, 0},
      {std::to_string(most + 1), false, 0},
      {"-1", false, 0},
      {"-2147483648", false, 0},
      {std::to_string(most), true, most},
      {"123456", true, 123456},
      {"12abc", true, 12},
      {"0", true, UpdateCatalog::kMaxUnlistedArchiveBytes},
      {"abc", true, UpdateCatalog::kMaxUnlistedArchiveBytes},
  };
  for (const Case& c : cases) {
    UpdateCatalog catalog = ParseUpdateCatalog(
        "[File List]\nCount=2\nFile0=big.exe\nFile1=small.dll\n[big.exe]\nSize=" + c.size +
        "\nHttpPath=/zubrin/latest/big.arq\n[small.dll]\nSize=10\n");
    ASSERT_EQ(catalog.entries.size(), c.taken ? 2u : 1u) << c.size;
    EXPECT_EQ(catalog.entries.back().name, "small.dll") << c.size;
    if (c.taken) {
      EXPECT_EQ(ArchiveDownloadLimit(catalog.entries[0]), c.limit) << c.size;
      EXPECT_TRUE(catalog.refused.empty()) << c.size;
    } else {
      // The refusal keeps what the user is told and what decides whether the file is due.
      ASSERT_EQ(catalog.refused.size(), 1u) << c.size;
      const RefusedEntry& refused = catalog.refused[0];
      EXPECT_EQ(refused.name, "big.exe") << c.size;
      EXPECT_EQ(refused.reason, RefusedEntry::kAbsurdSize) << c.size;
      EXPECT_EQ(refused.sizeText, c.size) << c.size;
      EXPECT_EQ(refused.entry.httpPath, "/zubrin/latest/big.arq") << c.size;
    }
  }
}

// An archive's whole download is bounded by its size at the least rate, a minute more for the
// start; an archive of no listed size (or a size of nothing) by the largest an archive may be,
// at a rate that bounds it in minutes.
TEST(UpdateCatalog, AnArchiveDownloadIsBoundedByItsSize) {
  const long start = UpdateCatalog::kArchiveStartSeconds;
  struct Case {
    const char* size;
    long seconds;
  } cases[] = {
      {"4000", start + 4},  // 3.9 KB at 1 KB a second, rounded up
      {"1", start + 1},
      {"1024", start + 1},
      {"134217728", start + 131072},  // the largest archive: 128 MB
      {"", start + 256},              // no size listed: 128 MB at 512 KB a second
      {"0", start + 256},
  };
  for (const Case& c : cases) {
    std::string text = "[File List]\nCount=1\nFile0=a.exe\n[a.exe]\n";
    if (*c.size) text += std::string("Size=") + c.size + "\n";
    UpdateCatalog catalog = ParseUpdateCatalog(text);
    ASSERT_EQ(catalog.entries.size(), 1u) << c.size;
    EXPECT_EQ(ArchiveTransferSeconds(catalog.entries[0]), c.seconds) << c.size;
  }
}

// A name listed twice reads the same section both times: it is refused once, and the user is
// told of it once.
TEST(UpdateCatalog, ANameListedTwiceIsRefusedOnce) {
  UpdateCatalog catalog = ParseUpdateCatalog(
      "[File List]\nCount=3\nFile0=big.exe\nFile1=small.dll\nFile2=BIG.EXE\n"
      "[big.exe]\nSize=99999999999\n[small.dll]\nSize=10\n");
  ASSERT_EQ(catalog.refused.size(), 1u);
  EXPECT_EQ(catalog.refused[0].name, "BIG.EXE");
  ASSERT_EQ(catalog.entries.size(), 1u);
  EXPECT_EQ(catalog.entries[0].name, "small.dll");
}

TEST(UpdateCatalog, EngineDataFiles) {
  EXPECT_TRUE(IsEngineDataFile("Engines.DAT"));
  EXPECT_TRUE(IsEngineDataFile("categories.dat"));
  EXPECT_FALSE(IsEngineDataFile("engines.dat.bak"));
  EXPECT_FALSE(IsEngineDataFile("data\\engines.dat"));
}

class MapStore : public ServerStore {
 public:
  long GetInt(const char* name, long fallback) override {
    auto it = values.find(name);
    return it == values.end() ? fallback : std::stol(it->second);
  }
  void SetInt(const char* name, long value) override { values[name] = std::to_string(value); }
  std::string GetString(const char* name) override {
    auto it = values.find(name);
    return it == values.end() ? std::string() : it->second;
  }
  void SetString(const char* name, const std::string& value) override { values[name] = value; }
  std::map<std::string, std::string> values;
};

std::vector<std::string> Tries(MapStore& store) {
  ServerRotation rotation(store);
  std::vector<std::string> hosts;
  for (std::string h; !(h = rotation.NextHost()).empty();) hosts.push_back(h);
  return hosts;
}

TEST(ServerRotation, EachServerOnceStartingAfterTheLastTried) {
  struct Case {
    const char* what;
    std::map<std::string, std::string> profile;
    std::vector<std::string> hosts;
    std::string startAfter;
  } cases[] = {
      {"start 2 of 3",
       {{"Count", "3"}, {"StartServer", "2"}, {"Server0", "a"}, {"Server1", "b"}, {"Server2", "c"}},
       {"c", "a", "b"},
       "2"},
      {"stale entries above the count are never tried",
       {{"Count", "2"}, {"Server0", "a"}, {"Server1", "b"}, {"Server2", "stale"}},
       {"a", "b"},
       "0"},
      {"start beyond the count wraps to the first",
       {{"Count", "2"}, {"StartServer", "7"}, {"Server0", "a"}, {"Server1", "b"}},
       {"a", "b"},
       "0"},
      {"negative start",
       {{"Count", "2"}, {"StartServer", "-1"}, {"Server0", "a"}, {"Server1", "b"}},
       {"a", "b"},
       "0"},
      {"an empty entry is passed over",
       {{"Count", "3"}, {"Server0", "a"}, {"Server2", "c"}},
       {"a", "c"},
       "0"},
      {"empty list: the default host once",
       {{"Count", "0"}, {"Server0", "stale"}},
       {kDefaultUpdateHost},
       ""},
      {"nothing stored: the default host once", {}, {kDefaultUpdateHost}, ""},
  };
  for (Case& c : cases) {
    MapStore store;
    store.values = c.profile;
    EXPECT_EQ(Tries(store), c.hosts) << c.what;
    EXPECT_EQ(store.GetString("StartServer"),
              c.startAfter.empty() ? store.GetString("StartServer") : c.startAfter)
        << c.what;
  }
}

TEST(ServerRotation, StartIndexIsWrittenAtEveryTry) {
  MapStore store;
  store.values = {
      {"Count", "3"}, {"StartServer", "2"}, {"Server0", "a"}, {"Server1", "b"}, {"Server2", "c"}};
  ServerRotation rotation(store);
  const char* expected[][2] = {{"c", "0"}, {"a", "1"}, {"b", "2"}};
  for (auto& e : expected) {
    EXPECT_EQ(rotation.NextHost(), e[0]);
    EXPECT_EQ(store.values["StartServer"], e[1]);
  }
  EXPECT_EQ(rotation.NextHost(), "");
}

TEST(ServerRotation, CopyServerListReplacesCountAndNames) {
  MapStore store;
  store.values = {{"Count", "3"},
                  {"StartServer", "2"},
                  {"Server0", "old0"},
                  {"Server1", "old1"},
                  {"Server2", "old2"}};
  ServerRotation::CopyServerList(store, {"new0", "new1"});
  EXPECT_EQ(store.values["Count"], "2");
  EXPECT_EQ(store.values["Server0"], "new0");
  EXPECT_EQ(store.values["Server1"], "new1");
  EXPECT_EQ(store.values["StartServer"], "2");
  // The stale third entry stays in the profile but is never tried again.
  EXPECT_EQ(Tries(store), (std::vector<std::string>{"new0", "new1"}));
}

}  // namespace
