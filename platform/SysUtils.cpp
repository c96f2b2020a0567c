/*
 * Converts date-time values to text and back by format pictures, derives those pictures from the C
 * library's locale, and parses integers and prints fixed-point numbers. A value counts days in its
 * whole part and holds the time of day in its fraction; Compose and ToStamp keep the rule for days
 * before day 0. Writing goes through Decode and FormatPicture, while reading tries the exact
 * picture first and a looser form after it. The shared FormatSettings object is built on first use
 * from the locale then in force, so setlocale must run before that. The Try functions return false
 * on failure and leave Out as it was.
 */
#include "platform/SysUtils.h"

#include <langinfo.h>

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstring>
#include <ctime>
#include <limits>

#include "platform/Calendar.h"
#include "platform/LangInfo.h"

namespace mirsek {

// Compares byte by byte after AsciiLower, so texts of different byte length are unequal at once
// and the loop can index both by I.
bool SameText(std::string_view A, std::string_view B) {
  if (A.size() != B.size()) return false;
  for (std::size_t I = 0; I < A.size(); ++I)
    if (AsciiLower(A[I]) != AsciiLower(B[I])) return false;
  return true;
}

namespace {

using calendar::DateDelta;
using calendar::MSecsPerDay;

// NUL is not a blank. Callers cast to unsigned char first, because a plain char may be signed and
// bytes from 128 up would then arrive as negative numbers.
constexpr bool IsBlank(unsigned char C) { return C >= 1 && C <= 32; }
constexpr bool IsDigit(char C) { return C >= '0' && C <= '9'; }
constexpr char Lower(char C) { return AsciiLower(C); }

// Pos must not exceed S.size(): the subtraction is unsigned and would wrap to a huge length. Pos
// equal to the size is fine and matches only an empty prefix.
bool StartsWithNoCase(std::string_view S, std::size_t Pos, std::string_view Prefix) {
  return S.size() - Pos >= Prefix.size() && SameText(S.substr(Pos, Prefix.size()), Prefix);
}

// Returns a view into the caller's text, so it lives no longer than that text. A text of blanks
// alone becomes empty.
std::string_view TrimBlanks(std::string_view S) {
  while (!S.empty() && IsBlank(static_cast<unsigned char>(S.front()))) S.remove_prefix(1);
  while (!S.empty() && IsBlank(static_cast<unsigned char>(S.back()))) S.remove_suffix(1);
  return S;
}

// A value split into a day count (from day 0) and the milliseconds of its day. The value is
// rounded to the millisecond first, so 0.99999999 is 23:59:59.999 and never 24:00.
struct TStamp {
  // Negative before day 0, while MSec stays in 0..MSecsPerDay - 1 on either side.
  std::int64_t Days = 0;
  std::int64_t MSec = 0;
};

TStamp ToStamp(TDateTime Value) {
  // NaN and the infinities read as midnight of day 0. NaN has to go here, since it compares false
  // with both limits below and would reach llround.
  if (!std::isfinite(Value)) Value = 0;
  // Far beyond year 9999 either way; keeps the millisecond count inside 64 bits.
  constexpr double Limit = 1e9;
  if (Value > Limit) Value = Limit;
  if (Value < -Limit) Value = -Limit;
  const auto T = static_cast<std::int64_t>(std::llround(Value * static_cast<double>(MSecsPerDay)));
  TStamp S;
  // Division truncates toward zero and the remainder takes the sign of T, so dropping the sign of
  // MSec gives the time of day. For -1.25 the result is day -1 and 21600000 ms, which is 06:00 of
  // that day and not 18:00 of the day before.
  S.Days = T / MSecsPerDay;
  S.MSec = T % MSecsPerDay;
  if (S.MSec < 0) S.MSec = -S.MSec;
  return S;
}

// Before day 0 the whole part counts back while the fraction still counts forward.
TDateTime Compose(TDateTime DatePart, TDateTime TimePart) {
  // The inverse of the split in ToStamp: day -1 at 06:00 is -1 - 0.25 = -1.25. Plain addition
  // would give -0.75, which reads back as 18:00 of day 0.
  return DatePart >= 0 ? DatePart + TimePart : DatePart - TimePart;
}

// A value broken into calendar and clock fields, the form in which FormatPicture writes it and
// TPictureTexts compares it.
struct TParts {
  std::int64_t Year = 0;
  unsigned Month = 1, Day = 1;
  int Hour = 0, Min = 0, Sec = 0, MSec = 0;
};

// The milliseconds of the day are peeled apart by division: 45296789 gives 12 hours, 34 minutes,
// 56 seconds and 789 ms. DateDelta shifts the day count to the one the calendar functions use, the
// reverse of TryEncodeDate.
TParts Decode(TDateTime Value) {
  const TStamp S = ToStamp(Value);
  TParts P;
  calendar::CivilFromDays(S.Days + DateDelta, P.Year, P.Month, P.Day);
  P.Hour = static_cast<int>(S.MSec / 3600000);
  P.Min = static_cast<int>(S.MSec / 60000 % 60);
  P.Sec = static_cast<int>(S.MSec / 1000 % 60);
  P.MSec = static_cast<int>(S.MSec % 1000);
  return P;
}

// Collects the digits from the lowest up, pads with zeros to MinDigits and then empties the buffer
// backwards. MinDigits is a minimum, so longer numbers are not cut, and the sign comes on top of
// it: -5 with 4 digits gives "-0005". MinDigits must stay within the 32 bytes of Buf.
void AppendNumber(std::string& Out, std::int64_t V, int MinDigits) {
  char Buf[32];
  const bool Neg = V < 0;
  auto U = static_cast<std::uint64_t>(Neg ? -V : V);
  int N = 0;
  do {
    Buf[N++] = static_cast<char>('0' + U % 10);
    U /= 10;
  } while (U != 0);
  while (N < MinDigits) Buf[N++] = '0';
  if (Neg) Out.push_back('-');
  while (N > 0) Out.push_back(Buf[--N]);
}

std::size_t RunLength(std::string_view Pic, std::size_t I) {
  const char C = Lower(Pic[I]);
  std::size_t J = I + 1;
  while (J < Pic.size() && Lower(Pic[J]) == C) ++J;
  return J - I;
}

bool PictureHasAmPm(std::string_view Pic) {
  for (std::size_t I = 0; I < Pic.size(); ++I)
    if (StartsWithNoCase(Pic, I, "ampm")) return true;
  return false;
}

// Writes one picture. In a time picture "m" is the minute, elsewhere the month; "/" and ":"
// stand for the date and time separators; quoted text is copied.
void FormatPicture(std::string& Out, std::string_view Pic, const TParts& P, bool TimePicture,
                   const TFormatSettings& Fs) {
  // Must be known before the first field is written, because the hour usually stands ahead of the
  // AM/PM mark that makes it a 12-hour one.
  const bool Twelve = PictureHasAmPm(Pic);
  int Hour = P.Hour;
  if (Twelve) {
    // Hours 0 and 12 both show as 12, and 15 shows as 3. P.Hour itself stays untouched, since the
    // choice between the AM and PM strings still needs it.
    Hour %= 12;
    if (Hour == 0) Hour = 12;
  }
  std::size_t I = 0;
  while (I < Pic.size()) {
    const char C = Pic[I];
    if (C == '"' || C == '\'') {
      const std::size_t End = Pic.find(C, I + 1);
      // A quote that is not closed runs to the end of the picture.
      const std::size_t Stop = End == std::string_view::npos ? Pic.size() : End;
      Out.append(Pic.substr(I + 1, Stop - I - 1));
      I = End == std::string_view::npos ? Pic.size() : End + 1;
      continue;
    }
    // Has to come before the run lookup, which would split "ampm" into single letters and take its
    // "m" for a minute or month.
    if (StartsWithNoCase(Pic, I, "ampm")) {
      Out += P.Hour < 12 ? Fs.TimeAMString : Fs.TimePMString;
      I += 4;
      continue;
    }
    const std::size_t N = RunLength(Pic, I);
    const int Width = N >= 2 ? 2 : 1;
    switch (Lower(C)) {
      case 'd':
        AppendNumber(Out, P.Day, Width);
        break;
      case 'm':
        AppendNumber(Out, TimePicture ? P.Min : P.Month, Width);
        break;
      case 'y':
        // One or two letters give the last two digits, always padded: 2005 writes "05". The second
        // remainder in the sum keeps the result in 0..99 for a negative year too.
        if (N <= 2)
          AppendNumber(Out, ((P.Year % 100) + 100) % 100, 2);
        else
          AppendNumber(Out, P.Year, 4);
        break;
      case 'h':
        AppendNumber(Out, Hour, Width);
        break;
      case 'n':
        AppendNumber(Out, P.Min, Width);
        break;
      case 's':
        AppendNumber(Out, P.Sec, Width);
        break;
      case 'z':
        // A run of three or more pads to three digits, so 7 ms writes "007"; a shorter run writes
        // the bare number "7". ReadTimeByPicture makes the same distinction.
        AppendNumber(Out, P.MSec, N >= 3 ? 3 : 1);
        break;
      case '/':
        Out.append(N, Fs.DateSeparator);
        break;
      case ':':
        Out.append(N, Fs.TimeSeparator);
        break;
      default:
        Out.append(Pic.substr(I, N));
        break;
    }
    I += N;
  }
}

// ---- Reading date and time texts ----

struct TReader {
  std::string_view S;
  std::size_t I = 0;

