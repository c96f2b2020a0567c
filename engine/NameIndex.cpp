#include "engine/NameIndex.h"

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <shared_mutex>
#include <thread>
#include <unordered_map>

#include "engine/uNameFilters.h"
#include "platform/CacheFile.h"
#include "platform/FileFind.h"
#include "platform/ProcessLimits.h"
#include "platform/WorkerPool.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace mirsek {

namespace {

constexpr std::uint32_t None = ~std::uint32_t{0};

// ---- Kinds ---------------------------------------------------------------------------------

// An entry is stored as one kind byte, its name and a NUL. The kind byte is never 0, so a
// NUL always ends a name and the byte after it starts the next entry.
enum : unsigned char { kDir = 1, kFile = 2, kLink = 3, kOther = 4, kHidden = 8 };

unsigned char KindCode(std::int32_t Attr) {
  unsigned char Code = (Attr & faSymLink) != 0     ? kLink
                       : (Attr & faDirectory) != 0 ? kDir
                       : (Attr & faArchive) != 0   ? kFile
                                                   : kOther;
  if ((Attr & faHidden) != 0) Code |= kHidden;
  return Code;
}

// The listing's bits of a kind byte; 0 for a byte that is no kind (a damaged entry).
std::int32_t KindAttr(unsigned char Code) {
  static constexpr std::int32_t Base[8] = {0,         faDirectory, faArchive, faSymLink,
                                           faSysFile, 0,           0,         0};
  if (Code >= 16) return 0;
  const std::int32_t A = Base[Code & 7];
  return A == 0 ? 0 : A | ((Code & kHidden) != 0 ? faHidden : 0);
}

bool IsDots(const char* Name) {
  return Name[0] == '.' && (Name[1] == 0 || (Name[1] == '.' && Name[2] == 0));
}

// ---- Checksum ------------------------------------------------------------------------------

// A 64-bit multiply-rotate hash over four lanes: fast enough to check a whole index at every
// load, strong enough to catch damaged or truncated files.
constexpr std::uint64_t P1 = 0x9E3779B185EBCA87ULL, P2 = 0xC2B2AE3D27D4EB4FULL,
                        P3 = 0x165667B19E3779F9ULL;

inline std::uint64_t Rotl(std::uint64_t X, int R) { return (X << R) | (X >> (64 - R)); }
inline std::uint64_t Load64(const unsigned char* P) {
  std::uint64_t V;
  std::memcpy(&V, P, 8);
  return V;
}
inline std::uint64_t Mix(std::uint64_t Acc, std::uint64_t V) { return Rotl(Acc + V * P2, 31) * P1; }

std::uint64_t Checksum(const void* Data, std::size_t Size, std::uint64_t Seed) {
  const auto* P = static_cast<const unsigned char*>(Data);
  const unsigned char* End = P + Size;
  std::uint64_t A = Seed + P1 + P2, B = Seed + P2, C = Seed, D = Seed - P1;
  while (End - P >= 32) {
    A = Mix(A, Load64(P));
    B = Mix(B, Load64(P + 8));
    C = Mix(C, Load64(P + 16));
    D = Mix(D, Load64(P + 24));
    P += 32;
  }
  std::uint64_t H = Rotl(A, 1) + Rotl(B, 7) + Rotl(C, 12) + Rotl(D, 18) + Size;
  while (End - P >= 8) {
    H = Rotl(H ^ Mix(0, Load64(P)), 27) * P1 + P3;
    P += 8;
  }
  while (P < End) H = Rotl(H ^ (*P++ * P3), 11) * P1;
  H ^= H >> 33;
  H *= P2;
  H ^= H >> 29;
  H *= P3;
  return H ^ (H >> 32);
}

std::uint64_t TextHash(std::string_view S) { return Checksum(S.data(), S.size(), 0x6D69727365UL); }

// ---- Storage that may lie in a mapped file -------------------------------------------------

// An array read where it lies in the index file's mapping, copied into memory of its own at
// the first change.
template <class T>
class TStore {
 public:
  const T* Data() const { return FOwned ? FOwn.data() : FData; }
  std::size_t Size() const { return FOwned ? FOwn.size() : FSize; }
  const T& operator[](std::size_t I) const { return Data()[I]; }
  void Borrow(const T* Data, std::size_t Size) {
    FOwn.clear();
    FOwn.shrink_to_fit();
    FData = Data;
    FSize = Size;
    FOwned = false;
  }
  std::vector<T>& Own() {
    if (!FOwned) {
      FOwn.assign(FData, FData + FSize);
      FOwned = true;
    }
    return FOwn;
  }
  // Holds V instead of what it held, borrowed or not.
  void Set(std::vector<T>&& V) {
    FOwn = std::move(V);
    FOwned = true;
  }
  std::size_t Bytes() const { return FOwned ? FOwn.capacity() * sizeof(T) : 0; }
  bool Owned() const { return FOwned; }

 private:
  std::vector<T> FOwn;
  const T* FData = nullptr;
  std::size_t FSize = 0;
  bool FOwned = true;
};

// ---- The tree of one root ------------------------------------------------------------------

enum : std::uint32_t {
  ffUnread = 1,   // could not be listed (Error says why): no entries
  ffOtherFs = 2,  // on another file system than the root: listed in its parent, not entered
  ffStale = 4,    // read too close to a change to trust its stamp, or gone: read again next time
  ffDead = 8,     // no longer part of the tree (a record left until the next compaction)
};

// One folder; the layout of the file's folder table too (little-endian).
struct TFolderRec {
  std::uint64_t Names = 0;  // where its entries start in the blob
  std::uint32_t Bytes = 0;  // their bytes
  std::uint32_t Count = 0;  // entries, "." and ".." not counted
  std::uint32_t Parent = None;
  std::uint32_t NameAt = 0;  // where its name starts among its parent's entries
  std::uint32_t Kids =
      0;  // its subfolders, in entry order: Kids .. Kids + KidCount in the kid table
  std::uint32_t KidCount = 0;
  std::uint64_t Ino = 0;
  std::int64_t MTime = 0;
  std::int64_t CTime = 0;
  std::uint32_t Flags = 0;
  std::uint32_t Error = 0;
};
static_assert(sizeof(TFolderRec) == 64);

// A tree made from the file system: folders in walk order, the first one its top.
struct TTree {
  std::vector<TFolderRec> Folders;
  std::vector<std::uint32_t> Kids;
  std::string Blob;
  std::int64_t Names = 0;
};

struct TRoot {
  std::string Path;  // with its trailing "/"
  std::string File;
  std::uint64_t Dev = 0;
  TCacheFileView View;
  TStore<TFolderRec> Folders;
  TStore<std::uint32_t> Kids;
  TStore<char> Blob;
  std::int64_t Names = 0;
  std::int64_t LiveFolders = 0;
  std::uint64_t Garbage = 0;  // blob bytes and records no longer used
  std::int64_t Updated = 0;
  std::int64_t FileBytes = 0;
  std::string LoadProblem;
  bool Built = false;
  bool Dirty = false;

  // Walk order, made again after a change: Order[pos] is a folder; Pos[folder] its place;
  // End[folder] the place after its subtree; Cum[pos] the entry bytes before that place.
  mutable std::mutex OrderLock;
  mutable bool OrderValid = false;
  mutable std::vector<std::uint32_t> Order, Pos, End;
  mutable std::vector<std::uint64_t> Cum;

