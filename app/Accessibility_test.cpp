// The window as assistive technology sees it: every control it can reach has a name, fields
// are named by their labels and not by what is typed in them; the list shows its sort column
// and lines up its sizes.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <memory>
#include <set>

#include "app/ResultModel.h"
#include "app/SettingsFixture_test.h"
#include "app/formMain.h"

namespace mirsek {
namespace {

// Each test gets a new main window, shown and exposed, because widgets of a hidden window count as
// invisible in the accessible tree and the focus test needs a window that can be active.
class TAccessibilityTest : public TSettingsFolderTest {
 protected:
  void SetUp() override {
    TSettingsFolderTest::SetUp();
    W = std::make_unique<TfrmMain>();
    W->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(W.get()));
  }
  void TearDown() override {
    // The window goes before the base cleans up, the reverse of SetUp, so it exists only while the
    // base's set-up is in force.
    W.reset();
    TSettingsFolderTest::TearDown();
  }
  // Records a failure for an unknown name but still returns null, since gtest's ASSERT macros
  // cannot be used in a function that returns a value; callers must check the result before using
  // it.
  QAccessibleInterface* Of(const char* Name) {
    QWidget* Widget = W->findChild<QWidget*>(QString::fromLatin1(Name));
    EXPECT_NE(Widget, nullptr) << Name;
    return Widget != nullptr ? QAccessible::queryAccessibleInterface(Widget) : nullptr;
  }
  std::unique_ptr<TfrmMain> W;
};

// The roles a user acts on or reads; each must be named.
const std::set<QAccessible::Role> NamedRoles = {
    QAccessible::EditableText, QAccessible::ComboBox,   QAccessible::CheckBox,
    QAccessible::RadioButton,  QAccessible::PushButton, QAccessible::Button,
    QAccessible::Table,        QAccessible::Tree,       QAccessible::List,
    QAccessible::PageTab,      QAccessible::MenuItem,   QAccessible::ButtonMenu,
    QAccessible::SpinBox,      QAccessible::ToolBar,    QAccessible::StatusBar,
    QAccessible::Animation,    QAccessible::StaticText, QAccessible::Grouping,
};

// Walks the tree depth first and appends an entry for each visible element of a NamedRoles role
// whose name is empty. An invisible one is not reported, yet its children are still visited. The
// limit stops the walk more than 12 levels below the start.
void CollectUnnamed(QAccessibleInterface* I, QStringList& Unnamed, int Depth = 0) {
  if (I == nullptr || Depth > 12) return;
  const bool Shown = !I->state().invisible;
  if (Shown && NamedRoles.count(I->role()) != 0 && I->text(QAccessible::Name).isEmpty()) {
    QObject* O = I->object();
    // The role is printed in hexadecimal, the way Qt's header lists the roles.
    Unnamed << QStringLiteral("%1 (role %2)")
                   .arg(O != nullptr ? O->objectName() + "/" + O->metaObject()->className()
                                     : QStringLiteral("?"))
                   .arg(static_cast<int>(I->role()), 0, 16);
  }
  // Rows and cells of the lists are named by their texts; their headers and frames suffice.
  if (I->role() == QAccessible::Table || I->role() == QAccessible::Tree) return;
  for (int K = 0; K < I->childCount(); ++K) CollectUnnamed(I->child(K), Unnamed, Depth + 1);
}

TEST_F(TAccessibilityTest, EveryControlHasAName) {
  QStringList Unnamed;
  CollectUnnamed(QAccessible::queryAccessibleInterface(W.get()), Unnamed);
  // The conditions tab too.
  auto* Tabs = W->findChild<QTabWidget*>(QStringLiteral("pgcCriteria"));
  ASSERT_NE(Tabs, nullptr);
  // Controls on a page that is not current are invisible, so the first walk did not report them;
  // the page has to come forward before the second walk. Both walks append to the same list, so
  // one failure message shows the gaps of both.
  Tabs->setCurrentIndex(1);
  QApplication::processEvents();
  CollectUnnamed(QAccessible::queryAccessibleInterface(Tabs->currentWidget()), Unnamed);
  EXPECT_TRUE(Unnamed.isEmpty()) << Unnamed.join(QStringLiteral(", ")).toStdString();
}

TEST_F(TAccessibilityTest, FieldsAreNamedByTheirLabelsNotTheirContent) {
  // Text goes into the fields before any name is read, so a name taken from the content, such as
  // "*.cpp" instead of "Filemask:", makes the comparison below fail.
  W->findChild<QComboBox*>(QStringLiteral("cboFilemask"))->setEditText(QStringLiteral("*.cpp"));
  W->findChild<QLineEdit*>(QStringLiteral("edDirectories"))->setText(QStringLiteral("/tmp"));
  W->findChild<QComboBox*>(QStringLiteral("cboKeyWords"))->setEditText(QStringLiteral("needle"));
  const struct {
    const char* Control;
    const char* Name;
  } Cases[] = {{"cboFilemask", "Filemask:"},
               {"edDirectories", "Folders:"},
               {"cboKeyWords", "Words:"},
               {"lvwResults", "Search results"},
               {"grdConditions", "File conditions"},
               {"sbInfoBarPanel0", "Entries examined"},
               {"sbInfoBarPanel3", "Progress"}};
  for (const auto& C : Cases) {
    QAccessibleInterface* I = Of(C.Control);
    ASSERT_NE(I, nullptr) << C.Control;
    EXPECT_EQ(I->text(QAccessible::Name).toStdString(), C.Name) << C.Control;
  }
  // The editable boxes' own fields, which take the focus, say the same.
  for (const char* Box : {"cboFilemask", "cboKeyWords"}) {
    QLineEdit* Field = W->findChild<QComboBox*>(QString::fromLatin1(Box))->lineEdit();
    // Compared with the box's own accessibleName, because a screen reader meets the field and not
    // the box when the focus moves in.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(Field)->text(QAccessible::Name).toStdString(),
              W->findChild<QComboBox*>(QString::fromLatin1(Box))->accessibleName().toStdString());
  }
}

