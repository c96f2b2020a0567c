// The four shell requests against fake desktop services on the test's private session bus,
// and the fallbacks when those services are missing, refuse or hang.
#include "app/ShellRequests.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusContext>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusUnixFileDescriptor>
#include <QDeadlineTimer>
#include <QDesktopServices>
#include <QLabel>
#include <QListWidget>
#include <QMimeType>
#include <QPushButton>
#include <QSemaphore>
#include <QThread>
#include <QUrl>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>

#include "app/OpenWithDialog.h"
#include "app/PropertiesDialog.h"

namespace mirsek {
namespace {

// A fresh folder under /tmp, removed with everything in it.
class TTempDir {
 public:
  TTempDir() {
    // mkdtemp writes the chosen name over the X characters, so the template must be a writable
    // array and not a literal.
    char Templ[] = "/tmp/mirsek-shell-XXXXXX";
    FPath = ::mkdtemp(Templ);
  }
  ~TTempDir() { std::filesystem::remove_all(FPath); }
  const std::string& Path() const { return FPath; }

 private:
  std::string FPath;
};

// ASSERT needs a void function and leaves only this helper: a failed write marks the test failed,
// but the caller goes on. The closing chmod sets Mode in full, since the umask may have taken bits
// from the one given to open. The descriptor is closed by then, as Linux does not execute a file
// still open for writing.
void WriteFile(const std::string& Path, const std::string& Text, mode_t Mode = 0644) {
  const int Fd = ::open(Path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, Mode);
  ASSERT_GE(Fd, 0) << Path;
  ASSERT_EQ(::write(Fd, Text.data(), Text.size()), static_cast<ssize_t>(Text.size()));
  ::close(Fd);
  ::chmod(Path.c_str(), Mode);
}

// A file that cannot be opened reads as an empty string, which WaitForViewer relies on after a
// timeout.
std::string ReadFile(const std::string& Path) {
  std::ifstream In(Path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(In), {});
}

// fmNoChooser: the portal takes the request, then reports that it could not show a chooser.
enum TMode : std::uint8_t { fmAnswer, fmRefuse, fmHang, fmNoChooser };

// What the fakes were called with; written on the service thread.
struct TCallLog {
  // Guards the fields below. Tests that read them declare their lock after the TFakeServices that
  // owns the log, so the lock is released before the mutex is destroyed.
  std::mutex M;
  std::vector<std::pair<QString, QStringList>> Calls;  // method, URIs
  // Device and inode identify the file without comparing names, which matters for a name that is
  // not UTF-8. Stays empty when no usable descriptor arrived.
  std::optional<std::pair<dev_t, ino_t>> PortalFile;
  QVariantMap PortalOptions;
  int PortalCalls = 0;
};

// QDBusContext gives the slots access to the call being served, which they need to refuse it or
// leave it unanswered. The class info sets the interface name the slots are exported under.
class TFakeFileManager : public QObject, protected QDBusContext {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")

 public:
  TFakeFileManager(TCallLog& Log, TMode Mode) : FLog(Log), FMode(Mode) {}

 public slots:
  void ShowFolders(const QStringList& Uris, const QString&) { Record("ShowFolders", Uris); }
  void ShowItems(const QStringList& Uris, const QString&) { Record("ShowItems", Uris); }
  void ShowItemProperties(const QStringList& Uris, const QString&) {
    Record("ShowItemProperties", Uris);
  }

 private:
  // The call is logged before the mode decides on the reply, so refused and unanswered calls are
  // counted too. In the other modes the slot just returns and QtDBus sends the empty reply. The
  // lock covers only the log, not the sending.
  void Record(const QString& Method, const QStringList& Uris) {
    {
      std::lock_guard Lock(FLog.M);
      FLog.Calls.emplace_back(Method, Uris);
    }
    if (FMode == fmRefuse) sendErrorReply(QDBusError::Failed, "refused");
    if (FMode == fmHang) setDelayedReply(true);  // and never answer
  }

  TCallLog& FLog;
  TMode FMode;
};

class TFakePortal : public QObject, protected QDBusContext {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.OpenURI")

 public:
  TFakePortal(TCallLog& Log, TMode Mode) : FLog(Log), FMode(Mode) {}

