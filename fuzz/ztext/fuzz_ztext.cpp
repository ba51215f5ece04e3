// Feeds arbitrary files of a compressed SWORD module (block index, verse
// index, blocks) to the importer's own reader of them: every verse's place
// and text is asked for, and a text is never longer than its place says.
// The input is split in three at the two 16-bit lengths it starts with.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "tools/quillmere-db/ztext_reader.h"

namespace {

const std::string& Folder() {
  static const std::string folder = [] {
    char name[] = "/tmp/fuzz_ztext.XXXXXX";
    return std::string(::mkdtemp(name) ? name : "/tmp");
  }();
  return folder;
}

void Write(const std::string& path, std::string_view bytes) {
  if (FILE* file = std::fopen(path.c_str(), "wb")) {
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  if (size < 4) return 0;
  std::string_view rest(reinterpret_cast<const char*>(data) + 4, size - 4);
  const size_t blocks = std::min<size_t>(data[0] | (data[1] << 8), rest.size());
  const size_t places = std::min<size_t>(data[2] | (data[3] << 8), rest.size() - blocks);
  Write(Folder() + "/ot.bzs", rest.substr(0, blocks));
  Write(Folder() + "/ot.bzv", rest.substr(blocks, places));
  Write(Folder() + "/ot.bzz", rest.substr(blocks + places));
  ZTextReader reader(Folder(), "BOOK");
  if (!reader.usable()) return 0;
  for (long index = 0; index <= static_cast<long>(places / 10) + 1; ++index) {
    const auto place = reader.Find(1, index);
    if (!place) continue;
    const auto text = reader.Read(1, *place);
    if (text && text->size() > place->size) abort();
  }
  if (reader.Find(2, 0) || reader.Find(3, 0) || reader.Find(1, -1)) abort();  // no New Testament files
  return 0;
}
