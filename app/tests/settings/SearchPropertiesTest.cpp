// The program's settings: defaults, saving and loading, the single names of the rate and of
// proxy detection, the limits of the worker settings, and the one-time migration.
#include <gtest/gtest.h>

#include "app/services/AppPaths.h"
#include "app/services/AppServices.h"
#include "app/settings/ProxySettings.h"
#include "app/settings/SearchProperties.h"
#include "app/settings/SelectionTemplates.h"
#include "app/settings/SettingsMigration.h"
#include "app/tests/AppRegistryFixture.h"
#include "engines/sets/RankMatcher.h"

namespace {

class SearchPropertiesTest : public AppRegistryFixture {
 protected:
  void TearDown() override {
    // Clears the stubbed depth source before the base fixture's own teardown, so a stub set by one
    // test cannot decide the colours Load picks in the next.
    SetDisplayDepthSquareSource(nullptr);
    AppRegistryFixture::TearDown();
  }
};

}  // namespace

TEST_F(SearchPropertiesTest, AFreshInstallationGetsTheDefaults) {
  // With this source returning 32 * 32, Load picks the colour set checked at the end of this test
  // (for example HighlightBk 192,220,192), not the set that DefaultColor(i, true) gives.
  SetDisplayDepthSquareSource([] { return 32 * 32; });
  CSearchProperties p;
  // Load reads a store holding none of these names, so each field takes its default; the test name
  // calls this the fresh installation.
  p.Load();
  EXPECT_DOUBLE_EQ(p.m_dThreadKB, 1.2);
  EXPECT_EQ(p.m_nConnectionManagement, 1);
  EXPECT_EQ(p.m_nRestrict, 0);
  EXPECT_EQ(p.m_nExactMatch, 0);
  EXPECT_EQ(p.m_nDumpResults, 1);
  EXPECT_EQ(p.m_nShowTitle, 1);
  EXPECT_EQ(p.m_nMaxResults, 50);
  EXPECT_EQ(p.m_nTimeOut, 60);
  EXPECT_EQ(p.m_nStopSearch, 1);
  EXPECT_EQ(p.m_nIncludeNew, 1);
  EXPECT_EQ(p.m_nMaxThreads, 4);
  EXPECT_EQ(p.m_nUseProxy, 0);
  EXPECT_EQ(p.m_nProxyPort, 80);
  EXPECT_EQ(p.m_nAutoProxy, 0);
  EXPECT_EQ(p.m_strProxyServer, "");
  EXPECT_EQ(p.m_strProxyPassword, "");
  // The reports folder's default is not a fixed text; it is whatever GetReportsFolderPath returns
  // on this machine.
  EXPECT_EQ(p.m_strReportsDir, GetReportsFolderPath());
  EXPECT_EQ(p.m_strZubrinPrompt, "Zubrin");
  EXPECT_EQ(p.m_nRemoveLogos, 1);
  EXPECT_EQ(p.m_nBannersOn, 1);
  EXPECT_EQ(p.m_nRemindersOn, 1);
  EXPECT_EQ(p.m_nKeywordAlert, 1);
  EXPECT_EQ(p.m_strKeywordIgnore, ",;+");
  EXPECT_EQ(p.m_nColAutoSave, 1);
  EXPECT_EQ(p.m_strColWidths, "150,50,50,50,50,50,50,50,50,50,50");
  EXPECT_EQ(p.m_colors[CSearchProperties::NormalBk], RGB(255, 251, 240));
  EXPECT_EQ(p.m_colors[CSearchProperties::HighlightBk], RGB(192, 220, 192));
  EXPECT_EQ(p.m_colors[CSearchProperties::MovedUpText], RGB(0, 128, 0));
  EXPECT_EQ(p.m_colors[CSearchProperties::ViewBk], RGB(192, 220, 192));
}

