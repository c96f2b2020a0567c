// The in-process COM server of a library: reference-counted objects, their class factories,
// the server object that counts objects and locks, and the four exports.
//
// Objects (TComObjectImpl<Interfaces...>): the count starts at 0, as Delphi's does; the
// factory's first QueryInterface makes it 1, and the object destroys itself when the last
// reference is released. A Release at 0 does nothing and answers 0: the count never goes
// below zero. QueryInterface answers every interface listed and every interface those extend
// (IContextMenu3 answers IContextMenu2 and IContextMenu too); IUnknown is always the first
// interface's, so an object has one identity. Each live object counts in its module's server.
//
// The server (ComServer()) is one per module: the platform code is linked statically into
// every library and the program, and a library keeps its copy to itself (symbols hidden). It
// holds the module's factories (each adds itself when constructed, typically as a static of
// the library), counts objects and LockServer locks, and answers DllCanUnloadNow: S_OK only
// when neither lives.
//
// Factories: one per class. CreateInstance refuses an outer unknown (CLASS_E_NOAGGREGATION),
// makes one new object per call and answers the interface asked for; an exception while the
// object is made or initialised becomes the call's code (ComGuard), and the half-made object
// is destroyed. Factory references do not count: the factory lives as long as its module.
//
// Registration: UpdateRegistry(true) writes the factory's own entries under HKEY_CLASSES_ROOT:
// CLSID\{clsid} = Description; CLSID\{clsid}\InprocServer32 = the module's full path (as
// loaded, made absolute; spaces are kept: there are no short names); its ThreadingModel
// value, unless single-threaded; with a class name, also the ProgID (server name "."
// class name) with its Clsid key and CLSID\{clsid}\ProgID. UpdateRegistry(false) removes
// them. A key or value that can't be written raises EOleRegistrationError; removals ignore
// failures.
//
// Exports: MIRSEK_COM_EXPORTS(); in one source file of a library defines DllGetClassObject,
// DllCanUnloadNow, DllRegisterServer and DllUnregisterServer with C linkage and default
// visibility; each runs inside ComGuard, so no exception leaves the library. Registering
// answers E_FAIL when any factory's entries could not be written (what was written stays).
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/Com.h"

namespace mirsek {

enum TClassInstancing : std::uint8_t { ciInternal = 0, ciSingleInstance = 1, ciMultiInstance = 2 };
enum TThreadingModel : std::uint8_t {
  tmSingle = 0,
  tmApartment = 1,
  tmFree = 2,
  tmBoth = 3,
  tmNeutral = 4
};
// "Apartment", "Free", "Both", "Neutral"; "" for tmSingle.
const char* ThreadingModelText(TThreadingModel Model);

class TComServer;
class TComObjectFactory;

// The counting and lifetime half of a COM object; TComObjectImpl adds the interfaces.
class TComObject {
 public:
  TComObject();
  virtual ~TComObject();
  TComObject(const TComObject&) = delete;
  TComObject& operator=(const TComObject&) = delete;

  ULONG ObjAddRef();
  // Destroys the object when the count reaches 0; at 0 already, does nothing.
  ULONG ObjRelease();
  // The interface Riid with a reference, S_OK; or null and E_NOINTERFACE.
  virtual HRESULT ObjQueryInterface(REFIID Riid, void** Object) = 0;
  // Runs once after construction, before the first reference (Delphi's Initialize).
  virtual void Initialize() {}
  ULONG RefCount() const { return FRefCount.load(); }
  // The factory that made the object; null for one made directly.
  TComObjectFactory* Factory() const { return FFactory; }

 private:
  friend class TComObjectFactory;
  std::atomic<ULONG> FRefCount{0};
  TComObjectFactory* FFactory = nullptr;
};

template <class... TInterfaces>
class TComObjectImpl : public TComObject, public TInterfaces... {
  static_assert(sizeof...(TInterfaces) > 0, "an object implements at least one interface");

 public:
  HRESULT QueryInterface(REFIID Riid, void** Object) override {
    return ObjQueryInterface(Riid, Object);
  }
  ULONG AddRef() override { return ObjAddRef(); }
  ULONG Release() override { return ObjRelease(); }

  // Derived classes may answer more interfaces and then call this one.
  HRESULT ObjQueryInterface(REFIID Riid, void** Object) override {
    if (Object == nullptr) return E_POINTER;
    *Object = FindInterface(Riid);
    if (*Object == nullptr) return E_NOINTERFACE;
    ObjAddRef();
    return S_OK;
  }

 protected:
  void* FindInterface(REFIID Riid) {
    if (Riid == IID_IUnknown) return static_cast<IUnknown*>(static_cast<TFirst*>(this));
    void* Found = nullptr;
    (void)(((Found = FindIn<TInterfaces, TInterfaces>(Riid)) != nullptr) || ...);
    return Found;
  }

 private:
  template <class TFirstOf, class...>
  struct TFirstType {
    using Type = TFirstOf;
  };
  using TFirst = typename TFirstType<TInterfaces...>::Type;

