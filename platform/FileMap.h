// Opening tests and read-only mappings of whole files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace mirsek {

enum TOpenTest : std::uint8_t {
  otMissing,      // nothing of that name
  otDirectory,    // a folder
  otOpenable,     // a regular file that opens for reading
  otNotOpenable,  // a regular file that does not, or a device, FIFO or socket (never opened)
};

TOpenTest TestOpenForRead(const std::string& Path);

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
  // KnownRegular: the caller has just seen a regular file there, so the look before the open
  // (which keeps devices from ever being opened) is left out.
  bool Map(const std::string& Path, bool KnownRegular = false);
  void Unmap();
  const unsigned char* Data() const { return FData; }
  std::int64_t Size() const { return FSize; }

 private:
  static constexpr std::size_t SmallFileSize = 256 * 1024;

  const unsigned char* FData = nullptr;
  std::int64_t FSize = 0;
  bool FMapped = false;
  std::unique_ptr<unsigned char[]> FBuffer;  // SmallFileSize bytes once a small file came
};

// Runs Fn(Context). A file that shrinks while mapped raises a bus error when the vanished
// pages are read; inside this guard that ends Fn and the guard returns false. Fn must not
// own anything that needs a destructor. Any thread may use it; guards may nest.
bool RunGuarded(void (*Fn)(void*), void* Context);

}  // namespace mirsek
