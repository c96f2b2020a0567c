// The program's command line: the raw split and the option parse.
#include <vector>

#include "fuzz/FuzzInput.h"
#include "platform/CommandObject.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  using namespace mirsek;
  fuzz::TInput In(Data, Size);
  const std::uint8_t Mode = In.Byte();
  std::vector<std::string> Args;
  if (Mode & 1) {
    // A raw command line, split by the platform rule.
    Args = SplitCommandLine(std::string(In.Rest()));
  } else {
    // argv as it comes: NUL-separated arguments.
    while (!In.Empty()) Args.emplace_back(In.Text());
  }
  for (const std::string& A : Args) (void)ExtractOptionValue(A);
  TCommandObject Cmd;
  ParseCommandLine(&Cmd, Args);
  fuzz::Check(Cmd.MatchMode == mmAny || Cmd.MatchMode == mmAll || Cmd.MatchMode == mmExact,
              "a match mode outside the three");
  return 0;
}
