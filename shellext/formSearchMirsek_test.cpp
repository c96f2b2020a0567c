// The words dialog, offscreen: its design, the history it offers and how each way out ends.
#include "shellext/formSearchMirsek.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <vector>

#include "shellext/ExtensionFixture_test.h"

namespace mirsek {
namespace {

using testing::ReadFile;
using testing::WriteFile;

std::vector<std::string> Items(const TfrmSearch& F) {
  std::vector<std::string> Out;
  for (int I = 0; I < F.cboKeys->count(); ++I) Out.push_back(F.cboKeys->itemText(I).toStdString());
  return Out;
}

class TfrmSearchTest : public testing::TExtensionFixture {
 protected:
  // The settings file of a program folder holding this WordList line (none when absent).
  std::string Folder(const std::optional<std::string>& WordList) {
    const std::string Dir = FDir.MakeDir("prog") + "/";
    if (WordList) WriteFile(Dir + "mirsek.ini", "[formMain]\nMaxListItems=20\n" + *WordList + "\n");
    return Dir;
  }

  // Shows the form modally, runs Drive inside its loop and answers as AskForWords does.
  int Run(TfrmSearch& F, const std::function<void(TfrmSearch&)>& Drive, std::string& Words) {
    QTimer::singleShot(0, &F, [&] {
      F.activateWindow();
      Drive(F);
      // A way out that did not end the dialog leaves it to the test's own Cancel.
      if (F.isVisible()) {
        FStillOpen = true;
        F.btnCancel->click();
      }
    });
    const int Result = F.exec();
    if (Result == mrOk) Words = F.GetWords();
    return Result;
  }

  bool FStillOpen = false;
};

TEST_F(TfrmSearchTest, HasItsDesign) {
  TfrmSearch F;
  EXPECT_EQ(F.objectName(), "frmSearch");
  EXPECT_EQ(F.windowTitle(), "Search with Mirsek:");
  EXPECT_EQ(F.size(), QSize(332, 141));
  EXPECT_EQ(F.pos(), QPoint(318, 302));
  EXPECT_FALSE(F.windowIcon().isNull());
  EXPECT_EQ(F.findChild<QFrame*>("Panel1"), F.Panel1);
  EXPECT_EQ(F.Panel1->height(), 57);
  EXPECT_EQ(F.findChild<QLabel*>("Label1")->text(), "Words:");
  QComboBox* Box = F.findChild<QComboBox*>("cboKeys");
  ASSERT_NE(Box, nullptr);
  EXPECT_TRUE(Box->isEditable());
  EXPECT_TRUE(Box->currentText().isEmpty());
  EXPECT_EQ(Box->count(), 0);
  EXPECT_EQ(F.findChild<QPushButton*>("btnOK")->text(), "OK");
  EXPECT_TRUE(F.btnOK->isDefault());
  EXPECT_EQ(F.findChild<QPushButton*>("btnCancel")->text(), "Cancel");
  EXPECT_FALSE(F.btnCancel->isDefault());

  F.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&F));
  EXPECT_EQ(F.focusWidget(), Box);       // first in the tab order
  EXPECT_EQ(F.pos(), QPoint(318, 302));  // its designed place, not centred
  F.hide();
}

struct THistoryCase {
  const char* Name;
  std::optional<std::string> Line;  // the WordList line of the file; none: no file
  std::vector<std::string> Expected;
};

TEST_F(TfrmSearchTest, OffersTheWordHistoryOfTheSettingsFile) {
  const std::string Long = "WordList=" + std::string(3000, 'w');
  const std::vector<THistoryCase> Cases = {
      {"no file", std::nullopt, {}},
      {"no key", "MaskList=*.txt", {}},
      {"empty value", "WordList=", {}},
      {"quoted item with blanks stays whole", "WordList=\"my word\",other", {"my word", "other"}},
      {"unquoted blank separates", "WordList=alpha beta,gamma", {"alpha", "beta", "gamma"}},
      {"doubled quote", "WordList=\"say \"\"hi\"\"\"", {"say \"hi\""}},
      {"one empty item", "WordList=\"\"", {""}},
      {"trailing comma", "WordList=a,", {"a", ""}},
      {"quote never closed", "WordList=\"open,b", {"open,b"}},
      {"value cut at 2047 bytes", Long, {std::string(2047, 'w')}},
      {"mask key of the same name elsewhere", "[other]\nWordList=x", {}},
  };
  for (const THistoryCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    TfrmSearch F;
    F.LoadWordHistory(Folder(C.Line));
    EXPECT_EQ(Items(F), C.Expected);
    EXPECT_EQ(F.cboKeys->currentIndex(), -1);
    EXPECT_TRUE(F.cboKeys->currentText().isEmpty());
    std::remove((FDir.Path() + "prog/mirsek.ini").c_str());
  }
}

TEST_F(TfrmSearchTest, ACorruptOrHugeSettingsFileGivesNoCrash) {
  const std::string Dir = Folder(std::nullopt);
  std::string Garbage(10u << 20, '\0');
  std::uint32_t X = 1;
  for (char& C : Garbage) C = static_cast<char>((X = X * 1103515245u + 12345u) >> 24);
  WriteFile(Dir + "mirsek.ini", "[formMain]\nWordList=" + Garbage);
  TfrmSearch F;
  F.LoadWordHistory(Dir);
  EXPECT_LE(F.cboKeys->count(), 2047);
  EXPECT_TRUE(F.cboKeys->currentText().isEmpty());

  // A folder instead of the file, and a folder that does not exist.
  ASSERT_EQ(std::remove((Dir + "mirsek.ini").c_str()), 0);
  FDir.MakeDir("prog/mirsek.ini");
  F.LoadWordHistory(Dir);
  EXPECT_EQ(F.cboKeys->count(), 0);
  F.LoadWordHistory(FDir.Path() + "missing/");
  EXPECT_EQ(F.cboKeys->count(), 0);
}