 public slots:
  // Plays the portal's side of PortalOpenWith: it logs which file the descriptor refers to and the
  // options, then replies as FMode says. Once an error has been sent or a delayed reply set,
  // QtDBus ignores the value returned at the end.
  QDBusObjectPath OpenFile(const QString&, const QDBusUnixFileDescriptor& Fd,
                           const QVariantMap& Options) {
    {
      std::lock_guard Lock(FLog.M);
      ++FLog.PortalCalls;
      struct stat St {};
      if (Fd.isValid() && ::fstat(Fd.fileDescriptor(), &St) == 0)
        FLog.PortalFile = std::make_pair(St.st_dev, St.st_ino);
      FLog.PortalOptions = Options;
    }
    if (FMode == fmRefuse) sendErrorReply(QDBusError::AccessDenied, "refused");
    if (FMode == fmHang) setDelayedReply(true);
    // The request object is named after the caller and its token.
    QString Sender = message().service().mid(1);
    // Must build the same path that PortalOpenWith subscribes to beforehand. A caller ":1.42" with
    // the token "mirsek1" gives "/org/freedesktop/portal/desktop/request/1_42/mirsek1".
    Sender.replace('.', '_');
    const QDBusObjectPath Handle("/org/freedesktop/portal/desktop/request/" + Sender + "/" +
                                 Options.value("handle_token").toString());
    if (FMode == fmNoChooser) {
      // The reply is sent by hand so that it goes out before the signal; a reply made from the
      // return value would follow it. Both use one connection, so the bus keeps their order.
      setDelayedReply(true);
      connection().send(message().createReply(QVariant::fromValue(Handle)));
      QDBusMessage Response =
          QDBusMessage::createSignal(Handle.path(), "org.freedesktop.portal.Request", "Response");
      // Code 2 is the one on which TPortalRequest shows our own chooser. It must be unsigned,
      // because the listening slot takes (uint, QVariantMap) and D-Bus tells signed from unsigned.
      Response << 2u << QVariantMap();
      connection().send(Response);
    }
    return Handle;
  }

 private:
  TCallLog& FLog;
  TMode FMode;
};

// The fakes live on a connection and a thread of their own, so a call from the main
// connection goes through the bus daemon as a real one would (fd passing included).
class TFakeServices : public QThread {
 public:
  TFakeServices(TMode Mode, bool FileManager, bool Portal)
      : FMode(Mode), FFileManager(FileManager), FPortal(Portal) {
    // Connection names are shared by the whole process, and reusing one would return the existing
    // connection. The counter gives each instance its own.
    static std::atomic<int> Count{0};
    FName = QString("mirsek-fake-%1").arg(++Count);
    start();
    // Waits until run has tried to register. Registered is written before the semaphore is
    // released, so the test can read it without a lock as soon as the constructor returns.
    FReady.acquire();
  }
  ~TFakeServices() override {
    // The thread has to end here, while Log and FMode still exist, because the fakes on its stack
    // hold a reference to Log.
    quit();
    wait();
  }
  TCallLog Log;
  // False without a bus, or when a wanted object or service name could not be registered, for
  // example because another process owns the name.
  bool Registered = false;

 protected:
  void run() override {
    {
      QDBusConnection Bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, FName);
      // Both fakes are created here, on the service thread, so their slots run here while the main
      // thread waits for the reply. A fake that was not asked for is not registered, so its
      // service stays missing to the caller.
      TFakeFileManager Fm(Log, FMode);
      TFakePortal Portal(Log, FMode);
      bool Ok = Bus.isConnected();
      if (FFileManager)
        Ok = Ok &&
             Bus.registerObject("/org/freedesktop/FileManager1", &Fm,
                                QDBusConnection::ExportAllSlots) &&
             Bus.registerService("org.freedesktop.FileManager1");
      if (FPortal)
        Ok = Ok &&
             Bus.registerObject("/org/freedesktop/portal/desktop", &Portal,
                                QDBusConnection::ExportAllSlots) &&
             Bus.registerService("org.freedesktop.portal.Desktop");
      Registered = Ok;
      // Released whether or not the registration worked; otherwise the constructor would wait for
      // ever on a failure.
      FReady.release();
      exec();
      Bus.unregisterService("org.freedesktop.FileManager1");
      Bus.unregisterService("org.freedesktop.portal.Desktop");
      Bus.unregisterObject("/org/freedesktop/FileManager1");
      Bus.unregisterObject("/org/freedesktop/portal/desktop");
    }
    // Stands outside the block so that the Bus handle and both fakes are gone before the named
    // connection is closed.
    QDBusConnection::disconnectFromBus(FName);
  }

 private:
  TMode FMode;
  bool FFileManager, FPortal;
  QString FName;
  QSemaphore FReady;
};

// Takes the place of the desktop's URL opener. QDesktopServices finds the handler by its slot
// name, so "Open" in setUrlHandler must match the slot here.
class TUrlCatcher : public QObject {
  Q_OBJECT

