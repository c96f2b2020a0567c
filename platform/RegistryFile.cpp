#include "platform/RegistryFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <mutex>
#include <thread>
#include <tuple>

#include "platform/IniFile.h"
#include "platform/PathText.h"

namespace mirsek {

namespace {

// What tells one version of the file from another.
struct TStamp {
  dev_t Device = 0;
  ino_t Inode = 0;
  off_t Size = 0;
  std::int64_t Modified = 0;  // ns
  std::int64_t Changed = 0;   // ns
  bool operator==(const TStamp&) const = default;
};

TStamp StampOf(const struct stat& St) {
  auto Ns = [](const timespec& T) { return std::int64_t{T.tv_sec} * 1000000000 + T.tv_nsec; };
  return {St.st_dev, St.st_ino, St.st_size, Ns(St.st_mtim), Ns(St.st_ctim)};
}

// A file's times move in ticks of the clock (up to 10 ms; whole seconds on some file
// systems), so a change within the tick of the version cached keeps its identity. While the
// cached version is that young, its text is compared as well.
bool IsRecent(const TStamp& Stamp) {
  timespec Now{};
  ::clock_gettime(CLOCK_REALTIME, &Now);
  const std::int64_t NowNs = std::int64_t{Now.tv_sec} * 1000000000 + Now.tv_nsec;
  const std::int64_t Latest = std::max(Stamp.Modified, Stamp.Changed);
  const bool WholeSeconds = Stamp.Modified % 1000000000 == 0;
  return NowNs - Latest < (WholeSeconds ? 2100000000 : 50000000);
}

struct TCache {
  std::string File;
  TStamp Stamp;
  bool Missing = false;  // the file did not exist: an empty store
  bool Valid = false;
  std::string Text;  // what the file held
  TRegStore Store;
};

// One operation at a time in the process; the flock orders the processes.
std::mutex& StoreMutex() {
  static std::mutex M;
  return M;
}
TCache& Cache() {
  static TCache C;
  return C;
}
std::string& FileOverride() {
  static std::string F;
  return F;
}

// Tells a problem once, not on every read that meets it.
void Report(const std::string& Message) {
  static std::string Last;
  if (Message == Last) return;
  Last = Message;
  std::fprintf(stderr, "mirsek: %s\n", Message.c_str());
}

std::string Folder(const std::string& File) {
  std::string Dir = FolderOf(File);
  return Dir.empty() ? std::string("/") : Dir;
}

bool MakeFolder(const std::string& Dir) {
  struct stat St {};
  if (::stat(Dir.c_str(), &St) == 0) return S_ISDIR(St.st_mode);
  const std::string Parent = Folder(Dir);
  if (Parent != Dir && !MakeFolder(Parent)) return false;
  return ::mkdir(Dir.c_str(), 0700) == 0 || errno == EEXIST;
}

// How long a change or a read waits for a lock that another process holds.
constexpr int LockWaitSeconds = 5;

// The process holding a lock on the file Fd is open on, from /proc/locks; 0 when not known.
pid_t LockHolder(int Fd) {
  struct stat St {};
  if (::fstat(Fd, &St) != 0) return 0;
  std::ifstream Locks("/proc/locks");
  std::string Line;
  while (std::getline(Locks, Line)) {
    // "1: FLOCK  ADVISORY  WRITE 1234 08:01:5678 0 EOF"; waiters are marked "->".
    if (Line.find("->") != std::string::npos) continue;
    long Pid = 0;
    unsigned Major = 0, Minor = 0;
    unsigned long Inode = 0;
    char Kind[16], Mode[16], Access[16];
    if (std::sscanf(Line.c_str(), "%*d: %15s %15s %15s %ld %x:%x:%lu", Kind, Mode, Access, &Pid,
                    &Major, &Minor, &Inode) != 7)
      continue;
    if (Inode == St.st_ino && Major == major(St.st_dev) && Minor == minor(St.st_dev) &&
        std::strcmp(Kind, "FLOCK") == 0)
      return static_cast<pid_t>(Pid);
  }
  return 0;
}

// What tells one version of the store file from the next: every save renames a new file in.
std::tuple<ino_t, std::int64_t, std::int64_t> StoreVersion(const std::string& File) {
  struct stat St {};
  if (::stat(File.c_str(), &St) != 0) return {0, 0, 0};
  return {St.st_ino, St.st_mtim.tv_sec * 1000000000LL + St.st_mtim.tv_nsec, St.st_size};
}

// The flock on the lock file beside the store, released when the object goes. The lock file
// is never followed through a link (that would create or lock another file), and a lock held
// elsewhere is waited for a few seconds only: a change then fails, a read goes on without it,
// and standard error names the lock and its holder.
class TStoreLock {
 public:
  TStoreLock(const std::string& File, bool Exclusive) {
    const std::string Lock = File + ".lock";
    if (Exclusive && !MakeFolder(Folder(File))) return;
    constexpr int Flags = O_CLOEXEC | O_NOCTTY | O_NOFOLLOW | O_NONBLOCK;
    FFd = ::open(Lock.c_str(), O_RDWR | O_CREAT | Flags, 0600);
    // A reader in a folder it may not write does without the lock: every save is a rename,
    // so a reader sees one whole version or the other.
    if (FFd < 0 && !Exclusive && errno != ELOOP) FFd = ::open(Lock.c_str(), O_RDONLY | Flags);
    struct stat St {};
    if (FFd >= 0 && (::fstat(FFd, &St) != 0 || !S_ISREG(St.st_mode))) {
      ::close(FFd);
      FFd = -1;
      errno = ELOOP;
    }
    if (FFd < 0) {
      if (errno == ELOOP)
        Report("the registry's lock " + Lock + " is not a plain file; " +
               (Exclusive ? "the registry is not changed until it is removed"
                          : "the registry is read without it"));
      FHeld = !Exclusive;
      return;
    }
    // The wait starts again whenever the store changes: other writers taking turns make
    // progress, only a holder that does nothing is given up on.
    const auto Wait = std::chrono::seconds(LockWaitSeconds);
    auto Deadline = std::chrono::steady_clock::now() + Wait;
    auto Seen = StoreVersion(File);
    for (;;) {
      if (::flock(FFd, (Exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB) == 0) {
        FHeld = true;
        return;
      }
      if (errno != EWOULDBLOCK && errno != EINTR) break;
      if (const auto Now = StoreVersion(File); Now != Seen) {
        Seen = Now;
        Deadline = std::chrono::steady_clock::now() + Wait;
      }
      if (std::chrono::steady_clock::now() >= Deadline) {
        const pid_t Holder = LockHolder(FFd);
        Report("the registry's lock " + Lock + " is held by " +
               (Holder > 0 ? "process " + std::to_string(Holder) : std::string("another process")) +
               "; gave up after " + std::to_string(LockWaitSeconds) + " seconds" +
               (Exclusive ? ", the registry is not changed" : ", the registry is read without it"));
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    FHeld = !Exclusive;
  }
  ~TStoreLock() {
    if (FFd >= 0) ::close(FFd);
  }
  TStoreLock(const TStoreLock&) = delete;
  TStoreLock& operator=(const TStoreLock&) = delete;

  bool Held() const { return FHeld; }

 private:
  int FFd = -1;
  bool FHeld = false;
};

// Removes the temporary files SaveFileAtomic leaves when a writer dies before its rename
// ("." + the file's name + "." + six characters, beside the file it saves). Called under the
// exclusive lock, which every writer holds while its temporary file exists: all are stale.
void RemoveStaleTemporaries(const std::string& File) {
  std::string Target = File;
  struct stat Lst {};
  if (::lstat(File.c_str(), &Lst) == 0 && S_ISLNK(Lst.st_mode)) {
    char Resolved[PATH_MAX];
    if (::realpath(File.c_str(), Resolved) != nullptr) Target = Resolved;
  }
  const std::string Dir = FolderOf(Target);
  if (Dir.empty()) return;
  const std::string Prefix = "." + BaseName(Target) + ".";
  DIR* D = ::opendir(Dir.c_str());
  if (D == nullptr) return;
  const int DirFd = ::dirfd(D);
  while (const dirent* E = ::readdir(D)) {
    const std::string_view Name = E->d_name;
    if (Name.size() != Prefix.size() + 6 || Name.compare(0, Prefix.size(), Prefix) != 0) continue;
    const std::string_view Tail = Name.substr(Prefix.size());
    if (!std::all_of(Tail.begin(), Tail.end(), [](char C) {
          return (C >= '0' && C <= '9') || (C >= 'a' && C <= 'z') || (C >= 'A' && C <= 'Z');
        }))
      continue;
    struct stat St {};
    if (::fstatat(DirFd, E->d_name, &St, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(St.st_mode))
      ::unlinkat(DirFd, E->d_name, 0);
  }
  ::closedir(D);
}

bool ReadAll(int Fd, std::string& Out) {
  char Buf[65536];
  for (;;) {
    const ssize_t N = ::read(Fd, Buf, sizeof Buf);
    if (N < 0 && errno == EINTR) continue;
    if (N < 0) return false;
    if (N == 0) return true;
    Out.append(Buf, static_cast<std::size_t>(N));
  }
}

// The store of File, from the cache when the file is the one cached; null (reported) when it
// can't be read or does not parse.
TRegStore* LoadStore(const std::string& File) {
  TCache& C = Cache();
  if (File.empty()) {
    Report("no home folder for the registry");
    return nullptr;
  }
  const int Fd = ::open(File.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (Fd < 0) {
    if (errno != ENOENT) {
      Report("the registry " + File + " cannot be read: " + std::strerror(errno));
      return nullptr;
    }
    if (!(C.Valid && C.Missing && C.File == File)) {
      C.Store = TRegStore();
      C.File = File;
      C.Missing = C.Valid = true;
    }
    return &C.Store;
  }
  struct stat St {};
  if (::fstat(Fd, &St) != 0 || !S_ISREG(St.st_mode)) {
    ::close(Fd);
    Report("the registry " + File + " is not a regular file");
    return nullptr;
  }
  const TStamp Stamp = StampOf(St);
  const bool Same = C.Valid && !C.Missing && C.File == File && C.Stamp == Stamp;
  if (Same && !IsRecent(Stamp)) {
    ::close(Fd);
    return &C.Store;
  }
  std::string Text;
  Text.reserve(static_cast<std::size_t>(St.st_size));
  const bool Read = ReadAll(Fd, Text);
  const int ReadErrno = errno;
  ::close(Fd);
  if (!Read) {
    C.Valid = false;
    Report("the registry " + File + " cannot be read: " + std::strerror(ReadErrno));
    return nullptr;
  }
  if (Same && Text == C.Text) return &C.Store;
  C.Valid = false;
  TRegStore Store;
  std::string Error;
  if (!ParseRegistryText(Text, Store, Error)) {
    Report("the registry " + File + ", " + Error +
           "; it is left as it is, and neither read nor changed until it is mended");
    return nullptr;
  }
  C.Store = std::move(Store);
  C.Text = std::move(Text);
  C.File = File;
  C.Stamp = Stamp;
  C.Missing = false;
  C.Valid = true;
  return &C.Store;
}

}  // namespace

std::string RegistryFile() {
  std::lock_guard<std::mutex> G(StoreMutex());
  if (!FileOverride().empty()) return FileOverride();
  const std::string Folder = UserConfigFolder();
  return Folder.empty() ? std::string() : Folder + "registry.reg";
}

void SetRegistryFileForTesting(const std::string& File) {
  std::lock_guard<std::mutex> G(StoreMutex());
  FileOverride() = File;
  Cache() = TCache();
}

LONG ReadStore(const std::function<LONG(const TRegStore&)>& Read) {
  const std::string File = RegistryFile();
  std::lock_guard<std::mutex> G(StoreMutex());
  TStoreLock Lock(File, false);
  const TRegStore* Store = LoadStore(File);
  if (Store == nullptr) return ERROR_FILE_NOT_FOUND;
  return Read(*Store);
}

LONG ChangeStore(const std::function<LONG(TRegStore&, bool& Changed)>& Change) {
  const std::string File = RegistryFile();
  std::lock_guard<std::mutex> G(StoreMutex());
  if (File.empty()) return ERROR_ACCESS_DENIED;
  TStoreLock Lock(File, true);
  if (!Lock.Held()) return ERROR_ACCESS_DENIED;
  TRegStore* Store = LoadStore(File);
  if (Store == nullptr) return ERROR_ACCESS_DENIED;
  bool Changed = false;
  const LONG Result = Change(*Store, Changed);
  if (!Changed) return Result;

  TCache& C = Cache();
  C.Valid = false;  // the cached store now holds what may not be saved
  std::string Text = FormatRegistryText(*Store);
  RemoveStaleTemporaries(File);
  if (!SaveFileAtomic(File, Text)) return ERROR_CANTWRITE;
  struct stat St {};
  if (::stat(File.c_str(), &St) == 0) {
    C.Stamp = StampOf(St);
    C.Text = std::move(Text);
    C.Missing = false;
    C.Valid = true;
  }
  return Result;
}

}  // namespace mirsek
