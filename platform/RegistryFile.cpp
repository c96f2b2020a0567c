#include "platform/RegistryFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "platform/IniFile.h"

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
  const std::size_t Slash = File.rfind('/');
  return Slash == std::string::npos || Slash == 0 ? std::string("/") : File.substr(0, Slash);
}

bool MakeFolder(const std::string& Dir) {
  struct stat St {};
  if (::stat(Dir.c_str(), &St) == 0) return S_ISDIR(St.st_mode);
  const std::string Parent = Folder(Dir);
  if (Parent != Dir && !MakeFolder(Parent)) return false;
  return ::mkdir(Dir.c_str(), 0700) == 0 || errno == EEXIST;
}

// The flock on the lock file beside the store, released when the object goes.
class TStoreLock {
 public:
  TStoreLock(const std::string& File, bool Exclusive) {
    const std::string Lock = File + ".lock";
    if (Exclusive && !MakeFolder(Folder(File))) return;
    FFd = ::open(Lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOCTTY, 0600);
    // A reader in a folder it may not write does without the lock: every save is a rename,
    // so a reader sees one whole version or the other.
    if (FFd < 0 && !Exclusive) FFd = ::open(Lock.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (FFd < 0) {
      FHeld = !Exclusive;
      return;
    }
    int R;
    do {
      R = ::flock(FFd, Exclusive ? LOCK_EX : LOCK_SH);
    } while (R != 0 && errno == EINTR);
    FHeld = R == 0 || !Exclusive;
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
