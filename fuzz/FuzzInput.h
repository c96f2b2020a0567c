// Fuzz targets: each file defines LLVMFuzzerTestOneInput for one reader of outside text. A
// finding is reported by Fail, which aborts, so libFuzzer and the corpus replay both see it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace mirsek::fuzz {

[[noreturn]] inline void Fail(const char* What) {
  std::fprintf(stderr, "fuzz check failed: %s\n", What);
  std::abort();
}

inline void Check(bool Ok, const char* What) {
  if (!Ok) Fail(What);
}

// Takes the input apart front to back; what is asked past the end is empty or zero.
class TInput {
 public:
  TInput(const std::uint8_t* Data, std::size_t Size)
      : FRest(reinterpret_cast<const char*>(Data), Size) {}

  std::uint8_t Byte() {
    if (FRest.empty()) return 0;
    const auto B = static_cast<std::uint8_t>(FRest.front());
    FRest.remove_prefix(1);
    return B;
  }
  // Up to the next NUL byte (taken away too), or the rest.
  std::string_view Text() {
    const std::size_t End = FRest.find('\0');
    const std::string_view T = FRest.substr(0, End);
    FRest.remove_prefix(End == std::string_view::npos ? FRest.size() : End + 1);
    return T;
  }
  std::string_view Rest() {
    const std::string_view T = FRest;
    FRest = {};
    return T;
  }
  bool Empty() const { return FRest.empty(); }

 private:
  std::string_view FRest;
};

}  // namespace mirsek::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size);
