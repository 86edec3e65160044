#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "emulator/config_keys.h"

namespace quelt::emu {
namespace {

// The README's row of a key.
std::string row(const KeyDecl& key) {
  const std::string models = key.models == kAllModels ? "every model" : model_names(key.models);
  return "| `" + std::string(key.name) + "` | " + models + " | " + allowed_values(key) + " | " +
         std::string(key.fallback) + " | " + std::string(key.meaning) + " |";
}

TEST(ReadmeKeys, TheReadmeListsEveryDeclaredKeyAsDeclared) {
  std::ifstream readme(std::string(QUELT_SOURCE_DIR) + "/README.md");
  ASSERT_TRUE(readme.is_open());
  std::vector<std::string> listed;
  for (std::string line; std::getline(readme, line);)
    if (line.starts_with("| `")) listed.push_back(line);
  std::vector<std::string> declared;
  for (const KeyDecl& key : declared_keys()) declared.push_back(row(key));
  std::string expected;
  for (const std::string& line : declared) expected += line + "\n";
  EXPECT_EQ(listed, declared) << "the README's key table should read:\n" << expected;
}

TEST(ReadmeKeys, EveryKeyIsDeclaredOnceWithItsMeaning) {
  std::vector<std::string_view> names;
  for (const KeyDecl& key : declared_keys()) {
    if (!key.member) {
      EXPECT_EQ(find_key(key.name), &key) << key.name;  // no earlier twin
    }
    EXPECT_EQ(std::count(names.begin(), names.end(), key.name), 0) << key.name;
    names.push_back(key.name);
    EXPECT_FALSE(key.meaning.empty()) << key.name;
    EXPECT_FALSE(key.fallback.empty()) << key.name;
    EXPECT_NE(key.models, 0) << key.name;
  }
}

}  // namespace
}  // namespace quelt::emu
