// The registry's content in memory and its text form; behind Registry.h, which adds the file,
// the locks and the handles.
//
// The store is a list of keys in the order first written; a key's parent always comes before
// it, and the hive roots are listed like any key once something lives under them. The text
// form is canonical, so formatting what was parsed gives the same bytes back:
//
//   REGEDIT4
//   <blank line>
//   [HKEY_LOCAL_MACHINE\SOFTWARE]         one line per key, the names as first written
//   @="default"                           the default value
//   "Name"="a \"quoted\" \\ text"         printable UTF-8, "\" and '"' escaped
//   "Other"=hex(1):0a,ff,00               anything else: the bytes and a closing 00,
//   <blank line>                          24 to a line, continued with ",\" and two blanks
//
// A value is written plain when it is valid UTF-8 without control bytes (1 to 31 and 127) and
// its line fits MaxRegLineLength; the parser accepts plain values only on those terms, so both
// sides agree. The parser is strict: one unknown line, a line longer than MaxRegLineLength, a
// key or value listed twice, or a last line without its line end (a cut-off file) fails the
// whole text, naming the line. It also takes CR LF line ends, hex digits of either case, any
// wrapping of hex lists, HKEY_CLASSES_ROOT (as its place under HKEY_LOCAL_MACHINE) and a key
// whose parents are not listed (they are added before it); these come out canonical.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/Utf8.h"

namespace mirsek {

enum THive : std::uint8_t { hvLocalMachine, hvCurrentUser };

std::string_view HiveName(THive Hive);
// Where HKEY_CLASSES_ROOT lives.
constexpr std::string_view ClassesPath = "SOFTWARE\\Classes";

// Limits that keep every line of the text short (well below any line a file may not hold).
constexpr std::size_t MaxRegLineLength = 65536;
constexpr std::size_t MaxKeyNameLength = 255;
constexpr std::size_t MaxKeyPathLength = 32767;
constexpr std::size_t MaxValueNameLength = 16383;

// Bytes 1 to 31 and 127, which a plain text of the store never holds.
constexpr bool IsControlByte(char C) { return static_cast<unsigned char>(C) < 0x20 || C == 0x7F; }

// A key name: 1 to 255 bytes of valid UTF-8, without "\" and control bytes.
bool IsValidKeyName(std::string_view Name);
// A path below a hive: valid key names joined by "\", at most MaxKeyPathLength bytes; the
// empty path is the hive itself.
bool IsValidKeyPath(std::string_view Path);
// A value name: up to 16,383 bytes of valid UTF-8 without control bytes; "" is the default.
bool IsValidValueName(std::string_view Name);

struct TRegValue {
  std::string Name;
  std::string Data;
};

struct TRegNode {
  THive Hive = hvLocalMachine;
  std::string Name;  // as first written; empty for a hive root
  std::string Path;  // below the hive, as first written; empty for a hive root
  TRegNode* Parent = nullptr;
  std::vector<TRegNode*> Children;  // in the order first written
  std::vector<TRegValue> Values;    // likewise

  const TRegValue* FindValue(std::string_view ValueName) const;
  // False when the value already held Data (nothing changed).
  bool SetValue(std::string_view ValueName, std::string_view Data);
  bool DeleteValue(std::string_view ValueName);
};

class TRegStore {
 public:
  TRegStore() = default;
  TRegStore(TRegStore&&) = default;
  TRegStore& operator=(TRegStore&&) = default;

  // The key at a valid Path (names in any case); null when there is none. A hive root is
  // null until something has been created in it.
  TRegNode* Find(THive Hive, std::string_view Path) const;
  // The key at a valid Path, created with its missing parents (the hive root included). Near,
  // when given, is a key whose parents may hold the new key's parent (the one made last, in
  // the order of the text), which spares a look-up.
  TRegNode* Create(THive Hive, std::string_view Path, bool* Created = nullptr,
                   TRegNode* Near = nullptr);
  // Removes a key that has no sub-keys; false for a key that has some.
  bool Delete(TRegNode* Node);

  // Every key in the order first written.
  const std::vector<std::unique_ptr<TRegNode>>& Nodes() const { return FNodes; }
  void Reserve(std::size_t Keys);

 private:
  // Paths compared regardless of ASCII case, looked up without a copy.
  struct TFoldHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view S) const;
  };
  struct TFoldEqual {
    using is_transparent = void;
    bool operator()(std::string_view A, std::string_view B) const;
  };
  // Keyed by the node's own Path, which lives as long as the node.
  using TIndex = std::unordered_map<std::string_view, TRegNode*, TFoldHash, TFoldEqual>;

  TRegNode* Add(THive Hive, TRegNode* Parent, std::string_view Name);

  std::vector<std::unique_ptr<TRegNode>> FNodes;
  TIndex FIndex[2];  // per hive, by path
};

// Parses a whole text into Store (which should be empty); on failure Error reads
// "line N: what is wrong" and Store is left in an unspecified state.
bool ParseRegistryText(std::string_view Text, TRegStore& Store, std::string& Error);
std::string FormatRegistryText(const TRegStore& Store);

}  // namespace mirsek
