// Profile files (INI): one value of one section read or written at a time.
//
// Reading: section and key names match regardless of ASCII case; the first section of a name
// is the only one looked at, and its first line for the key wins. Blanks (space, tab, CR, VT,
// FF) around a section name, a key and a value are trimmed; quotes are kept as written.
// Lines before the first section, lines that are neither a section nor key=value, a UTF-8
// byte-order mark at the start, CR LF and LF line ends are all accepted.
//
// Writing: every other line of the file stays byte for byte; the first line of the key in
// its section is replaced, or the key is added after the section's last non-blank line, or
// the section is added at the end of the file. The new file goes through a temporary file in
// the same folder (written, synced, renamed over the original), so the original is either
// left intact or replaced whole; its permission bits are kept.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mirsek {

constexpr std::size_t IniMaxValueLength = 2047;

struct TIniEntry {
  std::string Key;
  std::string Value;
};

// A whole profile file held in memory, changed there and saved in one replacement.
class TIniFile {
 public:
  TIniFile() = default;
  explicit TIniFile(std::string Content) : FContent(std::move(Content)) {}

  // A missing file, one that can't be read and anything that is not a regular file read as
  // empty. Loaded reports whether the file existed and was read.
  static TIniFile Load(const std::string& FileName, bool* Loaded = nullptr);

  // The value of Key in Section, cut to MaxLen bytes; none when there is no such key.
  std::optional<std::string> Find(std::string_view Section, std::string_view Key,
                                  std::size_t MaxLen = IniMaxValueLength) const;
  std::string ReadString(std::string_view Section, std::string_view Key, std::string_view Default,
                         std::size_t MaxLen = IniMaxValueLength) const;

  // Sets one value in memory. False, and nothing changed, when the name or value can't be
  // kept on one line: an empty key, a key holding "=" or starting with "[", a section
  // holding "]", a line end or NUL in any of them, or blanks around a name.
  bool WriteString(std::string_view Section, std::string_view Key, std::string_view Value);

  const std::string& Content() const { return FContent; }

 private:
  std::string FContent;
};

// Replaces FileName by Content through a temporary file in the same folder. A symbolic link
// is followed: its target is replaced. False (and the original intact, no temporary left)
// on any failure.
bool SaveFileAtomic(const std::string& FileName, const std::string& Content);

// One value of a file, as GetPrivateProfileString reads it.
std::string IniReadString(const std::string& FileName, std::string_view Section,
                          std::string_view Key, std::string_view Default,
                          std::size_t MaxLen = IniMaxValueLength);

// Writes the entries, in order, into Section of FileName in one replacement. When an entry
// can't be written (see TIniFile::WriteString) the entries before it are written and the
// rest are not. Returns the number of entries written; Entries.size() means all of them.
// Seed, when FileName does not exist yet, is the file whose lines the new file starts from.
std::size_t IniWriteStrings(const std::string& FileName, std::string_view Section,
                            const std::vector<TIniEntry>& Entries,
                            const std::string& Seed = std::string());
bool IniWriteString(const std::string& FileName, std::string_view Section, std::string_view Key,
                    std::string_view Value);

// Where a profile file kept beside the program is read and written. The folder's own file
// when the user may write the folder (and the file, when it exists); otherwise a per-user
// copy in UserConfigFolder(), read from the folder's file until the copy exists.
struct TProfileLocation {
  std::string ReadPath;
  std::string WritePath;
};
TProfileLocation ChooseProfileLocation(const std::string& Folder, const std::string& Name);

// $XDG_CONFIG_HOME/mirsek/, else ~/.config/mirsek/, with a trailing "/".
std::string UserConfigFolder();

// Writes through a location: creates the per-user folder when needed and starts a new
// per-user copy from the folder's file. Same result as IniWriteStrings.
std::size_t IniWriteStrings(const TProfileLocation& Location, std::string_view Section,
                            const std::vector<TIniEntry>& Entries);

// Test hook: makes the next saves fail at a given point after the temporary file exists.
enum TIniSaveFault : std::uint8_t {
  sfNone = 0,
  sfHalfWritten = 1,   // half of the content written, then the save gives up
  sfBeforeRename = 2,  // everything written and synced, then the save gives up
};
void SetIniSaveFaultForTesting(TIniSaveFault Fault);

}  // namespace mirsek
