// The folder menu handler through the built library, as a host loads it: the exports and the
// class, the counts, each method's results, the program it starts and the registry entries.
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <climits>
#include <cstring>
#include <functional>

#include "platform/ComObj.h"
#include "platform/Menu.h"
#include "platform/Registry.h"
#include "shellext/ExtensionFixture_test.h"
#include "shellext/ExtensionLibrary_test.h"

namespace mirsek {
namespace {

using testing::ContextMenuClass;
using testing::ContextMenuClassText;
using testing::ReadFile;
using testing::TExtensionLibrary;
using testing::TStart;
using testing::WriteFile;
using TArgs = std::vector<std::string>;

// Spelled out here, so a changed text in the library fails the cases that use it. A 6 byte buffer
// leaves "Opens", five characters and the NUL.
constexpr const char* HelpText = "Opens Mirsek to search this folder";

// The tests take this before and after a start to see that the host's folder stayed put. A failed
// getcwd gives an empty string.
std::string Cwd() {
  char Buf[PATH_MAX];
  return ::getcwd(Buf, sizeof Buf) != nullptr ? Buf : "";
}

// Gives each test its own freshly loaded library and a folder to select. Tests reach the handler
// through the library's exports and COM interfaces, so they see what a host sees.
class TContextMenuTest : public testing::TExtensionFixture {
 protected:
  void SetUp() override {
    // The base part comes first, because the library and the folder below are both made in its
    // FDir.
    TExtensionFixture::SetUp();
    FLib = std::make_unique<TExtensionLibrary>(FDir);
    // The blank in the name matters: a command line split at blanks would deliver this path as two
    // arguments and fail the argument checks.
    FFolder = FDir.MakeDir("the folder");
  }
  void TearDown() override {
    // Reverse of SetUp: the library is let go before the base part ends, since it was built on
    // FDir.
    FLib.reset();
    TExtensionFixture::TearDown();
  }

  // Returns a new handler that has already taken Path as its selection. A refused selection is
  // reported with its path, but the handler is still returned and the test goes on.
  TComPtr<IContextMenu> Selected(const std::string& Path) {
    TComPtr<IContextMenu> Menu = FLib->Create<IContextMenu>();
    EXPECT_EQ(TExtensionLibrary::Select(Menu, {Path}), S_OK) << Path;
    return Menu;
  }

