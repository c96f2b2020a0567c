/*
 * Moves the settings between the global MainSettings and one section of an INI file. Load and save
 * each ask SettingsLocation for the path anew, so once a save has made a per-user copy, the next
 * load reads that copy. On the way in, an integer that is missing or can't be parsed becomes its
 * default; on the way out, any entry left unwritten raises an exception.
 */
#include "app/uSettings.h"

#include <unistd.h>

#include <climits>
#include <optional>

#include "platform/PathText.h"
#include "platform/Registry.h"
#include "platform/SysUtils.h"

namespace mirsek {

TMainSettings MainSettings;

namespace {

constexpr const char* SettingsSection = "formMain";
constexpr const char* SettingsFileName = "mirsek.ini";

// Empty means no override. The reference lets the test setter assign to the very string
// SettingsFolder reads.
std::string& FolderForTesting() {
  static std::string Folder;
  return Folder;
}

int HexDigit(char C) {
  if (C >= '0' && C <= '9') return C - '0';
  if (C >= 'a' && C <= 'f') return C - 'a' + 10;
  if (C >= 'A' && C <= 'F') return C - 'A' + 10;
  return -1;
}

// "0x"/"0X" and at least one more character: the rest is hexadecimal digits only, read as an
// unsigned 32-bit pattern (so 0xFFFFFFFF is -1); anything else is the shared integer parse.
std::optional<std::int32_t> ParseIniInteger(const std::string& S) {
  if (S.size() > 2 && S[0] == '0' && (S[1] == 'x' || S[1] == 'X')) {
    std::uint64_t V = 0;
    for (std::size_t I = 2; I < S.size(); ++I) {
      int D = HexDigit(S[I]);
      if (D < 0) return std::nullopt;
      V = V * 16 + static_cast<std::uint64_t>(D);
      // Checked after each digit, so V is below 2^32 before the next multiplication and can't
      // overflow 64 bits, however many leading zeros the text has.
      if (V > 0xFFFFFFFFu) return std::nullopt;
    }
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(V));
  }
  std::int32_t V = 0;
  if (TryStrToInt(S, V)) return V;
  return std::nullopt;
}

std::int32_t ReadInteger(const TIniFile& Ini, const char* Key, std::int32_t Default) {
  std::optional<std::string> S = Ini.Find(SettingsSection, Key);
  if (!S) return Default;
  return ParseIniInteger(*S).value_or(Default);
}

}  // namespace

std::string SettingsFolder() {
  if (!FolderForTesting().empty()) return FolderForTesting();
  char Buf[PATH_MAX];
  // readlink adds no terminating zero, so the string below is built from the length N.
  ssize_t N = ::readlink("/proc/self/exe", Buf, sizeof Buf - 1);
  if (N <= 0) return "./";
  std::string Exe(Buf, static_cast<std::size_t>(N));
  return FolderPrefix(Exe);
}

TProfileLocation SettingsLocation() {
  return ChooseProfileLocation(SettingsFolder(), SettingsFileName);
}

void LoadSettingsFile() {
  const TIniFile Ini = TIniFile::Load(SettingsLocation().ReadPath);
  TMainSettings& S = MainSettings;
  // Each value keeps the low bits its field holds.
  S.MainWindowState = static_cast<std::uint8_t>(ReadInteger(Ini, "MainWindowState", 0));
  // A number too big for 16 bits wraps: 40000 loses 65536 and becomes -25536.
  S.MainLeft = static_cast<std::int16_t>(ReadInteger(Ini, "MainLeft", 200));
  S.MainTop = static_cast<std::int16_t>(ReadInteger(Ini, "MainTop", 119));
  S.MainWidth = static_cast<std::int16_t>(ReadInteger(Ini, "MainWidth", 596));
  S.MainHeight = static_cast<std::int16_t>(ReadInteger(Ini, "MainHeight", 529));
  // Only 8 bits are kept: 300 becomes 44, and 256 becomes 0, a limit at which AddToHistory empties
  // its list.
  S.MaxListItems = static_cast<std::uint8_t>(ReadInteger(Ini, "MaxListItems", 20));
  S.MaskList = Ini.ReadString(SettingsSection, "MaskList", "");
  S.WordList = Ini.ReadString(SettingsSection, "WordList", "");
  S.ColumnSizes = Ini.ReadString(SettingsSection, "ColumnSizes", "");
}

void SaveSettingsFile() {
  const TMainSettings& S = MainSettings;
  // The order matters, since entries after a failed one are not written. to_string takes the 8-bit
  // fields as int, so they come out as digits, not characters.
  const std::vector<TIniEntry> Entries = {
      {"MainWindowState", std::to_string(S.MainWindowState)},
      {"MainLeft", std::to_string(S.MainLeft)},
      {"MainTop", std::to_string(S.MainTop)},
      {"MainWidth", std::to_string(S.MainWidth)},
      {"MainHeight", std::to_string(S.MainHeight)},
      {"MaxListItems", std::to_string(S.MaxListItems)},
      {"MaskList", S.MaskList},
      {"WordList", S.WordList},
      {"ColumnSizes", S.ColumnSizes},
  };
  // One replacement of the file for all keys; a key that can't be written ends it there.
  const TProfileLocation Location = SettingsLocation();
  // A count below the full number means failure, yet the entries before the failed one may already
  // be in the file.
  if (IniWriteStrings(Location, SettingsSection, Entries) != Entries.size()) {
    throw Exception("Unable to write to " + Location.WritePath);
  }
}

void AddToHistory(const std::string& Text, std::vector<std::string>& Items, std::uint8_t MaxCount) {
  // Inserting before trimming means a MaxCount of 0 drops Text too. An equal older item is not
  // looked for, so duplicates stay.
  Items.insert(Items.begin(), Text);
  while (Items.size() > MaxCount) Items.pop_back();
}

// What the folder extension's registration writes as its class's description.
bool IsExtensionRegistered() {
  constexpr const char* ClassKey =
      "SOFTWARE\\Classes\\CLSID\\{5A3C7E94-2B6D-4F18-9C05-D7E2A61B38F4}";
  TRegistry Reg(KEY_READ);
  Reg.RootKey = HKEY_LOCAL_MACHINE;
  Reg.OpenKey(ClassKey, false);
  // The comparison is exact, so this text must change together with the one the registration
  // writes.
  return Reg.ReadString("") == "Mirsek Search Shell extensions";
}

// SettingsFolder returns Folder exactly as given, so it needs its own trailing "/".
void SetSettingsFolderForTesting(const std::string& Folder) { FolderForTesting() = Folder; }

}  // namespace mirsek
