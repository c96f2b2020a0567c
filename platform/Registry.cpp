// The Reg* functions and TRegistry: key handles over the store of RegistryFile.h.
#include "platform/Registry.h"

#include <cstring>
#include <mutex>
#include <unordered_set>

#include "platform/RegistryFile.h"

namespace mirsek {

// An open key: where it is and what it may do. The store is looked up by path on every call,
// since another process may have changed it in between.
struct TRegKey {
  // The classes view has no hive of its own; it is a path below hvLocalMachine.
  THive Hive = hvLocalMachine;
  std::string Path;  // below the hive, as first written
  // The rights asked for when the handle was opened. Can checks them on later calls; the store
  // itself keeps no rights.
  REGSAM Access = 0;
  // A hive or the classes view (or a handle opened on one): always there, created in the
  // store when something is written into it.
  bool Root = false;
};

namespace {

// A static object whose address serves as the predefined handle, so it stays valid for the whole
// run and is never deleted.
TRegKey& ClassesRoot() {
  static TRegKey K{hvLocalMachine, std::string(ClassesPath), KEY_ALL_ACCESS, true};
  return K;
}
TRegKey& CurrentUser() {
  static TRegKey K{hvCurrentUser, "", KEY_ALL_ACCESS, true};
  return K;
}
TRegKey& LocalMachine() {
  static TRegKey K{hvLocalMachine, "", KEY_ALL_ACCESS, true};
  return K;
}

// Compares addresses, not the Root flag: a handle that was opened on a hive has Root set too, but
// it lives on the heap and must be closed.
bool IsPredefined(HKEY Key) {
  return Key == &ClassesRoot() || Key == &CurrentUser() || Key == &LocalMachine();
}

// The handles opened and not yet closed, so that a stale or foreign pointer is refused.
std::mutex gHandlesMutex;
// Built on first use. HandlesMutex must be held while the set is read or changed.
std::unordered_set<const TRegKey*>& Handles() {
  static std::unordered_set<const TRegKey*> H;
  return H;
}

HKEY NewHandle(TRegKey Key) {
  auto* K = new TRegKey(std::move(Key));
  std::lock_guard<std::mutex> G(gHandlesMutex);
  Handles().insert(K);
  return K;
}

const TRegKey* Resolve(HKEY Key) {
  if (Key == nullptr) return nullptr;
  if (IsPredefined(Key)) return Key;
  std::lock_guard<std::mutex> G(gHandlesMutex);
  return Handles().count(Key) != 0 ? Key : nullptr;
}

// All the bits of Rights must be present. Rights of 0 passes for any handle, which RegReadString
// and RegSubKeyNames use.
bool Can(const TRegKey& K, REGSAM Rights) { return (K.Access & Rights) == Rights; }

// The path below the hive that SubKey of K names; ERROR_BAD_PATHNAME for a malformed one.
LONG TargetPath(const TRegKey& K, const char* SubKey, std::string& Path) {
  const std::string_view Sub = SubKey != nullptr ? SubKey : "";
  if (!IsValidKeyPath(Sub)) return ERROR_BAD_PATHNAME;
  // Joins without a stray separator: "Software" and "Edit" give "Software\Edit", while an empty
  // side leaves the other as it is.
  if (K.Path.empty() || Sub.empty()) {
    Path = K.Path.empty() ? std::string(Sub) : K.Path;
  } else {
    Path = K.Path + "\\" + std::string(Sub);
  }
  // Checked again after joining, as a valid SubKey does not prove the whole path valid.
  return IsValidKeyPath(Path) ? ERROR_SUCCESS : ERROR_BAD_PATHNAME;
}

// Null and "" both stand for the key itself.
bool IsEmpty(const char* S) { return S == nullptr || *S == 0; }

// The store's node for K: null for a root not created yet; ERROR_KEY_DELETED for an open key
// that is gone.
LONG FindKey(const TRegStore& S, const TRegKey& K, TRegNode*& Node) {
  Node = S.Find(K.Hive, K.Path);
  return Node == nullptr && !K.Root ? ERROR_KEY_DELETED : ERROR_SUCCESS;
}

// Like FindKey, but a root is created.
LONG MakeKey(TRegStore& S, const TRegKey& K, TRegNode*& Node, bool& Changed) {
  // Only a root may be created here. Writing through a handle whose key was deleted must fail and
  // not bring the key back.
  if (!K.Root) return FindKey(S, K, Node);
  bool Created = false;
  Node = S.Create(K.Hive, K.Path, &Created);
  // Adds to what the caller already noted, so an earlier change is not lost.
  Changed = Changed || Created;
  return ERROR_SUCCESS;
}

// The string value ValueName of SubKey below Key, in one read.
LONG QueryString(HKEY Key, const char* SubKey, const char* ValueName, REGSAM Needs,
                 std::string& Out) {
  const TRegKey* K = Resolve(Key);
  if (K == nullptr) return ERROR_INVALID_HANDLE;
  if (!Can(*K, Needs)) return ERROR_ACCESS_DENIED;
  const std::string_view Name = ValueName != nullptr ? ValueName : "";
  std::string Path;
  if (LONG E = TargetPath(*K, SubKey, Path)) return E;
  return ReadStore([&](const TRegStore& S) {
    TRegNode* Node = nullptr;
    // The open key is checked before SubKey, so a deleted one is reported as ERROR_KEY_DELETED and
    // not as a missing file.
    if (LONG E = FindKey(S, *K, Node)) return E;
    // With an empty SubKey the node from FindKey is kept. It may be null for a root not created
    // yet, which then has no values.
    if (!IsEmpty(SubKey) && (Node = S.Find(K->Hive, Path)) == nullptr) return ERROR_FILE_NOT_FOUND;
    const TRegValue* V = Node != nullptr ? Node->FindValue(Name) : nullptr;
    if (V == nullptr) return ERROR_FILE_NOT_FOUND;
    Out = V->Data;
    return ERROR_SUCCESS;
  });
}

// Appends the names of the direct children to Out without clearing it. A root not created yet
// succeeds with no names.
LONG ListSubKeys(HKEY Key, const char* SubKey, REGSAM Needs, std::vector<std::string>& Out) {
  const TRegKey* K = Resolve(Key);
  if (K == nullptr) return ERROR_INVALID_HANDLE;
  if (!Can(*K, Needs)) return ERROR_ACCESS_DENIED;
  std::string Path;
  if (LONG E = TargetPath(*K, SubKey, Path)) return E;
  return ReadStore([&](const TRegStore& S) {
    TRegNode* Node = nullptr;
    if (LONG E = FindKey(S, *K, Node)) return E;
    if (!IsEmpty(SubKey) && (Node = S.Find(K->Hive, Path)) == nullptr) return ERROR_FILE_NOT_FOUND;
    if (Node != nullptr)
      for (const TRegNode* Child : Node->Children) Out.push_back(Child->Name);
    return ERROR_SUCCESS;
  });
}

}  // namespace

HKEY HKeyClassesRoot() { return &ClassesRoot(); }
HKEY HKeyCurrentUser() { return &CurrentUser(); }
HKEY HKeyLocalMachine() { return &LocalMachine(); }

LONG RegCreateKeyExA(HKEY Key, const char* SubKey, DWORD /*Reserved*/, const char* /*Class*/,
                     DWORD /*Options*/, REGSAM Sam, const void* /*Security*/, HKEY* Result,
                     DWORD* Disposition) {
  // Checked before anything else, because the result is set to null next, so that callers find no
  // stale handle after a later failure.
  if (Result == nullptr) return ERROR_INVALID_PARAMETER;
  *Result = nullptr;
  const TRegKey* K = Resolve(Key);
  if (K == nullptr) return ERROR_INVALID_HANDLE;
  // Asked for even when the key turns out to exist and nothing is created.
  if (!Can(*K, KEY_CREATE_SUB_KEY)) return ERROR_ACCESS_DENIED;
  std::string Path;
  if (LONG E = TargetPath(*K, SubKey, Path)) return E;
  const bool Self = IsEmpty(SubKey);

  // A key that is there already is opened without a write, so a store that may only be read
  // still opens it.
  std::string Stored;
  bool Exists = false;
  LONG E = ReadStore([&](const TRegStore& S) {
    TRegNode* Node = nullptr;
    if (LONG D = FindKey(S, *K, Node)) return D;
    if (!Self) Node = S.Find(K->Hive, Path);
    // With an empty SubKey the key counts as existing even if its root has no node yet, so opening
    // a root writes nothing.
    Exists = Node != nullptr || Self;
    // Takes the stored spelling of the path where there is a node, so the handle carries the path
    // as first written.
    Stored = Node != nullptr ? Node->Path : Path;
    return ERROR_SUCCESS;
  });
  // Other read errors do not end the call: Exists is then still false, ChangeStore is tried and
  // its result decides.
  if (E == ERROR_KEY_DELETED) return E;
  bool Created = false;
  if (!Exists) {
    E = ChangeStore([&](TRegStore& S, bool& Changed) {
      TRegNode* Node = nullptr;
      // Looked up again, because another process may have deleted the open key between the read
      // and this change.
      if (LONG D = FindKey(S, *K, Node)) return D;
      Node = S.Create(K->Hive, Path, &Created);
      // If another process made the key in the meantime, Create finds it, nothing is marked as
      // changed and the disposition says opened.
      Changed = Created;
      Stored = Node->Path;
      return ERROR_SUCCESS;
    });
    if (E != ERROR_SUCCESS) return E;
  }
  if (Disposition != nullptr)
    *Disposition = Created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
  *Result = NewHandle({K->Hive, Stored, Sam, K->Root && Self});
  return ERROR_SUCCESS;
}

// Opens without ever writing. The rights of the new handle come from Sam alone, not from those of
// Key. A missing key gives ERROR_FILE_NOT_FOUND, but a root opens even before it has a node.
LONG RegOpenKeyExA(HKEY Key, const char* SubKey, DWORD /*Options*/, REGSAM Sam, HKEY* Result) {
  if (Result == nullptr) return ERROR_INVALID_PARAMETER;
  *Result = nullptr;
  const TRegKey* K = Resolve(Key);
  if (K == nullptr) return ERROR_INVALID_HANDLE;
  std::string Path;
  if (LONG E = TargetPath(*K, SubKey, Path)) return E;
  const bool Self = IsEmpty(SubKey);
  // Kept as it is when SubKey is empty; otherwise replaced by the path found in the store.
  std::string Stored = Path;
  const LONG E = ReadStore([&](const TRegStore& S) {
    TRegNode* Node = nullptr;
    if (LONG D = FindKey(S, *K, Node)) return D;
    if (Self) return ERROR_SUCCESS;
    Node = S.Find(K->Hive, Path);
    if (Node == nullptr) return ERROR_FILE_NOT_FOUND;
    Stored = Node->Path;
    return ERROR_SUCCESS;
  });
  if (E != ERROR_SUCCESS) return E;
  *Result = NewHandle({K->Hive, Stored, Sam, K->Root && Self});
  return ERROR_SUCCESS;
}

LONG RegCloseKey(HKEY Key) {
  if (Key == nullptr) return ERROR_INVALID_HANDLE;
  if (IsPredefined(Key)) return ERROR_SUCCESS;
  {
    std::lock_guard<std::mutex> G(gHandlesMutex);
    if (Handles().erase(Key) == 0) return ERROR_INVALID_HANDLE;
  }
  delete Key;
  return ERROR_SUCCESS;
}

LONG RegQueryValueExA(HKEY Key, const char* ValueName, DWORD* /*Reserved*/, DWORD* Type,
                      std::uint8_t* Data, DWORD* DataSize) {
  if (Data != nullptr && DataSize == nullptr) return ERROR_INVALID_PARAMETER;
  std::string Value;
  if (LONG E = QueryString(Key, nullptr, ValueName, KEY_QUERY_VALUE, Value)) return E;
  if (Type != nullptr) *Type = REG_SZ;
  if (DataSize == nullptr) return ERROR_SUCCESS;
  // The size with its terminator must fit a DWORD; 0xFFFFFFFF plus 1 would wrap to 0.
  if (Value.size() >= 0xFFFFFFFFu) return ERROR_MORE_DATA;
  // The terminator is counted: "Open" needs 5 bytes.
  const auto Needed = static_cast<DWORD>(Value.size() + 1);
  // Saved before the needed size overwrites it on the next line.
  const DWORD Room = *DataSize;
  *DataSize = Needed;
  if (Data == nullptr) return ERROR_SUCCESS;
  // Nothing is copied, but DataSize already tells the caller how much room to bring for a second
  // try.
  if (Room < Needed) return ERROR_MORE_DATA;
  std::memcpy(Data, Value.data(), Value.size());
  Data[Value.size()] = 0;
  return ERROR_SUCCESS;
}

LONG RegSetValueExA(HKEY Key, const char* ValueName, DWORD /*Reserved*/, DWORD Type,
                    const std::uint8_t* Data, DWORD DataSize) {
  const TRegKey* K = Resolve(Key);
  if (K == nullptr) return ERROR_INVALID_HANDLE;
  const std::string_view Name = ValueName != nullptr ? ValueName : "";
  // Strings are the one type the store takes. A null Data is accepted with size 0 and stores an
  // empty string.
  if (Type != REG_SZ || (Data == nullptr && DataSize != 0) || !IsValidValueName(Name))
    return ERROR_INVALID_PARAMETER;
  if (!Can(*K, KEY_SET_VALUE)) return ERROR_ACCESS_DENIED;
  const char* Bytes = reinterpret_cast<const char*>(Data);
  // The value ends at the first null byte or at DataSize, whichever comes first: "abc" stores the
  // same three characters with size 3 or 4.
  const std::string_view Value(Bytes, Bytes != nullptr ? ::strnlen(Bytes, DataSize) : 0);
  return ChangeStore([&](TRegStore& S, bool& Changed) {
    TRegNode* Node = nullptr;
    if (LONG E = MakeKey(S, *K, Node, Changed)) return E;
    // SetValue stands on the left so that it runs even when creating the root has already set
    // Changed; the other way round, "||" would skip the write.
    Changed = Node->SetValue(Name, Value) || Changed;
    return ERROR_SUCCESS;
  });
}

LONG RegDeleteValueA(HKEY Key, const char* ValueName) {
  const TRegKey* K = Resolve(Key);
  if (K == nullptr) return ERROR_INVALID_HANDLE;
  if (!Can(*K, KEY_SET_VALUE)) return ERROR_ACCESS_DENIED;
  const std::string_view Name = ValueName != nullptr ? ValueName : "";
  return ChangeStore([&](TRegStore& S, bool& Changed) {
    TRegNode* Node = nullptr;
    // FindKey and not MakeKey: deleting from a root not created yet must not create it, and ends
    // in ERROR_FILE_NOT_FOUND.
    if (LONG E = FindKey(S, *K, Node)) return E;
    Changed = Node != nullptr && Node->DeleteValue(Name);
    return Changed ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
  });
}

LONG RegDeleteKeyA(HKEY Key, const char* SubKey) {
  // Null is refused here, while "" is accepted and means the open key itself. After that key is
  // deleted its handle still has to be closed, and other calls on it answer ERROR_KEY_DELETED.
  if (SubKey == nullptr) return ERROR_INVALID_PARAMETER;
  const TRegKey* K = Resolve(Key);
  if (K == nullptr) return ERROR_INVALID_HANDLE;
  std::string Path;
  if (LONG E = TargetPath(*K, SubKey, Path)) return E;
  if (IsEmpty(SubKey) && K->Root) return ERROR_ACCESS_DENIED;  // a hive is never deleted
  return ChangeStore([&](TRegStore& S, bool& Changed) {
    TRegNode* Node = nullptr;
    if (LONG E = FindKey(S, *K, Node)) return E;
    Node = S.Find(K->Hive, Path);
    if (Node == nullptr) return ERROR_FILE_NOT_FOUND;
    // A key goes only when it has no subkeys; callers must delete from the leaves up. Values do
    // not stand in the way.
    if (!Node->Children.empty()) return ERROR_ACCESS_DENIED;
    Changed = S.Delete(Node);
    return ERROR_SUCCESS;
  });
}

LONG RegEnumKeyExA(HKEY Key, DWORD Index, char* Name, DWORD* NameSize, DWORD* /*Reserved*/,
                   char* Class, DWORD* ClassSize, void* LastWriteTime) {
  if (Name == nullptr || NameSize == nullptr) return ERROR_INVALID_PARAMETER;
  const TRegKey* K = Resolve(Key);
  if (K == nullptr) return ERROR_INVALID_HANDLE;
  if (!Can(*K, KEY_ENUMERATE_SUB_KEYS)) return ERROR_ACCESS_DENIED;
  std::string Found;
  const LONG E = ReadStore([&](const TRegStore& S) {
    TRegNode* Node = nullptr;
    if (LONG D = FindKey(S, *K, Node)) return D;
    // Index counts in the store as it is at this call, so keys added or deleted between two calls
    // can make a loop skip or repeat names.
    if (Node == nullptr || Index >= Node->Children.size()) return ERROR_NO_MORE_ITEMS;
    Found = Node->Children[Index]->Name;
    return ERROR_SUCCESS;
  });
  if (E != ERROR_SUCCESS) return E;
  // NameSize counts the terminator on the way in but not on the way out: "Edit" needs 5 and
  // answers 4. When the room is too small, the size is left as it was.
  if (*NameSize <= Found.size()) return ERROR_MORE_DATA;
  std::memcpy(Name, Found.c_str(), Found.size() + 1);
  *NameSize = static_cast<DWORD>(Found.size());
  if (Class != nullptr && ClassSize != nullptr && *ClassSize > 0) Class[0] = 0;
  if (ClassSize != nullptr) *ClassSize = 0;
  if (LastWriteTime != nullptr) std::memset(LastWriteTime, 0, 8);  // no times are kept
  return ERROR_SUCCESS;
}

LONG RegQueryInfoKeyA(HKEY Key, DWORD* SubKeys, DWORD* Values) {
  const TRegKey* K = Resolve(Key);
  if (K == nullptr) return ERROR_INVALID_HANDLE;
  if (!Can(*K, KEY_QUERY_VALUE)) return ERROR_ACCESS_DENIED;
  return ReadStore([&](const TRegStore& S) {
    TRegNode* Node = nullptr;
    if (LONG E = FindKey(S, *K, Node)) return E;
    // A root without a node yet reports zero subkeys and values instead of an error.
    if (SubKeys != nullptr) *SubKeys = Node != nullptr ? DWORD(Node->Children.size()) : 0;
    if (Values != nullptr) *Values = Node != nullptr ? DWORD(Node->Values.size()) : 0;
    return ERROR_SUCCESS;
  });
}

std::optional<std::string> RegReadString(HKEY Root, const std::string& SubKey,
                                         const std::string& ValueName, LONG* Error) {
  std::string Value;
  // Passes 0 as the needed rights, so this works on any live handle whatever it was opened for.
  const LONG E = QueryString(Root, SubKey.c_str(), ValueName.c_str(), 0, Value);
  // Set on success as well, so the caller can read it without looking at the result first.
  if (Error != nullptr) *Error = E;
  if (E != ERROR_SUCCESS) return std::nullopt;
  return Value;
}

std::vector<std::string> RegSubKeyNames(HKEY Root, const std::string& SubKey) {
  std::vector<std::string> Names;
  // A failure and a key without subkeys both come back as an empty list.
  if (ListSubKeys(Root, SubKey.c_str(), 0, Names) != ERROR_SUCCESS) Names.clear();
  return Names;
}

LONG RegExportText(std::string& Text) {
  return ReadStore([&](const TRegStore& S) {
    Text = FormatRegistryText(S);
    return ERROR_SUCCESS;
  });
}

LONG RegImportText(const std::string& Text, std::string& ErrorMessage) {
  TRegStore Parsed;
  // Parsed into a separate store first, so a malformed text leaves the real one untouched.
  if (!ParseRegistryText(Text, Parsed, ErrorMessage)) return ERROR_INVALID_DATA;
  ErrorMessage.clear();
  return ChangeStore([&](TRegStore& S, bool& Changed) {
    // Replaces the whole store and merges nothing. Open handles whose path is not in the new text
    // answer ERROR_KEY_DELETED from then on.
    S = std::move(Parsed);
    Changed = true;
    return ERROR_SUCCESS;
  });
}

// ---- TRegistry ----

namespace {

// Delphi's rule: a key starting with "\" is below RootKey, any other below the open key (or
// RootKey when none is open). Strips the "\".
HKEY BaseKey(const TRegistry& R, std::string& Key) {
  // With "Software" open, "Edit" is looked up below it, while "\Edit" becomes "Edit" below
  // RootKey. One leading "\" is removed, no more.
  const bool Relative = Key.empty() || Key.front() != '\\';
  if (!Relative) Key.erase(0, 1);
  return Relative && R.CurrentKey() != nullptr ? R.CurrentKey() : R.RootKey;
}

}  // namespace

TRegistry::TRegistry(REGSAM Access) : Access(Access) {}

TRegistry::~TRegistry() { CloseKey(); }

bool TRegistry::OpenKey(const std::string& Key, bool CanCreate) {
  // A copy, because BaseKey may strip the leading "\" from it.
  std::string S = Key;
  const HKEY Base = BaseKey(*this, S);
  HKEY Opened = nullptr;
  // An empty name refers to the base key itself, so there is nothing to create and a plain open
  // will do.
  LastError = !CanCreate || S.empty()
                  ? RegOpenKeyExA(Base, S.c_str(), 0, Access, &Opened)
                  : RegCreateKeyExA(Base, S.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, Access,
                                    nullptr, &Opened, nullptr);
  if (LastError != ERROR_SUCCESS) return false;
  // The old key is closed after the new one is open: it may be the base of this very lookup, and a
  // failed open must leave it current.
  CloseKey();
  FCurrent = Opened;
  return true;
}

bool TRegistry::OpenKeyReadOnly(const std::string& Key) {
  std::string S = Key;
  const HKEY Base = BaseKey(*this, S);
  HKEY Opened = nullptr;
  // Asks for KEY_READ whatever Access holds, so writes through the opened key are denied.
  LastError = RegOpenKeyExA(Base, S.c_str(), 0, KEY_READ, &Opened);
  if (LastError != ERROR_SUCCESS) return false;
  CloseKey();
  FCurrent = Opened;
  return true;
}

void TRegistry::CloseKey() {
  if (FCurrent == nullptr) return;
  RegCloseKey(FCurrent);
  // Cleared so that the destructor or a second call finds nothing left to close.
  FCurrent = nullptr;
}

// Opens the key briefly and closes it again. Neither the current key nor LastError changes.
bool TRegistry::KeyExists(const std::string& Key) {
  std::string S = Key;
  const HKEY Base = BaseKey(*this, S);
  HKEY Opened = nullptr;
  if (RegOpenKeyExA(Base, S.c_str(), 0, KEY_READ, &Opened) != ERROR_SUCCESS) return false;
  RegCloseKey(Opened);
  return true;
}

bool TRegistry::HasSubKeys() {
  DWORD Count = 0;
  // With no key open FCurrent is null, so this gives ERROR_INVALID_HANDLE and the answer is false.
  LastError = RegQueryInfoKeyA(FCurrent, &Count, nullptr);
  return LastError == ERROR_SUCCESS && Count > 0;
}

bool TRegistry::ValueExists(const std::string& Name) {
  // Asks for neither type, data nor size, so success means just that the value is there and may be
  // read.
  LastError = RegQueryValueExA(FCurrent, Name.c_str(), nullptr, nullptr, nullptr, nullptr);
  return LastError == ERROR_SUCCESS;
}

std::string TRegistry::ReadString(const std::string& Name) {
  std::string Value;
  LastError = QueryString(FCurrent, nullptr, Name.c_str(), KEY_QUERY_VALUE, Value);
  // A missing value and an empty one look the same here; LastError tells them apart.
  return LastError == ERROR_SUCCESS ? Value : std::string();
}

bool TRegistry::WriteString(const std::string& Name, const std::string& Value) {
  // The size includes the terminator, which RegSetValueExA drops. A null byte inside Value would
  // end the stored string there.
  LastError = RegSetValueExA(FCurrent, Name.c_str(), 0, REG_SZ,
                             reinterpret_cast<const std::uint8_t*>(Value.c_str()),
                             static_cast<DWORD>(Value.size() + 1));
  return LastError == ERROR_SUCCESS;
}

bool TRegistry::DeleteKey(const std::string& Key) {
  std::string S = Key;
  const HKEY Base = BaseKey(*this, S);
  // An empty name deletes the open key itself, which stays current until CloseKey. Keys with
  // subkeys are refused.
  LastError = RegDeleteKeyA(Base, S.c_str());
  return LastError == ERROR_SUCCESS;
}

bool TRegistry::DeleteValue(const std::string& Name) {
  LastError = RegDeleteValueA(FCurrent, Name.c_str());
  return LastError == ERROR_SUCCESS;
}

std::vector<std::string> TRegistry::GetKeyNames() {
  std::vector<std::string> Names;
  // Unlike RegSubKeyNames, this needs the right to enumerate and leaves the reason for an empty
  // list in LastError.
  LastError = ListSubKeys(FCurrent, nullptr, KEY_ENUMERATE_SUB_KEYS, Names);
  return Names;
}

}  // namespace mirsek
