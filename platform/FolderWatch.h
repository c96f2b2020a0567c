// Changes of folders' entries as the kernel reports them (inotify), given folder by folder:
// whose entries changed, which subtree must be read again, and when the reports are
// incomplete. Nothing is said about file contents.
//
// Threads. One thread at a time uses an object: WatchTree, Unwatch, Read, Wait. Wake may be
// called from any thread, to end a Wait early.
//
// What the kernel reports is turned into changes as follows:
//   an entry created, deleted, renamed or its attributes changed   wcEntries of its folder
//   a folder created or moved in (from outside or within the tree) wcSubtree of that folder,
//                                                                  which is watched at once
//   a folder's own rights changed; a root deleted or moved         wcSubtree of that folder
//   the kernel's queue overflowed                                  wcOverflow of each root
//   the limit on watches reached while watching a folder           wcLimit of that folder
// A folder moved within the tree is followed: its watches carry on under the new path. A
// folder moved out of the tree or deleted is no longer watched. New folders are watched
// before their subtree is reported, so nothing made in them afterwards goes unreported; what
// was made before is for the reader of the subtree to find.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/FileDescriptor.h"

namespace mirsek {

class TFolderWatch {
 public:
  enum TChangeKind : std::uint8_t {
    wcEntries,   // the folder's own entries changed: read it again
    wcSubtree,   // the folder and everything below it must be read again
    wcOverflow,  // reports were lost: the whole tree of this root must be read again
    wcLimit,     // the folder (and so its subtree) could not be watched: no watches are left
  };
  struct TChange {
    TChangeKind Kind;
    std::string Folder;  // with its trailing "/"
    friend bool operator==(const TChange&, const TChange&) = default;
  };
  // Whether a folder (full path with its trailing "/") is watched and entered; the root is
  // always watched.
  using TFolderFilter = std::function<bool(const std::string& Folder)>;

  // Raises Exception when the kernel gives no watch instance (the limit on instances).
  TFolderWatch();
  ~TFolderWatch();
  TFolderWatch(const TFolderWatch&) = delete;
  TFolderWatch& operator=(const TFolderWatch&) = delete;

  // Watches Root (trailing "/" or not) and every folder below it that Filter lets in; links
  // are not followed, and with OneFileSystem no other file system is entered. Changes from
  // watching (wcLimit) go to Out. Folders that cannot be read are passed over: they hold
  // nothing the user could list.
  void WatchTree(const std::string& Root, TFolderFilter Filter, bool OneFileSystem,
                 std::vector<TChange>& Out);
  // Stops watching Root's tree.
  void Unwatch(const std::string& Root);

  // The changes reported since the last call, appended to Out in the order the kernel gave
  // them; never blocks. False when nothing was waiting.
  bool Read(std::vector<TChange>& Out);
  // Blocks until a report waits, Wake is called, or TimeoutMs pass (-1: no limit); true when a
  // report waits.
  bool Wait(int TimeoutMs);
  // Ends a Wait now or the next one at once; any thread.
  void Wake();

  // The descriptor that becomes readable when reports wait, for the caller's own loop.
  int Fd() const { return FInotify.Get(); }
  // Folders watched now.
  std::size_t WatchCount() const { return FByWatch.size(); }
  // Whether a watch was refused for want of watches since the last ClearLimitReached.
  bool LimitReached() const { return FLimitReached; }
  void ClearLimitReached() { FLimitReached = false; }
  // The system's limit on one user's watches; 0 when it cannot be read.
  static std::size_t SystemWatchLimit();
  // For tests: no more than Max watches are placed, as if the system's limit were reached.
  void SetWatchLimit(std::size_t Max) { FTestLimit = Max; }
  // Whether Folder (trailing "/") is watched.
  bool Watches(const std::string& Folder) const { return FByPath.count(Folder) != 0; }
  // The folders watched, in the order of their paths.
  std::vector<std::string> WatchedFolders() const;

 private:
  struct TRoot {
    TFolderFilter Filter;
    bool OneFileSystem = false;
    std::uint64_t Device = 0;
    bool Listable = true;  // as last seen: a root's rights are watched on the root itself
  };
  // The root whose tree holds Folder; null when none does.
  const std::pair<const std::string, TRoot>* RootOf(const std::string& Folder) const;
  // Watches Folder and the folders below it, depth first.
  void WatchBelow(const std::string& Folder, const TRoot& Root, std::vector<TChange>& Out);
  // Places one watch; 1 placed, 0 passed over, -1 no watches left.
  int AddWatch(const std::string& Folder);
  // Forgets the watches of Folder and everything below it; RemoveFromKernel: the kernel is
  // asked to drop them too (they are still live).
  void ForgetBelow(const std::string& Folder, bool RemoveFromKernel);
  // A folder moved from From to To (both with "/") within the watched trees.
  void Rename(const std::string& From, const std::string& To);
  // The entry Name of the watched folder Folder became a folder to be read whole.
  void FolderArrived(const std::string& Folder, const std::string& Name,
                     std::vector<TChange>& Out);
  void Decode(const char* Buffer, std::size_t Size, std::vector<TChange>& Out);
  void Overflowed(std::vector<TChange>& Out);

  TFd FInotify;
  TFd FWakeFd;
  std::map<std::string, TRoot> FRoots;
  std::map<std::string, int> FByPath;  // ordered, so that a subtree is one range
  std::unordered_map<int, std::string> FByWatch;
  // A folder moved away whose arrival has not been seen yet: (cookie, its old path).
  struct TMoveOut {
    std::uint32_t Cookie;
    std::string Path;
  };
  std::vector<TMoveOut> FMovedOut;
  std::size_t FTestLimit = 0;
  bool FLimitReached = false;
  std::vector<char> FBuffer;
};

}  // namespace mirsek
