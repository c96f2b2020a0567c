// The desktop and file-system folders: what parses, what binds, what they enumerate, and that
// every object and ID list they hand out comes back.
#include "shell/ShellNamespace.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/ComObj.h"
#include "platform/DataObject.h"
#include "platform/WinError.h"
#include "tests/support/TestTempDir.h"

namespace mirsek {
namespace {

// An ID list freed when it goes.
class TList {
 public:
  TList() = default;
  explicit TList(LPITEMIDLIST L) : FList(L) {}
  ~TList() { ILFree(FList); }
  // A copy would hold the same pointer, and both destructors would free it.
  TList(const TList&) = delete;
  TList& operator=(const TList&) = delete;
  // Frees the list held so far before a call writes a new one, so one TList can serve several
  // calls in turn.
  LPITEMIDLIST* Put() {
    ILFree(FList);
    FList = nullptr;
    return &FList;
  }
  LPITEMIDLIST Get() const { return FList; }
  std::vector<std::string> Items() const { return ILGetItems(FList); }

 private:
  LPITEMIDLIST FList = nullptr;
};

// Gives each test a temporary directory and a desktop folder, and checks afterwards that no COM
// object is left. A test's own pointers are released when its body ends, before TearDown runs, so
// a nonzero count there means a lost reference.
class ShellNamespace : public ::testing::Test {
 protected:
  void SetUp() override {
    // The folder as the kernel names it, so a parse that resolves links agrees with it.
    char* Real = realpath(Tmp.Path().c_str(), nullptr);
    Dir = Real;
    free(Real);
    ASSERT_EQ(SHGetDesktopFolder(Desktop.Put()), S_OK);
  }
  void TearDown() override {
    // The fixture's own pointer outlives TearDown and would be counted, so it is let go first.
    Desktop.Reset();
    // Every folder, enumeration and menu has been released.
    EXPECT_EQ(ComServer().ObjectCount(), 0);
  }

  // Goes the way a real caller does, parsing from the desktop and then binding. ASSERT needs a
  // function returning void, so failures here are only EXPECTs and tests check the returned
  // pointer before using it.
  TComPtr<IShellFolder> Bind(const std::string& Path) {
    TList L;
    TComPtr<IShellFolder> F;
    EXPECT_EQ(Desktop->ParseDisplayName(nullptr, nullptr, Path.c_str(), nullptr, L.Put(), nullptr),
              S_OK)
        << Path;
    EXPECT_EQ(Desktop->BindToObject(L.Get(), nullptr, IID_IShellFolder, F.PutVoid()), S_OK);
    return F;
  }

  std::string Name(IShellFolder* F, LPCITEMIDLIST L, SHGDNF Flags) {
    STRRET S;
    // No name or path in these tests looks like this, so a failed call shows up as a mismatch in
    // the comparison.
    if (FAILED(F->GetDisplayNameOf(L, Flags, &S))) return "<failed>";
    std::string Buffer(MAX_PATH + 1, '\0');
    StrRetToBufA(&S, L, Buffer.data(), UINT(Buffer.size()));
    // Going through c_str() drops the unused rest of the buffer, which would make every comparison
    // fail.
    return Buffer.c_str();
  }

