// The preview of a result: its lines, their numbers and marked hits, and what it says when
// there is nothing to show.
#include "app/Preview.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/Translations.h"
#include "tests/support/LocaleScope.h"
#include "tests/support/TestTempDir.h"

// Readable failures; static, so that other tests may have their own.
static void PrintTo(const QString& S, std::ostream* Os) { *Os << '"' << S.toStdString() << '"'; }

namespace mirsek {
namespace {

using mirsek::testing::TLocaleScope;
using mirsek::testing::TTempDir;

// One expected line. Hits count QString positions in Text as displayed, so a leading "…" or a byte
// written out as \xE9 shifts them.
struct TLineWant {
  std::int64_t Number;
  QString Text;
  std::vector<TPreviewRange> Hits;
};

// One row of the table test. Cases fills it by position, so the order of the members matters; a
// row that leaves out Notice and More expects both to be empty.
struct TPreviewCase {
  const char* Name;
  std::string Content;
  std::string Words;
  bool CaseSensitive = false;
  bool WholeWords = false;
  TMatchMode Mode = mmAny;
  std::vector<TLineWant> Lines;
  QString Notice = QString();
  QString More = QString();
};

std::string Repeat(char C, std::size_t N) { return std::string(N, C); }

// Lines of every length up to 40, so that the line count runs over many blocks.
std::string ManyLines(int Count) {
  std::string S;
  for (int I = 0; I < Count; ++I) S += std::string(static_cast<std::size_t>(I % 41), 'x') + '\n';
  return S;
}

// The expected values rest on the test's MaxLines of 3 and the default MaxLineBytes of 400. In
// "caf\xE9 cat" the odd byte is shown as four characters, so the hit starts at 3 + 4 + 1 = 8.
// Contents with a NUL carry an explicit length, since a plain literal would end at the NUL.
std::vector<TPreviewCase> Cases() {
  // For the line cut around its hit: 100 letters a, the 3 of "cat" and 297 letters b (296 here and
  // one beside the "…") make the 400 bytes shown. The "…" in front moves the hit from 100 to 101.
  const QString A100 = QString(100, QLatin1Char('a'));
  const QString B296 = QString(296, QLatin1Char('b'));
  return {
      {"hits on the first and the last byte",
       "cat in\nthe middle\nwild cat",
       "cat",
       false,
       true,
       mmAny,
       {{1, "cat in", {{0, 3}}}, {3, "wild cat", {{5, 3}}}}},
      {"a hit after many lines",
       ManyLines(3000) + "the cat\n" + ManyLines(10) + "cat",
       "cat",
       false,
       false,
       mmAny,
       {{3001, "the cat", {{4, 3}}}, {3012, "cat", {{0, 3}}}}},
      {"case ignored",
       "Hello\nHELLO x\nhElLo",
       "hello",
       false,
       false,
       mmAny,
       {{1, "Hello", {{0, 5}}}, {2, "HELLO x", {{0, 5}}}, {3, "hElLo", {{0, 5}}}}},
      {"case kept", "Hello\nHELLO x\nhello", "hello", true, false, mmAny, {{3, "hello", {{0, 5}}}}},
      {"whole words",
       "cats\ncat-dog\ntomcat\n(cat)",
       "cat",
       false,
       true,
       mmAny,
       {{4, "(cat)", {{1, 3}}}}},
      {"every word of all, several on a line",
       "alpha\nbeta alpha",
       "alpha beta",
       false,
       false,
       mmAll,
       {{1, "alpha", {{0, 5}}}, {2, "beta alpha", {{0, 4}, {5, 5}}}}},
      {"the exact phrase",
       "a red apple\nred  apple",
       "red apple",
       false,
       false,
       mmExact,
       {{1, "a red apple", {{2, 9}}}}},
      {"CR LF lines",
       "one\r\ntwo cat\r\nthree",
       "cat",
       false,
       false,
       mmAny,
       {{2, "two cat", {{4, 3}}}}},
      {"a line longer than the limit, cut around its hit",
       Repeat('a', 1000) + "cat" + Repeat('b', 1000),
       "cat",
       false,
       false,
       mmAny,
       {{1,
         QStringLiteral("\u2026") + A100 + "cat" + B296 + QStringLiteral("b\u2026"),
         {{101, 3}}}}},
      {"bytes that are not UTF-8",
       "caf\xE9 cat\n\xC3\xA9 cat\x01!",
       "cat",
       false,
       false,
       mmAny,
       {{1, "caf\\xE9 cat", {{8, 3}}}, {2, QStringLiteral("\u00E9 cat\u2401!"), {{2, 3}}}}},
      {"overlapping hits marked as one",
       "xaaaax",
       "aa",
       false,
       false,
       mmAny,
       {{1, "xaaaax", {{1, 4}}}}},
      {"a hit beside the shown part of its line",
       "cat" + Repeat('-', 800) + "cat",
       "cat",
       false,
       false,
       mmAny,
       {{1, "cat" + QString(397, QLatin1Char('-')) + QStringLiteral("\u2026"), {{0, 3}}}}},
      {"a binary file: the first hit's offset",
       std::string("ab\0cd cat", 9),
       "cat",
       false,
       false,
       mmAny,
       {},
       "A binary file of 9 bytes: the first hit is at offset 6 (0x6)."},
      {"a binary file without hits",
       std::string("ab\0cd", 5),
       "cat",
       false,
       false,
       mmAny,
       {},
       "A binary file of 5 bytes: no hits in the file now."},
      {"no hits any more", "dog", "cat", false, false, mmAny, {}, "No hits in the file now."},
      {"no words: the first lines",
       "l1\nl2\r\n\tl3",
       "  ",
       false,
       false,
       mmAny,
       {{1, "l1", {}}, {2, "l2", {}}, {3, "\tl3", {}}}},
      {"no words, binary",
       std::string("\0\1", 2),
       "",
       false,
       false,
       mmAny,
       {},
       "A binary file of 2 bytes."},
      {"more lines than shown",
       "cat\ncat\ncat\ncat",
       "cat",
       false,
       false,
       mmAny,
       {{1, "cat", {{0, 3}}}, {2, "cat", {{0, 3}}}, {3, "cat", {{0, 3}}}},
       QString(),
       QStringLiteral("more\u2026 (further hits after line 3)")},
  };
}

TEST(Preview, LinesAndMarkedHitsForATableOfFilesAndSettings) {
  TTempDir Dir;
  TPreviewLimits Limits;
  // Low enough for the case with four hit lines to overflow; no case expects more than three.
  Limits.MaxLines = 3;
  for (const TPreviewCase& C : Cases()) {
    SCOPED_TRACE(C.Name);
    // The listed size is the content's real size, which keeps the notice about a changed file out
    // of these cases.
    TPreviewRequest R{Dir.Write("f", C.Content),
                      C.Words,
                      C.CaseSensitive,
                      C.WholeWords,
                      C.Mode,
                      static_cast<std::int64_t>(C.Content.size())};
    const TPreview P = BuildPreview(R, Limits);
    EXPECT_EQ(P.Notice, C.Notice);
    EXPECT_EQ(P.More, C.More);
    // A fatal check, since the loop indexes P.Lines by the expected count and could run past its
    // end. It also ends the test for the cases that follow.
    ASSERT_EQ(P.Lines.size(), C.Lines.size());
    for (std::size_t I = 0; I < C.Lines.size(); ++I) {
      EXPECT_EQ(P.Lines[I].Number, C.Lines[I].Number) << I;
      EXPECT_EQ(P.Lines[I].Text, C.Lines[I].Text) << I;
      EXPECT_EQ(P.Lines[I].Hits, C.Lines[I].Hits) << I;
    }
  }
}

// A search by expression is previewed by the expression, so the pane agrees with the list.
TEST(Preview, AnExpressionsHitsAreTheExpressionsOwn) {
  TTempDir Dir;
  const std::string Path = Dir.Write("f", "foo1\nbar\nFOO22 x foo3\n");
  TPreviewRequest R{Path, "foo[0-9]+", false, false, mmAny, -1};
  R.Regex = true;
  TPreview P = BuildPreview(R);
  EXPECT_EQ(P.Notice, QString());
  ASSERT_EQ(P.Lines.size(), 2u);
  EXPECT_EQ(P.Lines[0].Number, 1);
  EXPECT_EQ(P.Lines[0].Hits, (std::vector<TPreviewRange>{{0, 4}}));
  EXPECT_EQ(P.Lines[1].Number, 3);
  EXPECT_EQ(P.Lines[1].Hits, (std::vector<TPreviewRange>{{0, 5}, {8, 4}}));

  R.CaseSensitive = true;
  P = BuildPreview(R);
  ASSERT_EQ(P.Lines.size(), 2u);
  EXPECT_EQ(P.Lines[1].Hits, (std::vector<TPreviewRange>{{8, 4}}));

  // The group is not closed, so the expression is invalid; the preview must answer with a notice
  // and not with an exception.
  R.Words = "foo(";
  EXPECT_FALSE(BuildPreview(R).Notice.isEmpty()) << "an expression the search refused";
}

// The search took É for é, while the preview folds the letters a to z alone. The two differ in
// their second byte, so "CAFÉ" stays unmarked and the notice explains the gap. The hit's length is
// 4 although the word has 5 bytes, as ranges count QString positions.
TEST(Preview, SaysWhenTheSearchFoldedMoreLettersThanThePreviewMarks) {
  TTempDir Dir;
  TPreviewRequest R{
      Dir.Write("f", "caf\xC3\xA9 CAF\xC3\x89\n"), "caf\xC3\xA9", false, false, mmAny, -1};
  R.UnicodeCase = true;
  const TPreview P = BuildPreview(R);
  EXPECT_EQ(P.Notice, "Letters beyond A to Z are marked only as typed.");
  ASSERT_EQ(P.Lines.size(), 1u);
  EXPECT_EQ(P.Lines[0].Hits, (std::vector<TPreviewRange>{{0, 4}}));
}

// Pairs a path and the size the list showed with the notice expected. The grown file has 5 + 1 + 8
// = 14 bytes against the 5 listed.
TEST(Preview, SaysWhatBecameOfTheFileSinceTheSearch) {
  TTempDir Dir;
  const std::string Fifo = Dir / "fifo";
  ASSERT_EQ(::mkfifo(Fifo.c_str(), 0644), 0);
  Dir.Write("grown", "a cat\nand more");
  Dir.Write("empty", "");
  Dir.MakeDir("folder");
  struct TCase {
    const char* Name;
    std::int64_t Listed;
    QString Notice;
  };
  const TCase Cases[] = {
      {"missing", 5, "The file is gone: it no longer exists."},
      {"fifo", 0, "This is a FIFO now, not a file: nothing to show."},
      {"folder", 0, "This is a folder now, not a file: nothing to show."},
      {"empty", 0, "The file is empty."},
      {"grown", 5, "The file has changed since the search: 5 bytes then, 14 now."},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    // A FIFO must never be opened: that would wait for a writer.
    const TPreview P = BuildPreview({Dir / C.Name, "cat", false, false, mmAny, C.Listed});
    EXPECT_EQ(P.Notice, C.Notice);
  }
  // The notice does not replace the lines: a changed file is still searched as it is now.
  const TPreview Grown = BuildPreview({Dir / "grown", "cat", false, false, mmAny, 5});
  ASSERT_EQ(Grown.Lines.size(), 1u);
  EXPECT_EQ(Grown.Lines[0].Text, "a cat");

  const std::string Locked = Dir.Write("locked", "cat");
  ::chmod(Locked.c_str(), 0);
  // Root can read a file of mode 0, so the read has to run without root's rights for the refusal
  // to show.
  EXPECT_TRUE(mirsek::testing::RunUnprivileged([&] {
    return BuildPreview({Locked, "cat"})
        .Notice.startsWith(QStringLiteral("The file can't be read: "));
  }));
}

TEST(Preview, AHugeFileIsReadOnlyAsFarAsTheLimit) {
  TTempDir Dir;
  const std::string Path = Dir / "huge";
  const int Fd = ::open(Path.c_str(), O_CREAT | O_WRONLY, 0644);
  ASSERT_GE(Fd, 0);
  // Text at the start, so that it is no binary file.
  const std::string Start = "first line\nthe needle here\n" + std::string(9000, '.') + "\n";
  ASSERT_EQ(::write(Fd, Start.data(), Start.size()), static_cast<ssize_t>(Start.size()));
  // 20 GiB, nearly all of it a hole, with one more hit at the very end.
  constexpr off_t Huge = 20ll << 30;
  ASSERT_EQ(::pwrite(Fd, "needle", 6, Huge - 6), 6);
  ::close(Fd);
  TPreviewLimits Limits;
  Limits.MaxBytes = 8 << 20;
  const TLocaleScope Digits(QLocale::c());
  const TPreview P = BuildPreview({Path, "needle", false, false, mmAny, Huge}, Limits);
  EXPECT_EQ(P.Notice, QString());
  ASSERT_EQ(P.Lines.size(), 1u);
  EXPECT_EQ(P.Lines[0].Number, 2);
  EXPECT_EQ(P.Lines[0].Text, "the needle here");
  EXPECT_EQ(P.More, QStringLiteral("more\u2026 (the file was searched up to 8 MB of 20480 MB)"));
}

// A command of the fixtures' tools (gzip, tar, zip) run in Dir.
void RunTool(const TTempDir& Dir, const std::string& Command) {
  ASSERT_EQ(std::system(("cd '" + Dir.Path() + "' && " + Command + " >/dev/null 2>&1").c_str()), 0)
      << Command;
}

TPreviewRequest ReaderRequest(const std::string& Path, const std::string& Words) {
  TPreviewRequest R{Path, Words, false, false, mmAny, -1};
  R.Readers.Archives = true;
  R.Readers.Documents = true;
  return R;
}

// A compressed file shows the lines of its text exactly as the same text in a plain file
// does: the same table, its lines from the text kept from the first reading or from a second
// reading, and texts long enough that the second reading moves its window on many times (a hit
// after 2 MB of lines, lines of half a megabyte cut around their hits).
TEST(Preview, ACompressedFileShowsTheLinesOfItsTextAsAPlainFileWould) {
  TTempDir Dir;
  std::vector<TPreviewCase> All = Cases();
  All.push_back({"far into the text",
                 ManyLines(100000) + "the cat\n" + ManyLines(5) + "cat",
                 "cat",
                 false,
                 false,
                 mmAny,
                 {}});
  All.push_back({"long lines",
                 Repeat('a', 600000) + "cat" + Repeat('b', 600000) + "\ncat\r\n" +
                     Repeat('c', 300000) + "cat",
                 "cat",
                 false,
                 false,
                 mmAny,
                 {}});
  // The second reading reads 256 KiB at a time: the shown part of the line starts before.
  All.push_back({"a hit just past a step of the second reading",
                 Repeat('a', (256 << 10) + 50) + "cat",
                 "cat",
                 false,
                 false,
                 mmAny,
                 {}});
  All.push_back({"hits on one long line",
                 Repeat('a', 300000) + "cat cat" + Repeat('b', 300) + "cat",
                 "cat",
                 false,
                 false,
                 mmAny,
                 {}});
  TPreviewLimits Limits;
  Limits.MaxLines = 3;
  // The lines from the text kept from the first reading, and from a second reading.
  for (const std::size_t Keep : {Limits.KeepTextBytes, std::size_t{0}})
    for (const TPreviewCase& C : All) {
      SCOPED_TRACE(std::string(C.Name) + (Keep == 0 ? ", read again" : ", kept"));
      Limits.KeepTextBytes = Keep;
      Dir.Write("f", C.Content);
      RunTool(Dir, "rm -f f.gz && gzip -k f");
      TPreviewRequest Plain{Dir / "f", C.Words, C.CaseSensitive, C.WholeWords, C.Mode, -1};
      TPreviewRequest Packed = Plain;
      Packed.Path = Dir / "f.gz";
      Packed.Readers.Archives = true;
      Packed.Readers.MaxRatio = 1000000;  // these texts are all too easy to compress
      const TPreview Want = BuildPreview(Plain, Limits);
      const TPreview Got = BuildPreview(Packed, Limits);
      if (Want.Notice.startsWith(QStringLiteral("A binary file of")))
        EXPECT_TRUE(Got.Notice.startsWith(QStringLiteral("A binary file")))
            << Got.Notice.toStdString();
      else
        EXPECT_EQ(Got.Notice, Want.Notice);
      EXPECT_EQ(Got.More, Want.More);
      EXPECT_EQ(Got.HitCount, Want.HitCount);
      ASSERT_EQ(Got.Lines.size(), Want.Lines.size());
      for (std::size_t I = 0; I < Want.Lines.size(); ++I) {
        EXPECT_EQ(Got.Lines[I].Number, Want.Lines[I].Number) << I;
        EXPECT_EQ(Got.Lines[I].Text, Want.Lines[I].Text) << I;
        EXPECT_EQ(Got.Lines[I].Hits, Want.Lines[I].Hits) << I;
      }
    }
  // The readers off, the file is its bytes: a binary file.
  Dir.Write("f", "a cat\n");
  RunTool(Dir, "rm -f f.gz && gzip -k f");
  EXPECT_TRUE(BuildPreview({Dir / "f.gz", "cat"}).Notice.startsWith("A binary file of"));
}

// A member's preview is that member's text; what became of it is said.
TEST(Preview, AMembersTextOrWhatBecameOfIt) {
  TTempDir Dir;
  Dir.MakeDir("src");
  Dir.MakeDir("src/kernel");
  Dir.Write("src/kernel/sched.c", "int a;\n/* the scheduler */\nint sched_cat;\n");
  Dir.Write("src/other.c", "cat in another member\n");
  RunTool(Dir, "tar cf src.tar src && gzip -k src.tar && zip -q -P secret enc.zip src/other.c");
  const TPreview P = BuildPreview(ReaderRequest(Dir / "src.tar.gz//src/kernel/sched.c", "cat"));
  EXPECT_EQ(P.Notice, QString());
  ASSERT_EQ(P.Lines.size(), 1u);
  EXPECT_EQ(P.Lines[0].Number, 3);
  EXPECT_EQ(P.Lines[0].Text, "int sched_cat;");
  EXPECT_EQ(P.Lines[0].Hits, (std::vector<TPreviewRange>{{10, 3}}));
  // Without words, its first lines.
  const TPreview Head = BuildPreview(ReaderRequest(Dir / "src.tar//src/kernel/sched.c", ""));
  ASSERT_EQ(Head.Lines.size(), 3u);
  EXPECT_EQ(Head.Lines[1].Text, "/* the scheduler */");

  struct TCase {
    std::string Path;
    QString Notice;
  };
  const TCase Cases[] = {
      {Dir / "src.tar//src/kernel/gone.c",
       "The member is no longer in its archive: nothing to show."},
      {Dir / "gone.tar//src/kernel/sched.c", "The archive is gone: it no longer exists."},
      {Dir / "src//sched.c", "This is a folder now, not a file: nothing to show."},
      {Dir / "enc.zip//src/other.c", "The member is encrypted: nothing of it can be shown."},
      {Dir / "src.tar//src/other.c", "No hits in the member now."},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Path);
    EXPECT_EQ(BuildPreview(ReaderRequest(C.Path, "scheduler")).Notice, C.Notice);
  }
}

// The notices in the user's language: one whole sentence for each case (a file, a member, an
// archive), the numbers in the locale's digits, with the plural form the number asks for; the
// size of a file over 2 GiB too, which tr() cannot take as it is.
TEST(Preview, TheNoticesAreInTheUsersLanguage) {
  TTempDir Dir;
  Dir.MakeDir("src");
  Dir.Write("src/a.c", "a cat\n");
  RunTool(Dir, "tar cf src.tar src && zip -q -P secret enc.zip src/a.c");
  Dir.Write("one", std::string(1, '\0'));
  Dir.Write("three", std::string("ab\0", 3));
  Dir.Write("many", std::string(12345, '\0'));
  const std::string Huge = Dir / "huge";
  constexpr std::int64_t HugeSize = 3'000'000'002;  // "few" in Russian, as 2 is
  const int Fd = ::open(Huge.c_str(), O_CREAT | O_WRONLY, 0644);
  ASSERT_GE(Fd, 0);
  ASSERT_EQ(::ftruncate(Fd, HugeSize), 0);
  ::close(Fd);
  const QLocale German(QLocale::German, QLocale::Germany);
  const QLocale Russian(QLocale::Russian, QLocale::Russia);
  const QLocale Japanese(QLocale::Japanese, QLocale::Japan);
  struct TCase {
    const char* Language;
    const QLocale& Locale;
    std::string Path;
    const char* Words;
    QString Notice;
  };
  const TCase Cases[] = {
      {"de-DE", German, Dir / "enc.zip//src/a.c", "cat",
       "Die Datei im Archiv ist verschlüsselt: Von ihr kann nichts angezeigt werden."},
      {"de-DE", German, Dir / "src.tar//src/a.c", "dog",
       "Jetzt keine Treffer in der Datei im Archiv."},
      {"de-DE", German, Dir / "gone.tar//src/a.c", "cat",
       "Das Archiv ist weg: Es existiert nicht mehr."},
      {"de-DE", German, Dir / "many", "", "Eine Binärdatei mit 12.345 Bytes."},
      {"de-DE", German, Dir / "one", "", "Eine Binärdatei mit 1 Byte."},
      {"de-DE", German, Dir / "many", "cat",
       "Eine Binärdatei mit 12.345 Bytes: jetzt keine Treffer in der Datei."},
      {"ru-RU", Russian, Dir / "three", "", "Двоичный файл размером 3 байта."},
      {"ru-RU", Russian, Dir / "many", "",
       "Двоичный файл размером " + Russian.toString(12345) + " байт."},
      {"ru-RU", Russian, Huge, "",
       "Двоичный файл размером " + Russian.toString(HugeSize) + " байта."},
      {"ja-JP", Japanese, Dir / "many", "", "12,345 バイトのバイナリファイルです。"},
      {"ja-JP", Japanese, Dir / "enc.zip//src/a.c", "cat",
       "アーカイブ内のファイルは暗号化されています。内容は一切表示できません。"},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(std::string(C.Language) + " " + C.Path);
    const TLocaleScope Digits(C.Locale);
    const struct TRemove {
      ~TRemove() { RemoveTranslations(); }
    } Remove;
    ASSERT_GE(InstallTranslations(QStringList{C.Language}, ProgramTranslationsFolder()), 1);
    const bool Member = C.Path.find("//") != std::string::npos;
    EXPECT_EQ(
        BuildPreview(Member ? ReaderRequest(C.Path, C.Words) : TPreviewRequest{C.Path, C.Words})
            .Notice,
        C.Notice)
        << C.Notice.toStdString();
  }
}

// Past the limits against decompression bombs the text is not read on, and the preview says so
// beside the hits read before.
TEST(Preview, ABombIsReadOnlyUpToItsLimit) {
  TTempDir Dir;
  std::string Text = "a cat at the start\n";
  while (Text.size() < (4u << 20)) Text += "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx\n";
  Text += "a cat at the end\n";
  Dir.Write("bomb", Text);
  RunTool(Dir, "gzip bomb");
  TPreviewRequest R = ReaderRequest(Dir / "bomb.gz", "cat");
  const TPreview P = BuildPreview(R);
  ASSERT_EQ(P.Lines.size(), 1u) << P.Notice.toStdString();
  EXPECT_EQ(P.Lines[0].Text, "a cat at the start");
  EXPECT_TRUE(P.Notice.startsWith(
      QStringLiteral("The file was read only up to the limit against decompression bombs")))
      << P.Notice.toStdString();
  // A ratio the file keeps to: all of it.
  R.Readers.MaxRatio = 100000;
  const TPreview All = BuildPreview(R);
  EXPECT_EQ(All.Notice, QString());
  ASSERT_EQ(All.Lines.size(), 2u);
  EXPECT_EQ(All.Lines[1].Text, "a cat at the end");
}

// Only the first MaxTextBytes of a reader's text are searched.
TEST(Preview, AReadersTextIsSearchedOnlyUpToItsLimit) {
  TTempDir Dir;
  Dir.Write("big", "cat\n" + ManyLines(200000) + "cat\n");
  RunTool(Dir, "gzip big");
  TPreviewLimits Limits;
  Limits.MaxTextBytes = 1 << 20;
  TPreviewRequest R = ReaderRequest(Dir / "big.gz", "cat");
  R.Readers.MaxRatio = 1000000;
  const TPreview P = BuildPreview(R, Limits);
  ASSERT_EQ(P.Lines.size(), 1u);
  EXPECT_EQ(P.More, QStringLiteral("more\u2026 (the file was searched up to 1 MB)"));
}

// A document shows the lines of the text a reader of it sees: a phrase the writing program
// split over runs is marked as one, markup is no text.
TEST(Preview, ADocumentShowsTheLinesOfItsText) {
  TTempDir Dir;
  Dir.MakeDir("d");
  Dir.MakeDir("d/_rels");
  Dir.MakeDir("d/word");
  Dir.Write("d/[Content_Types].xml",
            "<?xml version=\"1.0\"?><Types xmlns=\"http://schemas.openxmlformats.org/package/2006/"
            "content-types\"><Override PartName=\"/word/document.xml\" ContentType=\"application/"
            "vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/></Types>");
  Dir.Write("d/_rels/.rels",
            "<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/"
            "package/2006/relationships\"><Relationship Id=\"r1\" Type=\"http://"
            "schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
            "Target=\"word/document.xml\"/></Relationships>");
  Dir.Write("d/word/document.xml",
            "<?xml version=\"1.0\"?><w:document xmlns:w=\"http://schemas.openxmlformats.org/"
            "wordprocessingml/2006/main\"><w:body><w:p><w:r><w:t>Quarterly report</w:t></w:r></w:p>"
            "<w:p><w:r><w:t>the red </w:t></w:r><w:r><w:rPr><w:b/></w:rPr><w:t>app</w:t></w:r>"
            "<w:r><w:t>le pie</w:t></w:r></w:p></w:body></w:document>");
  RunTool(Dir, "cd d && zip -q -r ../r.docx '[Content_Types].xml' _rels word");
  TPreviewRequest R = ReaderRequest(Dir / "r.docx", "red apple");
  R.MatchMode = mmExact;
  const TPreview P = BuildPreview(R);
  EXPECT_EQ(P.Notice, QString());
  ASSERT_EQ(P.Lines.size(), 1u);
  EXPECT_EQ(P.Lines[0].Number, 2);
  EXPECT_EQ(P.Lines[0].Text, "the red apple pie");
  EXPECT_EQ(P.Lines[0].Hits, (std::vector<TPreviewRange>{{4, 9}}));
  // A PDF's text, its xref table made by qpdf.
  const std::string Page =
      "BT /F1 12 Tf 20 150 Td (Quarterly report) Tj 0 -20 Td (the red apple pie) Tj ET";
  Dir.Write("raw.pdf",
            "%PDF-1.4\n1 0 obj <</Type/Catalog/Pages 2 0 R>> endobj\n"
            "2 0 obj <</Type/Pages/Kids[3 0 R]/Count 1>> endobj\n"
            "3 0 obj <</Type/Page/Parent 2 0 R/MediaBox[0 0 300 200]/Contents 4 0 R"
            "/Resources<</Font<</F1 5 0 R>>>>>> endobj\n"
            "4 0 obj <</Length " +
                std::to_string(Page.size()) + ">> stream\n" + Page +
                "\nendstream endobj\n"
                "5 0 obj <</Type/Font/Subtype/Type1/BaseFont/Helvetica>> endobj\n"
                "trailer <</Root 1 0 R>>\n%%EOF\n");
  RunTool(Dir, "qpdf raw.pdf r.pdf || test -s r.pdf");
  TPreviewRequest Pdf = ReaderRequest(Dir / "r.pdf", "red apple");
  Pdf.MatchMode = mmExact;
  const TPreview PdfLines = BuildPreview(Pdf);
  EXPECT_EQ(PdfLines.Notice, QString());
  ASSERT_EQ(PdfLines.Lines.size(), 1u);
  const TPreviewLine& L = PdfLines.Lines[0];
  ASSERT_EQ(L.Hits.size(), 1u);
  EXPECT_EQ(L.Text.mid(L.Hits[0].Start, L.Hits[0].Length), "red apple") << L.Text.toStdString();

  // The documents' reader off, the file is a zip of XML: no line holds the phrase whole.
  R.Readers.Documents = false;
  R.Readers.Archives = false;
  EXPECT_TRUE(BuildPreview(R).Lines.empty());
}

}  // namespace
}  // namespace mirsek
