// Test fixture of the extension tests: a temporary folder that is also the user's home and
// configuration, so nothing reads or writes the real ~/.config or ~/.local.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <map>
#include <optional>
#include <string>

#include "tests/support/TestTempDir.h"

namespace mirsek::testing {

class TExtensionFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    SetEnv("HOME", FDir.Path() + "home");
    SetEnv("XDG_CONFIG_HOME", FDir.Path() + "config");
    SetEnv("XDG_DATA_HOME", FDir.Path() + "data");
    SetEnv("XDG_DATA_DIRS", FDir.Path() + "system-data");
    SetEnv("XDG_CONFIG_DIRS", FDir.Path() + "system-config");
    FDir.MakeDir("home");
    FDir.MakeDir("config");
    FDir.MakeDir("data");
  }
  void TearDown() override {
    for (const auto& [Name, Value] : FSaved) {
      if (Value) {
        ::setenv(Name.c_str(), Value->c_str(), 1);
      } else {
        ::unsetenv(Name.c_str());
      }
    }
  }

  void SetEnv(const std::string& Name, const std::string& Value) {
    if (FSaved.find(Name) == FSaved.end()) {
      const char* Old = std::getenv(Name.c_str());
      FSaved[Name] = Old != nullptr ? std::optional<std::string>(Old) : std::nullopt;
    }
    ::setenv(Name.c_str(), Value.c_str(), 1);
  }

  // The per-user folder of the program's files ($XDG_CONFIG_HOME/mirsek/), made on demand.
  std::string UserFolder() {
    FDir.MakeDir("config/mirsek");
    return FDir.Path() + "config/mirsek/";
  }

  TTempDir FDir;

 private:
  std::map<std::string, std::optional<std::string>> FSaved;
};

}  // namespace mirsek::testing