  std::unique_ptr<TExtensionLibrary> FLib;
  std::string FFolder;
};

// ---- exports, class, counts

TEST_F(TContextMenuTest, ExportsTheFourFunctionsAndServesItsOneClass) {
  for (const char* Name :
       {"DllGetClassObject", "DllCanUnloadNow", "DllRegisterServer", "DllUnregisterServer"})
    EXPECT_NE(FLib->Export<void*>(Name), nullptr) << Name;
  // The platform code it carries stays its own.
  for (const char* Name : {"_ZN6mirsek16ParseCommandLineEPNS_14TCommandObjectE",
                           "_ZN6mirsek10ComServerEv", "_ZN6mirsek15GetModuleFolderB5cxx11Ev"})
    EXPECT_EQ(FLib->Export<void*>(Name), nullptr) << Name;

  struct TCase {
    const char* Name;
    CLSID Class;
    IID Interface;
    HRESULT Expected;
  };
  const CLSID Other = GuidLiteral("{00000000-1111-2222-3333-444444444444}");
  const std::vector<TCase> Cases = {
      {"the factory", ContextMenuClass, IID_IClassFactory, S_OK},
      {"its identity", ContextMenuClass, IID_IUnknown, S_OK},
      {"no handler interface on the factory", ContextMenuClass, IID_IContextMenu, E_NOINTERFACE},
      {"another class", Other, IID_IClassFactory, CLASS_E_CLASSNOTAVAILABLE},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    // Starts as a non-null value, so the null check in the failure branch proves that the call
    // cleared the pointer itself.
    void* Object = reinterpret_cast<void*>(1);
    EXPECT_EQ(FLib->GetClassObject(C.Class, C.Interface, &Object), C.Expected);
    if (SUCCEEDED(C.Expected)) {
      // Must stop the test here, as the next line calls through the pointer. That Release gives
      // back the reference that a successful call hands to its caller.
      ASSERT_NE(Object, nullptr);
      static_cast<IUnknown*>(Object)->Release();
    } else {
      EXPECT_EQ(Object, nullptr);
    }
  }
}

TEST_F(TContextMenuTest, CountsObjectsAndLocks) {
  TComPtr<IClassFactory> Factory;
  ASSERT_EQ(FLib->GetClassObject(ContextMenuClass, IID_IClassFactory, Factory.PutVoid()), S_OK);
  EXPECT_EQ(FLib->CanUnloadNow(), S_OK);  // the factory itself does not count

  // Any non-null outer object asks for aggregation; the factory itself serves as one. Outer is
  // built from the bare pointer, and the AddRef below supplies the reference it gives up at the
  // end.
  TComPtr<IUnknown> Outer(Factory.Get());
  Factory->AddRef();
  void* Refused = reinterpret_cast<void*>(1);
  EXPECT_EQ(Factory->CreateInstance(Outer.Get(), IID_IUnknown, &Refused), CLASS_E_NOAGGREGATION);
  EXPECT_EQ(Refused, nullptr);

  TComPtr<IContextMenu> Menu;
  ASSERT_EQ(Factory->CreateInstance(nullptr, IID_IContextMenu, Menu.PutVoid()), S_OK);
  EXPECT_EQ(FLib->CanUnloadNow(), S_FALSE);
  // Each successful As holds one more reference on the same object, so four pointers keep it alive
  // by the time the identity is compared.
  TComPtr<IShellExtInit> Init = Menu.As<IShellExtInit>();
  ASSERT_TRUE(Init);
  TComPtr<IUnknown> A = Menu.As<IUnknown>();
  TComPtr<IUnknown> B = Init.As<IUnknown>();
  // COM requires that asking for IUnknown gives the same pointer whichever interface is asked,
  // since hosts compare objects that way.
  EXPECT_EQ(A.Get(), B.Get());  // one identity
  EXPECT_FALSE(Menu.As<IContextMenu2>());
  EXPECT_FALSE(Menu.As<IDataObject>());
  // Dropping three of the four references must not free the library for unloading; only the last
  // one, Menu, does. The count follows living objects, not interface pointers.
  A.Reset();
  B.Reset();
  Init.Reset();
  EXPECT_EQ(FLib->CanUnloadNow(), S_FALSE);
  Menu.Reset();
  EXPECT_EQ(FLib->CanUnloadNow(), S_OK);

  // A lock keeps the library loaded while no object exists, and one unlock undoes one lock.
  EXPECT_EQ(Factory->LockServer(1), S_OK);
  EXPECT_EQ(FLib->CanUnloadNow(), S_FALSE);
  EXPECT_EQ(Factory->LockServer(0), S_OK);
  EXPECT_EQ(FLib->CanUnloadNow(), S_OK);
}

// ---- Initialize

// A data object without a drop list.
class TNoDropList : public TComObjectImpl<IDataObject> {
 public:
  // QueryGetData gives the same code, so the result expected from Initialize does not depend on
  // which of the two it asks first.
  HRESULT GetData(FORMATETC*, STGMEDIUM*) override { return DV_E_FORMATETC; }
  HRESULT GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
  HRESULT QueryGetData(FORMATETC*) override { return DV_E_FORMATETC; }
  HRESULT GetCanonicalFormatEtc(FORMATETC*, FORMATETC*) override { return E_NOTIMPL; }
  HRESULT SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
  HRESULT EnumFormatEtc(DWORD, IEnumFORMATETC**) override { return E_NOTIMPL; }
  HRESULT DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override {
    return OLE_E_ADVISENOTSUPPORTED;
  }
  HRESULT DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
  HRESULT EnumDAdvise(IEnumSTATDATA**) override { return OLE_E_ADVISENOTSUPPORTED; }
};

TEST_F(TContextMenuTest, InitializeTakesExactlyOneItem) {
  // With its NUL this path fills the handler's PATH_MAX buffer exactly: with a PATH_MAX of 4096, 1
  // + 4094 bytes and the NUL. One more "q" leaves no room for the NUL. No such folder exists, yet
  // S_OK is expected, so Initialize must not look for the path on disk.
  const std::string Longest = "/" + std::string(PATH_MAX - 2, 'p');  // PATH_MAX - 1 bytes
  struct TCase {
    const char* Name;
    std::vector<std::string> Paths;
    HRESULT Expected;
  };
  const std::vector<TCase> Cases = {
      {"no item", {}, E_FAIL},
      {"one folder", {FFolder}, S_OK},
      {"two folders", {FFolder, FDir.Path()}, E_FAIL},
      {"the root", {"/"}, S_OK},
      {"the longest path the platform takes", {Longest}, S_OK},
      {"a longer one is refused, not cut", {Longest + "q"}, E_FAIL},
      {"an empty path", {""}, E_FAIL},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    // A new handler for each case, so that a folder taken by an earlier case cannot hide a
    // refusal.
    TComPtr<IContextMenu> Menu = FLib->Create<IContextMenu>();
    ASSERT_TRUE(Menu);
    EXPECT_EQ(TExtensionLibrary::Select(Menu, C.Paths), C.Expected);
  }

  TComPtr<IContextMenu> Menu = FLib->Create<IContextMenu>();
  TComPtr<IShellExtInit> Init = Menu.As<IShellExtInit>();
  // The null folder and the null key are not what is refused, as only the data object counts; the
  // same two nulls go with the next call.
  EXPECT_EQ(Init->Initialize(nullptr, nullptr, nullptr), E_INVALIDARG);
  TComPtr<IDataObject> NoList(new TNoDropList);
  // The object is handed over as a bare pointer, and this AddRef supplies the reference that
  // NoList gives up at the end.
  NoList->AddRef();
  // The data object's own error comes back unchanged instead of a general E_FAIL.
  EXPECT_EQ(Init->Initialize(nullptr, NoList.Get(), nullptr), DV_E_FORMATETC);
}

TEST_F(TContextMenuTest, AFailedInitializeForgetsTheFolderBefore) {
  TComPtr<IContextMenu> Menu = Selected(FFolder);
  EXPECT_EQ(TExtensionLibrary::Select(Menu, {FFolder, FDir.Path()}), E_FAIL);
  // If the first folder were still held, this would start the program on a folder the user no
  // longer has selected.
  EXPECT_EQ(TExtensionLibrary::Invoke(Menu, 0), E_FAIL);
  // A handler never initialised starts nothing either.
  EXPECT_EQ(TExtensionLibrary::Invoke(FLib->Create<IContextMenu>(), 0), E_FAIL);
  // This call does start the program, so a count of one below shows that neither failed call
  // before it did.
  EXPECT_EQ(TExtensionLibrary::Invoke(Selected(FFolder), 0), S_OK);
  EXPECT_EQ(FLib->Starts(1).size(), 1u);  // only the last call started the program
}

// ---- QueryContextMenu

TEST_F(TContextMenuTest, QueryContextMenuAddsBothEntriesForNormalAndExploreMenus) {
  struct TCase {
    UINT Flags;
    HRESULT Expected;
  };
  // The cases fit one rule: the entries are added when the low four flag bits are all clear or
  // when CMF_EXPLORE (4) is among them. So 0x5 adds them although bit 0 is set, CMF_CANRENAME
  // (0x10) leaves the low bits clear and adds them, and 0x0A has low bits without 4 and adds
  // nothing.
  const std::vector<TCase> Cases = {
      {CMF_NORMAL, 2}, {CMF_DEFAULTONLY, 0}, {CMF_VERBSONLY, 0}, {CMF_EXPLORE, 2},
      {0x5, 2},        {CMF_NOVERBS, 0},     {0x14, 2},          {CMF_CANRENAME, 2},
      {0x0A, 0}};
  TComPtr<IContextMenu> Menu = Selected(FFolder);
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Flags);
    // A new popup for each case, because entries added by one case would shift the positions and
    // the count in the next.
    HMENU Popup = CreatePopupMenu();
    AppendMenuA(Popup, MF_STRING, 1, "Open");
    AppendMenuA(Popup, MF_STRING, 2, "Properties");
    // Position 1 lies between the two entries already there. The result is a success code that
    // carries the number of ids used, which the host needs to place the next handler's ids.
    EXPECT_EQ(Menu->QueryContextMenu(Popup, 1, 100, 200, C.Flags), C.Expected);
    const std::vector<TMenuItemView> Items = GetMenuItems(Popup);
    if (C.Expected == 2) {
      ASSERT_EQ(Items.size(), 4u);
      EXPECT_EQ(Items[1].Text, "Search with Mirsek...");
      // An id is First plus the entry's offset, here 100 + 0 and 100 + 1. The host later hands
      // InvokeCommand only the offset, so the order of the entries and their offsets must stay in
      // step.
      EXPECT_EQ(Items[1].Id, 100u);
      EXPECT_EQ(Items[2].Text, "Search with Mirsek and Go...");
      EXPECT_EQ(Items[2].Id, 101u);
      EXPECT_FALSE(Items[1].IsSeparator());
      EXPECT_TRUE(Items[1].IsEnabled());
      // The old second entry has moved from position 1 to 3, so the new ones were inserted and
      // replaced nothing.
      EXPECT_EQ(Items[3].Text, "Properties");
    } else {
      EXPECT_EQ(Items.size(), 2u);
    }
    DestroyMenu(Popup);
  }
}

