// Translation of the C library's locale formats (strftime conversions) into format pictures.
#pragma once

#include <string>
#include <string_view>

#include "platform/SysUtils.h"

namespace mirsek {

// What nl_langinfo reports for one locale.
struct TLangInfo {
  std::string DateFormat;      // D_FMT, e.g. "%d.%m.%Y"
  std::string TimeFormat;      // T_FMT, e.g. "%r" or "%H:%M:%S"
  std::string TimeFormatAmPm;  // T_FMT_AMPM, e.g. "%I:%M:%S %p"
  std::string Radix;           // RADIXCHAR
  std::string AmString;        // AM_STR
  std::string PmString;        // PM_STR
};

// %d -> dd, %e -> d, %m -> mm, %Y -> yyyy, %y -> yy, %H -> hh, %I -> h with AMPM, %M -> nn,
// %S -> ss, %p -> AMPM; %D, %T, %R, %r, %F, %x and %X are expanded first.
TFormatSettings TranslateLangInfo(const TLangInfo& Info);

}  // namespace mirsek
