// The window's preview pane, Save Search, Edit > Copy and dragging rows out, used as a user
// would: through the menus, the list's selection and the keys.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDrag>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

#include "app/Accessibility.h"
#include "app/PreviewPane.h"
#include "app/ResultDrag.h"
#include "app/ResultModel.h"
#include "app/SettingsFixture_test.h"
#include "app/formMain.h"
#include "shell/FileInfo.h"
#include "tests/support/TestTempDir.h"

namespace mirsek {
namespace {

using mirsek::testing::ReadFile;
using mirsek::testing::TTempDir;

bool WaitUntil(const std::function<bool()>& Cond, int TimeoutMs = 30000) {
  QDeadlineTimer Deadline(TimeoutMs);
  while (!Cond()) {
    if (Deadline.hasExpired()) return false;
    QTest::qWait(5);
  }
  return true;
}

// The base fixture supplies the settings folder, with its path in FDir and the main settings file
// in FFile; Files is a separate folder for the files searched.
class TWindowExtrasTest : public TSettingsFolderTest {
 protected:
  void SetUp() override {
    TSettingsFolderTest::SetUp();
    FormatSettings() = CFormatSettings();
    // The hook captures this fixture, so TearDown has to take it out before the fixture is gone.
    SetErrorBoxHook([this](const std::string& Message) { Errors.push_back(Message); });
    Files.Write("a.txt", "first line\nsay hello there\n");
    // CRLF line ends, and two hits on the third line, one of them with a capital. With c.txt
    // holding no "hello", a search for it lists two rows.
    Files.Write("b.txt", "hello\r\nnothing\r\nHello again, hello\r\n");
    Files.Write("c.txt", "no word here\n");
  }
  void TearDown() override {
    SetErrorBoxHook(nullptr);
    TSettingsFolderTest::TearDown();
  }

  std::unique_ptr<TfrmMain> Open() {
    auto W = std::make_unique<TfrmMain>();
    W->show();
    // EXPECT and not ASSERT, because a fatal assertion can't return from a function that has a
    // result.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(W.get()));
    return W;
  }

  // A search for "hello" in the test's files, rows sorted by name.
  void Search(TfrmMain& W, const char* Words = "hello") {
    W.edDirectories->setText(QString::fromStdString(Files.Path()));
    W.cboFilemask->setEditText(QStringLiteral("*.txt"));
    W.cboKeyWords->setEditText(QString::fromLatin1(Words));
    // Triggering a disabled action does nothing, so the update handlers run now instead of at the
    // next idle moment.
    W.UpdateActions();
    W.actSearchStart->trigger();
    // A failure here leaves only Search; the calling test goes on, which is why some tests check
    // the row count next.
    ASSERT_TRUE(WaitUntil([&] { return W.SearchState() == ssIdle; }));
    W.lvwResultsColumnClick(0);
    W.lvwResultsColumnClick(0);  // the second click sorts ascending
  }

  static void Select(TfrmMain& W, int Row) {
    // Making a cell current also selects its row, and the selectionChanged that follows calls
    // UpdatePreview before this returns.
    W.lvwResults->setCurrentIndex(W.Results()->index(Row, 0));
  }

  // Waits until the pane shows the preview of Path.
  static bool PreviewOf(TfrmMain& W, const std::string& Path) {
    // Not being busy is not enough, since the pane may still hold the file of an earlier
    // selection; the path has to match as well.
    return WaitUntil([&] {
      return !W.pnlPreview->Busy() && W.pnlPreview->ShownRequest() &&
             W.pnlPreview->ShownRequest()->Path == Path;
    });
  }

