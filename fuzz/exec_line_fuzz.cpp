// Exec lines of action files, in both dialects: any line splits or is refused without fault,
// and every piece is a code or literal text (a "%" before a NUL byte gives a code of 0, which
// reads as an empty literal: harmless, the file readers never pass a NUL).
#include "fuzz/FuzzInput.h"
#include "shell/ExecLine.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  using namespace mirsek;
  const std::string_view Line(reinterpret_cast<const char*>(Data), Size);
  for (TExecDialect D : {edDesktopEntry, edShellWords}) {
    const auto Args = SplitExecLine(Line, D);
    if (!Args) continue;
    fuzz::Check(!Args->empty(), "a split line has an argument");
    for (const TExecArg& A : *Args) {
      for (const TExecPiece& P : A) {
        fuzz::Check(P.Code == 0 || P.Text.empty(), "a code with text");
      }
    }
  }
  return 0;
}
