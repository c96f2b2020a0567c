// Words regardless of case by Unicode simple case folding: letters beyond a-z, what simple
// folding leaves apart, bytes that are not UTF-8, whole words, the match modes, block ends.
#include "engine/uUnicodeCase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "platform/FileMap.h"
#include "tests/support/TestTempDir.h"

namespace mirsek {
namespace {

TEST(UnicodeFold, SimpleFoldingAndItsOrbits) {
  EXPECT_EQ(SimpleFold(U'É'), U'é');
  EXPECT_EQ(SimpleFold(U'ß'), U'ß');       // full folding would give "ss"; simple does not
  EXPECT_EQ(SimpleFold(U'\u1E9E'), U'ß');  // capital sharp s
  EXPECT_EQ(SimpleFold(U'\u212A'), U'k');  // Kelvin sign
  EXPECT_EQ(FoldOrbit(U'k'), (std::vector<char32_t>{U'K', U'k', U'\u212A'}));
  EXPECT_EQ(FoldOrbit(U'σ'), (std::vector<char32_t>{U'Σ', U'ς', U'σ'}));
  EXPECT_EQ(FoldOrbit(U'1'), (std::vector<char32_t>{U'1'}));
  // Every code point that simple folding changes is in the orbit of what it folds to.
  int Changed = 0;
  for (char32_t C = 0; C <= 0x10FFFF; ++C) {
    if (C >= 0xD800 && C <= 0xDFFF) continue;
    const char32_t F = SimpleFold(C);
    if (F == C) continue;
    ++Changed;
    const std::vector<char32_t> O = FoldOrbit(F);
    ASSERT_TRUE(std::find(O.begin(), O.end(), C) != O.end())
        << std::hex << static_cast<std::uint32_t>(C);
    ASSERT_EQ(FoldOrbit(C), O) << std::hex << static_cast<std::uint32_t>(C);
  }
  EXPECT_GT(Changed, 1000);
}

struct TCase {
  const char* Words;
  const char* Content;
  bool Whole;
  TMatchMode Mode;
  bool Match;
};

const TCase Cases[] = {
    {"émile", "dear Émile", false, mmAny, true},
    {"ÉMILE", "dear émile", false, mmAny, true},
    {"straße", "STRASSE", false, mmAny, false},  // simple folding keeps ß apart from ss
    {"straße", "STRAẞE", false, mmAny, true},
    {"STRASSE", "straße", false, mmAny, false},
    {"Σοφία", "ΣΟΦΊΑ σοφία", false, mmAny, true},
    {"λόγος", "ΛΌΓΟΣ", false, mmAny, true},  // final sigma folds as sigma
    {"kelvin", "\u212Aelvin", false, mmAny, true},
    {"best", "BEſT", false, mmAny, true},  // long s folds to s: not a word for a-z alone
    {"xkx", "X\u212AX", false, mmAny, true},
    {"hello", "HeLLo", false, mmAny, true},  // a-z as ever
    // bytes that are not UTF-8 compare as bytes, on both sides
    {"a\xff"
     "b",
     "xa\xff"
     "bx",
     false, mmAny, true},
    {"a\xff"
     "b",
     "A\xff"
     "B",
     false, mmAny, true},
    {"\xc3", "\xc3\xa9", false, mmAny, true},  // a lone lead byte is a byte
    {"émile", "\xc3\x89mile", false, mmAny, true},
    {"émile", "\xc3mile", false, mmAny, false},
    // whole words with the finder's boundary bytes; letters beyond ASCII are no boundary
    {"émile", "(Émile)", true, mmAny, true},
    {"émile", "xÉmile", true, mmAny, false},
    {"émile", "Émileé", true, mmAny, false},
    {"émile", "Émilex Émile.", true, mmAny, true},
    // the match modes decide as the word finder does
    {"émile zoë", "ÉMILE", false, mmAny, true},
    {"émile zoë", "ÉMILE", false, mmAll, false},
    {"émile zoë", "ZOË and ÉMILE", false, mmAll, true},
    {"émile zoë", "ÉMILE ZOË", false, mmExact, true},
    {"émile zoë", "ÉMILE  ZOË", false, mmExact, false},
    {"   ", "   ", false, mmAny, false},
};

class UnicodeWordsCases : public ::testing::TestWithParam<TCase> {};
INSTANTIATE_TEST_SUITE_P(Table, UnicodeWordsCases, ::testing::ValuesIn(Cases));

TEST_P(UnicodeWordsCases, MatchesBySimpleFolding) {
  const TCase& C = GetParam();
  testing::TTempDir Dir;
  TUnicodeWordsFinder F;
  F.SetWords(C.Words, C.Mode, C.Whole);
  EXPECT_EQ(F.FileMatches(Dir.Write("f", C.Content)), C.Match) << C.Words << " in " << C.Content;
}

// The file is read in overlapping blocks of 4 MiB: a word across a block end is found, and a
// whole-word test at the block end sees the byte after it.
TEST(UnicodeWords, WordsAcrossBlockEnds) {
  const std::size_t Block = 4 << 20;
  testing::TTempDir Dir;
  TUnicodeWordsFinder F;
  F.SetWords("émile", mmAny, true);
  for (const std::size_t At : {Block - 3, Block - 6, Block, Block + 1}) {
    std::string Text(At, 'x');
    Text.back() = ' ';
    const std::string Across = Dir.Write("a", Text + "ÉMILE tail");
    EXPECT_TRUE(F.FileMatches(Across)) << At;
    const std::string Glued = Dir.Write("b", Text + "ÉMILEtail");
    EXPECT_FALSE(F.FileMatches(Glued)) << At;
  }
}

// The comparison starts near the first place of a word's ASCII run: a hit long before it,
// runs that belong to no hit, and hits whose letters before the run are long or beyond ASCII
// are all judged as from the file's start.
TEST(UnicodeWords, TheFirstRunOnlyMovesTheStartOfTheComparison) {
  struct TCase {
    const char* Words;
    bool Whole;
    std::string Content;
    bool Matches;
  };
  const std::string Far(3000, '.');
  const TCase Cases[] = {
      {"\u00e9\u00e9\u00e9spinlock", false, Far + "\u00c9\u00c9\u00c9\u017fPINLOC\u212a", true},
      {"\u00e9\u00e9\u00e9spinlock", false, "pinloc " + Far + "\u00c9\u00c9\u00c9SPINLOCK", true},
      {"\u00e9\u00e9\u00e9spinlock", false, "pinloc " + Far + "\u00c9\u00c9SPINLOCK", false},
      {"spinlock", true, "xspinlock " + Far + " spinlock.", true},
      {"spinlock", true, "xspinlock " + Far + " spinlocks", false},
      {"spinlock", true, "spinlockx" + Far, false},
      {"spinlock", true, "(spinlock)" + Far, true},
      {"mutex spinlock", false, "MUTEX" + Far + "pinloc", true},
      {"mutex spinlock", false, "pinloc" + Far + "sPINLOCK", true},
  };
  testing::TTempDir Dir;
  for (const TCase& C : Cases) {
    TUnicodeWordsFinder F;
    F.SetWords(C.Words, mmAny, C.Whole);
    const std::string Path = Dir.Write("f", C.Content);
    EXPECT_EQ(F.FileMatches(Path), C.Matches) << C.Words << " in " << C.Content.substr(0, 20);
    const TFd Fd(OpenForRead(Path));
    EXPECT_EQ(F.FdMatches(Fd.Get(), Path, false, static_cast<std::int64_t>(C.Content.size())),
              C.Matches)
        << C.Words;
  }
}

TEST(UnicodeWords, LongWordsKeepTheFindersRule) {
  TUnicodeWordsFinder F;
  EXPECT_NO_THROW(F.SetWords(std::string(255, 'a'), mmAny, false));
  EXPECT_THROW(F.SetWords(std::string(256, 'a'), mmAny, false), EPatternTooLarge);
}

// A file of one block is read once for the word finder's first look and the comparison, a
// larger one in overlapping blocks; the size the caller saw only saves the read of the end.
TEST(UnicodeWords, OneReadAndTheSizeSeenGiveTheSameAnswers) {
  const std::size_t Block = 4 << 20;
  struct TCase {
    const char* Name;
    std::string Content;
    const char* Words;
    TMatchMode Mode;
    bool Match;
  };
  const TCase Cases[] = {
      {"a letter beyond ASCII", "x \xc3\x89MILE y", "\xc3\xa9mile", mmAny, true},
      {"the ASCII run absent", "x \xc3\x89MIL y", "\xc3\xa9mile", mmAny, false},
      {"the run present, the letter not", "x eMILE y", "\xc3\xa9mile", mmAny, false},
      {"the Kelvin sign",
       "\xe2\x84\xaa"
       "ernel",
       "kernel", mmAny, true},
      {"all of two, one missing", "\xc3\x89MILE", "\xc3\xa9mile zo\xc3\xab", mmAll, false},
      {"an empty file", "", "\xc3\xa9mile", mmAny, false},
      {"the last bytes of one block", std::string(Block - 6, ' ') + "\xc3\x89MILE", "\xc3\xa9mile",
       mmAny, true},
      {"across the first block end", std::string(Block - 3, ' ') + "\xc3\x89MILE", "\xc3\xa9mile",
       mmAny, true},
      {"larger than a block, absent", std::string(Block + 9, ' ') + "emile", "\xc3\xa9mile", mmAny,
       false},
      {"mapped for the runs, absent", std::string(1 << 20, ' ') + "\xc3\x89MIL", "\xc3\xa9mile",
       mmAny, false},
      {"mapped for the runs, present", std::string(1 << 20, ' ') + "\xc3\x89MILE", "\xc3\xa9mile",
       mmAny, true},
      {"mapped for the runs, the letter not", std::string(1 << 20, ' ') + "eMILE", "\xc3\xa9mile",
       mmAny, false},
  };
  testing::TTempDir Dir;
  for (const TCase& C : Cases) {
    const std::string Path = Dir.Write("f", C.Content);
    TUnicodeWordsFinder F;
    F.SetWords(C.Words, C.Mode, true);
    EXPECT_EQ(F.FileMatches(Path), C.Match) << C.Name;
    const auto Size = static_cast<std::int64_t>(C.Content.size());
    for (const std::int64_t Seen : {Size, std::int64_t{-1}, Size - 1, Size + 1}) {
      const TFd Fd(OpenForRead(Path));
      ASSERT_GE(Fd.Get(), 0);
      EXPECT_EQ(F.FdMatches(Fd.Get(), Path, false, Seen), C.Match) << C.Name << ", size " << Seen;
    }
  }
}

// Most files are decided by the word finder alone: a word it finds whole, or an ASCII word it
// does not find in a file without its letters' partners beyond ASCII. The others still go to
// the comparison by folding; every way gives its answer, in a small file, one mapped for the
// finder and one beyond a block.
TEST(UnicodeWords, TheWordFinderDecidesOnlyWhatFoldingWould) {
  struct TCase {
    const char* Words;
    TMatchMode Mode;
    bool Whole;
    const char* Content;
    bool Match;
  };
  const TCase Cases[] = {
      {"spinlock", mmAny, false, "x SPINLOCK y", true},
      {"spinlock", mmAny, false, "\u017fpinloc\u212a", true},
      {"spinlock", mmAny, false, "pinlock \u017f \u212a", false},  // partners, but no hit
      {"spinlock", mmAny, false, "spin lock", false},
      {"spinlock", mmAny, true, "spinlocks (spinlock)", true},  // the second hit stands alone
      {"spinlock", mmAny, true, "spinlocks \u017fpinlock", true},
      {"spinlock", mmAny, true, "spinlocks \u017fpinlocks", false},
      {"spinlock mutex", mmAll, false, "MUTEX spinlock", true},
      {"spinlock mutex", mmAll, false, "MUTEX \u017fpinlock", true},
      {"spinlock mutex", mmAll, false, "spinlock", false},
      {"spinlock mutex", mmAny, false, "MUTEX", true},
      {"mutex spinlock", mmAny, false, "\u017fpinlock", true},
      {"\u00e9mile spinlock", mmAny, false, "\u00c9MILE", true},
      {"\u00e9mile spinlock", mmAll, false, "\u00e9MILE SPINLOCK", true},
      {"\u00e9mile spinlock", mmAll, false, "\u00c9MILE SPINLOCK", true},
      {"\u00e9mile spinlock", mmAll, false, "EMILE SPINLOCK", false},
      {"spin lock", mmExact, false, "SPIN LOCK", true},
      {"spin lock", mmExact, false, "\u017fpin lock", true},
      {"spin lock", mmExact, false, "spin  lock", false},
  };
  testing::TTempDir Dir;
  for (const TCase& C : Cases) {
    TUnicodeWordsFinder F;
    F.SetWords(C.Words, C.Mode, C.Whole);
    for (const std::size_t Before : {std::size_t{0}, std::size_t{1} << 20, (std::size_t{4} << 20) + 7}) {
      const std::string Content = std::string(Before, ' ') + C.Content;
      const std::string Path = Dir.Write("f", Content);
      EXPECT_EQ(F.FileMatches(Path), C.Match) << C.Words << " in " << C.Content << ", " << Before;
      const TFd Fd(OpenForRead(Path));
      EXPECT_EQ(F.FdMatches(Fd.Get(), Path, false, static_cast<std::int64_t>(Content.size())),
                C.Match)
          << C.Words << " in " << C.Content << ", " << Before;
    }
  }
}

// Valid UTF-8 only, against a plain reference: both sides folded code point by code point,
// compared at every place, whole words by the boundary bytes around the place.
TEST(UnicodeWords, EveryFileAsTheFoldedTextHoldsTheWord) {
  const char* Pieces[] = {"spin", "SPIN", "lock", "LOC", "\u212a", "\u017f", "k", "s", "S",
                          "\u00e9", "\u00c9", "mile", " ", ".", "x", "\n", "\u03a3", "\u03c2",
                          "\u03c3", "ss", "\u00df", "\u1e9e"};
  const char* Words[] = {"spinlock", "SPINLOCK", "k", "s", "\u00e9mile", "\u03c3s", "loc\u212a",
                         "ss", "\u00df"};
  const auto Decode = [](std::string_view S) {
    // (folded code point, byte start) per character; valid UTF-8 assumed
    std::vector<std::pair<char32_t, std::size_t>> Out;
    for (std::size_t I = 0; I < S.size();) {
      const auto B = static_cast<unsigned char>(S[I]);
      const std::size_t Len = B < 0x80 ? 1 : B < 0xE0 ? 2 : B < 0xF0 ? 3 : 4;
      char32_t C = Len == 1 ? B : B & (0x7F >> Len);
      for (std::size_t K = 1; K < Len; ++K) C = (C << 6) | (static_cast<unsigned char>(S[I + K]) & 0x3F);
      Out.emplace_back(SimpleFold(C), I);
      I += Len;
    }
    return Out;
  };
  const auto Holds = [&](std::string_view Text, std::string_view Word, bool Whole) {
    const auto T = Decode(Text), W = Decode(Word);
    for (std::size_t At = 0; At + W.size() <= T.size(); ++At) {
      bool Same = true;
      for (std::size_t K = 0; K < W.size() && Same; ++K) Same = T[At + K].first == W[K].first;
      if (!Same) continue;
      const std::size_t S = T[At].second;
      const std::size_t E = At + W.size() < T.size() ? T[At + W.size()].second : Text.size();
      if (!Whole || ((S == 0 || WordBoundaryChars[static_cast<unsigned char>(Text[S - 1])]) &&
                     (E == Text.size() || WordBoundaryChars[static_cast<unsigned char>(Text[E])])))
        return true;
    }
    return false;
  };
  std::mt19937 Random(31122026);
  testing::TTempDir Dir;
  std::vector<std::string> Files, Paths;
  for (int I = 0; I < 200; ++I) {
    std::string T;
    const std::size_t Count = Random() % 30;
    for (std::size_t K = 0; K < Count; ++K) T += Pieces[Random() % std::size(Pieces)];
    Files.push_back(T);
    Paths.push_back(Dir.Write(std::to_string(I), T));
  }
  for (const char* W : Words) {
    for (const bool Whole : {false, true}) {
      TUnicodeWordsFinder F;
      F.SetWords(W, mmAny, Whole);
      for (std::size_t I = 0; I < Files.size(); ++I)
        EXPECT_EQ(F.FileMatches(Paths[I]), Holds(Files[I], W, Whole))
            << W << (Whole ? " whole" : "") << " in " << Files[I];
    }
  }
}

}  // namespace
}  // namespace mirsek
