// The window's side of the settings and histories.
#include <QComboBox>
#include <QGuiApplication>
#include <QScreen>
#include <QSignalBlocker>
#include <QStyle>
#include <QTimer>
#include <algorithm>

#include "app/ResultColumns.h"
#include "app/ResultModel.h"
#include "app/formMain.h"
#include "app/uSettings.h"
#include "platform/CommaText.h"
#include "platform/SysUtils.h"
#include "shell/FileInfo.h"

namespace mirsek {

namespace {

std::string ToStd(const QString& S) { return S.toUtf8().toStdString(); }

// An item's bytes as the file held them: its text alone loses bytes that are not UTF-8.
std::vector<std::string> ItemsOf(const QComboBox* Box) {
  std::vector<std::string> Items;
  Items.reserve(static_cast<std::size_t>(Box->count()));
  for (int I = 0; I < Box->count(); ++I) {
    const QVariant Bytes = Box->itemData(I);
    Items.push_back(Bytes.isValid() ? Bytes.toByteArray().toStdString() : ToStd(Box->itemText(I)));
  }
  return Items;
}

// Replaces the drop-down items and leaves the edit text as it was: the history is no
// selection.
void SetItems(QComboBox* Box, const std::vector<std::string>& Items) {
  const QString Text = Box->currentText();
  const QSignalBlocker Quiet(Box);
  Box->clear();
  for (const std::string& Item : Items) {
    const QByteArray Bytes(Item.data(), static_cast<qsizetype>(Item.size()));
    Box->addItem(TextFromBytes(Item), Bytes);
  }
  Box->setCurrentIndex(-1);
  Box->setEditText(Text);
}

// A text typed into a box joins the box's history, unless it is empty or already there.
// Bytes: the text as the search takes it (a command-line text keeps its own bytes).
void AddTextToHistory(QComboBox* Box, const std::string& Bytes) {
  const std::string Text = ToStd(Box->currentText());
  if (Text.empty()) return;
  for (int I = 0; I < Box->count(); ++I) {
    if (SameText(ToStd(Box->itemText(I)), Text)) return;  // as the user sees the item
  }
  std::vector<std::string> Items = ItemsOf(Box);
  AddToHistory(Bytes, Items, MainSettings.MaxListItems);
  SetItems(Box, Items);
}

// A saved place off every screen (one unplugged since, another resolution) would open the
// window out of reach: it then goes to the middle of the primary screen, no larger than it.
// Partly off a screen is fine, as long as a good part of its top stays on one.
void KeepOnAScreen(QWidget* Window) {
  const QRect Frame(Window->pos(), Window->size());
  const QRect Top(Frame.left(), Frame.top(), Frame.width(), std::min(Frame.height(), 40));
  for (const QScreen* Screen : QGuiApplication::screens()) {
    const QRect Seen = Screen->availableGeometry().intersected(Top);
    if (Seen.width() >= std::min(Frame.width(), 100) && Seen.height() >= Top.height()) return;
  }
  const QScreen* Primary = QGuiApplication::primaryScreen();
  if (Primary == nullptr) return;
  const QRect Avail = Primary->availableGeometry();
  const QSize Size = Frame.size().boundedTo(Avail.size());
  Window->resize(Size);
  Window->move(Avail.left() + (Avail.width() - Size.width()) / 2,
               Avail.top() + (Avail.height() - Size.height()) / 2);
}

// The screen a window stands on: the one that holds most of it, else the primary one.
QScreen* ScreenOf(const QRect& Frame) {
  QScreen* Best = QGuiApplication::primaryScreen();
  long long Most = 0;
  for (QScreen* Screen : QGuiApplication::screens()) {
    const QRect Seen = Screen->availableGeometry().intersected(Frame);
    const long long Area = static_cast<long long>(Seen.width()) * Seen.height();
    if (Area > Most) {
      Most = Area;
      Best = Screen;
    }
  }
  return Best;
}

}  // namespace

// A window larger than the screen it stands on (a size saved on a larger screen, or the
// designed one on a small or scaled screen) would hide its list and its status bar below the
// screen's edge: it is made no larger than the screen and then kept wholly on it. Frame is
// the window manager's frame, as far as it is known.
void FitOnItsScreen(QWidget* Window, const QMargins& Frame) {
  const QRect Outer(Window->pos(), Window->size().grownBy(Frame));  // pos() is the frame's
  const QScreen* Screen = ScreenOf(Outer);
  if (Screen == nullptr) return;
  const QRect Avail = Screen->availableGeometry();
  if (Outer.width() <= Avail.width() && Outer.height() <= Avail.height()) return;
  const QSize Room = Avail.marginsRemoved(Frame).size();
  Window->resize(Window->size().boundedTo(Room));
  // The window's minimum size may still exceed the screen: its top left then stays on it.
  const QSize Size = Window->size().grownBy(Frame);
  Window->move(std::max(Avail.left(), std::min(Outer.left(), Avail.right() + 1 - Size.width())),
               std::max(Avail.top(), std::min(Outer.top(), Avail.bottom() + 1 - Size.height())));
}

namespace {

// The window manager tells the frame only once the window is shown: then the fit is looked at
// again with the real frame. Gone after that, or a few seconds after the window was shown
// when no frame ever comes (no window manager), so later moves are the user's alone.
class TFitOnceFramed : public QObject {
 public:
  explicit TFitOnceFramed(QWidget* Window) : QObject(Window), FWindow(Window) {
    Window->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override {
    if (Watched != FWindow) return false;
    const QEvent::Type Type = Event->type();
    if (Type == QEvent::Show && !FShown) {
      FShown = true;
      QTimer::singleShot(5000, this, [this] { Done(); });
    }
    if (!FShown || FDone ||
        (Type != QEvent::Show && Type != QEvent::Move && Type != QEvent::Resize))
      return false;
    const QRect Outer = FWindow->frameGeometry();
    const QRect Inner = FWindow->geometry();
    if (Outer == Inner) return false;
    // Not from inside the window's own move or resize.
    QTimer::singleShot(0, this, [this] {
      if (FWindow->windowState() == Qt::WindowNoState) {
        const QRect Outer = FWindow->frameGeometry();
        const QRect Inner = FWindow->geometry();
        FitOnItsScreen(FWindow,
                       QMargins(Inner.left() - Outer.left(), Inner.top() - Outer.top(),
                                Outer.right() - Inner.right(), Outer.bottom() - Inner.bottom()));
      }
      Done();
    });
    FDone = true;
    return false;
  }

 private:
  void Done() {
    FDone = true;
    FWindow->removeEventFilter(this);
    deleteLater();
  }
  QWidget* FWindow;
  bool FShown = false;
  bool FDone = false;
};

}  // namespace

void TfrmMain::LoadSettings() {
  LoadSettingsFile();
  FHookRegistered = IsExtensionRegistered();

  const TMainSettings& S = MainSettings;
  // States other than minimised and maximised open the window normal.
  switch (S.MainWindowState) {
    case 1:
      setWindowState(Qt::WindowMinimized);
      break;
    case 2:
      setWindowState(Qt::WindowMaximized);
      break;
    default:
      setWindowState(Qt::WindowNoState);
      break;
  }
  if (windowState() == Qt::WindowNoState) {
    move(S.MainLeft, S.MainTop);
    resize(S.MainWidth, S.MainHeight);
    KeepOnAScreen(this);
    // Before the window is shown its frame is not known: the style's frame of a window inside
    // a window stands for it.
    const int Title = style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this);
    const int Border = style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, this);
    FitOnItsScreen(this, QMargins(Border, Title, Border, Border));
    new TFitOnceFramed(this);
  }

