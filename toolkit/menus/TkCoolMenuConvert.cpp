// The owner-drawn menus' item records: converting a popup's items to owner-drawn ones and back,
// the records' life, and the mnemonic lookup the system leaves to owner-drawn items.
#include <algorithm>
#include <cctype>

#include "toolkit/core/ToolkitData.h"
#include "toolkit/menus/TkCoolMenu.h"
#include "toolkit/menus/TkMenuMnemonics.h"
#include "toolkit/menus/TkMenuShared.h"
#include "toolkit/services/OSVersion.h"

IMPLEMENT_DYNAMIC(CTkCoolMenu, CTkWndHook)

CSize CTkCoolMenu::s_sizeBoxMargin(1, 1);
// Read once when the program's statics are made, so a later change of the system's dialog-frame
// metrics is not seen here.
CSize CTkCoolMenu::s_sizeDlgFrame(::GetSystemMetrics(SM_CXDLGFRAME),
                                  ::GetSystemMetrics(SM_CYDLGFRAME));

namespace {
// Item texts are read into a buffer of this many characters plus a terminator, so a longer text
// comes back cut to fit.
constexpr int kMaxItemText = 256;
}  // namespace

CTkCoolMenu::CTkCoolMenu() {
  const OSVERSIONINFOA* os = GetOSVersionInfo();
  // Keyboard cues (mnemonics underlined only after Alt) exist from Windows 2000 on.
  if (os->dwPlatformId == VER_PLATFORM_WIN32_NT && os->dwMajorVersion >= 5) {
    BOOL cues = FALSE;
    // m_bKeyboardCues keeps its default unless the query succeeds.
    if (::SystemParametersInfoA(SPI_GETKEYBOARDCUES, 0, &cues, 0)) m_bKeyboardCues = cues;
  }
  m_records.reserve(10);
  m_menus.reserve(10);
}

CTkCoolMenu::~CTkCoolMenu() {
  // The timer is killed only while a window still exists to own it.
  if (m_bTimerRunning && m_hWnd) ::KillTimer(m_hWnd, m_nTimerId);
  // ReleaseAll puts every listed menu that still exists back to plain items and frees all records;
  // Reset then drops the image lists and the command-to-image map.
  ReleaseAll();
  Reset();
}

BOOL CTkCoolMenu::IsToolkitTracking() { return TkMenuState().bToolkitTracking; }

// --- records ---

BOOL CTkCoolMenu::ReadItem(HMENU hMenu, int nPos, MENUITEMINFOA& info, CString& text) {
  char buffer[kMaxItemText + 1] = {};
  info = {};
  info.cbSize = sizeof info;
  info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID | MIIM_SUBMENU | MIIM_DATA | MIIM_STRING |
               MIIM_CHECKMARKS;
  info.dwTypeData = buffer;
  info.cch = kMaxItemText;
  if (!::GetMenuItemInfoA(hMenu, static_cast<UINT>(nPos), TRUE, &info)) return FALSE;
  // Separators get an empty text whatever the buffer holds.
  text = (info.fType & MFT_SEPARATOR) ? "" : buffer;
  // The buffer dies with this call, so the pointer is cleared before the caller can keep info or
  // pass it on.
  info.dwTypeData = nullptr;
  return TRUE;
}

// Gives the record held in the item's data, or null when the item can't be read or
// TkMenuItemDataFrom finds none for it.
MenuItemData* CTkCoolMenu::ItemRecord(HMENU hMenu, int nPos) {
  MENUITEMINFOA info = {};
  info.cbSize = sizeof info;
  info.fMask = MIIM_DATA;
  if (!::GetMenuItemInfoA(hMenu, static_cast<UINT>(nPos), TRUE, &info)) return nullptr;
  return TkMenuItemDataFrom(info.dwItemData);
}

MenuItemData* CTkCoolMenu::NewRecord(HMENU hMenu, int nPos, const MENUITEMINFOA& info,
                                     const CString& text) {
  auto* pData = new MenuItemData;
  pData->strText = text;
  pData->hMenu = hMenu;
  pData->hSubMenu = info.hSubMenu;
  pData->nPosition = nPos;
  pData->nCommand = info.wID;
  // -1 when no image was added for the command.
  pData->nImage = LookupImage(pData->nCommand);
  pData->fType = info.fType | MFT_OWNERDRAW;
  pData->fState = info.fState;
  // m_records owns the record from here; ForgetRecord, ReleaseRecordsOf or ReleaseAll delete it.
  m_records.push_back(pData);
  return pData;
}

