// Libraries on dlopen, module file names, and creating objects from registered servers.
#include "platform/ComLibrary.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <mutex>
#include <vector>

extern "C" __attribute__((visibility("default"))) std::size_t MirsekLoadedName(const char* Path,
                                                                                 char* Buf,
                                                                                 std::size_t Size);

namespace mirsek {

namespace {

thread_local std::string gLastLoadError;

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

// A library is loaded through /proc/self/fd/N of a descriptor that was checked to be a regular
// file, so a FIFO or device swapped in under the name is never opened by the loader. The
// loader keeps that path as a name of the library (its file name, or one more name when the
// file was loaded already) and matches later loads by it; so the descriptor stays open while
// the library is loaded, and its number never comes to name another file. A file that is
// loaded already is loaded again by that same name, which adds no name and no descriptor.
// The name the caller gave is kept for ModuleFileName; a library's own copy of this code asks
// the program's copy for it (MirsekLoadedName, exported by programs like MirsekSharedTables).
std::string FdPath(int Fd) { return "/proc/self/fd/" + std::to_string(Fd); }

struct TLoadName {
  int Fd;
  dev_t Device;
  ino_t Inode;
  std::string Module;  // the loaded library's file name, which tells whether it is still loaded
  std::string Given;   // the caller's file name, made absolute
};

std::recursive_mutex gLoadMutex;
std::vector<TLoadName>& LoadNames() {
  static std::vector<TLoadName> Names;
  return Names;
}

int NoteLoadedName(dl_phdr_info* Info, std::size_t, void* Data) {
  auto* Names = static_cast<std::vector<std::string>*>(Data);
  if (Info->dlpi_name != nullptr && *Info->dlpi_name != 0) Names->push_back(Info->dlpi_name);
  return 0;
}

// Closes the descriptors of libraries no longer loaded. Under gLoadMutex.
void CloseUnusedNames() {
  std::vector<std::string> Loaded;
  ::dl_iterate_phdr(&NoteLoadedName, &Loaded);
  auto& Names = LoadNames();
  Names.erase(std::remove_if(Names.begin(), Names.end(),
                             [&](const TLoadName& N) {
                               if (std::find(Loaded.begin(), Loaded.end(), N.Module) !=
                                   Loaded.end())
                                 return false;
                               ::close(N.Fd);
                               return true;
                             }),
              Names.end());
}

HMODULE LoadFailed(std::string Reason, const std::string& Prefix) {
  // The loader names the file first; the caller adds the path itself.
  if (Reason.compare(0, Prefix.size(), Prefix) == 0) Reason.erase(0, Prefix.size());
  const std::uint32_t Code = LoadErrorCode(Reason);
  gLastLoadError = std::move(Reason);
  SetLastError(Code);
  return nullptr;
}

}  // namespace

HMODULE LoadLibraryA(const char* FileName) {
  if (FileName == nullptr || *FileName == 0) {
    gLastLoadError = "no library name given";
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
  }
  if (std::strchr(FileName, '/') == nullptr) {
    // A bare name is looked for in the system's library folders.
    ::dlerror();
    void* Handle = ::dlopen(FileName, RTLD_NOW | RTLD_LOCAL);
    if (Handle != nullptr) return static_cast<HMODULE>(Handle);
    const char* Err = ::dlerror();
    return LoadFailed(Err != nullptr ? Err : "the library could not be loaded",
                      std::string(FileName) + ": ");
  }
  const std::string OpenFailed = "cannot open shared object file: ";
  // O_PATH opens nothing: no FIFO waits for a writer, no device sees an open.
  const int Fd = ::open(FileName, O_PATH | O_CLOEXEC);
  if (Fd < 0) return LoadFailed(OpenFailed + std::strerror(errno), "");
  struct stat St {};
  if (::fstat(Fd, &St) != 0 || !S_ISREG(St.st_mode)) {
    ::close(Fd);
    return LoadFailed(OpenFailed + (S_ISDIR(St.st_mode) ? std::strerror(EISDIR)
                                                        : "Not a regular file"),
                      "");
  }
  std::lock_guard<std::recursive_mutex> Lock(gLoadMutex);
  CloseUnusedNames();
  auto& Names = LoadNames();
  for (const TLoadName& N : Names) {
    if (N.Device != St.st_dev || N.Inode != St.st_ino) continue;
    ::close(Fd);
    const std::string Path = FdPath(N.Fd);
    ::dlerror();
    void* Handle = ::dlopen(Path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (Handle != nullptr) return static_cast<HMODULE>(Handle);
    const char* Err = ::dlerror();
    return LoadFailed(Err != nullptr ? Err : "the library could not be loaded", Path + ": ");
  }
  const std::string Path = FdPath(Fd);
  ::dlerror();
  void* Handle = ::dlopen(Path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (Handle == nullptr) {
    const char* Err = ::dlerror();
    ::close(Fd);
    return LoadFailed(Err != nullptr ? Err : "the library could not be loaded", Path + ": ");
  }
  link_map* Map = nullptr;
  const std::string Given = FileName[0] == '/' ? std::string(FileName)
                                               : CurrentFolder() + "/" + FileName;
  if (::dlinfo(Handle, RTLD_DI_LINKMAP, &Map) == 0 && Map != nullptr && Map->l_name != nullptr)
    Names.push_back({Fd, St.st_dev, St.st_ino, Map->l_name, Given});
  else
    Names.push_back({Fd, St.st_dev, St.st_ino, Path, Given});
  return static_cast<HMODULE>(Handle);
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
  std::lock_guard<std::recursive_mutex> Lock(gLoadMutex);
  const bool Closed = ::dlclose(Module) == 0;
  CloseUnusedNames();
  return Closed ? 1 : 0;
}

std::string LastLoadLibraryError() { return gLastLoadError; }

namespace {

std::string OwnGivenName(const std::string& Path) {
  std::lock_guard<std::recursive_mutex> Lock(gLoadMutex);
  for (const TLoadName& N : LoadNames())
    if (N.Module == Path) return N.Given;
  return std::string();
}

std::string GivenName(const std::string& Path) {
  std::string Given = OwnGivenName(Path);
  if (!Given.empty()) return Given;
  using TLoadedName = std::size_t (*)(const char*, char*, std::size_t);
  auto Program = reinterpret_cast<TLoadedName>(::dlsym(RTLD_DEFAULT, "MirsekLoadedName"));
  if (Program == nullptr || Program == &MirsekLoadedName) return std::string();
  std::string Buf(PATH_MAX, '\0');
  const std::size_t N = Program(Path.c_str(), Buf.data(), Buf.size());
  Buf.resize(N < Buf.size() ? N : 0);
  return Buf;
}

}  // namespace

std::string ModuleFileName(const void* Address) {
  Dl_info Info;
  link_map* Map = nullptr;
  if (::dladdr1(Address, &Info, reinterpret_cast<void**>(&Map), RTLD_DL_LINKMAP) == 0)
    return std::string();
  std::string Name = Map != nullptr && Map->l_name != nullptr ? Map->l_name : "";
  if (Name.empty()) {
    // The program itself.
    std::string Buf(PATH_MAX, '\0');
    const ssize_t N = ::readlink("/proc/self/exe", Buf.data(), Buf.size());
    if (N <= 0) return std::string();
    Buf.resize(static_cast<std::size_t>(N));
    return Buf;
  }
  if (Name.rfind("/proc/self/fd/", 0) == 0) {
    // Loaded by LoadLibraryA: by the name given to it, else the file its descriptor holds.
    std::string Given = GivenName(Name);
    if (!Given.empty()) return Given;
    std::string Buf(PATH_MAX, '\0');
    const ssize_t N = ::readlink(Name.c_str(), Buf.data(), Buf.size());
    if (N <= 0) return std::string();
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

std::mutex gServersMutex;
// Built on first use. Callers must hold ServersMutex for as long as they use the reference.
std::vector<TLoadedServer>& Servers() {
  static std::vector<TLoadedServer> List;
  return List;
}

// Keeps one load of Path in the table; Module is a load of the caller's own, freed here when
// the table already holds one.
void KeepServer(const std::string& Path, HMODULE Module, TDllCanUnloadNow CanUnloadNow) {
  {
    std::lock_guard<std::mutex> Lock(gServersMutex);
    bool Held = false;
    for (const TLoadedServer& S : Servers()) Held = Held || S.Path == Path;
    if (!Held) {
      Servers().push_back({Path, Module, CanUnloadNow});
      return;
    }
  }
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
    std::lock_guard<std::mutex> Lock(gServersMutex);
    auto& List = Servers();
    for (auto It = List.begin(); It != List.end();) {
      HRESULT Hr = S_FALSE;
      try {
        if (It->CanUnloadNow != nullptr) Hr = It->CanUnloadNow();
      } catch (...) {
        Hr = S_FALSE;
      }
      if (Hr == S_OK) {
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
  std::lock_guard<std::mutex> Lock(gServersMutex);
  return static_cast<int>(Servers().size());
}

HRESULT CoInitialize(void*) { return S_OK; }
// No count of CoInitialize calls is kept, so each call sweeps the table, whichever thread makes
// it.
void CoUninitialize() { CoFreeUnusedLibraries(); }
HRESULT OleInitialize(void*) { return S_OK; }
void OleUninitialize() { CoFreeUnusedLibraries(); }

}  // namespace mirsek

// The name a library loaded by this copy's LoadLibraryA was given, for the module file name of
// the library's own copy; its length (0 when unknown or when Buf is too small).
std::size_t MirsekLoadedName(const char* Path, char* Buf, std::size_t Size) {
  const std::string Given = mirsek::OwnGivenName(Path);
  if (Given.empty() || Given.size() >= Size) return 0;
  std::memcpy(Buf, Given.c_str(), Given.size() + 1);
  return Given.size();
}
