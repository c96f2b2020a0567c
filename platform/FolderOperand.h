// The window's command line with a folder operand: "mirsek [OPTIONS] [-- FOLDER]", the form
// a desktop entry passes a folder in ("Exec=mirsek -- %f").
#pragma once

#include <string>
#include <vector>

#include "platform/CommandObject.h"

namespace mirsek {

// The options before the first "--" go through ParseCommandLine; the first non-empty argument
// after it is the folder, taken byte for byte (it is never searched for option names, so a
// folder named "a--run" or "-x" stays what it is). True when an option stored a value or a
// folder was given. False at once for an absent Cmd.
bool ParseCommandLineWithFolder(TCommandObject* Cmd, const std::vector<std::string>& Args);

}  // namespace mirsek
