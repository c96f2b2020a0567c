// Files on the clipboard, in the forms every Linux file manager pastes from:
//   text/uri-list                    the file URLs, each ended by CR LF
//   x-special/gnome-copied-files     "copy" or "cut", then one URL per line (no final newline)
//   x-special/mate-copied-files      the same
//   application/x-kde-cutselection   "1" for a cut, "0" for a copy
//   text/plain                       the paths, one per line, as their bytes
// Copy Location puts only the paths as plain text there. A path holding a control character
// (a newline, an escape, ...) is quoted in the text forms as GNU ls quotes it, so that pasted
// into a terminal it is one word and runs nothing; the URL forms keep its exact bytes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

class QMimeData;

namespace mirsek {

// Path as the text forms carry it: unchanged without control characters, else in the shell's
// quotes with each control character and each byte that is not UTF-8 in a $'...' escape.
std::string ShellSafeText(std::string_view Path);

// The clipboard contents for copying (Cut false) or cutting the files; the caller owns it.
QMimeData* FilesMimeData(const std::vector<std::string>& Paths, bool Cut);
// The paths alone, as plain text; the caller owns it.
QMimeData* LocationMimeData(const std::vector<std::string>& Paths);

// Put on the clipboard (which takes ownership).
void CopyFilesToClipboard(const std::vector<std::string>& Paths, bool Cut);
void CopyLocationToClipboard(const std::vector<std::string>& Paths);

}  // namespace mirsek
