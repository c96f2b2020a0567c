// A small in-process server for the COM layer's tests: one handler class with a folder menu,
// one class that can't be made, and the four exports.
#include "tests/testcom/TestHandler.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "platform/ComObj.h"
#include "platform/DataObject.h"
#include "platform/Menu.h"

namespace mirsek::testcom {
namespace {

// The handler's answers leave the library in two ways: as menu entries and HRESULTs for the host,
// and as registry values written by Trace. A host passes the selection to Initialize, lets
// QueryContextMenu add the entries, then names an entry to InvokeCommand or GetCommandString by
// its offset from First, not by its menu ID. The offsets 0, 1 and 2 therefore have to mean the
// same entries in these methods. The two constant factories at the end tie the classes to their
// CLSIDs when the library is loaded.
void Trace(const char* Name, const std::string& Value) {
  CreateRegKey(TraceKey, Name, Value, HKEY_CURRENT_USER);
}

class TTestHandler final : public TComObjectImpl<IContextMenu, IShellExtInit> {
 public:
  HRESULT Initialize(LPCITEMIDLIST, IDataObject* Data, HKEY) override {
    return ComGuard([&] {
      if (Data == nullptr) return E_INVALIDARG;
      FORMATETC Format{CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
      STGMEDIUM Medium;
      const HRESULT Hr = Data->GetData(&Format, &Medium);
      if (FAILED(Hr)) return Hr;
      const HDROP Drop = DropHandle(Medium.hGlobal);
      HRESULT Result = E_FAIL;
      // Index 0xFFFFFFFF asks for the number of files instead of a name. With none or several,
      // Result stays E_FAIL and no path is traced.
      if (DragQueryFileA(Drop, 0xFFFFFFFF, nullptr, 0) == 1) {
        char Path[MAX_PATH + 1];
        DragQueryFileA(Drop, 0, Path, sizeof Path);
        FPath = Path;
        Trace(TracePath, FPath);
        Result = S_OK;
      }
      // A successful GetData leaves the medium to the caller, so a wrong file count sets Result
      // and still comes through here.
      ReleaseStgMedium(&Medium);
      return Result;
    });
  }

  HRESULT QueryContextMenu(HMENU Menu, UINT Index, UINT First, UINT, UINT Flags) override {
    return ComGuard([&] {
      // No entry is a default one, so nothing is added and the code 0 reports no IDs used.
      if ((Flags & CMF_DEFAULTONLY) != 0) return MAKE_HRESULT(SEVERITY_SUCCESS, 0, 0);
      InsertMenuA(Menu, Index, MF_BYPOSITION | MF_STRING, First, EntryOne);
      InsertMenuA(Menu, Index + 1, MF_BYPOSITION | MF_STRING, First + 1, EntryTwo);
      HMENU Sub = CreatePopupMenu();
      InsertMenuA(Sub, 0, MF_BYPOSITION | MF_STRING, First + 2, SubEntry);
      InsertMenuA(Menu, Index + 2, MF_BYPOSITION | MF_POPUP, reinterpret_cast<UINT_PTR>(Sub),
                  "Test submenu");
      // The code is the highest offset used plus one; the popup itself takes no ID. With First =
      // 100 the entries get 100, 101 and 102.
      return MAKE_HRESULT(SEVERITY_SUCCESS, 0, 3);
    });
  }

  HRESULT InvokeCommand(CMINVOKECOMMANDINFO* Info) override {
    return ComGuard([&] {
      // A verb given as a string, even VerbOne, is refused; a null verb counts as offset 0.
      if (Info == nullptr || !IS_INTRESOURCE(Info->lpVerb)) return E_FAIL;
      const WORD Offset = LOWORD(reinterpret_cast<UINT_PTR>(Info->lpVerb));
      if (Offset > 2) return E_FAIL;
      Trace(TraceInvoked, std::to_string(Offset));
      return S_OK;
    });
  }

  HRESULT GetCommandString(UINT_PTR Offset, UINT Type, UINT*, char* Name, UINT Size) override {
    return ComGuard([&] {
      // Must precede the range check, which would answer 99 with E_INVALIDARG.
      if (Offset == ThrowingOffset) throw std::runtime_error("a handler's own failure");
      if (Offset != 0) return E_INVALIDARG;
      const std::string Text = Type == GCS_HELPTEXTA ? HelpOne : Type == GCS_VERBA ? VerbOne : "";
      // Other kinds of text succeed with Name untouched.
      if (Text.empty()) return S_OK;
      if (Name == nullptr || Size == 0) return E_INVALIDARG;
      // Keeps one byte for the terminator, which copy doesn't write: Size 5 turns "testone" into
      // "test".
      const std::size_t N = std::min<std::size_t>(Text.size(), Size - 1);
      Text.copy(Name, N);
      Name[N] = 0;
      return S_OK;
    });
  }

 private:
  std::string FPath;
};

class TThrowing final : public TComObjectImpl<IContextMenu> {
 public:
  // Throws before an object exists, so the methods below only complete the interface.
  TThrowing() { throw std::runtime_error("this class can't be made"); }
  HRESULT QueryContextMenu(HMENU, UINT, UINT, UINT, UINT) override { return E_FAIL; }
  HRESULT InvokeCommand(CMINVOKECOMMANDINFO*) override { return E_FAIL; }
  HRESULT GetCommandString(UINT_PTR, UINT, UINT*, char*, UINT) override { return E_FAIL; }
};

const TComObjectFactory HandlerFactory(ComServer(), &ComClass<TTestHandler>, CLSID_TestHandler, "",
                                       TestHandlerDescription, ciMultiInstance, tmApartment);
const TComObjectFactory ThrowingFactory(ComServer(), &ComClass<TThrowing>, CLSID_Throwing,
                                        "Throwing", "Mirsek test class that fails", ciMultiInstance,
                                        tmApartment);

}  // namespace
}  // namespace mirsek::testcom

MIRSEK_COM_EXPORTS();
