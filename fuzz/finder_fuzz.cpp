// The word finder against a plain reference model: every option combination, both scan
// kernels, byte-exact hit positions. Input: an options byte, the pattern up to a NUL, then the
// file's bytes.
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/uFinder.h"
#include "fuzz/FuzzInput.h"

namespace {

using namespace mirsek;

unsigned char Fold(unsigned char C, bool IC) { return IC ? UpperCaseTable[C] : C; }

// Every accepted hit of every word, by position; words hitting at one position in word order.
std::vector<TFoundWord> ReferenceHits(const std::string& Text,
                                      const std::vector<std::string>& Words, bool IC, bool WW) {
  std::vector<TFoundWord> Hits;
  const std::size_t N = Text.size();
  for (const std::string& W : Words) {
    const std::size_t M = W.size();
    if (M == 0 || M > N) continue;
    for (std::size_t S = 0; S + M <= N; ++S) {
      bool Eq = true;
      for (std::size_t K = 0; K < M && Eq; ++K)
        Eq = Fold(static_cast<unsigned char>(Text[S + K]), IC) == static_cast<unsigned char>(W[K]);
      if (!Eq) continue;
      if (WW) {
        const bool Left = S == 0 || WordBoundaryChars[static_cast<unsigned char>(Text[S - 1])];
        const bool Right = S + M == N || WordBoundaryChars[static_cast<unsigned char>(Text[S + M])];
        if (!Left || !Right) continue;
      }
      Hits.push_back({static_cast<std::int64_t>(S + 1), static_cast<std::int32_t>(M)});
    }
  }
  std::stable_sort(Hits.begin(), Hits.end(), [](const TFoundWord& A, const TFoundWord& B) {
    return A.Position < B.Position;
  });
  return Hits;
}

// Find: the first hit of the first word (in the finder's order) that has one; with mmAll the
// first hit of the last word, and 0 as soon as a word has none.
std::int64_t ReferenceFind(const std::string& Text, const std::vector<std::string>& Words, bool IC,
                           bool WW, TMatchMode Mode) {
  std::int64_t Result = 0;
  for (const std::string& W : Words) {
    if (W.empty()) continue;
    const std::vector<TFoundWord> H = ReferenceHits(Text, {W}, IC, WW);
    Result = H.empty() ? 0 : H.front().Position;
    if (Mode == mmAll ? H.empty() : !H.empty()) break;
  }
  return Result;
}

int FileDescriptor() {
  static const int Fd = memfd_create("mirsek-fuzz", MFD_CLOEXEC);
  return Fd;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  fuzz::TInput In(Data, Size);
  const std::uint8_t Options = In.Byte();
  const std::string Pattern(In.Text());
  const std::string Text(In.Rest());
  const bool IC = (Options & 1) != 0;
  const bool WW = (Options & 2) != 0;
  const auto Mode = static_cast<TMatchMode>((Options >> 2) % 3);

  const int Fd = FileDescriptor();
  fuzz::Check(Fd >= 0, "memfd_create");
  fuzz::Check(ftruncate(Fd, 0) == 0, "ftruncate");
  fuzz::Check(pwrite(Fd, Text.data(), Text.size(), 0) == static_cast<ssize_t>(Text.size()),
              "pwrite");
  const std::string Path = "/proc/self/fd/" + std::to_string(Fd);

  std::vector<TFoundWord> First;
  for (TScanKernel Kernel : {skFast, skHorspool}) {
    TBMHWordsFinder F;
    F.SetMatchMode(Mode);
    F.SetIgnoreCase(IC);
    F.SetWholeWords(WW);
    F.SetScanKernel(Kernel);
    try {
      F.SetPattern(Pattern);
    } catch (const EPatternTooLarge&) {
      return 0;
    }
    for (const std::string& W : F.Words()) fuzz::Check(W.size() <= 255, "a word over 255 bytes");
    F.MapFile(Path);
    fuzz::Check(F.FileSize() == static_cast<std::int64_t>(Text.size()), "the mapped size");
    const std::vector<TFoundWord> Want = ReferenceHits(Text, F.Words(), IC, WW);
    const std::int64_t Found = F.Find();
    fuzz::Check(Found == ReferenceFind(Text, F.Words(), IC, WW, Mode), "Find");
    const std::vector<TFoundWord> Hits = F.FindAll();
    fuzz::Check(Hits.size() == Want.size(), "FindAll: the number of hits");
    for (std::size_t I = 0; I < Hits.size(); ++I) {
      fuzz::Check(Hits[I].Position == Want[I].Position && Hits[I].WordLength == Want[I].WordLength,
                  "FindAll: a hit");
    }
    // NextFound walks the distinct positions in order.
    std::int64_t Last = 0;
    std::size_t Distinct = 0;
    for (std::size_t I = 0; I < Want.size(); ++I)
      Distinct += I == 0 || Want[I].Position != Want[I - 1].Position;
    std::size_t Walked = 0;
    for (std::int64_t P = F.NextFound(); P != 0; P = F.NextFound()) {
      fuzz::Check(P > Last, "NextFound goes forward");
      Last = P;
      fuzz::Check(++Walked <= Distinct, "NextFound: too many hits");
    }
    fuzz::Check(Walked == Distinct, "NextFound: every position");
    if (Kernel == skFast) First = Hits;
  }
  return 0;
}
