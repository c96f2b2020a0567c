// Dragging a row out of the result list: the drag carries the row's file in the formats file
// managers and terminals take (those of the clipboard's Copy). It offers a copy, and a move
// too when Shift is held as the drag starts. A file that a move took away is reported, so that
// its row can go. A row of an archive's member starts no drag.
#pragma once

#include <QObject>
#include <QPoint>
#include <functional>
#include <string>
#include <vector>

class QAbstractItemView;
class QDrag;
class QMimeData;
class QWidget;

namespace mirsek {

class TResultModel;

// The drag's contents for the files; the caller owns it.
QMimeData* DragMimeData(const std::vector<std::string>& Paths);

class TResultDrag : public QObject {
  Q_OBJECT

 public:
  // Watches the view's viewport; the model gives the rows' paths.
  TResultDrag(QAbstractItemView* View, const TResultModel* Model);

  // Runs the drag offering the actions and returns the target's choice; tests put their own in.
  using TExec =
      std::function<Qt::DropAction(QDrag& Drag, Qt::DropActions Offered, Qt::DropAction Default)>;
  void SetExec(TExec Exec) { FExec = std::move(Exec); }
  // Called with the row's path after a move that took the file away.
  void SetMovedAway(std::function<void(const std::string& Path)> Handler) {
    FMovedAway = std::move(Handler);
  }

 protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

 private:
  void StartDrag(int Row, bool Shift);
  // Removes the row once the file has left Path, looking again every MoveWatchMs.
  void WatchMove(const std::string& Path, int Tries);
  static constexpr int MoveWatchMs = 250;
  static constexpr int MoveWatchTries = 40;

  QAbstractItemView* FView;
  QWidget* FViewport;
  const TResultModel* FModel;
  QPoint FPressPos;
  int FPressRow = -1;
  TExec FExec;
  std::function<void(const std::string&)> FMovedAway;
};

}  // namespace mirsek
