/*
 * Converts paths between raw bytes and Qt's types, and finds a file's MIME type. Display text,
 * editable text and URLs each have their own conversion, because only the URL form and plain byte
 * strings can carry a name that isn't valid UTF-8. MimeTypeOfFile therefore works on the bytes for
 * system calls and uses the decoded name just for matching.
 */
#include "shell/FileInfo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QMimeDatabase>

#include "platform/Utf8.h"

namespace mirsek {

QString ScreenText(std::string_view Bytes) {
  QString Out;
  Out.reserve(static_cast<qsizetype>(Bytes.size()));
  const auto* B = reinterpret_cast<const unsigned char*>(Bytes.data());
  const std::size_t N = Bytes.size();
  for (std::size_t I = 0; I < N;) {
    const unsigned char C = B[I];
    std::uint32_t Point = 0;
    // A length of 0 means that no valid sequence starts here.
    std::size_t Len = Utf8SequenceLength(Bytes.substr(I), &Point);
    // C1 controls have no pictures: their bytes are shown.
    if (Len == 2 && Point < 0xA0) Len = 0;
    char32_t Code = Point;
    if (Len == 0) {
      static const char Hex[] = "0123456789ABCDEF";
      Out += QLatin1String("\\x");
      Out += QLatin1Char(Hex[C >> 4]);
      Out += QLatin1Char(Hex[C & 15]);
      // Moves on by one byte only, so C2 85 comes out as \xC2 and then, 85 being invalid alone,
      // \x85.
      ++I;
      continue;
    }
    if (Code < 0x20)
      Code += 0x2400;  // the control pictures block
    else if (Code == 0x7F)
      Code = 0x2421;
    Out += QString::fromUcs4(&Code, 1);
    I += Len;
  }
  return Out;
}

int PluralCount(std::int64_t Count) {
  constexpr std::int64_t Billion = 1'000'000'000;
  // 5,000,000,021 becomes 1,000,000,021. The largest result for a big count is 1,000,999,999, well
  // within an int.
  return static_cast<int>(Count <= Billion ? Count : Billion + Count % 1'000'000);
}

QString TextFromBytes(std::string_view Bytes) {
  return QString::fromUtf8(Bytes.data(), static_cast<qsizetype>(Bytes.size()));
}

std::string BytesFromText(const QString& Text) { return Text.toStdString(); }

QUrl FileUrlFromBytes(const std::string& Path) {
  // Percent-encoding the bytes themselves keeps every one, also those no UTF-8 decoder would.
  const QByteArray Bytes(Path.data(), static_cast<qsizetype>(Path.size()));
  // The slash is exempt from encoding so that it still separates folders; a percent sign in a name
  // becomes %25 and can't be read as an escape.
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
  // A file that exists but can't be opened is still typed by its name.
  if (Fd < 0) return Db.mimeTypeForFile(Name, QMimeDatabase::MatchExtension);
  QFile File;
  QMimeType Type;
  // DontCloseHandle leaves the descriptor to the close call below, which serves both branches.
  if (File.open(Fd, QIODevice::ReadOnly, QFileDevice::DontCloseHandle))
    Type = Db.mimeTypeForFileNameAndData(Name, &File);
  else
    Type = Db.mimeTypeForFile(Name, QMimeDatabase::MatchExtension);
  File.close();
  ::close(Fd);
  return Type;
}

}  // namespace mirsek
