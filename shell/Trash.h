// Move to Trash: the freedesktop trash through GIO (g_file_trash), which writes the
// .trashinfo beside the file in $XDG_DATA_HOME/Trash, or the trash of the file's own volume.
// A file that cannot be trashed stays where it is: this never falls back to deleting.
#pragma once

#include <string>

namespace mirsek {

// Raises EShellRequest, naming the file and the reason, when the file could not be moved.
void MoveToTrash(const std::string& Path);

}  // namespace mirsek
