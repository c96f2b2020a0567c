// The readers of compressed files, archives and documents, over fixtures the Debian tools make
// here: each format's members and text, archives inside archives, and bad input (bombs,
// encryption, damage, hostile member names) with a clear outcome.
#include "engine/ContainerReader.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/ContentMatcher.h"
#include "platform/FileMap.h"
#include "tests/support/TestTempDir.h"

namespace mirsek {
namespace {

// The shell's exit status tells whether the tool is there: "command -v" gives 0 when the name
// resolves. Tool goes into the command unquoted, so it must be a plain command name.
bool HaveTool(const std::string& Tool) {
  return std::system(("command -v " + Tool + " >/dev/null 2>&1").c_str()) == 0;
}

// GTEST_SKIP returns from the function it stands in, so the macro belongs directly in a test body,
// ahead of the work that needs the tool. T must be a string literal, because it is joined to the
// text after it by literal concatenation.
#define REQUIRE_TOOL(T) \
  if (!HaveTool(T)) GTEST_SKIP() << T " is not installed"

// Text keeps the bytes that came before a failure, so a test can check both how far a stream got
// and why it ended.
struct TReadOut {
  std::string Text;
  TReadFailure Failure = rfNone;
};

// Drains S in pieces of up to 4096 bytes. A return of 0 is a clean end and leaves Failure at
// rfNone; a negative one is the cue to ask the stream for its reason, and what was read until then
// stays in Text.
TReadOut ReadAll(TTextStream& S) {
  TReadOut R;
  unsigned char Buf[4096];
  for (;;) {
    const std::int64_t N = S.Read(Buf, sizeof Buf);
    if (N < 0) {
      R.Failure = S.Failure();
      break;
    }
    if (N == 0) break;
    R.Text.append(reinterpret_cast<char*>(Buf), static_cast<std::size_t>(N));
  }
  return R;
}

// All that one pass over a file shows. The defaults are the result for a plain file, for which
// Walk returns before setting anything. Members is sorted by name and keeps the last of two equal
// names, while Order keeps the names in the sequence the reader gave them.
struct TWalk {
  TContainerKind Kind = ckPlainFile;
  std::string Text;  // a compressed file's or a document's
  TReadFailure TextFailure = rfNone;
  std::map<std::string, TReadOut> Members;
  std::vector<std::string> Order;
  TReadFailure Failure = rfNone;
  std::string FailureText;
};

// Both readers on, with the bounds left at their defaults: 1 GiB of output, 200 times the
// compressed size, depth 3. Tests that need other bounds change their copy.
TReaderOptions AllReaders() {
  TReaderOptions O;
  O.Archives = true;
  O.Documents = true;
  return O;
}

// Opens Path as a search would and reads it to its end, also checking who owns the descriptor on
// the way: it must still be valid after a null result and be gone from Fd after a reader was made.
TWalk Walk(const std::string& Path, const TReaderOptions& Options = AllReaders()) {
  TWalk W;
  TFd Fd(OpenForRead(Path));
  EXPECT_TRUE(Fd.Valid()) << Path;
  const std::size_t Slash = Path.rfind('/');
  // Open gets the bare file name. For a path without a slash, rfind gives npos, and npos + 1 wraps
  // to 0, so the whole path is passed.
  auto R = TContainerReader::Open(Fd, Path.substr(Slash + 1), Options);
  if (R == nullptr) {
    EXPECT_TRUE(Fd.Valid()) << "a plain file's descriptor comes back";
    return W;
  }
  EXPECT_FALSE(Fd.Valid());
  W.Kind = R->Kind();
  if (W.Kind == ckArchive) {
    TSearchRec M;
    while (R->NextMember(M)) {
      W.Order.push_back(M.Name);
      // The text is read before the next NextMember call, since Text is that of the current member
      // and stepping on moves it.
      W.Members[M.Name] = ReadAll(R->Text());
    }
  } else {
    const TReadOut T = ReadAll(R->Text());
    W.Text = T.Text;
    W.TextFailure = T.Failure;
  }
  // Asked after the walk, because an archive can give good members first and meet its damage
  // later; asked earlier it could still say rfNone.
  W.Failure = R->Failure();
  W.FailureText = R->FailureText();
  return W;
}

class ContainerReader : public ::testing::Test {
 protected:
  // Runs a shell command in the fixture folder; fails the test when it does.
  void Sh(const std::string& Command) {
    // The braces group the command so that the redirection silences all of its parts, not just the
    // last. Each call starts a new shell in the fixture folder, so a "cd" inside one command does
    // not carry over to the next.
    const std::string Full = "cd '" + Dir.Path() + "' && { " + Command + " ; } >/dev/null 2>&1";
    // An ASSERT in a helper leaves the helper alone: the test body goes on after a failed command,
    // with the failure recorded.
    ASSERT_EQ(std::system(Full.c_str()), 0) << Command;
  }
  // googletest builds a new fixture object for each test, so no test sees the files of another.
  testing::TTempDir Dir;
};

// ---- Compressed single files ----

struct TCompressor {
  const char* Tool;
  const char* Command;  // makes f.txt.<ext> from f.txt, keeping f.txt
  const char* Made;
};

TEST_F(ContainerReader, CompressedFilesGiveTheirBytes) {
  const TCompressor Cases[] = {
      {"gzip", "gzip -k f.txt", "f.txt.gz"},       {"bzip2", "bzip2 -k f.txt", "f.txt.bz2"},
      {"xz", "xz -k f.txt", "f.txt.xz"},           {"zstd", "zstd -q -k f.txt", "f.txt.zst"},
      {"lz4", "lz4 -q f.txt f.txt.lz4", "f.txt.lz4"},
      {"compress", "compress -c f.txt > f.txt.Z", "f.txt.Z"},
      {"xz", "xz -k --format=lzma f.txt", "f.txt.lzma"},
  };
  std::string Content;
  // Gives 40909 bytes with the last line: 2000 times 17 fixed characters, 6890 digits and 19 for
  // the needle line. ReadAll therefore needs at least ten reads, and joining the pieces wrongly
  // would show.
  for (int I = 0; I < 2000; ++I) Content += "line " + std::to_string(I) + " of the log\n";
  Content += "the needle is here\n";
  for (const TCompressor& C : Cases) {
    SCOPED_TRACE(C.Made);
    // A missing tool drops its own format and lets the others run, where REQUIRE_TOOL would skip
    // the whole test.
    if (!HaveTool(C.Tool)) continue;
    Dir.Write("f.txt", Content);
    Sh(C.Command);
    const TWalk W = Walk(Dir / C.Made);
    EXPECT_EQ(W.Kind, ckCompressed);
    EXPECT_EQ(W.TextFailure, rfNone);
    EXPECT_EQ(W.Text, Content);
    std::remove((Dir / C.Made).c_str());
  }
}

// The kind is judged by content and by the options asked for. The plain file has the letters of
// two signatures in mid-text, which must not count, and a real gzip file stays plain when archives
// are off, even with documents on.
TEST_F(ContainerReader, PlainFilesAndOptionsOffAreNotOpened) {
  REQUIRE_TOOL("gzip");
  Dir.Write("plain.txt", "just text, BZh9 and PK in it\n");
  Dir.Write("f.txt", "some text\n");
  Sh("gzip -k f.txt");
  EXPECT_EQ(Walk(Dir / "plain.txt").Kind, ckPlainFile);
  EXPECT_EQ(Walk(Dir / "f.txt.gz", TReaderOptions{}).Kind, ckPlainFile);
  TReaderOptions DocumentsOnly;
  DocumentsOnly.Documents = true;
  EXPECT_EQ(Walk(Dir / "f.txt.gz", DocumentsOnly).Kind, ckPlainFile);
}

// ---- Archives ----

struct TArchiver {
  const char* Tool;
  const char* Command;  // archives the folder "t" as the file named Made
  const char* Made;
};

TEST_F(ContainerReader, ArchivesGiveTheirRegularMembers) {
  // The commands must keep t/link a link: zip has -y for it, as it would otherwise store the
  // linked file's content as one more regular member. The ISO image needs -R, because the Rock
  // Ridge records carry the long lower-case names the checks look up.
  const TArchiver Cases[] = {
      {"tar", "tar -cf a.tar -C t .", "a.tar"},
      {"gzip", "tar -czf a.tgz -C t .", "a.tgz"},
      {"xz", "tar -cJf a.tar.xz -C t .", "a.tar.xz"},
      {"zstd", "tar --zstd -cf a.tar.zst -C t .", "a.tar.zst"},
      {"bzip2", "tar -cjf a.tar.bz2 -C t .", "a.tar.bz2"},
      {"zip", "cd t && zip -qry ../a.zip .", "a.zip"},
      {"7z", "cd t && 7z a -bd ../a.7z . ", "a.7z"},
      {"cpio", "cd t && find . | cpio -o -H newc > ../a.cpio", "a.cpio"},
      {"ar", "cd t/dir && ar rc ../../a.ar ../one.txt b.txt", "a.ar"},
      {"xorriso", "xorriso -as mkisofs -quiet -R -o a.iso t", "a.iso"},
  };
  for (const TArchiver& C : Cases) {
    SCOPED_TRACE(C.Made);
    if (!HaveTool(C.Tool)) continue;
    // The folder is rebuilt for each format; without the removal, "ln -s" would fail on the second
    // pass because the link exists.
    Sh("rm -rf t && mkdir -p t/dir && echo 'first member' > t/one.txt && "
       "echo 'second member, needle' > t/dir/b.txt && ln -s one.txt t/link");
    Sh(C.Command);
    const TWalk W = Walk(Dir / C.Made);
    EXPECT_EQ(W.Kind, ckArchive);
    EXPECT_EQ(W.Failure, rfNone) << W.FailureText;
    const bool Flat = std::string(C.Made) == "a.ar";  // ar keeps no folders
    const std::string B = Flat ? "b.txt" : "dir/b.txt";
    // The tar, cpio and similar commands archive ".", which writes names like "./one.txt"; the
    // reader is expected to give them without the "./". These are ASSERTs because at() below
    // throws on a missing name.
    ASSERT_EQ(W.Members.count("one.txt"), 1u);
    ASSERT_EQ(W.Members.count(B), 1u);
    EXPECT_EQ(W.Members.at("one.txt").Text, "first member\n");
    EXPECT_EQ(W.Members.at(B).Text, "second member, needle\n");
    EXPECT_EQ(W.Members.count("link"), 0u) << "a link is no regular member";
    // With both files found above, a size of 2 also rules out entries for the folders "." and
    // "dir".
    EXPECT_EQ(W.Members.size(), 2u);
  }
}

TEST_F(ContainerReader, MemberRecordsCarrySizeAndTime) {
  REQUIRE_TOOL("tar");
  Sh("mkdir -p t/d && printf 'twelve bytes' > t/m.txt && touch -d '2021-03-04 05:06:07 UTC' "
     "t/m.txt && echo h > t/d/.hidden && tar -cf a.tar -C t m.txt d/.hidden");
  // Stepped by hand instead of through Walk, which keeps names and texts but drops the rest of
  // each record.
  TFd Fd(OpenForRead(Dir / "a.tar"));
  auto R = TContainerReader::Open(Fd, "a.tar", AllReaders());
  ASSERT_NE(R, nullptr);
  TSearchRec M;
  ASSERT_TRUE(R->NextMember(M));
  EXPECT_EQ(M.Name, "m.txt");
  // "twelve bytes" is written by printf without a newline, so the size is exactly 12.
  EXPECT_EQ(M.Size, 12);
  // 1614834367 is 2021-03-04 05:06:07 UTC in Unix seconds, the time given to touch. Naming UTC
  // there keeps the result independent of the machine's time zone.
  EXPECT_EQ(M.FindData.ftLastWriteTime, UnixToFileTime(1614834367, 0));
  EXPECT_NE(M.Time, 0);
  EXPECT_EQ(M.Attr, faArchive);
  ASSERT_TRUE(R->NextMember(M));
  EXPECT_EQ(M.Name, "d/.hidden");
  // The last part of the name decides: ".hidden" begins with a dot although the whole name begins
  // with "d/".
  EXPECT_EQ(M.Attr, faArchive | faHidden) << "hidden as the platform marks a file";
  EXPECT_FALSE(R->NextMember(M));
  // False from NextMember means either the end or damage, so the failure has to be checked as well
  // to know that the end was clean.
  EXPECT_EQ(R->Failure(), rfNone);
}

// A zip without extra fields records no access time: none, not the epoch.
TEST_F(ContainerReader, ZipMembersWithoutTimeFieldsHaveNoAccessTime) {
  REQUIRE_TOOL("zip");
  // The -X option leaves out the extra fields that would carry Unix times, so the zip has just its
  // DOS date. That date is local time without a zone, which is why the write time is checked only
  // for being present.
  Sh("echo z > z.txt && touch -d '2021-03-04 05:06:08 UTC' z.txt && zip -q -X x.zip z.txt");
  TFd Fd(OpenForRead(Dir / "x.zip"));
  auto R = TContainerReader::Open(Fd, "x.zip", AllReaders());
  ASSERT_NE(R, nullptr);
  TSearchRec M;
  ASSERT_TRUE(R->NextMember(M));
  EXPECT_EQ(M.FindData.ftLastAccessTime, 0);
  EXPECT_NE(M.FindData.ftLastWriteTime, 0) << "the DOS date is there";
}

TEST_F(ContainerReader, HostileMemberNamesStayNames) {
  REQUIRE_TOOL("tar");
  // Names as a hostile archive writes them: absolute, climbing, doubled slashes.
  Sh("mkdir -p t/x && echo evil > t/x/passwd && "
     "tar -cf a.tar -P --transform='s|^t/x/passwd|../../etc/passwd|' t/x/passwd && "
     "tar -rf a.tar -P --transform='s|^t/x/passwd|/abs//dir/./f|' t/x/passwd && "
     "tar -rf a.tar -P --transform='s|^t/x/passwd|./lead|' t/x/passwd");
  // The -P in the commands keeps tar from removing the leading slash and the ".." parts itself, so
  // the names reach the reader as written.
  const TWalk W = Walk(Dir / "a.tar");
  // "/abs//dir/./f" loses its leading slash, the doubled slash and the "." part; "./lead" becomes
  // "lead"; the ".." parts stay, as a name opens nothing on disk. The doubled slash has to go
  // because "//" separates nesting levels: left in, a row path would be split after "abs" as
  // though that were an archive.
  EXPECT_EQ(W.Order, (std::vector<std::string>{"../../etc/passwd", "abs/dir/f", "lead"}));
  EXPECT_EQ(W.Members.at("../../etc/passwd").Text, "evil\n");
  // Nothing was written beside the archive or above it.
  EXPECT_FALSE(std::ifstream(Dir / "../../etc/passwd").good() &&
               std::ifstream(Dir / "../etc/passwd").good());
}

// ---- Nesting ----

TEST_F(ContainerReader, ArchivesInsideArchivesAreFollowedToTheDepth) {
  REQUIRE_TOOL("zip");
  REQUIRE_TOOL("gzip");
  // Builds outer.tar holding middle.zip, which holds inner.tgz with deep.txt and the single
  // compressed file app.log.gz.
  Sh("mkdir -p in && echo 'deep needle' > in/deep.txt && tar -czf inner.tgz -C in deep.txt && "
     "echo 'log needle' > app.log && gzip app.log && zip -q middle.zip inner.tgz app.log.gz && "
     "tar -cf outer.tar middle.zip");
  const TWalk W = Walk(Dir / "outer.tar");
  EXPECT_EQ(W.Failure, rfNone) << W.FailureText;
  // Order is compared rather than the map, which sorts by name. Each inner archive comes right
  // before its members, and app.log.gz follows once inner.tgz has been walked to its end.
  EXPECT_EQ(W.Order, (std::vector<std::string>{"middle.zip", "middle.zip//inner.tgz",
                                               "middle.zip//inner.tgz//deep.txt",
                                               "middle.zip//app.log.gz"}));
  // An archive member has no text of its own; a compressed one its decompressed bytes.
  EXPECT_EQ(W.Members.at("middle.zip").Text, "");
  EXPECT_EQ(W.Members.at("middle.zip//inner.tgz//deep.txt").Text, "deep needle\n");
  EXPECT_EQ(W.Members.at("middle.zip//app.log.gz").Text, "log needle\n");

  // One level less: the innermost archive is a member given as its bytes.
  TReaderOptions Two = AllReaders();
  // The file on disk counts as the first level: with 2, outer.tar and middle.zip are opened and
  // inner.tgz is not, so deep.txt disappears from the list.
  Two.MaxDepth = 2;
  const TWalk W2 = Walk(Dir / "outer.tar", Two);
  EXPECT_EQ(W2.Order, (std::vector<std::string>{"middle.zip", "middle.zip//inner.tgz",
                                                "middle.zip//app.log.gz"}));
  // A compressed member uses up a level just as an archive does, so at this depth app.log.gz gives
  // its gzip bytes instead of the log line.
  EXPECT_NE(W2.Members.at("middle.zip//app.log.gz").Text, "log needle\n");
}

// 7z and zip keep their directory at the end and an ISO image refers to its files by position, so
// their readers must jump about in the data. Here that data is itself a member, once of a plain
// tar and once of an xz stream, which cannot simply be jumped about in.
TEST_F(ContainerReader, ArchivesThatSeekAreReadInsideOthers) {
  REQUIRE_TOOL("7z");
  REQUIRE_TOOL("zip");
  REQUIRE_TOOL("xorriso");
  // The subshell confines "cd in" to the 7z and zip commands; xorriso and tar then run in the
  // fixture folder again. xz keeps o.tar with -k because the loop below walks both files.
  Sh("mkdir in && echo 'inner needle' > in/s.txt && (cd in && 7z a -bd ../s.7z s.txt && "
     "zip -q ../s.zip s.txt) && xorriso -as mkisofs -quiet -R -o s.iso in && "
     "tar -cf o.tar s.7z s.zip s.iso && xz -k o.tar");
  for (const char* Outer : {"o.tar", "o.tar.xz"}) {
    SCOPED_TRACE(Outer);
    const TWalk W = Walk(Dir / Outer);
    EXPECT_EQ(W.Failure, rfNone) << W.FailureText;
    // The count is asked before at(), so a missing member compares as an empty text and is
    // reported by name instead of throwing.
    for (const char* Inner : {"s.7z//s.txt", "s.zip//s.txt", "s.iso//s.txt"})
      EXPECT_EQ(W.Members.count(Inner) == 1 ? W.Members.at(Inner).Text : "", "inner needle\n")
          << Inner;
  }
}

// ---- Bad input ----

TEST_F(ContainerReader, BombsStopAtTheBounds) {
  REQUIRE_TOOL("gzip");
  // A pipeline's status is that of its last command, so "yes", ended by the closed pipe, does not
  // make the command fail.
  Sh("yes 'no needle here' | head -c 50000000 | gzip > zeros.gz && "
     "mkdir t && yes 'no needle here' | head -c 50000000 > t/zeros && echo ok > t/after.txt && "
     "tar -czf bomb.tgz -C t zeros after.txt");
  // 50 MB from about 150 KB: past 200 times.
  const TWalk W = Walk(Dir / "zeros.gz");
  EXPECT_EQ(W.Kind, ckCompressed);
  // The ratio is what stops it: 200 times some 150 KB is about 30 MB, reached before the 50 MB end
  // and far below the default output bound of 1 GiB.
  EXPECT_EQ(W.TextFailure, rfBomb);
  EXPECT_LT(W.Text.size(), 50000000u);

  TReaderOptions Small = AllReaders();
  Small.MaxRatio = 0;  // only the output bound
  // 1048576 bytes. With the ratio bound off this one alone can end the read, and the text handed
  // out must not exceed it by a single byte.
  Small.MaxOutput = 1 << 20;
  const TWalk S = Walk(Dir / "zeros.gz", Small);
  EXPECT_EQ(S.TextFailure, rfBomb);
  EXPECT_LE(S.Text.size(), std::size_t{1} << 20);

  // Inside a compressed tar the rest lies behind the bomb: the archive says so.
  const TWalk T = Walk(Dir / "bomb.tgz");
  ASSERT_EQ(T.Members.count("zeros"), 1u);
  EXPECT_EQ(T.Members.at("zeros").Failure, rfBomb);
  // The bomb is reported twice, by the member's text and by the archive, since a caller looking at
  // the archive alone must learn that members after it may be missing.
  EXPECT_EQ(T.Failure, rfBomb);

  // A solid 7z: the rest of the bomb is not decompressed to reach the next member either.
  if (HaveTool("7z")) {
    // The solid mode packs both files into one stream, so after.txt can be reached only by
    // decompressing all of zeros first.
    Sh("cd t && 7z a -bd -ms=on ../bomb.7z zeros after.txt");
    const TWalk S7 = Walk(Dir / "bomb.7z");
    ASSERT_EQ(S7.Members.count("zeros"), 1u);
    EXPECT_EQ(S7.Members.at("zeros").Failure, rfBomb);
    EXPECT_EQ(S7.Failure, rfBomb);
  }
}

TEST_F(ContainerReader, EncryptedZipMembersAreUnreadable) {
  REQUIRE_TOOL("zip");
  // The second zip call adds o.txt to the same archive without a password, since zip encrypts
  // member by member. The names stay readable, so both members are listed, and the unreadable one
  // must not end the walk before o.txt.
  Sh("echo 'secret needle' > s.txt && echo 'open needle' > o.txt && "
     "zip -q -P pass enc.zip s.txt && zip -q enc.zip o.txt");
  const TWalk W = Walk(Dir / "enc.zip");
  ASSERT_EQ(W.Members.size(), 2u);
  EXPECT_EQ(W.Members.at("s.txt").Failure, rfEncrypted);
  EXPECT_EQ(W.Members.at("s.txt").Text, "");
  EXPECT_EQ(W.Members.at("o.txt").Text, "open needle\n");
}

TEST_F(ContainerReader, TruncatedTarGivesTheMembersBeforeTheDamage) {
  REQUIRE_TOOL("tar");
  // libarchive gives decompressed data in blocks of 64 KiB: the cut lies well past the first.
  Sh("mkdir t && echo first > t/a.txt && head -c 400000 /dev/urandom > t/b.bin && "
     "echo last > t/c.txt && tar -cf full.tar -C t a.txt b.bin c.txt && "
     "head -c 300000 full.tar > cut.tar && gzip -c full.tar | head -c 300000 > cut.tgz");
  // In cut.tar the data of b.bin starts at byte 1536, after a.txt's header and data block and its
  // own header of 512 bytes each, and would run to 401536; the cut at 300000 falls inside it.
  // Random bytes do not compress, so the cut gzip stream ends inside b.bin too, and c.txt is out
  // of reach in both.
  for (const char* Name : {"cut.tar", "cut.tgz"}) {
    SCOPED_TRACE(Name);
    const TWalk W = Walk(Dir / Name);
    ASSERT_GE(W.Order.size(), 1u);
    EXPECT_EQ(W.Order[0], "a.txt");
    EXPECT_EQ(W.Members.at("a.txt").Text, "first\n");
    EXPECT_EQ(W.Members.count("c.txt"), 0u);
    const bool Reported = W.Failure == rfDamaged || W.Members.at("b.bin").Failure == rfDamaged;
    EXPECT_TRUE(Reported) << "the damage is said, not a clean end";
    // Damage met while reading a member's text must also show on the archive, or the missing c.txt
    // would pass for a complete listing.
    EXPECT_EQ(W.Failure, rfDamaged) << W.FailureText;
  }
}

TEST_F(ContainerReader, GarbageWithAMagicNumberIsDamagedNotACrash) {
  // The length is given because the fourth byte is zero, where a plain C string would end. 38 is
  // those 4 bytes, the 33 of the text and the literal's closing zero.
  Dir.Write("bad.gz", std::string("\x1f\x8b\x08\x00garbage that is no deflate stream", 38));
  Dir.Write("bad.zip", std::string("PK\x03\x04", 4) + std::string(100, '\xff'));
  Dir.Write("bad.7z", std::string("7z\xbc\xaf\x27\x1c", 6) + std::string(100, '\x01'));
  for (const char* Name : {"bad.gz", "bad.zip", "bad.7z"}) {
    SCOPED_TRACE(Name);
    const TWalk W = Walk(Dir / Name);
    EXPECT_NE(W.Kind, ckPlainFile);
    // Either place will do: a compressed file fails in its text, while an archive may fail before
    // it gives a member.
    EXPECT_TRUE(W.Failure != rfNone || W.TextFailure != rfNone);
  }
}

TEST_F(ContainerReader, AReadErrorFailsThatFileAlone) {
  REQUIRE_TOOL("tar");
  // Larger than the small-file buffer, which the failing reads of the test hook spare.
  Sh("mkdir t && head -c 400000 /dev/urandom > t/big.bin && echo ok > t/small.txt && "
     "tar -cf big.tar -C t big.bin small.txt && tar -cf small.tar -C t small.txt");
  // The hook stays set for the whole process until it is cleared, so it is reset right after the
  // two walks and before the checks. Walk uses no ASSERT, so the reset is reached even when one of
  // its checks fails.
  SetReadFailureForTesting(EIO);
  const TWalk Failed = Walk(Dir / "big.tar");
  const TWalk Fine = Walk(Dir / "small.tar");
  SetReadFailureForTesting(0);
  EXPECT_EQ(Failed.Kind, ckArchive);
  // A failing read is told apart from corrupt content: rfError, not rfDamaged, though both cut the
  // archive short.
  EXPECT_EQ(Failed.Failure, rfError) << Failed.FailureText;
  EXPECT_EQ(Fine.Failure, rfNone);
  EXPECT_EQ(Fine.Members.at("small.txt").Text, "ok\n");
  // The same file reads in full once the hook is off, so the failure belonged to that one reader
  // and left nothing behind.
  EXPECT_EQ(Walk(Dir / "big.tar").Members.at("small.txt").Text, "ok\n");
}

TEST_F(ContainerReader, StopEndsTheReadOfALongMember) {
  REQUIRE_TOOL("gzip");
  Sh("mkdir t && head -c 30000000 /dev/urandom > t/long.bin && echo after > t/z.txt && "
     "tar -czf long.tgz -C t long.bin z.txt");
  // The stop check is a plain function pointer, so the lambda can capture nothing and its counter
  // travels through the context pointer. Count is declared before the reader and so outlives it.
  struct TCount {
    int Calls = 0;
  } Count;
  TFd Fd(OpenForRead(Dir / "long.tgz"));
  // The check answers false 40 times and true from the 41st call on: enough for the first member
  // to be found, too few for its 30 MB to be read. Casting const away is allowed because Count
  // itself is not const.
  auto R = TContainerReader::Open(
      Fd, "long.tgz", AllReaders(),
      [](const void* C) { return ++const_cast<TCount*>(static_cast<const TCount*>(C))->Calls > 40; },
      &Count);
  ASSERT_NE(R, nullptr);
  TSearchRec M;
  ASSERT_TRUE(R->NextMember(M));
  EXPECT_EQ(M.Name, "long.bin");
  const TReadOut T = ReadAll(R->Text());
  EXPECT_EQ(T.Failure, rfStopped);
  EXPECT_LT(T.Text.size(), 30000000u);
  EXPECT_FALSE(R->NextMember(M)) << "the member after it is not reached";
  EXPECT_EQ(R->Failure(), rfStopped);
}

// The members and compressed files that hold a word are those a peer reading the same
// formats lists (ugrep -z, one level of archives; its names keep a leading "./").
TEST_F(ContainerReader, WordsFoundAreThoseThePeerFinds) {
  REQUIRE_TOOL("ugrep");
  REQUIRE_TOOL("zip");
  // The plain originals are removed or replaced by their compressed forms, so the peer lists
  // nothing but what it finds inside the seven files.
  Sh("mkdir -p u/t/d && echo needle > u/t/a.txt && echo nothing > u/t/d/b.txt && "
     "printf 'a\\n needle here\\n' > u/t/d/c.txt && cd u && tar -cf a.tar -C t . && "
     "tar -czf a.tgz -C t . && tar -cJf a.txz -C t . && (cd t && zip -qr ../a.zip .) && "
     "cp t/a.txt l.log && gzip l.log && cp t/d/b.txt n.log && xz n.log && "
     "cp t/d/c.txt c.txt && bzip2 c.txt && rm -rf t");
  auto M = MakeContentMatcher(TContentCriteria{.Words = "needle"});
  std::set<std::string> Ours;
  for (const char* F : {"a.tar", "a.tgz", "a.txz", "a.zip", "l.log.gz", "n.log.xz", "c.txt.bz2"}) {
    const std::string Path = Dir / ("u/" + std::string(F));
    TFd Fd(OpenForRead(Path));
    auto R = TContainerReader::Open(Fd, F, AllReaders());
    ASSERT_NE(R, nullptr) << F;
    // Written the way ugrep prints its hits, "u/a.tar{d/c.txt}" for a member and the bare path for
    // a compressed file, so that the two sets can be compared as strings.
    const std::string Shown = "u/" + std::string(F);
    if (R->Kind() == ckCompressed) {
      if (M->StreamMatches(R->Text())) Ours.insert(Shown);
      continue;
    }
    TSearchRec Member;
    while (R->NextMember(Member))
      if (M->StreamMatches(R->Text())) Ours.insert(Shown + "{" + Member.Name + "}");
  }
  std::set<std::string> Theirs;
  // The list is written beside the folder "u", not in it, so the search does not read its own
  // output.
  const std::string Out = Dir / "ugrep.out";
  std::system(("cd '" + Dir.Path() + "' && ugrep -z -l needle u > ugrep.out 2>/dev/null").c_str());
  std::ifstream In(Out);
  for (std::string Line; std::getline(In, Line);) {
    const std::size_t Dot = Line.find("{./");
    // Drops the two characters after the brace: "u/a.tar{./d/c.txt}" becomes "u/a.tar{d/c.txt}".
    if (Dot != std::string::npos) Line.erase(Dot + 1, 2);
    Theirs.insert(Line);
  }
  EXPECT_EQ(Ours, Theirs);
  // Guards against two empty sets passing as equal. Four archives with a.txt and d/c.txt make 8,
  // l.log.gz and c.txt.bz2 make 10; n.log.xz holds "nothing" and does not count.
  EXPECT_EQ(Ours.size(), 10u);
}

// ---- Documents ----

// A PDF of the given pages, each a list of text fragments shown with one TJ on one line: a
// writing program's split of a phrase.
std::string MakePdf(const std::vector<std::vector<std::string>>& Pages) {
  std::vector<std::string> Objects;
  const int Count = static_cast<int>(Pages.size());
  Objects.push_back("<< /Type /Catalog /Pages 2 0 R >>");
  std::string Kids;
  for (int I = 0; I < Count; ++I) Kids += std::to_string(4 + 2 * I) + " 0 R ";
  Objects.push_back("<< /Type /Pages /Kids [" + Kids + "] /Count " + std::to_string(Count) + " >>");
  Objects.push_back("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
  for (int I = 0; I < Count; ++I) {
    std::string Content = "BT /F1 12 Tf 72 720 Td [";
    // The 0 between the fragments is the TJ spacing adjustment: the pieces touch, so "(The spl) 0
    // (it phrase)" reads as one phrase. Fragments go in unescaped and must hold no parentheses or
    // backslashes.
    for (const std::string& F : Pages[static_cast<std::size_t>(I)]) Content += "(" + F + ") 0 ";
    Content += "] TJ ET";
    Objects.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /Font "
                      "<< /F1 3 0 R >> >> /Contents " + std::to_string(5 + 2 * I) + " 0 R >>");
    // The length counts the content alone, not the line break in front of "endstream".
    Objects.push_back("<< /Length " + std::to_string(Content.size()) + " >>\nstream\n" + Content +
                      "\nendstream");
  }
  std::string Pdf = "%PDF-1.4\n";
  std::vector<std::size_t> Offsets;
  for (std::size_t I = 0; I < Objects.size(); ++I) {
    // Taken before the object is appended: the cross-reference table wants the byte offset at
    // which "N 0 obj" begins.
    Offsets.push_back(Pdf.size());
    Pdf += std::to_string(I + 1) + " 0 obj\n" + Objects[I] + "\nendobj\n";
  }
  const std::size_t Xref = Pdf.size();
  // One entry more than there are objects, for the free entry numbered 0 that heads the table.
  Pdf += "xref\n0 " + std::to_string(Objects.size() + 1) + "\n0000000000 65535 f \n";
  for (const std::size_t O : Offsets) {
    char Line[32];
    // A cross-reference entry is exactly 20 bytes, as readers find entry N by multiplying; the
    // space before the line break makes up the twentieth.
    std::snprintf(Line, sizeof Line, "%010zu 00000 n \n", O);
    Pdf += Line;
  }
  Pdf += "trailer\n<< /Size " + std::to_string(Objects.size() + 1) +
         " /Root 1 0 R >>\nstartxref\n" + std::to_string(Xref) + "\n%%EOF\n";
  return Pdf;
}

// Put into the root element of each Word part that Docx writes, since the prefixes w and mc must
// be bound there. Tests with a local variable W hide this constant.
constexpr const char* W =
    "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
    "xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\"";
// Stands first in the Office fixtures. The ordinary zip named fake.docx further down has no such
// part and is expected to be an archive.
constexpr const char* ContentTypes =
    "<?xml version=\"1.0\"?><Types "
    "xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"/>";

class Documents : public ContainerReader {
 protected:
  // Writes the parts (name, text) into folder Name.d and zips them as Name; the first part
  // is stored, as OpenDocument wants its mimetype.
  std::string Zip(const std::string& Name, const std::vector<std::pair<std::string, std::string>>& Parts,
                  const std::string& Options = "") {
    const std::string D = Name + ".d";
    Sh("rm -rf '" + D + "' && mkdir '" + D + "'");
    for (const auto& [Part, Text] : Parts) {
      const std::size_t Slash = Part.rfind('/');
      // Makes the part's folder first, as for "word/document.xml"; parts at the top level need
      // none.
      if (Slash != std::string::npos) Sh("mkdir -p '" + D + "/" + Part.substr(0, Slash) + "'");
      Dir.Write(D + "/" + Part, Text);
    }
    // The parts are added one call at a time so that they lie in the zip in the order given. Parts
    // must hold at least one entry, and the quotes keep the shell from taking the brackets of
    // "[Content_Types].xml" as a pattern.
    Sh("cd '" + D + "' && zip -X -0 -q " + Options + " ../" + Name + " '" + Parts[0].first + "'");
    for (std::size_t I = 1; I < Parts.size(); ++I)
      Sh("cd '" + D + "' && zip -X -q " + Options + " ../" + Name + " '" + Parts[I].first + "'");
    return Dir / Name;
  }
  // A document with a trap in each construct: a phrase split over two runs, a tab, deleted words,
  // table cells, a box given twice (Choice and Fallback), and a style name that occurs only in
  // markup. Options goes to zip, so "-P pass" makes an encrypted one.
  std::string Docx(const std::string& Name, const std::string& Options = "") {
    return Zip(Name,
               {{"[Content_Types].xml", ContentTypes},
                {"word/document.xml",
                 std::string("<?xml version=\"1.0\"?><w:document ") + W +
                     "><w:body><w:p><w:pPr><w:pStyle w:val=\"HeadingStyleName\"/></w:pPr>"
                     "<w:r><w:t xml:space=\"preserve\">The spl</w:t></w:r><w:r><w:rPr><w:b/>"
                     "</w:rPr><w:t>it phrase</w:t></w:r></w:p>"
                     "<w:p><w:r><w:t>tab</w:t><w:tab/><w:t>bed</w:t></w:r>"
                     "<w:del><w:r><w:delText>deleted words</w:delText></w:r></w:del></w:p>"
                     "<w:tbl><w:tr><w:tc><w:p><w:r><w:t>cell A</w:t></w:r></w:p></w:tc>"
                     "<w:tc><w:p><w:r><w:t>cell B</w:t></w:r></w:p></w:tc></w:tr></w:tbl>"
                     "<mc:AlternateContent><mc:Choice><w:p><w:r><w:t>box text</w:t></w:r></w:p>"
                     "</mc:Choice><mc:Fallback><w:p><w:r><w:t>old copy</w:t></w:r></w:p>"
                     "</mc:Fallback></mc:AlternateContent>"
                     "</w:body></w:document>"},
                {"word/footnotes.xml", std::string("<w:footnotes ") + W +
                                           "><w:footnote><w:p><w:r><w:t>a foot note</w:t></w:r>"
                                           "</w:p></w:footnote></w:footnotes>"},
                {"word/header1.xml",
                 std::string("<w:hdr ") + W + "><w:p><w:r><w:t>page head</w:t></w:r></w:p></w:hdr>"},
                {"word/styles.xml", std::string("<w:styles ") + W +
                                        "><w:style><w:name w:val=\"HeadingStyleName\"/>"
                                        "</w:style></w:styles>"}},
               Options);
  }
};

TEST_F(Documents, OfficeTextIsTheReadersText) {
  REQUIRE_TOOL("zip");
  // The split runs must join without a gap, each paragraph ends in a line break, and the deleted
  // words, the Fallback copy and the style name stay out. The footnote and the page header follow
  // the body although they are parts of their own.
  const TWalk D = Walk(Docx("a.docx"));
  EXPECT_EQ(D.Kind, ckDocument);
  EXPECT_EQ(D.TextFailure, rfNone);
  EXPECT_EQ(D.Text,
            "The split phrase\ntab\tbed\ncell A\ncell B\nbox text\na foot note\npage head\n");

  const std::string S = "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"";
  // Cell A1 holds 0 as an index into the shared strings, so no "0" may appear. The shared strings
  // come first and whole, including the one no cell uses; the phonetic guide (rPh) and the formula
  // are left out, while the formula's value 42 is given.
  const TWalk X = Walk(Zip(
      "a.xlsx",
      {{"[Content_Types].xml", ContentTypes},
       {"xl/workbook.xml", "<workbook " + S + "/>"},
       {"xl/sharedStrings.xml", "<sst " + S + "><si><t>shared one</t></si><si><r><t>sha</t></r>"
                                              "<r><t>red two</t></r><rPh><t>guide</t></rPh></si></sst>"},
       {"xl/worksheets/sheet1.xml",
        "<worksheet " + S + "><sheetData><row><c r=\"A1\" t=\"s\"><v>0</v></c>"
        "<c r=\"B1\"><f>SUM(C1)</f><v>42</v></c><c r=\"C1\" t=\"inlineStr\"><is><t>inline "
        "cell</t></is></c></row></sheetData></worksheet>"}}));
  EXPECT_EQ(X.Text, "shared one\nshared two\n42\ninline cell\n");

  const std::string A = "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\"";
  auto Slide = [&](const std::string& T) {
    return "<p:sld xmlns:p=\"http://schemas.openxmlformats.org/presentationml/2006/main\" " + A +
           "><a:p><a:r><a:t>" + T + "</a:t></a:r></a:p></p:sld>";
  };
  // The slides are stored as 10, 2, 1 and must come in number order: neither the zip's order nor a
  // sort by letters, which puts slide10 before slide2, gives the expected text.
  const TWalk P = Walk(Zip("a.pptx", {{"[Content_Types].xml", ContentTypes},
                                      {"ppt/presentation.xml", "<p/>"},
                                      {"ppt/slides/slide10.xml", Slide("tenth")},
                                      {"ppt/slides/slide2.xml", Slide("second")},
                                      {"ppt/slides/slide1.xml", Slide("first")}}));
  EXPECT_EQ(P.Text, "first\nsecond\ntenth\n");
}

TEST_F(Documents, OpenDocumentTextIsTheReadersText) {
  REQUIRE_TOOL("zip");
  const std::string Ns =
      "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
      "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
      "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" "
      "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
      "xmlns:draw=\"urn:oasis:names:tc:opendocument:xmlns:drawing:1.0\"";
  // The line break and the spaces after "it" collapse to one space, while the text:s element with
  // a count of 2 gives two real ones. Tracked changes are left out. From styles.xml the master
  // page's header is taken, but not the paragraph inside a style.
  const TWalk T = Walk(Zip(
      "a.odt",
      {{"mimetype", "application/vnd.oasis.opendocument.text"},
       {"content.xml",
        "<office:document-content " + Ns + "><office:body><office:text>"
        "<text:h>Title</text:h><text:p text:style-name=\"P1\">The <text:span>spl</text:span>it\n"
        "   phrase<text:s text:c=\"2\"/>end</text:p><text:tracked-changes><text:p>gone"
        "</text:p></text:tracked-changes><table:table><table:table-row><table:table-cell>"
        "<text:p>c1</text:p></table:table-cell><table:table-cell><text:p>c2</text:p>"
        "</table:table-cell></table:table-row></table:table></office:text></office:body>"
        "</office:document-content>"},
       {"styles.xml", "<office:document-styles " + Ns + "><office:styles><style:style "
                      "style:name=\"Standard\"><text:p>not shown</text:p></style:style>"
                      "</office:styles><office:master-styles><style:master-page><style:header>"
                      "<text:p>page header</text:p></style:header></style:master-page>"
                      "</office:master-styles></office:document-styles>"}}));
  EXPECT_EQ(T.Kind, ckDocument);
  EXPECT_EQ(T.Text, "Title\nThe split phrase  end\nc1\nc2\npage header\n");

  const TWalk P = Walk(Zip(
      "a.odp", {{"mimetype", "application/vnd.oasis.opendocument.presentation"},
                {"content.xml", "<office:document-content " + Ns +
                                    "><office:body><office:presentation><draw:page><draw:frame>"
                                    "<draw:text-box><text:p>slide words</text:p></draw:text-box>"
                                    "</draw:frame></draw:page></office:presentation></office:body>"
                                    "</office:document-content>"}}));
  EXPECT_EQ(P.Text, "slide words\n");
}

TEST_F(Documents, PdfTextPageByPage) {
  Dir.Write("a.pdf", MakePdf({{"The spl", "it phrase"}, {"second page"}}));
  const TWalk P = Walk(Dir / "a.pdf");
  EXPECT_EQ(P.Kind, ckDocument);
  EXPECT_EQ(P.TextFailure, rfNone);
  // The two fragments join to one phrase, and each page ends in a line break.
  EXPECT_EQ(P.Text, "The split phrase\nsecond page\n");
  if (HaveTool("pdfgrep")) {
    // The reference extraction finds the phrase too.
    Sh("pdfgrep -q 'split phrase' a.pdf");
  }
}

TEST_F(Documents, ProtectedDocumentsAreUnreadable) {
  Dir.Write("plain.pdf", MakePdf({{"secret words"}}));
  if (HaveTool("qpdf")) {
    // The arguments are the user password, the owner password and the key length. A user password
    // is needed just to open the file, so no text can come out.
    Sh("qpdf --encrypt user owner 256 -- plain.pdf locked.pdf");
    const TWalk L = Walk(Dir / "locked.pdf");
    EXPECT_EQ(L.Kind, ckDocument);
    EXPECT_EQ(L.TextFailure, rfEncrypted);
    EXPECT_EQ(L.Text, "");
    // An owner password alone keeps nothing from a reader.
    Sh("qpdf --encrypt '' owner 256 -- plain.pdf owner.pdf");
    EXPECT_EQ(Walk(Dir / "owner.pdf").Text, "secret words\n");
  }
  if (HaveTool("zip")) {
    // The password covers the parts' contents but not their names in the zip, so the file can
    // still be told to be a document and not just an archive.
    const TWalk Z = Walk(Docx("enc.docx", "-P pass"));
    EXPECT_EQ(Z.Kind, ckDocument);
    EXPECT_EQ(Z.TextFailure, rfEncrypted);
  }
  // A protected Office file is an OLE compound file, no zip.
  Dir.Write("ole.docx", std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + std::string(504, '\0'));
  EXPECT_EQ(Walk(Dir / "ole.docx").TextFailure, rfEncrypted);
}

TEST_F(Documents, DamagedAndHostileDocumentsFailAlone) {
  REQUIRE_TOOL("zip");
  // Entities defined in a document type could multiply the text: none is taken.
  const TWalk B = Walk(Zip(
      "laugh.docx", {{"[Content_Types].xml", ContentTypes},
                     {"word/document.xml", "<?xml version=\"1.0\"?><!DOCTYPE d [<!ENTITY a "
                                           "\"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;\">]>"
                                           "<d><t>&b;</t></d>"}}));
  // If the entities were expanded, "&b;" would give five times ten letters; the part is reported
  // as damaged instead, with none of them in the text.
  EXPECT_EQ(B.TextFailure, rfDamaged);
  EXPECT_EQ(B.Text.find("aaaa"), std::string::npos);
  const TWalk Bad = Walk(Zip("bad.docx", {{"[Content_Types].xml", ContentTypes},
                                          {"word/document.xml", "<w:document><w:p>"}}));
  EXPECT_EQ(Bad.TextFailure, rfDamaged);
  // The first 60 bytes hold the header line (9), the whole catalog object (49) and the first two
  // bytes of the next object. There is no page and no cross-reference table, yet the signature
  // still makes it a document.
  Dir.Write("cut.pdf", MakePdf({{"words"}}).substr(0, 60));
  const TWalk P = Walk(Dir / "cut.pdf");
  EXPECT_EQ(P.Kind, ckDocument);
  EXPECT_NE(P.TextFailure, rfNone);
  // An ordinary zip named like an Office file is an archive.
  Sh("echo plain > p.txt && zip -q fake.docx p.txt");
  const TWalk F = Walk(Dir / "fake.docx");
  EXPECT_EQ(F.Kind, ckArchive);
  EXPECT_EQ(F.Members.at("p.txt").Text, "plain\n");
}

TEST_F(Documents, DocumentsInsideArchivesGiveTheirText) {
  REQUIRE_TOOL("zip");
  Docx("in.docx");
  Dir.Write("in.pdf", MakePdf({{"pdf in tar"}}));
  Sh("tar -cf docs.tar in.docx in.pdf");
  const TWalk W = Walk(Dir / "docs.tar");
  ASSERT_EQ(W.Members.count("in.docx"), 1u);
  // A search with rfind from position 0 can match only at the start, so this asks whether the text
  // begins with the phrase.
  EXPECT_EQ(W.Members.at("in.docx").Text.rfind("The split phrase\n", 0), 0u);
  EXPECT_EQ(W.Members.at("in.pdf").Text, "pdf in tar\n");
  // Without the documents option the members are their bytes.
  TReaderOptions ArchivesOnly;
  ArchivesOnly.Archives = true;
  const TWalk B = Walk(Dir / "docs.tar", ArchivesOnly);
  EXPECT_EQ(B.Members.at("in.pdf").Text.rfind("%PDF-", 0), 0u);
}

// Each examining thread has readers of its own; the libraries' shared state takes them side
// by side (the thread sanitizer's build runs this too).
TEST_F(Documents, ReadersRunSideBySideInThreads) {
  // The fixtures are finished before the first thread starts; the threads only read them, each
  // Walk with its own descriptor and reader.
  REQUIRE_TOOL("zip");
  Docx("t.docx");
  Dir.Write("t.pdf", MakePdf({{"threads"}, {"page"}}));
  Sh("mkdir in && echo member > in/m.txt && tar -cJf t.txz -C in m.txt");
  std::vector<std::thread> Threads;
  std::atomic<int> Good{0};
  for (int T = 0; T < 4; ++T) {
    Threads.emplace_back([&] {
      for (int I = 0; I < 5; ++I) {
        const bool Ok = Walk(Dir / "t.docx").Text.starts_with("The split phrase") &&
                        Walk(Dir / "t.pdf").Text == "threads\npage\n" &&
                        Walk(Dir / "t.txz").Members.at("m.txt").Text == "member\n";
        if (Ok) ++Good;
      }
    });
  }
  for (std::thread& T : Threads) T.join();
  // Four threads of five rounds each. The joins above must come first, both for the final count
  // and because the threads hold references to locals.
  EXPECT_EQ(Good, 20);
}

// ---- Row paths ----

TEST(ContainerRowPath, SplitsAtTheSeparator) {
  // Single slashes after the separator belong to the member's path, and only "//" parts the
  // levels: "c/d.zip" stays whole while "e.txt" becomes a second part.
  EXPECT_EQ(DiskPath("/a/b.tar//c/d.txt"), "/a/b.tar");
  EXPECT_EQ(DiskPath("/a/plain.txt"), "/a/plain.txt");
  EXPECT_EQ(MemberParts("/a/b.tar//c/d.zip//e.txt"),
            (std::vector<std::string>{"c/d.zip", "e.txt"}));
  EXPECT_TRUE(MemberParts("/a/plain.txt").empty());
}

TEST_F(ContainerReader, RowTextOpensAMemberByItsPath) {
  REQUIRE_TOOL("zip");
  Sh("mkdir t && echo 'inner text' > t/x.txt && tar -cf t.tar -C t x.txt && zip -q o.zip t.tar");
  TReadFailure F = rfNone;
  std::string Why;
  auto S = OpenRowText(Dir / "o.zip//t.tar//x.txt", AllReaders(), &F, &Why);
  ASSERT_NE(S, nullptr) << Why;
  EXPECT_EQ(ReadAll(*S).Text, "inner text\n");
  // A null result alone is ambiguous, as a file of no wanted kind gives it too; the failure being
  // set tells that the member was looked for and not found.
  EXPECT_EQ(OpenRowText(Dir / "o.zip//t.tar//nothing", AllReaders(), &F, &Why), nullptr);
  EXPECT_NE(F, rfNone);
  EXPECT_EQ(OpenRowText(Dir / "o.zip", AllReaders()), nullptr) << "an archive row: its bytes";
}

// The preview's stop ends the search for a member deep in a compressed archive, whether set
// before or while the data in front of it is read past.
TEST_F(ContainerReader, StopEndsTheSearchForARowsMember) {
  REQUIRE_TOOL("gzip");
  Sh("mkdir t && truncate -s 64M t/zeros.bin && echo deep > t/z.txt && "
     "tar -cf - -C t zeros.bin z.txt | gzip -1 > deep.tgz");
  TReaderOptions O = AllReaders();
  // 64 MiB of zeros compress far beyond 200 times, so the default ratio would end the search as a
  // bomb before z.txt is reached. The output bound of 1 GiB is not in the way.
  O.MaxRatio = std::int64_t{1} << 40;  // zeros are no bomb here
  const std::string Row = Dir / "deep.tgz//z.txt";
  TReadFailure F = rfNone;
  std::string Why;
  std::atomic<bool> Stop{false};
  // A first run without a stop shows that the member can be reached, so the null results below
  // come from the stop. Stop is declared before S, which may look at it for as long as it lives.
  auto S = OpenRowText(Row, O, &F, &Why, &Stop);
  ASSERT_NE(S, nullptr) << Why;
  EXPECT_EQ(ReadAll(*S).Text, "deep\n");
  Stop = true;
  EXPECT_EQ(OpenRowText(Row, O, &F, &Why, &Stop), nullptr);
  EXPECT_EQ(F, rfStopped) << Why;
  Stop = false;
  // Sets the flag while the main thread is still decompressing the 64 MiB in front of z.txt; the
  // test counts on that taking longer than the 5 ms of sleep.
  std::thread Stopper([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    Stop = true;
  });
  EXPECT_EQ(OpenRowText(Row, O, &F, &Why, &Stop), nullptr);
  // Joined before the test ends, since the thread refers to the local Stop and destroying a
  // joinable std::thread ends the program.
  Stopper.join();
  EXPECT_EQ(F, rfStopped) << Why;
}

}  // namespace
}  // namespace mirsek
