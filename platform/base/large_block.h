// Large blocks of the C heap that are written once, front to back: an
// expanded database. Each 4 KiB page touched for the first time costs a page
// fault, and on some machines a fault costs as much as copying the page many
// times over; so a large block is aligned to the kernel's huge page and the
// kernel is asked to back it with huge pages where it offers them.
#pragma once

#include <cstddef>

namespace qm {

// A block of `size` bytes (at least 1) that free() gives back, or null when
// the memory is not there. Its contents are not set.
void* AllocateLargeBlock(size_t size);

}  // namespace qm
