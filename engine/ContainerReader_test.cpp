// The readers of compressed files, archives and documents, over fixtures the Debian tools make
// here: each format's members and text, archives inside archives, and bad input (bombs,
// encryption, damage, hostile member names) with a clear outcome.
#include "engine/ContainerReader.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "platform/FileMap.h"
#include "tests/support/TestTempDir.h"

namespace mirsek {
namespace {

bool HaveTool(const std::string& Tool) {
  return std::system(("command -v " + Tool + " >/dev/null 2>&1").c_str()) == 0;
}

#define REQUIRE_TOOL(T) \
  if (!HaveTool(T)) GTEST_SKIP() << T " is not installed"

struct TReadOut {
  std::string Text;
  TReadFailure Failure = rfNone;
};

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

struct TWalk {
  TContainerKind Kind = ckPlainFile;
  std::string Text;  // a compressed file's or a document's
  TReadFailure TextFailure = rfNone;
  std::map<std::string, TReadOut> Members;
  std::vector<std::string> Order;
  TReadFailure Failure = rfNone;
  std::string FailureText;
};

TReaderOptions AllReaders() {
  TReaderOptions O;
  O.Archives = true;
  O.Documents = true;
  return O;
}

TWalk Walk(const std::string& Path, const TReaderOptions& Options = AllReaders()) {
  TWalk W;
  TFd Fd(OpenForRead(Path));
  EXPECT_TRUE(Fd.Valid()) << Path;
  const std::size_t Slash = Path.rfind('/');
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
      W.Members[M.Name] = ReadAll(R->Text());
    }
  } else {
    const TReadOut T = ReadAll(R->Text());
    W.Text = T.Text;
    W.TextFailure = T.Failure;
  }
  W.Failure = R->Failure();
  W.FailureText = R->FailureText();
  return W;
}

class ContainerReader : public ::testing::Test {
 protected:
  // Runs a shell command in the fixture folder; fails the test when it does.
  void Sh(const std::string& Command) {
    const std::string Full = "cd '" + Dir.Path() + "' && { " + Command + " ; } >/dev/null 2>&1";
    ASSERT_EQ(std::system(Full.c_str()), 0) << Command;
  }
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
  for (int I = 0; I < 2000; ++I) Content += "line " + std::to_string(I) + " of the log\n";
  Content += "the needle is here\n";
  for (const TCompressor& C : Cases) {
    SCOPED_TRACE(C.Made);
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
    Sh("rm -rf t && mkdir -p t/dir && echo 'first member' > t/one.txt && "
       "echo 'second member, needle' > t/dir/b.txt && ln -s one.txt t/link");
    Sh(C.Command);
    const TWalk W = Walk(Dir / C.Made);
    EXPECT_EQ(W.Kind, ckArchive);
    EXPECT_EQ(W.Failure, rfNone) << W.FailureText;
    const bool Flat = std::string(C.Made) == "a.ar";  // ar keeps no folders
    const std::string B = Flat ? "b.txt" : "dir/b.txt";
    ASSERT_EQ(W.Members.count("one.txt"), 1u);
    ASSERT_EQ(W.Members.count(B), 1u);
    EXPECT_EQ(W.Members.at("one.txt").Text, "first member\n");
    EXPECT_EQ(W.Members.at(B).Text, "second member, needle\n");
    EXPECT_EQ(W.Members.count("link"), 0u) << "a link is no regular member";
    EXPECT_EQ(W.Members.size(), 2u);
  }
}

TEST_F(ContainerReader, MemberRecordsCarrySizeAndTime) {
  REQUIRE_TOOL("tar");
  Sh("mkdir t && printf 'twelve bytes' > t/m.txt && touch -d '2021-03-04 05:06:07 UTC' t/m.txt "
     "&& tar -cf a.tar -C t m.txt");
  TFd Fd(OpenForRead(Dir / "a.tar"));
  auto R = TContainerReader::Open(Fd, "a.tar", AllReaders());
  ASSERT_NE(R, nullptr);
  TSearchRec M;
  ASSERT_TRUE(R->NextMember(M));
  EXPECT_EQ(M.Name, "m.txt");
  EXPECT_EQ(M.Size, 12);
  EXPECT_EQ(M.FindData.ftLastWriteTime, UnixToFileTime(1614834367, 0));
  EXPECT_NE(M.Time, 0);
  EXPECT_FALSE(R->NextMember(M));
  EXPECT_EQ(R->Failure(), rfNone);
}