  const TFolderRec& F(std::uint32_t Id) const { return Folders[Id]; }
  const char* Block(const TFolderRec& R) const { return Blob.Data() + R.Names; }
  // The folder's own name (the root's is empty).
  const char* NameOf(std::uint32_t Id) const {
    const TFolderRec& R = F(Id);
    if (R.Parent == None) return "";
    return Block(F(R.Parent)) + R.NameAt;
  }
  std::string PathOf(std::uint32_t Id) const {
    std::vector<const char*> Parts;
    for (std::uint32_t I = Id; I != None && F(I).Parent != None; I = F(I).Parent)
      Parts.push_back(NameOf(I));
    std::string P = Path;
    for (auto It = Parts.rbegin(); It != Parts.rend(); ++It) P.append(*It).push_back('/');
    return P;
  }
  void MakeOrder() const;
  void EnsureOrder() const {
    const std::lock_guard<std::mutex> G(OrderLock);
    if (!OrderValid) MakeOrder();
  }
  std::size_t MemoryBytes() const {
    return Folders.Bytes() + Kids.Bytes() + Blob.Bytes() + View.Size() +
           (Order.capacity() + Pos.capacity() + End.capacity()) * 4 + Cum.capacity() * 8;
  }
};

void TRoot::MakeOrder() const {
  const std::size_t N = Folders.Size();
  Order.clear();
  Pos.assign(N, None);
  End.assign(N, 0);
  Cum.clear();
  if (N == 0) {
    OrderValid = true;
    return;
  }
  Order.reserve(static_cast<std::size_t>(LiveFolders));
  // Depth first, subfolders in entry order: the order of the serial walk.
  std::vector<std::pair<std::uint32_t, std::uint32_t>> Stack;  // folder, next kid
  std::uint64_t Bytes = 0;
  auto Enter = [&](std::uint32_t Id) {
    Pos[Id] = static_cast<std::uint32_t>(Order.size());
    Order.push_back(Id);
    Cum.push_back(Bytes);
    Bytes += F(Id).Bytes;
    Stack.emplace_back(Id, 0);
  };
  Enter(0);
  while (!Stack.empty()) {
    auto& [Id, Next] = Stack.back();
    const TFolderRec& R = F(Id);
    if (Next < R.KidCount) {
      const std::uint32_t Kid = Kids[R.Kids + Next++];
      Enter(Kid);
    } else {
      End[Id] = static_cast<std::uint32_t>(Order.size());
      Stack.pop_back();
    }
  }
  Cum.push_back(Bytes);
  OrderValid = true;
}

// ---- Reading the file system ---------------------------------------------------------------

// What the settings leave out of every folder.
struct TLeaveOut {
  bool Hidden = true;
  TNameFilters Skip;
};

// One folder as read: its entry block, its subfolders (where their names start in the block)
// and its record's own fields.
struct TRead {
  TFolderRec Rec;
  std::string Block;
  std::vector<std::uint32_t> SubNames;
};

// Reads the folder Dir of a root on device Dev (Follow: a link there is followed). StaleAfter: a
// stamp at or after this time (file-system clock) may hide a change made in the same tick; it is
// read again next time.
void ReadFolder(const std::string& Dir, std::uint64_t Dev, const TLeaveOut& Out,
                std::int64_t StaleAfter, bool Follow, TRead& R, std::string& Names,
                std::vector<std::int32_t>& Kinds) {
  R.Rec = TFolderRec{};
  R.Block.clear();
  R.SubNames.clear();
  Names.clear();
  Kinds.clear();
  TFolderStamp S;
  const int E = ListFolder(Dir, S, Names, Kinds, Follow);
  R.Rec.Ino = S.Ino;
  R.Rec.MTime = S.MTime;
  R.Rec.CTime = S.CTime;
  if (std::max(S.MTime, S.CTime) >= StaleAfter) R.Rec.Flags |= ffStale;
  if (E != 0) {
    // Gone since its parent was read: no failure, but nothing to trust either.
    R.Rec.Flags |= E == ENOENT || E == ENOTDIR ? ffStale : ffUnread;
    R.Rec.Error = static_cast<std::uint32_t>(E);
    return;
  }
  if (S.Dev != Dev) {
    R.Rec.Flags |= ffOtherFs;
    return;
  }
  std::size_t P = 0;
  for (std::int32_t Kind : Kinds) {
    const char* Name = Names.data() + P;
    const std::size_t Len = std::strlen(Name);
    P += Len + 1;
    const bool Dots = IsDots(Name);
    if (!Out.Hidden && (Kind & faHidden) != 0) continue;
    const bool Folder = Kind == faDirectory || Kind == (faDirectory | faHidden);
    if (Folder && !Dots && Out.Skip.SkipsFolder(std::string_view(Name, Len))) continue;
    R.Block.push_back(static_cast<char>(KindCode(Kind)));
    if (Folder && !Dots) R.SubNames.push_back(static_cast<std::uint32_t>(R.Block.size()));
    R.Block.append(Name, Len + 1);
    if (!Dots) ++R.Rec.Count;
  }
  R.Rec.Bytes = static_cast<std::uint32_t>(R.Block.size());
}

// Reads whole subtrees on several threads. Each folder read becomes a record whose subfolders
// get consecutive numbers at once, so the records can be put in walk order afterwards.
class TTreeBuilder {
 public:
  // Follow: the path (a root) at which a link is followed.
  TTreeBuilder(std::uint64_t Dev, const TLeaveOut& Out, const std::atomic<bool>* Stop,
               std::string Follow)
      : FDev(Dev),
        FOut(Out),
        FStop(Stop),
        FStaleAfter(FileClockNs() - 1000000000LL),
        FFollow(std::move(Follow)),
        FChunks(std::size_t{1} << 16) {}

  // The trees of the folders Tops, in that order.
  std::vector<TTree> Build(const std::vector<std::string>& Tops) {
    for (const std::string& T : Tops) FTasks.push_back({Add(1), T});
    std::reverse(FTasks.begin(), FTasks.end());
    const int Threads = std::max(1, UsableProcessors());
    std::vector<std::thread> Workers;
    for (int I = 1; I < Threads; ++I) Workers.emplace_back([this] { Work(); });
    Work();
    for (std::thread& W : Workers) W.join();
    std::vector<TTree> Trees(Tops.size());
    for (std::size_t I = 0; I < Tops.size(); ++I) Assemble(static_cast<std::uint32_t>(I), Trees[I]);
    return Trees;
  }

 private:
  struct TNode {
    TFolderRec Rec;
    std::uint32_t Arena = 0;  // whose arena holds its block
    std::uint64_t At = 0;     // where in it
  };
  struct TTask {
    std::uint32_t Id;
    std::string Path;
  };
  static constexpr std::uint32_t ChunkBits = 14;

  // Numbers Count new records. A number reaches another thread only through the task lock,
  // so the chunk it lies in is seen there.
  std::uint32_t Add(std::uint32_t Count) {
    const std::lock_guard<std::mutex> G(FNodesLock);
    const std::uint32_t First = FNext;
    FNext += Count;
    for (std::size_t C = First >> ChunkBits; C <= (FNext >> ChunkBits); ++C)
      if (FChunks[C] == nullptr)
        FChunks[C] = std::make_unique<TNode[]>(std::size_t{1} << ChunkBits);
    return First;
  }
  TNode& Node(std::uint32_t Id) { return FChunks[Id >> ChunkBits][Id & ((1U << ChunkBits) - 1)]; }

  void Work() {
    SetWorkerThreadTraits("mirsek-indexer");
    TRead R;
    std::string Names;
    std::vector<std::int32_t> Kinds;
    std::string Arena;
    std::uint32_t Me;
    {
      const std::lock_guard<std::mutex> G(FTaskLock);
      Me = static_cast<std::uint32_t>(FArenas.size());
      FArenas.emplace_back();
    }
    std::vector<TTask> Local;
    for (;;) {
      {
        std::unique_lock<std::mutex> G(FTaskLock);
        FWaiting.fetch_add(1, std::memory_order_relaxed);
        FMore.wait(G, [this] { return !FTasks.empty() || FBusy == 0; });
        FWaiting.fetch_sub(1, std::memory_order_relaxed);
        if (FTasks.empty()) break;
        Local.push_back(std::move(FTasks.back()));
        FTasks.pop_back();
        ++FBusy;
      }
      // The folders below are taken by this thread, depth first, and the far end of its stack
      // (the biggest pieces of work) given away whenever another thread waits for work.
      while (!Local.empty()) {
        TTask Cur = std::move(Local.back());
        Local.pop_back();
        Read(Cur, Me, R, Names, Kinds, Arena, Local);
        if (Local.size() > 1 && FWaiting.load(std::memory_order_relaxed) > 0) {
          const std::lock_guard<std::mutex> G(FTaskLock);
          const std::size_t Give = Local.size() / 2;
          for (std::size_t I = 0; I < Give; ++I) FTasks.push_back(std::move(Local[I]));
          Local.erase(Local.begin(), Local.begin() + static_cast<std::ptrdiff_t>(Give));
          FMore.notify_all();
        }
      }
      const std::lock_guard<std::mutex> G(FTaskLock);
      if (--FBusy == 0 && FTasks.empty()) FMore.notify_all();
    }
    const std::lock_guard<std::mutex> G(FTaskLock);
    FArenas[Me] = std::move(Arena);
  }

  void Read(const TTask& Cur, std::uint32_t Me, TRead& R, std::string& Names,
            std::vector<std::int32_t>& Kinds, std::string& Arena, std::vector<TTask>& Local) {
    TNode& N = Node(Cur.Id);
    if (FStop != nullptr && FStop->load(std::memory_order_relaxed)) {
      // Left for the next update to read.
      N.Rec.Flags |= ffStale;
      N.Arena = Me;
      return;
    }
    ReadFolder(Cur.Path, FDev, FOut, FStaleAfter, Cur.Path == FFollow, R, Names, Kinds);
    const std::uint32_t First =
        R.SubNames.empty() ? 0 : Add(static_cast<std::uint32_t>(R.SubNames.size()));
    const std::uint32_t Parent = N.Rec.Parent, NameAt = N.Rec.NameAt;
    N.Rec = R.Rec;
    N.Rec.Parent = Parent;
    N.Rec.NameAt = NameAt;
    N.Rec.Kids = First;
    N.Rec.KidCount = static_cast<std::uint32_t>(R.SubNames.size());
    N.Arena = Me;
    N.At = Arena.size();
    Arena += R.Block;
    for (std::size_t K = R.SubNames.size(); K-- > 0;) {
      const std::uint32_t Id = First + static_cast<std::uint32_t>(K);
      TNode& Kid = Node(Id);
      Kid.Rec.Parent = Cur.Id;
      Kid.Rec.NameAt = R.SubNames[K];
      std::string Path = Cur.Path;
      Path.append(R.Block.data() + R.SubNames[K]).push_back('/');
      Local.push_back({Id, std::move(Path)});
    }
  }

  // The records below Top in walk order, renumbered from 0.
  void Assemble(std::uint32_t Top, TTree& T) {
    std::vector<std::uint32_t> Order;
    std::vector<std::uint32_t> Stack{Top};
    while (!Stack.empty()) {
      const std::uint32_t Id = Stack.back();
      Stack.pop_back();
      Order.push_back(Id);
      const TFolderRec& R = Node(Id).Rec;
      for (std::uint32_t K = R.KidCount; K-- > 0;) Stack.push_back(R.Kids + K);
    }
    std::unordered_map<std::uint32_t, std::uint32_t> NewId;
    NewId.reserve(Order.size());
    std::size_t Bytes = 0;
    for (std::size_t I = 0; I < Order.size(); ++I) {
      NewId.emplace(Order[I], static_cast<std::uint32_t>(I));
      Bytes += Node(Order[I]).Rec.Bytes;
    }
    T.Folders.resize(Order.size());
    T.Blob.reserve(Bytes);
    T.Kids.reserve(Order.size());
    for (std::size_t I = 0; I < Order.size(); ++I) {
      const TNode& N = Node(Order[I]);
      TFolderRec R = N.Rec;
      R.Parent = I == 0 ? None : NewId.at(R.Parent);
      R.Names = T.Blob.size();
      T.Blob.append(FArenas[N.Arena], N.At, N.Rec.Bytes);
      R.Kids = static_cast<std::uint32_t>(T.Kids.size());
      for (std::uint32_t K = 0; K < N.Rec.KidCount; ++K) T.Kids.push_back(NewId.at(N.Rec.Kids + K));
      T.Names += R.Count;
      T.Folders[I] = R;
    }
  }

