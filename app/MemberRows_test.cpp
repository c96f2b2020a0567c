// Rows of archives' members in the window: the commands that read act on the archive, those
// that would change or hand over a file are disabled (greyed, never failing), the row's menu
// says so, and the row's path keeps its "//" wherever it is given out.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDrag>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTest>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/FiltersPage.h"
#include "app/PreviewPane.h"
#include "app/ResultDrag.h"
#include "app/ResultModel.h"
#include "app/SettingsFixture_test.h"
#include "app/formMain.h"
#include "platform/CommandObject.h"
#include "platform/Menu.h"
#include "shell/ErrorBox.h"
#include "tests/support/TestTempDir.h"

namespace mirsek {
namespace {

using testing::ReadFile;
using testing::WriteFile;

// Drives the main window over three made-up rows through its actions, menu, mouse and keys, then
// compares what reached the recording hooks. The fixture swaps the shell requests, the error box
// and the menu presenter before a window opens, so no program starts and no menu waits for a user,
// and puts them back afterwards. Calls gathers requests in order, and whole vectors are compared,
// so an extra or reordered request fails a test. The last test replaces the made-up rows with
// those of a real search. A row's path is folder plus caption, hence the "/" that ends each
// folder.
TResultRow Row(const std::string& Folder, const std::string& Caption, const char* Size) {
  TResultRow R;
  R.Caption = Caption;
  R.SubItems = {Folder, Size, "01/02/2026 10:00:00", "01/02/2026 10:00:00", "01/02/2026 10:00:00"};
  return R;
}

// A menu entry copied out while the presenter runs, so that a test can check it after the menu has
// returned.
struct TShownItem {
  std::string Text;
  bool Enabled;
  bool Default;
};

class TMemberRowsTest : public TSettingsFolderTest {
 protected:
  void SetUp() override {
    TSettingsFolderTest::SetUp();
    *CommandObject = TCommandObject();
    SetErrorBoxHook([this](const std::string& M) { Errors.push_back(M); });
    // Makes a hook that notes its kind and path, as "open " and the path. Kind is kept as a bare
    // pointer, which holds because the callers pass string literals.
    auto Record = [this](const char* Kind) {
      return [this, Kind](QWidget*, const std::string& Path) {
        Calls.push_back(std::string(Kind) + " " + Path);
        return true;
      };
    };
    // The hooks are filled by position: swapping two names here would record requests under the
    // wrong kind.
    ShellRequestHooks() = {Record("open"), Record("openwith"), Record("folder"),
                           Record("properties"), Record("show")};
    Archive = FDir + "src/linux.tar.xz";
    // Plain text, not a real tarball: the commands need the archive's path, not its contents. Its
    // 23 bytes are the size given to the archive's row in Open(), as the 7 bytes of plain.c are
    // for that row.
    WriteFile(Archive, "not read by these tests");
    WriteFile(FDir + "src/plain.c", "int x;\n");
    Member = Archive + "//linux/kernel/sched.c";
    Previous = SetMenuPresenter([this](HMENU Menu, UINT, int, int, HWND) -> UINT {
      // Shown holds the latest menu alone.
      Shown.clear();
      for (const TMenuItemView& I : GetMenuItems(Menu)) {
        // Separators are left out, so Shown[0] is the first real entry.
        if (I.IsSeparator()) continue;
        Shown.push_back({I.Text, I.IsEnabled(), I.IsDefault()});
        // A submenu's entries come right after their parent with "> " in front, one level deep.
        if (I.SubMenu != nullptr)
          for (const TMenuItemView& S : GetMenuItems(I.SubMenu))
            Shown.push_back({"> " + S.Text, S.IsEnabled(), false});
      }
      // The answer stands for the user's pick; 0 means the menu was dismissed.
      return Choose(Menu);
    });
  }
  void TearDown() override {
    // The presenter and the hooks capture this fixture, so they must be gone before it is
    // destroyed. A test's window is a local of the test body and has already been closed by now.
    SetMenuPresenter(Previous);
    SetErrorBoxHook(nullptr);
    ResetShellRequestHooks();
    *CommandObject = TCommandObject();
    TSettingsFolderTest::TearDown();
  }

