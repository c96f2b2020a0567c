// The window's command line with operands: "mirsek [OPTIONS] [-- FOLDER [WORDS]]", the form a
// desktop entry passes a folder in ("Exec=mirsek -- %f") and the folder menu passes a folder
// and the words in.
#pragma once

#include <string>
#include <vector>

#include "platform/CommandObject.h"

namespace mirsek {

// The options before the first "--" go through ParseCommandLine. After it, the first argument
// is the folder and the second the search words, each taken byte for byte (never searched for
// option names, blanks kept, so a folder named "a--run" or "-x" and words "  lead" stay what
// they are); they win over --dir and --qry. An empty operand names nothing, as an empty option
// value changes nothing; arguments after the words are ignored. True when an option stored a
// value or an operand was given. False at once for an absent Cmd.
bool ParseCommandLineWithFolder(TCommandObject* Cmd, const std::vector<std::string>& Args);

}  // namespace mirsek
