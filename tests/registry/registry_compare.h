// Comparing registries as the registry editor sees them: the same keys with
// the same values, whatever order the values come in (the editor lists
// them by name, the registry file in the order they were made).
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/base/cstring.h"
#include "platform/registry/reg_text.h"
#include "platform/registry/reg_tree.h"

namespace qmtest {

inline std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// What differs between two keys and everything below them; empty when
// nothing does.
inline std::string Differences(const qm::reg::Key& a, const qm::reg::Key& b, const std::string& path) {
  std::string out;
  if (!qm::reg::NamesEqual(a.name, b.name)) out += path + ": names differ\n";
  if (a.values.size() != b.values.size()) out += path + ": value counts differ\n";
  for (const qm::reg::Value& value : a.values) {
    const std::string where = path + " \"" + CString(value.name.c_str()).ToUtf8() + "\"";
    const qm::reg::Value* other = b.FindValue(value.name);
    if (other == nullptr) {
      out += where + ": missing\n";
    } else if (other->type != value.type || other->data != value.data) {
      out += where + ": type or data differ\n";
    }
  }
  if (a.subkeys.size() != b.subkeys.size()) return out + path + ": subkey counts differ\n";
  for (size_t i = 0; i < a.subkeys.size(); ++i) {
    out += Differences(a.subkeys[i], b.subkeys[i],
                       path + "\\" + CString(a.subkeys[i].name.c_str()).ToUtf8());
  }
  return out;
}

// The key at path below HKEY_CURRENT_USER of a registry file's text.
inline qm::reg::Key CurrentUserKey(const std::string& text, const qm::reg::KeyPath& path) {
  std::string error;
  const auto hive = qm::reg::ParseRegFile(text, &error);
  EXPECT_TRUE(hive.has_value()) << error;
  if (!hive) return {};
  const qm::reg::Key* key = qm::reg::FindKey(hive->root(qm::reg::Root::CurrentUser), path);
  EXPECT_NE(key, nullptr);
  return key != nullptr ? *key : qm::reg::Key{};
}

}  // namespace qmtest