TEST_F(SearchPropertiesTest, ASixteenColourDisplayGetsTheFirstColourSet) {
  // A source value of 16 makes every colour equal DefaultColor(i, true). The three fixed values
  // after the loop also pin that set itself, so a change inside DefaultColor is caught too
  // (HighlightBk becomes 0,0,255 here instead of 192,220,192).
  SetDisplayDepthSquareSource([] { return 16; });
  CSearchProperties p;
  p.Load();
  for (int i = 0; i < CSearchProperties::ColorCount; ++i) {
    SCOPED_TRACE(CSearchProperties::kColorNames[i]);
    EXPECT_EQ(p.m_colors[i], CSearchProperties::DefaultColor(i, true));
  }
  EXPECT_EQ(p.m_colors[CSearchProperties::HighlightBk], RGB(0, 0, 255));
  EXPECT_EQ(p.m_colors[CSearchProperties::ViewBk], RGB(192, 192, 192));
  EXPECT_EQ(p.m_colors[CSearchProperties::MovedUpText], RGB(0, 255, 0));
}

TEST_F(SearchPropertiesTest, EveryFieldSurvivesSaveAndLoad) {
  CSearchProperties p;
  p.Load();
  // The rate and the worker count go through their setters, which clamp their values; 3.5 and 9
  // lie inside both ranges, so they must come back unchanged.
  p.SetThreadKB(3.5);
  p.m_nConnectionManagement = 0;
  p.m_nRestrict = 1;
  p.m_nExactMatch = 1;
  p.m_nDumpResults = 0;
  p.m_nShowTitle = 0;
  p.m_nMaxResults = 200;
  p.m_nTimeOut = 15;
  p.m_nStopSearch = 0;
  p.m_nIncludeNew = 0;
  p.SetMaxThreads(9);
  p.m_nUseProxy = 1;
  p.m_nProxyPort = 8080;
  p.m_nAutoProxy = 1;
  p.m_strProxyServer = "proxy.example";
  p.m_strProxyUser = "zed";
  p.m_strProxyPassword = "Zig Zag";
  p.m_strReportsDir = "C:\\out";
  p.m_nAppendDate = 1;
  p.m_nUseHeader = 1;
  p.m_strHeaderText = "<b>head</b>";
  p.m_nUseFooter = 1;
  p.m_strFooterText = "foot";
  p.m_strZubrinPrompt = "Go";
  p.m_nRemoveLogos = 0;
  p.m_nHideZeroRankings = 1;
  p.m_nBannersOn = 0;
  p.m_nRemindersOn = 0;
  p.m_nKeywordAlert = 0;
  p.m_strKeywordIgnore = "-";
  for (int i = 0; i < CSearchProperties::ColorCount; ++i) p.m_colors[i] = RGB(i, 2 * i, 3 * i);
  p.m_nColAutoSave = 0;
  p.m_strColWidths = "1,2,3";
  p.Save();

  // The raw store is read as well. The rate is kept as text with two decimals (3.5 gives "3.50").
  // The password is not stored as typed. The report folder gets a trailing backslash when saved.
  CString stored;
  ASSERT_TRUE(GetText(kPropertiesKey, "ThreadKB", stored));
  EXPECT_EQ(stored, "3.50");
  ASSERT_TRUE(GetText(kPropertiesKey, "ProxyPassword", stored));
  EXPECT_NE(stored, "Zig Zag");
  ASSERT_TRUE(GetText(kPropertiesKey, "ReportsDir", stored));
  EXPECT_EQ(stored, "C:\\out\\");

  // A second object loads what p saved, so no value checked below can come from p's own memory.
  CSearchProperties q;
  q.Load();
  EXPECT_DOUBLE_EQ(q.m_dThreadKB, 3.5);
  EXPECT_EQ(q.m_nConnectionManagement, 0);
  EXPECT_EQ(q.m_nRestrict, 1);
  EXPECT_EQ(q.m_nExactMatch, 1);
  EXPECT_EQ(q.m_nDumpResults, 0);
  EXPECT_EQ(q.m_nShowTitle, 0);
  EXPECT_EQ(q.m_nMaxResults, 200);
  EXPECT_EQ(q.m_nTimeOut, 15);
  EXPECT_EQ(q.m_nStopSearch, 0);
  EXPECT_EQ(q.m_nIncludeNew, 0);
  EXPECT_EQ(q.m_nMaxThreads, 9);
  EXPECT_EQ(q.m_nUseProxy, 1);
  EXPECT_EQ(q.m_nProxyPort, 8080);
  EXPECT_EQ(q.m_nAutoProxy, 1);
  EXPECT_EQ(q.m_strProxyServer, "proxy.example");
  EXPECT_EQ(q.m_strProxyUser, "zed");
  EXPECT_EQ(q.m_strProxyPassword, "Zig Zag");
  EXPECT_EQ(q.m_strReportsDir, "C:\\out\\");
  EXPECT_EQ(q.m_nAppendDate, 1);
  EXPECT_EQ(q.m_nUseHeader, 1);
  EXPECT_EQ(q.m_strHeaderText, "<b>head</b>");
  EXPECT_EQ(q.m_nUseFooter, 1);
  EXPECT_EQ(q.m_strFooterText, "foot");
  EXPECT_EQ(q.m_strZubrinPrompt, "Go");
  EXPECT_EQ(q.m_nRemoveLogos, 0);
  EXPECT_EQ(q.m_nHideZeroRankings, 1);
  EXPECT_EQ(q.m_nBannersOn, 0);
  EXPECT_EQ(q.m_nRemindersOn, 0);
  EXPECT_EQ(q.m_nKeywordAlert, 0);
  EXPECT_EQ(q.m_strKeywordIgnore, "-");
  for (int i = 0; i < CSearchProperties::ColorCount; ++i)
    EXPECT_EQ(q.m_colors[i], RGB(i, 2 * i, 3 * i)) << CSearchProperties::kColorNames[i];
  EXPECT_EQ(q.m_nColAutoSave, 0);
  EXPECT_EQ(q.m_strColWidths, "1,2,3");
  // The matcher follows what was loaded.
  EXPECT_EQ(GetMatchRestrict(), 1);
  EXPECT_TRUE(GetExactMatch());
  // Both the accessor and the global flag are checked, so a Load that updated only one of them
  // fails.
  EXPECT_EQ(g_bExactMatch, 1);
}

