// FileIdentity: which file an open descriptor reads, and in what state: its
// device and inode, its size, and its modification and change times to the
// nanosecond. Two identities taken at different moments that compare equal
// name the same file with the same content, provided the first was settled.
//
// Settled: the file system stamps a change with the coarse clock of its
// tick, or coarser (whole seconds, two seconds), so a change made in the
// same tick as the one before it can leave every stamp as it was. Once the
// clock, read before the file's state is taken, has moved a whole step past
// the change time, any later change carries a later change time (every
// change to a file, its content, its times or its modes, sets the change
// time to the clock) and can no longer hide.
#pragma once

#include <compare>
#include <cstdint>

struct FileTime {
  std::int64_t seconds = 0;
  std::int32_t nanoseconds = 0;  // 0 to 999,999,999
  auto operator<=>(const FileTime&) const = default;
};

struct FileIdentity {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::uint64_t size = 0;
  FileTime modified;
  FileTime changed;
  // A later change is sure to show in the stamps (see above). Not part of
  // the comparison.
  bool settled = false;

  bool operator==(const FileIdentity& other) const {
    return device == other.device && inode == other.inode && size == other.size &&
           modified == other.modified && changed == other.changed;
  }
};

// The finest step a file system may have used for `stamp`, judged by the
// stamp itself: its trailing decimal zeros (a stamp of 10 ms steps ends in
// seven zeros), and two seconds for a whole-second stamp, the step of the
// oldest file systems.
std::int64_t StampStepNanoseconds(FileTime stamp);
// TRUE when `now` lies a whole step of `changed` past it.
bool IsSettled(FileTime changed, FileTime now);
