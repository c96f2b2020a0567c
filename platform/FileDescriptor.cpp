#include "platform/FileDescriptor.h"

#include <unistd.h>

namespace mirsek {

void TFd::Reset(int Fd) {
  const int Old = std::exchange(FFd, Fd);
  if (Old >= 0) ::close(Old);
}

}  // namespace mirsek
