/*
 * Reads a compressed verse module by loading each testament's three files whole at construction: a
 * block index, a verse index and the compressed text. Find turns a verse number into a Place from
 * the verse index; Read then expands that Place's block, keeping only the block expanded last, and
 * cuts the entry from it. A testament any of whose files could not be read answers nothing from
 * either call.
 */
#include "tools/quillmere-db/ztext_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <strings.h>
#include <zlib.h>

#include <cerrno>
#include <cstring>

#include "platform/files/descriptor.h"

namespace {

using qm::Descriptor;

constexpr size_t kBlockEntrySize = 12;
constexpr size_t kPlaceEntrySize = 10;
// The bound on expanded bytes per compressed byte used in Expand.
constexpr std::uint64_t kMostExpansion = 1032;

// The whole file, read with as few calls as its size allows.
bool ReadWhole(const std::string& path, std::string& contents) {
  const Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  struct stat status {};
  // Anything but a regular file is refused, as is a failed open or stat.
  if (file.get() < 0 || ::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode)) return false;
  contents.resize(static_cast<size_t>(status.st_size));
  size_t done = 0;
  while (done < contents.size()) {
    const ssize_t got = ::read(file.get(), contents.data() + done, contents.size() - done);
    if (got < 0 && errno == EINTR) continue;
    // A read of 0 before the stat size is reached means the file came up short, and fails.
    if (got <= 0) return false;
    done += static_cast<size_t>(got);
  }
  return true;
}

// The modules store their numbers little-endian.
std::uint32_t Read32(const std::string& bytes, size_t at) {
  const auto* b = reinterpret_cast<const unsigned char*>(bytes.data() + at);
  // b[3] is widened before its shift so bit 31 is set in an unsigned value, not shifted into an
  // int's sign.
  return b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
}

std::uint16_t Read16(const std::string& bytes, size_t at) {
  const auto* b = reinterpret_cast<const unsigned char*>(bytes.data() + at);
  return static_cast<std::uint16_t>(b[0] | (b[1] << 8));
}

// The letter the library names the files of each kind of block with.
char BlockLetter(std::string_view blockType) {
  // Compared without regard to case: "book" and "Book" both give 'b'.
  if (strcasecmp(std::string(blockType).c_str(), "BOOK") == 0) return 'b';
  if (strcasecmp(std::string(blockType).c_str(), "VERSE") == 0) return 'v';
  return 'c';  // CHAPTER, the library's choice when none is named
}

}  // namespace

ZTextReader::ZTextReader(const std::string& dataPath, std::string_view blockType) {
  const char letter = BlockLetter(blockType);
  const char* const names[2] = {"ot", "nt"};
  for (int t = 0; t < 2; ++t) {
    // For dataPath "mods/m" and chapter blocks: "mods/m/ot.czs", "ot.czv" and "ot.czz", then
    // "nt.cz...".
    const std::string stem = dataPath + "/" + names[t] + "." + letter + "z";
    Testament& testament = testaments_[t];
    // The && stops at the first unreadable file, and one missing file makes that testament
    // unusable.
    testament.usable = ReadWhole(stem + "s", testament.blocks) && ReadWhole(stem + "v", testament.places) &&
                       ReadWhole(stem + "z", testament.text);
  }
}

std::optional<ZTextReader::Place> ZTextReader::Find(int testament, long index) const {
  if (testament < 1 || testament > 2 || index < 0) return std::nullopt;
  const Testament& files = testaments_[testament - 1];
  // Verse 3 reads the ten bytes from 30 to 39.
  const size_t at = static_cast<size_t>(index) * kPlaceEntrySize;
  if (!files.usable || at + kPlaceEntrySize > files.places.size()) return std::nullopt;
  return Place{Read32(files.places, at), Read32(files.places, at + 4), Read16(files.places, at + 8)};
}

bool ZTextReader::Expand(int testament, std::uint32_t block) {
  const Testament& files = testaments_[testament - 1];
  const size_t at = static_cast<size_t>(block) * kBlockEntrySize;
  if (at + kBlockEntrySize > files.blocks.size()) return false;
  const std::uint32_t offset = Read32(files.blocks, at);
  const std::uint32_t compressed = Read32(files.blocks, at + 4);
  const std::uint32_t expanded = Read32(files.blocks, at + 8);
  // The subtraction is safe because offset was checked first, and it cannot overflow as offset +
  // compressed could.
  if (offset > files.text.size() || compressed > files.text.size() - offset) return false;
  // zlib expands no byte to more than 1032: a larger size is damage, not
  // memory to take.
  if (expanded > static_cast<std::uint64_t>(compressed) * kMostExpansion + kMostExpansion) return false;

  // One byte more than the stated size, so the terminator fits even when the block expands in
  // full.
  cache_.assign(static_cast<size_t>(expanded) + 1, '\0');
  uLongf length = expanded;
  if (::uncompress(reinterpret_cast<Bytef*>(cache_.data()), &length,
                   reinterpret_cast<const Bytef*>(files.text.data() + offset), compressed) != Z_OK) {
    // cache_ was already overwritten, so no block may count as cached.
    cachedTestament_ = 0;
    return false;
  }
  cache_[length] = '\0';
  // The library keeps the block's text up to its first zero byte.
  cacheLength_ = std::strlen(cache_.data());
  cachedTestament_ = testament;
  cachedBlock_ = block;
  return true;
}

std::optional<std::string> ZTextReader::Read(int testament, const Place& place) {
  if (testament < 1 || testament > 2 || !testaments_[testament - 1].usable) return std::nullopt;
  if (place.size == 0) return std::string();
  // Only a different block is expanded; verses sharing a block share one expansion.
  if ((cachedTestament_ != testament || cachedBlock_ != place.block) && !Expand(testament, place.block)) {
    return std::nullopt;
  }
  if (place.start >= cacheLength_) return std::string();
  const char* entry = cache_.data() + place.start;
  // Ends at the entry's size or at its first zero byte, whichever comes first.
  return std::string(entry, strnlen(entry, place.size));
}
