// Replacing a whole file so that it is always either the old one or the new
// one: after a crash, a kill, a full disk or a second writer.
#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>

namespace qm {

// Writes `bytes` to a new temporary file beside `path` (made afresh, so never
// an existing file or a link planted there), syncs it, renames it over
// `path` and syncs the folder. A symbolic link at `path` is itself replaced,
// never followed. Returns 0, or the errno of the step that failed; `path` is
// then as it was and the temporary file is gone.
//
// The temporary file has no name while it is written (O_TMPFILE), and is
// linked as "NAME.new-XXXXXX" only once complete, just before the rename;
// where the file system has no unnamed files it is made with that name.
// Either way it carries an extended attribute that names it a temporary of
// NAME, it is locked (flock) until the rename, and each write first
// removes the temporaries of `path` that a writer killed midway left:
// RemoveStaleTemporaries.
int ReplaceFile(const std::string& path, std::string_view bytes, mode_t mode);

// Whether `name` (a file name, no folder) is a temporary of ReplaceFile for
// the file named `target`: target + ".new-" + six letters or digits.
bool IsTemporaryName(const std::string& name, const std::string& target);

// Removes the temporaries of `path` beside it that no writer holds: regular
// files of this user's, with a temporary's name and the attribute that
// marks them as ReplaceFile's own, unlocked. Anything else of that name (a
// person's "NAME.new-backup", a link, a folder, a FIFO, another user's
// file) stays; so does every leftover on a file system without extended
// attributes.
void RemoveStaleTemporaries(const std::string& path);

// Whether `path` is already what ReplaceFile(path, bytes, mode) would leave:
// a regular file itself (not a link), with those permission bits and exactly
// those bytes. A writer that rewrites the same file at every start can skip
// the write, and its syncs, when this holds.
bool FileHoldsExactly(const std::string& path, std::string_view bytes, mode_t mode);

// The file a path finally names: `path` with every symbolic link of its last
// component followed (a link to a link included), so that a writer can
// replace the target and keep the link. The target need not exist.
std::string FollowLinks(std::string path);

// The folder part of a path: "a/b" gives "a", "b" gives ".", "/b" gives "/".
std::string FolderOf(const std::string& path);

}  // namespace qm
