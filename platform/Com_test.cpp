#include "platform/Com.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>
#include <vector>

#include "platform/ComLibrary.h"
#include "platform/ComObj.h"
#include "platform/Registry.h"
#include "tests/support/TestTempDir.h"

namespace mirsek {
namespace {

TEST(GuidTest, TextFormIsUpperCaseWithBracesAndParsesBack) {
  // Being constexpr, this parses the text during compilation. The lower-case digits show that the
  // parse takes either case while GUIDToString writes upper case.
  constexpr GUID Clsid = GuidLiteral("{5a3c7e94-2b6d-4f18-9c05-d7e2a61b38f4}");
  EXPECT_EQ(Clsid.Data1, 0x5A3C7E94u);
  EXPECT_EQ(Clsid.Data2, 0x2B6Du);
  EXPECT_EQ(Clsid.Data3, 0x4F18u);
  // Data4 starts after the third dash, so its first byte comes from "9C05" and its last from the
  // final two digits.
  EXPECT_EQ(Clsid.Data4[0], 0x9Cu);
  EXPECT_EQ(Clsid.Data4[7], 0xF4u);
  EXPECT_EQ(GUIDToString(Clsid), "{5A3C7E94-2B6D-4F18-9C05-D7E2A61B38F4}");
  EXPECT_EQ(StringToGUID(GUIDToString(Clsid)), Clsid);
  EXPECT_EQ(GUIDToString(IID_IContextMenu3), "{BCFCE0A0-EC17-11D0-8D10-00A0C90F2719}");
  EXPECT_EQ(GUIDToString(GUID_NULL), "{00000000-0000-0000-0000-000000000000}");
  EXPECT_FALSE(IID_IContextMenu == IID_IContextMenu2);
}

TEST(GuidTest, OnlyTheRegistryFormParses) {
  const char* Bad[] = {
      "5A3C7E94-2B6D-4F18-9C05-D7E2A61B38F4",     // no braces
      "{5A3C7E94-2B6D-4F18-9C05-D7E2A61B38F}",    // a digit short
      "{5A3C7E94-2B6D-4F18-9C05-D7E2A61B38F44}",  // a digit over
      "{5A3C7E94-2B6D-4F18-9C05D-7E2A61B38F4}",   // a dash misplaced
      "{5A3C7E94-2B6D-4F18-9C05-D7E2A61B38G4}",   // not hexadecimal
      "{5A3C7E94-2B6D-4F18-9C05-D7E2A61B38F4} ",  // something after
      "{+A3C7E94-2B6D-4F18-9C05-D7E2A61B38F4}",   // a sign is no digit
      "",
  };
  // The misplaced dash keeps the length at 38, so it is caught by the check for a dash at position
  // 24 and not by the size check. The sign and the "G" get as far as the digit parser.
  for (const char* Text : Bad) {
    GUID G;
    EXPECT_FALSE(TryStringToGUID(Text, G)) << Text;
    EXPECT_THROW(StringToGUID(Text), EOleSysError) << Text;
  }
}

TEST(HResultTest, WindowsCodesBecomeFacilityWin32Failures) {
  // 126 is 0x7E; with facility 7 in the upper half and the failure bit set it becomes 0x8007007E.
  EXPECT_EQ(static_cast<std::uint32_t>(HRESULT_FROM_WIN32(126)), 0x8007007Eu);
  EXPECT_EQ(static_cast<std::uint32_t>(HRESULT_FROM_WIN32(5)), 0x80070005u);
  EXPECT_EQ(HRESULT_FROM_WIN32(0), S_OK);
  // E_FAIL is already negative as a signed value, so it passes through without being wrapped
  // again.
  EXPECT_EQ(HRESULT_FROM_WIN32(static_cast<std::uint32_t>(E_FAIL)), E_FAIL);
  // S_FALSE is 1, and success is any value that isn't negative.
  EXPECT_TRUE(SUCCEEDED(S_FALSE));
  EXPECT_TRUE(FAILED(E_UNEXPECTED));
  EXPECT_EQ(MAKE_HRESULT(SEVERITY_SUCCESS, 0, 2), 2);
}

TEST(ComGuardTest, NoExceptionLeavesAndEachKindHasItsCode) {
  EXPECT_EQ(ComGuard([] { return S_FALSE; }), S_FALSE);
  EXPECT_EQ(ComGuard([]() -> HRESULT { throw std::runtime_error("x"); }), E_UNEXPECTED);
  // An int is not a std::exception; the second argument is the code expected for it in place of
  // E_UNEXPECTED.
  EXPECT_EQ(ComGuard([]() -> HRESULT { throw 3; }, E_FAIL), E_FAIL);
  EXPECT_EQ(ComGuard([]() -> HRESULT { throw std::bad_alloc(); }), E_OUTOFMEMORY);
  EXPECT_EQ(ComGuard([]() -> HRESULT { throw EOleSysError("x", CLASS_E_NOAGGREGATION); }),
            CLASS_E_NOAGGREGATION);
}

// An object of this module; gDestroyed counts destructions.
int gDestroyed = 0;
class TMenuObject : public TComObjectImpl<IContextMenu3, IShellExtInit> {
 public:
  ~TMenuObject() override { ++gDestroyed; }
  HRESULT QueryContextMenu(HMENU, UINT, UINT, UINT, UINT) override { return S_OK; }
  HRESULT InvokeCommand(CMINVOKECOMMANDINFO*) override { return S_OK; }
  HRESULT GetCommandString(UINT_PTR, UINT, UINT*, char*, UINT) override { return S_OK; }
  HRESULT HandleMenuMsg(UINT, WPARAM, LPARAM) override { return S_OK; }
  HRESULT HandleMenuMsg2(UINT, WPARAM, LPARAM, LRESULT*) override { return S_OK; }
  HRESULT Initialize(LPCITEMIDLIST, IDataObject*, HKEY) override { return S_OK; }
};

class TComObjectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gDestroyed = 0;
    ASSERT_EQ(ComServer().ObjectCount(), 0);
  }
  void TearDown() override { EXPECT_EQ(ComServer().ObjectCount(), 0); }
};

