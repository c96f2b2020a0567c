// The desktop and file-system folders; see ShellNamespace.h for the ID lists they make.
#include "shell/ShellNamespace.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ComObj.h"
#include "platform/DataObject.h"
#include "platform/PathText.h"
#include "platform/WinError.h"
#include "shell/ItemMenu.h"

namespace mirsek {
namespace {

// Turns item ID lists into absolute paths and back, and answers folder requests from what the file
// system says at that moment. A desktop folder parses a path into a list that starts with the root
// item; binding such a list makes a file-system folder, which holds just its path. The shared base
// class does the work on items and asks the derived class's PathOf for the path, so the two folder
// kinds differ in parsing, enumerating and PathOf. Enumerators carry a copied list of names. The
// free functions at the end wrap the desktop folder or walk a list themselves.
constexpr const char* RootItem = "/";

// Takes errno as a value, so callers must pass it before another call can change it. Codes without
// a case of their own become E_FAIL.
HRESULT FromErrno(int Error) {
  switch (Error) {
    case ENOENT:
      return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
    case ENOTDIR:
    case ELOOP:
      return HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND);
    case EACCES:
    case EPERM:
      return HRESULT_FROM_WIN32(ERROR_ACCESS_DENIED);
    case ENAMETOOLONG:
      return HRESULT_FROM_WIN32(ERROR_BAD_PATHNAME);
    case ENOMEM:
      return E_OUTOFMEMORY;
    default:
      return E_FAIL;
  }
}

// A name that may stand as one component below a folder.
bool IsPlainName(const std::string& Name) {
  // An embedded NUL is refused because paths reach the system through c_str(), which would end
  // there and name a different entry.
  return !Name.empty() && Name != "." && Name != ".." && Name.find('/') == std::string::npos &&
         Name.find('\0') == std::string::npos;
}

// The inverse of SplitComponents: {"home", "a b"} gives "/home/a b", and no components give "/".
std::string PathOfComponents(const std::vector<std::string>& Components) {
  std::string Path;
  for (const auto& C : Components) Path += "/" + C;
  return Path.empty() ? "/" : Path;
}

std::vector<std::string> SplitComponents(const std::string& Path) {
  std::vector<std::string> Out;
  std::size_t Pos = 0;
  while (Pos < Path.size()) {
    // Without a further "/", find gives npos and min turns it into the end of the path. Empty
    // stretches are dropped, so "//home/a/" gives "home" and "a".
    const std::size_t End = std::min(Path.find('/', Pos), Path.size());
    if (End > Pos) Out.push_back(Path.substr(Pos, End - Pos));
    Pos = End + 1;
  }
  return Out;
}

struct TFree {
  void operator()(char* P) const { std::free(P); }
};

// The components of an absolute path below the root, with "." and ".." resolved by the file
// system up to the last of them (so a link before ".." counts as the kernel counts it), the
// rest taken literally. The entry itself must exist.
HRESULT ResolveAbsolute(const std::string& Path, std::vector<std::string>& Components) {
  // Components is written only on success, so a failed call leaves the caller's vector as it was.
  if (Path.empty() || Path[0] != '/' || Path.find('\0') != std::string::npos) return E_INVALIDARG;
  std::vector<std::string> Names = SplitComponents(Path);
  std::size_t LastDot = 0;
  bool HasDot = false;
  for (std::size_t I = 0; I < Names.size(); ++I)
    if (Names[I] == "." || Names[I] == "..") {
      LastDot = I;
      HasDot = true;
    }
  if (HasDot) {
    // For "/home/link/../a*" LastDot is 2: "home", "link" and ".." go through realpath, and "a*"
    // is appended untouched. The + 1 makes the end iterator include the last dot component.
    std::vector<std::string> Prefix(Names.begin(), Names.begin() + std::ptrdiff_t(LastDot + 1));
    // With a null buffer realpath allocates the result with malloc, hence std::free as the
    // deleter.
    std::unique_ptr<char, decltype(&std::free)> Real(
        realpath(PathOfComponents(Prefix).c_str(), nullptr), &std::free);
    if (!Real) return FromErrno(errno);
    std::vector<std::string> Resolved = SplitComponents(Real.get());
    Resolved.insert(Resolved.end(), Names.begin() + std::ptrdiff_t(LastDot + 1), Names.end());
    Names = std::move(Resolved);
  }
  struct stat St;
  // lstat lets a link whose target is gone still count as an existing entry.
  if (lstat(PathOfComponents(Names).c_str(), &St) != 0) return FromErrno(errno);
  Components = std::move(Names);
  return S_OK;
}

struct TDirCloser {
  // unique_ptr skips the deleter for a null pointer, so a failed opendir never reaches closedir.
  void operator()(DIR* Dir) const { closedir(Dir); }
};

// Follows links, so a link to a folder counts as one; a broken link or any other stat failure
// gives false.
bool IsFolder(const std::string& Path) {
  struct stat St;
  return stat(Path.c_str(), &St) == 0 && S_ISDIR(St.st_mode);
}

// Sets *Out to the interface Riid of a new object, or destroys the object.
template <class T>
HRESULT Hand(T* Object, REFIID Riid, void** Out) {
  // This reference holds the object during QueryInterface. After the release, the caller's
  // reference from QueryInterface is what remains; if that call failed, the release destroys the
  // object.
  Object->ObjAddRef();
  const HRESULT Hr = Object->QueryInterface(Riid, Out);
  Object->ObjRelease();
  return Hr;
}

HRESULT AnswerName(const std::string& Name, STRRET* Out) {
  TComPtr<IMalloc> Malloc;
  if (FAILED(SHGetMalloc(Malloc.Put()))) return E_OUTOFMEMORY;
  // The text comes from the shell's allocator because the receiver of the STRRET has to free it.
  // The extra byte is for the terminator.
  auto* Text = static_cast<char*>(Malloc->Alloc(Name.size() + 1));
  if (Text == nullptr) return E_OUTOFMEMORY;
  std::memcpy(Text, Name.c_str(), Name.size() + 1);
  Out->uType = STRRET_WSTR;
  Out->pOleStr = Text;
  return S_OK;
}

// Walks a fixed copy of the names, so entries created or deleted after EnumObjects do not change
// what it gives.
class TEnumIDList : public TComObjectImpl<IEnumIDList> {
 public:
  explicit TEnumIDList(std::vector<std::string> Names, std::size_t Pos = 0)
      : FNames(std::move(Names)), FPos(Pos) {}

