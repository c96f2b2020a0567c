// The one owner of an open file descriptor: closes it at the end of its scope unless the
// descriptor is handed on. Move-only; -1 holds none.
#pragma once

#include <cstddef>
#include <utility>

namespace mirsek {

class TFd {
 public:
  TFd() = default;
  explicit TFd(int Fd) : FFd(Fd) {}
  ~TFd() { Reset(); }
  TFd(const TFd&) = delete;
  TFd& operator=(const TFd&) = delete;
  TFd(TFd&& Other) noexcept : FFd(Other.Release()) {}
  TFd& operator=(TFd&& Other) noexcept {
    if (this != &Other) Reset(Other.Release());
    return *this;
  }

  int Get() const { return FFd; }
  bool Valid() const { return FFd >= 0; }
  // Hands the descriptor over to the caller, who closes it.
  int Release() { return std::exchange(FFd, -1); }
  // Closes the descriptor held, if any, and holds Fd instead.
  void Reset(int Fd = -1);

 private:
  int FFd = -1;
};

// Writes all Size bytes at Data to Fd, again after a signal or a short write; false on an
// error (errno says which).
bool WriteAll(int Fd, const char* Data, std::size_t Size);

}  // namespace mirsek
