// The shell requests against fake desktop services on the test's private session bus, and
// the fallbacks when those services are missing, refuse or hang; applications come from the
// test program's fixture desktop.
#include "shell/ShellRequests.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QCheckBox>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDeadlineTimer>
#include <QDesktopServices>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QUrl>
#include <algorithm>
#include <climits>
#include <optional>
#include <set>

#include "shell/Applications.h"
#include "shell/ErrorBox.h"
#include "shell/FileInfo.h"
#include "shell/OpenWithDialog.h"
#include "shell/PropertiesDialog.h"
#include "tests/support/FakeDesktopServices.h"
#include "tests/support/FixtureDesktop.h"
#include "tests/support/LocaleScope.h"
#include "tests/support/TestTempDir.h"

namespace mirsek {
namespace {

using testing::FixtureDesktop;
using testing::TFakeServices;
using testing::TRecord;

class TUrlCatcher : public QObject {
  Q_OBJECT

 public:
  std::vector<QUrl> Urls;

 public slots:
  void Open(const QUrl& Url) { Urls.push_back(Url); }
};

template <class T>
std::vector<T*> TopLevel(const char* Name) {
  std::vector<T*> Found;
  for (QWidget* W : QApplication::topLevelWidgets())
    if (W->objectName() == Name && W->isVisible())
      if (T* Typed = qobject_cast<T*>(W)) Found.push_back(Typed);
  return Found;
}

QString LabelText(QWidget* Dialog, const char* Name) {
  auto* Label = Dialog->findChild<QLabel*>(Name);
  return Label ? Label->text() : QString("<no %1>").arg(Name);
}

QByteArray Bytes(const std::string& S) {
  return QByteArray(S.data(), static_cast<qsizetype>(S.size()));
}

// The fixture: a shown main window, a folder with a blank holding a text file with a blank
// and one whose name is not UTF-8, no dialog left over from a test before.
class ShellRequests : public ::testing::Test {
 protected:
  void SetUp() override {
    Dir = Tmp.MakeDir("a b");
    Plain = Dir + "/c d.txt";
    testing::WriteFile(Plain, "hello\n");
    Latin = Dir + "/caf\xe9 \xff.txt";
    testing::WriteFile(Latin, "bonjour\n");
    FixtureDesktop().ClearRecords();
    SetErrorBoxHook([this](const std::string& M) { Errors.push_back(M); });
    Window.show();
  }

  void TearDown() override {
    for (auto* D : TopLevel<QWidget>("OpenWithDialog")) delete D;
    for (auto* D : TopLevel<QWidget>("PropertiesDialog")) delete D;
    SetShellRequestTimeout(3000);
    SetErrorBoxHook(nullptr);
  }

  // Serves events for a while, or until Done.
  template <class F>
  static void ServeEvents(int Ms, F&& Done) {
    QDeadlineTimer Deadline(Ms);
    while (!Done() && !Deadline.hasExpired())
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }

  static bool HaveBus() { return QDBusConnection::sessionBus().isConnected(); }
  // On a desktop's own bus the real service would answer (and open windows): the tests of
  // a missing service only run where it is truly missing, as on the test's private bus.
  static bool Missing(const char* Service) {
    QDBusConnection Bus = QDBusConnection::sessionBus();
    if (!Bus.isConnected()) return true;
    const QStringList Activatable = Bus.interface()->activatableServiceNames();
    return !Bus.interface()->isServiceRegistered(Service) && !Activatable.contains(Service);
  }

