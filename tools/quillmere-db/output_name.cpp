/*
 * Turns the OUT argument into a path to write. A bare name is checked by WhyNotADatabaseName and
 * placed in the user's database folder, which is created first. Any other OUT is kept as given,
 * but if its extension is ".gbd" in any letter case, its stem must pass the same check.
 * WhyNotADatabaseName picks its reason in this order: empty, a character IsEscapedByte flags
 * (reported as text that is not UTF-8), too long, and then any other forbidden character.
 */
#include "tools/quillmere-db/output_name.h"

#include <filesystem>

#include "db/catalogue.h"
#include "platform/base/codepage.h"
#include "platform/base/cstring.h"
#include "platform/files/native_path.h"
#include "platform/files/system_dir.h"

namespace {

constexpr const char* kRule =
    "a database name has 1 to 29 characters, none of them \"/\", \"\\\" or a control character";

// A dot makes OUT a path, so "bible.gbd" or "v1.2" is written as given, relative to the current
// folder.
bool IsBareName(const std::string& out) {
  return !out.empty() && out.find('/') == std::string::npos && out.find('.') == std::string::npos;
}

bool HasGbdExtension(const std::filesystem::path& path) {
  CString extension(qm::NativeToWide(path.extension().string()));
  return extension.CompareNoCase(u".gbd") == 0;
}

}  // namespace

std::string WhyNotADatabaseName(const std::string& name) {
  const CString wide(qm::NativeToWide(name));
  if (IsValidDatabaseName(wide)) return {};
  if (wide.IsEmpty()) return std::string("the name is empty; ") + kRule;
  for (int i = 0; i < wide.GetLength(); ++i) {
    if (qm::IsEscapedByte(wide[i])) return std::string("the name is not UTF-8 text; ") + kRule;
  }
  // When IsSafeDatabaseFileName accepts what IsValidDatabaseName refused, the message blames the
  // length, counted in wide characters: a 30-character name gives "the name has 30 characters".
  if (IsSafeDatabaseFileName(wide)) {
    return "the name has " + std::to_string(wide.GetLength()) + " characters, more than the reader can take; " +
           kRule;
  }
  return std::string("the name holds a character no database name may hold; ") + kRule;
}

bool ResolveDatabaseOutput(const std::string& out, DatabaseOutput& output, std::string& error) {
  if (IsBareName(out)) {
    if (std::string why = WhyNotADatabaseName(out); !why.empty()) {
      error = std::move(why);
      return false;
    }
    // The folder is made here, so a failure to make it is reported before any import or build work
    // starts.
    if (!CreateUserDatabaseDir()) {
      error = "the folder of your databases, " + GetUserDatabaseDir().ToUtf8() + ", cannot be made";
      return false;
    }
    output.path = qm::ToNativePath(GetUserDatabaseDir().GetString()) + "/" + out + ".gbd";
    output.usersFolder = true;
    return true;
  }
  // A file the reader would list but could not open is refused; another
  // file is the user's business, written as asked.
  const std::filesystem::path path(out);
  if (HasGbdExtension(path)) {
    // For "/tmp/My Bible.gbd" the checked stem is "My Bible"; "notes.txt" is not checked at all.
    if (std::string why = WhyNotADatabaseName(path.stem().string()); !why.empty()) {
      error = std::move(why);
      return false;
    }
  }
  output.path = out;
  output.usersFolder = false;
  return true;
}

void TellShadowing(const std::string& name, std::ostream& out) {
  const CString wide(qm::NativeToWide(name));
  const CString install = GetInstallDir();
  for (const CString& installed : ListDatabasesIn(install)) {
    // Letter case is ignored, and at most one line is written, for the first match.
    if (installed.CompareNoCase(wide) == 0) {
      out << name << " is installed in " << install.ToUtf8() << " as well; the reader shows yours\n";
      return;
    }
  }
}