  HRESULT Next(ULONG Count, LPITEMIDLIST* Items, ULONG* Fetched) override {
    return ComGuard([&] {
      // Fetched may be null only when one item is asked for, since S_OK or S_FALSE then already
      // tells the count.
      if (Items == nullptr || (Fetched == nullptr && Count != 1)) return E_POINTER;
      ULONG N = 0;
      for (; N < Count && FPos < FNames.size(); ++N, ++FPos) {
        Items[N] = ILCreateFromItems({FNames[FPos]});
        // N has not been raised for the item that failed, so the loop frees exactly those made
        // earlier in this call.
        if (Items[N] == nullptr) {
          while (N > 0) ILFree(Items[--N]);
          return E_OUTOFMEMORY;
        }
      }
      if (Fetched != nullptr) *Fetched = N;
      // With five names and Count 3, the first call gives three and S_OK, the second gives two and
      // S_FALSE.
      return N == Count ? S_OK : S_FALSE;
    });
  }
  HRESULT Skip(ULONG Count) override {
    // FPos never passes the number of names, so this cannot wrap. With five names and FPos 3,
    // Skip(4) stops at 5 and answers S_FALSE.
    const std::size_t Left = FNames.size() - FPos;
    FPos += std::min<std::size_t>(Left, Count);
    return Count <= Left ? S_OK : S_FALSE;
  }
  HRESULT Reset() override {
    FPos = 0;
    return S_OK;
  }
  HRESULT Clone(IEnumIDList** Enum) override {
    return ComGuard([&] {
      if (Enum == nullptr) return E_POINTER;
      *Enum = nullptr;
      // The clone starts at the current position and then moves independently of this one.
      return Hand(new TEnumIDList(FNames, FPos), IID_IEnumIDList, reinterpret_cast<void**>(Enum));
    });
  }