// ---- GetCommandString

TEST_F(TContextMenuTest, GetCommandStringGivesTheFirstEntrysHelpText) {
  struct TCase {
    const char* Name;
    UINT_PTR Offset;
    UINT Type;
    UINT Size;
    HRESULT Expected;
    std::string Written;  // what the buffer holds afterwards ("#" untouched bytes)
  };
  const std::string Help = HelpText;
  // Types other than the help text answer S_OK and write nothing, and so does a buffer of 0 bytes,
  // which has no room even for the NUL. An offset past the first entry is an error.
  const std::vector<TCase> Cases = {
      {"help text", 0, GCS_HELPTEXTA, 100, S_OK, Help},
      {"cut to the buffer", 0, GCS_HELPTEXTA, 6, S_OK, Help.substr(0, 5)},
      {"room for the NUL only", 0, GCS_HELPTEXTA, 1, S_OK, ""},
      {"a buffer of 0 bytes", 0, GCS_HELPTEXTA, 0, S_OK, "#"},
      {"verb", 0, GCS_VERBA, 100, S_OK, "#"},
      {"validate", 0, GCS_VALIDATEA, 100, S_OK, "#"},
      {"second entry", 1, GCS_HELPTEXTA, 100, E_INVALIDARG, "#"},
      {"past the entries", 7, GCS_HELPTEXTA, 100, E_INVALIDARG, "#"},
  };
  TComPtr<IContextMenu> Menu = Selected(FFolder);
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    char Buffer[128];
    std::memset(Buffer, '#', sizeof Buffer);
    // Keeps the buffer a terminated string, so building a std::string from it stays inside the
    // array even when the handler writes no NUL.
    Buffer[sizeof Buffer - 1] = 0;
    EXPECT_EQ(Menu->GetCommandString(C.Offset, C.Type, nullptr, Buffer, C.Size), C.Expected);
    // An untouched buffer reads as 127 marks, not one, so it cannot be compared as a string and
    // the first byte is checked instead.
    if (C.Written == "#") {
      EXPECT_EQ(Buffer[0], '#');
    } else {
      EXPECT_EQ(std::string(Buffer), C.Written);
      // For the cut text "Opens" the NUL is at index 5 and index 6 is the first byte past the 6
      // given. For the full text, 34 characters long, the mark at index 35 also rules out padding
      // the rest with zeros.
      EXPECT_EQ(Buffer[C.Written.size() + 1], '#');  // nothing past the NUL
    }
  }
}

