#include "app/ConditionsPage.h"

#include <QAbstractItemView>
#include <QButtonGroup>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>
#include <climits>
#include <functional>

#include "platform/SysUtils.h"
#include "shell/FileInfo.h"

namespace mirsek {

namespace {

// Cells are read back through the boxes' items, so a translation changes both alike.
const char* const ConditionItems[] = {
    QT_TRANSLATE_NOOP("mirsek::TConditionsPage", "Creation date"),
    QT_TRANSLATE_NOOP("mirsek::TConditionsPage", "Last access date"),
    QT_TRANSLATE_NOOP("mirsek::TConditionsPage", "Modification date"),
    QT_TRANSLATE_NOOP("mirsek::TConditionsPage", "Size (KB)")};
// The position is what counts: BuildConditions stores it as the matcher's Operation, so "is
// greater than" becomes 2. Reordering or inserting entries changes the number a matcher receives.
const char* const SearchTermItems[] = {
    QT_TRANSLATE_NOOP("mirsek::TConditionsPage", "equals"),
    QT_TRANSLATE_NOOP("mirsek::TConditionsPage", "not equals"),
    QT_TRANSLATE_NOOP("mirsek::TConditionsPage", "is greater than"),
    QT_TRANSLATE_NOOP("mirsek::TConditionsPage", "is smaller than")};
// The kind of the matcher for each condition item.
const TConditionKind ConditionKinds[] = {ckCreated, ckAccessed, ckModified, ckSizeKB};

constexpr int ColumnWidth = 145;
constexpr int RowHeight = 21;

// A spin edit whose up and down buttons (and keys) report as clicks.
class TSpinEdit : public QSpinBox {
 public:
  using QSpinBox::QSpinBox;
  std::function<void()> OnTopClick;
  std::function<void()> OnBottomClick;

  // The base steps first, so a handler that reads value() gets the new number. A step at the end
  // of the range still reports, and an empty handler is skipped.
  void stepBy(int Steps) override {
    QSpinBox::stepBy(Steps);
    if (Steps > 0 && OnTopClick) OnTopClick();
    if (Steps < 0 && OnBottomClick) OnBottomClick();
  }
};

// Reports a left click on the widgets it watches.
class TClickFilter : public QObject {
 public:
  TClickFilter(QObject* Parent, std::function<void()> OnClick)
      : QObject(Parent), FOnClick(std::move(OnClick)) {}

 protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override {
    // Acts on the release, before the widget itself handles it; the base returns false, so the
    // event still goes on to the widget.
    if (Event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(Event)->button() == Qt::LeftButton) {
      FOnClick();
    }
    return QObject::eventFilter(Watched, Event);
  }

 private:
  std::function<void()> FOnClick;
};

// The item equal to the whole text, ignoring (ASCII) case; -1 when none is.
int FindItem(const QComboBox* Box, const std::string& Text) {
  for (int I = 0; I < Box->count(); ++I) {
    if (SameText(BytesFromText(Box->itemText(I)), Text)) return I;
  }
  return -1;
}

bool IsEmptyAfterTrim(const std::string& S) {
  for (unsigned char C : S) {
    // Anything up to the space, tabs and other control characters included, counts as blank;
    // unsigned char keeps the bytes of non-ASCII UTF-8 text above 32.
    if (C > 32) return false;
  }
  return true;
}

// A short date picture ("yyyy-mm-dd", "m/d/yyyy", ...) as a Qt display format.
QString QtDateFormat(const TFormatSettings& Fs) {
  const std::string& Pic = Fs.ShortDateFormat;
  QString Out;
  // Letters would be read as fields by Qt: they go in quotes, a quote doubled.
  auto Literal = [&](const std::string& Text) {
    for (QChar C : TextFromBytes(Text)) {
      if (C == QLatin1Char('\'')) {
        Out += QStringLiteral("''");
      } else if (C.isLetter()) {
        Out += QLatin1Char('\'') + C + QLatin1Char('\'');
      } else {
        Out += C;
      }
    }
  };
  std::size_t I = 0;
  while (I < Pic.size()) {
    const char C = Pic[I];
    if (C == '"' || C == '\'') {
      std::size_t End = Pic.find(C, I + 1);
      if (End == std::string::npos) End = Pic.size();
      Literal(Pic.substr(I + 1, End - I - 1));
      I = End + 1;
      continue;
    }
    std::size_t N = 1;
    while (I + N < Pic.size() && AsciiLower(Pic[I + N]) == AsciiLower(C)) ++N;
    switch (AsciiLower(C)) {
      case 'd':
        Out += N >= 2 ? QStringLiteral("dd") : QStringLiteral("d");
        break;
      case 'm':
        Out += N >= 2 ? QStringLiteral("MM") : QStringLiteral("M");
        break;
      case 'y':
        Out += N <= 2 ? QStringLiteral("yy") : QStringLiteral("yyyy");
        break;
      case '/':
        Literal(std::string(N, Fs.DateSeparator));
        break;
      default:
        Literal(Pic.substr(I, N));
        break;
    }
    I += N;
  }
  return Out;
}

}  // namespace

struct TConditionsPage::TImpl {
  QGroupBox* Box = nullptr;
  QTableWidget* grdConditions = nullptr;
  QComboBox* cboConditions = nullptr;
  QComboBox* cboSearchTerms = nullptr;
  QDateEdit* edDateValues = nullptr;
  TSpinEdit* edIntegerValues = nullptr;
  QGroupBox* rdgMatch = nullptr;
  QButtonGroup* MatchButtons = nullptr;
  QPushButton* btnAddRow = nullptr;
  QPushButton* btnRemoveRow = nullptr;
  QPushButton* btnClearAll = nullptr;

