// Writing the registry file: the registry editor's export layout in UTF-8.
#include "platform/registry/reg_text.h"

#include <cstdio>

#include "platform/registry/reg_utf.h"

namespace qm::reg {
namespace {

constexpr DWORD kRegSz = 1;
constexpr DWORD kRegBinary = 3;
constexpr DWORD kRegDword = 4;
constexpr size_t kWrapColumn = 76;  // hex lists wrap past this column

// ---- Writing

void AppendQuoted(std::u16string_view text, std::string& out) {
  std::string utf8;
  AppendUtf8(text, utf8);  // names were checked when they were made
  out += '"';
  for (char c : utf8) {
    if (c == '\\' || c == '"') out += '\\';
    out += c;
  }
  out += '"';
}

// The text of a REG_SZ whose bytes are exactly one well-formed, printable
// text and its terminator; nothing otherwise.
std::optional<std::u16string> PlainString(const std::vector<BYTE>& data) {
  // Only an even length with a terminator passes. For example, bytes 41 00 00 00 give "A". The
  // loop stops before the last two bytes, which are checked as the terminator below.
  if (data.size() < 2 || data.size() % 2 != 0) return std::nullopt;
  std::u16string text;
  for (size_t i = 0; i + 2 < data.size(); i += 2) {
    const auto ch = static_cast<char16_t>(data[i] | (data[i + 1] << 8));
    // Control characters and 0x7F send the value to the hex form.
    if (ch < 0x20 || ch == 0x7F) return std::nullopt;
    text += ch;
  }
  if (data[data.size() - 2] != 0 || data[data.size() - 1] != 0) return std::nullopt;
  std::string probe;
  // Text that AppendUtf8 refuses is also written as hex, so the value still round-trips.
  if (!AppendUtf8(text, probe)) return std::nullopt;
  return text;
}

void AppendHexList(const std::vector<BYTE>& data, size_t lineLength, std::string& out) {
  static constexpr char kDigits[] = "0123456789abcdef";
  for (size_t i = 0; i < data.size(); ++i) {
    out += kDigits[data[i] >> 4];
    out += kDigits[data[i] & 0xF];
    lineLength += 2;
    // The last byte gets no comma, and so no continuation after it.
    if (i + 1 == data.size()) break;
    out += ',';
    ++lineLength;
    // lineLength counts from the start of the value's line, name included. Past the column, the
    // line ends in a backslash and goes on indented by two spaces.
    if (lineLength >= kWrapColumn) {
      out += "\\\n  ";
      lineLength = 2;
    }
  }
}

void AppendValue(const Value& value, std::string& out) {
  const size_t lineStart = out.size();
  if (value.name.empty()) {
    out += '@';
  } else {
    AppendQuoted(value.name, out);
  }
  out += '=';
  if (value.type == kRegSz) {
    if (auto text = PlainString(value.data)) {
      AppendQuoted(*text, out);
      out += '\n';
      return;
    }
  }
  // A REG_DWORD that is not 4 bytes long falls through to hex(4):, keeping its bytes as they are.
  if (value.type == kRegDword && value.data.size() == 4) {
    const DWORD v = value.data[0] | (value.data[1] << 8) | (value.data[2] << 16) |
                    (static_cast<DWORD>(value.data[3]) << 24);
    char buf[16];
    std::snprintf(buf, sizeof buf, "dword:%08x", v);
    out += buf;
    out += '\n';
    return;
  }
  if (value.type == kRegBinary) {
    out += "hex:";
  } else {
    char buf[24];
    // Any other type is written with its number, for example type 7 as "hex(7):".
    std::snprintf(buf, sizeof buf, "hex(%x):", value.type);
    out += buf;
  }
  AppendHexList(value.data, out.size() - lineStart, out);
  out += '\n';
}

void AppendKey(const Key& key, const std::string& path, bool isRoot, std::string& out) {
  // A root without values gets no header line. Its subkeys still print with full paths.
  if (!isRoot || !key.values.empty()) {
    out += '[';
    out += path;
    out += "]\n";
    for (const Value& value : key.values) AppendValue(value, out);
    out += '\n';
  }
  for (const Key& sub : key.subkeys) {
    std::string subPath = path;
    subPath += '\\';
    AppendUtf8(sub.name, subPath);
    AppendKey(sub, subPath, false, out);
  }
}

}  // namespace

std::string FormatRegFile(const Hive& hive) {
  std::string out(kRegFileHeader);
  out += "\n\n";
  for (int r = 0; r < kRootCount; ++r) {
    AppendKey(hive.roots[r], std::string(RootName(static_cast<Root>(r))), true, out);
  }
  return out;
}

}  // namespace qm::reg
