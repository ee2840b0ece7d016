// New search terms: trimmed, skipped when they are no term or one already there, and added only
// within the bounds every save keeps, with one box for what was left out.
#include "app/document/TermIntake.h"

#include <memory>
#include <vector>

#include "app/services/AppServices.h"
#include "engines/sets/EngineSet.h"
#include "engines/sets/RankMatcher.h"
#include "framework/app/MessageBox.h"
#include "resources/resource.h"

namespace {

// A refused term is named in the box by its start: a term may be a thousand characters long.
const int kNamedLength = 60;

CString Filled(UINT messageId, const CString& first, const CString& second) {
  CString text = LoadResString(messageId);
  // The second first: the first is the user's text, which may hold "%2" itself.
  text.Replace("%2", second);
  text.Replace("%1", first);
  return text;
}

// Both texts are the user's and may hold a "%1" or "%2" of their own: the message's
// placeholders are filled in one walk over it.
CString FilledOnce(UINT messageId, const CString& first, const CString& second) {
  const CString text = LoadResString(messageId);
  CString out;
  for (int i = 0; i < text.GetLength(); ++i) {
    if (text[i] == '%' && i + 1 < text.GetLength() && (text[i + 1] == '1' || text[i + 1] == '2')) {
      out += text[++i] == '1' ? first : second;
      continue;
    }
    out += text[i];
  }
  return out;
}

CString Shown(const CString& term) {
  return term.GetLength() > kNamedLength ? term.Left(kNamedLength) + "..." : term;
}

CString Counted(UINT messageId, int count, int limit = 0) {
  return Filled(messageId, std::to_string(count).c_str(), std::to_string(limit).c_str());
}

}  // namespace

CTermIntake::CTermIntake(CZubrinDoc& doc) : m_doc(doc) {}

CString CTermIntake::Trimmed(const CString& text) {
  CString term = text;
  term.TrimLeft();
  term.TrimRight("\r\n\t");
  return term;
}

// A term already in the list would only be checked twice; the engines do not tell capitals from
// small letters, nor a term from the same with blanks at its ends (a query's words are cut at
// blanks), so neither does this test.
std::string CTermIntake::Key(const CString& term) {
  CString key = term;
  key.Trim();
  key.MakeLower();
  return key.GetString();
}

void CTermIntake::Know() {
  if (!m_known.empty()) return;
  for (POSITION pos = m_doc.m_manager.GetHeadPosition(); pos;)
    m_known.insert(Key(m_doc.m_manager.GetNext(pos)->m_name));
}

// As a save measures the document, taken without making the clones of terms that have not been
// shown yet.
void CTermIntake::Measure() {
  if (m_measured) return;
  m_measured = true;
  m_totals = m_doc.Measure(false);
}

// The save's bounds, said as the command meets them.
CZubrinDoc::Refusal CTermIntake::Refuse(const CEngineSet::Stored& added) {
  Measure();
  CZubrinDoc::Totals grown = m_totals;
  ++grown.sets;
  grown.records += added.records;
  grown.weight += added.weight + m_doc.TermEntriesWeight();
  CZubrinDoc::Refusal refusal = m_doc.Refuse(grown);
  static const struct {
    UINT save, command;
  } kWords[] = {{IDP_SAVE_TOO_MANY_TERMS, IDS_TERMS_NO_ROOM_TERMS},
                {IDP_SAVE_TOO_MANY_RECORDS, IDS_TERMS_NO_ROOM_RECORDS},
                {IDP_SAVE_TOO_LARGE, IDS_TERMS_NO_ROOM_MEMORY}};
  for (const auto& words : kWords)
    if (refusal.messageId == words.save) refusal.messageId = words.command;
  return refusal;
}

// The set joins the document when the document stays within its bounds with it.
CEngineSet* CTermIntake::Append(const CString& name) {
  if (RoomMet()) return nullptr;
  auto set = std::make_unique<CEngineSet>(&m_doc.m_database, 1, name);
  const CEngineSet::Stored stored = set->Measure(GetDumpResults());
  const CZubrinDoc::Refusal refusal = Refuse(stored);
  if (refusal.messageId != 0) {
    m_refusal = refusal;
    return nullptr;
  }
  ++m_totals.sets;
  m_totals.records += stored.records;
  m_totals.weight += stored.weight + m_doc.TermEntriesWeight();
  m_doc.m_manager.AddSet(set.get());
  return set.release();
}

