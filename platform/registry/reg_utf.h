// The registry file's text encodings, strictly: anything not well formed is
// refused rather than guessed at, so that no name or string changes on its
// way through the file.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace qm::reg {

// Appends UTF-16 text as UTF-8; false (with `out` partly written) at a lone
// surrogate.
bool AppendUtf8(std::u16string_view text, std::string& out);
// UTF-8 to UTF-16; null for bytes that are not well-formed UTF-8.
std::optional<std::u16string> DecodeUtf8(std::string_view text);
// UTF-16LE bytes (no byte-order mark) to UTF-8; null for an odd byte count
// or a lone surrogate.
std::optional<std::string> Utf16LeToUtf8(std::string_view bytes);

}  // namespace qm::reg
