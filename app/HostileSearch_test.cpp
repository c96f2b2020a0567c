// Hostile trees through the window's search, as a user runs it: the search ends (a bounded
// wait), every readable file that matches is a row with its exact path, the rest is counted.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QLineEdit>
#include <QTest>
#include <atomic>
#include <cstdio>
#include <functional>
#include <set>
#include <string>
#include <thread>

#include "app/ResultModel.h"
#include "app/formMain.h"
#include "app/uSettings.h"
#include "platform/CommandObject.h"
#include "shell/ErrorBox.h"
#include "tests/support/TestTempDir.h"

namespace mirsek {
namespace {

using testing::TTempDir;

// Each test builds a tree in its own temporary folder and runs a real main window over it. Global
// state (the command object, format settings, error box hook and settings folder) is set before
// each test and largely put back afterwards.
class THostileSearchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    *CommandObject = TCommandObject();
    FormatSettings() = CFormatSettings();
    // Messages are collected in Errors, so a test can assert that the search raised none.
    SetErrorBoxHook([this](const std::string& M) { Errors.push_back(M); });
    SetSettingsFolderForTesting(Settings.Path());
  }
  void TearDown() override {
    SetSettingsFolderForTesting("");
    // The hook captures this fixture, so it has to go before the fixture is destroyed.
    SetErrorBoxHook(nullptr);
    *CommandObject = TCommandObject();
  }

  // The rows' paths relative to Root, after a search that must end within a minute.
  std::set<std::string> Search(const std::string& Root, const std::string& Words,
                               const std::string& Mask = "*.*") {
    TfrmMain W;
    W.edDirectories->setText(QString::fromStdString(Root));
    W.cboKeyWords->setEditText(QString::fromStdString(Words));
    W.cboFilemask->setEditText(QString::fromStdString(Mask));
    W.chkRecursive->setChecked(true);
    W.UpdateActions();
    W.actSearchStart->trigger();
    // qWait keeps the event loop running while polling; the window needs it to receive its
    // worker's results.
    QDeadlineTimer Deadline(60000);
    while (W.SearchState() != ssIdle && !Deadline.hasExpired()) QTest::qWait(5);
    EXPECT_EQ(W.SearchState(), ssIdle) << "the search of " << Root << " did not end";
    std::set<std::string> Paths;
    for (int R = 0; R < W.Results()->Count(); ++R) {
      const std::string P = W.Results()->Path(R);
      // Only a leading Root is cut off. A path outside Root stays whole and so fails the
      // comparison with the expected names.
      Paths.insert(P.rfind(Root, 0) == 0 ? P.substr(Root.size()) : P);
    }
    Scanned = W.PanelText(0).toStdString();
    return Paths;
  }

  TTempDir Settings;
  std::vector<std::string> Errors;
  std::string Scanned;
};

void Put(const std::string& Path, const std::string& Content) { testing::WriteFile(Path, Content); }

TEST_F(THostileSearchTest, SpecialFilesAndLinkLoops) {
  TTempDir T;
  const std::string R = T.Path();
  Put(R + "plain.txt", "a needle here");
  ASSERT_EQ(mkfifo((R + "fifo").c_str(), 0644), 0);  // no writer: an open would block
  symlink("fifo", (R + "to-fifo").c_str());
  symlink("/dev/zero", (R + "zero").c_str());
  symlink("/dev/tty", (R + "tty").c_str());
  if (geteuid() == 0) mknod((R + "chardev").c_str(), S_IFCHR | 0666, makedev(1, 3));
  T.MakeDir("sub");
  Put(R + "sub/g.txt", "needle");
  // a and b point at each other, so resolving either one fails instead of reaching a file.
  symlink("b", (R + "a").c_str());
  symlink("a", (R + "b").c_str());
  // Following this link would lead back to the root and list everything again under sub/up/; the
  // expected set has no such path.
  symlink("..", (R + "sub/up").c_str());
  symlink("plain.txt", (R + "lnk.txt").c_str());
  // Empty words must give the same three rows: the pipe, the devices and the broken links stay out
  // even when there is no text to look for.
  for (const char* Words : {"needle", ""}) {
    EXPECT_EQ(Search(R, Words), (std::set<std::string>{"lnk.txt", "plain.txt", "sub/g.txt"}))
        << Words;
  }
  EXPECT_EQ(Errors, std::vector<std::string>{});
}