  // While the row buttons change the row count, Qt moves the current cell itself; that is
  // no selection by the user and must not move or hide an editor.
  bool InRowChange = false;
  // While a new cell is being selected, an editor that loses the focus still writes into the
  // cell it was laid over.
  int LeavingRow = -1;
  int LeavingCol = -1;

  std::string CellText(int Row, int Col) const {
    const QTableWidgetItem* Item = grdConditions->item(Row, Col);
    return Item ? BytesFromText(Item->text()) : std::string();
  }

  void SetCellText(int Row, int Col, const std::string& Text) {
    if (Row < 0 || Col < 0 || Row >= grdConditions->rowCount() ||
        Col >= grdConditions->columnCount()) {
      return;
    }
    const QString T = TextFromBytes(Text);
    if (QTableWidgetItem* Item = grdConditions->item(Row, Col)) {
      Item->setText(T);
    } else {
      grdConditions->setItem(Row, Col, new QTableWidgetItem(T));
    }
  }

  void BlankRow(int Row) {
    for (int Col = 0; Col < grdConditions->columnCount(); ++Col) {
      if (grdConditions->item(Row, Col)) SetCellText(Row, Col, std::string());
    }
  }

  // The cell the editors write into.
  void CurrentCell(int& Row, int& Col) const {
    if (LeavingRow >= 0) {
      Row = LeavingRow;
      Col = LeavingCol;
    } else {
      Row = grdConditions->currentRow();
      Col = grdConditions->currentColumn();
    }
  }

  void WriteCurrentCell(const std::string& Text) {
    int Row, Col;
    CurrentCell(Row, Col);
    SetCellText(Row, Col, Text);
  }

  void LayOver(QWidget* Editor, int Row, int Col, int ExtraHeight) {
    // The cell's rectangle is in viewport coordinates but the editors are children of Box, hence
    // the mapping. A rectangle of 144 by 20 with ExtraHeight 2 gives an editor of 146 by 22, moved
    // one pixel right and down.
    const QRect Cell = grdConditions->visualRect(grdConditions->model()->index(Row, Col));
    const QPoint TopLeft = grdConditions->viewport()->mapTo(Box, Cell.topLeft());
    Editor->setGeometry(TopLeft.x() + 1, TopLeft.y() + 1, Cell.width() + 2,
                        Cell.height() + ExtraHeight);
    Editor->show();
  }

  // Hiding an editor that has the focus takes the focus away, and a date or spin edit then emits
  // editingFinished, which writes its value. This call can therefore change a cell.
  void HideConditionEditors() {
    cboConditions->hide();
    cboSearchTerms->hide();
    edIntegerValues->hide();
    edDateValues->hide();
  }

