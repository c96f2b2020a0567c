// Paths as bytes, and where they meet Qt: text on the screen, URLs, MIME types.
//
// A path keeps the bytes the file system gave it, valid UTF-8 or not; it becomes text only to
// be shown (ScreenText, or TextFromBytes for a text to be edited) and a typed text becomes
// bytes as UTF-8 (BytesFromText). A file URL percent-encodes the bytes themselves, so every
// byte survives the round trip.
#pragma once

#include <QMimeType>
#include <QString>
#include <QUrl>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/PathText.h"  // FolderOf, BaseName: the shell's callers split paths there

namespace mirsek {

// A name's bytes as the screen shows them: UTF-8 as its characters, each byte that is not part
// of valid UTF-8 as "\xE9" (as file managers do), and control characters as their visible
// pictures (a newline as U+240A), so no name is shown cut off or as something else.
QString ScreenText(std::string_view Bytes);
// UTF-8 decoded, each invalid sequence as U+FFFD: for a text that is edited and turned back
// into bytes, and for the texts of the shell's own dialogs.
QString TextFromBytes(std::string_view Bytes);
// A text the user typed or Qt produced, as UTF-8 bytes.
std::string BytesFromText(const QString& Text);

// A count as tr() takes it to choose a text's plural form (the figure itself goes in as %L1):
// the count up to a billion, above it a number with the same last six digits, which decide
// the form in every language shipped; tr()'s int would not hold a size of gigabytes.
int PluralCount(std::int64_t Count);

// The file URL of an absolute path ("file:///a%20b/c"); every byte kept.
QUrl FileUrlFromBytes(const std::string& Path);
// The same, in its encoded form (ASCII only).
std::string FileUriFromBytes(const std::string& Path);

// The file's MIME type from its name and, for a regular file, its first bytes; a folder is
// inode/directory, a device, FIFO or socket its inode/ type (never opened), a path that does
// not exist is typed by its name alone. Links are followed.
QMimeType MimeTypeOfFile(const std::string& Path);

}  // namespace mirsek
