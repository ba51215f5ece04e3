// What the main window says when it has no database to show: that the
// install folder holds none, or which file could not be read and why.
#pragma once

#include <vector>

#include "platform/base/cstring.h"

// `unreadable` names the databases of `folder` that were tried and could
// not be opened, in the order tried; empty when the folder holds none.
CString NoDatabaseMessage(const CString& folder, const std::vector<CString>& unreadable);
