// Exec lines of the action files: split into arguments and their field codes found, never
// handed to a shell.
//
// Two quoting dialects. Desktop-entry rules (KDE service menus, FileManager-Actions): an
// argument in double quotes may hold blanks, and inside the quotes a backslash makes the next
// " ` $ or \ literal; outside quotes a backslash escapes the next character. Shell-word rules
// (Nemo, which splits as a shell would): single quotes are literal to the next one, double
// quotes as above, a backslash outside quotes escapes the next character.
//
// Each argument is kept as pieces of literal text and field codes ("%" and a letter; "%%" is
// a literal percent sign). A code inside a quoted argument makes the line broken: what it
// would expand to is undefined and, in the shells the file managers feed, unsafe.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mirsek {

enum TExecDialect : std::uint8_t { edDesktopEntry, edShellWords };

struct TExecPiece {
  char Code = 0;     // the field code's letter; 0 for literal text
  std::string Text;  // the literal text
};
using TExecArg = std::vector<TExecPiece>;

// The arguments; none when a quote is left open, a field code stands inside quotes or
// nothing remains.
std::optional<std::vector<TExecArg>> SplitExecLine(std::string_view Exec, TExecDialect Dialect);

}  // namespace mirsek
