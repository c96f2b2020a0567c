// The shell allocator, item ID lists, display-name records, memory blocks and storage media,
// and the change notification.
#include "platform/ShellTypes.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "platform/Com.h"
#include "platform/ComLibrary.h"
#include "platform/PathText.h"
#include "platform/Process.h"

// Keeps shell memory, item lists and media records on the C heap, and runs a helper program when
// associations change. One routine puts a header before each new shell or global block; a shell
// pointer points past that header, while a global handle points at it, so the two are not
// interchangeable. List functions measure their input by walking its counts, then copy it into a
// new shell block that the caller frees. The test folder is shared mutable state: its setter and
// the change notification both take the mutex.
extern char** environ;

namespace mirsek {

namespace {

// Every block of the shell allocator and every global block starts with this header; all
// modules' copies agree on it and stand on the C heap, so any of them frees any block.
struct alignas(16) TBlockHeader {
  SIZE_T Size;
  SIZE_T Magic;
};
constexpr SIZE_T MallocMagic = 0x4D53484D414C4C43ull;  // "MSHMALLC"
constexpr SIZE_T GlobalMagic = 0x4D53474C4F42414Cull;  // "MSGLOBAL"

void* AllocBlock(SIZE_T Bytes, SIZE_T Magic, bool Zero) {
  // Keeps the sum below from wrapping: with a 16-byte header, a request of SIZE_T(-1) - 9 would
  // come out as 6 bytes.
  if (Bytes > SIZE_T(-1) - sizeof(TBlockHeader)) return nullptr;
  void* Raw = Zero ? std::calloc(1, sizeof(TBlockHeader) + Bytes)
                   : std::malloc(sizeof(TBlockHeader) + Bytes);
  if (Raw == nullptr) return nullptr;
  auto* H = static_cast<TBlockHeader*>(Raw);
  H->Size = Bytes;
  H->Magic = Magic;
  // Steps over one whole header. A request for 0 bytes still gets a non-null pointer, because the
  // header itself is allocated.
  return H + 1;
}

// Callers filter null first: stepping back from it would give a bogus non-null address.
TBlockHeader* HeaderOf(void* Block) { return static_cast<TBlockHeader*>(Block) - 1; }

class TShellMalloc final : public IMalloc {
 public:
  HRESULT QueryInterface(REFIID Riid, void** Object) override {
    if (Object == nullptr) return E_POINTER;
    if (Riid == IID_IUnknown || Riid == IID_IMalloc) {
      *Object = static_cast<IMalloc*>(this);
      // No AddRef is needed, since the counts are constants and Release destroys nothing.
      return S_OK;
    }
    *Object = nullptr;
    return E_NOINTERFACE;
  }
  // One allocator for the whole life of the process.
  ULONG AddRef() override { return 2; }
  ULONG Release() override { return 1; }