TEST_F(TfrmSearchTest, AFolderTheUserCannotWriteIsReadFromTheUsersCopy) {
  // No user may write /proc/self/, as a system-wide install's folder: its copy is read.
  TfrmSearch F;
  F.LoadWordHistory("/proc/self/");
  EXPECT_EQ(F.cboKeys->count(), 0);
  WriteFile(UserFolder() + "mirsek.ini", "[formMain]\nWordList=mine,\"your words\"\n");
  F.LoadWordHistory("/proc/self/");
  EXPECT_EQ(Items(F), (std::vector<std::string>{"mine", "your words"}));

  // A folder the user may write keeps its own file, whatever the copy holds.
  TfrmSearch G;
  G.LoadWordHistory(Folder(std::string("WordList=own")));
  EXPECT_EQ(Items(G), std::vector<std::string>{"own"});
}

struct TWayOut {
  const char* Name;
  std::function<void(TfrmSearch&)> Drive;
  int Result;
  std::string Words;  // when the result is OK
  bool StillOpen;     // the way out did nothing; the test's Cancel ended the dialog
};

TEST_F(TfrmSearchTest, EachWayOutGivesItsResult) {
  const auto Type = [](const char* Text) {
    return [Text](TfrmSearch& F) { QTest::keyClicks(F.cboKeys, QString::fromUtf8(Text)); };
  };
  const auto Then = [](std::function<void(TfrmSearch&)> A, std::function<void(TfrmSearch&)> B) {
    return [A, B](TfrmSearch& F) {
      A(F);
      B(F);
    };
  };
  const auto Key = [](Qt::Key K) { return [K](TfrmSearch& F) { QTest::keyClick(F.cboKeys, K); }; };
  const auto Click = [](QPushButton* TfrmSearch::*Button) {
    return [Button](TfrmSearch& F) { (F.*Button)->click(); };
  };
  const std::vector<TWayOut> Cases = {
      {"OK with typed words", Then(Type(" two  words "), Click(&TfrmSearch::btnOK)), mrOk,
       " two  words ", false},
      {"Enter while typing", Then(Type("enter"), Key(Qt::Key_Return)), mrOk, "enter", false},
      {"Enter on the keypad", Then(Type("pad"), Key(Qt::Key_Enter)), mrOk, "pad", false},
      {"OK with an empty text", Click(&TfrmSearch::btnOK), mrOk, "", false},
      {"Cancel", Then(Type("x"), Click(&TfrmSearch::btnCancel)), mrCancel, "", false},
      {"the close box", Then(Type("x"), [](TfrmSearch& F) { F.close(); }), mrCancel, "", false},
      {"Escape does nothing", Then(Type("x"), Key(Qt::Key_Escape)), mrCancel, "", true},
      {"a picked history item", Then(Key(Qt::Key_Down), Key(Qt::Key_Return)), mrOk, "first", false},
      {"a picked item, then edited", Then(Then(Key(Qt::Key_Down), Type("!")), Key(Qt::Key_Return)),
       mrOk, "first!", false},
  };
  for (const TWayOut& C : Cases) {
    SCOPED_TRACE(C.Name);
    TfrmSearch F;
    F.LoadWordHistory(Folder(std::string("WordList=first,second")));
    FStillOpen = false;
    std::string Words = "unset";
    EXPECT_EQ(Run(F, C.Drive, Words), C.Result);
    EXPECT_EQ(Words, C.Result == mrOk ? C.Words : "unset");
    EXPECT_EQ(FStillOpen, C.StillOpen);
    EXPECT_EQ(F.cboKeys->count(), 2);  // the dialog offers the history, never adds to it
  }
  // The file is only read.
  EXPECT_EQ(ReadFile(FDir.Path() + "prog/mirsek.ini"),
            "[formMain]\nMaxListItems=20\nWordList=first,second\n");
}

TEST_F(TfrmSearchTest, APickedItemGivesTheBytesTheFileHeld) {
  // Two items that are not UTF-8 look alike on the screen; each gives its own bytes.
  TfrmSearch F;
  F.LoadWordHistory(Folder(std::string("WordList=caf\xE9,caf\xE8,\"r\xE9sum\xE9 two\"")));
  ASSERT_EQ(F.cboKeys->count(), 3);
  EXPECT_EQ(F.cboKeys->itemText(0), F.cboKeys->itemText(1));
  const std::vector<std::string> Expected = {"caf\xE9", "caf\xE8", "r\xE9sum\xE9 two"};
  for (int I = 0; I < 3; ++I) {
    F.cboKeys->setCurrentIndex(I);
    EXPECT_EQ(F.GetWords(), Expected[static_cast<std::size_t>(I)]);
  }
  // Typed text is UTF-8, also when it looks like an item after an edit.
  F.cboKeys->setEditText(QString::fromUtf8("caf\xC3\xA9"));
  EXPECT_EQ(F.GetWords(), "caf\xC3\xA9");
}

}  // namespace
}  // namespace mirsek
