// What a process inherits from whoever started it and must not keep. Called
// first thing in main, while the process has one thread.
#pragma once

namespace qm {

// Puts back what the program relies on:
// - SIGCHLD to its default action: inherited as ignored, the kernel reaps
//   every child at once and waitpid fails with ECHILD, so a command that
//   succeeded could not be told from one that failed.
// - The XDG base folders (XDG_DATA_HOME, XDG_CONFIG_HOME, ...) that are not
//   absolute paths are removed from the environment. The XDG rules say to
//   ignore them, and the program's own folders do; removing them makes the
//   libraries under it (GIO's Trash, fontconfig) follow the same rule rather
//   than make folders under the working folder.
void ResetInheritedState();

}  // namespace qm
