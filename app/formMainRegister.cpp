// Registering and unregistering the folder extension from the Search menu: the library beside
// the program is loaded for one call of its registration export.
#include <QAction>
#include <string>

#include "app/formMain.h"
#include "app/uSettings.h"
#include "platform/ComLibrary.h"
#include "platform/WinError.h"

namespace mirsek {

namespace {

constexpr const char* ExtensionLibrary = "mirsekobj.so";

// Delphi's RaiseLastOSError: the code and the system's text for it.
[[noreturn]] void RaiseLastOSError() {
  const std::uint32_t Code = GetLastError();
  if (Code == 0) throw Exception("A call to an OS function failed");
  throw Exception("System Error.  Code: " + std::to_string(Code) + ".\r\n" + SysErrorMessage(Code));
}

// One load of the library, freed on every path.
class TLoadedLibrary {
 public:
  explicit TLoadedLibrary(const std::string& Path) : FModule(LoadLibraryA(Path.c_str())) {
    // The loader's own reason (the file missing, no shared library, a library it needs
    // missing), then the file.
    if (FModule == nullptr) throw Exception(LastLoadLibraryError() + ": " + Path);
  }
  ~TLoadedLibrary() { FreeLibrary(FModule); }
  TLoadedLibrary(const TLoadedLibrary&) = delete;
  TLoadedLibrary& operator=(const TLoadedLibrary&) = delete;
  HMODULE Module() const { return FModule; }

 private:
  HMODULE FModule;
};

}  // namespace

bool TfrmMain::RegisterHook(bool Register) {
  const std::string Path = SettingsFolder() + ExtensionLibrary;
  const TLoadedLibrary Library(Path);
  const char* Export = Register ? "DllRegisterServer" : "DllUnregisterServer";
  auto Call = reinterpret_cast<TDllRegisterServer>(GetProcAddress(Library.Module(), Export));
  if (Call == nullptr) RaiseLastOSError();
  if (FAILED(Call()))
    throw Exception(std::string("Procnames ") + (Register ? "-1" : "0") + " failed.");
  return true;
}

void TfrmMain::actSearchRegisterHookExecute() { FHookRegistered = RegisterHook(true); }

void TfrmMain::actSearchUnregisterHookExecute() {
  RegisterHook(false);
  FHookRegistered = false;
}

void TfrmMain::actSearchRegisterHookUpdate() {
  actSearchRegisterHook->setEnabled(!FHookRegistered);
}

void TfrmMain::actSearchUnregisterHookUpdate() {
  actSearchUnregisterHook->setEnabled(FHookRegistered);
}

}  // namespace mirsek
