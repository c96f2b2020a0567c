/*
 * Checks the new name, joins both names to the folder and hands the two paths to RenameNoReplace,
 * whose nonzero result is turned into an exception carrying the system's text for it.
 */
#include "app/RenameFile.h"

#include <cerrno>
#include <cstring>

#include "platform/FileOps.h"

namespace mirsek {

namespace {

std::string Quoted(const std::string& Name) { return "\"" + Name + "\""; }

}  // namespace

void RenameFile(const std::string& Folder, const std::string& OldName, const std::string& NewName) {
  if (NewName.empty()) throw ERenameFailed("A file name cannot be empty.");
  if (NewName == "." || NewName == "..")
    throw ERenameFailed(Quoted(NewName) + " cannot be used as a file name.");
  if (NewName.find('/') != std::string::npos)
    throw ERenameFailed("A file name cannot contain \"/\": " + Quoted(NewName) + ".");
  // System calls read a path only up to its first NUL, so the rest would be silently dropped.
  if (NewName.find('\0') != std::string::npos)
    throw ERenameFailed("A file name cannot contain a NUL character.");
  // Must come before the rename, which would find the target already there: the file itself.
  if (NewName == OldName) return;
  const std::string From = Folder + OldName;
  const std::string To = Folder + NewName;
  if (const int Error = RenameNoReplace(From, To); Error != 0) {
    throw ERenameFailed("Cannot rename " + Quoted(OldName) + " to " + Quoted(NewName) + ": " +
                        std::strerror(Error) + ".");
  }
}

}  // namespace mirsek
