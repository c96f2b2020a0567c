// Starting programs: an argument vector handed to the program as it is, never through a shell.
#pragma once

#include <string>
#include <vector>

#include "platform/SysUtils.h"

namespace mirsek {

// A program that could not be started; the message names the program and the reason.
class EProcessStart : public Exception {
 public:
  using Exception::Exception;
};

// Program as given when it holds a "/", else the first executable file of that name in
// $PATH (/usr/local/bin:/usr/bin:/bin when unset; empty elements skipped, never the current
// folder); none when there is no such file.
bool FindProgram(const std::string& Program, std::string& Found);

// Starts Argv[0] with exactly these arguments in WorkDir (the caller's own folder when
// empty), detached from us: the program is not our child and leaves no zombie. Raises
// EProcessStart, and nothing runs, when the program is not found, WorkDir can't be entered
// or the exec fails. The caller's current folder never changes.
void SpawnDetached(const std::vector<std::string>& Argv, const std::string& WorkDir);

}  // namespace mirsek