TEST_F(ContainerReader, HostileMemberNamesStayNames) {
  REQUIRE_TOOL("tar");
  // Names as a hostile archive writes them: absolute, climbing, doubled slashes.
  Sh("mkdir -p t/x && echo evil > t/x/passwd && "
     "tar -cf a.tar -P --transform='s|^t/x/passwd|../../etc/passwd|' t/x/passwd && "
     "tar -rf a.tar -P --transform='s|^t/x/passwd|/abs//dir/./f|' t/x/passwd && "
     "tar -rf a.tar -P --transform='s|^t/x/passwd|./lead|' t/x/passwd");
  const TWalk W = Walk(Dir / "a.tar");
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
  Sh("mkdir -p in && echo 'deep needle' > in/deep.txt && tar -czf inner.tgz -C in deep.txt && "
     "echo 'log needle' > app.log && gzip app.log && zip -q middle.zip inner.tgz app.log.gz && "
     "tar -cf outer.tar middle.zip");
  const TWalk W = Walk(Dir / "outer.tar");
  EXPECT_EQ(W.Failure, rfNone) << W.FailureText;
  EXPECT_EQ(W.Order, (std::vector<std::string>{"middle.zip", "middle.zip//inner.tgz",
                                               "middle.zip//inner.tgz//deep.txt",
                                               "middle.zip//app.log.gz"}));
  // An archive member has no text of its own; a compressed one its decompressed bytes.
  EXPECT_EQ(W.Members.at("middle.zip").Text, "");
  EXPECT_EQ(W.Members.at("middle.zip//inner.tgz//deep.txt").Text, "deep needle\n");
  EXPECT_EQ(W.Members.at("middle.zip//app.log.gz").Text, "log needle\n");

  // One level less: the innermost archive is a member given as its bytes.
  TReaderOptions Two = AllReaders();
  Two.MaxDepth = 2;
  const TWalk W2 = Walk(Dir / "outer.tar", Two);
  EXPECT_EQ(W2.Order, (std::vector<std::string>{"middle.zip", "middle.zip//inner.tgz",
                                                "middle.zip//app.log.gz"}));
  EXPECT_NE(W2.Members.at("middle.zip//app.log.gz").Text, "log needle\n");
}

TEST_F(ContainerReader, SevenZipInsideTarIsHeldInMemory) {
  REQUIRE_TOOL("7z");
  Sh("echo 'seven needle' > s.txt && 7z a -bd s.7z s.txt && tar -cf o.tar s.7z");
  const TWalk W = Walk(Dir / "o.tar");
  EXPECT_EQ(W.Failure, rfNone) << W.FailureText;
  EXPECT_EQ(W.Members.at("s.7z//s.txt").Text, "seven needle\n");
}

// ---- Bad input ----

TEST_F(ContainerReader, BombsStopAtTheBounds) {
  REQUIRE_TOOL("gzip");
  Sh("yes 'no needle here' | head -c 50000000 | gzip > zeros.gz && "
     "mkdir t && yes 'no needle here' | head -c 50000000 > t/zeros && echo ok > t/after.txt && "
     "tar -czf bomb.tgz -C t zeros after.txt");
  // 50 MB from about 150 KB: past 200 times.
  const TWalk W = Walk(Dir / "zeros.gz");
  EXPECT_EQ(W.Kind, ckCompressed);
  EXPECT_EQ(W.TextFailure, rfBomb);
  EXPECT_LT(W.Text.size(), 50000000u);

  TReaderOptions Small = AllReaders();
  Small.MaxRatio = 0;  // only the output bound
  Small.MaxOutput = 1 << 20;
  const TWalk S = Walk(Dir / "zeros.gz", Small);
  EXPECT_EQ(S.TextFailure, rfBomb);
  EXPECT_LE(S.Text.size(), std::size_t{1} << 20);

  // Inside a compressed tar the rest lies behind the bomb: the archive says so.
  const TWalk T = Walk(Dir / "bomb.tgz");
  ASSERT_EQ(T.Members.count("zeros"), 1u);
  EXPECT_EQ(T.Members.at("zeros").Failure, rfBomb);
  EXPECT_EQ(T.Failure, rfBomb);
}

TEST_F(ContainerReader, EncryptedZipMembersAreUnreadable) {
  REQUIRE_TOOL("zip");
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
  for (const char* Name : {"cut.tar", "cut.tgz"}) {
    SCOPED_TRACE(Name);
    const TWalk W = Walk(Dir / Name);
    ASSERT_GE(W.Order.size(), 1u);
    EXPECT_EQ(W.Order[0], "a.txt");
    EXPECT_EQ(W.Members.at("a.txt").Text, "first\n");
    EXPECT_EQ(W.Members.count("c.txt"), 0u);
    const bool Reported = W.Failure == rfDamaged || W.Members.at("b.bin").Failure == rfDamaged;
    EXPECT_TRUE(Reported) << "the damage is said, not a clean end";
    EXPECT_EQ(W.Failure, rfDamaged) << W.FailureText;
  }
}

TEST_F(ContainerReader, GarbageWithAMagicNumberIsDamagedNotACrash) {
  Dir.Write("bad.gz", std::string("\x1f\x8b\x08\x00garbage that is no deflate stream", 38));
  Dir.Write("bad.zip", std::string("PK\x03\x04", 4) + std::string(100, '\xff'));
  Dir.Write("bad.7z", std::string("7z\xbc\xaf\x27\x1c", 6) + std::string(100, '\x01'));
  for (const char* Name : {"bad.gz", "bad.zip", "bad.7z"}) {
    SCOPED_TRACE(Name);
    const TWalk W = Walk(Dir / Name);
    EXPECT_NE(W.Kind, ckPlainFile);
    EXPECT_TRUE(W.Failure != rfNone || W.TextFailure != rfNone);
  }
}

// ---- Row paths ----

TEST(ContainerRowPath, SplitsAtTheSeparator) {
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
  EXPECT_EQ(OpenRowText(Dir / "o.zip//t.tar//nothing", AllReaders(), &F, &Why), nullptr);
  EXPECT_NE(F, rfNone);
  EXPECT_EQ(OpenRowText(Dir / "o.zip", AllReaders()), nullptr) << "an archive row: its bytes";
}

}  // namespace
}  // namespace mirsek
