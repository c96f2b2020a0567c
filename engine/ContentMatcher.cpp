#include "engine/ContentMatcher.h"

#include <algorithm>
#include <limits>

#include "engine/uRegexFinder.h"
#include "engine/uUnicodeCase.h"

namespace mirsek {

namespace {

void SetUpWordFinder(TBMHWordsFinder& F, const TContentCriteria& C) {
  F.SetPattern(C.Words);
  F.SetIgnoreCase(!C.CaseSensitive);
  F.SetWholeWords(C.WholeWords);
  F.SetMatchMode(C.MatchMode);
}

bool AnyWord(const TBMHWordsFinder& F) {
  return std::any_of(F.Words().begin(), F.Words().end(),
                     [](const std::string& W) { return !W.empty(); });
}

// The word finder: the file mapped (small files read) and scanned.
class TWordsMatcher : public TContentMatcher {
 public:
  explicit TWordsMatcher(const TContentCriteria& C) : FCriteria(C) {
    SetUpWordFinder(FFinder, C);
    FHasWords = AnyWord(FFinder);
  }
  TKind Kind() const override { return ckWords; }
  bool HasWords() const override { return FHasWords; }
  bool FileMatches(TFd Fd, const std::string& Path, bool /*ListedRegular*/,
                   std::int64_t Size) override {
    FFinder.MapOpenFile(Fd.Release(), Size, Path);
    return FFinder.Find() > 0;
  }
  std::vector<TFoundWord> FirstHits(const std::string& Path, std::size_t MaxHits,
                                    std::int64_t MaxBytes, std::int64_t* ScannedTo, bool* Shrunk,
                                    const std::atomic<bool>* Stop) override {
    FFinder.MapFile(Path);
    return FFinder.FindFirstHits(MaxHits, MaxBytes, ScannedTo, Shrunk, Stop);
  }
  bool StreamMatches(TTextStream& Text) override { return FFinder.StreamMatches(Text); }
  std::vector<TFoundWord> StreamFirstHits(TTextStream& Text, std::size_t MaxHits,
                                          std::int64_t MaxBytes, std::int64_t* ScannedTo,
                                          const std::atomic<bool>* Stop) override {
    return FFinder.StreamFirstHits(Text, MaxHits, MaxBytes, ScannedTo, Stop);
  }
  void SetStopCheck(TStopCheck Check, const void* Context) override {
    FFinder.SetStopCheck(Check, Context);
  }
  int ReadError() const override { return FFinder.ReadError(); }
  void Release() override { FFinder.UnmapFile(); }
  std::unique_ptr<TContentMatcher> Clone() const override {
    return std::make_unique<TWordsMatcher>(FCriteria);
  }

 protected:
  TContentCriteria FCriteria;
  TBMHWordsFinder FFinder;
  bool FHasWords = false;
};

// The words as one expression; its hits are the expression's.
class TRegexMatcher final : public TContentMatcher {
 public:
  explicit TRegexMatcher(const TContentCriteria& C) : FCriteria(C) {
    FRegex.Compile(C.Words, C.CaseSensitive, C.WholeWords);
  }
  TKind Kind() const override { return ckRegex; }
  bool HasWords() const override { return true; }
  bool FileMatches(TFd Fd, const std::string& Path, bool ListedRegular,
                   std::int64_t Size) override {
    return FRegex.FdMatches(Fd.Get(), Path, ListedRegular, Size);
  }
  std::vector<TFoundWord> FirstHits(const std::string& Path, std::size_t MaxHits,
                                    std::int64_t /*MaxBytes*/, std::int64_t* ScannedTo,
                                    bool* Shrunk, const std::atomic<bool>* /*Stop*/) override {
    // Read in blocks of whole lines, to the end: a file that changes size is no fault.
    if (ScannedTo != nullptr) *ScannedTo = std::numeric_limits<std::int64_t>::max();
    if (Shrunk != nullptr) *Shrunk = false;
    return FRegex.FileHits(Path, MaxHits, true);
  }
  bool StreamMatches(TTextStream& Text) override { return FRegex.StreamHits(Text, 1, nullptr); }
  std::vector<TFoundWord> StreamFirstHits(TTextStream& Text, std::size_t MaxHits,
                                          std::int64_t MaxBytes, std::int64_t* ScannedTo,
                                          const std::atomic<bool>* Stop) override {
    std::vector<TFoundWord> Hits;
    FRegex.StreamHits(Text, MaxHits, &Hits, MaxBytes, ScannedTo, Stop);
    return Hits;
  }
  int ReadError() const override { return FRegex.ReadError(); }
  void SetStopCheck(TStopCheck Check, const void* Context) override {
    FRegex.SetStopCheck(Check, Context);
  }
  std::unique_ptr<TContentMatcher> Clone() const override {
    return std::make_unique<TRegexMatcher>(FCriteria);
  }

 private:
  TContentCriteria FCriteria;
  TRegexFinder FRegex;
};

// Words with letters that fold beyond ASCII, without Case Sensitive: the folding matcher
// decides; the preview's hits are still the word finder's, which folds a to z.
class TUnicodeMatcher final : public TWordsMatcher {
 public:
  explicit TUnicodeMatcher(const TContentCriteria& C) : TWordsMatcher(C) {
    FUnicode.SetWords(C.Words, C.MatchMode, C.WholeWords);
  }
  TKind Kind() const override { return ckUnicode; }
  bool FileMatches(TFd Fd, const std::string& Path, bool ListedRegular,
                   std::int64_t Size) override {
    return FUnicode.FdMatches(Fd.Get(), Path, ListedRegular, Size);
  }
  bool StreamMatches(TTextStream& Text) override { return FUnicode.StreamMatches(Text); }
  int ReadError() const override { return FUnicode.ReadError(); }
  void SetStopCheck(TStopCheck Check, const void* Context) override {
    TWordsMatcher::SetStopCheck(Check, Context);
    FUnicode.SetStopCheck(Check, Context);
  }
  std::unique_ptr<TContentMatcher> Clone() const override {
    return std::make_unique<TUnicodeMatcher>(FCriteria);
  }

 private:
  TUnicodeWordsFinder FUnicode;
};

}  // namespace

std::unique_ptr<TContentMatcher> MakeContentMatcher(const TContentCriteria& Criteria) {
  if (Criteria.Regex) {
    if (Criteria.Words.empty()) return nullptr;
    return std::make_unique<TRegexMatcher>(Criteria);
  }
  TBMHWordsFinder Probe;
  Probe.SetMatchMode(Criteria.MatchMode);
  Probe.SetPattern(Criteria.Words);  // raises EPatternTooLarge
  if (Probe.WorkPattern().empty()) return nullptr;
  // Only words with a letter whose case partners go beyond ASCII ("émile", the Kelvin sign of
  // "k") need the folding matcher; for the others the word finder's a-z comparison is simple
  // case folding, at its speed and with the same hits.
  if (Criteria.UnicodeCase && !Criteria.CaseSensitive &&
      std::any_of(Probe.Words().begin(), Probe.Words().end(),
                  [](const std::string& W) { return FoldsBeyondAscii(W); }))
    return std::make_unique<TUnicodeMatcher>(Criteria);
  return std::make_unique<TWordsMatcher>(Criteria);
}

}  // namespace mirsek
