#include "app/ShellRequests.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDBusConnection>
#include <QDBusMessage>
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
bool CallService(const QDBusMessage& Call) {
  QDBusConnection Bus = QDBusConnection::sessionBus();
  if (!Bus.isConnected()) return false;
  QDBusPendingCall Pending = Bus.asyncCall(Call, GTimeoutMs);
  QDBusPendingCallWatcher Watcher(Pending);
  if (!Watcher.isFinished()) {
    QEventLoop Loop;
    QObject::connect(&Watcher, &QDBusPendingCallWatcher::finished, &Loop, &QEventLoop::quit);
    Loop.exec(QEventLoop::ExcludeUserInputEvents);
  }
  return !Watcher.isError();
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

bool PortalOpenWith(QWidget* Window, const std::string& Path) {
  // O_NONBLOCK: should a FIFO stand there by now, opening it must not hang the window.
  int Fd = ::open(Path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (Fd < 0) Fd = ::open(Path.c_str(), O_PATH | O_CLOEXEC);
  if (Fd < 0) return false;
  QDBusUnixFileDescriptor Descriptor(Fd);  // keeps its own duplicate
  ::close(Fd);
  QDBusMessage Call = QDBusMessage::createMethodCall(kPortalService, kPortalPath,
                                                     "org.freedesktop.portal.OpenURI", "OpenFile");
  Call << PortalParent(Window) << QVariant::fromValue(Descriptor) << QVariantMap{{"ask", true}};
  return CallService(Call);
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

bool ShellOpenWith(QWidget* Window, const std::string& Path) {
  QPointer<QWidget> Guard(Window);
  if (PortalOpenWith(Window, Path)) return true;
  auto* Dialog =
      new TOpenWithDialog(Guard.data(), Path, ApplicationsForMimeType(MimeTypeOfFile(Path).name()));
  Dialog->show();
  return true;
}

bool ShellOpenFolder(QWidget* /*Window*/, const std::string& Folder) {
  if (CallFileManager("ShowFolders", Folder)) return true;
  return QDesktopServices::openUrl(FileUrlFromBytes(Folder));
}

bool ShowFileProperties(QWidget* Window, const std::string& Path) {
  QPointer<QWidget> Guard(Window);
  if (CallFileManager("ShowItemProperties", Path)) return true;
  auto* Dialog = new TPropertiesDialog(Guard.data(), Path);
  Dialog->show();
  return true;
}

}  // namespace mirsek
