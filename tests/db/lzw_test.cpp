/*
 * Checks the LZW writer and expander against streams built without them: exact bit layouts, round
 * trips, streams cut short, corrupt streams and bad arguments. Decode wraps LzwDecode in a buffer
 * with guard bytes after its capacity, so every decode also checks that nothing lands past the
 * room it was given. Pack and Unpack write and read the 13-bit codes on their own, and the
 * cut-stream test uses both to build the stream whose expansion a cut stream must equal.
 */
#include "db/lzw.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/db/lzw_streams.h"

namespace {

using qmtest::Bytes;
using qmtest::Encode;
using qmtest::Pack;
using qmtest::Random;
using qmtest::Text;

// The codes of a stream, read independently of the expander.
std::vector<DWORD> Unpack(const Bytes& stream) {
  // Mirrors Pack: bits gather most significant first and every 13 make one code, so trailing bits
  // too few for a code, such as the tail of the padding after the end code, are dropped.
  std::vector<DWORD> codes;
  std::uint64_t bits = 0;
  int count = 0;
  for (BYTE byte : stream) {
    bits = (bits << 8) | byte;
    count += 8;
    if (count >= 13) {
      codes.push_back(static_cast<DWORD>((bits >> (count - 13)) & 0x1FFF));
      count -= 13;
    }
  }
  return codes;
}

// A byte written over the guard is caught only if it differs from this value.
constexpr BYTE kGuard = 0xA5;
constexpr size_t kGuardBytes = 64;

// Decodes into a buffer of `capacity` bytes followed by guard bytes and
// checks that the guard is untouched.
BOOL Decode(const Bytes& stream, int capacity, Bytes& out, LzwStatus& status) {
  Bytes buffer(static_cast<size_t>(capacity) + kGuardBytes, kGuard);
  int written = -1;
  BOOL ok = LzwDecode(stream.data(), static_cast<int>(stream.size()), buffer.data(), capacity,
                      &written, &status);
  for (size_t i = static_cast<size_t>(capacity); i < buffer.size(); ++i) {
    EXPECT_EQ(buffer[i], kGuard) << "written past the capacity at " << i;
  }
  // Only the first written bytes are kept, so out holds what the expander reports and none of the
  // guard-filled rest.
  out.assign(buffer.begin(), buffer.begin() + written);
  return ok;
}

TEST(Lzw, StreamsHaveTheExactBitLayout) {
  struct Case {
    std::string input;
    std::vector<DWORD> codes;
  } cases[] = {
      {"a", {'a', kLzwEndCode, 0}},
      // A code equal to the next free code: "aa" is defined and used at once.
      {"aaa", {'a', 256, kLzwEndCode, 0}},
      {"ABABABA", {'A', 'B', 256, 258, kLzwEndCode, 0}},
      {"\xFF", {0xFF, kLzwEndCode, 0}},
  };
  // Each hand-packed stream must equal the writer's output byte for byte and expand back to the
  // text; the trailing 0 code pads the stream so Pack keeps every bit of the end code. In ABABABA,
  // 258 arrives while it is the expander's next free code, as 256 does in aaa, so it stands for
  // the previous string AB plus its first byte: ABA.
  for (const auto& c : cases) {
    Bytes stream = Pack(c.codes);
    EXPECT_EQ(Encode(Text(c.input)), stream) << c.input;
    Bytes out;
    LzwStatus status;
    ASSERT_TRUE(Decode(stream, 64, out, status)) << c.input;
    EXPECT_EQ(out, Text(c.input));
  }
  // A worked layout: 'a' is 97, 0000001100001 in 13 bits, and 256 is 0000100000000; together they
  // fill 0x03, 0x08, 0x40 and the top two bits of 0x3F. Four codes are 52 bits, so six whole bytes
  // remain and the last four bits of the padding code are dropped.
  EXPECT_EQ(Pack({'a', 256, kLzwEndCode, 0}), (Bytes{0x03, 0x08, 0x40, 0x3F, 0xFE, 0x00}));
}

TEST(Lzw, RoundTripsReproduceTheInputExactly) {
  std::string prose;
  for (int i = 0; i < 400; ++i) prose += "In the beginning God created the heavens and the earth. ";
  Bytes allValues(256);
  for (int i = 0; i < 256; ++i) allValues[static_cast<size_t>(i)] = static_cast<BYTE>(i);
  Bytes endsInFF = Text("verse text");
  endsInFF.push_back(0xFF);
  struct Case {
    const char* name;
    Bytes input;
  } cases[] = {
      {"one byte", Bytes{0x42}},
      {"three equal bytes", Bytes(3, 'x')},
      {"thousands of equal bytes", Bytes(5000, 0)},
      {"ends in 0xFF", endsInFF},
      {"only 0xFF", Bytes(300, 0xFF)},
      {"every byte value", allValues},
      {"prose", Text(prose)},
      // Far more than 7935 codes: the dictionary fills and the stream goes on.
      {"random data filling the dictionary", Random(60000, 7)},
  };
  for (const auto& c : cases) {
    Bytes stream = Encode(c.input);
    // The writer's own bound on its output must hold for every input, the dictionary-filling
    // random data included.
    ASSERT_LE(stream.size(), static_cast<size_t>(LzwEncodeBound(static_cast<int>(c.input.size()))));
    Bytes out;
    // Starting from a status a successful decode should not leave shows that success sets kOk.
    LzwStatus status = LzwStatus::kBadArguments;
    ASSERT_TRUE(Decode(stream, static_cast<int>(c.input.size()), out, status)) << c.name;
    EXPECT_EQ(status, LzwStatus::kOk);
    EXPECT_EQ(out, c.input) << c.name;
    // One byte less room: refused, and nothing written beyond it.
    EXPECT_FALSE(Decode(stream, static_cast<int>(c.input.size()) - 1, out, status)) << c.name;
    // The exact input size is the boundary: for the one-byte input the refused call gets a
    // capacity of 0.
    EXPECT_EQ(status, LzwStatus::kOutputFull) << c.name;
  }
}

TEST(Lzw, StreamCutAfterWholeGroupsOfEightCodesGivesTheirBytes) {
  Bytes input = Random(3000, 11);
  std::string prose = "and God said let there be light and there was light ";
  for (int i = 0; i < 30; ++i) input.insert(input.end(), prose.begin(), prose.end());
  Bytes stream = Encode(input);
  // Eight 13-bit codes are 104 bits, exactly 13 bytes, so a cut at a multiple of 13 bytes ends on
  // a code boundary; groups step by 37 so the cuts spread through the stream.
  const size_t bytesPerEightCodes = 13;
  size_t previous = 0;
  const std::vector<DWORD> codes = Unpack(stream);
  for (size_t groups = 1; groups * bytesPerEightCodes < stream.size(); groups += 37) {
    Bytes cut(stream.begin(), stream.begin() + static_cast<long>(groups * bytesPerEightCodes));
    Bytes out;
    LzwStatus status;
    ASSERT_TRUE(Decode(cut, static_cast<int>(input.size()), out, status)) << groups;
    // Exactly the bytes of the first 8 * groups codes, as if the writer had
    // ended the stream there.
    std::vector<DWORD> before(codes.begin(), codes.begin() + static_cast<long>(groups * 8));
    // The end code and a padding 0, as in the layout test, make Pack emit the whole end code.
    before.push_back(kLzwEndCode);
    before.push_back(0);
    Bytes expected;
    ASSERT_TRUE(Decode(Pack(before), static_cast<int>(input.size()), expected, status));
    EXPECT_EQ(out, expected) << groups;
    ASSERT_LE(out.size(), input.size());
    EXPECT_TRUE(std::equal(out.begin(), out.end(), input.begin())) << groups;
    // Every code yields at least one byte, so each later cut must yield strictly more.
    EXPECT_GT(out.size(), previous);
    previous = out.size();
  }
}

TEST(Lzw, CorruptStreamsAreRefused) {
  std::vector<DWORD> tooLong = {'A'};
  // Each code is the next free code: strings of 2, 3, ... 4096 bytes.
  for (DWORD code = 256; code <= 256 + 4094; ++code) tooLong.push_back(code);
  // Code 256 + k, each arriving as the next free code, expands to k + 2 bytes of 'A', so the last
  // of these, 256 + 4094, is 4096 bytes long.
  std::vector<DWORD> justFits = tooLong;
  justFits.push_back(kLzwEndCode);
  tooLong.push_back(256 + 4095);  // 4097 bytes: beyond the decode stack
  tooLong.push_back(kLzwEndCode);
  // 16,777,216 bytes exceeds the 8,390,656 that justFits expands to, so room never decides the
  // too-long case.
  const int bigEnough = 1 << 24;
  struct Case {
    const char* name;
    Bytes stream;
    int capacity;
    LzwStatus status;
  } cases[] = {
      {"first code not a byte", Pack({300, kLzwEndCode}), 64, LzwStatus::kUndefinedCode},
      {"code two above the next free code", Pack({'A', 257, kLzwEndCode}), 64, LzwStatus::kUndefinedCode},
      {"code far above", Pack({'A', 'B', 'C', 4000, kLzwEndCode}), 64, LzwStatus::kUndefinedCode},
      {"string longer than 4096 bytes", Pack(tooLong), bigEnough, LzwStatus::kStringTooLong},
      {"more output than room", Pack({'A', 'B', 'C', kLzwEndCode}), 2, LzwStatus::kOutputFull},
      {"no room at all", Pack({'A', kLzwEndCode}), 0, LzwStatus::kOutputFull},
      {"dictionary string beyond room", Pack({'A', 'B', 256, kLzwEndCode}), 3, LzwStatus::kOutputFull},
  };
  // In the last case A, B and then 256, which stands for AB, need four bytes against a room of
  // three.
  for (const auto& c : cases) {
    Bytes out;
    // Starting at kOk means each case must set its failing status itself.
    LzwStatus status = LzwStatus::kOk;
    EXPECT_FALSE(Decode(c.stream, c.capacity, out, status)) << c.name;
    EXPECT_EQ(status, c.status) << c.name;
  }
  Bytes out;
  LzwStatus status;
  ASSERT_TRUE(Decode(Pack(justFits), bigEnough, out, status));
  EXPECT_EQ(out.size(), 4096u * 4097u / 2u);  // 1 + (2 + 3 + ... + 4096)
  EXPECT_EQ(out, Bytes(out.size(), 'A'));
}

TEST(Lzw, EmptyInputAndBadArguments) {
  BYTE out[4];
  int written = -1;
  LzwStatus status;
  // No input at all reads as one bits: the end code, and nothing expanded.
  EXPECT_TRUE(LzwDecode(nullptr, 0, out, 4, &written, &status));
  // The end code expands to nothing.
  EXPECT_EQ(written, 0);
  // A negative input length is refused with kBadArguments.
  EXPECT_FALSE(LzwDecode(out, -1, out, 4, &written, &status));
  EXPECT_EQ(status, LzwStatus::kBadArguments);
  // A null written pointer is refused even with no status argument given.
  EXPECT_FALSE(LzwDecode(out, 4, out, 4, nullptr));
  EXPECT_FALSE(LzwEncode(out, 0, out, 4, &written));  // the writer needs a byte
  EXPECT_FALSE(LzwEncode(out, 4, out, 2, &written));  // too little room
  // A refused encode reports zero bytes written.
  EXPECT_EQ(written, 0);
}

}  // namespace