 private:
  std::vector<std::string> FNames;
  std::size_t FPos;
};

// What both kinds of folder share: the items they are asked about become absolute paths.
class TFolderBase : public TComObjectImpl<IShellFolder> {
 protected:
  // The last step of every ParseDisplayName: the ID list of Items, for the entry at Path.
  static HRESULT HandParsed(const std::vector<std::string>& Items, const std::string& Path,
                            std::size_t NameSize, ULONG* Eaten, LPITEMIDLIST* List,
                            ULONG* Attributes) {
    *List = ILCreateFromItems(Items);
    if (*List == nullptr) return E_OUTOFMEMORY;
    // Parsing is all or nothing, so success means the whole name was used.
    if (Eaten != nullptr) *Eaten = static_cast<ULONG>(NameSize);
    // The caller passes in the bits it wants to know about; those that do not apply are cleared.
    if (Attributes != nullptr) *Attributes &= PathAttributes(Path);
    return S_OK;
  }

 public:
  HRESULT BindToStorage(LPCITEMIDLIST, IBindCtx*, REFIID, void** Object) override {
    if (Object != nullptr) *Object = nullptr;
    return E_NOTIMPL;
  }
  HRESULT CreateViewObject(HWND, REFIID, void** Object) override {
    if (Object != nullptr) *Object = nullptr;
    return E_NOTIMPL;
  }

  HRESULT CompareIDs(LPARAM, LPCITEMIDLIST A, LPCITEMIDLIST B) override {
    return ComGuard([&] {
      const auto X = ILGetItems(A), Y = ILGetItems(B);
      // Compares the lists item by item as byte strings, so case counts, and a list sorts before
      // any longer list that it begins.
      const int R = X < Y ? -1 : (Y < X ? 1 : 0);
      // The sign travels in the low 16 bits of a success code: -1 becomes 0xFFFF, which callers
      // read back by casting the code to short.
      return MAKE_HRESULT(SEVERITY_SUCCESS, 0, static_cast<USHORT>(static_cast<short>(R)));
    });
  }

  HRESULT BindToObject(LPCITEMIDLIST List, IBindCtx*, REFIID Riid, void** Object) override {
    return ComGuard([&] {
      if (Object == nullptr) return E_POINTER;
      *Object = nullptr;
      std::string Path;
      if (ILIsEmpty(List) || !PathOf(List, Path)) return E_INVALIDARG;
      struct stat St;
      // stat follows links, so a link to a folder can be bound; the new folder keeps the link's
      // own path.
      if (stat(Path.c_str(), &St) != 0) return FromErrno(errno);
      if (!S_ISDIR(St.st_mode)) return E_INVALIDARG;
      return MakeFolder(Path, Riid, Object);
    });
  }

  HRESULT GetAttributesOf(UINT Count, LPCITEMIDLIST* Items, SFGAOF* InOut) override {
    return ComGuard([&] {
      if (InOut == nullptr || (Count > 0 && Items == nullptr)) return E_INVALIDARG;
      // Starts with every bit set and keeps what all items share. With Count 0 the caller's mask
      // comes back unchanged.
      SFGAOF All = ~SFGAOF(0);
      for (UINT I = 0; I < Count; ++I) {
        std::string Path;
        if (!PathOf(Items[I], Path)) return E_INVALIDARG;
        // An entry that has vanished yields 0, which clears the whole mask while the call still
        // succeeds.
        All &= PathAttributes(Path);
      }
      *InOut &= All;
      return S_OK;
    });
  }

  HRESULT GetUIObjectOf(HWND, UINT Count, LPCITEMIDLIST* Items, REFIID Riid, UINT*,
                        void** Object) override {
    return ComGuard([&] {
      if (Object == nullptr) return E_POINTER;
      *Object = nullptr;
      if (Count == 0 || Items == nullptr) return E_INVALIDARG;
      std::vector<std::string> Paths;
      // All paths are checked before anything is made, so one bad or missing item fails the whole
      // request. A broken link passes, as lstat looks at the link itself.
      for (UINT I = 0; I < Count; ++I) {
        std::string Path;
        if (!PathOf(Items[I], Path)) return E_INVALIDARG;
        struct stat St;
        if (lstat(Path.c_str(), &St) != 0) return FromErrno(errno);
        Paths.push_back(std::move(Path));
      }
      if (Riid == IID_IDataObject) {
        IDataObject* Data = CreateDropListDataObject(Paths);
        if (Data == nullptr) return E_INVALIDARG;
        *Object = Data;
        return S_OK;
      }
      // A request for plain IUnknown also gets the menu, not the data object.
      if (Riid == IID_IContextMenu || Riid == IID_IContextMenu2 || Riid == IID_IContextMenu3 ||
          Riid == IID_IUnknown)
        return CreateItemMenu(Paths, Riid, Object);
      return E_NOINTERFACE;
    });
  }

