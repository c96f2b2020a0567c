#include "app/ShellRequests.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCall>
#include <QDBusPendingCallWatcher>
#include <QDBusUnixFileDescriptor>
#include <QDesktopServices>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QMimeDatabase>
#include <QPointer>
#include <QUrl>
#include <QWidget>

#include "app/OpenWithDialog.h"
#include "app/PropertiesDialog.h"

namespace mirsek {

namespace {

int GTimeoutMs = 3000;

const char* const kFileManagerService = "org.freedesktop.FileManager1";
const char* const kFileManagerPath = "/org/freedesktop/FileManager1";
const char* const kPortalService = "org.freedesktop.portal.Desktop";
const char* const kPortalPath = "/org/freedesktop/portal/desktop";

// Sends the call and waits for its reply. Meanwhile the window keeps painting but takes no
// input, so nothing can act on it half-way; a hung service costs at most the timeout.
// True when the service answered without an error.
bool CallService(const QDBusMessage& Call, QDBusMessage* Reply = nullptr) {
  QDBusConnection Bus = QDBusConnection::sessionBus();
  if (!Bus.isConnected()) return false;
  QDBusPendingCall Pending = Bus.asyncCall(Call, GTimeoutMs);
  QDBusPendingCallWatcher Watcher(Pending);
  if (!Watcher.isFinished()) {
    QEventLoop Loop;
    QObject::connect(&Watcher, &QDBusPendingCallWatcher::finished, &Loop, &QEventLoop::quit);
    Loop.exec(QEventLoop::ExcludeUserInputEvents);
  }
  if (Reply) *Reply = Watcher.reply();
  return !Watcher.isError();
}

void ShowOwnChooser(QWidget* Window, const std::string& Path) {
  auto* Dialog =
      new TOpenWithDialog(Window, Path, ApplicationsForMimeType(MimeTypeOfFile(Path).name()));
  Dialog->show();
}

QString UriText(const std::string& Path) {
  return QString::fromLatin1(FileUrlFromBytes(Path).toEncoded());
}

bool CallFileManager(const char* Method, const std::string& Path) {
  QDBusMessage Call = QDBusMessage::createMethodCall(kFileManagerService, kFileManagerPath,
                                                     kFileManagerService, Method);
  Call << QStringList{UriText(Path)} << QString();
  return CallService(Call);
}

// The portal wants to know the window it should stand over; only X11 has a name for it
// that needs no extra protocol.
QString PortalParent(QWidget* Window) {
  if (!Window || QGuiApplication::platformName() != "xcb") return {};
  return QString("x11:%1").arg(static_cast<qulonglong>(Window->window()->winId()), 0, 16);
}

// The portal answers OpenFile at once and reports on its chooser later, on a request
// object. When it could not bring one up at all (response 2: no backend, no application
// chooser) our own chooser comes up instead; a cancel (1) ends it. Lives until that answer.
class TPortalRequest : public QObject {
  Q_OBJECT

 public:
  TPortalRequest(QWidget* Window, std::string Path)
      : QObject(qApp), FWindow(Window), FPath(std::move(Path)) {}
  ~TPortalRequest() override { Unsubscribe(); }
  bool Answered() const { return FAnswered; }
  const QString& Handle() const { return FHandle; }
  bool Subscribe(const QString& Handle) {
    Unsubscribe();
    FHandle = Handle;
    return QDBusConnection::sessionBus().connect(kPortalService, FHandle, kRequestInterface,
                                                 "Response", this,
                                                 SLOT(OnResponse(uint, QVariantMap)));
  }
  void Unsubscribe() {
    if (FHandle.isEmpty()) return;
    QDBusConnection::sessionBus().disconnect(kPortalService, FHandle, kRequestInterface, "Response",
                                             this, SLOT(OnResponse(uint, QVariantMap)));
    FHandle.clear();
  }

 public slots:
  void OnResponse(uint Code, const QVariantMap&) {
    if (FAnswered) return;
    FAnswered = true;
    Unsubscribe();
    if (Code == 2) ShowOwnChooser(FWindow.data(), FPath);
    deleteLater();
  }

