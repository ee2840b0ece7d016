/*
 * Sets up the update notice. When it opens, it beeps with the question sound, turns the link
 * static into an underlined hyperlink to the maker's what's-new page and sets the title in the
 * style sheet's Title font.
 */
#include "ui/dialogs/InstantUpdateMessage.h"

#include "resources/resource.h"
#include "foundation/core/MakerSite.h"

namespace {
const char* const kWhatsNewPage = ZB_MAKER_SITE "/support/whats-new.php";
}

CInstantUpdateMessage::CInstantUpdateMessage(CWnd* pParent)
    : CDialog(IDD_INSTANT_UPDATE, pParent), m_strLinkURL(kWhatsNewPage) {}

BOOL CInstantUpdateMessage::OnInitDialog() {
  CDialog::OnInitDialog();
  ::MessageBeep(MB_ICONQUESTION);
  m_link.SetURL(m_strLinkURL);
  m_link.SubclassDlgItem(IDC_UPDATE_LINK, this);
  m_link.SetLinkOptions(0, CMyHyperLink::kUnderline | CMyHyperLink::kHoverColour);
  m_styleSheet.ApplyFont("Title", this, IDC_UPDATE_TITLE);
  return TRUE;
}