// ---- InvokeCommand

// Answers the words dialog that the handler shows, once it is up.
void AnswerDialog(std::function<void(QDialog&)> Answer) {
  // This must be armed before InvokeCommand, which does not return while its modal dialog is open.
  // The timer fires inside the dialog's own event loop, the one place from which the test can
  // still act.
  auto* Poll = new QTimer;
  Poll->setInterval(5);
  // Answer is captured by value, since the ticks come after this function has returned.
  QObject::connect(Poll, &QTimer::timeout, [Poll, Answer] {
    auto* Dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    // The dialog is not up yet, so the next tick looks again.
    if (Dialog == nullptr) return;
    // Stopped before answering, because the answer may let events run and a further tick would
    // answer the same dialog twice.
    Poll->stop();
    // Deleting the timer at once would destroy this running lambda together with the Answer it is
    // about to call, so the deletion waits for the event loop.
    Poll->deleteLater();
    Answer(*Dialog);
  });
  Poll->start();
}

std::function<void(QDialog&)> TypeAndPress(const std::string& Words, const char* Button,
                                           std::vector<std::string>* Offered = nullptr) {
  // The copies let the function run after the caller's arguments are gone. Offered is copied as a
  // pointer, so its list must outlive the dialog.
  return [=](QDialog& D) {
    // Found by object name: cboKeys, btnOK and btnCancel must keep their names in the dialog for
    // these tests to work.
    auto* Box = D.findChild<QComboBox*>("cboKeys");
    // The history is read before anything is typed, so it is what the dialog itself offered.
    if (Offered != nullptr)
      for (int I = 0; I < Box->count(); ++I) Offered->push_back(Box->itemText(I).toStdString());
    // With empty Words no key is pressed, and pressing OK then accepts whatever text the box
    // starts with.
    QTest::keyClicks(Box, QString::fromUtf8(Words.data(), qsizetype(Words.size())));
    // Not a button's name but a mark for closing the window itself, which must count as
    // cancelling.
    if (std::strcmp(Button, "close box") == 0) {
      D.close();
    } else {
      D.findChild<QPushButton*>(Button)->click();
    }
  };
}

