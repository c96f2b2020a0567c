#include "platform/FolderOperand.h"

#include <algorithm>

namespace mirsek {

bool ParseCommandLineWithFolder(TCommandObject* Cmd, const std::vector<std::string>& Args) {
  if (Cmd == nullptr) return false;
  const auto End = std::find(Args.begin(), Args.end(), std::string("--"));
  bool Result = ParseCommandLine(Cmd, std::vector<std::string>(Args.begin(), End));
  if (End == Args.end()) return Result;
  // The operands count by position: an empty folder still leaves the words second.
  std::string* const Fields[] = {&Cmd->Directory, &Cmd->Query};
  auto Operand = End + 1;
  for (std::string* Field : Fields) {
    if (Operand == Args.end()) break;
    if (!Operand->empty()) {
      *Field = *Operand;
      Result = true;
    }
    ++Operand;
  }
  return Result;
}

}  // namespace mirsek
