/*
 * Implements the list command, which takes no argument except a help flag. It asks the catalogue
 * for every database file in the user's folder and the install folder, and prints one
 * tab-separated line for each. For each entry, Facts opens the file itself to get its size and the
 * verse count from the header. Standing turns the entry's shadowed flag and its name check into a
 * word. Names and folders go through VisibleText before they are printed. Stray arguments give the
 * usage status, and an empty catalogue gives the failed status.
 */
#include "tools/quillmere-db/list_command.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "db/catalogue.h"
#include "db/gbd_format.h"
#include "platform/files/native_path.h"
#include "tools/quillmere-db/commands.h"
#include "tools/quillmere-db/visible_text.h"

namespace {

constexpr const char* kListHelp =
    "Usage: quillmere-db list\n"
    "Lists the databases the reader shows: those of your own folder,\n"
    "$XDG_DATA_HOME/quillmere/databases (~/.local/share/quillmere/databases),\n"
    "and those installed beside the reader, in the reader's order. One line\n"
    "each, the fields separated by tabs: the name, the number of verses (\"?\"\n"
    "for a file too short to be a database), the size in bytes, the folder,\n"
    "and what the reader makes of it:\n"
    "  shown     listed and opened by its name\n"
    "  hidden    a database of the same name in your folder is shown instead\n"
    "  too long  listed, but its name has more than 29 characters, so the\n"
    "            reader refuses it when chosen\n"
    "Nothing is listed, and the exit status is 1, when neither folder holds a\n"
    "database.\n";

// The defaults stay when the file cannot be opened or is shorter than the header. The two fields
// are set apart, so a 5-byte file shows "?" with 5 bytes.
struct FileFacts {
  std::string verses = "?";
  long long bytes = 0;
};

// The size, and the verse count from the 8-byte header alone: a list of
// many databases reads no more of each.
FileFacts Facts(const CString& path) {
  FileFacts facts;
  const std::string native = qm::ResolveNativePath(qm::ToNativePath(path.GetString()));
  // O_NONBLOCK keeps a FIFO lying under a database name from holding up the open while it waits
  // for a writer.
  const int fd = ::open(native.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return facts;
  struct stat st;
  if (::fstat(fd, &st) == 0) facts.bytes = static_cast<long long>(st.st_size);
  BYTE header[kGbdHeaderSize];
  // Only a full header counts; a short read leaves the "?".
  if (::pread(fd, header, sizeof header, 0) == static_cast<ssize_t>(sizeof header)) {
    facts.verses = std::to_string(ReadLittleEndian32(header));
  }
  ::close(fd);
  return facts;
}

// Shadowing is checked first, so a hidden entry reads "hidden" even when its name is also too
// long.
const char* Standing(const CatalogueEntry& entry) {
  if (entry.shadowed) return "hidden";
  return IsValidDatabaseName(entry.name) ? "shown" : "too long";
}

}  // namespace

int RunList(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  // The comma operator prints the help to out and returns success. Any other argument puts the
  // help on err instead.
  if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) return out << kListHelp, kExitOk;
  if (!args.empty()) {
    err << kListHelp;
    return kExitUsage;
  }
  const DatabaseFolders folders = GetDatabaseFolders();
  const std::vector<CatalogueEntry> entries = ListEveryDatabaseFileIn(folders);
  if (entries.empty()) {
    err << "quillmere-db: no database in " << VisibleText(folders.user.ToUtf8()) << " or in "
        << VisibleText(folders.install.ToUtf8()) << "\n";
    return kExitFailed;
  }
  for (const CatalogueEntry& entry : entries) {
    // The path is rebuilt from the entry's folder and name with the ".gbd" extension added.
    const FileFacts facts = Facts(entry.folder + u"/" + entry.name + u".gbd");
    out << VisibleText(entry.name.ToUtf8()) << "\t" << facts.verses << "\t" << facts.bytes << "\t"
        << VisibleText(entry.folder.ToUtf8()) << "\t" << Standing(entry) << "\n";
  }
  return kExitOk;
}
