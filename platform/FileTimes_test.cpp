/*
 * Sends instants through the chain of conversions from Unix time to file time, local file time,
 * packed DOS word and date-time value, and checks the results along the way. UnixOf, Ft and Pack
 * build inputs and expected words, so that cases read as calendar dates. The zone tests choose a
 * zone through the TZ environment variable, which the whole process shares, so their fixture saves
 * it before each test and restores it afterwards. The last tests work at the ends of the signed
 * 64-bit range, where results must be clamped and not wrap.
 */
#include "platform/FileTimes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace mirsek {
namespace {

// Seconds since 1970 of a UTC wall-clock time.
std::int64_t UnixOf(int Y, int Mo, int D, int H = 0, int Mi = 0, int S = 0) {
  std::tm Tm{};
  Tm.tm_year = Y - 1900;
  Tm.tm_mon = Mo - 1;
  Tm.tm_mday = D;
  Tm.tm_hour = H;
  Tm.tm_min = Mi;
  Tm.tm_sec = S;
  // timegm takes the fields as UTC whatever TZ holds, so expected values stay the same under each
  // zone a test sets; mktime would shift them.
  return static_cast<std::int64_t>(timegm(&Tm));
}

TFileTime Ft(int Y, int Mo, int D, int H = 0, int Mi = 0, int S = 0, std::uint32_t Ns = 0) {
  return UnixToFileTime(UnixOf(Y, Mo, D, H, Mi, S), Ns);
}

// Packs without checking the fields, which lets a test build words that name no date. The shifts
// are done unsigned because years from 2044 on reach bit 31. An odd second is lost: 9 / 2 stores
// 4, which reads back as 8.
std::int32_t Pack(int Y, int Mo, int D, int H, int Mi, int S) {
  return static_cast<std::int32_t>(
      static_cast<std::uint32_t>(Y - 1980) << 25 | static_cast<std::uint32_t>(Mo) << 21 |
      static_cast<std::uint32_t>(D) << 16 | static_cast<std::uint32_t>(H) << 11 |
      static_cast<std::uint32_t>(Mi) << 5 | static_cast<std::uint32_t>(S / 2));
}

TEST(FileTimes, UnixToFileTime) {
  EXPECT_EQ(UnixToFileTime(0, 0), 116444736000000000LL);
  // 999 ns holds nine whole 100 ns ticks; the remaining 99 ns are dropped.
  EXPECT_EQ(UnixToFileTime(1, 999), 116444736000000000LL + 10000000 + 9);
  EXPECT_EQ(UnixToFileTime(-11644473600LL, 0), 0);
  // Nanoseconds count forward even before 1970: -1 s plus 0.5 s is half a second before the epoch,
  // or 5000000 ticks.
  EXPECT_EQ(UnixToFileTime(-1, 500000000), 116444736000000000LL - 5000000);
  // Far beyond what a file time holds: saturates, no overflow.
  EXPECT_EQ(UnixToFileTime(INT64_MAX / 2, 0), INT64_MAX);
  EXPECT_EQ(UnixToFileTime(INT64_MIN / 2, 0), INT64_MIN);
}

TEST(FileTimes, DosPackingWithinItsRange) {
  const struct {
    TFileTime Time;
    bool Ok;
    std::int32_t Dos;
  } Cases[] = {
      {Ft(2024, 3, 5, 13, 7, 9), true, Pack(2024, 3, 5, 13, 7, 8)},  // seconds/2, truncated
      {Ft(2024, 3, 5, 13, 7, 9, 999999999), true, Pack(2024, 3, 5, 13, 7, 8)},
      {Ft(1980, 1, 1), true, Pack(1980, 1, 1, 0, 0, 0)},
      {Ft(1979, 12, 31, 23, 59, 59), false, 0},
      {Ft(2107, 12, 31, 23, 59, 59), true, Pack(2107, 12, 31, 23, 59, 58)},
      {Ft(2108, 1, 1), false, 0},
      {Ft(2044, 1, 1), true, Pack(2044, 1, 1, 0, 0, 0)},  // year bit 31: a negative word
      {Ft(1970, 1, 1), false, 0},
      {0, false, 0},
      {-1, false, 0},
      {INT64_MAX, false, 0},
      {INT64_MIN, false, 0},
  };
  for (const auto& C : Cases) {
    std::int32_t Dos = 12345;
    EXPECT_EQ(FileTimeToDosDateTime(C.Time, Dos), C.Ok) << C.Time;
    // The word is compared only on success, since a false return leaves Dos unwritten.
    if (C.Ok) {
      EXPECT_EQ(Dos, C.Dos) << C.Time;
    }
  }
  std::int32_t Dos = 0;
  ASSERT_TRUE(FileTimeToDosDateTime(Ft(2044, 1, 1), Dos));
  // 2044 - 1980 is 64, and 64 << 25 sets bit 31, the sign bit of the signed word.
  EXPECT_LT(Dos, 0);
}

TEST(FileTimes, DosDateTimeToDateTimeValidatesTheFields) {
  TDateTime V = 0;
  ASSERT_TRUE(TryDosDateTimeToDateTime(Pack(2024, 3, 5, 13, 7, 8), V));
  EXPECT_EQ(DateTimeToStr(V, CFormatSettings()), "2024-03-05 13:07:08");
  ASSERT_TRUE(TryDosDateTimeToDateTime(Pack(2107, 12, 31, 23, 59, 58), V));
  EXPECT_EQ(DateTimeToStr(V, CFormatSettings()), "2107-12-31 23:59:58");
  ASSERT_TRUE(TryDosDateTimeToDateTime(Pack(2024, 2, 29, 0, 0, 0), V));
  EXPECT_EQ(DateTimeToStr(V, CFormatSettings()), "2024-02-29");

  // Each wrong value still fits its own bit field (month 13 in four bits, hour 24 in five, minute
  // 60 in six), so it reaches the decoder without spilling into a neighbour. Seconds/2 of 30 would
  // mean second 60.
  const std::int32_t Bad[] = {
      0,                               // month 0, day 0
      Pack(2024, 13, 1, 0, 0, 0),      //
      Pack(2024, 2, 30, 0, 0, 0),      //
      Pack(2023, 2, 29, 0, 0, 0),      //
      Pack(2024, 1, 0, 0, 0, 0),       //
      Pack(2024, 1, 1, 24, 0, 0),      //
      Pack(2024, 1, 1, 0, 60, 0),      //
      Pack(2024, 1, 1, 0, 0, 0) | 30,  // seconds/2 = 30
      Pack(2024, 1, 1, 0, 0, 0) | 31,  //
  };
  for (std::int32_t Dos : Bad) EXPECT_FALSE(TryDosDateTimeToDateTime(Dos, V)) << Dos;
}

TEST(FileTimes, FileTimeToDateTimeIsExactInAnyRange) {
  EXPECT_EQ(FileTimeToDateTime(Ft(1970, 1, 1)), 25569);
  EXPECT_EQ(FileTimeToDateTime(0), -109205);  // 1601-01-01
  // One day before day 0 at a quarter of the day: the whole part is -1 and the fraction is
  // subtracted, giving -1.25 and not -0.75. Quarters and halves are exact in binary, so plain
  // equality works here.
  EXPECT_EQ(FileTimeToDateTime(Ft(1899, 12, 29, 6, 0)), -1.25);
  EXPECT_EQ(FileTimeToDateTime(Ft(1899, 12, 30, 12, 0)), 0.5);
  EXPECT_EQ(FileTimeToDateTime(Ft(1969, 12, 31, 18, 0)), 25568.75);
  EXPECT_EQ(DateTimeToStr(FileTimeToDateTime(Ft(2200, 7, 4, 10, 20, 30)), CFormatSettings()),
            "2200-07-04 10:20:30");
  EXPECT_EQ(DateTimeToStr(FileTimeToDateTime(Ft(1601, 1, 1, 0, 0, 1) - 1), CFormatSettings()),
            "1601-01-01 00:00:01");  // 100 ns short of it rounds to the millisecond
  int H, M, S, Ms;
  DecodeTime(FileTimeToDateTime(Ft(2024, 3, 5, 13, 7, 9, 250000000)), H, M, S, Ms);
  EXPECT_EQ(Ms, 250);
  // Before 1601: negative file times.
  EXPECT_EQ(DateTimeToStr(FileTimeToDateTime(Ft(1500, 6, 1, 6, 0)), CFormatSettings()),
            "1500-06-01 06:00:00");
}

// Sets TZ for one test and puts the old value back.
class TimeZoneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Copied into a string because a later setenv may invalidate the pointer getenv returned.
    if (const char* Old = std::getenv("TZ")) FSaved = Old;
  }
  void TearDown() override {
    if (FSaved)
      setenv("TZ", FSaved->c_str(), 1);
    else
      unsetenv("TZ");
    // localtime_r need not look at TZ again by itself, so each change is followed by tzset.
    tzset();
  }
  static void Use(const char* Zone) {
    setenv("TZ", Zone, 1);
    tzset();
  }
  // Empty when TZ was not set at all, which TearDown must tell apart from a TZ set to an empty
  // string.
  std::optional<std::string> FSaved;
};