  void grdConditionsSelectCell(int ACol, int ARow, bool& CanSelect, int FromRow, int FromCol) {
    CanSelect = true;
    const std::string Text = CellText(ARow, ACol);
    // By now the grid's current cell is already the new one. Setting these two before the editors
    // are hidden sends a last write to the cell that was left; without them a size typed in one
    // row would end up in the cell just selected.
    LeavingRow = FromRow;
    LeavingCol = FromCol;
    HideConditionEditors();
    LeavingRow = LeavingCol = -1;

    if (ACol == 0) {
      LayOver(cboConditions, ARow, ACol, 2);
      // Empty or unknown text gives -1 and shows no item. Setting the index in code does not emit
      // activated, so showing the box leaves the row alone.
      cboConditions->setCurrentIndex(FindItem(cboConditions, Text));
      return;
    }
    if (ACol == 1) {
      LayOver(cboSearchTerms, ARow, ACol, 2);
      cboSearchTerms->setCurrentIndex(FindItem(cboSearchTerms, Text));
      return;
    }
    if (ACol != 2) return;
    // The value's editor depends on the condition in the same row: 0 to 2 are dates, 3 is a size.
    // With no known condition the cell gets no editor.
    const int Condition = FindItem(cboConditions, CellText(ARow, 0));
    if (Condition >= 0 && Condition <= 2) {
      TDateTime Value = 0;
      if (!TryStrToDateTime(Text, Value)) Value = Now();
      int Year, Month, Day;
      DecodeDate(Value, Year, Month, Day);
      {
        const QSignalBlocker Quiet(edDateValues);  // showing writes nothing
        edDateValues->setDate(QDate(Year, Month, Day));
      }
      LayOver(edDateValues, ARow, ACol, 0);
    } else if (Condition == 3) {
      {
        const QSignalBlocker Quiet(edIntegerValues);
        edIntegerValues->setValue(StrToIntDef(Text, 0));
      }
      LayOver(edIntegerValues, ARow, ACol, 0);
    }
  }

  void cboConditionsClick(int Index) {
    if (Index < 0) return;
    int Row, Col;
    CurrentCell(Row, Col);
    if (Row >= 0 && Row < grdConditions->rowCount()) BlankRow(Row);
    WriteCurrentCell(BytesFromText(cboConditions->itemText(Index)));
  }

  void cboSearchTermsClick(int Index) {
    if (Index < 0) return;
    WriteCurrentCell(BytesFromText(cboSearchTerms->itemText(Index)));
  }

  void WriteDate() {
    const QDate D = edDateValues->date();
    TDateTime Value = 0;
    // An invalid date leaves the cell as it was. The text made by DateToStr is what
    // BuildConditions parses again with TryStrToDate.
    if (!D.isValid() || !TryEncodeDate(D.year(), D.month(), D.day(), Value)) return;
    WriteCurrentCell(DateToStr(Value));
  }
  void edDateValuesClick() { WriteDate(); }
  void edDateValuesExit() { WriteDate(); }

  void WriteInteger() { WriteCurrentCell(std::to_string(edIntegerValues->value())); }
  void edIntegerValuesTopClick() { WriteInteger(); }
  void edIntegerValuesBottomClick() { WriteInteger(); }
  void edIntegerValuesExit() { WriteInteger(); }

  void btnAddRowClick() {
    InRowChange = true;
    grdConditions->setRowCount(grdConditions->rowCount() + 1);
    InRowChange = false;
  }

  // The current row goes and the rows below move up; the last row left is blanked instead.
  // The editor stood over the current row, so it goes too.
  void btnRemoveRowClick() {
    const int Count = grdConditions->rowCount();
    const int Current = grdConditions->currentRow();
    // The grid keeps at least one row. With three rows and the second current, row 2 moves up to
    // 1; with several rows and no current one nothing happens.
    if (Count == 1) {
      BlankRow(0);
    } else if (Current >= 0 && Current < Count) {
      InRowChange = true;
      grdConditions->removeRow(Current);
      InRowChange = false;
    } else {
      return;
    }
    HideConditionEditors();
  }

