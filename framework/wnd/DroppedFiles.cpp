#include "framework/wnd/DroppedFiles.h"

#include <shlobj.h>

#include <cstring>
#include <string>

namespace {

// The locked block of a drop, unlocked when it goes.
class LockedDrop {
 public:
  explicit LockedDrop(HDROP hDrop)
      : m_memory(reinterpret_cast<HGLOBAL>(hDrop)),
        m_bytes(m_memory ? static_cast<const BYTE*>(::GlobalLock(m_memory)) : nullptr),
        m_size(m_bytes ? ::GlobalSize(m_memory) : 0) {}
  ~LockedDrop() {
    if (m_bytes) ::GlobalUnlock(m_memory);
  }
  LockedDrop(const LockedDrop&) = delete;
  LockedDrop& operator=(const LockedDrop&) = delete;
  const BYTE* Bytes() const { return m_bytes; }
  size_t Size() const { return m_size; }

 private:
  HGLOBAL m_memory;
  const BYTE* m_bytes;
  size_t m_size;
};

// Each name of a list of narrow names, each ended by a zero, the list by an empty name.
size_t VisitNarrow(const BYTE* at, const BYTE* end,
                   const std::function<bool(const CString&)>& visit) {
  size_t count = 0;
  while (at < end && *at) {
    const void* zero = std::memchr(at, 0, static_cast<size_t>(end - at));
    if (!zero) break;  // cut off by the end of the block
    const BYTE* stop = static_cast<const BYTE*>(zero);
    CString name(reinterpret_cast<const char*>(at), static_cast<int>(stop - at));
    ++count;
    if (!visit(name)) break;
    at = stop + 1;
  }
  return count;
}

// The same with wide characters, which need not be aligned in the block.
size_t VisitWide(const BYTE* at, const BYTE* end,
                 const std::function<bool(const CString&)>& visit) {
  size_t count = 0;
  std::wstring wide;
  for (;;) {
    wide.clear();
    bool ended = false;
    while (end - at >= 2) {
      wchar_t ch;
      std::memcpy(&ch, at, sizeof ch);
      at += 2;
      if (ch == 0) {
        ended = true;
        break;
      }
      wide += ch;
    }
    if (!ended || wide.empty()) break;
    ++count;
    if (!visit(AfxNarrow(wide.data(), static_cast<int>(wide.size())))) break;
  }
  return count;
}

}  // namespace

size_t AfxForEachDroppedFile(HDROP hDrop, const std::function<bool(const CString& name)>& visit) {
  LockedDrop drop(hDrop);
  if (!drop.Bytes() || drop.Size() < sizeof(DROPFILES)) return 0;
  DROPFILES header;
  std::memcpy(&header, drop.Bytes(), sizeof header);
  if (header.pFiles < sizeof(DROPFILES) || header.pFiles >= drop.Size()) return 0;
  const BYTE* first = drop.Bytes() + header.pFiles;
  const BYTE* end = drop.Bytes() + drop.Size();
  return header.fWide ? VisitWide(first, end, visit) : VisitNarrow(first, end, visit);
}
