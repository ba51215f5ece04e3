#include "platform/registry/reg_text.h"

#include <cstdio>

namespace qm::reg {
namespace {

constexpr DWORD kRegSz = 1;
constexpr DWORD kRegBinary = 3;
constexpr DWORD kRegDword = 4;
constexpr size_t kWrapColumn = 76;  // hex lists wrap past this column

// ---- UTF-8 and UTF-16, strictly: anything not well formed is refused.

bool AppendUtf8(std::u16string_view text, std::string& out) {
  for (size_t i = 0; i < text.size(); ++i) {
    char32_t cp = text[i];
    if (cp >= 0xD800 && cp <= 0xDBFF) {
      if (i + 1 >= text.size() || text[i + 1] < 0xDC00 || text[i + 1] > 0xDFFF) return false;
      cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
      return false;
    }
    if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else if (cp < 0x800) {
      out += static_cast<char>(0xC0 | (cp >> 6));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      out += static_cast<char>(0xE0 | (cp >> 12));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (cp >> 18));
      out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }
  return true;
}

std::optional<std::u16string> DecodeUtf8(std::string_view text) {
  std::u16string out;
  size_t i = 0;
  while (i < text.size()) {
    const auto b0 = static_cast<unsigned char>(text[i]);
    char32_t cp;
    size_t extra;
    if (b0 < 0x80) {
      cp = b0;
      extra = 0;
    } else if (b0 >= 0xC2 && b0 <= 0xDF) {
      cp = b0 & 0x1F;
      extra = 1;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
      cp = b0 & 0x0F;
      extra = 2;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
      cp = b0 & 0x07;
      extra = 3;
    } else {
      return std::nullopt;
    }
    if (i + extra >= text.size()) return std::nullopt;
    for (size_t k = 1; k <= extra; ++k) {
      const auto b = static_cast<unsigned char>(text[i + k]);
      if ((b & 0xC0) != 0x80) return std::nullopt;
      cp = (cp << 6) | (b & 0x3F);
    }
    const char32_t minimum = extra == 1 ? 0x80 : extra == 2 ? 0x800 : extra == 3 ? 0x10000 : 0;
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
    if (cp >= 0x10000) {
      cp -= 0x10000;
      out += static_cast<char16_t>(0xD800 + (cp >> 10));
      out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    } else {
      out += static_cast<char16_t>(cp);
    }
    i += extra + 1;
  }
  return out;
}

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
  if (data.size() < 2 || data.size() % 2 != 0) return std::nullopt;
  std::u16string text;
  for (size_t i = 0; i + 2 < data.size(); i += 2) {
    const auto ch = static_cast<char16_t>(data[i] | (data[i + 1] << 8));
    if (ch < 0x20 || ch == 0x7F) return std::nullopt;
    text += ch;
  }
  if (data[data.size() - 2] != 0 || data[data.size() - 1] != 0) return std::nullopt;
  std::string probe;
  if (!AppendUtf8(text, probe)) return std::nullopt;
  return text;
}

void AppendHexList(const std::vector<BYTE>& data, size_t lineLength, std::string& out) {
  static constexpr char kDigits[] = "0123456789abcdef";
  for (size_t i = 0; i < data.size(); ++i) {
    out += kDigits[data[i] >> 4];
    out += kDigits[data[i] & 0xF];
    lineLength += 2;
    if (i + 1 == data.size()) break;
    out += ',';
    ++lineLength;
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
    std::snprintf(buf, sizeof buf, "hex(%x):", value.type);
    out += buf;
  }
  AppendHexList(value.data, out.size() - lineStart, out);
  out += '\n';
}

void AppendKey(const Key& key, const std::string& path, bool isRoot, std::string& out) {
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

// ---- Reading

class Parser {
 public:
  Parser(std::string_view text, std::string* error) : text_(text), error_(error) {}

  std::optional<Hive> Run() {
    if (text_.substr(0, 3) == "\xEF\xBB\xBF") text_.remove_prefix(3);
    std::string_view line;
    while (NextLine(line) && Trim(line).empty()) {
    }
    if (Trim(line) != kRegFileHeader) return Fail("not a registry file");
    while (NextLine(line)) {
      line = Trim(line);
      if (line.empty() || line[0] == ';') continue;
      const bool ok = line[0] == '[' ? Section(line) : ValueLine(line);
      if (!ok) return std::nullopt;
    }
    return std::move(hive_);
  }

 private:
  static std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) {
      s.remove_suffix(1);
    }
    return s;
  }

  bool NextLine(std::string_view& line) {
    if (pos_ >= text_.size()) return false;
    const size_t end = text_.find('\n', pos_);
    const size_t stop = end == std::string_view::npos ? text_.size() : end;
    line = text_.substr(pos_, stop - pos_);
    pos_ = stop + 1;
    ++lineNumber_;
    return true;
  }

  std::nullopt_t Fail(const char* why) {
    if (error_ != nullptr) *error_ = "line " + std::to_string(lineNumber_) + ": " + why;
    return std::nullopt;
  }