constexpr TFileTime Hour = 36000000000LL;

TEST_F(TimeZoneTest, LocalFileTimeUsesTheOffsetOfThatInstant) {
  Use("UTC");
  EXPECT_EQ(FileTimeToLocalFileTime(Ft(2024, 7, 15, 12)), Ft(2024, 7, 15, 12));
  Use("Europe/Berlin");
  EXPECT_EQ(FileTimeToLocalFileTime(Ft(2024, 1, 15, 12)), Ft(2024, 1, 15, 12) + Hour);
  EXPECT_EQ(FileTimeToLocalFileTime(Ft(2024, 7, 15, 12)), Ft(2024, 7, 15, 12) + 2 * Hour);
  // The switch to summer time: 01:00 UTC on 31 March 2024.
  EXPECT_EQ(FileTimeToLocalFileTime(Ft(2024, 3, 31, 0, 59, 59)), Ft(2024, 3, 31, 1, 59, 59));
  // One second after the case above, the offset goes from one hour to two, so the local clock
  // jumps from 01:59:59 to 03:00:00.
  EXPECT_EQ(FileTimeToLocalFileTime(Ft(2024, 3, 31, 1, 0, 0)), Ft(2024, 3, 31, 3, 0, 0));
  Use("America/New_York");
  EXPECT_EQ(FileTimeToLocalFileTime(Ft(2024, 1, 15, 3)), Ft(2024, 1, 14, 22));
  // The DOS range applies to the local time: five hours into 1980 UTC is its first local second.
  std::int32_t Dos = 0;
  ASSERT_TRUE(FileTimeToDosDateTime(FileTimeToLocalFileTime(Ft(1980, 1, 1, 5)), Dos));
  EXPECT_EQ(Dos, Pack(1980, 1, 1, 0, 0, 0));
  EXPECT_FALSE(FileTimeToDosDateTime(FileTimeToLocalFileTime(Ft(1980, 1, 1, 4, 59, 59)), Dos));
}