 private:
  static constexpr const char* kRequestInterface = "org.freedesktop.portal.Request";
  QPointer<QWidget> FWindow;
  std::string FPath;
  QString FHandle;
  bool FAnswered = false;
};

bool PortalOpenWith(QWidget* Window, const std::string& Path) {
  // O_NONBLOCK: should a FIFO stand there by now, opening it must not hang the window.
  int Fd = ::open(Path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (Fd < 0) Fd = ::open(Path.c_str(), O_PATH | O_CLOEXEC);
  if (Fd < 0) return false;
  QDBusUnixFileDescriptor Descriptor(Fd);  // keeps its own duplicate
  ::close(Fd);

  // Listening before the call: the portal may answer on the request before its reply is in.
  static int Count = 0;
  const QString Token = QString("mirsek%1").arg(++Count);
  QString Sender = QDBusConnection::sessionBus().baseService().mid(1);
  Sender.replace('.', '_');
  QPointer<TPortalRequest> Request = new TPortalRequest(Window, Path);
  Request->Subscribe(QString("%1/request/%2/%3").arg(kPortalPath, Sender, Token));

  QDBusMessage Call = QDBusMessage::createMethodCall(kPortalService, kPortalPath,
                                                     "org.freedesktop.portal.OpenURI", "OpenFile");
  Call << PortalParent(Window) << QVariant::fromValue(Descriptor)
       << QVariantMap{{"ask", true}, {"handle_token", Token}};
  QDBusMessage Reply;
  const bool Ok = CallService(Call, &Reply);
  if (!Request || Request->Answered()) return true;
  if (!Ok) {
    delete Request.data();
    return false;
  }
  // Older portals ignore the token and name the request themselves.
  const QDBusObjectPath Handle = Reply.arguments().value(0).value<QDBusObjectPath>();
  if (!Handle.path().isEmpty() && Handle.path() != Request->Handle())
    Request->Subscribe(Handle.path());
  return true;
}

}  // namespace

void SetShellRequestTimeout(int Milliseconds) { GTimeoutMs = Milliseconds; }

int ShellRequestTimeout() { return GTimeoutMs; }

QUrl FileUrlFromBytes(const std::string& Path) {
  // Percent-encoding the bytes themselves keeps every one, also those no UTF-8 decoder would.
  const QByteArray Bytes(Path.data(), static_cast<qsizetype>(Path.size()));
  return QUrl::fromEncoded("file://" + Bytes.toPercentEncoding("/"), QUrl::StrictMode);
}

QMimeType MimeTypeOfFile(const std::string& Path) {
  QMimeDatabase Db;
  const std::size_t Slash = Path.rfind('/');
  const QString Name =
      QString::fromUtf8(Slash == std::string::npos ? Path : Path.substr(Slash + 1));
  struct stat St {};
  if (::stat(Path.c_str(), &St) != 0)
    return Db.mimeTypeForFile(Name, QMimeDatabase::MatchExtension);
  if (S_ISDIR(St.st_mode)) return Db.mimeTypeForName("inode/directory");
  if (S_ISCHR(St.st_mode)) return Db.mimeTypeForName("inode/chardevice");
  if (S_ISBLK(St.st_mode)) return Db.mimeTypeForName("inode/blockdevice");
  if (S_ISFIFO(St.st_mode)) return Db.mimeTypeForName("inode/fifo");
  if (S_ISSOCK(St.st_mode)) return Db.mimeTypeForName("inode/socket");
  // Opened by its bytes: a name that is not valid UTF-8 could not be opened through QString.
  const int Fd = ::open(Path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (Fd < 0) return Db.mimeTypeForFile(Name, QMimeDatabase::MatchExtension);
  QFile File;
  QMimeType Type;
  if (File.open(Fd, QIODevice::ReadOnly, QFileDevice::DontCloseHandle))
    Type = Db.mimeTypeForFileNameAndData(Name, &File);
  else
    Type = Db.mimeTypeForFile(Name, QMimeDatabase::MatchExtension);
  File.close();
  ::close(Fd);
  return Type;
}

bool ShellOpen(QWidget* /*Window*/, const std::string& Path) {
  // The opener starts the application itself; there is no working folder to hand it.
  return QDesktopServices::openUrl(FileUrlFromBytes(Path));
}

// The waits below serve events, the search's hand-overs among them: those may add rows and
// move the storage the caller's path came from, so each request works on its own copy.

bool ShellOpenWith(QWidget* Window, const std::string& PathRef) {
  const std::string Path = PathRef;
  QPointer<QWidget> Guard(Window);
  if (PortalOpenWith(Window, Path)) return true;
  ShowOwnChooser(Guard.data(), Path);
  return true;
}

bool ShellOpenFolder(QWidget* /*Window*/, const std::string& FolderRef) {
  const std::string Folder = FolderRef;
  if (CallFileManager("ShowFolders", Folder)) return true;
  return QDesktopServices::openUrl(FileUrlFromBytes(Folder));
}

bool ShowFileProperties(QWidget* Window, const std::string& PathRef) {
  const std::string Path = PathRef;
  QPointer<QWidget> Guard(Window);
  if (CallFileManager("ShowItemProperties", Path)) return true;
  auto* Dialog = new TPropertiesDialog(Guard.data(), Path);
  Dialog->show();
  return true;
}

}  // namespace mirsek

#include "ShellRequests.moc"
