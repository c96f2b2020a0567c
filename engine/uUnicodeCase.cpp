#include "engine/uUnicodeCase.h"

#include <re2/re2.h>
#include <unicode/uchar.h>
#include <unicode/uset.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <unordered_map>

#include "engine/uReadBuffer.h"
#include "platform/FileMap.h"

namespace mirsek {

namespace {

constexpr std::size_t BlockSize = 4 * 1024 * 1024;
// From this size on (the word finder's as well) a file is mapped for the ASCII runs.
constexpr std::size_t MapFrom = 256 * 1024;

// Folded value -> every code point folding to it (only where the orbit has more than one).
const std::unordered_map<char32_t, std::vector<char32_t>>& Orbits() {
  static const auto Table = [] {
    std::unordered_map<char32_t, std::vector<char32_t>> T;
    auto Add = [&](UChar32 C) {
      const UChar32 F = u_foldCase(C, U_FOLD_CASE_DEFAULT);
      if (F == C) return;
      auto& O = T[static_cast<char32_t>(F)];
      if (O.empty()) O.push_back(static_cast<char32_t>(F));
      O.push_back(static_cast<char32_t>(C));
    };
    // Only the code points that case folding or case mapping changes (together a superset of
    // those simple folding changes, as a test checks) need looking at: a few thousand.
    UErrorCode Status = U_ZERO_ERROR;
    USet* Changing = uset_openEmpty();
    USet* Mapped = uset_openEmpty();
    uset_applyIntPropertyValue(Changing, UCHAR_CHANGES_WHEN_CASEFOLDED, 1, &Status);
    // U+1FBE folds to iota without counting as changed by folding; it is case-mapped.
    uset_applyIntPropertyValue(Mapped, UCHAR_CHANGES_WHEN_CASEMAPPED, 1, &Status);
    uset_addAll(Changing, Mapped);
    uset_close(Mapped);
    if (U_SUCCESS(Status)) {
      const int32_t Ranges = uset_getItemCount(Changing);
      for (int32_t R = 0; R < Ranges; ++R) {
        UChar32 First = 0, Last = 0;
        if (uset_getItem(Changing, R, &First, &Last, nullptr, 0, &Status) != 0) continue;
        for (UChar32 C = First; C <= Last; ++C) Add(C);
      }
    } else {
      for (UChar32 C = 0; C <= 0x10FFFF; ++C)
        if (C < 0xD800 || C > 0xDFFF) Add(C);
    }
    uset_close(Changing);
    for (auto& [F, O] : T) std::sort(O.begin(), O.end());
    return T;
  }();
  return Table;
}

std::string Utf8(char32_t C) {
  std::string S;
  if (C < 0x80) {
    S += static_cast<char>(C);
  } else if (C < 0x800) {
    S += static_cast<char>(0xC0 | (C >> 6));
    S += static_cast<char>(0x80 | (C & 0x3F));
  } else if (C < 0x10000) {
    S += static_cast<char>(0xE0 | (C >> 12));
    S += static_cast<char>(0x80 | ((C >> 6) & 0x3F));
    S += static_cast<char>(0x80 | (C & 0x3F));
  } else {
    S += static_cast<char>(0xF0 | (C >> 18));
    S += static_cast<char>(0x80 | ((C >> 12) & 0x3F));
    S += static_cast<char>(0x80 | ((C >> 6) & 0x3F));
    S += static_cast<char>(0x80 | (C & 0x3F));
  }
  return S;
}

// The length of the valid UTF-8 sequence at S[I] (shortest form, no surrogates, at most
// U+10FFFF) and its code point; 0 when the byte starts none.
std::size_t DecodeValid(std::string_view S, std::size_t I, char32_t& C) {
  const auto B = static_cast<unsigned char>(S[I]);
  if (B < 0x80) {
    C = B;
    return 1;
  }
  std::size_t Len;
  char32_t Min;
  if (B >= 0xC2 && B <= 0xDF) {
    Len = 2;
    Min = 0x80;
    C = B & 0x1F;
  } else if (B >= 0xE0 && B <= 0xEF) {
    Len = 3;
    Min = 0x800;
    C = B & 0x0F;
  } else if (B >= 0xF0 && B <= 0xF4) {
    Len = 4;
    Min = 0x10000;
    C = B & 0x07;
  } else {
    return 0;
  }
  if (I + Len > S.size()) return 0;
  for (std::size_t K = 1; K < Len; ++K) {
    const auto N = static_cast<unsigned char>(S[I + K]);
    if ((N & 0xC0) != 0x80) return 0;
    C = (C << 6) | (N & 0x3F);
  }
  if (C < Min || C > 0x10FFFF || (C >= 0xD800 && C <= 0xDFFF)) return 0;
  return Len;
}

void AppendByte(std::string& Re, unsigned char B) {
  char Hex[8];
  std::snprintf(Hex, sizeof Hex, "\\x%02X", B);
  Re += Hex;
}

// The encodings (sorted, none a prefix of another) from byte Depth on, as alternatives that
// each begin with a byte of their own: RE2 then has no common prefixes to factor.
void AppendTrie(std::string& Re, const std::vector<std::string>& Encodings, std::size_t Depth) {
  std::vector<std::string> Sorted = Encodings;
  std::sort(Sorted.begin(), Sorted.end());
  std::size_t Groups = 0;
  for (std::size_t I = 0; I < Sorted.size(); ++I) {
    if (Sorted[I].size() > Depth &&
        (I == 0 || Sorted[I - 1].size() <= Depth || Sorted[I - 1][Depth] != Sorted[I][Depth]))
      ++Groups;
  }
  if (Groups == 0) return;
  if (Groups > 1) Re += "(?:";
  bool FirstGroup = true;
  for (std::size_t I = 0; I < Sorted.size();) {
    if (Sorted[I].size() <= Depth) {
      ++I;
      continue;
    }
    std::size_t J = I;
    std::vector<std::string> Group;
    while (J < Sorted.size() && Sorted[J].size() > Depth && Sorted[J][Depth] == Sorted[I][Depth])
      Group.push_back(Sorted[J++]);
    if (!FirstGroup) Re += '|';
    FirstGroup = false;
    AppendByte(Re, static_cast<unsigned char>(Sorted[I][Depth]));
    AppendTrie(Re, Group, Depth + 1);
    I = J;
  }
  if (Groups > 1) Re += ')';
}

// A byte-level expression for a word: each valid character becomes the alternatives of the
// encodings of its whole folding orbit, every other byte stands for itself.
std::string WordExpression(std::string_view W, std::size_t& MaxBytes) {
  std::string Re;
  MaxBytes = 0;
  std::size_t Total = 0;
  for (std::size_t I = 0; I < W.size();) {
    char32_t C = 0;
    const std::size_t Len = DecodeValid(W, I, C);
    if (Len == 0) {
      AppendByte(Re, static_cast<unsigned char>(W[I]));
      ++Total;
      ++I;
      continue;
    }
    const std::vector<char32_t> Orbit = FoldOrbit(C);
    std::vector<std::string> Encodings;
    std::size_t Longest = 0;
    for (const char32_t O : Orbit) {
      Encodings.push_back(Utf8(O));
      Longest = std::max(Longest, Encodings.back().size());
    }
    AppendTrie(Re, Encodings, 0);
    Total += Longest;
    I += Len;
  }
  MaxBytes = Total;
  return Re;
}

}  // namespace

bool FoldsBeyondAscii(std::string_view W) {
  for (std::size_t I = 0; I < W.size();) {
    char32_t C = 0;
    const std::size_t Len = DecodeValid(W, I, C);
    if (Len == 0) {
      ++I;
      continue;
    }
    const std::vector<char32_t> Orbit = FoldOrbit(C);
    if (Orbit.size() > 1 && Orbit.back() >= 0x80) return true;
    I += Len;
  }
  return false;
}

char32_t SimpleFold(char32_t C) {
  return static_cast<char32_t>(u_foldCase(static_cast<UChar32>(C), U_FOLD_CASE_DEFAULT));
}

std::vector<char32_t> FoldOrbit(char32_t C) {
  const auto& T = Orbits();
  const auto It = T.find(SimpleFold(C));
  if (It == T.end()) return {C};
  return It->second;
}

struct TUnicodeWordsFinder::TImpl {
  std::vector<std::unique_ptr<RE2>> Words;  // null for an empty word: passed over
  // Per word: the word finder on its longest run of letters that only fold within ASCII, which
  // any hit must contain regardless of case; null when the word has none.
  std::vector<std::unique_ptr<TBMHWordsFinder>> Prefilters;
  // Per word: the word finder on the whole word (a to z regardless of case, whole words as
  // asked): each of its hits is one of simple folding too, so a file it finds the word in
  // needs no expression.
  std::vector<std::unique_ptr<TBMHWordsFinder>> AsciiWords;
  // Per word: whether it is all ASCII, so that a file without the encodings beyond ASCII of its
  // letters' case partners holds it only as the word finder sees it; and the finder of those
  // encodings (the Kelvin sign of "k", the long s of "s"), null when it has none.
  std::vector<bool> AsciiOnly;
  std::vector<std::unique_ptr<TBMHWordsFinder>> Partners;
  std::size_t MaxBytes = 0;  // the longest hit any word can have
  TReadBuffer Buffer;

