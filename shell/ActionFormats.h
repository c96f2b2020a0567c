// The file managers' own action formats: what mirsek-shell writes so that the entries of the
// registered folder menu handlers appear in Dolphin, Nautilus, Nemo, Thunar, Caja and
// PCManFM-Qt.
//
// Every action calls `mirsek-shell --invoke={CLSID},OFFSET -- PATH` for exactly one selected
// local folder, where the format can say so (Nautilus scripts can't: theirs check the
// selection themselves and do nothing unless it is one folder), and only while mirsek-shell is
// there, where the format can say so (TryExec, Nemo's Dependencies, a check in the Nautilus
// extension); Thunar's command and the Nautilus script, which can't, tell the user that the
// program is gone. Every file we write carries our mark (X-Mirsek-Generated=true; in Thunar's
// shared uca.xml a unique-id starting with "mirsek-") under a name of ours, so a refresh finds
// its own files again and never touches anybody else's, also not a copy of one of ours.
// File names keep a handler's entries in menu order where the file manager sorts by name; all
// entries stand in the folder menu itself, none in a submenu of ours.
//
// Everything here is pure text: the same entries give the same bytes, which keeps a second
// refresh from changing anything.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/SysUtils.h"

namespace mirsek {

// A file or text we refuse to write or to merge into: the message says what and why.
class EActionFormat : public Exception {
 public:
  using Exception::Exception;
};

// One entry that a registered handler puts on a folder's menu.
struct TMenuEntry {
  std::string Clsid;         // braced, upper case: {XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}
  std::string HandlerName;   // for people: its class's description, else its key name
  std::uint32_t Offset = 0;  // the command offset --invoke hands to InvokeCommand
  std::string Label;         // the menu text
};

enum TActionFormat : std::uint8_t {
  afDolphin = 0,             // kio/servicemenus/*.desktop
  afNautilus = 1,            // nautilus/scripts/LABEL
  afNemo = 2,                // nemo/actions/*.nemo_action
  afFileManagerActions = 3,  // file-manager/actions/*.desktop (Caja, PCManFM-Qt)
  afNautilusPython = 4,      // nautilus-python/extensions/*.py (Nautilus with python3-nautilus)
};

// The file managers there to read the files: a program on PATH or its folder in the data
// folders. Each format is written only for a file manager that is there.
struct TInstalledFileManagers {
  bool Dolphin = false;
  bool Nautilus = false;
  bool NautilusPython = false;  // python3-nautilus: the extension takes the scripts' place
  bool Nemo = false;
  bool Thunar = false;
  bool FileManagerActions = false;  // Caja or PCManFM-Qt

  static TInstalledFileManagers All();
  // Looks in $PATH and in $XDG_DATA_DIRS (else /usr/local/share:/usr/share).
  static TInstalledFileManagers FromEnvironment();
  bool Reads(TActionFormat Format) const;
};

// The per-user folders, each with a trailing "/".
struct TBridgePaths {
  std::string DataHome;                 // $XDG_DATA_HOME, else ~/.local/share
  std::string ConfigHome;               // $XDG_CONFIG_HOME, else ~/.config
  std::vector<std::string> ConfigDirs;  // $XDG_CONFIG_DIRS, else /etc/xdg
  TInstalledFileManagers Installed;

  static TBridgePaths FromEnvironment();
  std::string Folder(TActionFormat Format) const;
  std::string UcaXml() const { return ConfigHome + "Thunar/uca.xml"; }
};

// One file of ours: its name in Folder(Format), its bytes and whether it must be executable.
struct TActionFile {
  TActionFormat Format = afDolphin;
  std::string Name;
  std::string Content;
  bool Executable = false;
};

// The folder each per-file format is kept in, below the data home.
inline constexpr TActionFormat ActionFormats[] = {afDolphin, afNautilus, afNemo,
                                                  afFileManagerActions, afNautilusPython};

// A braced GUID text, the only form a CLSID may take in a command we write.
bool IsGuidText(const std::string& Text);

// The files of every per-file format for Entries (in menu order, grouped by handler).
// ShellProgram is the absolute path of mirsek-shell. Raises EActionFormat for a program path
// that no format can hold (a control character) and for an entry whose CLSID is not a GUID.
std::vector<TActionFile> BuildActionFiles(const std::vector<TMenuEntry>& Entries,
                                          const std::string& ShellProgram);

// Whether the file Name in Format's folder is one we wrote: it carries our mark and has a
// name of ours (Dolphin, Nemo, FileManager-Actions, the Nautilus extension: "mirsek-" and a
// CLSID; a Nautilus script, named after its label, says its own name).
bool IsOurActionFile(TActionFormat Format, const std::string& Name, const std::string& Content);
// Whether the text carries our mark, whatever its name.
bool HasOurMark(const std::string& Content);

// Thunar's custom actions: Existing is the current uca.xml (empty when there is none);
// the result has every action of ours replaced by those of Entries, after the user's, which
// stay byte for byte and in order. Raises EActionFormat, naming the line, when Existing is
// not a well-formed UTF-8 <actions> document.
std::string MergeUcaXml(const std::string& Existing, const std::vector<TMenuEntry>& Entries,
                        const std::string& ShellProgram);

// Quoting, one rule per consumer.
// An argument of a desktop-entry Exec line, before the value's own escapes: double-quoted
// with '"', '`', '$' and '\' escaped when it holds a reserved character; '%' doubled.
std::string DesktopExecArgument(const std::string& Arg);
// A desktop-entry string value: '\' doubled, a leading blank written as "\s".
std::string DesktopValue(const std::string& Value);
// A POSIX shell word in single quotes.
std::string ShellQuote(const std::string& Arg);
// Text content of an XML element.
std::string XmlText(const std::string& Text);
// A label fit for one line of UTF-8: bytes that are not UTF-8 become U+FFFD, control
// characters blanks.
std::string CleanLabel(const std::string& Label);

}  // namespace mirsek
