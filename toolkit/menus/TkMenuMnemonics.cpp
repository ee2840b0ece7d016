#include "toolkit/menus/TkMenuMnemonics.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

namespace {

bool IsLetterOrDigit(char c) {
  const unsigned char u = static_cast<unsigned char>(c);
  return u < 0x80 && std::isalnum(u);
}

char Upper(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }

// The position in text of the letter the item gets: a word's first letter that is still free,
// else any free letter or digit; -1 when every one is taken.
int FreeLetterIn(const std::string& text, const bool (&used)[256]) {
  const size_t end = std::min(text.find('\t'), text.size());
  for (int pass = 0; pass < 2; ++pass) {
    for (size_t i = 0; i < end; ++i) {
      if (text[i] == '&') {
        ++i;  // a doubled ampersand: both halves are the one plain character
        continue;
      }
      if (!IsLetterOrDigit(text[i]) || used[static_cast<unsigned char>(Upper(text[i]))]) continue;
      const bool startsWord = i == 0 || !IsLetterOrDigit(text[i - 1]);
      if (pass == 1 || startsWord) return static_cast<int>(i);
    }
  }
  return -1;
}

}  // namespace

char TkMnemonicOf(const CString& text) {
  for (const char* p = text.GetString(); *p && *p != '\t'; ++p) {
    if (*p != '&') continue;
    if (p[1] == '&') {
      ++p;
      continue;
    }
    return p[1] && p[1] != '\t' ? Upper(p[1]) : 0;
  }
  return 0;
}

CString TkMenuTextOfName(const CString& name) {
  CString text = name;
  text.Replace("&", "&&");
  return text;
}

void TkGiveMenuMnemonics(HMENU hMenu) {
  const int count = hMenu ? ::GetMenuItemCount(hMenu) : 0;
  std::vector<std::string> texts(count > 0 ? count : 0);
  std::vector<bool> needs(texts.size(), false);
  bool used[256] = {};
  for (int pos = 0; pos < count; ++pos) {
    char buffer[512] = {};
    MENUITEMINFOA info = {};
    info.cbSize = sizeof info;
    info.fMask = MIIM_FTYPE | MIIM_STRING;
    info.dwTypeData = buffer;
    info.cch = sizeof buffer;
    if (!::GetMenuItemInfoA(hMenu, static_cast<UINT>(pos), TRUE, &info)) continue;
    if (info.fType & (MFT_SEPARATOR | MFT_OWNERDRAW | MFT_BITMAP) || !buffer[0]) continue;
    texts[pos] = buffer;
    if (char letter = TkMnemonicOf(buffer))
      used[static_cast<unsigned char>(letter)] = true;
    else
      needs[pos] = true;
  }
  // In menu order, so that the first of two items with the same initial keeps it.
  for (int pos = 0; pos < count; ++pos) {
    if (!needs[pos]) continue;
    const int at = FreeLetterIn(texts[pos], used);
    if (at < 0) continue;
    used[static_cast<unsigned char>(Upper(texts[pos][at]))] = true;
    std::string marked = texts[pos];
    marked.insert(static_cast<size_t>(at), 1, '&');
    MENUITEMINFOA change = {};
    change.cbSize = sizeof change;
    change.fMask = MIIM_STRING;
    change.dwTypeData = marked.data();
    ::SetMenuItemInfoA(hMenu, static_cast<UINT>(pos), TRUE, &change);
  }
}
