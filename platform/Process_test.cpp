/*
 * Starts real shell scripts through SpawnDetached and looks at the files they leave behind, since
 * a detached program gives its starter no exit status. RecordingProgram makes a script that notes
 * its folder and arguments, and WaitForFile waits for that note. The FindProgram test changes PATH
 * and the current folder of the whole process and puts both back at its end.
 */
#include "platform/Process.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "tests/support/TestTempDir.h"

namespace mirsek {
namespace {

using testing::ReadFile;
using testing::TTempDir;

// A program that writes its working folder and each argument, one per line, then "end".
std::string RecordingProgram(const TTempDir& Dir) {
  // The script collects its output in a ".tmp" file and renames it last, so a waiting test never
  // reads a half-written file.
  const std::string P = Dir.Write("record.sh",
                                  "#!/bin/sh\nout=\"$0.out\"\npwd >\"$out.tmp\"\n"
                                  "for a in \"$@\"; do printf '%s\\n' \"$a\" >>\"$out.tmp\"; done\n"
                                  "mv \"$out.tmp\" \"$out\"\n");
  ::chmod(P.c_str(), 0755);
  return P;
}

std::string WaitForFile(const std::string& Path) {
  // At most 500 waits of 10 ms, about five seconds, before the read is tried anyway.
  for (int I = 0; I < 500 && ::access(Path.c_str(), F_OK) != 0; ++I)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return ReadFile(Path);
}

TEST(SpawnDetached, PassesEachArgumentWholeAndStartsInTheFolder) {
  TTempDir Dir;
  const std::string Program = RecordingProgram(Dir);
  const std::string Work = Dir.MakeDir("a b");
  char Before[4096];
  ASSERT_NE(::getcwd(Before, sizeof Before), nullptr);
  // Quotes, "$HOME", backquotes and a line break would all be changed by a shell; they must arrive
  // untouched.
  SpawnDetached({Program, "--dir=/x \"y\"", "-Wall", "$HOME;`id`", "line\nend"}, Work);
  EXPECT_EQ(WaitForFile(Program + ".out"),
            Work + "\n--dir=/x \"y\"\n-Wall\n$HOME;`id`\nline\nend\n");
  char After[4096];
  ASSERT_NE(::getcwd(After, sizeof After), nullptr);
  EXPECT_EQ(std::string(After), std::string(Before));
}

TEST(SpawnDetached, FailuresRaiseAndStartNothing) {
  TTempDir Dir;
  const std::string Program = RecordingProgram(Dir);
  // Not made executable, so the search already rejects it and no exec is tried.
  const std::string NoExec = Dir.Write("plain", "#!/bin/sh\n");
  struct {
    std::vector<std::string> Argv;
    std::string WorkDir;
    std::string MessagePart;
  } Cases[] = {
      {{}, "", "No program"},
      {{"mirsek-no-such-program"}, "", "not found"},
      {{NoExec}, "", "not found"},
      {{Program}, Dir / "missing", "could not be started in"},
  };
  for (const auto& C : Cases) {
    try {
      SpawnDetached(C.Argv, C.WorkDir);
      ADD_FAILURE() << "no error for " << C.MessagePart;
    } catch (const EProcessStart& E) {
      EXPECT_NE(std::string(E.what()).find(C.MessagePart), std::string::npos) << E.what();
    }
  }
  // Gives a program started by mistake time to leave its output file.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_NE(::access((Program + ".out").c_str(), F_OK), 0);
}

TEST(FindProgram, AnEmptyPathElementIsNotTheCurrentFolder) {
  TTempDir Dir;
  const std::string Program = RecordingProgram(Dir);
  char Before[4096];
  ASSERT_NE(::getcwd(Before, sizeof Before), nullptr);
  const char* OldPath = std::getenv("PATH");
  // Copied, because setenv may invalidate the pointer that getenv returned.
  const std::string Saved = OldPath != nullptr ? OldPath : "";
  // The script now lies in the current folder, so a search there would find it.
  ASSERT_EQ(::chdir(Dir.Path().c_str()), 0);
  ::setenv("PATH", ":/nonexistent:", 1);
  std::string Found;
  EXPECT_FALSE(FindProgram("record.sh", Found));
  ::setenv("PATH", (Dir.Path() + ":/usr/bin").c_str(), 1);
  EXPECT_TRUE(FindProgram("record.sh", Found));
  EXPECT_EQ(Found, Dir.Path() + "/record.sh");
  ::setenv("PATH", Saved.c_str(), 1);
  ASSERT_EQ(::chdir(Before), 0);
}

}  // namespace
}  // namespace mirsek
