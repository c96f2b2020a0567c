/*
 * Drives a TConditionsPage through its child widgets, found by object name, and checks the cell
 * texts, the editors on show and the matchers that BuildConditions returns. The fixture fixes the
 * date format, shows a page and leaves no cell current; the last test builds unshown pages of its
 * own under other formats. The format has to be set before a page is constructed, because the
 * constructor turns it into the date editor's display format. Tests fill cells directly in the
 * grid, which neither moves the current cell nor reloads an open editor, so they select a cell
 * afterwards to bring its editor up.
 */
#include "app/ConditionsPage.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <array>
#include <climits>
#include <memory>

#include "platform/SysUtils.h"

namespace mirsek {
namespace {

// The positions matter as well as the texts: Choose(Conditions, 3) picks "Size (KB)", and the page
// tells date conditions (0 to 2) from the size condition (3) by index.
const QStringList ConditionTexts = {"Creation date", "Last access date", "Modification date",
                                    "Size (KB)"};
const QStringList OperatorTexts = {"equals", "not equals", "is greater than", "is smaller than"};

// The widget pointers belong to Page and are valid from SetUp until TearDown destroys it.
class TConditionsPageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // FormatSettings() is shared with the other tests, so the old value is kept here and put back
    // in TearDown.
    FSavedFormats = FormatSettings();
    FormatSettings() = TFormatSettings();
    FormatSettings().ShortDateFormat = "yyyy-mm-dd";
    FormatSettings().DateSeparator = '-';
    Page = std::make_unique<TConditionsPage>();
    Page->resize(640, 360);
    Page->show();
    // The tests read isVisible() and cell rectangles, which need a window that is really on
    // screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Page.get()));
    Grid = Find<QTableWidget>("grdConditions");
    Conditions = Find<QComboBox>("cboConditions");
    SearchTerms = Find<QComboBox>("cboSearchTerms");
    Dates = Find<QDateEdit>("edDateValues");
    Integers = Find<QSpinBox>("edIntegerValues");
    // A fatal failure in SetUp keeps the test body from running, so the tests can use these five
    // pointers without a check.
    ASSERT_TRUE(Grid && Conditions && SearchTerms && Dates && Integers);
    // A grid that took the focus while the page was shown may have a current cell already; each
    // test starts without one and without an editor.
    Page->SelectNoCell();
  }
  void TearDown() override {
    // The page goes first, while the format it was built with is still in force.
    Page.reset();
    FormatSettings() = FSavedFormats;
  }

  template <class T>
  T* Find(const char* Name) {
    // A missing widget is reported but does not stop the test; the caller gets null and must not
    // use it.
    T* W = Page->findChild<T*>(QString::fromLatin1(Name));
    EXPECT_NE(W, nullptr) << Name;
    return W;
  }
  std::string Cell(int Row, int Col) const {
    const QTableWidgetItem* Item = Grid->item(Row, Col);
    // A cell that never got an item and a cell with a blank item both read as "".
    return Item ? Item->text().toStdString() : std::string();
  }
  // Text typed into a cell by hand.
  void Type(int Row, int Col, const char* Text) {
    // The grid takes ownership of the item and deletes the one it replaces.
    Grid->setItem(Row, Col, new QTableWidgetItem(QString::fromUtf8(Text)));
  }
  void TypeRow(int Row, const char* A, const char* B, const char* C) {
    Type(Row, 0, A);
    Type(Row, 1, B);
    Type(Row, 2, C);
  }
  // The page reacts to a change of the current cell only: selecting the cell that is already
  // current opens or reloads nothing. Tests that rewrite a cell under its editor therefore go to
  // another column and come back.
  void Select(int Row, int Col) { Grid->setCurrentCell(Row, Col); }
  // The user picks an item of a drop-down list.
  static void Choose(QComboBox* Box, int Index) {
    // Setting the index from code does not emit activated, the signal the page writes on, so it is
    // emitted by hand afterwards.
    Box->setCurrentIndex(Index);
    emit Box->activated(Index);
  }
  // The names come in a fixed order, lists first, whatever order the editors were opened in, so
  // the result can be compared with a literal vector.
  std::vector<std::string> Shown() const {
    std::vector<std::string> Names;
    for (QWidget* W : std::initializer_list<QWidget*>{Conditions, SearchTerms, Dates, Integers}) {
      if (W->isVisible()) Names.push_back(W->objectName().toStdString());
    }
    return Names;
  }
  std::vector<std::string> Row(int R) const { return {Cell(R, 0), Cell(R, 1), Cell(R, 2)}; }

