#include "platform/FileTimes.h"

#include <ctime>
#include <limits>

#include "platform/Calendar.h"

namespace mirsek {

namespace {

constexpr std::int64_t TicksPerSecond = 10000000;
constexpr std::int64_t TicksPerDay = TicksPerSecond * 86400;
// 1601-01-01 counted in days from 1970-01-01.
constexpr std::int64_t Days1601 = calendar::DaysFromCivil(1601, 1, 1);
constexpr std::int64_t UnixEpochSeconds = -Days1601 * 86400;  // 11644473600
static_assert(UnixEpochSeconds == 11644473600LL);

// Division rounding toward minus infinity.
constexpr std::int64_t FloorDiv(std::int64_t A, std::int64_t B) {
  const std::int64_t Q = A / B;
  return (A % B != 0 && (A < 0) != (B < 0)) ? Q - 1 : Q;
}

// The non-negative remainder that goes with FloorDiv (B > 0); no product that could overflow.
constexpr std::int64_t FloorMod(std::int64_t A, std::int64_t B) {
  const std::int64_t R = A % B;
  return R < 0 ? R + B : R;
}

// The range of a file time: 1601-01-01 00:00:00 to 30828-09-14 02:48:05.4775807 (UTC).
constexpr std::int64_t MaxTime = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t MinTime = 0;

}  // namespace

TFileTime UnixToFileTime(std::int64_t Seconds, std::uint32_t Nanoseconds) {
  // Wide enough for any input; what the type cannot hold is clamped to its ends.
  __extension__ using TWide = __int128;
  const TWide Ticks = (static_cast<TWide>(Seconds) + UnixEpochSeconds) * TicksPerSecond +
                      (Nanoseconds % 1000000000U) / 100;
  if (Ticks > MaxTime) return MaxTime;
  if (Ticks < MinTime) return MinTime;
  return static_cast<TFileTime>(Ticks);
}

TFileTime FileTimeToLocalFileTime(TFileTime Utc) {
  if (Utc < MinTime) Utc = MinTime;
  const std::int64_t Seconds = FloorDiv(Utc, TicksPerSecond) - UnixEpochSeconds;
  const auto T = static_cast<std::time_t>(Seconds);
  std::tm Tm{};
  if (localtime_r(&T, &Tm) == nullptr) return Utc;
  const auto Offset = static_cast<std::int64_t>(Tm.tm_gmtoff) * TicksPerSecond;
  std::int64_t Local = 0;
  if (__builtin_add_overflow(Utc, Offset, &Local)) return MaxTime;
  return Local < MinTime ? MinTime : Local;
}

bool FileTimeToDosDateTime(TFileTime Time, std::int32_t& Dos) {
  const std::int64_t Day = FloorDiv(Time, TicksPerDay);
  const std::int64_t SecOfDay = FloorMod(Time, TicksPerDay) / TicksPerSecond;
  std::int64_t Y = 0;
  unsigned M = 0, D = 0;
  calendar::CivilFromDays(Day + Days1601, Y, M, D);
  if (Y < 1980 || Y > 2107) return false;
  const auto Packed =
      static_cast<std::uint32_t>((static_cast<std::uint32_t>(Y - 1980) << 25) | (M << 21) |
                                 (D << 16) | (static_cast<std::uint32_t>(SecOfDay / 3600) << 11) |
                                 (static_cast<std::uint32_t>(SecOfDay / 60 % 60) << 5) |
                                 static_cast<std::uint32_t>(SecOfDay % 60 / 2));
  Dos = static_cast<std::int32_t>(Packed);
  return true;
}

bool TryDosDateTimeToDateTime(std::int32_t Dos, TDateTime& Out) {
  const auto U = static_cast<std::uint32_t>(Dos);
  const int Year = static_cast<int>(U >> 25) + 1980;
  const int Month = static_cast<int>(U >> 21 & 15);
  const int Day = static_cast<int>(U >> 16 & 31);
  const int Hour = static_cast<int>(U >> 11 & 31);
  const int Min = static_cast<int>(U >> 5 & 63);
  const int Sec2 = static_cast<int>(U & 31);
  TDateTime D = 0, T = 0;
  if (Sec2 >= 30 || !TryEncodeDate(Year, Month, Day, D) ||
      !TryEncodeTime(Hour, Min, Sec2 * 2, 0, T))
    return false;
  Out = D + T;  // every DOS date lies after day 0
  return true;
}

TDateTime FileTimeToDateTime(TFileTime Time) {
  const std::int64_t Day = FloorDiv(Time, TicksPerDay);
  const std::int64_t Rest = FloorMod(Time, TicksPerDay);
  const auto DatePart = static_cast<TDateTime>(Day + Days1601 - calendar::DateDelta);
  const TDateTime TimePart = static_cast<TDateTime>(Rest) / static_cast<TDateTime>(TicksPerDay);
  // Before day 0 the whole part counts back while the fraction counts forward.
  return DatePart >= 0 ? DatePart + TimePart : DatePart - TimePart;
}

TFileTime FileTimeWholeSeconds(TFileTime Time) {
  const std::int64_t Rest = FloorMod(Time, TicksPerSecond);
  // Below the lowest whole second there is none to go down to: go up to it instead.
  if (Time < std::numeric_limits<std::int64_t>::min() + Rest)
    return Time + (TicksPerSecond - Rest);
  return Time - Rest;
}

}  // namespace mirsek
