#include "platform/FileMap.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <thread>

#include "tests/support/TestTempDir.h"

namespace mirsek {
namespace {

using testing::TTempDir;

TEST(OpenTest, KindsOfPaths) {
  TTempDir Dir;
  const std::string File = Dir.Write("file", "content");
  const std::string Empty = Dir.Write("empty", "");
  const std::string Fifo = Dir / "fifo";
  ASSERT_EQ(mkfifo(Fifo.c_str(), 0644), 0);
  symlink("file", (Dir / "link").c_str());
  symlink("nothing", (Dir / "dangling").c_str());
  symlink("loop", (Dir / "loop").c_str());

  EXPECT_EQ(TestOpenForRead(File), otOpenable);
  EXPECT_EQ(TestOpenForRead(Empty), otOpenable);
  EXPECT_EQ(TestOpenForRead(Dir / "link"), otOpenable);
  EXPECT_EQ(TestOpenForRead(Dir / "missing"), otMissing);
  EXPECT_EQ(TestOpenForRead(Dir / "file/below"), otMissing);
  EXPECT_EQ(TestOpenForRead(Dir.Path()), otDirectory);
  EXPECT_EQ(TestOpenForRead(Fifo), otNotOpenable);  // never opened: no writer, it would block
  EXPECT_EQ(TestOpenForRead("/dev/null"), otNotOpenable);
  EXPECT_EQ(TestOpenForRead(Dir / "dangling"), otNotOpenable);
  EXPECT_EQ(TestOpenForRead(Dir / "loop"), otNotOpenable);
  if (geteuid() != 0) {
    chmod(File.c_str(), 0);
    EXPECT_EQ(TestOpenForRead(File), otNotOpenable);
  }
}

TEST(FileMapping, MapsWholeRegularFiles) {
  TTempDir Dir;
  const std::string Content = "The quick brown fox\n";
  const std::string A = Dir.Write("a", Content);
  const std::string B = Dir.Write("b", "second");
  TFileMapping M;
  EXPECT_EQ(M.Data(), nullptr);
  ASSERT_TRUE(M.Map(A));
  ASSERT_EQ(M.Size(), static_cast<std::int64_t>(Content.size()));
  EXPECT_EQ(std::memcmp(M.Data(), Content.data(), Content.size()), 0);
  ASSERT_TRUE(M.Map(B));  // releases the first view
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(M.Data()), 6), "second");
  M.Unmap();
  EXPECT_EQ(M.Data(), nullptr);
  EXPECT_EQ(M.Size(), 0);
  M.Unmap();
}

TEST(FileMapping, FailsWithNothingMapped) {
  TTempDir Dir;
  const std::string Good = Dir.Write("good", "x");
  Dir.Write("empty", "");
  mkfifo((Dir / "fifo").c_str(), 0644);
  TFileMapping M;
  for (const std::string& P : {Dir / "empty", Dir / "missing", Dir.Path(), Dir / "fifo",
                               std::string("/dev/zero"), std::string("")}) {
    ASSERT_TRUE(M.Map(Good));
    EXPECT_FALSE(M.Map(P)) << P;
    EXPECT_EQ(M.Data(), nullptr) << P;
    EXPECT_EQ(M.Size(), 0) << P;
  }
}

TEST(FileMapping, FilesBeyondFourGiB) {
  static_assert(sizeof(void*) == 8, "the address space must take the file");
  TTempDir Dir;
  const std::string P = Dir.Write("sparse", "");
  const std::int64_t Size = (5LL << 30) + 3;
  ASSERT_EQ(truncate(P.c_str(), Size), 0);
  TFileMapping M;
  ASSERT_TRUE(M.Map(P));
  EXPECT_EQ(M.Size(), Size);
  EXPECT_EQ(M.Data()[Size - 1], 0);
  EXPECT_EQ(M.Data()[4LL << 30], 0);
}

struct TReadJob {
  const unsigned char* Data;
  std::size_t Size;
  unsigned Sum = 0;
};

