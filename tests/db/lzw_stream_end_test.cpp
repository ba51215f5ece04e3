#include "db/lzw_stream_end.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "db/lzw.h"

namespace {

std::vector<BYTE> Encode(const std::string& text) {
  std::vector<BYTE> stream(static_cast<size_t>(LzwEncodeBound(static_cast<int>(text.size()))));
  int written = 0;
  EXPECT_TRUE(LzwEncode(reinterpret_cast<const BYTE*>(text.data()), static_cast<int>(text.size()),
                        stream.data(), static_cast<int>(stream.size()), &written));
  stream.resize(static_cast<size_t>(written));
  return stream;
}

TEST(LzwStreamEnd, TheWritersStreamEndsAtItsLastByteWhateverFollows) {
  // Lengths that put the end code at every bit position of a byte.
  for (int length = 1; length <= 24; ++length) {
    std::string text;
    for (int i = 0; i < length; ++i) text += static_cast<char>('a' + (i * 7) % 26);
    std::vector<BYTE> stream = Encode(text);
    const LzwStreamEnd end = FindLzwStreamEnd(stream.data(), stream.size());
    EXPECT_TRUE(end.hasEndCode) << length;
    EXPECT_EQ(end.length, stream.size()) << length;

    std::vector<BYTE> joined = stream;
    joined.insert(joined.end(), {0x00, 0x00, 0xFF, 0x12});
    const LzwStreamEnd withMore = FindLzwStreamEnd(joined.data(), joined.size());
    EXPECT_TRUE(withMore.hasEndCode) << length;
    EXPECT_EQ(withMore.length, stream.size()) << length;
  }
}

TEST(LzwStreamEnd, AStreamWithoutItsEndCodeTakesItsWholeLength) {
  // Eight codes of 'a' (97) fill 13 bytes exactly; no end code follows.
  std::vector<BYTE> stream(13, 0);
  for (int code = 0; code < 8; ++code) {
    for (int k = 0; k < kLzwCodeBits; ++k) {
      const int bit = code * kLzwCodeBits + k;
      if ((97 >> (kLzwCodeBits - 1 - k)) & 1) stream[static_cast<size_t>(bit / 8)] |= 0x80 >> (bit % 8);
    }
  }
  LzwStreamEnd end = FindLzwStreamEnd(stream.data(), stream.size());
  EXPECT_FALSE(end.hasEndCode);
  EXPECT_EQ(end.length, 13u);
  // One byte more: the last code is cut short, and the one bits that
  // complete it, as the expander reads them, make it the end code.
  stream.push_back(0xFF);
  end = FindLzwStreamEnd(stream.data(), stream.size());
  EXPECT_TRUE(end.hasEndCode);
  EXPECT_EQ(end.length, 14u);
  EXPECT_FALSE(FindLzwStreamEnd(nullptr, 0).hasEndCode);
}

}  // namespace
