// The shell requests on a file: open, open with, open its folder, its properties. The window's
// commands and the item menu both use these; none ever passes a path through a shell.
//
//   open          the type's default application (Applications.h), else the URL opener
//   open with     the desktop portal's chooser (OpenURI.OpenFile, ask), else our own chooser
//   open folder   FileManager1.ShowFolders, else the folder's URL; ShellShowInFolder uses
//                 FileManager1.ShowItems, so the file manager selects the item
//   properties    FileManager1.ShowItemProperties, called asynchronously: some file managers
//                 answer only when their sheet closes, so a slow answer is no failure and our
//                 own dialog comes up only when the service is missing or refuses
//
// Each takes the path as bytes and the window it stands for, which may go away meanwhile.
// Failures that leave the user with nothing raise EShellRequest (ErrorBox.h).
#pragma once

#include <functional>
#include <string>

class QWidget;

namespace mirsek {

// Opens the file with the application of its type.
bool ShellOpen(QWidget* Window, const std::string& Path);
// Lets the user choose the application ("Other Application..." of the item menu, too).
bool ShellOpenWith(QWidget* Window, const std::string& Path);
// Shows the folder in the file manager.
bool ShellOpenFolder(QWidget* Window, const std::string& Folder);
// Shows the item's folder in the file manager with the item selected.
bool ShellShowInFolder(QWidget* Window, const std::string& Path);
// The file's property sheet, beside the window, which stays usable. True when a request was
// made.
bool ShowFileProperties(QWidget* Window, const std::string& Path);

// How long the portal may take to take a request before our chooser comes up instead, and
// the file manager to show a folder before its URL is opened, in milliseconds (default 3000).
// The window keeps painting meanwhile but takes no input.
void SetShellRequestTimeout(int Milliseconds);
int ShellRequestTimeout();

// The requests the window makes, replaceable for tests.
struct TShellRequestHooks {
  std::function<bool(QWidget*, const std::string&)> Open;
  std::function<bool(QWidget*, const std::string&)> OpenWith;
  std::function<bool(QWidget*, const std::string&)> OpenFolder;
  std::function<bool(QWidget*, const std::string&)> Properties;
  std::function<bool(QWidget*, const std::string&)> ShowInFolder;
};
// The hooks in use; they start as ShellOpen, ShellOpenWith, ShellOpenFolder,
// ShowFileProperties and ShellShowInFolder.
TShellRequestHooks& ShellRequestHooks();
void ResetShellRequestHooks();

}  // namespace mirsek
