// Drop lists and the data object that carries one.
#include "platform/DataObject.h"

#include <algorithm>
#include <cstring>

#include "platform/ComObj.h"

namespace mirsek {

namespace {

// The paths of a drop list as one view each; empty for a block that is not one.
std::vector<std::string_view> DropPaths(HDROP Drop) {
  // The views point into the block and own nothing, so they must not be used once the block is
  // freed.
  std::vector<std::string_view> Paths;
  auto* Block = reinterpret_cast<HGLOBAL>(Drop);
  const auto* Data = static_cast<const char*>(GlobalLock(Block));
  const SIZE_T Size = GlobalSize(Block);
  if (Data == nullptr || Size < sizeof(DROPFILES)) return Paths;
  DROPFILES Header;
  // Copying the header out means the block need not be aligned for it.
  std::memcpy(&Header, Data, sizeof Header);
  // Stay inside the block even when its list is not terminated.
  for (SIZE_T Pos = Header.pFiles; Pos < Size && Data[Pos] != 0;) {
    const void* End = std::memchr(Data + Pos, 0, Size - Pos);
    // An unterminated last path takes the bytes that remain; Pos then passes Size and the loop
    // ends.
    const SIZE_T Len = End == nullptr
                           ? Size - Pos
                           : static_cast<SIZE_T>(static_cast<const char*>(End) - (Data + Pos));
    Paths.emplace_back(Data + Pos, Len);
    Pos += Len + 1;
  }
  return Paths;
}

// Offers one format, CF_HDROP in global memory. It keeps its own copy of the paths and builds a
// new block from it for each successful GetData, so receivers never share a block.
class TDropListDataObject final : public TComObjectImpl<IDataObject> {
 public:
  explicit TDropListDataObject(std::vector<std::string> Paths) : FPaths(std::move(Paths)) {}

  HRESULT GetData(FORMATETC* Format, STGMEDIUM* Medium) override {
    return ComGuard([&] {
      if (Medium == nullptr) return E_INVALIDARG;
      // This also turns away a null Format, before any memory is allocated.
      const HRESULT Hr = QueryGetData(Format);
      if (FAILED(Hr)) return Hr;
      HGLOBAL Block = CreateDropList(FPaths);
      if (Block == nullptr) return E_OUTOFMEMORY;
      Medium->tymed = TYMED_HGLOBAL;
      Medium->hGlobal = Block;
      // Null here means that the receiver owns the block and frees it with the medium.
      Medium->pUnkForRelease = nullptr;
      return S_OK;
    });
  }
  HRESULT GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
  HRESULT QueryGetData(FORMATETC* Format) override {
    if (Format == nullptr) return E_INVALIDARG;
    if (Format->cfFormat != CF_HDROP) return DV_E_FORMATETC;
    if (Format->dwAspect != DVASPECT_CONTENT) return DV_E_DVASPECT;
    // tymed is a set of flags, so a caller that accepts several media passes if global memory is
    // among them.
    if ((Format->tymed & TYMED_HGLOBAL) == 0) return DV_E_TYMED;
    if (Format->lindex != -1) return DV_E_FORMATETC;
    return S_OK;
  }
  HRESULT GetCanonicalFormatEtc(FORMATETC*, FORMATETC* Out) override {
    if (Out != nullptr) Out->ptd = nullptr;
    return E_NOTIMPL;
  }
  HRESULT SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
  HRESULT EnumFormatEtc(DWORD, IEnumFORMATETC** Enum) override {
    // Clearing the result keeps a caller from using a stray pointer after the failure.
    if (Enum != nullptr) *Enum = nullptr;
    return E_NOTIMPL;
  }
  HRESULT DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override {
    return OLE_E_ADVISENOTSUPPORTED;
  }
  HRESULT DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
  HRESULT EnumDAdvise(IEnumSTATDATA** Enum) override {
    if (Enum != nullptr) *Enum = nullptr;
    return OLE_E_ADVISENOTSUPPORTED;
  }

 private:
  std::vector<std::string> FPaths;
};

// NUL ends each path in a drop list, so a path holding one would read back as two or end the list
// early.
bool CarriesNul(const std::vector<std::string>& Paths) {
  for (const std::string& P : Paths)
    if (P.find('\0') != std::string::npos) return true;
  return false;
}

}  // namespace

HGLOBAL CreateDropList(const std::vector<std::string>& Paths) {
  if (CarriesNul(Paths)) return nullptr;
  // One byte for the NUL that ends the list, then each path with its own: "/a" and "/bc" need 1 +
  // 3 + 4 = 8 bytes after the header.
  SIZE_T Size = sizeof(DROPFILES) + 1;
  for (const std::string& P : Paths) Size += P.size() + 1;
  if (Paths.empty()) ++Size;  // the list still ends with two NULs
  HGLOBAL Block = GlobalAlloc(GHND, Size);
  if (Block == nullptr) return nullptr;
  auto* Data = static_cast<char*>(GlobalLock(Block));
  const DROPFILES Header;
  std::memcpy(Data, &Header, sizeof Header);
  char* Out = Data + sizeof(DROPFILES);
  for (const std::string& P : Paths) {
    std::memcpy(Out, P.data(), P.size());
    Out += P.size() + 1;  // the zeroed block gives the NULs
  }
  GlobalUnlock(Block);
  return Block;
}

UINT DragQueryFileA(HDROP Drop, UINT Index, char* Buffer, UINT Size) {
  const std::vector<std::string_view> Paths = DropPaths(Drop);
  // This must come before the range check, which would answer 0 for this index.
  if (Index == 0xFFFFFFFF) return static_cast<UINT>(Paths.size());
  if (Index >= Paths.size()) {
    if (Buffer != nullptr && Size > 0) Buffer[0] = 0;
    return 0;
  }
  const std::string_view Path = Paths[Index];
  // The length leaves out the NUL, so a caller needs a buffer one byte larger.
  if (Buffer == nullptr) return static_cast<UINT>(Path.size());
  // Size is unsigned, so Size - 1 below would wrap to a huge limit for 0.
  if (Size == 0) return 0;
  // A long path is cut to leave room for the NUL: "/abc" with Size 3 stores "/a" and returns 2.
  const std::size_t N = std::min<std::size_t>(Path.size(), Size - 1);
  std::memcpy(Buffer, Path.data(), N);
  Buffer[N] = 0;
  return static_cast<UINT>(N);
}

void DragFinish(HDROP Drop) { GlobalFree(reinterpret_cast<HGLOBAL>(Drop)); }

std::vector<std::string> DragQueryFiles(HDROP Drop) {
  std::vector<std::string> Out;
  // Each path is copied, so the result stays valid after DragFinish.
  for (std::string_view P : DropPaths(Drop)) Out.emplace_back(P);
  return Out;
}

IDataObject* CreateDropListDataObject(const std::vector<std::string>& Paths) {
  // Refusing here reports a bad path at once; otherwise each GetData would fail with
  // E_OUTOFMEMORY.
  if (CarriesNul(Paths)) return nullptr;
  auto* Obj = new TDropListDataObject(Paths);
  // This reference passes to the caller, which has to release it.
  Obj->AddRef();
  return Obj;
}

}  // namespace mirsek
