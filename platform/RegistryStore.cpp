/*
 * Keeps the registry's keys in memory as a tree of heap-allocated nodes, and checks the names that
 * may enter it. The node list owns the nodes and fixes their order, while a hash index per hive
 * finds them by path and parent and child pointers link them. Creation and deletion must keep all
 * three in step. Lookups ignore ASCII case, so the hash and the comparison have to fold letters
 * alike. Paths are not checked on lookup or creation, so callers validate them first.
 */
#include "platform/RegistryStore.h"

#include <algorithm>
#include <cstring>

#include "platform/SysUtils.h"

namespace mirsek {

namespace {

bool HasControlByte(std::string_view S) {
  return std::any_of(S.begin(), S.end(), [](char C) { return IsControlByte(C); });
}

// Eight bytes with their ASCII capitals made small, all at once.
std::uint64_t FoldWord(std::uint64_t W) {
  constexpr std::uint64_t Ones = 0x0101010101010101ull, High = 0x8080808080808080ull;
  // Dropping the high bits keeps a sum from carrying into the next byte. For 'A' (0x41), FromA is
  // 0x80 and PastZ 0x66, so Capital is 0x80; shifted by 2 it gives 0x20, and the byte becomes
  // 0x61, 'a'. Bytes from 0x80 up are masked out by ~W.
  const std::uint64_t Low7 = W & ~High;
  const std::uint64_t FromA = Low7 + (0x80 - 'A') * Ones;      // high bit: at least 'A'
  const std::uint64_t PastZ = Low7 + (0x80 - 'Z' - 1) * Ones;  // high bit: past 'Z'
  const std::uint64_t Capital = FromA & ~PastZ & ~W & High;
  return W | (Capital >> 2);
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
    // For the last name End is npos, and substr cuts the count to what is left. A path such as
    // "a\" leaves an empty last name, which is refused here.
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
    // Only the data is replaced; the name keeps its first spelling and the value its place.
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
  constexpr std::uint64_t Mul = 0x9E3779B97F4A7C15ull;
  std::uint64_t H = S.size() * Mul;
  std::size_t I = 0;
  for (; I + 8 <= S.size(); I += 8) {
    std::uint64_t W;
    std::memcpy(&W, S.data() + I, 8);
    H = (H ^ FoldWord(W)) * Mul;
    H ^= H >> 32;
  }
  std::uint64_t Tail = 0;
  // The last 0 to 7 bytes, folded one by one. AsciiLower must agree with FoldWord, or paths
  // differing only in case would hash apart and not be found.
  for (std::size_t K = 0; I + K < S.size(); ++K)
    Tail |= std::uint64_t{static_cast<unsigned char>(AsciiLower(S[I + K]))} << (8 * K);
  H = (H ^ Tail) * Mul;
  return static_cast<std::size_t>(H ^ (H >> 29));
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
  // The index key is a view of the node's own Path, so Path must be complete here and must not
  // change later. Moving the unique_ptr leaves the node, and so the view, in place.
  FIndex[Hive].emplace(Raw->Path, Raw);
  FNodes.push_back(std::move(Node));
  return Raw;
}

TRegNode* TRegStore::Create(THive Hive, std::string_view Path, bool* Created, TRegNode* Near) {
  if (Created != nullptr) *Created = false;
  if (TRegNode* Node = Find(Hive, Path)) return Node;
  if (Created != nullptr) *Created = true;

  const std::size_t Slash = Path.rfind('\\');
  const std::size_t ParentLength = Slash == std::string_view::npos ? 0 : Slash;
  // Climbs from Near towards the root. Paths only get shorter on the way, so the climb can stop
  // once one is shorter than the parent sought.
  for (TRegNode* N = Near; N != nullptr && N->Hive == Hive; N = N->Parent) {
    if (N->Path.size() == ParentLength && SameText(N->Path, Path.substr(0, ParentLength)))
      return Add(Hive, N, Path.substr(ParentLength == 0 ? 0 : ParentLength + 1));
    if (N->Path.size() < ParentLength) break;
  }

  // The nearest key that is there, most often the parent; the hive root at the latest.
  std::size_t Known = Path.size();
  TRegNode* Node = nullptr;
  while (Node == nullptr) {
    // Known - 1 steps over the separator found last; at 0 it would wrap round, hence the test.
    const std::size_t Slash = Known == 0 ? std::string_view::npos : Path.rfind('\\', Known - 1);
    Known = Slash == std::string_view::npos ? 0 : Slash;
    Node = Find(Hive, Path.substr(0, Known));
    if (Node == nullptr && Known == 0) Node = Add(Hive, nullptr, "");
  }
  // With only "SOFTWARE" present, "SOFTWARE\A\B" arrives with Known 8: Start 9 adds "A", then
  // Start 11 adds "B", so each parent is listed before its child.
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
  // The index entry goes first, since its key views the Path that is freed with the node below.
  FIndex[Node->Hive].erase(FIndex[Node->Hive].find(Node->Path));
  FNodes.erase(std::find_if(FNodes.begin(), FNodes.end(),
                            [&](const std::unique_ptr<TRegNode>& N) { return N.get() == Node; }));
  return true;
}

}  // namespace mirsek
