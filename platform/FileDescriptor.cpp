#include "platform/FileDescriptor.h"

#include <cerrno>

#include <unistd.h>

namespace mirsek {

void TFd::Reset(int Fd) {
  const int Old = std::exchange(FFd, Fd);
  if (Old >= 0) ::close(Old);
}

bool WriteAll(int Fd, const char* Data, std::size_t Size) {
  while (Size > 0) {
    const ssize_t N = ::write(Fd, Data, Size);
    if (N < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    Data += N;
    Size -= static_cast<std::size_t>(N);
  }
  return true;
}

}  // namespace mirsek
