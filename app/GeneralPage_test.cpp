// The General page alone: the criteria it hands over (with the bytes each text came from),
// its histories, Enter, Clear and the fields that follow the window's width.
#include "app/GeneralPage.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "app/uSettings.h"
#include "platform/CommaText.h"

namespace mirsek {
namespace {

// A fresh page stands behind each test, so histories, field origins and stretched widths do not
// carry over from one test to the next.
class TGeneralPageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Page = std::make_unique<TGeneralPage>();
    Page->resize(600, 240);
    Page->show();
    // The Enter test sets focus and sends keys, which needs a window that is really on screen; a
    // failed ASSERT here ends the test before its body runs.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Page.get()));
  }

  // Reads the mask history back by way of SaveHistories, so a test compares the bytes stored with
  // each item. The items' display texts would not do: "*\xff.h" is shown without its original
  // byte.
  std::vector<std::string> MaskItems() const {
    TMainSettings S;
    Page->SaveHistories(S);
    return FromCommaText(S.MaskList);
  }

  std::unique_ptr<TGeneralPage> Page;
};

// An option's bit is 1 shifted by its enum value, so these masks can be joined with | and assigned
// straight to Options.Bits.
constexpr std::uint8_t Sub = 1u << soSubfolders;
constexpr std::uint8_t Case = 1u << soCaseSensitive;
constexpr std::uint8_t Whole = 1u << soWholeWords;

// SetCriteria remembers each text as shown together with its bytes, and Criteria returns those
// bytes as long as the shown text is still the same.
TEST_F(TGeneralPageTest, ShownCriteriaComeBackWithTheirBytesUntilAFieldIsEdited) {
  struct TCase {
    const char* Directory;
    const char* Mask;
    const char* Query;
    std::uint8_t Options;
    TMatchMode Mode;
  };
  // The rounds share one page, so each must overwrite the one before: the empty round follows ones
  // with texts and options set. In these literals a hex escape runs on over following hex digits,
  // so the character after it must not be one.
  const TCase Cases[] = {
      {"/tmp/a", "*.c", "alpha beta", Sub, mmAny},
      {"/tmp/\xff\xfe", "*\xe9.txt", "caf\xe9 \x80", Sub | Case | Whole, mmAll},
      {"rel/dir", "*.*", "exact phrase", Case, mmExact},
      {"", "", "", 0, mmAny},
      {"/", "?.h", "", Whole, mmAll},
  };
  for (const TCase& C : Cases) {
    TCommandObject Cmd;
    Cmd.Directory = C.Directory;
    Cmd.Mask = C.Mask;
    Cmd.Query = C.Query;
    Cmd.Options.Bits = C.Options;
    Cmd.MatchMode = C.Mode;
    Page->SetCriteria(Cmd);
    const TCommandObject Got = Page->Criteria();
    EXPECT_EQ(Got.Directory, Cmd.Directory) << C.Directory;
    EXPECT_EQ(Got.Mask, Cmd.Mask) << C.Mask;
    EXPECT_EQ(Got.Query, Cmd.Query) << C.Query;
    EXPECT_EQ(Got.Options, Cmd.Options) << C.Directory;
    EXPECT_EQ(Got.MatchMode, Cmd.MatchMode) << C.Directory;
  }

  // An edited field gives what it shows; the others keep their bytes.
  TCommandObject Cmd;
  Cmd.Directory = "/tmp/\xff";
  Cmd.Mask = "*\xff";
  Cmd.Query = "\xff";
  Page->SetCriteria(Cmd);
  // "/other" differs from the text remembered for the folder, so the field's own text is converted
  // instead of the old bytes being returned. The mask is left alone and still gives "*\xff".
  Page->edDirectories->setText(QStringLiteral("/other"));
  Page->cboKeyWords->setEditText(QStringLiteral("typed"));
  const TCommandObject Got = Page->Criteria();
  EXPECT_EQ(Got.Directory, "/other");
  EXPECT_EQ(Got.Query, "typed");
  EXPECT_EQ(Got.Mask, "*\xff");
}

