#include "engine/uFinder.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <new>

#include "platform/FileTimes.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define MIRSEK_FINDER_X86 1
#endif

namespace mirsek {

namespace {

constexpr std::array<unsigned char, 256> MakeUpperCaseTable() {
  std::array<unsigned char, 256> T{};
  for (int I = 0; I < 256; ++I) {
    T[I] = static_cast<unsigned char>(I >= 'a' && I <= 'z' ? I - 0x20 : I);
  }
  return T;
}

constexpr std::array<bool, 256> MakeWordBoundaryChars() {
  std::array<bool, 256> T{};
  for (int C : {9, 10, 13, 32, 92, 124}) T[C] = true;
  for (int C = 33; C <= 37; ++C) T[C] = true;
  for (int C = 39; C <= 44; ++C) T[C] = true;
  for (int C = 46; C <= 47; ++C) T[C] = true;
  for (int C = 58; C <= 64; ++C) T[C] = true;
  return T;
}

// How often each byte occurs in text and source files, per 100,000 bytes (counted over C and
// C++ headers, two parts, and English documentation, one part; bytes of binary files and of
// UTF-8 text at least 20, NUL 200). It only picks which two bytes of a word the vector filter
// tests, the rarest ones; any choice gives the same hits.
constexpr std::array<std::uint16_t, 256> ByteScore = {
    200,   20,   20,   20,   20,   20,   20,   20,  20,   454,  2710, 20,  20,   11,   20,   20,
    20,    20,   20,   20,   20,   20,   20,   20,  20,   20,   20,   20,  20,   20,   20,   20,
    14809, 30,   138,  333,  20,   20,   90,   383, 944,  944,  914,  252, 1083, 889,  966,  888,
    936,   662,  612,  414,  368,  398,  384,  298, 270,  374,  479,  394, 218,  194,  206,  18,
    86,    763,  375,  816,  443,  1008, 364,  394, 170,  823,  79,   156, 783,  460,  737,  743,
    628,   39,   746,  1360, 957,  287,  222,  94,  279,  129,  39,   121, 71,   121,  17,   3331,
    65,    3126, 820,  2259, 2182, 6024, 1440, 958, 1240, 3584, 99,   629, 2184, 1265, 3713, 3110,
    1501,  113,  2946, 3513, 4280, 1489, 661,  408, 462,  719,  120,  140, 63,   139,  20,   13,
    25,    20,   20,   20,   20,   20,   20,   20,  20,   20,   20,   20,  20,   20,   20,   20,
    20,    20,   20,   20,   20,   20,   20,   20,  20,   20,   20,   20,  20,   20,   20,   20,
    20,    20,   21,   20,   20,   20,   20,   20,  20,   20,   20,   20,  20,   20,   20,   20,
    20,    20,   20,   20,   20,   20,   20,   20,  20,   20,   20,   20,  20,   20,   20,   20,
    20,    20,   20,   20,   20,   20,   20,   20,  20,   20,   20,   20,  20,   20,   20,   20,
    20,    20,   20,   20,   20,   20,   20,   20,  20,   20,   20,   20,  20,   20,   20,   20,
    20,    20,   26,   20,   20,   20,   20,   20,  20,   20,   20,   20,  20,   20,   20,   20,
    20,    20,   20,   20,   20,   20,   20,   20,  20,   20,   20,   20,  20,   20,   20,   20,
};

}  // namespace

constexpr std::array<unsigned char, 256> UpperCaseTable = MakeUpperCaseTable();
constexpr std::array<bool, 256> WordBoundaryChars = MakeWordBoundaryChars();

std::string UpperCaseAscii(const std::string& S) {
  std::string R(S);
  for (char& C : R) C = static_cast<char>(UpperCaseTable[static_cast<unsigned char>(C)]);
  return R;
}

EPatternTooLarge::EPatternTooLarge()
    : Exception("Length of text to be found must be 255 characters or less") {}

// ---- TFinder ----

void TFinder::SetIgnoreCase(bool Value) {
  FIgnoreCase = Value;
  FWorkPattern = Value ? UpperCaseAscii(FPattern) : FPattern;
  FWorkText = Value ? UpperCaseAscii(FText) : FText;
}

void TFinder::SetWholeWords(bool Value) { FWholeWords = Value; }

void TFinder::SetText(const std::string& S) {
  FText = S;
  FWorkText = FIgnoreCase ? UpperCaseAscii(S) : S;
}

void TFinder::SetPattern(const std::string& S) {
  FPattern = S;
  FWorkPattern = FIgnoreCase ? UpperCaseAscii(S) : S;
}

// ---- Scanning ----
//
// Everything below runs inside RunGuarded: a file that shrinks while mapped raises a bus error
// that jumps straight out. So no allocation and nothing with a destructor in here.

namespace {

// One word over the mapped bytes, from a window end (1-based, as ScanPos) until the end of
// the file or until Capacity accepted hits are recorded.
struct TScanJob {
  const unsigned char* Text;
  std::int64_t Size;
  const unsigned char* Word;
  std::int64_t Length;
  const std::uint8_t* Skip;
  std::uint8_t Filter1;  // positions in the word that skFast tests first
  std::uint8_t Filter2;
  std::int64_t From;   // window end to start at; at least Length
  std::int64_t* Hits;  // accepted hit positions, 1-based
  std::int32_t Capacity;
  std::int32_t Count;
  std::int64_t Next;  // window end to go on from; past Size when the file is done
};

inline bool Accept(const unsigned char* T, std::int64_t N, std::int64_t S0, std::int64_t M) {
  return (S0 == 0 || WordBoundaryChars[T[S0 - 1]]) && (S0 + M == N || WordBoundaryChars[T[S0 + M]]);
}

// Records a hit at 0-based start S0; true when the job is full.
inline bool Record(TScanJob& J, std::int64_t S0) {
  J.Hits[J.Count++] = S0 + 1;
  if (J.Count == J.Capacity) {
    J.Next = S0 + J.Length + 1;
    return true;
  }
  return false;
}

template <bool IC>
inline unsigned char Fold(unsigned char C) {
  if constexpr (IC) {
    return UpperCaseTable[C];
  } else {
    return C;
  }
}

// The skip-table scan, window by window as the algorithm is written.
template <bool IC, bool WW>
void ScanHorspool(TScanJob& J) {
  const unsigned char* const T = J.Text;
  const std::int64_t N = J.Size;
  const std::int64_t M = J.Length;
  const unsigned char* const W = J.Word;
  const std::uint8_t* const Skip = J.Skip;
  const unsigned char Last = W[M - 1];
  const std::int64_t LastShift = Skip[Last];
  std::int64_t Pos = J.From;
  while (Pos <= N) {
    const unsigned char C = Fold<IC>(T[Pos - 1]);
    if (C != Last) {
      Pos += Skip[C];
      continue;
    }
    const unsigned char* const S = T + (Pos - M);
    std::int64_t K = M - 2;
    while (K >= 0 && Fold<IC>(S[K]) == W[K]) --K;
    if (K >= 0) {
      Pos += LastShift;
      continue;
    }
    if (!WW || Accept(T, N, Pos - M, M)) {
      if (Record(J, Pos - M)) return;
    }
    ++Pos;
  }
  J.Next = Pos;
}

template <bool IC>
inline bool Verify(const unsigned char* S, const unsigned char* W, std::int64_t M) {
  if constexpr (IC) {
    for (std::int64_t K = 0; K < M; ++K) {
      if (UpperCaseTable[S[K]] != W[K]) return false;
    }
    return true;
  } else {
    return std::memcmp(S, W, static_cast<std::size_t>(M)) == 0;
  }
}

// A letter of an upper-cased word matches both cases of it: or-ing 0x20 into the file byte
// and the word byte tests exactly that; every other byte must be equal.
inline unsigned char FoldMask(bool IC, unsigned char WordByte) {
  return IC && WordByte >= 'A' && WordByte <= 'Z' ? 0x20 : 0;
}

// Every start from S0 on, one by one; the tail of the vector scans and the whole of short files.
template <bool IC, bool WW>
void ScanTail(TScanJob& J, std::int64_t S0) {
  const unsigned char* const T = J.Text;
  const std::int64_t N = J.Size;
  const std::int64_t M = J.Length;
  const unsigned char* const W = J.Word;
  const unsigned char M1 = FoldMask(IC, W[J.Filter1]);
  const unsigned char C1 = static_cast<unsigned char>(W[J.Filter1] | M1);
  const std::int64_t F1 = J.Filter1;
  for (const std::int64_t LastStart = N - M; S0 <= LastStart; ++S0) {
    if (static_cast<unsigned char>(T[S0 + F1] | M1) != C1) continue;
    if (!Verify<IC>(T + S0, W, M)) continue;
    if (WW && !Accept(T, N, S0, M)) continue;
    if (Record(J, S0)) return;
  }
  J.Next = std::max(J.From, N + 1);
}

#ifdef MIRSEK_FINDER_X86

// Compares 16 or 32 starts at once on the word's two rarest bytes, then verifies the few
// candidates whole; hits come out in file order, as the skip-table scan finds them.
template <bool IC, bool WW>
void ScanSse2(TScanJob& J) {
  const unsigned char* const T = J.Text;
  const std::int64_t N = J.Size;
  const std::int64_t M = J.Length;
  const unsigned char* const W = J.Word;
  const unsigned char M1 = FoldMask(IC, W[J.Filter1]);
  const unsigned char M2 = FoldMask(IC, W[J.Filter2]);
  const __m128i VM1 = _mm_set1_epi8(static_cast<char>(M1));
  const __m128i VM2 = _mm_set1_epi8(static_cast<char>(M2));
  const __m128i VC1 = _mm_set1_epi8(static_cast<char>(W[J.Filter1] | M1));
  const __m128i VC2 = _mm_set1_epi8(static_cast<char>(W[J.Filter2] | M2));
  const unsigned char* const P1 = T + J.Filter1;
  const unsigned char* const P2 = T + J.Filter2;
  std::int64_t S0 = J.From - M;
  // Every start of a block must leave room for the whole word.
  for (const std::int64_t LastBlock = N - M - 15; S0 <= LastBlock; S0 += 16) {
    __m128i A = _mm_loadu_si128(reinterpret_cast<const __m128i*>(P1 + S0));
    __m128i B = _mm_loadu_si128(reinterpret_cast<const __m128i*>(P2 + S0));
    if constexpr (IC) {
      A = _mm_or_si128(A, VM1);
      B = _mm_or_si128(B, VM2);
    }
    unsigned Bits = static_cast<unsigned>(
        _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(A, VC1), _mm_cmpeq_epi8(B, VC2))));
    while (Bits != 0) {
      const std::int64_t S = S0 + __builtin_ctz(Bits);
      Bits &= Bits - 1;
      if (!Verify<IC>(T + S, W, M)) continue;
      if (WW && !Accept(T, N, S, M)) continue;
      if (Record(J, S)) return;
    }
  }
  ScanTail<IC, WW>(J, S0);
}

