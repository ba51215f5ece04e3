// Work on a SWORD module's stored entry before the library's own filters
// turn it into plain text: the parts of OSIS markup those filters leave
// wrong for a one-verse view. Plain string work, free of the library.
#pragma once

#include <string>
#include <string_view>

// Prepares one entry of an OSIS or ThML module for the library's strip
// filters:
// - each footnote or cross reference (<note>...</note>) becomes
//   kRemovedNote, so that the words on both sides can be spaced again;
// - for OSIS, headings and titles (psalm superscriptions among them) and
//   speakers' names are removed with their words, and the divine name is
//   set in capitals as it is printed ("JAH", "LORD"), and a space comes
//   between a word and an added word that touch;
// - for OSIS, what follows the end of the book (the WEB keeps its glossary
//   behind Revelation 22:21) or the start of a glossary or introduction is
//   cut off, and word tags lose their attributes: Strong's numbers and
//   morphology (the library prints the second of two Strong's numbers as
//   "<G5547>");
// - USFM markers left in the text by the module's maker ("my name \nd
//   JEHOVAH") are removed.
std::string PrepareSwordEntry(std::string_view raw, bool osis);

// The text of the first note of an entry, without its markup and without
// the reference that opens it ("16:25 "), or empty. Said to the person when
// an entry holds nothing but a note, which is where a module explains a
// verse it keeps elsewhere.
std::string FirstNoteText(std::string_view raw);