  std::unique_ptr<TConditionsPage> Page;
  QTableWidget* Grid = nullptr;
  QComboBox* Conditions = nullptr;
  QComboBox* SearchTerms = nullptr;
  QDateEdit* Dates = nullptr;
  QSpinBox* Integers = nullptr;
  TFormatSettings FSavedFormats;
};

TEST_F(TConditionsPageTest, StartsAsDesigned) {
  EXPECT_EQ(Grid->columnCount(), 3);
  EXPECT_EQ(Grid->rowCount(), 1);
  // The column names stand in the header; the grid's one row is a row of conditions.
  EXPECT_TRUE(Grid->horizontalHeader()->isVisible());
  for (int Col = 0; Col < 3; ++Col)
    EXPECT_EQ(Grid->horizontalHeaderItem(Col)->text().toStdString(),
              (std::array<std::string, 3>{"Condition", "Operator", "Value"})[Col]);
  EXPECT_FALSE(Grid->verticalHeader()->isVisible());
  for (int Col = 0; Col < 3; ++Col) EXPECT_EQ(Grid->columnWidth(Col), 145);
  EXPECT_EQ(Grid->rowHeight(0), 21);
  EXPECT_TRUE(Grid->showGrid());
  EXPECT_TRUE(Grid->tabKeyNavigation());
  EXPECT_NE(Grid->editTriggers(), QAbstractItemView::NoEditTriggers);
  EXPECT_EQ(Grid->currentRow(), -1);
  EXPECT_EQ(Row(0), (std::vector<std::string>{"", "", ""}));

  EXPECT_TRUE(Shown().empty());
  for (QComboBox* Box : {Conditions, SearchTerms}) EXPECT_FALSE(Box->isEditable());
  QStringList Items;
  for (int I = 0; I < Conditions->count(); ++I) Items << Conditions->itemText(I);
  EXPECT_EQ(Items, ConditionTexts);
  Items.clear();
  for (int I = 0; I < SearchTerms->count(); ++I) Items << SearchTerms->itemText(I);
  EXPECT_EQ(Items, OperatorTexts);

  EXPECT_EQ(Integers->minimum(), INT_MIN);
  EXPECT_EQ(Integers->maximum(), INT_MAX);
  EXPECT_EQ(Integers->singleStep(), 1);
  EXPECT_TRUE(Integers->alignment() & Qt::AlignRight);
  EXPECT_EQ(Integers->text(), "0");
  // The months turn into capitals on the way from "yyyy-mm-dd", since Qt reads a small "mm" as
  // minutes.
  EXPECT_EQ(Dates->displayFormat(), "yyyy-MM-dd");

  auto* Match = Find<QGroupBox>("rdgMatch");
  const QList<QRadioButton*> Radios = Match->findChildren<QRadioButton*>();
  ASSERT_EQ(Radios.size(), 2);
  EXPECT_EQ(Radios[0]->text(), "Match any (OR)");
  EXPECT_EQ(Radios[1]->text(), "Match all (AND)");
  EXPECT_TRUE(Radios[0]->isChecked());
  EXPECT_EQ(Page->MatchIndex(), 0);
  Radios[1]->click();
  // The radio buttons carry the ids 0 and 1 in the order they were created, and MatchIndex returns
  // the id of the checked one.
  EXPECT_EQ(Page->MatchIndex(), 1);

  EXPECT_EQ(Find<QPushButton>("btnAddRow")->text(), "&Add Row");
  EXPECT_EQ(Find<QPushButton>("btnRemoveRow")->text(), "&Remove row");
  EXPECT_EQ(Find<QPushButton>("btnClearAll")->text(), "Clear All");
  // Everything lives in one group box, so positions are measured in one client area.
  for (QWidget* W : std::initializer_list<QWidget*>{Conditions, SearchTerms, Dates, Integers, Match,
                                                    Find<QPushButton>("btnAddRow")}) {
    EXPECT_EQ(W->parentWidget(), Grid->parentWidget()) << W->objectName().toStdString();
  }
}

