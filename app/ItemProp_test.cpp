/*
 * Runs the item menu against two settings. The first is a scripted shell: fake folders resolve a
 * path, a fake menu object fills the menu, and a presenter hook stands in for the menu loop, so a
 * test chooses the returned identifier and inspects the owner window while it still exists. The
 * second is the real main window on files in a temporary folder, driven by mouse and keys. Both
 * fixtures install global hooks in SetUp and take them out in TearDown, so the order of set-up and
 * clean-up matters. Between the two, RenameFile is tested directly on disk.
 */
#include "app/ItemProp.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QCursor>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QTableView>
#include <QTest>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <vector>

#include "app/PreviewPane.h"
#include "app/RenameFile.h"
#include "app/ResultModel.h"
#include "app/formMain.h"
#include "platform/ComObj.h"
#include "platform/CommandObject.h"
#include "platform/Menu.h"
#include "shell/ItemMenu.h"
#include "shell/ShellRequests.h"
#include "tests/support/FixtureDesktop.h"
#include "tests/support/TestTempDir.h"

namespace mirsek {
namespace {

namespace fs = std::filesystem;
using testing::TTempDir;

// ---- A scripted shell: folders that know some names, a menu object that records ----

HWND const FakeOwner = reinterpret_cast<HWND>(static_cast<UINT_PTR>(0x4711));

// What the fake menu objects were asked, in call order. The fixture owns it and the objects hold a
// reference, so a test empties it by assigning a fresh TMenuLog, which keeps that reference valid.
struct TMenuLog {
  std::vector<std::vector<UINT>> Queries;  // index, first, last, flags
  std::vector<CMINVOKECOMMANDINFO> Invoked;
  std::vector<std::pair<int, UINT>> Forwarded;  // interface level (2 or 3), message
  std::vector<UINT> StringSizes;
};

// The menu object at interface level TTop: four entries "verbN" with help "helpN" at offsets
// 0 to 3, then a submenu item.
template <class TTop>
class TFakeMenuCore : public TComObjectImpl<TTop> {
 public:
  // The two results are fixed at construction, so a case that needs another outcome makes a new
  // object through UseMenu. Log must outlive the object.
  TFakeMenuCore(TMenuLog& Log, HRESULT QueryResult, HRESULT InvokeResult)
      : FLog(Log), FQueryResult(QueryResult), FInvokeResult(InvokeResult) {}

  HRESULT QueryContextMenu(HMENU Menu, UINT Index, UINT First, UINT Last, UINT Flags) override {
    FLog.Queries.push_back({Index, First, Last, Flags});
    // The query is logged before the failure is returned and nothing has been appended yet: a test
    // sees one query and an untouched menu.
    if (FAILED(FQueryResult)) return FQueryResult;
    // With First = 1 the entries get identifiers 1 to 4, so "Item2" is identifier 3 and command
    // offset 2.
    for (UINT I = 0; I < 4; ++I)
      AppendMenuA(Menu, MF_STRING, First + I, ("Item" + std::to_string(I)).c_str());
    // Once attached with MF_POPUP the submenu belongs to its parent and is destroyed with it, so
    // it is not destroyed here. "Inner" takes offset 4, while "Sub" itself has a position (also 4)
    // but no command.
    HMENU Sub = CreatePopupMenu();
    AppendMenuA(Sub, MF_STRING, First + 4, "Inner");
    AppendMenuA(Menu, MF_POPUP, reinterpret_cast<UINT_PTR>(Sub), "Sub");
    // The code part of a successful answer is the highest offset used plus one: offsets 0 to 4
    // give 5.
    return MAKE_HRESULT(SEVERITY_SUCCESS, 0, 5);
  }
  HRESULT InvokeCommand(CMINVOKECOMMANDINFO* Info) override {
    // Copies the record, because the caller's may be gone by the time the test looks. Pointers
    // inside it are copied as they are, not what they point to.
    FLog.Invoked.push_back(*Info);
    return FInvokeResult;
  }
  HRESULT GetCommandString(UINT_PTR Offset, UINT Type, UINT*, char* Name, UINT Size) override {
    FLog.StringSizes.push_back(Size);
    // Offset 4 ("Inner") is the last one known. Identifier 9, offset 8, is refused here, which is
    // how the hint test gets two empty parts.
    if (Offset > 4) return E_INVALIDARG;
    const std::string Text = (Type == GCS_VERBA ? "verb" : "help") + std::to_string(Offset);
    // The buffer must also hold the closing zero: "verb2" has 5 characters and needs a Size of at
    // least 6.
    if (Size <= Text.size()) return E_INVALIDARG;
    std::copy(Text.begin(), Text.end(), Name);
    Name[Text.size()] = 0;
    return S_OK;
  }

 protected:
  TMenuLog& FLog;

 private:
  HRESULT FQueryResult;
  HRESULT FInvokeResult;
};

using TFakeMenu1 = TFakeMenuCore<IContextMenu>;

// Level 2 has only the older message call. The recorded 2 tells the test which interface the
// window procedure used.
class TFakeMenu2 : public TFakeMenuCore<IContextMenu2> {
 public:
  using TFakeMenuCore::TFakeMenuCore;
  HRESULT HandleMenuMsg(UINT Msg, WPARAM, LPARAM) override {
    FLog.Forwarded.push_back({2, Msg});
    return S_OK;
  }
};

// Offers both calls and records them under different levels, so forwarding through the older call
// when the newer one is there would show up as 2 instead of 3.
class TFakeMenu3 : public TFakeMenuCore<IContextMenu3> {
 public:
  using TFakeMenuCore::TFakeMenuCore;
  HRESULT HandleMenuMsg(UINT Msg, WPARAM, LPARAM) override {
    FLog.Forwarded.push_back({2, Msg});
    return S_OK;
  }
  HRESULT HandleMenuMsg2(UINT Msg, WPARAM, LPARAM, LRESULT* Result) override {
    FLog.Forwarded.push_back({3, Msg});
    // A value the test does not expect back from the window: the answers are 0, 1, 1 at every
    // level, so a 42 passed on as the window's answer would fail it.
    if (Result != nullptr) *Result = 42;
    return S_OK;
  }
};

class TFakeEnum : public TComObjectImpl<IEnumIDList> {
 public:
  explicit TFakeEnum(std::string First) : FFirst(std::move(First)) {}
  // Hands out its one item on the first call, whatever larger Count is asked for, and S_FALSE from
  // then on. The new ID list passes to the caller, who frees it.
  HRESULT Next(ULONG Count, LPITEMIDLIST* Items, ULONG* Fetched) override {
    if (FDone || Count < 1) {
      if (Fetched != nullptr) *Fetched = 0;
      return S_FALSE;
    }
    FDone = true;
    Items[0] = ILCreateFromItems({FFirst});
    if (Fetched != nullptr) *Fetched = 1;
    return S_OK;
  }
  HRESULT Skip(ULONG) override { return E_NOTIMPL; }
  HRESULT Reset() override { return E_NOTIMPL; }
  HRESULT Clone(IEnumIDList**) override { return E_NOTIMPL; }