  // The window with three rows: the member, the archive itself, a plain file.
  std::unique_ptr<TfrmMain> Open() {
    auto W = std::make_unique<TfrmMain>();
    W->show();
    // The tests take positions from visualRect and send events there, which needs a window that is
    // really laid out.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(W.get()));
    W->Results()->Append(Row(Archive + "//linux/kernel/", "sched.c", "4321"));
    W->Results()->Append(Row(FDir + "src/", "linux.tar.xz", "23"));
    W->Results()->Append(Row(FDir + "src/", "plain.c", "7"));
    return W;
  }
  static void Select(TfrmMain& W, int R) {
    W.lvwResults->setCurrentIndex(W.Results()->index(R, 0));
    // Refreshed by hand, so that the checks don't depend on when the window would do it itself.
    W.UpdateActions();
  }
  // The identifier of the entry shown as Text, in the menu or its submenus.
  static UINT IdOf(HMENU Menu, const std::string& Text) {
    // Searches depth first and gives 0 when nothing matches, which the presenter's caller takes as
    // a dismissal. Text must therefore match the menu's exactly, "&" included.
    for (const TMenuItemView& I : GetMenuItems(Menu)) {
      if (I.Text == Text) return I.Id;
      if (I.SubMenu != nullptr)
        if (const UINT Sub = IdOf(I.SubMenu, Text)) return Sub;
    }
    return 0;
  }
  // Right-clicks the row and picks Entry (none: dismisses the menu).
  void MenuOn(TfrmMain& W, int R, const std::string& Entry = {}) {
    // Entry is captured by value because Choose outlives this call.
    Choose = [Entry](HMENU Menu) { return Entry.empty() ? 0u : IdOf(Menu, Entry); };
    const QPoint At = W.lvwResults->visualRect(W.Results()->index(R, 0)).center();
    W.lvwResultsMouseDown(Qt::RightButton, At);
  }

  std::string Archive, Member;
  std::vector<std::string> Errors;
  std::vector<std::string> Calls;
  std::vector<TShownItem> Shown;
  std::function<UINT(HMENU)> Choose = [](HMENU) { return 0u; };
  TMenuPresenter Previous;
};

TEST_F(TMemberRowsTest, TheWindowsCommandsActOnTheArchiveOrAreDisabled) {
  auto W = Open();
  // The remaining checks rest on folder and caption joining into this path, so a mismatch ends the
  // test here.
  ASSERT_EQ(W->Results()->Path(0), Member);
  struct TWant {
    int Row;
    bool Properties, Copy;
  };
  for (const TWant& C : {TWant{0, false, false}, TWant{1, true, true}, TWant{2, true, true}}) {
    Select(*W, C.Row);
    SCOPED_TRACE(W->Results()->Path(C.Row));
    EXPECT_TRUE(W->actSearchOpenFileSelected->isEnabled());
    EXPECT_TRUE(W->actSearchOpenFileWith->isEnabled());
    EXPECT_TRUE(W->actSearchOpenSelectedFolder->isEnabled());
    EXPECT_EQ(W->actSearchFileproperties->isEnabled(), C.Properties);
    EXPECT_EQ(W->actEditCopy->isEnabled(), C.Copy);
  }

  Select(*W, 0);
  W->actSearchOpenFileSelected->trigger();
  W->actSearchOpenFileWith->trigger();
  W->actSearchOpenSelectedFolder->trigger();
  // Disabled, they do nothing even when asked straight.
  W->actSearchFilepropertiesExecute();
  // The handlers are called directly because trigger() on a disabled action does nothing and would
  // never reach them.
  W->actEditCopyExecute();
  // Enter and a double click open, as for a file.
  QKeyEvent Enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QCoreApplication::sendEvent(W->lvwResults, &Enter);
  // The fourth request comes from the Return key. Properties and Copy left no trace, and the
  // member's folder command became "show" on the archive, since that folder is not on disk.
  EXPECT_EQ(Calls, (std::vector<std::string>{"open " + Archive, "openwith " + Archive,
                                             "show " + Archive, "open " + Archive}));
  EXPECT_TRUE(Errors.empty());

  // The archive's own row is a file like any.
  Calls.clear();
  Select(*W, 1);
  W->actSearchOpenFileSelected->trigger();
  W->actSearchOpenSelectedFolder->trigger();
  W->actSearchFileproperties->trigger();
  // Here the same folder command gives "folder" with the row's real folder.
  EXPECT_EQ(Calls, (std::vector<std::string>{"open " + Archive, "folder " + FDir + "src/",
                                             "properties " + Archive}));
}

TEST_F(TMemberRowsTest, TheMembersMenuGreysWhatWouldChangeOrHandOverAFile) {
  auto W = Open();
  MenuOn(*W, 0);
  const std::vector<std::pair<std::string, bool>> Want = {
      {"&Open", true},           {"Open &With", true},  {"> Other &Application...", true},
      {"Cu&t", false},           {"&Copy", false},      {"Copy &Location", true},
      {"Mo&ve to Trash", false}, {"Rena&me...", false}, {"Open Containing &Folder", true},
      {"P&roperties", false}};
  // Stops at a wrong count, since the loop indexes Shown by Want's positions.
  ASSERT_EQ(Shown.size(), Want.size());
  for (std::size_t I = 0; I < Want.size(); ++I) {
    EXPECT_EQ(Shown[I].Text, Want[I].first);
    EXPECT_EQ(Shown[I].Enabled, Want[I].second) << Want[I].first;
  }
  EXPECT_TRUE(Shown[0].Default);
  EXPECT_TRUE(Calls.empty()) << "dismissed: nothing done";

  MenuOn(*W, 0, "&Open");
  MenuOn(*W, 0, "Other &Application...");
  MenuOn(*W, 0, "Open Containing &Folder");
  EXPECT_EQ(Calls, (std::vector<std::string>{"open " + Archive, "openwith " + Archive,
                                             "show " + Archive}));

  // Copy Location gives the row's path as the list shows it.
  QGuiApplication::clipboard()->clear();
  MenuOn(*W, 0, "Copy &Location");
  // The clipboard was cleared first, so text left from before can't pass for the copied path.
  EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), Member);