// The record is deleted even when it isn't in m_records.
void CTkCoolMenu::ForgetRecord(MenuItemData* pData) {
  auto it = std::find(m_records.begin(), m_records.end(), pData);
  if (it != m_records.end()) m_records.erase(it);
  TkDeleteMenuItemData(pData);
}

void CTkCoolMenu::ReleaseRecordsOf(HMENU hMenu) {
  BOOL bMenuAlive = ::IsMenu(hMenu);
  // Walked from the back, so erasing entry i moves none of the entries still to visit.
  for (size_t i = m_records.size(); i-- > 0;) {
    MenuItemData* pData = m_records[i];
    if (pData->hMenu != hMenu) continue;
    // An item taken out as hidden that never came back owns its popup alone now.
    if (pData->bRemoved && pData->hSubMenu && ::IsMenu(pData->hSubMenu) && !bMenuAlive) {
      ::DestroyMenu(pData->hSubMenu);
    }
    // Taken out of the list before it is deleted, so no entry ever points at freed memory.
    m_records.erase(m_records.begin() + static_cast<std::ptrdiff_t>(i));
    TkDeleteMenuItemData(pData);
  }
  // Dropping the menu from m_menus is what ends ReleaseAll's loop over it.
  auto it = std::find(m_menus.begin(), m_menus.end(), hMenu);
  if (it != m_menus.end()) m_menus.erase(it);
}

void CTkCoolMenu::ReleaseAll() {
  // Saved here and put back after the loop, so the shared expanded flag ends as it began.
  BOOL bExpanded = TkMenuState().bExpanded;
  while (!m_menus.empty()) {
    // ConvertMenu inserts at the front, so the most recently converted menu is released first.
    HMENU hMenu = m_menus.front();
    // A destroyed menu is not touched; only its records are freed.
    if (::IsMenu(hMenu)) {
      RestoreHidden(hMenu);
      ConvertMenu(hMenu, FALSE);
    }
    ReleaseRecordsOf(hMenu);
  }
  TkMenuState().bExpanded = bExpanded;
  // Records of popups that were never listed (a chevron added by hand) go too.
  while (!m_records.empty()) {
    MenuItemData* pData = m_records.back();
    m_records.pop_back();
    TkDeleteMenuItemData(pData);
  }
}

// --- conversion ---

void CTkCoolMenu::ConvertMenu(HMENU hMenu, BOOL bToOwnerDraw) {
  if (!hMenu || !::IsMenu(hMenu)) return;
  int count = ::GetMenuItemCount(hMenu);
  for (int pos = 0; pos < count; ++pos) {
    MENUITEMINFOA info;
    CString text;
    if (!ReadItem(hMenu, pos, info, text)) continue;
    MenuItemData* pData = TkMenuItemDataFrom(info.dwItemData);
    // Someone else's item data: that item is theirs to draw.
    if (info.dwItemData && !pData) continue;

    // Only the fields named in fMask are written, so an item that needs nothing keeps an empty
    // mask.
    MENUITEMINFOA change = {};
    change.cbSize = sizeof change;
    if (bToOwnerDraw) {
      if (!(info.fType & MFT_OWNERDRAW)) {
        change.fMask |= MIIM_FTYPE;
        change.fType = info.fType | MFT_OWNERDRAW;
      }
      // Someone gave a converted item a new text since (a command's update handler): the record
      // draws that text from now on.
      if (pData && !(info.fType & MFT_SEPARATOR) && !text.IsEmpty() && text != pData->strText)
        pData->strText = text;
      if (!pData) {
        pData = NewRecord(hMenu, pos, info, text);
        // An item is marked hideable only when its record is made while intelligent menus are on
        // and the toolkit is tracking; an existing record keeps its flags.
        if (IsHideable(pData->nCommand) && m_bIntelligent && IsToolkitTracking()) {
          pData->dwFlags = kTkItemHideable;
        }
        change.fMask |= MIIM_DATA;
        change.dwItemData = reinterpret_cast<ULONG_PTR>(pData);
      }
      // An owner-drawn item that already has its record is left as it is.
      if (change.fMask) ::SetMenuItemInfoA(hMenu, static_cast<UINT>(pos), TRUE, &change);
    } else if (pData) {
      change.fMask = MIIM_DATA;
      change.dwItemData = 0;
      // The record's text is written back as the item's string, since an owner-drawn item is drawn
      // from its record.
      if (info.fType & MFT_OWNERDRAW) {
        change.fMask |= MIIM_FTYPE;
        change.fType = info.fType & ~MFT_OWNERDRAW;
        if (!(info.fType & MFT_SEPARATOR)) {
          change.fMask |= MIIM_STRING;
          change.dwTypeData = const_cast<LPSTR>(pData->strText.GetString());
        }
      }
      ::SetMenuItemInfoA(hMenu, static_cast<UINT>(pos), TRUE, &change);
      // Freed only after the item's data is cleared, so the menu never holds a pointer to a
      // deleted record.
      ForgetRecord(pData);
    }
  }
  if (bToOwnerDraw) {
    // Each converted menu is listed once, newest first.
    if (std::find(m_menus.begin(), m_menus.end(), hMenu) == m_menus.end()) {
      m_menus.insert(m_menus.begin(), hMenu);
    }
  }
}

