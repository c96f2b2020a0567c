#include "shell/FileInfo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QMimeDatabase>

namespace mirsek {

QString TextFromBytes(std::string_view Bytes) {
  return QString::fromUtf8(Bytes.data(), static_cast<qsizetype>(Bytes.size()));
}

std::string BytesFromText(const QString& Text) { return Text.toStdString(); }

QUrl FileUrlFromBytes(const std::string& Path) {
  // Percent-encoding the bytes themselves keeps every one, also those no UTF-8 decoder would.
  const QByteArray Bytes(Path.data(), static_cast<qsizetype>(Path.size()));
  return QUrl::fromEncoded("file://" + Bytes.toPercentEncoding("/"), QUrl::StrictMode);
}

std::string FileUriFromBytes(const std::string& Path) {
  return FileUrlFromBytes(Path).toEncoded().toStdString();
}

QMimeType MimeTypeOfFile(const std::string& Path) {
  QMimeDatabase Db;
  const QString Name = TextFromBytes(BaseName(Path));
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

}  // namespace mirsek
