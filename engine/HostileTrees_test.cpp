// Trees nobody controls, through the window's search object: whatever a tree holds, the search
// ends, finds every readable file that matches, and counts the rest without failing.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/uFindThread.h"
#include "platform/FileMap.h"
#include "tests/support/TestTempDir.h"

namespace mirsek {
namespace {

using testing::RunUnprivileged;
using testing::TTempDir;

class TCollector : public TResultList, public TSearchWindow {
 public:
  void AddResultRow(const TResultRow& Row) override { Paths.insert(Row.SubItems[0] + Row.Caption); }
  void UpdateStatus(const TVoSearchThread&) override {}
  void StartAnimation(const TVoSearchThread&) override {}
  void SearchDone(const TVoSearchThread& Search) override { Error = Search.ErrorMessage; }

  std::set<std::string> Paths;
  std::string Error;
};

struct TOutcome {
  std::set<std::string> Paths;  // relative to the searched folder
  std::int64_t Scanned = 0;
  std::int64_t Found = 0;
  std::string Error;
};

// One search to its end; a search that does not end within the bound ends the test program
// (a hang in an open() cannot be stopped from outside).
TOutcome SearchOn(int Threads, const std::string& Root, const std::string& Words,
                  const std::string& Mask = "*.*", int TimeoutSeconds = 60) {
  std::mutex M;
  std::condition_variable Cv;
  bool Done = false;
  std::thread Watchdog([&] {
    std::unique_lock<std::mutex> L(M);
    if (!Cv.wait_for(L, std::chrono::seconds(TimeoutSeconds), [&] { return Done; })) {
      std::fprintf(stderr, "the search of %s did not end\n", Root.c_str());
      std::abort();
    }
  });
  TCollector C;
  TOutcome Out;
  {
    TVoSearchThread S;
    S.Folder = Root;
    S.Mask = Mask;
    S.Recursive = true;
    S.SearchWords = Words;
    S.ListView = &C;
    S.Window = &C;
    S.Threads = Threads;
    S.Resume();
    S.WaitFor();
    Out.Scanned = S.ScannedCount;
    Out.Found = S.FoundCount;
  }
  {
    std::lock_guard<std::mutex> L(M);
    Done = true;
  }
  Cv.notify_all();
  Watchdog.join();
  for (const std::string& P : C.Paths) Out.Paths.insert(P.substr(Root.size()));
  Out.Error = C.Error;
  return Out;
}

// The search on one thread, and on several (its folders read ahead by the examining threads)
// with the same outcome.
TOutcome Search(const std::string& Root, const std::string& Words,
                const std::string& Mask = "*.*") {
  const TOutcome Serial = SearchOn(1, Root, Words, Mask);
  const TOutcome Parallel = SearchOn(4, Root, Words, Mask);
  EXPECT_EQ(Parallel.Paths, Serial.Paths);
  EXPECT_EQ(Parallel.Scanned, Serial.Scanned);
  EXPECT_EQ(Parallel.Found, Serial.Found);
  EXPECT_EQ(Parallel.Error, Serial.Error);
  return Serial;
}

// Removes a chain of Levels folders "dd" below Root and the files in them, bottom up by
// descriptors (the fixture's removal goes by path and cannot reach below PATH_MAX), holding
// one descriptor at a time.
bool RemoveChain(const std::string& Root, int Levels) {
  int Fd = open(Root.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  for (int I = 0; I < Levels && Fd >= 0; ++I) {
    const int Next = openat(Fd, "dd", O_PATH | O_DIRECTORY | O_CLOEXEC);
    close(Fd);
    Fd = Next;
  }
  bool Ok = Fd >= 0;
  for (int I = 0; I < Levels && Fd >= 0; ++I) {
    unlinkat(Fd, "deep.txt", 0);
    const int Up = openat(Fd, "..", O_PATH | O_DIRECTORY | O_CLOEXEC);
    close(Fd);
    Fd = Up;
    Ok = Ok && Fd >= 0 && unlinkat(Fd, "dd", AT_REMOVEDIR) == 0;
  }
  if (Fd >= 0) close(Fd);
  return Ok;
}

void Put(const std::string& Path, const std::string& Content) { testing::WriteFile(Path, Content); }

// Watches one object for opens (an O_PATH lookup and a stat are not opens).
class TOpenWatch {
 public:
  explicit TOpenWatch(const std::string& Path) : FFd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    FOk = FFd >= 0 && inotify_add_watch(FFd, Path.c_str(), IN_OPEN) >= 0;
  }
  ~TOpenWatch() {
    if (FFd >= 0) close(FFd);
  }
  bool Ok() const { return FOk; }
  bool Opened() {
    char Buf[4096];
    bool Any = false;
    while (read(FFd, Buf, sizeof Buf) > 0) Any = true;
    return Any;
  }

 private:
  int FFd;
  bool FOk = false;
};

TEST(HostileTrees, SpecialFilesAreNeverOpened) {
  TTempDir T;
  const std::string R = T.Path();
  Put(R + "plain.txt", "a needle here");
  ASSERT_EQ(mkfifo((R + "fifo").c_str(), 0644), 0);  // no writer: an open would block
  const int Sock = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un Addr{};
  Addr.sun_family = AF_UNIX;
  std::snprintf(Addr.sun_path, sizeof Addr.sun_path, "%ssock", R.c_str());
  ASSERT_EQ(bind(Sock, reinterpret_cast<sockaddr*>(&Addr), sizeof Addr), 0);
  symlink("/dev/zero", (R + "zero").c_str());
  symlink("/dev/tty", (R + "tty").c_str());
  symlink("fifo", (R + "to-fifo").c_str());
  // A device node of our own (root only): the watch tells whether it was opened.
  const bool HasNode = mknod((R + "chardev").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
  if (HasNode) symlink("chardev", (R + "to-chardev").c_str());
  TOpenWatch Fifo(R + "fifo");
  ASSERT_TRUE(Fifo.Ok());
  TOpenWatch Node(HasNode ? R + "chardev" : R + "plain.txt");
  for (const char* Words : {"needle", ""}) {
    SCOPED_TRACE(Words);
    const TOutcome O = Search(R, Words);
    EXPECT_EQ(O.Paths, std::set<std::string>{"plain.txt"});
    EXPECT_EQ(O.Error, "");
    EXPECT_FALSE(Fifo.Opened());
    if (HasNode) {
      EXPECT_FALSE(Node.Opened());
    }
  }
  close(Sock);
}

TEST(HostileTrees, LinkLoopsEndAndFoldersAreEnteredOnce) {
  TTempDir T;
  const std::string R = T.Path();
  Put(R + "f.txt", "needle");
  T.MakeDir("sub");
  Put(R + "sub/g.txt", "needle");
  symlink("b", (R + "a").c_str());
  symlink("a", (R + "b").c_str());
  symlink("..", (R + "sub/up").c_str());
  symlink(".", (R + "sub/self").c_str());
  symlink(R.c_str(), (R + "sub/root").c_str());
  symlink("f.txt", (R + "lnk.txt").c_str());
  const TOutcome O = Search(R, "needle");
  // The link to a file is searched as the file; no folder link is entered.
  EXPECT_EQ(O.Paths, (std::set<std::string>{"f.txt", "lnk.txt", "sub/g.txt"}));
  EXPECT_EQ(O.Found, 3);
  // ".", "..", f.txt, sub, a, b, lnk.txt; then ".", "..", g.txt, up, self, root.
  EXPECT_EQ(O.Scanned, 13);
}

TEST(HostileTrees, UnreadableEntriesAreCountedAndTheRestSearched) {
  TTempDir T;
  const std::string R = T.Path();
  chmod(R.c_str(), 0755);  // the unprivileged user must reach the tree
  T.MakeDir("shut");
  Put(R + "shut/inside.txt", "needle");
  Put(R + "locked.txt", "needle");
  Put(R + "open.txt", "needle");
  T.MakeDir("after");
  Put(R + "after/x.txt", "needle");
  chmod((R + "shut").c_str(), 0);
  chmod((R + "locked.txt").c_str(), 0);
  for (const char* Words : {"needle", ""}) {
    SCOPED_TRACE(Words);
    EXPECT_TRUE(RunUnprivileged([&] {
      const TOutcome O = Search(R, Words);
      // ".", "..", shut, locked.txt, open.txt, after; then ".", "..", x.txt: the unreadable
      // folder and file are examined, not found.
      return O.Paths == std::set<std::string>{"after/x.txt", "open.txt"} && O.Scanned == 9 &&
             O.Error.empty();
    }));
  }
  chmod((R + "shut").c_str(), 0755);
}

TEST(HostileTrees, NamesOfAnyBytesAreFoundAsTheyAre) {
  TTempDir T;
  const std::string R = T.Path();
  std::set<std::string> Want;
  for (int B = 1; B <= 0xFF; ++B) {
    if (B == '/') continue;
    const std::string Name = std::string("n") + static_cast<char>(B) + "x";
    Put(R + Name, "needle");
    Want.insert(Name);
  }
  for (const char* Name : {"\xff\xfe not utf-8", "new\nline", "tab\there", "\xc3(", "-rf", " "}) {
    Put(R + Name, "needle");
    Want.insert(Name);
  }
  for (const char* Words : {"needle", ""}) {
    const TOutcome O = Search(R, Words);
    EXPECT_EQ(O.Paths, Want);
  }
  // A mask of "?" takes a byte of any value as one character.
  const TOutcome O = Search(R, "", "n?x");
  EXPECT_EQ(O.Paths.size(), 254u);
}

TEST(HostileTrees, FoldersNestedBeyondPathMaxAreSearched) {
  TTempDir T;
  const std::string R = T.Path();
  // 3,000 levels of "dd/": 9,000 bytes of path below the start, built relative to each level.
  int Fd = open(R.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(Fd, 0);
  std::string Rel;
  for (int I = 1; I <= 3000; ++I) {
    ASSERT_EQ(mkdirat(Fd, "dd", 0755), 0) << I;
    const int Next = openat(Fd, "dd", O_PATH | O_DIRECTORY | O_CLOEXEC);
    close(Fd);
    Fd = Next;
    ASSERT_GE(Fd, 0);
    Rel += "dd/";
    if (I == 1500 || I == 3000) {
      const int F = openat(Fd, "deep.txt", O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
      ASSERT_GE(F, 0);
      ASSERT_EQ(write(F, "needle", 6), 6);
      close(F);
    }
  }
  close(Fd);
  ASSERT_GT(R.size() + Rel.size(), 4096u);
  const std::set<std::string> Want = {Rel.substr(0, 4500) + "deep.txt", Rel + "deep.txt"};
  for (const char* Words : {"needle", ""}) {
    SCOPED_TRACE(Words);
    const TOutcome O = Search(R, Words, "*.txt");
    EXPECT_EQ(O.Paths, Want);
  }
  // Removed by descriptors: below PATH_MAX the fixture's removal by path cannot reach it.
  EXPECT_TRUE(RemoveChain(R, 3000));
}

TEST(HostileTrees, AFileTruncatedWhileItIsReadIsSkippedAndTheSearchGoesOn) {
  TTempDir T;
  const std::string R = T.Path();
  const std::string Big = R + "big.bin";
  const std::string Block(8 << 20, 'a');
  Put(Big, Block);
  Put(R + "ok.txt", "needle");
  std::atomic<bool> Stop{false};
  std::thread Truncator([&] {
    // Shrinks and refills the file over and over: mapped pages vanish under the scan.
    while (!Stop) {
      const int F = open(Big.c_str(), O_WRONLY | O_CLOEXEC);
      if (F < 0) continue;
      if (ftruncate(F, 4096) != 0) break;
      std::this_thread::yield();
      if (ftruncate(F, static_cast<off_t>(Block.size())) != 0) break;
      close(F);
    }
  });
  for (int I = 0; I < 20; ++I) {
    const TOutcome O = SearchOn(1, R, "needle");
    EXPECT_EQ(O.Paths, std::set<std::string>{"ok.txt"}) << I;
    EXPECT_EQ(O.Error, "");
  }
  Stop = true;
  Truncator.join();
}

TEST(HostileTrees, ATreeChangingDuringTheSearchKeepsItsUntouchedFiles) {
  TTempDir T;
  const std::string R = T.Path();
  std::set<std::string> Want;
  T.MakeDir("stable");
  for (int I = 0; I < 200; ++I) {
    const std::string Name = "stable/s" + std::to_string(I) + ".txt";
    Put(R + Name, "needle");
    Want.insert(Name);
  }
  T.MakeDir("churn");
  std::atomic<bool> Stop{false};
  std::thread Churner([&] {
    // Files and folders appear, are renamed and vanish, also where the walk is.
    for (unsigned N = 0; !Stop; ++N) {
      const std::string A = R + "churn/f" + std::to_string(N % 50);
      const std::string D = R + "churn/d" + std::to_string(N % 20);
      Put(A, "needle");
      mkdir(D.c_str(), 0755);
      Put(D + "/inner", "needle");
      std::rename(A.c_str(), (A + ".moved").c_str());
      std::rename(D.c_str(), (D + ".moved").c_str());
      std::remove((A + ".moved").c_str());
      std::remove((D + ".moved/inner").c_str());
      rmdir((D + ".moved").c_str());
    }
  });
  for (int I = 0; I < 10; ++I) {
    const TOutcome O = SearchOn(1, R, I % 2 == 0 ? "needle" : "");
    std::set<std::string> Stable;
    for (const std::string& P : O.Paths)
      if (P.rfind("stable/", 0) == 0) Stable.insert(P);
    EXPECT_EQ(Stable, Want) << I;
    EXPECT_EQ(O.Error, "");
  }
  Stop = true;
  Churner.join();
}

TEST(HostileTrees, AFolderOfTwoHundredThousandEntries) {
  // Making 200,000 files costs a disk file system seconds: in memory where the system has a
  // folder for that, as tmpfs is also what such a folder often is.
  const char* Saved = std::getenv("TMPDIR");
  const std::string Old = Saved != nullptr ? Saved : "";
  if (access("/dev/shm", W_OK | X_OK) == 0) setenv("TMPDIR", "/dev/shm", 1);
  TTempDir T;
  if (Saved != nullptr) {
    setenv("TMPDIR", Old.c_str(), 1);
  } else {
    unsetenv("TMPDIR");
  }
  const std::string R = T.Path();
  T.MakeDir("many");
  const int Dir = open((R + "many").c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(Dir, 0);
  for (int I = 0; I < 200000; ++I) {
    const std::string Name = "e" + std::to_string(I);
    const int F = openat(Dir, Name.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(F, 0) << I;
    close(F);
  }
  close(Dir);
  const TOutcome O = Search(R, "", "e*777*");
  std::set<std::string> Want;
  for (int I = 0; I < 200000; ++I) {
    const std::string Name = "e" + std::to_string(I);
    if (Name.find("777") != std::string::npos) Want.insert("many/" + Name);
  }
  EXPECT_EQ(O.Paths, Want);
  EXPECT_EQ(O.Scanned, static_cast<std::int64_t>(Want.size()));
}

}  // namespace
}  // namespace mirsek
