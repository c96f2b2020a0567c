#include "platform/FileFind.h"

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>
#include <ctime>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "tests/support/TestTempDir.h"

namespace mirsek {
namespace {

using testing::TTempDir;

// FindFirst already delivers an entry, so the loop stores Rec before it asks for the next. An
// empty map can mean an unreadable folder as well as no match.
std::map<std::string, TSearchRec> ListAll(const std::string& Dir, const std::string& Mask,
                                          std::int32_t AttrSet,
                                          TFileFinder::TDetail Detail = TFileFinder::fdFull) {
  std::map<std::string, TSearchRec> Out;
  TFileFinder F;
  TSearchRec Rec;
  for (bool Ok = F.FindFirst(Dir, Mask, AttrSet, Rec, Detail); Ok; Ok = F.FindNext(Rec)) {
    // The map would silently merge two entries of one name, so a repeat is reported before it is
    // stored.
    EXPECT_EQ(Out.count(Rec.Name), 0u) << Rec.Name;
    Out[Rec.Name] = Rec;
  }
  F.FindClose();
  return Out;
}

std::set<std::string> Names(const std::map<std::string, TSearchRec>& M) {
  std::set<std::string> S;
  for (const auto& [Name, Rec] : M) S.insert(Name);
  return S;
}

// One folder holding one of every kind of entry.
class FileFindTest : public ::testing::Test {
 protected:
  // Twelve entries are made here; with "." and ".." an unfiltered listing holds 14. A new entry
  // changes the expected sets and that count in the tests below.
  void SetUp() override {
    Dir.Write("a.txt", "hello");
    Dir.Write(".hidden", "x");
    Dir.Write("noext", "");
    Dir.Write("ro.txt", "r");
    // The mode is set after the content is written, since a file of mode 0444 could not be opened
    // for writing by an ordinary user.
    chmod((Dir / "ro.txt").c_str(), 0444);
    Dir.Write("name\nwith newline", "n");
    Dir.Write("\xff\xfe.bin", "b");
    Dir.MakeDir("sub");
    Dir.MakeDir(".hdir");
    mkfifo((Dir / "fifo").c_str(), 0644);
    // Link targets are relative, so they resolve from the folder holding the link, wherever the
    // temporary folder lies.
    symlink("a.txt", (Dir / "link_file").c_str());
    symlink("sub", (Dir / "link_dir").c_str());
    symlink("does-not-exist", (Dir / "dangling").c_str());
  }
  TTempDir Dir;
  // UserMayWrite answers true for uid 0 whatever the mode, so under root "ro.txt" carries no
  // faReadOnly.
  const bool Root = geteuid() == 0;
};

// Attr is compared as a whole, so an extra bit fails too. The ".." row therefore needs a parent
// folder the user may write to; otherwise faReadOnly would join it.
TEST_F(FileFindTest, AttributesOfEveryKind) {
  const auto All = ListAll(Dir.Path(), "*.*", faAnyFile);
  const std::int32_t Ro = Root ? 0 : faReadOnly;
  const std::map<std::string, std::int32_t> Expected = {
      {".", faDirectory},
      {"..", faDirectory},
      {"a.txt", faArchive},
      {".hidden", faArchive | faHidden},
      {"noext", faArchive},
      {"ro.txt", faArchive | Ro},
      {"name\nwith newline", faArchive},
      {"\xff\xfe.bin", faArchive},
      {"sub", faDirectory},
      {".hdir", faDirectory | faHidden},
      {"fifo", faSysFile},
      {"link_file", faSymLink | faArchive},
      {"link_dir", faSymLink | faDirectory},
      {"dangling", faSymLink | faSysFile},
  };
  // Equal sizes rule out unexpected entries, and the count check in the loop finds missing ones
  // before at() could throw.
  ASSERT_EQ(All.size(), Expected.size());
  for (const auto& [Name, Attr] : Expected) {
    ASSERT_EQ(All.count(Name), 1u) << Name;
    EXPECT_EQ(All.at(Name).Attr, Attr) << Name;
  }
  EXPECT_EQ(All.at("a.txt").Size, 5);
  EXPECT_EQ(All.at("link_file").Size, 5);  // the target's
  EXPECT_EQ(All.at("noext").Size, 0);
}

// The filter is Attr & Special & ~AttrSet, and any bit left drops the entry. With hidden and
// directory wanted (0x12), "link_dir" (0x410) leaves 0 and stays, while "dangling" (0x404) leaves
// 0x04 and goes. faSymLink is not in Special, so being a link never excludes an entry.
TEST_F(FileFindTest, LeavesOutTheSpecialBitsTheSetLacks) {
  // The folder pass: hidden and directory wanted, so system entries stay out.
  EXPECT_EQ(
      Names(ListAll(Dir.Path(), "*.*", faHidden | faDirectory)),
      (std::set<std::string>{".", "..", "a.txt", ".hidden", "noext", "ro.txt", "name\nwith newline",
                             "\xff\xfe.bin", "sub", ".hdir", "link_file", "link_dir"}));
  // Nothing special wanted: plain files (read-only and archive are no reason to leave out).
  EXPECT_EQ(Names(ListAll(Dir.Path(), "*", 0)),
            (std::set<std::string>{"a.txt", "noext", "ro.txt", "name\nwith newline", "\xff\xfe.bin",
                                   "link_file"}));
  EXPECT_EQ(Names(ListAll(Dir.Path(), "*", faSysFile)),
            (std::set<std::string>{"a.txt", "noext", "ro.txt", "name\nwith newline", "\xff\xfe.bin",
                                   "link_file", "fifo", "dangling"}));
}

TEST_F(FileFindTest, TheMaskSelectsByName) {
  EXPECT_EQ(Names(ListAll(Dir.Path(), "*.TXT", faAnyFile)),
            (std::set<std::string>{"a.txt", "ro.txt"}));
  // Four question marks need four characters: "file" fits, "dir" is one short.
  EXPECT_EQ(Names(ListAll(Dir.Path(), "link_????", faAnyFile)),
            (std::set<std::string>{"link_file"}));
  EXPECT_EQ(Names(ListAll(Dir.Path(), "*with*", faAnyFile)),
            (std::set<std::string>{"name\nwith newline"}));
  EXPECT_TRUE(ListAll(Dir.Path(), "*.zip", faAnyFile).empty());
  TFileFinder F;
  TSearchRec Rec;
  // The folder opens, but FindFirst ends in FindNext, which reads to the end without a name that
  // passes.
  EXPECT_FALSE(F.FindFirst(Dir.Path(), "*.zip", faAnyFile, Rec));
}

TEST_F(FileFindTest, KindOnlyGivesNameAndKind) {
  const auto All = ListAll(Dir.Path(), "*.*", faAnyFile, TFileFinder::fdKindOnly);
  EXPECT_EQ(All.size(), 14u);
  EXPECT_EQ(All.at("a.txt").Attr, faArchive);
  EXPECT_EQ(All.at("ro.txt").Attr, faArchive);  // no mode, so no read-only bit
  EXPECT_EQ(All.at("sub").Attr, faDirectory);
  EXPECT_EQ(All.at(".hdir").Attr, faDirectory | faHidden);
  EXPECT_EQ(All.at("fifo").Attr, faSysFile);
  EXPECT_EQ(All.at("link_dir").Attr, faSymLink);  // a link, never entered: the target is not read
  // A full listing adds faSysFile here. With an AttrSet of 0 a dangling link thus passes at this
  // level but is left out by fdFull.
  EXPECT_EQ(All.at("dangling").Attr, faSymLink);
  EXPECT_EQ(All.at("a.txt").Size, 0);
  EXPECT_EQ(All.at("a.txt").Time, 0);
}

TEST_F(FileFindTest, RecordFieldsDoNotLeakFromOneEntryToTheNext) {
  // A record reused across both detail levels holds only the current entry's values.
  TFileFinder F;
  TSearchRec Rec;
  ASSERT_TRUE(F.FindFirst(Dir.Path(), "a.txt", faAnyFile, Rec));
  EXPECT_EQ(Rec.Size, 5);
  // The finder still has the folder open; FindFirst closes it before starting again.
  ASSERT_TRUE(F.FindFirst(Dir.Path(), "a.txt", faAnyFile, Rec, TFileFinder::fdKindOnly));
  EXPECT_EQ(Rec.Size, 0);
  EXPECT_EQ(Rec.FindData.ftLastWriteTime, 0);
}

// Sets TZ for the whole process and puts the old value back on destruction, so no other thread may
// use the environment or local time meanwhile.
class TimeZone {
 public:
  explicit TimeZone(const char* Zone) {
    // Copied because setenv may invalidate the pointer. An empty optional means TZ was unset,
    // which differs from set but empty.
    if (const char* Old = std::getenv("TZ")) FSaved = Old;
    setenv("TZ", Zone, 1);
    tzset();
  }
  ~TimeZone() {
    if (FSaved)
      setenv("TZ", FSaved->c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }

 private:
  std::optional<std::string> FSaved;
};

TEST_F(FileFindTest, TimesComeFromTheFileSystem) {
  // Must outlive the ListAll call, since local time is worked out while each record is filled.
  TimeZone Tz("Europe/Berlin");
  const std::string P = Dir.Write("dated", "d");
  // 2020-06-01 10:00:05.5 UTC = 12:00:05 in Berlin (summer time); accessed a day earlier.
  const timespec Times[2] = {{1591005605 - 86400, 0}, {1591005605, 500000000}};
  ASSERT_EQ(utimensat(AT_FDCWD, P.c_str(), Times, 0), 0);
  const std::string Old = Dir.Write("old", "o");
  const timespec OldTimes[2] = {{0, 0}, {86400 * 365, 0}};  // 1971: no DOS form
  ASSERT_EQ(utimensat(AT_FDCWD, Old.c_str(), OldTimes, 0), 0);

  const auto All = ListAll(Dir.Path(), "*.*", faAnyFile);
  const TSearchRec& R = All.at("dated");
  EXPECT_EQ(R.FindData.ftLastWriteTime, UnixToFileTime(1591005605, 500000000));
  EXPECT_EQ(R.FindData.ftLastAccessTime, UnixToFileTime(1591005605 - 86400, 0));
  EXPECT_NE(R.FindData.ftCreationTime, 0);  // birth time, or the last write without one
  // DOS packing counts years from 1980 (2020 gives 40) and seconds in steps of two, so 5 seconds
  // become 2.
  const std::int32_t Berlin = (40 << 25) | (6 << 21) | (1 << 16) | (12 << 11) | (0 << 5) | 2;
  EXPECT_EQ(R.Time, Berlin);
  EXPECT_EQ(All.at("old").Time, 0);
  EXPECT_EQ(All.at("old").FindData.ftLastWriteTime, UnixToFileTime(86400 * 365, 0));
}

TEST_F(FileFindTest, SizesAreSixtyFourBit) {
  const std::string P = Dir.Write("big", "");
  // 5 GiB is more than 32 bits hold; a size cut to 32 bits would read 1 GiB. truncate extends the
  // file without writing data.
  ASSERT_EQ(truncate(P.c_str(), 5LL << 30), 0);
  EXPECT_EQ(ListAll(Dir.Path(), "big", faAnyFile).at("big").Size, 5LL << 30);
}

TEST_F(FileFindTest, EntriesThatVanishAreLeftOut) {
  TTempDir D;
  std::set<std::string> Made;
  for (int I = 0; I < 50; ++I) Made.insert(D.Write("f" + std::to_string(I), ""));
  TFileFinder F;
  TSearchRec Rec;
  // One read takes up to 32 KiB, enough for all these short names, so the later entries are
  // already buffered when their files are removed. FindNext then drops each one because statx
  // reports ENOENT.
  ASSERT_TRUE(F.FindFirst(D.Path(), "f*", faAnyFile, Rec));
  const std::string First = Rec.Name;
  // The directory stream has read its entries ahead; none of the removed ones may come.
  for (const auto& P : Made)
    if (P != D / First) unlink(P.c_str());
  while (F.FindNext(Rec)) ADD_FAILURE() << "vanished entry listed: " << Rec.Name;
}

TEST_F(FileFindTest, FoldersThatCannotBeRead) {
  TFileFinder F;
  TSearchRec Rec;
  EXPECT_FALSE(F.FindFirst(Dir / "missing/", "*.*", faAnyFile, Rec));
  EXPECT_FALSE(F.FindFirst(Dir / "a.txt/", "*.*", faAnyFile, Rec));
  EXPECT_FALSE(F.FindFirst("", "*.*", faAnyFile, Rec));
  // A failed FindFirst leaves the enumeration ended, so FindNext returns before it touches the
  // buffer, which was never allocated here.
  EXPECT_FALSE(F.FindNext(Rec));
  const std::string Locked = Dir.MakeDir("locked");
  Dir.Write("locked/inside", "");
  chmod(Dir.Path().c_str(), 0755);  // nobody may look in, but not into "locked"
  chmod(Locked.c_str(), 0);
  EXPECT_TRUE(testing::RunUnprivileged([&] {
    TFileFinder G;
    TSearchRec R;
    return !G.FindFirst(Locked + "/", "*.*", faAnyFile, R);
  }));
  // Readable but not searchable: the names come, nothing else can be learned about them.
  chmod(Locked.c_str(), 0444);
  // Reading a folder needs only its read bit, but statx on an entry needs search permission. The
  // error is then not ENOENT, so the entry is kept as faSysFile, and faAnyFile lets it through.
  EXPECT_TRUE(testing::RunUnprivileged([&] {
    const auto All = ListAll(Locked + "/", "*.*", faAnyFile);
    return All.count("inside") == 1 && All.at("inside").Attr == faSysFile;
  }));
}

TEST_F(FileFindTest, GetFileRecForOnePath) {
  TSearchRec Rec;
  ASSERT_TRUE(GetFileRec(Dir / "a.txt", Rec));
  EXPECT_EQ(Rec.Name, "a.txt");
  EXPECT_EQ(Rec.Attr, faArchive);
  EXPECT_EQ(Rec.Size, 5);
  ASSERT_TRUE(GetFileRec(Dir / "link_dir", Rec));
  EXPECT_EQ(Rec.Attr, faSymLink | faDirectory);
  // The trailing slash is stripped before the name is taken; otherwise the name would be empty and
  // the hidden bit lost.
  ASSERT_TRUE(GetFileRec(Dir / ".hdir/", Rec));
  EXPECT_EQ(Rec.Name, ".hdir");
  EXPECT_EQ(Rec.Attr, faDirectory | faHidden);
  ASSERT_TRUE(GetFileRec(Dir / "dangling", Rec));
  EXPECT_EQ(Rec.Attr, faSymLink | faSysFile);
  EXPECT_FALSE(GetFileRec(Dir / "missing", Rec));
  EXPECT_FALSE(GetFileRec("", Rec));
}

TEST(MatchesMask, ThePlatformRule) {
  const struct {
    const char* Name;
    const char* Mask;
    bool Match;
  } Cases[] = {
      {"abc", "*.*", true},
      {"abc.def", "*.*", true},
      {".", "*.*", true},
      {"abc", "*", true},
      {"", "*", true},
      {"abc", "a?c", true},
      {"abc", "a?", false},
      {"ab", "a??", false},
      {"x", "?", true},
      {"", "?", false},
      {"ABC.txt", "*.TXT", true},
      {"abc.txt", "*.TxT", true},
      {"abc.txt.bak", "*.txt", false},
      {"a.b.c", "*.c", true},
      {"abc", "*b*", true},
      {"abc", "*d*", false},
      {"abc", "", false},
      {"", "", true},
      {"abc", "abc*", true},
      {"abc", "abc**", true},
      {"abc", "***", true},
      {"mississippi", "m*iss*ppi", true},
      {"mississippi", "m*iss*ppx", false},
      {"report.txt", "rep*.t?t", true},
      {"\xc3\xa9t\xc3\xa9.txt", "?*.txt", true},
      // "?" is one character, also one of several bytes; a star cannot split one in two.
      {"\xc3\xa9.txt", "?.txt", true},
      {"\xe2\x82\xac", "?", true},
      {"\xe2\x82\xac", "??", false},
      {"\xe2\x82\xac", "*??", false},
      {"\xe2\x82\xac.x", "*?.x", true},
      {"a\xf0\x9f\x99\x82.b", "a?.b", true},
      {"\xc3\xa9", "\xc3\x89", false},  // only ASCII letters fold
      {"[ab]", "[ab]", true},
      {"a", "[ab]", false},
      {"x*y", "x*y", true},
      // A star and a plain tail: only the name's end counts, in any case.
      {".c", "*.c", true},
      {"c", "*.c", false},
      {"MAIN.C", "*.c", true},
      {"main.cc", "*.c", false},
      {"\xc3\xa9.c", "*.c", true},
      {"", "*a", false},
  };
  for (const auto& C : Cases)
    EXPECT_EQ(MatchesMask(C.Name, C.Mask), C.Match) << '"' << C.Name << "\" ~ \"" << C.Mask << '"';
}

TEST(MatchesMask, ManyStarsOnALongNameStayCheap) {
  // Backtracking over every star would take ages here; the last-star rule is quadratic at most.
  const std::string Name(20000, 'a');
  // The earlier stars take nothing; the last one grows byte by byte until the name ends with "b"
  // still unmatched.
  EXPECT_FALSE(MatchesMask(Name, "*a*a*a*a*a*a*a*a*a*a*a*a*b"));
  EXPECT_TRUE(MatchesMask(Name + "b", "*a*a*a*a*a*a*a*a*a*a*a*a*b"));
}

}  // namespace
}  // namespace mirsek

// ---- Whether a file would open, from its mode bits or from the kernel ----

namespace mirsek {
namespace {

constexpr const char* ProbeVariable = "MIRSEK_READ_PROBE";
// The user the probe runs as when the tests run as root, and a further group of theirs.
constexpr uid_t ProbeUid = 4321;
constexpr gid_t ProbeGid = 4321;
constexpr gid_t ProbeGroup = 1234;

// Every regular file of Dir: the mode's answer may only ever say yes where the kernel does,
// and the search's answer is always the kernel's. Returns how often the mode answered.
int ProbeEveryFile(const std::string& Dir) {
  const int DirFd = open(Dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  EXPECT_GE(DirFd, 0) << Dir;
  if (DirFd < 0) return 0;
  int ByMode = 0;
  for (const auto& E : std::filesystem::directory_iterator(Dir)) {
    if (!E.is_regular_file()) continue;
    const std::string Name = E.path().filename().string();
    const bool Kernel = faccessat(DirFd, Name.c_str(), R_OK, AT_EACCESS | AT_SYMLINK_NOFOLLOW) == 0;
    const bool Mode = ModeShowsReadableAt(DirFd, Name.c_str());
    TSearchRec Rec;
    const bool Search = GetReadableRegularFileRecAt(DirFd, Name.c_str(), Rec);
    EXPECT_TRUE(!Mode || Kernel) << Name << " as uid " << geteuid();
    EXPECT_EQ(Search, Kernel) << Name << " as uid " << geteuid();
    if (Search) {
      EXPECT_EQ(Rec.Size, static_cast<std::int64_t>(E.file_size())) << Name;
    }
    ByMode += Mode ? 1 : 0;
  }
  close(DirFd);
  return ByMode;
}

// A POSIX ACL as the kernel stores it in system.posix_acl_access: version 2, then entries of
// a tag, the permission bits and an id.
std::string AclXattr(std::initializer_list<std::array<std::uint32_t, 3>> Entries) {
  std::string S;
  const auto Put = [&S](std::uint32_t V, int Bytes) {
    for (int I = 0; I < Bytes; ++I) S.push_back(static_cast<char>((V >> (8 * I)) & 0xFF));
  };
  Put(2, 4);
  for (const auto& E : Entries) {
    Put(E[0], 2);
    Put(E[1], 2);
    Put(E[2], 4);
  }
  return S;
}

// The probe of a folder the test below made, run by the test binary itself as the user the
// test chose: the identity, rights and caches are those of a process that is that user.
TEST(ReadAccess, ProbeOfTheFolderNamed) {
  const char* Dir = std::getenv(ProbeVariable);
  if (Dir == nullptr) GTEST_SKIP() << "run by ReadAccess.ModeBitsAnswerAsTheKernelDoes";
  ProbeEveryFile(Dir);
}

// A process that forks and becomes another user is judged as that user, even when the
// parent had asked before: the answer and the read-only bit are the new user's.
TEST(ReadAccess, AChildThatChangesItsUserIsJudgedAsThatUser) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to change the user";
  TTempDir Dir;
  chmod(Dir.Path().c_str(), 0755);
  const std::string P = Dir.Write("closed", "data");
  ASSERT_EQ(chmod(P.c_str(), 0444), 0);
  const int DirFd = open(Dir.Path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(DirFd, 0);
  TSearchRec Rec;
  ASSERT_TRUE(GetReadableRegularFileRecAt(DirFd, "closed", Rec));  // root reads it
  EXPECT_EQ(Rec.Attr & faReadOnly, 0);                             // and may write it
  ASSERT_EQ(chmod(P.c_str(), 0), 0);
  EXPECT_TRUE(testing::RunUnprivileged([&] {
    TSearchRec R;
    return !GetReadableRegularFileRecAt(DirFd, "closed", R) && errno == EACCES;
  }));
  ASSERT_EQ(chmod(P.c_str(), 0444), 0);
  EXPECT_TRUE(testing::RunUnprivileged([&] {
    TSearchRec R;
    return GetReadableRegularFileRecAt(DirFd, "closed", R) && (R.Attr & faReadOnly) != 0;
  }));
  close(DirFd);
}

// Owners, groups, modes and ACLs: the mode bits decide only where they give the kernel's
// answer, for the user the tests run as and, under root, for an unprivileged user with a
// further group.
TEST(ReadAccess, ModeBitsAnswerAsTheKernelDoes) {
  TTempDir Dir;
  chmod(Dir.Path().c_str(), 0755);
  const bool Root = geteuid() == 0;
  const uid_t Me = geteuid();
  const gid_t MyGroup = getegid();
  struct TOwner {
    const char* Name;
    uid_t Uid;
    gid_t Gid;
  };
  std::vector<TOwner> Owners = {{"mine", Me, MyGroup}};
  if (Root) {
    Owners.push_back({"probe", ProbeUid, ProbeGid});
    Owners.push_back({"probe-other-group", ProbeUid, 7777});
    Owners.push_back({"group", 7777, ProbeGroup});
    Owners.push_back({"primary-group", 7777, ProbeGid});
    Owners.push_back({"other", 7777, 7777});
  }
  const mode_t Modes[] = {0000, 0400, 0040, 0004, 0440, 0404, 0044, 0600, 0200, 0444, 0640};
  enum : std::uint32_t { UserObj = 1, User = 2, GroupObj = 4, Group = 8, Mask = 16, Other = 32 };
  const uid_t Named = Root ? ProbeUid : Me;
  const gid_t NamedGroup = Root ? ProbeGroup : MyGroup;
  const std::pair<const char*, std::string> Acls[] = {
      // the owner named again with nothing: the owner's bits still decide for the owner
      {"owner-named-none",
       AclXattr({{UserObj, 4, 0}, {User, 0, Me}, {GroupObj, 0, 0}, {Mask, 4, 0}, {Other, 0, 0}})},
      {"named-user-reads",
       AclXattr({{UserObj, 0, 0}, {User, 4, Named}, {GroupObj, 0, 0}, {Mask, 4, 0}, {Other, 0, 0}})},
      {"named-user-denied",
       AclXattr({{UserObj, 4, 0}, {User, 0, Named}, {GroupObj, 4, 0}, {Mask, 4, 0}, {Other, 4, 0}})},
      {"named-group-reads", AclXattr({{UserObj, 0, 0},
                                      {GroupObj, 0, 0},
                                      {Group, 4, NamedGroup},
                                      {Mask, 4, 0},
                                      {Other, 0, 0}})},
      {"mask-hides", AclXattr({{UserObj, 6, 0},
                               {User, 4, Named},
                               {GroupObj, 4, 0},
                               {Group, 4, NamedGroup},
                               {Mask, 0, 0},
                               {Other, 0, 0}})},
  };
  int Made = 0;
  for (const TOwner& O : Owners) {
    for (const mode_t M : Modes) {
      char Name[64];
      std::snprintf(Name, sizeof Name, "%s-%04o", O.Name, static_cast<unsigned>(M));
      const std::string P = Dir.Write(Name, "data");
      ASSERT_EQ(chown(P.c_str(), O.Uid, O.Gid), 0) << P;
      ASSERT_EQ(chmod(P.c_str(), M), 0) << P;
      ++Made;
    }
    for (const auto& [AclName, Acl] : Acls) {
      const std::string P = Dir.Write(std::string(O.Name) + "-acl-" + AclName, "data");
      ASSERT_EQ(chown(P.c_str(), O.Uid, O.Gid), 0) << P;
      if (setxattr(P.c_str(), "system.posix_acl_access", Acl.data(), Acl.size(), 0) != 0) {
        // A file system without ACLs: the mode cases stand alone.
        EXPECT_TRUE(errno == EOPNOTSUPP || errno == ENOTSUP) << P << ": " << std::strerror(errno);
        unlink(P.c_str());
      }
    }
  }
  ASSERT_GT(Made, 0);

  // As this process runs. A process that may read everything, or the owner of a readable
  // file, is answered by the mode bits wherever the file system checks by them alone.
  const int ByMode = ProbeEveryFile(Dir.Path());
  struct statfs Fs {};
  ASSERT_EQ(statfs(Dir.Path().c_str(), &Fs), 0);
  const auto Type = static_cast<unsigned long>(Fs.f_type);
  const bool Generic = Type == EXT4_SUPER_MAGIC || Type == XFS_SUPER_MAGIC ||
                       Type == BTRFS_SUPER_MAGIC || Type == TMPFS_MAGIC;
  if (Generic && access("/sys/fs/selinux", F_OK) != 0 && access("/sys/fs/smackfs", F_OK) != 0) {
    EXPECT_GT(ByMode, 0);
  }
  if (!Root) return;

  // As an unprivileged user of its own, with a further group: the test binary itself, run
  // afresh under that identity, probes the folder.
  std::vector<std::string> Env;
  for (char** E = environ; *E != nullptr; ++E) Env.emplace_back(*E);
  Env.push_back(std::string(ProbeVariable) + "=" + Dir.Path());
  std::vector<char*> Envp;
  for (std::string& E : Env) Envp.push_back(E.data());
  Envp.push_back(nullptr);
  std::string Filter = "--gtest_filter=ReadAccess.ProbeOfTheFolderNamed";
  std::string Self = "/proc/self/exe";
  char* Argv[] = {Self.data(), Filter.data(), nullptr};
  const pid_t Pid = fork();
  if (Pid == 0) {
    const gid_t Groups[] = {ProbeGroup};
    if (setgroups(1, Groups) != 0 || setgid(ProbeGid) != 0 || setuid(ProbeUid) != 0) _exit(3);
    execve(Self.c_str(), Argv, Envp.data());
    _exit(4);
  }
  ASSERT_GT(Pid, 0);
  int Status = 0;
  ASSERT_EQ(waitpid(Pid, &Status, 0), Pid);
  ASSERT_TRUE(WIFEXITED(Status));
  EXPECT_EQ(WEXITSTATUS(Status), 0) << "the probe as uid " << ProbeUid << " failed";
}

}  // namespace
}  // namespace mirsek
