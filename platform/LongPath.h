// Paths longer than the system takes in one call (PATH_MAX, 4,096 bytes): a folder tree can
// be nested far deeper than that, and the files down there are still files.
#pragma once

#include <string>

namespace mirsek {

// A path as a folder descriptor and a name relative to it, for the *at calls. A short path is
// itself, relative to the current folder. A long one is opened folder by folder, each piece
// shorter than PATH_MAX and opened relative to the one before (as a path descriptor: nothing
// but folders is looked up, nothing opened for reading); Fd is then the last such folder, and
// -1 when a folder on the way cannot be reached.
class TAtPath {
 public:
  explicit TAtPath(const std::string& Path);
  ~TAtPath();
  TAtPath(const TAtPath&) = delete;
  TAtPath& operator=(const TAtPath&) = delete;

  bool Ok() const { return FFd != -1; }
  int Fd() const { return FFd; }  // AT_FDCWD for a short path
  const char* Name() const { return FName; }

 private:
  int FFd;
  bool FOwned = false;
  const char* FName;
  std::string FRest;
};

}  // namespace mirsek
