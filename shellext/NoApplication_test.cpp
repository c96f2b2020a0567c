// The library in a host without a QApplication: the words dialog and the error box can't be
// shown, and neither may crash it. The second entry then starts the program with the folder
// alone; errors go to standard error.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "shellext/ExtensionFixture_test.h"
#include "shellext/ExtensionLibrary_test.h"

namespace mirsek {
namespace {

using testing::TExtensionLibrary;

class TNoApplicationTest : public testing::TExtensionFixture {
 protected:
  void SetUp() override {
    TExtensionFixture::SetUp();
    ASSERT_EQ(QCoreApplication::instance(), nullptr);
  }
};

TEST_F(TNoApplicationTest, TheSecondEntryStartsWithTheFolderAlone) {
  TExtensionLibrary Lib(FDir);
  const std::string Folder = FDir.MakeDir("folder");
  testing::WriteFile(Lib.Folder() + "mirsek.ini", "[formMain]\nWordList=never,shown\n");
  TComPtr<IContextMenu> Menu = Lib.Create<IContextMenu>();
  ASSERT_EQ(TExtensionLibrary::Select(Menu, {Folder}), S_OK);
  EXPECT_EQ(TExtensionLibrary::Invoke(Menu, 1), S_OK);
  const std::vector<testing::TStart> Starts = Lib.Starts(1);
  ASSERT_EQ(Starts.size(), 1u);
  EXPECT_EQ(Starts[0].Args, (std::vector<std::string>{"--", Folder}));
}

TEST_F(TNoApplicationTest, TheErrorGoesToStandardError) {
  TExtensionLibrary Lib(FDir, "lib", false);
  Lib.Export<TExtensionLibrary::TSetHook>("MirsekObjSetMessageHookForTesting")(nullptr, nullptr);
  TComPtr<IContextMenu> Menu = Lib.Create<IContextMenu>();
  ASSERT_EQ(TExtensionLibrary::Select(Menu, {FDir.Path()}), S_OK);
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(TExtensionLibrary::Invoke(Menu, 0), E_FAIL);
  const std::string Err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(Err.find("Error: Error executing mirsek \"" + Lib.Folder() + "mirsek\" -- \"" +
                     FDir.Path() + "\"\n"),
            std::string::npos)
      << Err;
}

}  // namespace
}  // namespace mirsek
