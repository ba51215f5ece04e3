// Each settings test has a registry file of its own in a fresh folder.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "settings/reader_settings.h"

namespace fs = std::filesystem;

// Gives each test a folder under the system temp directory, named from the process id and the test
// name, and points QUILLMERE_REGISTRY at registry.reg inside it; TearDown unsets the variable and
// removes the folder.
class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("qm-settings-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears whatever an earlier run with the same process id and test name left behind.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    registry_ = dir_ / "registry.reg";
    ::setenv("QUILLMERE_REGISTRY", registry_.c_str(), 1);
  }
  void TearDown() override {
    ::unsetenv("QUILLMERE_REGISTRY");
    fs::remove_all(dir_);
  }
  std::string RegistryText() const {
    std::ifstream in(registry_);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // copy_file with default options throws if registry_ already exists, so call this before
  // anything saves.
  void UseFixture(const char* name) {
    fs::copy_file(fs::path(QM_SETTINGS_FIXTURES) / name, registry_);
  }

  fs::path dir_;
  fs::path registry_;
};