template <bool IC, bool WW>
[[gnu::target("avx2")]] void ScanAvx2(TScanJob& J) {
  const unsigned char* const T = J.Text;
  const std::int64_t N = J.Size;
  const std::int64_t M = J.Length;
  const unsigned char* const W = J.Word;
  const unsigned char M1 = FoldMask(IC, W[J.Filter1]);
  const unsigned char M2 = FoldMask(IC, W[J.Filter2]);
  const __m256i VM1 = _mm256_set1_epi8(static_cast<char>(M1));
  const __m256i VM2 = _mm256_set1_epi8(static_cast<char>(M2));
  const __m256i VC1 = _mm256_set1_epi8(static_cast<char>(W[J.Filter1] | M1));
  const __m256i VC2 = _mm256_set1_epi8(static_cast<char>(W[J.Filter2] | M2));
  const unsigned char* const P1 = T + J.Filter1;
  const unsigned char* const P2 = T + J.Filter2;
  std::int64_t S0 = J.From - M;
  // Candidates are rare: 64 starts per test, and the two halves' bits only when one is set.
  for (const std::int64_t LastPair = N - M - 63; S0 <= LastPair; S0 += 64) {
    __m256i A0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(P1 + S0));
    __m256i B0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(P2 + S0));
    __m256i A1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(P1 + S0 + 32));
    __m256i B1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(P2 + S0 + 32));
    if constexpr (IC) {
      A0 = _mm256_or_si256(A0, VM1);
      B0 = _mm256_or_si256(B0, VM2);
      A1 = _mm256_or_si256(A1, VM1);
      B1 = _mm256_or_si256(B1, VM2);
    }
    const __m256i E0 = _mm256_and_si256(_mm256_cmpeq_epi8(A0, VC1), _mm256_cmpeq_epi8(B0, VC2));
    const __m256i E1 = _mm256_and_si256(_mm256_cmpeq_epi8(A1, VC1), _mm256_cmpeq_epi8(B1, VC2));
    const __m256i E = _mm256_or_si256(E0, E1);
    if (_mm256_testz_si256(E, E) != 0) continue;
    std::uint64_t Bits =
        static_cast<std::uint32_t>(_mm256_movemask_epi8(E0)) |
        static_cast<std::uint64_t>(static_cast<std::uint32_t>(_mm256_movemask_epi8(E1))) << 32;
    while (Bits != 0) {
      const std::int64_t S = S0 + __builtin_ctzll(Bits);
      Bits &= Bits - 1;
      if (!Verify<IC>(T + S, W, M)) continue;
      if (WW && !Accept(T, N, S, M)) continue;
      if (Record(J, S)) return;
    }
  }
  for (const std::int64_t LastBlock = N - M - 31; S0 <= LastBlock; S0 += 32) {
    __m256i A = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(P1 + S0));
    __m256i B = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(P2 + S0));
    if constexpr (IC) {
      A = _mm256_or_si256(A, VM1);
      B = _mm256_or_si256(B, VM2);
    }
    unsigned Bits = static_cast<unsigned>(_mm256_movemask_epi8(
        _mm256_and_si256(_mm256_cmpeq_epi8(A, VC1), _mm256_cmpeq_epi8(B, VC2))));
    while (Bits != 0) {
      const std::int64_t S = S0 + __builtin_ctz(Bits);
      Bits &= Bits - 1;
      if (!Verify<IC>(T + S, W, M)) continue;
      if (WW && !Accept(T, N, S, M)) continue;
      if (Record(J, S)) return;
    }
  }
  ScanTail<IC, WW>(J, S0);
}

