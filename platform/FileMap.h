// Opening tests and read-only mappings of whole files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/FileDescriptor.h"

namespace mirsek {

enum TOpenTest : std::uint8_t {
  otMissing,      // nothing of that name
  otDirectory,    // a folder
  otOpenable,     // a regular file that opens for reading
  otNotOpenable,  // a regular file that does not, or a device, FIFO or socket (never opened)
};

// ListedRegular: a folder listing just called the entry a regular file (see OpenForRead).
TOpenTest TestOpenForRead(const std::string& Path, bool ListedRegular = false);

// Opens Path for reading (non-blocking, no terminal taken) when it is a regular file, else -1
// and nothing is opened: devices, FIFOs and sockets are never opened, and the object checked
// is the object opened, whatever the path turns into meanwhile. ListedRegular: the entry was a
// regular file when its folder was read; it is opened without following a link, and a link
// swapped in since is taken as the link it now is. Any other path is resolved first without
// opening its target.
int OpenForRead(const std::string& Path, bool ListedRegular = false);

// The size of the regular file open on Fd; -1 when it is something else or cannot be asked.
std::int64_t RegularFileSize(int Fd);
// Exactly Count bytes of the file open on Fd at Offset (the file position stays); false when
// the file ends before or the read fails.
bool ReadExactlyAt(int Fd, std::uint64_t Offset, void* Buffer, std::size_t Count);
// A second descriptor of the regular file open on Fd, at the file's start, with Size its size;
// -1 when Fd is no regular file or cannot be duplicated. The two share one file position.
int DuplicateAtStart(int Fd, std::int64_t& Size);

struct TSearchRec;
// OpenForRead for the entry Name of the folder open on DirFd, so the kernel does not walk the
// whole path again. Rec, when given, gets the record of the object opened (GetFileRecFd): that
// one call both decides that it is a regular file and gives its size and times.
int OpenForReadAt(int DirFd, const char* Name, bool ListedRegular, TSearchRec* Rec = nullptr);

// Whether the regular file Name of the folder open on DirFd would open for reading, asked of
// the kernel without opening it (its permissions, ACLs included, for the effective user); a
// link is not followed. For a search that reads nothing: no file is opened.
bool MayOpenForReadAt(int DirFd, const char* Name);

// Test hook: called with the path just before OpenForRead opens it; null for none.
void SetBeforeOpenHookForTesting(void (*Hook)(const std::string& Path));

// A read-only view of a whole regular file. Files of any size that the address space takes.
// Small files are read into a buffer the object keeps: for them that is cheaper than
// mapping and unmapping, and nothing of them can vanish under the scan.
class TFileMapping {
 public:
  TFileMapping() = default;
  ~TFileMapping();
  TFileMapping(const TFileMapping&) = delete;
  TFileMapping& operator=(const TFileMapping&) = delete;

  // Releases the current view, then maps the named regular file. False (and nothing mapped)
  // for a missing, unreadable, empty or non-regular file, or when the mapping fails.
  // KnownRegular: the caller's listing has just called it a regular file (OpenForRead's
  // ListedRegular).
  bool Map(const std::string& Path, bool KnownRegular = false);
  // The same for a regular file already open on Fd with Size bytes; Fd is closed in any case,
  // but for a mapping that fails: the file is then kept open for its caller to read in blocks
  // (a limit on the address space leaves no room for a large file's view).
  bool MapOpen(int Fd, std::int64_t Size);
  void Unmap();
  const unsigned char* Data() const { return FData; }
  std::int64_t Size() const { return FSize; }
  // After a mapping that failed: the file's descriptor, owned (closed by Unmap or the next
  // Map), and its size; -1 and 0 otherwise.
  int UnmappedFd() const { return FUnmappedFd; }
  std::int64_t UnmappedSize() const { return FUnmappedSize; }
  // Why the last Map or MapOpen gave no view: the system's error number, 0 for a file that is
  // empty, gone or not a regular file.
  int Error() const { return FError; }

 private:
  static constexpr std::size_t SmallFileSize = 256 * 1024;
  struct TFree {
    void operator()(unsigned char* P) const { std::free(P); }
  };

  const unsigned char* FData = nullptr;
  std::int64_t FSize = 0;
  bool FMapped = false;
  int FUnmappedFd = -1;
  std::int64_t FUnmappedSize = 0;
  int FError = 0;
  // SmallFileSize bytes once a small file came, page-aligned: the kernel copies into an
  // aligned buffer markedly faster.
  std::unique_ptr<unsigned char, TFree> FBuffer;
};

// Reads up to Count bytes at Offset of the file open on Fd (a signal's interruption taken
// care of): the count read, 0 at the end, -1 with errno on an error.
std::int64_t ReadAt(int Fd, void* Buffer, std::size_t Count, std::int64_t Offset);
// Test hook: with a non-zero Error every ReadAt of a file larger than the small-file buffer
// fails with it, as on a failing disk; 0 restores the real calls.
void SetReadFailureForTesting(int Error);

// Test hook: with a non-zero Error every mapping of a file larger than the small-file buffer
// fails with it, as under a limit on the address space; 0 restores the real calls.
void SetMapFailureForTesting(int Error);

// Runs Fn(Context). A file that shrinks while mapped raises a bus error when the vanished
// pages are read; inside this guard that ends Fn and the guard returns false. Fn must not
// own anything that needs a destructor. Any thread may use it; guards may nest.
bool RunGuarded(void (*Fn)(void*), void* Context);

}  // namespace mirsek
