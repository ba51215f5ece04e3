/*
 * Keeps a list of texts with at most one selected index. Add appends, or with `sorted` places the
 * text by case-insensitive order; Insert places it at a given index. Add, Insert, Remove and Clear
 * move the selection so it stays on the same item, or set it to kNone when its item goes.
 * FindPrefix and FindExact search in a circle from just after a given index.
 */
#include "platform/ui/list_model.h"

#include <algorithm>

#include "platform/ui/control_util.h"

namespace qm {

int ListModel::Add(std::u16string_view text, bool sorted) {
  auto at = items_.end();
  if (sorted) {
    // upper_bound puts a new text after any that compare equal, so equal texts keep the order they
    // arrived in: adding "b" to a, B, c lands at index 2.
    at = std::upper_bound(items_.begin(), items_.end(), text, [](std::u16string_view t, const Item& item) {
      return CompareIgnoringCase(t, item.text) < 0;
    });
  }
  const int index = static_cast<int>(at - items_.begin());
  items_.insert(at, Item{std::u16string(text), 0});
  // A selected item at or after the new index moves down one, so the selection follows it.
  if (selection_ >= index) ++selection_;
  return index;
}

int ListModel::Insert(int index, std::u16string_view text) {
  // -1 appends.
  if (index == -1) index = Count();
  if (index < 0 || index > Count()) return kNone;
  items_.insert(items_.begin() + index, Item{std::u16string(text), 0});
  if (selection_ >= index) ++selection_;
  return index;
}

bool ListModel::Remove(int index) {
  if (!Valid(index)) return false;
  items_.erase(items_.begin() + index);
  if (selection_ == index) {
    selection_ = kNone;
  } else if (selection_ > index) {
    --selection_;
  }
  return true;
}

void ListModel::Clear() {
  items_.clear();
  selection_ = kNone;
}

template <typename Match>
int ListModel::FindFrom(int after, Match match) const {
  const int n = Count();
  // The search starts past `after` and wraps. With 5 items and after 3 the order is 4, 0, 1, 2, 3;
  // an out-of-range `after` starts at 0. With no items the loop never runs, so there is no modulo
  // by zero.
  const int start = (after < 0 || after >= n) ? 0 : after + 1;
  for (int k = 0; k < n; ++k) {
    const int i = (start + k) % n;
    if (match(items_[static_cast<size_t>(i)].text)) return i;
  }
  return kNone;
}

int ListModel::FindPrefix(int after, std::u16string_view prefix) const {
  return FindFrom(after, [&](const std::u16string& t) { return StartsWithIgnoringCase(t, prefix); });
}

int ListModel::FindExact(int after, std::u16string_view text) const {
  return FindFrom(after, [&](const std::u16string& t) { return CompareIgnoringCase(t, text) == 0; });
}

bool ListModel::Select(int index) {
  // kNone clears the selection; any other index must name an item.
  if (index != kNone && !Valid(index)) return false;
  selection_ = index;
  return true;
}

}  // namespace qm