TEST_F(TGeneralPageTest, HistoryItemsKeepTheirBytesAndTypedTextsJoinThemOnce) {
  TMainSettings S;
  S.MaskList = ToCommaText({"*.c", "*\xff.h"});
  S.WordList = ToCommaText({"w\xfe"});
  Page->LoadHistories(S);
  EXPECT_EQ(Page->cboFilemask->currentText(), QString()) << "a history is no selection";

  // Picking an item sets no origin. The bytes come from BoxBytes finding the item by its shown
  // text and returning the data stored with it.
  Page->cboFilemask->setCurrentIndex(1);
  Page->cboKeyWords->setCurrentIndex(0);
  EXPECT_EQ(Page->Criteria().Mask, "*\xff.h");
  EXPECT_EQ(Page->Criteria().Query, "w\xfe");

  // "*.md" is new and goes to the front. "*.MD" equals it when case is ignored, and the empty text
  // is skipped, so three exits add one item to the two loaded.
  Page->cboFilemask->setEditText(QStringLiteral("*.md"));
  Page->cboFilemaskExit();
  Page->cboFilemask->setEditText(QStringLiteral("*.MD"));  // only the case differs
  Page->cboFilemaskExit();
  Page->cboFilemask->setEditText(QString());
  Page->cboFilemaskExit();
  EXPECT_EQ(MaskItems(), (std::vector<std::string>{"*.md", "*.c", "*\xff.h"}));
  TMainSettings Saved;
  Page->SaveHistories(Saved);
  // The words box was never left here, so its list must come out as it was loaded, the byte \xfe
  // included.
  EXPECT_EQ(Saved.WordList, S.WordList);
}

TEST_F(TGeneralPageTest, EnterInATextFieldAsksForTheSearch) {
  QSignalSpy Asked(Page.get(), &TGeneralPage::StartRequested);
  const std::vector<std::pair<const char*, QWidget*>> Fields = {
      {"mask", Page->cboFilemask->lineEdit()},
      {"folder", Page->edDirectories},
      {"words", Page->cboKeyWords->lineEdit()},
  };
  // A combo box hands the key back to its line edit, which may ask again: the window starts
  // only while Start is enabled, so what counts is that each field asks.
  for (const auto& [Name, Field] : Fields) {
    // Counted from before the key press, since one press may raise the signal more than once; only
    // an increase is required.
    const qsizetype Before = Asked.count();
    Field->setFocus();
    QTest::keyClick(Field, Qt::Key_Return);
    EXPECT_GT(Asked.count(), Before) << Name;
  }
  const qsizetype Before = Asked.count();
  // The check box has no connection to StartRequested, so Enter on it must leave the count alone.
  QTest::keyClick(Page->chkRecursive, Qt::Key_Return);
  EXPECT_EQ(Asked.count(), Before) << "a check box";
}

TEST_F(TGeneralPageTest, ClearEmptiesTextsAndOptionsAndKeepsTheHistories) {
  TMainSettings S;
  S.MaskList = ToCommaText({"*.c"});
  Page->LoadHistories(S);
  TCommandObject Cmd;
  Cmd.Directory = "/tmp";
  Cmd.Mask = "*.h";
  Cmd.Query = "alpha";
  Cmd.Options.Bits = Sub | Case | Whole;
  Cmd.MatchMode = mmExact;
  Page->SetCriteria(Cmd);
  // Clear leaves the remembered origins in place. The emptied texts no longer equal what was
  // shown, so the old bytes "*.h" and the others do not come back.
  Page->Clear();
  const TCommandObject Got = Page->Criteria();
  EXPECT_EQ(Got.Directory, "");
  EXPECT_EQ(Got.Mask, "");
  EXPECT_EQ(Got.Query, "");
  EXPECT_EQ(Got.Options.Bits, 0);
  EXPECT_EQ(Got.MatchMode, mmAny);
  EXPECT_EQ(MaskItems(), std::vector<std::string>{"*.c"});
}

TEST_F(TGeneralPageTest, StretchedFieldsComeBackFromBelowNothing) {
  QWidget* const Stretching[] = {Page->edDirectories, Page->cboKeyWords, Page->Bevel1};
  std::vector<int> Designed;
  for (QWidget* W : Stretching) Designed.push_back(W->width());
  const int FilemaskWidth = Page->cboFilemask->width();

  // Each wanted width goes from 468 to -532 while the widget itself is held at 0. Adding 1000 then
  // gives 468 again; had the stored width been cut off at 0, it would give 1000.
  Page->Stretch(-1000);
  for (QWidget* W : Stretching) EXPECT_EQ(W->width(), 0) << W->objectName().toStdString();
  Page->Stretch(1000);
  for (std::size_t I = 0; I < 3; ++I) EXPECT_EQ(Stretching[I]->width(), Designed[I]);
  Page->Stretch(100);
  for (std::size_t I = 0; I < 3; ++I) EXPECT_EQ(Stretching[I]->width(), Designed[I] + 100);
  // The mask box takes no part in Stretch, so it keeps its width through all three calls.
  EXPECT_EQ(Page->cboFilemask->width(), FilemaskWidth);
}

}  // namespace
}  // namespace mirsek
