// The applications of the fixture desktop (tests/support/FixtureDesktop.h), as GIO reads them
// and we filter them, and what a launched program receives.
#include "shell/Applications.h"

#include <gtest/gtest.h>
#include <limits.h>
#include <sys/stat.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QUrl>
#include <algorithm>
#include <cstdlib>

#include "shell/ErrorBox.h"
#include "shell/FileInfo.h"
#include "tests/support/FakeDesktopServices.h"
#include "tests/support/FixtureDesktop.h"
#include "tests/support/TestTempDir.h"

namespace mirsek {
namespace {

using testing::FixtureDesktop;
using testing::TRecord;

std::vector<std::string> Ids(const std::vector<TApplication>& Apps) {
  std::vector<std::string> Out;
  for (const TApplication& A : Apps) Out.push_back(A.Id);
  return Out;
}

std::string Decoded(const std::string& Uri) {
  return QByteArray::fromPercentEncoding(QByteArray::fromStdString(Uri)).toStdString();
}

// %u and %U: GIO may hand a local file to the program as its path or as its file URL.
::testing::AssertionResult NamesFile(const std::string& Arg, const std::string& Path) {
  if (Arg == Path || (Arg.rfind("file://", 0) == 0 && Decoded(Arg) == "file://" + Path))
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << Arg << " does not name " << Path;
}

std::string RealPath(const std::string& Path) {
  char Real[PATH_MAX];
  return ::realpath(Path.c_str(), Real) != nullptr ? Real : "";
}

class Applications : public ::testing::Test {
 protected:
  void SetUp() override { FixtureDesktop().ClearRecords(); }
  testing::TTempDir Tmp;
};

// The default of mimeapps.list first, then its added association, then the entries that
// name the type: the user's before the system's, whose entry of the same ID is hidden. Left
// out: the removed association, entries for another desktop, a TryExec that is missing, and
// Exec lines that cannot be split or quote a field code.
TEST_F(Applications, RecommendedForATypeInTheirOrder) {
  EXPECT_EQ(Ids(RecommendedApplicationsFor("text/plain")),
            (std::vector<std::string>{"mirsek-default.desktop", "mirsek-added.desktop",
                                      "mirsek-viewer.desktop", "mirsek-editor.desktop",
                                      "mirsek-terminal.desktop", "mirsek-xfce-only.desktop",
                                      "mirsek-system.desktop"}));
  const std::optional<TApplication> Default = DefaultApplicationFor("text/plain");
  ASSERT_TRUE(Default.has_value());
  EXPECT_EQ(Default->Name, "Default Viewer");
  EXPECT_FALSE(DefaultApplicationFor("application/x-mirsek-nothing").has_value());
  EXPECT_TRUE(RecommendedApplicationsFor("application/x-mirsek-nothing").empty());
}

// A C source: its own application, then those of its parent type text/plain.
TEST_F(Applications, AllForATypeAddThoseOfItsParents) {
  EXPECT_EQ(Ids(RecommendedApplicationsFor("text/x-csrc")),
            (std::vector<std::string>{"mirsek-editor.desktop"}));
  const std::vector<std::string> All = Ids(AllApplicationsFor("text/x-csrc"));
  ASSERT_FALSE(All.empty());
  EXPECT_EQ(All[0], "mirsek-editor.desktop");
  for (const char* Id : {"mirsek-viewer.desktop", "mirsek-terminal.desktop",
                         "mirsek-xfce-only.desktop", "mirsek-system.desktop"})
    EXPECT_EQ(std::count(All.begin(), All.end(), Id), 1) << Id;
  for (const char* Id : {"mirsek-kde-only.desktop", "mirsek-not-xfce.desktop",
                         "mirsek-quoted.desktop", "mirsek-removed.desktop"})
    EXPECT_EQ(std::count(All.begin(), All.end(), Id), 0) << Id;
}

TEST_F(Applications, NamesAreLocalisedAndIconsGiven) {
  auto Find = [](const std::string& Id) {
    for (const TApplication& A : AllApplicationsFor("text/plain"))
      if (A.Id == Id) return A;
    return TApplication{};
  };
  EXPECT_EQ(Find("mirsek-viewer.desktop"),
            (TApplication{"mirsek-viewer.desktop", "Viewer", "mirsek-viewer"}));
  EXPECT_EQ(Find("mirsek-editor.desktop").Icon, "/icons/editor.png");
  EXPECT_EQ(Find("mirsek-default.desktop").Icon, "");
  ::setenv("LANGUAGE", "de", 1);
  const std::string German = Find("mirsek-viewer.desktop").Name;
  ::unsetenv("LANGUAGE");
  EXPECT_EQ(German, "Betrachter");
}

// The file names that trip shells and option parsers: each reaches the program as exactly
// one argument with exactly its bytes, through %f as a path and through %U as a URL.
TEST_F(Applications, LaunchPassesTheExactPathAsOneArgument) {
  std::string Long = Tmp.Path() + "long";
  ::mkdir(Long.c_str(), 0755);
  while (Long.size() < 3700) {
    Long += "/" + std::string(200, 'd');
    ASSERT_EQ(::mkdir(Long.c_str(), 0755), 0);
  }
  const std::string LongFile = Long + "/" + std::string(4000 - Long.size() - 1, 'f');
  ASSERT_EQ(LongFile.size(), 4000u);
  const std::vector<std::string> Names = {"star * and ? mark.txt",
                                          "line\nbreak.txt",
                                          "caf\xe9 \xff\xfe.txt",
                                          "-rf --help.txt",
                                          "say \"hi\" 'there' $HOME `id`.txt",
                                          "%f %U %%.txt"};
  std::vector<std::string> Paths;
  for (const std::string& N : Names) Paths.push_back(Tmp.Write(N, "text\n"));
  testing::WriteFile(LongFile, "text\n");
  Paths.push_back(LongFile);

  for (const std::string& P : Paths) {
    SCOPED_TRACE(P.substr(0, 80));
    FixtureDesktop().ClearRecords();
    LaunchApplication("mirsek-viewer.desktop", {P});
    std::vector<TRecord> Runs = FixtureDesktop().WaitForRecords(1);
    ASSERT_EQ(Runs.size(), 1u);
    EXPECT_EQ(Runs[0].Args, (std::vector<std::string>{"--viewer", P}));
    EXPECT_EQ(Runs[0].WorkDir, RealPath(FolderOf(P)));

    FixtureDesktop().ClearRecords();
    LaunchApplication("mirsek-editor.desktop", {P});
    Runs = FixtureDesktop().WaitForRecords(1);
    ASSERT_EQ(Runs.size(), 1u);
    ASSERT_EQ(Runs[0].Args.size(), 2u);
    EXPECT_EQ(Runs[0].Args[0], "--editor");
    EXPECT_TRUE(NamesFile(Runs[0].Args[1], P));
  }
}

TEST_F(Applications, SeveralFilesGoToOneListCode) {
  const std::string A = Tmp.Write("a.txt", ""), B = Tmp.Write("b c.txt", "");
  LaunchApplication("mirsek-editor.desktop", {A, B});
  const std::vector<TRecord> Runs = FixtureDesktop().WaitForRecords(1);
  ASSERT_EQ(Runs.size(), 1u);
  ASSERT_EQ(Runs[0].Args.size(), 3u);
  EXPECT_TRUE(NamesFile(Runs[0].Args[1], A));
  EXPECT_TRUE(NamesFile(Runs[0].Args[2], B));
}

// Terminal=true: GIO runs the program in a terminal (the fixture's fakes record for it), with
// the path still one argument.
TEST_F(Applications, TerminalEntriesRunInATerminal) {
  const std::string P = Tmp.Write("t x.txt", "");
  LaunchApplication("mirsek-terminal.desktop", {P});
  const std::vector<TRecord> Runs = FixtureDesktop().WaitForRecords(1);
  ASSERT_EQ(Runs.size(), 1u);
  const std::vector<std::string>& Args = Runs[0].Args;
  ASSERT_GE(Args.size(), 4u);
  EXPECT_TRUE(Args[0] == "--" || Args[0] == "-e" || Args[0] == "-x") << Args[0];
  EXPECT_EQ(std::vector<std::string>(Args.end() - 2, Args.end()),
            (std::vector<std::string>{"--terminal", P}));
}

// A program starts beside the file unless its entry names a folder; startup notification
// only for entries that ask for it.
TEST_F(Applications, WorkingFolderAndStartupId) {
  const std::string P = Tmp.Write("w.png", "");
  LaunchApplication("mirsek-workdir.desktop", {P});
  std::vector<TRecord> Runs = FixtureDesktop().WaitForRecords(1);
  ASSERT_EQ(Runs.size(), 1u);
  EXPECT_EQ(Runs[0].WorkDir, "/");
  EXPECT_EQ(Runs[0].StartupId, "");

  FixtureDesktop().ClearRecords();
  LaunchApplication("mirsek-startup.desktop", {P});
  Runs = FixtureDesktop().WaitForRecords(1);
  ASSERT_EQ(Runs.size(), 1u);
  EXPECT_EQ(Runs[0].WorkDir, RealPath(Tmp.Path()));
  EXPECT_NE(Runs[0].StartupId, "");
}

TEST_F(Applications, DBusActivatableApplicationsAreActivated) {
  if (!QDBusConnection::sessionBus().isConnected()) GTEST_SKIP() << "no session bus";
  testing::TFakeServices Fake({.Application = "org.example.MirsekActivatable"});
  ASSERT_TRUE(Fake.Registered());
  const std::string P = Tmp.Write("d \xff.png", "");
  LaunchApplication("org.example.MirsekActivatable.desktop", {P});
  QDeadlineTimer Deadline(60000);
  while (Fake.Calls().empty() && !Deadline.hasExpired())
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  const std::vector<testing::TFakeCall> Calls = Fake.Calls();
  ASSERT_EQ(Calls.size(), 1u);
  EXPECT_EQ(Calls[0].Method, "Open");
  ASSERT_EQ(Calls[0].Uris.size(), 1);
  EXPECT_TRUE(NamesFile(Calls[0].Uris[0].toStdString(), P));
  EXPECT_TRUE(FixtureDesktop().WaitForRecords(0).empty());  // nothing spawned
}

TEST_F(Applications, LaunchFailuresRaise) {
  const std::string P = Tmp.Write("f.txt", "");
  for (const char* Id :
       {"mirsek-no-such.desktop", "mirsek-quoted.desktop", "mirsek-open-quote.desktop"}) {
    SCOPED_TRACE(Id);
    EXPECT_THROW(LaunchApplication(Id, {P}), EShellRequest);
  }
  // The file's folder is the program's working folder: one that is gone starts nothing
  // rather than starting the program somewhere else.
  FixtureDesktop().ClearRecords();
  EXPECT_THROW(LaunchApplication("mirsek-viewer.desktop", {Tmp.Path() + "gone/f.txt"}),
               EShellRequest);
  EXPECT_TRUE(FixtureDesktop().WaitForRecords(0).empty());
}

}  // namespace
}  // namespace mirsek