TEST_F(TContextMenuTest, InvokeRefusesVerbsThatAreNoEntry) {
  static const char Verb[] = "open";
  // A verb is either an offset or a pointer to a text, told apart by the bits above the low 16.
  // 0x10000 has 0 in its low 16 bits and would pass for the first entry if only those were read;
  // the last case does the same to code that cuts the value to 32 bits on a 64 bit platform.
  const std::vector<std::pair<const char*, UINT_PTR>> Cases = {
      {"a verb text", reinterpret_cast<UINT_PTR>(Verb)},
      {"offset 0xFFFE", 0xFFFE},
      {"offset 0xFFFF", 0xFFFF},
      {"bit 16 set", 0x10000},
      {"only a high bit set", UINT_PTR(1) << (sizeof(UINT_PTR) * 8 - 1)},
  };
  TComPtr<IContextMenu> Menu = Selected(FFolder);
  for (const auto& [Name, Verb] : Cases) {
    SCOPED_TRACE(Name);
    EXPECT_EQ(TExtensionLibrary::Invoke(Menu, Verb), E_FAIL);
  }
  EXPECT_EQ(Menu->InvokeCommand(nullptr), E_INVALIDARG);
  EXPECT_TRUE(FLib->Messages.empty());
  // The same handler still works after the refusals, and the single start counted next shows that
  // none of them started the program.
  EXPECT_EQ(TExtensionLibrary::Invoke(Menu, 0), S_OK);
  EXPECT_EQ(FLib->Starts(1).size(), 1u);
}

// Empty Words covers a cancelled dialog as well as an empty box: in both the program still starts,
// on the folder alone.
struct TInvokeCase {
  const char* Name;
  UINT_PTR Offset;
  std::function<void(QDialog&)> Answer;  // none: no dialog expected
  std::string Words;                     // empty: the folder alone
};

// The arguments the program gets: "[--run] -- FOLDER [WORDS]".
TArgs ProgramArgs(const std::string& Folder, const std::string& Words = "") {
  // Without words there is no "--run", so the program opens without searching. With words "two
  // words" the vector has four entries, the last one holding both words and the blank.
  if (Words.empty()) return {"--", Folder};
  return {"--run", "--", Folder, Words};
}

TEST_F(TContextMenuTest, InvokeStartsTheProgramBesideTheLibraryInTheFoldersParent) {
  // The words dialog takes its history from the settings in the library's folder. The quotes keep
  // "old words" one entry and are not part of it.
  WriteFile(FLib->Folder() + "mirsek.ini", "[formMain]\nWordList=\"old words\",older\n");
  // Filled by the first case that opens the dialog. It has to stand before Cases, which keeps a
  // pointer to it.
  std::vector<std::string> Offered;
  const std::vector<TInvokeCase> Cases = {
      {"first entry", 0, nullptr, {}},
      {"an offset past the entries is the first", 9, nullptr, {}},
      {"second entry with words", 1, TypeAndPress("two words", "btnOK", &Offered), "two words"},
      {"words with an apostrophe, inner and trailing blanks", 1,
       TypeAndPress("it's  two ", "btnOK"), "it's  two "},
      {"words with shell syntax", 1, TypeAndPress("$(id);`id` *", "btnOK"), "$(id);`id` *"},
      {"second entry, empty words", 1, TypeAndPress("", "btnOK"), {}},
      {"second entry cancelled", 1, TypeAndPress("lost", "btnCancel"), {}},
      {"second entry, the close box", 1, TypeAndPress("lost", "close box"), {}},
  };
  const std::string Before = Cwd();
  for (const TInvokeCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    // Each case then counts only its own start.
    FLib->ForgetStarts();
    TComPtr<IContextMenu> Menu = Selected(FFolder);
    if (C.Answer) AnswerDialog(C.Answer);
    // Cancelling is no failure for the host: the result is S_OK and the typed "lost" must not show
    // up among the arguments.
    EXPECT_EQ(TExtensionLibrary::Invoke(Menu, C.Offset), S_OK);
    const std::vector<TStart> Starts = FLib->Starts(1);
    ASSERT_EQ(Starts.size(), 1u);
    // FDir.Path() ends with "/" and the reported folder does not, so the slash is added for the
    // comparison.
    EXPECT_EQ(Starts[0].WorkDir + "/", FDir.Path());
    EXPECT_EQ(Starts[0].Args, ProgramArgs(FFolder, C.Words));
    EXPECT_EQ(Cwd(), Before);  // the host's own folder never changes
    EXPECT_TRUE(FLib->Messages.empty());
  }
  EXPECT_EQ(Offered, (std::vector<std::string>{"old words", "older"}));
}

TEST_F(TContextMenuTest, InvokeOnTheRootStartsInTheRoot) {
  // The root has no parent, so it serves as its own working folder.
  EXPECT_EQ(TExtensionLibrary::Invoke(Selected("/"), 0), S_OK);
  const std::vector<TStart> Starts = FLib->Starts(1);
  ASSERT_EQ(Starts.size(), 1u);
  EXPECT_EQ(Starts[0].WorkDir, "/");
  EXPECT_EQ(Starts[0].Args, ProgramArgs("/"));
}