TEST_F(TimeZoneTest, ExtremeTimesDoNotOverflow) {
  Use("Asia/Tokyo");
  // Nine hours added to the highest time overflow, and the positive offset selects the upper end.
  EXPECT_EQ(FileTimeToLocalFileTime(INT64_MAX), INT64_MAX);
  const TFileTime Low = FileTimeToLocalFileTime(INT64_MIN);
  EXPECT_GE(Low, INT64_MIN);
}

// The ends of the range: the lowest and highest file time, the whole seconds next to them, and
// instants past them, through every conversion. Nothing may overflow (the sanitizer build
// stops on it) and the order of the instants must survive each step.
TEST_F(TimeZoneTest, TimesAtAndPastTheEndsOfTheRange) {
  constexpr std::int64_t Epoch = 11644473600LL;
  // Integer division truncates toward zero, so this second lies just inside the range. The lowest
  // time itself falls in the second before it, 5224192 ticks in, hence LowSecond - 1 with
  // 522419200 ns below.
  constexpr std::int64_t LowSecond = INT64_MIN / 10000000 - Epoch;  // -933981677285
  constexpr std::int64_t HighSecond = INT64_MAX / 10000000 - Epoch;
  constexpr TFileTime LowWhole = INT64_MIN + 4775808;  // the lowest whole second held
  constexpr TFileTime HighWhole = INT64_MAX - 4775807;
  const struct {
    const char* Name;
    std::int64_t Seconds;
    std::uint32_t Ns;
    TFileTime Time;   // what UnixToFileTime gives
    TFileTime Whole;  // its whole seconds
  } Cases[] = {
      {"far before the range", -1000000000000LL, 0, INT64_MIN, LowWhole},
      {"the lowest second's past", LowSecond - 2, 0, INT64_MIN, LowWhole},
      {"one past the lowest", LowSecond - 1, 522419100, INT64_MIN, LowWhole},
      {"the lowest", LowSecond - 1, 522419200, INT64_MIN, LowWhole},
      {"the lowest whole second", LowSecond, 0, LowWhole, LowWhole},
      {"before 1601", -Epoch - 86400, 0, -864000000000LL, -864000000000LL},
      {"1601", -Epoch, 0, 0, 0},
      {"1970", 0, 100, 116444736000000001LL, 116444736000000000LL},
      {"the highest whole second", HighSecond, 0, HighWhole, HighWhole},
      {"the highest", HighSecond, 477580700, INT64_MAX, HighWhole},
      {"one past the highest", HighSecond, 477580800, INT64_MAX, HighWhole},
      {"after 30828", HighSecond + 1, 0, INT64_MAX, HighWhole},
      {"far after the range", INT64_MAX, 999999999, INT64_MAX, HighWhole},
      {"far before, the lowest seconds", INT64_MIN, 0, INT64_MIN, LowWhole},
  };
  for (const char* Zone : {"UTC", "Asia/Tokyo", "America/New_York"}) {
    Use(Zone);
    for (const auto& C : Cases) {
      const TFileTime T = UnixToFileTime(C.Seconds, C.Ns);
      EXPECT_EQ(T, C.Time) << C.Name;
      // At INT64_MIN the rounding goes up: the floor remainder is 5224192, nothing that far below
      // can be held, and adding the missing 4775808 ticks gives LowWhole.
      EXPECT_EQ(FileTimeWholeSeconds(T), C.Whole) << C.Name;
      EXPECT_EQ(FileTimeWholeSeconds(C.Whole), C.Whole) << C.Name;
      const TFileTime Local = FileTimeToLocalFileTime(T);
      std::int32_t Dos = 7;
      EXPECT_FALSE(FileTimeToDosDateTime(Local, Dos)) << C.Name;  // none lies in 1980..2107
      const TDateTime D = FileTimeToDateTime(FileTimeWholeSeconds(Local));
      EXPECT_TRUE(std::isfinite(D)) << C.Name;
      // Far past instants lie before 1900 and far future ones after 2107, in every zone.
      if (C.Seconds < -Epoch) {
        EXPECT_LT(D, 0) << C.Name << " " << Zone;
      }
      if (C.Seconds > HighSecond) {
        EXPECT_GT(D, EncodeDate(2108, 1, 1)) << C.Name << " " << Zone;
      }
      EXPECT_FALSE(DateTimeToStr(D, CFormatSettings()).empty()) << C.Name;
    }
    // The local time clamps at the ends instead of wrapping around.
    constexpr TFileTime Day = 864000000000LL;
    // A zone offset is shorter than a day, so a clamped or shifted result stays within a day of
    // its end, while a wrapped one would land near the opposite end.
    EXPECT_GE(FileTimeToLocalFileTime(INT64_MAX), INT64_MAX - Day) << Zone;
    EXPECT_LE(FileTimeToLocalFileTime(INT64_MIN), INT64_MIN + Day) << Zone;
    // Two days exceed the offset, so the instants stay on different days even when the lower one
    // is clamped. Within one day before day 0 the fraction is subtracted, and a later time would
    // give a smaller value.
    EXPECT_LT(FileTimeToDateTime(FileTimeToLocalFileTime(INT64_MIN)),
              FileTimeToDateTime(FileTimeToLocalFileTime(INT64_MIN + 10000000 * 86400LL * 2)));
  }
  Use("Asia/Tokyo");
  EXPECT_EQ(FileTimeToLocalFileTime(INT64_MAX - 1), INT64_MAX);
  Use("America/New_York");
  // The negative offset passes the lower end from one tick above it, the mirror of the Tokyo case.
  EXPECT_EQ(FileTimeToLocalFileTime(INT64_MIN + 1), INT64_MIN);
  // The ends of the range in years: before 27,000 BC, after 30828.
  int Y = 0, M = 0, D = 0;
  DecodeDate(FileTimeToDateTime(LowWhole), Y, M, D);
  EXPECT_LT(Y, -27000);
  DecodeDate(FileTimeToDateTime(HighWhole), Y, M, D);
  EXPECT_EQ(Y, 30828);
}

}  // namespace
}  // namespace mirsek