  bool AtEnd() const { return I >= S.size(); }
  // Tells whether there was a blank at all; reaching the end of the text is no error.
  bool SkipBlanks() {
    const std::size_t Start = I;
    while (I < S.size() && IsBlank(static_cast<unsigned char>(S[I]))) ++I;
    return I > Start;
  }
  bool Take(char C) {
    if (I < S.size() && S[I] == C) {
      ++I;
      return true;
    }
    return false;
  }
  // 1 to MaxDigits decimal digits.
  bool Number(int MaxDigits, int& Value, int& Digits) {
    // Stops after MaxDigits and leaves further digits unread, so "2024" read with a limit of 2
    // gives 20 and stands before "24". Callers keep MaxDigits at 9 or less, which keeps Value
    // inside an int. Digits reports how many were typed, leading zeros included.
    Value = 0;
    Digits = 0;
    while (I < S.size() && IsDigit(S[I]) && Digits < MaxDigits) {
      Value = Value * 10 + (S[I] - '0');
      ++Digits;
      ++I;
    }
    return Digits > 0;
  }
  // Which of the AM and PM strings stands here: 1 AM, 2 PM, 0 none.
  int AmPm(const TFormatSettings& Fs) {
    // AM strings sit at even places and PM strings at odd ones, which is what K % 2 + 1 turns into
    // 1 or 2. The plain English pair is accepted besides the strings of the settings.
    const std::string_view Candidates[4] = {Fs.TimeAMString, Fs.TimePMString, "AM", "PM"};
    std::size_t Best = 0;
    int Kind = 0;
    for (int K = 0; K < 4; ++K) {
      const std::string_view C = Candidates[K];
      // The longest match wins, so a string that begins with another candidate is taken whole; on
      // equal length the settings' own string, tested first, stays. Empty strings are passed over,
      // as a locale may have none.
      if (!C.empty() && C.size() > Best && StartsWithNoCase(S, I, C)) {
        Best = C.size();
        Kind = K % 2 + 1;
      }
    }
    I += Best;
    return Kind;
  }
};

int CurrentYear() {
  std::time_t T = std::time(nullptr);
  std::tm Tm{};
  localtime_r(&T, &Tm);
  return Tm.tm_year + 1900;
}

// Two-digit years fall into the hundred years around the current one. The year is taken once:
// sorting a column of dates reads every text many times.
int ExpandYear(int Year, int Digits) {
  // Digits is the count as typed, not the size of the number: "0024" stays the year 24, while "24"
  // is moved into the current century or a neighbouring one.
  if (Digits > 2) return Year;
  static const int Now = CurrentYear();
  // The window runs from Now - 50 up to but not including Now + 50. With 2024 as the current year,
  // 73 becomes 2073, and 74 gives 2074, which the last step brings back to 1974.
  int Y = Now / 100 * 100 + Year;
  if (Y < Now - 50) Y += 100;
  if (Y >= Now + 50) Y -= 100;
  return Y;
}

// The order of day, month and year in a date picture, as a permutation of "dmy".
std::string DateOrder(std::string_view Pic) {
  std::string Order;
  for (std::size_t I = 0; I < Pic.size(); ++I) {
    const char C = Pic[I];
    // Letters inside quoted text are no fields and must not count toward the order.
    if (C == '"' || C == '\'') {
      const std::size_t End = Pic.find(C, I + 1);
      if (End == std::string_view::npos) break;
      I = End;
      continue;
    }
    const char L = Lower(C);
    if ((L == 'd' || L == 'm' || L == 'y') && Order.find(L) == std::string::npos) Order += L;
  }
  // Adds the fields the picture lacks, so the result has three different letters in every case and
  // ReadDateBySeparator can index it by 0..2. A picture of "dd/mm" gives "dmy".
  for (char L : {'y', 'm', 'd'})
    if (Order.find(L) == std::string::npos) Order += L;
  return Order;
}

bool MakeDate(int Y, int YDigits, int M, int D, TDateTime& Out) {
  return TryEncodeDate(ExpandYear(Y, YDigits), M, D, Out);
}

// The date as the picture writes it: number fields, the separators, blanks as any run of
// blanks, other characters as they stand. Reads back every text DateToStr produces.
bool ReadDateByPicture(TReader& R, const TFormatSettings& Fs, TDateTime& Out) {
  const std::string_view Pic = Fs.ShortDateFormat;
  // -1 marks a field not read yet; Number never yields a negative value, so the test at the end
  // finds a picture that lacks a field.
  int Y = -1, YDigits = 0, M = -1, D = -1;
  std::size_t I = 0;
  while (I < Pic.size()) {
    const char C = Pic[I];
    if (C == '"' || C == '\'') {
      const std::size_t End = Pic.find(C, I + 1);
      const std::size_t Stop = End == std::string_view::npos ? Pic.size() : End;
      for (std::size_t K = I + 1; K < Stop; ++K)
        if (!R.Take(Pic[K])) return false;
      I = End == std::string_view::npos ? Pic.size() : End + 1;
      continue;
    }
    const std::size_t N = RunLength(Pic, I);
    int Digits = 0;
    switch (Lower(C)) {
      case 'd':
        if (!R.Number(2, D, Digits)) return false;
        break;
      case 'm':
        if (!R.Number(2, M, Digits)) return false;
        break;
      case 'y':
        // The limit follows the picture, yet fewer digits are accepted: "24" under "yyyy" has
        // YDigits 2 and goes through the two-digit rule of ExpandYear.
        if (!R.Number(N <= 2 ? 2 : 4, Y, YDigits)) return false;
        break;
      case '/':
        for (std::size_t K = 0; K < N; ++K)
          if (!R.Take(Fs.DateSeparator)) return false;
        break;
      case ' ':
        R.SkipBlanks();
        break;
      default:
        for (std::size_t K = 0; K < N; ++K)
          if (!R.Take(Pic[I + K])) return false;
        break;
    }
    I += N;
  }
  // The text may go on after the date, for instance with a time. Whether that is allowed is for
  // the caller to decide from the reader's position.
  if (Y < 0 || M < 0 || D < 0) return false;
  return MakeDate(Y, YDigits, M, D, Out);
}

// Three numbers in the picture's order with the date separator between them (blanks may
// follow a separator).
bool ReadDateBySeparator(TReader& R, const TFormatSettings& Fs, TDateTime& Out) {
  const std::string Order = DateOrder(Fs.ShortDateFormat);
  int Values[3], Digits[3];
  for (int K = 0; K < 3; ++K) {
    if (K > 0) {
      if (!R.Take(Fs.DateSeparator)) return false;
      R.SkipBlanks();
    }
    // Takes up to nine digits, the most that surely fit an int, so that an overlong number is read
    // as such and refused by the length check below rather than cut into a plausible year.
    if (!R.Number(9, Values[K], Digits[K])) return false;
  }
  int Y = 0, YDigits = 0, M = 0, D = 0;
  for (int K = 0; K < 3; ++K) {
    // Order and Values run in parallel: with "dmy", the text "5/3/2024" puts 5 into D, 3 into M
    // and 2024 into Y.
    if (Order[K] == 'y') {
      Y = Values[K];
      YDigits = Digits[K];
    } else if (Order[K] == 'm') {
      M = Values[K];
    } else {
      D = Values[K];
    }
  }
  if (Digits[0] > 4 || Digits[1] > 4 || Digits[2] > 4) return false;
  return MakeDate(Y, YDigits, M, D, Out);
}

bool ReadDate(std::string_view S, std::size_t& Pos, const TFormatSettings& Fs, TDateTime& Out) {
  TReader R{S, Pos};
  if (ReadDateByPicture(R, Fs, Out)) {
    Pos = R.I;
    return true;
  }
  // The picture reading may have stopped anywhere, so the second attempt starts again from Pos.
  // Pos itself moves only on success.
  R.I = Pos;
  if (ReadDateBySeparator(R, Fs, Out)) {
    Pos = R.I;
    return true;
  }
  return false;
}

bool MakeTime(int H, int M, int Sec, int MSec, int AmPm, TDateTime& Out) {
  if (AmPm != 0) {
    // With an AM or PM mark, 12 AM is hour 0 and 12 PM is hour 12, hence the step through 0 before
    // the 12 is added. Hours above 12 are refused here, since 13 PM would otherwise become 25.
    if (H > 12) return false;
    if (H == 12) H = 0;
    if (AmPm == 2) H += 12;
  }
  return TryEncodeTime(H, M, Sec, MSec, Out);
}

// The time as the long time picture writes it (see ReadDateByPicture), up to the end.
bool ReadTimeByPicture(std::string_view S, std::size_t Pos, const TFormatSettings& Fs,
                       TDateTime& Out) {
  const std::string_view Pic = Fs.LongTimeFormat;
  TReader R{S, Pos};
  R.SkipBlanks();
  // Hour and minute must be found, which the -1 lets the final test see. Seconds and milliseconds
  // default to 0, as a picture may leave them out.
  int H = -1, M = -1, Sec = 0, MSec = 0, AmPm = 0, Digits = 0;
  std::size_t I = 0;
  while (I < Pic.size()) {
    const char C = Pic[I];
    if (C == '"' || C == '\'') {
      const std::size_t End = Pic.find(C, I + 1);
      const std::size_t Stop = End == std::string_view::npos ? Pic.size() : End;
      for (std::size_t K = I + 1; K < Stop; ++K)
        if (!R.Take(Pic[K])) return false;
      I = End == std::string_view::npos ? Pic.size() : End + 1;
      continue;
    }
    if (StartsWithNoCase(Pic, I, "ampm")) {
      AmPm = R.AmPm(Fs);
      if (AmPm == 0) return false;
      I += 4;
      continue;
    }
    const std::size_t N = RunLength(Pic, I);
    bool Ok = true;
    switch (Lower(C)) {
      case 'h':
        Ok = R.Number(2, H, Digits);
        break;
      // Both letters are minutes in a time picture, as in FormatPicture.
      case 'n':
      case 'm':
        Ok = R.Number(2, M, Digits);
        break;
      case 's':
        Ok = R.Number(2, Sec, Digits);
        break;
      case 'z':
        Ok = R.Number(3, MSec, Digits);
        // A run of three or more reads the digits as a fraction of a second: "5" becomes 500 and
        // "05" becomes 50. A shorter run takes the number as plain milliseconds, the way
        // AppendNumber wrote it.
        if (Ok && N >= 3)
          while (Digits++ < 3) MSec *= 10;
        break;
      case ':':
        for (std::size_t K = 0; K < N && Ok; ++K) Ok = R.Take(Fs.TimeSeparator);
        break;
      case ' ':
        R.SkipBlanks();
        break;
      default:
        for (std::size_t K = 0; K < N && Ok; ++K) Ok = R.Take(Pic[I + K]);
        break;
    }
    if (!Ok) return false;
    I += N;
  }
  R.SkipBlanks();
  // A time has to use up the whole text, unlike a date, which may be followed by one.
  if (!R.AtEnd() || H < 0 || M < 0) return false;
  return MakeTime(H, M, Sec, MSec, AmPm, Out);
}

// Hours and minutes, optional seconds and milliseconds, the AM or PM string before or after;
// or the time as the long time picture writes it.
bool ReadTime(std::string_view S, std::size_t Pos, const TFormatSettings& Fs, TDateTime& Out) {
  // The picture comes first because it may use separators or quoted text that the free form below
  // does not know. A failure costs nothing: it works on a reader of its own and leaves Out alone.
  if (ReadTimeByPicture(S, Pos, Fs, Out)) return true;
  TReader R{S, Pos};
  R.SkipBlanks();
  int AmPm = R.AmPm(Fs);
  if (AmPm != 0) R.SkipBlanks();
  int H = 0, M = 0, Sec = 0, MSec = 0, Digits = 0;
  if (!R.Number(2, H, Digits)) return false;
  if (!R.Take(Fs.TimeSeparator)) return false;
  if (!R.Number(2, M, Digits)) return false;
  // Seconds are optional, but once the second separator is there a number must follow, so "3:05:"
  // fails.
  if (R.Take(Fs.TimeSeparator)) {
    if (!R.Number(2, Sec, Digits)) return false;
    const std::size_t Before = R.I;
    // The digits are a decimal fraction of a second, scaled to three places: ".5" is 500 ms and
    // ".05" is 50 ms. A point is accepted whatever the settings' decimal separator is.
    if (R.Take(Fs.DecimalSeparator) || R.Take('.')) {
      if (R.Number(3, MSec, Digits)) {
        while (Digits++ < 3) MSec *= 10;
      } else {
        R.I = Before;
      }
    }
  }
  R.SkipBlanks();
  // Looks behind the time only when no mark stood in front, so in "PM 3:05 PM" the second mark
  // remains unread and the end check refuses the text.
  if (AmPm == 0) AmPm = R.AmPm(Fs);
  R.SkipBlanks();
  if (!R.AtEnd()) return false;
  return MakeTime(H, M, Sec, MSec, AmPm, Out);
}

// ---- Locale formats ----

// Replaces the composite conversions by their parts; drops the E and O modifiers.
std::string ExpandConversions(std::string_view Fmt, const TLangInfo& Info, int Depth = 0) {
  std::string Out;
  for (std::size_t I = 0; I < Fmt.size(); ++I) {
    // A lone "%" at the end has no conversion letter and is copied as it stands.
    if (Fmt[I] != '%' || I + 1 >= Fmt.size()) {
      Out += Fmt[I];
      continue;
    }
    char C = Fmt[++I];
    // Skips modifiers and padding flags, so "%-d" and "%Ey" come out as "%d" and "%y".
    while ((C == 'E' || C == 'O' || C == '-' || C == '_' || C == '0' || C == '^' || C == '#') &&
           I + 1 < Fmt.size())
      C = Fmt[++I];
    std::string_view Sub;
    switch (C) {
      case 'D':
        Sub = "%m/%d/%y";
        break;
      case 'T':
        Sub = "%H:%M:%S";
        break;
      case 'R':
        Sub = "%H:%M";
        break;
      case 'F':
        Sub = "%Y-%m-%d";
        break;
      case 'r':
        if (Info.TimeFormatAmPm.empty())
          Sub = "%I:%M:%S %p";
        else
          Sub = Info.TimeFormatAmPm;
        break;
      case 'x':
        Sub = Info.DateFormat;
        break;
      case 'X':
        Sub = Info.TimeFormat;
        break;
      // Simple conversions keep their "%", including "%%", so that ToPicture can still tell them
      // from literal text.
      default:
        Out += '%';
        Out += C;
        continue;
    }
    // The parts may hold composites themselves, and a locale's date format could even name "%x",
    // itself. The depth limit ends such a loop; what is nested deeper is dropped.
    if (Depth < 4) Out += ExpandConversions(Sub, Info, Depth + 1);
  }
  return Out;
}

struct TPicture {
  std::string Text;
  char Separator = 0;  // the first punctuation between two fields
};

// Turns a strftime format into a picture: "%d.%m.%Y" gives "dd.mm.yyyy" with the separator ".".
// The two flags are only ever set here, never cleared, so the caller must reset them between
// formats.
TPicture ToPicture(std::string_view Fmt, const TLangInfo& Info, bool& AmPmSeen, bool& TwelveHour) {
  const std::string Expanded = ExpandConversions(Fmt, Info);
  TPicture P;
  bool FieldSeen = false;
  for (std::size_t I = 0; I < Expanded.size(); ++I) {
    const char C = Expanded[I];
    if (C != '%' || I + 1 >= Expanded.size()) {
      if (C == '\t' || C == '\n') {
        P.Text += ' ';
        continue;
      }
      const bool Letter = (C >= 'a' && C <= 'z') || (C >= 'A' && C <= 'Z');
      if (Letter || C == '"' || C == '\'') {
        // A literal letter must not read as a picture letter.
        P.Text += '"';
        P.Text += C;
        P.Text += '"';
      } else {
        // Only a single ASCII byte can serve as a separator, so bytes of a multibyte character are
        // passed over. Punctuation ahead of the first field does not count either.
        if (FieldSeen && P.Separator == 0 && C != ' ' && static_cast<unsigned char>(C) < 128 &&
            !IsDigit(C))
          P.Separator = C;
        P.Text += C;
      }
      continue;
    }
    const char Conv = Expanded[++I];
    switch (Conv) {
      case 'd':
        P.Text += "dd";
        break;
      case 'e':
        P.Text += "d";
        break;
      case 'm':
      // Month names become the month number, since pictures have no letters for names.
      case 'b':
      case 'h':
      case 'B':
        P.Text += "mm";
        break;
      case 'Y':
      case 'G':
        P.Text += "yyyy";
        break;
      case 'y':
      case 'g':
        P.Text += "yy";
        break;
      case 'H':
        P.Text += "hh";
        break;
      case 'k':
        P.Text += "h";
        break;
      case 'I':
      case 'l':
        P.Text += "h";
        TwelveHour = true;
        break;
      case 'M':
        P.Text += "nn";
        break;
      case 'S':
        P.Text += "ss";
        break;
      case 'p':
      case 'P':
        P.Text += "AMPM";
        AmPmSeen = true;
        break;
      case 'n':
      case 't':
        P.Text += ' ';
        break;
      case '%':
        P.Text += '%';
        break;
      // Goes on without setting FieldSeen, so in "%a, %d/%m/%Y" the comma after the weekday is not
      // taken for the separator; that is "/".
      default:
        continue;  // weekday names and the like have no picture
    }
    FieldSeen = true;
  }
  // Blanks left at either end by dropped conversions.
  while (!P.Text.empty() && P.Text.back() == ' ') P.Text.pop_back();
  while (!P.Text.empty() && P.Text.front() == ' ') P.Text.erase(0, 1);
  return P;
}

// Tells the locales without conventions of their own, for which the built-in settings apply. A
// null name, setlocale's answer on failure, counts as one of them.
bool IsCLocaleName(const char* Name) {
  if (Name == nullptr) return true;
  const std::string_view N = Name;
  return N == "C" || N == "POSIX" || N == "C.UTF-8" || N == "C.utf8";
}

}  // namespace

TFormatSettings CFormatSettings() { return TFormatSettings{}; }

TFormatSettings TranslateLangInfo(const TLangInfo& Info) {
  // Starts from the built-in defaults, and each entry replaces its default only when the locale
  // gives something usable.
  TFormatSettings Fs;
  bool AmPm = false, Twelve = false;
  const TPicture Date = ToPicture(Info.DateFormat, Info, AmPm, Twelve);
  // Drops what the date format set, so that only the time format decides on the AM/PM mark below.
  AmPm = Twelve = false;
  const TPicture Time = ToPicture(Info.TimeFormat, Info, AmPm, Twelve);
  if (!Date.Text.empty()) {
    Fs.ShortDateFormat = Date.Text;
    Fs.DateSeparator = Date.Separator != 0 ? Date.Separator : '/';
  }
  if (!Time.Text.empty()) {
    Fs.LongTimeFormat = Time.Text;
    // A 12-hour picture without a mark would write 03:00 and 15:00 alike, and the text could not
    // be read back.
    if (Twelve && !AmPm) Fs.LongTimeFormat += " AMPM";
    Fs.TimeSeparator = Time.Separator != 0 ? Time.Separator : ':';
  }
  // The setting holds one char, so a radix of several bytes is left out and the default stays.
  if (Info.Radix.size() == 1) Fs.DecimalSeparator = Info.Radix[0];
  if (!Info.AmString.empty()) Fs.TimeAMString = Info.AmString;
  if (!Info.PmString.empty()) Fs.TimePMString = Info.PmString;
  return Fs;
}

TFormatSettings LocaleFormatSettings() {
  // With a null second argument setlocale only reports the current locale and changes nothing.
  // Until the program has called setlocale with a locale of its own, the answer is "C".
  if (IsCLocaleName(std::setlocale(LC_TIME, nullptr))) {
    TFormatSettings Fs = CFormatSettings();
    // The numbers may still follow a locale of their own.
    const char* Radix = nl_langinfo(RADIXCHAR);
    if (Radix != nullptr && std::strlen(Radix) == 1) Fs.DecimalSeparator = Radix[0];
    return Fs;
  }
  TLangInfo Info;
  // Copies each text at once, because a later nl_langinfo or setlocale call may overwrite the
  // buffer it returned.
  auto Get = [](nl_item Item) {
    const char* S = nl_langinfo(Item);
    return std::string(S != nullptr ? S : "");
  };
  Info.DateFormat = Get(D_FMT);
  Info.TimeFormat = Get(T_FMT);
  Info.TimeFormatAmPm = Get(T_FMT_AMPM);
  Info.Radix = Get(RADIXCHAR);
  Info.AmString = Get(AM_STR);
  Info.PmString = Get(PM_STR);
  return TranslateLangInfo(Info);
}

TFormatSettings& FormatSettings() {
  // Built once, on the first call; a later setlocale has no effect on it. Callers get the object
  // itself, so a change made through the reference is seen by all who use it.
  static TFormatSettings Fs = LocaleFormatSettings();
  return Fs;
}

bool TryEncodeDate(int Year, int Month, int Day, TDateTime& Out) {
  // The range checks come before the casts to unsigned and before DaysInMonth, which therefore
  // sees only months 1 to 12.
  if (Year < 1 || Year > 9999 || Month < 1 || Month > 12 || Day < 1) return false;
  if (static_cast<unsigned>(Day) > calendar::DaysInMonth(Year, static_cast<unsigned>(Month)))
    return false;
  Out = static_cast<TDateTime>(
      calendar::DaysFromCivil(Year, static_cast<unsigned>(Month), static_cast<unsigned>(Day)) -
      DateDelta);
  return true;
}

bool TryEncodeTime(int Hour, int Min, int Sec, int MSec, TDateTime& Out) {
  // A second of 60 is refused, which is why Now lowers a leap second first. Within these ranges
  // the sum is at most 86399999, well inside an int. 06:00 gives 21600000 ms, or 0.25 of a day.
  if (Hour < 0 || Hour > 23 || Min < 0 || Min > 59 || Sec < 0 || Sec > 59 || MSec < 0 || MSec > 999)
    return false;
  Out = static_cast<TDateTime>(((Hour * 60 + Min) * 60 + Sec) * 1000 + MSec) /
        static_cast<TDateTime>(MSecsPerDay);
  return true;
}

// The throwing form of TryEncodeDate, for dates that are expected to be valid.
TDateTime EncodeDate(int Year, int Month, int Day) {
  TDateTime D = 0;
  if (!TryEncodeDate(Year, Month, Day, D)) throw Exception("Invalid argument to date encode");
  return D;
}

void DecodeDate(TDateTime Value, int& Year, int& Month, int& Day) {
  const TParts P = Decode(Value);
  Year = static_cast<int>(P.Year);
  Month = static_cast<int>(P.Month);
  Day = static_cast<int>(P.Day);
}

void DecodeTime(TDateTime Value, int& Hour, int& Min, int& Sec, int& MSec) {
  const TParts P = Decode(Value);
  Hour = P.Hour;
  Min = P.Min;
  Sec = P.Sec;
  MSec = P.MSec;
}

TDateTime Now() {
  timespec Ts{};
  clock_gettime(CLOCK_REALTIME, &Ts);
  std::tm Tm{};
  localtime_r(&Ts.tv_sec, &Tm);
  TDateTime D = 0, T = 0;
  // A clock outside the years 1 to 9999 gives 0, which is midnight of day 0, and no exception.
  if (!TryEncodeDate(Tm.tm_year + 1900, Tm.tm_mon + 1, Tm.tm_mday, D)) return 0;
  // A leap second reads as the last second of its minute.
  TryEncodeTime(Tm.tm_hour, Tm.tm_min, Tm.tm_sec > 59 ? 59 : Tm.tm_sec,
                static_cast<int>(Ts.tv_nsec / 1000000), T);
  return Compose(D, T);
}

// trunc cuts toward zero, which drops the time on both sides of day 0: -1.25 becomes -1, the same
// day.
TDateTime Date() { return std::trunc(Now()); }

namespace {

// The texts of one picture for the last parts it was written for. A search writes three
// dates per row (modified, accessed, created), and the files of a tree mostly share their
// days and often their times: writing a picture costs ten times the look here. The parts a
// picture may show are the key: a date picture's day, a time picture's time of day, or all
// of them when it holds a letter of the other kind (quoted text included, to be safe).
class TPictureTexts {
 public:
  // The reference points into the cache and holds only until a later call reuses or clears the
  // entry, so the caller has to copy the text at once.
  const std::string& Text(std::string_view Pic, const TParts& P, bool TimePicture,
                          const TFormatSettings& Fs) {
    if (Pic != FPic || Fs.DateSeparator != FDateSep || Fs.TimeSeparator != FTimeSep ||
        Fs.TimeAMString != FAm || Fs.TimePMString != FPm || TimePicture != FTime) {
      // The entries hold finished texts, so any change of the picture or of a setting that shows
      // in them makes all of them stale. The picture is copied because Pic is only a view of the
      // caller's string.
      FPic.assign(Pic);
      FDateSep = Fs.DateSeparator;
      FTimeSep = Fs.TimeSeparator;
      FAm = Fs.TimeAMString;
      FPm = Fs.TimePMString;
      // "m" is missing from both sets since it means a month in one kind of picture and a minute
      // in the other, and so is covered by either key.
      const std::string_view Other = TimePicture ? "dDyY" : "hHnNsSzZaApP";
      FAll = Pic.find_first_of(Other) != std::string_view::npos;
      FTime = TimePicture;
      // Forgets the entries without freeing them, so their strings keep their memory for the next
      // texts.
      FUsed = 0;
    }
    for (std::size_t I = 0; I < FUsed; ++I)
      if (SameKey(FEntries[I].Key, P)) return FEntries[I].Text;
    // One entry per column of a row, and one more.
    TEntry& E = FEntries[FUsed < Size ? FUsed++ : FNext++ % Size];
    E.Text.clear();
    FormatPicture(E.Text, Pic, P, TimePicture, Fs);
    E.Key = P;
    return E.Text;
  }

