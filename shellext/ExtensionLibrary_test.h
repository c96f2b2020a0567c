// The built library as its hosts meet it: a copy in a folder of its own (a blank in its name),
// loaded as the hosts load it (LoadLibraryA), beside recording stand-ins of the programs it starts:
//   mirsek        records its working folder and its arguments, one file per start;
//   mirsek-shell  records each call in refresh.log and exits with the status in
//                 refresh.status (0 without that file).
#pragma once

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/Com.h"
#include "platform/ComLibrary.h"
#include "platform/DataObject.h"
#include "tests/support/TestTempDir.h"

namespace mirsek::testing {

constexpr CLSID ContextMenuClass = GuidLiteral("{5A3C7E94-2B6D-4F18-9C05-D7E2A61B38F4}");
constexpr const char* ContextMenuClassText = "{5A3C7E94-2B6D-4F18-9C05-D7E2A61B38F4}";

// One start of the recording program.
struct TStart {
  std::string WorkDir;
  std::vector<std::string> Args;  // argv[1..]
};

class TExtensionLibrary {
 public:
  using TGetClassObject = HRESULT (*)(REFCLSID, REFIID, void**);
  using TNoArgs = HRESULT (*)();
  using THook = void (*)(void*, const char*, const char*);
  using TSetHook = void (*)(THook, void*);

  // Copies the library into Dir + Folder and loads it from there.
  TExtensionLibrary(const TTempDir& Dir, const std::string& Folder = "lib folder",
                    bool WithProgram = true)
      : FDir(Dir), FFolder(Dir.Path() + Folder + "/") {
    std::filesystem::create_directories(FFolder);
    std::filesystem::copy_file(MIRSEKOBJ_PATH, FFolder + "mirsekobj.so");
    if (WithProgram) {
      WriteScript(
          "mirsek",
          "n=$(mktemp \"" + Dir.Path() +
              "start.XXXXXX\")\n"
              "printf '%s\\0' \"$(pwd -P)\" \"$@\" > \"$n.part\" && mv \"$n.part\" \"$n.rec\"\n"
              "rm -f \"$n\"\n");
    }
    WriteScript("mirsek-shell", "printf '%s\\n' \"$*\" >> \"" + Dir.Path() +
                                    "refresh.log\"\n"
                                    "s=0; [ -f \"" +
                                    Dir.Path() + "refresh.status\" ] && s=$(cat \"" + Dir.Path() +
                                    "refresh.status\")\nexit $s\n");
    FHandle = LoadLibraryA((FFolder + "mirsekobj.so").c_str());
    if (FHandle == nullptr) ADD_FAILURE() << LastLoadLibraryError();
    GetClassObject = Export<TGetClassObject>("DllGetClassObject");
    CanUnloadNow = Export<TNoArgs>("DllCanUnloadNow");
    Register = Export<TNoArgs>("DllRegisterServer");
    Unregister = Export<TNoArgs>("DllUnregisterServer");
    if (auto SetHook = Export<TSetHook>("MirsekObjSetMessageHookForTesting"))
      SetHook(&TExtensionLibrary::Record, this);
  }
  ~TExtensionLibrary() {
    if (FHandle != nullptr) FreeLibrary(static_cast<HMODULE>(FHandle));
  }
  TExtensionLibrary(const TExtensionLibrary&) = delete;
  TExtensionLibrary& operator=(const TExtensionLibrary&) = delete;

  template <class T>
  T Export(const char* Name) const {
    return FHandle != nullptr ? reinterpret_cast<T>(::dlsym(FHandle, Name)) : nullptr;
  }
  void* Handle() const { return FHandle; }
  // The library's folder, with a trailing "/".
  const std::string& Folder() const { return FFolder; }
  std::string File() const { return FFolder + "mirsekobj.so"; }

  void WriteScript(const std::string& Name, const std::string& Body) const {
    const std::string Path = FFolder + Name;
    WriteFile(Path, "#!/bin/sh\n" + Body);
    ::chmod(Path.c_str(), 0755);
  }

  // A new handler object through the library's factory.
  template <class T>
  TComPtr<T> Create() const {
    TComPtr<IClassFactory> Factory;
    TComPtr<T> Object;
    if (GetClassObject == nullptr ||
        FAILED(GetClassObject(ContextMenuClass, IID_IClassFactory, Factory.PutVoid())))
      return Object;
    Factory->CreateInstance(nullptr, T::Iid(), Object.PutVoid());
    return Object;
  }

  // Initialize with a drop list of these paths.
  static HRESULT Select(const TComPtr<IContextMenu>& Menu, const std::vector<std::string>& Paths) {
    TComPtr<IShellExtInit> Init = Menu.As<IShellExtInit>();
    TComPtr<IDataObject> Data(CreateDropListDataObject(Paths));
    return Init->Initialize(nullptr, Data.Get(), nullptr);
  }

  static HRESULT Invoke(const TComPtr<IContextMenu>& Menu, UINT_PTR Verb) {
    CMINVOKECOMMANDINFO Info;
    Info.lpVerb = reinterpret_cast<LPCSTR>(Verb);
    Info.nShow = SW_SHOWNORMAL;
    return Menu->InvokeCommand(&Info);
  }

  // The starts recorded so far, waiting up to a generous deadline for Count of them.
  std::vector<TStart> Starts(std::size_t Count = 0) const {
    const auto Deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (true) {
      std::vector<TStart> Found;
      for (const auto& E : std::filesystem::directory_iterator(FDir.Path())) {
        if (E.path().extension() != ".rec") continue;
        const std::string Bytes = ReadFile(E.path());
        TStart S;
        std::size_t At = 0;
        bool First = true;
        while (At < Bytes.size()) {
          const std::size_t End = Bytes.find('\0', At);
          std::string Part = Bytes.substr(At, End - At);
          if (First) {
            S.WorkDir = Part;
          } else {
            S.Args.push_back(Part);
          }
          First = false;
          At = End == std::string::npos ? Bytes.size() : End + 1;
        }
        Found.push_back(S);
      }
      if (Found.size() >= Count || std::chrono::steady_clock::now() > Deadline) return Found;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
  void ForgetStarts() const {
    for (const auto& E : std::filesystem::directory_iterator(FDir.Path()))
      if (E.path().extension() == ".rec") std::filesystem::remove(E.path());
  }

  std::vector<std::string> Refreshes() const {
    std::vector<std::string> Lines;
    std::string Log = ReadFile(FDir.Path() + "refresh.log");
    for (std::size_t At = 0; At < Log.size();) {
      const std::size_t End = Log.find('\n', At);
      Lines.push_back(Log.substr(At, End - At));
      At = End == std::string::npos ? Log.size() : End + 1;
    }
    return Lines;
  }

  // The error boxes shown so far, "caption|text" each.
  std::vector<std::string> Messages;

  TGetClassObject GetClassObject = nullptr;
  TNoArgs CanUnloadNow = nullptr;
  TNoArgs Register = nullptr;
  TNoArgs Unregister = nullptr;

 private:
  static void Record(void* Self, const char* Caption, const char* Text) {
    static_cast<TExtensionLibrary*>(Self)->Messages.push_back(std::string(Caption) + "|" + Text);
  }

  const TTempDir& FDir;
  std::string FFolder;
  void* FHandle = nullptr;
};

}  // namespace mirsek::testing
