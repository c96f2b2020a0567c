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

std::size_t Utf8SequenceLength(std::string_view B) {
  if (B.empty()) return 0;
  const auto At = [&](std::size_t I) { return static_cast<unsigned char>(B[I]); };
  const unsigned char C = At(0);
  if (C < 0x80) return 1;
  std::size_t Len = 0;
  unsigned char Lo = 0x80, Hi = 0xBF;  // the range of the second byte
  if (C >= 0xC2 && C <= 0xDF) {
    Len = 2;
  } else if (C >= 0xE0 && C <= 0xEF) {
    Len = 3;
    if (C == 0xE0) Lo = 0xA0;  // no overlong forms
    if (C == 0xED) Hi = 0x9F;  // no surrogates
  } else if (C >= 0xF0 && C <= 0xF4) {
    Len = 4;
    if (C == 0xF0) Lo = 0x90;
    if (C == 0xF4) Hi = 0x8F;  // nothing above U+10FFFF
  } else {
    return 0;
  }
  if (B.size() < Len || At(1) < Lo || At(1) > Hi) return 0;
  for (std::size_t I = 2; I < Len; ++I)
    if (At(I) < 0x80 || At(I) > 0xBF) return 0;
  return Len;
}

QString EscapedTextFromBytes(std::string_view Bytes) {
  QString Text;
  Text.reserve(static_cast<qsizetype>(Bytes.size()));
  std::size_t Run = 0;  // start of the valid stretch being collected
  std::size_t I = 0;
  while (I < Bytes.size()) {
    const std::size_t Len = Utf8SequenceLength(Bytes.substr(I));
    if (Len > 0) {
      I += Len;
      continue;
    }
    Text += TextFromBytes(Bytes.substr(Run, I - Run));
    static constexpr char Hex[] = "0123456789ABCDEF";
    const auto C = static_cast<unsigned char>(Bytes[I]);
    Text += QLatin1String("\\x");
    Text += QLatin1Char(Hex[C >> 4]);
    Text += QLatin1Char(Hex[C & 15]);
    Run = ++I;
  }
  Text += TextFromBytes(Bytes.substr(Run));
  return Text;
}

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

std::string FolderOf(const std::string& Path) {
  const std::size_t Slash = Path.rfind('/');
  if (Slash == std::string::npos) return {};
  return Slash == 0 ? "/" : Path.substr(0, Slash);
}

std::string BaseName(const std::string& Path) {
  const std::size_t Slash = Path.rfind('/');
  return Slash == std::string::npos ? Path : Path.substr(Slash + 1);
}

}  // namespace mirsek