  std::uint64_t FDev;
  const TLeaveOut& FOut;
  const std::atomic<bool>* FStop;
  std::int64_t FStaleAfter;
  std::string FFollow;
  std::mutex FNodesLock;
  std::vector<std::unique_ptr<TNode[]>> FChunks;
  std::uint32_t FNext = 0;
  std::mutex FTaskLock;
  std::condition_variable FMore;
  std::vector<TTask> FTasks;
  std::size_t FBusy = 0;
  std::atomic<int> FWaiting{0};
  std::vector<std::string> FArenas;
};

// ---- The index file ------------------------------------------------------------------------

constexpr char Magic[8] = {'M', 'I', 'R', 'S', 'E', 'K', 'N', 'X'};
constexpr std::uint32_t FormatVersion = 1;
constexpr std::uint64_t HashBlock = 1 << 20;

struct THeader {
  char Magic[8];
  std::uint32_t Version;
  std::uint32_t HeaderBytes;  // this header and the root's path, padded to 8
  std::uint64_t Settings;     // hash of what the settings leave out
  std::uint64_t Dev;
  std::int64_t Updated;
  std::uint64_t FolderCount, KidCount, BlobBytes;
  std::int64_t Names;
  std::uint64_t HashesAt, FoldersAt, KidsAt, BlobAt, FileBytes;
  std::uint64_t RootBytes;
  std::uint64_t HeaderHash;  // of the header (this field 0) and the path
};
static_assert(sizeof(THeader) % 8 == 0);

std::uint64_t SettingsHash(const TIndexSettings& S) {
  std::string Key = S.Hidden ? "hidden;" : "nohidden;";
  for (const std::string& Item : SplitFilterList(S.SkipFolders)) Key.append(Item).push_back('\0');
  return TextHash(Key);
}

std::size_t Pad8(std::size_t N) { return (N + 7) & ~std::size_t{7}; }

}  // namespace

// ---- Settings ------------------------------------------------------------------------------

TIndexSettings DefaultIndexSettings() {
  TIndexSettings S;
  const std::string Home = HomeFolder();
  if (!Home.empty()) S.Roots.push_back(Home);
  return S;
}

TIndexSettings ReadIndexSettings(const TIniFile& Ini) {
  TIndexSettings S = DefaultIndexSettings();
  if (const auto Roots = Ini.Find(IndexSettingsSection, "Roots")) {
    S.Roots.clear();
    for (std::string& R : SplitFilterList(*Roots)) {
      if (R.front() != '/') continue;
      if (R.back() != '/') R += '/';
      if (std::find(S.Roots.begin(), S.Roots.end(), R) == S.Roots.end()) S.Roots.push_back(R);
    }
  }
  S.SkipFolders = Ini.ReadString(IndexSettingsSection, "SkipFolders", S.SkipFolders);
  const std::string Hidden = Ini.ReadString(IndexSettingsSection, "Hidden", S.Hidden ? "1" : "0");
  S.Hidden = Hidden != "0";
  return S;
}

std::vector<TIniEntry> IndexSettingsEntries(const TIndexSettings& S) {
  std::string Roots;
  for (const std::string& R : S.Roots) {
    if (!Roots.empty()) Roots += ';';
    Roots += R;
  }
  return {{"Roots", Roots}, {"SkipFolders", S.SkipFolders}, {"Hidden", S.Hidden ? "1" : "0"}};
}

std::string IndexCacheFolder() { return UserCacheFolder(); }

std::string InstantMask(std::string_view Text) {
  if (Text.empty()) return {};
  if (Text.find_first_of("*?") != std::string_view::npos) return std::string(Text);
  return "*" + std::string(Text) + "*";
}

std::string IndexFileName(const std::string& CacheFolder, const std::string& Root) {
  static const char Hex[] = "0123456789abcdef";
  std::uint64_t H = TextHash(Root);
  std::string Name = "names-";
  for (int I = 60; I >= 0; I -= 4) Name += Hex[(H >> I) & 15];
  return CacheFolder + Name + ".idx";
}

// ---- Hits ----------------------------------------------------------------------------------

std::string_view TIndexHits::Name(std::size_t I) const { return FNames.c_str() + FHits[I].Name; }
std::string_view TIndexHits::Folder(std::size_t I) const { return FFolders[FHits[I].Folder]; }
std::string TIndexHits::Path(std::size_t I) const { return std::string(Folder(I)).append(Name(I)); }

// ---- The set -------------------------------------------------------------------------------

struct TNameIndexSet::TImpl {
  TIndexSettings Settings;
  std::string CacheFolder;
  TLeaveOut Out;
  std::vector<std::unique_ptr<TRoot>> Roots;
  mutable std::shared_mutex Lock;  // queries share it; a change takes it to put its reads in place
  std::mutex Writer;               // one change at a time
  std::atomic<std::uint64_t> Generation{0};

  TRoot* RootOf(const std::string& Folder, std::string& Rest) const;
  // The folder of Rest (a path below the root, "/"-separated) and how deep the search came:
  // Reached is the deepest folder found on the way.
  std::uint32_t Resolve(const TRoot& R, std::string_view Rest, std::uint32_t& Reached) const;
  // The folder of Folder when the index answers for it (Covers), else None.
  std::uint32_t Covered(const std::string& Folder, const TRoot*& R) const;

  void LoadRoot(TRoot& R);
  bool SaveRoot(TRoot& R);
  void BuildRoot(TRoot& R, const std::atomic<bool>* Stop);
  void UpdateRoot(TRoot& R, const std::atomic<bool>* Stop);
  // Reads the folder Id again; Full: with everything below it. Takes Lock to put it in place.
  void Reread(TRoot& R, std::uint32_t Id, bool Full, TIndexChange* Change,
              const std::atomic<bool>* Stop);
  void Compact(TRoot& R);
  // Compacts R when much of what it holds is no longer used.
  void MaybeCompact(TRoot& R);
  // The folders of the subtree of Id that are entered, with their trailing "/".
  void SubtreePaths(const TRoot& R, std::uint32_t Id, std::vector<std::string>& Out) const;
  void DropSubtree(TRoot& R, std::uint32_t Id, TIndexChange* Change);
  std::uint32_t Graft(TRoot& R, TTree& T, std::uint32_t Parent, std::uint32_t NameAt,
                      std::uint32_t Into, TIndexChange* Change);
};

TNameIndexSet::TNameIndexSet(TIndexSettings Settings, std::string CacheFolder)
    : FImpl(std::make_unique<TImpl>()) {
  TImpl& I = *FImpl;
  I.Settings = std::move(Settings);
  I.CacheFolder = std::move(CacheFolder);
  if (!I.CacheFolder.empty() && I.CacheFolder.back() != '/') I.CacheFolder += '/';
  I.Out.Hidden = I.Settings.Hidden;
  try {
    I.Out.Skip.Set("", I.Settings.SkipFolders);
  } catch (const ENameFilter&) {
    // A path among the folders to leave out leaves out nothing: as the search reads the list.
    I.Out.Skip.Set("", "");
  }
  // Roots as absolute folders with "/", a root within another one dropped.
  std::vector<std::string> Roots;
  for (std::string R : I.Settings.Roots) {
    if (R.empty() || R.front() != '/') continue;
    if (R.back() != '/') R += '/';
    Roots.push_back(R);
  }
  std::sort(Roots.begin(), Roots.end());
  for (const std::string& R : Roots) {
    bool Inside = false;
    for (const auto& Kept : I.Roots)
      Inside = Inside || R.compare(0, Kept->Path.size(), Kept->Path) == 0;
    if (Inside) continue;
    auto Root = std::make_unique<TRoot>();
    Root->Path = R;
    Root->File = IndexFileName(I.CacheFolder, R);
    I.Roots.push_back(std::move(Root));
  }
}

TNameIndexSet::~TNameIndexSet() = default;
const TIndexSettings& TNameIndexSet::Settings() const { return FImpl->Settings; }
const std::string& TNameIndexSet::CacheFolder() const { return FImpl->CacheFolder; }

TRoot* TNameIndexSet::TImpl::RootOf(const std::string& Folder, std::string& Rest) const {
  std::string F = Folder;
  if (F.empty() || F.back() != '/') F += '/';
  for (const auto& R : Roots) {
    if (F.compare(0, R->Path.size(), R->Path) == 0) {
      Rest = F.substr(R->Path.size());
      return R.get();
    }
  }
  return nullptr;
}

std::uint32_t TNameIndexSet::TImpl::Resolve(const TRoot& R, std::string_view Rest,
                                            std::uint32_t& Reached) const {
  Reached = None;
  if (!R.Built || R.Folders.Size() == 0) return None;
  std::uint32_t Id = 0;
  Reached = 0;
  while (!Rest.empty()) {
    const std::size_t Slash = Rest.find('/');
    const std::string_view Part = Rest.substr(0, Slash);
    Rest = Slash == std::string_view::npos ? std::string_view() : Rest.substr(Slash + 1);
    if (Part.empty() || Part == ".") continue;
    if (Part == "..") return None;
    const TFolderRec& Rec = R.F(Id);
    std::uint32_t Found = None;
    for (std::uint32_t K = 0; K < Rec.KidCount && Found == None; ++K) {
      const std::uint32_t Kid = R.Kids[Rec.Kids + K];
      if (std::string_view(R.NameOf(Kid)) == Part) Found = Kid;
    }
    if (Found == None) return None;
    Id = Found;
    Reached = Id;
  }
  return Id;
}

// ---- Loading and saving --------------------------------------------------------------------

