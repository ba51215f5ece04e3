// The commands of quillmere-db, run on already split arguments (without the
// program name) so that they can be driven in-process as well.
#pragma once

#include <ostream>
#include <string>
#include <vector>

// Exit statuses.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;  // refused input, unsound file, no hit
inline constexpr int kExitUsage = 2;   // wrong arguments

int RunQuillmereDb(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
