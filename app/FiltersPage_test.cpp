// The Filters tab in the window: its place and controls, the search it sets up (the same rows
// as the engine gives mirsek-find), a bad expression in the error box, its histories in the
// additions' own settings file, Clear; the readers' options and limits.
#include "app/FiltersPage.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <algorithm>
#include <functional>
#include <memory>
#include <set>

#include "app/Accessibility.h"
#include "app/ResultModel.h"
#include "app/SettingsFixture_test.h"
#include "app/Translations.h"
#include "app/formMain.h"
#include "engine/uFindThread.h"
#include "platform/CommandObject.h"
#include "tests/support/TestTempDir.h"

namespace mirsek {
namespace {

using testing::ReadFile;
using testing::WriteFile;

// Polls Cond until it holds or the time is up. QTest::qWait runs the event loop between the
// checks, so queued signals and timers still get through; a plain sleep would hold them back. A
// condition that already holds returns at once.
bool WaitUntil(const std::function<bool()>& Cond, int TimeoutMs = 60000) {
  QDeadlineTimer Deadline(TimeoutMs);
  while (!Cond()) {
    if (Deadline.hasExpired()) return false;
    QTest::qWait(5);
  }
  return true;
}

// Stands in for the window's list and keeps full paths. A set makes the comparison independent of
// the order in which files are found, and a path added twice counts once. Folder and name are
// joined with nothing between them, so the folder has to bring its own slash.
class TCollector : public TResultList {
 public:
  void AddResultRow(const TResultRow& Row) override { Paths.insert(Row.SubItems[0] + Row.Caption); }
  std::set<std::string> Paths;
};

// Gives each test a small tree in which the files differ by one trait: extension, folder, letter
// case or a letter beyond a to z. A change to one file's text or place can alter the expected sets
// of several tests.
class TFiltersTabTest : public TSettingsFolderTest {
 protected:
  void SetUp() override {
    TSettingsFolderTest::SetUp();
    *CommandObject = TCommandObject();
    // Messages are collected here and can be compared as text. The hook holds this, so TearDown
    // has to take it out before the fixture goes away.
    SetErrorBoxHook([this](const std::string& M) { Errors.push_back(M); });
    Root = FDir + "tree/";
    WriteFile(Root + "a.c", "int PM_SUSPEND_RESUME;\n");
    WriteFile(Root + "b.h", "#define PM_WAKE_RESUME 1\n");
    WriteFile(Root + "c.txt", "PM_X_RESUME\n");
    // The capital É is matched by "émile" only when case is ignored beyond a to z.
    WriteFile(Root + "d.c", "Émile\n");
    WriteFile(Root + ".git/e.c", "PM_GIT_RESUME\n");
    WriteFile(Root + "build/f.h", "PM_BUILD_RESUME\n");
    // The lower-case twin of the other words: found without Case Sensitive, missed with it.
    WriteFile(Root + "src/g.c", "pm_lower_resume\n");
  }
  void TearDown() override {
    SetErrorBoxHook(nullptr);
    *CommandObject = TCommandObject();
    TSettingsFolderTest::TearDown();
  }
  // Returns only when the window is exposed, because focus and key events need a window that is
  // really on screen. A second call builds a new window that loads the settings from the files
  // again.
  std::unique_ptr<TfrmMain> Open() {
    auto W = std::make_unique<TfrmMain>();
    W->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(W.get()));
    return W;
  }
  TFiltersPage* Page(TfrmMain& W) { return W.findChild<TFiltersPage*>(); }
  std::set<std::string> Search(TfrmMain& W) {
    W.UpdateActions();
    W.actSearchStartExecute();
    // The rows are read only after the search is idle, since a running one could still add some.
    EXPECT_TRUE(WaitUntil([&] { return W.SearchState() == ssIdle; }));
    std::set<std::string> Out;
    for (int R = 0; R < W.Results()->Count(); ++R) Out.insert(W.Results()->Path(R));
    return Out;
  }
  // What mirsek-find runs for the same options: the criteria and the extras, no window.
  std::set<std::string> Headless(const std::string& Mask, const std::string& Words,
                                 bool CaseSensitive, const TSearchExtras& Extras) {
    // Declared before the thread object, so it is destroyed after it and the pointer in ListView
    // stays valid throughout.
    TCollector C;
    TVoSearchThread S;
    S.Folder = Root;
    S.Mask = Mask;
    S.SearchWords = Words;
    // Fixed to true, so a window compared with this must have its recursive box checked.
    S.Recursive = true;
    S.CaseSensitive = CaseSensitive;
    S.Extras = Extras;
    S.ListView = &C;
    S.Resume();
    // Paths may be read only after the thread has ended; before that the set could still be
    // growing.
    S.WaitFor();
    return C.Paths;
  }