 private:
  static constexpr std::size_t Size = 4;
  struct TEntry {
    TParts Key;
    std::string Text;
  };

  // K is the stored key and P the parts wanted. Comparing only what the picture can show lets
  // files of the same day share one date text although their times differ.
  bool SameKey(const TParts& K, const TParts& P) const {
    const bool Day = P.Year == K.Year && P.Month == K.Month && P.Day == K.Day;
    const bool Time = P.Hour == K.Hour && P.Min == K.Min && P.Sec == K.Sec && P.MSec == K.MSec;
    return FAll ? Day && Time : FTime ? Time : Day;
  }

  std::string FPic, FAm, FPm;
  char FDateSep = 0, FTimeSep = 0;
  // True when the picture may show both the day and the time, so that the whole of TParts is the
  // key.
  bool FAll = true;
  bool FTime = false;
  TEntry FEntries[Size];
  std::size_t FUsed = 0;  // none until the first picture is taken
  // The next entry to replace once all are taken; they are reused in turn, whatever their last
  // use.
  std::size_t FNext = 0;
};

}  // namespace

std::string DateTimeToStr(TDateTime Value, const TFormatSettings& Fs) {
  // Two caches, because one object would be cleared at every switch between the date and the time
  // picture. Being per thread, they need no lock.
  thread_local TPictureTexts DateText, TimeText;
  const TParts P = Decode(Value);
  std::string Out = DateText.Text(Fs.ShortDateFormat, P, false, Fs);
  // A time of midnight is left out and the date stands alone. Milliseconds are not asked for, so
  // 00:00:00.500 also gives only the date.
  if (P.Hour != 0 || P.Min != 0 || P.Sec != 0) {
    Out += ' ';
    Out += TimeText.Text(Fs.LongTimeFormat, P, true, Fs);
  }
  return Out;
}

std::string DateToStr(TDateTime Value, const TFormatSettings& Fs) {
  std::string Out;
  FormatPicture(Out, Fs.ShortDateFormat, Decode(Value), false, Fs);
  return Out;
}

// Accepts a date, a date and a time with a blank between them, or a time alone, in that order of
// trial.
bool TryStrToDateTime(std::string_view Text, TDateTime& Out, const TFormatSettings& Fs) {
  const std::string_view S = TrimBlanks(Text);
  if (S.empty()) return false;
  std::size_t Pos = 0;
  TDateTime D = 0;
  if (ReadDate(S, Pos, Fs, D)) {
    if (Pos == S.size()) {
      Out = D;
      return true;
    }
    TDateTime T = 0;
    // The blank is required here but not consumed; ReadTime skips it.
    if (IsBlank(static_cast<unsigned char>(S[Pos])) && ReadTime(S, Pos, Fs, T)) {
      Out = Compose(D, T);
      return true;
    }
  }
  // A time without a date belongs to day 0, so the result lies from 0 up to but not including 1.
  TDateTime T = 0;
  if (ReadTime(S, 0, Fs, T)) {
    Out = T;
    return true;
  }
  return false;
}

bool TryStrToDate(std::string_view Text, TDateTime& Out, const TFormatSettings& Fs) {
  const std::string_view S = TrimBlanks(Text);
  TReader R{S, 0};
  TDateTime D = 0;
  // The end check is part of the first attempt. Under "dd/mm/yy" the text "05/03/2024" matches up
  // to "20" and leaves "24" unread; the reading by separators then gets its turn and takes the
  // year as 2024.
  if (ReadDateByPicture(R, Fs, D) && R.AtEnd()) {
    Out = D;
    return true;
  }
  R.I = 0;
  if (ReadDateBySeparator(R, Fs, D) && R.AtEnd()) {
    Out = D;
    return true;
  }
  return false;
}

namespace {

// The integer text parse for a range of -NegLimit..PosLimit; the magnitude of a negative
// value may reach NegLimit, and hexadecimal keeps to the same range (so "$FFFFFFFF" is out of
// the 32-bit range rather than -1).
bool ParseInteger(std::string_view Text, std::uint64_t PosLimit, std::uint64_t NegLimit, bool& Neg,
                  std::uint64_t& V) {
  std::size_t I = 0;
  while (I < Text.size() && IsBlank(static_cast<unsigned char>(Text[I]))) ++I;
  Neg = false;
  // The sign comes before the base mark, so "-$10" is -16. Blanks are allowed in front only; one
  // after the sign or behind the digits fails as a non-digit.
  if (I < Text.size() && (Text[I] == '-' || Text[I] == '+')) Neg = Text[I++] == '-';
  unsigned Base = 10;
  if (I < Text.size() && (Text[I] == '$' || Text[I] == 'x' || Text[I] == 'X')) {
    Base = 16;
    ++I;
  } else if (I + 1 < Text.size() && Text[I] == '0' && (Text[I + 1] == 'x' || Text[I + 1] == 'X')) {
    Base = 16;
    I += 2;
  }
  // Refuses an empty text as well as a sign or base mark without digits, such as "-" or "0x".
  if (I >= Text.size()) return false;
  const std::uint64_t Limit = Neg ? NegLimit : PosLimit;
  V = 0;
  for (; I < Text.size(); ++I) {
    const char C = Text[I];
    unsigned Digit;
    if (IsDigit(C))
      Digit = static_cast<unsigned>(C - '0');
    else if (Base == 16 && Lower(C) >= 'a' && Lower(C) <= 'f')
      Digit = static_cast<unsigned>(Lower(C) - 'a' + 10);
    else
      return false;
    // Tests before multiplying, so V cannot overflow. With a limit of 2147483647 and V at
    // 214748364, the digit 7 passes, since 2147483640 / 10 is 214748364, while 8 gives 214748363
    // and is refused. Both callers pass limits far above 15, so the subtraction does not wrap.
    if (V > (Limit - Digit) / Base) return false;
    V = V * Base + Digit;
  }
  return true;
}

}  // namespace

bool TryStrToInt(std::string_view Text, std::int32_t& Out) {
  bool Neg = false;
  std::uint64_t V = 0;
  if (!ParseInteger(Text, 0x7FFFFFFFULL, 0x80000000ULL, Neg, V)) return false;
  // The detour over 64 bits lets the magnitude 2147483648 be negated to the lowest 32-bit value;
  // as an int32 it would not fit before the negation.
  Out =
      Neg ? static_cast<std::int32_t>(-static_cast<std::int64_t>(V)) : static_cast<std::int32_t>(V);
  return true;
}

bool TryStrToInt64(std::string_view Text, std::int64_t& Out) {
  bool Neg = false;
  std::uint64_t V = 0;
  if (!ParseInteger(Text, 0x7FFFFFFFFFFFFFFFULL, 0x8000000000000000ULL, Neg, V)) return false;
  // Two's complement: the negation of the magnitude, also for the lowest value.
  Out = static_cast<std::int64_t>(Neg ? 0 - V : V);
  return true;
}

std::int32_t StrToIntDef(std::string_view Text, std::int32_t Default) {
  std::int32_t V = 0;
  // Default also answers for numbers out of range, so a caller cannot tell these from a text that
  // is no number.
  return TryStrToInt(Text, V) ? V : Default;
}

std::int64_t StrToInt64Def(std::string_view Text, std::int64_t Default) {
  std::int64_t V = 0;
  return TryStrToInt64(Text, V) ? V : Default;
}

// Prints with the given separator whatever the locale, since to_chars ignores it. Width is a
// minimum and its sign chooses the side: 3.14159 with 2 decimals and a comma gives "    3,14" for
// width 8 and "3,14    " for -8. Longer results are never cut.
std::string FormatFixed(double Value, int Width, int Decimals, char DecimalSeparator) {
  if (Decimals < 0) Decimals = 6;  // as printf treats a negative precision
  // The exact decimal form of a double ends within 1074 places, so more decimals would only add
  // zeros; the cap also bounds the buffer.
  if (Decimals > 1100) Decimals = 1100;
  // The largest double has 309 digits before the point; with a sign and the point that makes 311
  // plus the decimals, so to_chars does not run out of room and its error code needs no test.
  std::string Buf(static_cast<std::size_t>(340 + Decimals), '\0');
  const auto Res =
      std::to_chars(Buf.data(), Buf.data() + Buf.size(), Value, std::chars_format::fixed, Decimals);
  Buf.resize(static_cast<std::size_t>(Res.ptr - Buf.data()));
  // Infinity and NaN come out as words without a point, so there may be nothing to replace.
  if (const std::size_t Dot = Buf.find('.'); Dot != std::string::npos) Buf[Dot] = DecimalSeparator;
  // Negates in 64 bits because the lowest int has no positive counterpart in 32.
  const std::size_t W = Width < 0 ? static_cast<std::size_t>(-static_cast<std::int64_t>(Width))
                                  : static_cast<std::size_t>(Width);
  if (Buf.size() < W) {
    if (Width < 0)
      Buf.append(W - Buf.size(), ' ');
    else
      Buf.insert(0, W - Buf.size(), ' ');
  }
  return Buf;
}

}  // namespace mirsek
