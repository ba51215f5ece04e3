// The sending service behind the document list: a file handed to the
// desktop's e-mail program (`xdg-email --attach FILE`) or sent to a nearby
// device over Bluetooth (`bluetooth-sendto FILE`), whichever is installed
// (looked up on PATH); without it, or when it fails, a copy in the system
// folder's "Outbox".
//
// A command is started from an argument vector, never through a shell, so
// a file name with spaces, quotes, ";" or "$(...)" reaches it as it is. It
// runs as a child of this program, which learns its exit status (the
// window system's WatchChild) without waiting for it.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace qm {

enum class SendWay { kEmail, kInfrared };

struct SendOutcome {
  enum class Kind {
    kStarted,         // the command was started with the file: `child`
    kCopiedToOutbox,  // `where` is the copy
    kFailed,          // nothing was sent or copied: `why`
  };
  Kind kind = Kind::kFailed;
  std::string file;   // the file sent, as found on disk
  std::string where;  // the command started, the copy made, or the Outbox
                      // the copy was meant for
  std::string why;    // kFailed: the system's reason
  pid_t child = -1;   // kStarted: to be waited for, and reaped
};

// The command of a way: "xdg-email" or "bluetooth-sendto".
const char* SendCommandName(SendWay way);

// The first executable file called `name` in the folders of $PATH; empty
// when there is none.
std::string FindOnPath(const std::string& name);

// Starts argv[0] (a full path) with the arguments as a child process, in a
// session of its own, and returns its process id once it has started
// (exec succeeded), without waiting for it to end; the caller reaps it.
// -1 when it could not be started (nothing is left to reap then).
pid_t StartCommand(const std::vector<std::string>& argv);

// Whether a wait status is a command's success: it exited with status 0.
bool CommandSucceeded(int status);
// How a command that did not succeed ended: "exit status 3", "ended by
// signal 9" (-1: its end could not be learned).
std::string DescribeEnd(int status);

// Copies the file into `folder` (made when missing) under its own name, or
// "name (2).ext", "name (3).ext" ... when that is taken: an earlier copy is
// never overwritten. The copy's path, or empty on failure (nothing left)
// with the system's reason in `why`.
std::string CopyIntoFolder(const std::string& path, const std::string& folder, std::string* why = nullptr);

// The system folder's "Outbox".
std::string OutboxFolder();

// Sends the file (a native path) the way asked: starts the command, or
// without one copies the file into the Outbox.
SendOutcome SendFile(const std::string& path, SendWay way);

// The copy into the Outbox, for a file whose command failed.
SendOutcome CopyToOutbox(const std::string& file);

}  // namespace qm
