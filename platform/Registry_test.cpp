/*
 * Checks the registry functions and TRegistry against a real store file in a temporary folder,
 * from name matching and error codes to locks, failed saves and writers in several processes. The
 * fixture points the process-wide store path at that folder before a test and sets it back
 * afterwards, while small helpers open, write, read and export keys. The parsed store is cached
 * per process, so a test that must prove what the file holds drops the cache first or compares the
 * file's bytes. Refused calls are judged by their code, and where it matters also by the text on
 * standard error and by the file being unchanged.
 */
#include "platform/Registry.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <future>
#include <string>

#include "platform/IniFile.h"
#include "tests/support/TestTempDir.h"

namespace mirsek {
namespace {

using testing::ReadFile;
using testing::RunUnprivileged;
using testing::WriteFile;

using TOpt = std::optional<std::string>;

// The tests join this to key names to get the machine path of a class, so it has to name the same
// place as ClassesPath in RegistryStore.h.
const char* const Classes = "SOFTWARE\\Classes";

// Each test has its own store in a fresh folder (the store's folder is created on the first
// write, as in a new home).
class TRegistryTest : public ::testing::Test {
 protected:
  // Pointing the store at a file also empties the process's cache, so nothing parsed in an earlier
  // test can answer a read in this one. The folders config and mirsek do not exist yet; the first
  // change has to make them.
  void SetUp() override {
    FFile = FDir.Path() + "config/mirsek/registry.reg";
    SetRegistryFileForTesting(FFile);
  }
  void TearDown() override {
    // The fault outlives the fixture object. A test that stops at a failed ASSERT while a fault is
    // set would otherwise make the saves of later tests fail too.
    SetIniSaveFaultForTesting(sfNone);
    SetRegistryFileForTesting("");
  }

  // Creates the key with its missing parents, sets one value and returns the first code that is
  // not ERROR_SUCCESS. The code is returned rather than checked here, so the same helper serves
  // tests that expect ERROR_ACCESS_DENIED or ERROR_CANTWRITE.
  static LONG Set(HKEY Root, const std::string& Key, const std::string& Name,
                  const std::string& Value) {
    HKEY K = nullptr;
    LONG E =
        RegCreateKeyExA(Root, Key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &K, nullptr);
    // No handle was opened in this case, so there is nothing to close.
    if (E != ERROR_SUCCESS) return E;
    // The size leaves out a closing NUL, which the function does not need: it takes the bytes up
    // to the first NUL or up to the size. A Value with a NUL inside would therefore be cut there.
    E = RegSetValueExA(K, Name.c_str(), 0, REG_SZ,
                       reinterpret_cast<const std::uint8_t*>(Value.data()),
                       static_cast<DWORD>(Value.size()));
    RegCloseKey(K);
    return E;
  }
  // None stands for a missing value, a missing key and a store that can't be read alike; a test
  // that has to tell them apart calls RegReadString with its Error argument.
  static TOpt Get(HKEY Root, const std::string& Key, const std::string& Name) {
    return RegReadString(Root, Key, Name);
  }
  static std::string Export() {
    std::string Text;
    EXPECT_EQ(RegExportText(Text), ERROR_SUCCESS);
    return Text;
  }
  // The caller owns the handle and closes it with RegCloseKey. ASSERT_EQ needs a function that
  // returns void, so a failed open is only recorded here and null is returned, on which later
  // calls answer ERROR_INVALID_HANDLE.
  static HKEY Open(HKEY Root, const std::string& Key, REGSAM Sam) {
    HKEY K = nullptr;
    EXPECT_EQ(RegOpenKeyExA(Root, Key.c_str(), 0, Sam, &K), ERROR_SUCCESS) << Key;
    return K;
  }
  // Drops the process's cache, as a process that starts afresh would read the file.
  void Reload() const { SetRegistryFileForTesting(FFile); }

