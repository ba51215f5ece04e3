#include "platform/gdi/pixel_memory.h"

#include <sys/mman.h>

#include <atomic>
#include <cstdlib>
#include <iterator>
#include <map>
#include <mutex>
#include <new>

namespace qm {

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kUseRegion = false;
#else
constexpr bool kUseRegion = true;
#endif

constexpr size_t kHugePage = size_t{2} << 20;
// Room for a dozen screens and their pictures; only what is touched is
// memory, the rest is address space.
constexpr size_t kRegionBytes = 8 * kHugePage;
// Smaller blocks (icons, glyphs, a few rows) stay on the C heap.
constexpr size_t kSmallestRegionBlock = 16 * 1024;
constexpr size_t kGranule = 4096;

// The region: free blocks by offset, handed out lowest first so that what
// is in use stays packed in the first huge pages; neighbours that are both
// free become one block again.
class PixelRegion {
 public:
  void* Allocate(size_t bytes) {
    bytes = (bytes + kGranule - 1) / kGranule * kGranule;
    std::lock_guard<std::mutex> lock(mutex_);
    if (!Mapped()) return nullptr;
    for (auto it = free_.begin(); it != free_.end(); ++it) {
      if (it->second < bytes) continue;
      const size_t offset = it->first;
      const size_t left = it->second - bytes;
      free_.erase(it);
      if (left > 0) free_.emplace(offset + bytes, left);
      return base_.load() + offset;
    }
    return nullptr;
  }

  bool Contains(const void* block) const {
    const auto* at = static_cast<const char*>(block);
    const char* base = base_.load(std::memory_order_acquire);
    return base != nullptr && at >= base && at < base + kRegionBytes;
  }

  void Free(void* block, size_t bytes) {
    bytes = (bytes + kGranule - 1) / kGranule * kGranule;
    std::lock_guard<std::mutex> lock(mutex_);
    size_t offset = static_cast<size_t>(static_cast<char*>(block) - base_.load());
    auto next = free_.lower_bound(offset);
    if (next != free_.end() && offset + bytes == next->first) {
      bytes += next->second;
      next = free_.erase(next);
    }
    if (next != free_.begin()) {
      auto before = std::prev(next);
      if (before->first + before->second == offset) {
        before->second += bytes;
        return;
      }
    }
    free_.emplace(offset, bytes);
  }

 private:
  // Maps the region on first use, aligned to the huge page.
  bool Mapped() {
    if (base_.load() != nullptr) return true;
    if (mapFailed_) return false;
    void* raw = ::mmap(nullptr, kRegionBytes + kHugePage, PROT_READ | PROT_WRITE,
                       MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (raw == MAP_FAILED) {
      mapFailed_ = true;
      return false;
    }
    auto* start = static_cast<char*>(raw);
    auto* aligned = reinterpret_cast<char*>(
        (reinterpret_cast<std::uintptr_t>(start) + kHugePage - 1) / kHugePage * kHugePage);
    if (aligned > start) ::munmap(start, static_cast<size_t>(aligned - start));
    const size_t tail = static_cast<size_t>(start + kRegionBytes + kHugePage - (aligned + kRegionBytes));
    if (tail > 0) ::munmap(aligned + kRegionBytes, tail);
    // Only a request: without huge pages the region works the same.
    ::madvise(aligned, kRegionBytes, MADV_HUGEPAGE);
    free_.emplace(0, kRegionBytes);
    base_.store(aligned, std::memory_order_release);
    return true;
  }

  std::mutex mutex_;
  std::atomic<char*> base_{nullptr};  // set once, never unmapped
  bool mapFailed_ = false;
  std::map<size_t, size_t> free_;  // offset -> bytes
};

PixelRegion& Region() {
  static PixelRegion* region = new PixelRegion;  // lives as long as any surface
  return *region;
}

}  // namespace

void* AllocatePixelBytes(size_t bytes) {
  if (kUseRegion && bytes >= kSmallestRegionBlock) {
    if (void* block = Region().Allocate(bytes)) return block;
  }
  void* block = std::malloc(bytes == 0 ? 1 : bytes);
  if (block == nullptr) throw std::bad_alloc();
  return block;
}

void FreePixelBytes(void* block, size_t bytes) noexcept {
  if (block == nullptr) return;
  if (kUseRegion && Region().Contains(block)) {
    Region().Free(block, bytes);
  } else {
    std::free(block);
  }
}

bool IsInPixelRegion(const void* block) { return kUseRegion && Region().Contains(block); }

}  // namespace qm