// Folders and words that an option parser would take apart reach the program whole: after
// "--" it takes them byte for byte.
TEST_F(TContextMenuTest, AnyFolderAndAnyWordsReachTheProgramWhole) {
  struct TCase {
    const char* Name;
    std::string Folder;
    UINT_PTR Offset;
    std::string Words;
  };
  // The first "--" ends the options, so whatever follows is data. Words that are only "--"
  // therefore arrive as a second, plain "--" after the folder.
  const std::vector<TCase> Cases = {
      {"an option name in the folder", FDir.MakeDir("b--msk=z"), 0, ""},
      {"--run in the folder", FDir.MakeDir("x--run"), 0, ""},
      {"a blank and an option in the folder", FDir.MakeDir("a --qry=b"), 0, ""},
      {"a double quote in the folder", FDir.MakeDir("say \"hi\""), 1, "w"},
      {"a folder that starts with -", FDir.MakeDir("-x"), 1, "--run"},
      {"words that start with -", FFolder, 1, "-Wall"},
      {"words that start with blanks", FFolder, 1, "  lead"},
      {"an option name in the words", FFolder, 1, "a--dir=/etc"},
      {"a double quote and a trailing blank in the words", FFolder, 1, "say \"hi\" "},
      {"words that are only the marker", FFolder, 1, "--"},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    FLib->ForgetStarts();
    TComPtr<IContextMenu> Menu = Selected(C.Folder);
    // Armed only for the entry that asks for words; otherwise the timer would keep polling and
    // answer a dialog of a later case.
    if (C.Offset == 1) AnswerDialog(TypeAndPress(C.Words, "btnOK"));
    EXPECT_EQ(TExtensionLibrary::Invoke(Menu, C.Offset), S_OK);
    const std::vector<TStart> Starts = FLib->Starts(1);
    ASSERT_EQ(Starts.size(), 1u);
    EXPECT_EQ(Starts[0].Args, ProgramArgs(C.Folder, C.Words));
    EXPECT_TRUE(FLib->Messages.empty()) << FLib->Messages[0];
  }
}

TEST_F(TContextMenuTest, AProgramThatCannotStartShowsTheErrorAndFails) {
  const std::string Gone = FDir.MakeDir("gone");
  const std::string GoneParent = FDir.MakeDir("gone parent");
  const std::string GoneChild = FDir.MakeDir("gone parent/child");
  // Both folders are selected while they exist and removed afterwards, as when a folder is deleted
  // between opening the menu and choosing the entry.
  TComPtr<IContextMenu> VanishedFolder = Selected(Gone);
  TComPtr<IContextMenu> VanishedParent = Selected(GoneChild);
  std::filesystem::remove(Gone);
  std::filesystem::remove_all(GoneParent);
  const std::string Before = Cwd();

  // The folder itself may vanish: the program starts in its parent and says so itself.
  EXPECT_EQ(TExtensionLibrary::Invoke(VanishedFolder, 0), S_OK);
  ASSERT_EQ(FLib->Starts(1).size(), 1u);
  FLib->ForgetStarts();

  // Here the working folder itself is gone, so the program cannot be started and the handler has
  // to report it.
  EXPECT_EQ(TExtensionLibrary::Invoke(VanishedParent, 0), E_FAIL);
  ASSERT_EQ(FLib->Messages.size(), 1u);
  // Searching back from position 0 only matches at the very start, so this checks the beginning of
  // the message. The reason after the line break is left open except that it must name the missing
  // parent.
  EXPECT_EQ(FLib->Messages[0].rfind("Error|Error executing mirsek \"" + FLib->Folder() +
                                        "mirsek\" -- \"" + GoneChild + "\"\n",
                                    0),
            0u)
      << FLib->Messages[0];
  EXPECT_NE(FLib->Messages[0].find(GoneParent), std::string::npos);
  EXPECT_EQ(Cwd(), Before);

  std::filesystem::remove(FLib->Folder() + "mirsek");
  // The message of the failure before is dropped, so the count of one belongs to the next call.
  FLib->Messages.clear();
  EXPECT_EQ(TExtensionLibrary::Invoke(Selected(FFolder), 0), E_FAIL);
  ASSERT_EQ(FLib->Messages.size(), 1u);
  EXPECT_EQ(FLib->Messages[0], "Error|Error executing mirsek \"" + FLib->Folder() +
                                   "mirsek\" -- \"" + FFolder + "\"\nThe program \"" +
                                   FLib->Folder() + "mirsek\" was not found.");
  EXPECT_EQ(Cwd(), Before);
  // The one good start was forgotten earlier, so an empty list shows that neither failing call
  // started anything.
  EXPECT_TRUE(FLib->Starts().empty());
}

