// Streams for the expander's tests: packed by hand, compressed by the
// writer, or drawn at random.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "db/lzw.h"

namespace qmtest {

using Bytes = std::vector<BYTE>;

// Packs 13-bit codes most significant bit first, dropping a last partial
// byte: the layout of a stream, written independently of the encoder.
inline Bytes Pack(const std::vector<DWORD>& codes) {
  Bytes out;
  std::uint64_t bits = 0;
  int count = 0;
  for (DWORD code : codes) {
    bits = (bits << 13) | code;
    count += 13;
    while (count >= 8) {
      out.push_back(static_cast<BYTE>(bits >> (count - 8)));
      count -= 8;
    }
  }
  return out;
}

inline Bytes Encode(const Bytes& input) {
  Bytes out(static_cast<size_t>(LzwEncodeBound(static_cast<int>(input.size()))));
  int written = -1;
  EXPECT_TRUE(LzwEncode(input.data(), static_cast<int>(input.size()), out.data(),
                        static_cast<int>(out.size()), &written));
  out.resize(static_cast<size_t>(written));
  return out;
}

inline Bytes Text(const std::string& s) { return Bytes(s.begin(), s.end()); }

inline Bytes Random(size_t n, unsigned seed) {
  std::mt19937 rng(seed);
  Bytes out(n);
  for (auto& b : out) b = static_cast<BYTE>(rng());
  return out;
}

}  // namespace qmtest
