/*
 * Prepares a search's added options once and then answers content questions for each file. Make
 * fills the name filters and keeps at most one content finder, with the expression taking
 * precedence over Unicode letters. The other methods hand their call to whichever finder exists,
 * and with neither they report no match and no error.
 */
#include "engine/uSearchExtras.h"

namespace mirsek {

std::unique_ptr<TSearchExtrasRun> TSearchExtrasRun::Make(const TSearchExtras& Extras,
                                                         const std::string& Words,
                                                         bool CaseSensitive, bool WholeWords,
                                                         TMatchMode Mode) {
  auto Run = std::make_unique<TSearchExtrasRun>();
  Run->FNames.Set(Extras.AlsoMasks, Extras.SkipFolders);
  if (Extras.Regex) {
    Run->FRegex = std::make_unique<TRegexFinder>();
    // With empty words the finder exists but holds no compiled expression, and its presence still
    // routes every content call to it.
    if (!Words.empty()) Run->FRegex->Compile(Words, CaseSensitive, WholeWords);
  } else if (Extras.UnicodeCase && !CaseSensitive) {
    auto Unicode = std::make_unique<TUnicodeWordsFinder>();
    Unicode->SetWords(Words, Mode, WholeWords);
    // Words whose letters fold only within ASCII ("mutex") are the word finder's to search,
    // at its speed and with the same hits.
    TBMHWordsFinder Split;
    Split.SetMatchMode(Mode);
    Split.SetPattern(Words);
    bool Beyond = false;
    for (const std::string& W : Split.Words()) Beyond = Beyond || FoldsBeyondAscii(W);
    // One such word is enough to keep the finder for all of them: "mutex kernel" keeps it because
    // k pairs with the Kelvin sign. For "mutex wait" it is dropped here and FUnicode stays null.
    if (Beyond) Run->FUnicode = std::move(Unicode);
  }
  // Null means that neither names nor content need a run, so callers must test the result.
  if (Run->FNames.Empty() && !Run->OwnsContent()) return nullptr;
  return Run;
}

bool TSearchExtrasRun::ContentMatches(const std::string& Path, bool ListedRegular) {
  if (FRegex != nullptr) return FRegex->FileMatches(Path, ListedRegular);
  if (FUnicode != nullptr) return FUnicode->FileMatches(Path, ListedRegular);
  return false;
}

bool TSearchExtrasRun::ContentMatches(int Fd, const std::string& Path, bool ListedRegular,
                                      std::int64_t Size) {
  if (FRegex != nullptr) return FRegex->FdMatches(Fd, Path, ListedRegular, Size);
  if (FUnicode != nullptr) return FUnicode->FdMatches(Fd, Path, ListedRegular, Size);
  return false;
}

int TSearchExtrasRun::ReadError() const {
  if (FRegex != nullptr) return FRegex->ReadError();
  if (FUnicode != nullptr) return FUnicode->ReadError();
  return 0;
}

void TSearchExtrasRun::SetStopCheck(TBMHWordsFinder::TStopCheck Check, const void* Context) {
  if (FRegex != nullptr) FRegex->SetStopCheck(Check, Context);
  if (FUnicode != nullptr) FUnicode->SetStopCheck(Check, Context);
}

}  // namespace mirsek
