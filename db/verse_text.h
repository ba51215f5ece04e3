// A verse's stored text is "(" location ")" words. The main window, the Bible
// Index and the Search all split it here, the same way.
#pragma once

#include "platform/base/cstring.h"

// `location` gets the characters from the second up to, not including, the
// first ")"; `words` everything after that ")". A text without ")" has an
// empty location and is all words.
void SplitVerseText(const CString& text, CString& location, CString& words);
CString VerseLocation(const CString& text);
CString VerseWords(const CString& text);