  // The value in an open editor reaches its cell, as leaving the editor would: what the
  // screen shows is what a search gets. The lists write when an item is picked.
  void CommitEditor() {
    // isHidden is true only after an explicit hide, so an editor on a tab page not in front is
    // still committed. The two are not open together, as each selection hides all editors before
    // showing one.
    if (!edIntegerValues->isHidden()) {
      edIntegerValues->interpretText();
      WriteInteger();
    } else if (!edDateValues->isHidden()) {
      edDateValues->interpretText();
      WriteDate();
    }
  }

  // An open value editor goes first, quietly: its condition is about to be blanked, and
  // leaving it later would write its old value into the blank row. A list over a row that
  // goes goes with it; one over the first row stays and shows the row blank.
  void btnClearAllClick() {
    int EditRow, EditCol;
    CurrentCell(EditRow, EditCol);
    for (QWidget* Editor : std::initializer_list<QWidget*>{edIntegerValues, edDateValues}) {
      const QSignalBlocker Quiet(Editor);
      Editor->clearFocus();  // also in a window that is not active, where hide() keeps it
      Editor->hide();
    }
    for (int Row = grdConditions->rowCount() - 1; Row >= 0; --Row) BlankRow(Row);
    InRowChange = true;
    grdConditions->setRowCount(1);
    InRowChange = false;
    for (QComboBox* List : {cboConditions, cboSearchTerms}) {
      if (EditRow != 0) List->hide();
      const QSignalBlocker Quiet(List);
      List->setCurrentIndex(-1);
    }
  }

  bool IsConditionRowComplete(int Row) const {
    for (int Col = 0; Col < 3; ++Col) {
      if (IsEmptyAfterTrim(CellText(Row, Col))) return false;
    }
    return true;
  }

  // Appends to Conditions without clearing it and returns how many rows it added. A row of "Size
  // (KB)", "is greater than", "100" gives K 3, Operation 2 and Value 100.
  int BuildConditions(TVoFileConditions& Conditions) const {
    int Count = 0;
    for (int Row = 0; Row < grdConditions->rowCount(); ++Row) {
      if (!IsConditionRowComplete(Row)) continue;
      const int K = FindItem(cboConditions, CellText(Row, 0));
      if (K < 0 || K > 3) continue;
      // An operator text that is none of the four is stored as 255.
      const auto Operation = static_cast<std::uint8_t>(FindItem(cboSearchTerms, CellText(Row, 1)));
      const std::string Value = CellText(Row, 2);
      if (K <= 2) {
        auto Matcher = std::make_unique<TVoDateTimeMatcher>();
        // A value that is no date falls back to the present moment, as the date edit does when it
        // opens.
        if (!TryStrToDate(Value, Matcher->Value)) Matcher->Value = Now();
        Matcher->Kind = ConditionKinds[K];
        Matcher->Operation = Operation;
        Conditions.Add(std::move(Matcher));
      } else {
        auto Matcher = std::make_unique<TVoIntegermatcher>();
        Matcher->Value = StrToIntDef(Value, 0);
        Matcher->Kind = ckSizeKB;
        Matcher->Operation = Operation;
        Conditions.Add(std::move(Matcher));
      }
      ++Count;
    }
    return Count;
  }
};

// The handlers connected here capture I, a reference into FImpl, so FImpl must outlive every
// signal and callback that can still reach them; the destructor keeps that order.
TConditionsPage::TConditionsPage(QWidget* Parent) : QWidget(Parent), FImpl(new TImpl) {
  TImpl& I = *FImpl;
  setObjectName(QStringLiteral("ConditionsPage"));

  auto* PageLayout = new QVBoxLayout(this);
  I.Box = new QGroupBox(this);
  I.Box->setObjectName(QStringLiteral("grpConditions"));
  PageLayout->addWidget(I.Box);
  auto* BoxLayout = new QVBoxLayout(I.Box);

  I.grdConditions = new QTableWidget(1, 3, I.Box);
  QTableWidget* Grid = I.grdConditions;
  Grid->setObjectName(QStringLiteral("grdConditions"));
  // The three column names stand in the header, not in a row of the grid.
  Grid->setHorizontalHeaderLabels({tr("Condition"), tr("Operator"), tr("Value")});
  Grid->verticalHeader()->hide();
  Grid->horizontalHeader()->setMinimumSectionSize(1);
  Grid->verticalHeader()->setMinimumSectionSize(1);
  Grid->horizontalHeader()->setDefaultSectionSize(ColumnWidth);
  Grid->verticalHeader()->setDefaultSectionSize(RowHeight);
  for (int Col = 0; Col < 3; ++Col) Grid->setColumnWidth(Col, ColumnWidth);
  Grid->setRowHeight(0, RowHeight);
  Grid->setShowGrid(true);
  Grid->setSelectionMode(QAbstractItemView::ContiguousSelection);
  Grid->setSelectionBehavior(QAbstractItemView::SelectItems);
  // A double click, the edit key or typing also changes a cell as plain text, which is why
  // BuildConditions looks the texts up again and skips a condition it does not find.
  Grid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                        QAbstractItemView::AnyKeyPressed);
  Grid->setTabKeyNavigation(true);
  BoxLayout->addWidget(Grid, 1);

