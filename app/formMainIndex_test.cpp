// The instant search through the window's own widgets: typing filters the index, clearing
// empties the list, Folders and the filters narrow it, Start with words gives the walk's rows,
// changes on disk reach the list, the watch limit is told, and the settings are kept apart
// from mirsek.ini.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "app/FiltersPage.h"
#include "app/IndexSettings.h"
#include "app/ResultModel.h"
#include "app/SettingsFixture_test.h"
#include "app/formMain.h"
#include "platform/CommandObject.h"
#include "tests/support/TestTempDir.h"

namespace mirsek {
namespace {

using testing::ReadFile;
using testing::WriteFile;

// Polls Cond and runs the event loop for 5 ms between tries, which is what lets queued answers,
// the ask timer and the row slices reach the window. Cond is tried before the deadline, so one
// that holds on entry returns true with no event run; wait for a state the list is not in yet.
bool WaitUntil(const std::function<bool()>& Cond, int TimeoutMs = 30000) {
  QDeadlineTimer Deadline(TimeoutMs);
  while (!Cond()) {
    if (Deadline.hasExpired()) return false;
    QTest::qWait(5);
  }
  return true;
}

// Each test gets a cache folder, a small file tree and index settings of its own below FDir, so an
// index written by one test is not read by the next.
class TInstantSearchTest : public TSettingsFolderTest {
 protected:
  void SetUp() override {
    TSettingsFolderTest::SetUp();
    *CommandObject = TCommandObject();
    FormatSettings() = CFormatSettings();
    // Copied into a string before setenv runs, as the pointer getenv gives may not outlive a
    // change of the variable.
    const char* Cache = std::getenv("XDG_CACHE_HOME");
    if (Cache != nullptr) FOldCache = Cache;
    // Tells a variable that was unset from one set to an empty text; TearDown removes the first
    // and puts the second back.
    FHadCache = Cache != nullptr;
    ::setenv("XDG_CACHE_HOME", (FDir + "cache").c_str(), 1);
    // Ends in "/" because the expected paths are made by plain appending, as in Root +
    // "sub/gamma.txt", and are compared with the rows as text.
    Root = FDir + "tree/";
    // The tests count on this tree: seven files in Root and three folders below it. Five names
    // hold "alpha" in some case, six end in ".txt", and five files contain "needle". A file added
    // here changes the counts expected below.
    WriteFile(Root + "Alpha.txt", "one needle");
    WriteFile(Root + "alphabet.md", "no");
    WriteFile(Root + "beta.txt", "needle");
    WriteFile(Root + "sub/ALPHA2.txt", "needle here");
    WriteFile(Root + "sub/gamma.txt", "none");
    WriteFile(Root + "sub/deep/alpha3.txt", "needle");
    WriteFile(Root + "skip/alpha4.txt", "needle");
    TIndexSettings S;
    S.Roots = {Root};
    // Written before a window is opened, since BuildIndex reads these settings once. No "On" is
    // written, so the mode starts off.
    IniWriteStrings(ExtraSettingsLocation(), IndexSettingsSection, IndexSettingsEntries(S));
  }
  void TearDown() override {
    if (FHadCache)
      ::setenv("XDG_CACHE_HOME", FOldCache.c_str(), 1);
    else
      ::unsetenv("XDG_CACHE_HOME");
    *CommandObject = TCommandObject();
    TSettingsFolderTest::TearDown();
  }

