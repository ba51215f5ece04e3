#include "db/gbd_writer.h"

#include "db/gbd_format.h"
#include "db/lzw.h"

bool BuildGbd(const std::vector<std::string>& texts, std::vector<BYTE>& file, std::string& error) {
  file.clear();
  if (texts.empty()) {
    error = "a database needs at least one verse";
    return false;
  }
  std::uint64_t textSize = 0;
  for (size_t i = 0; i < texts.size(); ++i) {
    if (texts[i].size() > kMaxVerseLength) {
      error = "verse " + std::to_string(i) + " is " + std::to_string(texts[i].size()) +
              " bytes long; a verse holds at most 4095";
      return false;
    }
    textSize += texts[i].size();
  }
  const std::uint64_t bodySize = texts.size() * kVerseEntrySize + textSize;
  if (bodySize > kGbdMaxBodySize || texts.size() > 0xFFFFFFFFu) {
    error = "the verses are too large for one database";
    return false;
  }

  std::vector<BYTE> body(static_cast<size_t>(bodySize));
  DWORD offset = 0;
  BYTE* text = body.data() + texts.size() * kVerseEntrySize;
  for (size_t i = 0; i < texts.size(); ++i) {
    const DWORD length = static_cast<DWORD>(texts[i].size());
    WriteLittleEndian32(body.data() + i * kVerseEntrySize, offset);
    WriteLittleEndian32(body.data() + i * kVerseEntrySize + 4, length);
    std::copy(texts[i].begin(), texts[i].end(), text + offset);
    offset += length;
  }

  const int bodyLength = static_cast<int>(body.size());
  file.resize(kGbdHeaderSize + static_cast<size_t>(LzwEncodeBound(bodyLength)));
  WriteLittleEndian32(file.data(), static_cast<DWORD>(texts.size()));
  WriteLittleEndian32(file.data() + 4, 0);
  int compressed = 0;
  if (!LzwEncode(body.data(), bodyLength, file.data() + kGbdHeaderSize,
                 static_cast<int>(file.size() - kGbdHeaderSize), &compressed)) {
    file.clear();
    error = "the verses could not be compressed";
    return false;
  }
  file.resize(kGbdHeaderSize + static_cast<size_t>(compressed));
  if (body.size() > static_cast<size_t>(compressed) * kGbdExpansionLimit) {
    file.clear();
    error = "the verses compress more than three to one, which the format cannot hold; "
            "they are too repetitive";
    return false;
  }
  return true;
}
