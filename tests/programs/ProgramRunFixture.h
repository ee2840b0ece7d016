// The fixture of unattended runs of ZBPro.exe against the fake search engine: a fresh folder
// holding a copy of the program, its language module and engine files that name the fake
// engine's port; no banner (nothing but the loopback is contacted) and no tip over the run; quiet
// boxes for the documents a test opens in-process.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/document/ZubrinDoc.h"
#include "engines/db/EngineServices.h"
#include "engines/sets/EngineSet.h"
#include "foundation/net/Socklet.h"
#include "framework/app/MessageBox.h"
#include "tests/fakeengine/EngineFixtures.h"
#include "tests/fakeengine/FakeSearchEngine.h"
#include "tests/programs/ProgramFiles.h"
#include "tests/support/TempFolder.h"

namespace zbtest {

constexpr char kRunSite[] = "http://www.zb-testsite.com/";
constexpr char kRunTerm[] = "blue widgets";
constexpr char kRunProperties[] = "Software\\Orvandel Labs, Inc.\\ZBPro\\Properties";

class ProgramRunFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(SockletStartup());
    ASSERT_TRUE(fake_.Start());
    DWORD bannersOff = 0, tipsOff = 1;
    RegSetKeyValueA(HKEY_CURRENT_USER, kRunProperties, "BannersOn", REG_DWORD, &bannersOff,
                    sizeof bannersOff);
    RegSetKeyValueA(HKEY_CURRENT_USER, "Software\\Orvandel Labs, Inc.\\ZBPro\\Tip", "StartUp",
                    REG_DWORD, &tipsOff, sizeof tipsOff);
    AfxSetMessageBoxHandler(QuietBox);
    SetEngineMessageBox(QuietEngineBox);
    folder_ = folderHolder_.Path();
    if (folder_.back() == '\\') folder_.pop_back();
    ASSERT_TRUE(CopyFileA((BinFolder() + "ZBPro.exe").c_str(), File("ZBPro.exe").c_str(), FALSE));
    ASSERT_TRUE(
        CopyFileA((BinFolder() + "ZBResENU.dll").c_str(), File("ZBResENU.dll").c_str(), FALSE));
    ASSERT_TRUE(WriteEngineFixtures(folder_, fake_.Port(), nullptr));
    SetEngineDataFolder(folder_.c_str());
  }
  void TearDown() override {
    SetEngineDataFolder("");
    SetEngineMessageBox(nullptr);
    AfxSetMessageBoxHandler(nullptr);
    SockletCleanup();
  }
  std::string File(const std::string& name) const { return folder_ + "\\" + name; }

  // A document of the site with the one search term and only these engines taking part; shape
  // adds what a test needs besides (a profile, automatic submission).
  void MakeDocument(const std::string& path, const std::vector<std::string>& engines,
                    const std::function<void(CZubrinDoc&)>& shape = {}) {
    auto doc = std::make_unique<CZubrinDoc>();
    ASSERT_TRUE(doc->OnNewDocument());
    doc->m_siteUrl = kRunSite;
    doc->m_reportsDir = (folder_ + "\\").c_str();
    doc->m_currentSet = nullptr;
    doc->m_manager.RemoveAll();
    CEngineSet* set = new CEngineSet(&doc->m_database, 1, kRunTerm);
    doc->m_manager.AddSet(set);
    doc->m_currentSet = set;
    for (const auto& entry : set->GetEngines())
      doc->SetEngineEnabledInAllSets(entry.second->m_name, 0);
    for (const std::string& name : engines) doc->SetEngineEnabledInAllSets(name.c_str(), 1);
    if (shape) shape(*doc);
    ASSERT_TRUE(doc->OnSaveDocument(path.c_str()));
  }

  FakeSearchEngine fake_;
  TempFolder folderHolder_;
  std::string folder_;
};

}  // namespace zbtest
