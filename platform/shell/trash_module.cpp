// modules/quillmere-trash.so: the file moved to the Trash by GIO.
#include <gio/gio.h>

#include <memory>

#include "platform/shell/trash.h"

namespace {

struct ObjectUnref {
  void operator()(gpointer object) const { g_object_unref(object); }
};
struct ErrorFree {
  void operator()(GError* error) const { g_error_free(error); }
};

}  // namespace

extern "C" __attribute__((visibility("default"))) bool QmTrashFile(const char* path, std::string* error) {
  // The local file system's own implementation: no daemon of the desktop
  // is asked or started for a file on a local disk.
  const std::unique_ptr<GFile, ObjectUnref> file(g_vfs_get_file_for_path(g_vfs_get_local(), path));
  GError* raw = nullptr;
  const bool trashed = g_file_trash(file.get(), nullptr, &raw) != FALSE;
  const std::unique_ptr<GError, ErrorFree> failure(raw);
  if (!trashed && error != nullptr) *error = failure ? failure->message : "the file was not moved";
  return trashed;
}
