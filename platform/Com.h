// COM interfaces: the ones the handlers, the item menu and the shell pass between modules.
//
// Each interface is an abstract class without data and without a virtual destructor, its
// methods in Windows' order, so the virtual table is the interface: a pointer may cross from
// one module to another and be called there. Interfaces are never deleted through; an object
// goes away when its last reference is released. Each names its IID (Iid()) and the interface
// it extends (TBase), which TComObjectImpl (ComObj.h) uses to answer QueryInterface.
//
// No exception may leave a method into the caller: every implementation answers failures as
// its HRESULT. Wrap a method's body in ComGuard to make sure of it.
//
// Text is bytes: where Windows takes a wide string these methods take `char*`.
#pragma once

#include <new>
#include <utility>

#include "platform/ComTypes.h"
#include "platform/Registry.h"
#include "platform/ShellTypes.h"

namespace mirsek {

constexpr IID IID_IUnknown = GuidLiteral("{00000000-0000-0000-C000-000000000046}");
constexpr IID IID_IClassFactory = GuidLiteral("{00000001-0000-0000-C000-000000000046}");
constexpr IID IID_IMalloc = GuidLiteral("{00000002-0000-0000-C000-000000000046}");
constexpr IID IID_IDataObject = GuidLiteral("{0000010E-0000-0000-C000-000000000046}");
constexpr IID IID_IContextMenu = GuidLiteral("{000214E4-0000-0000-C000-000000000046}");
constexpr IID IID_IShellFolder = GuidLiteral("{000214E6-0000-0000-C000-000000000046}");
constexpr IID IID_IShellExtInit = GuidLiteral("{000214E8-0000-0000-C000-000000000046}");
constexpr IID IID_IEnumIDList = GuidLiteral("{000214F2-0000-0000-C000-000000000046}");
constexpr IID IID_IContextMenu2 = GuidLiteral("{000214F4-0000-0000-C000-000000000046}");
constexpr IID IID_IContextMenu3 = GuidLiteral("{BCFCE0A0-EC17-11D0-8D10-00A0C90F2719}");

class IUnknown {
 public:
  using TBase = void;
  static const IID& Iid() { return IID_IUnknown; }
  virtual HRESULT QueryInterface(REFIID Riid, void** Object) = 0;
  virtual ULONG AddRef() = 0;
  virtual ULONG Release() = 0;

 protected:
  ~IUnknown() = default;
};

class IClassFactory : public IUnknown {
 public:
  using TBase = IUnknown;
  static const IID& Iid() { return IID_IClassFactory; }
  virtual HRESULT CreateInstance(IUnknown* Outer, REFIID Riid, void** Object) = 0;
  virtual HRESULT LockServer(BOOL Lock) = 0;

 protected:
  ~IClassFactory() = default;
};

class IMalloc : public IUnknown {
 public:
  using TBase = IUnknown;
  static const IID& Iid() { return IID_IMalloc; }
  virtual void* Alloc(SIZE_T Bytes) = 0;
  virtual void* Realloc(void* Block, SIZE_T Bytes) = 0;
  virtual void Free(void* Block) = 0;
  virtual SIZE_T GetSize(void* Block) = 0;
  // 1 mine, 0 not mine, -1 can't tell.
  virtual int DidAlloc(void* Block) = 0;
  virtual void HeapMinimize() = 0;

 protected:
  ~IMalloc() = default;
};

class IEnumFORMATETC;
class IAdviseSink;
class IEnumSTATDATA;
class IBindCtx;

class IDataObject : public IUnknown {
 public:
  using TBase = IUnknown;
  static const IID& Iid() { return IID_IDataObject; }
  virtual HRESULT GetData(FORMATETC* Format, STGMEDIUM* Medium) = 0;
  virtual HRESULT GetDataHere(FORMATETC* Format, STGMEDIUM* Medium) = 0;
  virtual HRESULT QueryGetData(FORMATETC* Format) = 0;
  virtual HRESULT GetCanonicalFormatEtc(FORMATETC* In, FORMATETC* Out) = 0;
  virtual HRESULT SetData(FORMATETC* Format, STGMEDIUM* Medium, BOOL Release) = 0;
  virtual HRESULT EnumFormatEtc(DWORD Direction, IEnumFORMATETC** Enum) = 0;
  virtual HRESULT DAdvise(FORMATETC* Format, DWORD Flags, IAdviseSink* Sink, DWORD* Connection) = 0;
  virtual HRESULT DUnadvise(DWORD Connection) = 0;
  virtual HRESULT EnumDAdvise(IEnumSTATDATA** Enum) = 0;

 protected:
  ~IDataObject() = default;
};

class IShellExtInit : public IUnknown {
 public:
  using TBase = IUnknown;
  static const IID& Iid() { return IID_IShellExtInit; }
  virtual HRESULT Initialize(LPCITEMIDLIST Folder, IDataObject* Data, HKEY ProgId) = 0;

 protected:
  ~IShellExtInit() = default;
};

class IContextMenu : public IUnknown {
 public:
  using TBase = IUnknown;
  static const IID& Iid() { return IID_IContextMenu; }
  // Adds the entries at Index with identifiers from First up to Last; answers
  // MAKE_HRESULT(SEVERITY_SUCCESS, 0, largest offset used + 1), or a failure.
  virtual HRESULT QueryContextMenu(HMENU Menu, UINT Index, UINT First, UINT Last, UINT Flags) = 0;
  virtual HRESULT InvokeCommand(CMINVOKECOMMANDINFO* Info) = 0;
  virtual HRESULT GetCommandString(UINT_PTR Offset, UINT Type, UINT* Reserved, char* Name,
                                   UINT Size) = 0;

