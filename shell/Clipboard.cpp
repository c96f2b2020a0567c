/*
 * Builds the clipboard contents for a list of file paths and hands them to Qt's clipboard. A copy
 * or cut carries the paths as URLs, made by FileUriFromBytes, and as plain text; a location copy
 * carries the text alone. Both take that text from PlainPaths, which passes each path through
 * ShellSafeText, so the two agree on quoting.
 */
#include "shell/Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "platform/Utf8.h"
#include "shell/FileInfo.h"

namespace mirsek {

namespace {

QByteArray Bytes(const std::string& S) { return QByteArray(S.data(), qsizetype(S.size())); }

QByteArray PlainPaths(const std::vector<std::string>& Paths) {
  QByteArray Text;
  for (const std::string& P : Paths) {
    if (!Text.isEmpty()) Text += '\n';
    Text += Bytes(ShellSafeText(P));
  }
  return Text;
}

// C0, DEL and C1 (U+0080 to U+009F, encoded C2 80 to C2 9F).
bool IsControl(std::string_view Bytes, std::size_t At) {
  const auto C = static_cast<unsigned char>(Bytes[At]);
  if (C < 0x20 || C == 0x7F) return true;
  // A C2 that is the last byte doesn't count as a control; if ShellSafeText quotes the path at
  // all, it escapes that byte as invalid UTF-8. The mask accepts second bytes 80 to 9F.
  return C == 0xC2 && At + 1 < Bytes.size() &&
         (static_cast<unsigned char>(Bytes[At + 1]) & 0xE0) == 0x80;
}

}  // namespace

std::string ShellSafeText(std::string_view Path) {
  bool Any = false;
  for (std::size_t I = 0; I < Path.size() && !Any; ++I) Any = IsControl(Path, I);
  if (!Any) return std::string(Path);
  std::string Out = "'";
  bool Escaping = false;  // inside a $'...' part
  std::size_t I = 0;
  while (I < Path.size()) {
    const bool Control = IsControl(Path, I);
    const std::size_t Length = Control ? 0 : Utf8SequenceLength(Path.substr(I));
    if (Length == 0) {
      // A control character or a byte that is not UTF-8: each byte escaped, in octal as
      // ls writes it except for the common ones.
      if (!Escaping) Out += "'$'";
      Escaping = true;
      const std::size_t N = Control && static_cast<unsigned char>(Path[I]) == 0xC2 ? 2 : 1;
      for (std::size_t K = 0; K < N; ++K, ++I) {
        const auto C = static_cast<unsigned char>(Path[I]);
        static constexpr char Named[] = R"(\a\b\t\n\v\f\r)";
        if (C >= 7 && C <= 13) {
          // Two characters a name: a tab is 9, and (9 - 7) * 2 = 4 is where \t starts.
          Out.append(Named + (C - 7) * 2, 2);
        } else {
          // Always three digits, so that a digit following in the name can't join the escape: E9
          // gives 3, 5 and 1, hence \351.
          char Octal[5] = {'\\', char('0' + (C >> 6)), char('0' + ((C >> 3) & 7)),
                           char('0' + (C & 7)), 0};
          Out += Octal;
        }
      }
      continue;
    }
    if (Path[I] == '\'') {
      // Closes either kind of quote, then the quote itself, then a plain quote again.
      Out += "'\\''";
    } else {
      // The first quote ends the $'...' part, the second opens a plain one.
      if (Escaping) Out += "''";
      Out.append(Path.substr(I, Length));
    }
    Escaping = false;
    I += Length;
  }
  Out += '\'';
  return Out;
}

QMimeData* FilesMimeData(const std::vector<std::string>& Paths, bool Cut) {
  QByteArray UriList, Gnome = Cut ? "cut" : "copy";
  for (const std::string& P : Paths) {
    const QByteArray Uri = Bytes(FileUriFromBytes(P));
    UriList += Uri + "\r\n";
    Gnome += '\n' + Uri;
  }
  auto* Data = new QMimeData;
  Data->setData("text/uri-list", UriList);
  Data->setData("x-special/gnome-copied-files", Gnome);
  Data->setData("x-special/mate-copied-files", Gnome);
  Data->setData("application/x-kde-cutselection", Cut ? "1" : "0");
  Data->setData("text/plain", PlainPaths(Paths));
  return Data;
}

QMimeData* LocationMimeData(const std::vector<std::string>& Paths) {
  auto* Data = new QMimeData;
  Data->setData("text/plain", PlainPaths(Paths));
  return Data;
}

void CopyFilesToClipboard(const std::vector<std::string>& Paths, bool Cut) {
  QGuiApplication::clipboard()->setMimeData(FilesMimeData(Paths, Cut));
}

void CopyLocationToClipboard(const std::vector<std::string>& Paths) {
  QGuiApplication::clipboard()->setMimeData(LocationMimeData(Paths));
}

}  // namespace mirsek
