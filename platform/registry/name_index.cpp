/*
 * Maps case-insensitive names to positions in the caller's list with an open-addressing table and
 * linear probing. The names themselves are read back through nameAt_. Add places an entry in the
 * first empty slot after hash & mask. Find walks from the same start until an empty slot,
 * comparing stored hashes before names. Remove leaves a removed marker, and Grow rebuilds the
 * table without those markers. The table size is a power of two, so masking wraps the probe.
 */
#include "platform/registry/name_index.h"

#include "platform/base/cstring.h"
#include "platform/registry/reg_tree.h"

namespace qm::reg {

std::uint32_t NameIndex::Hash(std::u16string_view name) {
  std::uint64_t h = 14695981039346656037ull;  // FNV-1a over the capitals
  for (char16_t ch : name) h = (h ^ ToUpperWide(ch)) * 1099511628211ull;
  return static_cast<std::uint32_t>(h ^ (h >> 32));
}

size_t NameIndex::SlotOf(std::u16string_view name, std::uint32_t hash) const {
  if (slots_.empty()) return kNone;
  const size_t mask = slots_.size() - 1;
  // The loop always ends: Add keeps used_ (removed slots included) at most half the table, so an
  // empty slot is always reached.
  for (size_t i = hash & mask;; i = (i + 1) & mask) {
    const Slot& slot = slots_[i];
    if (slot.position == kEmpty) return kNone;
    if (slot.position != kRemoved && slot.hash == hash && NamesEqual(nameAt_(slot.position), name)) {
      return i;
    }
  }
}

size_t NameIndex::Find(std::u16string_view name) const {
  const size_t slot = SlotOf(name, Hash(name));
  return slot == kNone ? kNone : slots_[slot].position;
}

void NameIndex::Add(std::u16string_view name, size_t position) {
  // With 16 slots, adding at used_ 7 fits ((7+1)*2 = 16), but adding at used_ 8 grows first.
  // Removed slots count too.
  if ((used_ + 1) * 2 > slots_.size()) Grow();
  const std::uint32_t hash = Hash(name);
  const size_t mask = slots_.size() - 1;
  size_t i = hash & mask;
  while (slots_[i].position != kEmpty) i = (i + 1) & mask;
  slots_[i] = Slot{hash, static_cast<std::uint32_t>(position)};
  ++used_;
}

bool NameIndex::Remove(std::u16string_view name) {
  const size_t slot = SlotOf(name, Hash(name));
  if (slot == kNone) return false;
  slots_[slot].position = kRemoved;  // kept as a step for the names after it
  return true;
}

// Twice the room (or the same room, when removed slots fill it), with the
// live names placed anew and the removed ones dropped.
void NameIndex::Grow() {
  size_t live = 0;
  for (const Slot& slot : slots_) live += slot.position < kRemoved;
  size_t size = slots_.empty() ? 16 : slots_.size();
  while ((live + 1) * 2 > size) size *= 2;
  std::vector<Slot> old(size);
  old.swap(slots_);
  used_ = live;
  const size_t mask = slots_.size() - 1;
  for (const Slot& slot : old) {
    if (slot.position >= kRemoved) continue;
    size_t i = slot.hash & mask;
    while (slots_[i].position != kEmpty) i = (i + 1) & mask;
    slots_[i] = slot;
  }
}

}  // namespace qm::reg
