// Feeds arbitrary bytes to the expander as a stream, and to the writer as
// data: the expander must never write past its capacity, and whatever it
// expands, and whatever the writer compresses, must come back unchanged.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "db/lzw.h"

namespace {

std::vector<BYTE> RoundTrip(const BYTE* data, int size) {
  std::vector<BYTE> stream(static_cast<size_t>(LzwEncodeBound(size)));
  int written = 0;
  if (!LzwEncode(data, size, stream.data(), static_cast<int>(stream.size()), &written)) abort();
  std::vector<BYTE> back(static_cast<size_t>(size));
  int expanded = 0;
  if (!LzwDecode(stream.data(), written, back.data(), size, &expanded)) abort();
  back.resize(static_cast<size_t>(expanded));
  return back;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  const int length = static_cast<int>(size);
  // The database reader's capacity: three times the stream.
  std::vector<BYTE> out(size * 3);
  int expanded = 0;
  if (LzwDecode(data, length, out.data(), static_cast<int>(out.size()), &expanded) && expanded > 0) {
    out.resize(static_cast<size_t>(expanded));
    if (RoundTrip(out.data(), expanded) != out) abort();
  }
  if (size > 0) {
    std::vector<BYTE> back = RoundTrip(data, length);
    if (back.size() != size || std::memcmp(back.data(), data, size) != 0) abort();
  }
  return 0;
}