const bool HasAvx2 = [] {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2") != 0;
}();

template <bool IC, bool WW>
void ScanFast(TScanJob& J) {
  if (HasAvx2) {
    ScanAvx2<IC, WW>(J);
  } else {
    ScanSse2<IC, WW>(J);
  }
}

#else

template <bool IC, bool WW>
void ScanFast(TScanJob& J) {
  ScanHorspool<IC, WW>(J);
}

#endif

using TScanFn = void (*)(TScanJob&);

TScanFn SelectScan(TScanKernel Kernel, bool IC, bool WW) {
  if (Kernel == skHorspool) {
    if (IC) return WW ? ScanHorspool<true, true> : ScanHorspool<true, false>;
    return WW ? ScanHorspool<false, true> : ScanHorspool<false, false>;
  }
  if (IC) return WW ? ScanFast<true, true> : ScanFast<true, false>;
  return WW ? ScanFast<false, true> : ScanFast<false, false>;
}

// Find over all words, inside one guard.
struct TFindJob {
  const unsigned char* Text;
  std::int64_t Size;
  const std::string* Words;
  const std::array<std::uint8_t, 256>* Tables;
  const std::array<std::uint8_t, 2>* Filters;
  std::size_t Count;
  TMatchMode Mode;
  TScanFn Scan;
  bool WholeWords;
  TBMHWordsFinder::TStopCheck Stop;
  const void* StopContext;
  bool Stopped;
  std::int64_t Result;
  std::int64_t ScanPos;
};

// A word is scanned block by block, with a stop request looked at between blocks: the scan of
// one huge file (or one on a slow mount) must not hold a Stop for as long as it takes.
constexpr std::int64_t FindBlock = 4 << 20;
static_assert(FindBlock % TBMHWordsFinder::ReadBlock == 0);

// One word from J.From on to the file's end or its first accepted hit; false when stopped.
bool FindWord(TFindJob& F, TScanJob& J) {
  const std::int64_t M = J.Length;
  J.Next = J.From;  // a word longer than the file: the window stays at its first end
  while (J.From <= F.Size) {
    if (F.Stop != nullptr && F.Stop(F.StopContext)) return false;
    // The kernels take End as the file's end: a whole word that ends there is checked again
    // against the byte that follows.
    const std::int64_t End = std::min(F.Size, J.From + FindBlock);
    J.Size = End;
    J.Count = 0;
    F.Scan(J);
    if (J.Count > 0) {
      const std::int64_t S0 = J.Hits[0] - 1;
      if (!F.WholeWords || S0 + M < End || End == F.Size || WordBoundaryChars[F.Text[End]])
        return true;
      J.Count = 0;
    }
    J.From = J.Next;
  }
  return true;
}

void GuardedFind(void* Context) {
  TFindJob& F = *static_cast<TFindJob*>(Context);
  std::int64_t Result = 0;
  for (std::size_t I = 0; I < F.Count; ++I) {
    const std::string& W = F.Words[I];
    if (W.empty()) continue;
    Result = 0;
    std::int64_t Hit = 0;
    const auto M = static_cast<std::int64_t>(W.size());
    TScanJob J{.Text = F.Text,
               .Size = F.Size,
               .Word = reinterpret_cast<const unsigned char*>(W.data()),
               .Length = M,
               .Skip = F.Tables[I].data(),
               .Filter1 = F.Filters[I][0],
               .Filter2 = F.Filters[I][1],
               .From = M,
               .Hits = &Hit,
               .Capacity = 1,
               .Count = 0,
               .Next = 0};
    if (!FindWord(F, J)) {
      F.Stopped = true;
      F.Result = 0;
      return;
    }
    if (J.Count > 0) {
      F.ScanPos = Hit + M - 1;  // the window stays on the hit
      Result = Hit;
      if (F.Mode != mmAll) break;
    } else {
      F.ScanPos = J.Next;
      if (F.Mode == mmAll) break;
    }
  }
  F.Result = Result;
}

// One word from J.From until the file's end or the hit buffer is full.
struct TChunkJob {
  TScanJob Scan;
  TScanFn Fn;
};

void GuardedChunk(void* Context) {
  TChunkJob& C = *static_cast<TChunkJob*>(Context);
  C.Fn(C.Scan);
}

// Whether the byte after a window's end is a word boundary (read inside the guard).
struct TBoundaryJob {
  const unsigned char* Byte;
  bool IsBoundary;
};

void GuardedBoundary(void* Context) {
  TBoundaryJob& B = *static_cast<TBoundaryJob*>(Context);
  B.IsBoundary = WordBoundaryChars[*B.Byte];
}

