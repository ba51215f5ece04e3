// Memory for the pixels of surfaces.
//
// A surface of the screen's size holds 300 KB, and a program makes several
// at its start: the screen, each top-level window's store, a decoded
// picture. Taken from the C heap, every 4 KiB of them costs a page fault the
// first time it is written, and on some machines a fault costs tens of
// microseconds. Large pixel blocks therefore come from one region that the
// kernel is asked to back with huge pages, where two megabytes cost one
// fault. Small blocks, and large ones once the region is full, come from the
// C heap. (Under AddressSanitizer every block comes from the heap, where the
// sanitizer watches its bounds.)
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>

namespace qm {

// `bytes` of memory, not cleared; throws std::bad_alloc when there is none.
void* AllocatePixelBytes(size_t bytes);
// Gives back a block from AllocatePixelBytes of the same size.
void FreePixelBytes(void* block, size_t bytes) noexcept;
// Whether `block` lies in the region of huge pages.
bool IsInPixelRegion(const void* block);

// For std::vector: surfaces keep their pixels in
// std::vector<std::uint32_t, PixelAllocator<std::uint32_t>>.
template <typename T>
struct PixelAllocator {
  using value_type = T;
  PixelAllocator() = default;
  template <typename U>
  PixelAllocator(const PixelAllocator<U>&) {}  // NOLINT(google-explicit-constructor)
  T* allocate(size_t n) { return static_cast<T*>(AllocatePixelBytes(n * sizeof(T))); }
  // Pixels made without a value are left as they are (see
  // Surface::ResizeForOverwrite); with a value, they take it.
  template <typename U>
  void construct(U* p) noexcept { ::new (static_cast<void*>(p)) U; }
  template <typename U, typename V>
  void construct(U* p, V&& value) { ::new (static_cast<void*>(p)) U(static_cast<V&&>(value)); }
  void deallocate(T* block, size_t n) noexcept { FreePixelBytes(block, n * sizeof(T)); }
  friend bool operator==(const PixelAllocator&, const PixelAllocator&) { return true; }
};

}  // namespace qm