 public:
  std::vector<QUrl> Urls;

 public slots:
  void Open(const QUrl& Url) { Urls.push_back(Url); }
};

// Finds visible windows by object name. A dialog with a parent is still a top-level widget, so it
// is found too. With T = QWidget any class matches; a more exact T also checks the type, and a
// window of another class is left out.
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
  // A missing label gives a text such as "<no lblSize>", so a failed comparison names the label
  // instead of crashing on a null pointer.
  return Label ? Label->text() : QString("<no %1>").arg(Name);
}

QByteArray Bytes(const std::string& S) {
  // The explicit size keeps bytes after a NUL, and nothing is decoded, so names that are not UTF-8
  // can be compared exactly.
  return QByteArray(S.data(), static_cast<qsizetype>(S.size()));
}

// The fixture: a shown main window, a file with a blank and one whose name is not UTF-8,
// XDG folders of our own holding one fake application for text/plain, and no dialog left
// over from a test before.
class ShellRequests : public testing::Test {
 protected:
  void SetUp() override {
    Dir = Tmp.Path() + "/a b";
    ASSERT_EQ(::mkdir(Dir.c_str(), 0755), 0);
    Plain = Dir + "/c d.txt";
    WriteFile(Plain, "hello\n");
    // 0xe9 followed by a blank is a broken UTF-8 sequence and 0xff occurs in no UTF-8 text, so a
    // trip through QString would lose both bytes.
    Latin = Dir + "/caf\xe9 \xff.txt";
    WriteFile(Latin, "bonjour\n");
    Window.show();

    // Applications only from our folders; the MIME database still from the system.
    const std::string Data = Tmp.Path() + "/data", Sys = Tmp.Path() + "/sys";
    std::filesystem::create_directories(Data + "/applications");
    std::filesystem::create_directories(Sys);
    std::filesystem::create_directories(Tmp.Path() + "/config");
    std::filesystem::create_symlink("/usr/share/mime", Sys + "/mime");
    SaveEnv("XDG_DATA_HOME", Data);
    SaveEnv("XDG_DATA_DIRS", Sys);
    SaveEnv("XDG_CONFIG_HOME", Tmp.Path() + "/config");
    SaveEnv("XDG_CONFIG_DIRS", Tmp.Path() + "/config");
    SaveEnv("XDG_CURRENT_DESKTOP", "");

    std::filesystem::create_directories(Tmp.Path() + "/bin");
    Out = Tmp.Path() + "/args";
    // The blank in the program's name makes the quotes in the Exec line below necessary; without
    // them the line would split inside the path.
    Viewer = Tmp.Path() + "/bin/fake viewer";
    // Records its working folder and arguments, NUL-separated, then appears whole.
    WriteFile(Viewer,
              "#!/bin/sh\nprintf '%s\\0' \"$(pwd -P)\" \"$@\" > '" + Out + ".part' && mv '" + Out +
                  ".part' '" + Out + "'\n",
              0755);
    WriteFile(Data + "/applications/fake-viewer.desktop",
              "[Desktop Entry]\nType=Application\nName=Fake Viewer\nIcon=fake-viewer\n"
              "MimeType=text/plain;\nExec=\"" +
                  Viewer + "\" --open %f\n");
  }

  void TearDown() override {
    // A test that stopped at a failed ASSERT may have left its dialog open. TopLevel returns its
    // own list, so deleting dialogs while walking it does not disturb the loop.
    for (auto* D : TopLevel<QWidget>("OpenWithDialog")) delete D;
    for (auto* D : TopLevel<QWidget>("PropertiesDialog")) delete D;
    // The timeout is one value for the whole process, so a test that shortened it would otherwise
    // change the tests after it.
    SetShellRequestTimeout(3000);
    for (auto& [Name, Value] : FSavedEnv) {
      if (Value)
        qputenv(Name.c_str(), *Value);
      else
        qunsetenv(Name.c_str());
    }
  }

  // Also sets the new value, not just saves the old one. An unset variable is kept as nullopt, so
  // TearDown can unset it again instead of leaving it empty. Save each name once: TearDown
  // restores in the order of saving, so a second entry would put back the test's own value.
  void SaveEnv(const std::string& Name, const std::string& Value) {
    FSavedEnv.emplace_back(Name, qEnvironmentVariableIsSet(Name.c_str())
                                     ? std::optional(qgetenv(Name.c_str()))
                                     : std::nullopt);
    qputenv(Name.c_str(), Bytes(Value));
  }

