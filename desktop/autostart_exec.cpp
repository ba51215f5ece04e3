#include "desktop/autostart_exec.h"

#include <climits>
#include <cstdlib>
#include <string_view>

namespace qm {

namespace {

std::string RealPath(const std::string& path) {
  char resolved[PATH_MAX];
  return ::realpath(path.c_str(), resolved) != nullptr ? std::string(resolved) : std::string();
}

std::string BaseName(const std::string& path) { return path.substr(path.rfind('/') + 1); }

// True when the first `name` found on the PATH is `program`.
bool PathFinds(const std::string& name, const std::string& program) {
  const char* variable = std::getenv("PATH");
  const std::string target = RealPath(program);
  if (variable == nullptr || target.empty()) return false;
  std::string_view rest = variable;
  while (true) {
    const std::size_t colon = rest.find(':');
    const std::string folder(rest.substr(0, colon));
    if (!folder.empty() && folder.front() == '/') {
      const std::string found = RealPath(folder + "/" + name);
      if (!found.empty()) return found == target;
    }
    if (colon == std::string_view::npos) return false;
    rest.remove_prefix(colon + 1);
  }
}

// An argument of Exec in double quotes, `"`, `` ` ``, `$` and `\` each after
// a backslash; then the value's own escape doubles every backslash, and a
// % is doubled so that it is not read as a field code.
std::string QuotedArgument(const std::string& argument) {
  std::string quoted = "\"";
  for (const char c : argument) {
    if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
    quoted += c;
  }
  quoted += '"';
  std::string value;
  for (const char c : quoted) {
    if (c == '\\') value += '\\';
    if (c == '%') value += '%';
    value += c;
  }
  return value;
}

}  // namespace

std::string ExecLineFor(const std::string& program, const std::string& arguments) {
  if (program.find_first_of("\n\r") != std::string::npos) return {};
  const std::string name = BaseName(program);
  if (PathFinds(name, program)) return name + " " + arguments;
  return QuotedArgument(program) + " " + arguments;
}

}  // namespace qm
