// Popup menus: a menu handle is a model of items (identifier, text, type and state flags,
// submenu) that context-menu handlers fill and a presenter shows.
//
// Positions count from 0; an insertion position past the end appends. MF_BYCOMMAND looks an
// identifier up in the menu and, depth first, in its submenus. A submenu belongs to the item
// that holds it: DestroyMenu destroys a menu with all its submenus, DeleteMenu destroys the
// removed item's submenu, RemoveMenu keeps it alive for the caller. A destroyed handle is dead
// for good (handles are never reused): IsMenu answers false and the calls fail with
// ERROR_INVALID_HANDLE. One table holds the menus of the whole process, those a library makes
// included (ComShared.h), under one lock; it may be used from any thread.
//
// TrackPopupMenuEx has no widgets here: it calls the presenter the shell layer installs
// (SetMenuPresenter). The presenter shows the menu at X, Y, sends the owner window
// WM_INITMENUPOPUP before a submenu opens (MenuNotifyInitPopup), WM_MENUSELECT when an item is
// hovered and when the menu closes (MenuNotifySelect, MenuNotifyClosed), and answers the
// chosen identifier or 0. TrackPopupMenuEx answers that identifier with TPM_RETURNCMD;
// without it, it sends WM_COMMAND with the identifier to the owner and answers whether one was
// chosen. Without a presenter nothing is shown and the answer is 0.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/ComTypes.h"

