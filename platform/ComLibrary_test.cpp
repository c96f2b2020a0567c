#include "platform/ComLibrary.h"

#include <elf.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <set>
#include <thread>

#include "platform/ComObj.h"
#include "platform/DataObject.h"
#include "platform/Menu.h"
#include "platform/Registry.h"
#include "tests/testcom/TestHandler.h"
#include "tests/support/TestTempDir.h"

namespace mirsek {
namespace {

using namespace mirsek::testcom;

const std::string HandlerKey = "CLSID\\" + GUIDToString(CLSID_TestHandler);

// The store in a fresh folder, for this module and for the libraries it loads (each has its
// own copy of the registry code, which finds the store through XDG_CONFIG_HOME).
class TRegistryFolder {
 public:
  // FDir is a member and so exists before this body runs. Libraries loaded later read the variable
  // from the shared process environment, so it must be set before any of them touches the
  // registry.
  TRegistryFolder() {
    const char* Old = std::getenv("XDG_CONFIG_HOME");
    FHadOld = Old != nullptr;
    // Copied at once, because the pointer from getenv may no longer be valid after setenv changes
    // the variable.
    if (Old != nullptr) FOld = Old;
    ::setenv("XDG_CONFIG_HOME", (FDir / "config").c_str(), 1);
    SetRegistryFileForTesting("");
  }
  // A variable that was unset before is removed again, not left as an empty one. FDir is destroyed
  // only after this body, so the environment stops naming the folder first.
  ~TRegistryFolder() {
    if (FHadOld)
      ::setenv("XDG_CONFIG_HOME", FOld.c_str(), 1);
    else
      ::unsetenv("XDG_CONFIG_HOME");
  }
  const testing::TTempDir& Dir() const { return FDir; }

 private:
  testing::TTempDir FDir;
  std::string FOld;
  bool FHadOld = false;
};

// Calls one of a library's registration exports.
HRESULT CallExport(const std::string& Library, const char* Name) {
  HMODULE M = LoadLibraryA(Library.c_str());
  if (M == nullptr) return E_UNEXPECTED;
  // The register and unregister exports share one signature, so this type serves for both names.
  auto Fn = reinterpret_cast<TDllRegisterServer>(GetProcAddress(M, Name));
  // The codes tell the cases apart: E_UNEXPECTED for a library that didn't load, E_NOTIMPL for a
  // missing export, otherwise the export's own answer.
  const HRESULT Hr = Fn != nullptr ? Fn() : E_NOTIMPL;
  FreeLibrary(M);
  return Hr;
}

void SetServer(const CLSID& Clsid, const std::string& Path) {
  CreateRegKey("CLSID\\" + GUIDToString(Clsid) + "\\InprocServer32", "", Path);
}

// FStore is built before SetUp and destroyed after TearDown, so registration, the test and the
// final sweep all run against the temporary store.
class TComLibraryTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(CallExport(MIRSEK_TESTCOM, "DllRegisterServer"), S_OK); }
  // A reference or server lock left by a test keeps DllCanUnloadNow from answering S_OK, so the
  // count stays above zero and the test fails here.
  void TearDown() override {
    CoFreeUnusedLibraries();
    EXPECT_EQ(CoLoadedLibraryCount(), 0);
  }
  // DllCanUnloadNow of the loaded test library, through a load of our own.
  static HRESULT CanUnloadNow() {
    // Opening a library that is already loaded gives the same copy, so the answer reflects the
    // live objects of the server under test. Freeing this load afterwards leaves the table's own
    // load in place.
    HMODULE M = LoadLibraryA(MIRSEK_TESTCOM);
    auto Fn = reinterpret_cast<TDllCanUnloadNow>(GetProcAddress(M, "DllCanUnloadNow"));
    const HRESULT Hr = Fn();
    FreeLibrary(M);
    return Hr;
  }
  TRegistryFolder FStore;
};

