// Bytes as the screen shows them: names in the list and the preview, and texts to be edited.
#include "shell/FileInfo.h"

#include <gtest/gtest.h>

#include <string>

namespace mirsek {
namespace {

// Names shown as file managers show them: bytes that are not UTF-8 as \xE9, control
// characters as visible pictures, never cut off.
TEST(ScreenText, NamesShowEveryByte) {
  const struct {
    std::string Bytes;
    QString Shown;
  } Cases[] = {
      {"plain.txt", QStringLiteral("plain.txt")},
      {"caf\xC3\xA9", QString::fromUtf8("caf\xC3\xA9")},
      {"caf\xE9.txt", QStringLiteral("caf\\xE9.txt")},
      {"two\nlines", QString::fromUtf8("two\xE2\x90\x8Alines")},
      {"tab\there", QString::fromUtf8("tab\xE2\x90\x89here")},
      {"del\x7F", QString::fromUtf8("del\xE2\x90\xA1")},
      {"\xC3", QStringLiteral("\\xC3")},                    // cut-off sequence
      {"\xC0\xAF", QStringLiteral("\\xC0\\xAF")},           // overlong "/"
      {"\xED\xA0\x80", QStringLiteral("\\xED\\xA0\\x80")},  // a surrogate
      {"\xC2\x85", QStringLiteral("\\xC2\\x85")},           // a C1 control
      {"\xF0\x9F\x98\x80", QString::fromUtf8("\xF0\x9F\x98\x80")},
      {std::string("nul\0end", 7), QString::fromUtf8("nul\xE2\x90\x80"
                                                     "end")},
  };
  for (const auto& C : Cases) EXPECT_EQ(ScreenText(C.Bytes), C.Shown) << C.Bytes;
}

// A text to be edited goes back to bytes as typed: no escapes or pictures that would become
// part of the text, only U+FFFD where the bytes are not UTF-8.
TEST(TextFromBytes, DecodesForEditing) {
  const struct {
    std::string Bytes;
    QString Text;
  } Cases[] = {
      {"caf\xC3\xA9", QString::fromUtf8("caf\xC3\xA9")},
      {"caf\xE9.txt", QString::fromUtf8("caf\xEF\xBF\xBD.txt")},
      {"two\nlines", QStringLiteral("two\nlines")},
      {std::string("nul\0end", 7), QString("nul") + QChar(0) + QString("end")},
  };
  for (const auto& C : Cases) {
    EXPECT_EQ(TextFromBytes(C.Bytes), C.Text) << C.Bytes;
    if (C.Text.indexOf(QChar(0xFFFD)) < 0) {
      EXPECT_EQ(BytesFromText(TextFromBytes(C.Bytes)), C.Bytes);
    }
  }
}

}  // namespace
}  // namespace mirsek
