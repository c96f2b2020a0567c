// The matchers over a stream read once: the same answer and the same first hits as over a
// file of the same bytes, for every matcher, with words across the ends of the stream's
// blocks and whole words judged on the bytes at those ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "engine/ContentMatcher.h"
#include "platform/FileMap.h"
#include "tests/support/TestTempDir.h"

namespace mirsek {
namespace {

// A stream over a string, Chunk bytes a read at most; Fail: fails at that offset.
class TStringStream final : public TTextStream {
 public:
  // A negative FailAt means the stream never fails; 0 makes the very first read fail.
  TStringStream(std::string S, std::size_t Chunk, std::int64_t FailAt = -1)
      : FS(std::move(S)), FChunk(Chunk), FFailAt(FailAt) {}
  std::int64_t Read(unsigned char* Buf, std::size_t Len) override {
    if (FFailAt >= 0 && static_cast<std::int64_t>(FAt) >= FFailAt) return -1;
    // At the end of the string N comes out as 0, which tells the reader that the stream has ended.
    // A short read is no end: with Chunk 7 a 12-byte text comes as 7, 5, then 0.
    std::size_t N = std::min({Len, FChunk, FS.size() - FAt});
    // Bytes before the failing offset are still delivered and the next read returns -1. The
    // subtraction cannot wrap, since the check above has already returned when FAt has reached
    // FFailAt.
    if (FFailAt >= 0) N = std::min(N, static_cast<std::size_t>(FFailAt) - FAt);
    std::memcpy(Buf, FS.data() + FAt, N);
    FAt += N;
    return static_cast<std::int64_t>(N);
  }
  TReadFailure Failure() const override {
    return FFailAt >= 0 && static_cast<std::int64_t>(FAt) >= FFailAt ? rfDamaged : rfNone;
  }
  std::string FailureText() const override { return "cut"; }

