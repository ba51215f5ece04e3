// The desktop's Trash: a file moved there the way desktops share it (the
// Trash of the file's own file system, a ".trashinfo" beside it, a free
// name when its own is taken), so that the file manager can put it back.
//
// GIO's g_file_trash does the moving. It lives in a module of its own,
// modules/quillmere-trash.so, loaded at the first move: a start of the
// program never loads GLib.
#pragma once

#include <string>

namespace qm {

// In modules/ of the program's folder (platform/files/program_module.h).
inline constexpr const char* kTrashModuleFile = "quillmere-trash.so";
// The module's entry point: true when the file at the native path went to
// the Trash; false with GIO's reason in `error` otherwise.
extern "C" {
using TrashFileFunction = bool (*)(const char* path, std::string* error);
}
inline constexpr const char* kTrashFileSymbol = "QmTrashFile";

struct TrashOutcome {
  enum class Kind {
    kTrashed,  // in the Trash now
    kNoTrash,  // no Trash takes it (another file system without one),
               // though it could be removed for good
    kFailed,   // it cannot be removed at all, or the Trash's module does
               // not load: `reason` says why
  };
  Kind kind = Kind::kFailed;
  std::string reason;  // the system's words ("Read-only file system")
};

// Moves the file at the native path to the Trash.
TrashOutcome MoveToTrash(const std::string& path);

// Removes the file at the native path for good: empty, or the system's
// reason it was not removed.
std::string RemoveForGood(const std::string& path);

}  // namespace qm