CTermIntake::Verdict CTermIntake::Offer(const CString& text) {
  m_added = nullptr;
  if (RoomMet()) return kNoRoom;
  const CString term = Trimmed(text);
  if (term.IsEmpty() || term[0] == '#') return kNoTerm;
  if (term.GetLength() > CZubrinDoc::kMaxSearchTermLength) {
    Count(kTooLong);
    return kLeftOut;
  }
  Know();
  const std::string key = Key(term);
  if (m_known.count(key)) {
    Count(kDuplicate);
    return kLeftOut;
  }
  m_added = Append(term);
  if (!m_added) {
    m_firstRefused = term;
    return kNoRoom;
  }
  m_known.insert(key);
  return kAdded;
}

CEngineSet* CTermIntake::AddUnnamed() {
  CEngineSet* set = Append(CString());
  if (!set) m_refusedUnnamed = true;
  return set;
}

bool CTermIntake::NameAdded(CEngineSet* set, const CString& typed) {
  set->m_name = Trimmed(typed);
  if (!NamedElsewhere(set, set->m_name)) return true;
  Count(kDuplicate);
  return false;
}

// The term other than `set` that has the name, as the only-once test compares names; null when
// none has.
const CEngineSet* CTermIntake::NamedElsewhere(const CEngineSet* set, const CString& name) const {
  const std::string key = Key(name);
  if (key.empty()) return nullptr;
  for (POSITION pos = m_doc.m_manager.GetHeadPosition(); pos;) {
    const CEngineSet* other = m_doc.m_manager.GetNext(pos);
    if (other != set && Key(other->m_name) == key) return other;
  }
  return nullptr;
}

// A name changes nothing a save weighs but its own length; the term keeps its own name when the
// new one is too long, is another term's, or would take the document past what a save writes.
// Blanks, or nothing, are no name at all: a term named so would ask every engine for nothing and
// be saved so, so the term keeps the name it had, as Escape would keep it, without a word.
bool CTermIntake::Rename(CEngineSet* set, const CString& typed) {
  const CString name = Trimmed(typed);
  if (name.IsEmpty()) return false;
  if (name.GetLength() > CZubrinDoc::kMaxSearchTermLength) {
    m_renameRefusal = Counted(IDS_TERM_RENAME_TOO_LONG, name.GetLength(),
                              CZubrinDoc::kMaxSearchTermLength);
    return false;
  }
  if (const CEngineSet* other = NamedElsewhere(set, name)) {
    m_renameRefusal = FilledOnce(IDS_TERM_RENAME_DUPLICATE, Shown(other->m_name), Shown(set->m_name));
    return false;
  }
  const int64_t more = docbounds::TermName(name.GetLength()).bytes -
                       docbounds::TermName(set->m_name.GetLength()).bytes;
  if (more > 0) {
    Measure();
    CZubrinDoc::Totals grown = m_totals;
    grown.weight += more;
    const CZubrinDoc::Refusal refusal = m_doc.Refuse(grown);
    if (refusal.messageId != 0) {
      m_renameRefusal = FilledOnce(IDS_TERM_RENAME_NO_ROOM, Shown(set->m_name),
                                   m_doc.RefusalReason(refusal));
      return false;
    }
    m_totals.weight += more;
  }
  set->m_name = name;
  return true;
}

CString CTermIntake::Report() const {
  std::vector<CString> parts;
  if (!m_renameRefusal.IsEmpty()) parts.push_back(m_renameRefusal);
  if (m_unmarkedUtf16) parts.push_back(LoadResString(IDS_TERMS_UTF16_UNMARKED));
  if (m_flaws[kDuplicate])
    parts.push_back(Counted(IDS_TERMS_DUPLICATES_SKIPPED, m_flaws[kDuplicate]));
  if (m_flaws[kTooLong])
    parts.push_back(Counted(IDS_TERMS_TOO_LONG_SKIPPED, m_flaws[kTooLong],
                            CZubrinDoc::kMaxSearchTermLength));
  if (m_flaws[kWithNul]) parts.push_back(Counted(IDS_TERMS_NUL_SKIPPED, m_flaws[kWithNul]));
  if (m_flaws[kOddByte]) parts.push_back(LoadResString(IDS_TERMS_ODD_BYTE_SKIPPED));
  if (RoomMet()) {
    // The reason in the words of the save that would refuse the document.
    const CString why = m_doc.LimitText(m_refusal.messageId, nullptr, m_refusal.limit,
                                        m_refusal.count);
    const CString first = Shown(m_firstRefused);
    parts.push_back(m_refusedUnnamed ? Filled(IDS_TERM_ADD_NO_ROOM, CString(), why)
                                     : Filled(IDS_TERMS_LEFT_FROM, first, why));
  }
  CString text;
  for (const CString& part : parts) text += (text.IsEmpty() ? "" : "\n\n") + part;
  return text;
}

void CTermIntake::Tell() const {
  const CString text = Report();
  if (text.IsEmpty()) return;
  AfxMessageBox(text, MB_OK | (RoomMet() ? MB_ICONEXCLAMATION : MB_ICONINFORMATION));
}
