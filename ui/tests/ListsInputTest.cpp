// The engine list, the splitter bar beside it and the toolbar's chevron through the user's own
// input (the system's mouse, each message through the program's PreTranslateMessage route): the
// list stays painted while the bar is dragged; its columns come back as wide as they were when
// switched off and on again, also after a restart; an engine never checked shows the same in
// the list as in the reports, and one whose query failed shows no rise or fall; a box turned by the space bar or a click changes its own row's
// engine, selected or not; and the chevron's second click closes its popup.
#include <gtest/gtest.h>
#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/services/AppServices.h"
#include "app/settings/SearchProperties.h"
#include "engines/db/EngineServices.h"
#include "engines/db/SearchEngine.h"
#include "reports/commands/ReportCommands.h"
#include "resources/resource.h"
#include "tests/support/RealInput.h"
#include "toolkit/bars/TkExpButton.h"
#include "toolkit/bars/TkExpMenuWnd.h"
#include "toolkit/menus/TkMenuItemData.h"
#include "toolkit/menubar/TkMenuBar.h"
#include "ui/MainFrame.h"
#include "ui/tests/ProgramWindow.h"
#include "ui/views/SearchEngineView.h"

namespace {

using Col = CSearchEngineView;

// What the screen shows in a rectangle of it, row by row.
std::vector<COLORREF> ScreenPixels(const RECT& area) {
  const int cx = area.right - area.left, cy = area.bottom - area.top;
  std::vector<COLORREF> pixels;
  if (cx <= 0 || cy <= 0) return pixels;
  HDC screen = ::GetDC(nullptr);
  HDC memory = ::CreateCompatibleDC(screen);
  HBITMAP bitmap = ::CreateCompatibleBitmap(screen, cx, cy);
  HGDIOBJ old = ::SelectObject(memory, bitmap);
  ::BitBlt(memory, 0, 0, cx, cy, screen, area.left, area.top, SRCCOPY);
  ::SelectObject(memory, old);
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = cx;
  info.bmiHeader.biHeight = -cy;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  pixels.resize(static_cast<size_t>(cx) * cy);
  ::GetDIBits(memory, bitmap, 0, cy, pixels.data(), &info, DIB_RGB_COLORS);
  ::DeleteObject(bitmap);
  ::DeleteDC(memory);
  ::ReleaseDC(nullptr, screen);
  return pixels;
}

// A visible window of this process that holds a visible control of the id (a dialog, or a sheet
// through its page), and that control; null when none shows.
HWND ShownControl(int id) {
  struct Search {
    int id;
    HWND found;
  } search = {id, nullptr};
  ::EnumWindows(
      [](HWND top, LPARAM param) -> BOOL {
        auto* s = reinterpret_cast<Search*>(param);
        DWORD pid = 0;
        ::GetWindowThreadProcessId(top, &pid);
        if (pid != ::GetCurrentProcessId() || !::IsWindowVisible(top)) return TRUE;
        ::EnumChildWindows(
            top,
            [](HWND child, LPARAM inner) -> BOOL {
              auto* s = reinterpret_cast<Search*>(inner);
              if (::GetDlgCtrlID(child) != s->id || !::IsWindowVisible(child)) return TRUE;
              s->found = child;
              return FALSE;
            },
            param);
        return s->found ? FALSE : TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// Waits (on a helper thread) until the condition holds, for up to two seconds.
bool WaitFor(const std::function<bool()>& done) {
  for (int i = 0; i < 200; ++i) {
    if (done()) return true;
    ::Sleep(10);
  }
  return false;
}

POINT CentreOnScreen(HWND wnd, RECT client) {
  POINT at = {(client.left + client.right) / 2, (client.top + client.bottom) / 2};
  ::ClientToScreen(wnd, &at);
  return at;
}

// The popup of hidden buttons that shows, or null.
HWND ShownChevronPopup() {
  HWND found = nullptr;
  for (HWND w = ::GetWindow(::GetDesktopWindow(), GW_CHILD); w; w = ::GetWindow(w, GW_HWNDNEXT)) {
    CWnd* object = CWnd::FromHandlePermanent(w);
    if (object && object->IsKindOf(RUNTIME_CLASS(CTkExpMenuWnd)) && ::IsWindowVisible(w)) found = w;
  }
  return found;
}

std::string g_report;
bool KeepReportPath(const char* path) {
  g_report = path;
  return true;
}

class ListsInputTest : public uitest::ProgramWindowTest {
 protected:
  void SetUp() override {
    // The columns as they start, whatever an earlier window of the tests stored.
    GetSearchProperties().m_strColWidths = CSearchProperties::kDefaultColWidths;
    Open();
  }
  void TearDown() override {
    Close();
    zbtest::MouseMoveTo({5, 5});
    zbtest::PumpFor(50);
  }
  void Open() {
    GetSearchProperties().m_nBannersOn = 0;
    GetSearchProperties().m_nKeywordAlert = 0;
    OpenWith("[Alpha]\nenabled=1\n\n[Beta]\nenabled=1\n\n[Gamma]\nenabled=1\n\n",
             {"alpha term", "beta term"});
    if (HasFatalFailure()) return;
    Doc()->SetModifiedFlag(FALSE);
    Activate();
  }
  // Closes the window as the program's end does (the list stores its widths as it goes).
  void Close() {
    if (::IsWindow(hFrame_)) {
      if (CZubrinDoc* doc = Doc()) doc->SetModifiedFlag(FALSE);
      ::DestroyWindow(hFrame_);
    }
    app_.reset();
    frame_ = nullptr;
    hFrame_ = nullptr;
    zbtest::PumpFor(50);
  }

  int Row(const char* engine) {
    LVFINDINFOA find = {};
    find.flags = LVFI_STRING;
    find.psz = engine;
    return static_cast<int>(::SendMessageA(Engines(), LVM_FINDITEMA, static_cast<WPARAM>(-1),
                                           reinterpret_cast<LPARAM>(&find)));
  }
  std::string Cell(const char* engine, int column) {
    char text[256] = {};
    LVITEMA item = {};
    item.iSubItem = column;
    item.pszText = text;
    item.cchTextMax = sizeof text;
    ::SendMessageA(Engines(), LVM_GETITEMTEXTA, Row(engine), reinterpret_cast<LPARAM>(&item));
    return text;
  }
  std::vector<std::string> Names() {
    std::vector<std::string> names;
    const int rows = static_cast<int>(::SendMessageA(Engines(), LVM_GETITEMCOUNT, 0, 0));
    for (int row = 0; row < rows; ++row) {
      char text[128] = {};
      LVITEMA item = {};
      item.pszText = text;
      item.cchTextMax = sizeof text;
      ::SendMessageA(Engines(), LVM_GETITEMTEXTA, row, reinterpret_cast<LPARAM>(&item));
      names.push_back(text);
    }
    return names;
  }
  // A real click on the row's check box.
  void ClickCheckBox(const char* engine) {
    RECT bounds = {LVIR_BOUNDS, 0, 0, 0};
    ::SendMessageA(Engines(), LVM_GETITEMRECT, Row(engine), reinterpret_cast<LPARAM>(&bounds));
    POINT at = {bounds.left + 8, (bounds.top + bounds.bottom) / 2};
    ::ClientToScreen(Engines(), &at);
    zbtest::MouseClickAt(at);
    PumpFor(200);
  }
  // A real click on a column's header cell.
  void ClickHeading(int column) {
    RECT cell = {};
    ::SendMessageA(Header(), HDM_GETITEMRECT, column, reinterpret_cast<LPARAM>(&cell));
    zbtest::MouseClickAt(CentreOnScreen(Header(), cell));
    PumpFor(200);
  }
  HWND Header() { return reinterpret_cast<HWND>(::SendMessageA(Engines(), LVM_GETHEADER, 0, 0)); }
  int ColumnWidth(int column) {
    return static_cast<int>(::SendMessageA(Engines(), LVM_GETCOLUMNWIDTH, column, 0));
  }
  // The engine column on the screen, its header cell included.
  RECT EngineColumnOnScreen() {
    RECT header = {}, list = {};
    ::GetWindowRect(Header(), &header);
    ::GetClientRect(Engines(), &list);
    ::MapWindowPoints(Engines(), nullptr, reinterpret_cast<POINT*>(&list), 2);
    return {header.left, header.top, header.left + ColumnWidth(0), list.bottom};
  }

  // Presses the left button at the point, moves by dx in ten steps and lets go there.
  void Drag(POINT from, int dx, const std::function<void(int step)>& during = nullptr) {
    zbtest::MouseButtonAt(from, true);
    PumpFor(50);
    for (int step = 1; step <= 10; ++step) {
      zbtest::MouseMoveTo({from.x + dx * step / 10, from.y});
      PumpFor(30);
      if (during) during(step);
    }
    zbtest::MouseButtonAt({from.x + dx, from.y}, false);
    PumpFor(300);
  }
  // The bar between the search terms and the engine list, dragged right by dx.
  void DragSplitter(int dx, const std::function<void(int step)>& during = nullptr) {
    RECT terms = {}, engines = {};
    ::GetWindowRect(Terms(), &terms);
    ::GetWindowRect(Engines(), &engines);
    Drag({(terms.right + engines.left) / 2, (engines.top + engines.bottom) / 2}, dx, during);
  }
  // A column's right divider in the list's header, dragged by dx.
  void DragDivider(int column, int dx) {
    RECT cell = {};
    ::SendMessageA(Header(), HDM_GETITEMRECT, column, reinterpret_cast<LPARAM>(&cell));
    POINT at = {cell.right - 1, (cell.top + cell.bottom) / 2};
    ::ClientToScreen(Header(), &at);
    Drag(at, dx);
  }

  // The column's entry on the options' column page, clicked on, as the user switches a column
  // on or off: Tools, Engine Options..., the entry's box, OK. The menu and the sheet hold this
  // thread in their loops; the hand that clicks is another thread.
  void SwitchColumnInTheOptions(const char* column) {
    HMENU menu = frame_->GetMenu()->m_hMenu;
    int tools = -1;
    for (int i = 0; i < ::GetMenuItemCount(menu); ++i)
      if (TkGetMenuItemText(menu, i, MF_BYPOSITION) == "&Tools") tools = i;
    ASSERT_GE(tools, 0);
    HWND bar = frame_->GetMenuBar()->m_hWnd;
    RECT item = {};
    ::SendMessageA(bar, TB_GETITEMRECT, tools, reinterpret_cast<LPARAM>(&item));
    const POINT toolsAt = CentreOnScreen(bar, item);
    std::atomic<bool> done{false};
    std::string failed;
    std::thread hand([&] {
      zbtest::MouseClickAt(toolsAt);
      HWND shown = nullptr;
      if (!WaitFor([&] { return (shown = zbtest::ShownPopupMenu()) != nullptr; })) {
        failed = "the Tools menu did not open";
      } else {
        HMENU popup = reinterpret_cast<HMENU>(::SendMessageA(shown, MN_GETHMENU, 0, 0));
        RECT entry = {};
        for (int i = 0; i < ::GetMenuItemCount(popup); ++i)
          if (TkGetMenuItemText(popup, i, MF_BYPOSITION).Find("&Engine Options") == 0)
            ::GetMenuItemRect(nullptr, popup, i, &entry);
        zbtest::MouseClickAt({(entry.left + entry.right) / 2, (entry.top + entry.bottom) / 2});
        HWND list = nullptr;
        if (!WaitFor([&] { return (list = ShownControl(IDC_OPT_COLUMN_LIST)) != nullptr; })) {
          failed = "no column page";
          zbtest::PressKey(VK_ESCAPE);
        } else {
          const int index = static_cast<int>(::SendMessageA(
              list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(column)));
          ::SendMessageA(list, LB_SETTOPINDEX, index, 0);
          RECT row = {};
          ::SendMessageA(list, LB_GETITEMRECT, index, reinterpret_cast<LPARAM>(&row));
          POINT box = {row.left + 6, (row.top + row.bottom) / 2};
          ::ClientToScreen(list, &box);
          zbtest::MouseClickAt(box);
          ::Sleep(200);
          HWND ok = ShownControl(IDOK);
          RECT okRect = {};
          ::GetClientRect(ok, &okRect);
          zbtest::MouseClickAt(CentreOnScreen(ok, okRect));
          if (!WaitFor([] { return ShownControl(IDC_OPT_COLUMN_LIST) == nullptr; }))
            failed = "the sheet stayed open";
        }
      }
      done = true;
    });
    Pump([&] { return done.load(); }, 10000);
    hand.join();
    PumpFor(100);
    EXPECT_EQ(failed, "");
  }
};

// Dragging the bar between the two lists: while the mouse moves and after the release, the
// engine list shows its engine column (names, check boxes, the header cell) as a full repaint
// draws it. The list moves right, and the search terms grow into its old place first: the list
// used to take its old pixels along, with the grown pane's background in them, and count them
// as painted.
TEST_F(ListsInputTest, DraggingTheSplitterKeepsTheEngineColumnPainted) {
  RECT engines = {};
  ::GetWindowRect(Engines(), &engines);
  const int leftBefore = engines.left;
  const RECT before = EngineColumnOnScreen();
  const std::vector<COLORREF> still = ScreenPixels(before);
  DragSplitter(60, [&](int step) {
    if (step != 5) return;
    // Half-way the outline lies 30 pixels into the list: right of it nothing changed.
    RECT right = before;
    right.left = before.left + 30 + 8;
    const int cx = before.right - before.left, skip = right.left - before.left;
    std::vector<COLORREF> then;
    for (int y = 0; y < before.bottom - before.top; ++y)
      then.insert(then.end(), still.begin() + y * cx + skip, still.begin() + (y + 1) * cx);
    EXPECT_EQ(ScreenPixels(right), then) << "the engine column changed during the drag";
  });
  ::GetWindowRect(Engines(), &engines);
  ASSERT_GT(engines.left, leftBefore + 40) << "the bar did not move";
  const RECT column = EngineColumnOnScreen();
  const std::vector<COLORREF> shown = ScreenPixels(column);
  ::RedrawWindow(Engines(), nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  PumpFor(100);
  EXPECT_EQ(shown, ScreenPixels(column)) << "the engine column is not painted after the drag";
}

// A column the user widened, switched off in the options and on again, comes back as wide as
// it was; while it is off, the list's resizing leaves it off. The status column, last in the
// list, also takes the room the others leave, but never less than its own width: it used to
// come back with only that room ("Found i...").
TEST_F(ListsInputTest, AColumnSwitchedOffAndOnComesBackAsWideAsItWas) {
  // Wide enough for the status column to have room beyond the others.
  frame_->SetWindowPos(nullptr, 0, 0, 1150, 650, SWP_NOZORDER | SWP_NOMOVE);
  PumpFor(200);
  struct Case {
    const char* name;
    int column;
  };
  const Case cases[] = {{"Status", Col::kColStatus},
                        {"Rank", Col::kColRank},
                        {"Country", Col::kColCountry}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DragDivider(c.column, 30);
    const int widened = ColumnWidth(c.column);
    ASSERT_GT(widened, 30);
    SwitchColumnInTheOptions(c.name);
    EXPECT_EQ(ColumnWidth(c.column), 0) << "not switched off";
    DragSplitter(-40);
    EXPECT_EQ(ColumnWidth(c.column), 0) << "back by itself when the list was resized";
    SwitchColumnInTheOptions(c.name);
    EXPECT_EQ(ColumnWidth(c.column), widened);
    DragSplitter(40);
    EXPECT_EQ(ColumnWidth(c.column), widened) << "after the list was resized";
  }
}

// The widths live on across a restart: a widened column keeps its width, a column switched off
// stays off, and switched on again it comes back as wide as it starts.
TEST_F(ListsInputTest, ColumnWidthsAndColumnsSwitchedOffOutliveARestart) {
  GetSearchProperties().m_nColAutoSave = 1;
  const int statusStart = ColumnWidth(Col::kColStatus);
  DragDivider(Col::kColRank, 30);
  const int rank = ColumnWidth(Col::kColRank);
  SwitchColumnInTheOptions("Status");
  ASSERT_EQ(ColumnWidth(Col::kColStatus), 0);
  Close();
  GetSearchProperties().Load();
  Open();
  ASSERT_NE(frame_, nullptr);
  EXPECT_EQ(ColumnWidth(Col::kColRank), rank);
  EXPECT_EQ(ColumnWidth(Col::kColStatus), 0);
  SwitchColumnInTheOptions("Status");
  EXPECT_EQ(ColumnWidth(Col::kColStatus), statusStart);
}

// An engine never checked for the term shows no figures, says "Not checked yet" as the reports
// do, and shows no previous rank, as no engine without one does; ticked or not, and also after
// its box is clicked. Engines that were checked keep their figures: 0 where the site was not
// found, and a previous rank where a check before found it (0: it did not). The rank column
// keeps the engines never checked together, after those that did not find the site.
TEST_F(ListsInputTest, AnEngineNeverCheckedShowsOneTruthInTheListAndTheReports) {
  Close();
  OpenWith("[Alpha]\nenabled=1\n\n[Beta]\nenabled=1\n\n[Epsilon]\nenabled=1\n\n"
           "[Gamma]\nenabled=1\n\n[Delta]\nenabled=1\n\n",
           {"alpha term"});
  ASSERT_FALSE(HasFatalFailure());
  Activate();
  CZubrinDoc* doc = Doc();
  doc->m_siteUrl = "www.zb-testsite.com";
  auto checked = [doc](const char* name, int results, int siteAt, int previous) {
    CSearchEngine* engine = doc->m_currentSet->FindEngine(name);
    ASSERT_NE(engine, nullptr) << name;
    for (int i = 0; i < results; ++i) {
      CSearchResult result;
      result.m_index = i;
      result.m_page = i / 10;
      result.m_position = i % 10;
      result.m_text = i == siteAt ? "www.zb-testsite.com/ The site" : "www.other.example/ Another";
      result.m_matched = i == siteAt ? 1 : 0;  // as the check flagged it
      engine->AddResult(result);
    }
    engine->m_maxResults = 30;
    engine->m_previousRank = previous;
  };
  checked("Alpha", 20, 12, 15);  // found on page 2 at 3, up from 15
  checked("Beta", 20, -1, 0);    // not found, as the check before did not
  checked("Epsilon", 20, -1, -1);  // not found at its first check
  // Never checked, Delta unticked: a record may well carry a previous rank of 0 all the same.
  for (const char* name : {"Gamma", "Delta"}) {
    CSearchEngine* engine = doc->m_currentSet->FindEngine(name);
    ASSERT_NE(engine, nullptr) << name;
    engine->m_previousRank = 0;
  }
  doc->SetEngineEnabledInAllSets("Delta", 0);
  const std::string path = folder_.File("ranks.zbp");
  ASSERT_TRUE(doc->OnSaveDocument(path.c_str()));
  doc->SetModifiedFlag(FALSE);
  ASSERT_NE(app_->OpenDocumentFile(path.c_str()), nullptr);
  PumpFor(200);

  const std::string notChecked = LoadResString(IDS_ENGINE_NOT_CHECKED).GetString();
  struct Case {
    const char* engine;
    const char* previous;
    const char* rank;
    const char* page;
    const char* position;
    bool neverChecked;
  };
  const Case cases[] = {
      {"Alpha", "15", "13 (+2)", "2", "3", false},
      {"Beta", "0", "0", "0", "0", false},
      {"Epsilon", "", "0", "0", "0", false},
      {"Gamma", "", "", "", "", true},
      {"Delta", "", "", "", "", true},
  };
  auto expectRows = [&](const char* when) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.engine) + ", " + when);
      EXPECT_EQ(Cell(c.engine, Col::kColPrevious), c.previous);
      EXPECT_EQ(Cell(c.engine, Col::kColRank), c.rank);
      EXPECT_EQ(Cell(c.engine, Col::kColPage), c.page);
      EXPECT_EQ(Cell(c.engine, Col::kColPosition), c.position);
      if (c.neverChecked)
        EXPECT_EQ(Cell(c.engine, Col::kColStatus), notChecked);
      else
        EXPECT_NE(Cell(c.engine, Col::kColStatus), notChecked);
    }
  };
  expectRows("as opened");
  // Delta ticked and Gamma unticked by a click on their boxes: nothing was checked by that.
  ClickCheckBox("Delta");
  ClickCheckBox("Gamma");
  ASSERT_TRUE(doc->m_currentSet->FindEngine("Delta")->m_enabled);
  ASSERT_FALSE(doc->m_currentSet->FindEngine("Gamma")->m_enabled);
  expectRows("after their boxes were clicked");

  // The rank column, descending then ascending: the engines never checked keep together, on
  // the side of those that did not find the site.
  ClickHeading(Col::kColRank);
  PumpFor(::GetDoubleClickTime());  // two clicks, not a double click
  ClickHeading(Col::kColRank);
  const std::vector<std::string> ascending = Names();
  ASSERT_EQ(ascending.size(), 5u);
  EXPECT_EQ(ascending[0], "Alpha");
  for (const std::string& name : {ascending[1], ascending[2]})
    EXPECT_TRUE(name == "Beta" || name == "Epsilon") << name << " among the engines not found";
  for (const std::string& name : {ascending[3], ascending[4]})
    EXPECT_TRUE(name == "Gamma" || name == "Delta") << name << " among the engines never checked";

  // The summary report has a row for every ticked engine, in either order of the list: the
  // never-checked ones last (as now) and first. Delta says that it was not checked.
  doc->m_reportsDir = folder_.Path().c_str();
  SetReportOpener(KeepReportPath);
  // The reports' texts come from the language module, as the program's start sets it.
  SetReportResourceModule(AfxGetResourceHandle());
  struct Order {
    const char* name;
    bool clickHeading;  // sort the rank column the other way first
  };
  const Order orders[] = {{"never-checked last", false}, {"never-checked first", true}};
  for (const Order& order : orders) {
    SCOPED_TRACE(order.name);
    if (order.clickHeading) {
      PumpFor(::GetDoubleClickTime());
      ClickHeading(Col::kColRank);  // descending again
      const std::vector<std::string> descending = Names();
      ASSERT_FALSE(descending.empty());
      EXPECT_TRUE(descending[0] == "Gamma" || descending[0] == "Delta") << descending[0];
    }
    g_report.clear();
    ::SendMessageA(hFrame_, WM_COMMAND, ID_VIEW_SUMMARY, 0);
    PumpFor(200);
    ASSERT_FALSE(g_report.empty()) << "no summary report";
    std::ifstream file(g_report);
    std::stringstream text;
    text << file.rdbuf();
    const std::string page = text.str();
    std::map<std::string, std::string> rows;  // engine -> its row
    for (size_t at = page.find("<TR"); at != std::string::npos; at = page.find("<TR", at + 1)) {
      const std::string row = page.substr(at, page.find("</TR>", at) - at);
      for (const char* name : {"Alpha", "Beta", "Gamma", "Delta", "Epsilon"})
        if (row.find(std::string(">") + name + "<") != std::string::npos) rows[name] += row;
    }
    for (const char* name : {"Alpha", "Beta", "Epsilon", "Delta"})
      EXPECT_EQ(rows.count(name), 1u) << name << " has no row in\n" << page;
    EXPECT_EQ(rows.count("Gamma"), 0u) << "Gamma is not ticked";
    EXPECT_NE(rows["Delta"].find(notChecked), std::string::npos) << rows["Delta"];
    EXPECT_EQ(rows["Beta"].find(notChecked), std::string::npos) << rows["Beta"];
  }
  SetReportResourceModule(nullptr);
  SetReportOpener(nullptr);
}

// An engine whose query in the last run failed shows no rise or fall in its rank cell: not
// checked this time (the results kept from before), or ended early before the site's page. One
// that ended early after the site's page, and one answered, show theirs. The rows are shown
// anew as a click on the engine's box shows them.
TEST_F(ListsInputTest, AFailedQueryShowsNoRiseOrFall) {
  Close();
  OpenWith("[Alpha]\nenabled=1\n\n[Beta]\nenabled=1\n\n[Gamma]\nenabled=1\n\n"
           "[Delta]\nenabled=1\n\n",
           {"alpha term"});
  ASSERT_FALSE(HasFatalFailure());
  Activate();
  CZubrinDoc* doc = Doc();
  doc->m_siteUrl = "www.zb-testsite.com";
  struct Case {
    const char* engine;
    int siteAt;  // -1: not among the results
    int previous;
    const char* failure;
    bool endedEarly;
    const char* rank;  // what the rank cell shows
  };
  const Case cases[] = {
      {"Alpha", 12, 15, "Connection refused", false, "13"},
      {"Beta", -1, 5, "Timed out", true, "0"},
      {"Gamma", 2, 8, "The connection was cut", true, "3 (+5)"},
      {"Delta", -1, 5, "", false, "0 (-5)"},
  };
  for (const Case& c : cases) {
    CSearchEngine* engine = doc->m_currentSet->FindEngine(c.engine);
    ASSERT_NE(engine, nullptr) << c.engine;
    for (int i = 0; i < 20; ++i) {
      CSearchResult result;
      result.m_index = i;
      result.m_page = i / 10;
      result.m_position = i % 10;
      result.m_text = i == c.siteAt ? "www.zb-testsite.com/ The site" : "www.other.example/ Another";
      result.m_matched = i == c.siteAt ? 1 : 0;
      engine->AddResult(result);
    }
    engine->m_maxResults = 30;
    engine->m_previousRank = c.previous;
    // What the run leaves on the engine; it is not stored with the document.
    engine->m_queryFailure = c.failure;
    engine->m_queryEndedEarly = c.endedEarly;
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.engine);
    ClickCheckBox(c.engine);
    PumpFor(::GetDoubleClickTime());  // two clicks, not a double click
    ClickCheckBox(c.engine);
    ASSERT_TRUE(doc->m_currentSet->FindEngine(c.engine)->m_enabled);
    EXPECT_EQ(Cell(c.engine, Col::kColRank), c.rank);
  }
}