  // The greyed entries are never carried out, even if a presenter answered one.
  for (const char* Entry : {"Mo&ve to Trash", "Rena&me...", "Cu&t", "P&roperties"}) {
    MenuOn(*W, 0, Entry);
    EXPECT_EQ(W->Results()->Count(), 3) << Entry;
    EXPECT_EQ(W->Results()->RenameRow(), -1) << Entry;
  }
  // Still there with its old text: neither moved to the trash nor renamed.
  EXPECT_EQ(ReadFile(Archive), "not read by these tests");
  // Still the three requests from above: copying the location and the greyed entries added none.
  EXPECT_EQ(Calls.size(), 3u);
  EXPECT_TRUE(Errors.empty());
}

TEST_F(TMemberRowsTest, AMemberRowStartsNoDragAndSaveSearchKeepsItsPath) {
  auto W = Open();
  auto* Drag = W->lvwResults->viewport()->findChild<TResultDrag*>();
  ASSERT_NE(Drag, nullptr);
  std::vector<QByteArray> Dragged;
  // Stands in for the real drag, which would wait for a drop. The data is copied out because the
  // QDrag is not kept.
  Drag->SetExec([&](QDrag& D, Qt::DropActions, Qt::DropAction) {
    Dragged.push_back(D.mimeData()->data("text/plain"));
    return Qt::CopyAction;
  });
  QWidget* Port = W->lvwResults->viewport();
  for (int R : {0, 2}) {
    const QPoint At = W->lvwResults->visualRect(W->Results()->index(R, 0)).center();
    // 40 pixels is well past Qt's default drag distance of 10, so the move counts as a drag.
    const QPoint Far = At + QPoint(40, 0);
    QMouseEvent Press(QEvent::MouseButtonPress, At, Port->mapToGlobal(At), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    // A move has no button of its own; the held left button goes in the second button argument.
    QMouseEvent Move(QEvent::MouseMove, Far, Port->mapToGlobal(Far), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(Port, &Press);
    QCoreApplication::sendEvent(Port, &Move);
  }
  // Two rows were pulled but one drag is expected: row 0, the member, gives none.
  EXPECT_EQ(Dragged, std::vector<QByteArray>{QByteArray::fromStdString(FDir + "src/plain.c")});

  const std::string Out = FDir + "out.tsv";
  // Answers in place of the file dialog.
  W->ChooseExportFile = [&](TfrmMain&, TExportFormat& Format) {
    Format = efTabs;
    return Out;
  };
  W->UpdateActions();
  W->actFileSaveSearch->trigger();
  const std::string Text = ReadFile(Out);
  // The saved line holds caption, folder, full path and size between tabs; the "//" must survive
  // in both the folder and the path.
  EXPECT_NE(Text.find("sched.c\t" + Archive + "//linux/kernel/\t" + Member + "\t4321"),
            std::string::npos)
      << Text;
}

// Runs the event loop in 5 ms steps so that queued results can arrive. Cond is tested before the
// deadline, so a condition already met succeeds even with no time left.
bool WaitUntil(const std::function<bool()>& Cond, int TimeoutMs = 60000) {
  QDeadlineTimer Deadline(TimeoutMs);
  while (!Cond()) {
    if (Deadline.hasExpired()) return false;
    QTest::qWait(5);
  }
  return true;
}

// A real search with the readers on: a member of a tarball and a compressed log are rows, and the
// preview shows the lines of their text, as for a file.
TEST_F(TMemberRowsTest, ASearchInsideArchivesListsMembersAndThePreviewShowsTheirLines) {
  const std::string Tree = FDir + "tree/";
  WriteFile(Tree + "linux/kernel/sched.c", "int a;\nstatic int sched_cat;\n");
  // Contains the word but fits neither mask, so it must not become a row.
  WriteFile(Tree + "linux/README", "no cat here, not a .c file\n");
  WriteFile(Tree + "app.log", "start\nthe cat came back\nend\n");
  // The originals are removed, by rm and by gzip itself, so the hits can come only from the
  // compressed copies. A tool that fails breaks the chain and ends the test.
  ASSERT_EQ(std::system(("cd '" + Tree + "' && tar cJf linux.tar.xz linux && rm -r linux && " +
                         "gzip app.log")
                            .c_str()),
            0);
  auto W = Open();
  W->Results()->Clear();
  W->edDirectories->setText(QString::fromStdString(Tree));
  W->cboFilemask->setEditText(QStringLiteral("*.c"));
  // "*.log" has to find app.log.gz, so the mask is expected to match the name without its ".gz".
  W->FiltersPage->cboAlsoMasks->setEditText(QStringLiteral("*.log"));
  W->cboKeyWords->setEditText(QStringLiteral("cat"));
  W->FiltersPage->chkArchives->setChecked(true);
  // A start action left disabled would ignore the trigger.
  W->UpdateActions();
  W->actSearchStart->trigger();
  ASSERT_TRUE(WaitUntil([&] { return W->SearchState() == ssIdle; }));
  std::vector<std::string> Paths;
  for (int R = 0; R < W->Results()->Count(); ++R) Paths.push_back(W->Results()->Path(R));
  // Sorted because the order in which rows are found is not part of the check.
  std::sort(Paths.begin(), Paths.end());
  ASSERT_EQ(Paths, (std::vector<std::string>{Tree + "app.log.gz",
                                             Tree + "linux.tar.xz//linux/kernel/sched.c"}));

  W->actViewPreview->trigger();
  for (int R = 0; R < W->Results()->Count(); ++R) {
    const std::string Path = W->Results()->Path(R);
    SCOPED_TRACE(Path);
    W->lvwResults->setCurrentIndex(W->Results()->index(R, 0));
    // Waits for this row's own request as well as for an idle pane; otherwise the preview of the
    // row before could be checked by mistake.
    ASSERT_TRUE(WaitUntil([&] {
      return !W->pnlPreview->Busy() && W->pnlPreview->ShownRequest() &&
             W->pnlPreview->ShownRequest()->Path == Path;
    }));
    EXPECT_TRUE(W->pnlPreview->ShownRequest()->Readers.Archives);
    const TPreview& P = W->pnlPreview->Shown();
    EXPECT_EQ(P.Notice, QString());
    ASSERT_EQ(P.Lines.size(), 1u);
    if (Path.ends_with(".gz")) {
      // The line's number, two spaces and its text: "cat" is on the second of the log's three
      // lines.
      EXPECT_EQ(W->pnlPreview->ShownText(), "2  the cat came back");
    } else {
      EXPECT_EQ(W->pnlPreview->ShownText(), "2  static int sched_cat;");
      EXPECT_FALSE(W->actSearchFileproperties->isEnabled());
    }
  }
  EXPECT_TRUE(Errors.empty());
}

}  // namespace
}  // namespace mirsek
