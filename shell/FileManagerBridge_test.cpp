#include "shell/FileManagerBridge.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>

#include "platform/Registry.h"
#include "tests/support/TestTempDir.h"

namespace mirsek {
namespace {

using testing::ReadFile;
using testing::TTempDir;

// Braced and upper case, the form TFolderHandler::Clsid has; the stems below are the same CLSIDs
// without braces and in lower case, so a change here must be made there too.
const std::string Ours = "{5A3C7E94-2B6D-4F18-9C05-D7E2A61B38F4}";
const std::string Theirs = "{0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0}";
const std::string Program = "/opt/mirsek/bin/mirsek-shell";
// File names start with this stem. Dolphin adds only the extension, while Nemo and
// FileManagerActions add the entry's offset in three digits: offset 1 gives "-001".
const std::string OurStem = "mirsek-5a3c7e94-2b6d-4f18-9c05-d7e2a61b38f4";
const std::string TheirStem = "mirsek-0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0";

std::vector<TMenuEntry> OurEntries() {
  // The third field is the offset within the handler's own menu, the number that also follows the
  // comma in an invoke target.
  return {{Ours, "ContMenu", 0, "Search with Mirsek..."},
          {Ours, "ContMenu", 1, "Search with Mirsek and Go..."}};
}
std::vector<TMenuEntry> BothHandlers() {
  std::vector<TMenuEntry> E = OurEntries();
  // Offset 0 again: offsets start afresh for each handler, so only the CLSID and the offset
  // together identify an entry.
  E.push_back({Theirs, "Other", 0, "Count lines"});
  return E;
}

// A user's world in a temporary folder: HOME, the XDG folders and the registry store.
class TBridgeHome : public ::testing::Test {
 protected:
  void SetUp() override {
    Saved("HOME");
    Saved("XDG_DATA_HOME");
    Saved("XDG_CONFIG_HOME");
    Saved("XDG_CONFIG_DIRS");
    ::setenv("HOME", Home.Path().c_str(), 1);
    ::setenv("XDG_DATA_HOME", (Home.Path() + "data").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (Home.Path() + "config").c_str(), 1);
    ::setenv("XDG_CONFIG_DIRS", (Home.Path() + "etc-xdg").c_str(), 1);
    SetRegistryFileForTesting("");
    Paths = TBridgePaths::FromEnvironment();
    // Every file manager there, Nautilus without python3-nautilus: every format is written.
    Paths.Installed = TInstalledFileManagers::All();
    Paths.Installed.NautilusPython = false;
  }
  void TearDown() override {
    for (const auto& [Name, Value] : FSaved) {
      if (Value)
        ::setenv(Name.c_str(), Value->c_str(), 1);
      else
        ::unsetenv(Name.c_str());
    }
    SetRegistryFileForTesting("");
  }

  void Saved(const char* Name) {
    const char* V = std::getenv(Name);
    // The value is copied because the pointer getenv returns may stop being valid at a later
    // setenv of the same name.
    FSaved.emplace_back(Name, V != nullptr ? std::optional<std::string>(V) : std::nullopt);
  }

  // Every file below the data and config folders (the registry's aside) with its bytes, mode
  // and inode.
  std::map<std::string, std::string> Snapshot() const {
    // Keys are full paths, so two equal snapshots also mean that no file was added or removed.
    std::map<std::string, std::string> S;
    for (const char* Top : {"data", "config"}) {
      std::error_code Ec;
      const std::filesystem::path Root = Home.Path() + Top;
      // A folder that does not exist yet sets Ec and ends the loop at once, so it adds nothing
      // instead of throwing.
      for (std::filesystem::recursive_directory_iterator It(Root, Ec), End; !Ec && It != End;
           It.increment(Ec)) {
        struct stat St {};
        ::lstat(It->path().c_str(), &St);
        // lstat does not follow links, so symbolic links are skipped here along with folders.
        if (!S_ISREG(St.st_mode)) continue;
        // rfind with position 0 tests for a prefix. The registry store is left out because tests
        // change it between two snapshots that should still be equal.
        if (It->path().string().rfind(Home.Path() + "config/mirsek/", 0) == 0) continue;
        // The mode is printed in decimal, so a 0755 file starts with "493:". The inode gives away
        // a file that was replaced by a new one with the same bytes.
        S[It->path().string()] = std::to_string(St.st_mode & 07777) + ":" +
                                 std::to_string(St.st_ino) + ":" + ReadFile(It->path());
      }
    }
    return S;
  }

