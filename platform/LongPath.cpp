#include "platform/LongPath.h"

#include <fcntl.h>
#include <limits.h>
#include <unistd.h>

namespace mirsek {

TAtPath::TAtPath(const std::string& Path) : FFd(AT_FDCWD), FName(Path.c_str()) {
  if (Path.size() < PATH_MAX) return;
  std::size_t Pos = 0;
  int Dir = AT_FDCWD;
  if (Path[0] == '/') {
    Dir = open("/", O_PATH | O_DIRECTORY | O_CLOEXEC);
    Pos = 1;
  }
  while (Dir != -1 && Path.size() - Pos >= PATH_MAX) {
    // The longest run of whole names that one call takes; a name is at most NAME_MAX bytes,
    // so there is always one.
    const std::size_t Cut = Path.rfind('/', Pos + PATH_MAX - 2);
    if (Cut == std::string::npos || Cut < Pos) {
      if (Dir != AT_FDCWD) close(Dir);
      Dir = -1;
      break;
    }
    const std::string Piece = Path.substr(Pos, Cut - Pos);
    Pos = Cut + 1;
    if (Piece.empty()) continue;  // "//"
    const int Next = openat(Dir, Piece.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (Dir != AT_FDCWD) close(Dir);
    Dir = Next;
  }
  FFd = Dir;
  FOwned = Dir != AT_FDCWD && Dir != -1;
  FRest = Path.substr(Pos);
  if (FRest.empty()) FRest = ".";
  FName = FRest.c_str();
}

TAtPath::~TAtPath() {
  if (FOwned) close(FFd);
}

}  // namespace mirsek