  HRESULT GetDisplayNameOf(LPCITEMIDLIST Item, SHGDNF Flags, STRRET* Name) override {
    return ComGuard([&] {
      if (Name == nullptr) return E_POINTER;
      std::string Path;
      if (!PathOf(Item, Path)) return E_INVALIDARG;
      // For "/home/a b", SHGDN_FORPARSING alone gives the whole path; adding SHGDN_INFOLDER, or
      // leaving out both, gives "a b".
      const bool Whole = (Flags & SHGDN_FORPARSING) != 0 && (Flags & SHGDN_INFOLDER) == 0;
      std::string Shown = Path;
      // The root has no last component to show, so it appears as "/" in either form.
      if (!Whole && Path != "/") Shown = BaseName(Path);
      return AnswerName(Shown, Name);
    });
  }

  // Renames a child in place; a name that exists already is refused, never replaced.
  HRESULT SetNameOf(HWND, LPCITEMIDLIST Item, const char* Name, SHGDNF,
                    LPITEMIDLIST* NewItem) override {
    return ComGuard([&] {
      if (NewItem != nullptr) *NewItem = nullptr;
      if (Name == nullptr || ILGetCount(Item) != 1) return E_INVALIDARG;
      const std::string NewName = Name;
      std::string Old;
      // A plain new name keeps the entry in its folder. The root check matters for the desktop,
      // whose single-item list is "/".
      if (!IsPlainName(NewName) || !PathOf(Item, Old) || Old == "/") return E_INVALIDARG;
      const std::string New = JoinPath(FolderOf(Old), NewName);
      // RENAME_NOREPLACE makes the test and the rename one step in the kernel, so an entry created
      // in between cannot be overwritten.
      if (renameat2(AT_FDCWD, Old.c_str(), AT_FDCWD, New.c_str(), RENAME_NOREPLACE) != 0)
        return errno == EEXIST ? HRESULT_FROM_WIN32(ERROR_ALREADY_EXISTS) : FromErrno(errno);
      if (NewItem != nullptr) {
        *NewItem = ILCreateFromItems({NewName});
        if (*NewItem == nullptr) return E_OUTOFMEMORY;
      }
      return S_OK;
    });
  }

 protected:
  // The absolute path of a list relative to this folder; false for a list it could not make.
  virtual bool PathOf(LPCITEMIDLIST List, std::string& Path) const = 0;
  // Defined below TFileSystemFolder, because creating one needs the complete type.
  static HRESULT MakeFolder(const std::string& Path, REFIID Riid, void** Object);
  // Appends the list's items to Base; each must be a plain name.
  static bool AppendItems(std::string Base, const std::vector<std::string>& Items, std::size_t From,
                          std::string& Path) {
    // From lets the desktop skip its leading "/" item. Lists come from callers, so each name is
    // checked again: ".." or a "/" inside an item would lead out of the folder. Path is set only
    // on success.
    for (std::size_t I = From; I < Items.size(); ++I) {
      if (!IsPlainName(Items[I])) return false;
      Base = JoinPath(Base, Items[I]);
    }
    Path = std::move(Base);
    return true;
  }
};

class TFileSystemFolder : public TFolderBase {
 public:
  explicit TFileSystemFolder(std::string Path) : FPath(std::move(Path)) {}

