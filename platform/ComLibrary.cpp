// Libraries on dlopen, module file names, and creating objects from registered servers.
#include "platform/ComLibrary.h"

#include <dlfcn.h>
#include <link.h>
#include <unistd.h>

#include <climits>
#include <mutex>
#include <vector>

namespace mirsek {

namespace {

// Written only by a failed LoadLibraryA on the same thread. A later success doesn't clear it, so
// read it right after a failure.
thread_local std::string LastLoadError;

// The thread's last error for a reason dlopen gave.
std::uint32_t LoadErrorCode(const std::string& Reason) {
  // The texts are matched from most to least specific. "cannot open shared object file: Permission
  // denied" passes this test, matches the next one and gives ERROR_ACCESS_DENIED; the same text
  // ending in "No such file or directory" gives ERROR_MOD_NOT_FOUND.
  if (Reason.find("undefined symbol") != std::string::npos) return ERROR_PROC_NOT_FOUND;
  if (Reason.find("cannot open shared object file") != std::string::npos)
    return Reason.find("Permission denied") != std::string::npos ? ERROR_ACCESS_DENIED
                                                                 : ERROR_MOD_NOT_FOUND;
  return ERROR_BAD_EXE_FORMAT;
}

std::string CurrentFolder() {
  std::string Buf(PATH_MAX, '\0');
  if (::getcwd(Buf.data(), Buf.size()) == nullptr) return std::string();
  // getcwd ends the path with a null inside the larger buffer, so the string is cut back to the
  // real length.
  Buf.resize(std::char_traits<char>::length(Buf.c_str()));
  return Buf;
}

}  // namespace

HMODULE LoadLibraryA(const char* FileName) {
  if (FileName == nullptr || *FileName == 0) {
    LastLoadError = "no library name given";
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
  }
  ::dlerror();
  void* Handle = ::dlopen(FileName, RTLD_NOW | RTLD_LOCAL);
  if (Handle != nullptr) return static_cast<HMODULE>(Handle);
  // dlerror hands out its message once and clears it, so it is read a single time and copied
  // before any other dl call.
  const char* Err = ::dlerror();
  std::string Reason = Err != nullptr ? Err : "the library could not be loaded";
  // The loader names the file first; the caller adds the path itself.
  const std::string Prefix = std::string(FileName) + ": ";
  // For "/x/a.so" the text "/x/a.so: cannot open ..." becomes "cannot open ...". When a needed
  // library is missing, the message starts with that library's name instead and stays whole.
  if (Reason.compare(0, Prefix.size(), Prefix) == 0) Reason.erase(0, Prefix.size());
  // The code is worked out from Reason before the next statement moves the text away.
  const std::uint32_t Code = LoadErrorCode(Reason);
  LastLoadError = std::move(Reason);
  SetLastError(Code);
  return nullptr;
}

FARPROC GetProcAddress(HMODULE Module, const char* Name) {
  if (Module == nullptr || Name == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  ::dlerror();
  void* Proc = ::dlsym(Module, Name);
  if (Proc == nullptr) SetLastError(ERROR_PROC_NOT_FOUND);
  return Proc;
}

BOOL FreeLibrary(HMODULE Module) {
  if (Module == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  // dlclose answers 0 for success, the reverse of a BOOL.
  return ::dlclose(Module) == 0 ? 1 : 0;
}

std::string LastLoadLibraryError() { return LastLoadError; }

std::string ModuleFileName(const void* Address) {
  Dl_info Info;
  link_map* Map = nullptr;
  // The link map is asked for because its l_name is empty for the main program, which is how the
  // branch below recognises it.
  if (::dladdr1(Address, &Info, reinterpret_cast<void**>(&Map), RTLD_DL_LINKMAP) == 0)
    return std::string();
  std::string Name = Map != nullptr && Map->l_name != nullptr ? Map->l_name : "";
  if (Name.empty()) {
    // The program itself.
    std::string Buf(PATH_MAX, '\0');
    const ssize_t N = ::readlink("/proc/self/exe", Buf.data(), Buf.size());
    if (N <= 0) return std::string();
    // readlink writes no terminating null; its count is the only sign of where the path ends.
    Buf.resize(static_cast<std::size_t>(N));
    return Buf;
  }
  if (Name[0] != '/') Name = CurrentFolder() + "/" + Name;
  return Name;
}

namespace {
// Internal linkage gives every module that links this code its own copy, so the address always
// lies in the calling module.
void ModuleAnchor() {}
}  // namespace

std::string ThisModuleFileName() {
  return ModuleFileName(reinterpret_cast<const void*>(&ModuleAnchor));
}

// ---- servers

namespace {

// Module is one load owned by the table. CanUnloadNow points into that library, so it may be
// called only while the load is held; it is null when the library lacks the export.
struct TLoadedServer {
  std::string Path;
  HMODULE Module;
  TDllCanUnloadNow CanUnloadNow;
};

std::mutex ServersMutex;
// Built on first use. Callers must hold ServersMutex for as long as they use the reference.
std::vector<TLoadedServer>& Servers() {
  static std::vector<TLoadedServer> List;
  return List;
}

// Keeps one load of Path in the table; Module is a load of the caller's own, freed here when
// the table already holds one.
void KeepServer(const std::string& Path, HMODULE Module, TDllCanUnloadNow CanUnloadNow) {
  {
    std::lock_guard<std::mutex> Lock(ServersMutex);
    bool Held = false;
    for (const TLoadedServer& S : Servers()) Held = Held || S.Path == Path;
    if (!Held) {
      Servers().push_back({Path, Module, CanUnloadNow});
      return;
    }
  }
  // Reached only when the path was already listed. The lock's scope has ended, so code run by the
  // library's unloading doesn't meet a held mutex.
  FreeLibrary(Module);
}

HRESULT GetClassObjectFrom(const std::string& Path, REFCLSID ClassID, REFIID Riid, void** Object) {
  // Our own load holds the library while we call it, even if another thread frees the
  // table's load meanwhile.
  HMODULE Module = LoadLibraryA(Path.c_str());
  if (Module == nullptr) return HRESULT_FROM_WIN32(GetLastError());
  auto Get = reinterpret_cast<TDllGetClassObject>(GetProcAddress(Module, "DllGetClassObject"));
  if (Get == nullptr) {
    FreeLibrary(Module);
    return HRESULT_FROM_WIN32(ERROR_PROC_NOT_FOUND);
  }
  // The export is optional here: a server without it still works, but CoFreeUnusedLibraries then
  // keeps it loaded.
  auto CanUnload = reinterpret_cast<TDllCanUnloadNow>(GetProcAddress(Module, "DllCanUnloadNow"));
  HRESULT Hr;
  try {
    Hr = Get(ClassID, Riid, Object);
  } catch (...) {
    // A library whose export lets an exception out.
    Hr = E_UNEXPECTED;
  }
  // Success with a null object counts as failure, because CoCreateInstance calls through the
  // factory pointer without testing it again.
  if (SUCCEEDED(Hr) && *Object == nullptr) Hr = E_UNEXPECTED;
  if (FAILED(Hr)) {
    *Object = nullptr;
    FreeLibrary(Module);
    return Hr;
  }
  // Ownership of the load passes to the table here, so Module must not be used or freed
  // afterwards.
  KeepServer(Path, Module, CanUnload);
  return Hr;
}

}  // namespace

HRESULT CoGetClassObject(REFCLSID ClassID, DWORD Context, void* ServerInfo, REFIID Riid,
                         void** Object) {
  (void)ServerInfo;
  if (Object == nullptr) return E_POINTER;
  *Object = nullptr;
  return ComGuard([&]() -> HRESULT {
    // CLSCTX_ALL (0x17) contains bit 0x1 and passes; CLSCTX_LOCAL_SERVER (0x4) alone does not.
    if ((Context & CLSCTX_INPROC_SERVER) == 0) return REGDB_E_CLASSNOTREG;
    const std::optional<std::string> Path = RegReadString(
        HKEY_CLASSES_ROOT, "CLSID\\" + GUIDToString(ClassID) + "\\InprocServer32", "");
    if (!Path || Path->empty()) return REGDB_E_CLASSNOTREG;
    return GetClassObjectFrom(*Path, ClassID, Riid, Object);
  });
}

HRESULT CoCreateInstance(REFCLSID ClassID, IUnknown* Outer, DWORD Context, REFIID Riid,
                         void** Object) {
  if (Object == nullptr) return E_POINTER;
  *Object = nullptr;
  IClassFactory* Factory = nullptr;
  HRESULT Hr = CoGetClassObject(ClassID, Context, nullptr, IID_IClassFactory,
                                reinterpret_cast<void**>(&Factory));
  if (FAILED(Hr)) return Hr;
  try {
    Hr = Factory->CreateInstance(Outer, Riid, Object);
  } catch (...) {
    Hr = E_UNEXPECTED;
  }
  // The factory goes whether or not it made the object. The library stays mapped through the load
  // KeepServer put in the table, not through this reference.
  Factory->Release();
  if (FAILED(Hr)) *Object = nullptr;
  return Hr;
}

void CoFreeUnusedLibraries() {
  std::vector<HMODULE> Unload;
  {
    std::lock_guard<std::mutex> Lock(ServersMutex);
    auto& List = Servers();
    for (auto It = List.begin(); It != List.end();) {
      // S_FALSE is the starting answer, so a library that has no export or throws is kept rather
      // than unloaded.
      HRESULT Hr = S_FALSE;
      try {
        if (It->CanUnloadNow != nullptr) Hr = It->CanUnloadNow();
      } catch (...) {
        Hr = S_FALSE;
      }
      if (Hr == S_OK) {
        // The handle is saved before erase destroys the entry, and erase gives the next position,
        // so the loop must not advance again.
        Unload.push_back(It->Module);
        It = List.erase(It);
      } else {
        ++It;
      }
    }
  }
  // Outside the lock: a library's end may create or free objects itself.
  for (HMODULE M : Unload) FreeLibrary(M);
}

int CoLoadedLibraryCount() {
  std::lock_guard<std::mutex> Lock(ServersMutex);
  return static_cast<int>(Servers().size());
}

HRESULT CoInitialize(void*) { return S_OK; }
// No count of CoInitialize calls is kept, so each call sweeps the table, whichever thread makes
// it.
void CoUninitialize() { CoFreeUnusedLibraries(); }
HRESULT OleInitialize(void*) { return S_OK; }
void OleUninitialize() { CoFreeUnusedLibraries(); }

}  // namespace mirsek
