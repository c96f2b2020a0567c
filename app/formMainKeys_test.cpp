// The window from the keyboard: every menu and tab page with mnemonics of its own, Alt+letter
// acting at the first press, Tab passing through the list and reaching the folder button,
// Quit and the search's keys.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>

#include "app/Accessibility.h"
#include "app/ResultModel.h"
#include "app/SettingsFixture_test.h"
#include "app/formMain.h"

namespace mirsek {
namespace {

// The letter after a single "&", lower-cased; a null character when there is none.
QChar Mnemonic(const QString& Text) {
  for (int I = 0; I + 1 < Text.size(); ++I) {
    if (Text[I] != u'&') continue;
    if (Text[I + 1] != u'&') return Text[I + 1].toLower();
    ++I;
  }
  return QChar();
}

// The caption whose mnemonic a widget answers to, or none.
QString CaptionOf(const QWidget* W) {
  if (const auto* B = qobject_cast<const QAbstractButton*>(W)) return B->text();
  if (const auto* L = qobject_cast<const QLabel*>(W); L != nullptr && L->buddy() != nullptr)
    return L->text();
  if (const auto* G = qobject_cast<const QGroupBox*>(W)) return G->title();
  return QString();
}

// Letters taken in one scope, each with the caption that took it.
class TLetters {
 public:
  explicit TLetters(std::string Scope) : FScope(std::move(Scope)) {}
  void Add(const QString& Caption, bool Needed) {
    const QChar Letter = Mnemonic(Caption);
    if (Needed) {
      EXPECT_FALSE(Letter.isNull()) << FScope << ": \"" << Caption.toStdString() << "\" has none";
    }
    if (Letter.isNull()) return;
    const auto [At, New] = FTaken.emplace(Letter, Caption);
    EXPECT_TRUE(New) << FScope << ": \"" << Caption.toStdString() << "\" and \""
                     << At->second.toStdString() << "\" share '" << QString(Letter).toStdString()
                     << "'";
  }

 private:
  std::string FScope;
  std::map<QChar, QString> FTaken;
};

void ExpectMenuLetters(QMenu* Menu, const std::string& Where) {
  TLetters Letters(Where);
  for (QAction* A : Menu->actions()) {
    if (A->isSeparator()) continue;
    Letters.Add(A->text(), true);
    if (A->menu() != nullptr) ExpectMenuLetters(A->menu(), Where + " > " + A->text().toStdString());
  }
}

class TWindowKeysTest : public TSettingsFolderTest {
 protected:
  void SetUp() override {
    TSettingsFolderTest::SetUp();
    W = std::make_unique<TfrmMain>();
    W->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(W.get()));
    W->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(W.get()));
  }
  void TearDown() override {
    W.reset();
    TSettingsFolderTest::TearDown();
  }
  void AddRows(int Count) {
    for (int I = 0; I < Count; ++I)
      W->AddResultRow(TResultRow{"f" + std::to_string(I), {"/x/", "1", "", "", ""}});
    W->DrainResults(true);
  }
  static QWidget* Focused() { return QApplication::focusWidget(); }
  std::unique_ptr<TfrmMain> W;
};

// Alt+letter is the menu bar's, the tabs' and the shown page's at once: no two of them may
// share a letter, or the first press only moves the focus. Within a menu, each entry has its
// own letter.
TEST_F(TWindowKeysTest, MnemonicsAreUniquePerMenuAndPerTabPage) {
  QTabWidget* Tabs = W->pgcCriteria;
  // Which page a widget lies on; -1 for the rest of the window, which every page shares.
  auto PageOf = [Tabs](const QWidget* Widget) {
    for (const QWidget* P = Widget; P != nullptr; P = P->parentWidget())
      if (const int Index = Tabs->indexOf(const_cast<QWidget*>(P)); Index >= 0) return Index;
    return -1;
  };
  for (int Page = 0; Page < Tabs->count(); ++Page) {
    TLetters Letters("page " + WithoutMnemonic(Tabs->tabText(Page)).toStdString());
    for (QAction* M : W->menuBar()->actions()) Letters.Add(M->text(), true);
    for (int T = 0; T < Tabs->count(); ++T) Letters.Add(Tabs->tabText(T), true);
    for (const QWidget* Widget : W->findChildren<QWidget*>()) {
      const int On = PageOf(Widget);
      if (On != -1 && On != Page) continue;
      if (Widget->window() != W.get()) continue;  // the menus' popups
      // On the General page every check box, radio button and field label has one.
      const bool Needed = On == 0 && (qobject_cast<const QCheckBox*>(Widget) != nullptr ||
                                      qobject_cast<const QRadioButton*>(Widget) != nullptr ||
                                      qobject_cast<const QLabel*>(Widget) != nullptr);
      const QString Caption = CaptionOf(Widget);
      if (!Caption.isEmpty()) Letters.Add(Caption, Needed);
    }
  }
  for (QAction* M : W->menuBar()->actions()) ExpectMenuLetters(M->menu(), M->text().toStdString());
  ExpectMenuLetters(W->popMenu, "popMenu");
}

