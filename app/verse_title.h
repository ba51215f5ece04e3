// The title of a verse as the main window shows it, and as --today prints
// it: the database name in capitals between parentheses, a space, then the
// verse's location.
#pragma once

#include "platform/base/cstring.h"

CString VerseTitle(const CString& dbName, const CString& location);