void TNameIndexSet::TImpl::LoadRoot(TRoot& R) {
  R.Built = false;
  R.Folders.Borrow(nullptr, 0);
  R.Kids.Borrow(nullptr, 0);
  R.Blob.Borrow(nullptr, 0);
  R.OrderValid = false;
  R.FileBytes = 0;
  const auto Fail = [&R](const char* Why) {
    R.LoadProblem = Why;
    R.Folders.Set({});
    R.Kids.Set({});
    R.Blob.Set({});
    R.View.Close();
    R.Built = false;
  };
  switch (R.View.Open(R.File)) {
    case cfOk:
      break;
    case cfMissing:
      return Fail("missing");
    case cfNotOwned:
      return Fail("not owned by this user");
    case cfUnreadable:
      return Fail("unreadable");
  }
  const unsigned char* D = R.View.Data();
  const std::size_t Size = R.View.Size();
  if (Size < sizeof(THeader))
    return Fail(Size >= 8 && std::memcmp(D, Magic, 8) == 0 ? "truncated" : "corrupt");
  THeader H;
  std::memcpy(&H, D, sizeof H);
  if (std::memcmp(H.Magic, Magic, 8) != 0) return Fail("corrupt");
  if (H.Version != FormatVersion) return Fail("older version");
  if (H.HeaderBytes < sizeof H || H.HeaderBytes > Size || H.RootBytes > H.HeaderBytes - sizeof H)
    return Fail("corrupt");
  {
    std::string Head(reinterpret_cast<const char*>(D), H.HeaderBytes);
    std::memset(Head.data() + offsetof(THeader, HeaderHash), 0, 8);
    if (Checksum(Head.data(), Head.size(), 1) != H.HeaderHash) return Fail("corrupt");
  }
  if (H.FileBytes != Size) return Fail(H.FileBytes > Size ? "truncated" : "corrupt");
  const std::string_view Root(reinterpret_cast<const char*>(D) + sizeof H, H.RootBytes);
  if (Root != R.Path) return Fail("corrupt");
  if (H.Settings != SettingsHash(Settings)) return Fail("other settings");
  // The sections lie in order, each within the file and aligned.
  const std::uint64_t Data = H.FoldersAt;
  const std::uint64_t Blocks = (Size - Data + HashBlock - 1) / HashBlock;
  if (H.HashesAt != Pad8(H.HeaderBytes) || H.HashesAt + Blocks * 8 > Data || Data % 8 != 0 ||
      H.FolderCount == 0 || H.FolderCount > (Size - Data) / sizeof(TFolderRec) ||
      H.KidsAt != Data + H.FolderCount * sizeof(TFolderRec) || H.KidCount > (Size - H.KidsAt) / 4 ||
      H.BlobAt != Pad8(H.KidsAt + H.KidCount * 4) || H.BlobAt > Size ||
      H.BlobBytes != Size - H.BlobAt)
    return Fail("corrupt");
  // Every block's checksum, on every core: a damaged byte anywhere is found before use.
  std::atomic<bool> Bad{false};
  TWorkerPool::Shared().Run(Blocks, [&](std::size_t B) {
    const std::uint64_t At = Data + B * HashBlock;
    const std::uint64_t Len = std::min<std::uint64_t>(HashBlock, Size - At);
    std::uint64_t Want;
    std::memcpy(&Want, D + H.HashesAt + B * 8, 8);
    if (Checksum(D + At, Len, B) != Want) Bad.store(true);
  });
  if (Bad.load()) return Fail("corrupt");
  R.Folders.Borrow(reinterpret_cast<const TFolderRec*>(D + Data), H.FolderCount);
  R.Kids.Borrow(reinterpret_cast<const std::uint32_t*>(D + H.KidsAt), H.KidCount);
  R.Blob.Borrow(reinterpret_cast<const char*>(D + H.BlobAt), H.BlobBytes);
  // The tree must be one tree in walk order with every range inside its section, so that no
  // query can leave the file whatever the checksums let through.
  const std::size_t N = H.FolderCount;
  const TFolderRec* Fs = R.Folders.Data();
  const std::uint32_t* Ks = R.Kids.Data();
  const char* Bl = R.Blob.Data();
  // Each folder's ranges and its subfolders' names, on every core: these reach into the
  // names all over the file.
  constexpr std::size_t Piece = 4096;
  std::atomic<std::int64_t> Names{0};
  TWorkerPool::Shared().Run((N + Piece - 1) / Piece, [&](std::size_t C) {
    std::int64_t Count = 0;
    for (std::size_t I = C * Piece; I < std::min(N, (C + 1) * Piece); ++I) {
      const TFolderRec& F = Fs[I];
      bool Good = F.Names <= H.BlobBytes && F.Bytes <= H.BlobBytes - F.Names &&
                  (F.Bytes == 0 || Bl[F.Names + F.Bytes - 1] == 0) && F.Kids <= H.KidCount &&
                  F.KidCount <= H.KidCount - F.Kids && (F.Flags & ffDead) == 0 &&
                  (I == 0) == (F.Parent == None);
      for (std::uint32_t K = 0; K < F.KidCount && Good; ++K) {
        const std::uint32_t Kid = Ks[F.Kids + K];
        Good = Kid < N && Fs[Kid].Parent == I && Fs[Kid].NameAt > 0 && Fs[Kid].NameAt < F.Bytes &&
               (Bl[F.Names + Fs[Kid].NameAt - 1] & ~kHidden) == kDir;
      }
      if (!Good) Bad.store(true, std::memory_order_relaxed);
      Count += F.Count;
    }
    Names.fetch_add(Count, std::memory_order_relaxed);
  });
  // One tree in walk order: each folder's subfolders follow it, each after the subtree of
  // the one before.
  std::vector<std::uint32_t> End(N);
  bool Ok = !Bad.load();
  for (std::size_t I = N; I-- > 0 && Ok;) {
    const TFolderRec& F = Fs[I];
    std::uint32_t E = static_cast<std::uint32_t>(I + 1);
    for (std::uint32_t K = 0; K < F.KidCount && Ok; ++K) {
      const std::uint32_t Kid = Ks[F.Kids + K];
      Ok = Kid == E;
      if (Ok) E = End[Kid];
    }
    End[I] = E;
  }
  Ok = Ok && End[0] == N && Names.load() == H.Names;
  if (!Ok) return Fail("corrupt");
  R.Dev = H.Dev;
  R.Names = H.Names;
  R.LiveFolders = static_cast<std::int64_t>(N);
  R.Garbage = 0;
  R.Updated = H.Updated;
  R.FileBytes = static_cast<std::int64_t>(Size);
  R.LoadProblem.clear();
  R.Built = true;
  R.Dirty = false;
  // The file is in walk order: that order is known already.
  {
    const std::lock_guard<std::mutex> G(R.OrderLock);
    R.Order.resize(N);
    R.Pos.resize(N);
    R.Cum.resize(N + 1);
    std::uint64_t Bytes = 0;
    for (std::uint32_t I = 0; I < N; ++I) {
      R.Order[I] = R.Pos[I] = I;
      R.Cum[I] = Bytes;
      Bytes += Fs[I].Bytes;
    }
    R.Cum[N] = Bytes;
    R.End = std::move(End);
    R.OrderValid = true;
  }
}

// The tree of R in walk order, without the records and bytes no longer used.
void TNameIndexSet::TImpl::Compact(TRoot& R) {
  R.EnsureOrder();
  TTree T;
  const std::size_t N = R.Order.size();
  T.Folders.resize(N);
  T.Kids.reserve(N);
  T.Blob.reserve(R.Cum[N]);
  for (std::size_t P = 0; P < N; ++P) {
    const TFolderRec& Old = R.F(R.Order[P]);
    TFolderRec F = Old;
    F.Parent = Old.Parent == None ? None : R.Pos[Old.Parent];
    F.Names = T.Blob.size();
    T.Blob.append(R.Block(Old), Old.Bytes);
    F.Kids = static_cast<std::uint32_t>(T.Kids.size());
    for (std::uint32_t K = 0; K < Old.KidCount; ++K) T.Kids.push_back(R.Pos[R.Kids[Old.Kids + K]]);
    T.Folders[P] = F;
  }
  R.Folders.Set(std::move(T.Folders));
  R.Kids.Set(std::move(T.Kids));
  R.Blob.Set(std::vector<char>(T.Blob.begin(), T.Blob.end()));
  R.View.Close();
  R.Garbage = 0;
  R.LiveFolders = static_cast<std::int64_t>(N);
  R.OrderValid = false;
}