TEST_F(TConditionsPageTest, ShowsTheEditorOfTheColumnAndCondition) {
  struct TCase {
    const char* Condition;  // column 0 of the row
    int Col;
    std::vector<std::string> Shown;
    int Index;  // the drop-down's item, for columns 0 and 1
  };
  // Texts are matched whole and without regard to case: "size (kb)" finds item 3, while a blank
  // before or after the text makes it unknown. An unknown condition selects no item in column 0
  // and brings up no editor in column 2.
  const TCase Cases[] = {
      {"", 0, {"cboConditions"}, -1},
      {"Size (KB)", 0, {"cboConditions"}, 3},
      {"size (kb)", 0, {"cboConditions"}, 3},
      {" Size (KB)", 0, {"cboConditions"}, -1},
      {"", 1, {"cboSearchTerms"}, -1},
      {"", 2, {}, 0},
      {"Creation date", 2, {"edDateValues"}, 0},
      {"LAST ACCESS DATE", 2, {"edDateValues"}, 0},
      {"Modification date", 2, {"edDateValues"}, 0},
      {"Size (KB)", 2, {"edIntegerValues"}, 0},
      {"sIZE (kb)", 2, {"edIntegerValues"}, 0},
      {"Size", 2, {}, 0},
      {"Size (KB) ", 2, {}, 0},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(std::string(C.Condition) + " / " + std::to_string(C.Col));
    // Several cases in a row use the same column; without this step the next Select would be no
    // change and the editor of the case before would stay.
    Page->SelectNoCell();
    TypeRow(0, C.Condition, "IS GREATER THAN", "");
    Select(0, C.Col);
    EXPECT_EQ(Shown(), C.Shown);
    if (C.Col == 0) {
      EXPECT_EQ(Conditions->currentIndex(), C.Index);
    }
    if (C.Col == 1) {
      // "IS GREATER THAN" is item 2 in any letter case.
      EXPECT_EQ(SearchTerms->currentIndex(), 2);
    }
    // The row still reads exactly as typed: setting a list to the cell's item does not rewrite the
    // cell in the item's own spelling.
    EXPECT_EQ(Row(0), (std::vector<std::string>{C.Condition, "IS GREATER THAN", ""}));
  }
}

TEST_F(TConditionsPageTest, LaysTheEditorOverTheCell) {
  Find<QPushButton>("btnAddRow")->click();
  TypeRow(1, "Creation date", "", "");
  Find<QPushButton>("btnAddRow")->click();
  TypeRow(2, "Size (KB)", "", "");
  struct TCase {
    int Row, Col;
    QWidget* Editor;
    // The two lists are laid out 2 pixels higher than the value editors.
    int ExtraHeight;
  };
  const TCase Cases[] = {
      {0, 0, Conditions, 2}, {1, 1, SearchTerms, 2}, {1, 2, Dates, 0}, {2, 2, Integers, 0}};
  for (const TCase& C : Cases) {
    Select(C.Row, C.Col);
    ASSERT_TRUE(C.Editor->isVisible());
    // The cell in the grid's viewport, the viewport inside the grid's frame.
    const QRect CellRect = Grid->visualRect(Grid->model()->index(C.Row, C.Col));
    // The columns are 145 wide and the rows 21 high; the grid line takes one pixel of each, which
    // leaves 144 by 20.
    EXPECT_GE(CellRect.width(), 144);
    EXPECT_GE(CellRect.height(), 20);
    const QPoint Origin = Grid->pos() + Grid->viewport()->pos() + CellRect.topLeft();
    // Over a cell of 144 by 20 a list measures 146 by 22 and a value editor 146 by 20, both moved
    // one pixel right and down from the cell's corner.
    EXPECT_EQ(C.Editor->geometry(), QRect(Origin.x() + 1, Origin.y() + 1, CellRect.width() + 2,
                                          CellRect.height() + C.ExtraHeight))
        << C.Row << "," << C.Col;
  }
}

