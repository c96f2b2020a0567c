#include "shell/ShellRequests.h"

#include <fcntl.h>
#include <unistd.h>

#include <QApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCall>
#include <QDBusPendingCallWatcher>
#include <QDBusUnixFileDescriptor>
#include <QDesktopServices>
#include <QEventLoop>
#include <QGuiApplication>
#include <QPointer>
#include <QUrl>
#include <QWidget>

#include "shell/Applications.h"
#include "shell/ErrorBox.h"
#include "shell/FileInfo.h"
#include "shell/OpenWithDialog.h"
#include "shell/PropertiesDialog.h"

namespace mirsek {

namespace {

int gTimeoutMs = 3000;

const char* const FileManagerService = "org.freedesktop.FileManager1";
const char* const FileManagerPath = "/org/freedesktop/FileManager1";
const char* const PortalService = "org.freedesktop.portal.Desktop";
const char* const PortalPath = "/org/freedesktop/portal/desktop";

// Sends the call and waits for its reply. Meanwhile the window keeps painting but takes no
// input, so nothing can act on it half-way; a hung service costs at most the timeout.
// True when the service answered without an error.
bool CallService(const QDBusMessage& Call, QDBusMessage* Reply = nullptr) {
  QDBusConnection Bus = QDBusConnection::sessionBus();
  if (!Bus.isConnected()) return false;
  QDBusPendingCall Pending = Bus.asyncCall(Call, gTimeoutMs);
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
  auto* Dialog = new TOpenWithDialog(Window, Path);
  Dialog->show();
}

void ShowOwnSheet(QWidget* Window, const std::string& Path) {
  auto* Dialog = new TPropertiesDialog(Window, Path);
  Dialog->show();
}

QString UriText(const std::string& Path) {
  return QString::fromLatin1(FileUrlFromBytes(Path).toEncoded());
}

QDBusMessage FileManagerCall(const char* Method, const std::string& Path) {
  QDBusMessage Call = QDBusMessage::createMethodCall(FileManagerService, FileManagerPath,
                                                     FileManagerService, Method);
  Call << QStringList{UriText(Path)} << QString();
  return Call;
}

bool CallFileManager(const char* Method, const std::string& Path) {
  return CallService(FileManagerCall(Method, Path));
}

// Running, or started by the bus when first called.
bool ServiceAvailable(const QDBusConnection& Bus, const QString& Name) {
  QDBusConnectionInterface* Daemon = Bus.interface();
  if (Daemon == nullptr) return false;
  if (Daemon->isServiceRegistered(Name)) return true;
  const QStringList Activatable = Daemon->activatableServiceNames();
  return Activatable.contains(Name);
}

// An answer that says the request was not carried out. No answer yet, or none in time, is no
// such answer: the file manager may just be showing its sheet.
bool Refused(const QDBusError& Error) {
  return Error.isValid() && Error.type() != QDBusError::NoReply &&
         Error.type() != QDBusError::Timeout && Error.type() != QDBusError::TimedOut;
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
    return QDBusConnection::sessionBus().connect(PortalService, FHandle, RequestInterface,
                                                 "Response", this,
                                                 SLOT(OnResponse(uint, QVariantMap)));
  }
  void Unsubscribe() {
    if (FHandle.isEmpty()) return;
    QDBusConnection::sessionBus().disconnect(PortalService, FHandle, RequestInterface, "Response",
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
  static constexpr const char* RequestInterface = "org.freedesktop.portal.Request";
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
  Request->Subscribe(QString("%1/request/%2/%3").arg(PortalPath, Sender, Token));

  QDBusMessage Call = QDBusMessage::createMethodCall(PortalService, PortalPath,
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

void SetShellRequestTimeout(int Milliseconds) { gTimeoutMs = Milliseconds; }

int ShellRequestTimeout() { return gTimeoutMs; }

bool ShellOpen(QWidget* /*Window*/, const std::string& Path) {
  const std::string Type = BytesFromText(MimeTypeOfFile(Path).name());
  if (const std::optional<TApplication> App = DefaultApplicationFor(Type)) {
    LaunchApplication(App->Id, {Path});
    return true;
  }
  // No application of our desktop's registry: the desktop's own opener may know one.
  if (QDesktopServices::openUrl(FileUrlFromBytes(Path))) return true;
  throw EShellRequest("No application is registered to open \"" + BaseName(Path) + "\" (" + Type +
                      ").");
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

bool ShellShowInFolder(QWidget* /*Window*/, const std::string& PathRef) {
  const std::string Path = PathRef;
  if (CallFileManager("ShowItems", Path)) return true;
  return QDesktopServices::openUrl(FileUrlFromBytes(FolderOf(Path)));
}

bool ShowFileProperties(QWidget* Window, const std::string& Path) {
  QDBusConnection Bus = QDBusConnection::sessionBus();
  if (!Bus.isConnected() || !ServiceAvailable(Bus, FileManagerService)) {
    ShowOwnSheet(Window, Path);
    return true;
  }
  // Some file managers answer only when their sheet closes: the call is not waited for, and
  // only a refusal brings up our own sheet.
  auto* Watcher =
      new QDBusPendingCallWatcher(Bus.asyncCall(FileManagerCall("ShowItemProperties", Path)), qApp);
  QObject::connect(Watcher, &QDBusPendingCallWatcher::finished, qApp,
                   [Watcher, Guard = QPointer<QWidget>(Window), Path] {
                     Watcher->deleteLater();
                     if (Refused(Watcher->error()))
                       Guarded(Guard.data(), [&] { ShowOwnSheet(Guard.data(), Path); });
                   });
  return true;
}

TShellRequestHooks& ShellRequestHooks() {
  static TShellRequestHooks Hooks{ShellOpen, ShellOpenWith, ShellOpenFolder, ShowFileProperties,
                                  ShellShowInFolder};
  return Hooks;
}

void ResetShellRequestHooks() {
  ShellRequestHooks() = {ShellOpen, ShellOpenWith, ShellOpenFolder, ShowFileProperties,
                         ShellShowInFolder};
}

}  // namespace mirsek

#include "ShellRequests.moc"
