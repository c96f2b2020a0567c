// A name that changes type between the folder listing and the open: what is opened is checked
// as the object opened, and a FIFO or device a link now points to is never opened.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "platform/FileMap.h"
#include "tests/support/TestTempDir.h"

namespace mirsek {
namespace {

using testing::TTempDir;

// What the hook puts in place of the file just before it is opened.
std::string gFile;
std::string gSwapIn;  // a prepared name renamed over gFile; empty: nothing changes

void SwapBeforeOpen(const std::string& Path) {
  if (Path == gFile && !gSwapIn.empty()) std::rename(gSwapIn.c_str(), gFile.c_str());
}

// Watches one object for opens (an O_PATH resolution is not an open).
class TOpenWatch {
 public:
  explicit TOpenWatch(const std::string& Path) : FFd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    if (FFd >= 0) inotify_add_watch(FFd, Path.c_str(), IN_OPEN);
  }
  ~TOpenWatch() {
    if (FFd >= 0) close(FFd);
  }
  bool Opened() {
    char Buf[4096];
    bool Any = false;
    while (read(FFd, Buf, sizeof Buf) > 0) Any = true;
    return Any;
  }

 private:
  int FFd;
};

TEST(OpenSwap, AnEntrySwappedAfterTheListingIsCheckedAsWhatItIsNow) {
  TTempDir Dir;
  const std::string Fifo = Dir / "fifo";
  ASSERT_EQ(mkfifo(Fifo.c_str(), 0644), 0);
  Dir.Write("target", "the link's target");
  // The watch sees a real open of the FIFO.
  {
    TOpenWatch Watch(Fifo);
    const int Fd = open(Fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(Fd, 0);
    close(Fd);
    ASSERT_TRUE(Watch.Opened());
  }
  enum TSwap { swNone, swLinkToFifo, swLinkToDevice, swLinkToFile, swFifo, swGone };
  const struct {
    const char* Name;
    TSwap Swap;
    bool Maps;
    const char* Content;
  } Cases[] = {
      {"left alone", swNone, true, "listed"},
      {"a link to a FIFO", swLinkToFifo, false, nullptr},
      {"a link to /dev/zero", swLinkToDevice, false, nullptr},
      {"a link to a file: taken as that link", swLinkToFile, true, "the link's target"},
      {"a FIFO itself", swFifo, false, nullptr},
      {"removed", swGone, false, nullptr},
  };
  SetBeforeOpenHookForTesting(&SwapBeforeOpen);
  for (const auto& C : Cases) {
    for (bool Listed : {true, false}) {
      for (bool Map : {true, false}) {
        SCOPED_TRACE(std::string(C.Name) + (Listed ? ", listed regular" : ", looked up") +
                     (Map ? ", mapped" : ", open test"));
        std::remove((Dir / "file").c_str());
        gFile = Dir.Write("file", "listed");
        gSwapIn = Dir / "swap";
        std::remove(gSwapIn.c_str());
        switch (C.Swap) {
          case swNone:
            gSwapIn.clear();
            break;
          case swLinkToFifo:
            ASSERT_EQ(symlink(Fifo.c_str(), gSwapIn.c_str()), 0);
            break;
          case swLinkToDevice:
            ASSERT_EQ(symlink("/dev/zero", gSwapIn.c_str()), 0);
            break;
          case swLinkToFile:
            ASSERT_EQ(symlink("target", gSwapIn.c_str()), 0);
            break;
          case swFifo:
            ASSERT_EQ(mkfifo(gSwapIn.c_str(), 0644), 0);
            break;
          case swGone:
            std::remove(gFile.c_str());
            gSwapIn.clear();
            break;
        }
        TOpenWatch Watch(Fifo);
        if (Map) {
          TFileMapping M;
          EXPECT_EQ(M.Map(gFile, Listed), C.Maps);
          if (C.Maps) {
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(M.Data()),
                                  static_cast<std::size_t>(M.Size())),
                      C.Content);
          }
        } else {
          const int Fd = OpenForRead(gFile, Listed);
          EXPECT_EQ(Fd >= 0, C.Maps);
          if (Fd >= 0) close(Fd);
        }
        EXPECT_FALSE(Watch.Opened()) << "the FIFO behind the link was opened";
      }
    }
  }
  SetBeforeOpenHookForTesting(nullptr);
  gSwapIn.clear();
}

}  // namespace
}  // namespace mirsek
