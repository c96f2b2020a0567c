// Date texts of the conditions: any text parses without fault in several date orders, and a
// parsed date is a real date whose text parses back to the same day.
#include <cmath>
#include <string>

#include "fuzz/FuzzInput.h"
#include "platform/SysUtils.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  using namespace mirsek;
  fuzz::TInput In(Data, Size);
  TFormatSettings Fs = CFormatSettings();
  const int Order = In.Byte() % 4;
  switch (Order) {
    case 1:
      Fs.ShortDateFormat = "dd.mm.yyyy";
      Fs.DateSeparator = '.';
      break;
    case 2:
      Fs.ShortDateFormat = "m/d/yy";
      Fs.DateSeparator = '/';
      Fs.LongTimeFormat = "h:nn:ss AMPM";
      break;
    case 3:
      Fs.ShortDateFormat = "d/m/yyyy";
      Fs.DateSeparator = '/';
      break;
    default:
      break;
  }
  const std::string_view Text = In.Rest();
  TDateTime D = 0;
  if (TryStrToDate(Text, D, Fs)) {
    fuzz::Check(std::isfinite(D) && D == std::trunc(D), "a date is a whole day");
    // A two-digit year reads back in the century around now, so only the others come back.
    TDateTime Again = 0;
    fuzz::Check(TryStrToDate(DateToStr(D, Fs), Again, Fs) && (Again == D || Order == 2),
                "date round trip");
  }
  TDateTime DT = 0;
  if (TryStrToDateTime(Text, DT, Fs)) {
    fuzz::Check(std::isfinite(DT), "a date-time is finite");
    (void)DateTimeToStr(DT, Fs);
  }
  return 0;
}