TEST_F(TComObjectTest, QueryInterfaceAnswersTheListedInterfacesAndThoseTheyExtend) {
  auto* Obj = new TMenuObject;
  Obj->AddRef();
  const struct {
    const IID* Iid;
    void* Expected;
  } Cases[] = {
      {&IID_IContextMenu3, static_cast<IContextMenu3*>(Obj)},
      {&IID_IContextMenu2, static_cast<IContextMenu2*>(Obj)},
      {&IID_IContextMenu, static_cast<IContextMenu*>(Obj)},
      {&IID_IShellExtInit, static_cast<IShellExtInit*>(Obj)},
      {&IID_IUnknown, static_cast<IUnknown*>(static_cast<IContextMenu3*>(Obj))},
  };
  for (const auto& C : Cases) {
    void* Got = nullptr;
    EXPECT_EQ(Obj->QueryInterface(*C.Iid, &Got), S_OK) << GUIDToString(*C.Iid);
    EXPECT_EQ(Got, C.Expected) << GUIDToString(*C.Iid);
    static_cast<IUnknown*>(Got)->Release();
  }
  // One identity, whichever interface is asked.
  IShellExtInit* Init = nullptr;
  Obj->QueryInterface(IID_IShellExtInit, reinterpret_cast<void**>(&Init));
  void* Unk1 = nullptr;
  void* Unk2 = nullptr;
  Init->QueryInterface(IID_IUnknown, &Unk1);
  Obj->QueryInterface(IID_IUnknown, &Unk2);
  EXPECT_EQ(Unk1, Unk2);
  static_cast<IUnknown*>(Unk1)->Release();
  static_cast<IUnknown*>(Unk2)->Release();
  Init->Release();

  void* None = Obj;
  EXPECT_EQ(Obj->QueryInterface(IID_IShellFolder, &None), E_NOINTERFACE);
  EXPECT_EQ(None, nullptr);
  EXPECT_EQ(Obj->QueryInterface(IID_IUnknown, nullptr), E_POINTER);
  EXPECT_EQ(Obj->RefCount(), 1u);
  EXPECT_EQ(Obj->Release(), 0u);
  EXPECT_EQ(gDestroyed, 1);
}

TEST_F(TComObjectTest, TheCountNeverGoesBelowZero) {
  auto* Obj = new TMenuObject;
  EXPECT_EQ(ComServer().ObjectCount(), 1);
  // An unbalanced Release on a new object neither destroys it nor goes below 0.
  EXPECT_EQ(Obj->Release(), 0u);
  EXPECT_EQ(gDestroyed, 0);
  EXPECT_EQ(Obj->RefCount(), 0u);
  EXPECT_EQ(Obj->AddRef(), 1u);
  EXPECT_EQ(Obj->AddRef(), 2u);
  EXPECT_EQ(Obj->Release(), 1u);
  EXPECT_EQ(Obj->Release(), 0u);
  EXPECT_EQ(gDestroyed, 1);
}

