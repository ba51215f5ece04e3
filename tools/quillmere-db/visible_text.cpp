/*
 * Makes text from outside the tool fit to print: VisibleText turns control characters into visible
 * signs, and VisibleLines gathers stream output into whole lines, passing each through VisibleText
 * before writing it to the target.
 */
#include "tools/quillmere-db/visible_text.h"

#include "db/printable_text.h"
#include "platform/base/codepage.h"

std::string VisibleText(std::string_view text) { return PrintableUtf8(CString(qm::NativeToWide(text))); }

VisibleLines::int_type VisibleLines::overflow(int_type c) {
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  const char ch = traits_type::to_char_type(c);
  line_ += ch;
  if (ch == '\n') Flush();
  return c;
}

std::streamsize VisibleLines::xsputn(const char* text, std::streamsize count) {
  for (std::streamsize i = 0; i < count; ++i) overflow(traits_type::to_int_type(text[i]));
  return count;
}

int VisibleLines::sync() {
  Flush();
  return target_.flush() ? 0 : -1;
}

void VisibleLines::Flush() {
  if (line_.empty()) return;
  // The ending line feed is kept from VisibleText, which would turn it into a sign, and written as
  // itself.
  const bool ended = line_.back() == '\n';
  if (ended) line_.pop_back();
  target_ << VisibleText(line_);
  if (ended) target_ << '\n';
  line_.clear();
}