  HRESULT ParseDisplayName(HWND, IBindCtx*, const char* DisplayName, ULONG* Eaten,
                           LPITEMIDLIST* List, ULONG* Attributes) override {
    return ComGuard([&] {
      if (List == nullptr) return E_POINTER;
      *List = nullptr;
      if (DisplayName == nullptr) return E_INVALIDARG;
      const std::string Name = DisplayName;
      std::vector<std::string> Items;
      std::string Path;
      // These lists are relative to the root folder, so they lack the leading "/" item that the
      // desktop adds. A name without a leading "/" takes the other branch even here.
      if (FPath == "/" && !Name.empty() && Name[0] == '/') {
        // The root also takes absolute paths.
        const HRESULT Hr = ResolveAbsolute(Name, Items);
        if (FAILED(Hr)) return Hr;
        Path = PathOfComponents(Items);
        if (Items.empty()) return E_INVALIDARG;  // the root itself is no item of the root
      } else {
        if (!IsPlainName(Name)) return E_INVALIDARG;
        Path = JoinPath(FPath, Name);
        struct stat St;
        if (lstat(Path.c_str(), &St) != 0) return FromErrno(errno);
        Items = {Name};
      }
      return HandParsed(Items, Path, Name.size(), Eaten, List, Attributes);
    });
  }

  HRESULT EnumObjects(HWND, SHCONTF Flags, IEnumIDList** Enum) override {
    return ComGuard([&] {
      if (Enum == nullptr) return E_POINTER;
      *Enum = nullptr;
      std::unique_ptr<DIR, TDirCloser> Dir(opendir(FPath.c_str()));
      if (!Dir) return FromErrno(errno);
      std::vector<std::string> Names;
      while (const dirent* E = readdir(Dir.get())) {
        const std::string Name = E->d_name;
        if (Name == "." || Name == "..") continue;
        if (Name[0] == '.' && (Flags & SHCONTF_INCLUDEHIDDEN) == 0) continue;
        // Links are followed, so a link to a folder is listed among folders and a broken link
        // among non-folders. Names keep the order readdir gives; nothing is sorted.
        const bool Folder = IsFolder(JoinPath(FPath, Name));
        if ((Folder && (Flags & SHCONTF_FOLDERS) != 0) ||
            (!Folder && (Flags & SHCONTF_NONFOLDERS) != 0))
          Names.push_back(Name);
      }
      return Hand(new TEnumIDList(std::move(Names)), IID_IEnumIDList,
                  reinterpret_cast<void**>(Enum));
    });
  }

 protected:
  bool PathOf(LPCITEMIDLIST List, std::string& Path) const override {
    // An empty list means the folder itself, which is not one of its own items; AppendItems alone
    // would accept it and return FPath.
    if (ILIsEmpty(List)) return false;
    return AppendItems(FPath, ILGetItems(List), 0, Path);
  }

 private:
  std::string FPath;  // absolute, without a final "/" except for the root
};

class TDesktopFolder : public TFolderBase {
 public:
  HRESULT ParseDisplayName(HWND, IBindCtx*, const char* DisplayName, ULONG* Eaten,
                           LPITEMIDLIST* List, ULONG* Attributes) override {
    return ComGuard([&] {
      if (List == nullptr) return E_POINTER;
      *List = nullptr;
      if (DisplayName == nullptr) return E_INVALIDARG;
      const std::string Name = DisplayName;
      std::vector<std::string> Items;
      const HRESULT Hr = ResolveAbsolute(Name, Items);
      if (FAILED(Hr)) return Hr;
      // Built before the root item goes in, since PathOfComponents adds the slashes itself.
      // "/home/a b" ends as the items "/", "home", "a b", and "/" as the single item "/".
      const std::string Path = PathOfComponents(Items);
      Items.insert(Items.begin(), RootItem);
      return HandParsed(Items, Path, Name.size(), Eaten, List, Attributes);
    });
  }

  HRESULT EnumObjects(HWND, SHCONTF Flags, IEnumIDList** Enum) override {
    return ComGuard([&] {
      if (Enum == nullptr) return E_POINTER;
      *Enum = nullptr;
      std::vector<std::string> Names;
      // Without SHCONTF_FOLDERS the caller still gets an enumerator, just an empty one.
      if ((Flags & SHCONTF_FOLDERS) != 0) Names.push_back(RootItem);
      return Hand(new TEnumIDList(std::move(Names)), IID_IEnumIDList,
                  reinterpret_cast<void**>(Enum));
    });
  }

