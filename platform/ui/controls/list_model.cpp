/*
 * Keeps the items of a list box or combo box and answers their item messages. ListModel holds each
 * item's text and value in order, along with a selected index that shifts as items are added or
 * removed before it. ListBoxItemMessage and ComboBoxItemMessage map each control's message codes
 * onto one shared ItemMessage set. AnswerItemMessage then runs that message against a model,
 * turning kNone into -1.
 */
#include "platform/ui/controls/list_model.h"

#include <algorithm>

#include "platform/ui/controls/control_util.h"
#include "platform/ui/window/winuser.h"

namespace qm {

int ListModel::Add(std::u16string_view text, bool sorted) {
  auto at = items_.end();
  if (sorted) {
    // upper_bound with a strict "less than" puts the new item after any equal ones. With "a", "B",
    // "c" in place, adding "b" stops at "c", so the new item goes in at index 2.
    at = std::upper_bound(items_.begin(), items_.end(), text, [](std::u16string_view t, const Item& item) {
      return CompareIgnoringCase(t, item.text) < 0;
    });
  }
  const int index = static_cast<int>(at - items_.begin());
  items_.insert(at, Item{std::u16string(text), 0});
  // A selection at or after the new index moves down one so that it stays on its item. In the
  // example above, a selection at 2 becomes 3.
  if (selection_ >= index) ++selection_;
  return index;
}

int ListModel::Insert(int index, std::u16string_view text) {
  // -1 means append, so an empty model accepts index 0 or -1.
  if (index == -1) index = Count();
  if (index < 0 || index > Count()) return kNone;
  items_.insert(items_.begin() + index, Item{std::u16string(text), 0});
  if (selection_ >= index) ++selection_;
  return index;
}

bool ListModel::Remove(int index) {
  if (!Valid(index)) return false;
  items_.erase(items_.begin() + index);
  // Removing the selected item leaves nothing selected. A selection after it shifts up to keep its
  // item.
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
  // The search starts just after `after` and wraps round. With n=3 and after=1 it checks 2, 0, 1.
  // An out-of-range `after` starts at 0. With no items the loop never runs, so the modulo never
  // divides by zero.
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

namespace {

std::u16string_view TextOf(LPARAM lParam) {
  // A null pointer reads as empty text.
  return lParam ? std::u16string_view(reinterpret_cast<LPCWSTR>(lParam)) : std::u16string_view();
}

LRESULT IndexOrError(int index) { return index == ListModel::kNone ? -1 : index; }

}  // namespace

// Returns nullopt for messages that are not item messages.
std::optional<ItemMessage> ListBoxItemMessage(UINT message) {
  switch (message) {
    case LB_ADDSTRING: return ItemMessage::kAdd;
    case LB_INSERTSTRING: return ItemMessage::kInsert;
    case LB_DELETESTRING: return ItemMessage::kDelete;
    case LB_GETCOUNT: return ItemMessage::kCount;
    case LB_GETCURSEL: return ItemMessage::kSelection;
    case LB_FINDSTRING: return ItemMessage::kFindPrefix;
    case LB_FINDSTRINGEXACT: return ItemMessage::kFindExact;
    case LB_GETTEXT: return ItemMessage::kText;
    case LB_GETTEXTLEN: return ItemMessage::kTextLength;
    case LB_GETITEMDATA: return ItemMessage::kData;
    case LB_SETITEMDATA: return ItemMessage::kSetData;
    default: return std::nullopt;
  }
}

std::optional<ItemMessage> ComboBoxItemMessage(UINT message) {
  switch (message) {
    case CB_ADDSTRING: return ItemMessage::kAdd;
    case CB_INSERTSTRING: return ItemMessage::kInsert;
    case CB_DELETESTRING: return ItemMessage::kDelete;
    case CB_GETCOUNT: return ItemMessage::kCount;
    case CB_GETCURSEL: return ItemMessage::kSelection;
    case CB_FINDSTRING: return ItemMessage::kFindPrefix;
    case CB_FINDSTRINGEXACT: return ItemMessage::kFindExact;
    case CB_GETLBTEXT: return ItemMessage::kText;
    case CB_GETLBTEXTLEN: return ItemMessage::kTextLength;
    case CB_GETITEMDATA: return ItemMessage::kData;
    case CB_SETITEMDATA: return ItemMessage::kSetData;
    default: return std::nullopt;
  }
}

LRESULT AnswerItemMessage(ListModel& model, ItemMessage message, WPARAM wParam, LPARAM lParam, bool sorted) {
  // The cast goes through a signed type, so a WPARAM holding -1 arrives as index -1.
  const int index = static_cast<int>(static_cast<std::intptr_t>(wParam));
  switch (message) {
    case ItemMessage::kAdd:
      return model.Add(TextOf(lParam), sorted);
    case ItemMessage::kInsert:
      return IndexOrError(model.Insert(index, TextOf(lParam)));
    case ItemMessage::kDelete:
      // On success the answer is the number of items left, not a boolean.
      return model.Remove(index) ? model.Count() : -1;
    case ItemMessage::kCount:
      return model.Count();
    case ItemMessage::kSelection:
      return IndexOrError(model.Selection());
    case ItemMessage::kFindPrefix:
      return IndexOrError(model.FindPrefix(index, TextOf(lParam)));
    case ItemMessage::kFindExact:
      return IndexOrError(model.FindExact(index, TextOf(lParam)));
    case ItemMessage::kText: {
      if (!model.Valid(index)) return -1;
      const std::u16string& text = model.Text(index);
      if (lParam) {
        auto* out = reinterpret_cast<LPWSTR>(lParam);
        // The caller's buffer must hold the text plus its terminator. The answer is the length
        // without the terminator. A null buffer only asks for that length.
        std::copy(text.begin(), text.end(), out);
        out[text.size()] = 0;
      }
      return static_cast<LRESULT>(text.size());
    }
    case ItemMessage::kTextLength:
      return model.Valid(index) ? static_cast<LRESULT>(model.Text(index).size()) : -1;
    case ItemMessage::kData:
      return model.Valid(index) ? model.Data(index) : -1;
    case ItemMessage::kSetData:
      if (!model.Valid(index)) return -1;
      model.SetData(index, lParam);
      return 0;
  }
  // This is reached only for a value outside the enum's cases.
  return -1;
}

}  // namespace qm