TEST_F(THostileSearchTest, NamesOfAnyBytesAreRowsOfTheirExactPaths) {
  TTempDir T;
  const std::string R = T.Path();
  std::set<std::string> Want;
  // Zero ends a C string and '/' separates folders, so neither can be part of a name. The other
  // 254 byte values each get a file, such as "nAx" for 65. Most of these names have no dot, so the
  // default mask "*.*" has to match them too.
  for (int B = 1; B <= 0xFF; ++B) {
    if (B == '/') continue;
    const std::string Name = std::string("n") + static_cast<char>(B) + "x";
    Put(R + Name, "needle");
    Want.insert(Name);
  }
  for (const char* Name : {"\xff\xfe not utf-8", "new\nline", "tab\there"}) {
    Put(R + Name, "needle");
    Want.insert(Name);
  }
  EXPECT_EQ(Search(R, "needle"), Want);
}

TEST_F(THostileSearchTest, FoldersNestedBeyondPathMax) {
  TTempDir T;
  const std::string R = T.Path();
  // Each level is made and opened relative to its parent's descriptor, because a path of this
  // length is refused by calls that take it whole. 3000 levels of "dd/" make 9000 bytes, while
  // Linux's PATH_MAX is 4096.
  int Fd = open(R.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(Fd, 0);
  std::string Rel;
  for (int I = 1; I <= 3000; ++I) {
    ASSERT_EQ(mkdirat(Fd, "dd", 0755), 0);
    const int Next = openat(Fd, "dd", O_PATH | O_DIRECTORY | O_CLOEXEC);
    close(Fd);
    Fd = Next;
    ASSERT_GE(Fd, 0);
    Rel += "dd/";
  }
  const int F = openat(Fd, "deep.txt", O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
  ASSERT_GE(F, 0);
  ASSERT_EQ(write(F, "needle", 6), 6);
  close(F);
  EXPECT_EQ(Search(R, "needle", "*.txt"), std::set<std::string>{Rel + "deep.txt"});
  // Removed bottom up by descriptors: the fixture's removal goes by path.
  for (int I = 0; I < 3000; ++I) {
    // The file exists only in the deepest folder, so this succeeds in the first round and fails
    // harmlessly in the later ones.
    unlinkat(Fd, "deep.txt", 0);
    // The parent is opened before the child's descriptor is closed, since it is reached through
    // that child. Only then can the emptied "dd" be removed from it.
    const int Up = openat(Fd, "..", O_PATH | O_DIRECTORY | O_CLOEXEC);
    close(Fd);
    Fd = Up;
    ASSERT_GE(Fd, 0);
    ASSERT_EQ(unlinkat(Fd, "dd", AT_REMOVEDIR), 0);
  }
  close(Fd);
}

TEST_F(THostileSearchTest, ATreeChangingAndAFileTruncatedDuringTheSearch) {
  TTempDir T;
  const std::string R = T.Path();
  std::set<std::string> Want;
  T.MakeDir("stable");
  for (int I = 0; I < 100; ++I) {
    const std::string Name = "stable/s" + std::to_string(I) + ".txt";
    Put(R + Name, "needle");
    Want.insert(Name);
  }
  T.MakeDir("churn");
  const std::string Big = R + "churn/big.bin";
  const std::string Block(4 << 20, 'a');
  std::atomic<bool> Stop{false};
  std::thread Churner([&] {
    // The numbers wrap at 30, so the same few names keep appearing, being renamed and vanishing
    // while the folder is read.
    for (unsigned N = 0; !Stop; ++N) {
      const std::string A = R + "churn/f" + std::to_string(N % 30);
      Put(A, "needle");
      std::rename(A.c_str(), (A + ".moved").c_str());
      std::remove((A + ".moved").c_str());
      // A file whose mapped pages vanish under the scan.
      Put(Big, Block);
      // Cuts the file from 4 MiB to 4096 bytes; a reader that has mapped the full length loses all
      // but the start.
      truncate(Big.c_str(), 4096);
    }
  });
  for (int I = 0; I < 5; ++I) {
    // Rows from churn/ depend on timing and are dropped. The 100 files in stable/ never change, so
    // every one must be found in each of the five rounds.
    std::set<std::string> Stable;
    for (const std::string& P : Search(R, "needle"))
      if (P.rfind("stable/", 0) == 0) Stable.insert(P);
    EXPECT_EQ(Stable, Want) << I;
  }
  // The thread uses R, Big and Block by reference and writes into T's folder, so it must be joined
  // before they go. The loop above uses EXPECT, which doesn't return early and leave the thread
  // running.
  Stop = true;
  Churner.join();
  EXPECT_EQ(Errors, std::vector<std::string>{});
}

}  // namespace
}  // namespace mirsek
