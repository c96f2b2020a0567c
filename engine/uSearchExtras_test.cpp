// The added options through a whole search: every combination of more masks, skipped
// folders, regex and Unicode letters against a plain model of the walk and the comparison,
// on a generated tree; and the options all off leave a search as it was.
#include "engine/uSearchExtras.h"

#include "engine/ContentMatcher.h"
#include "engine/uUnicodeCase.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "engine/uFindThread.h"
#include "tests/support/TestTempDir.h"

namespace mirsek {
namespace {

// Plays both the result list and the window of one search, so rows and the final error land in one
// object. The set makes comparisons independent of the order in which the walk finds files.
class TCollector : public TResultList, public TSearchWindow {
 public:
  // The two parts are joined without a separator, so the first must end in "/" for the result to
  // equal the full paths that the tests expect.
  void AddResultRow(const TResultRow& Row) override { Paths.insert(Row.SubItems[0] + Row.Caption); }
  void UpdateStatus(const TVoSearchThread&) override {}
  void StartAnimation(const TVoSearchThread&) override {}
  void SearchDone(const TVoSearchThread& Search) override { Error = Search.ErrorMessage; }
  std::set<std::string> Paths;
  std::string Error;
};

struct TOutcome {
  std::set<std::string> Paths;
  std::int64_t Scanned = 0;
  std::string Error;
};

// Runs one search to its end and returns what it reported. The collector is declared before the
// search, which holds pointers to it, and so is destroyed after it.
TOutcome RunSearch(const std::string& Root, const std::string& Words, bool CaseSensitive,
                   const TSearchExtras& Extras, const std::string& Mask = "*.c") {
  TCollector C;
  TOutcome Out;
  TVoSearchThread S;
  S.Folder = Root;
  S.Mask = Mask;
  S.Recursive = true;
  S.SearchWords = Words;
  S.CaseSensitive = CaseSensitive;
  S.Extras = Extras;
  S.ListView = &C;
  S.Window = &C;
  S.Resume();
  // The count, paths and error are read only after this wait, when the worker no longer changes
  // them.
  S.WaitFor();
  Out.Scanned = S.ScannedCount;
  Out.Paths = C.Paths;
  Out.Error = C.Error;
  return Out;
}

// ---- the model ----

// One unit of a text: a code point of a valid UTF-8 sequence, folded, or a byte (+ 0x110000)
// that is not part of one.
std::vector<char32_t> Units(const std::string& S, bool Fold) {
  std::vector<char32_t> U;
  for (std::size_t I = 0; I < S.size();) {
    const auto B = static_cast<unsigned char>(S[I]);
    // Bytes that cannot start a sequence get length 0: continuation bytes, 0xC0 and 0xC1, and
    // everything from 0xF5 up.
    std::size_t Len = B < 0x80                 ? 1
                      : B >= 0xC2 && B <= 0xDF ? 2
                      : B >= 0xE0 && B <= 0xEF ? 3
                      : B >= 0xF0 && B <= 0xF4 ? 4
                                               : 0;
    // Keeps the payload bits of the lead byte; the loop adds six per continuation byte. For 0xC3
    // 0x89 that is 3, then (3 << 6) | 9 = 0xC9, which is É.
    char32_t C = Len == 1 ? B : Len == 2 ? B & 0x1F : Len == 3 ? B & 0x0F : B & 0x07;
    bool Ok = Len != 0 && I + Len <= S.size();
    for (std::size_t K = 1; Ok && K < Len; ++K) {
      const auto N = static_cast<unsigned char>(S[I + K]);
      Ok = (N & 0xC0) == 0x80;
      C = (C << 6) | (N & 0x3F);
    }
    // The smallest value each length may encode, which rejects overlong forms: 0xE0 0x80 0x80
    // decodes to 0, below 0x800.
    const char32_t Min = Len == 2 ? 0x80 : Len == 3 ? 0x800 : Len == 4 ? 0x10000 : 0;
    Ok = Ok && C >= Min && C <= 0x10FFFF && !(C >= 0xD800 && C <= 0xDFFF);
    if (!Ok) {
      // The offset lies past the last code point, so a stray byte never equals a character: a lone
      // 0xC3 becomes 0x1100C3. Only this byte is consumed, and the next one is tried as a fresh
      // start.
      U.push_back(0x110000 + B);
      ++I;
      continue;
    }
    U.push_back(Fold ? SimpleFold(C) : C);
    I += Len;
  }
  return U;
}

bool ModelContains(const std::string& Text, const std::string& Word, bool UnicodeFold,
                   bool AsciiFold) {
  if (!UnicodeFold) {
    if (!AsciiFold) return Text.find(Word) != std::string::npos;
    return UpperCaseAscii(Text).find(UpperCaseAscii(Word)) != std::string::npos;
  }
  const auto T = Units(Text, true), W = Units(Word, true);
  // Comparing units rather than bytes lets encodings of different lengths match, such as the
  // three-byte Kelvin sign and the one-byte k.
  return std::search(T.begin(), T.end(), W.begin(), W.end()) != T.end();
}

std::string ReadAll(const std::filesystem::path& P) {
  std::ifstream In(P, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(In), {});
}

// Computes the expected paths with a simple stack of folders and a full read of each file. It
// shares TNameFilters with the engine, so it checks how the search applies the filters, not the
// mask matching itself.
std::set<std::string> Model(const std::string& Root, const std::string& Word,
                            const TSearchExtras& E) {
  TNameFilters Names;
  Names.Set(E.AlsoMasks, E.SkipFolders);
  std::set<std::string> Out;
  std::vector<std::filesystem::path> Todo{Root};
  while (!Todo.empty()) {
    const auto Dir = Todo.back();
    Todo.pop_back();
    for (const auto& Entry : std::filesystem::directory_iterator(Dir)) {
      const std::string Name = Entry.path().filename().string();
      if (Entry.is_directory()) {
        // A skipped folder is never pushed, so everything beneath it disappears too, as with
        // node_modules/a under "node_*".
        if (!Names.SkipsFolder(Name)) Todo.push_back(Entry.path());
        continue;
      }
      // Folders have already left the loop, so build.c, whose name fits "*.c", is walked but never
      // reported as a file.
      if (!MatchesMask(Name, "*.c") && !Names.AlsoMatches(Name)) continue;
      // RE2 without Case Sensitive folds Unicode letters as the Unicode option does.
      const bool Unicode = E.Regex || E.UnicodeCase;
      // The last argument is true because the model is only compared with searches run without
      // Case Sensitive. With both content options off, É and é therefore stay different while M
      // and m match.
      if (ModelContains(ReadAll(Entry.path()), Word, Unicode, true))
        Out.insert(Entry.path().string());
    }
  }
  return Out;
}

void MakeTree(const testing::TTempDir& Dir) {
  // A fixed seed and plain remainders instead of a library distribution give the same tree on
  // every run, so a failure can be repeated.
  std::mt19937 Rnd(15);
  // The pieces are joined without separators, so hits also arise across them: "Émil" followed by
  // "emile" contains "Émile". Stray bytes such as "\xc3mile" must not pass for a letter.
  const std::vector<std::string> Vocab = {
      "émile", "Émile", "ÉMILE", "EMILE", "emile", "\xc3\x89mile", "\xc3mile",   "\xff\xfe",
      "Émil",  "x",     " ",     "\n",    "ÉMILÉ", "mile",         "\u212Aelvin"};
  const std::vector<std::string> Dirs = {"",      "src/",          "src/.git/",
                                         ".git/", "node_modules/", "node_modules/a/",
                                         "docs/", "build/",        "build.c/"};
  const std::vector<std::string> Names = {"a.c", "b.h", "c.txt", "D.C", "e.H", "f.md"};
  for (const std::string& D : Dirs) {
    if (!D.empty()) std::filesystem::create_directories(Dir / D);
    for (const std::string& N : Names) {
      std::string Text;
      const int Count = 1 + static_cast<int>(Rnd() % 8);
      for (int K = 0; K < Count; ++K) Text += Vocab[Rnd() % Vocab.size()];
      Dir.Write(D + N, Text);
    }
  }
}

TEST(SearchExtras, EveryCombinationAgainstTheModel) {
  testing::TTempDir Dir;
  MakeTree(Dir);
  const std::string Root = Dir.Path();
  // Each bit switches one option, so 5 means more masks together with an expression, and 0 is the
  // search with none of them.
  for (int Bits = 0; Bits < 16; ++Bits) {
    TSearchExtras E;
    // The blank entry and the trailing separator must add no mask of their own.
    if ((Bits & 1) != 0) E.AlsoMasks = "*.h; ;*.md;";
    if ((Bits & 2) != 0) E.SkipFolders = ".git;node_*;build*";
    E.Regex = (Bits & 4) != 0;
    E.UnicodeCase = (Bits & 8) != 0;
    const TOutcome Got = RunSearch(Root, "émile", false, E);
    EXPECT_TRUE(Got.Error.empty()) << Got.Error;
    const std::set<std::string> Want = Model(Root, "émile", E);
    // Guards against a comparison that passes only because both sets are empty.
    EXPECT_FALSE(Want.empty()) << Bits;
    EXPECT_EQ(Got.Paths, Want) << "options " << Bits;
  }
}

TEST(SearchExtras, AllOffIsNoRunAndTheSearchIsAsBefore) {
  EXPECT_EQ(TSearchExtrasRun::Make({}), nullptr);
  TSearchExtras ListsOfNothing;
  // Lists holding only separators and blanks count as empty, so no run is made for them.
  ListsOfNothing.AlsoMasks = ";;";
  ListsOfNothing.SkipFolders = " ; ";
  ListsOfNothing.UnicodeCase = true;  // no effect with Case Sensitive
  EXPECT_EQ(TSearchExtrasRun::Make(ListsOfNothing), nullptr);
  TContentCriteria Cased;
  Cased.Words = "émile";
  Cased.CaseSensitive = true;
  Cased.UnicodeCase = true;
  // Case Sensitive overrides the Unicode option, which leaves the words to the plain word finder.
  EXPECT_EQ(MakeContentMatcher(Cased)->Kind(), TContentMatcher::ckWords);
  testing::TTempDir Dir;
  MakeTree(Dir);
  const TOutcome Plain = RunSearch(Dir.Path(), "émile", true, {});
  const TOutcome Nothing = RunSearch(Dir.Path(), "émile", true, ListsOfNothing);
  EXPECT_FALSE(Plain.Paths.empty());
  EXPECT_EQ(Plain.Paths, Nothing.Paths);
  // Equal counts show that the walk visited as much as before, which equal paths alone would not
  // prove.
  EXPECT_EQ(Plain.Scanned, Nothing.Scanned);
}

// Words whose letters have no case partner beyond ASCII are left to the word finder, whose
// a-z comparison then is simple case folding; the others get the folding matcher.
TEST(SearchExtras, UnicodeLettersOnlyWhereFoldingGoesBeyondAscii) {
  TSearchExtras E;
  E.UnicodeCase = true;
  const struct {
    const char* Words;
    bool Folding;
  } Cases[] = {{"mutex wait", false}, {"\"a b\" 42 _x-y", false},
               {"émile", true},       {"mutex kernel", true},  // k: the Kelvin sign
               {"best", true},                                 // s: the long s
               {"\xff\xfe", false},  // bytes that are not UTF-8 compare as bytes anyway
               {"€", false}};        // no case at all
  for (const auto& C : Cases) {
    TContentCriteria Criteria;
    Criteria.Words = C.Words;
    Criteria.UnicodeCase = true;
    const auto Matcher = MakeContentMatcher(Criteria);
    ASSERT_NE(Matcher, nullptr) << C.Words;
    EXPECT_EQ(Matcher->Kind() == TContentMatcher::ckUnicode, C.Folding) << C.Words;
  }
  testing::TTempDir Dir;
  Dir.Write("a.c", "MUTEX");
  Dir.Write("b.c", "Mutex_LOCK");
  Dir.Write("c.c", "ſ");
  EXPECT_EQ(RunSearch(Dir.Path(), "mutex", false, E).Paths,
            (std::set<std::string>{Dir / "a.c", Dir / "b.c"}));
  // Only the long s in c.c can match here, since neither "MUTEX" nor "Mutex_LOCK" contains an s.
  EXPECT_EQ(RunSearch(Dir.Path(), "s", false, E).Paths, (std::set<std::string>{Dir / "c.c"}));
}

TEST(SearchExtras, SkippedFoldersAreNeitherEnteredNorCounted) {
  testing::TTempDir Dir;
  Dir.MakeDir("keep");
  Dir.MakeDir(".git");
  Dir.MakeDir(".git/objects");
  Dir.Write("keep/a.c", "");
  Dir.Write(".git/b.c", "");
  Dir.Write(".git/objects/c.c", "");
  TSearchExtras E;
  E.SkipFolders = ".GIT";  // names match as masks do: letters in any case
  // The same search without the option gives the baseline for the count below. With empty words,
  // even these empty files are listed.
  const TOutcome All = RunSearch(Dir.Path(), "", false, {}, "*.*");
  const TOutcome Skipped = RunSearch(Dir.Path(), "", false, E, "*.*");
  EXPECT_EQ(Skipped.Paths, (std::set<std::string>{Dir / "keep/a.c"}));
  // .git itself, its ".", "..", b.c, objects, and objects' ".", ".." and c.c
  EXPECT_EQ(All.Scanned - Skipped.Scanned, 8);
}

TEST(SearchExtras, BadOptionsEndTheSearchBeforeItRuns) {
  testing::TTempDir Dir;
  Dir.Write("a.c", "abc");
  TSearchExtras Regex;
  Regex.Regex = true;
  TOutcome Out = RunSearch(Dir.Path(), "a(b", false, Regex);
  EXPECT_NE(Out.Error.find("missing ): a(b"), std::string::npos) << Out.Error;
  // A count of zero shows that the error came before the walk reached any entry.
  EXPECT_EQ(Out.Scanned, 0);
  TSearchExtras Skip;
  // One bad entry fails the whole list even after a good one, and the message names the entry at
  // fault.
  Skip.SkipFolders = "ok;a/b";
  Out = RunSearch(Dir.Path(), "", false, Skip);
  EXPECT_NE(Out.Error.find("without \"/\": a/b"), std::string::npos) << Out.Error;
  EXPECT_EQ(Out.Scanned, 0);
  // The 255-byte rule of the words holds with Unicode letters, not for an expression.
  TSearchExtras Unicode;
  Unicode.UnicodeCase = true;
  // One byte past the limit; the same 256 letters are accepted below as an expression.
  Out = RunSearch(Dir.Path(), std::string(256, 'a'), false, Unicode);
  EXPECT_EQ(Out.Error, "Length of text to be found must be 255 characters or less");
  Out = RunSearch(Dir.Path(), std::string(256, 'a'), false, Regex);
  EXPECT_TRUE(Out.Error.empty()) << Out.Error;
  Out = RunSearch(Dir.Path(), "^abc$", true, Regex);
  EXPECT_EQ(Out.Paths, (std::set<std::string>{Dir / "a.c"}));
}

}  // namespace
}  // namespace mirsek
