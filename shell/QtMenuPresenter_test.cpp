// The QMenu presenter: what the menu shows, the identifier it answers, and the messages its
// owner gets (hover, a submenu opening, which the owner fills then, and the close).
#include "shell/QtMenuPresenter.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QTranslator>
#include <QWidget>
#include <QWindow>
#include <memory>
#include <vector>

#include "platform/Menu.h"
#include "platform/Window.h"

namespace mirsek {
namespace {

struct TMessage {
  UINT Msg;
  WPARAM WParam;
  LPARAM LParam;
};

// What the owner window got, and what it adds to a submenu when that opens.
std::vector<TMessage>& Messages() {
  static std::vector<TMessage> List;
  return List;
}
HMENU& FillOnOpen() {
  static HMENU Menu = nullptr;
  return Menu;
}
HMENU& FillEmptyOnOpen() {
  static HMENU Menu = nullptr;
  return Menu;
}
constexpr UINT AddedId = 50;
constexpr UINT FilledId = 51;

LRESULT OwnerProc(HWND Window, UINT Msg, WPARAM WParam, LPARAM LParam) {
  if (Msg == WM_INITMENUPOPUP || Msg == WM_MENUSELECT) Messages().push_back({Msg, WParam, LParam});
  if (Msg == WM_INITMENUPOPUP && reinterpret_cast<HMENU>(WParam) == FillOnOpen() &&
      GetMenuItemCount(FillOnOpen()) == 1)
    AppendMenuA(FillOnOpen(), MF_STRING, AddedId, "Added on opening");
  if (Msg == WM_INITMENUPOPUP && reinterpret_cast<HMENU>(WParam) == FillEmptyOnOpen() &&
      GetMenuItemCount(FillEmptyOnOpen()) == 0)
    AppendMenuA(FillEmptyOnOpen(), MF_STRING, FilledId, "Filled on opening");
  return DefWindowProcA(Window, Msg, WParam, LParam);
}

QAction* ActionNamed(QMenu* Menu, const QString& Text) {
  for (QAction* A : Menu->actions())
    if (A->text() == Text) return A;
  return nullptr;
}

void Click(QMenu* Menu, QAction* Action) {
  ASSERT_NE(Action, nullptr);
  QTest::mouseClick(Menu, Qt::LeftButton, {}, Menu->actionGeometry(Action).center());
}

class QtMenuPresenter : public ::testing::Test {
 protected:
  void SetUp() override {
    WNDCLASSA Class;
    Class.lpfnWndProc = &OwnerProc;
    Class.lpszClassName = "MirsekPresenterTestOwner";
    RegisterClassA(&Class);  // the first test registers it; later ones find it there
    Owner = CreateWindowExA(0, Class.lpszClassName, "", WS_POPUPWINDOW, 0, 0, 0, 0, nullptr,
                            nullptr, nullptr, nullptr);
    ASSERT_NE(Owner, nullptr);
    Messages().clear();

    Main = std::make_unique<QWidget>();
    Main->resize(300, 200);
    Main->show();
    InstallQtMenuPresenter(Main.get());

    // &First (default) | Grayed | - | &More > [Three] | Checked | non-UTF-8
    Menu = CreatePopupMenu();
    Sub = CreatePopupMenu();
    AppendMenuA(Menu, MF_STRING, 1, "&First");
    SetMenuDefaultItem(Menu, 1, 0);
    AppendMenuA(Menu, MF_STRING | MF_GRAYED, 2, "Grayed");
    AppendMenuA(Menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(Sub, MF_STRING, 3, "Three");
    AppendMenuA(Menu, MF_POPUP, reinterpret_cast<UINT_PTR>(Sub), "&More");
    AppendMenuA(Menu, MF_STRING | MF_CHECKED, 4, "Checked");
    AppendMenuA(Menu, MF_STRING, 5, "caf\xe9");
    FillOnOpen() = Sub;
    Empty = CreatePopupMenu();
    FillEmptyOnOpen() = Empty;

    // Whatever a test does, no menu stays open for ever.
    Safety = new QTimer();
    QObject::connect(Safety, &QTimer::timeout, [] {
      if (QWidget* Popup = QApplication::activePopupWidget()) Popup->close();
    });
    Safety->start(20000);
  }

  void TearDown() override {
    delete Safety;
    SetQtMenuShownHookForTesting({});
    RemoveQtMenuPresenter();
    DestroyMenu(Menu);
    if (IsMenu(Empty)) DestroyMenu(Empty);  // not taken into the menu by this test
    DestroyWindow(Owner);
    FillOnOpen() = nullptr;
    FillEmptyOnOpen() = nullptr;
  }

  UINT Track(UINT Flags = TPM_RETURNCMD | TPM_RIGHTBUTTON) {
    return static_cast<UINT>(TrackPopupMenuEx(Menu, Flags, 40, 30, Owner, nullptr));
  }

  std::vector<TMessage> Of(UINT Msg) const {
    std::vector<TMessage> Out;
    for (const auto& M : Messages())
      if (M.Msg == Msg) Out.push_back(M);
    return Out;
  }

  HWND Owner = nullptr;
  HMENU Menu = nullptr;
  HMENU Sub = nullptr;
  HMENU Empty = nullptr;  // appended to the menu by the test that needs it
  std::unique_ptr<QWidget> Main;
  QTimer* Safety = nullptr;
};

TEST_F(QtMenuPresenter, ShowsTheModelBesideTheMainWindow) {
  bool Checked = false;
  SetQtMenuShownHookForTesting([&](QMenu* Shown) {
    const QList<QAction*> A = Shown->actions();
    EXPECT_EQ(A.size(), 6);
    if (A.size() == 6) {
      EXPECT_EQ(A[0]->text(), "&First");
      EXPECT_TRUE(A[0]->font().bold());
      EXPECT_FALSE(A[1]->isEnabled());
      EXPECT_FALSE(A[1]->font().bold());
      EXPECT_TRUE(A[2]->isSeparator());
      EXPECT_EQ(A[3]->text(), "&More");
      EXPECT_NE(A[3]->menu(), nullptr);
      EXPECT_TRUE(A[4]->isChecked());
      EXPECT_EQ(A[5]->text(), QString::fromUtf8("caf\xEF\xBF\xBD"));
    }
    // The transient parent is the main window, so Wayland can place the menu.
    ASSERT_NE(Shown->windowHandle(), nullptr);
    EXPECT_EQ(Shown->windowHandle()->transientParent(), Main->windowHandle());
    EXPECT_EQ(MenuParentWindow(), Main.get());
    Checked = true;
    QTest::keyClick(Shown, Qt::Key_Escape);
  });
  EXPECT_EQ(Track(), 0u);
  EXPECT_TRUE(Checked);
  // Dismissed: the close message is the last.
  ASSERT_FALSE(Messages().empty());
  EXPECT_EQ(Messages().back().Msg, WM_MENUSELECT);
  EXPECT_EQ(Messages().back().WParam, MAKEWPARAM(0, 0xFFFF));
  EXPECT_EQ(Messages().back().LParam, 0);
}

// A translation of the item menu's own entries, as the program's catalogue has them.
class TItemMenuTranslator : public QTranslator {
 public:
  QString translate(const char* Context, const char* Source, const char*, int) const override {
    if (QByteArray(Context) != "mirsek::ItemMenu") return {};
    if (QByteArray(Source) == "&Copy") return QStringLiteral("&Kopieren");
    if (QByteArray(Source) == "&More") return QStringLiteral("&Mehr");
    return {};
  }
  bool isEmpty() const override { return false; }
};

TEST_F(QtMenuPresenter, TheItemMenusOwnEntriesAreShownTranslatedTheOthersAsTheyAre) {
  TItemMenuTranslator Translator;
  QCoreApplication::installTranslator(&Translator);
  AppendMenuA(Menu, MF_STRING, 6, "&Copy");
  QStringList Texts;
  SetQtMenuShownHookForTesting([&](QMenu* Shown) {
    for (QAction* A : Shown->actions()) Texts << A->text();
    QTest::keyClick(Shown, Qt::Key_Escape);
  });
  Track();
  QCoreApplication::removeTranslator(&Translator);
  EXPECT_EQ(Texts, QStringList({"&First", "Grayed", "", "&Mehr", "Checked",
                                QString::fromUtf8("caf\xEF\xBF\xBD"), "&Kopieren"}));
}

TEST_F(QtMenuPresenter, HoverIsReportedAndTheChosenIdentifierAnswered) {
  SetQtMenuShownHookForTesting([&](QMenu* Shown) {
    ActionNamed(Shown, "&First")->hover();
    Click(Shown, ActionNamed(Shown, "Checked"));
  });
  EXPECT_EQ(Track(), 4u);
  const auto Selects = Of(WM_MENUSELECT);
  ASSERT_GE(Selects.size(), 2u);
  EXPECT_EQ(LOWORD(Selects[0].WParam), 1);
  EXPECT_NE(HIWORD(Selects[0].WParam) & MF_HILITE, 0);
  EXPECT_EQ(Selects[0].LParam, reinterpret_cast<LPARAM>(Menu));
  EXPECT_EQ(Selects.back().WParam, MAKEWPARAM(0, 0xFFFF));
  // Without TPM_RETURNCMD the owner gets the choice as WM_COMMAND; the answer says one was made.
  SetQtMenuShownHookForTesting([&](QMenu* Shown) { Click(Shown, ActionNamed(Shown, "&First")); });
  EXPECT_EQ(Track(TPM_RIGHTBUTTON), 1u);
}

// The owner fills the submenu on WM_INITMENUPOPUP; the QMenu shows what it put there.
TEST_F(QtMenuPresenter, ASubmenuIsBuiltAgainAfterItsOwnerFilledIt) {
  std::vector<QString> SubTexts;
  SetQtMenuShownHookForTesting([&](QMenu* Shown) {
    if (Shown->title() == "&More") {
      for (QAction* A : Shown->actions()) SubTexts.push_back(A->text());
      Click(Shown, ActionNamed(Shown, "Added on opening"));
      return;
    }
    Shown->setActiveAction(ActionNamed(Shown, "&More"));
  });
  EXPECT_EQ(Track(), AddedId);
  EXPECT_EQ(SubTexts, (std::vector<QString>{"Three", "Added on opening"}));
  const auto Inits = Of(WM_INITMENUPOPUP);
  ASSERT_GE(Inits.size(), 1u);
  EXPECT_EQ(Inits[0].WParam, reinterpret_cast<WPARAM>(Sub));
  EXPECT_EQ(LOWORD(Inits[0].LParam), 3);  // its position in the menu
  // Hovering the submenu's item reports its position and MF_POPUP.
  bool SawPopup = false;
  for (const auto& M : Of(WM_MENUSELECT))
    SawPopup = SawPopup || (LOWORD(M.WParam) == 3 && (HIWORD(M.WParam) & MF_POPUP) != 0 &&
                            M.LParam == reinterpret_cast<LPARAM>(Menu));
  EXPECT_TRUE(SawPopup);
}

// A submenu that is empty until its owner fills it still opens, and shows what was filled.
TEST_F(QtMenuPresenter, AnEmptySubmenuOpensForItsOwnerToFill) {
  AppendMenuA(Menu, MF_POPUP, reinterpret_cast<UINT_PTR>(Empty), "&Later");
  std::vector<QString> SubTexts;
  SetQtMenuShownHookForTesting([&](QMenu* Shown) {
    if (Shown->title() == "&Later") {
      for (QAction* A : Shown->actions()) SubTexts.push_back(A->text());
      Click(Shown, ActionNamed(Shown, "Filled on opening"));
      return;
    }
    Shown->setActiveAction(ActionNamed(Shown, "&Later"));
  });
  EXPECT_EQ(Track(), FilledId);
  EXPECT_EQ(SubTexts, std::vector<QString>{"Filled on opening"});
}

TEST_F(QtMenuPresenter, NoMessagesWithNoNotifyAndNoMenuWithoutThePresenter) {
  SetQtMenuShownHookForTesting([&](QMenu* Shown) { Click(Shown, ActionNamed(Shown, "&First")); });
  EXPECT_EQ(Track(TPM_RETURNCMD | TPM_NONOTIFY), 1u);
  EXPECT_TRUE(Messages().empty());

  RemoveQtMenuPresenter();
  EXPECT_EQ(MenuParentWindow(), nullptr);
  bool Shown = false;
  SetQtMenuShownHookForTesting([&](QMenu*) { Shown = true; });
  EXPECT_EQ(Track(), 0u);
  EXPECT_FALSE(Shown);
}

// The main window may go while its menu is open: the menu goes with it and nothing is chosen.
TEST_F(QtMenuPresenter, TheMainWindowClosingWhileTheMenuIsOpen) {
  SetQtMenuShownHookForTesting([&](QMenu*) { Main.reset(); });
  EXPECT_EQ(Track(), 0u);
  EXPECT_EQ(MenuParentWindow(), nullptr);
  ASSERT_FALSE(Messages().empty());
  EXPECT_EQ(Messages().back().WParam, MAKEWPARAM(0, 0xFFFF));
}

}  // namespace
}  // namespace mirsek