TEST_F(TComObjectTest, ReferencesFromManyThreadsDestroyTheObjectOnce) {
  auto* Obj = new TMenuObject;
  Obj->AddRef();
  std::vector<std::thread> Threads;
  for (int T = 0; T < 8; ++T)
    Threads.emplace_back([Obj] {
      for (int I = 0; I < 20000; ++I) {
        Obj->AddRef();
        Obj->Release();
      }
    });
  for (std::thread& T : Threads) T.join();
  EXPECT_EQ(Obj->RefCount(), 1u);
  Obj->Release();
  EXPECT_EQ(gDestroyed, 1);
}

// A class whose making fails in each way a factory must survive.
enum TFailure : std::uint8_t { fNone, fConstructor, fInitialize, fOleError };
TFailure gFailure = fNone;
class TFragile : public TComObjectImpl<IContextMenu> {
 public:
  TFragile() {
    if (gFailure == fConstructor) throw std::runtime_error("constructor");
  }
  ~TFragile() override { ++gDestroyed; }
  void Initialize() override {
    if (gFailure == fInitialize) throw std::runtime_error("initialize");
    if (gFailure == fOleError) throw EOleSysError("denied", E_ACCESSDENIED);
  }
  HRESULT QueryContextMenu(HMENU, UINT, UINT, UINT, UINT) override { return S_OK; }
  HRESULT InvokeCommand(CMINVOKECOMMANDINFO*) override { return S_OK; }
  HRESULT GetCommandString(UINT_PTR, UINT, UINT*, char*, UINT) override { return S_OK; }
};

constexpr CLSID CLSID_Fragile = GuidLiteral("{0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0}");

class TFactoryTest : public TComObjectTest {
 protected:
  TComObjectFactory FFactory{ComServer(),   &ComClass<TFragile>, CLSID_Fragile, "Fragile",
                             "Fragile one", ciMultiInstance,     tmApartment};
  void TearDown() override {
    gFailure = fNone;
    TComObjectTest::TearDown();
  }
};

TEST_F(TFactoryTest, CreatesOneObjectPerCallWithTheInterfaceAsked) {
  IContextMenu* A = nullptr;
  IContextMenu* B = nullptr;
  ASSERT_EQ(FFactory.CreateInstance(nullptr, IID_IContextMenu, reinterpret_cast<void**>(&A)), S_OK);
  ASSERT_EQ(FFactory.CreateInstance(nullptr, IID_IContextMenu, reinterpret_cast<void**>(&B)), S_OK);
  EXPECT_NE(A, B);
  EXPECT_EQ(ComServer().ObjectCount(), 2);
  EXPECT_EQ(ComServer().CanUnloadNow(), S_FALSE);
  EXPECT_EQ(A->Release(), 0u);
  EXPECT_EQ(B->Release(), 0u);
  EXPECT_EQ(gDestroyed, 2);
  EXPECT_EQ(ComServer().CanUnloadNow(), S_OK);
}

TEST_F(TFactoryTest, EveryFailureIsACodeAndLeavesNoObject) {
  const struct {
    TFailure Failure;
    IUnknown* Outer;
    const IID* Iid;
    HRESULT Expected;
    int DestroyedAfter;
  } Cases[] = {
      {fNone, reinterpret_cast<IUnknown*>(&FFactory), &IID_IContextMenu, CLASS_E_NOAGGREGATION, 0},
      {fNone, nullptr, &IID_IShellFolder, E_NOINTERFACE, 1},
      {fConstructor, nullptr, &IID_IContextMenu, E_UNEXPECTED, 0},
      {fInitialize, nullptr, &IID_IContextMenu, E_UNEXPECTED, 1},
      {fOleError, nullptr, &IID_IContextMenu, E_ACCESSDENIED, 1},
  };
  for (const auto& C : Cases) {
    gDestroyed = 0;
    gFailure = C.Failure;
    void* Obj = &gDestroyed;
    EXPECT_EQ(FFactory.CreateInstance(C.Outer, *C.Iid, &Obj), C.Expected) << int(C.Failure);
    EXPECT_EQ(Obj, nullptr);
    EXPECT_EQ(gDestroyed, C.DestroyedAfter) << int(C.Failure);
    EXPECT_EQ(ComServer().ObjectCount(), 0);
  }
}