TEST_F(SearchPropertiesTest, TheReportFolderGetsItsBackslashAndAnEmptyOneStaysEmpty) {
  // Load appends a backslash to a folder that has none ("D:\reports" becomes "D:\reports\"), but
  // an empty value stays empty rather than becoming a lone backslash.
  SetText(kPropertiesKey, "ReportsDir", "D:\\reports");
  CSearchProperties p;
  p.Load();
  EXPECT_EQ(p.m_strReportsDir, "D:\\reports\\");
  SetText(kPropertiesKey, "ReportsDir", "");
  // The same object is loaded again, so a repeated Load must replace the earlier folder, not keep
  // it.
  p.Load();
  EXPECT_EQ(p.m_strReportsDir, "");
}

TEST_F(SearchPropertiesTest, TheRateIsReadUnderOneNameWithTheOldNameAsFallback) {
  CSearchProperties p;
  // Only the old name exists at first, so Load falls back to it (2.50 gives 2.5). Once "ThreadKB"
  // is written, it wins (7.75), even though "Bandwidth" still holds 2.50.
  SetText(kPropertiesKey, "Bandwidth", "2.50");
  p.Load();
  EXPECT_DOUBLE_EQ(p.m_dThreadKB, 2.5);
  SetText(kPropertiesKey, "ThreadKB", "7.75");
  p.Load();
  EXPECT_DOUBLE_EQ(p.m_dThreadKB, 7.75);
  // What the user sets is what the next start reads.
  p.SetThreadKB(4.0);
  // q reads 4.0 while "Bandwidth" still holds 2.50, which shows Save writes the name that Load
  // prefers.
  p.Save();
  CSearchProperties q;
  q.Load();
  EXPECT_DOUBLE_EQ(q.m_dThreadKB, 4.0);
}