 private:
  std::string FFirst;
  bool FDone = false;
};

// A folder that parses the names it knows into one-item lists, binds to the child folders it
// holds and answers GetUIObjectOf with its menu object.
class TFakeFolder : public TComObjectImpl<IShellFolder> {
 public:
  std::set<std::string> Names;
  std::map<std::string, TFakeFolder*> Children;  // not owned
  std::string FirstSubFolder;                    // EnumObjects' answer, "" for none
  IContextMenu* Menu = nullptr;                  // not owned
  std::vector<std::string> Parsed;
  std::vector<ULONG> AttributesAsked;
  std::vector<std::vector<std::string>> MenuItems;  // GetUIObjectOf's items, per call
  std::vector<HWND> Owners;

  HRESULT ParseDisplayName(HWND Owner, IBindCtx*, const char* Name, ULONG*, LPITEMIDLIST* List,
                           ULONG* Attributes) override {
    Owners.push_back(Owner);
    Parsed.emplace_back(Name);
    // Attributes is read before anything is written, so the log holds what the caller asked for. A
    // null pointer is logged as 0.
    AttributesAsked.push_back(Attributes != nullptr ? *Attributes : 0);
    *List = nullptr;
    // The list was set to null above, so a refused name leaves the caller with nothing to free.
    if (Names.count(Name) == 0) return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
    *List = ILCreateFromItems({Name});
    return S_OK;
  }
  HRESULT EnumObjects(HWND Owner, SHCONTF Flags, IEnumIDList** Enum) override {
    Owners.push_back(Owner);
    *Enum = nullptr;
    // Answers only when asked for exactly the folders; other flags fail, as does an empty
    // FirstSubFolder.
    if (Flags != SHCONTF_FOLDERS || FirstSubFolder.empty()) return E_FAIL;
    auto* E = new TFakeEnum(FirstSubFolder);
    // A new object starts with no references, so the one taken here is the only one and belongs to
    // the caller, whose release ends the enumerator.
    return E->QueryInterface(IID_IEnumIDList, reinterpret_cast<void**>(Enum));
  }
  HRESULT BindToObject(LPCITEMIDLIST List, IBindCtx*, REFIID Riid, void** Object) override {
    *Object = nullptr;
    const std::vector<std::string> Items = ILGetItems(List);
    // Binds by the text of a single item. A sub-folder such as "nowhere" that EnumObjects names
    // but Children lacks fails here, a different step from having no sub-folder at all.
    if (Items.size() != 1 || Children.count(Items[0]) == 0) return E_FAIL;
    return Children[Items[0]]->QueryInterface(Riid, Object);
  }
  HRESULT BindToStorage(LPCITEMIDLIST, IBindCtx*, REFIID, void**) override { return E_NOTIMPL; }
  HRESULT CompareIDs(LPARAM, LPCITEMIDLIST, LPCITEMIDLIST) override { return E_NOTIMPL; }
  HRESULT CreateViewObject(HWND, REFIID, void**) override { return E_NOTIMPL; }
  HRESULT GetAttributesOf(UINT, LPCITEMIDLIST*, SFGAOF*) override { return E_NOTIMPL; }
  HRESULT GetUIObjectOf(HWND Owner, UINT Count, LPCITEMIDLIST* Items, REFIID Riid, UINT*,
                        void** Object) override {
    Owners.push_back(Owner);
    *Object = nullptr;
    // A local list that hides the member of the same name. The items of all lists passed in are
    // joined into one, so a menu asked for several files would show as several entries.
    std::vector<std::string> Names;
    for (UINT I = 0; I < Count; ++I) {
      const std::vector<std::string> One = ILGetItems(Items[I]);
      Names.insert(Names.end(), One.begin(), One.end());
    }
    MenuItems.push_back(Names);
    // The call is logged before this check, so a request that gets no menu object still appears in
    // MenuItems.
    if (Menu == nullptr) return E_NOINTERFACE;
    return Menu->QueryInterface(Riid, Object);
  }
  HRESULT GetDisplayNameOf(LPCITEMIDLIST, SHGDNF, STRRET*) override { return E_NOTIMPL; }
  HRESULT SetNameOf(HWND, LPCITEMIDLIST, const char*, SHGDNF, LPITEMIDLIST*) override {
    return E_NOTIMPL;
  }
};

// Holds one reference to a fake object for the test's length.
template <class T>
T* Held(T* Object) {
  // Objects are born with a count of 0; this makes it 1. That is the count TearDown and
  // ReleaseMenu expect once everyone else has let go.
  Object->ObjAddRef();
  return Object;
}

// A copy of what the presenter saw. It has to be taken during the call, because the owner window
// and the menu no longer exist when ShowItemMenu returns.
struct TShownMenu {
  UINT Flags = 0;
  int X = 0;
  int Y = 0;
  std::string OwnerClass;
  std::string OwnerName;
  LONG_PTR OwnerUserData = 0;
  std::vector<std::string> Items;
  bool WaitCursor = false;
};

// A global, because the desktop source is a plain function pointer and cannot carry the fixture
// with it. Null makes the source fail, which is the "no desktop" case.
TFakeFolder* gScriptedDesktop = nullptr;
HRESULT ScriptedDesktopFolder(IShellFolder** Folder) {
  if (gScriptedDesktop == nullptr) return E_FAIL;
  return gScriptedDesktop->QueryInterface(IID_IShellFolder, reinterpret_cast<void**>(Folder));
}

class ItemPropTest : public ::testing::Test {
 public:
  // Builds the smallest tree that resolves one file. "/data/a.txt" goes Desktop "/data/" to Folder
  // "a.txt"; a name Folder refuses goes on through the first sub-folder "/" to Root, which gets
  // the whole path and knows no names until a test adds some.
  void SetUp() override {
    Desktop = Held(new TFakeFolder);
    Folder = Held(new TFakeFolder);
    Root = Held(new TFakeFolder);
    Desktop->Names = {"/data/"};
    Desktop->Children = {{"/data/", Folder}, {"/", Root}};
    Desktop->FirstSubFolder = "/";
    Folder->Names = {"a.txt"};
    gScriptedDesktop = Desktop;
    SetDesktopFolderSourceForTesting(&ScriptedDesktopFolder);
    SetErrorBoxHook([this](const std::string& M) { Errors.push_back(M); });
    // Takes the place of the menu loop: it notes what it was given, lets the test act through
    // During, and returns Choice as the picked identifier. Choice need not belong to an entry of
    // the menu.
    Previous = SetMenuPresenter([this](HMENU Menu, UINT Flags, int X, int Y, HWND Owner) -> UINT {
      TShownMenu S;
      S.Flags = Flags;
      S.X = X;
      S.Y = Y;
      S.OwnerClass = GetClassNameString(Owner);
      S.OwnerName = GetWindowTextString(Owner);
      S.OwnerUserData = GetWindowLongPtrA(Owner, GWLP_USERDATA);
      for (const TMenuItemView& I : GetMenuItems(Menu)) S.Items.push_back(I.Text);
      S.WaitCursor = QApplication::overrideCursor() != nullptr &&
                     QApplication::overrideCursor()->shape() == Qt::WaitCursor;
      Shown.push_back(S);
      // Kept so that a test can ask after the call whether the two handles are still valid.
      LastOwner = Owner;
      LastMenu = Menu;
      // Runs while the owner window and the menu are alive, the only time messages can be sent to
      // them.
      if (During) During(Menu, Flags, Owner);
      return Choice;
    });
    SetApplicationHint("before");
  }
  // Hooks come out first, so nothing can reach the fixture or the folders afterwards. The counts
  // are read before the test's own references go, since the objects may not survive that.
  void TearDown() override {
    SetMenuPresenter(Previous);
    SetDesktopFolderSourceForTesting(nullptr);
    SetErrorBoxHook(nullptr);
    gScriptedDesktop = nullptr;
    // Every reference ShowItemMenu took is given back: only the test's own is left.
    EXPECT_EQ(Desktop->RefCount(), 1u);
    EXPECT_EQ(Folder->RefCount(), 1u);
    EXPECT_EQ(Root->RefCount(), 1u);
    ReleaseMenu();
    Desktop->ObjRelease();
    Folder->ObjRelease();
    Root->ObjRelease();
  }

