#include "platform/base/large_block.h"

#include <sys/mman.h>

#include <cstdlib>

namespace qm {

namespace {
// The huge page of x86-64 and of most arm64 kernels.
constexpr size_t kHugePage = size_t{2} << 20;
}  // namespace

void* AllocateLargeBlock(size_t size) {
  if (size == 0) size = 1;
  if (size < kHugePage) return std::malloc(size);
  const size_t rounded = (size + kHugePage - 1) / kHugePage * kHugePage;
  if (rounded < size) return nullptr;  // wrapped round
  void* block = std::aligned_alloc(kHugePage, rounded);
  // Only a request: without huge pages the block works the same, page by page.
  if (block != nullptr) ::madvise(block, rounded, MADV_HUGEPAGE);
  return block;
}

}  // namespace qm
