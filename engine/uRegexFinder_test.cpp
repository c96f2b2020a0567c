// Regular expressions over small files: grep's line rules, whole words with the word finder's
// boundaries, files that are not UTF-8, block ends, the required-literal check, bad input.
#include "engine/uRegexFinder.h"

#include <gtest/gtest.h>
#include <re2/re2.h>

#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "engine/uUnicodeCase.h"
#include "platform/FileMap.h"
#include "tests/support/TestTempDir.h"

namespace mirsek {
namespace {

struct TCase {
  const char* Expr;
  const char* Content;
  bool CaseSensitive;
  bool Whole;
  std::int64_t Position;  // of the first hit, from 1; 0: no match
  std::int32_t Length;
};

const TCase Cases[] = {
    // anchors at every line, not only at the file's ends
    {"^beta$", "alpha\nbeta\ngamma\n", true, false, 7, 4},
    {"^lpha", "alpha\n", true, false, 0, 0},
    {"a$", "alpha\nbeta", true, false, 5, 1},
    {"^$", "a\n\nb\n", true, false, 3, 0},
    {"^$", "abc\n", true, false, 0, 0},  // the line feed at the end opens no further line
    {"^$", "\n", true, false, 1, 0},
    // "\A" at the file's start, not at each line's
    {"\\Abeta", "alpha\nbeta\n", true, false, 0, 0},
    {"\\Aalpha", "alpha\nbeta\n", true, false, 1, 5},
    // "." and negated classes and \s never cross a line feed
    {"a.b", "a\nb", true, false, 0, 0},
    {"a[^x]b", "a\nb", true, false, 0, 0},
    {"a\\sb", "a\nb a\tb", true, false, 5, 3},
    {"a\\nb", "a\nb", true, false, 0, 0},
    // classes, alternation, repetition
    {"[0-9]{3}-[0-9]{4}", "call 555-1234 now", true, false, 6, 8},
    {"cat|dog", "hotdog", true, false, 4, 3},
    {"colou?r", "the COLOR", true, false, 0, 0},
    {"colou?r", "the COLOR", false, false, 5, 5},
    {"(?i)colou?r", "the COLOR", true, false, 5, 5},
    // Unicode: classes of letters, case folding of the expression
    {"\\p{Lu}\\p{Ll}+", "42 Émile", true, false, 4, 6},
    {"émile", "ÉMILE", false, false, 1, 6},
    {"(?i)straße", "STRASSE", true, false, 0, 0},
    // whole words: the finder's boundary bytes around the hit
    {"cat", "a cat, a dog", true, true, 3, 3},
    {"cat", "tomcat cats cat-dog [cat]", true, true, 0, 0},
    {"cat|cats", "cats!", true, true, 1, 4},  // the longer alternative stands alone
    {"\\pL+", "(über)", true, true, 2, 5},
    {"\\w+", "(über)", true, true, 0, 0},  // RE2's \w is ASCII: "ber" is no whole word
    {"ber", "(über)", true, true, 0, 0},   // "ü" is no boundary
    {"[a-z]+_[0-9]{4}", "id foo_2024 bar", true, true, 4, 8},
    {"a|ab c|ab", "ab cx", true, true, 1, 2},  // neither the first nor the longest stands alone
    {"cat", "cat cat", true, true, 1, 3},
    {"x*", "abc", true, true, 0, 0},           // an empty hit between letters is no word
    {"\\Qa.b", "xa.b a.b", true, true, 6, 3},  // a quote left open stays the expression's
    // bytes that are not UTF-8: matched by nothing, not even "."; they split no line
    {"a.b",
     "a\xff"
     "b",
     true, false, 0, 0},
    {"b.c",
     "a\xff"
     "bxc",
     true, false, 3, 3},
    {"^x", "\xfe\xff\nx", true, false, 4, 1},
    {"[^a]", "\xff", true, false, 0, 0},
};

class RegexFinderCases : public ::testing::TestWithParam<TCase> {};

INSTANTIATE_TEST_SUITE_P(Table, RegexFinderCases, ::testing::ValuesIn(Cases));

TEST_P(RegexFinderCases, FirstHitAsGrepSeesTheLines) {
  const TCase& C = GetParam();
  testing::TTempDir Dir;
  const std::string Path = Dir.Write("f", C.Content);
  TRegexFinder F;
  F.Compile(C.Expr, C.CaseSensitive, C.Whole);
  EXPECT_EQ(F.FileMatches(Path), C.Position != 0) << C.Expr;
  const std::vector<TFoundWord> Hits = F.FileHits(Path, 1);
  if (C.Position == 0) {
    EXPECT_TRUE(Hits.empty()) << C.Expr;
  } else {
    ASSERT_EQ(Hits.size(), 1u) << C.Expr;
    EXPECT_EQ(Hits[0].Position, C.Position) << C.Expr;
    EXPECT_EQ(Hits[0].WordLength, C.Length) << C.Expr;
  }
}

TEST(RegexFinder, EveryHitWithTheWordFindersOffsets) {
  testing::TTempDir Dir;
  const std::string Path = Dir.Write("f", "ab1 ab22\nxab333\n");
  TRegexFinder F;
  F.Compile("ab[0-9]+", true, false);
  const std::vector<TFoundWord> Hits = F.FileHits(Path, 10);
  ASSERT_EQ(Hits.size(), 3u);
  EXPECT_EQ(Hits[0].Position, 1);
  EXPECT_EQ(Hits[0].WordLength, 3);
  EXPECT_EQ(Hits[1].Position, 5);
  EXPECT_EQ(Hits[1].WordLength, 4);
  EXPECT_EQ(Hits[2].Position, 11);
  EXPECT_EQ(Hits[2].WordLength, 5);
  EXPECT_EQ(F.FileHits(Path, 2).size(), 2u);
}

// Whole words take one linear scan: a long line where every word start opens a candidate that
// runs to a letter at the line's end.
TEST(RegexFinder, WholeWordsOverManyFailedCandidates) {
  testing::TTempDir Dir;
  std::string Line;
  for (int I = 0; I < 200000; ++I) Line += "a ";
  const std::string Path = Dir.Write("f", Line + "a_\n");
  TRegexFinder F;
  F.Compile("[a ]+", true, true);
  EXPECT_TRUE(F.FileMatches(Path));
  // From the line's start to the last "a" a blank follows: the "a" before "_" is no word.
  const std::vector<TFoundWord> Hits = F.FileHits(Path, 3);
  ASSERT_EQ(Hits.size(), 1u);
  EXPECT_EQ(Hits[0].Position, 1);
  EXPECT_EQ(Hits[0].WordLength, 399999);
  F.Compile("[a ]+_a", true, true);
  EXPECT_FALSE(F.FileMatches(Path));
}

TEST(RegexFinder, EmptyAndMissingFilesNeverMatch) {
  testing::TTempDir Dir;
  TRegexFinder F;
  F.Compile("^", true, false);
  EXPECT_FALSE(F.FileMatches(Dir.Write("empty", "")));
  EXPECT_FALSE(F.FileMatches(Dir / "missing"));
  EXPECT_TRUE(F.FileMatches(Dir.Write("one", "x")));
}

// Blocks are cut after a line feed: hits past the first block, and a single line longer
// than a block, are found where they are.
TEST(RegexFinder, HitsBeyondAndAcrossBlockEnds) {
  testing::TTempDir Dir;
  const std::size_t Block = 4 << 20;
  std::string Lines;
  while (Lines.size() < Block - 3) Lines += "filler line\n";
  Lines.resize(Block - 3);
  Lines.back() = '\n';
  Lines += "TARGET_42 end\n";
  TRegexFinder F;
  F.Compile("^[A-Z]+_[0-9]+ end$", true, true);
  const std::string P1 = Dir.Write("lines", Lines);
  EXPECT_TRUE(F.FileMatches(P1));
  const std::string Long = std::string(Block + 100, 'x') + " TARGET_42 end";
  F.Compile("x TARGET_[0-9]+ end$", true, false);
  const std::vector<TFoundWord> Hits = F.FileHits(Dir.Write("long", Long), 1);
  ASSERT_EQ(Hits.size(), 1u);
  EXPECT_EQ(Hits[0].Position, static_cast<std::int64_t>(Block + 100));
}

TEST(RegexFinder, RequiredLiteralsPassOverFilesWithoutThem) {
  testing::TTempDir Dir;
  TRegexFinder F;
  F.Compile("PM_[A-Z]+_RESUME", true, false);
  EXPECT_FALSE(F.RequiredLiterals().empty());
  EXPECT_TRUE(F.FileMatches(Dir.Write("a", "x PM_SUSPEND_RESUME y")));
  EXPECT_FALSE(F.FileMatches(Dir.Write("b", "x PM_SUSPEND_RESUMX y")));
  // The literals are looked for regardless of case, so a case-insensitive expression loses
  // nothing to them; nor does one whose literal has letters beyond ASCII.
  F.Compile("pm_[a-z]+_resume", false, false);
  EXPECT_TRUE(F.FileMatches(Dir.Write("c", "PM_SUSPEND_RESUME")));
  F.Compile("émile[0-9]", false, false);
  EXPECT_TRUE(F.FileMatches(Dir.Write("d", "ÉMILE7")));
  F.Compile("[a-z]+_[0-9]{4}", true, false);
  EXPECT_TRUE(F.FileMatches(Dir.Write("e", "foo_2024")));
}

TEST(RegexFinder, BadExpressionsAreRefusedWithMessageAndPosition) {
  struct TBad {
    const char* Expr;
    const char* Message;
  };
  const TBad Bad[] = {
      {"ab(cd", "missing ): ab(cd"},
      {"ab[cd", "missing ]: [cd"},
      {"x**", "bad repetition operator: **"},
      {"a\\", "trailing \\"},
      {"((a{100}){10}){10}", "invalid repetition size: {10}"},
      {"(\\pL{100}){10}", "pattern too large"},  // beyond RE2's memory limit
  };
  for (const TBad& B : Bad) {
    TRegexFinder F;
    try {
      F.Compile(B.Expr, true, false);
      ADD_FAILURE() << B.Expr << " compiled";
    } catch (const ERegexError& E) {
      EXPECT_NE(std::string(E.what()).find(B.Message), std::string::npos) << E.what();
      EXPECT_NE(std::string(E.what()).find("at position"), std::string::npos) << E.what();
    }
    EXPECT_FALSE(F.FileMatches("/dev/null"));
  }
  TRegexFinder F;
  try {
    F.Compile("ab[cd", true, false);
  } catch (const ERegexError& E) {
    EXPECT_NE(std::string(E.what()).find("at position 3"), std::string::npos) << E.what();
  }
}

// RE2 names the place of what it refuses; the message gives it in the user's expression,
// counted from 1 (the start where RE2 names none, as for an expression too large).
TEST(RegexFinder, ABadExpressionIsReportedWhereTheProblemIs) {
  struct TBad {
    const char* Expr;
    const char* Position;  // the text the message ends with
  };
  const TBad Bad[] = {
      {"PM_([A-Z]+", "(at position 4)"},  // the "(" left open
      {"a(b(c)", "(at position 2)"},      // the one "(" the ")" does not close
      {"(a)(b", "(at position 4)"},
      {"(?i)x(y", "(at position 6)"},  // flags alone open no group
      {"[(]x(y", "(at position 5)"},   // nor does a "(" in a class
      {"\\(x(y", "(at position 4)"},   // nor an escaped one
      {"abcdef)", "(at position 7)"},  // the ")" that closes nothing
      {"(a))", "(at position 4)"},
      {"a[)]b)", "(at position 6)"},
      {"ab\\", "(at position 3)"},  // the trailing backslash
      {"ab[cd", "(at position 3)"},
      {"x**", "(at position 2)"},
      {"a{2,1}", "(at position 2)"},
  };
  for (const TBad& B : Bad) {
    SCOPED_TRACE(B.Expr);
    TRegexFinder F;
    try {
      F.Compile(B.Expr, true, false);
      ADD_FAILURE() << "compiled";
    } catch (const ERegexError& E) {
      EXPECT_TRUE(std::string(E.what()).ends_with(B.Position)) << E.what();
    }
  }
}

// Without Case Sensitive RE2 matches "k" also as the Kelvin sign and "s" also as the long s;
// the required literals never rule out a file that the expression matches.
TEST(RegexFinder, TheLiteralCheckKeepsLettersThatFoldBeyondAscii) {
  testing::TTempDir Dir;
  struct TFold {
    const char* Expr;
    const char* Content;
    bool CaseSensitive;
    bool Matches;
  };
  const TFold Folds[] = {
      {"kelvin", "3 \u212Aelvin", false, true},  // U+212A KELVIN SIGN
      {"mas", "ma\u017Fs", false, true},         // U+017F LATIN SMALL LETTER LONG S
      {"MASK", "ma\u017F\u212A", false, true},
      {"\\x{212A}elvin", "\u212Aelvin", true, true},  // RE2 writes it as "k"
      {"kelvin", "\u212Aelvin", true, false},
      {"kelvin", "celsius", false, false},
      // A literal with "k" or "s" is looked for whole in a file without those two letters,
      // and only as its shorter runs in one that has them somewhere.
      {"PM_[A-Z]+_RESUME", "pm_x_re\u017Fume", false, true},
      {"PM_[A-Z]+_RESUME", "pm_x_RESUME", false, true},
      {"PM_[A-Z]+_RESUME", "pm_x_re sume", false, false},
      {"PM_[A-Z]+_RESUME", "pm_x_re sume \u017F \u212A", false, false},
      {"PM_[A-Z]+_RESUME", "\u212A pm_x_reSUME", false, true},
      {"sk", "\u017F\u212A", false, true},  // no run at all
      {"sk", "x SK", false, true},
      {"sk", "s k \u212A", false, false},
  };
  for (const TFold& C : Folds) {
    SCOPED_TRACE(C.Expr);
    TRegexFinder F;
    F.Compile(C.Expr, C.CaseSensitive, false);
    // A file of one block and one larger, whose literals are looked for in the mapped file.
    const std::string Small = Dir.Write("small", C.Content);
    const std::string Large = Dir.Write("large", std::string(5u << 20, '-') + "\n" + C.Content);
    EXPECT_EQ(F.FileMatches(Small), C.Matches);
    EXPECT_EQ(F.FileMatches(Large), C.Matches);
  }
}

// The letters the literal check sets apart are all the ASCII ones that RE2 matches beyond
// ASCII regardless of case: a probe of every code point.
TEST(RegexFinder, OnlyKAndSFoldBeyondAsciiInRe2) {
  const RE2 Letter("(?i)[a-z]");
  std::string Found;
  for (char32_t C = 0x80; C <= 0x10FFFF; ++C) {
    if (C >= 0xD800 && C <= 0xDFFF) continue;
    std::string U;
    if (C < 0x800) {
      U = {static_cast<char>(0xC0 | (C >> 6)), static_cast<char>(0x80 | (C & 0x3F))};
    } else if (C < 0x10000) {
      U = {static_cast<char>(0xE0 | (C >> 12)), static_cast<char>(0x80 | ((C >> 6) & 0x3F)),
           static_cast<char>(0x80 | (C & 0x3F))};
    } else {
      U = {static_cast<char>(0xF0 | (C >> 18)), static_cast<char>(0x80 | ((C >> 12) & 0x3F)),
           static_cast<char>(0x80 | ((C >> 6) & 0x3F)), static_cast<char>(0x80 | (C & 0x3F))};
    }
    if (RE2::FullMatch(U, Letter)) Found += std::to_string(static_cast<unsigned>(C)) + " ";
  }
  EXPECT_EQ(Found, "383 8490 ");  // U+017F, U+212A
  for (char L = 'a'; L <= 'z'; ++L)
    EXPECT_EQ(FoldsBeyondAscii(std::string_view(&L, 1)), L == 'k' || L == 's') << L;
}

// The literals of a case-sensitive expression as written: what is taken, and that every line
// the expression matches holds each of them (so no file is ever passed over wrongly).
TEST(RegexFinder, ExactLiteralsAreInEveryHit) {
  struct TExact {
    const char* Expr;
    std::vector<std::string> Literals;
    std::vector<const char*> Lines;  // some the expression matches, some not
  };
  const TExact Table[] = {
      {"PM_[A-Z]+_RESUME", {"PM_", "_RESUME"}, {"PM_X_RESUME", "pm_x_resume", "PM__RESUME"}},
      {"colou?r", {"colo", "r"}, {"color", "colour", "COLOR"}},
      {"ab*c", {"a", "c"}, {"ac", "abbc"}},
      {"ab+c", {"a", "c"}, {"abc", "abbc"}},
      {"ab{2}c", {"a", "c"}, {"abbc"}},
      {"ab{,2}c", {"ab{,2}c"}, {"ab{,2}c", "abc"}},  // "{" that is no repetition is itself
      {"a\\.b", {"a.b"}, {"a.b", "axb"}},
      {"x(foo|bar)y", {"x", "y"}, {"xfooy", "xbary", "xy"}},
      {"(?i)abc", {}, {"ABC"}},
      {"a(?i:b)c", {}, {"aBc"}},
      {"a(?-i)bc", {}, {"abc"}},
      {"cat|dog", {}, {"cat", "dog"}},
      {"[|(]abc", {"abc"}, {"|abc", "(abc"}},
      {"\\Qa.b\\E", {}, {"a.b"}},
      {"é+t", {"t"}, {"ét", "éét", "t"}},
      {"naïve\\d", {"naïve"}, {"naïve1", "naive1"}},
      {"\\x41bc", {"bc"}, {"Abc"}},
      {"\\pLxy", {"xy"}, {"axy"}},
      {"\\p{Greek}z", {"z"}, {"αz"}},
      {"^foo$", {"foo"}, {"foo"}},
      {"a[[:digit:]]b", {"a", "b"}, {"a1b"}},
      {"[]a]x", {"x"}, {"]x", "ax"}},
      {"(a)(b)+c", {"c"}, {"abbc"}},
      {"\\bword\\b", {"word"}, {"a word"}},
      {"k+elvin", {"elvin"}, {"kelvin", "\u212Aelvin"}},
  };
  for (const TExact& C : Table) {
    SCOPED_TRACE(C.Expr);
    EXPECT_EQ(ExactRequiredLiterals(C.Expr), C.Literals);
    RE2::Options O;
    O.set_log_errors(false);
    const RE2 Re(C.Expr, O);
    ASSERT_TRUE(Re.ok());
    testing::TTempDir Dir;
    TRegexFinder F;
    F.Compile(C.Expr, true, false);
    for (const char* Line : C.Lines) {
      const bool Matches = RE2::PartialMatch(Line, Re);
      if (Matches) {
        for (const std::string& L : C.Literals)
          EXPECT_NE(std::string_view(Line).find(L), std::string_view::npos) << Line;
      }
      // The file's answer is the expression's, in one block and beyond one.
      EXPECT_EQ(F.FileMatches(Dir.Write("small", Line)), Matches) << Line;
      EXPECT_EQ(F.FileMatches(Dir.Write("large", std::string(5u << 20, '-') + "\n" + Line)),
                Matches)
          << Line;
    }
  }
}

// A file of one block is read once for the literals and the expression, a larger one in
// blocks as before; the size the caller saw only saves the read of the end. Every way gives
// the same answer, and the hits agree with it.
TEST(RegexFinder, OneReadAndTheSizeSeenGiveTheSameAnswers) {
  const std::size_t Block = 4 << 20;
  auto Filler = [](std::size_t Size) {
    std::string S;
    while (S.size() < Size) S += "filler line\n";
    S.resize(Size);
    if (Size > 0) S.back() = '\n';
    return S;
  };
  struct TCase {
    const char* Name;
    std::string Content;
    const char* Expr;
    bool CaseSensitive;
    bool Match;
  };
  const std::string Hit = "PM_A_RESUME";
  const TCase Cases[] = {
      {"literal and expression", "x PM_SUSPEND_RESUME y", "PM_[A-Z]+_RESUME", true, true},
      {"no literal", "x PM_SUSPEND_RESUMX y", "PM_[A-Z]+_RESUME", true, false},
      {"literals, no match", "PM__RESUME PM_1_RESUME", "PM_[A-Z]+_RESUME", true, false},
      {"literals on two lines", "PM_A\n_RESUME", "PM_[A-Z\n]+_RESUME", true, false},
      {"ignoring case", "pm_x_Resume", "PM_[A-Z]+_RESUME", false, true},
      {"last line, no line feed", "a\nPM_A_RESUME", "^PM_[A-Z]+_RESUME$", true, true},
      {"an empty file", "", "PM_[A-Z]+_RESUME", true, false},
      {"no required literal", "id foo_2024", "[a-z]+_[0-9]{4}", true, true},
      {"no required literal, no match", "id foo_202", "[a-z]+_[0-9]{4}", true, false},
      {"the last bytes of one block", Filler(Block - Hit.size()) + Hit, "PM_[A-Z]+_RESUME", true,
       true},
      {"one block and one byte", Filler(Block - Hit.size()) + Hit + "\n", "PM_[A-Z]+_RESUME$", true,
       true},
      {"mapped for the literals, none", Filler(1 << 20), "PM_[A-Z]+_RESUME", true, false},
      {"mapped for the literals, a hit", Filler(1 << 20) + Hit, "PM_[A-Z]+_RESUME", true, true},
      {"mapped for the literals, no match", Filler(1 << 20) + "PM_1_RESUME", "PM_[A-Z]+_RESUME",
       true, false},
      {"in the second block", Filler(Block + 100) + "x " + Hit, "PM_[A-Z]+_RESUME", true, true},
      {"larger than a block, no literal", Filler(Block + 100), "PM_[A-Z]+_RESUME", true, false},
      {"larger than a block, no match", Filler(Block + 100) + "PM_1_RESUME", "PM_[A-Z]+_RESUME",
       true, false},
      {"a line longer than a block", std::string(Block + 5, 'x') + Hit, "xPM_[A-Z]+_RESUME", true,
       true},
  };
  testing::TTempDir Dir;
  for (const TCase& C : Cases) {
    const std::string Path = Dir.Write("f", C.Content);
    TRegexFinder F;
    F.Compile(C.Expr, C.CaseSensitive, false);
    EXPECT_EQ(F.FileMatches(Path), C.Match) << C.Name;
    EXPECT_EQ(F.FileHits(Path, 1).empty(), !C.Match) << C.Name;
    const auto Size = static_cast<std::int64_t>(C.Content.size());
    // The size as seen, unknown, and one that no longer holds (the file changed since).
    for (const std::int64_t Seen : {Size, std::int64_t{-1}, Size - 1, Size + 1}) {
      const TFd Fd(OpenForRead(Path));
      ASSERT_GE(Fd.Get(), 0);
      EXPECT_EQ(F.FdMatches(Fd.Get(), Path, false, Seen), C.Match) << C.Name << ", size " << Seen;
      // The same descriptor again: the reads never moved its position.
      EXPECT_EQ(F.FdMatches(Fd.Get(), Path, false, Seen), C.Match) << C.Name << ", again";
    }
  }
}

// The finder's answer over many files against RE2's own over each of their lines: files of
// pieces near the literals (their runs, case variants, the Kelvin sign and the long s, bytes
// that are not UTF-8, line feeds), small, mapped for the literals, and beyond one block.
TEST(RegexFinder, EveryFileAsRe2SeesItsLines) {
  const char* Pieces[] = {"PM_", "pm_", "_RESUME", "_resume", "_re", "sume", "RE\u017FUME",
                          "\u212A", "\u017F", "k", "S", "x", "Z", "1", " ", "\n", "\n",
                          "\xff", "\xc3", "\xc3\xa9", "cat", "dog", "spinlock", "SPIN",
                          "_2024", "foo"};
  const char* Exprs[] = {"PM_[A-Z]+_RESUME", "_resume", "re\\w*me", "sk|ks", "^k", "k$",
                         "[a-z]+_[0-9]{4}", "(cat|dog)+x", "spin(lock)?", "\\xff", "é+",
                         "PM_.*SUME$", "(?i)spinlock", "^$", "^PM_", "RESUME$", "x_?[0-9]{4}",
                         "\\bcat\\b", "SPIN\\W", "PM_[^\\n]*k"};
  std::mt19937 Random(20261231);
  std::vector<std::string> Files;
  for (int I = 0; I < 300; ++I) {
    std::string T;
    const std::size_t Count = Random() % 40;
    for (std::size_t K = 0; K < Count; ++K) T += Pieces[Random() % std::size(Pieces)];
    Files.push_back(T);
  }
  // A few larger files: the hit, if any, far from the start.
  for (const std::size_t Size : {std::size_t{300} << 10, std::size_t{(4 << 20) + 10}}) {
    for (int I = 0; I < 2; ++I) Files.push_back(std::string(Size, '-') + "\n" + Files[I]);
  }
  testing::TTempDir Dir;
  std::vector<std::string> Paths;
  for (std::size_t I = 0; I < Files.size(); ++I)
    Paths.push_back(Dir.Write(std::to_string(I), Files[I]));
  for (const char* Expr : Exprs) {
    for (const bool CaseSensitive : {true, false}) {
      SCOPED_TRACE(std::string(Expr) + (CaseSensitive ? ", case-sensitive" : ""));
      RE2::Options O;
      O.set_log_errors(false);
      O.set_case_sensitive(CaseSensitive);
      const RE2 Re(Expr, O);
      ASSERT_TRUE(Re.ok());
      TRegexFinder F;
      F.Compile(Expr, CaseSensitive, false);
      for (std::size_t I = 0; I < Files.size(); ++I) {
        bool Expected = false;
        std::string_view Rest = Files[I];
        while (!Rest.empty() && !Expected) {
          const std::size_t Nl = Rest.find('\n');
          const std::string_view Line = Rest.substr(0, Nl);
          Expected = RE2::PartialMatch(re2::StringPiece(Line.data(), Line.size()), Re);
          Rest = Nl == std::string_view::npos ? std::string_view() : Rest.substr(Nl + 1);
        }
        EXPECT_EQ(F.FileMatches(Paths[I]), Expected) << "file " << I;
      }
    }
  }
}

}  // namespace
}  // namespace mirsek