  // Checks for a leaked menu reference each time the object is replaced, so a leak is reported in
  // the case after the one that caused it and not only at the end of the test. Does nothing when
  // no menu was made.
  void ReleaseMenu() {
    if (Menu == nullptr) return;
    EXPECT_EQ(Menu->RefCount(), 1u);
    Menu->ObjRelease();
    Menu = nullptr;
  }

  // A new menu object for the folders to answer.
  template <class T>
  T* UseMenu(HRESULT QueryResult = S_OK, HRESULT InvokeResult = S_OK) {
    // The old object goes first; the folders' unowned pointers to it are replaced below before
    // anyone asks them again.
    ReleaseMenu();
    auto* M = Held(new T(Log, QueryResult, InvokeResult));
    Menu = M;
    IContextMenu* Base = M;
    // Both folders answer with the same object, so the direct way and the fallback can be tested
    // alike. This also restores a Folder->Menu that an earlier case set to null.
    Folder->Menu = Base;
    Root->Menu = Base;
    return M;
  }

  bool Show(const std::string& Path, bool& HeldBack) {
    return ShowItemMenu(Path, FakeOwner, POINT{120, 340}, HeldBack);
  }

  TFakeFolder* Desktop = nullptr;
  TFakeFolder* Folder = nullptr;
  TFakeFolder* Root = nullptr;
  TComObject* Menu = nullptr;
  TMenuLog Log;
  TMenuPresenter Previous;
  std::vector<TShownMenu> Shown;
  std::vector<std::string> Errors;
  UINT Choice = 0;
  HWND LastOwner = nullptr;
  HMENU LastMenu = nullptr;
  std::function<void(HMENU, UINT, HWND)> During;
};

// Each row pairs a returned identifier with the command's own result. Identifier 3 must reach the
// object as offset 2. Identifier 19 must not reach it at all, so its E_FAIL must not turn the
// answer into false.
TEST_F(ItemPropTest, TheChoiceDecidesWhatIsInvokedTheResultAndHeldBack) {
  struct TCase {
    UINT Choice;
    HRESULT InvokeResult;
    bool Result;
    bool HeldBack;
    int InvokedOffset;  // -1: nothing invoked
  };
  const TCase Cases[] = {
      {0, S_OK, true, false, -1},      // dismissed
      {19, E_FAIL, true, true, -1},    // Rename..., carried out by the caller
      {3, S_OK, true, false, 2},       // identifier n is offset n - 1
      {1, S_FALSE, true, false, 0},    // any success code
      {4, E_FAIL, false, false, 3},    // the command failed
      {20, E_FAIL, false, false, 19},  // the identifier next to the held-back one is invoked
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Choice);
    UseMenu<TFakeMenu3>(S_OK, C.InvokeResult);
    Log = TMenuLog();
    Shown.clear();
    Choice = C.Choice;
    // Starts at the opposite of the expected value, so the check fails if ShowItemMenu leaves it
    // unset.
    bool HeldBack = !C.HeldBack;
    EXPECT_EQ(Show("/data/a.txt", HeldBack), C.Result);
    EXPECT_EQ(HeldBack, C.HeldBack);
    ASSERT_EQ(Shown.size(), 1u);
    ASSERT_EQ(Log.Queries.size(), 1u);
    // Insert at position 0, identifiers 1 to 0x7FFF. Starting at 1 keeps 0 free to mean that
    // nothing was chosen.
    EXPECT_EQ(Log.Queries[0], (std::vector<UINT>{0, 1, 0x7FFF, CMF_EXPLORE | CMF_CANRENAME}));
    if (C.InvokedOffset < 0) {
      EXPECT_TRUE(Log.Invoked.empty());
      continue;
    }
    ASSERT_EQ(Log.Invoked.size(), 1u);
    const CMINVOKECOMMANDINFO& I = Log.Invoked[0];
    EXPECT_EQ(I.cbSize, sizeof(CMINVOKECOMMANDINFO));
    EXPECT_EQ(I.fMask, 0u);
    EXPECT_EQ(I.hwnd, FakeOwner);
    // The verb is passed as a small number in the pointer, not as text, so it must be tested as
    // such before its value is compared.
    EXPECT_TRUE(IS_INTRESOURCE(I.lpVerb));
    EXPECT_EQ(reinterpret_cast<UINT_PTR>(I.lpVerb), static_cast<UINT_PTR>(C.InvokedOffset));
    EXPECT_EQ(I.lpParameters, nullptr);
    EXPECT_EQ(I.lpDirectory, nullptr);
    EXPECT_EQ(I.nShow, SW_SHOWNORMAL);
    EXPECT_EQ(I.dwHotKey, 0u);
    EXPECT_EQ(I.hIcon, nullptr);
  }
}

TEST_F(ItemPropTest, TheMenuIsShownAtThePointOwnedByItsHiddenWindowWhichGoesAfterwards) {
  IContextMenu3* M = UseMenu<TFakeMenu3>();
  bool HeldBack = true;
  EXPECT_TRUE(Show("/data/a.txt", HeldBack));
  EXPECT_FALSE(HeldBack);
  ASSERT_EQ(Shown.size(), 1u);
  const TShownMenu& S = Shown[0];
  EXPECT_EQ(S.Flags, TPM_RETURNCMD | TPM_RIGHTBUTTON);
  EXPECT_EQ(S.X, 120);
  EXPECT_EQ(S.Y, 340);
  EXPECT_EQ(S.OwnerClass, "ItemPropMenuCallbackHelper");
  EXPECT_EQ(S.OwnerName, "ItemPropCallbackProcessor");
  // The window carries its menu object as an integer. The comparison goes through IContextMenu
  // because a pointer's value can depend on the interface it is converted to.
  EXPECT_EQ(S.OwnerUserData, reinterpret_cast<LONG_PTR>(static_cast<IContextMenu*>(M)));
  EXPECT_EQ(S.Items, (std::vector<std::string>{"Item0", "Item1", "Item2", "Item3", "Sub"}));
  // The wait cursor is still set while the menu is up and must be gone after the call.
  EXPECT_TRUE(S.WaitCursor);
  // Afterwards: the window and the menu are gone, the cursor is the one before.
  EXPECT_FALSE(IsWindow(LastOwner));
  EXPECT_FALSE(IsMenu(LastMenu));
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);

