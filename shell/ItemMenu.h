// The item menu: the context menu a Linux file manager shows for one or several files or
// folders, as an IContextMenu3 object that its caller fills into a popup menu, shows and
// invokes as Explorer's own menu object is.
//
// Entries, top to bottom, separators between the groups:
//   Open (the default item)                        offset 0, each item with its default application
//   Open With > applications for the type, then    offsets from ItemMenuFixedBlock; the list is
//               "Other Application..." (offset 1)  made when the submenu opens (WM_INITMENUPOPUP
//                                                  through HandleMenuMsg2); for several items,
//                                                  the applications of every item's type, and no
//                                                  "Other Application..."
//   the installed file-manager actions that apply  numbered after the applications
//   the registered context-menu handlers           each in its own range after the actions
//   Cut 24, Copy 25, Copy Location 26
//   Move to Trash 17
//   Rename... 18                                   only with CMF_CANRENAME and one item
//   Open Containing Folder 27
//   Properties 19                                  of the first item
// The fixed offsets never move; an entry left out leaves its offset unused.
//
// Handlers are the classes named under HKEY_CLASSES_ROOT\*\shellex\ContextMenuHandlers for
// every item, and Folder\... and Directory\... when every item is a folder (a sub-key's
// default value is the class identifier, else its name is; each class once). Each is created
// with CoCreateInstance, initialised with the parent folder's ID list and a drop list of the
// items, and asked for its entries with the first identifier of its range, into a menu of
// its own: they move into ours only when every identifier lies in that range. One that fails
// in any way (no library, no export, failure codes, an exception, identifiers out of its
// range) is left out and released; the rest of the menu stays. With CMF_DEFAULTONLY the menu
// holds Open alone.
//
// InvokeCommand takes an offset or a verb: one of ours, else a handler entry's (as its
// GetCommandString names it), else the text goes to each handler until one carries it out.
// Our entries carry out their request; one that fails shows its reason in the error box
// (ErrorBox.h) and answers E_FAIL. Rename does nothing and answers S_OK: renaming in place is
// the caller's part. A handler's offset is passed to it less its range's start.
//
// GetCommandString gives each entry's verb (GCS_VERBA) and one-line help text (GCS_HELPTEXTA),
// cut to fit Size bytes with its NUL; a Size of 0 writes nothing and answers E_INVALIDARG.
// Verbs: open, openwith, cut, copy, copylocation, delete (to the trash), rename,
// opencontaining, properties; "openwith:" and the desktop file ID for an application;
// "action:" and the action file's name (with "#n" when the file holds several) for an
// installed action. A handler's entries give what the handler answers.
//
// Open With lists the applications for the type, then those for the types it inherits from
// (a text editor for a C source), as Applications.h's AllApplicationsFor gives them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Com.h"

namespace mirsek {

// Our entries' command offsets.
enum TItemMenuCommand : std::uint8_t {
  icOpen = 0,
  icOtherApplication = 1,
  icTrash = 17,
  icRename = 18,
  icProperties = 19,
  icCut = 24,
  icCopy = 25,
  icCopyLocation = 26,
  icOpenContaining = 27,
};
// The first offset after the fixed entries.
constexpr UINT ItemMenuFixedBlock = 32;
// The offsets kept for the Open With submenu's applications, from ItemMenuFixedBlock.
constexpr UINT ItemMenuApplicationSlots = 256;

// The item menu of Paths (absolute paths, at least one), with the interface Riid (IContextMenu,
// IContextMenu2 or IContextMenu3) for the caller; E_INVALIDARG for no paths or a relative one.
HRESULT CreateItemMenu(const std::vector<std::string>& Paths, REFIID Riid, void** Object);

}  // namespace mirsek
