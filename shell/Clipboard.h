// Files on the clipboard, in the forms every Linux file manager pastes from:
//   text/uri-list                    the file URLs, each ended by CR LF
//   x-special/gnome-copied-files     "copy" or "cut", then one URL per line (no final newline)
//   x-special/mate-copied-files      the same
//   application/x-kde-cutselection   "1" for a cut, "0" for a copy
//   text/plain                       the paths, one per line, as their bytes
// Copy Location puts only the paths as plain text there.
#pragma once

#include <string>
#include <vector>

class QMimeData;

namespace mirsek {

// The clipboard contents for copying (Cut false) or cutting the files; the caller owns it.
QMimeData* FilesMimeData(const std::vector<std::string>& Paths, bool Cut);
// The paths alone, as plain text; the caller owns it.
QMimeData* LocationMimeData(const std::vector<std::string>& Paths);

// Put on the clipboard (which takes ownership).
void CopyFilesToClipboard(const std::vector<std::string>& Paths, bool Cut);
void CopyLocationToClipboard(const std::vector<std::string>& Paths);

}  // namespace mirsek
