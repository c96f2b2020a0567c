// The word finder over bytes the caller has read (FindIn): the answer and cursor of Find over
// a file with the same bytes, for both kernels, at the edges the vector scan and the blocks of
// the stop check cut.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/uFinder.h"
#include "tests/support/TestTempDir.h"

namespace mirsek {
namespace {

constexpr std::int64_t Block = 4 << 20;  // the scan's block between stop checks

struct TCase {
  const char* Name;
  std::string Content;
  std::string Pattern;
  bool IgnoreCase;
  bool WholeWords;
  TMatchMode Mode;
  std::int64_t Expected;  // the first hit from 1; 0: no match
};

std::string At(std::size_t Size, std::size_t Pos, const std::string& Word, char Fill = '.') {
  std::string S(Size, Fill);
  S.replace(Pos, Word.size(), Word);
  return S;
}

std::vector<TCase> Cases() {
  const std::string Long255 = std::string(254, 'e') + "q";
  std::vector<TCase> C = {
      // the word's rarest bytes ("q", "z") at the buffer's first and last byte
      {"rarest byte first", "qeee tail", "qeee", false, false, mmAny, 1},
      {"rarest byte last", "tail eeez", "eeez", false, false, mmAny, 6},
      {"word is the whole buffer", "zq", "zq", false, true, mmAny, 1},
      {"last byte cut off", "tail eee", "eeez", false, false, mmAny, 0},
      // case variants: only a to z fold
      {"mixed case", "xx ReTuRn 0", "return 0", true, false, mmExact, 4},
      {"case sensitive", "xx ReTuRn 0", "return 0", false, false, mmExact, 0},
      {"no fold beyond ASCII", "\xC9MILE", "\xE9mile", true, false, mmAny, 0},
      {"punctuation next to letters", "@[`{", "`{", true, false, mmAny, 3},
      // phrases of repeated bytes: every start counts, overlaps too
      {"repeated bytes", "aaaaab", "aaab", false, false, mmExact, 3},
      {"repeated phrase", "ab ab ab c", "ab ab c", false, false, mmExact, 4},
      {"blanks inside a phrase", "x  y x y", "x y", false, false, mmExact, 6},
      // NUL bytes in the text, one-byte words
      {"NUL bytes around", std::string("\0\0word\0", 7), "word", false, true, mmAny, 0},
      {"NUL bytes, no boundary", std::string("\0\0word\0", 7), "word", false, false, mmAny, 3},
      {"NUL in an exact phrase", std::string("a\0b", 3), std::string("a\0b", 3), false, false,
       mmExact, 1},
      {"one byte", "....x", "x", false, false, mmAny, 5},
      {"one byte, whole word", "xx x", "x", false, true, mmAny, 4},
      {"one byte, ignoring case", "..Q", "q", true, false, mmAny, 3},
      // the longest word the finder takes
      {"255 bytes", "a " + Long255 + " b", Long255, false, true, mmAny, 3},
      {"255 bytes, one short", "a " + Long255.substr(1), Long255, false, false, mmAny, 0},
      // match modes
      {"all of two, one missing", "alpha beta", "alpha gamma", false, false, mmAll, 0},
      {"all of two", "gamma alpha", "alpha gamma", false, false, mmAll, 1},
      {"any of two", "gamma alpha", "alpha gamma", false, false, mmAny, 7},
  };
  // Candidates at every offset around the 32- and 64-byte steps of the vector scan.
  for (std::size_t Pos = 0; Pos < 140; Pos += 1) {
    C.push_back({"vector step", At(200, Pos, "return 0"), "return 0", false, false, mmExact,
                 static_cast<std::int64_t>(Pos) + 1});
  }
  // A near miss next to the hit: the filter bytes match, the word does not.
  C.push_back({"near miss before a hit", At(200, 60, "retur. 0 return 0"), "return 0", false, false,
               mmExact, 70});
  // Across and at the end of the first block the stop check cuts: its windows end at E.
  const auto B = static_cast<std::size_t>(Block);
  const std::size_t E = B + 4;
  C.push_back(
      {"across a block end", At(B + 50, E - 3, " word "), "word", false, true, mmAny, Block + 3});
  C.push_back({"ends at a block end, a letter after it", At(B + 50, E - 5, " wordx"), "word", false,
               true, mmAny, 0});
  C.push_back({"ends at a block end, a blank after it", At(B + 50, E - 5, " word "), "word", false,
               true, mmAny, Block + 1});
  C.push_back(
      {"in the second block", At(2 * B + 9, B + 7, "zq"), "zq", false, false, mmAny, Block + 8});
  return C;
}

class FinderInMemory : public ::testing::TestWithParam<TScanKernel> {};

INSTANTIATE_TEST_SUITE_P(Kernels, FinderInMemory, ::testing::Values(skFast, skHorspool),
                         [](const auto& Info) {
                           return std::string(Info.param == skFast ? "Fast" : "Horspool");
                         });

TEST_P(FinderInMemory, TheAnswerAndCursorOfFindOverTheSameBytes) {
  testing::TTempDir Dir;
  for (const TCase& C : Cases()) {
    TBMHWordsFinder F;
    F.SetScanKernel(GetParam());
    F.SetIgnoreCase(C.IgnoreCase);
    F.SetWholeWords(C.WholeWords);
    F.SetMatchMode(C.Mode);
    F.SetPattern(C.Pattern);
    F.MapFile(Dir.Write("f", C.Content));
    ASSERT_EQ(F.FileSize(), static_cast<std::int64_t>(C.Content.size())) << C.Name;
    const std::int64_t Mapped = F.Find();
    const std::int64_t MappedPos = F.ScanPos();
    EXPECT_EQ(Mapped, C.Expected) << C.Name;
    // The mapping stays; FindIn looks only at the bytes it is given.
    const auto* Bytes = reinterpret_cast<const unsigned char*>(C.Content.data());
    const auto Size = static_cast<std::int64_t>(C.Content.size());
    EXPECT_EQ(F.FindIn(Bytes, Size), C.Expected) << C.Name;
    EXPECT_EQ(F.ScanPos(), MappedPos) << C.Name;
    // Again: nothing of the previous call is kept.
    EXPECT_EQ(F.FindIn(Bytes, Size), C.Expected) << C.Name;
  }
}

TEST_P(FinderInMemory, NothingToSearchAndAStopFindNothing) {
  TBMHWordsFinder F;
  F.SetScanKernel(GetParam());
  F.SetPattern("word");
  const std::string Text = std::string(3 * Block, ' ') + "word";
  const auto* Bytes = reinterpret_cast<const unsigned char*>(Text.data());
  EXPECT_EQ(F.FindIn(Bytes, 0), 0);
  EXPECT_EQ(F.FindIn(nullptr, 0), 0);
  EXPECT_EQ(F.FindIn(Bytes, static_cast<std::int64_t>(Text.size())), 3 * Block + 1);
  // A stop request ends the scan at the next block, with no hit.
  F.SetStopCheck([](const void*) { return true; }, nullptr);
  EXPECT_EQ(F.FindIn(Bytes, static_cast<std::int64_t>(Text.size())), 0);
  // A word of 256 bytes is refused as for a file; nothing of it is searched.
  EXPECT_THROW(F.SetPattern(std::string(256, 'a')), EPatternTooLarge);
  F.SetStopCheck(nullptr, nullptr);
  EXPECT_EQ(F.FindIn(Bytes, static_cast<std::int64_t>(Text.size())), 0);
}

}  // namespace
}  // namespace mirsek
