// The user's cache files: where they live, reading one this user owns, and replacing one
// whole, readable by this user alone.
//
// A cache file is read through a read-only mapping of the whole file, and only when it is a
// regular file owned by the effective user: a file another user (root, say) left in the
// folder is never believed. A write goes to a new temporary file beside the target (mode
// 0600, created exclusively), is synced and renamed over the target: a crash or a kill at any
// moment leaves either the old file or the new one, whole.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace mirsek {

// The user's home folder with its trailing "/": $HOME when absolute, else the password
// database's; empty when neither gives one.
std::string HomeFolder();
// $XDG_CACHE_HOME/mirsek/ when absolute, else ~/.cache/mirsek/; empty without a home.
std::string UserCacheFolder();
// Creates Folder and its missing parents, new ones with mode 0700. False when it is not a
// folder afterwards.
bool MakePrivateFolder(const std::string& Folder);

// Seconds since 1970 by the wall clock.
std::int64_t NowSeconds();
// Nanoseconds since 1970 by the clock the file systems stamp changes with (coarse).
std::int64_t FileClockNs();

enum TCacheFileState : std::uint8_t {
  cfOk,
  cfMissing,     // nothing of that name
  cfNotOwned,    // not a regular file of this user
  cfUnreadable,  // could not be opened or mapped
};

// A read-only view of a whole cache file of this user.
class TCacheFileView {
 public:
  TCacheFileView() = default;
  ~TCacheFileView();
  TCacheFileView(const TCacheFileView&) = delete;
  TCacheFileView& operator=(const TCacheFileView&) = delete;

  TCacheFileState Open(const std::string& Path);
  void Close();
  const unsigned char* Data() const { return FData; }
  std::size_t Size() const { return FSize; }

 private:
  const unsigned char* FData = nullptr;
  std::size_t FSize = 0;
  void* FMap = nullptr;
};

// Replaces Path by the concatenation of Parts (see above). False, the old file intact and no
// temporary file left, on any failure. Temporary files of Path an hour old, left by a writer
// that was killed, are removed first.
bool WriteCacheFileAtomic(const std::string& Path, const std::vector<std::string_view>& Parts);

// Test hook: called once the temporary file holds half of what is to be written (a test may
// kill the process there); null for none.
void SetCacheWriteHookForTesting(void (*Hook)());

}  // namespace mirsek
