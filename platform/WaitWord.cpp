#include "platform/WaitWord.h"

#include <linux/futex.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

namespace mirsek {

void WaitOnWord(std::atomic<std::uint32_t>& Word, std::uint32_t Seen,
                std::chrono::nanoseconds Timeout) {
  static_assert(sizeof(std::atomic<std::uint32_t>) == sizeof(std::uint32_t));
  const timespec Ts{static_cast<time_t>(Timeout.count() / 1000000000),
                    static_cast<long>(Timeout.count() % 1000000000)};
  syscall(SYS_futex, reinterpret_cast<std::uint32_t*>(&Word), FUTEX_WAIT_PRIVATE, Seen, &Ts,
          nullptr, 0);
}

void WakeOnWord(std::atomic<std::uint32_t>& Word, int Count) {
  syscall(SYS_futex, reinterpret_cast<std::uint32_t*>(&Word), FUTEX_WAKE_PRIVATE, Count, nullptr,
          nullptr, 0);
}

}  // namespace mirsek
