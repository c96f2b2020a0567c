// The first hits of a file, read only as far as they need: the same hits as FindAll.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "engine/uFinder.h"
#include "tests/support/TestTempDir.h"

namespace mirsek {
namespace {

using mirsek::testing::TTempDir;

// Holds no expected hits: the test takes them from FindAll with the same settings.
struct TFirstCase {
  const char* Name;
  std::string Content;
  std::string Pattern;
  bool IgnoreCase;
  bool WholeWords;
  TMatchMode Mode;
};

// Files larger than the first window (1 MiB) put hits across the windows' ends.
std::string Big(std::size_t Size, const std::vector<std::pair<std::size_t, std::string>>& At) {
  std::string S(Size, 'x');
  // The newlines go in before the texts, so none can split a placed word. Offset 0 has no x before
  // it, so "x\nx" occurs at the other newlines only, 32430 times in 3 MiB.
  for (std::size_t I = 0; I < Size; I += 97) S[I] = '\n';
  // Overwrites in list order and keeps the size as long as Pos plus the text's length stays within
  // Size; a Pos beyond the end throws.
  for (const auto& [Pos, Text] : At) S.replace(Pos, Text.size(), Text);
  return S;
}

// In the window-end cases " cat" fills the last four bytes before 1 MiB, so the byte that decides
// the whole-word test, "s" or a blank, is the first one after that boundary.
std::vector<TFirstCase> Cases() {
  constexpr std::size_t MiB = 1 << 20;
  return {
      {"first and last byte", "cat in the middle cat", "cat", false, true, mmAny},
      {"overlapping", "aaaa", "aa", false, false, mmAny},
      {"two words, same position", "foobar foo", "foo foobar", false, false, mmAny},
      {"ignore case", "Hello HELLO hElLo", "hello", true, false, mmAny},
      {"whole words refuse", "cats tomcat cat-dog (cat)", "cat", false, true, mmAll},
      {"exact phrase", "red apple, red  apple", "red apple", false, false, mmExact},
      {"hit ending at a window's end, not a whole word",
       Big(3 * MiB, {{MiB - 4, " cat"}, {MiB, "s"}, {2 * MiB + 5, " cat "}}), "cat", false, true,
       mmAny},
      {"hit ending at a window's end, a whole word", Big(3 * MiB, {{MiB - 4, " cat"}, {MiB, " "}}),
       "cat", false, true, mmAny},
      {"hit across a window's end", Big(5 * MiB, {{MiB - 2, "needle"}, {3 * MiB - 1, "needle"}}),
       "needle ne", false, false, mmAny},
      {"more hits than a buffer holds", Big(3 * MiB, {}), "x\nx", false, false, mmExact},
  };
}

// The pattern is set before the options, so the hits are right only if the later setters also
// apply to words already set.
void Configure(TBMHWordsFinder& F, const TFirstCase& C, TScanKernel Kernel) {
  F.SetPattern(C.Pattern);
  F.SetIgnoreCase(C.IgnoreCase);
  F.SetWholeWords(C.WholeWords);
  F.SetMatchMode(C.Mode);
  F.SetScanKernel(Kernel);
}

// Order and length count too: "foo" and "foobar" can both hit at position 1 and differ only in
// WordLength. The size check keeps B[I] in range.
bool SameHits(const std::vector<TFoundWord>& A, const std::vector<TFoundWord>& B) {
  if (A.size() != B.size()) return false;
  for (std::size_t I = 0; I < A.size(); ++I)
    if (A[I].Position != B[I].Position || A[I].WordLength != B[I].WordLength) return false;
  return true;
}

TEST(FinderFirstHits, AreTheFirstHitsOfFindAllOnBothKernels) {
  TTempDir Dir;
  for (const TFirstCase& C : Cases()) {
    const std::string Path = Dir.Write("f", C.Content);
    for (TScanKernel Kernel : {skFast, skHorspool}) {
      SCOPED_TRACE(std::string(C.Name) + (Kernel == skFast ? " (fast)" : " (horspool)"));
      TBMHWordsFinder F;
      Configure(F, C, Kernel);
      F.MapFile(Path);
      // A copy, since FindAll returns a reference to a list the finder owns and the same finder is
      // used again below.
      const std::vector<TFoundWord> All = F.FindAll();
      // The last limit is one more than the hits there are, so it can't be filled and the search
      // has to reach the file's end.
      for (std::size_t Max : {std::size_t{1}, std::size_t{3}, std::size_t{1000}, All.size() + 1}) {
        // Both start with values the checks below refuse, so a call that left them unset would
        // fail.
        std::int64_t Scanned = -1;
        bool Shrunk = true;
        const std::vector<TFoundWord> First = F.FindFirstHits(Max, 1LL << 40, &Scanned, &Shrunk);
        const std::vector<TFoundWord> Expected(
            All.begin(), All.begin() + static_cast<std::ptrdiff_t>(std::min(Max, All.size())));
        EXPECT_TRUE(SameHits(First, Expected))
            << "max " << Max << ": " << First.size() << " of " << Expected.size();
        EXPECT_FALSE(Shrunk);
        // With a limit that the hits can fill, the reading may end early, so the full size is
        // required only here.
        if (Max > All.size()) {
          EXPECT_EQ(Scanned, F.FileSize());
        }
      }
    }
  }
}

TEST(FinderFirstHits, ReadNoFurtherThanTheHitsNeedOrTheLimit) {
  TTempDir Dir;
  constexpr std::int64_t MiB = 1 << 20;
  // Offsets count from 0 and positions from 1: the needles are expected at 11 and 39 MiB + 1.
  const std::string Path = Dir.Write("big", Big(40 * MiB, {{10, "needle"}, {39 * MiB, "needle"}}));
  TBMHWordsFinder F;
  F.SetPattern("needle");
  F.MapFile(Path);

  std::int64_t Scanned = 0;
  std::vector<TFoundWord> Hits = F.FindFirstHits(1, 1LL << 40, &Scanned);
  ASSERT_EQ(Hits.size(), 1u);
  EXPECT_EQ(Hits[0].Position, 11);
  EXPECT_LE(Scanned, 2 * MiB) << "one hit needs only the first window";

  // Below the limit the second hit is not reached, and the limit is kept.
  Hits = F.FindFirstHits(10, 8 * MiB, &Scanned);
  EXPECT_EQ(Hits.size(), 1u);
  // The searched part may end up to one word length, 6 bytes, short of the limit.
  EXPECT_GE(Scanned, 8 * MiB - 6);
  EXPECT_LE(Scanned, 8 * MiB);

  Hits = F.FindFirstHits(10, 1LL << 40, &Scanned);
  ASSERT_EQ(Hits.size(), 2u);
  EXPECT_EQ(Hits[1].Position, 39 * MiB + 1);
  EXPECT_EQ(Scanned, 40 * MiB);

  // Set before the call, so even the needle at offset 10 must not be reported, and Scanned has to
  // drop from 40 MiB to 0.
  const std::atomic<bool> Stop{true};
  Hits = F.FindFirstHits(10, 1LL << 40, &Scanned, nullptr, &Stop);
  EXPECT_TRUE(Hits.empty());
  EXPECT_EQ(Scanned, 0);
}

TEST(FinderFirstHits, NothingToFindGivesNoHits) {
  TTempDir Dir;
  TBMHWordsFinder F;
  F.SetPattern("   ");  // no words
  F.MapFile(Dir.Write("f", "some text"));
  std::int64_t Scanned = -1;
  EXPECT_TRUE(F.FindFirstHits(10, 100, &Scanned).empty());
  // The file stays mapped and contains this word, so only the limit of 0 hits can empty the next
  // result.
  F.SetPattern("text");
  EXPECT_TRUE(F.FindFirstHits(0, 100).empty());
  // MapFile reports no failure; the missing file shows only as size 0, with "text" still the
  // pattern.
  F.MapFile(Dir / "missing");
  EXPECT_TRUE(F.FindFirstHits(10, 100, &Scanned).empty());
  EXPECT_EQ(Scanned, 0);
}

}  // namespace
}  // namespace mirsek
