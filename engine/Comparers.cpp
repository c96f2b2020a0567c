#include "engine/Comparers.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

namespace mirsek {

int CompareStrValues(std::string_view A, std::string_view B, bool Ascending) {
  if (!Ascending) std::swap(A, B);
  const std::size_t N = std::min(A.size(), B.size());
  for (std::size_t I = 0; I < N; ++I) {
    const int X = static_cast<unsigned char>(A[I]);
    const int Y = static_cast<unsigned char>(B[I]);
    if (X != Y) return X - Y;
  }
  // The length difference, held within an int for texts of any length.
  const auto D = static_cast<long long>(A.size()) - static_cast<long long>(B.size());
  return static_cast<int>(std::clamp<long long>(D, INT_MIN, INT_MAX));
}

int CompareIntValues(std::string_view A, std::string_view B, bool Ascending) {
  // 64-bit: the Size column holds true sizes, also of files of 2 GiB and more.
  const std::int64_t X = StrToInt64Def(A, 0);
  const std::int64_t Y = StrToInt64Def(B, 0);
  const int R = X < Y ? -1 : (X > Y ? 1 : 0);
  return Ascending ? R : -R;
}

int CompareDateTimeValues(std::string_view A, std::string_view B, bool Ascending,
                          const TFormatSettings& Fs) {
  TDateTime X = 0;
  TDateTime Y = 0;
  if (!TryStrToDateTime(A, X, Fs)) X = 0;
  if (!TryStrToDateTime(B, Y, Fs)) Y = 0;
  if (!Ascending) std::swap(X, Y);
  constexpr double OneMillisecond = 1.0 / 86'400'000.0;
  if (std::fabs(X - Y) < OneMillisecond) return 0;
  return X > Y ? 1 : -1;
}

}  // namespace mirsek
