/*
 * Checks the conversions between Unix time, file time, DOS date-time and date-time values, then
 * the shift to local time. Most inputs come from Ft, which itself runs UnixToFileTime, so they
 * rest on the literal tick counts checked in the first test. Pack builds the DOS words apart from
 * the code under test. The zone tests change TZ, which the whole process shares, so they run in a
 * fixture that restores it.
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
  // timegm reads the fields as UTC whatever TZ says, so Ft gives the same ticks after any call of
  // Use.
  return static_cast<std::int64_t>(timegm(&Tm));
}

TFileTime Ft(int Y, int Mo, int D, int H = 0, int Mi = 0, int S = 0, std::uint32_t Ns = 0) {
  return UnixToFileTime(UnixOf(Y, Mo, D, H, Mi, S), Ns);
}

// Fields are not checked, only shifted into place: month 13, hour 24 and minute 60 still fit their
// bits, which the invalid cases below rely on. Seconds are halved, so 9 and 8 both pack as 4.
std::int32_t Pack(int Y, int Mo, int D, int H, int Mi, int S) {
  return static_cast<std::int32_t>(
      static_cast<std::uint32_t>(Y - 1980) << 25 | static_cast<std::uint32_t>(Mo) << 21 |
      static_cast<std::uint32_t>(D) << 16 | static_cast<std::uint32_t>(H) << 11 |
      static_cast<std::uint32_t>(Mi) << 5 | static_cast<std::uint32_t>(S / 2));
}

TEST(FileTimes, UnixToFileTime) {
  EXPECT_EQ(UnixToFileTime(0, 0), 116444736000000000LL);
  // 999 ns hold nine whole ticks of 100 ns; the remaining 99 ns are dropped.
  EXPECT_EQ(UnixToFileTime(1, 999), 116444736000000000LL + 10000000 + 9);
  EXPECT_EQ(UnixToFileTime(-11644473600LL, 0), 0);
  // Nanoseconds count forward even before 1970: one second back and half a second on leaves
  // 5000000 ticks below the epoch.
  EXPECT_EQ(UnixToFileTime(-1, 500000000), 116444736000000000LL - 5000000);
  // Far beyond what a file time holds: saturates, no overflow.
  EXPECT_EQ(UnixToFileTime(INT64_MAX / 2, 0), INT64_MAX);
  EXPECT_EQ(UnixToFileTime(INT64_MIN / 2, 0), 0);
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
    // The Dos column is only a filler in the rows that must be refused, so it is not compared
    // there.
    if (C.Ok) {
      EXPECT_EQ(Dos, C.Dos) << C.Time;
    }
  }
  std::int32_t Dos = 0;
  ASSERT_TRUE(FileTimeToDosDateTime(Ft(2044, 1, 1), Dos));
  // 2044 - 1980 = 64 sets the highest of the seven year bits, which is bit 31, the sign of the
  // word.
  EXPECT_LT(Dos, 0);
}

TEST(FileTimes, DosDateTimeToDateTimeValidatesTheFields) {
  TDateTime V = 0;
  ASSERT_TRUE(TryDosDateTimeToDateTime(Pack(2024, 3, 5, 13, 7, 8), V));
  EXPECT_EQ(DateTimeToStr(V, CFormatSettings()), "2024-03-05 13:07:08");
  ASSERT_TRUE(TryDosDateTimeToDateTime(Pack(2107, 12, 31, 23, 59, 58), V));
  EXPECT_EQ(DateTimeToStr(V, CFormatSettings()), "2107-12-31 23:59:58");
  ASSERT_TRUE(TryDosDateTimeToDateTime(Pack(2024, 2, 29, 0, 0, 0), V));
  // A value without a time of day is written as the date alone.
  EXPECT_EQ(DateTimeToStr(V, CFormatSettings()), "2024-02-29");

  // Apart from the zero word, each entry spoils a single field of a packing that would otherwise
  // be valid. The last two set the seconds field directly, since 30 and 31 would mean 60 and 62
  // seconds.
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
  // 1601-01-01 lies 134774 days before 1970-01-01, and 25569 - 134774 = -109205.
  EXPECT_EQ(FileTimeToDateTime(0), -109205);  // 1601-01-01
  // Day -1 at a quarter past midnight of the day's length: the fraction is subtracted, -1 - 0.25,
  // not added, which would give -0.75.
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
  // Before 1601: negative ticks (no file time holds them, the conversion still does).
  EXPECT_EQ(DateTimeToStr(FileTimeToDateTime((UnixOf(1500, 6, 1, 6) + 11644473600LL) * 10000000),
                          CFormatSettings()),
            "1500-06-01 06:00:00");
}

// Sets TZ for one test and puts the old value back.
class TimeZoneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The text is copied because a later setenv may invalidate the pointer. When TZ was not set,
    // FSaved stays empty and TearDown removes the variable again: an empty TZ would not mean the
    // same as none.
    if (const char* Old = std::getenv("TZ")) FSaved = Old;
  }
  void TearDown() override {
    if (FSaved)
      setenv("TZ", FSaved->c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }
  static void Use(const char* Zone) {
    setenv("TZ", Zone, 1);
    // localtime_r need not look at TZ again by itself, so each change is followed by tzset.
    tzset();
  }
  std::optional<std::string> FSaved;
};

// One hour in ticks: 3600 seconds of 10000000 each.
constexpr TFileTime Hour = 36000000000LL;

TEST_F(TimeZoneTest, LocalFileTimeUsesTheOffsetOfThatInstant) {
  Use("UTC");
  EXPECT_EQ(FileTimeToLocalFileTime(Ft(2024, 7, 15, 12)), Ft(2024, 7, 15, 12));
  Use("Europe/Berlin");
  EXPECT_EQ(FileTimeToLocalFileTime(Ft(2024, 1, 15, 12)), Ft(2024, 1, 15, 12) + Hour);
  EXPECT_EQ(FileTimeToLocalFileTime(Ft(2024, 7, 15, 12)), Ft(2024, 7, 15, 12) + 2 * Hour);
  // The switch to summer time: 01:00 UTC on 31 March 2024.
  EXPECT_EQ(FileTimeToLocalFileTime(Ft(2024, 3, 31, 0, 59, 59)), Ft(2024, 3, 31, 1, 59, 59));
  // One second after the line above, the offset goes from one hour to two, so the local clock
  // jumps from 01:59:59 to 03:00:00.
  EXPECT_EQ(FileTimeToLocalFileTime(Ft(2024, 3, 31, 1, 0, 0)), Ft(2024, 3, 31, 3, 0, 0));
  Use("America/New_York");
  // Five hours back from 03:00 also moves the date to the day before.
  EXPECT_EQ(FileTimeToLocalFileTime(Ft(2024, 1, 15, 3)), Ft(2024, 1, 14, 22));
  // The DOS range applies to the local time: five hours into 1980 UTC is its first local second.
  std::int32_t Dos = 0;
  ASSERT_TRUE(FileTimeToDosDateTime(FileTimeToLocalFileTime(Ft(1980, 1, 1, 5)), Dos));
  EXPECT_EQ(Dos, Pack(1980, 1, 1, 0, 0, 0));
  EXPECT_FALSE(FileTimeToDosDateTime(FileTimeToLocalFileTime(Ft(1980, 1, 1, 4, 59, 59)), Dos));
}

TEST_F(TimeZoneTest, ExtremeTimesDoNotOverflow) {
  Use("Asia/Tokyo");
  // Nine more hours would overflow the type, so the result stays at the highest time.
  EXPECT_EQ(FileTimeToLocalFileTime(INT64_MAX), INT64_MAX);
  // A negative time is raised to 0 before the offset is looked up, so both calls convert the same
  // instant.
  EXPECT_EQ(FileTimeToLocalFileTime(INT64_MIN), FileTimeToLocalFileTime(0));
}

// The ends of the range (1601-01-01 and 30828-09-14 02:48:05.4775807 UTC), the instants next
// to them and past them, through every conversion: what lies past an end is that end, in the
// UTC dates and the local ones alike. Nothing may overflow (the sanitizer build stops on it).
TEST_F(TimeZoneTest, TimesAtAndPastTheEndsOfTheRange) {
  constexpr std::int64_t Epoch = 11644473600LL;
  // INT64_MAX ticks are 922337203685 whole seconds and 4775807 ticks. Less the epoch distance, the
  // last whole second is 910692730085 since 1970; HighWhole is the same second as a file time. In
  // the table, 477580700 ns add exactly the missing 4775807 ticks, and 477580800 ns go one tick
  // past.
  constexpr std::int64_t HighSecond = INT64_MAX / 10000000 - Epoch;
  constexpr TFileTime HighWhole = INT64_MAX - 4775807;
  const struct {
    const char* Name;
    std::int64_t Seconds;
    std::uint32_t Ns;
    TFileTime Time;     // what UnixToFileTime gives
    TFileTime Whole;    // its whole seconds
    const char* Utc;    // the text of its UTC date
    // In 1601 New York lies behind UTC, so its time would fall below 0 and is clamped to the
    // start. At the high end the four hours of summer time are simply taken off.
    const char* Local;  // the text of its date in New York and in Tokyo
    // For 1601 the zone database gives Tokyo its local mean time, 9:18:59 ahead of UTC, not the
    // later nine hours. At the high end the offset does not fit, so the text equals the UTC one.
    const char* Tokyo;
  } Cases[] = {
      {"far before the range", -1000000000000LL, 0, 0, 0, "1601-01-01", "1601-01-01",
       "1601-01-01 09:18:59"},
      {"a second before 1601", -Epoch - 1, 0, 0, 0, "1601-01-01", "1601-01-01",
       "1601-01-01 09:18:59"},
      {"100 ns before 1601", -Epoch - 1, 999999900, 0, 0, "1601-01-01", "1601-01-01",
       "1601-01-01 09:18:59"},
      {"1601", -Epoch, 0, 0, 0, "1601-01-01", "1601-01-01", "1601-01-01 09:18:59"},
      {"100 ns after 1601", -Epoch, 100, 1, 0, "1601-01-01", "1601-01-01",
       "1601-01-01 09:18:59"},
      {"1970", 0, 100, 116444736000000001LL, 116444736000000000LL, "1970-01-01",
       "1969-12-31 19:00:00", "1970-01-01 09:00:00"},
      {"the highest whole second", HighSecond, 0, HighWhole, HighWhole, "30828-09-14 02:48:05",
       "30828-09-13 22:48:05", "30828-09-14 02:48:05"},
      {"the highest", HighSecond, 477580700, INT64_MAX, HighWhole, "30828-09-14 02:48:05",
       "30828-09-13 22:48:05", "30828-09-14 02:48:05"},
      {"100 ns past the highest", HighSecond, 477580800, INT64_MAX, HighWhole,
       "30828-09-14 02:48:05", "30828-09-13 22:48:05", "30828-09-14 02:48:05"},
      {"after 30828", HighSecond + 1, 0, INT64_MAX, HighWhole, "30828-09-14 02:48:05",
       "30828-09-13 22:48:05", "30828-09-14 02:48:05"},
      {"far after the range", INT64_MAX, 999999999, INT64_MAX, HighWhole,
       "30828-09-14 02:48:05", "30828-09-13 22:48:05", "30828-09-14 02:48:05"},
      {"the lowest seconds", INT64_MIN, 0, 0, 0, "1601-01-01", "1601-01-01",
       "1601-01-01 09:18:59"},
  };
  const auto Text = [](TFileTime T) {
    // The fraction is cut first, so a time and its whole second give the same text.
    return DateTimeToStr(FileTimeToDateTime(FileTimeWholeSeconds(T)), CFormatSettings());
  };
  for (const auto& C : Cases) {
    const TFileTime T = UnixToFileTime(C.Seconds, C.Ns);
    EXPECT_EQ(T, C.Time) << C.Name;
    EXPECT_EQ(FileTimeWholeSeconds(T), C.Whole) << C.Name;
    // Cutting a time that is already whole must change nothing.
    EXPECT_EQ(FileTimeWholeSeconds(C.Whole), C.Whole) << C.Name;
    EXPECT_EQ(Text(T), C.Utc) << C.Name;
    const struct {
      const char* Zone;
      const char* Want;
    } Zones[] = {{"UTC", C.Utc}, {"America/New_York", C.Local}, {"Asia/Tokyo", C.Tokyo}};
    for (const auto& Z : Zones) {
      Use(Z.Zone);
      // T is clamped before the zone offset is applied, so rows beyond an end give the same local
      // time as the end itself.
      const TFileTime Local = FileTimeToLocalFileTime(T);
      EXPECT_GE(Local, 0) << C.Name << " " << Z.Zone;
      EXPECT_EQ(Text(Local), Z.Want) << C.Name << " " << Z.Zone;
      std::int32_t Dos = 7;
      EXPECT_FALSE(FileTimeToDosDateTime(Local, Dos)) << C.Name;  // none lies in 1980..2107
    }
  }
  // The local time clamps at the ends instead of wrapping around.
  Use("Asia/Tokyo");
  EXPECT_EQ(FileTimeToLocalFileTime(INT64_MAX - 1), INT64_MAX);
  Use("America/New_York");
  // One tick above the start less nearly five hours would be negative, so it becomes 0.
  EXPECT_EQ(FileTimeToLocalFileTime(1), 0);
  // Clamped twice: the input is raised to 0, then the offset takes it below again.
  EXPECT_EQ(FileTimeToLocalFileTime(INT64_MIN), 0);
}

}  // namespace
}  // namespace mirsek