TEST_F(SearchPropertiesTest, ProxyDetectionIsReadUnderOneNameWithTheOldNameAsFallback) {
  CSearchProperties p;
  SetNumber(kPropertiesKey, "AutoDetect", 1);
  p.Load();
  EXPECT_EQ(p.m_nAutoProxy, 1);
  // AutoProxy 0 beats AutoDetect 1: the mere presence of the new name decides, even when it holds
  // zero.
  SetNumber(kPropertiesKey, "AutoProxy", 0);
  p.Load();
  EXPECT_EQ(p.m_nAutoProxy, 0);
  p.m_nAutoProxy = 1;
  p.Save();
  DWORD value = 0;
  ASSERT_TRUE(GetNumber(kPropertiesKey, "AutoProxy", value));
  EXPECT_EQ(value, 1u);
}

TEST_F(SearchPropertiesTest, WorkerCountAndRateAreKeptInRangeWhenReadAndWhenSet) {
  // The stored worker count is clamped to 1..61. Zero gives 1, and 62 and 1000 give 61. 0xFFFFFFFF
  // lands at the lower bound, 1, not at the top.
  struct Case {
    DWORD stored;
    int expected;
  } threads[] = {{0, 1}, {1, 1}, {61, 61}, {62, 61}, {0xFFFFFFFF, 1}, {1000, 61}};
  CSearchProperties p;
  for (const Case& c : threads) {
    SetNumber(kPropertiesKey, "MaxThreads", c.stored);
    p.Load();
    EXPECT_EQ(p.m_nMaxThreads, c.expected) << c.stored;
  }
  // The setter applies the same bounds as Load: -5 becomes 1 and 100 becomes 61.
  p.SetMaxThreads(-5);
  EXPECT_EQ(p.GetMaxThreads(), 1);
  p.SetMaxThreads(100);
  EXPECT_EQ(p.GetMaxThreads(), 61);

  // A stored rate that is zero, negative or not a number falls back to the default 1.2 on load,
  // not to the lower bound.
  for (const char* rate : {"0", "-3", "abc", "0.00"}) {
    SetText(kPropertiesKey, "ThreadKB", rate);
    p.Load();
    EXPECT_DOUBLE_EQ(p.m_dThreadKB, 1.2) << rate;
  }
  // The test only demands a positive rate after setting 0 or -1; which positive value replaces
  // them is left open.
  p.SetThreadKB(0);
  EXPECT_GT(p.GetThreadKB(), 0);
  p.SetThreadKB(-1);
  EXPECT_GT(p.GetThreadKB(), 0);
}