TEST_F(TComLibraryTest, RegistrationWritesTheLibrarysOwnEntries) {
  EXPECT_EQ(RegReadString(HKEY_CLASSES_ROOT, HandlerKey, ""), TestHandlerDescription);
  EXPECT_EQ(RegReadString(HKEY_CLASSES_ROOT, HandlerKey + "\\InprocServer32", ""),
            std::string(MIRSEK_TESTCOM));
  EXPECT_EQ(RegReadString(HKEY_CLASSES_ROOT, HandlerKey + "\\InprocServer32", "ThreadingModel"),
            "Apartment");
  // Unregistering must remove the class key as well as its subkey; the reads below then give an
  // empty optional.
  EXPECT_EQ(CallExport(MIRSEK_TESTCOM, "DllUnregisterServer"), S_OK);
  EXPECT_FALSE(RegReadString(HKEY_CLASSES_ROOT, HandlerKey + "\\InprocServer32", ""));
  EXPECT_FALSE(RegReadString(HKEY_CLASSES_ROOT, HandlerKey, ""));
}

TEST_F(TComLibraryTest, ALibraryInAFolderWithBlanksRegistersItsFullPath) {
  const std::string Folder = FStore.Dir().MakeDir("Program Files") + "/";
  const std::string Copy = Folder + "my handler.so";
  // The copy is a separate file, so the loader treats it as a different library from the one
  // registered in SetUp. Its registration replaces the path under the same class key.
  std::filesystem::copy_file(MIRSEK_TESTCOM, Copy);
  ASSERT_EQ(CallExport(Copy, "DllRegisterServer"), S_OK);
  EXPECT_EQ(RegReadString(HKEY_CLASSES_ROOT, HandlerKey + "\\InprocServer32", ""), Copy);
  IContextMenu* Menu = nullptr;
  EXPECT_EQ(CoCreateInstance(CLSID_TestHandler, nullptr, CLSCTX_INPROC_SERVER, IID_IContextMenu,
                             reinterpret_cast<void**>(&Menu)),
            S_OK);
  // Must come before TearDown, which expects no live object.
  SafeRelease(Menu);
}

TEST_F(TComLibraryTest, AHandlerMadeThroughTheRegistryWorksAndCountsBackToZero) {
  IContextMenu* Menu = nullptr;
  ASSERT_EQ(CoCreateInstance(CLSID_TestHandler, nullptr, CLSCTX_INPROC_SERVER, IID_IContextMenu,
                             reinterpret_cast<void**>(&Menu)),
            S_OK);
  ASSERT_NE(Menu, nullptr);
  EXPECT_EQ(CoLoadedLibraryCount(), 1);
  // A live object makes the server answer S_FALSE, while the table counts libraries, not objects.
  EXPECT_EQ(CanUnloadNow(), S_FALSE);

  // The temporary takes over Menu's reference and drops it at the end of the statement. Init then
  // holds the only reference, and Menu must not be used or released again.
  TComPtr<IShellExtInit> Init = TComPtr<IContextMenu>(Menu).As<IShellExtInit>();
  ASSERT_TRUE(Init);
  TComPtr<IDataObject> Data(CreateDropListDataObject({"/srv/Shared Files"}));
  EXPECT_EQ(Init->Initialize(nullptr, Data.Get(), nullptr), S_OK);
  EXPECT_EQ(RegReadString(HKEY_CURRENT_USER, TraceKey, TracePath), "/srv/Shared Files");
  TComPtr<IDataObject> Two(CreateDropListDataObject({"/a", "/b"}));
  // The handler accepts exactly one path: two give E_FAIL, and no data object at all gives
  // E_INVALIDARG.
  EXPECT_EQ(Init->Initialize(nullptr, Two.Get(), nullptr), E_FAIL);
  EXPECT_EQ(Init->Initialize(nullptr, nullptr, nullptr), E_INVALIDARG);

  TComPtr<IContextMenu> Handler = Init.As<IContextMenu>();
  HMENU Popup = CreatePopupMenu();
  AppendMenuA(Popup, MF_STRING, 1, "Open");
  // Offsets 0 to 2 are used, giving identifiers 100 to 102; the answer is the largest offset plus
  // one, 3. Inserting at position 1 keeps "Open" first, so the menu ends with four items: "Open",
  // two entries and the submenu.
  EXPECT_EQ(Handler->QueryContextMenu(Popup, 1, 100, 0x7FFF, CMF_EXPLORE), 3);
  const std::vector<TMenuItemView> Items = GetMenuItems(Popup);
  ASSERT_EQ(Items.size(), 4u);
  EXPECT_EQ(Items[1].Text, EntryOne);
  EXPECT_EQ(Items[1].Id, 100u);
  EXPECT_EQ(Items[2].Id, 101u);
  // The library's submenu lives in the program's menu table, so the program's calls reach it.
  EXPECT_EQ(GetMenuItemID(Items[3].SubMenu, 0), 102u);
  DestroyMenu(Popup);
  // Destroying the popup must take the submenu with it, although the library created that one.
  EXPECT_FALSE(IsMenu(Items[3].SubMenu));

  CMINVOKECOMMANDINFO Info;
  // A verb can be an offset packed into the pointer instead of a string. Offset 1 is the second
  // entry, whose menu identifier was 101.
  Info.lpVerb = MAKEINTRESOURCEA(1);
  EXPECT_EQ(Handler->InvokeCommand(&Info), S_OK);
  EXPECT_EQ(RegReadString(HKEY_CURRENT_USER, TraceKey, TraceInvoked), "1");
  Info.lpVerb = "testone";
  EXPECT_EQ(Handler->InvokeCommand(&Info), E_FAIL);

  char Buf[10];
  EXPECT_EQ(Handler->GetCommandString(0, GCS_HELPTEXTA, nullptr, Buf, sizeof Buf), S_OK);
  // Ten bytes hold nine characters and the null, so the help text comes back cut but terminated.
  EXPECT_EQ(std::string(Buf), std::string(HelpOne).substr(0, 9));
  // An exception inside the library comes back as a code.
  EXPECT_EQ(Handler->GetCommandString(ThrowingOffset, GCS_VERBA, nullptr, Buf, sizeof Buf),
            E_UNEXPECTED);

  Handler.Reset();
  EXPECT_EQ(CanUnloadNow(), S_FALSE);  // Init still holds it
  Init.Reset();
  EXPECT_EQ(CanUnloadNow(), S_OK);
  // S_OK only permits unloading; the library stays in the table until the sweep below.
  EXPECT_EQ(CoLoadedLibraryCount(), 1);
  CoFreeUnusedLibraries();
  EXPECT_EQ(CoLoadedLibraryCount(), 0);
}

