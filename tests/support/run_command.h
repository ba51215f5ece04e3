// Runs a program as a person would from a shell and collects what it says.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "tests/support/temp_dir.h"

namespace qmtest {

struct CommandResult {
  int status = -1;  // the exit status, or -1 when it did not exit normally
  std::string out, err;
};

inline std::string ShellQuote(const std::string& s) {
  std::string q = "'";
  for (char ch : s) q += ch == '\'' ? std::string("'\\''") : std::string(1, ch);
  return q + "'";
}

// Runs `program` with `arguments` (already quoted for the shell); the
// standard error goes through a file in `scratch`.
inline CommandResult RunCommand(const TempDir& scratch, const std::string& program,
                                const std::string& arguments) {
  CommandResult r;
  std::string command =
      ShellQuote(program) + " " + arguments + " 2>" + ShellQuote(scratch / ".stderr");
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return r;
  char buffer[4096];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) r.out.append(buffer, n);
  int raw = ::pclose(pipe);
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  r.err = scratch.Read(".stderr");
  return r;
}

}  // namespace qmtest