TEST_F(TFactoryTest, LocksHoldTheServerAndAnUnlockWithoutLockIsIgnored) {
  EXPECT_EQ(FFactory.LockServer(1), S_OK);
  EXPECT_EQ(ComServer().CanUnloadNow(), S_FALSE);
  EXPECT_EQ(FFactory.LockServer(0), S_OK);
  EXPECT_EQ(ComServer().CanUnloadNow(), S_OK);
  EXPECT_EQ(FFactory.LockServer(0), S_OK);
  EXPECT_EQ(ComServer().LockCount(), 0);
  // Had the unmatched unlock taken the count to -1, this lock would only bring it to 0 and the
  // server would wrongly answer S_OK.
  EXPECT_EQ(FFactory.LockServer(1), S_OK);
  EXPECT_EQ(ComServer().CanUnloadNow(), S_FALSE);
  // The server outlives the test, so a lock left here would spoil later CanUnloadNow checks.
  FFactory.LockServer(0);
}

TEST_F(TFactoryTest, TheServerServesOnlyItsClasses) {
  IClassFactory* Factory = nullptr;
  ASSERT_EQ(ComServer().GetClassObject(CLSID_Fragile, IID_IClassFactory,
                                       reinterpret_cast<void**>(&Factory)),
            S_OK);
  EXPECT_EQ(Factory, &FFactory);
  Factory->Release();
  void* Obj = &gDestroyed;
  EXPECT_EQ(ComServer().GetClassObject(IID_IContextMenu, IID_IClassFactory, &Obj),
            CLASS_E_CLASSNOTAVAILABLE);
  EXPECT_EQ(Obj, nullptr);
  EXPECT_EQ(ComServer().GetClassObject(CLSID_Fragile, IID_IShellFolder, &Obj), E_NOINTERFACE);
}

TEST_F(TFactoryTest, RegistrationWritesAndRemovesTheFactorysOwnEntries) {
  testing::TTempDir Dir;
  // Redirects the store to the temporary folder before anything is written, so the entries stay
  // out of the real one.
  SetRegistryFileForTesting(Dir / "registry.reg");
  const std::string Key = "CLSID\\{0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0}";
  FFactory.UpdateRegistry(true);
  EXPECT_EQ(RegReadString(HKEY_CLASSES_ROOT, Key, ""), "Fragile one");
  // The platform code is linked into the test program, so that program is the server module.
  EXPECT_EQ(RegReadString(HKEY_CLASSES_ROOT, Key + "\\InprocServer32", ""), ThisModuleFileName());
  EXPECT_EQ(RegReadString(HKEY_CLASSES_ROOT, Key + "\\InprocServer32", "ThreadingModel"),
            "Apartment");
  // The ProgID joins the test program's file name, "platform_tests", and the class name with a
  // dot.
  EXPECT_EQ(RegReadString(HKEY_CLASSES_ROOT, Key + "\\ProgID", ""), "platform_tests.Fragile");
  EXPECT_EQ(RegReadString(HKEY_CLASSES_ROOT, "platform_tests.Fragile\\Clsid", ""),
            GUIDToString(CLSID_Fragile));
  // Through HKEY_CLASSES_ROOT it lands in the machine's classes, where the program looks.
  EXPECT_EQ(RegReadString(HKEY_LOCAL_MACHINE, "SOFTWARE\\Classes\\" + Key, ""), "Fragile one");

  FFactory.UpdateRegistry(false);
  LONG Error = 0;
  // An empty result alone would not tell a missing key from another failure, so the error code is
  // checked too.
  EXPECT_FALSE(RegReadString(HKEY_CLASSES_ROOT, Key, "", &Error));
  EXPECT_EQ(Error, ERROR_FILE_NOT_FOUND);
  EXPECT_FALSE(RegReadString(HKEY_CLASSES_ROOT, "platform_tests.Fragile", ""));
  SetRegistryFileForTesting("");
}

TEST_F(TFactoryTest, AnUnwritableStoreRaisesARegistrationError) {
  testing::TTempDir Dir;
  // A folder where the store file should be: nothing can be written.
  Dir.MakeDir("registry.reg");
  SetRegistryFileForTesting(Dir / "registry.reg");
  EXPECT_THROW(FFactory.UpdateRegistry(true), EOleRegistrationError);
  // Goes through the server's list, which holds FFactory during the test; the same exception must
  // come out as a plain code.
  EXPECT_EQ(ComServerRegister(), E_FAIL);
  SetRegistryFileForTesting("");
}

}  // namespace
}  // namespace mirsek
