/*
 * Implements the element base and its leaf kinds. Elements come from the HTML pool. Tags the
 * program uses often point at shared static strings, and line-end layout is worked out when the
 * tag is set. Attributes are kept in a name-sorted pool vector. Printing runs through
 * WriteOpening, WriteContents and WriteClosing. When the tree's root has a form-values
 * environment, a named element's opening tag prints the environment's VALUE, encoded for hidden
 * inputs. Two counters track elements made and elements still alive.
 */
#include "foundation/html/HtmlElement.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <new>
#include <ostream>
#include <sstream>

#include "foundation/cgi/CgiEnvironment.h"

// Every constructor adds one to both counters; only the destructor takes one from s_alive.
std::atomic<long> CHtmlElement::s_constructed{0};
std::atomic<long> CHtmlElement::s_alive{0};

namespace {

// Letters folded the way toupper folds them in the "C" locale: only a to z.
char UpperAscii(char c) {
  // Example: 'q' becomes 'Q'; every byte outside a to z is unchanged, whatever the locale.
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool EqualNoCase(const char* a, const char* b) {
  for (; *a && *b; ++a, ++b)
    if (UpperAscii(*a) != UpperAscii(*b)) return false;
  // Both strings must end together: "BR" against "BRX" stops with 'X' left and gives false.
  return *a == *b;
}

// Where an element's tag puts line ends: after the whole element (BR, HR, P, rows, cells, lists
// and items); after the opening and the closing tag (TABLE); after the opening tag, before the
// closing one and after it (BODY, HEAD); after a MAP, which prints nothing when it is empty.
enum class Layout { kInline, kLineAfter, kTable, kSection, kMap };

Layout LayoutOf(const char* text) {
  static const struct {
    const char* tag;
    Layout layout;
  } kLayouts[] = {
      {"BR", Layout::kLineAfter}, {"HR", Layout::kLineAfter}, {"P", Layout::kLineAfter},
      {"TR", Layout::kLineAfter}, {"TD", Layout::kLineAfter}, {"TH", Layout::kLineAfter},
      {"OL", Layout::kLineAfter}, {"UL", Layout::kLineAfter}, {"LI", Layout::kLineAfter},
      {"TABLE", Layout::kTable},  {"BODY", Layout::kSection}, {"HEAD", Layout::kSection},
      {"MAP", Layout::kMap},
  };
  // An empty tag (the text runs' tag) never matches a table entry, so the search is skipped.
  if (!*text) return Layout::kInline;
  for (const auto& entry : kLayouts)
    if (EqualNoCase(text, entry.tag)) return entry.layout;
  return Layout::kInline;
}

// Text with the four characters that could end an attribute value or open a tag written as
// entities; with keepBlankRuns, a blank followed by another blank becomes &nbsp; so that runs of
// blanks survive in page text. Everything else is copied in runs.
void WriteWithEntities(std::ostream& os, const char* text, size_t length, bool keepBlankRuns) {
  const char* run = text;
  const char* end = text + length;
  for (const char* p = text; p < end; ++p) {
    const char* entity;
    switch (*p) {
      case ' ':
        // A blank becomes &nbsp; only when the next character, inside length, is also a blank. So
        // "a   b" prints as "a&nbsp;&nbsp; b", and the last blank of a run stays a plain one.
        if (!keepBlankRuns || p + 1 >= end || p[1] != ' ') continue;
        entity = "&nbsp;";
        break;
      case '&':
        entity = "&amp;";
        break;
      case '<':
        entity = "&lt;";
        break;
      case '>':
        entity = "&gt;";
        break;
      case '"':
        entity = "&quot;";
        break;
      default:
        continue;
    }
    // The plain characters gathered since the last entity go out before the entity; the run
    // restarts just after it.
    os.write(run, p - run);
    os.write(entity, static_cast<std::streamsize>(strlen(entity)));
    run = p + 1;
  }
  // The tail after the last replaced character, or the whole text if none was replaced.
  os.write(run, end - run);
}

// An attribute value between double quotes.
void WriteAttributeValue(std::ostream& os, const char* text, size_t length) {
  // In attribute values blanks stay as they are: only the four markup characters are replaced.
  WriteWithEntities(os, text, length, false);
}

template <class String>
size_t TrimmedLength(const String& value) {
  size_t length = value.size();
  while (length > 0 && value[length - 1] == ' ') --length;
  return length;
}

void WriteColor(char* text, size_t size, uint32_t color) {
  // Only the 24 colour bits: a stray high byte would make a seven-digit, invalid colour.
  snprintf(text, size, "#%06lx", static_cast<unsigned long>(color & 0xFFFFFFu));
}

void WriteText(std::ostream& os, const char* text) {
  os.write(text, static_cast<std::streamsize>(strlen(text)));
}

// The shared text of a tag spelled as the program spells its own, else null.
const CLibString* SharedTag(const char* tag) {
  static const char* const kTags[] = {
      "",     "A",     "AREA", "B",     "BODY",  "BR",    "CAPTION", "CENTER", "FONT",
      "HEAD", "HR",    "HTML", "IMG",   "INPUT", "LI",    "MAP",     "OL",     "P",
      "TABLE", "TD",   "TH",   "TITLE", "TR",    "UL",    "FRAMESET"};
  constexpr size_t kCount = sizeof kTags / sizeof kTags[0];
  // Made once and never freed: elements in static storage may outlive any ordinary static.
  static const CLibString* const texts = [] {
    CLibString* made = new CLibString[kCount];
    for (size_t i = 0; i < kCount; ++i) made[i] = kTags[i];
    return made;
  }();
  for (size_t i = 0; i < kCount; ++i)
    if (kTags[i][0] == tag[0] && strcmp(kTags[i], tag) == 0) return &texts[i];
  return nullptr;
}

CHtmlElement* PartOf(const CListNode* node) {
  // Fixed parts are stored as integer values in the pair list (see AddFixedPart) and cast back
  // here.
  return reinterpret_cast<CHtmlElement*>(CPairList::PairOf(node)->value);
}

}  // namespace

// The shared empty tag: such an element prints no tags, only its contents.
CHtmlElement::CHtmlElement() : m_tag(SharedTag("")) {
  ++s_constructed;
  ++s_alive;
}

CHtmlElement::CHtmlElement(const CLibString& tag, bool withClosing) {
  ++s_constructed;
  ++s_alive;
  // SetTag sets m_tag, which has no initial value; it must run before anything reads the tag.
  SetTag(tag, withClosing);
}

CHtmlElement::CHtmlElement(const char* tag, bool withClosing) {
  ++s_constructed;
  ++s_alive;
  SetTag(tag, withClosing);
}

CHtmlElement::CHtmlElement(const CHtmlElement& other)
    : m_environment(other.m_environment),
      m_tag(other.m_tag),
      m_ownTag(other.m_ownTag),
      m_name(other.m_name),
      m_attributes(other.m_attributes),
      m_closing(other.m_closing),
      m_layout(other.m_layout) {
  // A tag held in the source's own m_ownTag would leave the copy pointing into the source, so it
  // is pointed at the copy's member. Shared tags stay shared.
  if (other.m_tag == &other.m_ownTag) m_tag = &m_ownTag;
  ++s_constructed;
  ++s_alive;
}

CHtmlElement::~CHtmlElement() {
  --s_alive;
}

void* CHtmlElement::operator new(size_t size) {
  void* element = CHtmlPool::Allocate(size);
  // The pool gives null when out of memory; this form turns that into bad_alloc, while the nothrow
  // form below returns the null, which Clone passes on.
  if (!element) throw std::bad_alloc();
  return element;
}

void* CHtmlElement::operator new(size_t size, const std::nothrow_t&) noexcept {
  return CHtmlPool::Allocate(size);
}

void CHtmlElement::operator delete(void* element, size_t size) noexcept {
  CHtmlPool::Free(element, size);
}

CHtmlElement* CHtmlElement::FindByName(const CLibString& name, bool directOnly) const {
  // Only the fixed parts are searched at this level, in slot order. Each part's own name is
  // checked before its descendants are searched, depth first, through its FindByName.
  for (const CListNode* node = m_fixedParts.Head(); node; node = node->Next()) {
    CHtmlElement* part = PartOf(node);
    if (part->m_name == name) return part;
    if (!directOnly)
      if (CHtmlElement* found = part->FindByName(name, false)) return found;
  }
  return nullptr;
}

CLibString CHtmlElement::ToText() const {
  // Printed into a stream first: appending piece by piece to a CLibString would measure the
  // whole text again at every piece.
  std::ostringstream os;
  Write(os);
  // The text ends at the first NUL byte, since it is taken through c_str.
  return CLibString(os.str().c_str());
}

int CHtmlElement::ReplaceByName(const CLibString& name, const CHtmlElement& element,
                                bool directOnly) {
  // Fixed parts are members held by value: they are searched, never replaced themselves.
  int replaced = 0;
  // With directOnly nothing can be replaced here, because fixed parts are never replaced
  // themselves.
  if (directOnly) return 0;
  for (const CListNode* node = m_fixedParts.Head(); node; node = node->Next())
    replaced += PartOf(node)->ReplaceByName(name, element, false);
  return replaced;
}

CHtmlElement* CHtmlElement::Clone() const {
  return new (std::nothrow) CHtmlElement(*this);
}

void CHtmlElement::Write(std::ostream& os) const {
  Layout layout = static_cast<Layout>(m_layout);
  // An empty MAP prints nothing, not even its tags.
  if (layout == Layout::kMap && GetChildCount() == 0) return;
  WriteOpening(os);
  WriteContents(os);
  WriteClosing(os);
}

void CHtmlElement::WriteOpening(std::ostream& os) const {
  Layout layout = static_cast<Layout>(m_layout);
  bool hasTag = *m_tag->c_str() != '\0';
  WriteOpenTag(os);
  // TABLE, BODY and HEAD put a line end after their opening tag, but only when a tag was printed.
  if (hasTag && (layout == Layout::kTable || layout == Layout::kSection)) os << '\n';
}

void CHtmlElement::WriteClosing(std::ostream& os) const {
  Layout layout = static_cast<Layout>(m_layout);
  if (layout == Layout::kSection) os << '\n';
  WriteCloseTag(os);
  // Any layout other than inline ends the line after the element. That includes BR and HR, whose
  // closing tag prints nothing.
  if (layout != Layout::kInline) os << '\n';
}

const CHtmlElement* CHtmlElement::Root() const {
  const CHtmlElement* root = this;
  while (root->m_parent) root = root->m_parent;
  return root;
}

void CHtmlElement::WriteOpenTag(std::ostream& os) const {
  // Without a tag neither the tag nor its attributes are printed.
  if (!*m_tag->c_str()) return;
  os.put('<');
  WriteText(os, m_tag->c_str());

  // A field named in the page's form-values environment shows the environment's value.
  CLibString formValue;
  bool useForm = false;
  if (const CCgiEnvironment* environment = Root()->m_environment) {
    CLibString field = GetAttribute("NAME");
    // The form value is used only when the element has a non-empty NAME and the environment holds
    // a non-empty value for it. Otherwise the stored attributes print unchanged.
    if (*field.c_str() && environment->GetValue(field, formValue) && *formValue.c_str()) {
      useForm = true;
      // The TYPE check ignores case, so "hidden" and "Hidden" both take the encoded path.
      if (HasTag("INPUT") && EqualNoCase(GetAttribute("TYPE").c_str(), "HIDDEN")) {
        int length = formValue.GetLength();
        char* coded = environment->GetCoder().Encode(formValue.c_str(), length);
        // Without its coded form the value stays out: the plain text is what it protects.
        useForm = coded != nullptr;
        if (coded) {
          // The first length minus one bytes of the coded buffer become the value; a length of
          // zero or less gives an empty one.
          formValue = length > 0 ? CLibString(coded, coded + length - 1) : CLibString();
          FreeCoderBuffer(coded);
        }
      }
    }
  }

  bool valueWritten = false;
  // Attributes print in their stored, name-sorted order.
  for (const Attribute& item : m_attributes) {
    os.put(' ');
    os.write(item.name.data(), static_cast<std::streamsize>(item.name.size()));
    const char* value = item.value.c_str();
    size_t length;
    // The name is compared exactly, so only an attribute stored as "VALUE" takes the form value.
    if (useForm && item.name == "VALUE") {
      value = formValue.c_str();
      length = strlen(value);
      valueWritten = true;
    } else {
      // Stored values are trimmed of trailing blanks; a form value is printed whole.
      length = TrimmedLength(item.value);
    }
    // A zero length prints the bare name. Example: a colour set to kNoColor prints as " BGCOLOR".
    if (length) {
      os.write("=\"", 2);
      WriteAttributeValue(os, value, length);
      os.put('"');
    }
  }
  // An element with no VALUE attribute gets one after all the others. Example: NAME="q" with form
  // value "x" prints as <INPUT NAME="q" VALUE="x">.
  if (useForm && !valueWritten) {
    os << " VALUE=\"";
    WriteAttributeValue(os, formValue.c_str(), strlen(formValue.c_str()));
    os << '"';
  }
  os.put('>');
}

void CHtmlElement::WriteCloseTag(std::ostream& os) const {
  // A closing tag is printed only when the element has both the closing flag and a tag.
  if (!m_closing || !*m_tag->c_str()) return;
  os.write("</", 2);
  WriteText(os, m_tag->c_str());
  os.put('>');
}

const CLibString& CHtmlElement::GetClosingTag() const {
  static const CLibString kNone;
  // Gives the tag name without slashes, or an empty string when the element has no closing tag.
  return m_closing ? *m_tag : kNone;
}

void CHtmlElement::AddFixedPart(uint32_t slot, CHtmlElement* part) {
  // Setting the parent lets Root, called from inside a part, reach the page and its environment.
  part->m_parent = this;
  m_fixedParts.SetAt(slot, reinterpret_cast<uintptr_t>(part));
}

void CHtmlElement::SetAttribute(const CLibString& name, const CLibString& value) {
  PutAttribute(name.c_str(), value.c_str());
}

void CHtmlElement::SetAttribute(const CLibString& name, int value) {
  SetAttribute(name.c_str(), value);
}

void CHtmlElement::SetAttribute(const char* name, const CLibString& value) {
  PutAttribute(name, value.c_str());
}

void CHtmlElement::SetAttribute(const char* name, const char* value) {
  PutAttribute(name, value);
}

void CHtmlElement::SetAttribute(const char* name, int value) {
  // Sixteen bytes hold any 32-bit int with its sign, such as "-2147483648" (11 characters).
  char text[16];
  snprintf(text, sizeof text, "%d", value);
  PutAttribute(name, text);
}

void CHtmlElement::SetAttributeEmpty(const CLibString& name) {
  PutAttribute(name.c_str(), "");
}

CLibString CHtmlElement::GetAttribute(const CLibString& name) const {
  const Attribute* found = FindAttribute(name.c_str());
  return found ? CLibString(found->value.c_str()) : CLibString();
}

void CHtmlElement::RemoveAttribute(const CLibString& name) {
  if (const Attribute* found = FindAttribute(name.c_str()))
    m_attributes.erase(m_attributes.begin() + (found - m_attributes.data()));
}

const CNVList& CHtmlElement::GetAttributes() const {
  if (!m_attributeList) m_attributeList.reset(new (std::nothrow) CNVList);
  // When the list cannot be made, a shared empty list is returned instead.
  if (!m_attributeList) {
    static const CNVList kEmpty;
    return kEmpty;
  }
  // The list is rebuilt on each call, so a reference kept from an earlier call now shows the
  // current attributes.
  m_attributeList->RemoveAll();
  for (const Attribute& item : m_attributes)
    m_attributeList->SetAt(item.name.c_str(), item.value.c_str());
  return *m_attributeList;
}

void CHtmlElement::SetAttributes(const CNVList& attributes) {
  // Replaces the attributes. The list may be this element's own GetAttributes, a copy apart.
  m_attributes.clear();
  attributes.ForEach(
      [this](const CNVItem& item) { PutAttribute(item.m_name.c_str(), item.m_value.c_str()); });
}

const CHtmlElement::Attribute* CHtmlElement::FindAttribute(const char* name) const {
  for (const Attribute& item : m_attributes)
    if (item.name == name) return &item;
  return nullptr;
}

void CHtmlElement::PutAttribute(const char* name, const char* value) {
  // An empty name is ignored.
  if (!*name) return;
  // A failed allocation leaves the attributes as they were, as the library's strings do.
  try {
    size_t at = 0;
    while (at < m_attributes.size() && strcmp(m_attributes[at].name.c_str(), name) < 0) ++at;
    if (at < m_attributes.size() && m_attributes[at].name == name) {
      // A name already present keeps its one entry and takes the new value.
      m_attributes[at].value = value;
      return;
    }
    // Most elements get a few attributes: one allocation for them all.
    if (m_attributes.capacity() == 0) m_attributes.reserve(4);
    m_attributes.insert(m_attributes.begin() + static_cast<std::ptrdiff_t>(at),
                        Attribute{name, value});
  } catch (const std::bad_alloc&) {
  }
}

void CHtmlElement::SetNumberAttribute(const CLibString& name, int value) {
  SetNumberAttribute(name.c_str(), value);
}

void CHtmlElement::SetColorAttribute(const CLibString& name, uint32_t color) {
  SetColorAttribute(name.c_str(), color);
}

void CHtmlElement::SetNumberAttribute(const char* name, int value) {
  // Example: a BORDER of -1 stores an empty value and prints as a bare BORDER.
  if (value < 0)
    PutAttribute(name, "");
  else
    SetAttribute(name, value);
}

void CHtmlElement::SetColorAttribute(const char* name, uint32_t color) {
  // Only this exact value means no colour; any other high byte is masked off by WriteColor.
  if (color == kNoColor) {
    PutAttribute(name, "");
    return;
  }
  char text[16];
  WriteColor(text, sizeof text, color);
  PutAttribute(name, text);
}

void CHtmlElement::SetWidthAttribute(const CLibString& name, const CLibString& width,
                                     bool percent) {
  // With percent, "50" is stored as "50%".
  if (!*width.c_str())
    SetAttributeEmpty(name);
  else
    SetAttribute(name, percent ? width + "%" : width);
}

void CHtmlElement::SetTag(const CLibString& tag, bool withClosing) {
  SetTag(tag.c_str(), withClosing);
}

void CHtmlElement::SetTag(const char* tag, bool withClosing) {
  if (const CLibString* shared = SharedTag(tag)) {
    m_tag = shared;
    // A shared tag leaves the element's own tag text empty.
    m_ownTag = "";
  } else {
    // Through a copy: the text may be this element's own tag.
    m_ownTag = CLibString(tag);
    m_tag = &m_ownTag;
  }
  m_closing = withClosing;
  // The layout lookup ignores case, so an own tag "br" still gets the line-break layout.
  m_layout = static_cast<uint8_t>(LayoutOf(m_tag->c_str()));
}

void CHtmlElement::SetAlign(int code) {
  static const char* const kNames[] = {"LEFT", "CENTER", "RIGHT", "JUSTIFY"};
  // kCenter (2) picks kNames[1], "CENTER". A code outside 1 to 4 stores an empty ALIGN, which
  // prints as a bare name.
  SetAttribute("ALIGN", code >= kLeft && code <= kJustify ? kNames[code - kLeft] : "");
}

void CHtmlElement::SetVAlign(int code) {
  static const char* const kNames[] = {"TOP", "TEXTTOP", "MIDDLE", "BOTTOM", "BASELINE"};
  // kMiddle (7) picks kNames[2], "MIDDLE". A code outside 5 to 9 stores an empty VALIGN.
  SetAttribute("VALIGN", code >= kTop && code <= kBaseline ? kNames[code - kTop] : "");
}

CLibString CHtmlElement::ColorText(uint32_t color) {
  char text[16];
  // kNoColor gets no special case here: it masks to "#000000".
  WriteColor(text, sizeof text, color);
  return CLibString(text);
}

bool CHtmlElement::HasTag(const char* tag) const {
  return EqualNoCase(m_tag->c_str(), tag);
}

// CHtmlString

CHtmlElement* CHtmlString::Clone() const {
  return new (std::nothrow) CHtmlString(*this);
}

void CHtmlString::WriteContents(std::ostream& os) const {
  // Any non-zero flag escapes the text, blank runs included.
  if (m_escape)
    WriteEscaped(os, m_text.c_str());
  else
    os << m_text.c_str();
}

void CHtmlString::WriteEscaped(std::ostream& os, const char* text) {
  WriteWithEntities(os, text, strlen(text), true);
}

CLibString CHtmlString::Escape(const CLibString& text) {
  std::ostringstream os;
  WriteEscaped(os, text.c_str());
  return CLibString(os.str().c_str());
}

// CHtmlTextElement

CHtmlTextElement::CHtmlTextElement(const CLibString& text, const CLibString& tag) : m_text(text) {
  // With an empty tag the element keeps the shared empty tag, and its text prints with no tags
  // around it.
  if (*tag.c_str()) SetTag(tag, true);
}

CHtmlElement* CHtmlTextElement::Clone() const {
  return new (std::nothrow) CHtmlTextElement(*this);
}

void CHtmlTextElement::WriteContents(std::ostream& os) const {
  os << m_text.c_str();
}

// Line break, rule and form field

CHtmlElement* CHtmlTagElement::Clone() const {
  return new (std::nothrow) CHtmlTagElement(*this);
}

CHtmlElement* CHtmlRule::Clone() const {
  return new (std::nothrow) CHtmlRule(*this);
}

CHtmlInput::CHtmlInput(const CLibString& type, const CLibString& name, const CLibString& value)
    : CHtmlElement("INPUT", false) {
  // Empty arguments leave their attribute out; the INPUT tag has no closing tag.
  if (*type.c_str()) SetAttribute("TYPE", type);
  if (*name.c_str()) SetAttribute("NAME", name);
  if (*value.c_str()) SetAttribute("VALUE", value);
}

CHtmlElement* CHtmlInput::Clone() const {
  return new (std::nothrow) CHtmlInput(*this);
}
