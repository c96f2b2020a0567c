// A settings file the program cannot use as one: the start never blocks on it, and a save that
// fails leaves the old file byte for byte.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <thread>

#include "app/SettingsFixture_test.h"
#include "app/formMain.h"
#include "platform/SysUtils.h"
#include "tests/support/TestTempDir.h"

namespace mirsek {
namespace {

using testing::ReadFile;
using testing::RunUnprivileged;
using testing::WriteFile;

// Runs Fn; if it has not returned within the bound the program ends (a blocked open cannot be
// stopped from outside).
void Bounded(const char* What, const std::function<void()>& Fn) {
  std::mutex M;
  std::condition_variable Cv;
  bool Done = false;
  std::thread Watchdog([&] {
    std::unique_lock<std::mutex> L(M);
    if (!Cv.wait_for(L, std::chrono::seconds(30), [&] { return Done; })) {
      std::fprintf(stderr, "%s blocked\n", What);
      std::abort();
    }
  });
  Fn();
  {
    std::lock_guard<std::mutex> L(M);
    Done = true;
  }
  Cv.notify_all();
  Watchdog.join();
}

using TSettingsFaultTest = TSettingsFolderTest;

TEST_F(TSettingsFaultTest, ASettingsPathThatIsAFolderOrAFifoNeverBlocksTheStart) {
  for (bool Fifo : {true, false}) {
    SCOPED_TRACE(Fifo ? "a FIFO" : "a folder");
    ASSERT_EQ(Fifo ? mkfifo(FFile.c_str(), 0600) : mkdir(FFile.c_str(), 0700), 0);
    MainSettings.MainLeft = 77;
    Bounded("loading the settings", [] { LoadSettingsFile(); });
    EXPECT_NE(MainSettings.MainLeft, 77);  // the defaults
    Bounded("opening the window", [] { TfrmMain W; });
    struct stat St {};
    ASSERT_EQ(lstat(FFile.c_str(), &St), 0);
    EXPECT_EQ(Fifo ? S_ISFIFO(St.st_mode) : S_ISDIR(St.st_mode), true);
    Fifo ? std::remove(FFile.c_str()) : rmdir(FFile.c_str());
  }
}

TEST_F(TSettingsFaultTest, AFailedSaveInAReadOnlyFolderLeavesTheOldFile) {
  const std::string Original = "; kept as it is\r\n[formMain]\nMainLeft=1\n";
  WriteFile(FFile, Original);
  ASSERT_EQ(chmod(FFile.c_str(), 0444), 0);
  ASSERT_EQ(chmod(FDir.c_str(), 0555), 0);
  EXPECT_TRUE(RunUnprivileged([this, &Original] {
    MainSettings.MainLeft = 2;
    try {
      SaveSettingsFile();
    } catch (const Exception&) {
    }
    return ReadFile(FFile) == Original;
  }));
  chmod(FDir.c_str(), 0700);
  EXPECT_EQ(ReadFile(FFile), Original);
}

}  // namespace
}  // namespace mirsek
