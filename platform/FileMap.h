// Opening tests and read-only mappings of whole files.
#pragma once

#include <cstdint>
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
class TFileMapping {
 public:
  TFileMapping() = default;
  ~TFileMapping();
  TFileMapping(const TFileMapping&) = delete;
  TFileMapping& operator=(const TFileMapping&) = delete;

  // Releases the current view, then maps the named regular file. False (and nothing mapped)
  // for a missing, unreadable, empty or non-regular file, or when the mapping fails.
  bool Map(const std::string& Path);
  void Unmap();
  const unsigned char* Data() const { return FData; }
  std::int64_t Size() const { return FSize; }

 private:
  const unsigned char* FData = nullptr;
  std::int64_t FSize = 0;
};

// Runs Fn(Context). A file that shrinks while mapped raises a bus error when the vanished
// pages are read; inside this guard that ends Fn and the guard returns false. Fn must not
// own anything that needs a destructor. Any thread may use it; guards do not nest.
bool RunGuarded(void (*Fn)(void*), void* Context);

}  // namespace mirsek
