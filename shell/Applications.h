// The applications of the desktop, through GIO: which ones handle a MIME type, and starting one
// on files.
//
// GIO reads the desktop entries and mimeapps.list files of $XDG_DATA_HOME, $XDG_DATA_DIRS,
// $XDG_CONFIG_HOME and $XDG_CONFIG_DIRS (defaults, added and removed associations, localised
// names, TryExec, Hidden) and caches them for the life of the process. On top of it this unit
// leaves out the entries not meant for the current desktop (OnlyShowIn/NotShowIn against
// $XDG_CURRENT_DESKTOP) and those whose Exec line cannot be split or holds a field code inside
// a quoted argument. Entries with Terminal=true are listed; GIO starts them in a terminal.
//
// Launching hands GIO one GFile per path, made from the path's bytes, so %f gets the exact path
// as one argument and %u its URL; D-Bus activatable applications are activated over the
// session bus, and applications that ask for startup notification get a startup id. A program
// started from a desktop entry without a Path key runs in the folder of the first file.
#pragma once

#include <QIcon>
#include <optional>
#include <string>
#include <vector>

namespace mirsek {

struct TApplication {
  std::string Id;    // the desktop file ID, e.g. "org.example.Viewer.desktop"
  std::string Name;  // localised, UTF-8
  std::string Icon;  // an icon theme name or an absolute file; empty when the entry has none
  bool operator==(const TApplication&) const = default;
};

// The application that opens files of the type when the user asks for nothing else.
std::optional<TApplication> DefaultApplicationFor(const std::string& MimeType);
// Those registered for the type itself: the default first, then the rest in the order of the
// mimeapps.list files and the desktop entries.
std::vector<TApplication> RecommendedApplicationsFor(const std::string& MimeType);
// The recommended ones, then those registered for the type's parent types (text/plain for a C
// source, and so on).
std::vector<TApplication> AllApplicationsFor(const std::string& MimeType);

// Starts the application on the files (absolute paths). Raises EShellRequest when there is no
// such application or it could not be started.
void LaunchApplication(const std::string& AppId, const std::vector<std::string>& Paths);

// Every application installed that the desktop's menus show (OnlyShowIn, NotShowIn, NoDisplay
// and Hidden as GIO reads them), usable as above, in the order of their names.
std::vector<TApplication> InstalledApplications();

// Starts a command the user typed on the files: split by the Exec rules of desktop entries
// (quotes and backslashes, never a shell), each file appended as one argument; in a terminal
// when Terminal. Runs in the folder of the first file. Raises EShellRequest when the command is
// empty, cannot be split or could not be started.
void LaunchCommandLine(const std::string& CommandLine, const std::vector<std::string>& Paths,
                       bool Terminal);

// The application's icon: from the theme, from its file, else a generic program icon.
QIcon ApplicationIcon(const TApplication& App);

}  // namespace mirsek
