/*
 * Lets a table take rows appended below its visible part without repainting the cells. The model's
 * signals set one of two flags, and the next layout reads both and clears them. If only such
 * appends came, and the view kept its size and scroll offset since the last full layout, just the
 * scroll bar is updated; otherwise QTableView's own layout runs.
 */
#include "app/ResultView.h"

#include <QElapsedTimer>
#include <QHeaderView>

namespace mirsek {

TResultView::TResultView(QWidget* Parent) : QTableView(Parent) {}

void TResultView::setModel(QAbstractItemModel* Model) {
  // A replaced model may live on, and its signals would still set the flags here.
  for (const QMetaObject::Connection& C : FConnections) disconnect(C);
  FConnections.clear();
  FChanged = true;
  QTableView::setModel(Model);
  if (Model == nullptr) return;
  const auto Changed = [this] { FChanged = true; };
  FConnections = {
      connect(Model, &QAbstractItemModel::rowsInserted, this,
              [this](const QModelIndex& Parent, int First, int Last) {
                // The signal comes after the insertion, so Last equals rowCount() - 1 only for an
                // append; rows put in earlier move those after them.
                if (!Parent.isValid() && Last == model()->rowCount() - 1 && BelowView(First))
                  FAddedBelow = true;
                else
                  FChanged = true;
              }),
      connect(Model, &QAbstractItemModel::rowsRemoved, this, Changed),
      connect(Model, &QAbstractItemModel::rowsMoved, this, Changed),
      connect(Model, &QAbstractItemModel::columnsInserted, this, Changed),
      connect(Model, &QAbstractItemModel::columnsRemoved, this, Changed),
      connect(Model, &QAbstractItemModel::columnsMoved, this, Changed),
      connect(Model, &QAbstractItemModel::layoutChanged, this, Changed),
      connect(Model, &QAbstractItemModel::modelReset, this, Changed),
  };
}

// Exact for rows of one height, which the window's list has (a fixed vertical header);
// otherwise no row counts as below, and every layout is a full one.
bool TResultView::BelowView(int Row) const {
  const QHeaderView* V = verticalHeader();
  if (V->sectionResizeMode(0) != QHeaderView::Fixed || V->hiddenSectionCount() != 0) return false;
  // With rows 20 high, offset 0 and a viewport of 200, row 10 starts at 200 and is below; row 9,
  // at 180, is not.
  const qint64 Top = qint64(Row) * V->defaultSectionSize() - V->offset();
  return Top >= viewport()->height();
}

void TResultView::doItemsLayout() {
  QElapsedTimer Clock;
  Clock.start();
  const bool OnlyBelow = FAddedBelow && !FChanged && viewport()->size() == FLaidOutSize &&
                         verticalHeader()->offset() == FLaidOutOffset;
  FAddedBelow = FChanged = false;
  if (OnlyBelow) {
    updateGeometries();  // the scroll bar's range
  } else {
    QTableView::doItemsLayout();
    FLaidOutSize = viewport()->size();
    FLaidOutOffset = verticalHeader()->offset();
    ++FullLayouts;
  }
  LastLayoutMs = Clock.elapsed();
}

}  // namespace mirsek
