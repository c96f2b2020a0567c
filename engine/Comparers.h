// The result list's comparers of cell texts.
#pragma once

#include <string_view>

#include "platform/SysUtils.h"

namespace mirsek {

// Byte by byte, unsigned, no case folding; a prefix sorts first.
int CompareStrValues(std::string_view A, std::string_view B, bool Ascending);
// As 64-bit integers (0 for a text that is not one); -1, 0 or 1.
int CompareIntValues(std::string_view A, std::string_view B, bool Ascending);
// As date-times (day zero for a text that is not one), equal within a millisecond; -1, 0, 1.
int CompareDateTimeValues(std::string_view A, std::string_view B, bool Ascending,
                          const TFormatSettings& Fs = FormatSettings());

}  // namespace mirsek
