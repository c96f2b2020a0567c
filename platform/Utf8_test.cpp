/*
 * Checks the decoder with single sequences on both sides of each limit, then the validator with
 * longer texts that mix its eight-byte steps with decoded sequences.
 */
#include "platform/Utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace mirsek {
namespace {

TEST(Utf8, SequencesAtTheEdgesOfWellFormed) {
  struct {
    std::string Bytes;
    std::size_t Length;
    std::uint32_t CodePoint;
  } Cases[] = {
      {"a", 1, 'a'},
      {std::string(1, '\0'), 1, 0},
      {"\xC3\xA9", 2, 0xE9},
      {"\xE2\x82\xAC", 3, 0x20AC},
      {"\xF0\x9F\x98\x80", 4, 0x1F600},
      {"\xF4\x8F\xBF\xBF", 4, 0x10FFFF},
      {"\xC0\x80", 0, 0},          // overlong NUL
      {"\xC1\xBF", 0, 0},          // overlong
      {"\xE0\x9F\xBF", 0, 0},      // overlong three-byte
      {"\xF0\x8F\xBF\xBF", 0, 0},  // overlong four-byte
      {"\xED\xA0\x80", 0, 0},      // a surrogate
      {"\xF4\x90\x80\x80", 0, 0},  // above U+10FFFF
      {"\xE9", 0, 0},              // Latin-1
      {"\xC3", 0, 0},              // cut short
      {"\x80", 0, 0},              // a stray continuation byte
      {"\xC3\x28", 0, 0},          // not a continuation byte
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Bytes);
    // A value no sequence can decode to, so a code point that was not written shows up.
    std::uint32_t Cp = 0xFFFFFFFF;
    EXPECT_EQ(Utf8SequenceLength(C.Bytes, &Cp), C.Length);
    // On failure the decoder leaves Cp alone, so there is nothing to compare.
    if (C.Length != 0) {
      EXPECT_EQ(Cp, C.CodePoint);
    }
    // Each entry is one sequence at most, so the text is valid exactly when that sequence covers
    // all of it.
    EXPECT_EQ(IsValidUtf8(C.Bytes), C.Length == C.Bytes.size());
  }
}

TEST(Utf8, WholeTextsWithTheFastAsciiRuns) {
  EXPECT_TRUE(IsValidUtf8(""));
  EXPECT_TRUE(IsValidUtf8("plain ascii text, longer than eight bytes"));
  EXPECT_TRUE(IsValidUtf8("twelve bytes\xC3\xA9 and after"));
  EXPECT_FALSE(IsValidUtf8("twelve bytes\xE9 and after"));
  // The first eight bytes pass as one step; the lone lead byte after them must still be caught.
  EXPECT_FALSE(IsValidUtf8("eightbyt\xC3"));
}

}  // namespace
}  // namespace mirsek
