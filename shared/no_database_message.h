// What the main window says about databases it cannot open: that neither
// the install folder nor the user's holds one, which file could not be read and why, or that
// a database chosen could not be opened.
#pragma once

#include <vector>

#include "db/catalogue.h"
#include "platform/base/cstring.h"

// `unreadable` names the databases that were tried and could not be
// opened, in the order tried; empty when neither of `folders` holds one.
CString NoDatabaseMessage(const DatabaseFolders& folders, const std::vector<CatalogueEntry>& unreadable);

// The database `name`, chosen, could not be opened: the file and why.
CString DatabaseNotOpenedMessage(const CString& name);