// The store may hold any number (an old version, a hand edit, a damaged profile): each is read
// into the range the options sheet accepts, so that no run waits days for a silent engine or
// asks an engine for millions of results.
TEST_F(SearchPropertiesTest, NumbersFromTheStoreAreKeptToTheSheetsRanges) {
  // A pointer to an int member lets one loop check many different fields, each case naming the
  // stored value and the field that Load fills from it.
  struct Case {
    const char* name;
    DWORD stored;
    int CSearchProperties::*field;
    int expected;
  } cases[] = {
      // The time-out: a silent engine is waited for at most 999 seconds at a time.
      {"TimeOut", 100000, &CSearchProperties::m_nTimeOut, 999},
      {"TimeOut", 0x7FFFFFFF, &CSearchProperties::m_nTimeOut, 999},
      {"TimeOut", 0xFFFFFFFF, &CSearchProperties::m_nTimeOut, 1},
      {"TimeOut", 0, &CSearchProperties::m_nTimeOut, 1},
      {"TimeOut", 999, &CSearchProperties::m_nTimeOut, 999},
      // The results wanted per query.
      {"MaxResults", 1000000, &CSearchProperties::m_nMaxResults, 999},
      {"MaxResults", 0, &CSearchProperties::m_nMaxResults, 1},
      {"MaxResults", 0x80000000, &CSearchProperties::m_nMaxResults, 1},
      {"MaxResults", 1, &CSearchProperties::m_nMaxResults, 1},
      // A check box is on or off: any other number reads as on.
      {"StopSearch", 7, &CSearchProperties::m_nStopSearch, 1},
      {"UseProxy", 0xFFFFFFFF, &CSearchProperties::m_nUseProxy, 1},
      {"AppendDate", 2, &CSearchProperties::m_nAppendDate, 1},
      {"ColAutoSave", 0, &CSearchProperties::m_nColAutoSave, 0},
      // The matcher's mode: 1 matches the result's link, anything else the whole result, as the
      // matcher itself reads it.
      {"Restrict", 2, &CSearchProperties::m_nRestrict, 0},
      {"Restrict", 1, &CSearchProperties::m_nRestrict, 1},
  };
  // Each case uses a fresh object, so a value read in an earlier case cannot pass as the result of
  // this one. Storing the same name again overwrites the previous case's value.
  for (const Case& c : cases) {
    SetNumber(kPropertiesKey, c.name, c.stored);
    CSearchProperties p;
    p.Load();
    EXPECT_EQ(p.*c.field, c.expected) << c.name << " " << c.stored;
  }
  // The last Restrict stored was 1, so the matcher reads 1 after the loop; each Load passes
  // Restrict on to the matcher.
  EXPECT_EQ(GetMatchRestrict(), 1);

  // A positive rate is clamped to 1..144: 0.5 becomes 1.0, and 145 or 99999999999 becomes 144. A
  // rate of zero or below instead takes the default 1.2, as the previous test shows.
  struct Rate {
    const char* stored;
    double expected;
  } rates[] = {{"0.5", 1.0}, {"1", 1.0}, {"144", 144.0}, {"145", 144.0}, {"99999999999", 144.0}};
  for (const Rate& r : rates) {
    SetText(kPropertiesKey, "ThreadKB", r.stored);
    CSearchProperties p;
    p.Load();
    EXPECT_DOUBLE_EQ(p.m_dThreadKB, r.expected) << r.stored;
  }
}

TEST_F(SearchPropertiesTest, APasswordWithZSurvivesTheStore) {
  CSearchProperties p;
  // The password is not stored as typed, as the round-trip test shows, so this checks that Z and %
  // come back unchanged from that stored form.
  p.m_strProxyPassword = "aZb%Z";
  p.Save();
  CSearchProperties q;
  q.Load();
  EXPECT_EQ(q.m_strProxyPassword, "aZb%Z");
}

namespace {

class MigrationTest : public AppRegistryFixture {
 protected:
  // The old root and its Templates subkey. Each template sits in a Template<n> subkey, and the
  // key's Count value gives how many indices to try.
  static constexpr const char* kOldProps = "Software\\The Zub House\\Zubrin\\Properties";
  static constexpr const char* kOldTemplates =
      "Software\\The Zub House\\Zubrin\\Properties\\Templates";
};

}  // namespace

