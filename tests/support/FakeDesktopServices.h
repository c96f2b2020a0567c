// Test helper: fake desktop services on the test's private session bus (the tests run under
// dbus-run-session): the file manager (org.freedesktop.FileManager1), the desktop portal's
// OpenURI and a D-Bus activatable application (org.freedesktop.Application).
//
// The fakes live on a connection and a thread of their own, so a call from the program goes
// through the bus daemon as a real one would (file descriptors included). They record every
// call; how they answer is the mode:
//   fmAnswer     at once
//   fmRefuse     with an error
//   fmHang       never
//   fmSlow       after SlowMs
//   fmNoChooser  (the portal) takes the request, then reports it could show no chooser
#pragma once

#include <sys/stat.h>

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusUnixFileDescriptor>
#include <QDBusVirtualObject>
#include <QSemaphore>
#include <QStringList>
#include <QThread>
#include <QTimer>
#include <QVariantMap>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace mirsek::testing {

enum TFakeMode : std::uint8_t { fmAnswer, fmRefuse, fmHang, fmSlow, fmNoChooser };

struct TFakeCall {
  QString Method;
  QStringList Uris;
  QVariantMap Options;                              // the portal's options, an app's platform data
  std::optional<std::pair<dev_t, ino_t>> OpenFile;  // the file the portal was handed
};

struct TFakeSetup {
  TFakeMode Mode = fmAnswer;
  bool FileManager = false;
  bool Portal = false;
  QString Application =
      QString();  // a bus name such as "org.example.App", served at /org/example/App
  int SlowMs = 1000;
};

class TFakeServices : public QThread {
 public:
  explicit TFakeServices(TFakeSetup Setup) : FSetup(std::move(Setup)) {
    static std::atomic<int> Count{0};
    FName = QString("mirsek-fake-%1").arg(++Count);
    start();
    FReady.acquire();
  }
  ~TFakeServices() override {
    quit();
    wait();
  }

  bool Registered() const { return FRegistered; }
  std::vector<TFakeCall> Calls() const {
    std::lock_guard Lock(FMutex);
    return FCalls;
  }
  int CallCount(const QString& Method) const {
    std::lock_guard Lock(FMutex);
    int N = 0;
    for (const TFakeCall& C : FCalls) N += C.Method == Method ? 1 : 0;
    return N;
  }

 protected:
  void run() override {
    {
      QDBusConnection Bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, FName);
      std::vector<std::unique_ptr<TObject>> Objects;
      std::vector<std::pair<QString, QString>> Served;  // service, path
      auto Serve = [&](const QString& Service, const QString& Path) {
        Objects.push_back(std::make_unique<TObject>(*this));
        const bool Ok =
            Bus.registerVirtualObject(Path, Objects.back().get()) && Bus.registerService(Service);
        Served.emplace_back(Service, Path);
        return Ok;
      };
      bool Ok = Bus.isConnected();
      if (Ok && FSetup.FileManager)
        Ok = Serve("org.freedesktop.FileManager1", "/org/freedesktop/FileManager1");
      if (Ok && FSetup.Portal)
        Ok = Serve("org.freedesktop.portal.Desktop", "/org/freedesktop/portal/desktop");
      if (Ok && !FSetup.Application.isEmpty())
        Ok = Serve(FSetup.Application, "/" + QString(FSetup.Application).replace('.', '/'));
      FRegistered = Ok;
      FReady.release();
      exec();
      for (const auto& [Service, Path] : Served) {
        Bus.unregisterService(Service);
        Bus.unregisterObject(Path);
      }
    }
    QDBusConnection::disconnectFromBus(FName);
  }

 private:
  class TObject : public QDBusVirtualObject {
   public:
    explicit TObject(TFakeServices& Owner) : FOwner(Owner) {}
    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& Message, const QDBusConnection& Bus) override {
      return FOwner.Handle(Message, Bus);
    }

   private:
    TFakeServices& FOwner;
  };

  bool Handle(const QDBusMessage& Message, const QDBusConnection& Bus) {
    if (Message.type() != QDBusMessage::MethodCallMessage) return false;
    const QString Interface = Message.interface();
    const QList<QVariant> Args = Message.arguments();
    TFakeCall Call;
    Call.Method = Message.member();
    QDBusMessage Reply = Message.createReply();
    QDBusMessage Later;  // a signal the fake sends after its reply
    if (Interface == "org.freedesktop.FileManager1") {
      Call.Uris = Args.value(0).toStringList();
    } else if (Interface == "org.freedesktop.portal.OpenURI" && Call.Method == "OpenFile") {
      const auto Fd = Args.value(1).value<QDBusUnixFileDescriptor>();
      struct stat St {};
      if (Fd.isValid() && ::fstat(Fd.fileDescriptor(), &St) == 0)
        Call.OpenFile = std::make_pair(St.st_dev, St.st_ino);
      Call.Options = qdbus_cast<QVariantMap>(Args.value(2));
      // The request object is named after the caller and its token.
      QString Sender = Message.service().mid(1);
      Sender.replace('.', '_');
      const QDBusObjectPath Handle("/org/freedesktop/portal/desktop/request/" + Sender + "/" +
                                   Call.Options.value("handle_token").toString());
      Reply = Message.createReply(QVariant::fromValue(Handle));
      if (FSetup.Mode == fmNoChooser) {
        Later =
            QDBusMessage::createSignal(Handle.path(), "org.freedesktop.portal.Request", "Response");
        Later << 2u << QVariantMap();
      }
    } else if (Interface == "org.freedesktop.Application") {
      if (Call.Method == "Open") {
        Call.Uris = Args.value(0).toStringList();
        Call.Options = qdbus_cast<QVariantMap>(Args.value(1));
      } else {
        Call.Options = qdbus_cast<QVariantMap>(Args.value(Args.size() - 1));
      }
    } else {
      return false;
    }
    {
      std::lock_guard Lock(FMutex);
      FCalls.push_back(Call);
    }
    switch (FSetup.Mode) {
      case fmRefuse:
        Bus.send(Message.createErrorReply("org.freedesktop.DBus.Error.Failed", "refused"));
        break;
      case fmHang:
        break;
      case fmSlow:
        QTimer::singleShot(FSetup.SlowMs, [Bus, Reply] { QDBusConnection(Bus).send(Reply); });
        break;
      case fmAnswer:
      case fmNoChooser:
        Bus.send(Reply);
        if (Later.type() == QDBusMessage::SignalMessage) Bus.send(Later);
        break;
    }
    return true;
  }

  TFakeSetup FSetup;
  QString FName;
  QSemaphore FReady;
  std::atomic<bool> FRegistered{false};
  mutable std::mutex FMutex;
  std::vector<TFakeCall> FCalls;
};

}  // namespace mirsek::testing