// In a narrow window the main toolbar's last buttons go behind its chevron. A click on the
// chevron opens their popup, a second click closes it and does not open it again at once, and a
// third opens it again. Without a window manager the press reaches the program first and takes
// the activation from the popup on its way; a window manager gives the activation to the main
// window first, so the popup has closed and said so before the press comes.
TEST_F(ListsInputTest, TheChevronsSecondClickClosesItsPopup) {
  frame_->SetWindowPos(nullptr, 0, 0, 350, 400, SWP_NOZORDER | SWP_NOMOVE);
  frame_->RecalcLayout();
  PumpFor(200);
  CTkExpButton* chevron = frame_->GetMainToolBar()->GetChevron();
  ASSERT_NE(chevron, nullptr);
  ASSERT_TRUE(chevron->IsWindowVisible());
  const POINT at = zbtest::CentreOf(chevron->m_hWnd);
  for (bool windowManager : {false, true}) {
    SCOPED_TRACE(windowManager ? "the activation moves before the press"
                               : "the press comes first");
    for (int round = 0; round < 2; ++round) {
      SCOPED_TRACE(round == 0 ? "first time" : "again");
      zbtest::MouseClickAt(at);
      ASSERT_TRUE(Pump([] { return ShownChevronPopup() != nullptr; })) << "the click opened nothing";
      HWND popup = ShownChevronPopup();
      PumpFor(200);
      if (windowManager) {
        zbtest::MouseButtonAt(at, true);
        ::SetActiveWindow(hFrame_);
        zbtest::MouseButtonAt(at, false);
      } else {
        zbtest::MouseClickAt(at);
      }
      EXPECT_TRUE(Pump([popup] { return !::IsWindow(popup); }, 2000)) << "the second click left it open";
      PumpFor(400);
      EXPECT_EQ(ShownChevronPopup(), nullptr) << "the second click opened it again";
      EXPECT_FALSE(chevron->IsPopupOpen());
      // Past the double-click time: the next click is a click of its own.
      PumpFor(::GetDoubleClickTime());
    }
  }
}

