// The items of a list box or a combo box: texts (kept sorted when the
// control asks for it), a value per item, and the selected item, which
// follows its item when others are added or removed before it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/wintypes.h"

namespace qm {

class ListModel {
 public:
  static constexpr int kNone = -1;

  // Adds at the end, or in order (letter case ignored, after equal items)
  // when `sorted`. Returns the item's index.
  int Add(std::u16string_view text, bool sorted);
  // Inserts at `index` (-1: the end); kNone when out of range.
  int Insert(int index, std::u16string_view text);
  bool Remove(int index);
  void Clear();

  int Count() const { return static_cast<int>(items_.size()); }
  bool Valid(int index) const { return index >= 0 && index < Count(); }
  const std::u16string& Text(int index) const { return items_[static_cast<size_t>(index)].text; }
  LPARAM Data(int index) const { return items_[static_cast<size_t>(index)].data; }
  void SetData(int index, LPARAM data) { items_[static_cast<size_t>(index)].data = data; }

  // The first item after `after` (-1: from the start), wrapping round,
  // that begins with `prefix` or equals `text`, letter case ignored;
  // kNone when there is none.
  int FindPrefix(int after, std::u16string_view prefix) const;
  int FindExact(int after, std::u16string_view text) const;

  int Selection() const { return selection_; }
  // Selects `index` (kNone: no item); false when out of range.
  bool Select(int index);

 private:
  template <typename Match>
  int FindFrom(int after, Match match) const;

  struct Item {
    std::u16string text;
    LPARAM data = 0;
  };
  std::vector<Item> items_;
  int selection_ = kNone;
};

// The item messages that the list box and the combo box both answer, by
// what they do.
enum class ItemMessage {
  kAdd,         // sorted in when the control sorts
  kInsert,
  kDelete,      // answers the count left
  kCount,
  kSelection,
  kFindPrefix,
  kFindExact,
  kText,
  kTextLength,
  kData,
  kSetData,
};
std::optional<ItemMessage> ListBoxItemMessage(UINT message);
std::optional<ItemMessage> ComboBoxItemMessage(UINT message);
// The answer, with -1 (LB_ERR, CB_ERR) for an index out of range or an
// item not found.
LRESULT AnswerItemMessage(ListModel& model, ItemMessage message, WPARAM wParam, LPARAM lParam, bool sorted);
// Whether the message changes the items (the control then lays out and
// paints again).
inline bool ChangesItems(ItemMessage m) {
  return m == ItemMessage::kAdd || m == ItemMessage::kInsert || m == ItemMessage::kDelete;
}

}  // namespace qm
