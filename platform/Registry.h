// The registry: a per-user store of keys and string values, read and written as Windows'
// registry functions are called.
//
// The store is one file, $XDG_CONFIG_HOME/mirsek/registry.reg (default ~/.config/mirsek/), in
// the REGEDIT4 export form: "REGEDIT4" first, then "[HIVE\path]" key lines, each followed by
// its values, @="..." for the default (unnamed) value and "Name"="..." for the others; in
// names and values "\" and '"' are escaped with "\"; a value holding a line end, a control
// byte or bytes that are not UTF-8 is written as hex(1):xx,xx,... so every byte from 1 to 255
// survives. The hives are HKEY_LOCAL_MACHINE and HKEY_CURRENT_USER; HKEY_CLASSES_ROOT is a
// view of HKEY_LOCAL_MACHINE\SOFTWARE\Classes, so what is written through it lands there.
// Key and value names match regardless of ASCII case and keep the case first written. A key
// name is 1 to 255 bytes, a value name up to 16,383, both valid UTF-8 without control bytes,
// since only values have a hex form in the text; other names are refused. The text form
// itself is described in RegistryStore.h.
//
// Every change is a read-modify-write of the whole file under an exclusive flock on a lock
// file beside it, saved through a temporary file, fsync and rename (SaveFileAtomic); reads
// take a shared lock. A store that does not parse is never replaced: reads answer
// ERROR_FILE_NOT_FOUND, writes ERROR_ACCESS_DENIED, and one message on standard error names
// the file and the line. A store in a folder the user may not write reads normally; writes
// answer ERROR_ACCESS_DENIED. A save that fails answers ERROR_CANTWRITE and leaves the old file.
//
// An open key is known by its path: once the key is deleted, calls on the handle answer
// ERROR_KEY_DELETED (also when a key of the same name has been created since).
//
// Errors are Windows error codes (WinError.h); the functions return them, never throw.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/WinError.h"

