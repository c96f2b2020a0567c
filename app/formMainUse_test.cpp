// The window used as a new user would: typing, Enter, the histories, the focus, tool tips,
// odd names, a start folder given relative or wrong, a saved place off every screen.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLineEdit>
#include <QScreen>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <vector>

#include "app/ResultModel.h"
#include "app/SearchAnimation.h"
#include "app/SettingsFixture_test.h"
#include "app/formMain.h"
#include "app/uSettings.h"
#include "platform/CommandObject.h"
#include "tests/support/TestTempDir.h"

namespace mirsek {
namespace {

namespace fs = std::filesystem;

using testing::WriteFile;

bool WaitUntil(const std::function<bool()>& Cond, int TimeoutMs = 60000) {
  QDeadlineTimer Deadline(TimeoutMs);
  while (!Cond()) {
    if (Deadline.hasExpired()) return false;
    QTest::qWait(5);
  }
  return true;
}

std::vector<std::string> Items(const QComboBox* Box) {
  std::vector<std::string> Result;
  for (int I = 0; I < Box->count(); ++I) Result.push_back(Box->itemText(I).toStdString());
  return Result;
}

class TWindowUseTest : public TSettingsFolderTest {
 protected:
  void SetUp() override {
    TSettingsFolderTest::SetUp();
    *CommandObject = TCommandObject();
    FormatSettings() = CFormatSettings();
    SetErrorBoxHook([this](const std::string& M) { Errors.push_back(M); });
    auto Record = [this](const char* Kind) {
      return [this, Kind](QWidget*, const std::string& Path) {
        Calls.push_back(std::string(Kind) + " " + Path);
        return Answer;
      };
    };
    ShellRequestHooks() = {Record("open"), Record("openwith"), Record("folder"),
                           Record("properties"), Record("show")};
    Root = FDir + "tree/";
    WriteFile(Root + "a.txt", "hello world");
    WriteFile(Root + "license.txt", "license text");
    WriteFile(Root + "sub/b.txt", "HELLO there");
  }
  void TearDown() override {
    SetErrorBoxHook(nullptr);
    ResetShellRequestHooks();
    *CommandObject = TCommandObject();
    TSettingsFolderTest::TearDown();
  }

  std::unique_ptr<TfrmMain> Open() {
    auto W = std::make_unique<TfrmMain>();
    W->show();
    W->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(W.get()));
    return W;
  }
  static bool WaitIdle(TfrmMain& W) {
    return WaitUntil([&] { return W.SearchState() == ssIdle; });
  }
  static std::vector<std::string> Names(const TfrmMain& W) {
    std::vector<std::string> Out;
    for (int R = 0; R < W.Results()->Count(); ++R) Out.emplace_back(W.Results()->Caption(R));
    std::sort(Out.begin(), Out.end());
    return Out;
  }

