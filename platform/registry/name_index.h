// Finds a name among many without regard to letter case, in constant time:
// an open-addressing table of positions into the caller's own list, so that
// the names are stored once and no node is allocated per name.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace qm::reg {

class NameIndex {
 public:
  static constexpr size_t kNone = static_cast<size_t>(-1);
  // The name at a position of the caller's list.
  using NameAt = std::function<std::u16string_view(size_t position)>;

  explicit NameIndex(NameAt nameAt) : nameAt_(std::move(nameAt)) {}

  // The position of `name`, or kNone.
  size_t Find(std::u16string_view name) const;
  // Records that `name` (not yet in the index) is at `position`.
  void Add(std::u16string_view name, size_t position);
  // Forgets `name`; false when it was not there.
  bool Remove(std::u16string_view name);

 private:
  struct Slot {
    std::uint32_t hash = 0;
    std::uint32_t position = kEmpty;  // kEmpty, kRemoved, or a position
  };
  static constexpr std::uint32_t kEmpty = 0xFFFFFFFF;
  static constexpr std::uint32_t kRemoved = 0xFFFFFFFE;

  static std::uint32_t Hash(std::u16string_view name);
  // The slot holding `name`, or kNone.
  size_t SlotOf(std::u16string_view name, std::uint32_t hash) const;
  void Grow();

  NameAt nameAt_;
  std::vector<Slot> slots_;
  size_t used_ = 0;  // slots that are not empty, removed ones included
};

}  // namespace qm::reg