  testing::TTempDir Tmp;
  std::string Dir;
  TComPtr<IShellFolder> Desktop;
};

TEST_F(ShellNamespace, DesktopParsesAbsolutePathsIntoTheRootAndItsComponents) {
  for (const char* D : {"/a b", "/x", "/x/y", "/x/a b"})
    ASSERT_EQ(mkdir((Dir + D).c_str(), 0755), 0);
  testing::WriteFile(Dir + "/a b/c", "x");
  testing::WriteFile(Dir + "/x/a b/c", "x");
  // The link leads to /x/y, so "/link/.." is /x for the kernel but the test directory for a
  // reading of the text alone. Both have an "a b/c", so a wrong reading would also parse; only the
  // path that comes back tells them apart.
  ASSERT_EQ(symlink((Dir + "/x/y").c_str(), (Dir + "/link").c_str()), 0);

  const struct {
    std::string Path, Parsed;
  } Cases[] = {
      {Dir + "/a b/c", Dir + "/a b/c"},
      {Dir + "//a b///c", Dir + "/a b/c"},
      {Dir + "/a b/./c", Dir + "/a b/c"},
      {Dir + "/a b/../a b/c", Dir + "/a b/c"},
      // ".." after a link counts from the link's target, as the kernel counts it.
      {Dir + "/link/../a b/c", Dir + "/x/a b/c"},
      {Dir + "/link/./", Dir + "/x/y"},
  };
  for (const auto& C : Cases) {
    TList L;
    ULONG Eaten = 0;
    ASSERT_EQ(Desktop->ParseDisplayName(nullptr, nullptr, C.Path.c_str(), &Eaten, L.Put(), nullptr),
              S_OK)
        << C.Path;
    EXPECT_EQ(PathFromIDList(L.Get()), C.Parsed) << C.Path;
    // The count covers the text as given, not the shorter path that results: repeated slashes and
    // dots are eaten too.
    EXPECT_EQ(Eaten, C.Path.size());
    // One item per component, after the root's.
    const auto Items = L.Items();
    // Stops here if the list is empty, as the next line reads its first item.
    ASSERT_FALSE(Items.empty());
    EXPECT_EQ(Items[0], "/");
    std::string Joined;
    // Rebuilds the path from the items themselves, so a component that was split or merged wrongly
    // shows even if PathFromIDList hid it.
    for (std::size_t I = 1; I < Items.size(); ++I) Joined += "/" + Items[I];
    EXPECT_EQ(Joined, C.Parsed);
  }

  TList Root;
  ASSERT_EQ(Desktop->ParseDisplayName(nullptr, nullptr, "/", nullptr, Root.Put(), nullptr), S_OK);
  // The root has no components, so its list is the "/" item alone.
  EXPECT_EQ(Root.Items(), std::vector<std::string>{"/"});
  EXPECT_EQ(PathFromIDList(Root.Get()), "/");
  // A final "/" names the folder itself.
  TList Folder;
  ASSERT_EQ(Desktop->ParseDisplayName(nullptr, nullptr, (Dir + "/a b/").c_str(), nullptr,
                                      Folder.Put(), nullptr),
            S_OK);
  EXPECT_EQ(PathFromIDList(Folder.Get()), Dir + "/a b");
}

TEST_F(ShellNamespace, DesktopRefusesWhatIsNoExistingAbsolutePath) {
  testing::WriteFile(Dir + "/file", "x");
  // The codes tell apart what failed: text that is no absolute path, an entry that isn't there,
  // and a file used as a directory. In the last case the file exists, but the missing directory
  // before ".." still stops the parse.
  const struct {
    std::string Path;
    HRESULT Code;
  } Cases[] = {
      {"", E_INVALIDARG},
      {"relative/path", E_INVALIDARG},
      {Dir + "/missing", HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND)},
      {Dir + "/file/below", HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND)},
      {Dir + "/missing/../file", HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND)},
  };
  for (const auto& C : Cases) {
    // Starts as a non-null address that is no list, so the null below can only come from the call.
    // It must not be freed, which is why this is no TList.
    LPITEMIDLIST L = reinterpret_cast<LPITEMIDLIST>(&Tmp);  // must come back null
    EXPECT_EQ(Desktop->ParseDisplayName(nullptr, nullptr, C.Path.c_str(), nullptr, &L, nullptr),
              C.Code)
        << C.Path;
    EXPECT_EQ(L, nullptr);
  }
  LPITEMIDLIST L = nullptr;
  // A null name is refused like an empty one, without being read.
  EXPECT_EQ(Desktop->ParseDisplayName(nullptr, nullptr, nullptr, nullptr, &L, nullptr),
            E_INVALIDARG);
}

