// Move to Trash into the fixture desktop's trash ($XDG_DATA_HOME/Trash), and a failure that
// leaves the file where it was.
#include "shell/Trash.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <filesystem>

#include "shell/ErrorBox.h"
#include "tests/support/FixtureDesktop.h"
#include "tests/support/TestTempDir.h"

namespace mirsek {
namespace {

using testing::FixtureDesktop;

bool Exists(const std::string& Path) {
  struct stat St {};
  return ::lstat(Path.c_str(), &St) == 0;
}

class Trash : public ::testing::Test {
 protected:
  std::string TrashDir = FixtureDesktop().DataHome + "/Trash";
  testing::TTempDir Tmp;
};

TEST_F(Trash, MovesTheFileAndRecordsWhereItWas) {
  for (const std::string Name : {"plain.txt", "a b \"c\" \xff\n%41.txt"}) {
    SCOPED_TRACE(Name);
    const std::string File = Tmp.Write(Name, "contents");
    MoveToTrash(File);
    EXPECT_FALSE(Exists(File));
    EXPECT_EQ(testing::ReadFile(TrashDir + "/files/" + Name), "contents");
    const std::string Info = testing::ReadFile(TrashDir + "/info/" + Name + ".trashinfo");
    ASSERT_EQ(Info.rfind("[Trash Info]\n", 0), 0u) << Info;
    // Path= is URL-escaped: every byte of the name comes back, none of them raw.
    const std::size_t At = Info.find("\nPath=");
    ASSERT_NE(At, std::string::npos);
    const std::string Escaped = Info.substr(At + 6, Info.find('\n', At + 6) - At - 6);
    EXPECT_EQ(Escaped.find_first_of(" \"\n\xff"), std::string::npos) << Escaped;
    EXPECT_EQ(QByteArray::fromPercentEncoding(QByteArray::fromStdString(Escaped)).toStdString(),
              File);
    EXPECT_NE(Info.find("\nDeletionDate="), std::string::npos);
    std::filesystem::remove(TrashDir + "/files/" + Name);
    std::filesystem::remove(TrashDir + "/info/" + Name + ".trashinfo");
  }
}

// A trash that cannot be made (something else stands where it belongs): an error naming the
// file, and the file stays.
TEST_F(Trash, AFailureNeverDeletes) {
  const std::string Moved = FixtureDesktop().DataHome + "/Trash.saved";
  if (Exists(TrashDir)) std::filesystem::rename(TrashDir, Moved);
  testing::WriteFile(TrashDir, "not a folder");
  const std::string File = Tmp.Write("keep me.txt", "contents");
  try {
    MoveToTrash(File);
    ADD_FAILURE() << "no error";
  } catch (const EShellRequest& E) {
    EXPECT_NE(std::string(E.what()).find("keep me.txt"), std::string::npos) << E.what();
  }
  EXPECT_EQ(testing::ReadFile(File), "contents");
  EXPECT_THROW(MoveToTrash(Tmp.Path() + "missing.txt"), EShellRequest);
  std::filesystem::remove(TrashDir);
  if (Exists(Moved)) std::filesystem::rename(Moved, TrashDir);
}

}  // namespace
}  // namespace mirsek
