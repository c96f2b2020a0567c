// The added name filters: more file masks beside the main one, and folders the walk leaves out.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/SysUtils.h"

namespace mirsek {

// A filter list the search cannot use (a skipped folder given as a path).
class ENameFilter : public Exception {
 public:
  using Exception::Exception;
};

// The items of a ";"-separated list, blanks around each item trimmed; empty items are dropped,
// so a list of only ";" is no list.
std::vector<std::string> SplitFilterList(std::string_view List);

class TNameFilters {
 public:
  // Raises ENameFilter for a skip item with "/" in it: folders are skipped by name only.
  void Set(std::string_view AlsoMasks, std::string_view SkipFolders);
  bool Empty() const { return FAlso.empty() && FSkip.empty(); }
  bool HasAlsoMasks() const { return !FAlso.empty(); }
  bool HasSkipFolders() const { return !FSkip.empty(); }
  // The name matches one of the added masks (the walk's own mask rule).
  bool AlsoMatches(std::string_view Name) const;
  // A folder of this name is neither entered nor counted.
  bool SkipsFolder(std::string_view Name) const;

 private:
  std::vector<std::string> FAlso;
  std::vector<std::string> FSkip;
};

}  // namespace mirsek