// The row whose box turns is the row whose engine changes: the space bar turns the focused row,
// which Ctrl and the arrows move without the selection; a click turns the box clicked. A row
// outside the selection changes alone; the focused row of a selection takes the selection along.
// The box, the row's grey, the engine, the Active counter and the Summary agree after each.
TEST_F(ListsInputTest, TheRowWhoseBoxTurnedIsTheOneThatChanges) {
  Close();
  OpenWith("[Alpha]\nenabled=1\n\n[Beta]\nenabled=1\n\n[Gamma]\nenabled=1\n\n"
           "[Delta]\nenabled=1\n\n",
           {"alpha term"});
  ASSERT_FALSE(HasFatalFailure());
  Activate();
  CZubrinDoc* doc = Doc();
  const std::vector<std::string> rows = Names();
  ASSERT_EQ(rows.size(), 4u);
  auto press = [this](WORD key, bool shift, bool control) {
    zbtest::PressKey(key, shift, control);
    PumpFor(200);
  };
  struct Case {
    const char* what;
    std::function<void()> act;  // after a click on the first row, which selects it alone
    std::vector<size_t> changed;
  };
  const Case cases[] = {
      {"Ctrl+End, then Space", [&] { press(VK_END, false, true); press(VK_SPACE, false, false); },
       {3}},
      {"a selection of two, Ctrl+Down to the third row, Space",
       [&] {
         press(VK_DOWN, true, false);
         press(VK_DOWN, false, true);
         press(VK_SPACE, false, false);
       },
       {2}},
      {"a click on the box of the last row", [&] { ClickCheckBox(rows[3].c_str()); }, {3}},
      {"all rows selected, Space on the last", [&] { press(VK_END, true, false); press(VK_SPACE, false, false); },
       {0, 1, 2, 3}},
  };
  doc->m_reportsDir = folder_.Path().c_str();
  SetReportOpener(KeepReportPath);
  SetReportResourceModule(AfxGetResourceHandle());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ::SendMessageA(hFrame_, WM_COMMAND, ID_ENGINE_ALL, 0);
    PumpFor(100);
    ClickInto(Engines());
    ASSERT_FALSE(HasFatalFailure());
    c.act();
    int active = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
      SCOPED_TRACE(rows[i]);
      const bool ticked = std::find(c.changed.begin(), c.changed.end(), i) == c.changed.end();
      active += ticked ? 1 : 0;
      const int row = Row(rows[i].c_str());
      const LRESULT box = ::SendMessageA(Engines(), LVM_GETITEMSTATE, row, LVIS_STATEIMAGEMASK);
      EXPECT_EQ(box >> 12, ticked ? 2 : 1) << "the box";
      LVITEMA item = {};
      item.mask = LVIF_PARAM;
      item.iItem = row;
      ::SendMessageA(Engines(), LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item));
      EXPECT_EQ(item.lParam, ticked ? kRowNormal : kRowDisabled) << "the row's colours";
      EXPECT_EQ(doc->m_currentSet->FindEngine(rows[i].c_str())->m_enabled, ticked ? 1 : 0);
    }
    // The status bar takes its counters in the program's idle time.
    ::SendMessageA(hFrame_, WM_IDLEUPDATECMDUI, TRUE, 0);
    frame_->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
    char pane[64] = {};
    frame_->GetStatusBar()->SendMessage(SB_GETTEXTA, 2, reinterpret_cast<LPARAM>(pane));
    EXPECT_EQ(std::string(pane), "Active: " + std::to_string(active));
    g_report.clear();
    ::SendMessageA(hFrame_, WM_COMMAND, ID_VIEW_SUMMARY, 0);
    PumpFor(200);
    std::ifstream file(g_report);
    std::stringstream text;
    text << file.rdbuf();
    for (size_t i = 0; i < rows.size(); ++i) {
      const bool ticked = std::find(c.changed.begin(), c.changed.end(), i) == c.changed.end();
      EXPECT_EQ(text.str().find(">" + rows[i] + "<") != std::string::npos, ticked)
          << rows[i] << " in the Summary";
    }
  }
  SetReportResourceModule(nullptr);
  SetReportOpener(nullptr);
}

}  // namespace