  // The fake viewer's working folder and arguments, once it has run.
  std::vector<std::string> WaitForViewer() {
    // Polls every 10 ms, for at most a minute, until the script has renamed its output into place.
    // On a timeout the file reads as empty and the list stays empty, so the caller's comparison
    // fails.
    QDeadlineTimer Deadline(60000);
    while (::access(Out.c_str(), F_OK) != 0 && !Deadline.hasExpired()) QThread::msleep(10);
    std::vector<std::string> Args;
    std::string All = ReadFile(Out), Arg;
    for (char C : All) {
      // Each argument ends with a NUL, so it is stored at the NUL and not at the end of the text.
      // Empty arguments are kept, and blanks or line breaks inside one do not split it.
      if (C == '\0') {
        Args.push_back(Arg);
        Arg.clear();
      } else {
        Arg += C;
      }
    }
    return Args;
  }

  static bool HaveBus() { return QDBusConnection::sessionBus().isConnected(); }
  // On a desktop's own bus the real service would answer (and open windows): the tests of
  // a missing service only run where it is truly missing, as on the test's private bus.
  static bool Missing(const char* Service) {
    QDBusConnection Bus = QDBusConnection::sessionBus();
    if (!Bus.isConnected()) return true;
    // A service that is not running but can be activated counts as present, because a call to it
    // would make the bus start it.
    const QStringList Activatable = Bus.interface()->activatableServiceNames();
    return !Bus.interface()->isServiceRegistered(Service) && !Activatable.contains(Service);
  }

  // Declared first and so destroyed last: Window is gone before the folder is removed.
  TTempDir Tmp;
  std::string Dir, Plain, Latin, Out, Viewer;
  QWidget Window;

 private:
  std::vector<std::pair<std::string, std::optional<QByteArray>>> FSavedEnv;
};

TEST_F(ShellRequests, FileUrlKeepsEveryByte) {
  const QUrl Url = FileUrlFromBytes(Latin);
  EXPECT_TRUE(Url.isValid());
  EXPECT_TRUE(Url.isLocalFile());
  // Decoding the URL must give back the raw bytes of the path, 0xe9 and 0xff included.
  EXPECT_EQ(QByteArray::fromPercentEncoding(Url.toEncoded()), "file://" + Bytes(Latin));
  EXPECT_EQ(FileUrlFromBytes(Plain).toEncoded(),
            "file://" + Bytes(Tmp.Path()) + "/a%20b/c%20d.txt");
  // Characters a shell would act on are plain data in a URL.
  EXPECT_EQ(FileUrlFromBytes("/x/$(id);`id`#?.txt").toEncoded(),
            "file:///x/%24%28id%29%3B%60id%60%23%3F.txt");
}

TEST_F(ShellRequests, OpenGoesToTheUrlOpenerWithTheExactFile) {
  TUrlCatcher Catcher;
  QDesktopServices::setUrlHandler("file", &Catcher, "Open");
  EXPECT_TRUE(ShellOpen(&Window, Latin));
  EXPECT_TRUE(ShellOpen(&Window, Plain));
  // Taken off before the ASSERT, which may leave the test early: the handler table is global and
  // would still point to the destroyed Catcher.
  QDesktopServices::unsetUrlHandler("file");
  ASSERT_EQ(Catcher.Urls.size(), 2u);
  // Compared as bytes, because a local file name taken through QString could not hold this one.
  // The plain name below can go that way.
  EXPECT_EQ(QByteArray::fromPercentEncoding(Catcher.Urls[0].toEncoded()), "file://" + Bytes(Latin));
  EXPECT_EQ(Catcher.Urls[1].toLocalFile(), QString::fromUtf8(Plain));
}

