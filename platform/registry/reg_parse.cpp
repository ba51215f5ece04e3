// Reading a registry file as the registry editor writes and imports it.
//
// The file is read in one pass: each line is looked at once, and values and
// keys are found through hash tables while the file is read, so the time
// grows with the size of the file, however many values one key holds.
#include <algorithm>
#include <memory>
#include <unordered_map>

#include "platform/base/cstring.h"
#include "platform/registry/name_index.h"
#include "platform/registry/reg_text.h"
#include "platform/registry/reg_utf.h"

namespace qm::reg {
namespace {

constexpr DWORD kRegSz = 1;
constexpr DWORD kRegBinary = 3;
constexpr DWORD kRegDword = 4;
constexpr std::string_view kUtf16Bom = "\xFF\xFE";
constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
// From this many values on, a key takes room for the rest of the file.
constexpr size_t kManyValues = 4096;
// The shortest line that sets a value: @=""
constexpr size_t kShortestValueLine = 5;

// Names match without regard to letter case, as CompareNames orders them.
struct FoldedHash {
  size_t operator()(std::u16string_view name) const {
    size_t h = 14695981039346656037ull;
    for (char16_t ch : name) h = (h ^ ToUpperWide(ch)) * 1099511628211ull;
    return h;
  }
};
struct FoldedEqual {
  bool operator()(std::u16string_view a, std::u16string_view b) const { return NamesEqual(a, b); }
};

// A key while the file is read: its values in the order they were made,
// found by name through an index; a value deleted in the file is marked gone
// and left out at the end.
struct KeyBuilder {
  KeyBuilder() = default;
  KeyBuilder(const KeyBuilder&) = delete;  // the index refers to this object
  KeyBuilder& operator=(const KeyBuilder&) = delete;

  std::u16string name;
  std::vector<Value> values;
  std::vector<bool> gone;
  size_t goneCount = 0;
  NameIndex valueAt{[this](size_t i) { return std::u16string_view(values[i].name); }};
  std::unordered_map<std::u16string_view, std::unique_ptr<KeyBuilder>, FoldedHash, FoldedEqual>
      subkeys;

  // A value set again keeps its place and the spelling of its first name.
  // `moreAtMost` bounds the values the rest of the file can add.
  void SetValue(std::u16string valueName, DWORD type, std::vector<BYTE> data, size_t moreAtMost) {
    if (const size_t at = valueAt.Find(valueName); at != NameIndex::kNone) {
      values[at].type = type;
      values[at].data = std::move(data);
      return;
    }
    // A key of many values takes room for all the file may still hold at
    // once: only the address space, the pages come as they are written, and
    // no value is moved again.
    if (values.size() == values.capacity() && values.size() >= kManyValues) {
      values.reserve(values.size() + moreAtMost + 1);
      gone.reserve(values.capacity());
    }
    valueAt.Add(valueName, values.size());
    values.push_back(Value{std::move(valueName), type, std::move(data)});
    gone.push_back(false);
  }

  void RemoveValue(std::u16string_view valueName) {
    const size_t at = valueAt.Find(valueName);
    if (at == NameIndex::kNone) return;
    valueAt.Remove(valueName);
    gone[at] = true;
    ++goneCount;
  }

  KeyBuilder& Subkey(std::u16string_view keyName) {
    if (auto it = subkeys.find(keyName); it != subkeys.end()) return *it->second;
    auto fresh = std::make_unique<KeyBuilder>();
    fresh->name = std::u16string(keyName);
    KeyBuilder& added = *fresh;
    subkeys.emplace(added.name, std::move(fresh));
    return added;
  }

  KeyBuilder* FindSubkey(std::u16string_view keyName) {
    auto it = subkeys.find(keyName);
    return it == subkeys.end() ? nullptr : it->second.get();
  }

