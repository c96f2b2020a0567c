// The shell requests on a result: open, open with, open folder, properties. None of them
// ever passes a path through a shell command string.
#pragma once

#include <string>

class QMimeType;
class QUrl;
class QWidget;

namespace mirsek {

// Opens the file with its associated application.
bool ShellOpen(QWidget* Window, const std::string& Path);
// Lets the user choose the application: the desktop portal's chooser, else a chooser of ours
// listing the applications registered for the file's type.
bool ShellOpenWith(QWidget* Window, const std::string& Path);
// Shows the folder in the file manager (FileManager1.ShowFolders, else its URL).
bool ShellOpenFolder(QWidget* Window, const std::string& Folder);
// The file's property sheet: FileManager1.ShowItemProperties, else a dialog of ours beside
// the window. True when a request was accepted.
bool ShowFileProperties(QWidget* Window, const std::string& Path);

// How long a request to a desktop service may take before its fallback runs, in
// milliseconds (default 3000). The window keeps painting meanwhile but takes no input.
void SetShellRequestTimeout(int Milliseconds);
int ShellRequestTimeout();

// The file URL of a path given as bytes; every byte survives, valid UTF-8 or not (a QString
// made from the bytes would not keep an invalid sequence).
QUrl FileUrlFromBytes(const std::string& Path);
// The file's MIME type from its name and, for a regular file, its first bytes.
QMimeType MimeTypeOfFile(const std::string& Path);

}  // namespace mirsek
