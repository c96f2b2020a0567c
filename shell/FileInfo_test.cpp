// Bytes shown on the screen with every byte kept visible.
#include "shell/FileInfo.h"

#include <gtest/gtest.h>

#include <string>

namespace mirsek {
namespace {

TEST(EscapedTextFromBytes, ShowsEachByteOfAnInvalidSequenceAsHex) {
  struct TCase {
    std::string Bytes;
    QString Shown;
  };
  const TCase Cases[] = {
      {"plain.txt", QStringLiteral("plain.txt")},
      {"caf\xC3\xA9", QStringLiteral("caf\u00E9")},
      {"caf\xE9.txt", QStringLiteral("caf\\xE9.txt")},
      {"\xE9\xE9", QStringLiteral("\\xE9\\xE9")},
      {"\xC3", QStringLiteral("\\xC3")},                             // cut off at the end
      {"\xC0\xAF", QStringLiteral("\\xC0\\xAF")},                    // overlong "/"
      {"\xED\xA0\x80", QStringLiteral("\\xED\\xA0\\x80")},           // a surrogate
      {"\xF4\x90\x80\x80", QStringLiteral("\\xF4\\x90\\x80\\x80")},  // above U+10FFFF
      {"\xF0\x9F\x98\x80!", QStringLiteral("\U0001F600!")},
      {"a\xFF"
       "b\xE2\x82\xAC",
       QStringLiteral("a\\xFFb\u20AC")},
      {"", QString()},
  };
  for (const TCase& C : Cases) {
    EXPECT_EQ(EscapedTextFromBytes(C.Bytes), C.Shown) << C.Bytes;
  }
}

}  // namespace
}  // namespace mirsek