  // Ends in a slash, so a relative name can be appended directly.
  std::string Root;
  std::vector<std::string> Errors;
};

TEST_F(TFiltersTabTest, TheThirdTabHoldsTheFilters) {
  auto W = Open();
  auto* Tabs = W->findChild<QTabWidget*>(QStringLiteral("pgcCriteria"));
  ASSERT_NE(Tabs, nullptr);
  ASSERT_EQ(Tabs->count(), 3);
  EXPECT_EQ(WithoutMnemonic(Tabs->tabText(2)), QStringLiteral("Filters"));
  TFiltersPage* P = Page(*W);
  ASSERT_NE(P, nullptr);
  EXPECT_EQ(Tabs->widget(2), P);
  EXPECT_EQ(P->chkRegex->text(), QStringLiteral("Words are a regular e&xpression"));
  EXPECT_EQ(P->chkUnicodeCase->text(), QStringLiteral("Match &Unicode letters regardless of case"));
  // The expression is one whole: the match modes are off while it is checked.
  EXPECT_TRUE(W->rdWordsAll->isEnabled());
  // The toggled signal calls UpdateModeButtons directly, so the buttons can be checked on the next
  // line without waiting.
  P->chkRegex->setChecked(true);
  EXPECT_FALSE(W->rdWordsAny->isEnabled());
  EXPECT_FALSE(W->rdWordsAll->isEnabled());
  EXPECT_FALSE(W->rdExact->isEnabled());
  P->chkRegex->setChecked(false);
  EXPECT_TRUE(W->rdExact->isEnabled());

  // Enter in a box starts the search; its text joins the history.
  W->edDirectories->setText(QString::fromStdString(Root));
  P->cboSkipFolders->setFocus();
  QTest::keyClicks(P->cboSkipFolders, ".git");
  W->cboFilemask->setEditText(QStringLiteral("*.c"));
  // The one file that holds PM_GIT lies in .git, so with that folder skipped the result has to be
  // empty.
  W->cboKeyWords->setEditText(QStringLiteral("PM_GIT"));
  QTest::keyClick(P->cboSkipFolders, Qt::Key_Return);
  ASSERT_TRUE(WaitUntil([&] { return W->SearchState() == ssIdle; }));
  ASSERT_NE(W->SearchThread(), nullptr);
  EXPECT_EQ(W->SearchThread()->Extras.SkipFolders, ".git");
  EXPECT_EQ(W->Results()->Count(), 0);
  EXPECT_EQ(P->cboSkipFolders->itemText(0), QStringLiteral(".git"));
}

TEST_F(TFiltersTabTest, TheWindowListsWhatTheHeadlessSearchLists) {
  auto W = Open();
  TFiltersPage* P = Page(*W);
  W->edDirectories->setText(QString::fromStdString(Root));
  W->cboFilemask->setEditText(QStringLiteral("*.c"));
  W->chkRecursive->setChecked(true);
  // One search and the files it must list; the mask *.c and the recursive box are the same for all
  // rows.
  struct TCase {
    const char* Words;
    bool Case;
    const char* Also;
    const char* Skip;
    bool Regex;
    bool Unicode;
    std::set<std::string> Want;  // relative to Root
  };
  // Row one: *.h adds b.h, the skipped folders drop e.c and f.h, and case drops g.c. Row two
  // ignores case, so g.c comes back, and .git is searched. Rows three and four differ only in the
  // Unicode box, which decides whether émile finds Émile. In the last row no words means that
  // names alone count; the empty items in "*.txt;;" add nothing, or b.h would be listed too.
  const TCase Cases[] = {
      {"PM_[A-Z]+_RESUME", true, "*.h", ".git;build", true, false, {"a.c", "b.h"}},
      {"PM_[A-Z]+_RESUME", false, "", "", true, false, {"a.c", ".git/e.c", "src/g.c"}},
      {"émile", false, "", "", false, true, {"d.c"}},
      {"émile", false, "", "", false, false, {}},
      {"", false, "*.txt;;", "src", false, false, {"a.c", "c.txt", "d.c", ".git/e.c"}},
  };
  // One window serves all rows, so each round sets every control that varies and nothing carries
  // over from the row before.
  for (const TCase& C : Cases) {
    W->cboKeyWords->setEditText(QString::fromUtf8(C.Words));
    W->chkCaseSensitive->setChecked(C.Case);
    P->cboAlsoMasks->setEditText(QString::fromUtf8(C.Also));
    P->cboSkipFolders->setEditText(QString::fromUtf8(C.Skip));
    P->chkRegex->setChecked(C.Regex);
    P->chkUnicodeCase->setChecked(C.Unicode);
    const std::set<std::string> Rows = Search(*W);
    std::set<std::string> Want;
    for (const std::string& R : C.Want) Want.insert(Root + R);
    EXPECT_EQ(Rows, Want) << C.Words << " / " << C.Also << " / " << C.Skip;
    // The second comparison uses the page's own Extras, so it shows that the window and the bare
    // engine agree, whatever the table expects.
    EXPECT_EQ(Rows, Headless("*.c", C.Words, C.Case, P->Extras())) << C.Words;
  }
  EXPECT_TRUE(Errors.empty());
}

TEST_F(TFiltersTabTest, ABadExpressionOrSkipItemIsShownAndNothingIsSearched) {
  auto W = Open();
  TFiltersPage* P = Page(*W);
  W->edDirectories->setText(QString::fromStdString(Root));
  // The group opened by the fourth character is never closed; the position in the message counts
  // from 1.
  W->cboKeyWords->setEditText(QStringLiteral("PM_(RESUME"));
  P->chkRegex->setChecked(true);
  EXPECT_TRUE(Search(*W).empty());
  // A message may arrive after the search is already idle, so it is waited for.
  ASSERT_TRUE(WaitUntil([&] { return !Errors.empty(); }));
  EXPECT_EQ(Errors.back(),
            "The regular expression is not valid: missing ): PM_(RESUME (at position 4)");
  // Without this the first message would satisfy the second wait.
  Errors.clear();
  // The same words are now plain text and valid, which leaves the skip item as the only cause of
  // an error.
  P->chkRegex->setChecked(false);
  P->cboSkipFolders->setEditText(QStringLiteral("a/b"));
  EXPECT_TRUE(Search(*W).empty());
  ASSERT_TRUE(WaitUntil([&] { return !Errors.empty(); }));
  EXPECT_EQ(Errors.back(), "A folder to skip is given by its name, without \"/\": a/b");
}

TEST_F(TFiltersTabTest, HistoriesAndBoxesLiveInTheAdditionsFile) {
  {
    auto W = Open();
    TFiltersPage* P = Page(*W);
    W->edDirectories->setText(QString::fromStdString(Root));
    P->cboAlsoMasks->setEditText(QStringLiteral("*.h"));
    P->cboSkipFolders->setEditText(QStringLiteral(".git;build"));
    Search(*W);
    // The second search puts *.md before *.h, while the unchanged skip text is moved to the front
    // of its list and stays a single item.
    P->cboAlsoMasks->setEditText(QStringLiteral("*.md"));
    Search(*W);
    // Checked after the last search, so finding it in the file shows that settings are saved when
    // the window goes, not just when a search starts.
    P->chkUnicodeCase->setChecked(true);
    W->close();
  }
  EXPECT_EQ(ReadFile(FFile).find("masks"), std::string::npos);
  EXPECT_EQ(ReadFile(FFile).find(".git"), std::string::npos) << "nothing in mirsek.ini";
  const std::string Extras = ReadFile(FDir + "mirsek-extras.ini");
  EXPECT_NE(Extras.find("[Filters]"), std::string::npos) << Extras;
  // Newest first, separated by commas. The ";" inside an item belongs to its text, so .git;build
  // is one item and not two.
  EXPECT_NE(Extras.find("AlsoMasks=*.md,*.h"), std::string::npos) << Extras;
  EXPECT_NE(Extras.find("SkipFolders=.git;build"), std::string::npos) << Extras;
  EXPECT_NE(Extras.find("UnicodeCase=1"), std::string::npos) << Extras;
  EXPECT_NE(Extras.find("Regex=0"), std::string::npos) << Extras;

  auto W = Open();
  TFiltersPage* P = Page(*W);
  ASSERT_EQ(P->cboAlsoMasks->count(), 2);
  EXPECT_EQ(P->cboAlsoMasks->itemText(0), QStringLiteral("*.md"));
  EXPECT_EQ(P->cboSkipFolders->itemText(0), QStringLiteral(".git;build"));
  EXPECT_TRUE(P->chkUnicodeCase->isChecked());
  // Set by code and not by leaving the box, so it never joins the history and the count stays 2
  // after clearing.
  P->cboAlsoMasks->setEditText(QStringLiteral("*.x"));
  W->actFileClearScreenExecute();
  EXPECT_EQ(P->cboAlsoMasks->currentText(), QString());
  EXPECT_EQ(P->cboSkipFolders->currentText(), QString());
  EXPECT_FALSE(P->chkUnicodeCase->isChecked());
  EXPECT_EQ(P->cboAlsoMasks->count(), 2) << "the histories stay";
}

TEST_F(TFiltersTabTest, TheReaderOptionsAreOffAtFirstAndTheirLettersCheckThem) {
  auto W = Open();
  TFiltersPage* P = Page(*W);
  EXPECT_EQ(P->chkArchives->text(), QStringLiteral("Search inside compressed files and &archives"));
  EXPECT_EQ(P->chkDocuments->text(),
            QStringLiteral("Search inside &documents (PDF, OpenDocument, Office)"));
  EXPECT_FALSE(P->chkArchives->isChecked());
  EXPECT_FALSE(P->chkDocuments->isChecked());
  const TSearchExtras E = P->Extras();
  EXPECT_EQ(E.Readers, TReaderOptions()) << "a search is the plain one unless asked";
  EXPECT_FALSE(E.Readers.Any());
  // 1 shifted by 30 is 1073741824 bytes, the number that the settings file shows.
  EXPECT_EQ(E.Readers.MaxOutput, std::int64_t{1} << 30);
  EXPECT_EQ(E.Readers.MaxRatio, 200);

  // Alt and the letter check the box (TWindowKeysTest holds every letter against the others).
  auto* Tabs = W->findChild<QTabWidget*>(QStringLiteral("pgcCriteria"));
  // A letter works only for a visible widget, so the page has to be the current tab first.
  Tabs->setCurrentIndex(2);
  // The keys below go to whichever widget has the focus, so one must have it.
  P->cboAlsoMasks->setFocus();
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::AltModifier);
  // Qt answers a button's letter with an animated click that takes effect a moment later, hence
  // the wait.
  EXPECT_TRUE(QTest::qWaitFor([&] { return P->chkArchives->isChecked(); }, 5000));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_D, Qt::AltModifier);
  EXPECT_TRUE(QTest::qWaitFor([&] { return P->chkDocuments->isChecked(); }, 5000));
  EXPECT_TRUE(P->chkDocuments->isChecked());
}

