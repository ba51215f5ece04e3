// What a list view holds: its columns, its items with their texts (or, with
// owner data, only how many there are, the parent giving the texts) and the
// one highlighted row (selected and focused).
#pragma once

#include <string>
#include <vector>

#include "platform/ui/controls/commctrl.h"

namespace qm {

class ListViewModel {
 public:
  struct Column {
    int format;  // LVCFMT_LEFT, LVCFMT_RIGHT or LVCFMT_CENTER
    int width;   // pixels
    std::u16string heading;
  };

  // Set once, as the control is created (LVS_OWNERDATA).
  void SetOwnerData(bool ownerData) { ownerData_ = ownerData; }
  bool OwnerData() const { return ownerData_; }
  int Count() const { return ownerData_ ? ownerCount_ : static_cast<int>(items_.size()); }

  // Owner data: the number of rows. False without owner data.
  bool SetOwnerCount(int count);
  // Inserts an item at item.iItem (clamped to the count) with the text,
  // parameter and highlight its mask names; its position, or -1 with owner
  // data, where items are only counted.
  int Insert(const LVITEM& item);
  bool Delete(int row);
  void Clear();

  int InsertColumn(int at, const LVCOLUMN& column);
  const std::vector<Column>& Columns() const { return columns_; }
  bool SetColumnWidth(int column, int width);
  int ColumnsWidth() const;

  // A cell's stored text; empty where there is none (and with owner data).
  std::u16string Text(int row, int column) const;
  bool SetText(int row, int column, LPCWSTR text);
  LPARAM Param(int row) const;

  int Highlighted() const { return highlighted_; }
  // Returns whether the highlight moved; -1 takes it away.
  bool SetHighlighted(int row);
  // LVM_SETITEMSTATE: LVIS_SELECTED or LVIS_FOCUSED set on a row highlights
  // it, cleared takes the highlight away; row -1 stands for every row.
  // Returns whether the highlight moved.
  bool SetState(int row, UINT state, UINT mask);
  UINT State(int row, UINT mask) const;
  // LVM_GETNEXTITEM: the next row after `start`, or with LVNI_SELECTED or
  // LVNI_FOCUSED the highlighted one if after `start`; -1 for none.
  int Next(int start, UINT flags) const;

 private:
  struct Item {
    std::u16string text;               // column 0
    std::vector<std::u16string> more;  // columns 1, 2, ...; missing ones are empty
    LPARAM param = 0;
  };

  bool ownerData_ = false;
  std::vector<Column> columns_;
  std::vector<Item> items_;
  int ownerCount_ = 0;
  int highlighted_ = -1;
};

}  // namespace qm
