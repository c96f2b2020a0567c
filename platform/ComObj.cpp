// The in-process server: object counting, class factories, registration, the exports' bodies.
#include "platform/ComObj.h"

#include <algorithm>

#include "platform/ComLibrary.h"
#include "platform/PathText.h"

namespace mirsek {

// Serves COM classes from a module. A class request goes from the exported bodies through the
// server's factory list to a factory, which creates an object, initialises it and hands out the
// requested interface. Objects and locks move two atomic counters on the server, and the unload
// answer reads both. Factories join and leave a mutex-guarded list of pointers the server does not
// own. Registration walks a copy of that list and writes or deletes each factory's registry keys.
const char* ThreadingModelText(TThreadingModel Model) {
  switch (Model) {
    case tmApartment:
      return "Apartment";
    case tmFree:
      return "Free";
    case tmBoth:
      return "Both";
    case tmNeutral:
      return "Neutral";
    case tmSingle:
      break;
  }
  return "";
}

// ---- objects

TComObject::TComObject() { ComServer().CountObject(true); }

// Also runs when a derived constructor throws, because the base is complete by then, so the count
// taken at construction is given back.
TComObject::~TComObject() { ComServer().CountObject(false); }

ULONG TComObject::ObjAddRef() { return FRefCount.fetch_add(1) + 1; }

ULONG TComObject::ObjRelease() {
  // Count is the value before the decrement. A failed exchange reloads it, so the zero test is
  // repeated on the fresh value; a blind subtraction at 0 would wrap the unsigned count to its
  // maximum.
  ULONG Count = FRefCount.load();
  do {
    if (Count == 0) return 0;  // an unbalanced Release: the count stays at 0
  } while (!FRefCount.compare_exchange_weak(Count, Count - 1));
  // Only the call that moved the count from 1 to 0 gets here with 1. The return below uses the
  // local copy because the object may be gone.
  if (Count == 1) delete this;
  return Count - 1;
}

// ---- factories

TComObjectFactory::TComObjectFactory(TComServer& Server, TComObjectCreator Creator,
                                     const CLSID& ClassID, std::string ClassName,
                                     std::string Description, TClassInstancing Instancing,
                                     TThreadingModel ThreadingModel)
    : FServer(Server),
      FCreator(Creator),
      FClassID(ClassID),
      FClassName(std::move(ClassName)),
      FDescription(std::move(Description)),
      FInstancing(Instancing),
      FThreadingModel(ThreadingModel) {
  // Comes after the member initialisers, because the server can hand this factory out as soon as
  // it is listed.
  FServer.AddFactory(this);
}

TComObjectFactory::~TComObjectFactory() { FServer.RemoveFactory(this); }

HRESULT TComObjectFactory::QueryInterface(REFIID Riid, void** Object) {
  if (Object == nullptr) return E_POINTER;
  // Takes no reference: AddRef and Release answer constants, so there is no count to keep.
  if (Riid == IID_IUnknown || Riid == IID_IClassFactory) {
    *Object = static_cast<IClassFactory*>(this);
    return S_OK;
  }
  *Object = nullptr;
  return E_NOINTERFACE;
}

// The factory belongs to its module, not to its callers.
ULONG TComObjectFactory::AddRef() { return 2; }
ULONG TComObjectFactory::Release() { return 1; }

TComObject* TComObjectFactory::CreateComObject() {
  if (FCreator == nullptr) throw EOleSysError("No class to create", E_UNEXPECTED);
  TComObject* Obj = FCreator();
  // Set before Initialize so that an override can call Factory(); inside the constructor it is
  // still null.
  Obj->FFactory = this;
  try {
    Obj->Initialize();
  } catch (...) {
    // Count 0: hold it once so the release destroys it.
    Obj->ObjAddRef();
    Obj->ObjRelease();
    throw;
  }
  return Obj;
}

HRESULT TComObjectFactory::CreateInstance(IUnknown* Outer, REFIID Riid, void** Object) {
  if (Object == nullptr) return E_POINTER;
  *Object = nullptr;
  // Tested after *Object is cleared, so a refused caller still finds null there.
  if (Outer != nullptr) return CLASS_E_NOAGGREGATION;
  return ComGuard([&]() -> HRESULT {
    TComObject* Obj = CreateComObject();
    // Holding it across QueryInterface destroys it when the interface is refused.
    Obj->ObjAddRef();
    const HRESULT Hr = Obj->ObjQueryInterface(Riid, Object);
    // When the interface was granted, the count goes 1, 2, 1 and the caller owns the last
    // reference. When refused, it goes 1, 0 and the object is destroyed here.
    Obj->ObjRelease();
    // The object may already be destroyed, so no pointer left by an ObjQueryInterface override may
    // reach the caller.
    if (FAILED(Hr)) *Object = nullptr;
    return Hr;
  });
}

HRESULT TComObjectFactory::LockServer(BOOL Lock) {
  FServer.CountLock(Lock != 0);
  return S_OK;
}

std::string TComObjectFactory::ProgID() const {
  return FClassName.empty() ? std::string() : FServer.ServerName() + "." + FClassName;
}

void TComObjectFactory::UpdateRegistry(bool Register) {
  const std::string Key = "CLSID\\" + GUIDToString(FClassID);
  const std::string Prog = ProgID();
  if (Register) {
    CreateRegKey(Key, "", FDescription);
    CreateRegKey(Key + "\\InprocServer32", "", FServer.ServerFileName());
    // A single-threaded class is marked by having no ThreadingModel value.
    if (FThreadingModel != tmSingle)
      CreateRegKey(Key + "\\InprocServer32", "ThreadingModel", ThreadingModelText(FThreadingModel));
    if (!Prog.empty()) {
      CreateRegKey(Prog, "", FDescription);
      CreateRegKey(Prog + "\\Clsid", "", GUIDToString(FClassID));
      CreateRegKey(Key + "\\ProgID", "", Prog);
    }
  } else {
    if (!Prog.empty()) {
      // Sub-keys go before their parents, because RegDeleteKey refuses a key that still has
      // sub-keys.
      DeleteRegKey(Key + "\\ProgID");
      DeleteRegKey(Prog + "\\Clsid");
      DeleteRegKey(Prog);
    }
    DeleteRegKey(Key + "\\InprocServer32");
    DeleteRegKey(Key);
  }
}

// ---- the server

void TComServer::CountObject(bool Created) {
  if (Created) {
    FObjects.fetch_add(1);
    return;
  }
  int Count = FObjects.load();
  // Stops at 0 instead of going negative; a failed exchange reloads Count before the next test.
  while (Count > 0 && !FObjects.compare_exchange_weak(Count, Count - 1)) {
  }
}

void TComServer::CountLock(bool Locked) {
  if (Locked) {
    FLocks.fetch_add(1);
    return;
  }
  // An unlock without a lock is ignored: the count never goes below 0.
  int Count = FLocks.load();
  while (Count > 0 && !FLocks.compare_exchange_weak(Count, Count - 1)) {
  }
}

HRESULT TComServer::CanUnloadNow() const {
  // S_FALSE is a success code, so callers must compare with S_OK rather than use FAILED.
  return FObjects.load() == 0 && FLocks.load() == 0 ? S_OK : S_FALSE;
}

void TComServer::AddFactory(TComObjectFactory* Factory) {
  std::lock_guard<std::mutex> Lock(FMutex);
  FFactories.push_back(Factory);
}

void TComServer::RemoveFactory(TComObjectFactory* Factory) {
  std::lock_guard<std::mutex> Lock(FMutex);
  // Keeps the order of the remaining factories; a pointer that is not listed changes nothing.
  FFactories.erase(std::remove(FFactories.begin(), FFactories.end(), Factory), FFactories.end());
}

TComObjectFactory* TComServer::FindFactory(REFCLSID ClassID) const {
  std::lock_guard<std::mutex> Lock(FMutex);
  // With two factories for one class, the one added first wins.
  for (TComObjectFactory* F : FFactories)
    if (F->ClassID() == ClassID) return F;
  return nullptr;
}

std::vector<TComObjectFactory*> TComServer::Factories() const {
  std::lock_guard<std::mutex> Lock(FMutex);
  // Returns a copy, so callers loop without holding the non-recursive mutex and a factory may call
  // back into the server.
  return FFactories;
}

HRESULT TComServer::GetClassObject(REFCLSID ClassID, REFIID Riid, void** Object) {
  if (Object == nullptr) return E_POINTER;
  *Object = nullptr;
  TComObjectFactory* Factory = FindFactory(ClassID);
  if (Factory == nullptr) return CLASS_E_CLASSNOTAVAILABLE;
  return Factory->QueryInterface(Riid, Object);
}

void TComServer::UpdateRegistry(bool Register) {
  for (TComObjectFactory* F : Factories()) F->UpdateRegistry(Register);
}

namespace {
// An address inside this module's copy of the platform code.
void ServerAnchor() {}
}  // namespace

std::string TComServer::ServerFileName() const {
  // The function has internal linkage, so its address lies in this module even when other modules
  // carry the same code.
  return ModuleFileName(reinterpret_cast<const void*>(&ServerAnchor));
}

std::string TComServer::ServerName() const {
  std::string Name = BaseName(ServerFileName());
  const std::size_t Dot = Name.find('.');
  // Cuts at the first dot: "menu.ext.so" becomes "menu". A leading dot is kept, so ".so" stays
  // whole.
  if (Dot != std::string::npos && Dot > 0) Name.erase(Dot);
  return Name;
}

TComServer& ComServer() {
  // Built on first use, so a static factory can register whatever the initialisation order. A
  // factory given this server is constructed after it and destroyed before it, which keeps
  // RemoveFactory valid.
  static TComServer Server;
  return Server;
}

// ---- registry helpers

void CreateRegKey(const std::string& Key, const std::string& ValueName, const std::string& Value,
                  HKEY Root) {
  HKEY Handle = nullptr;
  DWORD Disposition = 0;
  LONG Code = RegCreateKeyExA(Root, Key.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                              KEY_READ | KEY_WRITE, nullptr, &Handle, &Disposition);
  if (Code == ERROR_SUCCESS) {
    // The size includes the terminating zero: "Both" is written as 5 bytes.
    Code = RegSetValueExA(Handle, ValueName.empty() ? nullptr : ValueName.c_str(), 0, REG_SZ,
                          reinterpret_cast<const std::uint8_t*>(Value.c_str()),
                          static_cast<DWORD>(Value.size() + 1));
    // Closed whether or not the write succeeded, before the throw below.
    RegCloseKey(Handle);
  }
  if (Code != ERROR_SUCCESS)
    throw EOleRegistrationError("Error creating system registry entry " + Key + ": " +
                                    SysErrorMessage(static_cast<std::uint32_t>(Code)),
                                HRESULT_FROM_WIN32(static_cast<std::uint32_t>(Code)));
}

void DeleteRegKey(const std::string& Key, HKEY Root) { RegDeleteKeyA(Root, Key.c_str()); }

// ---- the exports

HRESULT ComServerGetClassObject(REFCLSID ClassID, REFIID Riid, void** Object) noexcept {
  return ComGuard([&] { return ComServer().GetClassObject(ClassID, Riid, Object); });
}

HRESULT ComServerCanUnloadNow() noexcept {
  return ComGuard([] { return ComServer().CanUnloadNow(); });
}

// Any failure while writing is E_FAIL, whatever its own code: what the callers test.
static HRESULT UpdateServerRegistry(bool Register) noexcept {
  try {
    ComServer().UpdateRegistry(Register);
    return S_OK;
  } catch (...) {
    return E_FAIL;
  }
}

HRESULT ComServerRegister() noexcept { return UpdateServerRegistry(true); }

// DeleteRegKey drops its result, so entries that are already absent do not turn the answer into
// E_FAIL.
HRESULT ComServerUnregister() noexcept { return UpdateServerRegistry(false); }

}  // namespace mirsek