bool TNameIndexSet::TImpl::SaveRoot(TRoot& R) {
  if (!R.Built) return true;
  {
    const std::unique_lock<std::shared_mutex> G(Lock);
    R.EnsureOrder();
    bool InOrder = R.Garbage == 0 && R.Order.size() == R.Folders.Size();
    for (std::size_t I = 0; I < R.Order.size() && InOrder; ++I) InOrder = R.Order[I] == I;
    if (!InOrder) Compact(R);
  }
  const std::shared_lock<std::shared_mutex> G(Lock);
  if (!MakePrivateFolder(CacheFolder)) return false;
  THeader H{};
  std::memcpy(H.Magic, Magic, 8);
  H.Version = FormatVersion;
  H.RootBytes = R.Path.size();
  H.HeaderBytes = static_cast<std::uint32_t>(sizeof H + R.Path.size());
  H.Settings = SettingsHash(Settings);
  H.Dev = R.Dev;
  H.Updated = R.Updated;
  H.FolderCount = R.Folders.Size();
  H.KidCount = R.Kids.Size();
  H.BlobBytes = R.Blob.Size();
  H.Names = R.Names;
  H.HashesAt = Pad8(H.HeaderBytes);
  // The checksum table's size depends on where the data starts: find the fixed point.
  std::uint64_t Data = H.HashesAt;
  for (;;) {
    const std::uint64_t Size =
        Pad8(Data + H.FolderCount * sizeof(TFolderRec) + H.KidCount * 4) + H.BlobBytes;
    const std::uint64_t Blocks = (Size - Data + HashBlock - 1) / HashBlock;
    const std::uint64_t Need = Pad8(H.HashesAt + Blocks * 8);
    if (Need <= Data) break;
    Data = Need;
  }
  H.FoldersAt = Data;
  H.KidsAt = Data + H.FolderCount * sizeof(TFolderRec);
  H.BlobAt = Pad8(H.KidsAt + H.KidCount * 4);
  H.FileBytes = H.BlobAt + H.BlobBytes;
  // The file in one piece of memory: it is hashed in blocks that cross the sections.
  std::string File(H.FileBytes, '\0');
  std::memcpy(File.data() + sizeof H, R.Path.data(), R.Path.size());
  std::memcpy(File.data() + H.FoldersAt, R.Folders.Data(), H.FolderCount * sizeof(TFolderRec));
  std::memcpy(File.data() + H.KidsAt, R.Kids.Data(), H.KidCount * 4);
  if (H.BlobBytes > 0) std::memcpy(File.data() + H.BlobAt, R.Blob.Data(), H.BlobBytes);
  const std::uint64_t Blocks = (H.FileBytes - Data + HashBlock - 1) / HashBlock;
  TWorkerPool::Shared().Run(Blocks, [&](std::size_t B) {
    const std::uint64_t At = Data + B * HashBlock;
    const std::uint64_t Sum =
        Checksum(File.data() + At, std::min<std::uint64_t>(HashBlock, H.FileBytes - At), B);
    std::memcpy(File.data() + H.HashesAt + B * 8, &Sum, 8);
  });
  std::memcpy(File.data(), &H, sizeof H);
  H.HeaderHash = Checksum(File.data(), H.HeaderBytes, 1);
  std::memcpy(File.data(), &H, sizeof H);
  if (!WriteCacheFileAtomic(R.File, {File})) return false;
  R.FileBytes = static_cast<std::int64_t>(H.FileBytes);
  R.Dirty = false;
  R.LoadProblem.clear();
  return true;
}

// ---- Building and updating -----------------------------------------------------------------

void TNameIndexSet::TImpl::BuildRoot(TRoot& R, const std::atomic<bool>* Stop) {
  TFolderStamp S;
  int Error = 0;
  const bool Exists = StampFolder(R.Path, S, Error, true);
  TTreeBuilder B(S.Dev, Out, Stop, R.Path);
  std::vector<TTree> Trees = B.Build({R.Path});
  TTree& T = Trees[0];
  const std::unique_lock<std::shared_mutex> G(Lock);
  R.Dev = S.Dev;
  if (!Exists) T.Folders[0].Flags |= ffStale;
  R.Names = T.Names;
  R.LiveFolders = static_cast<std::int64_t>(T.Folders.size());
  R.Folders.Set(std::move(T.Folders));
  R.Kids.Set(std::move(T.Kids));
  R.Blob.Set(std::vector<char>(T.Blob.begin(), T.Blob.end()));
  R.View.Close();  // after the stores let go of it
  R.Garbage = 0;
  R.Updated = NowSeconds();
  R.Built = true;
  R.Dirty = true;
  R.OrderValid = false;
  ++Generation;
}

void TNameIndexSet::TImpl::DropSubtree(TRoot& R, std::uint32_t Id, TIndexChange* Change) {
  std::vector<std::uint32_t> Stack{Id};
  while (!Stack.empty()) {
    const std::uint32_t I = Stack.back();
    Stack.pop_back();
    TFolderRec& F = R.Folders.Own()[I];
    if (Change != nullptr) Change->RemovedFolders.push_back(R.PathOf(I));
    for (std::uint32_t K = 0; K < F.KidCount; ++K) Stack.push_back(R.Kids[F.Kids + K]);
    R.Names -= F.Count;
    R.Garbage += F.Bytes + sizeof(TFolderRec);
    R.LiveFolders -= 1;
    F.Flags |= ffDead;
  }
}

// Puts the tree T in place: its top becomes the record Into (an existing record, replaced) or
// a new record below Parent when Into is None. Returns the top's number.
std::uint32_t TNameIndexSet::TImpl::Graft(TRoot& R, TTree& T, std::uint32_t Parent,
                                          std::uint32_t NameAt, std::uint32_t Into,
                                          TIndexChange* Change) {
  std::vector<TFolderRec>& Folders = R.Folders.Own();
  std::vector<std::uint32_t>& Kids = R.Kids.Own();
  std::vector<char>& Blob = R.Blob.Own();
  const std::uint32_t Base = static_cast<std::uint32_t>(Folders.size());
  const std::uint64_t BlobBase = Blob.size();
  const std::uint32_t KidBase = static_cast<std::uint32_t>(Kids.size());
  // Numbers in T: 0 is the top, which becomes Top; I > 0 becomes Base + I - 1.
  const std::uint32_t Top =
      Into != None ? Into : Base + static_cast<std::uint32_t>(T.Folders.size()) - 1;
  const auto Map = [&](std::uint32_t I) { return I == 0 ? Top : Base + I - 1; };
  Blob.insert(Blob.end(), T.Blob.begin(), T.Blob.end());
  for (std::uint32_t K : T.Kids) Kids.push_back(Map(K));
  Folders.resize(Base + T.Folders.size() - 1 + (Into == None ? 1 : 0));
  for (std::size_t I = 0; I < T.Folders.size(); ++I) {
    TFolderRec F = T.Folders[I];
    F.Names += BlobBase;
    F.Kids += KidBase;
    F.Parent = I == 0 ? Parent : Map(F.Parent);
    if (I == 0) F.NameAt = NameAt;
    Folders[Map(static_cast<std::uint32_t>(I))] = F;
  }
  R.Names += T.Names;
  R.LiveFolders += static_cast<std::int64_t>(T.Folders.size()) - (Into != None ? 1 : 0);
  if (Change != nullptr) {
    for (std::size_t I = 0; I < T.Folders.size(); ++I)
      if ((T.Folders[I].Flags & (ffUnread | ffOtherFs)) == 0)
        Change->AddedFolders.push_back(R.PathOf(Map(static_cast<std::uint32_t>(I))));
  }
  return Top;
}

void TNameIndexSet::TImpl::Reread(TRoot& R, std::uint32_t Id, bool Full, TIndexChange* Change,
                                  const std::atomic<bool>* Stop) {
  std::string Path;
  TFolderRec Old;
  {
    const std::shared_lock<std::shared_mutex> G(Lock);
    Path = R.PathOf(Id);
    Old = R.F(Id);
  }
  if (Full) {
    TTreeBuilder B(R.Dev, Out, Stop, R.Path);
    std::vector<TTree> Trees = B.Build({Path});
    // Cut short: the index keeps what it had, and the next update pass finds what changed.
    if (Stop != nullptr && Stop->load(std::memory_order_relaxed)) return;
    const std::unique_lock<std::shared_mutex> G(Lock);
    const TFolderRec Cur = R.F(Id);
    for (std::uint32_t K = 0; K < Cur.KidCount; ++K) DropSubtree(R, R.Kids[Cur.Kids + K], Change);
    R.Names -= Cur.Count;
    R.Garbage += Cur.Bytes;
    Graft(R, Trees[0], Cur.Parent, Cur.NameAt, Id, Change);
    R.View.Close();  // everything is in memory of its own now
    R.OrderValid = false;
    R.Dirty = true;
    ++Generation;
    return;
  }
  TRead Now;
  std::string Names;
  std::vector<std::int32_t> Kinds;
  ReadFolder(Path, R.Dev, Out, FileClockNs() - 1000000000LL, Path == R.Path, Now, Names, Kinds);
  if (Now.Rec.Ino != 0 && Old.Ino != 0 && Now.Rec.Ino != Old.Ino &&
      (Now.Rec.Flags & (ffUnread | ffOtherFs)) == 0)
    return Reread(R, Id, true, Change, Stop);  // another folder now stands there
  // The subfolders kept: those of the same name as before; the others are read whole.
  std::unordered_map<std::string_view, std::uint32_t> OldKids;
  {
    const std::shared_lock<std::shared_mutex> G(Lock);
    for (std::uint32_t K = 0; K < Old.KidCount; ++K) {
      const std::uint32_t Kid = R.Kids[Old.Kids + K];
      OldKids.emplace(R.NameOf(Kid), Kid);
    }
  }
  std::vector<std::uint32_t> Keep(Now.SubNames.size(), None);
  std::vector<std::string> NewPaths;
  std::vector<std::size_t> NewAt;
  for (std::size_t K = 0; K < Now.SubNames.size(); ++K) {
    const std::string_view Name(Now.Block.data() + Now.SubNames[K]);
    if (auto It = OldKids.find(Name); It != OldKids.end()) {
      Keep[K] = It->second;
      OldKids.erase(It);
    } else {
      NewPaths.push_back(Path + std::string(Name) + "/");
      NewAt.push_back(K);
    }
  }
  // A folder renamed in place keeps what was read of it.
  std::vector<std::uint32_t> Renamed;
  if (!NewPaths.empty() && !OldKids.empty()) {
    std::unordered_map<std::uint64_t, std::uint32_t> ByIno;
    {
      const std::shared_lock<std::shared_mutex> G(Lock);
      for (const auto& [Name, Kid] : OldKids) {
        if ((R.F(Kid).Flags & (ffUnread | ffOtherFs | ffStale)) == 0)
          ByIno.emplace(R.F(Kid).Ino, Kid);
      }
    }
    for (std::size_t J = 0; J < NewPaths.size();) {
      TFolderStamp S;
      int E = 0;
      auto It = ByIno.end();
      if (StampFolder(NewPaths[J], S, E) && S.Dev == R.Dev) It = ByIno.find(S.Ino);
      if (It != ByIno.end()) {
        Keep[NewAt[J]] = It->second;
        Renamed.push_back(It->second);
        for (auto O = OldKids.begin(); O != OldKids.end(); ++O)
          if (O->second == It->second) {
            OldKids.erase(O);
            break;
          }
        if (Change != nullptr) {
          const std::shared_lock<std::shared_mutex> G(Lock);
          SubtreePaths(R, It->second, Change->RemovedFolders);
        }
        ByIno.erase(It);
        NewPaths.erase(NewPaths.begin() + static_cast<std::ptrdiff_t>(J));
        NewAt.erase(NewAt.begin() + static_cast<std::ptrdiff_t>(J));
      } else {
        ++J;
      }
    }
  }
  if (NewPaths.empty() && OldKids.empty() && Renamed.empty()) {
    // The same entries as before (a folder read again on its stamp alone): only the stamp and
    // the flags change, and no query result goes stale.
    const std::unique_lock<std::shared_mutex> G(Lock);
    TFolderRec& F = R.Folders.Own()[Id];
    if (F.Bytes == Now.Rec.Bytes && std::memcmp(R.Block(F), Now.Block.data(), F.Bytes) == 0 &&
        (F.Flags & (ffUnread | ffOtherFs)) == (Now.Rec.Flags & (ffUnread | ffOtherFs))) {
      F.Ino = Now.Rec.Ino;
      F.MTime = Now.Rec.MTime;
      F.CTime = Now.Rec.CTime;
      F.Flags = Now.Rec.Flags;
      F.Error = Now.Rec.Error;
      R.Dirty = true;
      return;
    }
  }
  std::vector<TTree> Trees;
  if (!NewPaths.empty()) {
    TTreeBuilder B(R.Dev, Out, Stop, R.Path);
    Trees = B.Build(NewPaths);
  }
  const std::unique_lock<std::shared_mutex> G(Lock);
  for (const auto& [Name, Kid] : OldKids) DropSubtree(R, Kid, Change);
  std::vector<char>& Blob = R.Blob.Own();
  std::vector<TFolderRec>& Folders = R.Folders.Own();
  TFolderRec& F = Folders[Id];
  R.Names += static_cast<std::int64_t>(Now.Rec.Count) - F.Count;
  R.Garbage += F.Bytes + F.KidCount * 4;
  const std::uint32_t Parent = F.Parent, NameAt = F.NameAt;
  F = Now.Rec;
  F.Parent = Parent;
  F.NameAt = NameAt;
  F.Names = Blob.size();
  Blob.insert(Blob.end(), Now.Block.begin(), Now.Block.end());
  for (std::size_t J = 0; J < Trees.size(); ++J)
    Keep[NewAt[J]] = Graft(R, Trees[J], Id, Now.SubNames[NewAt[J]], None, Change);
  std::vector<std::uint32_t>& Kids = R.Kids.Own();
  TFolderRec& F2 = R.Folders.Own()[Id];  // Graft may have moved the table
  F2.Kids = static_cast<std::uint32_t>(Kids.size());
  F2.KidCount = static_cast<std::uint32_t>(Keep.size());
  for (std::size_t K = 0; K < Keep.size(); ++K) {
    Kids.push_back(Keep[K]);
    TFolderRec& Kid = R.Folders.Own()[Keep[K]];
    Kid.Parent = Id;
    Kid.NameAt = Now.SubNames[K];
  }
  // A folder renamed in place is watched under its new name, with everything below it.
  if (Change != nullptr)
    for (std::uint32_t K : Renamed) SubtreePaths(R, K, Change->AddedFolders);
  // Nothing is read from the file any more.
  if (R.Folders.Owned() && R.Kids.Owned() && R.Blob.Owned()) R.View.Close();
  R.OrderValid = false;
  R.Dirty = true;
  ++Generation;
}

