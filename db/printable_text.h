// Text from a database printed on a terminal. A control character would be
// carried out by the terminal rather than shown (an escape sequence moves
// the cursor, recolours or retitles the window, a bell rings, a carriage
// return overwrites the line), so each is printed as a visible sign.
#pragma once

#include <string>

#include "platform/base/cstring.h"

// The character printed for `c`: a C0 control character as the symbol for
// it (U+2400 to U+241F: "␛" for escape, "␉" for a tab), delete as "␡", a C1
// control character (U+0080 to U+009F) as U+FFFD; any other as itself.
char32_t PrintableCharacter(char32_t c);

// `text` as UTF-8, every character as PrintableCharacter gives it.
std::string PrintableUtf8(const CString& text);