  auto* Bottom = new QHBoxLayout;
  I.rdgMatch = new QGroupBox(I.Box);
  I.rdgMatch->setObjectName(QStringLiteral("rdgMatch"));
  auto* MatchLayout = new QGridLayout(I.rdgMatch);
  I.MatchButtons = new QButtonGroup(I.rdgMatch);
  const char* const MatchItems[] = {QT_TR_NOOP("Match any (OR)"), QT_TR_NOOP("Match all (AND)")};
  for (int Index = 0; Index < 2; ++Index) {
    auto* Radio = new QRadioButton(tr(MatchItems[Index]), I.rdgMatch);
    // The index serves as the button's id and comes back from MatchIndex: 0 for any, 1 for all.
    I.MatchButtons->addButton(Radio, Index);
    MatchLayout->addWidget(Radio, 0, Index);  // two columns
  }
  // One button is checked from the start and the group is exclusive, so checkedId has an answer
  // before the user picks one.
  I.MatchButtons->button(0)->setChecked(true);
  Bottom->addWidget(I.rdgMatch);
  Bottom->addStretch(1);
  auto MakeButton = [&](const char* Name, const char* Caption) {
    auto* Button = new QPushButton(tr(Caption), I.Box);
    Button->setObjectName(QString::fromLatin1(Name));
    Bottom->addWidget(Button, 0, Qt::AlignRight | Qt::AlignBottom);
    return Button;
  };
  I.btnAddRow = MakeButton("btnAddRow", QT_TR_NOOP("&Add Row"));
  I.btnRemoveRow = MakeButton("btnRemoveRow", QT_TR_NOOP("&Remove row"));
  I.btnClearAll = MakeButton("btnClearAll", QT_TR_NOOP("Clear All"));
  BoxLayout->addLayout(Bottom);

  // The in-place editors: children of the box, above the grid, placed by hand.
  auto MakeCombo = [&](const char* Name, const char* const* Items) {
    auto* Combo = new QComboBox(I.Box);
    Combo->setObjectName(QString::fromLatin1(Name));
    Combo->setEditable(false);
    for (int Index = 0; Index < 4; ++Index) Combo->addItem(tr(Items[Index]));
    Combo->setCurrentIndex(-1);
    return Combo;
  };
  I.cboConditions = MakeCombo("cboConditions", ConditionItems);
  I.cboSearchTerms = MakeCombo("cboSearchTerms", SearchTermItems);

  I.edDateValues = new QDateEdit(I.Box);
  I.edDateValues->setObjectName(QStringLiteral("edDateValues"));
  I.edDateValues->setDisplayFormat(QtDateFormat(FormatSettings()));
  I.edDateValues->setCalendarPopup(true);
  // Qt's default minimum lies in 1752, and earlier dates would not be accepted.
  I.edDateValues->setMinimumDate(QDate(1, 1, 1));
  I.edDateValues->setMaximumDate(QDate(9999, 12, 31));

  I.edIntegerValues = new TSpinEdit(I.Box);
  I.edIntegerValues->setObjectName(QStringLiteral("edIntegerValues"));
  // The default range of 0 to 99 would cut a size of 100 to 99.
  I.edIntegerValues->setRange(INT_MIN, INT_MAX);
  I.edIntegerValues->setSingleStep(1);
  I.edIntegerValues->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  I.edIntegerValues->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
  I.edIntegerValues->setValue(0);