  testing::TTempDir FDir;
  std::string FFile;
};

// ---- paths, names, hives ----

TEST_F(TRegistryTest, KeysAndValuesAreFoundRegardlessOfCase) {
  ASSERT_EQ(Set(HKEY_LOCAL_MACHINE, "SOFTWARE\\Mirsek\\Options", "WordList", "a b"), 0);
  struct TCase {
    HKEY Root;
    const char* Key;
    const char* Name;
    TOpt Value;
  };
  // The first three rows differ in ASCII case only and must match. "Word" and "Option" show that a
  // prefix is no match, the row after them that a value is not looked for in the parent key. The
  // last two use other roots; through HKEY_CLASSES_ROOT the path would mean
  // SOFTWARE\Classes\SOFTWARE\Mirsek\Options.
  const TCase Cases[] = {
      {HKEY_LOCAL_MACHINE, "SOFTWARE\\Mirsek\\Options", "WordList", "a b"},
      {HKEY_LOCAL_MACHINE, "software\\mirsek\\options", "wordlist", "a b"},
      {HKEY_LOCAL_MACHINE, "SOFTWARE\\MIRSEK\\OPTIONS", "WORDLIST", "a b"},
      {HKEY_LOCAL_MACHINE, "SOFTWARE\\Mirsek\\Options", "Word", std::nullopt},
      {HKEY_LOCAL_MACHINE, "SOFTWARE\\Mirsek\\Option", "WordList", std::nullopt},
      {HKEY_LOCAL_MACHINE, "SOFTWARE\\Mirsek", "WordList", std::nullopt},
      {HKEY_CURRENT_USER, "SOFTWARE\\Mirsek\\Options", "WordList", std::nullopt},
      {HKEY_CLASSES_ROOT, "SOFTWARE\\Mirsek\\Options", "WordList", std::nullopt},
  };
  for (const TCase& C : Cases) EXPECT_EQ(Get(C.Root, C.Key, C.Name), C.Value) << C.Key;

  // Written again in other cases, the names stay as first written.
  ASSERT_EQ(Set(HKEY_LOCAL_MACHINE, "software\\MIRSEK\\options", "WORDLIST", "c"), 0);
  // The one value has its new data under the old spelling, with no second key or value beside it.
  // The parents made along the way are listed as keys of their own, each before its child,
  // although they hold no values.
  EXPECT_EQ(Export(),
            "REGEDIT4\n\n[HKEY_LOCAL_MACHINE]\n\n[HKEY_LOCAL_MACHINE\\SOFTWARE]\n\n"
            "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Mirsek]\n\n"
            "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Mirsek\\Options]\n\"WordList\"=\"c\"\n\n");
}

TEST_F(TRegistryTest, TheClassesRootIsAViewOfTheMachinesClasses) {
  struct TCase {
    HKEY WriteRoot;
    std::string WriteKey;
    HKEY ReadRoot;
    std::string ReadKey;
  };
  const std::string Clsid = "CLSID\\{5A3C7E94-2B6D-4F18-9C05-D7E2A61B38F4}";
  // Each row writes through one root and reads through the other, in both directions and with
  // differing case. The second row meets the SOFTWARE\Classes that the first one created and must
  // not make another.
  const TCase Cases[] = {
      {HKEY_CLASSES_ROOT, Clsid, HKEY_LOCAL_MACHINE, std::string(Classes) + "\\" + Clsid},
      {HKEY_LOCAL_MACHINE, "software\\classes\\Folder\\shellex", HKEY_CLASSES_ROOT,
       "FOLDER\\ShellEx"},
      {HKEY_CLASSES_ROOT, "*\\shellex", HKEY_LOCAL_MACHINE, "Software\\Classes\\*\\shellex"},
  };
  int N = 0;
  for (const TCase& C : Cases) {
    // A new text for each row, so a value left by an earlier row can't pass for this one.
    const std::string Value = "value " + std::to_string(++N);
    ASSERT_EQ(Set(C.WriteRoot, C.WriteKey, "", Value), 0) << C.WriteKey;
    EXPECT_EQ(Get(C.ReadRoot, C.ReadKey, ""), Value) << C.ReadKey;
    EXPECT_EQ(Get(HKEY_CURRENT_USER, C.ReadKey, ""), std::nullopt) << C.ReadKey;
  }
  const std::string Text = Export();
  EXPECT_EQ(Text.find("HKEY_CLASSES_ROOT"), std::string::npos);
  // The spelling SOFTWARE\Classes comes from the first write, made through the classes root; the
  // lower-case path of the second row does not change it.
  EXPECT_NE(Text.find("[HKEY_LOCAL_MACHINE\\SOFTWARE\\Classes\\" + Clsid + "]\n@=\"value 1\"\n"),
            std::string::npos);
  // The classes root's own sub-keys are the machine's classes.
  EXPECT_EQ(RegSubKeyNames(HKEY_CLASSES_ROOT, ""),
            (std::vector<std::string>{"CLSID", "Folder", "*"}));
}

TEST_F(TRegistryTest, AnEmptyStoreHasItsHivesAndNothingElse) {
  for (HKEY Root : {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER, HKEY_CLASSES_ROOT}) {
    HKEY K = Open(Root, "", KEY_READ);
    // The counts start at 9 so that a call which succeeds without writing them is noticed.
    DWORD SubKeys = 9, Values = 9;
    EXPECT_EQ(RegQueryInfoKeyA(K, &SubKeys, &Values), ERROR_SUCCESS);
    EXPECT_EQ(SubKeys, 0u);
    EXPECT_EQ(Values, 0u);
    char Name[16];
    DWORD Size = sizeof Name;
    EXPECT_EQ(RegEnumKeyExA(K, 0, Name, &Size, nullptr, nullptr, nullptr, nullptr),
              ERROR_NO_MORE_ITEMS);
    EXPECT_EQ(RegCloseKey(K), ERROR_SUCCESS);
  }
  // A hive root can be opened at any time but is listed only once something has been created in
  // it, so the text is just the header and its blank line.
  EXPECT_EQ(Export(), "REGEDIT4\n\n");
  EXPECT_FALSE(std::filesystem::exists(FFile));  // reading writes nothing
}

TEST_F(TRegistryTest, SubKeysComeInTheOrderFirstWritten) {
  for (const char* Name : {"b", "C", "a"}) ASSERT_EQ(Set(HKEY_CURRENT_USER, Name, "", "x"), 0);
  HKEY K = Open(HKEY_CURRENT_USER, "", KEY_READ);
  std::vector<std::string> Names;
  for (DWORD I = 0;; ++I) {
    char Name[8];
    // The size goes in as the buffer's room and comes back as the name's length, so it must be set
    // again in each round. Left at 1 after "b", it would leave no room for the next name and its
    // NUL.
    DWORD Size = sizeof Name;
    const LONG E = RegEnumKeyExA(K, I, Name, &Size, nullptr, nullptr, nullptr, nullptr);
    if (E == ERROR_NO_MORE_ITEMS) break;
    ASSERT_EQ(E, ERROR_SUCCESS);
    EXPECT_EQ(Size, std::strlen(Name));
    Names.push_back(Name);
  }
  RegCloseKey(K);
  EXPECT_EQ(Names, (std::vector<std::string>{"b", "C", "a"}));
  // Deleted and created again, a key comes last.
  ASSERT_EQ(RegDeleteKeyA(HKEY_CURRENT_USER, "B"), ERROR_SUCCESS);
  // The key was first written as "b"; deleting it drops that spelling too, so the new key is
  // listed as "B".
  ASSERT_EQ(Set(HKEY_CURRENT_USER, "B", "", "x"), 0);
  EXPECT_EQ(RegSubKeyNames(HKEY_CURRENT_USER, ""), (std::vector<std::string>{"C", "a", "B"}));
}

// ---- values ----

TEST_F(TRegistryTest, ValuesKeepEveryByteAndNamesTheirMarks) {
  std::string AllBytes;
  // Starts at 1 because a NUL ends a value and can't be part of one.
  for (int B = 1; B <= 255; ++B) AllBytes.push_back(static_cast<char>(B));
  // The names carry the characters that have a meaning in the text form, and the value named "@"
  // has to stay apart from the default value, whose line begins with @. The last value, at 200,000
  // bytes, is over MaxRegLineLength (65,536), so it can't be written as a plain line and takes the
  // hex form.
  const std::pair<std::string, std::string> Values[] = {
      {"every byte", AllBytes},
      {"line ends", "a\r\nb\nc\r"},
      {"not UTF-8", "\xC3\x28 \xFF"},
      {"\\ \" = [ ] @", "\\ \" = [ ] @"},
      {"[Section]", "\"quoted\""},
      {"@", "not the default"},
      {"", "the default"},
      {"long", std::string(200000, 'x')},
  };
  for (const auto& [Name, Value] : Values)
    ASSERT_EQ(Set(HKEY_CURRENT_USER, "Software\\[Mirsek] \"=\"", Name, Value), 0) << Name;
  // The first pass may be answered from the cache.
  for (int Pass = 0; Pass < 2; ++Pass) {
    for (const auto& [Name, Value] : Values)
      EXPECT_EQ(Get(HKEY_CURRENT_USER, "software\\[mirsek] \"=\"", Name), Value) << Name;
    Reload();  // the second pass reads what the file holds
  }
  // The exported text is imported and exported again and must come back byte for byte, in the
  // answer and in the file. This holds because the export is already in the canonical form.
  const std::string Text = Export();
  std::string Error;
  ASSERT_EQ(RegImportText(Text, Error), ERROR_SUCCESS) << Error;
  EXPECT_EQ(Export(), Text);
  EXPECT_EQ(ReadFile(FFile), Text);
}

TEST_F(TRegistryTest, QueryValueSizesAndBuffers) {
  ASSERT_EQ(Set(HKEY_CURRENT_USER, "k", "v", "abc"), 0);
  HKEY K = Open(HKEY_CURRENT_USER, "k", KEY_READ);
  DWORD Type = 0, Size = 0;
  EXPECT_EQ(RegQueryValueExA(K, "v", nullptr, &Type, nullptr, &Size), ERROR_SUCCESS);
  EXPECT_EQ(Type, static_cast<DWORD>(REG_SZ));
  EXPECT_EQ(Size, 4u);  // with the NUL
  // The buffer holds no NUL beforehand, so the one that ends the string compared below must have
  // been written by the call.
  std::uint8_t Buf[8] = {'#', '#', '#', '#', '#', '#', '#', '#'};
  // Room for the three letters but not for the NUL, which counts as part of the size.
  Size = 3;
  EXPECT_EQ(RegQueryValueExA(K, "v", nullptr, nullptr, Buf, &Size), ERROR_MORE_DATA);
  EXPECT_EQ(Size, 4u);
  Size = sizeof Buf;
  EXPECT_EQ(RegQueryValueExA(K, "v", nullptr, nullptr, Buf, &Size), ERROR_SUCCESS);
  EXPECT_EQ(Size, 4u);
  EXPECT_STREQ(reinterpret_cast<char*>(Buf), "abc");
  // With neither a buffer nor a size the call only tells whether the value exists.
  EXPECT_EQ(RegQueryValueExA(K, "v", nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
  EXPECT_EQ(RegQueryValueExA(K, "w", nullptr, nullptr, nullptr, nullptr), ERROR_FILE_NOT_FOUND);
  RegCloseKey(K);

  // A value is set up to its first NUL; an empty size sets the empty text.
  HKEY W = Open(HKEY_CURRENT_USER, "k", KEY_ALL_ACCESS);
  const std::uint8_t WithNul[] = {'x', 0, 'y'};
  EXPECT_EQ(RegSetValueExA(W, "n", 0, REG_SZ, WithNul, 3), ERROR_SUCCESS);
  // Null data is accepted only together with size 0; with a size of 4 it is
  // ERROR_INVALID_PARAMETER, as the table of failures in the next test expects.
  EXPECT_EQ(RegSetValueExA(W, "e", 0, REG_SZ, nullptr, 0), ERROR_SUCCESS);
  RegCloseKey(W);
  EXPECT_EQ(Get(HKEY_CURRENT_USER, "k", "n"), "x");
  EXPECT_EQ(Get(HKEY_CURRENT_USER, "k", "e"), "");
}

// ---- error codes ----

TEST_F(TRegistryTest, EveryFailureHasItsCode) {
  // Parent gets a child so that it can't be deleted. Once Gone is deleted, Parent is the only
  // sub-key of Software, and the enumeration cases rely on that: index 0 is Parent and index 1 is
  // past the end.
  ASSERT_EQ(Set(HKEY_CURRENT_USER, "Software\\Parent\\Child", "v", "1"), 0);
  ASSERT_EQ(Set(HKEY_CURRENT_USER, "Software\\Gone", "v", "1"), 0);
  HKEY Read = Open(HKEY_CURRENT_USER, "Software", KEY_READ);
  HKEY Write = Open(HKEY_CURRENT_USER, "Software", KEY_WRITE);
  // Opening with no rights at all succeeds; the refusal comes with the first call that needs one.
  HKEY None = Open(HKEY_CURRENT_USER, "Software", 0);
  // Has to be opened while the key still exists: the cases need a live handle whose key was
  // deleted afterwards.
  HKEY Gone = Open(HKEY_CURRENT_USER, "Software\\Gone", KEY_ALL_ACCESS);
  ASSERT_EQ(RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\Gone"), ERROR_SUCCESS);
  HKEY Closed = Open(HKEY_CURRENT_USER, "Software", KEY_READ);
  ASSERT_EQ(RegCloseKey(Closed), ERROR_SUCCESS);

  const std::uint8_t Data[] = "x";
  char Name[64];
  DWORD Size = 0;
  HKEY Out = nullptr;
  // A create that works unexpectedly is closed again, so a failing case leaves no handle open; the
  // unchanged file is checked after the loop.
  auto Create = [&](HKEY K, const std::string& Sub) {
    const LONG E =
        RegCreateKeyExA(K, Sub.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &Out, nullptr);
    if (E == ERROR_SUCCESS) RegCloseKey(Out);
    return E;
  };
  auto OpenKey = [&](HKEY K, const std::string& Sub) {
    const LONG E = RegOpenKeyExA(K, Sub.c_str(), 0, KEY_READ, &Out);
    if (E == ERROR_SUCCESS) RegCloseKey(Out);
    return E;
  };
  // The size of 2 covers "x" and its NUL. Type can be replaced to try a value that is not REG_SZ.
  auto SetValue = [&](HKEY K, const char* ValueName, DWORD Type = REG_SZ) {
    return RegSetValueExA(K, ValueName, 0, Type, Data, 2);
  };
  auto Query = [&](HKEY K, const char* ValueName) {
    return RegQueryValueExA(K, ValueName, nullptr, nullptr, nullptr, nullptr);
  };
  // Sets the room anew for each call, since the call may overwrite Size. The name goes to the
  // shared buffer, which is read once after the loop.
  auto Enum = [&](HKEY K, DWORD Index, DWORD Room) {
    Size = Room;
    return RegEnumKeyExA(K, Index, Name, &Size, nullptr, nullptr, nullptr, nullptr);
  };

  struct TCase {
    const char* Name;
    // A function rather than a result, so that the calls run one by one in the loop and not while
    // the table is built. They refer to the handles and buffers above and are valid only within
    // this test.
    std::function<LONG()> Call;
    LONG Code;
  };
  // The name of 256 bytes is one over MaxKeyNameLength. Deleting needs no write access on the
  // handle: through Read a missing key answers ERROR_FILE_NOT_FOUND, so the ERROR_ACCESS_DENIED
  // for Parent comes from its child. "Parent" has 6 letters and needs 7 bytes, so a room of 6 is
  // too small. Closing a hive is the one row that succeeds, because a predefined root is not an
  // opened key.
  const TCase Cases[] = {
      {"open a missing key", [&] { return OpenKey(HKEY_CURRENT_USER, "Software\\No"); },
       ERROR_FILE_NOT_FOUND},
      {"open below a missing key", [&] { return OpenKey(HKEY_CURRENT_USER, "No\\Child"); },
       ERROR_FILE_NOT_FOUND},
      {"open an empty name part", [&] { return OpenKey(HKEY_CURRENT_USER, "Software\\\\Parent"); },
       ERROR_BAD_PATHNAME},
      {"open a leading backslash", [&] { return OpenKey(HKEY_CURRENT_USER, "\\Software"); },
       ERROR_BAD_PATHNAME},
      {"open a trailing backslash", [&] { return OpenKey(HKEY_CURRENT_USER, "Software\\"); },
       ERROR_BAD_PATHNAME},
      {"create a name of 256 bytes",
       [&] { return Create(HKEY_CURRENT_USER, std::string(256, 'n')); }, ERROR_BAD_PATHNAME},
      {"create a name with a line end", [&] { return Create(HKEY_CURRENT_USER, "a\nb"); },
       ERROR_BAD_PATHNAME},
      {"create a name that is not UTF-8", [&] { return Create(HKEY_CURRENT_USER, "\xFF"); },
       ERROR_BAD_PATHNAME},
      {"create through a key opened for reading", [&] { return Create(Read, "New"); },
       ERROR_ACCESS_DENIED},
      {"create below a deleted key", [&] { return Create(Gone, "New"); }, ERROR_KEY_DELETED},
      {"open below a deleted key", [&] { return OpenKey(Gone, "New"); }, ERROR_KEY_DELETED},
      {"open through a closed handle", [&] { return OpenKey(Closed, "Parent"); },
       ERROR_INVALID_HANDLE},
      {"open through no handle", [&] { return OpenKey(nullptr, "Parent"); }, ERROR_INVALID_HANDLE},
      {"open without a result",
       [&] { return RegOpenKeyExA(HKEY_CURRENT_USER, "Software", 0, KEY_READ, nullptr); },
       ERROR_INVALID_PARAMETER},
      {"set through a key opened for reading", [&] { return SetValue(Read, "v"); },
       ERROR_ACCESS_DENIED},
      {"set through a key opened with no rights", [&] { return SetValue(None, "v"); },
       ERROR_ACCESS_DENIED},
      {"set in a deleted key", [&] { return SetValue(Gone, "v"); }, ERROR_KEY_DELETED},
      {"set a number", [&] { return SetValue(Write, "v", 4); }, ERROR_INVALID_PARAMETER},
      {"set a name with a tab", [&] { return SetValue(Write, "a\tb"); }, ERROR_INVALID_PARAMETER},
      {"set a name that is not UTF-8", [&] { return SetValue(Write, "\xE9"); },
       ERROR_INVALID_PARAMETER},
      {"set without data but a size",
       [&] { return RegSetValueExA(Write, "v", 0, REG_SZ, nullptr, 4); }, ERROR_INVALID_PARAMETER},
      {"set through a closed handle", [&] { return SetValue(Closed, "v"); }, ERROR_INVALID_HANDLE},
      {"query a missing value", [&] { return Query(Read, "v"); }, ERROR_FILE_NOT_FOUND},
      {"query through a key opened for writing", [&] { return Query(Write, "v"); },
       ERROR_ACCESS_DENIED},
      {"query in a deleted key", [&] { return Query(Gone, "v"); }, ERROR_KEY_DELETED},
      {"query with data but no size",
       [&] {
         // The character buffer serves as a byte buffer here; without a size the call must refuse
         // it before writing anything.
         auto* Buffer = reinterpret_cast<std::uint8_t*>(Name);
         return RegQueryValueExA(Read, "v", nullptr, nullptr, Buffer, nullptr);
       },
       ERROR_INVALID_PARAMETER},
      {"delete a missing value", [&] { return RegDeleteValueA(Write, "v"); }, ERROR_FILE_NOT_FOUND},
      {"delete a value through a key opened for reading",
       [&] { return RegDeleteValueA(Read, "v"); }, ERROR_ACCESS_DENIED},
      {"delete a key with sub-keys", [&] { return RegDeleteKeyA(Read, "Parent"); },
       ERROR_ACCESS_DENIED},
      {"delete a missing key", [&] { return RegDeleteKeyA(Read, "No"); }, ERROR_FILE_NOT_FOUND},
      {"delete a deleted key", [&] { return RegDeleteKeyA(Gone, ""); }, ERROR_KEY_DELETED},
      {"delete a hive", [&] { return RegDeleteKeyA(HKEY_CURRENT_USER, ""); }, ERROR_ACCESS_DENIED},
      {"delete the classes root", [&] { return RegDeleteKeyA(HKEY_CLASSES_ROOT, ""); },
       ERROR_ACCESS_DENIED},
      {"delete without a name", [&] { return RegDeleteKeyA(Read, nullptr); },
       ERROR_INVALID_PARAMETER},
      {"enumerate past the end", [&] { return Enum(Read, 1, sizeof Name); }, ERROR_NO_MORE_ITEMS},
      {"enumerate into a buffer without room for the NUL", [&] { return Enum(Read, 0, 6); },
       ERROR_MORE_DATA},
      {"enumerate through a key opened for writing", [&] { return Enum(Write, 0, sizeof Name); },
       ERROR_ACCESS_DENIED},
      {"enumerate a deleted key", [&] { return Enum(Gone, 0, sizeof Name); }, ERROR_KEY_DELETED},
      {"count through a key opened for writing",
       [&] { return RegQueryInfoKeyA(Write, nullptr, nullptr); }, ERROR_ACCESS_DENIED},
      {"close twice", [&] { return RegCloseKey(Closed); }, ERROR_INVALID_HANDLE},
      {"close no handle", [&] { return RegCloseKey(nullptr); }, ERROR_INVALID_HANDLE},
      {"close a hive", [&] { return RegCloseKey(HKEY_LOCAL_MACHINE); }, ERROR_SUCCESS},
  };
  const std::string Before = ReadFile(FFile);
  for (const TCase& C : Cases) EXPECT_EQ(C.Call(), C.Code) << C.Name;
  EXPECT_EQ(ReadFile(FFile), Before) << "no failed call changed the store";
  // Seven bytes, six letters and the NUL, are the least that is enough.
  EXPECT_EQ(Enum(Read, 0, 7), ERROR_SUCCESS);
  EXPECT_STREQ(Name, "Parent");
  // A handle whose key was deleted is still an open handle and must be closed like the others.
  for (HKEY K : {Read, Write, None, Gone}) EXPECT_EQ(RegCloseKey(K), ERROR_SUCCESS);
}

TEST_F(TRegistryTest, CreateTellsNewFromExisting) {
  HKEY K = nullptr;
  DWORD Disposition = 0;
  // None of the three keys exists yet, so the one call creates them all.
  ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "a\\b\\c", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                            &K, &Disposition),
            ERROR_SUCCESS);
  EXPECT_EQ(Disposition, REG_CREATED_NEW_KEY);
  HKEY Again = nullptr;
  // The empty sub-key names K itself, which exists, so nothing is created and a second, separate
  // handle comes back.
  ASSERT_EQ(RegCreateKeyExA(K, "", 0, nullptr, 0, KEY_READ, nullptr, &Again, &Disposition),
            ERROR_SUCCESS);
  EXPECT_EQ(Disposition, REG_OPENED_EXISTING_KEY);
  RegCloseKey(Again);
  ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "A\\B", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                            &Again, &Disposition),
            ERROR_SUCCESS);
  EXPECT_EQ(Disposition, REG_OPENED_EXISTING_KEY);
  RegCloseKey(Again);
  // Opening "A\B" added neither a second "a" nor a "B" beside "b".
  EXPECT_EQ(RegSubKeyNames(HKEY_CURRENT_USER, "a"), std::vector<std::string>{"b"});
  // A key opened again under its old name after a delete and re-create is a live key.
  RegCloseKey(K);
}

// ---- TRegistry ----

TEST_F(TRegistryTest, TRegistryOpensKeysAsDelphiDoes) {
  TRegistry Reg;
  Reg.RootKey = HKEY_CLASSES_ROOT;
  // With HKEY_CLASSES_ROOT as the root this creates SOFTWARE\Classes\CLSID\{X} in the machine's
  // hive, which is where the value is looked up further down.
  ASSERT_TRUE(Reg.OpenKey("CLSID\\{X}", true));
  EXPECT_TRUE(Reg.WriteString("", "Mirsek Search Shell extensions"));
  // Relative to the open key...
  ASSERT_TRUE(Reg.OpenKey("InprocServer32", true));
  EXPECT_TRUE(Reg.WriteString("ThreadingModel", "Apartment"));
  // ...or, with a leading "\", to the root.
  ASSERT_TRUE(Reg.OpenKey("\\Folder\\shellex", true));
  EXPECT_TRUE(Reg.WriteString("", ""));
  EXPECT_FALSE(Reg.HasSubKeys());
  EXPECT_EQ(
      Get(HKEY_LOCAL_MACHINE, "SOFTWARE\\Classes\\CLSID\\{X}\\InprocServer32", "ThreadingModel"),
      "Apartment");
  // An empty value is still a value: the helper returns the empty text, not none.
  EXPECT_EQ(Get(HKEY_CLASSES_ROOT, "Folder\\shellex", ""), "");
  // A failed open leaves the open key as it was.
  EXPECT_FALSE(Reg.OpenKey("\\Nowhere", false));
  EXPECT_EQ(Reg.LastError, ERROR_FILE_NOT_FOUND);
  // Folder\shellex is still the open key, and its default value counts as existing although it is
  // empty.
  EXPECT_TRUE(Reg.ValueExists(""));

  EXPECT_TRUE(Reg.KeyExists("\\CLSID\\{x}\\inprocserver32"));
  EXPECT_FALSE(Reg.KeyExists("\\CLSID\\{Y}"));
  // From here on, names without a leading "\" are taken below CLSID.
  ASSERT_TRUE(Reg.OpenKey("\\CLSID", false));
  EXPECT_TRUE(Reg.HasSubKeys());
  EXPECT_EQ(Reg.GetKeyNames(), std::vector<std::string>{"{X}"});
  // Keys with sub-keys stay; a leaf goes.
  EXPECT_FALSE(Reg.DeleteKey("{X}"));
  EXPECT_EQ(Reg.LastError, ERROR_ACCESS_DENIED);
  EXPECT_TRUE(Reg.DeleteKey("{X}\\InprocServer32"));
  // This was refused a moment ago; it works now because the sub-key that kept {X} in place has
  // been deleted.
  EXPECT_TRUE(Reg.DeleteKey("\\CLSID\\{X}"));
  EXPECT_FALSE(Reg.HasSubKeys());
  Reg.CloseKey();
  // ReadString gives the empty text for a failure as well as for an empty value. Only LastError
  // shows that no key was open.
  EXPECT_EQ(Reg.ReadString(""), "");
  EXPECT_EQ(Reg.LastError, ERROR_INVALID_HANDLE);
}

TEST_F(TRegistryTest, TRegistryReadOnlyReadsAndRefusesWrites) {
  ASSERT_EQ(Set(HKEY_LOCAL_MACHINE, "SOFTWARE\\Classes\\CLSID\\{X}", "", "desc"), 0);
  {
    TRegistry Reg(KEY_READ);
    Reg.RootKey = HKEY_LOCAL_MACHINE;
    // The result is not checked here; had the open failed, the read on the next line would give
    // the empty text instead of "desc".
    Reg.OpenKey("SOFTWARE\\Classes\\CLSID\\{X}", false);
    EXPECT_EQ(Reg.ReadString(""), "desc");
    EXPECT_EQ(Reg.ReadString("missing"), "");
    EXPECT_EQ(Reg.LastError, ERROR_FILE_NOT_FOUND);
    EXPECT_FALSE(Reg.WriteString("", "other"));
    EXPECT_EQ(Reg.LastError, ERROR_ACCESS_DENIED);
    // "Sub" is taken below the open key. KEY_READ (0x20019) does not include KEY_CREATE_SUB_KEY
    // (0x0004), so the create is refused.
    EXPECT_FALSE(Reg.OpenKey("Sub", true));
    EXPECT_EQ(Reg.LastError, ERROR_ACCESS_DENIED);
  }
  {
    // The object has the default KEY_ALL_ACCESS, yet a key opened with OpenKeyReadOnly must still
    // refuse both writing and deleting a value.
    TRegistry Reg;
    Reg.RootKey = HKEY_LOCAL_MACHINE;
    ASSERT_TRUE(Reg.OpenKeyReadOnly("SOFTWARE\\Classes\\CLSID\\{X}"));
    EXPECT_EQ(Reg.ReadString(""), "desc");
    EXPECT_FALSE(Reg.WriteString("", "other"));
    EXPECT_FALSE(Reg.DeleteValue(""));
  }
  {
    // A key that does not exist reads as the empty text.
    TRegistry Reg(KEY_READ);
    Reg.RootKey = HKEY_LOCAL_MACHINE;
    EXPECT_FALSE(Reg.OpenKey("SOFTWARE\\Classes\\CLSID\\{Y}", false));
    EXPECT_EQ(Reg.ReadString(""), "");
  }
  EXPECT_EQ(Get(HKEY_LOCAL_MACHINE, "SOFTWARE\\Classes\\CLSID\\{X}", ""), "desc");
}

// ---- the file ----

// What a store that can't be used must give: reads not found, writes refused, the file as it
// was, and one message that names the file and the line.
struct TBrokenCase {
  const char* Name;
  // A string object and not a pointer, because the binary case begins with a NUL byte and needs
  // its length kept.
  std::string Content;
  const char* Message;  // a part of the message on standard error
};

// Captures standard error around all the calls at once. Report prints a message only when it
// differs from the last one printed, so each case must cause another message than the case before
// it, or nothing would be captured here.
void ExpectBrokenStore(const std::string& File, const std::string& Before, const char* Message,
                       const char* Name) {
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(RegReadString(HKEY_CURRENT_USER, "Software", "v"), std::nullopt) << Name;
  LONG E = 0;
  RegReadString(HKEY_CURRENT_USER, "Software", "v", &E);
  EXPECT_EQ(E, ERROR_FILE_NOT_FOUND) << Name;
  HKEY K = nullptr;
  EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software", 0, KEY_READ, &K), ERROR_FILE_NOT_FOUND)
      << Name;
  EXPECT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "New", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &K,
                            nullptr),
            ERROR_ACCESS_DENIED)
      << Name;
  const std::uint8_t Data[] = "x";
  // The predefined root passes the check of rights, so the refusal comes from the store that can't
  // be loaded.
  EXPECT_EQ(RegSetValueExA(HKEY_CURRENT_USER, "v", 0, REG_SZ, Data, 2), ERROR_ACCESS_DENIED)
      << Name;
  std::string Text, Error;
  EXPECT_EQ(RegExportText(Text), ERROR_FILE_NOT_FOUND) << Name;
  // Even a text that parses must not replace a broken store.
  EXPECT_EQ(RegImportText("REGEDIT4\n\n", Error), ERROR_ACCESS_DENIED) << Name;
  const std::string Err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(Err.find(File), std::string::npos) << Name << ": " << Err;
  EXPECT_NE(Err.find(Message), std::string::npos) << Name << ": " << Err;
  // The first line end found is the last character, so exactly one line was printed.
  EXPECT_EQ(Err.find('\n'), Err.size() - 1) << Name << ": one line, not one per call: " << Err;
  EXPECT_EQ(ReadFile(File), Before) << Name;
}

