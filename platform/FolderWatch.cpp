#include "platform/FolderWatch.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>

#include "platform/SysUtils.h"

namespace mirsek {

namespace {

constexpr std::uint32_t WatchMask = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO |
                                    IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR |
                                    IN_DONT_FOLLOW | IN_EXCL_UNLINK;

bool StartsWith(const std::string& S, const std::string& Prefix) {
  return S.size() >= Prefix.size() && S.compare(0, Prefix.size(), Prefix) == 0;
}

std::string WithSlash(std::string Path) {
  if (Path.empty() || Path.back() != '/') Path += '/';
  return Path;
}

// Whether this process could list Folder now.
bool Listable(const std::string& Folder) {
  return faccessat(AT_FDCWD, Folder.c_str(), R_OK | X_OK, AT_EACCESS) == 0;
}

}  // namespace

TFolderWatch::TFolderWatch()
    : FInotify(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)),
      FWakeFd(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)),
      FBuffer(64 * 1024) {
  if (!FInotify.Valid())
    throw Exception(std::string("Cannot watch folders for changes: ") + std::strerror(errno));
  if (!FWakeFd.Valid())
    throw Exception(std::string("Cannot watch folders for changes: ") + std::strerror(errno));
}

TFolderWatch::~TFolderWatch() = default;

std::size_t TFolderWatch::SystemWatchLimit() {
  std::ifstream In("/proc/sys/fs/inotify/max_user_watches");
  std::size_t Limit = 0;
  return In >> Limit ? Limit : 0;
}

void TFolderWatch::WatchTree(const std::string& Root, TFolderFilter Filter, bool OneFileSystem,
                             std::vector<TChange>& Out) {
  const std::string R = WithSlash(Root);
  TRoot& Entry = FRoots[R];
  Entry.Filter = std::move(Filter);
  Entry.OneFileSystem = OneFileSystem;
  struct stat St {};
  Entry.Device = stat(R.c_str(), &St) == 0 ? static_cast<std::uint64_t>(St.st_dev) : 0;
  Entry.Listable = Listable(R);
  WatchBelow(R, Entry, Out);
}

void TFolderWatch::Unwatch(const std::string& Root) {
  const std::string R = WithSlash(Root);
  ForgetBelow(R, true);
  FRoots.erase(R);
}

const std::pair<const std::string, TFolderWatch::TRoot>* TFolderWatch::RootOf(
    const std::string& Folder) const {
  const std::pair<const std::string, TRoot>* Best = nullptr;
  for (const auto& R : FRoots)
    if (StartsWith(Folder, R.first) && (Best == nullptr || R.first.size() > Best->first.size()))
      Best = &R;
  return Best;
}

int TFolderWatch::AddWatch(const std::string& Folder) {
  if (FTestLimit != 0 && FByWatch.size() >= FTestLimit) return -1;
  const int Wd = inotify_add_watch(FInotify.Get(), Folder.c_str(), WatchMask);
  if (Wd < 0) return errno == ENOSPC ? -1 : 0;
  const auto [It, Added] = FByWatch.emplace(Wd, Folder);
  if (!Added && It->second != Folder) {
    // The folder is watched already: under a folder above it (a mount of its own parent),
    // which is not entered again; or under a path it has left, whose move is still queued.
    if (StartsWith(Folder, It->second)) return 0;
    FByPath.erase(It->second);
    It->second = Folder;
  }
  FByPath[Folder] = Wd;
  return 1;
}