void TNameIndexSet::TImpl::SubtreePaths(const TRoot& R, std::uint32_t Id,
                                        std::vector<std::string>& Out) const {
  std::vector<std::pair<std::uint32_t, std::string>> Stack{{Id, R.PathOf(Id)}};
  while (!Stack.empty()) {
    auto [I, P] = std::move(Stack.back());
    Stack.pop_back();
    const TFolderRec& F = R.F(I);
    for (std::uint32_t K = F.KidCount; K-- > 0;) {
      const std::uint32_t Kid = R.Kids[F.Kids + K];
      Stack.emplace_back(Kid, P + R.NameOf(Kid) + "/");
    }
    if ((F.Flags & (ffUnread | ffOtherFs)) == 0) Out.push_back(std::move(P));
  }
}

void TNameIndexSet::TImpl::MaybeCompact(TRoot& R) {
  const std::unique_lock<std::shared_mutex> G(Lock);
  if (R.Built && R.Garbage > R.Blob.Size() / 2 + (std::uint64_t{1} << 20)) Compact(R);
}

void TNameIndexSet::TImpl::UpdateRoot(TRoot& R, const std::atomic<bool>* Stop) {
  if (!R.Built) return BuildRoot(R, Stop);
  TFolderStamp RootStamp;
  int Error = 0;
  if (!StampFolder(R.Path, RootStamp, Error, true) || RootStamp.Dev != R.Dev)
    return BuildRoot(R, Stop);
  // Every folder's stamp, on every core; the folders whose stamp changed are read again, in
  // walk order (a folder read whole takes its subtree with it).
  std::vector<std::uint32_t> Order;
  std::vector<std::string> Paths;
  {
    const std::shared_lock<std::shared_mutex> G(Lock);
    R.EnsureOrder();
    Order = R.Order;
    Paths.resize(Order.size());
    for (std::size_t P = 0; P < Order.size(); ++P) {
      const TFolderRec& F = R.F(Order[P]);
      Paths[P] = F.Parent == None ? R.Path : Paths[R.Pos[F.Parent]] + R.NameOf(Order[P]) + "/";
    }
  }
  std::vector<unsigned char> Changed(Order.size(), 0);
  const std::size_t Chunk = 256;
  TWorkerPool::Shared().Run((Order.size() + Chunk - 1) / Chunk, [&](std::size_t C) {
    const std::shared_lock<std::shared_mutex> G(Lock);
    for (std::size_t P = C * Chunk; P < std::min(Order.size(), (C + 1) * Chunk); ++P) {
      if (Stop != nullptr && Stop->load(std::memory_order_relaxed)) return;
      const TFolderRec& F = R.F(Order[P]);
      TFolderStamp S;
      int E = 0;
      const bool Ok = StampFolder(Paths[P], S, E, P == 0);
      const bool WasOtherFs = (F.Flags & ffOtherFs) != 0;
      Changed[P] = !Ok || (F.Flags & ffStale) != 0 || S.Ino != F.Ino || S.MTime != F.MTime ||
                   S.CTime != F.CTime || (S.Dev != R.Dev) != WasOtherFs;
    }
  });
  for (std::size_t P = 0; P < Order.size(); ++P) {
    if (!Changed[P]) continue;
    if (Stop != nullptr && Stop->load(std::memory_order_relaxed)) return;
    bool Live;
    {
      const std::shared_lock<std::shared_mutex> G(Lock);
      Live = (R.F(Order[P]).Flags & ffDead) == 0;
    }
    if (Live) Reread(R, Order[P], false, nullptr, Stop);
  }
  MaybeCompact(R);
  const std::unique_lock<std::shared_mutex> G(Lock);
  R.Updated = NowSeconds();
  R.Dirty = true;
}

bool TNameIndexSet::Load() {
  const std::lock_guard<std::mutex> W(FImpl->Writer);
  bool All = true;
  for (auto& R : FImpl->Roots) {
    const std::unique_lock<std::shared_mutex> G(FImpl->Lock);
    FImpl->LoadRoot(*R);
    All = All && R->Built;
  }
  ++FImpl->Generation;
  return All;
}

void TNameIndexSet::Update(const std::atomic<bool>* Stop) {
  const std::lock_guard<std::mutex> W(FImpl->Writer);
  for (auto& R : FImpl->Roots) FImpl->UpdateRoot(*R, Stop);
}

void TNameIndexSet::Rebuild(const std::atomic<bool>* Stop) {
  const std::lock_guard<std::mutex> W(FImpl->Writer);
  for (auto& R : FImpl->Roots) FImpl->BuildRoot(*R, Stop);
}

bool TNameIndexSet::Save() {
  const std::lock_guard<std::mutex> W(FImpl->Writer);
  bool Ok = true;
  for (auto& R : FImpl->Roots)
    if (R->Dirty || !R->LoadProblem.empty()) Ok = FImpl->SaveRoot(*R) && Ok;
  return Ok;
}

bool TNameIndexSet::LoadUpdateSave(const std::atomic<bool>* Stop) {
  Load();
  Update(Stop);
  return Save();
}

// ---- Live changes --------------------------------------------------------------------------

TIndexChange TNameIndexSet::FolderChanged(const std::string& Folder) {
  TIndexChange Change;
  const std::lock_guard<std::mutex> W(FImpl->Writer);
  std::string Rest;
  TRoot* R = FImpl->RootOf(Folder, Rest);
  if (R == nullptr || !R->Built) return Change;
  std::uint32_t Reached = None, Id;
  {
    const std::shared_lock<std::shared_mutex> G(FImpl->Lock);
    Id = FImpl->Resolve(*R, Rest, Reached);
  }
  // A folder the index does not hold yet is read from the nearest one it does.
  if (Id == None) Id = Reached;
  if (Id == None) return Change;
  const std::uint64_t Before = FImpl->Generation.load();
  TFolderStamp S;
  int E = 0;
  std::uint32_t Parent;
  {
    const std::shared_lock<std::shared_mutex> G(FImpl->Lock);
    Parent = R->F(Id).Parent;
  }
  // A folder gone, or no longer a folder: its parent lost it.
  if (!StampFolder(Folder, S, E, Parent == None) && (E == ENOENT || E == ENOTDIR) && Parent != None)
    Id = Parent;
  FImpl->Reread(*R, Id, false, &Change, nullptr);
  FImpl->MaybeCompact(*R);
  Change.Changed = FImpl->Generation.load() != Before;
  return Change;
}

