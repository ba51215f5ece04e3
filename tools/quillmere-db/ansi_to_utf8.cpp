#include "tools/quillmere-db/ansi_to_utf8.h"

#include "platform/base/codepage.h"

AnsiToUtf8::AnsiToUtf8() {
  for (int byte = 0; byte < 256; ++byte) {
    char ch = static_cast<char>(byte);
    std::string utf8 = qm::WideToUtf8(qm::AnsiToWide(std::string_view(&ch, 1)));
    unchanged_[static_cast<size_t>(byte)] = utf8.size() == 1 && utf8[0] == ch;
    table_[static_cast<size_t>(byte)] = std::move(utf8);
  }
}

void AnsiToUtf8::Append(std::string_view ansi, std::string& out) const {
  size_t i = 0;
  while (i < ansi.size()) {
    size_t run = i;
    while (run < ansi.size() && unchanged_[static_cast<unsigned char>(ansi[run])]) ++run;
    out.append(ansi.data() + i, run - i);
    if (run == ansi.size()) break;
    out += table_[static_cast<unsigned char>(ansi[run])];
    i = run + 1;
  }
}
