#include "app/no_database_message.h"

#include "db/catalogue.h"
#include "db/gbd_format.h"

namespace {

// Why the database could not be opened: the file read again to say so.
CString Reason(const CString& path) {
  ExpandedGbd probe;
  const GbdError error = LoadGbdFile(path, probe);
  return CString::FromUtf8(DescribeGbdError(error == GbdError::kNone ? GbdError::kCannotRead : error));
}

}  // namespace

CString NoDatabaseMessage(const CString& folder, const std::vector<CString>& unreadable) {
  if (unreadable.empty()) return CString(u"No verse database was found in ") + folder;
  // The folder stands apart from the file's name and the reason, so that
  // on the narrow screen a long folder does not hide them.
  const CString& first = unreadable.front();
  const CString reason = Reason(DatabasePathIn(folder, first));
  if (unreadable.size() == 1) {
    return CString(u"The verse database ") + first + u".gbd in " + folder +
           u" could not be read: " + reason + u".";
  }
  CString count;
  count.Format(u"%d", static_cast<int>(unreadable.size()));
  return CString(u"None of the ") + count + u" verse databases in " + folder +
         u" could be read. The first, " + first + u".gbd: " + reason + u".";
}
