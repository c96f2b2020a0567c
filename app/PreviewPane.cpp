/*
 * Shows previews in a read-only text view while a worker thread builds them. ShowFile and
 * ClearFile, on the pane's thread, leave a pending request or none under FMutex, raise FGeneration
 * and set FStop. Run takes the pending request, builds its preview unlocked and queues Display
 * back to the pane's thread, where the widgets are touched. The generation is compared both before
 * queueing and in Display, so a result overtaken by a newer call is dropped.
 */
#include "app/PreviewPane.h"

#include <QFontDatabase>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QVBoxLayout>
#include <exception>

#include "shell/FileInfo.h"

namespace mirsek {

TPreviewPane::TPreviewPane(QWidget* Parent) : QWidget(Parent) {
  setObjectName(QStringLiteral("pnlPreview"));
  auto* Layout = new QVBoxLayout(this);
  Layout->setContentsMargins(0, 2, 0, 0);
  Layout->setSpacing(2);
  lblPreviewFile = new QLabel(this);
  lblPreviewFile->setObjectName(QStringLiteral("lblPreviewFile"));
  lblPreviewFile->setTextFormat(Qt::PlainText);
  lblPreviewFile->setIndent(3);
  // Ignored keeps a long path from forcing a minimum width on the pane.
  lblPreviewFile->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  memPreview = new QPlainTextEdit(this);
  memPreview->setObjectName(QStringLiteral("memPreview"));
  memPreview->setAccessibleName(tr("Preview"));
  memPreview->setReadOnly(true);
  memPreview->setLineWrapMode(QPlainTextEdit::NoWrap);
  memPreview->setUndoRedoEnabled(false);
  memPreview->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  memPreview->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  // The pane never takes the focus from the list with Tab: up and down stay the list's.
  memPreview->setFocusPolicy(Qt::ClickFocus);
  Layout->addWidget(lblPreviewFile);
  Layout->addWidget(memPreview, 1);
  // Started last, since Run uses the mutex, the condition and the flags at once.
  FWorker = std::thread([this] { Run(); });
}

TPreviewPane::~TPreviewPane() {
  {
    // FStop cuts short a reading in progress, so that the join below need not wait for all of it.
    std::lock_guard L(FMutex);
    FQuit = true;
    FStop = true;
  }
  FCv.notify_all();
  FWorker.join();
}

void TPreviewPane::ShowFile(const TPreviewRequest& Request) {
  // Compared with the request asked for, not the one shown, so repeating it while it is still
  // being read doesn't restart the reading.
  if (FAsked && *FAsked == Request) return;
  FAsked = Request;
  FBusy = true;
  lblPreviewFile->setText(ScreenText(Request.Path));
  {
    std::lock_guard L(FMutex);
    FPending = Request;
    ++FGeneration;
    FStop = true;  // the request being read, if any, is of no use now
  }
  FCv.notify_all();
}

void TPreviewPane::ClearFile() {
  {
    std::lock_guard L(FMutex);
    FPending.reset();
    ++FGeneration;
    FStop = true;
  }
  // Forgotten, so that selecting the same row again after clearing reads it anew.
  FAsked.reset();
  FShownRequest.reset();
  FShown = TPreview();
  FBusy = false;
  lblPreviewFile->clear();
  memPreview->clear();
}

void TPreviewPane::Run() {
  std::unique_lock L(FMutex);
  for (;;) {
    FCv.wait(L, [this] { return FQuit || FPending.has_value(); });
    if (FQuit) return;
    const TPreviewRequest Request = std::move(*FPending);
    // Moving from the value leaves the optional engaged; without the reset the wait would return
    // at once for a request already taken.
    FPending.reset();
    const std::uint64_t Generation = FGeneration;
    // Cleared under the same lock that takes the request: a later ShowFile or ClearFile sets it
    // again, and that stop is not lost.
    FStop = false;
    L.unlock();
    TPreview Preview;
    try {
      Preview = BuildPreview(Request, TPreviewLimits(), &FStop);
    } catch (const std::exception& E) {
      // Out of memory and the like: said in the pane, and the worker goes on.
      //: %1 is the reason, as the system gives it
      Preview.Notice = tr("The file can't be shown: %1").arg(QString::fromLocal8Bit(E.what()));
    }
    L.lock();
    if (FQuit) return;
    if (Generation != FGeneration) continue;  // asked for another file meanwhile
    // Queued to the pane's thread; dropped by Qt when the pane is gone by then.
    QMetaObject::invokeMethod(
        this,
        [this, Generation, Request, Preview = std::move(Preview)] {
          Display(Generation, Request, Preview);
        },
        Qt::QueuedConnection);
  }
}

void TPreviewPane::Display(std::uint64_t Generation, const TPreviewRequest& Request,
                           const TPreview& Preview) {
  {
    std::lock_guard L(FMutex);
    // The request may have changed while this call sat in the event queue.
    if (Generation != FGeneration) return;
  }
  FShown = Preview;
  FShownRequest = Request;
  FBusy = false;

  memPreview->clear();
  QTextCursor Cursor(memPreview->document());
  QTextCharFormat Plain;
  QTextCharFormat Faint;
  Faint.setForeground(palette().color(QPalette::Disabled, QPalette::Text));
  QTextCharFormat Marked;
  Marked.setBackground(QColor(0xFF, 0xE0, 0x60));
  Marked.setForeground(Qt::black);
  Marked.setFontWeight(QFont::Bold);
  bool First = true;
  auto NewLine = [&] {
    if (!First) Cursor.insertBlock();
    First = false;
  };
  if (!Preview.Notice.isEmpty()) {
    for (const QString& Note : Preview.Notice.split(QLatin1Char('\n'))) {
      NewLine();
      Cursor.insertText(Note, Faint);
    }
  }
  int Width = 1;
  for (const TPreviewLine& Line : Preview.Lines)
    Width = std::max(Width, static_cast<int>(QString::number(Line.Number).size()));
  for (const TPreviewLine& Line : Preview.Lines) {
    NewLine();
    Cursor.insertText(QStringLiteral("%1  ").arg(Line.Number, Width), Faint);
    int Pos = 0;
    // Needs hits in ascending order without overlap. For "wild cat" with the hit {5, 3}: "wild "
    // plain, "cat" marked, Pos 8, nothing left.
    for (const TPreviewRange& Hit : Line.Hits) {
      Cursor.insertText(Line.Text.mid(Pos, Hit.Start - Pos), Plain);
      Cursor.insertText(Line.Text.mid(Hit.Start, Hit.Length), Marked);
      Pos = Hit.Start + Hit.Length;
    }
    Cursor.insertText(Line.Text.mid(Pos), Plain);
  }
  if (!Preview.More.isEmpty()) {
    NewLine();
    Cursor.insertText(Preview.More, Faint);
  }
  memPreview->moveCursor(QTextCursor::Start);
  emit PreviewShown();
}

QString TPreviewPane::ShownText() const { return memPreview->toPlainText(); }

}  // namespace mirsek