  // Walks the chain of interfaces that TImpl extends, up to IUnknown.
  template <class TImpl, class TLevel>
  void* FindIn(REFIID Riid) {
    if constexpr (std::is_same_v<TLevel, IUnknown>) {
      return nullptr;
    } else {
      if (Riid == TLevel::Iid()) return static_cast<TLevel*>(static_cast<TImpl*>(this));
      return FindIn<TImpl, typename TLevel::TBase>(Riid);
    }
  }
};

using TComObjectCreator = TComObject* (*)();
template <class T>
TComObject* ComClass() {
  return new T();
}

class TComObjectFactory : public IClassFactory {
 public:
  // Adds itself to Server; removes itself when destroyed.
  TComObjectFactory(TComServer& Server, TComObjectCreator Creator, const CLSID& ClassID,
                    std::string ClassName, std::string Description, TClassInstancing Instancing,
                    TThreadingModel ThreadingModel = tmSingle);
  virtual ~TComObjectFactory();
  TComObjectFactory(const TComObjectFactory&) = delete;
  TComObjectFactory& operator=(const TComObjectFactory&) = delete;

  HRESULT QueryInterface(REFIID Riid, void** Object) override;
  ULONG AddRef() override;
  ULONG Release() override;
  HRESULT CreateInstance(IUnknown* Outer, REFIID Riid, void** Object) override;
  HRESULT LockServer(BOOL Lock) override;

  // Makes and initialises one object (count 0); raises on failure.
  virtual TComObject* CreateComObject();
  // Writes (true) or removes (false) the factory's entries; see the top of this file.
  virtual void UpdateRegistry(bool Register);

  TComServer& Server() const { return FServer; }
  const CLSID& ClassID() const { return FClassID; }
  const std::string& ClassName() const { return FClassName; }
  const std::string& Description() const { return FDescription; }
  TClassInstancing Instancing() const { return FInstancing; }
  TThreadingModel ThreadingModel() const { return FThreadingModel; }
  // Server name "." class name; "" without a class name.
  std::string ProgID() const;

 private:
  TComServer& FServer;
  TComObjectCreator FCreator;
  CLSID FClassID;
  std::string FClassName;
  std::string FDescription;
  TClassInstancing FInstancing;
  TThreadingModel FThreadingModel;
};

class TComServer {
 public:
  TComServer() = default;
  TComServer(const TComServer&) = delete;
  TComServer& operator=(const TComServer&) = delete;

  void CountObject(bool Created);
  void CountLock(bool Locked);
  int ObjectCount() const { return FObjects.load(); }
  int LockCount() const { return FLocks.load(); }
  // S_OK when no object lives and no lock is held, else S_FALSE.
  HRESULT CanUnloadNow() const;

  void AddFactory(TComObjectFactory* Factory);
  void RemoveFactory(TComObjectFactory* Factory);
  TComObjectFactory* FindFactory(REFCLSID ClassID) const;
  std::vector<TComObjectFactory*> Factories() const;

  // DllGetClassObject: the factory's interface Riid; CLASS_E_CLASSNOTAVAILABLE (and *Object
  // null) for a class it does not serve.
  HRESULT GetClassObject(REFCLSID ClassID, REFIID Riid, void** Object);
  // Every factory's UpdateRegistry, in order; raises the first failure.
  void UpdateRegistry(bool Register);

  // The full path of the module this server belongs to.
  std::string ServerFileName() const;
  // Its file name without folder and extension.
  std::string ServerName() const;

 private:
  std::atomic<int> FObjects{0};
  std::atomic<int> FLocks{0};
  mutable std::mutex FMutex;
  std::vector<TComObjectFactory*> FFactories;
};

// This module's server.
TComServer& ComServer();

// Registry helpers for UpdateRegistry (Delphi's CreateRegKey/DeleteRegKey): writes the string
// value ValueName ("" the default value) of Key below Root, creating the key; raises
// EOleRegistrationError naming the key when that fails.
void CreateRegKey(const std::string& Key, const std::string& ValueName, const std::string& Value,
                  HKEY Root = HKEY_CLASSES_ROOT);
// Deletes Key (which must have no sub-keys); a failure is ignored.
void DeleteRegKey(const std::string& Key, HKEY Root = HKEY_CLASSES_ROOT);

// The exports' bodies; none lets an exception out.
HRESULT ComServerGetClassObject(REFCLSID ClassID, REFIID Riid, void** Object) noexcept;
HRESULT ComServerCanUnloadNow() noexcept;
HRESULT ComServerRegister() noexcept;
HRESULT ComServerUnregister() noexcept;

}  // namespace mirsek

#define MIRSEK_COM_EXPORT extern "C" __attribute__((visibility("default")))
#define MIRSEK_COM_EXPORTS()                                                                    \
  MIRSEK_COM_EXPORT ::mirsek::HRESULT DllGetClassObject(::mirsek::REFCLSID ClassID,             \
                                                        ::mirsek::REFIID Riid, void** Object) { \
    return ::mirsek::ComServerGetClassObject(ClassID, Riid, Object);                            \
  }                                                                                             \
  MIRSEK_COM_EXPORT ::mirsek::HRESULT DllCanUnloadNow() {                                       \
    return ::mirsek::ComServerCanUnloadNow();                                                   \
  }                                                                                             \
  MIRSEK_COM_EXPORT ::mirsek::HRESULT DllRegisterServer() {                                     \
    return ::mirsek::ComServerRegister();                                                       \
  }                                                                                             \
  MIRSEK_COM_EXPORT ::mirsek::HRESULT DllUnregisterServer() {                                   \
    return ::mirsek::ComServerUnregister();                                                     \
  }                                                                                             \
  static_assert(true, "")