// Splits the pattern: blanks and control bytes separate, a double-quoted stretch is one word
// ("" inside it is one quote), a NUL ends the text.
std::vector<std::string> SplitWords(const std::string& Text) {
  std::vector<std::string> Words;
  const std::size_t End = std::min(Text.size(), Text.find('\0'));
  auto IsGap = [](unsigned char C) { return C >= 1 && C <= 32; };
  std::size_t I = 0;
  while (I < End && IsGap(static_cast<unsigned char>(Text[I]))) ++I;
  while (I < End) {
    std::string Word;
    if (Text[I] == '"') {
      ++I;
      while (I < End) {
        if (Text[I] == '"') {
          if (I + 1 < End && Text[I + 1] == '"') {
            Word += '"';
            I += 2;
            continue;
          }
          ++I;  // the closing quote
          break;
        }
        Word += Text[I++];
      }
    } else {
      while (I<End&& static_cast<unsigned char>(Text[I])> 32) Word += Text[I++];
    }
    Words.push_back(std::move(Word));
    while (I < End && IsGap(static_cast<unsigned char>(Text[I]))) ++I;
  }
  return Words;
}

inline unsigned char FoldLower(char C) {
  const auto U = static_cast<unsigned char>(C);
  return static_cast<unsigned char>(U >= 'A' && U <= 'Z' ? U + 0x20 : U);
}

// Case-insensitive byte order (ASCII letters folded to lower case), a prefix first.
bool LessIgnoreCase(const std::string& A, const std::string& B) {
  const std::size_t N = std::min(A.size(), B.size());
  for (std::size_t I = 0; I < N; ++I) {
    const unsigned char X = FoldLower(A[I]);
    const unsigned char Y = FoldLower(B[I]);
    if (X != Y) return X < Y;
  }
  return A.size() < B.size();
}

// The two positions of a word whose bytes are rarest in text: the vector filter tests them.
std::array<std::uint8_t, 2> PickFilterBytes(const std::string& W, bool IC) {
  auto Score = [IC](unsigned char C) {
    int S = ByteScore[C];
    if (IC && C >= 'A' && C <= 'Z') S += ByteScore[C + 0x20];
    return S;
  };
  const std::size_t M = W.size();
  if (M <= 1) return {0, 0};
  std::size_t Best = 0;
  std::size_t Second = 1;
  if (Score(static_cast<unsigned char>(W[1])) < Score(static_cast<unsigned char>(W[0]))) {
    std::swap(Best, Second);
  }
  for (std::size_t I = 2; I < M; ++I) {
    const int S = Score(static_cast<unsigned char>(W[I]));
    if (S < Score(static_cast<unsigned char>(W[Best]))) {
      Second = Best;
      Best = I;
    } else if (S < Score(static_cast<unsigned char>(W[Second]))) {
      Second = I;
    }
  }
  return {static_cast<std::uint8_t>(Best), static_cast<std::uint8_t>(Second)};
}

// The scan of word W (its skip table and filter bytes beside it) over Text[0, Size), from
// window end From, with room for Capacity hits at Hits.
TScanJob WordScan(const std::string& W, const std::array<std::uint8_t, 256>& Skip,
                  const std::array<std::uint8_t, 2>& Filter, const unsigned char* Text,
                  std::int64_t Size, std::int64_t From, std::int64_t* Hits, std::int32_t Capacity) {
  return {.Text = Text,
          .Size = Size,
          .Word = reinterpret_cast<const unsigned char*>(W.data()),
          .Length = static_cast<std::int64_t>(W.size()),
          .Skip = Skip.data(),
          .Filter1 = Filter[0],
          .Filter2 = Filter[1],
          .From = From,
          .Hits = Hits,
          .Capacity = Capacity,
          .Count = 0,
          .Next = 0};
}

}  // namespace

// ---- TBMHWordsFinder ----

TBMHWordsFinder::TBMHWordsFinder() = default;

TBMHWordsFinder::~TBMHWordsFinder() { UnmapFile(); }

void TBMHWordsFinder::SetIgnoreCase(bool Value) {
  TFinder::SetIgnoreCase(Value);
  if (!FPattern.empty()) SetPattern(std::string(FPattern));
}

void TBMHWordsFinder::SetMatchMode(TMatchMode Mode) {
  FMatchMode = Mode;
  if (!FPattern.empty()) SetPattern(std::string(FPattern));
}

void TBMHWordsFinder::SetPattern(const std::string& S) {
  TFinder::SetPattern(S);
  FWords.clear();
  FSkipTables.clear();
  FFilterBytes.clear();
  FFoundList.reset();

  std::vector<std::string> Words;
  if (FMatchMode == mmExact) {
    Words.push_back(FWorkPattern);
  } else {
    Words = SplitWords(FWorkPattern);
  }
  // Nothing of a rejected pattern is kept, so a Find after the error finds nothing.
  for (const std::string& W : Words) {
    if (W.size() > 255) throw EPatternTooLarge();
  }

  // Longest first, then case-insensitive order; equal keys keep their order.
  std::vector<std::string> Keyed;
  Keyed.reserve(Words.size());
  for (const std::string& W : Words) {
    char Key[16];
    std::snprintf(Key, sizeof Key, "#%.3d# ", 256 - static_cast<int>(W.size()));
    Keyed.push_back(Key + W);
  }
  std::stable_sort(Keyed.begin(), Keyed.end(), LessIgnoreCase);
  for (std::string& K : Keyed) FWords.push_back(K.substr(6));

  BuildSkipTables();
}

void TBMHWordsFinder::BuildSkipTables() {
  FSkipTables.assign(FWords.size(), {});
  FFilterBytes.assign(FWords.size(), {});
  for (std::size_t I = 0; I < FWords.size(); ++I) {
    const std::string& W = FWords[I];
    const std::size_t M = W.size();
    std::array<std::uint8_t, 256>& T = FSkipTables[I];
    if (M == 0) continue;  // zeros; an empty word is never scanned
    T.fill(static_cast<std::uint8_t>(M));
    for (std::size_t K = 1; K < M; ++K) {
      T[static_cast<unsigned char>(W[K - 1])] = static_cast<std::uint8_t>(M - K);
    }
    FFilterBytes[I] = PickFilterBytes(W, FIgnoreCase);
  }
}

void TBMHWordsFinder::UnmapFile() {
  FMapping.Unmap();
  FBlockFd.Reset();
  FBlockFileSize = 0;
  FFileName.clear();
  FWorkText.clear();
  FReadError = 0;
}

