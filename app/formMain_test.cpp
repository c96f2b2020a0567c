/*
 * Drives the search window the way a user would, through its fields, actions, list and header, and
 * checks rows, panels, enabled states and shell requests. A fixture builds a small file tree,
 * points the settings at a temporary folder and routes error boxes and shell requests into vectors
 * the tests read. Searches run on a worker thread that hands its results to the main thread, so a
 * test starts one, then waits while serving events before it reads the list. Other tests push rows
 * in directly, with no search, to check sorting, opening and the queue between the threads.
 */
#include "app/formMain.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEventLoop>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QRadioButton>
#include <QStatusBar>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <atomic>
#include <deque>
#include <filesystem>
#include <functional>
#include <thread>

#include "app/Accessibility.h"
#include "app/ConditionsPage.h"
#include "app/ResultModel.h"
#include "app/SearchAnimation.h"
#include "app/uSettings.h"
#include "platform/CommandObject.h"
#include "tests/support/TestTempDir.h"

namespace mirsek {

// googletest looks this up by the namespace of the argument's type, so it stands in mirsek itself
// and not in the unnamed namespace below.
void PrintTo(TSearchState S, std::ostream* Os) { *Os << "state " << int(S); }

namespace {

namespace fs = std::filesystem;

// Actions run as the user would run them: through their enabled state, which the idle
// update sets.
void Trigger(TfrmMain& W, QAction* A) {
  // trigger() is silently ignored on a disabled action, so a stale enabled state would turn the
  // call into nothing.
  W.UpdateActions();
  A->trigger();
}

// Bounded wait that keeps the event loop going; the bound is only a safety net.
bool WaitUntil(const std::function<bool()>& Cond, int TimeoutMs = 60000) {
  // The condition is tested before the deadline, so one that already holds returns true without
  // serving any event.
  QDeadlineTimer Deadline(TimeoutMs);
  while (!Cond()) {
    if (Deadline.hasExpired()) return false;
    // Serves events between checks. A plain sleep would stall a search, since its worker waits for
    // this thread to take its hand-overs.
    QTest::qWait(5);
  }
  return true;
}

using testing::WriteFile;

// One recorded shell request: the label its hook was given and the path, byte for byte.
struct TShellCall {
  std::string Kind;
  std::string Path;
};

// The command object, format settings and hooks are global, so each test starts from fresh ones
// and puts them back at its end.
class TfrmMainTest : public ::testing::Test {
 protected:
  void SetUp() override {
    *CommandObject = TCommandObject();
    FormatSettings() = CFormatSettings();
    // The hooks capture this fixture, so they must be removed in TearDown before it is destroyed.
    SetErrorBoxHook([this](const std::string& M) { Errors.push_back(M); });
    // Makes one recording hook per label. It keeps only the pointer to the label, which is enough
    // for string literals, and reports success so that the window sees no failure.
    auto Record = [this](const char* Kind) {
      return [this, Kind](QWidget*, const std::string& Path) {
        Calls.push_back({Kind, Path});
        return true;
      };
    };
    // Filled by position: each label has to stand in the place of the hook it names, or the tests
    // that compare Kind would see the wrong request.
    ShellRequestHooks() = {Record("open"), Record("openwith"), Record("folder"),
                           Record("properties"), Record("show")};
    // A fatal failure in SetUp keeps the test body from running; TearDown still runs.
    ASSERT_TRUE(Tmp.isValid());
    // The settings (and the histories the searches add to) go to a folder of the test's own.
    ASSERT_TRUE(SettingsTmp.isValid());
    SetSettingsFolderForTesting(SettingsTmp.path().toStdString() + "/");
    // Ends in "/" so that names can be appended, and so that it equals the folder text the result
    // rows carry.
    Root = Tmp.path().toStdString() + "/";
    // "hello" stands in a.txt, c.txt and, in capitals, d.dat. A recursive search that ignores case
    // finds three files, one without subfolders only a.txt, whose 11 bytes the size checks rely
    // on.
    WriteFile(Root + "a.txt", "hello world");
    WriteFile(Root + "b.txt", "nothing here");
    WriteFile(Root + "sub/c.txt", "say hello");
    WriteFile(Root + "sub/deeper/d.dat", "HELLO again");
  }
  // Runs after the test body's locals are destroyed, so a window still has the hooks and the
  // test's settings folder while it closes down.
  void TearDown() override {
    SetSettingsFolderForTesting("");
    SetErrorBoxHook(nullptr);
    ResetShellRequestHooks();
    *CommandObject = TCommandObject();
  }

  // A miss is recorded as a failure and returned as null; the ASSERT macros cannot be used in a
  // function that returns a value.
  template <class T>
  static T* Find(QObject& W, const char* Name) {
    T* C = W.findChild<T*>(QString::fromLatin1(Name));
    EXPECT_NE(C, nullptr) << Name;
    return C;
  }

  // Returns while the worker is still running. Whole words, case and match mode keep what the test
  // set before. The default mask also takes names without a dot, such as the "f0" files made
  // below.
  static void StartSearch(TfrmMain& W, const std::string& Dir, const std::string& Words,
                          bool Recursive = true, const std::string& Mask = "*.*") {
    W.edDirectories->setText(QString::fromStdString(Dir));
    W.cboKeyWords->setEditText(QString::fromStdString(Words));
    W.cboFilemask->setEditText(QString::fromStdString(Mask));
    W.chkRecursive->setChecked(Recursive);
    Trigger(W, W.actSearchStart);
  }

  // Good for a search that runs to its end. After Stop the state is idle at once, while the worker
  // may still be running, so those tests wait for Finished() instead.
  static bool WaitIdle(TfrmMain& W) {
    return WaitUntil([&] { return W.SearchState() == ssIdle; });
  }

