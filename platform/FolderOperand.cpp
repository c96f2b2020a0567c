#include "platform/FolderOperand.h"

#include <algorithm>

namespace mirsek {

bool ParseCommandLineWithFolder(TCommandObject* Cmd, const std::vector<std::string>& Args) {
  if (Cmd == nullptr) return false;
  const auto End = std::find(Args.begin(), Args.end(), std::string("--"));
  bool Result = ParseCommandLine(Cmd, std::vector<std::string>(Args.begin(), End));
  if (End == Args.end()) return Result;
  // More than one folder cannot be searched at once; the first wins, the rest are ignored as
  // any stray argument is.
  const auto Folder =
      std::find_if(End + 1, Args.end(), [](const std::string& A) { return !A.empty(); });
  if (Folder != Args.end()) {
    Cmd->Directory = *Folder;
    Result = true;
  }
  return Result;
}

}  // namespace mirsek