  std::string Root;
  std::vector<std::string> Errors;
  std::vector<std::string> Calls;
  bool Answer = true;
};

// Typed text is searched as typed: no completion from the history, no history item that
// differs in case put in its place when the box is left.
TEST_F(TWindowUseTest, TypedTextIsSearchedExactlyAsTyped) {
  WriteFile(FFile, "[formMain]\nMaskList=license.txt\nWordList=hello\n");
  auto W = Open();
  W->edDirectories->setText(QString::fromStdString(Root));
  W->cboFilemask->setFocus();
  QTest::keyClicks(W->cboFilemask, "lic");
  EXPECT_EQ(W->cboFilemask->currentText(), "lic");
  W->cboKeyWords->setFocus();
  QTest::keyClicks(W->cboKeyWords, "HELLO");
  W->chkCaseSensitive->setChecked(true);
  W->chkRecursive->setChecked(true);
  W->edDirectories->setFocus();  // leaving the words box
  EXPECT_EQ(W->cboKeyWords->currentText(), "HELLO");
  W->UpdateActions();
  W->actSearchStart->trigger();
  ASSERT_NE(W->SearchThread(), nullptr);
  EXPECT_EQ(W->SearchThread()->Mask, "lic");
  EXPECT_EQ(W->SearchThread()->SearchWords, "HELLO");
  ASSERT_TRUE(WaitIdle(*W));
  EXPECT_EQ(W->Results()->Count(), 0) << "no file is named lic";

  // A history item picked from the list is used.
  W->cboFilemask->setCurrentIndex(W->cboFilemask->findText(QStringLiteral("license.txt")));
  W->cboKeyWords->setEditText(QString());
  W->UpdateActions();
  W->actSearchStart->trigger();
  EXPECT_EQ(W->SearchThread()->Mask, "license.txt");
  ASSERT_TRUE(WaitIdle(*W));
  EXPECT_EQ(Names(*W), std::vector<std::string>{"license.txt"});
}

// Enter in each text field starts the search, a search started so puts mask and words into
// their histories; Enter on a result opens it. Enter does nothing while a search runs.
TEST_F(TWindowUseTest, EnterStartsTheSearchAndOpensAResult) {
  auto W = Open();
  EXPECT_EQ(QApplication::focusWidget(), W->cboFilemask) << "the focus starts in Filemask";
  QWidget* const Fields[] = {W->cboFilemask, W->edDirectories, W->cboKeyWords};
  for (QWidget* Field : Fields) {
    W->edDirectories->setText(QString::fromStdString(Root));
    W->cboFilemask->setEditText(QStringLiteral("*.txt"));
    W->cboKeyWords->setEditText(QStringLiteral("hello"));
    W->chkRecursive->setChecked(true);
    Field->setFocus();
    QTest::keyClick(Field, Qt::Key_Return);
    ASSERT_NE(W->SearchThread(), nullptr) << Field->objectName().toStdString();
    ASSERT_TRUE(WaitIdle(*W));
    EXPECT_EQ(Names(*W), (std::vector<std::string>{"a.txt", "b.txt"}))
        << Field->objectName().toStdString();
  }
  EXPECT_EQ(Items(W->cboFilemask), std::vector<std::string>{"*.txt"});
  EXPECT_EQ(Items(W->cboKeyWords), std::vector<std::string>{"hello"});

  W->lvwResults->setFocus();
  W->lvwResults->setCurrentIndex(W->Results()->index(0, 0));
  QTest::keyClick(W->lvwResults, Qt::Key_Return);
  ASSERT_EQ(Calls.size(), 1u);
  EXPECT_EQ(Calls[0], "open " + W->Results()->Path(0));
}

TEST_F(TWindowUseTest, PauseStopsTheAnimationAndResumeStartsItAgain) {
  for (int I = 0; I < 300; ++I) WriteFile(Root + "p/f" + std::to_string(I), "hello");
  auto W = Open();
  W->edDirectories->setText(QString::fromStdString(Root));
  W->cboKeyWords->setEditText(QStringLiteral("hello"));
  W->chkRecursive->setChecked(true);
  W->actSearchStartExecute();
  // Paused before the worker's first hand-overs ran: their start of the animation comes while
  // the search is paused and must not start it.
  W->actSearchPauseExecute();
  ASSERT_EQ(W->SearchState(), ssPaused);
  ASSERT_TRUE(
      WaitUntil([&] { return W->SearchThread()->Held() || W->SearchThread()->Finished(); }));
  QTest::qWait(50);
  EXPECT_FALSE(W->aniAnimate->Active());
  if (W->SearchThread()->Finished()) GTEST_SKIP() << "the search ended before the hold";
  W->actSearchPauseExecute();
  ASSERT_EQ(W->SearchState(), ssSearching);
  EXPECT_TRUE(W->aniAnimate->Active());
  W->actSearchPauseExecute();
  EXPECT_FALSE(W->aniAnimate->Active());
  W->actSearchPauseExecute();
  EXPECT_TRUE(W->aniAnimate->Active());
  ASSERT_TRUE(WaitIdle(*W));
  EXPECT_FALSE(W->aniAnimate->Active());
}

// A relative start folder: every request on a row names the file by its absolute path.
TEST_F(TWindowUseTest, ARelativeStartFolderGivesRequestsTheAbsolutePath) {
  const std::string Before = fs::current_path().string();
  ASSERT_EQ(::chdir(FDir.c_str()), 0);
  auto W = Open();
  W->edDirectories->setText(QStringLiteral("tree"));
  W->cboFilemask->setEditText(QStringLiteral("a.txt"));
  W->chkRecursive->setChecked(false);
  W->actSearchStartExecute();
  const bool Idle = WaitIdle(*W);
  ASSERT_EQ(::chdir(Before.c_str()), 0);
  ASSERT_TRUE(Idle);
  ASSERT_EQ(W->Results()->Count(), 1);
  const std::string Abs = fs::canonical(Root).string() + "/";
  W->lvwResults->setCurrentIndex(W->Results()->index(0, 0));
  W->actSearchOpenFileSelectedExecute();
  W->actSearchOpenFileWithExecute();
  W->actSearchOpenSelectedFolderExecute();
  W->actSearchFilepropertiesExecute();
  EXPECT_EQ(Calls, (std::vector<std::string>{"open " + Abs + "a.txt", "openwith " + Abs + "a.txt",
                                             "folder " + Abs, "properties " + Abs + "a.txt"}));
}

// A start folder that cannot be searched ends the search at once with its reason.
TEST_F(TWindowUseTest, AStartFolderThatCannotBeSearchedIsReported) {
  auto W = Open();
  const std::string Cases[][2] = {
      {Root + "missing", "The folder " + Root + "missing does not exist"},
      {Root + "a.txt", Root + "a.txt is not a folder"},
  };
  for (const auto& C : Cases) {
    Errors.clear();
    W->edDirectories->setText(QString::fromStdString(C[0]));
    W->actSearchStartExecute();
    ASSERT_TRUE(WaitIdle(*W));
    ASSERT_TRUE(WaitUntil([&] { return !Errors.empty(); }));
    EXPECT_EQ(Errors, std::vector<std::string>{C[1]});
    EXPECT_EQ(W->Results()->Count(), 0);
    EXPECT_FALSE(W->aniAnimate->Active());
  }
}

// A request that finds nothing to carry it out (no application, no launcher) says so.
TEST_F(TWindowUseTest, ARequestThatCouldNotBeMadeIsShown) {
  auto W = Open();
  W->AddResultRow(TResultRow{"a.txt", {Root, "1", "", "", ""}});
  W->DrainResults(true);
  W->lvwResults->setCurrentIndex(W->Results()->index(0, 0));
  Answer = false;
  W->UpdateActions();
  W->actSearchOpenFileSelected->trigger();
  W->actSearchOpenSelectedFolder->trigger();
  EXPECT_EQ(Errors,
            (std::vector<std::string>{"Nothing on this desktop could open \"" + Root + "a.txt\".",
                                      "Nothing on this desktop could open \"" + Root + "\"."}));
}

// A cell whose text is cut off shows it whole as a tool tip; a cell shown whole shows none.
// The column headers carry their captions as tips.
TEST_F(TWindowUseTest, CutOffCellsShowTheirTextAsAToolTip) {
  auto W = Open();
  const std::string Long = "a-name-much-longer-than-its-column-" + std::string(80, 'x') + ".txt";
  W->AddResultRow(TResultRow{Long, {"/f/", "1", "", "", ""}});
  W->AddResultRow(TResultRow{"a", {"/f/", "1", "", "", ""}});
  W->DrainResults(true);
  auto TipAt = [&](int Row, int Col) {
    QToolTip::hideText();
    EXPECT_TRUE(WaitUntil([] { return !QToolTip::isVisible(); }, 5000));
    const QRect Cell = W->lvwResults->visualRect(W->Results()->index(Row, Col));
    const QPoint Pos = Cell.center();
    QHelpEvent Help(QEvent::ToolTip, Pos, W->lvwResults->viewport()->mapToGlobal(Pos));
    QCoreApplication::sendEvent(W->lvwResults->viewport(), &Help);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
  };
  EXPECT_EQ(TipAt(0, 0).toStdString(), Long);
  EXPECT_EQ(TipAt(1, 0), QString()) << "shown whole";
  EXPECT_EQ(TipAt(1, 1), QString());
  for (int C = 0; C < TResultModel::ColumnCount; ++C)
    EXPECT_EQ(W->Results()->headerData(C, Qt::Horizontal, Qt::ToolTipRole),
              W->Results()->headerData(C, Qt::Horizontal, Qt::DisplayRole));
}

// A saved place off every screen: the window opens on a screen; the file keeps its values
// until the next save.
TEST_F(TWindowUseTest, APlaceOffEveryScreenOpensOnAScreen) {
  WriteFile(FFile, "[formMain]\nMainLeft=3000\nMainTop=2000\nMainWidth=596\nMainHeight=529\n");
  auto W = Open();
  const QRect Avail = QGuiApplication::primaryScreen()->availableGeometry();
  EXPECT_TRUE(Avail.contains(W->pos())) << W->pos().x() << "," << W->pos().y();
  EXPECT_EQ(MainSettings.MainLeft, 3000);
  EXPECT_EQ(MainSettings.MainTop, 2000);
  EXPECT_EQ(testing::ReadFile(FFile),
            "[formMain]\nMainLeft=3000\nMainTop=2000\nMainWidth=596\nMainHeight=529\n");
}

// A large file whose last bytes hold the word, big enough that its scan takes a while; empty
// when the file system has no sparse files.
std::string MakeLargeFile(const std::string& Dir) {
  const std::string Path = Dir + "big.bin";
  fs::create_directories(Dir);
  const int Fd = ::open(Path.c_str(), O_CREAT | O_WRONLY | O_TRUNC | O_CLOEXEC, 0644);
  if (Fd < 0) return {};
  const off_t Size = off_t{4} << 30;
  const bool Ok = ::ftruncate(Fd, Size) == 0 && ::pwrite(Fd, " needle ", 8, Size - 8) == 8;
  ::close(Fd);
  return Ok ? Path : std::string();
}

// A worker thread that sleeps in a signal handler stands for one stuck in a read of a slow
// mount (FUSE, network) for seconds.
void StuckInARead(int) {
  timespec Left{1, 500000000};
  while (::nanosleep(&Left, &Left) != 0) {
  }
}

// While it lives, SIGUSR2 makes the thread it reaches sleep in StuckInARead.
struct TStuckOnSignal {
  TStuckOnSignal() {
    struct sigaction Sa {};
    Sa.sa_handler = StuckInARead;
    sigemptyset(&Sa.sa_mask);
    Installed = sigaction(SIGUSR2, &Sa, &Old) == 0;
  }
  ~TStuckOnSignal() {
    if (Installed) sigaction(SIGUSR2, &Old, nullptr);
  }
  TStuckOnSignal(const TStuckOnSignal&) = delete;
  TStuckOnSignal& operator=(const TStuckOnSignal&) = delete;
  bool Installed = false;
  struct sigaction Old {};
};

std::set<pid_t> Threads() {
  std::set<pid_t> Out;
  for (const auto& E : fs::directory_iterator("/proc/self/task"))
    Out.insert(static_cast<pid_t>(std::stol(E.path().filename().string())));
  return Out;
}

class TLargeFileTest : public TWindowUseTest {
 protected:
  // Starts a search for the word of the large file; true once the worker is in its scan.
  bool StartInTheScan(TfrmMain& W) {
    const std::set<pid_t> Before = Threads();
    W.edDirectories->setText(QString::fromStdString(Dir));
    W.cboFilemask->setEditText(QStringLiteral("big.bin"));
    W.cboKeyWords->setEditText(QStringLiteral("needle"));
    W.actSearchStartExecute();
    // The status shows the folder until the one file is done: the scan has begun.
    if (!WaitUntil([&] { return W.PanelText(3).startsWith("(D) ") || W.SearchState() == ssIdle; }))
      return false;
    QTest::qWait(300);
    if (W.SearchThread()->Finished()) return false;
    Workers.clear();
    for (const pid_t T : Threads())
      if (!Before.contains(T)) Workers.push_back(T);
    return true;
  }
  void SetUp() override {
    TWindowUseTest::SetUp();
    Dir = FDir + "large/";
    File = MakeLargeFile(Dir);
  }
  std::string Dir, File;
  std::vector<pid_t> Workers;  // the search's threads (several when it examines in parallel)
  // Every thread of the search stuck in a read at once, as on a slow mount.
  void StickWorkers() {
    for (const pid_t T : Workers) ASSERT_EQ(::syscall(SYS_tgkill, ::getpid(), T, SIGUSR2), 0);
  }
};

// Stop reaches the scan of one large file: the window is idle at once, and the file whose
// scan was cut short is not listed.
TEST_F(TLargeFileTest, StopDuringTheScanOfOneLargeFileEndsItAtOnce) {
  if (File.empty()) GTEST_SKIP() << "no sparse files here";
  auto W = Open();
  if (!StartInTheScan(*W)) GTEST_SKIP() << "the scan ended before the stop";
  W->UpdateActions();
  W->actSearchStop->trigger();
  EXPECT_EQ(W->SearchState(), ssIdle);
  ASSERT_TRUE(WaitUntil([&] {
    W->UpdateActions();
    return W->SearchThread()->Finished() && W->actSearchStart->isEnabled();
  }));
  EXPECT_EQ(W->SearchThread()->FoundCount, 0);
  EXPECT_EQ(W->Results()->Count(), 0);
  EXPECT_FALSE(W->aniAnimate->Active());
}

// A worker stuck for seconds in one read: Stop returns and the window goes on serving events
// while it waits; Close hides the window at once and serves events until the worker ends.
TEST_F(TLargeFileTest, AWorkerStuckInAReadFreezesNeitherStopNorClose) {
  if (File.empty()) GTEST_SKIP() << "no sparse files here";
  const TStuckOnSignal Handler;
  ASSERT_TRUE(Handler.Installed);
  auto W = Open();
  if (!StartInTheScan(*W) || Workers.empty()) GTEST_SKIP() << "no worker in its scan";
  StickWorkers();
  QTest::qWait(50);
  W->actSearchStopExecute();
  EXPECT_EQ(W->SearchState(), ssIdle);
  bool ServedWhileStuck = false;
  QTimer::singleShot(20, [&] { ServedWhileStuck = !W->SearchThread()->Finished(); });
  ASSERT_TRUE(WaitUntil([&] { return W->SearchThread()->Finished(); }));
  EXPECT_TRUE(ServedWhileStuck) << "the event loop ran while the worker was stuck";
  ASSERT_TRUE(WaitIdle(*W));

  // Close.
  if (!StartInTheScan(*W) || Workers.empty()) GTEST_SKIP() << "no worker in its scan";
  StickWorkers();
  QTest::qWait(50);
  bool HiddenWhileStuck = false;
  QTimer::singleShot(20,
                     [&] { HiddenWhileStuck = !W->isVisible() && !W->SearchThread()->Finished(); });
  W->close();
  EXPECT_TRUE(HiddenWhileStuck) << "hidden at once, events served while waiting";
  EXPECT_TRUE(W->SearchThread()->Finished());
  EXPECT_EQ(W->SearchState(), ssIdle);
}

// A worker stuck for longer than Close waits (a hung mount): the window goes without it,
// its settings written, and the search is left behind until the worker ends.
TEST_F(TLargeFileTest, CloseLeavesBehindAWorkerStuckLongerThanItWaits) {
  if (File.empty()) GTEST_SKIP() << "no sparse files here";
  const TStuckOnSignal Handler;
  ASSERT_TRUE(Handler.Installed);
  auto W = Open();
  W->SetCloseGrace(200);  // the workers sleep 1.5 s
  if (!StartInTheScan(*W) || Workers.empty()) GTEST_SKIP() << "no worker in its scan";
  std::remove(FFile.c_str());
  StickWorkers();
  QTest::qWait(50);
  W->close();
  EXPECT_TRUE(TfrmMain::SearchesLeftBehind()) << "Close waited for the stuck worker";
  EXPECT_EQ(W->SearchThread(), nullptr);
  EXPECT_FALSE(W->isVisible());
  EXPECT_TRUE(testing::ReadFile(FFile).find("big.bin") != std::string::npos)
      << "the settings, with the mask just used, are written";
  W.reset();
  ASSERT_TRUE(WaitUntil([&] { return !TfrmMain::SearchesLeftBehind(); }));
}

// After Stop, a worker stuck in a read (a hung mount, for good as far as the window knows)
// keeps no new search from starting. When it wakes, nothing of it reaches the new search's
// rows or panels; and it may end after its window has gone.
TEST_F(TLargeFileTest, ANewSearchStartsWhileAStoppedWorkerIsStuckAndTheStuckOneIsNeverHeard) {
  if (File.empty()) GTEST_SKIP() << "no sparse files here";
  const TStuckOnSignal Handler;
  ASSERT_TRUE(Handler.Installed);
  auto Gone = [](const std::vector<pid_t>& Stuck) {
    return WaitUntil([&] {
      const std::set<pid_t> Now = Threads();
      return std::none_of(Stuck.begin(), Stuck.end(), [&](pid_t T) { return Now.contains(T); });
    });
  };
  auto SearchTheTree = [&](TfrmMain& W) {
    W.UpdateActions();
    ASSERT_TRUE(W.actSearchStart->isEnabled()) << "Start waits for the stuck worker";
    W.edDirectories->setText(QString::fromStdString(Root));
    W.cboFilemask->setEditText(QStringLiteral("*.txt"));
    W.cboKeyWords->setEditText(QStringLiteral("hello"));
    W.chkRecursive->setChecked(true);
    W.actSearchStart->trigger();
    ASSERT_NE(W.SearchThread(), nullptr);
    ASSERT_TRUE(WaitIdle(W));
  };

  auto W = Open();
  if (!StartInTheScan(*W) || Workers.empty()) GTEST_SKIP() << "no worker in its scan";
  StickWorkers();
  QTest::qWait(50);
  W->actSearchStopExecute();
  const std::vector<pid_t> Stuck = Workers;
  SearchTheTree(*W);
  if (!Threads().contains(Stuck[0])) GTEST_SKIP() << "the worker woke before the new search ended";
  EXPECT_EQ(Names(*W), (std::vector<std::string>{"a.txt", "b.txt"}));
  std::vector<QString> Panels;
  for (int I = 0; I < 4; ++I) Panels.push_back(W->PanelText(I));
  ASSERT_TRUE(Gone(Stuck));
  QTest::qWait(100);  // whatever the old worker handed over is served by now
  EXPECT_EQ(Names(*W), (std::vector<std::string>{"a.txt", "b.txt"}));
  for (int I = 0; I < 4; ++I) EXPECT_EQ(W->PanelText(I), Panels[I]) << "panel " << I;
  EXPECT_EQ(W->SearchState(), ssIdle);
  EXPECT_FALSE(W->aniAnimate->Active());
  EXPECT_TRUE(Errors.empty());

  // The window goes while the stopped worker is still stuck; the worker ends later.
  if (!StartInTheScan(*W) || Workers.empty()) GTEST_SKIP() << "no worker in its scan";
  StickWorkers();
  QTest::qWait(50);
  W->actSearchStopExecute();
  SearchTheTree(*W);
  const std::vector<pid_t> StuckAtClose = Workers;
  W.reset();
  ASSERT_TRUE(Gone(StuckAtClose));
  QTest::qWait(100);
}

}  // namespace
}  // namespace mirsek