  // The path was split at its last "/"; the name was asked for with every attribute.
  EXPECT_EQ(Desktop->Parsed, (std::vector<std::string>{"/data/"}));
  EXPECT_EQ(Folder->Parsed, (std::vector<std::string>{"a.txt"}));
  EXPECT_EQ(Folder->AttributesAsked, (std::vector<ULONG>{0xFFFFFFFF}));
  EXPECT_EQ(Folder->MenuItems, (std::vector<std::vector<std::string>>{{"a.txt"}}));
  // Covers both the parse and the menu request: each is made in the name of the caller's window,
  // not of the hidden one.
  for (HWND O : Folder->Owners) EXPECT_EQ(O, FakeOwner);

  // A second menu: the class is there already and that is no failure.
  Shown.clear();
  EXPECT_TRUE(Show("/data/a.txt", HeldBack));
  EXPECT_EQ(Shown.size(), 1u);
}

TEST_F(ItemPropTest, ANameWithWildcardsIsOneFileNeverAMask) {
  UseMenu<TFakeMenu3>();
  // "a1.txt" and "a2.txt" would match "a*.txt" as a mask. The menu request must still hold one
  // item, the name exactly as written.
  Folder->Names = {"a*.txt", "a1.txt", "a2.txt", "a?"};
  for (const std::string Name : {"a*.txt", "a?"}) {
    Folder->MenuItems.clear();
    Folder->Parsed.clear();
    bool HeldBack = false;
    EXPECT_TRUE(Show("/data/" + Name, HeldBack));
    EXPECT_EQ(Folder->Parsed, (std::vector<std::string>{Name}));
    EXPECT_EQ(Folder->MenuItems, (std::vector<std::vector<std::string>>{{Name}}));
  }
}

TEST_F(ItemPropTest, ANameTheFolderDoesNotKnowIsTriedAsTheWholePathInTheFirstSubFolder) {
  UseMenu<TFakeMenu3>();
  // Only Root knows the file, and by its whole path. The test passes only if "b.txt" is tried in
  // Folder first and "/data/b.txt" in Root after that.
  Root->Names = {"/data/b.txt"};
  bool HeldBack = true;
  EXPECT_TRUE(Show("/data/b.txt", HeldBack));
  EXPECT_FALSE(HeldBack);
  EXPECT_EQ(Folder->Parsed, (std::vector<std::string>{"b.txt"}));
  EXPECT_EQ(Root->Parsed, (std::vector<std::string>{"/data/b.txt"}));
  EXPECT_EQ(Root->MenuItems, (std::vector<std::vector<std::string>>{{"/data/b.txt"}}));
  EXPECT_EQ(Shown.size(), 1u);
}

TEST_F(ItemPropTest, WhatCannotBeResolvedOrFilledShowsNoMenuAndAnswersFalse) {
  struct TCase {
    const char* Name;
    std::function<void(ItemPropTest&)> Arrange;
    const char* Path;
  };
  // Each case breaks one link in the chain. Root knows no names here, so the fallback cannot
  // rescue any of them; the cases with "gone.txt" fail at different points of it.
  const TCase Cases[] = {
      {"deleted file, fallback fails too", [](ItemPropTest&) {}, "/data/gone.txt"},
      {"folder unknown", [](ItemPropTest&) {}, "/elsewhere/a.txt"},
      {"no folder part", [](ItemPropTest&) {}, "a.txt"},
      {"no first sub-folder", [](ItemPropTest& T) { T.Desktop->FirstSubFolder.clear(); },
       "/data/gone.txt"},
      {"first sub-folder does not bind",
       [](ItemPropTest& T) { T.Desktop->FirstSubFolder = "nowhere"; }, "/data/gone.txt"},
      {"no menu object", [](ItemPropTest& T) { T.Folder->Menu = nullptr; }, "/data/a.txt"},
      {"no desktop", [](ItemPropTest&) { gScriptedDesktop = nullptr; }, "/data/a.txt"},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    UseMenu<TFakeMenu3>();
    // Undoes what the previous case changed, and has to come before Arrange. Together with UseMenu
    // it gives every case the same working tree to break.
    gScriptedDesktop = Desktop;
    Desktop->FirstSubFolder = "/";
    Shown.clear();
    C.Arrange(*this);
    // Starts at true to prove that a failing call clears it as well.
    bool HeldBack = true;
    EXPECT_FALSE(Show(C.Path, HeldBack));
    EXPECT_FALSE(HeldBack);
    EXPECT_TRUE(Shown.empty());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  }
}