  // EXPECT and not ASSERT is used inside, as a gtest ASSERT returns without a value and needs a
  // void function.
  std::unique_ptr<TfrmMain> Open(std::size_t WatchLimit = 0) {
    auto W = std::make_unique<TfrmMain>();
    // StartIndex reads the limit when it makes the live index, so it is set before the mode is
    // turned on; 0 leaves the live index's own limit alone.
    W->IndexWatchLimit = WatchLimit;
    W->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(W.get()));
    return W;
  }
  // Turns the instant search on and waits for the index.
  static void TurnOn(TfrmMain& W, const std::string& Folder) {
    // The boxes are set first: while the mode is off their changes ask nothing, and the query made
    // on turning it on already has this folder.
    W.edDirectories->setText(QString::fromStdString(Folder));
    W.chkRecursive->setChecked(true);
    // Triggering a checkable action toggles it, so a mode that is on already must be left alone.
    if (!W.actViewInstantSearch->isChecked()) W.actViewInstantSearch->trigger();
    // A failure here ends TurnOn but not the test that called it.
    ASSERT_TRUE(WaitUntil([&] { return W.IndexStatus().Ready; }));
  }
  static void Type(TfrmMain& W, const char* Text) {
    W.cboFilemask->setFocus();
    // With the old text selected the first key replaces it. Each key changes the text, so the
    // window asks as it would for a user typing.
    W.cboFilemask->lineEdit()->selectAll();
    // No keys at all would leave the old text in place, so an empty text is typed as Delete on the
    // selection.
    if (*Text == 0)
      QTest::keyClick(W.cboFilemask, Qt::Key_Delete);
    else
      QTest::keyClicks(W.cboFilemask, Text);
  }
  // The rows once the list shows Want (in the list's order).
  static std::vector<std::string> Rows(const TfrmMain& W) {
    std::vector<std::string> Out;
    for (int R = 0; R < W.Results()->Count(); ++R) Out.push_back(W.Results()->Path(R));
    return Out;
  }
  // Compares sorted copies, so order does not matter, but a path listed twice does: the vectors
  // must agree in length and in every element.
  static bool Shows(const TfrmMain& W, std::vector<std::string> Want) {
    std::vector<std::string> Got = Rows(W);
    std::sort(Got.begin(), Got.end());
    std::sort(Want.begin(), Want.end());
    return Got == Want;
  }

  std::string Root, FOldCache;
  bool FHadCache = false;
};

// The first window lives in an inner block and is destroyed before the second opens, so the second
// can know the mode only from the file.
TEST_F(TInstantSearchTest, IsOffByDefaultOnItsOwnKeyAndKeptInTheExtrasFile) {
  {
    auto W = Open();
    EXPECT_FALSE(W->actViewInstantSearch->isChecked());
    EXPECT_EQ(W->Index(), nullptr) << "nothing is indexed while the mode is off";
    EXPECT_EQ(W->actViewInstantSearch->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_I));
    auto* View = W->findChild<QMenu*>(QStringLiteral("mnuView"));
    ASSERT_NE(View, nullptr);
    EXPECT_TRUE(View->actions().contains(W->actViewInstantSearch));
    auto* Search = W->findChild<QMenu*>(QStringLiteral("mnuSearch"));
    ASSERT_NE(Search, nullptr);
    EXPECT_TRUE(Search->actions().contains(W->actSearchIndexSettings));
    // No other action of the window answers to the same key.
    for (QAction* A : W->findChildren<QAction*>()) {
      if (A == W->actViewInstantSearch) continue;
      EXPECT_FALSE(A->shortcuts().contains(W->actViewInstantSearch->shortcut()))
          << A->objectName().toStdString();
    }
    TurnOn(*W, Root);
    W->close();
  }
  EXPECT_EQ(ReadFile(FFile).find("Instant"), std::string::npos);
  // The text spans the line break, so "On=1" must stand directly below its section's header.
  // Turning the mode on has written it.
  EXPECT_NE(ReadFile(ExtraSettingsLocation().ReadPath).find("[InstantSearch]\nOn=1"),
            std::string::npos);
  // Nobody triggers the action here: BuildIndex reads "On" and starts the index itself.
  auto W = Open();
  EXPECT_TRUE(W->actViewInstantSearch->isChecked());
  EXPECT_NE(W->Index(), nullptr);
}

