// The result list's view: a table of rows of one height. A tree view lays out every row again
// after each insertion, which at a million rows took tens of milliseconds each time.
#pragma once

#include <QMetaObject>
#include <QTableView>
#include <QVector>

namespace mirsek {

class TResultView : public QTableView {
 public:
  explicit TResultView(QWidget* Parent = nullptr);

  void setModel(QAbstractItemModel* Model) override;
  // Rows added below the visible ones change the scroll bar only: the view then leaves its
  // cells as they are painted, where a layout repaints every visible cell (most of the main
  // thread's time while a search pours in rows).
  void doItemsLayout() override;

  // How long the last layout of the rows took, so insertions come less often as the list grows.
  qint64 LastLayoutMs = 0;
  // Layouts that repainted the cells; a bench's and a test's figure.
  int FullLayouts = 0;

 private:
  bool BelowView(int Row) const;

  // Since the last layout: rows were added below the view, or anything else changed.
  bool FAddedBelow = false;
  bool FChanged = true;
  // Where the view stood at its last full layout.
  QSize FLaidOutSize;
  int FLaidOutOffset = 0;
  QVector<QMetaObject::Connection> FConnections;
};

}  // namespace mirsek
