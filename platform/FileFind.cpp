#include "platform/FileFind.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/magic.h>
#include <pthread.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

#include "platform/FileDescriptor.h"
#include "platform/LongPath.h"
#include "platform/PathText.h"

namespace mirsek {

namespace {

constexpr char Lower(char C) { return C >= 'A' && C <= 'Z' ? static_cast<char>(C + 32) : C; }

// The start of a small file of the system (one read, at most Size - 1 bytes), NUL-terminated in
// Buf; its length, or -1.
ssize_t ReadSmallFile(const char* Path, char* Buf, std::size_t Size) {
  const int Fd = open(Path, O_RDONLY | O_CLOEXEC);
  if (Fd < 0) return -1;
  const ssize_t N = read(Fd, Buf, Size - 1);
  close(Fd);
  if (N >= 0) Buf[N] = '\0';
  return N;
}

// Bits 1 (CAP_DAC_OVERRIDE) and 2 (CAP_DAC_READ_SEARCH) of CapEff in /proc/self/status.
bool EffectiveReadOverride() {
  char Buf[4096];
  if (ReadSmallFile("/proc/self/status", Buf, sizeof Buf) <= 0) return false;
  const char* P = std::strstr(Buf, "\nCapEff:");
  if (P == nullptr) return false;
  const unsigned long long Eff = std::strtoull(P + 9, nullptr, 16);
  return (Eff & 0x6) != 0;
}

// Whether this process sees every user id as itself (uid_map "0 0 4294967295"): capabilities
// then reach every inode.
bool FirstUserNamespace() {
  char Buf[256];
  const ssize_t N = ReadSmallFile("/proc/self/uid_map", Buf, sizeof Buf);
  if (N <= 0) return false;
  unsigned long long Inside = 1, Outside = 1, Count = 0;
  return std::sscanf(Buf, "%llu %llu %llu", &Inside, &Outside, &Count) == 3 && Inside == 0 &&
         Outside == 0 && Count == 4294967295ULL && std::strchr(Buf, '\n') == Buf + N - 1;
}

// Who the process is, for the read-only bit; read once (the walk asks for every entry).
struct TIdentity {
  uid_t Uid;
  gid_t Gid;
  std::vector<gid_t> Groups;

  // The effective set holds CAP_DAC_OVERRIDE or CAP_DAC_READ_SEARCH over every user of the
  // system (the first user namespace): the kernel then grants every read of a regular file.
  bool ReadsAll = false;
  // No security module that judges each access to an inode is active: the mode bits (and
  // the rights above) are then the whole answer where they grant a read.
  bool ModeDecides = false;

  TIdentity() : Uid(geteuid()), Gid(getegid()) {
    ModeDecides = access("/sys/fs/selinux", F_OK) != 0 && errno == ENOENT &&
                  access("/sys/fs/smackfs", F_OK) != 0 && errno == ENOENT;
    ReadsAll = EffectiveReadOverride() && FirstUserNamespace();
    const int N = getgroups(0, nullptr);
    if (N > 0) {
      Groups.resize(static_cast<std::size_t>(N));
      const int Got = getgroups(N, Groups.data());
      Groups.resize(Got > 0 ? static_cast<std::size_t>(Got) : 0);
    }
  }

