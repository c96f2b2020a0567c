/*
 * Keeps the widths the user set in FWidths and works out from them, on each layout, the widths the
 * header shows. A resize of the viewport, a drag of a header section and SetWidth all end in
 * Layout, which reads FWidths but never writes it, so room lent to a column is not mistaken for
 * the user's choice. FLayingOut tells the header's signals caused by Layout from those of a drag.
 */
#include "app/ResultColumns.h"

#include <QEvent>
#include <QHeaderView>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableView>
#include <algorithm>

#include "app/ResultModel.h"
#include "platform/SysUtils.h"

namespace mirsek {

namespace {

// A path cut in the middle keeps its start and the folders nearest the file.
class TMiddleElideDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

 protected:
  void initStyleOption(QStyleOptionViewItem* Option, const QModelIndex& Index) const override {
    QStyledItemDelegate::initStyleOption(Option, Index);
    Option->textElideMode = Qt::ElideMiddle;
  }
};

}  // namespace

TResultColumns::TResultColumns(QTableView* View)
    : QObject(View), FView(View), FViewport(View->viewport()) {
  static_assert(TResultModel::ColumnCount == 6);
  std::copy(std::begin(TResultModel::DefaultWidths), std::end(TResultModel::DefaultWidths),
            FWidths.begin());
  // The view does not take ownership of a delegate; having the view as parent is what frees it.
  View->setItemDelegateForColumn(FolderColumn, new TMiddleElideDelegate(View));
  QHeaderView* Header = View->horizontalHeader();
  FLayingOut = true;
  for (int I = 0; I < TResultModel::ColumnCount; ++I) Header->resizeSection(I, Width(I));
  FLayingOut = false;
  connect(Header, &QHeaderView::sectionResized, this,
          [this](int Column, int, int NewSize) { SectionResized(Column, NewSize); });
  FViewport->installEventFilter(this);
}

void TResultColumns::SetWidth(int Column, int Width) {
  if (Column < 0 || Column >= TResultModel::ColumnCount) return;
  if (Width < 0 || Width > FView->horizontalHeader()->maximumSectionSize()) return;
  FWidths[static_cast<std::size_t>(Column)] = Width;
  Layout();
}

int TResultColumns::DateWidth() const {
  // A date of the user's formats with every digit the font's widest.
  TDateTime Sample = EncodeDate(2000, 12, 28);
  TDateTime Time = 0;
  if (TryEncodeTime(20, 28, 28, 0, Time)) Sample += Time;
  QString Text = QString::fromStdString(DateTimeToStr(Sample));
  const QFontMetrics Metrics = FView->fontMetrics();
  // In a proportional font digits differ in width, so each is replaced by the widest and no other
  // date of this shape needs more.
  QChar Widest = u'0';
  for (char16_t D = u'1'; D <= u'9'; ++D) {
    if (Metrics.horizontalAdvance(QChar(D)) > Metrics.horizontalAdvance(Widest)) Widest = D;
  }
  for (QChar& C : Text) {
    if (C.isDigit()) C = Widest;
  }
  // The cell's text margins, as the style leaves them on each side, and a pixel to spare.
  const int Margin = FView->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, FView) + 1;
  return Metrics.horizontalAdvance(Text) + 2 * Margin + 2;
}

void TResultColumns::Layout() {
  std::array<int, 6> Shown = FWidths;
  int Room = FView->viewport()->width();
  for (int W : FWidths) Room -= W;
  if (Room > 0) {
    const int Need = DateWidth();
    for (int I = FirstDateColumn; I < TResultModel::ColumnCount && Room > 0; ++I) {
      auto& S = Shown[static_cast<std::size_t>(I)];
      // A column set to any width but the designed one is left alone. With designed widths of 75,
      // a need of 130 and 100 to spare, the first date column gets 55, the second the remaining 45
      // and the third nothing.
      if (S != TResultModel::DefaultWidths[I] || S >= Need) continue;
      const int Given = std::min(Need - S, Room);
      S += Given;
      Room -= Given;
    }
  }
  const bool Fills = Room > 0;
  if (Fills) Shown[FolderColumn] += Room;

  QHeaderView* Header = FView->horizontalHeader();
  FLayingOut = true;
  // Fixed stops the user's drag only; resizeSection below still works in this mode.
  Header->setSectionResizeMode(FolderColumn, Fills ? QHeaderView::Fixed : QHeaderView::Interactive);
  for (int I = 0; I < TResultModel::ColumnCount; ++I) {
    if (Header->sectionSize(I) != Shown[static_cast<std::size_t>(I)])
      Header->resizeSection(I, Shown[static_cast<std::size_t>(I)]);
  }
  FLayingOut = false;
}

void TResultColumns::SectionResized(int Column, int NewSize) {
  // The header emits sectionResized from within resizeSection; without the flag, Layout would
  // store its own widths as the user's and call itself again.
  if (FLayingOut || Column < 0 || Column >= TResultModel::ColumnCount) return;
  FWidths[static_cast<std::size_t>(Column)] = NewSize;
  // Shares the room out anew: a column dragged from 75 to 120 takes 45 from a Folder column that
  // has that much extra.
  Layout();
}

bool TResultColumns::eventFilter(QObject* Watched, QEvent* Event) {
  // Compared by address alone: the view may be going when its viewport's last events come.
  if (Event->type() == QEvent::Resize && Watched == FViewport) Layout();
  // The base returns false, so the viewport still handles the event itself.
  return QObject::eventFilter(Watched, Event);
}

}  // namespace mirsek