void TBMHWordsFinder::MapFile(const std::string& Name, bool KnownRegular) {
  UnmapFile();
  // The hits of the previous file say nothing about this one.
  FFoundList.reset();
  FScanPos = 0;
  if (Name.empty()) return;
  if (FMapping.Map(Name, KnownRegular) || FMapping.UnmappedFd() >= 0) FFileName = Name;
  NoteMapping();
}

void TBMHWordsFinder::MapOpenFile(int Fd, std::int64_t Size, const std::string& Name) {
  UnmapFile();
  FFoundList.reset();
  FScanPos = 0;
  // A file larger than a block is read in blocks, not mapped: the pages of a mapping count
  // to the process for as long as it lasts, so a few threads on large files would hold as
  // many megabytes; a block is one buffer, reused.
  if (Size > ReadBlock && Fd >= 0) {
    FBlockFd.Reset(Fd);
    FBlockFileSize = Size;
    FFileName = Name;
    return;
  }
  if (FMapping.MapOpen(Fd, Size) || FMapping.UnmappedFd() >= 0) FFileName = Name;
  NoteMapping();
}

// A file that is open but not mapped is still searched, in blocks: no error yet.
void TBMHWordsFinder::NoteMapping() {
  FReadError = FMapping.Data() == nullptr && FMapping.UnmappedFd() < 0 ? FMapping.Error() : 0;
}

std::int64_t TBMHWordsFinder::Find() {
  if (FBlockFd.Valid()) return FindInBlocks(FBlockFd.Get(), FBlockFileSize);
  if (FMapping.Data() == nullptr && FMapping.UnmappedFd() >= 0)
    return FindInBlocks(FMapping.UnmappedFd(), FMapping.UnmappedSize());
  return FindOver(FMapping.Data(), FMapping.Size());
}

// Find over a file that is open but not mapped: each word over blocks read in turn, as Find
// scans the mapping. A block holds the byte before its first start and the M bytes after its
// last, so a whole word is judged on the bytes around it and a hit across a block's end lies
// whole in it; a hit that starts past the block's starts is left to the next block. A file
// that shrinks meanwhile does not match, as a mapped one.
std::int64_t TBMHWordsFinder::FindInBlocks(int Fd, std::int64_t Size) {
  FScanPos = Size + 1;
  if (Size <= 0 || FWords.empty()) return 0;
  if (!MakeBlock()) return 0;
  const std::int64_t Step = FBlockStep;
  const TScanFn Scan = SelectScan(FScanKernel, FIgnoreCase, FWholeWords);
  std::int64_t Result = 0;
  const auto Words = std::count_if(FWords.begin(), FWords.end(),
                                   [](const std::string& W) { return !W.empty(); });
  if (Words > 1) return FindInBlocksOnce(Fd, Size);
  for (std::size_t I = 0; I < FWords.size(); ++I) {
    const std::string& W = FWords[I];
    if (W.empty()) continue;
    Result = 0;
    const auto M = static_cast<std::int64_t>(W.size());
    std::int64_t Hit = 0;
    for (std::int64_t A = 0; A <= Size - M && Hit == 0; A += Step) {
      if (FStop != nullptr && FStop(FStopContext)) return 0;
      const std::int64_t Lo = A > 0 ? A - 1 : 0;
      const std::int64_t Hi = std::min(Size, A + Step + M);
      // At the same place within a page as Lo in the file (see BlockStart).
      unsigned char* const Text = BlockStart() + Lo % BlockPage;
      for (std::int64_t Got = 0; Got < Hi - Lo;) {
        const std::int64_t N =
            ReadAt(Fd, Text + Got, static_cast<std::size_t>(Hi - Lo - Got), Lo + Got);
        if (N < 0) {
          FReadError = errno;
          return 0;
        }
        if (N == 0) return 0;  // shrunk meanwhile
        Got += N;
      }
      std::int64_t First = 0;
      TScanJob J =
          WordScan(W, FSkipTables[I], FFilterBytes[I], Text, Hi - Lo, A - Lo + M, &First, 1);
      Scan(J);
      if (J.Count > 0 && Lo + First - 1 < A + Step) Hit = Lo + First;
    }
    if (Hit > 0) {
      FScanPos = Hit + M - 1;
      Result = Hit;
      if (FMatchMode != mmAll) break;
    } else if (FMatchMode == mmAll) {
      break;
    }
  }
  return Result;
}

// FindInBlocks for several words: all of them over each block, the file read once (one
// pass per word would read it once for each), with the same answer and ScanPos.
std::int64_t TBMHWordsFinder::FindInBlocksOnce(int Fd, std::int64_t Size) {
  // The file's first Size bytes; a file that shrinks meanwhile does not match.
  class TFileStream final : public TTextStream {
   public:
    TFileStream(int Fd, std::int64_t Size) : FFd(Fd), FSize(Size) {}
    std::int64_t Read(unsigned char* Buf, std::size_t Len) override {
      if (FAt >= FSize) return 0;
      const std::int64_t N =
          ReadAt(FFd, Buf, static_cast<std::size_t>(std::min<std::int64_t>(Len, FSize - FAt)), FAt);
      if (N < 0) Error = errno;
      if (N == 0) Shrunk = true;
      if (N <= 0) return -1;
      FAt += N;
      return N;
    }
    TReadFailure Failure() const override { return Error != 0 ? rfError : rfDamaged; }
    std::string FailureText() const override { return {}; }
    int Error = 0;
    bool Shrunk = false;

   private:
    int FFd;
    std::int64_t FSize;
    std::int64_t FAt = 0;
  } Stream(Fd, Size);
  std::size_t Lead = 0;  // the first word that is not empty: with mmAny, its hit decides
  while (Lead < FWords.size() && FWords[Lead].empty()) ++Lead;
  std::vector<std::int64_t> First;
  const bool Whole = FirstHitsOver(Stream, First, [&](const std::vector<std::int64_t>& F) {
    if (FMatchMode != mmAll) return F[Lead] != 0;
    for (std::size_t I = 0; I < FWords.size(); ++I)
      if (!FWords[I].empty() && F[I] == 0) return false;
    return true;
  });
  if (!Whole) {
    // A stop, a failed read, or a file that shrank: no match, as a single pass gives.
    if (Stream.Error != 0) FReadError = Stream.Error;
    return 0;
  }
  std::int64_t Result = 0;
  for (std::size_t I = 0; I < FWords.size(); ++I) {
    if (FWords[I].empty()) continue;
    Result = 0;
    if (First[I] != 0) {
      FScanPos = First[I] + static_cast<std::int64_t>(FWords[I].size()) - 1;
      Result = First[I];
      if (FMatchMode != mmAll) break;
    } else if (FMatchMode == mmAll) {
      break;
    }
  }
  return Result;
}

