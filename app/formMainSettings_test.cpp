/*
 * Opens real main windows on a settings file in a fresh folder and checks both directions: what
 * the file makes of the widgets, and what closing the window writes back. A test writes FFile
 * first or leaves it absent, then calls Open(), compares positions, histories and column widths,
 * closes the window and reads the file again. MainSettings is shared by all windows, so some tests
 * read it or change it directly. Messages meant for an error box land in FErrors, where a test can
 * demand none or an exact text.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>

#include "app/ResultModel.h"
#include "app/SettingsFixture_test.h"
#include "app/formMain.h"
#include "app/uSettings.h"
#include "platform/Thread.h"
#include "tests/support/TestTempDir.h"

namespace mirsek {
namespace {

using testing::ReadFile;
using testing::WriteFile;

std::vector<std::string> Items(const QComboBox* Box) {
  std::vector<std::string> Result;
  for (int I = 0; I < Box->count(); ++I) Result.push_back(Box->itemText(I).toStdString());
  return Result;
}

std::vector<int> Widths(const TfrmMain& W) {
  std::vector<int> Result;
  for (int I = 0; I < 6; ++I) Result.push_back(W.ColumnWidth(I));
  return Result;
}

// Windows that read and write their settings in a fresh folder; error boxes are collected.
class TWindowSettingsTest : public TSettingsFolderTest {
 protected:
  void SetUp() override {
    TSettingsFolderTest::SetUp();
    // The hook captures this fixture, so TearDown has to take it out again before the object is
    // gone.
    SetErrorBoxHook([this](const std::string& Message) { FErrors.push_back(Message); });
  }
  void TearDown() override {
    SetErrorBoxHook(nullptr);
    TSettingsFolderTest::TearDown();
  }
  std::unique_ptr<TfrmMain> Open() {
    auto W = std::make_unique<TfrmMain>();
    W->show();
    // EXPECT, not ASSERT: an ASSERT returns without a value and so does not compile in a function
    // that returns one.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(W.get()));
    return W;
  }
  std::vector<std::string> FErrors;
};

TEST_F(TWindowSettingsTest, WithoutAFileOpensAsDesignedAndCloseWritesIt) {
  auto W = Open();
  EXPECT_EQ(W->windowState(), Qt::WindowNoState);
  EXPECT_EQ(W->pos(), QPoint(200, 119));
  EXPECT_EQ(W->size(), QSize(596, 529));
  EXPECT_EQ(W->cboFilemask->count(), 0);
  EXPECT_EQ(W->cboKeyWords->count(), 0);
  EXPECT_EQ(Widths(*W), (std::vector<int>{100, 150, 75, 75, 75, 75}));
  EXPECT_EQ(MainSettings.MaxListItems, 20);
  EXPECT_TRUE(W->close());
  EXPECT_TRUE(FErrors.empty());
  // Comparing the whole text pins the order of the keys, the empty lists and the plain \n line
  // ends of a newly made file.
  EXPECT_EQ(ReadFile(FFile),
            "[formMain]\nMainWindowState=0\nMainLeft=200\nMainTop=119\nMainWidth=596\n"
            "MainHeight=529\nMaxListItems=20\nMaskList=\nWordList=\n"
            "ColumnSizes=100,150,75,75,75,75\n");
}

TEST_F(TWindowSettingsTest, SettingsSurviveARestart) {
  // Odd values on purpose: CRLF line ends, a quoted item containing a blank, words separated by a
  // blank instead of a comma, a width that is no number and a MaxListItems above 255.
  WriteFile(FFile,
            "[formMain]\r\nMainLeft=300\r\nMainTop=150\r\nMainWidth=700\r\nMainHeight=500\r\n"
            "MaxListItems=300\r\nMaskList=*.txt,\"my docs\"\r\nWordList=alpha beta\r\n"
            "ColumnSizes=110,abc,80,81,82,83\r\n");
  {
    auto W = Open();
    EXPECT_EQ(W->pos(), QPoint(300, 150));
    EXPECT_EQ(W->size(), QSize(700, 500));
    EXPECT_EQ(Items(W->cboFilemask), (std::vector<std::string>{"*.txt", "my docs"}));
    EXPECT_EQ(Items(W->cboKeyWords), (std::vector<std::string>{"alpha", "beta"}));
    EXPECT_EQ(W->cboFilemask->currentText(), "");  // a history is no selection
    // The width abc gives 50, not the designed 150, and the widths after it keep their places.
    EXPECT_EQ(Widths(*W), (std::vector<int>{110, 50, 80, 81, 82, 83}));
    // 300 comes back as 44, which is 300 - 256, the part that fits in eight bits.
    EXPECT_EQ(MainSettings.MaxListItems, 44);

    // Setting the text alone adds nothing to the history; the exit handler called next does that.
    W->cboKeyWords->setEditText("my word");
    W->cboKeyWordsExit();
    W->move(310, 160);
    W->resize(710, 510);
    W->lvwResults->horizontalHeader()->resizeSection(2, 90);
    EXPECT_TRUE(W->close());
  }
  EXPECT_TRUE(FErrors.empty());
  const std::string Saved = ReadFile(FFile);
  // The new word goes in front, quoted because of its blank. The list read with a blank between
  // its words is written with commas, and the CRLF line ends of the file are kept.
  EXPECT_NE(Saved.find("WordList=\"my word\",alpha,beta\r\n"), std::string::npos) << Saved;
  EXPECT_NE(Saved.find("MaxListItems=44\r\n"), std::string::npos) << Saved;

  // The first window is destroyed by now, so these values can only have come through the saved
  // settings.
  auto W = Open();
  EXPECT_EQ(W->pos(), QPoint(310, 160));
  EXPECT_EQ(W->size(), QSize(710, 510));
  EXPECT_EQ(Items(W->cboKeyWords), (std::vector<std::string>{"my word", "alpha", "beta"}));
  EXPECT_EQ(Items(W->cboFilemask), (std::vector<std::string>{"*.txt", "my docs"}));
  EXPECT_EQ(Widths(*W), (std::vector<int>{110, 50, 90, 81, 82, 83}));
  W->close();
}

TEST_F(TWindowSettingsTest, MaximisedIgnoresTheBounds) {
  WriteFile(FFile,
            "[formMain]\nMainWindowState=2\nMainLeft=300\nMainTop=150\nMainWidth=300\n"
            "MainHeight=200\nColumnSizes=100,150\n");
  auto W = Open();
  EXPECT_TRUE(W->isMaximized());
  EXPECT_NE(W->size(), QSize(300, 200));
  EXPECT_EQ(Widths(*W), (std::vector<int>{100, 150, 75, 75, 75, 75}));  // wrong count: ignored
  W->close();
  EXPECT_NE(ReadFile(FFile).find("MainWindowState=2\n"), std::string::npos);
}

TEST_F(TWindowSettingsTest, HistoryRules) {
  WriteFile(FFile, "[formMain]\nMaxListItems=3\nMaskList=*.txt,b,c,d,e\n");
  auto W = Open();
  QComboBox* Mask = W->cboFilemask;
  EXPECT_EQ(Mask->count(), 5);  // loaded lists are not cut

  Mask->setEditText("");
  W->cboFilemaskExit();
  EXPECT_EQ(Mask->count(), 5);
  // Differs from the first item only in case, so it counts as a duplicate: the old spelling stays
  // and the list is not cut to 3 either.
  Mask->setEditText("*.TXT");
  W->cboFilemaskExit();
  EXPECT_EQ(Items(Mask), (std::vector<std::string>{"*.txt", "b", "c", "d", "e"}));

  // Leaving the box for another control adds the text; the text stays in the box.
  W->activateWindow();
  // Focus changes reach the widgets only in an active window; without this wait the exit below
  // might not happen.
  ASSERT_TRUE(QTest::qWaitForWindowActive(W.get()));
  Mask->setFocus();
  Mask->setEditText("*.cpp");
  W->edDirectories->setFocus();
  // Adding is what applies the limit of 3: *.cpp goes in front of the five items, and c, d and e
  // drop off the end.
  EXPECT_EQ(Items(Mask), (std::vector<std::string>{"*.cpp", "*.txt", "b"}));
  EXPECT_EQ(Mask->currentText(), "*.cpp");

  // With a limit of 0 the word is not kept, yet the typed text stays in the box.
  MainSettings.MaxListItems = 0;
  W->cboKeyWords->setEditText("word");
  W->cboKeyWordsExit();
  EXPECT_EQ(W->cboKeyWords->count(), 0);
  EXPECT_EQ(W->cboKeyWords->currentText(), "word");
  W->close();
}

// Bytes of the file that are not UTF-8 show as replacement characters but are saved as read.
TEST_F(TWindowSettingsTest, HistoriesKeepTheirBytes) {
  WriteFile(FFile, "[formMain]\nMaskList=*.caf\xe9,\"my \xff\"\nWordList=na\xefve\n");
  {
    auto W = Open();
    ASSERT_EQ(W->cboFilemask->count(), 2);
    W->cboFilemask->setEditText(W->cboFilemask->itemText(0));  // the item as shown: no addition
    W->cboFilemaskExit();
    EXPECT_EQ(W->cboFilemask->count(), 2);
    // The search takes the item's bytes, not its text as shown.
    const std::string Tree = FDir + "tree/";
    ::mkdir(Tree.c_str(), 0755);
    WriteFile(Tree + "a.caf\xe9", "");
    // This name holds the UTF-8 bytes of the replacement character, so a mask built from the text
    // as shown would find this file instead of the one above.
    WriteFile(Tree + "a.caf\xef\xbf\xbd", "");
    W->edDirectories->setText(QString::fromStdString(Tree));
    W->actSearchStartExecute();
    // Bounded only as a guard against a hang; the search of two files takes milliseconds.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
          TThread::CheckSynchronize();
          return W->SearchState() == ssIdle;
        },
        60000));
    ASSERT_EQ(W->Results()->Count(), 1);
    EXPECT_EQ(W->Results()->Path(0), Tree + "a.caf\xe9");
    W->cboFilemask->setEditText("*.txt");
    W->cboFilemaskExit();
    EXPECT_EQ(W->cboFilemask->count(), 3);
    EXPECT_TRUE(W->close());
  }
  EXPECT_TRUE(FErrors.empty());
  const std::string Saved = ReadFile(FFile);
  // Adding a mask rewrites the list, and the older items still go out with their original bytes.
  EXPECT_NE(Saved.find("MaskList=*.txt,*.caf\xe9,\"my \xff\"\n"), std::string::npos) << Saved;
  EXPECT_NE(Saved.find("WordList=na\xefve\n"), std::string::npos) << Saved;
}

TEST_F(TWindowSettingsTest, AFailedSaveIsShownAndTheWindowStillCloses) {
  const std::string Original = "[formMain]\nMainLeft=250\n";
  WriteFile(FFile, Original);
  {
    auto W = Open();
    // Set only after the window is open, so that it strikes the save made by close().
    SetIniSaveFaultForTesting(sfBeforeRename);
    EXPECT_TRUE(W->close());
    EXPECT_FALSE(W->isVisible());
  }
  SetIniSaveFaultForTesting(sfNone);
  EXPECT_EQ(FErrors, std::vector<std::string>{"Unable to write to " + FFile});
  // A failed save leaves the previous file exactly as it was.
  EXPECT_EQ(ReadFile(FFile), Original);

  // No folder to write in at all: the per-user folder's parent is a regular file.
  FErrors.clear();
  // With a regular file named config in the way, the folder config/mirsek cannot be created.
  WriteFile(FDir + "config", "");
  // No file can be created under /proc/self, so this folder fails as well; the message names the
  // per-user path.
  SetSettingsFolderForTesting("/proc/self/");
  auto W = Open();
  EXPECT_TRUE(W->close());
  EXPECT_FALSE(W->isVisible());
  EXPECT_EQ(FErrors,
            std::vector<std::string>{"Unable to write to " + FDir + "config/mirsek/mirsek.ini"});
}

}  // namespace
}  // namespace mirsek