TEST_F(TContextMenuTest, TheErrorBoxIsACriticalBoxOverTheRecordsWindow) {
  // Takes out the hook that collects messages in FLib->Messages, so that a real message box
  // appears and can be examined.
  FLib->Export<TExtensionLibrary::TSetHook>("MirsekObjSetMessageHookForTesting")(nullptr, nullptr);
  std::filesystem::remove(FLib->Folder() + "mirsek");
  QWidget Owner;
  Owner.show();
  // The starting values all differ from the expected ones, so a box that never came up fails every
  // check.
  struct TSeen {
    QString Title, Text;
    QMessageBox::Icon Icon = QMessageBox::NoIcon;
    QWidget* Parent = nullptr;
    int Buttons = 0;
  } Seen;
  auto* Poll = new QTimer;
  Poll->setInterval(5);
  QObject::connect(Poll, &QTimer::timeout, [Poll, &Seen] {
    auto* Box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (Box == nullptr) return;
    Poll->stop();
    Poll->deleteLater();
    // Copied while the box is open, because the click below ends it and lets InvokeCommand return.
    Seen = {Box->windowTitle(), Box->text(), Box->icon(), Box->parentWidget(),
            static_cast<int>(Box->buttons().size())};
    Box->button(QMessageBox::Ok)->click();
  });
  Poll->start();
  TComPtr<IContextMenu> Menu = Selected(FFolder);
  CMINVOKECOMMANDINFO Info;
  // The host passes only a window handle. The handler has to find the widget behind it, or the box
  // would have no parent and could fall behind the host's window.
  Info.hwnd = reinterpret_cast<HWND>(static_cast<quintptr>(Owner.winId()));
  Info.lpVerb = MAKEINTRESOURCEA(0);
  EXPECT_EQ(Menu->InvokeCommand(&Info), E_FAIL);
  EXPECT_EQ(Seen.Title, "Error");
  EXPECT_TRUE(Seen.Text.startsWith("Error executing mirsek \"")) << Seen.Text.toStdString();
  EXPECT_EQ(Seen.Icon, QMessageBox::Critical);
  EXPECT_EQ(Seen.Parent, &Owner);
  EXPECT_EQ(Seen.Buttons, 1);
}

// ---- registration

std::string Value(const std::string& Key, const std::string& Name = "",
                  HKEY Root = HKEY_CLASSES_ROOT) {
  return RegReadString(Root, Key, Name).value_or("<none>");
}

// The whole registry as one text, so that two snapshots show any change, even to entries a test
// does not name.
std::string Store() {
  std::string Text;
  RegExportText(Text);
  return Text;
}

const std::string ClassKey = std::string("CLSID\\") + ContextMenuClassText;
const std::string HandlerKey = "Folder\\shellex\\ContextMenuHandlers\\ContMenu";
const std::string ApprovedKey =
    "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Shell Extensions\\Approved";

TEST_F(TContextMenuTest, RegisterWritesEveryEntryAndRefreshesTheFileManagers) {
  ASSERT_EQ(FLib->Register(), S_OK);
  EXPECT_EQ(Value(ClassKey), "Mirsek Search Shell extensions");
  EXPECT_EQ(Value(ClassKey + "\\InprocServer32"), FLib->File());  // the full path, blank kept
  EXPECT_EQ(Value(ClassKey + "\\InprocServer32", "ThreadingModel"), "Apartment");
  // The parent keys are made with an empty default value; only the handler's own key holds the
  // class.
  EXPECT_EQ(Value("Folder\\shellex"), "");
  EXPECT_EQ(Value("Folder\\shellex\\ContextMenuHandlers"), "");
  EXPECT_EQ(Value(HandlerKey), ContextMenuClassText);
  EXPECT_EQ(Value(ApprovedKey, ContextMenuClassText, HKEY_LOCAL_MACHINE),
            "Mirsek Search Shell extensions");
  // The program's own check reads the class through HKEY_LOCAL_MACHINE.
  EXPECT_EQ(Value("SOFTWARE\\Classes\\" + ClassKey, "", HKEY_LOCAL_MACHINE),
            "Mirsek Search Shell extensions");
  EXPECT_EQ(FLib->Refreshes(), std::vector<std::string>{"--refresh"});

  const std::string Once = Store();
  ASSERT_EQ(FLib->Register(), S_OK);
  EXPECT_EQ(Store(), Once);  // registering twice: the same entries

  ASSERT_EQ(FLib->Unregister(), S_OK);
  // Two registrations and one unregistration, each followed by one refresh.
  EXPECT_EQ(FLib->Refreshes().size(), 3u);
  // No other handler is registered, so the parent keys are empty after the removal and must go
  // too.
  for (const std::string& Key :
       {ClassKey, ClassKey + "\\InprocServer32", HandlerKey,
        std::string("Folder\\shellex\\ContextMenuHandlers"), std::string("Folder\\shellex")}) {
    HKEY Open = nullptr;
    EXPECT_EQ(RegOpenKeyExA(HKEY_CLASSES_ROOT, Key.c_str(), 0, KEY_READ, &Open),
              ERROR_FILE_NOT_FOUND)
        << Key;
  }
  // The approval entry stays.
  EXPECT_EQ(Value(ApprovedKey, ContextMenuClassText, HKEY_LOCAL_MACHINE),
            "Mirsek Search Shell extensions");
  // Unregistering what is not registered is no failure.
  EXPECT_EQ(FLib->Unregister(), S_OK);
}

