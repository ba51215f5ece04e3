// Reads the entries of a SWORD "zText" module (zlib-compressed blocks) from
// its six files, each read whole once. The SWORD library reads the same
// files ten bytes at a time, with a seek before each index entry: for a
// whole Bible that is some 700,000 system calls, more time than the verses'
// rendering takes.
//
// The entries are given as the library gives them before its filters
// (the stored bytes up to the entry's size or the first zero byte), so
// that an import through this reader is the same as one through the
// library. Anything this reader does not read as the library does (another
// driver or compression, an enciphered module, a missing or damaged file)
// answers "not here", and the caller asks the library instead.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class ZTextReader {
 public:
  // Where the verse `index` (within its testament, 1 = Old, 2 = New) is
  // stored: the block, and the entry's start and size in the expanded block.
  struct Place {
    std::uint32_t block = 0;
    std::uint32_t start = 0;
    std::uint16_t size = 0;
  };

  // Reads the files of the module stored in the folder `dataPath` whose
  // blocks hold a book, a chapter or a verse (`blockType` as the module's
  // configuration says: "BOOK", "CHAPTER", "VERSE"; empty means chapter).
  ZTextReader(const std::string& dataPath, std::string_view blockType);

  // False when neither testament could be read.
  bool usable() const { return testaments_[0].usable || testaments_[1].usable; }

  // The place of verse `index` of `testament`, or nothing when this reader
  // cannot tell it (the caller then asks the library).
  std::optional<Place> Find(int testament, long index) const;

  // The stored bytes of the entry at `place`, as the library reads them:
  // empty for a size of 0 or a start beyond the block's text. Nothing when
  // the block cannot be expanded.
  std::optional<std::string> Read(int testament, const Place& place);

 private:
  struct Testament {
    bool usable = false;
    std::string blocks;   // 12 bytes a block: offset, compressed size, expanded size
    std::string places;   // 10 bytes a verse: block, start, size
    std::string text;     // the compressed blocks
  };
  bool Expand(int testament, std::uint32_t block);

  Testament testaments_[2];
  // The block expanded last, as the library keeps it: its text up to the
  // first zero byte.
  int cachedTestament_ = 0;
  std::uint32_t cachedBlock_ = 0;
  std::vector<char> cache_;
  size_t cacheLength_ = 0;
};
