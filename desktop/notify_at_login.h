// The day's verse shown at every login: an entry in the user's autostart
// folder, by the XDG autostart rules, that runs "quillmere --notify". Off
// until the user turns it on; the installed program puts nothing there.
#pragma once

#include <string>

namespace qm {

// $XDG_CONFIG_HOME/autostart/quillmere-notify.desktop ($HOME/.config when
// XDG_CONFIG_HOME is unset, empty or relative); empty when neither is known.
std::string NotifyAtLoginEntryPath();

// The entry's text, starting `command` (a desktop entry's Exec value).
std::string NotifyAtLoginEntry(const std::string& command);

// True when the entry is there.
bool NotifyAtLoginIsOn();

struct LoginSwitch {
  enum class Kind { kTurnedOn, kWasOn, kTurnedOff, kWasOff, kFailed };
  Kind kind = Kind::kFailed;
  bool on = false;     // what was asked
  std::string path;    // the entry's
  std::string reason;  // the system's words, for kFailed
};

// Writes the entry, starting the program at `program` (its absolute path),
// or removes it. Doing what is already done changes nothing.
LoginSwitch SwitchNotifyAtLogin(bool on, const std::string& program);

// What was done, in one line for the user.
std::string DescribeLoginSwitch(const LoginSwitch& result);

}  // namespace qm