namespace mirsek {

using DWORD = std::uint32_t;
using LONG = std::int32_t;
using REGSAM = std::uint32_t;

// A key handle: a predefined root or an open key. Open keys are objects behind the handle;
// every opened key is closed once with RegCloseKey.
struct TRegKey;
using HKEY = TRegKey*;

HKEY HKeyClassesRoot();
HKEY HKeyCurrentUser();
HKEY HKeyLocalMachine();
#define HKEY_CLASSES_ROOT (::mirsek::HKeyClassesRoot())
#define HKEY_CURRENT_USER (::mirsek::HKeyCurrentUser())
#define HKEY_LOCAL_MACHINE (::mirsek::HKeyLocalMachine())

// Access rights (the store keeps no access lists: a key opened for reading refuses writes).
constexpr REGSAM KEY_QUERY_VALUE = 0x0001;
constexpr REGSAM KEY_SET_VALUE = 0x0002;
constexpr REGSAM KEY_CREATE_SUB_KEY = 0x0004;
constexpr REGSAM KEY_ENUMERATE_SUB_KEYS = 0x0008;
constexpr REGSAM KEY_READ = 0x20019;
constexpr REGSAM KEY_WRITE = 0x20006;
constexpr REGSAM KEY_ALL_ACCESS = 0xF003F;

constexpr DWORD REG_OPTION_NON_VOLATILE = 0;
constexpr DWORD REG_CREATED_NEW_KEY = 1;
constexpr DWORD REG_OPENED_EXISTING_KEY = 2;

constexpr DWORD REG_NONE = 0;
constexpr DWORD REG_SZ = 1;

// Sub-key paths use "\" between names; a path with an empty name part ("a\\b", "\a", "a\")
// or a name that is not valid is refused with ERROR_BAD_PATHNAME. Creates the key and its missing
// parents; Disposition tells which. Needs a root or a key opened with KEY_CREATE_SUB_KEY.
LONG RegCreateKeyExA(HKEY Key, const char* SubKey, DWORD Reserved, const char* Class, DWORD Options,
                     REGSAM Sam, const void* Security, HKEY* Result, DWORD* Disposition);
// Opens an existing key; ERROR_FILE_NOT_FOUND when there is none. SubKey null or "" opens
// Key itself again.
LONG RegOpenKeyExA(HKEY Key, const char* SubKey, DWORD Options, REGSAM Sam, HKEY* Result);
LONG RegCloseKey(HKEY Key);
// Value names: null or "" is the default value. Type receives REG_SZ. Data null asks for
// the size only; a buffer too small gives ERROR_MORE_DATA and the size needed. The size
// counts the terminating NUL, which is written when it fits.
LONG RegQueryValueExA(HKEY Key, const char* ValueName, DWORD* Reserved, DWORD* Type,
                      std::uint8_t* Data, DWORD* DataSize);
// Only REG_SZ (another type, or a value name that is not valid: ERROR_INVALID_PARAMETER); the
// value is the bytes up to the first NUL within DataSize. Needs KEY_SET_VALUE, as does
// RegDeleteValueA; RegQueryValueExA and RegQueryInfoKeyA need KEY_QUERY_VALUE.
LONG RegSetValueExA(HKEY Key, const char* ValueName, DWORD Reserved, DWORD Type,
                    const std::uint8_t* Data, DWORD DataSize);
LONG RegDeleteValueA(HKEY Key, const char* ValueName);
// Deletes a key that has no sub-keys (ERROR_ACCESS_DENIED when it has some, as Windows NT);
// SubKey "" deletes Key itself. A hive is never deleted.
LONG RegDeleteKeyA(HKEY Key, const char* SubKey);
// The Index-th sub-key's name, in the order first written; ERROR_NO_MORE_ITEMS past the end.
// NameSize: the buffer's size in, the name's length (without the NUL) out; a buffer too small
// gives ERROR_MORE_DATA and leaves it. Needs KEY_ENUMERATE_SUB_KEYS. Class is "", the time 0.
LONG RegEnumKeyExA(HKEY Key, DWORD Index, char* Name, DWORD* NameSize, DWORD* Reserved, char* Class,
                   DWORD* ClassSize, void* LastWriteTime);
// The counts of sub-keys and values; any pointer may be null.
LONG RegQueryInfoKeyA(HKEY Key, DWORD* SubKeys, DWORD* Values);

// Convenience over the functions above, for code of our own.
// The string value, or none (with the code in Error when given).
std::optional<std::string> RegReadString(HKEY Root, const std::string& SubKey,
                                         const std::string& ValueName, LONG* Error = nullptr);
std::vector<std::string> RegSubKeyNames(HKEY Root, const std::string& SubKey);

// The Delphi registry class, on top of the functions above.
class TRegistry {
 public:
  explicit TRegistry(REGSAM Access = KEY_ALL_ACCESS);
  ~TRegistry();
  TRegistry(const TRegistry&) = delete;
  TRegistry& operator=(const TRegistry&) = delete;

  HKEY RootKey = HKEY_CURRENT_USER;
  REGSAM Access;
  // The code of the last call (ERROR_SUCCESS after one that worked), for the caller's message.
  LONG LastError = ERROR_SUCCESS;

  // Opens (and with CanCreate creates) a key; on success closes the key opened before. As in
  // Delphi, a key starting with "\" is below RootKey, any other below the open key (or below
  // RootKey when none is open). KeyExists and DeleteKey take keys the same way.
  bool OpenKey(const std::string& Key, bool CanCreate);
  bool OpenKeyReadOnly(const std::string& Key);
  void CloseKey();
  bool KeyExists(const std::string& Key);
  bool HasSubKeys();
  bool ValueExists(const std::string& Name);
  // The empty text for a missing value, as in Delphi.
  std::string ReadString(const std::string& Name);
  // False (LastError set) when the value could not be written.
  bool WriteString(const std::string& Name, const std::string& Value);
  // The key must have no sub-keys (Delphi's deletes them first; these are other programs'
  // entries, so they stay).
  bool DeleteKey(const std::string& Key);
  bool DeleteValue(const std::string& Name);
  std::vector<std::string> GetKeyNames();
  HKEY CurrentKey() const { return FCurrent; }

 private:
  HKEY FCurrent = nullptr;
};

// The whole store in its text form; the import replaces the store with a text of that form
// (parsed first: a text that does not parse changes nothing and answers ERROR_INVALID_DATA,
// with "line N: what is wrong" in ErrorMessage). For support and tests. The export of an
// imported text gives its bytes back when the text is in the canonical form.
LONG RegExportText(std::string& Text);
LONG RegImportText(const std::string& Text, std::string& ErrorMessage);

// The file that holds the store; tests point it elsewhere (the empty text restores the
// default).
std::string RegistryFile();
void SetRegistryFileForTesting(const std::string& File);

}  // namespace mirsek
