// The index of the user's file names: one file per indexed root, kept current by rereading
// the folders that changed, and queried instead of walking the tree.
//
// What it holds. For every folder under a root that the user can list: its entries in the
// order the system lists them ("." and ".." included, as the walk sees them), each with its
// kind bits as a listing gives them (faDirectory, faArchive, faSymLink, faSysFile, faHidden),
// and the folder's subfolders in that order. So a query gives its hits in the order of the
// serial walk of the same tree, and counts what that walk would count. Nothing is stored of a
// folder the user cannot list; a folder on another file system than its root is listed in its
// parent but not entered; links are never entered, as in the walk.
//
// Files. $XDG_CACHE_HOME/mirsek/ (else ~/.cache/mirsek/), mode 0600, one file per root: a
// format of our own with a magic, a version and checksums, written to a temporary file that
// is renamed over the old one, so a crash leaves the old index whole. A file that is missing,
// corrupt, truncated, of another version, of other settings or not owned by this user is not
// used: that root is built anew.
//
// Threads. Every member may be called from any thread. Queries (const members) run at the
// same time as each other; a change (Update, FolderChanged, ...) reads the file system with
// no lock held and takes the index for itself only to put what it read in place. A query's
// result owns its texts: it stays valid whatever changes after it.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/IniFile.h"
#include "platform/SysUtils.h"

namespace mirsek {

// What is indexed.
struct TIndexSettings {
  // Absolute folders, each ending with "/". A root inside another root is indexed once, as
  // part of the outer one.
  std::vector<std::string> Roots;
  // Folders left out, in the syntax of the search's Skip folders (";"-separated names or
  // masks, never paths): neither stored nor entered.
  std::string SkipFolders;
  // Whether names beginning with "." are stored (and such folders entered).
  bool Hidden = true;

  bool operator==(const TIndexSettings&) const = default;
};

// The home folder, nothing skipped, hidden entries counted.
TIndexSettings DefaultIndexSettings();
// The settings kept in a settings file, under IndexSettingsSection; the defaults for what is
// missing. Roots are read as a ";"-separated list; a relative or empty item is dropped.
constexpr const char* IndexSettingsSection = "Index";
TIndexSettings ReadIndexSettings(const TIniFile& Ini);
// The same settings as the entries to write in that section.
std::vector<TIniEntry> IndexSettingsEntries(const TIndexSettings& Settings);
// Where the index files are kept, with a trailing "/": $XDG_CACHE_HOME/mirsek/, else
// ~/.cache/mirsek/. Not created here.
std::string IndexCacheFolder();

// The instant search's mask for the text typed: a text without "*" or "?" matches the names
// that contain it, ignoring case ("*text*"); a text with them is a mask as it stands. An empty
// text gives an empty mask, which matches no name.
std::string InstantMask(std::string_view Text);

// One query. Mask, AlsoMasks and SkipFolders follow the search's rules exactly, so that the
// hits are the entries the walk of Folder with the same options would examine.
struct TIndexQuery {
  std::string Folder;       // absolute, with or without the trailing "/"; must be Covered
  bool Recursive = true;    // false: the entries of Folder alone
  std::string Mask;         // the search's mask rule ("*" any run, "?" one character)
  std::string AlsoMasks;    // TSearchExtras::AlsoMasks
  std::string SkipFolders;  // TSearchExtras::SkipFolders: neither entered nor counted
  bool FoldersToo = false;  // hits for folders too (never for "." and ".."); else files only
  std::size_t Limit = 0;    // at most this many hits, the first in walk order; 0: no limit
  const std::atomic<bool>* Cancel = nullptr;  // set: the query ends early, Complete false
};

// The answer of a query: the entries in walk order, each with its folder, name and kind bits
// (as a listing gives them: a link is faSymLink alone). Owns its texts.
class TIndexHits {
 public:
  std::size_t Size() const { return FHits.size(); }
  bool Empty() const { return FHits.empty(); }
  std::string_view Name(std::size_t I) const;
  std::string_view Folder(std::size_t I) const;  // with its trailing "/"
  std::string Path(std::size_t I) const;
  std::int32_t Attr(std::size_t I) const { return FHits[I].Attr; }

  // The entries a walk with the query's options would examine (its "entries examined"):
  // every entry that matches, folders, "." and ".." included; not limited by Limit.
  std::int64_t Scanned = 0;
  // The number of hits without Limit (files, or files and folders with FoldersToo).
  std::int64_t Matched = 0;
  bool Complete = true;  // false when Cancel ended the query early
  // The walk's last progress text ("(F) " and the last entry it examined, or "(D) " and the
  // last folder it met when that folder had none), for a search's status at its end.
  std::string WalkEnd;
  // The folders the index could not read when it read them, where the walk would meet them:
  // before hit Before (Size() for after the last), with the system's error number.
  struct TFailure {
    std::size_t Before;
    std::string Path;  // with its trailing "/"
    int Error;
  };
  std::vector<TFailure> Failures;

