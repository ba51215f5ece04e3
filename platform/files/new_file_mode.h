// The permissions a file the program makes gets: 0666 less the umask.
#pragma once

#include <sys/types.h>

namespace qm {

// 0666 less the process's umask, found without changing it. (umask() reads
// the mask only by setting another; set even for a moment, a file that
// another thread makes meanwhile gets the wrong permissions.) Read from the
// kernel's /proc/self/status; where that is not mounted, the umask the
// program had when it was loaded, before it started any thread.
mode_t NewFileMode();

}  // namespace qm
