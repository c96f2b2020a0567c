// The scan of one file in blocks: hits across and at block ends as a single pass finds them,
// and a stop request that ends the scan of a large file at the next block.
#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include <unistd.h>

#include "engine/uFinder.h"
#include "platform/FileMap.h"
#include "tests/support/TestTempDir.h"

namespace mirsek {
namespace {

// The block the scan looks at a stop request after; a few MiB, as Find uses.
constexpr std::int64_t Block = 4 << 20;

class FinderBlocks : public ::testing::TestWithParam<TScanKernel> {
 protected:
  // Finds Words in Content; the position of the first hit, 0 for none.
  std::int64_t FindIn(const std::string& Content, const std::string& Words, bool WholeWords,
                      TMatchMode Mode = mmAny) {
    const std::string Path = Dir.Write("f", Content);
    TBMHWordsFinder F;
    F.SetScanKernel(GetParam());
    F.SetIgnoreCase(false);
    F.SetWholeWords(WholeWords);
    F.SetMatchMode(Mode);
    F.SetPattern(Words);
    SetMapFailureForTesting(Unmapped ? ENOMEM : 0);
    F.MapFile(Path);
    SetMapFailureForTesting(0);
    // A file that cannot be mapped is read in blocks: no view, and no error.
    EXPECT_EQ(F.FileSize(), Unmapped ? 0 : static_cast<std::int64_t>(Content.size()));
    const std::int64_t Hit = F.Find();
    EXPECT_EQ(F.ReadError(), 0);
    return Hit;
  }
  void HitsAroundBlockEnds();
  testing::TTempDir Dir;
  bool Unmapped = false;  // the mapping fails, as under a limit on the address space
};

INSTANTIATE_TEST_SUITE_P(Kernels, FinderBlocks, ::testing::Values(skFast, skHorspool),
                         [](const auto& Info) {
                           return std::string(Info.param == skFast ? "Fast" : "Horspool");
                         });

// Words placed around the first block ends; each case gives the first hit a single pass over
// the whole file gives, mapped or read in blocks.
TEST_P(FinderBlocks, HitsAroundBlockEndsAreThoseOfOnePass) {
  for (const bool U : {false, true}) {
    SCOPED_TRACE(U ? "read in blocks" : "mapped");
    Unmapped = U;
    HitsAroundBlockEnds();
  }
}

// A file read in blocks, not mapped, has its blocks begin at starts that are multiples of the
// block: a word on either side of one, with a letter or a blank before it.
TEST_P(FinderBlocks, AFileThatCannotBeMappedGivesTheHitsOfOnePass) {
  Unmapped = true;
  for (const std::int64_t At : {Block - 4, Block - 1, Block, Block + 1, 3 * Block - 4}) {
    for (const char Before : {' ', 'x'}) {
      SCOPED_TRACE(std::to_string(At) + " after '" + Before + "'");
      std::string Content(static_cast<std::size_t>(3 * Block), ' ');
      Content.replace(static_cast<std::size_t>(At), 4, "word");
      Content[static_cast<std::size_t>(At - 1)] = Before;
      EXPECT_EQ(FindIn(Content, "word", true), Before == ' ' ? At + 1 : 0);
      EXPECT_EQ(FindIn(Content, "word", false), At + 1);
      EXPECT_EQ(FindIn(Content, "word nothing", false, mmAll), 0);
      EXPECT_EQ(FindIn(Content, "nothing word", false, mmAny), At + 1);
    }
  }
  EXPECT_EQ(FindIn(std::string(300 << 10, 'w'), std::string(254, 'w') + "x", false), 0);
}

void FinderBlocks::HitsAroundBlockEnds() {
  const std::int64_t B = Block + 4;  // the first block's last window end (From = 4 + Block)
  struct TCase {
    const char* Name;
    std::int64_t At;  // 0-based start of the word "word"
    bool Whole;
    std::int64_t Expected;  // 1-based; 0: none
    char After;             // the byte after the word
  };
  const TCase Cases[] = {
      {"ends at a block end, a letter after it", B - 4, true, 0, 'x'},
      {"ends at a block end, a blank after it", B - 4, true, B - 3, ' '},
      {"ends at a block end, not whole words", B - 4, false, B - 3, 'x'},
      {"across a block end", B - 2, true, B - 1, ' '},
      {"starts after a block end", B + 1, true, B + 2, ' '},
      {"deep in the third block", 2 * Block + 77, true, 2 * Block + 78, ' '},
  };
  for (const TCase& C : Cases) {
    std::string Content(static_cast<std::size_t>(3 * Block), ' ');
    Content.replace(static_cast<std::size_t>(C.At), 4, "word");
    Content[static_cast<std::size_t>(C.At + 4)] = C.After;
    EXPECT_EQ(FindIn(Content, "word", C.Whole), C.Expected) << C.Name;
  }
  // A rejected hit at a block end is passed over; the next one is found.
  std::string Content(static_cast<std::size_t>(3 * Block), ' ');
  Content.replace(static_cast<std::size_t>(B - 4), 5, "wordx");
  Content.replace(static_cast<std::size_t>(B + 100), 4, "word");
  EXPECT_EQ(FindIn(Content, "word", true), B + 101);
  // Every word must occur: the second one lies two blocks on.
  EXPECT_EQ(FindIn(Content, "word other", true, mmAll), 0);
  Content.replace(static_cast<std::size_t>(2 * Block + 5), 5, "other");
  EXPECT_GT(FindIn(Content, "word other", true, mmAll), 0);
}

// A stop request reaches the scan of one large file: it ends at the next block, with no hit,
// though the word is in the file.
TEST_P(FinderBlocks, AStopEndsTheScanOfOneFileAtTheNextBlock) {
  std::string Content(static_cast<std::size_t>(16 * Block), 'a');
  Content.replace(Content.size() - 10, 4, "word");
  const std::string Path = Dir.Write("big", Content);
  struct TStop {
    std::atomic<int> Asked{0};
    int StopAfter = 0;  // answers true from this question on
  } Stop;
  auto Check = [](const void* Context) {
    auto* S = static_cast<TStop*>(const_cast<void*>(Context));
    return ++S->Asked > S->StopAfter;
  };
  TBMHWordsFinder F;
  F.SetScanKernel(GetParam());
  F.SetPattern("word");
  F.SetStopCheck(Check, &Stop);
  F.MapFile(Path);

  Stop.StopAfter = 1 << 30;  // never
  EXPECT_EQ(F.Find(), static_cast<std::int64_t>(Content.size()) - 9);
  EXPECT_GE(Stop.Asked.load(), 16) << "asked between blocks";

  for (const int After : {0, 1, 5}) {
    Stop.Asked = 0;
    Stop.StopAfter = After;
    F.MapFile(Path);
    EXPECT_EQ(F.Find(), 0) << After;
    EXPECT_EQ(Stop.Asked.load(), After + 1) << "no block is scanned after the stop";
    EXPECT_EQ(F.ScanPos(), F.FileSize() + 1) << "the file counts as done";
  }
}

// A file the search hands over open and larger than a read block is read in blocks, not
// mapped: the hits of one pass over the mapped file, around the read block's ends too, and a
// file that shrinks after it was opened does not match, as a mapped one does not.
TEST_P(FinderBlocks, AnOpenFileLargerThanAReadBlockGivesTheHitsOfTheMappedFile) {
  constexpr std::int64_t R = TBMHWordsFinder::ReadBlock;
  const auto Finder = [this](const std::string& Words, bool WholeWords, TMatchMode Mode) {
    auto F = std::make_unique<TBMHWordsFinder>();
    F->SetScanKernel(GetParam());
    F->SetWholeWords(WholeWords);
    F->SetMatchMode(Mode);
    F->SetPattern(Words);
    return F;
  };
  struct TCase {
    std::int64_t Size;
    std::int64_t At;  // 0-based start of "word"
    char Before;
  };
  const TCase Cases[] = {{R, R - 4, ' '},         {R + 1, R - 3, ' '},     {R + 1, R - 3, 'x'},
                         {2 * R, R - 2, ' '},     {2 * R, R, ' '},         {3 * R + 7, 3 * R, 'x'},
                         {3 * R + 7, 2 * R + 1, ' '}, {5 * R, 5 * R - 4, ' '}};
  for (const TCase& C : Cases) {
    std::string Content(static_cast<std::size_t>(C.Size), ' ');
    Content.replace(static_cast<std::size_t>(C.At), 4, "word");
    Content[static_cast<std::size_t>(C.At - 1)] = C.Before;
    const std::string Path = Dir.Write("open", Content);
    for (const bool Whole : {false, true}) {
      for (const auto& [Words, Mode] : {std::pair<const char*, TMatchMode>{"word", mmAny},
                                        {"nothing word", mmAny}, {"word nothing", mmAll}}) {
        SCOPED_TRACE(std::to_string(C.Size) + " " + std::to_string(C.At) + " '" + C.Before +
                     "' " + Words + (Whole ? " whole" : ""));
        auto Mapped = Finder(Words, Whole, Mode);
        Mapped->MapFile(Path);
        const std::int64_t Expected = Mapped->Find();
        auto Open = Finder(Words, Whole, Mode);
        const TFd Fd(OpenForRead(Path));
        std::int64_t Size = 0;
        const int Copy = DuplicateAtStart(Fd.Get(), Size);
        ASSERT_GE(Copy, 0);
        Open->MapOpenFile(Copy, Size, Path);
        EXPECT_EQ(Open->FileSize(), C.Size > R ? 0 : C.Size) << "mapped only up to a block";
        EXPECT_EQ(Open->Find(), Expected);
        EXPECT_EQ(Open->ReadError(), 0);
      }
    }
  }
  // The longest word a finder takes, across each block's end and at the file's end: every
  // block lies whole in the buffer, wherever in it the read puts the block.
  const std::string Long(255, 'q');
  for (const std::int64_t At : {R - 100, 2 * R - 254, 2 * R + 45}) {
    SCOPED_TRACE(At);
    std::string Content(static_cast<std::size_t>(2 * R + 300), ' ');
    Content.replace(static_cast<std::size_t>(At), Long.size(), Long);
    const std::string LongPath = Dir.Write("long", Content);
    auto Open = Finder(Long, true, mmAny);
    const TFd Fd(OpenForRead(LongPath));
    std::int64_t Size = 0;
    const int Copy = DuplicateAtStart(Fd.Get(), Size);
    ASSERT_GE(Copy, 0);
    Open->MapOpenFile(Copy, Size, LongPath);
    EXPECT_EQ(Open->Find(), At + 1);
  }
  // Opened at 3 blocks, shrunk to one before the scan.
  const std::string Path = Dir.Write("shrinks", std::string(3 * R, 'w'));
  const int Fd = OpenForRead(Path);
  ASSERT_GE(Fd, 0);
  auto F = Finder("ww", false, mmAny);
  F->MapOpenFile(Fd, 3 * R, Path);
  ASSERT_EQ(truncate(Path.c_str(), R), 0);
  EXPECT_EQ(F->Find(), 0);
  EXPECT_EQ(F->ReadError(), 0);
}

}  // namespace
}  // namespace mirsek
