// The registry file parser on any bytes: it must refuse or accept cleanly,
// and what it accepts must write out and read back the same.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/registry/reg_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto hive = qm::reg::ParseRegFile(text);
  if (!hive) return 0;
  const std::string written = qm::reg::FormatRegFile(*hive);
  const auto again = qm::reg::ParseRegFile(written);
  if (!again || !(*again == *hive)) std::abort();
  if (qm::reg::FormatRegFile(*again) != written) std::abort();
  return 0;
}