  // Folder's result ends in a slash, so the name can follow directly.
  std::string In(TActionFormat Format, const std::string& Name) const {
    return Paths.Folder(Format) + Name;
  }
  static bool Exists(const std::string& Path) {
    struct stat St {};
    // lstat, so that a dangling symbolic link still counts as existing.
    return ::lstat(Path.c_str(), &St) == 0;
  }
  static unsigned Mode(const std::string& Path) {
    // Zeroed first: if stat fails the answer is 0, which matches neither 0755 nor 0644 and fails
    // the caller's check.
    struct stat St {};
    ::stat(Path.c_str(), &St);
    return St.st_mode & 07777;
  }

  TTempDir Home;
  // Holds the environment as SetUp left it; a test that changes a variable afterwards has to call
  // FromEnvironment again to see the effect.
  TBridgePaths Paths;

 private:
  // nullopt stands for a variable that was not set.
  std::vector<std::pair<std::string, std::optional<std::string>>> FSaved;
};

TEST_F(TBridgeHome, PathsFollowTheEnvironmentAndFallBackToHome) {
  EXPECT_EQ(Paths.DataHome, Home.Path() + "data/");
  EXPECT_EQ(Paths.UcaXml(), Home.Path() + "config/Thunar/uca.xml");
  EXPECT_EQ(Paths.ConfigDirs, std::vector<std::string>{Home.Path() + "etc-xdg/"});
  ::setenv("XDG_DATA_HOME", "relative/ignored", 1);
  ::unsetenv("XDG_CONFIG_HOME");
  ::unsetenv("XDG_CONFIG_DIRS");
  // Read anew after the changes. The relative XDG_DATA_HOME has to be passed over as if unset, as
  // the XDG base directory rules ask, so the data folders come out below HOME.
  const TBridgePaths P = TBridgePaths::FromEnvironment();
  EXPECT_EQ(P.Folder(afDolphin), Home.Path() + ".local/share/kio/servicemenus/");
  EXPECT_EQ(P.Folder(afNautilus), Home.Path() + ".local/share/nautilus/scripts/");
  EXPECT_EQ(P.Folder(afNemo), Home.Path() + ".local/share/nemo/actions/");
  EXPECT_EQ(P.Folder(afFileManagerActions), Home.Path() + ".local/share/file-manager/actions/");
  EXPECT_EQ(P.UcaXml(), Home.Path() + ".config/Thunar/uca.xml");
  EXPECT_EQ(P.ConfigDirs, std::vector<std::string>{"/etc/xdg/"});
}

TEST_F(TBridgeHome, WritesEveryFormatOnceAndASecondWriteChangesNothing) {
  WriteActionFiles(BothHandlers(), Program, Paths);
  const std::string Dolphin = In(afDolphin, OurStem + ".desktop");
  EXPECT_EQ(Mode(Dolphin), 0755u);  // Dolphin ignores a service menu that is not executable
  EXPECT_EQ(Mode(In(afNautilus, "Search with Mirsek and Go...")), 0755u);
  EXPECT_EQ(Mode(In(afNemo, OurStem + "-001.nemo_action")), 0644u);
  EXPECT_EQ(Mode(In(afFileManagerActions, TheirStem + "-000.desktop")), 0644u);
  EXPECT_NE(ReadFile(Paths.UcaXml()).find("<name>Count lines</name>"), std::string::npos);
  const auto First = Snapshot();
  EXPECT_EQ(First.size(), 2u + 3u + 3u + 3u + 1u);
  WriteActionFiles(BothHandlers(), Program, Paths);
  EXPECT_EQ(Snapshot(), First);  // same bytes, modes and files: nothing was replaced
}

TEST_F(TBridgeHome, AHandlerThatGoesTakesItsFilesAndLeavesOursAndTheUsers) {
  // The user's own files beside ours, one in each folder, and a uca.xml of their own.
  const std::string UserScript = In(afNautilus, "My script");
  const std::string UserNemo = In(afNemo, "mine.nemo_action");
  const std::string UserMenu = In(afDolphin, "mine.desktop");
  const std::string UserFma = In(afFileManagerActions, "mine.desktop");
  std::filesystem::create_directories(Paths.Folder(afNautilus));
  std::filesystem::create_directories(Paths.Folder(afNemo));
  std::filesystem::create_directories(Paths.Folder(afDolphin));
  std::filesystem::create_directories(Paths.Folder(afFileManagerActions));
  std::filesystem::create_directories(Paths.ConfigHome + "Thunar");
  for (const std::string& P : {UserScript, UserNemo, UserMenu, UserFma})
    testing::WriteFile(P, "[Desktop Entry]\nName=mine\nX-Mirsek-Generated=false\n");
  const std::string UserUca =
      "<?xml version=\"1.0\"?>\n<actions>\n<action><name>Mine</name><unique-id>1-1</unique-id>"
      "<command>true</command></action>\n</actions>\n";
  testing::WriteFile(Paths.UcaXml(), UserUca);

  WriteActionFiles(BothHandlers(), Program, Paths);
  EXPECT_TRUE(Exists(In(afNemo, TheirStem + "-000.nemo_action")));
  EXPECT_TRUE(Exists(In(afNautilus, "Count lines")));
  WriteActionFiles(OurEntries(), Program, Paths);
  for (const auto& [Format, Name] : std::vector<std::pair<TActionFormat, std::string>>{
           {afDolphin, TheirStem + ".desktop"},
           {afNautilus, "Count lines"},
           {afNemo, TheirStem + "-000.nemo_action"},
           {afFileManagerActions, TheirStem + "-000.desktop"}})
    EXPECT_FALSE(Exists(In(Format, Name))) << Name;
  EXPECT_TRUE(Exists(In(afDolphin, OurStem + ".desktop")));
  EXPECT_TRUE(Exists(In(afNautilus, "Search with Mirsek...")));
  EXPECT_TRUE(Exists(In(afNemo, OurStem + "-001.nemo_action")));
  EXPECT_TRUE(Exists(In(afFileManagerActions, OurStem + "-000.desktop")));
  EXPECT_EQ(ReadFile(Paths.UcaXml()).find("Count lines"), std::string::npos);
  EXPECT_NE(ReadFile(Paths.UcaXml()).find("Search with Mirsek and Go..."), std::string::npos);

  // Nothing registered any more: only the user's files are left, as they were.
  WriteActionFiles({}, Program, Paths);
  EXPECT_EQ(ReadFile(Paths.UcaXml()), UserUca);
  for (const std::string& P : {UserScript, UserNemo, UserMenu, UserFma})
    EXPECT_EQ(ReadFile(P), "[Desktop Entry]\nName=mine\nX-Mirsek-Generated=false\n") << P;
  for (TActionFormat F : ActionFormats) {
    if (!Paths.Installed.Reads(F)) continue;
    std::size_t N = 0;
    for (const auto& E : std::filesystem::directory_iterator(Paths.Folder(F))) N += E.exists();
    EXPECT_EQ(N, 1u) << Paths.Folder(F);
  }
}

// A user who copies one of our files under a name of their own and edits it keeps it.
TEST_F(TBridgeHome, ACopyOfOursUnderAnotherNameIsTheUsers) {
  Paths.Installed.NautilusPython = true;  // the extension too; the scripts then go
  WriteActionFiles(BothHandlers(), Program, Paths);
  Paths.Installed.NautilusPython = false;
  WriteActionFiles(BothHandlers(), Program, Paths);
  const std::vector<std::pair<TActionFormat, std::string>> Originals = {
      {afDolphin, OurStem + ".desktop"},
      {afNautilus, "Search with Mirsek..."},
      {afNemo, OurStem + "-000.nemo_action"},
      {afFileManagerActions, OurStem + "-000.desktop"},
  };
  std::vector<std::string> Copies;
  for (const auto& [Format, Name] : Originals) {
    const std::string Copy = Paths.Folder(Format) + "my own " + Name;
    testing::WriteFile(Copy, ReadFile(In(Format, Name)) + "# edited\n");
    Copies.push_back(Copy);
  }
  const std::string PyCopy = Paths.Folder(afNautilusPython) + "mine.py";
  std::filesystem::create_directories(Paths.Folder(afNautilusPython));
  testing::WriteFile(PyCopy, "# X-Mirsek-Generated=true\n");
  Copies.push_back(PyCopy);
  WriteActionFiles({}, Program, Paths);
  for (const auto& [Format, Name] : Originals) EXPECT_FALSE(Exists(In(Format, Name))) << Name;
  for (const std::string& Copy : Copies) EXPECT_TRUE(Exists(Copy)) << Copy;
  UnregisterFileManagers(Paths);
  for (const std::string& Copy : Copies) EXPECT_TRUE(Exists(Copy)) << Copy;
}

// Each format only where its file manager is there; where it is not, ours go from its folder
// (also when an older version wrote them there), and --unregister-all takes them all.
TEST_F(TBridgeHome, EachFileManagerGetsItsFilesOnlyWhereItIsThere) {
  WriteActionFiles(OurEntries(), Program, Paths);
  const std::string Extension = In(afNautilusPython, OurStem + ".py");
  struct {
    const char* What;
    bool TInstalledFileManagers::*Flag;
    std::vector<std::string> Gone;
  } const Cases[] = {
      {"Dolphin", &TInstalledFileManagers::Dolphin, {In(afDolphin, OurStem + ".desktop")}},
      {"Nemo", &TInstalledFileManagers::Nemo, {In(afNemo, OurStem + "-001.nemo_action")}},
      {"Caja and PCManFM-Qt",
       &TInstalledFileManagers::FileManagerActions,
       {In(afFileManagerActions, OurStem + "-000.desktop")}},
      {"Nautilus", &TInstalledFileManagers::Nautilus, {In(afNautilus, "Search with Mirsek...")}},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.What);
    for (const std::string& P : C.Gone) EXPECT_TRUE(Exists(P)) << P;
    Paths.Installed.*C.Flag = false;
    WriteActionFiles(OurEntries(), Program, Paths);
    for (const std::string& P : C.Gone) EXPECT_FALSE(Exists(P)) << P;
    EXPECT_FALSE(Exists(Extension));
    Paths.Installed.*C.Flag = true;
  }
  // python3-nautilus: the extension takes the scripts' place.
  Paths.Installed.NautilusPython = true;
  WriteActionFiles(OurEntries(), Program, Paths);
  EXPECT_TRUE(Exists(Extension));
  EXPECT_FALSE(Exists(In(afNautilus, "Search with Mirsek...")));
  EXPECT_FALSE(Exists(In(afNautilus, "Search with Mirsek and Go...")));
  // Without Thunar, ours leave its file and the user's stay.
  const std::string Uca = ReadFile(Paths.UcaXml());
  EXPECT_NE(Uca.find("mirsek-"), std::string::npos);
  Paths.Installed.Thunar = false;
  WriteActionFiles(OurEntries(), Program, Paths);
  EXPECT_EQ(ReadFile(Paths.UcaXml()).find("mirsek-"), std::string::npos);
  std::filesystem::remove(Paths.UcaXml());
  WriteActionFiles(OurEntries(), Program, Paths);
  EXPECT_FALSE(Exists(Paths.UcaXml()));  // none made

