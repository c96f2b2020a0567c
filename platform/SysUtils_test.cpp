#include "platform/SysUtils.h"

#include <gtest/gtest.h>

#include <array>
#include <clocale>
#include <cstdio>
#include <string>

#include "platform/LangInfo.h"

namespace mirsek {
namespace {

// Each call gives a fresh object, so a test may alter its copy, as Slashes does below, without
// touching other tests.
TFormatSettings Iso() { return CFormatSettings(); }

// The capital M must work like a small one. A single "M", "d" or "h" writes no leading zero, and
// AMPM switches to the 12-hour clock, so 13:07:09 on 5 March 2024 becomes "3/5/2024 1:07:09 PM".
// Members not set here keep their defaults.
TFormatSettings Us() {
  TFormatSettings Fs;
  Fs.ShortDateFormat = "M/d/yyyy";
  Fs.LongTimeFormat = "h:nn:ss AMPM";
  Fs.DateSeparator = '/';
  return Fs;
}

// Here the dot separates date parts and the comma marks decimals. The doubled picture letters keep
// leading zeros: 5 March 2024 is "05.03.2024".
TFormatSettings German() {
  TFormatSettings Fs;
  Fs.ShortDateFormat = "dd.mm.yyyy";
  Fs.LongTimeFormat = "hh:nn:ss";
  Fs.DateSeparator = '.';
  Fs.DecimalSeparator = ',';
  Fs.TimeAMString = "";
  Fs.TimePMString = "";
  return Fs;
}

// The time is subtracted on days before day zero because the fraction counts forward whatever the
// sign: 29 December 1899 06:00 is -1 - 0.25 = -1.25, while adding would give -0.75, a time on day
// zero. Parts that do not exist are reported as a test failure, but the function still returns a
// value.
TDateTime Dt(int Y, int Mo, int D, int H = 0, int Mi = 0, int S = 0, int Ms = 0) {
  TDateTime Date = 0, Time = 0;
  EXPECT_TRUE(TryEncodeDate(Y, Mo, D, Date));
  EXPECT_TRUE(TryEncodeTime(H, Mi, S, Ms, Time));
  return Date >= 0 ? Date + Time : Date - Time;
}

// Day zero is 30 December 1899, so 31 December is 1 and 1 January 1900 is 2. The rows also take
// both ends of the range, years 1 and 9999, and 29 February in 1600 and 2000, which are leap years
// because 400 divides them.
TEST(DateTime, EncodeKnownDays) {
  struct {
    int Y, M, D;
    double Expected;
  } const Cases[] = {
      {1899, 12, 30, 0},   {1900, 1, 1, 2},         {1899, 12, 29, -1},
      {1970, 1, 1, 25569}, {2000, 2, 29, 36585},    {2024, 3, 5, 45356},
      {1, 1, 1, -693593},  {9999, 12, 31, 2958465}, {1600, 2, 29, -109512},
  };
  for (const auto& C : Cases) {
    // The start value matches no row, so an encoder that reports success without writing its
    // result still fails.
    TDateTime V = -1e9;
    EXPECT_TRUE(TryEncodeDate(C.Y, C.M, C.D, V)) << C.Y << "-" << C.M << "-" << C.D;
    EXPECT_EQ(V, C.Expected) << C.Y << "-" << C.M << "-" << C.D;
  }
}

// Each row is wrong in one part only. 1900 is divisible by 100 but not by 400 and so has no 29
// February; years 0 and 10000 lie just outside the accepted range.
TEST(DateTime, EncodeRejectsDaysThatDoNotExist) {
  struct {
    int Y, M, D;
  } const Cases[] = {{2001, 2, 29}, {1900, 2, 29}, {0, 1, 1},     {10000, 1, 1},
                     {2020, 13, 1}, {2020, 0, 1},  {2020, 4, 31}, {2020, 1, 0}};
  for (const auto& C : Cases) {
    TDateTime V = 0;
    EXPECT_FALSE(TryEncodeDate(C.Y, C.M, C.D, V)) << C.Y << "-" << C.M << "-" << C.D;
  }
  EXPECT_THROW(EncodeDate(2001, 2, 29), Exception);
  TDateTime T = 0;
  // Each call puts one part exactly one above its largest value. A second of 60 is refused too, so
  // leap seconds have no encoding.
  EXPECT_FALSE(TryEncodeTime(24, 0, 0, 0, T));
  EXPECT_FALSE(TryEncodeTime(0, 60, 0, 0, T));
  EXPECT_FALSE(TryEncodeTime(0, 0, 60, 0, T));
  EXPECT_FALSE(TryEncodeTime(0, 0, 0, 1000, T));
}

// The step of 7 years shares no factor with 400, so the loop meets every position in the 400-year
// leap cycle. Days 1 and 28 exist in every month, which keeps EncodeDate from throwing. ASSERT
// stops at the first mismatch instead of reporting thousands of dates.
TEST(DateTime, DecodeIsTheInverseOfEncodeOverTheWholeRange) {
  for (int Y = 1; Y <= 9999; Y += 7) {
    for (int M = 1; M <= 12; M += 5) {
      for (int D : {1, 28}) {
        const TDateTime V = EncodeDate(Y, M, D);
        int Y2 = 0, M2 = 0, D2 = 0;
        DecodeDate(V, Y2, M2, D2);
        ASSERT_EQ(Y2, Y);
        ASSERT_EQ(M2, M);
        ASSERT_EQ(D2, D);
      }
    }
  }
}

// For -1.25 the whole part -1 gives 29 December and the fraction 0.25 gives 06:00. For -0.5 the
// whole part is zero, so the sign has no effect: it is noon on 30 December, the same moment as
// +0.5.
TEST(DateTime, NegativeValuesCountTheDayBackAndTheTimeForward) {
  int Y, M, D, H, Mi, S, Ms;
  DecodeDate(-1.25, Y, M, D);
  DecodeTime(-1.25, H, Mi, S, Ms);
  EXPECT_EQ((std::array<int, 5>{Y, M, D, H, Mi}), (std::array<int, 5>{1899, 12, 29, 6, 0}));
  EXPECT_EQ(Dt(1899, 12, 29, 6, 0), -1.25);
  DecodeDate(-0.5, Y, M, D);
  DecodeTime(-0.5, H, Mi, S, Ms);
  EXPECT_EQ((std::array<int, 4>{Y, M, D, H}), (std::array<int, 4>{1899, 12, 30, 12}));
}

TEST(DateTime, DateTimeToStrWritesTheFormats) {
  struct {
    TFormatSettings Fs;
    TDateTime Value;
    const char* Expected;
  } const Cases[] = {
      {Iso(), Dt(2024, 3, 5), "2024-03-05"},
      {Iso(), Dt(2024, 3, 5, 13, 7, 9), "2024-03-05 13:07:09"},
      {Iso(), Dt(2024, 3, 5, 0, 0, 1), "2024-03-05 00:00:01"},
      {Iso(), Dt(5, 1, 2), "0005-01-02"},
      {Iso(), 0.99999999, "1899-12-30 23:59:59"},  // rounded to the millisecond, not 24:00
      {Iso(), 0.999999999, "1899-12-31"},
      {Iso(), -1.25, "1899-12-29 06:00:00"},
      {Us(), Dt(2024, 3, 5, 13, 7, 9), "3/5/2024 1:07:09 PM"},
      {Us(), Dt(2024, 12, 25, 0, 30), "12/25/2024 12:30:00 AM"},
      {Us(), Dt(2024, 12, 25, 12, 0), "12/25/2024 12:00:00 PM"},
      {Us(), Dt(2024, 12, 25), "12/25/2024"},
      {German(), Dt(2024, 3, 5, 13, 7, 9), "05.03.2024 13:07:09"},
      {German(), Dt(2024, 3, 5, 0, 0), "05.03.2024"},
  };
  for (const auto& C : Cases) EXPECT_EQ(DateTimeToStr(C.Value, C.Fs), C.Expected);
  EXPECT_EQ(DateToStr(Dt(2024, 3, 5, 13, 7, 9), Us()), "3/5/2024");

  TFormatSettings Slashes = Iso();  // "/" and ":" in a picture are the separators
  Slashes.ShortDateFormat = "dd/mm/yy";
  Slashes.LongTimeFormat = "hh:nn";
  Slashes.DateSeparator = '-';
  Slashes.TimeSeparator = '.';
  // "mm" is the month and "nn" the minute, so the two never compete. The time picture has no
  // seconds, so none are written.
  EXPECT_EQ(DateTimeToStr(Dt(2024, 3, 5, 13, 7), Slashes), "05-03-24 13.07");
}

// The texts of the last day and time are kept for the next value: one of the same day, a
// picture that shows the other kind's parts, and a change of the settings all write anew.
TEST(DateTime, DateTimeToStrOfValuesInARowIsTheTextOfEach) {
  const TFormatSettings I = Iso(), U = Us();
  TFormatSettings Mixed = Iso();
  Mixed.ShortDateFormat = "yyyy-mm-dd hh";  // the date's picture shows the hour
  Mixed.LongTimeFormat = "nn 'd' dd";       // the time's shows the day
  TFormatSettings Noon = Us();
  Noon.TimePMString = "pm";
  TFormatSettings Dots = Iso();
  Dots.DateSeparator = '.';
  Dots.TimeSeparator = '.';
  Dots.ShortDateFormat = "yyyy/mm/dd";
  struct {
    const TFormatSettings* Fs;
    TDateTime Value;
    const char* Expected;
  } const Steps[] = {
      {&I, Dt(2024, 3, 5, 13, 7, 9), "2024-03-05 13:07:09"},
      {&I, Dt(2024, 3, 5, 13, 7, 10), "2024-03-05 13:07:10"},
      {&I, Dt(2024, 3, 6, 13, 7, 10), "2024-03-06 13:07:10"},
      {&I, Dt(2024, 3, 6, 13, 7, 10) + 0.0000001, "2024-03-06 13:07:10"},  // 8.6 ms
      {&Mixed, Dt(2024, 3, 6, 13, 7, 10), "2024-03-06 13 07 d 06"},
      {&Mixed, Dt(2024, 3, 6, 14, 7, 10), "2024-03-06 14 07 d 06"},
      {&Mixed, Dt(2024, 3, 7, 14, 7, 10), "2024-03-07 14 07 d 07"},
      {&U, Dt(2024, 3, 7, 14, 7, 10), "3/7/2024 2:07:10 PM"},
      {&Noon, Dt(2024, 3, 7, 14, 7, 10), "3/7/2024 2:07:10 pm"},
      {&Dots, Dt(2024, 3, 7, 14, 7, 10), "2024.03.07 14.07.10"},
      {&I, Dt(2024, 3, 7, 14, 7, 10), "2024-03-07 14:07:10"},
      {&I, Dt(2024, 3, 7), "2024-03-07"},
  };
  for (const auto& S : Steps) EXPECT_EQ(DateTimeToStr(S.Value, *S.Fs), S.Expected);
  // The columns of rows: values taking turns, more of them than are kept.
  for (int Round = 0; Round < 3; ++Round) {
    for (int K = 0; K < 6; ++K) {
      const std::string Want = "2024-03-0" + std::to_string(1 + K % 3) + " 10:0" +
                               std::to_string(K) + ":0" + std::to_string(K % 2);
      EXPECT_EQ(DateTimeToStr(Dt(2024, 3, 1 + K % 3, 10, K, K % 2), I), Want) << Round << K;
    }
  }
}

// Expected counts only when Ok is true; the zero in refused rows is a filler.
struct TParseCase {
  const char* Text;
  bool Ok;
  TDateTime Expected;
};

// The tolerance of 1e-9 day is about 0.09 ms: wide enough for rounding when a time fraction is
// added to a large day number, yet narrow enough to notice a single wrong millisecond. Nothing is
// checked about the output value after a refusal.
void CheckDateTimes(const TFormatSettings& Fs, std::initializer_list<TParseCase> Cases) {
  for (const auto& C : Cases) {
    TDateTime V = -12345;
    EXPECT_EQ(TryStrToDateTime(C.Text, V, Fs), C.Ok) << '"' << C.Text << '"';
    if (C.Ok) {
      EXPECT_NEAR(V, C.Expected, 1e-9) << '"' << C.Text << '"';
    }
  }
}

// The order of parts comes from the short date format, so "05-03-24" is year 5, month 3, day 24,
// and the short year becomes 2005. Leading zeros are optional and extra blanks are accepted around
// and between date and time. A lone "13" has no separator to make it a date or a time, and
// "2024-03" is refused, not completed with a day.
TEST(DateTime, TryStrToDateTimeIso) {
  CheckDateTimes(Iso(), {
                            {"2024-03-05", true, Dt(2024, 3, 5)},
                            {"2024-03-05 13:07:09", true, Dt(2024, 3, 5, 13, 7, 9)},
                            {"  2024-3-5   1:07  ", true, Dt(2024, 3, 5, 1, 7)},
                            {"2024-03-05 13:07:09.250", true, Dt(2024, 3, 5, 13, 7, 9, 250)},
                            {"1899-12-29 06:00", true, -1.25},
                            {"13:07", true, Dt(1899, 12, 30, 13, 7)},
                            {"13:07:09", true, Dt(1899, 12, 30, 13, 7, 9)},
                            {"05-03-24", true, Dt(2005, 3, 24)},
                            {"2024-02-30", false, 0},
                            {"2024-03", false, 0},
                            {"2024/03/05", false, 0},
                            {"2024-03-05x", false, 0},
                            {"2024-03-05 25:00", false, 0},
                            {"2024-03-05 13:60", false, 0},
                            {"2024-03-0513:07", false, 0},
                            {"13", false, 0},
                            {"", false, 0},
                            {"   ", false, 0},
                            {"abc", false, 0},
                        });
}

// With a mark the hour must fit the 12-hour clock: 12 AM is hour 0, 12 PM is hour 12, and "13:00
// PM" is refused. Without a mark the hour is read on the 24-hour clock, even though the format has
// AMPM. "13/5/2024" fails because month and day are not swapped to rescue a date. Short years can
// land in either century: 05 is 2005, 95 is 1995.
TEST(DateTime, TryStrToDateTimeUs) {
  CheckDateTimes(Us(), {
                           {"3/5/2024", true, Dt(2024, 3, 5)},
                           {"03/05/2024 1:07:09 PM", true, Dt(2024, 3, 5, 13, 7, 9)},
                           {"3/5/2024 1:07:09 pm", true, Dt(2024, 3, 5, 13, 7, 9)},
                           {"3/5/2024 12:00:00 AM", true, Dt(2024, 3, 5)},
                           {"3/5/2024 12:30 PM", true, Dt(2024, 3, 5, 12, 30)},
                           {"3/5/2024 01:07:09", true, Dt(2024, 3, 5, 1, 7, 9)},
                           {"3/5/2024 13:07:09", true, Dt(2024, 3, 5, 13, 7, 9)},
                           {"3/5/2024 13:00 PM", false, 0},
                           {"3/5/2024 1:00 XM", false, 0},
                           {"1:07 PM", true, Dt(1899, 12, 30, 13, 7)},
                           {"13/5/2024", false, 0},
                           {"2/29/2023", false, 0},
                           {"3/5/05", true, Dt(2005, 3, 5)},
                           {"3/5/95", true, Dt(1995, 3, 5)},
                           {"3-5-2024", false, 0},
                       });
}

TEST(DateTime, TryStrToDateTimeGerman) {
  CheckDateTimes(German(), {
                               {"5.3.2024", true, Dt(2024, 3, 5)},
                               {"05.03.2024 13:07:09", true, Dt(2024, 3, 5, 13, 7, 9)},
                               {"31.12.1899", true, 1},
                               {"31.04.2024", false, 0},
                               {"2024-03-05", false, 0},
                               {"3/5/2024", false, 0},
                           });
}

// Whole days are exact in a double, so the results are compared for equality. A valid date
// followed by a time, or by one more separator, is refused as a whole.
TEST(DateTime, TryStrToDateTakesOnlyACompleteDate) {
  const struct {
    TFormatSettings Fs;
    const char* Text;
    bool Ok;
    TDateTime Expected;
  } Cases[] = {
      {Iso(), "2024-03-05", true, Dt(2024, 3, 5)},
      {Iso(), " 2024-03-05 ", true, Dt(2024, 3, 5)},
      {Iso(), "2024-03-05 13:07", false, 0},
      {Iso(), "13:07", false, 0},
      {Iso(), "2024-03", false, 0},
      {Iso(), "2024-03-05-", false, 0},
      {Iso(), "", false, 0},
      {Us(), "12/31/2024", true, Dt(2024, 12, 31)},
      {Us(), "31/12/2024", false, 0},
      {German(), "31.12.2024", true, Dt(2024, 12, 31)},
      {German(), "31.12.2024 10:00", false, 0},
  };
  for (const auto& C : Cases) {
    TDateTime V = -12345;
    EXPECT_EQ(TryStrToDate(C.Text, V, C.Fs), C.Ok) << '"' << C.Text << '"';
    if (C.Ok) {
      EXPECT_EQ(V, C.Expected) << '"' << C.Text << '"';
    }
  }
}

// Whatever DateTimeToStr writes, TryStrToDateTime reads back (the result list sorts by it).
TEST(DateTime, WrittenTextsReadBack) {
  // These three stress the parser with date pictures that are more than numbers and one-byte
  // separators: a dot plus a blank with a further dot at the end, multi-byte text after each
  // number, and an AM/PM mark standing before the hour.
  TLangInfo Hungarian{"%Y. %m. %d.", "%H:%M:%S", "", ",", "", ""};
  TLangInfo Japanese{"%Y\xE5\xB9\xB4%m\xE6\x9C\x88%d\xE6\x97\xA5",
                     "%H\xE6\x99\x82%M\xE5\x88\x86%S\xE7\xA7\x92",
                     "",
                     ".",
                     "",
                     ""};
  TLangInfo Korean{
      "%Y. %m. %d", "%p %I:%M:%S", "", ".", "\xEC\x98\xA4\xEC\xA0\x84", "\xEC\x98\xA4\xED\x9B\x84"};
  const TFormatSettings All[] = {Iso(),
                                 Us(),
                                 German(),
                                 TranslateLangInfo(Hungarian),
                                 TranslateLangInfo(Japanese),
                                 TranslateLangInfo(Korean)};
  // The pictures write no milliseconds, so only times in whole seconds can come back within the
  // tolerance. The years 1850 and 2107 rely on four-digit years in all the formats above; the 1850
  // value also covers a time on a negative day.
  const TDateTime Values[] = {Dt(2024, 3, 5),          Dt(2024, 3, 5, 13, 7, 9),
                              Dt(1980, 1, 1, 0, 0, 2), Dt(2107, 12, 31, 23, 59, 58),
                              Dt(2000, 2, 29, 12, 0),  Dt(1850, 6, 1, 0, 30)};
  for (const auto& Fs : All) {
    for (TDateTime V : Values) {
      const std::string Text = DateTimeToStr(V, Fs);
      TDateTime Back = -1;
      ASSERT_TRUE(TryStrToDateTime(Text, Back, Fs)) << Text << " with " << Fs.ShortDateFormat;
      EXPECT_NEAR(Back, V, 1e-9) << Text;
      const std::string DateText = DateToStr(V, Fs);
      ASSERT_TRUE(TryStrToDate(DateText, Back, Fs)) << DateText;
    }
  }
}

// "%r" expands to the third text of the row. "%I" turns on the 12-hour clock, and AMPM is added at
// the end even when the format has no "%p", since the hour would be ambiguous without it. The E
// and O modifiers are skipped, so "%Ey" gives the same "yy" as "%y".
TEST(LocaleFormats, TranslatesTheCLibraryConversions) {
  const struct {
    TLangInfo Info;
    const char* Date;
    char DateSep;
    const char* Time;
    char TimeSep;
    char Decimal;
  } Cases[] = {
      {{"%d.%m.%Y", "%T", "", ",", "", ""}, "dd.mm.yyyy", '.', "hh:nn:ss", ':', ','},
      {{"%m/%d/%Y", "%r", "%I:%M:%S %p", ".", "AM", "PM"},
       "mm/dd/yyyy",
       '/',
       "h:nn:ss AMPM",
       ':',
       '.'},
      {{"%D", "%R", "", ".", "", ""}, "mm/dd/yy", '/', "hh:nn", ':', '.'},
      {{"%e/%m/%y", "%I.%M.%S", "", ".", "am", "pm"}, "d/mm/yy", '/', "h.nn.ss AMPM", '.', '.'},
      {{"%F", "%X", "", ".", "", ""}, "yyyy-mm-dd", '-', "", ':', '.'},
      {{"%Ey-%Om-%d", "%OH:%M", "", ".", "", ""}, "yy-mm-dd", '-', "hh:nn", ':', '.'},
  };
  for (const auto& C : Cases) {
    const TFormatSettings Fs = TranslateLangInfo(C.Info);
    EXPECT_EQ(Fs.ShortDateFormat, C.Date) << C.Info.DateFormat;
    EXPECT_EQ(Fs.DateSeparator, C.DateSep) << C.Info.DateFormat;
    // An empty Time means the row does not fix the time picture; that is the "%X" row, whose
    // format only refers to itself.
    if (*C.Time != 0) {
      EXPECT_EQ(Fs.LongTimeFormat, C.Time) << C.Info.TimeFormat;
    }
    EXPECT_EQ(Fs.TimeSeparator, C.TimeSep) << C.Info.TimeFormat;
    EXPECT_EQ(Fs.DecimalSeparator, C.Decimal);
  }
  // %X refers back to T_FMT itself: no endless expansion.
  TranslateLangInfo({"%x", "%X", "%r", ".", "", ""});
  const TFormatSettings Us = TranslateLangInfo({"%m/%d/%Y", "%r", "%I:%M:%S %p", ".", "AM", "PM"});
  // Passes translated pictures through the writer: "%m" became "mm" and keeps its zero, while "%I"
  // became "h" and drops it, hence "03/05" beside "1:07:09".
  EXPECT_EQ(DateTimeToStr(Dt(2024, 3, 5, 13, 7, 9), Us), "03/05/2024 1:07:09 PM");
}

// Restores the locale after each test, also after a failed or skipped one, because setlocale acts
// on the whole process.
class LocaleTest : public ::testing::Test {
 protected:
  // The text is copied into a std::string because a later setlocale call may overwrite the buffer
  // it returned.
  void SetUp() override { FSaved = std::setlocale(LC_ALL, nullptr); }
  void TearDown() override { std::setlocale(LC_ALL, FSaved.c_str()); }
  std::string FSaved;
};

TEST_F(LocaleTest, TheCLocaleGivesIso) {
  for (const char* Name : {"C", "POSIX", "C.UTF-8"}) {
    // A null result means the name is not available and the locale is unchanged, so checking on
    // would test the previous locale again.
    if (std::setlocale(LC_ALL, Name) == nullptr) continue;
    const TFormatSettings Fs = LocaleFormatSettings();
    EXPECT_EQ(Fs.ShortDateFormat, "yyyy-mm-dd") << Name;
    EXPECT_EQ(Fs.LongTimeFormat, "hh:nn:ss") << Name;
    EXPECT_EQ(Fs.DateSeparator, '-') << Name;
    EXPECT_EQ(Fs.TimeSeparator, ':') << Name;
    EXPECT_EQ(Fs.DecimalSeparator, '.') << Name;
  }
}

// Each block runs only if its locale is installed. With neither present, the test reports a skip
// rather than a pass that checked nothing.
TEST_F(LocaleTest, InstalledLocales) {
  bool Any = false;
  if (std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr) {
    Any = true;
    const TFormatSettings Fs = LocaleFormatSettings();
    EXPECT_EQ(Fs.ShortDateFormat, "dd.mm.yyyy");
    EXPECT_EQ(Fs.DateSeparator, '.');
    EXPECT_EQ(Fs.LongTimeFormat, "hh:nn:ss");
    EXPECT_EQ(Fs.DecimalSeparator, ',');
    // The C library's own printf now writes a comma; ours follows the given separator only.
    EXPECT_EQ(FormatFixed(1.5, 8, 3, '.'), "   1.500");
  }
  if (std::setlocale(LC_ALL, "en_US.UTF-8") != nullptr) {
    Any = true;
    const TFormatSettings Fs = LocaleFormatSettings();
    EXPECT_EQ(Fs.ShortDateFormat, "mm/dd/yyyy");
    EXPECT_EQ(Fs.LongTimeFormat, "h:nn:ss AMPM");
    EXPECT_EQ(Fs.TimeAMString, "AM");
    EXPECT_EQ(Fs.DecimalSeparator, '.');
  }
  if (!Any) GTEST_SKIP() << "neither de_DE.UTF-8 nor en_US.UTF-8 is installed";
}

// Callers must get the same object each time, or settings assigned through the reference at start
// would not reach later readers.
TEST(LocaleFormats, FormatSettingsIsOneObject) { EXPECT_EQ(&FormatSettings(), &FormatSettings()); }

// The sign comes before the hexadecimal prefix and counts in the range check: "-$80000000" is the
// smallest value, while "$80000000" is one too large. Overflow depends on the value, not the
// number of digits, so a long run of zeros before 12 is accepted. Control bytes such as \x01 count
// as leading blanks, but a blank after the digits is refused.
TEST(IntegerText, TryStrToInt) {
  const struct {
    const char* Text;
    bool Ok;
    std::int32_t Value;
  } Cases[] = {
      {"0", true, 0},
      {"42", true, 42},
      {"+42", true, 42},
      {"-42", true, -42},
      {"  \t\n42", true, 42},
      {"\x01"
       "7",
       true, 7},
      {"007", true, 7},
      {"2147483647", true, 2147483647},
      {"-2147483648", true, INT32_MIN},
      {"2147483648", false, 0},
      {"-2147483649", false, 0},
      {"99999999999999999999", false, 0},
      {"00000000000000000000012", true, 12},
      {"$1F", true, 31},
      {"x1f", true, 31},
      {"X1F", true, 31},
      {"0x1f", true, 31},
      {"0X1F", true, 31},
      {"-$10", true, -16},
      {"+0x10", true, 16},
      {"$7FFFFFFF", true, 2147483647},
      {"-$80000000", true, INT32_MIN},
      {"$80000000", false, 0},  // beyond the signed range, not a negative number
      {"$FFFFFFFF", false, 0},
      {"$", false, 0},
      {"0x", false, 0},
      {"-", false, 0},
      {"", false, 0},
      {"   ", false, 0},
      {"42 ", false, 0},
      {"4 2", false, 0},
      {"- 4", false, 0},
      {"$-10", false, 0},
      {"12a", false, 0},
      {"1.5", false, 0},
      {"$G", false, 0},
      {"0b101", false, 0},
      {"--1", false, 0},
  };
  for (const auto& C : Cases) {
    std::int32_t V = -777;
    EXPECT_EQ(TryStrToInt(C.Text, V), C.Ok) << '"' << C.Text << '"';
    if (C.Ok) {
      EXPECT_EQ(V, C.Value) << '"' << C.Text << '"';
    }
    // -777 is not a value in the table, so a returned default cannot be mistaken for a parsed
    // number.
    EXPECT_EQ(StrToIntDef(C.Text, -777), C.Ok ? C.Value : -777) << '"' << C.Text << '"';
  }
  // A NUL byte is neither a blank nor an end.
  std::int32_t V = 0;
  // The length is given explicitly because a view made from a plain literal would end at the NUL.
  EXPECT_FALSE(TryStrToInt(std::string_view("42\0", 3), V));
  // The literal is split because "\042" would be read as one octal escape, the quote character.
  EXPECT_FALSE(TryStrToInt(std::string_view("\0"
                                            "42",
                                            3),
                           V));
}

// The same rule within 64 bits.
TEST(IntegerText, TryStrToInt64) {
  // 5368709120 is 5 * 2^30, beyond 32 bits. 184467440737095516160 is exactly 10 * 2^64, which
  // wraps to 0 in unsigned 64-bit arithmetic, so overflow must be noticed before or during the
  // multiplication; a range check on the wrapped result would accept it.
  const struct {
    const char* Text;
    bool Ok;
    std::int64_t Value;
  } Cases[] = {
      {"5368709120", true, 5368709120LL},
      {" -42", true, -42},
      {"9223372036854775807", true, INT64_MAX},
      {"-9223372036854775808", true, INT64_MIN},
      {"9223372036854775808", false, 0},
      {"-9223372036854775809", false, 0},
      {"$7FFFFFFFFFFFFFFF", true, INT64_MAX},
      {"$8000000000000000", false, 0},
      {"-$8000000000000000", true, INT64_MIN},
      {"0x140000000", true, 5368709120LL},
      {"184467440737095516160", false, 0},
      {"12a", false, 0},
      {"", false, 0},
  };
  for (const auto& C : Cases) {
    std::int64_t V = -777;
    EXPECT_EQ(TryStrToInt64(C.Text, V), C.Ok) << '"' << C.Text << '"';
    if (C.Ok) {
      EXPECT_EQ(V, C.Value) << '"' << C.Text << '"';
    }
    EXPECT_EQ(StrToInt64Def(C.Text, -777), C.Ok ? C.Value : -777) << '"' << C.Text << '"';
  }
}

// Width is a minimum, so the 13 characters of 123456789.125 are not cut to 8; a negative width
// aligns to the left. With no decimals the separator disappears as well.
TEST(NumberText, FormatFixedIsPrintfWithTheGivenSeparator) {
  const struct {
    double Value;
    int Width, Decimals;
    char Sep;
    const char* Expected;
  } Cases[] = {
      {1.5, 8, 3, ',', "   1,500"},
      {0, 8, 3, '.', "   0.000"},
      {-2.25, 8, 3, ',', "  -2,250"},
      {123456789.125, 8, 3, '.', "123456789.125"},
      {1.5, -8, 3, '.', "1.500   "},
      {2.5, 0, 0, ',', "2"},  // exact ties go to even, as printf does
      {3.5, 0, 0, ',', "4"},
      {7, 3, 0, ',', "  7"},
  };
  for (const auto& C : Cases)
    EXPECT_EQ(FormatFixed(C.Value, C.Width, C.Decimals, C.Sep), C.Expected) << C.Value;
  // Several of these lie next to a tie at the third decimal, where the stored binary value decides
  // the rounding; snprintf supplies the expected text instead of a hand-written guess.
  for (double V : {0.0005, 1.0005, 2.675, 1e-10, 1e20, 9.9995, 0.1 + 0.2, 1536.0 / 1024}) {
    // The longest text here is 1e20 with 21 digits, a point and 3 decimals, 25 characters, so the
    // buffer has ample room.
    char Buf[64];
    std::snprintf(Buf, sizeof Buf, "%8.3f", V);  // the C locale is in effect here
    EXPECT_EQ(FormatFixed(V, 8, 3, '.'), Buf) << V;
  }
}

}  // namespace
}  // namespace mirsek
