// The registry file on disk.
//
// Reads use a parse cached per file and revalidated by its inode, size and
// times. Every change runs under an advisory lock (flock on "<file>.lock"),
// reads the file anew, and replaces it by a synced temporary file renamed
// over it, so that a crash never leaves a torn file and two running copies
// never lose each other's changes. A file that cannot be parsed is renamed to
// "<file>.broken-YYYYMMDD-HHMMSS" and the registry starts empty; it is never
// overwritten.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/registry/reg_tree.h"

namespace qm::reg {

// The contents of the file at path: empty when it does not exist.
// ERROR_SUCCESS, or ERROR_CANTREAD when the file is there but unreadable.
LONG ReadHive(const std::string& path, std::shared_ptr<const Hive>& hive);

// Applies change to the current contents under the lock. change returns a
// result and sets changed when it modified the hive; the file is written only
// for ERROR_SUCCESS with changed set. Returns change's result, or the error
// that kept the file from being read or written (nothing is written then).
using HiveChange = std::function<LONG(Hive& hive, bool& changed)>;
LONG ModifyHive(const std::string& path, const HiveChange& change);

}  // namespace qm::reg