TEST_F(TRegistryTest, AStoreThatDoesNotParseIsNeitherReadNorReplaced) {
  const std::string Good =
      "REGEDIT4\n\n[HKEY_CURRENT_USER]\n\n[HKEY_CURRENT_USER\\Software]\n"
      "\"v\"=\"1\"\n\n";
  const TBrokenCase Cases[] = {
      {"junk", Good + "junk\n", "line 8: "},
      {"cut short", Good.substr(0, Good.size() - 5), "line 6: "},
      {"a line of 1 MB", Good + "[HKEY_CURRENT_USER\\" + std::string(1 << 20, 'k') + "]\n",
       "line 8: "},
      {"empty", "", "line 1: "},
      {"binary", std::string("\x00\x01\x02\n", 4), "line 1: "},
  };
  ASSERT_EQ(Set(HKEY_CURRENT_USER, "Software", "v", "1"), 0);
  // Confirms that Good is exactly what the store writes, so each case differs from a valid file
  // only by its own damage.
  ASSERT_EQ(ReadFile(FFile), Good);
  for (const TBrokenCase& C : Cases) {
    WriteFile(FFile, C.Content);
    ExpectBrokenStore(FFile, C.Content, C.Message, C.Name);
  }
  // Mended, it is read again.
  WriteFile(FFile, Good);
  EXPECT_EQ(Get(HKEY_CURRENT_USER, "Software", "v"), "1");
}

