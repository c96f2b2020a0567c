/*
 * Answers questions about a path from stat and lstat results alone, without opening it, and
 * renames without replacing.
 */
#include "platform/FileOps.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>

#include <cerrno>

namespace mirsek {

TPathKind PathKind(const std::string& Path, int& Error) {
  Error = 0;
  struct stat St {};
  // stat follows links, so a dangling link ends in ENOENT and counts as pkMissing, while a link
  // loop (ELOOP) is pkUnreadable.
  if (::stat(Path.c_str(), &St) != 0) {
    Error = errno;
    return Error == ENOENT || Error == ENOTDIR ? pkMissing : pkUnreadable;
  }
  if (S_ISREG(St.st_mode)) return pkRegular;
  if (S_ISDIR(St.st_mode)) return pkFolder;
  if (S_ISFIFO(St.st_mode)) return pkFifo;
  if (S_ISSOCK(St.st_mode)) return pkSocket;
  if (S_ISCHR(St.st_mode) || S_ISBLK(St.st_mode)) return pkDevice;
  return pkOther;
}

bool EntryExists(const std::string& Path) {
  struct stat St {};
  return ::lstat(Path.c_str(), &St) == 0;
}

bool EntryGone(const std::string& Path) {
  struct stat St {};
  return ::lstat(Path.c_str(), &St) != 0 && errno == ENOENT;
}

int RenameNoReplace(const std::string& From, const std::string& To) {
  // The kernel checks and renames in one step; a taken To gives EEXIST.
  return ::renameat2(AT_FDCWD, From.c_str(), AT_FDCWD, To.c_str(), RENAME_NOREPLACE) == 0 ? 0
                                                                                           : errno;
}

}  // namespace mirsek
