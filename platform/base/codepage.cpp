#include "platform/base/codepage.h"

#include <iconv.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace qm {
namespace {

constexpr const char* kDefaultCodePage = "WINDOWS-1252";

// The Windows code pages of one byte a character, as iconv names them.
constexpr const char* kSupportedCodePages[] = {
    "WINDOWS-874",  "WINDOWS-1250", "WINDOWS-1251", "WINDOWS-1252", "WINDOWS-1253",
    "WINDOWS-1254", "WINDOWS-1255", "WINDOWS-1256", "WINDOWS-1257", "WINDOWS-1258",
};

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// The code page QUILLMERE_CODEPAGE names, as iconv names it: the default
// when it is unset or empty, null when it names none of the supported.
const char* ChosenCodePage() {
  const char* env = std::getenv("QUILLMERE_CODEPAGE");
  if (env == nullptr || *env == '\0') return kDefaultCodePage;
  const std::string_view chosen(env);
  for (const char* name : kSupportedCodePages) {
    const std::string_view number = std::string_view(name).substr(8);  // after "WINDOWS-"
    if (SameIgnoringCase(chosen, name) || SameIgnoringCase(chosen, "CP" + std::string(number)) ||
        chosen == number) {
      return name;
    }
  }
  return nullptr;
}

// The code page is Windows-1252 unless QUILLMERE_CODEPAGE names another of
// the supported; the programs refuse to start on one that is not
// (CodePageRefusal), and anything else that converts keeps the default.
const char* AnsiCodePageName() {
  static const char* name = [] {
    const char* chosen = ChosenCodePage();
    return chosen != nullptr ? chosen : kDefaultCodePage;
  }();
  return name;
}

// Windows-1252 is ASCII below 0x80: text of such bytes alone is its own
// UTF-16, with no converter to load (loading iconv's takes longer than
// reading the day's verse). Another code page always goes through iconv.
bool AsciiInDefaultCodePage(std::string_view ansi) {
  static const bool isDefault = std::strcmp(AnsiCodePageName(), kDefaultCodePage) == 0;
  if (!isDefault) return false;
  for (char c : ansi) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

// One converter per direction, opened on first use and kept: opening iconv
// costs far more than converting a verse.
class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Converter() {
    if (cd_ != reinterpret_cast<iconv_t>(-1)) iconv_close(cd_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  // Converts `in`; on a sequence that cannot be converted, appends
  // `replacement` (already in the target encoding), skips `skipUnit` input
  // bytes and goes on. Returns false when anything was replaced.
  bool Run(const char* in, size_t inLeft, std::string& out, std::string_view replacement,
           size_t skipUnit) {
    out.clear();
    if (cd_ == reinterpret_cast<iconv_t>(-1)) return false;
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    bool clean = true;
    char buffer[1024];
    char* src = const_cast<char*>(in);
    while (inLeft > 0) {
      char* dst = buffer;
      size_t dstLeft = sizeof buffer;
      size_t rc = iconv(cd_, &src, &inLeft, &dst, &dstLeft);
      out.append(buffer, static_cast<size_t>(dst - buffer));
      if (rc == static_cast<size_t>(-1)) {
        if (errno == E2BIG) continue;
        // EILSEQ or EINVAL: a character that has no place in the target.
        clean = false;
        out.append(replacement);
        size_t skip = inLeft < skipUnit ? inLeft : skipUnit;
        src += skip;
        inLeft -= skip;
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
      }
    }
    return clean;
  }

 private:
  iconv_t cd_;
};

// The code page goes through UCS-4, which the C library converts without
// loading a module of its own; UTF-8 and UTF-16 are converted here directly.
Converter& AnsiToUcs4() {
  thread_local Converter c("UCS-4LE", AnsiCodePageName());
  return c;
}
Converter& Ucs4ToAnsi() {
  thread_local Converter c(AnsiCodePageName(), "UCS-4LE");
  return c;
}

constexpr char32_t kReplacementChar = 0xFFFD;
constexpr std::string_view kReplacementUcs4LE{"\xFD\xFF\0\0", 4};

void AppendUtf16(std::u16string& out, char32_t cp) {
  if (cp >= 0x10000 && cp <= 0x10FFFF) {
    cp -= 0x10000;
    out += static_cast<char16_t>(0xD800 + (cp >> 10));
    out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
  } else if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    out += static_cast<char16_t>(kReplacementChar);
  } else {
    out += static_cast<char16_t>(cp);
  }
}

// Calls `emit` with each code point of UTF-16 text; a lone surrogate is
// U+FFFD.
template <typename Emit>
void ForEachCodePoint(std::u16string_view wide, Emit emit) {
  for (size_t i = 0; i < wide.size(); ++i) {
    char32_t c = wide[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < wide.size() && wide[i + 1] >= 0xDC00 &&
        wide[i + 1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (wide[i + 1] - 0xDC00);
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      c = kReplacementChar;
    }
    emit(c);
  }
}

}  // namespace

std::string CodePageRefusal() {
  if (ChosenCodePage() != nullptr) return {};
  // The value as given, its control characters and other bytes made safe
  // for the terminal.
  std::string shown;
  for (const char c : std::string_view(std::getenv("QUILLMERE_CODEPAGE"))) {
    shown += c > 0x20 && c < 0x7F ? c : '?';
  }
  return "QUILLMERE_CODEPAGE=" + shown +
         " is not a supported code page; it may name Windows-874 or Windows-1250 to Windows-1258 (as "
         "\"WINDOWS-1251\", \"CP1251\" or \"1251\"), and Windows-1252 is used when it is unset";
}

std::u16string AnsiToWide(std::string_view ansi) {
  if (AsciiInDefaultCodePage(ansi)) return std::u16string(ansi.begin(), ansi.end());
  std::string ucs4;
  AnsiToUcs4().Run(ansi.data(), ansi.size(), ucs4, kReplacementUcs4LE, 1);
  std::u16string out;
  out.reserve(ucs4.size() / 4);
  for (size_t i = 0; i + 3 < ucs4.size(); i += 4) {
    const auto* b = reinterpret_cast<const unsigned char*>(ucs4.data() + i);
    AppendUtf16(out, static_cast<char32_t>(b[0] | (b[1] << 8) | (b[2] << 16) |
                                           (static_cast<char32_t>(b[3]) << 24)));
  }
  return out;
}

bool WideToAnsi(std::u16string_view wide, std::string& out) {
  std::string ucs4;
  ucs4.reserve(wide.size() * 4);
  ForEachCodePoint(wide, [&](char32_t c) {
    ucs4 += static_cast<char>(c & 0xFF);
    ucs4 += static_cast<char>((c >> 8) & 0xFF);
    ucs4 += static_cast<char>((c >> 16) & 0xFF);
    ucs4 += static_cast<char>(c >> 24);
  });
  return Ucs4ToAnsi().Run(ucs4.data(), ucs4.size(), out, "?", 4);
}

namespace {

// Decodes UTF-8, calling `invalid(out, byte)` for each byte that does not
// begin a valid sequence (overlong forms, surrogates and values beyond
// U+10FFFF included) and going on after it.
template <typename Invalid>
std::u16string DecodeUtf8(std::string_view utf8, Invalid invalid) {
  std::u16string out;
  out.reserve(utf8.size());
  size_t i = 0;
  while (i < utf8.size()) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3
                 : (lead >> 3) == 0x1E ? 4 : 0;
    char32_t cp = length == 1 ? lead : length == 2 ? (lead & 0x1F)
                  : length == 3 ? (lead & 0x0F) : (lead & 0x07);
    bool valid = length != 0 && i + static_cast<size_t>(length) <= utf8.size();
    for (int k = 1; valid && k < length; ++k) {
      const auto next = static_cast<unsigned char>(utf8[i + static_cast<size_t>(k)]);
      if ((next & 0xC0) != 0x80) {
        valid = false;
      } else {
        cp = (cp << 6) | (next & 0x3F);
      }
    }
    // Overlong forms and surrogates are not characters.
    static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (valid && (cp < kSmallest[length] || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF)) {
      valid = false;
    }
    if (!valid) {
      invalid(out, lead);
      ++i;
      continue;
    }
    AppendUtf16(out, cp);
    i += static_cast<size_t>(length);
  }
  return out;
}

}  // namespace

std::u16string Utf8ToWide(std::string_view utf8) {
  return DecodeUtf8(utf8, [](std::u16string& out, unsigned char) {
    out += static_cast<char16_t>(kReplacementChar);
  });
}

std::u16string NativeToWide(std::string_view name) {
  return DecodeUtf8(name, [](std::u16string& out, unsigned char byte) {
    out += static_cast<char16_t>(0xDC00 + byte);  // a lead byte is always 0x80 or above
  });
}

std::string WideToNative(std::u16string_view wide) {
  std::string out;
  out.reserve(wide.size());
  size_t start = 0;
  for (size_t i = 0; i <= wide.size(); ++i) {
    // A pair of surrogates is a character; an escaped byte alone is its byte.
    const bool pairStart = i + 1 < wide.size() && wide[i] >= 0xD800 && wide[i] <= 0xDBFF &&
                           wide[i + 1] >= 0xDC00 && wide[i + 1] <= 0xDFFF;
    if (pairStart) {
      ++i;
      continue;
    }
    if (i == wide.size() || IsEscapedByte(wide[i])) {
      out += WideToUtf8(wide.substr(start, i - start));
      if (i < wide.size()) out += static_cast<char>(wide[i] - 0xDC00);
      start = i + 1;
    }
  }
  return out;
}

void AppendUtf8CodePoint(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

std::string WideToUtf8(std::u16string_view wide) {
  std::string out;
  out.reserve(wide.size());
  ForEachCodePoint(wide, [&](char32_t c) { AppendUtf8CodePoint(out, c); });
  return out;
}

}  // namespace qm

int MultiByteToWideChar(UINT codePage, DWORD /*flags*/, LPCSTR src, int srcLength, LPWSTR dst,
                        int dstLength) {
  if (src == nullptr) return 0;
  size_t length = srcLength < 0 ? std::strlen(src) + 1 : static_cast<size_t>(srcLength);
  std::string_view in(src, length);
  std::u16string wide = codePage == CP_UTF8 ? qm::Utf8ToWide(in) : qm::AnsiToWide(in);
  if (dstLength == 0) return static_cast<int>(wide.size());
  if (dst == nullptr || static_cast<size_t>(dstLength) < wide.size()) return 0;
  std::memcpy(dst, wide.data(), wide.size() * sizeof(WCHAR));
  return static_cast<int>(wide.size());
}

int WideCharToMultiByte(UINT codePage, DWORD /*flags*/, LPCWSTR src, int srcLength, LPSTR dst,
                        int dstLength, LPCSTR /*defaultChar*/, BOOL* usedDefault) {
  if (src == nullptr) return 0;
  size_t length = 0;
  if (srcLength < 0) {
    while (src[length] != 0) ++length;
    ++length;
  } else {
    length = static_cast<size_t>(srcLength);
  }
  std::u16string_view in(src, length);
  std::string out;
  bool clean = true;
  if (codePage == CP_UTF8) {
    out = qm::WideToUtf8(in);
  } else {
    clean = qm::WideToAnsi(in, out);
  }
  if (usedDefault != nullptr) *usedDefault = clean ? FALSE : TRUE;
  if (dstLength == 0) return static_cast<int>(out.size());
  if (dst == nullptr || static_cast<size_t>(dstLength) < out.size()) return 0;
  std::memcpy(dst, out.data(), out.size());
  return static_cast<int>(out.size());
}
