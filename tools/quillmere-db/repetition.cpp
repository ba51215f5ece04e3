/*
 * Walks the parsed verses in order, mapping each text to the first line that holds it. A later
 * identical text is named as a repeat of that line. A text seen for the first time is compressed
 * alone with LZW and named when its ratio exceeds kGbdExpansionLimit. Every flagged line is
 * counted, but only the first kMaxSourceRemarks keep a remark. The map's keys are views into
 * source.texts, which must stay unchanged during the walk.
 */
#include "tools/quillmere-db/repetition.h"

#include <string_view>
#include <unordered_map>

#include "db/gbd_format.h"
#include "db/lzw.h"

namespace {

// How many times smaller `text` becomes when compressed alone; 0 when it
// cannot be compressed.
double CompressionRatio(const std::string& text) {
  if (text.empty()) return 0;
  const int length = static_cast<int>(text.size());
  std::vector<BYTE> stream(static_cast<size_t>(LzwEncodeBound(length)));
  int written = 0;
  if (!LzwEncode(reinterpret_cast<const BYTE*>(text.data()), length, stream.data(),
                 static_cast<int>(stream.size()), &written) ||
      written == 0) {
    return 0;
  }
  return static_cast<double>(text.size()) / written;
}

}  // namespace

RepetitiveLines FindRepetitiveLines(const ParsedSource& source, const SourceLineName& lineName) {
  RepetitiveLines result;
  std::unordered_map<std::string_view, size_t> firstLineOf;
  for (size_t i = 0; i < source.texts.size(); ++i) {
    const std::string& text = source.texts[i];
    const size_t line = source.lines[i];
    std::string what;
    // emplace keeps the first line for a text, and only first occurrences are tried for
    // compression.
    auto [first, isNew] = firstLineOf.emplace(text, line);
    if (!isNew) {
      what = "repeats " + lineName(first->second);
    } else if (const double ratio = CompressionRatio(text); ratio > kGbdExpansionLimit) {
      // The ratio is truncated for the message: 600 bytes compressed to 150 reads "4 to one", and
      // a ratio of 3.9 would read "3".
      what = "the verse alone compresses " + std::to_string(static_cast<int>(ratio)) + " to one";
    }
    if (what.empty()) continue;
    ++result.count;
    if (result.named.size() < ParsedSource::kMaxSourceRemarks) {
      result.named.push_back(SourceRemark{line, std::move(what)});
    }
  }
  return result;
}
