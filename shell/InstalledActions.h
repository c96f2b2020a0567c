// The file-manager actions installed on the desktop: KDE service menus, FileManager-Actions
// files (Caja, PCManFM-Qt) and Nemo actions. They are not applications: this unit reads them,
// decides which apply to a selection and runs one with its field codes expanded into an
// argument vector, never through a shell.
//
// Where: kio/servicemenus and kservices5/ServiceMenus (KDE), file-manager/actions
// (FileManager-Actions), nemo/actions (Nemo), each under $XDG_DATA_HOME and then every folder of
// $XDG_DATA_DIRS. A file of the same relative name in an earlier folder hides later ones.
// Skipped: files written by mirsek-shell (X-Mirsek-Generated=true), hidden or disabled ones,
// KDE service menus of the user's own folder that are not executable (as KDE does), actions
// whose Exec line cannot be split or has a field code inside a quoted argument, or uses a list
// code (%F, %U, ...) inside a longer argument, and conditions this unit cannot test (Nemo
// Conditions, FileManager-Actions ShowIfTrue/ShowIfRunning/ShowIfRegistered).
//
// Conditions tested, on every item of the selection (a folder's type is inode/directory; a
// type also matches the types it inherits from):
//   KDE: MimeType (all/all, all/allfiles, image/*), X-KDE-ExcludeMimeTypes,
//        X-KDE-RequiredNumberOfUrls, X-KDE-MinNumberOfUrls, X-KDE-MaxNumberOfUrls,
//        X-KDE-Protocols (must allow file).
//   FileManager-Actions (the first profile whose conditions hold is used): MimeTypes and
//        Basenames (with "!" negation, Matchcase), SelectionCount (<n, =n, >n), Schemes,
//        Folders, OnlyShowIn/NotShowIn, TryExec.
//   Nemo: Selection (s, m, any, notnone, none, a number), Extensions (dir, nodirs, none, any,
//        or extensions, case ignored) or Mimetypes, Dependencies.
// Order: KDE service menus (by file, actions as listed), then FileManager-Actions (by label),
// then Nemo actions (by file name).
//
// Running: the expansion gives one argument vector, or one per item when the line names only
// the first item (%f, %u, FileManager-Actions' singular codes without %O); each is started with
// SpawnDetached in the first item's folder (FileManager-Actions: its Path). Each code becomes
// whole arguments: a path is always exactly one argument.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace mirsek {

enum TInstalledFormat : std::uint8_t { ifServiceMenu, ifFileManagerActions, ifNemoAction };

// One item of a selection: its absolute path and its MIME type name.
struct TActionItem {
  std::string Path;
  std::string MimeType;
};

// One way of running an action and when it applies, as the file says (each format uses the
// fields it has; see above). KDE and Nemo actions have one, FileManager-Actions one per profile.
struct TActionProfile {
  std::string Exec;     // the Exec value, its key-file escapes removed
  std::string WorkDir;  // FileManager-Actions' Path; empty for the first item's folder
  std::vector<std::string> MimeTypes, ExcludeMimeTypes, Basenames, Extensions, Folders;
  std::vector<int> Counts;          // allowed selection sizes; empty: any within the limits
  int MinCount = 1, MaxCount = -1;  // -1: no limit
  bool MatchCase = true;
};

struct TInstalledAction {
  std::string Label;  // localised, UTF-8 (Nemo's %N/%f in it filled in by ActionsFor)
  std::string Icon;   // an icon theme name or an absolute file; may be empty
  TInstalledFormat Format = ifServiceMenu;
  std::string File;  // the file it was read from
  std::vector<TActionProfile> Profiles;
};

// Every action of the installed files, in menu order, read now from the folders above.
std::vector<TInstalledAction> InstalledActions();
// The same from the given data folders (each holding kio/servicemenus, ...), for tests.
std::vector<TInstalledAction> InstalledActions(const std::vector<std::string>& DataDirs);

// Those of Actions that apply to the selection (not empty).
std::vector<TInstalledAction> ActionsFor(const std::vector<TInstalledAction>& Actions,
                                         const std::vector<TActionItem>& Items);
// InstalledActions() that apply.
std::vector<TInstalledAction> ActionsFor(const std::vector<TActionItem>& Items);

// The argument vectors that running the action on the items starts (see above). Raises
// EShellRequest when the Exec line is broken.
std::vector<std::vector<std::string>> ActionCommands(const TInstalledAction& Action,
                                                     const std::vector<TActionItem>& Items);
// Starts them. Raises EShellRequest (or EProcessStart) when a program could not be started.
void RunAction(const TInstalledAction& Action, const std::vector<TActionItem>& Items);

}  // namespace mirsek
