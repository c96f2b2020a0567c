// Number texts: any text parses without fault, a parsed number is within its range, and the
// decimal text of any number parses back to it.
#include <charconv>
#include <cstring>
#include <string>

#include "fuzz/FuzzInput.h"
#include "platform/SysUtils.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  using namespace mirsek;
  const std::string_view Text(reinterpret_cast<const char*>(Data), Size);
  std::int32_t I32 = 0;
  std::int64_t I64 = 0;
  const bool Ok32 = TryStrToInt(Text, I32);
  const bool Ok64 = TryStrToInt64(Text, I64);
  // A text within 32 bits is the same number within 64.
  if (Ok32) fuzz::Check(Ok64 && I64 == I32, "32- and 64-bit parses agree");
  if (Ok64) {
    std::int32_t Back = 0;
    fuzz::Check(TryStrToInt(std::to_string(I64), Back) == (I64 >= INT32_MIN && I64 <= INT32_MAX),
                "the 32-bit range");
  }
  fuzz::Check(StrToIntDef(Text, 7) == (Ok32 ? I32 : 7), "StrToIntDef");
  fuzz::Check(StrToInt64Def(Text, 7) == (Ok64 ? I64 : 7), "StrToInt64Def");
  // Any 64-bit number from the input's first bytes, as decimal text.
  std::int64_t N = 0;
  std::memcpy(&N, Data, Size < sizeof N ? Size : sizeof N);
  std::int64_t Read = 0;
  fuzz::Check(TryStrToInt64(std::to_string(N), Read) && Read == N, "decimal round trip");
  return 0;
}
