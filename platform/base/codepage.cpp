#include "platform/base/codepage.h"

#include <iconv.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace qm {
namespace {

// The code page is Windows-1252 unless QUILLMERE_CODEPAGE names another
// iconv encoding.
const char* AnsiCodePageName() {
  static const char* name = [] {
    const char* env = std::getenv("QUILLMERE_CODEPAGE");
    return (env != nullptr && *env != '\0') ? env : "WINDOWS-1252";
  }();
  return name;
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

Converter& AnsiToUtf16() {
  thread_local Converter c("UTF-16LE", AnsiCodePageName());
  return c;
}
Converter& Utf16ToAnsi() {
  thread_local Converter c(AnsiCodePageName(), "UTF-16LE");
  return c;
}
Converter& Utf8ToUtf16() {
  thread_local Converter c("UTF-16LE", "UTF-8");
  return c;
}
Converter& Utf16ToUtf8() {
  thread_local Converter c("UTF-8", "UTF-16LE");
  return c;
}

std::u16string FromUtf16Bytes(const std::string& bytes) {
  std::u16string out(bytes.size() / 2, u'\0');
  for (size_t i = 0; i < out.size(); ++i) {
    out[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                   (static_cast<unsigned char>(bytes[2 * i + 1]) << 8));
  }
  return out;
}

std::string ToUtf16Bytes(std::u16string_view wide) {
  std::string bytes(wide.size() * 2, '\0');
  for (size_t i = 0; i < wide.size(); ++i) {
    bytes[2 * i] = static_cast<char>(wide[i] & 0xFF);
    bytes[2 * i + 1] = static_cast<char>(wide[i] >> 8);
  }
  return bytes;
}

constexpr std::string_view kReplacementUtf16LE{"\xFD\xFF", 2};

}  // namespace

std::u16string AnsiToWide(std::string_view ansi) {
  std::string bytes;
  AnsiToUtf16().Run(ansi.data(), ansi.size(), bytes, kReplacementUtf16LE, 1);
  return FromUtf16Bytes(bytes);
}

bool WideToAnsi(std::u16string_view wide, std::string& out) {
  std::string bytes = ToUtf16Bytes(wide);
  return Utf16ToAnsi().Run(bytes.data(), bytes.size(), out, "?", 2);
}

std::u16string Utf8ToWide(std::string_view utf8) {
  std::string bytes;
  Utf8ToUtf16().Run(utf8.data(), utf8.size(), bytes, kReplacementUtf16LE, 1);
  return FromUtf16Bytes(bytes);
}

std::string WideToUtf8(std::u16string_view wide) {
  std::string bytes = ToUtf16Bytes(wide);
  std::string out;
  Utf16ToUtf8().Run(bytes.data(), bytes.size(), out, "\xEF\xBF\xBD", 2);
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
