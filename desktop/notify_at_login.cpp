/*
 * Turns the login notification on or off by writing or deleting a desktop entry in the user's XDG
 * autostart folder, then phrases the outcome for the user. NotifyAtLoginEntryPath finds where the
 * entry lives from XDG_CONFIG_HOME or HOME. SwitchNotifyAtLogin builds the entry text with
 * NotifyAtLoginEntry, leaves the file alone when FileHoldsExactly reports it already holds that
 * text, and otherwise makes the folders and replaces the file. It returns a LoginSwitch, which
 * DescribeLoginSwitch turns into one line. NotifyAtLoginIsOn judges "on" only by the file
 * existing, not by what it holds.
 */
#include "desktop/notify_at_login.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "desktop/autostart_exec.h"
#include "platform/files/replace_file.h"

namespace qm {

namespace {

// What the user reads: kept together for translation.
constexpr const char* kEntryName = "Quillmere: Today's Verse";
constexpr const char* kEntryComment = "Shows the day's verse as a notification at login";
constexpr const char* kTurnedOn = "the day's verse will be shown at every login: wrote ";
constexpr const char* kWasOn = "the day's verse is already shown at every login: ";
constexpr const char* kTurnedOff = "the day's verse will no longer be shown at login: removed ";
constexpr const char* kWasOff = "the day's verse is not shown at login; there is nothing to remove at ";
constexpr const char* kNoFolder = "no folder for the login entry: neither XDG_CONFIG_HOME nor HOME is set";
constexpr const char* kNotWritten = "cannot write ";
constexpr const char* kNotRemoved = "cannot remove ";
constexpr const char* kUnwritablePath = "the program's path holds a line break";

constexpr const char* kEntryFile = "/autostart/quillmere-notify.desktop";
constexpr mode_t kEntryMode = 0644;
constexpr mode_t kFolderMode = 0700;

// Returns the value only when it starts with '/', so an unset, empty or relative value all give an
// empty string, which callers read as unknown.
std::string AbsoluteVariable(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && value[0] == '/' ? std::string(value) : std::string();
}

// Makes every missing folder of `path`'s folders; 0 or the errno.
int MakeFoldersFor(const std::string& path) {
  // Visits each '/' after the first character: for
  // /home/u/.config/autostart/quillmere-notify.desktop it tries /home, /home/u, /home/u/.config
  // and /home/u/.config/autostart. The file itself is never made, because no slash follows it, and
  // starting at index 1 skips the root.
  for (std::size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
    const std::string folder = path.substr(0, slash);
    // A folder that is already there (EEXIST) is passed over, so only missing ones are made,
    // owner-only (0700); errno is read straight after mkdir so nothing overwrites it first.
    if (::mkdir(folder.c_str(), kFolderMode) != 0 && errno != EEXIST) return errno;
  }
  return 0;
}

}  // namespace

std::string NotifyAtLoginEntryPath() {
  std::string config = AbsoluteVariable("XDG_CONFIG_HOME");
  if (config.empty()) {
    const std::string home = AbsoluteVariable("HOME");
    if (home.empty()) return {};
    // Reached only when XDG_CONFIG_HOME gave nothing usable: HOME=/home/u gives /home/u/.config.
    config = home + "/.config";
  }
  return config + kEntryFile;
}

std::string NotifyAtLoginEntry(const std::string& command) {
  return std::string("[Desktop Entry]\n") +
         "Type=Application\n"
         "Name=" + kEntryName + "\n"
         "Comment=" + kEntryComment + "\n"
         "Exec=" + command + "\n"
         "Icon=quillmere\n"
         "Terminal=false\n"
         "NoDisplay=true\n";
}

bool NotifyAtLoginIsOn() {
  const std::string path = NotifyAtLoginEntryPath();
  struct stat st;
  // The empty check keeps stat from running on an empty path; any stat failure, not only a missing
  // file, counts as off.
  return !path.empty() && ::stat(path.c_str(), &st) == 0;
}

LoginSwitch SwitchNotifyAtLogin(bool on, const std::string& program) {
  LoginSwitch result;
  result.on = on;
  result.path = NotifyAtLoginEntryPath();
  // With no usable folder, kind stays kFailed and path stays empty, and DescribeLoginSwitch then
  // shows the reason alone.
  if (result.path.empty()) {
    result.reason = kNoFolder;
    return result;
  }
  if (!on) {
    // A missing file (ENOENT) is reported as kWasOff, not as a failure, so turning off twice
    // changes nothing; any other errno leaves kFailed with the system's text.
    if (::unlink(result.path.c_str()) == 0) {
      result.kind = LoginSwitch::Kind::kTurnedOff;
    } else if (errno == ENOENT) {
      result.kind = LoginSwitch::Kind::kWasOff;
    } else {
      result.reason = std::strerror(errno);
    }
    return result;
  }
  const std::string command = ExecLineFor(program, "--notify");
  // An empty Exec line from ExecLineFor is taken as a program path that cannot be written; nothing
  // is written in that case.
  if (command.empty()) {
    result.reason = kUnwritablePath;
    return result;
  }
  const std::string entry = NotifyAtLoginEntry(command);
  // Identical text means kWasOn and no write; an entry with other text, such as another program
  // path, is rewritten.
  if (FileHoldsExactly(result.path, entry, kEntryMode)) {
    result.kind = LoginSwitch::Kind::kWasOn;
    return result;
  }
  int error = MakeFoldersFor(result.path);
  // ReplaceFile runs only once every folder exists; the first nonzero errno from either step
  // becomes the reason.
  if (error == 0) error = ReplaceFile(result.path, entry, kEntryMode);
  if (error != 0) {
    result.reason = std::strerror(error);
    return result;
  }
  result.kind = LoginSwitch::Kind::kTurnedOn;
  return result;
}

std::string DescribeLoginSwitch(const LoginSwitch& result) {
  switch (result.kind) {
    case LoginSwitch::Kind::kTurnedOn: return kTurnedOn + result.path;
    case LoginSwitch::Kind::kWasOn: return kWasOn + result.path;
    case LoginSwitch::Kind::kTurnedOff: return kTurnedOff + result.path;
    case LoginSwitch::Kind::kWasOff: return kWasOff + result.path;
    case LoginSwitch::Kind::kFailed: break;
  }
  // With no path (no folder known) the reason says it all; otherwise the line names the action
  // asked and the path, as "cannot write <path>: <reason>".
  if (result.path.empty()) return result.reason;
  return std::string(result.on ? kNotWritten : kNotRemoved) + result.path + ": " + result.reason;
}

}  // namespace qm
