/*
 * Checks the comma text writer and reader against tables of exact results, then against each other
 * on random lists. The tables pin the quoting rules and the looser input that only the reader has
 * to accept, such as blanks as separators and unclosed quotes. The random test mixes quotes,
 * blanks and empty items in many more orders.
 */
#include "platform/CommaText.h"

#include <gtest/gtest.h>

#include <random>

namespace mirsek {
namespace {

using TItems = std::vector<std::string>;

TEST(CommaText, Writes) {
  struct TCase {
    TItems Items;
    std::string Text;
  };
  const TCase Cases[] = {
      {{}, ""},
      {{""}, "\"\""},
      {{"\""}, "\"\"\"\""},
      {{"*.txt", "my docs"}, "*.txt,\"my docs\""},
      {{"a", "", "b"}, "a,,b"},
      {{"", ""}, ","},
      {{"a", ""}, "a,"},
      {{"a,b"}, "\"a,b\""},
      {{"say \"hi\""}, "\"say \"\"hi\"\"\""},
      {{"tab\there"}, "\"tab\there\""},
      {{std::string("nul\0x", 5)}, std::string("\"nul\0x\"", 7)},
      {{"\x7f", "\xc3\xa9t\xc3\xa9"}, "\x7f,\xc3\xa9t\xc3\xa9"},  // only codes 0..32 quote
  };
  for (const TCase& C : Cases) EXPECT_EQ(ToCommaText(C.Items), C.Text) << C.Text;
}

TEST(CommaText, Reads) {
  struct TCase {
    std::string Text;
    TItems Items;
  };
  const TCase Cases[] = {
      {"", {}},
      {"   ", {}},
      {"\"\"", {""}},
      {"\"\"\"\"", {"\""}},
      {"*.txt,\"my docs\"", {"*.txt", "my docs"}},
      {"alpha beta,gamma", {"alpha", "beta", "gamma"}},
      {"\"alpha beta\",gamma", {"alpha beta", "gamma"}},
      {"a,", {"a", ""}},
      {",", {"", ""}},
      {",a", {"", "a"}},
      {"a,,b", {"a", "", "b"}},
      {"a, b ,c", {"a", "b", "c"}},
      {"a, ", {"a"}},  // the comma is not the last character: no empty item
      {"  a\t\tb  ", {"a", "b"}},
      {"\"unclosed, runs on", {"unclosed, runs on"}},
      {"a,\"b", {"a", "b"}},
      {"\"ab\"cd,e", {"ab", "cd", "e"}},
      {"\"a\"\"\"", {"a\""}},
      {std::string("a,b\0,c", 6), {"a", "b"}},  // NUL ends the text
      {"100,150,75,75,75,75", {"100", "150", "75", "75", "75", "75"}},
  };
  for (const TCase& C : Cases) EXPECT_EQ(FromCommaText(C.Text), C.Items) << C.Text;
}

// Whatever the program writes reads back as the same list (items without NUL).
TEST(CommaText, RoundTripsRandomLists) {
  // The fixed seed gives the same lists on each run, so a failure can be repeated.
  std::mt19937 Rng(12345);
  // Separators, quotes and control bytes are mixed with plain letters and byte 255, which must not
  // pass for a blank where char is signed.
  const std::string Alphabet = "ab ,\"\t\r\n\x01\x1f\xffx";
  for (int Round = 0; Round < 2000; ++Round) {
    // Zero to four items of zero to five bytes, so the empty list and the list of one empty item
    // can both come up.
    TItems Items(Rng() % 5);
    for (std::string& Item : Items) {
      const std::size_t Len = Rng() % 6;
      for (std::size_t I = 0; I < Len; ++I) Item += Alphabet[Rng() % Alphabet.size()];
    }
    const std::string Text = ToCommaText(Items);
    ASSERT_EQ(FromCommaText(Text), Items) << Text;
  }
}

}  // namespace
}  // namespace mirsek
