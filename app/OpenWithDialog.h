// Our own program chooser, for desktops without the portal's: the applications whose desktop
// entries are registered for the file's MIME type, started with the file as one argument.
#pragma once

#include <QDialog>
#include <string>
#include <string_view>
#include <vector>

class QListWidget;
class QString;

namespace mirsek {

// One application from a desktop entry (values unescaped, bytes as UTF-8 text).
struct TDesktopApp {
  std::string Id;    // the desktop file ID, e.g. "org.example.Viewer.desktop"
  std::string File;  // where the entry was read from
  std::string Name;
  std::string Exec;
  std::string Icon;
  std::string Path;  // working folder; empty for the file's own folder
  std::vector<std::string> MimeTypes;
};

// Reads one desktop entry; false when it is no application that can be started (not
// Type=Application, Hidden, Terminal, no Exec, TryExec not found).
bool ReadDesktopEntry(const std::string& File, TDesktopApp& App);

// The applications for a MIME type, most wanted first: the defaults and added associations
// of the mimeapps.list files, then the entries whose MimeType lists the type, then the same
// for its parent types. Reads the XDG data and config folders of the environment.
std::vector<TDesktopApp> ApplicationsForMimeType(const QString& MimeType);

// Splits an Exec value (already unescaped as a string value) into arguments by the desktop
// entry quoting rules; false when a quote is left open or nothing remains.
bool SplitDesktopExec(std::string_view Exec, std::vector<std::string>& Args);
// The argument vector that starts App on the file at Path: %f %F the path and %u %U its
// file URL, each as one whole argument; %i "--icon" and the icon; %c the name; %k the entry's
// file; %% a percent sign; other codes dropped. Without a file code the path goes last.
bool ExpandDesktopExec(const TDesktopApp& App, const std::string& Path,
                       std::vector<std::string>& Argv);

// Starts Argv[0] (looked up in PATH when it holds no "/") with exactly these arguments in
// WorkDir (none when empty), detached from us; no shell is involved. False with Error set
// when the program could not be started.
bool SpawnDetached(const std::vector<std::string>& Argv, const std::string& WorkDir,
                   std::string& Error);

// Non-modal; deletes itself when closed.
class TOpenWithDialog : public QDialog {
  Q_OBJECT

 public:
  TOpenWithDialog(QWidget* Parent, std::string Path, std::vector<TDesktopApp> Apps);

  const std::vector<TDesktopApp>& Apps() const { return FApps; }
  // Starts the application in that row of the list with the file.
  bool Launch(int Row, std::string& Error);

 private:
  void OpenSelected();
  void ChooseOther();

  std::string FPath;
  std::vector<TDesktopApp> FApps;
  QListWidget* FList;
};

}  // namespace mirsek
