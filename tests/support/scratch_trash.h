// A home folder of the test process's own, for the tests of files moved to
// the Trash: no test touches the user's Trash. GLib reads HOME and
// XDG_DATA_HOME once per process, so the folder is made and named once.
//
// It must lie on the file system of the files the test deletes, for those
// go to the Trash of their own file system: `near` names a folder there.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace qmtest {

class ScratchTrash {
 public:
  // The process's scratch home beside `near` (made at the first call).
  static ScratchTrash& Near(const std::string& near) {
    static ScratchTrash trash(near + "/scratch-home-" + std::to_string(::getpid()));
    return trash;
  }
  ~ScratchTrash() {
    std::error_code ignored;
    std::filesystem::remove_all(home_, ignored);
  }
  ScratchTrash(const ScratchTrash&) = delete;
  ScratchTrash& operator=(const ScratchTrash&) = delete;

  const std::string& home() const { return home_; }
  // $XDG_DATA_HOME/Trash, and its two folders.
  std::string Trash() const { return home_ + "/data/Trash"; }
  std::string Files() const { return Trash() + "/files"; }
  std::string Info() const { return Trash() + "/info"; }
  // The names in one of them, sorted.
  static std::vector<std::string> Names(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ignored)) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }
  // Empties the Trash between tests.
  void Empty() const {
    std::error_code ignored;
    std::filesystem::remove_all(Trash(), ignored);
  }

 private:
  explicit ScratchTrash(std::string home) : home_(std::move(home)) {
    std::filesystem::create_directories(home_ + "/data");
    ::setenv("HOME", home_.c_str(), 1);
    ::setenv("XDG_DATA_HOME", (home_ + "/data").c_str(), 1);
  }
  std::string home_;
};

}  // namespace qmtest