TEST_F(TConditionsPageTest, ShowingAnEditorWritesNothing) {
  TypeRow(0, "Creation date", "equals", "");
  // Today is read before and after the selection, so the check also holds when midnight falls
  // between the two.
  const TDateTime Before = Date();
  Select(0, 2);
  const TDateTime After = Date();
  TDateTime Shown = 0;
  ASSERT_TRUE(
      TryEncodeDate(Dates->date().year(), Dates->date().month(), Dates->date().day(), Shown));
  EXPECT_TRUE(Shown >= Before && Shown <= After);  // today
  // The blank cell made the editor show today, but that date must not get into the cell until the
  // user acts.
  EXPECT_EQ(Cell(0, 2), "");

  Type(0, 2, "2021-03-04 10:11:12");  // a date and a time: the date is shown
  // The cell was changed under the open date editor; going to column 1 and back makes the page
  // read it again.
  Select(0, 1);
  Select(0, 2);
  EXPECT_EQ(Dates->date(), QDate(2021, 3, 4));
  EXPECT_EQ(Cell(0, 2), "2021-03-04 10:11:12");

  // Text that is no number shows as 0 in the spin edit, and the cell keeps "abc" as long as nobody
  // edits it.
  TypeRow(0, "Size (KB)", "equals", "abc");
  Select(0, 1);
  Select(0, 2);
  EXPECT_EQ(Integers->value(), 0);
  EXPECT_EQ(Cell(0, 2), "abc");
  Type(0, 2, "-42");
  Select(0, 1);
  Select(0, 2);
  EXPECT_EQ(Integers->value(), -42);
  EXPECT_EQ(Cell(0, 1), "equals");
}

TEST_F(TConditionsPageTest, EditorsWriteIntoTheCurrentCell) {
  // Choosing a condition blanks the row, then writes the condition.
  TypeRow(0, "Creation date", "equals", "2020-01-01");
  Select(0, 0);
  Choose(Conditions, 3);
  EXPECT_EQ(Row(0), (std::vector<std::string>{"Size (KB)", "", ""}));

  Select(0, 1);
  Choose(SearchTerms, 2);
  EXPECT_EQ(Cell(0, 1), "is greater than");

  // The spin edit: its buttons step and write, leaving it writes.
  Select(0, 2);
  EXPECT_EQ(Cell(0, 2), "");
  // The blank cell opened the editor at 0, so one step up gives 1, which stepBy writes at once.
  Integers->stepBy(1);
  EXPECT_EQ(Cell(0, 2), "1");
  // The arrow key ends up in stepBy as well and writes in the same way as the buttons.
  QTest::keyClick(Integers, Qt::Key_Up);
  EXPECT_EQ(Cell(0, 2), "2");
  // Three steps down from 2 pass through 1 and 0 to -1; the range of the editor includes negative
  // numbers.
  Integers->stepBy(-1);
  Integers->stepBy(-1);
  Integers->stepBy(-1);
  EXPECT_EQ(Cell(0, 2), "-1");
  Integers->setValue(1234);
  EXPECT_EQ(Cell(0, 2), "-1");  // no step, no exit yet
  // Stands in for leaving the editor: the signal alone makes the page write the value, with no
  // need for a focus change.
  emit Integers->editingFinished();
  EXPECT_EQ(Cell(0, 2), "1234");

  // The date picker: a click, a change and leaving it write the date alone.
  Select(0, 0);
  Choose(Conditions, 2);
  Select(0, 2);
  // A changed date is written at once through dateChanged. The editor showed today before, because
  // the new condition had blanked the value cell.
  Dates->setDate(QDate(2024, 2, 29));
  EXPECT_EQ(Cell(0, 2), "2024-02-29");
  Type(0, 2, "");
  // The click lands on the line edit inside the date editor, which has the click filter installed
  // on it too. The cell was blanked first so that the write can be seen although the date itself
  // does not change.
  QTest::mouseClick(Dates->findChild<QLineEdit*>(), Qt::LeftButton);
  EXPECT_EQ(Cell(0, 2), "2024-02-29");
  Type(0, 2, "");
  emit Dates->editingFinished();
  EXPECT_EQ(Cell(0, 2), "2024-02-29");
}

TEST_F(TConditionsPageTest, ChangingTheConditionBlanksOperatorAndValue) {
  TypeRow(0, "Creation date", "equals", "2020-01-01");
  Select(0, 0);
  EXPECT_EQ(Conditions->currentIndex(), 0);
  Choose(Conditions, 3);
  EXPECT_EQ(Row(0), (std::vector<std::string>{"Size (KB)", "", ""}));
  Select(0, 2);
  // The editor for column 2 follows the condition just chosen: the row held a date condition
  // before and now gets the spin edit.
  EXPECT_EQ(Shown(), std::vector<std::string>{"edIntegerValues"});
}

