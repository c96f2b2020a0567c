/*
 * Finds the user's cache folder, maps a cache file for reading and replaces one in a single step.
 * A reader opens a view and uses its bytes until the view is closed, reopened or destroyed. A
 * writer fills a temporary file beside the target and renames it over the target, so a view
 * already open keeps the old contents. Folders are not created by the writer: MakePrivateFolder
 * has to run first where they may be missing. The only state shared between calls is the test
 * hook.
 */
#include "platform/CacheFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <ctime>

#include "platform/FileDescriptor.h"

namespace mirsek {

namespace {

std::atomic<void (*)()> gWriteHook{nullptr};

std::string WithSlash(std::string Path) {
  if (!Path.empty() && Path.back() != '/') Path += '/';
  return Path;
}

}  // namespace

std::string HomeFolder() {
  if (const char* H = std::getenv("HOME"); H != nullptr && H[0] == '/') return WithSlash(H);
  struct passwd Pw {};
  struct passwd* Result = nullptr;
  char Buf[4096];
  // The strings of Pw point into Buf, so WithSlash has to copy the folder before this function
  // returns.
  if (::getpwuid_r(::geteuid(), &Pw, Buf, sizeof Buf, &Result) == 0 && Result != nullptr &&
      Result->pw_dir != nullptr && Result->pw_dir[0] == '/')
    return WithSlash(Result->pw_dir);
  return {};
}

std::string UserCacheFolder() {
  if (const char* X = std::getenv("XDG_CACHE_HOME"); X != nullptr && X[0] == '/')
    return WithSlash(X) + "mirsek/";
  const std::string Home = HomeFolder();
  return Home.empty() ? std::string() : Home + ".cache/mirsek/";
}

bool MakePrivateFolder(const std::string& Folder) {
  std::string Path = Folder;
  while (Path.size() > 1 && Path.back() == '/') Path.pop_back();
  if (Path.empty()) return false;
  struct stat St {};
  if (::stat(Path.c_str(), &St) == 0) return S_ISDIR(St.st_mode);
  const std::size_t Slash = Path.rfind('/');
  // Parents come first, by recursion: for "/a/b/c" with only "/a" present, "/a/b" is made before
  // "/a/b/c". A slash at position 0 ends the climb at the root.
  if (Slash != std::string::npos && Slash > 0 && !MakePrivateFolder(Path.substr(0, Slash)))
    return false;
  // EEXIST is no failure, since another process may have made the folder after the stat above; the
  // last stat decides.
  if (::mkdir(Path.c_str(), 0700) != 0 && errno != EEXIST) return false;
  return ::stat(Path.c_str(), &St) == 0 && S_ISDIR(St.st_mode);
}

std::int64_t NowSeconds() { return static_cast<std::int64_t>(::time(nullptr)); }

std::int64_t FileClockNs() {
  struct timespec T {};
  ::clock_gettime(CLOCK_REALTIME_COARSE, &T);
  return T.tv_sec * 1000000000LL + T.tv_nsec;
}

TCacheFileView::~TCacheFileView() { Close(); }

void TCacheFileView::Close() {
  if (FMap != nullptr) ::munmap(FMap, FSize);
  // Cleared so that a second Close, as from Open or the destructor, unmaps nothing.
  FMap = nullptr;
  FData = nullptr;
  FSize = 0;
}

TCacheFileState TCacheFileView::Open(const std::string& Path) {
  Close();
  // O_NOFOLLOW refuses a symbolic link with ELOOP, reported as cfNotOwned; O_NONBLOCK keeps a FIFO
  // of this name from blocking the open.
  TFd Fd(::open(Path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  if (!Fd.Valid()) return errno == ENOENT ? cfMissing : errno == ELOOP ? cfNotOwned : cfUnreadable;
  struct stat St {};
  // Asked of the descriptor, not the path, so the file checked is the file mapped even if the name
  // is replaced meanwhile.
  if (::fstat(Fd.Get(), &St) != 0) return cfUnreadable;
  if (!S_ISREG(St.st_mode) || St.st_uid != ::geteuid()) return cfNotOwned;
  if (St.st_size <= 0) return cfOk;  // an empty view: the caller finds it truncated
  // Not populated here: the checks read it on every core, which fault its pages in together.
  void* Map =
      ::mmap(nullptr, static_cast<std::size_t>(St.st_size), PROT_READ, MAP_PRIVATE, Fd.Get(), 0);
  if (Map == MAP_FAILED) return cfUnreadable;
  FMap = Map;
  FData = static_cast<const unsigned char*>(Map);
  FSize = static_cast<std::size_t>(St.st_size);
  return cfOk;
}

namespace {

// Removes the temporary files of Path that a writer killed half-way left behind: those of its
// name and an hour old (a younger one may be another writer's, still at work).
void RemoveLeftTemporaries(const std::string& Folder, const std::string& Base) {
  DIR* D = ::opendir(Folder.c_str());
  if (D == nullptr) return;
  const std::int64_t Now = NowSeconds();
  while (const dirent* E = ::readdir(D)) {
    const std::string_view Name = E->d_name;
    // The suffix is a dot and six characters: for "index", only names of 12 bytes starting with
    // "index." pass.
    if (Name.size() != Base.size() + 7 || Name.compare(0, Base.size(), Base) != 0 ||
        Name[Base.size()] != '.')
      continue;
    struct stat St {};
    if (::fstatat(::dirfd(D), E->d_name, &St, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(St.st_mode) &&
        St.st_uid == ::geteuid() && Now - St.st_mtime > 3600)
      ::unlinkat(::dirfd(D), E->d_name, 0);
  }
  ::closedir(D);
}

}  // namespace

bool WriteCacheFileAtomic(const std::string& Path, const std::vector<std::string_view>& Parts) {
  const std::size_t Slash = Path.rfind('/');
  const std::string Folder =
      Slash == std::string::npos ? std::string(".") : Path.substr(0, Slash + 1);
  RemoveLeftTemporaries(Folder, Slash == std::string::npos ? Path : Path.substr(Slash + 1));
  // In the target's own folder, hence on the same file system, which rename needs.
  std::string Temp = Path + ".XXXXXX";
  TFd Fd(::mkostemp(Temp.data(), O_CLOEXEC));  // mode 0600, created exclusively
  if (!Fd.Valid()) return false;
  std::size_t Total = 0;
  for (std::string_view P : Parts) Total += P.size();
  bool Ok = ::fchmod(Fd.Get(), 0600) == 0;
  std::size_t Written = 0;
  void (*Hook)() = gWriteHook.load();
  for (std::string_view P : Parts) {
    if (!Ok) break;
    std::size_t Pos = 0;
    if (Hook != nullptr && Written + P.size() >= Total / 2) {
      // The first half on disk, then the hook (a test's kill).
      const std::size_t Half = Total / 2 - Written;
      Ok = WriteAll(Fd.Get(), P.data(), Half);
      Pos = Half;
      ::fsync(Fd.Get());
      Hook();
      Hook = nullptr;
    }
    Ok = Ok && WriteAll(Fd.Get(), P.data() + Pos, P.size() - Pos);
    Written += P.size();
  }
  // Synced before the rename, or a crash could leave the new name on incomplete data.
  Ok = Ok && ::fsync(Fd.Get()) == 0;
  // The close stands before Ok so that it runs after a failed write too.
  Ok = ::close(Fd.Release()) == 0 && Ok;
  Ok = Ok && ::rename(Temp.c_str(), Path.c_str()) == 0;
  if (!Ok) {
    ::unlink(Temp.c_str());
    return false;
  }
  // The rename itself made durable; the file is complete either way.
  TFd Dir(::open(Folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (Dir.Valid()) ::fsync(Dir.Get());
  return true;
}

void SetCacheWriteHookForTesting(void (*Hook)()) { gWriteHook.store(Hook); }

}  // namespace mirsek