TEST_F(TInstantSearchTest, TypingFiltersTheIndexAndClearingEmptiesTheList) {
  auto W = Open();
  TurnOn(*W, Root);
  // A text without wildcards: the names holding it, whatever their case.
  Type(*W, "alpha");
  const std::vector<std::string> Alphas = {Root + "Alpha.txt", Root + "alphabet.md",
                                           Root + "sub/ALPHA2.txt", Root + "sub/deep/alpha3.txt",
                                           Root + "skip/alpha4.txt"};
  EXPECT_TRUE(WaitUntil([&] { return Shows(*W, Alphas); })) << Rows(*W).size();
  // Panel 1 holds the number of names matched.
  EXPECT_EQ(W->PanelText(1), QStringLiteral("5"));
  // Seven files and the three folders sub, sub/deep and skip make 10; the index counts folders as
  // names too.
  EXPECT_TRUE(W->PanelText(3).contains(QStringLiteral("10 names"))) << W->PanelText(3).toStdString();
  // One more letter narrows the list; a wildcard makes it a mask.
  QTest::keyClicks(W->cboFilemask, "b");
  // The key is sent directly because Type would replace the text; the box now reads "alphab",
  // which one name holds.
  EXPECT_TRUE(WaitUntil([&] { return Shows(*W, {Root + "alphabet.md"}); }));
  // Capitals in the mask still find the six ".txt" files, all but alphabet.md.
  Type(*W, "*.TXT");
  EXPECT_TRUE(WaitUntil([&] { return W->Results()->Count() == 6; })) << Rows(*W).size();
  Type(*W, "a?pha*");
  EXPECT_TRUE(WaitUntil([&] {
    return Shows(*W, {Root + "Alpha.txt", Root + "alphabet.md", Root + "sub/ALPHA2.txt",
                      Root + "sub/deep/alpha3.txt", Root + "skip/alpha4.txt"});
  }));
  // Cleared, the list is empty.
  Type(*W, "");
  EXPECT_TRUE(WaitUntil([&] { return W->Results()->Count() == 0; }));
  // Off, the list is the window's own again.
  Type(*W, "beta");
  // Rows must be on show before the mode goes off, or the empty list checked below would prove
  // nothing.
  EXPECT_TRUE(WaitUntil([&] { return Shows(*W, {Root + "beta.txt"}); }));
  W->actViewInstantSearch->trigger();
  EXPECT_EQ(W->Index(), nullptr);
  // Checked without waiting: the handler drops the index and clears the list within the trigger
  // itself.
  EXPECT_EQ(W->Results()->Count(), 0);
}

TEST_F(TInstantSearchTest, AnAnswerOfManyRowsFillsTheListOnceInWalkOrder) {
  // Below InstantStep, so whatever follows the first hits fits in one further slice.
  const int N = 1700;
  for (int I = 0; I < N; ++I)
    WriteFile(Root + "many/d" + std::to_string(I % 13) + "/many" + std::to_string(I), "");
  auto W = Open();
  TurnOn(*W, Root);
  Type(*W, "many");
  // The folder "many" holds the typed text as well, yet the count is exactly N: folders are not
  // given as rows.
  ASSERT_TRUE(WaitUntil([&] { return W->Results()->Count() == N; })) << W->Results()->Count();
  // Time for a late slice or a repeated answer to arrive; rows appended twice would push the count
  // past N.
  QTest::qWait(100);
  EXPECT_EQ(W->Results()->Count(), N);
  EXPECT_EQ(W->PanelText(1), QString::number(N));
  // The rows the first part of the answer showed are the whole answer's first ones.
  TIndexQuery Q;
  Q.Folder = Root;
  Q.Mask = InstantMask("many");
  const TIndexHits Hits = W->Index()->Query(Q);
  // An ASSERT, since the loop below reads Hits by row number up to N.
  ASSERT_EQ(Hits.Size(), static_cast<std::size_t>(N));
  // Compared unsorted, row by row, because the order is what is tested here.
  for (int R = 0; R < N; ++R) ASSERT_EQ(W->Results()->Path(R), Hits.Path(R)) << R;
}

TEST_F(TInstantSearchTest, FoldersAndTheFiltersNarrowTheList) {
  auto W = Open();
  TurnOn(*W, Root);
  Type(*W, "alpha");
  ASSERT_TRUE(WaitUntil([&] { return W->Results()->Count() == 5; }));
  W->edDirectories->setText(QString::fromStdString(Root + "sub"));
  EXPECT_TRUE(WaitUntil([&] {
    return Shows(*W, {Root + "sub/ALPHA2.txt", Root + "sub/deep/alpha3.txt"});
  }));
  // Without subfolders sub/deep/alpha3.txt drops out and the file directly in sub stays.
  W->chkRecursive->setChecked(false);
  EXPECT_TRUE(WaitUntil([&] { return Shows(*W, {Root + "sub/ALPHA2.txt"}); }));
  // These three changes come in one turn of the event loop, so the zero-interval ask timer sends a
  // single query with the final state of the boxes.
  W->edDirectories->setText(QString::fromStdString(Root));
  W->chkRecursive->setChecked(true);
  // Takes out skip/alpha4.txt and sub/deep/alpha3.txt, leaving three of the five.
  W->FiltersPage->cboSkipFolders->setEditText(QStringLiteral("skip;deep"));
  EXPECT_TRUE(WaitUntil([&] {
    return Shows(*W, {Root + "Alpha.txt", Root + "alphabet.md", Root + "sub/ALPHA2.txt"});
  }));
  // The extra mask widens the answer: a name may match either mask, so sub/gamma.txt joins the
  // three.
  W->FiltersPage->cboAlsoMasks->setEditText(QStringLiteral("gamma*"));
  EXPECT_TRUE(WaitUntil([&] {
    return Shows(*W, {Root + "Alpha.txt", Root + "alphabet.md", Root + "sub/ALPHA2.txt",
                      Root + "sub/gamma.txt"});
  }));
  // A folder the index does not hold gives no rows, and the status bar says so.
  W->edDirectories->setText(QString::fromStdString(FDir));
  // FDir is the parent of the one indexed root, so the index cannot answer for it.
  EXPECT_TRUE(WaitUntil([&] { return W->Results()->Count() == 0; }));
  EXPECT_TRUE(WaitUntil([&] { return W->PanelText(3).contains(QStringLiteral("does not cover")); }))
      << W->PanelText(3).toStdString();
}

