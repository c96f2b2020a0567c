// The added search options: more masks, skipped folders, the words as a regular expression,
// Unicode letters regardless of case. All off, a search runs exactly as without them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/uNameFilters.h"
#include "engine/uRegexFinder.h"
#include "engine/uUnicodeCase.h"
#include "platform/MatchMode.h"

namespace mirsek {

struct TSearchExtras {
  std::string AlsoMasks;     // ";"-separated masks; a name that matches one is listed too
  std::string SkipFolders;   // ";"-separated folder names or masks: not entered, not counted
  bool Regex = false;        // the words are one RE2 expression
  bool UnicodeCase = false;  // without Case Sensitive: simple case folding of UTF-8 letters
};

// What one search prepared from its options; built on the worker before the walk.
class TSearchExtrasRun {
 public:
  // Null when no option is in use. Raises ENameFilter, ERegexError, EPatternTooLarge.
  static std::unique_ptr<TSearchExtrasRun> Make(const TSearchExtras& Extras,
                                                const std::string& Words, bool CaseSensitive,
                                                bool WholeWords, TMatchMode Mode);

  bool AlsoMatches(std::string_view Name) const { return FNames.AlsoMatches(Name); }
  bool SkipsFolder(std::string_view Name) const { return FNames.SkipsFolder(Name); }
  // The words are an expression: the word finder does not see them.
  bool OwnsWords() const { return FRegex != nullptr; }
  // The content test is this object's.
  bool OwnsContent() const { return FRegex != nullptr || FUnicode != nullptr; }
  bool ContentMatches(const std::string& Path, bool ListedRegular);
  // The same for a file already open on Fd (left open). Size: the size the fstat of Fd just
  // gave, -1 when not known; with it a file of one block takes a single read.
  bool ContentMatches(int Fd, const std::string& Path, bool ListedRegular, std::int64_t Size = -1);
  void SetStopCheck(TBMHWordsFinder::TStopCheck Check, const void* Context);
  // Why the last file ContentMatches gave no hit for could not be searched (the system's
  // error number); 0 when it was searched.
  int ReadError() const;

  TRegexFinder* Regex() { return FRegex.get(); }

 private:
  TNameFilters FNames;
  std::unique_ptr<TRegexFinder> FRegex;
  std::unique_ptr<TUnicodeWordsFinder> FUnicode;
};

}  // namespace mirsek