TEST_F(ShellRequests, FileManagerGetsTheExactUris) {
  if (!HaveBus()) GTEST_SKIP() << "no session bus";
  TFakeServices Fake(fmAnswer, true, false);
  ASSERT_TRUE(Fake.Registered);
  TUrlCatcher Catcher;
  QDesktopServices::setUrlHandler("file", &Catcher, "Open");
  EXPECT_TRUE(ShellOpenFolder(&Window, Dir + "/"));
  EXPECT_TRUE(ShowFileProperties(&Window, Plain));
  EXPECT_TRUE(ShowFileProperties(&Window, Latin));
  QDesktopServices::unsetUrlHandler("file");

  // An accepted request must not run its fallback as well: nothing reaches the URL opener and no
  // dialog of ours appears.
  EXPECT_TRUE(Catcher.Urls.empty());
  EXPECT_TRUE(TopLevel<QWidget>("PropertiesDialog").empty());
  std::lock_guard Lock(Fake.Log.M);
  ASSERT_EQ(Fake.Log.Calls.size(), 3u);
  EXPECT_EQ(Fake.Log.Calls[0].first, "ShowFolders");
  EXPECT_EQ(Fake.Log.Calls[0].second,
            QStringList{"file://" + QString::fromUtf8(Tmp.Path()) + "/a%20b/"});
  EXPECT_EQ(Fake.Log.Calls[1].first, "ShowItemProperties");
  EXPECT_EQ(Fake.Log.Calls[1].second,
            QStringList{"file://" + QString::fromUtf8(Tmp.Path()) + "/a%20b/c%20d.txt"});
  ASSERT_EQ(Fake.Log.Calls[2].second.size(), 1);
  // A percent-encoded URI is pure ASCII, so toLatin1 loses nothing and the decoding restores the
  // original bytes.
  EXPECT_EQ(QByteArray::fromPercentEncoding(Fake.Log.Calls[2].second[0].toLatin1()),
            "file://" + Bytes(Latin));
}

// A file manager that is missing, refuses or never answers: the folder goes to the URL
// opener and the properties to our own dialog.
TEST_F(ShellRequests, FileManagerFallbacks) {
  // An empty Mode is the round without a fake, where the service does not exist at all; the other
  // two rounds have one that refuses or stays silent.
  for (std::optional<TMode> Mode :
       {std::optional<TMode>(), std::optional(fmRefuse), std::optional(fmHang)}) {
    SCOPED_TRACE(Mode ? int(*Mode) : -1);
    // The round without a fake runs only where no real service could answer; the rounds with one
    // need just a bus.
    if (Mode ? !HaveBus() : !Missing("org.freedesktop.FileManager1")) continue;
    std::optional<TFakeServices> Fake;
    if (Mode) Fake.emplace(*Mode, true, false);
    // In the silent round each call waits out the whole timeout, so two calls cost about 0.6
    // seconds instead of 6.
    SetShellRequestTimeout(300);
    TUrlCatcher Catcher;
    QDesktopServices::setUrlHandler("file", &Catcher, "Open");
    EXPECT_TRUE(ShellOpenFolder(&Window, Dir + "/"));
    QDesktopServices::unsetUrlHandler("file");
    ASSERT_EQ(Catcher.Urls.size(), 1u);
    EXPECT_EQ(Catcher.Urls[0].toEncoded(), "file://" + Bytes(Tmp.Path()) + "/a%20b/");

    EXPECT_TRUE(ShowFileProperties(&Window, Plain));
    auto Dialogs = TopLevel<TPropertiesDialog>("PropertiesDialog");
    ASSERT_EQ(Dialogs.size(), 1u);
    EXPECT_EQ(LabelText(Dialogs[0], "lblName"), "c d.txt");
    EXPECT_FALSE(Dialogs[0]->isModal());
    EXPECT_EQ(Dialogs[0]->parentWidget(), &Window);
    // Deleted within the round, or the next one would find two dialogs where it expects one.
    delete Dialogs[0];
    if (Fake) {
      std::lock_guard Lock(Fake->Log.M);
      // One ShowFolders and one ShowItemProperties: a failed call goes straight to its fallback
      // and is not tried again. The count also shows that the fake was really asked.
      EXPECT_EQ(Fake->Log.Calls.size(), 2u);
    }
  }
}

TEST_F(ShellRequests, PropertiesDialogShowsTheFile) {
  const std::string Big = Dir + "/big file.txt";
  // 1536 bytes are exactly 1.5 times 1024, which gives the "1.5 KiB" expected below, and 0640
  // gives "-rw-r-----".
  WriteFile(Big, std::string(1536, 'x'), 0640);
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
    // The local date depends on the time zone: noon UTC is still the 3rd at UTC-12 and already the
    // 4th at UTC+14. The prefix leaves out the last digit and fits both.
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
  TFakeServices Fake(fmAnswer, false, true);
  ASSERT_TRUE(Fake.Registered);
  EXPECT_TRUE(ShellOpenWith(&Window, Latin));
  // The fake accepts the call but sends no Response, and acceptance alone must not bring up our
  // chooser.
  EXPECT_TRUE(TopLevel<QWidget>("OpenWithDialog").empty());
  struct stat St {};
  ASSERT_EQ(::stat(Latin.c_str(), &St), 0);
  std::lock_guard Lock(Fake.Log.M);
  EXPECT_EQ(Fake.Log.PortalCalls, 1);
  ASSERT_TRUE(Fake.Log.PortalFile.has_value());
  EXPECT_EQ(Fake.Log.PortalFile->first, St.st_dev);
  EXPECT_EQ(Fake.Log.PortalFile->second, St.st_ino);
  EXPECT_EQ(Fake.Log.PortalOptions.value("ask"), QVariant(true));
}

