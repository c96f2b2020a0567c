// The folder menu handler: two entries on exactly one selected folder that start the program
// mirsek, found beside this library, on that folder; the second asks for words first and has
// the program search at once.
//
// The program is started with its argument vector built directly ("--", the folder, and for
// the second entry with words "--run" first and the words after the folder), never through a
// shell, in the folder's parent as its working folder; the current folder of the host process
// is never changed. The program takes what follows "--" byte for byte, so any folder and any
// words pass; before the start the vector still goes through the program's own parser, and
// what would not come back whole (a NUL in the words) starts nothing and is named in the
// error box.
//
// Every method answers through its HRESULT; no exception leaves one.
#pragma once

#include <climits>
#include <string>

#include "platform/ComObj.h"
#include "platform/ShellTypes.h"

namespace mirsek {

constexpr CLSID CLSID_ContextMenu = GuidLiteral("{5A3C7E94-2B6D-4F18-9C05-D7E2A61B38F4}");
constexpr const char* ContextMenuDescription = "Mirsek Search Shell extensions";
// The handler's key under Folder\shellex\ContextMenuHandlers.
constexpr const char* ContextMenuHandlerName = "ContMenu";
// The program, in the library's folder.
constexpr const char* ProgramFileName = "mirsek";

class TContextMenu : public TComObjectImpl<IContextMenu, IShellExtInit> {
 public:
  // IContextMenu
  HRESULT QueryContextMenu(HMENU Menu, UINT Index, UINT First, UINT Last, UINT Flags) override;
  HRESULT InvokeCommand(CMINVOKECOMMANDINFO* Info) override;
  HRESULT GetCommandString(UINT_PTR Offset, UINT Type, UINT* Reserved, char* Name,
                           UINT Size) override;
  // IShellExtInit: only the data object is used; a path of PATH_MAX bytes or more is refused.
  HRESULT Initialize(LPCITEMIDLIST Folder, IDataObject* Data, HKEY ProgId) override;

 private:
  HRESULT Invoke(const CMINVOKECOMMANDINFO& Info);

  // The one selected item, NUL-terminated; empty until Initialize succeeds.
  char FFolderPath[PATH_MAX] = {};
};

class TContextMenuFactory : public TComObjectFactory {
 public:
  explicit TContextMenuFactory(TComServer& Server);
  // Besides the factory's own entries: the handler under Folder\shellex\ContextMenuHandlers
  // and the approval entry under HKEY_LOCAL_MACHINE (kept when unregistering). Unregistering
  // leaves a parent key that still holds other handlers; a removal that fails other than with
  // "not found" raises, and the removals after it are not made.
  void UpdateRegistry(bool Register) override;
};

// The library's folder, its real path (links resolved) with a trailing "/", as it was when
// the library was loaded.
std::string GetModuleFolder();

// Asks for the words in the modal words dialog with the history of the settings in Folder.
// Answers the modal result: 1 OK (Words := the box's text, possibly empty), 2 otherwise.
// Needs a QApplication and its thread: without them nothing is shown and the answer is 2.
int AskForWords(const std::string& Folder, std::string& Words);

}  // namespace mirsek
