// The program's command line: the request it carries and its parsing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/MatchMode.h"

namespace mirsek {

enum TSearchOption : std::uint8_t { soSubfolders = 0, soWholeWords = 1, soCaseSensitive = 2 };

// A set of TSearchOption held as the bits of one byte.
struct TSearchOptions {
  std::uint8_t Bits = 1u << soSubfolders;
  bool Contains(TSearchOption O) const { return (Bits >> O) & 1u; }
  void Include(TSearchOption O) { Bits = static_cast<std::uint8_t>(Bits | (1u << O)); }
  void Exclude(TSearchOption O) { Bits = static_cast<std::uint8_t>(Bits & ~(1u << O)); }
  bool operator==(const TSearchOptions&) const = default;
};

class TCommandObject {
 public:
  std::string Mask = "*.*";
  std::string Directory = "/";
  std::string Query;
  TSearchOptions Options;
  TMatchMode MatchMode = mmAny;
  bool Parsed = false;
  bool RunSearch = false;
};

// Made with its defaults when the program loads; lives for the whole run.
extern TCommandObject* const CommandObject;

// The program's arguments (argv[1..]), recorded once at start.
void SetProgramArguments(int Argc, const char* const* Argv);
const std::vector<std::string>& ProgramArguments();

// Reads Args (or the program's arguments) into Cmd; true when --msk, --dir or --qry stored a
// value. False at once for an absent Cmd.
bool ParseCommandLine(TCommandObject* Cmd);
bool ParseCommandLine(TCommandObject* Cmd, const std::vector<std::string>& Args);
// Cuts the value out of an argument that begins with an option name.
std::string ExtractOptionValue(const std::string& Arg);
// Splits a raw command line by the platform rule: bytes below "!" separate, double quotes
// group and are removed, a backslash is an ordinary byte, "" at an argument's start skipped.
std::vector<std::string> SplitCommandLine(const std::string& Raw);

}  // namespace mirsek
