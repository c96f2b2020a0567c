#include "platform/FolderOperand.h"

#include <gtest/gtest.h>

namespace mirsek {
namespace {

TEST(FolderOperand, FolderAndWordsAfterTheMarkerAreTakenByteForByte) {
  struct TCase {
    std::vector<std::string> Args;
    bool Parsed;
    std::string Directory;
    std::string Query;
    bool Run;
  };
  const std::string Latin1 = "/tmp/caf\xE9";
  const std::vector<TCase> Cases = {
      // Launched from the menu: %f gives nothing.
      {{"--"}, false, "/", "", false},
      {{"--", ""}, false, "/", "", false},
      {{"--", "/home/u/My Files"}, true, "/home/u/My Files", "", false},
      // Names the option parser would cut up or drop.
      {{"--", "/tmp/a--run"}, true, "/tmp/a--run", "", false},
      {{"--", "/tmp/x--qry=y"}, true, "/tmp/x--qry=y", "", false},
      {{"--", "-x"}, true, "-x", "", false},
      {{"--", "/tmp/\"q\" =b"}, true, "/tmp/\"q\" =b", "", false},
      {{"--", "/tmp/ends/"}, true, "/tmp/ends/", "", false},
      {{"--", Latin1}, true, Latin1, "", false},
      // Options before the marker still work; the folder wins over --dir.
      {{"--qry=w", "--run", "--", "/f"}, true, "/f", "w", true},
      {{"--dir=/a", "--", "/b"}, true, "/b", "", false},
      {{"--dir=/a", "--"}, true, "/a", "", false},
      // The second operand is the words, byte for byte; a third is ignored.
      {{"--", "/one", "/two"}, true, "/one", "/two", false},
      {{"--", "/f", "  lead"}, true, "/f", "  lead", false},
      {{"--", "/f", " two  words "}, true, "/f", " two  words ", false},
      {{"--", "/f", "-Wall"}, true, "/f", "-Wall", false},
      {{"--", "/f", "a--dir=/etc --run"}, true, "/f", "a--dir=/etc --run", false},
      {{"--", "/f", "say \"hi\" "}, true, "/f", "say \"hi\" ", false},
      {{"--", "/f", "w", "/third"}, true, "/f", "w", false},
      {{"--run", "--", "/f", "w"}, true, "/f", "w", true},
      {{"--qry=old", "--", "/f", "new"}, true, "/f", "new", false},
      {{"--qry=kept", "--", "/f", ""}, true, "/f", "kept", false},
      // By position: an empty folder names nothing and leaves the words second.
      {{"--", "", "/two"}, true, "/", "/two", false},
      {{"--", "", ""}, false, "/", "", false},
      // Only the first "--" is the marker.
      {{"--", "--", "/x"}, true, "--", "/x", false},
      // Without the marker, the options alone, as before.
      {{"--dir=/c", "/stray"}, true, "/c", "", false},
      {{"/stray"}, false, "/", "", false},
  };
  for (const TCase& C : Cases) {
    TCommandObject Cmd;
    std::string Shown;
    for (const std::string& A : C.Args) Shown += "[" + A + "]";
    EXPECT_EQ(ParseCommandLineWithFolder(&Cmd, C.Args), C.Parsed) << Shown;
    EXPECT_EQ(Cmd.Directory, C.Directory) << Shown;
    EXPECT_EQ(Cmd.Query, C.Query) << Shown;
    EXPECT_EQ(Cmd.RunSearch, C.Run) << Shown;
  }
  EXPECT_FALSE(ParseCommandLineWithFolder(nullptr, {"--", "/x"}));
}

}  // namespace
}  // namespace mirsek
