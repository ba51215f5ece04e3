#include "db/lzw_expander.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "tests/db/lzw_reference.h"
#include "tests/db/lzw_streams.h"

namespace {

using qmtest::Bytes;
using qmtest::Encode;
using qmtest::Pack;
using qmtest::Random;
using qmtest::Text;

// Gives a stream held in memory in the pieces the expander asks for, and
// counts what it gave.
struct PieceReader {
  const Bytes* stream;
  size_t given = 0;
  size_t calls = 0;

  static size_t Read(void* self, BYTE* buffer, size_t count) {
    auto* reader = static_cast<PieceReader*>(self);
    ++reader->calls;
    const size_t n = std::min(count, reader->stream->size() - reader->given);
    std::memcpy(buffer, reader->stream->data() + reader->given, n);
    reader->given += n;
    return n;
  }
};

constexpr BYTE kGuard = 0xA5;
constexpr size_t kGuardBytes = 64;

struct Result {
  LzwStatus status;
  Bytes bytes;  // the output, when the status is kOk
};

// Expands `stream` into `capacity` bytes followed by a guard that must stay
// untouched, from memory or piece by piece.
Result Expand(const Bytes& stream, size_t capacity, bool pieceByPiece) {
  Bytes buffer(capacity + kGuardBytes, kGuard);
  PieceReader reader{&stream};
  LzwExpander expander = pieceByPiece
                             ? LzwExpander(&PieceReader::Read, &reader, buffer.data(), capacity)
                             : LzwExpander(stream.data(), stream.size(), buffer.data(), capacity);
  Result result{expander.ExpandAll(), {}};
  for (size_t i = capacity; i < buffer.size(); ++i) {
    EXPECT_EQ(buffer[i], kGuard) << "written past the capacity at " << i;
  }
  if (result.status == LzwStatus::kOk) {
    EXPECT_TRUE(expander.finished());
    result.bytes.assign(buffer.begin(), buffer.begin() + static_cast<long>(expander.expanded()));
  }
  return result;
}

// Codes drawn at random among those defined at each point, half of them the
// code defined just then, so that strings grow long: a sound stream of
// `count` codes unless a string grows past 4096 bytes.
Bytes RandomCodes(size_t count, unsigned seed) {
  std::mt19937 rng(seed);
  std::vector<DWORD> codes{static_cast<DWORD>(rng() % 256)};
  DWORD nextFree = kLzwFirstFreeCode;
  for (size_t i = 1; i < count; ++i) {
    const DWORD highest = std::min(nextFree, kLzwLastCode);
    codes.push_back(rng() % 2 ? highest : static_cast<DWORD>(rng() % (highest + 1)));
    if (nextFree <= kLzwLastCode) ++nextFree;
  }
  codes.push_back(kLzwEndCode);
  codes.push_back(0);
  return Pack(codes);
}

// Codes 256 to 4350 each used as soon as defined (strings of 2 to 4096
// bytes), then literals until the dictionary is full; then `last`, expanded
// when every code is defined. Code 4350 stands for 4096 bytes, 4351 for 4097.
Bytes LongStringAfterTheDictionaryFills(DWORD last) {
  std::vector<DWORD> codes{'A'};
  for (DWORD code = 256; code <= 4350; ++code) codes.push_back(code);
  for (DWORD free = 4351; free <= kLzwLastCode; ++free) codes.push_back('B');
  codes.push_back(last);
  codes.push_back(kLzwEndCode);
  codes.push_back(0);
  return Pack(codes);
}

TEST(LzwExpander, AgreesWithTheStepByStepExpanderOnEveryStream) {
  std::string prose;
  for (int i = 0; prose.size() < 200000; ++i) {
    prose += "(Gen 1:" + std::to_string(i) + ") And God said, Let there be light: and there was light. ";
  }
  Bytes runs(100000, 'a');
  const Bytes noise = Random(50000, 5);
  runs.insert(runs.end(), noise.begin(), noise.end());
  const Bytes proseStream = Encode(Text(prose));
  // With room to spare, each stream expands or fails as `whole` says.
  struct Case {
    const char* name;
    Bytes stream;
    LzwStatus whole;
  } cases[] = {
      {"prose over several windows", proseStream, LzwStatus::kOk},
      {"random bytes, nearly all literals", Encode(Random(150000, 9)), LzwStatus::kOk},
      {"long runs: strings of hundreds of bytes", Encode(runs), LzwStatus::kOk},
      {"random codes with long strings", RandomCodes(20000, 1), LzwStatus::kOk},
      {"random codes, other draw", RandomCodes(9000, 2), LzwStatus::kOk},
      {"string of 4096 bytes once the dictionary is full", LongStringAfterTheDictionaryFills(4350),
       LzwStatus::kOk},
      {"string of 4097 bytes once the dictionary is full", LongStringAfterTheDictionaryFills(4351),
       LzwStatus::kStringTooLong},
      {"garbage", Random(20000, 3), LzwStatus::kUndefinedCode},
      {"stream cut in the middle of a code", Bytes(proseStream.begin(), proseStream.begin() + 70001),
       LzwStatus::kOk},
      // Eight codes fill 13 bytes; the one bits after them read as the end code.
      {"no end code at all", Pack({'x', 'y', 256, 'z', 'z', 'z', 258, 'q'}), LzwStatus::kOk},
  };
  for (const auto& c : cases) {
    Bytes unlimited;
    const size_t room = c.stream.size() * 3 + (1u << 24);
    EXPECT_EQ(qmtest::ReferenceDecode(c.stream, room, unlimited), c.whole) << c.name;
    // Room to spare, exactly enough, one byte short, and half.
    const size_t capacities[] = {room, unlimited.size(), unlimited.size() - 1, unlimited.size() / 2};
    for (size_t capacity : capacities) {
      if (capacity > room) continue;  // one short of nothing
      Bytes reference;
      const LzwStatus status = qmtest::ReferenceDecode(c.stream, capacity, reference);
      for (bool pieceByPiece : {false, true}) {
        const Result result = Expand(c.stream, capacity, pieceByPiece);
        const std::string what = std::string(c.name) + ", room " + std::to_string(capacity) +
                                 (pieceByPiece ? ", piece by piece" : ", from memory");
        ASSERT_EQ(result.status, status) << what;
        if (status == LzwStatus::kOk) {
          EXPECT_TRUE(result.bytes == reference) << what;
        }
      }
    }
  }
}

TEST(LzwExpander, StopsWhereAskedReadingOnlyWhatItNeedsAndGoesOn) {
  // As in a database, the dictionary fills early and the rest is mostly
  // single bytes: the stream is longer than what it expands to.
  const Bytes input = Random(500000, 4);
  const Bytes stream = Encode(input);
  Bytes output(input.size() * 3);
  PieceReader reader{&stream};
  LzwExpander expander(&PieceReader::Read, &reader, output.data(), output.size());

  ASSERT_EQ(expander.ExpandTo(100), LzwStatus::kOk);
  EXPECT_GE(expander.expanded(), 100u);
  EXPECT_LT(expander.expanded(), 100u + kLzwMaxStringLength);
  EXPECT_FALSE(expander.finished());
  EXPECT_LT(reader.given, stream.size() / 4) << "read far beyond the first hundred bytes";

  size_t previous = expander.expanded();
  for (size_t wanted : {size_t{101}, size_t{5000}, size_t{77777}, size_t{300001}, input.size() - 1}) {
    ASSERT_EQ(expander.ExpandTo(wanted), LzwStatus::kOk);
    EXPECT_GE(expander.expanded(), std::max(previous, wanted));
    previous = expander.expanded();
  }
  ASSERT_EQ(expander.ExpandAll(), LzwStatus::kOk);
  EXPECT_TRUE(expander.finished());
  ASSERT_EQ(expander.expanded(), input.size());
  EXPECT_TRUE(std::equal(input.begin(), input.end(), output.begin()));
  EXPECT_EQ(reader.given, stream.size());
  // Finished: asking again changes nothing.
  EXPECT_EQ(expander.ExpandTo(input.size() + 10), LzwStatus::kOk);
  EXPECT_EQ(expander.expanded(), input.size());
}

TEST(LzwExpander, AFailureStays) {
  const Bytes stream = Pack({'A', 'B', 4000, 'C', kLzwEndCode, 0});
  Bytes output(64);
  LzwExpander expander(stream.data(), stream.size(), output.data(), output.size());
  EXPECT_EQ(expander.ExpandTo(1), LzwStatus::kOk);
  EXPECT_EQ(expander.ExpandAll(), LzwStatus::kUndefinedCode);
  EXPECT_EQ(expander.ExpandAll(), LzwStatus::kUndefinedCode);
  EXPECT_EQ(expander.status(), LzwStatus::kUndefinedCode);
  EXPECT_FALSE(expander.finished());
}

}  // namespace