TEST_F(MigrationTest, OldValuesAndTemplatesAreCopiedOnce) {
  SetText(kOldProps, "ReportsDir", "E:\\old reports");
  SetText(kOldProps, "ProxyServer", "old.proxy");
  SetText(kOldProps, "ViewBk", "1,2,3");
  SetNumber(kOldProps, "MaxResults", 30);
  SetNumber(kOldProps, "AutoDetect", 1);
  SetNumber(kOldProps, "AppendDate", 1);
  // NotCopied is not one of the migrated names, so it must not appear in the new key.
  SetText(kOldProps, "NotCopied", "x");
  // HeaderText exists only in the new key; the migration must leave it as it is.
  SetText(kPropertiesKey, "HeaderText", "kept");
  // Count says 3 but Template1 is absent. The migration skips the gap and hands over two templates
  // in index order.
  SetNumber(kOldTemplates, "Count", 3);
  SetText((CString(kOldTemplates) + "\\Template0").GetString(), "Name", "Big");
  SetText((CString(kOldTemplates) + "\\Template0").GetString(), "Engines", "A,B");
  // Template1 is missing; Template2 is there.
  SetText((CString(kOldTemplates) + "\\Template2").GetString(), "Name", "Small");
  SetText((CString(kOldTemplates) + "\\Template2").GetString(), "Engines", "C");

  std::vector<MigratedTemplate> got;
  int calls = 0;
  // The sink receives the whole template list in one call; calls counts how often the migration
  // invokes it.
  auto sink = [&](const std::vector<MigratedTemplate>& t) {
    got = t;
    ++calls;
  };
  EXPECT_TRUE(MigrateSettings(sink));
  ASSERT_EQ(calls, 1);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].name, "Big");
  EXPECT_EQ(got[0].engines, "A,B");
  EXPECT_EQ(got[1].name, "Small");

  CSearchProperties p;
  p.Load();
  // The migrated values are read back through Load. The old folder gains its backslash, the old
  // text "1,2,3" becomes RGB(1,2,3), and the old AutoDetect arrives as AutoProxy.
  EXPECT_EQ(p.m_strReportsDir, "E:\\old reports\\");
  EXPECT_EQ(p.m_strProxyServer, "old.proxy");
  EXPECT_EQ(p.m_colors[CSearchProperties::ViewBk], RGB(1, 2, 3));
  EXPECT_EQ(p.m_nMaxResults, 30);
  EXPECT_EQ(p.m_nAutoProxy, 1);
  EXPECT_EQ(p.m_nAppendDate, 1);
  EXPECT_EQ(p.m_strHeaderText, "kept");
  CString value;
  EXPECT_FALSE(GetText(kPropertiesKey, "NotCopied", value));
  DWORD done = 0;
  // RegCvt = 1 under the program key marks the migration as done; later starts test it.
  ASSERT_TRUE(GetNumber(kProgramKey, "RegCvt", done));
  EXPECT_EQ(done, 1u);

  // A second start leaves everything alone, though the old key is still there.
  SetText(kOldProps, "ProxyServer", "changed.proxy");
  // With the mark set, the call returns false, the sink is not called, and the changed old value
  // is not copied again.
  EXPECT_FALSE(MigrateSettings(sink));
  EXPECT_EQ(calls, 1);
  ASSERT_TRUE(GetText(kPropertiesKey, "ProxyServer", value));
  EXPECT_EQ(value, "old.proxy");
}