TEST_F(ShellRequests, PortalWithoutChooserBringsUpOurs) {
  if (!HaveBus()) GTEST_SKIP() << "no session bus";
  TFakeServices Fake(fmNoChooser, false, true);
  ASSERT_TRUE(Fake.Registered);
  EXPECT_TRUE(ShellOpenWith(&Window, Plain));
  QDeadlineTimer Deadline(60000);
  // ShellOpenWith returns once the portal has replied, while the Response signal may come later.
  // It is delivered by the event loop, so the test has to run one until the chooser appears.
  while (TopLevel<QWidget>("OpenWithDialog").empty() && !Deadline.hasExpired())
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  auto Dialogs = TopLevel<TOpenWithDialog>("OpenWithDialog");
  ASSERT_EQ(Dialogs.size(), 1u);
  EXPECT_EQ(Dialogs[0]->parentWidget(), &Window);
  std::lock_guard Lock(Fake.Log.M);
  EXPECT_EQ(Fake.Log.PortalCalls, 1);
}

// Without an answering portal our chooser comes up; its application gets the file as one
// argument, in the file's folder, through no shell.
TEST_F(ShellRequests, OpenWithFallsBackToOurChooser) {
  for (std::optional<TMode> Mode :
       {std::optional<TMode>(), std::optional(fmRefuse), std::optional(fmHang)}) {
    SCOPED_TRACE(Mode ? int(*Mode) : -1);
    if (Mode ? !HaveBus() : !Missing("org.freedesktop.portal.Desktop")) continue;
    std::optional<TFakeServices> Fake;
    if (Mode) Fake.emplace(*Mode, false, true);
    SetShellRequestTimeout(300);
    // A refusal or a timeout makes PortalOpenWith return false, so the chooser is already open
    // when this returns and no events need serving.
    EXPECT_TRUE(ShellOpenWith(&Window, Plain));
    auto Dialogs = TopLevel<TOpenWithDialog>("OpenWithDialog");
    ASSERT_EQ(Dialogs.size(), 1u);
    auto* List = Dialogs[0]->findChild<QListWidget*>("lstApplications");
    ASSERT_NE(List, nullptr);
    // The XDG folders set in SetUp hold a single application for text/plain, so anything installed
    // on the machine must not show up here.
    ASSERT_EQ(List->count(), 1);
    EXPECT_EQ(List->item(0)->text(), "Fake Viewer");
    EXPECT_FALSE(Dialogs[0]->isModal());
    delete Dialogs[0];
    if (Fake) {
      std::lock_guard Lock(Fake->Log.M);
      EXPECT_EQ(Fake->Log.PortalCalls, 1);
    }
  }
}

TEST_F(ShellRequests, ChooserStartsTheApplicationWithTheExactPath) {
  // Blanks, shell syntax and bytes that are not UTF-8 must all arrive untouched.
  const std::string Nasty = Dir + "/x; $(touch pwned) `touch pwned2` \xff.txt";
  WriteFile(Nasty, "text\n");
  // With a portal present the request would go there and our chooser would not open.
  if (!Missing("org.freedesktop.portal.Desktop")) GTEST_SKIP() << "a real portal is on the bus";
  EXPECT_TRUE(ShellOpenWith(&Window, Nasty));
  auto Dialogs = TopLevel<TOpenWithDialog>("OpenWithDialog");
  ASSERT_EQ(Dialogs.size(), 1u);
  ASSERT_EQ(Dialogs[0]->Apps().size(), 1u);
  Dialogs[0]->findChild<QPushButton*>("btnOpen")->click();
  const std::vector<std::string> Got = WaitForViewer();
  char Real[PATH_MAX];
  // The script prints its folder with pwd -P, which resolves symbolic links, so the expected
  // folder must be resolved too in case the temporary folder lies behind one.
  ASSERT_NE(::realpath(Dir.c_str(), Real), nullptr);
  EXPECT_EQ(Got, (std::vector<std::string>{Real, "--open", Nasty}));
  // The application runs in Dir, so had a shell expanded the name, the touched files would lie
  // there.
  EXPECT_NE(::access((Dir + "/pwned").c_str(), F_OK), 0);
  EXPECT_NE(::access((Dir + "/pwned2").c_str(), F_OK), 0);
}

