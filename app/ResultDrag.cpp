#include "app/ResultDrag.h"


#include <QAbstractItemView>
#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QTimer>
#include <cerrno>

#include "app/ResultModel.h"
#include "engine/ContainerReader.h"
#include "platform/FileOps.h"
#include "shell/Clipboard.h"

namespace mirsek {

QMimeData* DragMimeData(const std::vector<std::string>& Paths) {
  return FilesMimeData(Paths, false);
}

TResultDrag::TResultDrag(QAbstractItemView* View, const TResultModel* Model)
    // Owned by the viewport, whose events it watches; the view may be half gone by its last.
    : QObject(View->viewport()), FView(View), FViewport(View->viewport()), FModel(Model) {
  FExec = [](QDrag& Drag, Qt::DropActions Offered, Qt::DropAction Default) {
    return Drag.exec(Offered, Default);
  };
  FViewport->installEventFilter(this);
}

bool TResultDrag::eventFilter(QObject* Watched, QEvent* Event) {
  if (Watched != FViewport) return false;
  if (Event->type() == QEvent::MouseButtonPress) {
    const auto* Mouse = static_cast<QMouseEvent*>(Event);
    FPressRow = -1;
    if (Mouse->button() == Qt::LeftButton) {
      FPressPos = Mouse->position().toPoint();
      const QModelIndex At = FView->indexAt(FPressPos);
      if (At.isValid()) FPressRow = At.row();
    }
  } else if (Event->type() == QEvent::MouseButtonRelease) {
    FPressRow = -1;
  } else if (Event->type() == QEvent::MouseMove && FPressRow >= 0) {
    const auto* Mouse = static_cast<QMouseEvent*>(Event);
    if (!(Mouse->buttons() & Qt::LeftButton)) {
      FPressRow = -1;
    } else if ((Mouse->position().toPoint() - FPressPos).manhattanLength() >=
               QApplication::startDragDistance()) {
      const int Row = FPressRow;
      FPressRow = -1;
      StartDrag(Row, Mouse->modifiers().testFlag(Qt::ShiftModifier));
      return true;  // the view must not drag its selection along
    }
  }
  return false;
}

void TResultDrag::StartDrag(int Row, bool Shift) {
  if (Row >= FModel->Count()) return;
  // A member of an archive is no file a target could take.
  if (FModel->Folder(Row).find(MemberSeparator) != std::string_view::npos) return;
  const std::string Path = FModel->Path(Row);
  const bool Existed = EntryExists(Path);
  // On the heap and left to Qt: a target that is another program asks for the data after
  // exec has returned, and a drag object gone by then would give it nothing.
  auto* Drag = new QDrag(FView);
  Drag->setMimeData(DragMimeData({Path}));
  const QIcon Icon = FModel->Icon(FModel->ImageIndex(Row));
  if (!Icon.isNull()) Drag->setPixmap(Icon.pixmap(32, 32));
  // A copy; a move only when Shift is held: file managers such as Thunar move a file dropped on
  // its own file system whenever the source allows it.
  const Qt::DropAction Done = Shift ? FExec(*Drag, Qt::CopyAction | Qt::MoveAction, Qt::MoveAction)
                                    : FExec(*Drag, Qt::CopyAction, Qt::CopyAction);
  // Only the target moves the file; a row whose file went with it would lie.
  if (Done == Qt::MoveAction && Existed) WatchMove(Path, MoveWatchTries);
}

void TResultDrag::WatchMove(const std::string& Path, int Tries) {
  if (EntryGone(Path)) {
    if (FMovedAway) FMovedAway(Path);
    return;
  }
  // Another program moves the file after the drop has ended, in its own time: look again.
  if (Tries > 1)
    QTimer::singleShot(MoveWatchMs, this, [this, Path, Tries] { WatchMove(Path, Tries - 1); });
}

}  // namespace mirsek