// Old values longer than any fixed buffer: a long engine list of a template and long report
// texts must arrive whole, not be dropped.
TEST_F(MigrationTest, LongTextsArriveWhole) {
  // Builds a string of the given length, with a comma at every tenth place and letters cycling
  // through seven from fill; text(12, 'a') gives "abcdefgab,de".
  auto text = [](size_t length, char fill) {
    std::string s;
    for (size_t i = 0; s.size() < length; ++i)
      s += (i % 10 == 9) ? ',' : static_cast<char>(fill + i % 7);
    s.resize(length);
    return s;
  };
  struct Case {
    const char* name;
    std::string value;
  } cases[] = {
      {"HeaderText", text(5200, 'a')},      // a report header of several paragraphs
      {"FooterText", text(4096, 'h')},      // just at the old buffer's size
      {"ProxyServer", text(4097, 'p')},     // one byte beyond it
      {"KeywordIgnore", text(70000, 'k')},  // far beyond anything typed by hand
      {"ProxyUser", ""},
  };
  for (const Case& c : cases) SetText(kOldProps, c.name, c.value.c_str());
  std::string engines = text(4949, 'A');
  SetNumber(kOldTemplates, "Count", 1);
  SetText((CString(kOldTemplates) + "\\Template0").GetString(), "Name", "Old and long");
  SetText((CString(kOldTemplates) + "\\Template0").GetString(), "Engines", engines.c_str());

  std::vector<MigratedTemplate> got;
  EXPECT_TRUE(MigrateSettings([&](const std::vector<MigratedTemplate>& t) { got = t; }));
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].name, "Old and long");
  // Compared whole but reported by length: a failure should not print thousands of characters.
  auto whole = [](const CString& value, const std::string& expected) {
    // The comparison uses the length, not a terminator, so a value cut short or padded fails.
    return std::string(value.GetString(), value.GetLength()) == expected;
  };
  EXPECT_TRUE(whole(got[0].engines, engines)) << got[0].engines.GetLength() << " characters";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CString value;
    // Each name must exist in the new key. That includes the empty ProxyUser, so an old empty
    // value is still copied, as an empty value.
    ASSERT_TRUE(GetText(kPropertiesKey, c.name, value));
    EXPECT_TRUE(whole(value, c.value)) << value.GetLength() << " characters";
  }
  CSearchProperties p;
  p.Load();
  // Load reads the long header whole as well, not only the raw store.
  EXPECT_EQ(p.m_strHeaderText.GetLength(), 5200);
}

TEST_F(MigrationTest, OldTemplatesGoIntoTheTemplatesFile) {
  SetNumber(kOldTemplates, "Count", 1);
  SetText((CString(kOldTemplates) + "\\Template0").GetString(), "Name", "Mine");
  // The engines are separated by a comma and by a line break, with blanks and empty entries; they
  // are saved sorted and trimmed, with the empties dropped, as Alpha, Beta, Gamma.
  SetText((CString(kOldTemplates) + "\\Template0").GetString(), "Engines",
          "Beta, Alpha\r\nGamma,,");
  char temp[MAX_PATH];
  GetTempPathA(sizeof temp, temp);
  std::string path = std::string(temp) + "zbmigrated-templates.dat";
  NQSelectionTemplates templates;
  templates.Add("Existing", {"Delta"});
  // SaveMigratedTemplatesTo turns the collection and the path into a sink. The existing template
  // Delta must survive beside the migrated one.
  EXPECT_TRUE(MigrateSettings(SaveMigratedTemplatesTo(templates, path)));

  NQSelectionTemplates saved;
  ASSERT_TRUE(saved.Load(path));
  // The file reloaded from disk equals the in-memory collection, so the sink both added the
  // template to it and saved it.
  EXPECT_EQ(saved.Templates(), templates.Templates());
  ASSERT_NE(saved.Find("Mine"), nullptr);
  EXPECT_EQ(*saved.Find("Mine"), (NQSelectionTemplates::EngineNames{"Alpha", "Beta", "Gamma"}));
  EXPECT_NE(saved.Find("Existing"), nullptr);
  // Saving may leave a .bak copy next to the file, so both are removed.
  DeleteFileA(path.c_str());
  DeleteFileA((path + ".bak").c_str());
}

TEST_F(MigrationTest, WithoutAnOldRootOnlyTheMarkIsSet) {
  int calls = 0;
  // Without an old root, the call still returns true and sets the mark, but the sink is never
  // called.
  EXPECT_TRUE(MigrateSettings([&](const std::vector<MigratedTemplate>&) { ++calls; }));
  EXPECT_EQ(calls, 0);
  DWORD done = 0;
  ASSERT_TRUE(GetNumber(kProgramKey, "RegCvt", done));
  EXPECT_EQ(done, 1u);
  // Once the mark is set, the call returns false even with a null sink, since nothing is migrated.
  EXPECT_FALSE(MigrateSettings(nullptr));
}