TEST_F(ShellRequests, SpawnReportsAProgramThatCannotStart) {
  std::string Error;
  EXPECT_FALSE(SpawnDetached({"mirsek-no-such-program"}, "", Error));
  EXPECT_NE(Error.find("not found"), std::string::npos);
  const std::string NoExec = Tmp.Path() + "/bin/broken";
  // The file exists and may be executed, but its interpreter does not exist, so the start itself
  // fails. That must be reported differently from a program that was not found.
  WriteFile(NoExec, "#!/no/such/interpreter\n", 0755);
  EXPECT_FALSE(SpawnDetached({NoExec}, "", Error));
  EXPECT_NE(Error.find("could not be started"), std::string::npos) << Error;
}

TEST_F(ShellRequests, ApplicationsForTypeFollowTheAssociations) {
  const std::string Home = Tmp.Path() + "/data/applications";
  const std::string SysApps = Tmp.Path() + "/sys/applications";
  std::filesystem::create_directories(SysApps + "/vendor");
  auto Entry = [](const std::string& Name, const std::string& Extra) {
    return "[Desktop Entry]\nType=Application\nName=" + Name + "\nExec=true %u\n" + Extra;
  };
  // Apart from this one, which handles another type, the home entries here claim text/plain and
  // must still be left out: one is removed by mimeapps.list, one needs a terminal, one names a
  // TryExec program that does not exist. The hidden one masks the system entry of the same ID.
  WriteFile(Home + "/other.desktop", Entry("Other", "MimeType=image/png;\n"));
  WriteFile(Home + "/removed.desktop", Entry("Removed", "MimeType=text/plain;\n"));
  WriteFile(Home + "/term.desktop", Entry("Term", "Terminal=true\nMimeType=text/plain;\n"));
  WriteFile(Home + "/tryexec.desktop",
            Entry("Try", "TryExec=/no/such/program\nMimeType=text/plain;\n"));
  WriteFile(Home + "/hidden.desktop", "[Desktop Entry]\nHidden=true\n");
  // Lower in precedence: shadowed by the home entries of the same ID.
  WriteFile(SysApps + "/hidden.desktop", Entry("Hidden", "MimeType=text/plain;\n"));
  WriteFile(SysApps + "/fake-viewer.desktop", Entry("Shadowed", "MimeType=text/plain;\n"));
  // An entry in a subfolder gets the folder in its ID, joined by a dash: vendor/sub.desktop
  // becomes vendor-sub.desktop.
  WriteFile(SysApps + "/vendor/sub.desktop", Entry("Sub", "MimeType=text/x-csrc;\n"));
  WriteFile(SysApps + "/parent.desktop", Entry("Parent", "MimeType=text/plain;\n"));
  // As a default, other.desktop comes first for C sources although its own entry lists only
  // image/png. missing.desktop has no entry file and must be passed over.
  WriteFile(Tmp.Path() + "/config/mimeapps.list",
            "[Default Applications]\ntext/x-csrc=other.desktop;missing.desktop;\n"
            "[Removed Associations]\ntext/plain=removed.desktop;\n");

  auto Ids = [](const QString& Type) {
    std::vector<std::string> Out;
    // The name is added to the ID to show which file won: fake-viewer.desktop must come out as
    // "Fake Viewer" from the home folder, not as "Shadowed".
    for (const TDesktopApp& A : ApplicationsForMimeType(Type)) Out.push_back(A.Id + "=" + A.Name);
    return Out;
  };
  EXPECT_EQ(Ids("text/plain"),
            (std::vector<std::string>{"fake-viewer.desktop=Fake Viewer", "parent.desktop=Parent"}));
  // A C source: its default, its own entry, then those of its parent type text/plain.
  EXPECT_EQ(Ids("text/x-csrc"),
            (std::vector<std::string>{"other.desktop=Other", "vendor-sub.desktop=Sub",
                                      "fake-viewer.desktop=Fake Viewer", "parent.desktop=Parent"}));
}

struct TExecCase {
  const char* Exec;
  std::string Path;
  std::vector<std::string> Want;  // empty: the line is refused
};