 protected:
  ~IContextMenu() = default;
};

class IContextMenu2 : public IContextMenu {
 public:
  using TBase = IContextMenu;
  static const IID& Iid() { return IID_IContextMenu2; }
  virtual HRESULT HandleMenuMsg(UINT Msg, WPARAM WParam, LPARAM LParam) = 0;

 protected:
  ~IContextMenu2() = default;
};

class IContextMenu3 : public IContextMenu2 {
 public:
  using TBase = IContextMenu2;
  static const IID& Iid() { return IID_IContextMenu3; }
  virtual HRESULT HandleMenuMsg2(UINT Msg, WPARAM WParam, LPARAM LParam, LRESULT* Result) = 0;

 protected:
  ~IContextMenu3() = default;
};

class IEnumIDList : public IUnknown {
 public:
  using TBase = IUnknown;
  static const IID& Iid() { return IID_IEnumIDList; }
  // Up to Count lists into Items (each freed by the caller with ILFree); S_FALSE when fewer
  // than Count were left.
  virtual HRESULT Next(ULONG Count, LPITEMIDLIST* Items, ULONG* Fetched) = 0;
  virtual HRESULT Skip(ULONG Count) = 0;
  virtual HRESULT Reset() = 0;
  virtual HRESULT Clone(IEnumIDList** Enum) = 0;

 protected:
  ~IEnumIDList() = default;
};

class IShellFolder : public IUnknown {
 public:
  using TBase = IUnknown;
  static const IID& Iid() { return IID_IShellFolder; }
  // The list is the caller's (ILFree). Attributes, when given, is in: the bits asked for,
  // out: those that hold.
  virtual HRESULT ParseDisplayName(HWND Owner, IBindCtx* Bind, const char* DisplayName,
                                   ULONG* Eaten, LPITEMIDLIST* List, ULONG* Attributes) = 0;
  virtual HRESULT EnumObjects(HWND Owner, SHCONTF Flags, IEnumIDList** Enum) = 0;
  virtual HRESULT BindToObject(LPCITEMIDLIST List, IBindCtx* Bind, REFIID Riid, void** Object) = 0;
  virtual HRESULT BindToStorage(LPCITEMIDLIST List, IBindCtx* Bind, REFIID Riid, void** Object) = 0;
  // HRESULT whose code (low word, signed) is <0, 0 or >0.
  virtual HRESULT CompareIDs(LPARAM Param, LPCITEMIDLIST A, LPCITEMIDLIST B) = 0;
  virtual HRESULT CreateViewObject(HWND Owner, REFIID Riid, void** Object) = 0;
  virtual HRESULT GetAttributesOf(UINT Count, LPCITEMIDLIST* Items, SFGAOF* InOut) = 0;
  virtual HRESULT GetUIObjectOf(HWND Owner, UINT Count, LPCITEMIDLIST* Items, REFIID Riid,
                                UINT* Reserved, void** Object) = 0;
  virtual HRESULT GetDisplayNameOf(LPCITEMIDLIST Item, SHGDNF Flags, STRRET* Name) = 0;
  virtual HRESULT SetNameOf(HWND Owner, LPCITEMIDLIST Item, const char* Name, SHGDNF Flags,
                            LPITEMIDLIST* NewItem) = 0;

 protected:
  ~IShellFolder() = default;
};

// Runs Body (returning HRESULT) and answers its result; an exception becomes a code instead
// of leaving: EOleSysError its own code, std::bad_alloc E_OUTOFMEMORY, anything else OnError.
template <class TBody>
HRESULT ComGuard(TBody&& Body, HRESULT OnError = E_UNEXPECTED) noexcept {
  try {
    return std::forward<TBody>(Body)();
  } catch (const EOleSysError& E) {
    return E.ErrorCode();
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  } catch (...) {
    return OnError;
  }
}

// Releases an interface pointer (if any) and clears it.
template <class T>
void SafeRelease(T*& Intf) {
  if (Intf != nullptr) {
    Intf->Release();
    Intf = nullptr;
  }
}

// An owning interface pointer: one reference, released once.
template <class T>
class TComPtr {
 public:
  TComPtr() = default;
  // Takes over a reference the caller already holds.
  explicit TComPtr(T* Taken) : FPtr(Taken) {}
  TComPtr(const TComPtr& Other) : FPtr(Other.FPtr) {
    if (FPtr != nullptr) FPtr->AddRef();
  }
  TComPtr(TComPtr&& Other) noexcept : FPtr(std::exchange(Other.FPtr, nullptr)) {}
  TComPtr& operator=(TComPtr Other) noexcept {
    std::swap(FPtr, Other.FPtr);
    return *this;
  }
  ~TComPtr() { SafeRelease(FPtr); }

  T* Get() const { return FPtr; }
  T* operator->() const { return FPtr; }
  explicit operator bool() const { return FPtr != nullptr; }
  // Releases what is held and gives the slot to an out argument.
  T** Put() {
    SafeRelease(FPtr);
    return &FPtr;
  }
  void** PutVoid() { return reinterpret_cast<void**>(Put()); }
  T* Detach() { return std::exchange(FPtr, nullptr); }
  void Reset() { SafeRelease(FPtr); }
  // The interface U of the same object, or an empty pointer.
  template <class U>
  TComPtr<U> As() const {
    TComPtr<U> Out;
    if (FPtr != nullptr) FPtr->QueryInterface(U::Iid(), Out.PutVoid());
    return Out;
  }

 private:
  T* FPtr = nullptr;
};

}  // namespace mirsek
