// Questions about a path and changes of one, answered by the system as they stand now; any
// thread. Paths are bytes as the file system holds them.
#pragma once

#include <cstdint>
#include <string>

namespace mirsek {

// What Path names now, links followed, looked at without opening it; Error gets the system's
// error number for pkMissing and pkUnreadable.
enum TPathKind : std::uint8_t {
  pkMissing, pkRegular, pkFolder, pkFifo, pkSocket, pkDevice, pkOther, pkUnreadable
};
TPathKind PathKind(const std::string& Path, int& Error);
// Whether something, a dangling link included, has the name Path (links not followed); false
// also when that cannot be told. Gone: the system said that nothing has that name.
bool EntryExists(const std::string& Path);
bool EntryGone(const std::string& Path);

// Renames From to To unless something has the name To already (it is never replaced); 0, or
// the system's error number.
int RenameNoReplace(const std::string& From, const std::string& To);

}  // namespace mirsek