TEST(ShellExec, ExpandAndSplit) {
  const std::string P = "/tmp/a b/c d.txt";
  const std::string Evil = "/tmp/x; $(rm -rf ~) `id` | & > \"q\" 'q'.txt";
  const std::string Latin = "/tmp/caf\xe9.txt";
  // %f and %F give the raw path, %u and %U its URL, %% a single percent sign. Quotes hold blanks
  // together and can make an empty argument, %i becomes two arguments, and codes such as %d or %m
  // vanish. Shell characters in the path stay plain text. An unclosed quote or a line without any
  // word is refused.
  const std::vector<TExecCase> Cases = {
      {"foo --open %f", P, {"foo", "--open", P}},
      {"foo %F", P, {"foo", P}},
      {"foo %U", P, {"foo", "file:///tmp/a%20b/c%20d.txt"}},
      {"foo %u", Latin, {"foo", "file:///tmp/caf%E9.txt"}},
      {"foo %f", Latin, {"foo", Latin}},
      {"foo %f", Evil, {"foo", Evil}},
      {"foo", Evil, {"foo", Evil}},  // no file code: the file goes last
      {"\"/opt/My App/app\" --title \"two  words\" %f",
       P,
       {"/opt/My App/app", "--title", "two  words", P}},
      {"foo \"a \\\"b\\\" \\$HOME \\` \\\\ c\" %f", P, {"foo", "a \"b\" $HOME ` \\ c", P}},
      {"foo \"\" %f", P, {"foo", "", P}},
      {"printf 100%% %f", P, {"printf", "100%", P}},
      {"foo --file=%f", P, {"foo", "--file=" + P}},
      {"foo %i %c %k %f", P, {"foo", "--icon", "viewer", "Viewer", "/apps/v.desktop", P}},
      {"foo %d %D %n %N %v %m %f", P, {"foo", P}},
      {"  foo\t%f  ", P, {"foo", P}},
      {"foo \"open %f", P, {}},
      {"", P, {}},
      {"   ", P, {}},
  };
  for (const TExecCase& C : Cases) {
    SCOPED_TRACE(C.Exec);
    TDesktopApp App;
    App.Exec = C.Exec;
    App.Name = "Viewer";
    App.Icon = "viewer";
    App.File = "/apps/v.desktop";
    std::vector<std::string> Argv;
    // An empty Want stands for refusal, so the result must be false there, and what Argv then
    // holds is not checked.
    EXPECT_EQ(ExpandDesktopExec(App, C.Path, Argv), !C.Want.empty());
    if (!C.Want.empty()) {
      EXPECT_EQ(Argv, C.Want);
    }
  }
  // %i goes away entirely without an icon.
  TDesktopApp NoIcon;
  NoIcon.Exec = "foo %i %f";
  std::vector<std::string> Argv;
  ASSERT_TRUE(ExpandDesktopExec(NoIcon, P, Argv));
  EXPECT_EQ(Argv, (std::vector<std::string>{"foo", P}));
}

// The escapes of a desktop entry's string values come off before the Exec quoting rules.
TEST(ShellExec, DesktopEntryValues) {
  TTempDir Tmp;
  const std::string File = Tmp.Path() + "/e.desktop";
  // The file holds four backslashes between a and b. Reading the entry halves them to two, and the
  // Exec quoting halves them again to one. The \s becomes a blank, so --x and %f end up as
  // separate arguments. The localized name, the carriage return and the second group's Exec must
  // leave no trace.
  WriteFile(File,
            "# comment\n[Desktop Entry]\nType=Application\nName=My\\sApp\n"
            "Name[de]=Mein Programm\nExec=foo \"a\\\\\\\\b\" --x\\s%f\r\n"
            "MimeType=text/plain;a\\;b;\nIcon=/icons/my.png\n[Desktop Action New]\nExec=bar\n");
  TDesktopApp App;
  ASSERT_TRUE(ReadDesktopEntry(File, App));
  EXPECT_EQ(App.Name, "My App");
  EXPECT_EQ(App.Exec, "foo \"a\\\\b\" --x %f");
  EXPECT_EQ(App.MimeTypes, (std::vector<std::string>{"text/plain", "a;b"}));
  std::vector<std::string> Argv;
  ASSERT_TRUE(ExpandDesktopExec(App, "/f", Argv));
  EXPECT_EQ(Argv, (std::vector<std::string>{"foo", "a\\b", "--x", "/f"}));

  // A link has a name and even an Exec line here, but it is not an application and must be
  // refused.
  WriteFile(File, "[Desktop Entry]\nType=Link\nName=L\nExec=foo\n");
  EXPECT_FALSE(ReadDesktopEntry(File, App));
}

}  // namespace
}  // namespace mirsek

#include "ShellRequests_test.moc"
