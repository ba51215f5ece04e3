/*
 * Builds the bytes of a database file. It checks the texts, lays out one uncompressed body (a
 * table of little-endian offset and length pairs, then the texts back to back), and LZW-compresses
 * it. It rejects a body the reader could not take back, too large or too compressible, and puts
 * the verse count and a zero word in front. The describe function maps each error to a sentence,
 * and BuildGbd joins the two.
 */
#include "db/gbd_writer.h"

#include <climits>
#include <cstdint>
#include <memory>

#include "db/lzw.h"

GbdBuildError BuildGbdFile(const std::vector<std::string>& texts, std::vector<BYTE>& file,
                           size_t maxBodySize) {
  // Emptied at once: every error return comes before the header is written, so a failed build
  // leaves the vector empty.
  file.clear();
  if (texts.empty()) return GbdBuildError::kNoVerses;
  std::uint64_t textSize = 0;
  for (const std::string& text : texts) {
    if (text.size() > kMaxVerseLength) return GbdBuildError::kVerseTooLong;
    // Summed in 64 bits, so many long texts cannot wrap the total.
    textSize += text.size();
  }
  // The expanded body is at most three times the compressed one, and the
  // compressed one at most `maxBodySize`: a larger body cannot be read back.
  const std::uint64_t bodySize = texts.size() * kVerseEntrySize + textSize;
  // The count goes into a 32-bit header word, and the body length is passed to the encoder as an
  // int.
  if (texts.size() > 0xFFFFFFFFu || bodySize > static_cast<std::uint64_t>(INT_MAX) ||
      bodySize > static_cast<std::uint64_t>(maxBodySize) * kGbdExpansionLimit) {
    return GbdBuildError::kTooLarge;
  }

  // Blocks left unset until written (every byte of the body is; the
  // output is copied as far as it was written): setting a whole Bible's
  // twenty-odd megabytes to zero first costs a tenth of an import.
  const size_t bodyLength = static_cast<size_t>(bodySize);
  const std::unique_ptr<BYTE[]> body(new BYTE[bodyLength]);
  // Cannot wrap, since the whole body was checked to fit in an int.
  DWORD offset = 0;
  // Texts start right after the table, so offsets are relative to the text block.
  BYTE* text = body.get() + texts.size() * kVerseEntrySize;
  for (size_t i = 0; i < texts.size(); ++i) {
    const DWORD length = static_cast<DWORD>(texts[i].size());
    WriteLittleEndian32(body.get() + i * kVerseEntrySize, offset);
    WriteLittleEndian32(body.get() + i * kVerseEntrySize + 4, length);
    std::copy(texts[i].begin(), texts[i].end(), text + offset);
    offset += length;
  }

  const int capacity = LzwEncodeBound(static_cast<int>(bodyLength));
  const std::unique_ptr<BYTE[]> compressedBody(new BYTE[static_cast<size_t>(capacity)]);
  int compressed = 0;
  if (!LzwEncode(body.get(), static_cast<int>(bodyLength), compressedBody.get(), capacity, &compressed)) {
    return GbdBuildError::kCannotCompress;
  }
  const size_t compressedSize = static_cast<size_t>(compressed);
  // Checked again on the real compressed size, since the first check only bounded the expanded
  // size.
  if (compressedSize > maxBodySize) return GbdBuildError::kTooLarge;
  // With a limit of three, a 3000-byte body compressed to 900 bytes fails: 3000 > 2700.
  if (bodyLength > compressedSize * kGbdExpansionLimit) return GbdBuildError::kTooRepetitive;
  // The header bytes start zeroed by resize, then take the count and a reserved 0.
  file.resize(kGbdHeaderSize);
  WriteLittleEndian32(file.data(), static_cast<DWORD>(texts.size()));
  WriteLittleEndian32(file.data() + 4, 0);
  file.insert(file.end(), compressedBody.get(), compressedBody.get() + compressedSize);
  return GbdBuildError::kNone;
}

std::string DescribeGbdBuildError(GbdBuildError error, const std::vector<std::string>& texts) {
  switch (error) {
    case GbdBuildError::kNone: return "the verses make a sound database";
    case GbdBuildError::kNoVerses: return "a database needs at least one verse";
    case GbdBuildError::kVerseTooLong:
      // Finds the first offending text so the message can name it by index.
      for (size_t i = 0; i < texts.size(); ++i) {
        if (texts[i].size() > kMaxVerseLength) {
          return "verse " + std::to_string(i) + " is " + std::to_string(texts[i].size()) +
                 " bytes long; a verse holds at most 4095";
        }
      }
      return "a verse is longer than 4095 bytes";
    case GbdBuildError::kTooLarge:
      return "the verses are too large for one database: the reader takes a compressed body of "
             "at most " + std::to_string(kGbdMaxBodySize / (1024 * 1024)) + " MiB";
    case GbdBuildError::kTooRepetitive:
      return "the verses compress more than three to one, which the format cannot hold; "
             "they are too repetitive";
    case GbdBuildError::kCannotCompress: return "the verses could not be compressed";
  }
  // Reached only for a value outside the listed enumerators.
  return "unknown error";
}

bool BuildGbd(const std::vector<std::string>& texts, std::vector<BYTE>& file, std::string& error) {
  // Uses the default limit, the reader's own maximum compressed body.
  const GbdBuildError result = BuildGbdFile(texts, file);
  if (result == GbdBuildError::kNone) return true;
  error = DescribeGbdBuildError(result, texts);
  return false;
}