 protected:
  bool PathOf(LPCITEMIDLIST List, std::string& Path) const override {
    const std::vector<std::string> Items = ILGetItems(List);
    if (Items.empty() || Items[0] != RootItem) return false;
    return AppendItems("/", Items, 1, Path);
  }
};

HRESULT TFolderBase::MakeFolder(const std::string& Path, REFIID Riid, void** Object) {
  return Hand(new TFileSystemFolder(Path), Riid, Object);
}

}  // namespace

HRESULT SHGetDesktopFolder(IShellFolder** Folder) {
  return ComGuard([&] {
    if (Folder == nullptr) return E_POINTER;
    *Folder = nullptr;
    // Each call makes a new desktop object; it has no state of its own, so separate ones behave
    // alike.
    return Hand(new TDesktopFolder(), IID_IShellFolder, reinterpret_cast<void**>(Folder));
  });
}

HRESULT SHParseDisplayName(const char* Path, IBindCtx* Bind, LPITEMIDLIST* List, SFGAOF Wanted,
                           SFGAOF* Attributes) {
  if (List == nullptr) return E_POINTER;
  *List = nullptr;
  TComPtr<IShellFolder> Desktop;
  HRESULT Hr = SHGetDesktopFolder(Desktop.Put());
  if (FAILED(Hr)) return Hr;
  ULONG Attr = Wanted;
  // Attr carries the wanted bits in and the ones that hold out. Passing null when the caller wants
  // none saves the attribute lookup.
  Hr = Desktop->ParseDisplayName(nullptr, Bind, Path, nullptr, List,
                                 Attributes != nullptr ? &Attr : nullptr);
  if (Attributes != nullptr) *Attributes = SUCCEEDED(Hr) ? Attr : 0;
  return Hr;
}

std::string PathFromIDList(LPCITEMIDLIST List) {
  const std::vector<std::string> Items = ILGetItems(List);
  // Applies the same rules as the desktop's PathOf, but reports a bad list as an empty string.
  if (Items.empty() || Items[0] != RootItem) return {};
  std::string Path = "/";
  for (std::size_t I = 1; I < Items.size(); ++I) {
    if (!IsPlainName(Items[I])) return {};
    Path = JoinPath(Path, Items[I]);
  }
  return Path;
}

BOOL SHGetPathFromIDListA(LPCITEMIDLIST List, char* Buffer) {
  if (Buffer == nullptr) return 0;
  // Set first, so that a caller who ignores the result finds an empty string after a failure.
  Buffer[0] = 0;
  const std::string Path = PathFromIDList(List);
  // A path of exactly MAX_PATH bytes is refused too, as its terminator would not fit.
  if (Path.empty() || Path.size() >= MAX_PATH) return 0;
  std::memcpy(Buffer, Path.c_str(), Path.size() + 1);
  return 1;
}

SFGAOF PathAttributes(const std::string& Path) {
  struct stat St;
  if (Path.empty() || lstat(Path.c_str(), &St) != 0) return 0;
  SFGAOF A = SFGAO_FILESYSTEM | SFGAO_CANCOPY | SFGAO_CANMOVE | SFGAO_CANRENAME | SFGAO_CANDELETE |
             SFGAO_HASPROPSHEET;
  bool Folder = S_ISDIR(St.st_mode);
  if (S_ISLNK(St.st_mode)) {
    A |= SFGAO_LINK;
    // lstat described the link itself, so its target decides whether the folder bits are set.
    Folder = IsFolder(Path);
  }
  // SFGAO_HASSUBFOLDER is set without looking inside, so an empty folder has it too.
  if (Folder) A |= SFGAO_FOLDER | SFGAO_FILESYSANCESTOR | SFGAO_HASSUBFOLDER;
  const std::string Name = BaseName(Path);
  if (!Name.empty() && Name[0] == '.') A |= SFGAO_HIDDEN;
  // access follows links, so a broken link fails with ENOENT; that says nothing about write rights
  // and does not mark it read-only.
  if (access(Path.c_str(), W_OK) != 0 && errno != ENOENT) A |= SFGAO_READONLY;
  return A;
}

}  // namespace mirsek
