#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QAction>
#include <filesystem>
#include <memory>

#include "app/SettingsFixture_test.h"
#include "app/formMain.h"
#include "app/uSettings.h"
#include "platform/ComObj.h"
#include "platform/Registry.h"
#include "platform/WinError.h"
#include "tests/testcom/TestHandler.h"
#include "shell/ErrorBox.h"
#include "tests/support/TestTempDir.h"

namespace mirsek {
namespace {

const std::string ExtensionKey = "CLSID\\{5A3C7E94-2B6D-4F18-9C05-D7E2A61B38F4}";
const std::string TestKey = "CLSID\\" + GUIDToString(testcom::CLSID_TestHandler);

// A window whose program folder is a fresh settings folder (with the registry store beside
// it, for the program and the libraries alike); error boxes are collected.
class TRegisterHookTest : public TSettingsFolderTest {
 protected:
  void SetUp() override {
    TSettingsFolderTest::SetUp();
    SetRegistryFileForTesting("");
    SetErrorBoxHook([this](const std::string& M) { FErrors.push_back(M); });
    FWindow = std::make_unique<TfrmMain>();
    FWindow->UpdateActions();
  }
  void TearDown() override {
    FWindow.reset();
    SetErrorBoxHook(nullptr);
    TSettingsFolderTest::TearDown();
  }
  std::string Library() const { return FDir + "mirsekobj.so"; }
  // The library the program will load, as a link to Target.
  void Install(const std::string& Target) {
    std::filesystem::remove(Library());
    std::filesystem::create_symlink(Target, Library());
  }
  // What the commands enable: {Register, Unregister}.
  std::pair<bool, bool> Enabled() {
    FWindow->UpdateActions();
    return {FWindow->actSearchRegisterHook->isEnabled(),
            FWindow->actSearchUnregisterHook->isEnabled()};
  }
  // Chooses the command as a user can: after the enablers ran, as when the program is idle.
  std::string Run(QAction* Action) {
    FErrors.clear();
    FWindow->UpdateActions();
    Action->trigger();
    return FErrors.empty() ? std::string() : FErrors.front();
  }
  std::unique_ptr<TfrmMain> FWindow;
  std::vector<std::string> FErrors;
};

TEST_F(TRegisterHookTest, NeverRegisteredOffersRegisterOnly) {
  EXPECT_EQ(Enabled(), std::make_pair(true, false));
  EXPECT_FALSE(IsExtensionRegistered());
}

TEST_F(TRegisterHookTest, TheCommandsSwapAfterEachSuccess) {
  Install(MIRSEK_TESTCOM);
  EXPECT_EQ(Run(FWindow->actSearchRegisterHook), "");
  EXPECT_EQ(Enabled(), std::make_pair(false, true));
  EXPECT_EQ(RegReadString(HKEY_CLASSES_ROOT, TestKey + "\\InprocServer32", ""), Library());
  // Unloaded again after the call.
  EXPECT_EQ(Run(FWindow->actSearchUnregisterHook), "");
  EXPECT_EQ(Enabled(), std::make_pair(true, false));
  EXPECT_FALSE(RegReadString(HKEY_CLASSES_ROOT, TestKey, ""));
  // And it can be registered again while the program runs.
  EXPECT_EQ(Run(FWindow->actSearchRegisterHook), "");
  EXPECT_EQ(Enabled(), std::make_pair(false, true));
}

TEST_F(TRegisterHookTest, AFailureIsShownAndLeavesTheCommandsAsTheyWere) {
  const std::string NotALibrary = FDir + "notes.txt";
  testing::WriteFile(NotALibrary, "this is no library\n");
  const struct {
    const char* What;
    std::string Target;  // "" for no library at all
    std::string Message;
  } Cases[] = {
      {"missing", "",
       "cannot open shared object file: No such file or directory: " + FDir + "mirsekobj.so"},
      {"no export", MIRSEK_TESTCOM_NOEXPORT,
       "System Error.  Code: 127.\r\n" + SysErrorMessage(ERROR_PROC_NOT_FOUND)},
      {"failing export", MIRSEK_TESTCOM_FAILREG, "Procnames -1 failed."},
  };
  for (const auto& C : Cases) {
    std::filesystem::remove(Library());
    if (!C.Target.empty()) Install(C.Target);
    EXPECT_EQ(Run(FWindow->actSearchRegisterHook), C.Message) << C.What;
    EXPECT_EQ(Enabled(), std::make_pair(true, false)) << C.What;
  }
  EXPECT_EQ(SysErrorMessage(ERROR_PROC_NOT_FOUND), "The specified procedure could not be found");

  // A file that is no shared library: the loader's reason, then the path.
  Install(NotALibrary);
  const std::string Message = Run(FWindow->actSearchRegisterHook);
  const std::string Tail = ": " + Library();
  ASSERT_GT(Message.size(), Tail.size());
  EXPECT_EQ(Message.substr(Message.size() - Tail.size()), Tail);
  EXPECT_NE(Message.substr(0, 1), "/");

  // Unregistering that fails keeps the flag too.
  Install(MIRSEK_TESTCOM);
  EXPECT_EQ(Run(FWindow->actSearchRegisterHook), "");
  Install(MIRSEK_TESTCOM_FAILREG);
  EXPECT_EQ(Run(FWindow->actSearchUnregisterHook), "Procnames 0 failed.");
  EXPECT_EQ(Enabled(), std::make_pair(false, true));
}

TEST_F(TRegisterHookTest, RegisterHookAnswersTrueOrRaises) {
  Install(MIRSEK_TESTCOM);
  EXPECT_TRUE(FWindow->RegisterHook(true));
  EXPECT_TRUE(FWindow->RegisterHook(false));
  Install(MIRSEK_TESTCOM_FAILREG);
  EXPECT_THROW(FWindow->RegisterHook(true), Exception);
}

TEST_F(TRegisterHookTest, TheCheckWantsTheExactDescription) {
  const struct {
    const char* Description;
    bool Registered;
  } Cases[] = {
      {"Mirsek Search Shell extensions", true},
      {"mirsek search shell extensions", false},
      {"Mirsek Search Shell extensions ", false},
      {"", false},
  };
  for (const auto& C : Cases) {
    CreateRegKey(ExtensionKey, "", C.Description);
    EXPECT_EQ(IsExtensionRegistered(), C.Registered) << C.Description;
  }
  DeleteRegKey(ExtensionKey);
  EXPECT_FALSE(IsExtensionRegistered());
}

#ifdef MIRSEKOBJ_PATH
// The folder extension itself, with a stand-in for the host it notifies.
TEST_F(TRegisterHookTest, TheFolderExtensionRegistersAndTheNextStartSeesIt) {
  Install(MIRSEKOBJ_PATH);
  const std::string Host = FDir + "mirsek-shell";
  testing::WriteFile(Host, "#!/bin/sh\necho \"$@\" >> \"" + FDir + "refreshed\"\n");
  ASSERT_EQ(::chmod(Host.c_str(), 0755), 0);

  EXPECT_EQ(Run(FWindow->actSearchRegisterHook), "");
  EXPECT_EQ(Enabled(), std::make_pair(false, true));
  EXPECT_TRUE(IsExtensionRegistered());
  EXPECT_EQ(RegReadString(HKEY_CLASSES_ROOT, ExtensionKey + "\\InprocServer32", ""), Library());
  EXPECT_EQ(testing::ReadFile(FDir + "refreshed"), "--refresh\n");

  // The flag is read from the registry when the window is made.
  FWindow = std::make_unique<TfrmMain>();
  EXPECT_EQ(Enabled(), std::make_pair(false, true));

  EXPECT_EQ(Run(FWindow->actSearchUnregisterHook), "");
  EXPECT_EQ(Enabled(), std::make_pair(true, false));
  EXPECT_FALSE(IsExtensionRegistered());
  FWindow = std::make_unique<TfrmMain>();
  EXPECT_EQ(Enabled(), std::make_pair(true, false));
}
#endif

}  // namespace
}  // namespace mirsek