  for (QWidget* Editor : std::initializer_list<QWidget*>{I.cboConditions, I.cboSearchTerms,
                                                         I.edDateValues, I.edIntegerValues}) {
    Editor->raise();
  }
  I.HideConditionEditors();

  connect(Grid, &QTableWidget::currentCellChanged, this,
          [&I](int Row, int Col, int PreviousRow, int PreviousCol) {
            // Row and Col are -1 when SelectNoCell clears the current cell, and nothing is laid
            // over then.
            if (I.InRowChange || Row < 0 || Col < 0) return;
            bool CanSelect = true;
            I.grdConditionsSelectCell(Col, Row, CanSelect, PreviousRow, PreviousCol);
          });
  // activated comes from the user's picks alone, and also when the same item is picked again,
  // which blanks the rest of the row once more.
  connect(I.cboConditions, &QComboBox::activated, this,
          [&I](int Index) { I.cboConditionsClick(Index); });
  connect(I.cboSearchTerms, &QComboBox::activated, this,
          [&I](int Index) { I.cboSearchTermsClick(Index); });

  // A click writes the shown date even when it does not change, so today's date can be accepted as
  // it stands. The filter sits on the inner line edit as well, since clicks on the text go there
  // and not to the date edit.
  auto* DateClick = new TClickFilter(this, [&I] { I.edDateValuesClick(); });
  I.edDateValues->installEventFilter(DateClick);
  if (QLineEdit* Line = I.edDateValues->findChild<QLineEdit*>()) {
    Line->installEventFilter(DateClick);
  }
  connect(I.edDateValues, &QDateEdit::dateChanged, this, [&I] { I.edDateValuesExit(); });
  connect(I.edDateValues, &QDateEdit::editingFinished, this, [&I] { I.edDateValuesExit(); });

  I.edIntegerValues->OnTopClick = [&I] { I.edIntegerValuesTopClick(); };
  I.edIntegerValues->OnBottomClick = [&I] { I.edIntegerValuesBottomClick(); };
  connect(I.edIntegerValues, &QSpinBox::editingFinished, this, [&I] { I.edIntegerValuesExit(); });

  connect(I.btnAddRow, &QPushButton::clicked, this, [&I] { I.btnAddRowClick(); });
  connect(I.btnRemoveRow, &QPushButton::clicked, this, [&I] { I.btnRemoveRowClick(); });
  connect(I.btnClearAll, &QPushButton::clicked, this, [&I] { I.btnClearAllClick(); });
}

TConditionsPage::~TConditionsPage() {
  // The children go first, silenced, while the state their handlers use still exists.
  for (QObject* Child : std::initializer_list<QObject*>{FImpl->grdConditions, FImpl->cboConditions,
                                                        FImpl->cboSearchTerms, FImpl->edDateValues,
                                                        FImpl->edIntegerValues}) {
    // An editor that loses the focus while it is deleted could emit editingFinished and run a
    // handler that uses the grid.
    Child->blockSignals(true);
  }
  FImpl->edIntegerValues->OnTopClick = nullptr;
  FImpl->edIntegerValues->OnBottomClick = nullptr;
  // Deletes the grid and the editors as its children; FImpl goes after them because the handlers
  // refer to it.
  delete FImpl->Box;
  delete FImpl;
}

int TConditionsPage::BuildConditions(TVoFileConditions& Conditions) {
  // Has to come first, since the second step reads only the cells: a number typed but not yet left
  // would be missing from its cell.
  FImpl->CommitEditor();
  return FImpl->BuildConditions(Conditions);
}

int TConditionsPage::MatchIndex() const { return FImpl->MatchButtons->checkedId(); }

void TConditionsPage::SelectNoCell() {
  FImpl->grdConditions->clearSelection();
  // The currentCellChanged handler returns early on -1 and hides nothing, so the editors are
  // hidden separately below.
  FImpl->grdConditions->setCurrentCell(-1, -1);
  // A grid that took the focus has made a current cell of its own; its editor goes too.
  FImpl->HideConditionEditors();
}

}  // namespace mirsek
