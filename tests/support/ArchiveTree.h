// Test helper: the tree of compressed files and archives that archive_tree.sh makes beside
// this file with Debian's tools.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

namespace mirsek::testing {

// Makes the tree in Folder (made when missing); Bad adds the bomb, the encrypted zip, the
// truncated tar and the hostile names. False when a tool failed.
inline bool MakeArchiveTree(const std::string& Folder, bool Bad) {
  const std::filesystem::path Script =
      std::filesystem::absolute(std::filesystem::path(__FILE__)).parent_path() /
      "archive_tree.sh";
  const std::string Cmd =
      "bash '" + Script.string() + "' '" + Folder + "'" + (Bad ? " bad" : "");
  return std::system(Cmd.c_str()) == 0;
}

}  // namespace mirsek::testing
