/*
 * Both checks use stat, which follows symbolic links. WhyNotAnOutput accepts a path that names
 * nothing or names a regular file, and turns any other file type into a reason.
 * IsOneOfTheUsfmFiles compares the output's device and inode with those of each folder file that
 * IsUsfmFile accepts, so a hard link to a source is caught as well.
 */
#include "tools/quillmere-db/output_checks.h"

#include <sys/stat.h>

#include <filesystem>
#include <system_error>

#include "tools/quillmere-db/usfm_import.h"

namespace {

const char* KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a regular file";
}

}  // namespace

std::string WhyNotAnOutput(const std::string& path) {
  struct stat st;
  // stat follows links: a link to a database replaces the database; a
  // dangling link makes its target.
  if (::stat(path.c_str(), &st) != 0 || S_ISREG(st.st_mode)) return {};
  if (S_ISDIR(st.st_mode)) return "is a folder";
  return std::string("is ") + KindOf(st.st_mode) + ", not a file; a database is written only as a regular file";
}

bool IsOneOfTheUsfmFiles(const std::string& path, const std::string& folder) {
  struct stat out;
  // An output that is missing or is not a regular file cannot be a source, so the folder is not
  // scanned.
  if (::stat(path.c_str(), &out) != 0 || !S_ISREG(out.st_mode)) return false;
  std::error_code failure;
  // A folder that cannot be listed, or an error partway through, ends the scan with false.
  for (std::filesystem::directory_iterator it(folder, failure), end; !failure && it != end;
       it.increment(failure)) {
    struct stat input;
    if (IsUsfmFile(it->path()) && ::stat(it->path().c_str(), &input) == 0 && input.st_dev == out.st_dev &&
        input.st_ino == out.st_ino) {
      return true;
    }
  }
  return false;
}
