// Builders of ".gbd" files for tests, good and broken.
#pragma once

#include <string>
#include <vector>

#include "db/gbd_format.h"
#include "db/gbd_writer.h"
#include "db/lzw.h"

namespace qmtest {

inline std::string AsString(const std::vector<BYTE>& bytes) {
  return std::string(bytes.begin(), bytes.end());
}

// A sound database holding `texts`.
inline std::string GoodGbd(const std::vector<std::string>& texts) {
  std::vector<BYTE> file;
  std::string error;
  BuildGbd(texts, file, error);
  return AsString(file);
}

// The little-endian bytes of verse-table entries.
inline std::string Table(const std::vector<VerseEntry>& entries) {
  std::string out;
  for (const auto& e : entries) {
    BYTE bytes[8];
    WriteLittleEndian32(bytes, e.dwOffset);
    WriteLittleEndian32(bytes + 4, e.dwLength);
    out.append(reinterpret_cast<const char*>(bytes), 8);
  }
  return out;
}

// A file of the given header whose body is `body` compressed as it stands,
// whatever it holds.
inline std::string RawGbd(DWORD verseCount, DWORD reserved, const std::string& body) {
  BYTE header[8];
  WriteLittleEndian32(header, verseCount);
  WriteLittleEndian32(header + 4, reserved);
  std::string file(reinterpret_cast<const char*>(header), 8);
  if (body.empty()) return file;
  std::vector<BYTE> stream(static_cast<size_t>(LzwEncodeBound(static_cast<int>(body.size()))));
  int written = 0;
  LzwEncode(reinterpret_cast<const BYTE*>(body.data()), static_cast<int>(body.size()),
            stream.data(), static_cast<int>(stream.size()), &written);
  return file + std::string(stream.begin(), stream.begin() + written);
}

// `count` verse texts "(L i) " and 100 letters that vary, so that the
// database compresses no better than text does: 5,000 of them make a
// compressed body well over the size readers check whole at once.
inline std::vector<std::string> LargeTexts(int count) {
  std::vector<std::string> texts;
  unsigned state = 12345;
  for (int i = 0; i < count; ++i) {
    std::string text = "(L " + std::to_string(i) + ") ";
    for (int k = 0; k < 100; ++k) {
      state = state * 1103515245u + 12345u;
      text += static_cast<char>((state >> 16) % 5 == 0 ? ' ' : 'a' + (state >> 16) % 26);
    }
    texts.push_back(text);
  }
  return texts;
}

// A file of these texts laid out one after another, with its own table:
// `entries` in place of the true ones where given (index, entry).
inline std::string LaidOutGbd(const std::vector<std::string>& texts,
                              const std::vector<std::pair<size_t, VerseEntry>>& entries = {}) {
  std::vector<VerseEntry> table;
  std::string text;
  for (const std::string& t : texts) {
    table.push_back(VerseEntry{static_cast<DWORD>(text.size()), static_cast<DWORD>(t.size())});
    text += t;
  }
  for (const auto& [index, entry] : entries) table[index] = entry;
  return RawGbd(static_cast<DWORD>(table.size()), 0, Table(table) + text);
}

}  // namespace qmtest