TEST_F(TFiltersTabTest, TheReaderOptionsGoIntoTheSearchAndLiveInTheAdditionsFileOnly) {
  std::string SettingsWithout;
  // The unchecked round comes first because its mirsek.ini is the standard for the checked one.
  // Both files are removed at the start of each round, so neither sees what the other saved.
  for (const bool On : {false, true}) {
    ::unlink(FFile.c_str());
    ::unlink((FDir + "mirsek-extras.ini").c_str());
    {
      auto W = Open();
      TFiltersPage* P = Page(*W);
      W->edDirectories->setText(QString::fromStdString(Root));
      W->cboKeyWords->setEditText(QStringLiteral("RESUME"));
      P->chkArchives->setChecked(On);
      P->chkDocuments->setChecked(On);
      Search(*W);
      ASSERT_NE(W->SearchThread(), nullptr);
      EXPECT_EQ(W->SearchThread()->Extras.Readers.Archives, On);
      EXPECT_EQ(W->SearchThread()->Extras.Readers.Documents, On);
      W->close();
    }
    const std::string Settings = ReadFile(FFile);
    if (!On) SettingsWithout = Settings;
    // In the first round this compares the text with itself; the second round does the real test,
    // where a single extra key would show.
    EXPECT_EQ(Settings, SettingsWithout) << "mirsek.ini keeps exactly its own keys";
    const std::string Extras = ReadFile(FDir + "mirsek-extras.ini");
    EXPECT_NE(Extras.find(On ? "Archives=1" : "Archives=0"), std::string::npos) << Extras;
    EXPECT_NE(Extras.find(On ? "Documents=1" : "Documents=0"), std::string::npos) << Extras;
    // The limits are written where the user can find them.
    EXPECT_NE(Extras.find("MaxOutput=1073741824"), std::string::npos) << Extras;
    EXPECT_NE(Extras.find("MaxRatio=200"), std::string::npos) << Extras;
  }
  EXPECT_EQ(SettingsWithout.find("Archives"), std::string::npos);
  EXPECT_EQ(SettingsWithout.find("MaxOutput"), std::string::npos);

  // Opens on the files left by the checked round, so both boxes must come up checked.
  auto W = Open();
  TFiltersPage* P = Page(*W);
  EXPECT_TRUE(P->chkArchives->isChecked());
  EXPECT_TRUE(P->chkDocuments->isChecked());
  W->actFileClearScreenExecute();
  EXPECT_FALSE(P->chkArchives->isChecked());
  EXPECT_FALSE(P->chkDocuments->isChecked());
}

