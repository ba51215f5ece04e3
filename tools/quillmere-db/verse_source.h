// The text a person writes to make a database: UTF-8, one verse a line,
// "location<TAB>words". Each verse is stored as "(" location ") " words in
// the 8-bit code page.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// Turns a source into the stored texts, verse 0 first. Empty lines are
// skipped; a line ending in CR LF and a byte-order mark at the start are
// accepted. Returns false with "line N: ..." in `error` at the first line
// that cannot be stored as it is written.
bool ParseVerseSource(std::string_view utf8, std::vector<std::string>& texts, std::string& error);
