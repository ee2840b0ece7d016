// The pieces that the program's words are put together from: a message's numbered places filled
// in, and what a peer sent made fit to stand in a line of them.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>

// The message with "%1" ... "%9" replaced by values (the first for "%1"), in one pass: a value
// that holds "%1" or "%2" itself (a server's own words, an engine's name) stays as it is. A
// number without a value is left as written.
std::string FillNumbered(const char* message, std::initializer_list<const char*> values);

// Text that a peer sent (a reason phrase, a mail server's reply, a media type) as one line of at
// most maxLength characters: every control character a blank, the blanks at either end gone.
std::string PrintableLine(const char* text, size_t maxLength);
