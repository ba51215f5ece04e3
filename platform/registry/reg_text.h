// The registry file's text: the registry editor's export layout, in UTF-8.
//
//   Windows Registry Editor Version 5.00
//
//   [HKEY_CURRENT_USER\Software\Tarnwick\Quillmere\Init]
//   "Size"=dword:fffffff0
//   "FontName"="Courier New"
//   "Data"=hex:01,02
//   @="default value"
//
// Strings escape "\" and the quote mark with "\"; a REG_SZ is written as a
// string only when its bytes are exactly a text with one terminator, else as
// hex(1) so that no byte is lost. Other types are hex(N) lists, wrapped with
// a trailing "\" as the registry editor does.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/registry/reg_tree.h"

namespace qm::reg {

inline constexpr std::string_view kRegFileHeader = "Windows Registry Editor Version 5.00";

std::string FormatRegFile(const Hive& hive);
// Null when the text is not a registry file; *error (when given) then says
// which line and why.
std::optional<Hive> ParseRegFile(std::string_view text, std::string* error = nullptr);

}  // namespace qm::reg
