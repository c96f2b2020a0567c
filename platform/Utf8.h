// UTF-8 as the system checks it: the one decoder behind every "is this text" question.
// Well-formed means no stray or overlong sequences, no surrogates, nothing above U+10FFFF.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace mirsek {

// The length of the well-formed sequence at the start of Bytes (its code point in CodePoint
// when given), or 0 when there is none.
std::size_t Utf8SequenceLength(std::string_view Bytes, std::uint32_t* CodePoint = nullptr);
bool IsValidUtf8(std::string_view Bytes);

}  // namespace mirsek