TIndexChange TNameIndexSet::RescanSubtree(const std::string& Folder,
                                          const std::atomic<bool>* Stop) {
  TIndexChange Change;
  const std::lock_guard<std::mutex> W(FImpl->Writer);
  std::string Rest;
  TRoot* R = FImpl->RootOf(Folder, Rest);
  if (R == nullptr) return Change;
  if (!R->Built) {
    FImpl->BuildRoot(*R, Stop);
    Change.Changed = true;
    return Change;
  }
  std::uint32_t Reached = None, Id;
  {
    const std::shared_lock<std::shared_mutex> G(FImpl->Lock);
    Id = FImpl->Resolve(*R, Rest, Reached);
  }
  if (Id == None) Id = Reached;
  if (Id == None) return Change;
  FImpl->Reread(*R, Id, true, &Change, Stop);
  FImpl->MaybeCompact(*R);
  Change.Changed = true;
  return Change;
}

// ---- Queries -------------------------------------------------------------------------------

std::uint32_t TNameIndexSet::TImpl::Covered(const std::string& Folder, const TRoot*& R) const {
  std::string Rest;
  R = RootOf(Folder, Rest);
  if (R == nullptr) return None;
  std::uint32_t Reached;
  const std::uint32_t Id = Resolve(*R, Rest, Reached);
  if (Id == None) return None;
  for (std::uint32_t I = Id; I != None; I = R->F(I).Parent)
    if ((R->F(I).Flags & (ffUnread | ffOtherFs)) != 0) return None;
  return Id;
}

bool TNameIndexSet::Covers(const std::string& Folder) const {
  const std::shared_lock<std::shared_mutex> G(FImpl->Lock);
  const TRoot* R;
  return FImpl->Covered(Folder, R) != None;
}

namespace {

#if defined(__SSE2__)
inline __m128i LowerAscii(__m128i V) {
  const __m128i T = _mm_sub_epi8(V, _mm_set1_epi8(static_cast<char>('A' + 128)));
  const __m128i Upper = _mm_cmplt_epi8(T, _mm_set1_epi8(static_cast<char>(-128 + 26)));
  return _mm_or_si128(V, _mm_and_si128(Upper, _mm_set1_epi8(0x20)));
}
#endif

// How often a byte is met in file names, roughly (0 rare .. 9 common): the search tests the
// two rarest bytes of a needle first.
int Commonness(unsigned char C) {
  if (C >= '0' && C <= '9') return 8;
  switch (C) {
    case '.':
    case '_':
    case 'e':
    case 'a':
    case 'i':
    case 'o':
    case 't':
    case 's':
    case 'r':
    case 'n':
      return 9;
    case '-':
    case 'l':
    case 'c':
    case 'd':
    case 'p':
    case 'm':
    case 'h':
    case 'u':
      return 7;
    case 'g':
    case 'b':
    case 'f':
    case 'y':
    case 'w':
    case 'v':
    case 'k':
      return 5;
    case 'x':
    case 'j':
    case 'q':
    case 'z':
      return 3;
    default:
      return C >= 0x80 ? 4 : 6;
  }
}

// A needle (lower case, not empty) and the two places in it tested first.
struct TNeedle {
  std::string Text;
  std::size_t A = 0, B = 0;
  explicit TNeedle(std::string T) : Text(std::move(T)) {
    const auto Rank = [this](std::size_t I) {
      return Commonness(static_cast<unsigned char>(Text[I]));
    };
    for (std::size_t I = 1; I < Text.size(); ++I)
      if (Rank(I) < Rank(A)) A = I;
    B = A == 0 ? Text.size() - 1 : 0;
    for (std::size_t I = 0; I < Text.size(); ++I)
      if (I != A && Rank(I) < Rank(B)) B = I;
  }
};

bool FoldedAt(const char* P, const std::string& Needle) {
  for (std::size_t K = 0; K < Needle.size(); ++K)
    if (AsciiLower(P[K]) != Needle[K]) return false;
  return true;
}

// The next place from From in [B, B + N) where the needle may start, ignoring ASCII case; N
// when none.
std::size_t FindFolded(const char* B, std::size_t N, std::size_t From, const TNeedle& Nd) {
  const std::string& Needle = Nd.Text;
  const std::size_t L = Needle.size();
  if (L > N) return N;
  const std::size_t Last = N - L;  // the last place a match may start
  std::size_t I = From;
#if defined(__SSE2__)
  const __m128i F = _mm_set1_epi8(Needle[Nd.A]), E = _mm_set1_epi8(Needle[Nd.B]);
  while (I + 16 <= Last + 1) {
    const __m128i X = LowerAscii(_mm_loadu_si128(reinterpret_cast<const __m128i*>(B + I + Nd.A)));
    const __m128i Y = LowerAscii(_mm_loadu_si128(reinterpret_cast<const __m128i*>(B + I + Nd.B)));
    unsigned Bits = static_cast<unsigned>(
        _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(X, F), _mm_cmpeq_epi8(Y, E))));
    while (Bits != 0) {
      const std::size_t At = I + static_cast<std::size_t>(__builtin_ctz(Bits));
      if (FoldedAt(B + At, Needle)) return At;
      Bits &= Bits - 1;
    }
    I += 16;
  }
#endif
  for (; I <= Last; ++I)
    if (AsciiLower(B[I + Nd.A]) == Needle[Nd.A] && FoldedAt(B + I, Needle)) return I;
  return N;
}

// How a query tells a name that matches.
struct TMatcher {
  enum TKind : std::uint8_t { mNone, mAll, mSub, mMask } Kind = mNone;
  TNeedle Needle{" "};  // lower case: the substring, or a piece every match of the mask holds
  std::string Mask;
  TNameFilters Names;  // the added masks, and the folders neither entered nor counted
  bool HasAlso = false;
  bool HasNeedle = false;

  bool FullMatch(std::string_view Name) const {
    return MatchesMask(Name, Mask) || (HasAlso && Names.AlsoMatches(Name));
  }
  // Whether the walk examines the entry of this kind byte and name (TScan's test, one name).
  bool Counts(unsigned char Code, std::string_view Name) const {
    const std::int32_t Attr = KindAttr(Code);
    if (Attr == 0) return false;
    const bool Match = Kind == mAll ? true
                       : Kind == mSub
                           ? FindFolded(Name.data(), Name.size(), 0, Needle) < Name.size()
                       : Kind == mMask ? FullMatch(Name)
                                       : false;
    return Match &&
           !((Attr & faDirectory) != 0 && Names.HasSkipFolders() && Names.SkipsFolder(Name));
  }
};

TMatcher MakeMatcher(const TIndexQuery& Q) {
  TMatcher M;
  M.Names.Set(Q.AlsoMasks, Q.SkipFolders);
  M.HasAlso = M.Names.HasAlsoMasks();
  M.Mask = Q.Mask;
  if (M.HasAlso) {
    M.Kind = TMatcher::mMask;
    return M;
  }
  if (Q.Mask == "*" || Q.Mask == "*.*") {
    M.Kind = TMatcher::mAll;
    return M;
  }
  if (Q.Mask.empty() || Q.Mask.find('\0') != std::string::npos) return M;  // matches no name
  const std::size_t First = Q.Mask.find_first_not_of('*');
  const std::size_t Last = Q.Mask.find_last_not_of('*');
  const std::string_view Inner = First == std::string::npos
                                     ? std::string_view()
                                     : std::string_view(Q.Mask).substr(First, Last - First + 1);
  std::string Piece;
  if (First != std::string::npos && First > 0 && Last + 1 < Q.Mask.size() &&
      Inner.find_first_of("*?") == std::string_view::npos) {
    M.Kind = TMatcher::mSub;
    Piece = Inner;
  } else {
    M.Kind = TMatcher::mMask;
    // The longest piece without wildcards: every name the mask matches holds it.
    std::size_t Start = 0;
    for (std::size_t I = 0; I <= Q.Mask.size(); ++I) {
      if (I == Q.Mask.size() || Q.Mask[I] == '*' || Q.Mask[I] == '?') {
        if (I - Start > Piece.size()) Piece = Q.Mask.substr(Start, I - Start);
        Start = I + 1;
      }
    }
  }
  for (char& C : Piece) C = AsciiLower(C);
  M.HasNeedle = !Piece.empty();
  if (M.HasNeedle) M.Needle = TNeedle(Piece);
  return M;
}

struct TRawHit {
  std::uint32_t Folder;
  std::uint32_t At;  // where the name starts in the folder's entries
  std::int32_t Attr;
};

// The entries of one folder's block that the query takes, in order.
struct TScan {
  const TMatcher& M;
  bool FoldersToo;
  std::vector<TRawHit>& Out;
  std::int64_t& Scanned;
  std::int64_t& Matched;
  std::size_t Limit;  // hits kept at most (a piece needs no more than the query keeps)

  // The entry whose kind byte is at K and whose name ends at E matched the mask.
  void Take(const char* B, std::uint32_t Folder, std::size_t K, std::size_t E) {
    const std::int32_t Attr = KindAttr(static_cast<unsigned char>(B[K]));
    if (Attr == 0) return;
    const char* Name = B + K + 1;
    const bool Dir = (Attr & faDirectory) != 0;
    if (Dir && M.Names.HasSkipFolders() && M.Names.SkipsFolder(std::string_view(Name, E - K - 1)))
      return;
    ++Scanned;
    if (Dir && (!FoldersToo || IsDots(Name))) return;
    ++Matched;
    if (Out.size() < Limit) Out.push_back({Folder, static_cast<std::uint32_t>(K + 1), Attr});
  }

