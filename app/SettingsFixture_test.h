// Test fixture: settings read and written in a fresh folder, with the per-user copy pointed
// into it as well, and everything put back afterwards.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/uSettings.h"
#include "platform/IniFile.h"

namespace mirsek {

class TSettingsFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char Templ[] = "/tmp/mirsek-settings-XXXXXX";
    ASSERT_NE(::mkdtemp(Templ), nullptr);
    FDir = std::string(Templ) + "/";
    FFile = FDir + "mirsek.ini";
    const char* Xdg = std::getenv("XDG_CONFIG_HOME");
    FHadXdg = Xdg != nullptr;
    if (Xdg) FOldXdg = Xdg;
    ::setenv("XDG_CONFIG_HOME", (FDir + "config").c_str(), 1);
    SetSettingsFolderForTesting(FDir);
    MainSettings = TMainSettings();
  }
  void TearDown() override {
    SetSettingsFolderForTesting("");
    SetIniSaveFaultForTesting(sfNone);
    if (FHadXdg) {
      ::setenv("XDG_CONFIG_HOME", FOldXdg.c_str(), 1);
    } else {
      ::unsetenv("XDG_CONFIG_HOME");
    }
    MainSettings = TMainSettings();
    ASSERT_EQ(std::system(("chmod -R u+rwx '" + FDir + "'; rm -rf '" + FDir + "'").c_str()), 0);
  }
  std::string FDir, FFile, FOldXdg;
  bool FHadXdg = false;
};

}  // namespace mirsek