// The first page boundary in the block buffer. The kernel copies a read into a buffer at the
// same place within a page as the file's offset two to four times as fast as into one 16
// bytes past it (what a large new[] gives), and files above 256 KiB hold a good part of a
// tree's bytes.
unsigned char* TBMHWordsFinder::BlockStart() const {
  const auto Page = static_cast<std::uintptr_t>(BlockPage);
  const auto P = reinterpret_cast<std::uintptr_t>(FBlock.get());
  return FBlock.get() + (Page - P % Page) % Page;
}

bool TBMHWordsFinder::MakeBlock() {
  // Smaller blocks where memory is short: the same hits, only more reads.
  for (std::int64_t Step = ReadBlock; !FBlock && Step >= (64 << 10); Step /= 4) {
    // A page to reach a page boundary (BlockStart), one for a block's place within a page.
    FBlock.reset(new (std::nothrow)
                     unsigned char[static_cast<std::size_t>(Step + 256 + 1 + 2 * BlockPage)]);
    FBlockStep = Step;
  }
  if (!FBlock) FReadError = ENOMEM;
  return FBlock != nullptr;
}

// Reads Text into the block buffer and hands each fill to Visit(Base, Have, From, Upto, End):
// the buffer holds the stream's bytes from Base on, Have of them; the starts from From to
// before Upto are to be judged now (each with the byte before it and all the bytes a word
// needs after it in the buffer, so whole words are judged on their true neighbours); End:
// the stream ended at Have. The last Longest bytes and the one before them are carried over
// to the next fill. Visit answers true to end the read. False when Text failed or a stop
// came first.
template <class TVisit>
bool TBMHWordsFinder::ScanStream(TTextStream& Text, const std::atomic<bool>* Stop,
                                 TVisit&& Visit) {
  if (!MakeBlock()) return false;
  std::int64_t Longest = 1;
  for (const std::string& W : FWords) Longest = std::max(Longest, static_cast<std::int64_t>(W.size()));
  const std::int64_t Cap = FBlockStep + Longest + 1;
  unsigned char* const B = BlockStart();
  std::int64_t Base = 0, Have = 0, From = 0;
  bool End = false;
  for (;;) {
    if (FStop != nullptr && FStop(FStopContext)) return false;
    if (Stop != nullptr && Stop->load(std::memory_order_relaxed)) return false;
    bool Failed = false;
    while (Have < Cap && !End && !Failed) {
      const std::int64_t N = Text.Read(B + Have, static_cast<std::size_t>(Cap - Have));
      Failed = N < 0;
      End = N == 0;
      Have += std::max<std::int64_t>(N, 0);
    }
    // What came before a failure is judged still, as far as the bytes after it are known.
    const std::int64_t Upto = End ? Have : Have - Longest;
    if (Failed) {
      if (Upto > From) Visit(Base, Have, From, Upto, false);
      return false;
    }
    if (Visit(Base, Have, From, Upto, End) || End) return true;
    const std::int64_t Keep = Upto - 1;
    std::memmove(B, B + Keep, static_cast<std::size_t>(Have - Keep));
    Base += Keep;
    Have -= Keep;
    From = 1;
  }
}

// The first accepted hit of every word over Text in one pass (1-based; 0: none so far), until
// Enough(First) says the rest is not needed. False when Text failed or a stop came first.
template <class TEnough>
bool TBMHWordsFinder::FirstHitsOver(TTextStream& Text, std::vector<std::int64_t>& First,
                                    TEnough&& Enough) {
  const TScanFn Scan = SelectScan(FScanKernel, FIgnoreCase, FWholeWords);
  First.assign(FWords.size(), 0);
  return ScanStream(Text, nullptr, [&](std::int64_t Base, std::int64_t Have, std::int64_t From,
                                       std::int64_t Upto, bool) {
    for (std::size_t I = 0; I < FWords.size(); ++I) {
      const std::string& W = FWords[I];
      const auto M = static_cast<std::int64_t>(W.size());
      if (M == 0 || First[I] != 0 || From + M > Have) continue;
      std::int64_t Hit = 0;
      TScanJob J =
          WordScan(W, FSkipTables[I], FFilterBytes[I], BlockStart(), Have, From + M, &Hit, 1);
      Scan(J);
      if (J.Count > 0 && Hit - 1 < Upto) First[I] = Base + Hit;
    }
    return Enough(First);
  });
}

bool TBMHWordsFinder::StreamMatches(TTextStream& Text) {
  FReadError = 0;
  if (FWords.empty()) return false;
  std::vector<std::int64_t> First;
  auto Matches = [&](const std::vector<std::int64_t>& F) {
    bool Any = false, All = true, Some = false;
    for (std::size_t I = 0; I < FWords.size(); ++I) {
      if (FWords[I].empty()) continue;
      Some = true;
      Any = Any || F[I] != 0;
      All = All && F[I] != 0;
    }
    return FMatchMode == mmAll ? Some && All : Any;
  };
  FirstHitsOver(Text, First, Matches);
  return Matches(First);  // a match before a failure is a match
}

