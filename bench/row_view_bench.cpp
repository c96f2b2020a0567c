// row_view_bench: what one hand-over of rows costs the main thread as the list grows, in a
// tree view and in a table view (the window's list) over the same model, offscreen.
//
//   row_view_bench [--rows=N] [--step=N]
//
// N rows (default 1,000,000) are appended STEP at a time (default 2,000, as one slice of the
// window's hand-over); after each step the view lays out and paints its rows as the event loop
// would. At every tenth of N: the time of the last step (append, layout and paint) and of the
// layout alone. The tree view lays out every row again after each insertion, so its step
// grows with the list; the table view's should not.
#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QTableView>
#include <QTreeView>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/ResultModel.h"

namespace {

using namespace mirsek;

int Option(int Argc, char** Argv, const char* Name, int Default) {
  const std::size_t N = std::strlen(Name);
  for (int I = 1; I < Argc; ++I)
    if (std::strncmp(Argv[I], Name, N) == 0 && Argv[I][N] == '=') return std::stoi(Argv[I] + N + 1);
  return Default;
}

std::vector<TResultRow> Rows(int First, int Count) {
  std::vector<TResultRow> V(static_cast<std::size_t>(Count));
  for (int K = 0; K < Count; ++K) {
    const int I = First + K;
    TResultRow& R = V[static_cast<std::size_t>(K)];
    R.Caption = "file_" + std::to_string(I) + ".c";
    R.SubItems = {"/work/trees/million/extra" + std::to_string(I / 40000) + "/src" +
                      std::to_string(I / 25 % 7) + "/",
                  std::to_string(I % 60000), "2026-12-22 11:59:01", "2026-12-22 11:59:01",
                  "2026-12-22 11:59:01"};
  }
  return V;
}

template <class TView>
void Run(const char* Name, TView& View, int Total, int Step) {
  TResultModel Model;
  View.setModel(&Model);
  View.resize(596, 300);
  View.show();
  QCoreApplication::processEvents();
  std::printf("%s\n", Name);
  QElapsedTimer Clock;
  int Next = Total / 10;
  for (int Done = 0; Done < Total; Done += Step) {
    const std::vector<TResultRow> Batch = Rows(Done, std::min(Step, Total - Done));
    Clock.start();
    Model.Append(Batch.data(), Batch.size());
    QElapsedTimer Layout;
    Layout.start();
    View.doItemsLayout();
    const qint64 LayoutNs = Layout.nsecsElapsed();
    View.viewport()->repaint();
    QCoreApplication::processEvents();
    const qint64 StepNs = Clock.nsecsElapsed();
    if (Done + Step >= Next) {
      std::printf("  %8d rows: one step %7.2f ms, its layout %7.2f ms\n", Model.Count(),
                  static_cast<double>(StepNs) / 1e6, static_cast<double>(LayoutNs) / 1e6);
      Next += Total / 10;
    }
  }
  View.setModel(nullptr);
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication App(argc, argv);
  const int Total = Option(argc, argv, "--rows", 1000000);
  const int Step = std::max(1, Option(argc, argv, "--step", 2000));
  {
    // As the window sets up its list.
    QTreeView Tree;
    Tree.setRootIsDecorated(false);
    Tree.setItemsExpandable(false);
    Tree.setUniformRowHeights(true);
    Tree.setAllColumnsShowFocus(true);
    Tree.setSelectionBehavior(QAbstractItemView::SelectRows);
    Tree.setSelectionMode(QAbstractItemView::SingleSelection);
    Run("tree view (the window's list)", Tree, Total, Step);
  }
  {
    QTableView Table;
    Table.verticalHeader()->hide();
    Table.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    Table.verticalHeader()->setDefaultSectionSize(Table.fontMetrics().height() + 4);
    Table.setShowGrid(false);
    Table.setSelectionBehavior(QAbstractItemView::SelectRows);
    Table.setSelectionMode(QAbstractItemView::SingleSelection);
    Run("table view, fixed row height", Table, Total, Step);
  }
  return 0;
}