  // Reads the rows in the model's present order, so a sort shows in the result.
  static std::vector<std::string> Column(const TfrmMain& W, int C) {
    std::vector<std::string> Out;
    for (int R = 0; R < W.Results()->Count(); ++R) Out.emplace_back(W.Results()->Text(R, C));
    return Out;
  }

  // The order is Start, Stop, Pause, Clear. Idle reads {true, false, false, true}, searching
  // {false, true, true, false} and paused {false, false, true, false}.
  static std::vector<bool> Enabled(TfrmMain& W) {
    W.UpdateActions();
    return {W.actSearchStart->isEnabled(), W.actSearchStop->isEnabled(),
            W.actSearchPause->isEnabled(), W.actFileClearScreen->isEnabled()};
  }

  // Column 0 is the name; the five texts fill columns 1 to 5, with the same date in all three date
  // columns.
  static TResultRow Row(const std::string& Name, const std::string& Folder,
                        const std::string& Size = "1", const std::string& Date = "2024-01-02") {
    return TResultRow{Name, {Folder, Size, Date, Date, Date}};
  }

  // In a single-selection view, making an index current also selects it, which is what enables the
  // commands on a row.
  static void SelectRow(TfrmMain& W, int R) {
    W.lvwResults->setCurrentIndex(W.Results()->index(R, 0));
  }