// The fallback of the item menu's caller: the desktop's first sub-folder is the root, and the
// root parses a whole path.
TEST_F(ShellNamespace, DesktopsFirstFolderIsTheRootWhichParsesAbsolutePaths) {
  testing::WriteFile(Dir + "/f.txt", "x");
  TComPtr<IEnumIDList> Enum;
  ASSERT_EQ(Desktop->EnumObjects(nullptr, SHCONTF_FOLDERS, Enum.Put()), S_OK);
  TList First;
  ULONG Fetched = 0;
  ASSERT_EQ(Enum->Next(1, First.Put(), &Fetched), S_OK);
  EXPECT_EQ(Fetched, 1u);
  EXPECT_EQ(First.Items(), std::vector<std::string>{"/"});
  TList None;
  // The root was the only item, so a second request gives none and reports S_FALSE with a count of
  // 0.
  EXPECT_EQ(Enum->Next(1, None.Put(), &Fetched), S_FALSE);
  EXPECT_EQ(Fetched, 0u);

  TComPtr<IShellFolder> Root;
  ASSERT_EQ(Desktop->BindToObject(First.Get(), nullptr, IID_IShellFolder, Root.PutVoid()), S_OK);
  TList Item;
  // The same absolute path that the desktop takes, but the list made here is relative to the root
  // and has no "/" item.
  ASSERT_EQ(Root->ParseDisplayName(nullptr, nullptr, (Dir + "/f.txt").c_str(), nullptr, Item.Put(),
                                   nullptr),
            S_OK);
  EXPECT_EQ(Name(Root.Get(), Item.Get(), SHGDN_FORPARSING), Dir + "/f.txt");
  EXPECT_EQ(Name(Root.Get(), Item.Get(), SHGDN_NORMAL), "f.txt");
  // The root's own names work as in any folder.
  TList Tmp;
  // Whether /tmp exists depends on the machine, so the expected code is worked out from access.
  EXPECT_EQ(Root->ParseDisplayName(nullptr, nullptr, "tmp", nullptr, Tmp.Put(), nullptr),
            access("/tmp", F_OK) == 0 ? S_OK : HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND));

  TComPtr<IEnumIDList> Files;
  // The desktop holds no files: the enumeration is made, but it is empty from the start.
  ASSERT_EQ(Desktop->EnumObjects(nullptr, SHCONTF_NONFOLDERS, Files.Put()), S_OK);
  EXPECT_EQ(Files->Next(1, None.Put(), &Fetched), S_FALSE);
}

// A name is one entry of the folder, taken literally: no mask, no path, nothing relative.
TEST_F(ShellNamespace, FolderParsesOneLiteralName) {
  // Names that a pattern, a command line or a text decoder would change: wildcards, a line break,
  // a leading dash, quotes and a byte that is never valid UTF-8. Each must come back byte for
  // byte.
  const std::vector<std::string> Names = {"*",   "a?c",        "line\nbreak", "caf\xe9\xff",
                                          "-rf", "say \"hi\"", "$(id)",       "x y"};
  for (const auto& N : Names) testing::WriteFile(Dir + "/" + N, "x");
  testing::WriteFile(Dir + "/abc", "a sibling a mask would take too");
  // The target doesn't exist, so a parse that followed the link would fail with not found.
  ASSERT_EQ(symlink("/no/such/target", (Dir + "/dangling").c_str()), 0);
  TComPtr<IShellFolder> F = Bind(Dir);
  ASSERT_TRUE(F);

  for (const auto& N : std::vector<std::string>(Names.begin(), Names.end())) {
    TList L;
    // All bits set asks for every attribute; the call only clears bits, so starting from 0 would
    // show nothing.
    ULONG Attr = ~0u;
    ASSERT_EQ(F->ParseDisplayName(nullptr, nullptr, N.c_str(), nullptr, L.Put(), &Attr), S_OK) << N;
    EXPECT_EQ(L.Items(), std::vector<std::string>{N});
    EXPECT_EQ(Name(F.Get(), L.Get(), SHGDN_FORPARSING), Dir + "/" + N);
    EXPECT_NE(Attr & SFGAO_FILESYSTEM, 0u);
    // With all bits asked for, a clear SFGAO_FOLDER shows that the parse removed what the entry
    // lacks.
    EXPECT_EQ(Attr & SFGAO_FOLDER, 0u);
  }
  TList Dangling;
  ULONG Attr = ~0u;
  EXPECT_EQ(F->ParseDisplayName(nullptr, nullptr, "dangling", nullptr, Dangling.Put(), &Attr),
            S_OK);
  EXPECT_NE(Attr & SFGAO_LINK, 0u);

  // The first five are refused by their form, before the disk is consulted. The last two are
  // well-formed names with no entry; "a*" must not find "abc" or "a?c".
  const struct {
    const char* Name;
    HRESULT Code;
  } Refused[] = {
      {"", E_INVALIDARG},
      {".", E_INVALIDARG},
      {"..", E_INVALIDARG},
      {"a/b", E_INVALIDARG},
      {"/abc", E_INVALIDARG},  // only the root takes absolute paths
      {"missing", HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND)},
      {"a*", HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND)},
  };
  for (const auto& R : Refused) {
    LPITEMIDLIST L = nullptr;
    EXPECT_EQ(F->ParseDisplayName(nullptr, nullptr, R.Name, nullptr, &L, nullptr), R.Code)
        << R.Name;
    EXPECT_EQ(L, nullptr);
  }
}

