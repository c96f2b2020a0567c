// Throughput of the word finder over 64 MiB of text, against memmem as the floor.
//
// Two corpora, each written once to a file in the temporary folder and mapped by the finder:
// "synthetic" (generated words, lines and punctuation with English-like letter frequencies)
// and "headers" (the system's C and C++ headers laid end to end, a real mix of code and
// comments). Words are chosen absent, so every benchmark reads the whole file.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "engine/uFinder.h"
#include "platform/FileMap.h"

namespace {

using namespace mirsek;
namespace fs = std::filesystem;

constexpr std::size_t CorpusSize = std::size_t{64} << 20;

struct TCorpus {
  std::string Path;
  std::string Data;
};

std::string TempName(const char* Stem) {
  return (fs::temp_directory_path() /
          (std::string("mirsek-bench-") + Stem + "-" + std::to_string(::getpid())))
      .string();
}

void WriteCorpus(TCorpus& C) {
  std::ofstream(C.Path, std::ios::binary | std::ios::trunc) << C.Data;
}

struct TRemover {
  std::vector<std::string> Paths;
  ~TRemover() {
    for (const std::string& P : Paths) {
      std::error_code Ec;
      fs::remove(P, Ec);
    }
  }
};
TRemover gRemover;

const TCorpus& Synthetic() {
  static TCorpus C = [] {
    TCorpus R;
    R.Path = TempName("synthetic");
    std::mt19937 Rng(42);
    // Letters drawn with their frequencies in English text (per mille).
    const std::string Letters = "etaoinshrdlcumwfgypbvkjxqz";
    const std::vector<double> Freq = {127, 91, 82, 75, 70, 67, 63, 61, 60, 43, 40, 28, 28,
                                      24,  24, 22, 20, 20, 19, 15, 10, 8,  2,  2,  1,  1};
    std::discrete_distribution<int> Letter(Freq.begin(), Freq.end());
    std::vector<std::string> Vocabulary;
    std::uniform_int_distribution<int> Len(1, 10);
    for (int I = 0; I < 8000; ++I) {
      std::string W;
      for (int K = Len(Rng); K > 0; --K) W += Letters[static_cast<std::size_t>(Letter(Rng))];
      Vocabulary.push_back(W);
    }
    std::vector<double> Zipf;
    for (std::size_t I = 0; I < Vocabulary.size(); ++I) Zipf.push_back(1.0 / double(I + 1));
    std::discrete_distribution<std::size_t> Pick(Zipf.begin(), Zipf.end());
    std::uniform_int_distribution<int> Percent(0, 99);
    R.Data.reserve(CorpusSize + 128);
    std::size_t Line = 0;
    while (R.Data.size() < CorpusSize) {
      std::string W = Vocabulary[Pick(Rng)];
      const int P = Percent(Rng);
      if (P < 5) W[0] = static_cast<char>(W[0] - 32);
      R.Data += W;
      Line += W.size();
      if (P >= 95) R.Data += P >= 98 ? '.' : ',';
      if (Line > 70) {
        R.Data += '\n';
        Line = 0;
      } else {
        R.Data += ' ';
        ++Line;
      }
    }
    R.Data.resize(CorpusSize);
    WriteCorpus(R);
    gRemover.Paths.push_back(R.Path);
    return R;
  }();
  return C;
}

const TCorpus& Headers() {
  static TCorpus C = [] {
    TCorpus R;
    R.Path = TempName("headers");
    R.Data.reserve(CorpusSize + (1 << 20));
    std::error_code Ec;
    for (auto It = fs::recursive_directory_iterator("/usr/include", Ec);
         It != fs::recursive_directory_iterator() && R.Data.size() < CorpusSize; It.increment(Ec)) {
      if (Ec) break;
      if (!It->is_regular_file(Ec)) continue;
      std::ifstream In(It->path(), std::ios::binary);
      std::ostringstream S;
      S << In.rdbuf();
      R.Data += S.str();
    }
    // A small system: repeat what there is.
    const std::string Once = R.Data;
    while (!Once.empty() && R.Data.size() < CorpusSize) R.Data += Once;
    R.Data.resize(std::min(R.Data.size(), CorpusSize));
    WriteCorpus(R);
    gRemover.Paths.push_back(R.Path);
    return R;
  }();
  return C;
}

const TCorpus& CorpusOf(int Index) { return Index == 0 ? Synthetic() : Headers(); }

// Absent words: one of common letters, one with a rare byte, and a set of three.
const char* const CommonWord = "sentinelstone";
const char* const RareWord = "zqxmirsek";
const char* const ThreeWords = "sentinelstone tealeafrotation ironstrand";

void BM_Memmem(benchmark::State& State, int Corpus, const char* Word) {
  const TCorpus& C = CorpusOf(Corpus);
  TBMHWordsFinder F;
  F.MapFile(C.Path);
  const void* Base = F.FileBase();
  const auto N = static_cast<std::size_t>(F.FileSize());
  const std::size_t M = std::strlen(Word);
  for (auto _ : State) {
    const void* Hit = memmem(Base, N, Word, M);
    benchmark::DoNotOptimize(Hit);
    if (Hit != nullptr) State.SkipWithError("the word occurs");
  }
  State.SetBytesProcessed(static_cast<std::int64_t>(State.iterations()) *
                          static_cast<std::int64_t>(N));
}

void BM_Find(benchmark::State& State, int Corpus, const char* Pattern, bool IgnoreCase,
             bool WholeWords, TMatchMode Mode, TScanKernel Kernel) {
  const TCorpus& C = CorpusOf(Corpus);
  TBMHWordsFinder F;
  F.SetScanKernel(Kernel);
  F.SetPattern(Pattern);
  F.SetIgnoreCase(IgnoreCase);
  F.SetWholeWords(WholeWords);
  F.SetMatchMode(Mode);
  F.MapFile(C.Path);
  for (auto _ : State) {
    const std::int64_t Hit = F.Find();
    benchmark::DoNotOptimize(Hit);
    if (Hit != 0) State.SkipWithError("the word occurs");
  }
  // Bytes of the file, not bytes scanned: several words read the file several times.
  State.SetBytesProcessed(static_cast<std::int64_t>(State.iterations()) * F.FileSize());
}

// What the search does for each file: map it, scan it, release it (the file is in the cache).
void BM_MapAndFind(benchmark::State& State, int Corpus, const char* Pattern, bool IgnoreCase) {
  const TCorpus& C = CorpusOf(Corpus);
  TBMHWordsFinder F;
  F.SetPattern(Pattern);
  F.SetIgnoreCase(IgnoreCase);
  std::int64_t Size = 0;
  for (auto _ : State) {
    F.MapFile(C.Path);
    Size = F.FileSize();
    benchmark::DoNotOptimize(F.Find());
    F.UnmapFile();
  }
  State.SetBytesProcessed(static_cast<std::int64_t>(State.iterations()) * Size);
}

// The same over bytes already read (the regex and Unicode prefilters): no mapping at all.
void BM_FindIn(benchmark::State& State, int Corpus, const char* Pattern, bool IgnoreCase) {
  const TCorpus& C = CorpusOf(Corpus);
  TBMHWordsFinder F;
  F.SetMatchMode(mmExact);
  F.SetIgnoreCase(IgnoreCase);
  F.SetPattern(Pattern);
  const auto* Data = reinterpret_cast<const unsigned char*>(C.Data.data());
  const auto Size = static_cast<std::int64_t>(C.Data.size());
  for (auto _ : State) {
    const std::int64_t Hit = F.FindIn(Data, Size);
    benchmark::DoNotOptimize(Hit);
    if (Hit != 0) State.SkipWithError("the word occurs");
  }
  State.SetBytesProcessed(static_cast<std::int64_t>(State.iterations()) * Size);
}

// A file larger than a block, read in blocks as the search reads it (one pass per word).
void BM_OpenAndFindInBlocks(benchmark::State& State, int Corpus, const char* Pattern) {
  const TCorpus& C = CorpusOf(Corpus);
  TBMHWordsFinder F;
  F.SetPattern(Pattern);
  for (auto _ : State) {
    const int Fd = OpenForRead(C.Path);
    F.MapOpenFile(Fd, static_cast<std::int64_t>(C.Data.size()), C.Path);
    benchmark::DoNotOptimize(F.Find());
    F.UnmapFile();
  }
  State.SetBytesProcessed(static_cast<std::int64_t>(State.iterations()) *
                          static_cast<std::int64_t>(C.Data.size()));
}

// The same bytes as a stream (a member of an archive), read once for all words.
void BM_StreamMatches(benchmark::State& State, int Corpus, const char* Pattern) {
  const TCorpus& C = CorpusOf(Corpus);
  class TFileStream final : public TTextStream {
   public:
    explicit TFileStream(int Fd) : FFd(Fd) {}
    std::int64_t Read(unsigned char* Buf, std::size_t Len) override {
      const std::int64_t N = ReadAt(FFd.Get(), Buf, Len, FAt);
      FAt += N > 0 ? N : 0;
      return N;
    }
    TReadFailure Failure() const override { return rfNone; }
    std::string FailureText() const override { return {}; }

   private:
    TFd FFd;
    std::int64_t FAt = 0;
  };
  TBMHWordsFinder F;
  F.SetPattern(Pattern);
  for (auto _ : State) {
    TFileStream S(OpenForRead(C.Path));
    benchmark::DoNotOptimize(F.StreamMatches(S));
  }
  State.SetBytesProcessed(static_cast<std::int64_t>(State.iterations()) *
                          static_cast<std::int64_t>(C.Data.size()));
}

void Register() {
  for (int Corpus : {0, 1}) {
    const std::string Name = Corpus == 0 ? "synthetic" : "headers";
    benchmark::RegisterBenchmark((Name + "/memmem/common").c_str(), BM_Memmem, Corpus, CommonWord);
    benchmark::RegisterBenchmark((Name + "/memmem/rare").c_str(), BM_Memmem, Corpus, RareWord);
    struct TCase {
      const char* Label;
      const char* Pattern;
      bool IgnoreCase;
      bool WholeWords;
      TMatchMode Mode;
    };
    const TCase Cases[] = {
        {"one/common", CommonWord, false, false, mmAny},
        {"one/common/icase", CommonWord, true, false, mmAny},
        {"one/common/whole", CommonWord, false, true, mmAny},
        {"one/rare", RareWord, false, false, mmAny},
        {"one/rare/icase", RareWord, true, false, mmAny},
        {"three/any", ThreeWords, false, false, mmAny},
        {"three/any/icase/whole", ThreeWords, true, true, mmAny},
        {"phrase/exact", "an absent phrase", false, false, mmExact},
        // Bytes common in source ("_", "e") beside rarer ones: the filter must pick the rare.
        {"one/identifier/icase", "_mirsek_resume", true, false, mmAny},
    };
    for (const TCase& C : Cases) {
      for (TScanKernel K : {skFast, skHorspool}) {
        const std::string Full = Name + "/find/" + C.Label + (K == skFast ? "/fast" : "/horspool");
        benchmark::RegisterBenchmark(Full.c_str(), BM_Find, Corpus, C.Pattern, C.IgnoreCase,
                                     C.WholeWords, C.Mode, K);
      }
    }
    benchmark::RegisterBenchmark((Name + "/find-in/identifier/icase").c_str(), BM_FindIn, Corpus,
                                 "_mirsek_resume", true);
    for (const char* P : {CommonWord, ThreeWords}) {
      const std::string Label = P == CommonWord ? "one" : "three";
      benchmark::RegisterBenchmark((Name + "/blocks/" + Label).c_str(), BM_OpenAndFindInBlocks,
                                   Corpus, P);
      benchmark::RegisterBenchmark((Name + "/stream/" + Label).c_str(), BM_StreamMatches, Corpus,
                                   P);
    }
    benchmark::RegisterBenchmark((Name + "/map+find/common").c_str(), BM_MapAndFind, Corpus,
                                 CommonWord, false);
    benchmark::RegisterBenchmark((Name + "/map+find/common/icase").c_str(), BM_MapAndFind, Corpus,
                                 CommonWord, true);
  }
}

}  // namespace

int main(int Argc, char** Argv) {
  Register();
  benchmark::Initialize(&Argc, Argv);
  if (benchmark::ReportUnrecognizedArguments(Argc, Argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
