// What the tool prints on a terminal from outside its own words (file
// names, book names and ids from a USFM file, a module's description) may
// hold control characters that the terminal would carry out. They are
// shown as their visible signs, as dump shows them in verses.
#pragma once

#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>

// `text` (UTF-8, or any bytes of a file name) with every control character
// as its visible sign ("␛" for escape); a line feed too.
std::string VisibleText(std::string_view text);

// A stream buffer that passes whole lines on to `target`, each made visible
// but for its ending line feed. What is left of a last line without one
// goes at sync and at the end.
class VisibleLines : public std::streambuf {
 public:
  explicit VisibleLines(std::ostream& target) : target_(target) {}
  ~VisibleLines() override { Flush(); }
  VisibleLines(const VisibleLines&) = delete;
  VisibleLines& operator=(const VisibleLines&) = delete;

 protected:
  int_type overflow(int_type c) override;
  std::streamsize xsputn(const char* text, std::streamsize count) override;
  int sync() override;

 private:
  void Flush();

  std::ostream& target_;
  std::string line_;
};