  testing::TTempDir Tmp;
  std::string Dir, Plain, Latin;
  std::vector<std::string> Errors;
  QWidget Window;
};

TEST_F(ShellRequests, FileUrlKeepsEveryByte) {
  const QUrl Url = FileUrlFromBytes(Latin);
  EXPECT_TRUE(Url.isValid());
  EXPECT_TRUE(Url.isLocalFile());
  EXPECT_EQ(QByteArray::fromPercentEncoding(Url.toEncoded()), "file://" + Bytes(Latin));
  EXPECT_EQ(FileUrlFromBytes(Plain).toEncoded(),
            "file://" + Bytes(Dir).replace(" ", "%20") + "/c%20d.txt");
  // Characters a shell would act on are plain data in a URL.
  EXPECT_EQ(FileUriFromBytes("/x/$(id);`id`#?.txt"), "file:///x/%24%28id%29%3B%60id%60%23%3F.txt");
}

// Open starts the type's default application on the exact file; a type without one goes to
// the desktop's URL opener.
TEST_F(ShellRequests, OpenStartsTheDefaultApplicationElseTheUrlOpener) {
  EXPECT_TRUE(ShellOpen(&Window, Latin));
  const std::vector<TRecord> Runs = FixtureDesktop().WaitForRecords(1);
  ASSERT_EQ(Runs.size(), 1u);
  EXPECT_EQ(Runs[0].Args, (std::vector<std::string>{"--default", Latin}));

  const std::string Unknown = Tmp.Write("data.mirsek-unknown", std::string(64, '\x01'));
  TUrlCatcher Catcher;
  QDesktopServices::setUrlHandler("file", &Catcher, "Open");
  EXPECT_TRUE(ShellOpen(&Window, Unknown));
  QDesktopServices::unsetUrlHandler("file");
  ASSERT_EQ(Catcher.Urls.size(), 1u);
  EXPECT_EQ(Catcher.Urls[0].toEncoded(), Bytes(FileUriFromBytes(Unknown)));
  EXPECT_TRUE(Errors.empty());
}

TEST_F(ShellRequests, FileManagerGetsTheExactUris) {
  if (!HaveBus()) GTEST_SKIP() << "no session bus";
  TFakeServices Fake({.FileManager = true});
  ASSERT_TRUE(Fake.Registered());
  TUrlCatcher Catcher;
  QDesktopServices::setUrlHandler("file", &Catcher, "Open");
  EXPECT_TRUE(ShellOpenFolder(&Window, Dir + "/"));
  EXPECT_TRUE(ShellShowInFolder(&Window, Plain));
  EXPECT_TRUE(ShowFileProperties(&Window, Plain));
  EXPECT_TRUE(ShowFileProperties(&Window, Latin));
  ServeEvents(60000, [&] { return Fake.Calls().size() >= 4; });
  ServeEvents(200, [] { return false; });
  QDesktopServices::unsetUrlHandler("file");

  EXPECT_TRUE(Catcher.Urls.empty());
  EXPECT_TRUE(TopLevel<QWidget>("PropertiesDialog").empty());
  const std::vector<testing::TFakeCall> Calls = Fake.Calls();
  ASSERT_EQ(Calls.size(), 4u);
  const QString DirUri = "file://" + QString::fromLatin1(Bytes(Dir)).replace(" ", "%20");
  EXPECT_EQ(Calls[0].Method, "ShowFolders");
  EXPECT_EQ(Calls[0].Uris, QStringList{DirUri + "/"});
  EXPECT_EQ(Calls[1].Method, "ShowItems");
  EXPECT_EQ(Calls[1].Uris, QStringList{DirUri + "/c%20d.txt"});
  EXPECT_EQ(Calls[2].Method, "ShowItemProperties");
  EXPECT_EQ(Calls[2].Uris, QStringList{DirUri + "/c%20d.txt"});
  ASSERT_EQ(Calls[3].Uris.size(), 1);
  EXPECT_EQ(QByteArray::fromPercentEncoding(Calls[3].Uris[0].toLatin1()), "file://" + Bytes(Latin));
}

// A file manager that is missing or refuses: the folder goes to the URL opener and the
// properties to our own dialog. One that never answers in time: the folder goes to the URL
// opener, but the properties are left to it, which may still be showing its sheet.
TEST_F(ShellRequests, FileManagerFallbacks) {
  for (std::optional<testing::TFakeMode> Mode :
       {std::optional<testing::TFakeMode>(), std::optional(testing::fmRefuse),
        std::optional(testing::fmHang)}) {
    SCOPED_TRACE(Mode ? int(*Mode) : -1);
    if (Mode ? !HaveBus() : !Missing("org.freedesktop.FileManager1")) continue;
    std::optional<TFakeServices> Fake;
    if (Mode) Fake.emplace(testing::TFakeSetup{.Mode = *Mode, .FileManager = true});
    SetShellRequestTimeout(300);
    TUrlCatcher Catcher;
    QDesktopServices::setUrlHandler("file", &Catcher, "Open");
    EXPECT_TRUE(ShellOpenFolder(&Window, Dir + "/"));
    QDesktopServices::unsetUrlHandler("file");
    ASSERT_EQ(Catcher.Urls.size(), 1u);
    EXPECT_EQ(Catcher.Urls[0].toEncoded(), "file://" + Bytes(Dir).replace(" ", "%20") + "/");

    EXPECT_TRUE(ShowFileProperties(&Window, Plain));
    const bool Hangs = Mode && *Mode == testing::fmHang;
    ServeEvents(Hangs ? 1000 : 60000,
                [] { return !TopLevel<QWidget>("PropertiesDialog").empty(); });
    auto Dialogs = TopLevel<TPropertiesDialog>("PropertiesDialog");
    if (Hangs) {
      EXPECT_TRUE(Dialogs.empty());
    } else {
      ASSERT_EQ(Dialogs.size(), 1u);
      EXPECT_EQ(LabelText(Dialogs[0], "lblName"), "c d.txt");
      EXPECT_FALSE(Dialogs[0]->isModal());
      EXPECT_EQ(Dialogs[0]->parentWidget(), &Window);
      delete Dialogs[0];
    }
    if (Fake) {
      EXPECT_EQ(Fake->Calls().size(), 2u);
    }
  }
}

// Some file managers answer ShowItemProperties only when their sheet closes: meanwhile the
// window goes on, and no sheet of ours comes up beside theirs, before or after the answer.
TEST_F(ShellRequests, PropertiesWaitForNoAnswerAndOpenNoSecondSheet) {
  if (!HaveBus()) GTEST_SKIP() << "no session bus";
  TFakeServices Fake({.Mode = testing::fmSlow, .FileManager = true, .SlowMs = 1500});
  ASSERT_TRUE(Fake.Registered());
  QDeadlineTimer Returned(1000);
  EXPECT_TRUE(ShowFileProperties(&Window, Plain));
  EXPECT_FALSE(Returned.hasExpired()) << "the call waited for the file manager";
  ServeEvents(3000, [] { return !TopLevel<QWidget>("PropertiesDialog").empty(); });
  EXPECT_TRUE(TopLevel<QWidget>("PropertiesDialog").empty());
  EXPECT_EQ(Fake.CallCount("ShowItemProperties"), 1);
  EXPECT_TRUE(Errors.empty());
}

TEST_F(ShellRequests, PropertiesDialogShowsTheFile) {
  const testing::TLocaleScope Digits(QLocale::c());
  const std::string Big = Dir + "/big file.txt";
  testing::WriteFile(Big, std::string(1536, 'x'));
  ::chmod(Big.c_str(), 0640);
  const struct timespec Times[2] = {{981201600, 0}, {981201600, 0}};  // 2001-02-03 12:00 UTC
  ASSERT_EQ(::utimensat(AT_FDCWD, Big.c_str(), Times, 0), 0);
  ASSERT_EQ(::symlink("big file.txt", (Dir + "/link").c_str()), 0);
  ASSERT_EQ(::symlink("gone", (Dir + "/dangling").c_str()), 0);

  {
    TPropertiesDialog D(&Window, Big);
    EXPECT_EQ(LabelText(&D, "lblName"), "big file.txt");
    EXPECT_EQ(LabelText(&D, "lblFolder"), QString::fromUtf8(Dir));
    EXPECT_TRUE(LabelText(&D, "lblType").contains("(text/plain)"))
        << LabelText(&D, "lblType").toStdString();
    EXPECT_EQ(LabelText(&D, "lblSize"), "1536 bytes (1.5 KiB)");
    EXPECT_TRUE(LabelText(&D, "lblModified").startsWith("2001-02-0"));
    EXPECT_EQ(LabelText(&D, "lblPermissions"), "-rw-r----- (0640)");
    EXPECT_FALSE(LabelText(&D, "lblOwner").isEmpty());
    EXPECT_EQ(D.findChild<QLabel*>("lblLinkTarget"), nullptr);
  }
  {
    TPropertiesDialog D(&Window, Dir + "/link");
    EXPECT_EQ(LabelText(&D, "lblLinkTarget"), "big file.txt");
    EXPECT_EQ(LabelText(&D, "lblSize"), "1536 bytes (1.5 KiB)");  // the target's
  }
  {
    TPropertiesDialog D(&Window, Dir + "/dangling");
    EXPECT_EQ(LabelText(&D, "lblLinkTarget"), "gone");
    EXPECT_EQ(LabelText(&D, "lblType"), "Broken link");
  }
  {
    TPropertiesDialog D(&Window, Latin);
    EXPECT_EQ(LabelText(&D, "lblSize"), "8 bytes");
    EXPECT_TRUE(LabelText(&D, "lblType").contains("(text/plain)"));
  }
  {
    TPropertiesDialog D(&Window, Dir + "/missing.txt");
    EXPECT_TRUE(LabelText(&D, "lblError").startsWith("The file could not be read"));
  }
}

TEST_F(ShellRequests, PortalGetsTheFileAndAsks) {
  if (!HaveBus()) GTEST_SKIP() << "no session bus";
  TFakeServices Fake({.Portal = true});
  ASSERT_TRUE(Fake.Registered());
  EXPECT_TRUE(ShellOpenWith(&Window, Latin));
  EXPECT_TRUE(TopLevel<QWidget>("OpenWithDialog").empty());
  struct stat St {};
  ASSERT_EQ(::stat(Latin.c_str(), &St), 0);
  const std::vector<testing::TFakeCall> Calls = Fake.Calls();
  ASSERT_EQ(Calls.size(), 1u);
  ASSERT_TRUE(Calls[0].OpenFile.has_value());
  EXPECT_EQ(Calls[0].OpenFile->first, St.st_dev);
  EXPECT_EQ(Calls[0].OpenFile->second, St.st_ino);
  EXPECT_EQ(Calls[0].Options.value("ask"), QVariant(true));
}

TEST_F(ShellRequests, PortalWithoutChooserBringsUpOurs) {
  if (!HaveBus()) GTEST_SKIP() << "no session bus";
  TFakeServices Fake({.Mode = testing::fmNoChooser, .Portal = true});
  ASSERT_TRUE(Fake.Registered());
  EXPECT_TRUE(ShellOpenWith(&Window, Plain));
  ServeEvents(60000, [] { return !TopLevel<QWidget>("OpenWithDialog").empty(); });
  auto Dialogs = TopLevel<TOpenWithDialog>("OpenWithDialog");
  ASSERT_EQ(Dialogs.size(), 1u);
  EXPECT_EQ(Dialogs[0]->parentWidget(), &Window);
  EXPECT_EQ(Fake.CallCount("OpenFile"), 1);
}

// Without an answering portal our chooser comes up, listing the applications for the type,
// those registered for the type itself first.
TEST_F(ShellRequests, OpenWithFallsBackToOurChooser) {
  for (std::optional<testing::TFakeMode> Mode :
       {std::optional<testing::TFakeMode>(), std::optional(testing::fmRefuse),
        std::optional(testing::fmHang)}) {
    SCOPED_TRACE(Mode ? int(*Mode) : -1);
    if (Mode ? !HaveBus() : !Missing("org.freedesktop.portal.Desktop")) continue;
    std::optional<TFakeServices> Fake;
    if (Mode) Fake.emplace(testing::TFakeSetup{.Mode = *Mode, .Portal = true});
    SetShellRequestTimeout(300);
    EXPECT_TRUE(ShellOpenWith(&Window, Plain));
    auto Dialogs = TopLevel<TOpenWithDialog>("OpenWithDialog");
    ASSERT_EQ(Dialogs.size(), 1u);
    auto* List = Dialogs[0]->findChild<QListWidget*>("lstApplications");
    ASSERT_NE(List, nullptr);
    ASSERT_EQ(static_cast<std::size_t>(List->count()), Dialogs[0]->Apps().size());
    ASSERT_GE(List->count(), 2);
    EXPECT_EQ(List->item(0)->text(), "Default Viewer");
    EXPECT_EQ(List->currentRow(), 0);
    EXPECT_FALSE(Dialogs[0]->isModal());
    delete Dialogs[0];
    if (Fake) {
      EXPECT_EQ(Fake->CallCount("OpenFile"), 1);
    }
  }
}

TEST_F(ShellRequests, ChooserStartsTheApplicationWithTheExactPath) {
  // Blanks, shell syntax and bytes that are not UTF-8 must all arrive untouched.
  const std::string Nasty = Dir + "/x; $(touch pwned) `touch pwned2` \xff.txt";
  testing::WriteFile(Nasty, "text\n");
  if (!Missing("org.freedesktop.portal.Desktop")) GTEST_SKIP() << "a real portal is on the bus";
  EXPECT_TRUE(ShellOpenWith(&Window, Nasty));
  auto Dialogs = TopLevel<TOpenWithDialog>("OpenWithDialog");
  ASSERT_EQ(Dialogs.size(), 1u);
  auto* List = Dialogs[0]->findChild<QListWidget*>("lstApplications");
  const QList<QListWidgetItem*> Viewer = List->findItems("Viewer", Qt::MatchExactly);
  ASSERT_EQ(Viewer.size(), 1);
  List->setCurrentItem(Viewer[0]);
  Dialogs[0]->findChild<QPushButton*>("btnOpen")->click();
  const std::vector<TRecord> Runs = FixtureDesktop().WaitForRecords(1);
  ASSERT_EQ(Runs.size(), 1u);
  char Real[PATH_MAX];
  ASSERT_NE(::realpath(Dir.c_str(), Real), nullptr);
  EXPECT_EQ(Runs[0].WorkDir, Real);
  EXPECT_EQ(Runs[0].Args, (std::vector<std::string>{"--viewer", Nasty}));
  EXPECT_NE(::access((Dir + "/pwned").c_str(), F_OK), 0);
  EXPECT_NE(::access((Dir + "/pwned2").c_str(), F_OK), 0);
  EXPECT_TRUE(Errors.empty());
}

// Our chooser lists the type's applications first, then every other installed one that the
// desktop's menus show, each once; a file of a type nothing is registered for gets them all.
TEST_F(ShellRequests, OurChooserListsEveryInstalledApplication) {
  auto Names = [](const TOpenWithDialog& D, std::size_t From, std::size_t To) {
    std::vector<std::string> Out;
    for (std::size_t I = From; I < To; ++I) Out.push_back(D.Apps()[I].Name);
    return Out;
  };
  const std::string Unknown = Dir + "/data.zzq";
  testing::WriteFile(Unknown, std::string("\0\1\2\3", 4));
  auto* Text = new TOpenWithDialog(&Window, Plain);
  auto* Data = new TOpenWithDialog(&Window, Unknown);
  // For text: the type's own, as before, then the rest.
  const std::vector<TApplication> Own = AllApplicationsFor("text/plain");
  ASSERT_EQ(Text->TypeAppCount(), Own.size());
  EXPECT_EQ(Names(*Text, 0, Own.size()).front(), "Default Viewer");
  const std::vector<std::string> Rest = Names(*Text, Own.size(), Text->Apps().size());
  EXPECT_EQ(Rest, (std::vector<std::string>{"Activatable", "Own Folder", "Removed", "Startup"}));
  // For a type of its own: nothing registered, nothing selected, every application offered.
  EXPECT_EQ(Data->TypeAppCount(), 0u);
  const std::vector<std::string> All = Names(*Data, 0, Data->Apps().size());
  for (const char* Name : {"Viewer", "Editor", "Default Viewer", "Added", "Removed",
                           "System Viewer", "Startup", "XFCE Only", "Terminal Viewer"})
    EXPECT_NE(std::find(All.begin(), All.end(), Name), All.end()) << Name;
  // Not for this desktop (XFCE), not runnable, or hidden by the home folder's entry of the
  // same ID.
  for (const char* Name :
       {"KDE Only", "Not XFCE", "Missing", "Open Quote", "Quoted Code", "Shadowed"})
    EXPECT_EQ(std::find(All.begin(), All.end(), Name), All.end()) << Name;
  EXPECT_EQ(std::set<std::string>(All.begin(), All.end()).size(), All.size()) << "each once";
  EXPECT_TRUE(std::is_sorted(All.begin(), All.end()));
  auto* List = Data->findChild<QListWidget*>("lstApplications");
  ASSERT_NE(List, nullptr);
  EXPECT_EQ(static_cast<std::size_t>(List->count()), All.size());
  EXPECT_EQ(List->currentRow(), -1);
  EXPECT_FALSE(Data->findChild<QPushButton*>("btnOpen")->isEnabled());
}

// A command typed into our chooser starts on the exact path, split as an Exec line and never
// by a shell; a command that cannot be split says why and starts nothing.
TEST_F(ShellRequests, OurChooserStartsATypedCommandOnTheExactPath) {
  const std::string Nasty = Dir + "/x; $(touch pwned) `touch pwned2` \xff.txt";
  testing::WriteFile(Nasty, "text\n");
  const QString Recorder = QString::fromStdString(FixtureDesktop().Recorder);
  struct TCase {
    QString Command;
    bool Terminal;
    std::vector<std::string> Args;  // the last arguments the program got; empty: an error
  };
  const TCase Cases[] = {
      {"\"" + Recorder + "\" --typed \"two words\" 'a;b'",
       false,
       {"--typed", "two words", "a;b", Nasty}},
      {"  \"" + Recorder + "\"", false, {Nasty}},
      {"\"" + Recorder + "\" --in-terminal", true, {"--in-terminal", Nasty}},
      {"\"" + Recorder + "\" 'unclosed", false, {}},
  };
  char Real[PATH_MAX];
  ASSERT_NE(::realpath(Dir.c_str(), Real), nullptr);
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Command.toStdString());
    FixtureDesktop().ClearRecords();
    Errors.clear();
    auto* D = new TOpenWithDialog(&Window, Nasty);
    D->show();
    auto* List = D->findChild<QListWidget*>("lstApplications");
    auto* Command = D->findChild<QLineEdit*>("edCommand");
    auto* Open = D->findChild<QPushButton*>("btnOpen");
    ASSERT_TRUE(List && Command && Open && D->findChild<QCheckBox*>("chkTerminal"));
    EXPECT_EQ(List->currentRow(), 0);
    Command->setFocus();
    QTest::keyClicks(Command, C.Command);
    EXPECT_EQ(List->currentRow(), -1) << "typing takes the place of the selection";
    D->findChild<QCheckBox*>("chkTerminal")->setChecked(C.Terminal);
    ASSERT_TRUE(Open->isEnabled());
    Open->click();
    if (C.Args.empty()) {
      ASSERT_EQ(Errors.size(), 1u);
      EXPECT_NE(Errors[0].find("cannot be read"), std::string::npos) << Errors[0];
      EXPECT_TRUE(D->isVisible()) << "the chooser stays for another try";
      delete D;
      continue;
    }
    EXPECT_TRUE(Errors.empty()) << Errors[0];
    const std::vector<TRecord> Runs = FixtureDesktop().WaitForRecords(1);
    ASSERT_EQ(Runs.size(), 1u);
    EXPECT_EQ(Runs[0].WorkDir, Real);
    ASSERT_GE(Runs[0].Args.size(), C.Args.size());
    EXPECT_EQ(std::vector<std::string>(Runs[0].Args.end() - static_cast<long>(C.Args.size()),
                                       Runs[0].Args.end()),
              C.Args);
    // In a terminal the terminal runs it: the program comes among the terminal's arguments.
    EXPECT_EQ(Runs[0].Args.size() > C.Args.size(), C.Terminal);
  }
  EXPECT_NE(::access((Dir + "/pwned").c_str(), F_OK), 0);
  EXPECT_NE(::access((Dir + "/pwned2").c_str(), F_OK), 0);

  // Selecting an application again clears the command.
  auto* D = new TOpenWithDialog(&Window, Nasty);
  auto* Command = D->findChild<QLineEdit*>("edCommand");
  QTest::keyClicks(Command, "true");
  D->findChild<QListWidget*>("lstApplications")->setCurrentRow(1);
  EXPECT_TRUE(Command->text().isEmpty());
}

}  // namespace
}  // namespace mirsek

#include "ShellRequests_test.moc"
