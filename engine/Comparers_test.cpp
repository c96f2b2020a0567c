#include "engine/Comparers.h"

#include <gtest/gtest.h>

namespace mirsek {
namespace {

TEST(Comparers, Strings) {
  struct TCase {
    std::string A, B;
    int Ascending;  // the exact result of A against B
  };
  const std::vector<TCase> Cases = {
      {"", "", 0},
      {"abc", "abc", 0},
      {"Zeta.txt", "alpha.txt", 'Z' - 'a'},
      {"a", "b", -1},
      {"ab", "abc", -1},
      {"abcde", "ab", 3},
      {"", "x", -1},
      {"\xE9", "z", 0xE9 - 'z'},  // bytes are unsigned
      {"a.TXT", "a.txt", 'T' - 't'},
      {std::string("a\0b", 3), std::string("a\0c", 3), 'b' - 'c'},
  };
  for (const TCase& C : Cases) {
    EXPECT_EQ(CompareStrValues(C.A, C.B, true), C.Ascending) << C.A << " / " << C.B;
    EXPECT_EQ(CompareStrValues(C.A, C.B, false), -C.Ascending) << C.A << " / " << C.B;
  }
}

TEST(Comparers, Integers) {
  struct TCase {
    std::string A, B;
    int Ascending;
  };
  const std::vector<TCase> Cases = {
      {"1", "2", -1},
      {"10", "9", 1},
      {"5", "5", 0},
      {"-3", "2", -1},
      {" 7", "7", 0},
      {"$10", "16", 0},
      {"0x1F", "31", 0},
      {"abc", "0", 0},
      {"", "0", 0},
      {"12abc", "1", -1},
      {"2147483647", "-2147483648", 1},
      {"2147483648", "0", 1},           // sizes of 2 GiB and more are numbers too
      {"5368709120", "2147483647", 1},  // a 5 GiB file after a 2 GiB one
      {"9223372036854775808", "0", 0},  // out of the 64-bit range reads as 0
      {"1,024", "5", -1},               // a grouped number is no integer
  };
  for (const TCase& C : Cases) {
    EXPECT_EQ(CompareIntValues(C.A, C.B, true), C.Ascending) << C.A << " / " << C.B;
    EXPECT_EQ(CompareIntValues(C.A, C.B, false), -C.Ascending) << C.A << " / " << C.B;
  }
}

TEST(Comparers, DateTimes) {
  TFormatSettings Iso;
  Iso.ShortDateFormat = "yyyy-mm-dd";
  Iso.DateSeparator = '-';
  Iso.LongTimeFormat = "hh:nn:ss";
  Iso.TimeSeparator = ':';
  TFormatSettings German = Iso;
  German.ShortDateFormat = "dd.mm.yyyy";
  German.DateSeparator = '.';
  struct TCase {
    const TFormatSettings* Fs;
    std::string A, B;
    int Ascending;
  };
  const std::vector<TCase> Cases = {
      {&Iso, "2024-03-15", "2024-03-16", -1},
      {&Iso, "2024-03-15 10:00:00", "2024-03-15", 1},
      {&Iso, "2024-03-15 10:00:00", "2024-03-15 10:00:01", -1},
      {&Iso, "2024-03-15 10:00:00", "2024-03-15 10:00:00", 0},
      {&Iso, "2023-12-31 23:59:59", "2024-01-01", -1},
      {&Iso, "2024-03-15 10:00:00.000", "2024-03-15 10:00:00", 0},
      {&Iso, "2024-03-15 10:00:00.000", "2024-03-15 10:00:00.002", -1},
      // Unreadable texts are day zero.
      {&Iso, "garbage", "1899-12-30", 0},
      {&Iso, "", "1899-12-29", 1},
      // A time alone is that time on day zero.
      {&Iso, "10:00:00", "1899-12-30 10:00:00", 0},
      // Read in the given format: the day comes first here, so 03.04 is 3 April.
      {&German, "03.04.2024", "02.05.2024", -1},
      {&German, "2024-04-03", "01.01.1900", -1},
  };
  for (const TCase& C : Cases) {
    EXPECT_EQ(CompareDateTimeValues(C.A, C.B, true, *C.Fs), C.Ascending) << C.A << " / " << C.B;
    EXPECT_EQ(CompareDateTimeValues(C.A, C.B, false, *C.Fs), -C.Ascending) << C.A << " / " << C.B;
  }
}

}  // namespace
}  // namespace mirsek
