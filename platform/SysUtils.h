// Shared basics: the error base, date-time values and texts, number texts.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace mirsek {

// Base of every error the system raises.
class Exception : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Days since 30 December 1899; the fraction is the time of day. Before that day the
// whole part counts back and the fraction still counts forward (-1.25 is 29 Dec 1899 06:00).
using TDateTime = double;

// The user's date, time and number formats, as pictures: "d", "dd", "m", "mm", "yy",
// "yyyy" for dates, "h", "hh", "n", "nn", "s", "ss", "AMPM" for times.
struct TFormatSettings {
  std::string ShortDateFormat = "yyyy-mm-dd";
  std::string LongTimeFormat = "hh:nn:ss";
  char DateSeparator = '-';
  char TimeSeparator = ':';
  char DecimalSeparator = '.';
  std::string TimeAMString = "AM";
  std::string TimePMString = "PM";
};

// The ISO formats that the C/POSIX locale maps to.
TFormatSettings CFormatSettings();
// The formats of the user's locale (LC_TIME, LC_NUMERIC as set by setlocale(LC_ALL, "")).
TFormatSettings LocaleFormatSettings();
// The process-wide formats. Set once at start, before any worker thread exists; only read
// afterwards.
TFormatSettings& FormatSettings();

bool TryEncodeDate(int Year, int Month, int Day, TDateTime& Out);
bool TryEncodeTime(int Hour, int Min, int Sec, int MSec, TDateTime& Out);
// Raises Exception when the date does not exist.
TDateTime EncodeDate(int Year, int Month, int Day);
void DecodeDate(TDateTime Value, int& Year, int& Month, int& Day);
void DecodeTime(TDateTime Value, int& Hour, int& Min, int& Sec, int& MSec);
// The local date and time now; the local date at midnight.
TDateTime Now();
TDateTime Date();

// Short date, then a blank and the long time unless the time is exactly midnight.
std::string DateTimeToStr(TDateTime Value, const TFormatSettings& Fs = FormatSettings());
std::string DateToStr(TDateTime Value, const TFormatSettings& Fs = FormatSettings());
// A date in the order and with the separator of the short date format, optionally followed
// by a time; a text holding only a time is that time on day zero.
bool TryStrToDateTime(std::string_view Text, TDateTime& Out,
                      const TFormatSettings& Fs = FormatSettings());
// A complete date and nothing else.
bool TryStrToDate(std::string_view Text, TDateTime& Out,
                  const TFormatSettings& Fs = FormatSettings());

// ASCII letters folded to lower case; every other byte as it is.
constexpr char AsciiLower(char C) { return C >= 'A' && C <= 'Z' ? static_cast<char>(C + 32) : C; }
// Equal texts regardless of the case of ASCII letters (the system's case-insensitive
// comparison of names, histories and drop-down items).
bool SameText(std::string_view A, std::string_view B);

// The integer text parse: leading blanks skipped, optional sign, decimal digits or
// hexadecimal after "$", "x", "X", "0x" or "0X", nothing after the digits, within the
// signed 32-bit range.
bool TryStrToInt(std::string_view Text, std::int32_t& Out);
std::int32_t StrToIntDef(std::string_view Text, std::int32_t Default);
// The same parse within the signed 64-bit range (file sizes).
bool TryStrToInt64(std::string_view Text, std::int64_t& Out);
std::int64_t StrToInt64Def(std::string_view Text, std::int64_t Default);

// printf's "%<Width>.<Decimals>f" with the given decimal separator.
std::string FormatFixed(double Value, int Width, int Decimals, char DecimalSeparator);

}  // namespace mirsek
