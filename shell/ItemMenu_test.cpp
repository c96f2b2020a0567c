// The item menu on the fixture desktop (tests/support/FixtureDesktop.h): its entries, order
// and offsets for a text file, a folder and several items; what each entry does; handlers that
// work and handlers that fail in every way; and names a shell or a mask would misread.
#include "shell/ItemMenu.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QClipboard>
#include <QDBusConnection>
#include <QDeadlineTimer>
#include <QMimeData>
#include <QUrl>
#include <QWidget>
#include <cctype>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/ComLibrary.h"
#include "platform/ComObj.h"
#include "platform/Menu.h"
#include "platform/Registry.h"
#include "platform/Window.h"
#include "tests/testcom/TestHandler.h"
#include "shell/Applications.h"
#include "shell/Clipboard.h"
#include "shell/ErrorBox.h"
#include "shell/FileInfo.h"
#include "shell/ShellNamespace.h"
#include "tests/support/FakeDesktopServices.h"
#include "tests/support/FixtureDesktop.h"

namespace mirsek {
namespace {

using testing::FixtureDesktop;
using testing::TRecord;

// Identifiers as the window asks for them: offset + 1.
constexpr UINT First = 1;
constexpr UINT ActionsAt = ItemMenuFixedBlock + ItemMenuApplicationSlots;

std::string Id(UINT Offset) { return std::to_string(First + Offset); }

// The menu as one line: "id text" per entry, "-" for a separator, "text [...]" for a submenu,
// "(default)" and "(grayed)" after the text.
std::string Dump(HMENU Menu) {
  std::string Out;
  for (const TMenuItemView& I : GetMenuItems(Menu)) {
    if (!Out.empty()) Out += "; ";
    if (I.IsSeparator()) {
      Out += "-";
    } else if (I.SubMenu != nullptr) {
      Out += I.Text + " [" + Dump(I.SubMenu) + "]";
    } else {
      Out += std::to_string(I.Id) + " " + I.Text;
      if (I.IsDefault()) Out += " (default)";
      if (!I.IsEnabled()) Out += " (grayed)";
    }
  }
  return Out;
}

HMENU SubMenuNamed(HMENU Menu, const std::string& Text) {
  for (const TMenuItemView& I : GetMenuItems(Menu))
    if (I.SubMenu != nullptr && I.Text == Text) return I.SubMenu;
  return nullptr;
}

std::string Verb(IContextMenu* Menu, UINT Offset, UINT Type = GCS_VERBA) {
  char Buffer[260] = "untouched";
  if (FAILED(Menu->GetCommandString(Offset, Type, nullptr, Buffer, sizeof Buffer)))
    return "<failed>";
  return Buffer;
}

QByteArray Bytes(const std::string& S) { return QByteArray(S.data(), qsizetype(S.size())); }

template <class F>
void ServeEvents(int Ms, F&& Done) {
  QDeadlineTimer Deadline(Ms);
  while (!Done() && !Deadline.hasExpired())
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

class ItemMenu : public ::testing::Test {
 protected:
  void SetUp() override {
    char* Real = realpath(Tmp.Path().c_str(), nullptr);
    Dir = Real;
    free(Real);
    Text = Dir + "/notes.txt";
    testing::WriteFile(Text, "hello\n");
    Folder = Dir + "/sub";
    ASSERT_EQ(mkdir(Folder.c_str(), 0755), 0);
    // Each test starts from an empty registry (the handler libraries read the same store, as
    // they carry their own copy of the registry code).
    std::filesystem::remove(StoreFile());
    FixtureDesktop().ClearRecords();
    SetErrorBoxHook([this](const std::string& M) { Errors.push_back(M); });
  }

  void TearDown() override {
    SetErrorBoxHook(nullptr);
    CoFreeUnusedLibraries();
    EXPECT_EQ(ComServer().ObjectCount(), 0) << "an object was not released";
    EXPECT_EQ(CoLoadedLibraryCount(), 0) << "a handler library is still held";
    std::filesystem::remove(StoreFile());
  }

  static std::string StoreFile() { return FixtureDesktop().ConfigHome + "/mirsek/registry.reg"; }

  // Registers a handler class for the items under Root ("*", "Folder", "Directory").
  static void Register(const std::string& Name, const CLSID& Class, const std::string& Library,
                       const std::string& Root = "*") {
    const std::string Id = GUIDToString(Class);
    CreateRegKey("CLSID\\" + Id + "\\InprocServer32", "", Library);
    CreateRegKey(Root + "\\shellex\\ContextMenuHandlers\\" + Name, "", Id);
  }

  // The item menu of the paths as the window gets it: through the desktop, the folder and
  // GetUIObjectOf of the names.
  static TComPtr<IContextMenu3> MenuOf(const std::vector<std::string>& Paths) {
    TComPtr<IShellFolder> Desktop, Parent;
    EXPECT_EQ(SHGetDesktopFolder(Desktop.Put()), S_OK);
    LPITEMIDLIST FolderList = nullptr;
    EXPECT_EQ(Desktop->ParseDisplayName(nullptr, nullptr, FolderOf(Paths[0]).c_str(), nullptr,
                                        &FolderList, nullptr),
              S_OK);
    EXPECT_EQ(Desktop->BindToObject(FolderList, nullptr, IID_IShellFolder, Parent.PutVoid()), S_OK);
    ILFree(FolderList);
    TComPtr<IContextMenu3> Menu;
    if (!Parent) return Menu;
    std::vector<LPITEMIDLIST> Items;
    for (const auto& P : Paths) {
      LPITEMIDLIST Item = nullptr;
      EXPECT_EQ(
          Parent->ParseDisplayName(nullptr, nullptr, BaseName(P).c_str(), nullptr, &Item, nullptr),
          S_OK)
          << P;
      if (Item != nullptr) Items.push_back(Item);
    }
    std::vector<LPCITEMIDLIST> Const(Items.begin(), Items.end());
    EXPECT_EQ(Parent->GetUIObjectOf(nullptr, UINT(Const.size()), Const.data(), IID_IContextMenu3,
                                    nullptr, Menu.PutVoid()),
              S_OK);
    for (LPITEMIDLIST I : Items) ILFree(I);
    return Menu;
  }

  // A popup menu filled by the object; the HRESULT goes to Hr.
  struct TFilled {
    HMENU Menu = CreatePopupMenu();
    HRESULT Hr = E_FAIL;
    ~TFilled() { DestroyMenu(Menu); }
  };
  static void Fill(IContextMenu* Object, TFilled& Into, UINT Flags = CMF_EXPLORE | CMF_CANRENAME) {
    Into.Hr = Object->QueryContextMenu(Into.Menu, 0, First, 0x7FFF, Flags);
  }
  static HMENU OpenWithOf(IContextMenu3* Object, HMENU Menu) {
    HMENU Sub = SubMenuNamed(Menu, "Open &With");
    LRESULT Result = -1;
    EXPECT_EQ(Object->HandleMenuMsg2(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(Sub),
                                     MAKELPARAM(1, 0), &Result),
              S_OK);
    EXPECT_EQ(Result, 0);
    return Sub;
  }

  static HRESULT Invoke(IContextMenu* Object, UINT Offset) {
    CMINVOKECOMMANDINFO Info;
    Info.lpVerb = MAKEINTRESOURCEA(Offset);
    return Object->InvokeCommand(&Info);
  }
  static HRESULT Invoke(IContextMenu* Object, const char* Verb) {
    CMINVOKECOMMANDINFO Info;
    Info.lpVerb = Verb;
    return Object->InvokeCommand(&Info);
  }

  static std::string FixedTail(bool Rename) {
    return "-; " + Id(icCut) + " Cu&t; " + Id(icCopy) + " &Copy; " + Id(icCopyLocation) +
           " Copy &Location; -; " + Id(icTrash) + " Mo&ve to Trash; " +
           (Rename ? Id(icRename) + " Rena&me...; " : "") + "-; " + Id(icOpenContaining) +
           " Open Containing &Folder; " + Id(icProperties) + " P&roperties";
  }

  testing::TTempDir Tmp;
  std::string Dir, Text, Folder;
  std::vector<std::string> Errors;
};

TEST_F(ItemMenu, ATextFileShowsEveryGroupInOrderWithFixedOffsets) {
  Register("Test", testcom::CLSID_TestHandler, MIRSEK_TESTCOM);
  TComPtr<IContextMenu3> Menu = MenuOf({Text});
  ASSERT_TRUE(Menu);
  for (bool Rename : {true, false}) {
    TFilled M;
    Fill(Menu.Get(), M, Rename ? CMF_EXPLORE | CMF_CANRENAME : CMF_NORMAL);
    // The handler's range follows the three actions: its entries are offsets 291 to 293.
    const UINT H = ActionsAt + 3;
    EXPECT_EQ(M.Hr, MAKE_HRESULT(SEVERITY_SUCCESS, 0, H + 3));
    EXPECT_EQ(Dump(M.Menu),
              (Id(icOpen) + " &Open (default); Open &With [" + Id(icOtherApplication) +
               " Other &Application...]; -; " + Id(ActionsAt) + " Show Text; " + Id(ActionsAt + 1) +
               " Inspect; " + Id(ActionsAt + 2) + " Nemo on notes.txt; -; " + Id(H) +
               " Test entry one; " + Id(H + 1) + " Test entry two; Test submenu [" + Id(H + 2) +
               " Test sub entry]; " + FixedTail(Rename)));
    // Without CMF_CANRENAME offset 18 stays unused: invoking it is refused.
    EXPECT_EQ(Invoke(Menu.Get(), icRename), Rename ? S_OK : E_INVALIDARG);
  }
  EXPECT_TRUE(Errors.empty());
}

// The letter after a single "&", lower-cased; 0 when the text has none.
char Mnemonic(const std::string& Text) {
  for (std::size_t I = 0; I + 1 < Text.size(); ++I) {
    if (Text[I] != '&') continue;
    if (Text[I + 1] != '&')
      return static_cast<char>(std::tolower(static_cast<unsigned char>(Text[I + 1])));
    ++I;
  }
  return 0;
}

// Within one menu (and each of its submenus) no two entries share a letter, and each of our
// own entries has one. Entries from outside (applications, actions, handlers) keep theirs.
void ExpectMnemonicsOfTheirOwn(HMENU Menu, const std::string& Where) {
  std::map<char, std::string> Taken;
  for (const TMenuItemView& I : GetMenuItems(Menu)) {
    if (I.IsSeparator()) continue;
    if (I.SubMenu != nullptr) ExpectMnemonicsOfTheirOwn(I.SubMenu, Where + " > " + I.Text);
    const bool Ours = I.Id >= First && I.Id < First + ItemMenuFixedBlock;
    const char Letter = Mnemonic(I.Text);
    if (Ours || I.Text == "Open &With") {
      EXPECT_NE(Letter, 0) << Where << ": " << I.Text;
    }
    if (Letter == 0) continue;
    const auto [At, New] = Taken.emplace(Letter, I.Text);
    EXPECT_TRUE(New) << Where << ": " << I.Text << " and " << At->second << " share '" << Letter
                     << "'";
  }
}

TEST_F(ItemMenu, EveryEntryOfOursHasAMnemonicNoOtherEntryShares) {
  Register("Test", testcom::CLSID_TestHandler, MIRSEK_TESTCOM);
  for (const std::string& Path : {Text, Folder}) {
    TComPtr<IContextMenu3> Menu = MenuOf({Path});
    ASSERT_TRUE(Menu);
    TFilled M;
    Fill(Menu.Get(), M);
    OpenWithOf(Menu.Get(), M.Menu);
    ExpectMnemonicsOfTheirOwn(M.Menu, Path);
  }
}

// The generated "Search with Mirsek..." action file is skipped; the type's actions don't apply.
TEST_F(ItemMenu, AFolderShowsNoActionOfOtherTypesAndTheHandlersForEveryItem) {
  Register("Test", testcom::CLSID_TestHandler, MIRSEK_TESTCOM);
  TComPtr<IContextMenu3> Menu = MenuOf({Folder});
  ASSERT_TRUE(Menu);
  TFilled M;
  Fill(Menu.Get(), M);
  const UINT H = ActionsAt;
  EXPECT_EQ(Dump(M.Menu), (Id(icOpen) + " &Open (default); Open &With [" + Id(icOtherApplication) +
                           " Other &Application...]; -; " + Id(H) + " Test entry one; " +
                           Id(H + 1) + " Test entry two; Test submenu [" + Id(H + 2) +
                           " Test sub entry]; " + FixedTail(true)));
  EXPECT_EQ(RegReadString(HKEY_CURRENT_USER, testcom::TraceKey, testcom::TracePath), Folder);
}

// Several items: no Rename, no chooser for one file, and the test handler, which takes exactly
// one item, refuses its Initialize and so is left out.
TEST_F(ItemMenu, SeveralItemsActTogetherWhereThatMakesSense) {
  Register("Test", testcom::CLSID_TestHandler, MIRSEK_TESTCOM);
  const std::string Other = Dir + "/other.txt";
  testing::WriteFile(Other, "more\n");
  TComPtr<IContextMenu3> Menu = MenuOf({Text, Other});
  ASSERT_TRUE(Menu);
  TFilled M;
  Fill(Menu.Get(), M);
  const std::string Dumped = Dump(M.Menu);
  EXPECT_EQ(Dumped.substr(0, Dumped.find("; -; ")), Id(icOpen) + " &Open (default); Open &With []");
  EXPECT_EQ(Dumped.find("Test entry"), std::string::npos);
  EXPECT_EQ(Dumped.find("Rena&me"), std::string::npos);
  EXPECT_NE(Dumped.find(Id(ActionsAt) + " Show Text"), std::string::npos);
  EXPECT_NE(Dumped.find(Id(ActionsAt + 1) + " Inspect"), std::string::npos);
  EXPECT_EQ(Dumped.substr(Dumped.find("; -; " + Id(icCut))), "; " + (FixedTail(false)));
  EXPECT_EQ(Invoke(Menu.Get(), icRename), E_INVALIDARG);
  EXPECT_EQ(Invoke(Menu.Get(), icOtherApplication), E_INVALIDARG);

  // Open With: the applications of both files' type, and no chooser for one file.
  HMENU Sub = OpenWithOf(Menu.Get(), M.Menu);
  const auto Apps = AllApplicationsFor("text/plain");
  ASSERT_FALSE(Apps.empty());
  EXPECT_EQ(GetMenuItems(Sub).size(), Apps.size());

  // Copy takes both, Trash moves both.
  ASSERT_EQ(Invoke(Menu.Get(), icCopy), S_OK);
  EXPECT_EQ(QApplication::clipboard()->mimeData()->data("text/uri-list"),
            Bytes(FileUriFromBytes(Text) + "\r\n" + FileUriFromBytes(Other) + "\r\n"));
  ASSERT_EQ(Invoke(Menu.Get(), icTrash), S_OK);
  EXPECT_NE(access(Text.c_str(), F_OK), 0);
  EXPECT_NE(access(Other.c_str(), F_OK), 0);
  EXPECT_TRUE(Errors.empty());
}

TEST_F(ItemMenu, OpenWithIsFilledWhenItOpensAndOnlyOnce) {
  TComPtr<IContextMenu3> Menu = MenuOf({Text});
  ASSERT_TRUE(Menu);
  TFilled M;
  Fill(Menu.Get(), M);
  HMENU Sub = SubMenuNamed(M.Menu, "Open &With");
  ASSERT_NE(Sub, nullptr);
  EXPECT_EQ(Dump(Sub), Id(icOtherApplication) + " Other &Application...");

  std::string Expected;
  const auto Apps = AllApplicationsFor("text/plain");
  ASSERT_GE(Apps.size(), 2u);
  for (std::size_t I = 0; I < Apps.size(); ++I)
    Expected += Id(ItemMenuFixedBlock + UINT(I)) + " " + Apps[I].Name + "; ";
  Expected += "-; " + Id(icOtherApplication) + " Other &Application...";
  for (int Round = 0; Round < 2; ++Round) {
    OpenWithOf(Menu.Get(), M.Menu);
    EXPECT_EQ(Dump(Sub), Expected);
  }
  // Entries whose Exec line is broken are not offered.
  for (const char* Broken : {"Quoted Code", "Open Quote"})
    EXPECT_EQ(Dump(Sub).find(Broken), std::string::npos) << Broken;
  EXPECT_EQ(Verb(Menu.Get(), ItemMenuFixedBlock), "openwith:" + Apps[0].Id);
  EXPECT_EQ(Verb(Menu.Get(), ItemMenuFixedBlock, GCS_HELPTEXTA),
            "Opens the item with " + Apps[0].Name);

  // A submenu that is not ours is no business of the menu (no handler to pass it to).
  HMENU Stranger = CreatePopupMenu();
  LRESULT Result = 0;
  EXPECT_EQ(Menu->HandleMenuMsg2(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(Stranger), 0, &Result),
            E_NOTIMPL);
  EXPECT_EQ(GetMenuItemCount(Stranger), 0);
  DestroyMenu(Stranger);

  // Launching the second application gives it the exact path.
  ASSERT_EQ(Invoke(Menu.Get(), ItemMenuFixedBlock + 1), S_OK);
  const auto Runs = FixtureDesktop().WaitForRecords(1);
  ASSERT_EQ(Runs.size(), 1u);
  EXPECT_NE(std::find(Runs[0].Args.begin(), Runs[0].Args.end(), Text), Runs[0].Args.end());
}

TEST_F(ItemMenu, VerbsAndHelpTextsOfEveryEntry) {
  Register("Test", testcom::CLSID_TestHandler, MIRSEK_TESTCOM);
  TComPtr<IContextMenu3> Menu = MenuOf({Text});
  ASSERT_TRUE(Menu);
  TFilled M;
  Fill(Menu.Get(), M);
  const struct {
    UINT Offset;
    const char* Verb;
    const char* Help;
  } Cases[] = {
      {icOpen, "open", "Opens the item with the application for its type"},
      {icOtherApplication, "openwith", "Chooses another application to open the item with"},
      {icCut, "cut", "Marks the item to be moved by the next paste in a file manager"},
      {icCopy, "copy", "Marks the item to be copied by the next paste in a file manager"},
      {icCopyLocation, "copylocation", "Copies the item's path as text"},
      {icTrash, "delete", "Moves the item to the trash"},
      {icRename, "rename", "Renames the item"},
      {icOpenContaining, "opencontaining",
       "Shows the folder that holds the item, with the item selected"},
      {icProperties, "properties", "Shows the item's properties"},
      {ActionsAt, "action:mirsek-fixture.desktop", "Runs \"Show Text\" on the item"},
      {ActionsAt + 2, "action:mirsek-fixture.nemo_action",
       "Runs \"Nemo on notes.txt\" on the item"},
      // The handler's own answers, asked with its own offset.
      {ActionsAt + 3, testcom::VerbOne, testcom::HelpOne},
  };
  for (const auto& C : Cases) {
    EXPECT_EQ(Verb(Menu.Get(), C.Offset), C.Verb) << C.Offset;
    EXPECT_EQ(Verb(Menu.Get(), C.Offset, GCS_HELPTEXTA), C.Help) << C.Offset;
    EXPECT_EQ(Menu->GetCommandString(C.Offset, GCS_VALIDATEA, nullptr, nullptr, 0), S_OK);
  }
  // Unused offsets have no strings.
  for (UINT Unused : {2u, 16u, 20u, 31u, ItemMenuFixedBlock + 200, ActionsAt + 6})
    EXPECT_EQ(Verb(Menu.Get(), Unused), "<failed>") << Unused;

  // Size 0 writes nothing; a small buffer gets the text cut, with its NUL.
  char Buffer[8] = "keep";
  EXPECT_EQ(Menu->GetCommandString(icOpen, GCS_VERBA, nullptr, Buffer, 0), E_INVALIDARG);
  EXPECT_STREQ(Buffer, "keep");
  EXPECT_EQ(Menu->GetCommandString(icProperties, GCS_VERBA, nullptr, Buffer, 5), S_OK);
  EXPECT_STREQ(Buffer, "prop");
}

TEST_F(ItemMenu, EachEntryDoesItsJob) {
  Register("Test", testcom::CLSID_TestHandler, MIRSEK_TESTCOM);
  std::optional<testing::TFakeServices> Fake;
  if (QDBusConnection::sessionBus().isConnected())
    Fake.emplace(testing::TFakeSetup{.FileManager = true});
  TComPtr<IContextMenu3> Menu = MenuOf({Text});
  ASSERT_TRUE(Menu);
  TFilled M;
  Fill(Menu.Get(), M);

  // Open: the type's default application, on the exact path.
  ASSERT_EQ(Invoke(Menu.Get(), icOpen), S_OK);
  auto Runs = FixtureDesktop().WaitForRecords(1);
  ASSERT_EQ(Runs.size(), 1u);
  EXPECT_EQ(Runs[0].Args, (std::vector<std::string>{"--default", Text}));
  FixtureDesktop().ClearRecords();

  // The installed actions, each with the path as one argument.
  for (UINT A = 0; A < 3; ++A) ASSERT_EQ(Invoke(Menu.Get(), ActionsAt + A), S_OK);
  Runs = FixtureDesktop().WaitForRecords(3);
  std::vector<std::vector<std::string>> Args;
  for (const auto& R : Runs) Args.push_back(R.Args);
  std::sort(Args.begin(), Args.end());
  EXPECT_EQ(Args, (std::vector<std::vector<std::string>>{
                      {"--fma", Text}, {"--nemo", Text}, {"--service", Text}}));
  EXPECT_EQ(Runs[0].WorkDir, Dir);

  // The handler's second entry gets its own offset 1.
  ASSERT_EQ(Invoke(Menu.Get(), ActionsAt + 3 + 1), S_OK);
  EXPECT_EQ(RegReadString(HKEY_CURRENT_USER, testcom::TraceKey, testcom::TraceInvoked), "1");
  // Its verb reaches the entry that has it, as an offset (the handler takes no text verbs).
  ASSERT_EQ(Invoke(Menu.Get(), testcom::VerbOne), S_OK);
  EXPECT_EQ(RegReadString(HKEY_CURRENT_USER, testcom::TraceKey, testcom::TraceInvoked), "0");

  // The clipboard, in the forms file managers paste.
  ASSERT_EQ(Invoke(Menu.Get(), icCut), S_OK);
  const QMimeData* Data = QApplication::clipboard()->mimeData();
  ASSERT_NE(Data, nullptr);
  EXPECT_EQ(Data->data("x-special/gnome-copied-files"), Bytes("cut\n" + FileUriFromBytes(Text)));
  EXPECT_EQ(Data->data("application/x-kde-cutselection"), "1");
  ASSERT_EQ(Invoke(Menu.Get(), "copy"), S_OK);
  EXPECT_EQ(QApplication::clipboard()->mimeData()->data("x-special/gnome-copied-files"),
            Bytes("copy\n" + FileUriFromBytes(Text)));
  ASSERT_EQ(Invoke(Menu.Get(), icCopyLocation), S_OK);
  EXPECT_EQ(QApplication::clipboard()->mimeData()->data("text/plain"), Bytes(Text));
  EXPECT_FALSE(QApplication::clipboard()->mimeData()->hasFormat("text/uri-list"));

  // Rename is the caller's: the file stays as it is.
  EXPECT_EQ(Invoke(Menu.Get(), icRename), S_OK);
  EXPECT_EQ(testing::ReadFile(Text), "hello\n");

  if (Fake) {
    ASSERT_TRUE(Fake->Registered());
    ASSERT_EQ(Invoke(Menu.Get(), icOpenContaining), S_OK);
    ASSERT_EQ(Invoke(Menu.Get(), icProperties), S_OK);
    ServeEvents(60000, [&] { return Fake->Calls().size() >= 2; });
    const auto Calls = Fake->Calls();
    ASSERT_EQ(Calls.size(), 2u);
    EXPECT_EQ(Calls[0].Method, "ShowItems");
    EXPECT_EQ(Calls[0].Uris, QStringList{QString::fromStdString(FileUriFromBytes(Text))});
    EXPECT_EQ(Calls[1].Method, "ShowItemProperties");
    EXPECT_EQ(Calls[1].Uris, QStringList{QString::fromStdString(FileUriFromBytes(Text))});
  }

  // Move to Trash; a second time the file is gone: the failure is shown and answered.
  ASSERT_EQ(Invoke(Menu.Get(), icTrash), S_OK);
  EXPECT_NE(access(Text.c_str(), F_OK), 0);
  EXPECT_EQ(testing::ReadFile(FixtureDesktop().DataHome + "/Trash/files/notes.txt"), "hello\n");
  std::filesystem::remove(FixtureDesktop().DataHome + "/Trash/files/notes.txt");
  EXPECT_TRUE(Errors.empty());
  EXPECT_EQ(Invoke(Menu.Get(), icTrash), E_FAIL);
  ASSERT_EQ(Errors.size(), 1u);
  EXPECT_NE(Errors[0].find("notes.txt"), std::string::npos) << Errors[0];

  // Verbs nobody knows.
  EXPECT_EQ(Invoke(Menu.Get(), "no-such-verb"), E_INVALIDARG);
  EXPECT_EQ(Invoke(Menu.Get(), 5u), E_INVALIDARG);
}

// A slow file manager is no failure and gets one request: no sheet of our own comes up.
TEST_F(ItemMenu, PropertiesThroughASlowFileManagerOpenOneSheet) {
  if (!QDBusConnection::sessionBus().isConnected()) GTEST_SKIP() << "no session bus";
  testing::TFakeServices Fake({.Mode = testing::fmSlow, .FileManager = true, .SlowMs = 1500});
  ASSERT_TRUE(Fake.Registered());
  TComPtr<IContextMenu3> Menu = MenuOf({Text});
  ASSERT_TRUE(Menu);
  EXPECT_EQ(Invoke(Menu.Get(), "properties"), S_OK);
  ServeEvents(3000, [] { return false; });
  EXPECT_EQ(Fake.CallCount("ShowItemProperties"), 1);
  for (QWidget* W : QApplication::topLevelWidgets()) EXPECT_NE(W->objectName(), "PropertiesDialog");
  EXPECT_TRUE(Errors.empty());
}

// Names that a shell or a mask would take for more than one file: every entry acts on exactly
// that file and gives it to a program as one argument.
TEST_F(ItemMenu, OddNamesAreOneFileEach) {
  std::string Deep = Dir;
  while (Deep.size() < 3700) {
    Deep += "/" + std::string(200, 'd');
    ASSERT_EQ(mkdir(Deep.c_str(), 0755), 0);
  }
  const std::string Long = Deep + "/" + std::string(4000 - Deep.size() - 5, 'f') + ".txt";
  ASSERT_EQ(Long.size(), 4000u);
  const std::vector<std::string> Paths = {
      Dir + "/*.txt",
      Dir + "/a?.txt",
      Dir + "/line\nbreak.txt",
      Dir + "/caf\xe9\xff.txt",
      Dir + "/-rf.txt",
      Dir + "/say \"hi\" $(id).txt",
      Long,
  };
  // Siblings the masks above would match.
  for (const char* Sibling : {"/ab.txt", "/a1.txt"}) testing::WriteFile(Dir + Sibling, "sibling\n");
  for (const auto& P : Paths) testing::WriteFile(P, "text\n");

  for (const auto& P : Paths) {
    SCOPED_TRACE(P.size() > 100 ? "the long path" : P);
    FixtureDesktop().ClearRecords();
    TComPtr<IContextMenu3> Menu = MenuOf({P});
    ASSERT_TRUE(Menu);
    TFilled M;
    Fill(Menu.Get(), M);
    EXPECT_EQ(Verb(Menu.Get(), ActionsAt), "action:mirsek-fixture.desktop");
    ASSERT_EQ(Invoke(Menu.Get(), ActionsAt), S_OK);
    const auto Runs = FixtureDesktop().WaitForRecords(1);
    ASSERT_EQ(Runs.size(), 1u);
    EXPECT_EQ(Runs[0].Args, (std::vector<std::string>{"--service", P}));
    ASSERT_EQ(Invoke(Menu.Get(), icCopyLocation), S_OK);
    // As text a name with a newline comes quoted for the shell; the others as they are.
    EXPECT_EQ(QApplication::clipboard()->mimeData()->data("text/plain"), Bytes(ShellSafeText(P)));
    ASSERT_EQ(Invoke(Menu.Get(), icTrash), S_OK);
    EXPECT_NE(access(P.c_str(), F_OK), 0);
  }
  EXPECT_EQ(testing::ReadFile(Dir + "/ab.txt"), "sibling\n");
  EXPECT_EQ(testing::ReadFile(Dir + "/a1.txt"), "sibling\n");
  EXPECT_EQ(testing::ReadFile(Text), "hello\n");
  EXPECT_TRUE(Errors.empty());
}

// A handler that fails in any way costs its own entries; the menu and a good handler stay.
TEST_F(ItemMenu, BrokenHandlersAreLeftOut) {
  const std::string NotALibrary = Tmp.Write("not-a-library.so", "just text\n");
  const std::string NoExport = MIRSEK_TESTCOM_NOEXPORT;
  const CLSID Unserved = GuidLiteral("{0F0E0D0C-0B0A-0908-0706-050403020100}");
  const CLSID Other = GuidLiteral("{1F0E0D0C-0B0A-0908-0706-050403020100}");
  const struct {
    const char* What;
    CLSID Class;
    std::string Library;
  } Cases[] = {
      {"missing library", Other, Dir + "/no-such-library.so"},
      {"no shared library", Other, NotALibrary},
      {"no exports", Other, NoExport},
      {"class not served", Unserved, MIRSEK_TESTCOM},
      {"class that throws", testcom::CLSID_Throwing, MIRSEK_TESTCOM},
  };
  TComPtr<IContextMenu3> Plain = MenuOf({Text});
  TFilled Without;
  Fill(Plain.Get(), Without);
  Plain.Reset();

  for (const auto& C : Cases) {
    SCOPED_TRACE(C.What);
    std::filesystem::remove(StoreFile());
    Register("Broken", C.Class, C.Library);
    {
      TComPtr<IContextMenu3> Menu = MenuOf({Text});
      ASSERT_TRUE(Menu);
      TFilled M;
      Fill(Menu.Get(), M);
      EXPECT_EQ(Dump(M.Menu), Dump(Without.Menu));
      EXPECT_EQ(M.Hr, Without.Hr);
    }
    // With a good handler registered after it, the good one's entries are there.
    Register("Good", testcom::CLSID_TestHandler, MIRSEK_TESTCOM);
    {
      TComPtr<IContextMenu3> Menu = MenuOf({Text});
      TFilled M;
      Fill(Menu.Get(), M);
      const std::string Dumped = Dump(M.Menu);
      EXPECT_NE(Dumped.find(Id(ActionsAt + 3) + " Test entry one"), std::string::npos) << Dumped;
      EXPECT_EQ(Invoke(Menu.Get(), ActionsAt + 3), S_OK);
    }
    CoFreeUnusedLibraries();
    EXPECT_EQ(CoLoadedLibraryCount(), 0);
  }
  // A registration that names no class is passed over.
  std::filesystem::remove(StoreFile());
  CreateRegKey("*\\shellex\\ContextMenuHandlers\\NoClass", "", "not a class identifier");
  TComPtr<IContextMenu3> Menu = MenuOf({Text});
  TFilled M;
  Fill(Menu.Get(), M);
  EXPECT_EQ(Dump(M.Menu), Dump(Without.Menu));
  EXPECT_TRUE(Errors.empty());
}

// The real folder extension, registered by its own export from a folder that holds a stand-in
// for the program: its two entries once (the action file mirsek-shell wrote for it is not
// shown again), and choosing the first starts the program on that folder.
TEST_F(ItemMenu, TheFolderExtensionShowsItsEntriesOnceAndStartsTheProgram) {
  const std::string LibDir = Tmp.MakeDir("lib dir");
  const std::string Library = LibDir + "/mirsekobj.so";
  std::filesystem::copy_file(MIRSEKOBJ_PATH, Library);
  testing::WriteFile(LibDir + "/mirsek",
                     "#!/bin/sh\nexec \"" + FixtureDesktop().Recorder + "\" \"$@\"\n");
  // Registering ends with the file managers' refresh; the fixture's action files stand for
  // what it writes.
  testing::WriteFile(LibDir + "/mirsek-shell", "#!/bin/sh\nexit 0\n");
  for (const char* Program : {"/mirsek", "/mirsek-shell"})
    ASSERT_EQ(chmod((LibDir + Program).c_str(), 0755), 0);
  {
    HMODULE Module = LoadLibraryA(Library.c_str());
    ASSERT_NE(Module, nullptr) << LastLoadLibraryError();
    auto Register =
        reinterpret_cast<TDllRegisterServer>(GetProcAddress(Module, "DllRegisterServer"));
    ASSERT_NE(Register, nullptr);
    EXPECT_EQ(Register(), S_OK);
    FreeLibrary(Module);
  }
  TComPtr<IContextMenu3> Menu = MenuOf({Folder});
  ASSERT_TRUE(Menu);
  TFilled M;
  Fill(Menu.Get(), M);
  const std::string Dumped = Dump(M.Menu);
  for (const std::string Entry : {"Search with Mirsek...", "Search with Mirsek and Go..."}) {
    const std::size_t At = Dumped.find(Entry + ";");
    EXPECT_NE(At, std::string::npos) << Dumped;
    EXPECT_EQ(Dumped.find(Entry + ";", At + 1), std::string::npos) << Dumped;
  }
  // No action applies to a folder, so the extension's range starts where the actions' does.
  EXPECT_NE(Dumped.find("-; " + Id(ActionsAt) + " Search with Mirsek...;"), std::string::npos)
      << Dumped;

  ASSERT_EQ(Invoke(Menu.Get(), ActionsAt), S_OK);
  const auto Runs = FixtureDesktop().WaitForRecords(1);
  ASSERT_EQ(Runs.size(), 1u);
  EXPECT_EQ(Runs[0].Args, (std::vector<std::string>{"--", Folder}));
  EXPECT_EQ(Runs[0].WorkDir, Dir);
  EXPECT_TRUE(Errors.empty());
}

TEST_F(ItemMenu, OnlyTheDefaultEntryWhenOnlyThatIsAskedAndWhatFitsTheRange) {
  Register("Test", testcom::CLSID_TestHandler, MIRSEK_TESTCOM);
  TComPtr<IContextMenu3> Menu = MenuOf({Text});
  TFilled M;
  Fill(Menu.Get(), M, CMF_DEFAULTONLY);
  EXPECT_EQ(Dump(M.Menu), Id(icOpen) + " &Open (default)");
  EXPECT_EQ(M.Hr, MAKE_HRESULT(SEVERITY_SUCCESS, 0, 1));
  // A narrow range keeps what fits, at the same offsets.
  TFilled Narrow;
  Narrow.Hr = Menu->QueryContextMenu(Narrow.Menu, 0, First, First + icTrash, CMF_EXPLORE);
  EXPECT_EQ(Dump(Narrow.Menu), Id(icOpen) + " &Open (default); Open &With [" +
                                   Id(icOtherApplication) + " Other &Application...]; -; " +
                                   Id(icTrash) + " Mo&ve to Trash");
  // The test handler takes three identifiers whatever the last one allowed: with room for two
  // it is left out, and nothing it made stays.
  const UINT H = ActionsAt + 3;
  TFilled Short, Room;
  Short.Hr = Menu->QueryContextMenu(Short.Menu, 0, First, First + H + 1, CMF_EXPLORE);
  Room.Hr = Menu->QueryContextMenu(Room.Menu, 0, First, First + H + 2, CMF_EXPLORE);
  EXPECT_EQ(Dump(Short.Menu).find("Test"), std::string::npos) << Dump(Short.Menu);
  EXPECT_NE(Dump(Short.Menu).find("P&roperties"), std::string::npos);
  EXPECT_EQ(Short.Hr, MAKE_HRESULT(SEVERITY_SUCCESS, 0, H));
  EXPECT_NE(Dump(Room.Menu).find(Id(H + 2) + " Test sub entry"), std::string::npos);
  EXPECT_EQ(Room.Hr, MAKE_HRESULT(SEVERITY_SUCCESS, 0, H + 3));
}

TEST_F(ItemMenu, RefusesWhatIsNoSelection) {
  void* Out = nullptr;
  EXPECT_EQ(CreateItemMenu({}, IID_IContextMenu, &Out), E_INVALIDARG);
  EXPECT_EQ(CreateItemMenu({"relative"}, IID_IContextMenu, &Out), E_INVALIDARG);
  EXPECT_EQ(CreateItemMenu({Text}, IID_IShellFolder, &Out), E_NOINTERFACE);
  EXPECT_EQ(Out, nullptr);
  TComPtr<IContextMenu> Menu;
  ASSERT_EQ(CreateItemMenu({Text}, IID_IContextMenu, Menu.PutVoid()), S_OK);
  EXPECT_EQ(Menu->QueryContextMenu(nullptr, 0, 1, 0x7FFF, 0), E_INVALIDARG);
  EXPECT_EQ(Menu->InvokeCommand(nullptr), E_INVALIDARG);
  // Before any QueryContextMenu the fixed entries work by verb.
  EXPECT_EQ(Invoke(Menu.Get(), "copylocation"), S_OK);
  EXPECT_EQ(QApplication::clipboard()->mimeData()->data("text/plain"), Bytes(Text));
}

}  // namespace
}  // namespace mirsek