// The letters act at the first press, also where the menu bar's Search menu had taken Alt+S.
TEST_F(TWindowKeysTest, AnAltLetterActsAtTheFirstPress) {
  const struct {
    Qt::Key Key;
    const char* Control;  // a check box or radio button that the letter checks
  } Cases[] = {{Qt::Key_S, "chkRecursive"},     {Qt::Key_R, "chkWholeWords"},
               {Qt::Key_A, "chkCaseSensitive"}, {Qt::Key_L, "rdWordsAll"},
               {Qt::Key_X, "rdExact"},          {Qt::Key_Y, "rdWordsAny"}};
  W->rdExact->setChecked(true);  // so that Match any changes too
  for (const auto& C : Cases) {
    auto* Button = W->findChild<QAbstractButton*>(QString::fromLatin1(C.Control));
    ASSERT_NE(Button, nullptr) << C.Control;
    const bool Before = Button->isChecked();
    W->cboFilemask->setFocus();
    QTest::keyClick(Focused(), C.Key, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return Button->isChecked() != Before; }, 5000)) << C.Control;
    EXPECT_EQ(Focused(), Button) << C.Control;
  }
  // A tab's letter shows its page.
  QTest::keyClick(Focused(), Qt::Key_O, Qt::AltModifier);
  EXPECT_EQ(W->pgcCriteria->currentIndex(), 1);
  QTest::keyClick(Focused(), Qt::Key_G, Qt::AltModifier);
  EXPECT_EQ(W->pgcCriteria->currentIndex(), 0);
}

// Tab leaves the list without touching its selection; the arrows move in it.
TEST_F(TWindowKeysTest, TabLeavesTheListAndTheArrowsMoveInIt) {
  AddRows(3);
  QTableView* List = W->lvwResults;
  List->setFocus();
  List->setCurrentIndex(W->Results()->index(0, 0));
  QTest::keyClick(List, Qt::Key_Down);
  ASSERT_EQ(List->currentIndex().row(), 1);
  QTest::keyClick(List, Qt::Key_Tab);
  EXPECT_NE(Focused(), List);
  EXPECT_EQ(List->currentIndex().row(), 1);
  EXPECT_EQ(List->selectionModel()->selectedRows().size(), 1);
  EXPECT_TRUE(List->selectionModel()->isRowSelected(1, QModelIndex()));
  // And Shift+Tab back into it and out again the other way.
  List->setFocus();
  QTest::keyClick(List, Qt::Key_Backtab);
  EXPECT_NE(Focused(), List);
  EXPECT_EQ(List->currentIndex().row(), 1);
}

// The folder chooser is a stop of its own between the folder and Search subfolders.
TEST_F(TWindowKeysTest, TabReachesTheFolderButton) {
  auto* Button = W->findChild<QToolButton*>(QStringLiteral("btnBrowseDirectory"));
  ASSERT_NE(Button, nullptr);
  EXPECT_FALSE(Button->accessibleName().isEmpty());
  W->edDirectories->setFocus();
  QTest::keyClick(Focused(), Qt::Key_Tab);
  EXPECT_EQ(Focused(), Button);
  QTest::keyClick(Focused(), Qt::Key_Tab);
  EXPECT_EQ(Focused(), W->chkRecursive);
  QTest::keyClick(Focused(), Qt::Key_Backtab);
  EXPECT_EQ(Focused(), Button);
  // It stands inside the field, at its right end, and typed text stays clear of it.
  EXPECT_EQ(Button->parentWidget(), W->edDirectories);
  EXPECT_LE(Button->geometry().right(), W->edDirectories->width());
  EXPECT_GT(Button->geometry().left(), W->edDirectories->width() / 2);
  EXPECT_GE(W->edDirectories->textMargins().right(), Button->width());
}

// Quit closes the window as its close button does: the settings are written.
TEST_F(TWindowKeysTest, CtrlQQuitsThroughTheFileMenu) {
  QMenu* File = W->findChild<QMenu*>(QStringLiteral("mnuFile"));
  ASSERT_NE(File, nullptr);
  ASSERT_NE(W->actFileQuit, nullptr);
  EXPECT_EQ(File->actions().last(), W->actFileQuit);
  EXPECT_EQ(WithoutMnemonic(W->actFileQuit->text()), "Quit");
  EXPECT_EQ(W->actFileQuit->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
  W->cboFilemask->setFocus();
  QTest::keyClick(Focused(), Qt::Key_Q, Qt::ControlModifier);
  EXPECT_FALSE(W->isVisible());
  EXPECT_TRUE(std::filesystem::exists(FFile));
}

// The seed's keys stay; Escape stops a running search as well.
TEST_F(TWindowKeysTest, EscapeStopsARunningSearchBesideTheSeedsKeys) {
  EXPECT_EQ(W->actSearchStart->shortcut(), QKeySequence("Ctrl+Alt+S"));
  EXPECT_EQ(W->actSearchStop->shortcuts(),
            (QList<QKeySequence>{QKeySequence("Ctrl+Alt+T"), QKeySequence(Qt::Key_Escape)}));
  EXPECT_EQ(W->actSearchOpenSelectedFolder->shortcut(), QKeySequence("Ctrl+Alt+E"));
  EXPECT_EQ(W->mnuSearchPause->shortcut(), QKeySequence("Ctrl+Alt+P"));

  const std::string Tree = FDir + "tree/";
  std::filesystem::create_directories(Tree);
  for (int I = 0; I < 300; ++I) std::ofstream(Tree + "f" + std::to_string(I)) << "x";
  W->edDirectories->setText(QString::fromStdString(Tree));
  W->cboFilemask->setEditText(QStringLiteral("*.*"));
  W->UpdateActions();
  W->actSearchStart->trigger();
  ASSERT_EQ(W->SearchState(), ssSearching);
  W->UpdateActions();
  W->cboKeyWords->setFocus();
  QTest::keyClick(Focused(), Qt::Key_Escape);
  EXPECT_EQ(W->SearchState(), ssIdle);
  EXPECT_TRUE(W->SearchThread()->Terminated());
  ASSERT_TRUE(QTest::qWaitFor([&] { return W->SearchThread()->Finished(); }, 60000));
}

}  // namespace
}  // namespace mirsek
