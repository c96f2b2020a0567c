// The search inside compressed files, archives and documents: which files and members are
// rows, with what names, folders, counts and failures, on fixtures made by Debian's tools.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/uFindThread.h"
#include "tests/support/ArchiveTree.h"
#include "tests/support/TestTempDir.h"

namespace mirsek {
namespace {

using testing::TTempDir;

// The tree of tests/support/archive_tree.sh, made once for all the tests here.
const std::string& ArchiveTree() {
  static TTempDir Dir;
  static const bool Made = testing::MakeArchiveTree(Dir.Path(), true);
  if (!Made) ADD_FAILURE() << "the archive tree could not be made";
  return Dir.Path();
}

// What one search handed over.
class TOutcome : public TResultList, public TSearchWindow {
 public:
  void AddResultRow(const TResultRow& Row) override {
    Rows.push_back(Row.SubItems[0] + Row.Caption);
    Details.push_back(Row);
  }
  void UpdateStatus(const TVoSearchThread& S) override {
    Scanned = S.ScannedCount;
    Found = S.FoundCount;
    FoundKB = S.FoundKB;
    Last = S.StatusText;
    ++Statuses;
  }
  void StartAnimation(const TVoSearchThread&) override {}
  void SearchDone(const TVoSearchThread& S) override {
    Error = S.ErrorMessage;
    Unsearched = S.UnsearchedCount;
  }
  void ReadFailed(const TVoSearchThread&, const std::string& Path, bool Denied,
                  const std::string& Reason) override {
    Failures.push_back(Path + (Denied ? " denied: " : ": ") + Reason);
  }

  // The rows below Root, with Root cut off, sorted.
  std::vector<std::string> Below(const std::string& Root) const {
    std::vector<std::string> Out;
    for (const std::string& R : Rows)
      if (R.rfind(Root, 0) == 0) Out.push_back(R.substr(Root.size()));
    std::sort(Out.begin(), Out.end());
    return Out;
  }
  // The failure whose path is Path, or empty.
  std::string FailureOf(const std::string& Path) const {
    for (const std::string& F : Failures)
      if (F.rfind(Path + ":", 0) == 0) return F.substr(Path.size() + 2);
    return {};
  }