TEST_F(ShellNamespace, BindsOnlyToFoldersAndOnlyThroughPlainNames) {
  ASSERT_EQ(mkdir((Dir + "/sub").c_str(), 0755), 0);
  testing::WriteFile(Dir + "/sub/file", "x");
  TComPtr<IShellFolder> F = Bind(Dir);
  ASSERT_TRUE(F);
  // Built by hand, not parsed, so binding has to check the items itself.
  TList Sub(ILCreateFromItems({"sub"}));
  TComPtr<IShellFolder> S;
  ASSERT_EQ(F->BindToObject(Sub.Get(), nullptr, IID_IShellFolder, S.PutVoid()), S_OK);
  TList File;
  EXPECT_EQ(S->ParseDisplayName(nullptr, nullptr, "file", nullptr, File.Put(), nullptr), S_OK);

  // These fail at different points: "sub", "file" is a valid path to something that is no folder,
  // "missing" isn't on the disk, and the others are refused as lists. The codes differ, so only
  // failure is checked.
  const std::vector<std::vector<std::string>> Bad = {{"sub", "file"}, {".."},      {"."},
                                                     {"a/b"},         {"missing"}, {}};
  for (const auto& Items : Bad) {
    TList L(ILCreateFromItems(Items));
    // A non-null start shows that the call clears the pointer even when it fails.
    void* Out = &Tmp;
    EXPECT_TRUE(FAILED(F->BindToObject(L.Get(), nullptr, IID_IShellFolder, &Out)));
    EXPECT_EQ(Out, nullptr);
  }
  // A list of the desktop must start at the root.
  TList NotRooted(ILCreateFromItems({"tmp"}));
  void* Out = nullptr;
  // Refused for its first item alone, so the result is the same whether or not /tmp exists.
  EXPECT_EQ(Desktop->BindToObject(NotRooted.Get(), nullptr, IID_IShellFolder, &Out), E_INVALIDARG);
}

TEST_F(ShellNamespace, FolderEnumeratesFoldersFilesAndHiddenOnesAsAsked) {
  ASSERT_EQ(mkdir((Dir + "/d").c_str(), 0755), 0);
  ASSERT_EQ(mkdir((Dir + "/.hd").c_str(), 0755), 0);
  testing::WriteFile(Dir + "/f", "x");
  testing::WriteFile(Dir + "/.hf", "x");
  // A link to a folder, expected below among the folders.
  ASSERT_EQ(symlink((Dir + "/d").c_str(), (Dir + "/ld").c_str()), 0);
  TComPtr<IShellFolder> F = Bind(Dir);
  ASSERT_TRUE(F);
  auto List = [&](SHCONTF Flags) {
    TComPtr<IEnumIDList> E;
    EXPECT_EQ(F->EnumObjects(nullptr, Flags, E.Put()), S_OK);
    std::vector<std::string> Names;
    LPITEMIDLIST Items[2] = {};
    ULONG Fetched = 0;
    // Two at a time, so an odd number of names ends in a partial answer: five names come as 2, 2,
    // 1 and then 0. The partial one is S_FALSE, which still counts as success, so the count has to
    // end the loop.
    while (SUCCEEDED(E->Next(2, Items, &Fetched)) && Fetched > 0) {
      for (ULONG I = 0; I < Fetched; ++I) {
        Names.push_back(ILGetItems(Items[I]).at(0));
        // Each list fetched belongs to the caller, and the array is reused in the next round.
        ILFree(Items[I]);
      }
    }
    // The folder lists names in the order the file system gives them, which a test can't rely on.
    std::sort(Names.begin(), Names.end());
    return Names;
  };
  using V = std::vector<std::string>;
  // The hidden folder ".hd" is missing here because SHCONTF_INCLUDEHIDDEN wasn't given.
  EXPECT_EQ(List(SHCONTF_FOLDERS), (V{"d", "ld"}));
  EXPECT_EQ(List(SHCONTF_NONFOLDERS), (V{"f"}));
  EXPECT_EQ(List(SHCONTF_FOLDERS | SHCONTF_NONFOLDERS | SHCONTF_INCLUDEHIDDEN),
            (V{".hd", ".hf", "d", "f", "ld"}));

  TComPtr<IEnumIDList> E, Copy;
  ASSERT_EQ(F->EnumObjects(nullptr, SHCONTF_FOLDERS, E.Put()), S_OK);
  // There are two folders, "d" and "ld", in either order. One is skipped, so the enumeration and
  // its clone must both give the other.
  EXPECT_EQ(E->Skip(1), S_OK);
  ASSERT_EQ(E->Clone(Copy.Put()), S_OK);
  TList A, B;
  // A null count is allowed because exactly one item is asked for.
  EXPECT_EQ(E->Next(1, A.Put(), nullptr), S_OK);
  EXPECT_EQ(Copy->Next(1, B.Put(), nullptr), S_OK);
  EXPECT_TRUE(ILIsEqual(A.Get(), B.Get()));
  // Both items are used up, so nothing is left to skip and the answer is S_FALSE.
  EXPECT_EQ(E->Skip(5), S_FALSE);
  EXPECT_EQ(E->Reset(), S_OK);
  EXPECT_EQ(E->Next(1, A.Put(), nullptr), S_OK);
}

