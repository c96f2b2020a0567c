// Comma text: a list of texts kept in one INI value.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace mirsek {

// Items separated by commas; an item holding a byte of code 0 to 32, a double quote or a
// comma is enclosed in double quotes with its quotes doubled. The empty list is the empty
// text; a list of one empty item is "".
std::string ToCommaText(const std::vector<std::string>& Items);

// Reads a comma text. Blanks and control characters outside quotes separate items as commas
// do; a trailing comma adds an empty item. A quote that is never closed runs to the end of
// the text. A NUL byte ends the text, as it ends a C string.
std::vector<std::string> FromCommaText(std::string_view Text);

}  // namespace mirsek
