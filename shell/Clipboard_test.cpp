// What a copy, a cut and a Copy Location put on the clipboard, byte for byte.
#include "shell/Clipboard.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QProcess>
#include <memory>

#include "shell/FileInfo.h"

namespace mirsek {
namespace {

QByteArray B(const std::string& S) { return QByteArray(S.data(), qsizetype(S.size())); }

const std::vector<std::string> Paths = {"/d/a b.txt", "/d/caf\xe9\n\"x\".txt"};
const QByteArray Uri1 = "file:///d/a%20b.txt", Uri2 = "file:///d/caf%E9%0A%22x%22.txt";
// Paths[1] in the text forms: its newline would end a command line in a terminal.
const QByteArray Text2 = R"('/d/caf'$'\351\n''"x".txt')";

TEST(Clipboard, CopyAndCutCarryEveryFileManagersForm) {
  for (const bool Cut : {false, true}) {
    SCOPED_TRACE(Cut);
    const std::unique_ptr<QMimeData> Data(FilesMimeData(Paths, Cut));
    const QByteArray Gnome = (Cut ? "cut\n" : "copy\n") + Uri1 + "\n" + Uri2;
    EXPECT_EQ(Data->data("text/uri-list"), Uri1 + "\r\n" + Uri2 + "\r\n");
    EXPECT_EQ(Data->data("x-special/gnome-copied-files"), Gnome);
    EXPECT_EQ(Data->data("x-special/mate-copied-files"), Gnome);
    EXPECT_EQ(Data->data("application/x-kde-cutselection"), Cut ? "1" : "0");
    EXPECT_EQ(Data->data("text/plain"), B(Paths[0]) + "\n" + Text2);
    EXPECT_EQ(Data->formats().size(), 5);
  }
}

TEST(Clipboard, CopyLocationIsThePathsAlone) {
  const std::unique_ptr<QMimeData> Data(LocationMimeData(Paths));
  EXPECT_EQ(Data->formats(), QStringList{"text/plain"});
  EXPECT_EQ(Data->data("text/plain"), B(Paths[0]) + "\n" + Text2);
}

TEST(Clipboard, GoesOnTheClipboard) {
  CopyFilesToClipboard({Paths[0]}, true);
  const QMimeData* Data = QGuiApplication::clipboard()->mimeData();
  ASSERT_NE(Data, nullptr);
  EXPECT_EQ(Data->data("x-special/gnome-copied-files"), "cut\n" + Uri1);
  CopyLocationToClipboard({Paths[1]});
  Data = QGuiApplication::clipboard()->mimeData();
  ASSERT_NE(Data, nullptr);
  EXPECT_EQ(Data->data("text/plain"), Text2);
  EXPECT_FALSE(Data->hasFormat("text/uri-list"));
}

// A path with a control character is quoted as GNU ls quotes it; one without stays as it is,
// bytes that are not UTF-8 too. Each quoted form, given to a shell, is the one word of the
// path's exact bytes and runs nothing.
TEST(Clipboard, TheTextFormsQuoteAPathWithControlCharactersForTheShell) {
  struct TCase {
    std::string Path;
    std::string Text;
  };
  const TCase Cases[] = {
      {"/d/a b.txt", "/d/a b.txt"},
      {"/d/it's $HOME `x`.txt", "/d/it's $HOME `x`.txt"},
      {"/d/caf\xe9.txt", "/d/caf\xe9.txt"},
      {"/d/caf\xc3\xa9.txt", "/d/caf\xc3\xa9.txt"},
      {"x\ntouch PWNED\n.txt", R"('x'$'\n''touch PWNED'$'\n''.txt')"},
      {"\nb", R"(''$'\n''b')"},
      {"a\n", R"('a'$'\n')"},
      {"it's\tx", R"('it'\''s'$'\t''x')"},
      {"\n'", R"(''$'\n'\''')"},
      {"caf\xe9\n", R"('caf'$'\351\n')"},
      {"c1\xc2\x9bx", R"('c1'$'\302\233''x')"},
      {"\x01\x02", R"(''$'\001\002')"},
      {"\x7f", R"(''$'\177')"},
      {"a\x1b[31m", R"('a'$'\033''[31m')"},
      {"\a\b\v\f\r", R"(''$'\a\b\v\f\r')"},
      {"caf\xc3\xa9\n\xc2", "'caf\xc3\xa9'$'\\n\\302'"},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Path);
    EXPECT_EQ(ShellSafeText(C.Path), C.Text);
    // Copy, Cut and Copy Location: the text so quoted, the URL with the exact bytes.
    const std::string Path = "/d/" + C.Path;
    const std::unique_ptr<QMimeData> Data(FilesMimeData({Path}, true));
    EXPECT_EQ(Data->data("text/plain"), B(ShellSafeText(Path)));
    EXPECT_EQ(Data->data("text/uri-list"), B(FileUriFromBytes(Path)) + "\r\n");
    EXPECT_EQ(Data->data("x-special/gnome-copied-files"), "cut\n" + B(FileUriFromBytes(Path)));
    EXPECT_EQ(std::unique_ptr<QMimeData>(LocationMimeData({Path}))->data("text/plain"),
              B(ShellSafeText(Path)));
    if (C.Text == C.Path) continue;
    QProcess Shell;
    Shell.start(QStringLiteral("bash"), {QStringLiteral("-c"), QStringLiteral("printf %s ") +
                                                                   QString::fromUtf8(B(C.Text))});
    ASSERT_TRUE(Shell.waitForFinished(60000));
    EXPECT_EQ(Shell.readAllStandardOutput(), B(C.Path));
  }
}

}  // namespace
}  // namespace mirsek