  void Block(const char* B, std::size_t N, std::uint32_t Folder) {
    if (N == 0) return;
    if (M.Kind == TMatcher::mNone) return;
    if (M.Kind == TMatcher::mAll || (M.Kind == TMatcher::mMask && !M.HasNeedle)) {
      for (std::size_t K = 0; K < N;) {
        const char* E = static_cast<const char*>(std::memchr(B + K + 1, 0, N - K - 1));
        const std::size_t End = E == nullptr ? N : static_cast<std::size_t>(E - B);
        if (M.Kind == TMatcher::mAll || M.FullMatch(std::string_view(B + K + 1, End - K - 1)))
          Take(B, Folder, K, End);
        K = End + 1;
      }
      return;
    }
    for (std::size_t I = 0; I < N;) {
      const std::size_t At = FindFolded(B, N, I, M.Needle);
      if (At >= N) return;
      // The entry it falls in: the kind byte follows the NUL before it.
      const void* Nul = At == 0 ? nullptr : memrchr(B, 0, At);
      const std::size_t K =
          Nul == nullptr ? 0 : static_cast<std::size_t>(static_cast<const char*>(Nul) - B) + 1;
      if (At == K) {  // the kind byte itself: no name's part
        I = At + 1;
        continue;
      }
      const char* E = static_cast<const char*>(std::memchr(B + At, 0, N - At));
      const std::size_t End = E == nullptr ? N : static_cast<std::size_t>(E - B);
      if (M.Kind == TMatcher::mSub || M.FullMatch(std::string_view(B + K + 1, End - K - 1)))
        Take(B, Folder, K, End);
      I = End + 1;
    }
  }
};

}  // namespace

TIndexHits TNameIndexSet::Query(const TIndexQuery& Q) const {
  TIndexHits H;
  const TMatcher M = MakeMatcher(Q);
  const std::shared_lock<std::shared_mutex> G(FImpl->Lock);
  const TRoot* R;
  const std::uint32_t Top = FImpl->Covered(Q.Folder, R);
  if (Top == None) {
    H.Complete = false;
    return H;
  }
  R->EnsureOrder();
  const std::size_t Begin = R->Pos[Top];
  const std::size_t End = Q.Recursive ? R->End[Top] : Begin + 1;
  // Folders skipped by name, with everything below them (the start folder is never skipped).
  std::vector<unsigned char> Skipped;
  if (M.Names.HasSkipFolders() && Q.Recursive) {
    Skipped.assign(End - Begin, 0);
    for (std::size_t P = Begin + 1; P < End;) {
      const std::uint32_t Id = R->Order[P];
      if (M.Names.SkipsFolder(R->NameOf(Id))) {
        const std::size_t Stop = R->End[Id];
        std::fill(Skipped.begin() + static_cast<std::ptrdiff_t>(P - Begin),
                  Skipped.begin() + static_cast<std::ptrdiff_t>(Stop - Begin), 1);
        P = Stop;
      } else {
        ++P;
      }
    }
  }
  // Pieces of about equal bytes, a few per thread, scanned on every core; their hits joined in
  // walk order. A piece is large enough that a small index is not worth the threads.
  const std::uint64_t Bytes = R->Cum[End] - R->Cum[Begin];
  const std::size_t Threads = static_cast<std::size_t>(TWorkerPool::Shared().Threads());
  std::size_t Pieces = std::clamp<std::uint64_t>(Bytes / (512 * 1024), 1, Threads * 4);
  std::vector<std::size_t> Cuts{Begin};
  for (std::size_t I = 1; I < Pieces; ++I) {
    const std::uint64_t Want = R->Cum[Begin] + Bytes * I / Pieces;
    const std::size_t At = static_cast<std::size_t>(
        std::lower_bound(R->Cum.begin() + static_cast<std::ptrdiff_t>(Cuts.back()),
                         R->Cum.begin() + static_cast<std::ptrdiff_t>(End), Want) -
        R->Cum.begin());
    if (At > Cuts.back()) Cuts.push_back(At);
  }
  Cuts.push_back(End);
  Pieces = Cuts.size() - 1;
  struct TPiece {
    std::vector<TRawHit> Hits;
    std::int64_t Scanned = 0, Matched = 0;
    // Folders that could not be read: the number of the piece's hits before each.
    std::vector<std::pair<std::size_t, std::uint32_t>> Failed;
  };
  std::vector<TPiece> Parts(Pieces);
  std::atomic<bool> Cancelled{false};
  TWorkerPool::Shared().Run(Pieces, [&](std::size_t I) {
    TPiece& Part = Parts[I];
    TScan S{
        M, Q.FoldersToo, Part.Hits, Part.Scanned, Part.Matched, Q.Limit == 0 ? SIZE_MAX : Q.Limit};
    for (std::size_t P = Cuts[I]; P < Cuts[I + 1]; ++P) {
      if (!Skipped.empty() && Skipped[P - Begin]) continue;
      if (Q.Cancel != nullptr && Q.Cancel->load(std::memory_order_relaxed)) {
        Cancelled.store(true);
        return;
      }
      const std::uint32_t Id = R->Order[P];
      const TFolderRec& F = R->F(Id);
      if ((F.Flags & ffUnread) != 0) Part.Failed.emplace_back(Part.Hits.size(), Id);
      S.Block(R->Block(F), F.Bytes, Id);
    }
  });
  H.Complete = !Cancelled.load();
  // The walk's last progress text: its last folder, and the last entry there it examined.
  for (std::size_t P = End; P-- > Begin;) {
    if (!Skipped.empty() && Skipped[P - Begin]) continue;
    const std::uint32_t Id = R->Order[P];
    const TFolderRec& F = R->F(Id);
    const char* B = R->Block(F);
    const char* Last = nullptr;
    for (std::size_t K = 0; K < F.Bytes;) {
      const char* Name = B + K + 1;
      const std::size_t Len = std::strlen(Name);
      if (M.Counts(static_cast<unsigned char>(B[K]), std::string_view(Name, Len))) Last = Name;
      K += Len + 2;
    }
    H.WalkEnd = (Last != nullptr ? "(F) " : "(D) ") + R->PathOf(Id) + (Last != nullptr ? Last : "");
    break;
  }
  std::size_t Total = 0;
  for (const TPiece& P : Parts) {
    H.Scanned += P.Scanned;
    H.Matched += P.Matched;
    Total += P.Hits.size();
  }
  const std::size_t Keep = Q.Limit == 0 ? Total : std::min(Total, Q.Limit);
  H.FHits.reserve(Keep);
  std::uint32_t LastFolder = None;
  for (const TPiece& P : Parts) {
    const std::size_t Base = H.FHits.size();
    for (const auto& [Before, Id] : P.Failed)
      if (Q.Limit == 0 || Base + Before < Keep)
        H.Failures.push_back({Base + Before, R->PathOf(Id), static_cast<int>(R->F(Id).Error)});
    for (const TRawHit& Raw : P.Hits) {
      if (H.FHits.size() >= Keep) break;
      if (Raw.Folder != LastFolder) {
        H.FFolders.push_back(R->PathOf(Raw.Folder));
        LastFolder = Raw.Folder;
      }
      const char* Name = R->Block(R->F(Raw.Folder)) + Raw.At;
      H.FHits.push_back({static_cast<std::uint32_t>(H.FFolders.size() - 1),
                         static_cast<std::uint32_t>(H.FNames.size()), Raw.Attr});
      H.FNames.append(Name, std::strlen(Name) + 1);
    }
  }
  return H;
}

// ---- What the index holds ------------------------------------------------------------------

std::vector<std::string> TNameIndexSet::Folders() const {
  const std::shared_lock<std::shared_mutex> G(FImpl->Lock);
  std::vector<std::string> Out;
  for (const auto& R : FImpl->Roots) {
    if (!R->Built) continue;
    R->EnsureOrder();
    const std::size_t Base = Out.size();
    for (std::size_t P = 0; P < R->Order.size(); ++P) {
      const std::uint32_t Id = R->Order[P];
      const TFolderRec& F = R->F(Id);
      Out.push_back(F.Parent == None ? R->Path
                                     : Out[Base + R->Pos[F.Parent]] + R->NameOf(Id) + "/");
    }
    // Folders not entered are no folders to watch.
    std::size_t W = Base;
    for (std::size_t P = 0; P < R->Order.size(); ++P) {
      if ((R->F(R->Order[P]).Flags & (ffUnread | ffOtherFs)) != 0) continue;
      if (W != Base + P) Out[W] = std::move(Out[Base + P]);
      ++W;
    }
    Out.resize(W);
  }
  return Out;
}

std::int64_t TNameIndexSet::NamesCount() const {
  const std::shared_lock<std::shared_mutex> G(FImpl->Lock);
  std::int64_t N = 0;
  for (const auto& R : FImpl->Roots) N += R->Built ? R->Names : 0;
  return N;
}

std::int64_t TNameIndexSet::LastUpdate() const {
  const std::shared_lock<std::shared_mutex> G(FImpl->Lock);
  std::int64_t T = 0;
  bool First = true;
  for (const auto& R : FImpl->Roots) {
    const std::int64_t U = R->Built ? R->Updated : 0;
    T = First ? U : std::min(T, U);
    First = false;
  }
  return T;
}

std::uint64_t TNameIndexSet::Generation() const { return FImpl->Generation.load(); }

bool TNameIndexSet::Dirty() const {
  const std::shared_lock<std::shared_mutex> G(FImpl->Lock);
  for (const auto& R : FImpl->Roots)
    if (R->Dirty) return true;
  return false;
}

std::vector<TIndexRootStatus> TNameIndexSet::Status() const {
  const std::shared_lock<std::shared_mutex> G(FImpl->Lock);
  std::vector<TIndexRootStatus> Out;
  for (const auto& R : FImpl->Roots) {
    TIndexRootStatus S;
    S.Root = R->Path;
    S.File = R->File;
    S.Built = R->Built;
    S.Names = R->Built ? R->Names : 0;
    S.Folders = R->Built ? R->LiveFolders : 0;
    S.FileBytes = R->FileBytes;
    S.MemoryBytes = static_cast<std::int64_t>(R->MemoryBytes());
    S.Updated = R->Built ? R->Updated : 0;
    S.LoadProblem = R->LoadProblem;
    Out.push_back(std::move(S));
  }
  return Out;
}

}  // namespace mirsek
