// The read buffer takes at most MaxRead bytes a read, whatever block is asked for: the finders
// that read through it find what lies at and across those reads' ends, a line longer than
// many reads included.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "engine/uReadBuffer.h"
#include "engine/uRegexFinder.h"
#include "engine/uUnicodeCase.h"
#include "platform/FileDescriptor.h"
#include "tests/support/TestTempDir.h"

namespace mirsek {
namespace {

constexpr std::size_t R = TReadBuffer::MaxRead;

TEST(ReadBuffer, ReadsAtMostMaxReadAndGivesTheFileInOrder) {
  testing::TTempDir Dir;
  for (const std::size_t Size : {std::size_t{0}, std::size_t{1}, R - 1, R, R + 1, 3 * R + 5}) {
    std::string Content(Size, '\0');
    for (std::size_t I = 0; I < Size; ++I) Content[I] = static_cast<char>('a' + I % 23);
    const TFd Fd(open(Dir.Write("f", Content).c_str(), O_RDONLY | O_CLOEXEC));
    ASSERT_TRUE(Fd.Valid());
    TReadBuffer B;
    std::string Read;
    std::vector<ssize_t> Counts;
    for (std::int64_t Offset = 0;;) {
      const ssize_t N = B.ReadMore(Fd.Get(), Offset, 4 << 20);
      ASSERT_GE(N, 0);
      if (N == 0) break;
      Counts.push_back(N);
      // Half of what was read stays for the next read to append to, as a cut line does.
      const std::size_t Keep = B.Size() / 2;
      Read.append(B.Data(), B.Size() - Keep);
      B.Consume(B.Size() - Keep);
      Offset = static_cast<std::int64_t>(Read.size());  // the file position of Data()
    }
    Read.append(B.Data(), B.Size());
    EXPECT_EQ(Read, Content) << Size;
    for (const ssize_t N : Counts) EXPECT_LE(static_cast<std::size_t>(N), R) << Size;
  }
}

// Hits at and across the ends of the reads, for the expression (its blocks cut after a line
// feed) and for the Unicode words (their blocks overlap), through the search's entry with the
// file open and its size known.
TEST(ReadBuffer, FindersFindHitsAroundTheEndsOfReads) {
  testing::TTempDir Dir;
  TRegexFinder Regex;
  Regex.Compile("TARGET_[0-9]+ end", true, true);
  TUnicodeWordsFinder Words;
  Words.SetWords("émile", mmAny, true);
  struct TCase {
    std::size_t At;  // where the hit starts
    bool NewLines;   // filler of short lines, else one long line
  };
  for (const TCase C : {TCase{R - 3, true}, TCase{R - 3, false}, TCase{R, false},
                        TCase{2 * R - 1, true}, TCase{5 * R + 7, false}}) {
    SCOPED_TRACE(std::to_string(C.At) + (C.NewLines ? " lines" : " one line"));
    std::string Filler(C.At, 'x');
    if (C.NewLines)
      for (std::size_t I = 9; I < Filler.size(); I += 10) Filler[I] = '\n';
    Filler.back() = ' ';
    for (const auto& [Tail, Match] : {std::pair<const char*, bool>{"TARGET_42 end ÉMILE x", true},
                                      {"TARGET_42 endx ÉMILEx", false}}) {
      const std::string Content = Filler + Tail;
      const std::string Path = Dir.Write("f", Content);
      const auto Size = static_cast<std::int64_t>(Content.size());
      const TFd A(open(Path.c_str(), O_RDONLY | O_CLOEXEC));
      EXPECT_EQ(Regex.FdMatches(A.Get(), Path, true, Size), Match) << Tail;
      const TFd B(open(Path.c_str(), O_RDONLY | O_CLOEXEC));
      EXPECT_EQ(Words.FdMatches(B.Get(), Path, true, Size), Match) << Tail;
    }
  }
}

}  // namespace
}  // namespace mirsek
