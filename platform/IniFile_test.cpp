/*
 * Checks lookup and editing on strings in memory, then the file functions in a temporary folder,
 * and last the choice of profile location. The in-memory tests run tables of cases that give the
 * text before and the expected text after. The file tests use a fixture that makes a new folder
 * per test and clears the save fault afterwards. Two tests change environment variables of the
 * whole process and put the earlier values back at their end.
 */
#include "platform/IniFile.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>

#include "tests/support/TestTempDir.h"

namespace mirsek {
namespace {

using testing::RunUnprivileged;

using TOpt = std::optional<std::string>;

using testing::ReadFile;
using testing::WriteFile;

// A fresh folder per test, removed afterwards.
class TIniFileTest : public ::testing::Test {
 protected:
  // mkdtemp overwrites the X characters in place, so the template has to be a writable array. FDir
  // gets a trailing "/" so tests can append names directly.
  void SetUp() override {
    char Templ[] = "/tmp/mirsek-ini-XXXXXX";
    ASSERT_NE(::mkdtemp(Templ), nullptr);
    FDir = Templ;
    FDir += "/";
  }
  void TearDown() override {
    // The fault is shared by the whole process, so it is cleared here in case a test stopped early
    // while one was set.
    SetIniSaveFaultForTesting(sfNone);
    // Tests leave behind a 0555 folder, whose entries an ordinary user can't delete, so owner
    // permissions are restored before the removal.
    std::string Cmd = "chmod -R u+rwx '" + FDir + "' && rm -rf '" + FDir + "'";
    ASSERT_EQ(std::system(Cmd.c_str()), 0);
  }
  // Names in the folder, hidden ones included ("." and ".." left out).
  std::vector<std::string> Entries(const std::string& Dir) const {
    std::vector<std::string> Names;
    // A folder that can't be opened gives an empty list. The order is whatever readdir yields,
    // which doesn't matter to the callers, as they expect a single name.
    if (DIR* D = ::opendir(Dir.c_str())) {
      while (dirent* E = ::readdir(D)) {
        std::string N = E->d_name;
        if (N != "." && N != "..") Names.push_back(N);
      }
      ::closedir(D);
    }
    return Names;
  }
  std::string FDir;
};

TEST(IniFileRead, FindsTheProfileValue) {
  struct TCase {
    const char* Name;
    std::string Content;
    std::string Section, Key;
    // nullopt expects the key to be absent, which differs from "", a key present with nothing
    // after its "=".
    TOpt Value;
  };
  // The NUL case passes its length, 10, because a string built from the bare literal would end at
  // the NUL inside the value.
  const TCase Cases[] = {
      {"plain", "[formMain]\nMainLeft=10\n", "formMain", "MainLeft", "10"},
      {"names ignore case", "[FORMMAIN]\nmainleft=10\n", "formMain", "MainLeft", "10"},
      {"blanks trimmed", "  [ formMain ]  \n  MainLeft  =  10  \n", "formMain", "MainLeft", "10"},
      {"tabs trimmed", "[formMain]\n\tMainLeft\t=\t10\t\n", "formMain", "MainLeft", "10"},
      {"quotes kept", "[s]\nWordList=\"my word\"\n", "s", "WordList", "\"my word\""},
      {"inner blanks kept", "[s]\nk= a  b \n", "s", "k", "a  b"},
      {"empty value", "[s]\nk=\n", "s", "k", ""},
      {"missing key", "[s]\nother=1\n", "s", "k", std::nullopt},
      {"missing section", "[t]\nk=1\n", "s", "k", std::nullopt},
      {"no section at all", "k=1\n", "s", "k", std::nullopt},
      {"lines before the first section", "k=0\njunk\n[s]\nk=1\n", "s", "k", "1"},
      {"first key wins", "[s]\nk=1\nK=2\n", "s", "k", "1"},
      {"first section wins", "[s]\nk=1\n[S]\nk=2\n", "s", "k", "1"},
      {"only the first section is searched", "[s]\na=1\n[s]\nk=2\n", "s", "k", std::nullopt},
      {"key in another section", "[t]\nk=1\n[s]\nj=2\n", "s", "k", std::nullopt},
      {"CR LF", "[s]\r\nk=1\r\nj=2\r\n", "s", "j", "2"},
      {"no final line end", "[s]\nk=1", "s", "k", "1"},
      {"value holds =", "[s]\nk=a=b\n", "s", "k", "a=b"},
      {"garbage lines ignored", "[s]\n\x01\x02garbage\n;k=0\nk=1\n", "s", "k", "1"},
      {"byte-order mark", "\xEF\xBB\xBF[s]\nk=1\n", "s", "k", "1"},
      {"section without ]", "[s\nk=1\n", "s", "k", "1"},
      {"text after ]", "[s] ; note\nk=1\n", "s", "k", "1"},
      {"NUL bytes are bytes", std::string("[s]\nk=a\0b\n", 10), "s", "k", std::string("a\0b", 3)},
      {"line without = is no key", "[s]\nk\nk=1\n", "s", "k", "1"},
  };
  // The case name is printed on failure, since the loop reports the same source line for each
  // case.
  for (const TCase& C : Cases) {
    EXPECT_EQ(TIniFile(C.Content).Find(C.Section, C.Key), C.Value) << C.Name;
  }
}

TEST(IniFileRead, CutsAtTheLimitAndDefaults) {
  const std::string Long(3000, 'x');
  TIniFile Ini("[s]\nk=" + Long + "\n");
  // 2047 is IniMaxValueLength, the default limit; the 3000 characters are cut to it without an
  // error.
  EXPECT_EQ(Ini.ReadString("s", "k", "d"), std::string(2047, 'x'));
  EXPECT_EQ(Ini.ReadString("s", "k", "d", 5), "xxxxx");
  EXPECT_EQ(Ini.ReadString("s", "none", "dflt"), "dflt");
}

TEST(IniFileRead, HugeLinesAndFiles) {
  // A 100,000-character line, then ten megabytes of lines, then the key.
  std::string Content = "[s]\nlong=" + std::string(100000, 'a') + "\n";
  // Each filler line is 101 bytes: 7 for "filler=", 93 letters and the line end.
  const std::string Filler = "filler=" + std::string(93, 'f') + "\n";
  while (Content.size() < 10 * 1024 * 1024) Content += Filler;
  Content += "k=found\n";
  TIniFile Ini(Content);
  EXPECT_EQ(Ini.ReadString("s", "k", ""), "found");
  EXPECT_EQ(Ini.ReadString("s", "long", "").size(), 2047u);
  ASSERT_TRUE(Ini.WriteString("s", "k", "new"));
  // The last 6 bytes of Content are "found\n". What comes before them, up to and including "k=",
  // must be unchanged after the write.
  EXPECT_EQ(Ini.Content().substr(0, Content.size() - 6), Content.substr(0, Content.size() - 6));
  EXPECT_EQ(Ini.ReadString("s", "k", ""), "new");
}

TEST(IniFileWrite, KeepsEveryOtherLine) {
  struct TCase {
    const char* Name;
    std::string Before;
    std::string Section, Key, Value;
    std::string After;
  };
  // Between them the cases reach the three ways WriteString ends in success: the line replaced, a
  // line added to the section, and a new section appended.
  const TCase Cases[] = {
      {"replace", "[s]\nk=1\nj=2\n", "s", "k", "9", "[s]\nk=9\nj=2\n"},
      {"replace the first only", "[s]\n K = 1 \nk=2\n", "s", "k", "9", "[s]\nk=9\nk=2\n"},
      {"other lines byte for byte", "junk\x01\n[t]\nk=0\n[s]\r\n;c\r\nk=1\r\n  odd line \r\n", "s",
       "k", "9", "junk\x01\n[t]\nk=0\n[s]\r\n;c\r\nk=9\r\n  odd line \r\n"},
      {"add at the end of the section", "[s]\na=1\n\n[t]\nb=2\n", "s", "k", "9",
       "[s]\na=1\nk=9\n\n[t]\nb=2\n"},
      {"add to a section without keys", "[s]\n[t]\n", "s", "k", "9", "[s]\nk=9\n[t]\n"},
      {"add a section at the end", "[t]\nb=2\n", "s", "k", "9", "[t]\nb=2\n[s]\nk=9\n"},
      {"empty file", "", "s", "k", "9", "[s]\nk=9\n"},
      {"no final line end", "[s]\na=1", "s", "k", "9", "[s]\na=1\nk=9\n"},
      {"no final line end, new section", "[t]", "s", "k", "9", "[t]\n[s]\nk=9\n"},
      {"CR LF file gets CR LF lines", "[t]\r\nb=2\r\n", "s", "k", "9",
       "[t]\r\nb=2\r\n[s]\r\nk=9\r\n"},
      {"first of duplicate sections", "[s]\na=1\n[s]\nk=2\n", "s", "k", "9",
       "[s]\na=1\nk=9\n[s]\nk=2\n"},
      {"empty value", "[s]\nk=1\n", "s", "k", "", "[s]\nk=\n"},
      {"quotes as given", "", "s", "k", "\"a b\"", "[s]\nk=\"a b\"\n"},
  };
  for (const TCase& C : Cases) {
    TIniFile Ini(C.Before);
    ASSERT_TRUE(Ini.WriteString(C.Section, C.Key, C.Value)) << C.Name;
    EXPECT_EQ(Ini.Content(), C.After) << C.Name;
    // Reads the value back from the edited text, so writer and reader must agree on which line
    // holds the key.
    EXPECT_EQ(Ini.Find(C.Section, C.Key), C.Value) << C.Name;
  }
}

TEST(IniFileWrite, RefusesWhatOneLineCannotHold) {
  struct TCase {
    std::string Section, Key, Value;
  };
  // The strings with a NUL pass their length explicitly; otherwise the NUL would be lost and the
  // input would be an ordinary valid name or value.
  const TCase Cases[] = {
      {"s", "", "v"},
      {"s", "a=b", "v"},
      {"s", "[k", "v"},
      {"s]", "k", "v"},
      {"s", " k", "v"},
      {"s", "k", "a\nb"},
      {"s", "k", "a\rb"},
      {"s\n", "k", "v"},
      {"s", std::string("k\0", 2), "v"},
      {"s", "k", std::string("a\0", 2)},
  };
  for (const TCase& C : Cases) {
    // The starting text already has "s" and "k", so a refused write that still changed something
    // would show up in the content check.
    TIniFile Ini("[s]\nk=1\n");
    EXPECT_FALSE(Ini.WriteString(C.Section, C.Key, C.Value)) << C.Key << "|" << C.Value;
    EXPECT_EQ(Ini.Content(), "[s]\nk=1\n");
  }
}

TEST_F(TIniFileTest, ReadsFilesAndSurvivesOddOnes) {
  const std::string Path = FDir + "a.ini";
  EXPECT_EQ(IniReadString(Path, "s", "k", "dflt"), "dflt");  // missing
  WriteFile(Path, "[s]\r\nk=1\r\n");
  EXPECT_EQ(IniReadString(Path, "S", "K", "dflt"), "1");
  // A folder can be opened for reading, so it is the regular-file check that turns it away.
  EXPECT_EQ(IniReadString(FDir, "s", "k", "dflt"), "dflt");  // a folder
  const std::string Fifo = FDir + "fifo";
  ASSERT_EQ(::mkfifo(Fifo.c_str(), 0600), 0);
  // Nobody has the FIFO open for writing, so an ordinary blocking open would hang the test here.
  EXPECT_EQ(IniReadString(Fifo, "s", "k", "dflt"), "dflt");  // never blocks on a FIFO
  // This device never reaches end of file; reading must be refused before the loop starts, or it
  // would not finish.
  EXPECT_EQ(IniReadString("/dev/zero", "s", "k", "dflt"), "dflt");
}

TEST_F(TIniFileTest, WritesThroughATemporaryFileAndKeepsTheMode) {
  const std::string Path = FDir + "a.ini";
  // The file doesn't exist yet, so this covers creation: an empty start, a new section and the
  // default mode.
  ASSERT_TRUE(IniWriteString(Path, "formMain", "k", "1"));
  EXPECT_EQ(ReadFile(Path), "[formMain]\nk=1\n");
  struct stat St {};
  ASSERT_EQ(::stat(Path.c_str(), &St), 0);
  // umask can only be read by setting it, so it is set to 0 and put back at once. The expected
  // mode follows from the user's own umask instead of a fixed 0644.
  const mode_t Umask = ::umask(0);
  ::umask(Umask);
  EXPECT_EQ(St.st_mode & 0777, 0666 & ~Umask);

  // 0604 is an unusual mode, so finding it after the save shows it was carried over from the old
  // file and not derived from the umask.
  ASSERT_EQ(::chmod(Path.c_str(), 0604), 0);
  const std::vector<TIniEntry> Batch = {{"a", "x"}, {"k", "2"}, {"b", "y"}};
  EXPECT_EQ(IniWriteStrings(Path, "formMain", Batch), 3u);
  // "k" is replaced where it stands, "a" goes after it as the section's last line, and "b" goes
  // after "a". The file order therefore differs from the batch order.
  EXPECT_EQ(ReadFile(Path), "[formMain]\nk=2\na=x\nb=y\n");
  ASSERT_EQ(::stat(Path.c_str(), &St), 0);
  EXPECT_EQ(St.st_mode & 07777, 0604u);
  EXPECT_EQ(Entries(FDir), std::vector<std::string>{"a.ini"});  // no temporary left
}

TEST_F(TIniFileTest, FollowsASymbolicLink) {
  const std::string Target = FDir + "real.ini";
  const std::string Link = FDir + "link.ini";
  WriteFile(Target, "[s]\nk=1\n");
  // The link text is relative, so it has to be resolved against the link's folder, not the current
  // one.
  ASSERT_EQ(::symlink("real.ini", Link.c_str()), 0);
  ASSERT_TRUE(IniWriteString(Link, "s", "k", "2"));
  struct stat St {};
  ASSERT_EQ(::lstat(Link.c_str(), &St), 0);
  // Had the save renamed onto the link's name, a regular file would stand here and the target
  // would still hold 1.
  EXPECT_TRUE(S_ISLNK(St.st_mode));
  EXPECT_EQ(ReadFile(Target), "[s]\nk=2\n");
}

TEST_F(TIniFileTest, BatchStopsAtTheFirstEntryItCannotWrite) {
  const std::string Path = FDir + "a.ini";
  const std::vector<TIniEntry> Batch = {{"a", "1"}, {"b", "bad\nvalue"}, {"c", "3"}};
  // "a" is written, "b" is refused for its line end, and "c" is never tried even though it is
  // valid.
  EXPECT_EQ(IniWriteStrings(Path, "s", Batch), 1u);
  EXPECT_EQ(ReadFile(Path), "[s]\na=1\n");
  // A refused first entry gives a count of 0 and no save at all.
  EXPECT_EQ(IniWriteStrings(Path, "s", {{"", "x"}}), 0u);
  EXPECT_EQ(ReadFile(Path), "[s]\na=1\n");
}

TEST_F(TIniFileTest, FailedWritesLeaveTheOriginalIntact) {
  const std::string Path = FDir + "a.ini";
  // CR LF ends and a line that is no key make a partial rewrite visible in the byte comparison.
  const std::string Original = "[s]\r\nk=1\r\nkeep me\r\n";
  WriteFile(Path, Original);

  for (TIniSaveFault Fault : {sfHalfWritten, sfBeforeRename}) {
    SetIniSaveFaultForTesting(Fault);
    // The long value makes the half-written content about 50,000 bytes, far more than the
    // original, so a leak into the original could not go unnoticed.
    EXPECT_FALSE(IniWriteString(Path, "s", "k", std::string(100000, 'z'))) << int(Fault);
    EXPECT_EQ(ReadFile(Path), Original);
    // The fault strikes after the temporary file exists, so this also checks that it was removed.
    EXPECT_EQ(Entries(FDir), std::vector<std::string>{"a.ini"});
  }
  SetIniSaveFaultForTesting(sfNone);

  // A folder that does not exist, a parent that is a regular file, a folder as the file.
  EXPECT_FALSE(IniWriteString(FDir + "none/a.ini", "s", "k", "1"));
  // Here the read already fails, with an error other than ENOENT, so no save is attempted.
  EXPECT_FALSE(IniWriteString(Path + "/a.ini", "s", "k", "1"));
  EXPECT_FALSE(IniWriteString(FDir, "s", "k", "1"));
  // The file is missing, so an empty start is accepted, and it is creating the temporary file in
  // that folder that has to fail.
  EXPECT_FALSE(IniWriteString("/proc/self/mirsek.ini", "s", "k", "1"));
  EXPECT_EQ(ReadFile(Path), Original);
}

TEST_F(TIniFileTest, NeverReplacesAFileItCannotRead) {
  const std::string Path = FDir + "a.ini";
  WriteFile(Path, "[s]\nk=1\n");
  // 0200 allows writing but not reading. The old lines can't be loaded, and replacing the file
  // would lose them.
  ASSERT_EQ(::chmod(Path.c_str(), 0200), 0);
  // With the folder open to everyone, a temporary file and a rename would succeed, so the refusal
  // can only come from the failed read.
  ASSERT_EQ(::chmod(FDir.c_str(), 0777), 0);
  // Permission bits do not stop root, so the result depends on the user the check runs as.
  EXPECT_TRUE(RunUnprivileged([&] { return !IniWriteString(Path, "s", "k", "2"); }));
  ASSERT_EQ(::chmod(Path.c_str(), 0600), 0);
  EXPECT_EQ(ReadFile(Path), "[s]\nk=1\n");
}

TEST_F(TIniFileTest, ChoosesThePerUserCopyWhenTheFolderIsNotWritable) {
  const std::string Config = FDir + "config";
  const char* OldXdg = std::getenv("XDG_CONFIG_HOME");
  // Copied because setenv may invalidate the pointer from getenv. Afterwards OldXdg is only
  // compared with null.
  const std::string SavedXdg = OldXdg ? OldXdg : "";
  ::setenv("XDG_CONFIG_HOME", Config.c_str(), 1);
  EXPECT_EQ(UserConfigFolder(), Config + "/mirsek/");

  // Writable folder: its own file.
  TProfileLocation Own = ChooseProfileLocation(FDir, "m.ini");
  EXPECT_EQ(Own.ReadPath, FDir + "m.ini");
  EXPECT_EQ(Own.WritePath, FDir + "m.ini");

  // A folder nobody may write: read there until the per-user copy exists, write the copy.
  const std::string User = Config + "/mirsek/m.ini";
  // No per-user copy exists yet, so the two paths differ: the folder's file is read and the copy
  // is the one to write.
  TProfileLocation Loc = ChooseProfileLocation("/proc/self/", "m.ini");
  EXPECT_EQ(Loc.ReadPath, "/proc/self/m.ini");
  EXPECT_EQ(Loc.WritePath, User);

  // The copy starts from the folder's file, so an administrator's lines stay seen.
  const std::string Admin = FDir + "admin.ini";
  WriteFile(Admin, "[formMain]\nMaxListItems=5\nWordList=a\n");
  // Neither the config folder nor its mirsek subfolder exists, so this write has to create both
  // before it saves. MaxListItems reaches the copy only through the seed.
  EXPECT_EQ(IniWriteStrings(TProfileLocation{Admin, User}, "formMain", {{"WordList", "b"}}), 1u);
  EXPECT_EQ(ReadFile(User), "[formMain]\nMaxListItems=5\nWordList=b\n");
  EXPECT_EQ(ReadFile(Admin), "[formMain]\nMaxListItems=5\nWordList=a\n");

  // 0555 leaves the folder readable and searchable but not writable, which sends writes to the
  // per-user copy.
  ASSERT_EQ(::mkdir((FDir + "ro").c_str(), 0555), 0);
  WriteFile(FDir + "ro/m.ini", "[formMain]\nk=admin\n");
  // The new config folder "nobody" is created below FDir, so that must be writable for the other
  // user.
  ASSERT_EQ(::chmod(FDir.c_str(), 0777), 0);
  ASSERT_EQ(::chmod(Config.c_str(), 0777), 0);
  ::setenv("XDG_CONFIG_HOME", (FDir + "nobody").c_str(), 1);
  EXPECT_TRUE(RunUnprivileged([&] {
    TProfileLocation L = ChooseProfileLocation(FDir + "ro/", "m.ini");
    if (L.ReadPath != FDir + "ro/m.ini" || L.WritePath != FDir + "nobody/mirsek/m.ini") {
      return false;
    }
    if (IniWriteStrings(L, "formMain", {{"j", "user"}}) != 1) return false;
    L = ChooseProfileLocation(FDir + "ro/", "m.ini");  // the copy now exists: read it
    // "admin" came along from the folder's file when the copy was started, and "user" is the entry
    // just written; finding both shows the seed and the write landed in one file.
    return L.ReadPath == L.WritePath && IniReadString(L.ReadPath, "formMain", "k", "") == "admin" &&
           IniReadString(L.ReadPath, "formMain", "j", "") == "user";
  }));
  EXPECT_EQ(ReadFile(FDir + "ro/m.ini"), "[formMain]\nk=admin\n");

  // The pointer tells an unset variable from an empty one, so a variable that was unset ends up
  // unset again.
  if (OldXdg) {
    ::setenv("XDG_CONFIG_HOME", SavedXdg.c_str(), 1);
  } else {
    ::unsetenv("XDG_CONFIG_HOME");
  }
}

TEST(IniFileLocation, UserFolderFallsBackToHome) {
  // Both variables are saved before either changes, as the fallback depends on the two together.
  const char* OldXdg = std::getenv("XDG_CONFIG_HOME");
  const char* OldHome = std::getenv("HOME");
  const std::string SavedXdg = OldXdg ? OldXdg : "", SavedHome = OldHome ? OldHome : "";
  ::setenv("HOME", "/home/someone", 1);
  ::setenv("XDG_CONFIG_HOME", "relative/ignored", 1);
  // A relative XDG_CONFIG_HOME is passed over, giving the same result as when it is unset.
  EXPECT_EQ(UserConfigFolder(), "/home/someone/.config/mirsek/");
  ::unsetenv("XDG_CONFIG_HOME");
  EXPECT_EQ(UserConfigFolder(), "/home/someone/.config/mirsek/");
  ::setenv("XDG_CONFIG_HOME", "/x/", 1);
  // The trailing "/" is stripped before "/mirsek/" is added, so the path has no doubled slash.
  EXPECT_EQ(UserConfigFolder(), "/x/mirsek/");
  if (OldXdg)
    ::setenv("XDG_CONFIG_HOME", SavedXdg.c_str(), 1);
  else
    ::unsetenv("XDG_CONFIG_HOME");
  // HOME is put back as well, since later tests in the same process would otherwise see the
  // made-up folder.
  if (OldHome)
    ::setenv("HOME", SavedHome.c_str(), 1);
  else
    ::unsetenv("HOME");
}

}  // namespace
}  // namespace mirsek