TEST_F(ItemPropTest, AMenuThatCannotBeFilledIsNotShown) {
  UseMenu<TFakeMenu3>(E_FAIL);
  bool HeldBack = true;
  EXPECT_FALSE(Show("/data/a.txt", HeldBack));
  EXPECT_FALSE(HeldBack);
  // The menu object was reached and asked once. Its refusal alone stops the menu, and TearDown
  // then checks that its reference was still given back.
  EXPECT_EQ(Log.Queries.size(), 1u);
  EXPECT_TRUE(Shown.empty());
  EXPECT_TRUE(Log.Invoked.empty());
}

TEST_F(ItemPropTest, MenuMessagesGoToTheRichestInterfaceTheObjectHas) {
  struct TCase {
    int Level;
    std::vector<std::pair<int, UINT>> Forwarded;
  };
  // Messages are listed in the order During sends them. At level 1 the object has no message call,
  // so nothing arrives.
  const TCase Cases[] = {
      {1, {}},
      {2, {{2, WM_INITMENUPOPUP}, {2, WM_MEASUREITEM}, {2, WM_DRAWITEM}}},
      {3, {{3, WM_INITMENUPOPUP}, {3, WM_MEASUREITEM}, {3, WM_DRAWITEM}}},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Level);
    // The level is a type, not a value, so each one needs its own call.
    if (C.Level == 1) UseMenu<TFakeMenu1>();
    if (C.Level == 2) UseMenu<TFakeMenu2>();
    if (C.Level == 3) UseMenu<TFakeMenu3>();
    Log = TMenuLog();
    std::vector<LRESULT> Answers;
    During = [&](HMENU M, UINT, HWND Owner) {
      // Position 4 is "Sub", after the four plain entries at 0 to 3.
      HMENU Sub = GetSubMenu(M, 4);
      Answers.push_back(
          SendMessageA(Owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(Sub), MAKELPARAM(4, 0)));
      MEASUREITEMSTRUCT Measure;
      Answers.push_back(SendMessageA(Owner, WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&Measure)));
      DRAWITEMSTRUCT Draw;
      Answers.push_back(SendMessageA(Owner, WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&Draw)));
    };
    bool HeldBack = false;
    EXPECT_TRUE(Show("/data/a.txt", HeldBack));
    EXPECT_EQ(Log.Forwarded, C.Forwarded);
    // The same at every level: 0 for the popup message and 1 for measuring and drawing, whether or
    // not the object took the message.
    EXPECT_EQ(Answers, (std::vector<LRESULT>{0, 1, 1}));
  }
}

TEST_F(ItemPropTest, HoveringSetsTheHintToVerbAndHelpAndClosingClearsIt) {
  UseMenu<TFakeMenu3>();
  std::vector<std::string> Hints;
  // Each step is followed by a copy of the hint, so the list shows which messages change it and
  // which leave the last text standing.
  During = [&](HMENU M, UINT Flags, HWND Owner) {
    MenuNotifySelect(Owner, Flags, M, 2);  // Item2: identifier 3, offset 2
    Hints.push_back(ApplicationHint());
    MenuNotifySelect(Owner, Flags, M, 4);  // the submenu's item: a position, no command
    Hints.push_back(ApplicationHint());
    MenuNotifySelect(Owner, Flags, GetSubMenu(M, 4), 0);  // Inner: offset 4
    Hints.push_back(ApplicationHint());
    SendMessageA(Owner, WM_MENUSELECT, MAKEWPARAM(0, 0), reinterpret_cast<LPARAM>(M));
    Hints.push_back(ApplicationHint());  // a low word of 0 changes nothing
    // Here the object refuses both texts, but the hint is still replaced: only the separator is
    // left, unlike the submenu's item, which keeps the old text.
    SendMessageA(Owner, WM_MENUSELECT, MAKEWPARAM(9, 0), reinterpret_cast<LPARAM>(M));
    Hints.push_back(ApplicationHint());  // both texts fail: empty parts
    MenuNotifyClosed(Owner, Flags);
    Hints.push_back(ApplicationHint());
  };
  bool HeldBack = false;
  EXPECT_TRUE(Show("/data/a.txt", HeldBack));
  EXPECT_EQ(Hints, (std::vector<std::string>{"verb2|help2", "verb2|help2", "verb4|help4",
                                             "verb4|help4", "|", ""}));
  // The buffer size given to the object for every text, closing zero included.
  for (UINT Size : Log.StringSizes) EXPECT_EQ(Size, 260u);
}

TEST_F(ItemPropTest, AWindowWithoutItsMenuObjectReportsInTheErrorBoxAfterTheMenuLoop) {
  UseMenu<TFakeMenu3>();
  std::vector<LRESULT> Answers;
  std::size_t ErrorsDuringMenu = 0;
  During = [&](HMENU M, UINT Flags, HWND Owner) {
    // Takes away the pointer the window procedure looks up, while the window stays alive. Each of
    // the two messages that follow then fails on its own.
    SetWindowLongPtrA(Owner, GWLP_USERDATA, 0);
    Answers.push_back(
        SendMessageA(Owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(GetSubMenu(M, 4)), 4));
    MenuNotifySelect(Owner, Flags, M, 1);
    // Counted inside the menu: no box may open yet, as it would run within the menu's loop.
    ErrorsDuringMenu = Errors.size();
  };
  bool HeldBack = false;
  bool Result = false;
  EXPECT_NO_THROW(Result = Show("/data/a.txt", HeldBack));
  EXPECT_TRUE(Result);
  EXPECT_EQ(ErrorsDuringMenu, 0u);
  EXPECT_TRUE(Log.Forwarded.empty());
  EXPECT_EQ(Answers, (std::vector<LRESULT>{0}));
  // The messages wait in the event queue, so they reach the hook only when events are served. Two
  // failed messages give two entries.
  QCoreApplication::processEvents();
  EXPECT_EQ(Errors, (std::vector<std::string>{"NIL Context Menu!", "NIL Context Menu!"}));
}

