// The registry's file: read under a shared flock, changed under an exclusive one, replaced
// whole through SaveFileAtomic. Behind Registry.h.
//
// A per-process cache keeps the parsed store with the file's identity (device, inode, size,
// modification and change times); a file changed by another process has another identity and
// is parsed again. While the cached version is younger than a tick of the file's clock, the
// file's text is compared too, since a change within the same tick may keep the identity. A store
// that can't be read or does not parse is reported once on standard error (the file, and the line
// for a parse failure) and is never replaced. The lock file is never followed through a link; a
// lock another process holds is waited for five seconds, then reported: a change fails, a read
// goes on without it. A change removes the temporary files that writers which died left behind.
#pragma once

#include <functional>

#include "platform/Registry.h"
#include "platform/RegistryStore.h"

namespace mirsek {

// Runs Read on the store. ERROR_FILE_NOT_FOUND when the store can't be read; a missing file is
// an empty store.
LONG ReadStore(const std::function<LONG(const TRegStore&)>& Read);

// Runs Change on the store and saves it when Change sets Changed (Change must set it whenever
// it has changed anything, also when it returns a failure). ERROR_ACCESS_DENIED when the store
// can't be read or locked (a folder the user may not write), ERROR_CANTWRITE when the save
// failed (the file then stays as it was).
LONG ChangeStore(const std::function<LONG(TRegStore&, bool& Changed)>& Change);

}  // namespace mirsek