TEST_F(TAccessibilityTest, ListsHaveTheirRolesAndControlsADescription) {
  QAccessibleInterface* List = Of("lvwResults");
  ASSERT_NE(List, nullptr);
  // Either role passes here, and CollectUnnamed stops at both.
  EXPECT_TRUE(List->role() == QAccessible::Tree || List->role() == QAccessible::Table);
  QAccessibleInterface* Grid = Of("grdConditions");
  ASSERT_NE(Grid, nullptr);
  EXPECT_EQ(Grid->role(), QAccessible::Table);
  for (const char* C : {"cboFilemask", "edDirectories", "chkRecursive", "cboKeyWords",
                        "chkWholeWords", "chkCaseSensitive", "rdWordsAny", "rdWordsAll", "rdExact",
                        "lvwResults", "grdConditions", "btnAddRow"}) {
    QAccessibleInterface* I = Of(C);
    ASSERT_NE(I, nullptr) << C;
    EXPECT_FALSE(I->text(QAccessible::Description).isEmpty()) << C;
  }
}

TEST_F(TAccessibilityTest, TheSortColumnShowsItsDirectionAndSizesLineUpRight) {
  // The size stands after the name and the folder, which makes it column 2 in the checks below.
  for (const char* Size : {"9", "100", "10"})
    W->AddResultRow(TResultRow{"f", {"/x/", Size, "2024-01-02", "2024-01-02", "2024-01-02"}});
  W->DrainResults(true);
  QHeaderView* Header = W->lvwResults->horizontalHeader();
  EXPECT_FALSE(Header->isSortIndicatorShown()) << "the rows stand in the order found";
  W->lvwResultsColumnClick(2);
  EXPECT_TRUE(Header->isSortIndicatorShown());
  EXPECT_EQ(Header->sortIndicatorSection(), 2);
  EXPECT_EQ(Header->sortIndicatorOrder(),
            W->SortAscending() ? Qt::AscendingOrder : Qt::DescendingOrder);
  // The first direction is remembered rather than assumed, so the test holds whichever way a first
  // click sorts.
  const Qt::SortOrder First = Header->sortIndicatorOrder();
  W->lvwResultsColumnClick(2);
  EXPECT_NE(Header->sortIndicatorOrder(), First) << "a second click turns the direction";
  W->lvwResultsColumnClick(0);
  EXPECT_EQ(Header->sortIndicatorSection(), 0);

  // The sizes, and their column's caption, right-aligned; the texts left.
  const TResultModel* M = W->Results();
  const auto Align = [](const QVariant& V) {
    // Drops the vertical part, so AlignRight | AlignVCenter compares equal to AlignRight.
    return V.value<Qt::Alignment>() & Qt::AlignHorizontal_Mask;
  };
  EXPECT_EQ(Align(M->data(M->index(0, 2), Qt::TextAlignmentRole)), Qt::AlignRight);
  EXPECT_EQ(Align(M->headerData(2, Qt::Horizontal, Qt::TextAlignmentRole)), Qt::AlignRight);
  EXPECT_NE(Align(M->data(M->index(0, 0), Qt::TextAlignmentRole)), Qt::AlignRight);
  EXPECT_NE(Align(M->data(M->index(0, 1), Qt::TextAlignmentRole)), Qt::AlignRight);
}

TEST_F(TAccessibilityTest, TabReachesEveryControlOfTheSearch) {
  W->activateWindow();
  // Key focus exists only in an active window; without the wait focusWidget could be null in the
  // loop.
  ASSERT_TRUE(QTest::qWaitForWindowActive(W.get()));
  W->findChild<QComboBox*>(QStringLiteral("cboFilemask"))->setFocus();
  std::set<QString> Reached;
  // Tab wraps round at the end of the chain, so surplus presses only meet names the set already
  // holds.
  for (int K = 0; K < 60; ++K) {
    QWidget* F = QApplication::focusWidget();
    ASSERT_NE(F, nullptr);
    // An editable box's field stands for its box, the tab bar for its page control.
    for (QWidget* P = F; P != nullptr && P != W.get(); P = P->parentWidget()) {
      // Qt's inner widgets have no name or one with the qt_ prefix, so the climb goes on to the
      // first parent with a name of its own: from the tab bar, qt_tabwidget_tabbar, to
      // pgcCriteria.
      if (!P->objectName().isEmpty() && !P->objectName().startsWith(QLatin1String("qt_"))) {
        Reached.insert(P->objectName());
        break;
      }
    }
    // The key goes to the widget that has the focus in this round, and the next round asks again
    // where it went.
    QTest::keyClick(F, Qt::Key_Tab);
  }
  for (const char* C :
       {"cboFilemask", "edDirectories", "chkRecursive", "cboKeyWords", "chkWholeWords",
        "chkCaseSensitive", "rdWordsAny", "pgcCriteria", "lvwResults"})
    EXPECT_EQ(Reached.count(QString::fromLatin1(C)), 1u) << C;
}

}  // namespace
}  // namespace mirsek