  std::vector<std::string> Rows;
  std::vector<TResultRow> Details;
  std::vector<std::string> Failures;
  std::int64_t Scanned = 0, Found = 0, FoundKB = 0, Unsearched = 0;
  int Statuses = 0;
  std::string Last, Error;
};

struct TQuery {
  std::string Folder;
  std::string Mask = "*.*";
  std::string Words;
  TMatchMode Mode = mmAny;
  bool Archives = true;
  bool Documents = false;
  int Threads = 1;
  TVoFileConditions* Conditions = nullptr;
  std::string AlsoMasks;
};

TQuery In(const std::string& Folder) {
  TQuery Q;
  Q.Folder = Folder;
  return Q;
}

TOutcome Find(const TQuery& Q) {
  TOutcome O;
  TVoSearchThread S;
  S.Folder = Q.Folder;
  S.Mask = Q.Mask;
  S.SearchWords = Q.Words;
  S.MatchMode = Q.Mode;
  S.Recursive = true;
  S.ListView = &O;
  S.Window = &O;
  S.Threads = Q.Threads;
  S.Conditions = Q.Conditions;
  S.Extras.AlsoMasks = Q.AlsoMasks;
  S.Extras.Readers.Archives = Q.Archives;
  S.Extras.Readers.Documents = Q.Documents;
  S.Resume();
  S.WaitFor();
  EXPECT_EQ(O.Error, "");
  return O;
}

using TNames = std::vector<std::string>;

TNames Sorted(TNames N) {
  std::sort(N.begin(), N.end());
  return N;
}

// The members of the project tree that hold the word, in each archive of src/.
TNames ProjectHits(const std::vector<std::string>& Archives) {
  TNames Out;
  for (const std::string& A : Archives)
    for (const char* M : {"proj/README", "proj/src/util.c", "proj/doc/big.txt"})
      Out.push_back("src/" + A + "//" + M);
  return Out;
}

const std::vector<std::string> ProjectArchives = {
    "proj.tar", "proj.tar.gz", "proj.tar.xz", "proj.tar.zst", "proj.zip", "proj.7z", "proj.cpio"};

TEST(ArchiveSearch, FindsTheWordInCompressedFilesMembersAndNestedArchives) {
  const std::string Root = ArchiveTree();
  for (int Threads : {1, 4}) {
    SCOPED_TRACE(Threads);
    TQuery Q = In(Root);
    Q.Words = "needle";
    Q.Threads = Threads;
    const TOutcome O = Find(Q);
    TNames Want = ProjectHits(ProjectArchives);
    for (const char* N : {"plain/notes.txt", "logs/app.log", "logs/app.log.1.gz",
                          "logs/app.log.3.xz", "logs/app.log.4.zst", "logs/app.log.5.lz4",
                          "logs/app.log.6.Z", "logs/rotated", "src/libproj.a//util.c",
                          "nest/outer.zip//inner.tar.gz//inner/deep/x.txt",
                          "nest/level3.tar//l2.zip//l3.tar.gz//bottom.txt",
                          // past the depth followed an archive is a member as its bytes
                          "nest/level4.zip//l2b.tar.gz//l3b.zip//l4.tar",
                          // the bad ones: what can be read of them
                          "bad/truncated.tar//t1.txt", "bad/truncated.tar//t2.txt"})
      Want.push_back(N);
    // The hostile names have a test of their own.
    TNames Got = O.Below(Root);
    std::erase_if(Got, [](const std::string& R) { return R.rfind("bad/evil.tar//", 0) == 0; });
    EXPECT_EQ(Got, Sorted(Want));
    // Four archives deep is past the depth followed: its members are none.
    for (const std::string& R : O.Rows) EXPECT_EQ(R.find("abyss"), R.npos) << R;
  }
}

TEST(ArchiveSearch, AMemberRowNamesTheMemberInAFolderAfterItsArchive) {
  const std::string Root = ArchiveTree();
  TQuery Q = In(Root + "nest");
  Q.Words = "needle";
  Q.Mask = "*.txt";
  const TOutcome O = Find(Q);
  ASSERT_EQ(O.Details.size(), 2u);
  std::set<std::string> Folders, Captions;
  for (const TResultRow& R : O.Details) {
    Folders.insert(R.SubItems[0]);
    Captions.insert(R.Caption);
  }
  EXPECT_EQ(Folders, (std::set<std::string>{Root + "nest/outer.zip//inner.tar.gz//inner/deep/",
                                            Root + "nest/level3.tar//l2.zip//l3.tar.gz//"}));
  EXPECT_EQ(Captions, (std::set<std::string>{"x.txt", "bottom.txt"}));
}

// A member is examined as a file: its own name against the masks, the archive's name is no
// condition; the archive itself is a row only when it is one as a file, without words.
TEST(ArchiveSearch, MembersAreMatchedByTheirOwnNames) {
  const std::string Root = ArchiveTree();
  struct TCase {
    const char* Mask;
    const char* Words;
    const char* AlsoMasks;
    TNames Want;
  };
  TNames CFiles;
  for (const std::string& A : ProjectArchives)
    for (const char* M : {"proj/src/main.c", "proj/src/util.c"})
      CFiles.push_back("src/" + A + "//" + M);
  CFiles.push_back("src/libproj.a//main.c");
  CFiles.push_back("src/libproj.a//util.c");
  TNames Util;
  for (const std::string& F : CFiles)
    if (F.find("util.c") != F.npos) Util.push_back(F);
  const TCase Cases[] = {
      {"*.c", "", "", CFiles},
      {"*.c", "needle", "", Util},
      {"x.none", "needle", "util.*", Util},
      // An archive's own name: a row without words, none with them.
      {"proj.z*", "", "", {"src/proj.zip"}},
      {"proj.z*", "needle", "", {}},
      {"outer.zip", "", "", {"nest/outer.zip"}},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(std::string(C.Mask) + " " + C.Words + " " + C.AlsoMasks);
    TQuery Q = In(Root + "src");
    if (std::string(C.Mask) == "outer.zip") Q.Folder = Root + "nest";
    Q.Mask = C.Mask;
    Q.Words = C.Words;
    Q.AlsoMasks = C.AlsoMasks;
    EXPECT_EQ(Find(Q).Below(Root), Sorted(C.Want));
  }
}

// A compressed file matches the mask by its name, by its name without the compression's
// suffix, or that without a rotation number as well: *.log finds app.log.3.gz.
TEST(ArchiveSearch, ACompressedFileMatchesTheMaskWithoutItsSuffix) {
  const std::string Root = ArchiveTree();
  struct TCase {
    const char* Mask;
    const char* Words;
    TNames Want;
  };
  const TCase Cases[] = {
      {"*.log", "needle",
       {"logs/app.log", "logs/app.log.1.gz", "logs/app.log.3.xz", "logs/app.log.4.zst",
        "logs/app.log.5.lz4", "logs/app.log.6.Z"}},
      {"*.log", "",
       {"logs/app.log", "logs/app.log.1.gz", "logs/app.log.2.bz2", "logs/app.log.3.xz",
        "logs/app.log.4.zst", "logs/app.log.5.lz4", "logs/app.log.6.Z"}},
      {"*.log.3", "", {"logs/app.log.3.xz"}},
      {"*.gz", "needle", {"logs/app.log.1.gz"}},
      // Known by content: a gzip stream named without a suffix.
      {"rot*", "needle", {"logs/rotated"}},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(std::string(C.Mask) + " " + C.Words);
    TQuery Q = In(Root + "logs");
    Q.Mask = C.Mask;
    Q.Words = C.Words;
    const TOutcome O = Find(Q);
    EXPECT_EQ(O.Below(Root), Sorted(C.Want));
    // The row is the file itself: its name, its folder, its size on disk.
    for (const TResultRow& R : O.Details) {
      EXPECT_EQ(R.SubItems[0], Root + "logs/");
      EXPECT_EQ(R.SubItems[1],
                std::to_string(std::filesystem::file_size(Root + "logs/" + R.Caption)));
    }
  }
  // A plain file is matched by its own name only.
  TQuery Q = In(Root + "logs");
  Q.Mask = "app";
  EXPECT_EQ(Find(Q).Rows, TNames{});
}

// Every member that passes the masks is one entry examined; the megabytes found are the
// members' own sizes; the conditions judge a member's own size and date.
TEST(ArchiveSearch, MembersAreCountedAndJudgedByTheirOwnRecords) {
  const std::string Root = ArchiveTree();
  TTempDir Dir;
  std::filesystem::copy_file(Root + "src/proj.zip", Dir / "proj.zip");
  {
    TQuery Q = In(Dir.Path());
    const TOutcome O = Find(Q);
    EXPECT_EQ(O.Below(Dir.Path()),
              Sorted({"proj.zip", "proj.zip//proj/README", "proj.zip//proj/src/main.c",
                      "proj.zip//proj/src/util.c", "proj.zip//proj/doc/big.txt",
                      "proj.zip//proj/doc/small.txt"}));
    // ".", "..", the zip and its five files (its folders are no members).
    EXPECT_EQ(O.Scanned, 8);
    EXPECT_EQ(O.Found, 6);
    const auto Zip = static_cast<std::int64_t>(std::filesystem::file_size(Dir / "proj.zip"));
    EXPECT_EQ(O.FoundKB, Zip / 1024 + 3019 / 1024);
    for (const TResultRow& R : O.Details) {
      if (R.Caption == "big.txt") {
        EXPECT_EQ(R.SubItems[1], "3019");
      }
    }
  }
  {
    // Only big.txt is above 1 KB; the zip itself is no member of itself.
    TVoFileConditions Big;
    auto M = std::make_unique<TVoIntegermatcher>();
    M->Kind = ckSizeKB;
    M->Operation = coGreater;
    M->Value = 1;
    Big.Add(std::move(M));
    Big.Combination = 1;
    TQuery Q = In(Root + "src");
    Q.Conditions = &Big;
    Q.Words = "needle";
    TNames Want;
    for (const std::string& A : ProjectArchives) Want.push_back("src/" + A + "//proj/doc/big.txt");
    EXPECT_EQ(Find(Q).Below(Root), Sorted(Want));
  }
  {
    // The members were last written in 2001, the archives now: a member's own date counts.
    TVoFileConditions Old;
    auto M = std::make_unique<TVoDateTimeMatcher>();
    M->Kind = ckModified;
    M->Operation = coSmaller;
    M->Value = EncodeDate(2002, 1, 1);
    Old.Add(std::move(M));
    Old.Combination = 1;
    TQuery Q = In(Dir.Path());
    Q.Conditions = &Old;
    const TOutcome O = Find(Q);
    EXPECT_EQ(O.Below(Dir.Path()),
              Sorted({"proj.zip//proj/README", "proj.zip//proj/src/main.c",
                      "proj.zip//proj/src/util.c", "proj.zip//proj/doc/big.txt",
                      "proj.zip//proj/doc/small.txt"}));
    for (const TResultRow& R : O.Details) EXPECT_EQ(R.SubItems[2].find("2001"), 0u) << R.SubItems[2];
  }
}

// A bomb, an encrypted member and the damage of a truncated tar are named with the reason,
// not as denied, and make the search incomplete; what could be read is still found.
TEST(ArchiveSearch, BadArchivesAreReportedAndTheRestIsSearched) {
  const std::string Root = ArchiveTree();
  for (int Threads : {1, 3}) {
    SCOPED_TRACE(Threads);
    TQuery Q = In(Root + "bad");
    Q.Words = "haystack needle";
    Q.Threads = Threads;
    const TOutcome O = Find(Q);
    const std::string B = Root + "bad/";
    TNames Got = O.Below(B);
    EXPECT_EQ(std::erase_if(Got, [](const std::string& R) { return R.rfind("evil.tar//", 0) == 0; }),
              4u);
    EXPECT_EQ(Got, Sorted({"secret.zip//clear.txt", "truncated.tar//t1.txt",
                           "truncated.tar//t2.txt"}));
    EXPECT_NE(O.FailureOf(B + "bomb.gz").find("200 times"), std::string::npos)
        << ::testing::PrintToString(O.Failures);
    EXPECT_NE(O.FailureOf(B + "bomb.zip//zeros.bin").find("200 times"), std::string::npos)
        << ::testing::PrintToString(O.Failures);
    EXPECT_NE(O.FailureOf(B + "secret.zip//secret.txt").find("encrypted"), std::string::npos)
        << ::testing::PrintToString(O.Failures);
    EXPECT_NE(O.FailureOf(B + "truncated.tar"), "") << ::testing::PrintToString(O.Failures);
    for (const std::string& F : O.Failures) EXPECT_EQ(F.find(" denied: "), F.npos) << F;
    EXPECT_EQ(O.Unsearched, static_cast<std::int64_t>(O.Failures.size()));
    EXPECT_EQ(O.Last, "Incomplete: " + std::to_string(O.Failures.size()) +
                          " files could not be searched");
  }
}

// The first "//" of a row's path ends the file on disk: member names are names ("../../x" or
// "/abs" in a tar lead nowhere), and a start folder typed with "//" is searched as the one it
// names.
TEST(ArchiveSearch, ARowPathHoldsDoubleSlashesOnlyBetweenLevels) {
  const std::string Root = ArchiveTree();
  TQuery Q = In(Root + "/bad//");
  Q.Mask = "*";
  const TOutcome O = Find(Q);
  ASSERT_FALSE(O.Rows.empty());
  for (const std::string& R : O.Rows) {
    ASSERT_EQ(R.rfind(Root + "bad/", 0), 0u) << R;
    const std::size_t Sep = R.find("//");
    const std::string_view Disk = std::string_view(R).substr(0, Sep);
    EXPECT_TRUE(std::filesystem::is_regular_file(std::string(Disk))) << R;
    if (Sep != R.npos) {
      EXPECT_EQ(R.find("//", Sep + 2), R.npos) << R;
      EXPECT_NE(R[Sep + 2], '/') << R;
    }
  }
  for (const char* Name : {"passwd", "path.txt", "twice.txt", "x.txt"})
    EXPECT_EQ(std::count_if(O.Details.begin(), O.Details.end(),
                            [Name](const TResultRow& R) { return R.Caption == Name; }),
              1)
        << Name;
}

// With the options off, a file is its bytes: no member is a row, a compressed file holds no
// words, and the names are the masks' alone.
TEST(ArchiveSearch, WithTheOptionsOffFilesAreTheirBytes) {
  const std::string Root = ArchiveTree();
  TQuery Q = In(Root);
  Q.Words = "needle";
  Q.Archives = false;
  const TOutcome O = Find(Q);
  // The files that hold the word as bytes (an uncompressed tar, a short text that the
  // compressor kept as it was).
  TNames Bytes;
  for (const auto& E : std::filesystem::recursive_directory_iterator(Root)) {
    if (!E.is_regular_file()) continue;
    std::string Text = testing::ReadFile(E.path().string());
    std::transform(Text.begin(), Text.end(), Text.begin(),
                   [](unsigned char C) { return static_cast<char>(std::tolower(C)); });
    if (Text.find("needle") != Text.npos) Bytes.push_back(E.path().string().substr(Root.size()));
  }
  EXPECT_EQ(O.Below(Root), Sorted(Bytes));
  for (const std::string& R : O.Rows) EXPECT_EQ(R.find("//"), R.npos) << R;
  EXPECT_TRUE(O.Failures.empty()) << ::testing::PrintToString(O.Failures);
  Q.Words.clear();
  Q.Mask = "*.log";
  EXPECT_EQ(Find(Q).Below(Root), TNames{"logs/app.log"});
}

// A PDF of one page whose text is Lines, each shown by its own text operator.
std::string Pdf(const std::vector<std::string>& Lines) {
  std::string Body = "BT /F1 12 Tf 72 720 Td";
  for (const std::string& L : Lines) Body += " (" + L + ") Tj 0 -14 Td";
  Body += " ET";
  const std::vector<std::string> Objects = {
      "<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R /Resources << "
      "/Font << /F1 5 0 R >> >> >>",
      "<< /Length " + std::to_string(Body.size()) + " >>\nstream\n" + Body + "\nendstream",
      "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"};
  std::string Out = "%PDF-1.4\n";
  std::vector<std::size_t> Offsets;
  for (std::size_t I = 0; I < Objects.size(); ++I) {
    Offsets.push_back(Out.size());
    Out += std::to_string(I + 1) + " 0 obj\n" + Objects[I] + "\nendobj\n";
  }
  const std::size_t Xref = Out.size();
  Out += "xref\n0 " + std::to_string(Objects.size() + 1) + "\n0000000000 65535 f \n";
  for (const std::size_t O : Offsets) {
    const std::string N = std::to_string(O);
    Out += std::string(10 - N.size(), '0') + N + " 00000 n \n";
  }
  Out += "trailer\n<< /Size " + std::to_string(Objects.size() + 1) +
         " /Root 1 0 R >>\nstartxref\n" + std::to_string(Xref) + "\n%%EOF\n";
  return Out;
}

// A document's text is searched and its row is the document: PDF, OpenDocument and Office
// files, a phrase split over the writing program's runs included; markup is no text. With
// the option off a document is its bytes; inside an archive it is a member like any.
TEST(ArchiveSearch, DocumentsAreSearchedByTheirText) {
  TTempDir Dir;
  Dir.Write("report.pdf", Pdf({"a needle in a", "haystack"}));
  Dir.Write("plain.pdf", Pdf({"only hay"}));
  // Office: the phrase "needle haystack" in two runs, a style named needle.
  Dir.MakeDir("docx");
  Dir.MakeDir("docx/word");
  Dir.Write("docx/[Content_Types].xml",
            "<?xml version=\"1.0\"?><Types xmlns=\"http://schemas.openxmlformats.org/package/"
            "2006/content-types\"/>");
  const std::string W = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
  Dir.Write("docx/word/document.xml",
            "<?xml version=\"1.0\"?><w:document xmlns:w=\"" + W +
                "\"><w:body><w:p><w:r><w:t>a nee</w:t></w:r><w:r><w:t>dle hay</w:t></w:r>"
                "<w:r><w:t>stack</w:t></w:r></w:p></w:body></w:document>");
  Dir.Write("docx/word/styles.xml", "<?xml version=\"1.0\"?><w:styles xmlns:w=\"" + W +
                                         "\"><w:style w:styleId=\"pinecone\"/></w:styles>");
  Dir.MakeDir("odt");
  Dir.Write("odt/mimetype", "application/vnd.oasis.opendocument.text");
  Dir.Write("odt/content.xml",
            "<?xml version=\"1.0\"?><office:document-content "
            "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
            "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\"><office:body>"
            "<office:text><text:p>needle <text:span>hay</text:span>stack</text:p></office:text>"
            "</office:body></office:document-content>");
  const std::string Pack = "cd '" + Dir.Path() +
                           "' && (cd docx && zip -qX -D ../letter.docx '[Content_Types].xml' "
                           "word/document.xml word/styles.xml) && (cd odt && zip -qX0 "
                           "../notes.odt mimetype && zip -qX ../notes.odt content.xml) && "
                           "rm -r docx odt && mkdir in && cp letter.docx report.pdf in/ && "
                           "zip -qrX docs.zip in && rm -r in";
  ASSERT_EQ(std::system(Pack.c_str()), 0);
  struct TCase {
    const char* Words;
    TMatchMode Mode;
    bool Archives, Documents;
    TNames Want;
  };
  const TCase Cases[] = {
      {"needle", mmAny, false, true, {"letter.docx", "notes.odt", "report.pdf"}},
      {"needle haystack", mmExact, false, true, {"letter.docx", "notes.odt"}},
      {"pinecone", mmAny, false, true, {}},
      // Off: the bytes, where the words are deflated or split by markup.
      {"needle haystack", mmExact, false, false, {}},
      // Both: a document in an archive is a member, searched by its text.
      {"needle", mmAny, true, true,
       {"docs.zip//in/letter.docx", "docs.zip//in/report.pdf", "letter.docx", "notes.odt",
        "report.pdf"}},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(std::string(C.Words) + (C.Archives ? " archives" : "") +
                 (C.Documents ? " documents" : ""));
    TQuery Q = In(Dir.Path());
    Q.Words = C.Words;
    Q.Mode = C.Mode;
    Q.Archives = C.Archives;
    Q.Documents = C.Documents;
    TOutcome O = Find(Q);
    EXPECT_EQ(O.Below(Dir.Path()), Sorted(C.Want));
    EXPECT_TRUE(O.Failures.empty()) << ::testing::PrintToString(O.Failures);
  }
}

// Stop ends the search inside a member far too long to read to its end, on one thread and
// on several; Pause holds every thread there.
TEST(ArchiveSearch, StopAndPauseReachInsideAHugeMember) {
  TTempDir Dir;
  // 64 GiB of zeros in zstd frames of 1 GiB each, one after the other: one stream.
  const std::string Frame = Dir / "frame.zst";
  ASSERT_EQ(std::system(("head -c 1G /dev/zero | zstd -q -1 >'" + Frame + "'").c_str()), 0);
  const std::string One = testing::ReadFile(Frame);
  std::string All;
  for (int K = 0; K < 64; ++K) All += One;
  Dir.Write("huge.zst", All);
  std::filesystem::remove(Frame);
  for (int Threads : {1, 4}) {
    SCOPED_TRACE(Threads);
    TOutcome O;
    TVoSearchThread S;
    S.Folder = Dir.Path();
    S.Mask = "*.*";
    S.SearchWords = "needle";
    S.ListView = &O;
    S.Window = &O;
    S.Threads = Threads;
    S.Extras.Readers.Archives = true;
    // No bomb limit: the member is read until Stop.
    S.Extras.Readers.MaxRatio = std::int64_t{1} << 40;
    S.Extras.Readers.MaxOutput = std::int64_t{1} << 40;
    S.Resume();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // Held: the process uses next to no processor time while paused.
    S.Suspend();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const auto Cpu = [] {
      rusage U{};
      getrusage(RUSAGE_SELF, &U);
      return U.ru_utime.tv_sec * 1000000L + U.ru_utime.tv_usec + U.ru_stime.tv_sec * 1000000L +
             U.ru_stime.tv_usec;
    };
    const long Before = Cpu();
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_LT(Cpu() - Before, 150000L) << "a thread went on decompressing while paused";
    EXPECT_FALSE(S.Finished());
    S.Resume();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const auto Asked = std::chrono::steady_clock::now();
    S.Terminate();
    S.WaitFor();
    // 64 GiB take minutes to decompress; Stop takes effect at the next block.
    EXPECT_LT(std::chrono::steady_clock::now() - Asked, std::chrono::seconds(5));
    EXPECT_TRUE(O.Rows.empty());
    EXPECT_TRUE(O.Failures.empty()) << ::testing::PrintToString(O.Failures);
  }
}

}  // namespace
}  // namespace mirsek
