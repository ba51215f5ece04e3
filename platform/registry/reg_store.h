// The registry file on disk.
//
// Reads use a parse cached per file and revalidated by its inode, size and
// times. A change runs under an advisory lock (flock on "<file>.lock"),
// reads the file anew, applies itself and replaces the file by a synced
// temporary file renamed over it, so that a crash never leaves a torn file
// and two running copies never lose each other's changes.
//
// A symbolic link at the file's path is followed: the link's target is read
// and replaced, and the link stays.
//
// A file that cannot be understood (not the registry editor's syntax, or
// larger than kMaxFileBytes) reads as empty, and the program says so once on
// stderr, with the name it will be kept under ("<file>.broken-YYYYMMDD-
// HHMMSS", chosen then); reading never moves it. Only a change that is to be
// written keeps it aside under that name and then writes a new file: it is
// never overwritten.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/registry/reg_tree.h"

namespace qm::reg {

// A larger file is not read, and a change that would make the file larger
// is refused.
inline constexpr size_t kMaxFileBytes = 16u * 1024u * 1024u;

// The contents of the file at path: empty when it does not exist or cannot
// be understood. ERROR_SUCCESS, or ERROR_CANTREAD when the file is there but
// cannot be read (a folder in its place, no permission).
LONG ReadHive(const std::string& path, std::shared_ptr<const Hive>& hive);

// Applies change to the current contents under the lock. change returns a
// result and sets changed when it modified the hive; the file is written only
// for ERROR_SUCCESS with changed set. Returns change's result, or the error
// that kept the file from being read or written (nothing is written then):
// ERROR_CANTREAD, ERROR_ACCESS_DENIED, ERROR_DISK_FULL or ERROR_CANTWRITE.
using HiveChange = std::function<LONG(Hive& hive, bool& changed)>;
LONG ModifyHive(const std::string& path, const HiveChange& change);

// What the file layer last failed at on this thread: the file and the
// system's reason. Set by every failed read or write; left as it was by
// calls that succeed.
struct FileFailure {
  std::string file;
  std::string reason;
};
FileFailure LastFileFailure();
// A file found not understood: which, why, and the name it will be kept
// under. Each file is reported once per process, the first time it is read,
// and taken by the first who asks.
struct NotUnderstood {
  std::string file;
  std::string reason;
  std::string keptAs;
};
std::optional<NotUnderstood> TakeNotUnderstood();
// Records a failure found above the file layer (a key deleted meanwhile).
void NoteFileFailure(const std::string& file, const std::string& reason);

}  // namespace qm::reg
