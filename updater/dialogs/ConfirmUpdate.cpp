/*
 * A modal dialog that lists the named files found in the update table, one row each with
 * description, file name and size, and shows the download total beneath. Each row's item data
 * points at its table entry, so a double-click can show that entry's local and remote versions.
 * The total comes from CUpdateWorker::TotalOf and is worded by TotalText. The dialog keeps
 * references to the table and the name list, so both must outlive it, and so must the row
 * pointers.
 */
#include "updater/dialogs/ConfirmUpdate.h"

#include "framework/app/AfxResource.h"
#include "framework/app/WinApp.h"
#include "foundation/os/UrlLink.h"
#include "framework/dialogs/DataExchange.h"
#include "resources/resource.h"
#include "updater/update/UpdateTexts.h"
#include "updater/update/UpdateWorker.h"
#include "foundation/core/MakerSite.h"

namespace {
// Used when the application object is missing or its profile has no "WhatsNew" entry under "Help
// URLs".
const char* const kDefaultWhatsNew = ZB_MAKER_SITE "/zbpro/whatsnew.htm";
}

BEGIN_MESSAGE_MAP(CConfirmUpdate, CDialog)
  ON_NOTIFY(NM_DBLCLK, IDC_CONFIRM_LIST, OnDblclkList)
  ON_BN_CLICKED(IDC_CONFIRM_WHATSNEW, OnWhatsNew)
END_MESSAGE_MAP()

CConfirmUpdate::CConfirmUpdate(const CFileInfoTable& table, const std::vector<std::string>& names,
                               CWnd* pParent)
    : CDialog(IDD_CONFIRM_UPDATE, pParent), m_table(table), m_names(names) {}

// DDX_Text only moves m_total into the control when OnInitDialog calls UpdateData(FALSE) after
// filling it in.
void CConfirmUpdate::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_CONFIRM_LIST, m_list);
  DDX_Text(pDX, IDC_CONFIRM_TOTAL, m_total);
}

// A linear search by exact, case-sensitive name that returns the first match. A null result makes
// OnInitDialog leave that name out of the list.
const CFileInfo* CConfirmUpdate::Find(const std::string& name) const {
  for (const auto& entry : m_table)
    if (entry->m_name == name) return entry.get();
  return nullptr;
}

BOOL CConfirmUpdate::OnInitDialog() {
  CDialog::OnInitDialog();
  RECT client;
  ::GetClientRect(m_list.m_hWnd, &client);
  // The columns take half, a quarter and a quarter of the list's client width; for example, 400
  // pixels gives 200, 100 and 100.
  int w = client.right - client.left;
  m_list.InsertColumn(0, AfxLoadString(IDS_UPDATE_COL_DESC).c_str(), LVCFMT_LEFT, w / 2);
  m_list.InsertColumn(1, AfxLoadString(IDS_UPDATE_COL_FILE).c_str(), LVCFMT_LEFT, w / 4);
  m_list.InsertColumn(2, AfxLoadString(IDS_UPDATE_COL_SIZE).c_str(), LVCFMT_LEFT, w / 4);
  // row advances only when a row is inserted, so names missing from the table leave no gaps.
  int row = 0;
  for (const std::string& name : m_names) {
    const CFileInfo* entry = Find(name);
    if (!entry) continue;
    m_list.InsertItem(row, entry->m_description.c_str());
    m_list.SetItemText(row, 1, entry->m_name.c_str());
    m_list.SetItemText(row, 2, SizeText(*entry).c_str());
    // The stored pointer stays valid only while m_table lives; OnDblclkList reads it back.
    m_list.SetItemData(row, reinterpret_cast<DWORD_PTR>(entry));
    ++row;
  }
  m_total = TotalText(CUpdateWorker::TotalOf(m_table, m_names)).c_str();
  UpdateData(FALSE);
  return TRUE;
}

std::string CConfirmUpdate::SizeText(const CFileInfo& entry) {
  return entry.HasSize() ? FormatThousands(entry.m_size) : AfxLoadString(IDS_UPDATE_SIZE_NOT_GIVEN);
}

// The bytes are those of the files with a size; the files without one are counted after them, so
// that the sum is never taken for the whole download. With no file of a size (a size of 0 is
// none) there are no bytes to name: "0 bytes" would read as an empty download.
std::string CConfirmUpdate::TotalText(const DownloadTotal& total) {
  std::string bytes = FormatThousands(static_cast<int64_t>(total.bytes));
  if (total.unsized == 0) return bytes + " " + AfxLoadString(IDS_UPDATE_BYTES_TOTAL);
  // With some unsized files, a zero byte count picks the texts that name no bytes; for example, 0
  // bytes with 3 unsized files uses IDS_UPDATE_ONLY_UNSIZED with 3.
  if (total.bytes == 0) {
    if (total.unsized == 1) return AfxLoadString(IDS_UPDATE_ONLY_ONE_UNSIZED);
    return FormatText(AfxLoadString(IDS_UPDATE_ONLY_UNSIZED), total.unsized);
  }
  if (total.unsized == 1)
    return FormatText(AfxLoadString(IDS_UPDATE_TOTAL_ONE_UNSIZED), bytes.c_str());
  return FormatText(AfxLoadString(IDS_UPDATE_TOTAL_UNSIZED), bytes.c_str(), total.unsized);
}

std::string CConfirmUpdate::VersionsText(const CFileInfo& entry) {
  return std::string("Local Version: ") + static_cast<LPCSTR>(entry.m_localVersion.Format()) +
         "\nRemote Version: " + static_cast<LPCSTR>(entry.m_remoteVersion.Format());
}

void CConfirmUpdate::OnDblclkList(NMHDR* pNMHDR, LRESULT* pResult) {
  int item = reinterpret_cast<NMITEMACTIVATE*>(pNMHDR)->iItem;
  *pResult = 0;
  // iItem is negative when the double-click lands outside any row.
  if (item < 0) return;
  const CFileInfo* entry = reinterpret_cast<const CFileInfo*>(m_list.GetItemData(item));
  if (entry)
    ::MessageBoxA(m_hWnd, VersionsText(*entry).c_str(),
                  AfxLoadString(IDS_UPDATE_CAPTION).c_str(), MB_OK);
}

void CConfirmUpdate::OnWhatsNew() {
  CWinApp* app = AfxGetApp();
  CString url = app ? app->GetProfileString("Help URLs", "WhatsNew", kDefaultWhatsNew)
                    : CString(kDefaultWhatsNew);
  // The shell first, then the ".htm" association; when neither starts the user is told why.
  CUrlLink::Open(url);
}
