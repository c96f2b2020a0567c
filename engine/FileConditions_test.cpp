/*
 * Checks how a file's size and times become the values that search conditions compare, and how
 * several conditions combine into one verdict. Each test fills a search record by hand, so no real
 * file is touched, and adds matchers to a condition list that takes ownership of them.
 * LoadFileValues must run before Matches, because it copies the record's values into the matchers
 * and Matches then compares what was last loaded. Modified times are read as local days, created
 * and accessed times as UTC days.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/uFinder.h"
#include "platform/FileTimes.h"

namespace mirsek {
namespace {

// Packs a local time into 32 bits: years since 1980 from bit 25, month from 21, day from 16, hour
// from 11, minute from 5, and halved seconds at the bottom. Y must lie in 1980 to 2107. The shifts
// are unsigned because from 2044 on the year reaches bit 31.
std::int32_t Dos(int Y, int Mo, int D, int H, int Mi, int S) {
  return static_cast<std::int32_t>(
      (static_cast<std::uint32_t>(Y - 1980) << 25) | (static_cast<std::uint32_t>(Mo) << 21) |
      (static_cast<std::uint32_t>(D) << 16) | (static_cast<std::uint32_t>(H) << 11) |
      (static_cast<std::uint32_t>(Mi) << 5) | static_cast<std::uint32_t>(S / 2));
}

// A UTC instant as a file time.
TFileTime Utc(int Y, int Mo, int D, int H, int Mi, int S, std::uint32_t Nanos = 0) {
  // Days from 1970-01-01 by the civil calendar.
  const int Yr = Y - (Mo <= 2);
  // Years start in March here, so a leap day falls at the end of its year. The -399 makes the
  // division round down for negative years.
  const int Era = (Yr >= 0 ? Yr : Yr - 399) / 400;
  const int Yoe = Yr - Era * 400;
  // Day of the year counted from 1 March as 0. For 1 June, (153 * 3 + 2) / 5 = 92, the days of
  // March, April and May.
  const int Doy = (153 * (Mo + (Mo > 2 ? -3 : 9)) + 2) / 5 + D - 1;
  const int Doe = Yoe * 365 + Yoe / 4 - Yoe / 100 + Doy;
  // 400 years hold 146097 days, and 719468 is the count from 0000-03-01 to 1970-01-01, so that
  // 1970-01-01 itself gives 0.
  const std::int64_t Days = std::int64_t{Era} * 146097 + Doe - 719468;
  return UnixToFileTime(Days * 86400 + H * 3600 + Mi * 60 + S, Nanos);
}

// Value is in whole KB. Op is a raw byte so that tests can also pass codes that are no operator.
std::unique_ptr<TVoIntegermatcher> SizeMatcher(std::uint8_t Op, std::int64_t Value) {
  auto M = std::make_unique<TVoIntegermatcher>();
  M->Kind = ckSizeKB;
  M->Operation = Op;
  M->Value = Value;
  return M;
}

// Kind is not checked against the class, which lets a test build a date matcher with a kind that
// does not belong to it.
std::unique_ptr<TVoDateTimeMatcher> DateMatcher(std::uint8_t Kind, std::uint8_t Op,
                                                TDateTime Value) {
  auto M = std::make_unique<TVoDateTimeMatcher>();
  M->Kind = Kind;
  M->Operation = Op;
  M->Value = Value;
  return M;
}

TEST(FileConditions, NewMatchersAndListAreZero) {
  TVoIntegermatcher I;
  TVoDateTimeMatcher D;
  EXPECT_EQ(I.Operation, 0);
  EXPECT_EQ(I.Kind, 0);
  EXPECT_EQ(I.FileValue, 0);
  EXPECT_EQ(I.Value, 0);
  EXPECT_EQ(D.FileValue, 0.0);
  EXPECT_EQ(D.Value, 0.0);
  TVoFileConditions L;
  EXPECT_EQ(L.Combination, 0);
  EXPECT_EQ(L.Count(), 0);
}

// Sizes are cut down to whole KB before the comparison: 2047 bytes count as 1 KB, so they equal 1
// and are not greater than 1. Operators 4 and 255 match nothing, even where the values are equal.
TEST(FileConditions, SizeInKB) {
  struct TCase {
    std::int64_t Size;
    std::uint8_t Op;
    std::int64_t Value;
    bool Expected;
  };
  // Beyond 32 bits in bytes; in KB it is 5 << 20 = 5242880, and the extra 1023 bytes in the last
  // such case do not change that.
  const std::int64_t FiveGiB = std::int64_t{5} << 30;
  const std::vector<TCase> Cases = {
      {0, coEquals, 0, true},
      {1023, coEquals, 0, true},
      {1024, coEquals, 0, false},
      {1024, coEquals, 1, true},
      {2047, coEquals, 1, true},
      {2047, coGreater, 1, false},
      {2048, coGreater, 1, true},
      {1023, coSmaller, 1, true},
      {1024, coSmaller, 1, false},
      {5000, coNotEquals, 4, false},
      {5000, coNotEquals, 5, true},
      {FiveGiB, coEquals, 5 << 20, true},
      {FiveGiB + 1023, coGreater, (5 << 20) - 1, true},
      {1024, 4, 1, false},
      {1024, 255, 1, false},
  };
  for (const TCase& C : Cases) {
    TVoFileConditions L;
    L.Add(SizeMatcher(C.Op, C.Value));
    TSearchRec Rec;
    Rec.Size = C.Size;
    EXPECT_EQ(L.LoadFileValues(Rec), 1);
    EXPECT_EQ(static_cast<TVoIntegermatcher*>(L.Items(0))->FileValue, C.Size / 1024);
    EXPECT_EQ(L.Matches(), C.Expected)
        << "size " << C.Size << " op " << int(C.Op) << " value " << C.Value;
  }
}

TEST(FileConditions, DateOperatorsAndUnknownOperator) {
  const TDateTime Day = EncodeDate(2024, 3, 15);
  struct TCase {
    std::uint8_t Op;
    TDateTime Value;
    bool Expected;
  };
  const std::vector<TCase> Cases = {
      {coEquals, Day, true},
      {coNotEquals, Day, false},
      {coGreater, Day - 1, true},
      {coGreater, Day, false},
      {coSmaller, Day + 1, true},
      {coSmaller, Day, false},
      // A value with a time of day never equals a day; it is greater than its own day.
      {coEquals, Day + 0.5, false},
      {coGreater, Day - 0.5, true},
      {coSmaller, Day + 0.5, true},
      {coGreater, Day + 0.5, false},
      {4, Day, false},
      {255, Day, false},
  };
  TSearchRec Rec;
  // Noon, so that a time of day left in the loaded value would break the equality with Day.
  Rec.Time = Dos(2024, 3, 15, 12, 0, 0);
  for (const TCase& C : Cases) {
    TVoFileConditions L;
    L.Add(DateMatcher(ckModified, C.Op, C.Value));
    L.LoadFileValues(Rec);
    EXPECT_EQ(L.Matches(), C.Expected) << "op " << int(C.Op) << " value " << C.Value;
  }
}

TEST(FileConditions, ModifiedIsTheLocalDayOfTheDosTime) {
  const TDateTime Day = EncodeDate(2024, 3, 15);
  TVoFileConditions L;
  L.Add(DateMatcher(ckModified, coEquals, Day));
  TSearchRec Rec;
  // The last moment of the day that the two-second packing can hold; it must still count as the
  // 15th.
  Rec.Time = Dos(2024, 3, 15, 23, 59, 58);
  L.LoadFileValues(Rec);
  EXPECT_EQ(static_cast<TVoDateTimeMatcher*>(L.Items(0))->FileValue, Day);
  EXPECT_TRUE(L.Matches());
  Rec.Time = Dos(2024, 3, 16, 0, 0, 0);
  // The same list is loaded again: new values replace the old ones, as the walk needs when it
  // tests file after file.
  L.LoadFileValues(Rec);
  EXPECT_FALSE(L.Matches());
  // The list's value keeps the packing's two-second steps.
  int H = 0, Mi = 0, S = 0, Ms = 0;
  Rec.Time = Dos(2024, 3, 15, 10, 20, 31);
  DecodeTime(ModifiedDateTime(Rec), H, Mi, S, Ms);
  // 31 seconds are packed as 15 and read back as 30, hence 102030.
  EXPECT_EQ(H * 10000 + Mi * 100 + S, 102030);
  EXPECT_EQ(Ms, 0);
}

TEST(FileConditions, ModifiedOutsideTheDosRangeUsesTheRealLocalTime) {
  TSearchRec Rec;
  Rec.Time = 0;  // no DOS packing for 1975
  Rec.FindData.ftLastWriteTime = Utc(1975, 6, 1, 11, 0, 0, 999'000'000);
  // The expected value goes through the same local conversion, so the test holds in any time zone.
  const TDateTime Local = FileTimeToDateTime(FileTimeToLocalFileTime(Rec.FindData.ftLastWriteTime));
  const TDateTime Shown = ModifiedDateTime(Rec);
  // Cut to whole seconds: less than a second before the exact value.
  EXPECT_LE(Shown, Local);
  EXPECT_GT(Shown, Local - 1.0 / 86400);
  // A whole day of tolerance, since the local offset from UTC is not known here.
  EXPECT_NEAR(Shown, EncodeDate(1975, 6, 1) + 11.0 / 24, 1.0);
  TVoFileConditions L;
  L.Add(DateMatcher(ckModified, coEquals, std::trunc(Local)));
  L.LoadFileValues(Rec);
  EXPECT_EQ(static_cast<TVoDateTimeMatcher*>(L.Items(0))->FileValue, std::trunc(Local));
  EXPECT_TRUE(L.Matches());
}

TEST(FileConditions, CreatedAndAccessedAreUtcDays) {
  struct TCase {
    const char* Name;
    TFileTime Time;
    TDateTime Day;
    int Hms;  // the time of day the list shows, hhmmss
  };
  // Times within the DOS range lose odd seconds, so 23:59:59 shows as 235958; those outside it
  // keep them and show 235959. The rows before 1899-12-30 have negative day numbers and must still
  // give their own day and time.
  const std::vector<TCase> Cases = {
      {"in the DOS range, near midnight", Utc(2024, 3, 15, 23, 59, 59), EncodeDate(2024, 3, 15),
       235958},
      {"in the DOS range, midnight", Utc(2024, 3, 16, 0, 0, 0), EncodeDate(2024, 3, 16), 0},
      {"before 1980", Utc(1975, 6, 1, 12, 34, 56, 789'000'000), EncodeDate(1975, 6, 1), 123456},
      {"after 2107, midnight", Utc(2150, 1, 1, 0, 0, 0), EncodeDate(2150, 1, 1), 0},
      {"after 2107, last second", Utc(2150, 1, 1, 23, 59, 59, 999'999'900), EncodeDate(2150, 1, 1),
       235959},
      {"before 1899-12-30", Utc(1850, 6, 1, 6, 0, 0), EncodeDate(1850, 6, 1), 60000},
      {"1899-12-29 late", Utc(1899, 12, 29, 23, 59, 59), EncodeDate(1899, 12, 29), 235959},
  };
  for (const TCase& C : Cases) {
    for (std::uint8_t Kind : {ckCreated, ckAccessed}) {
      TSearchRec Rec;
      // Only the time under test is set, so a matcher that read the other field would get the
      // wrong day.
      Rec.FindData.ftCreationTime = Kind == ckCreated ? C.Time : 0;
      Rec.FindData.ftLastAccessTime = Kind == ckAccessed ? C.Time : 0;
      TVoFileConditions L;
      L.Add(DateMatcher(Kind, coEquals, C.Day));
      ASSERT_EQ(L.LoadFileValues(Rec), 1);
      EXPECT_EQ(static_cast<TVoDateTimeMatcher*>(L.Items(0))->FileValue, C.Day)
          << C.Name << " kind " << int(Kind);
      EXPECT_TRUE(L.Matches()) << C.Name;
      const TDateTime Shown = Kind == ckCreated ? CreatedDateTime(Rec) : AccessedDateTime(Rec);
      int H = 0, Mi = 0, S = 0, Ms = 0;
      DecodeTime(Shown, H, Mi, S, Ms);
      EXPECT_EQ(H * 10000 + Mi * 100 + S, C.Hms) << C.Name;
      EXPECT_EQ(Ms, 0) << C.Name;
    }
  }
}

// Each time has its own year, so a mix-up of fields shows in the loaded value. The matchers' own
// values stay 0 because Matches is never called here.
TEST(FileConditions, EachKindReadsItsOwnTime) {
  TSearchRec Rec;
  Rec.Size = 4096;
  Rec.Time = Dos(2020, 1, 1, 12, 0, 0);
  Rec.FindData.ftCreationTime = Utc(2021, 2, 2, 12, 0, 0);
  Rec.FindData.ftLastAccessTime = Utc(2022, 3, 3, 12, 0, 0);
  TVoFileConditions L;
  L.Add(DateMatcher(ckModified, coEquals, 0));
  L.Add(DateMatcher(ckCreated, coEquals, 0));
  L.Add(DateMatcher(ckAccessed, coEquals, 0));
  L.Add(SizeMatcher(coEquals, 0));
  // A matcher whose kind its class does not know is counted but keeps its value.
  auto Odd = SizeMatcher(coEquals, 0);
  Odd->Kind = ckModified;
  // 77 and the 5.5 below cannot come from this record, so finding them after the load proves that
  // they were left alone.
  Odd->FileValue = 77;
  L.Add(std::move(Odd));
  auto OddDate = DateMatcher(ckSizeKB, coEquals, 0);
  OddDate->FileValue = 5.5;
  L.Add(std::move(OddDate));
  // A plain matcher is neither loaded nor counted.
  L.Add(std::make_unique<TVoMatcher>());
  EXPECT_EQ(L.Count(), 7);
  // Six of seven: the two odd matchers count, the plain one does not.
  EXPECT_EQ(L.LoadFileValues(Rec), 6);
  EXPECT_EQ(static_cast<TVoDateTimeMatcher*>(L.Items(0))->FileValue, EncodeDate(2020, 1, 1));
  EXPECT_EQ(static_cast<TVoDateTimeMatcher*>(L.Items(1))->FileValue, EncodeDate(2021, 2, 2));
  EXPECT_EQ(static_cast<TVoDateTimeMatcher*>(L.Items(2))->FileValue, EncodeDate(2022, 3, 3));
  EXPECT_EQ(static_cast<TVoIntegermatcher*>(L.Items(3))->FileValue, 4);
  EXPECT_EQ(static_cast<TVoIntegermatcher*>(L.Items(4))->FileValue, 77);
  EXPECT_EQ(static_cast<TVoDateTimeMatcher*>(L.Items(5))->FileValue, 5.5);
  L.Clear();
  EXPECT_EQ(L.Count(), 0);
}

TEST(FileConditions, Combinations) {
  // Size 1 KB: the first holds, the second does not.
  TSearchRec Rec;
  Rec.Size = 1024;
  struct TCase {
    const char* Name;
    std::vector<bool> Holds;  // one size matcher each, in order
    bool WithPlain;
    bool Any, All;
  };
  // With nothing to compare, MatchesAny is false and MatchesAll is true; a plain matcher changes
  // neither. A new list has Combination 0, so while empty it matches no file.
  const std::vector<TCase> Cases = {
      {"empty", {}, false, false, true},
      {"only a plain matcher", {}, true, false, true},
      {"one holds", {true}, false, true, true},
      {"one fails", {false}, false, false, false},
      {"fail then hold", {false, true}, false, true, false},
      {"hold then fail", {true, false}, false, true, false},
      {"both hold, plain between", {true, true}, true, true, true},
  };
  for (const TCase& C : Cases) {
    TVoFileConditions L;
    for (std::size_t I = 0; I < C.Holds.size(); ++I) {
      // The file is 1 KB, so a value of 1 holds and 2 fails.
      L.Add(SizeMatcher(coEquals, C.Holds[I] ? 1 : 2));
      if (C.WithPlain && I == 0) L.Add(std::make_unique<TVoMatcher>());
    }
    if (C.WithPlain && C.Holds.empty()) L.Add(std::make_unique<TVoMatcher>());
    L.LoadFileValues(Rec);
    EXPECT_EQ(L.MatchesAny(), C.Any) << C.Name;
    EXPECT_EQ(L.MatchesAll(), C.All) << C.Name;
    L.Combination = 0;
    EXPECT_EQ(L.Matches(), C.Any) << C.Name;
    L.Combination = 1;
    EXPECT_EQ(L.Matches(), C.All) << C.Name;
    // Any Combination other than 0 and 1 lets every file through, even when its only condition
    // fails.
    for (std::uint8_t Other : {2, 7, 255}) {
      L.Combination = Other;
      EXPECT_TRUE(L.Matches()) << C.Name;
    }
  }
}

// A file whose times lie beyond what a file time holds (tmpfs keeps them): the times clamp to
// the ends of the range and every date drawn from them stays on its side of the present.
TEST(FileConditions, TimesBeyondTheRange) {
  const struct {
    const char* Name;
    std::int64_t Seconds;
    bool Past;
  } Cases[] = {
      {"10^12 s before 1970", -1000000000000LL, true},
      {"the lowest seconds", INT64_MIN, true},
      {"10^12 s after 1970", 1000000000000LL, false},
      {"the highest seconds", INT64_MAX, false},
  };
  const TDateTime Y2000 = EncodeDate(2000, 1, 1);
  for (const auto& C : Cases) {
    TSearchRec Rec;
    // Zero means no DOS time, so the modified date has to come from ftLastWriteTime.
    Rec.Time = 0;
    // The largest nanosecond part is added on purpose: at the highest seconds it must not carry
    // the result past the end of the range.
    Rec.FindData.ftLastWriteTime = UnixToFileTime(C.Seconds, 999999999);
    Rec.FindData.ftCreationTime = Rec.FindData.ftLastWriteTime;
    Rec.FindData.ftLastAccessTime = Rec.FindData.ftLastWriteTime;
    for (std::uint8_t Kind : {ckModified, ckCreated, ckAccessed}) {
      // Two opposite conditions on the same record: exactly one must hold, so a value that
      // compares as neither side would fail too.
      TVoFileConditions After, Before;
      After.Add(DateMatcher(Kind, coGreater, Y2000));
      Before.Add(DateMatcher(Kind, coSmaller, Y2000));
      After.LoadFileValues(Rec);
      Before.LoadFileValues(Rec);
      EXPECT_EQ(After.Matches(), !C.Past) << C.Name << " kind " << int(Kind);
      EXPECT_EQ(Before.Matches(), C.Past) << C.Name << " kind " << int(Kind);
    }
    // The date-times for the list take their own path from the record, so they are checked apart
    // from the matchers.
    const TDateTime Shown = ModifiedDateTime(Rec);
    EXPECT_EQ(Shown < Y2000, C.Past) << C.Name;
    EXPECT_EQ(CreatedDateTime(Rec) < Y2000, C.Past) << C.Name;
    EXPECT_EQ(AccessedDateTime(Rec) < Y2000, C.Past) << C.Name;
  }
}

}  // namespace
}  // namespace mirsek
