/*
 * Splits ";"-separated lists into file masks and folder names and tests a name against the kept
 * items with MatchesMask, one match being enough. Set replaces both lists together; an empty list
 * matches nothing.
 */
#include "engine/uNameFilters.h"

#include "platform/FileFind.h"

namespace mirsek {

std::vector<std::string> SplitFilterList(std::string_view List) {
  std::vector<std::string> Items;
  std::size_t Start = 0;
  // Start may equal the size, so a trailing ";" yields one more empty item, which is dropped: "a;
  // ;b;" gives a and b.
  while (Start <= List.size()) {
    std::size_t End = List.find(';', Start);
    if (End == std::string_view::npos) End = List.size();
    std::string_view Item = List.substr(Start, End - Start);
    while (!Item.empty() && (Item.front() == ' ' || Item.front() == '\t')) Item.remove_prefix(1);
    while (!Item.empty() && (Item.back() == ' ' || Item.back() == '\t')) Item.remove_suffix(1);
    if (!Item.empty()) Items.emplace_back(Item);
    Start = End + 1;
  }
  return Items;
}

void TNameFilters::Set(std::string_view AlsoMasks, std::string_view SkipFolders) {
  // Checked in a local list before either member changes, so a refused folder leaves the earlier
  // filters in force.
  std::vector<std::string> Skip = SplitFilterList(SkipFolders);
  for (const std::string& S : Skip) {
    if (S.find('/') != std::string::npos)
      throw ENameFilter("A folder to skip is given by its name, without \"/\": " + S);
  }
  FAlso = SplitFilterList(AlsoMasks);
  FSkip = std::move(Skip);
}

bool TNameFilters::AlsoMatches(std::string_view Name) const {
  for (const std::string& M : FAlso) {
    if (MatchesMask(Name, M)) return true;
  }
  return false;
}

bool TNameFilters::SkipsFolder(std::string_view Name) const {
  for (const std::string& M : FSkip) {
    if (MatchesMask(Name, M)) return true;
  }
  return false;
}

}  // namespace mirsek
