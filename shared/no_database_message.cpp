#include "shared/no_database_message.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "db/catalogue.h"
#include "db/gbd_format.h"
#include "platform/files/native_path.h"

namespace {

// Why the database could not be opened: the file read again to say so, in
// the system's words when it cannot be opened at all ("No such file or
// directory", "Permission denied").
CString Reason(const CString& path) {
  ExpandedGbd probe;
  const GbdError error = LoadGbdFile(path, probe);
  if (error == GbdError::kCannotOpen) {
    const std::string native = qm::ResolveNativePath(qm::ToNativePath(path));
    const int fd = ::open(native.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return CString::FromUtf8(std::strerror(errno));
    ::close(fd);
  }
  return CString::FromUtf8(DescribeGbdError(error == GbdError::kNone ? GbdError::kCannotRead : error));
}

}  // namespace

CString NoDatabaseMessage(const DatabaseFolders& folders, const std::vector<CatalogueEntry>& unreadable) {
  if (unreadable.empty()) {
    return CString(u"No verse database was found in ") + folders.install + u" or in " + folders.user;
  }
  // The folder stands apart from the file's name and the reason, so that
  // on the narrow screen a long folder does not hide them.
  const CatalogueEntry& first = unreadable.front();
  const CString reason = Reason(DatabasePathIn(first.folder, first.name));
  if (unreadable.size() == 1) {
    return CString(u"The verse database ") + first.name + u".gbd in " + first.folder +
           u" could not be read: " + reason + u".";
  }
  CString count;
  count.Format(u"%d", static_cast<int>(unreadable.size()));
  return CString(u"None of the ") + count + u" verse databases could be read. The first, " + first.name +
         u".gbd in " + first.folder + u": " + reason + u".";
}

CString DatabaseNotOpenedMessage(const CString& name) {
  const CString path = DatabasePath(name);
  const CString reason = path.IsEmpty() ? CString(u"it is not a name a database can have") : Reason(path);
  return CString(u"The verse database ") + name + u".gbd could not be opened: " + reason + u".";
}