// The limits have no control: the user edits them in the file, and a search takes them as
// they are when it starts.
TEST_F(TFiltersTabTest, TheBombLimitsAreReadFromTheAdditionsFileWhenASearchStarts) {
  auto W = Open();
  TFiltersPage* P = Page(*W);
  W->edDirectories->setText(QString::fromStdString(Root));
  // Needed although the file says Archives=1: a search takes this option from the check box and
  // only the limits from the file.
  P->chkArchives->setChecked(true);
  struct TCase {
    const char* Lines;
    std::int64_t Output, Ratio;
  };
  // 0 and -3 are whole numbers but not above 0, 12x and 5x have a letter after the digits, and
  // twenty nines exceed the 64-bit maximum of 9223372036854775807. All of these give the defaults,
  // as do missing lines.
  const TCase Cases[] = {
      {"MaxOutput=5000\nMaxRatio=7\n", 5000, 7},
      {"MaxOutput=0\nMaxRatio=-3\n", std::int64_t{1} << 30, 200},
      {"MaxOutput=12x\nMaxRatio=5x\n", std::int64_t{1} << 30, 200},
      {"MaxOutput=99999999999999999999\n", std::int64_t{1} << 30, 200},
      {"", std::int64_t{1} << 30, 200},
  };
  for (const TCase& C : Cases) {
    // Rewritten while the window stays open, so limits remembered from its start, or from the
    // round before, would fail here.
    WriteFile(FDir + "mirsek-extras.ini", std::string("[Filters]\nArchives=1\n") + C.Lines);
    Search(*W);
    ASSERT_NE(W->SearchThread(), nullptr);
    EXPECT_EQ(W->SearchThread()->Extras.Readers.MaxOutput, C.Output) << C.Lines;
    EXPECT_EQ(W->SearchThread()->Extras.Readers.MaxRatio, C.Ratio) << C.Lines;
    EXPECT_TRUE(W->SearchThread()->Extras.Readers.Archives);
  }
  // A value the user gave is kept when the window saves its settings.
  WriteFile(FDir + "mirsek-extras.ini", "[Filters]\nMaxOutput=5000\nMaxRatio=7\n");
  // Closing saves the settings. Both limits are found in the file, so they are left out of the
  // entries to write and the defaults don't replace them.
  W->close();
  const std::string Extras = ReadFile(FDir + "mirsek-extras.ini");
  EXPECT_NE(Extras.find("MaxOutput=5000"), std::string::npos) << Extras;
  EXPECT_NE(Extras.find("MaxRatio=7"), std::string::npos) << Extras;
  EXPECT_EQ(Extras.find("MaxRatio=200"), std::string::npos) << Extras;
}

