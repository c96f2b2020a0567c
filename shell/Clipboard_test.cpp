// What a copy, a cut and a Copy Location put on the clipboard, byte for byte.
#include "shell/Clipboard.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <memory>

namespace mirsek {
namespace {

QByteArray B(const std::string& S) { return QByteArray(S.data(), qsizetype(S.size())); }

// The second name holds a byte that is not valid UTF-8, a line break and double quotes. The URL
// must carry them as %E9, %0A and %22, the plain text as they are.
const std::vector<std::string> Paths = {"/d/a b.txt", "/d/caf\xe9\n\"x\".txt"};
const QByteArray Uri1 = "file:///d/a%20b.txt", Uri2 = "file:///d/caf%E9%0A%22x%22.txt";

TEST(Clipboard, CopyAndCutCarryEveryFileManagersForm) {
  for (const bool Cut : {false, true}) {
    SCOPED_TRACE(Cut);
    const std::unique_ptr<QMimeData> Data(FilesMimeData(Paths, Cut));
    const QByteArray Gnome = (Cut ? "cut\n" : "copy\n") + Uri1 + "\n" + Uri2;
    EXPECT_EQ(Data->data("text/uri-list"), Uri1 + "\r\n" + Uri2 + "\r\n");
    EXPECT_EQ(Data->data("x-special/gnome-copied-files"), Gnome);
    EXPECT_EQ(Data->data("x-special/mate-copied-files"), Gnome);
    EXPECT_EQ(Data->data("application/x-kde-cutselection"), Cut ? "1" : "0");
    EXPECT_EQ(Data->data("text/plain"), B(Paths[0]) + "\n" + B(Paths[1]));
    // Fails when a form is added that none of the checks above looks at.
    EXPECT_EQ(Data->formats().size(), 5);
  }
}

TEST(Clipboard, CopyLocationIsThePathsAlone) {
  const std::unique_ptr<QMimeData> Data(LocationMimeData(Paths));
  EXPECT_EQ(Data->formats(), QStringList{"text/plain"});
  EXPECT_EQ(Data->data("text/plain"), B(Paths[0]) + "\n" + B(Paths[1]));
}

// The second copy must replace the first as a whole, so the URL list of the cut may not linger
// beside the plain text.
TEST(Clipboard, GoesOnTheClipboard) {
  CopyFilesToClipboard({Paths[0]}, true);
  const QMimeData* Data = QGuiApplication::clipboard()->mimeData();
  ASSERT_NE(Data, nullptr);
  EXPECT_EQ(Data->data("x-special/gnome-copied-files"), "cut\n" + Uri1);
  CopyLocationToClipboard({Paths[1]});
  // Fetched anew: the clipboard owned the earlier data and may have deleted it when the new data
  // was set.
  Data = QGuiApplication::clipboard()->mimeData();
  ASSERT_NE(Data, nullptr);
  EXPECT_EQ(Data->data("text/plain"), B(Paths[1]));
  EXPECT_FALSE(Data->hasFormat("text/uri-list"));
}

}  // namespace
}  // namespace mirsek
