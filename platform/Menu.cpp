// The menu model and the hand-over to the presenter.
#include "platform/Menu.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <unordered_map>

#include "platform/ComShared.h"
#include "platform/WinError.h"
#include "platform/Window.h"

namespace mirsek {

namespace {

// Answers the menu calls from a process-wide table that maps each handle to a list of items. A
// call takes the table's lock, turns handle and position or identifier into a TItemRef, then reads
// or edits that item in place. Submenus are stored as handles, so walking or destroying a tree
// looks each one up in the table again. Functions that make an item the default finish with
// SetDefault, which keeps at most one per menu. Messages to the owner and the presenter itself run
// after the lock is released, because both may call back into these functions.
constexpr UINT TypeBits =
    MF_SEPARATOR | MF_OWNERDRAW | MF_BITMAP | MF_MENUBREAK | MF_MENUBARBREAK | MFT_RADIOCHECK;
constexpr UINT StateBits = MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_HILITE | MF_DEFAULT;
// Serves three ways: the answer for a missing item, the request to clear the default item, and
// AppendMenuA's position, which lies past the end of a list.
constexpr UINT NoItem = 0xFFFFFFFF;

using shared::TMenu;
using shared::TMenuTable;
using TItem = shared::TMenuItem;

TMenuTable& Table() { return shared::SharedTables().Menus; }
// A std::mutex must not be locked twice by one thread, so a function that holds it calls only the
// helpers that expect it held, never another public menu function, NewMenu or Remove.
std::mutex& MenuMutex() { return shared::SharedTables().MenuMutex; }

UINT_PTR Key(HMENU Menu) { return reinterpret_cast<UINT_PTR>(Menu); }

// The caller holds the lock in all of these.
TMenu* FindMenu(TMenuTable& T, HMENU Menu) {
  const auto It = T.Menus.find(Key(Menu));
  if (It == T.Menus.end()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  return &It->second;
}

// Names an item by its menu and index. Inserting into or erasing from that menu's list can make
// Index name another item, so a reference is used up before the list changes. Test it for truth
// before using the arrow: an empty one has a null Menu.
struct TItemRef {
  TMenu* Menu = nullptr;
  std::size_t Index = 0;
  TItem* operator->() const { return &Menu->Items[Index]; }
  explicit operator bool() const { return Menu != nullptr; }
};

// Searches the menu's own items before any submenu, so an own item with identifier 5 wins over one
// in a submenu that stands earlier in the list. Items that open a submenu never match by
// identifier. Nothing found gives an empty reference and leaves the last error alone, since the
// insert functions treat a miss as a request to append.
TItemRef FindById(TMenuTable& T, TMenu& Menu, UINT Id, int Depth) {
  for (std::size_t I = 0; I < Menu.Items.size(); ++I) {
    const TItem& Item = Menu.Items[I];
    if (Item.SubMenu == nullptr && Item.Id == Id) return {&Menu, I};
  }
  if (Depth > 64) return {};  // a menu that holds itself
  for (TItem& Item : Menu.Items)
    if (Item.SubMenu != nullptr) {
      const auto It = T.Menus.find(Key(Item.SubMenu));
      // The item may still hold the handle of a submenu that was destroyed directly through
      // DestroyMenu.
      if (It == T.Menus.end()) continue;
      if (TItemRef R = FindById(T, It->second, Id, Depth + 1)) return R;
    }
  return {};
}

// Sets the last error on failure: FindMenu reports a dead handle, and a live menu without the item
// gives ERROR_INVALID_PARAMETER.
TItemRef FindItem(TMenuTable& T, HMENU Handle, UINT Item, bool ByPosition) {
  TMenu* Menu = FindMenu(T, Handle);
  if (Menu == nullptr) return {};
  if (ByPosition) {
    if (Item < Menu->Items.size()) return {Menu, Item};
  } else if (TItemRef R = FindById(T, *Menu, Item, 0)) {
    return R;
  }
  SetLastError(ERROR_INVALID_PARAMETER);
  return {};
}

// Handle and every menu below it, depth first.
void CollectMenus(TMenuTable& T, HMENU Handle, std::vector<UINT_PTR>& Out) {
  // Handles already listed are skipped, which ends the recursion when menus hold each other and
  // keeps a submenu held twice from being listed twice.
  if (std::find(Out.begin(), Out.end(), Key(Handle)) != Out.end()) return;
  const auto It = T.Menus.find(Key(Handle));
  if (It == T.Menus.end()) return;
  Out.push_back(Key(Handle));
  for (const TItem& Item : It->second.Items)
    if (Item.SubMenu != nullptr) CollectMenus(T, Item.SubMenu, Out);
}

// Collects the handles before erasing anything, because erasing a menu also drops the item list
// that the walk reads. A dead handle collects nothing and sets no error.
void DestroyTree(TMenuTable& T, HMENU Handle) {
  std::vector<UINT_PTR> All;
  CollectMenus(T, Handle, All);
  for (UINT_PTR K : All) T.Menus.erase(K);
}

// The item described by InsertMenuA's arguments; false for a popup without a live menu.
bool MakeItem(TMenuTable& T, UINT Flags, UINT_PTR IdOrSubMenu, LPCSTR Text, TItem& Item) {
  // The one flag word is split by mask, dropping MF_POPUP and the position flag. For example
  // 0x0C01 (by position, separator, grayed) gives type 0x0800 and state 0x0001.
  Item.Type = Flags & TypeBits;
  Item.State = Flags & StateBits;
  if ((Flags & MF_POPUP) != 0) {
    Item.SubMenu = reinterpret_cast<HMENU>(IdOrSubMenu);
    if (FindMenu(T, Item.SubMenu) == nullptr) return false;
    // The identifier of a popup item is the low 32 bits of its submenu's handle; GetMenuItemInfoA
    // reports it, but FindById never matches it.
    Item.Id = static_cast<UINT>(IdOrSubMenu);
  } else {
    Item.Id = static_cast<UINT>(IdOrSubMenu);
  }
  // Owner-drawn and bitmap items carry a value, not a text.
  if ((Item.Type & (MF_OWNERDRAW | MF_BITMAP)) != 0)
    Item.Data = reinterpret_cast<ULONG_PTR>(Text);
  else if ((Item.Type & MF_SEPARATOR) == 0 && Text != nullptr)
    Item.Text = Text;
  return true;
}

// Marks the item at Index and clears the mark on the others. An Index equal to the item count
// matches nothing and so leaves the menu without a default.
void SetDefault(TMenu& Menu, std::size_t Index) {
  for (std::size_t I = 0; I < Menu.Items.size(); ++I)
    if (I == Index)
      Menu.Items[I].State |= MF_DEFAULT;
    else
      Menu.Items[I].State &= ~MF_DEFAULT;
}

HMENU NewMenu() {
  TMenuTable& T = Table();
  std::lock_guard<std::mutex> Lock(MenuMutex());
  const auto Handle = reinterpret_cast<HMENU>(T.NextHandle);
  // The counter only moves forward, which is why a destroyed handle can never come to name a newer
  // menu.
  T.NextHandle += 4;
  T.Menus.emplace(Key(Handle), TMenu());
  return Handle;
}

// The high byte of a submenu item's word is its item count, so only the low byte of its flags
// survives: a grayed item with a submenu of 3 gives 0x0001 + 0x0010 + 0x0300 = 0x0311. The count
// stops at 255 to stay within that byte, and a destroyed submenu counts as 0.
UINT StateWord(TMenuTable& T, const TItem& Item) {
  UINT Word = Item.Type | Item.State;
  if (Item.SubMenu != nullptr) {
    const TMenu* Sub = FindMenu(T, Item.SubMenu);
    const UINT Count = Sub != nullptr ? static_cast<UINT>(Sub->Items.size()) : 0;
    Word = (Word & 0xFF) | MF_POPUP | (std::min<UINT>(Count, 0xFF) << 8);
  }
  return Word;
}

}  // namespace

HMENU CreatePopupMenu() { return NewMenu(); }
HMENU CreateMenu() { return NewMenu(); }

BOOL DestroyMenu(HMENU Menu) {
  TMenuTable& T = Table();
  std::lock_guard<std::mutex> Lock(MenuMutex());
  if (FindMenu(T, Menu) == nullptr) return 0;
  DestroyTree(T, Menu);
  return 1;
}

BOOL IsMenu(HMENU Menu) {
  TMenuTable& T = Table();
  std::lock_guard<std::mutex> Lock(MenuMutex());
  // Asks the table directly instead of through FindMenu, so testing a dead handle does not change
  // the last error.
  return T.Menus.count(Key(Menu)) != 0 ? 1 : 0;
}

BOOL InsertMenuA(HMENU Menu, UINT Position, UINT Flags, UINT_PTR IdOrSubMenu, LPCSTR Text) {
  TMenuTable& T = Table();
  std::lock_guard<std::mutex> Lock(MenuMutex());
  TItem Item;
  if (!MakeItem(T, Flags, IdOrSubMenu, Text, Item)) return 0;
  if ((Flags & MF_BYPOSITION) != 0) {
    TMenu* M = FindMenu(T, Menu);
    if (M == nullptr) return 0;
    const std::size_t At = std::min<std::size_t>(Position, M->Items.size());
    const bool Default = (Item.State & MF_DEFAULT) != 0;
    M->Items.insert(M->Items.begin() + static_cast<std::ptrdiff_t>(At), std::move(Item));
    // Only after the insertion does At name the new item, so the default is moved last.
    if (Default) SetDefault(*M, At);
    return 1;
  }
  // By command: before the item of that identifier, wherever it is; appended without one.
  TMenu* M = FindMenu(T, Menu);
  if (M == nullptr) return 0;
  TItemRef Before = FindById(T, *M, Position, 0);
  // The item found may sit in a submenu; the new item, its index and its default mark then all
  // belong to that submenu, not to the menu passed in.
  TMenu& Into = Before ? *Before.Menu : *M;
  const std::size_t At = Before ? Before.Index : Into.Items.size();
  const bool Default = (Item.State & MF_DEFAULT) != 0;
  Into.Items.insert(Into.Items.begin() + static_cast<std::ptrdiff_t>(At), std::move(Item));
  if (Default) SetDefault(Into, At);
  return 1;
}

BOOL AppendMenuA(HMENU Menu, UINT Flags, UINT_PTR IdOrSubMenu, LPCSTR Text) {
  // By position, NoItem is cut down to the item count and so appends. By command it would be
  // looked up as an identifier.
  return InsertMenuA(Menu, NoItem, (Flags & ~MF_BYPOSITION) | MF_BYPOSITION, IdOrSubMenu, Text);
}

// Puts a freshly built item in place of the old one, so whatever the arguments do not carry, such
// as earlier item data, is not kept.
BOOL ModifyMenuA(HMENU Menu, UINT Position, UINT Flags, UINT_PTR IdOrSubMenu, LPCSTR Text) {
  TMenuTable& T = Table();
  std::lock_guard<std::mutex> Lock(MenuMutex());
  TItemRef Ref = FindItem(T, Menu, Position, (Flags & MF_BYPOSITION) != 0);
  if (!Ref) return 0;
  TItem Item;
  // Built before the old submenu is destroyed, so a dead popup handle fails with the existing item
  // untouched.
  if (!MakeItem(T, Flags, IdOrSubMenu, Text, Item)) return 0;
  // The old submenu goes with the item it belonged to, unless it is kept.
  if (Ref->SubMenu != nullptr && Ref->SubMenu != Item.SubMenu) DestroyTree(T, Ref->SubMenu);
  *Ref.operator->() = std::move(Item);
  if ((Ref->State & MF_DEFAULT) != 0) SetDefault(*Ref.Menu, Ref.Index);
  return 1;
}

namespace {

// Copies just the fields that fMask names. The caller must already have checked that a non-null
// hSubMenu is alive, because nothing here can fail.
void ApplyInfo(TMenuTable& T, TItem& Item, const MENUITEMINFOA& Info) {
  if ((Info.fMask & MIIM_TYPE) != 0) {
    Item.Type = Info.fType & TypeBits;
    // MIIM_TYPE carries type and text together; for separators, owner-drawn items and bitmaps
    // dwTypeData is not read as text and the stored text stays.
    if ((Item.Type & (MFT_SEPARATOR | MFT_OWNERDRAW | MFT_BITMAP)) == 0)
      Item.Text = Info.dwTypeData != nullptr ? Info.dwTypeData : "";
  }
  if ((Info.fMask & MIIM_FTYPE) != 0) Item.Type = Info.fType & TypeBits;
  if ((Info.fMask & MIIM_STRING) != 0)
    Item.Text = Info.dwTypeData != nullptr ? Info.dwTypeData : "";
  if ((Info.fMask & MIIM_ID) != 0) Item.Id = Info.wID;
  if ((Info.fMask & MIIM_STATE) != 0) Item.State = Info.fState & StateBits;
  if ((Info.fMask & MIIM_DATA) != 0) Item.Data = Info.dwItemData;
  if ((Info.fMask & MIIM_SUBMENU) != 0) {
    // Setting the same submenu again must not destroy it. A null hSubMenu destroys the old one and
    // leaves a plain item.
    if (Item.SubMenu != nullptr && Item.SubMenu != Info.hSubMenu) DestroyTree(T, Item.SubMenu);
    Item.SubMenu = Info.hSubMenu;
  }
}

}  // namespace

BOOL InsertMenuItemA(HMENU Menu, UINT Position, BOOL ByPosition, const MENUITEMINFOA* Info) {
  if (Info == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  TMenuTable& T = Table();
  std::lock_guard<std::mutex> Lock(MenuMutex());
  TMenu* M = FindMenu(T, Menu);
  if (M == nullptr) return 0;
  if ((Info->fMask & MIIM_SUBMENU) != 0 && Info->hSubMenu != nullptr &&
      FindMenu(T, Info->hSubMenu) == nullptr)
    return 0;
  TItem Item;
  ApplyInfo(T, Item, *Info);
  TMenu* Into = M;
  // The end of the given menu is the fallback when no item has the identifier in Position.
  std::size_t At = M->Items.size();
  if (ByPosition != 0) {
    At = std::min<std::size_t>(Position, M->Items.size());
  } else if (TItemRef Before = FindById(T, *M, Position, 0)) {
    Into = Before.Menu;
    At = Before.Index;
  }
  const bool Default = (Item.State & MF_DEFAULT) != 0;
  Into->Items.insert(Into->Items.begin() + static_cast<std::ptrdiff_t>(At), std::move(Item));
  if (Default) SetDefault(*Into, At);
  return 1;
}

BOOL GetMenuItemInfoA(HMENU Menu, UINT Position, BOOL ByPosition, MENUITEMINFOA* Info) {
  if (Info == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  TMenuTable& T = Table();
  std::lock_guard<std::mutex> Lock(MenuMutex());
  TItemRef Ref = FindItem(T, Menu, Position, ByPosition != 0);
  if (!Ref) return 0;
  const TItem& Item = *Ref.operator->();
  if ((Info->fMask & (MIIM_TYPE | MIIM_FTYPE)) != 0) Info->fType = Item.Type;
  if ((Info->fMask & MIIM_ID) != 0) Info->wID = Item.Id;
  if ((Info->fMask & MIIM_STATE) != 0) Info->fState = Item.State;
  if ((Info->fMask & MIIM_SUBMENU) != 0) Info->hSubMenu = Item.SubMenu;
  if ((Info->fMask & MIIM_DATA) != 0) Info->dwItemData = Item.Data;
  if ((Info->fMask & (MIIM_STRING | MIIM_TYPE)) != 0) {
    // Without a buffer, cch becomes the full length without the terminator, so a caller needs one
    // byte more. With a buffer, cch is its size on entry and the copied length on return: "Open"
    // with cch 3 gives "Op" and cch 2.
    if (Info->dwTypeData == nullptr || Info->cch == 0) {
      Info->cch = static_cast<UINT>(Item.Text.size());
    } else {
      const std::size_t N = std::min<std::size_t>(Item.Text.size(), Info->cch - 1);
      std::memcpy(Info->dwTypeData, Item.Text.data(), N);
      Info->dwTypeData[N] = 0;
      Info->cch = static_cast<UINT>(N);
    }
  }
  return 1;
}

BOOL SetMenuItemInfoA(HMENU Menu, UINT Position, BOOL ByPosition, const MENUITEMINFOA* Info) {
  if (Info == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  TMenuTable& T = Table();
  std::lock_guard<std::mutex> Lock(MenuMutex());
  TItemRef Ref = FindItem(T, Menu, Position, ByPosition != 0);
  if (!Ref) return 0;
  // Checked before ApplyInfo so that a dead submenu handle fails the call without a half-changed
  // item.
  if ((Info->fMask & MIIM_SUBMENU) != 0 && Info->hSubMenu != nullptr &&
      FindMenu(T, Info->hSubMenu) == nullptr)
    return 0;
  ApplyInfo(T, *Ref.operator->(), *Info);
  // MIIM_STATE replaces the whole state, so it can bring the default mark in, and the former
  // default must then lose it.
  if ((Ref->State & MF_DEFAULT) != 0) SetDefault(*Ref.Menu, Ref.Index);
  return 1;
}

namespace {
BOOL Remove(HMENU Menu, UINT Position, UINT Flags, bool DestroySub) {
  TMenuTable& T = Table();
  std::lock_guard<std::mutex> Lock(MenuMutex());
  TItemRef Ref = FindItem(T, Menu, Position, (Flags & MF_BYPOSITION) != 0);
  if (!Ref) return 0;
  // Read before the erase, after which Ref no longer names this item.
  const HMENU Sub = Ref->SubMenu;
  Ref.Menu->Items.erase(Ref.Menu->Items.begin() + static_cast<std::ptrdiff_t>(Ref.Index));
  if (DestroySub && Sub != nullptr) DestroyTree(T, Sub);
  return 1;
}
}  // namespace

BOOL DeleteMenu(HMENU Menu, UINT Position, UINT Flags) {
  return Remove(Menu, Position, Flags, true);
}

BOOL RemoveMenu(HMENU Menu, UINT Position, UINT Flags) {
  return Remove(Menu, Position, Flags, false);
}

int GetMenuItemCount(HMENU Menu) {
  TMenuTable& T = Table();
  std::lock_guard<std::mutex> Lock(MenuMutex());
  const TMenu* M = FindMenu(T, Menu);
  return M == nullptr ? -1 : static_cast<int>(M->Items.size());
}

UINT GetMenuItemID(HMENU Menu, int Position) {
  TMenuTable& T = Table();
  std::lock_guard<std::mutex> Lock(MenuMutex());
  // A negative position is turned away before the cast to UINT and leaves the last error alone.
  if (Position < 0) return NoItem;
  TItemRef Ref = FindItem(T, Menu, static_cast<UINT>(Position), true);
  if (!Ref || Ref->SubMenu != nullptr) return NoItem;
  return Ref->Id;
}

HMENU GetSubMenu(HMENU Menu, int Position) {
  TMenuTable& T = Table();
  std::lock_guard<std::mutex> Lock(MenuMutex());
  if (Position < 0) return nullptr;
  TItemRef Ref = FindItem(T, Menu, static_cast<UINT>(Position), true);
  return Ref ? Ref->SubMenu : nullptr;
}

int GetMenuStringA(HMENU Menu, UINT Item, LPSTR Buffer, int Size, UINT Flags) {
  TMenuTable& T = Table();
  std::lock_guard<std::mutex> Lock(MenuMutex());
  TItemRef Ref = FindItem(T, Menu, Item, (Flags & MF_BYPOSITION) != 0);
  if (!Ref) return 0;
  const std::string& Text = Ref->Text;
  if (Buffer == nullptr || Size <= 0) return static_cast<int>(Text.size());
  // One byte is kept for the terminator, so a Size of 1 yields an empty string and the answer 0.
  const std::size_t N = std::min<std::size_t>(Text.size(), static_cast<std::size_t>(Size) - 1);
  std::memcpy(Buffer, Text.data(), N);
  Buffer[N] = 0;
  return static_cast<int>(N);
}

UINT GetMenuState(HMENU Menu, UINT Item, UINT Flags) {
  TMenuTable& T = Table();
  std::lock_guard<std::mutex> Lock(MenuMutex());
  TItemRef Ref = FindItem(T, Menu, Item, (Flags & MF_BYPOSITION) != 0);
  return Ref ? StateWord(T, *Ref.operator->()) : NoItem;
}

UINT EnableMenuItem(HMENU Menu, UINT Item, UINT Flags) {
  TMenuTable& T = Table();
  std::lock_guard<std::mutex> Lock(MenuMutex());
  TItemRef Ref = FindItem(T, Menu, Item, (Flags & MF_BYPOSITION) != 0);
  if (!Ref) return NoItem;
  const UINT Old = Ref->State & (MF_GRAYED | MF_DISABLED);
  // Both bits are replaced together. MF_ENABLED is 0, so passing it clears them; the old bits are
  // at most 3 and cannot be mistaken for NoItem.
  Ref->State = (Ref->State & ~(MF_GRAYED | MF_DISABLED)) | (Flags & (MF_GRAYED | MF_DISABLED));
  return Old;
}

DWORD CheckMenuItem(HMENU Menu, UINT Item, UINT Flags) {
  TMenuTable& T = Table();
  std::lock_guard<std::mutex> Lock(MenuMutex());
  TItemRef Ref = FindItem(T, Menu, Item, (Flags & MF_BYPOSITION) != 0);
  if (!Ref) return NoItem;
  const UINT Old = Ref->State & MF_CHECKED;
  Ref->State = (Ref->State & ~MF_CHECKED) | (Flags & MF_CHECKED);
  return Old;
}

BOOL SetMenuDefaultItem(HMENU Menu, UINT Item, UINT ByPosition) {
  TMenuTable& T = Table();
  std::lock_guard<std::mutex> Lock(MenuMutex());
  TMenu* M = FindMenu(T, Menu);
  if (M == nullptr) return 0;
  if (Item == NoItem) {
    // An index past the last item clears every default mark.
    SetDefault(*M, M->Items.size());
    return 1;
  }
  // The default item is one of this menu's own items, not of a submenu.
  for (std::size_t I = 0; I < M->Items.size(); ++I)
    if (ByPosition != 0 ? I == Item : (M->Items[I].SubMenu == nullptr && M->Items[I].Id == Item)) {
      SetDefault(*M, I);
      return 1;
    }
  SetLastError(ERROR_INVALID_PARAMETER);
  return 0;
}

UINT GetMenuDefaultItem(HMENU Menu, UINT ByPosition, UINT) {
  TMenuTable& T = Table();
  std::lock_guard<std::mutex> Lock(MenuMutex());
  const TMenu* M = FindMenu(T, Menu);
  if (M == nullptr) return NoItem;
  for (std::size_t I = 0; I < M->Items.size(); ++I)
    if ((M->Items[I].State & MF_DEFAULT) != 0)
      return ByPosition != 0 ? static_cast<UINT>(I) : M->Items[I].Id;
  return NoItem;
}

// Copies the items under the lock, so a presenter can draw them without holding it. Later changes
// to the menu do not show in the copy, and submenus come as handles that need a call of their own.
std::vector<TMenuItemView> GetMenuItems(HMENU Menu) {
  TMenuTable& T = Table();
  std::lock_guard<std::mutex> Lock(MenuMutex());
  std::vector<TMenuItemView> Out;
  const auto It = T.Menus.find(Key(Menu));
  if (It == T.Menus.end()) return Out;
  for (const TItem& Item : It->second.Items) {
    TMenuItemView V;
    V.Id = Item.Id;
    V.Text = Item.Text;
    V.Type = Item.Type;
    V.State = Item.State;
    V.SubMenu = Item.SubMenu;
    V.Data = Item.Data;
    Out.push_back(std::move(V));
  }
  return Out;
}

TMenuPresenter SetMenuPresenter(TMenuPresenter Presenter) {
  TMenuTable& T = Table();
  std::lock_guard<std::mutex> Lock(MenuMutex());
  // After the swap the parameter holds the former presenter, which is handed back.
  std::swap(T.Presenter, Presenter);
  return Presenter;
}

BOOL TrackPopupMenuEx(HMENU Menu, UINT Flags, int X, int Y, HWND Owner, const TPMPARAMS*) {
  TMenuPresenter Presenter;
  {
    TMenuTable& T = Table();
    std::lock_guard<std::mutex> Lock(MenuMutex());
    if (FindMenu(T, Menu) == nullptr) return 0;
    // A copy, so SetMenuPresenter can replace the installed one while this menu is still open.
    Presenter = T.Presenter;
  }
  if (!Presenter) return 0;
  // The presenter runs without the lock: handlers change menus while it is open.
  const UINT Chosen = Presenter(Menu, Flags, X, Y, Owner);
  // Since 0 means dismissed, an item with identifier 0 cannot be told apart from no choice.
  if ((Flags & TPM_RETURNCMD) != 0) return static_cast<BOOL>(Chosen);
  if (Chosen != 0 && (Flags & TPM_NONOTIFY) == 0)
    SendMessageA(Owner, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(Chosen), 0), 0);
  return Chosen != 0 ? 1 : 0;
}

BOOL TrackPopupMenu(HMENU Menu, UINT Flags, int X, int Y, int, HWND Owner, const RECT*) {
  return TrackPopupMenuEx(Menu, Flags, X, Y, Owner, nullptr);
}

void MenuNotifyInitPopup(HWND Owner, UINT Flags, HMENU SubMenu, UINT Position) {
  if ((Flags & TPM_NONOTIFY) != 0 || Owner == nullptr) return;
  SendMessageA(Owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(SubMenu),
               MAKELPARAM(static_cast<WORD>(Position), 0));
}

// Builds both message words under the lock and sends after releasing it, because the owner may
// call menu functions while handling the message. A position that no longer exists sends nothing.
void MenuNotifySelect(HWND Owner, UINT Flags, HMENU Menu, UINT Position) {
  if ((Flags & TPM_NONOTIFY) != 0 || Owner == nullptr) return;
  WORD Low = 0;
  WORD ItemFlags = 0;
  {
    TMenuTable& T = Table();
    std::lock_guard<std::mutex> Lock(MenuMutex());
    TItemRef Ref = FindItem(T, Menu, Position, true);
    if (!Ref) return;
    const bool Popup = Ref->SubMenu != nullptr;
    Low = static_cast<WORD>(Popup ? Position : Ref->Id);
    // A grayed plain item gives 0x0001 + 0x0080 = 0x0081; an enabled submenu item without other
    // flags gives 0x0090.
    ItemFlags =
        static_cast<WORD>(((Ref->Type | Ref->State) & 0xFFFF) | MF_HILITE | (Popup ? MF_POPUP : 0));
  }
  SendMessageA(Owner, WM_MENUSELECT, MAKEWPARAM(Low, ItemFlags), reinterpret_cast<LPARAM>(Menu));
}

void MenuNotifyClosed(HWND Owner, UINT Flags) {
  if ((Flags & TPM_NONOTIFY) != 0 || Owner == nullptr) return;
  // The flags 0xFFFF cannot come from a hovered item, whose type, state, hilite and popup bits
  // together reach at most 0x1BFF.
  SendMessageA(Owner, WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
}

}  // namespace mirsek