  template <class TFind>
  bool MayMatch(TMatchMode Mode, std::vector<bool>& Candidate, std::vector<bool>& Seen,
                std::vector<std::size_t>* From, TFind&& Find);
};

namespace {

// The longest run of W's characters whose whole folding orbit is ASCII ("k" is not: the
// Kelvin sign folds to it).
std::string AsciiRun(std::string_view W) {
  std::string Best, Run;
  for (std::size_t I = 0; I < W.size();) {
    char32_t C = 0;
    const std::size_t Len = DecodeValid(W, I, C);
    bool Ascii = Len == 1;
    if (Ascii) {
      for (const char32_t O : FoldOrbit(C)) Ascii = Ascii && O < 0x80;
    }
    if (Ascii) {
      Run += static_cast<char>(C);
    } else {
      if (Run.size() > Best.size()) Best = Run;
      Run.clear();
    }
    I += Len == 0 ? 1 : Len;
  }
  return Run.size() > Best.size() ? Run : Best;
}

}  // namespace

TUnicodeWordsFinder::TUnicodeWordsFinder() : FImpl(std::make_unique<TImpl>()) {}
TUnicodeWordsFinder::~TUnicodeWordsFinder() = default;

std::size_t TUnicodeWordsFinder::WordCount() const { return FImpl->Words.size(); }

void TUnicodeWordsFinder::SetWords(const std::string& Pattern, TMatchMode Mode, bool WholeWords) {
  // The word finder splits; case-sensitive, so the words keep their letters as typed.
  TBMHWordsFinder Split;
  Split.SetMatchMode(Mode);
  Split.SetPattern(Pattern);
  auto Impl = std::make_unique<TImpl>();
  RE2::Options O;
  O.set_log_errors(false);
  O.set_encoding(RE2::Options::EncodingLatin1);
  O.set_max_mem(64 << 20);
  for (const std::string& W : Split.Words()) {
    if (W.empty()) {
      Impl->Words.emplace_back();
      Impl->Prefilters.emplace_back();
      continue;
    }
    std::size_t Max = 0;
    auto Re = std::make_unique<RE2>(WordExpression(W, Max), O);
    if (!Re->ok()) throw Exception("The words cannot be prepared: " + Re->error());
    Impl->MaxBytes = std::max(Impl->MaxBytes, Max);
    Impl->Words.push_back(std::move(Re));
    const std::string Run = AsciiRun(W);
    if (Run.empty()) {
      Impl->Prefilters.emplace_back();
    } else {
      auto F = std::make_unique<TBMHWordsFinder>();
      F->SetMatchMode(mmExact);
      F->SetIgnoreCase(true);
      F->SetPattern(Run);
      Impl->Prefilters.push_back(std::move(F));
    }
    auto Whole = std::make_unique<TBMHWordsFinder>();
    Whole->SetMatchMode(mmExact);
    Whole->SetIgnoreCase(true);
    Whole->SetWholeWords(WholeWords);
    Whole->SetPattern(W);
    // Only a finder that looks for exactly this word may stand in for its expression.
    if (Whole->Words().size() != 1 || Whole->Words()[0].size() != W.size()) Whole.reset();
    Impl->AsciiWords.push_back(std::move(Whole));
    bool Ascii = true;
    std::string Beyond;  // the partners' encodings, blank-separated
    for (const char C : W) {
      Ascii = Ascii && static_cast<unsigned char>(C) < 0x80;
      if (!Ascii) break;
      for (const char32_t O : FoldOrbit(static_cast<unsigned char>(C))) {
        if (O < 0x80) continue;
        const std::string E = Utf8(O);
        if (Beyond.find(E) == std::string::npos) Beyond += (Beyond.empty() ? "" : " ") + E;
      }
    }
    Impl->AsciiOnly.push_back(Ascii && Impl->AsciiWords.back() != nullptr);
    if (Ascii && !Beyond.empty()) {
      auto P = std::make_unique<TBMHWordsFinder>();
      P->SetMatchMode(mmAny);
      P->SetIgnoreCase(false);
      P->SetPattern(Beyond);
      Impl->Partners.push_back(std::move(P));
    } else {
      Impl->Partners.emplace_back();
    }
  }
  FImpl = std::move(Impl);
  FMode = Mode;
  FWholeWords = WholeWords;
}

bool TUnicodeWordsFinder::WordIn(std::size_t Index, std::string_view Text, bool AtStart,
                                 bool AtEnd, std::size_t From) const {
  const RE2* Re = FImpl->Words[Index].get();
  if (Re == nullptr) return false;
  const re2::StringPiece T(Text.data(), Text.size());
  while (From < Text.size()) {
    re2::StringPiece M;
    if (!Re->Match(T, From, T.size(), RE2::UNANCHORED, &M, 1)) return false;
    const std::size_t S = static_cast<std::size_t>(M.data() - T.data());
    const std::size_t E = S + M.size();
    // Beyond the edges of a block lies text another block sees whole: a whole-word hit
    // that touches an inner edge is decided there.
    const bool StartOk =
        !FWholeWords ||
        (S == 0 ? AtStart : WordBoundaryChars[static_cast<unsigned char>(Text[S - 1])]);
    const bool EndOk =
        !FWholeWords ||
        (E == Text.size() ? AtEnd : WordBoundaryChars[static_cast<unsigned char>(Text[E])]);
    if (StartOk && EndOk) return true;
    From = S + 1;
  }
  return false;
}

bool TUnicodeWordsFinder::FileMatches(const std::string& Path, bool ListedRegular) {
  errno = 0;  // a path that is no regular file leaves it so
  const TFd Fd(OpenForRead(Path, ListedRegular));
  if (Fd.Get() < 0) {
    FReadError = errno == ENOENT || errno == ENOTDIR ? 0 : errno;
    return false;
  }
  return FdMatches(Fd.Get(), Path, ListedRegular);
}

// The fast word finder rules out most files before the expressions run, and decides most of
// the others alone: a word it finds whole needs no expression, and an ASCII word it does not
// find is absent unless the file holds one of its letters' partners beyond ASCII. Find(F)
// gives the first place (from 1) of F's hit, 0 for none. Candidate: the words whose
// expression must still run; Seen: those found; From, when set, gets per word where in the
// file its expression need start.
template <class TFind>
bool TUnicodeWordsFinder::TImpl::MayMatch(TMatchMode Mode, std::vector<bool>& Candidate,
                                          std::vector<bool>& Seen, std::vector<std::size_t>* From,
                                          TFind&& Find) {
  bool Any = false, All = true;
  for (std::size_t I = 0; I < Words.size(); ++I) {
    if (Words[I] == nullptr) continue;
    bool Found = true;
    if (TBMHWordsFinder* F = Prefilters[I].get()) {
      const std::int64_t Hit = Find(*F);
      Found = Hit > 0;
      // A hit holds the run, so none begins more than the longest hit before its first place.
      const auto Run = static_cast<std::size_t>(Hit > 0 ? Hit - 1 : 0);
      if (From != nullptr) (*From)[I] = Run > MaxBytes ? Run - MaxBytes : 0;
    }
    if (Found && AsciiWords[I] != nullptr) {
      if (Find(*AsciiWords[I]) > 0) {
        Seen[I] = true;
      } else if (AsciiOnly[I]) {
        Found = Partners[I] != nullptr && Find(*Partners[I]) > 0;
      }
    }
    Candidate[I] = Found && !Seen[I];
    Any = Any || Found;
    All = All && Found;
    if (Found && Mode != mmAll && Seen[I]) return true;
    if (!Found && Mode == mmAll) return false;
  }
  return Mode == mmAll ? All : Any;
}

// The finders over the file itself, for a file larger than one block.
bool TUnicodeWordsFinder::MayMatch(const std::string& Path, bool ListedRegular, int Fd,
                                   std::vector<bool>& Candidate, std::vector<bool>& Seen) {
  return FImpl->MayMatch(FMode, Candidate, Seen, nullptr, [&](TBMHWordsFinder& F) {
    F.SetStopCheck(FStop, FStopContext);
    MapForFinder(F, Fd, Path, ListedRegular);
    const std::int64_t Hit = F.Find();
    if (F.ReadError() != 0) FReadError = F.ReadError();
    F.UnmapFile();
    return Hit;
  });
}

bool TUnicodeWordsFinder::FdMatches(int Fd, const std::string& Path, bool ListedRegular,
                                    std::int64_t Size) {
  FReadError = 0;
  const std::size_t Count = FImpl->Words.size();
  bool AnyWord = false;
  for (const auto& W : FImpl->Words) AnyWord = AnyWord || W != nullptr;
  if (!AnyWord || Fd < 0) return false;
  std::vector<bool> Candidate(Count, false);
  std::vector<bool> Seen(Count, false);
  // Per word, where in a file of one block the expression need start: a hit holds the word's
  // ASCII run, so none begins more than the longest hit before the run's first place.
  std::vector<std::size_t> From(Count, 0);
  TReadBuffer& Buf = FImpl->Buffer;
  Buf.Clear();
  // A file of at most one block is read once, for the runs and the expressions alike: the
  // counts of those reads are handed to the loop below as if it made them. A first read of
  // the size the caller saw is the whole file, with no read for its end.
  ssize_t Pending[2] = {0, 0};
  int PendingCount = 0;
  if (FStop != nullptr && FStop(FStopContext)) return false;
  // A file the word finder would map is mapped for the runs too: most lack them and are then
  // never copied.
  const bool Mapped = Size > static_cast<std::int64_t>(MapFrom);
  const ssize_t N1 = Mapped ? 1 : Buf.ReadMore(Fd, 0, BlockSize);
  const ssize_t N2 = Mapped ? 1 : N1 > 0 && N1 != Size ? Buf.ReadMore(Fd, 0, BlockSize) : 0;
  if (N1 < 0 || N2 < 0) {
    FReadError = errno;
    return false;
  }
  if (N2 == 0) {
    const auto* Data = reinterpret_cast<const unsigned char*>(Buf.Data());
    const auto Read = static_cast<std::int64_t>(Buf.Size());
    if (!FImpl->MayMatch(FMode, Candidate, Seen, &From, [&](TBMHWordsFinder& F) {
          F.SetStopCheck(FStop, FStopContext);
          return F.FindIn(Data, Read);
        }))
      return false;
    Pending[0] = N1;
    PendingCount = N1 > 0 ? 2 : 1;
  } else {
    // Larger than a block, or mapped: the runs over the mapped file, then the blocks afresh.
    Buf.Clear();
    if (!MayMatch(Path, ListedRegular, Fd, Candidate, Seen)) return false;
  }
  if (FMode != mmAll && std::find(Seen.begin(), Seen.end(), true) != Seen.end()) return true;
  if (FMode == mmAll && std::find(Candidate.begin(), Candidate.end(), true) == Candidate.end())
    return true;  // every word seen
  // Blocks overlap by more than the longest hit, so a hit cut at one block end lies whole in
  // the next block.
  const std::size_t Overlap = FImpl->MaxBytes + 1;
  int PendingAt = 0;
  bool First = true;
  std::int64_t Offset = 0;  // file position of the buffer's first byte
  for (;;) {
    if (FStop != nullptr && FStop(FStopContext)) return false;
    const ssize_t N =
        PendingAt < PendingCount ? Pending[PendingAt++] : Buf.ReadMore(Fd, Offset, BlockSize);
    if (N < 0) {
      FReadError = errno;
      return false;
    }
    const bool Eof = N == 0;
    const std::string_view Text(Buf.Data(), Buf.Size());
    if (!Eof || !Text.empty()) {
      bool All = true;
      for (std::size_t I = 0; I < Count; ++I) {
        if (FImpl->Words[I] == nullptr) continue;
        if (!Seen[I] && Candidate[I]) Seen[I] = WordIn(I, Text, First, Eof, First ? From[I] : 0);
        if (Seen[I] && FMode != mmAll) return true;
        All = All && Seen[I];
      }
      if (FMode == mmAll && All) return true;
    }
    if (Eof) return false;
    if (Text.size() > Overlap) {
      const std::size_t Drop = Text.size() - Overlap;
      Buf.Consume(Drop);
      Offset += static_cast<std::int64_t>(Drop);
      First = false;
    }
  }
}

}  // namespace mirsek