  // Python's compiled copy goes with the extension, another module's stays.
  const std::string Cache = Paths.Folder(afNautilusPython) + "__pycache__/";
  std::filesystem::create_directories(Cache);
  testing::WriteFile(Cache + OurStem + ".cpython-311.pyc", "x");
  testing::WriteFile(Cache + "mine.cpython-311.pyc", "x");
  Paths.Installed.Thunar = true;
  WriteActionFiles(OurEntries(), Program, Paths);
  UnregisterFileManagers(Paths);
  EXPECT_FALSE(Exists(Cache + OurStem + ".cpython-311.pyc"));
  EXPECT_TRUE(Exists(Cache + "mine.cpython-311.pyc"));
  EXPECT_EQ(Snapshot().size(), 2u);  // the other module's copy and uca.xml without ours
  EXPECT_EQ(ReadFile(Paths.UcaXml()).find("<action>"), std::string::npos);
}

TEST_F(TBridgeHome, TheFileManagersThereAreFoundOnThePathAndInTheDataFolders) {
  const std::string Bin = Home.MakeDir("bin");
  const std::string Data = Home.MakeDir("share");
  for (const char* P : {"thunar", "nemo"}) {
    testing::WriteFile(Bin + "/" + P, "#!/bin/sh\n");
    ::chmod((Bin + "/" + P).c_str(), 0755);
  }
  testing::WriteFile(Bin + "/dolphin", "not executable");
  for (const char* D : {"nautilus", "nautilus-python", "pcmanfm-qt"})
    std::filesystem::create_directories(Data + "/" + D);
  Saved("PATH");
  Saved("XDG_DATA_DIRS");
  ::setenv("PATH", ("relative:" + Bin).c_str(), 1);
  ::setenv("XDG_DATA_DIRS", ("relative:" + Data).c_str(), 1);
  TInstalledFileManagers I = TInstalledFileManagers::FromEnvironment();
  EXPECT_TRUE(I.Thunar);
  EXPECT_TRUE(I.Nemo);
  EXPECT_FALSE(I.Dolphin);
  EXPECT_TRUE(I.Nautilus);
  EXPECT_TRUE(I.NautilusPython);
  EXPECT_TRUE(I.FileManagerActions);
  EXPECT_TRUE(I.Reads(afNautilusPython));
  EXPECT_FALSE(I.Reads(afNautilus));
  ::setenv("PATH", Home.MakeDir("empty").c_str(), 1);
  ::setenv("XDG_DATA_DIRS", (Home.Path() + "empty").c_str(), 1);
  I = TInstalledFileManagers::FromEnvironment();
  EXPECT_FALSE(I.Thunar || I.Nemo || I.Dolphin || I.Nautilus || I.NautilusPython ||
               I.FileManagerActions);
}

// Both names our entries need in the Nautilus folder are taken, one by a plain script and one by a
// symbolic link. Neither may be replaced, and the failure must not keep the other formats from
// being written.
TEST_F(TBridgeHome, AFileOfTheSameNameThatIsNotOursIsLeftAloneAndTheWriteFails) {
  std::filesystem::create_directories(Paths.Folder(afNautilus));
  const std::string Taken = In(afNautilus, "Search with Mirsek...");
  testing::WriteFile(Taken, "#!/bin/sh\necho the user's\n");
  // The link points outside the temporary folder, so the check below looks at the link itself and
  // not at its target.
  std::filesystem::create_symlink("/etc/passwd", In(afNautilus, "Search with Mirsek and Go..."));
  try {
    WriteActionFiles(OurEntries(), Program, Paths);
    ADD_FAILURE() << "no failure reported";
  } catch (const EBridge& E) {
    // The exception gathers every failure into one text, so the test searches for a part of it
    // rather than comparing the whole.
    EXPECT_NE(std::string(E.what()).find(Taken + " is not ours"), std::string::npos) << E.what();
  }
  EXPECT_EQ(ReadFile(Taken), "#!/bin/sh\necho the user's\n");
  EXPECT_TRUE(std::filesystem::is_symlink(In(afNautilus, "Search with Mirsek and Go...")));
  // The other formats were written all the same.
  EXPECT_TRUE(Exists(In(afNemo, OurStem + "-000.nemo_action")));
  EXPECT_TRUE(Exists(Paths.UcaXml()));
}

TEST_F(TBridgeHome, AUcaXmlThatDoesNotParseIsNeverOverwritten) {
  std::filesystem::create_directories(Paths.ConfigHome + "Thunar");
  const std::string Broken = "<actions>\n<action><name>half";
  testing::WriteFile(Paths.UcaXml(), Broken);
  try {
    WriteActionFiles(OurEntries(), Program, Paths);
    ADD_FAILURE() << "no failure reported";
  } catch (const EBridge& E) {
    EXPECT_NE(std::string(E.what()).find("uca.xml does not parse (line 2)"), std::string::npos)
        << E.what();
  }
  EXPECT_EQ(ReadFile(Paths.UcaXml()), Broken);
  EXPECT_TRUE(Exists(In(afDolphin, OurStem + ".desktop")));
}

TEST_F(TBridgeHome, ANewUcaXmlStartsFromTheSystemsSoItsActionsStay) {
  std::filesystem::create_directories(Home.Path() + "etc-xdg/Thunar");
  const std::string System =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<actions>\n<action><name>Open Terminal "
      "Here</name><unique-id>1-1</unique-id><command>x %f</command></action>\n</actions>\n";
  testing::WriteFile(Home.Path() + "etc-xdg/Thunar/uca.xml", System);
  // This write has to come first: it shows that the system's file alone does not cause a user's
  // file to be made. Once our entries have created one, that can't be seen any more.
  WriteActionFiles({}, Program, Paths);
  EXPECT_FALSE(Exists(Paths.UcaXml()));  // nothing of ours: no file of the user's made
  WriteActionFiles(OurEntries(), Program, Paths);
  const std::string User = ReadFile(Paths.UcaXml());
  // The 11 characters cut off are "</actions>" and its line break. All before them must open the
  // user's file unchanged, since our actions are inserted ahead of the closing tag.
  EXPECT_EQ(User.rfind(System.substr(0, System.size() - 11), 0), 0u) << User;
  EXPECT_NE(User.find("Search with Mirsek..."), std::string::npos);
  EXPECT_EQ(ReadFile(Home.Path() + "etc-xdg/Thunar/uca.xml"), System);
}

// Four keys give two handlers: Broken is dropped for its value, and Again, under Directory,
// repeats a CLSID already found under Folder.
TEST_F(TBridgeHome, RegisteredHandlersComeOnceEachInTheOrderRegistered) {
  std::string Error;
  ASSERT_EQ(
      RegImportText("REGEDIT4\n\n"
                    "[HKEY_CLASSES_ROOT\\Folder\\shellex\\ContextMenuHandlers\\ContMenu]\n"
                    "@=\"" +
                        Ours +
                        "\"\n\n"
                        "[HKEY_CLASSES_ROOT\\Folder\\shellex\\ContextMenuHandlers\\Broken]\n"
                        "@=\"not a clsid\"\n\n"
                        "[HKEY_CLASSES_ROOT\\Folder\\shellex\\ContextMenuHandlers\\" +
                        "{0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0}]\n\n"
                        "[HKEY_CLASSES_ROOT\\Directory\\shellex\\ContextMenuHandlers\\Again]\n"
                        "@=\"" +
                        Ours + "\"\n\n",
                    Error),
      ERROR_SUCCESS)
      << Error;
  const std::vector<TFolderHandler> H = RegisteredFolderHandlers();
  ASSERT_EQ(H.size(), 2u);
  EXPECT_EQ(H[0].Clsid, Ours);
  // The first registration wins, so the name is ContMenu and not Again.
  EXPECT_EQ(H[0].Name, "ContMenu");
  // The key is written in lower case in the store; the result is in upper case like any other
  // Clsid.
  EXPECT_EQ(H[1].Clsid, Theirs);  // the key named by its CLSID, without a value
}

TEST_F(TBridgeHome, AStoreThatDoesNotParseStopsTheRefreshBeforeAnyFileChanges) {
  // Files must exist beforehand, or a refresh that wrongly removed them would go unnoticed.
  WriteActionFiles(OurEntries(), Program, Paths);
  const auto Before = Snapshot();
  const std::string Store = RegistryFile();
  // No test step has written the store yet, so its folder may be missing.
  std::filesystem::create_directories(std::filesystem::path(Store).parent_path());
  testing::WriteFile(Store, "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\SOFTWARE]\nnonsense\n");
  std::vector<std::string> Warnings;
  try {
    RefreshFileManagers(Program, Paths, Warnings);
    ADD_FAILURE() << "no failure reported";
  } catch (const EBridge& E) {
    EXPECT_NE(std::string(E.what()).find(Store + " does not parse"), std::string::npos) << E.what();
  }
  // The broken store itself does not disturb this comparison, because Snapshot leaves the
  // registry's folder out; its bytes are checked separately below.
  EXPECT_EQ(Snapshot(), Before);
  EXPECT_EQ(ReadFile(Store), "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\SOFTWARE]\nnonsense\n");
}

TEST_F(TBridgeHome, AHandlerThatCanNotBeLoadedIsNamedAndLosesItsEntries) {
  WriteActionFiles(BothHandlers(), Program, Paths);
  std::string Error;
  // Only Other is registered, with a library that does not exist. Our handler is missing from the
  // store, so its files go as well, but without a warning, since nothing asks for it.
  ASSERT_EQ(RegImportText("REGEDIT4\n\n"
                          "[HKEY_CLASSES_ROOT\\CLSID\\" +
                              Theirs +
                              "\\InprocServer32]\n"
                              "@=\"" +
                              Home.Path() +
                              "missing.so\"\n\n"
                              "[HKEY_CLASSES_ROOT\\Folder\\shellex\\ContextMenuHandlers\\Other]\n"
                              "@=\"" +
                              Theirs + "\"\n\n",
                          Error),
            ERROR_SUCCESS)
      << Error;
  std::vector<std::string> Warnings;
  RefreshFileManagers(Program, Paths, Warnings);
  ASSERT_EQ(Warnings.size(), 1u);
  EXPECT_NE(Warnings[0].find("handler Other " + Theirs + " can't be created"), std::string::npos)
      << Warnings[0];
  // No entries left: no file of ours; Thunar's file stays, without actions.
  EXPECT_EQ(Snapshot().size(), 1u);
  EXPECT_EQ(ReadFile(Paths.UcaXml()).find("<action>"), std::string::npos);
}

TEST_F(TBridgeHome, InvokeRefusesWhatIsNotItsForm) {
  // In turn: empty, no offset, no CLSID, nothing after the comma, a negative offset, one past the
  // largest 16-bit number, and digits followed by a letter.
  for (const char* Target :
       {"", "{5A3C7E94-2B6D-4F18-9C05-D7E2A61B38F4}", "x,0",
        "{5A3C7E94-2B6D-4F18-9C05-D7E2A61B38F4},", "{5A3C7E94-2B6D-4F18-9C05-D7E2A61B38F4},-1",
        "{5A3C7E94-2B6D-4F18-9C05-D7E2A61B38F4},65536",
        "{5A3C7E94-2B6D-4F18-9C05-D7E2A61B38F4},1x"})
    EXPECT_THROW(InvokeHandler(Target, "/"), EBridge) << Target;
  // The target is well formed here; what is refused is the argument list, first for lacking "--"
  // and then for carrying two paths.
  EXPECT_NE(RunInvoke("{5A3C7E94-2B6D-4F18-9C05-D7E2A61B38F4},0", {"/"}), 0);
  EXPECT_NE(RunInvoke("{5A3C7E94-2B6D-4F18-9C05-D7E2A61B38F4},0", {"--", "/", "/tmp"}), 0);
  // Registered nowhere in this store.
  try {
    // This target passes the parsing, so the message is checked to make sure the failure comes
    // from creating the handler.
    InvokeHandler("{5A3C7E94-2B6D-4F18-9C05-D7E2A61B38F4},0", "/");
    ADD_FAILURE();
  } catch (const EBridge& E) {
    EXPECT_NE(std::string(E.what()).find("can't be created"), std::string::npos) << E.what();
  }
}

#if defined(MIRSEKOBJ_PATH) && defined(MIRSEK_TESTCOM)
// From here on the tests load real handlers, so they are built only when both library paths are
// defined. The macros are string literals that join the text around them.
const std::string TestHandler = "{8E1F5A62-3B4C-4D7E-9F10-A2B3C4D5E6F7}";

// The store with the folder extension and, when asked, the test handler registered for folders.
void RegisterHandlers(bool WithTestHandler) {
  std::string Text = "REGEDIT4\n\n[HKEY_CLASSES_ROOT\\CLSID\\" + Ours +
                     "\\InprocServer32]\n@=\"" MIRSEKOBJ_PATH "\"\n\n";
  if (WithTestHandler)
    Text += "[HKEY_CLASSES_ROOT\\CLSID\\" + TestHandler +
            "\\InprocServer32]\n@=\"" MIRSEK_TESTCOM "\"\n\n";
  Text +=
      "[HKEY_CLASSES_ROOT\\Folder\\shellex\\ContextMenuHandlers\\ContMenu]\n@=\"" + Ours + "\"\n\n";
  if (WithTestHandler)
    Text += "[HKEY_CLASSES_ROOT\\Folder\\shellex\\ContextMenuHandlers\\TestHandler]\n@=\"" +
            TestHandler + "\"\n\n";
  std::string Error;
  // A failed ASSERT returns from this function only, and the calling test carries on; gtest also
  // requires the function to return void for it.
  ASSERT_EQ(RegImportText(Text, Error), ERROR_SUCCESS) << Error;
}

std::string Traced(const char* Name) {
  return RegReadString(HKEY_CURRENT_USER, "Software\\MirsekTestCom", Name).value_or("<none>");
}

TEST_F(TBridgeHome, ASecondHandlersEntriesComeAndGoWhileOursStay) {
  RegisterHandlers(true);
  std::vector<std::string> Warnings;
  RefreshFileManagers(Program, Paths, Warnings);
  EXPECT_TRUE(Warnings.empty()) << Warnings[0];
  // Each handler was asked about one folder: the user's home.
  EXPECT_EQ(Traced("Path"), Home.Path().substr(0, Home.Path().size() - 1));
  const std::string TestStem = "mirsek-8e1f5a62-3b4c-4d7e-9f10-a2b3c4d5e6f7";
  for (const std::string& Name :
       {std::string("Search with Mirsek..."), std::string("Search with Mirsek and Go..."),
        std::string("Test entry one"), std::string("Test entry two")})
    EXPECT_TRUE(Exists(In(afNautilus, Name))) << Name;
  // A submenu has no place in the formats: it is left out.
  EXPECT_FALSE(Exists(In(afNautilus, "Test sub entry")));
  EXPECT_FALSE(Exists(In(afNemo, TestStem + "-002.nemo_action")));
  EXPECT_NE(ReadFile(In(afNemo, TestStem + "-001.nemo_action")).find("Name=Test entry two\n"),
            std::string::npos);
  EXPECT_NE(ReadFile(In(afDolphin, OurStem + ".desktop")).find("Name=Search with Mirsek...\n"),
            std::string::npos);
  EXPECT_NE(ReadFile(Paths.UcaXml()).find("<name>Test entry one</name>"), std::string::npos);

  RegisterHandlers(false);
  const auto Both = Snapshot();
  RefreshFileManagers(Program, Paths, Warnings);
  const auto OursOnly = Snapshot();
  EXPECT_EQ(OursOnly.size(), 1u + 2u + 2u + 2u + 1u);
  for (const auto& [Path, Content] : OursOnly) {
    if (Path == Paths.UcaXml()) continue;
    EXPECT_EQ(Both.at(Path), Content) << Path;  // ours not even replaced
  }
  EXPECT_EQ(ReadFile(Paths.UcaXml()).find("Test entry"), std::string::npos);
  EXPECT_NE(ReadFile(Paths.UcaXml()).find("Search with Mirsek and Go..."), std::string::npos);
  for (TActionFormat F : ActionFormats) {
    if (!Paths.Installed.Reads(F)) continue;
    for (const auto& E : std::filesystem::directory_iterator(Paths.Folder(F)))
      EXPECT_EQ(E.path().filename().string().find("8e1f5a62"), std::string::npos) << E.path();
  }
}

TEST_F(TBridgeHome, InvokeRunsTheHandlersCommandForThePath) {
  RegisterHandlers(true);
  // Spaces, both kinds of quotes and a dollar sign: the path must reach the handler exactly as
  // given, with no shell-like expansion or splitting.
  const std::string Folder = Home.MakeDir("a 'b' \"c\" $d");
  InvokeHandler(TestHandler + ",1", Folder);
  EXPECT_EQ(Traced("Path"), Folder);
  EXPECT_EQ(Traced("Invoked"), "1");
  // The same through the command-line form, with the other offset so that the recorded value has
  // to change from "1" to "0".
  EXPECT_EQ(RunInvoke(TestHandler + ",0", {"--", Folder}), 0);
  EXPECT_EQ(Traced("Invoked"), "0");
  try {
    InvokeHandler(TestHandler + ",3", Folder);
    ADD_FAILURE() << "offset 3 accepted";
  } catch (const EBridge& E) {
    EXPECT_NE(std::string(E.what()).find("has no entry at offset 3"), std::string::npos)
        << E.what();
  }
  // Still the value from the call before: the refused offset never reached the handler's command.
  EXPECT_EQ(Traced("Invoked"), "0");
}
#endif

}  // namespace
}  // namespace mirsek
