// What the main window says about databases it cannot open: that the
// install folder holds none, which file could not be read and why, or that
// a database chosen could not be opened.
#pragma once

#include <vector>

#include "platform/base/cstring.h"

// `unreadable` names the databases of `folder` that were tried and could
// not be opened, in the order tried; empty when the folder holds none.
CString NoDatabaseMessage(const CString& folder, const std::vector<CString>& unreadable);

// The database `name` of `folder`, chosen, could not be opened: the file
// and why.
CString DatabaseNotOpenedMessage(const CString& folder, const CString& name);