  void* Alloc(SIZE_T Bytes) override { return AllocBlock(Bytes, MallocMagic, false); }
  void* Realloc(void* Block, SIZE_T Bytes) override {
    if (Block == nullptr) return Alloc(Bytes);
    if (Bytes == 0) {
      Free(Block);
      return nullptr;
    }
    if (Bytes > SIZE_T(-1) - sizeof(TBlockHeader)) return nullptr;
    auto* H =
        static_cast<TBlockHeader*>(std::realloc(HeaderOf(Block), sizeof(TBlockHeader) + Bytes));
    // The old block is still valid here and still the caller's to free.
    if (H == nullptr) return nullptr;
    H->Size = Bytes;
    return H + 1;
  }
  void Free(void* Block) override {
    if (Block != nullptr) std::free(HeaderOf(Block));
  }
  SIZE_T GetSize(void* Block) override {
    return Block == nullptr ? static_cast<SIZE_T>(-1) : HeaderOf(Block)->Size;
  }
  // A foreign pointer can't be told apart without reading before it.
  int DidAlloc(void* Block) override { return Block == nullptr ? 0 : -1; }
  void HeapMinimize() override {}
};

TShellMalloc& ShellMalloc() {
  static TShellMalloc Malloc;
  return Malloc;
}

const BYTE* Bytes(LPCITEMIDLIST List) { return reinterpret_cast<const BYTE*>(List); }

USHORT ItemSize(const BYTE* Item) {
  USHORT Cb;
  // A count can sit at an odd address after an item of odd length, so it is copied out rather than
  // dereferenced.
  std::memcpy(&Cb, Item, sizeof Cb);
  return Cb;
}

// Bytes of the items, the terminator not included.
UINT ItemsSize(LPCITEMIDLIST List) {
  if (List == nullptr) return 0;
  const BYTE* P = Bytes(List);
  UINT Total = 0;
  // Needs a terminated list, as nothing else stops the walk. Items of 2 and 1 bytes have counts 4
  // and 3: Total goes 0, 4, 7 and stops at the zero count there.
  for (USHORT Cb; (Cb = ItemSize(P + Total)) != 0;) Total += Cb;
  return Total;
}

LPITEMIDLIST AllocList(const BYTE* Items, UINT Size) {
  auto* P = static_cast<BYTE*>(ShellMalloc().Alloc(Size + sizeof(USHORT)));
  if (P == nullptr) return nullptr;
  if (Size > 0) std::memcpy(P, Items, Size);
  // With Size 0 this terminator is the whole result: an empty list, so null from here means the
  // allocation failed.
  std::memset(P + Size, 0, sizeof(USHORT));
  return reinterpret_cast<LPITEMIDLIST>(P);
}

}  // namespace

HRESULT SHGetMalloc(IMalloc** Malloc) {
  if (Malloc == nullptr) return E_INVALIDARG;
  *Malloc = &ShellMalloc();
  return S_OK;
}

UINT ILGetSize(LPCITEMIDLIST List) {
  return List == nullptr ? 0 : ItemsSize(List) + sizeof(USHORT);
}

LPITEMIDLIST ILGetNext(LPCITEMIDLIST List) {
  if (List == nullptr) return nullptr;
  const USHORT Cb = ItemSize(Bytes(List));
  if (Cb == 0) return nullptr;
  // Points into List itself, so it must not be freed separately. After the last item it is the
  // terminator: an empty list, not yet null.
  return reinterpret_cast<LPITEMIDLIST>(const_cast<BYTE*>(Bytes(List) + Cb));
}

bool ILIsEmpty(LPCITEMIDLIST List) { return List == nullptr || ItemSize(Bytes(List)) == 0; }

UINT ILGetCount(LPCITEMIDLIST List) {
  UINT N = 0;
  for (LPCITEMIDLIST P = List; !ILIsEmpty(P); P = ILGetNext(P)) ++N;
  return N;
}

LPITEMIDLIST ILClone(LPCITEMIDLIST List) {
  if (List == nullptr) return nullptr;
  return AllocList(Bytes(List), ItemsSize(List));
}

LPITEMIDLIST ILCloneFirst(LPCITEMIDLIST List) {
  if (List == nullptr) return nullptr;
  return AllocList(Bytes(List), ItemSize(Bytes(List)));
}

LPITEMIDLIST ILCombine(LPCITEMIDLIST First, LPCITEMIDLIST Second) {
  // Neither size counts a terminator, so Second's items directly follow First's: 7 and 4 bytes
  // give a 13-byte block. Two null lists give an empty list.
  const UINT A = ItemsSize(First);
  const UINT B = ItemsSize(Second);
  auto* P = static_cast<BYTE*>(ShellMalloc().Alloc(A + B + sizeof(USHORT)));
  if (P == nullptr) return nullptr;
  if (A > 0) std::memcpy(P, Bytes(First), A);
  if (B > 0) std::memcpy(P + A, Bytes(Second), B);
  std::memset(P + A + B, 0, sizeof(USHORT));
  return reinterpret_cast<LPITEMIDLIST>(P);
}

void ILFree(LPITEMIDLIST List) { ShellMalloc().Free(List); }

LPITEMIDLIST ILCreateFromItems(const std::vector<std::string>& Items) {
  std::string Raw;
  for (const std::string& Item : Items) {
    // The count must fit 16 bits with its own two bytes: 65533 + 2 = 65535. One item too long
    // refuses the whole list before anything is allocated.
    if (Item.size() > 0xFFFF - sizeof(USHORT)) return nullptr;
    // An empty string gets count 2, so it stays a real item and is not taken for the terminator.
    const USHORT Cb = static_cast<USHORT>(Item.size() + sizeof(USHORT));
    Raw.append(reinterpret_cast<const char*>(&Cb), sizeof Cb);
    Raw += Item;
  }
  return AllocList(reinterpret_cast<const BYTE*>(Raw.data()), static_cast<UINT>(Raw.size()));
}

std::vector<std::string> ILGetItems(LPCITEMIDLIST List) {
  std::vector<std::string> Items;
  for (LPCITEMIDLIST P = List; !ILIsEmpty(P); P = ILGetNext(P)) {
    const USHORT Cb = ItemSize(Bytes(P));
    // The explicit length keeps zero bytes inside an item; a count of 5 yields 3 bytes.
    Items.emplace_back(reinterpret_cast<const char*>(Bytes(P)) + sizeof(USHORT),
                       Cb - sizeof(USHORT));
  }
  return Items;
}

bool ILIsEqual(LPCITEMIDLIST A, LPCITEMIDLIST B) {
  const UINT SizeA = ItemsSize(A);
  // Null and empty lists compare equal. Matching sizes first keeps memcmp inside both lists.
  return SizeA == ItemsSize(B) && (SizeA == 0 || std::memcmp(A, B, SizeA) == 0);
}

HRESULT StrRetToBufA(STRRET* Str, LPCITEMIDLIST Item, char* Buffer, UINT Size) {
  if (Str == nullptr || Buffer == nullptr || Size == 0) return E_INVALIDARG;
  std::string_view Text;
  switch (Str->uType) {
    case STRRET_WSTR:
      if (Str->pOleStr != nullptr) Text = Str->pOleStr;
      break;
    case STRRET_OFFSET:
      if (Item == nullptr) return E_INVALIDARG;
      // The offset counts from the item's own count bytes, so its data starts at offset 2.
      Text = reinterpret_cast<const char*>(Item) + Str->uOffset;
      break;
    case STRRET_CSTR:
      // Bounded, so a name filling all of cStr needs no NUL.
      Text = std::string_view(Str->cStr, strnlen(Str->cStr, sizeof Str->cStr));
      break;
    default:
      Buffer[0] = 0;
      return E_INVALIDARG;
  }
  // Size is at least 1 here, so the subtraction can't wrap. A Size of 4 cuts "folder" to "fol".
  const std::size_t N = std::min<std::size_t>(Text.size(), Size - 1);
  std::memmove(Buffer, Text.data(), N);
  Buffer[N] = 0;
  // Comes after the copy because Text still points into pOleStr. Clearing the pointer makes a
  // repeated call yield an empty name instead of freeing twice.
  if (Str->uType == STRRET_WSTR) {
    ShellMalloc().Free(Str->pOleStr);
    Str->pOleStr = nullptr;
  }
  return S_OK;
}

// ---- memory blocks and media

HGLOBAL GlobalAlloc(UINT Flags, SIZE_T Bytes) {
  void* Data = AllocBlock(Bytes, GlobalMagic, (Flags & GMEM_ZEROINIT) != 0);
  // The handle is the header's address, which is why GlobalLock adds one header and GlobalFree
  // passes the handle straight to free.
  return Data == nullptr ? nullptr : reinterpret_cast<HGLOBAL>(HeaderOf(Data));
}

void* GlobalLock(HGLOBAL Block) {
  return Block == nullptr ? nullptr : reinterpret_cast<TBlockHeader*>(Block) + 1;
}

BOOL GlobalUnlock(HGLOBAL Block) { return Block != nullptr ? 1 : 0; }

SIZE_T GlobalSize(HGLOBAL Block) {
  return Block == nullptr ? 0 : reinterpret_cast<TBlockHeader*>(Block)->Size;
}

HGLOBAL GlobalFree(HGLOBAL Block) {
  std::free(Block);
  return nullptr;
}

void ReleaseStgMedium(STGMEDIUM* Medium) {
  if (Medium == nullptr) return;
  // Tested first: when set, that object answers for the data, and freeing it here as well could
  // free it twice.
  if (Medium->pUnkForRelease != nullptr) {
    Medium->pUnkForRelease->Release();
  } else if (Medium->tymed == TYMED_HGLOBAL) {
    GlobalFree(Medium->hGlobal);
  } else if (Medium->tymed == TYMED_FILE) {
    ShellMalloc().Free(Medium->lpszFileName);
  }
  Medium->tymed = TYMED_NULL;
  Medium->hGlobal = nullptr;
  Medium->pUnkForRelease = nullptr;
}

// ---- change notification

namespace {
std::mutex gHostFolderMutex;
std::string gHostFolderForTesting;
}  // namespace

void SetShellHostFolderForTesting(const std::string& Folder) {
  std::lock_guard<std::mutex> Lock(gHostFolderMutex);
  gHostFolderForTesting = Folder;
}

bool SHChangeNotify(LONG EventId, UINT Flags, const void* Item1, const void* Item2) {
  (void)Flags;
  (void)Item1;
  (void)Item2;
  if ((EventId & SHCNE_ASSOCCHANGED) == 0) return true;
  std::string Folder;
  {
    std::lock_guard<std::mutex> Lock(gHostFolderMutex);
    Folder = gHostFolderForTesting;
  }
  if (Folder.empty()) {
    Folder = FolderPrefix(ThisModuleFileName());
    if (Folder.empty()) return false;
  } else if (Folder.back() != '/') {
    Folder += '/';
  }
  std::string Host;
  if (!FindProgram(Folder + "mirsek-shell", Host)) return false;
  std::string Option = "--refresh";
  char* Argv[] = {Host.data(), Option.data(), nullptr};
  pid_t Child = 0;
  if (posix_spawn(&Child, Host.c_str(), nullptr, nullptr, Argv, environ) != 0) return false;
  int Status = 0;
  while (waitpid(Child, &Status, 0) < 0)
    if (errno != EINTR) return false;
  return WIFEXITED(Status) && WEXITSTATUS(Status) == 0;
}

}  // namespace mirsek