TEST(RenameFile, RefusesNamesThatAreNoEntryOfTheFolderAndNeverReplaces) {
  TTempDir Dir;
  Dir.Write("a.txt", "A");
  Dir.Write("b.txt", "B");
  struct TCase {
    std::string NewName;
    std::string Message;
  };
  // The NUL case passes its length of 3, since a string made from the bare literal would end at
  // "x". "b.txt" is a valid name refused only because the file exists.
  const TCase Cases[] = {
      {"", "A file name cannot be empty."},
      {".", "\".\" cannot be used as a file name."},
      {"..", "\"..\" cannot be used as a file name."},
      {"x/y", "A file name cannot contain \"/\": \"x/y\"."},
      {"../a.txt", "A file name cannot contain \"/\": \"../a.txt\"."},
      {std::string("x\0y", 3), "A file name cannot contain a NUL character."},
      {"b.txt", "Cannot rename \"a.txt\" to \"b.txt\": File exists."},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.NewName);
    try {
      RenameFile(Dir.Path(), "a.txt", C.NewName);
      ADD_FAILURE() << "not refused";
    } catch (const ERenameFailed& E) {
      EXPECT_EQ(E.what(), C.Message);
    }
    // Both files keep their contents after every refusal, so the cases can share one folder and a
    // replaced "b.txt" would be noticed.
    EXPECT_EQ(testing::ReadFile(Dir / "a.txt"), "A");
    EXPECT_EQ(testing::ReadFile(Dir / "b.txt"), "B");
  }
  EXPECT_THROW(RenameFile(Dir.Path(), "missing.txt", "c.txt"), ERenameFailed);

  // The target exists here too, but it is the file itself, so this must not be refused like
  // "b.txt" above.
  RenameFile(Dir.Path(), "a.txt", "a.txt");  // the same name: nothing to do
  RenameFile(Dir.Path(), "a.txt", "c *?.txt");
  EXPECT_FALSE(fs::exists(Dir / "a.txt"));
  EXPECT_EQ(testing::ReadFile(Dir / "c *?.txt"), "A");
}

// ---- The window: the real shell's menu, a presenter that picks an entry ----

class ItemPropWindowTest : public ::testing::Test {
 protected:
  // Hooks and files are in place before the window is made, and a real search fills the list.
  // Sorting afterwards fixes the rows the tests rely on: 0 is "a.txt", 1 is "b.txt" and 2 is
  // "c*.txt".
  void SetUp() override {
    *CommandObject = TCommandObject();
    FormatSettings() = CFormatSettings();
    SetErrorBoxHook([this](const std::string& M) { Errors.push_back(M); });
    Previous = SetMenuPresenter([this](HMENU, UINT, int X, int Y, HWND) -> UINT {
      Shown.push_back(QPoint(X, Y));
      return Choice;
    });
    Dir.Write("a.txt", "A");
    Dir.Write("b.txt", "B");
    Dir.Write("c*.txt", "C");
    W = std::make_unique<TfrmMain>();
    W->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(W.get()));
    W->edDirectories->setText(QString::fromStdString(Dir.Path()));
    W->cboFilemask->setEditText(QStringLiteral("*.*"));
    W->UpdateActions();
    W->actSearchStart->trigger();
    QDeadlineTimer Deadline(60000);
    while (W->SearchState() != ssIdle && !Deadline.hasExpired()) QTest::qWait(5);
    ASSERT_EQ(W->Results()->Count(), 3);
    W->Results()->Sort(0, true);  // a.txt, b.txt, c*.txt
  }
  // The window goes while the presenter and the error hook are still in place, so anything it does
  // on closing still meets the test's hooks. The request hooks go first, as one of them can refer
  // to a test's local variables.
  void TearDown() override {
    ResetShellRequestHooks();
    W.reset();
    SetMenuPresenter(Previous);
    SetErrorBoxHook(nullptr);
    *CommandObject = TCommandObject();
  }

  QWidget* Viewport() const { return W->lvwResults->viewport(); }
  QPoint RowCenter(int Row) const {
    return W->lvwResults->visualRect(W->Results()->index(Row, 0)).center();
  }
  // A press without a release: the menu opens on the press already.
  void Press(Qt::MouseButton Button, QPoint At) { QTest::mousePress(Viewport(), Button, {}, At); }
  std::vector<int> Selected() const {
    std::vector<int> Rows;
    for (const QModelIndex& I : W->lvwResults->selectionModel()->selectedRows())
      Rows.push_back(I.row());
    return Rows;
  }
  std::string ClipboardText() const {
    const QMimeData* Data = QGuiApplication::clipboard()->mimeData();
    return Data != nullptr ? Data->text().toStdString() : std::string();
  }
  std::vector<std::string> Captions() const {
    std::vector<std::string> Out;
    for (int R = 0; R < W->Results()->Count(); ++R) Out.emplace_back(W->Results()->Caption(R));
    return Out;
  }
  // Rename... on Row, then the text typed into the editor and the key that ends the edit.
  QLineEdit* OpenRename(int Row) {
    // The held-back identifier makes the window open its editor instead of a command being
    // invoked. Choice stays at this value, so a test that wants another entry afterwards must set
    // it again.
    Choice = ItemMenuHeldBackId;
    Press(Qt::RightButton, RowCenter(Row));
    // The name can be edited only while a rename is under way; RenameInPlace checks that this has
    // ended.
    EXPECT_TRUE(W->Results()->flags(W->Results()->index(Row, 0)) & Qt::ItemIsEditable);
    return W->lvwResults->viewport()->findChild<QLineEdit*>();
  }
  // The rename runs in a later turn of the event loop: with Outcome, the turns are served
  // until it holds (a loaded machine may need many), else for a short while.
  void RenameInPlace(int Row, const QString& Text, Qt::Key End = Qt::Key_Return,
                     const std::function<bool()>& Outcome = {}) {
    QLineEdit* Editor = OpenRename(Row);
    // Leaves only this helper, not the calling test, which goes on to its own checks.
    ASSERT_NE(Editor, nullptr);
    Editor->setText(Text);
    QTest::keyClick(Editor, End);
    // The whole wait when no Outcome is given, as for Escape or an unchanged name, where there is
    // no change to wait for.
    QTest::qWait(20);
    for (QDeadlineTimer Deadline(10000); Outcome && !Outcome() && !Deadline.hasExpired();)
      QTest::qWait(5);
    EXPECT_FALSE(W->Results()->flags(W->Results()->index(Row, 0)) & Qt::ItemIsEditable);
  }

  TTempDir Dir;
  std::unique_ptr<TfrmMain> W;
  TMenuPresenter Previous;
  std::vector<QPoint> Shown;
  std::vector<std::string> Errors;
  // Identifiers are offsets plus one. Copy Location is the default because it leaves its file's
  // path on the clipboard, which shows which row the menu acted on.
  UINT Choice = icCopyLocation + 1;
};