  SetItems(cboFilemask, FromCommaText(S.MaskList));
  SetItems(cboKeyWords, FromCommaText(S.WordList));

  if (!S.ColumnSizes.empty()) {
    const std::vector<std::string> Sizes = FromCommaText(S.ColumnSizes);
    if (Sizes.size() == static_cast<std::size_t>(TResultModel::ColumnCount)) {
      for (int I = 0; I < TResultModel::ColumnCount; ++I) {
        FColumns->SetWidth(I, StrToIntDef(Sizes[static_cast<std::size_t>(I)], 50));
      }
    }
  }
}

void TfrmMain::SaveSettings() {
  TMainSettings& S = MainSettings;
  S.MainLeft = static_cast<std::int16_t>(x());
  S.MainTop = static_cast<std::int16_t>(y());
  S.MainWidth = static_cast<std::int16_t>(width());
  S.MainHeight = static_cast<std::int16_t>(height());
  const Qt::WindowStates State = windowState();
  if (State & Qt::WindowMinimized) {
    S.MainWindowState = 1;
  } else if (State & (Qt::WindowMaximized | Qt::WindowFullScreen)) {
    S.MainWindowState = 2;
  } else {
    S.MainWindowState = 0;
  }

  S.MaskList = ToCommaText(ItemsOf(cboFilemask));
  S.WordList = ToCommaText(ItemsOf(cboKeyWords));

  std::vector<std::string> Widths;
  // The widths the user set: the list shows the Folder (and dates) wider when it has room.
  for (int I = 0; I < TResultModel::ColumnCount; ++I) {
    Widths.push_back(std::to_string(ColumnWidth(I)));
  }
  S.ColumnSizes = ToCommaText(Widths);

  SaveSettingsFile();  // raises "Unable to write to <path>"; the close goes on regardless
}

void TfrmMain::cboFilemaskExit() {
  AddTextToHistory(cboFilemask, BoxBytes(cboFilemask, FMaskOrigin));
}

void TfrmMain::cboKeyWordsExit() {
  AddTextToHistory(cboKeyWords, BoxBytes(cboKeyWords, FWordsOrigin));
}

}  // namespace mirsek