TEST_F(TConditionsPageTest, LeavingAnEditorForAnotherCellWritesTheOldCell) {
  // A widget gets the keyboard focus only in an active window, and this test depends on the editor
  // really losing it.
  Page->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(Page.get()));
  TypeRow(0, "Size (KB)", "equals", "");
  Select(0, 2);
  Integers->setFocus();
  // setValue does not write, so the cell is still blank here and the 77 found later can only come
  // from leaving the editor.
  Integers->setValue(77);
  ASSERT_TRUE(Integers->hasFocus());
  const QRect First = Grid->visualRect(Grid->model()->index(0, 1));
  QTest::mouseClick(Grid->viewport(), Qt::LeftButton, {}, First.center());
  EXPECT_EQ(Grid->currentColumn(), 1);
  // The 77 belongs in column 2 although column 1 is the current one by now. While the page hides
  // its editors for a new cell, LeavingRow and LeavingCol still name the old cell, and a late
  // write goes there.
  EXPECT_EQ(Row(0), (std::vector<std::string>{"Size (KB)", "equals", "77"}));
  EXPECT_EQ(Shown(), std::vector<std::string>{"cboSearchTerms"});
}

TEST_F(TConditionsPageTest, RowButtons) {
  auto* Add = Find<QPushButton>("btnAddRow");
  auto* Remove = Find<QPushButton>("btnRemoveRow");
  auto* ClearAll = Find<QPushButton>("btnClearAll");

  // One row: Remove row and Clear All leave one blank row.
  TypeRow(0, "Size (KB)", "equals", "1");
  // No cell is current here: with a single row the page blanks it without asking which row is
  // current.
  Remove->click();
  EXPECT_EQ(Grid->rowCount(), 1);
  EXPECT_EQ(Row(0), (std::vector<std::string>{"", "", ""}));
  TypeRow(0, "Size (KB)", "equals", "1");
  Select(0, 1);
  Remove->click();
  EXPECT_EQ(Grid->rowCount(), 1);
  EXPECT_EQ(Row(0), (std::vector<std::string>{"", "", ""}));
  TypeRow(0, "Size (KB)", "equals", "1");
  ClearAll->click();
  EXPECT_EQ(Grid->rowCount(), 1);
  EXPECT_EQ(Row(0), (std::vector<std::string>{"", "", ""}));

  // A, B, C with B current: Remove row removes B, C moves up and keeps its condition; the
  // editor that stood over B goes.
  Add->click();
  Add->click();
  EXPECT_EQ(Grid->rowCount(), 3);
  // Added rows take the default height of the header, the same 21 as the first row.
  EXPECT_EQ(Grid->rowHeight(2), 21);
  EXPECT_EQ(Row(2), (std::vector<std::string>{"", "", ""}));
  TypeRow(0, "Size (KB)", "equals", "1");
  TypeRow(1, "Size (KB)", "equals", "2");
  TypeRow(2, "Size (KB)", "equals", "3");
  Select(1, 0);
  ASSERT_EQ(Shown(), std::vector<std::string>{"cboConditions"});
  Remove->click();
  ASSERT_EQ(Grid->rowCount(), 2);
  EXPECT_EQ(Row(0), (std::vector<std::string>{"Size (KB)", "equals", "1"}));
  EXPECT_EQ(Row(1), (std::vector<std::string>{"Size (KB)", "equals", "3"}));
  EXPECT_EQ(Shown(), std::vector<std::string>{});
  TVoFileConditions List;
  // Both rows left over are complete, so each gives a matcher.
  EXPECT_EQ(Page->BuildConditions(List), 2);
  // The first row current: the rows below move up.
  Select(0, 1);
  Remove->click();
  ASSERT_EQ(Grid->rowCount(), 1);
  EXPECT_EQ(Row(0), (std::vector<std::string>{"Size (KB)", "equals", "3"}));
  // The last row left is blanked, not removed.
  Select(0, 0);
  Remove->click();
  ASSERT_EQ(Grid->rowCount(), 1);
  EXPECT_EQ(Row(0), (std::vector<std::string>{"", "", ""}));
  EXPECT_EQ(Shown(), std::vector<std::string>{});
  // Add row leaves a showing editor where it is.
  Select(0, 1);
  // Cell (0, 0) was still current after the removal, with its list hidden; only the detour over
  // column 1 makes this selection a change that opens the list again.
  Select(0, 0);
  const QRect Where = Conditions->geometry();
  Add->click();
  Add->click();
  EXPECT_EQ(Shown(), std::vector<std::string>{"cboConditions"});
  EXPECT_EQ(Conditions->geometry(), Where);

  TypeRow(2, "Size (KB)", "equals", "3");
  ClearAll->click();
  EXPECT_EQ(Grid->rowCount(), 1);
  EXPECT_EQ(Row(0), (std::vector<std::string>{"", "", ""}));
  // The list stood over row 0, which survives Clear All, so it stays open over the blank cell.
  EXPECT_EQ(Shown(), std::vector<std::string>{"cboConditions"});
  EXPECT_EQ(Page->MatchIndex(), 0);
}