// In every shipped language the tab's letters are its own: none is the menu bar's or a tab's,
// where Alt and the letter would do the other thing first.
TEST_F(TFiltersTabTest, InEveryLanguageTheTabsLettersAreTheirOwn) {
  // Finds the letter after the first single &, in lower case so that A and a clash. "S&kip" gives
  // k. A doubled && is a plain ampersand and is removed first; no & at all, or one at the very
  // end, gives a null character.
  auto Letter = [](QString Text) -> QChar {
    Text.replace(QStringLiteral("&&"), QString());
    const qsizetype At = Text.indexOf(u'&');
    return At >= 0 && At + 1 < Text.size() ? Text[At + 1].toLower() : QChar();
  };
  for (const QString& Language : QString(MIRSEK_LANGUAGES).split(u',')) {
    SCOPED_TRACE(Language.toStdString());
    // Installed before the window is built, because its texts are translated as the controls are
    // created.
    ASSERT_GT(InstallTranslations(QStringList{Language}, ProgramTranslationsFolder()), 0);
    {
      auto W = Open();
      std::vector<QString> Texts;
      for (QAction* M : W->menuBar()->actions()) Texts.push_back(M->text());
      for (int T = 0; T < W->pgcCriteria->count(); ++T) Texts.push_back(W->pgcCriteria->tabText(T));
      const TFiltersPage* P = Page(*W);
      for (const QLabel* L : P->findChildren<QLabel*>()) Texts.push_back(L->text());
      for (const QAbstractButton* B : P->findChildren<QAbstractButton*>())
        Texts.push_back(B->text());
      // Three tabs, and on the page two labels and four check boxes. The count fails when a
      // control is added or not found, so no text escapes the comparison unnoticed.
      EXPECT_EQ(Texts.size(), W->menuBar()->actions().size() + 3 + 6);
      for (std::size_t I = 0; I < Texts.size(); ++I) {
        // A text without a letter fails here with its own name; otherwise two such texts would
        // only be reported as a clash.
        EXPECT_FALSE(Letter(Texts[I]).isNull()) << Texts[I].toStdString();
        // Starting at I + 1 compares each pair once and never a text with itself.
        for (std::size_t J = I + 1; J < Texts.size(); ++J)
          EXPECT_NE(Letter(Texts[I]), Letter(Texts[J]))
              << Texts[I].toStdString() << " / " << Texts[J].toStdString();
      }
    }
    // Runs after the window is gone and before the next language, so no translation is left over
    // for the following round.
    RemoveTranslations();
  }
}

}  // namespace
}  // namespace mirsek
