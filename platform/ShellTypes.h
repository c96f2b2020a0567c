// The shell's data: item ID lists and the shell allocator, display-name records, the
// invocation record of a context-menu command, the flags of menus, enumerations and
// attributes, the clipboard-format records of a data object, and the change notification.
//
// Item ID lists are byte strings: a run of items, each a 16-bit byte count (counting the two
// count bytes themselves) followed by the item's bytes, ended by a count of 0. What an item's
// bytes mean is the business of the folder that made it. Every list is allocated with the
// shell allocator (SHGetMalloc) and freed with it (ILFree); the allocator is one per process
// and never goes away, and a block it gave may be freed by any module's copy of it, since all
// of them stand on the C heap with the same block header.
//
// Verbs of a context-menu command: lpVerb is either a text or a command offset in its low word;
// it is an offset exactly when the pointer value shifted right by 16 is zero (all bits, on a
// 64-bit system too): IS_INTRESOURCE.
#pragma once

#include <string>
#include <vector>

#include "platform/ComTypes.h"

namespace mirsek {

class IMalloc;
class IUnknown;

#pragma pack(push, 1)
struct SHITEMID {
  USHORT cb;     // bytes of this item, the two of cb included
  BYTE abID[1];  // cb - 2 bytes follow; reach them through a BYTE pointer, not by index
};
#pragma pack(pop)
struct ITEMIDLIST {
  SHITEMID mkid;
};
using LPITEMIDLIST = ITEMIDLIST*;
using LPCITEMIDLIST = const ITEMIDLIST*;
using PIDLIST_ABSOLUTE = ITEMIDLIST*;
using PCUITEMID_CHILD = const ITEMIDLIST*;

// The shell's allocator, with a reference for the caller (release it when done).
HRESULT SHGetMalloc(IMalloc** Malloc);

// Item ID list helpers; all allocate with the shell allocator.
// Bytes of the whole list, its terminating 0 count included; 0 for null.
UINT ILGetSize(LPCITEMIDLIST List);
// The item after the first one; null at the end of the list (or for null).
LPITEMIDLIST ILGetNext(LPCITEMIDLIST List);
// True for null or a list without items.
bool ILIsEmpty(LPCITEMIDLIST List);
// The number of items.
UINT ILGetCount(LPCITEMIDLIST List);
LPITEMIDLIST ILClone(LPCITEMIDLIST List);
// A copy of the first item alone.
LPITEMIDLIST ILCloneFirst(LPCITEMIDLIST List);
// First's items followed by Second's; null when out of memory. Either may be null or empty.
LPITEMIDLIST ILCombine(LPCITEMIDLIST First, LPCITEMIDLIST Second);
void ILFree(LPITEMIDLIST List);
// A list of the given items' bytes (each at most 65533 bytes: longer ones give null).
LPITEMIDLIST ILCreateFromItems(const std::vector<std::string>& Items);
// The items' bytes, in order.
std::vector<std::string> ILGetItems(LPCITEMIDLIST List);
// Two lists with the same items, byte for byte.
bool ILIsEqual(LPCITEMIDLIST A, LPCITEMIDLIST B);

// A display name as a folder answers it.
constexpr UINT STRRET_WSTR = 0;    // pOleStr, allocated with the shell allocator
constexpr UINT STRRET_OFFSET = 1;  // uOffset bytes into the item's ID list
constexpr UINT STRRET_CSTR = 2;    // cStr
struct STRRET {
  UINT uType = STRRET_CSTR;
  union {
    char* pOleStr;
    UINT uOffset;
    char cStr[MAX_PATH];
  };
};
// Copies the name into Buffer (cut to Size - 1 bytes, NUL-terminated) and frees pOleStr of
// STRRET_WSTR. E_INVALIDARG for an unknown type or a Size of 0.
HRESULT StrRetToBufA(STRRET* Str, LPCITEMIDLIST Item, char* Buffer, UINT Size);

// Display name kinds (SHGDNF).
using SHGDNF = DWORD;
constexpr SHGDNF SHGDN_NORMAL = 0x0000;
constexpr SHGDNF SHGDN_INFOLDER = 0x0001;
constexpr SHGDNF SHGDN_FOREDITING = 0x1000;
constexpr SHGDNF SHGDN_FORADDRESSBAR = 0x4000;
constexpr SHGDNF SHGDN_FORPARSING = 0x8000;

// Enumeration flags (SHCONTF).
using SHCONTF = DWORD;
constexpr SHCONTF SHCONTF_FOLDERS = 0x0020;
constexpr SHCONTF SHCONTF_NONFOLDERS = 0x0040;
constexpr SHCONTF SHCONTF_INCLUDEHIDDEN = 0x0080;

// Attributes (SFGAOF).
using SFGAOF = ULONG;
constexpr SFGAOF SFGAO_CANCOPY = 0x00000001;
constexpr SFGAOF SFGAO_CANMOVE = 0x00000002;
constexpr SFGAOF SFGAO_CANLINK = 0x00000004;
constexpr SFGAOF SFGAO_CANRENAME = 0x00000010;
constexpr SFGAOF SFGAO_CANDELETE = 0x00000020;
constexpr SFGAOF SFGAO_HASPROPSHEET = 0x00000040;
constexpr SFGAOF SFGAO_LINK = 0x00010000;
constexpr SFGAOF SFGAO_READONLY = 0x00040000;
constexpr SFGAOF SFGAO_HIDDEN = 0x00080000;
constexpr SFGAOF SFGAO_FILESYSANCESTOR = 0x10000000;
constexpr SFGAOF SFGAO_FOLDER = 0x20000000;
constexpr SFGAOF SFGAO_FILESYSTEM = 0x40000000;
constexpr SFGAOF SFGAO_HASSUBFOLDER = 0x80000000;

// QueryContextMenu flags.
constexpr UINT CMF_NORMAL = 0x00;
constexpr UINT CMF_DEFAULTONLY = 0x01;
constexpr UINT CMF_VERBSONLY = 0x02;
constexpr UINT CMF_EXPLORE = 0x04;
constexpr UINT CMF_NOVERBS = 0x08;
constexpr UINT CMF_CANRENAME = 0x10;
constexpr UINT CMF_NODEFAULT = 0x20;
constexpr UINT CMF_EXTENDEDVERBS = 0x100;

// GetCommandString request types ("W" ones take bytes here too).
constexpr UINT GCS_VERBA = 0;
constexpr UINT GCS_HELPTEXTA = 1;
constexpr UINT GCS_VALIDATEA = 2;
constexpr UINT GCS_VERBW = 4;
constexpr UINT GCS_HELPTEXTW = 5;
constexpr UINT GCS_VALIDATEW = 6;
constexpr UINT GCS_UNICODE = 4;

// Show commands.
constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_SHOW = 5;

// The invocation record of a context-menu command.
struct CMINVOKECOMMANDINFO {
  DWORD cbSize = sizeof(CMINVOKECOMMANDINFO);
  DWORD fMask = 0;
  HWND hwnd = nullptr;
  LPCSTR lpVerb = nullptr;  // a text, or a command offset (IS_INTRESOURCE)
  LPCSTR lpParameters = nullptr;
  LPCSTR lpDirectory = nullptr;
  int nShow = SW_SHOWNORMAL;
  DWORD dwHotKey = 0;
  HANDLE hIcon = nullptr;
};

inline bool IS_INTRESOURCE(const void* P) { return (reinterpret_cast<UINT_PTR>(P) >> 16) == 0; }
inline LPCSTR MAKEINTRESOURCEA(UINT_PTR Id) {
  return reinterpret_cast<LPCSTR>(static_cast<UINT_PTR>(static_cast<WORD>(Id)));
}

// Data-object records.
using CLIPFORMAT = WORD;
constexpr CLIPFORMAT CF_TEXT = 1;
constexpr CLIPFORMAT CF_HDROP = 15;
constexpr DWORD DVASPECT_CONTENT = 1;
constexpr DWORD TYMED_NULL = 0;
constexpr DWORD TYMED_HGLOBAL = 1;
constexpr DWORD TYMED_FILE = 2;
constexpr DWORD TYMED_ISTREAM = 4;

struct DVTARGETDEVICE;
struct FORMATETC {
  CLIPFORMAT cfFormat = 0;
  DVTARGETDEVICE* ptd = nullptr;
  DWORD dwAspect = DVASPECT_CONTENT;
  LONG lindex = -1;
  DWORD tymed = TYMED_NULL;
};

// A movable memory block (GlobalAlloc). Any module may free a block another made.
struct TGlobalBlock;
using HGLOBAL = TGlobalBlock*;
constexpr UINT GMEM_FIXED = 0x0000;
constexpr UINT GMEM_MOVEABLE = 0x0002;
constexpr UINT GMEM_ZEROINIT = 0x0040;
constexpr UINT GHND = GMEM_MOVEABLE | GMEM_ZEROINIT;
// Null when out of memory.
HGLOBAL GlobalAlloc(UINT Flags, SIZE_T Bytes);
// The block's bytes (null for null); blocks never move, so Lock and Unlock only pair up.
void* GlobalLock(HGLOBAL Block);
BOOL GlobalUnlock(HGLOBAL Block);
SIZE_T GlobalSize(HGLOBAL Block);
// Null on success, as Windows answers.
HGLOBAL GlobalFree(HGLOBAL Block);

struct STGMEDIUM {
  DWORD tymed = TYMED_NULL;
  union {
    HGLOBAL hGlobal;
    char* lpszFileName;
    void* pstm;
  };
  // When set, releasing the medium releases this instead of freeing the data.
  IUnknown* pUnkForRelease = nullptr;
  STGMEDIUM() : hGlobal(nullptr) {}
};

// Frees the medium's data (or releases pUnkForRelease) and empties the record.
void ReleaseStgMedium(STGMEDIUM* Medium);

// Change notification.
constexpr LONG SHCNE_ASSOCCHANGED = 0x08000000;
constexpr UINT SHCNF_IDLIST = 0x0000;
// For SHCNE_ASSOCCHANGED: runs "mirsek-shell --refresh" from the folder of the module holding
// this code (the program, or the library the platform is linked into), waits for it and
// answers whether it ran and exited with status 0. False when there is no mirsek-shell there.
// Other events do nothing and answer true.
bool SHChangeNotify(LONG EventId, UINT Flags, const void* Item1, const void* Item2);
// Test hook: the folder to take mirsek-shell from instead ("" restores the module's folder).
void SetShellHostFolderForTesting(const std::string& Folder);

}  // namespace mirsek