void ReadAll(void* Context) {
  auto* Job = static_cast<TReadJob*>(Context);
  const volatile unsigned char* P = Job->Data;
  unsigned Sum = 0;
  for (std::size_t I = 0; I < Job->Size; I += 512) Sum += P[I];
  Job->Sum = Sum;
}

TEST(RunGuarded, ANormalRunReturnsTrue) {
  TReadJob Job{reinterpret_cast<const unsigned char*>("\x01\x02"), 1};
  EXPECT_TRUE(RunGuarded(ReadAll, &Job));
  EXPECT_EQ(Job.Sum, 1u);
}

// Maps a file, shrinks it to nothing behind the mapping's back, reads the old range.
bool ReadShrunkFile(const TTempDir& Dir, const std::string& Name) {
  // Large enough to be mapped rather than read into the buffer.
  const std::string P = Dir.Write(Name, std::string(1 << 20, 'x'));
  TFileMapping M;
  EXPECT_TRUE(M.Map(P));
  EXPECT_EQ(truncate(P.c_str(), 0), 0);
  TReadJob Job{M.Data(), static_cast<std::size_t>(M.Size())};
  return RunGuarded(ReadAll, &Job);
}

TEST(RunGuarded, AFileThatShrankWhileMappedEndsTheRun) {
  TTempDir Dir;
  EXPECT_FALSE(ReadShrunkFile(Dir, "one"));
  // Again: the handler stays installed and the signal is not left blocked.
  EXPECT_FALSE(ReadShrunkFile(Dir, "two"));
  TReadJob Job{reinterpret_cast<const unsigned char*>("z"), 1};
  EXPECT_TRUE(RunGuarded(ReadAll, &Job));
  // On another thread too, while this one holds no guard.
  bool Result = true;
  std::thread([&] { Result = ReadShrunkFile(Dir, "three"); }).join();
  EXPECT_FALSE(Result);
}

void ReadShrunkFileUnguarded(const TTempDir& Dir) {
  const std::string P = Dir.Write("gone", std::string(1 << 20, 'x'));
  TFileMapping M;
  if (!M.Map(P) || truncate(P.c_str(), 0) != 0) std::abort();
  // This process dies here: its folder goes first (the mapping keeps the file).
  unlink(P.c_str());
  rmdir(Dir.Path().c_str());
  TReadJob Job{M.Data(), static_cast<std::size_t>(M.Size())};
  ReadAll(&Job);
  std::exit(0);  // not reached
}

TEST(RunGuardedDeathTest, ABusErrorOutsideAGuardStillEndsTheProcess) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  TTempDir Dir;
  TReadJob Warm{reinterpret_cast<const unsigned char*>("z"), 1};
  RunGuarded(ReadAll, &Warm);  // the handler is installed
  EXPECT_DEATH(ReadShrunkFileUnguarded(Dir), "");
}

}  // namespace
// Small files come through the buffer, large ones through a mapping; both read the same, and
// a buffer reused for a shorter file shows only that file.
TEST(FileMapping, SmallAndLargeFilesReadAlike) {
  TTempDir Dir;
  TFileMapping M;
  for (const std::size_t Size :
       {std::size_t{1}, std::size_t{4096}, std::size_t{256 * 1024}, std::size_t{256 * 1024 + 1},
        std::size_t{3 << 20}, std::size_t{5}}) {
    std::string Text(Size, 'a');
    Text.back() = 'z';
    const std::string P = Dir.Write("f" + std::to_string(Size), Text);
    ASSERT_TRUE(M.Map(P)) << Size;
    ASSERT_EQ(M.Size(), static_cast<std::int64_t>(Size));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(M.Data()), Size), Text) << Size;
    ASSERT_TRUE(M.Map(P, true)) << Size;
    EXPECT_EQ(M.Size(), static_cast<std::int64_t>(Size));
  }
}

}  // namespace mirsek
