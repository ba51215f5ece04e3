// Feeds arbitrary text to quillmere-db's source reader; whatever it accepts
// holds no control character, and whatever the writer builds from it must
// read back as a sound database with the same verses.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "db/gbd_format.h"
#include "db/gbd_writer.h"
#include "tools/quillmere-db/verse_source.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  const ParsedSource source = ReadVerseSource(std::string_view(reinterpret_cast<const char*>(data), size));
  if (source.errors.size() > ParsedSource::kMaxSourceRemarks || source.errorLines < source.errors.size() ||
      source.warnings.size() > ParsedSource::kMaxSourceRemarks || source.texts.size() != source.lines.size()) {
    abort();
  }
  for (const std::string& text : source.texts) {
    for (char ch : text) {
      const auto byte = static_cast<unsigned char>(ch);
      if (byte < 0x20 || byte == 0x7F) abort();  // a control character was stored
    }
  }
  if (!source.ok()) return 0;
  std::vector<BYTE> file;
  if (BuildGbdFile(source.texts, file) != GbdBuildError::kNone) return 0;  // e.g. too repetitive
  ExpandedGbd expanded;
  if (ExpandGbd(file.data(), file.size(), expanded) != GbdError::kNone) abort();
  if (expanded.header.dwVerseCount != source.texts.size()) abort();
  for (DWORD i = 0; i < expanded.header.dwVerseCount; ++i) {
    VerseEntry entry = expanded.Entry(i);
    std::string_view stored(reinterpret_cast<const char*>(expanded.Text()) + entry.dwOffset,
                            entry.dwLength);
    if (stored != source.texts[i]) abort();
  }
  return 0;
}
