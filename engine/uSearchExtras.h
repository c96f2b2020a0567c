// The added search options: more masks, skipped folders, the words as a regular expression,
// Unicode letters regardless of case. All off, a search runs exactly as without them.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/ContainerReader.h"
#include "engine/uNameFilters.h"

namespace mirsek {

struct TSearchExtras {
  std::string AlsoMasks;     // ";"-separated masks; a name that matches one is listed too
  std::string SkipFolders;   // ";"-separated folder names or masks: not entered, not counted
  bool Regex = false;        // the words are one RE2 expression
  bool UnicodeCase = false;  // without Case Sensitive: simple case folding of UTF-8 letters
  TReaderOptions Readers;    // words inside compressed files, archives and documents
};

// What one search prepared from its name options; built on the worker before the walk. The
// content options (Regex, UnicodeCase) choose the content matcher (ContentMatcher.h).
class TSearchExtrasRun {
 public:
  // Null when no name option is in use. Raises ENameFilter.
  static std::unique_ptr<TSearchExtrasRun> Make(const TSearchExtras& Extras);

  bool AlsoMatches(std::string_view Name) const { return FNames.AlsoMatches(Name); }
  bool SkipsFolder(std::string_view Name) const { return FNames.SkipsFolder(Name); }

 private:
  TNameFilters FNames;
};

}  // namespace mirsek