TEST_F(ShellNamespace, UIObjectsOfOneOrSeveralItemsAndOfItemsThatAreGone) {
  testing::WriteFile(Dir + "/one", "1");
  testing::WriteFile(Dir + "/two", "2");
  TComPtr<IShellFolder> F = Bind(Dir);
  ASSERT_TRUE(F);
  TList One(ILCreateFromItems({"one"})), Two(ILCreateFromItems({"two"}));
  // Only borrowed from the two lists, which must outlive every call that uses the array.
  LPCITEMIDLIST Both[] = {One.Get(), Two.Get()};

  TComPtr<IContextMenu> Menu;
  ASSERT_EQ(F->GetUIObjectOf(nullptr, 2, Both, IID_IContextMenu, nullptr, Menu.PutVoid()), S_OK);
  // Asked for as IContextMenu, the menu must also offer the later interface.
  EXPECT_TRUE(Menu.As<IContextMenu3>());
  Menu.Reset();

  TComPtr<IDataObject> Data;
  ASSERT_EQ(F->GetUIObjectOf(nullptr, 2, Both, IID_IDataObject, nullptr, Data.PutVoid()), S_OK);
  FORMATETC Format{CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
  STGMEDIUM Medium;
  ASSERT_EQ(Data->GetData(&Format, &Medium), S_OK);
  // Compares the order too: the drop list follows the order of the items passed in.
  EXPECT_EQ(DragQueryFiles(DropHandle(Medium.hGlobal)),
            (std::vector<std::string>{Dir + "/one", Dir + "/two"}));
  // The medium was handed over by GetData and has to be released apart from the data object.
  ReleaseStgMedium(&Medium);
  Data.Reset();

  void* Out = &Tmp;
  // The item exists and its list is valid, so only the unsupported interface can cause the
  // failure.
  EXPECT_EQ(F->GetUIObjectOf(nullptr, 1, Both, IID_IShellFolder, nullptr, &Out), E_NOINTERFACE);
  EXPECT_EQ(Out, nullptr);
  EXPECT_EQ(F->GetUIObjectOf(nullptr, 0, Both, IID_IContextMenu, nullptr, &Out), E_INVALIDARG);

  // Deleted since it was parsed: nothing is made.
  ASSERT_EQ(unlink((Dir + "/two").c_str()), 0);
  Out = &Tmp;
  // "one" is still there and comes first, yet the call fails as a whole: no menu is made for the
  // items that remain.
  EXPECT_EQ(F->GetUIObjectOf(nullptr, 2, Both, IID_IContextMenu, nullptr, &Out),
            HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND));
  EXPECT_EQ(Out, nullptr);
}

// Paths near the system's limit come back whole, through the names and the plain helper.
TEST_F(ShellNamespace, APathOf4000BytesComesBackWhole) {
  std::string Path = Dir;
  const std::string Part(200, 'p');
  // Each round adds 201 bytes. The loop leaves the path between 3789 and 3989 bytes long, so the
  // last name gets between 210 and 10 bytes, within the usual limit of 255 for a name.
  while (Path.size() + 1 + Part.size() < 3990) {
    Path += "/" + Part;
    ASSERT_EQ(mkdir(Path.c_str(), 0755), 0);
  }
  Path += "/" + std::string(4000 - Path.size() - 1, 'f');
  ASSERT_EQ(Path.size(), 4000u);
  testing::WriteFile(Path, "x");
  TList L;
  ASSERT_EQ(SHParseDisplayName(Path.c_str(), nullptr, L.Put(), 0, nullptr), S_OK);
  EXPECT_EQ(PathFromIDList(L.Get()), Path);
  EXPECT_EQ(Name(Desktop.Get(), L.Get(), SHGDN_FORPARSING), Path);
  // Exactly MAX_PATH bytes, the size the helper assumes; the 4000 bytes and their terminator have
  // to fit.
  std::string Buffer(MAX_PATH, '\0');
  EXPECT_TRUE(SHGetPathFromIDListA(L.Get(), Buffer.data()));
  EXPECT_EQ(std::string(Buffer.c_str()), Path);
}