// Clear All closes the value editor that stood over a row: its condition is gone, and leaving
// it afterwards writes nothing into the blank row. A list over a row that is gone goes too.
TEST_F(TConditionsPageTest, ClearAllLeavesNoEditorOfTheOldRowsOpen) {
  struct TCase {
    const char* Condition;
    int Row, Col;
    std::vector<std::string> Before, After;  // the editors shown
  };
  // The value editors must close wherever they stood, even over row 0. A list closes when its row
  // goes, as in the case at row 2, and stays when it stood over row 0.
  const TCase Cases[] = {
      {"Modification date", 0, 2, {"edDateValues"}, {}},
      {"Creation date", 2, 2, {"edDateValues"}, {}},
      {"Size (KB)", 1, 2, {"edIntegerValues"}, {}},
      {"Size (KB)", 2, 0, {"cboConditions"}, {}},
      {"Size (KB)", 0, 1, {"cboSearchTerms"}, {"cboSearchTerms"}},
  };
  auto* Add = Find<QPushButton>("btnAddRow");
  auto* ClearAll = Find<QPushButton>("btnClearAll");
  for (const TCase& C : Cases) {
    SCOPED_TRACE(std::string(C.Condition) + " " + std::to_string(C.Row) + "," +
                 std::to_string(C.Col));
    // Each round begins with the single row that Clear All left, so two clicks make three rows.
    Add->click();
    Add->click();
    // Only "Size (KB)" starts with an S; the date conditions get a date as their value.
    for (int R = 0; R < 3; ++R)
      TypeRow(R, C.Condition, "equals", C.Condition[0] == 'S' ? "7" : "2020-01-01");
    Select(C.Row, C.Col);
    ASSERT_EQ(Shown(), C.Before);
    if (C.Col == 2) {
      QWidget* Value = C.Before[0] == "edDateValues" ? static_cast<QWidget*>(Dates) : Integers;
      // An editor with the focus writes its value when it loses it, so this is the state in which
      // Clear All could bring the old value back.
      Value->setFocus();
    }
    ClearAll->click();
    EXPECT_EQ(Shown(), C.After);
    Find<QPushButton>("btnAddRow")->setFocus();  // the editor is left
    EXPECT_EQ(Grid->rowCount(), 1);
    EXPECT_EQ(Row(0), (std::vector<std::string>{"", "", ""}));
    if (!C.After.empty()) {
      EXPECT_EQ(SearchTerms->currentIndex(), -1) << "the list shows the blank cell";
    }
    TVoFileConditions List;
    // BuildConditions writes the value of an open editor into its cell first; with both value
    // editors closed it finds nothing to write, and the blank row gives no matcher.
    EXPECT_EQ(Page->BuildConditions(List), 0);
    EXPECT_EQ(Row(0), (std::vector<std::string>{"", "", ""}));
    // Leaves no cell current, so that the next round's Select counts as a change.
    Page->SelectNoCell();
  }
}