  bool InGroup(gid_t G) const {
    if (G == Gid) return true;
    for (gid_t X : Groups)
      if (X == G) return true;
    return false;
  }
};

// Read at the first use after the start or a fork: a child that changes its user before it
// walks (tests that run as another user do) is judged as the user it then is.
std::atomic<const TIdentity*> gIdentity{nullptr};

const TIdentity& Identity() {
  const TIdentity* Id = gIdentity.load(std::memory_order_acquire);
  if (Id != nullptr) return *Id;
  static std::once_flag Registered;
  std::call_once(Registered, [] {
    // The parent's object stays theirs; the child's copy of it is let go (one small object).
    pthread_atfork(nullptr, nullptr, [] { gIdentity.store(nullptr, std::memory_order_relaxed); });
  });
  auto* New = new TIdentity();
  if (gIdentity.compare_exchange_strong(Id, New, std::memory_order_acq_rel)) return *New;
  delete New;
  return *Id;
}

// The permission bits that apply to this user; root may always write. ACLs are not consulted.
bool UserMayWrite(const struct statx& St) {
  const TIdentity& Id = Identity();
  if (Id.Uid == 0) return true;
  if (St.stx_uid == Id.Uid) return (St.stx_mode & S_IWUSR) != 0;
  if (Id.InGroup(St.stx_gid)) return (St.stx_mode & S_IWGRP) != 0;
  return (St.stx_mode & S_IWOTH) != 0;
}

bool IsHiddenName(std::string_view Name) {
  return !Name.empty() && Name[0] == '.' && Name != "." && Name != "..";
}

std::int32_t KindBits(unsigned Mode) {
  if (S_ISDIR(Mode)) return faDirectory;
  if (S_ISREG(Mode)) return faArchive;
  return faSysFile;
}

TFileTime ToFileTime(const struct statx_timestamp& T) {
  return UnixToFileTime(T.tv_sec, T.tv_nsec);
}

constexpr unsigned StatxWanted = STATX_TYPE | STATX_MODE | STATX_UID | STATX_GID | STATX_SIZE |
                                 STATX_ATIME | STATX_MTIME | STATX_BTIME;
constexpr int StatxFlags = AT_NO_AUTOMOUNT | AT_STATX_SYNC_AS_STAT;

// Size, times and the bits of the object St describes.
void FillFromStat(const struct statx& St, TSearchRec& Rec) {
  Rec.Attr |= KindBits(St.stx_mode);
  if (!UserMayWrite(St)) Rec.Attr |= faReadOnly;
  Rec.Size = static_cast<std::int64_t>(St.stx_size);
  Rec.FindData.ftLastWriteTime = ToFileTime(St.stx_mtime);
  Rec.FindData.ftLastAccessTime = ToFileTime(St.stx_atime);
  // Some file systems report a birth time of exactly 1970-01-01 00:00:00 for files whose
  // birth they never recorded (files unpacked from images, say): no birth time either.
  const bool HasBirth =
      (St.stx_mask & STATX_BTIME) != 0 && (St.stx_btime.tv_sec != 0 || St.stx_btime.tv_nsec != 0);
  Rec.FindData.ftCreationTime = HasBirth ? ToFileTime(St.stx_btime) : Rec.FindData.ftLastWriteTime;
  std::int32_t Dos = 0;
  Rec.Time =
      FileTimeToDosDateTime(FileTimeToLocalFileTime(Rec.FindData.ftLastWriteTime), Dos) ? Dos : 0;
}

void ClearDetails(TSearchRec& Rec) {
  Rec.Time = 0;
  Rec.Size = 0;
  Rec.Attr = 0;
  Rec.FindData = TFindData{};
}

// Every field of Rec (but Name) for the entry Name relative to DirFd. False when the entry
// has vanished. A link takes its target's bits, size and times; a dangling one is a system
// entry with its own.
bool FillFull(int DirFd, const char* Name, TSearchRec& Rec) {
  ClearDetails(Rec);
  struct statx St {};
  if (statx(DirFd, Name, AT_SYMLINK_NOFOLLOW | StatxFlags, StatxWanted, &St) != 0) {
    if (errno == ENOENT || errno == ENOTDIR) return false;
    // Listed but not examinable (a folder we may read but not search): a bare system entry.
    Rec.Attr = faSysFile;
    return true;
  }
  if (S_ISLNK(St.stx_mode)) {
    Rec.Attr = faSymLink;
    struct statx Target {};
    if (statx(DirFd, Name, StatxFlags, StatxWanted, &Target) == 0) {
      FillFromStat(Target, Rec);
    } else {
      FillFromStat(St, Rec);
      Rec.Attr = faSymLink | faSysFile;
    }
    return true;
  }
  FillFromStat(St, Rec);
  return true;
}

// Name and kind only. A link is reported as faSymLink alone: its target is not looked at.
// No faReadOnly here (that needs the mode), no size, no times.
bool FillKind(int DirFd, const char* Name, unsigned char Type, TSearchRec& Rec) {
  ClearDetails(Rec);
  switch (Type) {
    case DT_DIR:
      Rec.Attr = faDirectory;
      return true;
    case DT_REG:
      Rec.Attr = faArchive;
      return true;
    case DT_LNK:
      Rec.Attr = faSymLink;
      return true;
    case DT_UNKNOWN:
      break;
    default:
      Rec.Attr = faSysFile;
      return true;
  }
  struct statx St {};
  if (statx(DirFd, Name, AT_SYMLINK_NOFOLLOW | StatxFlags, STATX_TYPE, &St) != 0) {
    if (errno == ENOENT || errno == ENOTDIR) return false;
    Rec.Attr = faSysFile;
    return true;
  }
  Rec.Attr = S_ISLNK(St.stx_mode) ? faSymLink : KindBits(St.stx_mode);
  return true;
}

bool MatchesEverything(std::string_view Mask) { return Mask == "*" || Mask == "*.*"; }

}  // namespace

bool MatchesMask(std::string_view Name, std::string_view Mask) {
  if (MatchesEverything(Mask)) return true;
  // A star and a plain tail ("*.c"), the commonest mask: the name's end, met once per entry
  // of a walk, is compared without the glob's backtracking.
  if (Mask.size() > 1 && Mask[0] == '*' && Mask.find_first_of("*?", 1) == Mask.npos) {
    const std::string_view Tail = Mask.substr(1);
    if (Name.size() < Tail.size()) return false;
    const std::string_view End = Name.substr(Name.size() - Tail.size());
    for (std::size_t I = 0; I < Tail.size(); ++I)
      if (Lower(End[I]) != Lower(Tail[I])) return false;
    return true;
  }
  // Iterative glob: on a mismatch go back to the last star and let it take one more byte.
  std::size_t N = 0, M = 0;
  std::size_t StarM = std::string_view::npos, StarN = 0;
  while (N < Name.size()) {
    if (M < Mask.size() && Mask[M] == '*') {
      StarM = M++;
      StarN = N;
    } else if (M < Mask.size() && Mask[M] == '?') {
      ++M;
      // One character: the continuation bytes of a UTF-8 sequence go with it (also after a
      // star that stopped inside the sequence).
      if (static_cast<unsigned char>(Name[N++]) >= 0x80) {
        while (N < Name.size() && (static_cast<unsigned char>(Name[N]) & 0xC0) == 0x80) ++N;
      }
    } else if (M < Mask.size() && Lower(Mask[M]) == Lower(Name[N])) {
      ++M;
      ++N;
    } else if (StarM != std::string_view::npos) {
      M = StarM + 1;
      N = ++StarN;
    } else {
      return false;
    }
  }
  while (M < Mask.size() && Mask[M] == '*') ++M;
  return M == Mask.size();
}

// The folder is read with getdents64 into a buffer of its own: opendir would add a stat and
// two fcntl calls to every folder of a walk.
struct TFileFinder::TImpl {
  static constexpr std::size_t BufSize = 32 * 1024;
  int DirFd = -1;
  bool Ended = true;  // no more entries to read (or none open)
  std::unique_ptr<char[]> Buf;
  std::size_t Pos = 0, Len = 0;
  std::string Mask;
  bool MatchAll = false;
  std::int32_t AttrSet = 0;
  TDetail Detail = fdFull;
  int Error = 0;
};

TFileFinder::TFileFinder() : FImpl(std::make_unique<TImpl>()) {}

TFileFinder::~TFileFinder() { FindClose(); }

bool TFileFinder::FindFirst(const std::string& Dir, const std::string& Mask, std::int32_t AttrSet,
                            TSearchRec& Rec, TDetail Detail) {
  FindClose();
  FImpl->Error = 0;
  const TAtPath At(Dir);  // a folder nested beyond PATH_MAX is still read
  const int Fd = openat(At.Fd(), At.Name(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOCTTY);
  if (Fd < 0) {
    FImpl->Error = errno;
    return false;
  }
  if (FImpl->Buf == nullptr) FImpl->Buf = std::make_unique<char[]>(TImpl::BufSize);
  FImpl->DirFd = Fd;
  FImpl->Ended = false;
  FImpl->Pos = FImpl->Len = 0;
  FImpl->Mask = Mask;
  FImpl->MatchAll = MatchesEverything(Mask);
  FImpl->AttrSet = AttrSet;
  FImpl->Detail = Detail;
  return FindNext(Rec);
}

bool TFileFinder::FindNext(TSearchRec& Rec) {
  TImpl& I = *FImpl;
  constexpr std::int32_t Special = faHidden | faSysFile | faVolumeID | faDirectory;
  for (;;) {
    if (I.Ended) return false;
    if (I.Pos >= I.Len) {
      ssize_t N;
      do {
        N = getdents64(I.DirFd, I.Buf.get(), TImpl::BufSize);
      } while (N < 0 && errno == EINTR);
      if (N <= 0) {  // the end, or an error: the folder gives no more entries
        if (N < 0) I.Error = errno;
        I.Ended = true;
        return false;
      }
      I.Len = static_cast<std::size_t>(N);
      I.Pos = 0;
    }
    const auto* E = reinterpret_cast<const dirent64*>(I.Buf.get() + I.Pos);
    I.Pos += E->d_reclen;
    const char* Name = E->d_name;
    const std::size_t Len = std::strlen(Name);
    if (!I.MatchAll && !MatchesMask(std::string_view(Name, Len), I.Mask)) continue;
    const bool Ok =
        I.Detail == fdFull ? FillFull(I.DirFd, Name, Rec) : FillKind(I.DirFd, Name, E->d_type, Rec);
    if (!Ok) continue;
    if (IsHiddenName(std::string_view(Name, Len))) Rec.Attr |= faHidden;
    if ((Rec.Attr & Special & ~I.AttrSet) != 0) continue;
    Rec.Name.assign(Name, Len);  // keeps the record's buffer
    return true;
  }
}

void TFileFinder::FindClose() {
  const int Fd = TakeDirFd();
  if (Fd >= 0) close(Fd);
}

int TFileFinder::Error() const { return FImpl->Error; }

int TFileFinder::TakeDirFd() {
  const int Fd = FImpl->DirFd;
  FImpl->DirFd = -1;
  FImpl->Ended = true;
  return Fd;
}

int TFileFinder::DirFd() const { return FImpl->DirFd; }

bool GetFileRecAt(int DirFd, const std::string& Name, TSearchRec& Rec) {
  if (Name.empty() || !FillFull(DirFd, Name.c_str(), Rec)) return false;
  Rec.Name = Name;
  if (IsHiddenName(Name)) Rec.Attr |= faHidden;
  return true;
}

bool GetFileRecFd(int Fd, TSearchRec& Rec) {
  ClearDetails(Rec);
  struct statx St {};
  if (statx(Fd, "", AT_EMPTY_PATH | StatxFlags, StatxWanted, &St) != 0) return false;
  FillFromStat(St, Rec);
  return true;
}

namespace {

// Whether the file system of the folder open on DirFd checks access by the mode bits and
// POSIX ACLs alone (the kernel's generic check), as the common local ones do; network and
// FUSE file systems, overlays and the like decide for themselves. Asked once per device and
// thread.
bool GenericPermissionFs(int DirFd, std::uint64_t Dev) {
  struct TSeen {
    std::uint64_t Dev;
    bool Generic;
  };
  thread_local TSeen Seen[8];
  thread_local unsigned Count = 0;
  for (unsigned I = 0; I < Count && I < 8; ++I)
    if (Seen[I].Dev == Dev) return Seen[I].Generic;
  struct statfs Fs {};
  if (fstatfs(DirFd, &Fs) != 0) return false;
  const auto Type = static_cast<unsigned long>(Fs.f_type);
  const bool Generic = Type == EXT4_SUPER_MAGIC || Type == XFS_SUPER_MAGIC ||
                       Type == BTRFS_SUPER_MAGIC || Type == TMPFS_MAGIC;
  Seen[Count++ % 8] = TSeen{Dev, Generic};
  return Generic;
}

// Whether the mode of St, an entry of the folder open on DirFd, proves that faccessat(R_OK,
// AT_EACCESS) would grant the read. The owner's bits are the whole answer for the owner,
// ACL or not (the kernel looks at no ACL entry for the owner); a process that may read every
// file reads this one. Anything else is left to the kernel.
bool ModeGrantsRead(int DirFd, const struct statx& St) {
  const TIdentity& Id = Identity();
  if (!Id.ModeDecides) return false;
  const bool Owner = Id.Uid != 0 && St.stx_uid == Id.Uid && (St.stx_mode & S_IRUSR) != 0;
  // The overflow ids stand for an owner this namespace cannot name, whom no right reaches.
  if (!Owner && (!Id.ReadsAll || St.stx_uid == 65534 || St.stx_gid == 65534)) return false;
  // A file mounted over another one may be of another file system than its folder.
  if ((St.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT) == 0 ||
      (St.stx_attributes & STATX_ATTR_MOUNT_ROOT) != 0)
    return false;
  const std::uint64_t Dev = (std::uint64_t{St.stx_dev_major} << 32) | St.stx_dev_minor;
  return GenericPermissionFs(DirFd, Dev);
}

}  // namespace

bool ModeShowsReadableAt(int DirFd, const char* Name) {
  struct statx St {};
  if (statx(DirFd, Name, AT_SYMLINK_NOFOLLOW | StatxFlags, StatxWanted, &St) != 0) return false;
  return S_ISREG(St.stx_mode) && ModeGrantsRead(DirFd, St);
}

bool GetReadableRegularFileRecAt(int DirFd, const char* Name, TSearchRec& Rec) {
  ClearDetails(Rec);
  struct statx St {};
  if (statx(DirFd, Name, AT_SYMLINK_NOFOLLOW | StatxFlags, StatxWanted, &St) != 0) return false;
  if (!S_ISREG(St.stx_mode)) return false;
  if (!ModeGrantsRead(DirFd, St) &&
      faccessat(DirFd, Name, R_OK, AT_EACCESS | AT_SYMLINK_NOFOLLOW) != 0)
    return false;
  FillFromStat(St, Rec);
  return true;
}

bool GetRegularFileRecAt(int DirFd, const char* Name, TSearchRec& Rec) {
  ClearDetails(Rec);
  struct statx St {};
  if (statx(DirFd, Name, AT_SYMLINK_NOFOLLOW | StatxFlags, StatxWanted, &St) != 0) return false;
  if (!S_ISREG(St.stx_mode)) return false;
  FillFromStat(St, Rec);
  return true;
}

bool GetFileRec(const std::string& Path, TSearchRec& Rec) {
  if (Path.empty()) return false;
  const TAtPath At(Path);
  if (!At.Ok() || !FillFull(At.Fd(), At.Name(), Rec)) return false;
  std::string_view P = Path;
  while (P.size() > 1 && P.back() == '/') P.remove_suffix(1);
  Rec.Name = P.size() == 1 ? std::string(P) : BaseName(P);  // the root keeps its "/"
  if (IsHiddenName(Rec.Name)) Rec.Attr |= faHidden;
  return true;
}

namespace {

std::int64_t StampNs(const struct statx_timestamp& T) {
  return T.tv_sec * 1000000000LL + T.tv_nsec;
}

void FillStamp(const struct statx& St, TFolderStamp& Stamp) {
  Stamp.Dev = (std::uint64_t{St.stx_dev_major} << 32) | St.stx_dev_minor;
  Stamp.Ino = St.stx_ino;
  Stamp.MTime = StampNs(St.stx_mtime);
  Stamp.CTime = StampNs(St.stx_ctime);
}

constexpr unsigned StampWanted = STATX_TYPE | STATX_INO | STATX_MTIME | STATX_CTIME;

bool StampAt(int DirFd, const char* Name, int Flags, TFolderStamp& Stamp, int& Error) {
  struct statx St {};
  if (statx(DirFd, Name, Flags | StatxFlags, StampWanted, &St) != 0) {
    Error = errno;
    return false;
  }
  if (!S_ISDIR(St.stx_mode)) {
    Error = ENOTDIR;
    return false;
  }
  FillStamp(St, Stamp);
  return true;
}

}  // namespace

// The last piece of Dir as opened: without its trailing "/", which would follow a link.
std::string LastPiece(const TAtPath& At, bool Follow) {
  std::string Name = At.Name();
  if (Follow) return Name;
  while (Name.size() > 1 && Name.back() == '/') Name.pop_back();
  return Name;
}

bool StampFolder(const std::string& Dir, TFolderStamp& Stamp, int& Error, bool Follow) {
  Stamp = TFolderStamp{};
  Error = 0;
  errno = 0;
  const TAtPath At(Dir);
  if (!At.Ok()) {
    Error = errno != 0 ? errno : ENOENT;
    return false;
  }
  return StampAt(At.Fd(), LastPiece(At, Follow).c_str(), Follow ? 0 : AT_SYMLINK_NOFOLLOW, Stamp,
                 Error);
}

int OpenFolder(const std::string& Dir) {
  const TAtPath At(Dir);
  if (!At.Ok()) return -1;
  return openat(At.Fd(), At.Name(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY);
}

int ListFolder(const std::string& Dir, TFolderStamp& Stamp, std::string& Names,
               std::vector<std::int32_t>& Kinds, bool Follow) {
  Stamp = TFolderStamp{};
  errno = 0;
  const TAtPath At(Dir);
  if (!At.Ok()) return errno != 0 ? errno : ENOENT;
  const std::string Name = LastPiece(At, Follow);
  const int Fd = openat(At.Fd(), Name.c_str(),
                        O_RDONLY | O_DIRECTORY | (Follow ? 0 : O_NOFOLLOW) | O_CLOEXEC | O_NOCTTY);
  if (Fd < 0) {
    const int E = errno == ELOOP ? ENOTDIR : errno;
    int Ignored = 0;
    StampAt(At.Fd(), Name.c_str(), Follow ? 0 : AT_SYMLINK_NOFOLLOW, Stamp, Ignored);
    return E;
  }
  TFd Owned(Fd);
  int Error = 0;
  if (!StampAt(Fd, "", AT_EMPTY_PATH, Stamp, Error)) return Error;
  constexpr std::size_t BufSize = 32 * 1024;
  thread_local std::unique_ptr<char[]> Buf;
  if (Buf == nullptr) Buf = std::make_unique<char[]>(BufSize);
  TSearchRec Rec;
  for (;;) {
    ssize_t N;
    do {
      N = getdents64(Fd, Buf.get(), BufSize);
    } while (N < 0 && errno == EINTR);
    if (N == 0) return 0;
    if (N < 0) return errno;
    for (std::size_t Pos = 0; Pos < static_cast<std::size_t>(N);) {
      const auto* E = reinterpret_cast<const dirent64*>(Buf.get() + Pos);
      Pos += E->d_reclen;
      const std::size_t Len = std::strlen(E->d_name);
      if (!FillKind(Fd, E->d_name, E->d_type, Rec)) continue;
      if (IsHiddenName(std::string_view(E->d_name, Len))) Rec.Attr |= faHidden;
      Names.append(E->d_name, Len).push_back('\0');
      Kinds.push_back(Rec.Attr);
    }
  }
}

TFolderState ProbeFolder(const std::string& Path, int& Error) {
  Error = 0;
  struct stat Info;
  if (::stat(Path.c_str(), &Info) != 0) {
    Error = errno;
    return Error == ENOENT || Error == ENOTDIR ? fsMissing : fsUnreadable;
  }
  if (!S_ISDIR(Info.st_mode)) return fsNotFolder;
  const int Fd = ::open(Path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (Fd < 0) {
    Error = errno;
    return fsUnreadable;
  }
  ::close(Fd);
  return fsListable;
}

}  // namespace mirsek