  bool Section(std::string_view line) {
    if (line.size() < 2 || line.back() != ']') return Fail("section without \"]\""), false;
    std::string_view path = line.substr(1, line.size() - 2);
    const size_t cut = path.find('\\');
    const std::string_view rootName = path.substr(0, cut);
    Key* key = nullptr;
    for (int r = 0; r < kRootCount; ++r) {
      if (rootName == RootName(static_cast<Root>(r))) key = &hive_.roots[r];
    }
    if (key == nullptr) return Fail("unknown root key"), false;
    if (cut != std::string_view::npos) {
      path.remove_prefix(cut + 1);
      while (true) {
        const size_t next = path.find('\\');
        auto name = DecodeUtf8(path.substr(0, next));
        if (!name || !IsValidKeyName(*name)) return Fail("bad key name"), false;
        key = &key->AddSubkey(*name);
        if (next == std::string_view::npos) break;
        path.remove_prefix(next + 1);
      }
    }
    current_ = key;
    return true;
  }

  // A quoted text at the start of s; s then holds what follows it.
  std::optional<std::u16string> Quoted(std::string_view& s) {
    if (s.empty() || s[0] != '"') return std::nullopt;
    std::string raw;
    size_t i = 1;
    for (; i < s.size() && s[i] != '"'; ++i) {
      if (s[i] == '\\') {
        if (i + 1 >= s.size() || (s[i + 1] != '\\' && s[i + 1] != '"')) return std::nullopt;
        ++i;
      }
      raw += s[i];
    }
    if (i >= s.size()) return std::nullopt;
    s.remove_prefix(i + 1);
    return DecodeUtf8(raw);
  }

  static int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  }

  // 1 to 8 hex digits, the whole of s.
  static std::optional<DWORD> HexNumber(std::string_view s) {
    if (s.empty() || s.size() > 8) return std::nullopt;
    DWORD v = 0;
    for (char c : s) {
      const int d = HexDigit(c);
      if (d < 0) return std::nullopt;
      v = (v << 4) | static_cast<DWORD>(d);
    }
    return v;
  }

  // A hex list, joined with its continuation lines.
  std::optional<std::vector<BYTE>> HexList(std::string_view s) {
    std::string joined;
    while (!s.empty() && s.back() == '\\') {
      joined += s.substr(0, s.size() - 1);
      std::string_view next;
      if (!NextLine(next)) return std::nullopt;
      s = Trim(next);
    }
    joined += s;
    std::vector<BYTE> bytes;
    std::string_view rest = joined;
    while (true) {
      rest = Trim(rest);
      if (rest.empty()) break;
      const size_t comma = rest.find(',');
      const std::string_view item = Trim(rest.substr(0, comma));
      const auto v = HexNumber(item);
      if (!v || item.size() > 2) return std::nullopt;
      bytes.push_back(static_cast<BYTE>(*v));
      if (comma == std::string_view::npos) break;
      rest.remove_prefix(comma + 1);
    }
    return bytes;
  }

  bool ValueLine(std::string_view line) {
    if (current_ == nullptr) return Fail("value outside a section"), false;
    std::u16string name;
    if (line[0] == '@') {
      line.remove_prefix(1);
    } else {
      auto quoted = Quoted(line);
      if (!quoted || !IsValidValueName(*quoted) || quoted->empty()) {
        return Fail("bad value name"), false;
      }
      name = std::move(*quoted);
    }
    if (line.empty() || line[0] != '=') return Fail("\"=\" missing"), false;
    line.remove_prefix(1);

    if (!line.empty() && line[0] == '"') {
      auto text = Quoted(line);
      if (!text || !Trim(line).empty()) return Fail("bad string"), false;
      std::vector<BYTE> data;
      for (char16_t ch : *text) {
        data.push_back(static_cast<BYTE>(ch & 0xFF));
        data.push_back(static_cast<BYTE>(ch >> 8));
      }
      data.push_back(0);
      data.push_back(0);
      current_->SetValue(name, kRegSz, std::move(data));
      return true;
    }
    if (line.substr(0, 6) == "dword:") {
      const auto v = HexNumber(line.substr(6));
      if (!v) return Fail("bad dword"), false;
      current_->SetValue(name, kRegDword,
                         {static_cast<BYTE>(*v), static_cast<BYTE>(*v >> 8),
                          static_cast<BYTE>(*v >> 16), static_cast<BYTE>(*v >> 24)});
      return true;
    }
    DWORD type;
    if (line.substr(0, 4) == "hex:") {
      type = kRegBinary;
      line.remove_prefix(4);
    } else if (line.substr(0, 4) == "hex(") {
      const size_t close = line.find("):");
      const auto t = close == std::string_view::npos ? std::nullopt : HexNumber(line.substr(4, close - 4));
      if (!t) return Fail("bad hex type"), false;
      type = *t;
      line.remove_prefix(close + 2);
    } else {
      return Fail("unknown value form"), false;
    }
    auto bytes = HexList(line);
    if (!bytes) return Fail("bad hex list"), false;
    current_->SetValue(name, type, std::move(*bytes));
    return true;
  }

  std::string_view text_;
  std::string* error_;
  size_t pos_ = 0;
  int lineNumber_ = 0;
  Hive hive_;
  Key* current_ = nullptr;
};

}  // namespace

std::string FormatRegFile(const Hive& hive) {
  std::string out(kRegFileHeader);
  out += "\n\n";
  for (int r = 0; r < kRootCount; ++r) {
    AppendKey(hive.roots[r], std::string(RootName(static_cast<Root>(r))), true, out);
  }
  return out;
}

std::optional<Hive> ParseRegFile(std::string_view text, std::string* error) {
  return Parser(text, error).Run();
}

}  // namespace qm::reg
