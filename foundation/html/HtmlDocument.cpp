/*
 * Builds a page from three member parts (head, body, frame part), registered as fixed parts in
 * slots 1 to 3 so that name searches and form values reach into them. operator<< sends each added
 * element to one part by its tag. Write prints the header line, cookies and prolog, then the open
 * tag, head, frame part, body and close tag. WriteStart and WriteEnd print the same output split
 * around the body's children.
 */
#include "foundation/html/HtmlDocument.h"

#include <memory>
#include <new>
#include <ostream>

#include "foundation/cgi/CgiCookies.h"
#include "foundation/cgi/CgiEnvironment.h"

// Head and body

CHtmlHead::CHtmlHead() : CHtmlContainer("HEAD") {
  m_title.SetTag("TITLE", true);
  // Slot 1 makes the title reachable by FindByName and ReplaceByName and gives it the head as
  // parent.
  AddFixedPart(1, &m_title);
}

CHtmlHead::CHtmlHead(const CHtmlHead& other) : CHtmlContainer(other), m_title(other.m_title) {
  // The title copied here is this object's own member, so it is registered again for this head.
  AddFixedPart(1, &m_title);
}

CHtmlElement* CHtmlHead::Clone() const {
  return new (std::nothrow) CHtmlHead(*this);
}

void CHtmlHead::WriteContents(std::ostream& os) const {
  // An empty title prints no TITLE element at all.
  if (*m_title.GetText().c_str()) {
    m_title.Write(os);
    os << '\n';
  }
  CHtmlContainer::WriteContents(os);
}

CHtmlElement* CHtmlBody::Clone() const {
  return new (std::nothrow) CHtmlBody(*this);
}

// Page

CHtmlDocument::CHtmlDocument(int fileMode) : CHtmlElement("HTML", true), m_fileMode(fileMode) {
  RegisterParts();
}

CHtmlDocument::CHtmlDocument(const CHtmlDocument& other)
    : CHtmlElement(other),
      m_fileMode(other.m_fileMode),
      m_head(other.m_head),
      m_body(other.m_body),
      m_framePart(other.m_framePart),
      m_prolog(other.m_prolog),
      m_noHtmlTags(other.m_noHtmlTags),
      m_noHead(other.m_noHead),
      m_frames(other.m_frames) {
  // The base copy starts with no fixed parts, so this copy's own head, body and frame part are
  // registered here.
  RegisterParts();
}

void CHtmlDocument::RegisterParts() {
  AddFixedPart(1, &m_head);
  AddFixedPart(2, &m_body);
  AddFixedPart(3, &m_framePart);
}

CHtmlElement* CHtmlDocument::Clone() const {
  return new (std::nothrow) CHtmlDocument(*this);
}

void CHtmlDocument::ReplaceSection(CHtmlContainer& section, const CHtmlElement& source) {
  // Through a copy: the source may be the section itself or lie inside it.
  std::unique_ptr<CHtmlElement> copy(source.Clone());
  if (!copy) return;
  section.SetAttributes(copy->GetAttributes());
  section.RemoveAll();
  // A source that is not a container gives only its attributes; the section is left without
  // children.
  if (const auto* children = dynamic_cast<const CHtmlContainer*>(copy.get()))
    for (unsigned i = 0; i < children->GetChildCount(); ++i) section.Add(*children->GetChild(i));
}

CHtmlDocument& CHtmlDocument::operator<<(const CHtmlElement& element) {
  if (element.HasTag("FRAMESET")) {
    m_framePart.Add(element);
    // Each FRAMESET is added after any earlier one; from then on Write, WriteStart and WriteEnd
    // leave the body out.
    m_frames = 1;
  } else if (element.HasTag("BODY")) {
    ReplaceSection(m_body, element);
  } else if (element.HasTag("HEAD")) {
    ReplaceSection(m_head, element);
  } else {
    m_body.Add(element);
  }
  return *this;
}

void CHtmlDocument::Write(std::ostream& os) const {
  WriteBeforeBody(os);
  if (!m_frames) m_body.Write(os);
  if (!m_noHtmlTags) WriteCloseTag(os);
}

void CHtmlDocument::WriteBeforeBody(std::ostream& os) const {
  if (!m_fileMode) os << "Content-Type: text/html\n";
  if (m_environment) m_environment->GetCookies().WriteCookies(os);
  if (const char* prolog = m_prolog.c_str(); *prolog) {
    os << prolog;
    // A prolog without a final line end gets one. The blank line that follows is printed in file
    // mode too, and in CGI output it ends the header lines.
    if (prolog[m_prolog.GetLength() - 1] != '\n') os << '\n';
  }
  os << '\n';
  if (!m_noHtmlTags) {
    WriteOpenTag(os);
    os << '\n';
  }
  if (!m_noHead) m_head.Write(os);
  m_framePart.Write(os);
}

void CHtmlDocument::WriteStart(std::ostream& os) const {
  WriteBeforeBody(os);
  if (!m_frames) m_body.WriteOpening(os);
}

void CHtmlDocument::WriteEnd(std::ostream& os) const {
  if (!m_frames) m_body.WriteClosing(os);
  if (!m_noHtmlTags) WriteCloseTag(os);
}