// What the open editor shows is what the search gets, typed but not yet left.
TEST_F(TConditionsPageTest, BuildingTakesTheValueOfTheOpenEditor) {
  struct TCase {
    const char* OldValue;  // the value cell before the edit; "" for a fresh row
    const char* Typed;
    std::int64_t Value;
  };
  // The first case fails if the old 5 is still in the cell. In the second the editor shows 0 over
  // a blank cell: unless that 0 is written, the row counts as incomplete and gives no matcher.
  const TCase Cases[] = {{"5", "0", 0}, {"", "0", 0}, {"", "42", 42}, {"7", "-3", -3}};
  for (const TCase& C : Cases) {
    // Removes the items but keeps the row.
    Grid->clearContents();
    Type(0, 0, "Size (KB)");
    Type(0, 1, "is smaller than");
    Type(0, 2, C.OldValue);
    Select(0, 2);
    ASSERT_EQ(Shown(), std::vector<std::string>{"edIntegerValues"});
    Integers->setFocus();
    // The typed characters replace the number on show instead of being added to it.
    Integers->selectAll();
    // Typing neither steps nor ends the editing, so the cell keeps its old value until
    // BuildConditions fetches the new one.
    QTest::keyClicks(Integers, C.Typed);
    TVoFileConditions List;
    ASSERT_EQ(Page->BuildConditions(List), 1) << C.Typed;
    EXPECT_EQ(Cell(0, 2), C.Typed);
    const auto* M = dynamic_cast<const TVoIntegermatcher*>(List.Items(0));
    ASSERT_NE(M, nullptr);
    EXPECT_EQ(M->Value, C.Value) << C.OldValue << " then " << C.Typed;
    Page->SelectNoCell();
  }
  // A date typed into the date editor, too.
  Grid->clearContents();
  Type(0, 0, "Modification date");
  Type(0, 1, "equals");
  Type(0, 2, "2020-01-01");
  Select(0, 2);
  ASSERT_EQ(Shown(), std::vector<std::string>{"edDateValues"});
  Dates->setFocus();
  // With the year section selected the four digits replace the year alone, and 2020-01-01 becomes
  // 2023-01-01.
  Dates->setSelectedSection(QDateTimeEdit::YearSection);
  QTest::keyClicks(Dates, "2023");
  TVoFileConditions List;
  ASSERT_EQ(Page->BuildConditions(List), 1);
  EXPECT_EQ(Cell(0, 2), "2023-01-01");
}

