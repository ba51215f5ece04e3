// Writing a file whole or not at all: the bytes go to a new temporary file
// beside the target, reach the disk, and are then renamed over the target,
// so nobody ever reads half a file and a failure leaves the old one as it
// was.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>

// True when `path` (through any links) is the file `device` and `inode`.
bool IsSameFile(const std::string& path, dev_t device, ino_t inode);

// Replaces the file at `path` by `size` bytes of `data`. A symbolic link is
// followed: its target is replaced and the link stays. Only a regular file
// is replaced (WhyNotAnOutput). A new file gets the
// usual permissions (0666 less the umask), a replaced one keeps its own.
// False with a sentence in `error`, giving the system's reason.
bool ReplaceFile(const std::string& path, const void* data, size_t size, std::string& error);
