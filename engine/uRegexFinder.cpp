#include "engine/uRegexFinder.h"

#include <re2/filtered_re2.h>
#include <re2/re2.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "engine/uReadBuffer.h"
#include "engine/uUnicodeCase.h"
#include "platform/FileMap.h"

namespace mirsek {

namespace {

constexpr std::size_t BlockSize = 4 * 1024 * 1024;
// From this size on (the word finder's as well) a file is mapped for the literals.
constexpr std::size_t MapFrom = 256 * 1024;
// "^" and "$" at line ends; RE2 takes the flag as part of the text, so positions in its
// messages are shifted by it.
constexpr std::string_view LineFlag = "(?m)";
// The word finder's boundary bytes other than the line feed, which "^" and "$" stand for.
constexpr const char* BoundaryClass =
    "[\\x09\\x0D\\x20-\\x25\\x27-\\x2C\\x2E\\x2F\\x3A-\\x40\\x5C\\x7C]";

// Skips a class "[...]" that starts at I; the position after its "]", npos when it is open.
std::size_t SkipClass(std::string_view E, std::size_t I) {
  std::size_t J = I + 1;
  if (J < E.size() && E[J] == '^') ++J;
  if (J < E.size() && E[J] == ']') ++J;  // a member, not the end
  while (J < E.size() && E[J] != ']') {
    if (E[J] == '\\') {
      ++J;
    } else if (E[J] == '[' && J + 1 < E.size() && E[J + 1] == ':') {
      const std::size_t C = E.find(":]", J + 2);
      if (C != std::string_view::npos) J = C + 1;
    }
    ++J;
  }
  return J < E.size() ? J + 1 : std::string_view::npos;
}

// Where in Expr a parenthesis is wrong, 0-based; npos when none is. Missing: the last "(" left
// open; else the first ")" that closes nothing. Escapes, "\Q...\E" and classes hold none, and
// "(?flags)" opens no group.
std::size_t ParenthesisAt(std::string_view Expr, bool Missing) {
  std::vector<std::size_t> Open;
  for (std::size_t I = 0; I < Expr.size(); ++I) {
    const char C = Expr[I];
    if (C == '\\') {
      if (I + 1 < Expr.size() && Expr[I + 1] == 'Q') {
        const std::size_t E = Expr.find("\\E", I + 2);
        if (E == std::string_view::npos) break;
        I = E + 1;
      } else {
        ++I;
      }
    } else if (C == '[') {
      const std::size_t After = SkipClass(Expr, I);
      I = (After == std::string_view::npos ? Expr.size() : After) - 1;
    } else if (C == '(') {
      std::size_t J = I + 1;
      if (J < Expr.size() && Expr[J] == '?') {
        ++J;
        while (J < Expr.size() && std::strchr("imsU-", Expr[J]) != nullptr) ++J;
        if (J < Expr.size() && Expr[J] == ')') {
          I = J;  // flags alone
          continue;
        }
      }
      Open.push_back(I);
    } else if (C == ')') {
      if (Open.empty()) {
        if (!Missing) return I;
      } else {
        Open.pop_back();
      }
    }
  }
  return Missing && !Open.empty() ? Open.back() : std::string_view::npos;
}

// The position, from 1, of what RE2 refused in Expr (compiled behind LineFlag); 1, the whole
// expression, when it names no place.
std::size_t ErrorPosition(const RE2& Re, const std::string& Expr) {
  std::size_t At = std::string::npos;
  switch (Re.error_code()) {
    case RE2::ErrorMissingParen:
      At = ParenthesisAt(Expr, true);
      break;
    case RE2::ErrorUnexpectedParen:
      At = ParenthesisAt(Expr, false);
      break;
    case RE2::ErrorTrailingBackslash:
      At = Expr.empty() ? std::string::npos : Expr.size() - 1;
      break;
    default:
      // The other messages name the fragment refused, which begins where the problem is.
      if (!Re.error_arg().empty()) At = Expr.find(Re.error_arg());
      break;
  }
  return At == std::string::npos ? 1 : At + 1;
}

// The longest run of a required literal's letters that RE2 can only meet as themselves or
// their ASCII case partner. "k" and "s" are not such letters: RE2 matches them regardless of
// case also as the Kelvin sign and the long s, and its literals write those as "k" and "s".
std::string AsciiFoldingRun(const std::string& Literal) {
  std::string Best, Run;
  for (const char C : Literal) {
    if (FoldsBeyondAscii(std::string_view(&C, 1))) {
      if (Run.size() > Best.size()) Best = Run;
      Run.clear();
    } else {
      Run += C;
    }
  }
  return Run.size() > Best.size() ? Run : Best;
}

// Whether a repetition "{n}", "{n,}" or "{n,m}" starts at I; else RE2 takes "{" as itself.
std::size_t RepetitionEnd(std::string_view E, std::size_t I) {
  std::size_t J = I + 1;
  const std::size_t Digits = J;
  while (J < E.size() && E[J] >= '0' && E[J] <= '9') ++J;
  if (J == Digits) return std::string_view::npos;
  if (J < E.size() && E[J] == ',') {
    ++J;
    while (J < E.size() && E[J] >= '0' && E[J] <= '9') ++J;
  }
  return J < E.size() && E[J] == '}' ? J + 1 : std::string_view::npos;
}

}  // namespace

// The expression's top level read as a sequence: a run of plain characters that no
// repetition follows is a literal every hit contains, byte for byte. Anything not plainly
// understood ends the run; anything that could make a run optional (an alternative at the top
// level, a flag that ignores case, a quoted part) gives no literals at all.
std::vector<std::string> ExactRequiredLiterals(std::string_view E) {
  std::vector<std::string> Found;
  std::string Run;
  std::size_t LastAt = 0;  // where the last character of Run begins
  const auto End = [&] {
    if (!Run.empty()) Found.push_back(Run);
    Run.clear();
  };
  for (std::size_t I = 0; I < E.size();) {
    const char C = E[I];
    switch (C) {
      case '|':
      case ')':
        return {};
      case '(': {
        // A group's contents are not required as such; flags that ignore case may reach
        // beyond it, so they end everything.
        End();
        if (I + 1 < E.size() && E[I + 1] == '?') {
          std::size_t J = I + 2;
          while (J < E.size() && E[J] != ')' && E[J] != ':' && E[J] != '<' && E[J] != 'P') {
            if (E[J] == 'i') return {};
            ++J;
          }
        }
        int Depth = 0;
        std::size_t J = I;
        for (; J < E.size(); ++J) {
          if (E[J] == '\\') {
            if (J + 1 < E.size() && E[J + 1] == 'Q') return {};
            ++J;
          } else if (E[J] == '[') {
            J = SkipClass(E, J);
            if (J == std::string_view::npos) return {};
            --J;
          } else if (E[J] == '(') {
            ++Depth;
          } else if (E[J] == ')' && --Depth == 0) {
            break;
          }
        }
        if (J >= E.size()) return {};
        I = J + 1;
        continue;
      }
      case '[':
        End();
        I = SkipClass(E, I);
        if (I == std::string_view::npos) return {};
        continue;
      case '.':
      case '^':
      case '$':
        End();
        ++I;
        continue;
      case '*':
      case '?':
      case '+':
      case '{': {
        std::size_t Next = I + 1;
        if (C == '{') {
          Next = RepetitionEnd(E, I);
          if (Next == std::string_view::npos) {
            // "{" as itself.
            LastAt = Run.size();
            Run += C;
            ++I;
            continue;
          }
        }
        // The character repeated may be missing or stand apart from those before it.
        Run.resize(std::min(LastAt, Run.size()));
        End();
        I = Next;
        continue;
      }
      case '\\': {
        if (I + 1 >= E.size()) return {};
        const char N = E[I + 1];
        const bool Alnum =
            (N >= '0' && N <= '9') || (N >= 'a' && N <= 'z') || (N >= 'A' && N <= 'Z');
        if (!Alnum && static_cast<unsigned char>(N) < 0x80) {
          LastAt = Run.size();  // an escaped punctuation character is itself
          Run += N;
          I += 2;
          continue;
        }
        // Classes, anchors and escapes of one character end the run.
        End();
        LastAt = Run.size();
        switch (N) {
          case 'd': case 'D': case 'w': case 'W': case 's': case 'S': case 'b': case 'B':
          case 'A': case 'z': case 'C': case 'a': case 'f': case 't': case 'n': case 'r':
          case 'v':
            I += 2;
            continue;
          case 'p':
          case 'P':
          case 'x':
            if (I + 2 < E.size() && E[I + 2] == '{') {
              const std::size_t B = E.find('}', I + 3);
              if (B == std::string_view::npos) return {};
              I = B + 1;
            } else {
              I += N == 'x' ? 4 : 3;
            }
            continue;
          default:
            return {};  // "\Q", octal and the rest: not read here
        }
      }
      default: {
        // A character as itself, a UTF-8 sequence whole.
        LastAt = Run.size();
        std::size_t J = I + 1;
        if (static_cast<unsigned char>(C) >= 0xC0)
          while (J < E.size() && (static_cast<unsigned char>(E[J]) & 0xC0) == 0x80) ++J;
        Run.append(E.substr(I, J - I));
        I = J;
        continue;
      }
    }
  }
  End();
  return Found;
}

struct TRegexFinder::TImpl {
  TImpl(const std::string& Text, const RE2::Options& O) : Bare(Text, O) {}
  RE2 Bare;  // the expression as given
  // Whole words: the expression between boundaries (or line ends), its hit the first group;
  // one linear scan, however many candidates fail the boundary test.
  std::unique_ptr<RE2> Whole;
  re2::FilteredRE2 Filter{3};
  bool Filtered = false;
  std::vector<std::unique_ptr<TBMHWordsFinder>> AtomFinders;  // null: not checkable
  // An ASCII literal with "k" or "s", whole, regardless of case a to z: RE2 meets those
  // letters beyond ASCII only as the Kelvin sign and the long s, so in a file without them
  // this finder decides alone, where the run of AtomFinders is shorter and far more common.
  // Null for the other literals.
  std::vector<std::unique_ptr<TBMHWordsFinder>> WholeAtoms;
  std::unique_ptr<TBMHWordsFinder> Partners;  // the Kelvin sign and the long s
  std::unique_ptr<TBMHWordsFinder> LineFinder;  // see LinesWithLiteral; null: none
  // The line literal has "k" or "s" and is compared regardless of case.
  bool LineNeedsNoPartners = false;
  // A case-sensitive expression's literals as written, longest first: they decide alone,
  // compared exactly, which is rarer and quicker than RE2's lower-cased ones regardless of case.
  std::vector<std::unique_ptr<TBMHWordsFinder>> ExactFinders;
  std::vector<std::size_t> AtomOrder;                         // longest literal first
  TReadBuffer Buffer;
  std::string StreamBuffer;

