// The last step of every importer: the text left once markup is taken out
// becomes a verse's words, on one line, spaced as the translation prints it.
#pragma once

#include <string>
#include <string_view>

// Importers put this character where they removed a footnote or a cross
// reference. Translations often keep no space around a note ("God<note/>
// created"), so where the note sat between two words a space comes back;
// before closing punctuation nothing is added.
inline constexpr char kRemovedNote = '\x1F';

// Collapses every kind of white space (line breaks of poetry included) into
// single spaces and trims the ends, removes invisible format characters
// (zero-width spaces, soft hyphens, byte-order marks) and other control
// characters and paragraph marks ("¶"), resolves kRemovedNote, puts back a space lost after a closing
// double quote ("clean.”Immediately") and takes out one that markup left
// before a full stop, comma or closing double quote ("penny. ”").
std::string FinishVerseWords(std::string_view utf8);

// A book name as a location may hold it: finished as words are, and without
// parentheses, since the stored text ends the location at the first ")"
// ("Esther (Greek)" becomes "Esther Greek").
std::string FinishBookName(std::string_view utf8);