  // The finished key: values in the order they were made, subkeys sorted.
  // Recursion is bounded by kMaxKeyDepth.
  Key Build() && {
    Key key;
    key.name = std::move(name);
    if (goneCount == 0) {
      key.values = std::move(values);
    } else {
      key.values.reserve(values.size() - goneCount);
      for (size_t i = 0; i < values.size(); ++i) {
        if (!gone[i]) key.values.push_back(std::move(values[i]));
      }
    }
    std::vector<std::unique_ptr<KeyBuilder>> children;
    children.reserve(subkeys.size());
    for (auto& [unused, child] : subkeys) children.push_back(std::move(child));
    subkeys.clear();
    std::sort(children.begin(), children.end(), [](const auto& a, const auto& b) {
      return CompareNames(a->name, b->name) < 0;
    });
    key.subkeys.reserve(children.size());
    for (auto& child : children) key.subkeys.push_back(std::move(*child).Build());
    return key;
  }
};

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view TrimLeft(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  return s;
}

std::string_view Trim(std::string_view s) {
  s = TrimLeft(s);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

// Nothing left on a line but blanks and perhaps a comment.
bool OnlyComment(std::string_view rest) {
  rest = TrimLeft(rest);
  return rest.empty() || rest.front() == ';';
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Up to `maxDigits` hex digits at the start of s, taken off it; null when
// there is none or there are more.
std::optional<DWORD> TakeHex(std::string_view& s, size_t maxDigits) {
  size_t n = 0;
  DWORD v = 0;
  while (n < s.size() && HexDigit(s[n]) >= 0) {
    if (++n > maxDigits) return std::nullopt;
    v = (v << 4) | static_cast<DWORD>(HexDigit(s[n - 1]));
  }
  if (n == 0) return std::nullopt;
  s.remove_prefix(n);
  return v;
}

// The roots by their full names, as the registry editor writes and reads them.
std::optional<Root> RootNamed(std::string_view name) {
  for (int r = 0; r < kRootCount; ++r) {
    if (name == RootName(static_cast<Root>(r))) return static_cast<Root>(r);
  }
  return std::nullopt;
}

class Parser {
 public:
  Parser(std::string_view text, std::string* error) : text_(text), error_(error) {}

  std::optional<Hive> Run() {
    std::string decoded;
    if (text_.substr(0, kUtf16Bom.size()) == kUtf16Bom) {
      auto utf8 = Utf16LeToUtf8(text_.substr(kUtf16Bom.size()));
      if (!utf8) return Fail("not well-formed UTF-16");
      decoded = std::move(*utf8);
      text_ = decoded;
    }
    if (text_.substr(0, kUtf8Bom.size()) == kUtf8Bom) text_.remove_prefix(kUtf8Bom.size());

    std::string_view line;
    while (NextLine(line) && Trim(line).empty()) {
    }
    if (Trim(line) != kRegFileHeader) return Fail("not a registry file");
    while (NextLine(line)) {
      line = TrimLeft(line);
      if (line.empty() || line.front() == ';') continue;
      bool ok;
      if (line.front() == '[') {
        ok = KeyLine(line);
      } else if (line.front() == '@' || line.front() == '"') {
        ok = ValueLine(line);
      } else {
        ok = Refuse("not a key, a value or a comment");
      }
      if (!ok) return std::nullopt;
    }
    Hive hive;
    for (int r = 0; r < kRootCount; ++r) {
      hive.roots[r] = std::move(roots_[r]).Build();
      hive.roots[r].name.clear();
    }
    return hive;
  }

 private:
  // Lines end at "\r\n", "\n" or a lone "\r", as the registry editor takes them.
  bool NextLine(std::string_view& line) {
    if (pos_ >= text_.size()) return false;
    size_t stop = text_.find_first_of("\r\n", pos_);
    if (stop == std::string_view::npos) stop = text_.size();
    line = text_.substr(pos_, stop - pos_);
    pos_ = stop + 1;
    if (stop < text_.size() && text_[stop] == '\r' && pos_ < text_.size() && text_[pos_] == '\n') {
      ++pos_;
    }
    ++lineNumber_;
    return true;
  }

  size_t ValuesLeftAtMost() const {
    return pos_ < text_.size() ? (text_.size() - pos_) / kShortestValueLine : 0;
  }

  bool Refuse(const char* why) {
    if (error_ != nullptr) *error_ = "line " + std::to_string(lineNumber_) + ": " + why;
    return false;
  }
  std::nullopt_t Fail(const char* why) {
    Refuse(why);
    return std::nullopt;
  }

  // "[path]" opens (and makes) a key; "[-path]" deletes one with all below it.
  bool KeyLine(std::string_view line) {
    const size_t close = line.rfind(']');
    if (close == std::string_view::npos || !Trim(line.substr(close + 1)).empty()) {
      return Refuse("key without \"]\"");
    }
    std::string_view path = line.substr(1, close - 1);
    const bool deleting = !path.empty() && path.front() == '-';
    if (deleting) path.remove_prefix(1);

    const size_t cut = path.find('\\');
    const auto root = RootNamed(path.substr(0, cut));
    if (!root) return Refuse("unknown root key");
    std::vector<std::u16string> names;
    if (cut != std::string_view::npos) {
      std::string_view rest = path.substr(cut + 1);
      while (true) {
        const size_t next = rest.find('\\');
        auto name = DecodeUtf8(rest.substr(0, next));
        if (!name || !IsValidKeyName(*name)) return Refuse("bad key name");
        if (names.size() == kMaxKeyDepth) return Refuse("keys nested too deep");
        names.push_back(std::move(*name));
        if (next == std::string_view::npos) break;
        rest.remove_prefix(next + 1);
      }
    }

    KeyBuilder* key = &roots_[static_cast<int>(*root)];
    current_ = nullptr;
    if (deleting) {
      // A root itself is never deleted; the registry editor passes over it too.
      if (names.empty()) return true;
      for (size_t i = 0; i + 1 < names.size() && key != nullptr; ++i) {
        key = key->FindSubkey(names[i]);
      }
      if (key != nullptr) key->subkeys.erase(names.back());
      return true;
    }
    for (const std::u16string& name : names) key = &key->Subkey(name);
    current_ = key;
    return true;
  }

  // A quoted text at the start of s, with the registry editor's escapes;
  // s then holds what follows it.
  std::optional<std::u16string> Quoted(std::string_view& s) {
    std::string raw;
    size_t i = 1;
    for (; i < s.size() && s[i] != '"'; ++i) {
      if (s[i] != '\\') {
        raw += s[i];
        continue;
      }
      if (++i >= s.size()) return std::nullopt;
      switch (s[i]) {
        case '\\':
        case '"': raw += s[i]; break;
        case 'n': raw += '\n'; break;
        case 'r': raw += '\r'; break;
        default: return std::nullopt;
      }
    }
    if (i >= s.size()) return std::nullopt;
    s.remove_prefix(i + 1);
    return DecodeUtf8(raw);
  }

  // name=data, name=- (delete the value), with @ or "" for the default value.
  bool ValueLine(std::string_view line) {
    std::u16string name;
    if (line.front() == '@') {
      line.remove_prefix(1);
    } else {
      auto quoted = Quoted(line);
      if (!quoted || !IsValidValueName(*quoted)) return Refuse("bad value name");
      name = std::move(*quoted);
    }
    if (current_ == nullptr) return Refuse("value outside a key");
    line = TrimLeft(line);
    if (line.empty() || line.front() != '=') return Refuse("\"=\" missing");
    line = TrimLeft(line.substr(1));

    if (!line.empty() && line.front() == '-') {
      if (!OnlyComment(line.substr(1))) return Refuse("bad deletion");
      current_->RemoveValue(name);
      return true;
    }
    if (!line.empty() && line.front() == '"') {
      auto text = Quoted(line);
      if (!text || !OnlyComment(line)) return Refuse("bad string");
      std::vector<BYTE> data;
      data.reserve(text->size() * 2 + 2);
      for (char16_t ch : *text) {
        data.push_back(static_cast<BYTE>(ch & 0xFF));
        data.push_back(static_cast<BYTE>(ch >> 8));
      }
      data.push_back(0);
      data.push_back(0);
      current_->SetValue(std::move(name), kRegSz, std::move(data), ValuesLeftAtMost());
      return true;
    }
    if (line.substr(0, 6) == "dword:") {
      line = TrimLeft(line.substr(6));
      const auto v = TakeHex(line, 8);
      if (!v || !OnlyComment(line)) return Refuse("bad dword");
      current_->SetValue(std::move(name), kRegDword,
                         {static_cast<BYTE>(*v), static_cast<BYTE>(*v >> 8),
                          static_cast<BYTE>(*v >> 16), static_cast<BYTE>(*v >> 24)},
                         ValuesLeftAtMost());
      return true;
    }
    DWORD type;
    if (line.substr(0, 4) == "hex:") {
      type = kRegBinary;
      line.remove_prefix(4);
    } else if (line.substr(0, 4) == "hex(") {
      line.remove_prefix(4);
      const auto t = TakeHex(line, 8);
      if (!t || line.substr(0, 2) != "):") return Refuse("bad hex type");
      type = *t;
      line.remove_prefix(2);
    } else {
      return Refuse("unknown value form");
    }
    std::vector<BYTE> bytes;
    if (!HexList(line, bytes)) return Refuse("bad hex list");
    current_->SetValue(std::move(name), type, std::move(bytes), ValuesLeftAtMost());
    return true;
  }

  // Bytes as two-digit hex numbers separated by commas. A line that ends
  // in ",\" goes on at the next line that is not blank or a comment; a
  // comment may follow the data.
  bool HexList(std::string_view line, std::vector<BYTE>& bytes) {
    while (true) {
      line = TrimLeft(line);
      if (OnlyComment(line)) return true;
      if (line.front() == '\\') {
        if (!OnlyComment(line.substr(1))) return false;
        do {
          if (!NextLine(line)) return true;  // the file ends: so does the value
          line = TrimLeft(line);
        } while (OnlyComment(line));
        if (HexDigit(line.front()) < 0) return false;
        continue;
      }
      const auto byte = TakeHex(line, 2);
      if (!byte) return false;
      bytes.push_back(static_cast<BYTE>(*byte));
      line = TrimLeft(line);
      if (!line.empty() && line.front() == ',') {
        line.remove_prefix(1);
      } else if (!OnlyComment(line)) {
        return false;
      } else {
        return true;
      }
    }
  }

  std::string_view text_;
  std::string* error_;
  size_t pos_ = 0;
  int lineNumber_ = 0;
  KeyBuilder roots_[kRootCount];
  KeyBuilder* current_ = nullptr;
};

}  // namespace

std::optional<Hive> ParseRegFile(std::string_view text, std::string* error) {
  return Parser(text, error).Run();
}

}  // namespace qm::reg