TEST_F(ShellNamespace, RenameNeverReplacesAndTakesOnlyPlainNames) {
  testing::WriteFile(Dir + "/old", "old");
  testing::WriteFile(Dir + "/taken", "taken");
  TComPtr<IShellFolder> F = Bind(Dir);
  ASSERT_TRUE(F);
  TList Old(ILCreateFromItems({"old"}));
  // Each is refused by its form before anything is renamed, so "old" is still there for the calls
  // below.
  for (const char* Bad : {"", ".", "..", "a/b"}) {
    LPITEMIDLIST New = nullptr;
    EXPECT_EQ(F->SetNameOf(nullptr, Old.Get(), Bad, SHGDN_NORMAL, &New), E_INVALIDARG) << Bad;
    EXPECT_EQ(New, nullptr);
  }
  EXPECT_EQ(F->SetNameOf(nullptr, Old.Get(), "taken", SHGDN_NORMAL, nullptr),
            HRESULT_FROM_WIN32(ERROR_ALREADY_EXISTS));
  // The code alone wouldn't show that the other file was left intact, so its content is read too.
  EXPECT_EQ(testing::ReadFile(Dir + "/taken"), "taken");
  TList New;
  // The old list still says "old" after this; the new item is the only list that names the entry.
  ASSERT_EQ(F->SetNameOf(nullptr, Old.Get(), "new", SHGDN_NORMAL, New.Put()), S_OK);
  EXPECT_EQ(New.Items(), std::vector<std::string>{"new"});
  // The content moved along with the name, and the next line shows that no second entry stayed
  // behind.
  EXPECT_EQ(testing::ReadFile(Dir + "/new"), "old");
  EXPECT_NE(access((Dir + "/old").c_str(), F_OK), 0);
}

TEST_F(ShellNamespace, AttributesAndOrderOfItems) {
  ASSERT_EQ(mkdir((Dir + "/d").c_str(), 0755), 0);
  testing::WriteFile(Dir + "/.hidden", "x");
  TComPtr<IShellFolder> F = Bind(Dir);
  ASSERT_TRUE(F);
  TList D(ILCreateFromItems({"d"})), H(ILCreateFromItems({".hidden"}));
  LPCITEMIDLIST Items[] = {D.Get(), H.Get()};
  // Asks for three bits. "d" is a folder and can be renamed but isn't hidden, so SFGAO_HIDDEN
  // alone is cleared.
  SFGAOF A = SFGAO_FOLDER | SFGAO_HIDDEN | SFGAO_CANRENAME;
  ASSERT_EQ(F->GetAttributesOf(1, Items, &A), S_OK);
  EXPECT_EQ(A, SFGAO_FOLDER | SFGAO_CANRENAME);
  A = ~SFGAOF(0);
  // One is a folder but not hidden, the other hidden but no folder, so neither bit is common to
  // both.
  ASSERT_EQ(F->GetAttributesOf(2, Items, &A), S_OK);
  EXPECT_EQ(A & (SFGAO_FOLDER | SFGAO_HIDDEN), 0u);  // what both have
  EXPECT_NE(A & SFGAO_CANCOPY, 0u);
  EXPECT_EQ(PathAttributes(Dir + "/missing"), 0u);

  const HRESULT Less = F->CompareIDs(0, H.Get(), D.Get());
  EXPECT_TRUE(SUCCEEDED(Less));
  // Read as a signed short, since the order is packed in the low 16 bits. "." sorts before "d" by
  // byte value, which makes it negative.
  EXPECT_LT(static_cast<short>(HRESULT_CODE(Less)), 0);
  EXPECT_EQ(HRESULT_CODE(F->CompareIDs(0, D.Get(), D.Get())), 0);
}

}  // namespace
}  // namespace mirsek
