/*
 * Checks loading and saving of the settings against real files. Most cases put chosen bytes in
 * FFile or values in MainSettings, run LoadSettingsFile or SaveSettingsFile, then compare the
 * struct or the raw file text. MainSettings is global, so a test that loads after a save resets it
 * first when old values could hide a failed load. The last cases cover the program's own folder
 * and the history list, which need no settings file.
 */
#include "app/uSettings.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>

#include "app/SettingsFixture_test.h"
#include "platform/PathText.h"
#include "platform/SysUtils.h"
#include "tests/support/TestTempDir.h"

namespace mirsek {
namespace {

using testing::ReadFile;
using testing::WriteFile;

// The names come in readdir's order, which is unspecified, so compare the result directly only
// when at most one entry is expected. A folder that can't be opened gives an empty list, like an
// empty folder.
std::vector<std::string> Names(const std::string& Dir) {
  std::vector<std::string> Result;
  if (DIR* D = ::opendir(Dir.c_str())) {
    while (dirent* E = ::readdir(D)) {
      std::string N = E->d_name;
      if (N != "." && N != "..") Result.push_back(N);
    }
    ::closedir(D);
  }
  return Result;
}

using testing::RunUnprivileged;

using TSettingsTest = TSettingsFolderTest;

// The defaults stand both in TMainSettings and in LoadSettingsFile. These literals are checked
// after a load, so they pin the second set.
void ExpectDefaults(const TMainSettings& S) {
  EXPECT_EQ(S.MainWindowState, 0);
  EXPECT_EQ(S.MainLeft, 200);
  EXPECT_EQ(S.MainTop, 119);
  EXPECT_EQ(S.MainWidth, 596);
  EXPECT_EQ(S.MainHeight, 529);
  EXPECT_EQ(S.MaxListItems, 20);
  EXPECT_EQ(S.MaskList, "");
  EXPECT_EQ(S.WordList, "");
  EXPECT_EQ(S.ColumnSizes, "");
}

TEST_F(TSettingsTest, UnusableFilesGiveTheDefaults) {
  struct TCase {
    const char* Name;
    std::string Content;
  };
  std::string Garbage;
  // 7919 is odd, so the bytes run through all 256 values, zero and line breaks included, 16 times
  // over, and are the same on every run.
  for (int I = 0; I < 4096; ++I) Garbage += static_cast<char>((I * 7919) % 256);
  const TCase Cases[] = {
      {"empty", ""},
      {"binary garbage", Garbage},
      {"keys without a section", "MainLeft=1\nMaskList=x\n"},
      {"another section", "[other]\nMainLeft=1\n"},
      {"unreadable integers",
       "[formMain]\nMainWindowState=two\nMainLeft=1.5\nMainTop= \n"
       "MainWidth=0x\nMainHeight=0xZZ\nMaxListItems=99999999999\n"},
  };
  for (const TCase& C : Cases) {
    WriteFile(FFile, C.Content);
    // A value other than the default shows that the load assigns the field rather than leaving it
    // alone.
    MainSettings.MainLeft = 1;
    LoadSettingsFile();
    SCOPED_TRACE(C.Name);
    ExpectDefaults(MainSettings);
  }
  ::unlink(FFile.c_str());
  // With the file gone, a load must not raise and must give the same defaults as an empty file.
  LoadSettingsFile();
  ExpectDefaults(MainSettings);
}

TEST_F(TSettingsTest, IntegersKeepTheLowBitsOfTheirField) {
  struct TCase {
    std::string Value;
    std::int16_t Left;  // as MainLeft
    std::uint8_t Max;   // as MaxListItems
  };
  // 70000 - 65536 = 4464 for the 16-bit field, and 70000 - 273 * 256 = 112 for the 8-bit one. Rows
  // with 200 and 20 are texts the parser refuses, so both fields get their defaults: 0x100000000
  // needs 33 bits, and "-" is no hexadecimal digit. -2147483648 is valid, but its low bits are all
  // zero.
  const TCase Cases[] = {
      {"70000", 4464, 112},
      {"40000", -25536, 64},
      {"256", 256, 0},
      {"300", 300, 44},
      {"-1", -1, 255},
      {"0x10", 16, 16},
      {"0XfF", 255, 255},
      {"0xFFFFFFFF", -1, 255},
      {"0x100000000", 200, 20},
      {"0x-5", 200, 20},
      {"$1F", 31, 31},
      {"x1F", 31, 31},
      {"+7", 7, 7},
      {"  8", 8, 8},
      {"-2147483648", 0, 0},
      {"2147483648", 200, 20},
      {"12abc", 200, 20},
      {"0x00000000000001", 1, 1},
  };
  for (const TCase& C : Cases) {
    // One text goes to both keys, so each row checks both widths.
    WriteFile(FFile, "[formMain]\nMainLeft=" + C.Value + "\nMaxListItems=" + C.Value + "\n");
    LoadSettingsFile();
    EXPECT_EQ(MainSettings.MainLeft, C.Left) << C.Value;
    EXPECT_EQ(MainSettings.MaxListItems, C.Max) << C.Value;
  }
}

TEST_F(TSettingsTest, ReadsWhatTheFileHolds) {
  // Section and key names match in any letter case, spaces around a key and its value are dropped,
  // and the "\r" of each line end must not reach the values.
  WriteFile(FFile,
            "; written by hand\r\n[other]\r\nMainLeft=1\r\n[FORMMAIN]\r\n mainwindowstate = 2 \r\n"
            "MainLeft=-5\r\nMainLeft=6\r\nMaskList=*.txt,\"my docs\"\r\n"
            "WordList=\"my word\"\r\nColumnSizes=100,abc\r\n[formMain]\r\nMainTop=7\r\n");
  LoadSettingsFile();
  EXPECT_EQ(MainSettings.MainWindowState, 2);
  EXPECT_EQ(MainSettings.MainLeft, -5);  // the first key wins
  EXPECT_EQ(MainSettings.MainTop, 119);  // a second section is not looked at
  EXPECT_EQ(MainSettings.MaskList, "*.txt,\"my docs\"");
  EXPECT_EQ(MainSettings.WordList, "\"my word\"");  // quotes as written
  EXPECT_EQ(MainSettings.ColumnSizes, "100,abc");
}

TEST_F(TSettingsTest, LongValuesAndHugeFiles) {
  std::string Content = "[formMain]\nMaskList=" + std::string(3000, 'm') + "\n";
  // An overlong line of a key nobody reads, then lines without "=" up to 10 MiB, put WordList and
  // MainLeft far into the file. They are found only if the load reads to the end.
  Content += "junk=" + std::string(100000, 'j') + "\n";
  while (Content.size() < 10 * 1024 * 1024) Content += std::string(99, 'g') + "\n";
  Content += "WordList=" + std::string(100000, 'w') + "\nMainLeft=3\n";
  WriteFile(FFile, Content);
  LoadSettingsFile();
  // A value read is cut to 2047 characters: 3000 and 100000 both end up at that length.
  EXPECT_EQ(MainSettings.MaskList, std::string(2047, 'm'));
  EXPECT_EQ(MainSettings.WordList, std::string(2047, 'w'));
  EXPECT_EQ(MainSettings.MainLeft, 3);

  SaveSettingsFile();
  const std::string After = ReadFile(FFile);
  // The cut applies to values read, not to lines carried over: a save must copy this line whole.
  EXPECT_NE(After.find("junk=" + std::string(100000, 'j') + "\n"), std::string::npos);
  EXPECT_GT(After.size(), 10u * 1024 * 1024);
  LoadSettingsFile();
  EXPECT_EQ(MainSettings.MaskList, std::string(2047, 'm'));
}

// Compares the whole file, so it pins the key order of SaveSettingsFile, the "\n" line ends of a
// new file, and that empty values are still written. The fields not set here must be at their
// defaults when the test starts.
TEST_F(TSettingsTest, FirstSaveWritesTheKeysInOrder) {
  MainSettings.ColumnSizes = "100,150,75,75,75,75";
  SaveSettingsFile();
  EXPECT_EQ(ReadFile(FFile),
            "[formMain]\nMainWindowState=0\nMainLeft=200\nMainTop=119\nMainWidth=596\n"
            "MainHeight=529\nMaxListItems=20\nMaskList=\nWordList=\n"
            "ColumnSizes=100,150,75,75,75,75\n");
}

TEST_F(TSettingsTest, RoundTripKeepsValuesAndOtherLines) {
  WriteFile(FFile, "[Other]\r\nx=1\r\n[formMain]\r\n;note\r\nMainLeft=0x10\r\nExtra=keep\r\n");
  TMainSettings S;
  S.MainWindowState = 2;
  // The numbers include both ends of the 16-bit range, 32767 and -32768, which must come back
  // without wrapping.
  S.MainLeft = -25536;
  S.MainTop = 32767;
  S.MainWidth = -32768;
  S.MainHeight = 1;
  S.MaxListItems = 44;
  S.MaskList = "*.txt,\"my docs\"";
  S.WordList = "\"my word\",\"\"\"\"";
  S.ColumnSizes = "1,2,3,4,5,6";
  MainSettings = S;
  SaveSettingsFile();
  // Clears what was just saved, so the values compared below can only come from the file.
  MainSettings = TMainSettings();
  LoadSettingsFile();
  EXPECT_EQ(MainSettings.MainWindowState, 2);
  EXPECT_EQ(MainSettings.MainLeft, -25536);
  EXPECT_EQ(MainSettings.MainTop, 32767);
  EXPECT_EQ(MainSettings.MainWidth, -32768);
  EXPECT_EQ(MainSettings.MainHeight, 1);
  EXPECT_EQ(MainSettings.MaxListItems, 44);
  EXPECT_EQ(MainSettings.MaskList, S.MaskList);
  EXPECT_EQ(MainSettings.WordList, S.WordList);
  EXPECT_EQ(MainSettings.ColumnSizes, S.ColumnSizes);
  const std::string After = ReadFile(FFile);
  // rfind at position 0 that returns 0 means "starts with". MainLeft is replaced where it stood,
  // 0x10 giving way to a decimal number, while a key the section lacked goes after its last line
  // with the file's own "\r\n".
  EXPECT_EQ(After.rfind("[Other]\r\nx=1\r\n[formMain]\r\n;note\r\nMainLeft=-25536\r\nExtra=keep\r\n"
                        "MainWindowState=2\r\n",
                        0),
            0u)
      << After;
}

TEST_F(TSettingsTest, FailedSaveRaisesAndKeepsTheFile) {
  const std::string Original = "[formMain]\nMainLeft=1\n";
  WriteFile(FFile, Original);
  MainSettings.MainLeft = 2;
  // The fault is set again for each round, and the file must be untouched at both points of
  // failure.
  for (TIniSaveFault Fault : {sfHalfWritten, sfBeforeRename}) {
    SetIniSaveFaultForTesting(Fault);
    try {
      SaveSettingsFile();
      ADD_FAILURE() << "no error";
    } catch (const Exception& E) {
      EXPECT_EQ(std::string(E.what()), "Unable to write to " + FFile);
    }
    EXPECT_EQ(ReadFile(FFile), Original);
    // The single name shows that a failed save leaves no temporary file behind.
    EXPECT_EQ(Names(FDir), std::vector<std::string>{"mirsek.ini"});
  }
}

TEST_F(TSettingsTest, AValueOneLineCannotHoldStopsTheSaveThere) {
  MainSettings.MaskList = "a";
  // The line break would split the entry over two lines, so it is refused. MaskList comes earlier
  // in the order and is saved although the call raises; ColumnSizes comes later and is not.
  MainSettings.WordList = "\"line\nbreak\"";
  EXPECT_THROW(SaveSettingsFile(), Exception);
  const std::string After = ReadFile(FFile);
  EXPECT_NE(After.find("MaskList=a\n"), std::string::npos);
  EXPECT_EQ(After.find("WordList"), std::string::npos);
  EXPECT_EQ(After.find("ColumnSizes"), std::string::npos);
}

TEST_F(TSettingsTest, NoWritableFolderAnywhere) {
  // The program's folder is not writable and the per-user folder can't be made: its parent
  // is a regular file.
  WriteFile(FDir + "config", "not a folder");
  // No file can be created under /proc, not even by root, whom plain permission bits would not
  // stop.
  SetSettingsFolderForTesting("/proc/self/");
  // The location names the per-user path even though its folder can't be made; the failure shows
  // only when saving.
  EXPECT_EQ(SettingsLocation().WritePath, FDir + "config/mirsek/mirsek.ini");
  try {
    SaveSettingsFile();
    ADD_FAILURE() << "no error";
  } catch (const Exception& E) {
    EXPECT_EQ(std::string(E.what()), "Unable to write to " + FDir + "config/mirsek/mirsek.ini");
  }
  EXPECT_EQ(ReadFile(FDir + "config"), "not a folder");
}

TEST_F(TSettingsTest, PerUserCopyWhenTheProgramFolderIsNotWritable) {
  const std::string Program = FDir + "program/";
  ASSERT_EQ(::mkdir(Program.c_str(), 0755), 0);
  WriteFile(Program + "mirsek.ini", "[formMain]\nMaxListItems=3\nWordList=admin\n");
  ASSERT_EQ(::chmod(Program.c_str(), 0555), 0);
  // The unprivileged user must be able to create the config folder in here.
  ASSERT_EQ(::chmod(FDir.c_str(), 0777), 0);
  SetSettingsFolderForTesting(Program);
  // Root ignores the 0555 above, so the steps run without privileges, or the save would go to the
  // program's folder.
  EXPECT_TRUE(RunUnprivileged([&] {
    LoadSettingsFile();  // the administrator's file, as long as there is no copy
    if (MainSettings.MaxListItems != 3 || MainSettings.WordList != "admin") return false;
    MainSettings.WordList = "mine";
    SaveSettingsFile();
    MainSettings = TMainSettings();
    LoadSettingsFile();  // now the copy
    // MaxListItems is still 3 because a save writes every setting, including those loaded from the
    // administrator's file, into the new copy.
    return MainSettings.MaxListItems == 3 && MainSettings.WordList == "mine" &&
           SettingsLocation().ReadPath == FDir + "config/mirsek/mirsek.ini";
  }));
  EXPECT_EQ(ReadFile(Program + "mirsek.ini"), "[formMain]\nMaxListItems=3\nWordList=admin\n");
  EXPECT_NE(ReadFile(FDir + "config/mirsek/mirsek.ini").find("WordList=mine\n"), std::string::npos);
}

// Runs without the fixture and needs the folder override to be empty, or SettingsFolder would
// return that instead.
TEST(Settings, FolderIsTheProgramsOwn) {
  char Buf[PATH_MAX];
  ssize_t N = ::readlink("/proc/self/exe", Buf, sizeof Buf - 1);
  ASSERT_GT(N, 0);
  std::string Exe(Buf, static_cast<std::size_t>(N));
  const std::string Folder = SettingsFolder();
  ASSERT_FALSE(Folder.empty());
  EXPECT_EQ(Folder.back(), '/');
  // Adding the file name must rebuild the full path, so the folder is neither too short nor too
  // long.
  EXPECT_EQ(Folder + BaseName(Exe), Exe);
}

TEST(Settings, AddToHistory) {
  struct TCase {
    std::vector<std::string> Items;
    std::uint8_t MaxCount;
    std::vector<std::string> After;
  };
  // With a limit of 3, five items become six and the last three go. A limit of 0 drops even the
  // new text, and 1 leaves it alone in the list.
  const TCase Cases[] = {
      {{}, 20, {"new"}},
      {{"a", "b", "c", "d", "e"}, 3, {"new", "a", "b"}},
      {{"a", "b"}, 0, {}},
      {{"a"}, 1, {"new"}},
      {{"a", "b"}, 20, {"new", "a", "b"}},
  };
  for (const TCase& C : Cases) {
    std::vector<std::string> Items = C.Items;
    AddToHistory("new", Items, C.MaxCount);
    EXPECT_EQ(Items, C.After);
  }
}

}  // namespace
}  // namespace mirsek
