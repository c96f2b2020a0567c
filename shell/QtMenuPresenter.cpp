// The QMenu presenter of TrackPopupMenuEx; see QtMenuPresenter.h.
#include "shell/QtMenuPresenter.h"

#include <QAction>
#include <QCoreApplication>
#include <QFont>
#include <QMenu>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <utility>

#include "shell/FileInfo.h"

namespace mirsek {
namespace {

QPointer<QWidget>& InstalledMainWindow() {
  static QPointer<QWidget> Window;
  return Window;
}

TQtMenuShownHook& ShownHook() {
  static TQtMenuShownHook Hook;
  return Hook;
}

// Where the messages of one showing go.
struct TShowing {
  HWND Owner = nullptr;
  UINT Flags = 0;
};

// Runs a slot; nothing may leave it into Qt's event loop.
template <class F>
void Quietly(F&& Body) noexcept {
  try {
    Body();
  } catch (...) {
  }
}

void NotifyShown(QMenu* Menu) {
  if (!ShownHook()) return;
  // Once the menu is on the screen, not while Qt is still laying it out.
  QTimer::singleShot(0, Menu, [Menu] { Quietly([Menu] { ShownHook()(Menu); }); });
}

void Fill(QMenu* Target, HMENU Model, const TShowing& Showing);

// The item menu's own entries are English in the model and shown in the user's language;
// the texts of applications, actions and handlers have no translation and show as they are.
QString MenuText(const std::string& Text) {
  const QString Translated = QCoreApplication::translate("mirsek::ItemMenu", Text.c_str());
  return Translated != QString::fromUtf8(Text) ? Translated : TextFromBytes(Text);
}

QMenu* MakeSubMenu(QMenu* Parent, const TMenuItemView& Item, UINT Position,
                   const TShowing& Showing) {
  auto* Sub = new QMenu(MenuText(Item.Text), Parent);
  const HMENU SubModel = Item.SubMenu;
  QObject::connect(Sub, &QMenu::aboutToShow, Sub, [Sub, SubModel, Position, Showing] {
    Quietly([&] {
      // The owner may fill the submenu now, so it is built again from the model.
      MenuNotifyInitPopup(Showing.Owner, Showing.Flags, SubModel, Position);
      Fill(Sub, SubModel, Showing);
      NotifyShown(Sub);
    });
  });
  Fill(Sub, SubModel, Showing);
  return Sub;
}

void Fill(QMenu* Target, HMENU Model, const TShowing& Showing) {
  // What an earlier fill made goes: its actions and the submenus behind them (not shown now,
  // since this menu is about to open).
  for (QMenu* Old : Target->findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly)) delete Old;
  Target->clear();
  const std::vector<TMenuItemView> Items = GetMenuItems(Model);
  for (UINT Pos = 0; Pos < Items.size(); ++Pos) {
    const TMenuItemView& Item = Items[Pos];
    if (Item.IsSeparator()) {
      Target->addSeparator();
      continue;
    }
    QAction* Action = nullptr;
    if (Item.SubMenu != nullptr) {
      Action = Target->addMenu(MakeSubMenu(Target, Item, Pos, Showing));
    } else {
      Action = Target->addAction(MenuText(Item.Text));
      Action->setData(QVariant::fromValue<uint>(Item.Id));
    }
    Action->setEnabled(Item.IsEnabled());
    if (Item.IsChecked()) {
      Action->setCheckable(true);
      Action->setChecked(true);
    }
    if (Item.IsDefault()) {
      QFont Font = Action->font();
      Font.setBold(true);
      Action->setFont(Font);
    }
    QObject::connect(Action, &QAction::hovered, Target, [Model, Pos, Showing] {
      Quietly([&] { MenuNotifySelect(Showing.Owner, Showing.Flags, Model, Pos); });
    });
  }
  // An empty menu still opens, so that its owner gets to fill it.
  if (Items.empty()) Target->addAction(QObject::tr("(Empty)"))->setEnabled(false);
}

}  // namespace

UINT ShowQtMenu(HMENU Menu, UINT Flags, int X, int Y, HWND Owner, QWidget* Parent) {
  if (IsMenu(Menu) == 0) return 0;
  UINT Chosen = 0;
  Quietly([&] {
    const TShowing Showing{Owner, Flags};
    // On the heap: the parent may go away while the menu is open, and takes it along.
    auto* Top = new QMenu(Parent);
    const QPointer<QMenu> Alive(Top);
    Fill(Top, Menu, Showing);
    QObject::connect(Top, &QMenu::aboutToShow, Top, [Top] { NotifyShown(Top); });
    if (Parent != nullptr && Parent->window()->windowHandle() != nullptr) {
      Top->winId();
      Top->windowHandle()->setTransientParent(Parent->window()->windowHandle());
    }
    QAction* Action = Top->exec(QPoint(X, Y));
    if (Alive && Action != nullptr) Chosen = Action->data().toUInt();
    MenuNotifyClosed(Owner, Flags);
    delete Alive.data();
  });
  return Chosen;
}

void InstallQtMenuPresenter(QWidget* MainWindow) {
  InstalledMainWindow() = MainWindow;
  SetMenuPresenter([](HMENU Menu, UINT Flags, int X, int Y, HWND Owner) {
    return ShowQtMenu(Menu, Flags, X, Y, Owner, InstalledMainWindow().data());
  });
}

void RemoveQtMenuPresenter() {
  SetMenuPresenter({});
  InstalledMainWindow() = nullptr;
}

QWidget* MenuParentWindow() { return InstalledMainWindow().data(); }

void SetQtMenuShownHookForTesting(TQtMenuShownHook Hook) { ShownHook() = std::move(Hook); }

}  // namespace mirsek