// The position of the first item with the command, counting from 0, or -1 when none has it.
int CTkCoolMenu::FindItemPos(HMENU hMenu, UINT nCommand) {
  int count = ::GetMenuItemCount(hMenu);
  for (int pos = 0; pos < count; ++pos) {
    if (::GetMenuItemID(hMenu, pos) == nCommand) return pos;
  }
  return -1;
}

BOOL CTkCoolMenu::IsFirstItem(HMENU hMenu, int nPos) {
  // False when item 0 has no toolkit record; otherwise compares the position that record stored
  // when it was made.
  MenuItemData* pFirst = ItemRecord(hMenu, 0);
  return pFirst && pFirst->nPosition == nPos;
}

BOOL CTkCoolMenu::IsLastItem(HMENU hMenu, int nPos, UINT nCommand) {
  // The chevron always counts as last. Example: in five items ending with the chevron, position 4
  // is last by its command and position 3 is not, since a menu ending with a chevron has no other
  // last item.
  if (nCommand == ID_TK_MENU_CHEVRON) return TRUE;
  int count = ::GetMenuItemCount(hMenu);
  if (count <= 0) return FALSE;
  if (::GetMenuItemID(hMenu, count - 1) == ID_TK_MENU_CHEVRON) return FALSE;
  return nPos == count - 1;
}

// --- mnemonics ---

LRESULT CTkCoolMenu::OnMenuChar(UINT nChar, UINT, HMENU hMenu) {
  if (!hMenu || !::IsMenu(hMenu)) return 0;
  // Upper-cased to match TkMnemonicOf, which gives upper-case letters.
  int wanted = std::toupper(static_cast<unsigned char>(nChar));
  std::vector<int> matches;
  int hilite = -1;
  int count = ::GetMenuItemCount(hMenu);
  for (int pos = 0; pos < count; ++pos) {
    MENUITEMINFOA info = {};
    info.cbSize = sizeof info;
    info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_DATA;
    if (!::GetMenuItemInfoA(hMenu, static_cast<UINT>(pos), TRUE, &info)) continue;
    // The highlighted item's position, -1 when none is highlighted.
    if (info.fState & MFS_HILITE) hilite = pos;
    MenuItemData* pData = TkMenuItemDataFrom(info.dwItemData);
    // Only owner-drawn items with a record are looked at; the system finds the mnemonics of plain
    // text items itself.
    if (!pData || !(info.fType & MFT_OWNERDRAW)) continue;
    char key = TkMnemonicOf(pData->strText);
    if (key && static_cast<unsigned char>(key) == wanted) matches.push_back(pos);
  }
  // 0 is MNC_IGNORE in the high word, so the key is dropped.
  if (matches.empty()) return 0;
  // A single match is run at once.
  if (matches.size() == 1) return MAKELRESULT(matches.front(), MNC_EXECUTE);
  // With several matches the first one after the highlighted item is selected, wrapping round to
  // the first. Example: matches at 1, 4 and 6 give 6 with 4 highlighted, 1 with 6 highlighted, and
  // 1 with none highlighted.
  int choice = matches.front();
  for (int pos : matches) {
    if (pos > hilite) {
      choice = pos;
      break;
    }
  }
  return MAKELRESULT(choice, MNC_SELECT);
}