namespace mirsek {

// Item types (fType) and states (fState) share the flag word of InsertMenuA.
constexpr UINT MF_STRING = 0x0000;
constexpr UINT MF_ENABLED = 0x0000;
constexpr UINT MF_UNCHECKED = 0x0000;
constexpr UINT MF_BYCOMMAND = 0x0000;
constexpr UINT MF_GRAYED = 0x0001;
constexpr UINT MF_DISABLED = 0x0002;
constexpr UINT MF_BITMAP = 0x0004;
constexpr UINT MF_CHECKED = 0x0008;
constexpr UINT MF_POPUP = 0x0010;
constexpr UINT MF_MENUBARBREAK = 0x0020;
constexpr UINT MF_MENUBREAK = 0x0040;
constexpr UINT MF_HILITE = 0x0080;
constexpr UINT MF_OWNERDRAW = 0x0100;
constexpr UINT MF_BYPOSITION = 0x0400;
constexpr UINT MF_SEPARATOR = 0x0800;
constexpr UINT MF_DEFAULT = 0x1000;
constexpr UINT MF_MOUSESELECT = 0x8000;

constexpr UINT MFT_STRING = MF_STRING;
constexpr UINT MFT_BITMAP = MF_BITMAP;
constexpr UINT MFT_OWNERDRAW = MF_OWNERDRAW;
constexpr UINT MFT_SEPARATOR = MF_SEPARATOR;
constexpr UINT MFT_RADIOCHECK = 0x0200;
constexpr UINT MFS_ENABLED = MF_ENABLED;
constexpr UINT MFS_GRAYED = 0x0003;
constexpr UINT MFS_DISABLED = MFS_GRAYED;
constexpr UINT MFS_CHECKED = MF_CHECKED;
constexpr UINT MFS_HILITE = MF_HILITE;
constexpr UINT MFS_DEFAULT = MF_DEFAULT;

constexpr UINT MIIM_STATE = 0x0001;
constexpr UINT MIIM_ID = 0x0002;
constexpr UINT MIIM_SUBMENU = 0x0004;
constexpr UINT MIIM_CHECKMARKS = 0x0008;
constexpr UINT MIIM_TYPE = 0x0010;
constexpr UINT MIIM_DATA = 0x0020;
constexpr UINT MIIM_STRING = 0x0040;
constexpr UINT MIIM_BITMAP = 0x0080;
constexpr UINT MIIM_FTYPE = 0x0100;

constexpr UINT TPM_LEFTBUTTON = 0x0000;
constexpr UINT TPM_RIGHTBUTTON = 0x0002;
constexpr UINT TPM_LEFTALIGN = 0x0000;
constexpr UINT TPM_CENTERALIGN = 0x0004;
constexpr UINT TPM_RIGHTALIGN = 0x0008;
constexpr UINT TPM_TOPALIGN = 0x0000;
constexpr UINT TPM_NONOTIFY = 0x0080;
constexpr UINT TPM_RETURNCMD = 0x0100;

struct MENUITEMINFOA {
  UINT cbSize = sizeof(MENUITEMINFOA);
  UINT fMask = 0;
  UINT fType = 0;
  UINT fState = 0;
  UINT wID = 0;
  HMENU hSubMenu = nullptr;
  HBITMAP hbmpChecked = nullptr;
  HBITMAP hbmpUnchecked = nullptr;
  ULONG_PTR dwItemData = 0;
  LPSTR dwTypeData = nullptr;  // the text; Get copies into it (cch bytes) and sets cch
  UINT cch = 0;
  HBITMAP hbmpItem = nullptr;
};

struct TPMPARAMS {
  UINT cbSize = sizeof(TPMPARAMS);
  RECT rcExclude;
};

HMENU CreatePopupMenu();
HMENU CreateMenu();
// Destroys the menu and its submenus.
BOOL DestroyMenu(HMENU Menu);
BOOL IsMenu(HMENU Menu);

// Flags: MF_BYPOSITION or MF_BYCOMMAND for Position, a type (MF_STRING, MF_SEPARATOR,
// MF_OWNERDRAW, MF_BITMAP) and state bits; with MF_POPUP, IdOrSubMenu is the submenu's handle,
// which the new item then owns. Text may be null (an empty text).
BOOL InsertMenuA(HMENU Menu, UINT Position, UINT Flags, UINT_PTR IdOrSubMenu, LPCSTR Text);
BOOL AppendMenuA(HMENU Menu, UINT Flags, UINT_PTR IdOrSubMenu, LPCSTR Text);
// Changes an item's type, state, identifier or submenu and text in place.
BOOL ModifyMenuA(HMENU Menu, UINT Position, UINT Flags, UINT_PTR IdOrSubMenu, LPCSTR Text);
BOOL InsertMenuItemA(HMENU Menu, UINT Item, BOOL ByPosition, const MENUITEMINFOA* Info);
BOOL GetMenuItemInfoA(HMENU Menu, UINT Item, BOOL ByPosition, MENUITEMINFOA* Info);
BOOL SetMenuItemInfoA(HMENU Menu, UINT Item, BOOL ByPosition, const MENUITEMINFOA* Info);
// Removes the item and destroys its submenu.
BOOL DeleteMenu(HMENU Menu, UINT Position, UINT Flags);
// Removes the item; its submenu stays alive and is the caller's.
BOOL RemoveMenu(HMENU Menu, UINT Position, UINT Flags);

// -1 for a dead handle.
int GetMenuItemCount(HMENU Menu);
// The identifier at Position; 0xFFFFFFFF for a submenu item or no item.
UINT GetMenuItemID(HMENU Menu, int Position);
HMENU GetSubMenu(HMENU Menu, int Position);
// The text's length; with Buffer, the text copied (cut to Size - 1 bytes, NUL-terminated).
int GetMenuStringA(HMENU Menu, UINT Item, LPSTR Buffer, int Size, UINT Flags);
// Type and state flags; for a submenu item also MF_POPUP and the submenu's item count in the
// high byte. 0xFFFFFFFF when there is no such item.
UINT GetMenuState(HMENU Menu, UINT Item, UINT Flags);
// The previous state (MF_ENABLED/MF_GRAYED/MF_DISABLED bits), 0xFFFFFFFF without the item.
UINT EnableMenuItem(HMENU Menu, UINT Item, UINT Flags);
// The previous check state (MF_CHECKED or 0), 0xFFFFFFFF without the item.
DWORD CheckMenuItem(HMENU Menu, UINT Item, UINT Flags);
// One default item per menu; Item 0xFFFFFFFF clears it.
BOOL SetMenuDefaultItem(HMENU Menu, UINT Item, UINT ByPosition);
// The default item's identifier (or position with ByPosition); 0xFFFFFFFF when none.
UINT GetMenuDefaultItem(HMENU Menu, UINT ByPosition, UINT Flags);

// A copy of one item, for presenters and tests.
struct TMenuItemView {
  UINT Id = 0;
  std::string Text;
  UINT Type = MFT_STRING;  // MFT_* bits
  UINT State = 0;          // MFS_* bits, MFS_DEFAULT for the default item
  HMENU SubMenu = nullptr;
  ULONG_PTR Data = 0;
  bool IsSeparator() const { return (Type & MFT_SEPARATOR) != 0; }
  bool IsEnabled() const { return (State & MFS_GRAYED) == 0; }
  bool IsChecked() const { return (State & MFS_CHECKED) != 0; }
  bool IsDefault() const { return (State & MFS_DEFAULT) != 0; }
};
// The items in order; empty for a dead handle.
std::vector<TMenuItemView> GetMenuItems(HMENU Menu);

// Shows Menu and answers the chosen identifier, or 0 when dismissed.
using TMenuPresenter = std::function<UINT(HMENU Menu, UINT Flags, int X, int Y, HWND Owner)>;
// Installs the presenter (an empty one removes it); answers the one installed before.
TMenuPresenter SetMenuPresenter(TMenuPresenter Presenter);

BOOL TrackPopupMenuEx(HMENU Menu, UINT Flags, int X, int Y, HWND Owner, const TPMPARAMS* Params);
BOOL TrackPopupMenu(HMENU Menu, UINT Flags, int X, int Y, int Reserved, HWND Owner,
                    const RECT* Rect);

// The presenter's messages to the owner (none with TPM_NONOTIFY in Flags).
// WM_INITMENUPOPUP before SubMenu opens: wParam the submenu, lParam its position in Parent.
void MenuNotifyInitPopup(HWND Owner, UINT Flags, HMENU SubMenu, UINT Position);
// WM_MENUSELECT on hovering the item at Position of Menu: wParam MAKEWPARAM(identifier, or
// position for a submenu item, with the item's flags plus MF_POPUP/MF_HILITE), lParam Menu.
void MenuNotifySelect(HWND Owner, UINT Flags, HMENU Menu, UINT Position);
// WM_MENUSELECT when the menu closes: wParam MAKEWPARAM(0, 0xFFFF), lParam 0.
void MenuNotifyClosed(HWND Owner, UINT Flags);

}  // namespace mirsek