TEST_F(ItemPropWindowTest, ARightPressSelectsTheRowUnderTheMouseAndShowsItsFilesMenuThere) {
  // Row 0 is current first, so the selection found on row 1 can only come from the right press.
  W->lvwResults->setCurrentIndex(W->Results()->index(0, 0));
  Press(Qt::RightButton, RowCenter(1));
  EXPECT_EQ(Selected(), (std::vector<int>{1}));
  ASSERT_EQ(Shown.size(), 1u);
  EXPECT_EQ(Shown[0], Viewport()->mapToGlobal(RowCenter(1)));
  EXPECT_EQ(ClipboardText(), Dir / "b.txt");  // Copy Location acted on that row's file

  // The name with "*" is that one file, not a mask over the others.
  Press(Qt::RightButton, RowCenter(2));
  EXPECT_EQ(ClipboardText(), Dir / "c*.txt");
  EXPECT_TRUE(Errors.empty());
}

TEST_F(ItemPropWindowTest, OtherButtonsNoRowAndSeveralRowsShowNothing) {
  W->lvwResults->setCurrentIndex(W->Results()->index(0, 0));
  Press(Qt::LeftButton, RowCenter(1));
  QTest::mouseRelease(Viewport(), Qt::LeftButton, {}, RowCenter(1));
  Press(Qt::MiddleButton, RowCenter(2));
  QTest::mouseRelease(Viewport(), Qt::MiddleButton, {}, RowCenter(2));
  EXPECT_TRUE(Shown.empty());

  // Beside the rows: no row is under the mouse, none stays selected, no menu.
  const QPoint Below =
      RowCenter(2) + QPoint(0, 5 * W->lvwResults->visualRect(W->Results()->index(2, 0)).height());
  ASSERT_FALSE(W->lvwResults->indexAt(Below).isValid());
  Press(Qt::RightButton, Below);
  EXPECT_TRUE(Selected().empty());
  EXPECT_TRUE(Shown.empty());

  // Two rows selected, the press on one of them keeps both: no menu.
  QItemSelectionModel* Selection = W->lvwResults->selectionModel();
  Selection->select(W->Results()->index(0, 0),
                    QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  Selection->select(W->Results()->index(1, 0),
                    QItemSelectionModel::Select | QItemSelectionModel::Rows);
  // Pressing a row that is already selected must not narrow the selection to it, and with two
  // files selected there is no single one to show a menu for.
  Press(Qt::RightButton, RowCenter(1));
  EXPECT_EQ(Selected().size(), 2u);
  EXPECT_TRUE(Shown.empty());
}

TEST_F(ItemPropWindowTest, TheMenuKeyAndShiftF10OpenTheSameMenuOnTheSelectedRow) {
  W->lvwResults->setFocus();
  QTest::keyClick(W->lvwResults, Qt::Key_Menu);
  EXPECT_TRUE(Shown.empty());  // no row selected

  W->lvwResults->setCurrentIndex(W->Results()->index(1, 0));
  const QRect Cell = W->lvwResults->visualRect(W->Results()->index(1, 0));
  QTest::keyClick(W->lvwResults, Qt::Key_F10, Qt::ShiftModifier);
  QTest::keyClick(W->lvwResults, Qt::Key_Menu);
  ASSERT_EQ(Shown.size(), 2u);
  EXPECT_EQ(Shown[0], Shown[1]);
  EXPECT_TRUE(Viewport()->rect().contains(Viewport()->mapFromGlobal(Shown[0])));
  // One pixel above the menu's point must lie in row 1, so the point may sit on the row's lower
  // edge or just past it.
  EXPECT_EQ(W->lvwResults->indexAt(Viewport()->mapFromGlobal(Shown[0]) - QPoint(0, 1)).row(), 1)
      << Cell.top() << " " << Cell.bottom();
  EXPECT_EQ(ClipboardText(), Dir / "b.txt");
  QTest::keyClick(W->lvwResults, Qt::Key_F10);  // F10 alone is no menu key
  EXPECT_EQ(Shown.size(), 2u);
}

TEST_F(ItemPropWindowTest, ARowWhoseFileIsGoneShowsNoMenuAndStays) {
  // Removed after the search, so the list still has the row when the menu is asked for.
  fs::remove(Dir / "a.txt");
  Press(Qt::RightButton, RowCenter(0));
  EXPECT_TRUE(Shown.empty());
  EXPECT_EQ(W->Results()->Count(), 3);
  EXPECT_TRUE(Errors.empty());
}

TEST_F(ItemPropWindowTest, MoveToTrashPutsTheOneFileInTheTrashAndItsRowGoes) {
  // The real command runs here. The row must go because the file has left its folder, while icCopy
  // below leaves the file and so must leave the row.
  Choice = icTrash + 1;
  Press(Qt::RightButton, RowCenter(2));  // "c*.txt"
  ASSERT_EQ(Shown.size(), 1u);
  EXPECT_TRUE(Errors.empty()) << (Errors.empty() ? "" : Errors[0]);
  // The test program runs on the fixture desktop (test_main.cpp): its trash is the data home's.
  const std::string Trash = testing::FixtureDesktop().DataHome + "/Trash/";
  EXPECT_EQ(testing::ReadFile(Trash + "files/c*.txt"), "C");
  EXPECT_TRUE(fs::exists(Trash + "info/c*.txt.trashinfo"));
  EXPECT_FALSE(fs::exists(Dir / "c*.txt"));
  EXPECT_TRUE(fs::exists(Dir / "a.txt"));
  EXPECT_TRUE(fs::exists(Dir / "b.txt"));
  EXPECT_EQ(Captions(), (std::vector<std::string>{"a.txt", "b.txt"}));

  // An entry that leaves the file where it is keeps the row.
  Choice = icCopy + 1;
  Press(Qt::RightButton, RowCenter(0));
  EXPECT_EQ(Captions(), (std::vector<std::string>{"a.txt", "b.txt"}));
}

TEST_F(ItemPropWindowTest, RenameRenamesTheFileInPlaceAndTheRowShowsTheNewName) {
  // The editor opens on the name with its stem selected.
  QLineEdit* Editor = OpenRename(0);
  ASSERT_NE(Editor, nullptr);
  EXPECT_EQ(Editor->text(), QStringLiteral("a.txt"));
  // With only the stem selected, typing replaces "a" and keeps ".txt".
  EXPECT_EQ(Editor->selectedText(), QStringLiteral("a"));
  // Ends this first edit without a rename, because RenameInPlace opens an editor of its own.
  QTest::keyClick(Editor, Qt::Key_Escape);
  QTest::qWait(20);

  RenameInPlace(0, QStringLiteral("new name.txt"), Qt::Key_Return,
                [&] { return fs::exists(Dir / "new name.txt") || !Errors.empty(); });
  EXPECT_TRUE(Errors.empty()) << (Errors.empty() ? "" : Errors[0]);
  EXPECT_FALSE(fs::exists(Dir / "a.txt"));
  EXPECT_EQ(testing::ReadFile(Dir / "new name.txt"), "A");
  // The renamed row keeps its place: by name "new name.txt" would come last, but it stays at row
  // 0. The row numbers used further on depend on this.
  EXPECT_EQ(Captions(), (std::vector<std::string>{"new name.txt", "b.txt", "c*.txt"}));
  EXPECT_EQ(W->Results()->Path(0), Dir / "new name.txt");

  // Escape leaves everything as it was; so does the name unchanged.
  RenameInPlace(1, QStringLiteral("other.txt"), Qt::Key_Escape);
  RenameInPlace(1, QStringLiteral("b.txt"));
  EXPECT_TRUE(Errors.empty());
  EXPECT_EQ(Captions(), (std::vector<std::string>{"new name.txt", "b.txt", "c*.txt"}));
  EXPECT_EQ(testing::ReadFile(Dir / "b.txt"), "B");
}

TEST_F(ItemPropWindowTest, ARenameThatIsRefusedSaysWhyAndChangesNothing) {
  struct TCase {
    QString Name;
    std::string Message;
  };
  // All cases act on row 1. None of them changes it, so each starts from "b.txt" again.
  const TCase Cases[] = {
      {QString(), "A file name cannot be empty."},
      {QStringLiteral(".."), "\"..\" cannot be used as a file name."},
      {QStringLiteral("sub/x.txt"), "A file name cannot contain \"/\": \"sub/x.txt\"."},
      {QStringLiteral("c*.txt"), "Cannot rename \"b.txt\" to \"c*.txt\": File exists."},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Message);
    Errors.clear();
    // Waits for the message itself, since a refused rename leaves nothing else to see.
    RenameInPlace(1, C.Name, Qt::Key_Return, [&] { return !Errors.empty(); });
    EXPECT_EQ(Errors, (std::vector<std::string>{C.Message}));
    EXPECT_EQ(Captions(), (std::vector<std::string>{"a.txt", "b.txt", "c*.txt"}));
    EXPECT_EQ(testing::ReadFile(Dir / "b.txt"), "B");
    EXPECT_EQ(testing::ReadFile(Dir / "c*.txt"), "C");
  }
}

