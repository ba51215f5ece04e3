// The Exec value of a desktop entry that starts a program.
#pragma once

#include <string>

namespace qm {

// "quillmere --notify" when the PATH's "quillmere" is the program at
// `program`; else its absolute path, quoted by the desktop entry rules,
// with the arguments. Empty when the path cannot be written in an entry
// (a line break in it).
std::string ExecLineFor(const std::string& program, const std::string& arguments);

}  // namespace qm