TEST_F(TRegistryTest, AStoreThatIsNotAFileIsNeitherReadNorReplaced) {
  // Puts a folder where the file should be. Opening a folder for reading succeeds, so it is the
  // check for a regular file in LoadStore that turns it away.
  std::filesystem::create_directories(FFile);
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(Get(HKEY_CURRENT_USER, "Software", "v"), std::nullopt);
  EXPECT_EQ(Set(HKEY_CURRENT_USER, "Software", "v", "1"), ERROR_ACCESS_DENIED);
  const std::string Err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(Err.find(FFile), std::string::npos) << Err;
  EXPECT_TRUE(std::filesystem::is_directory(FFile));
}

TEST_F(TRegistryTest, AStoreThatCannotBeReadIsNeitherReadNorReplaced) {
  ASSERT_EQ(Set(HKEY_CURRENT_USER, "Software", "v", "1"), 0);
  const std::string Before = ReadFile(FFile);
  // Everyone may pass and write the folder; nobody but its owner may read the file.
  ASSERT_EQ(::chmod(FDir.Path().c_str(), 0711), 0);
  ASSERT_EQ(::chmod((FDir.Path() + "config").c_str(), 0711), 0);
  // The folder is open to all and the old lock file is removed below, so another user can create
  // and take a lock. The refusal then comes from the unreadable store and not from the lock.
  ASSERT_EQ(::chmod((FDir.Path() + "config/mirsek").c_str(), 0777), 0);
  ASSERT_EQ(::chmod(FFile.c_str(), 0200), 0);
  ::unlink((FFile + ".lock").c_str());
  EXPECT_TRUE(RunUnprivileged([&] {
    ::testing::internal::CaptureStderr();
    // LoadStore opens the file before it looks at the cache, so a store cached earlier does not
    // hide the missing permission.
    const bool Ok = !Get(HKEY_CURRENT_USER, "Software", "v") &&
                    Set(HKEY_CURRENT_USER, "Software", "v", "2") == ERROR_ACCESS_DENIED;
    const std::string Err = ::testing::internal::GetCapturedStderr();
    return Ok && Err.find(FFile) != std::string::npos;
  }));
  ASSERT_EQ(::chmod(FFile.c_str(), 0600), 0);
  EXPECT_EQ(ReadFile(FFile), Before);
}