 private:
  friend class TNameIndexSet;
  struct THit {
    std::uint32_t Folder;  // index into FFolders
    std::uint32_t Name;    // offset of the NUL-terminated name in FNames
    std::int32_t Attr;
  };
  std::vector<THit> FHits;
  std::vector<std::string> FFolders;
  std::string FNames;
};

// What one indexed root is like, for the status bar and --index-status.
struct TIndexRootStatus {
  std::string Root;        // with its trailing "/"
  std::string File;        // the index file
  std::int64_t Names = 0;  // entries stored, "." and ".." not counted
  std::int64_t Folders = 0;
  std::int64_t FileBytes = 0;    // size of the file as last written or read; 0: none
  std::int64_t MemoryBytes = 0;  // what the index of this root holds in memory
  std::int64_t Updated = 0;      // last brought up to date, seconds since 1970; 0: never
  // How the last load went: empty when the file was used, else why it was not ("missing",
  // "corrupt", "truncated", "older version", "other settings", "not owned by this user").
  std::string LoadProblem;
  bool Built = false;  // holds the tree (loaded or built); false: nothing yet
};

// The folders a change added to the index and took out of it (with their trailing "/"), for
// the live part's watches.
struct TIndexChange {
  std::vector<std::string> AddedFolders;
  std::vector<std::string> RemovedFolders;
  bool Changed = false;  // some entry or folder was added, removed or changed
};

// The indexes of every root of one set of settings.
class TNameIndexSet {
 public:
  explicit TNameIndexSet(TIndexSettings Settings, std::string CacheFolder = IndexCacheFolder());
  ~TNameIndexSet();
  TNameIndexSet(const TNameIndexSet&) = delete;
  TNameIndexSet& operator=(const TNameIndexSet&) = delete;

  const TIndexSettings& Settings() const;
  const std::string& CacheFolder() const;

  // Reads each root's file. A root whose file cannot be used (LoadProblem) stays empty.
  // True when every root was loaded.
  bool Load();
  // Brings every root up to date: a root loaded from its file rereads only the folders whose
  // time changed since it was read (linear in folders); a root with nothing loaded is built
  // from its tree. Stop, when set, ends it early (what was read so far is kept, the rest is
  // reread next time). Does not write the files.
  void Update(const std::atomic<bool>* Stop = nullptr);
  // Builds every root from its tree, whatever was loaded.
  void Rebuild(const std::atomic<bool>* Stop = nullptr);
  // Writes the file of every root changed since it was read or written. False when a file
  // could not be written (the old file is then intact).
  bool Save();
  // Load, then Update, then Save: what mirsek-find --update-index does.
  bool LoadUpdateSave(const std::atomic<bool>* Stop = nullptr);

  // Whether the index answers for the walk of Folder: Folder lies within a root, below no
  // folder the index leaves out or cannot read.
  bool Covers(const std::string& Folder) const;
  // The entries under Query.Folder that the walk would examine; Folder must be covered
  // (else the hits are empty and Complete is false). Raises ENameFilter for a folder to skip
  // given as a path, as the search does.
  TIndexHits Query(const TIndexQuery& Query) const;

  // Live changes. Folder's entries changed (a name created, deleted, renamed, moved in or
  // out, its permissions changed): that folder is reread; a new subfolder is read whole, a
  // subfolder gone is dropped with everything below it. A folder that is not indexed (not
  // covered, or not a folder any more) changes its parent instead.
  TIndexChange FolderChanged(const std::string& Folder);
  // Everything under Folder is read again (after a lost event or a full queue). Stop cuts it
  // short: the folders not read yet are left for the next update.
  TIndexChange RescanSubtree(const std::string& Folder, const std::atomic<bool>* Stop = nullptr);

  // Every folder indexed, with its trailing "/" (for the live part's watches).
  std::vector<std::string> Folders() const;
  // The names stored over all roots ("." and ".." not counted).
  std::int64_t NamesCount() const;
  // The last time every root was brought up to date (the oldest root's), seconds since 1970;
  // 0 when some root never was.
  std::int64_t LastUpdate() const;
  // Grows with every change of the index: a query result older than this may be stale.
  std::uint64_t Generation() const;
  // Whether a change was made since the files were last read or written.
  bool Dirty() const;
  std::vector<TIndexRootStatus> Status() const;

 private:
  struct TImpl;
  std::unique_ptr<TImpl> FImpl;
};

// The name of the index file of Root in CacheFolder (a hash of the root's path; the file
// holds the path too).
std::string IndexFileName(const std::string& CacheFolder, const std::string& Root);

}  // namespace mirsek
