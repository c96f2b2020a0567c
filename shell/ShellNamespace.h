// The shell namespace: the desktop folder and the file-system folders below it, as the item
// menu's caller walks them (SHGetDesktopFolder, ParseDisplayName, BindToObject, EnumObjects,
// GetUIObjectOf).
//
// Item ID lists hold names, one item per path component, each the component's bytes as the
// file system has them (no terminator, no other data). Relative to the desktop, the first
// item is "/" (the file-system root), so "/home/a b" is the list "/", "home", "a b" and the
// root itself is the list "/"; the desktop is the empty list. Relative to a file-system
// folder, the list is the components below it: a child is one item.
//
// The desktop: ParseDisplayName takes absolute paths only; EnumObjects(SHCONTF_FOLDERS) gives
// the file-system root first (and only); BindToObject gives the file-system folder of a list.
// A file-system folder: ParseDisplayName takes one name in it and refuses "", ".", ".." and
// names holding "/" (E_INVALIDARG), and a name with no entry (links are not followed for
// this test) with HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND); the root folder also takes
// absolute paths. An absolute path may hold repeated "/" and a final "/"; its "." and ".."
// components are resolved against the file system (links followed, as the kernel does),
// every other component is taken literally, "*" and "?" included.
//
// GetUIObjectOf: IID_IContextMenu (and 2, 3) gives the item menu (ItemMenu.h) of the items,
// one or several; IID_IDataObject a drop list of their paths. Items that no longer exist
// answer HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND) and nothing is made.
//
// Every method answers through its HRESULT and never throws; out pointers are null on failure.
#pragma once

#include <string>

#include "platform/Com.h"

namespace mirsek {

// The desktop folder, with a reference for the caller.
HRESULT SHGetDesktopFolder(IShellFolder** Folder);

// The desktop-relative list of an absolute path (parsed as the desktop does), freed by the
// caller with ILFree; Attributes as in ParseDisplayName (may be null).
HRESULT SHParseDisplayName(const char* Path, IBindCtx* Bind, LPITEMIDLIST* List, SFGAOF Wanted,
                           SFGAOF* Attributes);
// The absolute path of a desktop-relative list ("/" for the root); "" for the desktop itself
// or a list that does not start at the root.
std::string PathFromIDList(LPCITEMIDLIST List);
// The same into Buffer of MAX_PATH bytes; false when there is no path or it does not fit.
BOOL SHGetPathFromIDListA(LPCITEMIDLIST List, char* Buffer);

// The attributes of the entry at Path (links not followed, except that SFGAO_FOLDER is set for
// a link to a folder): SFGAO_FILESYSTEM, SFGAO_CANCOPY, SFGAO_CANMOVE, SFGAO_CANRENAME,
// SFGAO_CANDELETE, SFGAO_HASPROPSHEET; SFGAO_FOLDER, SFGAO_FILESYSANCESTOR and
// SFGAO_HASSUBFOLDER for a folder; SFGAO_LINK, SFGAO_HIDDEN (a name starting with "."),
// SFGAO_READONLY (no write right for the user). 0 when there is no entry.
SFGAOF PathAttributes(const std::string& Path);

}  // namespace mirsek