TEST_F(TRegistryTest, AStoreInAFolderThatCannotBeWrittenIsRead) {
  ASSERT_EQ(Set(HKEY_CURRENT_USER, "Software", "v", "1"), 0);
  const std::string Before = ReadFile(FFile);
  ::unlink((FFile + ".lock").c_str());
  ASSERT_EQ(::chmod(FDir.Path().c_str(), 0755), 0);
  ASSERT_EQ(::chmod((FDir.Path() + "config").c_str(), 0755), 0);
  // Without write permission the lock file can't be created. A reader goes on without it, since
  // saves are renames and it sees one whole version; a writer is refused.
  ASSERT_EQ(::chmod((FDir.Path() + "config/mirsek").c_str(), 0555), 0);
  ASSERT_EQ(::chmod(FFile.c_str(), 0644), 0);
  // Empties the cache so that the read below has to come from the file.
  Reload();
  EXPECT_TRUE(RunUnprivileged([&] {
    return Get(HKEY_CURRENT_USER, "Software", "v") == TOpt("1") &&
           Set(HKEY_CURRENT_USER, "Software", "v", "2") == ERROR_ACCESS_DENIED &&
           Get(HKEY_CURRENT_USER, "Software", "v") == TOpt("1");
  }));
  // Removing the folder's entries needs write permission on it, so the permission is given back.
  ASSERT_EQ(::chmod((FDir.Path() + "config/mirsek").c_str(), 0755), 0);
  EXPECT_EQ(ReadFile(FFile), Before);
}

