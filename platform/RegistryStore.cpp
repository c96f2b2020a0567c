#include "platform/RegistryStore.h"

#include <algorithm>

#include "platform/SysUtils.h"

namespace mirsek {

namespace {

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

std::size_t TRegStore::TFoldHash::operator()(std::string_view S) const {
  std::uint64_t H = 14695981039346656037ull;  // FNV-1a
  for (char C : S) H = (H ^ static_cast<unsigned char>(AsciiLower(C))) * 1099511628211ull;
  return static_cast<std::size_t>(H);
}

bool TRegStore::TFoldEqual::operator()(std::string_view A, std::string_view B) const {
  return SameText(A, B);
}

void TRegStore::Reserve(std::size_t Keys) {
  FNodes.reserve(Keys);
  for (TIndex& Index : FIndex) Index.reserve(Keys);
}

TRegNode* TRegStore::Find(THive Hive, std::string_view Path) const {
  auto It = FIndex[Hive].find(Path);
  return It == FIndex[Hive].end() ? nullptr : It->second;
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
  FIndex[Hive].emplace(Raw->Path, Raw);
  FNodes.push_back(std::move(Node));
  return Raw;
}

TRegNode* TRegStore::Create(THive Hive, std::string_view Path, bool* Created) {
  if (Created != nullptr) *Created = false;
  if (TRegNode* Node = Find(Hive, Path)) return Node;
  if (Created != nullptr) *Created = true;

  // The nearest key that is there, most often the parent; the hive root at the latest.
  std::size_t Known = Path.size();
  TRegNode* Node = nullptr;
  while (Node == nullptr) {
    const std::size_t Slash = Known == 0 ? std::string_view::npos : Path.rfind('\\', Known - 1);
    Known = Slash == std::string_view::npos ? 0 : Slash;
    Node = Find(Hive, Path.substr(0, Known));
    if (Node == nullptr && Known == 0) Node = Add(Hive, nullptr, "");
  }
  for (std::size_t Start = Known == 0 ? 0 : Known + 1; Start < Path.size();) {
    std::size_t End = Path.find('\\', Start);
    if (End == std::string_view::npos) End = Path.size();
    Node = Add(Hive, Node, Path.substr(Start, End - Start));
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
  FIndex[Node->Hive].erase(FIndex[Node->Hive].find(Node->Path));
  FNodes.erase(std::find_if(FNodes.begin(), FNodes.end(),
                            [&](const std::unique_ptr<TRegNode>& N) { return N.get() == Node; }));
  return true;
}

}  // namespace mirsek
