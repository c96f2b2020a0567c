// How the words of a search must occur; shared by the command line, the finder and the window.
#pragma once

#include <cstdint>

namespace mirsek {

enum TMatchMode : std::uint8_t { mmAny = 0, mmAll = 1, mmExact = 2 };

}  // namespace mirsek