TEST_F(TRegistryTest, AnInterruptedSaveLeavesTheOldStore) {
  ASSERT_EQ(Set(HKEY_CURRENT_USER, "Software", "v", "old"), 0);
  const std::string Before = ReadFile(FFile);
  for (TIniSaveFault Fault : {sfHalfWritten, sfBeforeRename}) {
    SetIniSaveFaultForTesting(Fault);
    // ChangeStore marks the cache invalid before it saves. After a failed save the next read
    // therefore parses the old file, instead of serving the changed store still in memory.
    EXPECT_EQ(Set(HKEY_CURRENT_USER, "Software", "v", std::string(10000, 'n')), ERROR_CANTWRITE);
    EXPECT_EQ(Set(HKEY_CURRENT_USER, "Software\\New", "v", "n"), ERROR_CANTWRITE);
    SetIniSaveFaultForTesting(sfNone);
    EXPECT_EQ(ReadFile(FFile), Before) << Fault;
    // What could not be saved is not seen either.
    EXPECT_EQ(Get(HKEY_CURRENT_USER, "Software", "v"), "old") << Fault;
    EXPECT_EQ(RegSubKeyNames(HKEY_CURRENT_USER, "Software"), std::vector<std::string>{});
  }
  // No change succeeds after the last fault, so a failed save must have left no temporary file of
  // its own behind.
  std::vector<std::string> Left;
  for (const auto& E : std::filesystem::directory_iterator(FDir.Path() + "config/mirsek"))
    Left.push_back(E.path().filename());
  // A directory iterator gives its entries in no fixed order.
  std::sort(Left.begin(), Left.end());
  EXPECT_EQ(Left, (std::vector<std::string>{"registry.reg", "registry.reg.lock"}));
}

