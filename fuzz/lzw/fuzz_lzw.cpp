// Feeds arbitrary bytes to the expander as a stream, and to the writer as
// data: the expander must never write past its capacity, must agree with the
// step-by-step expander on every stream, and whatever it expands, and
// whatever the writer compresses, must come back unchanged.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "db/lzw.h"
#include "tests/db/lzw_reference.h"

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
  LzwStatus status = LzwStatus::kOk;
  const BOOL ok = LzwDecode(data, length, out.data(), static_cast<int>(out.size()), &expanded, &status);
  std::vector<BYTE> reference;
  if (qmtest::ReferenceDecode(std::vector<BYTE>(data, data + size), out.size(), reference) != status) {
    abort();
  }
  if (ok && (reference.size() != static_cast<size_t>(expanded) ||
             !std::equal(reference.begin(), reference.end(), out.begin()))) {
    abort();
  }
  if (ok && expanded > 0) {
    out.resize(static_cast<size_t>(expanded));
    if (RoundTrip(out.data(), expanded) != out) abort();
  }
  if (size > 0) {
    std::vector<BYTE> back = RoundTrip(data, length);
    if (back.size() != size || std::memcmp(back.data(), data, size) != 0) abort();
  }
  return 0;
}
