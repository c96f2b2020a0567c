/*
 * Turns lists of paths into QMimeData and sets it on the clipboard. One builder makes every form a
 * file manager pastes from, the other plain text alone; both join the paths with the same helper.
 */
#include "shell/Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "shell/FileInfo.h"

namespace mirsek {

namespace {

QByteArray Bytes(const std::string& S) { return QByteArray(S.data(), qsizetype(S.size())); }

QByteArray PlainPaths(const std::vector<std::string>& Paths) {
  QByteArray Text;
  for (const std::string& P : Paths) {
    // The separator goes in front of a path, so "/a" and "/b" give "/a\n/b" with nothing after the
    // last.
    if (!Text.isEmpty()) Text += '\n';
    Text += Bytes(P);
  }
  return Text;
}

}  // namespace

QMimeData* FilesMimeData(const std::vector<std::string>& Paths, bool Cut) {
  QByteArray UriList, Gnome = Cut ? "cut" : "copy";
  for (const std::string& P : Paths) {
    // A line break inside a name becomes %0A here, so it can't split an entry of the URL lists;
    // the plain text keeps it raw.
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