TEST_F(TConditionsPageTest, BuildsOneMatcherPerCompleteRow) {
  // Rows 0, 1, 5, 6, 7, 8 and 10 give the seven matchers, in this order; the other four are
  // skipped without leaving a gap. A bad operator or value does not drop a row, only a blank cell
  // or an unknown condition does.
  const char* const Rows[][3] = {
      {"Creation date", "equals", "2021-03-04"},
      {"size (kb)", "IS GREATER THAN", "100"},
      {"Last access date", "", "2021-03-04"},         // incomplete
      {"Size", "equals", "1"},                        // no such condition
      {" Size (KB)", "equals", "1"},                  // a leading blank matches nothing
      {"Modification date", "bigger", "2021-03-04"},  // operator 255
      {"Size (KB)", "is smaller than", "12abc"},      // value 0
      {"Last access date", "not equals", "\t2022-12-31 "},
      {"Modification date", "equals", "2021-03-04 10:00:00"},  // time: now
      {"Size (KB)", "equals", "  \t "},                        // blank after trimming
      {"Size (KB)", "equals", "$10"},
  };
  Grid->setRowCount(static_cast<int>(std::size(Rows)));
  for (int R = 0; R < Grid->rowCount(); ++R) TypeRow(R, Rows[R][0], Rows[R][1], Rows[R][2]);

  TVoFileConditions List;
  // The row with a time in its value gets the moment of the build, which must lie between these
  // two readings.
  const TDateTime Before = Now();
  const int Count = Page->BuildConditions(List);
  const TDateTime After = Now();
  ASSERT_EQ(Count, 7);
  ASSERT_EQ(List.Count(), 7);

  auto* D0 = dynamic_cast<TVoDateTimeMatcher*>(List.Items(0));
  ASSERT_NE(D0, nullptr);
  EXPECT_EQ(D0->Kind, ckCreated);
  EXPECT_EQ(D0->Operation, coEquals);
  EXPECT_EQ(D0->Value, EncodeDate(2021, 3, 4));

  auto* I1 = dynamic_cast<TVoIntegermatcher*>(List.Items(1));
  ASSERT_NE(I1, nullptr);
  EXPECT_EQ(I1->Kind, ckSizeKB);
  EXPECT_EQ(I1->Operation, coGreater);
  EXPECT_EQ(I1->Value, 100);

  auto* D2 = dynamic_cast<TVoDateTimeMatcher*>(List.Items(2));
  ASSERT_NE(D2, nullptr);
  EXPECT_EQ(D2->Kind, ckModified);
  // The lookup returns -1 for "bigger", and -1 stored in an unsigned byte is 255.
  EXPECT_EQ(D2->Operation, 255);

  auto* I3 = dynamic_cast<TVoIntegermatcher*>(List.Items(3));
  ASSERT_NE(I3, nullptr);
  EXPECT_EQ(I3->Operation, coSmaller);
  // "12abc" is not read up to the first letter: the whole text fails as a number and the default 0
  // is taken.
  EXPECT_EQ(I3->Value, 0);

  auto* D4 = dynamic_cast<TVoDateTimeMatcher*>(List.Items(4));
  ASSERT_NE(D4, nullptr);
  EXPECT_EQ(D4->Kind, ckAccessed);
  EXPECT_EQ(D4->Operation, coNotEquals);

  auto* D5 = dynamic_cast<TVoDateTimeMatcher*>(List.Items(5));
  ASSERT_NE(D5, nullptr);
  EXPECT_EQ(D5->Kind, ckModified);
  EXPECT_GE(D5->Value, Before);  // a date followed by a time can't be read: now
  EXPECT_LE(D5->Value, After);

  auto* I6 = dynamic_cast<TVoIntegermatcher*>(List.Items(6));
  ASSERT_NE(I6, nullptr);
  EXPECT_EQ(I6->Value, 16);  // the shared integer parse reads "$10"

  Grid->setRowCount(1);
  TVoFileConditions None;
  // A blank operator makes the row incomplete even though its condition and value are fine.
  TypeRow(0, "Size (KB)", "", "1");
  EXPECT_EQ(Page->BuildConditions(None), 0);
  EXPECT_EQ(None.Count(), 0);
}

}  // namespace
}  // namespace mirsek

namespace mirsek {
namespace {

TEST(ConditionsPageDates, PickerFollowsTheShortDateFormat) {
  struct TCase {
    const char* Picture;
    char Separator;
    const char* QtFormat;
    const char* Written;  // 2024-02-09 written back
  };
  // A "/" in the picture stands for the separator, so "dd/mm/yyyy" with '.' gives "dd.MM.yyyy"; a
  // "." in the picture is copied as it is. Single letters leave out the leading zero, as in
  // 9.2.24.
  const TCase Cases[] = {
      {"yyyy-mm-dd", '-', "yyyy-MM-dd", "2024-02-09"},
      {"m/d/yyyy", '/', "M/d/yyyy", "2/9/2024"},
      {"dd/mm/yyyy", '.', "dd.MM.yyyy", "09.02.2024"},
      {"d.m.yy", '.', "d.M.yy", "9.2.24"},
  };
  const TFormatSettings Saved = FormatSettings();
  for (const TCase& C : Cases) {
    FormatSettings() = TFormatSettings();
    // Both settings come before the page, whose constructor reads them once for the editor.
    FormatSettings().ShortDateFormat = C.Picture;
    FormatSettings().DateSeparator = C.Separator;
    TConditionsPage Page;
    auto* Grid = Page.findChild<QTableWidget*>("grdConditions");
    auto* Dates = Page.findChild<QDateEdit*>("edDateValues");
    ASSERT_TRUE(Grid && Dates);
    EXPECT_EQ(Dates->displayFormat().toStdString(), C.QtFormat);
    Grid->setItem(0, 0, new QTableWidgetItem("Creation date"));
    // A changed date goes into the current cell, so the value column has to be current before
    // setDate.
    Grid->setCurrentCell(0, 2);
    Dates->setDate(QDate(2024, 2, 9));
    // The text is written by DateToStr, which has to agree with the picture the editor was given.
    EXPECT_EQ(Grid->item(0, 2)->text().toStdString(), C.Written) << C.Picture;
  }
  FormatSettings() = Saved;
}

}  // namespace
}  // namespace mirsek
