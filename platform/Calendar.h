// Proleptic Gregorian day counts shared by the date and file-time code.
#pragma once

#include <cstdint>

namespace mirsek::calendar {

// Days from 1970-01-01 to the given civil date (any year, month 1-12, day 1-31).
constexpr std::int64_t DaysFromCivil(std::int64_t Y, unsigned M, unsigned D) {
  Y -= M <= 2 ? 1 : 0;
  const std::int64_t Era = (Y >= 0 ? Y : Y - 399) / 400;
  const auto Yoe = static_cast<unsigned>(Y - Era * 400);
  const unsigned Doy = (153 * (M > 2 ? M - 3 : M + 9) + 2) / 5 + D - 1;
  const unsigned Doe = Yoe * 365 + Yoe / 4 - Yoe / 100 + Doy;
  return Era * 146097 + static_cast<std::int64_t>(Doe) - 719468;
}

// The civil date of a day count from 1970-01-01.
constexpr void CivilFromDays(std::int64_t Z, std::int64_t& Y, unsigned& M, unsigned& D) {
  Z += 719468;
  const std::int64_t Era = (Z >= 0 ? Z : Z - 146096) / 146097;
  const auto Doe = static_cast<unsigned>(Z - Era * 146097);
  const unsigned Yoe = (Doe - Doe / 1460 + Doe / 36524 - Doe / 146096) / 365;
  Y = static_cast<std::int64_t>(Yoe) + Era * 400;
  const unsigned Doy = Doe - (365 * Yoe + Yoe / 4 - Yoe / 100);
  const unsigned Mp = (5 * Doy + 2) / 153;
  D = Doy - (153 * Mp + 2) / 5 + 1;
  M = Mp < 10 ? Mp + 3 : Mp - 9;
  Y += M <= 2 ? 1 : 0;
}

constexpr bool IsLeapYear(std::int64_t Y) { return Y % 4 == 0 && (Y % 100 != 0 || Y % 400 == 0); }

constexpr unsigned DaysInMonth(std::int64_t Y, unsigned M) {
  constexpr unsigned Days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return M == 2 && IsLeapYear(Y) ? 29 : Days[M - 1];
}

// Day 0 of the date-time values (1899-12-30) counted from 1970-01-01.
inline constexpr std::int64_t DateDelta = DaysFromCivil(1899, 12, 30);
static_assert(DateDelta == -25569);

inline constexpr std::int64_t MSecsPerDay = 86400000;

}  // namespace mirsek::calendar