void TFolderWatch::WatchBelow(const std::string& Folder, const TRoot& Root,
                              std::vector<TChange>& Out) {
  std::vector<std::string> Pending{Folder};
  while (!Pending.empty()) {
    std::string Dir = std::move(Pending.back());
    Pending.pop_back();
    // Opened first: its device decides whether it belongs, before a watch is spent on it.
    TFd Fd(open(Dir.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!Fd.Valid()) continue;  // gone, unreadable or a link: nothing to list there
    struct stat St {};
    if (fstat(Fd.Get(), &St) != 0) continue;
    if (Root.OneFileSystem && Root.Device != 0 && static_cast<std::uint64_t>(St.st_dev) != Root.Device)
      continue;
    const int Added = AddWatch(Dir);
    if (Added < 0) {
      // Every subtree not watched now stays so: each is read, none is kept current.
      FLimitReached = true;
      Out.push_back({wcLimit, Dir});
      for (auto& P : Pending) Out.push_back({wcLimit, std::move(P)});
      return;
    }
    if (Added == 0) continue;
    DIR* D = fdopendir(Fd.Get());
    if (D == nullptr) continue;
    Fd.Release();
    std::vector<std::string> Subs;
    while (const dirent* E = readdir(D)) {
      const char* Name = E->d_name;
      if (Name[0] == '.' && (Name[1] == 0 || (Name[1] == '.' && Name[2] == 0))) continue;
      bool IsDir = E->d_type == DT_DIR;
      if (E->d_type == DT_UNKNOWN) {
        struct stat S {};
        IsDir = fstatat(dirfd(D), Name, &S, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(S.st_mode);
      }
      if (!IsDir) continue;
      std::string Sub = Dir + Name + '/';
      if (Root.Filter && !Root.Filter(Sub)) continue;
      Subs.push_back(std::move(Sub));
    }
    closedir(D);
    // Reversed onto the stack, so folders are watched in the order they were listed.
    for (auto It = Subs.rbegin(); It != Subs.rend(); ++It) Pending.push_back(std::move(*It));
  }
}

void TFolderWatch::ForgetBelow(const std::string& Folder, bool RemoveFromKernel) {
  auto It = FByPath.lower_bound(Folder);
  while (It != FByPath.end() && StartsWith(It->first, Folder)) {
    if (RemoveFromKernel) inotify_rm_watch(FInotify.Get(), It->second);
    if (const auto W = FByWatch.find(It->second); W != FByWatch.end() && W->second == It->first)
      FByWatch.erase(W);
    It = FByPath.erase(It);
  }
}

void TFolderWatch::Rename(const std::string& From, const std::string& To) {
  std::vector<std::pair<std::string, int>> Moved;
  for (auto It = FByPath.lower_bound(From); It != FByPath.end() && StartsWith(It->first, From);
       It = FByPath.erase(It))
    Moved.emplace_back(To + It->first.substr(From.size()), It->second);
  for (auto& [Path, Wd] : Moved) {
    FByWatch[Wd] = Path;
    FByPath[std::move(Path)] = Wd;
  }
  // A folder that left from inside the moved one is still to be forgotten, now by its new path.
  for (TMoveOut& M : FMovedOut)
    if (StartsWith(M.Path, From)) M.Path = To + M.Path.substr(From.size());
}

void TFolderWatch::FolderArrived(const std::string& Folder, const std::string& Name,
                                 std::vector<TChange>& Out) {
  const std::string Path = Folder + Name + '/';
  const auto* Root = RootOf(Path);
  if (Root == nullptr || (Root->second.Filter && !Root->second.Filter(Path))) return;
  WatchBelow(Path, Root->second, Out);
  Out.push_back({wcSubtree, Path});
}

void TFolderWatch::Overflowed(std::vector<TChange>& Out) {
  // Whatever moved or appeared meanwhile is unknown: every tree is watched afresh, then read.
  for (auto& [Path, Root] : FRoots) {
    ForgetBelow(Path, true);
    WatchBelow(Path, Root, Out);
    Out.push_back({wcOverflow, Path});
  }
  FMovedOut.clear();
}

bool TFolderWatch::Read(std::vector<TChange>& Out) {
  bool Any = false;
  for (;;) {
    const ssize_t N = read(FInotify.Get(), FBuffer.data(), FBuffer.size());
    if (N < 0 && errno == EINTR) continue;
    if (N <= 0) break;
    Any = true;
    Decode(FBuffer.data(), static_cast<std::size_t>(N), Out);
  }
  // A folder moved away whose arrival was not reported with it left the watched trees.
  for (const TMoveOut& M : FMovedOut) ForgetBelow(M.Path, true);
  FMovedOut.clear();
  return Any;
}

void TFolderWatch::Decode(const char* Buffer, std::size_t Size, std::vector<TChange>& Out) {
  std::size_t Pos = 0;
  while (Pos + sizeof(inotify_event) <= Size) {
    inotify_event Ev;
    std::memcpy(&Ev, Buffer + Pos, sizeof Ev);
    const char* NamePtr = Buffer + Pos + sizeof Ev;
    Pos += sizeof Ev + Ev.len;
    if ((Ev.mask & IN_Q_OVERFLOW) != 0) {
      Overflowed(Out);
      continue;
    }
    const auto Found = FByWatch.find(Ev.wd);
    if (Found == FByWatch.end()) continue;  // a watch dropped already
    const std::string Dir = Found->second;
    if ((Ev.mask & IN_IGNORED) != 0) {
      if (const auto P = FByPath.find(Dir); P != FByPath.end() && P->second == Ev.wd)
        FByPath.erase(P);
      FByWatch.erase(Ev.wd);
      continue;
    }
    const auto RootIt = FRoots.find(Dir);
    TRoot* Root = RootIt != FRoots.end() ? &RootIt->second : nullptr;
    if ((Ev.mask & IN_UNMOUNT) != 0) {
      ForgetBelow(Dir, false);
      Out.push_back({wcSubtree, Dir});
      continue;
    }
    if ((Ev.mask & (IN_DELETE_SELF | IN_MOVE_SELF)) != 0) {
      // A subfolder's parent reports its removal or move; a root has no watched parent.
      if (Root != nullptr) {
        ForgetBelow(Dir, true);
        WatchBelow(Dir, *Root, Out);  // whatever stands there now
        Out.push_back({wcSubtree, Dir});
      }
      continue;
    }
    if (Ev.len == 0) {
      // The watched folder's own attributes; only a root's rights are not reported by a parent.
      if ((Ev.mask & IN_ATTRIB) != 0 && Root != nullptr && Listable(Dir) != Root->Listable) {
        Root->Listable = !Root->Listable;
        Out.push_back({wcSubtree, Dir});
      }
      continue;
    }
    const std::string Name(NamePtr, strnlen(NamePtr, Ev.len));
    const bool IsDir = (Ev.mask & IN_ISDIR) != 0;
    Out.push_back({wcEntries, Dir});
    if (!IsDir) continue;
    const std::string Path = Dir + Name + '/';
    if ((Ev.mask & IN_MOVED_FROM) != 0) {
      FMovedOut.push_back({Ev.cookie, Path});
    } else if ((Ev.mask & IN_MOVED_TO) != 0) {
      auto M = FMovedOut.begin();
      while (M != FMovedOut.end() && M->Cookie != Ev.cookie) ++M;
      const auto* NewRoot = RootOf(Path);
      if (M != FMovedOut.end() && FByPath.count(M->Path) != 0 && NewRoot != nullptr &&
          (!NewRoot->second.Filter || NewRoot->second.Filter(Path))) {
        // Its watches follow it; what it holds now stands under another path. Folders made in
        // it before the move were looked for under the old path, so it is watched over too.
        Rename(M->Path, Path);
        FMovedOut.erase(M);
        WatchBelow(Path, NewRoot->second, Out);
        Out.push_back({wcSubtree, Path});
      } else {
        if (M != FMovedOut.end()) {
          ForgetBelow(M->Path, true);
          FMovedOut.erase(M);
        }
        FolderArrived(Dir, Name, Out);
      }
    } else if ((Ev.mask & IN_CREATE) != 0) {
      FolderArrived(Dir, Name, Out);
    } else if ((Ev.mask & IN_ATTRIB) != 0) {
      // Rights that open or close a folder change what may be listed below it.
      const bool Watched = FByPath.count(Path) != 0;
      const bool CanList = Listable(Path);
      if (Watched && !CanList) {
        ForgetBelow(Path, true);
        Out.push_back({wcSubtree, Path});
      } else if (!Watched && CanList) {
        FolderArrived(Dir, Name, Out);
      }
    }
  }
}

std::vector<std::string> TFolderWatch::WatchedFolders() const {
  std::vector<std::string> Folders;
  Folders.reserve(FByPath.size());
  for (const auto& [Path, Wd] : FByPath) Folders.push_back(Path);
  return Folders;
}

bool TFolderWatch::Wait(int TimeoutMs) {
  pollfd P[2] = {{FInotify.Get(), POLLIN, 0}, {FWakeFd.Get(), POLLIN, 0}};
  int N;
  do N = poll(P, 2, TimeoutMs);
  while (N < 0 && errno == EINTR);
  if (N > 0 && (P[1].revents & POLLIN) != 0) {
    std::uint64_t Count;
    (void)!read(FWakeFd.Get(), &Count, sizeof Count);
  }
  return N > 0 && (P[0].revents & POLLIN) != 0;
}

void TFolderWatch::Wake() {
  const std::uint64_t One = 1;
  (void)!write(FWakeFd.Get(), &One, sizeof One);
}

}  // namespace mirsek