  TTempDir Files;
  std::vector<std::string> Errors;
};

TEST_F(TWindowExtrasTest, TheViewMenuStandsBetweenEditAndSearchAndF3TogglesThePane) {
  auto W = Open();
  QStringList Menus;
  for (QAction* M : W->menuBar()->actions()) Menus << M->text();
  // Each with the letter that opens it with Alt.
  EXPECT_EQ(Menus, (QStringList{"&File", "&Edit", "&View", "Sear&ch", "&Help"}));
  EXPECT_EQ(W->actViewPreview->shortcut(), QKeySequence(Qt::Key_F3));
  EXPECT_TRUE(W->actViewPreview->isCheckable());
  EXPECT_TRUE(W->pnlPreview->isHidden()) << "hidden until turned on";

  W->actViewPreview->trigger();
  EXPECT_FALSE(W->pnlPreview->isHidden());
  // value(2) gives 0 when the splitter has no third part, so a missing pane fails here instead of
  // reading out of range.
  EXPECT_GT(W->Splitter1->sizes().value(2), 0);
  EXPECT_GT(W->lvwResults->height(), 40) << "the list keeps its rows";
  W->actViewPreview->trigger();
  EXPECT_TRUE(W->pnlPreview->isHidden());

  // Cut and Paste stay without a command; Copy and Save Search have one.
  W->UpdateActions();
  QMenu* Edit = W->findChild<QMenu*>(QStringLiteral("mnuEdit"));
  ASSERT_NE(Edit, nullptr);
  for (QAction* A : Edit->actions()) {
    if (WithoutMnemonic(A->text()) == "Cut" || WithoutMnemonic(A->text()) == "Paste") {
      EXPECT_FALSE(A->isEnabled()) << A->text().toStdString();
    }
  }
  // The menu has to hold the window's own action, not the item of the same caption that it
  // replaced.
  EXPECT_TRUE(Edit->actions().contains(W->actEditCopy));
  EXPECT_EQ(W->actFileSaveSearch->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_S));
}

TEST_F(TWindowExtrasTest, ThePreviewShowsTheSelectedRowsHitsAndFollowsTheKeys) {
  auto W = Open();
  Search(*W);
  ASSERT_EQ(W->Results()->Count(), 2);
  W->actViewPreview->trigger();
  W->lvwResults->setFocus();
  Select(*W, 0);
  ASSERT_TRUE(PreviewOf(*W, Files / "a.txt"));
  const TPreview& A = W->pnlPreview->Shown();
  ASSERT_EQ(A.Lines.size(), 1u);
  EXPECT_EQ(A.Lines[0].Number, 2);
  EXPECT_EQ(A.Lines[0].Text, "say hello there");
  // A range is start and length: "say " takes 4 characters, and "hello" is 5 long.
  EXPECT_EQ(A.Lines[0].Hits, (std::vector<TPreviewRange>{{4, 5}}));
  EXPECT_EQ(W->pnlPreview->ShownText(), "2  say hello there");

  // The fields may say something else by now: the preview keeps to the listed search.
  W->cboKeyWords->setEditText(QStringLiteral("nothing"));
  W->chkCaseSensitive->setChecked(true);
  QTest::keyClick(W->lvwResults, Qt::Key_Down);
  ASSERT_TRUE(PreviewOf(*W, Files / "b.txt"));
  EXPECT_EQ(W->pnlPreview->ShownText(), "1  hello\n3  Hello again, hello");
  // In "Hello again, hello" the second hit starts at 13: 5 for the word, a space, 6 for "again,"
  // and another space.
  EXPECT_EQ(W->pnlPreview->Shown().Lines[1].Hits, (std::vector<TPreviewRange>{{0, 5}, {13, 5}}));

  // Back to a.txt first, so that the next Down is a new selection of b.txt and has it read again.
  QTest::keyClick(W->lvwResults, Qt::Key_Up);
  ASSERT_TRUE(PreviewOf(*W, Files / "a.txt"));

  // A file gone since the search says so.
  ASSERT_EQ(::unlink((Files / "b.txt").c_str()), 0);
  QTest::keyClick(W->lvwResults, Qt::Key_Down);
  ASSERT_TRUE(PreviewOf(*W, Files / "b.txt"));
  EXPECT_EQ(W->pnlPreview->ShownText(), "The file is gone: it no longer exists.");

  // No row selected: an empty pane.
  W->lvwResults->selectionModel()->clearSelection();
  // No wait is needed: clearing the selection empties the pane within the same call.
  EXPECT_FALSE(W->pnlPreview->ShownRequest().has_value());
  EXPECT_EQ(W->pnlPreview->ShownText(), "");
  EXPECT_TRUE(Errors.empty());
}

TEST_F(TWindowExtrasTest, CopyPutsTheFileOnTheClipboardAsTheItemMenusCopyDoes) {
  auto W = Open();
  Search(*W);
  W->UpdateActions();
  EXPECT_FALSE(W->actEditCopy->isEnabled()) << "nothing selected";
  Select(*W, 1);
  W->UpdateActions();
  ASSERT_TRUE(W->actEditCopy->isEnabled());
  W->actEditCopy->trigger();
  const QMimeData* Data = QGuiApplication::clipboard()->mimeData();
  ASSERT_NE(Data, nullptr);
  const std::string Path = Files / "b.txt";
  const QByteArray Uri = QByteArray::fromStdString(FileUriFromBytes(Path));
  // In text/uri-list each line ends with CRLF, the last one too.
  EXPECT_EQ(Data->data("text/uri-list"), Uri + "\r\n");
  // These formats put the verb on the first line and the files after it. The KDE one below says
  // the same with "0", meaning not cut.
  EXPECT_EQ(Data->data("x-special/gnome-copied-files"), "copy\n" + Uri);
  EXPECT_EQ(Data->data("x-special/mate-copied-files"), "copy\n" + Uri);
  EXPECT_EQ(Data->data("application/x-kde-cutselection"), "0");
  EXPECT_EQ(Data->data("text/plain"), QByteArray::fromStdString(Path));
  // Ctrl+C is the list's: in the text fields it copies their text.
  EXPECT_EQ(W->actEditCopy->shortcut(), QKeySequence(QKeySequence::Copy));
  EXPECT_EQ(W->actEditCopy->shortcutContext(), Qt::WidgetWithChildrenShortcut);
  EXPECT_TRUE(W->lvwResults->actions().contains(W->actEditCopy));
  // Held by the window as well, the shortcut would reach the text fields, which are among the
  // window's children.
  EXPECT_FALSE(W->actions().contains(W->actEditCopy));
}

TEST_F(TWindowExtrasTest, ADraggedRowCarriesItsFileAndAMoveThatTookItAwayRemovesTheRow) {
  auto W = Open();
  Search(*W);
  // The drag object is a child of the viewport, the widget that receives the list's mouse events.
  auto* Drag = W->lvwResults->viewport()->findChild<TResultDrag*>();
  ASSERT_NE(Drag, nullptr);
  const std::string Path = Files / "a.txt";
  QStringList Formats;
  QByteArray UriList;
  Qt::DropActions Offered;
  Qt::DropAction Default = Qt::IgnoreAction;
  // Stands in for the drag loop, which would otherwise wait for a real drop. It notes what was
  // offered and reports a finished move.
  Drag->SetExec([&](QDrag& D, Qt::DropActions Actions, Qt::DropAction Suggested) {
    Formats = D.mimeData()->formats();
    UriList = D.mimeData()->data("text/uri-list");
    Offered = Actions;
    Default = Suggested;
    // The file manager moves the file, in its own time after the drop has ended.
    QTimer::singleShot(300, [&] { ::rename(Path.c_str(), (Files / "moved.txt").c_str()); });
    return Qt::MoveAction;
  });
  QWidget* Port = W->lvwResults->viewport();
  const QPoint At = W->lvwResults->visualRect(W->Results()->index(0, 0)).center();
  // Far enough from the press to count as a drag and not as a click with a shaky hand.
  const QPoint Far = At + QPoint(40, 20);
  QMouseEvent Press(QEvent::MouseButtonPress, At, Port->mapToGlobal(At), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(Port, &Press);
  // Shift held as the drag starts: a move is offered too.
  QMouseEvent Move(QEvent::MouseMove, Far, Port->mapToGlobal(Far), Qt::NoButton, Qt::LeftButton,
                   Qt::ShiftModifier);
  QCoreApplication::sendEvent(Port, &Move);

  EXPECT_TRUE(Formats.contains("text/uri-list"));
  EXPECT_TRUE(Formats.contains("x-special/gnome-copied-files"));
  EXPECT_TRUE(Formats.contains("application/x-kde-cutselection"));
  EXPECT_TRUE(Formats.contains("text/plain"));
  EXPECT_EQ(UriList, QByteArray::fromStdString(FileUriFromBytes(Path)) + "\r\n");
  EXPECT_EQ(Offered, Qt::CopyAction | Qt::MoveAction);
  EXPECT_EQ(Default, Qt::MoveAction);
  EXPECT_EQ(W->Results()->Count(), 2) << "still there until the file has gone";
  // A reported move alone is no reason to drop the row. It goes once the delayed rename has taken
  // the file, so the event loop has to run here.
  ASSERT_TRUE(WaitUntil([&] { return W->Results()->Count() == 1; }));
  EXPECT_EQ(W->Results()->Path(0), Files / "b.txt");

  // Without Shift only a copy is offered (a file manager would move otherwise), and a copy
  // leaves the row.
  Drag->SetExec([&](QDrag&, Qt::DropActions Actions, Qt::DropAction Suggested) {
    Offered = Actions;
    Default = Suggested;
    return Qt::CopyAction;
  });
  QMouseEvent Plain(QEvent::MouseMove, Far, Port->mapToGlobal(Far), Qt::NoButton, Qt::LeftButton,
                    Qt::NoModifier);
  // The same press works again because the first row is now b.txt, moved up to where a.txt stood.
  // A new press is needed to begin a second drag.
  QCoreApplication::sendEvent(Port, &Press);
  QCoreApplication::sendEvent(Port, &Plain);
  EXPECT_EQ(Offered, Qt::CopyAction);
  EXPECT_EQ(Default, Qt::CopyAction);
  EXPECT_EQ(W->Results()->Count(), 1);
}

// A drop into a terminal takes the text form: a name with newlines is quoted there, and the
// URL keeps its exact bytes.
TEST(ResultDrag, TheTextOfANameWithControlCharactersIsQuoted) {
  // The caller owns the returned data, as no drag takes it over here.
  const std::unique_ptr<QMimeData> Data(DragMimeData({"/d/x\ntouch PWNED\n.txt"}));
  // The raw string holds a backslash and an n, not a line break. Each newline ends the quoted
  // part, stands alone as $'\n', and the quotes open again after it.
  EXPECT_EQ(Data->data("text/plain"), R"('/d/x'$'\n''touch PWNED'$'\n''.txt')");
  EXPECT_EQ(Data->text(), R"('/d/x'$'\n''touch PWNED'$'\n''.txt')");
  // The newline becomes %0A and the space %20, so the name stays on one line and decodes to the
  // same bytes.
  EXPECT_EQ(Data->data("text/uri-list"), "file:///d/x%0Atouch%20PWNED%0A.txt\r\n");
}

TEST_F(TWindowExtrasTest, SaveSearchWritesTheRowsInTheShownOrderAndSaysWhenItCant) {
  auto W = Open();
  Search(*W);
  W->lvwResultsColumnClick(0);  // descending: b.txt first
  const std::string Out = Files / "out.csv";
  // Takes the dialog's place; the format goes back through the reference, as AskExportFile does
  // it.
  W->ChooseExportFile = [&](TfrmMain&, TExportFormat& Format) {
    Format = efCommas;
    return Out;
  };
  W->UpdateActions();
  ASSERT_TRUE(W->actFileSaveSearch->isEnabled());
  W->actFileSaveSearch->trigger();
  const std::string Text = ReadFile(Out);
  // Only the first line is compared, up to its CRLF.
  EXPECT_EQ(Text.substr(0, Text.find("\r\n")),
            "Filename,Folder,Path,Size (bytes),Date last modified,Modified (ISO 8601),"
            "Date last accessed,Accessed (ISO 8601),Date created,Created (ISO 8601)");
  // The leading CRLF ties the name to the start of a row, so a b.txt inside a Path column can't
  // match.
  const std::size_t B = Text.find("\r\nb.txt,");
  const std::size_t A = Text.find("\r\na.txt,");
  ASSERT_NE(B, std::string::npos);
  ASSERT_NE(A, std::string::npos);
  EXPECT_LT(B, A);
  EXPECT_TRUE(Errors.empty());

  // Format is left alone here, so the commas remembered from the save before stay in force.
  W->ChooseExportFile = [](TfrmMain&, TExportFormat&) { return std::string("/dev/full"); };
  W->actFileSaveSearch->trigger();
  // One message exactly: the exception from the save ends in the error box and is not reported
  // twice.
  ASSERT_EQ(Errors.size(), 1u);
  EXPECT_EQ(Errors[0], "Unable to save the search to /dev/full: it is not a regular file.");

  // Cancelled: nothing written, nothing said.
  W->ChooseExportFile = [](TfrmMain&, TExportFormat&) { return std::string(); };
  // An empty path makes the handler return before it remembers or writes anything, so the count
  // stays at one.
  W->actFileSaveSearch->trigger();
  EXPECT_EQ(Errors.size(), 1u);
}

TEST_F(TWindowExtrasTest, TheAdditionsKeepTheirSettingsInAFileOfTheirOwn) {
  {
    // The block destroys the first window before the files are read and the second one opens.
    auto W = Open();
    W->actViewPreview->trigger();
    W->ChooseExportFile = [&](TfrmMain&, TExportFormat& Format) {
      Format = efCommas;
      return Files / "x.csv";
    };
    Search(*W);
    W->UpdateActions();
    W->actFileSaveSearch->trigger();
    EXPECT_TRUE(W->close());
  }
  const std::string Extras = ReadFile(FDir + "mirsek-extras.ini");
  // The height depends on the layout and the style, so only its key is checked.
  EXPECT_NE(Extras.find("[Preview]\nShown=1\nHeight="), std::string::npos) << Extras;
  // Files.Path() ends with a slash, which the stored folder lacks, so the last character is cut
  // off.
  EXPECT_NE(Extras.find("[Export]\nFolder=" + Files.Path().substr(0, Files.Path().size() - 1) +
                        "\nFormat=csv\n"),
            std::string::npos)
      << Extras;
  const std::string Settings = ReadFile(FFile);
  // Neither section may turn up in the main settings file, which keeps only its own keys.
  EXPECT_EQ(Settings.find("Preview"), std::string::npos) << Settings;
  EXPECT_EQ(Settings.find("Export"), std::string::npos) << Settings;

  auto W = Open();
  // Both the tick and the pane are checked, because loading sets the one and then has to call the
  // handler for the other.
  EXPECT_TRUE(W->actViewPreview->isChecked());
  EXPECT_FALSE(W->pnlPreview->isHidden());
  // Switched off and closed again, to show that a stored 1 is overwritten and not merely left
  // standing.
  W->actViewPreview->trigger();
  EXPECT_TRUE(W->close());
  EXPECT_NE(ReadFile(FDir + "mirsek-extras.ini").find("Shown=0"), std::string::npos);
  EXPECT_TRUE(Errors.empty());
}

}  // namespace
}  // namespace mirsek
