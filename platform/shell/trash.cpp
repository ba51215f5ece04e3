#include "platform/shell/trash.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/files/native_path.h"
#include "platform/files/program_module.h"

namespace qm {

namespace {

TrashFileFunction TrashFunction(std::string* error) {
  static void* module = nullptr;
  if (module == nullptr) module = LoadProgramModule(kTrashModuleFile, error);
  return reinterpret_cast<TrashFileFunction>(FindInModule(module, kTrashFileSymbol, error));
}

// Why the file cannot be removed from its folder, or empty when it can:
// it is gone, or the folder cannot be written (a read-only file system,
// no permission). Asked of the kernel, which answers for root too.
std::string WhyNotRemovable(const std::string& path) {
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0) return std::strerror(errno);
  std::string folder, name;
  SplitNativePath(path, folder, name);
  if (::access(folder.c_str(), W_OK) != 0) return std::strerror(errno);
  return {};
}

}  // namespace

TrashOutcome MoveToTrash(const std::string& path) {
  std::string error;
  const TrashFileFunction trash = TrashFunction(&error);
  // Without its module the program cannot tell whether there is a Trash:
  // that is said as it is, never taken for "no Trash here".
  if (trash == nullptr) return {TrashOutcome::Kind::kFailed, error};
  if (trash(path.c_str(), &error)) return {TrashOutcome::Kind::kTrashed, {}};
  // GIO names a Trash it cannot use in its own words; what matters here is
  // whether the file could go at all.
  if (std::string why = WhyNotRemovable(path); !why.empty()) return {TrashOutcome::Kind::kFailed, why};
  return {TrashOutcome::Kind::kNoTrash, error};
}

std::string RemoveForGood(const std::string& path) {
  if (::unlink(path.c_str()) == 0) return {};
  return std::strerror(errno);
}

}  // namespace qm