std::vector<TFoundWord> TBMHWordsFinder::StreamFirstHits(TTextStream& Text, std::size_t MaxHits,
                                                         std::int64_t MaxBytes,
                                                         std::int64_t* ScannedTo,
                                                         const std::atomic<bool>* Stop) {
  struct THit {
    std::int64_t Position;
    std::size_t Word;
  };
  std::vector<THit> Hits;
  std::int64_t Judged = 0;
  bool Whole = false;
  const TScanFn Scan = SelectScan(FScanKernel, FIgnoreCase, FWholeWords);
  std::array<std::int64_t, 1024> Buffer;
  auto ByPlace = [](const THit& A, const THit& B) {
    return A.Position != B.Position ? A.Position < B.Position : A.Word < B.Word;
  };
  if (MaxHits > 0 && !FWords.empty()) {
    ScanStream(Text, Stop, [&](std::int64_t Base, std::int64_t Have, std::int64_t From,
                               std::int64_t Upto, bool End) {
      for (std::size_t I = 0; I < FWords.size(); ++I) {
        const std::string& W = FWords[I];
        if (W.empty()) continue;
        const auto M = static_cast<std::int64_t>(W.size());
        std::size_t Count = 0;  // this word's hits in this fill: MaxHits of them are enough
        std::int64_t Next = From + M;
        while (Next <= Have && Count < MaxHits) {
          TScanJob J = WordScan(W, FSkipTables[I], FFilterBytes[I], BlockStart(), Have, Next,
                                Buffer.data(), static_cast<std::int32_t>(Buffer.size()));
          Scan(J);
          bool Past = false;
          for (std::int32_t K = 0; K < J.Count && Count < MaxHits; ++K) {
            const std::int64_t S0 = Buffer[static_cast<std::size_t>(K)] - 1;
            if (S0 >= Upto) {
              Past = true;
              break;
            }
            Hits.push_back(THit{Base + S0 + 1, I});
            ++Count;
          }
          if (Past || J.Count < J.Capacity) break;
          Next = J.Next;
        }
      }
      std::sort(Hits.begin(), Hits.end(), ByPlace);
      if (Hits.size() > MaxHits) Hits.resize(MaxHits);
      Judged = Base + Upto;
      Whole = End;
      return Hits.size() >= MaxHits || Judged >= MaxBytes;
    });
  }
  std::vector<TFoundWord> Result;
  for (const THit& H : Hits)
    Result.push_back(TFoundWord{H.Position, static_cast<std::int32_t>(FWords[H.Word].size())});
  if (ScannedTo != nullptr)
    *ScannedTo = Whole ? std::numeric_limits<std::int64_t>::max() : Judged;
  return Result;
}

std::int64_t TBMHWordsFinder::FindIn(const unsigned char* Data, std::int64_t Size) {
  FFoundList.reset();
  FScanPos = 0;
  return FindOver(Data, Size);
}

std::int64_t TBMHWordsFinder::FindOver(const unsigned char* Data, std::int64_t Size) {
  if (Size <= 0 || FWords.empty()) return 0;
  TFindJob Job{.Text = Data,
               .Size = Size,
               .Words = FWords.data(),
               .Tables = FSkipTables.data(),
               .Filters = FFilterBytes.data(),
               .Count = FWords.size(),
               .Mode = FMatchMode,
               .Scan = SelectScan(FScanKernel, FIgnoreCase, FWholeWords),
               .WholeWords = FWholeWords,
               .Stop = FStop,
               .StopContext = FStopContext,
               .Stopped = false,
               .Result = 0,
               .ScanPos = FScanPos};
  if (!RunGuarded(&GuardedFind, &Job) || Job.Stopped) {
    // The file shrank under the mapping, or the scan was stopped: it does not match.
    FScanPos = Size + 1;
    return 0;
  }
  FScanPos = Job.ScanPos;
  return Job.Result;
}

const std::vector<TFoundWord>& TBMHWordsFinder::FindAll() {
  if (FFoundList) {
    FFoundList->clear();
  } else {
    FFoundList.emplace();
  }
  std::vector<TFoundWord>& List = *FFoundList;
  const std::int64_t N = FMapping.Size();
  if (N > 0) {
    const TScanFn Fn = SelectScan(FScanKernel, FIgnoreCase, FWholeWords);
    std::array<std::int64_t, 1024> Buffer;
    for (std::size_t I = 0; I < FWords.size(); ++I) {
      const std::string& W = FWords[I];
      if (W.empty()) continue;
      const auto M = static_cast<std::int64_t>(W.size());
      std::int64_t From = M;
      while (From <= N) {
        TChunkJob Job{.Scan = WordScan(W, FSkipTables[I], FFilterBytes[I], FMapping.Data(), N, From,
                                       Buffer.data(), static_cast<std::int32_t>(Buffer.size())),
                      .Fn = Fn};
        if (!RunGuarded(&GuardedChunk, &Job)) {
          // A file that shrank under the mapping does not match: no hits at all.
          List.clear();
          FScanPos = 0;
          return List;
        }
        for (std::int32_t K = 0; K < Job.Scan.Count; ++K) {
          List.push_back(
              TFoundWord{Buffer[static_cast<std::size_t>(K)], static_cast<std::int32_t>(M)});
        }
        From = Job.Scan.Next;
      }
    }
    std::stable_sort(List.begin(), List.end(), [](const TFoundWord& A, const TFoundWord& B) {
      return A.Position < B.Position;
    });
  }
  FScanPos = 0;  // NextFound starts before the first hit
  return List;
}

std::vector<TFoundWord> TBMHWordsFinder::FindFirstHits(std::size_t MaxHits, std::int64_t MaxBytes,
                                                       std::int64_t* ScannedTo, bool* Shrunk,
                                                       const std::atomic<bool>* Stop) {
  struct THit {
    std::int64_t Position;
    std::size_t Word;
  };
  std::vector<THit> Hits;
  const std::int64_t N = FMapping.Size();
  const std::int64_t Limit = std::min(N, std::max<std::int64_t>(MaxBytes, 0));
  std::int64_t Longest = 0;
  for (const std::string& W : FWords)
    Longest = std::max(Longest, static_cast<std::int64_t>(W.size()));
  if (Shrunk) *Shrunk = false;
  std::int64_t Done = Longest == 0 || MaxHits == 0 ? N : 0;
  // The words are scanned side by side over a growing start of the file; each window's end is
  // taken as the file's end by the kernels, so a whole-word hit that ends there is checked
  // again against the byte that follows.
  std::vector<std::int64_t> From(FWords.size());
  for (std::size_t I = 0; I < FWords.size(); ++I)
    From[I] = static_cast<std::int64_t>(FWords[I].size());
  const TScanFn Fn = SelectScan(FScanKernel, FIgnoreCase, FWholeWords);
  std::array<std::int64_t, 1024> Buffer;
  std::int64_t Step = 1 << 20;
  std::int64_t End = 0;
  std::size_t Complete = 0;
  while (Done < N && End < Limit + Longest - 1 && End < N && Complete < MaxHits) {
    if (Stop != nullptr && Stop->load(std::memory_order_relaxed)) break;
    End = std::min(N, std::min(End + Step, Limit + Longest - 1));
    Step = std::min<std::int64_t>(Step * 2, 16 << 20);
    for (std::size_t I = 0; I < FWords.size(); ++I) {
      const std::string& W = FWords[I];
      if (W.empty()) continue;
      const auto M = static_cast<std::int64_t>(W.size());
      while (From[I] <= End) {
        TChunkJob Job{
            .Scan = WordScan(W, FSkipTables[I], FFilterBytes[I], FMapping.Data(), End, From[I],
                             Buffer.data(), static_cast<std::int32_t>(Buffer.size())),
            .Fn = Fn};
        bool Ok = RunGuarded(&GuardedChunk, &Job);
        for (std::int32_t K = 0; Ok && K < Job.Scan.Count; ++K) {
          const std::int64_t S0 = Buffer[static_cast<std::size_t>(K)] - 1;
          if (FWholeWords && S0 + M == End && End < N) {
            TBoundaryJob B{FMapping.Data() + End, false};
            Ok = RunGuarded(&GuardedBoundary, &B);
            if (!B.IsBoundary) continue;
          }
          Hits.push_back(THit{S0 + 1, I});
        }
        if (!Ok) {
          if (Shrunk) *Shrunk = true;
          if (ScannedTo) *ScannedTo = 0;
          return {};
        }
        From[I] = Job.Scan.Next;
      }
    }
    // Every hit that begins at or before End - Longest is known now, of every word.
    Done = End == N ? N : End - Longest + 1;
    Complete = static_cast<std::size_t>(
        std::count_if(Hits.begin(), Hits.end(), [&](const THit& H) { return H.Position <= Done; }));
  }
  // In FindAll's order: by position, then by the words' order.
  std::sort(Hits.begin(), Hits.end(), [](const THit& A, const THit& B) {
    return A.Position != B.Position ? A.Position < B.Position : A.Word < B.Word;
  });
  std::vector<TFoundWord> Result;
  for (const THit& H : Hits) {
    if (Result.size() == MaxHits || H.Position > Done) break;
    Result.push_back(TFoundWord{H.Position, static_cast<std::int32_t>(FWords[H.Word].size())});
  }
  if (ScannedTo) *ScannedTo = std::min(Done, N);
  return Result;
}