TEST_F(TContextMenuTest, UnregisterLeavesAnotherHandlerAndItsParents) {
  ASSERT_EQ(FLib->Register(), S_OK);
  TRegistry R;
  R.RootKey = HKEY_CLASSES_ROOT;
  // A second handler under the same parent, so that the parent is not empty when this one is
  // removed.
  ASSERT_TRUE(R.OpenKey("Folder\\shellex\\ContextMenuHandlers\\Other", true));
  ASSERT_TRUE(R.WriteString("", "{11111111-2222-3333-4444-555555555555}"));
  R.CloseKey();

  ASSERT_EQ(FLib->Unregister(), S_OK);
  EXPECT_EQ(Value("Folder\\shellex\\ContextMenuHandlers\\Other"),
            "{11111111-2222-3333-4444-555555555555}");
  EXPECT_EQ(Value("Folder\\shellex\\ContextMenuHandlers"), "");
  EXPECT_EQ(Value("Folder\\shellex"), "");
  EXPECT_EQ(Value(HandlerKey), "<none>");
  EXPECT_EQ(Value(ClassKey), "<none>");
}

TEST_F(TContextMenuTest, AFailedRefreshIsAFailedRegistration) {
  WriteFile(FDir.Path() + "refresh.status", "1\n");
  EXPECT_EQ(FLib->Register(), E_FAIL);
  // The refresh comes after the entries are written, and its failure does not take them back.
  EXPECT_EQ(Value(HandlerKey), ContextMenuClassText);  // the entries stay
  EXPECT_EQ(FLib->Unregister(), E_FAIL);
  EXPECT_EQ(Value(HandlerKey), "<none>");
  // Takes away the program that does the refresh, a second way for it to fail besides a bad exit
  // status.
  std::filesystem::remove(FLib->Folder() + "mirsek-shell");
  EXPECT_EQ(FLib->Register(), E_FAIL);  // no host to refresh the file managers with
  std::filesystem::remove(FDir.Path() + "refresh.status");
  FLib->WriteScript("mirsek-shell", "exit 0\n");
  EXPECT_EQ(FLib->Register(), S_OK);  // the next registration repairs it
}

TEST_F(TContextMenuTest, AStoreTheUserCannotWriteFailsAndKeepsWhatItHolds) {
  ASSERT_EQ(FLib->Register(), S_OK);
  ASSERT_EQ(FLib->Unregister(), S_OK);
  TRegistry R;
  R.RootKey = HKEY_CLASSES_ROOT;
  ASSERT_TRUE(R.OpenKey("Folder\\shellex\\ContextMenuHandlers\\Other", true));
  ASSERT_TRUE(R.WriteString("", "{11111111-2222-3333-4444-555555555555}"));
  R.CloseKey();
  // The store now holds the approval entry and the other handler, so a failed write that emptied
  // or cut the file would show.
  const std::string Before = Store();
  const std::string Folder = FDir.Path() + "config/mirsek";
  // The files and then their folder are made read-only. The folder counts as well, since a
  // writable one would let a read-only file be replaced by a new one.
  for (const auto& E : std::filesystem::directory_iterator(Folder)) ::chmod(E.path().c_str(), 0444);
  ::chmod(Folder.c_str(), 0555);
  ::chmod((FDir.Path() + "config").c_str(), 0755);
  ::chmod(FDir.Path().c_str(), 0755);
  // Permission bits do not stop root, so the call runs as a user they apply to.
  EXPECT_TRUE(testing::RunUnprivileged([&] { return FLib->Register() == E_FAIL; }));
  EXPECT_EQ(Store(), Before);

  // Registered, then the store turns read-only: unregistering fails and the entries stay.
  ::chmod(Folder.c_str(), 0755);
  for (const auto& E : std::filesystem::directory_iterator(Folder)) ::chmod(E.path().c_str(), 0666);
  ASSERT_EQ(FLib->Register(), S_OK);
  // Taken while the handler is registered, so a removal that got only part of the way would show
  // as a difference.
  const std::string Registered = Store();
  for (const auto& E : std::filesystem::directory_iterator(Folder)) ::chmod(E.path().c_str(), 0444);
  ::chmod(Folder.c_str(), 0555);
  EXPECT_TRUE(testing::RunUnprivileged([&] { return FLib->Unregister() == E_FAIL; }));
  EXPECT_EQ(Store(), Registered);
  ::chmod(Folder.c_str(), 0755);
}

}  // namespace
}  // namespace mirsek
