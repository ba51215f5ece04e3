// Damage in the last kilobyte of the whole Bible, where a changed byte can
// alter only the last verses: every byte of it is flipped in turn (all eight
// bits at once) and the file checked as `quillmere-db check` and the
// reader's open check it. The file has no checksum, so a flip that turns a
// few letters into as many other printable letters cannot be seen; any
// other must be.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "db/gbd_expansion.h"
#include "db/gbd_whole_check.h"

namespace {

std::string ReadWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

const BYTE* Bytes(const std::string& file) { return reinterpret_cast<const BYTE*>(file.data()); }

// The expanded body as the format's own expansion gives it; empty when the
// file is refused.
std::string ExpandedBody(const std::string& file) {
  ExpandedGbd expanded;
  if (ExpandGbd(Bytes(file), file.size(), expanded) != GbdError::kNone) return {};
  return std::string(reinterpret_cast<const char*>(expanded.body.get()), expanded.bodySize);
}

bool IsControl(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte < 0x20 || byte == 0x7F;
}

TEST(DamagedTail, EveryFlipOfTheLastKilobyteThatTheRulesCanSeeIsCaught) {
  const std::string sound = ReadWhole(std::string(QM_INSTALL_DIR) + "/kjv-bible.gbd");
  ASSERT_GT(sound.size(), kGbdHeaderSize + kGbdCheckedWholeBody) << "build the shipped databases first";
  const std::string soundBody = ExpandedBody(sound);
  ASSERT_FALSE(soundBody.empty());
  int refused = 0, warned = 0, unseen = 0;
  for (size_t at = sound.size() - 1024; at < sound.size(); ++at) {
    std::string file = sound;
    file[at] = static_cast<char>(~file[at]);
    GbdExpansion expansion;
    GbdWarnings warnings;
    GbdError error = expansion.Open(Bytes(file), file.size());
    if (error == GbdError::kNone) error = CheckWholeGbd(expansion, warnings);
    if (error != GbdError::kNone) {
      ++refused;
      continue;
    }
    if (!DescribeGbdWarnings(warnings).empty()) {
      ++warned;
      continue;
    }
    // Passed unseen: only a change no rule can tell from sound text. The
    // verse table and the size stay; every byte changed is printable.
    ++unseen;
    const std::string body = ExpandedBody(file);
    ASSERT_EQ(body.size(), soundBody.size()) << "flip at " << at;
    const size_t tableSize = size_t{ReadLittleEndian32(Bytes(sound))} * kVerseEntrySize;
    EXPECT_EQ(body.compare(0, tableSize, soundBody, 0, tableSize), 0) << "flip at " << at;
    for (size_t i = tableSize; i < body.size(); ++i) {
      if (body[i] != soundBody[i]) {
        ASSERT_FALSE(IsControl(body[i])) << "flip at " << at << ", byte " << i;
      }
    }
  }
  RecordProperty("refused", refused);
  RecordProperty("warned", warned);
  RecordProperty("unseen", unseen);
  std::printf("of 1024 flips: %d refused, %d warned of, %d unseen\n", refused, warned, unseen);
}

}  // namespace
