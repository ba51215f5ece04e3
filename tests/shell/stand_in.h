// A stand-in for the sending commands: a script put on PATH under the
// command's name that writes each argument it was given on a line of a
// file, and the wait for that file.
#pragma once

#include <stdlib.h>
#include <sys/stat.h>

#include <chrono>
#include <string>
#include <thread>

#include "tests/support/temp_dir.h"

namespace shell_test {

// PATH holds only the folder `bin` of `dir` while it lives; the commands
// placed there record into `dir/record`.
class StandInPath {
 public:
  explicit StandInPath(const qmtest::TempDir& dir) : dir_(dir) {
    const char* old = std::getenv("PATH");
    saved_ = old ? old : "";
    ::mkdir((dir_ / "bin").c_str(), 0755);
    ::setenv("PATH", (dir_ / "bin").c_str(), 1);
  }
  ~StandInPath() { ::setenv("PATH", saved_.c_str(), 1); }
  StandInPath(const StandInPath&) = delete;
  StandInPath& operator=(const StandInPath&) = delete;

  // A command that records its arguments, one a line.
  void AddRecorder(const std::string& name) const {
    Add(name, "#!/bin/sh\nPATH=/usr/bin:/bin\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + Record() +
                  ".part'\nmv '" + Record() + ".part' '" + Record() + "'\n");
  }
  // A command that records its arguments as the recorder does, then fails
  // with `status` (as xdg-email does when no mail program takes the file).
  void AddFailing(const std::string& name, int status) const {
    Add(name, "#!/bin/sh\nPATH=/usr/bin:/bin\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + Record() +
                  ".part'\nmv '" + Record() + ".part' '" + Record() + "'\nexit " + std::to_string(status) + "\n");
  }
  // A command that cannot start: its interpreter does not exist.
  void AddBroken(const std::string& name) const { Add(name, "#!/nonexistent/interpreter\n"); }

  std::string Record() const { return dir_ / "record"; }

  // The recorded arguments, once the command has written them. Empty when
  // nothing came for a long while (the test then fails on the content).
  std::string WaitForRecord() const {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    struct stat st;
    while (::stat(Record().c_str(), &st) != 0) {
      if (std::chrono::steady_clock::now() > giveUp) return std::string();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return dir_.Read("record");
  }

 private:
  void Add(const std::string& name, const std::string& script) const {
    const std::string path = dir_ / ("bin/" + name);
    dir_.Write("bin/" + name, script);
    ::chmod(path.c_str(), 0755);
  }

  const qmtest::TempDir& dir_;
  std::string saved_;
};

}  // namespace shell_test