TEST_F(TComLibraryTest, ALockKeepsTheLibraryLoadedUntilUnlocked) {
  IClassFactory* Factory = nullptr;
  ASSERT_EQ(CoGetClassObject(CLSID_TestHandler, CLSCTX_INPROC_SERVER, nullptr, IID_IClassFactory,
                             reinterpret_cast<void**>(&Factory)),
            S_OK);
  EXPECT_EQ(Factory->LockServer(1), S_OK);
  Factory->Release();
  // With the factory released, the server lock alone keeps the library in use.
  EXPECT_EQ(CanUnloadNow(), S_FALSE);
  CoFreeUnusedLibraries();
  EXPECT_EQ(CoLoadedLibraryCount(), 1);
  ASSERT_EQ(CoGetClassObject(CLSID_TestHandler, CLSCTX_INPROC_SERVER, nullptr, IID_IClassFactory,
                             reinterpret_cast<void**>(&Factory)),
            S_OK);
  EXPECT_EQ(CoLoadedLibraryCount(), 1);  // one load per library
  // The lock belongs to the server and not to one factory object, so a second factory can undo
  // what the first one set.
  Factory->LockServer(0);
  Factory->Release();
  EXPECT_EQ(CanUnloadNow(), S_OK);
}

TEST_F(TComLibraryTest, EveryFailureIsACodeAndTheCallerGoesOn) {
  const testing::TTempDir& Dir = FStore.Dir();
  const std::string Text = Dir.Write("notes.so", "this is no library\n");
  constexpr CLSID Other = GuidLiteral("{11111111-2222-3333-4444-555555555555}");
  // The order of rows matters: "no entry" needs Other unregistered, and the rows after it leave a
  // server path behind for that class.
  const struct {
    const char* What;
    std::string Server;  // "" leaves the class unregistered
    const CLSID* Clsid;
    const IID* Iid;
    DWORD Context;
    HRESULT Expected;
  } Cases[] = {
      {"no entry", "", &Other, &IID_IContextMenu, CLSCTX_INPROC_SERVER, REGDB_E_CLASSNOTREG},
      {"missing file", Dir / "gone.so", &Other, &IID_IContextMenu, CLSCTX_INPROC_SERVER,
       HRESULT_FROM_WIN32(ERROR_MOD_NOT_FOUND)},
      {"no shared library", Text, &Other, &IID_IContextMenu, CLSCTX_INPROC_SERVER,
       HRESULT_FROM_WIN32(ERROR_BAD_EXE_FORMAT)},
      {"no DllGetClassObject", MIRSEK_TESTCOM_NOEXPORT, &Other, &IID_IContextMenu,
       CLSCTX_INPROC_SERVER, HRESULT_FROM_WIN32(ERROR_PROC_NOT_FOUND)},
      {"class the library lacks", MIRSEK_TESTCOM, &Other, &IID_IContextMenu, CLSCTX_INPROC_SERVER,
       CLASS_E_CLASSNOTAVAILABLE},
      {"interface the class lacks", MIRSEK_TESTCOM, &CLSID_TestHandler, &IID_IShellFolder,
       CLSCTX_INPROC_SERVER, E_NOINTERFACE},
      {"class that throws", MIRSEK_TESTCOM, &CLSID_Throwing, &IID_IContextMenu,
       CLSCTX_INPROC_SERVER, E_UNEXPECTED},
      {"no in-process context", MIRSEK_TESTCOM, &CLSID_TestHandler, &IID_IContextMenu,
       CLSCTX_LOCAL_SERVER, REGDB_E_CLASSNOTREG},
  };
  for (const auto& C : Cases) {
    if (!C.Server.empty()) SetServer(*C.Clsid, C.Server);
    // Starts as a non-null value, so the null check below proves that the call cleared it.
    void* Obj = &Obj;
    EXPECT_EQ(CoCreateInstance(*C.Clsid, nullptr, C.Context, *C.Iid, &Obj), C.Expected) << C.What;
    EXPECT_EQ(Obj, nullptr) << C.What;
    // In the "interface the class lacks" row the factory was served before creation failed, so the
    // library entered the table and only this sweep removes it.
    CoFreeUnusedLibraries();
    EXPECT_EQ(CoLoadedLibraryCount(), 0) << C.What;
  }
  // And the good class still works afterwards.
  IContextMenu* Menu = nullptr;
  EXPECT_EQ(CoCreateInstance(CLSID_TestHandler, nullptr, CLSCTX_INPROC_SERVER, IID_IContextMenu,
                             reinterpret_cast<void**>(&Menu)),
            S_OK);
  SafeRelease(Menu);
}

