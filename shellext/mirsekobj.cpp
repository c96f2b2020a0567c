// The library's entry: its one class factory and its exports.
//
// Registering and unregistering end with the change notification, which has the file
// managers' menus rewritten from the registry (mirsek-shell --refresh beside the library); a
// refresh that fails makes the export fail too, and the next one repairs it.
#include "platform/ComObj.h"
#include "platform/ShellTypes.h"
#include "shellext/MessageBox.h"
#include "shellext/uContextMenu.h"

namespace mirsek {
namespace {

// Made when the library loads, gone when it unloads.
TContextMenuFactory Factory(ComServer());

HRESULT UpdateAndNotify(HRESULT Updated) noexcept {
  if (FAILED(Updated)) return Updated;
  return ComGuard(
      [] {
        return SHChangeNotify(SHCNE_ASSOCCHANGED, SHCNF_IDLIST, nullptr, nullptr) ? S_OK : E_FAIL;
      },
      E_FAIL);
}

}  // namespace
}  // namespace mirsek

MIRSEK_COM_EXPORT mirsek::HRESULT DllGetClassObject(mirsek::REFCLSID ClassID, mirsek::REFIID Riid,
                                                    void** Object) {
  return mirsek::ComServerGetClassObject(ClassID, Riid, Object);
}

MIRSEK_COM_EXPORT mirsek::HRESULT DllCanUnloadNow() { return mirsek::ComServerCanUnloadNow(); }

MIRSEK_COM_EXPORT mirsek::HRESULT DllRegisterServer() {
  return mirsek::UpdateAndNotify(mirsek::ComServerRegister());
}

MIRSEK_COM_EXPORT mirsek::HRESULT DllUnregisterServer() {
  return mirsek::UpdateAndNotify(mirsek::ComServerUnregister());
}

// For tests only: the error box's caption and text go to Hook instead of a window (null
// brings the box back). It can only keep a message from being shown.
MIRSEK_COM_EXPORT void MirsekObjSetMessageHookForTesting(mirsek::TMessageHook Hook, void* Context) {
  mirsek::SetMessageHook(Hook, Context);
}
