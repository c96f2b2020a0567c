/*
 * Checks the word finder from its tables up: boundary bytes and upper-casing, then splitting and
 * ordering a pattern into words, then the scan over mapped files. Tests of the scan set a pattern
 * and options, map a file written to a temporary folder, and read 1-based positions from Find,
 * FindAll or NextFound, 0 meaning no hit. The tests parameterised by kernel run once for each of
 * the two scan kernels, which must agree. The last part compares both kernels on random texts with
 * a plain scan written out here, which borrows the finder's own words and skip tables.
 */
#include "engine/uFinder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "tests/support/TestTempDir.h"

namespace mirsek {
namespace {

namespace fs = std::filesystem;

using testing::TTempDir;

// Filled by position in braces, as in {false, true, mmAny} for whole words, so the order of the
// fields matters to the tables below.
struct TOptions {
  bool IgnoreCase = false;
  bool WholeWords = false;
  TMatchMode Mode = mmAny;
};

// Sets the pattern before the options on purpose or not, the result is the same: changing the case
// or match mode builds the words again from the kept pattern.
void Configure(TBMHWordsFinder& F, const std::string& Pattern, const TOptions& O) {
  F.SetPattern(Pattern);
  F.SetIgnoreCase(O.IgnoreCase);
  F.SetWholeWords(O.WholeWords);
  F.SetMatchMode(O.Mode);
}

// ---- Tables ----

TEST(FinderTables, WordBoundaryCharsAreExactlyTheListedBytes) {
  // The size check catches a wrongly typed escape in this list, which would otherwise shift what
  // the loop expects. The bytes '&', '-', '[' and ']' are absent, which is why FindTable expects
  // no whole-word hit in "cat-dog" or "[cat]".
  const std::string Listed = "\t\n\r !\"#$%'()*+,./:;<=>?@\\|";
  ASSERT_EQ(Listed.size(), 26u);
  for (int C = 0; C < 256; ++C) {
    // NUL is no boundary, so a whole word directly beside a NUL byte in a binary file is rejected.
    const bool Expected = Listed.find(static_cast<char>(C)) != std::string::npos && C != 0;
    EXPECT_EQ(WordBoundaryChars[static_cast<std::size_t>(C)], Expected) << "byte " << C;
  }
}

TEST(FinderTables, UpperCasingChangesOnlyAsciiLetters) {
  for (int C = 0; C < 256; ++C) {
    // For example 'a' (97) becomes 'A' (65), while '`' (96) and '{' (123), just outside the range,
    // stay as they are.
    const int Expected = (C >= 'a' && C <= 'z') ? C - 32 : C;
    EXPECT_EQ(UpperCaseTable[static_cast<std::size_t>(C)], Expected) << "byte " << C;
  }
  // The two bytes of the UTF-8 letter pass through unchanged, so folding keeps the length and
  // positions in folded and raw text agree.
  EXPECT_EQ(UpperCaseAscii("h\xC3\xA9llo_[z]"), "H\xC3\xA9LLO_[Z]");
}

// ---- Building the words ----

struct TSplitCase {
  const char* Name;
  std::string Pattern;
  TMatchMode Mode;
  // In the order the finder keeps them, which is the order in which Find tries them.
  std::vector<std::string> Words;
};

// Words are sorted longest first, then without regard to case, and ties keep their order in the
// pattern: "b A a B" gives A, a, b, B. The case "_ Z a" pins the direction of the fold: with lower
// case '_' (95) comes before 'a' (97) and 'z' (122), with upper case it would come last.
TEST(FinderWords, SplitQuoteAndOrder) {
  const std::vector<TSplitCase> Cases = {
      {"quoted phrase and word", "\"hello world\" foo", mmAny, {"hello world", "foo"}},
      {"exact keeps the text whole", "\"hello world\" foo", mmExact, {"\"hello world\" foo"}},
      {"all splits as any", "\"hello world\" foo", mmAll, {"hello world", "foo"}},
      {"quote inside a word is a byte", "ab\"cd", mmAny, {"ab\"cd"}},
      {"quoted word then a word", "\"ab\"cd", mmAny, {"ab", "cd"}},
      {"doubled quote inside quotes", "\"a\"\"b\"", mmAny, {"a\"b"}},
      {"unclosed quote runs to the end", "x \"to the end", mmAny, {"to the end", "x"}},
      {"empty quotes give an empty word", "\"\" x", mmAny, {"x", ""}},
      {"only blanks", "   \t ", mmAny, {}},
      {"only blanks, all", "  ", mmAll, {}},
      {"longest first", "ab cde f", mmAny, {"cde", "ab", "f"}},
      {"control bytes separate",
       "a\tb\nc\x01"
       "d",
       mmAny,
       {"a", "b", "c", "d"}},
      {"equal length: case-insensitive, stable", "b A a B", mmAny, {"A", "a", "b", "B"}},
      {"letters fold to lower case", "_ Z a", mmAny, {"_", "a", "Z"}},
      {"duplicates stay", "x x", mmAny, {"x", "x"}},
      {"a NUL ends the text", std::string("ab\0cd", 5), mmAny, {"ab"}},
      {"exact keeps leading blanks", "  a ", mmExact, {"  a "}},
  };
  for (const TSplitCase& C : Cases) {
    TBMHWordsFinder F;
    F.SetMatchMode(C.Mode);
    F.SetPattern(C.Pattern);
    EXPECT_EQ(F.Words(), C.Words) << C.Name;
    // The pattern is kept as given, including quotes and what follows a NUL, since a later change
    // of mode has to split it anew.
    EXPECT_EQ(F.Pattern(), C.Pattern) << C.Name;
  }
}

// Each setter derives the words again from the untouched pattern. Were the upper-cased form stored
// in its place, switching IgnoreCase off could not bring back "red Apple".
TEST(FinderWords, IgnoreCaseAndMatchModeRebuildTheWords) {
  TBMHWordsFinder F;
  F.SetPattern("red Apple");
  EXPECT_EQ(F.Words(), (std::vector<std::string>{"Apple", "red"}));
  F.SetIgnoreCase(true);
  EXPECT_EQ(F.Pattern(), "red Apple");
  EXPECT_EQ(F.WorkPattern(), "RED APPLE");
  EXPECT_EQ(F.Words(), (std::vector<std::string>{"APPLE", "RED"}));
  F.SetMatchMode(mmExact);
  EXPECT_EQ(F.Words(), (std::vector<std::string>{"RED APPLE"}));
  F.SetIgnoreCase(false);
  EXPECT_EQ(F.Words(), (std::vector<std::string>{"red Apple"}));
  F.SetMatchMode(mmAny);
  EXPECT_EQ(F.Words(), (std::vector<std::string>{"Apple", "red"}));
}

TEST(FinderWords, TextFollowsIgnoreCase) {
  TBMHWordsFinder F;
  F.SetText("Some text");
  EXPECT_EQ(F.WorkText(), "Some text");
  F.SetIgnoreCase(true);
  EXPECT_EQ(F.Text(), "Some text");
  EXPECT_EQ(F.WorkText(), "SOME TEXT");
  // Text set while case is ignored is folded at once, not just when the option changes.
  F.SetText("abc");
  EXPECT_EQ(F.WorkText(), "ABC");
}

// The limit holds for each word, not for the pattern as a whole, unless the mode makes the whole
// pattern one word. A length of 255 is also the largest value an 8-bit skip table entry can hold.
TEST(FinderWords, LengthLimit) {
  TBMHWordsFinder F;
  EXPECT_NO_THROW(F.SetPattern(std::string(255, 'a')));
  ASSERT_EQ(F.Words().size(), 1u);
  try {
    F.SetPattern("x " + std::string(256, 'a'));
    FAIL() << "no exception";
  } catch (const EPatternTooLarge& E) {
    EXPECT_STREQ(E.what(), "Length of text to be found must be 255 characters or less");
  }
  // The exception is one of the system's errors.
  EXPECT_THROW(F.SetPattern(std::string(300, 'b')), Exception);

  // In exact mode the limit is on the whole text, however short its parts.
  std::string Short;
  while (Short.size() < 256) Short += "ab ";
  // The loop stops at 258 bytes, 86 times "ab "; cutting to 256 puts the text one byte over the
  // limit while no word in it is longer than two.
  Short.resize(256);
  TBMHWordsFinder E;
  EXPECT_NO_THROW(E.SetPattern(Short));
  EXPECT_THROW(E.SetMatchMode(mmExact), EPatternTooLarge);
  // The failed switch keeps the pattern, so the caller can recover by changing the mode alone.
  EXPECT_EQ(E.Pattern(), Short);
  // Switching back applies the pattern again and succeeds.
  EXPECT_NO_THROW(E.SetMatchMode(mmAny));
  EXPECT_FALSE(E.Words().empty());
}

// After a refused pattern neither the old words nor the valid part of the new one may remain. The
// refused pattern also starts with "needle", so a half-built word list would still report position
// 3 in the file, which stays mapped.
TEST(FinderWords, ARejectedPatternFindsNothing) {
  TTempDir Dir;
  TBMHWordsFinder F;
  F.SetPattern("needle");
  F.MapFile(Dir.Write("f", "a needle here"));
  ASSERT_EQ(F.Find(), 3);
  EXPECT_THROW(F.SetPattern("needle " + std::string(256, 'x')), EPatternTooLarge);
  EXPECT_EQ(F.Find(), 0);
  EXPECT_TRUE(F.FindAll().empty());
}

// An entry is the distance from a byte's last occurrence before the final place to the end of the
// word, or the word's length if it does not occur there. In "abcab" the 'a' at place 4 gives 1,
// the 'c' at 3 gives 2, and 'b' gives 3 because its occurrence at place 5 is the final one and
// does not count.
TEST(FinderWords, SkipTables) {
  TBMHWordsFinder F;
  F.SetPattern("abcab x");
  ASSERT_EQ(F.Words(), (std::vector<std::string>{"abcab", "x"}));
  const auto& T = F.SkipTable(0);
  for (int C = 0; C < 256; ++C) {
    int Expected = 5;
    if (C == 'a') Expected = 1;
    if (C == 'b') Expected = 3;
    if (C == 'c') Expected = 2;
    EXPECT_EQ(T[static_cast<std::size_t>(C)], Expected) << "byte " << C;
  }
  // A one-byte word has nothing before its final place, so the window moves by its length, 1,
  // whatever the byte.
  for (std::uint8_t V : F.SkipTable(1)) EXPECT_EQ(V, 1);

  F.SetPattern("\"\"");
  ASSERT_EQ(F.Words(), std::vector<std::string>{""});
  // A step of 0 would never move the window, so a scan has to pass over empty words instead of
  // using their table.
  for (std::uint8_t V : F.SkipTable(0)) EXPECT_EQ(V, 0);

  // With IgnoreCase the table is that of the upper-cased word.
  F.SetPattern("ab");
  F.SetIgnoreCase(true);
  EXPECT_EQ(F.SkipTable(0)['A'], 1);
  // The lower-case letter counts as absent, which is right only because text bytes are folded
  // before they index the table.
  EXPECT_EQ(F.SkipTable(0)['a'], 2);

  // 255 bytes: every entry still fits in a byte.
  F.SetIgnoreCase(false);
  F.SetPattern(std::string(254, 'q') + "z");
  EXPECT_EQ(F.SkipTable(0)['q'], 1);
  // 'z' occurs only at the final place, so it gets the full length just like the absent 'y'.
  EXPECT_EQ(F.SkipTable(0)['z'], 255);
  EXPECT_EQ(F.SkipTable(0)['y'], 255);
}

// ---- Find, against both scan kernels ----

class FinderScan : public ::testing::TestWithParam<TScanKernel> {};

INSTANTIATE_TEST_SUITE_P(Kernels, FinderScan, ::testing::Values(skFast, skHorspool),
                         [](const auto& Info) {
                           // The name becomes the suffix of the test's name, so a failure tells
                           // which kernel it came from.
                           return Info.param == skFast ? std::string("Fast")
                                                       : std::string("Horspool");
                         });

struct TFindCase {
  const char* Name;
  std::string Content;
  std::string Pattern;
  TOptions Options;
  // The first accepted hit of the word that decides, from 1; not always the leftmost hit of any
  // word.
  std::int64_t Expected;
};

// In the any mode the word order decides, not the position: "foo hello" is tried as hello, foo, so
// "foo xx hello" gives 8 although foo stands at 1. In the all mode the last word's hit is
// returned, so "alpha beta beta" gives 7. The case "A`B [x] a@b" expects 9 because '`' and '@'
// differ by 32 like a letter pair, and a fold of every byte would wrongly match at 1.
TEST_P(FinderScan, FindTable) {
  const TOptions Plain;
  const TOptions Whole{false, true, mmAny};
  const TOptions Ic{true, false, mmAny};
  const TOptions All{false, false, mmAll};
  const TOptions Exact{false, false, mmExact};
  const std::vector<TFindCase> Cases = {
      {"at the first byte", "cat and more", "cat", Plain, 1},
      {"at the first byte, whole", "cat and more", "cat", Whole, 1},
      {"at the last byte", "more and cat", "cat", Plain, 10},
      {"at the last byte, whole", "more and cat", "cat", Whole, 10},
      {"the whole file, whole", "cat", "cat", Whole, 1},
      {"comma after", "a cat, a dog", "cat", Whole, 3},
      {"parentheses", "(cat)", "cat", Whole, 2},
      {"slash after", "cat/dog", "cat", Whole, 1},
      {"ampersand is no boundary", "cat&dog", "cat", Whole, 0},
      {"hyphen is no boundary", "cat-dog", "cat", Whole, 0},
      {"brackets are no boundary", "[cat]", "cat", Whole, 0},
      {"plural", "cats", "cat", Whole, 0},
      {"suffix", "tomcat", "cat", Whole, 0},
      {"first accepted hit after rejected ones", "tomcat cats cat", "cat", Whole, 13},
      {"not whole: first hit", "tomcat cat", "cat", Plain, 4},
      {"high bytes are no boundary",
       "\xC3\xA9"
       "cat",
       "cat", Whole, 0},
      {"case-sensitive", "HELLO hello hElLo Hello", "Hello", Plain, 19},
      {"ignore case: upper", "HELLO", "Hello", Ic, 1},
      {"ignore case: lower", "xx hello", "Hello", Ic, 4},
      {"ignore case: mixed", "hElLo", "Hello", Ic, 1},
      {"ignore case: not neighbouring bytes", "A`B [x] a@b", "a@b", Ic, 9},
      {"ignore case: brackets are not braces", "{X}", "[x]", Ic, 0},
      {"ignore case: only a to z", "\xC3\x89T\xC3\x89", "\xC3\xA9t\xC3\xA9", Ic, 0},
      {"any: the first word in word order decides", "foo xx hello", "foo hello", Plain, 8},
      {"any: a later word when the first has no hit", "only foo", "foo hello", Plain, 6},
      {"any: no word", "nothing", "foo hello", Plain, 0},
      {"all: one word missing", "alpha alone", "alpha beta", All, 0},
      {"all: the last word's hit", "beta then alpha", "alpha beta", All, 1},
      {"all: the last word's first hit", "alpha beta beta", "alpha beta", All, 7},
      {"exact: the phrase", "a red apple", "red apple", Exact, 3},
      {"exact: the words apart", "apple red", "red apple", Exact, 0},
      {"exact keeps quotes", "say \"hi\"", "\"hi\"", Exact, 5},
      {"only blanks", "   ", "   ", Plain, 0},
      {"only an empty word", "abc", "\"\"", Plain, 0},
      {"empty word passed over in all", "abc", "\"\" b", All, 2},
      {"word longer than the file", "ab", "abc", Plain, 0},
      {"overlapping", "aaab", "aab", Plain, 2},
      {"binary bytes", std::string("\0\x01\xFF\0k", 5), std::string("\xFF\0", 2), Exact, 3},
  };
  TTempDir Dir;
  int N = 0;
  for (const TFindCase& C : Cases) {
    // A new finder for each case, so that no option or word list carries over from the one before.
    TBMHWordsFinder F;
    F.SetScanKernel(GetParam());
    Configure(F, C.Pattern, C.Options);
    F.MapFile(Dir.Write("f" + std::to_string(N++), C.Content));
    // Shows that the file was really mapped; without it an expected 0 could come from a mapping
    // that failed.
    EXPECT_EQ(F.FileSize(), static_cast<std::int64_t>(C.Content.size())) << C.Name;
    EXPECT_EQ(F.Find(), C.Expected) << C.Name;
  }
}

// Hits may overlap: "aa" in "aaaa" stands at 1, 2 and 3. A list belongs to one pattern, set of
// options and file, so HasFoundList must be false again after they change.
TEST_P(FinderScan, FindAllGivesEveryAcceptedHitInOrder) {
  TTempDir Dir;
  TBMHWordsFinder F;
  F.SetScanKernel(GetParam());
  F.SetPattern("aa");
  EXPECT_FALSE(F.HasFoundList());
  F.MapFile(Dir.Write("a", "aaaa"));
  const std::vector<TFoundWord>& Hits = F.FindAll();
  ASSERT_EQ(Hits.size(), 3u);
  for (std::size_t I = 0; I < 3; ++I) {
    EXPECT_EQ(Hits[I].Position, static_cast<std::int64_t>(I) + 1);
    EXPECT_EQ(Hits[I].WordLength, 2);
  }

  // Several words, whole words: merged by position.
  F.SetPattern("dog cat");
  F.SetWholeWords(true);
  EXPECT_FALSE(F.HasFoundList());
  // The "cat" at 12 fails on the 'm' before it, and those at 16 and 20 around the hyphen fail
  // because '-' is no boundary. That leaves 1, 5 and 24, with the hits of both words in file
  // order.
  F.MapFile(Dir.Write("b", "cat dog tomcat cat-dog dog"));
  std::vector<std::pair<std::int64_t, std::int32_t>> Got;
  for (const TFoundWord& H : F.FindAll()) Got.emplace_back(H.Position, H.WordLength);
  EXPECT_EQ(Got, (std::vector<std::pair<std::int64_t, std::int32_t>>{{1, 3}, {5, 3}, {24, 3}}));

  // A hit buffer's worth of hits and more: nothing lost between chunks.
  F.SetWholeWords(false);
  F.SetPattern("x");
  F.MapFile(Dir.Write("c", std::string(5000, 'x')));
  const auto& Many = F.FindAll();
  ASSERT_EQ(Many.size(), 5000u);
  EXPECT_EQ(Many.front().Position, 1);
  EXPECT_EQ(Many.back().Position, 5000);

  // No file: an empty list.
  F.MapFile(Dir / "missing");
  EXPECT_TRUE(F.FindAll().empty());
}

// NextFound steps through the list FindAll builds but returns each position once. For "aa a" in
// "aaaa" the list has seven entries, three of "aa" and four of "a", yet the walk gives only 1 to
// 4.
TEST_P(FinderScan, NextFoundWalksTheHits) {
  TTempDir Dir;
  TBMHWordsFinder F;
  F.SetScanKernel(GetParam());
  F.SetPattern("aa a");
  F.MapFile(Dir.Write("a", "aaaa"));
  // Builds the list itself, then one hit per call, overlapping ones included; a position hit
  // by both words counts once.
  EXPECT_EQ(F.NextFound(), 1);
  EXPECT_TRUE(F.HasFoundList());
  EXPECT_EQ(F.NextFound(), 2);
  EXPECT_EQ(F.NextFound(), 3);
  EXPECT_EQ(F.NextFound(), 4);
  EXPECT_EQ(F.NextFound(), 0);
  EXPECT_EQ(F.ScanPos(), F.FileSize());
  // A finished walk stays finished; it does not start over by itself.
  EXPECT_EQ(F.NextFound(), 0);
  // FindAll starts the walk again.
  EXPECT_EQ(F.FindAll().size(), 7u);
  EXPECT_EQ(F.NextFound(), 1);
  // A new file starts with its own hits.
  F.MapFile(Dir.Write("b", "b aa"));
  // Mapping a file drops the list of the previous one, otherwise the walk would return positions
  // that mean nothing in the new file.
  EXPECT_FALSE(F.HasFoundList());
  EXPECT_EQ(F.NextFound(), 3);
  EXPECT_EQ(F.NextFound(), 4);
  EXPECT_EQ(F.NextFound(), 0);
  // A pattern change discards the list.
  F.SetPattern("b");
  EXPECT_FALSE(F.HasFoundList());
  EXPECT_EQ(F.NextFound(), 1);
  EXPECT_EQ(F.NextFound(), 0);
}

// Words that end on the last byte of files of a page and of odd sizes near it: the vector
// blocks must stop short of the end and leave the rest to the byte-wise tail.
TEST_P(FinderScan, WordsAtTheEndOfFilesOfManySizes) {
  TTempDir Dir;
  TBMHWordsFinder F;
  F.SetScanKernel(GetParam());
  for (std::size_t Size : {1u, 2u, 31u, 32u, 33u, 63u, 64u, 65u, 4095u, 4096u, 4097u, 8192u}) {
    for (const std::string& Word :
         {std::string("q"), std::string("qz"), std::string(40, 'k') + "Q"}) {
      // The 41-byte word takes part only from size 63 on, and the two-byte word from size 2.
      if (Word.size() > Size) continue;
      // The filler shares no letter with the words in either case, so there is exactly one hit;
      // "qz" in 33 bytes must be found at 32.
      const std::string Content = std::string(Size - Word.size(), 'x') + Word;
      // The finder is reused and the previous round left this option on.
      F.SetIgnoreCase(false);
      F.SetPattern(Word);
      F.MapFile(Dir.Write("f", Content));
      const auto Expected = static_cast<std::int64_t>(Size - Word.size() + 1);
      EXPECT_EQ(F.Find(), Expected) << Size << " " << Word;
      F.SetIgnoreCase(true);
      // The option changed while the file stayed mapped: the new words must apply without another
      // MapFile.
      EXPECT_EQ(F.Find(), Expected) << Size << " " << Word;
      ASSERT_EQ(F.FindAll().size(), 1u) << Size << " " << Word;
    }
  }
}

// ---- Files ----

TEST(FinderFiles, FilesThatCannotBeSearched) {
  TTempDir Dir;
  TBMHWordsFinder F;
  F.SetPattern("x");
  const std::string Good = Dir.Write("good", "x");
  const std::string Empty = Dir.Write("empty", "");
  fs::create_directory(Dir / "folder");
  const std::vector<std::string> Bad = {Empty, Dir / "missing", Dir / "folder", ""};
  for (const std::string& Name : Bad) {
    // Each round begins with a good file, a text and a hit, so that anything left over from it
    // would show after the failed mapping.
    F.MapFile(Good);
    F.SetText("stale");
    ASSERT_EQ(F.FileName(), Good);
    ASSERT_EQ(F.Find(), 1);
    F.MapFile(Name);
    EXPECT_EQ(F.FileName(), "") << Name;
    EXPECT_EQ(F.FileSize(), 0) << Name;
    EXPECT_EQ(F.FileBase(), nullptr) << Name;
    // MapFile also clears the text set by hand, even when it maps nothing.
    EXPECT_EQ(F.WorkText(), "") << Name;
    EXPECT_EQ(F.Find(), 0) << Name;
  }
  // A failed mapping does not spoil the finder for the next file.
  F.MapFile(Good);
  EXPECT_EQ(F.FileSize(), 1);
  F.UnmapFile();
  EXPECT_EQ(F.FileName(), "");
  EXPECT_EQ(F.Find(), 0);
}

// Reading a mapped page that lies wholly past the file's new end raises SIGBUS on Linux. The
// finder has to turn that into "no match" for this file and must not let it end the process.
TEST(FinderFiles, AFileThatShrinksWhileMappedDoesNotMatch) {
  TTempDir Dir;
  // The word lies at the very start, within the 4096 bytes that survive the cut, with more than 1
  // MiB behind it that vanishes.
  const std::string Content = "needle " + std::string(4096, 'p') + std::string(1 << 20, 'x');
  for (TScanKernel K : {skFast, skHorspool}) {
    const std::string Name = Dir.Write("shrinks", Content);
    TBMHWordsFinder F;
    F.SetScanKernel(K);
    F.SetPattern("absent");
    F.MapFile(Name);
    ASSERT_GT(F.FileSize(), 1 << 20);
    fs::resize_file(Name, 4096);  // the mapping now reaches past the end
    // An absent word forces the scan through the whole mapping and so into the vanished pages.
    EXPECT_EQ(F.Find(), 0);
    // A hit before the vanished pages is still found; FindAll, which must read them all,
    // gives nothing.
    F.SetPattern("needle");
    EXPECT_EQ(F.Find(), 1);
    EXPECT_TRUE(F.FindAll().empty());
    // The finder goes on working with the next file.
    F.MapFile(Dir.Write("next", "a needle"));
    EXPECT_EQ(F.Find(), 3);
    EXPECT_EQ(F.FindAll().size(), 1u);
  }
}

// Positions past 2 GiB: a sparse file with words at both ends.
TEST(FinderFiles, FilesOfTwoGiBAndMoreAreSearched) {
  TTempDir Dir;
  const std::string Name = Dir.Write("big", "head ");
  // The 0-based offset 2147483651, just above what a signed 32-bit integer holds, so a position
  // cut to 32 bits would come out wrong.
  const std::int64_t TailAt = (std::int64_t{1} << 31) + 3;
  {
    // Opening for reading as well keeps "head " in place; for output alone the stream would
    // truncate the file.
    std::fstream Out(Name, std::ios::binary | std::ios::in | std::ios::out);
    // One byte early, for the blank: the unwritten gap reads as NUL, which is no boundary, and the
    // whole-word search for "tail" would fail without it.
    Out.seekp(TailAt - 1);
    Out << " tail";
  }
  TBMHWordsFinder F;
  F.SetPattern("head");
  F.MapFile(Name);
  if (F.FileSize() == 0) GTEST_SKIP() << "the address space takes no 2 GiB mapping";
  EXPECT_EQ(F.FileSize(), TailAt + 4);
  EXPECT_EQ(F.Find(), 1);
  F.SetPattern("tail");
  F.SetWholeWords(true);
  // The 't' is at offset TailAt, hence TailAt + 1 counted from 1; the end of the file serves as
  // the boundary behind the word.
  EXPECT_EQ(F.Find(), TailAt + 1);
}

// ---- The fast scan gives what the written algorithm gives ----

struct TReference {
  std::int64_t Find = 0;
  // The cursor after the last word scanned: the end of the window on a hit, past the end of the
  // text without one.
  std::int64_t ScanPos = 0;
  // Sorted, and a position hit by two words is in it twice, as in FindAll.
  std::vector<std::int64_t> All;
};

// The scan as written: window by window with the finder's own skip tables.
std::int64_t ReferenceScan(const std::string& T, const std::string& W,
                           const std::array<std::uint8_t, 256>& Skip, bool IC, bool WW,
                           bool FirstOnly, std::vector<std::int64_t>* All, std::int64_t& Pos) {
  // W must not be empty, and with IC it must already be upper-cased, since only the text is folded
  // here. With FirstOnly the first accepted hit is returned and All may be null; otherwise hits
  // are appended to All and the result is 0.
  const auto N = static_cast<std::int64_t>(T.size());
  const auto M = static_cast<std::int64_t>(W.size());
  auto At = [&](std::int64_t P) {  // 1-based
    const auto C = static_cast<unsigned char>(T[static_cast<std::size_t>(P - 1)]);
    return IC ? UpperCaseTable[C] : C;
  };
  auto Wd = [&](std::int64_t J) { return static_cast<unsigned char>(W[J - 1]); };
  // Boundaries are looked up with the bytes as they are in the file, not folded.
  auto Raw = [&](std::int64_t P) {
    return static_cast<unsigned char>(T[static_cast<std::size_t>(P - 1)]);
  };
  // Pos is the window's last byte, counted from 1, so a word longer than the text never enters the
  // loop.
  Pos = M;
  while (Pos <= N) {
    const unsigned char C = At(Pos);
    if (C != Wd(M)) {
      // Moves the window so that the last earlier occurrence of C in the word lies under this
      // byte: for "abcab" and a 'c' that is 2.
      Pos += Skip[C];
      continue;
    }
    bool Equal = true;
    for (std::int64_t J = M - 1; J >= 1; --J) {
      if (At(Pos - M + J) != Wd(J)) {
        Equal = false;
        break;
      }
    }
    if (!Equal) {
      // The last byte matched but an earlier one did not, so the step is that of the word's own
      // last byte, 3 for "abcab".
      Pos += Skip[Wd(M)];
      continue;
    }
    const std::int64_t S = Pos - M + 1;
    // The start and the end of the text count as boundaries, so a word that fills the whole file
    // is a whole word.
    const bool Ok = !WW || ((S == 1 || WordBoundaryChars[Raw(S - 1)]) &&
                            (S + M - 1 == N || WordBoundaryChars[Raw(S + M)]));
    if (Ok) {
      if (FirstOnly) return S;
      All->push_back(S);
    }
    // One byte only, after accepted and rejected hits alike; a longer step could pass over an
    // overlapping hit such as the second "aa" in "aaa".
    Pos += 1;
  }
  return 0;
}

// Takes words and skip tables from F, so F must be configured with the same options first. This
// checks the scan alone; how words and tables are built is covered by the tests above.
TReference Reference(const TBMHWordsFinder& F, const std::string& T, bool IC, bool WW,
                     TMatchMode Mode) {
  TReference R;
  std::int64_t Result = 0;
  bool Done = false;
  for (std::size_t I = 0; I < F.Words().size() && !Done; ++I) {
    const std::string& W = F.Words()[I];
    if (W.empty()) continue;
    // Under mmAll a word that is missing must wipe out the hit of the word before it.
    Result = 0;
    const std::int64_t S = ReferenceScan(T, W, F.SkipTable(I), IC, WW, true, nullptr, R.ScanPos);
    if (S > 0) {
      Result = S;
      // Outside mmAll the first word with a hit decides, and later words are not looked at.
      if (Mode != mmAll) Done = true;
    } else if (Mode == mmAll) {
      Done = true;
    }
  }
  R.Find = T.empty() ? 0 : Result;
  // The match mode plays no part here: hits of every non-empty word are collected even if mmAll
  // would fail for lack of another.
  for (std::size_t I = 0; I < F.Words().size(); ++I) {
    const std::string& W = F.Words()[I];
    std::int64_t Ignored = 0;
    if (!W.empty()) ReferenceScan(T, W, F.SkipTable(I), IC, WW, false, &R.All, Ignored);
  }
  std::stable_sort(R.All.begin(), R.All.end());
  return R;
}

TEST(FinderEquivalence, RandomTextsGiveTheHitsOfTheWrittenScan) {
  TTempDir Dir;
  // A fixed seed, so that a failing case number leads to the same text on the next run.
  std::mt19937 Rng(20240607);
  // Few bytes, so that matches and near misses are frequent. '@' and '`', like \xC1 and \xE1,
  // differ by 32 without being ASCII letters and expose a fold that goes too far; '-' is no
  // boundary, while ' ' and '@' are.
  const std::string Alphabet = "aAbB -@`\xE1\xC1";
  auto Pick = [&](int Lo, int Hi) { return std::uniform_int_distribution<int>(Lo, Hi)(Rng); };
  auto RandomText = [&](int Length, const std::string& From) {
    std::string S;
    for (int I = 0; I < Length; ++I)
      S += From[static_cast<std::size_t>(Pick(0, int(From.size()) - 1))];
    return S;
  };
  const std::string Name = Dir / "r";
  int Compared = 0;
  for (int Case = 0; Case < 600; ++Case) {
    const int Length = Case % 5 == 0 ? Pick(0, 3000) : Pick(0, 200);
    std::string Text = RandomText(Length, Alphabet);
    // Plant long words too, so that the vector blocks see whole matches.
    std::string Pattern;
    const int NWords = Pick(1, 3);
    for (int K = 0; K < NWords; ++K) {
      // No blank or quote is drawn, so each text stays one word when the pattern is split. Three
      // words of 40 bytes and two blanks make 122, well within the length limit even in exact
      // mode.
      std::string W = RandomText(Pick(1, Case % 7 == 0 ? 40 : 5), "aAbB-@`\xE1");
      if (!Text.empty() && Pick(0, 1) == 1) {
        Text.insert(static_cast<std::size_t>(Pick(0, int(Text.size()))), W);
      }
      Pattern += (K ? " " : "") + W;
    }
    const bool IC = Pick(0, 1) == 1;
    const bool WW = Pick(0, 2) == 0;
    const auto Mode = static_cast<TMatchMode>(Pick(0, 2));
    // The temporary stream is closed at the end of this statement, so the bytes are in the file
    // before MapFile opens it.
    std::ofstream(Name, std::ios::binary | std::ios::trunc) << Text;

    for (TScanKernel K : {skHorspool, skFast}) {
      TBMHWordsFinder F;
      F.SetScanKernel(K);
      Configure(F, Pattern, {IC, WW, Mode});
      F.MapFile(Name);
      // Must come after Configure, because the words and tables it reads depend on the pattern,
      // case and mode.
      const TReference R = Reference(F, Text, IC, WW, Mode);
      const std::int64_t Got = F.Find();
      ASSERT_EQ(Got, R.Find) << "case " << Case << " kernel " << int(K) << " pattern [" << Pattern
                             << "] text [" << Text << "]";
      // Only skHorspool is held to the reference's cursor; skFast has to agree on the hits. An
      // empty text is left out because it is never mapped, while the reference still sets its
      // cursor to the word's length.
      if (K == skHorspool && !Text.empty()) {
        ASSERT_EQ(F.ScanPos(), R.ScanPos) << "case " << Case;
      }
      std::vector<std::int64_t> All;
      for (const TFoundWord& H : F.FindAll()) All.push_back(H.Position);
      ASSERT_EQ(All, R.All) << "case " << Case << " kernel " << int(K);
      ++Compared;
    }
  }
  // 600 cases with two kernels each; guards against a loop that ends early and passes without
  // comparing.
  EXPECT_EQ(Compared, 1200);
}

}  // namespace
}  // namespace mirsek
