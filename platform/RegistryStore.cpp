#include "platform/RegistryStore.h"

#include <algorithm>

#include "platform/SysUtils.h"

namespace mirsek {

namespace {

// The index key: the hive, then the path folded to lower case (ASCII folding keeps the
// length, so the prefixes of a folded path are the folded prefixes).
std::string IndexKey(THive Hive, std::string_view Path) {
  std::string Key(1, static_cast<char>('0' + Hive));
  Key.reserve(Path.size() + 1);
  for (char C : Path) Key.push_back(AsciiLower(C));
  return Key;
}

bool HasControlByte(std::string_view S) {
  return std::any_of(S.begin(), S.end(), [](char C) { return IsControlByte(C); });
}

}  // namespace

std::string_view HiveName(THive Hive) {
  return Hive == hvCurrentUser ? "HKEY_CURRENT_USER" : "HKEY_LOCAL_MACHINE";
}

bool IsValidKeyName(std::string_view Name) {
  return !Name.empty() && Name.size() <= MaxKeyNameLength &&
         Name.find('\\') == std::string_view::npos && !HasControlByte(Name) && IsValidUtf8(Name);
}

bool IsValidKeyPath(std::string_view Path) {
  if (Path.empty()) return true;
  if (Path.size() > MaxKeyPathLength) return false;
  std::size_t Start = 0;
  for (;;) {
    const std::size_t End = Path.find('\\', Start);
    if (!IsValidKeyName(Path.substr(Start, End - Start))) return false;
    if (End == std::string_view::npos) return true;
    Start = End + 1;
  }
}

bool IsValidValueName(std::string_view Name) {
  return Name.size() <= MaxValueNameLength && !HasControlByte(Name) && IsValidUtf8(Name);
}

const TRegValue* TRegNode::FindValue(std::string_view ValueName) const {
  for (const TRegValue& V : Values)
    if (SameText(V.Name, ValueName)) return &V;
  return nullptr;
}

bool TRegNode::SetValue(std::string_view ValueName, std::string_view Data) {
  for (TRegValue& V : Values) {
    if (!SameText(V.Name, ValueName)) continue;
    if (V.Data == Data) return false;
    V.Data = Data;
    return true;
  }
  Values.push_back({std::string(ValueName), std::string(Data)});
  return true;
}

bool TRegNode::DeleteValue(std::string_view ValueName) {
  auto It = std::find_if(Values.begin(), Values.end(),
                         [&](const TRegValue& V) { return SameText(V.Name, ValueName); });
  if (It == Values.end()) return false;
  Values.erase(It);
  return true;
}

TRegNode* TRegStore::Find(THive Hive, std::string_view Path) const {
  auto It = FIndex.find(IndexKey(Hive, Path));
  return It == FIndex.end() ? nullptr : It->second;
}

TRegNode* TRegStore::Add(THive Hive, TRegNode* Parent, std::string_view Name) {
  auto Node = std::make_unique<TRegNode>();
  Node->Hive = Hive;
  Node->Name = Name;
  if (Parent != nullptr) {
    Node->Path = Parent->Path.empty() ? std::string(Name) : Parent->Path + "\\" + std::string(Name);
    Node->Parent = Parent;
    Parent->Children.push_back(Node.get());
  }
  TRegNode* Raw = Node.get();
  FIndex.emplace(IndexKey(Hive, Raw->Path), Raw);
  FNodes.push_back(std::move(Node));
  return Raw;
}

TRegNode* TRegStore::Create(THive Hive, std::string_view Path, bool* Created) {
  if (Created != nullptr) *Created = false;
  const std::string Folded = IndexKey(Hive, Path);
  auto Lookup = [&](std::size_t Length) {
    auto It = FIndex.find(Folded.substr(0, 1 + Length));
    return It == FIndex.end() ? nullptr : It->second;
  };
  if (TRegNode* Node = Lookup(Path.size())) return Node;
  if (Created != nullptr) *Created = true;

  TRegNode* Node = Lookup(0);
  if (Node == nullptr) Node = Add(Hive, nullptr, "");
  std::size_t Start = 0;
  while (Start < Path.size()) {
    std::size_t End = Path.find('\\', Start);
    if (End == std::string_view::npos) End = Path.size();
    TRegNode* Child = Lookup(End);
    Node = Child != nullptr ? Child : Add(Hive, Node, Path.substr(Start, End - Start));
    Start = End + 1;
  }
  return Node;
}

bool TRegStore::Delete(TRegNode* Node) {
  if (!Node->Children.empty()) return false;
  if (Node->Parent != nullptr) {
    auto& Siblings = Node->Parent->Children;
    Siblings.erase(std::find(Siblings.begin(), Siblings.end(), Node));
  }
  FIndex.erase(IndexKey(Node->Hive, Node->Path));
  FNodes.erase(std::find_if(FNodes.begin(), FNodes.end(),
                            [&](const std::unique_ptr<TRegNode>& N) { return N.get() == Node; }));
  return true;
}

}  // namespace mirsek
