// How the search rule compares the bytes of a single-byte code page: the
// bytes whose characters compare equal (the same letter in either case when
// case does not matter; a straight quote and its typographic forms) form a
// class, and each byte folds to one byte of its class. Text folded through
// the table can then be searched byte for byte for a phrase folded the same
// way.
#pragma once

#include <array>
#include <unordered_map>

#include "db/single_byte_code_page.h"
#include "platform/base/wintypes.h"

class ByteFoldTable {
 public:
  // The table of `page` with case mattering or not; built once each.
  static const ByteFoldTable& For(const SingleByteCodePage& page, BOOL matchCase);
  ByteFoldTable(const SingleByteCodePage& page, BOOL matchCase);

  // The byte a phrase character folds to; -1 when no byte of the code page
  // compares equal to it (such a phrase is in no verse).
  int ByteOf(WCHAR ch) const;
  unsigned char Fold(unsigned char byte) const { return fold_[byte]; }
  // Whether `byte` (a folded byte) stands for itself only.
  bool Alone(unsigned char byte) const { return classSize_[byte] == 1; }
  // Folds n bytes into `to`.
  void Fold(const unsigned char* from, size_t n, char* to) const;

 private:
  BOOL matchCase_;
  std::array<unsigned char, 256> fold_{};
  std::array<int, 256> classSize_{};                // by folded byte
  std::unordered_map<WCHAR, unsigned char> byKey_;  // compared character -> folded byte
  bool asciiToSmall_ = false;  // ASCII folds A-Z to a-z and keeps the rest
  bool asciiKept_ = false;     // ASCII folds to itself
};