  QTemporaryDir Tmp;
  QTemporaryDir SettingsTmp;
  std::string Root;
  std::vector<std::string> Errors;
  std::vector<TShellCall> Calls;
};

TEST_F(TfrmMainTest, ActionsCarryTheirCaptionsHintsShortcutsAndCategories) {
  TfrmMain W;
  struct TCase {
    const char* Name;
    const char* Category;
    const char* Caption;
    const char* Hint;
    QKeySequence Shortcut;
  };
  const TCase Cases[] = {
      {"actSearchStart", "Search", "Start", "Start Search", QKeySequence("Ctrl+Alt+S")},
      {"actSearchStop", "Search", "Stop", "", QKeySequence("Ctrl+Alt+T")},
      {"actSearchPause", "Search", "Pause", "Pause search", QKeySequence()},
      {"actFileClearScreen", "File", "Clear", "Clear the current screen", QKeySequence()},
      {"actHelpAbout", "Help", "About...", "What is this about?", QKeySequence()},
      {"actSearchOpenFileSelected", "Search", "Open selected...",
       "Open a file with the default viewer", QKeySequence()},
      {"actSearchOpenFileWith", "Search", "Open selected with...",
       "Choose the program to open selection with...", QKeySequence()},
      {"actSearchOpenSelectedFolder", "Search", "Open folder...",
       "Opens the folder of current selected item", QKeySequence("Ctrl+Alt+E")},
      {"actSearchFileproperties", "Search", "File Properties...",
       "Show properties of selected file", QKeySequence()},
      {"actSearchRegisterHook", "Search", "Register ShellHook", "Registers the Mirsek ShellHook",
       QKeySequence()},
      {"actSearchUnregisterHook", "Search", "Unregister ShellHook",
       "Unregisters Mirsek Shell services", QKeySequence()},
  };
  // Captions are compared without their mnemonic marks, so a change of Alt letter does not fail
  // here; the menu titles further down are compared with theirs.
  for (const TCase& C : Cases) {
    QAction* A = Find<QAction>(W, C.Name);
    ASSERT_NE(A, nullptr);
    EXPECT_EQ(WithoutMnemonic(A->text()).toStdString(), C.Caption) << C.Name;
    EXPECT_EQ(A->statusTip().toStdString(), C.Hint) << C.Name;
    EXPECT_EQ(A->property("category").toString().toStdString(), C.Category) << C.Name;
    EXPECT_EQ(A->shortcut(), C.Shortcut) << C.Name;
  }
  // Pause has its shortcut on the menu item, while the action in the table above has none.
  EXPECT_EQ(W.mnuSearchPause->shortcut(), QKeySequence("Ctrl+Alt+P"));

  // The menus and their items, in order (separators as "-").
  std::vector<std::string> Menus;
  for (QAction* M : W.menuBar()->actions()) {
    std::string Line = M->text().toStdString() + ":";
    for (QAction* I : M->menu()->actions())
      Line +=
          " " + (I->isSeparator() ? std::string("-") : WithoutMnemonic(I->text()).toStdString());
    Menus.push_back(Line);
  }
  // Each menu with the letter that opens it with Alt; the captions read as before.
  EXPECT_EQ(Menus,
            (std::vector<std::string>{
                "&File: Clear Save Search.... - Quit", "&Edit: Cut Copy Paste",
                "&View: Preview Instant search",
                "Sear&ch: Start Pause Stop - Open selected... Open selected with... Open "
                "folder... - Index Settings... - Register ShellHook Unregister ShellHook - File "
                "Properties...",
                "&Help: About..."}));

  // Separators are tested first because they have no text either and would otherwise be dropped
  // along with the untitled entries.
  std::vector<std::string> Buttons;
  for (QAction* A : W.tbToolbar->actions())
    if (A->isSeparator())
      Buttons.push_back("-");
    else if (!A->text().isEmpty())
      Buttons.push_back(A->objectName().toStdString());
  EXPECT_EQ(Buttons, (std::vector<std::string>{"actFileClearScreen", "-", "actSearchStart",
                                               "actSearchPause", "actSearchStop", "-",
                                               "actSearchFileproperties", "-", "actViewPreview"}));
  ASSERT_NE(W.popMenu, nullptr);
  // The popup's default entry is the command that a double-click on a row runs.
  EXPECT_EQ(W.popMenu->defaultAction(), W.actSearchOpenFileSelected);
}

TEST_F(TfrmMainTest, ControlsStartAsDesigned) {
  TfrmMain W;
  EXPECT_EQ(W.windowTitle(), "Mirsek");
  for (const char* Name : {"cboFilemask", "cboKeyWords"})
    EXPECT_TRUE(Find<QComboBox>(W, Name)->currentText().isEmpty()) << Name;
  EXPECT_TRUE(Find<QLineEdit>(W, "edDirectories")->text().isEmpty());
  for (const char* Name : {"chkRecursive", "chkWholeWords", "chkCaseSensitive"})
    EXPECT_FALSE(Find<QCheckBox>(W, Name)->isChecked()) << Name;
  EXPECT_TRUE(Find<QRadioButton>(W, "rdWordsAny")->isChecked());
  EXPECT_FALSE(Find<QRadioButton>(W, "rdWordsAll")->isChecked());
  EXPECT_FALSE(Find<QRadioButton>(W, "rdExact")->isChecked());
  EXPECT_NE(Find<QFrame>(W, "Bevel1"), nullptr);
  // The direction starts ascending, so the first header click, on whichever column, turns it to
  // descending.
  EXPECT_EQ(W.SortColumn(), 1);
  EXPECT_TRUE(W.SortAscending());

  QTableView* List = Find<QTableView>(W, "lvwResults");
  const char* Captions[] = {"Filename",           "Folder",      "Size", "Date last modified",
                            "Date last accessed", "Date created"};
  const int Widths[] = {100, 150, 75, 75, 75, 75};
  for (int I = 0; I < 6; ++I) {
    EXPECT_EQ(List->model()->headerData(I, Qt::Horizontal).toString().toStdString(), Captions[I]);
    EXPECT_EQ(W.ColumnWidth(I), Widths[I]);
  }
  EXPECT_EQ(List->selectionMode(), QAbstractItemView::SingleSelection);
  EXPECT_EQ(List->selectionBehavior(), QAbstractItemView::SelectRows);
  EXPECT_EQ(List->editTriggers(), QAbstractItemView::NoEditTriggers);
  // With equal colours the selected row looks the same when the window is not the active one.
  EXPECT_EQ(List->palette().color(QPalette::Inactive, QPalette::Highlight),
            List->palette().color(QPalette::Active, QPalette::Highlight));

  QStatusBar* Bar = Find<QStatusBar>(W, "sbInfoBar");
  // Direct children only, so a label nested inside another widget of the bar is not counted as a
  // panel.
  const QList<QLabel*> Panels = Bar->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
  ASSERT_EQ(Panels.size(), 4);
  // Only the first three panels have a fixed width to check; the fourth, left-aligned, carries
  // texts such as the paused notice.
  const int PanelWidths[] = {100, 75, 125};
  for (int I = 0; I < 3; ++I) {
    EXPECT_EQ(W.sbPanels[I]->width(), PanelWidths[I]);
    EXPECT_TRUE(W.sbPanels[I]->alignment() & Qt::AlignRight);
  }
  EXPECT_TRUE(W.sbPanels[3]->alignment() & Qt::AlignLeft);
  EXPECT_FALSE(Find<TSearchAnimation>(W, "aniAnimate")->Active());
}

TEST_F(TfrmMainTest, CommandLineFillsTheFieldsOnlyWhenParsed) {
  struct TCase {
    bool Parsed;
    std::uint8_t Options;
    TMatchMode Mode;
    // Expected: recursive, whole words, case sensitive, any, all, exact.
    std::array<bool, 6> Checks;
  };
  // The last case sets option bits and mmAll but is not parsed, so the window must keep its own
  // defaults: nothing checked and "any word" chosen.
  const TCase Cases[] = {
      {true, 1u << soSubfolders, mmAny, {true, false, false, true, false, false}},
      {true,
       (1u << soWholeWords) | (1u << soCaseSensitive),
       mmAll,
       {false, true, true, false, true, false}},
      {true, 0, mmExact, {false, false, false, false, false, true}},
      {false, 7, mmAll, {false, false, false, true, false, false}},
  };
  for (const TCase& C : Cases) {
    *CommandObject = TCommandObject();
    // Set before the window is made, because its constructor is what reads the command object.
    CommandObject->Directory = "/some/where";
    CommandObject->Query = "two words";
    CommandObject->Options.Bits = C.Options;
    CommandObject->MatchMode = C.Mode;
    CommandObject->Parsed = C.Parsed;
    TfrmMain W;
    const std::array<bool, 6> Got = {W.chkRecursive->isChecked(),     W.chkWholeWords->isChecked(),
                                     W.chkCaseSensitive->isChecked(), W.rdWordsAny->isChecked(),
                                     W.rdWordsAll->isChecked(),       W.rdExact->isChecked()};
    EXPECT_EQ(Got, C.Checks) << int(C.Options) << " " << int(C.Mode);
    // No mask is set above, so "*.*" comes from the defaults; without a parsed command line the
    // field stays empty.
    EXPECT_EQ(W.cboFilemask->currentText(), C.Parsed ? "*.*" : "");
    EXPECT_EQ(W.edDirectories->text(), C.Parsed ? "/some/where" : "");
    EXPECT_EQ(W.cboKeyWords->currentText(), C.Parsed ? "two words" : "");
    EXPECT_EQ(W.cboFilemask->count(), 0) << "the histories stay as they are";
    // RunSearch is not set, so filling the fields alone must not start a search.
    EXPECT_EQ(W.SearchState(), ssIdle);
  }
}

TEST_F(TfrmMainTest, CommandLineWithRunStartsTheSearchBeforeTheWindowShows) {
  CommandObject->Directory = Root;
  CommandObject->Query = "hello";
  CommandObject->Parsed = true;
  CommandObject->RunSearch = true;
  TfrmMain W;
  EXPECT_FALSE(W.isVisible());
  EXPECT_EQ(W.SearchState(), ssSearching);
  // No action was triggered: the constructor itself made and started the worker.
  ASSERT_NE(W.SearchThread(), nullptr);
  EXPECT_TRUE(W.SearchThread()->Started());
  EXPECT_EQ(W.SearchThread()->Folder, Root);
  EXPECT_EQ(W.SearchThread()->SearchWords, "hello");
  W.show();
  ASSERT_TRUE(WaitIdle(W));
  std::vector<std::string> Names = Column(W, 0);
  // The order in which a folder is walked is not fixed, so the names are sorted before comparing.
  // That c.txt and d.dat are among them shows that subfolders are searched and case ignored by
  // default.
  std::sort(Names.begin(), Names.end());
  EXPECT_EQ(Names, (std::vector<std::string>{"a.txt", "c.txt", "d.dat"}));
  EXPECT_EQ(W.PanelText(1), "3");
  EXPECT_TRUE(Errors.empty());
}

TEST_F(TfrmMainTest, ACommandLineFolderThatIsNotUtf8IsSearchedAsGiven) {
  const std::string Dir = Root + "caf\xe9/";
  WriteFile(Dir + "x.txt", "hello");
  // QTemporaryDir cannot remove a name that is not UTF-8: removed here, by its bytes.
  struct TRemover {
    // Declared before the window, hence destroyed after it, so the folder is removed only once the
    // search no longer uses it.
    std::string Path;
    ~TRemover() {
      // The overload with an error code reports a failure instead of throwing, as an exception
      // leaving a destructor would end the program.
      std::error_code E;
      std::filesystem::remove_all(Path, E);
    }
  } Remover{Dir};
  CommandObject->Directory = Dir;
  CommandObject->Parsed = true;
  CommandObject->RunSearch = true;
  TfrmMain W;
  ASSERT_TRUE(WaitIdle(W));
  // The lone byte 0xE9 is not valid UTF-8, so one hit here means the folder's bytes reached the
  // search without passing through the field's text.
  EXPECT_EQ(W.Results()->Count(), 1);
  EXPECT_EQ(W.Results()->Folder(0), Dir);
  // Once edited, the field's text is what counts.
  W.edDirectories->setText(W.edDirectories->text() + "/");
  Trigger(W, W.actSearchStart);
  ASSERT_TRUE(WaitIdle(W));
  EXPECT_EQ(W.Results()->Count(), 0);
}

TEST_F(TfrmMainTest, SearchFillsRowsAndPanels) {
  TfrmMain W;
  StartSearch(W, Tmp.path().toStdString(), "hello", /*Recursive=*/false);
  // No events have been served since Start, so the worker cannot yet have reported its end,
  // however short the search is.
  EXPECT_EQ(Enabled(W), (std::vector<bool>{false, true, true, false}));
  ASSERT_TRUE(WaitIdle(W));
  EXPECT_EQ(Enabled(W), (std::vector<bool>{true, false, false, true}));
  EXPECT_EQ(Column(W, 0), std::vector<std::string>{"a.txt"});
  EXPECT_EQ(Column(W, 1), std::vector<std::string>{Root});  // typed without "/"
  // The length of "hello world" in bytes.
  EXPECT_EQ(Column(W, 2), std::vector<std::string>{"11"});
  // a.txt, b.txt, sub, and "." and ".." match "*.*".
  EXPECT_EQ(W.PanelText(0), "5");
  EXPECT_EQ(W.PanelText(1), "1");
  // Eleven bytes round to 0.000; the number is padded to eight places.
  EXPECT_EQ(W.PanelText(2), "   0.000 MB");
  EXPECT_EQ(W.Results()->Path(0), Root + "a.txt");
  EXPECT_FALSE(W.aniAnimate->Active());

  // Empty words list every file.
  StartSearch(W, Root, "");
  ASSERT_TRUE(WaitIdle(W));
  // The four files from SetUp, as this second search is recursive.
  EXPECT_EQ(W.Results()->Count(), 4);
}

TEST_F(TfrmMainTest, GridRowsBecomeTheSearchsConditions) {
  // At 3000 bytes this is the only file above 1 KB, the others having at most a dozen bytes, so
  // the size condition must leave just this one.
  WriteFile(Root + "big.txt", std::string(3000, 'x'));
  TfrmMain W;
  // The button is found by its caption, so renaming it makes the lookup return null and the test
  // stop at the next check.
  auto* AllButton = [&]() -> QAbstractButton* {
    for (QAbstractButton* B : W.ConditionsPage->findChildren<QAbstractButton*>())
      if (B->text() == "Match all (AND)") return B;
    return nullptr;
  }();
  ASSERT_NE(AllButton, nullptr);
  AllButton->click();

  // The empty row gives no condition: the search gets none, whatever the combination.
  StartSearch(W, Root, "");
  EXPECT_EQ(W.SearchThread()->Conditions, nullptr);
  ASSERT_TRUE(WaitIdle(W));
  // The four files from SetUp and big.txt: choosing "Match all" over an empty grid must not filter
  // anything out.
  EXPECT_EQ(W.Results()->Count(), 5);

  auto* Grid = Find<QTableWidget>(W, "grdConditions");
  ASSERT_NE(Grid, nullptr);
  const char* Cells[] = {"Size (KB)", "is greater than", "1"};
  for (int C = 0; C < 3; ++C)
    Grid->setItem(0, C, new QTableWidgetItem(QString::fromLatin1(Cells[C])));
  StartSearch(W, Root, "");
  // The thread gets the address of the window's own conditions, not a copy of them.
  EXPECT_EQ(W.SearchThread()->Conditions, &W.Conditions());
  EXPECT_EQ(W.Conditions().Count(), 1);
  // The value that clicking "Match all (AND)" above selects.
  EXPECT_EQ(W.Conditions().Combination, 1);
  ASSERT_TRUE(WaitIdle(W));
  EXPECT_EQ(Column(W, 0), std::vector<std::string>{"big.txt"});
}

TEST_F(TfrmMainTest, TwoSearchesInARowStartAfresh) {
  for (int I = 0; I < 50; ++I) WriteFile(Root + "many/f" + std::to_string(I), "x");
  TfrmMain W;
  StartSearch(W, Root, "");
  ASSERT_TRUE(WaitIdle(W));
  // The 50 files made here and the four from SetUp.
  EXPECT_EQ(W.Results()->Count(), 54);
  EXPECT_EQ(W.PanelText(1), "54");
  const std::string FirstScanned = W.PanelText(0).toStdString();

  StartSearch(W, Root + "sub", "");
  // Read before any event is served, so rows the second worker may have found already are not in
  // the list yet.
  EXPECT_EQ(W.Results()->Count(), 0) << "Start empties the list";
  ASSERT_TRUE(WaitIdle(W));
  EXPECT_EQ(W.Results()->Count(), 2);
  EXPECT_EQ(W.PanelText(1), "2");
  EXPECT_NE(W.PanelText(0).toStdString(), FirstScanned);
  // A total carried over from the first search would read 56 here.
  EXPECT_EQ(W.SearchThread()->FoundCount, 2);
}

TEST_F(TfrmMainTest, PauseHoldsTheSearchAndFreezesThePanels) {
  for (int I = 0; I < 300; ++I) WriteFile(Root + "p/f" + std::to_string(I), "hello");
  TfrmMain W;
  StartSearch(W, Root, "hello");
  Trigger(W, W.actSearchPause);
  EXPECT_EQ(W.SearchState(), ssPaused);
  EXPECT_EQ(W.PanelText(3), "-- PAUSED --");
  EXPECT_EQ(Enabled(W), (std::vector<bool>{false, false, true, false}));

  // Pause only asks; the worker stops when it reaches its hold. With few files it may finish
  // first, and then there is no hold to test.
  ASSERT_TRUE(WaitUntil([&] { return W.SearchThread()->Held() || W.SearchThread()->Finished(); }));
  if (W.SearchThread()->Finished()) GTEST_SKIP() << "the search ended before the hold";
  // Lets rows handed over before the hold reach the list and panels, so that the snapshot below is
  // of a settled window.
  QTest::qWait(100);
  const std::string Panels =
      (W.PanelText(0) + "|" + W.PanelText(1) + "|" + W.PanelText(3)).toStdString();
  const std::int64_t Examined = W.SearchThread()->ScannedCount;
  QTest::qWait(100);
  EXPECT_EQ(W.SearchThread()->ScannedCount, Examined) << "held";
  EXPECT_EQ((W.PanelText(0) + "|" + W.PanelText(1) + "|" + W.PanelText(3)).toStdString(), Panels);
  EXPECT_EQ(W.PanelText(3), "-- PAUSED --");

  // The same action resumes the search.
  Trigger(W, W.actSearchPause);
  EXPECT_EQ(W.SearchState(), ssSearching);
  ASSERT_TRUE(WaitIdle(W));
  // 300 files and the three from SetUp: the pause neither loses a row nor adds one twice.
  EXPECT_EQ(W.Results()->Count(), 303);
  EXPECT_NE(W.PanelText(3), "-- PAUSED --");
  EXPECT_EQ(W.PanelText(1), "303");
}

TEST_F(TfrmMainTest, PauseTwiceGoesOnAlsoBeforeTheWorkerReachedItsHold) {
  TfrmMain W;
  StartSearch(W, Root, "hello");
  // No events are served here, so the worker stands in its first hand-over waiting for this
  // thread: it cannot reach the hold before the second Pause.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  Trigger(W, W.actSearchPause);
  ASSERT_EQ(W.SearchState(), ssPaused);
  Trigger(W, W.actSearchPause);
  ASSERT_EQ(W.SearchState(), ssSearching);
  // The second Pause must withdraw the request itself. Were it left standing, the worker would
  // reach its hold later with nobody to release it, and the wait below would time out.
  EXPECT_FALSE(W.SearchThread()->Suspended());
  ASSERT_TRUE(WaitIdle(W));
  EXPECT_EQ(W.Results()->Count(), 3);
}

TEST_F(TfrmMainTest, StopEndsTheSearch) {
  for (int I = 0; I < 300; ++I) WriteFile(Root + "s/f" + std::to_string(I), "x");
  TfrmMain W;
  StartSearch(W, Root, "");
  Trigger(W, W.actSearchStop);
  // Stop sets the state at once; the worker's SearchDone then finishes the search.
  EXPECT_EQ(W.SearchState(), ssIdle);
  // The state is idle already, so the wait is for the worker's end and for Start to come back. The
  // enabled states are recomputed on every pass.
  ASSERT_TRUE(WaitUntil([&] {
    W.UpdateActions();
    return W.SearchThread()->Finished() && W.actSearchStart->isEnabled();
  }));
  EXPECT_FALSE(W.aniAnimate->Active());
  EXPECT_EQ(Enabled(W), (std::vector<bool>{true, false, false, true}));
  // The counts stay on the panels and match the rows the list received.
  EXPECT_EQ(W.PanelText(1).toLongLong(), W.Results()->Count());
}

TEST_F(TfrmMainTest, StopDoesNotHangWhileTheWorkerWaitsForTheList) {
  const std::string Dir = Root + "big/";
  fs::create_directories(Dir);
  // More files than the queue of pending rows holds, so the worker is bound to fill it with files
  // still left to report.
  const int Files = static_cast<int>(TfrmMain::PendingLimit) + 5000;
  for (int I = 0; I < Files; ++I)
    ::close(::open((Dir + std::to_string(I)).c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644));
  TfrmMain W;
  StartSearch(W, Dir, "", false);
  // Only the hand-overs are served, no events: the worker fills the pending rows and waits
  // for the list.
  while (!W.SearchThread()->Finished() &&
         W.SearchThread()->FoundCount < static_cast<std::int64_t>(TfrmMain::PendingLimit) - 1) {
    // Runs the calls the worker is waiting on without serving events, so the queue is not emptied
    // meanwhile.
    TThread::CheckSynchronize();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  // With files left over and no room in the queue, the worker must be waiting at this point.
  EXPECT_FALSE(W.SearchThread()->Finished());
  // Must both release the waiting worker and return without waiting for it: this thread is the one
  // that empties the queue, so waiting here could block both.
  W.actSearchStopExecute();
  EXPECT_EQ(W.SearchState(), ssIdle);
  // Released, the worker ends; its SearchDone brings in the last rows.
  ASSERT_TRUE(WaitUntil([&] {
    W.UpdateActions();
    return W.SearchThread()->Finished() && W.actSearchStart->isEnabled();
  }));
  // Rows found before Stop but still queued are delivered, not dropped.
  EXPECT_EQ(W.Results()->Count(), W.SearchThread()->FoundCount);
}

TEST_F(TfrmMainTest, ClosingAPausedSearchEndsIt) {
  for (int I = 0; I < 300; ++I) WriteFile(Root + "c/f" + std::to_string(I), "x");
  TfrmMain W;
  W.show();
  StartSearch(W, Root, "");
  Trigger(W, W.actSearchPause);
  ASSERT_EQ(W.SearchState(), ssPaused);
  // No events are served between this call and the checks, so close() itself has to release the
  // held worker and see it end.
  W.close();
  EXPECT_FALSE(W.isVisible());
  EXPECT_TRUE(W.SearchThread()->Finished());
  EXPECT_EQ(W.SearchState(), ssIdle);
}

TEST_F(TfrmMainTest, ClearEmptiesFieldsListAndPanels) {
  TfrmMain W;
  // Set away from their defaults first, so that the checks after Clear show a real reset.
  // StartSearch does the same for the recursive box and the text fields.
  W.chkWholeWords->setChecked(true);
  W.chkCaseSensitive->setChecked(true);
  W.rdExact->setChecked(true);
  StartSearch(W, Root, "hello");
  ASSERT_TRUE(WaitIdle(W));
  ASSERT_GT(W.Results()->Count(), 0);
  Trigger(W, W.actFileClearScreen);
  EXPECT_TRUE(W.cboFilemask->currentText().isEmpty());
  EXPECT_TRUE(W.edDirectories->text().isEmpty());
  EXPECT_TRUE(W.cboKeyWords->currentText().isEmpty());
  EXPECT_FALSE(W.chkRecursive->isChecked());
  EXPECT_FALSE(W.chkWholeWords->isChecked());
  EXPECT_FALSE(W.chkCaseSensitive->isChecked());
  EXPECT_TRUE(W.rdWordsAny->isChecked());
  EXPECT_EQ(W.Results()->Count(), 0);
  for (int I = 0; I < 4; ++I) EXPECT_TRUE(W.PanelText(I).isEmpty()) << I;
  EXPECT_NE(W.SearchThread(), nullptr) << "the search object stays";
}

TEST_F(TfrmMainTest, AWordTooLongIsReportedAndTheWindowReturnsToIdle) {
  TfrmMain W;
  // One character over the limit of 255.
  StartSearch(W, Root, std::string(256, 'w'));
  ASSERT_TRUE(WaitIdle(W));
  // Waited for on its own, as the idle state does not tell that the message has been shown.
  ASSERT_TRUE(WaitUntil([&] { return !Errors.empty(); }));
  EXPECT_EQ(Errors,
            std::vector<std::string>{"Length of text to be found must be 255 characters or less"});
  EXPECT_EQ(Enabled(W), (std::vector<bool>{true, false, false, true}));
  EXPECT_FALSE(W.aniAnimate->Active());
}

TEST_F(TfrmMainTest, IdleRunsTheUpdateHandlers) {
  TfrmMain W;
  W.show();
  StartSearch(W, Root, "");
  ASSERT_TRUE(WaitIdle(W));
  // Put wrong on purpose. With no search running the update enables Start again, so finding it
  // enabled below shows that idling ran the update with no direct call.
  W.actSearchStart->setEnabled(false);
  QEventLoop Loop;
  QTimer::singleShot(50, &Loop, &QEventLoop::quit);
  Loop.exec();  // blocks while waiting for the timer
  EXPECT_TRUE(W.actSearchStart->isEnabled());
}

TEST_F(TfrmMainTest, WideningByHundredWidensExactlyTheThree) {
  TfrmMain W;
  W.show();
  // Widths are read only once the window is on screen and its layout has been applied.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&W));
  QWidget* Others[] = {W.cboFilemask, W.chkRecursive, W.chkWholeWords, W.rdExact};
  const int Dir = W.edDirectories->width(), Words = W.cboKeyWords->width(),
            Bevel = W.Bevel1->width();
  std::vector<int> OtherWidths;
  for (QWidget* O : Others) OtherWidths.push_back(O->width());
  const int Width = W.width();
  W.resize(Width + 100, W.height());
  // A window system may apply a resize later, so the new width is waited for before the parts are
  // measured.
  ASSERT_TRUE(WaitUntil([&] { return W.width() == Width + 100; }));
  EXPECT_EQ(W.edDirectories->width(), Dir + 100);
  EXPECT_EQ(W.cboKeyWords->width(), Words + 100);
  EXPECT_EQ(W.Bevel1->width(), Bevel + 100);
  for (std::size_t I = 0; I < OtherWidths.size(); ++I)
    EXPECT_EQ(Others[I]->width(), OtherWidths[I]) << Others[I]->objectName().toStdString();

  // Never below the smallest width the layout allows, which the window would refuse; the wait
  // below would then never be met.
  const int Narrower = std::max(W.minimumSizeHint().width(), Width - 50);
  W.resize(Narrower, W.height());
  ASSERT_TRUE(WaitUntil([&] { return W.width() == Narrower; }));
  // Measured from the starting width, not the widened one: with Width 800 and Narrower 750 the
  // field is 50 less than at first.
  EXPECT_EQ(W.edDirectories->width(), Dir + Narrower - Width);
}

// Rows from another thread, many more than the queue holds, with no search running: each time
// the queue is full the window is asked once to drain it, and every row arrives, also when a
// drain finds the pushing thread holding the queue's lock.
TEST_F(TfrmMainTest, RowsFromAnotherThreadAllArriveWithoutASearch) {
  TfrmMain W;
  // Far more than the queue holds, so the feeder can finish only if the event loop keeps draining
  // it.
  constexpr int Count = 200000;
  std::atomic<bool> Done{false};
  std::thread Feeder([&] {
    for (int I = 0; I < Count; ++I) {
      // The folder changes every hundred rows: row 250 lies in "/d2/".
      TResultRow R = Row("f" + std::to_string(I), "/d" + std::to_string(I / 100) + "/");
      // With HasValues set, the size column shows Values.Size in place of the text "1" that Row
      // gives, so the last row reads 199999.
      R.HasValues = true;
      R.Values.Size = I;
      W.AddResultRow(R);
    }
    Done = true;
  });
  const bool Arrived = WaitUntil([&] { return Done.load(); }, 60000);
  while (!Done) W.DrainResults(true);  // lets a feeder that hangs end, so that the test can
  // Joined before the check below, since leaving the test with a joinable thread would terminate
  // the program.
  Feeder.join();
  ASSERT_TRUE(Arrived);
  // Brings in the last rows, which may be too few to have filled the queue again.
  W.DrainResults(true);
  ASSERT_EQ(W.Results()->Count(), Count);
  EXPECT_EQ(W.Results()->Text(Count - 1, 2), std::to_string(Count - 1));
}

TEST_F(TfrmMainTest, HeaderClicksFlipTheDirectionWhicheverColumn) {
  TfrmMain W;
  const TResultRow Rows[] = {Row("b", "/x/", "9"), Row("a.txt", "/y/", "100"),
                             Row("B.txt", "/z/", "10"), Row("a", "/w/", "zz")};
  for (const TResultRow& R : Rows) W.AddResultRow(R);
  W.DrainResults(true);
  ASSERT_EQ(W.Results()->Count(), 4);

  W.lvwResultsColumnClick(2);  // first click: descending
  EXPECT_FALSE(W.SortAscending());
  // Sizes compare as numbers: as text, "9" would come before "100". A size that is no number
  // counts as lowest and so ends up last when descending.
  EXPECT_EQ(Column(W, 2), (std::vector<std::string>{"100", "10", "9", "zz"}));
  W.lvwResultsColumnClick(0);  // second click, another column: ascending
  EXPECT_TRUE(W.SortAscending());
  // Names compare by character code: "B" (66) comes before "a" (97), and "a" before "a.txt", which
  // it begins.
  EXPECT_EQ(Column(W, 0), (std::vector<std::string>{"B.txt", "a", "a.txt", "b"}));

  // A row that comes after a sort stays at the end until the next click.
  W.AddResultRow(Row("A", "/v/"));
  W.DrainResults(true);
  EXPECT_EQ(Column(W, 0), (std::vector<std::string>{"B.txt", "a", "a.txt", "b", "A"}));

  // Through the header itself.
  QHeaderView* H = W.lvwResults->horizontalHeader();
  W.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&W));
  // Five pixels into the first section and halfway down, away from the right edge, where a press
  // would resize the column instead.
  QTest::mouseClick(H->viewport(), Qt::LeftButton, {},
                    QPoint(H->sectionViewportPosition(0) + 5, H->height() / 2));
  EXPECT_EQ(W.SortColumn(), 0);
  EXPECT_FALSE(W.SortAscending());
  // The third click turns the order to descending. "A" is last again, but now by its place in the
  // sort, having the lowest code, and not because it came late.
  EXPECT_EQ(Column(W, 0), (std::vector<std::string>{"b", "a.txt", "a", "B.txt", "A"}));
}

TEST_F(TfrmMainTest, DatesSortAsDatesUnreadableFirstWhenAscending) {
  TfrmMain W;
  for (const char* D : {"2024-03-01 10:00:00", "bad", "2023-12-31", "2024-03-01 09:59:59"})
    W.AddResultRow(Row(D, "/f/", "1", D));
  W.DrainResults(true);
  // Two clicks on the same column: the first gives descending, the second ascending.
  W.lvwResultsColumnClick(3);
  W.lvwResultsColumnClick(3);
  ASSERT_TRUE(W.SortAscending());
  // As plain text "bad" would come after every date; it leads because a text that is no date ranks
  // lowest. A date without a time is still read as one.
  EXPECT_EQ(Column(W, 3), (std::vector<std::string>{"bad", "2023-12-31", "2024-03-01 09:59:59",
                                                    "2024-03-01 10:00:00"}));
}

TEST_F(TfrmMainTest, CommandsOpenTheSelectedRowsExactBytes) {
  TfrmMain W;
  W.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&W));
  // The byte 0xFF never occurs in UTF-8, so a path that went through a QString as UTF-8 would come
  // out changed.
  const std::string Odd = "bad\xff name.txt";  // not valid UTF-8
  W.AddResultRow(Row("first.txt", "/tmp/one/"));
  W.AddResultRow(Row(Odd, "/tmp/two words/"));
  W.DrainResults(true);

  // There are rows but none is selected, which must be enough to keep the four commands disabled.
  W.UpdateActions();
  for (QAction* A : {W.actSearchOpenFileSelected, W.actSearchOpenFileWith,
                     W.actSearchOpenSelectedFolder, W.actSearchFileproperties})
    EXPECT_FALSE(A->isEnabled()) << A->objectName().toStdString();
  // Nothing selected: a double-click on the empty part of the list does nothing.
  QTest::mouseDClick(W.lvwResults->viewport(), Qt::LeftButton, {},
                     QPoint(10, W.lvwResults->viewport()->height() - 3));
  // Gives a call queued by the double-click the time to arrive, so that the empty list of calls
  // below means something.
  QTest::qWait(20);
  // Called directly, past the disabled action, so the handler itself has to cope with no
  // selection.
  W.actSearchOpenFileSelectedExecute();
  EXPECT_TRUE(Calls.empty());

  SelectRow(W, 1);
  W.UpdateActions();
  for (QAction* A : {W.actSearchOpenFileSelected, W.actSearchOpenFileWith,
                     W.actSearchOpenSelectedFolder, W.actSearchFileproperties})
    EXPECT_TRUE(A->isEnabled()) << A->objectName().toStdString();
  // The escape is for display only; the paths checked below still hold the raw byte.
  EXPECT_TRUE(W.Results()->data(W.Results()->index(1, 0)).toString().contains("\\xFF"));

  Trigger(W, W.actSearchOpenFileSelected);
  Trigger(W, W.actSearchOpenFileWith);
  Trigger(W, W.actSearchOpenSelectedFolder);
  Trigger(W, W.actSearchFileproperties);
  const std::string Path = "/tmp/two words/" + Odd;
  ASSERT_EQ(Calls.size(), 4u);
  EXPECT_EQ(Calls[0].Kind + Calls[0].Path, "open" + Path);
  EXPECT_EQ(Calls[1].Kind + Calls[1].Path, "openwith" + Path);
  // This command passes the folder alone, with its closing "/", and not the file's path.
  EXPECT_EQ(Calls[2].Kind + Calls[2].Path, "folder/tmp/two words/");
  EXPECT_EQ(Calls[3].Kind + Calls[3].Path, "properties" + Path);

  // A double-click on a row opens it as "Open selected..." does.
  Calls.clear();
  // The row's rectangle is in the viewport's coordinates, which is why the click goes to the
  // viewport and not to the view.
  const QRect R0 = W.lvwResults->visualRect(W.Results()->index(0, 0));
  QTest::mouseDClick(W.lvwResults->viewport(), Qt::LeftButton, {}, R0.center());
  ASSERT_TRUE(WaitUntil([&] { return !Calls.empty(); }));
  EXPECT_EQ(Calls[0].Kind + Calls[0].Path, "open/tmp/one/first.txt");
}