 private:
  std::string FS;
  std::size_t FChunk;
  std::int64_t FFailAt;
  std::size_t FAt = 0;
};

// Placed mixes texts the criteria should find with near misses. No verdict is stored beside them,
// because the tests take the file's answer as the expected one.
struct TCriteriaCase {
  const char* Name;
  TContentCriteria Criteria;
  std::vector<std::string> Placed;  // what the contents hold, each at the places below
};

TContentCriteria Words(std::string W, TMatchMode Mode = mmAny, bool Whole = false,
                       bool Case = false) {
  TContentCriteria C;
  C.Words = std::move(W);
  C.MatchMode = Mode;
  C.WholeWords = Whole;
  C.CaseSensitive = Case;
  return C;
}

std::vector<TCriteriaCase> CriteriaCases() {
  TContentCriteria Re = Words("ne+dle");
  Re.Regex = true;
  TContentCriteria ReWhole = Words("ne+dle", mmAny, true);
  ReWhole.Regex = true;
  // Only "\nneedle\n" gives the word a line of its own inside the fill; the bare "needle" has one
  // only where it is the whole text.
  TContentCriteria ReLine = Words("^needle$");
  ReLine.Regex = true;
  // The hex escape ends at the m because m is no hex digit; a letter from a to f there would be
  // taken into the escape. The placed capital differs from this word in its second byte, 89
  // against A9.
  TContentCriteria Uni = Words("\xC3\xA9mile");  // émile
  Uni.UnicodeCase = true;
  TContentCriteria UniWhole = Words("\xC3\xA9mile", mmAny, true);
  UniWhole.UnicodeCase = true;
  return {
      {"any word", Words("needle"), {"needle"}},
      {"any word, whole", Words("needle", mmAny, true), {"needle", "needles", ",needle."}},
      {"case sensitive", Words("Needle", mmAny, false, true), {"needle", "Needle"}},
      {"ignore case", Words("NEEDLE"), {"nEeDlE"}},
      {"all words", Words("alpha beta", mmAll), {"alpha", "beta"}},
      {"all words, whole", Words("alpha beta", mmAll, true), {"alpha", "beta", "betas"}},
      {"phrase", Words("split phrase", mmExact), {"split phrase", "split  phrase"}},
      {"regex", Re, {"neeedle", "nedle"}},
      {"regex, whole", ReWhole, {"xneedle", "needle"}},
      {"regex, line", ReLine, {"\nneedle\n", "needle"}},
      {"unicode", Uni, {"\xC3\x89MILE"}},
      {"unicode, whole", UniWhole, {"\xC3\x89MILEs", "\xC3\x89MILE"}},
  };
}

// The stream's block: a word is placed around its first and second end.
constexpr std::size_t Step = 256 << 10;

// Builds texts of three blocks with one placed word each, plus the empty text, the plain fills and
// the bare words. For a 6-byte word around Step, D = -6 ends it exactly at the block's end, -3
// cuts it in half and 0 starts the next block with it. "needles" at -6 leaves just its s to the
// next block, so a whole-word test must look across.
std::vector<std::string> Contents(const std::vector<std::string>& Placed) {
  std::vector<std::string> Out;
  Out.push_back("");
  // Among x a placed word has letters for neighbours and is not whole; among spaces it stands
  // alone.
  for (const char Fill : {'x', ' '}) {
    std::string Plain(3 * Step, Fill);
    Out.push_back(Plain);
    for (const std::string& W : Placed) {
      for (const std::size_t Around : {std::size_t{0}, Step, 2 * Step + 300, Plain.size()}) {
        for (int D = -12; D <= 12; D += 3) {
          // Signed, so that Around 0 with D = -12 gives -12 and is skipped below instead of
          // wrapping to a huge offset.
          const std::int64_t P = static_cast<std::int64_t>(Around) + D;
          if (P < 0 || P + static_cast<std::int64_t>(W.size()) > static_cast<std::int64_t>(Plain.size()))
            continue;
          std::string S = Plain;
          // As many bytes are replaced as are put in, so the text keeps its length and the block
          // ends stay where they are.
          S.replace(static_cast<std::size_t>(P), W.size(), W);
          Out.push_back(std::move(S));
        }
      }
      // Two placed words far apart (all words), and one alone as the whole text.
      if (Placed.size() > 1) {
        // The other texts hold a single placed word, so only this one can satisfy a search for all
        // words. The second word starts two bytes before the block's end: "beta" is split into
        // "be" and "ta".
        std::string S = Plain;
        S.replace(10, Placed[0].size(), Placed[0]);
        S.replace(Step - 2, Placed[1].size(), Placed[1]);
        Out.push_back(std::move(S));
      }
      Out.push_back(W);
    }
  }
  return Out;
}

TEST(StreamMatch, SameAnswerAsTheFileForEveryMatcher) {
  testing::TTempDir Dir;
  for (const TCriteriaCase& C : CriteriaCases()) {
    SCOPED_TRACE(C.Name);
    auto M = MakeContentMatcher(C.Criteria);
    ASSERT_NE(M, nullptr);
    // Two paths that both found nothing would agree as well; this count shows that the file search
    // did match.
    int Matches = 0;
    const std::vector<std::string> All = Contents(C.Placed);
    for (std::size_t K = 0; K < All.size(); ++K) {
      const std::string& Content = All[K];
      const std::string Path = Dir.Write("f", Content);
      TFd Fd(OpenForRead(Path));
      const bool FromFile =
          M->FileMatches(std::move(Fd), Path, true, static_cast<std::int64_t>(Content.size()));
      // The matcher can keep a view of the last file, so it lets go before the next round writes
      // "f" again.
      M->Release();
      Matches += FromFile ? 1 : 0;
      for (const std::size_t Chunk : {std::size_t{7}, std::size_t{1} << 20}) {
        // The filled texts are three blocks long, so 7-byte reads run on just the empty text and
        // the bare words: "split phrase" arrives as "split p" and "hrase".
        if (Chunk == 7 && Content.size() > Step) continue;  // slow and says nothing more
        TStringStream S(Content, Chunk);
        EXPECT_EQ(M->StreamMatches(S), FromFile) << "content " << K << ", chunk " << Chunk;
      }
    }
    EXPECT_GT(Matches, 0) << "the table finds something";
  }
}

TEST(StreamMatch, FirstHitsAreTheFilesHits) {
  testing::TTempDir Dir;
  for (const TCriteriaCase& C : CriteriaCases()) {
    SCOPED_TRACE(C.Name);
    auto M = MakeContentMatcher(C.Criteria);
    for (const std::string& Content : Contents(C.Placed)) {
      const std::string Path = Dir.Write("f", Content);
      std::int64_t FileTo = 0;
      bool Shrunk = false;
      const std::vector<TFoundWord> FromFile =
          M->FirstHits(Path, 5, std::numeric_limits<std::int64_t>::max(), &FileTo, &Shrunk, nullptr);
      M->Release();
      TStringStream S(Content, 1 << 20);
      std::int64_t StreamTo = 0;
      const std::vector<TFoundWord> FromStream =
          M->StreamFirstHits(S, 5, std::numeric_limits<std::int64_t>::max(), &StreamTo, nullptr);
      // Must stop the test on a mismatch, as the loop below indexes both lists by the file's
      // count.
      ASSERT_EQ(FromStream.size(), FromFile.size());
      for (std::size_t I = 0; I < FromFile.size(); ++I) {
        EXPECT_EQ(FromStream[I].Position, FromFile[I].Position);
        EXPECT_EQ(FromStream[I].WordLength, FromFile[I].WordLength);
      }
    }
  }
}

TEST(StreamMatch, AFailingStreamIsNoMatchAfterItsFailure) {
  auto M = MakeContentMatcher(Words("needle"));
  std::string Content(Step * 2, 'x');
  Content.replace(Step + 100, 6, "needle");
  // The only needle lies 100 bytes past the failure and is never delivered: 64 reads of 4096 bytes
  // reach Step, and the next one fails.
  TStringStream Before(Content, 4096, static_cast<std::int64_t>(Step));
  EXPECT_FALSE(M->StreamMatches(Before));
  // False alone could mean a clean miss. The search asks Failure() after a miss to tell an
  // unreadable text from one without the words.
  EXPECT_EQ(Before.Failure(), rfDamaged);
  // A hit before the failure still counts.
  Content.replace(10, 6, "needle");
  TStringStream After(Content, 4096, static_cast<std::int64_t>(Step));
  EXPECT_TRUE(M->StreamMatches(After));
}

TEST(StreamMatch, FirstHitsStopAtMaxBytesAndSayHowFar) {
  auto M = MakeContentMatcher(Words("needle"));
  std::string Content(Step * 4, ' ');
  Content.replace(5, 6, "needle");
  Content.replace(Step * 3, 6, "needle");
  TStringStream S(Content, 1 << 20);
  std::int64_t To = 0;
  // The stream would hand over the whole text if asked, so it is the limit of 1000 that must keep
  // the second needle, at three blocks, out of the hits.
  const auto Hits = M->StreamFirstHits(S, 10, 1000, &To, nullptr);
  ASSERT_EQ(Hits.size(), 1u);
  // Positions count from 1: the word put at offset 5 is reported at 6.
  EXPECT_EQ(Hits[0].Position, 6);
  EXPECT_GE(To, 1000);
  EXPECT_LT(To, static_cast<std::int64_t>(Content.size()));
  // A stream cannot be rewound, so the second search needs a new one.
  TStringStream Whole(Content, 1 << 20);
  EXPECT_EQ(M->StreamFirstHits(Whole, 10, std::numeric_limits<std::int64_t>::max(), &To, nullptr)
                .size(),
            2u);
  // A search that reached the end reports the largest value, not the length of the text.
  EXPECT_EQ(To, std::numeric_limits<std::int64_t>::max());
}

TEST(StreamMatch, StopEndsTheReadOfAStreamWithoutEnd) {
  // A stream that never ends; the stop check ends the scan.
  class TEndless final : public TTextStream {
   public:
    std::int64_t Read(unsigned char* Buf, std::size_t Len) override {
      std::memset(Buf, 'x', Len);
      Given += static_cast<std::int64_t>(Len);
      return static_cast<std::int64_t>(Len);
    }
    TReadFailure Failure() const override { return rfNone; }
    std::string FailureText() const override { return {}; }
    std::int64_t Given = 0;
  };
  for (const char* W : {"needle", "ne+dle", "\xC3\xA9mile"}) {
    SCOPED_TRACE(W);
    TContentCriteria C = Words(W);
    C.Regex = std::string(W) == "ne+dle";
    C.UnicodeCase = true;
    auto M = MakeContentMatcher(C);
    std::atomic<std::int64_t> Calls{0};
    struct TCtx {
      std::atomic<std::int64_t>* Calls;
    } Ctx{&Calls};
    // The first 20 calls let the scan go on and the 21st stops it. The lambda captures nothing and
    // reaches the counter through the context pointer; the context is const, but the counter it
    // points to is not.
    M->SetStopCheck([](const void* P) { return ++*static_cast<const TCtx*>(P)->Calls > 20; }, &Ctx);
    TEndless S;
    EXPECT_FALSE(M->StreamMatches(S));
    // A scan that never asked would hang here, not fail. With 21 calls needed, the 1 GiB bound
    // asks for a check about every 48 MiB on average.
    EXPECT_LT(S.Given, std::int64_t{1} << 30);
  }
}

}  // namespace
}  // namespace mirsek