// Walks the hits of FindAll one per call, in position order: the first hit after the cursor
// ScanPos, which then stands on it. Overlapping hits are all reported; several words that hit
// at the same position are reported once. At the end 0, and the cursor stays at FileSize.
std::int64_t TBMHWordsFinder::NextFound() {
  if (!FFoundList) FindAll();
  const std::vector<TFoundWord>& List = *FFoundList;
  auto It =
      std::upper_bound(List.begin(), List.end(), FScanPos,
                       [](std::int64_t Pos, const TFoundWord& Hit) { return Pos < Hit.Position; });
  if (It == List.end()) {
    FScanPos = FMapping.Size();
    return 0;
  }
  FScanPos = It->Position;
  return It->Position;
}

// ---- File conditions ----

namespace {

bool CompareOp(std::uint8_t Operation, auto FileValue, auto Value) {
  switch (Operation) {
    case coEquals:
      return FileValue == Value;
    case coNotEquals:
      return FileValue != Value;
    case coGreater:
      return FileValue > Value;
    case coSmaller:
      return FileValue < Value;
    default:
      return false;
  }
}

TDateTime UtcDateTime(TFileTime T) {
  std::int32_t Dos = 0;
  TDateTime Value = 0;
  if (FileTimeToDosDateTime(T, Dos) && TryDosDateTimeToDateTime(Dos, Value)) return Value;
  return FileTimeToDateTime(FileTimeWholeSeconds(T));
}

// The day of a date-time: its whole part (before 1899-12-30 the whole part counts back and
// the fraction forward, so truncation toward zero is still the day).
TDateTime DayOf(TDateTime Value) { return std::trunc(Value); }

}  // namespace

bool TVoIntegermatcher::Compare() const { return CompareOp(Operation, FileValue, Value); }

bool TVoDateTimeMatcher::Compare() const { return CompareOp(Operation, FileValue, Value); }

TDateTime ModifiedDateTime(const TSearchRec& Rec) {
  TDateTime Value = 0;
  if (TryDosDateTimeToDateTime(Rec.Time, Value)) return Value;
  return FileTimeToDateTime(
      FileTimeWholeSeconds(FileTimeToLocalFileTime(Rec.FindData.ftLastWriteTime)));
}

TDateTime CreatedDateTime(const TSearchRec& Rec) {
  return UtcDateTime(Rec.FindData.ftCreationTime);
}

TDateTime AccessedDateTime(const TSearchRec& Rec) {
  return UtcDateTime(Rec.FindData.ftLastAccessTime);
}

void TVoFileConditions::Add(std::unique_ptr<TVoMatcher> Matcher) {
  FItems.push_back(std::move(Matcher));
}

int TVoFileConditions::LoadFileValues(const TSearchRec& Rec) {
  int Count = 0;
  for (const auto& Item : FItems) {
    if (auto* I = dynamic_cast<TVoIntegermatcher*>(Item.get())) {
      ++Count;
      if (I->Kind == ckSizeKB) I->FileValue = Rec.Size / 1024;
    } else if (auto* D = dynamic_cast<TVoDateTimeMatcher*>(Item.get())) {
      ++Count;
      switch (D->Kind) {
        case ckModified:
          D->FileValue = DayOf(ModifiedDateTime(Rec));
          break;
        case ckCreated:
          D->FileValue = DayOf(CreatedDateTime(Rec));
          break;
        case ckAccessed:
          D->FileValue = DayOf(AccessedDateTime(Rec));
          break;
        default:
          break;
      }
    }
  }
  return Count;
}

namespace {

// The verdict of a matcher of one of the two kinds; nothing for any other item.
std::optional<bool> Verdict(const TVoMatcher* Item) {
  if (auto* I = dynamic_cast<const TVoIntegermatcher*>(Item)) return I->Compare();
  if (auto* D = dynamic_cast<const TVoDateTimeMatcher*>(Item)) return D->Compare();
  return std::nullopt;
}

}  // namespace

bool TVoFileConditions::MatchesAll() const {
  for (const auto& Item : FItems) {
    if (std::optional<bool> V = Verdict(Item.get()); V && !*V) return false;
  }
  return true;
}

bool TVoFileConditions::MatchesAny() const {
  bool Result = false;
  for (const auto& Item : FItems) {
    if (std::optional<bool> V = Verdict(Item.get())) Result = *V || Result;
  }
  return Result;
}

bool TVoFileConditions::Matches() const {
  switch (Combination) {
    case 0:
      return MatchesAny();
    case 1:
      return MatchesAll();
    default:
      return true;
  }
}

}  // namespace mirsek