TEST_F(TRegistryTest, TemporaryFilesOfWritersThatDiedAreRemovedByTheNextChange) {
  ASSERT_EQ(Set(HKEY_CURRENT_USER, "Software", "v", "1"), 0);
  const std::string Dir = FDir.Path() + "config/mirsek/";
  const char* const Stale[] = {".registry.reg.Ab12Cd", ".registry.reg.XYZ789", ".registry.reg.zzzzzz"};
  // Each name misses the pattern in one point: no leading dot, five characters at the end, seven,
  // another file's name, characters other than letters and digits, and a name with nothing in
  // common.
  const char* const Kept[] = {"registry.reg.Ab12Cd",  ".registry.reg.Ab12C", ".registry.reg.Ab12Cde",
                              ".mirsek.ini.Ab12Cd",   ".registry.reg.a-b_cd", "notes.txt"};
  for (const char* Name : Stale) WriteFile(Dir + Name, "half a store");
  for (const char* Name : Kept) WriteFile(Dir + Name, "not ours");
  // The name fits the pattern, but only regular files are removed.
  std::filesystem::create_directory(Dir + ".registry.reg.Dir123");
  // A link is removed as itself, never its target.
  std::filesystem::create_symlink(FDir.Path() + "outside", Dir + ".registry.reg.Lnk123");
  WriteFile(FDir.Path() + "outside", "keep");

  // The value has to differ from the stored one. Temporary files are removed only by a change that
  // is about to be saved, and setting "1" again would change nothing.
  ASSERT_EQ(Set(HKEY_CURRENT_USER, "Software", "v", "2"), 0);
  for (const char* Name : Stale) EXPECT_FALSE(std::filesystem::exists(Dir + Name)) << Name;
  for (const char* Name : Kept) EXPECT_TRUE(std::filesystem::exists(Dir + Name)) << Name;
  EXPECT_TRUE(std::filesystem::is_directory(Dir + ".registry.reg.Dir123"));
  EXPECT_EQ(ReadFile(FDir.Path() + "outside"), "keep");
  EXPECT_EQ(Get(HKEY_CURRENT_USER, "Software", "v"), "2");
}

TEST_F(TRegistryTest, ALinkAsTheLockIsNeverFollowed) {
  ASSERT_EQ(Set(HKEY_CURRENT_USER, "Software", "v", "1"), 0);
  const std::string Lock = FFile + ".lock";
  // Nothing exists at this path, so opening the link with O_CREAT and following it would create
  // the file. The check below that it is still missing shows that the link was not followed.
  const std::string Target = FDir.Path() + "planted";
  ::unlink(Lock.c_str());
  ASSERT_EQ(::symlink(Target.c_str(), Lock.c_str()), 0);
  Reload();
  ::testing::internal::CaptureStderr();
  // A writer without the lock must give up, while the read after it goes on without one.
  EXPECT_EQ(Set(HKEY_CURRENT_USER, "Software", "v", "2"), ERROR_ACCESS_DENIED);
  EXPECT_EQ(Get(HKEY_CURRENT_USER, "Software", "v"), "1");
  const std::string Err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(Err.find(Lock), std::string::npos) << Err;
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(Target))) << Target;
  EXPECT_TRUE(std::filesystem::is_symlink(Lock));
}

