// The file-manager bridge: what mirsek-shell does for file managers, which can't load an
// in-process handler themselves.
//
// Refresh reads the handlers registered for folders (ContextMenuHandlers under
// HKEY_CLASSES_ROOT\Folder\shellex, then under Directory\shellex; each CLSID once, in the order
// registered), asks each for its entries as Explorer would (Initialize with a drop list of one
// folder, QueryContextMenu with CMF_NORMAL) and writes the file managers' action files for them
// (ActionFormats.h), per user. It removes the files of ours that no registered handler asks for any
// more and never touches a file it did not write. A file manager that is not there gets no
// files, and ours go from its folder. A second refresh with the same handlers changes no byte.
//
// Invoke creates the handler, hands it a drop list of the one path, builds its menu and
// invokes the command at the offset, as Explorer does when the entry is chosen.
//
// Failures are EBridge with a message for the user. A store or a uca.xml that does not parse
// is never overwritten: a store stops the refresh before anything is written; a uca.xml is
// left alone while the other formats are still written, and the refresh fails.
#pragma once

#include <string>
#include <vector>

#include "platform/SysUtils.h"
#include "shell/ActionFormats.h"

namespace mirsek {

class EBridge : public Exception {
 public:
  using Exception::Exception;
};

struct TFolderHandler {
  std::string Clsid;        // braced, upper case
  std::string Name;         // its key name
  std::string Description;  // HKEY_CLASSES_ROOT\CLSID\{...}'s default value, if any
};

// The handlers registered for folders. Raises EBridge when the store does not parse.
std::vector<TFolderHandler> RegisteredFolderHandlers();

// The entries Handler puts on Folder's menu, in menu order (separators and submenus left
// out). Raises EBridge, with the handler's name and the code's text, when a step fails.
std::vector<TMenuEntry> AskHandler(const TFolderHandler& Handler, const std::string& Folder);

// Writes the action files of every format for Entries and removes ours that are not among
// them. Goes on past a failure and raises EBridge listing all of them at the end.
void WriteActionFiles(const std::vector<TMenuEntry>& Entries, const std::string& ShellProgram,
                      const TBridgePaths& Paths);

// The whole refresh. Handlers that can't be asked are left out (their files go) and named in
// Warnings; the refresh still succeeds for the others.
void RefreshFileManagers(const std::string& ShellProgram, const TBridgePaths& Paths,
                         std::vector<std::string>& Warnings);

// Removes every file of ours for every file manager, there or not, and our actions from
// Thunar's uca.xml; what was registered stays registered. Raises EBridge as WriteActionFiles.
void UnregisterFileManagers(const TBridgePaths& Paths);

// Invokes the command. Target is "{CLSID},OFFSET" as the action files write it. Raises EBridge
// when the target is malformed, the handler can't be created, refuses the path, or the command
// fails.
void InvokeHandler(const std::string& Target, const std::string& Path);

// The command-line options of mirsek-shell: each prints its messages on standard error and
// answers the exit status (0 on success).
int RunRefresh();
int RunUnregisterAll();
// Args: what follows "--invoke=" and the arguments after it, which must be "--" and one path.
int RunInvoke(const std::string& Target, const std::vector<std::string>& Args);

}  // namespace mirsek
