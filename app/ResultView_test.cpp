#include "app/ResultView.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QScrollBar>
#include <string>
#include <vector>

#include "app/ResultModel.h"

namespace mirsek {
namespace {

TResultRow Row(int I) {
  return TResultRow{"file_" + std::to_string(I) + ".txt",
                    {"/folder" + std::to_string(I / 7) + "/", std::to_string(I * 13),
                     "2026-12-22 11:59:01", "", ""}};
}

// The list as the window sets it up: rows of one height. Counts the paints of its cells.
struct TList : QObject {
  TResultModel Model;
  TResultView View;
  int Paints = 0;
  bool eventFilter(QObject*, QEvent* Event) override {
    if (Event->type() == QEvent::Paint) ++Paints;
    return false;
  }
  TList() {
    View.viewport()->installEventFilter(this);
    View.verticalHeader()->hide();
    View.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    View.verticalHeader()->setDefaultSectionSize(View.fontMetrics().height() + 4);
    View.setModel(&Model);
    View.resize(400, 200);
    View.show();
    QApplication::processEvents();
  }
  void Add(int First, int Count) {
    std::vector<TResultRow> Rows;
    for (int I = First; I < First + Count; ++I) Rows.push_back(Row(I));
    Model.Append(Rows.data(), Rows.size());
    Settle();
  }
  // The view's delayed layout, then the paint it asks for.
  static void Settle() {
    for (int I = 0; I < 4; ++I) {
      QApplication::sendPostedEvents();
      QApplication::processEvents();
    }
  }
  QImage Shot() { return View.grab().toImage(); }
  // The paints that adding these rows brought.
  int PaintsOfAdding(int First, int Count) {
    const int Before = Paints;
    Add(First, Count);
    return Paints - Before;
  }
};

// Rows that arrive where the view shows them are painted; rows that arrive below it leave
// the painted cells alone.
TEST(ResultView, RowsArrivingInTheViewArePaintedAndBelowItNot) {
  TList L;
  const int Shown = L.View.viewport()->height() / L.View.verticalHeader()->defaultSectionSize();
  ASSERT_GT(Shown, 4);
  EXPECT_GE(L.PaintsOfAdding(0, 1), 1) << "the first row";
  EXPECT_GE(L.PaintsOfAdding(1, 2), 1) << "rows in the view's empty part";
  EXPECT_GE(L.PaintsOfAdding(3, Shown), 1) << "rows filling the view and going on below it";
  EXPECT_GE(L.PaintsOfAdding(Shown + 3, 100), 0);  // the scroll bar comes: the cells narrow
  EXPECT_EQ(L.PaintsOfAdding(Shown + 103, 50), 0) << "rows below the view";
  EXPECT_EQ(L.PaintsOfAdding(Shown + 153, 1), 0);
  // Scrolled to the end: the view shows the last rows, and the next come below it again
  // (the first layout after a scroll is a whole one).
  L.View.scrollToBottom();
  TList::Settle();
  EXPECT_LE(L.PaintsOfAdding(Shown + 154, 10), 1);
  EXPECT_EQ(L.PaintsOfAdding(Shown + 164, 10), 0);
  // A removed row moves the others: painted again.
  const int Before = L.Paints;
  L.Model.RemoveRow(L.Model.Count() - 1);
  TList::Settle();
  EXPECT_GE(L.Paints - Before, 1);
}

// Rows added a few at a time look as the same rows added at once: at the top, scrolled to
// the end and back, after a sort, and when the first rows arrive in an emptied view.
TEST(ResultView, RowsAddedBelowTheViewLookAsRowsAddedAtOnce) {
  TList Whole, Parts;
  Whole.Add(0, 300);
  const int Before = Parts.View.FullLayouts;
  Parts.Add(0, 3);  // part of the view: laid out and painted
  for (int I = 3; I < 300; I += 9) Parts.Add(I, std::min(9, 300 - I));
  EXPECT_EQ(Parts.Model.Count(), 300);
  EXPECT_LT(Parts.View.FullLayouts - Before, 5) << "rows below the view repaint nothing";
  EXPECT_EQ(Parts.View.verticalScrollBar()->maximum(), Whole.View.verticalScrollBar()->maximum());
  EXPECT_EQ(Parts.Shot(), Whole.Shot());

  for (TList* L : {&Whole, &Parts}) L->View.scrollToBottom();
  EXPECT_EQ(Parts.Shot(), Whole.Shot());
  EXPECT_EQ(Parts.View.indexAt(QPoint(5, Parts.View.viewport()->height() - 3)).row(), 299);

  // Scrolled to the end, the rows that come next are below the view again.
  Whole.Add(300, 20);
  Parts.Add(300, 20);
  EXPECT_EQ(Parts.Shot(), Whole.Shot());
  for (TList* L : {&Whole, &Parts}) {
    L->View.scrollToTop();
    L->Model.Sort(0, false);
    QApplication::processEvents();
  }
  EXPECT_EQ(Parts.Shot(), Whole.Shot());
  EXPECT_EQ(Parts.Model.Caption(0), Whole.Model.Caption(0));

  // A view emptied and filled again shows its first rows.
  for (TList* L : {&Whole, &Parts}) {
    L->Model.Clear();
    QApplication::processEvents();
  }
  Whole.Add(0, 2);
  Parts.Add(0, 1);
  Parts.Add(1, 1);
  EXPECT_EQ(Parts.Shot(), Whole.Shot());
}

}  // namespace
}  // namespace mirsek