TEST_F(TComLibraryTest, AFailingRegistrationAnswersFail) {
  // E_FAIL differs from both codes CallExport makes up itself, so the library did load and its
  // export gave this answer.
  EXPECT_EQ(CallExport(MIRSEK_TESTCOM_FAILREG, "DllRegisterServer"), E_FAIL);
  EXPECT_EQ(CallExport(MIRSEK_TESTCOM_FAILREG, "DllUnregisterServer"), E_FAIL);
}

TEST(LoadLibraryTest, FailuresSetTheCodeAndKeepTheLoadersReasonWithoutThePath) {
  testing::TTempDir Dir;
  const std::string Missing = Dir / "mirsekobj.so";
  // Clears any earlier code, so the value read below must come from this load.
  SetLastError(0);
  EXPECT_EQ(LoadLibraryA(Missing.c_str()), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<std::uint32_t>(ERROR_MOD_NOT_FOUND));
  EXPECT_EQ(LastLoadLibraryError(), "cannot open shared object file: No such file or directory");

  const std::string Text = Dir.Write("text.so", "#!/bin/sh\necho not a library\n");
  EXPECT_EQ(LoadLibraryA(Text.c_str()), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<std::uint32_t>(ERROR_BAD_EXE_FORMAT));
  EXPECT_FALSE(LastLoadLibraryError().empty());
  // The path is stripped for this kind of failure too, even though the rest of the loader's
  // wording is left open.
  EXPECT_EQ(LastLoadLibraryError().find(Text), std::string::npos);

  HMODULE M = LoadLibraryA(MIRSEK_TESTCOM_NOEXPORT);
  ASSERT_NE(M, nullptr);
  SetLastError(0);
  // A missing export is not a load error: the library opens normally and only the lookup fails.
  EXPECT_EQ(GetProcAddress(M, "DllRegisterServer"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<std::uint32_t>(ERROR_PROC_NOT_FOUND));
  EXPECT_TRUE(FreeLibrary(M));
  EXPECT_FALSE(FreeLibrary(nullptr));
}

// While it lives, lets no open of a FIFO wait for a writer for long: after a generous
// deadline it opens and closes the FIFOs for writing, which ends a reader's wait, and notes it.
class TFifoWatchdog {
 public:
  explicit TFifoWatchdog(std::vector<std::string> Fifos)
      : FFifos(std::move(Fifos)), FThread([this] { Run(); }) {}
  ~TFifoWatchdog() {
    {
      std::lock_guard<std::mutex> Lock(FMutex);
      FDone = true;
    }
    FWake.notify_all();
    FThread.join();
  }
  bool Fired() const { return FFired; }

 private:
  void Run() {
    std::unique_lock<std::mutex> Lock(FMutex);
    if (FWake.wait_for(Lock, std::chrono::seconds(30), [this] { return FDone; })) return;
    while (!FDone) {
      for (const std::string& F : FFifos) {
        const int Fd = ::open(F.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (Fd >= 0) {
          FFired = true;
          ::close(Fd);
        }
      }
      FWake.wait_for(Lock, std::chrono::milliseconds(100), [this] { return FDone; });
    }
  }

  std::vector<std::string> FFifos;
  std::mutex FMutex;
  std::condition_variable FWake;
  bool FDone = false;
  std::atomic<bool> FFired{false};
  std::thread FThread;
};

TEST_F(TComLibraryTest, OnlyARegularFileIsLoadedAndNothingWaitsForAWriter) {
  const testing::TTempDir& Dir = FStore.Dir();
  const std::string Fifo = Dir / "handler.so";
  ASSERT_EQ(::mkfifo(Fifo.c_str(), 0600), 0);
  const std::string Link = Dir / "link.so";
  std::filesystem::create_symlink(Fifo, Link);
  const std::string Folder = Dir.MakeDir("folder.so");
  const std::string NotAFile = "cannot open shared object file: Not a regular file";
  TFifoWatchdog Watchdog({Fifo});
  const struct {
    const char* What;
    std::string Path;
    std::string Reason;
  } Cases[] = {
      {"a FIFO", Fifo, NotAFile},
      {"a link to a FIFO", Link, NotAFile},
      {"a device", "/dev/null", NotAFile},
      {"a folder", Folder, "cannot open shared object file: Is a directory"},
  };
  for (const auto& C : Cases) {
    SetLastError(0);
    EXPECT_EQ(LoadLibraryA(C.Path.c_str()), nullptr) << C.What;
    EXPECT_EQ(GetLastError(), static_cast<std::uint32_t>(ERROR_MOD_NOT_FOUND)) << C.What;
    EXPECT_EQ(LastLoadLibraryError(), C.Reason) << C.What;
  }
  // A handler registered with a FIFO as its library, as the menu of a result creates it.
  constexpr CLSID Other = GuidLiteral("{11111111-2222-3333-4444-555555555555}");
  SetServer(Other, Fifo);
  void* Obj = &Obj;
  EXPECT_EQ(CoCreateInstance(Other, nullptr, CLSCTX_INPROC_SERVER, IID_IContextMenu, &Obj),
            HRESULT_FROM_WIN32(ERROR_MOD_NOT_FOUND));
  EXPECT_EQ(Obj, nullptr);
  EXPECT_FALSE(Watchdog.Fired()) << "a load waited for a writer of the FIFO";
}

// The descriptors the process has open.
std::size_t OpenFdCount() {
  std::size_t N = 0;
  for ([[maybe_unused]] const auto& E : std::filesystem::directory_iterator("/proc/self/fd")) ++N;
  return N;
}

TEST(LoadLibraryTest, OneFileIsOneLoadByAnyNameAndKnowsItsOwnPath) {
  testing::TTempDir Dir;
  const std::string Copy = Dir / "the handler.so";
  std::filesystem::copy_file(MIRSEK_TESTCOM, Copy);
  const std::string Link = Dir / "link.so";
  std::filesystem::create_symlink(Copy, Link);

  HMODULE First = LoadLibraryA(Copy.c_str());
  ASSERT_NE(First, nullptr) << LastLoadLibraryError();
  const std::size_t FdsAfterOne = OpenFdCount();
  HMODULE Again = LoadLibraryA(Copy.c_str());
  HMODULE ByLink = LoadLibraryA(Link.c_str());
  EXPECT_EQ(Again, First);
  EXPECT_EQ(ByLink, First);
  EXPECT_EQ(OpenFdCount(), FdsAfterOne);  // the later loads keep no descriptor
  // The name of the first load, as it was given.
  EXPECT_EQ(ModuleFileName(GetProcAddress(First, "DllGetClassObject")), Copy);

  // Another library loaded beside it is another load, with its own name.
  HMODULE Other = LoadLibraryA(MIRSEK_TESTCOM_FAILREG);
  ASSERT_NE(Other, nullptr) << LastLoadLibraryError();
  EXPECT_NE(Other, First);
  EXPECT_EQ(ModuleFileName(GetProcAddress(Other, "DllRegisterServer")),
            MIRSEK_TESTCOM_FAILREG);
  EXPECT_TRUE(FreeLibrary(Other));

  EXPECT_TRUE(FreeLibrary(ByLink));
  EXPECT_TRUE(FreeLibrary(Again));
  EXPECT_EQ(ModuleFileName(GetProcAddress(First, "DllGetClassObject")), Copy);
  EXPECT_TRUE(FreeLibrary(First));
  EXPECT_LE(OpenFdCount(), FdsAfterOne);
}

// The names a shared library exports, read from its dynamic symbol table.
std::set<std::string> ExportedNames(const std::string& File) {
  // The whole file is read as bytes and its headers are copied out with memcpy, since offsets in
  // the string needn't be aligned for the ELF structures.
  const std::string Image = testing::ReadFile(File);
  std::set<std::string> Names;
  // A file too short for an ELF header yields an empty set, which the caller's comparison then
  // reports.
  if (Image.size() < sizeof(Elf64_Ehdr)) return Names;
  Elf64_Ehdr Eh;
  std::memcpy(&Eh, Image.data(), sizeof Eh);
  for (unsigned I = 0; I < Eh.e_shnum; ++I) {
    Elf64_Shdr Sh;
    std::memcpy(&Sh, Image.data() + Eh.e_shoff + I * Eh.e_shentsize, sizeof Sh);
    if (Sh.sh_type != SHT_DYNSYM) continue;
    Elf64_Shdr Str;
    // For a dynamic symbol table, sh_link is the index of the section holding its names; st_name
    // is an offset into that section.
    std::memcpy(&Str, Image.data() + Eh.e_shoff + Sh.sh_link * Eh.e_shentsize, sizeof Str);
    for (std::size_t Off = 0; Off + sizeof(Elf64_Sym) <= Sh.sh_size; Off += sizeof(Elf64_Sym)) {
      Elf64_Sym Sym;
      std::memcpy(&Sym, Image.data() + Sh.sh_offset + Off, sizeof Sym);
      // Undefined entries are imports from other libraries and local ones can't be linked against,
      // so neither counts as an export.
      if (Sym.st_shndx != SHN_UNDEF && ELF64_ST_BIND(Sym.st_info) != STB_LOCAL)
        Names.insert(Image.data() + Str.sh_offset + Sym.st_name);
    }
  }
  return Names;
}

TEST(ComLibraryTest, ALibraryExportsItsFourEntriesAndNothingElse) {
  // Comparing whole sets catches a missing entry as well as an extra symbol that slipped out of
  // the library.
  EXPECT_EQ(ExportedNames(MIRSEK_TESTCOM),
            (std::set<std::string>{"DllCanUnloadNow", "DllGetClassObject", "DllRegisterServer",
                                   "DllUnregisterServer"}));
}

TEST(ComLibraryTest, TheModuleOfTheCodeIsTheProgramOrTheLibrary) {
  // The platform code is linked into the test program itself, so its anchor resolves to the
  // executable.
  EXPECT_EQ(ThisModuleFileName(), std::filesystem::read_symlink("/proc/self/exe").string());
  HMODULE M = LoadLibraryA(MIRSEK_TESTCOM);
  ASSERT_NE(M, nullptr);
  // An address inside the library gives the library's path, even though the code asking is the
  // program's.
  EXPECT_EQ(ModuleFileName(GetProcAddress(M, "DllGetClassObject")), MIRSEK_TESTCOM);
  FreeLibrary(M);
  EXPECT_EQ(ModuleFileName(nullptr), "");
}

}  // namespace
}  // namespace mirsek