  std::vector<bool> Absent;  // MayMatch's, kept from file to file
  std::vector<int> Present, Potential;

  template <class TAbsent>
  bool MayMatch(bool InMemory, TAbsent&& IsAbsent);
  void AddPartners();
};

void TRegexFinder::TImpl::AddPartners() {
  if (Partners != nullptr) return;
  Partners = std::make_unique<TBMHWordsFinder>();
  Partners->SetMatchMode(mmAny);
  Partners->SetIgnoreCase(false);
  Partners->SetPattern("\xC5\xBF \xE2\x84\xAA");  // U+017F, U+212A in UTF-8
}

TRegexFinder::TRegexFinder() = default;
TRegexFinder::~TRegexFinder() = default;

void TRegexFinder::Compile(const std::string& Expr, bool CaseSensitive, bool WholeWords) {
  FImpl.reset();
  FAtoms.clear();
  FWholeWords = WholeWords;
  RE2::Options O;
  O.set_log_errors(false);
  O.set_never_nl(true);
  O.set_case_sensitive(CaseSensitive);
  const std::string Text = std::string(LineFlag) + Expr;
  auto Impl = std::make_unique<TImpl>(Text, O);
  if (WholeWords && Impl->Bare.ok()) {
    // A "\Q" still open at the end would take the boundaries in as literal text.
    std::string Core = Expr;
    if (Expr.find("\\Q") != std::string::npos && RE2(Text + "\\E", O).ok()) Core += "\\E";
    Impl->Whole = std::make_unique<RE2>(std::string(LineFlag) + "(?:^|" + BoundaryClass + ")(" +
                                            Core + ")(?:$|" + BoundaryClass + ")",
                                        O);
  }
  for (const RE2* Re : {&Impl->Bare, Impl->Whole.get()}) {
    if (Re == nullptr || Re->ok()) continue;
    // RE2 names the part it refuses; the message and the position are the user's text's.
    std::string Message = Re->error();
    const std::string& Arg = Re->error_arg();
    if (!Arg.empty() && Arg.starts_with(LineFlag)) {
      const std::size_t At = Message.rfind(Arg);
      if (At != std::string::npos) Message.erase(At, LineFlag.size());
    }
    // An error of the whole-word form alone is one of the whole expression.
    const std::size_t Pos = Re == &Impl->Bare ? ErrorPosition(*Re, Expr) : 1;
    throw ERegexError("The regular expression is not valid: " + Message + " (at position " +
                      std::to_string(Pos) + ")");
  }
  if (CaseSensitive) {
    std::vector<std::string> Exact = ExactRequiredLiterals(Expr);
    std::stable_sort(Exact.begin(), Exact.end(),
                     [](const std::string& A, const std::string& B) { return A.size() > B.size(); });
    for (const std::string& L : Exact) {
      auto F = std::make_unique<TBMHWordsFinder>();
      F->SetMatchMode(mmExact);
      F->SetIgnoreCase(false);
      F->SetPattern(L.substr(0, 255));
      Impl->ExactFinders.push_back(std::move(F));
    }
  }
  int Id = 0;
  if (Impl->Filter.Add(Text, O, &Id) == RE2::NoError) {
    Impl->Filter.Compile(&FAtoms);
    Impl->Filtered = !FAtoms.empty();
    for (const std::string& A : FAtoms) {
      bool Ascii = !A.empty();
      for (const char C : A) Ascii = Ascii && static_cast<unsigned char>(C) < 0x80;
      if (!Ascii) {
        Impl->AtomFinders.emplace_back();  // a non-ASCII literal counts as present
        Impl->WholeAtoms.emplace_back();
        continue;
      }
      // Any part of a required literal is required too.
      const std::string Run = AsciiFoldingRun(A);
      const auto Finder = [](const std::string& Literal) {
        auto F = std::make_unique<TBMHWordsFinder>();
        F->SetMatchMode(mmExact);
        F->SetIgnoreCase(true);
        F->SetPattern(Literal.substr(0, 255));
        return F;
      };
      // Empty: counts as present.
      Impl->AtomFinders.push_back(Run.empty() ? nullptr : Finder(Run));
      Impl->WholeAtoms.push_back(Run.size() == A.size() ? nullptr : Finder(A));
      if (Run.size() != A.size()) Impl->AddPartners();
    }
    for (std::size_t I = 0; I < FAtoms.size(); ++I) Impl->AtomOrder.push_back(I);
    std::stable_sort(
        Impl->AtomOrder.begin(), Impl->AtomOrder.end(),
        [&](std::size_t A, std::size_t B) { return FAtoms[A].size() > FAtoms[B].size(); });
  }
  Impl->Filtered = Impl->Filtered || !Impl->ExactFinders.empty();
  // Whether a file matches is asked only of the lines that hold the longest literal every hit
  // holds: an ASCII one, regardless of case compared a to z (one with "k" or "s" only in a
  // block without their partners beyond ASCII). "\A" and "\z" would match at each such
  // line's edges.
  if (Expr.find("\\A") == std::string::npos && Expr.find("\\z") == std::string::npos) {
    std::string Best;
    for (const std::string& L : ExactRequiredLiterals(Expr)) {
      const bool Ascii = std::all_of(L.begin(), L.end(), [](char C) {
        return static_cast<unsigned char>(C) < 0x80 && C != '\n';
      });
      if (Ascii && L.size() > Best.size()) Best = L;
    }
    if (!Best.empty()) {
      Impl->LineFinder = std::make_unique<TBMHWordsFinder>();
      Impl->LineFinder->SetMatchMode(mmExact);
      Impl->LineFinder->SetIgnoreCase(!CaseSensitive);
      Impl->LineFinder->SetPattern(Best.substr(0, 255));
      Impl->LineNeedsNoPartners = !CaseSensitive && AsciiFoldingRun(Best).size() != Best.size();
      if (Impl->LineNeedsNoPartners) Impl->AddPartners();
    }
  }
  FImpl = std::move(Impl);
}

// Whether Data holds a hit, the expression run only over the lines that hold the line
// literal: no hit lies elsewhere.
bool TRegexFinder::LinesWithLiteral(const char* Data, std::size_t Size) {
  TBMHWordsFinder& F = *FImpl->LineFinder;
  F.SetStopCheck(FStop, FStopContext);
  const auto* Bytes = reinterpret_cast<const unsigned char*>(Data);
  std::size_t From = 0;  // always a line's start
  while (From < Size) {
    if (FStop != nullptr && FStop(FStopContext)) return false;
    const std::int64_t Hit = F.FindIn(Bytes + From, static_cast<std::int64_t>(Size - From));
    if (Hit <= 0) return false;
    const std::size_t At = From + static_cast<std::size_t>(Hit - 1);
    const void* Before = memrchr(Data + From, '\n', At - From);
    const std::size_t Start =
        Before == nullptr ? From : static_cast<std::size_t>(static_cast<const char*>(Before) - Data) + 1;
    const void* After = std::memchr(Data + At, '\n', Size - At);
    const std::size_t End =
        After == nullptr ? Size : static_cast<std::size_t>(static_cast<const char*>(After) - Data);
    if (LineHits(std::string_view(Data + Start, End - Start), 0, 1, nullptr)) return true;
    From = End + 1;
  }
  return false;
}

bool TRegexFinder::LineHits(std::string_view Lines, std::int64_t Offset, std::size_t MaxHits,
                            std::vector<TFoundWord>* Hits) const {
  if (FImpl == nullptr) return false;
  const RE2& Re = FImpl->Whole != nullptr ? *FImpl->Whole : FImpl->Bare;
  const re2::StringPiece T(Lines.data(), Lines.size());
  // Only whether: the DFA alone answers, without finding where.
  if (Hits == nullptr) return Re.Match(T, 0, T.size(), RE2::UNANCHORED, nullptr, 0);
  const int Group = FImpl->Whole != nullptr ? 1 : 0;
  re2::StringPiece M[2];
  std::size_t From = 0;
  bool Found = false;
  while (From <= Lines.size() && Hits->size() < MaxHits) {
    if (!Re.Match(T, From, T.size(), RE2::UNANCHORED, M, Group + 1)) break;
    const std::size_t S = static_cast<std::size_t>(M[Group].data() - T.data());
    const std::size_t E = S + M[Group].size();
    Found = true;
    Hits->push_back(
        TFoundWord{Offset + static_cast<std::int64_t>(S) + 1, static_cast<std::int32_t>(E - S)});
    // The boundary after a whole word may open the next one.
    From = E > S ? E : S + 1;
  }
  return Found;
}

// The literals are looked for longest first, and only until the expression can no longer
// match: a file without the rarest one costs one scan. Then, while the expression may still
// match, the whole literals of WholeAtoms whose runs were found: in a file without the Kelvin
// sign and the long s (one more scan, made only when it decides) those missing are absent;
// only for a file in memory (InMemory), as each look at a mapped one may read it again.
// IsAbsent(F) looks for F's literal.
template <class TAbsent>
bool TRegexFinder::TImpl::MayMatch(bool InMemory, TAbsent&& IsAbsent) {
  if (!ExactFinders.empty()) {
    for (const auto& F : ExactFinders)
      if (IsAbsent(*F)) return false;
    return true;
  }
  if (!Filtered) return true;
  const std::size_t Count = AtomFinders.size();
  Absent.assign(Count, false);
  const auto Possible = [&] {
    Present.clear();
    for (std::size_t K = 0; K < Count; ++K)
      if (!Absent[K]) Present.push_back(static_cast<int>(K));
    Potential.clear();
    Filter.AllPotentials(Present, &Potential);
    return !Potential.empty();
  };
  for (const std::size_t I : AtomOrder) {
    TBMHWordsFinder* F = AtomFinders[I].get();
    if (F == nullptr) continue;
    Absent[I] = IsAbsent(*F);
    // Those not looked at yet count as present.
    if (Absent[I] && !Possible()) return false;
  }
  if (Partners == nullptr || !InMemory) return true;
  for (const std::size_t I : AtomOrder) {
    TBMHWordsFinder* W = WholeAtoms[I].get();
    if (W == nullptr || Absent[I] || !IsAbsent(*W)) continue;
    // Absent only where the two letters are not: decided by them once it matters.
    Absent[I] = true;
    if (!Possible()) return !IsAbsent(*Partners);
  }
  return true;
}

// The literals over the file itself, for a file larger than one block.
bool TRegexFinder::MayMatch(const std::string& Path, bool ListedRegular, int Fd) {
  return FImpl->MayMatch(false, [&](TBMHWordsFinder& F) {
    F.SetStopCheck(FStop, FStopContext);
    MapForFinder(F, Fd, Path, ListedRegular);
    const bool Absent = F.Find() <= 0;
    if (F.ReadError() != 0) FReadError = F.ReadError();
    F.UnmapFile();
    return Absent;
  });
}

// Reads the file in blocks cut after a line feed and runs the expression over each: no hit
// spans a line feed, so none is lost at a cut. Filter: the required literals decide first;
// a file of at most one block is read once for both, and the expression runs over the same
// blocks as it does unfiltered. Size: the file's size as the caller just saw it, -1 when not
// known; a first read of that many bytes is taken as the whole file, with no read for its end.
bool TRegexFinder::Scan(int Fd, std::size_t MaxHits, std::vector<TFoundWord>* Hits, bool Filter,
                        const std::string& Path, bool ListedRegular, std::int64_t Size) {
  if (FImpl == nullptr || Fd < 0) return false;
  TReadBuffer& Buf = FImpl->Buffer;
  Buf.Clear();
  // Counts of reads already made, handed to the loop below as if it made them.
  ssize_t Pending[2] = {0, 0};
  int PendingCount = 0;
  const bool Filtering = Filter && FImpl->Filtered;
  if (Filtering && Size > static_cast<std::int64_t>(MapFrom)) {
    // The literals over the mapped file, as the word finder maps it: most such files lack
    // them, and are then never copied. The few that have them are read in blocks below.
    if (FStop != nullptr && FStop(FStopContext)) return false;
    if (!MayMatch(Path, ListedRegular, Fd)) return false;
  } else if (Filtering || Size >= 0) {
    if (FStop != nullptr && FStop(FStopContext)) return false;
    const ssize_t N1 = Buf.ReadMore(Fd, 0, BlockSize);
    if (N1 < 0) FReadError = errno;
    if (N1 <= 0) return false;  // an error, or an empty file: no line
    Pending[PendingCount++] = N1;
    bool Whole = N1 == Size;
    if (!Whole && Filtering) {
      const ssize_t N2 = Buf.ReadMore(Fd, 0, BlockSize);
      if (N2 < 0) {
        FReadError = errno;
        return false;
      }
      Whole = N2 == 0;
      if (!Whole) {
        // Larger than a block: the literals over the mapped file, then the blocks afresh.
        Buf.Clear();
        PendingCount = 0;
        if (!MayMatch(Path, ListedRegular, Fd)) return false;
      }
    }
    if (Whole) {
      Pending[PendingCount++] = 0;  // the end
      const auto* Data = reinterpret_cast<const unsigned char*>(Buf.Data());
      const auto Read = static_cast<std::int64_t>(Buf.Size());
      if (Filtering && !FImpl->MayMatch(true, [&](TBMHWordsFinder& F) {
            F.SetStopCheck(FStop, FStopContext);
            return F.FindIn(Data, Read) <= 0;
          }))
        return false;
    }
  }
  int PendingAt = 0;
  std::int64_t Offset = 0;  // file position of the buffer's first byte
  bool Eof = false;
  bool Found = false;
  while (!Eof) {
    if (FStop != nullptr && FStop(FStopContext)) return false;
    const ssize_t N =
        PendingAt < PendingCount ? Pending[PendingAt++] : Buf.ReadMore(Fd, Offset, BlockSize);
    if (N < 0) {
      FReadError = errno;
      return false;
    }
    Eof = N == 0;
    const std::string_view Read(Buf.Data(), Buf.Size());
    std::size_t Cut;
    if (Eof) {
      if (Read.empty()) break;  // an empty file, or the end right after a line feed: no line
      Cut = Read.size();
    } else {
      const std::size_t Nl = Read.rfind('\n');
      if (Nl == std::string_view::npos) continue;  // one long line so far: read on
      Cut = Nl + 1;
    }
    std::string_view Lines = Read.substr(0, Cut);
    if (!Lines.empty() && Lines.back() == '\n') Lines.remove_suffix(1);
    // Whether alone: the expression over the lines with the line literal only.
    const bool ByLiteral =
        Filter && Hits == nullptr && FImpl->LineFinder != nullptr &&
        (!FImpl->LineNeedsNoPartners ||
         FImpl->Partners->FindIn(reinterpret_cast<const unsigned char*>(Lines.data()),
                                 static_cast<std::int64_t>(Lines.size())) <= 0);
    if (ByLiteral ? LinesWithLiteral(Lines.data(), Lines.size())
                  : LineHits(Lines, Offset, MaxHits, Hits)) {
      Found = true;
      if (Hits == nullptr || Hits->size() >= MaxHits) return true;
    }
    Buf.Consume(Cut);
    Offset += static_cast<std::int64_t>(Cut);
  }
  return Found;
}

bool TRegexFinder::StreamHits(TTextStream& Text, std::size_t MaxHits,
                              std::vector<TFoundWord>* Hits, std::int64_t MaxBytes,
                              std::int64_t* ScannedTo, const std::atomic<bool>* Stop) {
  FReadError = 0;
  if (ScannedTo != nullptr) *ScannedTo = 0;
  if (FImpl == nullptr || MaxHits == 0) return false;
  constexpr std::size_t Block = 256 << 10;
  std::string& Buf = FImpl->StreamBuffer;
  Buf.clear();
  std::int64_t Offset = 0;  // stream position of the buffer's first byte
  bool Found = false;
  for (;;) {
    if ((FStop != nullptr && FStop(FStopContext)) ||
        (Stop != nullptr && Stop->load(std::memory_order_relaxed)))
      break;
    const std::size_t Old = Buf.size();
    Buf.resize(Old + Block);
    const std::int64_t N = Text.Read(reinterpret_cast<unsigned char*>(Buf.data() + Old), Block);
    Buf.resize(Old + static_cast<std::size_t>(std::max<std::int64_t>(N, 0)));
    if (N < 0) break;
    const bool Eof = N == 0;
    std::size_t Cut;
    if (Eof) {
      if (Buf.empty()) {
        if (ScannedTo != nullptr) *ScannedTo = INT64_MAX;
        break;
      }
      Cut = Buf.size();
    } else {
      const std::size_t Nl = Buf.rfind('\n');
      if (Nl == std::string::npos && Buf.size() < MaxStreamLine) continue;
      Cut = Nl == std::string::npos ? Buf.size() : Nl + 1;
    }
    std::string_view Lines(Buf.data(), Cut);
    if (!Lines.empty() && Lines.back() == '\n') Lines.remove_suffix(1);
    if (LineHits(Lines, Offset, MaxHits, Hits)) {
      Found = true;
      if (Hits == nullptr || Hits->size() >= MaxHits) break;
    }
    Buf.erase(0, Cut);
    Offset += static_cast<std::int64_t>(Cut);
    if (ScannedTo != nullptr) *ScannedTo = Eof ? INT64_MAX : Offset;
    if (Eof || Offset >= MaxBytes) break;
  }
  if (Buf.capacity() > 4 * Block) std::string().swap(Buf);
  return Found;
}

bool TRegexFinder::FileMatches(const std::string& Path, bool ListedRegular) {
  FReadError = 0;
  if (FImpl == nullptr) return false;
  errno = 0;  // a path that is no regular file leaves it so
  const TFd Fd(OpenForRead(Path, ListedRegular));
  if (Fd.Get() < 0) {
    FReadError = errno == ENOENT || errno == ENOTDIR ? 0 : errno;
    return false;
  }
  return FdMatches(Fd.Get(), Path, ListedRegular);
}

bool TRegexFinder::FdMatches(int Fd, const std::string& Path, bool ListedRegular,
                             std::int64_t Size) {
  FReadError = 0;
  if (FImpl == nullptr || Fd < 0) return false;
  return Scan(Fd, 1, nullptr, true, Path, ListedRegular, Size);
}

std::vector<TFoundWord> TRegexFinder::FileHits(const std::string& Path, std::size_t MaxHits,
                                               bool ListedRegular) {
  std::vector<TFoundWord> Hits;
  if (MaxHits > 0 && FImpl != nullptr) {
    const TFd Fd(OpenForRead(Path, ListedRegular));
    Scan(Fd.Get(), MaxHits, &Hits, false, Path, ListedRegular, -1);
  }
  return Hits;
}

}  // namespace mirsek
