// Directory enumeration into find records, with the attribute mapping and the wildcard rule.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>
#include <string_view>

#include "platform/FileTimes.h"

namespace mirsek {

// The attribute word.
enum : std::int32_t {
  faReadOnly = 0x01,  // the mode grants the user no write
  faHidden = 0x02,    // the name begins with "." (not "." or "..")
  faSysFile = 0x04,   // neither a regular file nor a directory; also a dangling link
  faVolumeID = 0x08,  // never set here
  faDirectory = 0x10,
  faArchive = 0x20,  // every regular file
  faNormal = 0x80,
  faSymLink = 0x400,  // a symbolic link; its target's bits come with it
  faAnyFile = 0x3F,
};

struct TFindData {
  TFileTime ftCreationTime = 0;  // birth; the last write where the file system keeps none
  TFileTime ftLastAccessTime = 0;
  TFileTime ftLastWriteTime = 0;
};

// One directory entry.
struct TSearchRec {
  std::int32_t Time = 0;  // DOS packing of the local last-write time; 0 outside 1980..2107
  std::int64_t Size = 0;  // the true size in bytes
  std::int32_t Attr = 0;
  std::string Name;  // bytes as the OS gives them
  TFindData FindData;
};

// The platform's wildcard rule: "*" any run, "?" one character, ASCII letters regardless of
// case, "*.*" every name.
bool MatchesMask(std::string_view Name, std::string_view Mask);

// One enumeration of one folder. Entries come in the order the OS gives them, "." and ".."
// included. An entry is left out when its attributes hold hidden, system, volume label or
// directory and AttrSet lacks that bit. Entries that vanish before they can be examined are
// left out too.
class TFileFinder {
 public:
  // How much each entry costs: fdFull fills every field (one statx); fdKindOnly fills Name
  // and Attr, from the directory's own type information where it has it.
  enum TDetail : std::uint8_t { fdFull, fdKindOnly };

  TFileFinder();
  ~TFileFinder();
  TFileFinder(const TFileFinder&) = delete;
  TFileFinder& operator=(const TFileFinder&) = delete;

  // Dir ends with "/". False when the folder cannot be read or has no entry that passes.
  bool FindFirst(const std::string& Dir, const std::string& Mask, std::int32_t AttrSet,
                 TSearchRec& Rec, TDetail Detail = fdFull);
  bool FindNext(TSearchRec& Rec);
  void FindClose();
  // Why the enumeration since the last FindFirst gave no (more) entries: the system's error
  // number when the folder could not be opened or read, 0 when it simply ended.
  int Error() const;
  // The folder being read, open until FindClose (also after its last entry), for the *at
  // calls on its entries; -1 when none is open.
  int DirFd() const;
  // Hands DirFd over to the caller, who closes it; the enumeration ends as by FindClose.
  int TakeDirFd();

 private:
  struct TImpl;
  std::unique_ptr<TImpl> FImpl;
};

// Fills Rec for one path (links followed for the bits, as the enumeration does). False when
// nothing of that name exists.
bool GetFileRec(const std::string& Path, TSearchRec& Rec);
// The same for the entry Name of the folder open on DirFd: no path is looked up again.
bool GetFileRecAt(int DirFd, const std::string& Name, TSearchRec& Rec);
// Every field of Rec but Name, from the object Fd is open on (one statx of the descriptor):
// what was opened, whatever its name now is. False when it cannot be examined.
bool GetFileRecFd(int Fd, TSearchRec& Rec);
// Every field of Rec but Name for the entry Name of the folder open on DirFd when it is a
// regular file itself (a link is not followed); false for anything else or nothing there.
bool GetRegularFileRecAt(int DirFd, const char* Name, TSearchRec& Rec);
// GetRegularFileRecAt for a regular file that would open for reading (MayOpenForReadAt); false
// with the kernel's errno when it would not. The kernel is asked only where the mode bits do
// not prove the answer: a file the process owns and whose owner may read it, or any file for
// a process that may read every file, on a file system that checks access by mode and ACLs.
bool GetReadableRegularFileRecAt(int DirFd, const char* Name, TSearchRec& Rec);
// Whether the mode bits of the regular file Name alone prove that it would open for reading,
// as GetReadableRegularFileRecAt takes them; false where the kernel must be asked.
bool ModeShowsReadableAt(int DirFd, const char* Name);

// Reads the folder Dir with Find, names (NUL-separated, appended to Names) and kind bits
// (appended to Kinds) only, in the order the OS gives them; Find keeps the folder open. Stop()
// is asked before each entry: false when it ended the read early, true otherwise (a folder
// that cannot be read gives no entries).
template <class TStop>
bool ReadFolderNames(TFileFinder& Find, const std::string& Dir, TSearchRec& Rec,
                     std::string& Names, std::vector<std::int32_t>& Kinds, TStop Stop) {
  if (!Find.FindFirst(Dir, "*.*", faAnyFile, Rec, TFileFinder::fdKindOnly)) return true;
  do {
    if (Stop()) return false;
    Names.append(Rec.Name).push_back('\0');
    Kinds.push_back(Rec.Attr);
  } while (Find.FindNext(Rec));
  return true;
}

// What identifies a folder's state: the folder (device and inode) and the times of its last
// change of entries (modification) and of its own attributes (status change), in nanoseconds
// since 1970.
struct TFolderStamp {
  std::uint64_t Dev = 0;
  std::uint64_t Ino = 0;
  std::int64_t MTime = 0;
  std::int64_t CTime = 0;
  bool operator==(const TFolderStamp&) const = default;
};

// The stamp of the folder Dir (a link at Dir is followed only with Follow); false when it is
// no folder or cannot be examined, with the system's error in Error.
bool StampFolder(const std::string& Dir, TFolderStamp& Stamp, int& Error, bool Follow = false);
// Reads the folder Dir as ReadFolderNames does (names NUL-separated appended to Names, kind
// bits to Kinds, in the order the OS gives them); a link at Dir is followed only with Follow
// (a start folder may be one; a folder met below it never is entered through one). The stamp
// is taken before the first entry is read, so a change made during the read shows as a newer
// stamp later. Returns 0, or the system's error when the folder could not be opened or read
// (Stamp is then filled when the folder could still be examined; its Ino stays 0 otherwise).
int ListFolder(const std::string& Dir, TFolderStamp& Stamp, std::string& Names,
               std::vector<std::int32_t>& Kinds, bool Follow = false);
// The folder Dir opened for the *at calls on its entries (a link is not followed); -1 with
// errno when it cannot be.
int OpenFolder(const std::string& Dir);

// The state of a folder a search is to start in.
enum TFolderState : std::uint8_t { fsListable, fsMissing, fsNotFolder, fsUnreadable };
// Whether Path is a folder this process can list; Error gets the system's error number when
// it is missing or unreadable.
TFolderState ProbeFolder(const std::string& Path, int& Error);

}  // namespace mirsek