// The rows and the panels of a search, the access time left out (reading a file moves it).
std::vector<std::string> Outcome(const TfrmMain& W) {
  std::vector<std::string> Lines;
  const TResultModel& M = *W.Results();
  for (int R = 0; R < M.Count(); ++R) {
    std::string Line;
    // Column 4 is the one left out.
    for (int C : {0, 1, 2, 3, 5}) Line += std::string(M.Text(R, C)) + "|";
    Lines.push_back(Line);
  }
  // Panel 3 is not compared, as the instant search writes the state of the index there. The three
  // panels are always added, so an outcome without rows has exactly three lines.
  for (int P = 0; P < 3; ++P) Lines.push_back(W.PanelText(P).toStdString());
  return Lines;
}

TEST_F(TInstantSearchTest, StartWithWordsGivesTheRowsAndCountsOfTheWalk) {
  struct TCase {
    const char* Mask;
    const char* Words;
    const char* Skip;
  };
  // In the first case five names match but alphabet.md does not contain "needle", so names and
  // contents both have a say.
  const TCase Cases[] = {{"alpha", "needle", ""}, {"txt", "", ""}, {"*", "needle", "deep"},
                         {"*.md", "", ""}};
  auto W = Open();
  for (const TCase& C : Cases) {
    // The walk, with the mask the instant search makes of the text.
    if (W->actViewInstantSearch->isChecked()) W->actViewInstantSearch->trigger();
    W->edDirectories->setText(QString::fromStdString(Root));
    W->chkRecursive->setChecked(true);
    W->cboFilemask->setEditText(QString::fromStdString(InstantMask(C.Mask)));
    W->cboKeyWords->setEditText(QString::fromLatin1(C.Words));
    W->FiltersPage->cboSkipFolders->setEditText(QString::fromLatin1(C.Skip));
    W->UpdateActions();
    W->actSearchStart->trigger();
    ASSERT_TRUE(WaitUntil([&] { return W->SearchState() == ssIdle; }));
    // Kept before the mode is turned on, as the instant answer then replaces these rows.
    const std::vector<std::string> Walked = Outcome(*W);
    // More than the three panel lines, so at least one row was found and two empty lists cannot
    // pass as equal.
    ASSERT_GT(Walked.size(), 3u) << C.Mask;

    // Waits until the index is ready; before that PrepareIndexSearch leaves the search to a walk.
    TurnOn(*W, Root);
    W->cboFilemask->setEditText(QString::fromLatin1(C.Mask));
    W->UpdateActions();
    W->actSearchStart->trigger();
    // Stops the test before the next line uses a null thread.
    ASSERT_NE(W->SearchThread(), nullptr);
    EXPECT_NE(W->SearchThread()->IndexHits, nullptr) << "the index answered, no walk";
    ASSERT_TRUE(WaitUntil([&] { return W->SearchState() == ssIdle; }));
    EXPECT_EQ(Outcome(*W), Walked) << C.Mask << " " << C.Words;
  }
}

TEST_F(TInstantSearchTest, ChangesOnDiskReachTheList) {
  auto W = Open();
  TurnOn(*W, Root);
  Type(*W, "omega");
  ASSERT_TRUE(WaitUntil([&] { return W->Results()->Count() == 0; }));
  // The folder is new as well, so the update has to find a file in a folder that was not there
  // when the index was read.
  WriteFile(Root + "sub/new/omega.txt", "x");
  // The list follows the disk at most once in FollowEveryMs, one second, so ten seconds leave
  // ample room.
  EXPECT_TRUE(WaitUntil([&] { return Shows(*W, {Root + "sub/new/omega.txt"}); }, 10000));
  // Only the folder is renamed; the row must change its path although the file itself was not
  // touched.
  std::filesystem::rename(Root + "sub/new", Root + "moved");
  EXPECT_TRUE(WaitUntil([&] { return Shows(*W, {Root + "moved/omega.txt"}); }, 10000));
  std::filesystem::remove(Root + "moved/omega.txt");
  EXPECT_TRUE(WaitUntil([&] { return W->Results()->Count() == 0; }, 10000));
  // Neither the watch limit nor an overflow was met, so the rows above came from full live
  // updates.
  EXPECT_FALSE(W->PanelText(3).contains(QStringLiteral("partial")));
}

