#include "platform/FileMap.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csetjmp>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <new>
#include <string>

#include "platform/FileFind.h"
#include "platform/LongPath.h"

namespace mirsek {

namespace {

// Never blocks on a FIFO or takes a terminal; opened only after the path proved regular.
constexpr int OpenFlags = O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC;

std::atomic<void (*)(const std::string&)> gBeforeOpen{nullptr};
std::atomic<int> gMapFailure{0};
std::atomic<int> gReadFailure{0};

// The regular file Fd is open on, else Fd closed and -1. Rec: filled from the descriptor.
int KeepRegular(int Fd, TSearchRec* Rec) {
  if (Fd < 0) return -1;
  bool Regular;
  if (Rec != nullptr) {
    Regular = GetFileRecFd(Fd, *Rec) && (Rec->Attr & faArchive) != 0;
  } else {
    struct stat St {};
    Regular = fstat(Fd, &St) == 0 && S_ISREG(St.st_mode);
  }
  if (!Regular) {
    close(Fd);
    return -1;
  }
  return Fd;
}

}  // namespace

void SetBeforeOpenHookForTesting(void (*Hook)(const std::string& Path)) { gBeforeOpen = Hook; }

void SetMapFailureForTesting(int Error) { gMapFailure = Error; }

void SetReadFailureForTesting(int Error) { gReadFailure = Error; }

std::int64_t ReadAt(int Fd, void* Buffer, std::size_t Count, std::int64_t Offset) {
  if (const int Failure = gReadFailure.load(std::memory_order_relaxed); Failure != 0) {
    struct stat St {};
    if (fstat(Fd, &St) == 0 && St.st_size > 256 * 1024) {
      errno = Failure;
      return -1;
    }
  }
  ssize_t N;
  do {
    N = pread(Fd, Buffer, Count, static_cast<off_t>(Offset));
  } while (N < 0 && errno == EINTR);
  return N;
}

bool MayOpenForReadAt(int DirFd, const char* Name) {
  return faccessat(DirFd, Name, R_OK, AT_EACCESS | AT_SYMLINK_NOFOLLOW) == 0;
}

int OpenForReadAt(int DirFd, const char* Name, bool ListedRegular, TSearchRec* Rec) {
  if (ListedRegular) {
    // One call as before; only a link swapped in meanwhile fails it, and only root can put a
    // device node itself in the file's place.
    const int Fd = openat(DirFd, Name, OpenFlags | O_NOFOLLOW);
    if (Fd >= 0 || errno != ELOOP) return KeepRegular(Fd, Rec);
  }
  // Resolve without opening the target, look at what it is, then open that very object.
  const int P = openat(DirFd, Name, O_PATH | O_CLOEXEC);
  if (P < 0) return -1;
  struct stat St {};
  if (fstat(P, &St) != 0 || !S_ISREG(St.st_mode)) {
    close(P);
    return -1;
  }
  char Self[40];
  std::snprintf(Self, sizeof Self, "/proc/self/fd/%d", P);
  int Fd = open(Self, OpenFlags);
  if (Fd < 0 && errno == ENOENT) {
    // No /proc: open by path and keep it only when it is the object looked at.
    Fd = openat(DirFd, Name, OpenFlags);
    struct stat Now {};
    if (Fd >= 0 && (fstat(Fd, &Now) != 0 || Now.st_dev != St.st_dev || Now.st_ino != St.st_ino)) {
      close(Fd);
      Fd = -1;
    }
  }
  close(P);
  return KeepRegular(Fd, Rec);
}

int OpenForRead(const std::string& Path, bool ListedRegular) {
  if (auto* Hook = gBeforeOpen.load()) Hook(Path);
  const TAtPath At(Path);
  if (!At.Ok()) return -1;
  return OpenForReadAt(At.Fd(), At.Name(), ListedRegular);
}

TOpenTest TestOpenForRead(const std::string& Path, bool ListedRegular) {
  const TAtPath At(Path);
  struct stat St {};
  if (!At.Ok() || fstatat(At.Fd(), At.Name(), &St, 0) != 0) {
    if (!At.Ok()) return otMissing;
    if (errno == ENOENT || errno == ENOTDIR) {
      // A dangling link is something of that name, just nothing that opens.
      struct stat Link {};
      return fstatat(At.Fd(), At.Name(), &Link, AT_SYMLINK_NOFOLLOW) == 0 ? otNotOpenable
                                                                          : otMissing;
    }
    // Denied or looping: something may be there, but it cannot be opened.
    return otNotOpenable;
  }
  if (S_ISDIR(St.st_mode)) return otDirectory;
  if (!S_ISREG(St.st_mode)) return otNotOpenable;
  const int Fd = OpenForRead(Path, ListedRegular);
  if (Fd < 0) return otNotOpenable;
  close(Fd);
  return otOpenable;
}

TFileMapping::~TFileMapping() { Unmap(); }

bool TFileMapping::Map(const std::string& Path, bool KnownRegular) {
  Unmap();
  errno = 0;  // a path that is no regular file leaves it so
  const int Fd = OpenForRead(Path, KnownRegular);
  if (Fd < 0) {
    FError = errno == ENOENT || errno == ENOTDIR ? 0 : errno;
    return false;
  }
  struct stat St {};
  if (fstat(Fd, &St) != 0) {
    FError = errno;
    close(Fd);
    return false;
  }
  return MapOpen(Fd, St.st_size);
}

bool TFileMapping::MapOpen(int Fd, std::int64_t Size) {
  Unmap();
  if (Size <= 0 || static_cast<std::uint64_t>(Size) > SIZE_MAX) {
    close(Fd);
    return false;
  }
  const auto Len = static_cast<std::size_t>(Size);
  if (Len <= SmallFileSize) {
    if (!FBuffer) {
      FBuffer.reset(static_cast<unsigned char*>(std::aligned_alloc(4096, SmallFileSize)));
      if (!FBuffer) throw std::bad_alloc();
    }
    std::size_t Got = 0;
    while (Got < Len) {
      const ssize_t N = read(Fd, FBuffer.get() + Got, Len - Got);
      if (N < 0 && errno == EINTR) continue;
      if (N < 0) {
        FError = errno;
        close(Fd);
        return false;
      }
      if (N == 0) break;  // shrunk meanwhile: what was read is the file
      Got += static_cast<std::size_t>(N);
    }
    close(Fd);
    if (Got == 0) return false;
    FData = FBuffer.get();
    FSize = static_cast<std::int64_t>(Got);
    return true;
  }
  const int Failure = gMapFailure.load(std::memory_order_relaxed);
  void* P = Failure != 0 ? MAP_FAILED : mmap(nullptr, Len, PROT_READ, MAP_PRIVATE, Fd, 0);
  if (P == MAP_FAILED) {
    FError = Failure != 0 ? Failure : errno;
    FUnmappedFd = Fd;
    FUnmappedSize = Size;
    return false;
  }
  close(Fd);  // the mapping keeps the file
  // The scan reads front to back: larger read-ahead, pages behind it dropped early. Not
  // worth its call for a file of a few pages.
  if (Len >= (1u << 20)) madvise(P, Len, MADV_SEQUENTIAL);
  FData = static_cast<const unsigned char*>(P);
  FSize = static_cast<std::int64_t>(Len);
  FMapped = true;
  return true;
}

void TFileMapping::Unmap() {
  if (FMapped) munmap(const_cast<unsigned char*>(FData), static_cast<std::size_t>(FSize));
  FData = nullptr;
  FSize = 0;
  FMapped = false;
  if (FUnmappedFd >= 0) close(FUnmappedFd);
  FUnmappedFd = -1;
  FUnmappedSize = 0;
  FError = 0;
}

namespace {

// The active guard of this thread; read by the signal handler.
thread_local sigjmp_buf* gGuard = nullptr;
struct sigaction gPreviousBus {};

void OnBusError(int Sig, siginfo_t* Info, void* Ucontext) {
  sigjmp_buf* Guard = gGuard;
  if (Guard != nullptr) {
    gGuard = nullptr;
    siglongjmp(*Guard, 1);
  }
  // Not ours: hand it to whoever handled it before (a sanitizer, say), else die as usual.
  if ((gPreviousBus.sa_flags & SA_SIGINFO) != 0 && gPreviousBus.sa_sigaction != nullptr) {
    gPreviousBus.sa_sigaction(Sig, Info, Ucontext);
    return;
  }
  if (gPreviousBus.sa_handler != SIG_DFL && gPreviousBus.sa_handler != SIG_IGN &&
      gPreviousBus.sa_handler != nullptr) {
    gPreviousBus.sa_handler(Sig);
    return;
  }
  signal(Sig, SIG_DFL);
  raise(Sig);
}

void InstallBusHandler() {
  static std::once_flag Once;
  std::call_once(Once, [] {
    struct sigaction Sa {};
    Sa.sa_sigaction = OnBusError;
    // No blocking during the handler, so the jump out leaves the mask as it was and the
    // guard need not save and restore it on every call.
    Sa.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_NODEFER;
    sigemptyset(&Sa.sa_mask);
    sigaction(SIGBUS, &Sa, &gPreviousBus);
  });
}

}  // namespace

bool RunGuarded(void (*Fn)(void*), void* Context) {
  InstallBusHandler();
  sigjmp_buf Env;
  sigjmp_buf* const Outer = gGuard;
  if (sigsetjmp(Env, 0) != 0) {
    gGuard = Outer;
    return false;
  }
  gGuard = &Env;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  Fn(Context);
  std::atomic_signal_fence(std::memory_order_seq_cst);
  gGuard = Outer;
  return true;
}

std::int64_t RegularFileSize(int Fd) {
  struct stat St {};
  return ::fstat(Fd, &St) == 0 && S_ISREG(St.st_mode) ? static_cast<std::int64_t>(St.st_size) : -1;
}

bool ReadExactlyAt(int Fd, std::uint64_t Offset, void* Buffer, std::size_t Count) {
  auto* P = static_cast<char*>(Buffer);
  while (Count > 0) {
    const ssize_t N = ::pread(Fd, P, Count, static_cast<off_t>(Offset));
    if (N < 0 && errno == EINTR) continue;
    if (N <= 0) return false;
    P += N;
    Offset += static_cast<std::uint64_t>(N);
    Count -= static_cast<std::size_t>(N);
  }
  return true;
}

int DuplicateAtStart(int Fd, std::int64_t& Size) {
  Size = RegularFileSize(Fd);
  if (Size < 0) return -1;
  TFd Copy(::fcntl(Fd, F_DUPFD_CLOEXEC, 0));
  if (!Copy.Valid() || ::lseek(Copy.Get(), 0, SEEK_SET) != 0) return -1;
  return Copy.Release();
}

}  // namespace mirsek