// The Enter that ends a rename only renames: the file is not opened, by its old name or its
// new one. A click elsewhere does the same; Enter on the list afterwards opens the new path.
TEST_F(ItemPropWindowTest, TheEnterThatEndsARenameOpensNothing) {
  std::vector<std::string> Opened;
  // Records instead of opening, so an Enter that reaches the list as well as the editor would
  // leave a path here.
  ShellRequestHooks().Open = [&](QWidget*, const std::string& Path) {
    Opened.push_back(Path);
    return true;
  };
  RenameInPlace(1, QStringLiteral("d.txt"), Qt::Key_Return,
                [&] { return fs::exists(Dir / "d.txt") || !Errors.empty(); });
  EXPECT_TRUE(fs::exists(Dir / "d.txt"));
  // The keypad's Enter is a key of its own and is tested apart from Return. Row 1 is now "d.txt".
  RenameInPlace(1, QStringLiteral("e.txt"), Qt::Key_Enter,
                [&] { return fs::exists(Dir / "e.txt") || !Errors.empty(); });
  EXPECT_TRUE(fs::exists(Dir / "e.txt"));
  EXPECT_TRUE(Opened.empty()) << Opened[0];

  QLineEdit* Editor = OpenRename(1);
  ASSERT_NE(Editor, nullptr);
  Editor->setText(QStringLiteral("f.txt"));
  // Losing the focus ends the edit as Enter does, and the typed name is taken.
  W->cboFilemask->setFocus();  // a click elsewhere
  for (QDeadlineTimer Deadline(10000); !fs::exists(Dir / "f.txt") && !Deadline.hasExpired();)
    QTest::qWait(5);
  EXPECT_TRUE(fs::exists(Dir / "f.txt"));
  EXPECT_TRUE(Opened.empty());

  W->lvwResults->setFocus();
  W->lvwResults->setCurrentIndex(W->Results()->index(1, 0));
  // Shows that the hook does record an Enter on the list, which gives the empty lists above their
  // meaning, and that the row now opens by its newest name.
  QTest::keyClick(W->lvwResults, Qt::Key_Return);
  EXPECT_EQ(Opened, (std::vector<std::string>{Dir / "f.txt"}));
  EXPECT_TRUE(Errors.empty()) << (Errors.empty() ? "" : Errors[0]);
}

// The preview of a renamed file shows, and reads, the file by its new name.
TEST_F(ItemPropWindowTest, ThePreviewFollowsARename) {
  W->actViewPreview->trigger();
  W->lvwResults->setCurrentIndex(W->Results()->index(1, 0));
  // Waits until the preview has finished loading and shows the given path. The shown request is
  // checked for being there before its path is read.
  auto Previewing = [&](const std::string& Path) {
    for (QDeadlineTimer Deadline(10000); !Deadline.hasExpired(); QTest::qWait(5)) {
      if (!W->pnlPreview->Busy() && W->pnlPreview->ShownRequest() &&
          W->pnlPreview->ShownRequest()->Path == Path)
        return true;
    }
    return false;
  };
  // The old file must be on show before the rename; otherwise the new path could come from a first
  // load and not from following the change.
  ASSERT_TRUE(Previewing(Dir / "b.txt"));
  RenameInPlace(1, QStringLiteral("d.txt"), Qt::Key_Return,
                [&] { return fs::exists(Dir / "d.txt") || !Errors.empty(); });
  ASSERT_TRUE(Previewing(Dir / "d.txt"));
  const auto* Header = W->pnlPreview->findChild<QLabel*>(QStringLiteral("lblPreviewFile"));
  ASSERT_NE(Header, nullptr);
  EXPECT_EQ(Header->text().toStdString(), Dir / "d.txt");
  EXPECT_TRUE(Errors.empty()) << (Errors.empty() ? "" : Errors[0]);
}

}  // namespace
}  // namespace mirsek