TEST_F(TInstantSearchTest, TheWatchLimitIsToldAndTheFolderReadAll) {
  auto W = Open(5);  // the tree's five folders, no more
  TurnOn(*W, Root);
  Type(*W, "late");
  EXPECT_FALSE(W->PanelText(3).contains(QStringLiteral("partial")));
  // Makes two folders, sub/later and sub/later/deeper, which takes the tree past the limit.
  // "later" also holds the typed text but gives no row.
  WriteFile(Root + "sub/later/deeper/late.txt", "x");
  EXPECT_TRUE(WaitUntil([&] { return Shows(*W, {Root + "sub/later/deeper/late.txt"}); }, 10000));
  // An overflow is also told as "live updates partial"; the word "limit" is what tells the two
  // reasons apart.
  EXPECT_TRUE(WaitUntil([&] {
    return W->PanelText(3).contains(QStringLiteral("live updates partial")) &&
           W->PanelText(3).contains(QStringLiteral("limit"));
  })) << W->PanelText(3).toStdString();
}

TEST_F(TInstantSearchTest, IndexSettingsChangeWhatIsIndexed) {
  TfrmIndexSettings Dialog;
  TIndexSettings S;
  S.Roots = {Root, FDir + "other/"};
  S.SkipFolders = "skip;*.tmp";
  S.Hidden = false;
  Dialog.SetSettings(S);
  Dialog.AddRoot(Root.substr(0, Root.size() - 1));  // named again without its "/"
  Dialog.AddRoot("relative/path");                  // not a folder one can index
  // Still two: the same folder without its slash is not added again, and the relative path is
  // refused.
  EXPECT_EQ(Dialog.lstRoots->count(), 2);
  EXPECT_TRUE(Dialog.Settings() == S);
  // Remove takes the selected root out; it is there only with a selection.
  EXPECT_FALSE(Dialog.btnRemoveRoot->isEnabled());
  // Item 1 is the "other/" root, so Root is the one left after the click.
  Dialog.lstRoots->item(1)->setSelected(true);
  ASSERT_TRUE(Dialog.btnRemoveRoot->isEnabled());
  QTest::mouseClick(Dialog.btnRemoveRoot, Qt::LeftButton);
  Dialog.chkHidden->setChecked(true);
  S.Roots = {Root};
  S.Hidden = true;
  EXPECT_TRUE(Dialog.Settings() == S);

  auto W = Open();
  TurnOn(*W, Root);
  Type(*W, "alpha");
  ASSERT_TRUE(WaitUntil([&] { return W->Results()->Count() == 5; }));
  // Stands in for the modal dialog, whose exec would wait for a user; returning true means
  // accepted.
  W->EditIndexSettings = [](TfrmMain&, TIndexSettings& Settings) {
    Settings.SkipFolders = "skip";
    return true;
  };
  W->actSearchIndexSettings->trigger();
  // Read straight after the trigger: the new index has its settings at once, though its names may
  // still be on their way.
  EXPECT_EQ(W->Index()->Settings().SkipFolders, "skip");
  // Five less skip/alpha4.txt. The window asks again by itself once the new index is ready.
  EXPECT_TRUE(WaitUntil([&] { return W->Results()->Count() == 4; })) << Rows(*W).size();
  EXPECT_EQ(ReadFile(FFile).find("skip"), std::string::npos);
  EXPECT_TRUE(ReadIndexSettings(TIniFile::Load(ExtraSettingsLocation().ReadPath)) ==
              W->IndexSettings());
  // Cancelled, nothing changes.
  W->EditIndexSettings = [](TfrmMain&, TIndexSettings& Settings) {
    // Changes the copy the window handed over; with false returned the copy is dropped and nothing
    // is saved.
    Settings.Hidden = !Settings.Hidden;
    return false;
  };
  const TNameIndexSet* Before = W->Index();
  W->actSearchIndexSettings->trigger();
  // An accepted change would have ended this index and made another.
  EXPECT_EQ(W->Index(), Before);
}

}  // namespace
}  // namespace mirsek
