// Feeds arbitrary text to quillmere-db's source reader; whatever it accepts
// and the writer builds must read back as a sound database with the same
// verses.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "db/gbd_format.h"
#include "db/gbd_writer.h"
#include "tools/quillmere-db/verse_source.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  std::vector<std::string> texts;
  std::string error;
  if (!ParseVerseSource(std::string_view(reinterpret_cast<const char*>(data), size), texts, error)) {
    if (error.empty()) abort();  // a refusal always says why
    return 0;
  }
  std::vector<BYTE> file;
  if (!BuildGbd(texts, file, error)) return 0;  // e.g. too repetitive for the format
  ExpandedGbd expanded;
  if (ExpandGbd(file.data(), file.size(), expanded) != GbdError::kNone) abort();
  if (expanded.header.dwVerseCount != texts.size()) abort();
  for (DWORD i = 0; i < expanded.header.dwVerseCount; ++i) {
    VerseEntry entry = expanded.Entry(i);
    std::string_view stored(reinterpret_cast<const char*>(expanded.Text()) + entry.dwOffset,
                            entry.dwLength);
    if (stored != texts[i]) abort();
  }
  return 0;
}
