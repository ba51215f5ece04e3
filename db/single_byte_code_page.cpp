#include "db/single_byte_code_page.h"

#include <memory>

#include "platform/base/codepage.h"

namespace {

std::unique_ptr<SingleByteCodePage> Build(std::array<WCHAR, 256>& table) {
  // Every byte alone gives one character, and all of them together give the
  // same characters in a row: then the code page has no multi-byte or
  // shifting sequences, and any text converts byte by byte.
  std::string all;
  std::u16string joined;
  table[0] = 0;
  for (int b = 1; b < 256; ++b) {
    const std::string one(1, static_cast<char>(b));
    const std::u16string wide = qm::AnsiToWide(one);
    if (wide.size() != 1) return nullptr;
    table[static_cast<size_t>(b)] = wide[0];
    all += one;
    joined += wide;
  }
  if (qm::AnsiToWide(all) != joined) return nullptr;
  return std::make_unique<SingleByteCodePage>();
}

}  // namespace

const SingleByteCodePage* SingleByteCodePage::Get() {
  static const std::unique_ptr<SingleByteCodePage> page = [] {
    std::array<WCHAR, 256> table{};
    std::unique_ptr<SingleByteCodePage> built = Build(table);
    if (built) built->wide_ = table;
    return built;
  }();
  return page.get();
}

void SingleByteCodePage::AppendWide(std::string_view bytes, std::u16string& out) const {
  const size_t at = out.size();
  out.resize(at + bytes.size());
  char16_t* to = out.data() + at;
  for (unsigned char byte : bytes) *to++ = wide_[byte];
}