TEST_F(TRegistryTest, ALockHeldElsewhereIsWaitedForAFewSecondsAndNamed) {
  ASSERT_EQ(Set(HKEY_CURRENT_USER, "Software", "v", "1"), 0);
  Reload();
  const std::string Lock = FFile + ".lock";
  // Another open of the lock file is another holder, as another process would be.
  const int Fd = ::open(Lock.c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(Fd, 0);
  // A flock belongs to the open file, not to the process, so the registry's own open of the lock
  // file conflicts with this one.
  ASSERT_EQ(::flock(Fd, LOCK_EX), 0);
  ::testing::internal::CaptureStderr();
  // Runs on another thread so that a call which never returns can be noticed. The order in which
  // the two arguments are evaluated is not fixed, but either gives the same result, as the write
  // fails and the read finds the old value.
  auto Calls = std::async(std::launch::async, [] {
    return std::make_pair(Set(HKEY_CURRENT_USER, "Software", "v", "2"),
                          Get(HKEY_CURRENT_USER, "Software", "v"));
  });
  // Each call gives up after about 5 seconds without progress, so 60 leaves ample room for both.
  const bool Ended = Calls.wait_for(std::chrono::seconds(60)) == std::future_status::ready;
  ::flock(Fd, LOCK_UN);  // lets a call that waits for ever go on, so the test ends
  const auto [Written, Read] = Calls.get();
  const std::string Err = ::testing::internal::GetCapturedStderr();
  ::close(Fd);
  ASSERT_TRUE(Ended) << "the calls waited for the lock for ever";
  EXPECT_EQ(Written, ERROR_ACCESS_DENIED);
  EXPECT_EQ(Read, "1");  // a read goes on without the lock
  EXPECT_NE(Err.find(Lock), std::string::npos) << Err;
  // The lock is held by the test's own process, so its number is the one found in /proc/locks.
  EXPECT_NE(Err.find("process " + std::to_string(::getpid())), std::string::npos) << Err;
  // Once it is free, changes go through again.
  EXPECT_EQ(Set(HKEY_CURRENT_USER, "Software", "v", "3"), 0);
  EXPECT_EQ(Get(HKEY_CURRENT_USER, "Software", "v"), "3");
}

// Runs Body in a child process; true when it exited with 0.
bool InChild(const std::function<bool()>& Body) {
  const pid_t Pid = ::fork();
  // Leaves with _exit, so the child runs no destructors of the test and none of the exit handlers
  // copied from the parent; the temporary folder stays for the parent.
  if (Pid == 0) ::_exit(Body() ? 0 : 1);
  int Status = 0;
  // A fork that failed, a child ended by a signal and a body that returned false all give false.
  return Pid > 0 && ::waitpid(Pid, &Status, 0) == Pid && WIFEXITED(Status) &&
         WEXITSTATUS(Status) == 0;
}

TEST_F(TRegistryTest, AReadSeesWhatAnotherProcessWrote) {
  ASSERT_EQ(Set(HKEY_CURRENT_USER, "Software", "v", "aaaa"), 0);
  ASSERT_EQ(Get(HKEY_CURRENT_USER, "Software", "v"), "aaaa");  // now cached
  // The same size, at once: only the file's identity tells the versions apart.
  ASSERT_TRUE(InChild([] { return Set(HKEY_CURRENT_USER, "Software", "v", "bbbb") == 0; }));
  EXPECT_EQ(Get(HKEY_CURRENT_USER, "Software", "v"), "bbbb");
  // Changed by hand, in place.
  std::string Text = ReadFile(FFile);
  // The text keeps its length, so the size does not tell the versions apart. If the write falls
  // within the same clock tick as the cached version, the times may not either; LoadStore then
  // compares the text, because that version is younger than 50 ms.
  Text.replace(Text.find("bbbb"), 4, "cccc");
  WriteFile(FFile, Text);
  EXPECT_EQ(Get(HKEY_CURRENT_USER, "Software", "v"), "cccc");
}

TEST_F(TRegistryTest, TwoProcessesWritingAtOnceLoseNothing) {
  constexpr int PerProcess = 1000;
  // The key must exist before the fork, as both children only open it.
  ASSERT_EQ(Set(HKEY_CURRENT_USER, "Software\\Mirsek", "start", "1"), 0);
  pid_t Children[2];
  for (int C = 0; C < 2; ++C) {
    Children[C] = ::fork();
    ASSERT_GE(Children[C], 0);
    if (Children[C] == 0) {
      HKEY K = nullptr;
      // The exit codes 2 and 3 tell a failed open from a failed write; the parent prints the
      // status when it is not 0.
      if (RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Mirsek", 0, KEY_WRITE, &K) != 0) ::_exit(2);
      for (int I = 0; I < PerProcess; ++I) {
        // The children write A0 to A999 and B0 to B999, so no name is written twice and each one
        // missing later is a lost change.
        const std::string Name = std::string(1, static_cast<char>('A' + C)) + std::to_string(I);
        if (RegSetValueExA(K, Name.c_str(), 0, REG_SZ,
                           reinterpret_cast<const std::uint8_t*>(Name.c_str()),
                           static_cast<DWORD>(Name.size() + 1)) != ERROR_SUCCESS)
          ::_exit(3);
      }
      ::_exit(0);
    }
  }
  for (pid_t Pid : Children) {
    int Status = 0;
    ASSERT_EQ(::waitpid(Pid, &Status, 0), Pid);
    EXPECT_TRUE(WIFEXITED(Status) && WEXITSTATUS(Status) == 0) << Status;
  }
  HKEY K = Open(HKEY_CURRENT_USER, "Software\\Mirsek", KEY_READ);
  DWORD Values = 0;
  EXPECT_EQ(RegQueryInfoKeyA(K, nullptr, &Values), ERROR_SUCCESS);
  // Two times 1,000 and the value "start" make 2,001. A writer that saved from a version read
  // before the other's last save would drop a value and lower the count.
  EXPECT_EQ(Values, 2u * PerProcess + 1);
  RegCloseKey(K);
  for (int C = 0; C < 2; ++C) {
    for (int I = 0; I < PerProcess; ++I) {
      const std::string Name = std::string(1, static_cast<char>('A' + C)) + std::to_string(I);
      // Stops at the first wrong value rather than reporting up to 2,000 of them.
      ASSERT_EQ(Get(HKEY_CURRENT_USER, "Software\\Mirsek", Name), Name);
    }
  }
}

TEST_F(TRegistryTest, ImportReplacesTheStoreOnlyWithATextThatParses) {
  ASSERT_EQ(Set(HKEY_CURRENT_USER, "Old", "v", "1"), 0);
  const std::string Before = ReadFile(FFile);
  std::string Error;
  // The bad line is the fifth, after a key and a value that are in order; these must not reach the
  // store either.
  EXPECT_EQ(RegImportText("REGEDIT4\n\n[HKEY_CURRENT_USER\\New]\n\"v\"=\"2\"\nbad\n", Error),
            ERROR_INVALID_DATA);
  EXPECT_EQ(Error.rfind("line 5: ", 0), 0u) << Error;
  EXPECT_EQ(ReadFile(FFile), Before);
  // The text leaves out the parent [HKEY_CURRENT_USER] and the closing blank line, which the
  // parser accepts although the export would write both.
  EXPECT_EQ(RegImportText("REGEDIT4\n\n[HKEY_CURRENT_USER\\New]\n\"v\"=\"2\"\n", Error),
            ERROR_SUCCESS);
  // The same string still held the message of the failed import, so a successful one has to clear
  // it.
  EXPECT_EQ(Error, "");
  EXPECT_EQ(Get(HKEY_CURRENT_USER, "Old", "v"), std::nullopt);
  EXPECT_EQ(Get(HKEY_CURRENT_USER, "New", "v"), "2");
}

TEST_F(TRegistryTest, AStoreOfTenMegabytesWorks) {
  std::string Text = "REGEDIT4\n\n[HKEY_CURRENT_USER]\n\n";
  const std::string Value(1000, 'v');
  // A key takes about 1,040 bytes with its value, so the loop makes roughly 10,000 keys, and those
  // numbered 5000 and 5001 lie near the middle.
  for (int I = 0; Text.size() < 10 * 1024 * 1024; ++I)
    Text += "[HKEY_CURRENT_USER\\Key" + std::to_string(I) + "]\n\"Value\"=\"" + Value + "\"\n\n";
  std::string Error;
  ASSERT_EQ(RegImportText(Text, Error), ERROR_SUCCESS) << Error;
  // Makes the next read parse the whole file instead of using what the import may have left in
  // memory.
  Reload();
  EXPECT_EQ(Get(HKEY_CURRENT_USER, "key5000", "value"), Value);
  EXPECT_EQ(Set(HKEY_CURRENT_USER, "key5000", "value", "short"), ERROR_SUCCESS);
  Reload();
  EXPECT_EQ(Get(HKEY_CURRENT_USER, "Key5000", "Value"), "short");
  // Changing one value rewrites the whole file, so the neighbouring key is checked as well.
  EXPECT_EQ(Get(HKEY_CURRENT_USER, "Key5001", "Value"), Value);
}

}  // namespace
}  // namespace mirsek