TEST_F(TfrmMainTest, AnExceptionInAHandlerIsShownAndTheWindowGoesOn) {
  TfrmMain W;
  // Replaces the Open hook alone; the others go on recording, which the second half of the test
  // needs.
  ShellRequestHooks().Open = [](QWidget*, const std::string&) -> bool {
    throw Exception("the desktop said no");
  };
  W.AddResultRow(Row("f", "/d/"));
  W.DrainResults(true);
  SelectRow(W, 0);
  Trigger(W, W.actSearchOpenFileSelected);
  // The exception must be caught on its way out of the handler and its text sent to the error box,
  // as Qt does not support exceptions passing through its event handling.
  EXPECT_EQ(Errors, std::vector<std::string>{"the desktop said no"});
  Trigger(W, W.actSearchOpenFileWith);
  // The throwing hook records nothing, so the one call is the later "open with": the window still
  // works after the error.
  ASSERT_EQ(Calls.size(), 1u);
  EXPECT_EQ(Calls[0].Path, "/d/f");
}

TEST_F(TfrmMainTest, RowsFromAWorkerArriveInOrderAndTheWorkerWaitsForTheList) {
  TfrmMain W;
  // More than two full queues and a remainder, so the worker finishes only if the list makes room
  // more than once.
  const int N = static_cast<int>(TfrmMain::PendingLimit) * 2 + 123;
  std::atomic<bool> Done{false};
  std::thread Worker([&] {
    for (int I = 0; I < N; ++I) W.AddResultRow(Row(std::to_string(I), "/d/"));
    Done = true;
  });
  ASSERT_TRUE(WaitUntil([&] { return Done.load(); }));
  Worker.join();
  // Takes in what the last hand-over left in the queue.
  W.DrainResults(true);
  ASSERT_EQ(W.Results()->Count(), N);
  // A sample is enough: a row lost, doubled or out of turn would shift the captions after it, and
  // the count is checked above.
  for (int I = 0; I < N; I += 997) EXPECT_EQ(W.Results()->Caption(I), std::to_string(I));
}

}  // namespace
}  // namespace mirsek
