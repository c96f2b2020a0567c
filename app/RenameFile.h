// Renaming a result's file in its folder, as the in-place edit of its name asks.
//
// The new name is one entry of the same folder: "", ".", ".." and a name holding "/" or NUL
// are refused before anything is touched. The rename never replaces an entry that is there
// already (renameat2 with RENAME_NOREPLACE), so another file of that name is never lost. The
// file keeps its folder, its contents and its times.
#pragma once

#include <string>

#include "platform/SysUtils.h"

namespace mirsek {

// A rename that was refused or failed; the message names the file and the reason.
class ERenameFailed : public Exception {
 public:
  using Exception::Exception;
};

// Renames Folder + OldName to Folder + NewName (Folder ends with "/"). Raises ERenameFailed
// for a name that is refused and with the system's reason when the rename fails; the same name
// again does nothing.
void RenameFile(const std::string& Folder, const std::string& OldName, const std::string& NewName);

}  // namespace mirsek
