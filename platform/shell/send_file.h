// The sending service behind the document list: a file handed to the
// desktop's e-mail program (`xdg-email --attach FILE`) or sent to a nearby
// device over Bluetooth (`bluetooth-sendto FILE`), whichever is installed
// (looked up on PATH); without it, a copy in the system folder's "Outbox".
//
// A command is started from an argument vector, never through a shell, so
// a file name with spaces, quotes, ";" or "$(...)" reaches it as it is; the
// program does not wait for it, and no finished child is left behind.
#pragma once

#include <string>
#include <vector>

namespace qm {

enum class SendWay { kEmail, kInfrared };

struct SendOutcome {
  enum class Kind {
    kHandedOver,      // the command was started with the file
    kCopiedToOutbox,  // no command: `where` is the copy
    kFailed,          // neither: nothing was sent or copied
  };
  Kind kind = Kind::kFailed;
  std::string where;  // the command started, or the copy made
};

// The command of a way: "xdg-email" or "bluetooth-sendto".
const char* SendCommandName(SendWay way);

// The first executable file called `name` in the folders of $PATH; empty
// when there is none.
std::string FindOnPath(const std::string& name);

// Starts argv[0] (a full path) with the arguments in a process of its own
// and returns once it has started, without waiting for it to end. False
// when it could not be started.
bool StartDetached(const std::vector<std::string>& argv);

// Copies the file into `folder` (made when missing) under its own name, or
// "name (2).ext", "name (3).ext" ... when that is taken: an earlier copy is
// never overwritten. The copy's path, or empty on failure (nothing left).
std::string CopyIntoFolder(const std::string& path, const std::string& folder);

// The system folder's "Outbox".
std::string OutboxFolder();

// Sends the file (a native path) the way asked.
SendOutcome SendFile(const std::string& path, SendWay way);

}  // namespace qm
