/*
 * Decodes one UTF-8 sequence at a time and checks whole texts by stepping from sequence to
 * sequence; a length of 0 from the decoder ends the check as malformed.
 */
#include "platform/Utf8.h"

#include <cstring>

namespace mirsek {

std::size_t Utf8SequenceLength(std::string_view Bytes, std::uint32_t* CodePoint) {
  if (Bytes.empty()) return 0;
  const auto C = static_cast<unsigned char>(Bytes[0]);
  std::size_t Len = 0;
  std::uint32_t Cp = 0;
  if (C < 0x80) {
    Len = 1;
    Cp = C;
  } else if (C >= 0xC2 && C <= 0xDF) {
    Len = 2;
    Cp = C & 0x1F;
  } else if (C >= 0xE0 && C <= 0xEF) {
    Len = 3;
    Cp = C & 0x0F;
  } else if (C >= 0xF0 && C <= 0xF4) {
    Len = 4;
    Cp = C & 0x07;
  } else {
    return 0;
  }
  if (Bytes.size() < Len) return 0;
  for (std::size_t K = 1; K < Len; ++K) {
    const auto B = static_cast<unsigned char>(Bytes[K]);
    if ((B & 0xC0) != 0x80) return 0;
    // Each continuation byte adds six bits: E2 82 AC gives 0x2, 0x82, then 0x20AC.
    Cp = (Cp << 6) | (B & 0x3F);
  }
  // Catches overlong forms the lead byte lets through: E0 9F BF decodes to 0x7FF, below 0x800.
  const std::uint32_t Min = Len == 1 ? 0 : Len == 2 ? 0x80 : Len == 3 ? 0x800 : 0x10000;
  if (Cp < Min || Cp > 0x10FFFF || (Cp >= 0xD800 && Cp <= 0xDFFF)) return 0;
  if (CodePoint != nullptr) *CodePoint = Cp;
  return Len;
}

bool IsValidUtf8(std::string_view Bytes) {
  std::size_t I = 0;
  const std::size_t N = Bytes.size();
  while (I < N) {
    // Eight ASCII bytes at a time: the common case.
    std::uint64_t Eight;
    // The mask tests the top bit of all eight bytes; if one is set, the decoder takes over for one
    // sequence.
    if (N - I >= 8 &&
        (std::memcpy(&Eight, Bytes.data() + I, 8), (Eight & 0x8080808080808080ull) == 0)) {
      I += 8;
      continue;
    }
    const std::size_t Len = Utf8SequenceLength(Bytes.substr(I));
    if (Len == 0) return false;
    I += Len;
  }
  return true;
}

}  // namespace mirsek