namespace mirsek {

bool TUnicodeWordsFinder::StreamMatches(TTextStream& Stream) {
  FReadError = 0;
  const std::size_t Count = FImpl->Words.size();
  bool AnyWord = false;
  for (const auto& W : FImpl->Words) AnyWord = AnyWord || W != nullptr;
  if (!AnyWord) return false;
  constexpr std::size_t Block = 256 << 10;
  // Blocks overlap by more than the longest hit, so a hit cut at one block end lies whole in
  // the next block.
  const std::size_t Overlap = FImpl->MaxBytes + 1;
  std::vector<bool> Seen(Count, false);
  std::string Buf;
  bool First = true;
  for (;;) {
    if (FStop != nullptr && FStop(FStopContext)) return false;
    const std::size_t Old = Buf.size();
    Buf.resize(Old + Block);
    const std::int64_t N = Stream.Read(reinterpret_cast<unsigned char*>(Buf.data() + Old), Block);
    // What came before a failure is judged still.
    const bool Failed = N < 0;
    Buf.resize(Old + static_cast<std::size_t>(std::max<std::int64_t>(N, 0)));
    const bool Eof = N == 0;
    const std::string_view Text(Buf);
    if (!Eof || !Text.empty()) {
      bool All = true;
      for (std::size_t I = 0; I < Count; ++I) {
        if (FImpl->Words[I] == nullptr) continue;
        if (!Seen[I]) Seen[I] = WordIn(I, Text, First, Eof);
        if (Seen[I] && FMode != mmAll) return true;
        All = All && Seen[I];
      }
      if (FMode == mmAll && All) return true;
    }
    if (Eof || Failed) return false;
    if (Text.size() > Overlap) {
      Buf.erase(0, Text.size() - Overlap);
      First = false;
    }
  }
}

}  // namespace mirsek
